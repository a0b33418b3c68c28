/*
 * Turns one entry into its binary record or its XML element and back. On the binary way out
 * EntryRecordRoom gives an upper bound, PutEntryRecord fills the buffer and AppendEntryRecord
 * trims it to the bytes used; on the way in takeHead reads the fixed head and takeParts cuts the
 * variable parts in stored order. IsDictionaryEntry must be set before reading, because it chooses
 * the layout of the reference lists and decides whether Composition is text or a stored list of
 * parents. The XML side carries the same fields as attributes and child elements, and converts
 * line ends on the way.
 */
#include "dictionary/model/EntryRecord.h"

#include "dictionary/model/TDDEntry.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/xml/XMLNode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

constexpr MessageNumber kUnexpectedXMLData = 2743;
constexpr std::int64_t kMaxNameRecordBytes = 256; // a length byte and at most 255 characters

// Shifts on the unsigned value fix the byte order whatever the host uses: 258 is stored as 2, 1,
// 0, 0.
void putLE32(std::uint8_t *at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v >> 16);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

void putLE16(std::uint8_t *at, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

// Each byte is widened to unsigned 32 bits before its shift, so the top byte never moves into the
// sign bit of an int. Four bytes of 255 come back as -1, which is how a negative length shows
// itself to the checks further on.
std::int32_t getLE32(const std::uint8_t *at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8
                                     | static_cast<std::uint32_t>(at[2]) << 16
                                     | static_cast<std::uint32_t>(at[3]) << 24);
}

std::int16_t getLE16(const std::uint8_t *at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
}

