// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/lunar/new_moons.h"
#include "lunovid/lunar/listings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {
namespace {

double MjdOfIso(const std::string& s) {  // 2000-01-06T18:13:38Z
    return astro::CalendarToMjd(std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2)),
                                std::stoi(s.substr(11, 2)), std::stoi(s.substr(14, 2)), std::stod(s.substr(17, 2)));
}

std::vector<double> ReferenceNewMoons() {
    std::ifstream in(LUNOVID_TEST_DATA "/new_moons_2000_2030.csv");
    std::vector<double> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'n') continue;
        out.push_back(MjdOfIso(line));
    }
    return out;
}

// Every new moon of 2000-2030 against an independent ephemeris, Astronomy Engine 2.1.19
// (data/new_moons_2000_2030.csv, copied from the project's reference set with its
// source): the moments within 6 s and the minutes shown within 0.6 minutes, as README
// claims. The reference is given to the whole second, so each tolerance has a second
// more, whether it was rounded or cut. (Astronomy Engine and PyEphem agree to a median
// of 3 s, so differences below that do not tell which is nearer the sky.)
TEST(NewMoonsOfYear, AgreesWithReferenceTable) {
    constexpr double kClaimSeconds = 6.0;
    constexpr double kClaimShownMinutes = 0.6;
    constexpr double kReferenceRoundingSeconds = 1.0;
    const std::vector<double> reference = ReferenceNewMoons();
    ASSERT_GT(reference.size(), 380u);
    double worstSeconds = 0.0, worstShownMinutes = 0.0;
    int matched = 0;
    for (int year = 2000; year <= 2030; ++year) {
        const PhaseMoments moments = FindPhaseMoments(year);
        const NewMoonTable t = LocalNewMoons(moments, 0.0);
        for (int i = 0; i < kLunations; ++i) {
            const double exact = moments.NewMoonUT(i);
            const LocalDateTime& n = t.newMoons[static_cast<std::size_t>(i)];
            const double shown = astro::CalendarToMjd(n.year, n.month, n.day, n.hour, n.minute, 0);
            for (double r : reference) {
                if (std::fabs(r - exact) < 1.0) {
                    worstSeconds = std::max(worstSeconds, std::fabs(r - exact) * 86400.0);
                    worstShownMinutes = std::max(worstShownMinutes, std::fabs(r - shown) * 1440.0);
                    ++matched;
                }
            }
        }
    }
    EXPECT_GT(matched, 31 * 13);
    EXPECT_LE(worstSeconds, kClaimSeconds + kReferenceRoundingSeconds);
    EXPECT_LE(worstShownMinutes, kClaimShownMinutes + kReferenceRoundingSeconds / 60.0);
    std::cout << "worst new-moon difference: " << worstSeconds << " s, " << worstShownMinutes << " min as shown\n";
}

TEST(NewMoonsOfYear, FirstAndLastEntriesAndOrder) {
    for (int year : {1900, 1950, 2000, 2017, 2024, 2100}) {
        SCOPED_TRACE(year);
        const NewMoonTable t = NewMoonsOfYear(year, 3.0 / 24.0);
        const LocalDateTime& first = t.newMoons.front();
        EXPECT_EQ(first.year, year - 1);
        EXPECT_EQ(first.month, 12);
        const LocalDateTime& last = t.newMoons.back();
        const bool lateDecember = last.year == year && last.month == 12 && last.day >= 19;
        const bool midJanuary = last.year == year + 1 && last.month == 1 && last.day <= 18;
        EXPECT_TRUE(lateDecember || midJanuary) << IsoText(last);
        for (int i = 1; i < kLunations; ++i) {
            const int gap = DaysBetween(t.newMoons[i - 1], t.newMoons[i]);
            EXPECT_GE(gap, 29);
            EXPECT_LE(gap, 30);
        }
    }
}

