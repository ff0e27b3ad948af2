// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace lunovid::desktop {

QString FormFontFamily() {
    const QStringList families = QFontDatabase::families();
    // The nearest to MS Sans Serif in width first.
    for (const QString& f :
         {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
          QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
        if (families.contains(f)) return f;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace lunovid::desktop
