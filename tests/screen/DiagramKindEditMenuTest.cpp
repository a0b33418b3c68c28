// The Edit menu as each diagram kind's view sets it up: Cut, Copy and Clear follow the selection
// and the protection in every kind (the class editor's only once they are wired), Paste waits for
// something to paste and a diagram that takes it, Organize (which moves every shape and cannot be
// undone) is never offered in a protected document, and Collapse stays on there only where the kind
// keeps it.

#include "DiagramKindWindowFixture.h"

#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/services/ServiceTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace diagramkindeditmenutest {

using diagramkinds::kindNamed;
using diagramkinds::kinds;
using diagramkinds::KindUnderTest;

constexpr CommandNumber kCollapse = 867;
constexpr CommandNumber kOrganize = 1852;

class DiagramKindEditMenuTest : public diagramkinds::DiagramKindWindowFixture {
protected:
    void make(const KindUnderTest &kind, bool selected) { makeKind(kind, selected); }

    void wireClassEditCommands()
    {
        for (const CommandNumber number : {kCutCmd, kCopyCmd, kPasteCmd, kClearCmd})
            classEditCommands.Replace(RegisterERDViewCommand, number,
                                      [](TERDView &, CommandNumber, bool) { return nullptr; });
    }

    ServiceReplacement classEditCommands;
};

TEST_F(DiagramKindEditMenuTest, CutCopyAndClearFollowTheSelectionAndTheProtectionInEveryKind)
{
    wireClassEditCommands();
    const struct {
        bool selected;
        bool isProtected;
        bool cutAndClear;
        bool copy;
    } cases[] = {{true, false, true, true}, {false, false, false, false}, {true, true, false, true}};
    for (const KindUnderTest &kind : kinds()) {
        for (const auto &c : cases) {
            make(kind, c.selected);
            doc->Protected = c.isProtected;
            setUpMenus();
            const std::string what = kind.name + (c.selected ? " selected" : " nothing selected")
                                     + (c.isProtected ? " protected" : "");
            EXPECT_EQ(enabled(kCutCmd), c.cutAndClear) << what;
            EXPECT_EQ(enabled(kClearCmd), c.cutAndClear) << what;
            EXPECT_EQ(enabled(kCopyCmd), c.copy) << what;
        }
    }
}

TEST_F(DiagramKindEditMenuTest, TheClassEditorsCutCopyAndClearWaitUntilTheyAreWired)
{
    make(kindNamed(kinds(), "class"), true);
    setUpMenus();
    for (const CommandNumber number : {kCutCmd, kCopyCmd, kClearCmd})
        EXPECT_FALSE(enabled(number)) << number;
    wireClassEditCommands();
    setUpMenus();
    for (const CommandNumber number : {kCutCmd, kCopyCmd, kClearCmd})
        EXPECT_TRUE(enabled(number)) << number;
}

TEST_F(DiagramKindEditMenuTest, OrganizeIsOffOnlyInAProtectedDocumentAndCollapseWhereTheKindSaysSo)
{
    const struct {
        std::string kind;
        bool organize;
        bool collapse;
    } cases[] = {{"task", false, true},
                 {"state", false, true},
                 {"object", false, true},
                 {"data flow", false, true},
                 {"structure chart", false, false},
                 {"class", false, false},
                 {"screen", false, true}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        make(kindNamed(all, c.kind), true);
        doc->Protected = true;
        setUpMenus();
        EXPECT_EQ(enabled(kOrganize), c.organize) << c.kind;
        EXPECT_EQ(enabled(kCollapse), c.collapse) << c.kind;
        doc->Protected = false;
        setUpMenus();
        EXPECT_TRUE(enabled(kOrganize)) << c.kind << " unprotected";
    }
}

// Paste adds shapes: with nothing on the clipboard no kind offers it, with a picture every kind
// does, and none into a locked diagram or (but for the screen, whose paste rules are its own) a
// protected document.
TEST_F(DiagramKindEditMenuTest, PasteWaitsForSomethingToPasteAndADiagramThatTakesIt)
{
    wireClassEditCommands();
    QClipboard &clipboard = *QGuiApplication::clipboard();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const KindUnderTest &kind : kinds()) {
        SCOPED_TRACE(kind.name);
        make(kind, false);
        clipboard.clear();
        setUpMenus();
        EXPECT_FALSE(enabled(kPasteCmd)) << "nothing to paste";
        clipboard.setImage(picture);
        setUpMenus();
        EXPECT_TRUE(enabled(kPasteCmd)) << "a picture";
        view->CurrentDiagram()->Locked = true;
        setUpMenus();
        EXPECT_FALSE(enabled(kPasteCmd)) << "locked";
        view->CurrentDiagram()->Locked = false;
        if (kind.name != "screen") {
            doc->Protected = true;
            setUpMenus();
            EXPECT_FALSE(enabled(kPasteCmd)) << "protected";
        }
    }
    clipboard.clear();
}

} // namespace diagramkindeditmenutest
