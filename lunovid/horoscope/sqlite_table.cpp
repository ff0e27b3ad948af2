// SPDX-License-Identifier: GPL-3.0-or-later
#include "sqlite_table.h"

#include <sqlite3.h>

namespace lunovid::horoscope {

namespace {

// A table holds a row for each date of a year, the 29th of February included.
constexpr std::size_t kMaxRows = 366;
// Month, day, world and circle are a few letters each (the longest circle has 11 bytes).
constexpr int kMaxTextBytes = 1024;
// The largest picture of the program's own table has 185 kB.
constexpr int kMaxValueBytes = 16 * 1024 * 1024;

// An SQL NULL gives an empty string. sqlite3_column_text comes before sqlite3_column_bytes,
// because the count must be that of the UTF-8 text the first call may have converted to.
std::string Text(sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

// Reads all the rows into memory and keeps the file open for Picture. A failure on the way gives
// up the whole table, so no caller gets part of the rows.
std::variant<std::unique_ptr<SqliteTable>, base::Failure> SqliteTable::Open(const std::string& path) {
    auto opened = base::SqliteFile::Open(path, kMaxValueBytes);
    if (auto* problem = std::get_if<base::SqliteFile::Problem>(&opened)) {
        return base::Failure{
            path, (problem->noFile ? "" : "table t cannot be read: the file cannot be opened: ") + problem->why};
    }
    std::unique_ptr<base::SqliteFile> file = std::move(std::get<std::unique_ptr<base::SqliteFile>>(opened));
    sqlite3* db = file->Db();
    sqlite3_stmt* s = nullptr;
    // The message is built before the call, so file->Why() is asked before the statement is
    // finalized. Finalizing a null statement does nothing, so this also serves when the
    // preparation failed.
    auto fail = [&](const std::string& why) -> std::variant<std::unique_ptr<SqliteTable>, base::Failure> {
        sqlite3_finalize(s);
        return base::Failure{path, "table t cannot be read: " + why};
    };
    file->NewBudget();
    if (sqlite3_prepare_v2(db, "SELECT Mont, Day, Mir, Krug FROM t ORDER BY rowid", -1, &s, nullptr) != SQLITE_OK) {
        return fail("the query failed: " + file->Why());
    }
    std::vector<DateRow> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        // Checked before the row is added: 366 rows pass and a 367th fails here, so a view that
        // yields rows without end stops too.
        if (rows.size() == kMaxRows) return fail("it has more than " + std::to_string(kMaxRows) + " rows");
        for (int column = 0; column < 4; ++column) {
            // Measured before Text copies anything: 1024 bytes pass, 1025 do not. The row under
            // test is not in rows yet, hence the 1 added to its number.
            if (sqlite3_column_bytes(s, column) > kMaxTextBytes) {
                return fail("row " + std::to_string(rows.size() + 1) + " holds a text longer than " +
                            std::to_string(kMaxTextBytes) + " bytes in " + sqlite3_column_name(s, column));
            }
        }
        rows.push_back({Text(s, 0), Text(s, 1), {Text(s, 2), Text(s, 3)}});
    }
    // The loop also ends on an error or an interruption; only SQLITE_DONE means that the rows are
    // complete.
    if (step != SQLITE_DONE) return fail((file->Interrupted() ? "" : "reading the rows failed: ") + file->Why());
    sqlite3_finalize(s);
    return std::unique_ptr<SqliteTable>(new SqliteTable(std::move(file), std::move(rows)));
}

SqliteTable::SqliteTable(std::unique_ptr<base::SqliteFile> file, std::vector<DateRow> rows)
    : file_(std::move(file)), rows_(std::move(rows)) {}

SqliteTable::~SqliteTable() = default;

std::optional<TableRow> SqliteTable::Find(int month, int day) const { return rows_.Find(month, day); }

PictureBytes SqliteTable::Picture(PictureField field) const {
    sqlite3* db = file_->Db();
    // The column name comes from the fixed list above, never from input.
    const std::string sql = std::string("SELECT \"") + FieldName(field) + "\" FROM t ORDER BY rowid LIMIT 1";
    sqlite3_stmt* s = nullptr;
    file_->NewBudget();
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        return base::Failure{FieldName(field), file_->Why()};
    }
    const int step = sqlite3_step(s);
    // Stays an empty string when the table has no row or the field is NULL or of zero length; only
    // a failed query step turns it into a failure.
    PictureBytes out = std::string();
    if (step == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(s, 0);
        const int size = sqlite3_column_bytes(s, 0);
        if (blob && size > 0) out = std::string(static_cast<const char*>(blob), static_cast<std::size_t>(size));
    } else if (step != SQLITE_DONE) {
        out = base::Failure{FieldName(field), file_->Why()};
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace lunovid::horoscope
