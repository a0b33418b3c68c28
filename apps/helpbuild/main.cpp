// Makes a help document from its source folder at build time:
//
//     qv_build_help <source folder> <document.tbnl>
//
// The document is written with the help program's own writer and checked as its Verify checks;
// any problem is printed and the build fails, so a dangling link never ships.

#include "help/authoring/HelpSource.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qv_build_help <source folder> <document.tbnl>\n");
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
