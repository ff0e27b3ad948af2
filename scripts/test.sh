#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds everything and runs every test: once as built,
# once more for the core under AddressSanitizer and UndefinedBehaviorSanitizer,
# checks that the benchmark program builds, fuzzes the readers of outside input, and
# tests the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUNOVID_SANITIZE=ON -DLUNOVID_GUI=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNOVID_TESTS=OFF -DLUNOVID_BENCH=ON
cmake --build build-release -j "$jobs" --target lunovid-bench

# The readers of outside input under libFuzzer, briefly (scripts/fuzz.sh SECONDS for longer).
bash scripts/fuzz.sh 15

# The web page: the core for WebAssembly, its parity with the command line, the browser.
bash scripts/web-test.sh
