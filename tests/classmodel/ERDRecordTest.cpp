// The kind's record in the file (mixed byte order, the older versions and their upgrades), the
// presentation rules block, the XML defaults and the structure numbers.

#include "ClassModelTestSupport.h"

#include "classmodel/model/ERDDocRec.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

#include <QBuffer>

using namespace classmodeltest;

namespace {

// Checks the document's fixed-size settings record as bare bytes, inside saved files, and as XML.
// The byte-level tests convert an ERDDocRec with ERDRecordToBytes and read it back, while the file
// tests save the fixture's doc, sometimes patch bytes at an offset counted from the header, and
// load the result into a fresh TERDDoc. A document goes through make or IERDDoc before it is used,
// and its record is filled before the save. Failures show up in three ways, depending on the path
// taken: a MyException, the global LastError, or a text collected in boxes.
class ERDRecordTest : public ClassModelFixture {
protected:
    // The record's offset in a saved file: after the common part and the 580-byte header.
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + 580; }
};

// Pins the layout by absolute offset, so a field moved or swapped in the record shows up here even
// when writing and reading still agree with each other.
TEST_F(ERDRecordTest, NewRecordBytesKeepTheirByteOrderFieldByField)
{
    // A default record is enough for the first half: its small values leave one byte of a word
    // zero, which shows the order of the two bytes.
    const ERDRecordBytes b = ERDRecordToBytes(ERDDocRec());
    // Big-endian sizes, little-endian member colours, side by side.
    EXPECT_EQ(b[0], 0);
    // Bytes 0 and 1 are EntityHeight with the high byte first, so the default 36 is stored as 0,
    // 36.
    EXPECT_EQ(b[1], 36);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 72);
    // Bytes 124 and 125 hold SQLKeyNotation, high byte first like the sizes; its default is 1. The
    // colours that start right after it at 126 turn the order round.
    EXPECT_EQ(b[124], 0);
    EXPECT_EQ(b[125], 1);
    // AttributeColor is 5 with the low byte first, so 5 comes before 0. The operation, property
    // and event colours follow at 128, 130 and 132 in the same order, with defaults 3, 6 and 2.
    EXPECT_EQ(b[126], 5);
    EXPECT_EQ(b[127], 0);
    EXPECT_EQ(b[128], 3);
    EXPECT_EQ(b[130], 6);
    EXPECT_EQ(b[132], 2);
    EXPECT_EQ(b[17], 1); // ConfineRelations
    EXPECT_EQ(b[39], 1); // ShowAttributes
    // Byte 61 is the length of RootClass and its characters start at 62, so an empty name needs no
    // more than a zero here.
    EXPECT_EQ(b[61], 0); // RootClass empty

    // Values whose two bytes differ make a swap visible: 0x0102 in AttributeColor must give 02,
    // 01, while 0x0304 in EntityHeight must give 03, 04.
    ERDDocRec custom;
    custom.AttributeColor = 0x0102;
    custom.EntityHeight = 0x0304;
    custom.ReservedWords = {0x0506, 0, 0, 0};
    const ERDRecordBytes c = ERDRecordToBytes(custom);
    EXPECT_EQ(c[126], 0x02);
    EXPECT_EQ(c[127], 0x01);
    EXPECT_EQ(c[0], 0x03);
    EXPECT_EQ(c[1], 0x04);
    // The reserved words after the colours are high byte first again, so 0x0506 starts with 05.
    // The little-endian run covers the four colours and ends at byte 133.
    EXPECT_EQ(c[134], 0x05);
    // The reader has to apply the same mixed order; treating the whole record one way would turn
    // 0x0102 into 0x0201.
    EXPECT_EQ(ERDRecordFromBytes(c), custom);
}

// The length byte can claim up to 255 characters but the field has room for 60, so the reader must
// trust the field's size over the stored length.
TEST_F(ERDRecordTest, RootClassLengthIsClampedToItsField)
{
    ERDRecordBytes b = ERDRecordToBytes(ERDDocRec());
    // Unclamped, 255 characters from byte 62 would run to byte 316, far past the 154 bytes of the
    // record.
    b[61] = 255;
    // Fills bytes 62 to 121, exactly the 60 characters of the field. A reader that went one byte
    // further would pick up a character that is not R.
    for (int i = 62; i < 122; ++i)
        b[static_cast<std::size_t>(i)] = 'R';
    const ERDDocRec record = ERDRecordFromBytes(b);
    EXPECT_EQ(record.RootClass, std::string(60, 'R'));
}

