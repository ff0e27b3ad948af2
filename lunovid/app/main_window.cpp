// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

#include "lunovid/app/computer_zone.h"
#include "lunovid/app/date_field.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/time_field.h"
#include "lunovid/app/viewer.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/app/zone_text.h"
#include "lunovid/birth/fields.h"
#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/save_dialog.h"
#include "lunovid/desktop/window_fit.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/report/lunation_chart.h"
#include "lunovid/wording/answer.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/problems.h"
#include "lunovid/wording/texts.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::app {

namespace {

QString WindowFontFamily() {
    const QStringList families = QFontDatabase::families();
    // The nearest to MS Sans Serif in width first.
    for (const QString& f :
         {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
          QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
        if (families.contains(f)) return f;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

template <typename W>
W* Make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text) {
    auto* l = Make<QLabel>(parent, name, x, y, w, h);
    l->setText(text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text) {
    auto* b = Make<QPushButton>(parent, name, x, y, w, h);
    b->setText(text);
    return b;
}

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Four decimals (about ten metres) fit the box whole: 177,5167, not 77,516667.
QString CoordinateText(double v) {
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint().at(0));
}

std::shared_ptr<const zones::ZoneHistory> ZoneNamed(std::string_view name) { return zones::SystemZone(name); }

}  // namespace

TForm1::TForm1(const QString& dataDir, Messenger messenger, Environment environment, QWidget* parent)
    : QWidget(parent),
      showMessage(std::move(messenger)),
      dataDir_(dataDir),
      environment_(std::move(environment)),
      slot_(environment_.windowSlots, QStringLiteral("lunovid")) {
    if (!environment_.settings) {
        environment_.settings = [] {
            return std::make_unique<QSettings>(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
        };
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Составление Славянского гороскопа в Мире Прави"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(WindowFontFamily());
    font.setPixelSize(11);  // 8 points at 96 dpi
    setFont(font);
    // 956 x 539 with the frame at (198, 125) where the screen holds it; a later calculator
    // lower and to the right, so that the one under it shows.
    page_ = desktop::MakeScrollingPage(this, QSize(948, 512));

    if (!showMessage) {
        showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Луновид"), text); };
    }
    askSavePath = [this](const QString& suggested) {
        return desktop::AskPdfPath(this, QStringLiteral("Сохранить результат"), suggested);
    };
    confirmReplace = [this](const QString& path) { return desktop::ConfirmReplace(this, path); };
    BuildBirthInputs();
    BuildPlaceGroup();
    BuildResultArea();
    BuildButtons();
    ConnectControls();
    NameControlsForScreenReaders();
    desktop::PressWithEnter(this);
    desktop::FitPage(this, QPoint(198, 125), slot_.Offset());
    viewer_ = new TForm2(this);
    Start();
}

TForm1::~TForm1() {
    // The children go before this object's connections do: the calendar, hidden on its
    // way out, changes the focus, which must not reach the place box already deleted.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TForm1::BuildBirthInputs() {
    calculateButton_ = MakeButton(page_, "Button1", 16, 24, 129, 33, QStringLiteral("расчет"));
    dateTimeLabel_ = MakeLabel(page_, "Label1", 193, 20, 87, 26, QStringLiteral("на дату и время        рождения"));
    // Typed digits stay as typed; a date that does not exist is refused with a message.
    dateBox_ = Make<DateField>(page_, "DateTimePicker1", 289, 21, 84, 21);
    dateBox_->setDateRange(QDate(birth::kFirstYear, 1, 1), QDate(birth::kLastYear, 12, 31));
    // Typed as people type a time; nothing jumps from the hours out of the box.
    timeBox_ = Make<TimeField>(page_, "DateTimePicker2", 377, 21, 57, 21);
    lunarDayLabel_ = MakeLabel(page_, "Label4", 195, 55, 170, 52,
                               QStringLiteral("лунный день для рассчета, если  хотите исползьзовать собственный "
                                              "расчет лунного дня (желательно по эфемеридам)"));
    lunarDayBox_ = Make<QLineEdit>(page_, "Edit1", 395, 64, 27, 21);
    lunarDayBox_->setMaxLength(2);
    lunarDayBox_->setAlignment(Qt::AlignRight);
    zoneLabel_ = MakeLabel(page_, "Label2", 193, 110, 185, 25,
                           QStringLiteral("разница в часах по времени места рождения с  гринвичем"));
    // Hours and minutes, so that +05:30 and +05:45 can be entered.
    zoneBox_ = Make<ZoneSpinBox>(page_, "CSpinEdit1", 385, 112, 64, 22);
    computerZoneLabel_ = Make<QLabel>(page_, "Label10", 193, 146, 400, 16);
    zoneSourceLabel_ = Make<QLabel>(page_, "zoneSourceLabel", 193, 164, 480, 30);
    zoneSourceLabel_->setWordWrap(true);
    zoneSourceLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    maleButton_ = Make<QRadioButton>(page_, "RadioButton1", 40, 88, 113, 17);
    maleButton_->setText(QStringLiteral("Мужской"));
    maleButton_->setChecked(true);
    femaleButton_ = Make<QRadioButton>(page_, "RadioButton2", 40, 112, 113, 17);
    femaleButton_->setText(QStringLiteral("Женский"));
    checkDatesBox_ = Make<QCheckBox>(page_, "CheckBox1", 8, 160, 177, 17);
    checkDatesBox_->setText(QStringLiteral("добавить даты для проверки"));
    checkDatesBox_->setToolTip(
        QStringLiteral("Возможность посмотреть даты новолуний и восходов лун по которым считается лунный день"));
}

void TForm1::BuildPlaceGroup() {
    const QString placeHint = QStringLiteral(
        "Выберите населенный пункт из списка или если его нет - введите данные широты и долготы вручную");
    placeGroup_ = Make<QGroupBox>(page_, "GroupBox1", 465, 16, 177, 99);
    placeGroup_->setTitle(QStringLiteral("Географическое положение"));
    placeGroup_->setToolTip(placeHint);
    placeBox_ = Make<QComboBox>(placeGroup_, "ComboBox1", 16, 18, 145, 21);
    // The user's own list in the box; typing searches it and the world atlas.
    placeBox_->setEditable(true);
    placeBox_->setInsertPolicy(QComboBox::NoInsert);
    placeBox_->setMaxVisibleItems(40);
    placeBox_->setToolTip(placeHint);
    placeBox_->lineEdit()->setPlaceholderText(QStringLiteral("место рождения"));
    placeFinder_ = new QCompleter(placeBox_);
    placeFinder_->setObjectName(QStringLiteral("placeFinder"));
    placeFinder_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    placeFinder_->setModel(new QStandardItemModel(placeFinder_));
    placeFinder_->setMaxVisibleItems(15);
    placeFinder_->setWidget(placeBox_->lineEdit());
    placeBox_->setCompleter(nullptr);
    placeFinder_->popup()->installEventFilter(this);
    placeProblemLabel_ = Make<QLabel>(page_, "placeProblemLabel", 465, 117, 215, 28);
    placeProblemLabel_->setWordWrap(true);
    placeProblemLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeProblemLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    latitudeLabel_ = Make<QLabel>(placeGroup_, "Label11", 12, 48, 50, 16);
    latitudeLabel_->setText(QStringLiteral("Широта"));
    latitudeBox_ = Make<QLineEdit>(placeGroup_, "Edit2", 65, 44, 57, 21);
    longitudeLabel_ = Make<QLabel>(placeGroup_, "Label12", 9, 72, 55, 16);
    longitudeLabel_->setText(QStringLiteral("Долгота"));
    longitudeBox_ = Make<QLineEdit>(placeGroup_, "Edit3", 65, 68, 57, 21);
}

void TForm1::BuildResultArea() {
    resultBox_ = Make<QTextEdit>(page_, "RichEdit1", 8, 216, 817, 137);
    resultBox_->setFrameStyle(QFrame::NoFrame);
    resultBox_->setReadOnly(true);
    QPalette pal = resultBox_->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    resultBox_->setPalette(pal);

    const QString site = SiteAddress();
    siteLink_ = Make<QLabel>(page_, "Label7", 760, 490, 180, 16);
    siteLink_->setTextFormat(Qt::RichText);
    // Without a maker's site in the settings the link opens the program's own document.
    const QString linkText = site.isEmpty() ? QStringLiteral("О программе") : site;
    siteLink_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(linkText.toHtmlEscaped()));
    siteLink_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font();
    bold.setBold(true);
    siteLink_->setFont(bold);
    siteLink_->setCursor(Qt::PointingHandCursor);
    siteLink_->setToolTip(site.isEmpty() ? QStringLiteral("открыть документ «О программе»")
                                         : QStringLiteral("перейти на сайт ") + site);
}

void TForm1::BuildButtons() {
    periodButton_ = MakeButton(page_, "Button3", 687, 16, 129, 33, QStringLiteral("Значение периода"));
    massageButton_ = MakeButton(page_, "Button4", 687, 67, 129, 33, QStringLiteral("Оберегающий массаж"));
    gymnasticsButton_ = MakeButton(page_, "Button5", 687, 118, 129, 33, QStringLiteral("Гимнастика"));
    amuletButton_ = MakeButton(page_, "Button6", 688, 168, 129, 33, QStringLiteral("Оберег"));
    quitButton_ = MakeButton(page_, "Button2", 11, 472, 129, 33, QStringLiteral("Выход"));
    lunationButton_ = MakeButton(page_, "lunationButton", 8, 366, 160, 28, QStringLiteral("Картина лунации"));
    lunationButton_->setToolTip(QStringLiteral("Новолуние, восходы Луны и лунный день рождения на одной картине"));
    printButton_ = MakeButton(page_, "printButton", 176, 366, 130, 28, QStringLiteral("Печать..."));
    savePdfButton_ = MakeButton(page_, "savePdfButton", 314, 366, 150, 28, QStringLiteral("Сохранить в PDF..."));
    lunarCalendarButton_ =
        MakeButton(page_, "lunarCalendarButton", 472, 366, 170, 28, QStringLiteral("Лунный календарь"));
    lunarCalendarButton_->setToolTip(QStringLiteral("Лунные дни месяца в выбранном месте: когда начинается каждый"));

    // Both sex buttons: Tab reaches whichever is checked. The lunar day of one's own comes
    // after the place: it replaces the astronomy, so nothing typed on from the time may
    // land in it.
    QWidget* tabOrder[] = {
        calculateButton_,     dateBox_,          timeBox_,      zoneBox_,        maleButton_,  femaleButton_,
        checkDatesBox_,       placeBox_,         latitudeBox_,  longitudeBox_,   lunarDayBox_, periodButton_,
        massageButton_,       gymnasticsButton_, amuletButton_, lunationButton_, printButton_, savePdfButton_,
        lunarCalendarButton_, quitButton_};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

void TForm1::ConnectControls() {
    connect(calculateButton_, &QPushButton::clicked, this, &TForm1::Calculate);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(periodButton_, &QPushButton::clicked, this, &TForm1::ShowPeriodPicture);
    connect(massageButton_, &QPushButton::clicked, this, &TForm1::ShowMassagePicture);
    connect(gymnasticsButton_, &QPushButton::clicked, this, &TForm1::ShowGymnasticsPicture);
    connect(amuletButton_, &QPushButton::clicked, this, &TForm1::ShowAmuletPicture);
    connect(lunationButton_, &QPushButton::clicked, this, &TForm1::ShowLunation);
    connect(printButton_, &QPushButton::clicked, this, &TForm1::PrintResultDialog);
    connect(savePdfButton_, &QPushButton::clicked, this, &TForm1::SaveResultDialog);
    connect(lunarCalendarButton_, &QPushButton::clicked, this, &TForm1::ShowLunarCalendar);
    connect(siteLink_, &QLabel::linkActivated, this, &TForm1::OpenSite);
    connect(placeBox_, &QComboBox::currentIndexChanged, this, &TForm1::PlaceChosen);
    connect(placeBox_->lineEdit(), &QLineEdit::textEdited, this, &TForm1::FindPlaces);
    // Focus leaves the place box by Tab or a click elsewhere, its list open or not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        // The open list holds the focus on some desktops: it counts as the box.
        const auto inBox = [this](QWidget* w) {
            return w == placeBox_ || w == placeBox_->lineEdit() || w == placeFinder_->popup();
        };
        if (inBox(from) && to && !inBox(to)) PlaceBoxLeft();
    });
    connect(placeFinder_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& i) {
        const auto row = i.data(Qt::UserRole).toULongLong();
        if (row < suggestions_.size()) Pick(suggestions_[row]);
    });
    connect(dateBox_, &DateField::dateChanged, this, &TForm1::UpdateZoneFromPlace);
    connect(timeBox_, &TimeField::timeChanged, this, &TForm1::UpdateZoneFromPlace);
    // A long coordinate shows from its start once it is typed: "-118.2436", not "18.243683".
    for (QLineEdit* box : {latitudeBox_, longitudeBox_, lunarDayBox_}) {
        connect(box, &QLineEdit::editingFinished, box, [box] { box->setCursorPosition(0); });
    }
    connect(zoneBox_, &QSpinBox::valueChanged, this, &TForm1::ZoneEdited);
    connect(zoneBox_, &ZoneSpinBox::outOfRange, this,
            [this](const QString& typed) { showMessage(ZoneRangeMessage(typed)); });
    // Tab lands on the checked sex button, whichever it is; the arrows switch between them.
    auto tabToChecked = [this] {
        for (QRadioButton* b : {maleButton_, femaleButton_})
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    tabToChecked();
    connect(maleButton_, &QRadioButton::toggled, this, tabToChecked);
}

void TForm1::NameControlsForScreenReaders() {
    // Names for screen readers, and each label tied to its box.
    const std::pair<QWidget*, const char*> names[] = {
        {dateBox_, "Дата рождения"},   {timeBox_, "Время рождения"},
        {lunarDayBox_, "Лунный день"}, {zoneBox_, "Разница с гринвичем"},
        {placeBox_, "Место рождения"}, {latitudeBox_, "Широта"},
        {longitudeBox_, "Долгота"},    {maleButton_, "Мужской"},
        {femaleButton_, "Женский"},    {checkDatesBox_, "Добавить даты для проверки"},
        {resultBox_, "Результат"}};
    for (const auto& [w, name] : names) w->setAccessibleName(QString::fromUtf8(name));
    dateTimeLabel_->setBuddy(dateBox_);
    lunarDayLabel_->setBuddy(lunarDayBox_);
    zoneLabel_->setBuddy(zoneBox_);
    latitudeLabel_->setBuddy(latitudeBox_);
    longitudeLabel_->setBuddy(longitudeBox_);
}

void TForm1::Start() {
    computerZoneLabel_->clear();
    resultBox_->clear();
    lunarDayBox_->clear();

    auto table = horoscope::SqliteTable::Open(QDir(dataDir_).filePath(QStringLiteral("db/bd.sqlite")).toStdString());
    if (auto* error = std::get_if<std::string>(&table)) {
        std::cerr << "lunovid: " << *error << '\n';
        showMessage(QStringLiteral("Вначале запускается start"));
        return;
    }
    table_ = std::move(std::get<std::unique_ptr<horoscope::SqliteTable>>(table));
    for (QPushButton* b : {periodButton_, massageButton_, gymnasticsButton_, amuletButton_, lunationButton_,
                           printButton_, savePdfButton_}) {
        b->setEnabled(false);
    }

    const std::string atlas = QDir(dataDir_).filePath(QStringLiteral("db/atlas.ini")).toStdString();
    auto list = places::LoadPlaceList(atlas);
    if (auto* problem = std::get_if<base::FileProblem>(&list)) {
        showMessage(Q(wording::PlaceListUnreadableText(atlas, *problem)));
    } else {
        places::PlaceList& l = std::get<places::PlaceList>(list);
        for (const places::SkippedLine& s : l.skipped) {
            std::cerr << "lunovid: " << atlas << ", line " << s.line << ": " << places::Describe(s.problem) << '\n';
        }
        std::unique_ptr<places::AtlasSource> world;
        const QString worldPath = QDir(dataDir_).filePath(QStringLiteral("db/atlas.sqlite"));
        if (QFileInfo::exists(worldPath)) {
            std::string error;
            world = places::SqliteAtlasSource::Open(worldPath.toStdString(), &error);
            if (!world) {
                std::cerr << "lunovid: " << error << '\n';
                showMessage(
                    QStringLiteral("Атлас мира %1 не читается, места ищутся только в списке atlas.ini").arg(worldPath));
            }
        }
        places_ = places::PlaceIndex(std::move(l.places), std::move(world));
        const QSignalBlocker block(placeBox_);
        int widest = 0;
        for (std::size_t i = 0; i < places_.Places().size(); ++i) {
            const QString name = Q(places_.Places()[i].name);
            placeBox_->addItem(name, static_cast<qulonglong>(i));
            placeBox_->setItemData(static_cast<int>(i), name, Qt::ToolTipRole);
            widest = std::max(widest, placeBox_->view()->fontMetrics().horizontalAdvance(name));
        }
        // The list as wide as its longest name.
        placeBox_->view()->setMinimumWidth(widest + 2 * placeBox_->view()->frameWidth() + 30);
        placeBox_->setCurrentIndex(-1);
    }
    latitudeBox_->clear();
    longitudeBox_->clear();

    const QDateTime now = environment_.now();
    const ComputerOffset offset = MeasureComputerOffset(environment_.computerZone, now.time());
    computerZoneLabel_->setText(offset.label);
    computerZoneLabel_->adjustSize();
    // A user who leaves the zone alone gets this computer's zone.
    settingZone_ = true;
    zoneBox_->setValue(static_cast<int>(std::lround(offset.days * 1440.0)));
    settingZone_ = false;
    zoneSourceLabel_->setText(Q(wording::text::kZoneFromComputer));

    dateBox_->setDate(now.date());
    timeBox_->setTime(QTime(now.time().hour(), now.time().minute()));
    ready_ = true;
}

void TForm1::AppendLine(const QString& line, const QTextCharFormat& format) {
    QTextCursor c = resultBox_->textCursor();
    c.movePosition(QTextCursor::End);
    if (!resultBox_->document()->isEmpty()) c.insertBlock();
    c.setCharFormat(format);
    c.insertText(line, format);
}

birth::BirthText TForm1::ReadBoxes() const {
    birth::BirthText t;
    t.date = dateBox_->text().toStdString();
    t.time = timeBox_->text().toStdString();
    t.zone = zoneBox_->text().toStdString();
    t.latitude = latitudeBox_->text().toStdString();
    t.longitude = longitudeBox_->text().toStdString();
    // A box holding 0 is an empty box: the lunar day is computed.
    if (birth::ReadLunarDay(lunarDayBox_->text().toStdString()) != 0) t.lunarDay = lunarDayBox_->text().toStdString();
    // The offset shown was filled from the picked place's history: keep that history.
    if (zoneFromPlace_) t.zoneName = placeZone_.toStdString();
    t.decimalComma = true;
    return t;
}

QString TForm1::MessageFor(const birth::FieldError& e) const { return Q(wording::FieldErrorText(e)); }

void TForm1::Calculate() {
    if (const auto problem = ReadPlaceText()) {
        MarkLunationAsPrevious(*problem);
        return showMessage(*problem);
    }
    const auto read = birth::ReadBirth(ReadBoxes(), &places_, ZoneNamed, {.placeFirst = true});
    if (const auto* e = std::get_if<birth::FieldError>(&read)) {
        const QString message = MessageFor(*e);
        MarkLunationAsPrevious(message);
        return showMessage(message);
    }
    answer_ = birth::Calculate(std::get<birth::Birth>(read), table_.get());
    PrintCheckTexts(answer_);
    if (answer_.horoscope && !answer_.horoscope->found) {
        showMessage(Q(wording::text::kNoTableRow));
    }
    ShowAnswer(answer_);
    RefreshLunation();
}

void TForm1::PrintCheckTexts(const birth::Answer& a) const {
    if (a.birth.userLunarDay != 0) return;
    // The phase and moonrise texts go to standard output, as the check texts.
    for (const std::string& t : lunar::PhaseTexts(a.result.newMoons)) std::cout << t;
    for (const std::string& t : lunar::DateRiseTexts(a.result.moonrises)) std::cout << t;
    std::cout.flush();
}

QString TForm1::PlaceShown() const {
    const QString lat = latitudeBox_->text().trimmed(), lon = longitudeBox_->text().trimmed();
    const bool asPicked = picked_ && lat == pickedLatitude_ && lon == pickedLongitude_;
    return Q(wording::PlaceShown(asPicked ? picked_->label : std::string(), lat.toStdString(), lon.toStdString()));
}

void TForm1::ShowAnswer(const birth::Answer& a) {
    resultBox_->clear();
    report::ResultDocument doc;
    if (checkDatesBox_->isChecked() && a.birth.userLunarDay == 0) {
        for (const std::string& l : birth::CheckListing(a.result)) doc.listing << Q(l);
        for (const QString& l : doc.listing) AppendLine(l, QTextCharFormat());
    }
    // A birth time a few minutes off could give another lunar day: say so.
    if (const auto warning = wording::BoundaryWarning(a)) doc.warning = Q(*warning);
    // What was calculated, above the result lines: the controls may change afterwards.
    const lunar::LocalDateTime& m = a.birth.moment;
    doc.birth = Q(lunar::MinuteText(m));
    doc.zone = ZoneMinutesText(a.birth.zoneMinutes);
    doc.place = PlaceShown();
    doc.sex = maleButton_->isChecked() ? QStringLiteral("мужской") : QStringLiteral("женский");
    QTextCharFormat heading;
    heading.setFontPointSize(10);
    const int firstResultBlock = resultBox_->document()->isEmpty() ? 0 : resultBox_->document()->blockCount();
    AppendLine(Q(wording::BirthLine(a.birth, doc.place.toStdString())), heading);
    auto format = [](int pointSize, const QColor& color, bool bold) {
        QTextCharFormat f;
        f.setFontPointSize(pointSize);
        f.setForeground(color);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    };
    if (a.horoscope) {
        for (const horoscope::ResultLine& line : a.horoscope->lines) {
            AppendLine(Q(line.text), format(line.pointSize, QColor(QRgb(line.color)), line.bold));
            doc.lines << line;
        }
    }
    if (!doc.warning.isEmpty()) AppendLine(doc.warning, format(11, QColor(0, 0, 160), true));
    // Below a long listing the result would be out of sight: show it.
    QTextCursor end(resultBox_->document());
    end.movePosition(QTextCursor::End);
    resultBox_->setTextCursor(end);
    resultBox_->ensureCursorVisible();
    resultBox_->setTextCursor(QTextCursor(resultBox_->document()->findBlockByNumber(firstResultBlock)));
    resultBox_->ensureCursorVisible();

    document_ = doc;
    for (QPushButton* b :
         {periodButton_, massageButton_, gymnasticsButton_, amuletButton_, printButton_, savePdfButton_}) {
        b->setEnabled(true);
    }
    lunationButton_->setEnabled(!LunationPicture().isNull());
}

void TForm1::ShowPicture(horoscope::PictureField field, const QString& caption, bool a5) {
    const horoscope::PictureBytes picture = table_->Picture(field);
    if (!picture.read) return showMessage(QStringLiteral("Ошибка чтения рисунка: %1").arg(Q(picture.error)));
    if (!viewer_->ShowPicture(QByteArray::fromStdString(picture.bytes), caption, a5 ? PaperSize::A5 : PaperSize::A4)) {
        showMessage(QStringLiteral("Рисунок «%1» отсутствует или не является изображением JPEG").arg(caption));
    }
}

void TForm1::ShowPeriodPicture() {
    ShowPicture(horoscope::PictureField::Period, QStringLiteral("Значение периода"), false);
}
void TForm1::ShowMassagePicture() { ShowPicture(horoscope::PictureField::Massage, QStringLiteral("Массаж"), false); }
void TForm1::ShowGymnasticsPicture() {
    ShowPicture(horoscope::PictureField::Gymnastics, QStringLiteral("Гимнастика"), false);
}
void TForm1::ShowAmuletPicture() {
    ShowPicture(maleButton_->isChecked() ? horoscope::PictureField::AmuletMale : horoscope::PictureField::AmuletFemale,
                QStringLiteral("Оберег"), true);
}

void TForm1::PlaceChosen(int index) {
    if (index < 0) return;
    Pick(places_.Own(placeBox_->itemData(index).toULongLong()));
}

void TForm1::Pick(const places::FoundPlace& p) {
    picked_ = p;
    // A place of the user's list is its item of the box; one of the atlas stands alone.
    int item = -1;
    if (p.own) {
        for (int i = 0; i < placeBox_->count() && item < 0; ++i)
            if (places_.Places()[placeBox_->itemData(i).toULongLong()].line == p.line) item = i;
    }
    {
        const QSignalBlocker block(placeBox_);
        placeBox_->setCurrentIndex(item);
        pickedText_ = Q(p.name);
        placeBox_->setEditText(pickedText_);
    }
    // A long name from its start: "Петропавловск-Камчатский", never "ропавловск-Камчатский".
    placeBox_->lineEdit()->setCursorPosition(0);
    placeBox_->setToolTip(Q(p.label));
    MarkPlace({});
    latitudeBox_->setText(p.latitudeDeg ? CoordinateText(*p.latitudeDeg) : QString());
    longitudeBox_->setText(p.longitudeDeg ? CoordinateText(*p.longitudeDeg) : QString());
    latitudeBox_->setCursorPosition(0);
    longitudeBox_->setCursorPosition(0);
    pickedLatitude_ = latitudeBox_->text();
    pickedLongitude_ = longitudeBox_->text();
    placeZone_ = Q(p.zone);
    zoneFromPlace_ = !placeZone_.isEmpty();
    if (zoneFromPlace_) {
        UpdateZoneFromPlace();
    } else {
        zoneSourceLabel_->setText(Q(wording::text::kPlaceWithoutZone));
    }
}

void TForm1::MarkPlace(const QString& problem) {
    placeProblemLabel_->setText(problem);
    placeProblemLabel_->setToolTip(problem);
    QPalette pal = placeBox_->lineEdit()->palette();
    pal.setColor(QPalette::Base, problem.isEmpty() ? palette().color(QPalette::Base) : QColor(255, 222, 222));
    placeBox_->lineEdit()->setPalette(pal);
}

std::optional<QString> TForm1::ReadPlaceText() {
    const QString text = placeBox_->currentText().trimmed();
    if (text.isEmpty() || (picked_ && placeBox_->currentText() == pickedText_)) return std::nullopt;
    // Coordinates typed by hand instead of a pick: the text is only a note.
    const QString lat = latitudeBox_->text().trimmed(), lon = longitudeBox_->text().trimmed();
    if (!lat.isEmpty() && !lon.isEmpty() && (lat != pickedLatitude_ || lon != pickedLongitude_)) return std::nullopt;
    const places::PlaceMeaning meaning = places_.Meaning(text.toStdString());
    if (meaning.kind == places::PlaceMeaning::Kind::One) {
        Pick(meaning.places.front());
        return std::nullopt;
    }
    const auto problem = wording::PlaceNameText(text.toStdString(), meaning);
    MarkPlace(Q(problem->note));
    return Q(problem->message);
}

void TForm1::PlaceBoxLeft() {
    if (placeFinder_->popup()->isVisible()) placeFinder_->popup()->hide();
    ReadPlaceText();
}

void TForm1::UpdateZoneFromPlace() {
    if (!zoneFromPlace_) return;
    const auto zone = zones::SystemZone(placeZone_.toStdString());
    if (!zone) {
        zoneSourceLabel_->setText(Q(wording::UnknownZoneText(placeZone_.toStdString())));
        return;
    }
    const QDate d = dateBox_->date();
    const QTime t = timeBox_->time();
    // Half typed: the zone follows once the date and the time are whole.
    if (!d.isValid() || !t.isValid()) return;
    const zones::PlaceZone z = zones::ZoneOfPlace(*zone, {d.year(), d.month(), d.day(), t.hour(), t.minute()});
    settingZone_ = true;
    zoneBox_->setValue(z.offsetMinutes);
    settingZone_ = false;
    zoneSourceLabel_->setText(ZoneDescription(z));
}

void TForm1::ZoneEdited() {
    if (settingZone_) return;
    // A value typed by the user holds until the next pick.
    zoneFromPlace_ = false;
    zoneSourceLabel_->setText(Q(wording::text::kZoneTyped));
}

QImage TForm1::LunationPicture() const {
    if (!answer_.result.precedingNewMoon || answer_.birth.userLunarDay != 0) return {};
    const QSize size = lunationWindow_ ? lunationWindow_->property("chartSize").toSize() : QSize();
    return size.isValid() ? report::DrawLunation(answer_.birth.Input(), answer_.result, size)
                          : report::DrawLunation(answer_.birth.Input(), answer_.result);
}

void TForm1::ShowLunarCalendar() {
    if (latitudeBox_->text().trimmed().isEmpty() || longitudeBox_->text().trimmed().isEmpty()) {
        return showMessage(Q(wording::text::kCalendarNeedsPlace));
    }
    if (const auto problem = ReadPlaceText()) return showMessage(*problem);
    birth::BirthText t = ReadBoxes();
    t.lunarDay.reset();
    t.date = "01.01.2000";
    t.time = "12:00";
    t.zoneName.reset();
    const auto read = birth::ReadBirth(t, &places_, ZoneNamed, {.placeFirst = true});
    if (const auto* e = std::get_if<birth::FieldError>(&read)) return showMessage(MessageFor(*e));
    const birth::Birth& b = std::get<birth::Birth>(read);
    // The place's zone with its summer time when it was picked; else the offset typed.
    lunar::CalendarPlace place{b.latitudeDeg, b.longitudeDeg, lunar::FixedZone(b.ZoneHours())};
    std::string zoneName;  // empty: the fixed offset
    if (zoneFromPlace_) {
        if (const auto history = zones::SystemZone(placeZone_.toStdString())) {
            place.zone = zones::CivilClockOf(history);
            zoneName = placeZone_.toStdString();
        }
    }
    const QString lat = latitudeBox_->text().trimmed(), lon = longitudeBox_->text().trimmed();
    const bool picked = picked_ && lat == pickedLatitude_ && lon == pickedLongitude_;
    const QString where = Q(wording::CalendarPlace(picked ? picked_->label : std::string(), lat.toStdString(),
                                                   lon.toStdString(), zoneName, b.zoneMinutes));
    if (!monthView_) {
        monthView_ = new MonthView(environment_.now, environment_.settings, this);
        monthView_->showMessage = showMessage;
        monthView_->confirmReplace = confirmReplace;
        // Over the middle of this window, as large as it is meant to be where it fits.
        const QRect main = desktop::FrameRect(this);
        const QSize wanted = monthView_->size().grownBy(desktop::FrameMargins(monthView_));
        desktop::PlaceWindow(monthView_, main.center() - QPoint(wanted.width() / 2, wanted.height() / 2),
                             monthView_->size());
    }
    monthView_->SetPlace(place, where);
    const QDate shown = dateBox_->date().isValid() ? dateBox_->date() : environment_.now().date();
    monthView_->ShowMonth(shown.year(), shown.month());
    monthView_->show();
    monthView_->raise();
}

void TForm1::RefreshLunation() {
    if (!lunationWindow_ || !lunationWindow_->isVisible()) return;
    // An open picture always shows the calculation in the result box.
    if (LunationPicture().isNull()) {
        lunationWindow_->hide();
    } else {
        ShowLunation();
    }
}

void TForm1::MarkLunationAsPrevious(const QString& why) {
    if (!lunationWindow_ || !lunationWindow_->isVisible()) return;
    // The picture stays, but never passes for the calculation that just failed.
    auto* note = lunationWindow_->findChild<QLabel*>(QStringLiteral("LunationNote"));
    note->setText(QStringLiteral("Это картина предыдущего расчета (рождение %1). Новый расчет не выполнен: %2")
                      .arg(document_.birth, why));
    note->show();
    lunationWindow_->setWindowTitle(QStringLiteral("Лунация — предыдущий расчет"));
    // The note makes the window taller: it stays on the screen all the same.
    lunationWindow_->adjustSize();
    const QRect frame = desktop::FrameRect(lunationWindow_.get());
    lunationWindow_->move(desktop::Inside(frame, desktop::AvailableArea(frame.center())).topLeft());
}

void TForm1::ShowLunation() {
    if (!answer_.result.precedingNewMoon || answer_.birth.userLunarDay != 0) return;
    if (!lunationWindow_) {
        // An ordinary window of its own: it never stays above the inputs of this one.
        lunationWindow_ = std::make_unique<QWidget>(nullptr, Qt::Window);
        lunationWindow_->setObjectName(QStringLiteral("LunationWindow"));
        lunationWindow_->setAttribute(Qt::WA_QuitOnClose, false);
        lunationWindow_->setFont(font());
        auto* layout = new QVBoxLayout(lunationWindow_.get());
        layout->setContentsMargins(6, 6, 6, 6);
        auto* note = new QLabel(lunationWindow_.get());
        note->setObjectName(QStringLiteral("LunationNote"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
        note->hide();
        layout->addWidget(note);
        auto* label = new QLabel(lunationWindow_.get());
        label->setObjectName(QStringLiteral("LunationPicture"));
        layout->addWidget(label);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), lunationWindow_.get());
        connect(escape, &QShortcut::activated, lunationWindow_.get(), &QWidget::close);
        PlaceLunationWindow();
    }
    lunationWindow_->findChild<QLabel*>(QStringLiteral("LunationNote"))->hide();
    lunationWindow_->setWindowTitle(QStringLiteral("Лунация"));
    lunationWindow_->findChild<QLabel*>(QStringLiteral("LunationPicture"))
        ->setPixmap(QPixmap::fromImage(LunationPicture()));
    lunationWindow_->adjustSize();
    lunationWindow_->show();
    lunationWindow_->raise();
}

void TForm1::PlaceLunationWindow() {
    // Beside this window where the screen has room for the whole picture; else below the
    // inputs, over the result box, with the picture made to fit.
    const QRect main = desktop::FrameRect(this);
    const QRect area = desktop::AvailableArea(main.center());
    const QMargins frame = desktop::FrameMargins(lunationWindow_.get());
    const QSize extra(12 + frame.left() + frame.right(), 12 + frame.top() + frame.bottom());
    const int keepVisible = resultBox_->mapTo(this, QPoint(0, 0)).y() + desktop::FrameMargins(this).top();
    QSize chart(std::min(1000, area.width() - extra.width()), 360);
    QPoint at = desktop::BesideOf(main, chart + extra, area, keepVisible);
    if (QRect(at, chart + extra).intersects(main)) {
        chart.setHeight(std::clamp(area.bottom() + 1 - (main.top() + keepVisible) - extra.height(), 200, 360));
        at = desktop::BesideOf(main, chart + extra, area, keepVisible);
    }
    lunationWindow_->setProperty("chartSize", chart);
    lunationWindow_->move(at);
}

void TForm1::PrintResult(QPrinter& printer) {
    QTextDocument doc;
    doc.setHtml(report::ResultHtml(document_));
    doc.print(&printer);
}

bool TForm1::SaveResultPdf(const QString& path) { return !report::WriteResultPdf(document_, path); }

void TForm1::PrintResultDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintResult(printer);
}

void TForm1::SaveResultDialog() {
    // The user's Documents at first, then the folder used last.
    const auto settings = environment_.settings();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = settings->value(QStringLiteral("paths/save"), documents).toString();
    const QString chosen = askSavePath(QDir(folder).filePath(QStringLiteral("луновид.pdf")));
    if (chosen.isEmpty()) return;
    const QString path = desktop::PdfTarget(chosen, confirmReplace);
    if (path.isEmpty()) return;
    settings->setValue(QStringLiteral("paths/save"), QFileInfo(path).absolutePath());
    if (const auto error = report::WriteResultPdf(document_, path)) {
        showMessage(QStringLiteral("Не удалось сохранить файл %1: %2").arg(path, *error));
    }
}

QString TForm1::SiteAddress() const {
    return environment_.settings()->value(QStringLiteral("site/url")).toString().trimmed();
}

QString TForm1::AboutDocument() const {
    // Document 8 of the launcher's list, as its picture opens it. Only a regular file is
    // read: a FIFO would hold the window up for ever.
    const QString listPath = QDir(dataDir_).filePath(QStringLiteral("db/documents.ini"));
    QString name;
    if (QFileInfo(listPath).isFile()) {
        const QSettings list(listPath, QSettings::IniFormat);
        name = QFileInfo(list.value(QStringLiteral("8/file")).toString()).fileName();
    }
    return QDir(dataDir_).filePath(QStringLiteral("db/") +
                                   (name.isEmpty() ? QStringLiteral("08-o-programme.pdf") : name));
}

void TForm1::OpenSite() {
    const QString site = SiteAddress();
    if (site.isEmpty()) {
        const QString about = AboutDocument();
        if (!QFileInfo(about).isFile()) {
            return showMessage(QStringLiteral("Документ «О программе» не найден: нет файла %1").arg(about));
        }
        if (!desktop::IsPdfFile(about)) {
            return showMessage(
                QStringLiteral("Документ «О программе» не открыт: файл %1 не является документом PDF").arg(about));
        }
        // The program's own window when the desktop has no PDF viewer.
        if (pdfWindows_.Find(about) || !openUrl(QUrl::fromLocalFile(about))) {
            if (pdfWindows_.Show(about)) return;
            showMessage(QStringLiteral("Документ %1 не удалось открыть: на компьютере не найдена программа для "
                                       "просмотра PDF, а сам файл не читается как PDF")
                            .arg(about));
        }
        return;
    }
    // Only a web address: anything else in the settings (file:, a program's scheme) could
    // open or run what the user never meant to.
    const QUrl url(site, QUrl::StrictMode);
    if (!desktop::IsWebAddress(url)) {
        return showMessage(QStringLiteral("Адрес «%1» из настроек не открыт: открываются только адреса, которые "
                                          "начинаются с https:// или http://")
                               .arg(site));
    }
    if (!openUrl(url)) {
        showMessage(QStringLiteral("Не удалось открыть адрес %1: на компьютере не найдена программа для "
                                   "просмотра веб-страниц")
                        .arg(site));
    }
}

QString ZoneRangeMessage(const QString& typed) { return Q(wording::ZoneRangeText(typed.toStdString())); }

void TForm1::closeEvent(QCloseEvent* e) {
    if (lunationWindow_) lunationWindow_->close();
    QWidget::closeEvent(e);
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    // Enter in any input box calculates; on a button it presses the button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        if (placeFinder_->popup()->isVisible()) return;
        return Calculate();
    }
    QWidget::keyPressEvent(e);
}

