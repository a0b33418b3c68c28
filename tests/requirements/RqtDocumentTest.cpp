/*
 * Exercises requirement documents end to end: their default state, the byte layout of their files,
 * reopening, refusal of damaged files, and the operations on entries, references and templates.
 * Many tests build a document in memory, save it, and either inspect the bytes or load them into a
 * second document. Damage is made by patching the bytes of a good file at offsets worked out from
 * bodyStart. Results often arrive through shared globals, namely LastError and OpenSucceeded, and
 * through the fixture's boxes, so these are cleared or checked right around the call they belong
 * to.
 */
#include "RqtTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/services/EntryDocumentApi.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "requirements/dialogs/TCstmRqVDlg.h"
#include "requirements/model/EntryNameGroups.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>

using namespace rqttest;

namespace rqtdocumenttest {

std::string readBytes(const std::string &path)
{
    return qvtest::readFileBytes(QString::fromStdString(path));
}

// Replaces the whole file, so one name can serve a series of damaged versions without bytes of a
// longer predecessor remaining. It returns void because ASSERT_TRUE requires that.
void writeBytes(const std::string &path, const std::string &bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
}

// The body begins after the 136 bytes of head, information and section settings and the change
// list (its 32-bit length word and what it counts).
std::size_t bodyStart(const std::string &file)
{
    // The cast to an unsigned byte comes first because char may be signed: a byte of 0x80 or more
    // would otherwise extend its sign and spoil the combined word.
    const auto b = [&](std::size_t i) { return std::uint32_t(std::uint8_t(file[136 + i])); };
    // The length word is big-endian, unlike the little-endian numbers the tests patch in the body.
    // Bytes 0, 0, 1, 4 mean 260, so the body would start at 140 + 260 = 400.
    return 140 + (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
}

class RqtDocument : public RequirementFixture {
protected:
    // Saves the document and opens the file into a fresh document; null when the open failed.
    std::unique_ptr<TRqtDoc> reopened(TRqtDoc &doc, const std::string &name)
    {
        // The save reports through LastError. The check after it is an EXPECT, which records a
        // failure and still goes on to the opening.
        doc.SaveAsFile(platform::FilePath::fromFileSystem(path(name)), false);
        EXPECT_EQ(LastError, 0);
        return openFile(name);
    }
    // DoOpen gives its verdict in the global OpenSucceeded, which is read before anything else can
    // open a document. Null also results when no new document could be made, and a document whose
    // opening failed is destroyed on return.
    std::unique_ptr<TRqtDoc> openFile(const std::string &name)
    {
        auto back = newRequirements();
        if (!back)
            return nullptr;
        back->DoOpen(platform::FilePath::fromFileSystem(path(name)));
        if (!OpenSucceeded)
            return nullptr;
        return back;
    }
};

} // namespace rqtdocumenttest

using namespace rqtdocumenttest;

TEST_F(RqtDocument, ANewDocumentHasTheStandardTemplateAndItsFields)
{
    auto doc = newRequirements();
    ASSERT_NE(doc, nullptr);
    // Templates are numbered from 1 in calls such as TextTemplateText(1) but lie from index 0 in
    // the state, so template n is TextTemplate[n - 1].
    EXPECT_EQ(doc->fState.TextTemplate[0].Name, "Standard");
    EXPECT_EQ(doc->TextTemplateText(1).find("#Details\rPriority: $$String$$[Low|Medium|High]\r"), 0u);
    // Name and length are held in the state, apart from the text, so the two must agree from the
    // start.
    EXPECT_EQ(doc->fState.TextTemplate[0].Len, static_cast<std::int32_t>(doc->TextTemplateText(1).size()));

    struct Field {
        const char *name;
        FieldValueTypes type;
        ::FieldChoiceTypes choice;
        const char *defaultTag;
    };
    // The fields stand in template order after the fixed "Name". A bracketed list in the template
    // makes a suggested choice, as with Priority's [Low|Medium|High], and the sections Description
    // and Comments count as memo fields.
    const Field expected[] = {
        {"Name", IsString, IsNoChoice, ""},     {"Priority", IsString, IsSuggested, ""},
        {"Status", IsString, IsSuggested, ""},  {"Author", IsString, IsNoChoice, "%%User"},
        {"Assigned", IsString, IsNoChoice, ""}, {"Category", IsString, IsSuggested, ""},
        {"Effort", IsFloat, IsNoChoice, ""},    {"Date", IsDate, IsNoChoice, "%%Date"},
        {"Summary", IsString, IsNoChoice, ""},  {"Description", IsMemo, IsNoChoice, ""},
        {"Comments", IsMemo, IsNoChoice, ""},
    };
    const TemplateFieldsType &fields = doc->fTemplateFields;
    // Counts are compared first, since with a different number of fields the comparison slot by
    // slot would mean little.
    ASSERT_EQ(fields.FieldCount, static_cast<std::int32_t>(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields.FieldNames[i], expected[i].name);
        EXPECT_EQ(fields.FieldTypes[i], expected[i].type);
        EXPECT_EQ(fields.FieldChoiceTypes[i], expected[i].choice);
        EXPECT_EQ(fields.FieldDefaults[i], expected[i].defaultTag);
    }

    const RqtDefaultsRec &settings = doc->fRqtDefaults;
    EXPECT_TRUE(settings.ErrEmptyParentField && settings.ErrEmptyDefinitionField && settings.ErrEmptyChildField
                && settings.ShowRequirementsDialog);
    EXPECT_FALSE(settings.WarnOfDupTargetReferences || settings.ErrMissingField || settings.ErrMissingValue
                 || settings.ErrExtraField);
}

// Pins the packed form of the settings record byte by byte, because files store it in this form. A
// changed offset would make existing files read wrongly even if packing and unpacking still agreed
// with each other.
TEST(RqtDefaultsRecord, KeepsItsFieldsAtTheirOffsets)
{
    RqtDefaultsRec record;
    record.ErrEmptyParentField = false;
    record.ErrMissingValue = true;
    record.Reserved[3] = 0x5A;
    record.VerifyTemplates = "X0X";
    record.VerifyFields = std::string(250, 'X'); // cut to 201
    record.LastNamespaceAndGroup = "Core:Orders";
    record.LastTemplate = "Standard";
    std::array<std::uint8_t, rqtdefaults::kBytes> bytes{};
    rqtdefaults::Pack(record, bytes.data());

    // The eight switches take one byte each at the start. Byte 0 is ErrEmptyParentField, turned
    // off above, and byte 6 is ErrMissingValue, turned on; the others show their defaults.
    const std::uint8_t switches[] = {0, 1, 1, 1, 0, 0, 1, 0};
    for (std::size_t i = 0; i < std::size(switches); ++i)
        EXPECT_EQ(bytes[i], switches[i]) << "switch " << i;
    // The reserved bytes begin right after the switches at byte 8, and their content is carried
    // along unchanged.
    EXPECT_EQ(bytes[8 + 3], 0x5A);
    struct Text {
        std::size_t at;
        std::string text;
    };
    // A text slot is one length byte and room for 201 characters, 202 bytes in all. Starting at
    // 32, the next slots follow at 234, 436 and 638.
    for (const Text &t :
         {Text{32, "X0X"}, Text{234, std::string(201, 'X')}, Text{436, "Core:Orders"}, Text{638, "Standard"}}) {
        SCOPED_TRACE(t.at);
        EXPECT_EQ(bytes[t.at], t.text.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[t.at + 1]), t.text.size()), t.text);
    }

    RqtDefaultsRec back;
    rqtdefaults::Unpack(back, bytes.data());
    EXPECT_FALSE(back.ErrEmptyParentField);
    EXPECT_TRUE(back.ErrMissingValue);
    EXPECT_EQ(back.Reserved, record.Reserved);
    EXPECT_EQ(back.VerifyFields.size(), 201u);
    EXPECT_EQ(back.LastNamespaceAndGroup, "Core:Orders");

    // A damaged length byte never reads past its slot.
    bytes[638] = 255;
    rqtdefaults::Unpack(back, bytes.data());
    // The length byte of LastTemplate claims 255 characters, but the reader stops at the slot's
    // 201.
    EXPECT_EQ(back.LastTemplate.size(), 201u);
}

