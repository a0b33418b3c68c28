// The Table of Contents pane and the diagram window base: row order and names, object lines,
// clicks, open rows across changes, the hidden pane, the lock button and the pop-up menu.

#include "ViewTestSupport.h"

#include "app/options/AppOptions.h"
#include "diagram/window/TDiagramForm.h"
#include "diagram/view/TPackageList.h"

#include <QButtonGroup>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

using namespace viewtest;

namespace {

class PackageListFixture : public ViewFixture {
protected:
    // A window on a new document of the kind; the first diagram is titled `firstTitle`.
    void makeWindow(const std::string &firstTitle = "Context")
    {
        auto document = std::make_unique<KindDoc>();
        // The view keeps working with the document by plain pointer, so it is made before
        // ownership moves to the window; moving the unique_ptr does not move the document itself.
        auto kindView = std::make_unique<KindView>(document.get());
        document->SetPageCount(1, 1);
        document->Diagram(1)->DiagramTitle = firstTitle;
        form = std::make_unique<TDiagramForm>();
        form->resize(800, 600);
        form->SetDiagramDocument(std::move(document), std::move(kindView));
        // Clears an error left from building the window, so that a test starts without one.
        LastError = 0;
    }
    // Dereferences the window's document, so it is usable only after makeWindow.
    TMultiDoc &wdoc() { return *form->MultiDocument(); }

    // Adds a diagram at the top level (parent 0) and returns the number by which Diagram() finds
    // it. The default empty number leaves it unnumbered.
    std::int16_t addDiagram(TMultiDoc &d, const std::string &title, const std::string &number = {})
    {
        const std::int16_t n = d.AddDiagram(0, title, 0);
        d.Diagram(n)->DiagramTitle = title;
        d.Diagram(n)->DiagramNumber = number;
        return n;
    }

    // Reads the names in row order from the rows as they stand; the tests rebuild the list before
    // calling it.
    std::vector<std::string> rowNames(TPackageList &list)
    {
        std::vector<std::string> names;
        for (const PackageRow &row : list.Rows())
            names.push_back(row.Name);
        return names;
    }

    std::unique_ptr<TDiagramForm> form;
};

} // namespace

TEST(PackageListText, NumbersArePaddedAndDotted)
{
    struct Case {
        const char *number;
        bool format;
        std::string text;
    };
    // Each part is padded to two digits, so text order equals number order. Plain text is followed
    // by two spaces; the formatted kind is filled with dots to 18 characters, as "01.02" takes 13
    // dots. The last number is already 20 characters long and stays whole without dots.
    const Case cases[] = {
        {"1.2", false, "01.02  "},
        {"1.10", false, "01.10  "},
        {"", false, ""},
        {"1.2", true, "01.02" + std::string(13, '.')},
        {"", true, std::string(18, '.')},
        {"10.11.12.13.14.15.16", true, "10.11.12.13.14.15.16"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContentsNumberText(c.number, c.format), c.text) << c.number;
}

TEST_F(PackageListFixture, RowsSortByNameOrPaddedNumber)
{
    makeWindow("zeta");
    TMultiDoc &d = wdoc();
    // As plain text "1.10" would sort before "1.2". Padded, they are "01.10" and "01.02", which
    // puts beta first once the list is sorted by number.
    d.Diagram(1)->DiagramNumber = "2";
    addDiagram(d, "Alpha", "1.10");
    addDiagram(d, "beta", "1.2");
    TPackageList &list = form->PackageList();
    list.Rebuild();
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Alpha", "beta", "zeta"}));

    d.SortContentsByDiagramNumber = true;
    list.Rebuild();
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"01.02  beta", "01.10  Alpha", "02  zeta"}));

    d.FormatContents = true;
    list.Rebuild();
    // The row name is the number text followed directly by the title, so the dots lead up to it.
    EXPECT_EQ(list.Rows()[0].Name, "01.02" + std::string(13, '.') + "beta");
}

