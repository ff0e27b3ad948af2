// SPDX-License-Identifier: GPL-3.0-or-later
// lunovid-cli with a data folder: the horoscope table, the place list, time zones, the chart.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "../horoscope/fixture.h"
#include "lunovid/cli/chart.h"
#include "lunovid/cli/cli.h"
#include "lunovid/cli/data.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"

namespace lunovid::cli {
namespace {

struct Output {
    int status;
    std::string out, err;
};

class CliWithData : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        test::MakeDataFolder(dir_.path());
        // The fixture's first place: Москва;55°45';37°37'30'';Europe/Moscow
    }
    Output RunWith(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("--data");
        args.push_back(dir_.path().toStdString());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = cli::Run(args, in, out, err, "/nonexistent", RenderChart, [] { return kNow; });
        return {status, out.str(), err.str()};
    }
    // Now for --today: 2027-03-15 12:00 UTC; tests never read the real clock.
    static constexpr std::int64_t kNow = 1805112000;
    QTemporaryDir dir_;
};

TEST_F(CliWithData, HoroscopeLinesFromTheTable) {
    const Output o = RunWith({"--date", "08.03.2001", "--time", "12:00", "--zone", "3", "--lat", "55.75", "--lon",
                              "37.62", "--lunar-day", "5"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("birth date world: c, circle: Огненному"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("result world: h"), std::string::npos);
    EXPECT_NE(o.out.find(std::string(37, ' ') + "Огненному кругу Нижнего мира (Нави)\n"), std::string::npos);
    EXPECT_NE(o.out.find(std::string(49, ' ') + "5 лунный день"), std::string::npos);
}

TEST_F(CliWithData, TypedLunarDayNeedsNoPlace) {
    const Output o = RunWith({"--date", "08.03.2001", "--lunar-day", "2", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"resultWorld\":\"c\""), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("newMoons"), std::string::npos);
}

TEST_F(CliWithData, PlaceGivesCoordinatesAndZone) {
    struct Row {
        const char* date;
        const char* zone;  // expected in the text
    } const rows[] = {
        {"15.07.1985", "UTC+04:00"},  // Moscow summer time
        {"15.01.1985", "UTC+03:00"},
        {"15.07.2015", "UTC+03:00"},  // no summer time since 2011
    };
    for (const Row& r : rows) {
        const Output o = RunWith({"--date", r.date, "--time", "12:00", "--place", "москва"});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(r.zone), std::string::npos) << r.date << "\n" << o.out;
        EXPECT_NE(o.out.find("55.75, 37.625"), std::string::npos) << o.out;
    }
    // A zone given by hand wins over the place's.
    const Output o = RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "Москва", "--zone", "+05:30"});
    EXPECT_NE(o.out.find("UTC+05:30"), std::string::npos) << o.out;
}

// A local time that the clocks skipped is refused; one they showed twice is read as
// summer time and said so.
TEST_F(CliWithData, ClockChangesAreNeverGuessedSilently) {
    const Output skipped = RunWith({"--date", "31.03.1985", "--time", "02:30", "--place", "Москва"});
    EXPECT_EQ(skipped.status, 2);
    EXPECT_NE(skipped.err.find("did not exist"), std::string::npos) << skipped.err;
    const Output twice = RunWith({"--date", "29.09.1985", "--time", "02:30", "--place", "Москва"});
    EXPECT_EQ(twice.status, 0);
    EXPECT_NE(twice.out.find("UTC+04:00"), std::string::npos) << twice.out;
    EXPECT_NE(twice.err.find("occurred twice"), std::string::npos) << twice.err;
    // A zone given by hand needs no guess.
    const Output given = RunWith({"--date", "31.03.1985", "--time", "02:30", "--place", "Москва", "--zone", "3"});
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(given.err.find("note"), std::string::npos) << given.err;

    const Output batch =
        RunWith({"--batch", "-"}, "date,time,place\n31.03.1985,02:30,Москва\n29.09.1985,02:30,Москва\n");
    ASSERT_EQ(batch.status, 0);
    std::istringstream lines(batch.out);
    std::string header, a, b;
    std::getline(lines, header);
    std::getline(lines, a);
    std::getline(lines, b);
    EXPECT_NE(a.find(",,,,,,,,time: 1985-03-31 02:30 did not exist"), std::string::npos) << a;
    EXPECT_NE(b.find(",note: 1985-09-29 02:30 occurred twice"), std::string::npos) << b;
    EXPECT_EQ(b.find(",,,,,,,,"), std::string::npos) << b;  // computed all the same
}

