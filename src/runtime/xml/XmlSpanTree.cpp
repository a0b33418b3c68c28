#include "runtime/xml/XmlSpanTree.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::string_view kCDataClose = "]]>";

// Elements and attributes come in blocks of this many; a large help document has some 150,000
// elements.
constexpr std::size_t kElementBlock = 8192;
constexpr std::size_t kAttributeBlock = 1024;

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool hasLoneLineEnd(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return true;
            ++i;
        } else if (text[i] == '\n') {
            return true;
        }
    }
    return false;
}

// Every line end made CR LF: CR LF stays, a lone CR or LF becomes CR LF.
std::string withCRLF(std::string_view text)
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

std::string decodeEntities(std::string_view value)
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

std::uint32_t sizeOf(std::string_view text)
{
    // Texts read whole are limited far below 4 GB (kLargestReadFile).
    return static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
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

// The reader, a copy of TXMLNode's in what it takes from the text (its tokens, the end of an opening
// tag, markup declarations, attributes, line ends); it keeps its own stack, so no nesting depth can
// exhaust the call stack. The tests read texts both ways and compare the trees.
class XmlSpanTree::Builder {
public:
    Builder(XmlSpanTree &tree, std::string_view text, bool crlf)
        : tree(tree), t(text), fixLines(crlf && !AllLineEndsAreCRLF(text))
    {}

    void read()
    {
        // The prolog: a byte-order mark, the XML declaration, then any comments, processing
        // instructions and document type declarations, none of which is the root.
        if (t.starts_with("\xEF\xBB\xBF"))
            pos = 3;
        Token first = next();
        if (first.kind == Token::Instruction && isDeclaration(first.text))
            first = next();
        while (first.kind == Token::Comment || first.kind == Token::Ignored || first.kind == Token::Instruction)
            first = next();
        if (first.kind != Token::Open)
            return;
        Element *root = makeElement(first.text);
        tree.m_root = root;
        std::vector<Open> open{{root}};
        while (!open.empty()) {
            Token tok = next();
            Open &top = open.back();
            switch (tok.kind) {
            case Token::End:
                return;
            case Token::Empty:
                addChild(top, makeElement(tok.text));
                break;
            case Token::Open: {
                Element *child = makeElement(tok.text);
                addChild(top, child);
                open.push_back({child});
                break;
            }
            case Token::Close:
                open.pop_back();
                break;
            case Token::CData:
            case Token::Text:
                addText(top, tok.text, tok.kind == Token::CData);
                break;
            case Token::Comment:
                // A child all the same: after it the element is no CDATA element.
                noteChild(top);
                break;
            case Token::Ignored:
            case Token::Instruction:
                break;
            }
        }
    }

private:
    struct Token {
        enum Kind { End, Text, Open, Empty, Close, CData, Comment, Instruction, Ignored } kind = End;
        std::string_view text;
    };

    // An element being read.
    struct Open {
        Element *element;
        Element *lastChild = nullptr;
        bool hadChild = false;            // a child element or comment
        std::string *heldValue = nullptr; // the value once it is the tree's own
    };

    void noteChild(Open &top)
    {
        // TXMLNode turns an element's text into a piece of its own before its first child, and the
        // element from CDATA into a plain element.
        if (!top.hadChild)
            top.element->m_cdata = false;
        top.hadChild = true;
    }

    void addChild(Open &top, Element *child)
    {
        noteChild(top);
        if (top.lastChild)
            top.lastChild->m_nextSibling = child;
        else
            top.element->m_firstChild = child;
        top.lastChild = child;
        ++top.element->m_childCount;
    }

    // The element's value is every piece of its text joined, before and after children alike.
    void addText(Open &top, std::string_view text, bool cdata)
    {
        Element &e = *top.element;
        if (!top.hadChild && cdata)
            e.m_cdata = true;
        const bool convert = fixLines && hasLoneLineEnd(text);
        if (!top.heldValue && e.m_valueSize == 0 && !convert) {
            e.m_value = text.data();
            e.m_valueSize = sizeOf(text);
            return;
        }
        if (!top.heldValue)
            top.heldValue = &tree.hold(std::string(e.GetValue()));
        std::string &value = *top.heldValue;
        if (convert)
            value.append(withCRLF(text));
        else
            value.append(text);
        e.m_value = value.data();
        e.m_valueSize = sizeOf(value);
    }

    static bool isDeclaration(std::string_view tag)
    {
        return tag.starts_with("?xml") && (tag.size() == 4 || tag[4] == ' ' || tag[4] == '?' || isXmlSpace(tag[4]));
    }

    std::size_t upTo(char c, std::size_t from) const
    {
        const std::size_t hit = t.find(c, from);
        return hit == std::string_view::npos ? t.size() : hit;
    }

    Token next()
    {
        const std::size_t n = t.size();
        std::size_t p = pos;
        while (p < n && isXmlSpace(t[p]))
            ++p;
        if (p >= n) {
            pos = n;
            return {};
        }
        if (t[p] != '<') {
            // The text runs from the end of the last token, blanks before it included.
            const std::size_t end = upTo('<', p);
            Token tok{Token::Text, t.substr(pos, end - pos)};
            pos = end;
            return tok;
        }
        if (p + 1 < n && t[p + 1] == '!')
            return markupDeclaration(p);
        if (p + 1 < n && t[p + 1] == '?') {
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

    // The ">" that ends an opening tag: one inside an attribute's quotes belongs to the value; a
    // quote left open falls back to the first ">"; a quote in the name opens no value.
    std::size_t openingTagEnd(std::size_t from) const
    {
        const std::size_t n = t.size();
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

    Token markupDeclaration(std::size_t p)
    {
        const std::size_t n = t.size();
        if (p + 2 < n && t[p + 2] == '-') {
            const std::size_t gt = upTo('>', p + 2);
            pos = gt < n ? gt + 1 : n;
            std::string_view inner = t.substr(p + 2, gt - (p + 2));
            // Whether it is a comment at all is decided on the converted text, as TXMLNode does.
            std::size_t size = inner.size();
            if (fixLines && hasLoneLineEnd(inner))
                size = withCRLF(inner).size();
            return size < 3 ? Token{Token::Ignored, {}} : Token{Token::Comment, {}};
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

    // Just past the ">" that ends a markup declaration such as a document type (quotes, the
    // internal subset's brackets and its comments and instructions skipped).
    std::size_t declarationEnd(std::size_t from) const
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

    // A piece of the text for a tag or an attribute name: pointed to, or converted and held.
    std::string_view piece(std::string_view text)
    {
        if (fixLines && hasLoneLineEnd(text))
            return tree.hold(withCRLF(text));
        return text;
    }

    std::string_view attributeValue(std::string_view value, bool decode)
    {
        if (decode || (fixLines && hasLoneLineEnd(value))) {
            std::string held = decode ? decodeEntities(value) : std::string(value);
            if (fixLines && hasLoneLineEnd(held))
                held = withCRLF(held);
            return tree.hold(std::move(held));
        }
        return value;
    }

    Element *makeElement(std::string_view tagText)
    {
        Element *e = tree.newElement();
        const std::size_t blank = tagText.find(' ');
        const std::string_view tag = piece(tagText.substr(0, blank));
        e->m_tag = tag.data();
        e->m_tagSize = sizeOf(tag);
        if (blank == std::string_view::npos)
            return e;
        attributes.clear();
        std::string_view rest = tagText.substr(blank + 1);
        for (;;) {
            std::size_t i = 0;
            while (i < rest.size() && isXmlSpace(rest[i]))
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
                attributes.push_back({piece(name), attributeValue(rest.substr(q + 1, close - q - 1), true)});
                rest.remove_prefix(close + 1);
                continue;
            }
            const std::size_t open = rest.find('"', eq + 1);
            if (open == std::string_view::npos)
                break;
            const std::size_t close = rest.find('"', open + 1);
            if (close == std::string_view::npos)
                break;
            attributes.push_back({piece(name), attributeValue(rest.substr(open + 1, close - open - 1), false)});
            rest.remove_prefix(close + 1);
        }
        if (!attributes.empty()) {
            AttributeSpan *held = tree.newAttributes(attributes.size());
            std::copy(attributes.begin(), attributes.end(), held);
            e->m_attributes = held;
            e->m_attributeCount = static_cast<std::uint32_t>(attributes.size());
        }
        return e;
    }

    XmlSpanTree &tree;
    std::string_view t;
    std::size_t pos = 0;
    bool fixLines;
    std::vector<AttributeSpan> attributes; // of the element being made
};

std::string_view XmlSpanTree::Element::Attribute(std::string_view name) const
{
    if (name == "Name")
        return TagView();
    for (std::uint32_t i = 0; i < m_attributeCount; ++i)
        if (m_attributes[i].name == name)
            return m_attributes[i].value;
    return {};
}

const XmlSpanTree::Element *XmlSpanTree::Element::FindChild(std::string_view tag) const
{
    for (const Element *child = m_firstChild; child; child = child->m_nextSibling)
        if (child->TagView() == tag)
            return child;
    return nullptr;
}

void XmlSpanTree::read(std::string_view text, bool fileLineEnds)
{
    m_root = nullptr;
    m_elementBlocks.clear();
    m_elementsLeft = 0;
    m_attributeBlocks.clear();
    m_attributesLeft = 0;
    m_attributeBlockSize = 0;
    m_held.clear();
    Builder(*this, text, fileLineEnds).read();
}

XmlSpanTree::Element *XmlSpanTree::newElement()
{
    if (m_elementsLeft == 0) {
        // Not cleared: every field is set below.
        m_elementBlocks.push_back(std::make_unique_for_overwrite<Element[]>(kElementBlock));
        m_elementsLeft = kElementBlock;
    }
    Element *e = &m_elementBlocks.back()[kElementBlock - m_elementsLeft--];
    e->m_tag = "";
    e->m_value = "";
    e->m_attributes = nullptr;
    e->m_firstChild = nullptr;
    e->m_nextSibling = nullptr;
    e->m_tagSize = 0;
    e->m_valueSize = 0;
    e->m_attributeCount = 0;
    e->m_childCount = 0;
    e->m_cdata = false;
    return e;
}

XmlSpanTree::AttributeSpan *XmlSpanTree::newAttributes(std::size_t count)
{
    // An element's attributes lie side by side.
    if (count > m_attributesLeft) {
        const std::size_t size = std::max(kAttributeBlock, count);
        m_attributeBlocks.push_back(std::make_unique<AttributeSpan[]>(size));
        m_attributesLeft = size;
        m_attributeBlockSize = size;
    }
    AttributeSpan *first = &m_attributeBlocks.back()[m_attributeBlockSize - m_attributesLeft];
    m_attributesLeft -= count;
    return first;
}

std::string &XmlSpanTree::hold(std::string text)
{
    return m_held.emplace_back(std::move(text));
}