// A child diagram stands under its parent and is indented by its level, whatever its name; the
// diagrams of one parent keep their order by name.
TEST_F(PackageListFixture, ChildDiagramsStandUnderTheirParentsByLevel)
{
    makeWindow("Shop Context");
    TMultiDoc &d = wdoc();
    // Adds a diagram below the given parent with its place number among the children, and returns
    // its own number so that it can be a parent in turn.
    const auto child = [&d](std::int16_t parent, const std::string &title, std::int16_t number) {
        const std::int16_t made = d.AddDiagram(parent, title, number);
        d.Diagram(made)->DiagramTitle = title;
        return made;
    };
    const std::int16_t take = child(1, "Take Orders", 1);
    child(take, "Check Stock", 1);
    // Bill is child number 2 and Take Orders number 1, yet Bill is listed first: within one parent
    // the name decides here, not the child number.
    child(1, "Bill", 2);
    addDiagram(d, "Archive");
    TPackageList &list = form->PackageList();
    list.Rebuild();
    list.EnsureRows();
    std::vector<std::pair<std::string, int>> shown;
    for (const PackageRow &row : list.Rows())
        shown.emplace_back(row.Name, row.Depth);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{
                         {"Archive", 0}, {"Shop Context", 0}, {"Bill", 1}, {"Take Orders", 1}, {"Check Stock", 2}}));
    // A click on an indented title goes to its diagram.
    list.ClickAt(30 + 12 * 2 + 4, 4 * 16 + 8);
    // The click was at X 30 + 24 + 4 = 58, just past the indent of two levels at 12 pixels each,
    // and at Y 72, the middle of the fifth line.
    EXPECT_EQ(d.UsedDiagram(d.CurrentLevel)->DiagramTitle, "Check Stock");
}

TEST_F(PackageListFixture, DuplicateObjectNamesShowOnceWithTilde)
{
    Options().CaptionInContents = true;
    Options().ProcessInContents = false;
    makeWindow();
    TMultiDoc &d = wdoc();
    // "A" and "a" count as the same name: the first spelling is kept and marked with a tilde. The
    // type 9 shape is left out because its option is off.
    diagramtest::AddShape(d, 1, {}, "A");
    diagramtest::AddShape(d, 1, {}, "a");
    diagramtest::AddShape(d, 1, {}, "B");
    diagramtest::AddShape(d, 9, {}, "Hidden process");
    TPackageList &list = form->PackageList();
    list.Rebuild();
    list.EnsureRows();
    // Open the only row by its marker.
    list.ClickAt(5, 5);
    const PackageRow &row = list.Rows()[0];
    ASSERT_TRUE(row.Open);
    EXPECT_EQ(row.Objects, (std::vector<std::string>{"A~", "B"}));
    EXPECT_EQ(row.ObjectTypes, (std::vector<std::int16_t>{1, 1}));
    // One line for the row and two for its objects, since the duplicate does not get a line.
    EXPECT_EQ(list.LineCount, 3);
}

TEST_F(PackageListFixture, ClicksByLineGoToDiagramsAndSelectObjects)
{
    Options().CaptionInContents = true;
    makeWindow("A first");
    TMultiDoc &d = wdoc();
    const std::int16_t second = addDiagram(d, "B second");
    // The shape goes to the current diagram, so the second one is made current while the note is
    // added and the first is restored before the clicks.
    d.SetCurrentLevel(second);
    TDgmShape *caption = diagramtest::AddShape(d, 1, {}, "Note");
    d.SetCurrentLevel(1);
    TPackageList &list = form->PackageList();
    list.Rebuild();

    // Y 4 falls in the first line (0 to 15), 21 in the second (16 to 31) and 37 in the third (32
    // to 47). X 5 hits the marker, while 40 and 60 hit the text.
    list.ClickAt(40, 4); // line 1: the first row's text
    EXPECT_EQ(list.SelectedLine, 1);
    EXPECT_EQ(d.CurrentLevel, 1);
    list.ClickAt(40, 21); // line 2: the second row
    EXPECT_EQ(d.CurrentLevel, second);
    EXPECT_EQ(list.SelectedLine, 2);

    list.ClickAt(5, 21); // its marker opens it
    ASSERT_TRUE(list.Rows()[1].Open);
    list.ClickAt(60, 37); // line 3: its object
    EXPECT_EQ(list.SelectedLine, 3);
    // A click on an object line selects the shape in the diagram too, not just the line in the
    // pane.
    EXPECT_TRUE(caption->fIsSelected);
    EXPECT_TRUE(d.SingleSelected);

    // A position past the end is held to the last line instead of being ignored or selecting
    // nothing.
    list.ClickAt(60, 5000); // below the last line: the last line
    EXPECT_EQ(list.SelectedLine, 3);
}

