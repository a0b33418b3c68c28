/*
 * Sorts the names of a class entry's Composition into bases and members in one pass, then takes
 * the operations from its Definition.
 */
#include "codegen/driver/ClassParts.h"

#include "codegen/driver/CompositionNames.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"

ClassParts ReadClassParts(TDataDoc &dictionary, TDDEntry &entry)
{
    ClassParts parts;
    const std::vector<std::string> names = ClassCompositionNames(dictionary, entry);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string &name = names[i];
        if (name == "^" || name == "!") {
            // A mark uses up the name behind it: "^", "Base", "&", "X", "count" gives base Base
            // and member count. A mark at the very end adds nothing.
            if (i + 1 < names.size())
                parts.Bases.push_back(names[++i]);
        } else if (name == "&") {
            ++i;
        } else if (name == "*" || name == "@" || name.find('$') != std::string::npos) {
            continue;
        } else {
            parts.Members.push_back(name);
        }
    }
    parts.Operations = ParseOperationNames(entry.Definition, true);
    return parts;
}
