/*
 * Checks that entries survive being written and read as binary records and as XML, and that bad
 * input is refused. Most binary tests turn an entry into bytes, read them back and write again,
 * since equal bytes prove that nothing was lost. A record is a 42-byte head with lengths, followed
 * by the name, the texts and the reference list. Whether an entry is a dictionary or a requirement
 * entry sets the layout of its references, so InitEntry has to be told before anything is read.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/model/EntryRecord.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// Writes the record into memory. The result may hold zero bytes anywhere, so it is compared by its
// full length and never as a C string.
std::string recordBytes(const TDDEntry &entry)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream stream(&buffer);
    WriteEntryRecord(entry, stream);
    return bytes.toStdString();
}

// Reads one record into a fresh entry. The flag must match the kind of entry that was written,
// because it selects the layout of the references. An exception from the reader passes through to
// the caller.
TDDEntry readRecord(const std::string &bytes, bool dictionary = true)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    TDDEntry entry;
    InitEntry(entry, dictionary);
    ReadEntryRecord(entry, stream);
    return entry;
}

// Each byte goes through unsigned char, since a plain char of 0x80 or more could be negative and
// would spread its sign into the higher bytes. The bytes C6 01 00 00 give 198 + 256 = 454.
std::int32_t le32(const std::string &bytes, std::size_t at)
{
    return static_cast<std::int32_t>(
        static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8
        | static_cast<unsigned char>(bytes[at + 2]) << 16 | static_cast<unsigned char>(bytes[at + 3]) << 24);
}

// The value is made unsigned before shifting, so a negative length can be planted as well: -5
// becomes FB FF FF FF.
void setLE32(std::string &bytes, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST(EntryRecord, AnEmptyEntryIsTheHeadAlone)
{
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 1;
    const std::string bytes = recordBytes(entry);
    // With no name, texts or references the head is all there is, and the lengths checked below
    // are zero.
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4)); // little-endian
    EXPECT_EQ(le32(bytes, 24), 0);
    EXPECT_EQ(le32(bytes, 28), 0);
    EXPECT_EQ(le32(bytes, 32), 0);
    EXPECT_EQ(bytes[38], 0);
}

TEST(EntryRecord, TextsAndReferencesOfBothLayoutsRoundTrip)
{
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 7;
    entry.Weight = 2;
    entry.SelectionID = -1;
    entry.Type = 0x800;
    entry.Name = "ABC";
    entry.Definition = "hello";
    entry.References = entryrefs::NewList(2, true);
    entryrefs::SetEntryReference(entry.References, 1, {3, 14, "Order Entry"});
    entryrefs::SetEntryReference(entry.References, 2, {0, 102, "Customer"});
    const std::string bytes = recordBytes(entry);
    // After the head come 4 bytes of name (a length byte and ABC), 5 of Definition and 454 of
    // references, which is 2 for the count plus 2 x 226.
    EXPECT_EQ(bytes.size(), 42u + 4 + 5 + 454);
    EXPECT_EQ(le32(bytes, 32), 454);
    // The name length in the head includes the length byte, so ABC counts as 4.
    EXPECT_EQ(bytes[38], 4);
    const TDDEntry back = readRecord(bytes);
    EXPECT_EQ(back.Name, "ABC");
    EXPECT_EQ(back.Definition, "hello");
    EXPECT_EQ(back.SelectionID, -1);
    EXPECT_EQ(back.Type, 0x800);
    ASSERT_EQ(entryrefs::Count(back.References, true), 2);
    EXPECT_EQ(entryrefs::GetEntryReference(back.References, 1).TargetString, "Order Entry");
    EXPECT_EQ(entryrefs::GetEntryReference(back.References, 2).ObjectType, 102);
    // Writing the entry again must give the same bytes, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(recordBytes(back), bytes);

    // A requirement entry: parent references in the Composition slot, target references.
    TDDEntry rqt;
    InitEntry(rqt, false);
    rqt.ID = 2;
    rqt.Name = "R1";
    TypedBlock parents = entryrefs::NewList(1, false);
    entryrefs::SetTargetRef(parents, 1, {0, ">R0", "R0"});
    // The Composition of a requirement entry holds the raw bytes of a list. The length is passed
    // along because the block contains zero bytes that would end a C string.
    rqt.Composition.assign(reinterpret_cast<const char *>(parents.data()),
                           static_cast<std::size_t>(parents.allocatedSize()));
    rqt.References = entryrefs::NewList(1, false);
    entryrefs::SetTargetRef(rqt.References, 1, {1, "Diagram|Box", "Box"});
    const TDDEntry rqtBack = readRecord(recordBytes(rqt), false);
    EXPECT_EQ(rqtBack.Composition, rqt.Composition);
    EXPECT_EQ(entryrefs::GetTargetRef(rqtBack.References, 1).Name, "Box");
}

// Names are read into the chunk of the file being read: the longest a record holds and code-page
// bytes keep every byte, and a name changed afterwards leaves the texts read beside it as they were.
TEST(EntryRecord, NamesReadIntoAChunkKeepTheirBytesAndMayBeChangedLater)
{
    // 255 characters is the most a name's length byte can express. The loop fills them with the
    // values 0x80 to 0xFF, starting over after 128.
    std::string longest(255, '\0');
    for (std::size_t i = 0; i < longest.size(); ++i)
        longest[i] = static_cast<char>(0x80 + i % 0x80);
    for (const std::string &name : {"A"s, "Caf\xE9 \x80\xFF"s, "Order'Customer Number Of The Month"s, longest}) {
        SCOPED_TRACE(name.size());
        TDDEntry entry;
        InitEntry(entry, true);
        entry.ID = 3;
        entry.Name = name;
        entry.Definition = "d";
        const std::string bytes = recordBytes(entry);
        TDDEntry back = readRecord(bytes);
        // A name straight from a record is packed, that is, kept in the shared chunk. The edit
        // below gives it text of its own, so the Definition read beside it stays untouched.
        EXPECT_TRUE(back.Name.isPacked());
        EXPECT_EQ(back.Name, name);
        EXPECT_EQ(recordBytes(back), bytes);

        back.Name.edit([](std::string &text) { text += " (renamed)"; });
        EXPECT_FALSE(back.Name.isPacked());
        EXPECT_EQ(back.Name, name + " (renamed)");
        EXPECT_EQ(back.Definition, "d");
        // The old name is put back before writing. The longest one had grown to 265 characters,
        // more than a record can hold.
        back.Name = name;
        EXPECT_EQ(recordBytes(back), bytes);
    }
}

// A list read from a record holds only its bytes up to the last that is not zero: every edit must
// still land as in the list the record was written from.
TEST(EntryRecord, AListReadBackTakesEditsAsTheListItWasWrittenFrom)
{
    // Builds a new entry for every case, so no edit is carried into the next one.
    const auto made = [] {
        TDDEntry entry;
        InitEntry(entry, true);
        entry.ID = 3;
        entry.Name = "Order";
        entry.References = entryrefs::NewList(2, true);
        entryrefs::SetEntryReference(entry.References, 1, {3, 14, "Order Entry"});
        entryrefs::SetEntryReference(entry.References, 2, {1, 11, "Ship"});
        return entry;
    };
    using Edit = std::function<void(TypedBlock &)>;
    const std::pair<const char *, Edit> edits[] = {
        {"nothing", [](TypedBlock &) {}},
        {"a longer last target",
         [](TypedBlock &list) {
             // Grows the last target from 4 to 200 characters, reaching into bytes that the list
             // read back does not hold yet.
             entryrefs::SetEntryReference(list, 2, {1, 11, std::string(200, 'T')});
         }},
        {"a shorter first target",
         [](TypedBlock &list) {
             entryrefs::SetEntryReference(list, 1, {3, 14, "O"});
         }},
        {"a third item",
         [](TypedBlock &list) {
             // The block has to grow to 2 + 3 x 226 = 680 bytes and the count has to be raised
             // before the third item is set, as the item needs both its room and a valid number.
             ASSERT_TRUE(ResizeTypedBlock(list, entryrefs::ListBytes(3, true), kEntryReferenceList));
             list.setInt16At(0, 3);
             entryrefs::SetEntryReference(list, 3, {9, 103, "Third"});
         }},
        {"the bytes in place", [](TypedBlock &list) { list.data()[list.allocatedSize() - 1] = 0; }},
    };
    // The same edit is made to the original list and to the one read back, and both must then
    // write the same bytes.
    for (const auto &[what, edit] : edits) {
        TDDEntry fresh = made();
        TDDEntry back = readRecord(recordBytes(fresh));
        edit(fresh.References);
        edit(back.References);
        EXPECT_EQ(recordBytes(back), recordBytes(fresh)) << what;
        EXPECT_EQ(entryrefs::GetEntryReference(back.References, 2).TargetString,
                  entryrefs::GetEntryReference(fresh.References, 2).TargetString)
            << what;
    }
}

TEST(EntryRecord, AReferenceListOfTwoBytesHoldsNoItems)
{
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 1;
    std::string bytes = recordBytes(entry);
    // This entry has no name or texts, so its record ends with the head and the two bytes appended
    // are the whole list: a count of zero. Such a list is empty but not null.
    setLE32(bytes, 32, 2);
    bytes += std::string(2, '\0');
    const TDDEntry back = readRecord(bytes);
    EXPECT_FALSE(back.References.isNull());
    EXPECT_EQ(entryrefs::Count(back.References, true), 0);
}

// Whatever room a list's block has, the record holds the list's count, never more than the block
// has room for nor below 0, and exactly that many items after it; the record's head says so.
TEST(EntryRecord, AListIsStoredAsItsCountAndThatManyItemsWhateverItsRoom)
{
    // Makes a block of any size with any count, fitting or not, so the writer can be given lists
    // that NewList would not build.
    const auto listOf = [](std::int64_t room, std::int16_t count) {
        TypedBlock list;
        EXPECT_TRUE(AllocBlock(list, room));
        // The count takes two bytes. A block of one byte gets a stray 5 instead, which must not
        // show up in the record.
        if (room >= 2)
            list.setInt16At(0, count);
        else if (room == 1)
            list.setByteAt(0, 5);
        // Puts a different text into each 226-byte stretch, also beyond the count, so an item too
        // many or from the wrong place would show. The step stays the same for requirement lists,
        // where the text serves just as filling.
        for (std::int64_t at = 2; at + 4 < room; at += entryrefs::kEntryReferenceBytes)
            list.setShortStringAt(at + 4, 221, "Target " + std::to_string(at));
        return list;
    };
    struct Case {
        const char *what;
        std::int64_t room;
        std::int16_t count;
        bool dictionary;
        std::int64_t stored; // the count the record holds
    };
    const std::int64_t item = entryrefs::kEntryReferenceBytes;
    const std::int64_t target = entryrefs::kTargetRefBytes;
    // For example, a room of 228 bytes has space for one item, so a count of 3 is stored as 1; a
    // count of -1 in the same room is stored as 0.
    for (const Case &c : std::vector<Case>{
             {"no bytes", 0, 0, true, 0},
             {"one byte", 1, 0, true, 0},
             {"a count alone", 2, 0, true, 0},
             {"two items", 2 + 2 * item, 2, true, 2},
             {"a count beyond the room", 2 + 1 * item, 3, true, 1},
             {"a negative count", 2 + 1 * item, -1, true, 0},
             {"spare room after the items", 2 + 4 * item + 100, 1, true, 1},
             {"many items", 2 + 30 * item, 30, true, 30},
             {"few items in much room", 2 + 30 * item, 2, true, 2},
             {"requirement targets", 2 + 3 * target, 2, false, 2},
             {"many requirement targets", 2 + 20 * target, 20, false, 20},
         }) {
        TDDEntry entry;
        InitEntry(entry, c.dictionary);
        entry.ID = 1;
        entry.Name = "Order";
        entry.Definition = "Kept\r";
        entry.References = listOf(c.room, c.count);
        // Even a block of no bytes is written as a two-byte count of 0, unlike the entry without a
        // list in the first test, whose head gives a length of 0.
        const std::int64_t listBytes = entryrefs::ListBytes(c.stored, c.dictionary);
        std::string expected(static_cast<std::size_t>(listBytes), '\0');
        // Copies no more than the block has. The count is then overwritten with the corrected one,
        // low byte first, and whatever the block could not supply is expected to be zero.
        entry.References.readBytes(0, expected.data(), std::min(listBytes, c.room));
        expected[0] = static_cast<char>(c.stored & 0xFF);
        expected[1] = static_cast<char>(c.stored >> 8);
        if (listBytes > c.room)
            expected.replace(static_cast<std::size_t>(c.room), std::string::npos,
                             static_cast<std::size_t>(listBytes - c.room), '\0');

        std::string bytes = recordBytes(entry);
        // The 6 bytes are the name Order with its length byte, the 5 are the Definition, and the
        // list comes last.
        ASSERT_EQ(bytes.size(), 42u + 6u + 5u + static_cast<std::size_t>(listBytes)) << c.what;
        EXPECT_EQ(le32(bytes, 32), listBytes) << c.what;
        EXPECT_EQ(bytes.substr(42 + 6 + 5), expected) << c.what;
        // Appended after other bytes, the record is the same.
        std::string after = "xyz";
        AppendEntryRecord(entry, after);
        EXPECT_EQ(after, "xyz" + bytes) << c.what;
    }
}

TEST(EntryRecord, ANameOfNoCharactersIsWrittenAsRead)
{
    // NameLength 1 and a length byte of 0: a name block that holds no characters, unlike
    // NameLength 0 (no name at all). Both read as an empty name and must write back as they were.
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 5;
    entry.Definition = "d";
    std::string stored = recordBytes(entry);
    // The head and the single letter of the Definition; there is no name block yet.
    ASSERT_EQ(stored.size(), 43u);
    // Turns the record into one with an empty name block: the head announces one byte, and a
    // length byte of 0 is put in front of the Definition.
    stored[38] = 1;
    stored.insert(42, 1, '\0');
    const TDDEntry back = readRecord(stored);
    EXPECT_EQ(back.Name, "");
    EXPECT_EQ(back.Definition, "d");
    // The entry has to remember that it had a name block, since the name itself is empty in both
    // cases.
    EXPECT_EQ(recordBytes(back), stored);

    const TDDEntry none = readRecord(recordBytes(entry));
    EXPECT_EQ(recordBytes(none), recordBytes(entry));
    // A name given later is written as any other name.
    TDDEntry named = readRecord(stored);
    named.Name = "N";
    // A length byte and the letter N: the earlier empty block leaves no trace.
    EXPECT_EQ(recordBytes(named)[38], 2);
}

TEST(EntryRecord, DamagedRecordsAreRefused)
{
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 1;
    entry.Name = "N";
    entry.Definition = "text";
    entry.References = entryrefs::NewList(1, true);
    // A sound record that holds a name, a Definition and one reference, so every case below
    // damages just one field of it.
    const std::string good = recordBytes(entry);
    struct Case {
        const char *what;
        std::size_t at;
        std::int32_t value;
        bool sixteen;
    } cases[] = {
        {"negative Definition length", 24, -5, false},
        {"Definition beyond the record", 24, 1000000, false},
        {"reference length not 2 + 226 x count", 32, 230, false},
        {"negative reference length", 32, -2, false},
        {"name longer than a short string", 38, 300, true},
        {"negative name length", 38, -1, true},
    };
    for (const Case &c : cases) {
        std::string bytes = good;
        if (c.sixteen) {
            // The name length is a 16-bit field, so only two bytes are changed: 300 becomes 2C 01,
            // and -1 becomes FF FF.
            bytes[c.at] = static_cast<char>(c.value & 0xFF);
            bytes[c.at + 1] = static_cast<char>((c.value >> 8) & 0xFF);
        } else {
            setLE32(bytes, c.at, c.value);
        }
        EXPECT_THROW(readRecord(bytes), MyException) << c.what;
    }
    // The cuts fall inside the head, right after it while its lengths still promise more, and one
    // byte before the end of the reference list.
    for (std::size_t cutAt : {std::size_t(10), std::size_t(42), good.size() - 1})
        EXPECT_THROW(readRecord(good.substr(0, cutAt)), MyException) << cutAt;
}

// Returns the first element under the document; children are counted from 1. The pointer leads
// into the tree, which the caller has to keep alive.
TXMLNode *parseEntry(TXMLNode &tree, const std::string &xml)
{
    tree.ReadXMLFromText(xml);
    return tree.ChildAt(1);
}

TEST(EntryXML, ReferenceCountsAgainstChildren)
{
    TXMLNode tree(kXmlDocument);
    TXMLNode *element =
        parseEntry(tree, "<Entry ID=\"1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\">"
                         "<Name>E</Name>"
                         "<References Count=\"3\"><Target ReferenceID=\"1\" ObjectType=\"2\" TargetString=\"a\"/>"
                         "<Target ReferenceID=\"1\" ObjectType=\"3\" TargetString=\"b\"/></References></Entry>");
    ASSERT_NE(element, nullptr);
    TDDEntry entry;
    InitEntry(entry, true);
    ReadEntryXML(entry, *element);
    // The Count attribute decides the size of the list. It says 3 but there are two Target
    // elements, so the third item stays empty.
    ASSERT_EQ(entryrefs::Count(entry.References, true), 3);
    EXPECT_EQ(entryrefs::GetEntryReference(entry.References, 2).TargetString, "b");
    EXPECT_EQ(entryrefs::GetEntryReference(entry.References, 3).TargetString, "");

    TXMLNode tree2(kXmlDocument);
    TXMLNode *one = parseEntry(
        tree2, "<Entry ID=\"1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\">"
               "<References Count=\"1\"><Target ReferenceID=\"1\" ObjectType=\"2\" TargetString=\"a\"/>"
               "<Other/><Target ReferenceID=\"1\" ObjectType=\"3\" TargetString=\"b\"/></References></Entry>");
    TDDEntry entry2;
    InitEntry(entry2, true);
    // Cleared first, so the code checked below can only come from this read.
    LastError = 0;
    ReadEntryXML(entry2, *one);
    EXPECT_EQ(entryrefs::Count(entry2.References, true), 1);
    EXPECT_EQ(entryrefs::GetEntryReference(entry2.References, 1).TargetString, "a");
    // One item was announced but a second Target follows. The extra one is dropped and reported
    // through LastError, without ending the read.
    EXPECT_EQ(LastError, 2743);
    LastError = 0;
}

TEST(EntryXML, BadAttributesEndTheRead)
{
    // In turn: an ID that is not a number, a missing Weight, a negative reference count and one
    // far too large. Each must throw and not fall back to a default value.
    for (const char *xml : {
             "<Entry ID=\"x1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\"></Entry>",
             "<Entry ID=\"1\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\"></Entry>",
             "<Entry ID=\"1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\"><References "
             "Count=\"-4\"/></Entry>",
             "<Entry ID=\"1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\"><References "
             "Count=\"9999999\"/></Entry>",
         }) {
        TXMLNode tree(kXmlDocument);
        TXMLNode *element = parseEntry(tree, xml);
        ASSERT_NE(element, nullptr) << xml;
        TDDEntry entry;
        InitEntry(entry, true);
        EXPECT_THROW(ReadEntryXML(entry, *element), XmlConversionError) << xml;
    }
}

TEST(EntryXML, TextsWithMarkupAndRequirementParentsRoundTrip)
{
    TDDEntry entry;
    InitEntry(entry, true);
    entry.ID = 3;
    entry.Weight = 2;
    entry.Name = "a<b & c";
    // Awkward text for XML: markup characters, the sequence that ends a CDATA section, and bare
    // carriage returns, which XML parsers normally turn into line feeds. All of it has to come
    // back unchanged.
    entry.Definition = "x < y\rsecond & last line]]>\r";
    entry.Composition = "^Base\r";
    TXMLNode entries(kXmlElement);
    WriteEntryXML(entry, entries);
    // The document written lives only inside the lambda, so nothing but its text reaches the
    // reading side.
    const std::string text = [&] {
        TXMLNode doc(kXmlDocument);
        TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
        root->SetAttribute("Name", "Entries");
        WriteEntryXML(entry, *root);
        return doc.WriteXMLToText();
    }();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(text);
    // The first step goes to the Entries element, the second to the entry inside it.
    TXMLNode *element = tree.ChildAt(1)->ChildAt(1);
    ASSERT_NE(element, nullptr);
    TDDEntry back;
    InitEntry(back, true);
    ReadEntryXML(back, *element);
    EXPECT_EQ(back.Name, entry.Name);
    EXPECT_EQ(back.Definition, entry.Definition);
    EXPECT_EQ(back.Composition, entry.Composition);

    // A requirement entry keeps its parent references from XML to the binary record.
    TDDEntry rqt;
    InitEntry(rqt, false);
    rqt.ID = 4;
    TypedBlock parents = entryrefs::NewList(2, false);
    entryrefs::SetTargetRef(parents, 1, {0, ">R0", "R0"});
    entryrefs::SetTargetRef(parents, 2, {2, "doc|x", "x"});
    rqt.Composition.assign(reinterpret_cast<const char *>(parents.data()),
                           static_cast<std::size_t>(parents.allocatedSize()));
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Entries");
    WriteEntryXML(rqt, *root);
    TXMLNode tree2(kXmlDocument);
    tree2.ReadXMLFromText(doc.WriteXMLToText());
    TDDEntry rqtBack;
    InitEntry(rqtBack, false);
    ReadEntryXML(rqtBack, *tree2.ChildAt(1)->ChildAt(1));
    EXPECT_EQ(rqtBack.Composition, rqt.Composition);
    // Carries the entry on from XML through a binary record, so the parent references must have
    // come back as exact list bytes and not just as similar text.
    EXPECT_EQ(readRecord(recordBytes(rqtBack), false).Composition, rqt.Composition);
}

} // namespace
