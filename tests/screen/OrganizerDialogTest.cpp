// Organizers on a screen document: "Organizer Properties" (the tab that follows the style, the
// grids' row buttons and default cells, what OK rebuilds, moves and refuses, undo through the
// Properties command), the view's panel rules on real organizers, and the report read back by
// the diagram import.

#include "ScreenTestSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "runtime/xml/XMLNode.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TOrganizerProperty.h"
#include "screen/view/ScreenOrganizers.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/common/TCaption.h"
#include "runtime/services/ServiceTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace screentest;

namespace organizerdialogtest {

// Adds to the screen frame one organizer spanning (100, 100) to (400, 300) and a Properties
// command bound to it. Tests either run the dialog through the command, when undo matters, or
// build the dialog directly and call Apply.
class OrganizerDialogTest : public ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        useRealWidgets();
        BuildShapePrototypes();
        table = static_cast<TTable *>(add(*doc, kTableType, {100, 100, 400, 300}));
        ASSERT_NE(table, nullptr);
        table->fFirstTime = false;
        command = std::make_unique<TScreenAttrCmd>(*view);
        command->fShape = table;
    }
    void TearDown() override
    {
        // The command goes first, while the view it was built on still stands. The prototypes are
        // rebuilt after the real widget classes are unregistered, so that later tests do not start
        // from them.
        command.reset();
        UnregisterScreenWidgetProperties(kButtonType);
        UnregisterScreenWidgetProperties(kTableType);
        UnregisterShapeClass(kButtonType);
        BuildShapePrototypes();
        ScreenFrameFixture::TearDown();
    }

    // Opens the dialog through the command, lets `edit` fill it in, and presses OK or Cancel.
    void edit(const std::function<void(TOrganizerProperty &)> &change, bool ok = true)
    {
        // Doit blocks in the modal dialog, so the dialog has to be operated from its own event
        // loop. The timer repeats every 5 ms: a tick before the dialog is up returns at once and
        // the next one tries again. The captured reference to change stays good because Doit
        // returns only after the dialog has closed.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&change, ok] {
            auto *dialog = dynamic_cast<TOrganizerProperty *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            change(*dialog);
            (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        closer.start(5);
        command->Doit();
    }

    // A cell that was never filled has no item, and reads as an empty string here. Rows count from
    // 0, while SelectRow and FillDefaultCells count from 1.
    static QString text(QTableWidget *grid, int row, int column)
    {
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // The grid takes ownership of the new item and deletes the one it replaces.
    static void put(QTableWidget *grid, int row, int column, const char *value)
    {
        grid->setItem(row, column, new QTableWidgetItem(QString::fromLatin1(value)));
    }

    TTable *table = nullptr;
    std::unique_ptr<TScreenAttrCmd> command;
};

// Styles 3 and 4 share the toolbar tab and differ only in the horizontal and vertical radio
// buttons. Style 0 opens as a vertical toolbar.
TEST_F(OrganizerDialogTest, TheFrontTabFollowsTheStyleAndOnlyItsGridIsFilled)
{
    struct Case {
        std::int16_t style;
        TOrganizerProperty::Tab tab;
        bool horizontal;
    };
    using T = TOrganizerProperty;
    for (const Case &c : {Case{1, T::TableTab, true}, Case{2, T::ListTab, true}, Case{3, T::ToolbarTab, true},
                          Case{4, T::ToolbarTab, false}, Case{5, T::ImageTab, true}, Case{6, T::InternetTab, true},
                          Case{7, T::VideoTab, true}, Case{8, T::OrganizerTab, true}, Case{9, T::BackgroundTab, true},
                          Case{0, T::ToolbarTab, false}}) {
        table->fTableStyle = c.style;
        table->fFieldList = "A;a;5;x";
        // Built anew for each style, since the constructor is what reads the organizer and chooses
        // the tab.
        TOrganizerProperty dialog(nullptr, *command);
        EXPECT_EQ(dialog.FrontTab(), c.tab) << c.style;
        EXPECT_EQ(dialog.HorizontalScrollerRadio->isChecked(), c.horizontal) << c.style;
        // The loop stops before the background tab, so for style 9 the check is that none of these
        // grids was filled from the field list.
        for (int tab = T::TableTab; tab < T::BackgroundTab; ++tab) {
            QTableWidget *grid = dialog.Grid(static_cast<T::Tab>(tab));
            // The table grid keeps the entry name in its first column, the other grids in their
            // second.
            const int first = tab == T::TableTab ? 0 : 1;
            EXPECT_EQ(text(grid, 0, first) == "A", tab == c.tab) << c.style << " tab " << tab;
        }
    }
}

// OK rebuilds the field list from the front tab's grid alone, so the two table rows do not leak
// into the list. The one new row gets its text and description from its name, and the shown index
// returns to 1.
TEST_F(OrganizerDialogTest, ATableTurnedIntoAListHoldsOnlyTheListsRows)
{
    table->fFieldList = "Price;Price;10;p|Qty;Qty;4;q";
    edit([](TOrganizerProperty &d) {
        d.SetFrontTab(TOrganizerProperty::ListTab);
        put(d.Grid(TOrganizerProperty::ListTab), 0, 1, "Item");
        d.FillDefaultCells(TOrganizerProperty::ListTab, 1);
    });
    EXPECT_EQ(table->fTableStyle, 2);
    EXPECT_EQ(table->fFieldList, "Item;Item;Item");
    EXPECT_EQ(table->fIndex, 1);
}

// Default cells are derived from the entry name typed in the row. On the table tab "Price" also
// fills the second and fourth cells, with "10" between them; on the organizer tab it fills the
// cell beside it.
TEST_F(OrganizerDialogTest, NewRowsTakeDefaultCellsFromTheirEntryName)
{
    TOrganizerProperty dialog(nullptr, *command);
    QTableWidget *grid = dialog.Grid(TOrganizerProperty::TableTab);
    put(grid, 2, 0, "Price");
    // Row 3 here is grid row 2, the one the name was put in.
    dialog.FillDefaultCells(TOrganizerProperty::TableTab, 3);
    EXPECT_EQ(text(grid, 2, 1), "Price");
    EXPECT_EQ(text(grid, 2, 2), "10");
    EXPECT_EQ(text(grid, 2, 3), "Price");

    QTableWidget *panels = dialog.Grid(TOrganizerProperty::OrganizerTab);
    put(panels, 0, 1, "Main");
    dialog.FillDefaultCells(TOrganizerProperty::OrganizerTab, 1);
    EXPECT_EQ(text(panels, 0, 2), "Main");
}

// Works through one grid step by step, so each check depends on the moves before it. A clone goes
// in directly below its source, later rows move down, and the selection follows the clone:
// selecting row 3 and cloning leaves row 4 selected.
TEST_F(OrganizerDialogTest, RowButtonsCloneDeleteAndMoveWholeRows)
{
    table->fTableStyle = 2;
    table->fFieldList = "One;One;d1|Two;Two;d2|Item;Item;d3|Four;Four;d4";
    TOrganizerProperty dialog(nullptr, *command);
    QTableWidget *grid = dialog.Grid(TOrganizerProperty::ListTab);
    dialog.SelectRow(3);
    dialog.CloneRow();
    // Only the entry name is given the "-Copy" ending; the other cells are taken over as they are.
    EXPECT_EQ(text(grid, 3, 1), "Item-Copy");
    EXPECT_EQ(text(grid, 3, 3), "d3");
    EXPECT_EQ(text(grid, 4, 1), "Four");
    EXPECT_EQ(dialog.LastSelectedRow(), 4);

    // Cloning an empty row inserts a row with a ready-made name below it, at grid row 7, instead
    // of a nameless copy.
    dialog.SelectRow(7); // an empty row
    dialog.CloneRow();
    EXPECT_EQ(text(grid, 7, 1), "NewListItem");

    dialog.SelectRow(2);
    // True moves the row up. Whole rows change places, so the description d2 travels with Two, and
    // the up button is disabled once the row is first.
    dialog.MoveRow(true);
    EXPECT_EQ(text(grid, 0, 1), "Two");
    EXPECT_EQ(text(grid, 0, 3), "d2");
    EXPECT_EQ(text(grid, 1, 1), "One");
    EXPECT_EQ(text(grid, 1, 3), "d1");
    EXPECT_EQ(dialog.LastSelectedRow(), 1);
    EXPECT_FALSE(dialog.UpBtns[TOrganizerProperty::ListTab]->isEnabled());
    dialog.MoveRow(false);
    EXPECT_EQ(text(grid, 1, 1), "Two");

    dialog.SelectRow(1);
    dialog.DeleteRow();
    EXPECT_EQ(text(grid, 0, 1), "Two");
    // Deleting a row must leave the grid at its 200 rows, the last of them empty.
    EXPECT_EQ(text(grid, 199, 1), "");
    // Empty rows are skipped when the list is built, so NewListItem follows Four directly although
    // grid rows lie between them. Its unfilled cells still leave their separators.
    EXPECT_EQ(dialog.BuildFieldList(), "Two;Two;d2|Item;Item;d3|Item-Copy;Item;d3|Four;Four;d4|NewListItem;;");

    // The last grid row has nowhere to clone to.
    dialog.SelectRow(200);
    EXPECT_FALSE(dialog.CloneBtns[TOrganizerProperty::ListTab]->isEnabled());
}

// Width and height are held between 18 and 1440: 5 becomes 18 and 5000 becomes 1440. A row count
// that is no number is stored as 0, and an empty name is replaced by "Organizer" and the shape's
// identifier.
TEST_F(OrganizerDialogTest, OkStoresNamesNumbersAndTexts)
{
    struct Case {
        const char *name;
        const char *width, *height, *rows;
        std::string entry;
        std::int16_t w, h, numRows;
    };
    const std::string fallback = "Organizer" + std::to_string(table->fIdentifier);
    for (const Case &c :
         {Case{"", "5", "5000", "x", fallback, 18, 1440, 0}, Case{"Orders", "300", "18", "7", "Orders", 300, 18, 7}}) {
        TOrganizerProperty dialog(nullptr, *command);
        dialog.NameEdit->setEditText(QString::fromLatin1(c.name));
        dialog.WidthEdit->setText(QString::fromLatin1(c.width));
        dialog.HeightEdit->setText(QString::fromLatin1(c.height));
        dialog.RowsEdit->setText(QString::fromLatin1(c.rows));
        // Line breaks are stored as "|" and turned back into line breaks when the dialog is opened
        // again.
        dialog.CommentsEdit->setPlainText(QStringLiteral("one\ntwo"));
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(table->EntryName(), c.entry);
        EXPECT_EQ(table->fExtentRect.Right - table->fExtentRect.Left, c.w);
        EXPECT_EQ(table->fExtentRect.Bottom - table->fExtentRect.Top, c.h);
        EXPECT_EQ(table->fNumRows, c.numRows);
        EXPECT_EQ(table->fComment, "one|two");
    }
    TOrganizerProperty again(nullptr, *command);
    EXPECT_EQ(again.CommentsEdit->toPlainText(), QStringLiteral("one\ntwo"));

    // A protected document can still show the dialog, but OK is disabled, so nothing can be stored
    // from it.
    doc->Protected = true;
    TOrganizerProperty locked(nullptr, *command);
    EXPECT_FALSE(locked.OKBtn->isEnabled());
}

// The nameless row is shown in the grid, as its second cell proves, and is dropped only when Apply
// rebuilds the list. Back keeps its empty third cell, because the name alone decides.
TEST_F(OrganizerDialogTest, ToolbarRowsWithoutAnEntryNameAreDropped)
{
    table->fTableStyle = 3;
    table->fFieldList = "Save;Perform Command;Save it;1000|;Goto Screen;Two;1001|Back;Last Active Screen;;0";
    TOrganizerProperty dialog(nullptr, *command);
    QTableWidget *grid = dialog.Grid(TOrganizerProperty::ToolbarTab);
    EXPECT_EQ(text(grid, 1, 2), "Goto Screen");
    EXPECT_FALSE(grid->item(0, 4)->icon().isNull()) << "the grid draws the entry's icon";
    EXPECT_TRUE(grid->item(2, 4)->icon().isNull()) << "icon 0 is none";
    // Choosing the vertical button is what turns style 3 into 4 when the dialog is applied.
    dialog.VerticalScrollerRadio->setChecked(true);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(table->fTableStyle, 4);
    EXPECT_EQ(table->fFieldList, "Save;Perform Command;Save it;1000|Back;Last Active Screen;;0");
}

// The grid holds 200 rows and the list has 230. P201 to P230 are never shown, so Apply has to add
// them after the rows it reads from the grid, or pressing OK would lose thirty panels.
TEST_F(OrganizerDialogTest, RowsBeyondTheGridAreKeptAfterIt)
{
    table->fTableStyle = 8;
    std::string rows;
    for (int i = 1; i <= 230; ++i)
        rows += (i > 1 ? "|" : "") + std::string("P") + std::to_string(i) + ";d";
    table->fFieldList = rows;
    TOrganizerProperty dialog(nullptr, *command);
    EXPECT_EQ(text(dialog.Grid(TOrganizerProperty::OrganizerTab), 199, 1), "P200");
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(table->fFieldList, rows);
    EXPECT_EQ(table->PanelCount(), 230);
}

// Moving the organizer's left edge from 100 to 130 shifts its members by the same 30, so the
// caption goes from 150 to 180. A shape that is no member keeps its place. Undo and redo must
// carry the members along with the organizer.
TEST_F(OrganizerDialogTest, PanelMembersMoveWithTheirOrganizer)
{
    table->fTableStyle = 8;
    table->fFieldList = "One;a|Two;b";
    TDgmShape *member = add(*doc, kCaptionType, {150, 150, 200, 180});
    TDgmShape *outsider = add(*doc, kCaptionType, {500, 150, 550, 180});
    // Membership comes from position: the caption lies wholly inside the organizer, so it gets the
    // organizer's identifier. The outsider is to the right of it and is not assigned.
    view->AssignParentOrganizer(*member);
    ASSERT_EQ(member->fParentOrganizerID, table->fIdentifier);
    edit([](TOrganizerProperty &d) { d.LeftEdit->setText(QStringLiteral("130")); });
    EXPECT_EQ(table->fExtentRect.Left, 130);
    EXPECT_EQ(member->fExtentRect.Left, 180);
    EXPECT_EQ(outsider->fExtentRect.Left, 500);
    command->Undoit();
    EXPECT_EQ(table->fExtentRect.Left, 100);
    EXPECT_EQ(member->fExtentRect.Left, 150);
    command->Redoit();
    EXPECT_EQ(member->fExtentRect.Left, 180);
    command->Commit();
}

// Changes the tab, the name and the rows before pressing Cancel. The packed record is compared
// along with the texts, so a change to a stored setting that no other check names would show as
// well.
TEST_F(OrganizerDialogTest, CancelLeavesTheOrganizerAndNothingToUndo)
{
    table->fFieldList = "A;a;5;x";
    const auto before = table->PackRecord();
    edit(
        [](TOrganizerProperty &d) {
            d.SetFrontTab(TOrganizerProperty::ImageTab);
            d.NameEdit->setEditText(QStringLiteral("Changed"));
            d.DeleteRow();
        },
        false);
    EXPECT_FALSE(command->Changed);
    EXPECT_FALSE(command->fCanUndo);
    EXPECT_EQ(table->fFieldList, "A;a;5;x");
    EXPECT_EQ(table->PackRecord(), before);
    EXPECT_EQ(table->EntryName(), "");
}

// Goes from the dialog to the panels on the screen and back through undo. A member belongs to the
// panel that was shown when it was assigned and is hidden while another panel is in front.
TEST_F(OrganizerDialogTest, TabPanelsShowTheirMembersAndUndoTakesTheDialogBack)
{
    // Three panels made in the dialog.
    table->fTableStyle = 8;
    edit([](TOrganizerProperty &d) {
        QTableWidget *grid = d.Grid(TOrganizerProperty::OrganizerTab);
        put(grid, 0, 1, "First");
        d.SelectRow(1);
        // The selection moves to the new row after each clone, so the second call copies the copy
        // and gives "First-Copy-Copy".
        d.CloneRow();
        d.CloneRow();
    });
    EXPECT_EQ(table->fFieldList, "First;|First-Copy;|First-Copy-Copy;");
    // A caption on the second panel.
    ShowOrganizerPanel(*table, 2);
    TDgmShape *caption = add(*doc, kCaptionType, {150, 150, 200, 180});
    view->AssignParentOrganizer(*caption);
    EXPECT_EQ(caption->fParentOrganizerPanel, 2);
    UpdateOrganizerVisibility(*view);
    EXPECT_FALSE(caption->fParentOrganizerPanelInvisible);
    bool changed = false;
    // Tab lengths depend on the text width, here a fixed 7 per character, so the test needs no
    // font. ClickPanelTab must be given the same measure, or its tabs would lie elsewhere than the
    // one picked here.
    const SRect firstTab = PanelTabsOf(*table, [](const std::string &n) { return int(n.size()) * 7; }).front().rect;
    EXPECT_TRUE(ClickPanelTab(
        *doc, {static_cast<std::int16_t>(firstTab.Left + 3), static_cast<std::int16_t>(firstTab.Top + 3)},
        [](const std::string &n) { return int(n.size()) * 7; }, changed));
    EXPECT_TRUE(changed);
    // The click only changes the panel; hiding and showing the members is left to this call.
    UpdateOrganizerVisibility(*view);
    EXPECT_TRUE(caption->fParentOrganizerPanelInvisible);
    // Undo brings back the field list from before the dialog, which was empty, even though a panel
    // has been chosen since.
    command->Undoit();
    EXPECT_EQ(table->fFieldList, "");
}

// Both organizers contain the first caption, and the one added later gets it. The other caption
// reaches from 350 to 450, past both right edges at 380 and 400, so it has no parent: a shape must
// lie wholly inside.
TEST_F(OrganizerDialogTest, MembershipFollowsRealOrganizers)
{
    table->fTableStyle = 8;
    table->fFieldList = "One;a|Two;b";
    auto *second = static_cast<TTable *>(add(*doc, kTableType, {120, 120, 380, 280}));
    second->fTableStyle = 8;
    second->fFieldList = "Inner;i";
    TDgmShape *inside = add(*doc, kCaptionType, {150, 150, 200, 180});
    TDgmShape *half = add(*doc, kCaptionType, {350, 150, 450, 180});
    view->AssignParentOrganizer(*inside);
    view->AssignParentOrganizer(*half);
    EXPECT_EQ(inside->fParentOrganizerID, second->fIdentifier) << "the last organizer that holds it wins";
    EXPECT_EQ(half->fParentOrganizerID, 0);

    struct Case {
        std::int16_t type;
        std::int16_t panel;
        bool hidden;
        bool kept;
    };
    // Shown panel 1, two panels.
    for (const Case &c : {Case{2, 2, true, true}, Case{2, 3, false, false}, Case{9, 2, false, true},
                          Case{10, 3, false, true}, Case{1, 5, true, true}}) {
        table->fOrganizerType = c.type;
        table->fIndex = 1;
        // Set again for each case, because an earlier case may have cleared the membership.
        inside->fParentOrganizerID = table->fIdentifier;
        inside->fParentOrganizerPanel = c.panel;
        UpdateOrganizerVisibility(*view);
        EXPECT_EQ(inside->fParentOrganizerPanelInvisible, c.hidden) << c.type << "/" << c.panel;
        EXPECT_EQ(inside->fParentOrganizerID != 0, c.kept) << c.type << "/" << c.panel;
    }

    // One level deep: the members of an organizer on a hidden panel are hidden too.
    table->fOrganizerType = 2;
    table->fIndex = 1;
    second->fParentOrganizerID = table->fIdentifier;
    second->fParentOrganizerPanel = 2;
    inside->fParentOrganizerID = second->fIdentifier;
    inside->fParentOrganizerPanel = 1;
    UpdateOrganizerVisibility(*view);
    EXPECT_TRUE(second->fParentOrganizerPanelInvisible);
    EXPECT_TRUE(inside->fParentOrganizerPanelInvisible);
}

// A background is mostly open to clicks: the middle is not hit, while a point 1 inside the left
// edge is. Shapes lying on it can therefore still be picked.
TEST_F(OrganizerDialogTest, ABackgroundMasksOutsideItInBrowseMode)
{
    table->fTableStyle = 9;
    table->fHideOutsideArea = true;
    EXPECT_FALSE(view->HitTestShape(*table, {250, 200})) << "only its border band is hit";
    EXPECT_TRUE(view->HitTestShape(*table, {101, 200}));
    // With the flag set, the area around the organizer is covered by four rectangles. The first
    // runs from the organizer's right edge at 400 to the right edge of the 800 by 600 area.
    // Without the flag there are none.
    const std::vector<SRect> masks = OutsideMaskRects(*table, {800, 600});
    ASSERT_EQ(masks.size(), 4u);
    EXPECT_EQ(masks[0], (SRect{400, -1, 800, 600}));
    table->fHideOutsideArea = false;
    EXPECT_TRUE(OutsideMaskRects(*table, {800, 600}).empty());
}

// Writes the diagram as report text and imports it into a second document. The dash in "-Child"
// and the line separator in the comment have to survive the text form.
TEST_F(OrganizerDialogTest, TheReportIsReadBackByTheImport)
{
    table->SetEntryName("Orders");
    table->fTableStyle = 2;
    table->fFieldList = "A;Parent;d|B;-Child;d";
    table->fComment = "one|two";
    table->fVScrollbar = true;
    table->fNumber = 4;
    table->fTransition = 3;
    DgmRec *first = doc->UsedDiagram(doc->CurrentLevel);
    ASSERT_NE(first, nullptr);
    // The title is needed to find the diagram again: the import may give it another number in the
    // new document.
    first->DiagramTitle = "Main";
    const std::string text = DiagramImportTextOf(*doc);

    // Declared before its view, so the view is destroyed first. A separate document makes sure
    // that what is found afterwards came through the text.
    std::unique_ptr<TScreenDoc> into;
    std::unique_ptr<TScreenView> intoView;
    make(into, intoView);
    TDgmImportCmd import(kImportDiagramsCommand, nullptr, into.get());
    ASSERT_EQ(import.RunImport(text), kImportComplete) << import.Report() << "\n" << text;
    std::int16_t d = 0, t = 0;
    into->FindDiagramOrTableByName("Main", d, t);
    ASSERT_NE(d, 0);
    // The imported diagram is made the current one before the organizer is looked up by name.
    into->SetCurrentLevel(d);
    auto *back = dynamic_cast<TTable *>(into->FindShapeByEntryName("Orders"));
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(back->fTableStyle, 2);
    EXPECT_EQ(back->fFieldList, "A;Parent;d|B;-Child;d");
    EXPECT_EQ(back->fComment, "one|two");
    EXPECT_TRUE(back->fVScrollbar);
    EXPECT_EQ(back->fNumber, 4);
    EXPECT_EQ(back->fTransition, 3);
}

} // namespace organizerdialogtest

