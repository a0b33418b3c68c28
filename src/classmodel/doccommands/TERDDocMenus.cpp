// TERDDoc's menus and the members that make and drive its view: they open the view, its
// commands and the document's dialogs, so they stand with the other document commands, above
// the view and the dialogs, and model/ keeps to the document's data.

#include "classmodel/model/TERDDoc.h"

#include "app/core/CommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/documents/DocumentPaths.h"
#include "classmodel/model/ERDEditRules.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/dialogs/TERDDocSize.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "platform/CodePage.h"

#include <QWidget>
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"
#include "shapes/nodes/TNode.h"
#include "diagram/model/NewLineChanges.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>

namespace {

// Document menu commands that other parts carry out.
constexpr std::array<CommandNumber, 15> kHookedCommands{537, 538, 541, 542, 545, 546, 547, 548,
                                                        549, 550, 551, 854, 856, 873, 874};
// The Report menu's diagram reports, which every kind runs from the diagram layer's one table.
constexpr std::array<CommandNumber, 6> kReportCommands{kVerifyReferencesCommand,
                                                       cmdMerge,
                                                       kVerifyDiagramCommand,
                                                       kBalanceDiagramCommand,
                                                       kVerifyRequirementReferencesCommand,
                                                       kListDiagramsCommand};

// Decides in DoMenuCommand whether a number goes to the registered commands, so a newly registered
// document command must be added to the list as well.
bool hooked(CommandNumber number)
{
    return std::find(kHookedCommands.begin(), kHookedCommands.end(), number) != kHookedCommands.end();
}

// The caller's condition is not enough by itself: the item stays grey as long as the hooks report
// no available command for the number.
void enableHooked(CommandNumber number, bool enabled)
{
    EnableCommand(number, enabled && ERDDocumentCommandAvailable(number));
}

// The same double condition for the diagram reports, asked of the report table instead of the
// hooks.
void enableReport(CommandNumber number, bool enabled)
{
    EnableCommand(number, enabled && DiagramReportCommandAvailable(number));
}

} // namespace

// Menus ---------------------------------------------------------------------------------------------------

