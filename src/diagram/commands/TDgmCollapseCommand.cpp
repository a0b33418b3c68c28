/*
 * Moves the selected shapes into a child diagram and leaves one subdiagram shape in their place.
 * Doit checks the selection, has CreateSubdiagramShape make the shape and get its child diagram,
 * copies the selection, pastes it into the child, and then removes the originals while kept lines
 * are tied to the new shape. Steps report failure through the shared LastError, and the
 * fWasSelected flags carry the source's selection across the change of current diagram. A failed
 * copy or paste is taken back by undoPartialCollapse; a finished collapse cannot be undone.
 */
#include "diagram/commands/TDgmCollapseCommand.h"

#include "diagram/commands/CommandCoordinates.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The runner starts empty, and CreateSubdiagramShape then uses the ordinary properties command.
SubdiagramPropertiesRunner &runnerSlot()
{
    static SubdiagramPropertiesRunner runner;
    return runner;
}

// The catalogue's texts: 237 fewer than two selected objects, 238 a selected connection whose
// objects are both unselected.
constexpr MessageNumber kTooFewSelected = 237;
constexpr MessageNumber kConnectionNotInSelection = 238;
constexpr MessageNumber kDuplicateDiagramName = 2093;
constexpr std::int16_t kUmlMethod = 26;
constexpr std::int16_t kSequenceMethod = 10;
constexpr std::int16_t kPackageStyle = 2;
// These sizes apply when the kind's rules give no positive default.
constexpr std::int16_t kFallbackHeight = 50;
constexpr std::int16_t kFallbackWidth = 80;

bool pageNumbered(const TDgmShape &shape)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(shape.Typ);
    return rules && rules->pageNumbered;
}

// Tells whether a line of this type that crosses the selection's edge survives and is tied to the
// new shape. A type without rules is not kept.
bool keepsLines(std::int16_t type)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(type);
    return rules && rules->keptByCollapse;
}

} // namespace

TDgmCollapseCommand::TDgmCollapseCommand(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TDgmCollapseCommand::TDgmCollapseCommand(CommandNumber number, TView *view, TMultiDoc *document)
    : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

bool TDgmCollapseCommand::Offered(const TMultiDoc &doc)
{
    const std::string &type = doc.itsFileType;
    return type == "MERD" || type == "CLAS" || type == "MSTD" || type == "MTSK" || type == "MOBJ";
}

// Besides checking, this widens the selection: with A and B selected, an unselected line from A to
// C becomes selected too, so that it is copied along. The answer rests on LastError, which the
// caller must have cleared before.
bool TDgmCollapseCommand::checkSelection()
{
    TMultiDoc &doc = *fMultiDoc;
    int nodes = 0;
    for (TDgmShape *shape : CurrentDiagramShapes(doc)) {
        if (shape->DecendentOfNode() && shape->fIsSelected)
            ++nodes;
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line || !shape->DecendentOfLine())
            continue;
        const TDgmShape *n1 = doc.ShapeByID(line->fNode1ID);
        const TDgmShape *n2 = doc.ShapeByID(line->fNode2ID);
        const bool n1Selected = n1 && n1->fIsSelected;
        const bool n2Selected = n2 && n2->fIsSelected;
        if (!line->fIsSelected) {
            // Only a line with both nodes present and unselected is refused; one with a missing
            // node passes.
            if (n1Selected || n2Selected)
                line->fIsSelected = true;
        } else if (n1 && n2 && !n1Selected && !n2Selected) {
            LastError = kConnectionNotInSelection;
        }
    }
    // Being tested last, this error replaces one set for a connection.
    if (nodes < 2)
        LastError = kTooFewSelected;
    return LastError == 0;
}

