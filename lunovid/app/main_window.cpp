// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QStringListModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <iostream>

#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>

#include "lunovid/app/date_field.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/viewer.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/horoscope/computer_zone.h"
#include "lunovid/horoscope/place_list.h"
#include "lunovid/horoscope/zone_of_place.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/report/lunation_chart.h"

namespace lunovid::app {

using namespace horoscope;

namespace {

QString WindowFontFamily() {
    const QStringList families = QFontDatabase::families();
    // The nearest to MS Sans Serif in width first.
    for (const QString& f : {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                             QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                             QStringLiteral("DejaVu Sans")}) {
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

}  // namespace

QString SiteAddress() {
    QSettings settings(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
    return settings.value(QStringLiteral("site/url")).toString().trimmed();
}

TForm1::TForm1(const QString& dataDir, Messenger messenger, QWidget* parent)
    : QWidget(parent), showMessage(std::move(messenger)), dataDir_(dataDir) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Составление Славянского гороскопа в Мире Прави"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont font(WindowFontFamily());
    font.setPixelSize(11);  // 8 points at 96 dpi
    setFont(font);
    move(198, 125);
    setFixedSize(948, 512);  // 956 x 539 with the frame

    if (!askSavePath) {
        askSavePath = [this](const QString& suggested) {
            return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результат"), suggested,
                                                QStringLiteral("PDF (*.pdf)"));
        };
    }
    if (!showMessage) {
        showMessage = [this](const QString& text) {
            QMessageBox::warning(this, QStringLiteral("Луновид"), text);
        };
    }

    Button1 = MakeButton(this, "Button1", 16, 24, 129, 33, QStringLiteral("расчет"));
    Label1 = MakeLabel(this, "Label1", 193, 20, 87, 26, QStringLiteral("на дату и время        рождения"));
    // Typed digits stay as typed; a date that does not exist is refused with a message.
    DateTimePicker1 = Make<DateField>(this, "DateTimePicker1", 289, 21, 84, 21);
    DateTimePicker1->setDateRange(QDate(1583, 1, 1), QDate(9998, 12, 31));
    DateTimePicker2 = Make<QTimeEdit>(this, "DateTimePicker2", 377, 21, 57, 21);
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm"));
    Label4 = MakeLabel(this, "Label4", 195, 55, 170, 52,
                       QStringLiteral("лунный день для рассчета, если  хотите исползьзовать собственный "
                                      "расчет лунного дня (желательно по эфемеридам)"));
    Edit1 = Make<QLineEdit>(this, "Edit1", 395, 64, 27, 21);
    Edit1->setMaxLength(2);
    Edit1->setAlignment(Qt::AlignRight);
    Label2 = MakeLabel(this, "Label2", 193, 110, 185, 25,
                       QStringLiteral("разница в часах по времени места рождения с  гринвичем"));
    // Hours and minutes, so that +05:30 and +05:45 can be entered.
    CSpinEdit1 = Make<ZoneSpinBox>(this, "CSpinEdit1", 385, 112, 64, 22);
    Label10 = Make<QLabel>(this, "Label10", 193, 146, 400, 16);
    zoneSourceLabel = Make<QLabel>(this, "zoneSourceLabel", 193, 164, 480, 30);
    zoneSourceLabel->setWordWrap(true);
    zoneSourceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RadioButton1 = Make<QRadioButton>(this, "RadioButton1", 40, 88, 113, 17);
    RadioButton1->setText(QStringLiteral("Мужской"));
    RadioButton1->setChecked(true);
    RadioButton2 = Make<QRadioButton>(this, "RadioButton2", 40, 112, 113, 17);
    RadioButton2->setText(QStringLiteral("Женский"));
    CheckBox1 = Make<QCheckBox>(this, "CheckBox1", 8, 160, 177, 17);
    CheckBox1->setText(QStringLiteral("добавить даты для проверки"));
    CheckBox1->setToolTip(QStringLiteral(
        "Возможность посмотреть даты новолуний и восходов лун по которым считается лунный день"));

    const QString placeHint = QStringLiteral(
        "Выберите населенный пункт из списка или если его нет - введите данные широты и долготы вручную");
    GroupBox1 = Make<QGroupBox>(this, "GroupBox1", 465, 16, 177, 99);
    GroupBox1->setTitle(QStringLiteral("Географическое положение"));
    GroupBox1->setToolTip(placeHint);
    ComboBox1 = Make<QComboBox>(GroupBox1, "ComboBox1", 16, 18, 145, 21);
    // Names only; typing finds a place by any part of its name, whatever the case or ё/е.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(40);
    ComboBox1->setToolTip(placeHint);
    ComboBox1->lineEdit()->setPlaceholderText(QStringLiteral("место рождения"));
    placeFinder_ = new QCompleter(ComboBox1);
    placeFinder_->setObjectName(QStringLiteral("placeFinder"));
    placeFinder_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    placeFinder_->setModel(new QStringListModel(placeFinder_));
    placeFinder_->setWidget(ComboBox1->lineEdit());
    ComboBox1->setCompleter(nullptr);
    Label11 = Make<QLabel>(GroupBox1, "Label11", 12, 48, 50, 16);
    Label11->setText(QStringLiteral("Широта"));
    Edit2 = Make<QLineEdit>(GroupBox1, "Edit2", 65, 44, 57, 21);
    Label12 = Make<QLabel>(GroupBox1, "Label12", 9, 72, 55, 16);
    Label12->setText(QStringLiteral("Долгота"));
    Edit3 = Make<QLineEdit>(GroupBox1, "Edit3", 65, 68, 57, 21);

    Button3 = MakeButton(this, "Button3", 687, 16, 129, 33, QStringLiteral("Значение периода"));
    Button4 = MakeButton(this, "Button4", 687, 67, 129, 33, QStringLiteral("Оберегающий массаж"));
    Button5 = MakeButton(this, "Button5", 687, 118, 129, 33, QStringLiteral("Гимнастика"));
    Button6 = MakeButton(this, "Button6", 688, 168, 129, 33, QStringLiteral("Оберег"));
    RichEdit1 = Make<QTextEdit>(this, "RichEdit1", 8, 216, 817, 137);
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    RichEdit1->setReadOnly(true);
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Button));
    RichEdit1->setPalette(pal);

