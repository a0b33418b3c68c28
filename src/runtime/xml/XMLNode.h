#pragma once

#include "runtime/files/FileBytes.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/QvTypes.h"

#include <QFileDevice>
#include <cstdint>
#include <functional>
#include <span>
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

// Makes, while a file is written, the element that stands where `placeholder` (marked with
// TXMLNode::SetMadeOnWrite) is: `element`, a node made on its own and empty, is given the tag,
// attributes, value and descendants to be written there, as though they had been in the tree.
using XmlElementMaker = std::function<void(const TXMLNode &placeholder, TXMLNode &element)>;

struct XmlWriteOptions {
    XmlLineEnds lineEnds = XmlLineEnds::CRLF;
    // Set for files that must stay private to their owner (the option file).
    QFileDevice::Permissions permissions = {};
    // Set for a tree with elements made on write. A large document so holds the tree of one
    // such element at a time (each is emptied once written) instead of all of them.
    XmlElementMaker makeElement;
    // Set for files that other tools read (Document To XML): every text and attribute is escaped
    // as XML requires, and the bytes Windows-1252 leaves undefined are written as references, so
    // that the file is well-formed in the encoding its declaration names. The program's own
    // stored files keep the fixed unescaped layout that its own reader and older builds expect.
    bool escapeMarkup = false;
};

// One node of the system's XML tree. The tag of an element is its first attribute, "Name".
// The writer produces one fixed layout and the reader is tolerant of hand edits; every XML file of
// both programs goes through this class.
//
// A tree is held in bulk by the node at its top (the one made on its own: a document, or any node
// made with `new` or on the stack): its descendants, their attribute lists, child lists and texts
// are cut from blocks that this node owns, and go all at once when it is freed, so a tree of a
// million nodes costs a few allocations instead of several million. A tree read from a file keeps
// the file's bytes, and the tags, attribute names, attribute values and values of its nodes point
// into them (a text whose line ends had to be made CR LF, or whose entities were decoded, is held
// in the blocks). A node given to a tree with InsertChildNode keeps its own blocks and is freed
// with the tree.
//
// A value is held as bytes; GetValue makes a std::string of it the first time it is asked for
// (so a tree may not be read from two threads at once), ValueView gives the bytes without one.
class TXMLNode {
public:
    explicit TXMLNode(std::uint8_t nodeType = kXmlElement) : fNodeType(nodeType) {}
    ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    void InitNode(std::uint8_t nodeType);

    // Tree ------------------------------------------------------------------------------------
    // index 0 appends; index i >= 1 inserts at position i (1-based). The node takes `node`, which
    // must be one made on its own (with `new`), or one of this tree's own.
    void InsertChildNode(std::int32_t index, TXMLNode *node);
    TXMLNode *CreateChildNode(std::int32_t index, std::uint8_t nodeType);
    // Frees every descendant. The node itself is freed by whoever made it; a node that a parent
    // made (CreateChildNode, or read) goes with the tree and is never deleted on its own.
    void FreeNodes();
    bool IterateChildren(std::int32_t &position, TXMLNode *&child) const;
    std::int32_t ChildCount() const { return fChildCount; }
    // Children the node has room for before its list must grow (0 without children): appending
    // starts with room for 5 and doubles; the lists of a tree read have room for what they hold.
    std::int32_t ChildRoom() const;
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