// Places by any case and ё/е, the nearest names for one not found, and a list with a
// bad line that loses only that line.
TEST_F(CliWithData, PlaceListIndex) {
    for (const char* name : {"москва", "МОСКВА", " Москва "}) {
        const Output o = RunWith({"--date", "15.01.1985", "--time", "12:00", "--place", name});
        EXPECT_EQ(o.status, 0) << name << o.err;
    }
    const Output typo = RunWith({"--date", "15.01.1985", "--time", "12:00", "--place", "Маосква"});
    EXPECT_EQ(typo.status, 2);
    EXPECT_NE(typo.err.find("nearest: Москва"), std::string::npos) << typo.err;

    QFile atlas(dir_.filePath("db/atlas.ini"));
    ASSERT_TRUE(atlas.open(QIODevice::WriteOnly));
    // UTF-8 without a byte-order mark; line 2 has no readable coordinates.
    atlas.write("Щёлково;55°55';38°00';Europe/Moscow\nBroken;abc;def\nSouth;-33°52';151°13'\n");
    atlas.close();
    const Output o = RunWith({"--date", "15.01.1985", "--time", "12:00", "--place", "щелково"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("atlas.ini, line 2"), std::string::npos) << o.err;
    EXPECT_EQ(RunWith({"--date", "15.01.1985", "--time", "12:00", "--place", "South", "--zone", "10"}).status, 0);
}

// --data first, then db/ here when it holds both files, then the program's own data;
// data that is there but unreadable is named and stops the run unless --no-horoscope.
TEST_F(CliWithData, DataFolderOrder) {
    auto run = [](std::vector<std::string> args, const std::string& programDir) {
        std::istringstream in;
        std::ostringstream out, err;
        const int status = cli::Run(args, in, out, err, programDir);
        return Output{status, out.str(), err.str()};
    };
    const std::vector<std::string> birth = {"--date", "08.03.2001", "--lunar-day", "5"};
    const std::string own = dir_.path().toStdString();
    // Found beside the program when the current folder has none.
    EXPECT_NE(run(birth, own).out.find("Огненному"), std::string::npos);
    // Nowhere: a message naming the places looked at; the lunar day alone when asked.
    const Output none = run(birth, "/nonexistent");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("--no-horoscope"), std::string::npos) << none.err;
    std::vector<std::string> alone = birth;
    alone.push_back("--no-horoscope");
    EXPECT_EQ(run(alone, "/nonexistent").status, 0);
    // A broken table: named, with its reason, and no silent lunar day alone.
    QTemporaryDir broken;
    test::MakeDataFolder(broken.path(), {.tableT = false});
    std::vector<std::string> withBroken = birth;
    withBroken.insert(withBroken.end(), {"--data", broken.path().toStdString()});
    const Output bad = run(withBroken, own);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bd.sqlite"), std::string::npos) << bad.err;
    withBroken.push_back("--no-horoscope");
    EXPECT_EQ(run(withBroken, own).status, 0);
}

// The real program on a full disk: every output says so and exits 1.
TEST_F(CliWithData, FullDiskIsNeverSuccess) {
    const QString csv = dir_.filePath("in.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("date,time,zone,lat,lon\n08.03.1990,12:00,3,55.75,37.62\n");
    f.close();
    const QString data = dir_.path();
    const QStringList runs[] = {
        {"--help"},
        {"--date", "08.03.1990", "--time", "12:00", "--zone", "3", "--lat", "55.75", "--lon", "37.62", "--data", data},
        {"--date", "08.03.1990", "--time", "12:00", "--zone", "3", "--lat", "55.75", "--lon", "37.62", "--json",
         "--data", data},
        {"--batch", csv, "--data", data},
    };
    for (const QStringList& args : runs) {
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.start(LUNOVID_CLI_EXE, args);
        ASSERT_TRUE(p.waitForFinished(test::kHangMs));
        EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains("cannot be written")) << args.join(' ').toStdString();
    }
}

// A batch streams: with the input still open, the first chunk of 4096 rows is out, in
// order; the program killed then has written all of that chunk and nothing else.
TEST_F(CliWithData, BatchWritesEachChunkBeforeTheInputEnds) {
    QProcess p;
    p.start(LUNOVID_CLI_EXE, {"--batch", "-", "--no-horoscope"});
    ASSERT_TRUE(p.waitForStarted(test::kHangMs));
    QByteArray input = "id,date,time,zone,lat,lon\n";
    for (int i = 1; i <= 5000; ++i) input += QByteArray::number(i) + ",08.03.1990,12:00,3,55.75,37.62\n";
    p.write(input);
    QByteArray output;
    const QDeadlineTimer hung(test::kHangMs);
    while (output.count('\n') < 4097 && !hung.hasExpired()) {
        p.waitForReadyRead(100);
        output += p.readAllStandardOutput();
    }
    p.kill();
    p.waitForFinished(test::kHangMs);
    output += p.readAllStandardOutput();
    const QList<QByteArray> lines = output.split('\n');
    ASSERT_EQ(lines.size(), 4098) << "rows out: " << lines.size() - 2;  // header, 4096 rows, ""
    for (int i = 1; i <= 4096; ++i) ASSERT_TRUE(lines[i].startsWith(QByteArray::number(i) + ",")) << i;
}

