#pragma once

#include "runtime/xml/XmlTokens.h" // AllLineEndsAreCRLF, which tells whether a file is read as it stands

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The elements of an XML text, read in place for a reader that only looks: the same elements, in
// the same order, with the same tags, attributes, values and kinds (element or CDATA) as the
// element tree of TXMLNode gives for the same text, read by the same tolerant rules. What a reader
// of elements never sees is not kept: comments, the XML declaration, and the pieces of text of an
// element that also has children (its value joins them, as TXMLNode's does).
//
// Opening a large document through TXMLNode costs a node, a copy of every value and the freeing of
// both again; here tags, attributes and values point into the text, elements lie in a few large
// blocks and are freed with them. Only a value joined from pieces, or one whose line ends had to
// be made CR LF, is held by the tree. The text must outlive the tree.
class XmlSpanTree {
public:
    struct AttributeSpan {
        std::string_view name;
        std::string_view value;
    };

    class Element {
    public:
        std::string_view TagView() const { return {m_tag, m_tagSize}; }
        // Every piece of the element's text, joined (CDATA sections without their brackets).
        std::string_view GetValue() const { return {m_value, m_valueSize}; }
        bool GetBoolValue() const { return GetValue() == "true"; }
        // The value of the first attribute of that name; empty when there is none. "Name" is the tag.
        std::string_view Attribute(std::string_view name) const;
        std::uint32_t AttributeCount() const { return m_attributeCount; }
        const AttributeSpan &AttributeAt(std::uint32_t i) const { return m_attributes[i]; }
        // Read as a CDATA element by TXMLNode (text from a CDATA section and no children).
        bool IsCData() const { return m_cdata; }

        std::int32_t ChildCount() const { return m_childCount; }
        const Element *FirstChild() const { return m_firstChild; }
        const Element *NextSibling() const { return m_nextSibling; }
        // The first child element whose tag is `tag` (case matters); null when none.
        const Element *FindChild(std::string_view tag) const;

    private:
        friend class XmlSpanTree;
        const char *m_tag;
        const char *m_value;
        const AttributeSpan *m_attributes;
        const Element *m_firstChild;
        const Element *m_nextSibling;
        std::uint32_t m_tagSize;
        std::uint32_t m_valueSize;
        std::uint32_t m_attributeCount;
        std::int32_t m_childCount;
        bool m_cdata;
    };

    XmlSpanTree() = default;
    XmlSpanTree(const XmlSpanTree &) = delete;
    XmlSpanTree &operator=(const XmlSpanTree &) = delete;

    // How a closing tag ends elements.
    enum class Closing {
        // As TXMLNode reads: every closing tag ends the innermost open element, whatever it names.
        AsTXMLNode,
        // By name: a closing tag ends the open element it names and every one opened inside it; one
        // that names no open element ends nothing. A stray tag or one that was lost then costs only
        // the element around it, where the other rule misplaces everything after it (and a closing
        // tag too many ends the document there). Mended() tells whether the text needed it.
        ByName,
    };

    // Reads `text`, which must stay as it is while the tree is used. `fileLineEnds`: read as
    // TXMLNode reads a file (ReadXMLFileBytes), every line end taken as CR LF; else as it reads a
    // text in memory (ReadXMLFromText), line ends as they stand.
    void read(std::string_view text, bool fileLineEnds, Closing closing = Closing::AsTXMLNode);

    // With Closing::ByName: a closing tag named no open element, or elements were left open inside
    // the one it closed.
    bool Mended() const { return m_mended; }

    // The root element; null when the text holds none (TXMLNode's document has no child then).
    const Element *Root() const { return m_root; }

private:
    class Builder;
    Element *newElement();
    AttributeSpan *newAttributes(std::size_t count);
    std::string &hold(std::string text);

    const Element *m_root = nullptr;
    bool m_mended = false;
    std::vector<std::unique_ptr<Element[]>> m_elementBlocks;
    std::size_t m_elementsLeft = 0;
    std::vector<std::unique_ptr<AttributeSpan[]>> m_attributeBlocks;
    std::size_t m_attributesLeft = 0;
    std::size_t m_attributeBlockSize = 0;
    // Texts the tree holds itself (joined or converted values, decoded attributes).
    std::deque<std::string> m_held;
};
