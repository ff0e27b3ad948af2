// SPDX-License-Identifier: GPL-3.0-or-later
// What the program accepts and warns of, each number once: the readers check against
// these, and every message that quotes a range takes it from here.
#pragma once

namespace lunovid::lunar {

// Birth and calendar years: the Gregorian calendar from its first whole year (1582 lost
// ten days of October), up to the last year of four digits that DD.MM.YYYY can hold.
inline constexpr int kFirstYear = 1583;
inline constexpr int kLastYear = 9999;

// A clock's offset from Greenwich in minutes, east positive: every civil clock of the
// world lies within -12:00 (Baker Island) and +14:00 (Line Islands).
inline constexpr int kMinZoneMinutes = -12 * 60;
inline constexpr int kMaxZoneMinutes = 14 * 60;

// Coordinates in degrees, north and east positive: |latitude| and |longitude| at most.
inline constexpr int kMaxLatitudeDeg = 90;
inline constexpr int kMaxLongitudeDeg = 180;

// A lunar day as the user may give it: a lunation lasts 29.5 days, so its count reaches
// 30 and the horoscope table names a world for 1 to 30.
inline constexpr int kFirstLunarDay = 1;
inline constexpr int kLastLunarDay = 30;

// A birth this close to the new moon or moonrise that begins or ends its lunar day gets
// a warning: a birth time is seldom known better than to a few minutes.
inline constexpr int kBoundaryWarningMinutes = 5;

static_assert(kFirstYear < kLastYear && kMinZoneMinutes < 0 && kMaxZoneMinutes > 0);

}  // namespace lunovid::lunar
