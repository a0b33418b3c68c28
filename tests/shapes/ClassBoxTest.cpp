/*
 * Draws class boxes in their notations, types and presentations, and checks their sizes, hit areas
 * and cloning as well. A box takes its key notation and its choice of logical or physical names
 * from the current shape document, so a test sets those before drawing. Texts are checked on a
 * RecordingCanvas, which keeps every string as it was drawn, while marks without text are checked
 * by counting pixels in an image. Throughout, an attribute list holds the key markers "*" and "@"
 * as entries of their own, in front of the member they belong to.
 */
#include "ClassShapeSupport.h"
#include "ScriptNamesDrawn.h"

#include "runtime/RecordingCanvas.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/TextDrawing.h"
#include "runtime/draw/TextPictures.h"

#include <algorithm>
#include <functional>

namespace {

class ClassBoxes : public ClassShapeTest {
protected:
    // Makes a box with name and both member compartments switched on but no lists set, so a test
    // adds only the members it is about. The default extent is 160 by 200, room for 16 characters
    // in width at the 10 pixels a RecordingCanvas gives each.
    std::unique_ptr<TEntity> box(std::int16_t method, const SRect &extent = {100, 100, 260, 300})
    {
        auto e = make<TEntity>(kEntityType, extent);
        e->fMethod = method;
        e->SetDisplayName("Order");
        e->SetEntryName("Order");
        e->fShowAttributes = true;
        e->fShowOperations = true;
        return e;
    }

    // Compares whole drawn strings. A text that is wrapped, or drawn with a marker in front, is
    // not found under its plain name, and the tests rely on this to tell "Id" from "*@Id".
    static bool hasText(const RecordingCanvas &canvas, const std::string &text)
    {
        return std::find(canvas.texts.begin(), canvas.texts.end(), text) != canvas.texts.end();
    }
};

// The four list entries make two lines: Id with both markers, and Total. Notation 1 writes the
// markers in front of the name, notation 2 draws them as a separate label "PF" beside it, and
// notation 3 leaves just the name in the text.
TEST_F(ClassBoxes, KeyMarksUnderTheThreeKeyNotations)
{
    struct Case {
        std::int16_t notation;
        const char *label;
        const char *text;
    };
    for (const Case &c : {Case{1, nullptr, "*@Id"}, Case{2, "PF", "Id"}, Case{3, nullptr, "Id"}}) {
        ClassDocument doc;
        doc.keyNotation = c.notation;
        CurrentShapeDocumentScope scope(&doc);
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto e = box(1);
        e->fAttributeStrs = names({"*", "@", "Id", "Total"});
        e->Draw();
        EXPECT_TRUE(hasText(canvas, c.text)) << "notation " << c.notation;
        EXPECT_TRUE(hasText(canvas, "Total")) << "an unmarked line keeps its text";
        if (c.label) {
            EXPECT_TRUE(hasText(canvas, c.label)) << "notation " << c.notation;
        }
        EXPECT_FALSE(hasText(canvas, "*")) << "a marker is no line of its own";
        // A view shows no key marks in any notation.
        RecordingCanvas viewCanvas;
        // A second canvas is needed because recorded texts add up; on the first one, "PF" from the
        // drawing above would still be found.
        DrawingStateScope viewDrawing(&viewCanvas);
        e->fClassType = kViewClass;
        e->Draw();
        // For a view the markers stay in the text as they are, under notations 2 and 3 too, and
        // the separate label is left out.
        EXPECT_TRUE(hasText(viewCanvas, "*@Id")) << "notation " << c.notation;
        EXPECT_FALSE(hasText(viewCanvas, "PF"));
    }
}

TEST_F(ClassBoxes, KeyPresentationsDropTheRightLines)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto drawn = [&](std::int16_t presentation) {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto e = box(1);
        e->fClassPresentation = presentation;
        // Eight entries, but only four members: Id marked "*", CustomerId marked "@", Both with
        // the two markers, and Plain with none.
        e->fAttributeStrs = names({"*", "Id", "@", "CustomerId", "*", "@", "Both", "Plain"});
        e->Draw();
        return canvas.texts;
    };
    const auto keys = drawn(5);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "*Id"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "@CustomerId"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "*@Both"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Plain"), keys.end()) << "presentation 5 drops unmarked lines";
    const auto attrs = drawn(6);
    EXPECT_EQ(std::find(attrs.begin(), attrs.end(), "@CustomerId"), attrs.end()) << "foreign keys dropped";
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), "*@Both"), attrs.end()) << "led by * it stays";
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), "Plain"), attrs.end());

    // A dropped line takes no band: the next shown line moves up into its place.
    auto e = box(1);
    e->fClassPresentation = 5;
    e->fAttributeStrs = names({"Plain", "*", "Id"});
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    e->Draw();
    // The reference box has the same key but never had the line that the first box drops, so equal
    // heights mean the dropped line left no gap.
    auto e2 = box(1);
    e2->fAttributeStrs = names({"*", "Id"});
    RecordingCanvas canvas2;
    DrawingStateScope drawing2(&canvas2);
    e2->Draw();
    // Gives the vertical position at which a text was drawn, or -1 if it was not drawn at all.
    const auto y = [](const RecordingCanvas &c, const std::string &text) {
        for (const auto &call : c.calls)
            if (call.what == "textOut" && call.text == text)
                return call.args[1];
        return -1;
    };
    EXPECT_EQ(y(canvas, "*Id"), y(canvas2, "*Id"));
}

