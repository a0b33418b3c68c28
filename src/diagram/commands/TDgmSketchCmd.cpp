/*
 * Sketches a new shape, or the next stretch of a line, and puts it into the diagram. A line can
 * take several commands: the view's LineInProgress and LineShape carry it from one to the next,
 * and a continuing command works on that line instead of a shape of its own. TrackMouse updates
 * position, extent, points and outline; Doit then adds the shape, asks for properties and drops it
 * if they were cancelled. Ownership passes between fNewShape and the document while fShape keeps
 * pointing at the shape, and fShape can become null whenever a line is taken away. Small virtual
 * methods let a diagram kind adjust single steps.
 */
#include "diagram/commands/TDgmSketchCmd.h"

#include "diagram/commands/CommandView.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "diagram/model/NewLineChanges.h"

#include <algorithm>

TDgmSketchCmd::TDgmSketchCmd(TMultiView &view, std::unique_ptr<TDgmShape> newShape, std::int16_t connectorType,
                             std::int16_t explodingType, std::int16_t childExplosion)
    : TMultiCmd(kSketchLineCommand, &view), fSketchView(view), fConnectorType(connectorType),
      fExplodingType(explodingType), fChildExplosion(childExplosion)
{
    TMultiDoc &document = *fMultiDoc;
    // Read before this constructor sets LineInProgress itself; afterwards a new line would look
    // like a continued one.
    ContinuesLine = view.LineInProgress;
    if (newShape) {
        // Forgets the connector asked about last, so this one gets its properties dialog.
        NoteConnectorPropertiesAsked(nullptr);
        fNewShape = std::move(newShape);
        fShape = fNewShape.get();
        fShape->fFirstTime = true;
    } else if (ContinuesLine) {
        fShape = view.LineShape;
    }
    fConstrainsMouse = true;
    // With neither a new shape nor a line in progress the command stays empty: TrackMouse returns
    // null and Doit does nothing.
    if (!fShape)
        return;
    document.SelectedShape = fShape;
    document.AnySelected = document.SingleSelected = true;
    if (isLine()) {
        // The document may take the line out while this command still knows it (its drawing
        // ended on a node and its new properties were cancelled): the hold clears fShape then.
        HoldShape(document, &fShape);
        auto *line = static_cast<TLine *>(fShape);
        view.LineInProgress = true;
        view.LineShape = line;
        line->fLineDrawing = true;
        fCanUndo = false;
        if (fNewShape)
            NoteNewLineStart(document, line);
    }
}

TDgmSketchCmd::~TDgmSketchCmd()
{
    // The hold contains the address of this member, so it has to end before the command is gone.
    ReleaseShapeHold(&fShape);
}

bool TDgmSketchCmd::isLine() const
{
    // The casts to TLine in this class rely on this test, so a type added here must be a TLine.
    return fShape && (fShape->Typ == kLineSegmentType || fShape->Typ == fConnectorType);
}

TCommand *TDgmSketchCmd::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    if (!fShape)
        return nullptr;
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    // Erased before the shape changes; toggleOutline uses the outline it stored, not the shape's
    // new one.
    if (phase != TrackPress && fOutlineShown)
        toggleOutline();
    const SPoint point = trackedPoint(phase, anchor, phase == TrackPress ? anchor : next);
    fShape->fPos = point;
    setTrackedExtent(phase, anchor, point);
    if (isLine())
        trackLinePoints(phase, anchor, point);
    // Adding the point may have ended the drawing and taken the line away (cancelled properties).
    if (fShape && fShape->Typ == kTextType && fMultiDoc->GridOn) {
        // Integer division snaps text to a grid of 6 by 12: a position of (47, 31) becomes (42,
        // 24).
        fShape->fPos.X = static_cast<std::int16_t>(fShape->fPos.X / 6 * 6);
        fShape->fPos.Y = static_cast<std::int16_t>(fShape->fPos.Y / 12 * 12);
        fShape->AlignText();
    }
    if (phase != TrackRelease && fShape)
        toggleOutline();
    return this;
}

SRect TDgmSketchCmd::spanned(SPoint a, SPoint b)
{
    // The corners are sorted, so the drag may go in any direction: (80, 20) and (30, 60) give left
    // 30, top 20, right 80, bottom 60.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

void TDgmSketchCmd::setSharedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    // A kind's own extent rule replaces everything below, including the connector defaults.
    if (const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ); rules && rules->sketchExtent) {
        rules->sketchExtent(*this, shape, anchor, point);
        return;
    }
    shape.fExtentRect = spanned(anchor, point);
    // Heads and style are taken from the document only at the press that starts a connector, so
    // continuing one leaves its own settings alone.
    if (shape.Typ == fConnectorType && phase == TrackPress && !ContinuesLine) {
        auto &line = static_cast<TLine &>(shape);
        line.fNode1Head = fMultiDoc->Head1Default;
        line.fNode2Head = fMultiDoc->Head2Default;
        line.fStyle = fMultiDoc->LineStyleDefault;
    }
}

