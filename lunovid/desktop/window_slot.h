// SPDX-License-Identifier: GPL-3.0-or-later
// Which of a program's open windows this one is, so that a later one opens lower and to
// the right of those already open and never hides them exactly.
#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class QLockFile;

namespace lunovid::desktop {

class WindowSlot {
public:
    // Takes the lowest number that no running window of this name holds, by lock files
    // in folder (the user's runtime folder); a crashed program's number is free again.
    WindowSlot(const QString& folder, const QString& name);
    ~WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    int Index() const { return index_; }
    // Down and to the right by a title bar for each window before this one.
    QPoint Offset() const;

private:
    std::unique_ptr<QLockFile> lock_;
    int index_ = 0;
};

// The user's runtime folder, where the slots are kept.
QString RuntimeFolder();

}  // namespace lunovid::desktop
