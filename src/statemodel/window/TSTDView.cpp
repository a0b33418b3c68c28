// The state diagram view: presses, hit tests and the view's menu.

#include "statemodel/window/TSTDView.h"

#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/services/ServiceSlot.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/commands/TDgmCollapseCommand.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/commands/TVertexPos.h"
#include "diagram/links/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/UnavailableCommandHint.h"
#include "runtime/InputState.h"
#include "runtime/MsgB.h"
#include "runtime/MyException.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/commands/STDCommands.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/STDWindowDialogs.h"
#include "statemodel/window/TableContentsToggle.h"

#include <QPoint>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;
constexpr CommandNumber kParentDiagram = 2609;
constexpr CommandNumber kTitleBlock = 719;
constexpr CommandNumber kParentAttachments = 866;
constexpr CommandNumber kCollapse = 867;
constexpr CommandNumber kShowEntry = 864;
constexpr CommandNumber kSizeAndLocation = 853;
constexpr CommandNumber kDefaultBackground = 1851;
constexpr CommandNumber kGenerateTable = 543;
constexpr CommandNumber kSimulation = 554;
constexpr CommandNumber kFindSame = 401;
constexpr CommandNumber kFind = 406;

constexpr const char *kPropertiesLater =
    "The property dialogs of states and transitions are not available in this version of Quorvane.";
constexpr const char *kGenerateLater = "Generating state tables is not available in this version of Quorvane.";
constexpr const char *kSimulationLater = "Simulation is not available in this version of Quorvane.";
constexpr const char *kFindLater = "Finding diagram objects is not available in this version of Quorvane.";

