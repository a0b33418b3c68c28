// The XML form of diagram documents: the group element of each kind, the settings keys, the
// diagrams with their objects, the icons, the shape table sized before the objects arrive, damage
// refused, and the check for the other edition's export.

#include "DiagramFileSupport.h"

#include "diagram/services/DiagramFileServices.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/PixelText.h"
#include "shapes/common/TCaption.h"

#include <map>
#include <string_view>

using namespace diagramtest;

namespace {

// Builds the XML tree of a document in memory, writes it as text and parses that text again, so
// that a second document can be filled from it and compared with the first. A round trip runs
// through tree, reparse and group, then ReadFromXML on a fresh document; checks on the tree in
// between tell a writing error from a reading one. The damage tests edit the text between writing
// and parsing. LastError and boxes hold what has been reported so far, so they are cleared where a
// later check in the same test needs a fresh start.
class DiagramXml : public DiagramFileFixture {
protected:
    // The document's tree, built as "NODETREE" builds it.
    static std::unique_ptr<TXMLNode> tree(TMultiDoc &doc)
    {
        // The write does not return the tree. It is fetched by the separate call after it, and the
        // unique_ptr makes the caller its owner, so node pointers taken from it are good only
        // while that pointer lives.
        doc.DoWriteToXML("NODETREE");
        return TakeDiagramXMLTree();
    }
    // Children are numbered from 1. The first step goes from the document node to the root
    // element, the second to the root's first child, which is the element ReadFromXML expects.
    static TXMLNode *group(TXMLNode &tree) { return tree.ChildAt(1)->ChildAt(1); }
    static std::vector<std::string> childTags(const TXMLNode &node)
    {
        std::vector<std::string> tags;
        for (std::int32_t i = 1; i <= node.ChildCount(); ++i)
            tags.push_back(node.ChildAt(i)->Tag());
        return tags;
    }
    // A tree read back from the text our writer writes.
    static std::unique_ptr<TXMLNode> reparse(const TXMLNode &tree)
    {
        // Going through text instead of handing the tree over directly puts escaping, line ends
        // and parsing under test as well.
        auto read = std::make_unique<TXMLNode>(kXmlDocument);
        read->ReadXMLFromText(tree.WriteXMLToText());
        return read;
    }
};

} // namespace

TEST_F(DiagramXml, EachKindHasItsGroupDefaultsAndFileName)
{
    struct Kind {
        const char *type, *group, *defaults, *file;
    };
    const Kind kinds[] = {
        {"DESD", "SCDocument", "SCDefaults", "/d/orders_sc.xml"},
        {"MDFD", "DFDDocument", "DFDDefaults", "/d/orders_dfd.xml"},
        {"MERD", "ERDDocument", "ERDDefaults", "/d/orders_erd.xml"},
        {"CLAS", "CLSDocument", "CLSDefaults", "/d/orders_cls.xml"},
        {"MTSK", "TSKDocument", "TSKDefaults", "/d/orders_tsk.xml"},
        {"MOBJ", "OBJDocument", "OBJDefaults", "/d/orders_obj.xml"},
        {"MSTD", "STDDocument", "STDDefaults", "/d/orders_std.xml"},
        {"MFRM", "ScreenDocument", "ScreenDefaults", "/d/orders_srn.xml"},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.type);
        TestDiagramDoc doc(k.type);
        // The extension is one that belongs to no kind here, so the suffix in the expected name
        // can come only from the document's type: orders.any becomes orders_sc.xml for DESD.
        doc.fFilename = platform::FilePath::fromFileSystem("/d/orders.any");
        EXPECT_EQ(doc.DefaultXMLFileName(), platform::FilePath::fromFileSystem(k.file));
        auto xml = tree(doc);
        ASSERT_TRUE(xml);
        TXMLNode *g = group(*xml);
        EXPECT_EQ(g->Tag(), k.group);
        // The whole list is compared, so an extra, missing or moved child of the group fails, not
        // just a wrong name.
        const std::vector<std::string> expected{"DocumentInfo", k.defaults, "TitleBlock", "Diagrams",
                                                "UserSymbolIcons"};
        EXPECT_EQ(childTags(*g), expected);
        // The defaults group begins with the settings keys in their order.
        const TXMLNode *defaults = g->ChildAt(2);
        // These are fixed positions counted from 1. A key inserted ahead of ScaleFactor moves it
        // from 16 to 17 and fails here, even if it can still be found by name.
        EXPECT_EQ(defaults->ChildAt(1)->Tag(), "LastID");
        EXPECT_EQ(defaults->ChildAt(16)->Tag(), "ScaleFactor");
        EXPECT_EQ(defaults->ChildAt(18)->Tag(), "ClipSize");
        EXPECT_EQ(defaults->ChildAt(19)->Tag(), "Margin");
        EXPECT_EQ(defaults->ChildAt(20)->Tag(), "AutoNumbering");
    }
    // A type outside the eight kinds gets no suffix; just the extension changes.
    TestDiagramDoc other("TEXT");
    other.fFilename = platform::FilePath::fromFileSystem("/d/notes.txt");
    EXPECT_EQ(other.DefaultXMLFileName(), platform::FilePath::fromFileSystem("/d/notes.xml"));
}