// Suppressing hides the attributes in all three notations, but the operations only under UML. The
// compartment questions and the drawing are checked side by side because they have to agree: a
// compartment reported as shown must also get its text.
TEST_F(ClassBoxes, SuppressedPresentationPerNotation)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (std::int16_t method : {std::int16_t(kUMLMethod), std::int16_t(1), std::int16_t(kBoochMethod)}) {
        auto e = box(method);
        e->fClassPresentation = kPresentationSuppressed;
        e->fAttributeStrs = names({"attr"});
        e->fOperationStrs = names({"op"});
        EXPECT_FALSE(e->ShowAttrCompartment());
        EXPECT_EQ(e->ShowOperCompartment(), method != kUMLMethod) << method;
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        e->Draw();
        EXPECT_FALSE(hasText(canvas, "attr")) << method;
        EXPECT_EQ(hasText(canvas, "op"), method != kUMLMethod) << method;
    }
    // An empty list that is set still counts as a compartment.
    auto e = box(1);
    // A list that is set but has no names differs from no list at all: the first keeps its
    // compartment, and only reset() takes it away.
    e->fOperationStrs = names({});
    EXPECT_TRUE(e->ShowOperCompartment());
    e->fOperationStrs.reset();
    EXPECT_FALSE(e->ShowOperCompartment());
}

TEST_F(ClassBoxes, SuppressedViewDotsUnderUml)
{
    // Counts the pixels that are not white; x1 and y1 are not included.
    auto inked = [](const QImage &img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    for (bool suppressed : {false, true}) {
        ClassDocument doc;
        CurrentShapeDocumentScope scope(&doc);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(&image);
        DrawingStateScope drawing(&canvas);
        auto e = box(kUMLMethod, {100, 100, 260, 300});
        // Without a name no text can leave ink in the counted area.
        e->SetDisplayName("");
        e->fClassPresentation = suppressed ? kPresentationSuppressed : kPresentationNormal;
        e->Draw();
        canvas.end();
        // The dots sit 4 above the bottom, 3 to 8 right of the left side.
        EXPECT_EQ(inked(image, 102, 294, 109, 298) > 0, suppressed) << suppressed;
    }
}

TEST_F(ClassBoxes, CustomizedCompartmentShowsChosenMembersWithTheirKeys)
{
    ClassDocument doc;
    doc.keyNotation = 2;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto e = box(1);
    e->fClassPresentation = kPresentationCustomized;
    e->fAttributeStrs = names({"A", "*", "@", "Id", "B"});
    // The chosen members are listed without markers. These are looked up in the full attribute
    // list, where "*" and "@" stand in front of Id, and under notation 2 they come out as the
    // label "PF".
    e->fAttrCompartmentStr = names({"Id", "B"});
    e->Draw();
    EXPECT_TRUE(hasText(canvas, "PF")) << "both markers travel with the chosen member";
    EXPECT_TRUE(hasText(canvas, "Id"));
    EXPECT_TRUE(hasText(canvas, "B"));
    EXPECT_FALSE(hasText(canvas, "A"));
}

TEST_F(ClassBoxes, DetailsAndPhysicalNames)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    {
        RecordingCanvas canvas;
        DrawingStateScope drawing(&canvas);
        auto e = box(kUMLMethod);
        e->fShowAttrDetails = true;
        e->fAttributeStrs = names({"ns:total"});
        // The detail is split around the name: the leading "+" goes first, then "total" without
        // its "ns:", then ": Integer".
        e->fAttributeDetails = names({"+: Integer"});
        e->Draw();
        EXPECT_TRUE(hasText(canvas, "+total: Integer")) << "mark, name without namespace, rest";
    }
    // From here on the document asks for physical names, so the same fields of a box are read
    // differently.
    doc.logicalNames = false;
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    // Wider than the default box, because "TOTAL NUMBER(10)" takes 160 pixels by itself, the full
    // width of a default box.
    auto e = box(1, {100, 100, 400, 300});
    e->fPhysicalName = "ORDERS";
    e->fAttributeStrs = names({"total"});
    e->fAttributeDetails = names({"TOTAL NUMBER(10)"});
    e->Draw();
    EXPECT_TRUE(hasText(canvas, "ORDERS"));
    EXPECT_TRUE(hasText(canvas, "TOTAL NUMBER(10)")) << "the physical line replaces the name";
}

