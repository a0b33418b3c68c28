/*
 * Checks that boxes, connections, relations and subdiagrams come back from their stored forms as
 * they went in, and that their text reports hold the right lines. A shape is filled, written to a
 * memory stream or XML, read into a new shape and compared field by field. Binary reads depend on
 * the global DocumentFileVersion, which has to match the layout in the stream and goes back to
 * 1400 afterwards. Other tests feed cut, inconsistent or out-of-range input and check what is
 * refused and what is kept.
 */
#include "ClassShapeSupport.h"

#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/storage/XmlLists.h"

namespace {

class ClassStorage : public ClassShapeTest {
protected:
    // A UML box with something in each group of fields the version matrix looks at. The values
    // differ from what a copy holds when its version lacks the field, so a loss shows: export
    // control 3 against 1, child diagram 7 against 0, multiplicity 9 against 0.
    std::unique_ptr<TEntity> fullBox()
    {
        auto e = make<TEntity>(kEntityType, {10, 20, 200, 220});
        e->fMethod = kUMLMethod;
        e->SetEntryName("Order");
        e->SetDisplayName("Order");
        e->fRoundedClass = true;
        e->fShowAttributes = true;
        e->fShowProperties = true;
        e->fClassFormalParameter = true;
        e->fClassProperty = 5;
        e->fClassType = kParameterizedClass;
        e->fClassExportControl = 3;
        e->fClassPersistence = 1;
        e->fClassConcurrency = 4;
        e->fClassPresentation = kPresentationCustomized;
        e->fChildDgm = 7;
        e->fAutoSizeOverride = true;
        e->fMultiplicity = 9;
        e->SetClassParameters("T|U");
        e->SetClassCardinality("1");
        e->SetClassSpace("space");
        e->SetStereoType("entity");
        e->fAttrCompartmentStr = names({"id"});
        e->fOperCompartmentStr = names({"print"});
        e->fPropertyCompartmentStr = names({"colour"});
        e->fEventCompartmentStr = names({"changed"});
        e->fPortStrs = names({"p1|TopLeft|Left", "p2|RightMiddle|Right"});
        // The 150-letter name is longer than the 101 characters that come back from older files,
        // so the matrix can tell a shortened name from a whole one.
        e->AddInterface(std::string(150, 'I'), {300, 30, 310, 40}, 2);
        e->AddInterface("IStore", {0, 30, 10, 40}, 4);
        AddToIDlst(e->fLinelst, 12, false);
        return e;
    }