// The lunar calendar of a place: a month as text, JSON and CSV, the day now, the file.
TEST_F(CliWithData, CalendarForms) {
    const Output text = RunWith({"--calendar", "2027-03", "--place", "Москва"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Europe/Moscow"), std::string::npos);
    EXPECT_NE(text.out.find("new moon"), std::string::npos);
    const Output json = RunWith({"--calendar=2027-03", "--lat", "55.75", "--lon", "37.62", "--zone", "3", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\"schemaVersion\":1,", 0), 0u);
    EXPECT_NE(json.out.find("\"beginsAtNewMoon\":true"), std::string::npos);
    const Output csv = RunWith({"--calendar", "2027", "--place", "Москва", "--csv"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.rfind("lunar_day,begins,ends,length,begins_at_new_moon\n", 0), 0u);
    EXPECT_GT(std::count(csv.out.begin(), csv.out.end(), '\n'), 360);
    const Output today = RunWith({"--today", "--place", "Москва"});
    ASSERT_EQ(today.status, 0) << today.err;
    EXPECT_NE(today.out.find(": lunar day "), std::string::npos);
    const QString ics = dir_.filePath("moscow.ics");
    ASSERT_EQ(RunWith({"--calendar", "2027-03", "--place", "Москва", "--ics", ics.toStdString()}).status, 0);
    QFile file(ics);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("BEGIN:VCALENDAR\r\n"));

    struct Bad {
        std::vector<std::string> args;
        int status;
        const char* named;
    } const bad[] = {
        {{"--calendar", "2027-13", "--place", "Москва"}, 2, "--calendar"},
        {{"--calendar", "2027-03", "--lat", "55", "--lon", "37"}, 2, "--zone"},
        {{"--calendar", "2027-03", "--place", "Москва", "--date", "01.01.2000"}, 2, "--calendar"},
        {{"--today", "--calendar", "2027", "--place", "Москва"}, 2, "--today"},
        {{"--ics", "x.ics", "--date", "01.01.2000", "--lunar-day", "3"}, 2, "--ics"},
        {{"--calendar", "2027-03", "--place", "Москва", "--ics", "/nonexistent/x.ics"}, 1, "--ics"},
    };
    for (const Bad& b : bad) {
        const Output o = RunWith(b.args);
        EXPECT_EQ(o.status, b.status) << o.err;
        EXPECT_NE(o.err.find(b.named), std::string::npos) << o.err;
    }
}

// The lunar calendars of the issue, on Moscow's clock: a year and a December to their
// last date, and the dates the clocks changed each with its one lunar day.
TEST_F(CliWithData, CalendarsWholeAndOnTheCivilClock) {
    struct Row {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // in the CSV
        const char* lastLine;
    } const rows[] = {
        {{"--calendar", "2027"},
         {"1,2027-12-27 23:12,2027-12-28 09:46,10:34,yes"},
         "5,2027-12-31 10:38,2028-01-01 10:48,24:09,no"},
        {{"--calendar", "1968-12"}, {}, "13,1968-12-31 13:00,1969-01-01 13:24,24:25,no"},
        {{"--calendar", "2010-10"},
         {"23,2010-10-29 22:51,2010-10-31 00:17,25:26,no", "24,2010-10-31 00:17,2010-11-01 00:45,25:28,no"},
         nullptr},
        {{"--calendar", "1989-03"},
         {"19,1989-03-25 23:02,1989-03-27 01:23,25:22,no", "20,1989-03-27 01:23,1989-03-28 02:43,25:19,no"},
         nullptr},
    };
    for (const Row& r : rows) {
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--place", "Москва", "--csv"});
        const Output o = RunWith(args);
        SCOPED_TRACE(r.args[1]);
        ASSERT_EQ(o.status, 0) << o.err;
        for (const std::string& l : r.lines) EXPECT_NE(o.out.find("\n" + l + "\n"), std::string::npos) << l;
        if (r.lastLine) {
            EXPECT_EQ(o.out.substr(o.out.rfind('\n', o.out.size() - 2) + 1), std::string(r.lastLine) + "\n");
        }
    }
}

// Every JSON the program writes, read back by a parser, with a place of the user's own
// list whose name holds a quote, a backslash, a control character and Cyrillic.
TEST_F(CliWithData, JsonOfEveryKindWithAnyPlaceName) {
    const std::string name = "Test \"Q\" town\\ \x01 Орёл";
    QFile atlas(dir_.filePath("db/atlas.ini"));
    ASSERT_TRUE(atlas.open(QIODevice::WriteOnly));
    atlas.write((name + ";55°45';37°37';Europe/Moscow\n").c_str());
    atlas.close();
    const Output birth =
        RunWith({"--date", "08.03.1990", "--time", "12:00", "--place", name, "--json", "--check-dates"});
    ASSERT_EQ(birth.status, 0) << birth.err;
    const nlohmann::json b = nlohmann::json::parse(birth.out);
    EXPECT_EQ(b["input"]["place"], name);
    EXPECT_EQ(b["lunarDay"], 11);
    const Output calendar = RunWith({"--calendar", "2027-03", "--place", name, "--json"});
    ASSERT_EQ(calendar.status, 0) << calendar.err;
    const nlohmann::json c = nlohmann::json::parse(calendar.out);
    EXPECT_EQ(c["place"], name + ", 55.7500, 37.6167, Europe/Moscow");
    EXPECT_EQ(c["lunarDays"].front()["number"], 22);
    const Output today = RunWith({"--today", "--place", name, "--json"});
    ASSERT_EQ(today.status, 0) << today.err;
    const nlohmann::json t = nlohmann::json::parse(today.out);
    EXPECT_EQ(t["place"], c["place"]);
    EXPECT_EQ(t["now"], "2027-03-15T15:00");
    EXPECT_EQ(t["lunarDay"], 8);
}

// The calendar's times with their offsets: across Moscow's change to summer time on
// 25 March 1990 each time says which clock it was read on, and that clock is the zone's
// at the moment the time stands for.
TEST_F(CliWithData, CalendarTimesWithTheirOffsets) {
    const Output o = RunWith({"--calendar", "1990-03", "--place", "Москва", "--json"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto moscow = SystemZones()("Europe/Moscow");
    ASSERT_TRUE(moscow);
    std::set<std::string> offsets;
    const nlohmann::json calendar = nlohmann::json::parse(o.out);
    for (const nlohmann::json& d : calendar["lunarDays"]) {
        for (const char* key : {"begins", "ends"}) {
            const std::string local = d[key], zoned = d[std::string(key) + "WithOffset"];
            SCOPED_TRACE(zoned);
            ASSERT_EQ(zoned.size(), 22u);
            EXPECT_EQ(zoned.substr(0, 16), local);
            // The moment in universal time, and the zone's own offset then.
            std::tm tm{};
            ASSERT_NE(strptime(local.c_str(), "%Y-%m-%dT%H:%M", &tm), nullptr);
            const int sign = zoned[16] == '-' ? -1 : 1;
            const int offset = sign * (std::stoi(zoned.substr(17, 2)) * 3600 + std::stoi(zoned.substr(20, 2)) * 60);
            EXPECT_EQ(moscow->OffsetAt(timegm(&tm) - offset), offset);
            offsets.insert(zoned.substr(16));
        }
    }
    EXPECT_EQ(offsets, (std::set<std::string>{"+03:00", "+04:00"}));

    const Output fixed =
        RunWith({"--calendar", "2027-03", "--lat", "27.7", "--lon", "85.3", "--zone", "5:45", "--json"});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    const nlohmann::json fixedCalendar = nlohmann::json::parse(fixed.out);
    for (const nlohmann::json& d : fixedCalendar["lunarDays"]) {
        EXPECT_EQ(d["beginsWithOffset"], d["begins"].get<std::string>() + "+05:45");
        EXPECT_EQ(d["endsWithOffset"], d["ends"].get<std::string>() + "+05:45");
    }
    const nlohmann::json today = nlohmann::json::parse(RunWith({"--today", "--place", "Москва", "--json"}).out);
    EXPECT_EQ(today["now"], "2027-03-15T15:00");
    EXPECT_EQ(today["nowWithOffset"], "2027-03-15T15:00+03:00");
    EXPECT_EQ(today["nextBeginsWithOffset"].get<std::string>().substr(0, 16), today["nextBegins"]);
}

// Before 1970 the zone database is unsure of the former USSR's clocks: the text gives
// the window's note, JSON says it in placeZone, a batch row in its notes. A later birth,
// or a zone given by hand, has no note.
TEST_F(CliWithData, UncertainZoneBefore1970) {
    const std::vector<std::string> birth1960 = {"--date", "15.07.1960", "--time", "12:00", "--place", "Москва"};
    const std::string note =
        "before 1970 the time zone database is uncertain for Europe/Moscow: check the offset +03:00";
    const Output text = RunWith(birth1960);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\nnote: " + note + " (--zone gives another)\n"), std::string::npos) << text.out;
    auto args = birth1960;
    args.push_back("--json");
    const nlohmann::json json = nlohmann::json::parse(RunWith(args).out);
    EXPECT_EQ(json["placeZone"],
              nlohmann::json::parse(R"({"name":"Europe/Moscow","summerTime":false,"uncertain":true})"));

    const Output later = RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "Москва", "--json"});
    EXPECT_EQ(nlohmann::json::parse(later.out)["placeZone"]["uncertain"], false);
    EXPECT_EQ(nlohmann::json::parse(later.out)["placeZone"]["summerTime"], true);
    EXPECT_EQ(RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "Москва"}).out.find("note:"),
              std::string::npos);
    args.insert(args.end(), {"--zone", "3"});
    EXPECT_FALSE(nlohmann::json::parse(RunWith(args).out).contains("placeZone"));

    const Output batch = RunWith({"--batch", "-", "--no-horoscope"}, "date,time,place\n15.07.1960,12:00,Москва\n");
    ASSERT_EQ(batch.status, 0) << batch.err;
    EXPECT_NE(batch.out.find(",note: " + note + " (zone gives another),"), std::string::npos) << batch.out;
}

