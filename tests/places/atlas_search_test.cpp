// SPDX-License-Identifier: GPL-3.0-or-later
// The world atlas's search over parts handed in as the web page hands them in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/fold.h"
#include "lunovid/places/ranking.h"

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

// The place a user most likely means first: how the text matched one of its names, and
// how many Russian speakers live there (the fixture's made-up shares: Russia 0.95,
// Ukraine 0.5, Kyrgyzstan 0.5, the USA 0.003, Norway 0.002).
TEST_F(FixtureSearch, TheLikeliestPlaceFirst) {
    struct Case {
        const char* typed;
        std::vector<std::string> first;  // the first rows, in order
    } cases[] = {
        // Мосс's other form "Мос" is typed whole, but only the shown name earns that
        // (Мосс's 2,000 people are made up, to weigh near the Москва of Idaho).
        {"Мос",
         {"Москва, Россия", "Москва-Товарная, Москва, Россия", "Москва, Айдахо, США", "Мосс, Эстфолл, Норвегия"}},
        // The exact name earns a bonus, not a place of its own: the station in Russia is
        // likelier than the town in Idaho.
        {"москва", {"Москва, Россия", "Москва-Товарная, Москва, Россия", "Москва, Айдахо, США"}},
        // Our own list's Орёл before the larger Орск.
        {"ор", {"Орёл, Орловская область, Россия", "Орск, Орловская область, Россия"}},
        // Latin forms typed whole earn no bonus: Одесса's spelling and its Russian
        // speakers put it before the American towns whose Latin name is "Odessa".
        {"Odessa", {"Одесса, Одесская область, Украина", "Одесса, Техас, США", "Одесса, Флорида, США"}},
        {"одесс", {"Одесса, Одесская область, Украина", "Одесса, Техас, США", "Одесса, Флорида, США"}},
        // The typed words within one name: the letter after the hyphen is no region's.
        {"петропавловск-к", {"Петропавловск-Камчатский, Камчатский край, Россия"}},
        {"петропавловск",
         {"Петропавловск, Северо-Казахстанская область, Казахстан",
          "Петропавловск-Камчатский, Камчатский край, Россия"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto labels = Labels(c.typed);
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + c.first.size()), c.first);
    }
    EXPECT_EQ(Labels("петропавловск-к").size(), 1u);
    EXPECT_EQ(Labels("мо", 2), (std::vector<std::string>{"Москва, Россия", "Москва-Товарная, Москва, Россия"}));
    const SearchResult exact = search.Find("Москва");
    ASSERT_EQ(exact.matches.size(), 3u);
    EXPECT_TRUE(exact.matches[0].exact && !exact.matches[1].exact && exact.matches[2].exact);
    EXPECT_GT(exact.matches[0].score, exact.matches[1].score);
}

