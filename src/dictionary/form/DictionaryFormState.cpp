#include "dictionary/form/DictionaryFormState.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"

#include <QAbstractScrollArea>
#include <QWidget>

bool SavePendingEntryEdits(TDictDoc &doc)
{
    // The form's unsaved edits are stored first (asking when the document warns of them); an edit
    // that could not be stored stays pending in the form, and the command goes on.
    doc.SavePendingEntryEdit();
    return true;
}

void SelectEntryAlone(TDictDoc &doc, std::int32_t entryID)
{
    doc.ClearSelection();
    TDDEntry *entry = doc.EntryAt(entryID);
    if (!entry)
        return;
    entry->SelectionID = -1;
    doc.fState.SelectionID = entryID;
    doc.HasSelection = true;
    doc.SingleSelection = true;
}

void ShowEntryAgain(TDictDoc &doc, const std::string &name, const std::string &selectionName)
{
    // The entry is loaded into the form afresh: the form must show what the command wrote, or a
    // later Save would put the old texts back over it.
    const bool selectionKept = !selectionName.empty() && doc.FindEntryID(selectionName) != 0;
    const bool caseSensitive = doc.fState.CaseSensitive;
    doc.GotoEntryByName(MakeEntryKey(name, caseSensitive),
                        MakeEntryKey(selectionKept ? selectionName : name, caseSensitive));
    if (doc.FindEntryID(name) == 0) {
        doc.CurrentEntryID = 0;
        doc.CurrentEntryKey.clear();
    }
    RedrawDictionaryList(doc);
}

void RedrawDictionaryList(TDictDoc &doc)
{
    // The list is painted by the dictionary's own view, not a scroll area of the document.
    if (TDictView *view = doc.DictView())
        view->ForceRedraw();
    if (doc.fScroller)
        doc.fScroller->viewport()->update();
}
