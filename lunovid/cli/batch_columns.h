// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch reads from a spreadsheet: which column is which (English or Russian
// names, any case, ё or е), and the dates and times of its cells as spreadsheets save
// them, turned into the forms the birth's readers take.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lunovid::cli {

struct BatchColumns {
    int date = -1, time = -1, zone = -1, lat = -1, lon = -1, place = -1;
    int lunarDay = -1;  // a lunar day one knows, as --lunar-day; -1 when absent or not read
    bool Coordinates() const { return lat >= 0 || lon >= 0; }
};

// The header's columns; an error text, naming the columns understood, when one that is
// needed is missing. A place column without the place list is an error only where
// nothing else gives the place.
std::variant<BatchColumns, std::string> FindBatchColumns(const std::vector<std::string>& header, bool havePlaceList,
                                                         const std::string& name);

// A cell's text as the birth's readers take it, with a note on how it was read or why
// it is refused.
struct CellText {
    std::string text;   // the cell as it is, or its date (DD.MM.YYYY) or time (HH:MM)
    std::string note;   // a two-digit year, and the century it was given
    std::string error;  // a spreadsheet's form that cannot be taken as it stands
};

// DD.MM.YYYY as it is; DD.MM.YY (00-29 as 2000-2029, 30-99 as 1930-1999, as LibreOffice
// and Excel read two digits); YYYY-MM-DD; any of them with a time of day 0:00 or
// 0:00:00 after a space, which a date cell of an xlsx carries. Other text as it is.
CellText SheetDate(std::string_view cell);

// HH:MM:SS with seconds 00 as HH:MM; other seconds are refused, a birth being read to
// the minute. Other text as it is.
CellText SheetTime(std::string_view cell);

}  // namespace lunovid::cli
