#include "runtime/xml/XmlSpanTree.h"

#include "runtime/xml/XmlTokens.h"

#include <algorithm>

namespace {

// Elements and attributes come in blocks of this many; a large help document has some 150,000
// elements.
constexpr std::size_t kElementBlock = 8192;
constexpr std::size_t kAttributeBlock = 1024;

} // namespace

// The reader takes its tokens from XmlTokenizer, as TXMLNode's does, and keeps what it reads as
// pieces of the text; it keeps its own stack, so no nesting depth can exhaust the call stack. The
// tests read texts both ways and compare the trees.
class XmlSpanTree::Builder {
public:
    Builder(XmlSpanTree &tree, std::string_view text, bool crlf, Closing closing)
        : tree(tree), fixLines(crlf && !AllLineEndsAreCRLF(text)), byName(closing == Closing::ByName),
          tokens(text, fixLines)
    {}

    void read()
    {
        // The prolog: a byte-order mark, the XML declaration, then any comments, processing
        // instructions and document type declarations, none of which is the root.
        tokens.SkipByteOrderMark();
        Token first = next();
        if (first.kind == Token::Instruction && XmlTokenizer::IsDeclaration(first.text))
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
                if (byName)
                    closeByName(open, tok.text);
                else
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
    using Token = XmlTokenizer::Token;

    Token next() { return tokens.Next(); }

    // An element being read.
    struct Open {
        Element *element;
        Element *lastChild = nullptr;
        bool hadChild = false;            // a child element or comment
        std::string *heldValue = nullptr; // the value once it is the tree's own
    };

    void closeByName(std::vector<Open> &open, std::string_view name)
    {
        // Blanks before the ">" are no part of the name.
        while (!name.empty() && IsXmlSpace(name.back()))
            name.remove_suffix(1);
        auto named = std::find_if(open.rbegin(), open.rend(),
                                  [&](const Open &o) { return o.element->TagView() == name; });
        if (named == open.rend()) {
            tree.m_mended = true;
            return;
        }
        const auto left = static_cast<std::size_t>(named - open.rbegin());
        if (left > 0)
            tree.m_mended = true;
        open.resize(open.size() - left - 1);
    }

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
        const bool convert = fixLines && HasLoneLineEnd(text);
        if (!top.heldValue && e.m_valueSize == 0 && !convert) {
            e.m_value = text.data();
            e.m_valueSize = XmlTextSize(text);
            return;
        }
        if (!top.heldValue)
            top.heldValue = &tree.hold(std::string(e.GetValue()));
        std::string &value = *top.heldValue;
        if (convert)
            value.append(WithCRLF(text));
        else
            value.append(text);
        e.m_value = value.data();
        e.m_valueSize = XmlTextSize(value);
    }

    // A piece of the text for a tag or an attribute name: pointed to, or converted and held.
    std::string_view piece(std::string_view text)
    {
        if (fixLines && HasLoneLineEnd(text))
            return tree.hold(WithCRLF(text));
        return text;
    }

    std::string_view attributeValue(std::string_view value, bool decode)
    {
        return decode ? std::string_view(tree.hold(DecodedAttributeValue(value, fixLines))) : piece(value);
    }

    Element *makeElement(std::string_view tagText)
    {
        Element *e = tree.newElement();
        attributes.clear();
        const std::string_view tag = piece(
            XmlTokenizer::SplitTag(tagText, [this](std::string_view name, std::string_view value, bool decode) {
                attributes.push_back({piece(name), attributeValue(value, decode)});
            }));
        e->m_tag = tag.data();
        e->m_tagSize = XmlTextSize(tag);
        if (!attributes.empty()) {
            AttributeSpan *held = tree.newAttributes(attributes.size());
            std::copy(attributes.begin(), attributes.end(), held);
            e->m_attributes = held;
            e->m_attributeCount = static_cast<std::uint32_t>(attributes.size());
        }
        return e;
    }

    XmlSpanTree &tree;
    const bool fixLines;
    const bool byName;
    XmlTokenizer tokens;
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

void XmlSpanTree::read(std::string_view text, bool fileLineEnds, Closing closing)
{
    m_root = nullptr;
    m_mended = false;
    m_elementBlocks.clear();
    m_elementsLeft = 0;
    m_attributeBlocks.clear();
    m_attributesLeft = 0;
    m_attributeBlockSize = 0;
    m_held.clear();
    Builder(*this, text, fileLineEnds, closing).read();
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
