/*
 * Turns the rows of a parsed table into edits of the open document and a text report of what
 * became of each name. A row's name is cleaned and looked up: a known one follows the modified
 * action, an unknown one the new action, and both store through the entry form and its save
 * command. IDs met on the way are marked, and whatever is unmarked after the last row counts as
 * "other", to be deleted or only listed. Rows run in order against the live document, so a row
 * sees what earlier rows added.
 */
#include "requirements/matrix/MatrixImport.h"

#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "requirements/templates/RqtTemplates.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"

#include <vector>

namespace rqtmatrix {

namespace {

constexpr const char *kLineEnd = "\r\n";

std::string newHeading(std::int16_t action)
{
    return action == kAddNew ? "Added New Entries:" : "Ignored New Entries:";
}

std::string modifiedHeading(std::int16_t action)
{
    switch (action) {
    case kReplaceFieldsAndSections:
        return "Replaced Modified Entries:";
    case kUpdateFields:
        return "Updated Fields of Modified Entries:";
    case kUpdateFieldsAndSections:
        return "Updated Fields and Sections of Modified Entries:";
    default:
        return "Ignored Modified Entries:";
    }
}

// Loads the entry into the window's form as a click on it in the list would.
bool loadEntry(TDictDoc &doc, std::int32_t id)
{
    doc.ClearSelectionChain();
    doc.AddToSelection(id);
    doc.UpdateSelectionFlags();
    ShowSelectedEntry(doc);
    // Success means the document really stands on this entry and not in new-entry mode; otherwise
    // the caller's save could store under another entry.
    return doc.CurrentEntryID == id && !doc.NewEntryMode;
}

// Saves what the form holds; true when the save went through.
bool saveForm(TDictDoc &doc)
{
    // The flag doubles as the result: it is raised before the command, and if it is still up
    // afterwards nothing was stored.
    doc.EntryEditPending = true;
    DoEntryCommand(doc, kEntrySaveCommand);
    // The save told the user what went wrong; a row that was not stored is dropped.
    const bool saved = !doc.EntryEditPending;
    doc.EntryEditPending = false;
    LastError = 0;
    return saved;
}

} // namespace

ImportOutcome ApplyImportTable(TDictDoc &doc, const ImportTable &table, const MatrixConfig &choices)
{
    ImportOutcome outcome;
    DictionaryFormApi *form = doc.FormApi();
    if (!form || table.NameColumn < 0) {
        outcome.Refused = true;
        return outcome;
    }
    const std::int16_t modifiedAction = choices.ModifiedEntryAction;
    std::string invalidPart;
    std::string newPart = newHeading(choices.NewEntryAction) + kLineEnd;
    std::string modifiedPart = modifiedHeading(modifiedAction) + kLineEnd;
    // One flag per ID, with the ID as index; mark() grows the table because added entries can get
    // IDs above the maximum known here.
    std::vector<bool> marked(std::size_t(std::max(doc.MaxID(), 0)) + 1, false);
    const auto mark = [&marked](std::int32_t id) {
        if (id <= 0)
            return;
        if (std::size_t(id) >= marked.size())
            marked.resize(std::size_t(id) + 1, false);
        marked[std::size_t(id)] = true;
    };

    // The loop overwrites the form, so an edit still pending there is stored first.
    doc.SavePendingEntryEdit();
    for (const std::vector<std::string> &row : table.Rows) {
        const std::string &cell = RowCell(row, std::size_t(table.NameColumn));
        // The name is cut to 255 bytes before cleaning, while the report of an invalid name shows
        // the whole cell.
        std::string name = cell.substr(0, 255);
        CleanName(name);
        if (name.empty()) {
            if (invalidPart.empty())
                invalidPart = std::string("Invalid Entry Names:") + kLineEnd;
            invalidPart += "\t" + cell + kLineEnd;
            continue;
        }
        // A name that comes twice in the file is added by its first row and, once stored, found
        // here by the second, which then counts as modified.
        if (const std::int32_t id = doc.FindEntryID(name); id != 0) {
            modifiedPart += "\t" + name + kLineEnd;
            // Marked before the action is looked at, so an entry that is ignored or fails to load
            // is still not among the others to delete.
            mark(id);
            if (modifiedAction == kIgnore || !loadEntry(doc, id))
                continue;
            std::string definition;
            // Replacing builds the Definition from the row alone; the update actions start from
            // the text the form now shows and merge the row into it.
            if (modifiedAction == kReplaceFieldsAndSections) {
                definition = rqttemplates::WithCRLFLineEnds(DefinitionOfRow(table, row));
            } else {
                EntryFormTexts texts;
                form->GetEntryFormTexts(texts);
                definition = UpdatedDefinition(doc, texts.Definition, table, row, modifiedAction);
            }
            form->SetEntryFormDefinition(definition);
            if (saveForm(doc))
                ++outcome.Modified;
            ClearEntryForm(doc);
            continue;
        }
        newPart += "\t" + name + kLineEnd;
        if (choices.NewEntryAction != kAddNew)
            continue;
        ClearEntryForm(doc);
        form->SetNameText(name);
        form->SetEntryFormDefinition(rqttemplates::WithCRLFLineEnds(DefinitionOfRow(table, row)));
        if (saveForm(doc)) {
            // The save hands back no ID, so the entry is looked up by name; left unmarked, it
            // would be deleted again below as an "other" entry.
            if (const std::int32_t added = doc.FindEntryID(name); added != 0) {
                mark(added);
                ++outcome.Added;
            }
        }
        ClearEntryForm(doc);
    }

    // Entries the file did not name.
    const auto others = [&] {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = 1; id <= doc.MaxID(); ++id)
            if (doc.EntryAt(id) && (std::size_t(id) >= marked.size() || !marked[std::size_t(id)]))
                ids.push_back(id);
        return ids;
    };
    const auto listOf = [&doc](const char *heading, const std::vector<std::int32_t> &ids) {
        std::string part = std::string(heading) + kLineEnd;
        for (const std::int32_t id : ids)
            if (const TDDEntry *entry = doc.EntryAt(id))
                part += "\t" + entry->Name + kLineEnd;
        return part;
    };
    std::string otherPart;
    const std::vector<std::int32_t> before = others();
    if (choices.OtherEntryAction == kDeleteOthers && !before.empty()) {
        // The names are collected before the deletion, as the entries cannot be asked for them
        // afterwards.
        otherPart = listOf("Deleted Other Entries:", before);
        doc.ClearSelectionChain();
        for (const std::int32_t id : before)
            doc.AddToSelection(id);
        doc.UpdateSelectionFlags();
        // The confirmation setting is off only during this one call and then gets the user's own
        // value back.
        const bool confirm = doc.fState.ConfirmDeletes;
        doc.fState.ConfirmDeletes = false;
        const bool deleted = DeleteSelectedEntries(doc, false);
        doc.fState.ConfirmDeletes = confirm;
        if (deleted) {
            // Only entries that are really gone are counted.
            for (const std::int32_t id : before)
                if (!doc.EntryAt(id))
                    ++outcome.Deleted;
        } else {
            // Computed afresh, so the list holds the entries that still exist after the refused
            // deletion.
            otherPart = listOf("Ignored Other Entries:", others());
        }
    } else {
        otherPart = listOf(choices.OtherEntryAction == kDeleteOthers ? "Deleted Other Entries:"
                                                                     : "Ignored Other Entries:",
                           before);
    }
    outcome.Report = invalidPart + newPart + modifiedPart + otherPart;
    return outcome;
}

} // namespace rqtmatrix
