#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch folder (DESTDIR) and checks the layout, the menu
# entries, and that the installed programs run: lunovid-cli --version, a birth with the
# installed data, a lunation picture by the installed picture module, and the
# calculator started from another folder finding its data.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr
fail() { echo "install: $*"; exit 1; }
for f in bin/lunovid bin/lunovid-start bin/lunovid-cli \
         share/lunovid/db/atlas.ini share/lunovid/db/atlas.sqlite share/lunovid/db/bd.sqlite share/lunovid/db/documents.ini \
         share/lunovid/db/07-lunovid.pdf share/lunovid/db/launcher-moon.png \
         share/man/man1/lunovid.1.gz share/man/man1/lunovid-start.1.gz share/man/man1/lunovid-cli.1.gz \
         share/metainfo/org.lunovid.Lunovid.metainfo.xml share/bash-completion/completions/lunovid-cli \
         share/doc/lunovid/copyright share/doc/lunovid/changelog.gz \
         share/icons/hicolor/scalable/apps/lunovid.svg share/icons/hicolor/48x48/apps/lunovid.png; do
  [ -e "$root/$f" ] || fail "missing $f"
done
module=$(find "$root/lib" -type f 2>/dev/null)
[[ $module == "$root"/lib/*lunovid/lunovid-chart.so ]] || fail "under lib, not the picture module alone: $module"
for d in lunovid lunovid-start; do
  f=$root/share/applications/$d.desktop
  [ -f "$f" ] || fail "missing $f"
  grep -q "^Icon=lunovid$" "$f" || fail "$d: no icon"
  grep -q "^StartupWMClass=$d$" "$f" || fail "$d: no window class"
  grep -q "^Keywords=" "$f" || fail "$d: no keywords"
done

# The installed programs, with the data of the scratch folder.
out=$("$root/bin/lunovid-cli" --version)
[[ $out == "lunovid-cli "* ]] || fail "lunovid-cli --version: $out"
cd "$dest"
out=$("$root/bin/lunovid-cli" --date 08.03.1990 --time 12:00 --zone 3 --lat 55.75 --lon 37.62)
grep -q "lunar day: 11" <<<"$out" || fail "lunovid-cli with the installed data: $out"
grep -q "circle: " <<<"$out" || fail "lunovid-cli found no horoscope: $out"
QT_QPA_PLATFORM=offscreen "$root/bin/lunovid-cli" --date 08.03.1990 --time 12:00 --zone 3 --lat 55.75 --lon 37.62 \
  --chart "$dest/chart.png" >/dev/null || fail "lunovid-cli --chart with the installed picture module"
[ -s "$dest/chart.png" ] || fail "lunovid-cli --chart wrote no picture"
QT_QPA_PLATFORM=offscreen "$root/bin/lunovid" 2>"$dest/lunovid.err" &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed calculator ended: $(cat "$dest/lunovid.err")"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "install layout ok"
