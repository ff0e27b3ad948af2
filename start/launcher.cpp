// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMovie>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include <iostream>

#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/documents.h"
#include "lunovid/desktop/window_fit.h"

namespace lunovid::start {

namespace {

QString FontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const QString& f :
         {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
          QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
        if (families.contains(f)) return f;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QVector<DocumentEntry> LoadDocumentList(const QString& path) {
    QVector<DocumentEntry> entries(8);
    if (!QFileInfo(path).isFile()) {
        std::cerr << "start: the document list " << path.toStdString() << " is missing\n";
        return entries;
    }
    QSettings ini(path, QSettings::IniFormat);
    for (int i = 0; i < 8; ++i) {
        ini.beginGroup(QString::number(i + 1));
        entries[i] = {ini.value(QStringLiteral("caption")).toString(), ini.value(QStringLiteral("hint")).toString(),
                      ini.value(QStringLiteral("file")).toString()};
        ini.endGroup();
    }
    return entries;
}

void ClickableLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: its first click has opened the document already.
    pressed_ = false;
    e->accept();
}

TForm1::TForm1(const QString& folder, QWidget* parent, const QString& programFolder, const QString& slotFolder)
    : QWidget(parent),
      folder_(folder),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder),
      slot_(slotFolder, QStringLiteral("lunovid-start")) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Составление Славянского гороскопа в Мире Прави"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // 870 x 539 with the frame at (192, 103) where the screen holds it.
    QWidget* page = desktop::MakeScrollingPage(this, QSize(862, 512));
    const QString family = FontFamily();
    setFont(QFont(family));

    openDocument = desktop::OpenPdf;
    showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Луновид"), text); };

    auto button = [&](const char* name, int x, int y, int w, int h, int pixels) {
        auto* b = new QPushButton(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, w, h);
        QFont f(family);
        f.setPixelSize(pixels);
        b->setFont(f);
        return b;
    };
    Button9 = button("Button9", 240, 96, 370, 60, 20);
    Button2 = button("Button2", 16, 172, 370, 60, 20);
    Button5 = button("Button5", 480, 172, 370, 60, 20);
    Button3 = button("Button3", 16, 252, 370, 60, 20);
    Button7 = button("Button7", 480, 252, 370, 60, 20);
    Button8 = button("Button8", 16, 332, 370, 60, 20);
    Button6 = button("Button6", 480, 332, 370, 60, 20);
    Button4 = button("Button4", 240, 407, 370, 60, 20);
    Button4->setText(QStringLiteral("Расчет гороскопа"));
    Button1 = button("Button1", 16, 461, 193, 41, 16);
    Button1->setText(QStringLiteral("Выход"));

    Image1 = new ClickableLabel(page);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(664, 8, 153, 145);
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("Щелкните, чтобы узнать больше"));

    RxGIFAnimator1 = new QLabel(page);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(64, 8, 109, 109);
    RxGIFAnimator1->setAttribute(Qt::WA_TranslucentBackground);

    Label1 = new QLabel(page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(340, 491, 515, 16);
    QFont small(family);
    small.setPixelSize(13);
    Label1->setFont(small);
    Label1->setText(QStringLiteral("для посмотра материала требуется программа, поддерживающая формат PDF"));

    Label2 = new QLabel(page);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(128, 16, 568, 58);
    QFont heading(family);
    heading.setPixelSize(25);
    heading.setBold(true);
    Label2->setFont(heading);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    Label2->setPalette(pal);
    Label2->setText(QStringLiteral("Славянский гороскоп по лунному дню рождения"));

    QPushButton* order[] = {Button9, Button2, Button5, Button3, Button7, Button8, Button6, Button4, Button1};
    for (int i = 0; i + 1 < 9; ++i) setTabOrder(order[i], order[i + 1]);

    QPushButton* documentButtons[] = {Button9, Button2, Button5, Button3, Button7, Button8, Button6};
    for (int i = 0; i < 7; ++i) {
        connect(documentButtons[i], &QPushButton::clicked, this, [this, i] { OpenDocument(i + 1); });
    }
    connect(Image1, &ClickableLabel::clicked, this, [this] { OpenDocument(8); });
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    desktop::PressWithEnter(this);
    desktop::FitPage(this, QPoint(192, 103), slot_.Offset());
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    const QDir dir(folder_);
    documents_ = LoadDocumentList(dir.filePath(QStringLiteral("db/documents.ini")));
    QPushButton* documentButtons[] = {Button9, Button2, Button5, Button3, Button7, Button8, Button6};
    for (int i = 0; i < 7; ++i) {
        documentButtons[i]->setText(documents_[i].caption);
        documentButtons[i]->setToolTip(documents_[i].hint);
    }
    // The launcher's own pictures live beside the documents; only regular files are read,
    // a FIFO in their place would hold the start up for ever.
    auto picture = [&](const QString& name) {
        const QString path = dir.filePath(QStringLiteral("db/") + name);
        return QFileInfo(path).isFile() ? QPixmap(path) : QPixmap();
    };
    Image1->setPixmap(picture(QStringLiteral("launcher-kolovrat.png")));
    RxGIFAnimator1->setPixmap(picture(QStringLiteral("launcher-moon.png")));
}

void TForm1::OpenDocument(int entry) {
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
        if (QFileInfo(candidate).isExecutable() && QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

void TForm1::Button4Click() {
    const QString program = CalculatorPath(programFolder_);
    if (program.isEmpty()) {
        const QString expected = QDir(programFolder_).absoluteFilePath(QStringLiteral("Lunovid/lunovid"));
        std::cerr << "start: the calculator is missing: " << expected.toStdString() << '\n';
        showMessage(QStringLiteral("Не найдена программа расчета: нет файла %1").arg(expected));
        return;
    }
    qint64 pid = 0;
    if (QProcess::startDetached(program, {}, QDir(folder_).absolutePath(), &pid)) {
        lastStartedPid_ = pid;
    } else {
        showMessage(QStringLiteral("Не удалось запустить программу расчета %1").arg(program));
    }
}

void TForm1::Button1Click() { close(); }

}  // namespace lunovid::start
