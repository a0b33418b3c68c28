// Organize in the Communication view: a routed connection takes its messages (the couples along
// it) with it. Its name stays where a line drawn by hand has it. On a straight connection each
// message keeps its place along it, unless it would lie on the connection's name or on another
// message; on a connection the routing bent, and for those that collide, the messages move to the
// middle of the longest free part of the longest stretch, one after another along it, clear of
// the names and messages around them; those that do not fit there go on to the next longest
// stretch. Each message keeps its side of the line and the object its arrow points to.

#include "objecttask/object/TOBJDoc.h"

#include "diagram/model/CouplePlacement.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/records/IDList.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/structured/TCouple.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace objectorganizedlabels {

// Kept free at each end of a stretch, so that a message stands clear of an object's edge.
constexpr double kEndRoom = 6;
// Between two messages, and between a message and the name.
constexpr double kLabelGap = 6;
// A name this near a stretch (from the line to the far side of a message's text) is in the way
// of the messages on it.
constexpr double kReach = 40;

// One straight stretch of the line, measured as the couple placement measures positions along
// it: whole pixels per stretch.
struct Stretch {
    SPoint from, to;  // in line order
    double start = 0; // the length of the line before it
    double length = 0;
    double ux = 0, uy = 0; // its direction, in line order

    double along(SPoint p) const { return (double(p.X) - from.X) * ux + (double(p.Y) - from.Y) * uy; }
    double across(SPoint p) const { return std::abs((double(p.X) - from.X) * uy - (double(p.Y) - from.Y) * ux); }
};

std::vector<Stretch> stretchesOf(const std::vector<SPoint> &points, double &total)
{
    std::vector<Stretch> stretches;
    total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Stretch s;
        s.from = points[i - 1];
        s.to = points[i];
        const double dx = double(s.to.X) - s.from.X, dy = double(s.to.Y) - s.from.Y;
        s.length = double(std::lround(std::sqrt(dx * dx + dy * dy)));
        s.start = total;
        total += s.length;
        if (s.length > 0) {
            const double norm = std::sqrt(dx * dx + dy * dy);
            s.ux = dx / norm;
            s.uy = dy / norm;
            stretches.push_back(s);
        }
    }
    // Longest first; of equal ones the earlier along the line.
    std::stable_sort(stretches.begin(), stretches.end(),
                     [](const Stretch &a, const Stretch &b) { return a.length > b.length; });
    return stretches;
}

// The part of the stretch (distances along it) a rectangle takes up, when it lies near enough to
// be in a message's way; false when it lies clear of the stretch.
bool blockedSpan(const Stretch &s, const SRect &r, double &low, double &high)
{
    const SPoint corners[] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom}};
    low = std::numeric_limits<double>::max();
    high = std::numeric_limits<double>::lowest();
    double nearest = std::numeric_limits<double>::max();
    bool sides[2] = {false, false};
    for (const SPoint c : corners) {
        low = std::min(low, s.along(c));
        high = std::max(high, s.along(c));
        nearest = std::min(nearest, s.across(c));
        const double side = (double(c.X) - s.from.X) * s.uy - (double(c.Y) - s.from.Y) * s.ux;
        sides[side >= 0 ? 1 : 0] = true;
    }
    // A rectangle the stretch runs through is in the way whatever its distance.
    const bool straddles = sides[0] && sides[1];
    if (!straddles && nearest > kReach)
        return false;
    return high >= 0 && low <= s.length;
}

// The longest free part of the stretch, between its ends and outside the blocked spans.
void freePart(const Stretch &s, std::vector<std::pair<double, double>> blocked, double &from, double &to)
{
    std::sort(blocked.begin(), blocked.end());
    double cursor = kEndRoom;
    const double end = s.length - kEndRoom;
    from = to = cursor;
    auto consider = [&](double a, double b) {
        if (b - a > to - from) {
            from = a;
            to = b;
        }
    };
    for (const auto &[low, high] : blocked) {
        if (low - kLabelGap > cursor)
            consider(cursor, std::min(end, low - kLabelGap));
        cursor = std::max(cursor, high + kLabelGap);
    }
    if (end > cursor)
        consider(cursor, end);
}

// Where a message stands on a stretch: its place along the line and the span its arrow and text
// take up along the stretch, measured from its place.
struct Fitted {
    TCouple *couple = nullptr;
    double low = 0, high = 0;
};

float relativePosition(const Stretch &s, double along, double total)
{
    const double clamped = std::clamp(along, 1.0, std::max(1.0, s.length - 1));
    return static_cast<float>(std::clamp((s.start + clamped + 0.5) / std::max(1.0, total), 0.0, 1.0));
}

} // namespace objectorganizedlabels