TEST_F(ClassBoxes, LinesThatDoNotFitAreNotDrawn)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    // The box is 60 high and six lines of text at 10 each would fill that alone, before the name
    // has had any room. The first attribute must still show and the last cannot.
    auto e = box(1, {100, 100, 260, 160});
    e->fAttributeStrs = names({"a1", "a2", "a3", "a4", "a5", "a6"});
    e->Draw();
    EXPECT_TRUE(hasText(canvas, "a1"));
    EXPECT_FALSE(hasText(canvas, "a6"));
    EXPECT_GT(e->fCalculatedExtentRect.Bottom, 160) << "the calculated extent holds every line";
}

TEST_F(ClassBoxes, WideNamesWrapAndMoveTheBottom)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto e = box(1, {100, 100, 260, 120});
    std::string name;
    // The spaces between the words give the wrapping its places to break.
    for (int i = 0; i < 12; ++i)
        name += "Word" + std::to_string(i) + " ";
    e->SetDisplayName(name); // about 840 pixels at 10 a character
    e->Draw();
    EXPECT_GT(e->fExtentRect.Bottom, 120) << "the wrapped name moved the bottom down";
    const long width = long(e->fCalculatedExtentRect.Right) - e->fCalculatedExtentRect.Left;
    // The calculated width is held to 576 plus an allowance of 20, so a long name makes the box
    // taller instead of ever wider.
    EXPECT_LE(width, 576 + 20);
    EXPECT_GE(width, 100);
    EXPECT_GT(canvas.texts.size(), 1u) << "drawn on several lines";
}

// A step that would break a limit is refused as a whole and not cut back to the limit: 40 - 5 = 35
// leaves the width at 40, not 36. Knob 2 drags the right side and knob 3 the bottom. The limits
// apply to the direction of the change, so a box already below the minimum may grow from 30 to 32.
TEST_F(ClassBoxes, ResizeLimitsPerDirection)
{
    struct Case {
        std::int16_t method;
        SRect extent;
        SPoint delta;
        std::int16_t knob;
        SRect expected;
    };
    const Case cases[] = {
        {1, {0, 0, 40, 40}, {-5, 0}, 2, {0, 0, 40, 40}},    // narrower than 36 refused
        {1, {0, 0, 40, 40}, {-4, 0}, 2, {0, 0, 36, 40}},    // 36 allowed
        {1, {0, 0, 1150, 40}, {5, 0}, 2, {0, 0, 1150, 40}}, // wider than 1152 refused
        {1, {0, 0, 40, 20}, {0, -3}, 3, {0, 0, 40, 20}},    // lower than 18 refused
        {1, {0, 0, 40, 20}, {0, -2}, 3, {0, 0, 40, 18}},    // 18 allowed
        {12, {0, 0, 40, 40}, {0, -5}, 3, {0, 0, 40, 40}},   // Jacobson keeps 36
        {1, {0, 0, 30, 40}, {2, 0}, 2, {0, 0, 32, 40}},     // a narrow box may still grow
    };
    for (const Case &c : cases) {
        auto e = box(c.method, c.extent);
        e->Resize(c.delta, c.knob);
        EXPECT_EQ(e->fExtentRect, c.expected) << c.method << " " << c.delta.X << "," << c.delta.Y;
    }
}

