#include "help/HelpParts.h"

#include "help/dialogs/TSelectFolderForm.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/ExportPictureDlg.h"

void RegisterHelpParts()
{
    // Export Picture: its Folder button's chooser sets the path to the folder's "ImageFile" with
    // the format's extension.
    RegisterExportPictureDialog();
    DialogHooks.chooseFolder.Register(ChooseFolder);
}
