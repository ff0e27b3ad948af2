// SPDX-License-Identifier: GPL-3.0-or-later
#include "sqlite_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "lunovid/base/file_uri.h"

namespace lunovid::base {

namespace {

// SQLite calls the handler every this many steps.
constexpr int kStepsPerCall = 1000;

}  // namespace

std::variant<std::unique_ptr<SqliteFile>, SqliteFile::Problem> SqliteFile::Open(const std::string& path,
                                                                                int maxValueBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return Problem{true, errno == ENOENT ? std::string("no such file")
                                             : "cannot be read: " + std::string(std::strerror(errno))};
    }
    if (!S_ISREG(st.st_mode)) return Problem{true, "not a regular file"};
    std::unique_ptr<SqliteFile> file(new SqliteFile);
    if (sqlite3_open_v2(ImmutableFileUri(path).c_str(), &file->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still leaves a handle to read the message from; without one, the
        // fixed text stands in. The destructor closes the handle on this return as well.
        return Problem{false, file->db_ ? sqlite3_errmsg(file->db_) : "cannot be opened"};
    }
    sqlite3_limit(file->db_, SQLITE_LIMIT_LENGTH, maxValueBytes);
    // The handler sees the budget as it was before the subtraction: starting at 1,000,000, calls 1
    // to 1000 find 1,000,000 down to 1000, and call 1001 finds 0 and interrupts. It holds the
    // object's address, which stays the same when the unique_ptr is moved.
    sqlite3_progress_handler(
        file->db_, kStepsPerCall,
        [](void* self) -> int { return static_cast<SqliteFile*>(self)->stepsLeft_.fetch_sub(kStepsPerCall) <= 0; },
        file.get());
    return file;
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

// Reads the connection's latest error code, so another call on the same connection in between can
// change the answer.
bool SqliteFile::Interrupted() const { return sqlite3_errcode(db_) == SQLITE_INTERRUPT; }

std::string SqliteFile::Why() const {
    if (Interrupted()) {
        return "reading it does not end: stopped after " + std::to_string(kMaxSteps) + " steps of SQLite";
    }
    return sqlite3_errmsg(db_);
}

}  // namespace lunovid::base
