#include "runtime/text/DelimitedFields.h"

#include "platform/CharacterReferences.h"
#include "runtime/text/TextChars.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kNameLength = 200;
constexpr std::size_t kArgumentsLength = 255;

// The next delimiter at or after `from`. A letter beyond the code page is stored as a character
// reference ("&#1084;"): a "#" or ";" delimiter inside one is part of the letter, not a field's end.
std::size_t findDelimiter(const std::string &text, const std::string &delimiter, std::size_t from)
{
    std::size_t p = text.find(delimiter, from);
    if (delimiter.find_first_of("&#;0123456789") == std::string::npos)
        return p;
    while (p != std::string::npos) {
        std::size_t after = 0;
        // A reference is at most 11 bytes long: one that covers p begins at most 10 bytes before.
        for (std::size_t q = p > 10 ? p - 10 : 0; q <= p && after == 0; ++q) {
            if (text[q] != '&')
                continue;
            const std::size_t n = platform::cp1252ReferenceAt(text, q);
            if (n > 0 && q + n > p)
                after = q + n;
        }
        if (after == 0)
            return p;
        p = text.find(delimiter, after);
    }
    return p;
}

// A field that ends in an open reference ("&#3838") would take the ";" of the delimiter after it
// into a letter, and the delimiter would be gone. Its "&" is stored instead as the escape the
// program writes for a typed "&#" ("&#38;#3838"), which reads as the same text.
std::string closedAtEnd(const std::string &field)
{
    const std::size_t amp = field.rfind("&#");
    if (amp == std::string::npos || field.size() - amp > 10)
        return field;
    for (std::size_t i = amp + 2; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return field;
    }
    return field.substr(0, amp) + "&#38;" + field.substr(amp + 1);
}

// Walks the fields of a text; calls visit(index, fieldStart, fieldEnd) with 0-based half-open
// bounds until visit returns false or the fields run out.
template <typename Visit>
void walkFields(const std::string &text, const std::string &delimiter, Visit visit)
{
    if (delimiter.empty()) {
        visit(1, std::size_t(0), text.size());
        return;
    }
    std::size_t start = 0;
    for (int k = 1;; ++k) {
        const std::size_t p = findDelimiter(text, delimiter, start);
        const std::size_t end = p == std::string::npos ? text.size() : p;
        if (!visit(k, start, end) || p == std::string::npos)
            return;
        start = p + delimiter.size();
    }
}

} // namespace

int PosFrom(const std::string &sought, const std::string &text, int start)
{
    if (sought.empty() || start < 1 || std::size_t(start) > text.size())
        return 0;
    const std::size_t p = text.find(sought, std::size_t(start - 1));
    return p == std::string::npos ? 0 : int(p + 1);
}

std::string GetDelimitedField(const std::string &text, const std::string &delimiter, int n)
{
    std::string field;
    walkFields(text, delimiter, [&](int k, std::size_t b, std::size_t e) {
        if (k != n)
            return true;
        field = text.substr(b, e - b);
        return false;
    });
    return field;
}

int CountDelimitedFields(const std::string &text, const std::string &delimiter)
{
    if (text.empty())
        return 0;
    int count = 0;
    walkFields(text, delimiter, [&](int k, std::size_t, std::size_t) {
        count = k;
        return true;
    });
    return count;
}

std::string SetDelimitedField(const std::string &text, const std::string &delimiter, int n, const std::string &value)
{
    std::string result = text;
    walkFields(text, delimiter, [&](int k, std::size_t b, std::size_t e) {
        if (k != n)
            return true;
        result = text.substr(0, b) + (e < text.size() ? closedAtEnd(value) : value) + text.substr(e);
        return false;
    });
    return result;
}

int FindDelimitedField(const std::string &text, const std::string &delimiter, const std::string &value)
{
    if (text.empty())
        return 0;
    const std::string sought = textchars::upperAscii(value);
    int found = 0;
    walkFields(text, delimiter, [&](int k, std::size_t b, std::size_t e) {
        if (textchars::upperAscii(text.substr(b, e - b)) == sought)
            found = k;
        return found == 0;
    });
    return found;
}

std::string DeleteDelimitedField(const std::string &text, const std::string &delimiter, int n)
{
    std::string result;
    if (text.empty())
        return result;
    walkFields(text, delimiter, [&](int k, std::size_t b, std::size_t e) {
        if (k != n)
            result = AppendDelimitedField(result, delimiter, text.substr(b, e - b));
        return true;
    });
    return result;
}

std::string AppendDelimitedField(const std::string &text, const std::string &delimiter, const std::string &value)
{
    if (text.empty())
        return value;
    return closedAtEnd(text) + delimiter + value;
}

void AppendWithSeparator(std::string &text, const std::string &separator, const std::string &value)
{
    if (!text.empty())
        text += separator;
    text += value;
}

std::vector<std::string> SplitDelimitedFields(const std::string &text, const std::string &delimiter)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    walkFields(text, delimiter, [&](int, std::size_t b, std::size_t e) {
        fields.push_back(text.substr(b, e - b));
        return true;
    });
    return fields;
}

bool InDelimitedList(const std::string &word, const std::string &list, bool exact)
{
    if (word.empty() || list.empty())
        return false;
    const std::string w = exact ? word : textchars::upperAscii(word);
    const std::string l = exact ? list : textchars::upperAscii(list);
    auto isSeparator = [](char c) { return c == ',' || c == ':'; };
    std::size_t matched = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (l[i] != w[matched]) {
            // The current character is not tried again as the start of a match.
            matched = 0;
            continue;
        }
        if (++matched < w.size())
            continue;
        const std::size_t s = i + 1 - w.size();
        const bool before = s == 0 || isSeparator(l[s - 1]);
        const bool after = i + 1 == l.size() || isSeparator(l[i + 1]);
        if (before && after)
            return true;
        matched = 0;
    }
    return false;
}

void TakeListItem(std::string &text, std::string &item)
{
    const std::size_t p = text.find_first_of(",)");
    if (p == std::string::npos) {
        item = text;
        text.clear();
        return;
    }
    item = text.substr(0, p);
    text.erase(0, p + 1);
}

void ParseParameterNames(const std::string &text, std::vector<std::string> &table, std::int16_t &count)
{
    count = 0;
    table.clear();
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        return;
    std::string rest = text.substr(open + 1);
    std::string item;
    while (!rest.empty() && count < std::numeric_limits<std::int16_t>::max()) {
        TakeListItem(rest, item);
        if (item.empty())
            continue;
        table.push_back(item.substr(0, kNameLength));
        ++count;
    }
}

void SplitNameAndArguments(const std::string &text, std::string &name, std::string &arguments)
{
    name.clear();
    arguments.clear();
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        return;
    name = text.substr(0, std::min(open, kNameLength));
    // Everything after "(" but the text's last character, meant to be the closing ")".
    const std::size_t first = open + 1;
    if (text.size() > first + 1)
        arguments = text.substr(first, std::min(text.size() - 1 - first, kArgumentsLength));
}

std::string ParameterNamesOnly(const std::string &declarations)
{
    std::string result;
    if (declarations.size() < 2)
        return result;
    bool collecting = true;
    // The first character is never looked at.
    for (std::size_t i = declarations.size() - 1; i >= 1; --i) {
        const char c = declarations[i];
        if (c == ',') {
            result.insert(0, ", ");
            collecting = true;
        } else if (collecting) {
            if (c == ' ')
                collecting = false;
            else
                result.insert(result.begin(), c);
        }
    }
    return result;
}