TEST_F(DiagramXml, FiveRecordsOfWhichThreeAreUsedComeBackInPlace)
{
    TestDiagramDoc doc("MERD");
    // A new document already has diagram 1, so these four calls bring it to five records. Four
    // hangs under Two and the others under diagram 1, which lets the parent be checked on a record
    // that is not a child of the first.
    const std::int16_t second = doc.AddDiagram(1, "Two", 1);
    const std::int16_t third = doc.AddDiagram(1, "Three", 2);
    const std::int16_t fourth = doc.AddDiagram(second, "Four", 1);
    const std::int16_t fifth = doc.AddDiagram(1, "Five", 3);
    // One gap lies in the middle and one at the end. The middle one would shift Four to position 3
    // if unused records were left out, and the last one would bring the count down to 4.
    doc.ClearDiagramRecord(third);
    doc.ClearDiagramRecord(fifth);
    // A line end is a single carriage return in memory, a carriage return and line feed in the
    // tree, and a single carriage return again after reading.
    doc.Diagram(fourth)->Comment = std::string("a\rb");
    doc.Diagram(fourth)->Fields[4] = "five";
    doc.Diagram(fourth)->DiagramPresentation = 4;
    doc.Diagram(fourth)->Locked = true;
    // New shapes go to the current level, so it is set to Four for the caption and put back to 1
    // before the export.
    doc.CurrentLevel = fourth;
    TDgmShape *caption = addShape(doc, kCaptionType, "On four");
    ASSERT_NE(caption, nullptr);
    doc.CurrentLevel = 1;

    auto xml = tree(doc);
    TXMLNode *diagrams = group(*xml)->FindChild("Diagrams");
    ASSERT_NE(diagrams, nullptr);
    EXPECT_EQ(diagrams->Attribute("Count"), "5");
    ASSERT_EQ(diagrams->ChildCount(), 5);
    // Unused records are still written, marked as such, because a record's number is its position
    // among the children.
    EXPECT_EQ(diagrams->ChildAt(3)->Attribute("Used"), "false");
    EXPECT_EQ(diagrams->ChildAt(5)->Attribute("Used"), "false");
    const TXMLNode *four = diagrams->ChildAt(4);
    EXPECT_EQ(four->Attribute("ParentDiagramID"), std::to_string(second));
    const std::vector<std::string> order{"ScrollPosition", "DiagramNumber", "DiagramTitle", "DiagramPresentation",
                                         "ShowLogical",    "Comment",       "Fields",       "Locked",
                                         "DiagramObjects"};
    EXPECT_EQ(childTags(*four), order);
    EXPECT_EQ(four->FindChild("Comment")->GetValue(), "a\r\nb");
    EXPECT_EQ(four->FindChild("DiagramObjects")->Attribute("Count"), "1");

    auto read = reparse(*xml);
    TestDiagramDoc back("MERD");
    back.ReadFromXML(*group(*read));
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(back.NumberOfLevels, 5);
    EXPECT_TRUE(back.UsedDiagram(second));
    EXPECT_FALSE(back.UsedDiagram(third));
    EXPECT_FALSE(back.UsedDiagram(fifth));
    const DgmRec *r4 = back.UsedDiagram(fourth);
    ASSERT_NE(r4, nullptr);
    EXPECT_EQ(r4->DiagramTitle, "Four");
    EXPECT_EQ(r4->ParentDiagramID, second);
    EXPECT_EQ(r4->Comment, std::string("a\rb"));
    EXPECT_EQ(r4->Fields[4], "five");
    EXPECT_EQ(r4->DiagramPresentation, 4);
    EXPECT_TRUE(r4->Locked);
    ASSERT_EQ(r4->ShapeList->Count(), 1);
    // The identifier table and the diagram's list must lead to the same object, not to two equal
    // ones, and the caption must keep the identifier it had before the export.
    EXPECT_EQ(back.ShapeByID(caption->fIdentifier), r4->ShapeList->At(0));
}