    const QString site = SiteAddress();
    Label7 = Make<QLabel>(this, "Label7", 760, 490, 180, 16);
    Label7->setTextFormat(Qt::RichText);
    // Without a maker's site in the settings the link opens the program's own document.
    const QString linkText = site.isEmpty() ? QStringLiteral("О программе") : site;
    Label7->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(linkText.toHtmlEscaped()));
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = font;
    bold.setBold(true);
    Label7->setFont(bold);
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->setToolTip(site.isEmpty() ? QStringLiteral("открыть документ «О программе»")
                                      : QStringLiteral("перейти на сайт ") + site);
    connect(Label7, &QLabel::linkActivated, this, &TForm1::Label7Click);
    Button2 = MakeButton(this, "Button2", 11, 472, 129, 33, QStringLiteral("Выход"));
    lunationButton = MakeButton(this, "lunationButton", 8, 366, 160, 28, QStringLiteral("Картина лунации"));
    lunationButton->setToolTip(QStringLiteral("Новолуние, восходы Луны и лунный день рождения на одной картине"));
    printButton = MakeButton(this, "printButton", 176, 366, 130, 28, QStringLiteral("Печать..."));
    lunarCalendarButton = MakeButton(this, "lunarCalendarButton", 472, 366, 170, 28, QStringLiteral("Лунный календарь"));
    lunarCalendarButton->setToolTip(QStringLiteral("Лунные дни месяца в выбранном месте: когда начинается каждый"));
    connect(lunarCalendarButton, &QPushButton::clicked, this, &TForm1::ShowLunarCalendar);
    savePdfButton = MakeButton(this, "savePdfButton", 314, 366, 150, 28, QStringLiteral("Сохранить в PDF..."));

    // Both sex buttons: Tab reaches whichever is checked.
    QWidget* tabOrder[] = {Button1, DateTimePicker1, DateTimePicker2, Edit1,   CSpinEdit1, RadioButton1, RadioButton2,
                           CheckBox1, ComboBox1,      Edit2,           Edit3,   Button3,    Button4,
                           Button5,  Button6, lunationButton, printButton, savePdfButton, lunarCalendarButton, Button2};
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(lunationButton, &QPushButton::clicked, this, &TForm1::ShowLunation);
    connect(printButton, &QPushButton::clicked, this, &TForm1::PrintResultDialog);
    connect(savePdfButton, &QPushButton::clicked, this, &TForm1::SaveResultDialog);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox1Change);
    connect(DateTimePicker1, &DateField::dateChanged, this, &TForm1::UpdateZoneFromPlace);
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::FindPlaces);
    connect(placeFinder_, qOverload<const QString&>(&QCompleter::activated), this, &TForm1::PickPlace);
    connect(CSpinEdit1, &ZoneSpinBox::outOfRange, this, [this](const QString& typed) { showMessage(ZoneRangeMessage(typed)); });

    // Names for screen readers, and each label tied to its box.
    const std::pair<QWidget*, const char*> names[] = {
        {DateTimePicker1, "Дата рождения"}, {DateTimePicker2, "Время рождения"}, {Edit1, "Лунный день"},
        {CSpinEdit1, "Разница с гринвичем"}, {ComboBox1, "Место рождения"},      {Edit2, "Широта"},
        {Edit3, "Долгота"},                 {RadioButton1, "Мужской"},           {RadioButton2, "Женский"},
        {CheckBox1, "Добавить даты для проверки"}, {RichEdit1, "Результат"}};
    for (const auto& [w, name] : names) w->setAccessibleName(QString::fromUtf8(name));
    // Tab lands on the checked sex button, whichever it is; the arrows switch between them.
    auto tabToChecked = [this] {
        for (QRadioButton* b : {RadioButton1, RadioButton2}) b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    tabToChecked();
    connect(RadioButton1, &QRadioButton::toggled, this, tabToChecked);
    Label1->setBuddy(DateTimePicker1);
    Label4->setBuddy(Edit1);
    Label2->setBuddy(CSpinEdit1);
    Label11->setBuddy(Edit2);
    Label12->setBuddy(Edit3);
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, &TForm1::UpdateZoneFromPlace);
    connect(CSpinEdit1, &QSpinBox::valueChanged, this, &TForm1::ZoneEdited);

    Form2 = new TForm2(this);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    Label10->clear();
    RichEdit1->clear();
    Edit1->clear();

    QString error;
    if (!table_.Open(QDir(dataDir_).filePath(QStringLiteral("db/bd.sqlite")), &error)) {
        std::cerr << "lunovid: table t of db/bd.sqlite cannot be read: " << error.toStdString() << '\n';
        showMessage(QStringLiteral("Вначале запускается start"));
        return;
    }
    for (QPushButton* b : {Button3, Button4, Button5, Button6, lunationButton, printButton, savePdfButton}) b->setEnabled(false);

    const auto lines = LoadPlaceList(QDir(dataDir_).filePath(QStringLiteral("db/atlas.ini")), &error);
    if (!lines) {
        showMessage(error);
    } else {
        const QSignalBlocker block(ComboBox1);
        for (const QString& line : *lines) {
            ComboBox1->addItem(ParsePlaceLine(line, QLatin1Char('.')).name, line);
        }
        ComboBox1->setCurrentIndex(-1);
    }
    Edit2->clear();
    Edit3->clear();

    const QTime now = QTime::currentTime();
    const ComputerOffset offset = MeasureComputerOffset(QTimeZone::systemTimeZone(), now);
    state_.computerOffset = offset.days;
    Label10->setText(offset.label);
    Label10->adjustSize();
    // A user who leaves the zone alone gets this computer's zone.
    settingZone_ = true;
    CSpinEdit1->setValue(static_cast<int>(std::lround(offset.days * 1440.0)));
    settingZone_ = false;
    zoneSourceLabel->setText(QStringLiteral("разница с гринвичем взята с компьютера"));

    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setTime(QTime(now.hour(), now.minute()));
    ready_ = true;
}

