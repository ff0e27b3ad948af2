#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds the Release benchmark and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNOVID_GUI=ON -DLUNOVID_TESTS=OFF -DLUNOVID_BENCH=ON
cmake --build build-release -j "$(nproc)" --target lunovid-bench
./build-release/tests/bench/lunovid-bench "$@"
