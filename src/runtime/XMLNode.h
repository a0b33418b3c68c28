#pragma once

#include "runtime/FileBytes.h"
#include "runtime/MyException.h"
#include "runtime/QvTypes.h"

#include <QFileDevice>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class TXMLNode;

// The one carriage return that ends a line of text built inside the system (XML, reports, trims).
// Files get CR LF when they are written.
extern std::string LineSeparator;

// Node types of the XML tree.
enum : std::uint8_t {
    kXmlElement = 1,
    kXmlDocument = 2, // holds a whole file's tree; never written itself
    kXmlComment = 3,
    kXmlCDATA = 4,
    // One piece of text of an element that also has children (mixed content), kept in its place
    // among them. Its value is the piece as it stood, a CDATA section with its brackets; the
    // element's own value holds every piece joined.
    kXmlText = 5,
};

// Kinds of one part of a dotted path ("Options.General#Count").
enum NodeNameTypes { NodeEmpty, NodeName, NodeAttr, NodeCount };

// A value that should have been a number was not: a read failure of the file it came from.
class XmlConversionError : public MyException {
public:
    explicit XmlConversionError(const std::string &text) : MyException(text) {}
};

// Line ends of a written XML file. Inside the system lines end in CR alone.
using XmlLineEnds = LineEnds;

struct XmlWriteOptions {
    XmlLineEnds lineEnds = XmlLineEnds::CRLF;
    // Set for files that must stay private to their owner (the option file).
    QFileDevice::Permissions permissions = {};
};

// One node of the system's XML tree. The tag of an element is its first attribute, "Name".
// The writer produces one fixed layout and the reader is tolerant of hand edits; every XML file of
// both programs goes through this class.
//
// A tree read from a file is compact: the node that read it keeps the file's bytes, and the tags,
// attribute names and attribute values of its descendants point into them (a text whose line ends
// had to be made CR LF, or whose entities were decoded, is held by its node). Children are kept in
// an array whose room starts at 5 and doubles, so appending is cheap.
class TXMLNode {
public:
    explicit TXMLNode(std::uint8_t nodeType = kXmlElement) : fNodeType(nodeType) {}
    ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    void InitNode(std::uint8_t nodeType);

    // Tree ------------------------------------------------------------------------------------
    // index 0 appends; index i >= 1 inserts at position i (1-based). The node takes `node`.
    void InsertChildNode(std::int32_t index, TXMLNode *node);
    TXMLNode *CreateChildNode(std::int32_t index, std::uint8_t nodeType);
    // Frees every descendant (the node itself is freed by whoever owns it: `delete` or its parent).
    void FreeNodes();
    bool IterateChildren(std::int32_t &position, TXMLNode *&child) const;
    std::int32_t ChildCount() const { return fChildCount; }
    // Children the node has room for before its array must grow (0 without children).
    std::int32_t ChildRoom() const { return fChildRoom; }
    // 1-based; null when there is no such child.
    TXMLNode *ChildAt(std::int32_t position) const;
    // The first child whose tag is `tag` (case matters); null when none.
    TXMLNode *FindChild(std::string_view tag) const;

    void SetAttribute(std::string_view name, std::string_view value);
    void GetAttribute(std::string_view name, std::string &value) const;
    std::string Attribute(std::string_view name) const;
    std::string Tag() const { return std::string(TagView()); }
    std::string_view TagView() const { return {fTagData, fTagSize}; }
    std::int32_t AttributeCount() const { return static_cast<std::int32_t>(fMoreAttributes) + 1; }
    // Attribute i (0-based, in insertion order; 0 is "Name", the tag); empty when out of range.
    std::string_view AttributeName(std::int32_t i) const;
    std::string_view AttributeValue(std::int32_t i) const;

