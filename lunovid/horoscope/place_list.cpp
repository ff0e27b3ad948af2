// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_list.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <iconv.h>

namespace lunovid::horoscope {

namespace {

std::optional<QString> FromWindows1251(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    QByteArray out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return std::nullopt;
    out.truncate(out.size() - static_cast<int>(outLeft));
    return QString::fromUtf8(out);
}

QString TrimControls(const QString& s) {
    int b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20) ++b;
    while (e > b && s[e - 1].unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

}  // namespace

std::optional<QStringList> LoadPlaceList(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("не удается прочитать %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        const auto decoded = FromWindows1251(bytes);
        if (!decoded) {
            *error = QStringLiteral("%1: текст не в кодировке Windows-1251").arg(path);
            return std::nullopt;
        }
        text = *decoded;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    return lines;
}

QString CleanCoordinate(const QString& field, QChar decimalSeparator) {
    static const QRegularExpression dms(
        QStringLiteral(R"(^\s*([+-]?)\s*(\d{1,3})\s*°\s*(?:(\d{1,2}(?:[.,]\d+)?)\s*(?:'(?:\s*(\d{1,2}(?:[.,]\d+)?)\s*(?:''|"))?)?)?\s*$)"));
    const QRegularExpressionMatch m = dms.match(field);
    if (m.hasMatch()) {
        auto number = [](const QString& t) { return t.isEmpty() ? 0.0 : QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        const double minutes = number(m.captured(3));
        const double seconds = number(m.captured(4));
        if (minutes < 60.0 && seconds < 60.0) {
            double v = m.captured(2).toDouble() + minutes / 60.0 + seconds / 3600.0;
            if (m.captured(1) == QLatin1String("-")) v = -v;
            QString text = QString::number(v, 'f', 6);
            while (text.endsWith(QLatin1Char('0'))) text.chop(1);
            if (text.endsWith(QLatin1Char('.'))) text.chop(1);
            return text.replace(QLatin1Char('.'), decimalSeparator);
        }
    }
    QString s = field;
    s.replace(QChar(0x00B0), decimalSeparator);
    for (int i = 1; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\'') && s[i - 1] != QLatin1Char('\'')) {
            s.truncate(i);
            break;
        }
    }
    return TrimControls(s);
}

PlaceFields ParsePlaceLine(const QString& line, QChar decimalSeparator) {
    const QStringList tokens = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto token = [&](int i) { return i < tokens.size() ? tokens[i] : QString(); };
    return {TrimControls(token(0)), CleanCoordinate(token(1), decimalSeparator),
            CleanCoordinate(token(2), decimalSeparator), TrimControls(token(3))};
}

std::optional<double> ReadCoordinate(const QString& text) {
    QString s = TrimControls(text);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    if (!number.match(s).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace lunovid::horoscope
