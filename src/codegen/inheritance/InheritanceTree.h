#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The laid-out inheritance tree of one root class: the root at the left, each level of subclasses
// one column further right, a row of 16 pixels per name. Nodes are numbered from 1, depth first,
// so a node's subtree is the run of nodes after it that stand in deeper columns. Coordinates are
// 32-bit throughout: a tree of thousands of classes is far taller than 16-bit drawing allows.
class InheritanceTree {
public:
    static constexpr int kMaxNodes = 3000;
    static constexpr int kMaxLevels = 50;
    static constexpr int kColumns = kMaxLevels + 1;
    static constexpr int kRowPitch = 16;
    static constexpr int kFirstRowY = 5;
    static constexpr int kFirstColumnX = 5;
    static constexpr int kColumnGap = 10;
    static constexpr int kMinColumnWidth = 20;
    static constexpr int kBarOffset = 5;
    static constexpr int kTextMiddle = 8;
    static constexpr int kRightMargin = 5;
    static constexpr int kBottomMargin = 21;

    struct Node {
        std::string Name;
        int ParentNodeIndex = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::vector<int> Subclass;
        int Column = 0;
    };
    struct Column {
        std::int32_t NextY = kFirstRowY;
        std::int32_t Width = kMinColumnWidth;
        std::int32_t Left = 0;
    };

    // The padded width of a name as drawn (text width plus 4).
    using WidthOf = std::function<int(const std::string &)>;

    void Reset();
    // Adds a node at the next row of `column` (1 to 51); 0 when the table is full.
    int AddNode(const std::string &name, int parentNodeIndex, int column, int paddedWidth);
    // Links a child built after its parent.
    void AddChild(int parent, int child);

    void CalcColumnLeft();
    void PositionTree();
    void RemoveGaps(int pass);
    // Positions, then compacts with the three passes when asked.
    void Layout(bool compress);

    int MaxNode() const { return static_cast<int>(fNodes.size()) - 1; }
    int MaxColumn() const { return fMaxColumn; }
    void NoteColumn(int column);
    const Node &NodeAt(int i) const { return fNodes[static_cast<std::size_t>(i)]; }
    Node &NodeAt(int i) { return fNodes[static_cast<std::size_t>(i)]; }
    const Column &ColumnAt(int c) const { return fColumns[static_cast<std::size_t>(c)]; }
    Column &ColumnAt(int c) { return fColumns[static_cast<std::size_t>(c)]; }

    // The picture: right of the last column plus the margin; below the lowest name plus 21.
    std::int32_t PictureWidth() const;
    std::int32_t PictureHeight() const;

    // The node a click at (x, y) of the picture falls on: the column under x, then the row; 0 off
    // any name.
    int NodeAtPoint(std::int32_t x, std::int32_t y) const;
    // The first node named the text ignoring case, else the first whose name contains it; 0 none.
    int FindNode(const std::string &text) const;
    // The last node of the subtree of i (i itself when it has no descendants).
    int SubtreeEnd(int i) const;

    std::int32_t GetNodeAboveMe(int column, std::int32_t position) const;
    int GetNodeIDAboveMe(int column, std::int32_t position) const;
    int GetNodeIDBelowMe(int column, std::int32_t position) const;
    std::int32_t FindHoleInFamily(int subtreeRoot, std::int32_t topOfFamily) const;

private:
    void indexColumns();
    std::vector<Node> fNodes{Node{}};
    std::vector<Column> fColumns = std::vector<Column>(kColumns + 2);
    std::vector<std::vector<int>> fColumnNodes;
    int fMaxColumn = 0;
};

// How many printed pages a picture needs: rows and columns of the page grid.
struct PageGrid {
    int Rows = 1;
    int Columns = 1;
    // The offset of a page's picture (added to every coordinate before scaling).
    std::int32_t OffsetX(int page) const;
    std::int32_t OffsetY(int page) const;
    bool Landscape = false;
};
PageGrid InheritancePageGrid(std::int32_t width, std::int32_t height, bool landscape);
