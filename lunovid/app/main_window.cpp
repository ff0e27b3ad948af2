// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <iostream>

#include "lunovid/app/birth_form.h"
#include "lunovid/app/lunation_window.h"
#include "lunovid/app/messages.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/place_picker.h"
#include "lunovid/app/result_view.h"
#include "lunovid/app/site_link.h"
#include "lunovid/app/viewer.h"
#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/form_font.h"
#include "lunovid/desktop/save_dialog.h"
#include "lunovid/desktop/window_fit.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/places/place_list.h"
#include "lunovid/report/lunation_chart.h"
#include "lunovid/wording/texts.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::app {

namespace {

// The window's font, 8 points at 96 dpi, for which the page was drawn.
constexpr int kFontPx = 11;
// The page of fixed controls (the window of 956 x 539 less its frame), and where the
// frame goes where the screen holds it.
constexpr QSize kPage(948, 512);
constexpr QPoint kFrameTopLeft(198, 125);
// The window's own buttons, in pixels on the page.
constexpr QRect kCalculateButton(16, 24, 129, 33);
constexpr QRect kQuitButton(11, 472, 129, 33);
constexpr QRect kLunationButton(8, 366, 160, 28);
constexpr QRect kLunarCalendarButton(472, 366, 170, 28);

// Gives ReadBirth its zone histories from the same source BirthForm uses to fill the offset, so
// both follow the same rules.
std::shared_ptr<const zones::ZoneHistory> ZoneNamed(std::string_view name) { return zones::SystemZone(name); }

}  // namespace