// Answers false, with the shape taken out again, when the properties step ends without a usable
// child diagram. LastError is not set for that here, so cancelling ends the collapse quietly.
bool TDgmCollapseCommand::CreateSubdiagramShape()
{
    TMultiDoc &doc = *fMultiDoc;
    std::int16_t count = 0;
    SRect e{};
    doc.GetSelectionExtent(true, count, e);
    std::unique_ptr<TDgmShape> made = CloneShapeOfType(kPageShapeType);
    auto *page = dynamic_cast<TPageShape *>(made.get());
    if (!page)
        return false;
    page->fMethod = doc.Method;
    if (doc.Method == kUmlMethod)
        page->fStyle = kPackageStyle;
    // The shape is centred on the selection: edges at 100 and 300 give X 200.
    page->fPos = {NarrowCoordinate((e.Left + e.Right) / 2), NarrowCoordinate((e.Top + e.Bottom) / 2)};
    std::int16_t height = Rules().DefaultSize(DefaultSizeKey::SubdiagramHeight);
    std::int16_t width = Rules().DefaultSize(DefaultSizeKey::SubdiagramWidth);
    if (height <= 0)
        height = kFallbackHeight;
    if (width <= 0)
        width = kFallbackWidth;
    // Half the height comes first, then half the width: 25 and 40 with the fallback sizes.
    page->SetExtentRect(static_cast<std::int16_t>(height / 2), static_cast<std::int16_t>(width / 2));
    doc.SetDefaultColors(*page);
    // The new shape must stay out of the selection, or it would be copied into its own child and
    // deleted with the originals.
    page->fIsSelected = false;
    TDgmShape *raw = page;
    if (!doc.AddShapeToDiagram(made, true))
        return false;
    fNewShape = raw;
    // Finds the lowest number from 1 that no other page-numbered shape of the diagram bears: with
    // 1, 2 and 4 taken it is 3. The break leaves before the loop's increment could step past the
    // free number.
    if (doc.AutoNumbering) {
        std::int16_t number = 1;
        for (bool used = true; used; ++number) {
            used = false;
            for (TDgmShape *shape : CurrentDiagramShapes(doc))
                used = used || (shape != raw && pageNumbered(*shape) && shape->GetNumber() == number);
            if (!used)
                break;
        }
        page->fNumber = number;
    }
    page->fFirstTime = false;
    fShape = page;
    bool changed = false;
    if (const SubdiagramPropertiesRunner &runner = runnerSlot()) {
        changed = runner(*this, *page);
    } else {
        TAttrCmd properties(kCollapsePropertiesCommand, fView, fMultiDoc);
        properties.fShape = page;
        properties.Doit();
        changed = properties.Changed;
        properties.Commit();
    }
    // An accepted dialog is not enough: the shape must also point to a diagram in use, since the
    // paste goes there.
    if (!changed || page->fChildDgm <= 0 || !doc.UsedDiagram(page->fChildDgm)) {
        doc.RemoveShape(page);
        fNewShape = nullptr;
        fShape = nullptr;
        RedrawView();
        return false;
    }
    return true;
}

// Expects fWasSelected to hold the source's selection, as Doit stores it before the paste.
// LastError is saved and put back, because the calls in between may change it and the user must
// see the first cause.
void TDgmCollapseCommand::undoPartialCollapse(std::int16_t sourceDiagram)
{
    TMultiDoc &doc = *fMultiDoc;
    const MessageNumber error = LastError;
    doc.CurrentLevel = sourceDiagram;
    if (auto *page = dynamic_cast<TExplodeNode *>(fNewShape)) {
        const std::int16_t child = page->fChildDgm;
        // The link to the child is cut before the child is deleted, so the shape never refers to a
        // deleted diagram. The source diagram itself is never deleted here.
        page->fExplosionType = 0;
        page->fChildDgm = 0;
        if (child > 0 && child != sourceDiagram && doc.UsedDiagram(child))
            doc.UnlinkAndDeleteDiagram(child);
        doc.RemoveShape(fNewShape);
        fNewShape = nullptr;
    }
    doc.SetCurrentLevel(sourceDiagram);
    for (TDgmShape *shape : CurrentDiagramShapes(doc))
        shape->fIsSelected = shape->fWasSelected;
    LastError = error;
}

