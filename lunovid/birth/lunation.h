// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a birth's lunation as numbers, for every front end that draws it: the
// new moon, each lunar day as a band from the rise (or new moon) that begins it, the
// dates with or without a moonrise, the birth and its lunar day.
#pragma once

#include <optional>
#include <vector>

#include "lunovid/lunar/calculation.h"

namespace lunovid::birth {

// Moments are TDateTime days on the birth place's clock.
struct LunationChart {
    lunar::LocalDateTime newMoon;  // as shown
    int lunarDay = 0;
    double start = 0;  // the midnight that begins the new moon's date
    double end = 0;    // the midnight after the lunation and the birth
    double newMoonAt = 0;
    double nextNewMoonAt = 0;  // where the lunation ends
    double birthAt = 0;
    struct Band {
        double from = 0, to = 0;
        int number = 0;  // the lunar day
        bool birth = false;
    };
    std::vector<Band> bands;
    struct Date {
        double at = 0;  // its midnight
        int day = 0, month = 0;
        bool rose = false;
    };
    std::vector<Date> dates;  // those before `end`
    std::vector<double> rises;
};

// Nothing when the calculation found no preceding new moon.
std::optional<LunationChart> Lunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r);

}  // namespace lunovid::birth
