/*
 * Sorts a class entry's names into separate lists by the marks and qualifiers found among them,
 * and fills in the access and type that a member's details lack. Both jobs work on the dictionary
 * passed in; the defaults go into its current detail values and are written back to the entry when
 * that is permitted.
 */
#include "codegen/driver/TypeMembers.h"

#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/CompositionNames.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"

TypeMembers ReadTypeMembers(TDataDoc &dictionary, const TDDEntry &entry)
{
    TypeMembers members;
    const std::vector<std::string> names = ClassCompositionNames(dictionary, entry);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string &name = names[i];
        if (name == "^" || name == "!") {
            // The increment takes the name along with its mark, so the loop does not meet it again
            // as an attribute. A mark at the very end has no name and is dropped.
            if (i + 1 < names.size())
                (name == "^" ? members.Bases : members.Interfaces).push_back(names[++i]);
        } else if (name == "&") {
            ++i;
        } else if (name.find('$') == std::string::npos) {
            members.Attributes.push_back(name);
        }
    }
    members.Properties = ParsePropertyNames(entry.Composition, true);
    members.Operations = ParseOperationNames(entry.Definition, true);
    members.Events = ParseEventNames(entry.Definition, true);
    return members;
}

void DefaultMemberDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    bool changed = false;
    if (dictionary.GetDetailValue(codefield::Access).empty()) {
        dictionary.SetDetailValue(codefield::Access, "public");
        changed = true;
    }
    if (dictionary.GetDetailValue(codefield::DataType).empty()) {
        dictionary.SetDetailValue(codefield::DataType, "void");
        changed = true;
    }
    // Details that already had both values are not rewritten.
    if (changed && !dictionary.fState.isProtected)
        WriteEntryDetails(dictionary, entryID);
}

std::string DeclaredClassName(const std::string &entryName, bool inner)
{
    std::string name = WithoutNamespace(entryName);
    // The cut is at the first underscore: "Outer_Inner_Part" declares "Inner_Part", and a name
    // without one stays whole.
    if (inner) {
        const std::size_t underscore = name.find('_');
        if (underscore != std::string::npos)
            name.erase(0, underscore + 1);
    }
    return name;
}
