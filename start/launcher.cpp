// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <iostream>

#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/documents.h"
#include "lunovid/desktop/form_font.h"
#include "lunovid/desktop/window_fit.h"

namespace lunovid::start {

namespace {

// The page of fixed controls (the window of 870 x 539 less its frame), and where the
// frame goes where the screen holds it.
constexpr QSize kPage(862, 512);
constexpr QPoint kFrameTopLeft(192, 103);

// Places on the page, in pixels, as the form was drawn; font sizes in pixels.
struct ButtonPlace {
    const char* name;
    QRect at;
};
// The position in this array is the document: index i opens document i + 1, so Button9 opens group
// [1] and Button6 group [7]. Reordering the rows changes which file a button opens and the Tab
// order as well.
constexpr std::array<ButtonPlace, kDocuments - 1> kDocumentButtons{{
    {"Button9", {240, 96, 370, 60}},
    {"Button2", {16, 172, 370, 60}},
    {"Button5", {480, 172, 370, 60}},
    {"Button3", {16, 252, 370, 60}},
    {"Button7", {480, 252, 370, 60}},
    {"Button8", {16, 332, 370, 60}},
    {"Button6", {480, 332, 370, 60}},
}};
// Starts at y 407, below the last row of document buttons, which ends at 332 + 60 = 392. The quit
// button reaches up beside it (y 461), but ends at x 209, left of this one's 240.
constexpr QRect kCalculatorButton(240, 407, 370, 60);
constexpr int kButtonFontPx = 20;
constexpr QRect kQuitButton(16, 461, 193, 41);
constexpr int kQuitFontPx = 16;
constexpr QRect kAboutPicture(664, 8, 153, 145);
constexpr QRect kMoonPicture(64, 8, 109, 109);
constexpr QRect kPdfNote(340, 491, 515, 16);
constexpr int kPdfNoteFontPx = 13;
constexpr QRect kHeading(128, 16, 568, 58);
constexpr int kHeadingFontPx = 25;

// Pixel sizes keep the text in proportion to the fixed rectangles above; point sizes would grow
// with the screen's DPI and run out of them.
QFont FontOf(const QString& family, int pixels, bool bold = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    if (bold) f.setBold(true);
    return f;
}

}  // namespace

// The controls must exist before the signals are connected, and LoadDocuments comes last since it
// fills in their captions and pictures. The folder of the documents and that of the calculator are
// kept apart; an empty programFolder stands for the running program's own.
Launcher::Launcher(const QString& folder, QWidget* parent, const QString& programFolder, const QString& slotFolder)
    : QWidget(parent),
      folder_(folder),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder),
      slot_(slotFolder, QStringLiteral("lunovid-start")) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Составление Славянского гороскопа в Мире Прави"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QWidget* page = desktop::MakeScrollingPage(this, kPage);
    setFont(QFont(desktop::FormFontFamily()));

    // Both handlers can be replaced after construction without losing a call: nothing in the
    // constructor opens a document, and LoadDocuments reports a missing list on the terminal, not
    // through showMessage.
    openDocument = desktop::OpenPdf;
    showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Луновид"), text); };

    BuildControls(page);
    // i is captured by value, as the loop variable is gone when a click comes. Indices 0 to 6
    // become documents 1 to 7; the picture below takes the eighth.
    for (int i = 0; i < kDocuments - 1; ++i) {
        connect(documentButtons_[i], &QPushButton::clicked, this, [this, i] { OpenDocument(i + 1); });
    }
    connect(aboutPicture_, &ClickableLabel::clicked, this, [this] { OpenDocument(kDocuments); });
    connect(calculatorButton_, &QPushButton::clicked, this, &Launcher::StartCalculator);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    desktop::PressWithEnter(this);
    desktop::FitPage(this, kFrameTopLeft, slot_.Offset());
    LoadDocuments();
}

Launcher::~Launcher() = default;

