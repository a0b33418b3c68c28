/*
 * Keeps the shown entry, the selection and the list of a dictionary window in step. ShowEntryAgain
 * finds the entry by name, makes it current, selects it through SelectEntryAlone and redraws the
 * list.
 */
#include "dictionary/commands/DictionaryFormState.h"

#include "dictionary/model/TDictDoc.h"

#include <QAbstractScrollArea>
#include <QWidget>

bool SavePendingEntryEdits(TDictDoc & /*doc*/)
{
    // The entry form of this build stores every edit as it is made: nothing is ever pending.
    return true;
}

void SelectEntryAlone(TDictDoc &doc, std::int32_t entryID)
{
    // Cleared before the entry is looked up, so an unknown ID leaves nothing selected.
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
    const std::int32_t id = doc.FindEntryID(name);
    doc.CurrentEntryID = id;
    doc.CurrentEntryKey = id ? MakeEntryKey(doc.EntryNameByID(id), doc.fState.CaseSensitive) : std::string();
    // A selection name that is empty or not found falls back to the shown entry.
    const std::int32_t selected = selectionName.empty() ? 0 : doc.FindEntryID(selectionName);
    SelectEntryAlone(doc, selected ? selected : id);
    RedrawDictionaryList(doc);
}

void RedrawDictionaryList(TDictDoc &doc)
{
    if (doc.fScroller)
        doc.fScroller->viewport()->update();
}
