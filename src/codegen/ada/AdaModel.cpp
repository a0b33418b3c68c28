/*
 * Copies relations and entry details out of the dictionary into plain structs, and settles the
 * package and file names an Ada class is generated under. AdaRelations makes one pass over the
 * entries and keeps copies, so later changes in the dictionary do not show in it, while
 * ReadAdaEntry reads afresh on each call. Both use ParseEntryDetails, which loads the details of
 * one entry into the dictionary for GetDetailValue to read. Calling either therefore replaces the
 * details that were parsed before.
 */
#include "codegen/ada/AdaModel.h"

#include "codegen/driver/CodeOutput.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/ada/AdaClassKinds.h"

#include <cctype>

namespace {

constexpr std::uint32_t kRelationKind = 0x4;

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

AdaRelations::AdaRelations(TDataDoc &dictionary)
{
    namespace f = detailfield;
    // IDs are tried from 1 up to MaxID, and an ID without an entry is stepped over, so gaps in the
    // numbering do no harm.
    for (std::int32_t id = 1; id <= dictionary.MaxID(); ++id) {
        const TDDEntry *entry = dictionary.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & kRelationKind) == 0)
            continue;
        ParseEntryDetails(dictionary, id);
        AdaRelation r;
        r.ID = id;
        r.Name = entry->Name;
        r.Object1 = dictionary.GetDetailValue(f::Object1);
        r.Object2 = dictionary.GetDetailValue(f::Object2);
        r.Relation1 = dictionary.GetDetailValue(f::Relation1);
        r.Relation2 = dictionary.GetDetailValue(f::Relation2);
        r.Export1 = dictionary.GetDetailValue(f::Export1);
        r.Export2 = dictionary.GetDetailValue(f::Export2);
        r.Multiplic1 = dictionary.GetDetailValue(f::Multiplic1);
        r.Multiplic2 = dictionary.GetDetailValue(f::Multiplic2);
        fAll.push_back(std::move(r));
    }
}

std::vector<std::size_t> AdaRelations::Of(const std::string &className) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < fAll.size(); ++i) {
        const AdaRelation &r = fAll[i];
        // A relation of a class with itself is left out, because callers take the end that does
        // not bear the class name as the other class.
        if (r.Object1 != r.Object2 && (r.Object1 == className || r.Object2 == className))
            found.push_back(i);
    }
    return found;
}

AdaEntry ReadAdaEntry(TDataDoc &dictionary, std::int32_t id)
{
    namespace f = detailfield;
    AdaEntry e;
    const TDDEntry *entry = id > 0 ? dictionary.EntryAt(id) : nullptr;
    if (!entry)
        return e;
    ParseEntryDetails(dictionary, id);
    e.ID = id;
    e.Name = entry->Name;
    e.Constraint = dictionary.GetDetailValue(f::Constraint);
    e.Access = dictionary.GetDetailValue(f::Access);
    e.DataType = dictionary.GetDetailValue(f::DataType);
    e.Qualify = dictionary.GetDetailValue(f::Qualify);
    e.Reference = dictionary.GetDetailValue(f::Reference);
    e.Alias = dictionary.GetDetailValue(f::Alias);
    e.Physical = dictionary.GetDetailValue(f::Physical);
    e.Property = dictionary.GetDetailValue(f::Property);
    e.When = dictionary.GetDetailValue(f::When);
    e.Directives = dictionary.GetDetailValue(f::Directives);
    // A class is the kind its Ada dialog shows: one made under another language (or with a kind
    // that dialog does not list) opens as "Simple", and is generated as one.
    if ((static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) != 0)
        e.Constraint = AdaClassKind(e.Constraint);
    return e;
}

std::string AdaClassKind(const std::string &stored)
{
    // The shown name is compared without case and the stored one exactly; either match gives back
    // the stored spelling, which is what the callers compare with.
    for (const AdaClassKindName &kind : kAdaClassKinds)
        if (sameNoCase(stored, kind.shown) || stored == kind.stored)
            return kind.stored;
    return "Simple";
}

std::string AdaPackageName(const AdaEntry &cls)
{
    return cls.Alias.empty() ? WithoutNamespace(cls.Name) : cls.Alias;
}

std::string AdaFileName(const std::string &unit, const std::string &suffix)
{
    std::string name;
    for (const char c : unit)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The suffix is tested without case but appended as given: "Shop.Orders" with ".ADB" becomes
    // "shop-orders.ADB", while with ".ada" the dot stays and it becomes "shop.orders.ada".
    if (sameNoCase(suffix, ".ads") || sameNoCase(suffix, ".adb"))
        for (char &c : name)
            if (c == '.')
                c = '-';
    return name + suffix;
}

bool HasAdaQualifier(const std::string &qualify, const std::string &word)
{
    std::size_t start = 0;
    // Start may equal the size, so the text after the last mark is tried as well. "variable,
    // aliased" is tried as "variable" and then "aliased". Whole items are compared, which is why
    // "deferredconstant" does not count as "constant".
    while (start <= qualify.size()) {
        std::size_t end = qualify.find_first_of(",:", start);
        if (end == std::string::npos)
            end = qualify.size();
        if (sameNoCase(trimmed(qualify.substr(start, end - start)), word))
            return true;
        start = end + 1;
    }
    return false;
}

std::int32_t FindAdaClass(TDataDoc &dictionary, const std::string &name)
{
    if (name.empty())
        return 0;
    const std::int32_t id = dictionary.FindEntryID(name);
    const TDDEntry *entry = id > 0 ? dictionary.EntryAt(id) : nullptr;
    if (!entry || (static_cast<std::uint32_t>(entry->Type) & entrykind::ClassLike) == 0)
        return 0;
    return id;
}

std::string AdaEntryName(const TDataDoc &dictionary, std::int32_t id)
{
    const TDDEntry *entry = id > 0 ? dictionary.EntryAt(id) : nullptr;
    return entry ? entry->Name.str() : std::string();
}