TEST_F(DiagramXml, KindOnlyDiagramKeysStayInTheirKinds)
{
    // The data model test above expects DiagramPresentation and ShowLogical among its diagram's
    // children; for these four kinds the same lookups must find nothing.
    for (const char *type : {"MDFD", "MSTD", "MOBJ", "DESD"}) {
        SCOPED_TRACE(type);
        TestDiagramDoc doc(type);
        auto xml = tree(doc);
        const TXMLNode *diagram = group(*xml)->FindChild("Diagrams")->ChildAt(1);
        EXPECT_EQ(diagram->FindChild("DiagramPresentation"), nullptr);
        EXPECT_EQ(diagram->FindChild("ShowLogical"), nullptr);
        EXPECT_EQ(diagram->FindChild("AutoTimeBars"), nullptr);
        EXPECT_EQ(diagram->FindChild("Stubs"), nullptr);
    }
}

TEST_F(DiagramXml, CaptionStyleWordsAndColourComponents)
{
    struct Style {
        std::uint8_t bits;
        const char *words;
    };
    // The words follow the style bits and are joined by one blank: 3 gives Bold Italic, 4 gives
    // Underline, and 7, which is 3 + 4, gives all three. No bits give an empty text, which must
    // read back as 0.
    for (const Style s :
         {Style{0, ""}, Style{3, "Bold Italic"}, Style{4, "Underline"}, Style{7, "Bold Italic Underline"}}) {
        TestDiagramDoc doc;
        doc.DefaultCaptionStyle = s.bits;
        // Colour components have 16 bits here but 8 in the XML. With a low byte of 0 the high byte
        // is written, so 0x3400 gives 0x34, or 52. With any other low byte, as in 0x1201, the
        // value written is 255.
        doc.DefaultColor[0] = RGBColor{0x1201, 0x3400, 0xFF00};
        auto xml = tree(doc);
        const TXMLNode *defaults = group(*xml)->ChildAt(2);
        EXPECT_EQ(defaults->FindChild("DefaultCaptionStyle")->GetValue(), s.words);
        const TXMLNode *colour = defaults->FindChild("DefaultColor")->ChildAt(1);
        EXPECT_EQ(colour->Attribute("Red"), "255"); // a low byte that is not 0
        EXPECT_EQ(colour->Attribute("Green"), "52");
        EXPECT_EQ(colour->Attribute("Blue"), "255");

        TestDiagramDoc back;
        auto read = reparse(*xml);
        back.ReadFromXML(*group(*read));
        EXPECT_EQ(back.DefaultCaptionStyle, s.bits);
        // Reading puts the 8 bits back in the high byte: 52 becomes 0x3400 and 255 becomes 0xFF00.
        // Red therefore does not return to 0x1201, and the expected colour differs from the one
        // set above.
        EXPECT_EQ(back.DefaultColor[0], (RGBColor{0xFF00, 0x3400, 0xFF00}));
    }
}

