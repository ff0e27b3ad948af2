// SPDX-License-Identifier: GPL-3.0-or-later
#include "typesetting.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lunovid::tools {
namespace {

constexpr QChar kNoBreakSpace(0x00A0);
// Joins two characters so that no line may break between them. It has no glyph and
// no width, and a PDF reader copies nothing for it.
constexpr QChar kWordJoiner(0x2060);

const QColor kHeadingColor(0x7a, 0x16, 0x16);
const QColor kCodeBackground(0xf2, 0xef, 0xe6);
const QColor kRuleColor(0x99, 0x99, 0x99);

// Lengths of formats (margins, padding) are in pixels of 1/96 inch, which the layout
// scales to its device; the typesetter thinks in points.
struct Units {
    qreal perPoint;
    qreal operator()(qreal points) const { return points * perPoint; }
};

QFont BodyFont() {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(11);
    // Latin and Cyrillic need no shaping; without it a font's "fi" and "ff" ligatures
    // stay two letters when a reader copies a word out of the PDF.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QTextCharFormat CodeFormat(QTextCharFormat format) {
    format.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
    format.setFontPointSize(9.5);
    format.setFontFixedPitch(true);
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    return format;
}

bool IsCodeBlock(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    return f.hasProperty(QTextFormat::BlockCodeFence) || f.hasProperty(QTextFormat::BlockCodeLanguage) ||
           (f.nonBreakableLines() && block.charFormat().fontFixedPitch());
}

// A code span as one unbreakable run: a word joiner after each character but a space,
// so that a line breaks only where the command itself has a space.
QString Unbreakable(const QString& code) {
    QString out;
    out.reserve(code.size() * 2);
    for (qsizetype i = 0; i < code.size(); ++i) {
        out += code[i];
        if (code[i] != QLatin1Char(' ') && i + 1 < code.size() && code[i + 1] != QLatin1Char(' ')) out += kWordJoiner;
    }
    return out;
}

void SetCodeBlock(QTextCursor cursor, const QTextBlock& block, Units pt) {
    cursor.setPosition(block.position());
    QTextBlockFormat format = block.blockFormat();
    format.setNonBreakableLines(true);
    format.setBackground(kCodeBackground);
    format.setLeftMargin(pt(14));
    format.setTopMargin(0);  // each line is a block of its own: no gaps between them
    format.setBottomMargin(0);
    cursor.setBlockFormat(format);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(CodeFormat(QTextCharFormat()));
}

void SetParagraph(QTextCursor cursor, const QTextBlock& block, Units pt) {
    // Where the text may not break, known before any change shifts the positions.
    const QString text = block.text();
    const QString spaced = WithNoBreakSpaces(text);
    struct Span {
        int start;
        int length;
        QTextCharFormat format;
    };
    std::vector<Span> code;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().fontFixedPitch()) code.push_back({f.position(), f.length(), f.charFormat()});
    }
    const auto inCode = [&](int position) {
        return std::any_of(code.begin(), code.end(),
                           [&](const Span& s) { return position >= s.start && position < s.start + s.length; });
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int position = block.position() + int(i);
        if (spaced[i] == text[i] || inCode(position)) continue;
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QString(spaced[i]), cursor.charFormat());
    }
    // Code spans from the last, so that the earlier positions stay.
    for (auto s = code.rbegin(); s != code.rend(); ++s) {
        cursor.setPosition(s->start);
        cursor.setPosition(s->start + s->length, QTextCursor::KeepAnchor);
        const QString span = cursor.selectedText();
        cursor.insertText(Unbreakable(span), CodeFormat(s->format));
    }
    const int level = block.blockFormat().headingLevel();
    if (level > 0) {
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(pt(level == 1 ? 0 : 10));
        format.setBottomMargin(pt(4));
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat color;
        color.setForeground(kHeadingColor);
        cursor.mergeCharFormat(color);
    }
}

void SetTable(QTextTable& table, Units pt) {
    QTextTableFormat format = table.format();
    format.setCellPadding(pt(4));
    format.setCellSpacing(0);
    format.setBorder(pt(0.6));
    format.setBorderBrush(kRuleColor);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setHeaderRowCount(1);
    format.setTopMargin(pt(4));
    format.setBottomMargin(pt(8));
    table.setFormat(format);
    for (int column = 0; column < table.columns(); ++column) {
        QTextTableCell cell = table.cellAt(0, column);
        QTextCharFormat header = cell.format();
        header.setBackground(kCodeBackground);
        cell.setFormat(header);
    }
}