// Makes the controls as children of page, which then owns them. The document buttons stay without
// text here; LoadDocuments sets it from the list.
void Launcher::BuildControls(QWidget* page) {
    const QString family = desktop::FormFontFamily();
    auto button = [&](const char* name, const QRect& at, int pixels) {
        auto* b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->setFont(FontOf(family, pixels));
        return b;
    };
    for (int i = 0; i < kDocuments - 1; ++i) {
        documentButtons_[i] = button(kDocumentButtons[i].name, kDocumentButtons[i].at, kButtonFontPx);
    }
    calculatorButton_ = button("Button4", kCalculatorButton, kButtonFontPx);
    calculatorButton_->setText(QStringLiteral("Расчет гороскопа"));
    quitButton_ = button("Button1", kQuitButton, kQuitFontPx);
    quitButton_->setText(QStringLiteral("Выход"));

    aboutPicture_ = new ClickableLabel(page);
    aboutPicture_->setObjectName(QStringLiteral("Image1"));
    aboutPicture_->setGeometry(kAboutPicture);
    aboutPicture_->setScaledContents(true);
    aboutPicture_->setCursor(Qt::PointingHandCursor);
    aboutPicture_->setToolTip(QStringLiteral("Щелкните, чтобы узнать больше"));

    moonPicture_ = new QLabel(page);
    moonPicture_->setObjectName(QStringLiteral("RxGIFAnimator1"));
    moonPicture_->setGeometry(kMoonPicture);
    moonPicture_->setAttribute(Qt::WA_TranslucentBackground);

    pdfNote_ = new QLabel(page);
    pdfNote_->setObjectName(QStringLiteral("Label1"));
    pdfNote_->setGeometry(kPdfNote);
    pdfNote_->setFont(FontOf(family, kPdfNoteFontPx));
    pdfNote_->setText(QStringLiteral("для посмотра материала требуется программа, поддерживающая формат PDF"));

    heading_ = new QLabel(page);
    heading_->setObjectName(QStringLiteral("Label2"));
    heading_->setGeometry(kHeading);
    heading_->setFont(FontOf(family, kHeadingFontPx, true));
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setWordWrap(true);
    // A widget's palette is changed through a copy that is set again. The colour is the desktop's
    // highlight colour, so the heading follows the user's theme.
    QPalette pal = heading_->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    heading_->setPalette(pal);
    heading_->setText(QStringLiteral("Славянский гороскоп по лунному дню рождения"));

    // setTabOrder links one pair at a time, so the pairs are chained: document buttons 1 to 7, the
    // calculator, then the exit. The pictures are not in the chain.
    QWidget* previous = documentButtons_.front();
    for (QWidget* next : {documentButtons_[1], documentButtons_[2], documentButtons_[3], documentButtons_[4],
                          documentButtons_[5], documentButtons_[6], calculatorButton_, quitButton_}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// Of entry 8 neither caption nor hint is put on a control: the picture keeps its fixed tool tip,
// and the caption serves OpenDocument's messages.
void Launcher::LoadDocuments() {
    const QDir dir(folder_);
    documents_ = LoadDocumentList(dir.filePath(QStringLiteral("db/documents.ini")));
    for (int i = 0; i < kDocuments - 1; ++i) {
        documentButtons_[i]->setText(documents_[i].caption);
        documentButtons_[i]->setToolTip(documents_[i].hint);
    }
    // The launcher's own pictures live beside the documents; only regular files are read,
    // a FIFO in their place would hold the start up for ever.
    auto picture = [&](const QString& name) {
        const QString path = dir.filePath(QStringLiteral("db/") + name);
        return QFileInfo(path).isFile() ? QPixmap(path) : QPixmap();
    };
    // Without its file the label gets a null pixmap: it shows nothing, but keeps its place and its
    // click, so document 8 can still be opened.
    aboutPicture_->setPixmap(picture(QStringLiteral("launcher-kolovrat.png")));
    moonPicture_->setPixmap(picture(QStringLiteral("launcher-moon.png")));
}
// Goes through its checks from the name to the content, and the first that fails writes to the
// terminal, tells the user and returns. Only a file that passes them all reaches the desktop or
// the launcher's own window.
void Launcher::OpenDocument(int entry) {
    // value() gives an empty entry for an index out of range, so a number such as 0 or 9 ends in
    // the "missing" message below instead of reading past the vector.
    const DocumentEntry& d = documents_.value(entry - 1);
    // Only a plain file name inside db/ is opened, whatever the list says.
    const QString name = QFileInfo(d.file).fileName();
    const QString path = QDir(folder_).absoluteFilePath(QStringLiteral("db/") + name);
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        std::cerr << "start: document " << entry << " is missing: " << path.toStdString() << '\n';
        showMessage(QStringLiteral("Документ «%1» не найден: нет файла %2").arg(d.caption, path));
        return;
    }
    // A symbolic link may point anywhere: open only what really lies inside db/.
    const QString db = QFileInfo(QDir(folder_).filePath(QStringLiteral("db"))).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    // The slash matters: without it /x/db2/a.pdf would count as lying inside /x/db. A target that
    // cannot be resolved is empty and fails the same comparison.
    if (db.isEmpty() || !target.startsWith(db + QLatin1Char('/'))) {
        std::cerr << "start: document " << entry << " lies outside db/: " << target.toStdString() << '\n';
        showMessage(QStringLiteral("Документ «%1» не открыт: файл %2 лежит вне папки db").arg(d.caption, path));
        return;
    }
    // Only a PDF, by its name and its content, is handed on: a file of another kind in
    // db/ (a .desktop file) would be run by the desktop.
    if (!desktop::IsPdfFile(target)) {
        std::cerr << "start: document " << entry << " is no PDF: " << target.toStdString() << '\n';
        showMessage(
            QStringLiteral("Документ «%1» не открыт: файл %2 не является документом PDF").arg(d.caption, target));
        return;
    }
    // A document already shown in the launcher's own window goes straight to Show, without asking
    // the desktop again; otherwise Show is tried when openDocument returns false.
    if (pdfWindows_.Find(target) || !openDocument(target)) {
        // No PDF viewer on this desktop: the launcher shows the document itself.
        if (pdfWindows_.Show(target)) return;
        showMessage(QStringLiteral("Документ %1 не удалось открыть: на компьютере не найдена программа для "
                                   "просмотра PDF, а сам файл не читается как PDF")
                        .arg(target));
    }
}

QString CalculatorPath(const QString& programFolder) {
    // The assembled folder keeps it in Lunovid/; an install puts it beside the launcher.
    for (const QString& candidate : {QDir(programFolder).absoluteFilePath(QStringLiteral("Lunovid/lunovid")),
                                     QDir(programFolder).absoluteFilePath(QStringLiteral("lunovid"))}) {
        // A folder that may be entered counts as executable too, so isFile is needed beside it.
        if (QFileInfo(candidate).isExecutable() && QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

void Launcher::StartCalculator() {
    const QString program = CalculatorPath(programFolder_);
    if (program.isEmpty()) {
        const QString expected = QDir(programFolder_).absoluteFilePath(QStringLiteral("Lunovid/lunovid"));
        std::cerr << "start: the calculator is missing: " << expected.toStdString() << '\n';
        showMessage(QStringLiteral("Не найдена программа расчета: нет файла %1").arg(expected));
        return;
    }
    qint64 pid = 0;
    // Detached, the calculator runs on after the launcher is closed. Its current directory is the
    // folder that holds db/, not the one of the program.
    if (QProcess::startDetached(program, {}, QDir(folder_).absolutePath(), &pid)) {
        // Set after a successful start alone, so a failed attempt leaves the pid of the previous
        // one.
        lastStartedPid_ = pid;
    } else {
        showMessage(QStringLiteral("Не удалось запустить программу расчета %1").arg(program));
    }
}

}  // namespace lunovid::start
