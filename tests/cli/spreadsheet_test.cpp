// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheets both ways: files as LibreOffice Calc saves them in a Russian locale fed to
// the batch (tests/cli/data/sheet_*.csv), and the CSV the program writes in the flavour
// such a spreadsheet opens.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../horoscope/fixture.h"
#include "lunovid/birth/fields.h"
#include "lunovid/cli/cli.h"
#include "lunovid/cli/csv.h"

namespace lunovid::cli {
namespace {

const std::string kData = LUNOVID_TEST_DATA;

struct Output {
    int status;
    std::string out, err;
};

// The batch's added columns, by name.
const std::vector<std::string> kAdded = {"lunar_day",     "preceding_new_moon", "boundary_minutes", "birth_world",
                                         "circle",        "lunar_day_world",    "result_world",     "error",
                                         "world_name",    "circle_name",        "result_line_1",    "result_line_2",
                                         "result_line_3", "result_line_4"};

class Spreadsheet : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The fixture's table: 8 March is the middle world's, its circle Огненному; the
        // place list holds Москва (55°45', 37°37'30'', Europe/Moscow).
        test::MakeDataFolder(dir_.path());
    }
    Output RunWith(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("--data");
        args.push_back(dir_.path().toStdString());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = cli::Run(args, in, out, err, "/nonexistent", {}, [] { return 1805112000; });
        return {status, out.str(), err.str()};
    }
    // The batch's rows as maps from column to field; the header's byte-order mark and
    // separator as it came.
    struct Table {
        bool bom = false;
        char separator = ',';
        std::vector<std::string> header;
        std::vector<std::map<std::string, std::string>> rows;
    };
    static Table Parse(std::string text) {
        Table t;
        t.bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
        if (t.bom) text.erase(0, 3);
        std::istringstream lines(text);
        std::string line;
        std::getline(lines, line);
        t.separator = DetectSeparator(line);
        t.header = SplitCsv(line, t.separator);
        while (std::getline(lines, line)) {
            const std::vector<std::string> fields = SplitCsv(line, t.separator);
            EXPECT_EQ(fields.size(), t.header.size()) << line;
            auto& row = t.rows.emplace_back();
            for (std::size_t i = 0; i < fields.size() && i < t.header.size(); ++i) row[t.header[i]] = fields[i];
        }
        return t;
    }
    // The answer of one birth typed in the forms the command line takes, as the batch
    // writes it: lunar day, preceding new moon, boundary.
    std::string Single(std::vector<std::string> args) {
        args.push_back("--json");
        const Output o = RunWith(args);
        EXPECT_EQ(o.status, 0) << o.err;
        const nlohmann::json j = nlohmann::json::parse(o.out);
        std::string newMoon = j.value("precedingNewMoon", "");
        if (!newMoon.empty()) newMoon[10] = ' ';
        const bool boundary = j.contains("boundaryMinutes") && !j["boundaryMinutes"].is_null();
        return std::to_string(j["lunarDay"].get<int>()) + "|" + newMoon + "|" +
               (boundary ? std::to_string(j["boundaryMinutes"].get<int>()) : std::string());
    }
    static std::string Answer(const std::map<std::string, std::string>& row) {
        return row.at("lunar_day") + "|" + row.at("preceding_new_moon") + "|" + row.at("boundary_minutes");
    }
    QTemporaryDir dir_;
};

