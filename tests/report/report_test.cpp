// SPDX-License-Identifier: GPL-3.0-or-later
// The lunation picture and the result document, without any window.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "lunovid/report/lunation_chart.h"
#include "lunovid/report/month_calendar.h"
#include "lunovid/report/result_document.h"

namespace lunovid::report {
namespace {

TEST(DrawLunation, PictureOfACalculatedLunationOnly) {
    const lunar::BirthInput in{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62};
    const QImage image = DrawLunation(in, lunar::CalculateLunarDay(in));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1000, 360));
    EXPECT_TRUE(DrawLunation(in, lunar::LunarDayResult{}).isNull());
}

// A paint device that keeps the texts drawn on it, and draws nothing.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        QStringList texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }
    };
    QSize size_;
    mutable Engine engine_;
};

// The new moon to the minute as everywhere else (never "11:54:00" or "3:52:00"), and
// each mark of the picture in the legend.
TEST(DrawLunation, MinutesAndALegend) {
    struct Case {
        lunar::BirthInput birth;
        const char* newMoon;
    } cases[] = {
        {{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62}, "25.02.1990 11:54"},
        // lunovid-cli --date 10.07.2000 --time 12:00 --zone 8: an hour of one digit.
        {{{2000, 7, 10, 12, 0}, 8.0, 55.75, 37.62}, "02.07.2000 03:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newMoon);
        TextRecorder recorder(QSize(1000, 360));
        PaintLunation(&recorder, c.birth, lunar::CalculateLunarDay(c.birth));
        const QString all = recorder.Texts().join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(QStringLiteral("Лунация с новолуния %1 —").arg(c.newMoon))) << all.toStdString();
        EXPECT_FALSE(all.contains(QRegularExpression(R"(\d:\d\d:\d\d)"))) << all.toStdString();
        for (const char* mark : {"новолуние", "восход Луны: начало лунного дня", "дата без восхода Луны", "рождение",
                                 "лунный день рождения"}) {
            EXPECT_TRUE(recorder.Texts().contains(QString::fromUtf8(mark))) << mark;
        }
    }
}

// A month's dates as the window, its PDF and the web page show them: the lunar days
// that begin on a date, or the one that goes on all that date.
TEST(MonthCells, EveryDateSaysItsLunarDay) {
    const lunar::CalendarPlace moscow{55.75, 37.6167, lunar::FixedZone(3.0)};
    const auto days = lunar::LunarDaysOfSpan(moscow, {2027, 3, 1, 0, 0}, {2027, 3, 31, 0, 0});
    const QList<CalendarCell> cells = MonthCells(days, 2027, 3);
    ASSERT_EQ(cells.size(), 31);
    // lunovid-cli --calendar 2027-03 --place Москва: 18 begins on the 25th at 23:40, 19 on
    // the 27th at 01:02; the new moon on the 8th at 12:29.
    EXPECT_EQ(cells[25].lines, QStringList{QStringLiteral("18 — весь день")});
    EXPECT_EQ(cells[24].lines, QStringList{QStringLiteral("18 — 23:40")});
    EXPECT_TRUE(cells[7].newMoon);
    EXPECT_TRUE(cells[7].lines.contains(QStringLiteral("1 — 12:29")));
    for (const CalendarCell& c : cells) EXPECT_FALSE(c.lines.isEmpty()) << c.date.day();

    // Near the pole a date may begin two lunar days: at Murmansk the Moon rose on 20 June
    // 2025 at 00:28 and again at 23:59 (+03:00), beginning the 13th and the 14th.
    const lunar::CalendarPlace murmansk{68.9667, 33.0833, lunar::FixedZone(3.0)};
    const QList<CalendarCell> june =
        MonthCells(lunar::LunarDaysOfSpan(murmansk, {2025, 6, 1, 0, 0}, {2025, 6, 30, 0, 0}), 2025, 6);
    ASSERT_EQ(june.size(), 30);
    EXPECT_EQ(june[19].lines, (QStringList{QStringLiteral("13 — 00:28"), QStringLiteral("14 — 23:59")}));
}

