// Entries for diagram objects: finding or creating the entry an object names, its reference to
// the object's document and the member lists of the owning class. Members of TDictDoc that use the
// composition and refresh the form and the view, so they stand in window/ rather than in document/.
#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TextMacros.h"

#include <algorithm>

namespace {

// Ties diagram objects to dictionary entries. DefineObjectEntry finds or creates the entry an
// object names and hands it to defineObjectEntryStep, which adds the missing references,
// recalculates the type and, for a member, has AddMemberToDefinition list it in the owner's
// definition. HasEntryReference is the test that keeps references from being added twice. The
// document must already be among the dictionary's document references, and failures are left in
// LastError with an entry ID of 0. GotoEntryByName shows one entry in the form while selecting
// another in the list.
constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kInvalidEntryName = 55;
constexpr MessageNumber kUndefinedDocumentReference = 231;

// These numbers are compared with the ObjectType held in entry references, so they must agree with
// what the references already carry.
constexpr std::int16_t kModuleKind = 2;
constexpr std::int16_t kEntityKind = 13;
constexpr std::int16_t kEventKind = 19;
constexpr std::int16_t kObjectKind = 30;
constexpr std::int16_t kStructureModuleKind = 33;
constexpr std::int16_t kClassKind = 102;
constexpr std::int16_t kOperationKind = 103;
constexpr std::int16_t kInterfaceKind = 107;
constexpr std::int16_t kComponentKind = 108;
constexpr std::int16_t kFormKind = 109;
constexpr std::int16_t kViewKind = 110;

std::string cut(const std::string &text, std::size_t length)
{
    return text.substr(0, std::min(text.size(), length));
}

bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    // Without case sensitivity the keys are compared, so names match here exactly when the entry
    // tree would treat them as one.
    return caseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

bool listsName(const std::vector<std::string> &names, const std::string &name, bool caseSensitive)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string &listed) { return sameName(listed, name, caseSensitive); });
}

} // namespace

bool TDictDoc::HasEntryReference(const TypedBlock &list, std::int16_t documentNumber, std::int16_t objectKind,
                                 const std::string &target) const
{
    const std::int64_t count = entryrefs::Count(list, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference item = entryrefs::GetEntryReference(list, i);
        // A document number of 0 asks for a reference in any document.
        const bool document = documentNumber == 0 || item.ReferenceID == documentNumber;
        // A stored 33 also answers a query for 2, and a stored 13 one for 102. It does not work
        // the other way round: a stored 102 does not answer a query for 13.
        const bool kind = item.ObjectType == objectKind
                          || (item.ObjectType == kStructureModuleKind && objectKind == kModuleKind)
                          || (item.ObjectType == kEntityKind && objectKind == kClassKind);
        // An empty target on either side matches anything, so a reference stored without a target
        // keeps a more precise one from being added for the same document and kind.
        const bool sameTarget = item.TargetString.empty() || target.empty() || item.TargetString == target;
        if (document && kind && sameTarget)
            return true;
    }
    return false;
}

void TDictDoc::AddMemberToDefinition(std::int32_t entryID, const std::string &memberName, std::int16_t kind)
{
    TDDEntry *entry = EntryAt(entryID);
    if (!entry)
        return;
    const std::string name = cut(memberName, kKeyStringLength);
    // Any kind other than an event is treated as an operation.
    const std::vector<std::string> listed = kind == kEventKind ? ParseEventNames(entry->Definition, true)
                                                               : ParseOperationNames(entry->Definition, true);
    if (listsName(listed, name, fState.CaseSensitive))
        return;
    // The entry is marked only once it is certain that the text will change; a member already
    // listed returns above and leaves no trace.
    MarkEntryChanged(entryID);
    CompactText &text = entry->Definition;
    if (text.empty()) {
        text = name + "\r#";
        return;
    }
    // The insertion point is the first "#", which ends the member lines. For an event it is the
    // first word holding a "-" if that comes earlier, so a new event goes ahead of those already
    // listed.
    std::size_t point = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#') {
            point = i;
            break;
        }
        if (kind == kEventKind && text[i] == '-') {
            // The start of the word that holds the "-".
            std::size_t start = i;
            // In "Ship\rOrder-Paid\r#" the "-" is at 10 and the walk back stops at 5, after the
            // line break. Adding "Order-Late" gives "Ship\rOrder-Late\rOrder-Paid\r#". The cast
            // keeps characters above 127 from being passed as negative numbers.
            while (start > 0 && IsNameChar(static_cast<unsigned char>(text[start - 1])))
                --start;
            point = start;
            break;
        }
    }
    // With no place found, the member goes on a line of its own at the end and the missing "#" is
    // added: "abc" becomes "abc\rOrder.Ship\r#".
    if (point == std::string::npos) {
        const std::string line = text.back() == '\r' ? name + "\r" : "\r" + name + "\r";
        text += line + "#";
        return;
    }
    // A line break is put in front only when the point is not already at the start of a line,
    // which avoids an empty line.
    const std::string line = point == 0 || text[point - 1] == '\r' ? name + "\r" : "\r" + name + "\r";
    text.insert(point, line);
}

