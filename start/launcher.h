// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's window: document buttons, the calculator button and the exit.
#pragma once

#include <QLabel>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QPushButton;

namespace lunovid::start {

struct DocumentEntry {
    QString caption;
    QString hint;
    QString file;  // a file name in db/
};

// The eight entries of db/documents.ini (UTF-8): groups [1] to [8] with the keys
// caption, hint and file. Missing entries come back empty.
QVector<DocumentEntry> LoadDocumentList(const QString& path);

// A picture that reports a click and a double click.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // folder holds db/ and Lunovid/ (the launcher's current directory).
    explicit TForm1(const QString& folder, QWidget* parent = nullptr);

    // How a document reaches the desktop's default handler; tests record it instead.
    std::function<bool(const QString& absolutePath)> openDocument;
    // Tells the user what went wrong (a message box; tests record it).
    std::function<void(const QString&)> showMessage;

    qint64 LastStartedPid() const { return lastStartedPid_; }

public slots:
    void FormCreate();
    void OpenDocument(int entry);  // 1 to 8
    void Button4Click();
    void Button1Click();

private:
    QString folder_;
    QVector<DocumentEntry> documents_;
    qint64 lastStartedPid_ = 0;

    QPushButton* Button9;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button6;
    QPushButton* Button4;
    QPushButton* Button1;
    ClickableLabel* Image1;
    QLabel* RxGIFAnimator1;
    QLabel* Label1;
    QLabel* Label2;
};

}  // namespace lunovid::start
