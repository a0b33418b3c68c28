#include "dictionary/textlist/EntryTextList.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"

#include <vector>

namespace {

constexpr int kNameTerm = 286;
constexpr int kCompositionTerm = 287;
constexpr int kDefinitionTerm = 288;
constexpr int kReferencesTerm = 289;
constexpr int kParentTerm = 370;
constexpr int kChildTerm = 371;

std::string term(int message)
{
    std::string text;
    GetMessageText(message, text);
    return text;
}

void trimEnd(CompactText &text)
{
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    text.resize(end);
}

std::string requirementText(TDictDoc &document, const TypedBlock &list)
{
    if (!DictionaryNamespaceHooks.RequirementReferencesText.Available())
        return {};
    return DictionaryNamespaceHooks.RequirementReferencesText(document, list);
}

} // namespace

EntryTextWriter::EntryTextWriter(TDictDoc &document, std::string &report) : fDocument(document), fReport(report) {}

std::string EntryTextWriter::nameLine(const std::string &name) const
{
    return fDocument.fState.PercentKeywordStyle ? "%" + term(kNameTerm) + " " + name : term(kNameTerm) + ": " + name;
}

std::string EntryTextWriter::keywordLine(int message) const
{
    return fDocument.fState.PercentKeywordStyle ? "%" + term(message) + " " : term(message) + ": ";
}

void EntryTextWriter::writeBlock(TDDEntry &entry)
{
    trimEnd(entry.Definition);
    fReport += '\r';
    fReport += nameLine(entry.Name);
    fReport += '\r';
    if (fDocument.IsDataDictionary()) {
        const std::size_t before = entry.Composition.size();
        trimEnd(entry.Composition);
        if (entry.Composition.size() != before)
            entry.DropCompositionNames();
        auto &data = static_cast<TDataDoc &>(fDocument);
        fReport += keywordLine(kCompositionTerm) + '\r' + entry.Composition + '\r';
        fReport += keywordLine(kDefinitionTerm) + '\r' + entry.Definition + '\r';
        fReport += keywordLine(kReferencesTerm) + '\r';
        fReport += data.ReferencesToText(entry.References, data.fDefaults.StripDiagramReferences);
        return;
    }
    const bool targets = fDocument.fState.ListTargetReferences;
    if (targets) {
        // A requirement entry keeps its parent reference list in the Composition slot.
        TypedBlock parents;
        if (!entry.Composition.empty() && AllocBlock(parents, static_cast<std::int64_t>(entry.Composition.size())))
            parents.writeBytes(0, entry.Composition.data(), static_cast<std::int64_t>(entry.Composition.size()));
        fReport += keywordLine(kParentTerm) + '\r' + requirementText(fDocument, parents);
    }
    fReport += keywordLine(kDefinitionTerm) + '\r' + entry.Definition + '\r';
    if (targets)
        fReport += keywordLine(kChildTerm) + '\r' + requirementText(fDocument, entry.References);
}

void EntryTextWriter::WriteEntryAsText(TDDEntry &entry)
{
    if (entry.ID != 0)
        Written.insert(entry.ID);
    writeBlock(entry);
    writeUsedEntries(entry);
}

// The entries an entry uses, depth first as the list reads them, on a stack of our own: a chain of
// Compositions may be as long as the dictionary.
void EntryTextWriter::writeUsedEntries(TDDEntry &start)
{
    if (!fDocument.IsDataDictionary())
        return;
    auto &data = static_cast<TDataDoc &>(fDocument);
    if (!data.fDefaults.ListEntriesInComposition)
        return;
    struct Frame {
        std::vector<std::string> names;
        std::size_t next = 0;
    };
    const auto usedNames = [&](TDDEntry &entry) {
        Frame frame;
        const MessageNumber pending = LastError;
        std::vector<std::string> names;
        ParseComposition(&data, entry.Composition, &names);
        // The first parse error is the one the caller hears of.
        if (pending != 0)
            LastError = pending;
        frame.names = std::move(names);
        // Operations and events are listed in the Definition by their own names; their entries
        // are named after the owner.
        for (const std::string &name : ParseOperationNames(entry.Definition, true))
            frame.names.push_back(FirstQualifier(name) == std::string::npos ? entry.Name + "." + name : name);
        for (const std::string &name : ParseEventNames(entry.Definition, true))
            frame.names.push_back(!name.empty() && name.front() == '-' ? entry.Name + name : name);
        return frame;
    };
    std::vector<Frame> stack;
    stack.push_back(usedNames(start));
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.names.size()) {
            stack.pop_back();
            continue;
        }
        const std::string name = top.names[top.next++];
        std::int32_t position = 0;
        const std::int32_t id = fDocument.SearchEntryTree(MakeEntryKey(name, fDocument.fState.CaseSensitive),
                                                          fDocument.fState.StartID, false, false,
                                                          fDocument.fState.CaseSensitive, position);
        TDDEntry *entry = fDocument.EntryAt(id);
        if (!entry || !Written.insert(id).second)
            continue;
        writeBlock(*entry);
        stack.push_back(usedNames(*entry));
    }
}

void EntryTextWriter::WriteEntryChildIfNew(const std::string &name)
{
    std::int32_t position = 0;
    const std::int32_t id = fDocument.SearchEntryTree(MakeEntryKey(name, fDocument.fState.CaseSensitive),
                                                      fDocument.fState.StartID, false, false,
                                                      fDocument.fState.CaseSensitive, position);
    TDDEntry *entry = fDocument.EntryAt(id);
    if (!entry || !Written.insert(id).second)
        return;
    WriteEntryAsText(*entry);
}

namespace {

std::unordered_set<std::int32_t> &globalWritten()
{
    static std::unordered_set<std::int32_t> written;
    return written;
}

} // namespace

void WriteEntryAsText(TDictDoc &document, TDDEntry &entry)
{
    std::string block;
    EntryTextWriter writer(document, block);
    writer.Written = std::move(globalWritten());
    writer.WriteEntryAsText(entry);
    globalWritten() = std::move(writer.Written);
    if (FastReport)
        FastReport->AddBytes(block, false);
    else
        AppendToReportBlock(block);
}

void ClearWrittenEntries()
{
    globalWritten().clear();
}
