// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/birth/fields.h"
#include "lunovid/cli/cli.h"
#include "lunovid/cli/csv.h"
#include "lunovid/places/text.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <sstream>

namespace lunovid::cli {
namespace {

struct Output {
    int status;
    std::string out, err;
};

// Without any data folder: the lunar day alone.
Output RunWith(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "--no-horoscope");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = Run(args, in, out, err, "/nonexistent");
    return {status, out.str(), err.str()};
}

const std::vector<std::string> kMoscow = {"--date", "08.03.1990", "--time", "12:00", "--zone", "3",
                                          "--lat",  "55.75",      "--lon",  "37.62"};

TEST(Cli, PrintsTheLunarDayAndTheNewMoon) {
    const Output o = RunWith(kMoscow);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("preceding new moon: 25.02.1990 11:54"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("lunar day: 11"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.empty());
}

TEST(Cli, CheckDatesAddsBothListings) {
    auto args = kMoscow;
    args.push_back("--check-dates");
    const Output o = RunWith(args);
    EXPECT_EQ(o.out.rfind("новолуния расчетного года\n", 0), 0u);
    EXPECT_NE(o.out.find("восходы лун от ближайшего новолуния\n25.02.1990 7:24:00\n"), std::string::npos);
}

TEST(Cli, JsonHasEveryPart) {
    auto args = kMoscow;
    args.push_back("--json");
    const Output o = RunWith(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("\"precedingNewMoon\":\"1990-02-25T11:54\""), std::string::npos);
    EXPECT_NE(o.out.find("\"lunarDay\":11}"), std::string::npos);
    std::size_t moments = 0;
    for (std::size_t p = o.out.find("\"rises\":"); p != std::string::npos; p = o.out.find("\"rises\":", p + 1)) ++moments;
    EXPECT_EQ(moments, 41u);
    EXPECT_NE(o.out.find("{\"date\":\"1990-02-25\",\"time\":\"07:24\",\"rises\":[\"07:24\"]}"), std::string::npos);
    // Norilsk, 2 June 2027: both rises of the date, the first counts.
    const Output norilsk = RunWith({"--date", "02.06.2027", "--time", "12:00", "--zone", "7", "--lat", "69.3558",
                                    "--lon", "88.1893", "--json"});
    EXPECT_NE(norilsk.out.find("{\"date\":\"2027-06-02\",\"time\":\"00:54\",\"rises\":[\"00:54\",\"23:29\"]}"),
              std::string::npos) << norilsk.out;
    EXPECT_NE(norilsk.out.find("\"lunarDay\":16}"), std::string::npos);
}

TEST(Cli, BadArgumentsNameTheArgument) {
    struct Row {
        std::size_t index;  // value replaced in kMoscow
        const char* value;
        const char* named;
    } const rows[] = {
        {1, "30.02.1990", "--date"}, {1, "1990-03-08", "--date"}, {3, "25:00", "--time"},
        {5, "15", "--zone"},         {5, "abc", "--zone"},        {5, "+5:75", "--zone"},
        {7, "91", "--lat"},          {7, "55,75", "--lat"},       {9, "-180.5", "--lon"},
        {5, "+-5", "--zone"},        {7, "+-55", "--lat"},        {9, "++37", "--lon"},
    };
    for (const Row& r : rows) {
        auto args = kMoscow;
        args[r.index] = r.value;
        const Output o = RunWith(args);
        EXPECT_EQ(o.status, 2) << r.value;
        EXPECT_NE(o.err.find(r.named), std::string::npos) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
    EXPECT_EQ(RunWith({"--date"}).status, 2);
    EXPECT_EQ(RunWith({"--frobnicate"}).status, 2);
    const Output missing = RunWith({"--date", "08.03.1990"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--time"), std::string::npos);
    EXPECT_EQ(RunWith({"--help"}).status, 0);
    // A lunar day that does not exist is refused, never printed as a result.
    for (const char* day : {"45", "0", "31", "-1"}) {
        const Output o = RunWith({"--date", "08.03.1990", "--lunar-day", day});
        EXPECT_EQ(o.status, 2) << day;
        EXPECT_NE(o.err.find("1 to 30"), std::string::npos) << o.err;
    }
}

TEST(Cli, Conventions) {
    const Output version = RunWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("lunovid-cli ") + LUNOVID_VERSION + "\n");
    // --name=value as well as --name value.
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < kMoscow.size(); i += 2) joined.push_back(kMoscow[i] + "=" + kMoscow[i + 1]);
    EXPECT_EQ(RunWith(joined).out, RunWith(kMoscow).out);
    EXPECT_EQ(RunWith({"--json=yes"}).status, 2);
    // JSON: inputs not given are null, never 0; the result lines carry no padding.
    const Output typed = RunWith({"--date", "08.03.1990", "--lunar-day", "5", "--json"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.out.rfind("{\"schemaVersion\":1,\"input\":{\"date\":\"1990-03-08\",\"time\":null,\"birth\":null,"
                              "\"zone\":null,\"lat\":null,\"lon\":null,\"place\":null,\"lunarDay\":5}",
                              0),
              0u)
        << typed.out;
}

// Every write is checked: a full disk gives status 1 and a message, never success.
TEST(Cli, WriteFailuresAreReported) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string input;
    };
    auto withMoscow = [](std::vector<std::string> more) {
        std::vector<std::string> args = kMoscow;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Row rows[] = {
        {"help", {"--help"}, ""},
        {"version", {"--version"}, ""},
        {"text", kMoscow, ""},
        {"json", withMoscow({"--json"}), ""},
        {"batch", {"--batch", "-"}, "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> args = r.args;
        args.insert(args.begin(), "--no-horoscope");
        std::istringstream in(r.input);
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);  // as a stream on a full disk
        EXPECT_EQ(cli::Run(args, in, out, err, "/nonexistent"), 1);
        EXPECT_NE(err.str().find("cannot be written"), std::string::npos) << err.str();
    }
}

TEST(Cli, ZoneForms) {
    using birth::ReadZoneMinutes;
    for (const char* z : {"5.5", "5:30", "+05:30"}) EXPECT_EQ(*ReadZoneMinutes(z), 330) << z;
    EXPECT_EQ(*ReadZoneMinutes("-03:30"), -210);
    EXPECT_EQ(*ReadZoneMinutes("-5"), -300);
    EXPECT_FALSE(ReadZoneMinutes("5:3"));
    EXPECT_FALSE(ReadZoneMinutes(""));
}

TEST(Cli, BatchKeepsOrderCarriesColumnsAndReportsBadRows) {
    const std::string csv =
        "lon,name,lat,zone,time,date\n"
        "37.62,\"Ivanov, I.\",55.75,3,12:00,08.03.1990\n"
        "37.62,bad date,55.75,3,12:00,31.02.1990\n"
        "37.62,short row\n"
        "37.62,far north,95,3,12:00,08.03.1990\n"
        "77.2,Delhi,28.6,+05:30,00:00,01.01.2000\n";
    const Output o = RunWith({"--batch", "-"}, csv);
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string l;
    std::vector<std::string> got;
    while (std::getline(lines, l)) got.push_back(l);
    ASSERT_EQ(got.size(), 6u) << o.out;
    EXPECT_EQ(got[0], "lon,name,lat,zone,time,date,lunar_day,preceding_new_moon,boundary_minutes,birth_world,"
                      "circle,lunar_day_world,result_world,error");
    // The moonrise that ends lunar day 11 comes at 14:39, 159 minutes after the birth.
    EXPECT_EQ(got[1], "37.62,\"Ivanov, I.\",55.75,3,12:00,08.03.1990,11,1990-02-25 11:54,159,,,,,");
    EXPECT_NE(got[2].find(",,,,,,,,date:"), std::string::npos) << got[2];
    EXPECT_NE(got[3].find("fields"), std::string::npos) << got[3];
    EXPECT_NE(got[4].find(",,,,,,,,lat:"), std::string::npos) << got[4];
    EXPECT_EQ(got[5].rfind("77.2,Delhi,28.6,+05:30,00:00,01.01.2000,", 0), 0u);

    // The batch answer equals the single one for the same birth.
    const Output single = RunWith({"--date", "01.01.2000", "--time", "00:00", "--zone", "+05:30",
                                   "--lat", "28.6", "--lon", "77.2"});
    const std::string day = single.out.substr(single.out.find("lunar day: ") + 11);
    EXPECT_NE(got[5].find("," + day.substr(0, day.size() - 1) + ","), std::string::npos);
}

TEST(Cli, BatchHeaderErrors) {
    EXPECT_EQ(RunWith({"--batch", "-"}, "").status, 2);
    const Output o = RunWith({"--batch", "-"}, "date,time,zone,lat\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("'lon'"), std::string::npos);
    EXPECT_EQ(RunWith({"--batch", "/nonexistent/births.csv"}).status, 2);
}

// Records as RFC 4180 has them, and files as Russian spreadsheets save them.
TEST(Cli, BatchRecordsSeparatorsAndEncodings) {
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> expected;  // output lines, in order
    };
    const std::string added = "lunar_day,preceding_new_moon,boundary_minutes,birth_world,circle,lunar_day_world,"
                              "result_world,error";
    const std::string moscow = "11,1990-02-25 11:54,159,,,,,";
    const Row rows[] = {
        {"a quoted field holds a line break",
         "name,date,time,zone,lat,lon\n\"two\nlines\",08.03.1990,12:00,3,55.75,37.62\nB,08.03.1990,12:00,3,55.75,37.62\n",
         {"name,date,time,zone,lat,lon," + added, "\"two", "lines\",08.03.1990,12:00,3,55.75,37.62," + moscow,
          "B,08.03.1990,12:00,3,55.75,37.62," + moscow}},
        {"more fields than the header",
         "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62,extra\n",
         {"date,time,zone,lat,lon," + added,
          "08.03.1990,12:00,3,55.75,37.62,,,,,,,,\"the record has 6 fields, the header 5: the fields after the 5th are "
          "left out\""}},
        {"semicolons and decimal commas, CRLF",
         "date;time;zone;lat;lon\r\n08.03.1990;12:00;3;55,75;37,62\r\n",
         {"date;time;zone;lat;lon;" + std::string("lunar_day;preceding_new_moon;boundary_minutes;birth_world;"
                                                    "circle;lunar_day_world;result_world;error"),
          "08.03.1990;12:00;3;55,75;37,62;11;1990-02-25 11:54;159;;;;;"}},
        {"Windows-1251 text comes out as UTF-8 with a byte-order mark",
         "name;date;time;zone;lat;lon\n\xC8\xE2\xE0\xED\xEE\xE2;08.03.1990;12:00;3;55,75;37,62\n",
         {"\xEF\xBB\xBF" "name;date;time;zone;lat;lon;lunar_day;preceding_new_moon;boundary_minutes;birth_world;circle;"
          "lunar_day_world;result_world;error",
          "Иванов;08.03.1990;12:00;3;55,75;37,62;11;1990-02-25 11:54;159;;;;;"}},
        {"a byte-order mark stays",
         "\xEF\xBB\xBF" "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n",
         {"\xEF\xBB\xBF" "date,time,zone,lat,lon," + added, "08.03.1990,12:00,3,55.75,37.62," + moscow}},
        {"an unclosed quote at the end",
         "name,date,time,zone,lat,lon\n\"open,08.03.1990,12:00,3,55.75,37.62\n",
         {"name,date,time,zone,lat,lon," + added}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Output o = RunWith({"--batch", "-"}, r.input);
        ASSERT_EQ(o.status, 0) << o.err;
        std::istringstream lines(o.out);
        std::vector<std::string> got;
        for (std::string l; std::getline(lines, l);) got.push_back(l);
        ASSERT_GE(got.size(), r.expected.size()) << o.out;
        for (std::size_t i = 0; i < r.expected.size(); ++i) EXPECT_EQ(got[i], r.expected[i]);
        if (std::string(r.name) == "an unclosed quote at the end") {
            EXPECT_NE(o.out.find("a quoted field is not closed"), std::string::npos) << o.out;
        }
    }
}

TEST(Cli, Cp1251MatchesTheSystemsTable) {
    // Every byte of the upper half against iconv's reading of Windows-1251.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (b == 0x98) continue;  // undefined in Windows-1251
        const std::string in(1, static_cast<char>(b));
        iconv_t cd = iconv_open("UTF-8", "CP1251");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        char buf[8] = {};
        char* src = const_cast<char*>(in.data());
        char* dst = buf;
        size_t inLeft = 1, outLeft = sizeof buf;
        iconv(cd, &src, &inLeft, &dst, &outLeft);
        iconv_close(cd);
        EXPECT_EQ(places::Cp1251ToUtf8(in), std::string(buf, sizeof buf - outLeft)) << std::hex << b;
    }
    EXPECT_TRUE(places::IsUtf8("Москва"));
    EXPECT_FALSE(places::IsUtf8("\xCC\xEE\xF1\xEA\xE2\xE0"));
    EXPECT_FALSE(places::IsUtf8("\xD0"));
    EXPECT_TRUE(places::IsUtf8("\xD0", true));  // cut off at the end of a head
    EXPECT_EQ(DetectSeparator("a;b;\"c,d,e\""), ';');
    EXPECT_EQ(DetectSeparator("a,b;c"), ',');
}

TEST(Cli, CsvQuoting) {
    const auto f = SplitCsv("a,\"b,c\",\"say \"\"hi\"\"\",");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1], "b,c");
    EXPECT_EQ(f[2], "say \"hi\"");
    EXPECT_EQ(JoinCsv(f), "a,\"b,c\",\"say \"\"hi\"\"\",");
}

}  // namespace
}  // namespace lunovid::cli