TEST_F(ClassBoxes, InterfacesAndTheirHits)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto e = box(kUMLMethod);
    // Each interface has a name, the rectangle of its circle and the side it lies on. Interfaces
    // are numbered from 1, and the hit functions use 0 for none.
    e->AddInterface("ns:IPrint", {300, 300, 310, 310}, 3);
    e->AddInterface("IStore", {80, 150, 90, 160}, 4);
    // Side 3: the name under the circle, its bottom at circle bottom + height + 5.
    const SRect below = e->GetLollipopRect(1, 3);
    EXPECT_EQ(below.Bottom, 310 + 10 + 5);
    EXPECT_EQ(below.Top, 310 + 5);
    // "IPrint" is 6 characters of 10 plus 4, which makes 64. Half of that to the left of the
    // circle's centre at 305 gives the left side at 273.
    EXPECT_EQ(long(below.Right) - below.Left, 10 * 6 + 4) << "the namespace is dropped as drawn";
    EXPECT_EQ(below.Left, 305 - 32);
    const SRect left = e->GetLollipopRect(2, 4);
    // On side 4 the name lies to the left of the circle and ends 5 pixels before it.
    EXPECT_EQ(left.Right, 80 - 5);
    EXPECT_EQ(left.Bottom, 160);
    EXPECT_EQ(e->PtOnLollipop({312, 305}), 1) << "3 pixels outside the circle still hit";
    EXPECT_EQ(e->PtOnLollipop({314, 305}), 0);
    EXPECT_EQ(e->PtOnLollipopStr({std::int16_t(below.Left + 2), std::int16_t(below.Top + 2)}), 1);
    EXPECT_EQ(e->PtOnLollipopStr({0, 0}), 0);
    // The extent takes in the circles and their names as well as the body; an area repainted from
    // the body alone would leave parts of them behind.
    const SRect extent = e->GetExtent();
    EXPECT_LE(extent.Left, left.Left);
    EXPECT_GE(extent.Bottom, below.Bottom);

    std::int16_t type = 0;
    // A point that hits no member still answers with the class name, and type is filled in along
    // with it.
    EXPECT_EQ(e->GetItemName({0, 0}, false, type), "Order");
    EXPECT_EQ(type, kEntityType);

    e->Move({10, 20});
    // The circles are stored in drawing coordinates, so Move has to shift them together with the
    // body.
    EXPECT_EQ(e->InterfaceRect(1), (SRect{310, 320, 320, 330}));

    InterfaceRec rec;
    e->GetInterfaceRec(rec);
    EXPECT_EQ(rec.NumInterface, 2);
    EXPECT_EQ(rec.Items[0].Name, "ns:IPrint");
    // Fills every place of the record, so that the count alone decides how many interfaces are
    // taken over.
    for (std::size_t i = 0; i < rec.Items.size(); ++i)
        rec.Items[i] = {"I" + std::to_string(i), {1, 2, 3, 4}, 1};
    rec.NumInterface = 500; // a damaged count takes no more than the record holds
    e->SetInterfaceRec(rec);
    EXPECT_EQ(e->InterfaceCount(), kMaxInterfaces);
    InterfaceRec back;
    e->GetInterfaceRec(back);
    EXPECT_EQ(back.NumInterface, kMaxInterfaces);
    // A negative count is taken as none.
    rec.NumInterface = -3;
    e->SetInterfaceRec(rec);
    EXPECT_EQ(e->InterfaceCount(), 0);
    // Even with no interfaces left, the rectangle storage stays set and does not become null.
    EXPECT_FALSE(e->fInterfaceRects.isNull());
}

// Hit testing must use the same bands as the drawing. The "*" entry takes no band, so id is the
// first line and total the second. No Draw comes before these calls, so the answers do not depend
// on one.
TEST_F(ClassBoxes, MembersUnderAPoint)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto e = box(kUMLMethod, {100, 100, 260, 300});
    e->fAttributeStrs = names({"*", "id", "total"});
    e->fOperationStrs = names({"print"});
    std::int16_t type = 0;
    // Body top 100: name band to 119, attributes 119-134, 134-149, operations from 154.
    EXPECT_EQ(e->GetItemName({150, 125}, false, type), "id");
    EXPECT_EQ(type, kAttributeDictType);
    // With the flag set, the class name is put in front: an apostrophe joins an attribute and a
    // dot an operation, so the result also tells the two kinds apart.
    EXPECT_EQ(e->GetItemName({150, 140}, true, type), "Order'total");
    EXPECT_EQ(e->GetItemName({150, 160}, true, type), "Order.print");
    EXPECT_EQ(type, kOperationDictType);
    EXPECT_EQ(e->GetItemName({150, 110}, false, type), "Order");
    EXPECT_EQ(type, kEntityType);
    // The same box and the same point as the first check; just the notation differs.
    e->fMethod = kJacobsonMethod;
    EXPECT_EQ(e->GetItemName({150, 125}, false, type), "Order") << "Jacobson boxes answer the class";
}

