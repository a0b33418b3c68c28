/*
 * Prepares report text for HTML output and picks the names out of a condition. The three HTML
 * routines rewrite their argument in place, each by one pass into a new string; the first two
 * leave it alone when their option is off. Where they are combined, TextToHTMLLines belongs last,
 * since CleanHTMLTags would take its "<BR>" for a tag. CollectConditionNames is independent of
 * them and only appends to the caller's list.
 */
#include "runtime/text/ReportText.h"
#include "platform/CharacterReferences.h"

#include "runtime/records/CodeTables.h"
#include "runtime/text/TextChars.h"
#include "runtime/options/RuntimeOptions.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kConsultedSymbols = 49;
constexpr std::size_t kNameLength = 200;
constexpr std::array<const char *, 10> kConditionKeywords = {"TRUE", "FALSE", "ON", "OFF", "YES",
                                                             "NO",   "AND",   "OR", "NOT", "XOR"};

} // namespace

void CleanHTMLTags(std::string &text)
{
    if (!CleanTextOption())
        return;
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a < b" keeps its sign because a blank follows it, while "<b>x</b>" becomes "x".
        if (text[i] == '<' && i + 1 < text.size() && IsTagStartChar(text[i + 1])) {
            const std::size_t close = text.find('>', i + 1);
            // A tag that is never closed takes the rest of the text with it.
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        result += text[i];
    }
    text = result;
}

void EncodeSpecialSymbols(std::string &text)
{
    if (!SpecialSymbolsOption())
        return;
    std::vector<ReplacementRec> pairs;
    for (const ReplacementRec &pair : ReplacementsOption()) {
        // The first entry without a symbol ends the table, so filled entries behind it have no
        // effect.
        if (pair.Ch.empty() || pairs.size() == kConsultedSymbols)
            break;
        pairs.push_back(pair);
    }
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A letter beyond Windows-1252 is stored as its character reference, which the browser
        // reads as that letter: its "&" is no symbol of the text.
        if (const std::size_t reference = platform::cp1252ReferenceAt(text, i)) {
            result.append(text, i, reference);
            // One less than the length, as the loop itself steps over the last character.
            i += reference - 1;
            continue;
        }
        const char c = text[i];
        // Only the first byte of a symbol is compared, and the earliest pair wins when two share
        // it.
        auto match = std::find_if(pairs.begin(), pairs.end(), [c](const auto &pair) { return pair.Ch[0] == c; });
        if (match == pairs.end())
            result += c;
        else
            result += match->Text;
    }
    text = result;
}

void TextToHTMLLines(std::string &text)
{
    // Trimming first keeps the output from ending in empty lines: "A", CR, "B", CR becomes
    // "A<BR>", CR, "B".
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\r')
            result += "<BR>";
        result += c;
    }
    text = result;
}

// Names come in order of appearance, with repeats and in their own spelling; capitals serve only
// the keyword test. Names already in the list stay.
void CollectConditionNames(const std::string &expression, std::vector<std::string> &names)
{
    std::size_t i = 0;
    while (i < expression.size()) {
        const unsigned char c = (unsigned char)expression[i];
        if (c == '"') {
            const std::size_t close = expression.find('"', i + 1);
            // Without a closing quote everything up to the end counts as quoted.
            i = close == std::string::npos ? expression.size() : close + 1;
        } else if (textchars::isNameChar(c)) {
            std::size_t end = i;
            while (end < expression.size() && textchars::isNameChar((unsigned char)expression[end]))
                ++end;
            const std::string word = expression.substr(i, std::min(end - i, kNameLength));
            const std::string upper = textchars::upperAscii(word);
            if (std::find(kConditionKeywords.begin(), kConditionKeywords.end(), upper) == kConditionKeywords.end())
                names.push_back(word);
            // Moves past the whole run, not just the 200 characters kept, so the remainder of a
            // long word is not taken for a second name.
            i = end;
        } else {
            ++i;
        }
    }
}
