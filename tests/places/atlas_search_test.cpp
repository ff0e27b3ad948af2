// SPDX-License-Identifier: GPL-3.0-or-later
// The world atlas's search over parts handed in as the web page hands them in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/fold.h"

namespace {

using namespace lunovid::places;
using test::FixturePlaces;

// The fixture's parts handed in as a web page would.
class FixtureSearch : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& [key, bytes] : BuildParts(FixturePlaces())) source.Add(key, bytes);
    }
    std::vector<std::string> Labels(std::string_view typed, std::size_t limit = AtlasSearch::kRows) {
        std::vector<std::string> labels;
        for (const AtlasMatch& m : search.Find(typed, limit).matches) labels.push_back(m.label);
        return labels;
    }
    MemoryAtlasSource source;
    AtlasSearch search{source};
};

TEST(FoldName, FoldsCaseYoHyphensAndPunctuation) {
    struct Case {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Нью-Йорк", "нью йорк"},
        {"ОРЁЛ", "орел"},
        {"  Санкт--Петербург ", "санкт петербург"},
        {"Ростов-на-Дону", "ростов на дону"},
        {"L’govskiy", "lgovskiy"},
        {"St. Julià", "st julià"},
        {"ÉCIJA Łódź", "écija łódź"},
        {"Київ Ґ", "київ ґ"},
        {"Mon\xff\xfe"
         "cow",
         "moncow"},  // bytes that are not UTF-8 dropped
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldName(c.text), c.folded);
    }
    EXPECT_EQ(PartKey("нью йорк"), "нь");
    EXPECT_EQ(PartKey("м"), "");
}

TEST_F(FixtureSearch, FindsByTheStartOfAnyWordOfAnyName) {
    struct Case {
        const char* typed;
        const char* first;
    } cases[] = {
        {"нью й", "Нью-Йорк, США"},
        {"нью-й", "Нью-Йорк, США"},
        {"НЬЮ ЙО", "Нью-Йорк, США"},
        {"new y", "Нью-Йорк, США"},
        {"петер", "Санкт-Петербург, Россия"},
        {"пит", "Санкт-Петербург, Россия"},
        {"орел", "Орёл, Орловская область, Россия"},
        {"київ", "Киев, Украина"},
        {"kyiv", "Киев, Украина"},
        {"симф", "Симферополь, Крым"},  // disputed: the region without a country
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto labels = Labels(c.typed);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), c.first);
    }
    EXPECT_TRUE(Labels("м").empty()) << "one letter searches nothing";
    EXPECT_TRUE(Labels("йорк ш").empty());
    EXPECT_TRUE(Labels("зз").empty()) << "a part no place has";
}

TEST_F(FixtureSearch, ExactNamesFirstThenOurOwnListThenPopulation) {
    // Москва (US, 5,000 people) is an exact name, Москва-Товарная (15,000) only begins so.
    EXPECT_EQ(Labels("москва"),
              (std::vector<std::string>{"Москва, Россия", "Москва, Айдахо, США", "Москва-Товарная, Москва, Россия"}));
    // Орёл is on our own list, Орск is larger.
    EXPECT_EQ(Labels("ор"),
              (std::vector<std::string>{"Орёл, Орловская область, Россия", "Орск, Орловская область, Россия"}));
    EXPECT_EQ(Labels("мо", 2), (std::vector<std::string>{"Москва, Россия", "Москва-Товарная, Москва, Россия"}));
    const SearchResult exact = search.Find("Москва");
    ASSERT_EQ(exact.matches.size(), 3u);
    EXPECT_TRUE(exact.matches[0].exact && exact.matches[1].exact && !exact.matches[2].exact);
}

TEST_F(FixtureSearch, RepeatedNamesToldApartByRegionAndANearTown) {
    const auto labels = Labels("троицк");
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), 3u);
    EXPECT_EQ(labels[0], "Троицк, Челябинская область, Россия");
    EXPECT_EQ(labels[1], "Троицк, Московская область, Россия (Подольск, 17 км)");
    EXPECT_EQ(labels[2], "Троицк, Московская область, Россия (Подольск, 43 км)");
}

TEST_F(FixtureSearch, AMatchCarriesThePlace) {
    const SearchResult r = search.Find("барн");
    ASSERT_EQ(r.matches.size(), 1u);
    const AtlasPlace& p = r.matches[0].place;
    EXPECT_EQ(p.id, 14u);
    EXPECT_EQ(p.zone, "Asia/Barnaul");
    EXPECT_TRUE(p.curated);
    EXPECT_EQ(p.population, 632372u);
    constexpr double kStored = 0.5e-5;  // coordinates are kept to 1e-5 degrees
    EXPECT_NEAR(p.latitude, 53.36056, kStored);
    EXPECT_NEAR(p.longitude, 83.76361, kStored);
}

TEST(AtlasParts, DamagedBytesAreAnErrorNotACrash) {
    const auto parts = BuildParts(FixturePlaces());
    const std::string& good = parts.at("мо");
    const std::string bad[] = {
        "", "LNA1", "XXXX" + good.substr(4), good.substr(0, good.size() / 2), good + "x", std::string(100, '\xff'),
    };
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        MemoryAtlasSource source;
        source.Add("мо", bytes);
        AtlasSearch search(source);
        const SearchResult r = search.Find("мос");
        EXPECT_TRUE(r.matches.empty());
        EXPECT_NE(r.error, "");
    }
}

}  // namespace