// The order of the steps matters: the messenger gets its default before anything can report, the
// parts exist before SetTabOrder and Connect dereference them, and Start comes last because it
// fills those parts. When Start gives up early, ready_ is not set and main ends the program
// instead of showing the window.
CalculatorWindow::CalculatorWindow(const QString& dataDir, Messenger messenger, Environment environment,
                                   QWidget* parent)
    : QWidget(parent),
      showMessage(std::move(messenger)),
      dataDir_(dataDir),
      environment_(std::move(environment)),
      slot_(environment_.windowSlots, QStringLiteral("lunovid")) {
    // A factory, not one shared object: each call makes a new QSettings on the same stored
    // settings. The default must be in place before SiteLink receives it below.
    if (!environment_.settings) {
        environment_.settings = [] {
            return std::make_unique<QSettings>(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
        };
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Составление Славянского гороскопа в Мире Прави"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(desktop::FormFontFamily());
    font.setPixelSize(kFontPx);
    setFont(font);
    QWidget* page = desktop::MakeScrollingPage(this, kPage);

    // Calling an empty std::function throws, so a window built without a messenger gets the
    // message box.
    if (!showMessage) {
        showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Луновид"), text); };
    }
    // This and confirmReplace are handed over when SaveResultDialog runs, so replacing either one
    // takes effect at the next save. The month view is different: it takes both confirmReplace and
    // showMessage once, when it is first built.
    askSavePath = [this](const QString& suggested) {
        return desktop::AskPdfPath(this, QStringLiteral("Сохранить результат"), suggested);
    };
    confirmReplace = [this](const QString& path) { return desktop::ConfirmReplace(this, path); };
    // The parts tell the user through the messenger of the moment (tests replace it).
    const Messenger tell = [this](const QString& text) { showMessage(text); };
    calculateButton_ = PlaceButton(page, "Button1", kCalculateButton, QStringLiteral("расчет"));
    birthForm_ = new BirthForm(page);
    placePicker_ = new PlacePicker(page);
    // The sex is passed as a function, so the view can ask for the button checked at that moment
    // rather than the one checked at construction.
    resultView_ = new ResultView(page, tell, [this] { return birthForm_->Male(); });
    siteLink_ = new SiteLink(
        page, this, dataDir_, environment_.settings, [this](const QUrl& url) { return openUrl(url); }, tell);
    BuildButtons(page);
    SetTabOrder();
    Connect();
    desktop::PressWithEnter(this);
    // A later calculator opens lower and to the right, so that the one under it shows.
    desktop::FitPage(this, kFrameTopLeft, slot_.Offset());
    // Made before Start, which hands it to the result view.
    viewer_ = new PictureViewer(this);
    Start();
}

CalculatorWindow::~CalculatorWindow() {
    // The windows it owns close as it is destroyed, which moves the focus: by then the place
    // box is gone, and the application must no longer call back into the place picker.
    disconnect(qApp, &QApplication::focusChanged, placePicker_, nullptr);
}

void CalculatorWindow::BuildButtons(QWidget* page) {
    quitButton_ = PlaceButton(page, "Button2", kQuitButton, QStringLiteral("Выход"));
    lunationButton_ = PlaceButton(page, "lunationButton", kLunationButton, QStringLiteral("Картина лунации"));
    lunationButton_->setToolTip(QStringLiteral("Новолуние, восходы Луны и лунный день рождения на одной картине"));
    lunarCalendarButton_ =
        PlaceButton(page, "lunarCalendarButton", kLunarCalendarButton, QStringLiteral("Лунный календарь"));
    lunarCalendarButton_->setToolTip(QStringLiteral("Лунные дни месяца в выбранном месте: когда начинается каждый"));
}

void CalculatorWindow::SetTabOrder() {
    // Both sex buttons: Tab reaches whichever is checked. The lunar day of one's own comes
    // after the place: it replaces the astronomy, so nothing typed on from the time may
    // land in it.
    std::vector<QWidget*> order{calculateButton_};
    const auto add = [&order](const std::vector<QWidget*>& widgets) {
        order.insert(order.end(), widgets.begin(), widgets.end());
    };
    add(birthForm_->TabStops());
    add(placePicker_->TabStops());
    add({birthForm_->LunarDayBox()});
    add(resultView_->PictureButtons());
    add({lunationButton_, resultView_->PrintButton(), resultView_->SavePdfButton(), lunarCalendarButton_, quitButton_});
    // Qt links widgets in pairs, so A, B, C needs A to B and then B to C. Writing i + 1 < size()
    // also avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void CalculatorWindow::Connect() {
    connect(calculateButton_, &QPushButton::clicked, this, &CalculatorWindow::Calculate);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(lunationButton_, &QPushButton::clicked, this, &CalculatorWindow::ShowLunation);
    connect(resultView_->SavePdfButton(), &QPushButton::clicked, this, &CalculatorWindow::SaveResultDialog);
    connect(lunarCalendarButton_, &QPushButton::clicked, this, &CalculatorWindow::ShowLunarCalendar);
    // The zone name goes straight to the birth form, which fills the offset from it, or notes that
    // the list gives no zone when the name is empty.
    connect(placePicker_, &PlacePicker::picked, birthForm_, &BirthForm::FollowZone);
    // A click beside the open list closes it; on "расчет" it also calculates.
    connect(placePicker_, &PlacePicker::pressedBesideList, this, [this](QPoint at) {
        // The point arrives in screen coordinates and must be mapped to the button's own before it
        // is compared with its rectangle.
        if (calculateButton_->rect().contains(calculateButton_->mapFromGlobal(at)) && calculateButton_->isEnabled()) {
            // Queued, not called directly, so that the press which closes the list is fully
            // handled before the calculation reads the boxes. With this window as its context, the
            // call is dropped if the window is destroyed first.
            QTimer::singleShot(0, this, &CalculatorWindow::Calculate);
        }
    });
    connect(birthForm_, &BirthForm::zoneOutOfRange, this,
            [this](const QString& typed) { showMessage(ZoneRangeMessage(typed)); });
}

// The table is opened first because the calculator does not start without it: a failure returns
// before ready_ is set. An unreadable place list is not fatal; LoadPlaces reports it and the start
// goes on.
void CalculatorWindow::Start() {
    resultView_->Clear();
    auto table = horoscope::SqliteTable::Open(QDir(dataDir_).filePath(QStringLiteral("db/bd.sqlite")).toStdString());
    if (const auto* failure = std::get_if<base::Failure>(&table)) {
        std::cerr << "lunovid: " << base::Describe(*failure) << '\n';
        showMessage(QStringLiteral("Вначале запускается start"));
        return;
    }
    table_ = std::move(std::get<std::unique_ptr<horoscope::SqliteTable>>(table));
    // The view gets a bare pointer while table_ keeps ownership, so the table must not be replaced
    // or freed while the view may still use it.
    resultView_->UsePictures(table_.get(), viewer_);
    // There is no result yet; the buttons that need one wait for a calculation.
    resultView_->EnableButtons(false);
    lunationButton_->setEnabled(false);
    LoadPlaces();
    placePicker_->ClearCoordinates();
    // No place is followed yet, so setting the date and the time here does not overwrite the
    // computer's offset that Reset has just filled in.
    birthForm_->Reset(environment_.now(), environment_.computerZone);
    ready_ = true;
}

// The sources are not equal: without atlas.ini the method stops with a message and sets no places,
// while atlas.sqlite is an optional addition to it.
void CalculatorWindow::LoadPlaces() {
    const std::string atlas = QDir(dataDir_).filePath(QStringLiteral("db/atlas.ini")).toStdString();
    auto list = places::LoadPlaceList(atlas);
    if (auto* problem = std::get_if<base::FileProblem>(&list)) {
        showMessage(PlaceListUnreadableMessage(atlas, *problem));
        return;
    }
    places::PlaceList& l = std::get<places::PlaceList>(list);
    // Bad lines go only to the error stream, with their line numbers; the places that were read
    // are still used.
    for (const places::SkippedLine& s : l.skipped) {
        std::cerr << "lunovid: " << atlas << ", line " << s.line << ": " << places::Describe(s.problem) << '\n';
    }
    std::unique_ptr<places::AtlasSource> world;
    const QString worldPath = QDir(dataDir_).filePath(QStringLiteral("db/atlas.sqlite"));
    // A world atlas that is absent passes silently, while one that exists but does not open is
    // reported. In both cases world stays null and the list from atlas.ini is used alone.
    if (QFileInfo::exists(worldPath)) {
        auto opened = places::SqliteAtlasSource::Open(worldPath.toStdString());
        if (auto* atlas = std::get_if<std::unique_ptr<places::SqliteAtlasSource>>(&opened)) {
            world = std::move(*atlas);
        } else {
            std::cerr << "lunovid: " << base::Describe(std::get<base::Failure>(opened)) << '\n';
            showMessage(
                QStringLiteral("Атлас мира %1 не читается, места ищутся только в списке atlas.ini").arg(worldPath));
        }
    }
    placePicker_->SetPlaces(places::PlaceIndex(std::move(l.places), std::move(world)));
}

// The form fills the date, time, offset and lunar day, then the picker adds the coordinates to the
// same record. The values are still text; ReadBirth turns them into a Birth or a FieldError.
birth::BirthText CalculatorWindow::ReadBoxes() const {
    birth::BirthText t = birthForm_->Read();
    placePicker_->ReadCoordinates(t);
    return t;
}

// The app:: prefix is needed: inside the class the bare name finds this member, which would call
// itself without end.
QString CalculatorWindow::MessageFor(const birth::FieldError& e) const { return app::MessageFor(e); }

// Both failure paths leave before answer_ is assigned, so the last good answer and the result box
// stay as they were, and an open lunation window is marked as belonging to that earlier
// calculation.
void CalculatorWindow::Calculate() {
    if (const auto problem = placePicker_->ReadTypedPlace()) {
        // Marked before the message is shown: the default message box blocks, and the picture
        // behind it must already say that it is the previous one.
        MarkLunationAsPrevious(*problem);
        return showMessage(*problem);
    }
    const auto read = birth::ReadBirth(ReadBoxes(), &placePicker_->Places(), ZoneNamed, {.placeFirst = true});
    if (const auto* e = std::get_if<birth::FieldError>(&read)) {
        const QString message = MessageFor(*e);
        MarkLunationAsPrevious(message);
        return showMessage(message);
    }
    // From here on the old answer is gone; the steps below must come after this line because they
    // draw on the new one.
    answer_ = birth::Calculate(std::get<birth::Birth>(read), table_.get());
    PrintCheckTexts(answer_);
    // A birth date without a table row is reported but does not stop the calculation: the rest of
    // the answer is still shown.
    if (answer_.horoscope && !answer_.horoscope->found) showMessage(NoTableRowMessage());
    resultView_->Show(answer_, birthForm_->CheckDates(),
                      PlaceText(placePicker_->PickedLabel(), placePicker_->Latitude(), placePicker_->Longitude()),
                      birthForm_->Male());
    // A null picture means that there is nothing to draw, as with a lunar day typed by the user,
    // so the button follows it.
    lunationButton_->setEnabled(!LunationPicture().isNull());
    RefreshLunation();
}

// With a lunar day of the user's own, nothing is printed.
void CalculatorWindow::PrintCheckTexts(const birth::Answer& a) const {
    if (a.birth.userLunarDay != 0) return;
    // The phase and moonrise texts go to standard output, as the check texts.
    for (const std::string& t : lunar::PhaseTexts(a.result.newMoons)) std::cout << t;
    for (const std::string& t : lunar::DateRiseTexts(a.result.moonrises)) std::cout << t;
    // Output to a pipe or a file is buffered; the flush lets a reader see the texts after each
    // calculation, not at exit.
    std::cout.flush();
}

void CalculatorWindow::ShowPeriodPicture() { resultView_->ShowPeriodPicture(); }
void CalculatorWindow::ShowMassagePicture() { resultView_->ShowMassagePicture(); }
void CalculatorWindow::ShowGymnasticsPicture() { resultView_->ShowGymnasticsPicture(); }
void CalculatorWindow::ShowAmuletPicture() { resultView_->ShowAmuletPicture(); }

void CalculatorWindow::PickPlace(const QString& name) { placePicker_->PickPlace(name); }

// Returns a null image when no preceding new moon was found or the lunar day was typed; Calculate
// and RefreshLunation test for it to set the button and to hide the window.
QImage CalculatorWindow::LunationPicture() const {
    if (!answer_.result.precedingNewMoon || answer_.birth.userLunarDay != 0) return {};
    // A default QSize is -1 by -1, hence invalid, so until the window exists the picture is drawn
    // at DrawLunation's default size.
    const QSize size = lunationWindow_ ? lunationWindow_->ChartSize() : QSize();
    return size.isValid() ? report::DrawLunation(answer_.birth.Input(), answer_.result, size)
                          : report::DrawLunation(answer_.birth.Input(), answer_.result);
}

QWidget* CalculatorWindow::LunationWindow() const { return lunationWindow_.get(); }

// Borrows ReadBirth to check the coordinates and the offset, replacing the birth's own fields in
// the copy t. The boxes themselves are not changed.
void CalculatorWindow::ShowLunarCalendar() {
    if (placePicker_->Latitude().isEmpty() || placePicker_->Longitude().isEmpty()) {
        return showMessage(Q(wording::text::kCalendarNeedsPlace));
    }
    if (const auto problem = placePicker_->ReadTypedPlace()) return showMessage(*problem);
    birth::BirthText t = ReadBoxes();
    // The calendar depends on the place, not on the birth. A fixed valid date and time and no
    // lunar day keep a half-typed birth from refusing it.
    t.lunarDay.reset();
    t.date = "01.01.2000";
    t.time = "12:00";
    // The zone's history is looked up separately below, so ReadBirth gets only the offset text.
    t.zoneName.reset();
    const auto read = birth::ReadBirth(t, &placePicker_->Places(), ZoneNamed, {.placeFirst = true});
    if (const auto* e = std::get_if<birth::FieldError>(&read)) return showMessage(MessageFor(*e));
    const birth::Birth& b = std::get<birth::Birth>(read);
    // The place's zone with its summer time when it was picked; else the offset typed.
    lunar::CalendarPlace place{b.latitudeDeg, b.longitudeDeg, lunar::FixedZone(b.ZoneHours())};
    QString zoneName;
    if (const QString followed = birthForm_->FollowedZone(); !followed.isEmpty()) {
        // The zone and its name change together: if the history is not found, the calendar keeps
        // the fixed offset and the caption gets an empty name, so the two agree.
        if (const auto history = zones::SystemZone(followed.toStdString())) {
            place.zone = zones::CivilClockOf(history);
            zoneName = followed;
        }
    }
    const QString where = CalendarPlaceText(placePicker_->PickedLabel(), placePicker_->Latitude(),
                                            placePicker_->Longitude(), zoneName, b.zoneMinutes);
    // Built on the first call and reused afterwards, so the window is positioned only once. This
    // window is its parent and destroys it.
    if (!monthView_) {
        monthView_ = new MonthView(environment_.now, environment_.settings, this);
        monthView_->showMessage = showMessage;
        monthView_->confirmReplace = confirmReplace;
        // Over the middle of this window, as large as it is meant to be where it fits.
        const QRect main = desktop::FrameRect(this);
        // size() leaves out the frame, so the margins are added before centring: a framed 600 by
        // 400 window starts 300 pixels left of the centre and 200 above it.
        const QSize wanted = monthView_->size().grownBy(desktop::FrameMargins(monthView_));
        desktop::PlaceWindow(monthView_, main.center() - QPoint(wanted.width() / 2, wanted.height() / 2),
                             monthView_->size());
    }
    monthView_->SetPlace(place, where);
    // A half-typed or out-of-range birth date reads as invalid; the calendar then opens at the
    // current month.
    const QDate shown = birthForm_->Date().isValid() ? birthForm_->Date() : environment_.now().date();
    monthView_->ShowMonth(shown.year(), shown.month());
    monthView_->show();
    monthView_->raise();
}

// Works only on a window that is already open; a calculation does not bring back one the user has
// closed.
void CalculatorWindow::RefreshLunation() {
    if (!lunationWindow_ || !lunationWindow_->isVisible()) return;
    // An open picture always shows the calculation in the result box.
    if (LunationPicture().isNull()) {
        lunationWindow_->hide();
    } else {
        // The existing window is reused, and its ShowPicture also hides the note and restores the
        // title left by a failed calculation.
        ShowLunation();
    }
}

void CalculatorWindow::MarkLunationAsPrevious(const QString& why) {
    if (!lunationWindow_ || !lunationWindow_->isVisible()) return;
    lunationWindow_->MarkAsPrevious(resultView_->BirthShown(), why);
}

void CalculatorWindow::ShowLunation() {
    // The same condition as in LunationPicture, so the null image it returns in these cases is not
    // put in the window.
    if (!answer_.result.precedingNewMoon || answer_.birth.userLunarDay != 0) return;
    if (!lunationWindow_) {
        // Below the inputs, the result box may be covered; the inputs stay in sight.
        const int keepVisible = resultView_->TopInWindow() + desktop::FrameMargins(this).top();
        // Must precede LunationPicture below, which asks the window for its chart size; otherwise
        // the first picture would not be fitted to the screen. The app:: prefix names the type,
        // since the member function LunationWindow hides it here.
        lunationWindow_ = std::make_unique<app::LunationWindow>(this, keepVisible, font());
    }
    lunationWindow_->ShowPicture(LunationPicture());
}

void CalculatorWindow::PrintResult(QPrinter& printer) { resultView_->Print(printer); }

bool CalculatorWindow::SaveResultPdf(const QString& path) { return resultView_->SavePdf(path); }

void CalculatorWindow::SaveResultDialog() {
    resultView_->SaveDialog({environment_.settings, askSavePath, confirmReplace, showMessage});
}

void CalculatorWindow::OpenSite() { siteLink_->Open(); }

desktop::PdfViewer* CalculatorWindow::DocumentWindow(const QString& path) const {
    return siteLink_->DocumentWindow(path);
}

void CalculatorWindow::closeEvent(QCloseEvent* e) {
    // The lunation window has no Qt parent, so closing this window would not close it.
    if (lunationWindow_) lunationWindow_->close();
    QWidget::closeEvent(e);
}

void CalculatorWindow::keyPressEvent(QKeyEvent* e) {
    // Enter in any input box calculates; on a button it presses the button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        // While the list of places is open, Enter does not start a calculation with the place
        // still being chosen.
        if (placePicker_->ListOpen()) return;
        return Calculate();
    }
    QWidget::keyPressEvent(e);
}

}  // namespace lunovid::app
