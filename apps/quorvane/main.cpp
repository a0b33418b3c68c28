#include "app/AppGlobals.h"
#include "app/FrameDocuments.h"
#include "app/TApp.h"
#include "app/TFrameForm.h"
#include "app/TLibForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));

    InstallDocumentCommands();
    // The frame's creation makes the application object; the helper form comes right after.
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    if (App)
        App->fArguments = QApplication::arguments().mid(1);
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
