/*
 * Connects menu commands to the text of a code window. DoSetupMenus decides which commands are
 * offered and DoMenuCommand carries them out, through the memo, the window's document, its
 * dictionary or a dialog. Searches take their text and settings from the shared AppOptions, and
 * messages travel through the globals LastError and CustomMessage, which must be set before the
 * message is shown. Replace All is a TCommand handed to App->fLastCommand, and the Undo command
 * switches it between undone and redone by exchanging two whole texts.
 */
#include "codegen/codewindows/TCodeView.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "runtime/services/ServiceSlot.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "codegen/codewindows/CodeWindowDialogs.h"
#include "codegen/codewindows/ParentAttachments.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

constexpr MessageNumber kContinueFromStart = 2586;
constexpr MessageNumber kReplacementsMade = 2587;
constexpr MessageNumber kTextNotFound = 2567;
constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kCreateEntry = 96;

// A window without a memo counts as read-only, so code that has seen false here may use fMemo
// without another null test.
bool readOnly(const TCodeWindowDoc &document)
{
    return document.fReadOnly || !document.fMemo || document.fMemo->isReadOnly();
}

// Null without a dictionary, so callers test the result before reading the entry.
TDDEntry *loadedEntry(const TCodeWindowDoc &document)
{
    return document.fDataDict ? document.fDataDict->EntryAt(document.fDataDict->CurrentEntryID) : nullptr;
}

bool unprotectedDictionary(const TCodeWindowDoc &document)
{
    return document.fDataDict && !document.fDataDict->fState.isProtected;
}

// The current requirement document, when it lists this window's file; otherwise null.
TDictDoc *currentRequirementsListing(const TCodeWindowDoc &document)
{
    if (!IsDocListedInRqt(DocumentFileName(document.fFilename), document.itsFileType))
        return nullptr;
    return dynamic_cast<TDictDoc *>(CurrentRqtDocument());
}

void showInfo(const std::string &text)
{
    // kCustomMessage makes the message come from CustomMessage, so the text is stored before the
    // number is set and shown.
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
}

} // namespace

std::string SearchNotFoundText(const std::string &findText)
{
    return "Search string '" + findText + "' not found.";
}

TCodeView::TCodeView(TCodeWindowDoc *document, QWidget *image) : TView(document, image), fCodeDoc(document) {}

void TCodeView::DoSetupMenus()
{
    // The base class sets its commands first and the lines below refine them. Without a memo only
    // the base settings apply.
    TView::DoSetupMenus();
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    if (!memo)
        return;
    const bool editable = !readOnly(*fCodeDoc);
    const bool selection = memo->textCursor().hasSelection();
    const TCommand *last = App ? App->fLastCommand.get() : nullptr;
    // A recorded command takes precedence over the memo's own undo, as in DoMenuCommand. If the
    // last command cannot be undone, Undo is off even when the memo has undo steps of its own.
    EnableCommand(cmdUndo, (last && last->fCanUndo) || (!last && editable && memo->document()->isUndoAvailable()));
    EnableCommand(kCutCmd, editable && selection);
    EnableCommand(kCopyCmd, selection);
    EnableCommand(kPasteCmd, editable && !QGuiApplication::clipboard()->text().isEmpty());
    EnableCommand(kClearCmd, editable && selection);
    EnableCommand(kSelectAllCmd, true);
    EnableCommand(kFindCommand, true);
    EnableCommand(kFindNextCommand, true);
    EnableCommand(kReplaceCommand, editable);
    // Replace Same says nothing when it finds nothing: with no find text it is not offered.
    EnableCommand(403, editable && AppOptions && !AppOptions->FindEdit.empty());
    EnableCommand(kShowEntryCommand, unprotectedDictionary(*fCodeDoc));
    EnableCommand(kSizeAndLocationCmd, true);
    EnableCommand(kKeyFromEntryCommand, unprotectedDictionary(*fCodeDoc) && loadedEntry(*fCodeDoc));
    EnableCommand(857, fCodeDoc->fDataDict != nullptr);
    // Pasting code depends on the type of the loaded entry and the current language, so an entry
    // must be loaded before PasteCodeOffered can be asked.
    const TDDEntry *entry = loadedEntry(*fCodeDoc);
    EnableCommand(885, unprotectedDictionary(*fCodeDoc) && entry
                           && PasteCodeOffered(std::uint32_t(entry->Type), CurrentLanguage));
    EnableCommand(906, CurrentDictionary() && editable);
    EnableCommand(kParentAttachmentsCommand,
                  editable && fCodeDoc->itsFileType == "SPEC" && SingleSelectedShape && SingleSelectedDocument);
    // Shifting is offered only while lines do not wrap.
    for (CommandNumber number : {kAlignCmd, kShiftLeftCmd, kShiftRightCmd})
        EnableCommand(number, editable && memo->lineWrapMode() == QPlainTextEdit::NoWrap);
    // The requirement commands work on the current requirement document once it lists this
    // file; capturing and adding references also need the reference language of its entries.
    const bool listed = currentRequirementsListing(*fCodeDoc) != nullptr;
    const bool references = listed && DictionaryNamespaceHooks.RequirementTextToReferences.Available();
    EnableCommand(869, references);
    // The hook is tested for availability before it is called; without it the commands that add
    // references stay off.
    const bool loaded = DiagramWindowHooks.RequirementEntryLoaded.Available()
                        && DiagramWindowHooks.RequirementEntryLoaded();
    EnableCommand(kAddParentReference, references && loaded);
    EnableCommand(kAddChildReference, references && loaded);
    EnableCommand(910, listed);
}

