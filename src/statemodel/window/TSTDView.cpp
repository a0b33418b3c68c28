// The state diagram view: presses, hit tests and the view's menu.

#include "statemodel/window/TSTDView.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/window/STDCommands.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TGenerateTable.h"
#include "statemodel/simulation/TCausalLoopSimulationDlg.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "statemodel/view/TableContentsToggle.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr CommandNumber kSimulation = 554;

constexpr const char *kSimulationNeedsDictionary = "A causal loop simulation needs an open dictionary.";

// Either name is enough. Without one, fTransitionRect is ignored by the hit test and by presses.
bool hasName(const TTransition &transition)
{
    return !transition.DisplayName().empty() || !transition.ActionName().empty();
}

// The states whose name sits outside the symbol and moves on its own.
bool stateNameMoves(const TState &state, std::int16_t method)
{
    // In a business process model the method alone decides: only event gateways have a movable
    // name, whatever the state's type code.
    if (method == kBusinessProcessMethod)
        return state.BPMEventGateway();
    return method == kStateTransitionGraphMethod || state.fStateType == 15 || state.TerminatorState();
}

// Tells whether a selected state may be resized by dragging. statePress asks this only after
// stateNameMoves, so a state whose name moves is not sized even if this returns true, except in a
// flow chart.
bool stateSizes(const TState &state, std::int16_t method)
{
    if (method == kFlowChartMethod || method == kBusinessProcessMethod)
        return true;
    if (method == kActivityMethod || method == kUseCaseMethod) {
        // For activity and use case diagrams the type decides: type 8 can be sized, type 9 cannot.
        switch (state.fStateType) {
        case 8:
        case 13:
        case 14:
        case 16:
        case 19:
        case 24:
        case 25:
            return true;
        default:
            return false;
        }
    }
    return method != kStateTransitionGraphMethod;
}

} // namespace

// Decides both whether the menu offers table generation and whether DoMenuCommand carries it out,
// so a method added here gains both at once. The Harel methods are not among them.
bool GeneratesStateTables(std::int16_t method)
{
    switch (method) {
    case kMealyMethod:
    case kMealyDictionaryMethod:
    case kMooreMethod:
    case kMooreDictionaryMethod:
    case kShlaerMellorStateMethod:
        return true;
    default:
        return false;
    }
}

// Polygon and Shape give the same type, which is why ChooseShape passes the tool along with it.
// The selection arrow and unknown tools give 0.
std::int16_t STDToolShapeType(std::int16_t tool)
{
    switch (tool) {
    case STDTool::Caption:
        return kCaptionType;
    case STDTool::Symbol:
        return kUserSymbolType;
    case STDTool::Polygon:
    case STDTool::Shape:
        return kLineSegmentType;
    case STDTool::Subdiagram:
        return kPageShapeType;
    case STDTool::State:
        return kStateType;
    case STDTool::Transition:
        return kTransitionType;
    case STDTool::Path:
        return kPathType;
    case STDTool::Text:
        return kTextType;
    default:
        return 0;
    }
}

// The document is kept a second time under its own class, and the methods below use fStateDoc
// without testing for null, so the view needs a real document.
TSTDView::TSTDView(TSTDDoc *document)
    : TDiagramKindView(document, {STDTool::Selection, STDTool::Caption, STDTool::Shape, STDTool::Polygon, STDTool::Text,
                                  STDTool::Transition, kTransitionType, true}),
      fStateDoc(document)
{}

TSTDView::~TSTDView() = default;

std::unique_ptr<TDgmShape> TSTDView::ChooseShape(std::int16_t tool)
{
    return MakeToolShape(tool, STDToolShapeType(tool));
}

void TSTDView::Draw()
{
    // Full diagram numbers inside shapes get the room of a subdiagram box.
    NumberWidth = fStateDoc->Rec.SubdiagramWidth;
    // The width is copied afresh for each draw, so a new subdiagram size from the document
    // defaults counts from the next redraw.
    TMultiView::Draw();
}

// Pressing -------------------------------------------------------------------------------------------------

