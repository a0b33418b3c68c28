#include "app/AppGlobals.h"
#include "app/OptionFile.h"
#include "app/TApp.h"
#include "app/TFrameForm.h"
#include "app/TLibForm.h"
#include "app/project/ProjectCommands.h"
#include "runtime/QtMessageBoxes.h"
#include "runtime/draw/DrawingState.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Brantock Software"));

    // Boxes are real dialogs in the program; tests and batch runs install their own answerers.
    InstallQtMessageBoxes();
    InitDrawingState();
    RegisterOptionFileHooks();
    // The frame's creation makes the application object; the helper form comes right after.
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    if (App) {
        App->fArguments = QApplication::arguments().mid(1);
        RegisterProjectCommands(*App);
    }
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