void TCodeView::DoMenuCommand(CommandNumber number)
{
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    switch (number) {
    case cmdUndo:
        if (App && App->fLastCommand) {
            TCommand &last = *App->fLastCommand;
            if (!last.fCanUndo)
                return;
            // One command serves as undo and redo. fDoneIt tells which is due: after a Replace All
            // the first choice undoes it, the next one redoes it, and the flag flips each time.
            if (last.fDoneIt)
                last.Undoit();
            else
                last.Redoit();
            last.fDoneIt = !last.fDoneIt;
            return;
        }
        if (memo)
            DoEditCommand(number, memo);
        return;
    case kCutCmd:
    case kCopyCmd:
    case kPasteCmd:
    case kClearCmd:
    case kSelectAllCmd:
        if (memo)
            DoEditCommand(number, memo);
        return;
    case kFindCommand:
        DoFind();
        return;
    case kFindNextCommand:
        FindSameAndTell();
        return;
    case kReplaceCommand:
        DoReplace();
        return;
    case 403:
        ReplaceSame();
        return;
    case kShowEntryCommand:
        DoDefine();
        return;
    case kSizeAndLocationCmd: {
        TTextDocSize box(*fCodeDoc, fCodeDoc->fMainForm);
        box.exec();
        return;
    }
    case kKeyFromEntryCommand:
        if (fCodeDoc->fDataDict)
            fCodeDoc->DoPasteKeyFor(fCodeDoc->fDataDict->CurrentEntryID);
        return;
    case 857:
        fCodeDoc->DoPasteTemplate();
        return;
    case 885:
        if (fCodeDoc->fDataDict)
            fCodeDoc->DoPasteCode(fCodeDoc->fDataDict->CurrentEntryID);
        return;
    case 906:
        if (TDataDoc *dictionary = CurrentDictionary()) {
            TPasteDataTypesDlg dialog(*fCodeDoc, *dictionary, fCodeDoc->fMainForm);
            dialog.exec();
        }
        return;
    case kParentAttachmentsCommand:
        // The selection may have changed since the menu was set up, so the shape, its document and
        // the read-only state are tested again before both pointers are dereferenced.
        if (SingleSelectedShape && SingleSelectedDocument && !readOnly(*fCodeDoc))
            fCodeDoc->ReplaceSelection(ParentAttachmentsText(*SingleSelectedDocument, *SingleSelectedShape));
        return;
    case 905:
        if (memo)
            ShowInsertTagDialog(memo);
        return;
    case kAlignCmd:
    case kShiftLeftCmd:
    case kShiftRightCmd:
        if (memo && !readOnly(*fCodeDoc))
            ShiftSelectedLines(memo, number);
        return;
    case 869:
        DoCapture();
        // Capture reports failure through LastError. It is reset after being shown so that a later
        // test of LastError does not meet the old error.
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
        }
        return;
    case kAddParentReference:
    case kAddChildReference:
        // The command number is passed on because it alone tells a parent reference from a child
        // reference here.
        DoAllocateRqt(static_cast<std::int16_t>(number));
        return;
    case 910:
        if (TDictDoc *requirements = currentRequirementsListing(*fCodeDoc))
            DoRemoveRqtReference(*requirements);
        return;
    default:
        TView::DoMenuCommand(number);
    }
}

