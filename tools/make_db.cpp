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
#include <QTextStream>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "make_db: %s\n", qPrintable(message));
    std::exit(1);
}

struct PictureSource {
    QString field, title, figure, page;
    QStringList paragraphs;
};

PictureSource ReadSource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) Fail(path + ": " + f.errorString());
    PictureSource s;
    QString text = QString::fromUtf8(f.readAll());
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
    if (blank < 0) Fail(path + ": no blank line after the header");
    for (const QString& line : text.left(blank).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) Fail(path + ": bad header line " + line);
        const QString key = line.left(colon).trimmed(), value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("field")) s.field = value;
        else if (key == QLatin1String("title")) s.title = value;
        else if (key == QLatin1String("figure")) s.figure = value;
        else if (key == QLatin1String("page")) s.page = value;
        else Fail(path + ": unknown key " + key);
    }
    for (const QString& p : text.mid(blank + 2).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        s.paragraphs << p.trimmed();
    }
    if (s.field.isEmpty() || s.title.isEmpty()) Fail(path + ": field and title are required");
    return s;
}

void DrawFigure(QPainter& p, const QString& kind, const QRectF& box) {
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2.0;
    p.setPen(QPen(QColor(150, 30, 30), 4));
    p.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("moon")) {
        p.setBrush(QColor(240, 220, 140));
        QPainterPath disc, shadow;
        disc.addEllipse(c, r, r);
        shadow.addEllipse(c + QPointF(r * 0.55, -r * 0.1), r * 0.95, r * 0.95);
        p.drawPath(disc.subtracted(shadow));
    } else if (kind == QLatin1String("hands")) {
        for (int side : {-1, 1}) {
            const QPointF palm = c + QPointF(side * r * 0.45, r * 0.2);
            p.drawEllipse(palm, r * 0.3, r * 0.4);
            for (int k = 0; k < 4; ++k) {
                const double x = palm.x() + side * (-0.2 + 0.13 * k) * r;
                p.drawLine(QPointF(x, palm.y() - r * 0.35), QPointF(x, palm.y() - r * 0.8));
            }
        }
    } else if (kind == QLatin1String("person")) {
        p.drawEllipse(c + QPointF(0, -r * 0.7), r * 0.18, r * 0.18);
        p.drawLine(c + QPointF(0, -r * 0.5), c + QPointF(0, r * 0.3));
        p.drawLine(c + QPointF(0, -r * 0.35), c + QPointF(-r * 0.6, -r * 0.85));
        p.drawLine(c + QPointF(0, -r * 0.35), c + QPointF(r * 0.6, -r * 0.85));
        p.drawLine(c + QPointF(0, r * 0.3), c + QPointF(-r * 0.35, r * 0.95));
        p.drawLine(c + QPointF(0, r * 0.3), c + QPointF(r * 0.35, r * 0.95));
    } else if (kind == QLatin1String("amulet-male")) {
        p.drawEllipse(c, r * 0.9, r * 0.9);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4.0;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.25,
                       c + QPointF(std::cos(a), std::sin(a)) * r * 0.75);
        }
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(c, r * 0.2, r * 0.2);
    } else if (kind == QLatin1String("amulet-female")) {
        const QPolygonF rhombus({c + QPointF(0, -r * 0.9), c + QPointF(r * 0.9, 0), c + QPointF(0, r * 0.9),
                                 c + QPointF(-r * 0.9, 0)});
        p.drawPolygon(rhombus);
        p.drawLine(c + QPointF(0, -r * 0.9), c + QPointF(0, r * 0.9));
        p.drawLine(c + QPointF(-r * 0.9, 0), c + QPointF(r * 0.9, 0));
        p.setBrush(QColor(200, 40, 40));
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) p.drawEllipse(c + QPointF(sx * r * 0.3, sy * r * 0.3), r * 0.08, r * 0.08);
        }
    } else {
        Fail("unknown figure " + kind);
    }
}

