/*
 * Checks how shapes and the lists they hold are written as XML elements and read back. Most round
 * trips build a tree in XmlTree, turn it into text, parse that text into a second document and
 * compare the result with the source; the tests of bad input parse handwritten text or damage an
 * attribute instead. Two kinds of failure are kept apart: an unexpected tag sets the global
 * LastError and reading goes on or stops quietly, while a bad attribute or count throws
 * XmlConversionError and leaves the target as it was. LastError is shared state, so tests set it
 * to 0 before the read they check.
 */
#include "ShapeTestSupport.h"

#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/storage/XmlLists.h"

#include <gtest/gtest.h>

namespace {

// The message number expected in LastError after a tag the reader does not know, or when there is
// no element to read.
constexpr MessageNumber kUnexpected = 2743;

// A diagram element to write shapes and lists into, and the same tree after a trip through text.
struct XmlTree {
    // Holds the tree that `diagram` points into, so elements reached through `diagram` are valid
    // only while this object lives.
    TXMLNode document{kXmlDocument};
    TXMLNode *diagram = nullptr;

    XmlTree()
    {
        diagram = document.CreateChildNode(0, kXmlElement);
        diagram->SetAttribute("Name", "Diagram");
    }
    // The diagram element as the reader sees it after writing and parsing the text again.
    const TXMLNode *reread(TXMLNode &into) const
    {
        // The result points into `into`, so the caller has to keep that document alive while using
        // it. Children are numbered from 1.
        into.ReadXMLFromText(document.WriteXMLToText());
        return into.ChildAt(1);
    }
};

// The fields get values that differ from a new shape's, so a field lost on the way shows up in the
// comparison.
std::unique_ptr<TTestShape> sampleShape()
{
    auto s = NewTestShape(kObjType, {-5, 10, 200, 90});
    s->fIsSelected = true;
    s->fIdentifier = 31;
    s->fMyLevel = 2;
    // Red is in the low byte: 0x0080FF gives Red 0xFF = 255, Green 0x80 = 128 and Blue 0.
    s->fColor = 0x0080FF;
    // The centre of the extent in whole numbers: (-5 + 200) / 2 = 97 and (10 + 90) / 2 = 50.
    s->fPos = {97, 50};
    s->fFill = 12;
    s->fCodeLink = "src/a b.c";
    // Angle brackets, ampersand and quotes have to be escaped in an attribute value, so this text
    // tests the escaping both ways.
    s->fSpecLink = "spec <1> & \"2\"";
    // An empty link still gets its attribute, and must come back as empty text instead of failing
    // the read as a missing one.
    s->fHTMLLink = "";
    s->fTestLink = "t.c";
    s->fParentOrganizerID = 7;
    s->fParentOrganizerPanel = 3;
    return s;
}

} // namespace

TEST(ShapeXml, BaseElementHasTheTagAndAttributesInOrder)
{
    XmlTree tree;
    auto s = sampleShape();
    // WriteToXML takes this pointer as the parent and changes it to the new element, so a local
    // copy is passed and tree.diagram stays on the parent.
    TXMLNode *node = tree.diagram;
    s->WriteToXML(node);
    ASSERT_NE(node, tree.diagram) << "the new element is handed back";
    EXPECT_EQ(node->Tag(), "Object");
    const std::vector<std::string> names = {"Name",          "IsSelected", "IsLargeIcon", "ID",    "DiagramID",
                                            "Red",           "Green",      "Blue",        "H",     "V",
                                            "Top",           "Left",       "Bottom",      "Right", "Fill",
                                            "Code",          "Spec",       "HTML",        "Test",  "OrganizerID",
                                            "OrganizerPanel"};
    std::vector<std::string> written;
    // Attributes are counted from 0, unlike children, which start at 1. Comparing whole lists also
    // catches an extra attribute or a changed order.
    for (std::int32_t i = 0; i < node->AttributeCount(); ++i)
        written.emplace_back(node->AttributeName(i));
    EXPECT_EQ(written, names);
    EXPECT_EQ(node->Attribute("Red"), "255");
    EXPECT_EQ(node->Attribute("Green"), "128");
    EXPECT_EQ(node->Attribute("Blue"), "0");
    EXPECT_EQ(node->Attribute("IsSelected"), "true");
    EXPECT_EQ(node->Attribute("IsLargeIcon"), "false");
    EXPECT_EQ(node->Attribute("Top"), "10");
    EXPECT_EQ(node->Attribute("Left"), "-5");
}

