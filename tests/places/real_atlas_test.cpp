// SPDX-License-Identifier: GPL-3.0-or-later
// The generated world atlas of the build (db/atlas.sqlite): the names a Russian
// speaker types find the places meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <variant>

#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/system_zone.h"

namespace {

using namespace lunovid::places;
namespace zones = lunovid::zones;

class RealAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto opened = SqliteAtlasSource::Open(LUNOVID_DIST "/db/atlas.sqlite");
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteAtlasSource>>(opened))
            << lunovid::base::Describe(std::get<lunovid::base::Failure>(opened));
        source = std::get<std::unique_ptr<SqliteAtlasSource>>(opened).release();
    }
    static void TearDownTestSuite() {
        delete source;
        source = nullptr;
    }
    const AtlasMatch* First(std::string_view typed) {
        AtlasSearch search(*source);
        result = search.Find(typed);
        EXPECT_EQ(result.error, "");
        return result.matches.empty() ? nullptr : &result.matches.front();
    }
    static SqliteAtlasSource* source;
    SearchResult result;
};
SqliteAtlasSource* RealAtlas::source = nullptr;

TEST_F(RealAtlas, WorldCitiesByTheirUsualRussianNames) {
    struct Case {
        const char* typed;
        const char* label;
    } cases[] = {
        {"Париж", "Париж, Иль-де-Франс, Франция"},
        {"Мюнхен", "Мюнхен, Бавария, Германия"},
        {"Нью-Йорк", "Нью-Йорк, США"},
        {"Стамбул", "Стамбул, Турция"},
        {"Каир", "Каир, Египет"},
        {"Вена", "Вена, Австрия"},
        {"Пекин", "Пекин, Китай"},
        {"Токио", "Токио, Япония"},
        {"Лондон", "Лондон, Англия, Великобритания"},
        {"Варшава", "Варшава, Мазовецкое воеводство, Польша"},
        {"Прага", "Прага, Чехия"},
        {"Берлин", "Берлин, Германия"},
        {"Рим", "Рим, Лацио, Италия"},
        {"Мадрид", "Мадрид, Испания"},  // the region of the same name is left out
        {"Нью й", "Нью-Йорк, США"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AtlasMatch* m = First(c.typed);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->label, c.label);
    }
}

TEST_F(RealAtlas, HardNames) {
    struct Case {
        const char* typed;
        const char* name;
        const char* country;
    } cases[] = {
        {"москва", "Москва", "Россия"},  // not Москова, another of its forms
        {"Киев", "Киев", "Украина"},     // the Russian form, not Київ
        {"Київ", "Киев", "Украина"},         {"Алматы", "Алматы", "Казахстан"},  // as our own list has it
        {"Алма-Ата", "Алматы", "Казахстан"}, {"орел", "Орёл", "Россия"},        {"петер", "Санкт-Петербург", "Россия"},
        {"Симферополь", "Симферополь", ""},  // disputed: the region alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AtlasMatch* m = First(c.typed);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->place.name, c.name);
        EXPECT_EQ(m->place.country, c.country);
    }
    First("троицк");
    std::set<std::string> labels;
    for (const AtlasMatch& m : result.matches)
        if (m.place.name == "Троицк") labels.insert(m.label);
    EXPECT_GE(labels.size(), 3u);
}

// Names a native reader found in another language's spelling, now in Russian, still
// found by the other spelling; ё in the name found by е.
TEST_F(RealAtlas, RussianFormsOfNeighbourNames) {
    struct Case {
        const char* typed;
        const char* name;
        const char* country;
    } cases[] = {
        {"Воранава", "Вороново", "Беларусь"},       {"Лёзна", "Лиозно", "Беларусь"},
        {"Дрогобич", "Дрогобыч", "Украина"},        {"Тальное", "Тальное", "Украина"},
        {"Тигина", "Бендеры", "Молдова"},           {"Унгены", "Унгены", "Молдова"},
        {"Хайдельберг", "Гейдельберг", "Германия"}, {"Кфар-Саба", "Кфар-Саба", "Израиль"},
        {"Риддер", "Риддер", "Казахстан"},          {"жигулевск", "Жигулёвск", "Россия"},
        {"Ытык-Кюель", "Ытык-Кюёль", "Россия"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AtlasMatch* m = First(c.typed);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->place.name, c.name);
        EXPECT_EQ(m->place.country, c.country);
    }
}

