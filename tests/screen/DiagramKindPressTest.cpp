// The press on a shape under the selection arrow, as each diagram kind's view answers it: the
// shared press keeps every kind's own rules for a Shift-click that deselects, a size-to-fit
// caption's knobs, a protected document and the connecting line's tool.

#include "DiagramKindsSupport.h"
#include "diagram/DiagramFileSupport.h"

#include "app/core/AppGlobals.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/window/TDiagramKindView.h"
#include "objecttask/object/TOBJView.h"
#include "objecttask/task/TTaskView.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "statemodel/window/TSTDView.h"
#include "structured/dfd/TDFDView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace diagramkindpresstest {

constexpr MessageNumber kReadOnlyDocument = 16;

using diagramkinds::kindNamed;
using diagramkinds::kinds;
using diagramkinds::KindUnderTest;

class DiagramKindPressTest : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        InitDrawingState();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        EventShiftDown = EventControlDown = EventDoubleClick = EventAltDown = false;
        DiagramFileFixture::TearDown();
    }

    void make(const KindUnderTest &kind)
    {
        view.reset();
        doc = kind.makeDocument();
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fDocInfo.WindowsStdTextSize = 10;
        view = kind.makeView(*doc);
        doc->SetPageCount(1, 1);
        LastError = 0;
    }

    // A shape of the type on the current diagram at the extent, selected alone.
    TDgmShape *addSelected(std::int16_t type, SRect extent)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        TDgmShape *raw = shape.get();
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        view->SelectShape(*raw, true);
        doc->UpdateSelectionState();
        return raw;
    }

    std::unique_ptr<TCommand> press(TDgmShape &shape, SPoint p)
    {
        bool handled = false;
        LastError = 0;
        return view->ClickOnShape(shape, p, handled);
    }

    // The document's records as its file holds them.
    QByteArray records()
    {
        const std::string file = path("records.bin");
        EXPECT_TRUE(save(*doc, file));
        return bytes(file);
    }

    // What the application does with the press's command while the mouse goes on: it tracks it
    // through a drag well past the drag threshold and the release, then does and commits what
    // is left of it.
    static void followTheMouse(std::unique_ptr<TCommand> command, SPoint from)
    {
        if (!command)
            return;
        const SPoint moves[] = {{std::int16_t(from.X + 30), std::int16_t(from.Y + 20)},
                                {std::int16_t(from.X + 120), std::int16_t(from.Y + 90)}};
        bool tracking = command->TrackMouse(TrackPress, from, from, from, false) != nullptr;
        SPoint previous = from;
        for (const SPoint next : moves) {
            if (!tracking)
                return;
            tracking = command->TrackMouse(TrackMove, from, previous, next, true) != nullptr;
            previous = next;
        }
        if (!tracking || !command->TrackMouse(TrackRelease, from, previous, previous, true))
            return;
        command->Doit();
        if (command->fDoneIt)
            command->Commit();
    }

    std::unique_ptr<TMultiDoc> doc;
    std::unique_ptr<TDiagramKindView> view;
};

// Shift-clicking the one selected shape takes it out of the selection; data flow, structure chart
// and class views still start a drag there, the others leave it at that.
TEST_F(DiagramKindPressTest, AShiftClickThatDeselectsDragsOnlyWhereTheKindDoes)
{
    const struct {
        std::string kind;
        bool drags;
    } cases[] = {{"task", false},           {"state", false}, {"object", false}, {"data flow", true},
                 {"structure chart", true}, {"class", true},  {"screen", false}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        make(kindNamed(all, c.kind));
        TDgmShape *caption = addSelected(kCaptionType, {100, 100, 200, 160});
        ASSERT_NE(caption, nullptr) << c.kind;
        EventShiftDown = true;
        const std::unique_ptr<TCommand> command = press(*caption, {150, 130});
        EventShiftDown = false;
        EXPECT_FALSE(caption->fIsSelected) << c.kind;
        EXPECT_FALSE(doc->AnySelected) << c.kind;
        EXPECT_EQ(command != nullptr, c.drags) << c.kind;
    }
}