SPoint TDgmSketchCmd::trackedPoint(TrackPhase phase, SPoint anchor, SPoint point)
{
    (void)phase;
    (void)anchor;
    // The result serves as the shape's position, its extent and its line point, so an override
    // shifts all of them together.
    return point;
}

void TDgmSketchCmd::addConnectorPoint(TypedBlock &list, SPoint point)
{
    AddConnectorPoint(*this, list, point);
}

SPoint TDgmSketchCmd::followingPoint(const TLine &line, SPoint point)
{
    (void)line;
    // Used while the mouse moves, for the line's last point only.
    return point;
}

bool TDgmSketchCmd::endsAtRelease(const TLine &line, SPoint point)
{
    (void)line;
    (void)point;
    // When an override returns true, trackLinePoints adds the release point a second time.
    return false;
}

void TDgmSketchCmd::connectorDrawingEnded(TLine &line)
{
    // The flag makes this take effect once per line, however often tracking reports the end.
    if (!line.fLineDrawing)
        return;
    line.fLineDrawing = false;
    fSketchView.SelectShape(line, true);
    fMultiDoc->SelectedShape = &line;
}

void TDgmSketchCmd::trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point)
{
    auto *line = static_cast<TLine *>(fShape);
    TypedBlock &list = line->fPointlst;
    const bool connector = line->Typ == fConnectorType;
    auto add = [this, &list, connector](SPoint p) {
        if (connector)
            addConnectorPoint(list, p);
        else
            AddSketchPoint(*this, list, p);
    };
    switch (phase) {
    case TrackPress:
        // A continued line gets its next point at the press. A new line gets nothing until the
        // release, which adds both the press point and the release point.
        if (ContinuesLine) {
            add(anchor);
            shapesChanged();
        }
        break;
    case TrackMove:
        // A new line has no points yet during the move, so only a continued one has a last point
        // to follow the mouse.
        if (fSketchView.LineInProgress && line->CountPoints() > 0)
            SetPointlstItem(list, followingPoint(*line, point), line->CountPoints());
        break;
    case TrackRelease:
        if (!ContinuesLine) {
            add(anchor);
            add(point);
            // fShape is tested before the line is read, because adding the point may have removed
            // the line.
            if (connector && fShape && endsAtRelease(*line, point))
                add(point);
        }
        break;
    }
    if (!fShape)
        return; // the point ended the drawing, and the line went with its cancelled properties
    if (connector && !fSketchView.LineInProgress)
        connectorDrawingEnded(*line);
}

void TDgmSketchCmd::toggleOutline()
{
    // The outline is captured only when it is about to be shown. Hiding toggles the stored one
    // again, even if the shape has changed since.
    if (!fOutlineShown) {
        fOutlinePoints.clear();
        if (isLine()) {
            const auto *line = static_cast<const TLine *>(fShape);
            fOutlinePoints = line->Points();
            // A new line without points is shown as a straight stroke between two corners of its
            // extent.
            if (fOutlinePoints.empty())
                fOutlinePoints = {SPoint{fShape->fExtentRect.Left, fShape->fExtentRect.Top},
                                  SPoint{fShape->fExtentRect.Right, fShape->fExtentRect.Bottom}};
        } else {
            fOutlineRect = fShape->GetExtent();
        }
    }
    // The outline is drawn on the overlay, over the picture, and leaves the picture untouched.
    if (fOutlinePoints.empty())
        ToggleFeedbackRect(*this, fOutlineRect);
    else
        ToggleFeedbackPolyline(*this, fOutlinePoints);
    fOutlineShown = !fOutlineShown;
}

void TDgmSketchCmd::addNewShape()
{
    // Nothing is owned when the shape is already in the diagram, so a second call has no effect.
    if (!fNewShape)
        return;
    TDgmShape *shape = fNewShape.get();
    std::unique_ptr<TDgmShape> owned = std::move(fNewShape);
    const bool added = fMultiDoc->AddShapeToDiagram(owned, true);
    if (!added) {
        // After a refusal the shape is taken back from the local pointer, so the command owns it
        // again when DropNewShape runs.
        fNewShape = std::move(owned);
        fShape = shape;
        DropNewShape();
        return;
    }
    fShape = shape;
    // The document may take the shape and still report an error; it is dropped then too.
    if (LastError != 0) {
        DropNewShape();
        return;
    }
    newShapeAdded(*shape);
    // Lines are left out, as their drawing may still go on; a connector is selected by
    // connectorDrawingEnded.
    if (!isLine()) {
        fSketchView.SelectShape(*shape, true);
        fMultiDoc->SelectedShape = shape;
    }
    RedrawView();
}