void TForm1::AppendLine(const QString& line, const QTextCharFormat& format) {
    QTextCursor c = RichEdit1->textCursor();
    c.movePosition(QTextCursor::End);
    if (!RichEdit1->document()->isEmpty()) c.insertBlock();
    c.setCharFormat(format);
    c.insertText(line, format);
}

void TForm1::Button1Click() {
    const QString lat = Edit2->text().trimmed();
    const QString lon = Edit3->text().trimmed();
    if (lat.isEmpty() && lon.isEmpty()) return showMessage(QStringLiteral("нет географических данных"));
    if (lat.isEmpty()) return showMessage(QStringLiteral("нет данных о широте"));
    if (lon.isEmpty()) return showMessage(QStringLiteral("нет данных о долготе"));
    const QDate date = DateTimePicker1->date();
    if (!date.isValid()) {
        return showMessage(QStringLiteral("Такой даты нет: «%1». Введите дату рождения в виде ДД.ММ.ГГГГ "
                                          "(годы от 1583 до 9998)")
                               .arg(DateTimePicker1->text()));
    }
    if (!CSpinEdit1->HoldsItsText()) return showMessage(ZoneRangeMessage(CSpinEdit1->text()));

    RichEdit1->clear();
    report::ResultDocument doc;
    for (QPushButton* b : {lunationButton, printButton, savePdfButton}) b->setEnabled(false);
    state_.zoneOffset = CSpinEdit1->value() / 1440.0;
    state_.userLunarDay = 0;
    const QString typedDay = Edit1->text().trimmed();
    if (!typedDay.isEmpty()) {
        bool ok = false;
        const int day = typedDay.toInt(&ok);
        if (!ok) {
            return showMessage(
                QStringLiteral("В поле лунного дня должно быть целое число, а введено «%1»").arg(typedDay));
        }
        // A lunar day that does not exist has no world: never print it as a result.
        if (day < 1 || day > 30) {
            return showMessage(QStringLiteral("Лунный день должен быть от 1 до 30, а введено «%1»").arg(typedDay));
        }
        state_.userLunarDay = day;
    }
    state_.lunarDay = 0;
    result_ = HoroscopeResult{};

    if (state_.userLunarDay == 0) {
        const auto latitude = ReadCoordinate(lat);
        if (!latitude) return showMessage(QStringLiteral("Широта должна быть числом, а введено «%1»").arg(lat));
        const auto longitude = ReadCoordinate(lon);
        if (!longitude) return showMessage(QStringLiteral("Долгота должна быть числом, а введено «%1»").arg(lon));
        if (std::fabs(*latitude) > 90.0) {
            return showMessage(QStringLiteral("Широта должна лежать между -90 и 90 градусами, а введено «%1»").arg(lat));
        }
        if (std::fabs(*longitude) > 180.0) {
            return showMessage(
                QStringLiteral("Долгота должна лежать между -180 и 180 градусами, а введено «%1»").arg(lon));
        }
        const QTime time = DateTimePicker2->time();
        lunar::BirthInput in;
        in.birth = {date.year(), date.month(), date.day(), time.hour(), time.minute()};
        in.zoneHours = CSpinEdit1->value() / 60.0;
        in.latitudeDeg = *latitude;
        in.longitudeDeg = *longitude;
        if (const auto problem = lunar::CheckBirthInput(in)) {
            return showMessage(QStringLiteral("Эти данные нельзя рассчитать: %1").arg(QString::fromStdString(*problem)));
        }
        state_.birthMoment = in.birth;
        const lunar::LunarDayResult r = lunar::CalculateLunarDay(in, {.checkListing = true});
        // The phase and moonrise texts go to standard output, as the check texts.
        for (const std::string& t : lunar::PhaseTexts(r.newMoons)) std::cout << t;
        for (const std::string& t : lunar::DateRiseTexts(r.moonrises)) std::cout << t;
        std::cout.flush();
        state_.newMoons = r.newMoons;
        state_.precedingNewMoon = r.precedingNewMoon;
        state_.lunarDay = r.lunarDay;
        lastCalculation_ = r;
        lastInput_ = in;
        if (CheckBox1->isChecked()) {
            doc.listing << QStringLiteral("новолуния расчетного года");
            for (const std::string& l : lunar::NewMoonLines(r.newMoons)) doc.listing << QString::fromStdString(l);
            doc.listing << QStringLiteral(" ") << QStringLiteral("восходы лун от ближайшего новолуния");
            for (const std::string& l : lunar::MoonriseLines(r.moonrises)) doc.listing << QString::fromStdString(l);
            doc.listing << QStringLiteral(" ");
            for (const QString& l : doc.listing) AppendLine(l, QTextCharFormat());
        }
        // A birth time a few minutes off could give another lunar day: say so.
        if (const auto b = lunar::NearestBoundary(r, in.birth); b && b->minutes <= 5) {
            const QString when = QString::fromStdString(lunar::ListingText(b->moment, true)) + QLatin1Char(' ') +
                                 QStringLiteral("%1:%2").arg(b->moment.hour, 2, 10, QLatin1Char('0')).arg(b->moment.minute, 2, 10, QLatin1Char('0'));
            doc.warning = QStringLiteral("Внимание: лунный день меняется всего в %1 мин от времени рождения — %2 %3. "
                                      "Проверьте время рождения.")
                           .arg(b->minutes)
                           .arg(b->event == lunar::Boundary::Event::NewMoon ? QStringLiteral("новолуние")
                                                                             : QStringLiteral("восход Луны"))
                           .arg(when);
        }
    }

    QString error;
    const auto row = table_.Find(date.month(), date.day(), &error);
    if (!error.isEmpty()) return showMessage(QStringLiteral("Ошибка чтения таблицы гороскопа: %1").arg(error));
    const QString world = row ? row->world : QString();
    if (world.isEmpty()) showMessage(QStringLiteral("К сожалению соответствие не найдено, обратитесь к разработчику"));
    const int lunarDay = state_.userLunarDay != 0 ? state_.userLunarDay : state_.lunarDay;
    result_ = Interpret(world, row ? row->circle : QString(), lunarDay);

    auto format = [](int pointSize, const QColor& color) {
        QTextCharFormat f;
        f.setFontPointSize(pointSize);
        f.setForeground(color);
        f.setFontWeight(QFont::Bold);
        return f;
    };
    // What was calculated, above the result lines: the controls may change afterwards.
    doc.birth = date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
                DateTimePicker2->time().toString(QStringLiteral("HH:mm"));
    doc.zone = ZoneMinutesText(CSpinEdit1->value());
    const bool placeAsPicked = ComboBox1->currentIndex() >= 0 && lat == pickedLatitude_ && lon == pickedLongitude_;
    const QString coordinates = QStringLiteral("широта %1, долгота %2").arg(lat, lon);
    doc.place = placeAsPicked ? ComboBox1->itemText(ComboBox1->currentIndex()) + QStringLiteral(" (") + coordinates +
                                    QLatin1Char(')')
                              : coordinates;
    doc.sex = RadioButton1->isChecked() ? QStringLiteral("мужской") : QStringLiteral("женский");
    QTextCharFormat heading;
    heading.setFontPointSize(10);
    const int firstResultBlock = RichEdit1->document()->isEmpty() ? 0 : RichEdit1->document()->blockCount();
    AppendLine(QStringLiteral("Рождение: %1, %2, разница с гринвичем %3").arg(doc.birth, doc.place, doc.zone), heading);
    for (const ResultLine& line : ResultLines(result_, state_.userLunarDay)) {
        QTextCharFormat f = format(line.pointSize, QColor(QRgb(line.color)));
        if (!line.bold) f.setFontWeight(QFont::Normal);
        AppendLine(line.text, f);
        doc.lines << line;
    }
    if (!doc.warning.isEmpty()) AppendLine(doc.warning, format(11, QColor(0, 0, 160)));
    // Below a long listing the result would be out of sight: show it.
    QTextCursor end(RichEdit1->document());
    end.movePosition(QTextCursor::End);
    RichEdit1->setTextCursor(end);
    RichEdit1->ensureCursorVisible();
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()->findBlockByNumber(firstResultBlock)));
    RichEdit1->ensureCursorVisible();

    document_ = doc;
    for (QPushButton* b : {Button3, Button4, Button5, Button6, printButton, savePdfButton}) b->setEnabled(true);
    lunationButton->setEnabled(state_.userLunarDay == 0 && lastCalculation_.precedingNewMoon.has_value());
    RefreshLunation();
}

