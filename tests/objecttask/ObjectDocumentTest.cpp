// The object document: its settings record and the blocks after the shapes by file version, the
// "OBJDefaults" XML group, the new document's values, clipboard copies, signatures, the renaming
// of operation calls and the bracketing of guard conditions.

#include "ObjectTestSupport.h"

#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "runtime/records/NameList.h"
#include "runtime/xml/XMLNode.h"

#include <QCheckBox>

using namespace objtest;

namespace {

// Checks what an object document keeps when it is saved, copied or written as XML, and how its
// operations change it. The version tests set values that differ from the defaults, send the
// document through roundTrip() and compare the one read back; where the layout itself matters, the
// bytes on disk are read too, starting 580 bytes past the header's offset. The remaining tests
// work on a document in memory, with a dialog runner or a small window standing in for the user
// interface.
constexpr int kHeaderBytes = 580;

class ObjectDocumentTest : public ObjectFixture {
protected:
    // The settings record starts straight after the fixed-size header, so its byte n lies at this
    // offset plus n.
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + kHeaderBytes; }

    // Saved at a file version and read back into a new document.
    std::unique_ptr<TOBJDoc> roundTrip(std::int16_t version, const std::string &name = "model.obj")
    {
        doc->FileVersion = version;
        const std::string file = path(name);
        EXPECT_TRUE(save(*doc, file));
        auto read = std::make_unique<TOBJDoc>();
        read->IOBJDoc(0);
        load(*read, file);
        return read;
    }

    // Item 1 describes the axes; each later item is one event as name, time and position divided
    // by a bar, as in Stop|5 ms|200.
    static TypedBlock eventList(const std::vector<std::string> &items)
    {
        TypedBlock list;
        for (const std::string &item : items)
            AddListName(list, item);
        return list;
    }
};

TEST_F(ObjectDocumentTest, NewDocumentHasTheStandardViewDefaultSizesAndSwitches)
{
    make();
    EXPECT_EQ(doc->itsFileType, "MOBJ");
    EXPECT_EQ(doc->itsExplosionType, 8);
    EXPECT_EQ(doc->Method, ObjectView::Standard);
    const OBJSettingsRec &r = doc->Rec;
    EXPECT_EQ(std::vector<int>({r.ObjectHeight, r.ObjectWidth, r.ModuleHeight, r.ModuleWidth, r.SubdiagramHeight,
                                r.SubdiagramWidth}),
              std::vector<int>({36, 72, 36, 72, 54, 54}));
    // Walks the key table, so a switch added there is held to be on unless it is listed below.
    // Keys with no flag are passed over.
    for (const OBJSettingsKey &key : OBJSettingsKeys()) {
        if (!key.flag)
            continue;
        const bool displayOffByDefault = key.flag == &OBJSettingsRec::ShowStereotype
                                         || key.flag == &OBJSettingsRec::UnderlineName
                                         || key.flag == &OBJSettingsRec::SolidBox
                                         || key.flag == &OBJSettingsRec::AppendClassToInstance;
        EXPECT_EQ(r.*key.flag, !displayOffByDefault) << key.name;
    }
    EXPECT_EQ(r.ObjectInteractionTop, 50);
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
        ASSERT_FALSE(doc->AutoBarsOn(d)) << d;
}

TEST_F(ObjectDocumentTest, RecordIsFortyFourBytesAfterTheHeaderWithTheReservedByteCarried)
{
    make();
    // Two different bytes, so the file shows their order: 0x01 at offset 2 and 0x02 at offset 3,
    // high byte first.
    doc->Rec.ObjectWidth = 0x0102;
    doc->Rec.ErrUnattachedConnection = false;
    doc->Rec.Reserved = 0xA5;
    doc->Rec.UnnamedObjectCheck = false;
    doc->Rec.SolidBox = true;
    doc->Rec.ObjectInteractionTop = 77;
    addObject("Order", {100, 100});
    auto read = roundTrip(ProgramVersion);
    const QByteArray data = bytes(path("model.obj"));
    const int at = recordOffset(data);
    const OBJSettingsBytes expected = OBJSettingsToBytes(doc->Rec);
    // The cast matters for 0xA5: a plain char may be signed and would compare as a negative
    // number.
    for (int i = 0; i < kOBJSettingsBytes; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(data[at + i]), expected[std::size_t(i)]) << "byte " << i;
    // These offsets are written out because `expected` comes from the program's own conversion; a
    // layout shifted in both places would still match above.
    EXPECT_EQ(static_cast<unsigned char>(data[at + 2]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 3]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 16]), 0);    // ErrUnattachedConnection
    EXPECT_EQ(static_cast<unsigned char>(data[at + 17]), 0xA5); // reserved
    EXPECT_EQ(static_cast<unsigned char>(data[at + 35]), 0);    // UnnamedObjectCheck
    EXPECT_EQ(static_cast<unsigned char>(data[at + 39]), 1);    // SolidBox
    EXPECT_EQ(wordAt(data, at + 42), 77);
    EXPECT_EQ(read->Rec, doc->Rec);
    EXPECT_NE(read->FindShapeByEntryName("Order"), nullptr);
}

