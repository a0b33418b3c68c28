/*
 * Finds the maker for a document kind number. A fixed table decides which numbers exist, then a
 * maker registered at run time is preferred, and text kinds without one fall back to TCodeDoc.
 * Availability is the same lookup with its result tested, so the two agree.
 */
#include "app/core/DocumentFactory.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/TCodeDoc.h"

#include <map>

namespace {

struct KindRow {
    std::int16_t kind;
    const char *className;
};

// Every kind number there is, with the class it makes.
constexpr KindRow kKinds[] = {
    {11, "TSCDoc"},    {12, "TDFDDoc"},   {13, "TDataDoc"},     {14, "TCodeDoc"},   {15, "TERDDoc"},
    {16, "TSTDDoc"},   {17, "TRqtDoc"},   {18, "TScreenDoc"},   {19, "TTaskDoc"},   {70, "TOBJDoc"},
    {71, "TCodeDoc"},  {72, "TCodeDoc"},  {73, "TDataDoc"},     {74, "TRqtDoc"},    {75, "TProjectFile"},
    {76, "TCodeDoc"},  {78, "TCodeDoc"},  {1008, "TSCDoc"},     {1009, "TDFDDoc"},  {1017, "TERDDoc"},
    {1020, "TSTDDoc"}, {1040, "TSTDDoc"}, {1025, "TScreenDoc"}, {1026, "TTaskDoc"}, {1027, "TOBJDoc"},
};

// Built on first use, so a registration made during static initialisation still finds the table
// ready.
ServiceTable<std::int16_t, DocumentMaker> &registered()
{
    static ServiceTable<std::int16_t, DocumentMaker> makers;
    return makers;
}

bool isTextKind(std::int16_t kind)
{
    using namespace DocumentKind;
    return kind == Text || kind == Code || kind == Browse || kind == Specification || kind == Test;
}

std::unique_ptr<TDocument> makeCodeDoc(TDocument *, std::int16_t kind)
{
    auto document = std::make_unique<TCodeDoc>(kind);
    document->ICodeDoc(kind);
    return document;
}

} // namespace

void RegisterDocumentKind(std::int16_t kind, DocumentMaker maker)
{
    registered().Register(kind, std::move(maker));
}

void UnregisterDocumentKind(std::int16_t kind)
{
    registered().Unregister(kind);
}

const char *DocumentKindClassName(std::int16_t kind)
{
    for (const KindRow &row : kKinds) {
        if (row.kind == kind)
            return row.className;
    }
    return nullptr;
}

bool IsClipboardKind(std::int16_t kind)
{
    // The table check matters too: 1010 passes the limit but has no row, so it is refused.
    return kind >= 1008 && DocumentKindClassName(kind) != nullptr;
}

DocumentMaker DocumentKindMaker(std::int16_t kind)
{
    // A maker registered under a number without a row is never returned.
    if (!DocumentKindClassName(kind))
        return {};
    // An empty registered maker counts as none, so a text kind still reaches the fallback below.
    if (auto it = registered().find(kind); it != registered().end() && it->second)
        return it->second;
    if (isTextKind(kind))
        return makeCodeDoc;
    return {};
}

bool DocumentKindAvailable(std::int16_t kind)
{
    return static_cast<bool>(DocumentKindMaker(kind));
}
