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
    // Declared first, so it is destroyed last: the table is closed before its folder is deleted.
    QTemporaryDir dir;
    test::MakeDataFolder(dir.path());
    auto opened = SqliteTable::Open(dir.filePath("db/bd.sqlite").toStdString());
    // The message after << is evaluated only when the assertion fails, so std::get never asks a
    // successful result for its Failure.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteTable>>(opened))
        << base::Describe(std::get<base::Failure>(opened));
    // The table stays owned by the unique_ptr inside opened; t is valid only as long as that is.
    const SqliteTable& t = *std::get<std::unique_ptr<SqliteTable>>(opened);
    // An assertion, not an expectation, because the next line dereferences the result.
    ASSERT_TRUE(t.Find(3, 8));
    EXPECT_EQ(t.Find(3, 8)->circle, "Огненному");
    EXPECT_FALSE(t.Find(3, 9));
    // The table returns the world as stored, "B" included. It is Interpret that knows the valid
    // letters, and it leaves the result empty even though lunar day 5 has a world of its own.
    EXPECT_EQ(t.Find(3, 10)->world, "B");
    EXPECT_EQ(Interpret(t.Find(3, 10)->world, "", 5).resultWorld, "");
    const PictureBytes period = t.Picture(PictureField::Period);
    ASSERT_TRUE(std::holds_alternative<std::string>(period));
    // FF D8 opens every JPEG, so the BLOB arrived as raw bytes, not converted to text.
    EXPECT_EQ(std::get<std::string>(period).substr(0, 2), "\xFF\xD8");
}

// Read-only, and immutable: a table saved in WAL mode gets no -wal or -shm file
// beside it, and nothing in the folder changes.
TEST(SqliteTable, NothingIsCreatedOrChanged) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    // The file lies directly in the temporary folder, which makes it the single entry counted at
    // the end.
    const std::string path = dir.filePath("bd.sqlite").toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // WAL mode is recorded in the database file itself, so it outlasts this connection, and an
    // ordinary later open would create the two side files.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT);"
                           "INSERT INTO t VALUES ('1','1','b','Морозному');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Closing the last connection has moved the row from the log into the main file, so nothing is
    // lost here. fs::remove does not fail when the file is already gone.
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    const auto before = fs::last_write_time(path);
    {
        auto opened = SqliteTable::Open(path);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SqliteTable>>(opened))
            << base::Describe(std::get<base::Failure>(opened));
        EXPECT_EQ(std::get<std::unique_ptr<SqliteTable>>(opened)->Find(1, 1)->circle, "Морозному");
        // Checked while the table is still open: SQLite normally deletes both files on the last
        // close, so a later check could miss them.
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(fs::exists(path + "-shm"));
    }
    // Compared after the block, so that closing the table is covered too.
    EXPECT_EQ(fs::last_write_time(path), before);
    // Counting every entry also catches a new file under a name the checks above do not ask for.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path().toStdString())) ++files;
    EXPECT_EQ(files, 1u);
}

// What cannot be read is named with the reason.
TEST(SqliteTable, UnreadableTables) {
    QTemporaryDir dir;
    // A valid database whose one table is called other, so opening the file works and only the
    // lookup of t fails.
    test::MakeDataFolder(dir.path(), {.tableT = false});
    const std::string noTable = dir.filePath("db/bd.sqlite").toStdString();
    const std::string junk = dir.filePath("junk.sqlite").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes the text and
    // closes the file before Open reads it.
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
        // Adds the path to failure messages, since all cases fail on the same lines.
        SCOPED_TRACE(c.path);
        const auto opened = SqliteTable::Open(c.path);
        ASSERT_TRUE(std::holds_alternative<base::Failure>(opened));
        const base::Failure& f = std::get<base::Failure>(opened);
        EXPECT_EQ(f.what, c.path);
        // The path must match exactly, but the reason only has to contain the expected words,
        // since SQLite or the system may add to them.
        EXPECT_NE(f.why.find(c.why), std::string::npos) << f.why;
        EXPECT_EQ(base::Describe(f), c.path + ": " + f.why);
    }
}

// A table that is no table of a year's dates: reading it ends at once with the reason,
// whatever the file asks SQLite to do. A view over an endless query would otherwise take
// the program's time (and, sorted, the temporary folder) for ever.
TEST(SqliteTable, HostileTablesEnd) {
    QTemporaryDir dir;
    // The recursion has no LIMIT, so r gives 1, 2, 3 and on without end. The text closes with a
    // bracket and a space; the 367-row case cuts those two characters off and puts " LIMIT 367)"
    // in their place, which bounds r to 1..367, one row over the limit of 366. In the last case
    // the view has a single row, but max(n) must see every n first, so counting rows could not
    // stop it.
    const std::string endless = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    const struct {
        const char* name;
        std::string sql;
        const char* why;
    } cases[] = {
        {"a view over an endless query",
         "CREATE VIEW t AS " + endless + "SELECT n % 12 + 1 AS Mont, n % 28 + 1 AS Day, 'b' AS Mir, 'x' AS Krug FROM r",
         "reading it does not end"},
        {"a table of 367 rows",
         "CREATE TABLE t (Mont, Day, Mir, Krug); " + endless.substr(0, endless.size() - 2) +
             " LIMIT 367) INSERT INTO t SELECT '1', n, 'b', 'x' FROM r",
         "it has more than 366 rows"},
        {"a circle of 2 kB",
         "CREATE TABLE t (Mont, Day, Mir, Krug); INSERT INTO t VALUES ('1', '1', 'b', printf('%.2000c', 'x'))",
         "row 1 holds a text longer than 1024 bytes in Krug"},
        {"a picture of a gigabyte",
         "CREATE VIEW t AS SELECT '1' AS Mont, '1' AS Day, 'b' AS Mir, 'x' AS Krug, "
         "zeroblob(1000000000) AS \"рас\"",
         "string or blob too big"},
        {"a picture without end",
         "CREATE VIEW t AS SELECT '1' AS Mont, '1' AS Day, 'b' AS Mir, 'x' AS Krug, (" + endless +
             "SELECT max(n) FROM r) AS \"рас\"",
         "reading it does not end"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, hostile0 to hostile4, so no CREATE meets a t left by the case
        // before.
        const std::string path = dir.filePath(QString("hostile%1.sqlite").arg(i++)).toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Creating a view only stores its query, so the endless ones return at once here and first
        // run when Open reads t.
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        const auto opened = SqliteTable::Open(path);
        ASSERT_TRUE(std::holds_alternative<base::Failure>(opened));
        const std::string error = base::Describe(std::get<base::Failure>(opened));
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(error.rfind(path + ": table t cannot be read: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lunovid::horoscope
