#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program figures of lunovid-cli (Release build): births per second of --batch on
# a mixed set (random places, latitudes uniform from -89 to 89 degrees, so many polar
# ones; dates 1900-2100; horoscope columns included); on a set of 1,000,000 rows the peak
# memory and the time to the first rows; the wall time of one single birth against a bare
# C program that reads one row of the table through SQLite.
#   bash scripts/perf.sh [BIRTHS]      (default 100000; the memory set has 10 times as many)
set -euo pipefail
cd "$(dirname "$0")/.."
births="${1:-100000}"
bash scripts/install-deps.sh time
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