std::int16_t clampCoordinate(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

SRect grown(SRect r, std::int16_t by)
{
    r.Left = clampCoordinate(r.Left - by);
    r.Top = clampCoordinate(r.Top - by);
    r.Right = clampCoordinate(r.Right + by);
    r.Bottom = clampCoordinate(r.Bottom + by);
    return r;
}

std::int16_t vertexAt(const TLine &line, SPoint p)
{
    const std::int16_t count = line.CountPoints();
    for (std::int16_t n = 1; n <= count; ++n) {
        if (std::abs(line.GetPointX(n) - p.X) <= 4 && std::abs(line.GetPointY(n) - p.Y) <= 4)
            return n;
    }
    return 0;
}

bool hasUnattachedEnd(const TLine &line)
{
    return line.fNode1ID == 0 || line.fNode2ID == 0;
}

bool hasName(const TTransition &transition)
{
    return !transition.DisplayName().empty() || !transition.ActionName().empty();
}

// The states whose name sits outside the symbol and moves on its own.
bool stateNameMoves(const TState &state, std::int16_t method)
{
    if (method == kBusinessProcessMethod)
        return state.BPMEventGateway();
    return method == kStateTransitionGraphMethod || state.fStateType == 15 || state.TerminatorState();
}

bool stateSizes(const TState &state, std::int16_t method)
{
    if (method == kFlowChartMethod || method == kBusinessProcessMethod)
        return true;
    if (method == kActivityMethod || method == kUseCaseMethod) {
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

TSTDView::TSTDView(TSTDDoc *document) : TMultiView(document), fStateDoc(document) {}

TSTDView::~TSTDView() = default;

void TSTDView::post(std::unique_ptr<TCommand> command)
{
    if (command && App)
        App->PostCommand(std::move(command));
}

bool TSTDView::protectedPress()
{
    if (!fStateDoc->Protected)
        return false;
    LastError = kReadOnlyDocument;
    return true;
}

std::unique_ptr<TDgmShape> TSTDView::ChooseShape(std::int16_t tool)
{
    const std::int16_t type = STDToolShapeType(tool);
    if (type == 0)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    std::unique_ptr<TDgmShape> shape = CreateShape(type);
    if (!shape)
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    if (tool == STDTool::Caption)
        fStateDoc->ApplyCaptionDefaults(*shape);
    if (tool == STDTool::Shape)
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->fPolygonType = 1;
    fStateDoc->SetDefaultColors(*shape);
    return shape;
}

void TSTDView::Draw()
{
    // Full diagram numbers inside shapes get the room of a subdiagram box.
    NumberWidth = fStateDoc->Rec.SubdiagramWidth;
    TMultiView::Draw();
}

// Pressing -------------------------------------------------------------------------------------------------

bool TSTDView::doubleClickSelected(TDgmShape &single)
{
    const AppOptionsRecType &options = Options();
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
    if (state && state->fExplosionType == kSTDExplosion && !fStateDoc->Protected) {
        if (fStateDoc->UsedDiagram(state->fChildDgm)) {
            fStateDoc->DoMenuCommand(2608);
            return true;
        }
        state->fExplosionType = 0;
    }
    if (single.GetDictionaryType() != 0 && state && state->fExplosionType == 0) {
        entryChoices();
        return true;
    }
    return false;
}

void TSTDView::DoMouseCommand(SPoint imagePoint)
{
    fStateDoc->EndTextEdit(false);
    const SPoint p = ImageToDiagram(QPoint(imagePoint.X, imagePoint.Y));
    LastError = 0;
    if (fStateDoc->IsClipboardCopy() || CurrentDiagramLocked() || !CurrentDiagram())
        return;

    TDgmShape *single = fStateDoc->SingleSelected ? fStateDoc->SelectedShape : nullptr;
    auto *selectedLine = dynamic_cast<TLine *>(single);
    if (selectedLine && selectedLine->Typ != kLineSegmentType && selectedLine->Typ != kTransitionType)
        selectedLine = nullptr;
    const std::int16_t vertex = selectedLine ? vertexAt(*selectedLine, p) : 0;

    if (Tool == STDTool::Selection) {
        bool handled = true;
        if (vertex > 0) {
            if (!protectedPress())
                post(std::make_unique<TVertexPos>(this, selectedLine, vertex));
        } else if (EventShiftDown && EventDoubleClick) {
            if (const DgmRec *current = CurrentDiagram(); current && current->ParentDiagramID != 0)
                fStateDoc->DoMenuCommand(kParentDiagram);
        } else if (EventDoubleClick && single && doubleClickSelected(*single)) {
        } else if (EventDoubleClick && TitleBlockRect.Top != 0 && PointInRect(TitleBlockRect, imagePoint)) {
            if (App)
                App->DoMenuCommand(kTitleBlock);
        } else {
            handled = false;
        }
        if (!handled)
            ClickAt(p);
    } else if (!protectedPress()) {
        DeselectAll();
        switch (Tool) {
        case STDTool::Caption:
        case STDTool::Shape: {
            std::unique_ptr<TDgmShape> shape = ChooseShape(static_cast<std::int16_t>(Tool));
            TDgmShape *added = shape.get();
            if (fStateDoc->AddShapeToDiagram(shape, true) && LastError == 0) {
                if (Tool == STDTool::Caption)
                    SetRectLTRB(added->fExtentRect, p.X, p.Y, clampCoordinate(p.X + 300), clampCoordinate(p.Y + 300));
                else
                    SetRectLTRB(added->fExtentRect, clampCoordinate(p.X - 50), clampCoordinate(p.Y - 50),
                                clampCoordinate(p.X + 50), clampCoordinate(p.Y + 50));
                added->CalcCenter();
                SelectShape(*added, true);
                fStateDoc->UpdateSelectionState();
                fStateDoc->SetDefaultColors(*added);
                fStateDoc->BumpChangeCount();
                ForceRedraw();
                // A new caption or closed shape asks for its text and look at once; a caption
                // left without text goes away again.
                post(std::make_unique<TAttrCmd>(kPropertiesCommand, this));
            }
            break;
        }
        case STDTool::Polygon:
            if (ClickOnPolygon(p, EventDoubleClick)) {
                std::unique_ptr<TDgmShape> line = TakeSketchShape();
                if (line || LineInProgress)
                    post(std::make_unique<TSTDSketch>(*this, std::move(line)));
            }
            break;
        case STDTool::Transition:
            if (EventDoubleClick) {
                if (LineInProgress)
                    fStateDoc->FinishLineDrawing();
            } else if (LineInProgress) {
                post(std::make_unique<TSTDSketch>(*this, nullptr));
            } else {
                TDgmShape *hit = HitShapeAt(p);
                auto *hitLine = dynamic_cast<TLine *>(hit);
                if (hitLine && InsertLineBend(p, *hitLine)) {
                    if (TLine *bent = BendLine(); bent && BendVertex() > 0)
                        post(std::make_unique<TVertexPos>(this, bent, BendVertex()));
                } else {
                    std::unique_ptr<TDgmShape> transition = ChooseShape(STDTool::Transition);
                    LineShape = dynamic_cast<TLine *>(transition.get());
                    post(std::make_unique<TSTDSketch>(*this, std::move(transition)));
                }
            }
            break;
        case STDTool::Text:
            EditTextShapeAt(p);
            break;
        default:
            post(std::make_unique<TSTDSketch>(*this, ChooseShape(static_cast<std::int16_t>(Tool))));
            break;
        }
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

TDgmShape *TSTDView::HitShapeAt(SPoint p)
{
    TDgmShape *found = nullptr;
    if (!CurrentDiagram())
        return nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*fStateDoc, walk, shape)) {
        if (shape->fInvisible)
            continue;
        bool hit = false;
        switch (shape->Typ) {
        case kLineSegmentType: {
            auto *line = dynamic_cast<TLine *>(shape);
            hit = line && line->GetPolygonType() == 0 ? line->PtOnLine(p)
                                                      : PointInRect(grown(shape->GetExtent(), 4), p);
            break;
        }
        case kTransitionType: {
            auto *transition = dynamic_cast<TTransition *>(shape);
            hit = transition
                  && (transition->PtOnLine(p) || (hasName(*transition) && PointInRect(transition->fTransitionRect, p))
                      || (fStateDoc->Method == kCausalLoopMethod && transition->fCausalSequence != 0
                          && PointInRect(transition->CausalSymbolBox(), p))
                      || (!transition->TerminationName().empty() && hasUnattachedEnd(*transition)
                          && PointInRect(transition->fTerminationNameRect, p)));
            break;
        }
        case kPathType: {
            auto *path = dynamic_cast<TPath *>(shape);
            hit = PointInRect(shape->CalcBodyRect(), p)
                  || (path && path->fPathStyle != 2 && !shape->DisplayName().empty()
                      && PointInRect(path->fTextRect, p));
            break;
        }
        default:
            hit = PointInRect(grown(shape->GetExtent(), 4), p);
            break;
        }
        if (hit)
            found = shape;
    }
    return found;
}

void TSTDView::ClickAt(SPoint p)
{
    if (TDgmShape *shape = HitShapeAt(p)) {
        bool handled = false;
        post(ClickOnShape(*shape, p, handled));
        return;
    }
    if (!EventShiftDown)
        DeselectAll();
    RefreshHandles();
    auto selector = std::make_unique<TDgmShapeSelector>(kRubberBandCommand, this);
    selector->fCanUndo = false;
    post(std::move(selector));
}

std::unique_ptr<TCommand> TSTDView::transitionPress(TDgmShape &shape, SPoint p)
{
    auto &transition = static_cast<TTransition &>(shape);
    const bool named = hasName(transition);
    const bool termination = !transition.TerminationName().empty() && hasUnattachedEnd(transition);
    const std::int16_t method = fStateDoc->Method;
    if (named && method != kMealyDictionaryMethod && method != kHarelDictionaryMethod
        && WantsNameSizer(p, shape, transition.fTransitionRect))
        return std::make_unique<TNameSizer>(this, &shape, 0);
    if (termination && WantsNameSizer(p, shape, transition.fTerminationNameRect))
        return std::make_unique<TNameSizer>(this, &shape, 2);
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
    if (stateNameMoves(state, method) && method != kFlowChartMethod) {
        if (WantsNameMover(p, shape, state.CalcNameRect()))
            return std::make_unique<TNamePos>(this, &shape, 0);
        return nullptr;
    }
    if (stateSizes(state, method) && WantsSizer(p, shape))
        return std::make_unique<TDgmShapeSizer>(this, &shape);
    return nullptr;
}

std::unique_ptr<TCommand> TSTDView::ClickOnShape(TDgmShape &shape, SPoint p, bool &handled)
{
    handled = false;
    if (!shape.fIsSelected && !EventShiftDown)
        DeselectAll();
    if (EventShiftDown)
        SelectShape(shape, !shape.fIsSelected);
    else if (!shape.fIsSelected)
        SelectShape(shape, true);
    fStateDoc->UpdateSelectionState();
    RefreshHandles();
    if (!shape.fIsSelected)
        return nullptr;

    const bool isProtected = fStateDoc->Protected;
    std::unique_ptr<TCommand> command;
    if (fStateDoc->SingleSelected) {
        if (EventDoubleClick) {
            handled = true;
            auto *node = dynamic_cast<TExplodeNode *>(&shape);
            switch (shape.Typ) {
            case kStateType:
                if (node && node->fExplosionType != 0 && node->HasExplosionTarget())
                    OpenExplosionTarget(*node);
                break;
            case kTextType:
                if (!isProtected) {
                    DeselectAll();
                    BeginTextEdit(&shape, false);
                }
                break;
            case kLineSegmentType:
            case kCaptionType:
            case kUserSymbolType:
                if (!isProtected)
                    command = std::make_unique<TAttrCmd>(kPropertiesCommand, this);
                break;
            case kPageShapeType:
                if (node && node->fExplosionType == kSTDExplosion && !EventShiftDown)
                    fStateDoc->DoMenuCommand(2608);
                break;
            case kPathType:
                if (node && node->HasExplosionTarget())
                    OpenExplosionTarget(*node);
                break;
            default:
                handled = false;
                break;
            }
        } else if (isProtected) {
            if (!(IsValidEntryShape(shape) || shape.Typ == kPathType || shape.Typ == kPageShapeType)) {
                LastError = kReadOnlyDocument;
                handled = true;
            }
        } else if (shape.Typ == kCaptionType) {
            auto *caption = dynamic_cast<TCaption *>(&shape);
            if (caption && caption->fSizeToFitText && WantsNameSizer(p, shape, shape.fExtentRect))
                command = std::make_unique<TNameSizer>(this, &shape, 0);
            else if (WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        } else if (shape.Typ == kPageShapeType || shape.Typ == kPictType) {
            if (WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        } else if (shape.Typ == kLineSegmentType) {
            if (shape.GetPolygonType() != 0 && WantsSizer(p, shape))
                command = std::make_unique<TDgmShapeSizer>(this, &shape);
        } else if (shape.Typ == kStateType) {
            command = statePress(shape, p);
        } else if (shape.Typ == kTransitionType) {
            command = transitionPress(shape, p);
        } else if (shape.Typ == kPathType) {
            auto *path = dynamic_cast<TPath *>(&shape);
            if (path && path->fPathStyle == 2) {
                if (WantsSizer(p, shape))
                    command = std::make_unique<TDgmShapeSizer>(this, &shape);
            } else if (path) {
                if (WantsNameSizer(p, shape, path->fTextRect))
                    command = std::make_unique<TNameSizer>(this, &shape, 0);
                else if (WantsNameMover(p, shape, path->fTextRect))
                    command = std::make_unique<TNamePos>(this, &shape, 0);
            }
        }
    }
    if (!command && !handled && !isProtected && !EventControlDown)
        command = std::make_unique<TDgmShapeDragger>(this);
    return command;
}

// Menus ----------------------------------------------------------------------------------------------------

void TSTDView::DoSetupMenus()
{
    TMultiView::DoSetupMenus();
    TSTDDoc &doc = *fStateDoc;
    const DgmRec *current = CurrentDiagram();
    const bool editable = !doc.fReadOnly && current && !current->Locked;
    const bool any = doc.AnySelected;
    if (editable) {
        EnableCommand(103, any && !doc.Protected);
        EnableCommand(106, any && !doc.Protected);
        EnableCommand(kCollapse, true);
        EnableCommand(1852, true);
        EnableCommand(kParentAttachments, current->ParentDiagramID != 0);
    }
    EnableCommand(104, any);
    EnableCommand(105, editable);
    EnableCommand(kSizeAndLocation, true);
    EnableCommand(kDefaultBackground, true);
    // The shared shapes (captions, closed shapes, symbols) have their dialogs; states and
    // transitions get theirs later.
    const bool sharedProperties = sharedPropertiesShape() != nullptr;
    EnableCommand(kPropertiesCommand, sharedProperties);
    ExplainUnavailableCommand(kPropertiesCommand, sharedProperties, kPropertiesLater);
    for (const auto &[command, reason] :
         {std::pair{kGenerateTable, kGenerateLater}, std::pair{kSimulation, kSimulationLater},
          std::pair{kFind, kFindLater}, std::pair{kFindSame, kFindLater}}) {
        EnableCommand(command, false);
        ExplainUnavailableCommand(command, false, reason);
    }
}

TDgmShape *TSTDView::sharedPropertiesShape() const
{
    TDgmShape *single = fStateDoc->SingleSelected ? fStateDoc->SelectedShape : nullptr;
    if (!single || fStateDoc->Protected)
        return nullptr;
    switch (single->Typ) {
    case kCaptionType:
    case kLineSegmentType:
    case kUserSymbolType:
        return single;
    default:
        return nullptr;
    }
}

void TSTDView::DoMenuCommand(CommandNumber number)
{
    if (LineInProgress)
        fStateDoc->FinishLineDrawing();
    switch (number) {
    case 103:
    case 106:
        if (!ConfirmDeleteExplosions()) {
            if (number == 103)
                post(std::make_unique<TSTDCutCopyCmd>(number, *this));
            else
                post(std::make_unique<TSTDClearCmd>(*this));
        }
        return;
    case 104:
        post(std::make_unique<TSTDCutCopyCmd>(number, *this));
        return;
    case 105:
        post(std::make_unique<TSTDPasteCmd>(*this, false));
        return;
    case kFind:
    case kFindSame:
        ReportNotAvailable("Finding diagram objects");
        return;
    case kPropertiesCommand:
        if (TDgmShape *shape = sharedPropertiesShape()) {
            shape->fFirstTime = false;
            post(std::make_unique<TAttrCmd>(kPropertiesCommand, this));
        } else {
            ReportNotAvailable("The property dialogs of states and transitions", FeatureCount::Several);
        }
        return;
    case kGenerateTable:
        ReportNotAvailable("Generating state tables");
        return;
    case kSimulation:
        ReportNotAvailable("Simulation");
        return;
    case kShowEntry:
        if (Options().NoDoubleclickToDictionary && fStateDoc->SelectedShape)
            DoDoubleClickAction(fStateDoc->SelectedShape->EntryName(), 0);
        else
            ShowShapeEntry();
        ShowLastError();
        return;
    case kParentAttachments:
        post(std::make_unique<TTransitionsFromParent>(*this));
        return;
    case kCollapse:
        post(std::make_unique<TDgmCollapseCommand>(kCollapse, this));
        return;
    case kSizeAndLocation:
        ShowSTDDocSize(*fStateDoc);
        return;
    case kDefaultBackground:
        ShowSTDDefaultBackground(*fStateDoc);
        ForceRedraw();
        return;
    case 2610:
    case 2631:
        ToggleStateTableContents(*fStateDoc);
        return;
    default:
        break;
    }
    TMultiView::DoMenuCommand(number);
}
