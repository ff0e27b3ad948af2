#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web page: installs what it needs, builds the web configuration (build-web: the
# domain for WebAssembly, the page's data and the site) and runs the domain's test
# suites under node's WASI, the zones and the parity checks against the desktop, the
# browser tests in Chromium and the main path in Firefox. The command line and its data
# come from the normal build in build/. With --build-only it stops after the builds.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
  googletest chromium firefox-esr libical-dev pkg-config qt6-base-dev qt6-svg-dev)
# Node may come from elsewhere than Debian (with its own npm): only a missing one is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash scripts/install-deps.sh "${packages[@]}"
jobs=$(nproc)

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target lunovid-cli lunovid_data
export LUNOVID_CLI="$PWD/build/dist/lunovid-cli"

cmake -S . -B build-web -G Ninja -DLUNOVID_WEB=ON
cmake --build build-web -j "$jobs"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
[ "${1:-}" = --build-only ] && exit 0

ctest --test-dir build-web --output-on-failure -j "$jobs"
node tests/web/zones.mjs
node tests/web/parity.mjs
node --test tests/web/browser.test.mjs tests/web/keeping.test.mjs tests/web/looks.test.mjs tests/web/firefox.test.mjs
