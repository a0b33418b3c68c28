// Image maps of the report's pictures: the frame, circle and rectangle areas, the link kinds in
// their order of precedence with and without their selections, a target diagram without a picture
// and the offsets of paper-sized, centred pictures.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "scripting/output/ReportOutput.h"
#include "shapes/nodes/TNode.h"

#include <memory>
#include <string>
#include <vector>

namespace imagemaptest {

using scriptrun::RunResult;

// The first diagram holds two nodes: module has a child diagram and a dictionary entry, bubble has
// only an entry. This difference lets the tests see which link kind is chosen for each.
class ImageMap : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        SetFactoryDefaults();
        App = &app;
        doc = std::make_unique<diagramtest::TestDiagramDoc>("MDFD");
        for (DgmRec &record : doc->DgmArray) {
            record.Used = false;
            record.ShapeList.reset();
        }
        for (std::size_t i = 0; i < 2; ++i) {
            DgmRec &record = doc->DgmArray[i];
            record.Used = true;
            record.ShapeList = std::make_unique<TDgmShapeList>();
            record.DiagramNumber = std::to_string(i + 1);
            record.DiagramTitle = i == 0 ? "Top" : "Detail";
        }
        doc->NumberOfLevels = 2;
        doc->CurrentLevel = 1;
        doc->fFilename = platform::FilePath::fromRecorded("C:\\Model\\Flow.dfd");
        // Taken out before it is added, so that the list holds the document once.
        app.RemoveDocument(doc.get());
        app.fDocumentList.push_back(doc.get());
        module = &addNode(2, SRect{20, 30, 60, 50}, "Pump", 1);
        // Leads to the second diagram. Without it the Diagram kind would find no target for this
        // node.
        module->fChildDgm = 2;
        bubble = &addNode(9, SRect{100, 60, 140, 100}, "Mix", 2);

        dictionary.SetNewDocumentDefaults();
        app.AddDocument(&dictionary);
        // The entry links contain the IDs, so the tests build their expected text from the values
        // the dictionary gave out.
        pumpID = dictionary.AddEntry("Pump")->ID;
        mixID = dictionary.AddEntry("Mix")->ID;
    }
    void TearDown() override
    {
        // The document list is emptied before App is reset, so nothing global refers to the
        // fixture's documents when they are destroyed.
        app.RemoveDocument(&dictionary);
        app.fDocumentList.clear();
        App = nullptr;
        ResetDocumentSlots();
        ScriptRunTest::TearDown();
    }

    // Adds a node to the first diagram. The shape list owns it, and the returned reference holds
    // as long as the node stays in that list.
    TExplodeNode &addNode(std::int16_t type, SRect extent, const std::string &entry, std::int16_t id)
    {
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(extent);
        node->Typ = type;
        node->fIdentifier = id;
        // The position is the middle of the extent: {20, 30, 60, 50} gives (40, 40), and {100, 60,
        // 140, 100} gives (120, 80). The circle areas take their centre from it.
        node->fPos = SPoint{std::int16_t((extent.Left + extent.Right) / 2),
                            std::int16_t((extent.Top + extent.Bottom) / 2)};
        node->SetEntryName(entry);
        // The reference is taken before the move, which leaves node null.
        TExplodeNode &kept = *node;
        doc->DgmArray[0].ShapeList->Append(std::move(node));
        return kept;
    }

    // Runs one image map tag with a "|" behind it. The bar marks where the map's output ends, so a
    // tag that writes nothing gives exactly "|".
    RunResult map(const std::string &param, const std::vector<std::string> &selections)
    {
        return run("%%IMAGEMAP" + param + "|", [&](ScriptInterpreter &s) {
            s.fImageList = images;
            s.fDataDoc = &dictionary;
            for (const std::string &selection : selections)
                s.SetSelection(selection);
        });
    }

    // The areas as the map writes them, offsets made of the drawing's bounds and the centring.
    std::string rect(const TDgmShape &shape, int dx, int dy, const std::string &link) const
    {
        // The shape is asked for its body, so the expected corners follow its own geometry and not
        // the extent passed to addNode().
        const SRect r = shape.CalcBodyRect();
        return "<area shape=\"rect\" coords=\"" + std::to_string(r.Left + dx) + "," + std::to_string(r.Top + dy) + ","
               + std::to_string(r.Right + dx) + "," + std::to_string(r.Bottom + dy) + "\" href=" + link + ">\r\n";
    }
    std::string circle(const TDgmShape &shape, int dx, int dy, const std::string &link) const
    {
        const SRect r = shape.CalcBodyRect();
        // The radius is half the height of the body: a body from 60 to 100 gives 20.
        return "<area shape=\"circle\" coords=\"" + std::to_string(shape.fPos.X + dx) + ","
               + std::to_string(shape.fPos.Y + dy) + "," + std::to_string((r.Bottom - r.Top) / 2) + "\" href=" + link
               + ">\r\n";
    }
    // Asks the document for the extent of the drawing, so the expected offsets follow when nodes
    // are moved. The count is needed for the call but not used.
    SRect bounds()
    {
        std::int16_t count = 0;
        SRect extent;
        doc->GetSelectionExtent(false, count, extent);
        return extent;
    }

    TApp app;
    std::unique_ptr<diagramtest::TestDiagramDoc> doc;
    TDataDoc dictionary{"MDIC"};
    // Both point into the first diagram's shape list, which owns the nodes.
    TExplodeNode *module = nullptr, *bubble = nullptr;
    std::int32_t pumpID = 0, mixID = 0;
    ReportImageList images;
};