void TDgmSketchCmd::newShapeAdded(TDgmShape &shape)
{
    (void)shape;
}

void TDgmSketchCmd::prepareNewNode(TDgmShape &shape)
{
    (void)shape;
}

bool TDgmSketchCmd::acceptsNewShape(std::int16_t type)
{
    (void)type;
    // When an override returns false, Doit stops before adding the shape, and the command goes on
    // owning it.
    return true;
}

bool TDgmSketchCmd::promptsOnCreation(std::int16_t type) const
{
    (void)type;
    return false;
}

void TDgmSketchCmd::Doit()
{
    TMultiDoc &document = *fMultiDoc;
    // Names and role texts are placed by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&document.ShapeApi());
    if (!fShape)
        return;
    // Kept by value, since fShape may be null after the shape is added or a dialog is cancelled.
    const std::int16_t type = fShape->Typ;
    // The three cases exclude each other: an exploding node that is numbered automatically does
    // not pass through prepareNewNode.
    if (isLine()) {
        fShape->CalcExtent();
    } else if (type == fExplodingType && document.AutoNumbering) {
        if (auto *node = dynamic_cast<TExplodeNode *>(fShape))
            node->fNumber = nextNodeNumber();
    } else {
        prepareNewNode(*fShape);
    }
    if (type != fConnectorType)
        fSketchView.MoveShapeIntoView(*fShape);
    if (!acceptsNewShape(type))
        return;
    // A continued line already belongs to the diagram and only needs redrawing.
    if (ContinuesLine)
        RedrawView();
    else
        addNewShape();

    if (fShape && !fCancelled && promptsOnCreation(type)) {
        promptForProperties();
        if (type == fExplodingType && fShape)
            if (auto *node = dynamic_cast<TExplodeNode *>(fShape)) {
                // What the dialog chose is remembered, because Undoit clears the node's explosion
                // and Redoit has to set it again.
                KeptExplosionKind = node->fExplosionType;
                KeptExplosionTarget = node->fChildDgm;
            }
    }
    if (fShape && !fCancelled && type == fConnectorType && !fSketchView.LineInProgress
        && !static_cast<TLine *>(fShape)->fLineDrawing) {
        if (!ConnectorPropertiesAsked(fShape)) {
            // Noted before the dialog opens, so the same connector is not asked about twice.
            NoteConnectorPropertiesAsked(fShape);
            promptForProperties();
        }
        // The dialog may have removed the line, hence the new test of fShape.
        if (fShape && !fShape->fCancelNewShape) {
            fShape->CenterName();
            fShape->CalcExtent();
            auto *line = static_cast<TLine *>(fShape);
            if (!document.Smoothing || line->CountPoints() == 2)
                fShape->CalcArrows(document.Smoothing);
        }
        shapesChanged();
        RedrawView();
    }
    document.UpdateSelectionState();
    if (fShape && !fCancelled) {
        // A cancelled shape leaves the change count alone; only a kept one raises it.
        if (fShape->fCancelNewShape) {
            // The new shape's first dialog was cancelled: it goes, and nothing is left to undo.
            DropNewShape();
            document.UpdateSelectionState();
            shapesChanged();
            RedrawView();
        } else {
            document.BumpChangeCount();
        }
    }
    fSketchView.SetHighlight(hlOff, hlOn);
}

void TDgmSketchCmd::Undoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    // The explosion is cleared while the node is still in the diagram, and only when it is of the
    // kind this command was given.
    if (auto *node = dynamic_cast<TExplodeNode *>(fShape);
        node && fShape->Typ == fExplodingType && node->fExplosionType == fChildExplosion)
        SetNodeExplosion(*this, 0, 0);
    fSketchView.DeselectAll();
    // Ownership returns to the command here; without it addNewShape would find nothing to add on
    // redo.
    fNewShape = RemoveShapeAndRedraw();
    fMultiDoc->UpdateSelectionState();
    shapesChanged();
}

void TDgmSketchCmd::Redoit()
{
    if (fCancelled || !fShape || ContinuesLine)
        return;
    // Restored only if Doit remembered an explosion, and before the shape goes back into the
    // diagram.
    if (fShape->Typ == fExplodingType && fSketchView.PromptForAttributes() && KeptExplosionKind != 0)
        SetNodeExplosion(*this, KeptExplosionKind, KeptExplosionTarget);
    fSketchView.DeselectAll();
    addNewShape();
    fMultiDoc->UpdateSelectionState();
    shapesChanged();
}
