#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program figures of lunovid-cli (Release build): births per second of --batch on
# a mixed set (random places, latitudes uniform from -89 to 89 degrees, so many polar
# ones; dates 1900-2100; horoscope columns included); on a set of 1,000,000 rows the peak
# memory and the time to the first rows; the wall time of one single birth against a bare
# C program that reads one row of the table through SQLite.
#   bash scripts/perf.sh [BIRTHS]      (default 100000; the memory set has 10 times as many)
# Against another build of lunovid-cli (an earlier commit built into a folder of its own),
# on the same machine in one run: the batch of BIRTHS rows by both, interleaved, five
# rounds (the least and the median of the wall times, the greatest peak memory), and the
# instructions of both on 5,000 rows under callgrind, steadier than seconds on a shared
# machine:
#   bash scripts/perf.sh --compare OTHER-LUNOVID-CLI [BIRTHS]   (default 300000)
set -euo pipefail
cd "$(dirname "$0")/.."
other=""
if [ "${1:-}" = "--compare" ]; then
  other="${2:?--compare needs another lunovid-cli}"
  shift 2
  births="${1:-300000}"
else
  births="${1:-100000}"
fi
bash scripts/install-deps.sh time ${other:+valgrind}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNOVID_GUI=ON -DLUNOVID_TESTS=OFF -DLUNOVID_BENCH=ON >/dev/null
cmake --build build-release -j "$(nproc)" --target lunovid-cli lunovid_data >/dev/null
cli=build-release/dist/lunovid-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_set() {
  awk -v n="$1" 'BEGIN {
    srand(42); print "id,date,time,zone,lat,lon";
    for (i = 1; i <= n; i++) {
      lat = -89 + 178 * rand(); lon = -180 + 360 * rand(); zone = int(lon / 15 + (lon < 0 ? -0.5 : 0.5));
      if (zone > 14) zone = 14; if (zone < -12) zone = -12;
      printf "%d,%02d.%02d.%d,%02d:%02d,%d,%.4f,%.4f\n", i, 1 + int(28 * rand()), 1 + int(12 * rand()),
             1900 + int(201 * rand()), int(24 * rand()), int(60 * rand()), zone, lat, lon;
    } }'
}
make_set "$births" > "$work/in.csv"
if [ -n "$other" ]; then
  # Each with the data of its own assembled folder, beside it.
  for round in 1 2 3 4 5; do
    for name in this other; do
      program=$cli
      [ "$name" = other ] && program=$other
      /usr/bin/time -f "%e %M" -o "$work/time" "$program" --batch "$work/in.csv" > "$work/out-$name.csv"
      echo "$name $(cat "$work/time")" >> "$work/rounds"
    done
  done
  # The answers, up to the result world: a build of other columns after it still compares.
  answers() { cut -d, -f"1-$(head -1 "$1" | tr , '\n' | grep -n '^result_world$' | cut -d: -f1)" "$1"; }
  echo "answers that differ: $(diff <(answers "$work/out-this.csv") <(answers "$work/out-other.csv") | grep -c '^>' || true) of $births"
  sort -k1,1 -k2,2n "$work/rounds" | awk -v n="$births" '
    { t[$1] = t[$1] " " $2; c[$1]++; if (c[$1] == 1) least[$1] = $2; if (c[$1] == 3) median[$1] = $2;
      if ($3 > peak[$1]) peak[$1] = $3 }
    END {
      for (k in c) printf "%-5s batch of %d: least %.2f s, median %.2f s (%s), peak resident %.1f MB\n",
                          k, n, least[k], median[k], substr(t[k], 2), peak[k] / 1024;
      printf "this / other: least %.3f, median %.3f\n", least["this"] / least["other"], median["this"] / median["other"] }'
  make_set 5000 > "$work/small.csv"
  for name in this other; do
    program=$cli
    [ "$name" = other ] && program=$other
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$name" "$program" --batch "$work/small.csv" \
      > /dev/null 2> "$work/cg-$name.log"
    echo "$name $(sed -n 's/.*Collected : //p' "$work/cg-$name.log")" >> "$work/instructions"
  done
  awk '{ i[$1] = $2; printf "%-5s 5000 rows: %d instructions\n", $1, $2 }
       END { printf "this / other: %.3f of the instructions\n", i["this"] / i["other"] }' "$work/instructions"
  exit 0
