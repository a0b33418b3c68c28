/*
 * Checks the inheritance picture in its stages: InheritanceBuilder collects the subclasses of a
 * root into an InheritanceTree, Layout gives the nodes their places, and TInheritanceForm draws
 * and searches the result. Nodes are numbered from 1, so 0 means no node, and links between nodes
 * are these numbers. Layout has to come after Build, since positions exist only then. The last
 * tests cover the windows themselves, which occupy numbered slots in the document while they are
 * open.
 */
#include "dictionary/DictFormTestSupport.h"

#include "codegen/inheritance/InheritanceBuild.h"
#include "codegen/inheritance/InheritanceTree.h"
#include "codegen/inheritance/TInheritanceForm.h"
#include "dictionary/model/TDDEntry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace inheritancewindowtest {

// A fixed width takes fonts out of the arithmetic, so the tests can state exact pixels.
constexpr int kNameWidth = 40;

class InheritanceWindow : public dictformtest::DictFormFixture {
protected:
    // The bases are written in the composition, marked with ^ or !. Without sorting, subclasses
    // appear in the order of these calls.
    TDDEntry *cls(const std::string &name, const std::string &composition = {}, std::uint32_t kind = entrykind::Class)
    {
        return add(name, kind, {}, composition);
    }

    // The tree of the root with every name the same width, laid out as the window does.
    InheritanceTree tree(const std::string &root, bool alphabetize = false, bool compress = false)
    {
        InheritanceTree result;
        InheritanceBuilder builder(
            result, [](const std::string &) { return kNameWidth; }, alphabetize);
        builder.Build(*doc, doc->FindEntryID(root));
        // Build only links the nodes; x, y and the columns are filled in here.
        result.Layout(compress);
        return result;
    }

    static std::vector<std::string> names(const InheritanceTree &t)
    {
        // The order is that of the node numbers, depth first: a class is followed by its whole
        // branch before its next sibling.
        std::vector<std::string> list;
        for (int i = 1; i <= t.MaxNode(); ++i)
            list.push_back(t.NodeAt(i).Name);
        return list;
    }

    // Returns the first node of that name, or null. The pointer goes into the tree passed in, so
    // that tree must outlive it and stay unchanged.
    static const InheritanceTree::Node *node(const InheritanceTree &t, const std::string &name)
    {
        for (int i = 1; i <= t.MaxNode(); ++i)
            if (t.NodeAt(i).Name == name)
                return &t.NodeAt(i);
        return nullptr;
    }
};

TEST_F(InheritanceWindow, ALoneRootIsOneNodeInTheCorner)
{
    cls("Shape");
    const InheritanceTree t = tree("Shape");
    ASSERT_EQ(t.MaxNode(), 1);
    EXPECT_EQ(t.NodeAt(1).x, 5);
    EXPECT_EQ(t.NodeAt(1).y, 5);
    EXPECT_EQ(t.NodeAt(1).Column, 1);
    // Column 1 is the name's width wide; the picture ends at the next column's left plus 5.
    EXPECT_EQ(t.PictureWidth(), 5 + kNameWidth + 10 + 5);
    // The row covers pixels 5 to 20 and five more follow, giving 26.
    EXPECT_EQ(t.PictureHeight(), 5 + 21);
}

TEST_F(InheritanceWindow, SubclassesByBothMarksStandInTheNextColumn)
{
    cls("Shape");
    cls("Circle", "^Shape");
    cls("Drawable", "!Shape", entrykind::Interface);
    cls("Label"); // names no base: not in the tree
    const InheritanceTree t = tree("Shape");
    EXPECT_EQ(names(t), (std::vector<std::string>{"Shape", "Circle", "Drawable"}));
    // The entries are node numbers, not entry ids.
    EXPECT_EQ(t.NodeAt(1).Subclass, (std::vector<int>{2, 3}));
    EXPECT_EQ(t.NodeAt(2).x, t.ColumnAt(2).Left);
    // The first subclass shares the row of its parent; the next one stands 16 pixels lower, at 21.
    EXPECT_EQ(t.NodeAt(2).y, 5);
    EXPECT_EQ(t.NodeAt(3).y, 21);
    EXPECT_EQ(t.NodeAt(3).ParentNodeIndex, 1);
}

TEST_F(InheritanceWindow, AClassUnderTwoRootsAppearsUnderEach)
{
    cls("Persistent");
    cls("Printable", {}, entrykind::Interface);
    // A tree runs only downwards from its root, so the other base of Invoice does not show up in
    // either tree.
    cls("Invoice", "^Persistent + !Printable");
    EXPECT_EQ(names(tree("Persistent")), (std::vector<std::string>{"Persistent", "Invoice"}));
    EXPECT_EQ(names(tree("Printable")), (std::vector<std::string>{"Printable", "Invoice"}));
}