// The zone shifts the stored moments only: the same instants, hours apart on the clock.
TEST(NewMoonsOfYear, ZoneShiftsTheClockOnly) {
    const PhaseMoments moments = FindPhaseMoments(2017);
    const NewMoonTable utc = LocalNewMoons(moments, 0.0);
    const NewMoonTable india = LocalNewMoons(moments, 5.5 / 24.0);
    for (int i = 0; i < kLunations; ++i) {
        const double a = utc.newMoons[i].ToTDateTime().days;
        const double b = india.newMoons[i].ToTDateTime().days;
        EXPECT_NEAR((b - a) * 24.0, 5.5, 1.0 / 60.0);
    }
}

// The check texts are the 56 phases, sixteen characters each, new moons first in each
// lunation and in step with the table.
TEST(NewMoonsOfYear, TextsOfEveryPhase) {
    const NewMoonTable t = NewMoonsOfYear(2017, 3.0 / 24.0);
    const std::vector<std::string> texts = PhaseTexts(t);
    ASSERT_EQ(texts.size(), 56u);
    for (int k = 0; k < kLunations; ++k) {
        char expected[20];
        const LocalDateTime& n = t.newMoons[static_cast<std::size_t>(k)];
        std::snprintf(expected, sizeof expected, "%02d.%02d.%04d %02d:%02d", n.day, n.month, n.year, n.hour, n.minute);
        EXPECT_EQ(texts[static_cast<std::size_t>(k * kPhasesPerLunation)], expected);
    }
    for (std::size_t i = 1; i < t.phases.size(); ++i) EXPECT_LT(t.phases[i - 1], t.phases[i]);
}

// Moments far outside the old clock-correction table are corrected too: a new moon
// in 2024 lies about 69 s earlier in universal time than in ephemeris time.
TEST(PhaseFunction, ZeroAtTheNewMoonInEphemerisTime) {
    const PhaseMoments m = FindPhaseMoments(2024);
    const double ut = m.NewMoonUT(1);
    const double deltaT = astro::DeltaTSeconds((ut - 51544.5) / 36525.0);
    EXPECT_GT(deltaT, 60.0);
    const double tEphemeris = (ut + deltaT / 86400.0 - 51544.5) / 36525.0;
    // 30 s of time is about 0.00025 rad of elongation.
    EXPECT_NEAR(PhaseFunction(tEphemeris, LunarPhase::NewMoon), 0.0, 3e-4);
}

// The phase search may get faster, never different: every phase minute of 1900-2100 as
// the first release found them, and each moment on the phase it claims to be.
TEST(FindPhaseMoments, EveryMinuteOf1900To2100AsBefore) {
    std::ifstream in(LUNOVID_TEST_DATA "/phase_minutes_1900_2100.txt");
    std::string line;
    int years = 0, differences = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int year = 0;
        long long minute = 0;
        fields >> year >> minute;
        const PhaseMoments found = FindPhaseMoments(year);
        for (int i = 0; i < kLunations * kPhasesPerLunation; ++i) {
            if (i > 0) {
                long long step = 0;
                fields >> step;
                minute += step;
            }
            const double mjd = found.mjdUT[static_cast<std::size_t>(i)];
            if (std::llround(mjd * 1440.0) != minute) {
                ADD_FAILURE() << year << " phase " << i << ": " << std::llround(mjd * 1440.0) << ", was " << minute;
                ++differences;
            }
            // On the phase to a twentieth of a second of time.
            const double T =
                (mjd + astro::DeltaTSeconds((mjd - astro::J2000Mjd) / 36525.0) / 86400.0 - astro::J2000Mjd) / 36525.0;
            EXPECT_NEAR(PhaseFunction(T, static_cast<LunarPhase>(i % kPhasesPerLunation)), 0.0, 1e-7)
                << year << " phase " << i;
        }
        ASSERT_TRUE(fields) << year;
        ++years;
    }
    EXPECT_EQ(years, 201);
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace lunovid::lunar
