#include "DictFormTestSupport.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace dictviewtest {

using dictformtest::DictFormFixture;

class DictView : public DictFormFixture {
protected:
    void SetUp() override
    {
        DictFormFixture::SetUp();
        doc->fFilename = platform::FilePath::fromFileSystem(path("Shop.dd"));
        view = doc->MakeEntryListView(nullptr);
        view->Image()->resize(300, doc->RowHeight * 6);
    }

    // A point inside the row at that position (1-based) of the list as scrolled now.
    QPoint row(int position, int x = 60) const
    {
        const int top = (position - 1 - view->ScrollPosition()) * doc->RowHeight + 6;
        return {x, top + doc->RowHeight / 2};
    }

    std::vector<std::string> selectedNames() const
    {
        std::vector<std::string> names;
        for (std::int32_t id : doc->SelectedIDs())
            names.push_back(doc->EntryAt(id)->Name);
        return names;
    }

    TDictView *view = nullptr;
};

TEST_F(DictView, FilteredListsCountTheirRowsInTheTitle)
{
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G", "H"})
        add(name);
    doc->fState.TreeStructure = false;
    view->UpdateScrollRange();
    EXPECT_EQ(doc->WindowTitle().find('['), std::string::npos) << doc->WindowTitle();
    EXPECT_EQ(view->RowCount, 8);

    doc->fState.TreeStructure = true;
    for (const char *name : {"B", "D", "F"})
        doc->EntryAt(doc->FindEntryID(name))->ListStatus = kListHiddenNamespace;
    view->UpdateScrollRange();
    EXPECT_EQ(view->RowCount, 5);
    const std::string title = doc->WindowTitle();
    EXPECT_EQ(title.substr(title.size() - 9), " [5 of 8]") << title;
}

TEST_F(DictView, PlainControlAndShiftClicks)
{
    for (const char *name : {"Apple", "Banana", "Cherry", "Date", "Elder", "Fig"})
        add(name);
    view->UpdateScrollRange();

    view->Click(row(3), false, false);
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"Cherry"});
    EXPECT_EQ(form.name, "Cherry");
    EXPECT_EQ(doc->CurrentEntryID, doc->FindEntryID("Cherry"));

    // Control: the selected entry leaves the chain; two others make a chain of two, nothing loaded.
    view->Click(row(3), false, true);
    EXPECT_TRUE(selectedNames().empty());
    form.name.clear();
    view->Click(row(1), false, true);
    EXPECT_EQ(form.name, "Apple"); // one entry selected: it is loaded
    view->Click(row(5), false, true);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Apple", "Elder"}));
    EXPECT_TRUE(form.deleteEnabled);
    doc->fState.isProtected = true;
    view->Click(row(6), false, true);
    EXPECT_FALSE(form.deleteEnabled);
    doc->fState.isProtected = false;

    // Shift from the loaded entry, downwards and upwards; the range is in ID order.
    view->Click(row(2), false, false);
    view->Click(row(4), true, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Banana", "Cherry", "Date"}));
    view->Click(row(1), true, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Apple", "Banana"}));
    EXPECT_TRUE(doc->SelectionChainIsSound());

    // Outside the rows: nothing selected.
    view->Click(row(7), false, false);
    EXPECT_TRUE(selectedNames().empty());
    EXPECT_FALSE(doc->HasSelection);
}

// The list keys as the user presses them where a press in the window leaves the focus (the
// list's scroll bar): each selects one row alone, loads it as a click does and brings the whole
// row into view.
TEST_F(DictView, ListKeysSelectLoadAndShowTheRowTheyReach)
{
    const int height = doc->RowHeight * 3;
    view->Image()->resize(300, height);
    QScrollBar *bar = view->Image()->ScrollBar();
    auto press = [bar](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(bar, &event);
    };
    view->UpdateScrollRange();
    press(Qt::Key_End);
    EXPECT_TRUE(selectedNames().empty()) << "an empty list has no row to reach";

    const std::vector<std::string> names{"Apple", "Banana", "Cherry", "Date", "Elder", "Fig", "Grape", "Hazel", "Ivy"};
    for (const std::string &name : names)
        add(name);
    doc->CurrentEntryID = 0; // nothing loaded, as in a dictionary just opened
    view->UpdateScrollRange();
    const struct {
        int key;
        const char *reached;
    } steps[] = {
        {Qt::Key_Down, "Apple"}, // nothing selected yet: the first row
        {Qt::Key_Down, "Banana"},     {Qt::Key_End, "Ivy"},        {Qt::Key_Down, "Ivy"},
        {Qt::Key_Up, "Hazel"},        {Qt::Key_PageUp, "Fig"}, // a page is the rows in view less one
        {Qt::Key_PageUp, "Date"},     {Qt::Key_Home, "Apple"},     {Qt::Key_Up, "Apple"},
        {Qt::Key_PageDown, "Cherry"}, {Qt::Key_PageDown, "Elder"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString() + " to " + step.reached);
        press(step.key);
        EXPECT_EQ(selectedNames(), std::vector<std::string>{step.reached});
        EXPECT_EQ(form.name, step.reached);
        EXPECT_EQ(doc->CurrentEntryID, doc->FindEntryID(step.reached));
        const std::int32_t position = view->PositionOfEntry(doc->FindEntryID(step.reached));
        const int top = (position - 1 - view->ScrollPosition()) * doc->RowHeight + 6;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + doc->RowHeight, height);
    }
    // Down walks every row in order; Shift with an arrow is left to the bar.
    press(Qt::Key_Home);
    for (std::size_t i = 1; i < names.size(); ++i) {
        press(Qt::Key_Down);
        EXPECT_EQ(form.name, names[i]);
    }
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(form.name, "Ivy");
}