// An older record is a prefix of the current one: the version decides how many bytes are read, and
// the fields it lacks, or whose meaning changed later, get upgrade values.
TEST_F(ERDRecordTest, OlderVersionsReadTheirShareAndGetTheirUpgrades)
{
    // The steps are at 610 and 720. 124 bytes stop just before SQLKeyNotation, and 719 is tested
    // beside 720 to hold the boundary in place.
    EXPECT_EQ(ERDRecordBytesForVersion(600), 92);
    EXPECT_EQ(ERDRecordBytesForVersion(610), 124);
    EXPECT_EQ(ERDRecordBytesForVersion(719), 124);
    EXPECT_EQ(ERDRecordBytesForVersion(720), 154);

    // The stored values differ from the upgrade values where it matters, so a field taken from the
    // bytes can be told from one set by the upgrade: key notation 3 against 1, attribute colour 9
    // against 5.
    ERDDocRec stored;
    stored.RootClass = "Base";
    stored.SQLKeyNotation = 3;
    stored.AttributeColor = 9;
    stored.ShowProperties = true;
    stored.ShowEvents = true;
    // The two older detail switches are set opposite to the newer data type and signature
    // switches. Below 910 the newer ones follow the older, so the data type must read true and the
    // signature false, the reverse of what is stored.
    stored.ShowClassAttrDetails = true;
    stored.ShowClassOperDetails = false;
    stored.ShowAttributeDataType = false;
    stored.ShowOperationSignature = true;
    stored.EntityHeight = 50;
    // The same bytes serve for the whole table; just the count and the version passed to the
    // reader change from case to case.
    const ERDRecordBytes bytes = ERDRecordToBytes(stored);

    struct Case {
        std::int16_t version;
        const char *rootClass;
        std::int16_t keyNotation;
        std::int16_t attributeColour;
        bool properties;
        bool attributeDataType;
        bool operationSignature;
    };
    // For 600 the name reads empty although its four letters lie at 62 to 65, within the 92 bytes,
    // so the version decides and not the count. For 700 the key notation falls back to 1 because
    // its bytes are not read. For 750 it is read as 3, yet the colour still becomes 5. From 910
    // the stored values stand.
    const Case cases[] = {
        {600, "", 1, 5, false, true, false},     {700, "Base", 1, 5, false, true, false},
        {750, "Base", 3, 5, false, true, false}, {910, "Base", 3, 9, true, false, true},
        {1300, "Base", 3, 9, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const int count = ERDRecordBytesForVersion(c.version);
        const ERDDocRec read = ERDRecordFromFile(bytes.data(), count, c.version);
        // EntityHeight sits in the first two bytes, so it comes through in each of the tested
        // versions.
        EXPECT_EQ(read.EntityHeight, 50);
        EXPECT_EQ(read.RootClass, c.rootClass);
        EXPECT_EQ(read.SQLKeyNotation, c.keyNotation);
        EXPECT_EQ(read.AttributeColor, c.attributeColour);
        EXPECT_EQ(read.ShowProperties, c.properties);
        EXPECT_EQ(read.ShowAttributeDataType, c.attributeDataType);
        EXPECT_EQ(read.ShowOperationSignature, c.operationSignature);
        // These upgrade colours equal those of a new record. ShowEvents was stored as true, so
        // false here proves that the upgrade overrides what was read.
        if (c.version < 910) {
            EXPECT_EQ(read.OperationColor, 3);
            EXPECT_EQ(read.PropertyColor, 6);
            EXPECT_EQ(read.EventColor, 2);
            EXPECT_FALSE(read.ShowEvents);
        }
    }
}

// Ties the byte layout to a real file: the offsets checked on the bare record must hold after the
// header too, and a second document must get the same settings from them.
TEST_F(ERDRecordTest, SavedFileHoldsTheRecordAfterTheHeaderAndReadsBack)
{
    make("CLAS");
    doc->Rec.SQLKeyNotation = 2;
    doc->Rec.RootClass = "Shape";
    doc->Rec.ShowEvents = true;
    addClass("Order");
    const std::string file = path("model.cls");
    // Asserted rather than expected, since the lines below index into the file's bytes and would
    // run past an absent file.
    ASSERT_TRUE(save(*doc, file));
    const QByteArray data = bytes(file);
    const int at = recordOffset(data);
    // AttributeColor was left at its default 5, so its low byte comes first in the file as it does
    // in memory.
    EXPECT_EQ(static_cast<unsigned char>(data[at + 126]), 5);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 127]), 0);
    EXPECT_EQ(wordAt(data, at + 124), 2);

    // The reader is a separate document, so nothing it reports can be left over from the one that
    // was saved.
    TERDDoc read("CLAS");
    read.IERDDoc(0);
    load(read, file);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_EQ(read.Method, Notation::UML);
    EXPECT_NE(read.FindShapeByEntryName("Order"), nullptr);
}