// A batch row with a place and no zone counts on the place's civil clock as a single
// birth does: the same lunar day and boundary across the dates the clocks changed.
TEST_F(CliWithData, BatchRowsOfAPlaceAsSingleBirths) {
    std::string csv = "date,time,place\n";
    std::vector<std::pair<std::string, std::string>> births;
    for (const char* date : {"25.03.1989", "26.03.1989", "27.03.1989", "30.10.2010", "31.10.2010", "01.11.2010"}) {
        for (const char* time : {"00:20", "01:10", "04:00", "12:00", "23:40"}) {
            births.emplace_back(date, time);
            csv += std::string(date) + "," + time + ",Москва\n";
        }
    }
    const Output batch = RunWith({"--batch", "-", "--no-horoscope"}, csv);
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::istringstream lines(batch.out);
    std::string line;
    std::getline(lines, line);
    for (const auto& [date, time] : births) {
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(line);
        const Output single =
            RunWith({"--date", date, "--time", time, "--place", "Москва", "--json", "--no-horoscope"});
        if (single.status != 0) continue;  // 26.03.1989 02:xx did not exist
        const nlohmann::json j = nlohmann::json::parse(single.out);
        const std::string expected = std::to_string(j["lunarDay"].get<int>()) + "," +
                                     j["precedingNewMoon"].get<std::string>().replace(10, 1, " ") + "," +
                                     std::to_string(j["boundaryMinutes"].get<int>()) + ",";
        EXPECT_NE(line.find("Москва," + expected), std::string::npos) << expected;
    }
}

