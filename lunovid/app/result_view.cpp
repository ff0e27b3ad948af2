// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_view.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "lunovid/app/messages.h"
#include "lunovid/app/viewer.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/lunar/local_time.h"
#include "lunovid/wording/answer.h"

namespace lunovid::app {

namespace {

// Places on the page, in pixels, as the form was drawn.
constexpr QRect kResultBox(8, 216, 817, 137);
constexpr QRect kPeriodButton(687, 16, 129, 33);
constexpr QRect kMassageButton(687, 67, 129, 33);
constexpr QRect kGymnasticsButton(687, 118, 129, 33);
constexpr QRect kAmuletButton(688, 168, 129, 33);
constexpr QRect kPrintButton(176, 366, 130, 28);
constexpr QRect kSavePdfButton(314, 366, 150, 28);

// The line of what was calculated, and the warning in bold dark blue, in points.
constexpr int kBirthLinePoints = 10;
constexpr int kWarningPoints = 11;
constexpr QColor kWarningColor(0, 0, 160);

// Sets only size, colour and weight; the typeface stays the document's own.
QTextCharFormat Format(int pointSize, const QColor& color, bool bold) {
    QTextCharFormat f;
    f.setFontPointSize(pointSize);
    f.setForeground(color);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace

ResultView::ResultView(QWidget* page, Messenger showMessage, std::function<bool()> male)
    : QObject(page), showMessage_(std::move(showMessage)), male_(std::move(male)) {
    resultBox_ = Place<QTextEdit>(page, "RichEdit1", kResultBox);
    resultBox_->setFrameStyle(QFrame::NoFrame);
    resultBox_->setReadOnly(true);
    QPalette pal = resultBox_->palette();
    // The box takes the window's button colour as its background, so that without a frame it
    // doesn't stand out as an input field.
    pal.setColor(QPalette::Base, page->window()->palette().color(QPalette::Button));
    resultBox_->setPalette(pal);
    resultBox_->setAccessibleName(QStringLiteral("Результат"));

    periodButton_ = PlaceButton(page, "Button3", kPeriodButton, QStringLiteral("Значение периода"));
    massageButton_ = PlaceButton(page, "Button4", kMassageButton, QStringLiteral("Оберегающий массаж"));
    gymnasticsButton_ = PlaceButton(page, "Button5", kGymnasticsButton, QStringLiteral("Гимнастика"));
    amuletButton_ = PlaceButton(page, "Button6", kAmuletButton, QStringLiteral("Оберег"));
    printButton_ = PlaceButton(page, "printButton", kPrintButton, QStringLiteral("Печать..."));
    // Unlike the other five, this button gets no handler here: saving needs a PdfSaving, which a
    // click doesn't carry. SavePdfButton() hands the button out for connecting.
    savePdfButton_ = PlaceButton(page, "savePdfButton", kSavePdfButton, QStringLiteral("Сохранить в PDF..."));
    connect(periodButton_, &QPushButton::clicked, this, &ResultView::ShowPeriodPicture);
    connect(massageButton_, &QPushButton::clicked, this, &ResultView::ShowMassagePicture);
    connect(gymnasticsButton_, &QPushButton::clicked, this, &ResultView::ShowGymnasticsPicture);
    connect(amuletButton_, &QPushButton::clicked, this, &ResultView::ShowAmuletPicture);
    connect(printButton_, &QPushButton::clicked, this, &ResultView::PrintDialog);
}

// Both pointers are kept, not owned, and are null until this call. ShowPicture dereferences them
// unchecked, so the call must come before a picture is asked for, and both objects must outlive
// their use here.
void ResultView::UsePictures(const horoscope::HoroscopeRows* table, PictureViewer* viewer) {
    table_ = table;
    viewer_ = viewer;
}

// Only the text goes: document_ and the state of the buttons stay as they are, EnableButtons being
// a separate call.
void ResultView::Clear() { resultBox_->clear(); }

void ResultView::EnableButtons(bool enabled) {
    for (QPushButton* b :
         {periodButton_, massageButton_, gymnasticsButton_, amuletButton_, printButton_, savePdfButton_}) {
        b->setEnabled(enabled);
    }
}

int ResultView::TopInWindow() const { return resultBox_->mapTo(resultBox_->window(), QPoint(0, 0)).y(); }

// Writes through a copy of the box's cursor, so the visible cursor doesn't move. An empty document
// already has one block, which the first line fills; a new block there would leave a blank line on
// top.
void ResultView::AppendLine(const QString& line, const QTextCharFormat& format) {
    QTextCursor c = resultBox_->textCursor();
    c.movePosition(QTextCursor::End);
    if (!resultBox_->document()->isEmpty()) c.insertBlock();
    c.setCharFormat(format);
    c.insertText(line, format);
}

// Fills the box and a local ResultDocument side by side, so that paper and PDF later repeat what
// was shown here.
void ResultView::Show(const birth::Answer& a, bool checkDates, const QString& place, bool male) {
    resultBox_->clear();
    report::ResultDocument doc;
    // The listing appears only when the birth carries no lunar day from the user (0).
    if (checkDates && a.birth.userLunarDay == 0) {
        for (const std::string& l : birth::CheckListing(a.result)) doc.listing << Q(l);
        for (const QString& l : doc.listing) AppendLine(l, QTextCharFormat());
    }
    // A birth time a few minutes off could give another lunar day: say so.
    if (const auto warning = wording::BoundaryWarning(a)) doc.warning = Q(*warning);
    // What was calculated, above the result lines: the controls may change afterwards.
    doc.birth = Q(lunar::MinuteText(a.birth.moment));
    doc.zone = ZoneMinutesText(a.birth.zoneMinutes);
    doc.place = place;
    doc.sex = male ? QStringLiteral("мужской") : QStringLiteral("женский");
    QTextCharFormat heading;
    heading.setFontPointSize(kBirthLinePoints);
    // Number of the block the birth line will get. After 30 listing lines, blocks 0 to 29,
    // blockCount() is 30 and the line becomes block 30. An empty document also counts one block,
    // but its first line goes into block 0, hence the separate case.
    const int firstResultBlock = resultBox_->document()->isEmpty() ? 0 : resultBox_->document()->blockCount();
    AppendLine(Q(wording::BirthLine(a.birth, doc.place.toStdString())), heading);
    if (a.horoscope) {
        for (const horoscope::ResultLine& line : a.horoscope->lines) {
            // QColor built from a QRgb ignores the alpha byte, so the colour is always opaque.
            AppendLine(Q(line.text), Format(line.pointSize, QColor(QRgb(line.color)), line.bold));
            doc.lines << line;
        }
    }
    if (!doc.warning.isEmpty()) AppendLine(doc.warning, Format(kWarningPoints, kWarningColor, true));
    // Below a long listing the result would be out of sight: show it.
    QTextCursor end(resultBox_->document());
    // The order matters: ensureCursorVisible scrolls no further than it must. Going to the end
    // first and then back up to the birth line leaves that line in view with the result below it;
    // going straight down to it could leave the rest under the lower edge.
    end.movePosition(QTextCursor::End);
    resultBox_->setTextCursor(end);
    resultBox_->ensureCursorVisible();
    resultBox_->setTextCursor(QTextCursor(resultBox_->document()->findBlockByNumber(firstResultBlock)));
    resultBox_->ensureCursorVisible();

    // Replaced only now that it is complete, and before the buttons that read it are enabled.
    document_ = doc;
    EnableButtons(true);
}

// Asks the table for the picture on each press. A failed read and bytes the viewer refuses end in
// different messages.
void ResultView::ShowPicture(horoscope::PictureField field, const QString& caption, bool a5) {
    const horoscope::PictureBytes picture = table_->Picture(field);
    if (const auto* failure = std::get_if<base::Failure>(&picture)) {
        return showMessage_(QStringLiteral("Ошибка чтения рисунка: %1").arg(Q(failure->why)));
    }
    const std::string& bytes = std::get<std::string>(picture);
    if (!viewer_->ShowPicture(QByteArray::fromStdString(bytes), caption, a5 ? PaperSize::A5 : PaperSize::A4)) {
        showMessage_(QStringLiteral("Рисунок «%1» отсутствует или не является изображением JPEG").arg(caption));
    }
}

void ResultView::ShowPeriodPicture() {
    ShowPicture(horoscope::PictureField::Period, QStringLiteral("Значение периода"), false);
}
void ResultView::ShowMassagePicture() {
    ShowPicture(horoscope::PictureField::Massage, QStringLiteral("Массаж"), false);
}
void ResultView::ShowGymnasticsPicture() {
    ShowPicture(horoscope::PictureField::Gymnastics, QStringLiteral("Гимнастика"), false);
}
void ResultView::ShowAmuletPicture() {
    // The sex is asked at the press, not taken from document_.sex, so the amulet can differ from
    // the sex shown in the result. This is the one picture sized A5.
    ShowPicture(male_() ? horoscope::PictureField::AmuletMale : horoscope::PictureField::AmuletFemale,
                QStringLiteral("Оберег"), true);
}

// Lays out document_ afresh as HTML instead of printing the box, so the box's scrolling and
// colours play no part.
void ResultView::Print(QPrinter& printer) const {
    QTextDocument doc;
    doc.setHtml(report::ResultHtml(document_));
    doc.print(&printer);
}

// WriteResultPdf returns something that tests true on failure; the negation makes true mean saved.
bool ResultView::SavePdf(const QString& path) const { return !report::WriteResultPdf(document_, path); }

void ResultView::PrintDialog() {
    QPrinter printer;
    // The dialog writes the user's choices into printer, which must therefore outlive it; on
    // cancel nothing is printed.
    QPrintDialog dialog(&printer, resultBox_->window());
    if (dialog.exec() == QDialog::Accepted) Print(printer);
}

void ResultView::SaveDialog(const PdfSaving& how) {
    // The app:: is needed: inside the class, plain SavePdf would find the member, not the free
    // function. The lambda reads document_ when it is called.
    app::SavePdf(how, QStringLiteral("луновид.pdf"),
                 [this](const QString& path) { return report::WriteResultPdf(document_, path); });
}

std::vector<QWidget*> ResultView::PictureButtons() const {
    return {periodButton_, massageButton_, gymnasticsButton_, amuletButton_};
}

}  // namespace lunovid::app