    // The node's own text (an element's character data, a comment's text), as it is written.
    const std::string &GetValue() const;
    std::string_view ValueView() const;
    std::string GetValueStr() const { return std::string(ValueView()); }
    // Replaces the value; a long text given whole is kept as it is, without a copy.
    void SetValue(std::string_view text);
    void SetValue(const char *text) { SetValue(std::string_view(text)); }
    void SetValue(std::string &&text);
    // The value, leaving the node's empty.
    std::string TakeValue();
    std::int32_t GetLongIntValue() const;
    std::int16_t GetSmallIntValue() const;
    std::int32_t GetBigIntValue() const; // throws XmlConversionError
    bool GetBoolValue() const { return ValueView() == "true"; }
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
    // Reads the file as ReadXML does, except that each element whose tags from its ancestors
    // down end as `deferredPath` does ({"Tables", "Table"}: every Table inside Tables) is left
    // unread: it has its tag and attributes, no children, and its content waits in the file's
    // text until ReadDeferred reads it. A reader of a large file can so hold one such element at
    // a time instead of all of them. A file whose line ends need converting is read whole.
    void ReadXMLDeferring(const std::string &fileName, std::span<const std::string_view> deferredPath);
    // Whether the element's content was left unread by ReadXMLDeferring; its value is then that
    // content as it stands in the file, not a value of its own.
    bool IsDeferred() const { return (fFlags & kDeferred) != 0; }
    // Marks an element to be made by XmlWriteOptions::makeElement as the file is written, in its
    // place; its own tag, attributes and value are only for the maker to tell which one it is.
    // Writers given no maker (and the text writers) write it as it stands.
    void SetMadeOnWrite() { fFlags |= kMadeOnWrite; }
    bool IsMadeOnWrite() const { return (fFlags & kMadeOnWrite) != 0; }
    // Makes `into` (a node made on its own) exactly the element a whole read would have made of
    // this deferred one: its tag, attributes, value and descendants. `into` may point into this
    // tree's text, so it must not outlive the tree; what it held before goes.
    void ReadDeferred(TXMLNode &into) const;
    // Writes the first child (the root) with its descendants, replacing the file atomically.
    // False when the write failed; the old file is then kept.
    bool WriteXML(const std::string &fileName, const XmlWriteOptions &options = {}) const;
    bool WriteXMLFile(const QString &localPath, const XmlWriteOptions &options = {}) const;
    bool WriteXMLToOpenFile(QIODevice &stream, XmlLineEnds lineEnds = XmlLineEnds::CRLF) const;
    bool WriteXMLToOpenFile(QIODevice &stream, const XmlWriteOptions &options) const;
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
    struct Store;

    enum Flag : std::uint8_t {
        kInStore = 1,         // cut from its tree's blocks: never deleted on its own
        kHeldValue = 2,       // the value is a std::string of its own (fHeldValue)
        kExactChildren = 4,   // the child list has room for its children only (read)
        kExactAttributes = 8, // likewise the attribute list
        kListedHolder = 16,   // listed in its store as a node that may hold a value of its own
        kDeferred = 32,       // an element whose content is still unread (its value)
        kMadeOnWrite = 64,    // an element the writer's maker makes in its place
    };

    static TXMLNode *makeIn(Store &store, std::uint8_t nodeType);
    void readFileInto(const QString &localPath, std::span<const std::string_view> deferredPath);
    Store &store();
    bool ownsStore() const { return fStore && !(fFlags & kInStore); }
    void setTagCopy(std::string_view tag);
    void addAttributeCopy(std::string_view name, std::string_view value);
    void setValueBytes(const char *data, std::size_t size); // bytes that outlive the node's use
    std::string *held() const;
    void hold(std::string &&text);
    void dropHeldValue();
    void freeDescendants();
    void resetStore();

    // The tag (attribute "Name"): bytes of the tree's blocks or of the file it read.
    const char *fTagData = "";
    // Likewise the value; with kHeldValue, a std::string of the node's own (GetValue makes one
    // when first asked, hence mutable).
    mutable const char *fValueData = "";
    NamedText *fAttributes = nullptr; // attributes after the first
    TXMLNode **fChildren = nullptr;
    // The blocks this node's children, lists and texts are cut from: its tree's, or for a node
    // made on its own, its own (made when first needed).
    Store *fStore = nullptr;
    std::uint32_t fTagSize = 0;
    mutable std::uint32_t fValueSize = 0;
    std::uint32_t fMoreAttributes = 0;
    std::int32_t fChildCount = 0;

public:
    std::uint8_t fNodeType = kXmlElement;

private:
    mutable std::uint8_t fFlags = 0;
};

// Appends the text of `node` and its descendants to `out` in the writer's fixed layout.
void AppendXMLNodes(std::string &out, const TXMLNode *node, int indentLevel);
