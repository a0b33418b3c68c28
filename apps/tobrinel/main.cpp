#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "runtime/QtMessageBoxes.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    KeepLargeBuffersInHeap();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tobrinel"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));
    QApplication::setApplicationVersion(QStringLiteral(QV_TOBRINEL_VERSION));

    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("TobrinelRT %s\n", QV_TOBRINEL_VERSION);
        return 0;
    }

    InstallQtMessageBoxes();
    THelpForm form;
    HelpForm = &form;
    form.show();
    // The document is opened once the window shows, so a missing file's message has its window.
    if (!arguments.isEmpty())
        form.openDocument(arguments.first());
    const int result = application.exec();
    HelpForm = nullptr;
    return result;
}