// A port text has three parts divided by '|': its name, its place on the edge and the side for the
// label. PortPlace gives the centre of the port's square, which reaches 3 pixels to each side, and
// the point where the label goes.
TEST_F(ClassBoxes, PortsOnTheEdgesWithTheirLabels)
{
    RecordingCanvas canvas;
    DrawingStateScope drawing(&canvas);
    auto e = box(kUMLMethod, {100, 100, 260, 260});
    SPoint at, label;
    ASSERT_TRUE(e->PortPlace("P|LeftBottom|Left", at, label));
    // The height is 160, an eighth of it is 20, and 260 - 20 = 240.
    EXPECT_EQ(at, (SPoint{100, 240})) << "one eighth of the height above the bottom";
    // From the square's left side at 97, the label goes back by 14 for its one character (10 plus
    // 4) and by a gap of 5, to 78.
    EXPECT_EQ(label.X, 97 - 14 - 5) << "left of the square";
    EXPECT_EQ(label.Y, 237 - 5) << "and above it";
    ASSERT_TRUE(e->PortPlace("Q|TopMiddle|Right", at, label));
    EXPECT_EQ(at, (SPoint{180, 100}));
    EXPECT_EQ(label.X, 183 + 5);
    EXPECT_EQ(label.Y, 97 - 5);
    // An unknown label side does not make the port fail; only the place decides that. On the
    // bottom edge the label goes below the square, to 263 + 10 + 5 = 278.
    ASSERT_TRUE(e->PortPlace("R|BottomRight|x", at, label));
    EXPECT_EQ(at, (SPoint{240, 260}));
    EXPECT_EQ(label.Y, 263 + 10 + 5);
    // Fails for a place that is not known, and likewise for a text without the divided parts.
    EXPECT_FALSE(e->PortPlace("S|Nowhere|Left", at, label));
    EXPECT_FALSE(e->PortPlace("T", at, label));
    e->fPortStrs = names({"P|LeftBottom|Left", "S|Nowhere|Left"});
    e->Draw();
    EXPECT_TRUE(hasText(canvas, "P"));
    EXPECT_FALSE(hasText(canvas, "S")) << "an unknown place draws nothing";
}

TEST_F(ClassBoxes, EveryNotationAndTypeDraws)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // Eight notations by 22 types make 176 drawings, each with almost every optional part switched
    // on, so that the branches for parameters, stereotypes, ports and interfaces run in
    // combination and not only one by one.
    for (std::int16_t method : {1, 2, 4, 5, 7, 11, 12, 26}) {
        for (std::int16_t type = 1; type <= 22; ++type) {
            QImage image(400, 400, QImage::Format_RGB32);
            image.fill(Qt::white);
            Canvas canvas(&image);
            DrawingStateScope drawing(&canvas);
            auto e = box(method, {100, 100, 260, 300});
            e->fClassType = type;
            e->fClassProperty = 5;
            e->fMultiplicity = 3;
            e->fRoundedClass = type % 2 == 0;
            e->SetClassParameters("T|U");
            e->SetStereoType("entity");
            e->fShowStereotype = true;
            e->fAttributeStrs = names({"*", "id", "total"});
            e->fOperationStrs = names({"print"});
            e->fPropertyStrs = names({"colour"});
            e->fShowProperties = true;
            e->fDescription = "A description";
            // Type 9 gets the description; the other types spread over the presentations 101 to
            // 109, for example type 10 gets 102.
            e->fClassPresentation = type == 9 ? kPresentationDescription : std::int16_t(101 + type % 9);
            e->AddInterface("IPrint", {300, 120, 310, 130}, 2);
            e->fPortStrs = names({"p|TopLeft|Left"});
            e->Draw();
            canvas.end();
            int inked = 0;
            // Every second pixel in each direction is enough, since the only question is whether
            // anything was drawn.
            for (int y = 100; y < 300; y += 2)
                for (int x = 100; x < 260; x += 2)
                    inked += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 0) << method << "/" << type;
        }
    }
}

