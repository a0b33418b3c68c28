#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// The tokens of an XML text as both of the system's XML trees read it (TXMLNode's and XmlSpanTree's),
// by the system's own tolerant rules: no validation, no entities in double-quoted values, closing
// tags not compared. Both trees take every token from here and differ only in how they keep what
// they read, so that one rule can never be read two ways. What is read on every character is
// defined here, inline, so that each tree's reading loop compiles as one piece.

inline bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// True when every line end of the text is CR LF already (no lone CR, no lone LF), as in every file
// the system writes.
bool AllLineEndsAreCRLF(std::string_view text);
// Whether the text holds a line end other than CR LF.
bool HasLoneLineEnd(std::string_view text);
// A piece of a file's text with every line end made CR LF: CR LF stays, a lone CR or LF becomes
// CR LF.
std::string WithCRLF(std::string_view text);
// A single-quoted attribute value as both trees keep it: its five predefined entities made
// characters, then, when the text is read as though its line ends were CR LF (`fixLines`), its
// line ends made so.
std::string DecodedAttributeValue(std::string_view value, bool fixLines);

// The size of a piece of a text read whole: such texts are limited far below 4 GB.
inline std::uint32_t XmlTextSize(std::string_view text)
{
    return static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
}

class XmlTokenizer {
public:
    struct Token {
        enum Kind { End, Text, Open, Empty, Close, CData, Comment, Instruction, Ignored } kind = End;
        // Text: the text from the end of the last token (blanks before it included); Open and
        // Empty: the tag's text without "<", "/" and ">"; Close: the name; CData: the content;
        // Instruction: the text between "<" and ">"; Comment: its content, converted where the
        // line ends are (it then lies in the tokenizer, valid until the next token).
        std::string_view text;
    };

    // `fixLines`: the text is read as though every line end were CR LF (the caller knows that it
    // is not so already).
    XmlTokenizer(std::string_view text, bool fixLines) : t(text), fixLines(fixLines) {}

    std::string_view Text() const { return t; }
    // Where the next token starts to be looked for.
    std::size_t Position() const { return pos; }

    void SkipByteOrderMark()
    {
        if (pos == 0 && t.starts_with("\xEF\xBB\xBF"))
            pos = 3;
    }

    // Whether an instruction's text is the XML declaration.
    static bool IsDeclaration(std::string_view tag)
    {
        return tag.starts_with("?xml") && (tag.size() == 4 || tag[4] == ' ' || tag[4] == '?' || IsXmlSpace(tag[4]));
    }

    Token Next()
    {
        const std::size_t n = t.size();
        std::size_t p = pos;
        while (p < n && IsXmlSpace(t[p]))
            ++p;
        if (p >= n) {
            pos = n;
            return {};
        }
        if (t[p] != '<') {
            const std::size_t end = upTo('<', p);
            Token tok{Token::Text, t.substr(pos, end - pos)};
            pos = end;
            return tok;
        }
        if (p + 1 < n && t[p + 1] == '!')
            return markupDeclaration(p);
        if (p + 1 < n && t[p + 1] == '?') {
            // A processing instruction (the declaration among them) ends at "?>".
            const std::size_t close = t.find("?>", p + 2);
            const std::size_t gt = close == std::string_view::npos ? upTo('>', p + 2) : close + 1;
            pos = gt < n ? gt + 1 : n;
            return {Token::Instruction, t.substr(p + 1, gt - (p + 1))};
        }
        if (p + 1 < n && t[p + 1] == '/') {
            const std::size_t gt = upTo('>', p + 2);
            pos = gt < n ? gt + 1 : n;
            return {Token::Close, t.substr(p + 2, gt - (p + 2))};
        }
        const std::size_t gt = openingTagEnd(p + 1);
        pos = gt < n ? gt + 1 : n;
        std::string_view tag = t.substr(p + 1, gt - (p + 1));
        if (!tag.empty() && tag.back() == '/') {
            tag.remove_suffix(1);
            return {Token::Empty, tag};
        }
        return {Token::Open, tag};
    }

    // Splits the text of an opening tag: returns the name (up to the first blank) and gives each
    // attribute to `onAttribute(name, value, singleQuoted)` in order; only a single-quoted value
    // has its entities decoded. An attribute without its closing quote ends the list.
    template <class OnAttribute>
    static std::string_view SplitTag(std::string_view tagText, OnAttribute &&onAttribute)
    {
        const std::size_t blank = tagText.find(' ');
        const std::string_view tag = tagText.substr(0, blank);
        if (blank == std::string_view::npos)
            return tag;
        std::string_view rest = tagText.substr(blank + 1);
        for (;;) {
            std::size_t i = 0;
            while (i < rest.size() && IsXmlSpace(rest[i]))
                ++i;
            rest.remove_prefix(i);
            if (rest.size() < 2)
                break;
            const std::size_t eq = rest.find('=', 1);
            if (eq == std::string_view::npos)
                break;
            const std::string_view name = rest.substr(0, eq);
            std::size_t q = eq + 1;
            while (q < rest.size() && rest[q] == ' ')
                ++q;
            if (q < rest.size() && rest[q] == '\'') {
                const std::size_t close = rest.find('\'', q + 1);
                if (close == std::string_view::npos)
                    break;
                onAttribute(name, rest.substr(q + 1, close - q - 1), true);
                rest.remove_prefix(close + 1);
                continue;
            }
            const std::size_t open = rest.find('"', eq + 1);
            if (open == std::string_view::npos)
                break;
            const std::size_t close = rest.find('"', open + 1);
            if (close == std::string_view::npos)
                break;
            onAttribute(name, rest.substr(open + 1, close - open - 1), false);
            rest.remove_prefix(close + 1);
        }
        return tag;
    }

private:
    std::size_t upTo(char c, std::size_t from) const
    {
        const std::size_t hit = t.find(c, from);
        return hit == std::string_view::npos ? t.size() : hit;
    }

    // The ">" that ends an opening tag: one inside an attribute's quotes belongs to the value. A
    // quote left open (a hand-edited file) falls back to the first ">".
    std::size_t openingTagEnd(std::size_t from) const
    {
        const std::size_t n = t.size();
        // The name runs to the first blank (as SplitTag takes it): a quote in a damaged name opens
        // no value, which would run on through the elements after it.
        std::size_t start = from;
        while (start < n && t[start] != ' ') {
            if (t[start] == '>')
                return start;
            ++start;
        }
        for (std::size_t i = start; i < n; ++i) {
            if (t[i] == '>')
                return i;
            if (t[i] != '=')
                continue;
            std::size_t q = i + 1;
            while (q < n && t[q] == ' ')
                ++q;
            if (q < n && (t[q] == '"' || t[q] == '\'')) {
                const std::size_t close = t.find(t[q], q + 1);
                if (close == std::string_view::npos)
                    return upTo('>', from);
                i = close;
            }
        }
        return n;
    }

    Token markupDeclaration(std::size_t p);
    std::size_t declarationEnd(std::size_t from) const;

    std::string_view t;
    std::size_t pos = 0;
    bool fixLines;
    std::string scratch; // a comment's converted text
};