namespace organizerdialogtest {

// The tabs of each tab type lie along their own edge, and the arrows of a page panel stop at the
// first and the last panel.
TEST_F(OrganizerDialogTest, TabsLieAlongTheirEdgeAndPageArrowsStopAtTheEnds)
{
    // A fixed width of 7 per character makes the rectangles exact: "One" is 21, plus 20 makes 41,
    // so its tab runs from 101 to 142.
    const auto width = [](const std::string &name) { return static_cast<int>(name.size()) * 7; };
    table->fTableStyle = 8;
    table->fFieldList = "One;a|Two;b|Three;c";
    struct Edge {
        std::int16_t type;
        SRect first; // the first tab's rectangle
    };
    // The organizer spans (100, 100) to (400, 300); "One" is 21 + 20 long.
    for (const Edge &e :
         {Edge{2, {101, 100, 142, 127}}, Edge{3, {101, 273, 142, 300}}, Edge{4, {100, 258, 127, 299}},
          Edge{5, {373, 101, 400, 142}}, Edge{7, {101, 100, 142, 118}}, Edge{8, {101, 282, 142, 300}}}) {
        table->fOrganizerType = e.type;
        const std::vector<PanelTab> tabs = PanelTabsOf(*table, width);
        ASSERT_EQ(tabs.size(), 3u) << e.type;
        EXPECT_EQ(tabs.front().rect, e.first) << e.type;
    }
    table->fOrganizerType = 6;
    struct Arrow {
        std::int16_t shown;
        SPoint at;
        std::int16_t after;
    };
    // Type 6 has arrows in the bottom corners, the left one going back and the right one forward.
    // With three panels, back from 1 stays at 1 and forward from 3 stays at 3.
    for (const Arrow &a :
         {Arrow{1, {105, 295}, 1}, Arrow{1, {395, 295}, 2}, Arrow{3, {395, 295}, 3}, Arrow{3, {105, 295}, 2}}) {
        table->fIndex = a.shown;
        bool changed = false;
        // A click on an arrow counts as handled even at the ends, where the panel stays. The
        // changed flag is what tells whether there is anything to update.
        EXPECT_TRUE(ClickPanelTab(*doc, a.at, width, changed));
        EXPECT_EQ(table->fIndex, a.after) << a.shown << " at " << a.at.X;
        EXPECT_EQ(changed, a.after != a.shown);
    }
}

} // namespace organizerdialogtest

