#include "classmodel/commands/TERDSketch.h"

#include "classmodel/commands/TERDAttrCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/commands/CommandView.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/MsgB.h"
#include "runtime/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <set>

namespace {

constexpr std::int16_t kChildDiagramExplosion = 5;

std::int16_t half(std::int16_t size)
{
    return static_cast<std::int16_t>(size / 2);
}

SRect spanned(SPoint a, SPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The types whose properties dialog opens when they are drawn.
bool promptsOnCreation(std::int16_t type)
{
    return type == kEntityType || type == kRelationType || type == kPageShapeType || type == kIsAType
           || type == kUserSymbolType || type == kPathType;
}

} // namespace

std::int16_t NextSubdiagramNumber(TMultiDoc &document)
{
    std::set<std::int16_t> used;
    if (document.CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape))
            if (shape->Typ == kPageShapeType)
                used.insert(shape->GetNumber());
    }
    std::int16_t number = 1;
    while (used.count(number) && number < 32767)
        ++number;
    return number;
}

TERDSketch::TERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape) : TERDCommand(kSketchLineCommand, view)
{
    ContinuesLine = view.LineInProgress;
    fFinishedConnectionsAtStart = fERDDoc.FinishedConnections;
    if (newShape) {
        fNewShape = std::move(newShape);
        fShape = fNewShape.get();
        fShape->fFirstTime = true;
    } else if (ContinuesLine) {
        fShape = view.LineShape;
    }
    fConstrainsMouse = true;
    if (!fShape)
        return;
    fERDDoc.SelectedShape = fShape;
    fERDDoc.AnySelected = fERDDoc.SingleSelected = true;
    if (isLine()) {
        // A line belongs to the document once added, and the document may take it out while this
        // command still knows it: its drawing ended on a node and its new properties were
        // cancelled, or the drawing was abandoned. Holding it lets the document clear fShape.
        HoldShape(fERDDoc, &fShape);
        auto *line = static_cast<TLine *>(fShape);
        view.LineInProgress = true;
        view.LineShape = line;
        line->fLineDrawing = true;
        fCanUndo = false;
    }
}

TERDSketch::~TERDSketch()
{
    ReleaseShapeHold(&fShape);
}

bool TERDSketch::isLine() const
{
    return fShape && (fShape->Typ == kLineSegmentType || fShape->Typ == kConnectionType);
}

TCommand *TERDSketch::TrackMouse(TrackPhase phase, SPoint anchor, SPoint previous, SPoint next, bool mouseDidMove)
{
    TMultiCmd::TrackMouse(phase, anchor, previous, next, mouseDidMove);
    if (!fShape)
        return nullptr;
    UnzoomPoint(anchor);
    UnzoomPoint(next);
    if (phase != TrackPress && fOutlineShown)
        toggleOutline();
    const SPoint point = phase == TrackPress ? anchor : next;
    fShape->fPos = point;
    setTrackedExtent(phase, anchor, point);
    if (isLine())
        trackLinePoints(phase, anchor, point);
    // Adding the point may have ended the drawing and taken the line away (cancelled properties).
    if (fShape && fShape->Typ == kTextType && fERDDoc.GridOn) {
        fShape->fPos.X = static_cast<std::int16_t>(fShape->fPos.X / 6 * 6);
        fShape->fPos.Y = static_cast<std::int16_t>(fShape->fPos.Y / 12 * 12);
        fShape->AlignText();
    }
    if (phase != TrackRelease && fShape)
        toggleOutline();
    return this;
}