TEST(ShapeXml, BaseElementRoundTripsThroughText)
{
    XmlTree tree;
    auto s = sampleShape();
    TXMLNode *node = tree.diagram;
    s->WriteToXML(node);

    TXMLNode reread(kXmlDocument);
    const TXMLNode *diagram = tree.reread(reread);
    ASSERT_NE(diagram, nullptr);
    const TXMLNode *shapeElement = diagram->ChildAt(1);
    ASSERT_NE(shapeElement, nullptr);

    // The extent starts out empty, so the equality below can come only from the values read.
    auto r = NewTestShape(kObjType, {});
    // No attribute carries these flags. They are set beforehand to show that a successful read
    // clears them, together with fFirstTime.
    r->fWasSelected = r->fInvisible = r->fWasInvisible = true;
    LastError = 0;
    r->ReadFromXML(shapeElement->Tag(), shapeElement);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(r->fExtentRect, s->fExtentRect);
    EXPECT_TRUE(r->fIsSelected);
    EXPECT_FALSE(r->fIsLargeIcon);
    EXPECT_EQ(r->fIdentifier, 31);
    EXPECT_EQ(r->fMyLevel, 2);
    EXPECT_EQ(r->fColor, s->fColor);
    EXPECT_EQ(r->fPos, s->fPos);
    EXPECT_EQ(r->fFill, 12);
    EXPECT_EQ(r->fCodeLink, s->fCodeLink);
    EXPECT_EQ(r->fSpecLink, s->fSpecLink);
    EXPECT_EQ(r->fHTMLLink, "");
    EXPECT_EQ(r->fTestLink, "t.c");
    EXPECT_EQ(r->fParentOrganizerID, 7);
    EXPECT_EQ(r->fParentOrganizerPanel, 3);
    EXPECT_FALSE(r->fWasSelected || r->fInvisible || r->fWasInvisible || r->fFirstTime);
}

TEST(ShapeXml, AnUnknownTagSetsUnexpectedDataAndReadsNothing)
{
    TXMLNode e;
    e.SetAttribute("Name", "Bubble");
    e.SetAttribute("ID", "3");
    auto s = NewTestShape(kProcessType);
    LastError = 0;
    s->ReadFromXML("Bubble", &e);
    EXPECT_EQ(LastError, kUnexpected);
    // The element does have ID 3, so an identifier of 0 shows that the tag was rejected before an
    // attribute was stored. fFirstTime still being true marks a shape that was not read.
    EXPECT_EQ(s->fIdentifier, 0);
    EXPECT_TRUE(s->fFirstTime);
    LastError = 0;
    // "Rect" is a tag of the type table, so here the null element is the cause of the message.
    s->ReadFromXML("Rect", nullptr);
    EXPECT_EQ(LastError, kUnexpected) << "no element to read";
}