void TOBJDoc::PlaceOrganizedLineTexts(TDgmShape &line)
{
    using namespace objectorganizedlabels;
    if (Method != ObjectView::Communication)
        return;
    auto *connection = dynamic_cast<TObjConnect *>(&line);
    if (!connection)
        return;
    // Every message first takes its own place on the route, as a line moved by hand has them.
    RepositionConnectionCouples(*connection);
    std::vector<TCouple *> couples;
    std::int16_t position = 1, id = 0;
    while (NextIDlstItem(position, connection->fCoupleLst, id))
        if (auto *couple = dynamic_cast<TCouple *>(ShapeByID(id)))
            couples.push_back(couple);
    const std::vector<SPoint> points = connection->Points();
    if (couples.empty() || connection->fSmoothing || points.size() < 2)
        return;
    double total = 0;
    const std::vector<Stretch> stretches = stretchesOf(points, total);
    if (stretches.empty())
        return;

    // The name goes where a line drawn by hand has it; the routing centres it there again. The
    // names and messages of the diagram's other connections stand where they are.
    std::vector<SRect> obstacles;
    if (!connection->EntryName().empty() || connection->fMessageSequence != 0) {
        connection->CenterName();
        obstacles.push_back(connection->fDisplayNameRect);
    }
    for (TDgmShape *shape : CurrentDiagramShapes(*this)) {
        if (shape == connection)
            continue;
        if (auto *other = dynamic_cast<TObjConnect *>(shape)) {
            if (!other->EntryName().empty() || other->fMessageSequence != 0)
                obstacles.push_back(other->fDisplayNameRect);
        } else if (auto *couple = dynamic_cast<TCouple *>(shape);
                   couple && couple->fLinkID != connection->fIdentifier) {
            obstacles.push_back(couple->fExtentRect);
        }
    }
    if (points.size() == 2) {
        auto overlap = [](const SRect &a, const SRect &b) {
            return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
        };
        bool collides = false;
        for (std::size_t i = 0; i < couples.size() && !collides; ++i) {
            for (const SRect &r : obstacles)
                collides = collides || overlap(couples[i]->fExtentRect, r);
            for (std::size_t j = i + 1; j < couples.size(); ++j)
                collides = collides || overlap(couples[i]->fExtentRect, couples[j]->fExtentRect);
        }
        if (!collides)
            return;
    }

    // Each stretch, longest first, takes the messages that fit into its longest free part.
    std::vector<std::vector<Fitted>> groups(stretches.size());
    std::vector<std::pair<double, double>> parts(stretches.size());
    std::size_t next = 0;
    auto measure = [&](TCouple &couple, const Stretch &s) {
        couple.fRelativeLinkPos = relativePosition(s, s.length / 2, total);
        PositionCouple(couple);
        const SRect r = couple.fExtentRect;
        const double at = s.along(couple.fPos);
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        for (const SPoint c :
             {SPoint{r.Left, r.Top}, SPoint{r.Right, r.Top}, SPoint{r.Left, r.Bottom}, SPoint{r.Right, r.Bottom}}) {
            low = std::min(low, s.along(c) - at);
            high = std::max(high, s.along(c) - at);
        }
        return Fitted{&couple, low, high};
    };
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const Stretch &s = stretches[k];
        std::vector<std::pair<double, double>> blocked;
        for (const SRect &r : obstacles) {
            double low = 0, high = 0;
            if (blockedSpan(s, r, low, high))
                blocked.emplace_back(low, high);
        }
        freePart(s, blocked, parts[k].first, parts[k].second);
        double used = 0;
        while (next < couples.size()) {
            const Fitted fitted = measure(*couples[next], s);
            const double span = fitted.high - fitted.low + (groups[k].empty() ? 0 : kLabelGap);
            if (used + span > parts[k].second - parts[k].first)
                break;
            used += span;
            groups[k].push_back(fitted);
            ++next;
        }
    }
    // What fits nowhere shares the longest stretch with the others.
    for (; next < couples.size(); ++next)
        groups[0].push_back(measure(*couples[next], stretches[0]));

    for (std::size_t k = 0; k < stretches.size(); ++k) {
        if (groups[k].empty())
            continue;
        double width = 0;
        for (const Fitted &f : groups[k])
            width += f.high - f.low;
        width += kLabelGap * double(groups[k].size() - 1);
        const double room = parts[k].second - parts[k].first;
        double cursor = parts[k].first + std::max(0.0, (room - width) / 2);
        if (width > room)
            cursor = std::max(kEndRoom, (stretches[k].length - width) / 2);
        for (const Fitted &f : groups[k]) {
            f.couple->fRelativeLinkPos = relativePosition(stretches[k], cursor - f.low, total);
            PositionCouple(*f.couple);
            cursor += f.high - f.low + kLabelGap;
        }
    }
    if (fViewLink)
        fViewLink->Redraw();
}