// Rows the list hides are stepped over, also when the entry loaded is one of them.
TEST_F(DictView, ListKeysStepOverHiddenMembers)
{
    doc->fState.TreeStructure = true;
    add("Alpha");
    add("Order", entrykind::Class);
    add("Order'date", entrykind::Attribute);
    add("Order'total", entrykind::Attribute);
    add("Zeta");
    doc->ToggleExpanded(doc->FindEntryID("Order"));
    view->UpdateScrollRange();
    ASSERT_EQ(view->RowCount, 3);

    view->Click(row(2), false, false);
    ASSERT_EQ(form.name, "Order");
    ASSERT_TRUE(view->ListKey(Qt::Key_Down));
    EXPECT_EQ(form.name, "Zeta");

    const struct {
        int key;
        const char *reached;
    } fromHidden[] = {{Qt::Key_Up, "Order"}, {Qt::Key_Down, "Zeta"}};
    for (const auto &c : fromHidden) {
        load("Order'total");
        ASSERT_EQ(doc->EntryAt(doc->FindEntryID("Order'total"))->ListStatus, kListHiddenMember);
        ASSERT_TRUE(view->ListKey(c.key));
        EXPECT_EQ(form.name, c.reached);
    }
    EXPECT_FALSE(view->ListKey(Qt::Key_Left)) << "other keys are not the list's";
}

TEST_F(DictView, TheLeftStripOpensAndClosesAnOwner)
{
    doc->fState.TreeStructure = true;
    add("Order", entrykind::Class);
    add("Order'date", entrykind::Attribute);
    add("Zeta");
    view->UpdateScrollRange();
    ASSERT_EQ(doc->EntryAt(1)->ListStatus, kListExpandedOwner);

    view->Click(row(1, 8), false, false);
    EXPECT_EQ(doc->EntryAt(1)->ListStatus, kListCollapsedOwner);
    EXPECT_EQ(doc->EntryAt(2)->ListStatus, kListHiddenMember);
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"Order"});
    EXPECT_EQ(view->RowCount, 2);
    // Row 2 is now Zeta.
    view->Click(row(2), false, false);
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"Zeta"});
    view->Click(row(1, 8), false, false);
    EXPECT_EQ(doc->EntryAt(1)->ListStatus, kListExpandedOwner);
    EXPECT_EQ(view->RowCount, 3);
}

