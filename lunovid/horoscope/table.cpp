// SPDX-License-Identifier: GPL-3.0-or-later
#include "table.h"

namespace lunovid::horoscope {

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

std::optional<TableRow> RowsInMemory::Find(int month, int day) const {
    const std::string m = std::to_string(month), d = std::to_string(day);
    for (const DateRow& r : rows_) {
        if (r.month == m && r.day == d) return r.row;
    }
    return std::nullopt;
}

PictureBytes RowsInMemory::Picture(PictureField) const { return {false, {}, "this table has no pictures"}; }

}  // namespace lunovid::horoscope
