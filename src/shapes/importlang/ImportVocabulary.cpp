/*
 * Maps upper-cased words to message numbers, and numbers back to their spelling. The first call
 * that needs the vocabulary builds both word tables and the text list in one pass over the
 * catalogue; later calls share them until a reset. ImportTermText returns references into that
 * shared list, so a caller must not hold one across ResetImportVocabulary.
 */
#include "shapes/importlang/ImportVocabulary.h"

#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/importlang/ImportTerms.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Looked up by string_view without making a string for every word read.
struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
};
using WordTable = std::unordered_map<std::string, MessageNumber, WordHash, std::equal_to<>>;

struct Vocabulary {
    std::vector<std::string> texts; // by term - kFirstImportKeyword, as the catalogue spells them
    WordTable keywords;
    WordTable words;
};

// Hands out the owning pointer itself, so the builder and the reset work on the same one.
std::unique_ptr<Vocabulary> &vocabularySlot()
{
    static std::unique_ptr<Vocabulary> vocabulary;
    return vocabulary;
}

const Vocabulary &vocabulary()
{
    std::unique_ptr<Vocabulary> &slot = vocabularySlot();
    if (slot)
        return *slot;
    auto v = std::make_unique<Vocabulary>();
    v->texts.resize(size_t(kLastImportWord - kFirstImportKeyword + 1));
    for (int term = kFirstImportKeyword; term <= kLastImportWord; ++term) {
        std::string text;
        GetMessageText(static_cast<MessageNumber>(term), text);
        if (text.size() > kShortStringMax)
            text.resize(kShortStringMax);
        // Stored before the upper-casing below, so the writer gets the catalogue's spelling while
        // the tables get the upper-cased key.
        v->texts[size_t(term - kFirstImportKeyword)] = text;
        if (text.empty())
            continue;
        UpperShortString(text);
        // Terms are visited in number order and emplace keeps the first: the lowest number wins.
        if (term <= kLastImportKeyword)
            v->keywords.emplace(std::move(text), static_cast<MessageNumber>(term));
        else
            v->words.emplace(std::move(text), static_cast<MessageNumber>(term));
    }
    // The slot is set once the tables are complete; an exception during the build leaves it empty,
    // and the next call starts over.
    slot = std::move(v);
    return *slot;
}

MessageNumber lookup(const WordTable &table, std::string_view word)
{
    auto it = table.find(word);
    return it == table.end() ? 0 : it->second;
}

} // namespace

MessageNumber LookupImportKeyword(std::string_view upperWord)
{
    return lookup(vocabulary().keywords, upperWord);
}

MessageNumber LookupImportWord(std::string_view upperWord)
{
    return lookup(vocabulary().words, upperWord);
}

const std::string &ImportTermText(MessageNumber term)
{
    // A lasting empty string, so that a number out of range can also be answered with a reference.
    static const std::string none;
    if (term < kFirstImportKeyword || term > kLastImportWord)
        return none;
    return vocabulary().texts[size_t(term - kFirstImportKeyword)];
}

void ResetImportVocabulary()
{
    vocabularySlot().reset();
}