TEST_F(ObjectDocumentTest, ActivationBarSwitchesAndEventListsRoundTripWithTheSpareBytes)
{
    make(ObjectView::Timing);
    doc->SetAutoBars(1, true);
    doc->SetAutoBars(1000, true);
    // Elements 0 and 1001 are the spare bytes beside diagrams 1 to 1000. As 7 and 9 are neither 0
    // nor 1, they come back only if the bytes are carried unchanged.
    doc->AutoActivationBars[0] = 7;
    doc->AutoActivationBars[1001] = 9;
    doc->SetEventList(1, eventList({"20|H||1|500|H||1", "Start|0 ms|100", "Stop|5 ms|200"}));
    // Diagram 2 gets no list, so the check for null below also shows that diagram 999's list
    // returned under its own number.
    doc->SetEventList(999, eventList({"30|V|C|2|400|H||3"}));
    auto read = roundTrip(ProgramVersion);
    EXPECT_EQ(read->AutoActivationBars, doc->AutoActivationBars);
    ASSERT_NE(read->EventList(1), nullptr);
    EXPECT_EQ(ListNameCount(*read->EventList(1)), 3);
    EXPECT_EQ(GetListName(*read->EventList(1), 3), "Stop|5 ms|200");
    ASSERT_NE(read->EventList(999), nullptr);
    EXPECT_EQ(read->EventList(2), nullptr);
}

// Older files: before 610 a 36-byte record and no bar switches, before 1000 no event lists.
TEST_F(ObjectDocumentTest, OlderVersionsCarryWhatTheirFilesHeld)
{
    struct Case {
        std::int16_t version;
        bool displayOptions; // the 44-byte record and the bar switches
        bool events;
    };
    // 999 and 1000 are neighbours on either side of the event list boundary; 610 is the first
    // version with the longer record.
    for (const Case c :
         {Case{600, false, false}, Case{610, true, false}, Case{999, true, false}, Case{1000, true, true}}) {
        make();
        // Each value differs from its default (36, off, 50, off, no list), so a part the file did
        // not hold shows as the default: at version 600 the top of 90 reads back as 50.
        doc->Rec.ObjectHeight = 40;
        doc->Rec.UnderlineName = true;
        doc->Rec.ObjectInteractionTop = 90;
        doc->SetAutoBars(3, true);
        doc->SetEventList(1, eventList({"20|H||1|500|H||1", "Start|0|100"}));
        // Shapes of older files have older records of their own; the document's parts are the
        // subject here.
        auto read = roundTrip(c.version, "v" + std::to_string(c.version) + ".obj");
        SCOPED_TRACE(c.version);
        EXPECT_EQ(read->Rec.ObjectHeight, 40);
        EXPECT_EQ(read->Rec.UnderlineName, c.displayOptions);
        EXPECT_EQ(read->Rec.ObjectInteractionTop, c.displayOptions ? 90 : 50);
        EXPECT_EQ(read->AutoBarsOn(3), c.displayOptions);
        EXPECT_EQ(read->EventList(1) != nullptr, c.events);
    }
}

TEST_F(ObjectDocumentTest, StoredTopOfZeroReadsBackAsFive)
{
    make();
    doc->Rec.ObjectInteractionTop = 0;
    auto read = roundTrip(ProgramVersion);
    EXPECT_EQ(read->Rec.ObjectInteractionTop, 5);
}

