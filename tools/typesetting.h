// SPDX-License-Identifier: GPL-3.0-or-later
// Typesetting of the launcher's documents: a text document read from Markdown made fit
// to be printed, read and copied from.
#pragma once

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace lunovid::tools {

// The body and code fonts, no ligatures anywhere (a copied "fi" stays two letters);
// code, paths and program names monospaced and never broken across lines; no-break
// spaces after one-letter words and between a number and the word it counts; tables
// padded with a header row that repeats on every page.
void PrepareForPrint(QTextDocument& doc);

// The text with no-break spaces where a line must not break: after a one-letter word,
// between a number and what follows it, before a dash. Code is never passed here.
QString WithNoBreakSpaces(QString text);

// Prints the prepared document page by page with page numbers, a heading never left
// alone at the foot of a page. Returns the number of pages.
int PrintPaged(QTextDocument& doc, QPagedPaintDevice& device);

}  // namespace lunovid::tools
