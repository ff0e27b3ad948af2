// SPDX-License-Identifier: GPL-3.0-or-later
// The lunation picture and the result document, without any window.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "lunovid/report/lunation_chart.h"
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
    const auto error = WriteResultPdf(Sample(), dir.filePath("missing/result.pdf"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/result.pdf")));
}

}  // namespace
}  // namespace lunovid::report

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