TEST_F(PackageListFixture, LineToRowCountsOpenRowsObjects)
{
    Options().CaptionInContents = true;
    makeWindow("A");
    TMultiDoc &d = wdoc();
    diagramtest::AddShape(d, 1, {}, "x");
    diagramtest::AddShape(d, 1, {}, "y");
    addDiagram(d, "B");
    TPackageList &list = form->PackageList();
    list.ClickAt(5, 5); // open A: lines A, x, y, B
    struct Case {
        std::int16_t line;
        int row, object;
    };
    for (const Case c : {Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 1, 2}, Case{4, 2, 0}}) {
        list.SelectedLine = c.line;
        int row = 0, object = 0;
        list.LineToRow(row, object);
        EXPECT_EQ(row, c.row) << c.line;
        EXPECT_EQ(object, c.object) << c.line;
    }
}

TEST_F(PackageListFixture, OpenRowsSurviveCountedChangesButNotReopening)
{
    Options().CaptionInContents = true;
    makeWindow("A");
    TMultiDoc &d = wdoc();
    addDiagram(d, "B");
    TPackageList &list = form->PackageList();
    list.ClickAt(5, 21); // open B
    ASSERT_TRUE(list.Rows()[1].Open);
    addDiagram(d, "AA"); // sorts between A and B
    // Counting a change is enough for the pane to show the new diagram; no Rebuild is called here.
    d.BumpChangeCount();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Rows()[2].Name, "B");
    // B moved from index 1 to index 2, so the open state has to follow the diagram. Kept by
    // position, it would now open AA.
    EXPECT_TRUE(list.Rows()[2].Open);
    EXPECT_FALSE(list.Rows()[0].Open);

    // A new pane (the window opened again) starts with every row closed.
    TPackageList again;
    // The same document is used, so closed rows show that the open state belongs to the pane and
    // is not stored with the document.
    again.IPackageList(&d);
    for (const PackageRow &row : again.Rows())
        EXPECT_FALSE(row.Open);
}

TEST_F(PackageListFixture, HiddenPaneKeepsOnlyTheToolColumn)
{
    makeWindow();
    TMultiDoc &d = wdoc();
    TPackageList &list = form->PackageList();
    EXPECT_EQ(list.Geometry().ImageWidth, TPackageList::kPaneImageWidth);
    EXPECT_GE(list.Geometry().PaletteWidth, 100);
    // While shown, the scroll box gets the pane's width less 25 pixels.
    EXPECT_EQ(list.Geometry().ScrollBoxWidth, list.Geometry().PaletteWidth - 25);

    d.ShowPackageList = false;
    // Changing the flag alone does not lay out the pane; the widths are read after this call.
    // Hidden, the pane keeps 24 pixels, and that width is also written to the document.
    list.ArrangePane();
    EXPECT_EQ(list.Geometry().PaletteWidth, 24);
    EXPECT_EQ(list.Geometry().ImageWidth, 0);
    EXPECT_EQ(list.Geometry().ScrollBoxWidth, 0);
    EXPECT_EQ(d.fDocInfo.ContentsWidth, 24);
    // isVisibleTo asks whether the box would show if the window did, so the check works without
    // showing the window.
    EXPECT_FALSE(form->PackageViewScrollBox()->isVisibleTo(form.get()));
}

TEST_F(PackageListFixture, ManyDiagramsRebuildOnceBeforeTheNextDrawing)
{
    makeWindow("D0000");
    TMultiDoc &d = wdoc();
    for (int i = 1; i < 1000; ++i) {
        char title[16];
        // The titles go in backwards, D0999 down to D0001, so the expected first and last rows
        // come from sorting and not from the order of adding.
        std::snprintf(title, sizeof title, "D%04d", 1000 - i);
        addDiagram(d, title);
    }
    TPackageList &list = form->PackageList();
    for (int i = 0; i < 50; ++i)
        d.BumpChangeCount();
    ASSERT_EQ(list.RowCount(), 1000);
    EXPECT_EQ(list.Rows().front().Name, "D0000");
    EXPECT_EQ(list.Rows().back().Name, "D0999");
    // The image must have room for a line per row, or the lower rows could not be drawn.
    EXPECT_GE(list.Image().height(), 1000 * TPackageList::kLineHeight);
}

