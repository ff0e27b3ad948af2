// SPDX-License-Identifier: GPL-3.0-or-later
// README.md's listings say what a build makes: every script they run is there, every
// path of the assembled folder exists and every file in it is named, every example
// command runs and begins its answer as shown, and every folder of the tree exists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kSource = QStringLiteral(LUNOVID_SOURCE);
const QString kBuild = QStringLiteral(LUNOVID_BUILD);
const QString kDist = QStringLiteral(LUNOVID_DIST);

// The fenced blocks of README.md, each a list of its lines.
QList<QStringList> Listings() {
    QFile f(kSource + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> blocks;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("```"))) {
            inside = !inside;
            if (inside) blocks.append(QStringList());
            continue;
        }
        if (inside) blocks.last() << line;
    }
    return blocks;
}

TEST(Readme, ScriptsItRunsAreThere) {
    static const QRegularExpression script(QStringLiteral("^bash (scripts/\\S+)"));
    int named = 0;
    for (const QStringList& block : Listings()) {
        for (const QString& line : block) {
            const auto m = script.match(line);
            if (!m.hasMatch()) continue;
            ++named;
            EXPECT_TRUE(QFileInfo(kSource + "/" + m.captured(1)).isFile()) << line.toStdString();
        }
    }
    EXPECT_GE(named, 3);
}

// The listing of build/dist/: each path it names exists, and each file the build put
// there is named (the eight documents as a group).
TEST(Readme, NamesEveryFileOfTheAssembledFolder) {
    QStringList listing;
    for (const QStringList& block : Listings())
        if (!block.isEmpty() && block.first().startsWith(QStringLiteral("build/dist/"))) listing = block;
    ASSERT_FALSE(listing.isEmpty()) << "no listing of build/dist/";
    const QString text = listing.join(QLatin1Char('\n'));
    static const QRegularExpression path(QStringLiteral("^build/(\\S+)"));
    for (const QString& line : listing) {
        const auto m = path.match(line);
        if (m.hasMatch()) {
            EXPECT_TRUE(QFileInfo::exists(kBuild + "/" + m.captured(1))) << line.toStdString() << " is not built";
        }
    }
    int documents = 0;
    for (QDirIterator it(kDist, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        if (file.suffix() == QLatin1String("pdf") && file.dir().dirName() == QLatin1String("db")) {
            ++documents;
            continue;
        }
        EXPECT_TRUE(text.contains(file.fileName())) << file.fileName().toStdString() << " is not in the listing";
    }
    EXPECT_TRUE(text.contains(QStringLiteral("the eight PDF documents")));
    EXPECT_EQ(documents, 8);
}

// Each example command ($ ...) runs, from the assembled folder, and its answer begins
// with the line the listing shows.
TEST(Readme, ExampleCommandsRunAsShown) {
    int run = 0;
    for (const QStringList& block : Listings()) {
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (!block[i].startsWith(QStringLiteral("$ "))) continue;
            SCOPED_TRACE(block[i].toStdString());
            ++run;
            QProcess shell;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PATH"), kDist + ":" + env.value(QStringLiteral("PATH")));
            shell.setProcessEnvironment(env);
            shell.setWorkingDirectory(kDist);
            shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), block[i].mid(2)});
            ASSERT_TRUE(shell.waitForFinished(60000));
            EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
            const QString answer = QString::fromUtf8(shell.readAllStandardOutput());
            ASSERT_LT(i + 1, block.size());
            EXPECT_EQ(answer.section(QLatin1Char('\n'), 0, 0).toStdString(), block[i + 1].toStdString());
        }
    }
    EXPECT_GE(run, 3);
}

TEST(Readme, FoldersOfTheTreeExist) {
    static const QRegularExpression folder(QStringLiteral("^((lunovid|start|web|tests|tools|data)/[\\w/]*)\\s"));
    int named = 0;
    for (const QStringList& block : Listings()) {
        for (const QString& line : block) {
            const auto m = folder.match(line);
            if (!m.hasMatch()) continue;
            ++named;
            EXPECT_TRUE(QFileInfo(kSource + "/" + m.captured(1)).isDir()) << line.toStdString();
        }
    }
    EXPECT_GE(named, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