TEST_F(CliWithData, Errors) {
    EXPECT_EQ(RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "Atlantis"}).status, 2);
    const Output both =
        RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "Москва", "--lat", "1", "--lon", "1"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--place"), std::string::npos);
    EXPECT_EQ(RunWith({"--date", "15.07.1985", "--lunar-day", "x"}).status, 2);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(
        cli::Run({"--date", "01.01.2000", "--lunar-day", "3", "--data", "/nonexistent"}, in, out, err, "/nonexistent"),
        2);
    EXPECT_NE(err.str().find("--data"), std::string::npos);
}

TEST_F(CliWithData, BatchAddsTheWorlds) {
    const std::string csv =
        "name,date,time,place\n"
        "a,08.03.2001,12:00,Москва\n"
        "b,09.03.2001,12:00,Москва\n"
        "c,09.03.2001,12:00,Nowhere\n";
    const Output o = RunWith({"--batch", "-"}, csv);
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string header, a, b, c;
    std::getline(lines, header);
    std::getline(lines, a);
    std::getline(lines, b);
    std::getline(lines, c);
    EXPECT_EQ(header,
              "name,date,time,place,lunar_day,preceding_new_moon,boundary_minutes,birth_world,circle,"
              "lunar_day_world,result_world,error,world_name,circle_name,result_line_1,result_line_2,result_line_3,"
              "result_line_4");
    EXPECT_NE(a.find(",c,Огненному,"), std::string::npos) << a;
    EXPECT_NE(b.find("not in the horoscope table"), std::string::npos) << b;  // "03" never matches
    EXPECT_NE(c.find("place: 'Nowhere'"), std::string::npos) << c;
}

