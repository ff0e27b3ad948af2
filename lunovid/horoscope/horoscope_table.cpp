// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoscope_table.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace lunovid::horoscope {

// These are the column names that Picture puts into its query, so they must match table t exactly.
// A new enumerator needs a case here, or it yields an empty name.
QString FieldName(PictureField f) {
    switch (f) {
        case PictureField::Period:
            return QStringLiteral("рас");
        case PictureField::Massage:
            return QStringLiteral("пмас");
        case PictureField::Gymnastics:
            return QStringLiteral("гим");
        case PictureField::AmuletMale:
            return QStringLiteral("моб");
        case PictureField::AmuletFemale:
            return QStringLiteral("жоб");
    }
    return {};
}

// Qt keeps connections in one registry by name, so each object needs a name of its own. The
// counter is atomic so that objects made in different threads get different names.
HoroscopeTable::HoroscopeTable() {
    static QAtomicInt counter;
    connection_ = QStringLiteral("horoscope-%1").arg(counter.fetchAndAddRelaxed(1));
}

HoroscopeTable::~HoroscopeTable() {
    // The constructor only chooses the name; the connection exists once Open has got past its file
    // check.
    if (QSqlDatabase::contains(connection_)) {
        // The handle is a temporary that is gone by the end of this statement; Qt requires that no
        // handle is left when the connection is removed. The false argument keeps the lookup from
        // opening the database.
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool HoroscopeTable::Open(const QString& path, QString* error) {
    // Cleared first, so that a failed second Open does not leave IsOpen true from the first.
    open_ = false;
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("нет файла %1").arg(path);
        return false;
    }
    // A repeated Open reuses the connection of this object instead of registering the name again.
    QSqlDatabase db = QSqlDatabase::contains(connection_) ? QSqlDatabase::database(connection_, false)
                                                           : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    // Connection options take effect only if they are set before open().
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    // SQLite may open a file without reading it, so a file that is no database, or lacks t or one
    // of these columns, shows up only in a query. An empty table passes.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT Mont, Day, Mir, Krug FROM t LIMIT 1"))) {
        *error = q.lastError().text();
        return false;
    }
    open_ = true;
    return true;
}

// Compares texts, not numbers, and returns the first match in list order, so with duplicate dates
// the earlier row wins.
std::optional<TableRow> FindInRows(const QList<DateRow>& rows, int month, int day) {
    const QString m = QString::number(month);
    const QString d = QString::number(day);
    for (const DateRow& r : rows) {
        if (r.month == m && r.day == d) return r.row;
    }
    return std::nullopt;
}

std::optional<QList<DateRow>> HoroscopeTable::Rows(QString* error) const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // SQL promises no order without ORDER BY; "the first row" in FindInRows depends on this one.
    if (!q.exec(QStringLiteral("SELECT Mont, Day, Mir, Krug FROM t ORDER BY rowid"))) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    QList<DateRow> rows;
    while (q.next()) {
        rows.append({q.value(0).toString(), q.value(1).toString(), {q.value(2).toString(), q.value(3).toString()}});
    }
    return rows;
}

// Reads the whole table on each call; for many dates, call Rows once and use FindInRows.
std::optional<TableRow> HoroscopeTable::Find(int month, int day, QString* error) const {
    const auto rows = Rows(error);
    if (!rows) return std::nullopt;
    return FindInRows(*rows, month, day);
}

std::optional<QByteArray> HoroscopeTable::Picture(PictureField field, QString* error) const {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // The column name comes from the fixed list above, never from input.
    if (!q.exec(QStringLiteral("SELECT \"%1\" FROM t ORDER BY rowid LIMIT 1").arg(FieldName(field)))) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    // A table without rows gives an empty picture, while a failed query gives no value and sets
    // *error.
    if (!q.next()) return QByteArray();
    return q.value(0).toByteArray();
}

}  // namespace lunovid::horoscope
