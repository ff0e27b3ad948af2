#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the two batch inputs of births within 58 degrees of the equator that the parity
# test keeps (tests/cli/data/midlatitude_*.csv), from a fixed seed with Debian's mawk:
# 2,000 births at random coordinates with a typed difference to Greenwich (whole, half
# and quarter hours), and 1,000 at places of data/atlas.ini south of 58 degrees, four in
# five on the place's civil clock and one in five with a typed difference. Years
# 1900-2100, any date and minute. The committed files are the reference; this script
# only says how they were made.
#   bash tests/cli/make_midlatitude_births.sh OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: make_midlatitude_births.sh OUTDIR}"
awk 'BEGIN {
  srand(58); print "id,date,time,zone,lat,lon";
  split("31 28 31 30 31 30 31 31 30 31 30 31", days, " ");
  for (i = 1; i <= 2000; i++) {
    lat = -57.99 + 115.98 * rand(); lon = -180 + 360 * rand();
    zone = int(lon / 15 + (lon < 0 ? -0.5 : 0.5)); if (zone > 14) zone = 14; if (zone < -12) zone = -12;
    r = rand(); text = zone;
    if (r < 0.1) text = sprintf("%+d:30", zone); else if (r < 0.13) text = sprintf("%+d:45", zone);
    if (zone == 0 && r < 0.13) text = substr(text, 2);
    year = 1900 + int(201 * rand()); month = 1 + int(12 * rand());
    last = days[month] + (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    printf "%d,%02d.%02d.%d,%02d:%02d,%s,%.4f,%.4f\n", i, 1 + int(last * rand()), month, year,
           int(24 * rand()), int(60 * rand()), text, lat, lon;
  } }' > "$out/midlatitude_coordinates.csv"
iconv -f WINDOWS-1251 -t UTF-8 "$here/../../data/atlas.ini" | awk -F';' '{
  lat = $2; sub(/^-/, "", lat); sub(/[^0-9].*/, "", lat);
  if (lat + 0 < 58 && $1 != "" && index($1, ",") == 0) names[n++] = $1;
} END {
  srand(5801); print "id,date,time,zone,place";
  split("31 28 31 30 31 30 31 31 30 31 30 31", days, " ");
  for (i = 1; i <= 1000; i++) {
    place = names[int(n * rand())]; zone = rand() < 0.2 ? int(-12 + 27 * rand()) : "";
    year = 1900 + int(201 * rand()); month = 1 + int(12 * rand());
    last = days[month] + (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    printf "%d,%02d.%02d.%d,%02d:%02d,%s,%s\n", i, 1 + int(last * rand()), month, year,
           int(24 * rand()), int(60 * rand()), zone, place;
  } }' > "$out/midlatitude_places.csv"