void TERDDoc::DoSetupMenus()
{
    // The inherited set-up runs first so that the calls below have the last word on the items they
    // share.
    TMultiDoc::DoSetupMenus();
    EnableSaveCommands(*this);
    const bool referenced = ReferencedByDictionary();
    // The diagram reports are always offered here: they are how a user sees the diagram import's
    // text. Until their part is built, choosing one says so.
    for (CommandNumber n : {kVerifyDiagramCommand, kBalanceDiagramCommand, kListDiagramsCommand})
        EnableCommand(n, true);
    for (CommandNumber n : {854, 538})
        enableHooked(n, true);
    enableHooked(856, SingleSelected);
    // The cast gives both values one type, which the braced list needs for its type to be deduced.
    for (CommandNumber n : {CommandNumber(cmdMerge), kVerifyReferencesCommand})
        enableReport(n, referenced);
    for (CommandNumber n : {873, 874})
        enableHooked(n, referenced);
    enableReport(kVerifyRequirementReferencesCommand, ReferencedByRqtDoc);
    TDataDoc *dictionary = CurrentDictionary();
    // Everything further down depends on the dictionary's type, defaults or language, so without a
    // dictionary that lists this document those items are not enabled here.
    if (!referenced || !dictionary)
        return;
    const std::string type = DictionaryFileType();
    const std::int16_t language = CurrentLanguage;
    const bool classNotation = IsClassNotationCode(Method);
    // Information Engineering passes this test and the data model test further down, so both
    // blocks can run for one document; where they set the same item, the later call decides.
    if (type == "CLAS" && (classNotation || Method == Notation::InformationEngineering)) {
        enableHooked(537, language != 6);
        enableHooked(547, (language >= 1 && language <= 4) || language == 6 || language == 11 || language == 13);
        // Ada's Batch shows its own dialog (the selected classes, all, or one namespace) and writes
        // their packages as Class Unit does.
        enableHooked(542, IsClassCodeLanguageCode(language) || language == 6 || language == 8);
        // Class unit code is written only for a class whose namespace allows generating code.
        const bool generates = SelectedNamespaceAccess(*this) == kAccessGenerate;
        // For other languages any selection will do. Language 6 needs exactly one selected shape,
        // and it must be an entity; otherwise 546 is not set here.
        if (language != 6) {
            enableHooked(546, AnySelected && generates && classNotation && IsClassCodeLanguageCode(language));
        } else if (SingleSelected && SelectedShape && SelectedShape->Typ == kEntityType) {
            enableHooked(546, generates && classNotation);
        }
        // Fortran and Basic have no classes and Visual Basic has no generator: the grey items say
        // where their code comes from, as the tool bar's button does.
        const char *why = language == 9    ? "Fortran code is written from structure charts (one subprogram per "
                                             "module), not from class models"
                          : language == 10 ? "Basic code is written from structure charts (one subprogram per "
                                             "module), not from class models"
                          : language == 5  ? "Visual Basic code is not generated"
                                           : nullptr;
        // The call is made even when there is no reason, with true and an empty text, because the
        // language may have changed since the menus were last set up. A null `why` is never passed
        // on as text.
        for (const CommandNumber n : {542, 546})
            ExplainUnavailableCommand(n, why == nullptr, why ? why : "");
    }
    // Language 6 takes precedence over the notation: a UML document in that language gets 550 but
    // neither 545 nor 551 from here.
    if (language == 6)
        enableHooked(550, true);
    else if (Method == Notation::UML) {
        enableHooked(545, true);
        enableHooked(551, true);
    }
    if (Method == Notation::ShlaerMellor || Method == Notation::Chen || Method == Notation::InformationEngineering) {
        const bool enhanced = dictionary->fDefaults.EnhancedDataModel;
        enableHooked(548, enhanced);
        enableHooked(541, type == "MERD");
        if (Method != Notation::Chen && enhanced) {
            // UsedDiagram can give null for the current level, hence the test before ShowLogical
            // is read. In a MERD dictionary with the enhanced model on, a Shlaer-Mellor diagram
            // showing its logical side gets 549; a Chen diagram never reaches this line.
            const DgmRec *current = UsedDiagram(CurrentLevel);
            enableHooked(549, type == "MERD" && current && current->ShowLogical);
        }
        // For language 8 this replaces what the class model block may have set for 542 and 547.
        if (language == 8) {
            enableHooked(542, type == "MERD" && enhanced);
            enableHooked(547, type == "MERD" && enhanced);
        }
    }
}

// Offers the number to one handler after another: diagram reports, registered commands, saving,
// the document's own dialogs and navigation, and last the base class. A handler that takes the
// number ends the search, so the order decides who gets a number that two of them know.
void TERDDoc::DoMenuCommand(CommandNumber number)
{
    if (DoDiagramReportCommand(*this, number, kReportCommands))
        return;
    if (hooked(number)) {
        // The last undoable command is made final first, because the command run next may change
        // the document and a later Undo would then no longer fit it.
        if (App)
            App->CommitLastCommand();
        RunERDDocumentCommand(*this, number);
        return;
    }
    if (DoSaveCommand(*this, number))
        return;
    if (number == kSizeAndLocationCmd) {
        if (App)
            App->CommitLastCommand();
        ShowERDDocSize(*this);
        return;
    }
    if (number == kParentDiagramCmd) {
        ShowParentDiagram(*this);
        return;
    }
    // A class or entity box may explode to another document or a file.
    if (number == kDescendCmd) {
        // A dynamic_cast of null is null, so `node` is null both without a single selection and
        // for a shape that cannot explode.
        auto *node = dynamic_cast<TExplodeNode *>(SingleSelected ? SelectedShape : nullptr);
        // A child diagram in use wins over an outside target; the target is opened only when there
        // is no such diagram.
        if (node && !UsedDiagram(node->fChildDgm) && node->HasExplosionTarget()) {
            OpenExplosionTarget(*node); // another document, or a file
            return;
        }
        // With nothing to descend to, the command ends here quietly and is not passed to the base
        // class.
        if (!node || !UsedDiagram(node->fChildDgm))
            return;
        // Kept before SetCurrentLevel changes CurrentLevel; the parent link below needs the level
        // the user came from.
        const std::int16_t from = CurrentLevel;
        // Done while the old diagram is still current, since the selected shapes belong to it.
        if (fViewLink)
            fViewLink->DeselectAll();
        SetCurrentLevel(node->fChildDgm);
        // Points the child back at the diagram it was entered from: descending from level 2 to 5
        // sets the parent of 5 to 2. The level comparison keeps a diagram from becoming its own
        // parent.
        if (DgmRec *child = UsedDiagram(CurrentLevel); child && CurrentLevel != from)
            child->ParentDiagramID = from;
        if (fViewLink)
            fViewLink->Redraw();
        return;
    }
    TMultiDoc::DoMenuCommand(number);
}

