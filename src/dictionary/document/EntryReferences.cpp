// An entry's references to the objects that use it, and the dictionary's list of the documents
// those objects live in.
#include "dictionary/document/TDictDoc.h"
#include "platform/CharacterReferences.h"

#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

namespace {

constexpr MessageNumber kReferenceWarning = 89;
constexpr MessageNumber kDuplicateObjectReference = 97;
constexpr MessageNumber kDuplicateDocumentName = 80;
constexpr MessageNumber kTooManyDocuments = 450;
constexpr std::int16_t kKeyKind = 99;

// Only the bytes a to z change, whatever the locale, so bytes above 127 pass through as they are.
std::string upperAZ(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool carriesDataValue(std::int16_t kind)
{
    try {
        return IsDataValue(kind);
    } catch (const MyException &) {
        return false; // a kind the table does not know carries none
    }
}

} // namespace

// Walks the list once, and the first item that fits ends the call: either the reference is already
// there, or an item of the same kind with ReferenceID 0 takes it over. Only when neither turns up
// does the list grow by one item. Entries that are not dictionary entries are left alone.
void TDictDoc::AddEntryReference(TDDEntry &entry, std::int16_t referenceID, std::int16_t objectKind,
                                 const std::string &target)
{
    if (!entry.IsDictionaryEntry)
        return;
    // The target is cut before the comparison, not just before storing; otherwise a target of 300
    // bytes would never equal its stored 220 bytes and would be added again on each call.
    const std::string cutTarget = target.substr(0, std::min<std::size_t>(target.size(), 220));
    const std::int64_t count = entryrefs::Count(entry.References, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        entryrefs::EntryReference item = entryrefs::GetEntryReference(entry.References, i);
        // An empty target on either side matches any target: with item (5, kind 12, "") in the
        // list, adding (5, kind 12, "Total") changes nothing, and the item keeps its empty target.
        if (item.ReferenceID == referenceID && item.ObjectType == objectKind
            && (item.TargetString.empty() || item.TargetString == cutTarget || cutTarget.empty()))
            return;
        if (item.ObjectType == objectKind && item.ReferenceID == 0) {
            item.ReferenceID = referenceID;
            item.TargetString = cutTarget;
            entryrefs::SetEntryReference(entry.References, i, item);
            return;
        }
    }
    const bool creating = count == 0;
    // The longer list is built beside the old one, which is replaced only by the last statement,
    // so when no block can be had the entry keeps its references unchanged. Only the items are
    // copied across; the head stays as NewList made it for count + 1 items.
    TypedBlock grown = entryrefs::NewList(count + 1, true);
    if (grown.isNull())
        return;
    if (count > 0)
        entry.References.readBytes(entryrefs::kHead, grown.data() + entryrefs::kHead,
                                   count * entryrefs::kEntryReferenceBytes);
    // Kind 32 becomes 103 only for the first item of an empty list; added to a list that already
    // has items, it stays 32.
    const std::int16_t kind = creating && objectKind == 32 ? std::int16_t(103) : objectKind;
    entryrefs::SetEntryReference(grown, count + 1, {referenceID, kind, cutTarget});
    entry.References = std::move(grown);
}

// Compares each item with every other and reports through LastError alone. It neither clears
// LastError first nor stops at a finding, so a caller sees the last problem met and has to reset
// the field beforehand.
void TDictDoc::CheckReferenceList(const TypedBlock &list) const
{
    const std::int64_t count = entryrefs::Count(list, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference a = entryrefs::GetEntryReference(list, i);
        for (std::int64_t j = 1; j <= count; ++j) {
            const entryrefs::EntryReference b = entryrefs::GetEntryReference(list, j);
            // Two set references of different kinds raise the warning unless both kinds carry a
            // data value or one of them is kKeyKind.
            if (a.ReferenceID != 0 && b.ReferenceID != 0 && a.ObjectType != b.ObjectType
                && (!carriesDataValue(a.ObjectType) || !carriesDataValue(b.ObjectType)) && a.ObjectType != kKeyKind
                && b.ObjectType != kKeyKind)
                LastError = kReferenceWarning;
            // The test i != j keeps an item from being its own duplicate. ReferenceID 0 is not
            // exempt here, so two unset items of one kind with empty targets count as duplicates.
            if (i != j && a.ReferenceID == b.ReferenceID && a.ObjectType == b.ObjectType
                && (a.TargetString == b.TargetString || a.TargetString.empty() || b.TargetString.empty()))
                LastError = kDuplicateObjectReference;
        }
    }
}

// Only ever sets Referenced; a caller that wants a fresh answer must clear the flag first.
void TDictDoc::MarkEntryReferenced(TDDEntry &entry)
{
    const std::int64_t count = entryrefs::Count(entry.References, entry.IsDictionaryEntry);
    for (std::int64_t i = 1; i <= count; ++i) {
        if (entry.IsDictionaryEntry) {
            const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry.References, i);
            // An item with ReferenceID 0 is a place still to be filled and does not count as a
            // use, except for kind 104, which counts without an ID.
            if (item.ReferenceID != 0 || item.ObjectType == 104)
                entry.Referenced = true;
        } else if (entryrefs::GetTargetRef(entry.References, i).DocRefID != 0) {
            entry.Referenced = true;
        }
    }
}