fi
/usr/bin/time -f "%e %M" -o "$work/time" "$cli" --batch "$work/in.csv" > "$work/out.csv"
read -r seconds kilobytes < "$work/time"
rows=$(($(wc -l < "$work/out.csv") - 1))
awk -v r="$rows" -v s="$seconds" -v k="$kilobytes" 'BEGIN {
  printf "batch: %d births in %.2f s: %.0f births/s, peak resident %.1f MB\n", r, s, r / s, k / 1024 }'
# Ten times as many rows: the memory stays bounded, the first rows come at once.
make_set $((births * 10)) > "$work/big.csv"
/usr/bin/time -f "%e %M" -o "$work/time" "$cli" --batch "$work/big.csv" > /dev/null
read -r seconds kilobytes < "$work/time"
awk -v r=$((births * 10)) -v s="$seconds" -v k="$kilobytes" 'BEGIN {
  printf "batch: %d births in %.2f s, peak resident %.1f MB\n", r, s, k / 1024 }'
first=$( { /usr/bin/time -f "%e" bash -c "\"$cli\" --batch \"$work/big.csv\" | head -n 2 > /dev/null" ; } 2>&1 | tail -n 1)
echo "batch: header and first row after ${first} s"
runs=50
# One birth against programs that do nothing but what any program here must: a bare C
# program that opens bd.sqlite and reads one row through SQLite (the goal: one birth at
# most 1.5 times its time), a QCoreApplication for scale, and /bin/true. Interleaved, so
# that the machine's drift touches each alike.
cat > "$work/bare.c" <<'C'
#include <sqlite3.h>
#include <stdio.h>
int main(int argc, char** argv) {
    sqlite3* db;
    sqlite3_stmt* s;
    if (argc < 2 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, 0) != SQLITE_OK) return 1;
    if (sqlite3_prepare_v2(db, "SELECT Mont, Day, Mir, Krug FROM t LIMIT 1", -1, &s, 0) != SQLITE_OK) return 1;
    if (sqlite3_step(s) == SQLITE_ROW) printf("%s\n", (const char*)sqlite3_column_text(s, 3));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return 0;
}
C
gcc -O2 "$work/bare.c" -o "$work/bare-sqlite" -lsqlite3
printf '#include <QCoreApplication>\nint main(int c, char** v) { QCoreApplication a(c, v); return 0; }\n' > "$work/bare.cpp"
g++ -O2 -fPIC "$work/bare.cpp" -o "$work/bare-qt" $(pkg-config --cflags --libs Qt6Core)
declare -A total
names=(birth bare-sqlite bare-qt true)
for name in "${names[@]}"; do total[$name]=0; done
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    t0=$(date +%s%N)
    case $name in
      birth) "$cli" --date 08.03.1990 --time 12:00 --zone 3 --lat 55.75 --lon 37.62 > /dev/null ;;
      bare-sqlite) "$work/bare-sqlite" build-release/dist/db/bd.sqlite > /dev/null ;;
      bare-qt) "$work/bare-qt" ;;
      true) /bin/true ;;
    esac
    t1=$(date +%s%N)
    total[$name]=$((total[$name] + t1 - t0))
  done
done
for name in "${names[@]}"; do
  awk -v t=$((total[$name] / runs)) -v p="$name" 'BEGIN { printf "%-12s %.1f ms wall (mean of interleaved runs)\n", p, t / 1e6 }'
done
awk -v b=${total[birth]} -v s=${total[bare-sqlite]} 'BEGIN { printf "one birth / bare C program with SQLite: %.2f (goal <= 1.5)\n", b / s }'
