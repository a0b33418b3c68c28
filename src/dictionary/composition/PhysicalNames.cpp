#include "dictionary/composition/PhysicalNames.h"

#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "runtime/text/ShortStrings.h"

namespace {

constexpr int kPhysicalNamesPhysicalField = 51;
constexpr std::size_t kPhysicalNameMax = 200;
constexpr std::size_t kGroupNameMax = 201;
constexpr std::uint32_t kNamedKinds = entrykind::Entity | entrykind::View | entrykind::Attribute;

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string underscoresBetweenWords(const std::string &name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i > 0 && isCapital(name[i]) && !isCapital(name[i - 1]))
            out += '_';
        out += name[i];
    }
    if (out.size() > kPhysicalNameMax)
        out.resize(kPhysicalNameMax);
    return out;
}

std::string translate(const std::string &name, const std::string &from, const std::string &to)
{
    std::string out;
    for (const char c : name) {
        bool inTable = false;
        for (std::size_t position = 0; position < from.size(); ++position) {
            if (from[position] != c)
                continue;
            inTable = true;
            if (position < to.size())
                out += to[position];
        }
        if (!inTable)
            out += c;
    }
    return out;
}

std::string memberName(const std::string &entryName)
{
    const std::size_t q = FirstQualifier(entryName);
    return q == std::string::npos ? entryName : entryName.substr(q + 1);
}

std::string cutGroupName(const std::string &name)
{
    return name.substr(0, std::min(name.size(), kGroupNameMax));
}

// The trigger group name of an event entry.
std::string triggerName(TDataDoc &dictionary, std::int32_t eventID)
{
    const std::string name = dictionary.EntryAt(eventID)->Name;
    if (DictionaryCodeHooks.MakeSQLName.Available())
        return DictionaryCodeHooks.MakeSQLName(dictionary, name);
    ParseEntryDetails(dictionary, eventID);
    const std::string physical = dictionary.GetDetailValue(kPhysicalNamesPhysicalField);
    return physical.empty() ? GetPhysicalName(dictionary, name) : physical;
}

} // namespace

int KeyGroupTable::FindOrAddGroup(const std::string &name)
{
    const std::string cut = cutGroupName(name);
    for (int g = 0; g < Count && g < kGroups; ++g)
        if (Groups[static_cast<std::size_t>(g)].Name == cut)
            return g;
    if (Count < 0 || Count >= kGroups)
        return -1;
    Groups[static_cast<std::size_t>(Count)].Name = cut;
    return Count++;
}

void KeyGroupTable::AddMember(int group, const std::string &name, std::int32_t id)
{
    if (group < 0 || group >= kGroups)
        return;
    const std::string cut = cutGroupName(name);
    auto &members = Groups[static_cast<std::size_t>(group)].Members;
    int highest = -1;
    for (int m = 0; m < kMembers; ++m) {
        const Member &member = members[static_cast<std::size_t>(m)];
        if (member.Name.empty())
            continue;
        if (member.Name == cut)
            return;
        highest = m;
    }
    if (highest + 1 >= kMembers)
        return;
    members[static_cast<std::size_t>(highest + 1)] = {cut, id};
}

std::string GetPhysicalName(const TDataDoc &dictionary, const std::string &logicalName)
{
    const DDDefaultsRec &options = dictionary.fDefaults;
    std::string name = logicalName.substr(0, std::min(logicalName.size(), kKeyStringLength));
    name = StripNamespacePrefix(name);
    std::int16_t kind = 0;
    StripQualifierHead(name, kind);
    if (options.SQLNamesUnderscoreBetweenWords)
        name = underscoresBetweenWords(name);
    if (options.SQLNamesRemoveVowels)
        std::erase_if(name, [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; });
    if (options.SQLNames7BitAscii)
        std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) > 127; });
    if (options.SQLNamesCapitalize)
        for (char &c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    if (!options.SQLNamesTranslateFrom.empty())
        name = translate(name, options.SQLNamesTranslateFrom, options.SQLNamesTranslateTo);
    const std::int16_t limit = options.SQLNamesTruncate;
    if (limit >= 0 && static_cast<std::size_t>(limit) < name.size())
        name.resize(static_cast<std::size_t>(limit));
    if (name.size() > kPhysicalNameMax)
        name.resize(kPhysicalNameMax);
    return name;
}