void TCodeView::DoRemoveRqtReference(TDictDoc &requirements)
{
    // Title and selected objects stay empty: for a text window the dialog removes at
    // whole-document granularity, which compares neither.
    RqtReferenceTarget target;
    target.fileName = fCodeDoc->fFilename;
    target.targetType = RqtReferenceTarget::kTextWindow;
    ShowRemoveRqtRefDialog(requirements, target, fCodeDoc->fMainForm);
}

bool TCodeView::FindSame()
{
    return fCodeDoc->FindSame();
}

void TCodeView::FindSameAndTell()
{
    if (!FindSame())
        showInfo(SearchNotFoundText(AppOptions ? AppOptions->FindEdit : std::string()));
}

void TCodeView::DoFind()
{
    TFindDlg dialog(fCodeDoc->fMainForm);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The first search goes on from where the window stands. After a miss the user may agree to
    // start over: the caret goes to position 0 and one more search is made, whose failure is
    // reported without asking again.
    if (FindSame())
        return;
    const std::string text = AppOptions ? AppOptions->FindEdit : std::string();
    std::string question;
    GetMessageText(kContinueFromStart, question);
    CustomMessage = SearchNotFoundText(text) + "  " + question;
    if (!AskYesNo(kCustomMessage))
        return;
    fCodeDoc->SelectRange(0, 0);
    if (!FindSame())
        showInfo(SearchNotFoundText(text));
}

void TCodeView::ReplaceSame()
{
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    if (!memo || readOnly(*fCodeDoc) || !AppOptions)
        return;
    // A selected occurrence is found again where it stands.
    QTextCursor cursor = memo->textCursor();
    // Collapsing the selection to its start lets the search meet the same occurrence again: with
    // 10 to 14 selected, it starts at 10. If the selected text is no match, the next match found
    // is replaced and the selection is left as it was.
    cursor.setPosition(cursor.selectionStart());
    memo->setTextCursor(cursor);
    if (!FindSame())
        return;
    fCodeDoc->ReplaceSelection(AppOptions->ReplaceEdit);
}

void TCodeView::DoReplace()
{
    TReplaceDlg dialog(fCodeDoc->fMainForm);
    const int result = dialog.exec();
    if (result == TReplaceDlg::kReplace)
        ReplaceSame();
    else if (result == TReplaceDlg::kReplaceAll)
        DoReplaceAll();
}

void TCodeView::DoReplaceAll()
{
    if (!App || readOnly(*fCodeDoc))
        return;
    // The earlier command is committed before the new one changes the text, since its saved state
    // would no longer fit. The new command runs first and is then handed to App, which owns it
    // from then on. It is stored even if it replaced nothing, with fCanUndo false.
    App->CommitLastCommand();
    auto command = std::make_unique<TReplaceAll>(this);
    TReplaceAll &replace = *command;
    replace.Doit();
    App->fLastCommand = std::move(command);
}

