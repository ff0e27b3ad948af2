// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_picker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>

#include <iostream>

#include "lunovid/app/controls.h"
#include "lunovid/app/messages.h"

namespace lunovid::app {

namespace {

// Places in pixels, as the form was drawn: the group on the page, the rest in the group.
constexpr QRect kGroup(465, 16, 177, 99);
constexpr QRect kPlaceBox(16, 18, 145, 21);
constexpr QRect kProblemLabel(465, 117, 215, 28);  // on the page, below the group
constexpr QRect kLatitudeLabel(12, 48, 50, 16);
constexpr QRect kLatitudeBox(65, 44, 57, 21);
constexpr QRect kLongitudeLabel(9, 72, 55, 16);
constexpr QRect kLongitudeBox(65, 68, 57, 21);
// Rows shown at once: the box's own list, and the suggestions.
constexpr int kListRows = 40;
constexpr int kSuggestionRows = 15;
// Beyond the text: room for the check mark (the box's list); the scroll bar and some
// air (the suggestions); what the screen's edges keep free.
constexpr int kListExtraPx = 30;
constexpr int kSuggestionExtraPx = 16;
constexpr int kScreenMarginPx = 20;
// A marked box's background: a light red.
constexpr QColor kMarkedBase(255, 222, 222);

// Four decimals (about ten metres) fit the box whole: 177,5167, not 77,516667.
QString CoordinateText(double v) {
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint().at(0));
}

}  // namespace

PlacePicker::PlacePicker(QWidget* page) : QObject(page) {
    BuildGroup(page);
    Connect();
}

void PlacePicker::BuildGroup(QWidget* page) {
    const QString placeHint = QStringLiteral(
        "Выберите населенный пункт из списка или если его нет - введите данные широты и долготы вручную");
    group_ = Place<QGroupBox>(page, "GroupBox1", kGroup);
    group_->setTitle(QStringLiteral("Географическое положение"));
    group_->setToolTip(placeHint);
    placeBox_ = Place<QComboBox>(group_, "ComboBox1", kPlaceBox);
    // The user's own list in the box; typing searches it and the world atlas.
    placeBox_->setEditable(true);
    placeBox_->setInsertPolicy(QComboBox::NoInsert);
    placeBox_->setMaxVisibleItems(kListRows);
    placeBox_->setToolTip(placeHint);
    placeBox_->lineEdit()->setPlaceholderText(QStringLiteral("место рождения"));
    finder_ = new QCompleter(placeBox_);
    finder_->setObjectName(QStringLiteral("placeFinder"));
    finder_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    finder_->setModel(new QStandardItemModel(finder_));
    finder_->setMaxVisibleItems(kSuggestionRows);
    finder_->setWidget(placeBox_->lineEdit());
    placeBox_->setCompleter(nullptr);
    finder_->popup()->installEventFilter(this);
    problemLabel_ = PlaceLabel(page, "placeProblemLabel", kProblemLabel);
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    latitudeLabel_ = Place<QLabel>(group_, "Label11", kLatitudeLabel);
    latitudeLabel_->setText(QStringLiteral("Широта"));
    latitudeBox_ = Place<QLineEdit>(group_, "Edit2", kLatitudeBox);
    longitudeLabel_ = Place<QLabel>(group_, "Label12", kLongitudeLabel);
    longitudeLabel_->setText(QStringLiteral("Долгота"));
    longitudeBox_ = Place<QLineEdit>(group_, "Edit3", kLongitudeBox);

    // Names for screen readers, and each label tied to its box.
    placeBox_->setAccessibleName(QStringLiteral("Место рождения"));
    latitudeBox_->setAccessibleName(QStringLiteral("Широта"));
    longitudeBox_->setAccessibleName(QStringLiteral("Долгота"));
    latitudeLabel_->setBuddy(latitudeBox_);
    longitudeLabel_->setBuddy(longitudeBox_);
}

