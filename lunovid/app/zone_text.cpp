// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_text.h"

#include <QLocale>

#include <cstring>

namespace lunovid::app {

QString ZoneDescription(const zones::PlaceZone& z) {
    const QString name = QString::fromStdString(z.name);
    QString text =
        name + (z.summerTime ? QStringLiteral(", летнее время") : QStringLiteral(", зимнее (стандартное) время"));
    if (z.kind == zones::LocalTimeKind::Skipped) {
        text = name + QStringLiteral(": такого времени не было: часы переводились");
    } else if (z.kind == zones::LocalTimeKind::Repeated) {
        text = name + QStringLiteral(": это время было дважды: взято ") +
               (z.summerTime ? QStringLiteral("летнее") : QStringLiteral("первое")) + QStringLiteral(" (") +
               QString::fromStdString(zones::OffsetText(z.offsetMinutes)) + QLatin1Char(')');
    }
    if (z.uncertain) text += QStringLiteral("; до 1970 года база часовых поясов здесь неточна, проверьте");
    return text;
}

QString PlaceListProblemText(const base::FileProblem& p) {
    switch (p.kind) {
        case base::FileProblem::Kind::CannotOpen:
        case base::FileProblem::Kind::ReadFailed:
            return QString::fromLocal8Bit(std::strerror(p.error));
        case base::FileProblem::Kind::NotARegularFile:
            return QStringLiteral("это не обычный файл");
        case base::FileProblem::Kind::TooBig:
            return QStringLiteral("файл больше %1 МБ").arg(p.limit / (1024 * 1024));
        case base::FileProblem::Kind::TooManyLines:
            return QStringLiteral("в файле больше %1 строк")
                .arg(QLocale(QLocale::Russian).toString(qulonglong(p.limit)));
    }
    return {};
}

}  // namespace lunovid::app
