#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds everything and starts the program from the
# assembled folder. Without a display it runs lunovid-cli on an example instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
dist=build/dist
cd "$dist"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ -x ./start ]; then exec ./start; fi
  if [ -x ./Lunovid/lunovid ]; then exec ./Lunovid/lunovid; fi
fi
echo "No display here: running the command-line calculator on an example." >&2
./lunovid-cli --date 08.03.1990 --time 12:00 --zone 3 --lat 55.75 --lon 37.62 --check-dates
