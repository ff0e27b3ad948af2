#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's source code, served with the site as the GPL asks of a program handed to
# its users: the tree as built (the files git tracks, with their changes not yet
# committed), or, outside a git checkout, the source folder without build folders.
#   source_tarball.sh SOURCE_DIR OUT.tar.gz
set -euo pipefail
src=$1
out=$2
tmp="$out.tmp"
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  # A commit of the working tree that changes nothing in the checkout; HEAD when clean.
  tree=$(git -C "$src" stash create)
  git -C "$src" archive --format=tar.gz --prefix=lunovid/ -o "$tmp" "${tree:-HEAD}"
else
  name=$(basename "$src")
  tar -C "$(dirname "$src")" --exclude="$name/build*" --exclude=node_modules --transform "s,^$name,lunovid," \
    -czf "$tmp" "$name"
fi
mv "$tmp" "$out"