void TDictDoc::DefineObjectEntry(const std::string &objectName, std::int16_t objectKind, const std::string &targetName,
                                 const std::string &documentFileName, std::int32_t &entryID, bool tryInherited)
{
    // The ID is cleared first, so every early return below reports 0 to the caller.
    entryID = 0;
    if (objectName.empty()) {
        LastError = kInvalidEntryName;
        return;
    }
    const std::string name = cut(objectName, kKeyStringLength);
    const std::string target = cut(targetName, 220);
    // This must come before the form is cleared, or the typed text would be lost. If the user
    // declines to save, the edit is given up: the form is emptied and the pending flag dropped.
    SavePendingEntryEdit();
    if (!fState.isProtected)
        BumpChangeCount();
    ClearEntryForm(*this);
    EntryEditPending = false;

    const std::string key = MakeEntryKey(name, fState.CaseSensitive);
    std::int32_t referenceNumber = 0;
    std::string documentName = cut(documentFileName, 225);
    std::string fileType;
    // The search starts from number 0 and goes by name; a number still 0 afterwards means the
    // document is not referenced. No reference is created for it here.
    FindDocumentReference(referenceNumber, documentName, fileType);
    if (referenceNumber == 0) {
        LastError = kUndefinedDocumentReference;
        return;
    }
    std::int32_t position = 0;
    const std::int32_t found = SearchEntryTree(key, fState.StartID, false, tryInherited, fState.CaseSensitive,
                                               position);
    if (TDDEntry *existing = EntryAt(found)) {
        entryID = found;
        // With tryInherited the entry found may bear another name than the one asked for. The
        // stored name is kept, and passing both lets the step tell the two cases apart.
        const std::string storedName = existing->Name;
        defineObjectEntryStep(*existing, false, storedName, name, static_cast<std::int16_t>(referenceNumber), target,
                              objectKind);
    } else if (fState.isProtected) {
        // Existing entries are still handled in a protected dictionary, but a new one is refused
        // with message 16.
        LastError = kReadOnlyDocument;
        return;
    } else {
        entryID = ReserveEntryID();
        TDDEntry *made = InsertEntry(key, fState.StartID, fState.NumberOfEntries);
        if (!made) {
            // The reserved ID must not reach the caller when no entry was made for it.
            entryID = 0;
            return;
        }
        entryID = made->ID;
        defineObjectEntryStep(*made, true, name, name, static_cast<std::int16_t>(referenceNumber), target, objectKind);
        if (fDictView) {
            fDictView->UpdateScrollRange();
            fDictView->Draw();
        }
    }
    UpdateCodeWindows(true);
}

