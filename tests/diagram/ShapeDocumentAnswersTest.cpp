// What the document's menus ask a shape of each type: whether it takes the line style chosen,
// whether its number counts among the subdiagram numbers, and whether a namespace is put before
// its name.

#include "ViewTestSupport.h"

#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <set>

using namespace viewtest;

namespace shapedocumentanswerstest {

class ShapeDocumentAnswers : public ViewFixture {};

} // namespace shapedocumentanswerstest

using namespace shapedocumentanswerstest;

// Every line takes the line style but a flow, and a transition of method 29.
TEST_F(ShapeDocumentAnswers, LinesTakeTheLineStyleButFlowsAndFlowChartTransitions)
{
    make("MDFD");
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!ShapeTypeHasClass(type) || !DecendentOfLine(type))
            continue;
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, SRect{0, 0, 10, 10});
        if (!dynamic_cast<TLine *>(shape.get()))
            continue;
        for (const std::int16_t method : {0, 29}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " method " << method);
            doc->Method = method;
            EXPECT_EQ(doc->TakesLineStyle(*shape, false),
                      type != kFlowType && !(type == kTransitionType && method == 29));
        }
    }
}

// The next subdiagram number passes over the numbers of subdiagram shapes only; Apply Namespace
// leaves an object with an icon and a device as they are named.
TEST_F(ShapeDocumentAnswers, SubdiagramNumbersAndNamespacesByType)
{
    for (std::int16_t type = 1; type <= 37; ++type) {
        if (!ShapeTypeHasClass(type) || DecendentOfLine(type))
            continue;
        SCOPED_TRACE(type);
        make("MDFD");
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(SRect{100, 100, 160, 140});
        node->Typ = type;
        node->fNumber = 1;
        node->SetEntryName("Sales");
        node->fIconNum = 3;
        TDgmShape *raw = node.get();
        std::unique_ptr<TDgmShape> shape = std::move(node);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        EXPECT_EQ(doc->NextPageNumber(), type == kPageShapeType ? 2 : 1);
        const bool named = IsValidEntryShapeChecked(*raw);
        doc->ApplyNamespaceToShape(*raw, "Shop");
        const bool keeps = !named || type == kObjType || type == kDeviceType;
        EXPECT_EQ(raw->EntryName(), keeps ? "Sales" : "Shop:Sales");
        raw->fIconNum = 0;
        raw->SetEntryName("Sales");
        doc->ApplyNamespaceToShape(*raw, "Shop");
        EXPECT_EQ(raw->EntryName(), named && type != kDeviceType ? "Shop:Sales" : "Sales") << "without an icon";
    }
}
