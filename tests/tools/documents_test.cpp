// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's documents say what the programs do: every message they quote in «…» is
// a text the programs show, every option of lunovid-cli they name is in its --help, and
// every file and setting they name is installed or kept by the programs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// How long a test waits for a program that answers within a second or two: only a hang
// takes this long, however busy the machine.
constexpr int kHangMs = 120000;

const QString kSource = QStringLiteral(LUNOVID_SOURCE);

// Quotes of the documents that are no text of the programs, each with the reason.
const struct {
    const char* quote;
    const char* why;
} kNotProgramTexts[] = {
    {"правь", "a word of the old language"},
    {"право", "a word of the old language"},
    {"правда", "a word of the old language"},
    {"править", "a word of the old language"},
    {"земные", "a word of the documents' own"},
    {"е", "a letter"},
    {"ё", "a letter"},
    {"нью й", "what the user types"},
    {"петер", "what the user types"},
    {"Київ", "what the user types"},
    {"Kyiv", "what the user types"},
    {"мос", "what the user types"},
    {"петропавловск-к", "what the user types"},
    {"Kiev", "what the user types"},
    {"Kharkov", "what the user types"},
    {"Фрунзе", "what the user types"},
    {"Новосибриск", "what the user types"},
    {"Бишкек (Фрунзе, до 1991), Киргизия", "a place label, from the atlas"},
    {"Название, область, страна", "the form of the place labels, from the atlas"},
    {"Ивановка, Николаевская область, Украина (Южное, 43 км)", "a place label, from the atlas"},
    {"Огненному кругу Верхнего мира (Прави)", "a result line, from the table's circle and world"},
    {"°", "the degree sign of the place list's lines"},
    {"Установить", "a browser's menu item"},
    {"На экран „Домой“", "a browser's menu item"},
    {"Луновида", "the program's name, declined"},
};

// A placeholder of the program's texts (%1) and an omission of the documents (…):
// either stands for any text of the other side.
constexpr QChar kProgramGap = QChar(0x1);
constexpr QChar kQuoteGap = QChar(0x2026);

QString Normalized(QString text) {
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return text.trimmed();
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The string literals of a C++ file, neighbours joined as the compiler joins them; a
// text put together with + (as "день " + number + " лунный") also whole, a gap for
// each part between.
QStringList Literals(const QString& code) {
    QStringList found;
    QString current, chain;
    bool open = false;     // a literal may still be continued
    bool joining = false;  // a + followed the last literal of the chain
    auto close = [&] {
        if (!open) return;
        found << current;
        chain = joining ? chain + kProgramGap + current : current;
        if (joining) found << chain;
        open = joining = false;
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('/') && i + 1 < code.size() && code[i + 1] == QLatin1Char('/')) {
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < code.size() && code[i + 1] == QLatin1Char('*')) {
            i = code.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0) break;
            ++i;
            continue;
        }
        if (c.isSpace()) continue;
        if (c == QLatin1Char('"')) {
            QString literal;
            for (++i; i < code.size() && code[i] != QLatin1Char('"'); ++i) {
                if (code[i] == QLatin1Char('\\') && i + 1 < code.size()) {
                    ++i;
                    literal += code[i] == QLatin1Char('n') ? QChar(QLatin1Char(' ')) : code[i];
                } else {
                    literal += code[i];
                }
            }
            current = open ? current + literal : literal;
            open = true;
            continue;
        }
        const bool wasOpen = open;
        close();
        if (c == QLatin1Char('+') && (wasOpen || joining)) {
            joining = !chain.isEmpty();
        } else if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
                   c == QLatin1Char('?') ||
                   (c == QLatin1Char(':') && code.mid(i - 1, 3).count(QLatin1Char(':')) == 1)) {
            chain.clear();
            joining = false;
        }
        if (c == QLatin1Char('\'')) {  // a character literal, '"' among them
            i = code.indexOf(QLatin1Char('\''), i + 1 + (code[i + 1] == QLatin1Char('\\') ? 2 : 1));
            if (i < 0) break;
        } else if (c == QLatin1Char('R') && code.mid(i, 2) == QStringLiteral("R\"")) {  // regular expressions
            i = code.indexOf(QStringLiteral(")\""), i);
            if (i < 0) break;
            ++i;
        }
    }
    close();
    return found;
}

