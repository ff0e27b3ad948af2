// SPDX-License-Identifier: GPL-3.0-or-later
#include "sqlite_table.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "lunovid/base/file_uri.h"

namespace lunovid::horoscope {

namespace {

std::string Text(sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

std::variant<std::unique_ptr<SqliteTable>, base::Failure> SqliteTable::Open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return base::Failure{path, errno == ENOENT ? std::string("no such file")
                                                   : "cannot be read: " + std::string(std::strerror(errno))};
    }
    if (!S_ISREG(st.st_mode)) return base::Failure{path, "not a regular file"};
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(base::ImmutableFileUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    auto fail = [&](const std::string& why) -> std::variant<std::unique_ptr<SqliteTable>, base::Failure> {
        const std::string reason = why + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string());
        sqlite3_close(db);
        return base::Failure{path, "table t cannot be read: " + reason};
    };
    if (rc != SQLITE_OK) return fail("the file cannot be opened");
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Mont, Day, Mir, Krug FROM t ORDER BY rowid", -1, &s, nullptr) != SQLITE_OK) {
        return fail("the query failed");
    }
    std::vector<DateRow> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) rows.push_back({Text(s, 0), Text(s, 1), {Text(s, 2), Text(s, 3)}});
    sqlite3_finalize(s);
    if (step != SQLITE_DONE) return fail("reading the rows failed");
    return std::unique_ptr<SqliteTable>(new SqliteTable(db, std::move(rows)));
}

SqliteTable::SqliteTable(void* db, std::vector<DateRow> rows) : db_(db), rows_(std::move(rows)) {}

SqliteTable::~SqliteTable() { sqlite3_close(static_cast<sqlite3*>(db_)); }

std::optional<TableRow> SqliteTable::Find(int month, int day) const { return rows_.Find(month, day); }

PictureBytes SqliteTable::Picture(PictureField field) const {
    auto* db = static_cast<sqlite3*>(db_);
    // The column name comes from the fixed list above, never from input.
    const std::string sql = std::string("SELECT \"") + FieldName(field) + "\" FROM t ORDER BY rowid LIMIT 1";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        return base::Failure{FieldName(field), sqlite3_errmsg(db)};
    }
    const int step = sqlite3_step(s);
    PictureBytes out = std::string();
    if (step == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(s, 0);
        const int size = sqlite3_column_bytes(s, 0);
        if (blob && size > 0) out = std::string(static_cast<const char*>(blob), static_cast<std::size_t>(size));
    } else if (step != SQLITE_DONE) {
        out = base::Failure{FieldName(field), sqlite3_errmsg(db)};
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace lunovid::horoscope