void TERDSketch::setTrackedExtent(TrackPhase phase, SPoint anchor, SPoint point)
{
    TDgmShape &shape = *fShape;
    const ERDDocRec &rec = fERDDoc.Rec;
    switch (shape.Typ) {
    case kCaptionType:
        shape.SetExtentRect(100, 100);
        break;
    case kUserSymbolType:
        if (auto *symbol = dynamic_cast<TUserSymbol *>(&shape))
            symbol->SetExtent();
        break;
    case kEntityType:
        shape.SetExtentRect(half(rec.EntityHeight), half(rec.EntityWidth));
        if (auto *entity = dynamic_cast<TEntity *>(&shape)) {
            entity->fShowAttributes = rec.ShowAttributes;
            entity->fShowOperations = rec.ShowOperations;
            entity->fRoundedClass = rec.RoundedClass;
        }
        break;
    case kRelationType:
        shape.SetExtentRect(half(rec.RelationHeight), half(rec.RelationWidth));
        if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
            const SRect e = shape.fExtentRect;
            relation->fRelationRect = e;
            const std::int16_t dx = static_cast<std::int16_t>(rec.RelationWidth / 4);
            const std::int16_t dy = static_cast<std::int16_t>(rec.RelationHeight / 4);
            relation->fTextRect = {static_cast<std::int16_t>(e.Left + dx), static_cast<std::int16_t>(e.Top + dy),
                                   static_cast<std::int16_t>(e.Right - dx), static_cast<std::int16_t>(e.Bottom - dy)};
            relation->fInverseTextRect = relation->fTextRect;
            relation->fInverseTextRect.Top = point.Y;
            // The name stands above the diamond's centre line and the inverse name below it.
            if (rec.DisplayInverseRelations)
                relation->fTextRect.Bottom = point.Y;
        }
        break;
    case kPageShapeType:
        shape.SetExtentRect(half(rec.SubdiagramHeight), half(rec.SubdiagramWidth));
        break;
    case kIsAType:
        shape.SetExtentRect(9, 9);
        break;
    case kPathType:
        shape.SetExtentRect(9, 9);
        if (auto *path = dynamic_cast<TPath *>(&shape))
            path->fPathRect = shape.fExtentRect;
        break;
    case kConnectionType:
        shape.fExtentRect = spanned(anchor, point);
        if (phase == TrackPress && !ContinuesLine) {
            auto &line = static_cast<TLine &>(shape);
            line.fNode1Head = fERDDoc.Head1Default;
            line.fNode2Head = fERDDoc.Head2Default;
            line.fStyle = fERDDoc.LineStyleDefault;
        }
        break;
    case kLineSegmentType:
        shape.fExtentRect = spanned(anchor, point);
        static_cast<TLine &>(shape).fStyle = fERDDoc.LineStyleDefault;
        break;
    default:
        shape.fExtentRect = spanned(anchor, point);
        break;
    }
}

void TERDSketch::trackLinePoints(TrackPhase phase, SPoint anchor, SPoint point)
{
    auto *line = static_cast<TLine *>(fShape);
    TypedBlock &list = line->fPointlst;
    const bool connection = line->Typ == kConnectionType;
    auto add = [this, &list, connection](SPoint p) {
        if (connection)
            AddConnectorPoint(*this, list, p);
        else
            AddSketchPoint(*this, list, p);
    };
    switch (phase) {
    case TrackPress:
        if (ContinuesLine)
            add(anchor);
        break;
    case TrackMove:
        if (fERDView.LineInProgress && line->CountPoints() > 0)
            SetPointlstItem(list, point, line->CountPoints());
        break;
    case TrackRelease:
        if (!ContinuesLine) {
            add(anchor);
            add(point);
        }
        break;
    }
    if (!fShape)
        return; // the point ended the drawing, and the line went with its cancelled properties
    if (connection && !fERDView.LineInProgress && line->fLineDrawing) {
        line->fLineDrawing = false;
        fERDView.SelectShape(*line, true);
        fERDDoc.SelectedShape = line;
    }
}

void TERDSketch::toggleOutline()
{
    if (!fOutlineShown) {
        fOutlinePoints.clear();
        if (isLine()) {
            const auto *line = static_cast<const TLine *>(fShape);
            fOutlinePoints = line->Points();
            if (fOutlinePoints.empty())
                fOutlinePoints = {SPoint{fShape->fExtentRect.Left, fShape->fExtentRect.Top},
                                  SPoint{fShape->fExtentRect.Right, fShape->fExtentRect.Bottom}};
        } else {
            fOutlineRect = fShape->GetExtent();
        }
    }
    if (fOutlinePoints.empty())
        ToggleFeedbackRect(*this, fOutlineRect);
    else
        ToggleFeedbackPolyline(*this, fOutlinePoints);
    fOutlineShown = !fOutlineShown;
}