void TDgmCollapseCommand::Doit()
{
    if (!fMultiDoc || !fMultiDoc->CurrentShapeList())
        return;
    TMultiDoc &doc = *fMultiDoc;
    LastError = 0;
    checkSelection();
    bool made = false;
    if (LastError == 0) {
        // Kept because the paste scrolls the view to the origin; it is restored whether the
        // collapse succeeds or fails.
        const SPoint scroll = doc.fViewLink ? doc.fViewLink->ScrollBarPositions() : SPoint{0, 0};
        const std::int16_t source = doc.CurrentLevel;
        if (CreateSubdiagramShape()) {
            made = true;
            auto *page = static_cast<TExplodeNode *>(fNewShape);
            doc.CopySelectedShapes();
            // Remembers the selection of the source, from which both the success path and
            // undoPartialCollapse set it again after the switch to the child.
            for (TDgmShape *shape : CurrentDiagramShapes(doc))
                shape->fWasSelected = shape->fIsSelected;
            const std::int16_t child = page->fChildDgm;
            if (LastError == 0) {
                // From here the child is the current diagram, so the paste goes into it.
                doc.CurrentLevel = child;
                page->fExplosionType = doc.itsExplosionType;
                // The child holds the clipboard's shapes.
                SizeCollapsedChild(doc, *doc.UsedDiagram(child));
                if (doc.fViewLink)
                    doc.fViewLink->SetScrollBarPositions({0, 0});
                doc.PasteShapes();
            }
            // Catches an error of the copy as well as one of the paste.
            if (LastError == 0) {
                doc.SetCurrentLevel(source);
                for (TDgmShape *shape : CurrentDiagramShapes(doc))
                    shape->fIsSelected = shape->fWasSelected;
                // This must precede the removal, which clears the explosion types of the originals
                // that are read here.
                shareMovedExplosions(child);
                removeCollapsedShapes();
                doc.SetCurrentLevel(source);
            } else {
                // Nothing half-done stays: the new shape and its child go, the source diagram is
                // shown again as it was, and the user is told why.
                undoPartialCollapse(source);
                made = false;
            }
        }
        if (doc.fViewLink)
            doc.fViewLink->SetScrollBarPositions(scroll);
    }
    if (LastError != 0) {
        RefuseCollapse(doc);
    } else if (made) {
        doc.BumpChangeCount();
        const auto *page = static_cast<const TExplodeNode *>(fNewShape);
        // A name that is already in use does not take the collapse back; it only sets LastError.
        if (!doc.IsDiagramNameUnique(page->fChildDgm))
            LastError = kDuplicateDiagramName;
    }
    RedrawView();
}

// Gives the pasted subdiagram shapes the explosions of their originals, matched by entry name. If
// a selected shape explodes to diagram 4 and the child is 7, its copy in 7 points to 4, and the
// parent of 4 becomes 7 when the explosion is of the document's own type. Each copy of the same
// name gets the same target.
void TDgmCollapseCommand::shareMovedExplosions(std::int16_t childDiagram)
{
    TMultiDoc &doc = *fMultiDoc;
    const DgmRec *child = doc.UsedDiagram(childDiagram);
    if (!child || !child->ShapeList)
        return;
    for (TDgmShape *shape : CurrentDiagramShapes(doc)) {
        auto *moved = dynamic_cast<TExplodeNode *>(shape);
        if (!moved || shape == fNewShape || shape->Typ != kPageShapeType || !shape->fIsSelected)
            continue;
        const std::string name = moved->EntryName();
        for (const auto &candidate : child->ShapeList->Shapes()) {
            auto *copy = dynamic_cast<TExplodeNode *>(candidate.get());
            if (!copy || copy->Typ != kPageShapeType || copy->EntryName() != name)
                continue;
            copy->fExplosionType = moved->fExplosionType;
            copy->fChildDgm = moved->fChildDgm;
            if (moved->fExplosionType == doc.itsExplosionType)
                if (DgmRec *grandChild = doc.UsedDiagram(moved->fChildDgm))
                    grandChild->ParentDiagramID = childDiagram;
        }
    }
}

// Ties one end to the new shape, aiming from the line's point next to that end, which is why two
// points are needed. Half the shape's height is passed as the rise, except for one file type and
// method, where the end keeps the height of that neighbouring point.
void TDgmCollapseCommand::reattachEnd(TDgmShape &shape, bool atStart)
{
    auto *line = dynamic_cast<TLine *>(&shape);
    if (!line || !fNewShape)
        return;
    const std::vector<SPoint> points = line->Points();
    if (points.size() < 2)
        return;
    std::optional<int> rise;
    if (!(fMultiDoc->itsFileType == "MOBJ" && fMultiDoc->Method == kSequenceMethod))
        rise = (fNewShape->fExtentRect.Bottom - fNewShape->fExtentRect.Top) / 2;
    ReattachCollapsedEnd(*this, *line, *fNewShape, atStart, atStart ? points[1] : points[points.size() - 2], rise,
                         false);
}

