#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a fresh Debian 12 machine and checks it with the
# distribution's own tools: lintian (no errors, no warnings), appstreamcli and
# desktop-file-validate. The package is left in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev fakeroot file lintian appstream desktop-file-utils
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNOVID_TESTS=OFF
cmake --build build-package -j "$(nproc)"
(cd build-package && cpack)
deb=$(ls build-package/lunovid_*.deb)
appstreamcli validate --no-net build-package/packaging/org.lunovid.Lunovid.metainfo.xml
for d in packaging/lunovid.desktop.in packaging/lunovid-start.desktop.in; do
  tmp=$(mktemp -d)
  cp "$d" "$tmp/$(basename "${d%.in}")"
  desktop-file-validate "$tmp/$(basename "${d%.in}")"
  rm -rf "$tmp"
done
# lintian refuses to run as root unless told; it prints E: and W: lines for problems.
lintian --allow-root --fail-on error,warning --display-info "$deb"
echo "package ok: $deb"