// The world atlas beside the list: a name of several places answers with them and
// exit status 2; --place-id and a whole label take one; --places lists them; in a batch
// the row's error names them.
TEST_F(CliWithData, WorldAtlasAndItsAmbiguousNames) {
    using places::AtlasPlace;
    std::vector<AtlasPlace> atlas = {
        {1, "Москва", "", "Россия", "", 55.75222, 37.61556, "Europe/Moscow", 10381222, true, {"Moscow"}},
        {2, "Москва", "Айдахо", "США", "", 46.73239, -117.00017, "America/Los_Angeles", 25060, false, {"Moscow"}},
        {5, "Троицк", "Челябинская область", "Россия", "", 54.0979, 61.5773, "Asia/Yekaterinburg", 82338, false, {}},
        {6, "Троицк", "Москва", "Россия", "", 55.48498, 37.30736, "Europe/Moscow", 37591, false, {}},
        {7, "Барнаул", "Алтайский край", "Россия", "", 53.36056, 83.76361, "Asia/Barnaul", 632372, true, {"Barnaul"}},
    };
    const auto failure =
        places::WriteSqliteAtlas(dir_.filePath("db/atlas.sqlite").toStdString(), places::BuildParts(atlas), 5);
    ASSERT_FALSE(failure) << base::Describe(*failure);

    const Output several = RunWith({"--date", "15.07.1985", "--time", "12:00", "--place", "троицк"});
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.out, "");
    EXPECT_NE(several.err.find("'троицк' names 2 places:\n"
                               "  Троицк, Челябинская область, Россия  54.0979, 61.5773  Asia/Yekaterinburg  id 5\n"
                               "  Троицк, Москва, Россия  55.4850, 37.3074  Europe/Moscow  id 6\n"),
              std::string::npos)
        << several.err;

    struct Case {
        std::vector<std::string> place;
        const char* shown;
    } cases[] = {
        {{"--place-id", "6"}, "place: Троицк, Москва, Россия\n"},
        {{"--place", "Троицк, Челябинская область, Россия"}, "place: Троицк, Челябинская область, Россия\n"},
        {{"--place", "Moscow"}, "place: Москва, Россия\n"},  // the list's, not Idaho's
        {{"--place", "барнаул"}, "(UTC+07:00)"},             // Barnaul's own clock since March 2016
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place[1]);
        std::vector<std::string> args = {"--date", "01.05.2016", "--time", "12:00", "--no-horoscope"};
        args.insert(args.end(), c.place.begin(), c.place.end());
        const Output o = RunWith(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(c.shown), std::string::npos) << o.out;
    }
    EXPECT_EQ(RunWith({"--date", "15.07.1985", "--time", "12:00", "--place-id", "999"}).status, 2);
    const Output calendar = RunWith({"--calendar", "2027-03", "--place-id", "5"});
    EXPECT_EQ(calendar.status, 0) << calendar.err;
    EXPECT_EQ(calendar.out.rfind("Lunar days, Троицк, 54.0979, 61.5773, Asia/Yekaterinburg", 0), 0u) << calendar.out;
    EXPECT_EQ(RunWith({"--today", "--place", "троицк"}).status, 2);
    EXPECT_EQ(RunWith({"--date", "15.07.1985", "--time", "12:00", "--place-id", "6", "--place", "Москва"}).status, 2);

    const Output csv = RunWith({"--places", "тро", "--csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "name,region,country,near,lat,lon,zone,geonames_id,own\n"
              "Троицк,Челябинская область,Россия,,54.0979,61.5773,Asia/Yekaterinburg,5,no\n"
              "Троицк,Москва,Россия,,55.4850,37.3074,Europe/Moscow,6,no\n");
    const Output json = RunWith({"--places", "Moscow", "--json"});
    EXPECT_NE(json.out.find("\"label\":\"Москва, Россия\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"geonamesId\":2,\"own\":false"), std::string::npos) << json.out;
    EXPECT_EQ(RunWith({"--places", "т"}).status, 2);

    const Output batch =
        RunWith({"--batch", "-"}, "date,time,place\n15.07.1985,12:00,Троицк\n15.07.1985,12:00,Moscow\n");
    std::istringstream lines(batch.out);
    std::string header, troitsk, moscow;
    std::getline(lines, header);
    std::getline(lines, troitsk);
    std::getline(lines, moscow);
    EXPECT_NE(troitsk.find("names 2 places: Троицк, Челябинская область, Россия (54.0979, 61.5773); Троицк, Москва, "
                           "Россия (55.4850, 37.3074)"),
              std::string::npos)
        << troitsk;
    EXPECT_EQ(moscow.find("place:"), std::string::npos) << moscow;
}

