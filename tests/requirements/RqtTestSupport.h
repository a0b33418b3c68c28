/*
 * Supplies the fixture and builders that requirement tests share. The fixture starts each test
 * from reset document slots with a creator in place for both requirement kinds, and undoes this
 * afterwards. Reference lists start as plain structs, become a block in targetList and, for
 * parents, a byte string through listBytes. refsOf turns a list back into pairs that a test can
 * compare.
 */
#pragma once

#include "DocumentTestSupport.h"

#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "requirements/RequirementsParts.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/services/ServiceTable.h"

#include <memory>
#include <string>
#include <vector>

namespace rqttest {

// A temporary folder, recorded boxes, empty registry slots and the requirement kinds registered.
class RequirementFixture : public doctest::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ResetDocumentSlots();
        kinds.Replace(RegisterDocumentKind, DocumentKind::Requirement, MakeRequirementDocument);
        kinds.Replace(RegisterDocumentKind, DocumentKind::TeamRequirement, MakeRequirementDocument);
    }
    void TearDown() override
    {
        kinds.Restore();
        ResetDocumentSlots();
        DocumentFixture::TearDown();
    }

    // A new own requirement document in a free slot (null when none is free).
    static std::unique_ptr<TRqtDoc> newRequirements()
    {
        // Runs before the document is made; its result is dropped, so what it finds reaches the
        // maker only through shared state.
        FindFreeRqtSlot();
        std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
        // The cast is unchecked and relies on the Requirement kind yielding a TRqtDoc; a null
        // result passes through as null.
        return std::unique_ptr<TRqtDoc>(static_cast<TRqtDoc *>(made.release()));
    }

    ServiceReplacement kinds;
};

struct Ref {
    std::int16_t document;
    std::string target;
    std::string name;
};

inline TypedBlock targetList(const std::vector<Ref> &refs)
{
    if (refs.empty())
        return {};
    TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(refs.size()), false);
    // List positions count from 1, so refs[0] goes to position 1.
    for (std::size_t i = 0; i < refs.size(); ++i)
        entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1),
                                {refs[i].document, refs[i].target, refs[i].name});
    return list;
}

inline std::string listBytes(const TypedBlock &list)
{
    // The explicit length keeps zero bytes inside the block.
    return list.isNull() ? std::string()
                         : std::string(reinterpret_cast<const char *>(list.data()),
                                       static_cast<std::size_t>(list.allocatedSize()));
}

inline std::vector<std::pair<std::int16_t, std::string>> refsOf(const TypedBlock &list)
{
    // Name is left out, so references differing only in name compare equal.
    std::vector<std::pair<std::int16_t, std::string>> out;
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        out.emplace_back(ref.DocRefID, ref.TargetStr);
    }
    return out;
}

// An entry with parent and child references and a Definition.
inline TDDEntry *addRequirement(TRqtDoc &doc, const std::string &name, const std::vector<Ref> &parents,
                                const std::vector<Ref> &children, const std::string &definition = {})
{
    TDDEntry *entry = doc.AddEntry(name);
    if (!entry)
        return nullptr;
    // Parents are kept as raw bytes in Composition, children as a block in References.
    entry->Composition = listBytes(targetList(parents));
    entry->References = targetList(children);
    entry->Definition = definition;
    return entry;
}

} // namespace rqttest
