#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The calculator's start: the time from starting the program to its window shown, under
# Xvfb, the median of many runs for each program given (say, a build before a change and
# after it).
#   bash scripts/start-time.sh [-n RUNS] LUNOVID [LUNOVID...]
set -euo pipefail
runs=21
if [ "${1:-}" = "-n" ]; then runs=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] LUNOVID [LUNOVID...]" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed (apt-get install xvfb xdotool)" >&2; exit 2; }
done
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
title='Составление Славянского гороскопа в Мире Прави'
for program in "$@"; do
  program=$(realpath "$program")
  times=()
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    (cd "$(dirname "$program")/.." && exec "$program" >/dev/null 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The first run fills the caches of the system: left out.
    [ "$i" -gt 0 ] && times+=($(( (end - start) / 1000000 )))
  done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  echo "$program: median ${sorted[$(( ${#sorted[@]} / 2 ))]} ms, fastest ${sorted[0]} ms, slowest ${sorted[-1]} ms (${#sorted[@]} runs)"
done
