#include "dictionary/composition/EntryValidation.h"

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"

#include <unordered_map>
#include <unordered_set>

namespace {

constexpr MessageNumber kEntryValidationInvalidEntryName = 55;
constexpr MessageNumber kMismatchWarning = 89;
constexpr MessageNumber kDepthMessage = 340;
constexpr MessageNumber kDepthMessageTail = 341;
constexpr MessageNumber kRepeatingGroup = 234;
constexpr MessageNumber kNoIdentifier = 235;
constexpr MessageNumber kNoNonIdentifier = 236;
constexpr MessageNumber kUndefinedOperations = 2086;
constexpr MessageNumber kBlankInOperations = 2877;
constexpr std::int16_t kEntityObjectKind = 13;
constexpr std::int16_t kEntryValidationAttributeKind = 105;
constexpr std::int16_t kEntryValidationOperationKind = 103;

bool isMarkItem(const std::string &item)
{
    return item == "*" || item == "@" || item == "^" || item == "!" || item == "&";
}

bool hasReferenceOfKind(const TDDEntry &entry, std::int16_t kind)
{
    const std::int64_t count = entryrefs::Count(entry.References, true);
    for (std::int64_t i = 1; i <= count; ++i)
        if (entryrefs::GetEntryReference(entry.References, i).ObjectType == kind)
            return true;
    return false;
}

void reportDepthError(const std::string &startName)
{
    if (LastError != 0)
        return;
    CustomMessage = CompositionDepthMessage(startName);
    LastError = kCustomMessage;
}

// One walk from one start. An entry walked through without finding anything at some depth gives
// nothing new when it is met again no deeper (shared sub-structures), so it is walked once per
// such depth instead of once per path.
class CompositionWalker {
public:
    CompositionWalker(TDataDoc &dictionary, const std::string &startName, bool checkEntities)
        : fDictionary(dictionary), fCaseSensitive(dictionary.fState.CaseSensitive),
          fStartKey(MakeEntryKey(startName, fCaseSensitive)), fStartName(startName), fCheckEntities(checkEntities)
    {}

    void WalkText(const std::string &text)
    {
        ++fDepth;
        if (fDepth > kMaxCompositionDepth)
            reportDepthError(fStartName);
        std::vector<std::string> names;
        ParseComposition(&fDictionary, text, &names);
        walkTokens(names);
        --fDepth;
    }

    void WalkEntry(std::int32_t id)
    {
        ++fDepth;
        if (fDepth > kMaxCompositionDepth)
            reportDepthError(fStartName);
        TDDEntry *entry = fDictionary.EntryAt(id);
        if (entry) {
            if (fCheckEntities && LastError == 0 && (static_cast<std::uint32_t>(entry->Type) & entrykind::Entity) != 0
                && hasReferenceOfKind(*entry, kEntityObjectKind))
                checkEntity(entry->Composition);
            // The cached list may be dropped by a creation below; walk a copy.
            const std::vector<std::string> names = CachedCompositionNames(fDictionary, *entry);
            walkTokens(names);
            if (LastError == 0) {
                // Clean at this depth means clean at every depth above it too.
                auto [it, added] = fClean.emplace(id, fDepth);
                if (!added && fDepth > it->second)
                    it->second = fDepth;
            }
        }
        --fDepth;
    }

private:
    void walkTokens(const std::vector<std::string> &names)
    {
        bool inherited = false;
        for (const std::string &item : names) {
            if (item == "^" || item == "!") {
                inherited = true;
                continue;
            }
            if (isMarkItem(item))
                continue;
            visit(item);
            if (LastError == 0 && inherited) {
                const std::size_t q = FirstQualifier(item);
                if (q != std::string::npos)
                    visit(item.substr(0, q));
                else
                    visit(item);
            }
            inherited = false;
        }
    }

    void visit(const std::string &name)
    {
        const std::string key = MakeEntryKey(name, fCaseSensitive);
        if (key == fStartKey) {
            reportDepthError(fStartName);
            return;
        }
        std::int32_t position = 0;
        const std::int32_t id = fDictionary.SearchEntryTree(key, fDictionary.fState.StartID, false, true,
                                                            fCaseSensitive, position);
        if (id == 0 || LastError != 0)
            return;
        if (const auto it = fClean.find(id); it != fClean.end() && fDepth + 1 <= it->second)
            return;
        WalkEntry(id);
    }

