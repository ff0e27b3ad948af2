// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch reads from a spreadsheet: which column is which (English or Russian
// names, any case, ё or е), the dates and times of its cells as spreadsheets save them,
// turned into the forms the birth's readers take, and one record's birth.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lunovid/birth/birth.h"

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

// One record's birth, or why there is none.
struct RecordBirth {
    std::optional<birth::Birth> birth;
    // Without a birth, the reason ("date: ..."), worded with the cells as written; with
    // one, the notes on how it was read ("note: ..."), or nothing.
    std::string error;
};

// The birth of a record of the header's width, read field by field: a row with either
// coordinate is read from its coordinates, one with neither from its place.
RecordBirth ReadRecordBirth(const std::vector<std::string>& fields, const BatchColumns& c, bool decimalComma,
                            const places::PlaceIndex* places, const birth::ZoneLookup& zones);

}  // namespace lunovid::cli