TEST_F(InheritanceWindow, AlphabetizeSortsSubclassesByName)
{
    cls("Base");
    cls("Zebra", "^Base");
    cls("Apple", "^Base");
    cls("Mango", "^Base");
    EXPECT_EQ(names(tree("Base", false)), (std::vector<std::string>{"Base", "Zebra", "Apple", "Mango"}));
    // Only siblings are sorted. The root stays first whatever its name.
    EXPECT_EQ(names(tree("Base", true)), (std::vector<std::string>{"Base", "Apple", "Mango", "Zebra"}));
}

TEST_F(InheritanceWindow, AParentLinesUpWithItsFirstChild)
{
    // A's second child D comes after B's two children: D moves down to its own child's row.
    cls("A");
    cls("B", "^A");
    cls("C1", "^B");
    cls("C2", "^B");
    cls("D", "^A");
    cls("E", "^D");
    const InheritanceTree t = tree("A");
    // Asserted because node() returns null for a missing name and the lines below dereference its
    // result.
    ASSERT_EQ(names(t), (std::vector<std::string>{"A", "B", "C1", "C2", "D", "E"}));
    EXPECT_EQ(node(t, "D")->y, node(t, "E")->y);
    EXPECT_GT(node(t, "D")->y, node(t, "B")->y);
}

TEST_F(InheritanceWindow, CompressingKeepsRowsApartAndNeverGrows)
{
    cls("Root");
    for (int i = 0; i < 6; ++i) {
        const std::string mid = "Mid" + std::to_string(i);
        cls(mid, "^Root");
        // The branches get 0, 2, 4, 0, 2 and 4 subclasses. Such uneven branches leave gaps in the
        // columns that compressing can close.
        for (int j = 0; j < (i % 3) * 2; ++j)
            cls(mid + "_" + std::to_string(j), "^" + mid);
    }
    const InheritanceTree loose = tree("Root", false, false);
    const InheritanceTree tight = tree("Root", false, true);
    // Compressing may move nodes but must not drop or add any.
    ASSERT_EQ(tight.MaxNode(), loose.MaxNode());
    EXPECT_LE(tight.PictureHeight(), loose.PictureHeight());
    std::set<std::pair<int, int>> places;
    for (int i = 1; i <= tight.MaxNode(); ++i) {
        const auto &n = tight.NodeAt(i);
        // insert reports false when the pair of column and row is already taken, which would mean
        // two names drawn over each other.
        EXPECT_TRUE(places.insert({n.Column, n.y}).second) << n.Name << " shares a row";
        EXPECT_GE(n.y, 5);
    }
}