void TDictDoc::defineObjectEntryStep(TDDEntry &entry, bool isNew, const std::string &name, const std::string &givenName,
                                     std::int16_t referenceNumber, const std::string &target, std::int16_t objectKind)
{
    entry.Name = name;
    const std::int32_t id = entry.ID;
    if (isNew) {
        if (fState.PasteTemplate) {
            entry.Definition = TextTemplateText(1);
            entry.Definition.edit([](std::string &text) { ExpandTextMacros(text); });
        }
        // A new entity or view gets an SQL block with its physical name, set off by a line break
        // from any template text. A document that is not a data dictionary uses the entry's name
        // itself.
        if (objectKind == kEntityKind || objectKind == kViewKind) {
            const auto *data = dynamic_cast<const TDataDoc *>(this);
            if (!entry.Definition.empty())
                entry.Definition += '\r';
            entry.Definition += "#SQLDetails\rPhysical: " + (data ? GetPhysicalName(*data, name) : name) + "\r##";
        }
    }
    // Kind 0 adds no reference. One that is already covered is neither added nor marked, so
    // defining the same object again leaves the references alone.
    if (objectKind != 0 && !HasEntryReference(entry.References, referenceNumber, objectKind, target)) {
        if (isNew)
            NoteEntryAddedForTeam(id);
        else
            MarkEntryChanged(id);
        AddEntryReference(entry, referenceNumber, objectKind, target);
    }
    // Asks for a kind in any document and with any target. It reads the references anew at each
    // call, so it also sees those added a moment earlier.
    auto hasKind = [&entry, this](std::int16_t kind) { return HasEntryReference(entry.References, 0, kind, {}); };
    // An object needs some kind of class behind it. If no class, form, interface or component
    // reference exists, a class reference without a document is added; a stored entity reference
    // counts as a class here.
    if (objectKind == kObjectKind && !hasKind(kClassKind) && !hasKind(kFormKind) && !hasKind(kInterfaceKind)
        && !hasKind(kComponentKind)) {
        MarkEntryChanged(id);
        AddEntryReference(entry, 0, kClassKind, {});
    }
    // In "Order.Ship" the qualifier is the "." at position 5, which makes the entry an operation
    // whatever the object's kind; a "-" makes it an event. A name without one gives '\0' and
    // matches neither.
    const std::size_t q = FirstQualifier(name);
    const char qualifier = q == std::string::npos ? '\0' : name[q];
    if ((objectKind == kOperationKind || qualifier == '.') && !hasKind(kOperationKind)) {
        MarkEntryChanged(id);
        AddEntryReference(entry, 0, kOperationKind, {});
    }
    if ((objectKind == kEventKind || qualifier == '-') && !hasKind(kEventKind)) {
        MarkEntryChanged(id);
        AddEntryReference(entry, 0, kEventKind, {});
    }
    // The type is derived from the references, so it is calculated only after the last one has
    // been added, and the visibility is updated after that.
    entry.Type = static_cast<std::int32_t>(CalculateType(entry.References));
    UpdateEntryVisibility(id);
    if (fDictView)
        fDictView->Draw();

    // The owning class lists an operation or event member that was defined under its own name.
    if ((qualifier != '.' && qualifier != '-') || name != givenName)
        return;
    // The owner is the part before the qualifier, "Order" for "Order.Ship". No owner entry is
    // created when there is none.
    const std::int32_t ownerID = FindEntryID(name.substr(0, q));
    const TDDEntry *owner = EntryAt(ownerID);
    if (!owner)
        return;
    const bool operation = qualifier == '.';
    const std::vector<std::string> listed = operation ? ParseOperationNames(owner->Definition, true)
                                                      : ParseEventNames(owner->Definition, true);
    if (!listsName(listed, name, fState.CaseSensitive))
        AddMemberToDefinition(ownerID, name, operation ? kOperationKind : kEventKind);
}

bool TDictDoc::ReferencesDocument(const TDocument &document) const
{
    std::int32_t number = 0;
    // The file name is first put in the form in which references record it, since the lookup goes
    // by that name.
    std::string name = RecordedDocumentName(document.fFilename);
    std::string fileType;
    FindDocumentReference(number, name, fileType);
    return number != 0;
}

void TDictDoc::GotoEntryByName(const std::string &showName, const std::string &selectName)
{
    std::int32_t position = 0;
    // Callers remember entries by name; the tree is searched by key (capitals unless the
    // dictionary is case-sensitive), so a name in its own case finds its entry too.
    const std::int32_t shown = SearchEntryTree(MakeEntryKey(showName, fState.CaseSensitive), fState.StartID, false,
                                               false, fState.CaseSensitive, position);
    ClearSelectionChain();
    if (shown != 0) {
        // The pending edit is dropped without asking; a caller that wants it kept must run
        // SavePendingEntryEdit beforehand.
        EntryEditPending = false;
        AddToSelection(shown);
        UpdateSelectionFlags();
        ShowSelectedEntry(*this);
    } else {
        ClearEntryForm(*this);
    }
    // The shown entry was selected only to load it into the form. The chain is cleared again so
    // that just selectName, if it is found, stays selected; an empty or unknown name leaves
    // nothing selected.
    ClearSelectionChain();
    if (!selectName.empty()) {
        const std::int32_t selected = SearchEntryTree(MakeEntryKey(selectName, fState.CaseSensitive), fState.StartID,
                                                      false, false, fState.CaseSensitive, position);
        if (selected != 0)
            AddToSelection(selected);
    }
    // The flags are brought up to date after the final selection, as they still describe the entry
    // shown in between.
    UpdateSelectionFlags();
    if (DictionaryFormApi *form = FormApi())
        form->SetSaveEnabled(false);
}
