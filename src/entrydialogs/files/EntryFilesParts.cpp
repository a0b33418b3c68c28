/*
 * Connects the dictionary's entry-file commands to their dialogs and windows.
 * RegisterEntryFilesParts installs the functions above it as hooks; each then runs when a command
 * needs it, opens its dialog over the main frame and translates the outcome into the answer the
 * hook returns. The create dialogs and these functions share the global CreateCodeChoice, which
 * tells code documents from browse documents. It has to run once before such a command is used.
 */
#include "entrydialogs/files/EntryFilesParts.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/FrameDocuments.h"
#include "app/services/CodeDocumentApi.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "entrydialogs/files/EntryFileChoosers.h"
#include "entrydialogs/files/TNotesDlg.h"
#include "entrydialogs/files/TextFileForms.h"
#include "platform/CodePage.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>

#include <memory>

namespace {

// Reads the global at the moment a dialog opens, so the hooks can be registered before the frame
// exists.
QWidget *dialogParent()
{
    return FrameForm;
}

// Picks the dialog by file kind, runs it and maps its result code to an answer. Cancel falls into
// the default case and leaves Action at its initial value.
CreateFileAnswer askCreateEntryFile(TDataDoc &, DictionaryFileKind kind, const std::string &label)
{
    std::unique_ptr<TCreateFileDlg> dialog;
    switch (kind) {
    case DictionaryFileKind::Code:
        dialog = std::make_unique<TCreateCode>(dialogParent());
        break;
    case DictionaryFileKind::Specification:
        dialog = std::make_unique<TCreateSpecification>(dialogParent());
        break;
    case DictionaryFileKind::Test:
        dialog = std::make_unique<TCreateTest>(dialogParent());
        break;
    case DictionaryFileKind::HTML:
        // HTML files are chosen through askHTMLFile, so this kind gets a default answer and no
        // dialog.
        return {};
    }
    dialog->NameLabel->setText(platform::fromCp1252(label));
    CreateFileAnswer answer;
    answer.CodeDocument = CreateCodeChoice;
    switch (dialog->exec()) {
    case TCreateFileDlg::kNew:
        answer.Action = CreateFileAnswer::Choice::NewDocument;
        break;
    case TCreateFileDlg::kExisting:
        answer.Action = CreateFileAnswer::Choice::ExistingDocument;
        break;
    case TCreateFileDlg::kOpenDocument:
        answer.Action = CreateFileAnswer::Choice::OpenDocument;
        answer.FileName = dialog->fSelectedDocument;
        break;
    default:
        break;
    }
    // Read again after exec(), because the radio buttons of TCreateCode change the global while
    // the dialog is open.
    answer.CodeDocument = CreateCodeChoice;
    return answer;
}

// Returns the index of the chosen name within `names`, or -1 on Cancel. Accepting with no current
// row also gives -1, the value Qt reports for that.
int askHTMLFile(const std::string &label, const std::vector<std::string> &names)
{
    TAddHTMLForm dialog(names, dialogParent());
    dialog.NameLabel->setText(platform::fromCp1252(label));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.DocumentListBox->currentRow();
}

bool showNotes(TDataDoc &, NotesDialogRequest &request)
{
    TNotesDlg dialog(dialogParent());
    return dialog.Run(request);
}

// A new window of the type, saved at once under a name the user chooses (the proposed name
// offered); the file name without folder, empty when the user cancels (the empty window then
// closes again).
std::string newEntryFileWindow(TDataDoc &, const std::string &fileType, const std::string &proposedName)
{
    TDocument *document = NewDocumentOfType(fileType);
    if (!document)
        return {};
    // The proposed name is an entry's record of a file name.
    const platform::FilePath proposed = platform::FilePath::fromRecorded(proposedName);
    // Set before saving so that the save step has the proposal to offer.
    document->fFilename = proposed;
    document->SaveAs1Click(false);
    // A name that is still the proposal, or is empty, counts as cancelled.
    if (document->fFilename == proposed || document->fFilename.empty()) {
        // The rejected proposal is cleared before the window closes, so the document no longer
        // carries a name it was not saved under.
        document->fFilename = platform::FilePath();
        if (QWidget *window = document->fMainForm) {
            // Inside the MDI area the window sits in a QMdiSubWindow; closing that takes the
            // surrounding frame away too. A window outside the area is closed directly.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            else
                window->close();
        }
        return {};
    }
    // The title is set again because the file name has changed since the window was created.
    document->StuffTitle();
    // The name as the entry records it: document text, a letter beyond Windows-1252 as its reference.
    return RecordedDocumentName(document->fFilename);
}

} // namespace

void RegisterEntryFilesParts()
{
    // The factories ignore the parent they are offered and create the window without one.
    RegisterDocumentWindowKind(DocumentWindowKind::Specification, [](QWidget *) { return new TSpecForm; });
    RegisterDocumentWindowKind(DocumentWindowKind::Test, [](QWidget *) { return new TTestForm; });
    DictionaryCommandHooks.CreateEntryFile.Register(askCreateEntryFile);
    DictionaryCommandHooks.SelectHTMLFile.Register(askHTMLFile);
    DictionaryCommandHooks.ShowNotesDialog.Register(showNotes);
    DictionaryCommandHooks.NewEntryFileWindow.Register(newEntryFileWindow);
}
