// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table as the desktop keeps it: table t of db/bd.sqlite.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "lunovid/horoscope/table.h"

namespace lunovid::horoscope {

// Table t of an SQLite file, opened read-only: nothing is ever written or created beside
// it. The rows are read once at opening; a picture is read when asked for.
class SqliteTable : public HoroscopeRows {
public:
    // The table, or why it cannot be read (the file, and SQLite's reason in English).
    static std::variant<std::unique_ptr<SqliteTable>, base::Failure> Open(const std::string& path);
    ~SqliteTable() override;

    std::optional<TableRow> Find(int month, int day) const override;
    PictureBytes Picture(PictureField field) const override;

private:
    SqliteTable(void* db, std::vector<DateRow> rows);
    void* db_;  // sqlite3*
    RowsInMemory rows_;
};

}  // namespace lunovid::horoscope