// Appends a document to the list and gives back its number, counted from 1. On refusal the message
// has been shown, name comes back empty and number is untouched, so the empty name is what tells
// the caller.
void TDictDoc::AddDocRef(std::int32_t &number, std::string &name, const std::string &fileType)
{
    const std::string type = fileType == "TRQT" ? "MRQT" : fileType == "TDIC" ? "MDIC" : fileType;
    LastError = 0;
    if (fDocumentReferences.Find(name) != DocumentReferenceTable::npos) {
        std::string text;
        GetMessageText(kDuplicateDocumentName, text);
        CustomMessage = text + upperAZ(name);
        LastError = kCustomMessage;
        ShowLastError();
    }
    if (fDocumentReferences.size() >= kMaxDocumentReferences) {
        LastError = kTooManyDocuments;
        ShowLastError();
    }
    // LastError carries the refusal from the two checks above to this point, and is then cleared
    // because the user has already been told.
    if (LastError != 0) {
        name.clear();
        LastError = 0;
        return;
    }
    // The list belongs to this document, so a reference added here never lands in another open
    // dictionary's list.
    fDocumentReferences.push_back({name.substr(0, std::min<std::size_t>(name.size(), 225)), type});
    number = static_cast<std::int32_t>(fDocumentReferences.size());
    // NewReferenceMarks runs parallel to the references, with the mark of number n at n - 1. It
    // may be shorter than the list, so the gap is filled with false before the new mark is set.
    if (NewReferenceMarks.size() < fDocumentReferences.size())
        NewReferenceMarks.resize(fDocumentReferences.size(), false);
    NewReferenceMarks[static_cast<std::size_t>(number - 1)] = true;
    // The file's list grows by the one record when it holds all the others; made anew otherwise.
    const DocumentReference &added = fDocumentReferences.back();
    if (static_cast<std::size_t>(DocumentReferenceCount(fDocumentReferenceList)) + 1 == fDocumentReferences.size())
        AppendDocumentReference(fDocumentReferenceList, added.FileName, added.FileType);
    else
        DocumentReferencesChanged();
    if (!IsTeamDocument())
        BumpChangeCount();
}

// On success name is replaced by the spelling in the list; when nothing is found, number is 0 and
// the other two keep what the caller passed.
void TDictDoc::FindDocumentReference(std::int32_t &number, std::string &name, std::string &fileType) const
{
    std::size_t i = fDocumentReferences.Find(name);
    // A document's own file name, as the file system has it, is listed as the list records it: its
    // letters beyond Windows-1252 as references.
    if (i == DocumentReferenceTable::npos) {
        const std::string recorded = RecordedDocumentName(platform::FilePath::fromFileSystem(name));
        if (!recorded.empty() && recorded != name)
            i = fDocumentReferences.Find(recorded);
    }
    if (i == DocumentReferenceTable::npos) {
        number = 0;
        return;
    }
    number = static_cast<std::int32_t>(i + 1);
    name = fDocumentReferences[i].FileName;
    fileType = fDocumentReferences[i].FileType;
}

