// SPDX-License-Identifier: GPL-3.0-or-later
// The generated world atlas of the build (db/atlas.sqlite): the names a Russian
// speaker types find the places meant.
#include <gtest/gtest.h>

#include <set>

#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"

namespace {

using namespace lunovid::places;

class RealAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        source = SqliteAtlasSource::Open(LUNOVID_DIST "/db/atlas.sqlite", &error).release();
        ASSERT_NE(source, nullptr) << error;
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
        {"Мадрид", "Мадрид, Область Мадрид, Испания"},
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
        {"Київ", "Киев", "Украина"},
        {"Алматы", "Алматы", "Казахстан"},  // as our own list has it
        {"Алма-Ата", "Алматы", "Казахстан"},
        {"орел", "Орёл", "Россия"},
        {"петер", "Санкт-Петербург", "Россия"},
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

// The 2016 changes of these cities' clocks are in their own zones only.
TEST_F(RealAtlas, ZonesWithTheirHistory) {
    struct Case {
        const char* typed;
        const char* zone;
    } cases[] = {
        {"Барнаул", "Asia/Barnaul"},         {"Саратов", "Europe/Saratov"},   {"Ульяновск", "Europe/Ulyanovsk"},
        {"Усть-Нера", "Asia/Ust-Nera"},      {"Хандыга", "Asia/Khandyga"},    {"Курильск", "Asia/Magadan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const AtlasMatch* m = First(c.typed);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->place.zone, c.zone);
    }
}

}  // namespace
