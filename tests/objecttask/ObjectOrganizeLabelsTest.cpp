// Organize in the Communication view: after the links are routed, a link's name and the messages
// placed on it with the couple tool stand apart along their own link, each message's arrow still
// pointing to the object it pointed to, whatever bends the routing gave the link.

#include "ObjectTestSupport.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "objecttask/object/ObjectCommands.h"
#include "runtime/messages/MsgB.h"
#include "shapes/structured/TCouple.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

using namespace objtest;

namespace objectorganizelabelstest {

// The sending object is the one the link starts from. The flag toFirst is written inverted into
// the couple's fUpDown, and stays has an effect only when the link is still straight after the
// command.
struct Message {
    const char *name;
    float at;     // where the couple tool is pressed, as a fraction of the link drawn
    bool toFirst; // the arrow points back to the sending object
    bool stays;   // on a straight link: it lies clear of the name and keeps its place
};

// Objects are created in the order of Layout::objects, so index 0 is the object named A, 1 is B
// and so on. The direction from-to matters: it decides which end counts as first for the arrows.
struct Link {
    int from, to; // indexes of the objects
    const char *name;
    std::vector<Message> messages;
};

// The layouts are brace-initialised by position, so a new field belongs at the end with a default,
// as namesAbove has, or the existing rows no longer match.
struct Layout {
    const char *label;
    std::vector<SPoint> objects; // centres
    std::vector<Link> links;
    bool bends;              // the routing bends some link
    bool namesAbove = false; // the document puts names above level stretches
};

// The comparisons are strict, so labels that merely share an edge do not overlap: a rectangle
// ending at X 50 and one starting at X 50 pass.
bool overlap(const SRect &a, const SRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string text(const SRect &r)
{
    std::ostringstream out;
    out << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
    return out.str();
}

// Projects p onto the line through a and b and measures to the nearest point of the segment. With
// a (0,0), b (10,0) and p (13,4) the projection 1.3 is cut to 1, so along is 10 and the distance
// is 5, from the end point.
double pointToSegment(SPoint p, SPoint a, SPoint b, double *along = nullptr)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double length2 = dx * dx + dy * dy;
    // A segment whose ends coincide has no direction, and dividing by its zero length must be
    // avoided; t is then 0 and the distance is taken to a.
    double t = length2 > 0 ? ((double(p.X) - a.X) * dx + (double(p.Y) - a.Y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    if (along)
        *along = t * std::sqrt(length2);
    return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// The distance along the link, from its first point, of the link point nearest to p.
double arcPosition(const std::vector<SPoint> &points, SPoint p)
{
    // The variable before holds the length of the segments already passed. On the link (100,100),
    // (400,100), (400,300) the point (409,200) is about 100 from the first segment and 9 from the
    // second, so the result is 300 + 100 = 400.
    double best = std::numeric_limits<double>::max(), result = 0, before = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double along = 0;
        const double d = pointToSegment(p, points[i - 1], points[i], &along);
        // With a strict comparison a tie at a bend goes to the earlier segment. Both give the same
        // position there, since the end of one is the start of the next.
        if (d < best) {
            best = d;
            result = before + along;
        }
        // Added after the comparison, because the segment's own length must not count towards a
        // point lying on it.
        before += std::hypot(double(points[i].X) - points[i - 1].X, double(points[i].Y) - points[i - 1].Y);
    }
    return result;
}

double distanceToLink(const std::vector<SPoint> &points, SPoint p)
{
    // With fewer than two points there is no segment to measure and the largest double comes back,
    // which fails any upper limit a test sets.
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < points.size(); ++i)
        best = std::min(best, pointToSegment(p, points[i - 1], points[i]));
    return best;
}

// How far a rectangle lies from the link: 0 when the link runs through it.
double rectToLink(const std::vector<SPoint> &points, const SRect &r)
{
    // Crossing is decided for upright and level segments, the borders of the rectangle included,
    // so a line running along an edge also gives 0.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const SPoint a = points[i - 1], b = points[i];
        if ((a.X == b.X && a.X >= r.Left && a.X <= r.Right && std::max(a.Y, b.Y) >= r.Top
             && std::min(a.Y, b.Y) <= r.Bottom)
            || (a.Y == b.Y && a.Y >= r.Top && a.Y <= r.Bottom && std::max(a.X, b.X) >= r.Left
                && std::min(a.X, b.X) <= r.Right))
            return 0;
    }
    // When nothing crosses, the nearest approach is either a corner of the rectangle to the link
    // or a point of the link facing a side. Corners alone are not enough: for the rectangle
    // (150,50)-(250,70) and a link starting at (200,80) and going down, the nearest corner is
    // about 51 away, while the facing point gives the true 10.
    double best = std::numeric_limits<double>::max();
    for (const SPoint corner :
         {SPoint{r.Left, r.Top}, SPoint{r.Right, r.Top}, SPoint{r.Left, r.Bottom}, SPoint{r.Right, r.Bottom}})
        best = std::min(best, distanceToLink(points, corner));
    for (const SPoint p : points)
        if (p.X >= r.Left && p.X <= r.Right)
            best = std::min(best, double(std::min(std::abs(p.Y - r.Top), std::abs(p.Y - r.Bottom))));
        else if (p.Y >= r.Top && p.Y <= r.Bottom)
            best = std::min(best, double(std::min(std::abs(p.X - r.Left), std::abs(p.X - r.Right))));
    return best;
}

// 2: the couple's arrow points along the link towards its second object; 1: back to the first.
int pointsTo(const std::vector<SPoint> &points, const TCouple &couple)
{
    // Both points are measured along the link, not by their coordinates, so the answer holds after
    // the routing has added bends or turned a stretch leftwards or upwards. Equal positions count
    // as pointing back.
    return arcPosition(points, couple.fTip) > arcPosition(points, couple.fPos) ? 2 : 1;
}

class ObjectOrganizeLabelsTest : public ObjectFixture {
protected:
    // The command may ask before it rearranges the diagram, so a handler answers Yes in place of
    // the user. It is removed afterwards, so that a box shown later is not answered by it.
    void organize()
    {
        SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
        doc->DoMenuCommand(kOrganizeCommand);
        SetMessageBoxHandler(nullptr);
    }
};

// Each layout goes through the same steps: objects and named links are drawn, couples placed,
// their direction, position and side recorded, the command run, and the labels then compared with
// the record and with one another.
TEST_F(ObjectOrganizeLabelsTest, NamesAndMessagesStandApartAlongTheirOwnLinks)
{
    const Layout layouts[] = {
        {"straight link, message clear of the name",
         {{100, 200}, {400, 200}},
         {{0, 1, "transfer", {{"deposit", 0.15f, false, true}}}},
         false},
        {"straight link, message on the name",
         {{100, 200}, {400, 200}},
         {{0, 1, "transfer", {{"deposit", 0.5f, false, false}}}},
         false},
        {"upright straight link", {{200, 80}, {200, 380}}, {{0, 1, "feed", {{"push", 0.5f, true, false}}}}, false},
        {"one bend", {{100, 100}, {400, 300}}, {{0, 1, "account", {{"withdraw", 0.5f, false, false}}}}, true},
        {"one bend, names above level stretches",
         {{100, 100}, {460, 300}},
         {{0, 1, "account", {{"withdraw", 0.3f, false, false}, {"deposit", 0.36f, true, false}}}},
         true,
         true},
        {"one bend, leftwards and up",
         {{460, 340}, {120, 100}},
         {{0, 1, "ledger", {{"post", 0.5f, true, false}}}},
         true},
        {"two messages on one link",
         {{100, 100}, {460, 340}},
         {{0, 1, "session", {{"open", 0.45f, false, false}, {"close", 0.55f, true, false}}}},
         true},
        {"several links",
         {{100, 200}, {420, 80}, {420, 330}},
         {{0, 1, "query", {{"ask", 0.5f, false, false}}},
          {0, 2, "update", {{"store", 0.5f, false, false}, {"commit", 0.6f, false, false}}},
          {1, 2, "sync", {{"notify", 0.5f, true, false}}}},
         true},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.label);
        make(ObjectView::Communication);
        // Set before the options are applied and the command runs, since both place names by it.
        doc->ClingAboveHorizontal = layout.namesAbove;
        std::vector<TObj *> objects;
        for (std::size_t i = 0; i < layout.objects.size(); ++i)
            objects.push_back(addObject(std::string(1, char('A' + i)), layout.objects[i]));

        // The lists run in parallel: index i means the same message in each. Couples and stays are
        // filled while the messages are placed, the other three once the options have been
        // applied, and all are read after the command.
        struct Placed {
            TObjConnect *link;
            std::vector<TCouple *> couples;
            std::vector<int> directions;
            std::vector<float> positions;
            std::vector<bool> sides;
            std::vector<bool> stays;
        };
        std::vector<Placed> placed;
        for (const Link &l : layout.links) {
            const SPoint a = layout.objects[std::size_t(l.from)], b = layout.objects[std::size_t(l.to)];
            // The line is drawn from centre to centre, and the assertions below make sure it was
            // attached to the meant objects in the meant order; otherwise first and second would
            // be swapped in what follows.
            TObjConnect *link = sketchMessage(a, b);
            ASSERT_NE(link, nullptr) << l.name;
            ASSERT_EQ(link->fNode1ID, objects[std::size_t(l.from)]->fIdentifier) << l.name;
            ASSERT_EQ(link->fNode2ID, objects[std::size_t(l.to)]->fIdentifier) << l.name;
            link->SetEntryName(l.name);
            Placed p{link, {}, {}, {}, {}, {}};
            // The couple tool is pressed on the link as drawn.
            const SPoint first = link->PrntNodePos(), last = link->ChldNodePos();
            for (const Message &m : l.messages) {
                // The press point is interpolated between the link's own ends, which need not be
                // the object centres. For ends at X 100 and 400 and a fraction of 0.5 it lies at X
                // 250.
                const SPoint press{std::int16_t(first.X + (last.X - first.X) * m.at),
                                   std::int16_t(first.Y + (last.Y - first.Y) * m.at)};
                auto *couple = dynamic_cast<TCouple *>(view->AddCoupleAt(press));
                ASSERT_NE(couple, nullptr) << m.name;
                couple->SetEntryName(m.name);
                couple->fUpDown = !m.toFirst;
                p.couples.push_back(couple);
                p.stays.push_back(m.stays);
            }
            placed.push_back(p);
        }
        doc->ApplyObjectDiagramOptions(); // names fitted and messages placed as the window opens them
        for (Placed &p : placed)
            for (TCouple *couple : p.couples) {
                // The direction is recorded from the geometry and not from toFirst, so the
                // comparison later is between what is drawn before and after the command.
                p.directions.push_back(pointsTo(p.link->Points(), *couple));
                p.positions.push_back(couple->fRelativeLinkPos);
                p.sides.push_back(couple->fLeftRight);
            }

        organize();
        ASSERT_EQ(LastError, 0);

        // Collected over all links of the layout, so that the labels of one link are also checked
        // against those of its neighbours.
        struct Label {
            std::string what;
            SRect rect;
        };
        std::vector<Label> labels;
        for (const Placed &p : placed) {
            // Read again after the command, because the routing can change both the number and the
            // places of the points.
            const std::vector<SPoint> points = p.link->Points();
            const std::string linkName = p.link->EntryName();
            const bool straight = points.size() == 2;
            SCOPED_TRACE(linkName + (straight ? " (straight)" : " (bent)"));
            const SRect name = p.link->fDisplayNameRect;
            EXPECT_LE(rectToLink(points, name), 12) << "the name " << text(name) << " stands by its link";
            labels.push_back({"name of " + linkName, name});
            if (straight) {
                // Straight links keep their name over the middle as drawn by hand.
                const SPoint middle{std::int16_t((points[0].X + points[1].X) / 2),
                                    std::int16_t((points[0].Y + points[1].Y) / 2)};
                // A tolerance of 1 is needed because both middles are halved in whole numbers and
                // can each lose half a unit.
                EXPECT_NEAR((name.Left + name.Right) / 2, middle.X, 1);
            }
            for (std::size_t i = 0; i < p.couples.size(); ++i) {
                const TCouple &couple = *p.couples[i];
                const std::string what = "message " + couple.EntryName() + " of " + linkName;
                EXPECT_EQ(couple.fLinkID, p.link->fIdentifier) << what;
                // The couple's own point has to lie 7 to 11 units from the line: close enough to
                // belong to it, yet not on it.
                EXPECT_NEAR(distanceToLink(points, couple.fPos), 9, 2) << what << " sits beside its own link";
                EXPECT_LE(rectToLink(points, couple.fExtentRect), 12) << what;
                EXPECT_EQ(pointsTo(points, couple), p.directions[i]) << what << " points where it pointed";
                EXPECT_EQ(couple.fLeftRight, p.sides[i]) << what << " keeps its side of the line";
                // The position is compared exactly, and only where the layout says the message was
                // clear of the name. Other messages may slide along the link to make room.
                if (straight && p.stays[i]) {
                    EXPECT_EQ(couple.fRelativeLinkPos, p.positions[i]) << what << " keeps its place";
                }
                labels.push_back({what, couple.fExtentRect});
            }
        }
        // Starting j at i + 1 tests each pair once and never a label against itself. The object
        // bodies are then tested against the same label.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(labels[i].rect, labels[j].rect))
                    << labels[i].what << " " << text(labels[i].rect) << " lies on " << labels[j].what << " "
                    << text(labels[j].rect);
            for (const TObj *object : objects)
                EXPECT_FALSE(overlap(labels[i].rect, object->fBodyRect))
                    << labels[i].what << " " << text(labels[i].rect) << " lies on object " << object->EntryName();
        }
        bool bent = false;
        for (const Placed &p : placed)
            bent = bent || p.link->CountPoints() > 2;
        // Guards the layouts themselves: if a case meant to bend came out straight, the checks on
        // bent links would silently not be exercised.
        EXPECT_EQ(bent, layout.bends) << "the layout routes as meant";
    }
}

} // namespace objectorganizelabelstest
