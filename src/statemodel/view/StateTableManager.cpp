/*
 * Serves the Diagram Manager dialog with the state tables of one document, passing its calls
 * straight to the document or the cells view, so a change takes effect while the dialog is still
 * open. Tables are addressed by slot number from 1, and a slot in the range may be unused.
 * ShowStateTableManager first commits the last command and stores the cell edits, then runs the
 * dialog modally over an adapter on its own stack, and refreshes the table window once the dialog
 * has closed.
 */
#include "statemodel/view/StateTableManager.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/links/ShapeEntries.h"
#include "runtime/dialogs/DialogForm.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/tables/StateTableRec.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/dialogs/TTableParameters.h"

#include <memory>

StateTableManager::StateTableManager(TSTDDoc &document, TCellsView &view) : fDoc(document), fView(view) {}

std::int16_t StateTableManager::TableCount() const
{
    return fDoc.StateTableCount();
}

bool StateTableManager::TableUsed(std::int16_t table) const
{
    return fDoc.StateTableUsed(table);
}

std::string StateTableManager::TableNumber(std::int16_t table) const
{
    const StateTableRec *slot = fDoc.Table(table);
    return slot && slot->Used ? slot->Number : std::string();
}

std::string StateTableManager::TableName(std::int16_t table) const
{
    return fDoc.StateTableName(table);
}

std::int16_t StateTableManager::CurrentTable() const
{
    return fDoc.CurrentStateTable();
}

void StateTableManager::MakeTableCurrent(std::int16_t table)
{
    if (!fDoc.StateTableUsed(table) || table == fDoc.CurrentStateTable())
        return;
    // The cell being edited belongs to the table that is left.
    StoreCellEdits(fDoc);
    fDoc.SelectStateTable(table);
}

void StateTableManager::CreateTable()
{
    fView.DoCreateTable();
}

void StateTableManager::ShowTableParameters(std::int16_t table)
{
    MakeTableCurrent(table);
    // MakeTableCurrent leaves an unused slot alone, and RunTableParameters is given no table
    // number, so the dialog opens only when the asked table really is the current one.
    if (fDoc.CurrentStateTable() == table)
        RunTableParameters(fDoc);
}

void StateTableManager::DeleteTable(std::int16_t table)
{
    // The last used table cannot be deleted, so the document keeps one to show.
    if (!fDoc.StateTableUsed(table) || fDoc.CountStateTables() <= 1)
        return;
    // Copied before the deletion, because the references are looked up by this title afterwards.
    const std::string title = fDoc.StateTableName(table);
    if (table == fDoc.CurrentStateTable()) {
        // The manager has made another table current first; this keeps a table current even
        // when it was called on the current one.
        std::int16_t other = 0;
        for (std::int16_t t = 1; t <= fDoc.StateTableCount(); ++t)
            if (t != table && fDoc.StateTableUsed(t))
                other = t;
        fDoc.SelectStateTable(other);
    }
    fDoc.DeleteStateTable(table);
    if (!title.empty()) {
        ShowAffectedRqtReferences(fDoc, 1, title, std::nullopt, title);
        RenamePathReferences(fDoc, 1, title, std::string(), title);
    }
}

void StateTableManager::PrintTable(std::int16_t table, bool showDialog)
{
    fDoc.PrintStateTable(table, showDialog, nullptr);
}

void StateTableManager::RefreshTableWindow()
{
    if (fDoc.fTableWindow) {
        fDoc.fTableWindow->RefreshTableList(fDoc.CurrentTable().Title);
        fDoc.fTableWindow->Repaint();
    }
}

void ShowStateTableManager(TSTDDoc &document, TCellsView &view)
{
    if (App)
        App->CommitLastCommand();
    StoreCellEdits(document);
    StateTableManager tables(document, view);
    TIndexForm *form = nullptr;
    CreateDialogForm(form, document, &tables, FrameForm);
    // Takes ownership of the raw pointer. Declared after the adapter, the form is destroyed before
    // the tables it works on.
    std::unique_ptr<TIndexForm> owned(form);
    owned->exec();
    tables.RefreshTableWindow();
}