    void checkEntity(const std::string &text)
    {
        const auto identifiers = static_cast<std::size_t>(std::count(text.begin(), text.end(), '*'));
        if (text.find('{') != std::string::npos && fDictionary.VerifyCheckEnabled(kRepeatingGroup))
            LastError = kRepeatingGroup;
        if (identifiers == 0 && fDictionary.VerifyCheckEnabled(kNoIdentifier))
            LastError = kNoIdentifier;
        CompositionLists lists;
        CheckComposition(&fDictionary, text, true, false, lists);
        std::size_t plainNames = 0;
        for (const std::string &item : lists.Names)
            if (!isMarkItem(item) && item[0] != '^' && item[0] != '!')
                ++plainNames;
        if (plainNames == identifiers && fDictionary.VerifyCheckEnabled(kNoNonIdentifier))
            LastError = kNoNonIdentifier;
    }

    TDataDoc &fDictionary;
    bool fCaseSensitive;
    std::string fStartKey;
    std::string fStartName;
    bool fCheckEntities;
    int fDepth = 0;
    // Entries walked through without a finding, by the greatest depth they were walked at so.
    std::unordered_map<std::int32_t, int> fClean;
};

// The part of a Definition before its first "#", line by line without parameter lists: a blank
// left between two names is a list of operations run together.
bool operationLinesHoldBlank(const std::string &definition)
{
    const std::string list = definition.substr(0, definition.find('#'));
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        line = line.substr(0, line.find('('));
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t last = line.find_last_not_of(" \t");
        if (first != std::string::npos && line.find(' ', first) < last)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::string CompositionDepthMessage(const std::string &startName)
{
    std::string head;
    std::string tail;
    GetMessageText(kDepthMessage, head);
    GetMessageText(kDepthMessageTail, tail);
    return head + std::to_string(kMaxCompositionDepth - 1) + tail + startName;
}

void TDataDoc::WalkComposition(std::int32_t start, const std::string &startName, bool checkEntities,
                               const TypedBlock & /*references*/, const std::string &text)
{
    if (LastError != 0)
        return;
    CompositionWalker walker(*this, startName, checkEntities);
    if (start == -1)
        walker.WalkText(text);
    else if (EntryAt(start))
        walker.WalkEntry(start);
}

void ValidateEntryForm(TDataDoc &dictionary, const std::string &name, const EntryFormTexts &texts)
{
    LastError = name.empty() ? kEntryValidationInvalidEntryName : 0;
    if (LastError != 0)
        return;
    // The mismatch warning lets the entry be stored; the checks after it run as if it were not
    // there, and it is given back when they find nothing.
    bool warned = false;
    auto setAsideWarning = [&] {
        if (LastError == kMismatchWarning) {
            warned = true;
            LastError = 0;
        }
    };
    const TypedBlock references = dictionary.TextToReferences(texts.References, false);
    setAsideWarning();
    if (LastError == 0 && !texts.Composition.empty())
        dictionary.WalkComposition(-1, name, false, references, texts.Composition);
    setAsideWarning();

    const std::uint32_t kinds = references.isNull() ? 0 : CalculateType(references);
    const bool classLike = IsClassLikeEntry(kinds);
    const bool tableLike = IsTableLikeEntry(kinds);
    if (!texts.Composition.empty())
        ParseComposition(&dictionary, texts.Composition, nullptr, true,
                         classLike || tableLike ? kEntryValidationAttributeKind : 0);
    setAsideWarning();

    if (classLike && !tableLike && LastError == 0 && operationLinesHoldBlank(texts.Definition))
        LastError = kBlankInOperations;
    if (classLike && !tableLike && LastError == 0) {
        std::vector<std::string> missing;
        std::unordered_set<std::string> seen;
        const bool caseSensitive = dictionary.fState.CaseSensitive;
        for (const std::string &operation : ParseOperationNames(texts.Definition, true)) {
            if (operation == kBadMemberName)
                continue;
            const std::string key = MakeEntryKey(operation, caseSensitive);
            std::int32_t position = 0;
            if (dictionary.SearchEntryTree(key, dictionary.fState.StartID, false, false, caseSensitive, position) == 0
                && seen.insert(key).second)
                missing.push_back(operation);
        }
        if (!missing.empty()) {
            CustomMessage = UndefinedNamesQuestion(kUndefinedOperations, missing);
            if (AskYesNo(kCustomMessage))
                CreateUndefinedEntries(dictionary, missing, kEntryValidationOperationKind);
        }
    }
    if (LastError == 0 && warned)
        LastError = kMismatchWarning;
}

void TDataDoc::ValidateEntry(const std::string &name)
{
    EntryFormTexts texts;
    if (fWindowApi)
        fWindowApi->GetEntryFormTexts(texts);
    ValidateEntryForm(*this, name, texts);
}
