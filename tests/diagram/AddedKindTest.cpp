// A diagram kind added from outside the shared code: a tiny kind of round posts that lines join on
// their circle. It registers its own type code, its class, its prototype and its answers only
// here, the way a kind's wiring does, and the shared commands draw it, hover it, pick it, attach
// line ends to it and keep them through a saved file and through its XML.

#include "DiagramFileSupport.h"
#include "EditTestSupport.h"
#include "ViewTestSupport.h"

#include "diagram/commands/DefaultShapeSizes.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/services/DiagramFileServices.h"
#include "diagram/view/ShapeViewRules.h"
#include "runtime/services/ServiceTable.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/objecttask/TTask.h"

#include <cmath>

namespace addedkindtest {

// The kind's own code, above the built-in ones, with its class and XML tag.
constexpr std::int16_t kPostType = kLastShapeTypeCode + 1;

// A post is drawn as a device is; what makes it a post is its own code and its answers.
class TPost final : public TDevice {
public:
    void IPost(const SRect &extent) { IDevice(extent); }
};

bool onPost(const TDgmShape &post, SPoint p)
{
    const SRect body = post.CalcBodyRect();
    const double radius = (body.Bottom - body.Top) / 2.0;
    return std::hypot(double(p.X - post.fPos.X), double(p.Y - post.fPos.Y)) <= radius;
}

// The kind's registration: its type row, class and prototype, and what its posts answer the
// shared code.
void registerPostKind()
{
    RegisterShapeType(ShapeTypeInfo{kPostType, "TPost", 0, "Post", ShapeFamily::Node});
    RegisterShapeClassOf<TPost, &TPost::IPost>(kPostType);
    RegisterShapePrototypeOf(kPostType);
    ShapeLineRules lines;
    lines.attach = AttachPlainLineEnd;
    lines.outline = [](TMultiCmd &, const TDgmShape &post, SPoint) {
        return NodeOutline{OutlineKind::Oval, post.CalcBodyRect()};
    };
    lines.fineHit = [](TMultiCmd &, const TDgmShape &post, SPoint p) { return onPost(post, p); };
    RegisterShapeLineRules(kPostType, std::move(lines));
    ShapeViewRules view;
    view.hover = [](TMultiView &, const TDgmShape &post, SPoint p) { return PlusCursorWhen(onPost(post, p)); };
    RegisterShapeViewRules(kPostType, std::move(view));
    // A post has a Properties dialog, its name clashes with any other type's, and a data flow
    // diagram sizes it as a process.
    ShapeModelRules model;
    model.hasProperties = true;
    model.nameGroup = NameConflictGroup::OwnType;
    RegisterShapeModelRules(kPostType, model);
    RegisterDefaultShapeSize("MDFD", kPostType,
                             {DefaultSizeKey::ProcessShapeDiameter, DefaultSizeKey::ProcessShapeDiameter, {}});
}

// The kind for the length of a test: registered as the wiring would, with the prototypes made
// again as the start-up makes them after the wiring, and unregistered when the result goes.
ServiceReplacement withPostKind()
{
    ServiceReplacement kind;
    kind.Replacing(registerPostKind);
    BuildShapePrototypes();
    return kind;
}

TDgmShape *addPost(TMultiDoc &doc, SRect extent)
{
    std::unique_ptr<TDgmShape> post = MakeShapeOfType(kPostType, extent);
    post->CalcCenter();
    TDgmShape *raw = post.get();
    return doc.AddShapeToDiagram(post, true) ? raw : nullptr;
}

// A line from the centre of one post to the centre of the other, both ends attached.
TLine *join(TMultiDoc &doc, TDgmShape &from, TDgmShape &to)
{
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kLineSegmentType, SRect{0, 0, 10, 10});
    auto *line = dynamic_cast<TLine *>(made.get());
    line->SetPoints({from.fPos, to.fPos});
    line->CalcExtent();
    if (!doc.AddShapeToDiagram(made, true))
        return nullptr;
    TMultiCmd command(0, nullptr, &doc);
    SPoint start = to.fPos, end = from.fPos;
    AttachLine(command, *line, from, true, start);
    AttachLine(command, *line, to, false, end);
    return line;
}

class AddedKindView : public viewtest::ViewFixture {};
class AddedKindFile : public diagramtest::DiagramFileFixture {};

} // namespace addedkindtest

using namespace addedkindtest;

TEST_F(AddedKindView, PostsDrawHoverAndTakeLineEndsOnTheirCircle)
{
    const ServiceReplacement kind = withPostKind();
    make("MDFD");
    view->ForceRedraw();
    const QImage empty = picture();
    TDgmShape *a = addPost(*doc, SRect{100, 100, 160, 160});
    TDgmShape *b = addPost(*doc, SRect{300, 100, 360, 160});
    ASSERT_TRUE(a && b);
    view->ForceRedraw();
    EXPECT_NE(picture(), empty) << "the posts are drawn";

    // Inside the square but outside the circle is not the post.
    EXPECT_EQ(ShapeHoverCursor(*view, *a, SPoint{130, 130}), kCursorPlus);
    EXPECT_EQ(ShapeHoverCursor(*view, *a, SPoint{102, 102}), 0);
    TMultiCmd command(0, nullptr, doc.get());
    TDgmShape *found = nullptr;
    EXPECT_TRUE(FindNodeAtPoint(command, SPoint{335, 140}, found));
    EXPECT_EQ(found, b);
    EXPECT_FALSE(FindNodeAtPoint(command, SPoint{102, 102}, found));

    TLine *line = join(*doc, *a, *b);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fNode1ID, a->fIdentifier);
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    EXPECT_EQ(edittest::firstPoint(*line), (SPoint{160, 130})) << "on a's circle, facing b";
    EXPECT_EQ(edittest::lastPoint(*line), (SPoint{300, 130})) << "on b's circle, facing a";
}