bool TSTDView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    (void)p;
    const AppOptionsRecType &options = Options();
    // Shared by transitions and states. Ctrl wins over Alt, and Alt counts only when the selection
    // has an entry; otherwise the option decides between the double-click action and the
    // dictionary entry.
    auto entryChoices = [&] {
        if (EventControlDown)
            DoControlDoubleClickAction(single.EntryName());
        else if (EventAltDown && SelectedHasEntry(*fStateDoc))
            EditShapeEntry(*fStateDoc, single.EntryName(), single.GetDictionaryType());
        else if (options.NoDoubleclickToDictionary)
            DoDoubleClickAction(single.EntryName(), 0);
        else
            ShowShapeEntry();
    };
    if (single.Typ == kTransitionType) {
        // A transition without a dictionary type has no entry to show, so it either runs the
        // double-click action or does nothing. The click counts as handled in both cases.
        if (single.GetDictionaryType() == 0) {
            if (options.NoDoubleclickToDictionary)
                DoDoubleClickAction(single.EntryName(), 0);
        } else {
            entryChoices();
        }
        return true;
    }
    if (single.Typ != kStateType)
        return false;
    auto *state = dynamic_cast<TExplodeNode *>(&single);
    // A protected document skips this block, so its link is neither followed nor cleared here.
    if (state && state->fExplosionType == kSTDExplosion && !fStateDoc->Protected) {
        if (fStateDoc->UsedDiagram(state->fChildDgm)) {
            fStateDoc->DoMenuCommand(2608);
            return true;
        }
        // The child diagram is no longer in use, so the link is dropped. With the type now 0, the
        // test below can treat the same double-click as one on a state without a link.
        state->fExplosionType = 0;
    }
    // A state that still has an explosion type falls through to false, and the click is not
    // consumed here.
    if (single.GetDictionaryType() != 0 && state && state->fExplosionType == 0) {
        entryChoices();
        return true;
    }
    return false;
}

std::unique_ptr<TCommand> TSTDView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return std::make_unique<TSTDSketch>(*this, std::move(shape));
}

std::unique_ptr<TCommand> TSTDView::MakePlacedShapeProperties()
{
    return MakeSTDPropertiesCommand(*this);
}

// The return value says whether this view decides about the shape, and hit carries the decision.
// For shapes other than transitions hit is left untouched; for a transition the result is true
// even when the point misses it.
bool TSTDView::HitsKindShape(TDgmShape &shape, SPoint p, bool &hit)
{
    if (shape.Typ != kTransitionType)
        return false;
    auto *transition = dynamic_cast<TTransition *>(&shape);
    // Besides its line, a transition can be hit on its name, on its causal symbol in a causal loop
    // with a nonzero sequence, and on its termination name. The last counts only while an end is
    // unattached. transitionPress uses the same conditions, so change them together.
    hit = transition
          && (transition->PtOnLine(p) || (hasName(*transition) && PointInRect(transition->fTransitionRect, p))
              || (fStateDoc->Method == kCausalLoopMethod && transition->fCausalSequence != 0
                  && PointInRect(transition->CausalSymbolBox(), p))
              || (!transition->TerminationName().empty() && hasUnattachedEnd(*transition)
                  && PointInRect(transition->fTerminationNameRect, p)));
    return true;
}

// Tries sizing before moving, because both work on the same name rectangles and the mover could
// otherwise take a press meant for the sizer. The last argument of the commands tells which part
// is meant: 0 the name, 2 the termination name, 4 the causal symbol. Null means that the press
// matched none of them.
std::unique_ptr<TCommand> TSTDView::transitionPress(TDgmShape &shape, SPoint p)
{
    // The unchecked cast holds because PressSelectedShape comes here only for kTransitionType.
    auto &transition = static_cast<TTransition &>(shape);
    const bool named = hasName(transition);
    const bool termination = !transition.TerminationName().empty() && hasUnattachedEnd(transition);
    const std::int16_t method = fStateDoc->Method;
    // With Mealy or Harel actions from the dictionary the name cannot be sized, but it can still
    // be moved further down.
    if (named && method != kMealyDictionaryMethod && method != kHarelDictionaryMethod
        && WantsNameSizer(p, shape, transition.fTransitionRect))
        return std::make_unique<TNameSizer>(this, &shape, 0);
    if (termination && WantsNameSizer(p, shape, transition.fTerminationNameRect))
        return std::make_unique<TNameSizer>(this, &shape, 2);
    // Tested ahead of the name mover, so where symbol and name overlap the symbol is the one that
    // moves.
    if (method == kCausalLoopMethod && transition.fCausalSequence != 0 && PointInRect(transition.CausalSymbolBox(), p))
        return std::make_unique<TNamePos>(this, &shape, 4);
    if (named && WantsNameMover(p, shape, transition.fTransitionRect))
        return std::make_unique<TNamePos>(this, &shape, 0);
    if (termination && WantsNameMover(p, shape, transition.fTerminationNameRect))
        return std::make_unique<TNamePos>(this, &shape, 2);
    return nullptr;
}

