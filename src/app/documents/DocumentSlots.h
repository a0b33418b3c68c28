#pragma once

#include <array>
#include <cstdint>
#include <string>

class TDocument;
class TypedBlock;

// The open data dictionaries and requirement documents: up to ten of each, in entries numbered 1 to
// 10. A slot holds the document, its document-reference list (the documents it references) and
// the time its window was last activated; the current slot names the dictionary (requirement
// document) that every "the dictionary" question is answered by.
struct DocumentSlot {
    TDocument *document = nullptr;
    const TypedBlock *references = nullptr; // DocumentReferenceList, kind 11; may be null (empty)
    std::int64_t lastActivated = 0;         // seconds since 1904 of the window's last activation
};

constexpr int kDocumentSlotCount = 10;

struct DocumentSlotArray {
    std::array<DocumentSlot, kDocumentSlotCount + 1> entries; // slot 0 unused

    DocumentSlot &operator[](int number) { return entries[std::size_t(number)]; }
    const DocumentSlot &operator[](int number) const { return entries[std::size_t(number)]; }
    bool Taken(int number) const
    {
        return number >= 1 && number <= kDocumentSlotCount && entries[std::size_t(number)].document;
    }
    // The slot number of the document, 0 when it holds none.
    int SlotOf(const TDocument *document) const;
};

extern DocumentSlotArray DictionarySlots;
extern DocumentSlotArray RqtSlots;
extern std::int16_t CurrentDictionarySlot;
extern std::int16_t CurrentRqtSlot;
extern bool MultipleDictionariesFlag;
extern bool MultipleRqtDocsFlag;
extern bool XMLRepeatPending;

// Makes a free slot current before a dictionary (requirement document) is made: the current slot
// stays when it is empty; otherwise the first empty one; when all are taken nothing changes.
void FindFreeDictionarySlot();
void FindFreeRqtSlot();

// A dictionary (requirement document) registers in the current slot when it is made. False when
// that slot is already taken: the caller refuses to make the document.
bool RegisterDictionarySlot(TDocument *document, const TypedBlock *references);
bool RegisterRqtSlot(TDocument *document, const TypedBlock *references);
// Empties the document's slot (when it is freed).
void ReleaseDocumentSlot(TDocument *document);
// The window of a dictionary (requirement document) was activated: its slot becomes current and
// keeps the time.
void StampSlotActivation(TDocument *document, std::int64_t secondsSince1904);

// The documents of the current entries, or nil.
TDocument *CurrentDictionaryDocument();
TDocument *CurrentRqtDocument();

// Empties every slot and makes slot 1 current (start-up, tests).
void ResetDocumentSlots();

// Records of a DocumentReferenceList: a 4-byte head, the 16-bit count at offset 4, then records of
// 230 bytes (a file name of at most 225 characters and a four-character type code).
int DocumentReferenceCount(const TypedBlock &list);
std::string DocumentReferenceName(const TypedBlock &list, int index); // index from 0
std::string DocumentReferenceType(const TypedBlock &list, int index);
// Appends a record (for the owners of the lists and for tests); false when memory ran out.
bool AppendDocumentReference(TypedBlock &list, const std::string &name, const std::string &type);
