#include "codegen/driver/CompositionNames.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <cstdint>
#include <set>
#include <utility>

namespace {

// Members a generator finds undefined become attribute entries.
constexpr std::int16_t kAttributeKind = 105;

std::set<std::pair<const TDataDoc *, std::int32_t>> &offered()
{
    static std::set<std::pair<const TDataDoc *, std::int32_t>> classes;
    return classes;
}

} // namespace

std::vector<std::string> ClassCompositionNames(TDataDoc &dictionary, const TDDEntry &entry)
{
    std::vector<std::string> names;
    if (entry.Composition.empty())
        return names;
    // A batch run has no one to answer the offer: it adds nothing to the dictionary unasked.
    if (Interactive && offered().insert({&dictionary, entry.ID}).second)
        ParseComposition(&dictionary, entry.Composition, nullptr, true, kAttributeKind);
    ParseComposition(&dictionary, entry.Composition, &names);
    return names;
}

void ForgetCompositionOffers()
{
    offered().clear();
}
