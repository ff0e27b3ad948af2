// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table t of db/bd.sqlite, opened read-only.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lunovid::horoscope {

enum class PictureField { Period, Massage, Gymnastics, AmuletMale, AmuletFemale };
QString FieldName(PictureField f);  // "рас", "пмас", "гим", "моб", "жоб"

struct TableRow {
    QString world;   // Mir
    QString circle;  // Krug
};

struct DateRow {
    QString month;  // Mont, as text
    QString day;    // Day, as text
    TableRow row;
};

// The first row whose texts equal the plain decimal month and day ("3", never "03").
std::optional<TableRow> FindInRows(const QList<DateRow>& rows, int month, int day);

class HoroscopeTable {
public:
    HoroscopeTable();
    ~HoroscopeTable();
    HoroscopeTable(const HoroscopeTable&) = delete;
    HoroscopeTable& operator=(const HoroscopeTable&) = delete;

    // Opens the file read-only and checks that table t can be read.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return open_; }

    // The first row in table order whose Mont and Day texts equal the plain decimal
    // month and day ("3", never "03"). Sets *error on a database failure.
    std::optional<TableRow> Find(int month, int day, QString* error) const;

    // Every row's date, world and circle, in table order.
    std::optional<QList<DateRow>> Rows(QString* error) const;

    // The picture of the first row; empty when the field is empty.
    std::optional<QByteArray> Picture(PictureField field, QString* error) const;

private:
    QString connection_;
    bool open_ = false;
};

}  // namespace lunovid::horoscope