    // Values: each creates a child element, appends it and names it first ---------------------
    TXMLNode *CreateChildNodeNameValue(std::string_view name, std::string_view text);
    TXMLNode *CreateChildCDATANodeNameValue(std::string_view name, std::string_view text);
    TXMLNode *CreateChildNodeNameIntValue(std::string_view name, std::int32_t value);
    TXMLNode *CreateChildNodeNameBigIntValue(std::string_view name, std::int32_t value);
    TXMLNode *CreateChildNodeNameBoolValue(std::string_view name, bool flag);
    TXMLNode *CreateChildNodeNamePointValue(std::string_view name, SPoint point);
    TXMLNode *CreateChildNodeNameRectValue(std::string_view name, const SRect &rect);

    const std::string &GetValue() const { return fValue; }
    std::string GetValueStr() const { return fValue; }
    std::int32_t GetLongIntValue() const;
    std::int16_t GetSmallIntValue() const;
    std::int32_t GetBigIntValue() const; // throws XmlConversionError
    bool GetBoolValue() const { return fValue == "true"; }
    SPoint GetPointValue() const; // throws XmlConversionError
    SRect GetRectValue() const;   // throws XmlConversionError

    // Files -----------------------------------------------------------------------------------
    // Reads the file into this (document) node; a missing file leaves the tree empty.
    void ReadXML(const std::string &fileName);
    void ReadXMLFile(const QString &localPath); // a path of this machine, taken exactly
    // Parses the bytes of a file that the caller has read whole, exactly as ReadXMLFile does.
    void ReadXMLFileBytes(std::string_view bytes);
    void ReadXMLFromOpenFile(QIODevice &stream);
    // Parses text that is already in memory, exactly as the file readers do after loading.
    void ReadXMLFromText(std::string_view text);
    // Writes the first child (the root) with its descendants, replacing the file atomically.
    // False when the write failed; the old file is then kept.
    bool WriteXML(const std::string &fileName, const XmlWriteOptions &options = {}) const;
    bool WriteXMLFile(const QString &localPath, const XmlWriteOptions &options = {}) const;
    bool WriteXMLToOpenFile(QIODevice &stream, XmlLineEnds lineEnds = XmlLineEnds::CRLF) const;
    // The text of the root and its descendants, lines ended by CR as inside the system.
    std::string WriteXMLToText() const;
    // Appends one node and its descendants to the report buffer.
    static void WriteNodes(const TXMLNode *node, int indentLevel);

    // The XML declaration a file began with, between "<?" and "?>" (`xml version="1.0"`), or
    // empty. A document that has one writes it back in front of its root.
    const std::string &Declaration() const;
    void SetDeclaration(std::string_view declaration);

    // Dotted paths ----------------------------------------------------------------------------
    void GetValueAtIdentifier(std::string_view path, std::string &value) const;
    static NodeNameTypes ParseNameFromIdentifier(std::string &path, std::string &name);

private:
    friend class XmlTreeBuilder;
    friend void appendOpenTag(std::string &out, const TXMLNode *node);
    struct NamedText;
    struct Document;

    void setTag(std::string_view tag, bool owned);
    void addAttribute(std::string_view name, bool ownName, std::string_view value, bool ownValue);
    void freeTexts();

    // The tag (attribute "Name"): either bytes the node holds (fTagOwned) or bytes of the file
    // an ancestor read.
    const char *fTagData = "";
    std::uint32_t fTagSize = 0;
    bool fTagOwned = false;

public:
    std::uint8_t fNodeType = kXmlElement;

private:
    std::uint32_t fMoreAttributes = 0; // attributes after the first
    std::uint32_t fAttributeRoom = 0;
    NamedText *fAttributes = nullptr;
    std::int32_t fChildCount = 0;
    std::int32_t fChildRoom = 0;
    TXMLNode **fChildren = nullptr;
    Document *fDocument = nullptr; // the bytes this node read and its declaration; usually null

public:
    std::string fValue;
};

// Appends the text of `node` and its descendants to `out` in the writer's fixed layout.
void AppendXMLNodes(std::string &out, const TXMLNode *node, int indentLevel);