void TForm1::Button2Click() { close(); }

void TForm1::ShowPicture(PictureField field, const QString& caption, bool a5) {
    QString error;
    const auto bytes = table_.Picture(field, &error);
    if (!bytes) return showMessage(QStringLiteral("Ошибка чтения рисунка: %1").arg(error));
    if (!Form2->ShowPicture(*bytes, caption, a5 ? PaperSize::A5 : PaperSize::A4)) {
        showMessage(QStringLiteral("Рисунок «%1» отсутствует или не является изображением JPEG").arg(caption));
    }
}

void TForm1::Button3Click() { ShowPicture(PictureField::Period, QStringLiteral("Значение периода"), false); }
void TForm1::Button4Click() { ShowPicture(PictureField::Massage, QStringLiteral("Массаж"), false); }
void TForm1::Button5Click() { ShowPicture(PictureField::Gymnastics, QStringLiteral("Гимнастика"), false); }
void TForm1::Button6Click() {
    ShowPicture(RadioButton1->isChecked() ? PictureField::AmuletMale : PictureField::AmuletFemale,
                QStringLiteral("Оберег"), true);
}

void TForm1::ComboBox1Change(int index) {
    if (index < 0) return;
    const PlaceFields p = ParsePlaceLine(ComboBox1->itemData(index).toString(), QLocale().decimalPoint().at(0));
    // Four decimals (about ten metres) fit the box whole: 177,5167, not 77,516667.
    auto shown = [](const QString& coordinate) {
        const auto v = ReadCoordinate(coordinate);
        if (!v) return coordinate;
        QString t = QString::number(*v, 'f', 4);
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return t.replace(QLatin1Char('.'), QLocale().decimalPoint().at(0));
    };
    Edit2->setText(shown(p.latitude));
    Edit3->setText(shown(p.longitude));
    Edit2->setCursorPosition(0);
    Edit3->setCursorPosition(0);
    pickedLatitude_ = Edit2->text();
    pickedLongitude_ = Edit3->text();
    placeZone_ = p.zone;
    zoneFromPlace_ = !placeZone_.isEmpty();
    if (zoneFromPlace_) {
        UpdateZoneFromPlace();
    } else {
        zoneSourceLabel->setText(QStringLiteral("у этого места нет часового пояса в списке: введите разницу с гринвичем"));
    }
}

