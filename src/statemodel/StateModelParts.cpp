/*
 * Connects the state model code to the registries and hooks through which other parts of the
 * program reach it. RegisterStateModelParts hands over plain functions, so those callers need no
 * knowledge of TSTDDoc; documents are then made on request by makeStateModel. The registration has
 * to run before a state model is opened or one of these hooks is called, or the request finds none
 * of this code behind it.
 */
#include "statemodel/StateModelParts.h"

#include "app/core/DocumentFactory.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/services/DiagramImportServices.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "dictionary/services/ReferenceNavigationServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "reports/services/ReportsStateModelServices.h"
#include "scripting/services/ScriptModelServices.h"
#include "statemodel/dialogs/TFindDiagramObject.h"
#include "runtime/services/DialogServices.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/import/StateImportRules.h"
#include "statemodel/dialogs/TCalendar.h"
#include "statemodel/services/StateModelHookAnswers.h"
#include "statemodel/services/StateTablePictureAnswer.h"
#include "statemodel/window/TSTDForm.h"

#include <algorithm>

namespace {

// Makes a document of the kind asked for. A source that is null or not a state model makes the
// dynamic_cast give null, and the document then stays as ISTDDoc set it up.
std::unique_ptr<TDocument> makeStateModel(TDocument *source, std::int16_t kind)
{
    auto document = std::make_unique<TSTDDoc>();
    document->ISTDDoc(kind);
    if (auto *from = dynamic_cast<TSTDDoc *>(source); from && document->IsClipboardCopy()) {
        // A clipboard copy takes its source's settings; the counts of its own tables stay its own.
        document->TakeClipboardHeader(*from);
        // Saved because the assignment of Rec replaces the whole record: a copy with 0 tables
        // taken from a source with 3 must still say 0.
        const std::int16_t tables = document->Rec.NumberOfTables;
        const std::int16_t current = document->Rec.CurrentTableID;
        document->Rec = from->Rec;
        document->Rec.NumberOfTables = tables;
        document->Rec.CurrentTableID = current;
    }
    return document;
}

} // namespace

void RegisterStateModelParts()
{
    // One factory serves all three kinds, since it passes the kind on to ISTDDoc.
    for (std::int16_t kind : {kStateModelKind, kStateModelShapeClipboardKind, kStateModelCellClipboardKind})
        RegisterDocumentKind(kind, makeStateModel);

    DiagramCommandHooks.FindDiagramObject.Register(FindDiagramObjectDialog);
    DiagramImportHooks.FindStateTable.Register(ImportFindStateTable);
    DiagramImportHooks.NewStateTable.Register(ImportNewStateTable);
    DiagramImportHooks.SelectStateTable.Register(ImportSelectStateTable);
    DiagramImportHooks.PutTableCell.Register(ImportPutTableCell);
    RegisterStateImportRules();
    DictionaryNamespaceHooks.RenameStateTableCells.Register(RenameStateTableCells);
    ReferenceNavigationHooks.SelectStateCellNamed.Register(SelectStateCellNamed);
    ScriptModelHooks.StateTableKind.Register(ScriptStateTableKind);
    ScriptModelHooks.StateTableNumber.Register(ScriptStateTableNumber);
    ScriptModelHooks.StateTableCellEntries.Register(ScriptStateTableCellEntries);
    ScriptModelHooks.StateTablePicture.Register(StateTableReportPicture);
    ScriptModelHooks.StateTableCellAreas.Register(ScriptStateTableCellAreas);
    ReportsStateModelHooks.ReadControlSpecification.Register(ReadControlSpecification);
    RegisterStateModelWindow();
    DialogHooks.showCalendar.Register(ShowCalendar);
}
