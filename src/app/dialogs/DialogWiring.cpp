/*
 * Fills the runtime's service hooks with functions that reach the application's options, frame and
 * documents. RegisterDialogServices is the main entry and installs the picture services first,
 * then the dialog services and the browser question. The functions test the application's globals
 * when they are called, not when they are registered, so registration can come before the frame
 * exists. Options travel as a copy: CopyDialogOptions fills the runtime's record, and
 * StoreBackDialogOptions returns the fields a dialog may change.
 */
#include "app/dialogs/DialogWiring.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/dialogs/TMacPcDlg.h"
#include "app/dialogs/TSelectCustomBrowserForm.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/tools/DialogTools.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/dialogs/ExportPictureDlg.h"
#include "runtime/services/DialogServices.h"

#include <QAction>
#include <QDialog>
#include <QTextEdit>

// Copies field by field, so an option newly needed by a runtime dialog has to be added here, and
// in StoreBackDialogOptions too if the dialog can change it.
void CopyDialogOptions(const AppOptionsRecType *options, DialogOptions &r)
{
    // With null options only this flag is written; the other fields keep what the caller's record
    // already held.
    r.present = options != nullptr;
    if (!options)
        return;
    const AppOptionsRecType &o = *options;
    r.DialogPosition = o.DialogPosition;
    r.ScriptDialogControl = o.ScriptDialogControl;
    r.Tools = o.Tools;
    r.NotesLineWrapping = o.NotesLineWrapping;
    r.NotesAllowTabs = o.NotesAllowTabs;
    r.NotesTextSize = o.NotesTextSize;
    r.NotesTextFont = o.NotesTextFont;
    r.ScriptInsertHeight = o.ScriptInsertHeight;
    r.ScriptInsertWidth = o.ScriptInsertWidth;
    r.ScriptInsertTop = o.ScriptInsertTop;
    r.ScriptInsertLeft = o.ScriptInsertLeft;
    r.ShowTest = o.ShowTest;
    r.ShowSpecification = o.ShowSpecification;
    r.ShowTeamDocuments = o.ShowTeamDocuments;
    r.ShowRequirements = o.ShowRequirements;
    r.ShowProcessModels = o.ShowProcessModels;
    r.ShowStructureModels = o.ShowStructureModels;
    r.ShowClassModels = o.ShowClassModels;
    r.ShowDataModels = o.ShowDataModels;
    r.ShowObjectModels = o.ShowObjectModels;
    r.ShowTaskModels = o.ShowTaskModels;
    r.ShowScreenModels = o.ShowScreenModels;
    r.ShowStateModels = o.ShowStateModels;
    r.ShowHTML = o.ShowHTML;
    r.CustomTestEditor = o.CustomTestEditor;
    r.TestExtension = o.TestExtension;
    r.CustomSpecEditor = o.CustomSpecEditor;
    r.SpecExtension = o.SpecExtension;
    r.ScriptPath = o.ScriptPath;
    r.ScrapbookFolder = o.ScrapbookFolder;
    r.SimulationFolder = o.SimulationFolder;
    r.LangPrefs = o.LangPrefs;
}

// Only the code filters and the Insert Tag place go back. A change a dialog makes to another field
// of the record ends with that record.
void StoreBackDialogOptions(const DialogOptions &r, AppOptionsRecType &o)
{
    o.LangPrefs = r.LangPrefs;
    o.ScriptInsertHeight = r.ScriptInsertHeight;
    o.ScriptInsertWidth = r.ScriptInsertWidth;
    o.ScriptInsertTop = r.ScriptInsertTop;
    o.ScriptInsertLeft = r.ScriptInsertLeft;
}

namespace {

// Lists the files of open code and browse documents in the order of the application's document
// list. Documents that have no file name yet are passed over, and before the application exists
// the list is empty.
std::vector<platform::FilePath> openCodeDocuments()
{
    std::vector<platform::FilePath> paths;
    if (!App)
        return paths;
    for (const TDocument *d : App->fDocumentList)
        if ((d->itsFileType == "CODE" || d->itsFileType == "BROW") && !d->fFilename.empty())
            paths.push_back(d->fFilename);
    return paths;
}

// An empty text means that there is no frame yet or that the frame has no item for Undo.
QString undoCaption()
{
    const QAction *item = FrameForm ? FrameForm->MenuItemForCommand(cmdUndo) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

void RegisterPictureServices()
{
    PictureServices &p = PictureHooks;
    p.readDataFile.Register([](const platform::FilePath &path, DataFileLists &lists) {
        // Emptied first, so that names, values and types from an earlier read cannot mix with the
        // new ones.
        lists = {};
        ReadDataFile(path, lists.names, lists.values, lists.types);
        // Success is judged by the names found: a file that yields none answers false, whatever
        // the reason.
        return !lists.names.empty();
    });
    // Before the options exist, an empty folder option is expanded instead.
    p.simulationFolder.Register(
        [] { return ExpandFolderOption(AppOptions ? AppOptions->SimulationFolder : std::string()); });
    p.exportChoice.Register([] {
        // CreateAppOptions hands back a reference, so this service and the next need no test for
        // missing options, unlike those that read AppOptions directly.
        const AppOptionsRecType &o = CreateAppOptions();
        return PictureExportChoice{platform::FilePath::fromRecorded(o.SaveImageFile), o.SaveImageFormat};
    });
    p.storeExportChoice.Register([](const PictureExportChoice &choice) {
        AppOptionsRecType &o = CreateAppOptions();
        // A file the option cannot record is not remembered: the next export proposes the last one.
        o.SaveImageFile = choice.path.recorded().value_or(o.SaveImageFile);
        // Stored even when the path could not be recorded; the remembered path and format may then
        // stem from different exports.
        o.SaveImageFormat = choice.format;
    });
    RegisterExportPictureDialog();
}

void RegisterDialogServices()
{
    RegisterPictureServices();
    DialogServices &s = DialogHooks;
    // The pointer may be null here; CopyDialogOptions then marks the record as having no options.
    s.fillDialogOptions.Register([](DialogOptions &record) { CopyDialogOptions(AppOptions.get(), record); });
    s.storeDialogOptions.Register([](const DialogOptions &changed) {
        // Without options there is nowhere to store the changes, and they are dropped.
        if (AppOptions)
            StoreBackDialogOptions(changed, *AppOptions);
    });
    RegisterDialogToolHandler();
    // Until the first idle tick: the frame is still being made, or the application has not idled.
    s.applicationStarting.Register([] { return !App || !FrameForm || FrameForm->fFirstTime || App->fFirstTime; });
    // The return type is spelled out so that the runtime gets a plain widget and needs no
    // knowledge of the frame's class. It is null until the frame is made.
    s.mainFrame.Register([]() -> QWidget * { return FrameForm; });
    s.commitLastCommand.Register([] {
        if (App)
            App->CommitLastCommand();
    });
    s.undoCaption.Register(undoCaption);
    // Captions are Qt text on the runtime's side, while SetCommandCaption is given Windows-1252
    // text, hence the conversion.
    s.setUndoCaption.Register([](const QString &caption) { SetCommandCaption(cmdUndo, platform::toCp1252(caption)); });
    s.openCodeDocuments.Register(openCodeDocuments);

    OptionFileHooks.askToConfigureBrowser.Register(AskToConfigureBrowserDialog);
}

void RegisterDialogCommands(TApp &app)
{
    // Kept apart from the service hooks because a command is registered with an application
    // object, which must exist by then.
    app.RegisterCommand(cmdFontSubstitutions, DoFontSubstitutionsCommand);
}
