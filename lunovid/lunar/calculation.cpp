// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

std::optional<BadInput> CheckBirthInput(const BirthInput& in) {
    const LocalDateTime& b = in.birth;
    if (!IsValidDate(b.year, b.month, b.day)) return BadInput::Date;
    if (b.hour < 0 || b.hour > 23 || b.minute < 0 || b.minute > 59) return BadInput::Time;
    if (!std::isfinite(in.zoneHours) || in.zoneHours < kMinZoneMinutes / 60.0 || in.zoneHours > kMaxZoneMinutes / 60.0)
        return BadInput::Zone;
    if (!std::isfinite(in.latitudeDeg) || std::fabs(in.latitudeDeg) > kMaxLatitudeDeg) return BadInput::Latitude;
    if (!std::isfinite(in.longitudeDeg) || std::fabs(in.longitudeDeg) > kMaxLongitudeDeg) return BadInput::Longitude;
    return std::nullopt;
}

std::optional<int> PrecedingNewMoon(const NewMoonTable& table, const LocalDateTime& birth) {
    std::optional<int> found;
    const double b = birth.ToTDateTime().days;
    for (int i = 0; i < kLunations; ++i) {
        if (table.exact[static_cast<std::size_t>(i)] <= b) found = i;
    }
    return found;
}

namespace {

// The rises strictly between two moonrises (universal time, MJD) at latitude latRad
// within kOneRiseLatitudeDeg: the Moon rises whenever its hour angle comes round to
// minus the hour angle of rising, so the rises are the whole turns of the sidereal
// angle, less the Moon's right ascension, plus that hour angle. Nothing when the
// turns are not plainly whole: more than 0.05 turn (72 minutes of hour angle) from a
// whole number. Between rises found by the search they lie within 0.0004 turn of a
// whole number (46,650 pairs 2 to 31 days apart, 1900-2100, within 58 degrees), and
// the count was right every time. The limit 0.99 on the cosine of the hour angle of rising is never
// reached within 58 degrees (it stays under 0.89) and only guards.
std::optional<int> RisesBetween(double mjdA, double mjdB, double latRad) {
    const double sinLat = std::sin(latRad), cosLat = std::cos(latRad);
    auto at = [&](double mjd) {
        return RisingOf(astro::ApproximateMoonVector((mjd - astro::J2000Mjd) / astro::DaysPerJulianCentury), cosLat,
                        sinLat, 0.99);
    };
    const auto a = at(mjdA), b = at(mjdB);
    if (!a || !b) return std::nullopt;
    const double days = mjdB - mjdA;
    // The right ascension's advance: its remainder of a turn, with the whole turns of
    // the mean motion (a tropical month of 27.3216 days), which it never strays from by
    // half a turn.
    const double advanced = astro::ReduceModulo(b->rightAscension - a->rightAscension, astro::TwoPi);
    const double mean = astro::TwoPi * days / 27.321582;
    const double rightAscension = advanced + astro::TwoPi * std::round((mean - advanced) / astro::TwoPi);
    const double sidereal = astro::TwoPi * astro::kSiderealPerSolar * days;
    const double turns = (sidereal - rightAscension + b->hourAngle - a->hourAngle) / astro::TwoPi;
    const double whole = std::round(turns);
    if (std::fabs(turns - whole) > 0.05) return std::nullopt;
    return static_cast<int>(whole) - 1;
}

}  // namespace

namespace {

// The new moons of the birth year on the birth's clock, found or handed in.
NewMoonTable NewMoonsOfBirth(const BirthInput& in, const CalculationOptions& options) {
    if (options.newMoons) return *options.newMoons;
    const double zoneOffsetDays = in.zoneHours / 24.0;
    return options.phases ? LocalNewMoons(*options.phases, zoneOffsetDays)
                          : NewMoonsOfYear(in.birth.year, zoneOffsetDays);
}

// The dates of the birth's lunation, from the preceding new moon's date: on the birth's
// clock, or each on the place's civil clock.
struct LunationDates {
    MoonriseSearch search;
    std::unique_ptr<CivilDates> civil;  // what search.civil points to, put where a move leaves it
    // The date of the next new moon: no later date can end the birth's lunar day.
    int lastDate = kMaxMoonriseDays - 1;
    int birthDate = 0;  // the birth's date, from the first