// What the document asks of a shape comes from the kind's registration too: the Properties
// command, the name rules and the default size.
TEST_F(AddedKindView, PostsHavePropertiesNameRulesAndADefaultSize)
{
    const ServiceReplacement kind = withPostKind();
    make("MDFD");
    TDgmShape *post = addPost(*doc, SRect{100, 100, 160, 160});
    ASSERT_NE(post, nullptr);
    post->SetEntryName("Gate");
    post->fIsSelected = true;
    doc->UpdateSelectionState();
    EXPECT_TRUE(view->CanShowProperties());

    // A new post's name clashes with another type's only.
    TDgmShape *store = addBase(kStoreType, SRect{200, 100, 260, 160});
    ASSERT_NE(store, nullptr);
    store->SetEntryName("Depot");
    bool found = false;
    EXPECT_FALSE(doc->FindNameConflict(0, "Gate", found, static_cast<std::int16_t>(-kPostType)));
    EXPECT_TRUE(found);
    EXPECT_TRUE(doc->FindNameConflict(0, "Depot", found, static_cast<std::int16_t>(-kPostType)));

    edittest::EditTestDoc flows("MDFD");
    flows.ConfineObjects = true;
    flows.sizes = {{DefaultSizeKey::ProcessShapeDiameter, 40}};
    TDgmShape *sized = addPost(flows, SRect{100, 100, 160, 160});
    ASSERT_NE(sized, nullptr);
    TMultiCmd command(0, nullptr, &flows);
    ResizeShapesToDefaults(command);
    EXPECT_EQ(sized->GetExtent().Right - sized->GetExtent().Left, 40);
}

TEST_F(AddedKindFile, LineEndsOnPostsComeBackFromTheFileAndStillLandOnTheCircle)
{
    const ServiceReplacement kind = withPostKind();
    diagramtest::TestDiagramDoc doc;
    TDgmShape *a = addPost(doc, SRect{100, 100, 160, 160});
    TDgmShape *b = addPost(doc, SRect{300, 100, 360, 160});
    ASSERT_TRUE(a && b);
    const TLine *joined = join(doc, *a, *b);
    ASSERT_NE(joined, nullptr);
    const std::int16_t lineID = joined->fIdentifier;
    const std::string file = path("posts.dfd");
    ASSERT_TRUE(save(doc, file));

    diagramtest::TestDiagramDoc back;
    load(back, file);
    ASSERT_EQ(LastError, 0);
    auto *line = dynamic_cast<TLine *>(back.ShapeByID(lineID));
    ASSERT_NE(line, nullptr);
    TDgmShape *postA = back.ShapeByID(line->fNode1ID);
    ASSERT_NE(postA, nullptr);
    EXPECT_EQ(postA->Typ, kPostType);
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    EXPECT_EQ(edittest::firstPoint(*line), (SPoint{160, 130}));

    // A point below the post lands on the bottom of its circle.
    TMultiCmd command(0, nullptr, &back);
    SPoint below{130, 400};
    PtOnBorder(command, below, *postA);
    EXPECT_EQ(below, (SPoint{130, 160}));
}

TEST_F(AddedKindFile, PostsComeBackThroughTheirXmlTag)
{
    const ServiceReplacement kind = withPostKind();
    diagramtest::TestDiagramDoc doc;
    TDgmShape *a = addPost(doc, SRect{100, 100, 160, 160});
    TDgmShape *b = addPost(doc, SRect{300, 100, 360, 160});
    ASSERT_TRUE(a && b);
    const TLine *joined = join(doc, *a, *b);
    ASSERT_NE(joined, nullptr);
    const std::int16_t lineID = joined->fIdentifier;

    doc.DoWriteToXML("NODETREE");
    const std::unique_ptr<TXMLNode> written = TakeDiagramXMLTree();
    ASSERT_NE(written, nullptr);
    const TXMLNode *objects =
        written->ChildAt(1)->ChildAt(1)->FindChild("Diagrams")->ChildAt(1)->FindChild("DiagramObjects");
    ASSERT_NE(objects, nullptr);
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= objects->ChildCount(); ++i)
        names.push_back(objects->ChildAt(i)->Attribute("Name"));
    EXPECT_EQ(names, (std::vector<std::string>{"Post", "Post", "Line"})) << "the posts are written under their own tag";
    const std::string text = written->WriteXMLToText();
    TXMLNode read(kXmlDocument);
    read.ReadXMLFromText(text);
    diagramtest::TestDiagramDoc back;
    back.ReadFromXML(*read.ChildAt(1)->ChildAt(1));
    ASSERT_EQ(LastError, 0);
    auto *line = dynamic_cast<TLine *>(back.ShapeByID(lineID));
    ASSERT_NE(line, nullptr);
    TDgmShape *postA = back.ShapeByID(line->fNode1ID);
    ASSERT_NE(postA, nullptr);
    EXPECT_EQ(postA->Typ, kPostType);
    EXPECT_NE(dynamic_cast<TPost *>(postA), nullptr);
    EXPECT_EQ(line->fNode2ID, b->fIdentifier);
    EXPECT_EQ(edittest::firstPoint(*line), (SPoint{160, 130}));
}