void TForm1::UpdateZoneFromPlace() {
    if (!zoneFromPlace_) return;
    const QDate d = DateTimePicker1->date();
    const QTime t = DateTimePicker2->time();
    const auto zone = ZoneOfPlace(placeZone_, {d.year(), d.month(), d.day(), t.hour(), t.minute()});
    if (!zone) {
        zoneSourceLabel->setText(QStringLiteral("часовой пояс %1 неизвестен системе: введите разницу с гринвичем").arg(placeZone_));
        return;
    }
    settingZone_ = true;
    CSpinEdit1->setValue(zone->offsetMinutes);
    settingZone_ = false;
    zoneSourceLabel->setText(ZoneDescription(*zone));
}

void TForm1::ZoneEdited() {
    if (settingZone_) return;
    // A value typed by the user holds until the next pick.
    zoneFromPlace_ = false;
    zoneSourceLabel->setText(QStringLiteral("разница с гринвичем введена вручную"));
}

QImage TForm1::LunationPicture() const {
    if (!lastCalculation_.precedingNewMoon || state_.userLunarDay != 0) return {};
    return report::DrawLunation(lastInput_, lastCalculation_);
}

void TForm1::ShowLunarCalendar() {
    const QString lat = Edit2->text().trimmed(), lon = Edit3->text().trimmed();
    if (lat.isEmpty() || lon.isEmpty()) {
        return showMessage(QStringLiteral("Для лунного календаря выберите место или введите широту и долготу"));
    }
    const auto latitude = ReadCoordinate(lat), longitude = ReadCoordinate(lon);
    if (!latitude || std::fabs(*latitude) > 90.0) {
        return showMessage(QStringLiteral("Широта должна лежать между -90 и 90 градусами, а введено «%1»").arg(lat));
    }
    if (!longitude || std::fabs(*longitude) > 180.0) {
        return showMessage(QStringLiteral("Долгота должна лежать между -180 и 180 градусами, а введено «%1»").arg(lon));
    }
    if (!CSpinEdit1->HoldsItsText()) return showMessage(ZoneRangeMessage(CSpinEdit1->text()));
    // The place's zone with its summer time when it was picked; else the offset typed.
    lunar::CalendarPlace place{*latitude, *longitude, lunar::FixedZone(CSpinEdit1->value() / 60.0)};
    QString zone = QStringLiteral("разница с гринвичем ") + ZoneMinutesText(CSpinEdit1->value());
    if (zoneFromPlace_) {
        if (const auto history = ZoneHistory(placeZone_)) {
            place.zone = *history;
            zone = QStringLiteral("часовой пояс ") + placeZone_;
        }
    }
    const bool picked = ComboBox1->currentIndex() >= 0 && lat == pickedLatitude_ && lon == pickedLongitude_;
    const QString where = (picked ? ComboBox1->itemText(ComboBox1->currentIndex()) + QStringLiteral(", ") : QString()) +
                          QStringLiteral("широта %1, долгота %2, %3").arg(lat, lon, zone);
    if (!monthView_) {
        monthView_ = new MonthView(this);
        monthView_->showMessage = showMessage;
    }
    monthView_->SetPlace(place, where);
    const QDate shown = DateTimePicker1->date().isValid() ? DateTimePicker1->date() : QDate::currentDate();
    monthView_->ShowMonth(shown.year(), shown.month());
    monthView_->show();
    monthView_->raise();
}

