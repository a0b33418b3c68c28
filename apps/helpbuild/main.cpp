// Makes a help document from its source folder at build time:
//
//     qv_build_help <source folder> <document.tbnl>
//
// The document is written with the help program's own writer and checked as its Verify checks;
// any problem is printed and the build fails, so a dangling link never ships.
//
//     qv_build_help --guides <source folder> <guide list> <output folder>
//
// Writes the welcome window's guides: for each "[name.pdf]" of the list, a PDF book of the help
// topics listed under it, printed as the help program prints a book. A title that names no topic
// fails the build.

#include "help/HelpTopicServices.h"
#include "help/authoring/HelpSource.h"
#include "help/book/HelpBook.h"
#include "help/model/HelpDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct Guide {
    QString file;
    QStringList titles;
};

bool readGuideList(const QString &path, std::vector<Guide> &guides, QStringList &errors)
{
    QFile list(path);
    if (!list.open(QIODevice::ReadOnly)) {
        errors << path + QStringLiteral(": ") + list.errorString();
        return false;
    }
    int number = 0;
    for (const QString &raw : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            guides.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        if (guides.empty()) {
            errors << QStringLiteral("%1:%2: a topic before the first [guide]").arg(path).arg(number);
            continue;
        }
        guides.back().titles << line;
    }
    return errors.isEmpty();
}

int writeGuides(const QString &source, const QString &listPath, const QString &output)
{
    QStringList errors;
    std::vector<Guide> guides;
    HelpDocument doc;
    if (readGuideList(listPath, guides, errors))
        BuildHelpDocumentFromSource(source, doc, errors);
    if (errors.isEmpty() && !QDir().mkpath(output))
        errors << output + QStringLiteral(": the folder could not be made");
    AllShownServices services;
    for (const Guide &guide : guides) {
        if (!errors.isEmpty())
            break;
        const std::vector<BookEntry> entries = PrintableBookEntries(doc, guide.titles, 1);
        for (const QString &title : guide.titles) {
            const bool found = std::any_of(entries.begin(), entries.end(),
                                           [&title](const BookEntry &entry) { return entry.title == title; });
            if (!found)
                errors << QStringLiteral("%1: \"%2\" names no help topic").arg(guide.file, title);
        }
        if (!errors.isEmpty())
            break;
        const QString path = QDir(output).filePath(guide.file);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(288);
        writer.setTitle(QFileInfo(guide.file).completeBaseName());
        writer.setCreator(QStringLiteral("Quorvane"));
        BookSettings settings;
        settings.titles = guide.titles;
        settings.contents = true;
        settings.index = true;
        settings.jobTitle = writer.title();
        if (PrintHelpBook(writer, doc, services, settings) <= 0)
            errors << path + QStringLiteral(": the guide could not be written");
    }
    for (const QString &error : errors)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "qv_build_help: the guides in %s were not written\n", qPrintable(output));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 5 && QByteArray(argv[1]) == "--guides") {
        // Pages are drawn with fonts: a display-less painting platform, wherever the build runs.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QStringList args = QCoreApplication::arguments();
        return writeGuides(args.at(2), args.at(3), args.at(4));
    }
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qv_build_help <source folder> <document.tbnl>\n"
                             "       qv_build_help --guides <source folder> <guide list> <output folder>\n");
        return 2;
    }
    QStringList errors;
    if (!WriteHelpDocumentFromSource(args.at(1), args.at(2), errors)) {
        for (const QString &error : errors)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        std::fprintf(stderr, "qv_build_help: %s was not written\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