// The map is named after the picture "top.gif" without its extension.
const std::string kFrameStart = "<map name=\"top\">\r\n";
// Ends with the bar that map() appends, so start and end together are the whole output of a map
// without areas.
const std::string kFrameEnd = "<area shape=\"default\" nohref>\r\n</map>\r\n|";

TEST_F(ImageMap, AreasFollowTheKindsInOrderAndTheirSelections)
{
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 200, 100}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "detail.gif", 50, 50}));
    const SRect b = bounds();
    // The left and top edges of the drawing land at 8 in the picture. With a left bound of 20, dx
    // is -12, and a corner at x = 20 is written as 8.
    const int dx = 8 - b.Left, dy = 8 - b.Top;
    const std::string pumpImage = rect(*module, dx, dy, "\"#image2\"");
    const std::string pumpEntry = rect(*module, dx, dy, "\"#entry" + std::to_string(pumpID) + "\"");
    const std::string mixEntry = circle(*bubble, dx, dy, "\"#entry" + std::to_string(mixID) + "\"");
    // The kinds are tried in the order written, for each node by itself. With Diagram first,
    // module links to its child's picture while bubble, having no child, falls through to its
    // entry. With Dictionary first, both link to their entries.
    const struct {
        const char *what;
        const char *param;
        std::vector<std::string> selections;
        std::string areas;
    } cases[] = {
        {"a child diagram wins over the entry", "\"'top.gif';Diagram;Dictionary\"", {"UseDD"}, pumpImage + mixEntry},
        {"the entry first", "\"'top.gif';Dictionary;Diagram\"", {"UseDD"}, pumpEntry + mixEntry},
        {"Dictionary without UseDD writes the frame only", "\"'top.gif';Dictionary\"", {}, ""},
        {"kinds are compared with case", "\"'top.gif';diagram\"", {}, ""},
        {"a file kind whose entries have no file", "\"'top.gif';Specification\"", {"UseSPEC"}, ""},
    };
    for (const auto &c : cases) {
        const RunResult result = map(c.param, c.selections);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        // The whole output is compared, so an extra area or a changed order fails as well. The
        // areas follow the order in which the nodes were added.
        EXPECT_EQ(result.output, kFrameStart + c.areas + kFrameEnd) << c.what;
    }
}

TEST_F(ImageMap, TargetsWithoutPicturesAndPicturesOutsideTheReport)
{
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 200, 100}));
    const SRect b = bounds();
    // The detail diagram has no picture: the area still leads to image 0.
    EXPECT_EQ(map("\"'top.gif';Diagram\"", {}).output,
              kFrameStart + rect(*module, 8 - b.Left, 8 - b.Top, "\"#image0\"") + kFrameEnd);
    // An unknown picture name and a missing parameter write nothing, not even the frame.
    EXPECT_EQ(map("\"'other.gif';Diagram\"", {}).output, "|");
    EXPECT_EQ(map("", {}).output, "|");
    // A picture name that would end the map's name attribute is written as text.
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "a\"b&c.gif", 200, 100}));
    // Run directly instead of through map(), because the picture name comes from the variable pic,
    // which has to be set first. Quotes around the name would be no use here: the name itself
    // contains one.
    const RunResult odd = run("%%IMAGEMAP\"pic;Diagram\"|", [&](ScriptInterpreter &s) {
        s.fImageList = images;
        s.SetVariableValue("pic", "a\"b&c.gif");
    });
    // Only the start of the output is checked: the quote becomes &quot;, the ampersand becomes
    // &amp; and ".gif" is dropped.
    EXPECT_EQ(odd.output.rfind("<map name=\"a&quot;b&amp;c\">\r\n", 0), 0u) << odd.output;
    // The picture is still in the list of images, but its document can no longer be found among
    // the open ones.
    app.fDocumentList.clear();
    EXPECT_EQ(map("\"'top.gif';Diagram\"", {}).output, "|") << "the picture's document is closed";
}

TEST_F(ImageMap, PaperSizedCentredPicturesMoveTheAreas)
{
    ASSERT_TRUE(images.Add({"Flow.dfd", 1, "top.gif", 400, 300}));
    ASSERT_TRUE(images.Add({"Flow.dfd", 2, "detail.gif", 50, 50}));
    const SRect b = bounds();
    // Centring replaces the margin of 8, hence the subtraction. If the drawing ran from 20 to 140,
    // cx would be (400 - 120) / 2 - 8 = 132 and dx 8 - 20 + 132 = 120. The drawing would then span
    // 140 to 260, with 140 free on both sides.
    const int cx = (400 - (b.Right - b.Left)) / 2 - 8, cy = (300 - (b.Bottom - b.Top)) / 2 - 8;
    // The areas move only when both options are on; either one alone leaves the usual offsets.
    const struct {
        bool paper, centre;
        int dx, dy;
    } cases[] = {
        {true, true, 8 - b.Left + cx, 8 - b.Top + cy},
        {true, false, 8 - b.Left, 8 - b.Top},
        {false, true, 8 - b.Left, 8 - b.Top},
    };
    for (const auto &c : cases) {
        AppOptions->MakeImagePaperSize = c.paper;
        AppOptions->CenterImageOnPaper = c.centre;
        // Only module has a child diagram, so a map with the Diagram kind alone holds a single
        // area.
        EXPECT_EQ(map("\"'top.gif';Diagram\"", {}).output,
                  kFrameStart + rect(*module, c.dx, c.dy, "\"#image2\"") + kFrameEnd)
            << c.paper << c.centre;
    }
}

} // namespace imagemaptest