// Checks one saved file twice: first its raw bytes for the order of the parts, then a document
// opened from it for the contents.
TEST_F(RqtDocument, AFileKeepsItsEntriesReferencesNotesTemplatesAndSettings)
{
    auto doc = newRequirements();
    ASSERT_NE(doc, nullptr);
    std::int32_t number = 0;
    std::string name = "Orders.DFD";
    // The first reference added gets number 1, which is the number the entries below use to point
    // at this document.
    doc->TDictDoc::AddDocRef(number, name, "MDFD");
    // The first list holds the parents, kept in Composition, and the second the children, kept in
    // References. Each item is a document number, an object name and a comment.
    addRequirement(*doc, "Core:R1", {{1, "Context", "Billing"}}, {}, "#Details\rPriority: High\r##\r");
    addRequirement(*doc, "Core:R2", {}, {{1, "Context", ""}, {-26, "Customer", ""}});
    doc->fNoteText = "kept notes";
    doc->fRqtDefaults.ErrExtraField = true;
    doc->fRqtDefaults.LastTemplate = "Standard";
    doc->SetTextTemplate(2, "Use Case", "#Description\r##\r");

    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Needs.RQT")), false);
    ASSERT_EQ(LastError, 0);
    const std::string file = readBytes(path("Needs.RQT"));
    // The file type is four characters at byte 8 of the head.
    EXPECT_EQ(file.substr(8, 4), "MRQT");
    const std::size_t body = bodyStart(file);
    // The size is asserted first because the lines below index straight into the bytes.
    ASSERT_GT(file.size(), body + ddblocks::kDictDocStateBytes + rqtdefaults::kBytes);
    const std::size_t settingsAt = body + ddblocks::kDictDocStateBytes;
    // ErrExtraField is the last of the eight switches, at byte 7 of the settings record.
    EXPECT_EQ(std::uint8_t(file[settingsAt + 7]), 1) << "ErrExtraField right after the document state";
    // Slot 638 is LastTemplate; the extra 1 skips its length byte.
    EXPECT_EQ(file.substr(settingsAt + 638 + 1, 8), "Standard");
    // The first entry record follows the settings at once (no dictionary tables between).
    const std::size_t firstEntry = settingsAt + rqtdefaults::kBytes;
    EXPECT_NE(file.find("Core:R1", firstEntry), std::string::npos);
    // The order after the settings is entries, document references, notes. The searches start at
    // the first entry, so a match in an earlier part of the file cannot stand in.
    EXPECT_LT(file.find("Core:R1", firstEntry), file.find("Orders.DFD", firstEntry));
    EXPECT_LT(file.find("Orders.DFD", firstEntry), file.find("kept notes", firstEntry));

    auto back = openFile("Needs.RQT");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fState.NumberOfEntries, 2);
    const TDDEntry *r1 = back->EntryAt(back->TDictDoc::FindEntryID("Core:R1"));
    const TDDEntry *r2 = back->EntryAt(back->TDictDoc::FindEntryID("Core:R2"));
    ASSERT_TRUE(r1 && r2);
    EXPECT_FALSE(r1->IsDictionaryEntry);
    EXPECT_EQ(r1->Definition, "#Details\rPriority: High\r##\r");
    // Composition holds plain bytes while refsOf takes a TypedBlock, so the parents are copied
    // into one. References is such a block already and is passed directly.
    TypedBlock parents;
    AllocBlockCopy(parents, r1->Composition.data(), static_cast<std::int64_t>(r1->Composition.size()));
    // refsOf yields number and name, so the comment "Billing" is not part of this comparison.
    EXPECT_EQ(refsOf(parents), (std::vector<std::pair<std::int16_t, std::string>>{{1, "Context"}}));
    EXPECT_EQ(refsOf(r2->References),
              (std::vector<std::pair<std::int16_t, std::string>>{{1, "Context"}, {-26, "Customer"}}));
    ASSERT_EQ(back->fDocumentReferences.size(), 1u);
    EXPECT_EQ(back->fDocumentReferences[0].FileName, "Orders.DFD");
    EXPECT_EQ(back->fDocumentReferences[0].FileType, "MDFD");
    EXPECT_EQ(back->fNoteText, "kept notes");
    EXPECT_TRUE(back->fRqtDefaults.ErrExtraField);
    EXPECT_EQ(back->fRqtDefaults.LastTemplate, "Standard");
    EXPECT_EQ(back->fState.TextTemplate[1].Name, "Use Case");
    EXPECT_EQ(back->TextTemplateText(2), "#Description\r##\r");
    // FindTemplateField answers 0 for an unknown name. A hit shows that the field table is there
    // after opening, without a separate call to rebuild it.
    EXPECT_NE(FindTemplateField(back->fTemplateFields, "Description"), 0);
}