bool UpdatePhysicalName(TDataDoc &dictionary, const std::string &entryName, bool force, bool onRequest)
{
    if (!onRequest && !dictionary.fDefaults.SQLNamesRegenerate)
        return false;
    const std::int32_t id = dictionary.FindEntryID(entryName);
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry || (static_cast<std::uint32_t>(entry->Type) & kNamedKinds) == 0)
        return false;
    ParseEntryDetails(dictionary, id);
    bool set = false;
    if (!dictionary.GetDetailValue(kPhysicalNamesPhysicalField).empty() || force) {
        dictionary.SetDetailValue(kPhysicalNamesPhysicalField, GetPhysicalName(dictionary, entry->Name));
        set = true;
    }
    WriteEntryDetails(dictionary, id);
    return set;
}

void CollectEntityKeyGroups(TDataDoc &dictionary, std::int32_t entityID, int field)
{
    KeyGroupTable &table = dictionary.fKeyGroups;
    table.Clear();
    const TDDEntry *entity = dictionary.EntryAt(entityID);
    if (!entity)
        return;
    KeepDetailBuffers keep(dictionary);
    const std::string composition = entity->Composition;
    const std::string definition = entity->Definition;
    for (const std::string &attribute : ParseAttributeNames(composition, false, true)) {
        const std::int32_t id = dictionary.FindEntryID(attribute);
        if (id == 0)
            continue;
        ParseEntryDetails(dictionary, id);
        const std::string groups = dictionary.GetDetailValue(field);
        const std::string member = memberName(dictionary.EntryAt(id)->Name);
        std::size_t start = 0;
        while (start < groups.size()) {
            std::size_t comma = groups.find(',', start);
            if (comma == std::string::npos)
                comma = groups.size();
            if (comma > start)
                table.AddMember(table.FindOrAddGroup(groups.substr(start, comma - start)), member, id);
            start = comma + 1;
        }
    }
    if (field != kTriggerNameField)
        return;
    for (const std::string &event : ParseEventNames(definition, true)) {
        const std::int32_t id = dictionary.FindEntryID(event);
        if (id != 0)
            table.FindOrAddGroup(triggerName(dictionary, id));
    }
}

void StoreEntityKeyGroups(TDataDoc &dictionary, std::int32_t entityID, int field)
{
    const TDDEntry *entity = dictionary.EntryAt(entityID);
    if (!entity)
        return;
    KeepDetailBuffers keep(dictionary);
    const KeyGroupTable &table = dictionary.fKeyGroups;
    for (const std::string &attribute : ParseAttributeNames(entity->Composition, false, true)) {
        const std::int32_t id = dictionary.FindEntryID(attribute);
        if (id == 0)
            continue;
        ParseEntryDetails(dictionary, id);
        dictionary.SetDetailValue(field, {});
        WriteEntryDetails(dictionary, id);
    }
    const int count = std::clamp<int>(table.Count, 0, KeyGroupTable::kGroups);
    for (int g = 0; g < count; ++g) {
        const KeyGroupTable::Group &group = table.Groups[static_cast<std::size_t>(g)];
        if (group.Name.empty())
            continue;
        for (const KeyGroupTable::Member &member : group.Members) {
            if (member.Name.empty() || !dictionary.EntryAt(member.ID))
                continue;
            ParseEntryDetails(dictionary, member.ID);
            std::string value = dictionary.GetDetailValue(field) + group.Name + ",";
            if (value.size() > kDetailValueLength)
                value.resize(kDetailValueLength);
            dictionary.SetDetailValue(field, value);
            WriteEntryDetails(dictionary, member.ID);
        }
    }
}