std::unique_ptr<TCommand> TSTDView::statePress(TDgmShape &shape, SPoint p)
{
    auto &state = static_cast<TState &>(shape);
    const std::int16_t method = fStateDoc->Method;
    // Flow charts are exempt: there a state of type 15 or a terminator goes on to the sizer, while
    // under a Harel method the same state only has its name moved.
    if (stateNameMoves(state, method) && method != kFlowChartMethod) {
        if (WantsNameMover(p, shape, state.CalcNameRect()))
            return std::make_unique<TNamePos>(this, &shape, 0);
        return nullptr;
    }
    if (stateSizes(state, method) && WantsSizer(p, shape))
        return std::make_unique<TDgmShapeSizer>(this, &shape);
    return nullptr;
}

bool TSTDView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    (void)p;
    // Null for shapes that cannot explode, such as captions, hence the tests of node in the cases
    // below.
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    switch (shape.Typ) {
    case kStateType:
        if (node && node->fExplosionType != 0 && node->HasExplosionTarget())
            OpenExplosionTarget(*node);
        // Reported as handled even when there was no target to open.
        return true;
    case kLineSegmentType:
    case kCaptionType:
    case kUserSymbolType:
        // In a protected document the double-click is still consumed, but no properties command is
        // made.
        if (!fStateDoc->Protected)
            command = std::make_unique<TAttrCmd>(kPropertiesCommand, this);
        return true;
    case kPageShapeType:
        // Holding Shift keeps the subdiagram from opening, and the click still counts as handled.
        if (node && node->fExplosionType == kSTDExplosion && !EventShiftDown)
            fStateDoc->DoMenuCommand(2608);
        return true;
    case kPathType:
        if (node && node->HasExplosionTarget())
            OpenExplosionTarget(*node);
        return true;
    default:
        return false;
    }
}

// The cases for pages, pictures, states and transitions leave handled as the caller set it; only
// the base class call may change it.
std::unique_ptr<TCommand> TSTDView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    switch (shape.Typ) {
    case kPageShapeType:
    case kPictType:
        return SizerAt(shape, p);
    case kStateType:
        return statePress(shape, p);
    case kTransitionType:
        return transitionPress(shape, p);
    default:
        return TDiagramKindView::PressSelectedShape(shape, p, handled);
    }
}

// Menus ----------------------------------------------------------------------------------------------------

void TSTDView::DoSetupMenus()
{
    // The inherited setup goes first, so the settings below have the last word on this view's own
    // commands.
    TMultiView::DoSetupMenus();
    TSTDDoc &doc = *fStateDoc;
    const DgmRec *current = CurrentDiagram();
    SetupEditMenus(true);
    EnableCommand(kGenerateTableCommand, current != nullptr && GeneratesStateTables(doc.Method));
    const bool simulation = doc.Method == kCausalLoopMethod && CurrentDictionary() != nullptr;
    EnableCommand(kSimulation, simulation);
    // The condition is also true for methods other than causal loop, so the explanation appears
    // only where an open dictionary is the one thing lacking.
    ExplainUnavailableCommand(kSimulation, simulation || doc.Method != kCausalLoopMethod, kSimulationNeedsDictionary);
}

bool TSTDView::HasProperties(const TDgmShape &single) const
{
    (void)single;
    // Judges the document's single selection rather than the argument, so the answer agrees with
    // what RunPropertiesCommand will act on.
    return sharedPropertiesShape() != nullptr;
}

