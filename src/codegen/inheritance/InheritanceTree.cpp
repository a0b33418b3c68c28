/*
 * Places the nodes of a class tree in columns by depth and in rows by order, then answers
 * questions about the finished picture: its size, the node at a point, a node by name and the
 * split into pages. Nodes have to be added in preorder, a parent before its subclasses, because a
 * subtree is taken to be an unbroken run of node numbers. Layout comes after the last node and
 * before the size and point queries, which read the positions it sets. Nodes and columns count
 * from 1, which leaves 0 free to mean "none".
 */
#include "codegen/inheritance/InheritanceTree.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// "No node here" for the column tops: beyond any real row, however tall the tree.
constexpr std::int32_t kNone = INT32_MAX;

std::string upper(const std::string &text)
{
    std::string result = text;
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

void InheritanceTree::Reset()
{
    // Slot 0 is a placeholder in both tables. The columns have one more slot past kColumns, whose
    // left edge marks where the last column ends.
    fNodes.assign(1, Node{});
    fColumns.assign(kColumns + 2, Column{});
    fColumnNodes.clear();
    fMaxColumn = 0;
}

void InheritanceTree::NoteColumn(int column)
{
    fMaxColumn = std::max(fMaxColumn, column);
}

int InheritanceTree::AddNode(const std::string &name, int parentNodeIndex, int column, int paddedWidth)
{
    // A full table or a column out of range gives 0 and leaves the tree as it was.
    if (MaxNode() >= kMaxNodes || column < 1 || column > kColumns)
        return 0;
    Node node;
    node.Name = name;
    node.ParentNodeIndex = parentNodeIndex;
    Column &col = ColumnAt(column);
    col.Width = std::max(col.Width, paddedWidth);
    // The node takes the next row of its column, with no regard yet to where its parent stands;
    // PositionTree lines the two up.
    node.y = col.NextY;
    node.Column = column;
    col.NextY += kRowPitch;
    NoteColumn(column);
    fNodes.push_back(std::move(node));
    return MaxNode();
}

void InheritanceTree::AddChild(int parent, int child)
{
    // The order of this list matters: PositionTree takes its front and back as the first and last
    // child.
    std::vector<int> &list = NodeAt(parent).Subclass;
    if (std::find(list.begin(), list.end(), child) == list.end())
        list.push_back(child);
}

void InheritanceTree::CalcColumnLeft()
{
    std::int32_t left = kFirstColumnX;
    for (int c = 1; c <= kColumns + 1; ++c) {
        ColumnAt(c).Left = left;
        left += ColumnAt(c).Width + kColumnGap;
    }
}

// The lists hold node numbers, not rows, so they stay right while nodes move up or down. Only
// adding nodes calls for a new index.
void InheritanceTree::indexColumns()
{
    fColumnNodes.assign(kColumns + 2, {});
    for (int i = 1; i <= MaxNode(); ++i)
        fColumnNodes[static_cast<std::size_t>(NodeAt(i).Column)].push_back(i);
}

// Follows the run of deeper columns after the node. With columns 1, 2, 3, 2 for nodes 1 to 4, the
// subtree of node 2 ends at 3 and that of node 1 at 4.
int InheritanceTree::SubtreeEnd(int i) const
{
    int end = i;
    while (end + 1 <= MaxNode() && NodeAt(end + 1).Column > NodeAt(i).Column)
        ++end;
    return end;
}

void InheritanceTree::PositionTree()
{
    CalcColumnLeft();
    const int count = MaxNode();
    for (int i = 1; i <= count; ++i) {
        Node &node = NodeAt(i);
        node.x = ColumnAt(node.Column).Left;
        if (node.Subclass.empty())
            continue;
        const std::int32_t a = NodeAt(node.Subclass.front()).y;
        const std::int32_t b = NodeAt(node.Subclass.back()).y;
        const std::int32_t c = node.y;
        // The node stands above its first child. For a node on row 1 with its first child on row
        // 4, the nodes on row 1 or lower in this column and those to its left move down three rows
        // together, which keeps their order and spacing.
        if (c < a) {
            const std::int32_t move = ((a - c) / kRowPitch) * kRowPitch;
            for (int j = 1; j <= count; ++j) {
                Node &other = NodeAt(j);
                if (other.Column <= node.Column && other.y >= c)
                    other.y += move;
            }
        }
        // The node stands below its last child. For a node on row 5 with children on rows 2 and 3,
        // the children go to rows 5 and 6, and the later nodes of their column move down by the
        // same three rows. A node level with a child or between its first and last stays where it
        // is.
        if (node.y > b && i + 1 <= count) {
            const std::int32_t d = node.y - NodeAt(node.Subclass.front()).y;
            const int childColumn = NodeAt(i + 1).Column;
            for (int j = i + 1; j <= count; ++j) {
                Node &other = NodeAt(j);
                if (other.Column == childColumn && other.y >= a)
                    other.y += d;
            }
        }
    }
}

// Gives the nearest occupied row above the position, or 0 when there is none; rows at 0 or less
// are not counted. RemoveGaps uses that 0 as the ceiling of the column.
std::int32_t InheritanceTree::GetNodeAboveMe(int column, std::int32_t position) const
{
    std::int32_t best = 0;
    for (int j : fColumnNodes[static_cast<std::size_t>(column)]) {
        const std::int32_t y = NodeAt(j).y;
        if (y > 0 && y < position && y > best)
            best = y;
    }
    return best;
}

int InheritanceTree::GetNodeIDAboveMe(int column, std::int32_t position) const
{
    std::int32_t best = 0;
    int found = 0;
    for (int j : fColumnNodes[static_cast<std::size_t>(column)]) {
        const std::int32_t y = NodeAt(j).y;
        if (y > 0 && y < position && y > best) {
            best = y;
            found = j;
        }
    }
    return found;
}

int InheritanceTree::GetNodeIDBelowMe(int column, std::int32_t position) const
{
    std::int32_t best = kNone;
    int found = 0;
    for (int j : fColumnNodes[static_cast<std::size_t>(column)]) {
        const std::int32_t y = NodeAt(j).y;
        if (y > position && y < best) {
            best = y;
            found = j;
        }
    }
    return found;
}

// Looks for a higher place among the subtree's siblings where the whole subtree fits, and returns
// how far up it would have to move, or 0 when there is no such place.
std::int32_t InheritanceTree::FindHoleInFamily(int subtreeRoot, std::int32_t topOfFamily) const
{
    const Node &root = NodeAt(subtreeRoot);
    if (root.ParentNodeIndex == 0)
        return 0;
    const int end = SubtreeEnd(subtreeRoot);
    std::int32_t minY = kNone, maxY = INT32_MIN, maxX = INT32_MIN;
    int maxColumn = 0;
    for (int j = subtreeRoot; j <= end; ++j) {
        const Node &n = NodeAt(j);
        minY = std::min(minY, n.y);
        maxY = std::max(maxY, n.y);
        maxX = std::max(maxX, n.x);
        maxColumn = std::max(maxColumn, n.Column);
    }
    // The height counts both end rows: a subtree on rows 4 to 6 is three rows high.
    const std::int32_t height = maxY - minY + kRowPitch;
    const std::int32_t left = root.x;
    // The nodes standing in the subtree's horizontal span, by row: each candidate place is then a
    // range lookup rather than a walk over every node.
    std::vector<std::int32_t> rowsInSpan;
    for (int j = 1; j <= MaxNode(); ++j) {
        const Node &n = NodeAt(j);
        if (n.x >= left && n.x <= maxX)
            rowsInSpan.push_back(n.y);
    }
    std::sort(rowsInSpan.begin(), rowsInSpan.end());
    // The search goes from the row under the family's top downwards, so the highest fitting place
    // wins. The bound keeps s + height above the subtree's own top, so its own nodes do not count
    // as obstacles. With the family top on row 3, the subtree's top on row 10 and a height of two
    // rows, rows 4 to 7 are tried.
    for (std::int32_t s = topOfFamily + kRowPitch; s + height < minY; s += kRowPitch) {
        const auto hit = std::lower_bound(rowsInSpan.begin(), rowsInSpan.end(), s);
        // The first occupied row at or below s must lie beyond s + height, so the row just under
        // the moved subtree has to be empty as well.
        bool free = hit == rowsInSpan.end() || *hit > s + height;
        // In the deeper columns the place must not fall between two children of one parent, or the
        // subtree would split that family. The root's own column is left out, since there it is
        // meant to land among its siblings.
        for (int column = root.Column + 1; free && column <= maxColumn; ++column) {
            const int above = GetNodeIDAboveMe(column, s);
            const int below = GetNodeIDBelowMe(column, s + height);
            if (above != 0 && below != 0 && NodeAt(above).ParentNodeIndex == NodeAt(below).ParentNodeIndex)
                free = false;
        }
        if (free)
            return minY - s;
    }
    return 0;
}

void InheritanceTree::RemoveGaps(int pass)
{
    indexColumns();
    const int count = MaxNode();
    for (int i = 1; i <= count; ++i) {
        // Childless nodes are not lifted on their own here; they move with a subtree above them,
        // or as children in pass 2.
        if (NodeAt(i).Subclass.empty())
            continue;
        const int p = NodeAt(i).ParentNodeIndex;
        const int end = SubtreeEnd(i);
        if (p != 0) {
            // The lift starts from the distance to the parent's row, so this step does not carry
            // the node above its parent.
            std::int32_t shift = std::max<std::int32_t>(0, NodeAt(i).y - NodeAt(p).y);
            std::vector<std::int32_t> top(kColumns + 2, kNone);
            for (int j = i; j <= end; ++j) {
                std::int32_t &t = top[static_cast<std::size_t>(NodeAt(j).Column)];
                t = std::min(t, NodeAt(j).y);
            }
            // The subtree moves as one piece, so the column with the least room decides. If its
            // top node in a column is on row 6 and the next node above is on row 3, that column
            // allows two rows. The columns of a subtree follow one another, so the first without a
            // node ends the loop.
            for (int c = NodeAt(i).Column; c <= fMaxColumn && top[static_cast<std::size_t>(c)] != kNone; ++c) {
                const std::int32_t t = top[static_cast<std::size_t>(c)];
                shift = std::min(shift, t - GetNodeAboveMe(c, t) - kRowPitch);
            }
            if (pass == 3) {
                std::int32_t familyTop = kNone;
                for (int j = p + 1; j <= count; ++j) {
                    const Node &n = NodeAt(j);
                    if (n.Column == NodeAt(p).Column + 1 && n.ParentNodeIndex == p)
                        familyTop = std::min(familyTop, n.y);
                }
                // A hole may lie beyond siblings that block the plain lift, so the larger of the
                // two distances is taken.
                if (familyTop != kNone)
                    shift = std::max(shift, FindHoleInFamily(i, familyTop));
            }
            if (shift > 0)
                for (int j = i; j <= end; ++j)
                    NodeAt(j).y -= shift;
        }
        // Childless children are moved into empty rows between the highest and lowest child, which
        // shortens the family without disturbing any deeper nodes.
        if (pass == 2) {
            const std::vector<int> &children = NodeAt(i).Subclass;
            std::int32_t familyTop = kNone, familyBottom = INT32_MIN;
            for (int child : children) {
                familyTop = std::min(familyTop, NodeAt(child).y);
                familyBottom = std::max(familyBottom, NodeAt(child).y);
            }
            std::vector<std::int32_t> freeRows;
            for (std::int32_t row = familyTop + kRowPitch; row < familyBottom; row += kRowPitch) {
                const bool taken = std::any_of(children.begin(), children.end(),
                                               [&](int child) { return NodeAt(child).y == row; });
                if (!taken)
                    freeRows.push_back(row);
            }
            // Every move lifts a child to a higher row, so the walk ends.
            bool moved = true;
            // With children on rows 2, 5 and 6, rows 3 and 4 are free. The second child takes row
            // 3 and the third row 4, if the parent is no lower than that. Another round runs after
            // any move, because the rows given up become free for others.
            while (moved && !freeRows.empty()) {
                moved = false;
                for (std::size_t k = 0; k < children.size() && !freeRows.empty(); ++k) {
                    Node &child = NodeAt(children[k]);
                    if (!child.Subclass.empty())
                        continue;
                    const bool last = k + 1 == children.size();
                    auto best = freeRows.end();
                    // The highest free row is chosen, but the last child may not go above its
                    // parent's row.
                    for (auto row = freeRows.begin(); row != freeRows.end(); ++row)
                        if ((!last || *row >= NodeAt(i).y) && (best == freeRows.end() || *row < *best))
                            best = row;
                    if (best != freeRows.end() && *best < child.y) {
                        const std::int32_t old = child.y;
                        child.y = *best;
                        freeRows.erase(best);
                        freeRows.push_back(old);
                        moved = true;
                    }
                }
            }
        }
    }
}

// The passes build on one another: the first lifts subtrees, the second lifts again and fills gaps
// with childless children, and the third also moves subtrees into holes higher in their family.
void InheritanceTree::Layout(bool compress)
{
    PositionTree();
    indexColumns();
    if (compress)
        for (int pass = 1; pass <= 3; ++pass)
            RemoveGaps(pass);
}

std::int32_t InheritanceTree::PictureWidth() const
{
    // The left edge of the column after the last used one is the right end of the picture. It is
    // set by CalcColumnLeft, hence the need for Layout first.
    const int next = std::min(fMaxColumn + 1, kColumns + 1);
    return ColumnAt(next).Left + kRightMargin;
}

std::int32_t InheritanceTree::PictureHeight() const
{
    std::int32_t lowest = 0;
    for (int i = 1; i <= MaxNode(); ++i)
        lowest = std::max(lowest, NodeAt(i).y);
    return lowest + kBottomMargin;
}

int InheritanceTree::NodeAtPoint(std::int32_t x, std::int32_t y) const
{
    if (MaxNode() == 0)
        return 0;
    // The last column starting at or before x is taken, so the gap to the right of a column
    // belongs to it, and a point left of the first column counts as column 1.
    int column = 1;
    for (int c = 1; c <= fMaxColumn; ++c)
        if (ColumnAt(c).Left <= x)
            column = c;
    int found = 0;
    for (int i = 1; i <= MaxNode(); ++i) {
        const Node &n = NodeAt(i);
        if (n.Column == column && n.y <= y && y < n.y + kRowPitch)
            found = i;
    }
    return found;
}

int InheritanceTree::FindNode(const std::string &text) const
{
    // An exact match anywhere in the tree wins over a partial one with a lower number. Case is
    // ignored in both searches.
    const std::string sought = upper(text);
    for (int i = 1; i <= MaxNode(); ++i)
        if (upper(NodeAt(i).Name) == sought)
            return i;
    for (int i = 1; i <= MaxNode(); ++i)
        if (upper(NodeAt(i).Name).find(sought) != std::string::npos)
            return i;
    return 0;
}

PageGrid InheritancePageGrid(std::int32_t width, std::int32_t height, bool landscape)
{
    PageGrid grid;
    grid.Landscape = landscape;
    if (landscape) {
        // A height of 1000 in landscape gives 1000 / 810 + 1 = 2 rows. An exact multiple also gets
        // the extra page: 810 gives 2.
        grid.Rows = height / 810 + 1;
        grid.Columns = width / 1062 + 1;
    } else {
        grid.Rows = height / 1062 + 1;
        grid.Columns = width / 810 + 1;
    }
    return grid;
}

std::int32_t PageGrid::OffsetX(int page) const
{
    // Pages count from 0, row by row. With three columns, page 4 is in column 1 of row 1, so in
    // portrait its offsets are -577 across and -757 down.
    return -(Landscape ? 757 : 577) * (page % Columns);
}

std::int32_t PageGrid::OffsetY(int page) const
{
    return -(Landscape ? 577 : 757) * (page / Columns);
}