TEST_F(DiagramXml, SettingsIconsAndTitleBlockRoundTrip)
{
    TestDiagramDoc doc;
    doc.Method = 21;
    doc.GridOn = true;
    doc.Margin = SRect{1, 2, 3, 4};
    doc.DefaultCaptionFont = "Arial";
    doc.ScaleFactor = 3;
    doc.TitleBlock.RowCount = 2;
    doc.TitleBlock.Rows[0].Columns[0].Text = "%%USER";
    TypedBlock icon;
    ASSERT_TRUE(AllocBlock(icon, 128));
    // A single marked byte away from the start shows whether the bits keep their place through the
    // text form.
    icon.setByteAt(4, 0xF0);
    // Icon identifiers start at 10000, so this fills the second slot and leaves the first empty.
    // The block is moved in and must not be used here afterwards. The count of 2 covers both
    // slots, the empty one included.
    doc.SetUserIcon(10001, std::move(icon));
    doc.NumberOfIcons = 2;
    auto xml = tree(doc);
    const TXMLNode *icons = group(*xml)->FindChild("UserSymbolIcons");
    EXPECT_EQ(icons->Attribute("Count"), "2");
    EXPECT_EQ(icons->ChildAt(1)->ChildCount(), 0); // an empty slot keeps its place
    EXPECT_EQ(icons->ChildAt(2)->FindChild("IconLoRes")->GetValue().size(), kIconMaskTextLength);

    TestDiagramDoc back;
    auto read = reparse(*xml);
    back.ReadFromXML(*group(*read));
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(back.Method, 21);
    EXPECT_TRUE(back.GridOn);
    EXPECT_EQ(back.Margin, (SRect{1, 2, 3, 4}));
    EXPECT_EQ(back.DefaultCaptionFont, "Arial");
    EXPECT_EQ(back.ScaleFactor, 3);
    EXPECT_EQ(back.TitleBlock.RowCount, 2);
    EXPECT_EQ(back.TitleBlock.Rows[0].Columns[0].Text, "%%USER");
    EXPECT_EQ(back.NumberOfIcons, 2);
    // If the empty slot had been dropped, the icon would have moved down to 10000, and shapes that
    // refer to it by number would show the wrong one.
    EXPECT_EQ(back.UserIcon(10000), nullptr);
    ASSERT_NE(back.UserIcon(10001), nullptr);
    EXPECT_EQ(back.UserIcon(10001)->byteAt(4), 0xF0);
}

// A document opened read-only is protected while it is open, but that is the opening's, not the
// document's: its XML carries the document's own setting, and a document whose file says it is
// protected stays so. What the XML says is what a document read from it gets.
TEST_F(DiagramXml, ProtectedIsTheDocumentsOwnNotTheReadOnlyOpenings)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        TestDiagramDoc doc;
        // The document's own setting has to be in place before ProtectDocument, which turns
        // Protected on in both rounds. With own false the flag in memory is true while the XML
        // must say false.
        doc.Protected = own;
        doc.ProtectDocument();
        ASSERT_TRUE(doc.Protected);
        auto xml = tree(doc);
        const TXMLNode *key = group(*xml)->ChildAt(2)->FindChild("Protected");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetBoolValue(), own);
        // Writing changed nothing of the opening's protection.
        EXPECT_TRUE(doc.Protected);

        TestDiagramDoc back;
        auto read = reparse(*xml);
        back.ReadFromXML(*group(*read));
        EXPECT_EQ(LastError, 0);
        EXPECT_EQ(back.Protected, own);
    }
}