TEST_F(ClassBoxes, DictionaryTypesAndAutosize)
{
    auto e = box(1);
    // Several class types can share one dictionary type, as 18 and 22 do with 108.
    const std::pair<std::int16_t, std::int16_t> types[] = {{1, 102},  {17, 107}, {18, 108},
                                                           {22, 108}, {19, 109}, {20, 110}};
    for (const auto &[type, dict] : types) {
        e->fClassType = type;
        EXPECT_EQ(e->GetDictionaryType(), dict) << type;
    }
    e->fClassType = 2;
    EXPECT_FALSE(e->SupportsAutosize());
    e->fClassType = 21;
    EXPECT_TRUE(e->SupportsAutosize());
    // The override wins over the class type: type 21 supports autosizing until it is set.
    e->fAutoSizeOverride = true;
    EXPECT_FALSE(e->SupportsAutosize());
}

TEST_F(ClassBoxes, CloningKeepsTheChoicesAndDropsDerivedTexts)
{
    auto e = box(kUMLMethod);
    e->fAttrCompartmentStr = names({"a"});
    e->AddInterface("I", {1, 2, 3, 4}, 2);
    e->fPhysicalName = "PHYS";
    e->fShowNamespaceOnLollipops = true;
    e->fMultiplicity = 4;
    // CloneShape hands over an owning pointer to a base type. The cast holds because the source is
    // a TEntity, and the new unique_ptr takes the ownership that release() gave up.
    auto clone = std::unique_ptr<TEntity>(static_cast<TEntity *>(e->CloneShape().release()));
    EXPECT_EQ(ListNameCount(clone->fAttrCompartmentStr), 1);
    EXPECT_EQ(clone->InterfaceCount(), 1);
    EXPECT_EQ(clone->fMultiplicity, 4);
    // The physical name and the namespace choice for the lollipops are left behind, so whoever
    // needs them on a clone has to set them again.
    EXPECT_TRUE(clone->fPhysicalName.empty());
    EXPECT_FALSE(clone->fShowNamespaceOnLollipops);
    // The clone has storage of its own, so that editing its interfaces cannot change those of the
    // source.
    EXPECT_NE(clone->fInterfaceStrs.data(), e->fInterfaceStrs.data());
}

} // namespace

namespace {

// Draws on real images and counts ink in small areas, for marks that leave no text to look for.
class ClassBoxPictures : public ClassShapeTest {
protected:
    struct Picture {
        QImage image{400, 400, QImage::Format_RGB32};
        // A new QImage has undefined pixels, and inked() counts everything that is not white, so
        // the picture must be filled first.
        Picture() { image.fill(Qt::white); }
        int inked(int x0, int y0, int x1, int y1) const
        {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    n += image.pixel(x, y) != qRgb(255, 255, 255);
            return n;
        }
    };

    // Runs setUp before Draw, so notation and type are in place for the first drawing. The canvas
    // is ended before the function returns, which makes the picture's pixels ready to be counted.
    std::unique_ptr<TEntity> drawn(Picture &picture, const std::function<void(TEntity &)> &setUp)
    {
        Canvas canvas(&picture.image);
        DrawingStateScope drawing(&canvas);
        auto e = make<TEntity>(kEntityType, {100, 100, 200, 200});
        setUp(*e);
        e->Draw();
        canvas.end();
        return e;
    }
};

TEST_F(ClassBoxPictures, NotationMarksLandWhereTheyBelong)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    // Booch: the property triangle near the lower left corner; none without a property.
    Picture booch, plain;
    drawn(booch, [](TEntity &e) {
        e.fMethod = kBoochMethod;
        e.fClassProperty = 5;
    });
    drawn(plain, [](TEntity &e) { e.fMethod = kBoochMethod; });
    // The outline and body can leave ink here too, so the count is compared with a box that lacks
    // only the mark.
    EXPECT_GT(booch.inked(102, 185, 115, 198), plain.inked(102, 185, 115, 198));