TEST_F(PackageListFixture, LockButtonFollowsTheCurrentDiagram)
{
    makeWindow();
    TMultiDoc &d = wdoc();
    const std::int16_t second = addDiagram(d, "Other");
    QToolButton *lock = form->DiagramLockBtn();
    EXPECT_EQ(lock->property("picture").toString(), "unlocked");
    // Taken before the click, to show that locking counts as a change to the document.
    const std::int16_t changes = d.fChangeCount;
    lock->click();
    EXPECT_TRUE(d.Diagram(1)->Locked);
    EXPECT_EQ(lock->property("picture").toString(), "locked");
    EXPECT_GT(d.fChangeCount, changes);
    d.SetCurrentLevel(second);
    // The lock belongs to the diagram, so the button goes back to unlocked for the second one
    // while the first stays locked.
    EXPECT_EQ(lock->property("picture").toString(), "unlocked");
}

TEST_F(PackageListFixture, ToolsFormOneGroupThatSetsTheViewsTool)
{
    makeWindow();
    form->AddTool(0, QIcon(), "Select", "ArrowTool");
    QToolButton *text = form->AddTool(kTextTool, QIcon(), "Text", "TextTool");
    EXPECT_EQ(form->Tools()->buttons().size(), 2);
    // A click on the button sets the view's tool; SelectTool below goes the other way, setting the
    // tool and also releasing the button that was down.
    text->click();
    EXPECT_EQ(form->MultiView()->Tool, kTextTool);
    form->SelectTool(0);
    EXPECT_FALSE(text->isChecked());
    EXPECT_EQ(form->MultiView()->Tool, 0);
}

TEST_F(PackageListFixture, PopupItemsWithoutAMainMenuItemStayDisabled)
{
    makeWindow();
    // The caller owns the menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(form->MakePopupMenu(SPoint{0, 0}));
    // Without this check an empty menu would pass the loop below without testing anything.
    ASSERT_FALSE(menu->actions().isEmpty());
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator()) {
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        }
    }
}

// An object or a message is listed by its entry name; every other shape by its shown name.
TEST_F(PackageListFixture, ObjectsAndMessagesAreListedByTheirEntryNames)
{
    bool AppOptionsRecType::*const listed[] = {
        &AppOptionsRecType::CaptionInContents,   &AppOptionsRecType::ModuleInContents,
        &AppOptionsRecType::CoupleInContents,    &AppOptionsRecType::ProcessInContents,
        &AppOptionsRecType::FlowStoreInContents, &AppOptionsRecType::ExtEntityInContents,
        &AppOptionsRecType::EntityInContents,    &AppOptionsRecType::RelationInContents,
        &AppOptionsRecType::PageInContents,      &AppOptionsRecType::EntityConnectInContents,
        &AppOptionsRecType::StateInContents,     &AppOptionsRecType::TransitionInContents,
        &AppOptionsRecType::CBarInContents,      &AppOptionsRecType::PathInContents,
        &AppOptionsRecType::TextInContents,      &AppOptionsRecType::TaskInContents,
        &AppOptionsRecType::ObjInContents,       &AppOptionsRecType::ObjConnectInContents,
        &AppOptionsRecType::DeviceInContents,    &AppOptionsRecType::ProcessorInContents,
        &AppOptionsRecType::ISRInContents,       &AppOptionsRecType::ResourceInContents,
    };
    // Every listed option is switched on, so that no tested type is missing from the list because
    // its kind is hidden.
    for (const auto option : listed)
        Options().*option = true;
    for (const std::int16_t type : {2, 4, 9, 10, 11, 12, 13, 14, 16, 18, 19, 20, 29, 30, 31, 32, 33, 34, 35, 36, 37}) {
        SCOPED_TRACE(type);
        // A new window for each type leaves one diagram with one shape, so the object list can be
        // compared as a whole.
        makeWindow();
        diagramtest::AddShape(wdoc(), type, "Entry", "Shown");
        TPackageList &list = form->PackageList();
        list.Rebuild();
        list.EnsureRows();
        list.ClickAt(5, 5);
        ASSERT_FALSE(list.Rows().empty());
        const PackageRow &row = list.Rows()[0];
        ASSERT_TRUE(row.Open);
        // The two names differ, so the row shows which one was used: the entry name for the two
        // object types, the shown name for the rest.
        const std::string name = type == kObjType || type == kObjConnectType ? "Entry" : "Shown";
        EXPECT_EQ(row.Objects, std::vector<std::string>{name});
    }
}