// States and transitions of the methods whose dialogs are not in this version say so.
bool TSTDView::ExplainsProperties(std::string &reason) const
{
    const TDgmShape *single = fStateDoc->SingleSelected ? fStateDoc->SelectedShape : nullptr;
    const bool unbuilt = single
                         && ChooseSTDPropertiesDialog(single->Typ, fStateDoc->Method) == STDPropertiesDialog::Unbuilt;
    // The reason is emptied when the dialog exists or when there is no single selection, so text
    // from an earlier call does not linger.
    reason = unbuilt ? std::string(UnbuiltSTDPropertiesName(single->Typ, fStateDoc->Method))
                           + " are not available in this version of Quorvane."
                     : std::string();
    return true;
}

void TSTDView::RunPropertiesCommand()
{
    // sharedPropertiesShape also returns null for a protected document. The second branch does not
    // look at protection, so a state or transition with an unbuilt dialog is reported there too.
    if (TDgmShape *shape = sharedPropertiesShape()) {
        shape->fFirstTime = false;
        post(MakeSTDPropertiesCommand(*this));
    } else if (const TDgmShape *single = fStateDoc->SingleSelected ? fStateDoc->SelectedShape : nullptr;
               single && ChooseSTDPropertiesDialog(single->Typ, fStateDoc->Method) == STDPropertiesDialog::Unbuilt) {
        ReportNotAvailable(UnbuiltSTDPropertiesName(single->Typ, fStateDoc->Method), FeatureCount::Several);
    }
}

// With double-clicks kept away from the dictionary, Show Entry runs the double-click action
// instead.
void TSTDView::ShowSelectedEntry()
{
    // With nothing selected there is no entry name to act on, so the call goes to ShowShapeEntry
    // even when the option is set.
    if (Options().NoDoubleclickToDictionary && fStateDoc->SelectedShape)
        DoDoubleClickAction(fStateDoc->SelectedShape->EntryName(), 0);
    else
        ShowShapeEntry();
    ShowLastError();
}

bool TSTDView::ParentAttachmentsAvailable() const
{
    return true;
}

bool TSTDView::RunParentAttachments()
{
    post(std::make_unique<TTransitionsFromParent>(*this));
    return true;
}

bool TSTDView::ShowDefaultBackground()
{
    ShowSTDDefaultBackground(*fStateDoc);
    return true;
}

// The one gate for properties, used for both enabling and running the command. It yields null for
// several or no selected shapes, for a protected document, for types not listed, and for states
// and transitions whose dialog is unbuilt under the current method.
TDgmShape *TSTDView::sharedPropertiesShape() const
{
    TDgmShape *single = fStateDoc->SingleSelected ? fStateDoc->SelectedShape : nullptr;
    if (!single || fStateDoc->Protected)
        return nullptr;
    switch (single->Typ) {
    case kCaptionType:
    case kLineSegmentType:
    case kUserSymbolType:
    case kPageShapeType:
    case kPathType:
        return single;
    case kStateType:
    case kTransitionType:
        return ChooseSTDPropertiesDialog(single->Typ, fStateDoc->Method) == STDPropertiesDialog::Unbuilt ? nullptr
                                                                                                         : single;
    default:
        return nullptr;
    }
}

std::unique_ptr<TCommand> TSTDView::MakeCutCommand()
{
    return std::make_unique<TSTDCutCopyCmd>(kCutCmd, *this);
}

void TSTDView::DoMenuCommand(CommandNumber number)
{
    // Common commands are taken first, so a number handled there does not reach the cases below.
    if (DoCommonCommand(number))
        return;
    switch (number) {
    case kGenerateTableCommand:
        // Only the methods whose diagrams read as state tables offer it; a script may still
        // send the number. The tables it makes are the document's: a protected one refuses it.
        if (GeneratesStateTables(fStateDoc->Method) && !RefusedAsProtected())
            post(std::make_unique<TGenerateTable>(*this));
        return;
    case kSimulation:
        // Repeats the condition from DoSetupMenus, since a number can arrive without passing
        // through the menu.
        if (fStateDoc->Method == kCausalLoopMethod && CurrentDictionary())
            ShowCausalLoopSimulation(*fStateDoc);
        return;
    case kSizeAndLocationCmd:
        ShowSTDDocSize(*fStateDoc);
        return;
    // Both numbers run the same toggle.
    case 2610:
    case 2631:
        ToggleStateTableContents(*fStateDoc);
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
