// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

namespace lunovid::desktop {

namespace {

// The keys of the group [Desktop Entry], their values unescaped (\s, \n, \t, \r, \\).
QHash<QString, QString> EntryKeys(const QByteArray& entry) {
    QHash<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& raw : entry.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header turns reading off, so an Exec key of a later group is not
            // mistaken for the entry's own.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // An index of -1 is a line without '=', and 0 is one with no key before it.
        if (!inGroup || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (keys.contains(key)) continue;  // the first one counts
        QString value;
        const QString text = line.mid(eq + 1).trimmed();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A backslash at the very end has nothing to escape and is kept as it is.
            if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
                value += text[i];
                continue;
            }
            const QChar c = text[++i];
            // An unknown escape keeps its backslash, because Exec has a second layer that
            // SplitExec undoes: "\\$x" in the file becomes "\$x" here and $x there.
            value += c == QLatin1Char('s')    ? QStringLiteral(" ")
                     : c == QLatin1Char('n')  ? QStringLiteral("\n")
                     : c == QLatin1Char('t')  ? QStringLiteral("\t")
                     : c == QLatin1Char('r')  ? QStringLiteral("\r")
                     : c == QLatin1Char('\\') ? QStringLiteral("\\")
                                              : QStringLiteral("\\") + c;
        }
        keys.insert(key, value);
    }
    return keys;
}

// The arguments of an Exec value: separated by spaces; a double-quoted argument may hold
// spaces, and in it \", \`, \$ and \\ stand for the character. Nothing for an unclosed quote.
std::optional<QStringList> SplitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool inArgument = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                // Whatever follows the backslash is taken literally, so an escaped quote does not
                // end the argument.
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument) args << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            // Opening a quote already starts an argument, so "" gives an empty one instead of
            // vanishing. Quoted and bare parts without a space between them join: a"b c" is the
            // single argument ab c.
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inArgument) args << current;
    return args;
}

}  // namespace

QString FindDesktopEntry(const QString& id) {
    // An id is a bare file name; with a slash it could lead out of the applications folders.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || !id.endsWith(QLatin1String(".desktop"))) return {};
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    // The user's own folder comes first, so an entry there hides a system one with the same id.
    folders << home;
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    folders << dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QDir applications(folder + QStringLiteral("/applications"));
        if (!applications.exists()) continue;
        QString found = applications.filePath(id);
        // The direct file is tried before the slower walk through the subfolders. The walk turns
        // each relative path into an id and compares, since a dash in an id may stand for a slash
        // or for itself.
        if (!QFileInfo(found).isFile()) {
            found.clear();
            QDirIterator it(applications.path(), {QStringLiteral("*.desktop")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (applications.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-')) == id) {
                    found = path;
                    break;
                }
            }
        }
        if (found.isEmpty()) continue;
        QFile file(found);
        // An entry that cannot be read ends the search as well; a later folder does not take its
        // place.
        if (!file.open(QIODevice::ReadOnly)) return {};
        // The first entry of an id hides the later ones, even when it is itself hidden.
        if (EntryKeys(file.read(1024 * 1024)).value(QStringLiteral("Hidden")) == QLatin1String("true")) return {};
        return found;
    }
    return {};
}

std::optional<QStringList> CommandForFile(const QByteArray& entry, const QString& entryFile, const QString& file) {
    const QHash<QString, QString> keys = EntryKeys(entry);
    // A missing key reads as an empty string, so an entry without its group or its Type fails
    // here.
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        keys.value(QStringLiteral("Terminal")) == QLatin1String("true")) {
        return std::nullopt;
    }
    const std::optional<QStringList> exec = SplitExec(keys.value(QStringLiteral("Exec")));
    if (!exec || exec->isEmpty()) return std::nullopt;
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    QStringList command;
    bool fileGiven = false;
    for (const QString& arg : *exec) {
        // Codes that stand for a whole argument.
        if (arg == QLatin1String("%F") || arg == QLatin1String("%U")) {
            // Only one file is ever opened, so the list codes give one argument just as %f and %u
            // do.
            command << (arg == QLatin1String("%F") ? file : url);
            fileGiven = true;
            continue;
        }
        if (arg == QLatin1String("%i")) {
            // %i becomes two arguments, or none when the entry has no icon, so it cannot be
            // handled inside the character loop below.
            if (keys.contains(QStringLiteral("Icon")))
                command << QStringLiteral("--icon") << keys.value(QStringLiteral("Icon"));
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            // A percent sign at the very end begins no code and is kept.
            if (arg[i] != QLatin1Char('%') || i + 1 == arg.size()) {
                expanded += arg[i];
                continue;
            }
            // The loop walks the argument and not the expanded text, so a percent sign in the
            // file's name is never taken for a code. Codes may sit inside an argument: --file=%f
            // becomes --file=/tmp/a.pdf.
            const QChar code = arg[++i];
            if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                expanded += file;
                fileGiven = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                expanded += url;
                fileGiven = true;
            } else if (code == QLatin1Char('c')) {
                expanded += keys.value(QStringLiteral("Name"));
            } else if (code == QLatin1Char('k')) {
                expanded += entryFile;
            } else if (code == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
            }
            // The other codes (%d, %D, %n, %N, %v, %m) are out of use: they stand for nothing.
        }
        // An argument that was a code for nothing is left out.
        if (expanded.isEmpty() && !arg.isEmpty()) continue;
        // An argument written as "" in Exec was empty before the expansion, so it gets this far
        // and is kept.
        command << expanded;
    }
    if (command.first().isEmpty()) return std::nullopt;
    // An Exec of just "viewer" thus becomes viewer and /tmp/a.pdf.
    if (!fileGiven) command << file;
    return command;
}

}  // namespace lunovid::desktop
