// The object document's report items as the main menu shows them.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "app/core/TFrameForm.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "runtime/services/ServiceTable.h"

#include <QAction>
#include <QTimer>

using namespace objtest;

namespace objectmenustest {

class ObjectMenusTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        apptest::ResetFramework();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
        make();
    }
    void TearDown() override
    {
        ResetDiagramReportCommands();
        view.reset();
        doc.reset();
        frame.reset();
        apptest::ResetFramework();
        ObjectFixture::TearDown();
    }

    std::unique_ptr<TFrameForm> frame;
};

// Interface Specifications lists what the dictionary that lists the document holds about its
// objects: it is offered only for a document a dictionary lists.
TEST_F(ObjectMenusTest, InterfaceSpecificationsNeedsTheDocumentListedInADictionary)
{
    const auto interfaceSpecifications = ReplaceFor(RegisterDiagramReportCommand, 501,
                                                    [](TMultiDoc &, CommandNumber) {});
    frame->show();
    for (const bool listed : {false, true}) {
        doc->ListedInDictionary = listed;
        doc->DoSetupMenus();
        QAction *item = FrameForm->MenuItemForCommand(501);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), listed);
    }
}

} // namespace objectmenustest
