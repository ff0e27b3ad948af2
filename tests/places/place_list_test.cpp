// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "lunovid/base/text.h"
#include "lunovid/places/distance.h"
#include "lunovid/places/fold.h"
#include "lunovid/places/place_index.h"
#include "lunovid/places/place_list.h"

namespace lunovid::places {
namespace {

using namespace std::string_literals;

TEST(ReadPlaceCoordinate, DegreesMinutesSecondsAndTheOldForms) {
    struct Row {
        const char* in;
        std::optional<double> degrees;
    } const rows[] = {
        {"55°45'", 55.75},         {" 37°37'30'' ", 37.625}, {"-33°52'", -33.866667},  // to a millionth of a degree, as the list was always read
        {"12°30", 12.5},           {"0°07'", 0.116667},      {"90°", 90.0},           {"55,75", 55.75},
        {"55.75", 55.75},          {"55°7'", 55.116667},     {"55°75'", 55.75},  // not minutes: read as of old, the sign a separator
        {"abc'def", std::nullopt}, {"''x", std::nullopt},    {"", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        const auto v = ReadPlaceCoordinate(r.in);
        ASSERT_EQ(v.has_value(), r.degrees.has_value());
        if (v) {
            EXPECT_NEAR(*v, *r.degrees, 1e-9);
        }
    }
}

TEST(ReadCoordinate, CommaOrPoint) {
    EXPECT_DOUBLE_EQ(*ReadCoordinate("55,75"), 55.75);
    EXPECT_DOUBLE_EQ(*ReadCoordinate(" 55.75 "), 55.75);
    EXPECT_DOUBLE_EQ(*ReadCoordinate("-0.5"), -0.5);
    EXPECT_DOUBLE_EQ(*ReadCoordinate(".5"), 0.5);
    for (const char* bad : {"", "abc", "55,7,5", "55°45'", "1e5", "--1", "+-1", "nan", "inf"}) {
        EXPECT_FALSE(ReadCoordinate(bad)) << bad;
    }
}

TEST(PlaceFields, TokenRules) {
    struct Row {
        const char* line;
        std::vector<std::string> fields;
    } const rows[] = {
        {"Москва; 55°45'; 37°37'", {"Москва", " 55°45'", " 37°37'"}},
        {"A;;55°45';37°37'", {"A", "55°45'", "37°37'"}},  // runs of ';' count as one
        {";55°45';37°37'", {"55°45'", "37°37'"}},         // a leading ';' is skipped: fields shift
        {"OnlyName", {"OnlyName"}},
    };
    for (const Row& r : rows) EXPECT_EQ(PlaceFields(r.line), r.fields) << r.line;
}

// Windows-1251 and UTF-8, every line end, and a line of each kind of fault: each bad
// line is left out and named with its number, the others kept.
TEST(ReadPlaceList, EncodingsLineEndsAndBadLines) {
    const std::string bytes =
        "\xCC\xEE\xF1\xEA\xE2\xE0;55\xB0"
        "45';37\xB0"
        "37'30'';Europe/Moscow\r\n"           // Windows-1251
        "Орёл;52°58';36°04';Europe/Moscow\n"  // UTF-8 beside it
        "A;1;2\r"
        "\r"
        "Far;999;999\n"
        "West;10;-181\n"
        "Broken;abc;def\n"
        "Sneaky;1;2;../../../../etc/localtime\n"
        "Two;55°45'\n"
        ";;\n"
        "Bad\x98line;1;2\n"
        "Nul\0name;1;2\n"s;  // the NUL would cut the name where it is shown
    const PlaceList list = ReadPlaceList(bytes);
    std::vector<std::string> names;
    for (const Place& p : list.places) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Москва", "Орёл", "A", "Two"}));
    EXPECT_NEAR(*list.places[0].longitudeDeg, 37.625, 1e-9);
    EXPECT_EQ(list.places[0].zone, "Europe/Moscow");
    EXPECT_EQ(list.places[2].line, 3);
    EXPECT_FALSE(list.places[3].longitudeDeg);  // kept: the calculation asks for it
    struct Skipped {
        int line;
        LineProblem problem;
    } const expected[] = {{5, LineProblem::LatitudeOutOfRange},
                          {6, LineProblem::LongitudeOutOfRange},
                          {7, LineProblem::BadLatitude},
                          {8, LineProblem::BadZoneName},
                          {10, LineProblem::NoName},
                          {11, LineProblem::NotText},
                          {12, LineProblem::HoldsNul}};
    ASSERT_EQ(list.skipped.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.skipped[i].line, expected[i].line) << i;
        EXPECT_EQ(list.skipped[i].problem, expected[i].problem) << i;
    }
    // A byte-order mark makes the whole file UTF-8.
    const PlaceList utf = ReadPlaceList(
        "\xEF\xBB\xBF"
        "Москва;55°45';37°37'\n\xCC\xEE;1;2\n");
    ASSERT_EQ(utf.places.size(), 1u);
    EXPECT_EQ(utf.skipped[0].problem, LineProblem::NotText);
}

// A line too long to be a place costs only itself, and is shown back as a short,
// harmless excerpt.
TEST(ReadPlaceList, BoundsAndExcerpts) {
    std::string bytes = "Long;" + std::string(kMaxLineBytes, '1') + "\nМосква;55°45';37°37'\n";
    const PlaceList list = ReadPlaceList(bytes);
    ASSERT_EQ(list.places.size(), 1u);
    ASSERT_EQ(list.skipped.size(), 1u);
    EXPECT_EQ(list.skipped[0].problem, LineProblem::TooLong);
    EXPECT_LT(list.skipped[0].excerpt.size(), 100u);
    EXPECT_EQ(base::Excerpt("a\x1b[31mb\x01"), "a\\x1B[31mb\\x01");
    EXPECT_EQ(base::Excerpt(std::string(100, 'x'), 10), std::string(10, 'x') + "…");
    EXPECT_EQ(base::Excerpt("\xFF"
                            "ok"),
              "\\xFFok");
}

TEST(PlaceIndex, NamesRepeatsAndNearest) {
    PlaceList list = ReadPlaceList(
        "Москва;55°45';37°37'\n"
        "Орёл;52°58';36°04'\n"
        "Троицк;55°29';37°18'\n"
        "Троицк;54°05';61°34'\n"
        "Санкт-Петербург;59°57';30°19'\n");
    const PlaceIndex index(std::move(list.places));
    for (const char* name : {"москва", "МОСКВА", " Москва ", "орел", "ОРЁЛ"})
        EXPECT_EQ(index.Named(name).size(), 1u) << name;
    const auto troitsk = index.Named("троицк");
    ASSERT_EQ(troitsk.size(), 2u);  // names that repeat are kept apart, in list order
    EXPECT_NEAR(*troitsk[1]->longitudeDeg, 61.566667, 1e-6);
    EXPECT_TRUE(index.Named("Атлантида").empty());
    EXPECT_EQ(index.Containing("ПЕТЕР").size(), 1u);
    EXPECT_TRUE(index.Containing("").empty());
    EXPECT_EQ(index.Nearest("Маосква"), std::vector<std::string>{"Москва"});
}

TEST(FoldName, CaseAndYo) {
    EXPECT_EQ(FoldName(" Щёлково "), "щелково");
    EXPECT_EQ(FoldName("ЁЛКИ Київ"), "елки київ");
    EXPECT_EQ(FoldName("MÜNCHEN"), "münchen");
    EXPECT_EQ(base::EditDistance("москва", "маосква"), 1);
}

// The one encoder of UTF-8 against the encoding forms of the Unicode Standard (chapter 3,
// table 3-6): the first and last code point of each length.
TEST(AppendUtf8, EveryLengthAndWhatIsNoCharacter) {
    struct Row {
        char32_t c;
        const char* bytes;
    } const rows[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},  // a surrogate: U+FFFD
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<unsigned>(r.c));
        std::string out;
        base::AppendUtf8(out, r.c);
        EXPECT_EQ(out, r.bytes);
    }
    // Every scalar value there and back through the decoder, which checks on its own.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string out;
        base::AppendUtf8(out, c);
        ASSERT_TRUE(base::IsUtf8(out)) << static_cast<unsigned>(c);
        ASSERT_EQ(base::ToCodePoints(out), std::u32string(1, c)) << static_cast<unsigned>(c);
    }
}