void TForm1::FindPlaces(const QString& typed) {
    MarkPlace({});
    const places::PlaceSearch found = places_.Find(typed.toStdString());
    if (!found.atlasError.empty()) std::cerr << "lunovid: " << found.atlasError << '\n';
    suggestions_ = found.places;
    auto* model = static_cast<QStandardItemModel*>(placeFinder_->model());
    model->clear();
    int widest = 0;
    const QFontMetrics metrics(placeFinder_->popup()->font());
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
        const QString label = Q(suggestions_[i].label);
        auto* item = new QStandardItem(label);
        item->setData(static_cast<qulonglong>(i), Qt::UserRole);
        item->setToolTip(label);
        item->setEditable(false);
        model->appendRow(item);
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    if (suggestions_.empty()) return placeFinder_->popup()->hide();
    // As wide as the longest label, within the screen.
    QWidget* box = placeBox_->lineEdit();
    const int margins =
        2 * placeFinder_->popup()->frameWidth() + placeFinder_->popup()->verticalScrollBar()->sizeHint().width() + 16;
    int width = std::max(box->width(), widest + margins);
    if (const QScreen* screen = box->screen()) width = std::min(width, screen->availableGeometry().width() - 20);
    placeFinder_->complete(QRect(0, 0, width, box->height()));
}

void TForm1::PickPlace(const QString& text) {
    const places::PlaceMeaning meaning = places_.Meaning(text.toStdString());
    if (meaning.kind == places::PlaceMeaning::Kind::One) Pick(meaning.places.front());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == placeFinder_->popup() && e->type() == QEvent::MouseButtonPress) {
        // A click beside the open list closes it; on "расчет" it also calculates.
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (!placeFinder_->popup()->rect().contains(placeFinder_->popup()->mapFromGlobal(at)) &&
            calculateButton_->rect().contains(calculateButton_->mapFromGlobal(at)) && calculateButton_->isEnabled()) {
            QTimer::singleShot(0, this, &TForm1::Calculate);
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace lunovid::app
