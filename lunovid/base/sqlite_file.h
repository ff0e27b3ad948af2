// SPDX-License-Identifier: GPL-3.0-or-later
// A data file of the user's folder read through SQLite so that no file can hang the
// program or fill its memory: a FIFO, a view over an endless query, a value of a gigabyte.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace lunovid::base {

class SqliteFile {
public:
    // Steps of SQLite's machine that one statement may take: a hundred times what the
    // largest honest query of our files takes (reading the table's 366 rows, about
    // 10,000), and about a tenth of a second of work.
    static constexpr long kMaxSteps = 1'000'000;

    // Why a file was not opened, in English: the path is no regular file ("no such
    // file", "not a regular file"), or SQLite's reason.
    struct Problem {
        bool noFile = false;
        std::string why;
    };
    // The file opened read-only and immutable (no lock, nothing created beside it), only
    // when it is a regular file: opening a FIFO would wait for a writer. No value it
    // gives may be longer than maxValueBytes.
    static std::variant<std::unique_ptr<SqliteFile>, Problem> Open(const std::string& path, int maxValueBytes);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* Db() const { return db_; }
    // A new budget of kMaxSteps for the statement that runs next. A statement that spends
    // it is interrupted: its step returns SQLITE_INTERRUPT.
    void NewBudget() { stepsLeft_ = kMaxSteps; }
    // Why the last call failed: SQLite's message, or "reading it does not end ..." when
    // a statement spent its budget. Asked before the statement is finalized.
    std::string Why() const;
    bool Interrupted() const;

private:
    SqliteFile() = default;
    sqlite3* db_ = nullptr;
    std::atomic<long> stepsLeft_{kMaxSteps};
};

}  // namespace lunovid::base