// Every text the programs can show: the literals of their sources, the launcher's
// document list, the menu entries and the web page's markup.
const QStringList& ProgramTexts() {
    static const QStringList texts = [] {
        QStringList all;
        for (const QString& dir : {QStringLiteral("lunovid"), QStringLiteral("start")}) {
            QDirIterator it(kSource + "/" + dir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) all << Literals(ReadText(it.next()));
        }
        for (const QString& file :
             {QStringLiteral("data/docs/documents.ini"), QStringLiteral("packaging/lunovid.desktop.in"),
              QStringLiteral("packaging/lunovid-start.desktop.in")}) {
            for (const QString& line : ReadText(kSource + "/" + file).split(QLatin1Char('\n'))) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq > 0) all << line.mid(eq + 1);
            }
        }
        // The web page's own words: the texts and titles of its markup.
        static const QRegularExpression markup(
            QStringLiteral(">([^<>]*[^<>\\s][^<>]*)<|(?:title|aria-label|placeholder)=\"([^\"]+)\""));
        for (auto m = markup.globalMatch(ReadText(kSource + "/web/site/index.html")); m.hasNext();) {
            const auto match = m.next();
            all << (match.hasCaptured(1) ? match.captured(1) : match.captured(2));
        }
        static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        for (QString& t : all) t = Normalized(t.replace(placeholder, QString(kProgramGap)));
        return all;
    }();
    return texts;
}

// Whether the quote is the text, or a part of it, each gap of either side standing for
// any text of the other; at least two thirds of the quote must be the text's own words,
// so that a gap cannot stand for the whole.
bool Within(const QString& quote, const QString& text) {
    const qsizetype width = text.size() + 1;
    // The most characters matched word for word from (q, t) to the quote's end; -1: none.
    std::vector<int> memo((quote.size() + 1) * width, -2);
    std::function<int(qsizetype, qsizetype)> match = [&](qsizetype q, qsizetype t) -> int {
        int& best = memo[q * width + t];
        if (best != -2) return best;
        best = -1;
        if (q == quote.size()) {
            best = 0;
        } else if (quote[q] == kQuoteGap) {
            for (qsizetype k = t; k <= text.size(); ++k) best = std::max(best, match(q + 1, k));
        } else if (t < text.size() && text[t] == kProgramGap) {
            for (qsizetype k = q + 1; k <= quote.size(); ++k) best = std::max(best, match(k, t + 1));
        } else if (t < text.size() && quote[q] == text[t]) {
            const int rest = match(q + 1, t + 1);
            if (rest >= 0) best = rest + 1;
        }
        return best;
    };
    const qsizetype words = quote.size() - quote.count(kQuoteGap);
    for (qsizetype start = 0; start < text.size(); ++start)
        if (3 * match(0, start) >= 2 * words && words > 0) return true;
    return false;
}

bool ProgramShows(const QString& quote) {
    for (const QString& text : ProgramTexts())
        if (Within(quote, text)) return true;
    return false;
}

struct Document {
    QString name;
    QString text;
};

std::vector<Document> Documents() {
    std::vector<Document> docs;
    const QDir dir(kSource + "/data/docs");
    for (const QString& name : dir.entryList({QStringLiteral("0*.md")}, QDir::Files, QDir::Name))
        docs.push_back({name, ReadText(dir.filePath(name))});
    return docs;
}

// The «…» quotes of a text, a quote inside a quote kept whole.
QStringList Quotes(const QString& text) {
    QStringList quotes;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(0x00AB) && depth++ == 0) start = i + 1;
        if (text[i] == QChar(0x00BB) && depth > 0 && --depth == 0) quotes << Normalized(text.mid(start, i - start));
    }
    return quotes;
}

bool NotAProgramText(const QString& quote) {
    for (const auto& n : kNotProgramTexts)
        if (quote == QString::fromUtf8(n.quote)) return true;
    return false;
}

TEST(Documents, ThereAreEight) { EXPECT_EQ(Documents().size(), 8u); }

