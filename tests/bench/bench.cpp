// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <optional>
#include <variant>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/sun.h"
#include "lunovid/base/text.h"
#include "lunovid/birth/birth.h"
#include "lunovid/birth/lunation.h"
#include "lunovid/cli/cli.h"
#include "lunovid/horoscope/table.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/system_zone.h"
#include "lunovid/zones/zone_history.h"

namespace {

using namespace lunovid;

// One call of a theory, with T moving a little so nothing is cached.
template <auto Theory>
void PerCall(benchmark::State& state) {
    double T = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Theory(T));
        T += 1e-7;
    }
}
BENCHMARK(PerCall<astro::PreciseMoon>)->Name("PreciseMoon");
BENCHMARK(PerCall<astro::PreciseSun>)->Name("PreciseSun");
BENCHMARK(PerCall<astro::ApproximateMoon>)->Name("ApproximateMoon");

void NewMoonsOfYear(benchmark::State& state) {
    int year = 1990;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lunar::NewMoonsOfYear(year, 0.125));
        year = year == 2030 ? 1950 : year + 1;
    }
}
BENCHMARK(NewMoonsOfYear)->Unit(benchmark::kMicrosecond);

void MoonriseSequence(benchmark::State& state) {
    const lunar::MoonriseSearch s = lunar::PrepareMoonriseSearch({1990, 2, 25, 11, 54}, 55.75, 37.62, 0.125);
    for (auto _ : state) benchmark::DoNotOptimize(lunar::BuildMoonriseTable(s, lunar::kMoonriseDays));
}
BENCHMARK(MoonriseSequence)->Unit(benchmark::kMicrosecond);

// One calculation as the window runs it: 56 phases, 41 days, the count.
void WholeCalculation(benchmark::State& state) {
    const lunar::BirthInput in{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62};
    for (auto _ : state) benchmark::DoNotOptimize(lunar::CalculateLunarDay(in, {.checkListing = true}));
}
BENCHMARK(WholeCalculation)->Unit(benchmark::kMillisecond);

// One birth from its texts to its whole answer, as the web page asks its module for it:
// read and checked, calculated, interpreted with the table, the check listing, the
// lunation's numbers and the JSON. The page's figure is compared with this one.
void BirthAnswer(benchmark::State& state) {
    std::ifstream csv(LUNOVID_HOROSCOPE_CSV, std::ios::binary);
    std::ostringstream text;
    text << csv.rdbuf();
    const horoscope::RowsInMemory rows(horoscope::ReadHoroscopeCsv(text.str()).rows);
    birth::BirthText t;
    t.date = "08.03.1990";
    t.time = "12:00";
    t.zone = "+03:00";
    t.latitude = "55,75";
    t.longitude = "37,62";
    t.decimalComma = true;
    for (auto _ : state) {
        const auto read = birth::ReadBirth(t, nullptr, {}, {.placeFirst = true});
        const birth::Answer a = birth::Calculate(std::get<birth::Birth>(read), &rows);
        benchmark::DoNotOptimize(birth::CheckListing(a.result));
        benchmark::DoNotOptimize(birth::Lunation(a.birth.Input(), a.result));
        benchmark::DoNotOptimize(birth::AnswerJson(a));
    }
}
BENCHMARK(BirthAnswer)->Unit(benchmark::kMillisecond);