QByteArray DrawPage(const PictureSource& s) {
    // Pages at 96 dpi: A4 794 x 1123, A5 559 x 794.
    const QSize size = s.page == QLatin1String("A5") ? QSize(559, 794) : QSize(794, 1123);
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(252, 248, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int margin = size.width() / 12;
    p.setPen(QPen(QColor(150, 30, 30), 3));
    p.drawRect(QRect(QPoint(margin / 2, margin / 2), size - QSize(margin, margin)));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(size.width() / 18);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(120, 20, 20));
    const QRect titleBox(margin, margin, size.width() - 2 * margin, size.width() / 9);
    p.drawText(titleBox, Qt::AlignCenter | Qt::TextWordWrap, s.title);

    const double figureSize = size.width() * 0.36;
    const QRectF figureBox((size.width() - figureSize) / 2, titleBox.bottom() + margin / 2, figureSize, figureSize);
    DrawFigure(p, s.figure, figureBox);

    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPixelSize(size.width() / 42);
    p.setFont(body);
    p.setPen(QColor(30, 30, 30));
    QRect textBox(margin, static_cast<int>(figureBox.bottom()) + margin / 2, size.width() - 2 * margin, 0);
    for (const QString& para : s.paragraphs) {
        const QRect need = p.boundingRect(QRect(textBox.left(), textBox.top(), textBox.width(), 10000),
                                          Qt::TextWordWrap, para);
        p.drawText(QRect(textBox.left(), textBox.top(), textBox.width(), need.height()), Qt::TextWordWrap, para);
        textBox.moveTop(textBox.top() + need.height() + body.pixelSize());
    }
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 88)) Fail("cannot encode JPEG (is the Qt JPEG plugin installed?)");
    return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) Fail("usage: make_db HOROSCOPE_CSV PICTURES_DIR OUTPUT");
    const QString csvPath = QString::fromLocal8Bit(argv[1]);
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QString output = QString::fromLocal8Bit(argv[3]);

    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text)) Fail(csvPath + ": " + csv.errorString());
    QTextStream in(&csv);
    in.setEncoding(QStringConverter::Utf8);
    if (in.readLine().trimmed() != QLatin1String("Mont,Day,Mir,Krug")) Fail(csvPath + ": header must be Mont,Day,Mir,Krug");
    struct Row {
        QString mont, day, mir, krug;
    };
    QList<Row> rows;
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 4) Fail(QStringLiteral("%1:%2: four fields expected").arg(csvPath).arg(lineNo));
        if (!QStringList{"b", "c", "h"}.contains(f[2])) Fail(QStringLiteral("%1:%2: world must be b, c or h").arg(csvPath).arg(lineNo));
        rows.append({f[0], f[1], f[2], f[3]});
    }
    if (rows.isEmpty()) Fail(csvPath + ": no rows");

    std::map<QString, QByteArray> images;
    for (const QString& name : pictures.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const PictureSource s = ReadSource(pictures.filePath(name));
        images[s.field] = DrawPage(s);
    }
    const QStringList fields{QStringLiteral("рас"), QStringLiteral("пмас"), QStringLiteral("гим"),
                             QStringLiteral("моб"), QStringLiteral("жоб")};
    for (const QString& f : fields) {
        if (!images.count(f)) Fail("no picture source for field " + f);
    }

    // Build beside the target and move it in place, so a failed build leaves no half file.
    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make_db"));
        db.setDatabaseName(temp);
        if (!db.open()) Fail(db.lastError().text());
        QSqlQuery q(db);
        auto exec = [&](const QString& sql) {
            if (!q.exec(sql)) Fail(sql + ": " + q.lastError().text());
        };
        exec(QStringLiteral("CREATE TABLE t (Mont TEXT, Day TEXT, Mir TEXT, Krug TEXT, "
                            "\"рас\" BLOB, \"пмас\" BLOB, \"гим\" BLOB, \"моб\" BLOB, \"жоб\" BLOB)"));
        db.transaction();
        if (!q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))) Fail(q.lastError().text());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            q.addBindValue(rows[i].mont);
            q.addBindValue(rows[i].day);
            q.addBindValue(rows[i].mir);
            q.addBindValue(rows[i].krug);
            for (const QString& f : fields) q.addBindValue(i == 0 ? QVariant(images[f]) : QVariant(QMetaType(QMetaType::QByteArray)));
            if (!q.exec()) Fail(q.lastError().text());
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make_db"));
    QFile::remove(output);
    if (!QFile::rename(temp, output)) Fail("cannot move " + temp + " to " + output);
    return 0;
}