TEST(Documents, QuoteWhatTheProgramsShow) {
    int checked = 0;
    for (const Document& d : Documents()) {
        SCOPED_TRACE(d.name.toStdString());
        for (const QString& q : Quotes(d.text)) {
            if (NotAProgramText(q)) continue;
            ++checked;
            // A quote inside the quote is set „…“, as Russian typography asks, where the
            // program's own text has «…».
            const QString asShown =
                QString(q).replace(QChar(0x201E), QChar(0x00AB)).replace(QChar(0x201C), QChar(0x00BB));
            EXPECT_TRUE(ProgramShows(asShown)) << "«" << q.toStdString() << "» is no text of the programs";
        }
    }
    EXPECT_GT(checked, 40);
}

// «…» with „…“ inside, never «…«…»…»; the calculation spelled with ё outside the
// window's own words.
TEST(Documents, QuoteAndSpellTheRussianWay) {
    static const QRegularExpression unspelled(QStringLiteral("(?<![\\w])[Рр]асчет"));
    for (const Document& d : Documents()) {
        SCOPED_TRACE(d.name.toStdString());
        int depth = 0;
        for (const QChar c : d.text) {
            if (c == QChar(0x00AB)) {
                EXPECT_EQ(depth++, 0) << "«…» inside «…»";
            } else if (c == QChar(0x00BB)) {
                --depth;
            }
        }
        QString prose = d.text;
        prose.remove(QRegularExpression(QStringLiteral("«[^«»]*»|`[^`]*`")));
        const auto m = unspelled.match(prose);
        EXPECT_FALSE(m.hasMatch()) << "расчет without ё: "
                                   << prose.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 60).toStdString();
    }
}

TEST(Documents, ListOnlyQuotesTheyHave) {
    QSet<QString> all;
    for (const Document& d : Documents())
        for (const QString& q : Quotes(d.text)) all.insert(q);
    for (const auto& n : kNotProgramTexts) {
        EXPECT_TRUE(all.contains(QString::fromUtf8(n.quote))) << n.quote << ": listed, but no document quotes it";
        EXPECT_FALSE(ProgramShows(QString::fromUtf8(n.quote)) && QString::fromUtf8(n.quote).size() > 2)
            << n.quote << ": listed as no program text, but the programs show it";
    }
}

// Paths, options, settings and program names are set as code (`…`), which the
// typesetter sets monospaced and never breaks; a message quoted in «…» keeps its words.
TEST(Documents, SetNamesAsCode) {
    static const QRegularExpression name(QStringLiteral(
        "(?<![\\w./~-])(~?[\\w./-]*[\\w-]\\.(ini|sqlite|conf|pdf|md|png|desktop|so|csv|ics)|/usr/[\\w./-]*[\\w-]|~/"
        "[\\w./-]*|--[a-z][a-z-]*[a-z]|lunovid(-cli|-start)?|start|[a-z]+/[a-z]+|[A-Z][a-z]+/"
        "[A-Za-z_]+|db)(?![\\w-])"));
    static const QRegularExpression setApart(QStringLiteral("`[^`]*`|«[^«»]*(«[^«»]*»[^«»]*)*»|\\]\\([^)]*\\)"));
    int lines = 0;
    for (const Document& d : Documents()) {
        SCOPED_TRACE(d.name.toStdString());
        for (const QString& line : d.text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("    "))) continue;  // a code block
            ++lines;
            const QString prose = QString(line).replace(setApart, QStringLiteral(" "));
            const auto m = name.match(prose);
            EXPECT_FALSE(m.hasMatch()) << m.captured().toStdString()
                                       << " is not set as code in: " << line.toStdString();
        }
    }
    EXPECT_GT(lines, 100);
}

TEST(Documents, MatchGapsOfBothSides) {
    const struct {
        const char* quote;
        const char* text;
        bool within;
    } cases[] = {
        {"лунный день меняется …", "Внимание: лунный день меняется всего в \x01 мин", true},
        {"Печать…", "Печать...", true},
        {"18 — весь день", "\x01 — весь день", true},
        {"18 — весь день", "\x01 — вся ночь", false},
        {"Вначале запускается start.exe", "Вначале запускается start", false},
        {"расчет", "расчёт", false},
        {"нью й", "\x01-window-\x01.lock", false},
        {"является 7 лунным днем", " является \x01 лунным днем, что", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quote);
        EXPECT_EQ(Within(QString::fromUtf8(c.quote), QString::fromUtf8(c.text)), c.within);
    }
}