namespace organizerdialogtest {

// The document's XML, written out as text and read into another screen document, brings the
// organizer back with its field list and flags.
TEST_F(OrganizerDialogTest, TheDocumentsXmlBringsTheOrganizerBack)
{
    // The values are set to differ from a plain new organizer, so that finding them again shows
    // they were read.
    table->SetEntryName("Panels");
    table->fTableStyle = 8;
    table->fOrganizerType = 5;
    table->fFieldList = "One;first|Two;second";
    table->fColorIcon = true;
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    TXMLNode parsed;
    // Going through text, and not handing the tree over directly, puts the writer and the parser
    // to the test as well.
    parsed.ReadXMLFromText(tree->WriteXMLToText());
    TXMLNode *root = parsed.ChildAt(1);
    // A missing root gives a null group, so the check below fails and prints the text instead of
    // the test crashing.
    TXMLNode *group = root ? root->FindChild("ScreenDocument") : nullptr;
    ASSERT_NE(group, nullptr) << tree->WriteXMLToText();

    // The second document and its view start without this organizer, so the one found by name must
    // come from the XML. The document is declared first and thus outlives the view.
    std::unique_ptr<TScreenDoc> read;
    std::unique_ptr<TScreenView> readView;
    make(read, readView);
    read->ReadFromXML(*group);
    auto *back = dynamic_cast<TTable *>(read->FindShapeByEntryName("Panels"));
    ASSERT_NE(back, nullptr) << tree->WriteXMLToText();
    EXPECT_EQ(back->fFieldList, "One;first|Two;second");
    EXPECT_EQ(back->fTableStyle, 8);
    EXPECT_EQ(back->fOrganizerType, 5);
    EXPECT_TRUE(back->fColorIcon);
    EXPECT_EQ(back->fExtentRect, table->fExtentRect);
}

} // namespace organizerdialogtest