// The 2016 changes of these cities' clocks are in their own zones only.
TEST_F(RealAtlas, ZonesWithTheirHistory) {
    struct Case {
        const char* typed;
        const char* zone;
    } cases[] = {
        {"Барнаул", "Asia/Barnaul"},    {"Саратов", "Europe/Saratov"}, {"Ульяновск", "Europe/Ulyanovsk"},
        {"Усть-Нера", "Asia/Ust-Nera"}, {"Хандыга", "Asia/Khandyga"},  {"Курильск", "Asia/Magadan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AtlasMatch* m = First(c.typed);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->place.zone, c.zone);
    }
}

// The index of the build's own atlas.ini and atlas.sqlite; null, with the failure
// reported, when either does not read.
std::unique_ptr<PlaceIndex> BuildIndex() {
    auto list = LoadPlaceList(LUNOVID_DIST "/db/atlas.ini");
    EXPECT_TRUE(std::holds_alternative<PlaceList>(list));
    auto atlas = SqliteAtlasSource::Open(LUNOVID_DIST "/db/atlas.sqlite");
    const auto* failure = std::get_if<lunovid::base::Failure>(&atlas);
    EXPECT_FALSE(failure) << lunovid::base::Describe(*failure);
    if (failure || !std::holds_alternative<PlaceList>(list)) return nullptr;
    return std::make_unique<PlaceIndex>(std::move(std::get<PlaceList>(list).places),
                                        std::move(std::get<std::unique_ptr<SqliteAtlasSource>>(atlas)));
}

// What a typed name means over the build's own atlas.ini and atlas.sqlite, as the window,
// --place and the batch read it.
TEST(RealPlaceIndex, WhatATypedNameMeans) {
    const std::unique_ptr<PlaceIndex> built = BuildIndex();
    ASSERT_TRUE(built);
    const PlaceIndex& index = *built;
    struct Case {
        const char* typed;
        const char* label;  // the one place meant
    } cases[] = {
        {"москва", "Москва, Россия"},  // not the Москва of Idaho
        {"ОРЁЛ", "Орёл, Орловская область, Россия"},
        {"Київ", "Киев, Украина"},
        {"Алма-Ата", "Алматы (Алма-Ата, до 1993), Казахстан"},
        {"Днепр", "Днепр, Днепропетровская область, Украина"},
        {"Гродно", "Гродно, Гродненская область, Беларусь"},
        {"Париж", "Париж, Иль-де-Франс, Франция"},
        {"Троицк, Челябинская область, Россия", "Троицк, Челябинская область, Россия"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PlaceMeaning m = index.Meaning(c.typed);
        ASSERT_EQ(m.kind, PlaceMeaning::Kind::One);
        EXPECT_EQ(m.places[0].label, c.label);
    }
    // A renamed city beside the city of that name today: both, today's first (Тольятти
    // was Ставрополь until 1964).
    const PlaceMeaning stavropol = index.Meaning("Ставрополь");
    ASSERT_EQ(stavropol.kind, PlaceMeaning::Kind::Several);
    EXPECT_EQ(stavropol.places[0].label, "Ставрополь, Ставропольский край, Россия");
    EXPECT_TRUE(std::any_of(stavropol.places.begin(), stavropol.places.end(), [](const FoundPlace& p) {
        return p.label.rfind("Тольятти (Ставрополь, до 1964)", 0) == 0;
    }));
    const PlaceMeaning troitsk = index.Meaning("Троицк");
    ASSERT_EQ(troitsk.kind, PlaceMeaning::Kind::Several);
    std::set<std::string> labels;
    for (const FoundPlace& p : troitsk.places) labels.insert(p.label);
    EXPECT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.size(), troitsk.places.size()) << "every one told apart";
}

// What Russian users type: the place meant comes first, by a part of its name, a
// Latin spelling, a former name of a big Soviet city (before any village that bears it
// today); a typo offers the city and takes nothing.
TEST(RealPlaceIndex, ThePlaceMeantFirst) {
    const std::unique_ptr<PlaceIndex> built = BuildIndex();
    ASSERT_TRUE(built);
    const PlaceIndex& index = *built;
    struct Case {
        const char* typed;
        const char* first;  // the first row's label begins so
    } cases[] = {
        {"Мос", "Москва, Россия"},
        {"Odessa", "Одесса, Одесская область, Украина"},
        {"Kharkov", "Харьков, Харьковская область, Украина"},
        {"Alma-Ata", "Алматы"},
        {"петропавловск-к", "Петропавловск-Камчатский, Камчатский край, Россия"},
        {"Ленинград", "Санкт-Петербург (Ленинград, до 1991)"},
        {"Сталинград", "Волгоград (Сталинград, до 1961)"},
        {"Свердловск", "Екатеринбург (Свердловск, до 1991)"},
        {"Горький", "Нижний Новгород (Горький, до 1990)"},
        {"Куйбышев", "Самара (Куйбышев, до 1991)"},
        {"Фрунзе", "Бишкек (Фрунзе, до 1991)"},
        {"Целиноград", "Астана (Целиноград, до 1992)"},
        {"Ворошилов", "Уссурийск (Ворошилов, до 1957)"},
        {"Ворошиловград", "Луганск (Ворошиловград, до 1990)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PlaceSearch found = index.Find(c.typed);
        EXPECT_EQ(found.atlasError, "");
        ASSERT_FALSE(found.places.empty());
        EXPECT_EQ(found.places[0].label.rfind(c.first, 0), 0u) << found.places[0].label;
    }
    EXPECT_EQ(index.Find("петропавловск-к").places.size(), 1u) << "no letter of a region or country matches";
    const PlaceMeaning frunze = index.Meaning("Фрунзе");
    ASSERT_EQ(frunze.kind, PlaceMeaning::Kind::Several) << "never a village in Crimea in silence";
    EXPECT_EQ(frunze.places[0].label, "Бишкек (Фрунзе, до 1991), Киргизия");

    const struct {
        const char* typed;
        const char* meant;
    } typos[] = {
        {"Новосибриск", "Новосибирск, Новосибирская область, Россия"},
        {"Екатеринбрг", "Екатеринбург, Свердловская область, Россия"},
        {"Челябинсл", "Челябинск, Челябинская область, Россия"},
        {"Красноярк", "Красноярск, Красноярский край, Россия"},
    };
    for (const auto& t : typos) {
        SCOPED_TRACE(t.typed);
        const PlaceSearch found = index.Find(t.typed);
        ASSERT_FALSE(found.nearest.empty());
        EXPECT_EQ(found.nearest[0].label, t.meant);
        const PlaceMeaning m = index.Meaning(t.typed);
        EXPECT_EQ(m.kind, PlaceMeaning::Kind::None);
        ASSERT_FALSE(m.nearest.empty());
        EXPECT_EQ(m.nearest[0], t.meant);
    }
}

// The clocks of cities whose zones changed in 2016, as a pick gives them.
TEST(RealPlaceIndex, ZonesChangedIn2016) {
    const std::unique_ptr<PlaceIndex> built = BuildIndex();
    ASSERT_TRUE(built);
    const PlaceIndex& index = *built;
    struct Case {
        const char* typed;
        lunovid::lunar::LocalDateTime before, after;
        int minutesBefore, minutesAfter;
    } cases[] = {
        {"Барнаул", {2016, 3, 1, 12, 0}, {2016, 5, 1, 12, 0}, 6 * 60, 7 * 60},    // 27 March 2016
        {"Ульяновск", {2016, 3, 1, 12, 0}, {2016, 5, 1, 12, 0}, 3 * 60, 4 * 60},  // 27 March 2016
        {"Саратов", {2016, 11, 1, 12, 0}, {2017, 1, 1, 12, 0}, 3 * 60, 4 * 60},   // 4 December 2016
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PlaceMeaning m = index.Meaning(c.typed);
        ASSERT_EQ(m.kind, PlaceMeaning::Kind::One);
        const auto zone = zones::SystemZone(m.places[0].zone);
        ASSERT_TRUE(zone) << m.places[0].zone;
        EXPECT_EQ(zones::ZoneOfPlace(*zone, c.before).offsetMinutes, c.minutesBefore);
        EXPECT_EQ(zones::ZoneOfPlace(*zone, c.after).offsetMinutes, c.minutesAfter);
    }
}

}  // namespace