// Clears both pending flags, so a new view starts with no request to open details or presentation
// outstanding.
std::unique_ptr<TERDView> TERDDoc::MakeView()
{
    std::unique_ptr<TERDView> view = MakeKindView<TERDView>(*this);
    view->fOpenDetailsPending = false;
    view->fOpenPresentationPending = false;
    return view;
}

// The same view, handed out under the general type for callers that do not know the kind of
// document.
std::unique_ptr<TView> TERDDoc::MakeModelView()
{
    return MakeView();
}

// Translates a general clipboard request into this view's own command. Clear and Delete share one
// command; a view of another kind gives null, so the caller must be ready for no command.
std::unique_ptr<TCommand> TERDDoc::MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer)
{
    auto *erdView = dynamic_cast<TERDView *>(&view);
    if (!erdView)
        return nullptr;
    switch (which) {
    case ClipboardCommand::Copy:
        return MakeERDViewCommand(*erdView, kCopyCmd, transfer);
    case ClipboardCommand::Paste:
        return MakeERDViewCommand(*erdView, kPasteCmd, transfer);
    case ClipboardCommand::Clear:
    case ClipboardCommand::Delete:
        return MakeERDViewCommand(*erdView, kClearCmd, transfer);
    }
    return nullptr;
}

// Line drawing -------------------------------------------------------------------------------------------

namespace {

// Builds the view's command and runs it immediately; without a class model view it does nothing.
void runAtOnce(TERDDoc &document, CommandNumber number)
{
    if (auto *view = dynamic_cast<TERDView *>(document.fViewLink))
        RunCommandAtOnce(MakeERDViewCommand(*view, number, true));
}

} // namespace

void TERDDoc::FinishLineDrawing()
{
    // Declared first so that the shape calls in the whole function run within this scope; it ends
    // when the function returns.
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    TMultiDoc::FinishLineDrawing();
    if (auto *view = dynamic_cast<TERDView *>(fViewLink)) {
        // The view lets go of the line before the line can be taken back below, so it is not left
        // pointing at a removed shape.
        view->LineInProgress = false;
        view->LineShape = nullptr;
    }
    // Refreshes SingleSelected and SelectedShape, which the next line reads to find the new
    // connection.
    UpdateSelectionState();
    auto *connection = dynamic_cast<TConnection *>(SingleSelected ? SelectedShape : nullptr);
    if (!connection)
        return;
    if (AttrPrompts && ERDViewCommandAvailable(855) && !ConnectorPropertiesAsked(connection)) {
        // Noted before the prompt runs, so finishing the same line again, even during the prompt,
        // does not ask twice.
        NoteConnectorPropertiesAsked(connection);
        runAtOnce(*this, 855);
    }
    // Tested after the prompt, so a cancellation made while 855 runs is seen.
    if (connection->fCancelNewShape) {
        const TDgmShape *gone = connection;
        // The selection is emptied before the line is taken back, so it never holds a removed
        // shape; the state is then worked out again.
        ClearSelectedShapes();
        TakeBackCancelledNewLine(*this, gone);
        UpdateSelectionState();
    } else {
        // The name is placed first so that the extent is worked out with the name in its final
        // position.
        connection->CenterName();
        connection->CalcExtent();
        // Skipped only for a smoothed line with more or fewer than two points: with smoothing on,
        // 2 points get arrows here and 4 do not; with smoothing off, both do.
        if (!Smoothing || connection->Points().size() == 2)
            connection->CalcArrows(Smoothing);
    }
    if (fViewLink)
        fViewLink->Redraw();
}