// What is not UTF-8 never reaches a folded name: a surrogate's three bytes, a sequence
// past U+10FFFF; a letter outside the first plane is kept whole.
TEST(FoldName, DropsWhatEncodesNoCharacter) {
    EXPECT_EQ(FoldName("Мос\xED\xA0\x80ква"), "москва");
    EXPECT_EQ(FoldName("Мос\xF4\x90\x80\x80ква"), "москва");
    EXPECT_EQ(FoldName("A\xF0\x9D\x94\xB8"), "a\xF0\x9D\x94\xB8");  // U+1D538
}

// Distances on the sphere whose values follow from its radius alone (6371 km): a quarter
// and a half of a great circle, and none.
TEST(DistanceKm, QuarterAndHalfCircles) {
    constexpr double kQuarterKm = 3.14159265358979323846 / 2 * 6371.0;
    struct Row {
        double lat1, lon1, lat2, lon2, km;
    } const rows[] = {
        {0, 0, 0, 90, kQuarterKm},
        {90, 0, 0, 123, kQuarterKm},
        {-45, 10, 45, -170, kQuarterKm * 2},
        {10, 20, -10, -160, kQuarterKm * 2},  // opposite points: rounding must not give NaN
        {55.75, 37.62, 55.75, 37.62, 0},
        {0, 179.5, 0, -179.5, kQuarterKm / 90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.lat1 << ' ' << r.lon1 << ' ' << r.lat2 << ' ' << r.lon2);
        // A metre: the formula is exact on the sphere but for rounding, and the arcsine of
        // opposite points keeps only about half of the digits of its argument.
        EXPECT_NEAR(DistanceKm(r.lat1, r.lon1, r.lat2, r.lon2), r.km, 1e-3);
        EXPECT_NEAR(DistanceKm(r.lat2, r.lon2, r.lat1, r.lon1), r.km, 1e-3);
    }
}

}  // namespace
}  // namespace lunovid::places
