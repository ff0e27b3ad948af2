// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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
        {"1\tА\t55\t37\tRU\t48\t1\tEurope/Moscow\t1", "expected 10 fields"},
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

// Newer files add columns at the ends of the lines (how a name was got, Latin spellings,
// the share of Russian speakers): this reader takes its own columns and no others.
TEST(AtlasTsv, ColumnsAddedAtTheEndAreReadPast) {
    const auto dir = std::filesystem::temp_directory_path() / ("lunovid-atlas-newer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "countries.tsv") << "# code\tname\trussian_speakers\nUA\tУкраина\t0.3\n";
    std::ofstream(dir / "regions.tsv") << "# code\tname\tcountry shown\nUA.17\tОдесская область\t1\n";
    std::ofstream(dir / "places.tsv")
        << "# id\tname\tlatitude\tlongitude\tcountry\tregion\tpopulation\tzone\tcurated\talternates\tname_kind\t"
           "spellings\n"
        << "698740\tОдесса\t46.48\t30.73\tUA\t17\t1015826\tEurope/Kyiv\t1\tОдеса,Odesa\tru\tOdessa,Odesa\n";
    const AtlasTsv tsv = ReadAtlasTsv(dir.string());
    ASSERT_EQ(tsv.error, "");
    ASSERT_EQ(tsv.places.size(), 1u);
    EXPECT_EQ(tsv.places[0].country, "Украина");
    EXPECT_EQ(tsv.places[0].region, "Одесская область");
    EXPECT_EQ(tsv.places[0].alternates, (std::vector<std::string>{"Одеса", "Odesa"}));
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
    EXPECT_EQ(file->PlaceCount(), 14);
    MemoryAtlasSource memory;
    for (auto& [key, bytes] : BuildParts(FixturePlaces())) memory.Add(key, bytes);
    AtlasSearch fromFile(*file), fromMemory(memory);
    for (const char* typed : {"мо", "москва", "троицк", "нью й", "орел", "петер", "зз"}) {
        SCOPED_TRACE(typed);
        const SearchResult a = fromFile.Find(typed), b = fromMemory.Find(typed);
        EXPECT_EQ(a.error, "");
        ASSERT_EQ(a.matches.size(), b.matches.size());
        for (std::size_t i = 0; i < a.matches.size(); ++i) EXPECT_EQ(a.matches[i].label, b.matches[i].label);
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
        {path + ".missing", "unable to open"},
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
