// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own content as users see it: the pictures fill their pages, and no
// picture, document, window or launcher text calls itself a sample.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