// A size-to-fit caption pressed on a size knob away from its text handle: task, state, structure
// chart and screen views size it; object, data flow and class views keep its size and drag it.
TEST_F(DiagramKindPressTest, AFittedCaptionsKnobSizesItOnlyWhereTheKindDoes)
{
    const struct {
        std::string kind;
        bool sizes;
    } cases[] = {{"task", true},   {"state", true}, {"object", false}, {"data flow", false}, {"structure chart", true},
                 {"class", false}, {"screen", true}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        make(kindNamed(all, c.kind));
        auto *caption = dynamic_cast<TCaption *>(addSelected(kCaptionType, {100, 100, 200, 160}));
        ASSERT_NE(caption, nullptr) << c.kind;
        caption->fSizeToFitText = true;
        const SPoint topKnob{150, 100};
        ASSERT_TRUE(view->WantsSizer(topKnob, *caption)) << c.kind;
        const std::unique_ptr<TCommand> command = press(*caption, topKnob);
        ASSERT_NE(command, nullptr) << c.kind;
        EXPECT_EQ(dynamic_cast<TDgmShapeSizer *>(command.get()) != nullptr, c.sizes) << c.kind;
        EXPECT_TRUE(caption->fIsSelected) << c.kind;
    }
}

// In a protected document a press never moves anything. Whether it says the document is
// read-only depends on the kind: a subdiagram box may still be pressed where the kind follows it
// (task, state, object, class); a structure chart says nothing at all.
TEST_F(DiagramKindPressTest, AProtectedPressSaysReadOnlyForTheShapesTheKindKeepsFromIt)
{
    const struct {
        std::string kind;
        bool captionSays;
        bool subdiagramBoxSays;
    } cases[] = {{"task", true, false},
                 {"state", true, false},
                 {"object", true, false},
                 {"data flow", true, true},
                 {"structure chart", false, false},
                 {"class", true, false},
                 {"screen", true, true}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        for (const std::int16_t type : {kCaptionType, kPageShapeType}) {
            make(kindNamed(all, c.kind));
            TDgmShape *shape = addSelected(type, {100, 100, 200, 160});
            ASSERT_NE(shape, nullptr) << c.kind;
            doc->Protected = true;
            const QByteArray before = records();
            const SRect extent = shape->fExtentRect;
            const std::int16_t changes = doc->fChangeCount;
            std::unique_ptr<TCommand> command = press(*shape, {150, 130});
            const bool says = type == kCaptionType ? c.captionSays : c.subdiagramBoxSays;
            EXPECT_EQ(LastError == kReadOnlyDocument, says) << c.kind << " " << type;
            LastError = 0;
            // Whatever follows the mouse after the press, dragged and released, changes nothing.
            followTheMouse(std::move(command), {150, 130});
            LastError = 0;
            EXPECT_EQ(records(), before) << c.kind << " " << type;
            EXPECT_TRUE(shape->fExtentRect == extent) << c.kind << " " << type;
            EXPECT_EQ(doc->fChangeCount, changes) << c.kind << " " << type;
        }
    }
}

// A double-click of the connecting line's tool with no line under way: only the class view starts
// a line there; the others wait for a single press.
TEST_F(DiagramKindPressTest, ADoubleClickOfTheConnectorToolStartsALineOnlyInClassViews)
{
    ASSERT_EQ(App, nullptr); // the started line goes nowhere
    const struct {
        std::string kind;
        std::uint16_t connectorTool;
        bool starts;
    } cases[] = {{"task", TaskTool::Connection, false},     {"state", STDTool::Transition, false},
                 {"object", ObjectTool::Connection, false}, {"data flow", DFDTool::Flow, false},
                 {"structure chart", SCTool::Link, false},  {"class", ERDTool::Connection, true}};
    const std::vector<KindUnderTest> all = kinds();
    for (const auto &c : cases) {
        make(kindNamed(all, c.kind));
        view->Tool = c.connectorTool;
        view->LineShape = nullptr;
        EventDoubleClick = true;
        view->DoMouseCommand({300, 300});
        EventDoubleClick = false;
        EXPECT_EQ(view->LineShape != nullptr, c.starts) << c.kind;
        EXPECT_EQ(LastError, 0) << c.kind;
        view->LineShape = nullptr;
    }
}

} // namespace diagramkindpresstest