TEST(ShapeXml, AMissingOrNonNumericAttributeFailsTheReadAndChangesNothing)
{
    XmlTree tree;
    auto s = sampleShape();
    TXMLNode *node = tree.diagram;
    s->WriteToXML(node);
    // Covers empty text, letters, a fraction, a lone sign, colour parts outside 0 to 255, and
    // 40000, which is above the 16-bit maximum of 32767.
    const std::pair<const char *, const char *> damages[] = {{"ID", ""},     {"ID", "x1"},   {"Top", "1.5"},
                                                             {"Red", "256"}, {"Blue", "-1"}, {"ID", "40000"},
                                                             {"Fill", "-"}};
    for (const auto &[attribute, value] : damages) {
        SCOPED_TRACE(std::string(attribute) + "=" + value);
        // The old value is put back at the end of the pass, so each pass has one damaged attribute
        // and the name in the error message is certain.
        std::string saved = node->Attribute(attribute);
        node->SetAttribute(attribute, value);
        auto r = NewTestShape(kObjType, {1, 2, 3, 4});
        try {
            r->ReadFromXML("Object", node);
            ADD_FAILURE() << "read did not fail";
        } catch (const XmlConversionError &e) {
            EXPECT_NE(std::string(e.what()).find(attribute), std::string::npos) << e.what();
        }
        // This holds even for the damaged Fill, which stands after the four extent attributes in
        // the element: the reader has to convert the values before it stores the first of them.
        EXPECT_EQ(r->fExtentRect, (SRect{1, 2, 3, 4}));
        EXPECT_TRUE(r->fFirstTime);
        node->SetAttribute(attribute, saved);
    }
}

TEST(ShapeXml, EmptyListsWriteNoElement)
{
    XmlTree tree;
    TypedBlock none;
    TypedBlock empty;
    AddToIDlst(empty, 5, true);
    RemoveFromIDlst(empty, 5); // an emptied list is freed
    // A block that was never filled and one emptied again have to give the same result: no
    // element, not one with a count of 0.
    WriteIDListToXML("IDs", tree.diagram, none);
    WriteIDListToXML("IDs", tree.diagram, empty);
    WritePointListToXML("Points", tree.diagram, none);
    WriteStringListToXML("Strings", tree.diagram, none);
    WriteRectArrayToXML("Rects", tree.diagram, none);
    WriteObjectOperationsToXML(tree.diagram, none);
    WriteConcurrencyArrayToXML(tree.diagram, none);
    EXPECT_EQ(tree.diagram->ChildCount(), 0);
}

