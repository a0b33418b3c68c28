// The commands every diagram kind's view answers in its own way: Properties of the selected shape,
// Show Entry, Parent Attachments (only below a parent diagram), Collapse and Default Background.
// Which of them each kind offers, and which command each posts, as a user choosing them sees it.

#include "DiagramKindWindowFixture.h"

#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace diagramkindcommoncommandstest {

using diagramkinds::kindNamed;
using diagramkinds::kinds;
using diagramkinds::KindUnderTest;

constexpr CommandNumber kProperties = 855;
constexpr CommandNumber kShowEntry = 864;
constexpr CommandNumber kParentAttachments = 866;
constexpr CommandNumber kCollapse = 867;
constexpr CommandNumber kDefaultBackground = 1851;

class DiagramKindCommonCommandsTest : public diagramkinds::DiagramKindWindowFixture {
protected:
    void TearDown() override
    {
        dropPosted();
        DiagramKindWindowFixture::TearDown();
    }

    // The kind's document and view with a selected caption on the current diagram, which hangs
    // below a parent diagram when asked.
    void make(const KindUnderTest &kind, bool belowParent)
    {
        dropPosted();
        makeKind(kind, true);
        view->CurrentDiagram()->ParentDiagramID = belowParent ? 1 : 0;
    }

    // The class editor's and the data flow editor's dialog commands, wired as the program wires
    // them; the class editor's notes which number it was asked for.
    void wireDialogCommands()
    {
        for (const CommandNumber number : {kProperties, kParentAttachments})
            classCommands.Replace(RegisterERDViewCommand, number, [this](TERDView &, CommandNumber asked, bool) {
                classAsked.push_back(asked);
                return std::unique_ptr<TCommand>();
            });
        RegisterDFDViewCommand(kProperties, [](TDFDView &, CommandNumber) { return std::unique_ptr<TCommand>(); });
    }

    // The command the view posted (to the application the frame made) for the menu command, by
    // the name of its class (empty: none).
    std::string posted(CommandNumber number)
    {
        dropPosted();
        view->DoMenuCommand(number);
        if (!App || !App->fLastCommand)
            return {};
        EXPECT_EQ(App->fLastCommand->fCommandNumber, number);
        const TCommand &command = *App->fLastCommand;
        const std::string name = typeid(command).name();
        dropPosted();
        return name;
    }

    // A posted command is dropped, never done or committed.
    static void dropPosted()
    {
        if (App)
            App->fLastCommand.reset();
    }

    ServiceReplacement classCommands;
    std::vector<CommandNumber> classAsked;
};

TEST_F(DiagramKindCommonCommandsTest, EachKindOffersTheCommonCommandsItAnswers)
{
    wireDialogCommands();
    const struct {
        std::string kind;
        bool properties;
        bool parentAttachments; // below a parent diagram; never at the top
        bool collapse;
        bool protectedProperties;
    } cases[] = {{"task", true, true, true, true},
                 {"state", true, true, true, false},
                 {"object", true, true, true, false},
                 {"data flow", true, true, true, true},
                 {"structure chart", true, false, false, true},
                 {"class", true, true, false, true},
                 {"screen", true, false, true, true}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        make(kindNamed(all, c.kind), true);
        setUpMenus();
        EXPECT_EQ(enabled(kProperties), c.properties);
        EXPECT_EQ(enabled(kParentAttachments), c.parentAttachments);
        EXPECT_EQ(enabled(kCollapse), c.collapse);
        EXPECT_TRUE(enabled(kDefaultBackground));
        // A caption names no dictionary entry.
        EXPECT_FALSE(enabled(kShowEntry));

        view->CurrentDiagram()->ParentDiagramID = 0;
        setUpMenus();
        EXPECT_FALSE(enabled(kParentAttachments)) << "at the top";

        view->CurrentDiagram()->ParentDiagramID = 1;
        view->CurrentDiagram()->Locked = true;
        setUpMenus();
        EXPECT_FALSE(enabled(kParentAttachments)) << "locked";
        EXPECT_FALSE(enabled(kCollapse)) << "locked";
        EXPECT_TRUE(enabled(kDefaultBackground)) << "locked";
        view->CurrentDiagram()->Locked = false;

        doc->Protected = true;
        setUpMenus();
        EXPECT_EQ(enabled(kProperties), c.protectedProperties) << "protected";
        EXPECT_EQ(enabled(kParentAttachments), c.parentAttachments) << "protected";
        EXPECT_TRUE(enabled(kDefaultBackground)) << "protected";
    }
}

TEST_F(DiagramKindCommonCommandsTest, EachKindPostsItsOwnParentAttachmentsAndCollapseCommands)
{
    wireDialogCommands();
    ASSERT_NE(App, nullptr);
    const struct {
        std::string kind;
        std::string parentAttachments; // a part of the posted command's class name
        std::string collapse;
    } cases[] = {{"task", "TTaskConnectsFromParent", "TDgmCollapseCommand"},
                 {"state", "TTransitionsFromParent", "TDgmCollapseCommand"},
                 {"object", "TObjConnectsFromParent", "TDgmCollapseCommand"},
                 {"data flow", "TFlowsFromParent", "TDFDCollapseCommand"},
                 {"screen", "", "TDgmCollapseCommand"}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        make(kindNamed(all, c.kind), true);
        const std::string attachments = posted(kParentAttachments);
        if (c.parentAttachments.empty())
            EXPECT_EQ(attachments, "");
        else
            EXPECT_NE(attachments.find(c.parentAttachments), std::string::npos) << attachments;
        const std::string collapse = posted(kCollapse);
        EXPECT_NE(collapse.find(c.collapse), std::string::npos) << collapse;
    }

    // The class editor's Parent Attachments and Properties come from its registered makers.
    make(kindNamed(all, "class"), true);
    posted(kParentAttachments);
    posted(kProperties);
    EXPECT_EQ(classAsked, (std::vector<CommandNumber>{kParentAttachments, kProperties}));
}

} // namespace diagramkindcommoncommandstest
