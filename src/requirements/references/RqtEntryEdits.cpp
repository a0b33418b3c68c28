/*
 * Applies edits and selection requests from other windows to a requirement document's entry form.
 * An append reads the form's texts, changes one of them, writes all back, then runs the save
 * command and the load command. LastError is checked after each save, and the EntryEditPending
 * flag marks form texts that are not yet saved.
 */
#include "requirements/references/RqtEntryEdits.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/view/TDictView.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr std::size_t kFieldLimit = 32766;

} // namespace

std::string WithCRLineEnds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair becomes one CR and a lone LF becomes CR, so "a\r\nb\nc" gives "a\rb\rc".
        // Text with only CR ends is unchanged, so repeated calls do no harm.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            ++i;
        } else {
            out += text[i] == '\n' ? '\r' : text[i];
        }
    }
    return out;
}

void AppendRqtReferenceToLoadedEntry(CommandNumber command, const std::string &reference)
{
    LastError = 0;
    TRqtDoc *document = CurrentRqtDoc();
    if (!document)
        return;
    DictionaryFormApi *form = document->FormApi();
    if (!form) {
        ReportNotAvailable("The requirement window");
        return;
    }
    // If this first save fails, the function returns with LastError set and the form untouched.
    if (document->EntryEditPending) {
        DoEntryCommand(*document, kEntrySaveCommand);
        if (LastError != 0)
            return;
    }
    form->BringToFront();
    EntryFormTexts texts;
    form->GetEntryFormTexts(texts);
    // The reference points into texts, so changes to it reach the form through SetEntryFormTexts.
    std::string &field = command == kAddParentReference ? texts.Composition : texts.References;
    field = WithCRLineEnds(field);
    // Closes an unfinished last line so the new reference starts on its own line.
    if (!field.empty() && field.back() != '\r')
        field += '\r';
    // The closing CR added above counts too: with 32760 characters, a reference of 7 would make
    // 32767 and is left out.
    if (field.size() + reference.size() <= kFieldLimit)
        field += reference;
    texts.Composition = WithCRLineEnds(texts.Composition);
    texts.References = WithCRLineEnds(texts.References);
    texts.Definition = WithCRLineEnds(texts.Definition);
    form->SetEntryFormTexts(texts);
    // Marks the new texts as unsaved before the save command runs.
    document->EntryEditPending = true;
    DoEntryCommand(*document, kEntrySaveCommand);
    // When the save fails, the flag and the error are cleared, and the load still follows.
    if (LastError != 0) {
        document->EntryEditPending = false;
        LastError = 0;
    }
    DoEntryCommand(*document, kEntryLoadCommand);
}

void AppendRqtReferenceToEntry(CommandNumber command, std::int32_t entry, const std::string &reference)
{
    TRqtDoc *document = CurrentRqtDoc();
    if (!document || !document->EntryAt(entry))
        return;
    // The order matters: the entry must be selected and shown first, because the append works on
    // whatever entry is loaded.
    SelectEntryAlone(*document, entry);
    ShowSelectedEntry(*document);
    AppendRqtReferenceToLoadedEntry(command, reference);
}

TRqtDoc *OpenRequirementDocument(const std::string &name)
{
    if (!App)
        return nullptr;
    TRqtDoc *found = nullptr;
    for (TDocument *open : App->fDocumentList) {
        auto *document = dynamic_cast<TRqtDoc *>(open);
        if (!document)
            continue;
        // Documents of other kinds have been skipped by the cast; an empty name accepts any
        // requirement document.
        if (name.empty() || RecordedNameIsFile(name, DocumentFileName(document->fFilename)))
            found = document;
    }
    return found;
}

void GotoRequirementEntry(TRqtDoc &document, const std::string &entryName)
{
    if (DictionaryFormApi *form = document.FormApi())
        form->BringToFront();
    const std::int32_t id = document.TDictDoc::FindEntryID(entryName);
    // The old selection is cleared even when the name is not found (id 0), leaving nothing
    // selected.
    document.ClearSelectionChain();
    if (id != 0) {
        document.AddToSelection(id);
        document.UpdateSelectionFlags();
        ShowSelectedEntry(document);
    } else {
        document.UpdateSelectionFlags();
    }
    if (TDictView *view = document.DictView()) {
        if (id != 0)
            view->ScrollToEntry(id);
        view->Draw();
    }
}
