/*
 * Keeps two parallel tables of open documents, one for dictionaries and one for requirement
 * documents, each with its own current slot number. A document is entered by choosing a free slot
 * and then registering in it; activating its window makes its slot current, and releasing it
 * empties the slot. The tables hold plain pointers and own neither documents nor lists. The
 * remaining functions read and extend the packed reference lists the slots point to.
 */
#include "app/documents/DocumentSlots.h"

#include "runtime/files/TypedBlock.h"

#include <algorithm>

namespace {

// The 4-byte head and the 16-bit count; the first record follows directly.
constexpr int kHeadBytes = 6;
constexpr int kRecordBytes = 230;
constexpr int kTypeOffset = kFileNameTypeBytes; // the type code follows the 226-byte name

void findFreeSlot(const DocumentSlotArray &entries, std::int16_t &current)
{
    if (!entries.Taken(current))
        return;
    for (int number = 1; number <= kDocumentSlotCount; ++number) {
        if (!entries.Taken(number)) {
            current = std::int16_t(number);
            return;
        }
    }
}

bool registerIn(DocumentSlotArray &entries, std::int16_t current, TDocument *document, const TypedBlock *references)
{
    // The range needs its own test because Taken answers false for numbers outside it too: 11
    // would otherwise pass as free and write past the array.
    if (current < 1 || current > kDocumentSlotCount || entries.Taken(current))
        return false;
    // The activation time stays 0 until StampSlotActivation sets it.
    entries[current] = {document, references, 0};
    return true;
}

} // namespace

DocumentSlotArray DictionarySlots;
DocumentSlotArray RqtSlots;
std::int16_t CurrentDictionarySlot = 1;
std::int16_t CurrentRqtSlot = 1;
bool MultipleDictionariesFlag = false;
bool MultipleRqtDocsFlag = false;
bool XMLRepeatPending = false;

int DocumentSlotArray::SlotOf(const TDocument *document) const
{
    // Empty slots hold a null document, so a search for null would report the first empty slot as
    // a match.
    if (!document)
        return 0;
    for (int number = 1; number <= kDocumentSlotCount; ++number) {
        if (entries[std::size_t(number)].document == document)
            return number;
    }
    return 0;
}

void FindFreeDictionarySlot()
{
    findFreeSlot(DictionarySlots, CurrentDictionarySlot);
}

void FindFreeRqtSlot()
{
    findFreeSlot(RqtSlots, CurrentRqtSlot);
}

bool RegisterDictionarySlot(TDocument *document, const TypedBlock *references)
{
    return registerIn(DictionarySlots, CurrentDictionarySlot, document, references);
}

bool RegisterRqtSlot(TDocument *document, const TypedBlock *references)
{
    return registerIn(RqtSlots, CurrentRqtSlot, document, references);
}

void ReleaseDocumentSlot(TDocument *document)
{
    for (DocumentSlotArray *entries : {&DictionarySlots, &RqtSlots}) {
        // SlotOf gives 0 for a document not in this table, which skips it. The current slot number
        // is not moved, so if this was the current document, the current-document functions answer
        // null until another slot becomes current or this one is filled.
        if (const int number = entries->SlotOf(document))
            (*entries)[number] = {};
    }
}

void StampSlotActivation(TDocument *document, std::int64_t secondsSince1904)
{
    // Both tables are tried, so the caller need not know the kind; a document in neither changes
    // nothing.
    if (const int number = DictionarySlots.SlotOf(document)) {
        DictionarySlots[number].lastActivated = secondsSince1904;
        CurrentDictionarySlot = std::int16_t(number);
    }
    if (const int number = RqtSlots.SlotOf(document)) {
        RqtSlots[number].lastActivated = secondsSince1904;
        CurrentRqtSlot = std::int16_t(number);
    }
}

TDocument *CurrentDictionaryDocument()
{
    return DictionarySlots.Taken(CurrentDictionarySlot) ? DictionarySlots[CurrentDictionarySlot].document : nullptr;
}

TDocument *CurrentRqtDocument()
{
    return RqtSlots.Taken(CurrentRqtSlot) ? RqtSlots[CurrentRqtSlot].document : nullptr;
}

void ResetDocumentSlots()
{
    // Only the pointers are dropped; the documents themselves are not freed.
    DictionarySlots = {};
    RqtSlots = {};
    CurrentDictionarySlot = 1;
    CurrentRqtSlot = 1;
    MultipleDictionariesFlag = false;
    MultipleRqtDocsFlag = false;
    XMLRepeatPending = false;
}

int DocumentReferenceCount(const TypedBlock &list)
{
    if (list.isNull())
        return 0;
    // A damaged count never reaches past the records the block holds.
    const std::int64_t room = std::max<std::int64_t>(0, (list.allocatedSize() - kHeadBytes) / kRecordBytes);
    // A block of 466 bytes has room for (466 - 6) / 230 = 2 records, so a stored count of 5 gives
    // 2 and a negative one gives 0.
    return int(std::clamp<std::int64_t>(list.int16At(4), 0, room));
}

std::string DocumentReferenceName(const TypedBlock &list, int index)
{
    // The index is not compared with DocumentReferenceCount here; the caller keeps it below that.
    // Index 1 starts at byte 236.
    return list.shortStringAt(kHeadBytes + std::int64_t(index) * kRecordBytes, kFileNameTypeBytes);
}

std::string DocumentReferenceType(const TypedBlock &list, int index)
{
    std::string type(4, ' ');
    list.readBytes(kHeadBytes + std::int64_t(index) * kRecordBytes + kTypeOffset, type.data(), 4);
    return type;
}

bool AppendDocumentReference(TypedBlock &list, const std::string &name, const std::string &type)
{
    // The usable count decides the position: with one record present the block grows to 466 bytes
    // and the new record starts at 236.
    const int count = DocumentReferenceCount(list);
    if (!ResizeTypedBlock(list, kHeadBytes + std::int64_t(count + 1) * kRecordBytes, kDocumentReferenceList))
        return false;
    const std::int64_t at = kHeadBytes + std::int64_t(count) * kRecordBytes;
    list.setShortStringAt(at, kFileNameTypeBytes, name);
    std::string code = type;
    // The type field is exactly four bytes, so shorter codes get spaces and longer ones are cut.
    code.resize(4, ' ');
    list.writeBytes(at + kTypeOffset, code.data(), 4);
    // The count is raised last, once the record it covers is complete.
    list.setInt16At(4, std::int16_t(count + 1));
    return true;
}
