// The requirement commands of a text window: Capture makes a new requirement from the selected
// text; Add Parent/Child Reference adds a reference to this file to the loaded requirement.
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "codegen/codewindows/TCodeView.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "diagram/view/DiagramNavigation.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr MessageNumber kDuplicateEntryName = 57;
constexpr MessageNumber kInvalidKey = 2087;
constexpr MessageNumber kNoLoadedEntry = 2165;
// Counted in bytes after conversion to Windows-1252: a selection of 200 is accepted as a key, 201
// is refused.
constexpr std::size_t kKeyLength = 200;

// Raises just a to z; accented letters keep their case.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The selection with CR line ends (Qt gives paragraph separators).
std::string selectedText(const QPlainTextEdit *memo)
{
    QString text = memo->textCursor().selectedText();
    text.replace(QChar(0x2029), QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return platform::toCp1252(text);
}

// Drops the CR of a CR LF pair and turns the LF into CR, so CR LF, LF and CR all end up as one CR.
std::string withCR(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

// The cast gives null both when there is no requirement document and when it is of another class;
// callers treat the two alike.
TDictDoc *currentRequirements()
{
    return dynamic_cast<TDictDoc *>(CurrentRqtDocument());
}

void showNoDescription()
{
    CustomMessage = "No Description section found to paste captured text into.";
    LastError = kCustomMessage;
    ShowLastInfo();
}

} // namespace

void TCodeView::DoCapture()
{
    LastError = 0;
    TDictDoc *requirements = currentRequirements();
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    if (!requirements || !memo)
        return;
    DictionaryFormApi *form = requirements->FormApi();
    if (!form) {
        ReportNotAvailable("The requirement window");
        return;
    }
    // The selection is read before the form is cleared or a name is asked for, so later focus or
    // selection changes cannot alter what is captured.
    const std::string captured = selectedText(memo);
    // The pending edit is saved before ClearEntryForm empties the form. LastError is then reset so
    // that a result of that save is not taken for one of the capture.
    requirements->SavePendingEntryEdit();
    LastError = 0;
    ClearEntryForm(*requirements);
    std::string name;
    if (requirements->fState.EntryNameDialogOnNew) {
        form->DoEntryNameBtnClick();
        name = form->NameText();
    } else {
        const std::optional<std::string> typed = AskRequirementEntryName(fCodeDoc->fMainForm);
        if (!typed)
            return;
        name = *typed;
        CleanName(name);
    }
    if (name.empty())
        return;
    // The name is raised before the duplicate lookup and before it reaches the form, so both use
    // the same spelling.
    if (!requirements->fState.CaseSensitive)
        name = upper(name);
    // The duplicate is reported through LastError alone; no message is shown here, and the entry
    // is not saved.
    if (requirements->NewEntryMode && requirements->FindEntryID(name) != 0) {
        LastError = kDuplicateEntryName;
        return;
    }
    form->SetNameText(name);
    EntryFormTexts texts;
    form->GetEntryFormTexts(texts);
    // Line ends must be CR before the section search below, which looks for "#Description"
    // followed directly by CR.
    texts.Composition = withCR(texts.Composition);
    texts.References = withCR(texts.References);
    texts.Definition = withCR(texts.Definition);
    if (texts.Definition.empty()) {
        texts.Definition = captured;
    } else {
        // 13 is the length of "#Description" plus CR. With "#Description", CR, "old##Notes" and a
        // capture of "new", the section end is found at 16, and the result is "#Description", CR,
        // "new", CR, "##Notes": the old section text is replaced.
        const std::size_t description = texts.Definition.find("#Description\r");
        const std::size_t end = description == std::string::npos ? std::string::npos
                                                                 : texts.Definition.find("##", description + 13);
        if (end == std::string::npos)
            showNoDescription();
        else
            texts.Definition = texts.Definition.substr(0, description + 13) + captured + '\r'
                               + texts.Definition.substr(end);
    }
    texts.Composition = DocTypeTermText(fCodeDoc->itsFileType) + " "
                        + QuoteShortString(DocumentFileName(fCodeDoc->fFilename).inMessage());
    form->SetEntryFormTexts(texts);
    requirements->EntryEditPending = true;
    DoEntryCommand(*requirements, kEntrySaveCommand);
}

// A selection serves as the key itself and leaves the text unchanged. Without one, the user is
// asked for a key to paste, and the reference is written with an empty key.
void TCodeView::DoAllocateRqt(std::int16_t number)
{
    QPlainTextEdit *memo = fCodeDoc->fMemo;
    TDictDoc *requirements = currentRequirements();
    if (!memo || !requirements)
        return;
    const std::string selected = selectedText(memo);
    const std::string prefix = DocTypeTermText(fCodeDoc->itsFileType) + " "
                               + QuoteShortString(DocumentFileName(fCodeDoc->fFilename).inMessage()) + " ";
    if (selected.size() > kKeyLength) {
        LastError = kInvalidKey;
        ShowLastError();
        LastError = 0;
        return;
    }
    if (!selected.empty()) {
        AppendRqtReference(number, prefix + QuoteShortString(selected) + "\r");
        if (fCodeDoc->fMainForm)
            fCodeDoc->fMainForm->activateWindow();
        return;
    }
    const TDDEntry *loaded = requirements->EntryAt(requirements->CurrentEntryID);
    if (!loaded) {
        LastError = kNoLoadedEntry;
        ShowLastError();
        LastError = 0;
        return;
    }
    // Copied so that the name does not depend on the entry pointer while the dialog runs and the
    // text changes.
    const std::string loadedName = loaded->Name;
    const std::optional<std::string> key = AskRequirementKey(StripNamespacePrefix(loadedName), fCodeDoc->fMainForm);
    if (!key)
        return;
    // An empty key or a read-only document skips the paste but still adds the reference; just
    // cancelling the dialog stops both.
    if (!key->empty() && !fCodeDoc->fReadOnly)
        fCodeDoc->ReplaceSelection(GetKeyPrefix(fCodeDoc->itsFileType) + *key + GetKeySuffix(fCodeDoc->itsFileType));
    // Goes back to the entry that was loaded before the dialog, so this must come before the
    // reference is appended.
    requirements->GotoEntryByName(loadedName, loadedName);
    AppendRqtReference(number, prefix + "\"\"\r");
}