    RiseTracker Tracker(bool predict) const {
        return civil ? RiseTracker(*civil, search.lonRad, search.latRad, predict)
                     : RiseTracker(search.dayStartMjdUT, search.lonRad, search.latRad, predict);
    }
};

LunationDates DatesOfLunation(const BirthInput& in, const LunarDayResult& r, int preceding) {
    const double zoneOffsetDays = in.zoneHours / 24.0;
    LunationDates l;
    const LocalDateTime& newMoon = *r.precedingNewMoon;
    l.search = PrepareMoonriseSearch(newMoon, in.latitudeDeg, in.longitudeDeg, zoneOffsetDays);
    l.search.newMoonExact = r.precedingNewMoonExact;
    l.search.zoneHours = in.zoneHours;
    const bool nextKnown = preceding + 1 < kLunations;
    const auto next = static_cast<std::size_t>(preceding + 1);
    if (!in.civilClock) {
        if (nextKnown) l.lastDate = std::min(l.lastDate, DaysBetween(newMoon, r.newMoons.newMoons[next]));
        l.birthDate = DaysBetween(newMoon, in.birth);
        return l;
    }
    // From the date of the new moon's minute on the place's clock then, as on a fixed one.
    auto dateAt = [&](double exact) {
        const double mjdUT = UniversalOfExactLocal(exact, zoneOffsetDays);
        const DateTimeFields shown = RoundedDateTime(mjdUT + in.civilClock(mjdUT) / 24.0);
        return LocalDateTime{shown.year, shown.month, shown.day, 0, 0};
    };
    const LocalDateTime first = dateAt(r.precedingNewMoonExact);
    l.civil = std::make_unique<CivilDates>(in.civilClock, first);
    l.search.civil = l.civil.get();
    l.search.firstDate = first;
    l.search.dayStartMjdUT = (*l.civil)[0].startMjdUT;
    if (nextKnown) l.lastDate = std::min(l.lastDate, DaysBetween(first, dateAt(r.newMoons.exact[next])));
    l.birthDate = DaysBetween(first, in.birth);
    return l;
}

// Adds the dates' moonrises to the result in order, and tells when a rise at or after
// the birth has ended its lunar day.
class DateSearch {
public:
    DateSearch(const LunationDates& dates, LunarDayResult& r, const LocalDateTime& birth)
        : dates_(dates), r_(r), birth_(birth.ToTDateTime().days) {}

    // True when the Moon rose on date i.
    bool Add(int i, RiseTracker& tracker) {
        const MoonriseEntry& e = r_.moonrises.emplace_back(MoonriseOfDate(dates_.search, i, tracker));
        for (int k = 0; k < e.riseCount; ++k) {
            const double rise = e.riseExact[static_cast<std::size_t>(k)];
            if (rise >= birth_ && rise > r_.precedingNewMoonExact) ended_ = true;
        }
        return e.rose;
    }
    bool Ended() const { return ended_; }
    // Forgets the dates added from `size` on.
    void CutTo(std::size_t size) {
        r_.moonrises.resize(size);
        ended_ = false;
    }

private:
    const LunationDates& dates_;
    LunarDayResult& r_;
    double birth_;
    bool ended_ = false;
};

// Counting alone, within 58 degrees of the equator: the dates from the new moon's up
// to its first rise, then from two dates before the birth's on; the rises of the dates
// between are counted from the Moon's hour angle, and a date there of another length
// than 24 hours is searched, as it may hold two rises or none. True with the lunar day
// counted; false where that count is unsure, with the dates from `i` on to be searched.
bool CountAcrossTheMiddle(const BirthInput& in, const LunationDates& dates, DateSearch& search, RiseTracker& rises,
                          LunarDayResult& r, int& i) {
    int first = -1;
    for (; i <= dates.lastDate && !search.Ended() && first < 0; ++i) {
        if (search.Add(i, rises)) first = i;
    }
    const int tailStart = dates.birthDate - 2;
    if (first < 0 || search.Ended() || tailStart <= first + 1 || tailStart > dates.lastDate) return false;
    const std::size_t front = r.moonrises.size();
    // From the last rise of the first date to the first of the next date with one.
    const double firstRise = r.moonrises.back().riseMjdUT[static_cast<std::size_t>(r.moonrises.back().riseCount - 1)];
    int searchedBetween = 0, risesSearched = 0;
    if (dates.civil) {
        RiseTracker scan = dates.Tracker(false);
        for (int j = first + 1; j < tailStart; ++j) {
            if ((*dates.civil)[j].ordinary) continue;
            search.Add(j, scan);
            ++searchedBetween;
            risesSearched += r.moonrises.back().riseCount;
        }
    }
    RiseTracker tail = dates.Tracker(true);
    int next = -1;
    double nextRise = 0.0;
    for (int j = tailStart; j <= dates.lastDate && !search.Ended(); ++j) {
        if (search.Add(j, tail) && next < 0) {
            next = j;
            nextRise = r.moonrises.back().riseMjdUT[0];
        }
    }
    const std::optional<int> between = next < 0 ? std::nullopt : RisesBetween(firstRise, nextRise, dates.search.latRad);
    const int leftOut = between ? *between - risesSearched : -1;
    if (leftOut >= 0 && leftOut <= next - first - 1 - searchedBetween) {
        r.risesLeftOut = leftOut;
        r.lunarDay = CountLunarDay(r.moonrises, r.precedingNewMoonExact, in.birth) + leftOut;
        return true;
    }
    search.CutTo(front);
    return false;
}

}  // namespace

