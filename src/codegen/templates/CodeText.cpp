/*
 * Small string helpers that cut prefixes off names and unify line ends, each returning a new
 * string.
 */
#include "codegen/templates/CodeText.h"

#include "dictionary/model/TDDEntry.h"

std::string WithoutNamespace(const std::string &name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string MemberPart(const std::string &name)
{
    const std::size_t q = FirstQualifier(name);
    return q == std::string::npos ? name : name.substr(q + 1);
}

std::string ToCodeLineEnds(const std::string &text)
{
    // Output never outgrows the input, so one reserve suffices. "a\r\nb\nc" becomes "a\rb\rc"; a
    // lone CR passes through unchanged.
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            result += '\r';
            ++i;
        } else if (c == '\n') {
            result += '\r';
        } else {
            result += c;
        }
    }
    return result;
}
