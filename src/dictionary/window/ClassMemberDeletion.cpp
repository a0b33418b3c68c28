// The data dictionary's side of deleting entries (a class takes its members along, a member is
// taken out of its class's texts), the loading of an entry into the window's form and the open
// inheritance windows: members of TDataDoc that use the member lists, so they stand in window/.
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

namespace {

constexpr MessageNumber kDeleteClassMembers = 2121;
constexpr MessageNumber kDeleteAttributeReference = 2117;
constexpr MessageNumber kDeleteOperationReference = 2118;
constexpr MessageNumber kDeleteNotAllowed = 2119;
constexpr MessageNumber kDeletePropertyReference = 2689;
constexpr MessageNumber kDeleteEventReference = 2690;

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// The name before its first qualifier (the whole name when it has none).
std::string ownerPart(const std::string &name)
{
    // "Account.Close" and "Account" both give "Account", so a class matches its own name here and
    // callers have to rule it out.
    const std::size_t q = FirstQualifier(name);
    return q == std::string::npos ? name : name.substr(0, q);
}

bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    // Without case sensitivity the entry keys are compared, so names match here as they do in the
    // entry tree.
    return caseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

// A CR alone ends a line in the entry; the form's fields show CR LF.
std::string shownInField(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A CR that already has its LF is left alone: "a\rb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is. A CR at the very end gets its LF too.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            out += '\n';
    }
    return out;
}

} // namespace

bool TDataDoc::HasClassMembers(const TDDEntry &classEntry) const
{
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        const TDDEntry *e = EntryAt(id);
        // The ID test leaves out the class itself, whose owner part is its own name.
        if (e && id != classEntry.ID && sameName(ownerPart(e->Name), classEntry.Name, fState.CaseSensitive))
            return true;
    }
    return false;
}

void TDataDoc::DeleteClassMembers(TDDEntry &classEntry)
{
    const std::string className = classEntry.Name.substr(0, std::min<std::size_t>(classEntry.Name.size(), 201));
    // AskYesNo(kCustomMessage) takes its text from CustomMessage, so this has to be set before the
    // question.
    CustomMessage = messageText(kDeleteClassMembers) + className;
    if (!HasClassMembers(classEntry))
        return;
    // A running conversion deletes without asking. Answering no keeps every member.
    if (!ConversionInProgress && !AskYesNo(kCustomMessage))
        return;
    for (std::int32_t id = 1; id <= MaxID(); ++id) {
        const TDDEntry *e = EntryAt(id);
        // The qualifier test spares the class, which would otherwise match its own name and be
        // deleted with its members.
        if (!e || FirstQualifier(e->Name) == std::string::npos
            || !sameName(ownerPart(e->Name), className, fState.CaseSensitive))
            continue;
        // The key is built and the team note made while the entry still exists; e must not be used
        // after DeleteEntry.
        const std::string key = MakeEntryKey(e->Name, fState.CaseSensitive);
        NoteEntryDeletedForTeam(id);
        DeleteEntry(key, fState.StartID, fState.NumberOfEntries);
    }
}

