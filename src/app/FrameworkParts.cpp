/*
 * Joins the framework's parts by calling each part's own registration function in two passes. The
 * first needs no application object; the second hands one TApp to the command registrars in turn,
 * except the document file commands, which are registered without it.
 */
#include "app/FrameworkParts.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/dialogs/DialogWiring.h"
#include "app/dialogs/ShellDialogs.h"
#include "app/core/FrameDocuments.h"
#include "app/options/OptionFile.h"
#include "app/project/ProjectCommands.h"
#include "app/tools/ToolWiring.h"
#include "app/toolwindows/ToolWindowCommands.h"

void RegisterFrameworkParts()
{
    RegisterOptionFileHooks();
    RegisterDialogServices();
    RegisterToolServices();
    InstallClipboardWindow();
    InstallDocumentCommands();
}

void RegisterFrameworkCommands(TApp &app)
{
    RegisterToolCommands(app);
    RegisterDialogCommands(app);
    RegisterShellDialogs(app);
    RegisterProjectCommands(app);
    RegisterToolWindowCommands(app);
    RegisterPictureExportCommands(app);
    RegisterDocumentFileCommands();
}