// Windows-1251, ';', CRLF, Russian headers, decimal commas, dates DD.MM.YY and times
// HH:MM:SS as Calc's cell formats write them; a lunar day one knows; seconds refused.
TEST_F(Spreadsheet, RussianSheetInWindows1251) {
    const Output o = RunWith({"--batch", kData + "/sheet_cp1251.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const Table t = Parse(o.out);
    EXPECT_TRUE(t.bom);  // back to the spreadsheet it came from
    EXPECT_EQ(t.separator, ';');
    std::vector<std::string> header = {"Имя", "Дата", "Время", "Пояс", "Широта", "Долгота", "Лунный день"};
    header.insert(header.end(), kAdded.begin(), kAdded.end());
    EXPECT_EQ(t.header, header);
    ASSERT_EQ(t.rows.size(), 5u);
    const std::vector<std::string> moscow = {"--zone", "3", "--lat", "55.75", "--lon", "37.62"};
    auto at = [&](const char* date, const char* time, std::vector<std::string> where) {
        std::vector<std::string> args = {"--date", date, "--time", time};
        args.insert(args.end(), where.begin(), where.end());
        return Single(args);
    };
    EXPECT_EQ(Answer(t.rows[0]), at("08.03.1990", "12:00", moscow));
    EXPECT_EQ(t.rows[0].at("error"), "note: date '08.03.90' read as 08.03.1990");
    EXPECT_EQ(Answer(t.rows[1]), at("15.07.1985", "06:30", {"--zone", "4", "--lat", "59.94", "--lon", "30.31"}));
    EXPECT_EQ(Answer(t.rows[2]), at("01.01.2005", "00:00", moscow));  // 00-29: this century
    EXPECT_EQ(t.rows[2].at("error"), "note: date '01.01.05' read as 01.01.2005");
    // The lunar day one knows: the date alone, no astronomy.
    EXPECT_EQ(Answer(t.rows[3]), "5||");
    EXPECT_EQ(t.rows[3].at("result_line_1"),
              "вы указали, что расчетная дата является 5 лунным днем, что соответствует");
    EXPECT_EQ(t.rows[4].at("lunar_day"), "");
    EXPECT_EQ(t.rows[4].at("error"),
              "time: '12:00:30' has seconds: a birth time is read to the minute (HH:MM, or seconds 00)");
    // The answer as a reader reads it: the result world, the circle in the nominative,
    // the window's four lines.
    const auto& row = t.rows[0];
    EXPECT_EQ(row.at("birth_world") + row.at("circle") + row.at("result_world"), "cОгненномуc");
    EXPECT_EQ(row.at("world_name"), "Средний мир (Явь)");
    EXPECT_EQ(row.at("circle_name"), "Огненный круг");
    const nlohmann::json single = nlohmann::json::parse(RunWith({"--date", "08.03.1990", "--time", "12:00", "--zone",
                                                                 "3", "--lat", "55.75", "--lon", "37.62", "--json"})
                                                            .out);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row.at("result_line_" + std::to_string(i + 1)), single["resultLines"][i].get<std::string>());
    }
}

// UTF-8 with ',' and headers in any case; dates as an xlsx gives them (a time of day
// 0:00:00 after the date) beside the usual ones; a place column alone.
TEST_F(Spreadsheet, XlsxDatesAndPlaces) {
    const Output o = RunWith({"--batch", kData + "/sheet_utf8_places.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const Table t = Parse(o.out);
    EXPECT_FALSE(t.bom);
    ASSERT_EQ(t.rows.size(), 4u);
    const std::string atPlace = Single({"--date", "08.03.1990", "--time", "12:00", "--place", "Москва"});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Answer(t.rows[i]), atPlace) << i;
        EXPECT_EQ(t.rows[i].at("error"), "") << i;
    }
    EXPECT_EQ(t.rows[3].at("lunar_day"), "");
    EXPECT_EQ(t.rows[3].at("error"), "date: '1990-03-08 12:00:00' holds a time of day: give it in the time column");
}

// A header with coordinates and a place: each row takes what it gives; one with both
// is read from its coordinates, one with neither asks for a place.
TEST_F(Spreadsheet, EachRowUsesWhatItHas) {
    const Output o = RunWith({"--batch", kData + "/sheet_mixed_places.csv", "--no-horoscope"});
    ASSERT_EQ(o.status, 0) << o.err;
    const Table t = Parse(o.out);
    ASSERT_EQ(t.rows.size(), 4u);
    const std::string place = Single({"--date", "08.03.1990", "--time", "12:00", "--place", "Москва"});
    const std::string coordinates =
        Single({"--date", "08.03.1990", "--time", "12:00", "--zone", "7", "--lat", "55.03", "--lon", "82.92"});
    EXPECT_EQ(Answer(t.rows[0]), place);
    EXPECT_EQ(Answer(t.rows[1]), coordinates);
    EXPECT_EQ(Answer(t.rows[2]), coordinates);
    EXPECT_NE(place, coordinates);  // Moscow against Novosibirsk's coordinates
    EXPECT_EQ(t.rows[3].at("error"), "place: give a place or lat and lon");
}