// The list as stored: its count (never more than the block holds) and that many items.
std::string listBytes(const TypedBlock &list, bool dictionary)
{
    if (list.isNull())
        return {};
    const std::int64_t count = entryrefs::Count(list, dictionary);
    std::string bytes(static_cast<std::size_t>(entryrefs::ListBytes(count, dictionary)), '\0');
    list.readBytes(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // The count just worked out replaces the one copied from the block, so that the head agrees
    // with the items that follow, as listLengthAgrees demands on reading.
    putLE16(reinterpret_cast<std::uint8_t *>(bytes.data()), static_cast<std::int16_t>(count));
    return bytes;
}

// A stored list's length must be exactly its head and the items its count names.
bool listLengthAgrees(std::string_view bytes, bool dictionary)
{
    // Fewer than two bytes cannot hold the count, and reading it would run past the end.
    if (bytes.size() < 2)
        return false;
    const std::int16_t count = getLE16(reinterpret_cast<const std::uint8_t *>(bytes.data()));
    // A negative count is refused before it reaches the size calculation. The sizes must be equal:
    // bytes left over are refused just as missing ones are.
    return count >= 0 && static_cast<std::int64_t>(bytes.size()) == entryrefs::ListBytes(count, dictionary);
}

// Steps to the next element or CDATA child, passing over other kinds of node, and returns null at
// the end. The caller keeps `position` between calls and starts it at 0. CDATA has to count here
// because WriteEntryXML writes its longer texts as such nodes.
const TXMLNode *nextElement(const TXMLNode &parent, std::int32_t &position)
{
    TXMLNode *child = nullptr;
    while (parent.IterateChildren(position, child)) {
        if (child && (child->fNodeType == kXmlElement || child->fNodeType == kXmlCDATA))
            return child;
    }
    return nullptr;
}

// Reads a "ParentReferences" or "References" element into a list of its "Count" items.
TypedBlock readReferenceList(const TXMLNode &element, bool dictionary, const std::string &owner)
{
    const std::int32_t count = RequiredIntAttribute(element, "Count");
    if (count < 0 || count > entryrefs::kMaxCount)
        throw XmlConversionError("\"Count\" of \"" + element.Tag() + "\" is out of range: " + std::to_string(count));
    // The list gets its full size from "Count" before any target is read, so the loop below must
    // not set an item beyond it.
    TypedBlock list = entryrefs::NewList(count, dictionary);
    std::int64_t item = 0;
    std::int32_t position = 0;
    while (const TXMLNode *target = nextElement(element, position)) {
        // A foreign child leaves its message number in LastError but does not stop the reading,
        // and it takes no item number.
        if (target->Tag() != "Target") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        // Targets beyond the stated count are ignored: with a "Count" of 2 the third one makes
        // item 3 and ends the loop. When there are fewer, the remaining items stay as NewList made
        // them.
        if (++item > count)
            break;
        // The two kinds of list differ in their items: a dictionary reference has an object type,
        // the other kind has a target name instead.
        if (dictionary) {
            entryrefs::EntryReference ref;
            ref.ReferenceID = static_cast<std::int16_t>(RequiredIntAttribute(*target, "ReferenceID"));
            ref.ObjectType = static_cast<std::int16_t>(RequiredIntAttribute(*target, "ObjectType"));
            ref.TargetString = FittingXmlName(target->Attribute("TargetString"), 220,
                                              "\"TargetString\" of reference " + std::to_string(item) + " of " + owner);
            entryrefs::SetEntryReference(list, item, ref);
        } else {
            entryrefs::TargetRef ref;
            ref.DocRefID = static_cast<std::int16_t>(RequiredIntAttribute(*target, "ReferenceID"));
            const std::string where = " of reference " + std::to_string(item) + " of " + owner;
            ref.TargetStr = FittingXmlName(target->Attribute("TargetString"), 220, "\"TargetString\"" + where);
            ref.Name = FittingXmlName(target->Attribute("TargetName"), kKeyStringLength, "\"TargetName\"" + where);
            entryrefs::SetTargetRef(list, item, ref);
        }
    }
    return list;
}

// Writes what readReferenceList reads. "Count" comes from the same number that bounds the loop, so
// it matches the targets written; items are numbered from 1.
void writeReferenceList(TXMLNode &parent, const char *tag, const TypedBlock &list, bool dictionary)
{
    const std::int64_t count = entryrefs::Count(list, dictionary);
    TXMLNode *element = parent.CreateChildNodeNameValue(tag, {});
    element->SetAttribute("Count", std::to_string(count));
    for (std::int64_t i = 1; i <= count; ++i) {
        TXMLNode *target = element->CreateChildNodeNameValue("Target", {});
        if (dictionary) {
            const entryrefs::EntryReference ref = entryrefs::GetEntryReference(list, i);
            target->SetAttribute("ReferenceID", std::to_string(ref.ReferenceID));
            target->SetAttribute("ObjectType", std::to_string(ref.ObjectType));
            target->SetAttribute("TargetString", ref.TargetString);
        } else {
            const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
            target->SetAttribute("ReferenceID", std::to_string(ref.DocRefID));
            // A constant, since this kind of item has no object type; readReferenceList does not
            // look at the attribute for such a list.
            target->SetAttribute("ObjectType", "0");
            target->SetAttribute("TargetString", ref.TargetStr);
            target->SetAttribute("TargetName", ref.Name);
        }
    }
}

// Empty bytes give a block that was never allocated.
TypedBlock blockOf(std::string_view bytes)
{
    TypedBlock block;
    if (!bytes.empty())
        AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

} // namespace

// Adds a line feed after each carriage return that lacks one, so a pair already there is not
// doubled: "a\rb\r\nc" becomes "a\r\nb\r\nc". A line feed standing alone passes through unchanged.
std::string TextToCRLF(const std::string &text)
{
    std::string out;
    // Room for one added line feed in every 32 characters; a text with shorter lines still works,
    // the string just grows.
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out.push_back('\n');
    }
    return out;
}