TEST_F(DiagramXml, ShapeTableTakesMaxIDFromTheDefaultsBeforeTheObjects)
{
    TestDiagramDoc doc;
    // The table has to be enlarged first, since identifier 480 must fit in it when the shape is
    // entered below.
    ASSERT_TRUE(doc.SetShapeTableSize(500));
    // An object whose identifier only a table of 500 holds.
    std::unique_ptr<TDgmShape> far = CloneShapeOfType(kCaptionType);
    // The identifier is set by hand to get a high number without making hundreds of shapes.
    far->fIdentifier = 480;
    far->Move(SPoint{7, 9});
    // The position is copied now because AddShapeToDiagram receives the pointer by reference and
    // may leave it empty; the check at the end must not go through it.
    const SPoint place = far->fPos;
    TDgmShape *raw = far.get();
    // The table gets a plain pointer while far still owns the shape, so the entry is made before
    // the shape is handed to the diagram.
    ASSERT_TRUE(doc.SetShapeTableEntry(raw));
    ASSERT_TRUE(doc.AddShapeToDiagram(far, false));
    auto xml = tree(doc);
    auto read = reparse(*xml);
    TestDiagramDoc back;
    back.ReadFromXML(*group(*read));
    EXPECT_EQ(LastError, 0);
    // The settings stand before the diagrams in the group, so the table can have its 500 places by
    // the time the object numbered 480 arrives.
    EXPECT_EQ(back.ShapeTable().size(), 500u);
    ASSERT_NE(back.ShapeByID(480), nullptr);
    EXPECT_EQ(back.ShapeByID(480)->fPos, place);
}

TEST_F(DiagramXml, UnknownElementsArePassedOverAndDamageEmptiesTheDocument)
{
    TestDiagramDoc doc;
    TDgmShape *a = addShape(doc, kCaptionType, "A");
    ASSERT_NE(addShape(doc, kCaptionType, "B"), nullptr);
    auto xml = tree(doc);
    std::string text = xml->WriteXMLToText();

    // An unknown element and an object of a type without a class: 2743, the rest is read.
    {
        std::string odd = text;
        // Replacing a length of 0 inserts the text in front of the element found. If the element
        // were absent, the position would be out of range and replace would throw, so the test
        // cannot pass without its change.
        odd.replace(odd.find("<UserSymbolIcons"), 0, "<Surprise/>");
        // The number 7 differs from those of the two captions, so what is reported is the type and
        // not a clash of identifiers.
        odd.replace(odd.find("<Caption"), 0, "<Rect ID=\"7\"/>");
        TXMLNode read(kXmlDocument);
        read.ReadXMLFromText(odd);
        TestDiagramDoc back;
        back.ReadFromXML(*group(read));
        // The read finishes and leaves the code in LastError instead of throwing, and both
        // captions arrive. It is set back to 0 before the next block.
        EXPECT_EQ(LastError, 2743);
        EXPECT_EQ(back.Diagram(1)->ShapeList->Count(), 2);
        LastError = 0;
    }
    // Two objects with one identifier: the half-read document is emptied and the read refused.
    {
        const std::string id = "ID=\"" + std::to_string(a->fIdentifier) + "\"";
        std::string twice = text;
        const std::size_t second = twice.find("ID=\"2\"");
        ASSERT_NE(second, std::string::npos);
        // The 6 is the length of the attribute searched for, with name, equals sign and quotes. If
        // A has number 1, the text then holds ID="1" in both places.
        twice.replace(second, 6, id);
        TXMLNode read(kXmlDocument);
        read.ReadXMLFromText(twice);
        TestDiagramDoc back;
        // Unlike the unknown element, this throws. Afterwards diagram 1 still exists but is empty,
        // and A, which could have been read before the clash, must be gone from the table too.
        EXPECT_THROW(back.ReadFromXML(*group(read)), MyException);
        EXPECT_EQ(back.Diagram(1)->ShapeList->Count(), 0);
        EXPECT_EQ(back.ShapeByID(a->fIdentifier), nullptr);
    }
}