    // UML: a multiplicity tag at the top right corner.
    Picture tagged, untagged;
    drawn(tagged, [](TEntity &e) {
        e.fMethod = kUMLMethod;
        e.fMultiplicity = 3;
    });
    drawn(untagged, [](TEntity &e) { e.fMethod = kUMLMethod; });
    EXPECT_GT(tagged.inked(190, 85, 230, 110), untagged.inked(190, 85, 230, 110));

    // Active classes: two bars 11 and 12 in from the sides.
    Picture active;
    drawn(active, [](TEntity &e) {
        e.fMethod = kUMLMethod;
        e.fClassType = kActiveClass;
    });
    EXPECT_GT(active.inked(106, 150, 108, 152), 0);
    EXPECT_GT(active.inked(192, 150, 194, 152), 0);

    // Components: plugs on the left edge.
    Picture component;
    drawn(component, [](TEntity &e) {
        e.fMethod = 1;
        e.fClassType = kComponentClass;
    });
    // The box's left side alone, one pixel wide over 20 rows, would give 20; more than 25 needs
    // something beyond it.
    EXPECT_GT(component.inked(100, 120, 125, 140), 25) << "the first plug";
}

TEST_F(ClassBoxPictures, LollipopStemsJoinTheBody)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    Picture picture;
    drawn(picture, [](TEntity &e) {
        e.fMethod = kUMLMethod;
        e.AddInterface("IRight", {240, 140, 250, 150}, 2); // right of the body, level with it
        e.AddInterface("IAbove", {145, 40, 155, 50}, 1);   // above it
    });
    // The area is 33 columns wide and two rows high. A line one pixel thick gives 33, so more than
    // 25 demands a nearly unbroken stem but leaves some room at its ends.
    EXPECT_GT(picture.inked(205, 144, 238, 146), 25) << "the stem runs left to the body";
    // The same measure upright: 43 rows, of which more than 35 must be inked.
    EXPECT_GT(picture.inked(149, 55, 151, 98), 35) << "the stem runs down to the top";
    EXPECT_GT(picture.inked(240, 140, 251, 151), 0) << "the circle";
}

// A redraw with nothing changed takes every member's width from what was kept; a changed member
// alone is measured again. The drawing itself comes out the same each time.
TEST_F(ClassBoxPictures, RedrawMeasuresOnlyChangedMembers)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    Picture first;
    Canvas canvas(&first.image);
    DrawingStateScope drawing(&canvas);
    auto e = make<TEntity>(kEntityType, {100, 100, 260, 380});
    e->fMethod = kUMLMethod;
    e->SetDisplayName("Invoice");
    e->fShowAttributes = e->fShowOperations = true;
    e->fShowAttrDetails = true;
    // Names and details are matched by their position in the two lists, so both get an entry for
    // each member.
    for (const char *member : {"number", "date", "total", "customer", "lines"}) {
        AddListName(e->fAttributeStrs, member);
        AddListName(e->fAttributeDetails, "-: Integer");
    }
    AddListName(e->fOperationStrs, "post");
    e->Draw();
    // A deep copy, as the redraws below go into the same image.
    const QImage once = first.image.copy();
    // Taken after the first draw, which has to measure every member; from here on the counter
    // shows only new measuring.
    const std::uint64_t measured = textpictures::measuredTexts();
    e->Draw();
    e->Draw();
    EXPECT_EQ(textpictures::measuredTexts(), measured);
    canvas.end();
    EXPECT_TRUE(first.image == once) << "a redraw over the same picture changes nothing";

    std::int16_t at = 0;
    ASSERT_TRUE(FindListName(e->fAttributeStrs, "total", true, at));
    // Replaces the name in place, so its position and with it the matching detail stay the same.
    SetListName(e->fAttributeStrs, at, "grandTotal");
    e->Draw();
    EXPECT_EQ(textpictures::measuredTexts() - measured, 1u) << "only the changed member";
}

} // namespace