TEST(ShapeXml, ListsRoundTrip)
{
    XmlTree tree;
    TypedBlock ids, points, strings, rects, ops, lines;
    // Zero, a negative number and one near the 16-bit limit are ordinary items here, and their
    // order has to survive.
    for (std::int16_t id : {4, 0, -2, 32000})
        AddToIDlst(ids, id, true);
    for (SPoint p : {SPoint{1, 2}, SPoint{-3, 4}})
        AddToPointlst(points, p);
    AddListName(strings, "first");
    AddListName(strings, std::string(200, 's'));
    AddToRectArray(rects, {1, 2, 3, 4});
    AddToRectArray(rects, {-1, -2, 30, 40});
    AddToIDlst(lines, 8, true);
    AddToIDlst(lines, 9, true);
    ObjOperationRec op;
    op.Name = "Start";
    op.OldName = "Before";
    op.OperationRect = {5, 6, 7, 8};
    op.ID = 3;
    op.isPublic = true;
    // The record keeps only a number for its line list, with 0 for none. The block is moved into
    // separate storage, and ClearOperationLineLists at the end releases it.
    op.LineLst = StoreLineList(std::move(lines));
    AddObjOperation(ops, op);
    ObjOperationRec op2;
    op2.Name = "Stop";
    op2.ID = 4;
    op2.Placement = true;
    op2.Exception = true;
    AddObjOperation(ops, op2);
    TypedBlock sections;
    SetConcurrencySection(sections, 2, "Second", 120);
    // The name is longer than a section holds: of 50 letters, 40 come back. The 200-letter string
    // in the plain list above is kept whole.
    SetConcurrencySection(sections, 10, std::string(50, 'L'), -1);

    WriteIDListToXML("IDs", tree.diagram, ids);
    WritePointListToXML("Points", tree.diagram, points);
    WriteStringListToXML("Strings", tree.diagram, strings);
    WriteRectArrayToXML("Rects", tree.diagram, rects);
    WriteObjectOperationsToXML(tree.diagram, ops);
    WriteConcurrencyArrayToXML(tree.diagram, sections);

    TXMLNode holder(kXmlDocument);
    const TXMLNode *d = tree.reread(holder);
    // One element for each write call, in the order of the calls, which is what the numbers given
    // to ChildAt below rely on.
    ASSERT_EQ(d->ChildCount(), 6);
    LastError = 0;
    TypedBlock ids2, points2, strings2, rects2, ops2, sections2;
    ReadIDListFromXML(d->ChildAt(1), ids2);
    ReadPointListFromXML(d->ChildAt(2), points2);
    ReadStringListFromXML(d->ChildAt(3), strings2);
    ReadRectArrayFromXML(d->ChildAt(4), rects2);
    ReadObjectOperationsFromXML(d->ChildAt(5), ops2);
    // Only sections 2 and 10 were set, yet ten are written: the place in the array identifies a
    // section, so unset ones cannot be left out.
    EXPECT_EQ(d->ChildAt(6)->Attribute("Count"), "10");
    EXPECT_EQ(d->ChildAt(6)->ChildCount(), 10);
    ReadConcurrencyArrayFromXML(d->ChildAt(6), sections2);
    EXPECT_EQ(LastError, 0);

    ASSERT_EQ(IDlstCount(ids2), 4);
    EXPECT_EQ(GetIDlstItem(ids2, 3), -2);
    EXPECT_EQ(GetIDlstItem(ids2, 4), 32000);
    ASSERT_EQ(pointListCount(points2), 2);
    EXPECT_EQ(pointListItem(points2, 2), (SPoint{-3, 4}));
    ASSERT_EQ(ListNameCount(strings2), 2);
    EXPECT_EQ(GetListName(strings2, 2), std::string(200, 's'));
    ASSERT_EQ(RectArrayCount(rects2), 2);
    EXPECT_EQ(RectArrayItem(rects2, 2), (SRect{-1, -2, 30, 40}));
    ASSERT_EQ(ObjOperationCount(ops2), 2);
    ObjOperationRec r1, r2;
    GetObjOperation(ops2, 1, r1);
    GetObjOperation(ops2, 2, r2);
    EXPECT_EQ(r1.Name, "Start");
    EXPECT_EQ(r1.OldName, "") << "OldName is not stored";
    EXPECT_EQ(r1.OperationRect, op.OperationRect);
    EXPECT_EQ(r1.ID, 3);
    EXPECT_TRUE(r1.isPublic);
    ASSERT_NE(LineListOf(r1.LineLst), nullptr);
    EXPECT_EQ(IDlstCount(*LineListOf(r1.LineLst)), 2);
    EXPECT_EQ(r2.LineLst, 0u) << "an operation without lines writes no line list";
    EXPECT_TRUE(r2.Placement && r2.Exception);
    EXPECT_EQ(ConcurrencySectionName(sections2, 1), "");
    EXPECT_EQ(ConcurrencySectionName(sections2, 2), "Second");
    EXPECT_EQ(ConcurrencySectionPosition(sections2, 2), 120);
    EXPECT_EQ(ConcurrencySectionName(sections2, 10), std::string(40, 'L'));
    EXPECT_EQ(ConcurrencySectionPosition(sections2, 10), -1);
    // Reading stored a line list of its own for the first operation, so both blocks have to be
    // cleared.
    ClearOperationLineLists(ops);
    ClearOperationLineLists(ops2);
}

