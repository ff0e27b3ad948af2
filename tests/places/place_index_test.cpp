// SPDX-License-Identifier: GPL-3.0-or-later
// The one index of places over the user's list and the world atlas: search, what a
// typed name means, places by id.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_tsv.h"
#include "lunovid/places/place_index.h"

namespace {

using namespace lunovid::places;

// The user's own list: Москва as the atlas has it, Орёл renamed, Петропавловск with its
// bracket, and a place the atlas lacks.
constexpr char kList[] =
    "Москва;55°45';37°37';Europe/Moscow\n"
    "Орёл-город;52°58';36°04'\n"
    "Подольск (Московская область);55°25';37°33';Europe/Moscow\n"
    "Моя деревня;56°00';38°00';Europe/Moscow\n";

std::unique_ptr<AtlasSource> FixtureAtlas() {
    AtlasTsv tsv = ReadAtlasTsv(LUNOVID_TEST_DATA);
    EXPECT_EQ(tsv.error, "");
    TellApart(tsv.places);
    auto source = std::make_unique<MemoryAtlasSource>();
    for (auto& [key, bytes] : BuildParts(tsv.places)) source->Add(key, bytes);
    return source;
}

PlaceIndex Index() { return PlaceIndex(ReadPlaceList(kList).places, FixtureAtlas()); }

std::vector<std::string> Labels(const PlaceSearch& s) {
    std::vector<std::string> out;
    for (const FoundPlace& p : s.places) out.push_back(p.label);
    return out;
}

TEST(PlaceIndexSearch, TheUsersPlacesWithTheAtlasRegionAndNoRepeats) {
    const PlaceIndex index = Index();
    // Москва once, as the user's, with the atlas's country; the user's places count more
    // (Моя деревня, which the atlas lacks, as a town), the atlas's by their Russian
    // speakers. The words of a bracket of the list tell names apart and are no words of
    // the name: "мо" finds no "Подольск (Московская область)".
    EXPECT_EQ(Labels(index.Find("мо")),
              (std::vector<std::string>{"Москва, Россия", "Моя деревня", "Москва-Товарная, Москва, Россия",
                                        "Москва, Айдахо, США", "Мосс, Эстфолл, Норвегия"}));
    const FoundPlace moscow = index.Find("москва").places.front();
    EXPECT_TRUE(moscow.own && moscow.exact);
    EXPECT_EQ(moscow.geonamesId, 1u);
    constexpr double kMinute = 1.0 / 60;  // the list's coordinates are to the minute
    EXPECT_NEAR(*moscow.latitudeDeg, 55.75, kMinute / 100);
    // The user's names win, over the atlas's too: Орёл renamed, found by the atlas's names.
    for (const char* typed : {"орел", "Orel", "орёл-г"}) {
        SCOPED_TRACE(typed);
        const PlaceSearch found = index.Find(typed);
        ASSERT_EQ(found.places.size(), 1u);
        EXPECT_EQ(found.places[0].label, "Орёл-город, Орловская область, Россия");
        EXPECT_EQ(found.places[0].zone, "Europe/Moscow");  // the list gives none: the atlas's
    }
    // A bracket of the list gives way to the region.
    EXPECT_EQ(Labels(index.Find("подо")), std::vector<std::string>{"Подольск, Московская область, Россия"});
    EXPECT_TRUE(index.Find("московская").places.empty());
    EXPECT_EQ(Labels(index.Find("дерев")), std::vector<std::string>{"Моя деревня"});
    EXPECT_TRUE(index.Find("м").places.empty()) << "one letter searches nothing";
    EXPECT_EQ(Labels(index.Find("сква")), std::vector<std::string>{"Москва, Россия"}) << "the list by any part";
}

// The list tells its two Петропавловск apart by a bracket: a letter typed after the
// hyphen is the next word of the name, never the bracket's "Казахстан".
TEST(PlaceIndexSearch, WordsWithinOneName) {
    const PlaceIndex index(ReadPlaceList("Петропавловск (Казахстан);54°52';69°09';Asia/Almaty\n"
                                         "Петропавловск-Камчатский;53°01';158°39';Asia/Kamchatka\n")
                               .places,
                           FixtureAtlas());
    for (const char* typed : {"петропавловск-к", "Петропавловск К", "петропавловск-кам"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(Labels(index.Find(typed)),
                  std::vector<std::string>{"Петропавловск-Камчатский, Камчатский край, Россия"});
        const PlaceMeaning m = index.Meaning(typed);
        ASSERT_EQ(m.kind, PlaceMeaning::Kind::One);
        EXPECT_TRUE(m.places[0].own);
        EXPECT_EQ(m.places[0].zone, "Asia/Kamchatka");
    }
    EXPECT_EQ(index.Meaning("Петропавловск (Казахстан)").places.at(0).zone, "Asia/Almaty");
}

// Names a typo or two away are offered beside what is found as typed when they are
// likelier, never among the places and never for a name typed whole.
TEST(PlaceIndexSearch, NamesATypoAwayOffered) {
    const PlaceIndex index = Index();
    struct Case {
        const char* typed;
        std::vector<std::string> places, nearest;
    } cases[] = {
        {"Красноярк", {"Красноярка, Омская область, Россия"}, {"Красноярск, Красноярский край, Россия"}},
        {"Новосибриск", {}, {"Новосибирск, Новосибирская область, Россия"}},
        {"Екатеринбрг", {}, {"Екатеринбург, Свердловская область, Россия"}},
        {"Челябинсл", {}, {"Челябинск, Челябинская область, Россия"}},
        {"Моя деревян", {}, {"Моя деревня"}},  // the user's own
        {"Новосибирск", {"Новосибирск, Новосибирская область, Россия"}, {}},
        {"Новос", {"Новосибирск, Новосибирская область, Россия"}, {}},
        {"Нвсибрк", {}, {}},  // too far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PlaceSearch found = index.Find(c.typed);
        EXPECT_EQ(Labels(found), c.places);
        std::vector<std::string> nearest;
        for (const FoundPlace& p : found.nearest) nearest.push_back(p.label);
        EXPECT_EQ(nearest, c.nearest);
    }
}

TEST(PlaceIndexMeaning, OnePlaceSeveralOrNone) {
    const PlaceIndex index = Index();
    using Kind = PlaceMeaning::Kind;
    struct Case {
        const char* typed;
        Kind kind;
        std::vector<std::string> labels;  // One, Several: the places; None: the nearest
    } cases[] = {
        // Two places named Москва, one of them curated: that one.
        {"москва", Kind::One, {"Москва, Россия"}},
        {" МОСКВА ", Kind::One, {"Москва, Россия"}},
        {"Moscow", Kind::One, {"Москва, Россия"}},
        {"Odessa", Kind::One, {"Одесса, Одесская область, Украина"}},
        {"Kharkov", Kind::One, {"Харьков, Харьковская область, Украина"}},
        {"Москва, Айдахо, США", Kind::One, {"Москва, Айдахо, США"}},
        {"Київ", Kind::One, {"Киев, Украина"}},
        {"орёл", Kind::One, {"Орёл-город, Орловская область, Россия"}},
        {"Моя деревня", Kind::One, {"Моя деревня"}},
        {"троицк",
         Kind::Several,
         {"Троицк, Челябинская область, Россия", "Троицк, Московская область, Россия (Подольск, 17 км)",
          "Троицк, Московская область, Россия (Подольск, 43 км)"}},
        {"Троицк, Московская область, Россия (Подольск, 43 км)",
         Kind::One,
         {"Троицк, Московская область, Россия (Подольск, 43 км)"}},
        // Former names: the one place that bore it; a renamed city and the places of its
        // old name today are the user's to choose, the city first.
        {"Ворошилов", Kind::One, {"Уссурийск (Ворошилов, до 1957), Приморский край, Россия"}},
        {"Свердловск", Kind::One, {"Екатеринбург (Свердловск, до 1991), Свердловская область, Россия"}},
        {"Фрунзе", Kind::Several, {"Бишкек (Фрунзе, до 1991), Киргизия", "Фрунзе, Крым"}},
        {"Ставрополь",
         Kind::Several,
         {"Ставрополь, Ставропольский край, Россия", "Тольятти (Ставрополь, до 1964), Самарская область, Россия"}},
        {"Бишкек (Фрунзе, до 1991), Киргизия", Kind::One, {"Бишкек (Фрунзе, до 1991), Киргизия"}},
        {"Фрунзе, Крым", Kind::One, {"Фрунзе, Крым"}},
        // Part of a name: the places the search finds for it.
        {"петропавловск-к", Kind::One, {"Петропавловск-Камчатский, Камчатский край, Россия"}},
        {"москв", Kind::Several, {"Москва, Россия", "Москва-Товарная, Москва, Россия", "Москва, Айдахо, США"}},
        {"Ворошиловгр", Kind::One, {"Луганск (Ворошиловград, до 1990), Луганская область, Украина"}},
        // Part of another form of a name only: offered, not taken.
        {"Luhan", Kind::None, {"Луганск, Луганская область, Украина"}},
        // Typos: never picked, offered.
        {"Маосква", Kind::None, {"Москва, Россия"}},
        {"Новосибриск", Kind::None, {"Новосибирск, Новосибирская область, Россия"}},
        {"Красноярк", Kind::None, {"Красноярск, Красноярский край, Россия", "Красноярка, Омская область, Россия"}},
        {"Атлантида", Kind::None, {}},
        {"", Kind::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const PlaceMeaning m = index.Meaning(c.typed);
        EXPECT_EQ(m.kind, c.kind);
        std::vector<std::string> labels;
        for (const FoundPlace& p : m.places) labels.push_back(p.label);
        EXPECT_EQ(c.kind == Kind::None ? m.nearest : labels, c.labels);
    }
}

// A place of the user's list is the one meant among the places of its name.
TEST(PlaceIndexMeaning, TheUsersPlaceAmongSeveral) {
    const PlaceIndex index(ReadPlaceList("Троицк;10°00';10°00';Africa/Lagos\n").places, FixtureAtlas());
    const PlaceMeaning m = index.Meaning("Троицк");
    ASSERT_EQ(m.kind, PlaceMeaning::Kind::One);
    EXPECT_TRUE(m.places[0].own);
    EXPECT_EQ(m.places[0].zone, "Africa/Lagos");
}

TEST(PlaceIndexMeaning, ById) {
    const PlaceIndex index = Index();
    const PlaceMeaning troitsk = index.ById(6);
    ASSERT_EQ(troitsk.kind, PlaceMeaning::Kind::One);
    EXPECT_EQ(troitsk.places[0].label, "Троицк, Челябинская область, Россия");
    EXPECT_EQ(troitsk.places[0].zone, "Asia/Yekaterinburg");
    const PlaceMeaning moscow = index.ById(1);  // the user's place
    ASSERT_EQ(moscow.kind, PlaceMeaning::Kind::One);
    EXPECT_TRUE(moscow.places[0].own);
    EXPECT_EQ(index.ById(999).kind, PlaceMeaning::Kind::None);
    EXPECT_EQ(PlaceIndex(ReadPlaceList(kList).places).ById(1).kind, PlaceMeaning::Kind::None) << "no atlas";
}

TEST(PlaceIndexMeaning, ADamagedAtlasLeavesTheListSearched) {
    auto broken = std::make_unique<MemoryAtlasSource>();
    broken->Add("мо", "LNA3 and then nothing that reads");
    const PlaceIndex index(ReadPlaceList(kList).places, std::move(broken));
    const PlaceSearch found = index.Find("мос");
    EXPECT_NE(found.atlasError, "");
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"Москва"}));
    const PlaceMeaning m = index.Meaning("москва");
    EXPECT_EQ(m.kind, PlaceMeaning::Kind::One);
    EXPECT_NE(m.atlasError, "");
}