TEST_F(DiagramXml, OtherEditionRefusesUnsupportedMethodsAndNotesOptions)
{
    // Method 23 marks the document as refused and shows one message.
    TestDiagramDoc dfd("MDFD");
    dfd.Method = 23;
    dfd.CheckDeprecatedFeatures();
    EXPECT_TRUE(dfd.fDeprecated);
    ASSERT_EQ(boxes.size(), 1u);

    boxes.clear();
    TestDiagramDoc kept("MDFD");
    kept.Method = 21;
    // Method 21 is accepted, so what is reported comes from the two options alone. They are
    // mentioned but not altered: Protected is still on afterwards.
    kept.Protected = true;
    kept.Verbose = true;
    kept.CheckDeprecatedFeatures();
    EXPECT_FALSE(kept.fDeprecated);
    EXPECT_EQ(boxes.size(), 2u); // 2811 and 2814, each shown and cleared
    EXPECT_TRUE(kept.Protected);
    EXPECT_EQ(LastError, 0);

    boxes.clear();
    TestDiagramDoc erd("MERD");
    erd.fFilename = platform::FilePath::fromFileSystem("/d/model.erd");
    // The method stays the same for both checks and just the file name changes, so for a data
    // model with method 7 the extension decides: .erd is accepted, .cls refused.
    erd.Method = 7;
    erd.CheckDeprecatedFeatures();
    EXPECT_FALSE(erd.fDeprecated);
    erd.fFilename = platform::FilePath::fromFileSystem("/d/model.cls");
    erd.CheckDeprecatedFeatures();
    EXPECT_TRUE(erd.fDeprecated);

    // One document serves for all methods, with the refused one, 30, tried last, so a flag left on
    // by a refusal cannot reach the accepted ones.
    TestDiagramDoc states("MSTD");
    for (const std::int16_t method : {13, 18, 27, 29, 31, 33}) {
        states.Method = method;
        states.CheckDeprecatedFeatures();
        EXPECT_FALSE(states.fDeprecated) << method;
    }
    states.Method = 30;
    states.CheckDeprecatedFeatures();
    EXPECT_TRUE(states.fDeprecated);
}

// Of every shape type, only a relationship diamond marks a data model of the other edition as
// holding what this edition no longer reads; in any other kind it is kept.
TEST_F(DiagramXml, OtherEditionRefusesRelationshipDiamondsInDataModelsOnly)
{
    struct Kind {
        const char *fileType;
        // These are methods the test above shows to be accepted for their kinds. With the .erd
        // name set below, the shape is the one thing left that can cause a refusal.
        std::int16_t method;
    } const kinds[] = {{"MERD", 7}, {"MDFD", 21}, {"MSTD", 13}};
    for (const Kind &kind : kinds) {
        for (std::int16_t type = 1; type <= 37; ++type) {
            // A fresh document for each type keeps a refusal from being caused by a shape added in
            // an earlier round.
            TestDiagramDoc doc(kind.fileType);
            doc.fFilename = platform::FilePath::fromFileSystem("/d/model.erd");
            doc.Method = kind.method;
            ASSERT_NE(AddShape(doc, type, "Shape"), nullptr) << type;
            doc.CheckDeprecatedFeatures();
            // The string_view is needed because comparing two plain character pointers would
            // compare addresses. Type 14 is the diamond.
            const bool refused = std::string_view(kind.fileType) == "MERD" && type == 14;
            EXPECT_EQ(doc.fDeprecated, refused) << kind.fileType << " type " << type;
        }
    }
}

TEST_F(DiagramXml, ExportWithoutAFileNameAsksOrSaysItIsNotAvailable)
{
    TestDiagramDoc doc;
    doc.fFilename = platform::FilePath::fromFileSystem(path("asked.dfd"));
    // With no handler there is nobody to ask for a name, so an empty name leads to one message.
    DiagramFileHooks.AskDocumentToXML.Unregister();
    doc.WriteToXML(std::string());
    EXPECT_EQ(boxes.size(), 1u);

    std::string proposed;
    // The handler accepts the proposed name by returning it, and the export goes to that file.
    DiagramFileHooks.AskDocumentToXML.Replace([&](TMultiDoc &, const std::string &name) {
        proposed = name;
        return name;
    });
    doc.WriteToXML(std::string());
    // The handler refers to the local variable proposed, so it has to be removed before this test
    // returns.
    DiagramFileHooks.AskDocumentToXML.Unregister();
    EXPECT_EQ(proposed, path("asked_dfd.xml"));
    TXMLNode read(kXmlDocument);
    // This reads the file from disk, so it shows that something was really written under the
    // proposed name.
    read.ReadXML(proposed);
    ASSERT_GE(read.ChildCount(), 1);
    EXPECT_EQ(read.ChildAt(1)->ChildAt(1)->Tag(), "DFDDocument");
}