// A former name finds the place and is said with its years; a renamed city comes before
// a village that bears its old name today.
TEST_F(FixtureSearch, FormerNamesWithTheirYears) {
    struct Case {
        const char* typed;
        std::vector<std::string> first;
    } cases[] = {
        {"Фрунзе", {"Бишкек (Фрунзе, до 1991), Киргизия", "Фрунзе, Крым"}},
        // Уссурийск was Ворошилов; Луганск was Ворошиловград (twice: the last years shown).
        {"Ворошилов",
         {"Уссурийск (Ворошилов, до 1957), Приморский край, Россия",
          "Луганск (Ворошиловград, до 1990), Луганская область, Украина"}},
        {"свердл", {"Екатеринбург (Свердловск, до 1991), Свердловская область, Россия"}},
        // By its own name a renamed place is shown as it is.
        {"Екатеринб", {"Екатеринбург, Свердловская область, Россия"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto labels = Labels(c.typed);
        ASSERT_GE(labels.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + c.first.size()), c.first);
    }
    const SearchResult frunze = search.Find("Фрунзе", AtlasSearch::kRows, true);
    ASSERT_EQ(frunze.matches.size(), 2u);
    EXPECT_EQ(frunze.matches[0].how.source, NameSource::kFormer);
    EXPECT_EQ(frunze.matches[0].former, "Фрунзе, до 1991");
    EXPECT_EQ(frunze.matches[1].how.source, NameSource::kName);
}

// Latin forms and the common spellings find the place, after the Russian names.
TEST_F(FixtureSearch, LatinFormsAndSpellings) {
    struct Case {
        const char* typed;
        const char* first;
    } cases[] = {
        {"Kharkov", "Харьков, Харьковская область, Украина"},  // a spelling, no form of the sources
        {"kharkiv", "Харьков, Харьковская область, Украина"},
        {"Kiev", "Киев, Украина"},
        {"Lugansk", "Луганск, Луганская область, Украина"},
        {"azad", "Āzādshahr, Иран"},  // no Russian name: the Latin one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto labels = Labels(c.typed);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front(), c.first);
    }
    // A Russian name is never shown in its Latin spelling.
    EXPECT_EQ(search.Find("Kharkov").matches.front().place.name, "Харьков");
}

// Names one or two typos away (a swap of neighbours is one), the likeliest first; those
// that begin as typed are the search's, not the typo's.
TEST_F(FixtureSearch, NamesATypoAway) {
    struct Case {
        const char* typed;
        int edits;
        std::vector<std::string> labels;
    } cases[] = {
        {"Новосибриск", 2, {"Новосибирск, Новосибирская область, Россия"}},
        {"Екатеринбрг", 2, {"Екатеринбург, Свердловская область, Россия"}},
        {"Челябинсл", 2, {"Челябинск, Челябинская область, Россия"}},
        {"Красноярк", 2, {"Красноярск, Красноярский край, Россия"}},  // Красноярка begins so
        {"Харкьов", 2, {"Харьков, Харьковская область, Украина"}},
        {"Свердловкс", 2, {"Екатеринбург (Свердловск, до 1991), Свердловская область, Россия"}},
        {"Kharkof", 1, {"Харьков, Харьковская область, Украина"}},
        {"Новсибрк", 2, {}},  // three edits
        {"Новсибрк", 3, {"Новосибирск, Новосибирская область, Россия"}},
        {"Москва", 2, {}},  // the name itself begins so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchResult r = search.Near(c.typed, c.edits);
        EXPECT_EQ(r.error, "");
        std::vector<std::string> labels;
        for (const AtlasMatch& m : r.matches) labels.push_back(m.label);
        EXPECT_EQ(labels, c.labels);
    }
    const SearchResult swapped = search.Near("Новосибриск", 1);
    ASSERT_EQ(swapped.matches.size(), 1u) << "a swap of neighbours is one edit";
    EXPECT_EQ(swapped.matches[0].edits, 1);
    EXPECT_FALSE(swapped.matches[0].exact);
    EXPECT_TRUE(search.Near("Новосибриск", 0).matches.empty());
}

// The weight of a place: its people who may type its Russian name.
TEST(PlaceWeight, RussianSpeakersNotPeopleAlone) {
    // A town where most speak Russian outweighs a city ten times its size where few do,
    EXPECT_GT(PlaceWeight(100000, 0.95, false, false), PlaceWeight(1000000, 0.02, false, false));
    // and a country of no known share counts at the least one, not at none.
    EXPECT_EQ(PlaceWeight(1000000, 0, false, false), PlaceWeight(1000000, kLeastShare, false, false));
    EXPECT_GT(PlaceWeight(1000000, 0, false, false), PlaceWeight(1000, 1, false, false));
    // The lists' places: ours count more, the user's most.
    EXPECT_GT(PlaceWeight(1000, 1, true, false), PlaceWeight(1000, 1, false, false));
    EXPECT_GT(PlaceWeight(1000, 1, true, true), PlaceWeight(1000, 1, true, false));
}

TEST(TypoMeter, CountsEditsUpToItsLimit) {
    struct Case {
        const char* typed;
        const char* name;
        int limit, edits;
    } cases[] = {
        {"новосибриск", "новосибирск", 2, 1},  // neighbours swapped
        {"екатеринбрг", "екатеринбург", 2, 1},
        {"челябинсл", "челябинск", 2, 1},
        {"маосква", "москва", 2, 1},
        {"мсокав", "москва", 2, 2},
        {"москва", "москва", 2, 0},
        {"kharkov", "kharkiv", 1, 1},
        {"abcdef", "badcfe", 2, 3},  // three swaps: over the limit
        {"ab", "abcdef", 2, 3},      // lengths too far apart
        {"нью йорк", "нью-йорк", 1, 1},
        {"", "аб", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.name);
        TypoMeter meter(c.typed, c.limit);
        EXPECT_EQ(meter.Edits(c.name), c.edits);
        TypoMeter back(c.name, c.limit);
        EXPECT_EQ(back.Edits(c.typed), c.edits) << "the same both ways";
    }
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

// A web page fetches the parts a search lacks, then asks again: the shared names and
// the part of the letters are asked for together, so that one round fetches both.
TEST(AtlasParts, ThePartsASearchLacksAskedForTogether) {
    class Absent : public AtlasSource {
    public:
        PartResult Part(const std::string& key) override {
            asked.insert(key);
            return {PartResult::Status::kError, {}, "not fetched yet"};
        }
        std::set<std::string> asked;
    } source;
    AtlasSearch search(source);
    EXPECT_NE(search.Find("мос").error, "");
    EXPECT_EQ(source.asked, (std::set<std::string>{kStringsPartKey, "мо"}));
}

TEST(AtlasParts, DamagedBytesAreAnErrorNotACrash) {
    const auto parts = BuildParts(FixturePlaces());
    const std::string& good = parts.at("мо");
    const std::string bad[] = {
        "", "LNA2", "XXXX" + good.substr(4), good.substr(0, good.size() / 2), good + "x", std::string(100, '\xff'),
    };
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        MemoryAtlasSource source;
        source.Add(kStringsPartKey, parts.at(kStringsPartKey));
        source.Add("мо", bytes);
        AtlasSearch search(source);
        const SearchResult r = search.Find("мос");
        EXPECT_TRUE(r.matches.empty());
        EXPECT_NE(r.error, "");
    }
    // The names of regions, countries and zones that all parts share: missing or damaged.
    const std::string& strings = parts.at(kStringsPartKey);
    for (const std::string& shared : {std::string(), strings.substr(0, strings.size() - 1), strings + "x"}) {
        SCOPED_TRACE(shared.size());
        MemoryAtlasSource source;
        if (!shared.empty()) source.Add(kStringsPartKey, shared);
        source.Add("мо", good);
        AtlasSearch search(source);
        const SearchResult r = search.Find("мос");
        EXPECT_TRUE(r.matches.empty());
        EXPECT_NE(r.error.find(kStringsPartKey), std::string::npos) << r.error;
    }
}

}  // namespace
