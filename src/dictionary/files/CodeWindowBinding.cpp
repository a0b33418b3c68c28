/*
 * Collects the open documents that act as code windows and keeps their bound dictionary and browse
 * selections in step with a given dictionary. OpenCodeWindows keeps the documents that pass the
 * cast in CodeWindowOf, so the functions below can cast each one again and use the result without
 * a null test. A window is matched to a dictionary by file name, without folder, against the
 * dictionary's document references. The functions that clear or drop selections change the browse
 * windows first and end in UpdateCodeWindows, so the lists are rebuilt from the new selection.
 */
#include "dictionary/files/CodeWindowBinding.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/document/TDictDoc.h"

namespace {

bool isBrowse(const TDocument &document)
{
    return document.itsFileType == "BROW";
}

bool isCodeFileType(const std::string &type)
{
    return type == "BROW" || type == "CODE" || type == "SPEC" || type == "TEST";
}

} // namespace

std::vector<TDocument *> OpenCodeWindows()
{
    std::vector<TDocument *> windows;
    if (!App)
        return windows;
    for (TDocument *document : App->fDocumentList) {
        if (document && CodeWindowOf(document))
            windows.push_back(document);
    }
    return windows;
}

DictionaryCodeWindowApi *CodeWindowOf(TDocument *document)
{
    return dynamic_cast<DictionaryCodeWindowApi *>(document);
}

bool DictionaryReferencesDocument(const TDataDoc &dictionary, const TDocument &document)
{
    const platform::FilePath name = DocumentFileName(document.fFilename);
    if (name.empty())
        return false;
    for (const DocumentReference &reference : dictionary.fDocumentReferences) {
        if (RecordedNameIsFile(reference.FileName, name))
            return true;
    }
    return false;
}

bool IsDictionaryCodeFile(const TDataDoc &dictionary, const TDocument &window)
{
    const platform::FilePath name = DocumentFileName(window.fFilename);
    if (name.empty())
        return false;
    for (const DocumentReference &reference : dictionary.fDocumentReferences) {
        // The kind is tested on each reference, so a file listed once as HTML and once as CODE
        // still counts through its CODE reference.
        if (isCodeFileType(reference.FileType) && RecordedNameIsFile(reference.FileName, name))
            return true;
    }
    return false;
}

void UpdateCodeWindows(TDataDoc &dictionary, bool refresh)
{
    for (TDocument *document : OpenCodeWindows()) {
        if (!DictionaryReferencesDocument(dictionary, *document))
            continue;
        DictionaryCodeWindowApi *window = CodeWindowOf(document);
        if (IsDictionaryCodeFile(dictionary, *document))
            window->BindDictionary(&dictionary);
        else if (window->BoundDictionary() == &dictionary || !window->BoundDictionary())
            window->BindDictionary(nullptr);
        if (isBrowse(*document))
            window->UpdateBrowseWindow(refresh);
    }
}

void ClearCodeWindowSelections(TDataDoc &dictionary)
{
    for (TDocument *document : OpenCodeWindows()) {
        if (!isBrowse(*document) || !DictionaryReferencesDocument(dictionary, *document))
            continue;
        DictionaryCodeWindowApi *window = CodeWindowOf(document);
        window->SetSelectedClass(0);
        window->ClearAttrOperSelects();
    }
    UpdateCodeWindows(dictionary, true);
}

void ReplaceCodeWindowEntry(std::int32_t oldID, std::int32_t newID)
{
    for (TDocument *document : OpenCodeWindows()) {
        DictionaryCodeWindowApi *window = CodeWindowOf(document);
        // Zero stands for no selection, so passing 0 as oldID would give newID to every browse
        // window that has nothing selected.
        if (isBrowse(*document) && window->SelectedClass() == oldID)
            window->SetSelectedClass(newID);
    }
}

void DropDeletedCodeWindowEntries(TDataDoc &dictionary)
{
    for (TDocument *document : OpenCodeWindows()) {
        if (!isBrowse(*document) || !DictionaryReferencesDocument(dictionary, *document))
            continue;
        DictionaryCodeWindowApi *window = CodeWindowOf(document);
        const std::int32_t selected = window->SelectedClass();
        if (selected != 0 && !dictionary.EntryAt(selected))
            window->SetSelectedClass(0);
    }
    UpdateCodeWindows(dictionary, true);
}

void UnbindAllCodeWindows()
{
    for (TDocument *document : OpenCodeWindows()) {
        DictionaryCodeWindowApi *window = CodeWindowOf(document);
        // The selection goes before the unbinding and the lists are rebuilt after it, so the
        // rebuild meets neither an entry number nor a dictionary that is going away.
        if (isBrowse(*document))
            window->SetSelectedClass(0);
        window->BindDictionary(nullptr);
        if (isBrowse(*document))
            window->UpdateBrowseWindow(true);
    }
}