// Damaged files are refused whole ("Read Failed"); a damaged event list loses only its events.
TEST_F(ObjectDocumentTest, DamagedRecordsAreRefusedAndBadEventListsAreLeftOut)
{
    make();
    addObject("Order", {100, 100});
    const std::string file = path("good.obj");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = recordOffset(good);
    // `offset` counts from the start of the file; a negative `value` cuts the file there instead
    // of changing a byte.
    struct Damage {
        const char *what;
        int offset;
        int value;
    };
    for (const Damage d : {Damage{"object height 0", at + 1, 0}, Damage{"switch byte 2", at + 20, 2},
                           Damage{"file cut in the record", at + 30, -1}}) {
        QByteArray data = good;
        if (d.value < 0) {
            data.truncate(d.offset);
        } else {
            // Clears the high byte of the object height, so the first case's low byte of 0 makes
            // the whole height 0. In the switch case this changes nothing, since 36 already has a
            // high byte of 0.
            data[at] = 0;
            data[d.offset] = char(d.value);
        }
        const std::string damaged = path("damaged.obj");
        writeBytes(damaged, data);
        TOBJDoc read;
        read.IOBJDoc(0);
        read.DoOpen(platform::FilePath::fromFileSystem(damaged));
        EXPECT_FALSE(OpenSucceeded) << d.what;
        // Equal to a default record: no value read before the damage was found may remain in the
        // document.
        EXPECT_EQ(read.Rec, OBJSettingsRec()) << d.what;
    }

    // A "|" inside an event name would shift the time and position of that event.
    make(ObjectView::Timing);
    addObject("Pump", {50, 100});
    // Four fields where three belong: Up would be taken for the time and 0 ms for the position.
    doc->SetEventList(1, eventList({"20|H||1|500|H||1", "Start|Up|0 ms|100"}));
    doc->SetEventList(2, eventList({"20|H||1|500|H||1", "Stop|5 ms|200"}));
    auto read = roundTrip(ProgramVersion, "events.obj");
    EXPECT_EQ(read->EventList(1), nullptr);
    ASSERT_NE(read->EventList(2), nullptr);
    EXPECT_NE(read->FindShapeByEntryName("Pump"), nullptr);
    EXPECT_FALSE(boxes.empty());
}

TEST_F(ObjectDocumentTest, DefaultsGroupWritesTheUnnamedObjectKeyTwiceAndReadsBothBack)
{
    make();
    // Opposite values tell the two elements apart, as they share one key.
    doc->Rec.ErrUnnamedObject = false;
    doc->Rec.UnnamedObjectCheck = true;
    doc->Rec.ObjectWidth = 99;
    doc->Rec.ShowStereotype = true;
    doc->Rec.ObjectInteractionTop = 64;
    TXMLNode group;
    doc->WriteDefaultsToXML(group);
    TXMLNode *defaults = group.FindChild("OBJDefaults");
    ASSERT_NE(defaults, nullptr);
    int unnamed = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    std::vector<std::string> values;
    // A search by key would give a single element, so the children are walked. The order of the
    // values is checked too, because the two elements carry the same key.
    while (defaults->IterateChildren(position, child))
        if (child->Tag() == "ErrUnnamedObject") {
            ++unnamed;
            values.push_back(child->GetValue());
        }
    EXPECT_EQ(unnamed, 2);
    EXPECT_EQ(values, (std::vector<std::string>{"false", "true"}));

    TOBJDoc read;
    read.IOBJDoc(0);
    read.ReadDefaultsFromXML(*defaults);
    // Both switches start true in a new document, so this false must have come from the first
    // element.
    EXPECT_FALSE(read.Rec.ErrUnnamedObject);
    EXPECT_TRUE(read.Rec.UnnamedObjectCheck);
    EXPECT_EQ(read.Rec.ObjectWidth, 99);
    EXPECT_EQ(read.Rec.ObjectInteractionTop, 64);
    // No key carries ShowStereotype.
    EXPECT_FALSE(read.Rec.ShowStereotype);
}

TEST_F(ObjectDocumentTest, ClipboardCopyTakesTheRecordButNotTheBarsOrEvents)
{
    make(ObjectView::Sequence);
    doc->Rec.ObjectHeight = 44;
    doc->SetAutoBars(1, true);
    doc->SetEventList(1, eventList({"20|H||1|500|H||1"}));
    auto clip = TOBJDoc::MakeClipboardCopy(*doc);
    EXPECT_TRUE(clip->fForClipboard);
    EXPECT_EQ(clip->Rec, doc->Rec);
    EXPECT_EQ(clip->Method, ObjectView::Sequence);
    EXPECT_FALSE(clip->AutoBarsOn(1));
    EXPECT_EQ(clip->EventList(1), nullptr);
}

TEST_F(ObjectDocumentTest, RenamingAnObjectRenamesItsIncomingCallsOutsideTheStandardView)
{
    struct Case {
        std::int16_t view;
        std::vector<std::string> expected;
    };
    // A point or a hyphen after the object's name makes a call to rename; A$p has another
    // character there, and C.op names another object.
    const std::vector<std::string> names{"A.op", "A-ev", "A$p", "C.op"};
    for (const Case &c :
         {Case{ObjectView::Sequence, {"B.op", "B-ev", "A$p", "C.op"}}, Case{ObjectView::Standard, names}}) {
        make(c.view);
        TObj *caller = addObject("Caller", {100, 100});
        TObj *a = addObject("A", {300, 100});
        std::vector<TObjConnect *> calls;
        std::int16_t y = 120;
        for (const std::string &name : names) {
            calls.push_back(addMessage(name, caller, a, {{100, y}, {300, y}}));
            y = static_cast<std::int16_t>(y + 20);
        }
        // A message sent by A is not a call into it.
        TObjConnect *outgoing = addMessage("A.op", a, caller, {{300, 250}, {100, 250}});
        // The object is called A, so the lower-case a shows that the old name is matched without
        // regard to case.
        doc->RenameOperationCalls(*a, "a", "B");
        SCOPED_TRACE(c.view);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(calls[i]->EntryName(), c.expected[i]);
        EXPECT_EQ(outgoing->EntryName(), "A.op");
    }
}

