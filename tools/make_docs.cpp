// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the Markdown documents of data/docs/ into the launcher's PDF documents.
//   make_docs OUTPUT_DIR FILE.md...
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

#include "typesetting.h"

// Converts each Markdown file named on the command line into one A4 PDF in the output folder. Each
// turn of the loop reads a file whole, lets QTextDocument parse it and has PrintPaged lay it out
// through a QPdfWriter. The first file that fails ends the run with 1, and PDFs already committed
// stay.
int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_docs OUTPUT_DIR FILE.md...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "make_docs: %s: %s\n", qPrintable(source), qPrintable(in.errorString()));
            return 1;
        }
        const QString markdown = QString::fromUtf8(in.readAll());
        // A first line "# Guide" gives the title "Guide".
        const QString title = markdown.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed();

        QTextDocument doc;
        doc.setMarkdown(markdown);

        const QString target = out.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pdf"));
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "make_docs: %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
            return 1;
        }
        {
            // The writer's block ends before commit(), so its destructor has finished the PDF by
            // then.
            QPdfWriter writer(&file);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Луновид"));
            writer.setResolution(300);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(22, 18, 22, 14),
                                             QPageLayout::Millimeter));
            lunovid::tools::PrintPaged(doc, writer);
        }
        // Only commit() puts the new file in place of the target.
        if (!file.commit()) {
            std::fprintf(stderr, "make_docs: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