// The printed month: seven columns of one width, whatever the lines in them (the new
// moon's line is the longest), and the legend of the lines.
TEST(MonthHtml, SevenEqualColumnsAndTheLegend) {
    const lunar::CalendarPlace moscow{55.75, 37.6167, lunar::FixedZone(3.0)};
    const QList<CalendarCell> cells =
        MonthCells(lunar::LunarDaysOfSpan(moscow, {2027, 3, 1, 0, 0}, {2027, 3, 31, 0, 0}), 2027, 3);
    const QString html = MonthHtml(cells, 2027, 3, QStringLiteral("Москва"), QDate(2027, 3, 15));
    EXPECT_TRUE(html.contains(MonthLegend().toHtmlEscaped()));
    QTextDocument doc;
    doc.setHtml(html);
    doc.setPageSize(QSizeF(1060, 750));  // A4 across, as printed
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 7);
    std::vector<double> left;
    for (int c = 0; c < 7; ++c) {
        left.push_back(
            doc.documentLayout()->blockBoundingRect(table->cellAt(0, c).firstCursorPosition().block()).left());
    }
    const double width = (left[6] - left[0]) / 6;
    // A pixel or two of rounding between columns; one 2.5 times as wide was the fault.
    const double kRoundingPx = 2.0;
    for (int c = 0; c + 1 < 7; ++c) EXPECT_NEAR(left[c + 1] - left[c], width, kRoundingPx) << c;
}

ResultDocument Sample() {
    ResultDocument d;
    d.birth = "08.03.1990 12:00";
    d.zone = "+03:00";
    d.place = "Москва <центр> (широта 55,75, долгота 37,62)";
    d.sex = "женский";
    d.lines = {{"   расчетный период соответствует", 12, 0x000000, true}};
    d.listing = {"новолуния расчетного года"};
    return d;
}

TEST(ResultDocument, HtmlEscapesEveryText) {
    const QString html = ResultHtml(Sample());
    EXPECT_TRUE(html.contains("08.03.1990 12:00"));
    EXPECT_TRUE(html.contains("Москва &lt;центр&gt;"));
    EXPECT_TRUE(html.contains("color:#000000"));
    EXPECT_TRUE(html.contains("<pre>новолуния расчетного года"));
    EXPECT_FALSE(html.contains("#0000a0"));  // no warning, no warning line
}

TEST(ResultDocument, PdfIsWholeOrNotWrittenAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath("result.pdf");
    ASSERT_FALSE(WriteResultPdf(Sample(), path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // A folder that does not exist: an error, and nothing is left behind.
    const auto problem = WriteResultPdf(Sample(), dir.filePath("missing/result.pdf"));
    ASSERT_TRUE(problem);
    EXPECT_FALSE(WriteProblemText(*problem).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/result.pdf")));
}

// A PDF is written whole or not at all: on a disk that fills up the old file stays as
// it was and nothing is left beside it; a FIFO is written through, never replaced.
TEST(WriteResultPdf, WholeOrNotAtAll) {
    QTemporaryDir dir;
    const std::string mountPoint = dir.filePath("small").toStdString();
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    ResultDocument d;
    d.birth = "08.03.1990 12:00";
    for (int i = 0; i < 400; ++i) d.listing << QStringLiteral("25.02.1990 7:24:00 строка для объёма %1").arg(i);
    if (::mount("lunovid-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0) {
        const QString pdf = QString::fromStdString(mountPoint + "/result.pdf");
        {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("%PDF-1.4 the old result");
        }
        const auto problem = WriteResultPdf(d, pdf);
        ASSERT_TRUE(problem);
        EXPECT_EQ(WriteProblemText(*problem), QStringLiteral("на диске нет места"));
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("%PDF-1.4 the old result"));
        EXPECT_EQ(QDir(QString::fromStdString(mountPoint)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                  1);
        ::umount2(mountPoint.c_str(), MNT_DETACH);
    } else {
        std::printf("no tmpfs here (%s): the full disk is left to the writer's own tests\n", std::strerror(errno));
    }
    const std::string fifo = dir.filePath("fifo").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QByteArray read;
    std::thread reader([&] {
        QFile f(QString::fromStdString(fifo));
        if (f.open(QIODevice::ReadOnly)) read = f.readAll();
    });
    EXPECT_FALSE(WriteResultPdf(d, QString::fromStdString(fifo)));
    reader.join();
    EXPECT_TRUE(read.startsWith("%PDF-"));
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace lunovid::report

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
