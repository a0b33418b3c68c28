/*
 * Steps an open member dialog to the previous or next member of the same class. LoadMembers lists
 * the class's member ids and finds the 1-based position of the given one, AttachForm takes that as
 * the current position, and GoPrevious or GoNext records the neighbour and closes the form.
 * CurrentMember then yields the id to open next, or 0 when the form was closed without a step or
 * the step left the list.
 */
#include "runtime/dialogs/TMemberPreviousNext.h"

#include "runtime/text/ShortStrings.h"

#include "runtime/services/RuntimeDictionaryServices.h"
#include "runtime/options/RuntimeOptions.h"

#include <QDialog>
#include <limits>

TMemberPreviousNext *MemberNavigator = nullptr;

namespace {

constexpr std::size_t kEntryNameLength = 201;

// The class part of a member name "Class.Member" (cut before the first qualifier character).
std::string classNameOf(std::string name)
{
    name.resize(std::min(name.size(), kEntryNameLength));
    StripQualifierTail(name);
    return name;
}

} // namespace

void TMemberPreviousNext::LoadMembers(TDataDoc *dictionary, std::int32_t memberId, std::int16_t memberKind)
{
    namespace DS = RuntimeDictionaryServices;
    fPosition = 0;
    fCount = 0;
    fMembers.clear();
    const std::string ownerName = classNameOf(DS::EntryName(dictionary, memberId));
    const std::int32_t owner = DS::FindEntryID(dictionary, ownerName);
    // With no class entry the list stays empty and the position 0, so CurrentMember gives 0.
    if (owner == 0)
        return;

    DS::NameList names;
    switch (memberKind) {
    case kAttributes:
        names = DS::ParseAttributeNames(dictionary, DS::EntryComposition(dictionary, owner), 0, 1);
        break;
    case kOperations:
        names = DS::ParseOperationNames(dictionary, DS::EntryDefinition(dictionary, owner), 1);
        break;
    case kProperties:
        names = DS::ParsePropertyNames(dictionary, DS::EntryComposition(dictionary, owner), 1);
        break;
    case kEvents:
        names = DS::ParseEventNames(dictionary, DS::EntryDefinition(dictionary, owner), 1);
        break;
    default:
        break;
    }
    // Positions are 16-bit: a class text with more members than that is stepped through its first
    // 32767.
    constexpr std::size_t kMaxMembers = std::numeric_limits<std::int16_t>::max();
    for (const std::string &name : names) {
        if (fMembers.size() == kMaxMembers)
            break;
        // An operation may be listed by its own name alone; its entry is still "Class.Operation",
        // and a like-named entry elsewhere in the dictionary is not this class's member.
        const bool plainOperation = memberKind == kOperations && QualifierKind(name) == kNoQualifier;
        const std::int32_t id = DS::FindEntryID(dictionary, plainOperation
                                                                ? JoinQualifiedName(ownerName, name, kDotQualifier)
                                                                : name);
        // The id is stored whatever the lookup gave, so positions keep matching the order of the
        // names.
        fMembers.push_back(id);
        if (id == memberId)
            fPosition = std::int16_t(fMembers.size());
    }
    fCount = std::int16_t(fMembers.size());
}

void TMemberPreviousNext::FreeMembers()
{
    // The position and count stay as they were, but CurrentMember gives 0 because it checks
    // against the list's size.
    fMembers.clear();
    fMembers.shrink_to_fit();
}

// Call after LoadMembers or after a step, since both leave the member to show in fPosition.
// Clearing it here is what lets a plain OK or Cancel be told from a step.
void TMemberPreviousNext::AttachForm(QDialog *form)
{
    fForm = form;
    fCurrent = fPosition;
    fPosition = 0;
}

// The action and position are set before done(), so they are ready when the dialog's exec()
// returns. The save option decides whether the form closes as accepted or rejected.
void TMemberPreviousNext::step(std::int16_t page, std::int16_t position)
{
    fAction = page;
    fPosition = position;
    if (fForm)
        fForm->done(GetSaveOption() ? QDialog::Accepted : QDialog::Rejected);
}

void TMemberPreviousNext::GoPrevious(std::int16_t page)
{
    step(page, std::int16_t(fCurrent - 1));
}

// No bounds check is needed: past the last member, or wrapped from 32767 to a negative value, the
// position makes CurrentMember return 0.
void TMemberPreviousNext::GoNext(std::int16_t page)
{
    step(page, std::int16_t(fCurrent + 1));
}

std::int32_t TMemberPreviousNext::CurrentMember() const
{
    if (fPosition < 1 || std::size_t(fPosition) > fMembers.size())
        return 0;
    return fMembers[std::size_t(fPosition - 1)];
}

bool TMemberPreviousNext::GetSaveOption() const
{
    return PreviousNextSaveOption();
}

void TMemberPreviousNext::SetSaveOption(bool on)
{
    SetPreviousNextSaveOption(on);
}