// Names as Russian users type them: a former name, a Latin spelling, part of a
// hyphenated name, a typo. --places offers, --place takes only what names one place.
TEST_F(CliWithData, PlacesAsUsersTypeThem) {
    using places::AtlasPlace;
    const auto place = [](std::uint32_t id, const char* name, const char* region, const char* country, double lat,
                          double lon, const char* zone, std::uint32_t population, double share) {
        AtlasPlace p;
        p.id = id;
        p.name = name;
        p.region = region;
        p.country = country;
        p.latitude = lat;
        p.longitude = lon;
        p.zone = zone;
        p.population = population;
        p.russianSpeakers = share;
        return p;
    };
    std::vector<AtlasPlace> atlas = {
        place(1, "Бишкек", "", "Киргизия", 42.87, 74.59, "Asia/Bishkek", 900000, 0.5),
        place(2, "Фрунзе", "Крым", "", 45.02688, 33.62956, "Europe/Simferopol", 3051, 0.5),
        place(3, "Харьков", "Харьковская область", "Украина", 49.98081, 36.25272, "Europe/Kyiv", 1430885, 0.5),
        place(4, "Новосибирск", "Новосибирская область", "Россия", 55.0415, 82.9346, "Asia/Novosibirsk", 1612833, 0.95),
        place(5, "Красноярск", "Красноярский край", "Россия", 56.01839, 92.86717, "Asia/Krasnoyarsk", 1090811, 0.95),
        place(6, "Красноярка", "Омская область", "Россия", 55.33333, 73.11667, "Asia/Omsk", 4006, 0.95),
        place(7, "Петропавловск-Камчатский", "Камчатский край", "Россия", 53.06393, 158.62751, "Asia/Kamchatka", 181216,
              0.95),
        place(8, "Петропавловск", "Северо-Казахстанская область", "Казахстан", 54.86667, 69.15, "Asia/Almaty", 200920,
              0.8),
        place(9, "Мосс", "Эстфолл", "Норвегия", 59.43403, 10.65771, "Europe/Oslo", 32588, 0.002),
        place(10, "Одесса", "Одесская область", "Украина", 46.47747, 30.73262, "Europe/Kyiv", 1015826, 0.5),
        place(11, "Одесса", "Техас", "США", 31.84568, -102.36764, "America/Chicago", 99940, 0.003),
    };
    atlas[0].formerNames = {{"Фрунзе", 1926, 1991}};
    atlas[2].alternates = {"Kharkiv"};
    atlas[2].spellings = {"Kharkov"};
    atlas[8].alternates = {"Moss", "Мос"};
    atlas[9].alternates = {"Одеса", "Odesa"};
    atlas[9].spellings = {"Odessa"};
    atlas[10].alternates = {"Odessa"};
    const auto failure = places::WriteSqliteAtlas(dir_.filePath("db/atlas.sqlite").toStdString(),
                                                  places::BuildParts(atlas), static_cast<long>(atlas.size()));
    ASSERT_FALSE(failure) << base::Describe(*failure);

    const auto first = [](const Output& o) { return o.out.substr(0, o.out.find("  ")); };
    EXPECT_EQ(first(RunWith({"--places", "Фрунзе"})), "Бишкек (Фрунзе, до 1991), Киргизия");
    EXPECT_EQ(first(RunWith({"--places", "Kharkov"})), "Харьков, Харьковская область, Украина");
    // The shown Russian name before a generic alternate word of Norway's Мосс; Ukraine's
    // Одесса by its common spelling before Texas's by its own Latin name.
    EXPECT_EQ(first(RunWith({"--places", "Мос"})), "Москва");
    EXPECT_EQ(first(RunWith({"--places", "Odessa"})), "Одесса, Одесская область, Украина");
    const Output partial = RunWith({"--places", "петропавловск-к"});
    EXPECT_EQ(partial.out,
              "Петропавловск-Камчатский, Камчатский край, Россия  53.0639, 158.6275  Asia/Kamchatka  id 7\n");

    // A typo: nothing begins so; the nearest name offered on standard error.
    const Output typo = RunWith({"--places", "Новосибриск"});
    EXPECT_EQ(typo.status, 0);
    EXPECT_EQ(typo.out, "");
    EXPECT_NE(typo.err.find("did you mean:\n  Новосибирск, Новосибирская область, Россия  55.0415, 82.9346"),
              std::string::npos)
        << typo.err;
    // A village begins so, the city is a typo away: both, the city as an offer.
    const Output json = RunWith({"--places", "Красноярк", "--json"});
    EXPECT_NE(json.out.find("\"places\":[{\"name\":\"Красноярка\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"nearest\":[{\"name\":\"Красноярск\""), std::string::npos) << json.out;

    struct Case {
        const char* typed;
        int status;
        const char* said;  // in standard output when 0, else in standard error
    } cases[] = {
        {"Фрунзе", 2,
         "'Фрунзе' names 2 places:\n"
         "  Бишкек (Фрунзе, до 1991), Киргизия  42.8700, 74.5900  Asia/Bishkek  id 1\n"
         "  Фрунзе, Крым  45.0269, 33.6296  Europe/Simferopol  id 2\n"},
        {"Бишкек (Фрунзе, до 1991), Киргизия", 0, "place: Бишкек (Фрунзе, до 1991), Киргизия\n"},
        {"Kharkov", 0, "place: Харьков, Харьковская область, Украина\n"},
        {"петропавловск-к", 0, "place: Петропавловск-Камчатский, Камчатский край, Россия\n"},
        {"Новосибриск", 2, "nearest: Новосибирск, Новосибирская область, Россия"},
        {"Красноярк", 2, "nearest: Красноярск, Красноярский край, Россия; Красноярка, Омская область, Россия"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Output o = RunWith({"--date", "15.07.1985", "--time", "12:00", "--no-horoscope", "--place", c.typed});
        EXPECT_EQ(o.status, c.status) << o.err;
        const std::string& said = c.status == 0 ? o.out : o.err;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST_F(CliWithData, ChartIsWritten) {
    const QString png = dir_.filePath("chart.png");
    const Output o =
        RunWith({"--date", "08.03.1990", "--time", "12:00", "--place", "Москва", "--chart", png.toStdString()});
    ASSERT_EQ(o.status, 0) << o.err;
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 500);
    EXPECT_EQ(
        RunWith({"--date", "08.03.1990", "--time", "12:00", "--place", "Москва", "--chart", "/nonexistent/dir/c.png"})
            .status,
        1);
    // In process without a chart writer: said, not crashed.
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({"--date", "08.03.1990", "--time", "12:00", "--place", "Москва", "--chart", png.toStdString(),
                        "--data", dir_.path().toStdString()},
                       in, out, err, "/nonexistent"),
              2);
    EXPECT_NE(err.str().find("picture module"), std::string::npos) << err.str();
}

// The picture in the format its name asks for (the extension in any case): the same
// drawing as a PNG, a one-page PDF of its size and an SVG, the last two with their texts
// as text. Any other name is refused with status 2 before anything is computed or written.
TEST_F(CliWithData, ChartFormatsByName) {
    const std::vector<std::string> birth = {"--date", "08.03.1990", "--time", "12:00", "--place", "Москва"};
    const struct {
        const char* name;
        std::string begins;  // empty: refused
        std::string holds;
    } rows[] = {
        {"chart.PDF", "%PDF-", "/MediaBox [0 0 1000.000000 360.000000]"},
        {"chart.svg", "<?xml", "новолуние"},
        {"chart.Png", "\x89PNG", "IHDR"},
        {"chart.jpg", "", ""},
        {"chart", "", ""},
        {"chart.png.txt", "", ""},
        {"shown.svg/chart", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = dir_.filePath(r.name).toStdString();
        std::vector<std::string> args = birth;
        args.insert(args.end(), {"--chart", path});
        const Output o = RunWith(args);
        QFile written(QString::fromStdString(path));
        if (r.begins.empty()) {
            EXPECT_EQ(o.status, 2);
            EXPECT_NE(o.err.find("the picture is written as PNG, PDF or SVG, as the name ends: .png, .pdf or .svg"),
                      std::string::npos)
                << o.err;
            EXPECT_TRUE(o.out.empty());
            EXPECT_FALSE(written.exists());
            continue;
        }
        ASSERT_EQ(o.status, 0) << o.err;
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const std::string bytes = written.readAll().toStdString();
        EXPECT_EQ(bytes.rfind(r.begins, 0), 0u) << bytes.substr(0, 40);
        EXPECT_NE(bytes.find(r.holds), std::string::npos);
    }
    // The SVG's size is the PNG's.
    QFile svg(dir_.filePath("chart.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("viewBox=\"0 0 1000 360\""));
}

// The real program draws in its picture module, found beside it; a copy of the program
// without the module says so.
TEST_F(CliWithData, PictureModuleOfTheRealProgram) {
    const QString png = dir_.filePath("real.png");
    const QStringList args{"--date", "08.03.1990", "--time", "12:00",  "--place",
                           "Москва", "--chart",    png,      "--data", dir_.path()};
    QProcess p;
    p.start(LUNOVID_CLI_EXE, args);
    ASSERT_TRUE(p.waitForFinished(test::kHangMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("lunar day: 11"));
    EXPECT_FALSE(QImage(png).isNull());

    const QString alone = dir_.filePath("lunovid-cli");
    ASSERT_TRUE(QFile::copy(LUNOVID_CLI_EXE, alone));
    QFile::setPermissions(alone, QFile::ReadOwner | QFile::ExeOwner);
    QProcess q;
    q.start(alone, args);
    ASSERT_TRUE(q.waitForFinished(test::kHangMs));
    EXPECT_EQ(q.exitCode(), 2);
    EXPECT_TRUE(q.readAllStandardError().contains("picture module lunovid-chart.so cannot be loaded"));
}

}  // namespace
}  // namespace lunovid::cli

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