// The flag in the record announces the block. Saving the same document without and then with the
// flag lets the two sizes be compared directly.
TEST_F(ERDRecordTest, RulesBlockFollowsTheRecordOnlyWhenSwitchedOn)
{
    make("MERD", Notation::InformationEngineering);
    const std::string plain = path("plain.erd");
    ASSERT_TRUE(save(*doc, plain));

    // The braces empty the whole array, so the slots not filled below hold blank names and rules.
    PresentationRuleArray rules{};
    rules[0].RuleName = "Public & keys";
    rules[0].Condition = "A|B";
    rules[0].Rules[0] = {"Access", "Equals", "public"};
    rules[0].Rules[1] = {"KeyType", "Equals", "Primary"};
    std::string text;
    // The document keeps the rules as text, so the array is formatted first and handed over in
    // that form.
    FormatPresentationRules(rules, text);
    doc->SetRulesText(text);
    // The text alone is not written; without this flag the record would be followed by no block.
    doc->Rec.PresentationRules = true;
    const std::string withRules = path("rules.erd");
    ASSERT_TRUE(save(*doc, withRules));
    // The block is a 32-bit length and the text: the file grows by exactly that.
    EXPECT_EQ(bytes(withRules).size(), bytes(plain).size() + 4 + static_cast<int>(text.size()));

    TERDDoc read("MERD");
    read.IERDDoc(0);
    load(read, withRules);
    // Loading parses the text back into the array, and the second rule line shows that parsing
    // goes beyond the first entry.
    EXPECT_EQ(read.Rules()[0].RuleName, "Public & keys");
    EXPECT_EQ(read.Rules()[0].Rules[1], (RuleLine{"KeyType", "Equals", "Primary"}));
    EXPECT_EQ(read.RulesText(), text);
}

// Covers two kinds of damage behind a valid header: a block length that the file cannot satisfy,
// and a file that ends inside the record.
TEST_F(ERDRecordTest, DamagedRulesBlockOrShortRecordIsReadFailedWithoutAllocating)
{
    make("MERD");
    doc->Rec.PresentationRules = true;
    // Six characters, so the intact length word is 0, 0, 0, 6.
    doc->SetRulesText("R#A#;;");
    const std::string file = path("bad.erd");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    // The block starts where the record ends, which makes this the first and most significant byte
    // of the length.
    const int at = recordOffset(data) + kERDRecordBytes;
    // A length far beyond the file.
    data[at] = char(0x7F);
    const std::string huge = path("huge.erd");
    writeBytes(huge, data);
    TERDDoc read("MERD");
    read.IERDDoc(0);
    EXPECT_THROW(load(read, huge), MyException);

    const std::string cut = path("cut.erd");
    // Taken from the undamaged file, and cut 100 bytes into the 154-byte record, so the header
    // reads well and the record does not.
    writeBytes(cut, bytes(file).left(recordOffset(data) + 100));
    TERDDoc shortDoc("MERD");
    shortDoc.IERDDoc(0);
    EXPECT_THROW(load(shortDoc, cut), MyException);
}

