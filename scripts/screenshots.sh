#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renews the screenshots under docs/ from real windows under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
command -v Xvfb >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq xvfb; }
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
# Another display where several screenshots are taken at once on one machine.
display=${LUNOVID_DISPLAY:-:97}
Xvfb $display -screen 0 1280x1100x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
docs=$(pwd)/docs
cd build/dist
DISPLAY=$display QT_QPA_PLATFORM=xcb TZ=Europe/Moscow ../tools/screenshots "$docs"
if [ -x ./start ]; then DISPLAY=$display QT_QPA_PLATFORM=xcb ./start --screenshot "$docs/launcher.png"; fi