// The lunar day alone, the year's new moons on the birth's clock known (goal: 0.1 ms):
// births anywhere on the globe (latitudes uniform over the sphere's area) in 1900-2100.
// Argument 1: counting alone, as the batch does; 0: every date up to the birth listed.
void LunarDayKnownNewMoons(benchmark::State& state) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<> u(0.0, 1.0);
    struct Birth {
        lunar::BirthInput in;
        lunar::NewMoonTable newMoons;
    };
    std::vector<Birth> births;
    for (int i = 0; i < 256; ++i) {
        const double lat = std::asin(2.0 * u(rng) - 1.0) * 180.0 / 3.141592653589793;
        const double lon = 360.0 * u(rng) - 180.0;
        const double zone = std::clamp(std::round(lon / 15.0), -12.0, 14.0);
        const lunar::LocalDateTime b{1900 + static_cast<int>(rng() % 201), 1 + static_cast<int>(rng() % 12),
                                     1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                                     static_cast<int>(rng() % 60)};
        births.push_back({{b, zone, lat, lon}, lunar::NewMoonsOfYear(b.year, zone / 24.0)});
    }
    const bool counted = state.range(0) == 1;
    std::size_t i = 0;
    for (auto _ : state) {
        const Birth& b = births[i++ % births.size()];
        benchmark::DoNotOptimize(lunar::CalculateLunarDay(b.in, {.newMoons = &b.newMoons, .countOnly = counted}));
    }
}
BENCHMARK(LunarDayKnownNewMoons)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The lunar calendar of a place for a whole year (goal: 5 ms). Argument 0: a fixed
// offset; 1: the zone's history, each date on its civil clock.
void LunarCalendarYear(benchmark::State& state) {
    lunar::CalendarPlace moscow{55.75, 37.62, lunar::FixedZone(3)};
    if (state.range(0) == 1) moscow.zone = zones::CivilClockOf(zones::SystemZone("Europe/Moscow"));
    int year = 2000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lunar::LunarDaysOfSpan(moscow, {year, 1, 1, 0, 0}, {year, 12, 31, 0, 0}));
        year = year == 2030 ? 2000 : year + 1;
    }
}
BENCHMARK(LunarCalendarYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lunar day counted as the batch counts a row with a place and no zone, the year's
// new moons known, at places with summer time, 1900-2100. Argument 0: every date on the
// birth's offset, as with a zone typed; 1: each date on the place's civil clock.
void LunarDayOnCivilClock(benchmark::State& state) {
    struct Place {
        const char* zone;
        double lat, lon;
    } const places[] = {{"Europe/Moscow", 55.75, 37.62},      {"Asia/Barnaul", 53.35, 83.77},
                        {"Europe/Kyiv", 50.45, 30.52},        {"America/New_York", 40.71, -74.0},
                        {"Europe/Berlin", 52.52, 13.4},       {"Australia/Sydney", -33.87, 151.21},
                        {"America/Santiago", -33.45, -70.67}, {"Asia/Tehran", 35.69, 51.39}};
    std::mt19937 rng(4);
    struct Birth {
        lunar::BirthInput in;
        lunar::NewMoonTable newMoons;
    };
    std::vector<Birth> births;
    for (int i = 0; i < 256; ++i) {
        const Place& p = places[i % std::size(places)];
        const auto zone = zones::SystemZone(p.zone);
        const lunar::LocalDateTime b{1900 + static_cast<int>(rng() % 201), 1 + static_cast<int>(rng() % 12),
                                     1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                                     static_cast<int>(rng() % 60)};
        const double hours = zones::ZoneOfPlace(*zone, b).offsetMinutes / 60.0;
        lunar::BirthInput in{b, hours, p.lat, p.lon};
        if (state.range(0) == 1) in.civilClock = zones::CivilClockOf(zone);
        births.push_back({in, lunar::NewMoonsOfYear(b.year, hours / 24.0)});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Birth& b = births[i++ % births.size()];
        benchmark::DoNotOptimize(lunar::CalculateLunarDay(b.in, {.newMoons = &b.newMoons, .countOnly = true}));
    }
}
BENCHMARK(LunarDayOnCivilClock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Zones of the place list, from the system's database (argument 0) or from the
// tables of the web build (1).
std::vector<std::shared_ptr<const zones::ZoneHistory>> BenchZones(bool table) {
    std::vector<std::shared_ptr<const zones::ZoneHistory>> zones;
    for (const char* name : {"Europe/Moscow", "Asia/Barnaul", "Asia/Yekaterinburg", "Europe/Kyiv", "Asia/Kolkata",
                             "America/New_York", "Europe/Berlin", "Australia/Sydney"}) {
        auto zone = zones::SystemZone(name);
        if (table) {
            zone = zones::TableZone(zone->Name(), zone->Territory(),
                                    zones::ZoneTransitions(*zone, -2240524800, 4165516800));
        }
        zones.push_back(zone);
    }
    return zones;
}

// The offset at a moment, 1900-2100.
void ZoneOffsetAt(benchmark::State& state) {
    const auto zones = BenchZones(state.range(0) == 1);
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::int64_t> moment(-2208988800, 4133980800);
    std::vector<std::int64_t> moments(4096);
    for (auto& t : moments) t = moment(rng);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zones[i % zones.size()]->OffsetAt(moments[i % moments.size()]));
        ++i;
    }
}
BENCHMARK(ZoneOffsetAt)->Arg(0)->Arg(1);

