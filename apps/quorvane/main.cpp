#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TLibForm.h"
#include "quorvane/wiring/ProgramWiring.h"
#include "platform/WebPageView.h"
#include "runtime/messages/QtMessageBoxes.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareWebPageViews();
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
