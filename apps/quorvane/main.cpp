#include "app/AppGlobals.h"
#include "app/DialogWiring.h"
#include "app/OptionFile.h"
#include "app/ShellDialogs.h"
#include "app/TApp.h"
#include "app/TDocument.h"
#include "app/TFrameForm.h"
#include "app/TClipboardForm.h"
#include "app/TLibForm.h"
#include "app/ToolWiring.h"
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
    RegisterDialogServices();
    RegisterToolServices();
    InstallClipboardWindow();
    // The frame's creation makes the application object; the helper form comes right after.
    TFrameForm frame;
    TLibForm libForm;
    LibForm = &libForm;
    if (App) {
        RegisterToolCommands(*App);
        RegisterDialogCommands(*App);
        RegisterShellDialogs(*App);
        RegisterProjectCommands(*App);
        App->fArguments = QApplication::arguments().mid(1);
    }
    RegisterDocumentFileCommands();
    frame.show();
    const int result = application.exec();
    LibForm = nullptr;
    return result;
}
