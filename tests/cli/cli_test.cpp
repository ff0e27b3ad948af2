// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/cli/cli.h"
#include "lunovid/base/text.h"
#include "lunovid/birth/fields.h"
#include "lunovid/cli/csv.h"
#include "lunovid/files/whole_file.h"
#include "lunovid/lunar/limits.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace lunovid::cli {
namespace {

struct Output {
    int status;
    std::string out, err;
};

// Without any data folder: the lunar day alone.
Output RunWith(std::vector<std::string> args, const std::string& input = "") {
    // Goes in front, so the test's own arguments keep their order after it. A test that calls Run
    // directly has to add the flag itself to get the same output.
    args.insert(args.begin(), "--no-horoscope");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = Run(args, in, out, err, "/nonexistent");
    return {status, out.str(), err.str()};
}

using lunovid::test::ReadAll;
using lunovid::test::TempDir;

// Splits at '\n' and drops it, so a newline at the end adds no empty last element. A '\r' would
// stay on its line, and a quoted CSV field with a line break counts as two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> out;
    for (std::string l; std::getline(lines, l);) out.push_back(l);
    return out;
}

// Names stand at even indexes and values right after them. BadArgumentsNameTheArgument replaces
// values by index (1 date, 3 time, 5 zone, 7 latitude, 9 longitude) and Conventions joins the list
// in pairs, so a change of order here breaks both.
const std::vector<std::string> kMoscow = {"--date", "08.03.1990", "--time", "12:00", "--zone",
                                          "3",      "--lat",      "55.75",  "--lon", "37.62"};