void PlacePicker::Connect() {
    connect(placeBox_, &QComboBox::currentIndexChanged, this, &PlacePicker::PlaceChosen);
    connect(placeBox_->lineEdit(), &QLineEdit::textEdited, this, &PlacePicker::FindPlaces);
    // Focus leaves the place box by Tab or a click elsewhere, its list open or not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        // The open list holds the focus on some desktops: it counts as the box.
        const auto inBox = [this](QWidget* w) {
            return w == placeBox_ || w == placeBox_->lineEdit() || w == finder_->popup();
        };
        if (inBox(from) && to && !inBox(to)) Left();
    });
    connect(finder_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& i) {
        // The caption over the names a typo away is no place.
        const QVariant row = i.data(Qt::UserRole);
        if (row.isValid() && row.toULongLong() < suggestions_.size()) Pick(suggestions_[row.toULongLong()]);
    });
    // A long coordinate shows from its start once it is typed: "-118.2436", not "18.243683".
    for (QLineEdit* box : {latitudeBox_, longitudeBox_}) {
        connect(box, &QLineEdit::editingFinished, box, [box] { box->setCursorPosition(0); });
    }
}

void PlacePicker::SetPlaces(places::PlaceIndex index) {
    places_ = std::move(index);
    const QSignalBlocker block(placeBox_);
    int widest = 0;
    for (std::size_t i = 0; i < places_.Places().size(); ++i) {
        const QString name = Q(places_.Places()[i].name);
        placeBox_->addItem(name, static_cast<qulonglong>(i));
        placeBox_->setItemData(static_cast<int>(i), name, Qt::ToolTipRole);
        widest = std::max(widest, placeBox_->view()->fontMetrics().horizontalAdvance(name));
    }
    // The list as wide as its longest name.
    placeBox_->view()->setMinimumWidth(widest + 2 * placeBox_->view()->frameWidth() + kListExtraPx);
    placeBox_->setCurrentIndex(-1);
}

void PlacePicker::ClearCoordinates() {
    latitudeBox_->clear();
    longitudeBox_->clear();
}

void PlacePicker::PlaceChosen(int index) {
    if (index < 0) return;
    Pick(places_.Own(placeBox_->itemData(index).toULongLong()));
}

void PlacePicker::PickPlace(const QString& text) {
    const places::PlaceMeaning meaning = places_.Meaning(text.toStdString());
    if (meaning.kind == places::PlaceMeaning::Kind::One) Pick(meaning.places.front());
}

void PlacePicker::Pick(const places::FoundPlace& p) {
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
    Mark({});
    latitudeBox_->setText(p.latitudeDeg ? CoordinateText(*p.latitudeDeg) : QString());
    longitudeBox_->setText(p.longitudeDeg ? CoordinateText(*p.longitudeDeg) : QString());
    latitudeBox_->setCursorPosition(0);
    longitudeBox_->setCursorPosition(0);
    pickedLatitude_ = latitudeBox_->text();
    pickedLongitude_ = longitudeBox_->text();
    emit picked(Q(p.zone));
}

void PlacePicker::Mark(const QString& problem) {
    problemLabel_->setText(problem);
    problemLabel_->setToolTip(problem);
    QPalette pal = placeBox_->lineEdit()->palette();
    pal.setColor(QPalette::Base, problem.isEmpty() ? group_->window()->palette().color(QPalette::Base) : kMarkedBase);
    placeBox_->lineEdit()->setPalette(pal);
}

std::optional<QString> PlacePicker::ReadTypedPlace() {
    const QString text = placeBox_->currentText().trimmed();
    if (text.isEmpty() || (picked_ && placeBox_->currentText() == pickedText_)) return std::nullopt;
    // Coordinates typed by hand instead of a pick: the text is only a note.
    const QString lat = Latitude(), lon = Longitude();
    if (!lat.isEmpty() && !lon.isEmpty() && (lat != pickedLatitude_ || lon != pickedLongitude_)) return std::nullopt;
    const places::PlaceMeaning meaning = places_.Meaning(text.toStdString());
    if (meaning.kind == places::PlaceMeaning::Kind::One) {
        Pick(meaning.places.front());
        return std::nullopt;
    }
    const PlaceProblem problem = PlaceProblemOf(text, meaning);
    Mark(problem.mark);
    return problem.message;
}

