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

// The children of one node. Room starts at 5 and doubles, so appending is cheap.
class TXMLNodeList {
public:
    TXMLNodeList() { Init(); }
    ~TXMLNodeList();
    TXMLNodeList(const TXMLNodeList &) = delete;
    TXMLNodeList &operator=(const TXMLNodeList &) = delete;

    void Init();
    void Grow();
    // Frees the array only; the nodes are freed by their owner (TXMLNode::FreeNodes).
    void Free();

    std::int32_t fNodeCount = 0;
    std::int32_t fMaxNode = 0;
    TXMLNode **fNodes = nullptr;
};

// One node of the system's XML tree. The tag of an element is its first attribute, "Name".
// The writer produces one fixed layout and the reader is tolerant of hand edits; every XML file of
// both programs goes through this class.
class TXMLNode {
public:
    explicit TXMLNode(std::uint8_t nodeType = kXmlElement) { InitNode(nodeType); }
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
    std::int32_t ChildCount() const { return fNodeList ? fNodeList->fNodeCount : 0; }
    // 1-based; null when there is no such child.
    TXMLNode *ChildAt(std::int32_t position) const;
    // The first child whose tag is `tag` (case matters); null when none.
    TXMLNode *FindChild(std::string_view tag) const;

    void SetAttribute(std::string_view name, std::string_view value);
    void GetAttribute(std::string_view name, std::string &value) const;
    std::string Attribute(std::string_view name) const;
    std::string Tag() const { return Attribute("Name"); }
    std::int32_t AttributeCount() const { return static_cast<std::int32_t>(fAttributeNames.size()); }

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
    std::int32_t GetBigIntValue() const;            // throws XmlConversionError
    bool GetBoolValue() const { return fValue == "true"; }
    SPoint GetPointValue() const;                   // throws XmlConversionError
    SRect GetRectValue() const;                     // throws XmlConversionError

    // Files -----------------------------------------------------------------------------------
    // Reads the file into this (document) node; a missing file leaves the tree empty.
    void ReadXML(const std::string &fileName);
    void ReadXMLFromOpenFile(QIODevice &stream);
    // Parses text that is already in memory, exactly as the file readers do after loading.
    void ReadXMLFromText(std::string_view text);
    // Writes the first child (the root) with its descendants, replacing the file atomically.
    // False when the write failed; the old file is then kept.
    bool WriteXML(const std::string &fileName, const XmlWriteOptions &options = {}) const;
    bool WriteXMLToOpenFile(QIODevice &stream, XmlLineEnds lineEnds = XmlLineEnds::CRLF) const;
    // The text of the root and its descendants, lines ended by CR as inside the system.
    std::string WriteXMLToText() const;
    // Appends one node and its descendants to the report buffer.
    static void WriteNodes(const TXMLNode *node, int indentLevel);

    // Dotted paths ----------------------------------------------------------------------------
    void GetValueAtIdentifier(std::string_view path, std::string &value) const;
    static NodeNameTypes ParseNameFromIdentifier(std::string &path, std::string &name);

    std::uint8_t fNodeType = kXmlElement;
    std::vector<std::string> fAttributeNames;  // the first one is always "Name"
    std::vector<std::string> fAttributeValues;
    TXMLNodeList *fNodeList = nullptr;
    std::string fValue;
};

// Appends the text of `node` and its descendants to `out` in the writer's fixed layout.
void AppendXMLNodes(std::string &out, const TXMLNode *node, int indentLevel);
