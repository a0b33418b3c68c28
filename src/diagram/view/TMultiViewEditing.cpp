// Selection, the mouse cursor, the keyboard, the tool toggle, the rubber band of a line being
// drawn, new shapes and the small tests the kinds' mouse handling uses.

#include "app/core/AppGlobals.h"
#include "app/core/ScreenCursors.h"
#include "app/core/TApp.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/NewShapeDefaults.h"
#include "diagram/view/ShapeViewRules.h"
#include "diagram/view/TMultiView.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/FeedbackOverlay.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace {

const ShapeViewRules &multiViewEditingViewRulesOf(const TDgmShape &shape)
{
    static const ShapeViewRules none;
    const ShapeViewRules *rules = ShapeViewRulesOf(shape.Typ);
    return rules ? *rules : none;
}

SRect grown(SRect r, std::int16_t by)
{
    r.Left = static_cast<std::int16_t>(r.Left - by);
    r.Top = static_cast<std::int16_t>(r.Top - by);
    r.Right = static_cast<std::int16_t>(r.Right + by);
    r.Bottom = static_cast<std::int16_t>(r.Bottom + by);
    return r;
}

// The square of a knob centred on c: 4 pixels each way, right and bottom edges excluded.
bool inKnob(SPoint c, SPoint p)
{
    return p.X >= c.X - 4 && p.X < c.X + 4 && p.Y >= c.Y - 4 && p.Y < c.Y + 4;
}

bool shiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

} // namespace

// Selection -----------------------------------------------------------------------------------------

std::vector<TDgmShape *> TMultiView::SelectedShapes() const
{
    std::vector<TDgmShape *> selected;
    if (!MultiDoc || !CurrentDiagram())
        return selected;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape))
        if (shape->fIsSelected)
            selected.push_back(shape);
    return selected;
}

void TMultiView::SelectShape(TDgmShape &shape, bool selected)
{
    if (shape.fIsSelected == selected || !MultiDoc)
        return;
    shape.fIsSelected = selected;
    MultiDoc->UpdateSelectionState();
    RefreshHandles();
}

void TMultiView::DeselectAll()
{
    if (!MultiDoc)
        return;
    MultiDoc->SingleSelected = false;
    SetHighlight(hlOn, hlOff);
    if (!CurrentDiagram())
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachPotentialShapeDo(*MultiDoc, walk, shape))
        shape->fIsSelected = false;
}

void TMultiView::SelectAll()
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    bool changed = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        if (!shape->fIsSelected) {
            shape->fIsSelected = true;
            changed = true;
        }
    }
    MultiDoc->UpdateSelectionState();
    if (changed)
        ForceRedraw();
}

void TMultiView::SaveSelectionState(bool redraw)
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    bool any = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        shape->fWasSelected = shape->fIsSelected;
        shape->fWasInvisible = shape->fInvisible;
        any = any || shape->fIsSelected;
    }
    if (redraw && any)
        ForceRedraw();
}

void TMultiView::ToggleReplacedShapes()
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    DeselectAll();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachPotentialShapeDo(*MultiDoc, walk, shape)) {
        shape->fIsSelected = shape->fWasSelected;
        if (shape->fWasInvisible)
            shape->fInvisible = !shape->fInvisible;
    }
    ForceRedraw();
    MultiDoc->UpdateSelectionState();
    RefreshHandles();
}

bool TMultiView::CanShowProperties() const
{
    if (!MultiDoc || !MultiDoc->SingleSelected || !MultiDoc->SelectedShape)
        return false;
    const ShapeModelRules *rules = ShapeModelRulesOf(MultiDoc->SelectedShape->Typ);
    return rules && rules->hasProperties;
}

bool TMultiView::ConfirmDeleteExplosions()
{
    bool ask = false;
    for (TDgmShape *shape : SelectedShapes()) {
        if (!multiViewEditingViewRulesOf(*shape).asksBeforeDeletingExplosion)
            continue;
        if (const auto *node = dynamic_cast<const TExplodeNode *>(shape))
            if (node->fExplosionType != 0 && node->fExplosionType != 3)
                ask = true;
    }
    if (!ask)
        return false;
    return !AskYesNo(111);
}

bool TMultiView::PromptForAttributes() const
{
    const bool prompts = MultiDoc && MultiDoc->AttrPrompts;
    return shiftHeld() ? !prompts : prompts;
}

// Cursor ----------------------------------------------------------------------------------------------

void TMultiView::SetCursor(int cursorNumber)
{
    CursorSet = true;
    fCursorNumber = cursorNumber;
    if (!fImage)
        return;
    switch (cursorNumber) {
    case 0:
        fImage->unsetCursor();
        break;
    case kCursorArrow:
        fImage->setCursor(Qt::ArrowCursor);
        break;
    case kCursorCross:
        fImage->setCursor(Qt::CrossCursor);
        break;
    case kCursorTextBeam:
        fImage->setCursor(Qt::IBeamCursor);
        break;
    case kCursorUpDown:
        fImage->setCursor(Qt::SizeVerCursor);
        break;
    case kCursorLeftRight:
        fImage->setCursor(Qt::SizeHorCursor);
        break;
    case kCursorHourglass:
        fImage->setCursor(Qt::WaitCursor);
        break;
    default:
        if (cursorNumber > 0)
            fImage->setCursor(CursorForTool(cursorNumber));
        else
            fImage->unsetCursor();
        break;
    }
}