TEST_F(ObjectDocumentTest, GuardConditionsAreBracketed)
{
    // A leading star stays outside the added brackets. Text already in round or square brackets, a
    // bare x and empty text come back unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"i < n", "[i < n]"},
        {"*i := 1..n", "*[i := 1..n]"},
        {"(x)", "(x)"},
        {"[y]", "[y]"},
        {"x", "x"},
        {"{a", "{a]"},
        {"", ""},
    };
    for (const auto &[text, bracketed] : cases)
        EXPECT_EQ(BracketGuardCondition(text), bracketed) << text;
}

TEST_F(ObjectDocumentTest, ViewToolsFollowTheMethod)
{
    struct Tools : OBJWindowLink {
        std::int16_t PaletteWidth() const override { return 0; }
        void EnableTool(std::uint16_t tool, bool enabled) override { state[tool] = enabled; }
        std::map<std::uint16_t, bool> state;
    };
    struct Case {
        std::int16_t view;
        bool couple, others;
    };
    for (const Case c : {Case{ObjectView::Standard, true, true}, Case{ObjectView::Communication, true, true},
                         Case{ObjectView::Sequence, false, true}, Case{ObjectView::Timing, false, false}}) {
        make(c.view);
        Tools tools;
        doc->fWindow = &tools;
        doc->EnableViewTools();
        // The document holds a plain pointer to `tools`, which ends with this pass of the loop, so
        // the pointer is cleared first.
        doc->fWindow = nullptr;
        SCOPED_TRACE(c.view);
        EXPECT_EQ(tools.state[ObjectTool::Couple], c.couple);
        for (std::uint16_t tool : {ObjectTool::Subdiagram, ObjectTool::Connection, ObjectTool::Module})
            EXPECT_EQ(tools.state[tool], c.others) << tool;
    }
}

} // namespace

namespace {

// The dialog's "Unnamed Object" box is the check stored under the second "ErrUnnamedObject" key;
// Cancel keeps every switch.
TEST_F(ObjectDocumentTest, CustomizeVerifyReportsEditsTheSwitchesBehindItsBoxes)
{
    for (const bool ok : {false, true}) {
        make();
        // Plays the user: changes three boxes, then returns 1 for OK or 0 for Cancel.
        SetObjectDialogRunner([ok](QDialog &dialog) {
            auto &boxes = static_cast<TCstmObjDlg &>(dialog);
            EXPECT_TRUE(boxes.Box("Unnamed Object")->isChecked());
            boxes.Box("Unnamed Object")->setChecked(false);
            boxes.Box("Connection/Object Mismatch")->setChecked(false);
            // Flipped rather than set, because its starting value is not assumed here; it lives in
            // the document itself, outside Rec.
            boxes.Box("Undefined Namespace")->setChecked(!boxes.Box("Undefined Namespace")->isChecked());
            return ok ? 1 : 0;
        });
        const bool namespaceBefore = doc->ErrUndefinedNamespace;
        RunObjectCustomizeVerifyReports(*doc);
        EXPECT_EQ(doc->Rec.UnnamedObjectCheck, !ok);
        EXPECT_EQ(doc->Rec.ErrConnectionObjectMismatch, !ok);
        // The other switch of the similar name must stay on, or the box would be tied to the wrong
        // one.
        EXPECT_TRUE(doc->Rec.ErrUnnamedObject);
        EXPECT_EQ(doc->ErrUndefinedNamespace, ok ? !namespaceBefore : namespaceBefore);
        EXPECT_EQ(doc->HasChanges(), ok);
    }
}

} // namespace

namespace {

TEST_F(ObjectDocumentTest, SizeAndLocationCountsTheKindsShapes)
{
    make();
    TObj *a = addObject("A", {100, 100});
    TObj *b = addObject("B", {300, 100});
    addMessage("call", a, b, {{136, 100}, {264, 100}});
    addShape(*doc, kSimpleModuleType, "M");
    struct Row {
        const char *label;
        int count;
    };
    // The row for objects counts shapes of all three kinds, 2 + 1 + 1 = 4, while the row for
    // instances counts only the two objects.
    for (const Row row :
         {Row{"Object Instances in Document:", 2}, Row{"Connections in Document:", 1}, Row{"Modules in Document:", 1},
          Row{"Objects in Document:", 4}, Row{"Number of Diagrams:", 1}})
        EXPECT_EQ(OBJDocSizeCount(*doc, row.label), row.count) << row.label;
}

} // namespace
