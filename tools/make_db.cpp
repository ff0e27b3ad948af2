// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the horoscope database db/bd.sqlite from data/horoscope.csv and draws the
// pictures of the first row from the text sources in data/pictures/.
//   make_db HOROSCOPE_CSV PICTURES_DIR OUTPUT
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <map>

#include "lunovid/horoscope/table.h"
#include "pictures.h"

namespace {

// Turns the CSV rows and the picture sources into one SQLite file. Both inputs are read, and the
// pictures drawn as JPEG bytes in memory, before the database is opened, so bad input ends the run
// with the old output untouched. The rows then go into a temporary file, which replaces the output
// at the end. Errors found on the way print a message and exit with status 1.
[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "make_db: %s\n", qPrintable(message));
    std::exit(1);
}

// The image is encoded into the byte array through the buffer, with no file on disk. A picture
// that cannot be drawn or encoded ends the program here, so the caller needs no check.
QByteArray DrawPage(const lunovid::tools::PictureSource& s) {
    QString error;
    const QImage image = lunovid::tools::DrawPicture(s, &error);
    if (image.isNull()) Fail(error);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) Fail("cannot encode JPEG (is the Qt JPEG plugin installed?)");
    return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, because Qt picks its platform plugin while
    // constructing it. With this one the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) Fail("usage: make_db HOROSCOPE_CSV PICTURES_DIR OUTPUT");
    const QString csvPath = QString::fromLocal8Bit(argv[1]);
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QString output = QString::fromLocal8Bit(argv[3]);

    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) Fail(csvPath + ": " + csv.errorString());
    // The web page reads the same source with the same reader.
    const QByteArray text = csv.readAll();
    const lunovid::horoscope::RowsReading reading =
        lunovid::horoscope::ReadHoroscopeCsv(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!reading.error.empty()) Fail(csvPath + ", " + QString::fromStdString(reading.error));
    struct Row {
        QString mont, day, mir, krug;
    };
    QList<Row> rows;
    for (const lunovid::horoscope::DateRow& r : reading.rows) {
        rows.append({QString::fromStdString(r.month), QString::fromStdString(r.day),
                     QString::fromStdString(r.row.world), QString::fromStdString(r.row.circle)});
    }

    std::map<QString, QByteArray> images;
    // A picture is filed under the field named inside its source, not under its file name. If two
    // sources name the same field, the later file name wins.
    for (const QString& name : pictures.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QString error;
        const lunovid::tools::PictureSource s = lunovid::tools::ReadPictureSource(pictures.filePath(name), &error);
        if (!error.isEmpty()) Fail(error);
        images[s.field] = DrawPage(s);
    }
    // The insert below fills columns by position, so this order must match the picture columns of
    // CREATE TABLE.
    const QStringList fields{QStringLiteral("рас"), QStringLiteral("пмас"), QStringLiteral("гим"),
                             QStringLiteral("моб"), QStringLiteral("жоб")};
    for (const QString& f : fields) {
        if (!images.count(f)) Fail("no picture source for field " + f);
    }

    // Build beside the target and move it in place, so a failed build leaves no half file.
    const QString temp = output + QStringLiteral(".tmp");
    // A file left by a failed run already holds table t, and CREATE TABLE would fail on it.
    QFile::remove(temp);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make_db"));
        db.setDatabaseName(temp);
        if (!db.open()) Fail(db.lastError().text());
        QSqlQuery q(db);
        auto exec = [&](const QString& sql) {
            if (!q.exec(sql)) Fail(sql + ": " + q.lastError().text());
        };
        exec(
            QStringLiteral("CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT, "
                           "\"рас\" BLOB, \"пмас\" BLOB, \"гим\" BLOB, \"моб\" BLOB, \"жоб\" BLOB)"));
        // One transaction covers all the rows; otherwise SQLite would commit each insert
        // separately, which is much slower.
        db.transaction();
        if (!q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))) Fail(q.lastError().text());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            q.addBindValue(rows[i].mont);
            q.addBindValue(rows[i].day);
            q.addBindValue(rows[i].mir);
            q.addBindValue(rows[i].krug);
            // Only the first row carries the pictures. Later rows get a typed null in each of
            // these columns.
            for (const QString& f : fields)
                q.addBindValue(i == 0 ? QVariant(images[f]) : QVariant(QMetaType(QMetaType::QByteArray)));
            if (!q.exec()) Fail(q.lastError().text());
        }
        db.commit();
        db.close();
    }
    // The block above has ended, so the connection and its query are gone; Qt warns when a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("make_db"));
    // QFile::rename does not overwrite an existing file, so the old output has to go first.
    QFile::remove(output);
    if (!QFile::rename(temp, output)) Fail("cannot move " + temp + " to " + output);
    return 0;
}