void TCodeView::DoDefine()
{
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    if (!memo)
        return;
    LastError = 0;
    std::string name = platform::toCp1252(memo->textCursor().selectedText());
    // The cut to 200 characters comes before the spaces are taken out, so spaces count towards the
    // limit.
    name.resize(std::min<std::size_t>(name.size(), 200));
    // Inner spaces go too, not just those at the ends: "Order Line" becomes "OrderLine".
    std::erase(name, ' ');
    const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast keeps Windows-1252 bytes above 127 from reaching IsNameChar as negative values
        // where char is signed.
        return IsNameChar(static_cast<unsigned char>(c));
    });
    if (!valid) {
        LastError = kInvalidEntryName;
        ShowLastError();
        LastError = 0;
        return;
    }
    const std::string documentName = RecordedDocumentName(fCodeDoc->fFilename);
    std::string key = GetKeyPrefix(fCodeDoc->itsFileType) + name + GetKeySuffix(fCodeDoc->itsFileType);
    // The key is the name between a prefix and a suffix chosen by file type. Past 220 characters
    // it is cut at the end, so the suffix is what goes first.
    key.resize(std::min<std::size_t>(key.size(), 220));
    TDataDoc *dictionary = fCodeDoc->fDataDict;
    if (!dictionary)
        return;
    // Confirmation is asked only for a name the dictionary does not have yet; refusing leaves
    // before anything is defined.
    if (dictionary->FindEntryID(name) == 0) {
        std::string text;
        GetMessageText(kCreateEntry, text);
        CustomMessage = text + " " + name;
        if (!AskOkCancel(kCustomMessage))
            return;
    }
    // Cleared so that a value found after the next call comes from DefineObjectEntry and not from
    // the messages above.
    LastError = 0;
    std::int32_t entryID = 0;
    dictionary->DefineObjectEntry(name, 0, key, documentName, entryID, false);
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
        return;
    }
    // The entry is looked up again by the ID that DefineObjectEntry filled in, so the dictionary
    // moves to the name it displays for that entry.
    const std::string shown = EntryDisplayName(*dictionary, entryID);
    dictionary->GotoEntryByName(shown, shown);
}

TReplaceAll::TReplaceAll(TCodeView *view) : TCommand(407, view), fCodeView(view), fCodeDoc(view->fCodeDoc)
{
    // Undo is allowed from the start; Doit withdraws it when no occurrence is found.
    fCanUndo = true;
    fCodeDoc->BumpChangeCount();
}

void TReplaceAll::Doit()
{
    BusyCursor busy;
    fDoneIt = true;
    // The whole text is replaced in one piece: ReplaceAllCodeText works on a copy and returns the
    // new text with its count, and the memo is touched only if that count is above 0.
    const std::string before = fCodeDoc->SearchText();
    const CodeReplaceResult result = ReplaceAllCodeText(before, OptionSearchSettings(),
                                                        AppOptions ? AppOptions->ReplaceEdit : std::string());
    fCount = result.Count;
    if (fCount == 0) {
        LastError = kTextNotFound;
        ShowLastInfo();
        // With both flags false the menu offers no undo, and swapText would return without
        // touching the memo.
        fDoneIt = false;
        fCanUndo = false;
        return;
    }
    // setPlainText clears the memo's own undo history, so this saved copy is the way back to the
    // earlier text.
    fSaveText = before;
    fCodeDoc->fMemo->setPlainText(platform::fromCp1252(result.Text));
    fCodeDoc->SelectRange(0, 0);
    fCodeDoc->BumpChangeCount();
    std::string made;
    GetMessageText(kReplacementsMade, made);
    // The count is joined straight to the message text, with no separator added here.
    CustomMessage = std::to_string(fCount) + made;
    LastError = kCustomMessage;
    ShowLastInfo();
}

// The memo and fSaveText hold the two versions between them, and each call exchanges them. After
// replacing "a" by "b" the memo has "b" and fSaveText "a"; undo leaves "a" and "b", redo turns
// them round again.
void TReplaceAll::swapText()
{
    if (!fCanUndo || !fCodeDoc->fMemo)
        return;
    BusyCursor busy;
    std::string current = fCodeDoc->SearchText();
    fCodeDoc->fMemo->setPlainText(platform::fromCp1252(fSaveText));
    fSaveText = std::move(current);
    fCodeDoc->BumpChangeCount();
}

void TReplaceAll::Undoit()
{
    // Does not touch fDoneIt: DoMenuCommand flips it after the call.
    swapText();
}

void TReplaceAll::Redoit()
{
    swapText();
}

void TReplaceAll::Commit()
{
    // Gives up the saved text, so undo and redo must not follow. clear alone would keep the
    // memory; shrink_to_fit asks for its release.
    fSaveText.clear();
    fSaveText.shrink_to_fit();
}

bool TReplaceAll::WorksOn(const TDocument *document) const
{
    // Compares identity: another window on a file with the same name does not match.
    return document == fCodeDoc;
}
