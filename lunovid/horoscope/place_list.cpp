// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_list.h"

#include <QFile>
#include <QStringDecoder>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <iconv.h>

namespace lunovid::horoscope {

namespace {

// Returns no value when the converter is unavailable or a byte has no character in the code page;
// PlaceListFromBytes then skips that line.
std::optional<QString> FromWindows1251(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Characters of this code page take at most three bytes in UTF-8, so the output cannot run out
    // of room.
    QByteArray out(bytes.size() * 3 + 4, '\0');
    // iconv takes a pointer to non-const input but does not change the bytes.
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // Closed before the result is checked, so the converter is released on failure too.
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return std::nullopt;
    // outLeft counts the unused bytes, so this leaves just the converted text.
    out.truncate(out.size() - static_cast<int>(outLeft));
    return QString::fromUtf8(out);
}

// Removes control characters and plain spaces at both ends. A no-break space stays, unlike with
// QString::trimmed().
QString TrimControls(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20) ++b;
    while (e > b && s[e - 1].unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);  // decoding happens on conversion
    return !decoder.hasError();
}

}  // namespace


// Makes the lookup key for a place. HoroscopeData uses it both to fill its index and to search it.
QString NormalizedPlaceName(const QString& name) {
    QString n = name.trimmed().toLower();
    // Runs after toLower, so a capital Ё is covered as well.
    n.replace(QChar(0x0451), QChar(0x0435));  // ё -> е
    return n;
}

std::optional<QStringList> LoadPlaceList(const QString& path, QString* error, QStringList* skipped,
                                         QList<int>* lineNumbers) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("не удается прочитать %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    return PlaceListFromBytes(f.readAll(), path, skipped, lineNumbers);
}

QStringList PlaceListFromBytes(QByteArray bytes, const QString& path, QStringList* skipped, QList<int>* lineNumbers) {
    // A byte-order mark or text that is valid UTF-8 throughout is UTF-8; anything else
    // is Windows-1251, line by line, so that one bad line costs only itself.
    bool utf8 = IsValidUtf8(bytes);
    // The mark decides for UTF-8 even if some line is invalid; such lines are then skipped one by
    // one. It is removed so that it does not become part of the first name.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        utf8 = true;
    }
    // The pairs must go first: replacing '\r' alone would turn each "\r\n" into two line ends and
    // upset the line numbers.
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QStringList lines;
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // Blank lines are passed over without a message, but i still counts them, so reported
        // numbers match the file.
        if (raw[i].trimmed().isEmpty()) continue;
        auto skip = [&](const QString& why) {
            if (skipped) skipped->append(QStringLiteral("%1, строка %2: %3").arg(path).arg(i + 1).arg(why));
        };
        std::optional<QString> line;
        if (utf8) {
            // A new decoder for each line, so that an error in one does not carry over to the
            // next.
            QStringDecoder decoder(QStringDecoder::Utf8);
            line = decoder.decode(raw[i]);
            if (decoder.hasError()) line.reset();
        } else {
            line = FromWindows1251(raw[i]);
        }
        if (!line) {
            skip(utf8 ? QStringLiteral("текст не в кодировке UTF-8") : QStringLiteral("текст не в кодировке Windows-1251"));
            continue;
        }
        lines << *line;
        // Appended together with the line, so both lists have equal length when lineNumbers starts
        // empty; OpenPlaces relies on that.
        if (lineNumbers) lineNumbers->append(static_cast<int>(i + 1));
    }
    return lines;
}

QString CleanCoordinate(const QString& field, QChar decimalSeparator) {
    // Needs a degree sign; minutes and seconds are optional and may have a decimal comma or point.
    static const QRegularExpression dms(
        QStringLiteral(R"(^\s*([+-]?)\s*(\d{1,3})\s*°\s*(?:(\d{1,2}(?:[.,]\d+)?)\s*(?:'(?:\s*(\d{1,2}(?:[.,]\d+)?)\s*(?:''|"))?)?)?\s*$)"));
    const QRegularExpressionMatch m = dms.match(field);
    if (m.hasMatch()) {
        auto number = [](const QString& t) { return t.isEmpty() ? 0.0 : QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        const double minutes = number(m.captured(3));
        const double seconds = number(m.captured(4));
        // With 60 or more, the text is not taken as minutes and seconds but goes to the fallback
        // below: "55°80" becomes "55.80".
        if (minutes < 60.0 && seconds < 60.0) {
            double v = m.captured(2).toDouble() + minutes / 60.0 + seconds / 3600.0;
            // The sign is applied to the whole sum: -55°30' is -55.5, not -54.5.
            if (m.captured(1) == QLatin1String("-")) v = -v;
            // 55°45'30'' is 55 + 0.75 + 0.008333, giving "55.758333". With six decimals there is
            // always a point, so removing zeros stops there and 100 does not shrink to 1.
            QString text = QString::number(v, 'f', 6);
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
            return text.replace(QLatin1Char('.'), decimalSeparator);
        }
    }
    QString s = field;
    // The fallback treats the degree sign as the decimal separator.
    s.replace(QChar(0x00B0), decimalSeparator);
    // Cuts at the first apostrophe that does not follow another one. Starting at 1 keeps s[i - 1]
    // inside the text.
    for (int i = 1; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\'') && s[i - 1] != QLatin1Char('\'')) {
            s.truncate(i);
            break;
        }
    }
    return TrimControls(s);
}

PlaceFields ParsePlaceLine(const QString& line, QChar decimalSeparator) {
    // Empty parts do not count as fields, so two semicolons in a row act as one.
    const QStringList tokens = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A missing field reads as empty text; ReadCoordinate refuses that, so OpenPlaces skips a line
    // without both coordinates.
    auto token = [&](int i) { return i < tokens.size() ? tokens[i] : QString(); };
    return {TrimControls(token(0)), CleanCoordinate(token(1), decimalSeparator),
            CleanCoordinate(token(2), decimalSeparator), TrimControls(token(3))};
}

std::optional<double> ReadCoordinate(const QString& text) {
    QString s = TrimControls(text);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // Accepts "55", "55." and ".5" with an optional sign; exponents, "nan" and trailing text are
    // refused before the conversion.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    if (!number.match(s).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    // A run of digits too long for a double matches the pattern but is refused here.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace lunovid::horoscope