// A notation that is no longer supported is replaced while loading, and the user is told once.
TEST_F(ERDRecordTest, ObsoleteNotationEightReadsAsUmlWithOneMessage)
{
    make("CLAS");
    // Set straight on the field, so the save writes the obsolete number and the conversion is left
    // to the reader.
    doc->Method = Notation::ObsoleteMultiple;
    const std::string file = path("eight.cls");
    ASSERT_TRUE(save(*doc, file));
    TERDDoc read("CLAS");
    read.IERDDoc(0);
    // Emptied here so that the count below covers the load alone.
    boxes.clear();
    load(read, file);
    EXPECT_EQ(read.Method, Notation::UML);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("METHOD CHANGED"), std::string::npos);
    // The change is a notice and not an error, so the document counts as loaded.
    EXPECT_EQ(LastError, 0);
}

// A version above the current 1300 is refused through LastError. No exception leaves load, which
// is what lets the program continue.
TEST_F(ERDRecordTest, NewerFileIsRefusedAndTheProgramGoesOn)
{
    make("CLAS");
    const std::string file = path("newer.cls");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    putWord(data, headerOffset(data), 2000); // FileVersion is the header's first word
    writeBytes(file, data);
    TERDDoc read("CLAS");
    read.IERDDoc(0);
    load(read, file);
    EXPECT_EQ(LastError, 501);
}

// The version word is checked against the rest of the file, not just against a range: a number
// that is valid for a real old file must be refused when the body has the current layout.
TEST_F(ERDRecordTest, DamagedVersionWordIsRefusedNamingTheFileAndLeavesItAlone)
{
    make("CLAS");
    addClass("Order");
    // The second class and the rules block put plenty of content after the header, so reading the
    // file by an older layout could not end where the file ends.
    addClass("Customer", SRect{300, 100, 400, 160});
    doc->Rec.PresentationRules = true;
    doc->SetRulesText("R#A#;");
    const std::string good = path("good.cls");
    ASSERT_TRUE(save(*doc, good));
    const QByteArray saved = bytes(good);
    // Versions before any the program wrote, and older versions whose layout the current file
    // does not have: each read as an old file would leave most of the file unread.
    for (const std::int16_t version : {std::int16_t(-5), std::int16_t(0), std::int16_t(599), std::int16_t(600),
                                       std::int16_t(700), std::int16_t(749)}) {
        SCOPED_TRACE(version);
        // Starts again from the good bytes each time, so one damaged version does not add to the
        // next.
        QByteArray data = saved;
        // Just this word changes. In ERDOldFileTest a document saved under version 600 opens well;
        // here 600 is refused because the body behind it is not an old one.
        putWord(data, headerOffset(data), version);
        const std::string file = path("damaged.cls");
        writeBytes(file, data);
        boxes.clear();
        TERDDoc read("CLAS");
        read.IERDDoc(0);
        // DoOpen reports a failure through OpenSucceeded and a message, where load in the earlier
        // tests let the exception out.
        read.DoOpen(platform::FilePath::fromFileSystem(file));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        // One message has to carry both the reason and the path, since the user may not know which
        // file was meant.
        EXPECT_NE(boxes[0].find("UNREADABLE DOCUMENT"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(file), std::string::npos) << boxes[0];
        EXPECT_EQ(bytes(file), data) << "the damaged file is left as it was";
    }
    // A file too short for the common head is damaged too, not an empty model.
    for (const int size : {1, 7, 11}) {
        SCOPED_TRACE(size);
        const std::string file = path("short.cls");
        // The lengths 1, 7 and 11 end before or inside a field of the common head, so the reader
        // cannot get as far as a version to judge.
        writeBytes(file, saved.left(size));
        boxes.clear();
        TERDDoc read("CLAS");
        read.IERDDoc(0);
        read.DoOpen(platform::FilePath::fromFileSystem(file));
        EXPECT_FALSE(OpenSucceeded);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(file), std::string::npos) << boxes[0];
        EXPECT_EQ(bytes(file), saved.left(size));
    }
    // The file as saved still opens with its classes.
    boxes.clear();
    // The good file was kept apart from the two that were damaged, so this shows that the refusals
    // come from the damage and not from the way the file was saved.
    TERDDoc again("CLAS");
    again.IERDDoc(0);
    again.DoOpen(platform::FilePath::fromFileSystem(good));
    EXPECT_TRUE(OpenSucceeded);
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(again.FindShapeByEntryName("Customer"), nullptr);
}