void SetTables(QTextFrame& frame, Units pt) {
    for (QTextFrame* child : frame.childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) SetTable(*table, pt);
        SetTables(*child, pt);
    }
}

void PrepareForPrint(QTextDocument& doc, Units pt) {
    doc.setDefaultFont(BodyFont());
    doc.setDocumentMargin(0);
    doc.setUseDesignMetrics(true);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // Blocks are collected first: the changes split and merge fragments, never blocks.
    std::vector<int> starts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) starts.push_back(b.position());
    for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
        const QTextBlock block = doc.findBlock(*s);
        if (IsCodeBlock(block)) {
            SetCodeBlock(cursor, block, pt);
        } else {
            SetParagraph(cursor, block, pt);
        }
    }
    SetTables(*doc.rootFrame(), pt);
    cursor.endEditBlock();
}

// The page on which a document position lies.
int PageOf(const QTextDocument& doc, qreal y) { return int(y / doc.pageSize().height()); }

// Moves to the next page every heading whose following text begins on the next one,
// until none is left alone; each move can leave another one so, hence the rounds.
void KeepHeadingsWithText(QTextDocument& doc) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (int round = 0; round < 50; ++round) {
        bool moved = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
            const QTextBlock next = b.next();
            if (b.blockFormat().headingLevel() == 0 || !next.isValid() ||
                b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            layout->documentSize();  // the whole layout, after the last move
            const QRectF heading = layout->blockBoundingRect(b);
            const QRectF text = layout->blockBoundingRect(next);
            qreal firstLineBottom = text.bottom();
            if (next.layout() && next.layout()->lineCount() > 0) {
                const QTextLine line = next.layout()->lineAt(0);
                firstLineBottom = text.top() + line.y() + line.height();
            }
            if (PageOf(doc, heading.top()) == PageOf(doc, firstLineBottom - 1)) continue;
            QTextCursor cursor(b);
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.mergeBlockFormat(format);
            moved = true;
        }
        if (!moved) return;
    }
}

}  // namespace

QString WithNoBreakSpaces(QString text) {
    // A one-letter word (в, к, с, о, у, и, а, я) stays with the word after it; so does
    // a number (with its degree sign or percent) with the word or number it counts, and
    // a dash with the word before it.
    static const QRegularExpression oneLetter(QStringLiteral("(?<![\\p{L}\\p{N}\\-'’])\\p{L}(?= \\S)"));
    static const QRegularExpression number(QStringLiteral("(?<![\\p{L}])[\\p{N}°′%](?= [\\p{L}\\p{N}])"));
    static const QRegularExpression dash(QStringLiteral("\\S(?= —)"));
    for (const QRegularExpression* rule : {&oneLetter, &number, &dash}) {
        for (auto m = rule->globalMatch(text); m.hasNext();) {
            const qsizetype space = m.next().capturedEnd();
            text[space] = kNoBreakSpace;
        }
    }
    return text;
}

int PrintPaged(QTextDocument& doc, QPagedPaintDevice& device) {
    doc.documentLayout()->setPaintDevice(&device);
    PrepareForPrint(doc, Units{96.0 / 72.0});
    const qreal footer = 22 * device.logicalDpiY() / 72.0;  // in the device's own units
    const QSizeF page(device.width(), device.height() - footer);
    doc.setPageSize(page);
    KeepHeadingsWithText(doc);

    QPainter painter(&device);
    QFont numberFont = BodyFont();
    numberFont.setPointSizeF(9);
    // The layout runs lazily; the document's size makes it finish first.
    const int pages = std::max(1, int(std::ceil(doc.size().height() / page.height() - 1e-6)));
    for (int i = 0; i < pages; ++i) {
        if (i > 0) device.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
        painter.setFont(numberFont);
        painter.setPen(kRuleColor);
        painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::number(i + 1));
    }
    return pages;
}

}  // namespace lunovid::tools