// A birth's zone as the batch finds it for each row: the zone by its name, then the
// offset for the reading of its clock, 1900-2100.
void ZoneOfPlace(benchmark::State& state) {
    const auto zones = BenchZones(state.range(0) == 1);
    std::mt19937 rng(6);
    std::vector<lunar::LocalDateTime> readings(4096);
    for (auto& r : readings) {
        r = {1900 + static_cast<int>(rng() % 201), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28),
             static_cast<int>(rng() % 24), static_cast<int>(rng() % 60)};
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& known = zones[i % zones.size()];
        const auto zone = state.range(0) == 1 ? known : zones::SystemZone(known->Name());
        benchmark::DoNotOptimize(zones::ZoneOfPlace(*zone, readings[i % readings.size()]));
        ++i;
    }
}
BENCHMARK(ZoneOfPlace)->Arg(0)->Arg(1);

// With the horoscope columns when the assembled data is there.
std::vector<std::string> BatchArguments() {
    if (std::ifstream(std::string(LUNOVID_DIST) + "/db/bd.sqlite")) return {"--batch", "-", "--data", LUNOVID_DIST};
    return {"--batch", "-", "--no-horoscope"};
}

// lunovid-cli --batch: 10,000 births over 1950-2030 at 60 places.
void Batch10000(benchmark::State& state) {
    std::mt19937 rng(7);
    std::ostringstream csv;
    csv << "date,time,zone,lat,lon\n";
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < 60; ++i) {
        places.emplace_back(std::uniform_real_distribution<>(-60, 70)(rng),
                            std::uniform_real_distribution<>(-180, 180)(rng));
    }
    for (int i = 0; i < 10000; ++i) {
        const auto& [lat, lon] = places[i % 60];
        char line[128];
        std::snprintf(line, sizeof line, "%02d.%02d.%d,%02d:%02d,%d,%.4f,%.4f\n", 1 + static_cast<int>(rng() % 28),
                      1 + static_cast<int>(rng() % 12), 1950 + static_cast<int>(rng() % 81),
                      static_cast<int>(rng() % 24), static_cast<int>(rng() % 60),
                      static_cast<int>(std::lround(lon / 15)), lat, lon);
        csv << line;
    }
    const std::string input = csv.str();
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out, err;
        benchmark::DoNotOptimize(cli::Run(BatchArguments(), in, out, err, LUNOVID_DIST));
    }
}
BENCHMARK(Batch10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The world atlas of the build (goals: opening 20 ms, a query of two letters 5 ms, of
// three or more 1 ms). Each query is a fresh search, so its part is read from the file.
std::unique_ptr<places::SqliteAtlasSource> OpenAtlas(benchmark::State& state) {
    auto opened = places::SqliteAtlasSource::Open(LUNOVID_DIST "/db/atlas.sqlite");
    if (const auto* failure = std::get_if<base::Failure>(&opened)) {
        state.SkipWithError(base::Describe(*failure).c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<places::SqliteAtlasSource>>(opened));
}

void AtlasOpen(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(places::SqliteAtlasSource::Open(LUNOVID_DIST "/db/atlas.sqlite"));
    }
}
BENCHMARK(AtlasOpen)->Unit(benchmark::kMillisecond);

// Queries that read the largest parts: Latin "sa", "ma" and the largest Cyrillic ones.
const char* const kTwoLetters[] = {"sa", "ma", "de", "ка", "са", "ма", "бе", "по", "ко", "ст"};
const char* const kLonger[] = {"sant", "mari", "кра", "новос", "санкт", "нью й", "петер", "алма", "троицк", "берл"};

template <const char* const* Queries, std::size_t N>
void AtlasQuery(benchmark::State& state) {
    auto atlas = OpenAtlas(state);
    if (!atlas) return;
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        places::AtlasSearch search(*atlas);
        rows += search.Find(Queries[i]).matches.size();
        i = (i + 1) % N;
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(AtlasQuery<kTwoLetters, std::size(kTwoLetters)>)->Name("AtlasQueryTwoLetters")->Unit(benchmark::kMillisecond);
BENCHMARK(AtlasQuery<kLonger, std::size(kLonger)>)->Name("AtlasQueryLonger")->Unit(benchmark::kMillisecond);

// Typing on after two letters: the part is already read.
void AtlasQueryTypingOn(benchmark::State& state) {
    auto atlas = OpenAtlas(state);
    if (!atlas) return;
    places::AtlasSearch search(*atlas);
    const char* const typed[] = {"са", "сан", "санк", "санкт"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.Find(typed[i]));
        i = (i + 1) % std::size(typed);
    }
}
BENCHMARK(AtlasQueryTypingOn)->Unit(benchmark::kMillisecond);

// The index every front end uses, over the build's atlas.ini and atlas.sqlite: opening
// both, and a keystroke's query as the window makes it (the queries take turns, so each
// reads its part from the file; the user's places are matched too).
std::optional<places::PlaceIndex> OpenIndex(benchmark::State& state) {
    auto list = places::LoadPlaceList(LUNOVID_DIST "/db/atlas.ini");
    auto atlas = OpenAtlas(state);
    if (!atlas || !std::holds_alternative<places::PlaceList>(list)) {
        state.SkipWithError("no atlas.ini or atlas.sqlite in the build");
        return std::nullopt;
    }
    return places::PlaceIndex(std::move(std::get<places::PlaceList>(list).places), std::move(atlas));
}

void PlaceIndexOpen(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(OpenIndex(state));
}
BENCHMARK(PlaceIndexOpen)->Unit(benchmark::kMillisecond);

template <const char* const* Queries, std::size_t N>
void PlaceIndexKeystroke(benchmark::State& state) {
    auto index = OpenIndex(state);
    if (!index) return;
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        rows += index->Find(Queries[i]).places.size();
        i = (i + 1) % N;
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(PlaceIndexKeystroke<kTwoLetters, std::size(kTwoLetters)>)
    ->Name("PlaceIndexKeystrokeTwoLetters")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceIndexKeystroke<kLonger, std::size(kLonger)>)
    ->Name("PlaceIndexKeystrokeLonger")
    ->Unit(benchmark::kMillisecond);

// Texts that make the index look for names a typo or two away too (nothing typed whole):
// typos of big cities, a village that begins as a city's typo does, Latin spellings.
const char* const kTypos[] = {"новосибриск", "екатеринбрг",    "челябинсл",      "красноярк",      "kharkov",
                              "odessa",      "санкт-петрбург", "ростов-на-дону", "нижний новгрод", "владивосток"};
BENCHMARK(PlaceIndexKeystroke<kTypos, std::size(kTypos)>)
    ->Name("PlaceIndexKeystrokeTypos")
    ->Unit(benchmark::kMillisecond);

// Each keystroke of names typed letter by letter, as the window searches them.
void PlaceIndexTypingOn(benchmark::State& state) {
    auto index = OpenIndex(state);
    if (!index) return;
    std::vector<std::string> typed;
    for (const std::string name : {"новосибриск", "петропавловск-камчатский", "kharkov"}) {
        const std::u32string letters = base::ToCodePoints(name);
        for (std::size_t n = 2; n <= letters.size(); ++n) {
            std::string text;
            for (std::size_t k = 0; k < n; ++k) base::AppendUtf8(text, letters[k]);
            typed.push_back(text);
        }
    }
    std::size_t i = 0, rows = 0;
    for (auto _ : state) {
        rows += index->Find(typed[i]).places.size();
        i = (i + 1) % typed.size();
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(PlaceIndexTypingOn)->Unit(benchmark::kMillisecond);

// What a typed name means (the box left with Tab, --place, a batch's place column).
void PlaceIndexMeaning(benchmark::State& state) {
    auto index = OpenIndex(state);
    if (!index) return;
    const char* const typed[] = {"москва",      "троицк",  "Париж",
                                 "Київ",        "Маосква", "Троицк, Челябинская область, Россия",
                                 "Новосибриск", "Фрунзе",  "петропавловск-к"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index->Meaning(typed[i]));
        i = (i + 1) % std::size(typed);
    }
}
BENCHMARK(PlaceIndexMeaning)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
