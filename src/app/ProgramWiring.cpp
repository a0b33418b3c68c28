/*
 * Calls the registration functions of the parts in two passes, the second of which needs the
 * global App for most of its commands.
 */
#include "app/ProgramWiring.h"

#include "app/AppGlobals.h"
#include "app/DialogWiring.h"
#include "app/FrameDocuments.h"
#include "app/OptionFile.h"
#include "app/ShellDialogs.h"
#include "app/TApp.h"
#include "app/TClipboardForm.h"
#include "app/TDocument.h"
#include "app/ToolWiring.h"
#include "app/project/ProjectCommands.h"
#include "runtime/draw/DrawingState.h"

void WireProgramServices()
{
    // Comes before the option file hooks, whose reads hand settings to the drawing layer.
    InitDrawingState();
    RegisterOptionFileHooks();
    RegisterDialogServices();
    RegisterToolServices();
    InstallClipboardWindow();
    InstallDocumentCommands();
}

void WireProgramCommands()
{
    // Without an application object these four are skipped, but the document file commands are
    // still registered.
    if (App) {
        RegisterToolCommands(*App);
        RegisterDialogCommands(*App);
        RegisterShellDialogs(*App);
        RegisterProjectCommands(*App);
    }
    RegisterDocumentFileCommands();
}
