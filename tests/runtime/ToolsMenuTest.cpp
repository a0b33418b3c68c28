/*
 * Checks how a menu's entries after its "Tools..." item are rebuilt from numbered tool names. The
 * fixture supplies the names through one callback and records the numbers of the tools run through
 * another, so a test sets the names, fills the menu, then inspects or triggers the items.
 */
#include "runtime/programs/ToolsMenu.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct ToolsMenuFixture : ::testing::Test {
    void SetUp() override
    {
        menu.addAction(QStringLiteral("&Report..."));
        menu.addAction(QStringLiteral("&Tools..."));
    }
    std::string nameOf(int tool) const
    {
        // Uses find so that a number without an entry gives an empty name, the same answer as a
        // tool stored with no name.
        const auto it = names.find(tool);
        return it == names.end() ? std::string() : it->second;
    }
    bool fill()
    {
        return FillToolsMenu(
            menu, [this](int tool) { return nameOf(tool); }, [this](int tool) { ran.push_back(tool); });
    }
    // Skips the two fixed items from SetUp. The list is a snapshot, so it has to be taken after
    // the fill it is meant to show.
    QList<QAction *> toolItems() const { return menu.actions().mid(2); }

    QMenu menu;
    std::map<int, std::string> names;
    std::vector<int> ran;
};

TEST_F(ToolsMenuFixture, NamedToolsInOrderWithTheirNumbers)
{
    names = {{3, "Zip"}, {5, ""}, {7, "A&B"}, {9, "Dialog:DiagramRange"}, {12, "DialogClose:Scope"}, {99, "Last \xe9"}};
    ASSERT_TRUE(fill());
    const QList<QAction *> items = toolItems();
    // Of the six names, the empty one and the two starting with "Dialog:" and "DialogClose:" get
    // no item.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Zip"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("A&&B")); // shows as A&B, nothing underlined
    EXPECT_EQ(items[2]->text(), QStringLiteral("Last \u00e9"));
    EXPECT_EQ(items[0]->data().toInt(), 3);
    EXPECT_EQ(ToolNumberOfMenuItem(items[1]), 7);
    EXPECT_EQ(ToolNumberOfMenuItem(items[2]), 99);
    // An item that stands for no tool answers 0.
    EXPECT_EQ(ToolNumberOfMenuItem(menu.actions().at(0)), 0);

    items[1]->trigger();
    items[0]->trigger();
    EXPECT_EQ(ran, (std::vector<int>{7, 3}));
}

TEST_F(ToolsMenuFixture, RebuildReplacesEverythingAfterTheToolsItem)
{
    names = {{1, "One"}, {2, "Two"}};
    ASSERT_TRUE(fill());
    // The separator and the stray item were not added by the fill, yet the next one removes them
    // too.
    menu.addSeparator();
    menu.addAction(QStringLiteral("Stray"));
    names = {{4, "Four"}};
    ASSERT_TRUE(fill());
    const QList<QAction *> items = toolItems();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Four"));
    EXPECT_EQ(menu.actions().at(1)->text(), QStringLiteral("&Tools..."));
}

TEST_F(ToolsMenuFixture, MenuWithoutToolsItemIsLeftAlone)
{
    QMenu other;
    other.addAction(QStringLiteral("Tools"));
    // A doubled ampersand is a literal one in Qt, so this shows as "T&ools..." and does not match;
    // the item above lacks the dots.
    other.addAction(QStringLiteral("T&&ools..."));
    names = {{1, "One"}};
    EXPECT_FALSE(FillToolsMenu(
        other, [this](int tool) { return nameOf(tool); }, [](int) {}));
    EXPECT_EQ(other.actions().size(), 2);
}

} // namespace
