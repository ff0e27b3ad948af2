// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own content as users see it: the pictures fill their pages, no picture,
// document, window or launcher text calls itself a sample, and the documents are set
// so that a reader can copy out of them what they name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

#include "typesetting.h"

namespace {

// How long a test waits for a program that answers within a second or two: only a hang
// takes this long, however busy the machine.
constexpr int kHangMs = 120000;

const QString kDist = QStringLiteral(LUNOVID_DIST);
const QString kSource = QStringLiteral(LUNOVID_SOURCE);

bool Placeholder(const QString& text) {
    const QString t = text.toLower();
    return t.contains(QStringLiteral("образец")) || t.contains(QStringLiteral("замените"));
}

TEST(Pictures, FillTheirPages) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("content"));
    db.setDatabaseName(kDist + QStringLiteral("/db/bd.sqlite"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"рас\", \"пмас\", \"гим\", \"моб\", \"жоб\" FROM t LIMIT 1")));
    ASSERT_TRUE(q.next());
    const QColor paper(252, 248, 236);
    for (int field = 0; field < 5; ++field) {
        SCOPED_TRACE(field);
        QImage page;
        ASSERT_TRUE(page.loadFromData(q.value(field).toByteArray(), "JPEG"));
        // Rows inside the page's frame that carry anything but paper.
        const int margin = page.width() / 14;
        int filled = 0, rows = 0;
        for (int y = margin; y < page.height() - margin; ++y, ++rows) {
            int ink = 0;
            for (int x = margin; x < page.width() - margin; ++x) {
                const QColor c = page.pixelColor(x, y);
                ink += std::abs(c.red() - paper.red()) + std::abs(c.green() - paper.green()) +
                           std::abs(c.blue() - paper.blue()) >
                       40;
            }
            filled += ink >= 3;
        }
        EXPECT_GT(3.0 * filled, 2.0 * rows) << filled << " of " << rows << " rows";
    }
    db.close();
}

TEST(Texts, NoneCallsItselfASample) {
    QStringList files;
    for (const QString& dir : {QStringLiteral("data/pictures"), QStringLiteral("data/docs"),
                               QStringLiteral("lunovid/app"), QStringLiteral("start")}) {
        for (const QString& name : QDir(kSource + "/" + dir).entryList(QDir::Files)) {
            if (name == QLatin1String("README.md")) continue;  // for maintainers
            files << kSource + "/" + dir + "/" + name;
        }
    }
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(Placeholder(QString::fromUtf8(f.readAll()))) << path.toStdString();
    }
    // And the documents as they are built.
    const QStringList pdfs = QDir(kDist + "/db").entryList({QStringLiteral("*.pdf")});
    EXPECT_EQ(pdfs.size(), 8);
    for (const QString& pdf : pdfs) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {kDist + "/db/" + pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(kHangMs));
        EXPECT_FALSE(Placeholder(QString::fromUtf8(p.readAllStandardOutput()))) << pdf.toStdString();
    }
}

QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Squeezed(QString text) {
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.replace(space, QStringLiteral(" ")).trimmed();
}

struct Source {
    QString name;          // without .md
    QStringList code;      // code spans and the lines of code blocks
    QStringList headings;  // as printed
};

std::vector<Source> Sources() {
    std::vector<Source> sources;
    const QDir dir(kSource + "/data/docs");
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    for (const QString& name : dir.entryList({QStringLiteral("0*.md")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        Source s{QFileInfo(name).completeBaseName(), {}, {}};
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("    ")) && !line.trimmed().isEmpty()) {
                s.code << Squeezed(line);
                continue;
            }
            for (auto m = span.globalMatch(line); m.hasNext();) s.code << Squeezed(m.next().captured(1));
            if (line.startsWith(QLatin1Char('#'))) {
                s.headings << Squeezed(QString(line).remove(QRegularExpression(QStringLiteral("^#+"))))
                                  .remove(QLatin1Char('*'))
                                  .remove(QLatin1Char('`'));
            }
        }
        sources.push_back(s);
    }
    return sources;
}

// What a reader copies out of a document is what it names: no ligature glyph stands
// for two letters, and no command, option or path is broken across lines.
TEST(Documents, GiveBackWhatTheyNameWhenCopied) {
    int checked = 0;
    for (const Source& s : Sources()) {
        SCOPED_TRACE(s.name.toStdString());
        const QString text = PdfText(kDist + "/db/" + s.name + ".pdf");
        ASSERT_FALSE(text.isEmpty());
        for (QChar c : text) EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << "a ligature";
        const QString squeezed = Squeezed(text);
        for (const QString& code : s.code) {
            ++checked;
            EXPECT_TRUE(squeezed.contains(code)) << code.toStdString() << " does not come back from the PDF";
        }
    }
    EXPECT_GT(checked, 40);
}

// No line ends with a one-letter word or with a number whose word begins the next
// line, and no page ends with a heading.
TEST(Documents, KeepWordsAndHeadingsWithTheirText) {
    static const QRegularExpression oneLetter(QStringLiteral("(^|[\\s\\x{00A0}(«])\\p{L}$"));
    static const QRegularExpression number(QStringLiteral("\\d$"));
    static const QRegularExpression word(QStringLiteral("^\\p{Ll}"));
    for (const Source& s : Sources()) {
        SCOPED_TRACE(s.name.toStdString());
        const QStringList pages = PdfText(kDist + "/db/" + s.name + ".pdf").split(QLatin1Char('\f'));
        ASSERT_GT(pages.size(), 1);
        for (const QString& page : pages) {
            QStringList lines;
            for (const QString& l : page.split(QLatin1Char('\n')))
                if (!l.trimmed().isEmpty()) lines << l.trimmed();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                EXPECT_FALSE(oneLetter.match(lines[i]).hasMatch()) << lines[i].toStdString();
                if (i + 1 < lines.size()) {
                    EXPECT_FALSE(number.match(lines[i]).hasMatch() && word.match(lines[i + 1]).hasMatch())
                        << lines[i].toStdString() << " | " << lines[i + 1].toStdString();
                }
            }
            // The last line is the page number; the one before it is no heading's end.
            if (lines.size() < 2) continue;
            const QString last = Squeezed(lines[lines.size() - 2]);
            for (const QString& heading : s.headings)
                EXPECT_FALSE(heading.endsWith(last)) << "the page ends with the heading " << heading.toStdString();
        }
    }
}

TEST(Typesetting, KeepsShortWordsAndNumbersWithTheNextWord) {
    const struct {
        const char* text;
        const char* set;  // ~ for a no-break space
    } cases[] = {
        {"в Москве и в Омске", "в~Москве и~в~Омске"},
        {"около 120 000 мест", "около 120~000~мест"},
        {"в 50 км от 60° широты", "в~50~км от 60°~широты"},
        {"Явь (c) и Навь (h)", "Явь (c) и~Навь (h)"},
        {"лунный день — это", "лунный день~— это"},
        {"A5 страница, 2, 3", "A5 страница, 2, 3"},
        {"Лунный день = 1 + число", "Лунный день = 1 + число"},
        {"с. Ивановка", "с. Ивановка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString expected = QString::fromUtf8(c.set);
        expected.replace(QLatin1Char('~'), QChar(0x00A0));
        EXPECT_EQ(lunovid::tools::WithNoBreakSpaces(QString::fromUtf8(c.text)), expected);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