namespace {

class ClassBoxNames : public ClassShapeTest {
protected:
    // The leftmost and rightmost inked columns of the rows [y0, y1) strictly inside the box's
    // outline, and the inked pixels outside its columns.
    struct Ink {
        // With no ink found, right stays below left. Callers use this:
        // NamesStayCentredInsideANarrowBox asserts right >= left before it trusts the margins, and
        // its check below the box turns the negative width into 0.
        int left = 10000, right = -1, outside = 0;
    };
    static Ink ink(const QImage &image, const SRect &box, int y0, int y1)
    {
        // The body's fill colour is read 2 pixels inside the lower left corner, and a pixel counts
        // as ink when it is neither this colour nor white. The corner must therefore be free of
        // marks.
        const QRgb fill = image.pixel(box.Left + 2, box.Bottom - 2);
        Ink found;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255) || image.pixel(x, y) == fill)
                    continue;
                if (x < box.Left || x > box.Right) {
                    ++found.outside;
                } else if (x > box.Left + 1 && x < box.Right - 1) {
                    // The two outermost columns on each side belong to the outline and count
                    // neither as name nor as outside.
                    found.left = std::min(found.left, x);
                    found.right = std::max(found.right, x);
                }
            }
        return found;
    }
};

// A new box is 72 by 36 and, without a dictionary, never sized to its name: the name is centred
// on the box and wrapped to it, never run out past its right edge, and the box grows downwards
// to hold the lines.
TEST_F(ClassBoxNames, NamesStayCentredInsideANarrowBox)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    struct Case {
        const char *name;
        std::int16_t method;
    };
    // The names cover one that is short, one long word with no space to break at, and several
    // words that can wrap between them.
    for (const Case &c : {Case{"Order", kUMLMethod}, Case{"Customer", kUMLMethod}, Case{"Customer", 4},
                          Case{"VeryLongClassNameForTesting", kUMLMethod}, Case{"Sales Order Line Item", 4}}) {
        SCOPED_TRACE(c.name);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        Canvas canvas(&image);
        DrawingStateScope drawing(&canvas);
        auto e = make<TEntity>(kEntityType, {100, 100, 172, 136});
        e->fMethod = c.method;
        e->SetDisplayName(c.name);
        e->SetEntryName(c.name);
        e->Draw();
        canvas.end();
        // Read after Draw, because drawing may have moved the bottom down; rows worked out from
        // the old height of 36 would miss the later lines.
        const SRect box = e->fExtentRect;
        EXPECT_EQ(box.Left, 100);
        EXPECT_EQ(box.Right, 172);
        const Ink name = ink(image, box, box.Top + 2, box.Bottom - 6); // not the suppressed-view dots
        EXPECT_EQ(name.outside, 0) << "nothing of the name outside the box";
        ASSERT_GE(name.right, name.left) << "the name is drawn";
        const int leftMargin = name.left - box.Left, rightMargin = box.Right - name.right;
        // The margins are not expected to be equal, since letters do not fill their cells evenly;
        // 7 pixels of difference are accepted.
        EXPECT_LE(std::abs(leftMargin - rightMargin), 7) << leftMargin << " against " << rightMargin;
        const Ink below = ink(image, box, box.Bottom + 2, 400);
        // Adds the ink beside the box's columns to the width of any ink within them, so a line of
        // text that came out under the box is noticed in either place.
        EXPECT_EQ(below.outside + std::max(0, below.right - below.left + 1), 0) << "no line left out below the box";
        const long calculated = long(e->fCalculatedExtentRect.Right) - e->fCalculatedExtentRect.Left;
        // The box stays 72 wide while the calculated extent is at least 100, so the two rectangles
        // must not be taken for one another.
        EXPECT_GE(calculated, 100) << "automatic sizing still asks for the width of the name";
    }
}

} // namespace

// A class name in any script wraps on its letters: "Клієнт" is never drawn as "Кліє&#108" / "5;т".
TEST_F(ClassBoxes, NamesOfEveryScriptWrapOnTheirLetters)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    for (const QString &name : scriptnames::kNames) {
        for (const int width : scriptnames::kWidths) {
            for (const std::int16_t method : {std::int16_t(kUMLMethod), std::int16_t(1)}) {
                SCOPED_TRACE(name.toStdString() + " at " + std::to_string(width) + ", notation "
                             + std::to_string(method));
                RecordingCanvas canvas;
                DrawingStateScope drawing(&canvas);
                auto e = box(method, {100, 100, std::int16_t(100 + width), 300});
                // The box gets the name in its stored form, while the check at the end compares
                // against the readable letters.
                e->SetDisplayName(scriptnames::stored(name));
                e->SetEntryName(scriptnames::stored(name));
                // With both compartments off, the recorded texts come from the name and not from
                // members.
                e->fShowAttributes = false;
                e->fShowOperations = false;
                e->Draw();
                scriptnames::expectDrawnOnTheLetters(canvas, name);
            }
        }
    }
}