void TForm1::RefreshLunation() {
    auto* dialog = findChild<QDialog*>(QStringLiteral("LunationDialog"));
    if (!dialog || !dialog->isVisible()) return;
    // An open picture always shows the calculation in the result box.
    if (LunationPicture().isNull()) {
        dialog->hide();
    } else {
        ShowLunation();
    }
}

void TForm1::ShowLunation() {
    const QImage picture = LunationPicture();
    if (picture.isNull()) return;
    auto* dialog = findChild<QDialog*>(QStringLiteral("LunationDialog"));
    if (!dialog) {
        dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("LunationDialog"));
        dialog->setWindowTitle(QStringLiteral("Лунация"));
        auto* layout = new QVBoxLayout(dialog);
        auto* label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("LunationPicture"));
        layout->addWidget(label);
    }
    dialog->findChild<QLabel*>(QStringLiteral("LunationPicture"))->setPixmap(QPixmap::fromImage(picture));
    dialog->adjustSize();
    dialog->show();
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
    QSettings settings(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = settings.value(QStringLiteral("paths/save"), documents).toString();
    const QString path = askSavePath(QDir(folder).filePath(QStringLiteral("луновид.pdf")));
    if (path.isEmpty()) return;
    settings.setValue(QStringLiteral("paths/save"), QFileInfo(path).absolutePath());
    if (const auto error = report::WriteResultPdf(document_, path)) {
        showMessage(QStringLiteral("Не удалось сохранить файл %1: %2").arg(path, *error));
    }
}