void PlacePicker::Left() {
    if (finder_->popup()->isVisible()) finder_->popup()->hide();
    ReadTypedPlace();
}

void PlacePicker::FindPlaces(const QString& typed) {
    Mark({});
    const places::PlaceSearch found = places_.Find(typed.toStdString());
    if (!found.atlasError.empty()) std::cerr << "lunovid: " << found.atlasError << '\n';
    suggestions_ = found.places;
    suggestions_.insert(suggestions_.end(), found.nearest.begin(), found.nearest.end());
    auto* model = static_cast<QStandardItemModel*>(finder_->model());
    model->clear();
    int widest = 0;
    const QFontMetrics metrics(finder_->popup()->font());
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
        if (i == found.places.size()) {
            // The names a typo away come under a caption that cannot be picked.
            auto* caption = new QStandardItem(MaybeMeantCaption());
            caption->setFlags(Qt::NoItemFlags);
            QFont italic = finder_->popup()->font();
            italic.setItalic(true);
            caption->setFont(italic);
            model->appendRow(caption);
        }
        const QString label = Q(suggestions_[i].label);
        auto* item = new QStandardItem(label);
        item->setData(static_cast<qulonglong>(i), Qt::UserRole);
        item->setToolTip(label);
        item->setEditable(false);
        model->appendRow(item);
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    if (suggestions_.empty()) return finder_->popup()->hide();
    // As wide as the longest label, within the screen.
    QWidget* box = placeBox_->lineEdit();
    const int margins = 2 * finder_->popup()->frameWidth() + finder_->popup()->verticalScrollBar()->sizeHint().width() +
                        kSuggestionExtraPx;
    int width = std::max(box->width(), widest + margins);
    if (const QScreen* screen = box->screen())
        width = std::min(width, screen->availableGeometry().width() - kScreenMarginPx);
    finder_->complete(QRect(0, 0, width, box->height()));
}

void PlacePicker::ReadCoordinates(birth::BirthText& t) const {
    t.latitude = latitudeBox_->text().toStdString();
    t.longitude = longitudeBox_->text().toStdString();
}

QString PlacePicker::Latitude() const { return latitudeBox_->text().trimmed(); }
QString PlacePicker::Longitude() const { return longitudeBox_->text().trimmed(); }

std::optional<QString> PlacePicker::PickedLabel() const {
    if (!picked_ || Latitude() != pickedLatitude_ || Longitude() != pickedLongitude_) return std::nullopt;
    return Q(picked_->label);
}

bool PlacePicker::ListOpen() const { return finder_->popup()->isVisible(); }

std::vector<QWidget*> PlacePicker::TabStops() const { return {placeBox_, latitudeBox_, longitudeBox_}; }

bool PlacePicker::eventFilter(QObject* watched, QEvent* e) {
    if (watched == finder_->popup() && e->type() == QEvent::KeyPress) {
        // The arrows step over the caption of the names a typo away. The first takes the
        // row the list opened at, as the completer does; past either end, no row.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            QAbstractItemView* view = finder_->popup();
            const QAbstractItemModel* rows = view->model();
            const int step = key == Qt::Key_Down ? 1 : -1, count = rows->rowCount();
            const QModelIndex current = view->currentIndex();
            const bool first = view->selectionModel()->selectedIndexes().isEmpty();
            int row = !current.isValid() ? (step > 0 ? 0 : count - 1) : current.row() + (first ? 0 : step);
            const auto caption = [&](int r) { return !(rows->index(r, 0).flags() & Qt::ItemIsSelectable); };
            while (row >= 0 && row < count && caption(row)) row += step;
            if (first && (row < 0 || row >= count))
                for (row = step > 0 ? 0 : count - 1; row >= 0 && row < count && caption(row);) row += step;
            view->setCurrentIndex(row >= 0 && row < count ? rows->index(row, 0) : QModelIndex());
            return true;
        }
    }
    if (watched == finder_->popup() && e->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (!finder_->popup()->rect().contains(finder_->popup()->mapFromGlobal(at))) emit pressedBesideList(at);
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace lunovid::app