// A file no row of which can be computed ends with status 2 and one line that says so.
TEST_F(Spreadsheet, EveryRowFailing) {
    const Output o = RunWith({"--batch", kData + "/sheet_every_row_fails.csv"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "lunovid-cli: --batch: 20 of 20 rows not computed: line 2: date: '03/01/1990' is not a date "
              "DD.MM.YYYY (the error column says why for each)\n");
    EXPECT_EQ(Parse(o.out).rows.size(), 20u);  // every row written all the same
    // One row computed is a run that worked.
    std::string mixed = "date,time,zone,lat,lon\n03/01/1990,12:00,3,55.75,37.62\n08.03.1990,12:00,3,55.75,37.62\n";
    EXPECT_EQ(RunWith({"--batch", "-"}, mixed).status, 0);
    EXPECT_EQ(RunWith({"--batch", "-"}, "date,time,zone,lat,lon\n").status, 0);  // no row at all
}

// Headers in either language, any case; one not understood is named with the names
// that are.
TEST_F(Spreadsheet, HeaderNames) {
    const std::string birth = "08.03.1990;12:00;3;55,75;37,62\n";
    for (const char* header : {"ДАТА;время;Пояс;широта;ДОЛГОТА", "Date;TIME;Zone;Lat;LON", "дата;время;пояс;lat;lon"}) {
        const Output o = RunWith({"--batch", "-", "--no-horoscope"}, std::string(header) + "\n" + birth);
        EXPECT_EQ(o.status, 0) << header << ": " << o.err;
    }
    const Output o = RunWith({"--batch", "-"}, "Фамилия;Число;Время;Место\nИванов;08.03.1990;12:00;Москва\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("has no column 'date' (Дата)"), std::string::npos) << o.err;
    for (const char* named : {"name (Имя)", "date (Дата)", "time (Время)", "zone (Пояс)", "lat (Широта)",
                              "lon (Долгота)", "place (Место)", "lunar_day (Лунный день)"}) {
        EXPECT_NE(o.err.find(named), std::string::npos) << named;
    }
    // The batch's own answer read back with a time changed: its lunar_day is an answer,
    // not a lunar day one knows, so the birth is computed again (the moonrise of 14:39
    // begins lunar day 12).
    const Output first =
        RunWith({"--batch", "-", "--no-horoscope"}, "date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n");
    std::string again = first.out;
    again.replace(again.find("\n08.03.1990,12:00"), 17, "\n08.03.1990,18:00");
    const Table t = Parse(RunWith({"--batch", "-", "--no-horoscope"}, again).out);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(Answer(t.rows[0]),
              Single({"--date", "08.03.1990", "--time", "18:00", "--zone", "3", "--lat", "55.75", "--lon", "37.62"}));
    EXPECT_EQ(t.rows[0].at("lunar_day"), "12");
}

// The CSV the program writes, as a Russian spreadsheet opens it: ';', decimal commas,
// UTF-8 with a byte-order mark; the same values as the plain CSV.
TEST_F(Spreadsheet, CsvForSpreadsheets) {
    const Output plain = RunWith({"--places", "Моск", "--csv"});
    const Output sheet = RunWith({"--places", "Моск", "--spreadsheet"});
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const Table p = Parse(plain.out), s = Parse(sheet.out);
    EXPECT_TRUE(s.bom);
    EXPECT_EQ(s.separator, ';');
    EXPECT_EQ(s.header, p.header);
    ASSERT_EQ(s.rows.size(), p.rows.size());
    ASSERT_FALSE(s.rows.empty());
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        for (const char* c : {"lat", "lon"}) {
            EXPECT_NE(s.rows[i].at(c).find(','), std::string::npos) << s.rows[i].at(c);
            EXPECT_EQ(birth::ReadDegrees(s.rows[i].at(c), true), birth::ReadDegrees(p.rows[i].at(c))) << c;
        }
        EXPECT_EQ(s.rows[i].at("zone"), p.rows[i].at("zone"));
    }

    const Output calendarPlain = RunWith({"--calendar", "2027-03", "--place", "Москва", "--csv"});
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--calendar", "2027-03", "--place", "Москва", "--spreadsheet"},
             {"--calendar", "2027-03", "--place", "Москва", "--csv", "--spreadsheet"}}) {
        const Output calendar = RunWith(args);
        ASSERT_EQ(calendar.status, 0) << calendar.err;
        const Table c = Parse(calendar.out), cp = Parse(calendarPlain.out);
        EXPECT_TRUE(c.bom);
        EXPECT_EQ(c.separator, ';');
        EXPECT_EQ(c.header, cp.header);
        EXPECT_EQ(c.rows, cp.rows);
    }

    // The batch in that flavour whatever its input's.
    const Output batch = RunWith({"--batch", "-", "--spreadsheet", "--no-horoscope"},
                                 "name,date,time,zone,lat,lon\n\"a;b\",08.03.1990,12:00,3,55.75,37.62\n");
    ASSERT_EQ(batch.status, 0) << batch.err;
    const Table b = Parse(batch.out);
    EXPECT_TRUE(b.bom);
    EXPECT_EQ(b.separator, ';');
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(b.rows[0].at("name"), "a;b");
    EXPECT_EQ(b.rows[0].at("lunar_day"), "11");

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--spreadsheet", "--date", "08.03.1990", "--time", "12:00", "--place", "Москва"},
             {"--calendar", "2027-03", "--place", "Москва", "--json", "--spreadsheet"},
             {"--today", "--place", "Москва", "--spreadsheet"}}) {
        const Output refused = RunWith(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("--spreadsheet"), std::string::npos) << refused.err;
    }
}

}  // namespace
}  // namespace lunovid::cli

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