// Lines with one end in the selection are reattached, which also deselects them, so the deletion
// at the end passes them by. Lines with both ends selected stay selected and go with their nodes.
void TDgmCollapseCommand::removeCollapsedShapes()
{
    TMultiDoc &doc = *fMultiDoc;
    for (TDgmShape *shape : CurrentDiagramShapes(doc)) {
        if (!shape->fIsSelected)
            continue;
        if (auto *node = dynamic_cast<TExplodeNode *>(shape); node && shape != fNewShape && shape->Typ == kPageShapeType
                                                              && node->fExplosionType == doc.itsExplosionType) {
            node->fExplosionType = 0; // its child diagram now belongs to the copy
            continue;
        }
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line || !keepsLines(shape->Typ))
            continue;
        const TDgmShape *n1 = doc.ShapeByID(line->fNode1ID);
        const TDgmShape *n2 = doc.ShapeByID(line->fNode2ID);
        // A missing node counts as an end outside the selection: the end at the selected node
        // moves to the new shape.
        if (!n1 && n2 && n2->fIsSelected) {
            reattachEnd(*line, false);
        } else if (n1 && n1->fIsSelected && !n2) {
            reattachEnd(*line, true);
        } else if (n1 && n2) {
            const bool s1 = n1->fIsSelected, s2 = n2->fIsSelected;
            if (s1 && !s2)
                reattachEnd(*line, true);
            else if (!s1 && s2)
                reattachEnd(*line, false);
        }
    }
    for (TDgmShape *shape : CurrentDiagramShapes(doc))
        shape->fWasSelected = false;
    doc.DeleteSelectedShapes();
}

// Hands back the runner used before, so a caller can put it back later; an empty one restores the
// properties command.
SubdiagramPropertiesRunner SetSubdiagramPropertiesRunner(SubdiagramPropertiesRunner runner)
{
    SubdiagramPropertiesRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

// Sets the pages needed for the clipboard's extent, from 1 to 30 each way: a width of 1000 on
// pages 600 wide gives 1000 / 600 + 1 = 2. The page size is raised to at least 1 to avoid dividing
// by zero.
void SizeCollapsedChild(TMultiDoc &doc, DgmRec &child)
{
    const int wide = std::max<int>(doc.PageWide, 1), high = std::max<int>(doc.PageHigh, 1);
    child.HPages = static_cast<std::int16_t>(std::clamp(doc.ClipSize.X / wide + 1, 1, 30));
    child.VPages = static_cast<std::int16_t>(std::clamp(doc.ClipSize.Y / high + 1, 1, 30));
    if (doc.fViewLink)
        doc.fViewLink->ResizeImage(child.HPages * wide, child.VPages * high);
}

// Builds a point just off the shape's centre on the side of toward and lets PtOnBorder work from
// it. With the centre at (200,100), toward (400,300) and a rise of 25, it starts at (201,125).
// Without a rise, Y stays that of toward.
void ReattachCollapsedEnd(TMultiCmd &command, TLine &line, TDgmShape &newShape, bool atStart, SPoint toward,
                          std::optional<int> rise, bool freed)
{
    SPoint p = toward;
    p.X = newShape.fPos.X < toward.X ? NarrowCoordinate(newShape.fPos.X + 1) : NarrowCoordinate(newShape.fPos.X - 1);
    if (rise)
        p.Y = newShape.fPos.Y < toward.Y ? NarrowCoordinate(newShape.fPos.Y + *rise)
                                         : NarrowCoordinate(newShape.fPos.Y - *rise);
    PtOnBorder(command, p, newShape);
    if (atStart)
        line.SetPrntNodePos(p);
    else
        line.SetChldNodePos(p);
    line.CalcArrows(line.fSmoothing);
    // With freed set, the old node's number is cleared before AttachLine ties the end anew.
    if (freed)
        (atStart ? line.fNode1ID : line.fNode2ID) = 0;
    AttachLine(command, line, newShape, atStart, p);
    // A line left selected would be deleted by removeCollapsedShapes.
    line.fIsSelected = false;
    // What hangs on the line (an object message's couples) follows its new end.
    command.Rules().LineChanged(line, LineChange::Reattached);
}

// Drops the whole selection, including lines that checkSelection added, and then shows LastError.
// The flags are cleared shape by shape too, so this also works without a view.
void RefuseCollapse(TMultiDoc &doc)
{
    if (doc.fViewLink)
        doc.fViewLink->DeselectAll();
    for (TDgmShape *shape : CurrentDiagramShapes(doc))
        shape->fIsSelected = false;
    doc.UpdateSelectionState();
    ShowLastError();
}
