#include "runtime/xml/XmlTokens.h"

#include <cstring>

namespace {

constexpr std::string_view kCDataClose = "]]>";

std::string DecodeXmlEntities(std::string_view value)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        bool matched = false;
        if (value[i] == '&') {
            for (const auto &[entity, ch] : kEntities) {
                if (value.substr(i, entity.size()) == entity) {
                    out.push_back(ch);
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            out.push_back(value[i++]);
    }
    return out;
}

} // namespace

bool AllLineEndsAreCRLF(std::string_view text)
{
    // Every LF follows a CR and every CR is followed by a LF. The line ends are looked for with
    // memchr, which runs wide at any optimisation: a file's lines are long (a value is one line),
    // and a loop over every character was the largest part of reading a large help document.
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    for (const char *at = begin; at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (!at)
            break;
        if (at == begin || at[-1] != '\r')
            return false;
    }
    for (const char *at = begin; at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (!at)
            break;
        if (at + 1 == end || at[1] != '\n')
            return false;
    }
    return true;
}

bool HasLoneLineEnd(std::string_view text)
{
    // Asked of every piece of a file whose line ends are converted: almost every character lies
    // above CR, and one comparison passes it.
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > '\r')
            continue;
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (i + 1 >= n || text[i + 1] != '\n')
                return true;
            ++i;
        }
    }
    return false;
}

// (The whole file's leading LF, which is dropped, never lies inside a piece that is kept.)
std::string WithCRLF(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string DecodedAttributeValue(std::string_view value, bool fixLines)
{
    std::string decoded = DecodeXmlEntities(value);
    if (fixLines && HasLoneLineEnd(decoded))
        return WithCRLF(decoded);
    return decoded;
}

XmlTokenizer::Token XmlTokenizer::markupDeclaration(std::size_t p)
{
    const std::size_t n = t.size();
    if (p + 2 < n && t[p + 2] == '-') {
        const std::size_t gt = upTo('>', p + 2);
        pos = gt < n ? gt + 1 : n;
        std::string_view inner = t.substr(p + 2, gt - (p + 2));
        // Whether it is a comment at all, and its content, are taken from the converted text.
        if (fixLines && HasLoneLineEnd(inner)) {
            scratch = WithCRLF(inner);
            inner = scratch;
        }
        if (inner.size() < 3)
            return {Token::Ignored, {}};
        return {Token::Comment, inner.size() >= 4 ? inner.substr(2, inner.size() - 4) : std::string_view()};
    }
    if (p + 2 < n && t[p + 2] == '[') {
        const bool isCData = t.substr(p + 3, 6) == "CDATA[";
        const std::size_t from = isCData ? p + 3 + 6 : p + 3;
        const std::size_t close = t.find(kCDataClose, from);
        if (close == std::string_view::npos) {
            // An unclosed section: its content is the rest of the text, and reading ends.
            pos = n;
            return isCData ? Token{Token::CData, t.substr(from)} : Token{Token::Ignored, {}};
        }
        pos = close + kCDataClose.size();
        return isCData ? Token{Token::CData, t.substr(from, close - from)} : Token{Token::Ignored, {}};
    }
    pos = declarationEnd(p + 2);
    return {Token::Ignored, {}};
}

// Just past the ">" that ends a markup declaration such as a document type: a ">" inside quotes,
// inside the internal subset's brackets, or inside a comment or instruction of that subset belongs
// to it. Its entities are not expanded. Unclosed, it takes the rest of the text (a quote left open
// outside the subset ends at the first ">").
std::size_t XmlTokenizer::declarationEnd(std::size_t from) const
{
    const std::size_t n = t.size();
    int depth = 0;
    for (std::size_t i = from; i < n; ++i) {
        const char c = t[i];
        std::size_t skipTo = std::string_view::npos;
        if (c == '"' || c == '\'') {
            skipTo = t.find(c, i + 1);
        } else if (c == '[') {
            ++depth;
            continue;
        } else if (c == ']') {
            depth = std::max(depth - 1, 0);
            continue;
        } else if (c == '>') {
            if (depth == 0)
                return i + 1;
            continue;
        } else if (c == '<' && t.substr(i, 4) == "<!--") {
            skipTo = t.find("-->", i + 4);
            if (skipTo != std::string_view::npos)
                skipTo += 2;
        } else if (c == '<' && t.substr(i, 2) == "<?") {
            skipTo = t.find("?>", i + 2);
            if (skipTo != std::string_view::npos)
                skipTo += 1;
        } else {
            continue;
        }
        if (skipTo == std::string_view::npos) {
            // An apostrophe in a stray declaration outside any subset is no literal.
            if ((c == '"' || c == '\'') && depth == 0) {
                const std::size_t gt = upTo('>', from);
                return gt < n ? gt + 1 : n;
            }
            return n;
        }
        i = skipTo;
    }
    return n;
}
