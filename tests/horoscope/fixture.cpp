// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace lunovid::test {

namespace {
// Fills a folder with the two files the window tests read: db/atlas.ini, written byte for byte,
// and db/bd.sqlite, built through Qt's SQLite driver. MakeDataFolder creates the db folder first,
// then each file its options ask for, and returns the path it was given. Jpeg encodes a picture of
// one colour in memory, which goes into the first table row as a BLOB.
QByteArray Jpeg(QColor color, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPEG");
    return bytes;
}
}  // namespace

QString MakeDataFolder(const QString& dir, const FixtureOptions& o) {
    QDir(dir).mkpath(QStringLiteral("db"));
    if (o.atlas) {
        QFile f(dir + QStringLiteral("/db/atlas.ini"));
        f.open(QIODevice::WriteOnly);
        // Windows-1251: "Москва", the degree sign is 0xB0.
        f.write(
            "\xCC\xEE\xF1\xEA\xE2\xE0; 55\xB0"
            "45'; 37\xB0"
            "37'30'';Europe/Moscow\r\n");
        // The literals break after \xB0 because a hex escape takes every hex digit that follows:
        // "\xB037" would be one escape too large for a char. This place has an empty second field,
        // no seconds and no time zone.
        f.write(
            "A;;55\xB0"
            "45';37\xB0"
            "37'\r\n");
        // The line starts with the separator, so its name is empty.
        f.write(
            ";55\xB0"
            "45';37\xB0"
            "37'\r\n");
        // Degrees below zero, and a line that ends in \n alone.
        f.write(
            "South;-33\xB0"
            "52';151\xB0"
            "13'\n");
    }
    if (o.database) {
        // Qt keeps connections in one list for the whole program, so the folder is part of the
        // name to keep two fixtures apart.
        const QString name = QStringLiteral("fixture-") + dir;
        {
            // The database and the query live in this inner block because both must be gone before
            // removeDatabase, or Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir + QStringLiteral("/db/bd.sqlite"));
            db.open();
            QSqlQuery q(db);
            if (o.tableT) {
                q.exec(
                    QStringLiteral("CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT, \"рас\" BLOB, "
                                   "\"пмас\" BLOB, \"гим\" BLOB, \"моб\" BLOB, \"жоб\" BLOB)"));
                // Values are bound by position, so the addBindValue calls below must keep the
                // column order.
                q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                const struct {
                    const char *mont, *day, *mir, *krug;
                } rows[] = {
                    {"1", "1", "b", "Морозному"}, {"3", "8", "c", "Огненному"}, {"03", "9", "b", "Водному"},
                    {"3", "10", "B", "Водному"},  {"3", "8", "h", "Второму"},   {"7", "15", "h", "Огненному"},
                };
                bool first = true;
                for (const auto& r : rows) {
                    q.addBindValue(QString::fromUtf8(r.mont));
                    q.addBindValue(QString::fromUtf8(r.day));
                    q.addBindValue(QString::fromUtf8(r.mir));
                    q.addBindValue(QString::fromUtf8(r.krug));
                    // A null of type QByteArray is stored as NULL, so rows after the first have no
                    // pictures.
                    const QVariant none{QMetaType(QMetaType::QByteArray)};
                    q.addBindValue(first ? QVariant(Jpeg(Qt::red, {40, 60})) : none);
                    q.addBindValue(first ? QVariant(Jpeg(Qt::green, {40, 60})) : none);
                    q.addBindValue(first ? QVariant(Jpeg(Qt::blue, {40, 60})) : none);
                    q.addBindValue(first ? QVariant(Jpeg(Qt::yellow, {60, 40})) : none);
                    // "GIF89a" is only the signature of a GIF: six bytes, neither NULL nor empty,
                    // with no image behind them.
                    q.addBindValue(first ? (o.emptyFemaleAmulet ? QVariant(QByteArray("GIF89a"))
                                                                : QVariant(Jpeg(Qt::cyan, {60, 40})))
                                         : none);
                    q.exec();
                    first = false;
                }
            } else {
                q.exec(QStringLiteral("CREATE TABLE other (x TEXT)"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return dir;
}

}  // namespace lunovid::test