// Both a CR LF pair and a lone line feed become one carriage return, so "a\r\nb\nc" gives
// "a\rb\rc". Text whose line ends are all lone carriage returns survives TextToCRLF and this
// unchanged.
std::string TextToCR(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.push_back('\r');
            // Steps over the line feed of the pair, which would otherwise become a second line
            // end.
            ++i;
        } else if (text[i] == '\n') {
            out.push_back('\r');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string FittingXmlName(const std::string &value, std::size_t limit, const std::string &field)
{
    // The limit is inclusive and counts bytes, not letters.
    if (value.size() <= limit)
        return value;
    CustomMessage = "NAME TOO LONG" + MessageSeparator + "The " + field + " records at most " + std::to_string(limit)
                    + " bytes, and the file gives " + std::to_string(value.size())
                    + " (each letter beyond Windows-1252 takes several):\r\r" + value
                    + "\r\rCut, it would name something else.  Nothing was read from the document; shorten the name "
                      "where the file was written and read it again.";
    LastError = kCustomMessage;
    throw XmlConversionError(CustomMessage);
}

std::int32_t RequiredIntAttribute(const TXMLNode &node, const char *name)
{
    std::string value;
    node.GetAttribute(name, value);
    std::int64_t number = 0;
    const char *first = value.data();
    const char *last = value.data() + value.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over here. A
    // plus with nothing after it leaves an empty range, which is refused below.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    // Parsing in 64 bits lets 3000000000 be read in full and then refused by the range test. The
    // test of `end` refuses trailing characters, as in "12x"; a leading blank already fails in
    // from_chars, which skips none.
    if (value.empty() || error != std::errc() || end != last || number < INT32_MIN || number > INT32_MAX)
        throw XmlConversionError("'" + value + "' is not a valid integer value for \"" + name + "\" of \"" + node.Tag()
                                 + "\"");
    return static_cast<std::int32_t>(number);
}

namespace {

// The name as stored: a length byte and at most 255 characters, or nothing at all (an empty name
// has its length byte only when it was read so).
std::size_t storedNameLength(const TDDEntry &entry)
{
    // The length has to fit its one byte, so a longer name is cut to its first 255 bytes in the
    // record.
    return std::min<std::size_t>(entry.Name.size(), 255);
}

// Keeps two forms of an empty name apart: a name field of 0 bytes, and one of 1 byte holding the
// length 0. Each is written back as it was read.
bool nameStored(const TDDEntry &entry, std::size_t nameLength)
{
    return nameLength > 0 || entry.EmptyNameStored;
}

// A list larger than this is not copied whole to find its count: the count is read first, so that
// a list of much room and few items costs only its items.
constexpr std::int64_t kWholeListCopyBytes = 4096;

// Taken as a view: the texts are compact texts, and a std::string parameter would copy each one
// into a heap block of its own for every record written.
std::uint8_t *putText(std::uint8_t *at, std::string_view text)
{
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The stored list at `at`, which has room for the list whole when it is small: its count (never
// more than the block holds) and that many items. Returns the bytes the list takes.
std::size_t putReferenceList(const TypedBlock &list, bool dictionary, std::uint8_t *at)
{
    const std::int64_t room = list.allocatedSize();
    std::int64_t count = 0;
    if (room <= kWholeListCopyBytes) {
        // One copy of the whole list, whose head then gives the count.
        if (room > 0)
            list.readBytes(0, at, room);
        // The stored count is held between 0 and the items that fit: a head that says 9 in a block
        // with room for 5 gives 5. A block too small for a head counts as an empty list.
        if (room >= entryrefs::kHead)
            count = std::clamp<std::int64_t>(getLE16(at), 0,
                                             (room - entryrefs::kHead) / entryrefs::ItemBytes(dictionary));
    } else {
        count = entryrefs::Count(list, dictionary);
    }
    const std::int64_t bytes = entryrefs::ListBytes(count, dictionary);
    // A large list is copied just as far as its counted items reach.
    if (room > kWholeListCopyBytes)
        list.readBytes(0, at, bytes);
    // Written last, because the copy above has put the block's own count in these two bytes.
    putLE16(at, static_cast<std::int16_t>(count));
    return static_cast<std::size_t>(bytes);
}

} // namespace

// Must never come out below what PutEntryRecord touches, so a change to the layout has to be made
// in both. For a name of 4 characters, a definition of 10, no composition and no list it gives 42
// + 5 + 10 = 57.
std::size_t EntryRecordRoom(const TDDEntry &entry)
{
    const std::size_t nameLength = storedNameLength(entry);
    std::size_t room = static_cast<std::size_t>(kEntryRecordHeadBytes)
                       + (nameStored(entry, nameLength) ? nameLength + 1 : 0) + entry.Definition.size()
                       + entry.Composition.size();
    if (!entry.References.isNull()) {
        const std::int64_t list = entry.References.allocatedSize();
        // The list is copied whole when it is small, and needs at least its count when it is not.
        room += static_cast<std::size_t>(std::max<std::int64_t>(
            list <= kWholeListCopyBytes
                ? list
                : entryrefs::ListBytes(entryrefs::Count(entry.References, entry.IsDictionaryEntry),
                                       entry.IsDictionaryEntry),
            entryrefs::kHead));
    }
    return room;
}

// Writes head and parts in one pass without checking the room at `out`. The reference list must
// remain the last part: putReferenceList may copy more bytes than it reports, and behind the list
// they fall into spare room instead of over another part.
std::size_t PutEntryRecord(const TDDEntry &entry, std::uint8_t *out)
{
    const std::size_t nameLength = storedNameLength(entry);
    const bool withName = nameStored(entry, nameLength);
    putLE32(&out[0], entry.ID);
    putLE32(&out[4], entry.Weight);
    putLE32(&out[8], entry.LeftID);
    putLE32(&out[12], entry.RightID);
    putLE32(&out[16], entry.SelectionID);
    putLE32(&out[20], entry.Type);
    putLE32(&out[24], static_cast<std::int32_t>(entry.Definition.size()));
    putLE32(&out[28], static_cast<std::int32_t>(entry.Composition.size()));
    // These two bytes and the two at 40 are not read by takeHead; they are zeroed so that nothing
    // left in the caller's buffer gets into the record.
    std::memset(&out[36], 0, 2);
    // Counts the length byte as well: a name of 2 characters gives 3 here, and 0 means no name
    // block at all.
    putLE16(&out[38], static_cast<std::int16_t>(withName ? nameLength + 1 : 0));
    std::memset(&out[40], 0, 2);
    std::uint8_t *at = out + kEntryRecordHeadBytes;
    if (withName) {
        *at++ = static_cast<std::uint8_t>(nameLength);
        if (nameLength > 0)
            std::memcpy(at, entry.Name.data(), nameLength);
        at += nameLength;
    }
    at = putText(at, entry.Definition);
    at = putText(at, entry.Composition);
    // No list at all stores nothing; a list stores at least its count.
    const std::size_t references = entry.References.isNull()
                                       ? 0
                                       : putReferenceList(entry.References, entry.IsDictionaryEntry, at);
    // Filled in last, since the length is known only after the list has been written.
    putLE32(&out[32], static_cast<std::int32_t>(references));
    return static_cast<std::size_t>(at - out) + references;
}

void AppendEntryRecord(const TDDEntry &entry, std::string &out)
{
    const std::size_t at = out.size();
    // Grows to the upper bound first and then cuts back to the bytes really written, so spare
    // bytes of a copied list do not stay in `out`. The offset is kept, not a pointer, because the
    // first resize may move the buffer.
    out.resize(at + EntryRecordRoom(entry));
    out.resize(at + PutEntryRecord(entry, reinterpret_cast<std::uint8_t *>(out.data() + at)));
}

// Builds the whole record in memory so that the stream gets it in a single write.
void WriteEntryRecord(const TDDEntry &entry, BinaryStream &stream)
{
    std::string record;
    AppendEntryRecord(entry, record);
    stream.writeBytes(record);
}

namespace {

// The lengths as the head states them, in bytes. The name's includes its length byte.
struct RecordLengths {
    std::int32_t definition = 0;
    std::int32_t composition = 0;
    std::int32_t references = 0;
    std::int16_t name = 0;
};

// The head's own fields into the entry, its lengths checked for sign and the name's for its limit.
RecordLengths takeHead(TDDEntry &entry, const std::uint8_t *head)
{
    entry.ID = getLE32(&head[0]);
    entry.Weight = getLE32(&head[4]);
    entry.LeftID = getLE32(&head[8]);
    entry.RightID = getLE32(&head[12]);
    entry.SelectionID = getLE32(&head[16]);
    entry.Type = getLE32(&head[20]);
    RecordLengths lengths;
    lengths.definition = getLE32(&head[24]);
    lengths.composition = getLE32(&head[28]);
    lengths.references = getLE32(&head[32]);
    lengths.name = getLE16(&head[38]);
    // Only the name's length is checked here; the other three may still be negative and are tested
    // before use. The entry's numbers have already been set, so a raise leaves it partly filled.
    if (lengths.name < 0 || lengths.name > kMaxNameRecordBytes)
        RaiseMyException("ReadStrFromDisk Failed");
    return lengths;
}

// The parts after the head, from `bytes` at `at`; every length is checked against what is left.
void takeParts(TDDEntry &entry, const RecordLengths &lengths, std::string_view bytes, std::size_t &at)
{
    // Cuts the next part and moves `at` past it, so the calls below must keep the stored order:
    // definition, composition, references. Since `at` never passes the end, the subtraction cannot
    // wrap.
    const auto part = [&](std::int32_t length) -> std::string_view {
        if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - at)
            RaiseMyException("Read Failed");
        const std::string_view text = bytes.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        return text;
    };
    entry.Name.clear();
    entry.EmptyNameStored = false;
    if (lengths.name > 0) {
        if (static_cast<std::size_t>(lengths.name) > bytes.size() - at)
            RaiseMyException("ReadStrFromDisk Failed");
        // For a name field of 5 the length byte must be 4; any other value, or a zero byte among
        // the characters, raises.
        const std::size_t length = static_cast<unsigned char>(bytes[at]);
        // The writer stores the length byte and exactly that many characters.
        if (length + 1 != static_cast<std::size_t>(lengths.name)
            || bytes.substr(at + 1, length).find('\0') != std::string_view::npos)
            RaiseMyException("ReadStrFromDisk Failed");
        entry.Name.assignPacked(bytes.substr(at + 1, length));
        // Remembers a length byte of 0, so that nameStored writes it again.
        entry.EmptyNameStored = length == 0;
        at += static_cast<std::size_t>(lengths.name);
    }
    entry.Definition.assignPacked(part(lengths.definition));
    entry.Composition.assignPacked(part(lengths.composition));
    // Outside a dictionary the composition is itself a stored list, so it has to pass the list
    // check too; an empty one means no list.
    if (!entry.IsDictionaryEntry && !entry.Composition.empty() && !listLengthAgrees(entry.Composition, false))
        RaiseMyException("Read Failed");
    const std::string_view references = part(lengths.references);
    if (!references.empty() && !listLengthAgrees(references, entry.IsDictionaryEntry))
        RaiseMyException("Read Failed");
    // Most of a stored list is the unused room of its texts: only the bytes before it are held.
    if (!entry.References.isNull())
        entry.References.reset();
    if (!references.empty())
        AllocBlockCopyCompact(entry.References, references.data(), static_cast<std::int64_t>(references.size()));
    entry.DropCompositionNames();
    entry.ChangeCount = 0;
}

} // namespace

// Reads the head, checks the lengths, then fetches the rest of the record in one piece for
// takeParts.
void ReadEntryRecord(TDDEntry &entry, BinaryStream &stream)
{
    std::array<std::uint8_t, kEntryRecordHeadBytes> head{};
    stream.requireBytes(kEntryRecordHeadBytes);
    stream.readBytes(head.data(), kEntryRecordHeadBytes);
    const RecordLengths lengths = takeHead(entry, head.data());
    // Asked for separately, so that a stream ending inside the name raises the name's own message.
    stream.requireBytes(lengths.name, "ReadStrFromDisk Failed");
    // Must come before the sum: lengths of 100 and -100 would cancel out and let the total pass.
    if (lengths.definition < 0 || lengths.composition < 0 || lengths.references < 0)
        RaiseMyException("Read Failed");
    // The first term is widened so that the whole sum is made in 64 bits; three lengths near the
    // top of their range would overflow 32.
    const std::int64_t rest = std::int64_t(lengths.name) + lengths.definition + lengths.composition
                              + lengths.references;
    // Checked before the read, so that a damaged length does not ask for a huge string.
    stream.requireBytes(rest);
    const std::string bytes = stream.readByteString(rest);
    std::size_t at = 0;
    takeParts(entry, lengths, bytes, at);
}

void ReadEntryRecord(TDDEntry &entry, std::string_view bytes, std::size_t &at)
{
    // The first test guards the second, whose unsigned subtraction would wrap if `at` lay beyond
    // the end.
    if (at > bytes.size() || bytes.size() - at < static_cast<std::size_t>(kEntryRecordHeadBytes))
        RaiseMyException("Read Failed");
    const RecordLengths lengths = takeHead(entry, reinterpret_cast<const std::uint8_t *>(bytes.data() + at));
    // `at` belongs to the caller and moves at once, so after a raise in takeParts it may stand
    // anywhere past the head.
    at += static_cast<std::size_t>(kEntryRecordHeadBytes);
    takeParts(entry, lengths, bytes, at);
}

// Applies the same two name rules as takeParts, but returns a description instead of raising.
std::string EntryRecordNameFault(std::string_view record)
{
    if (record.size() < static_cast<std::size_t>(kEntryRecordHeadBytes))
        return {};
    const auto *head = reinterpret_cast<const std::uint8_t *>(record.data());
    const std::int16_t nameBytes = getLE16(&head[38]);
    const std::string_view block = record.substr(static_cast<std::size_t>(kEntryRecordHeadBytes));
    // A name field that is zero, negative or longer than the record is not described here and
    // gives an empty answer, as a record shorter than the head does. Past this point the block has
    // at least its length byte.
    if (nameBytes <= 0 || static_cast<std::size_t>(nameBytes) > block.size())
        return {};
    const std::size_t length = static_cast<unsigned char>(block[0]);
    const std::string_view stored = block.substr(1, static_cast<std::size_t>(nameBytes) - 1);
    // At most 60 bytes are shown, with zero bytes turned into blanks so that the message stays
    // readable.
    std::string shown(stored.substr(0, 60));
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    const std::string who = "the name of the entry with ID " + std::to_string(getLE32(&head[0])) + " (\"" + shown
                            + "\")";
    // With a name field of 5 and a length byte of 3, the text speaks of a length of 3 for the 4
    // characters held.
    if (length != stored.size())
        return who + " gives a length of " + std::to_string(length) + " for the " + std::to_string(stored.size())
               + " characters its record holds";
    if (stored.find('\0') != std::string_view::npos)
        return who + " holds a zero byte, which no name has";
    return {};
}

void WriteEntryXML(const TDDEntry &entry, TXMLNode &entries)
{
    TXMLNode *element = entries.CreateChildNodeNameValue("Entry", {});
    element->SetAttribute("ID", std::to_string(entry.ID));
    element->SetAttribute("Weight", std::to_string(entry.Weight));
    element->SetAttribute("LeftID", std::to_string(entry.LeftID));
    element->SetAttribute("RightID", std::to_string(entry.RightID));
    element->SetAttribute("SelectionID", std::to_string(entry.SelectionID));
    element->SetAttribute("Type", std::to_string(entry.Type));
    element->CreateChildNodeNameValue("Name", entry.Name);
    if (entry.IsDictionaryEntry) {
        element->CreateChildCDATANodeNameValue("Composition", TextToCRLF(entry.Composition));
    } else {
        // Here the composition holds the bytes of a parent list, so it is put into a block for the
        // list functions. An entry without parents gets no element.
        const TypedBlock parents = blockOf(entry.Composition);
        if (entryrefs::Count(parents, false) >= 1)
            writeReferenceList(*element, "ParentReferences", parents, false);
    }
    element->CreateChildCDATANodeNameValue("Definition", TextToCRLF(entry.Definition));
    if (entryrefs::Count(entry.References, entry.IsDictionaryEntry) != 0)
        writeReferenceList(*element, "References", entry.References, entry.IsDictionaryEntry);
    // Written just for an entry that has a member record.
    if (entry.Member)
        element->CreateChildCDATANodeNameValue("MemberRecord", TextToCRLF(FormatMemberRecord(*entry.Member)));
}

// The attributes are read first and are all required. Children may come in any order, unknown tags
// are passed over, and if a tag repeats the later one replaces the earlier. A raise midway leaves
// the entry partly filled.
void ReadEntryXML(TDDEntry &entry, const TXMLNode &element)
{
    entry.ID = RequiredIntAttribute(element, "ID");
    entry.Weight = RequiredIntAttribute(element, "Weight");
    entry.LeftID = RequiredIntAttribute(element, "LeftID");
    entry.RightID = RequiredIntAttribute(element, "RightID");
    entry.SelectionID = RequiredIntAttribute(element, "SelectionID");
    entry.Type = RequiredIntAttribute(element, "Type");
    // The entry as a message names it: by its name once that is read, else by its ID.
    const auto owner = [&entry] {
        return entry.Name.empty() ? "the entry with ID " + std::to_string(entry.ID)
                                  : "the entry \"" + entry.Name + "\"";
    };
    std::int32_t position = 0;
    while (const TXMLNode *child = nextElement(element, position)) {
        const std::string tag = child->Tag();
        if (tag == "Name") {
            entry.Name = FittingXmlName(child->GetValue(), 255, "\"Name\" of " + owner());
        } else if (tag == "Composition") {
            entry.Composition = TextToCR(child->GetValue());
            entry.DropCompositionNames();
        } else if (tag == "Definition") {
            entry.Definition = TextToCR(child->GetValue());
        } else if (tag == "ParentReferences") {
            // The parents go back into the composition as list bytes, the form that takeParts and
            // WriteEntryXML expect there.
            const TypedBlock parents = readReferenceList(*child, false, owner());
            entry.Composition = listBytes(parents, false);
            if (entry.Composition.empty())
                entry.Composition = listBytes(entryrefs::NewList(0, false), false);
        } else if (tag == "References") {
            entry.References = readReferenceList(*child, entry.IsDictionaryEntry, owner());
        } else if (tag == "MemberRecord") {
            // A text that is no record is passed over: the member makes its record again from its
            // details.
            MemberRecord record;
            if (ParseMemberRecord(TextToCR(child->GetValue()), record))
                entry.Member = std::make_unique<MemberRecord>(std::move(record));
        }
    }
}