LunarDayResult CalculateLunarDay(const BirthInput& in, const CalculationOptions& options) {
    LunarDayResult r;
    r.zoneMinutes = static_cast<int>(std::lround(in.zoneHours * 60.0));
    r.newMoons = NewMoonsOfBirth(in, options);
    const auto preceding = PrecedingNewMoon(r.newMoons, in.birth);
    if (!preceding) return r;
    r.precedingNewMoon = r.newMoons.newMoons[static_cast<std::size_t>(*preceding)];
    r.precedingNewMoonExact = r.newMoons.exact[static_cast<std::size_t>(*preceding)];

    // The dates run on until the first moonrise after the birth, or past the date of
    // the next new moon: either ends the birth's lunar day. At high latitudes that can
    // be many days away.
    const LunationDates dates = DatesOfLunation(in, r, *preceding);
    const int listed = options.checkListing ? kMoonriseDays : 0;
    const int lastDate = dates.lastDate;
    DateSearch search(dates, r, in.birth);
    RiseTracker rises = dates.Tracker(options.predictRises);
    // Counting alone takes a few dates round the new moon and the birth at most latitudes.
    r.moonrises.reserve(
        static_cast<std::size_t>(options.countOnly ? std::min(lastDate + 1, 8) : std::max(listed, lastDate + 1)));
    int i = 0;
    if (options.countOnly && options.predictRises && listed == 0 && std::fabs(in.latitudeDeg) <= kOneRiseLatitudeDeg &&
        CountAcrossTheMiddle(in, dates, search, rises, r, i)) {
        return r;
    }
    for (; i < std::max(listed, lastDate + 1) && (i < listed || !search.Ended()); ++i) search.Add(i, rises);
    r.lunarDay = CountLunarDay(r.moonrises, r.precedingNewMoonExact, in.birth);
    return r;
}

std::optional<Boundary> NearestBoundary(const LunarDayResult& r, const LocalDateTime& birth) {
    if (!r.precedingNewMoon) return std::nullopt;
    const double b = birth.ToTDateTime().days;
    struct Event {
        Boundary::Event kind;
        LocalDateTime shown;
        double exact;
    };
    Event start{Boundary::Event::NewMoon, *r.precedingNewMoon, r.precedingNewMoonExact};
    std::optional<Event> end;
    // A rise on another clock than the birth's is shown on the birth's, as the minutes are.
    auto shown = [&r](const MoonriseEntry& e, int k, double exact) {
        if (e.riseZoneMinutes[static_cast<std::size_t>(k)] == r.zoneMinutes) return RiseMoment(e, k);
        const DateTimeFields f = RoundedDateTime(UniversalOfExactLocal(exact, 0.0));
        return LocalDateTime{f.year, f.month, f.day, f.hour, f.minute};
    };
    for (const MoonriseEntry& e : r.moonrises) {
        for (int k = 0; k < e.riseCount && !end; ++k) {
            const double exact = e.riseExact[static_cast<std::size_t>(k)];
            if (exact <= r.precedingNewMoonExact) continue;
            if (exact < b) {
                start = {Boundary::Event::Moonrise, shown(e, k, exact), exact};
            } else {
                end = Event{Boundary::Event::Moonrise, shown(e, k, exact), exact};
            }
        }
        if (end) break;
    }
    for (int i = 0; i < kLunations; ++i) {
        const double next = r.newMoons.exact[static_cast<std::size_t>(i)];
        if (next > b && (!end || next < end->exact)) {
            end = Event{Boundary::Event::NewMoon, r.newMoons.newMoons[static_cast<std::size_t>(i)], next};
            break;
        }
    }
    auto boundary = [b](const Event& e) {
        return Boundary{e.kind, e.shown, static_cast<int>(std::lround(std::fabs(e.exact - b) * 1440.0))};
    };
    if (end && std::fabs(end->exact - b) < std::fabs(start.exact - b)) return boundary(*end);
    return boundary(start);
}

}  // namespace lunovid::lunar