// Damaged and foreign files are refused with a message; the program goes on and the document
// holds nothing of them.
TEST_F(RqtDocument, DamagedFilesAreRefused)
{
    // One good file is saved once, and each case is a copy with a single fault, so a refusal can
    // be put down to that fault.
    auto doc = newRequirements();
    ASSERT_NE(doc, nullptr);
    addRequirement(*doc, "R1", {}, {}, "text");
    addRequirement(*doc, "R2", {}, {}, "more");
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Good.RQT")), false);
    ASSERT_EQ(LastError, 0);
    const std::string good = readBytes(path("Good.RQT"));
    const std::size_t body = bodyStart(good);
    const std::size_t firstEntry = body + ddblocks::kDictDocStateBytes + rqtdefaults::kBytes;
    doc.reset();

    // The ID of the first entry record (little-endian, at the start of its head).
    const auto withFirstID = [&](std::int32_t id) {
        std::string bytes = good;
        // Writes the number lowest byte first: 1000000 is 0x0F4240 and becomes 40 42 0F 00.
        for (int i = 0; i < 4; ++i)
            bytes[firstEntry + static_cast<std::size_t>(i)] = static_cast<char>((id >> (8 * i)) & 0xFF);
        return bytes;
    };
    const auto withVersion = [&](std::int16_t version) {
        std::string bytes = good;
        bytes[body] = static_cast<char>(version & 0xFF); // Ver opens the state, little-endian
        bytes[body + 1] = static_cast<char>((version >> 8) & 0xFF);
        return bytes;
    };
    struct Case {
        const char *name;
        std::string bytes;
    };
    // Three cases cut the file inside successive parts. ID 2 gives the first entry the number the
    // second one has, so both claim one slot. The last case swaps only the four type characters at
    // byte 8 and keeps the length.
    const Case cases[] = {
        {"cut in the document state", good.substr(0, body + 100)},
        {"cut in the settings record", good.substr(0, body + ddblocks::kDictDocStateBytes + 10)},
        {"cut in the entries", good.substr(0, firstEntry + 20)},
        {"entry ID beyond the table", withFirstID(1000000)},
        {"entry ID zero", withFirstID(0)},
        {"two entries in one slot", withFirstID(2)},
        {"newer program", withVersion(ProgramVersion + 1)},
        {"a dictionary's type", good.substr(0, 8) + "MDIC" + good.substr(12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("Bad.RQT"), c.bytes);
        boxes.clear();
        // The document lives for one pass of the loop, so its slot is free again for the next
        // case.
        auto back = newRequirements();
        ASSERT_NE(back, nullptr);
        back->DoOpen(platform::FilePath::fromFileSystem(path("Bad.RQT")));
        EXPECT_FALSE(OpenSucceeded);
        EXPECT_FALSE(boxes.empty()) << "the refusal is told";
        EXPECT_EQ(back->fFile, nullptr) << "no document stays bound to the file";
    }
}

// Entry counts no document holds are told for what they are, as a dictionary's are: nothing is
// short of memory, and the file is left as it was.
TEST_F(RqtDocument, DamagedEntryCountsAreToldAsDamage)
{
    auto doc = newRequirements();
    ASSERT_NE(doc, nullptr);
    addRequirement(*doc, "R1", {}, {}, "text");
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Good.RQT")), false);
    const std::string good = readBytes(path("Good.RQT"));
    const std::size_t body = bodyStart(good);
    // The good document is freed here; from now on its bytes in memory are all the test needs.
    doc.reset();
    // MaxID and NumberOfEntries of the document state, little-endian.
    const auto with = [&](std::size_t offset, std::int32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[body + offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // Both ends of each count are tried. 0x7FFFFFFF is the largest signed 32-bit number, and
    // 0x100000 is 1048576 entries, a plausible looking number that still exceeds the slots of this
    // document.
    const std::pair<const char *, std::string> cases[] = {
        {"no entry slots", with(10, 0)},
        {"more slots than any document holds", with(10, 0x7FFFFFFF)},
        {"fewer than no entries", with(22, -1)},
        {"more entries than slots", with(22, 0x100000)},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(path("Bad.RQT"), bytes);
        boxes.clear();
        auto back = newRequirements();
        ASSERT_NE(back, nullptr);
        back->DoOpen(platform::FilePath::fromFileSystem(path("Bad.RQT")));
        EXPECT_FALSE(OpenSucceeded);
        // Exactly one message is wanted, and the ASSERT also protects the reads of boxes[0] below.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("DAMAGED DOCUMENT"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("no requirement document holds"), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].find("RAM"), std::string::npos) << boxes[0];
        EXPECT_EQ(readBytes(path("Bad.RQT")), bytes);
    }
}

TEST_F(RqtDocument, TenDocumentsOpenAndAnEleventhIsRefused)
{
    // The vector keeps the documents alive. A document holds its slot until it is destroyed, so
    // the slots fill up as the loop runs.
    std::vector<std::unique_ptr<TRqtDoc>> open;
    for (int i = 0; i < kDocumentSlotCount; ++i) {
        open.push_back(newRequirements());
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_EQ(CountRqtDocs(), kDocumentSlotCount);
    boxes.clear();
    // With all slots taken no document comes back, and the user is told once why.
    EXPECT_EQ(newRequirements(), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Additional concurrent Dictionary or Requirement windows"), std::string::npos);

    // A document freed while another slot is current leaves no slot naming it.
    CurrentRqtSlot = 1;
    // The address is kept as a value to look up after the document is gone; it is not
    // dereferenced.
    TRqtDoc *third = open[2].get();
    open[2].reset();
    EXPECT_EQ(CountRqtDocs(), kDocumentSlotCount - 1);
    // Slots are numbered from 1 and 0 means no slot. The document at index 2 had slot 3, and
    // freeing it leaves slot 1 current.
    EXPECT_EQ(RqtSlots.SlotOf(third), 0);
    EXPECT_EQ(CurrentRqtDoc(), open[0].get());

    // The current slot empty: no current document, whatever the other slots hold.
    CurrentRqtSlot = 3;
    // There is no falling back to another open document, so callers of CurrentRqtDoc must expect
    // null.
    EXPECT_EQ(CurrentRqtDoc(), nullptr);
    // A new document takes the free slot.
    auto again = newRequirements();
    ASSERT_NE(again, nullptr);
    // Slot 3 is the one free slot, and it is also the current one, so the new document becomes
    // current by taking it.
    EXPECT_EQ(RqtSlots.SlotOf(again.get()), 3);
    EXPECT_EQ(CurrentRqtDoc(), again.get());
}

TEST_F(RqtDocument, FindsOpenDocumentsByFileName)
{
    auto first = newRequirements();
    auto second = newRequirements();
    // The name is set directly and no file exists. The search matches the bare file name although
    // the document holds a full path.
    first->fFilename = platform::FilePath::fromFileSystem(path("Alpha.RQT"));
    second->fFilename = platform::FilePath::fromFileSystem(path("Beta.RQT"));
    EXPECT_EQ(FindRqtDocByFileName("Beta.RQT"), second.get());
    EXPECT_EQ(FindRqtDocByFileName("beta.rqt"), nullptr) << "the name is compared exactly";
    EXPECT_EQ(FindRqtDocByFileName("Gamma.RQT"), nullptr);
}

// Entries point at document references by number, so removing one means dropping the items that
// name it and lowering the higher numbers in both lists of every entry.
TEST_F(RqtDocument, DeletingADocumentReferenceRenumbersTheEntriesReferences)
{
    auto doc = newRequirements();
    for (const char *name : {"One.DFD", "Two.DFD", "Three.TXT"}) {
        std::int32_t number = 0;
        std::string n = name;
        doc->TDictDoc::AddDocRef(number, n, std::string(name).find("TXT") != std::string::npos ? "TEXT" : "MDFD");
    }
    // A points at all three documents as parents and at the second as its only child; B points at
    // the third and also has an item numbered -26.
    TDDEntry *a = addRequirement(*doc, "A", {{1, "P1", ""}, {2, "P2", ""}, {3, "P3", ""}}, {{2, "C2", ""}});
    TDDEntry *b = addRequirement(*doc, "B", {{3, "Q3", ""}}, {{-26, "Entry", ""}});

    std::int32_t index = 2;
    std::string name;
    std::string type;
    // The arguments work both ways: index goes in as the number to delete and comes back, with
    // name and type, describing the reference that moved into its place. Here Three.TXT moves from
    // 3 to 2.
    doc->DeleteDocumentReference(index, name, type);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(name, "Three.TXT");
    EXPECT_EQ(type, "TEXT");
    ASSERT_EQ(doc->fDocumentReferences.size(), 2u);
    using Refs = std::vector<std::pair<std::int16_t, std::string>>;
    TypedBlock parentsA;
    AllocBlockCopy(parentsA, a->Composition.data(), static_cast<std::int64_t>(a->Composition.size()));
    // P2 went with its document and P3 was renumbered from 3 to 2; P1 lies below the deleted
    // number and stays.
    EXPECT_EQ(refsOf(parentsA), (Refs{{1, "P1"}, {2, "P3"}}));
    EXPECT_TRUE(a->References.isNull()) << "a list left empty is no list";
    TypedBlock parentsB;
    AllocBlockCopy(parentsB, b->Composition.data(), static_cast<std::int64_t>(b->Composition.size()));
    EXPECT_EQ(refsOf(parentsB), (Refs{{2, "Q3"}}));
    // A negative number does not index the document references, so it is neither dropped nor
    // shifted.
    EXPECT_EQ(refsOf(b->References), (Refs{{-26, "Entry"}}));

    index = 2;
    doc->DeleteDocumentReference(index, name, type);
    // The last reference was deleted, so nothing moved up: index comes back as 0 with an empty
    // name and the type MDFD.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(type, "MDFD");
    EXPECT_TRUE(name.empty());

    index = 5; // out of range: nothing happens
    doc->DeleteDocumentReference(index, name, type);
    EXPECT_EQ(doc->fDocumentReferences.size(), 1u);
}

// Entries that point into a document rely on its kind. While a reference is in use, its type may
// change within a family, as from MERD to CLAS or TEXT to CODE, but not across, as from MDFD to
// SPEC.
TEST_F(RqtDocument, ATypeChangeOfAReferenceInUseStaysInItsFamily)
{
    auto doc = newRequirements();
    std::int32_t number = 0;
    std::string name = "Used.DFD";
    doc->TDictDoc::AddDocRef(number, name, "MDFD");
    addRequirement(*doc, "A", {{1, "Context", ""}}, {});
    struct Case {
        const char *from;
        const char *to;
        bool accepted;
    };
    for (const Case &c : {Case{"MDFD", "SPEC", false}, Case{"MERD", "CLAS", true}, Case{"TEXT", "CODE", true},
                          Case{"TEXT", "MERD", false}, Case{"MDFD", "MDFD", true}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        boxes.clear();
        std::string newType = c.to;
        // The old type is passed in and not taken from the reference, so reference 1 can serve all
        // five cases although it was added as MDFD.
        EXPECT_EQ(doc->CheckDocRefTypeChange(1, c.from, newType), c.accepted);
        // newType goes in and out: a refusal sets it back to the old type, so the caller can
        // simply show what it holds afterwards.
        EXPECT_EQ(newType, c.accepted ? c.to : c.from);
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    }
    // A reference no entry uses may change to anything in an own document.
    std::string newType = "SPEC";
    // Only one reference was added, so no entry points at number 2. The same change from MDFD to
    // SPEC was refused for number 1.
    EXPECT_TRUE(doc->CheckDocRefTypeChange(2, "MDFD", newType));
}

TEST_F(RqtDocument, VerificationSwitchesAreOffWhileAnEntryIsValidated)
{
    auto doc = newRequirements();
    // Both switches are set against their defaults, so the answers below cannot come from the
    // defaults alone.
    doc->fRqtDefaults.ErrEmptyChildField = false;
    doc->fRqtDefaults.ErrMissingField = true;
    struct Case {
        std::int32_t message;
        bool enabled;
    };
    // Each case is a message number and whether verification may report it. 999 shows that a
    // number with no switch of its own counts as enabled.
    for (const Case &c : {Case{363, true}, Case{194, true}, Case{364, false}, Case{543, true}, Case{544, false},
                          Case{545, false}, Case{999, true}})
        EXPECT_EQ(doc->VerifyCheckEnabled(c.message), c.enabled) << c.message;
}

// ValidateEntry returns its verdict in LastError: 0 for a name that may be saved, otherwise a
// message number.
TEST_F(RqtDocument, ValidatesNamesAndRefusesToLoseReferences)
{
    auto doc = newRequirements();
    addRequirement(*doc, "Alpha", {}, {});
    TDDEntry *beta = addRequirement(*doc, "Beta", {}, {});
    TDDEntry *linked = addRequirement(*doc, "Linked", {{1, "Context", ""}}, {});

    // Editing an existing entry, not adding one: the current ID and key tell the validation which
    // entry is being changed, so that its own name is no duplicate.
    doc->NewEntryMode = false;
    doc->CurrentEntryID = beta->ID;
    doc->CurrentEntryKey = beta->Key;
    struct Case {
        const char *name;
        MessageNumber error;
    };
    // An empty name gives 55. "ALPHA" gives 57 because it clashes with the entry added as "Alpha",
    // while "BETA" is the current entry itself and "GAMMA" is free.
    for (const Case &c : {Case{"", 55}, Case{"ALPHA", 57}, Case{"BETA", 0}, Case{"GAMMA", 0}}) {
        doc->ValidateEntry(c.name);
        EXPECT_EQ(LastError, c.error) << c.name;
    }
    // Empty fields are a matter for verification, not for saving.
    EXPECT_TRUE(doc->VerifyCheckEnabled(363)) << "the in-progress mark ends with the validation";

    // Without the reference language, an entry whose references are not shown is not saved.
    doc->CurrentEntryID = linked->ID;
    doc->CurrentEntryKey = linked->Key;
    doc->ValidateEntry("LINKED");
    // kCustomMessage says that the wording is in the global CustomMessage and not under a message
    // number of its own.
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("not available"), std::string::npos);
    // Cleared because the refusal above left it set; otherwise the check after the conversion
    // would see the old error.
    LastError = 0;
    EXPECT_TRUE(doc->TextToReferences("  \r\n", false).isNull());
    EXPECT_EQ(LastError, 0) << "a blank text is no list";
}

TEST_F(RqtDocument, TheDetailsSectionAnswersEntryDetails)
{
    auto doc = newRequirements();
    TDDEntry *entry = addRequirement(*doc, "A", {}, {}, "#Details\rPriority: High\rStatus: Approved\r##\r");
    EXPECT_EQ(doc->GetEntryDetails(entry->ID, "Status"), "Approved");
    // An ID with no entry gives an empty text and no error, so callers cannot tell it from an
    // empty field.
    EXPECT_EQ(doc->GetEntryDetails(entry->ID + 50, "Status"), "");
}

TEST_F(RqtDocument, FindsTheLastReferenceToATarget)
{
    const TypedBlock list = targetList(
        {{1, "Context", "a"}, {2, "Context", ""}, {1, "CONTEXT", "b"}, {1, "Other", ""}});
    // Number and name must both match, the name without regard to case. Items 1 and 3 match, and
    // the answer is the position of the later one, counted from 1.
    EXPECT_EQ(TRqtDoc::FindObjectReference(&list, 1, "context"), 3);
    EXPECT_EQ(TRqtDoc::FindObjectReference(&list, 3, "Context"), 0);
    // A null list is allowed and answers 0, just like a list without a match.
    EXPECT_EQ(TRqtDoc::FindObjectReference(nullptr, 1, "Context"), 0);
}

TEST_F(RqtDocument, TheSettingsGroupOfTheXMLFormRoundTrips)
{
    auto doc = newRequirements();
    doc->fRqtDefaults.ErrEmptyParentField = false;
    doc->fRqtDefaults.WarnOfDupTargetReferences = true;
    doc->fRqtDefaults.VerifyTemplates = "X0";
    doc->fRqtDefaults.LastNamespaceAndGroup = "Core:Billing";
    doc->fState.CaseSensitive = true;
    TXMLNode group;
    doc->WriteDefaultsToXML(group);
    // IterateChildren keeps its place in position, which must start at 0 and be left alone between
    // calls.
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    const TXMLNode *defaults = nullptr;
    while (group.IterateChildren(position, child))
        if (child && child->Tag() == "RQTDefaults")
            defaults = child;
    ASSERT_NE(defaults, nullptr);

    auto back = newRequirements();
    // The node is owned by group, so group has to outlive this reading. The target is a fresh
    // document, whose defaults differ from the values set above.
    back->ReadDefaultsFromXML(*defaults);
    EXPECT_FALSE(back->fRqtDefaults.ErrEmptyParentField);
    EXPECT_TRUE(back->fRqtDefaults.WarnOfDupTargetReferences);
    EXPECT_EQ(back->fRqtDefaults.VerifyTemplates, "X0");
    EXPECT_EQ(back->fRqtDefaults.LastNamespaceAndGroup, "Core:Billing");
    EXPECT_TRUE(back->fState.CaseSensitive) << "the dictionary's keys are read too";
}

TEST_F(RqtDocument, CustomizeVerifyReportsStoresItsSelections)
{
    auto doc = newRequirements();
    doc->SetTextTemplate(3, "Third", "#Details\rOwner: $$String\r##\r");
    doc->SetTextTemplate(7, "Seventh", "#Details\rOwner: $$String\rRisk: $$Integer\r##\r#Notes\r##\r");
    // Slot 1 is the standard template of a new document. The gaps stay gaps: the result holds slot
    // numbers, not positions in a list.
    EXPECT_EQ(rqtverify::UsedTemplateSlots(*doc), (std::vector<int>{1, 3, 7}));
    const std::string selection = rqtverify::TemplateSelection({3, 7});
    // A selection is a text of 100 characters, one for each template slot, with "0" for a slot not
    // chosen. SelectionChecked counts its positions from 1.
    ASSERT_EQ(selection.size(), 100u);
    for (std::size_t i = 1; i <= 100; ++i)
        EXPECT_EQ(rqtverify::SelectionChecked(selection, i), i == 3 || i == 7) << i;
    EXPECT_EQ(rqtverify::TemplateSelection({}), std::string(100, '0'));
    // Fields of several templates are merged in order of appearance. Owner occurs in both but is
    // listed once, and the section Notes counts as a field too.
    EXPECT_EQ(rqtverify::FieldsOfTemplates(*doc, {"Third", "Seventh"}),
              (std::vector<std::string>{"Owner", "Risk", "Notes"}));

    doc->fRqtDefaults.VerifyTemplates = rqtverify::TemplateSelection({7});
    // The marks follow the field list of the chosen templates. For "Seventh" that list is Owner,
    // Risk, Notes, so "0X" checks Risk and leaves the missing third mark unchecked.
    doc->fRqtDefaults.VerifyFields = "0X";
    TCstmRqVDlg dialog;
    dialog.Init(*doc);
    ASSERT_EQ(dialog.FieldCheckListBox->count(), 3);
    EXPECT_EQ(dialog.FieldCheckListBox->item(1)->checkState(), Qt::Checked);
    // The template list shows used slots only, so row 1 is slot 3. "Third" brings just Owner,
    // which is listed already, and the field list therefore stays at three rows.
    dialog.TemplateCheckListBox->item(1)->setCheckState(Qt::Checked); // "Third" joins
    dialog.SelectAllFields(true);
    dialog.ExtraFieldsBox->setChecked(true);
    dialog.Store();
    EXPECT_EQ(doc->fRqtDefaults.VerifyTemplates, rqtverify::TemplateSelection({3, 7}));
    // One mark for each listed field, and not a padded text as for the templates.
    EXPECT_EQ(doc->fRqtDefaults.VerifyFields, "XXX");
    EXPECT_TRUE(doc->fRqtDefaults.ErrExtraField);
}

// Verify Requirements asks its range through the dictionary tools' dialog, as a data dictionary does.
TEST_F(RqtDocument, VerifyRequirementsAsksTheRangeThroughTheSharedDialog)
{
    auto doc = newRequirements();
    ASSERT_NE(doc->EntryApi(), nullptr);
    // The hook is global and may be filled already, so it is emptied first to try the case without
    // a dialog.
    DictionaryCommandHooks.ShowVerifyRqtDialog.Unregister();
    EXPECT_FALSE(doc->EntryApi()->ShowVerifyRqtDialog()) << "without the dialog it says it is not available";
    TDictDoc *asked = nullptr;
    DictionaryCommandHooks.ShowVerifyRqtDialog.Replace([&](TDictDoc &document) {
        asked = &document;
        return true;
    });
    EXPECT_TRUE(doc->EntryApi()->ShowVerifyRqtDialog());
    EXPECT_EQ(asked, doc.get());
    // The registered function refers to the local variable asked, so it must be removed before the
    // test ends; a later call would write to a variable that no longer exists.
    DictionaryCommandHooks.ShowVerifyRqtDialog.Unregister();
}

TEST_F(RqtDocument, AnOldFileTakesItsWindowSettingsFromTheOldFields)
{
    struct Case {
        std::int16_t version;
        std::int16_t width;
        std::string font;
    };
    // The limit lies at 800. Version 799 takes width 300 and Courier from the old fields of the
    // state, and version 800 keeps 222 and Arial from the document information.
    for (const Case &c : {Case{799, 300, "Courier"}, Case{800, 222, "Arial"}}) {
        SCOPED_TRACE(c.version);
        auto doc = newRequirements();
        doc->fDocInfo.ContentsWidth = 222;
        doc->fDocInfo.WindowsStdTextFont = "Arial";
        doc->fState.XEntryListWidth = 300;
        doc->fState.XStdTextFont = "Courier";
        doc->fState.XStdTextSize = 14;
        // The version is set in memory and the save writes it as it stands, which is how the test
        // gets a file that looks old.
        doc->fState.Ver = c.version;
        auto back = reopened(*doc, "Old" + std::to_string(c.version) + ".RQT");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->fDocInfo.ContentsWidth, c.width);
        EXPECT_EQ(back->fDocInfo.WindowsStdTextFont, c.font);
        // The old fields hold a single font name and size. They supply the Windows setting, while
        // the Macintosh font becomes Helvetica.
        if (c.version < 800) {
            EXPECT_EQ(back->fDocInfo.WindowsStdTextSize, 14);
            EXPECT_EQ(back->fDocInfo.MacintoshStdTextFont, "Helvetica");
        }
        EXPECT_EQ(back->fState.Ver, kDictionaryProgramVersion) << "written again as this program's";
    }
}

// A damaged version word: below 1 the file is refused as of an unknown version; an old version
// whose old fields hold no font keeps the document information it was written with.
TEST_F(RqtDocument, ADamagedVersionWordNeitherEmptiesTheTextFontNorOpensSilently)
{
    auto doc = newRequirements();
    ASSERT_NE(doc, nullptr);
    addRequirement(*doc, "R1", {}, {}, "text");
    // Values that differ from the old fields are saved here, so the loop can see whether opening
    // under an old version replaced them.
    doc->fDocInfo.WindowsStdTextFont = "Arial";
    doc->fDocInfo.WindowsStdTextSize = 11;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Good.RQT")), false);
    ASSERT_EQ(LastError, 0);
    const std::string good = readBytes(path("Good.RQT"));
    const std::size_t body = bodyStart(good);
    doc.reset();
    // The values lie on both sides of 1, the lowest version accepted. 700 is 0x02BC and is stored
    // as BC 02; -32768, the lowest 16-bit number, becomes 00 80.
    for (const std::int16_t version :
         {std::int16_t(0), std::int16_t(1), std::int16_t(700), std::int16_t(-32768), std::int16_t(-1)}) {
        SCOPED_TRACE(version);
        std::string bytes = good;
        bytes[body] = static_cast<char>(version & 0xFF);
        bytes[body + 1] = static_cast<char>((version >> 8) & 0xFF);
        writeBytes(path("Damaged.RQT"), bytes);
        boxes.clear();
        auto back = newRequirements();
        ASSERT_NE(back, nullptr);
        back->DoOpen(platform::FilePath::fromFileSystem(path("Damaged.RQT")));
        if (version < 1) {
            EXPECT_FALSE(OpenSucceeded);
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find("unknown version"), std::string::npos) << boxes.back();
        } else {
            EXPECT_TRUE(OpenSucceeded);
            EXPECT_EQ(back->fDocInfo.WindowsStdTextFont, "Arial");
            EXPECT_EQ(back->fDocInfo.WindowsStdTextSize, 11);
        }
        // Neither a refusal nor a successful opening may write to the file.
        EXPECT_EQ(readBytes(path("Damaged.RQT")), bytes);
    }
}

TEST_F(RqtDocument, GroupNamesComeFromTheEntriesOfTheChosenNamespace)
{
    auto doc = newRequirements();
    for (const char *name : {"Core:Billing.Invoice", "Core:Billing.Refund", "Core:Login.Form", "Web:Pages.Home",
                             "Plain.Entry", "Core:NoGroup"})
        ASSERT_NE(doc->AddEntry(name), nullptr) << name;
    // In "Core:Billing.Invoice" the namespace ends at the colon and the group at the dot. Billing
    // is listed once for its two entries, and "Core:NoGroup" adds nothing because it has no dot.
    EXPECT_EQ(GroupNamesInNamespace(*doc, "Core"), (std::vector<std::string>{"Billing", "Login"}));
    EXPECT_EQ(GroupNamesInNamespace(*doc, "Web"), (std::vector<std::string>{"Pages"}));
    // This fixed text selects the entries without a colon, here "Plain.Entry".
    EXPECT_EQ(GroupNamesInNamespace(*doc, "<< No Namespace >>"), (std::vector<std::string>{"Plain"}));
}

// A new document holds the "Standard" template before a file is read into it: a file whose slot 1
// is empty must not inherit it, or the next save writes lengths and texts that disagree.
TEST_F(RqtDocument, AFileWithoutTheStandardTemplateReadsAndSavesAsItIs)
{
    auto doc = newRequirements();
    // Empties the slot that a new document fills with "Standard", while slot 2 stays in use, so
    // the texts in the file begin with the second template.
    doc->SetTextTemplate(1, "", "");
    doc->SetTextTemplate(2, "Other", "#Notes\r##\r");
    auto back = reopened(*doc, "NoStandard.RQT");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TextTemplateText(1), "");
    EXPECT_EQ(back->fState.TextTemplate[0].Len, 0);
    EXPECT_EQ(back->TextTemplateText(2), "#Notes\r##\r");
    // Saving the reopened document once more shows that its lengths and texts still agree: a
    // mismatch would surface in this second file and not in the first.
    auto again = reopened(*back, "NoStandardAgain.RQT");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TextTemplateText(2), "#Notes\r##\r");

    // A slot whose length and text disagree in memory is written as its text.
    back->fState.TextTemplate[1].Len = 3;
    auto third = reopened(*back, "Mended.RQT");
    ASSERT_NE(third, nullptr);
    // The text has 10 characters. Had the save gone by the length of 3, only "#No" would have come
    // back.
    EXPECT_EQ(third->TextTemplateText(2), "#Notes\r##\r");
}