TEST(Cli, PrintsTheLunarDayAndTheNewMoon) {
    const Output o = RunWith(kMoscow);
    EXPECT_EQ(o.status, 0);
    // The moment is on the clock of the zone given, +3, not in universal time.
    EXPECT_NE(o.out.find("preceding new moon: 25.02.1990 11:54"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("lunar day: 11"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.empty());
}

TEST(Cli, CheckDatesAddsBothListings) {
    auto args = kMoscow;
    args.push_back("--check-dates");
    const Output o = RunWith(args);
    // A search with rfind from position 0 can match only at the start, so a result of 0 means
    // "begins with". The same idiom serves as the prefix test throughout these tests.
    EXPECT_EQ(o.out.rfind("новолуния расчетного года\n", 0), 0u);
    EXPECT_NE(o.out.find("восходы лун от ближайшего новолуния\n25.02.1990 7:24:00\n"), std::string::npos);
}

TEST(Cli, JsonHasEveryPart) {
    auto args = kMoscow;
    args.push_back("--json");
    const Output o = RunWith(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("\"precedingNewMoon\":\"1990-02-25T11:54\""), std::string::npos);
    // The closing brace keeps 11 from matching the start of a longer number, and holds lunarDay to
    // be the last member of its object.
    EXPECT_NE(o.out.find("\"lunarDay\":11}"), std::string::npos);
    // Counts the dates that carry a "rises" list, taking up the search one character past the last
    // hit. The exact total catches a date lost or added, which the single entry checked below
    // would not show.
    std::size_t moments = 0;
    for (std::size_t p = o.out.find("\"rises\":"); p != std::string::npos; p = o.out.find("\"rises\":", p + 1))
        ++moments;
    EXPECT_EQ(moments, 41u);
    EXPECT_NE(o.out.find("{\"date\":\"1990-02-25\",\"time\":\"07:24\",\"rises\":[\"07:24\"]}"), std::string::npos);
    // Norilsk, 2 June 2027: both rises of the date, "time" the first after the new moon;
    // the birth at noon lies between them.
    const Output norilsk = RunWith(
        {"--date", "02.06.2027", "--time", "12:00", "--zone", "7", "--lat", "69.3558", "--lon", "88.1893", "--json"});
    EXPECT_NE(norilsk.out.find("{\"date\":\"2027-06-02\",\"time\":\"00:54\",\"rises\":[\"00:54\",\"23:29\"]}"),
              std::string::npos)
        << norilsk.out;
    // A count that took one moonrise a date would come out differently here, since the rise at
    // 00:54 has already begun a day by noon and the one at 23:29 has not.
    EXPECT_NE(norilsk.out.find("\"lunarDay\":16}"), std::string::npos);
}

// Murmansk (the place list's, 68 58' N 33 05' E), 20 June 2025 (+03:00): the Moon rose at
// 00:28 and again at 23:59, and each rise began a lunar day, 13 and 14; a birth on 21 June
// at noon is in the 14th (an independent library's rises and lunar day). Every output of
// the command line says so.
TEST(Cli, EveryMoonriseBeginsALunarDay) {
    const std::vector<std::string> where = {"--zone", "3", "--lat", "68.9667", "--lon", "33.0833"};
    // Takes the arguments by value and appends the place, so every form of output below is asked
    // about the same spot and zone.
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), where.begin(), where.end());
        return args;
    };
    const Output birth = RunWith(with({"--date", "21.06.2025", "--time", "12:00", "--check-dates"}));
    EXPECT_NE(birth.out.find("lunar day: 14\n"), std::string::npos) << birth.out;
    // A date with two rises stays one line, its times joined by a comma. The newlines on both
    // sides make this a match of the whole line.
    EXPECT_NE(birth.out.find("\n20.06.2025 0:28:00, 23:59:00\n"), std::string::npos) << birth.out;
    const Output json = RunWith(with({"--date", "21.06.2025", "--time", "12:00", "--json"}));
    EXPECT_NE(json.out.find("{\"date\":\"2025-06-20\",\"time\":\"00:28\",\"rises\":[\"00:28\",\"23:59\"]}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"lunarDay\":14}"), std::string::npos);

    // Noon on 20 June lies between the rises at 00:28 and 23:59, so that row is in day 13; noon on
    // the 21st comes after the second rise, so that row is in day 14.
    const Output batch = RunWith({"--batch", "-"},
                                 "date,time,zone,lat,lon\n20.06.2025,12:00,3,68.9667,33.0833\n"
                                 "21.06.2025,12:00,3,68.9667,33.0833\n");
    const std::vector<std::string> rows = Lines(batch.out);
    ASSERT_EQ(rows.size(), 3u) << batch.out << batch.err;
    EXPECT_EQ(rows[1].rfind("20.06.2025,12:00,3,68.9667,33.0833,13,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("21.06.2025,12:00,3,68.9667,33.0833,14,", 0), 0u) << rows[2];

    const Output csv = RunWith(with({"--calendar", "2025-06", "--csv"}));
    // Day 13 ends at the very minute day 14 begins, though both moments fall on the same date.
    EXPECT_NE(csv.out.find("\n13,2025-06-20 00:28,2025-06-20 23:59,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\n14,2025-06-20 23:59,"), std::string::npos) << csv.out;
    const Output calendarJson = RunWith(with({"--calendar", "2025-06", "--json"}));
    EXPECT_NE(calendarJson.out.find("{\"number\":14,\"begins\":\"2025-06-20T23:59\","), std::string::npos)
        << calendarJson.out;

    const TempDir dir;
    ASSERT_EQ(RunWith(with({"--calendar", "2025-06", "--ics", dir.Path() + "/june.ics"})).status, 0);
    const std::string ics = ReadAll(dir.Path() + "/june.ics");
    // The calendar file gives moments in universal time, three hours behind the place's clock:
    // 00:28 on the 20th becomes 21:28 on the 19th, and 23:59 becomes 20:59 on the 20th.
    for (const char* event :
         {"DTSTART:20250619T2128", "SUMMARY:13 лунный день", "DTSTART:20250620T2059", "SUMMARY:14 лунный день"}) {
        EXPECT_NE(ics.find(event), std::string::npos) << event;
    }

    // Now, 21 June 2025 09:00 UTC: the 14th since 23:59 of the day before.
    std::istringstream in;
    std::ostringstream out, err;
    // Run is called directly because RunWith passes no clock. The fixed clock makes --today
    // repeatable: 09:00 UTC is noon at +3, the same moment as the birth above.
    ASSERT_EQ(cli::Run(with({"--no-horoscope", "--today"}), in, out, err, "/nonexistent", {},
                       [] { return std::int64_t{1750496400}; }),
              0)
        << err.str();
    EXPECT_NE(out.str().find(": lunar day 14, since 2025-06-20T23:59 (moonrise)"), std::string::npos) << out.str();
}

TEST(Cli, BadArgumentsNameTheArgument) {
    struct Row {
        // Each row spoils one value of a command line that otherwise works, so the message can
        // only be about that argument. The rows cover dates that do not exist or are written the
        // ISO way, values out of range (zone 15, latitude 91, longitude -180.5), 75 minutes in a
        // zone, a decimal comma, and doubled signs such as "+-5".
        std::size_t index;  // value replaced in kMoscow
        const char* value;
        const char* named;
    } const rows[] = {
        {1, "30.02.1990", "--date"}, {1, "1990-03-08", "--date"}, {3, "25:00", "--time"}, {5, "15", "--zone"},
        {5, "abc", "--zone"},        {5, "+5:75", "--zone"},      {7, "91", "--lat"},     {7, "55,75", "--lat"},
        {9, "-180.5", "--lon"},      {5, "+-5", "--zone"},        {7, "+-55", "--lat"},   {9, "++37", "--lon"},
    };
    for (const Row& r : rows) {
        auto args = kMoscow;
        args[r.index] = r.value;
        const Output o = RunWith(args);
        EXPECT_EQ(o.status, 2) << r.value;
        EXPECT_NE(o.err.find(r.named), std::string::npos) << o.err;
        // A refusal leaves standard output empty, so a script that reads it finds no half answer.
        EXPECT_TRUE(o.out.empty());
    }
    // An option that stands last without its value is refused like a wrong value, with status 2.
    EXPECT_EQ(RunWith({"--date"}).status, 2);
    EXPECT_EQ(RunWith({"--frobnicate"}).status, 2);
    // With neither a time nor a lunar day the request is incomplete, and the message names what is
    // absent.
    const Output missing = RunWith({"--date", "08.03.1990"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--time"), std::string::npos);
    EXPECT_EQ(RunWith({"--help"}).status, 0);
    // A lunar day that does not exist is refused, never printed as a result.
    for (const char* day : {"45", "0", "31", "-1"}) {
        // With --lunar-day a date is enough, so the day is the only thing here that can be
        // refused. The "-1" row also holds that a value with a leading minus is read as the value,
        // not as another option.
        const Output o = RunWith({"--date", "08.03.1990", "--lunar-day", day});
        EXPECT_EQ(o.status, 2) << day;
        // Built from the program's own limits, so the expected text follows them if they change.
        const std::string range = std::to_string(lunar::kFirstLunarDay) + " to " + std::to_string(lunar::kLastLunarDay);
        EXPECT_NE(o.err.find(range), std::string::npos) << o.err;
    }
}

TEST(Cli, Conventions) {
    const Output version = RunWith({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("lunovid-cli ") + LUNOVID_VERSION + "\n");
    // --name=value as well as --name value.
    std::vector<std::string> joined;
    // Steps over name and value together, giving arguments such as "--date=08.03.1990".
    for (std::size_t i = 0; i < kMoscow.size(); i += 2) joined.push_back(kMoscow[i] + "=" + kMoscow[i + 1]);
    EXPECT_EQ(RunWith(joined).out, RunWith(kMoscow).out);
    // A flag that takes no value refuses one instead of ignoring it.
    EXPECT_EQ(RunWith({"--json=yes"}).status, 2);
    // JSON: inputs not given are null, never 0; the result lines carry no padding.
    const Output typed = RunWith({"--date", "08.03.1990", "--lunar-day", "5", "--json"});
    ASSERT_EQ(typed.status, 0) << typed.err;
    // Compared from the first character, so the order of the members and the schema version are
    // held as well as the nulls.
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
    // Copies kMoscow and appends to the copy, so the shared list stays as it is for the other
    // tests.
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
        // Repeats what RunWith does, because RunWith makes its own output stream and gives no
        // chance to spoil it first.
        std::vector<std::string> args = r.args;
        args.insert(args.begin(), "--no-horoscope");
        std::istringstream in(r.input);
        std::ostringstream out, err;
        // With badbit set before the run, each insertion into the stream does nothing and throws
        // nothing. Run can learn of the failure only by checking the stream, and the error stream
        // stays usable for the message.
        out.setstate(std::ios::badbit);  // as a stream on a full disk
        // Status 1 stands for a failed write, apart from the 2 given for arguments that are
        // refused.
        EXPECT_EQ(cli::Run(args, in, out, err, "/nonexistent"), 1);
        EXPECT_NE(err.str().find("cannot be written"), std::string::npos) << err.str();
    }
}

TEST(Cli, ZoneForms) {
    using birth::ReadZoneMinutes;
    // Three spellings of one offset: half an hour as a decimal fraction or as minutes, with or
    // without a plus sign and a leading zero. Each is 5 * 60 + 30 = 330.
    for (const char* z : {"5.5", "5:30", "+05:30"}) EXPECT_EQ(*ReadZoneMinutes(z), 330) << z;
    // The sign covers the minutes too: -(3 * 60 + 30) = -210. Applied to the hours alone it would
    // give -150.
    EXPECT_EQ(*ReadZoneMinutes("-03:30"), -210);
    EXPECT_EQ(*ReadZoneMinutes("-5"), -300);
    // Minutes need two digits: "5:3" could be meant as 5:03 or 5:30, and gives no value.
    EXPECT_FALSE(ReadZoneMinutes("5:3"));
    EXPECT_FALSE(ReadZoneMinutes(""));
}

TEST(Cli, BatchKeepsOrderCarriesColumnsAndReportsBadRows) {
    // The columns stand in an unusual order and "name" is not one the program reads, so the
    // columns have to be found by their header names and the extra one carried through.
    const std::string csv =
        "lon,name,lat,zone,time,date\n"
        "37.62,\"Ivanov, I.\",55.75,3,12:00,08.03.1990\n"
        "37.62,bad date,55.75,3,12:00,31.02.1990\n"
        "37.62,short row\n"
        "37.62,far north,95,3,12:00,08.03.1990\n"
        "77.2,Delhi,28.6,+05:30,00:00,01.01.2000\n";
    const Output o = RunWith({"--batch", "-"}, csv);
    // Three of the five records cannot be computed, yet the status is 0: errors are told in their
    // own rows as long as some record gives an answer.
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string l;
    std::vector<std::string> got;
    while (std::getline(lines, l)) got.push_back(l);
    // The header and one row for each of the five records, good or bad.
    ASSERT_EQ(got.size(), 6u) << o.out;
    // The input's columns come first in their own order, then the fourteen added ones.
    EXPECT_EQ(got[0],
              "lon,name,lat,zone,time,date,lunar_day,preceding_new_moon,boundary_minutes,birth_world,"
              "circle,lunar_day_world,result_world,error,world_name,circle_name,result_line_1,result_line_2,"
              "result_line_3,result_line_4");
    // The moonrise that ends lunar day 11 comes at 14:39, 159 minutes after the birth.
    // Without the table the horoscope's columns and the readable ones are empty.
    EXPECT_EQ(got[1], "37.62,\"Ivanov, I.\",55.75,3,12:00,08.03.1990,11,1990-02-25 11:54,159,,,,,,,,,,,");
    // Eight commas lead from the last input field to the error column: one after that field and
    // one after each of the seven empty result columns before "error". The message starts with the
    // name of the column at fault.
    EXPECT_NE(got[2].find(",,,,,,,,date:"), std::string::npos) << got[2];
    EXPECT_NE(got[3].find("fields"), std::string::npos) << got[3];
    EXPECT_NE(got[4].find(",,,,,,,,lat:"), std::string::npos) << got[4];
    // Input fields are written back as typed; the zone is not rewritten as 5.5 or as minutes.
    EXPECT_EQ(got[5].rfind("77.2,Delhi,28.6,+05:30,00:00,01.01.2000,", 0), 0u);

    // The batch answer equals the single one for the same birth.
    const Output single =
        RunWith({"--date", "01.01.2000", "--time", "00:00", "--zone", "+05:30", "--lat", "28.6", "--lon", "77.2"});
    // The label "lunar day: " is 11 characters long, so this takes what follows it up to the end
    // of the output. The next line drops the final newline, which works because the lunar day is
    // the last thing printed.
    const std::string day = single.out.substr(single.out.find("lunar day: ") + 11);
    EXPECT_NE(got[5].find("," + day.substr(0, day.size() - 1) + ","), std::string::npos);
}

TEST(Cli, BatchHeaderErrors) {
    // Empty input has no header line to find the columns by, so it is refused with 2, as are a
    // header without a needed column and a file that cannot be opened.
    EXPECT_EQ(RunWith({"--batch", "-"}, "").status, 2);
    const Output o = RunWith({"--batch", "-"}, "date,time,zone,lat\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("'lon'"), std::string::npos);
    EXPECT_EQ(RunWith({"--batch", "/nonexistent/births.csv"}).status, 2);
}

// Records as RFC 4180 has them, and files as Russian spreadsheets save them.
TEST(Cli, BatchRecordsSeparatorsAndEncodings) {
    // One input and the lines its output must begin with. The list may be shorter than the output,
    // and a quoted line break makes one record fill two entries.
    struct Row {
        const char* name;
        std::string input;
        std::vector<std::string> expected;  // output lines, in order
        int status = 0;                     // 2 where no record could be computed
    };
    const std::string added =
        "lunar_day,preceding_new_moon,boundary_minutes,birth_world,circle,lunar_day_world,"
        "result_world,error,world_name,circle_name,result_line_1,result_line_2,result_line_3,result_line_4";
    // The first three added columns are filled and the eleven after them are empty, for the same
    // birth as kMoscow.
    const std::string moscow = "11,1990-02-25 11:54,159,,,,,,,,,,,";
    // The output keeps the input's separator and decimal commas, while CRLF comes out as plain
    // line feeds. The rows with status 2 hold a single record that cannot be computed; both still
    // get their header line, and the record with a field too many keeps its first five fields.
    const Row rows[] = {
        {"a quoted field holds a line break",
         "name,date,time,zone,lat,lon\n\"two\nlines\",08.03.1990,12:00,3,55.75,37.62\nB,08.03.1990,12:00,3,55.75,37."
         "62\n",
         {"name,date,time,zone,lat,lon," + added, "\"two", "lines\",08.03.1990,12:00,3,55.75,37.62," + moscow,
          "B,08.03.1990,12:00,3,55.75,37.62," + moscow}},
        {"more fields than the header",
         "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62,extra\n",
         {"date,time,zone,lat,lon," + added,
          "08.03.1990,12:00,3,55.75,37.62,,,,,,,,\"the record has 6 fields, the header 5: the fields after the 5th are "
          "left out\",,,,,,"},
         2},
        {"semicolons and decimal commas, CRLF",
         "date;time;zone;lat;lon\r\n08.03.1990;12:00;3;55,75;37,62\r\n",
         {"date;time;zone;lat;lon;" + std::string("lunar_day;preceding_new_moon;boundary_minutes;birth_world;"
                                                  "circle;lunar_day_world;result_world;error;world_name;circle_name;"
                                                  "result_line_1;result_line_2;result_line_3;result_line_4"),
          "08.03.1990;12:00;3;55,75;37,62;11;1990-02-25 11:54;159;;;;;;;;;;;"}},
        {"Windows-1251 text comes out as UTF-8 with a byte-order mark",
         "name;date;time;zone;lat;lon\n\xC8\xE2\xE0\xED\xEE\xE2;08.03.1990;12:00;3;55,75;37,62\n",
         {"\xEF\xBB\xBF"
          "name;date;time;zone;lat;lon;lunar_day;preceding_new_moon;boundary_minutes;birth_world;circle;"
          "lunar_day_world;result_world;error;world_name;circle_name;result_line_1;result_line_2;result_line_3;"
          "result_line_4",
          "Иванов;08.03.1990;12:00;3;55,75;37,62;11;1990-02-25 11:54;159;;;;;;;;;;;"}},
        {"a byte-order mark stays",
         "\xEF\xBB\xBF"
         "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n",
         {"\xEF\xBB\xBF"
          "date,time,zone,lat,lon," +
              added,
          "08.03.1990,12:00,3,55.75,37.62," + moscow}},
        {"an unclosed quote at the end",
         "name,date,time,zone,lat,lon\n\"open,08.03.1990,12:00,3,55.75,37.62\n",
         {"name,date,time,zone,lat,lon," + added},
         2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Output o = RunWith({"--batch", "-"}, r.input);
        ASSERT_EQ(o.status, r.status) << o.err;
        // Something is written to the error stream exactly when the status is not 0.
        EXPECT_EQ(o.err.empty(), r.status == 0) << o.err;
        std::istringstream lines(o.out);
        std::vector<std::string> got;
        for (std::string l; std::getline(lines, l);) got.push_back(l);
        // Guards the indexing below. It asks for at least as many lines, not the same number,
        // because the case of the unclosed quote lists only the header and has its message looked
        // for separately.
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
        // Opened anew for each byte, so no conversion state carries over from one to the next.
        iconv_t cd = iconv_open("UTF-8", "CP1251");
        // The failure value of iconv_open is (iconv_t)-1, not a null pointer.
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        char buf[8] = {};
        // The interface of iconv takes a non-const source pointer, though it only moves the
        // pointer and does not write to the text.
        char* src = const_cast<char*>(in.data());
        char* dst = buf;
        // iconv lowers outLeft by what it writes, so the size of buf less outLeft is the length of
        // the result. Byte 0xC8 (И) becomes two bytes, outLeft falls from 8 to 6, and the length
        // is 2.
        size_t inLeft = 1, outLeft = sizeof buf;
        iconv(cd, &src, &inLeft, &dst, &outLeft);
        iconv_close(cd);
        EXPECT_EQ(base::Cp1251ToUtf8(in), std::string(buf, sizeof buf - outLeft)) << std::hex << b;
    }
    EXPECT_TRUE(base::IsUtf8("Москва"));
    // "Москва" in Windows-1251: 0xCC would open a two-byte sequence in UTF-8, but 0xEE cannot
    // continue it.
    EXPECT_FALSE(base::IsUtf8("\xCC\xEE\xF1\xEA\xE2\xE0"));
    // A lead byte with nothing after it is not valid when the text is taken as complete; the flag
    // on the next line is what allows it.
    EXPECT_FALSE(base::IsUtf8("\xD0"));
    EXPECT_TRUE(base::IsUtf8("\xD0", true));  // cut off at the end of a head
    // The commas inside quotes do not count as separators. Counted, they would equal the two
    // semicolons.
    EXPECT_EQ(DetectSeparator("a;b;\"c,d,e\""), ';');
    // With one of each outside quotes, the comma is chosen.
    EXPECT_EQ(DetectSeparator("a,b;c"), ',');
}

TEST(Cli, CsvQuoting) {
    const auto f = SplitCsv("a,\"b,c\",\"say \"\"hi\"\"\",");
    // The comma at the end opens a fourth, empty field.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1], "b,c");
    EXPECT_EQ(f[2], "say \"hi\"");
    // Joining gives the line back exactly: only fields that hold a separator or a quote are
    // quoted, and the empty last field keeps its comma.
    EXPECT_EQ(JoinCsv(f), "a,\"b,c\",\"say \"\"hi\"\"\",");
}

// A record the reader cannot take whole costs only itself: the records after it are
// read and computed, and what is shown of it is short and safe to show.
TEST(Cli, BatchRecordsThatCannotBeReadCostOnlyThemselves) {
    const std::string good = ",08.03.1990,12:00,3,55.75,37.62";
    // Stops just where the error column begins, so a row that starts with this was computed
    // whether or not a note follows.
    const std::string answer = ",11,1990-02-25 11:54,159,,,,,";  // lunar day 11, computed
    struct Row {
        const char* name;
        std::string records;                // after the header name,date,time,zone,lat,lon
        std::vector<std::string> starts;    // each output row after the header begins so
        std::vector<std::string> contains;  // and holds this ("" for nothing more)
    };
    // Longer than the 64 KB limit on a record, which is 65536 bytes.
    const std::string longName(70000, 'x');
    const Row rows[] = {
        {"a quote inside a field is text",
         "5\" floppy" + good + "\nB" + good + "\n",
         {"\"5\"\" floppy\"" + good + answer, "B" + good + answer},
         {"", ""}},
        {"text after a closing quote is text", "\"Ivanov\" Jr" + good + "\n", {"Ivanov Jr" + good + answer}, {""}},
        {"a quote that never closes ends its record at its line end",
         "A" + good + "\n\"Ivanov" + good + "\nC" + good + "\nD" + good + "\n",
         {"A" + good + answer, "\"\"\"Ivanov\",08.03.1990", "C" + good + answer, "D" + good + answer},
         {"", "line 3: a quoted field is not closed", "", ""}},
        {"a quoted field that runs on for more than 64 KB",
         "\"A\n" + std::string(70000, 'y') + "\nB" + good + "\n",
         {"\"\"\"A\",,,,,,", "y", "B" + good + answer},
         {"line 2: a quoted field is not closed", "line 3: the record is longer than 64 KB", ""}},
        {"a record longer than 64 KB",
         longName + good + "\nB" + good + "\n",
         {"xxxxxxxxxx", "B" + good + answer},
         {"line 2: the record is longer than 64 KB", ""}},
        {"a record with NUL bytes",
         std::string("A\0\0", 3) + good + "\nB" + good + "\n",
         {"A\\x00\\x00" + good + ",,,,,,,,line 2: the record holds NUL bytes", "B" + good + answer},
         {"", ""}},
        {"a record of fewer fields than the header: the columns are kept",
         "A,08.03.1990\nB" + good + "\n",
         {"A,08.03.1990" + std::string(12, ',') + "\"the record has 2 fields, the header 6\"", "B" + good + answer},
         {"", ""}},
        {"a record of many more fields than the header",
         "A" + good + std::string(1000, ',') + "\nB" + good + "\n",
         {"A" + good + ",,,,,,,,\"the record has 1006 fields, the header 6", "B" + good + answer},
         {"", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Output o = RunWith({"--batch", "-"}, "name,date,time,zone,lat,lon\n" + r.records);
        // Each case holds at least one record that can be computed, so the run as a whole
        // succeeds.
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<std::string> got = Lines(o.out);
        // An exact count: a record swallowed by its neighbour fails here, and so does one reported
        // twice.
        ASSERT_EQ(got.size(), r.starts.size() + 1) << o.out.substr(0, 2000);
        for (std::size_t i = 0; i < r.starts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i + 1].rfind(r.starts[i], 0), 0u) << got[i + 1].substr(0, 300);
            // An empty string is found at position 0, so "" passes for any row.
            EXPECT_NE(got[i + 1].find(r.contains[i]), std::string::npos) << got[i + 1].substr(0, 300);
            EXPECT_LT(got[i + 1].size(), 400u);  // cut to an excerpt where it cannot be read
        }
    }
}

// Each record is decoded by itself: a stray Latin-1 byte or a Windows-1251 row garbles
// no other row, and a record that is neither encoding cleanly says so.
TEST(Cli, BatchDecodesEachRecordApart) {
    const std::string good = ";08.03.1990;12:00;3;55,75;37,62";
    const std::string answer = ";11;1990-02-25 11:54;159;;;;;";
    // The six columns after "error". Kept apart from the answer so that the expected rows can put
    // a note between the two.
    const std::string unread = ";;;;;;";  // the readable columns, without the table
    // The second piece is made a std::string because two string literals cannot be added. The
    // records differ only in the name field, so any difference between rows comes from decoding.
    const std::string input = "name" + std::string(";date;time;zone;lat;lon\n") + "Москва" + good + "\n" +
                              "Москва\xE9" + good + "\n" +                             // a Latin-1 é in UTF-8
                              "\xC8\xE2\xE0\xED\xEE\xE2" + good + "\n" +               // Иванов in Windows-1251
                              "Щёлково" + good + "\n" + "\xC8\xE2\x98" + good + "\n";  // 0x98: no Windows-1251 letter
    const Output o = RunWith({"--batch", "-"}, input);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> got = Lines(o.out);
    ASSERT_EQ(got.size(), 6u) << o.out;
    EXPECT_EQ(got[0].rfind("\xEF\xBB\xBFname;date", 0), 0u);  // not wholly UTF-8: for spreadsheets
    EXPECT_EQ(got[1], "Москва" + good + answer + unread);
    // The stray byte becomes U+FFFD, the replacement character (EF BF BD), and the lunar day is
    // computed all the same. The error column then holds a note, not a refusal.
    EXPECT_EQ(got[2], "Москва\xEF\xBF\xBD" + good + answer +
                          "note: the record is UTF-8 but for a few bytes, shown as \xEF\xBF\xBD" + unread);
    EXPECT_EQ(got[3], "Иванов" + good + answer + unread);
    EXPECT_EQ(got[4], "Щёлково" + good + answer + unread);
    // The two letters before 0x98 still read as Windows-1251 and only the byte without a letter is
    // replaced.
    EXPECT_EQ(got[5].rfind("Ив\xEF\xBF\xBD" + good + ";11;", 0), 0u) << got[5];
    EXPECT_NE(got[5].find("note: the record is neither UTF-8 nor Windows-1251"), std::string::npos) << got[5];

    // A head wholly UTF-8 gives no byte-order mark; a Windows-1251 row further on is
    // still read as such.
    std::string utf8 = "name,date,time,zone,lat,lon\n";
    while (utf8.size() < 70 * 1024) utf8 += "Москва,08.03.1990,12:00,3,55.75,37.62\n";
    // At least 71680 bytes of UTF-8 rows come before the single Windows-1251 one, so it lies far
    // from the start of the input.
    const Output late = RunWith({"--batch", "-"}, utf8 + "\xC8\xE2\xE0\xED\xEE\xE2,08.03.1990,12:00,3,55.75,37.62\n");
    ASSERT_EQ(late.status, 0) << late.err;
    // The output begins with the header itself, with no mark before it, in spite of the row at the
    // end.
    EXPECT_EQ(late.out.rfind("name,date", 0), 0u);
    EXPECT_EQ(Lines(late.out).back(), "Иванов,08.03.1990,12:00,3,55.75,37.62,11,1990-02-25 11:54,159,,,,,,,,,,,");
}

// Arguments that cannot go together or cannot be read are refused with a message that
// says why, and shows back what was typed short and with control characters escaped.
TEST(Cli, RefusedArgumentsSayWhy) {
    TempDir dir;
    // The message would be 100000 characters long if it showed the value whole; the limit of 300
    // checked below holds that it is cut.
    const std::string longDate(100000, '1');
    const std::string years = "years " + std::to_string(lunar::kFirstYear) + " to " + std::to_string(lunar::kLastYear);
    // The arguments and the part of the message that must appear, which is also the name shown
    // when a row fails. The escape character in two rows starts a terminal control sequence ("[2J"
    // clears the screen), so it has to come back as the visible text \x1B.
    struct Row {
        std::vector<std::string> args;
        std::string said;
    } const rows[] = {
        {{"--calendar", "0001", "--lat", "55", "--lon", "37", "--zone", "3"}, years},
        {{"--calendar", "10000", "--lat", "55", "--lon", "37", "--zone", "3"}, years},
        {{"--calendar", "2027-+3", "--lat", "55", "--lon", "37", "--zone", "3"}, "neither a month YYYY-MM nor a year"},
        {{"--calendar", "2027-13", "--lat", "55", "--lon", "37", "--zone", "3"}, "no such month"},
        {{"--calendar", "2027-01", "--lat", "55", "--lon", "37", "--zone", "3", "--json", "--csv"}, "--json and --csv"},
        {{"--batch", dir.Path()}, "is a folder"},
        {{"--\x1B[2J"}, "'--\\x1B[2J': unknown argument"},
        {{"--date", "01.01\x1B.2000", "--lunar-day", "3"}, "'01.01\\x1B.2000' is not a date"},
        {{"--date", longDate, "--lunar-day", "3"}, "is not a date"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.said);
        const Output o = RunWith(r.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(r.said), std::string::npos) << o.err.substr(0, 300);
        EXPECT_LT(o.err.size(), 300u);
        EXPECT_TRUE(o.out.empty());
    }
}

// The calendar's last year ends at the program's last moment, 31.12.9999 23:59 on the
// place's clock, or in universal time where that comes first (west of Greenwich), and
// says so in every format: no year of five digits anywhere. The first year begins with
// the lunar day in force at its first midnight, from December 1582.
TEST(Cli, TheCalendarKeepsToFourDigitYears) {
    // A date of a five-digit year, as ISO 8601 (10000-01-01) or iCalendar (10000101T...)
    // would write it; "T110000Z", eleven o'clock, is none.
    const std::regex fiveDigitYear(R"((^|[^0-9])[0-9]{5}(-[0-9]{2}-[0-9]{2}|[0-9]{4}T))");
    // The digits must not follow another digit. In "100000101T" the five are 10000 and 0101T
    // follows; in "99991213T" the five are 99991 and only three digits are left before the T, so
    // it does not match.
    auto hasFiveDigitYear = [&](const std::string& text) { return std::regex_search(text, fiveDigitYear); };
    // The pattern is tried on known texts first. The checks below expect no match, and a pattern
    // that matched nothing would pass them all.
    ASSERT_TRUE(hasFiveDigitYear("DTEND:100000101T000000Z") && hasFiveDigitYear("\"10000-01-01T00:00\""));
    ASSERT_FALSE(hasFiveDigitYear("DTEND:99991213T110000Z") || hasFiveDigitYear("9999-12-31 23:59"));
    TempDir dir;
    const std::string ics = dir.File("moon.ics");
    // The last moment is the earlier of 23:59 local and 23:59 universal. At +3 it is 23:59 local,
    // 20:59 universal; at +14, 23:59 local, 09:59 universal; at -12 the universal day ends first,
    // when the place's clock shows 11:59.
    struct Row {
        const char* zone;
        const char* lastLocal;  // the end of the last lunar day on the place's clock
        const char* lastUtc;    // and in universal time
    } const rows[] = {
        {"3", "9999-12-31 23:59", "99991231T205900Z"},
        {"14", "9999-12-31 23:59", "99991231T095900Z"},
        {"-12", "9999-12-31 11:59", "99991231T235900Z"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zone);
        const std::vector<std::string> args = {"--calendar", "9999-12", "--lat",  "55.75",
                                               "--lon",      "37.62",   "--zone", r.zone};
        // Runs the same calendar with other output options and checks the status and the absence
        // of five-digit years, so each format gets both checks without repeating them.
        auto with = [&](std::initializer_list<std::string> more) {
            std::vector<std::string> a = args;
            a.insert(a.end(), more);
            const Output o = RunWith(a);
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_FALSE(hasFiveDigitYear(o.out)) << o.out;
            return o;
        };
        const std::string note =
            std::string("the calendar ends at ") + r.lastLocal + ", the last moment the program computes: lunar day ";
        // One run gives both the text calendar and the file, which is read further down.
        const Output text = with({"--ics", ics});
        const std::vector<std::string> lines = Lines(text.out);
        ASSERT_GE(lines.size(), 3u);
        // The last line is the note, so the last lunar day stands on the line before it.
        EXPECT_NE(lines[lines.size() - 2].find(std::string("  ") + r.lastLocal + "  "), std::string::npos)
            << lines[lines.size() - 2];
        EXPECT_EQ(lines.back().rfind(note, 0), 0u) << lines.back();

        const Output json = with({"--json"});
        const std::string end = std::string("\"ends\":\"") + r.lastLocal + "\"";
        // JSON writes the moment with a T where the text has a space. The only space in the
        // expected string is the one between date and time, so replacing the first one found is
        // enough.
        const std::size_t last = json.out.find(std::string(end).replace(end.find(' '), 1, "T"));
        ASSERT_NE(last, std::string::npos) << json.out.substr(json.out.size() - 300);
        // Said of the last lunar day alone.
        const std::string cut = "\"endsAtCalendarEnd\":true}]}";
        // The first occurrence has to be the one at the very end, which rules out any earlier. The
        // key is looked for without its opening quote, one character into the expected ending, and
        // the output has one newline after that ending; the two offsets cancel, leaving the size
        // less the ending's length.
        EXPECT_EQ(json.out.find("endsAtCalendarEnd"), json.out.size() - cut.size());
        EXPECT_TRUE(json.out.ends_with(cut + "\n"));

        const Output csv = with({"--csv"});
        EXPECT_NE(Lines(csv.out).back().find(std::string(",") + r.lastLocal + ","), std::string::npos);
        // For CSV the note goes to the error stream, so standard output holds nothing but records.
        EXPECT_NE(csv.err.find("note: " + note), std::string::npos) << csv.err;

        const std::string calendar = ReadAll(ics);
        EXPECT_FALSE(hasFiveDigitYear(calendar)) << calendar;
        // The search for DTEND starts at the last event, so the end of an earlier one cannot
        // satisfy it.
        const std::size_t lastEvent = calendar.rfind("BEGIN:VEVENT");
        EXPECT_NE(calendar.find(std::string("DTEND:") + r.lastUtc, lastEvent), std::string::npos);
        // The description's lines are folded: the note is looked for unfolded.
        std::string unfolded = calendar.substr(lastEvent);
        // iCalendar breaks long lines with CRLF and a space. Taking out these three characters
        // joins the pieces again, wherever the break fell in the sentence.
        for (std::size_t fold; (fold = unfolded.find("\r\n ")) != std::string::npos;) unfolded.erase(fold, 3);
        // The backslash belongs to the file: iCalendar text values escape a comma as "\,".
        EXPECT_NE(unfolded.find("здесь кончается календарь программы\\, лунный день длится дольше"), std::string::npos)
            << unfolded;
    }
    const Output first =
        RunWith({"--calendar", "1583-01", "--lat", "55.75", "--lon", "37.62", "--zone", "14", "--ics", ics});
    EXPECT_EQ(first.status, 0) << first.err;
    // The first lunar day listed began before the year asked for, and is shown from its true
    // beginning instead of being cut at 1 January.
    EXPECT_NE(Lines(first.out)[2].find(" 1582-12-"), std::string::npos) << first.out;
    // The note belongs to the end of the program's range alone; an ordinary month goes without it.
    EXPECT_EQ(first.out.find("the calendar ends"), std::string::npos);
    EXPECT_NE(ReadAll(ics).find("DTSTART:158212"), std::string::npos);
}

// The place list through the command line: each bad line is left out and named, cut
// short, and costs only itself; a zone that is a path is never opened.
TEST(Cli, PlaceListLinesCostOnlyThemselves) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("db"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any run reads it. The literals are split after \xB0 because a hex escape would take
    // the digits that follow as part of itself.
    std::ofstream(dir.File("db/atlas.ini"), std::ios::binary) << "Москва;55°45';37°37';Europe/Moscow\n"
                                                              << "\xCF\xE5\xF2\xF0\xEE\xE2;59\xB0"
                                                                 "57';30\xB0"
                                                                 "19';Europe/Moscow\n"  // Петров in Windows-1251
                                                              << "Evil;55°45';37°37';../../../../etc/localtime\n"
                                                              << "Far;999;999\n"
                                                              << "Long;" << std::string(200000, 'z') << "\n"
                                                              << "Щёлково;55°55';38°00';Europe/Moscow\n";
    // No zone or coordinates are given: they have to come from the line of the list that bears
    // this name.
    auto calendar = [&](const std::string& place) {
        return RunWith({"--calendar", "2027-03", "--place", place, "--data", dir.Path()});
    };
    // The good lines stand before, between and after the ones left out, and one of them is in
    // Windows-1251 among UTF-8 neighbours, yet is found by its name typed in UTF-8.
    for (const char* place : {"Москва", "Петров", "Щёлково"}) {
        SCOPED_TRACE(place);
        const Output o = calendar(place);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("Europe/Moscow"), std::string::npos);
    }
    // The lines left out are reported even when the place asked for is found and the run succeeds.
    const Output o = calendar("Москва");
    for (const char* named :
         {"atlas.ini, line 3: the time zone is not a zone name", "atlas.ini, line 4: the latitude lies outside -90..90",
          "atlas.ini, line 5: the line is longer than 64 KB"}) {
        EXPECT_NE(o.err.find(named), std::string::npos) << named << "\n" << o.err;
    }
    EXPECT_LT(o.err.size(), 1500u);  // the long line is shown as an excerpt
    for (const char* place : {"Evil", "Far", "Long"}) {
        SCOPED_TRACE(place);
        // A line left out counts as absent: its name is refused just as one that was never listed,
        // instead of being used in part.
        const Output refused = calendar(place);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("is not in the place list"), std::string::npos) << refused.err;
    }
}

// A write that fails at any step leaves the file that was there as it was, and nothing
// beside it; writes that come short but go on give the whole file.
struct FaultyDisk {
    // Static, because the three functions are handed over as plain function pointers with no
    // object to hold settings. Write uses up room as it goes, so a new case has to set it again.
    static inline std::size_t room = 0;      // bytes the disk takes before it is full
    static inline std::size_t perWrite = 0;  // at most this much a write; 0: no bound
    static inline int fsyncError = 0, closeError = 0;
    static ssize_t Write(int fd, const void* bytes, size_t size) {
        // The full disk shows only on the call after the last byte that fitted. Of 100000 bytes
        // with room for 8192, the first write takes 8192 and the next fails with ENOSPC.
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // Takes the least of what is asked, what is left and the bound for one write; with the
        // bound at 0 the size asked for stands in its place. The caller then sees a short write,
        // as the system may give.
        size = std::min({size, room, perWrite ? perWrite : size});
        room -= size;
        return ::write(fd, bytes, size);
    }
    static int Fsync(int fd) {
        if (fsyncError) {
            errno = fsyncError;
            return -1;
        }
        return ::fsync(fd);
    }
    // The real descriptor is closed before the error is given back, so a simulated failure leaks
    // none.
    static int Close(int fd) {
        ::close(fd);
        if (closeError) {
            errno = closeError;
            return -1;
        }
        return 0;
    }
};

TEST(FileOutput, AFailedWriteLeavesTheOldFileAsItWas) {
    const files::WriteCalls faulty{FaultyDisk::Write, FaultyDisk::Fsync, FaultyDisk::Close};
    // Larger than the 8 KB of the first case, so that disk fills partway; with 1000 bytes a write
    // it takes at least 100 writes.
    const std::string bytes(100000, 'n');
    // SIZE_MAX stands for a disk that does not fill. The reasons are the system's own texts for
    // ENOSPC, EIO and EDQUOT.
    struct Row {
        const char* name;
        std::size_t room, perWrite;
        int fsyncError, closeError;
        const char* reason;  // empty: written whole
    } const rows[] = {
        {"the disk fills after 8 KB", 8192, 0, 0, 0, "No space left on device"},
        {"the disk fills on the first write", 0, 0, 0, 0, "No space left on device"},
        {"the sync fails", SIZE_MAX, 0, EIO, 0, "Input/output error"},
        {"the close fails", SIZE_MAX, 0, 0, EDQUOT, "Disk quota exceeded"},
        {"every write comes short but goes on", SIZE_MAX, 1000, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const std::string path = dir.File("moon.ics");
        // Closed at the end of the statement, so the old content is on file before the writer
        // starts.
        std::ofstream(path) << "the old calendar";
        ::chmod(path.c_str(), 0640);
        FaultyDisk::room = r.room;
        FaultyDisk::perWrite = r.perWrite;
        FaultyDisk::fsyncError = r.fsyncError;
        FaultyDisk::closeError = r.closeError;
        const auto problem = files::WriteWhole(path, bytes, faulty);
        // Turned into text here so that both branches below can look at the message or at its
        // absence.
        const std::optional<std::string> error =
            problem ? std::optional<std::string>(files::Describe(*problem, path)) : std::nullopt;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mode set by chmod above has to survive success and failure alike; a new file put in
        // place of the old would not get 0640 by itself.
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // Counts the folder's entries up to the default iterator, which marks the end. One entry
        // means only moon.ics is left and no partly written file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // nothing left beside it
        // Looks at the first character: an empty reason ends at once and marks the case that must
        // succeed.
        if (*r.reason) {
            ASSERT_TRUE(error);
            EXPECT_NE(error->find("cannot write '" + path + "': " + r.reason), std::string::npos) << *error;
            EXPECT_EQ(ReadAll(path), "the old calendar");
        } else {
            // The message after << is evaluated only if the check fails, that is when an error is
            // present, so the optional is not read while empty.
            EXPECT_FALSE(error) << *error;
            EXPECT_EQ(ReadAll(path), bytes);
        }
    }
}

}  // namespace
}  // namespace lunovid::cli