// A part handed in later, as the web page fetches it: until then it is an error, and
// nothing found without it is kept.
class PartArriving : public AtlasSource {
public:
    PartArriving(std::map<std::string, std::string> parts, std::string late)
        : all_(std::move(parts)), late_(std::move(late)) {}
    void Arrive() { late_.clear(); }
    PartResult Part(const std::string& key) override {
        const auto it = all_.find(key);
        if (it == all_.end()) return {};
        if (key == late_) return {PartResult::Status::kError, {}, "not fetched yet"};
        return {PartResult::Status::kFound, it->second, {}};
    }

private:
    std::map<std::string, std::string> all_;
    std::string late_;
};

TEST(PlaceIndexMeaning, NothingKeptFromAPartNotHereYet) {
    AtlasTsv tsv = ReadAtlasTsv(LUNOVID_TEST_DATA);
    TellApart(tsv.places);
    std::map<std::string, std::string> parts;
    for (auto& [key, bytes] : BuildParts(tsv.places)) parts[key] = bytes;
    // The typo's own part is here; the user's Москва, its nearest, has its region in "мо".
    auto source = std::make_unique<PartArriving>(std::move(parts), "мо");
    PartArriving& arriving = *source;
    const PlaceIndex index(ReadPlaceList(kList).places, std::move(source));
    EXPECT_NE(index.Meaning("Маосква").atlasError, "");
    arriving.Arrive();
    const PlaceMeaning typo = index.Meaning("Маосква");
    EXPECT_EQ(typo.atlasError, "");
    EXPECT_EQ(typo.nearest, std::vector<std::string>{"Москва, Россия"});
}

// The batch reads its place column on every core at once.
TEST(PlaceIndexMeaning, SameAnswersFromSeveralThreads) {
    const PlaceIndex index = Index();
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 200; ++k) {
                const char* typed = (k + t) % 2 ? "москва" : "Київ";
                const PlaceMeaning m = index.Meaning(typed);
                if (m.kind != PlaceMeaning::Kind::One || m.places[0].geonamesId != ((k + t) % 2 ? 1u : 12u)) ++wrong;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
