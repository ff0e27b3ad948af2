// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table as the desktop keeps it: table t of db/bd.sqlite.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "lunovid/base/sqlite_file.h"
#include "lunovid/horoscope/table.h"

namespace lunovid::horoscope {

// Table t of an SQLite file, opened read-only: nothing is ever written or created beside
// it. The rows are read once at opening (at most 366, their texts short); a picture is
// read when asked for. A query that does not end (t a view over an endless one) is
// stopped, with the reason.
class SqliteTable : public HoroscopeRows {
public:
    // The table, or why it cannot be read (the file, and SQLite's reason in English).
    static std::variant<std::unique_ptr<SqliteTable>, base::Failure> Open(const std::string& path);
    ~SqliteTable() override;

    std::optional<TableRow> Find(int month, int day) const override;
    PictureBytes Picture(PictureField field) const override;

private:
    SqliteTable(std::unique_ptr<base::SqliteFile> file, std::vector<DateRow> rows);
    std::unique_ptr<base::SqliteFile> file_;
    RowsInMemory rows_;
};

}  // namespace lunovid::horoscope
