// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_text.h"

#include <cstring>

namespace lunovid::app {

QString ZoneDescription(const places::PlaceZone& z) {
    const QString name = QString::fromStdString(z.name);
    QString text =
        name + (z.summerTime ? QStringLiteral(", летнее время") : QStringLiteral(", зимнее (стандартное) время"));
    if (z.kind == places::LocalTimeKind::Skipped) {
        text = name + QStringLiteral(": такого времени не было: часы переводились");
    } else if (z.kind == places::LocalTimeKind::Repeated) {
        text = name + QStringLiteral(": это время было дважды: взято ") +
               (z.summerTime ? QStringLiteral("летнее") : QStringLiteral("первое")) + QStringLiteral(" (") +
               QString::fromStdString(places::OffsetText(z.offsetMinutes)) + QLatin1Char(')');
    }
    if (z.uncertain) text += QStringLiteral("; до 1970 года база часовых поясов здесь неточна, проверьте");
    return text;
}

QString PlaceListProblemText(const places::FileProblem& p) {
    switch (p.kind) {
        case places::FileProblem::Kind::CannotOpen:
        case places::FileProblem::Kind::ReadFailed:
            return QString::fromLocal8Bit(std::strerror(p.error));
        case places::FileProblem::Kind::NotARegularFile:
            return QStringLiteral("это не обычный файл");
        case places::FileProblem::Kind::TooBig:
            return QStringLiteral("файл больше %1 МБ").arg(p.limit / (1024 * 1024));
    }
    return {};
}

}  // namespace lunovid::app