TEST(ShapeXml, CountZeroReadsAsNoPointListButAnEmptyIDList)
{
    TXMLNode holder(kXmlDocument);
    holder.ReadXMLFromText("<Lists><IDs Count=\"0\"/><Points Count=\"0\"/><Strings Count=\"0\"/>"
                           "<Rects Count=\"0\"/></Lists>");
    const TXMLNode *d = holder.ChildAt(1);
    TypedBlock ids, points, strings, rects;
    // Filled beforehand so that the null block below proves the reader removed the old list and
    // did not just leave the block alone.
    AddToPointlst(points, {1, 1});
    ReadIDListFromXML(d->ChildAt(1), ids);
    ReadPointListFromXML(d->ChildAt(2), points);
    ReadStringListFromXML(d->ChildAt(3), strings);
    ReadRectArrayFromXML(d->ChildAt(4), rects);
    EXPECT_FALSE(ids.isNull());
    EXPECT_EQ(IDlstCount(ids), 0);
    EXPECT_TRUE(points.isNull());
    EXPECT_FALSE(strings.isNull());
    EXPECT_FALSE(rects.isNull());
}

TEST(ShapeXml, ListCountsAreCheckedBeforeAnythingIsMade)
{
    struct Case {
        const char *xml;
        bool refused;
        int items;
    };
    // The limit for IDs is 1000: that count is accepted and 1001 refused. The twelve-digit count
    // does not fit in 32 bits and must be refused, not wrapped to a small number.
    const Case cases[] = {
        {"<IDs Count=\"-1\"/>", true, 0},
        {"<IDs Count=\"1001\"/>", true, 0},
        {"<IDs Count=\"999999999999\"/>", true, 0},
        {"<IDs/>", true, 0},
        {"<IDs Count=\"many\"/>", true, 0},
        {"<IDs Count=\"1000\"><ID>1</ID></IDs>", false, 1},                  // filled from what is there
        {"<IDs Count=\"2\"><ID>1</ID><ID>2</ID><ID>3</ID></IDs>", false, 2}, // never past the count
        {"<IDs Count=\"2\"><ID>1</ID><Other/><ID>x</ID></IDs>", false, 2},   // a non-number value is 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        TXMLNode holder(kXmlDocument);
        holder.ReadXMLFromText(std::string("<Shape>") + c.xml + "</Shape>");
        const TXMLNode *list = holder.ChildAt(1)->ChildAt(1);
        ASSERT_NE(list, nullptr);
        TypedBlock ids;
        // This item tells the outcomes apart: a refused read leaves it as the single entry, while
        // a good read replaces it. With two IDs read, the count is 2, not 3.
        AddToIDlst(ids, 77, true);
        if (c.refused) {
            EXPECT_THROW(ReadIDListFromXML(list, ids), XmlConversionError);
            EXPECT_EQ(IDlstCount(ids), 1) << "the list is left as it was";
        } else {
            ReadIDListFromXML(list, ids);
            EXPECT_EQ(IDlstCount(ids), c.items);
        }
    }
    TXMLNode holder(kXmlDocument);
    // Limits differ by list: 121 is too many for points although an ID list may have 1000, and
    // operations are refused at 101.
    holder.ReadXMLFromText("<Shape><Points Count=\"121\"/><ObjectOperations Count=\"101\"/></Shape>");
    TypedBlock points;
    ASSERT_EQ(holder.ChildAt(1)->ChildCount(), 2);
    EXPECT_THROW(ReadPointListFromXML(holder.ChildAt(1)->ChildAt(1), points), XmlConversionError);
    EXPECT_THROW(ReadObjectOperationsFromXML(holder.ChildAt(1)->ChildAt(2), points), XmlConversionError);
    EXPECT_THROW(ReadIDListFromXML(nullptr, points), XmlConversionError) << "no element at all";
}