// Builds a block by hand with line ends that the program's own save would not leave, then follows
// it through two loads with a save between them.
TEST_F(ERDRecordTest, PresentationRulesWithLoneLineFeedsReadTheSameAfterASave)
{
    // The block stores CR line ends; a lone LF in it is taken as a line end when read, so that
    // saving and reading again gives the same text and the same rules.
    make("CLAS");
    doc->Rec.PresentationRules = true;
    const std::string file = path("rules.cls");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    const int at = recordOffset(data) + kERDRecordBytes;
    // The -1 makes QByteArray measure the text up to its terminating zero. A lone LF appears at
    // the start, inside the value "pub\nlic" and after "Keys", next to a CR LF and an LF CR pair,
    // so the places where a line end can fall are covered.
    const QByteArray text("\nPublic#A|B#Access,Equals,pub\nlic;$|~Keys\n#C#Name,Equals,x\r\n;\n\r", -1);
    QByteArray block;
    // The length is written high byte first. The text is 63 bytes long, so it fits in the last
    // byte and the other three are zero; a text over 255 bytes would need them filled as well.
    block.append(char(0)).append(char(0)).append(char(0)).append(char(text.size()));
    block.append(text);
    // The saved rules block (an empty text) is replaced by this one.
    data.replace(at, 4, block);
    writeBytes(file, data);

    TERDDoc first("CLAS");
    first.IERDDoc(0);
    load(first, file);
    const std::string copy = path("copy.cls");
    // Saves what the first load made of the text, so the second load sees line ends in the stored
    // form.
    ASSERT_TRUE(save(first, copy));
    TERDDoc second("CLAS");
    second.IERDDoc(0);
    load(second, copy);
    // The two readings are compared with each other and not with the handmade text, because the
    // first reading may already have changed its line ends.
    EXPECT_EQ(second.RulesText(), first.RulesText());
    EXPECT_EQ(second.Rules(), first.Rules());
    // This value has a line end in its middle, where a dropped or doubled one would alter the rule
    // itself.
    EXPECT_EQ(second.Rules()[0].Rules[0].Value, first.Rules()[0].Rules[0].Value);
}

// A class model keeps the data model's group name for its defaults. The tree is read back into a
// second document to show that the names used for writing are the ones looked up.
TEST_F(ERDRecordTest, XmlDocumentWritesERDDefaultsForBothKindsAndReadsBack)
{
    make("CLAS");
    doc->Rec.ShowEvents = true;
    doc->Rec.EventColor = 11;
    doc->Rec.RootClass = "Widget";
    doc->Rec.PresentationRules = true;
    doc->SetRulesText("Rule one#A#Access,Equals,public;");
    addClass("Order");
    // "NODETREE" asks for a tree in memory in place of a file; the next call collects it and takes
    // ownership.
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    // The tree's second child holds the document group. The check for null turns a tree of another
    // shape into a failed assertion instead of a crash.
    TXMLNode *group = tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("CLSDocument") : nullptr;
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->FindChild("ERDDefaults"), nullptr);
    EXPECT_EQ(group->FindChild("CLSDefaults"), nullptr);
    ASSERT_NE(group->FindChild("PresentationRules"), nullptr);
    EXPECT_EQ(group->FindChild("PresentationRules")->GetValue(), doc->RulesText());

    TERDDoc read("CLAS");
    read.IERDDoc(0);
    // The group belongs to tree, which therefore has to live until the reading is done.
    read.ReadFromXML(*group);
    EXPECT_EQ(read.Rec, doc->Rec);
    EXPECT_EQ(read.Rules()[0].RuleName, "Rule one");
    EXPECT_NE(read.FindShapeByEntryName("Order"), nullptr);
}

// The reader also accepts the defaults under the class model's own group name, although the writer
// does not use it.
TEST_F(ERDRecordTest, ClsDefaultsGroupReadsTheSameWay)
{
    make("CLAS");
    TXMLNode group(kXmlElement);
    TXMLNode *defaults = group.CreateChildNodeNameValue("CLSDefaults", {});
    defaults->CreateChildNodeNameIntValue("EntityHeight", 48);
    defaults->CreateChildNodeNameBoolValue("ShowEvents", true);
    // Method arrives among the defaults but goes to the document itself and not into Rec, as the
    // checks below show.
    defaults->CreateChildNodeNameIntValue("Method", 7);
    // An empty group, so the document is read with its settings and no diagrams.
    group.CreateChildNodeNameValue("Diagrams", {});
    doc->ReadFromXML(group);
    EXPECT_EQ(doc->Rec.EntityHeight, 48);
    EXPECT_TRUE(doc->Rec.ShowEvents);
    EXPECT_EQ(doc->Method, 7);
}