void TDataDoc::RemoveMemberFromClass(const std::string &memberName)
{
    const std::string member = memberName.substr(0, std::min<std::size_t>(memberName.size(), 201));
    const std::size_t q = FirstQualifier(member);
    if (q == std::string::npos)
        return;
    // "Account'Balance" splits at index 7 into the class "Account" and the short name "Balance".
    // The qualifier picks the question and the text to search.
    const char qualifier = member[q];
    std::int32_t position = 0;
    const std::int32_t classID = SearchEntryTree(MakeEntryKey(member.substr(0, q), fState.CaseSensitive),
                                                 fState.StartID, false, false, fState.CaseSensitive, position);
    TDDEntry *owner = EntryAt(classID);
    if (!owner)
        return;
    const MessageNumber question = qualifier == '\''  ? kDeleteAttributeReference
                                   : qualifier == '.' ? kDeleteOperationReference
                                   : qualifier == '$' ? kDeletePropertyReference
                                                      : kDeleteEventReference;
    // A class deleted in the same operation keeps its texts.
    if (owner->SelectionID != 0)
        return;
    CustomMessage = messageText(question) + member;
    if (!ConversionInProgress && !AskYesNo(kCustomMessage))
        return;
    // Stops at the 16-bit limit instead of overflowing.
    if (owner->ChangeCount < INT16_MAX)
        ++owner->ChangeCount;
    // Class texts list a member by its full name or by the name after the qualifier.
    const std::string names[] = {member, member.substr(q + 1)};
    if (qualifier == '\'' || qualifier == '$') {
        // Names are not taken out of a complex Composition. The user gets a message, and LastError
        // is cleared again so that it does not look like a later failure.
        if (IsComplexComposition(*owner)) {
            LastError = kDeleteNotAllowed;
            ShowLastError();
            LastError = 0;
            return;
        }
        // The full name is tried first and only the first form found is removed. The call with
        // true just tests, so the team note comes before the text changes and only if it will. A
        // name ending in its qualifier has an empty short form, which is skipped.
        for (const std::string &name : names) {
            if (name.empty() || !RemoveNameFromComposition(*owner, name, {}, true, fState.CaseSensitive, {}))
                continue;
            NoteEntryChangedForTeam(classID);
            RemoveNameFromComposition(*owner, name, {}, false, fState.CaseSensitive, {});
            // The names held for the Composition no longer match the shortened text.
            owner->DropCompositionNames();
            BumpChangeCount();
            return;
        }
        return;
    }
    // Operations and the remaining kinds follow the same test, note and remove sequence, but in
    // the entry text instead of the Composition.
    for (const std::string &name : names) {
        if (name.empty() || !RemoveItemFromEntryText(*owner, true, name, true, fState.CaseSensitive))
            continue;
        NoteEntryChangedForTeam(classID);
        RemoveItemFromEntryText(*owner, true, name, false, fState.CaseSensitive);
        BumpChangeCount();
        return;
    }
}

void TDataDoc::ShowEntryInForm(TDDEntry &entry)
{
    DictionaryFormApi *form = FormApi();
    if (!form)
        return;
    form->SetNameText(entry.Name);
    EntryFormTexts texts;
    texts.Composition = shownInField(entry.Composition);
    texts.Definition = shownInField(entry.Definition);
    texts.References = shownInField(ReferencesToText(entry.References, false));
    form->SetEntryFormTexts(texts);
    // Comes after the texts, because filling the fields could otherwise leave the entry marked as
    // edited.
    form->ClearChangedMark();
    form->HistoryAdd(entry.Name);
}

void TDataDoc::BumpChangeCount()
{
    TDocument::BumpChangeCount();
    // Each counted change refreshes the open inheritance windows; free slots hold null and are
    // passed over.
    for (DictionaryInheritanceWindowApi *window : InheritanceWindows) {
        if (window)
            window->UpdateClassList();
    }
}

std::int32_t TDataDoc::FreeInheritanceSlot() const
{
    for (std::size_t i = 0; i < InheritanceWindows.size(); ++i) {
        // Slots are numbered from 1, so that 0 can mean that none is free.
        if (!InheritanceWindows[i])
            return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

bool TDataDoc::TakeInheritanceSlot(std::int32_t slot, DictionaryInheritanceWindowApi *window)
{
    if (slot < 1 || static_cast<std::size_t>(slot) > InheritanceWindows.size() || !window)
        return false;
    // A reference into the array, so the assignment below fills the slot itself. A slot already
    // held is refused, not replaced.
    DictionaryInheritanceWindowApi *&held = InheritanceWindows[static_cast<std::size_t>(slot - 1)];
    if (held)
        return false;
    held = window;
    return true;
}

void TDataDoc::ForgetInheritanceWindow(DictionaryInheritanceWindowApi *window)
{
    // A window has to be forgotten before it is destroyed, or the next BumpChangeCount would call
    // through a dangling pointer.
    for (DictionaryInheritanceWindowApi *&held : InheritanceWindows) {
        if (held == window)
            held = nullptr;
    }
}