TEST(Documents, NameOptionsOfTheCommandLine) {
    QProcess cli;
    cli.start(QStringLiteral(LUNOVID_CLI), {QStringLiteral("--help")});
    ASSERT_TRUE(cli.waitForFinished(kHangMs));
    const QString help = QString::fromUtf8(cli.readAllStandardOutput());
    ASSERT_TRUE(help.contains(QStringLiteral("--help")));
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    int named = 0;
    for (const Document& d : Documents()) {
        SCOPED_TRACE(d.name.toStdString());
        for (auto m = option.globalMatch(d.text); m.hasNext();) {
            const QString name = m.next().captured();
            ++named;
            EXPECT_TRUE(
                help.contains(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral("(?![\\w-])"))))
                << name.toStdString() << " is not in lunovid-cli --help";
        }
    }
    EXPECT_GT(named, 5);
}

// The files of an install, relative to its prefix.
QStringList InstalledFiles(const QTemporaryDir& dest) {
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), dest.path());
    install.setProcessEnvironment(env);
    install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(LUNOVID_BUILD),
                                                  QStringLiteral("--prefix"), QStringLiteral("/usr")});
    if (!install.waitForFinished(kHangMs) || install.exitCode() != 0) return {};
    QStringList files;
    const QString root = dest.path() + QStringLiteral("/usr/");
    for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next().mid(root.size());
    return files;
}

TEST(Documents, NameFilesAndSettingsThatExist) {
    QTemporaryDir dest;
    ASSERT_TRUE(dest.isValid());
    const QStringList installed = InstalledFiles(dest);
    ASSERT_FALSE(installed.isEmpty()) << "cmake --install failed";
    QString code;
    for (const QString& dir : {QStringLiteral("lunovid"), QStringLiteral("start")}) {
        for (QDirIterator it(kSource + "/" + dir, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            code += ReadText(it.next());
    }
    // The settings file of QSettings("Lunovid", "lunovid") on Linux.
    const QString settingsFile = QStringLiteral("~/.config/Lunovid/lunovid.conf");
    const bool settingsKept =
        code.contains(QStringLiteral("QSettings>(QStringLiteral(\"Lunovid\"), QStringLiteral(\"lunovid\"))"));

    static const QRegularExpression file(QStringLiteral(
        "(?<![\\w./~-])(~?[\\w./-]*[\\w-]\\.(ini|sqlite|conf|pdf|md|png|desktop)|/usr/[\\w./-]*[\\w-])(?![\\w])"));
    static const QRegularExpression key(QStringLiteral("(?<![\\w./-])([a-z]+/[a-z]+)(?![\\w./-])"));
    int named = 0;
    for (const Document& d : Documents()) {
        SCOPED_TRACE(d.name.toStdString());
        for (auto m = file.globalMatch(d.text); m.hasNext();) {
            const QString name = m.next().captured(1);
            ++named;
            if (name == settingsFile) {
                EXPECT_TRUE(settingsKept) << "the settings are no longer kept in " << name.toStdString();
            } else if (name.startsWith(QStringLiteral("data/"))) {  // of the sources, named as such
                EXPECT_TRUE(QFileInfo::exists(kSource + "/" + name)) << name.toStdString();
            } else if (name.startsWith(QLatin1Char('/'))) {  // a file or folder of an install, either prefix
                static const QRegularExpression prefix(QStringLiteral("^/usr/(local/)?"));
                const QString inPrefix = QString(name).remove(prefix);
                const bool there = std::any_of(installed.begin(), installed.end(), [&](const QString& f) {
                    return f == inPrefix || f.startsWith(inPrefix + QLatin1Char('/'));
                });
                EXPECT_TRUE(inPrefix != name && there) << name.toStdString() << " is not installed";
            } else {
                const bool there = std::any_of(installed.begin(), installed.end(), [&](const QString& f) {
                    return f == name || f.endsWith(QLatin1Char('/') + name);
                });
                EXPECT_TRUE(there) << name.toStdString() << " is not installed";
            }
        }
        for (auto m = key.globalMatch(d.text); m.hasNext();) {
            const QString name = m.next().captured(1);
            ++named;
            EXPECT_TRUE(code.contains(QStringLiteral("QStringLiteral(\"%1\")").arg(name)))
                << name.toStdString() << " is no setting of the programs";
        }
    }
    EXPECT_GT(named, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
