// SPDX-License-Identifier: GPL-3.0-or-later
#include "table.h"

namespace lunovid::horoscope {

// Names the picture columns, parses the CSV source into date rows and finds a date among rows held
// in memory. The parser checks the header first, then each row, and stops at the first error. It
// keeps month and day as written, and the lookup compares them as text. The column names serve
// both SqliteTable's query and the failure messages.
const char* FieldName(PictureField f) {
    switch (f) {
        case PictureField::Period:
            return "рас";
        case PictureField::Massage:
            return "пмас";
        case PictureField::Gymnastics:
            return "гим";
        case PictureField::AmuletMale:
            return "моб";
        case PictureField::AmuletFemale:
            return "жоб";
    }
    return "";
}

// Scans from the front, so the first of duplicate dates wins: Find(3, 7) looks for the texts "3"
// and "7".
std::optional<TableRow> RowsInMemory::Find(int month, int day) const {
    const std::string m = std::to_string(month), d = std::to_string(day);
    for (const DateRow& r : rows_) {
        if (r.month == m && r.day == d) return r.row;
    }
    return std::nullopt;
}

RowsReading ReadHoroscopeCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    RowsReading out;
    // Rows already read are dropped, so an error never comes with part of a table.
    auto fail = [&](int line, const std::string& why) {
        out.rows.clear();
        out.error = "line " + std::to_string(line) + ": " + why;
        return out;
    };
    auto trimmed = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    int number = 0;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are passed over, so that errors give the line's number in the
        // text.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (header) {
            if (trimmed(line) != "Mont,Day,Mir,Krug") return fail(number, "the header must be Mont,Day,Mir,Krug");
            header = false;
            continue;
        }
        if (trimmed(line).empty()) continue;
        std::vector<std::string> f;
        // Empty fields are kept: "1,2,b," gives four fields, the last one empty, and "1,2,b" gives
        // three and is refused. Quotes have no special meaning.
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            f.emplace_back(
                line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        if (f.size() != 4) return fail(number, "four fields expected");
        if (f[2] != "b" && f[2] != "c" && f[2] != "h") return fail(number, "the world must be b, c or h");
        out.rows.push_back({f[0], f[1], {f[2], f[3]}});
    }
    // Only an empty text, or a byte-order mark alone, gets here with the header still awaited.
    if (header) return fail(1, "the header must be Mont,Day,Mir,Krug");
    if (out.rows.empty()) return fail(number, "no rows");
    return out;
}

PictureBytes RowsInMemory::Picture(PictureField field) const {
    return base::Failure{FieldName(field), "this table has no pictures"};
}

}  // namespace lunovid::horoscope
