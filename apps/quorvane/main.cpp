#include "app/AppGlobals.h"
#include "app/ProgramWiring.h"
#include "app/TApp.h"
#include "app/TFrameForm.h"
#include "app/TLibForm.h"
#include "runtime/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));

    // Boxes are real dialogs in the program; tests and batch runs install their own answerers.
    InstallQtMessageBoxes();
    WireProgramServices();
    // The frame's creation makes the application object; the helper form comes right after.
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    WireProgramCommands();
    if (App)
        App->fArguments = QApplication::arguments().mid(1);
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