// New Project sets a class model's settings by their keys: the class model keeps them under the
// data model's group name, and every key must still be found there (none was, so a new project's
// class model kept the factory settings, automatic dictionary entries off among them).
TEST_F(ERDRecordTest, SettingsByKeyReachAClassModel)
{
    for (const char *type : {"CLAS", "MERD"}) {
        SCOPED_TRACE(type);
        make(type);
        // Switched off first, so that finding them on afterwards can come from nothing but the
        // settings applied below.
        doc->AutoEntry = false;
        doc->GridOn = false;
        doc->Rec.ShowOperations = false;
        DiagramDocumentApi *api = doc->DiagramApi();
        ASSERT_NE(api, nullptr);
        // Settings are read out as text, so an off switch gives the word "false". This also proves
        // that the key is found before anything is applied.
        EXPECT_EQ(api->GetSetting("AutoEntry"), "false");
        GeneratedDocumentSettings settings;
        settings.Method = 26;
        // The keys reach two places: AutoEntry and GridOn are fields of the document,
        // ShowOperations is a field of its Rec. A value of 1 switches them on.
        settings.Settings = {{"AutoEntry", 1}, {"GridOn", 1}, {"ShowOperations", 1}};
        api->ApplyDocumentSettings(settings);
        EXPECT_TRUE(doc->AutoEntry);
        EXPECT_TRUE(doc->GridOn);
        EXPECT_TRUE(doc->Rec.ShowOperations);
        // The method travels in a field of its own and not through the key list.
        EXPECT_EQ(doc->Method, 26);
    }
}

// ReadKindSettingFromXML answers whether it knew the key, so a caller can tell an unknown setting
// from one that was taken.
TEST_F(ERDRecordTest, ShowConnectionPropertyIsASecondNameAndRootClassIsCut)
{
    make("MERD");
    TXMLNode group(kXmlElement);
    TXMLNode *alias = group.CreateChildNodeNameBoolValue("ShowConnectionProperty", true);
    // 90 characters must be cut to 60, the room that the name has in the file record; a longer one
    // could not be saved whole.
    TXMLNode *root = group.CreateChildNodeNameValue("RootClass", std::string(90, 'x'));
    TXMLNode *unknown = group.CreateChildNodeNameValue("NoSuchKey", "1");
    EXPECT_TRUE(doc->ReadKindSettingFromXML(*alias));
    EXPECT_TRUE(doc->ReadKindSettingFromXML(*root));
    EXPECT_FALSE(doc->ReadKindSettingFromXML(*unknown));
    // The second name sets the same field that ShowConnectionRoleProperty stands for.
    EXPECT_TRUE(doc->Rec.ShowConnectionRoleProperty);
    EXPECT_EQ(doc->Rec.RootClass.size(), 60u);
}

// The next number is the lowest one still free, not one above the highest in use, and names that
// are not plain numbers are ignored.
TEST_F(ERDRecordTest, NextStructureNumberSkipsNumberedStructures)
{
    make("CLAS");
    // Only the type code and the name count, so base shapes stand in for structures.
    for (const char *name : {"1", "2", "5", "Shape", "0", "-4", "12000", "7x"}) {
        auto shape = std::make_unique<TDgmShape>();
        shape->IShape(SRect{10, 10, 30, 30});
        // The type code makes the shape count as a structure.
        shape->Typ = kIsAType;
        shape->SetEntryName(name);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    }
    addClass("7");
    // 1 and 2 are taken, so the first answer is 3. No structure is added between the calls, yet
    // the next answers are 4 and then 6, skipping the taken 5: the document remembers what it has
    // handed out. The structure named 12000 does not pull the numbering up.
    EXPECT_EQ(doc->NextStructureNumber(), 3);
    EXPECT_EQ(doc->NextStructureNumber(), 4);
    EXPECT_EQ(doc->NextStructureNumber(), 6);
}