void TMultiView::SetCustomCursor(int cursorNumber, const QCursor &cursor)
{
    CursorSet = true;
    fCursorNumber = cursorNumber;
    if (fImage)
        fImage->setCursor(cursor);
}

void TMultiView::HoverTest(SPoint p)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        const int cursor = ShapeHoverCursor(*this, *shape, p);
        if (cursor != 0)
            SetCursor(cursor);
    }
}

void TMultiView::UpdateCursor()
{
    if (!MultiDoc || MultiDoc->fForClipboard || !CurrentDiagram())
        return;
    const SPoint p = MousePosition();
    if (SetKindCursor(p))
        return;
    switch (Tool) {
    case kSelectionTool:
        CursorSet = false;
        HoverTest(p);
        if (!CursorSet)
            SetCursor(kCursorArrow);
        break;
    case 5: {
        bool onLink = false;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
            if (shape->Typ != 3)
                continue;
            const auto *link = dynamic_cast<const TLine *>(shape);
            if (link && PointInRect(grown(shape->GetExtent(), 5), p)
                && PointNearSegment(link->PrntNodePos(), link->ChldNodePos(), p))
                onLink = true;
        }
        std::int16_t id = 0;
        float position = 0;
        if (onLink)
            SetCursor(kCursorCross);
        else if (FindMessageLineAt(p, id, position))
            SetCursor(kCursorPlus);
        else
            SetCursor(5);
        break;
    }
    case kDrawnLineTool:
        if (!PointOnLine(p))
            SetCursor(kCursorCross);
        break;
    case 12:
    case 16:
    case 19:
    case 30:
    case 32:
        if (!PointOnLine(p))
            SetCursor(Tool);
        break;
    case kTextTool:
        CursorSet = false;
        HoverTest(p);
        if (!CursorSet)
            SetCursor(kCursorTextBeam);
        break;
    default:
        SetCursor(Tool);
        break;
    }
}

bool TMultiView::PointOnLine(SPoint p)
{
    if (LineInProgress || !MultiDoc || !CurrentDiagram())
        return false;
    bool any = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        if (!multiViewEditingViewRulesOf(*shape).takesBends)
            continue;
        if (auto *line = dynamic_cast<TLine *>(shape); line && line->PtOnLine(p)) {
            SetCursor(kCursorPlus);
            any = true;
        }
    }
    return any;
}

bool TMultiView::FindMessageLineAt(SPoint p, std::int16_t &identifier, float &position)
{
    bool found = false;
    if (!MultiDoc || !CurrentDiagram())
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        if (!multiViewEditingViewRulesOf(*shape).carriesMessageCouples)
            continue;
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line || !PointInRect(grown(shape->GetExtent(), 5), p) || !line->PtOnLine(p))
            continue;
        found = true;
        position = static_cast<float>(line->GetRelativeLinePos(p));
        identifier = shape->fIdentifier;
    }
    return found;
}

bool TMultiView::SetTimeBarCursor(TDgmShape &object, SPoint p)
{
    if (!MultiDoc || MultiDoc->Method != 10)
        return false;
    const TimeBarAnswer answer = TimeBarUnder(object, p);
    if (answer == TimeBarAnswer::Edge) {
        SetCursor(kCursorUpDown);
        return true;
    }
    if (answer == TimeBarAnswer::Bar) {
        SetCursor(kCursorPlus);
        return true;
    }
    return false;
}

// Keyboard and tools -------------------------------------------------------------------------------

void TMultiView::ToggleSelectionTool()
{
    if (LineInProgress)
        return;
    if (SavedTool != 0) {
        Tool = static_cast<std::uint16_t>(SavedTool);
        SavedTool = 0;
    } else {
        SavedTool = static_cast<std::int16_t>(Tool);
        Tool = kSelectionTool;
    }
    UpdateCursor();
}

void TMultiView::FinishEditing()
{
    SavedTool = 0;
    if (LineInProgress && LineShape && MultiDoc)
        MultiDoc->FinishLineDrawing();
    EndTextEdit(false);
}

void TMultiView::DoIdle()
{
    BlinkRubberBand();
    if (MultiDoc)
        MultiDoc->DoIdle();
}

void TMultiView::BlinkRubberBand()
{
    // The segment from the last point to the mouse blinks: shown for one idle tick (200 ms), then
    // hidden for the next two, so the window never waits for it.
    FeedbackOverlay *overlay = Overlay();
    const bool drawing = LineShape && LineInProgress && LineShape->CountPoints() > 0;
    auto hide = [this, overlay] {
        if (fRubberBandShown && overlay)
            overlay->toggleLine(fRubberBand.first, fRubberBand.second);
        fRubberBandShown = false;
    };
    if (!drawing) {
        hide();
        fBlinkPhase = 0;
        return;
    }
    const std::vector<SPoint> points = LineShape->Points();
    const QPoint from = DiagramToImage(points.back());
    const QPoint to = DiagramToImage(MousePosition());
    if (fBlinkPhase == 0) {
        hide();
        fRubberBand = {from, to};
        if (overlay)
            overlay->toggleLine(from, to);
        fRubberBandShown = true;
    } else {
        hide();
    }
    fBlinkPhase = (fBlinkPhase + 1) % 3;
}

