// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunation.h"

#include <algorithm>
#include <cmath>

namespace lunovid::birth {

namespace {
double Days(const lunar::LocalDateTime& t) { return t.ToTDateTime().days; }
}  // namespace

std::optional<LunationChart> Lunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r) {
    if (!r.precedingNewMoon) return std::nullopt;
    LunationChart c;
    c.newMoon = *r.precedingNewMoon;
    c.lunarDay = r.lunarDay;
    c.newMoonAt = Days(c.newMoon);
    c.start = Days(lunar::AddDays(c.newMoon, 0));
    c.birthAt = Days(in.birth);
    // The lunation runs to the next new moon; the axis covers whole dates.
    c.nextNewMoonAt = c.start + 30.0;
    for (const lunar::LocalDateTime& n : r.newMoons.newMoons) {
        if (Days(n) > c.newMoonAt) {
            c.nextNewMoonAt = Days(n);
            break;
        }
    }
    c.end = std::ceil(std::max(c.nextNewMoonAt, c.birthAt) + 0.001);

    // Rises by their moment on the birth's clock, whatever clock their date kept; each
    // after the new moon begins a lunar day, two on one date included.
    std::vector<double> begins{c.newMoonAt};
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        for (int k = 0; k < e.riseCount; ++k) {
            const double rise = e.riseExact[static_cast<std::size_t>(k)];
            if (rise > r.precedingNewMoonExact && rise < c.nextNewMoonAt) begins.push_back(rise);
        }
    }
    begins.push_back(c.nextNewMoonAt);
    for (std::size_t i = 0; i + 1 < begins.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        c.bands.push_back({begins[i], begins[i + 1], number, number == r.lunarDay});
    }
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        const double midnight = Days(lunar::AddDays(e.moment, 0));
        if (midnight >= c.end) break;
        c.dates.push_back({midnight, e.moment.day, e.moment.month, e.rose});
    }
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        for (int k = 0; k < e.riseCount; ++k) {
            const double rise = e.riseExact[static_cast<std::size_t>(k)];
            if (rise < c.end) c.rises.push_back(rise);
        }
    }
    return c;
}

}  // namespace lunovid::birth