// Pins the values a document has after IERDDoc and before any file or setting touches it.
TEST_F(ERDRecordTest, NewDocumentDefaults)
{
    make("MERD");
    TERDDoc fresh("MERD");
    fresh.IERDDoc(0);
    EXPECT_EQ(fresh.Method, Notation::UML);
    EXPECT_TRUE(fresh.GridOn);
    EXPECT_TRUE(fresh.PerpendicularLines);
    EXPECT_FALSE(fresh.DoubleClickDescriptions);
    EXPECT_FALSE(fresh.CenterAttachments);
    EXPECT_FALSE(fresh.NamesCling);
    // Colour channels are 16 bits wide, with full strength written as 0xFF00, so this is pure blue
    // and the next one pure red.
    EXPECT_EQ(fresh.DefaultColor[1], (RGBColor{0, 0, 0xFF00}));
    EXPECT_EQ(fresh.DefaultColor[4], (RGBColor{0xFF00, 0, 0}));
    EXPECT_EQ(fresh.BackgroundColor[1], (RGBColor{0xFF00, 0xFF00, 0xE100}));
    EXPECT_EQ(fresh.BackgroundColor[3], (RGBColor{0xC600, 0xFF00, 0xFF00}));
    EXPECT_EQ(fresh.BackgroundColor[5], (RGBColor{0xE100, 0xE100, 0xE100}));
    EXPECT_EQ(fresh.itsExplosionType, 5);
    EXPECT_FALSE(fresh.fForClipboard);
    TERDDoc clip("MERD");
    // The argument 1017 marks the document as one made for the clipboard; with 0, as above, the
    // flag stays off.
    clip.IERDDoc(1017);
    EXPECT_TRUE(clip.fForClipboard);
}

} // namespace

namespace {

// Needs no offsets into the file, because here the document itself writes the older versions.
class ERDOldFileTest : public ClassModelFixture {};

// Takes the upgrades through whole files, where the record's length also decides where the rest of
// the file begins.
TEST_F(ERDOldFileTest, FilesOfOlderVersionsOpenWithTheirUpgrades)
{
    struct Case {
        std::int16_t version;
        const char *rootClass;
        std::int16_t keyNotation;
        std::int16_t attributeColour;
    };
    // 600 has neither the name nor the key notation, 750 has both but gets the upgrade colour, and
    // 1300 keeps what was stored.
    const Case cases[] = {{600, "", 1, 5}, {750, "Base", 2, 5}, {1300, "Base", 2, 9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        make("CLAS");
        doc->Rec.RootClass = "Base";
        doc->Rec.SQLKeyNotation = 2;
        doc->Rec.AttributeColor = 9;
        // Below 910 this switch is what turns ShowAttributeDataType on. At 1300 it has no such
        // effect and the data type stays off.
        doc->Rec.ShowClassAttrDetails = true;
        doc->Rec.PresentationRules = true;
        doc->SetRulesText("R#A#;");
        // Shapes write their current layout whatever the document's version: older files here
        // are made without them.
        if (c.version == 1300)
            addClass("Order");
        // Set after the contents and right before the save, which writes the file under this
        // version.
        doc->FileVersion = c.version;
        const std::string file = path("old" + std::to_string(c.version) + ".cls");
        ASSERT_TRUE(save(*doc, file));
        TERDDoc read("CLAS");
        read.IERDDoc(0);
        load(read, file);
        EXPECT_EQ(read.Rec.RootClass, c.rootClass);
        EXPECT_EQ(read.Rec.SQLKeyNotation, c.keyNotation);
        EXPECT_EQ(read.Rec.AttributeColor, c.attributeColour);
        // Below 910 the data type follows the access switch; later files keep their own.
        EXPECT_EQ(read.Rec.ShowAttributeDataType, c.version < 910);
        // The rules came with the full record; older files have none.
        EXPECT_EQ(read.Rec.PresentationRules, c.version >= 720);
        EXPECT_EQ(read.FindShapeByEntryName("Order") != nullptr, c.version == 1300);
        // Read, the document is a current one.
        EXPECT_EQ(read.FileVersion, 1300);
    }
}

} // namespace
