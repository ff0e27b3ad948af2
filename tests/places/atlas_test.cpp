// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "atlas_fixture.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/places/atlas_tsv.h"

namespace {

using namespace lunovid::places;
using test::FixturePlaces;
using test::kFixture;

TEST(AtlasTsv, BadLinesAreNamed) {
    const auto dir = std::filesystem::temp_directory_path() / "lunovid-atlas-tsv";
    std::filesystem::create_directories(dir);
    for (const char* f : {"countries.tsv", "regions.tsv"})
        std::filesystem::copy_file(kFixture + "/" + f, dir / f, std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"1\tА\t55\t37\tRU\t48\t1\tEurope/Moscow\t1", "expected 10 fields or more"},
        {"1\tА\t55\t37\tRU\t48\t1\tEurope/Moscow\t1\t\trussian\t", "name_kind must be"},
        {"x\tА\t55\t37\tRU\t48\t1\tEurope/Moscow\t1\t", "bad or repeated id"},
        {"1\tА\t95\t37\tRU\t48\t1\tEurope/Moscow\t1\t", "bad coordinates"},
        {"1\tА\t55\t37\tZZ\t48\t1\tEurope/Moscow\t1\t", "unknown country ZZ"},
        {"1\tА\t55\t37\tRU\t48\t1\t../../etc/passwd\t1\t", "bad zone name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(dir / "places.tsv") << "# header\n" << c.line << "\n";
        const AtlasTsv tsv = ReadAtlasTsv(dir.string());
        EXPECT_TRUE(tsv.places.empty());
        EXPECT_NE(tsv.error.find("places.tsv, line 2: "), std::string::npos) << tsv.error;
        EXPECT_NE(tsv.error.find(c.error), std::string::npos) << tsv.error;
    }
    std::filesystem::remove_all(dir);
}

// The newer columns and the table of former names: their values, and their mistakes
// named with the file and line.
TEST(AtlasTsv, FormerNamesSpellingsAndShares) {
    const AtlasTsv tsv = ReadAtlasTsv(kFixture);
    ASSERT_EQ(tsv.error, "");
    const auto place = [&](std::uint32_t id) {
        return *std::find_if(tsv.places.begin(), tsv.places.end(), [id](const AtlasPlace& p) { return p.id == id; });
    };
    const AtlasPlace luhansk = place(24);
    ASSERT_EQ(luhansk.formerNames.size(), 2u);
    EXPECT_EQ(luhansk.formerNames[1].name, "Ворошиловград");
    EXPECT_EQ(luhansk.formerNames[1].from, 1970);
    EXPECT_EQ(luhansk.formerNames[1].until, 1990);
    EXPECT_EQ(place(32).formerNames.at(0).from, 0) << "a first year not known";
    EXPECT_EQ(luhansk.spellings, std::vector<std::string>{"Lugansk"});
    EXPECT_EQ(luhansk.nameKind, NameKind::kRussian);
    EXPECT_EQ(place(34).nameKind, NameKind::kLatin);
    EXPECT_DOUBLE_EQ(luhansk.russianSpeakers, 0.5);
    EXPECT_DOUBLE_EQ(place(13).russianSpeakers, 0.5) << "a disputed place keeps its country's share";

    const auto dir = std::filesystem::temp_directory_path() / ("lunovid-atlas-former-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* f : {"countries.tsv", "regions.tsv", "places.tsv"})
        std::filesystem::copy_file(kFixture + "/" + f, dir / f, std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* file;
        const char* line;
        const char* error;
    } cases[] = {
        {"former_names.tsv", "999\tФрунзе\t1926\t1991\tsource", "no place has the id 999"},
        {"former_names.tsv", "21\tФрунзе\t1926\t1991\t", "a name and its source needed"},
        {"former_names.tsv", "21\t\t1926\t1991\tsource", "a name and its source needed"},
        {"former_names.tsv", "21\tФрунзе\t1992\t1991\tsource", "years"},
        {"former_names.tsv", "21\tФрунзе\t1926\t\tsource", "years"},
        {"former_names.tsv", "21\tФрунзе\t1926\t1991", "expected id, name, from, until, source"},
        {"countries.tsv", "RU\tРоссия\t1.5", "share of Russian speakers 0 to 1"},
        {"countries.tsv", "RU\tРоссия\t-0.5", "share of Russian speakers 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (std::string(c.file) == "countries.tsv")
            std::filesystem::copy_file(kFixture + "/countries.tsv", dir / c.file,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir / c.file, std::string(c.file) == "countries.tsv" ? std::ios::app : std::ios::trunc)
            << c.line << "\n";
        const AtlasTsv bad = ReadAtlasTsv(dir.string());
        EXPECT_TRUE(bad.places.empty());
        EXPECT_NE(bad.error.find(c.file), std::string::npos) << bad.error;
        EXPECT_NE(bad.error.find(c.error), std::string::npos) << bad.error;
        std::filesystem::remove(dir / "former_names.tsv");
    }
    std::filesystem::remove_all(dir);
}

// An atlas written before those columns reads as it did: no spellings, former names or
// shares, and the search ranks its places by population alone.
TEST(AtlasTsv, AnAtlasOfBefore) {
    AtlasTsv tsv = ReadAtlasTsv(kFixture + "/before");
    ASSERT_EQ(tsv.error, "");
    ASSERT_EQ(tsv.places.size(), 2u);
    for (const AtlasPlace& p : tsv.places) {
        EXPECT_TRUE(p.spellings.empty());
        EXPECT_TRUE(p.formerNames.empty());
        EXPECT_EQ(p.russianSpeakers, 0.0);
        EXPECT_EQ(p.nameKind, NameKind::kUnknown);
    }
    MemoryAtlasSource source;
    for (auto& [key, bytes] : BuildParts(tsv.places)) source.Add(key, bytes);
    AtlasSearch search(source);
    const SearchResult odessa = search.Find("одесс");
    ASSERT_EQ(odessa.matches.size(), 2u);
    EXPECT_EQ(odessa.matches[0].label, "Одесса, Одесская область, Украина");
}

// Newer files may add columns at the ends of the lines: this reader takes its own
// columns and no others.
TEST(AtlasTsv, ColumnsAddedAtTheEndAreReadPast) {
    const auto dir = std::filesystem::temp_directory_path() / ("lunovid-atlas-newer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "countries.tsv") << "# code\tname\trussian_speakers\tnewer\nUA\tУкраина\t0.3\tx\n";
    std::ofstream(dir / "regions.tsv") << "# code\tname\tcountry shown\tnewer\nUA.17\tОдесская область\t1\tx\n";
    std::ofstream(dir / "places.tsv")
        << "# id\tname\tlatitude\tlongitude\tcountry\tregion\tpopulation\tzone\tcurated\talternates\tname_kind\t"
           "spellings\tnewer\n"
        << "698740\tОдесса\t46.48\t30.73\tUA\t17\t1015826\tEurope/Kyiv\t1\tОдеса,Odesa\tru\tOdessa,Odesa\tx\n";
    std::ofstream(dir / "former_names.tsv") << "698740\tХаджибей\t\t1795\tsource\tx\n";
    const AtlasTsv tsv = ReadAtlasTsv(dir.string());
    ASSERT_EQ(tsv.error, "");
    ASSERT_EQ(tsv.places.size(), 1u);
    EXPECT_EQ(tsv.places[0].country, "Украина");
    EXPECT_EQ(tsv.places[0].region, "Одесская область");
    EXPECT_EQ(tsv.places[0].alternates, (std::vector<std::string>{"Одеса", "Odesa"}));
    EXPECT_EQ(tsv.places[0].spellings, (std::vector<std::string>{"Odessa", "Odesa"}));
    EXPECT_DOUBLE_EQ(tsv.places[0].russianSpeakers, 0.3);
    EXPECT_EQ(tsv.places[0].formerNames.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(AtlasTsv, ZonesMissingFromTheTzdata) {
    const auto dir = std::filesystem::temp_directory_path() / "lunovid-atlas-zoneinfo";
    std::filesystem::create_directories(dir / "Europe");
    std::ofstream(dir / "Europe" / "Moscow") << "TZif2...";
    std::ofstream(dir / "Europe" / "Kyiv") << "not a zone";
    std::vector<AtlasPlace> places(3);
    places[0].zone = "Europe/Moscow";
    places[1].zone = "Europe/Kyiv";
    places[2].zone = "Mars/Olympus";
    EXPECT_EQ(ZonesMissingFrom(places, dir.string()), (std::vector<std::string>{"Europe/Kyiv", "Mars/Olympus"}));
    std::filesystem::remove_all(dir);
}

class SqliteAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per test: ctest runs the tests of this fixture side by side.
        path = (std::filesystem::temp_directory_path() /
                ("lunovid-atlas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()) + ".sqlite"))
                   .string();
        const auto places = FixturePlaces();
        const auto failure = WriteSqliteAtlas(path, BuildParts(places), static_cast<long>(places.size()));
        ASSERT_FALSE(failure) << lunovid::base::Describe(*failure);
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

TEST_F(SqliteAtlas, GivesWhatTheHandedInPartsGive) {
    auto opened = SqliteAtlasSource::Open(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteAtlasSource>>(opened))
        << lunovid::base::Describe(std::get<lunovid::base::Failure>(opened));
    auto& file = std::get<std::unique_ptr<SqliteAtlasSource>>(opened);
    EXPECT_EQ(file->PlaceCount(), static_cast<long>(FixturePlaces().size()));
    MemoryAtlasSource memory;
    for (auto& [key, bytes] : BuildParts(FixturePlaces())) memory.Add(key, bytes);
    AtlasSearch fromFile(*file), fromMemory(memory);
    for (const char* typed : {"мо", "москва", "троицк", "нью й", "орел", "петер", "зз", "фрунзе", "kharkov"}) {
        SCOPED_TRACE(typed);
        const SearchResult a = fromFile.Find(typed), b = fromMemory.Find(typed);
        EXPECT_EQ(a.error, "");
        ASSERT_EQ(a.matches.size(), b.matches.size());
        for (std::size_t i = 0; i < a.matches.size(); ++i) EXPECT_EQ(a.matches[i].label, b.matches[i].label);
        const SearchResult c = fromFile.Near(typed, 2), d = fromMemory.Near(typed, 2);
        ASSERT_EQ(c.matches.size(), d.matches.size());
    }
}

TEST_F(SqliteAtlas, FilesThatAreNoAtlasAreRefused) {
    const std::string other = path + ".other";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(x); CREATE TABLE atlas(format, places); INSERT INTO atlas VALUES(99, 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::ofstream(path + ".text") << "just text, not SQLite";
    struct Case {
        std::string file;
        const char* why;
    } cases[] = {
        {path + ".missing", "no such file"},
        {path + ".text", "not an atlas"},
        {other, "atlas format 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto opened = SqliteAtlasSource::Open(c.file);
        ASSERT_TRUE(std::holds_alternative<lunovid::base::Failure>(opened));
        const lunovid::base::Failure& f = std::get<lunovid::base::Failure>(opened);
        EXPECT_EQ(f.what, c.file);
        EXPECT_NE(f.why.find(c.why), std::string::npos) << f.why;
    }
    std::remove(other.c_str());
    std::remove((path + ".text").c_str());
}

// An atlas file that would hang or fill the program ends at once with the reason: a FIFO
// (opening it would wait for a writer), tables that are views over endless queries, a
// part of a gigabyte.
TEST_F(SqliteAtlas, HostileFilesEnd) {
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string sql;      // run on a copy of the fixture's atlas
        const char* openWhy;  // empty when it opens
        const char* partWhy;
    } const cases[] = {
        {"the place count a view over an endless query",
         "DROP TABLE atlas; CREATE VIEW atlas AS " + endless + "SELECT 2 AS format, n AS places FROM r ORDER BY n DESC",
         "not an atlas (reading it does not end", ""},
        {"the parts a view over an endless query",
         "ALTER TABLE parts RENAME TO real; CREATE VIEW parts AS " + endless +
             "SELECT key, data FROM real, r WHERE n > 0",
         "", "reading it does not end"},
        {"a part of a gigabyte",
         "ALTER TABLE parts RENAME TO real; CREATE VIEW parts AS SELECT key, zeroblob(1000000000) AS data FROM real",
         "", "too big"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hostile = path + ".hostile" + std::to_string(i++);
        std::filesystem::copy_file(path, hostile);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(hostile.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        auto opened = SqliteAtlasSource::Open(hostile);
        if (*c.openWhy) {
            ASSERT_TRUE(std::holds_alternative<lunovid::base::Failure>(opened));
            const lunovid::base::Failure& f = std::get<lunovid::base::Failure>(opened);
            EXPECT_EQ(f.what, hostile);
            EXPECT_NE(f.why.find(c.openWhy), std::string::npos) << f.why;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteAtlasSource>>(opened))
                << lunovid::base::Describe(std::get<lunovid::base::Failure>(opened));
            const SearchResult found =
                AtlasSearch(*std::get<std::unique_ptr<SqliteAtlasSource>>(opened)).Find("москва");
            EXPECT_TRUE(found.matches.empty());
            EXPECT_NE(found.error.find(c.partWhy), std::string::npos) << found.error;
        }
        std::remove(hostile.c_str());
    }
    const auto fromFifo = SqliteAtlasSource::Open(fifo);  // never opened: it would wait for a writer
    ASSERT_TRUE(std::holds_alternative<lunovid::base::Failure>(fromFifo));
    EXPECT_EQ(lunovid::base::Describe(std::get<lunovid::base::Failure>(fromFifo)), fifo + ": not a regular file");
    std::remove(fifo.c_str());
}

// Opened immutable: an atlas saved in WAL mode gets no -wal or -shm file beside it, and
// the folder stays as it was.
TEST_F(SqliteAtlas, NothingIsCreatedBesideAWalModeFile) {
    namespace fs = std::filesystem;
    const fs::path dir = path + ".dir";
    fs::create_directory(dir);
    const std::string wal = (dir / "atlas.sqlite").string();
    fs::copy_file(path, wal);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(wal.c_str(), &db), SQLITE_OK);
    char* mode = nullptr;
    ASSERT_EQ(sqlite3_exec(
                  db, "PRAGMA journal_mode=WAL",
                  [](void* out, int, char** values, char**) {
                      *static_cast<char**>(out) = sqlite3_mprintf("%s", values[0]);
                      return 0;
                  },
                  &mode, nullptr),
              SQLITE_OK);
    EXPECT_STREQ(mode, "wal");
    sqlite3_free(mode);
    sqlite3_close(db);
    fs::remove(wal + "-wal");
    fs::remove(wal + "-shm");
    const auto before = fs::last_write_time(wal);
    {
        auto opened = SqliteAtlasSource::Open(wal);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteAtlasSource>>(opened))
            << lunovid::base::Describe(std::get<lunovid::base::Failure>(opened));
        AtlasSearch search(*std::get<std::unique_ptr<SqliteAtlasSource>>(opened));
        EXPECT_FALSE(search.Find("москва").matches.empty());
        EXPECT_FALSE(fs::exists(wal + "-wal"));
        EXPECT_FALSE(fs::exists(wal + "-shm"));
    }
    EXPECT_EQ(fs::last_write_time(wal), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

#ifdef LUNOVID_MAKE_ATLAS
// The build tool: an atlas from the fixture, and a build that fails on a zone the
// tzdata lacks, leaving the atlas that was there.
TEST(MakeAtlas, FailsOnAZoneNotInTheTzdata) {
    const auto dir = std::filesystem::temp_directory_path() / "lunovid-make-atlas";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "zoneinfo" / "Europe");
    std::ofstream(dir / "zoneinfo" / "Europe" / "Moscow") << "TZif";
    std::filesystem::create_directories(dir / "source");
    for (const char* f : {"countries.tsv", "regions.tsv"})
        std::filesystem::copy_file(kFixture + "/" + f, dir / "source" / f);
    std::ofstream(dir / "source" / "places.tsv") << "1\tМосква\t55.75\t37.62\tRU\t48\t100\tEurope/Moscow\t1\tMoscow\n";
    const std::string atlas = (dir / "atlas.sqlite").string();
    const std::string run = std::string(LUNOVID_MAKE_ATLAS) + " --zoneinfo " + (dir / "zoneinfo").string() + " " +
                            (dir / "source").string() + " " + atlas + " 2>" + (dir / "err.txt").string();
    ASSERT_EQ(std::system(run.c_str()), 0);
    const auto built = std::filesystem::file_size(atlas);

    std::ofstream(dir / "source" / "places.tsv", std::ios::app) << "2\tМарс\t10\t10\tRU\t48\t100\tMars/Olympus\t0\t\n";
    EXPECT_NE(std::system(run.c_str()), 0);
    std::ifstream err(dir / "err.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("the zone Mars/Olympus is not in"), std::string::npos) << message;
    EXPECT_EQ(std::filesystem::file_size(atlas), built);
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