    template <typename T>
    std::unique_ptr<T> atVersion(T &shape, std::int16_t version)
    {
        ShapeMemoryStream out;
        shape.WriteToFileForVersion(out.stream, version);
        ShapeMemoryStream in(out.data);
        // The type code leads the record and ReadFromFile starts behind it, so it has to be taken
        // off here; it also says which class to make.
        const std::int16_t code = in.stream.readInt16();
        auto copy = make<T>(code);
        // Set before the read because the result can depend on it: a version 700 connection of
        // method 1 gets its entry name moved to the display name, while a UML one keeps it.
        copy->fMethod = shape.fMethod;
        // The reader picks its layout from this global, not from the stream. Left at an old
        // version, it would make the later reads of the same test expect the wrong layout.
        DocumentFileVersion = version;
        copy->ReadFromFile(in.stream);
        DocumentFileVersion = 1400;
        // A byte left over means that writer and reader disagree about the layout of this version,
        // even if the compared fields happen to match.
        EXPECT_EQ(in.stream.bytesLeft(), 0) << "version " << version;
        return copy;
    }
};

TEST_F(ClassStorage, BoxVersionMatrix)
{
    auto e = fullBox();
    // One row of the matrix: a version and, for each group of fields, whether a file of that
    // version brings it back.
    struct Case {
        std::int16_t version;
        bool choices, interfaces, longNames, newCompartments, ports, multiplicity, autosize, childDiagram;
    };
    // A group turns on somewhere between two neighbouring rows, not necessarily at the listed
    // number. For example, interfaces are missing at 650 and present at 750, while their names
    // stay short until the 905 row. A new row needs its flags worked out from the version checks
    // in the shape's reader and writer.
    const Case cases[] = {
        {600, false, false, false, false, false, false, false, false},
        {650, true, false, false, false, false, false, false, false},
        {750, true, true, false, false, false, false, false, true},
        {905, true, true, true, false, false, false, false, true},
        {950, true, true, true, true, false, false, false, true},
        {1200, true, true, true, true, true, true, true, true},
        {1300, true, true, true, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        auto back = atVersion(*e, c.version);
        SCOPED_TRACE(c.version);
        // From here to the line list nothing depends on the row: these fields are expected from
        // version 600 onwards.
        EXPECT_EQ(back->EntryName(), "Order");
        EXPECT_EQ(back->fClassType, kParameterizedClass);
        EXPECT_EQ(back->fClassProperty, 5);
        EXPECT_TRUE(back->fClassFormalParameter);
        EXPECT_EQ(back->ClassParameters(), "T|U");
        EXPECT_EQ(IDlstCount(back->fLinelst), 1);
        // A box that reads no export control holds 1, not 0, so the fallback here differs from
        // that of the other numbers.
        EXPECT_EQ(back->fClassExportControl, c.choices ? 3 : 1);
        EXPECT_EQ(ListNameCount(back->fAttrCompartmentStr), c.choices ? 1 : 0);
        EXPECT_EQ(back->StereoTypeText(), c.choices ? "entity" : "");
        EXPECT_EQ(back->fChildDgm, c.childDiagram ? 7 : 0);
        EXPECT_EQ(back->InterfaceCount(), c.interfaces ? 2 : 0);
        if (c.interfaces) {
            EXPECT_EQ(back->InterfaceName(1).size(), c.longNames ? 150u : 101u) << "short names of older files";
            // Interfaces count from 1, so this is IStore, the second one added. A rectangle is
            // given as left, top, right, bottom.
            EXPECT_EQ(back->InterfaceRect(2), (SRect{0, 30, 10, 40}));
            EXPECT_EQ(back->InterfaceSide(1), 2);
        }
        EXPECT_EQ(ListNameCount(back->fPropertyCompartmentStr), c.newCompartments ? 1 : 0);
        EXPECT_EQ(back->fShowProperties, c.newCompartments);
        EXPECT_EQ(ListNameCount(back->fPortStrs), c.ports ? 2 : 0);
        EXPECT_EQ(back->fMultiplicity, c.multiplicity ? 9 : 0);
        EXPECT_EQ(back->fAutoSizeOverride, c.autosize);
    }
    // Between 1000 and 1200 the multiplicity is read but not the override.
    auto mid = atVersion(*e, 1100);
    EXPECT_EQ(mid->fMultiplicity, 9);
    EXPECT_FALSE(mid->fAutoSizeOverride);
    EXPECT_EQ(ListNameCount(mid->fPortStrs), 2);
}

TEST_F(ClassStorage, DamagedBoxRecordsAreRefused)
{
    auto e = fullBox();
    ShapeMemoryStream out;
    e->WriteToFile(out.stream);
    const QByteArray whole = out.data;
    // Every cut short of the whole record is refused, never read past.
    for (int keep = 2; keep < whole.size(); keep += 7) {
        ShapeMemoryStream in(whole.left(keep));
        in.stream.readInt16();
        auto copy = make<TEntity>(kEntityType);
        EXPECT_THROW(copy->ReadFromFile(in.stream), MyException) << keep;
    }
    // Lists of a box that disagree in length keep the interfaces that are whole.
    auto odd = fullBox();
    // Adds a name without a rectangle or a side, which leaves three names against two complete
    // interfaces.
    AddListName(odd->fInterfaceStrs, "extra");
    ShapeMemoryStream o2;
    odd->WriteToFile(o2.stream);
    ShapeMemoryStream in(o2.data);
    in.stream.readInt16();
    auto copy = make<TEntity>(kEntityType);
    copy->ReadFromFile(in.stream);
    EXPECT_EQ(copy->InterfaceCount(), 2);
    // The surplus name has to leave the list itself, not merely go uncounted; otherwise the next
    // interface added would be paired with the wrong name.
    EXPECT_EQ(ListNameCount(copy->fInterfaceStrs), 2);
}

TEST_F(ClassStorage, BoxXmlRoundTripWithInterfacesAndPorts)
{
    auto e = fullBox();
    // The written text is kept as well, because the presence of the Interfaces element can't be
    // judged from the copy alone.
    std::string text;
    auto back = xmlRoundTrip(*e, &text);
    EXPECT_NE(text.find("Interfaces"), std::string::npos);
    EXPECT_EQ(back->fClassExportControl, 3);
    EXPECT_EQ(back->fClassPersistence, 1);
    EXPECT_EQ(back->fClassConcurrency, 4);
    EXPECT_EQ(back->fMultiplicity, 9);
    EXPECT_TRUE(back->fAutoSizeOverride);
    EXPECT_EQ(back->fChildDgm, 7);
    EXPECT_EQ(back->StereoTypeText(), "entity");
    EXPECT_EQ(back->ClassParameters(), "T|U");
    EXPECT_EQ(back->InterfaceCount(), 2);
    EXPECT_EQ(back->InterfaceName(2), "IStore");
    EXPECT_EQ(back->InterfaceRect(1), (SRect{300, 30, 310, 40}));
    EXPECT_EQ(back->InterfaceSide(2), 4);
    EXPECT_EQ(ListNameCount(back->fPortStrs), 2);
    EXPECT_EQ(GetListName(back->fPortStrs, 2), "p2|RightMiddle|Right");
    EXPECT_EQ(IDlstCount(back->fLinelst), 1);

    // The counterpart to the full box: a box without interfaces must not write the element at all.
    auto plain = make<TEntity>(kEntityType);
    std::string plainText;
    xmlRoundTrip(*plain, &plainText);
    EXPECT_EQ(plainText.find("Interfaces"), std::string::npos) << "no interfaces, no element";
}

TEST_F(ClassStorage, InterfacesXmlIsCutToWhatABoxHolds)
{
    // Feeds one Interfaces element straight to a new box, without the rest of a document around
    // it. ChildAt counts from 1, so ChildAt(1) is the element just parsed.
    auto readInterfaces = [&](const std::string &xml) {
        TXMLNode doc(kXmlDocument);
        doc.ReadXMLFromText(xml);
        auto e = make<TEntity>(kEntityType);
        // Cleared before each read, so that a 2743 seen afterwards comes from this read and not
        // from an earlier one.
        LastError = 0;
        e->ReadFromXML("Interfaces", doc.ChildAt(1));
        return e;
    };
    // The four sides have different values so that a mix-up shows: top 1, left 2, bottom 3, right
    // 4 must become the rectangle {2, 1, 4, 3}.
    auto item = [](int i) {
        return "<Interface String=\"I" + std::to_string(i)
               + "\" Top=\"1\" Left=\"2\" Bottom=\"3\" Right=\"4\" Side=\"3\"/>";
    };
    // 150 children with a matching count, so it is the box's own limit that cuts them and not a
    // disagreement between count and children.
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += item(i);
    auto big = readInterfaces("<Interfaces Count=\"150\">" + many + "</Interfaces>");
    EXPECT_EQ(big->InterfaceCount(), kMaxInterfaces);
    EXPECT_EQ(LastError, 2743) << "said so";
    // The record has to give the same number as the lists, or a caller looping over it would go
    // past the interfaces that are kept.
    InterfaceRec rec;
    big->GetInterfaceRec(rec);
    EXPECT_EQ(rec.NumInterface, kMaxInterfaces);

    // From here on the smaller of the stated count and the children present decides, and a
    // negative count gives none. So 1 with two children gives 1, 3 with one child gives 1, and
    // 99999999999, which doesn't fit 32 bits, also gives 1 with one child.
    auto extra = readInterfaces("<Interfaces Count=\"1\">" + item(1) + item(2) + "</Interfaces>");
    EXPECT_EQ(extra->InterfaceCount(), 1);
    EXPECT_EQ(LastError, 2743);
    auto negative = readInterfaces("<Interfaces Count=\"-4\">" + item(1) + "</Interfaces>");
    EXPECT_EQ(negative->InterfaceCount(), 0);
    auto huge = readInterfaces("<Interfaces Count=\"99999999999\">" + item(1) + "</Interfaces>");
    EXPECT_EQ(huge->InterfaceCount(), 1);
    auto fewer = readInterfaces("<Interfaces Count=\"3\">" + item(1) + "</Interfaces>");
    EXPECT_EQ(fewer->InterfaceCount(), 1) << "no blank lollipops for missing children";
    // A foreign element between two items is passed over and takes no place, so I2 is still the
    // second interface.
    auto two = readInterfaces("<Interfaces Count=\"2\">" + item(1) + "<Other/>" + item(2) + "</Interfaces>");
    EXPECT_EQ(two->InterfaceCount(), 2);
    EXPECT_EQ(two->InterfaceName(2), "I2");
    EXPECT_EQ(two->InterfaceRect(1), (SRect{2, 1, 4, 3}));
    // A count that isn't a number is an error and isn't taken as zero, unlike a number that is
    // merely out of range.
    EXPECT_THROW(readInterfaces("<Interfaces Count=\"x\">" + item(1) + "</Interfaces>"), XmlConversionError);
}

TEST_F(ClassStorage, BoxAcceptsBothExportControlKeys)
{
    // Both tags must reach the same field, so a document that uses either one gives the same box.
    for (const char *tag : {"ExportControl", "ClassExportControl"}) {
        TXMLNode doc(kXmlDocument);
        doc.ReadXMLFromText(std::string("<") + tag + ">3</" + tag + ">");
        auto e = make<TEntity>(kEntityType);
        e->ReadFromXML(tag, doc.ChildAt(1));
        EXPECT_EQ(e->fClassExportControl, 3) << tag;
    }
}

TEST_F(ClassStorage, BoxReportLines)
{
    ClassDocument doc;
    // The report asks the current document for its settings, so the scope has to be open before
    // Document() is called.
    CurrentShapeDocumentScope scope(&doc);
    auto plain = make<TEntity>(kEntityType);
    const std::string report = CapturedReport([&] { plain->Document(); });
    const std::size_t at = report.find("...ClassPresentation  Normal\r");
    ASSERT_NE(at, std::string::npos) << report;
    // The inner search finds the explosion line and the outer one the first class line after it.
    // If that is the position found above, no other class line, such as a type or an export
    // control, stands between them.
    EXPECT_EQ(report.find("...Class", report.find("...ExplosionType")), at) << "nothing else of the class" << report;
    EXPECT_EQ(report.find("...Property"), std::string::npos);

    auto uml = fullBox();
    const std::string lines = CapturedReport([&] { uml->Document(); });
    EXPECT_NE(lines.find("...Port  2  \"p1|TopLeft|Left\"  \"p2|RightMiddle|Right\"\r"), std::string::npos) << lines;
    EXPECT_NE(lines.find("...ClassType  Parameterized\r"), std::string::npos) << lines;
    EXPECT_NE(lines.find("...ClassExportControl  Private\r"), std::string::npos) << lines;
    EXPECT_NE(lines.find("...Parameterization  Formal\r"), std::string::npos) << lines;
    // Rectangles are reported as top, left, bottom, right, so {300, 30, 310, 40} prints as
    // 30,300,40,310. The search spans three lines and so checks their order too; report lines end
    // in a bare carriage return.
    EXPECT_NE(lines.find("...NumInterfaceRect  2\r...InterfaceRectangle  30,300,40,310\r...InterfaceSide  2\r"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("...Multiplicity  9\r"), std::string::npos);
    EXPECT_NE(lines.find("...AutoSizeOverride  On\r"), std::string::npos);
    uml->fClassConcurrency = 9; // an unknown value writes no line
    EXPECT_EQ(CapturedReport([&] { uml->Document(); }).find("ClassConcurrency"), std::string::npos);
    // The box still holds its two ports here, so it is the method alone that takes the line away.
    uml->fMethod = 1;
    EXPECT_EQ(CapturedReport([&] { uml->Document(); }).find("...Port"), std::string::npos) << "UML only";

    // The same plain box as at the start. A verbose report also writes values that are at their
    // start, down to an empty stereotype as a pair of quotes.
    doc.verbose = true;
    const std::string verbose = CapturedReport([&] { plain->Document(); });
    EXPECT_NE(verbose.find("...ClassType  Simple\r"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("...Parameterization  Actual\r"), std::string::npos);
    EXPECT_NE(verbose.find("...StereoType  \"\"\r"), std::string::npos);
}

// What an old connection gets back depends on both version and method. With method 1, the entry
// name lands in the display name at 600 and 700 and stays in place from 720; with UML it already
// stays at 700. Role texts are present at 700 but not at 600.
TEST_F(ClassStorage, ConnectionVersionMatrix)
{
    auto c = make<TConnection>(kConnectionType);
    c->fMethod = 1;
    c->SetPoints({{0, 0}, {100, 0}});
    c->SetEntryName("1");
    c->SetSecondCardinality("0..*");
    c->SetTerminationName("end");
    c->fNode1ExportControl = 2;
    c->fNode2Property = 6;
    AssignStrBlock(c->fRole1Name, "role");
    AssignStrBlock(c->fRole2Qualifier, "key");
    c->SetStereoType("uses");
    // Differs from the start value {-100, -20, 100, 20}, so the copies show whether the rectangle
    // was read or left alone.
    c->fRole1NameRect = {1, 2, 3, 4};
    {
        auto back = atVersion(*c, 600);
        EXPECT_EQ(back->DisplayName(), "1") << "old files kept the cardinality as the entry name";
        EXPECT_EQ(back->EntryName(), "");
        EXPECT_EQ(back->SecondCardinality(), "0..*");
        EXPECT_EQ(back->TerminationName(), "end");
        EXPECT_EQ(back->fNode1ExportControl, 2);
        EXPECT_TRUE(back->fRole1Name.isNull());
        EXPECT_EQ(back->StereoTypeText(), "");
        EXPECT_EQ(back->fRole1NameRect, (SRect{-100, -20, 100, 20})) << "the initialiser's default";
    }
    {
        // Version 700 sits between the two changes: the role names are already stored, but the
        // entry name is still moved.
        auto back = atVersion(*c, 700);
        EXPECT_EQ(back->DisplayName(), "1");
        EXPECT_EQ(back->EntryName(), "");
        EXPECT_EQ(StrBlockText(back->fRole1Name), "role");
    }
    // 720 is the lowest version tried where a connection of method 1 keeps its entry name; 1300
    // checks that nothing is lost later on.
    for (std::int16_t version : {std::int16_t(720), std::int16_t(1300)}) {
        auto back = atVersion(*c, version);
        EXPECT_EQ(back->EntryName(), "1") << version;
        EXPECT_EQ(StrBlockText(back->fRole2Qualifier), "key");
        EXPECT_EQ(back->StereoTypeText(), "uses");
        EXPECT_EQ(back->fRole1NameRect, (SRect{1, 2, 3, 4}));
        EXPECT_EQ(back->fNode2Property, 6);
    }
    c->fMethod = kUMLMethod;
    EXPECT_EQ(atVersion(*c, 700)->EntryName(), "1") << "UML connections keep their names";

    ShapeMemoryStream out;
    c->WriteToFile(out.stream);
    // The same check as for boxes: from 2, so the type code can be read, and below the full size,
    // which would read without an exception.
    for (int keep = 2; keep < out.data.size(); keep += 5) {
        ShapeMemoryStream in(out.data.left(keep));
        in.stream.readInt16();
        auto copy = make<TConnection>(kConnectionType);
        EXPECT_THROW(copy->ReadFromFile(in.stream), MyException) << keep;
    }
}

TEST_F(ClassStorage, ConnectionXmlAndReport)
{
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto c = make<TConnection>(kConnectionType);
    c->fMethod = kUMLMethod;
    c->SetPoints({{0, 0}, {100, 0}});
    AssignStrBlock(c->fRole1Qualifier, "key");
    AssignStrBlock(c->fRole1Name, "items");
    AssignStrBlock(c->fRole2Constraint, "ordered");
    c->fNode2ExportControl = 4;
    c->fStereoTypeRect = {5, 6, 7, 8};
    auto back = xmlRoundTrip(*c);
    EXPECT_EQ(StrBlockText(back->fRole1Qualifier), "key");
    EXPECT_EQ(StrBlockText(back->fRole2Constraint), "ordered");
    EXPECT_TRUE(back->fRole2Name.isNull()) << "an empty text reads back as none";
    EXPECT_EQ(back->fNode2ExportControl, 4);
    EXPECT_EQ(back->fStereoTypeRect, (SRect{5, 6, 7, 8}));
    EXPECT_EQ(back->CountPoints(), 2);

    // Role texts switched off: the qualifier is reported, the role name is not.
    std::string report = CapturedReport([&] { c->Document(); });
    EXPECT_NE(report.find("...RoleOneQualifier  \"key\"\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("RoleOneName"), std::string::npos) << report;
    // One line holds both ends. The first end was left alone and reads Undefined; the second was
    // set to 4 and reads Implementation.
    EXPECT_NE(report.find("...ExportControl  Undefined  Implementation\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("...Properties"), std::string::npos);
    // Switching role names on brings out only the one that has text: the second role has no name,
    // so it still gets no line.
    c->fShowRoleName = true;
    report = CapturedReport([&] { c->Document(); });
    EXPECT_NE(report.find("...RoleOneName  \"items\"\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("RoleTwoName"), std::string::npos) << report;

    auto plain = make<TConnection>(kConnectionType);
    plain->fMethod = 1;
    report = CapturedReport([&] { plain->Document(); });
    EXPECT_EQ(report.find("ExportControl"), std::string::npos) << report;
    EXPECT_EQ(report.find("Properties"), std::string::npos) << report;
    EXPECT_EQ(report.find("CardinalityTwo"), std::string::npos) << report;
}

TEST_F(ClassStorage, RelationAndSubdiagramStoredForms)
{
    auto r = make<TRelation>(kRelationType, {0, 0, 80, 40});
    r->SetEntryName("owns");
    r->SetDisplayName("owns");
    r->SetInverseName("owned by");
    r->fDisplayInverseRelations = true;
    r->fTextRect = {1, 2, 3, 4};
    AddToIDlst(r->fLinelst, 3, false);
    // Lets one loop check the binary and the XML copy. Both are released from their owners to sit
    // in the same list, and each pass takes its copy back into a unique_ptr, which frees it when
    // the pass ends.
    for (auto *back : {binaryRoundTrip(*r).release(), xmlRoundTrip(*r).release()}) {
        std::unique_ptr<TRelation> keep(back);
        EXPECT_EQ(back->InverseName(), "owned by");
        EXPECT_TRUE(back->fDisplayInverseRelations);
        EXPECT_EQ(back->fTextRect, (SRect{1, 2, 3, 4}));
        // Nobody set this rectangle: it follows from the extent the relation was made with, {0, 0,
        // 80, 40}, and is reported as 0,0,40,80.
        EXPECT_EQ(back->fRelationRect, (SRect{0, 0, 80, 40}));
        EXPECT_EQ(IDlstCount(back->fLinelst), 1);
    }
    ClassDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    const std::string report = CapturedReport([&] { r->Document(); });
    EXPECT_NE(report.find("...RelationRectangle  0,0,40,80\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...InverseRelationName  \"owned by\"\r"), std::string::npos) << report;

    auto p = make<TPageShape>(kPageShapeType);
    p->fStyle = kSubdiagramComponent;
    p->fNumber = 4;
    p->SetStereoType("pkg");
    p->SetEntryName("Sub");
    {
        auto back = binaryRoundTrip(*p);
        EXPECT_EQ(back->fStyle, kSubdiagramComponent);
        EXPECT_EQ(back->StereoTypeText(), "pkg");
        EXPECT_EQ(back->fNumber, 4);
    }
    {
        auto back = xmlRoundTrip(*p);
        EXPECT_EQ(back->fStyle, kSubdiagramComponent);
        EXPECT_EQ(back->StereoTypeText(), "pkg");
    }
    {
        // A version 600 file: style 1 and no stereotype.
        ShapeMemoryStream out;
        // Puts the old record together by hand: the base part, three 16-bit values, two text
        // blocks and the list of lines. The order has to be exactly the one the reader expects,
        // which the check for leftover bytes confirms.
        classshapes::WriteShapeBaseForVersion(*p, out.stream, 600);
        out.stream.writeInt16(4);
        out.stream.writeInt16(0);
        out.stream.writeInt16(0);
        WriteTypedBlock(p->fEntryName, kStrBlock, out.stream);
        WriteTypedBlock(p->fDisplayName, kStrBlock, out.stream);
        WriteTypedBlock(p->fLinelst, kIDlst, out.stream);
        ShapeMemoryStream in(out.data);
        in.stream.readInt16();
        auto old = make<TPageShape>(kPageShapeType);
        // Put there so that the read has something to clear. A reader that simply skipped the
        // missing field would leave the old text standing.
        old->SetStereoType("stale");
        // Switched only around the read: the bytes above were already written for version 600
        // through an explicit argument.
        DocumentFileVersion = 600;
        old->ReadFromFile(in.stream);
        DocumentFileVersion = 1400;
        EXPECT_EQ(old->fStyle, kSubdiagramStandard);
        EXPECT_EQ(old->StereoTypeText(), "");
        EXPECT_EQ(old->EntryName(), "Sub");
        EXPECT_EQ(in.stream.bytesLeft(), 0);
    }
    const std::string pageReport = CapturedReport([&] { p->Document(); });
    EXPECT_NE(pageReport.find("...StereoType  \"pkg\"\r...SubdiagramStyle  Component\r"), std::string::npos)
        << pageReport;
}

} // namespace