TEST(ShapeXml, UnexpectedItemsAreSkippedWithTheUnexpectedDataMessage)
{
    TXMLNode holder(kXmlDocument);
    // The count is of points, not of child elements: the Dot between them is skipped without using
    // up one of the two places, so the second point read is (3, 4).
    holder.ReadXMLFromText("<Points Count=\"2\"><Point H=\"1\" V=\"2\"/><Dot/><Point H=\"3\" V=\"4\"/></Points>");
    TypedBlock points;
    LastError = 0;
    ReadPointListFromXML(holder.ChildAt(1), points);
    EXPECT_EQ(LastError, kUnexpected);
    ASSERT_EQ(pointListCount(points), 2);
    EXPECT_EQ(pointListItem(points, 2), (SPoint{3, 4}));

    // Empties the document so that the next text parsed is again its first child.
    holder.FreeNodes();
    holder.ReadXMLFromText("<ObjectOperations Count=\"2\"><Note/><Operation><Name>A</Name><Colour/></Operation>"
                           "</ObjectOperations>");
    TypedBlock ops;
    LastError = 0;
    ReadObjectOperationsFromXML(holder.ChildAt(1), ops);
    EXPECT_EQ(LastError, kUnexpected) << "an unknown tag inside an operation";
    EXPECT_EQ(ObjOperationCount(ops), 1) << "a list of the operations present";

    holder.FreeNodes();
    std::string many = "<ConcurrencyArray Count=\"10\">";
    // Twelve sections under a count of 10. The two extra ones are ignored without a message,
    // unlike an unknown tag, so LastError stays 0.
    for (int i = 1; i <= 12; ++i)
        many += "<Section><Name>S" + std::to_string(i) + "</Name><Position>" + std::to_string(i)
                + "</Position></Section>";
    many += "</ConcurrencyArray>";
    holder.ReadXMLFromText(many);
    TypedBlock sections;
    LastError = 0;
    ReadConcurrencyArrayFromXML(holder.ChildAt(1), sections);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(ConcurrencySectionName(sections, 10), "S10");
    EXPECT_EQ(ConcurrencySectionName(sections, 11), "") << "there is no eleventh section";

    // The array has ten sections, so a count of 11 is refused like a negative or non-numeric one,
    // and the target block is not created.
    for (const char *count : {"11", "-1", "ten"}) {
        holder.FreeNodes();
        holder.ReadXMLFromText(std::string("<ConcurrencyArray Count=\"") + count + "\"><Section/></ConcurrencyArray>");
        TypedBlock refused;
        EXPECT_THROW(ReadConcurrencyArrayFromXML(holder.ChildAt(1), refused), XmlConversionError) << count;
        EXPECT_TRUE(refused.isNull());
    }
}

TEST(ShapeXml, PointAttributesAreStrict)
{
    TXMLNode holder(kXmlDocument);
    // The point lacks V. A missing coordinate is not taken as 0 but fails the whole list, and no
    // block is left behind.
    holder.ReadXMLFromText("<Points Count=\"1\"><Point H=\"1\"/></Points>");
    TypedBlock points;
    EXPECT_THROW(ReadPointListFromXML(holder.ChildAt(1), points), XmlConversionError);
    EXPECT_TRUE(points.isNull());
}

TEST(ShapeXml, ItemsWrittenAsCharacterDataAreReadBack)
{
    // Texts that the writer keeps as character data come back as character-data nodes.
    XmlTree tree;
    TypedBlock strings;
    AddListName(strings, "plain");
    // Contains the end mark of a character-data section inside the text itself, so writing it into
    // one such section unchanged would cut the string short.
    AddListName(strings, "<![CDATA[x]]> & <y>");
    // Resembles the start of a character-data section but lacks the leading "<!", so it has to be
    // treated as plain text and come back unchanged.
    AddListName(strings, "[CDATA[second & ");
    WriteStringListToXML("Strings", tree.diagram, strings);
    TXMLNode holder(kXmlDocument);
    const TXMLNode *d = tree.reread(holder);
    TypedBlock again;
    ReadStringListFromXML(d->ChildAt(1), again);
    ASSERT_EQ(ListNameCount(again), 3);
    for (std::int16_t i = 1; i <= 3; ++i)
        EXPECT_EQ(GetListName(again, i), GetListName(strings, i));
}