void TERDSketch::AddNewShape()
{
    if (!fNewShape)
        return;
    TDgmShape *shape = fNewShape.get();
    std::unique_ptr<TDgmShape> owned = std::move(fNewShape);
    const bool added = fERDDoc.AddShapeToDiagram(owned, true);
    if (!added) {
        fNewShape = std::move(owned);
        fShape = shape;
        DropNewShape();
        return;
    }
    fShape = shape;
    if (LastError != 0) {
        DropNewShape();
        return;
    }
    if (!isLine()) {
        fERDView.SelectShape(*shape, true);
        fERDDoc.SelectedShape = shape;
    }
    RedrawView();
}

void TERDSketch::promptForProperties()
{
    if (!fShape || !fERDView.PromptForAttributes() || !ERDViewCommandAvailable(kPropertiesCommand)
        || !ERDPropertiesDialogAvailable(fERDDoc, *fShape, kPropertiesCommand))
        return;
    fERDDoc.UpdateSelectionState();
    std::unique_ptr<TCommand> properties = MakeERDViewCommand(fERDView, kPropertiesCommand, false);
    if (!properties)
        return;
    properties->Doit();
    properties->Commit();
}

void TERDSketch::Doit()
{
    // Names and role texts are placed by the document's settings (names cling).
    CurrentShapeDocumentScope shapesAsk(&fERDDoc.ShapeApi());
    if (!fShape)
        return;
    const std::int16_t type = fShape->Typ;
    if (isLine()) {
        fShape->CalcExtent();
    } else if (type == kPageShapeType && fERDDoc.AutoNumbering) {
        if (auto *page = dynamic_cast<TExplodeNode *>(fShape))
            page->fNumber = NextSubdiagramNumber(fERDDoc);
    }
    if (type != kConnectionType)
        fERDView.MoveShapeIntoView(*fShape);
    if (ContinuesLine)
        RedrawView();
    else
        AddNewShape();

    if (fShape && !fCancelled && promptsOnCreation(type)) {
        promptForProperties();
        if (type == kPageShapeType && fShape)
            if (auto *page = dynamic_cast<TExplodeNode *>(fShape)) {
                KeptExplosionKind = page->fExplosionType;
                KeptExplosionTarget = page->fChildDgm;
            }
    }
    // When this press ended the drawing, the document has already asked for the properties.
    if (fShape && !fCancelled && type == kConnectionType && !fERDView.LineInProgress
        && fERDDoc.FinishedConnections == fFinishedConnectionsAtStart) {
        promptForProperties();
        if (fShape && !fShape->fCancelNewShape) {
            fShape->CenterName();
            fShape->CalcArrows(fERDDoc.Smoothing);
        }
        RedrawView();
    }
    fERDDoc.UpdateSelectionState();
    if (fShape && !fCancelled) {
        if (fShape->fCancelNewShape) {
            // The dialog of a new shape was cancelled: the shape goes, and so does the undo.
            DropNewShape();
            fERDDoc.UpdateSelectionState();
            RedrawView();
        } else {
            fERDDoc.BumpChangeCount();
        }
    }
    fERDView.SetHighlight(hlOff, hlOn);
}

void TERDSketch::Undoit()
{
    if (fCancelled || !fShape)
        return;
    if (auto *page = dynamic_cast<TExplodeNode *>(fShape);
        page && fShape->Typ == kPageShapeType && page->fExplosionType == kChildDiagramExplosion)
        SetNodeExplosion(*this, 0, 0);
    fERDView.DeselectAll();
    fNewShape = RemoveShapeAndRedraw();
    fERDDoc.UpdateSelectionState();
}

void TERDSketch::Redoit()
{
    if (fCancelled || !fShape)
        return;
    fERDView.DeselectAll();
    AddNewShape();
    if (fShape && fShape->Typ == kPageShapeType && fERDView.PromptForAttributes())
        SetNodeExplosion(*this, KeptExplosionKind, KeptExplosionTarget);
    fERDDoc.UpdateSelectionState();
}
