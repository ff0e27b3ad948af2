// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the four buttons, drawn from their text sources in data/pictures/.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace lunovid::tools {

struct PictureSource {
    QString field, title, figure, page;
    QStringList paragraphs;     // plain paragraphs, in order
    QList<QStringList> steps;   // "step: a | b | c ..." lines, split at "|"
    QList<QStringList> worlds;  // "world: code | name | meaning"
};

// Reads a source; an error text in *error when it is not of the form.
PictureSource ReadPictureSource(const QString& path, QString* error);

// The whole page: A4 (794 x 1123) or A5 (559 x 794) at 96 dpi. Empty with *error set
// for a figure it does not know.
QImage DrawPicture(const PictureSource& s, QString* error);

}  // namespace lunovid::tools
