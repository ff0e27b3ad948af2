// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_slot.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace lunovid::desktop {

namespace {
constexpr int kSlots = 12;  // more windows start again from the first place
constexpr int kStep = 32;   // a title bar and a little
}  // namespace

WindowSlot::WindowSlot(const QString& folder, const QString& name) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    for (int i = 0; i < kSlots; ++i) {
        auto lock =
            std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("%1-window-%2.lock").arg(name).arg(i)));
        // Held as long as the window is open, however long that is.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            index_ = i;
            return;
        }
    }
}

WindowSlot::~WindowSlot() = default;

QPoint WindowSlot::Offset() const { return QPoint(kStep, kStep) * index_; }

QString RuntimeFolder() { return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation); }

}  // namespace lunovid::desktop
