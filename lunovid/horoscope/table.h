// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table t: the world and the circle of every birth date, and the pictures
// of its first row. The interpretation sees it through this interface, so that a build
// without SQLite can feed it rows made at build time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lunovid/base/failure.h"

namespace lunovid::horoscope {

enum class PictureField { Period, Massage, Gymnastics, AmuletMale, AmuletFemale };
const char* FieldName(PictureField f);  // "рас", "пмас", "гим", "моб", "жоб"

struct TableRow {
    std::string world;   // Mir
    std::string circle;  // Krug
};

struct DateRow {
    std::string month;  // Mont, as text
    std::string day;    // Day, as text
    TableRow row;
};

// A picture's bytes (empty when the field is empty), or what could not be read (the
// field's name) and why.
using PictureBytes = std::variant<std::string, base::Failure>;

class HoroscopeRows {
public:
    virtual ~HoroscopeRows() = default;
    // The first row in table order whose Mont and Day texts equal the plain decimal month
    // and day ("3", never "03"). Safe from several threads.
    virtual std::optional<TableRow> Find(int month, int day) const = 0;
    // The picture of the first row: its bytes (empty when the field is empty), or why it
    // could not be read.
    virtual PictureBytes Picture(PictureField field) const = 0;
};

// Rows held in memory (read from the table, or made at build time); no pictures.
class RowsInMemory : public HoroscopeRows {
public:
    explicit RowsInMemory(std::vector<DateRow> rows) : rows_(std::move(rows)) {}
    std::optional<TableRow> Find(int month, int day) const override;
    PictureBytes Picture(PictureField field) const override;
    const std::vector<DateRow>& Rows() const { return rows_; }

private:
    std::vector<DateRow> rows_;
};

// The table's source, data/horoscope.csv, as the build reads it into the desktop's file
// and the web page reads it: the header "Mont,Day,Mir,Krug", then one row a line of four
// fields separated by commas, the world b, c or h. Blank lines are passed over; lines
// may end in CR LF; a UTF-8 byte-order mark is passed over.
struct RowsReading {
    std::vector<DateRow> rows;
    std::string error;  // "line 12: four fields expected"; rows then empty
};
RowsReading ReadHoroscopeCsv(std::string_view text);

}  // namespace lunovid::horoscope
