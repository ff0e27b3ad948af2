// SPDX-License-Identifier: GPL-3.0-or-later
// The place list db/atlas.ini: one place a line, "name;latitude;longitude[;zone]",
// coordinates as degrees and minutes (55°45'), Windows-1251 text.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lunovid::horoscope {

// The lines of the file, decoded from Windows-1251, or UTF-8 after a byte-order mark or
// when the whole file is valid UTF-8. Lines end at CR LF, LF or CR; empty lines are
// dropped. A line that cannot be decoded is left out and described in *skipped
// ("path, строка N: why"); *lineNumbers gets the file's line number of each line kept.
// Nothing only when the file cannot be read.
std::optional<QStringList> LoadPlaceList(const QString& path, QString* error, QStringList* skipped = nullptr,
                                         QList<int>* lineNumbers = nullptr);

// The same from the bytes of the file; path only names it in *skipped.
QStringList PlaceListFromBytes(QByteArray bytes, const QString& path, QStringList* skipped = nullptr,
                               QList<int>* lineNumbers = nullptr);

// A place name as looked up: trimmed, lower case, ё read as е.
QString NormalizedPlaceName(const QString& name);

// "55°45'" -> "55,75" (degrees, minutes and optional seconds read as such, written as
// decimal degrees with the given separator). A text that is not of that form keeps the
// old treatment: the degree sign becomes the separator and the text is cut at the
// first apostrophe.
QString CleanCoordinate(const QString& field, QChar decimalSeparator);

struct PlaceFields {
    QString name;
    QString latitude;   // cleaned
    QString longitude;  // cleaned
    QString zone;       // IANA name when the line has one
};
// ";" separates fields; runs of ";" count as one and a leading ";" is skipped.
PlaceFields ParsePlaceLine(const QString& line, QChar decimalSeparator);

// A decimal number with a comma or a point, blanks allowed at the ends.
std::optional<double> ReadCoordinate(const QString& text);

}  // namespace lunovid::horoscope
