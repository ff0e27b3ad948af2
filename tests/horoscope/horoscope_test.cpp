// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "lunovid/horoscope/interpretation.h"
#include "lunovid/horoscope/sqlite_table.h"

namespace lunovid::horoscope {
namespace {

// The fixture's table: "3"/"8" twice (the first wins), "03" that never matches month
// 3, a capital "B" that is no world, and the pictures of the first row.
TEST(SqliteTable, LookUpRulesAndPictures) {
    QTemporaryDir dir;
    test::MakeDataFolder(dir.path());
    auto opened = SqliteTable::Open(dir.filePath("db/bd.sqlite").toStdString());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteTable>>(opened))
        << base::Describe(std::get<base::Failure>(opened));
    const SqliteTable& t = *std::get<std::unique_ptr<SqliteTable>>(opened);
    ASSERT_TRUE(t.Find(3, 8));
    EXPECT_EQ(t.Find(3, 8)->circle, "Огненному");
    EXPECT_FALSE(t.Find(3, 9));
    EXPECT_EQ(t.Find(3, 10)->world, "B");
    EXPECT_EQ(Interpret(t.Find(3, 10)->world, "", 5).resultWorld, "");
    const PictureBytes period = t.Picture(PictureField::Period);
    ASSERT_TRUE(std::holds_alternative<std::string>(period));
    EXPECT_EQ(std::get<std::string>(period).substr(0, 2), "\xFF\xD8");
}

// Read-only, and immutable: a table saved in WAL mode gets no -wal or -shm file
// beside it, and nothing in the folder changes.
TEST(SqliteTable, NothingIsCreatedOrChanged) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const std::string path = dir.filePath("bd.sqlite").toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT);"
                           "INSERT INTO t VALUES ('1','1','b','Морозному');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    const auto before = fs::last_write_time(path);
    {
        auto opened = SqliteTable::Open(path);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteTable>>(opened))
            << base::Describe(std::get<base::Failure>(opened));
        EXPECT_EQ(std::get<std::unique_ptr<SqliteTable>>(opened)->Find(1, 1)->circle, "Морозному");
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(fs::exists(path + "-shm"));
    }
    EXPECT_EQ(fs::last_write_time(path), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path().toStdString())) ++files;
    EXPECT_EQ(files, 1u);
}

// What cannot be read is named with the reason.
TEST(SqliteTable, UnreadableTables) {
    QTemporaryDir dir;
    test::MakeDataFolder(dir.path(), {.tableT = false});
    const std::string noTable = dir.filePath("db/bd.sqlite").toStdString();
    const std::string junk = dir.filePath("junk.sqlite").toStdString();
    std::ofstream(junk) << "this is not a database";
    const std::string fifo = dir.filePath("fifo.sqlite").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {noTable, "no such table: t"},
        {junk, "file is not a database"},
        {dir.filePath("missing.sqlite").toStdString(), "no such file"},
        {dir.path().toStdString(), "not a regular file"},
        {fifo, "not a regular file"},  // never opened: it would wait for a writer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto opened = SqliteTable::Open(c.path);
        ASSERT_TRUE(std::holds_alternative<base::Failure>(opened));
        const base::Failure& f = std::get<base::Failure>(opened);
        EXPECT_EQ(f.what, c.path);
        EXPECT_NE(f.why.find(c.why), std::string::npos) << f.why;
        EXPECT_EQ(base::Describe(f), c.path + ": " + f.why);
    }
}

}  // namespace
}  // namespace lunovid::horoscope
