// Organize: snaps the nodes of the current diagram to the grid, routes the connecting lines
// between boxes as horizontal and vertical segments on a 12-pixel track grid, keeps lines that
// share a node side apart and puts loose line ends back on their nodes. Not undoable.
// TMultiDoc's members for Organize: they snap through the view and reattach lines with a drag
// command, so they stand with the window's menus above the commands.

#include "diagram/model/TMultiDoc.h"

#include "diagram/model/StandardTextCanvas.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/TMultiView.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Geometry.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/objecttask/TObjConnect.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kStep = 12;
constexpr int kBand = 18;
constexpr MessageNumber kOverwrittenLines = 2662;
constexpr MessageNumber kOrganizeQuestion = 2660;

bool isBoxType(std::int16_t type)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(type);
    return rules && rules->organizedBox;
}

bool isRoutedType(std::int16_t type)
{
    const ShapeLineRules *rules = ShapeLineRulesOf(type);
    return rules && rules->organizedConnector;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Box boxOf(const TDgmShape &shape)
{
    const SRect r = shape.CalcBodyRect();
    return {r.Left, r.Top, r.Right, r.Bottom};
}

std::int16_t clamp16(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// One routing of one line: the document, the line, its end nodes and whether a search failed.
class Router {
public:
    Router(TMultiDoc &document, TLine &line) : fDoc(document), fLine(line) {}

    // Another line of `node` (not the routed one) ends exactly at p.
    bool used(const TDgmShape *node, SPoint p) const
    {
        const auto *n = dynamic_cast<const TNode *>(node);
        if (!n)
            return false;
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (NextIDlstItem(position, n->fLinelst, id)) {
            if (id == fLine.fIdentifier)
                continue;
            const auto *other = dynamic_cast<const TLine *>(fDoc.ShapeByID(id));
            if (!other || other->CountPoints() == 0)
                continue;
            const SPoint first = other->PrntNodePos();
            const SPoint last = other->ChldNodePos();
            if ((first.X == p.X && first.Y == p.Y) || (last.X == p.X && last.Y == p.Y))
                return true;
        }
        return false;
    }

    // Tracks along an edge: `along` gives the point for a position; the search runs from the
    // bound it starts at towards the other in steps of 12, stopping at a free track.
    template <typename At>
    int decreasing(const TDgmShape *node, int far, int near, At at)
    {
        int v = kStep * ((far + kStep) / kStep);
        if (v - kStep > near)
            v -= kStep;
        while (used(node, at(v))) {
            if (v - kStep > near) {
                v -= kStep;
            } else {
                overwritten = true;
                break;
            }
        }
        return v;
    }
    template <typename At>
    int increasing(const TDgmShape *node, int near, int far, At at)
    {
        int v = kStep * ((near + kStep) / kStep);
        if (v + kStep < far)
            v += kStep;
        while (used(node, at(v))) {
            if (v + kStep < far) {
                v += kStep;
            } else {
                overwritten = true;
                break;
            }
        }
        return v;
    }

    bool overwritten = false;

private:
    TMultiDoc &fDoc;
    TLine &fLine;
};

SPoint pt(int x, int y)
{
    return {clamp16(x), clamp16(y)};
}

void setEnds(TLine &line, SPoint first, SPoint last)
{
    line.SetPrntNodePos(first);
    line.SetChldNodePos(last);
}

// The run's one report: a failed track search anywhere sets it.
bool gOverwritten = false;

bool strictlyBetween(int v, int a, int b)
{
    return std::min(a, b) < v && v < std::max(a, b);
}

// A horizontal segment of one crosses a vertical segment of the other, strictly inside both.
bool pointListsCross(const std::vector<SPoint> &a, const std::vector<SPoint> &b)
{
    auto crosses = [](const std::vector<SPoint> &h, const std::vector<SPoint> &v) {
        for (std::size_t i = 1; i < h.size(); ++i) {
            if (h[i - 1].Y != h[i].Y)
                continue;
            for (std::size_t j = 1; j < v.size(); ++j) {
                if (v[j - 1].X != v[j].X)
                    continue;
                if (strictlyBetween(v[j].X, h[i - 1].X, h[i].X) && strictlyBetween(h[i].Y, v[j - 1].Y, v[j].Y))
                    return true;
            }
        }
        return false;
    };
    return crosses(a, b) || crosses(b, a);
}

bool insideRect(const SRect &r, SPoint p)
{
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

} // namespace

bool TMultiDoc::CheckCleanUpAllowed()
{
    LastError = 0;
    auto in = [this](std::initializer_list<int> methods) {
        return std::find(methods.begin(), methods.end(), Method) != methods.end();
    };
    if (Smoothing)
        LastError = 2694;
    else if ((itsFileType == "MERD" || itsFileType == "CLAS") && !in({5, 6, 7, 11, 26}))
        LastError = 2695;
    else if (itsFileType == "MDFD" && Method != 22)
        LastError = 2696;
    else if (itsFileType == "MOBJ" && Method != 10 && !in({5, 11, 20}))
        LastError = 2697;
    return LastError == 0;
}

void TMultiDoc::CleanUpDiagram(bool ask)
{
    // A timing diagram is an object document shown with method 10: its lines only level out.
    const bool timing = itsFileType == "MOBJ" && Method == 10;
    if (!CheckCleanUpAllowed()) {
        if (ask)
            ShowLastError();
        LastError = 0;
        return;
    }
    if (!CurrentShapeList())
        return;
    const bool gridOn = GridOn;
    const bool perpendicular = PerpendicularLines;
    GridOn = true;
    PerpendicularLines = true;
    struct Restore {
        TMultiDoc &doc;
        bool grid, perpendicular;
        ~Restore()
        {
            doc.GridOn = grid;
            doc.PerpendicularLines = perpendicular;
        }
    } restore{*this, gridOn, perpendicular};

    if (ask && !AskYesNo(kOrganizeQuestion))
        return;
    if (ask)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    LastError = 0;
    gOverwritten = false;
    // Lines place their names by this document's settings (names cling, above horizontal lines),
    // and names are measured in its standard text font, plain, as the window draws them: without
    // both a levelled message kept its name where the slanted line had it until the next reading.
    CurrentShapeDocumentScope shapesAsk(&ShapeApi());
    StandardTextCanvas measuring(fDocInfo);
    TMultiView *view = MultiViewOf(*this);
    if (!timing) {
        for (TDgmShape *shape : CurrentDiagramShapes(*this)) {
            if (!shape->DecendentOfNode())
                continue;
            if (view) {
                view->SnapShapeToGrid(*shape);
            } else {
                const SPoint grid{static_cast<std::int16_t>(TMultiCmd::GridSpacingX(GridSize)),
                                  static_cast<std::int16_t>(TMultiCmd::GridSpacingY(GridSize))};
                const SPoint delta{static_cast<std::int16_t>(-(((shape->fPos.X % grid.X) + grid.X) % grid.X)),
                                   static_cast<std::int16_t>(-(((shape->fPos.Y % grid.Y) + grid.Y) % grid.Y))};
                if (delta.X != 0 || delta.Y != 0)
                    shape->Move(delta);
            }
        }
        TMultiCmd reattach(kDragCommand, view, this);
        ReattachAllNodeLines(reattach, false);
    }
    for (TDgmShape *shape : CurrentDiagramShapes(*this))
        if (isRoutedType(shape->Typ) && dynamic_cast<TLine *>(shape))
            RouteConnection(*shape, !timing);
    if (!timing) {
        SeparateSharedSides();
        AttachEndsToNodes();
        if (ask && gOverwritten) {
            LastError = kOverwrittenLines;
            ShowLastError();
        }
        LastError = 0;
        if (view)
            view->DeselectAll();
    }
    // A sequence view's messages were levelled: that too is a change to show and to save.
    measuring.end();
    if (fViewLink)
        fViewLink->Redraw();
    BumpChangeCount();
    if (ask)
        QApplication::restoreOverrideCursor();
    if (!ask)
        LastError = gOverwritten ? kOverwrittenLines : 0;
}

void TMultiDoc::RouteConnection(TDgmShape &shape, bool route)
{
    auto *line = dynamic_cast<TLine *>(&shape);
    if (!line)
        return;
    if (route)
        RouteOrthogonal(*line);
    PlaceOrganizedLineTexts(*line);
    if (itsFileType == "MOBJ" && Method == 10 && line->CountPoints() >= 2) {
        const SPoint first = line->PrntNodePos();
        SPoint last = line->ChldNodePos();
        if (first.X != last.X) {
            last.Y = first.Y;
            line->SetChldNodePos(last);
        }
        // The name's box is fitted to the name as drawn, one line wide, and the extent with it.
        if (auto *message = dynamic_cast<TObjConnect *>(line)) {
            const auto fittedWidth = [](const std::string &text) {
                return clamp16(text.empty() ? 1 : classshapes::TextWidthInDiagram(text) + 5);
            };
            message->AdjustExtentForText(fittedWidth(message->NameToDraw()), fittedWidth(message->TerminationName()));
        }
    }
    line->CenterName();
    line->CalcArrows(Smoothing);
    line->CalcExtent();
}

void TMultiDoc::RouteOrthogonal(TDgmShape &shape)
{
    auto *linePtr = dynamic_cast<TLine *>(&shape);
    if (!linePtr)
        return;
    TLine &line = *linePtr;
    std::vector<SPoint> points = line.Points();
    const std::size_t count = points.size();
    if (count < 2)
        return;
    TDgmShape *node1 = line.fNode1ID ? ShapeByID(line.fNode1ID) : nullptr;
    TDgmShape *node2 = line.fNode2ID ? ShapeByID(line.fNode2ID) : nullptr;
    if (node1 && node2 && (!isBoxType(node1->Typ) || !isBoxType(node2->Typ)))
        return;
    int x1 = points.front().X, y1 = points.front().Y;
    int x2 = points.back().X, y2 = points.back().Y;
    auto nearerHorizontal = [&] { return std::abs(x1 - x2) > std::abs(y1 - y2); };

    if (count > 3) {
        line.StraightenSegments();
        return;
    }
    if (!node1 || !node2) {
        if (count != 2)
            return; // a 3-point line with a loose end stays as it is
        if (!node2) {
            if (nearerHorizontal())
                y2 = y1;
            else
                x2 = x1;
            line.SetChldNodePos(pt(x2, y2));
            line.CalcArrows(Smoothing);
        }
        if (!node1) {
            if (nearerHorizontal())
                y1 = y2;
            else
                x1 = x2;
            line.SetPrntNodePos(pt(x1, y1));
            line.CalcArrows(Smoothing);
        }
        return;
    }

    const Box b1 = boxOf(*node1);
    const Box b2 = boxOf(*node2);
    Router router(*this, line);

    auto horizontal = [&] {
        if (x1 < x2) {
            x1 = b1.right;
            x2 = b2.left;
        } else {
            x1 = b1.left;
            x2 = b2.right;
        }
        const int t = std::max(b1.top, b2.top);
        int y = kStep * ((t + kStep) / kStep) + 6;
        while (router.used(node1, pt(x1, y)) || router.used(node2, pt(x2, y))) {
            if (y + kStep < std::min(b1.bottom, b2.bottom)) {
                y += kStep;
            } else {
                router.overwritten = true;
                break;
            }
        }
        setEnds(line, pt(x1, y), pt(x2, y));
    };
    auto vertical = [&] {
        if (y1 < y2) {
            y1 = b1.bottom;
            y2 = b2.top;
        } else {
            y1 = b1.top;
            y2 = b2.bottom;
        }
        const int l = std::max(b1.left, b2.left);
        int x = kStep * ((l + kStep) / kStep) + 6;
        while (router.used(node1, pt(x, y1)) || router.used(node2, pt(x, y2))) {
            if (x + kStep < std::min(b1.right, b2.right)) {
                x += kStep;
            } else {
                router.overwritten = true;
                break;
            }
        }
        setEnds(line, pt(x, y1), pt(x, y2));
    };
    auto elbow = [&] {
        // The first shape's two bands; a node other than the two ends in either takes the second.
        SRect band1, band2;
        auto rect = [](int l, int t, int r, int b) {
            return SRect{clamp16(std::min(l, r)), clamp16(std::min(t, b)), clamp16(std::max(l, r)),
                         clamp16(std::max(t, b))};
        };
        if (b1.right < b2.left && b1.bottom < b2.top) {
            band1 = rect(b1.right, b1.bottom - kBand, b2.left + kBand, b1.bottom);
            band2 = rect(b2.left, b1.bottom - kBand, b2.left + kBand, b2.top);
        } else if (b1.right < b2.left) {
            band1 = rect(b1.right - kBand, b2.bottom - kBand, b1.right, b1.top);
            band2 = rect(b1.right - kBand, b2.bottom - kBand, b2.left, b2.bottom);
        } else if (b1.bottom < b2.top) {
            band1 = rect(b2.right - kBand, b1.bottom - kBand, b1.left, b1.bottom);
            band2 = rect(b2.right - kBand, b1.bottom - kBand, b2.right, b2.top);
        } else {
            band1 = rect(b1.left, b2.bottom - kBand, b1.left + kBand, b1.top);
            band2 = rect(b2.right, b2.bottom - kBand, b1.left + kBand, b2.bottom);
        }
        bool blocked = false;
        for (TDgmShape *other : CurrentDiagramShapes(*this)) {
            if (other == node1 || other == node2 || !other->DecendentOfNode())
                continue;
            if (RectsIntersect(other->fExtentRect, band1) || RectsIntersect(other->fExtentRect, band2)) {
                blocked = true;
                break;
            }
        }
        const bool above = b2.top < b1.bottom;
        const bool rightward = x1 < x2;
        SPoint bend;
        if (!blocked && above) {
            y1 = b1.top;
            if (rightward) {
                x1 = router.decreasing(node1, b1.right, b1.left, [&](int v) { return pt(v, y1); });
                x2 = b2.left;
                y2 = router.decreasing(node2, b2.bottom, b2.top, [&](int v) { return pt(x2, v); });
            } else {
                x1 = router.increasing(node1, b1.left, b1.right, [&](int v) { return pt(v, y1); });
                x2 = b2.right;
                y2 = router.decreasing(node2, b2.bottom, b2.top, [&](int v) { return pt(x2, v); });
            }
            if (y2 > b1.bottom)
                y1 = b1.bottom;
            bend = pt(x1, y2);
        } else if (!blocked) {
            if (rightward) {
                x1 = b1.right;
                y1 = router.decreasing(node1, b1.bottom, b1.top, [&](int v) { return pt(x1, v); });
                y2 = b2.top;
                x2 = router.increasing(node2, b2.left, b2.right, [&](int v) { return pt(v, y2); });
            } else {
                x1 = b1.left;
                y1 = router.decreasing(node1, b1.bottom, b1.top, [&](int v) { return pt(x1, v); });
                y2 = b2.top;
                x2 = router.decreasing(node2, b2.right, b2.left, [&](int v) { return pt(v, y2); });
            }
            bend = pt(x2, y1);
        } else if (above) {
            if (rightward) {
                x1 = b1.right;
                y1 = router.increasing(node1, b1.top, b1.bottom, [&](int v) { return pt(x1, v); });
                y2 = b2.bottom;
                x2 = router.increasing(node2, b2.left, b2.right, [&](int v) { return pt(v, y2); });
            } else {
                x1 = b1.left;
                y1 = router.increasing(node1, b1.top, b1.bottom, [&](int v) { return pt(x1, v); });
                y2 = b2.bottom;
                x2 = router.decreasing(node2, b2.right, b2.left, [&](int v) { return pt(v, y2); });
            }
            bend = pt(x2, y1);
        } else {
            if (rightward) {
                y1 = b1.bottom;
                x1 = router.decreasing(node1, b1.right, b1.left, [&](int v) { return pt(v, y1); });
                x2 = b2.left;
                y2 = router.increasing(node2, b2.top, b2.bottom, [&](int v) { return pt(x2, v); });
            } else {
                y1 = b1.bottom;
                x1 = router.increasing(node1, b1.left, b1.right, [&](int v) { return pt(v, y1); });
                x2 = b2.right;
                y2 = router.increasing(node2, b2.top, b2.bottom, [&](int v) { return pt(x2, v); });
            }
            bend = pt(x1, y2);
        }
        std::vector<SPoint> routed{pt(x1, y1), bend, pt(x2, y2)};
        line.SetPoints(routed);
    };

    const bool nearH = nearerHorizontal();
    if (count == 2) {
        if (nearH) {
            if (b1.bottom > b2.top + 9 && b2.bottom > b1.top + 9)
                horizontal();
            else
                elbow();
        } else if (b1.right > b2.left + 9 && b2.right > b1.left + 9) {
            vertical();
        } else {
            elbow();
        }
    } else {
        if (nearH && b1.bottom > b2.top && b2.bottom > b1.top) {
            line.SetPoints({points.front(), points.back()});
            horizontal();
        } else if (b1.right > b2.left && b2.right > b1.left) {
            line.SetPoints({points.front(), points.back()});
            vertical();
        } else {
            elbow();
        }
    }
    if (router.overwritten)
        gOverwritten = true;
}

void TMultiDoc::SeparateSharedSides()
{
    for (TDgmShape *shape : CurrentDiagramShapes(*this)) {
        auto *node = dynamic_cast<TNode *>(shape);
        if (!node)
            continue;
        std::vector<TLine *> lines;
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (NextIDlstItem(position, node->fLinelst, id))
            if (auto *line = dynamic_cast<TLine *>(ShapeByID(id)); line && line->CountPoints() >= 2)
                lines.push_back(line);
        for (TLine *a : lines) {
            for (TLine *b : lines) {
                if (a == b)
                    continue;
                std::vector<SPoint> pa = a->Points();
                std::vector<SPoint> pb = b->Points();
                if (!pointListsCross(pa, pb))
                    continue;
                const bool aFirst = a->fNode1ID == node->fIdentifier;
                const bool bFirst = b->fNode1ID == node->fIdentifier;
                const std::size_t ea = aFirst ? 0 : pa.size() - 1;
                const std::size_t na = aFirst ? 1 : pa.size() - 2;
                const std::size_t eb = bFirst ? 0 : pb.size() - 1;
                const std::size_t nb = bFirst ? 1 : pb.size() - 2;
                const SPoint endA = pa[ea];
                const SPoint endB = pb[eb];
                if (endA.Y == endB.Y) {
                    pa[ea].X = pa[na].X = endB.X;
                    pb[eb].X = pb[nb].X = endA.X;
                } else if (endA.X == endB.X) {
                    pa[ea].Y = pa[na].Y = endB.Y;
                    pb[eb].Y = pb[nb].Y = endA.Y;
                } else {
                    continue;
                }
                a->SetPoints(pa);
                b->SetPoints(pb);
                RouteConnection(*a, false);
                RouteConnection(*b, false);
            }
        }
    }
}

void TMultiDoc::AttachEndsToNodes()
{
    for (TDgmShape *shape : CurrentDiagramShapes(*this)) {
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line || line->CountPoints() < 1)
            continue;
        auto inside = [](const SRect &r, SPoint p) {
            if (p.Y < r.Top)
                return SPoint{p.X, static_cast<std::int16_t>(r.Top + 1)};
            if (p.Y > r.Bottom)
                return SPoint{p.X, static_cast<std::int16_t>(r.Bottom - 1)};
            if (p.X < r.Left)
                return SPoint{static_cast<std::int16_t>(r.Left + 1), p.Y};
            return SPoint{static_cast<std::int16_t>(r.Right - 1), p.Y};
        };
        bool changed = false;
        std::vector<SPoint> points = line->Points();
        if (TDgmShape *node = line->fNode1ID ? ShapeByID(line->fNode1ID) : nullptr;
            node && !insideRect(node->fExtentRect, points.front())) {
            points.insert(points.begin(), inside(node->fExtentRect, points.front()));
            changed = true;
        }
        if (TDgmShape *node = line->fNode2ID ? ShapeByID(line->fNode2ID) : nullptr;
            node && !insideRect(node->fExtentRect, points.back())) {
            points.push_back(inside(node->fExtentRect, points.back()));
            changed = true;
        }
        if (changed) {
            line->SetPoints(points);
            RouteConnection(*line, false);
        }
    }
}
