// TSTDDoc's members that make, run and drop what the document shows: the table view it makes with
// itself and frees first, its menus and its clipboard commands. They stand with the window because
// they work through the views, commands and dialogs; the document's data, tables and files are in
// document/ (StateTables.cpp, StateTableFacts.cpp, TSTDDocFile.cpp).

#include "statemodel/document/TSTDDoc.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "statemodel/pert/PertSchedule.h"

#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/links/ChildDiagram.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/window/TSTDDefaults.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/dialogs/STDCustomizeReports.h"
#include "statemodel/window/TSTDView.h"

#include <algorithm>
#include <array>

namespace {

constexpr CommandNumber kRecalculatePert = 555;

// The text reports of the document's Verify and List menus.
constexpr std::array<CommandNumber, 7> kReportCommands{kVerifyReferencesCommand, cmdMerge,
                                                       kVerifyDiagramCommand,    kBalanceDiagramCommand,
                                                       kVerifyTableCommand,      kVerifyRequirementReferencesCommand,
                                                       kListDiagramsCommand};

// The colours of new shapes a new document starts with, by slot: lines, then fills.
constexpr TMultiDoc::SlotColor kLineColors[] = {{2, 0, 0, 255}, {3, 255, 0, 0}};
constexpr TMultiDoc::SlotColor kFillColors[] = {{2, 255, 255, 225}, {4, 198, 255, 255}, {5, 225, 225, 225}};

bool isReport(CommandNumber number)
{
    return std::find(kReportCommands.begin(), kReportCommands.end(), number) != kReportCommands.end();
}

// Recalculate Pert Chart is a command of PERT charts alone.
bool isWindowCommand(CommandNumber number)
{
    return number == kRecalculatePert;
}

constexpr const char *kWindowCommandsText = "Recalculate Pert Chart works on PERT charts only.";

} // namespace

TSTDDoc::TSTDDoc() : TMultiDoc("MSTD") {}

TSTDDoc::~TSTDDoc()
{
    // A command still pending on the document or on its cells view is committed now, while the
    // cells view it may work through is still there (the diagram document's own farewell comes
    // after this document's members are gone).
    if (App)
        App->ForgetDocument(this);
    // The table window can outlive the document for a moment while the diagram window closes
    // (the frame still asks it for its view then).
    if (fTableWindow)
        fTableWindow->DocumentGoing();
    fTableWindow = nullptr;
    // The cells refer to the document; the tables go before the rest of it.
    fTables.clear();
}

void TSTDDoc::ISTDDoc(std::int16_t kind)
{
    fForClipboard = kind == kStateModelShapeClipboardKind || kind == kStateModelCellClipboardKind;
    fReady = false;
    Rec = StateModelRec();
    IMultiDoc();
    SetKindColors(kLineColors, kFillColors);
    TakeRightAngleDrawingDefaults();
    Method = 13;
    fCellsView = std::make_unique<TCellsView>(*this);
    SimulationData.clear();
}

void TSTDDoc::AllocateTables()
{
    TMultiDoc::AllocateTables();
    AllocateStateTables();
}

// Menus ---------------------------------------------------------------------------------------------

bool TSTDDoc::StateCommandEnabled(CommandNumber number)
{
    if (isReport(number)) {
        if (!DiagramReportCommandAvailable(number))
            return false;
        if (number == kVerifyReferencesCommand || number == cmdMerge)
            return CurrentDictionaryDocument() != nullptr;
        if (number == kVerifyRequirementReferencesCommand)
            return CurrentRqtDocument() != nullptr;
        return true;
    }
    return false;
}

void TSTDDoc::DoSetupMenus()
{
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    for (CommandNumber n : kReportCommands) {
        EnableCommand(n, StateCommandEnabled(n));
        ExplainUnavailableCommand(n, DiagramReportCommandAvailable(n),
                                  "This report of state models is not available in this version of Quorvane.");
    }
    // Size & Location and Default Background Color are the diagram window's.
    EnableCommand(kCustomizeReportsCmd, true);
    for (CommandNumber n : {kRecalculatePert}) {
        EnableCommand(n, false);
        ExplainUnavailableCommand(n, false, kWindowCommandsText);
    }
    EnableCommand(kDocumentDefaultsCmd, fViewLink != nullptr);
    // PERT charts recalculate their schedule.
    if (Method == kPertChartMethod) {
        EnableCommand(kRecalculatePert, true);
        ExplainUnavailableCommand(kRecalculatePert, true, "");
    }
}

void TSTDDoc::DoMenuCommand(CommandNumber number)
{
    if (isReport(number)) {
        if (!DiagramReportCommandAvailable(number)) {
            ReportNotAvailable("This report of state models");
            return;
        }
        if (number == cmdMerge)
            StoreCellEdits(*this);
        if (App)
            App->CommitLastCommand();
        RunDiagramReportCommand(*this, number);
        return;
    }
    if (number == kRecalculatePert && Method == kPertChartMethod) {
        RecalculatePertChart(*this, QDate::currentDate());
        return;
    }
    if (number == kCustomizeReportsCmd) {
        if (App)
            App->CommitLastCommand();
        RunSTDCustomizeVerifyReports(*this);
        return;
    }
    if (isWindowCommand(number)) {
        ReportNotAvailable("Recalculate Pert Chart outside PERT charts");
        return;
    }
    if (number == kDocumentDefaultsCmd) {
        PostSTDDocumentDefaults(*this);
        return;
    }
    // Parent Diagram is the diagram document's.
    if (DoLevelledDocumentCommand(*this, number, ParentDiagramShown::ByDocument))
        return;
    TMultiDoc::DoMenuCommand(number);
}

// Transfers between diagrams --------------------------------------------------------------------------

std::unique_ptr<TCommand> TSTDDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *stateView = dynamic_cast<TSTDView *>(&view);
    if (!stateView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
    case ClipboardCommand::Delete: {
        auto command = std::make_unique<TSTDCutCopyCmd>(which == ClipboardCommand::Copy ? kCopyCmd : kClearCmd,
                                                        *stateView);
        command->fNameDanglingEnds = transfer;
        return command;
    }
    case ClipboardCommand::Paste:
        return std::make_unique<TSTDPasteCmd>(*stateView, transfer);
    case ClipboardCommand::Clear:
        return std::make_unique<TSTDClearCmd>(*stateView);
    }
    return nullptr;
}