QString TForm1::AboutDocument() const {
    // Document 8 of the launcher's list, as its picture opens it.
    QSettings list(QDir(dataDir_).filePath(QStringLiteral("db/documents.ini")), QSettings::IniFormat);
    const QString name = QFileInfo(list.value(QStringLiteral("8/file")).toString()).fileName();
    return QDir(dataDir_).filePath(QStringLiteral("db/") +
                                   (name.isEmpty() ? QStringLiteral("08-o-programme.pdf") : name));
}

void TForm1::Label7Click() {
    const QString site = SiteAddress();
    if (site.isEmpty()) {
        const QString about = AboutDocument();
        if (!QFileInfo(about).isFile()) {
            return showMessage(QStringLiteral("Документ «О программе» не найден: нет файла %1").arg(about));
        }
        if (!openUrl(QUrl::fromLocalFile(about))) {
            showMessage(QStringLiteral("Документ %1 не удалось открыть: на компьютере не найдена программа для "
                                       "просмотра PDF (его можно открыть из программы запуска)")
                            .arg(about));
        }
        return;
    }
    if (!openUrl(QUrl(site))) {
        showMessage(QStringLiteral("Не удалось открыть адрес %1: на компьютере не найдена программа для "
                                   "просмотра веб-страниц").arg(site));
    }
}

QString ZoneRangeMessage(const QString& typed) {
    return QStringLiteral("Разница с гринвичем должна лежать между -12:00 и +14:00 (например +03:00 или 5:30), "
                          "а введено «%1»")
        .arg(typed);
}

void TForm1::keyPressEvent(QKeyEvent* e) {
    // Enter in any input box calculates; on a button it presses the button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        if (placeFinder_->popup()->isVisible()) return;
        return Button1Click();
    }
    QWidget::keyPressEvent(e);
}

void TForm1::FindPlaces(const QString& typed) {
    const QString wanted = NormalizedPlaceName(typed);
    QStringList found;
    if (!wanted.isEmpty()) {
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (NormalizedPlaceName(ComboBox1->itemText(i)).contains(wanted)) found << ComboBox1->itemText(i);
        }
    }
    static_cast<QStringListModel*>(placeFinder_->model())->setStringList(found);
    if (found.isEmpty()) {
        placeFinder_->popup()->hide();
    } else {
        placeFinder_->complete();
    }
}

void TForm1::PickPlace(const QString& name) {
    const int index = ComboBox1->findText(name, Qt::MatchExactly);
    if (index < 0) return;
    if (index == ComboBox1->currentIndex()) {
        ComboBox1Change(index);  // the same place picked again sets its values again
    } else {
        ComboBox1->setCurrentIndex(index);
    }
}

}  // namespace lunovid::app