// Shapes --------------------------------------------------------------------------------------------

std::unique_ptr<TDgmShape> TMultiView::ChooseShape(std::int16_t tool)
{
    // The base view knows the framework's own tools: free text and drawn lines.
    if (tool == kTextTool || tool == kDrawnLineTool)
        return CreateShape(tool);
    throw MyException("NOT DEFINED IN CHOOSESHAPE");
}

void TMultiView::ShowShapeEntry()
{
    if (MultiDoc)
        ShowSelectedShapeEntry(*MultiDoc);
}

std::unique_ptr<TDgmShape> TMultiView::CreateShape(std::int16_t type)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    if (MultiDoc)
        ApplyNewShapeDefaults(*MultiDoc, *shape);
    return shape;
}

bool TMultiView::PtOnSizeKnob(SPoint p, const TDgmShape &shape) const
{
    const SRect body = ShapeBodyForKnobs(shape);
    const std::int16_t midX = static_cast<std::int16_t>((long(body.Left) + body.Right) / 2);
    const std::int16_t midY = static_cast<std::int16_t>((long(body.Top) + body.Bottom) / 2);
    const bool sides = !multiViewEditingViewRulesOf(shape).sizedUpAndDownOnly;
    if (sides && inKnob(SPoint{body.Left, midY}, p))
        return true;
    if (sides && inKnob(SPoint{body.Right, midY}, p))
        return true;
    return inKnob(SPoint{midX, body.Top}, p) || inKnob(SPoint{midX, body.Bottom}, p);
}

bool TMultiView::WantsSizer(SPoint p, const TDgmShape &shape) const
{
    if (MultiDoc && MultiDoc->ConfineObjects)
        return false;
    return PtOnSizeKnob(p, shape);
}

bool TMultiView::WantsNameSizer(SPoint p, const TDgmShape &shape, const SRect &nameRect) const
{
    if (shape.Name(true).empty())
        return false;
    const std::int16_t midY = static_cast<std::int16_t>((long(nameRect.Top) + nameRect.Bottom) / 2);
    const SRect handle{static_cast<std::int16_t>(nameRect.Right - 6), static_cast<std::int16_t>(midY - 6),
                       static_cast<std::int16_t>(nameRect.Right + 2), static_cast<std::int16_t>(midY + 6)};
    return PointInRect(handle, p);
}

bool TMultiView::WantsNameMover(SPoint p, const TDgmShape &shape, const SRect &nameRect) const
{
    return !shape.Name(true).empty() && PointInRect(nameRect, p);
}

bool TMultiView::InsertLineBend(SPoint p, TDgmShape &shape)
{
    if (App)
        App->CommitLastCommand();
    if (!multiViewEditingViewRulesOf(shape).takesBends)
        return false;
    auto *line = dynamic_cast<TLine *>(&shape);
    if (!line || line->CountPoints() == 0)
        return false;
    // Near an end the click means the end, not a new bend.
    const auto near = [](SPoint a, SPoint b) { return std::abs(a.X - b.X) < 6 && std::abs(a.Y - b.Y) < 6; };
    if (near(p, line->PrntNodePos()) || near(p, line->ChldNodePos()))
        return false;
    if (!line->InsertPoint(p))
        return false;
    line->DropSmoothPoints();
    return true;
}

void TMultiView::CheckOrganizerMembership()
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    const bool browse = MultiDoc->BrowseMode();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*MultiDoc, walk, shape)) {
        shape->fParentOrganizerPanelInvisible = false;
        if (shape->fParentOrganizerID == 0 || shape->fParentOrganizerPanel == 0)
            continue;
        TDgmShape *organizer = MultiDoc->ShapeByID(shape->fParentOrganizerID);
        if (!organizer) {
            shape->fParentOrganizerID = shape->fParentOrganizerPanel = 0;
            continue;
        }
        const OrganizerFacts facts = OrganizerFactsOf(*organizer);
        const bool fixedType = facts.type == 1 || facts.type == 6 || facts.type == 9 || facts.type == 10;
        if (facts.panelCount < shape->fParentOrganizerPanel && !fixedType) {
            shape->fParentOrganizerID = shape->fParentOrganizerPanel = 0;
            if (browse && !organizer->fBrowseVisible)
                shape->fParentOrganizerPanelInvisible = true;
            continue;
        }
        if (facts.type != 9 && facts.type != 10)
            shape->fParentOrganizerPanelInvisible = facts.shownPanel != shape->fParentOrganizerPanel;
        if (organizer->fInvisible || (browse && !organizer->fBrowseVisible))
            shape->fParentOrganizerPanelInvisible = true;
    }
}