TEST_F(DictView, ScrollingToAMemberOfACollapsedOwnerOpensIt)
{
    doc->fState.TreeStructure = true;
    for (const char *name : {"A1", "A2", "A3", "A4", "A5"})
        add(name);
    add("Order", entrykind::Class);
    add("Order.ship", entrykind::Operation);
    add("Order.zap", entrykind::Operation);
    for (const char *name : {"P1", "P2", "P3", "P4", "P5", "P6"})
        add(name);
    doc->ToggleExpanded(doc->FindEntryID("Order"));
    view->UpdateScrollRange();
    const std::int32_t member = doc->FindEntryID("Order.zap");
    ASSERT_EQ(doc->EntryAt(member)->ListStatus, kListHiddenMember);

    view->ScrollToEntry(member);
    EXPECT_EQ(doc->EntryAt(member)->ListStatus, kListPlain);
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->ListStatus, kListExpandedOwner);
    // The member stands in the second row.
    EXPECT_EQ(view->PositionOfEntry(member), 8);
    EXPECT_EQ(view->ScrollPosition(), 6);
    // The first entry stays in the first row.
    view->ScrollToEntry(doc->FindEntryID("A1"));
    EXPECT_EQ(view->ScrollPosition(), 0);
    view->ScrollToEntry(0);
    EXPECT_EQ(view->ScrollPosition(), 0);
}

TEST_F(DictView, KindColoursFollowTheirOrder)
{
    auto &colors = doc->fState.DefaultColors;
    colors.fill(0);
    colors[2] = 0x0000FF;  // bit 0
    colors[13] = 0x00FF00; // bit 11
    colors[8] = 0xFF0000;  // bit 14
    EXPECT_EQ(view->KindColor((1 << 0) | (1 << 11)), QColor(255, 0, 0));
    EXPECT_EQ(view->KindColor(1 << 11), QColor(0, 255, 0));
    // Bit 14 comes before bit 11.
    EXPECT_EQ(view->KindColor((1 << 14) | (1 << 11)), QColor(0, 0, 255));
    // A black colour passes the choice on; bit 24 wins last even when black.
    EXPECT_EQ(view->KindColor((1 << 3) | (1 << 11)), QColor(0, 255, 0));
    colors[26] = 0;
    EXPECT_EQ(view->KindColor((1 << 3) | (1 << 24)), QColor(0, 0, 0));
    EXPECT_EQ(view->KindColor(0), QColor(0, 0, 0));
}

TEST_F(DictView, PaintsHighlightedRowsOffscreen)
{
    for (const char *name : {"Apple", "Banana", "A very long entry name that does not fit the list at all"})
        add(name);
    view->UpdateScrollRange();
    view->Click(row(2), false, false);
    QImage image(300, doc->RowHeight * 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->Paint(painter, 200);
    painter.end();
    const QColor highlight = view->Image()->palette().color(QPalette::Highlight);
    EXPECT_EQ(QColor(image.pixel(150, row(2).y())), highlight);
    EXPECT_NE(QColor(image.pixel(150, row(1).y())), highlight);
    EXPECT_EQ(view->SelectionRect.top(), 6 + doc->RowHeight * 2 - doc->RowHeight);

    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 10));
    const QString shortened = TDictView::ShortenedName(QStringLiteral("Customer Order Line Item"), metrics, 80);
    EXPECT_TRUE(shortened.contains(QStringLiteral(".."))) << shortened.toStdString();
    EXPECT_TRUE(shortened.startsWith(QLatin1Char('C')));
    EXPECT_TRUE(shortened.endsWith(QLatin1Char('m')));
    EXPECT_LE(metrics.horizontalAdvance(shortened), 80);
}

TEST_F(DictView, AChainThatLoopsEndsAndIsReplaced)
{
    for (const char *name : {"A", "B", "C", "D"})
        add(name);
    auto loop = [this] {
        doc->fState.SelectionID = 1;
        doc->EntryAt(1)->SelectionID = 2;
        doc->EntryAt(2)->SelectionID = 3;
        doc->EntryAt(3)->SelectionID = 2;
    };
    loop();
    EXPECT_EQ(doc->SelectedIDs(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(doc->SelectionChainIsSound());
    // Extending it finds no end: the chain starts again with the new entry.
    doc->AddToSelection(4);
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{4});
    EXPECT_TRUE(doc->SelectionChainIsSound());

    loop();
    doc->EntryAt(4)->SelectionID = 0;
    doc->ClearSelectionChain();
    for (std::int32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(doc->EntryAt(id)->SelectionID, 0) << id;
    EXPECT_EQ(doc->fState.SelectionID, -1);
    // A click on a row of such a chain selects that row alone.
    loop();
    view->UpdateScrollRange();
    view->Click(row(4), false, false);
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{4});
    EXPECT_TRUE(doc->SelectionChainIsSound());
}

} // namespace dictviewtest
