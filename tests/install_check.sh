#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks the layout and the menu entries.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr/local >/dev/null
root=$dest/usr/local
lib=$(find "$root" -type d -path '*/lunovid' -name lunovid | head -n1)
for f in start lunovid-cli Lunovid/lunovid db/atlas.ini db/bd.sqlite db/documents.ini db/07-lunovid.pdf; do
  [ -e "$lib/$f" ] || { echo "missing $lib/$f"; exit 1; }
done
for d in lunovid-start.desktop lunovid.desktop; do
  f=$root/share/applications/$d
  [ -f "$f" ] || { echo "missing $f"; exit 1; }
  grep -q "^Path=/usr/local/lib" "$f" || { echo "$d: no working folder"; exit 1; }
  grep -q "^Icon=lunovid" "$f" || { echo "$d: no icon"; exit 1; }
done
[ -f "$root/share/icons/hicolor/128x128/apps/lunovid.png" ] || { echo "missing icon"; exit 1; }
[ -L "$root/bin/lunovid-cli" ] || { echo "missing bin/lunovid-cli"; exit 1; }
echo "install layout ok"
