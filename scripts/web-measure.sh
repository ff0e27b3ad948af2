#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Figures of the web page in Chromium (see tests/web/measure.mjs): ready to compute on a
# throttled network and on later visits, one calculation against the native one
# (the Release benchmark, built here), the month grid, the transfer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-test.sh --build-only
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNOVID_TESTS=OFF -DLUNOVID_BENCH=ON
cmake --build build-release -j "$(nproc)" --target lunovid-bench
node tests/web/measure.mjs --bench build-release/tests/bench/lunovid-bench "$@"
