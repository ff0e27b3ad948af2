// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshots of docs/ from real windows (run under Xvfb by
// scripts/screenshots.sh in the assembled folder).
//   screenshots OUTPUT_DIR
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "lunovid/app/date_field.h"
#include "lunovid/app/main_window.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/time_field.h"
#include "lunovid/app/viewer.h"

namespace {

// Waits by running a nested event loop rather than sleeping, so windows go on being shown, moved
// and painted meanwhile.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Shoot(QWidget* w, const QString& path) {
    // The pause comes before the geometry is read, so that a preceding show or move has taken
    // effect.
    Settle(400);
    const QRect frame = w->frameGeometry();
    // Window 0 is the whole screen, so the frame's screen coordinates apply and the title bar is
    // included; anything lying over the window is captured too.
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    lunovid::app::CalculatorWindow form(QDir::currentPath());
    if (!form.Ready()) return 1;
    form.show();
    // Controls are found by object name and type, so both must match what the form creates.
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);  // Москва
    form.findChild<lunovid::app::DateField*>("DateTimePicker1")->setDate(QDate(1985, 7, 15));
    form.findChild<lunovid::app::TimeField*>("DateTimePicker2")->setTime(QTime(9, 30));
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    form.Calculate();
    bool ok = Shoot(&form, out.filePath("main-window.png"));
    form.ShowLunation();
    // With no lunation window the picture is skipped, which does not count as a failure.
    if (QWidget* d = form.LunationWindow()) {
        d->move(60, 60);
        // A failed save does not stop the later shots; it only turns the exit code to 1.
        ok &= Shoot(d, out.filePath("lunation.png"));
        // Hidden so that it cannot cover the next window grabbed.
        d->hide();
    }
    form.ShowLunarCalendar();
    if (auto* view = form.LunarCalendar()) {
        view->ShowMonth(2027, 3);
        view->move(40, 40);
        ok &= Shoot(view, out.filePath("lunar-calendar.png"));
        view->hide();
    }
    form.ShowGymnasticsPicture();
    form.Viewer()->move(100, 20);
    ok &= Shoot(form.Viewer(), out.filePath("viewer.png"));
    return ok ? 0 : 1;
}
