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

TEST(PlaceIndexSearch, TheUsersPlacesFirstWithTheAtlasRegionAndNoRepeats) {
    const PlaceIndex index = Index();
    // Москва once, as the user's, with the atlas's country; the user's places first (the
    // words in a bracket of the list are words of the name), then the atlas's, each by
    // population.
    EXPECT_EQ(Labels(index.Find("мо")),
              (std::vector<std::string>{"Москва, Россия", "Подольск, Московская область, Россия", "Моя деревня",
                                        "Москва-Товарная, Москва, Россия", "Москва, Айдахо, США"}));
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
    EXPECT_EQ(Labels(index.Find("дерев")), std::vector<std::string>{"Моя деревня"});
    EXPECT_TRUE(index.Find("м").places.empty()) << "one letter searches nothing";
    EXPECT_EQ(Labels(index.Find("сква")), std::vector<std::string>{"Москва, Россия"}) << "the list by any part";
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
        {"Маосква", Kind::None, {"Москва, Россия"}},
        {"москв", Kind::None, {"Москва, Россия", "Москва-Товарная, Москва, Россия", "Москва, Айдахо, США"}},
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
    broken->Add("мо", "LNA1 and then nothing that reads");
    const PlaceIndex index(ReadPlaceList(kList).places, std::move(broken));
    const PlaceSearch found = index.Find("мос");
    EXPECT_NE(found.atlasError, "");
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"Москва", "Подольск (Московская область)"}));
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
