/*
 * Places couples on links and keeps them there. FindCoupleLink matches a press to a link and gives
 * the position along it; AddCoupleAt stores both in the new couple and enters the couple in the
 * link's list. RepositionLinkCouples walks that list once the link has moved.
 */
#include "structured/sc/SCCouples.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <algorithm>

namespace {

SRect grown(SRect r, int by)
{
    auto at = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    return {at(r.Left - by), at(r.Top - by), at(r.Right + by), at(r.Bottom + by)};
}

} // namespace

bool FindCoupleLink(TSCDoc &document, SPoint p, std::int16_t &linkID, float &position)
{
    linkID = 0;
    position = 0;
    if (!document.CurrentShapeList())
        return false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        auto *link = dynamic_cast<TLink *>(shape);
        if (!link || link->fInvisible || link->CountPoints() < 2)
            continue;
        // A library link takes couples while the chart shows its library links. The document's
        // own switch decides: during a press no document is current for the shapes, so the
        // link's drawing test would call every library link hidden.
        if (link->fLibraryLink && !document.Rec.ShowLibLinks)
            continue;
        // The link is taken as the straight line from its first to its last point; points in
        // between are not looked at.
        const SPoint first{link->GetPointX(1), link->GetPointY(1)};
        const std::int16_t last = link->CountPoints();
        const SPoint end{link->GetPointX(last), link->GetPointY(last)};
        if (!PointInRect(grown(link->GetExtent(), 5), p) || !PointNearSegment(first, end, p))
            continue;
        linkID = link->fIdentifier;
        // The share of the way down, not clamped: on a link from Y 100 to Y 300 a press at Y 150
        // gives 0.25. A level link would divide by zero, hence its fixed value.
        position = end.Y == first.Y ? 1.0f : static_cast<float>(p.Y - first.Y) / static_cast<float>(end.Y - first.Y);
    }
    return linkID != 0;
}

TDgmShape *AddCoupleAt(TSCView &view, SPoint p)
{
    TSCDoc &document = view.SCDoc();
    std::int16_t linkID = 0;
    float position = 0;
    if (!FindCoupleLink(document, p, linkID, position))
        return nullptr;
    auto *link = dynamic_cast<TLink *>(document.ShapeByID(linkID));
    std::unique_ptr<TDgmShape> made = view.ChooseShape(SCTool::Couple);
    auto *couple = dynamic_cast<TCouple *>(made.get());
    if (!link || !couple)
        return nullptr;
    couple->fPos = p;
    couple->fFirstTime = true;
    if (!document.AddShapeToDiagram(made, true))
        return nullptr;
    // The couple has its identifier only once it was added, so both sides of the tie, fLinkID and
    // the link's list, are set here, before PositionCouple runs.
    couple->fLinkID = linkID;
    AddToIDlst(link->fCoupleLst, couple->fIdentifier, true);
    couple->SetRelativeLinkPos(position);
    // An error from placing the couple does not count here; the earlier value is put back.
    const MessageNumber kept = LastError;
    document.PositionCouple(*couple);
    LastError = kept;
    view.DeselectAll();
    view.SelectShape(*couple, true);
    document.SelectedShape = couple;
    document.UpdateSelectionState();
    document.BumpChangeCount();
    view.ForceRedraw();
    return couple;
}

void RepositionLinkCouples(TSCDoc &document, TDgmShape &shape)
{
    auto *link = dynamic_cast<TLink *>(&shape);
    if (!link)
        return;
    const MessageNumber kept = LastError;
    // Identifiers that lead to no shape are skipped.
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, link->fCoupleLst, id))
        if (TDgmShape *couple = document.ShapeByID(id))
            document.PositionCouple(*couple);
    LastError = kept;
}