void TDictDoc::GetDocumentReference(std::int32_t number, std::string &name, std::string &fileType) const
{
    if (number < 1 || static_cast<std::size_t>(number) > fDocumentReferences.size()) {
        name.clear();
        fileType = "    ";
        return;
    }
    name = fDocumentReferences[static_cast<std::size_t>(number - 1)].FileName;
    fileType = fDocumentReferences[static_cast<std::size_t>(number - 1)].FileType;
}

// Stores the type as given, without the change from TRQT to MRQT that AddDocRef makes; a number
// outside the list is ignored.
void TDictDoc::SetDocumentReference(std::int32_t number, const std::string &name, const std::string &fileType)
{
    if (number < 1 || static_cast<std::size_t>(number) > fDocumentReferences.size())
        return;
    fDocumentReferences.Set(static_cast<std::size_t>(number - 1),
                            {name.substr(0, std::min<std::size_t>(name.size(), 225)), fileType});
    DocumentReferencesChanged();
}

// Rebuilds the file's list from the table in the same order, so that record n stays reference n.
// It stops at the first record that cannot be appended rather than skipping it, since a skipped
// one would shift all later numbers.
void TDictDoc::DocumentReferencesChanged()
{
    TypedBlock list;
    for (const DocumentReference &ref : fDocumentReferences) {
        if (!AppendDocumentReference(list, ref.FileName, ref.FileType))
            break;
    }
    fDocumentReferenceList = std::move(list);
    // The slot keeps pointing at the member, whose bytes are now the new list.
}

bool TDictDoc::CheckDocRefTypeChange(std::int32_t /*number*/, const std::string & /*oldType*/,
                                     std::string & /*newType*/)
{
    // A document of neither kind has no entry that could point at the reference.
    return true;
}

// Later references move down by one, and the entries' own references are not renumbered here. The
// parameters then describe what took the place: deleting 2 of 3 leaves number 2 with the former
// third document, while deleting 3 of 3 gives number 0 and an empty name.
void TDictDoc::DeleteDocumentReference(std::int32_t &number, std::string &name, std::string &fileType)
{
    const std::int32_t n = number;
    if (n < 1 || static_cast<std::size_t>(n) > fDocumentReferences.size())
        return;
    fDocumentReferences.erase(fDocumentReferences.begin() + (n - 1));
    if (static_cast<std::size_t>(n - 1) < NewReferenceMarks.size())
        NewReferenceMarks.erase(NewReferenceMarks.begin() + (n - 1));
    if (static_cast<std::size_t>(n) <= fDocumentReferences.size()) {
        name = fDocumentReferences[static_cast<std::size_t>(n - 1)].FileName;
        fileType = fDocumentReferences[static_cast<std::size_t>(n - 1)].FileType;
    } else {
        number = 0;
        name.clear();
        fileType = "MDFD";
    }
    DocumentReferencesChanged();
}

// The list is built before its address goes to the slot. The slot gets the address of the member,
// so the document must not move in memory while it is registered.
bool TDictDoc::InitDocRef()
{
    const bool requirements = !IsDataDictionary();
    if (requirements)
        FindFreeRqtSlot();
    else
        FindFreeDictionarySlot();
    DocumentReferencesChanged();
    return requirements ? RegisterRqtSlot(this, &fDocumentReferenceList)
                        : RegisterDictionarySlot(this, &fDocumentReferenceList);
}

bool TDictDoc::ParseFollowedReference(const std::string & /*line*/, ParsedEntryReference & /*reference*/) const
{
    return false;
}