TEST_F(InheritanceWindow, FindTakesWholeNamesFirstThenParts)
{
    cls("Vehicle");
    // CarPart comes before Car in the tree on purpose: a search that took the first partial match
    // would answer "car" with CarPart.
    cls("CarPart", "^Vehicle");
    cls("Car", "^Vehicle");
    const InheritanceTree t = tree("Vehicle");
    const struct {
        const char *text;
        const char *found;
    } cases[] = {{"car", "Car"}, {"PART", "CarPart"}, {"hicl", "Vehicle"}, {"Boat", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const int found = t.FindNode(c.text);
        if (c.found)
            EXPECT_EQ(t.NodeAt(found).Name, c.found);
        else
            EXPECT_EQ(found, 0);
    }
}

TEST_F(InheritanceWindow, ClicksFindTheNameOfTheirRowAndColumn)
{
    cls("Base");
    cls("One", "^Base");
    cls("Two", "^Base");
    const InheritanceTree t = tree("Base");
    // With this name width column 2 starts at 5 + 40 + 10 = 55, so the point one pixel to its left
    // still belongs to column 1.
    const int column2 = t.ColumnAt(2).Left;
    const struct {
        std::int32_t x, y;
        const char *found;
    } cases[] = {
        {0, 5, "Base"},             // left of column 1 counts as column 1
        {column2 + 1, 5, "One"},    // the first pixel row of a name
        {column2 + 1, 20, "One"},   // its last pixel row
        {column2 + 1, 21, "Two"},   // the next row
        {column2 + 1, 37, nullptr}, // below the last name
        {column2 - 1, 21, nullptr}, // column 1 has nothing in that row
        {5000, 21, "Two"},          // right of the last column counts as the last
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const int found = t.NodeAtPoint(c.x, c.y);
        if (c.found)
            EXPECT_EQ(t.NodeAt(found).Name, c.found);
        else
            EXPECT_EQ(found, 0);
    }
}

TEST_F(InheritanceWindow, PrintPagesCoverTheWholePicture)
{
    const struct {
        std::int32_t width, height;
        bool landscape;
        int rows, columns;
    } cases[] = {
        {500, 500, false, 1, 1},  {2000, 100, false, 1, 3}, {2000, 100, true, 1, 2},
        {300, 5000, false, 5, 1}, {300, 5000, true, 7, 1},
    };
    for (const auto &c : cases) {
        const PageGrid grid = InheritancePageGrid(c.width, c.height, c.landscape);
        EXPECT_EQ(grid.Rows, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(grid.Columns, c.columns) << c.width << "x" << c.height;
    }
    const PageGrid wide = InheritancePageGrid(2000, 100, false);
    // The argument counts pages from 0. With one row of three pages, page 2 is the third across,
    // so the picture is shifted 1154 pixels to the left and not vertically.
    EXPECT_EQ(wide.OffsetX(2), -2 * 577);
    EXPECT_EQ(wide.OffsetY(2), 0);
}

TEST_F(InheritanceWindow, ACycleStopsAtFiftyLevels)
{
    cls("Chicken", "^Egg");
    cls("Egg", "^Chicken");
    const InheritanceTree t = tree("Chicken");
    // The two classes alternate, with one node on each level, so the node count equals the depth
    // limit. The same class may thus own many nodes, and the last node gets no subclasses.
    EXPECT_EQ(t.MaxNode(), InheritanceTree::kMaxLevels);
    EXPECT_EQ(t.MaxColumn(), InheritanceTree::kMaxLevels);
    EXPECT_TRUE(t.NodeAt(t.MaxNode()).Subclass.empty());
}

TEST_F(InheritanceWindow, TheNodeTableStopsAtItsLimitAndSaysSo)
{
    // Two bases each inherited by the other's subclasses doubles the tree at every level.
    cls("Root");
    cls("L1a", "^Root");
    cls("L1b", "^Root");
    // Level n holds 2 to the power n nodes, as each class has both classes of the next level below
    // it. Through level 14 the full tree would have 32767 nodes, at a depth far below the level
    // limit, so it is the node table that runs out.
    for (int level = 2; level <= 14; ++level) {
        const std::string up = "L" + std::to_string(level - 1);
        const std::string here = "L" + std::to_string(level);
        cls(here + "a", "^" + up + "a + ^" + up + "b");
        cls(here + "b", "^" + up + "a + ^" + up + "b");
    }
    // Built by hand instead of through tree(), because the result of Build and the Truncated flag
    // are needed.
    InheritanceTree t;
    InheritanceBuilder builder(
        t, [](const std::string &) { return kNameWidth; }, false);
    EXPECT_FALSE(builder.Build(*doc, doc->FindEntryID("Root")));
    EXPECT_TRUE(builder.Truncated());
    EXPECT_EQ(t.MaxNode(), InheritanceTree::kMaxNodes);
    // A tree cut short must not keep links to nodes that found no room, or walking it would run
    // past the table.
    for (int i = 1; i <= t.MaxNode(); ++i)
        for (int child : t.NodeAt(i).Subclass)
            ASSERT_LE(child, t.MaxNode());
    t.Layout(true);
    // Tall beyond 16-bit drawing: the rows still grow.
    EXPECT_GT(t.PictureHeight(), 5 * 16);
}

TEST_F(InheritanceWindow, TheWindowNamesTheRootAndRefusesAnUnknownClass)
{
    cls("Shape");
    cls("Circle", "^Shape");
    add("Radius", entrykind::Attribute);
    TInheritanceForm form(*doc);
    form.UpdateClassList();
    EXPECT_EQ(form.RootComboBox->count(), 2); // classes only
    // Radius exists in the dictionary but is an attribute. The box accepts typed text, so the kind
    // has to be checked when generating, not just when the list is filled.
    form.RootComboBox->setEditText(QStringLiteral("Radius"));
    EXPECT_FALSE(form.GenerateButtonClick());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("CLASS NOT FOUND"), std::string::npos);
    EXPECT_NE(boxes[0].find("Radius"), std::string::npos);
    // There is no tree to search yet, so the search box stays disabled until a root has been
    // accepted.
    EXPECT_FALSE(form.SelectComboBox->isEnabled());

    form.RootComboBox->setEditText(QStringLiteral("Shape"));
    EXPECT_TRUE(form.GenerateButtonClick());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Inheritance:Shape"));
    EXPECT_TRUE(form.SelectComboBox->isEnabled());
    // Part of the name in another case is enough, as in FindNode.
    form.SelectComboBox->setEditText(QStringLiteral("circ"));
    form.FindButtonClick();
    ASSERT_NE(form.SelectedNode(), 0);
    EXPECT_EQ(form.Tree().NodeAt(form.SelectedNode()).Name, "Circle");
    EXPECT_TRUE(form.CommandEnabled(886));
    const QImage picture = form.Picture();
    EXPECT_EQ(picture.width(), form.Tree().PictureWidth());
    EXPECT_EQ(picture.height(), form.Tree().PictureHeight());
}

TEST_F(InheritanceWindow, TheHighlightRunsFromTheClassBackToTheRootOnly)
{
    cls("Shape");
    cls("Circle", "^Shape");
    cls("Ellipse", "^Circle");
    TInheritanceForm form(*doc);
    form.RootComboBox->setEditText(QStringLiteral("Shape"));
    ASSERT_TRUE(form.GenerateButtonClick());
    const InheritanceTree &t = form.Tree();
    const auto &circle = *node(t, "Circle");
    // A few pixels inside the corner of the name, so the click lands in Circle's own column and
    // row.
    form.ImageMouseDown(circle.x + 2, circle.y + 3);
    ASSERT_EQ(t.NodeAt(form.SelectedNode()).Name, "Circle");
    const QImage picture = form.Picture();
    const auto colourAt = [&](int column, const InheritanceTree::Node &row) {
        // The sample lies in the gap left of the given column, at half the height of the 16-pixel
        // row. All three classes stand in the same row here, so the column alone tells the two
        // lines apart.
        return QColor(picture.pixel(t.ColumnAt(column).Left - 7, row.y + 8));
    };
    EXPECT_EQ(colourAt(2, t.NodeAt(1)), QColor(Qt::red)); // Shape's line to its subclasses' bar
    EXPECT_EQ(colourAt(3, circle), QColor(Qt::black));    // Circle's own line to Ellipse's bar
}

TEST_F(InheritanceWindow, TenWindowsHoldTheSlotsAndAnEleventhIsRefused)
{
    cls("Shape");
    std::vector<TInheritanceForm *> opened;
    for (int i = 0; i < 10; ++i) {
        TInheritanceForm *form = OpenInheritanceWindow(*doc);
        ASSERT_NE(form, nullptr);
        opened.push_back(form);
    }
    // Slots are numbered from 1, and 0 means that none is free.
    EXPECT_EQ(doc->FreeInheritanceSlot(), 0);
    // Cleared so that the count below covers the refusal alone.
    boxes.clear();
    EXPECT_EQ(OpenInheritanceWindow(*doc), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    for (DictionaryInheritanceWindowApi *held : doc->InheritanceWindows)
        EXPECT_NE(held, nullptr);

    // Closing one frees its slot for the next window.
    opened[3]->close();
    // The windows took the slots in order, so opened[3] held slot 4.
    EXPECT_EQ(doc->FreeInheritanceSlot(), 4);
    for (TInheritanceForm *form : opened)
        delete form;
    // Deleting a form gives its slot back too: with all of them gone, the lowest free slot is 1
    // again.
    EXPECT_EQ(doc->FreeInheritanceSlot(), 1);
}

TEST_F(InheritanceWindow, TheDictionaryClosingTakesItsWindowsAlong)
{
    cls("Shape");
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<TInheritanceForm> form = OpenInheritanceWindow(*doc);
    ASSERT_TRUE(form);
    // As the dictionary window does when it closes: the slot is emptied, then the window told.
    for (DictionaryInheritanceWindowApi *&held : doc->InheritanceWindows)
        if (held == form.data())
            held = nullptr;
    form->CloseWindow();
    // No event loop runs here, so the pending deferred deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(doc->FreeInheritanceSlot(), 1);
}

TEST_F(InheritanceWindow, TheReportGetsAPictureWithoutTheClipboard)
{
    cls("Shape");
    cls("Circle", "^Shape");
    const QImage image = InheritanceGraphImage(*doc, "Shape");
    EXPECT_FALSE(image.isNull());
    // An unknown root yields a null image, so a caller has to test for that before using it.
    EXPECT_TRUE(InheritanceGraphImage(*doc, "Nothing").isNull());
    // Slot 1 is still free, so making the image leaves no window slot occupied.
    EXPECT_EQ(doc->FreeInheritanceSlot(), 1);
}

} // namespace inheritancewindowtest