// "Count" attributes are taken from the children present, never beyond the tables.
TEST_F(DiagramXml, CountsFollowTheChildrenPresent)
{
    TestDiagramDoc doc;
    TypedBlock icon;
    ASSERT_TRUE(AllocBlock(icon, 128));
    doc.SetUserIcon(10000, std::move(icon));
    doc.NumberOfIcons = 1;
    doc.AddDiagram(1, "Two", 1);
    auto xml = tree(doc);
    std::string text = xml->WriteXMLToText();
    // Each pair changes the first match in the text. The numbers are far above what is present, so
    // a reader that trusted them would report or allocate records that have no element.
    for (const auto &[from, to] : {std::pair<std::string, std::string>{"Count=\"1\"", "Count=\"900\""},
                                   std::pair<std::string, std::string>{"Count=\"2\"", "Count=\"5000\""}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const std::size_t levels = text.find("<NumberOfLevels>2<");
    ASSERT_NE(levels, std::string::npos);
    // The 18 characters are the opening tag, the digit and the bracket that starts the closing
    // tag. The new text ends with the same bracket, so the XML stays well formed.
    text.replace(levels, 18, "<NumberOfLevels>9999<");
    TXMLNode read(kXmlDocument);
    read.ReadXMLFromText(text);
    TestDiagramDoc back;
    back.ReadFromXML(*group(read));
    // One icon and two diagrams are present, and those are the counts that must come out, whatever
    // the attributes and the settings key say.
    EXPECT_EQ(back.NumberOfIcons, 1);
    EXPECT_EQ(back.NumberOfLevels, 2);
    EXPECT_TRUE(back.UsedDiagram(2));
}

// Texts the writer puts in CDATA sections (markup characters, blanks only) come back in every
// shape kind, as do line ends and code-page letters; a second export gives the first one again,
// field for field.
TEST_F(DiagramXml, EveryShapeKindKeepsItsTextsThroughToAndFromXml)
{
    // The texts cover an ampersand, something that looks like a tag, a lone bracket, blanks a
    // parser might trim, the mark that ends a CDATA section, a two-character line end and bytes
    // above 127. A hexadecimal escape takes in every hexadecimal digit after it, so a new text
    // must not put a letter from a to f directly behind one.
    const std::string texts[] = {
        "Orders & Invoices", "List<T>", "a < b", "   ", "end ]]> here", "one\r\ntwo", "Caf\xE9 \xC4rger \xDF",
    };
    TestDiagramDoc doc("MDFD");
    struct Made {
        std::int16_t id;
        std::int16_t type;
        std::string entry, display, caption;
    };
    std::vector<Made> made;
    for (std::int16_t type = 1; type <= kLastShapeTypeCode; ++type) {
        // Types with no class or no prototype are skipped. The trial clone then finds those that
        // throw when made, before addShape is called for them.
        if (!ShapeTypeHasClass(type) || !ShapePrototype(type))
            continue;
        try {
            (void)CloneShapeOfType(type);
        } catch (const std::exception &) {
            continue; // a kind this version does not make
        }
        for (const std::string &text : texts) {
            TDgmShape *shape = addShape(doc, type);
            ASSERT_NE(shape, nullptr) << type;
            shape->SetEntryName(text);
            shape->SetDisplayName("shown " + text);
            std::string caption;
            if (auto *c = dynamic_cast<TCaption *>(shape)) {
                c->SetCaptionText(text);
                caption = c->fCaptionText;
            }
            // The values are read back from the shape instead of taken from the list, so a setter
            // that adjusts its text does not count as a loss in the XML.
            made.push_back({shape->fIdentifier, type, shape->EntryName(), shape->DisplayName(), caption});
        }
    }
    // With seven texts for each kind, at least three kinds must have been made, since 3 times 7 is
    // 21. Without this a loop that skipped everything would pass.
    ASSERT_GT(made.size(), 20u);

    auto xml = tree(doc);
    const std::string firstText = xml->WriteXMLToText();
    TXMLNode read(kXmlDocument);
    read.ReadXMLFromText(firstText);
    TestDiagramDoc back("MDFD");
    back.ReadFromXML(*group(read));
    EXPECT_EQ(LastError, 0);
    // The name fields a kind writes, by shape identifier.
    std::map<std::string, const TXMLNode *> written;
    const TXMLNode *objects = group(*xml)->FindChild("Diagrams")->ChildAt(1)->FindChild("DiagramObjects");
    ASSERT_NE(objects, nullptr);
    for (std::int32_t i = 1; i <= objects->ChildCount(); ++i)
        written[objects->ChildAt(i)->Attribute("ID")] = objects->ChildAt(i);
    std::size_t namesChecked = 0;
    for (const Made &m : made) {
        SCOPED_TRACE(testing::Message() << "type " << m.type << ", text \"" << m.entry << "\"");
        const TDgmShape *shape = back.ShapeByID(m.id);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Typ, m.type);
        // Looking up an identifier that was not written adds a null entry to the map, which the
        // assertion below catches.
        const TXMLNode *element = written[std::to_string(m.id)];
        ASSERT_NE(element, nullptr);
        // A name is compared only where the kind writes it; a kind that leaves the field out
        // cannot bring it back.
        if (element->FindChild("EntryName")) {
            EXPECT_EQ(shape->EntryName(), m.entry);
            ++namesChecked;
        }
        if (element->FindChild("DisplayName")) {
            EXPECT_EQ(shape->DisplayName(), m.display);
        }
        if (const auto *c = dynamic_cast<const TCaption *>(shape)) {
            EXPECT_EQ(c->fCaptionText, m.caption);
        }
    }
    // This keeps the condition above from hiding a failure: if the writer dropped the name for
    // many kinds, the comparisons would be skipped silently. With 140 shapes, more than 70 must
    // have been compared.
    EXPECT_GT(namesChecked, made.size() / 2);
    // The first line where the second export differs from the first, if any. The document
    // information is passed over: a document read counts one more revision.
    const auto withoutInfo = [](std::string text) {
        // The opening tag and the content go and the closing tag stays, which does no harm because
        // both exports are cut the same way. A text without both tags is returned unchanged.
        const std::size_t from = text.find("<DocumentInfo>");
        const std::size_t to = text.find("</DocumentInfo>");
        if (from != std::string::npos && to != std::string::npos)
            text.erase(from, to - from);
        return text;
    };
    const std::string first = withoutInfo(firstText);
    const std::string second = withoutInfo(tree(back)->WriteXMLToText());
    std::size_t at = 0;
    // Stops at the first character that differs, or at the end of the shorter text.
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    // Goes back to the line end before the difference, or to 0 on the first line, so that the
    // message shows the whole start of the line. The position is never beyond the common beginning
    // of the two texts, so it is valid for substr in both.
    const std::size_t lineStart = first.rfind('\r', at) == std::string::npos ? 0 : first.rfind('\r', at);
    EXPECT_TRUE(first == second) << "first: " << first.substr(lineStart, 160)
                                 << "\nsecond: " << second.substr(lineStart, 160);
}

// A diagram's own texts with markup characters come back too.
TEST_F(DiagramXml, DiagramTextsWithMarkupComeBack)
{
    // Title, number, comment and field are separate elements, so each gets a text of its own that
    // needs care: an ampersand, something like a tag, blanks alone and a lone bracket.
    TestDiagramDoc doc("MERD");
    doc.Diagram(1)->DiagramTitle = "Q & A";
    doc.Diagram(1)->DiagramNumber = "<1>";
    doc.Diagram(1)->Comment = std::string("  ");
    doc.Diagram(1)->Fields[0] = "x < y";
    auto xml = tree(doc);
    auto read = reparse(*xml);
    TestDiagramDoc back("MERD");
    back.ReadFromXML(*group(*read));
    EXPECT_EQ(back.Diagram(1)->DiagramTitle, "Q & A");
    EXPECT_EQ(back.Diagram(1)->DiagramNumber, "<1>");
    EXPECT_EQ(back.Diagram(1)->Comment, std::string("  "));
    EXPECT_EQ(back.Diagram(1)->Fields[0], "x < y");
}
