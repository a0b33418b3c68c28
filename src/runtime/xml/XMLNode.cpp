#include "runtime/xml/XMLNode.h"
#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "platform/LargeBlock.h"
#include "platform/SaveFile.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/FileBytes.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/xml/XmlTokens.h"

#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

std::string LineSeparator = "\r";

struct TXMLNode::NamedText {
    const char *name;
    const char *value;
    std::uint32_t nameSize;
    std::uint32_t valueSize;
};

namespace {

constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";
// Where content holds "]]>", the section is closed after "]]" and a new one opened before ">",
// so the reader (which joins adjacent sections) gives back exactly the content.
constexpr std::string_view kCDataSplit = "]]]]><![CDATA[>";

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void appendCDataPiece(std::string &out, std::string_view content)
{
    size_t from = 0;
    for (;;) {
        const size_t hit = content.find(kCDataClose, from);
        if (hit == std::string_view::npos) {
            out.append(content.substr(from));
            return;
        }
        out.append(content.substr(from, hit - from));
        out.append(kCDataSplit);
        from = hit + kCDataClose.size();
    }
}

// Inside a CDATA section no XML reader decodes a character reference, so the references that stand
// for a user's letters beyond the code page ("&#1050;") and the "&#38;" of a typed "&#" are written
// between two sections, where every reader decodes them. This reader joins the pieces back into the
// stored text, and reads a reference left inside a section (as older files have them) the same way.
void appendCDataContent(std::string &out, std::string_view content)
{
    std::size_t from = 0;
    for (std::size_t at = content.find('&'); at != std::string_view::npos; at = content.find('&', at)) {
        const std::size_t n = platform::cp1252ReferenceAt(content, at);
        if (n == 0) {
            ++at;
            continue;
        }
        appendCDataPiece(out, content.substr(from, at - from));
        out.append(kCDataClose);
        out.append(content.substr(at, n));
        out.append(kCDataOpen);
        from = at += n;
    }
    appendCDataPiece(out, content.substr(from));
}

// A value that the plain form would not give back: markup characters, or nothing but white space
// (the reader skips white space before a closing tag). The character references that stand for
// a user's letters beyond the code page ("&#1050;") are no such markup: written plain, every XML
// reader decodes them to those letters, and this reader keeps them as they are stored.
bool needsCData(std::string_view text)
{
    if (text.find('<') != std::string_view::npos)
        return true;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1))
        if (platform::cp1252ReferenceAt(text, at) == 0)
            return true;
    if (text.empty())
        return false;
    for (char c : text)
        if (!isXmlSpace(c))
            return false;
    return true;
}

// Attribute values are written between double quotes exactly as stored (a ">" in them is read as
// part of the value). Only a value holding a double quote, which would end its quotes early, is
// written between single quotes with entities, a form that older files never contain, so those
// still read exactly as they always did.
void appendAttributeValue(std::string &out, std::string_view value)
{
    if (value.find('"') == std::string_view::npos) {
        out.push_back('"');
        out.append(value);
        out.push_back('"');
        return;
    }
    out.push_back('\'');
    for (char c : value) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '\'':
            out.append("&apos;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back('\'');
}

// Files for other tools -------------------------------------------------------------------------

// The bytes Windows-1252 defines no character for: a reader of the declared encoding refuses them,
// so they are written as references to the characters they stand for here (platform/CodePage.h).
bool xmlUndefinedIn1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Controls that no XML 1.0 document can hold, not even as references: left out.
bool xmlForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

void appendXmlCharacterReference(std::string &out, unsigned c)
{
    out.append("&#");
    out.append(std::to_string(c));
    out.push_back(';');
}

// Text or an attribute value escaped as XML requires. A stored reference to a letter beyond the
// code page (and the "&#38;" of a typed "&#") is already the reference every reader decodes.
void appendXmlEscaped(std::string &out, std::string_view text, bool attribute)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '&') {
            if (const std::size_t n = platform::cp1252ReferenceAt(text, i)) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
            out.append("&amp;");
        } else if (c == '<') {
            out.append("&lt;");
        } else if (c == '>') {
            out.append("&gt;");
        } else if (attribute && c == '"') {
            out.append("&quot;");
        } else if (attribute && (c == '\t' || c == '\n' || c == '\r')) {
            // Written plain, a reader would make each of them a blank.
            appendXmlCharacterReference(out, c);
        } else if (xmlUndefinedIn1252(c)) {
            appendXmlCharacterReference(out, platform::cp1252ToUnicode(c));
        } else if (!xmlForbiddenControl(c)) {
            out.push_back(static_cast<char>(c));
        }
        ++i;
    }
}

// The content of one CDATA section: a byte that must be a reference is written between two
// sections, where references are read.
void appendWellFormedCData(std::string &out, std::string_view content)
{
    out.append(kCDataOpen);
    std::size_t from = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const auto c = static_cast<unsigned char>(content[i]);
        if (!xmlUndefinedIn1252(c) && !xmlForbiddenControl(c))
            continue;
        appendCDataContent(out, content.substr(from, i - from));
        out.append(kCDataClose);
        if (xmlUndefinedIn1252(c))
            appendXmlCharacterReference(out, platform::cp1252ToUnicode(c));
        out.append(kCDataOpen);
        from = i + 1;
    }
    appendCDataContent(out, content.substr(from));
    out.append(kCDataClose);
}

// An element's value as it stands in the tree (the CDATA sections the value writers made kept as
// sections, everything between them escaped).
void appendWellFormedValue(std::string &out, std::string_view value)
{
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t open = value.find(kCDataOpen, at);
        appendXmlEscaped(out, value.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at),
                         false);
        if (open == std::string_view::npos)
            return;
        const std::size_t start = open + kCDataOpen.size();
        std::size_t close = value.find(kCDataClose, start);
        if (close == std::string_view::npos)
            close = value.size();
        appendWellFormedCData(out, value.substr(start, close - start));
        at = std::min(value.size(), close + kCDataClose.size());
    }
}

void appendWellFormedOpenTag(std::string &out, const TXMLNode *n)
{
    out.push_back('<');
    out.append(n->TagView());
    for (std::int32_t i = 1; i < n->AttributeCount(); ++i) {
        out.push_back(' ');
        out.append(n->AttributeName(i));
        out.append("=\"");
        appendXmlEscaped(out, n->AttributeValue(i), true);
        out.push_back('"');
    }
}

// 0 for an empty or malformed number; leading blanks are allowed as in the system's conversions.
template <typename T>
bool parseInteger(std::string_view text, T &result)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    return ec == std::errc() && end == text.data() + text.size();
}

std::int32_t strictInt(std::string_view text)
{
    std::int32_t v = 0;
    if (!parseInteger(text, v))
        throw XmlConversionError("'" + std::string(text) + "' is not a valid integer value");
    return v;
}

constexpr size_t kWriteChunk = 1u << 20;
// The deepest indentation written, in tabs.
constexpr int kMaxXmlIndent = 64;

} // namespace

// The opening tag without its ">": "<", the tag, then every further attribute.
void appendOpenTag(std::string &out, const TXMLNode *n)
{
    out.push_back('<');
    out.append(n->TagView());
    for (std::uint32_t i = 0; i < n->fMoreAttributes; ++i) {
        const TXMLNode::NamedText &a = n->fAttributes[i];
        out.push_back(' ');
        out.append(a.name, a.nameSize);
        out.push_back('=');
        appendAttributeValue(out, {a.value, a.valueSize});
    }
}

namespace {

// `maker`, when given, makes the elements marked as made on write; `compact` is set for a node
// written inside an element with mixed content.
// `escape`: written for other tools (XmlWriteOptions::escapeMarkup).
template <typename Drain>
void appendXmlNodes(std::string &out, const TXMLNode *node, int indentLevel, Drain drain,
                    const XmlElementMaker *maker = nullptr, bool compact = false, bool escape = false)
{
    struct Frame {
        const TXMLNode *node;
        int level;
        std::int32_t next; // next child to write; -1 before the opening line
        bool compact;      // a child of an element with mixed content
        bool mixed;        // the node itself has mixed content (known once it is opened)
    };
    // Indenting stops at a depth no written document reaches: past it every line of a deep tree
    // would grow with its depth, and the whole text with the square of it.
    auto tabs = [&out](int level) { out.append(static_cast<size_t>(std::clamp(level, 0, kMaxXmlIndent)), '\t'); };
    auto openTag = [&out, escape](const TXMLNode *n) {
        if (escape)
            appendWellFormedOpenTag(out, n);
        else
            appendOpenTag(out, n);
    };
    auto value = [&out, escape](std::string_view text) {
        if (escape)
            appendWellFormedValue(out, text);
        else
            out.append(text);
    };
    auto closeTag = [&out](const TXMLNode *n) {
        out.append("</");
        out.append(n->TagView());
        out.push_back('>');
    };

    if (!node)
        return;
    // An element holding text beside its children is written without layout inside it, so that
    // every piece of text reads back as it was: its children are "compact" (no tabs before them,
    // no line end after them).
    auto mixed = [](const TXMLNode *n) {
        for (std::int32_t i = 1; i <= n->ChildCount(); ++i)
            if (n->ChildAt(i)->fNodeType == kXmlText)
                return true;
        return false;
    };
    // The element made in place of a marked one; emptied after each, so that its blocks go.
    TXMLNode made;
    std::vector<Frame> stack{{node, indentLevel, -1, compact, false}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        const TXMLNode *n = f.node;
        if (f.next >= 0) {
            // Between the children of an element that has a child list.
            if (f.next < n->ChildCount()) {
                const TXMLNode *child = n->ChildAt(++f.next);
                stack.push_back({child, f.level + 1, -1, f.mixed, false});
            } else {
                if (!f.mixed)
                    tabs(f.level);
                closeTag(n);
                if (!f.compact)
                    out.append(LineSeparator);
                stack.pop_back();
            }
            continue;
        }
        if (maker && n->IsMadeOnWrite()) {
            const int level = f.level;
            const bool inMixed = f.compact;
            stack.pop_back();
            (*maker)(*n, made);
            appendXmlNodes(out, &made, level, drain, maker, inMixed, escape);
            made.InitNode(kXmlElement);
            continue;
        }
        switch (n->fNodeType) {
        case kXmlElement:
            if (n->ChildCount() > 0) {
                f.mixed = mixed(n);
                if (!f.compact) {
                    if (f.level <= 0)
                        out.append(LineSeparator);
                    tabs(f.level);
                }
                openTag(n);
                out.push_back('>');
                if (!f.mixed)
                    out.append(LineSeparator);
                f.next = 0;
                continue;
            }
            if (!f.compact)
                tabs(f.level);
            openTag(n);
            if (n->ValueView().empty()) {
                out.append("/>");
            } else {
                out.push_back('>');
                value(n->ValueView());
                closeTag(n);
            }
            if (!f.compact)
                out.append(LineSeparator);
            break;
        case kXmlComment:
            // A comment says nothing to a document's reader; one another tool could not read
            // (holding "--") is left out of a file for it.
            if (escape && n->ValueView().find("--") != std::string_view::npos)
                break;
            out.append("<!--");
            out.append(n->ValueView());
            out.append("-->");
            break;
        case kXmlText:
            value(n->ValueView());
            break;
        case kXmlCDATA:
            if (!f.compact)
                tabs(f.level);
            openTag(n);
            out.push_back('>');
            if (escape) {
                // On the tag's line: another tool keeps the text around a section as part of the
                // value when it writes the file again without it.
                appendWellFormedCData(out, n->ValueView());
            } else {
                out.append(LineSeparator);
                out.append(kCDataOpen);
                appendCDataContent(out, n->ValueView());
                out.append(kCDataClose);
                out.append(LineSeparator);
                tabs(f.level);
            }
            closeTag(n);
            if (!f.compact)
                out.append(LineSeparator);
            break;
        default:
            break;
        }
        stack.pop_back();
        if (out.size() >= kWriteChunk)
            drain(out);
    }
}

} // namespace

// The blocks a tree is cut from. Pieces are taken from the current block one after the other and
// never given back one by one: a node, list or text that is replaced or freed stays until the
// whole tree goes (a tree is built, read and freed, seldom edited). Blocks start small, so a tree
// of a few nodes costs little, and double up to kLargestBlock. Texts are cut from blocks of their
// own, so that a list that was the last piece cut can grow where it stands while the texts of
// what it lists are stored.
struct TXMLNode::Store {
    Store() = default;
    ~Store() { release(); }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    struct Region {
        char *next = nullptr;
        char *end = nullptr;
        std::size_t blockBytes = kFirstBlock;
    };

    void *allocate(std::size_t size, std::size_t align) { return allocateIn(structures, size, align); }

    // Whether the piece ending at `pieceEnd` was the last cut and could grow by `more` bytes in
    // place (it then has).
    bool extend(const void *pieceEnd, std::size_t more)
    {
        if (pieceEnd != structures.next || std::size_t(structures.end - structures.next) < more)
            return false;
        structures.next += more;
        return true;
    }

    const char *copy(std::string_view text)
    {
        if (text.empty())
            return "";
        auto *bytes = static_cast<char *>(allocateIn(copied, text.size(), 1));
        std::memcpy(bytes, text.data(), text.size());
        return bytes;
    }

    // Tags and attribute names repeat through a tree: each is kept once (a table of the last
    // few, by the text's hash).
    const char *name(std::string_view text)
    {
        if (text.empty() || text.size() > kLongestName)
            return copy(text);
        if (!names)
            names = new (allocate(sizeof(Name) * kNameSlots, alignof(Name))) Name[kNameSlots]();
        std::uint32_t h = 2166136261u;
        for (const char c : text)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        Name &slot = names[h & (kNameSlots - 1)];
        if (slot.size == text.size() && std::memcmp(slot.data, text.data(), text.size()) == 0)
            return slot.data;
        slot.data = copy(text);
        slot.size = static_cast<std::uint32_t>(text.size());
        return slot.data;
    }

    // Frees every node of the tree (not the declaration).
    void release()
    {
        for (TXMLNode *node : heldValues)
            node->dropHeldValue();
        heldValues.clear();
        // Nodes given to the tree may hold trees of their own; none of them holds this store.
        std::vector<TXMLNode *> given;
        given.swap(adopted);
        for (TXMLNode *node : given)
            delete node;
        while (blocks) {
            Block *block = blocks;
            blocks = block->previous;
            if (block->mapped)
                unmapLargeBlock(block);
            else
                std::free(block);
        }
        structures = Region();
        copied = Region();
        names = nullptr;
        texts.clear();
    }

    struct Block {
        Block *previous;
        bool mapped; // a large block of its own mapping
    };

    // A large tree fills block after block: each is mapped on its own, aligned to a large page and
    // advised to be backed by large pages (only advice), so that it costs one page fault instead
    // of hundreds and goes back to the system when the tree goes. Null where it cannot be.
    static Block *mapLargeBlock() { return static_cast<Block *>(platform::MapLargePages(kLargestBlock)); }

    static void unmapLargeBlock(Block *block) { platform::UnmapLargePages(block, kLargestBlock); }

    struct Name {
        const char *data;
        std::uint32_t size;
    };
    static constexpr std::size_t kFirstBlock = 2048;
    static constexpr std::size_t kLargestBlock = std::size_t(2) << 20; // a large page
    static constexpr std::size_t kNameSlots = 64;
    static constexpr std::size_t kLongestName = 64;

    void *allocateIn(Region &region, std::size_t size, std::size_t align)
    {
        auto at = (reinterpret_cast<std::uintptr_t>(region.next) + (align - 1)) & ~std::uintptr_t(align - 1);
        if (region.next && at + size <= reinterpret_cast<std::uintptr_t>(region.end)) {
            region.next = reinterpret_cast<char *>(at + size);
            return reinterpret_cast<void *>(at);
        }
        return allocateInNewBlock(region, size, align);
    }

    void *allocateInNewBlock(Region &region, std::size_t size, std::size_t align)
    {
        // A piece larger than a quarter of the largest block gets a block of its own, and the
        // current one stays in use.
        const std::size_t need = sizeof(Block) + size + align;
        const bool alone = need > kLargestBlock / 4;
        std::size_t bytes = alone ? need : region.blockBytes;
        while (bytes < need)
            bytes *= 2;
        Block *block = !alone && bytes == kLargestBlock ? mapLargeBlock() : nullptr;
        if (block) {
            block->mapped = true;
        } else {
            block = static_cast<Block *>(std::malloc(bytes));
            if (!block)
                throw std::bad_alloc();
            block->mapped = false;
        }
        block->previous = blocks;
        blocks = block;
        char *start = reinterpret_cast<char *>(block + 1);
        auto at = (reinterpret_cast<std::uintptr_t>(start) + (align - 1)) & ~std::uintptr_t(align - 1);
        if (alone)
            return reinterpret_cast<void *>(at);
        region.blockBytes = std::min(bytes * 2, kLargestBlock);
        region.next = reinterpret_cast<char *>(at + size);
        region.end = reinterpret_cast<char *>(block) + bytes;
        return reinterpret_cast<void *>(at);
    }

    Block *blocks = nullptr;
    Region structures; // nodes and lists
    Region copied;     // texts copied in
    Name *names = nullptr;
    // The texts read into the tree; tags, attributes and values point into them.
    std::vector<std::unique_ptr<char[]>> texts;
    std::string declaration;
    // Nodes of the tree whose values are std::strings of their own, and nodes made apart and
    // given to the tree: freed with it.
    std::vector<TXMLNode *> heldValues;
    std::vector<TXMLNode *> adopted;
};

// The reader. It follows the system's own tolerant rules (no validation, no entities in double-
// quoted values, closing tags not compared); it keeps its own stack so that no nesting depth of a
// damaged file can exhaust the call stack. It reads in place: tags, attribute names, attribute
// values and values point into the text, which the document node keeps. A file read from disk is
// read as though every line end were CR LF; where a piece holds another line end, that piece alone
// is converted into text of the tree's blocks. The children of an open element wait on one shared
// list and are given a list of their exact number when the element closes.
class XmlTreeBuilder {
public:
    XmlTreeBuilder(std::string_view text, bool crlf)
        : t(text), fixLines(crlf && !AllLineEndsAreCRLF(text)), tokens(text, fixLines)
    {}

    // Returns whether anything of the text was taken into the tree.
    bool readInto(TXMLNode &document)
    {
        // The prolog: a byte-order mark, the XML declaration (kept), then any comments,
        // processing instructions and document type declarations, none of which is the root.
        tokens.SkipByteOrderMark();
        Token first = next();
        if (first.kind == Token::Instruction && XmlTokenizer::IsDeclaration(first.text)) {
            std::string_view inner = first.text.substr(1);
            if (!inner.empty() && inner.back() == '?')
                inner.remove_suffix(1);
            document.SetDeclaration(fixLines ? WithCRLF(inner) : std::string(inner));
            first = next();
        }
        while (first.kind == Token::Comment || first.kind == Token::Ignored || first.kind == Token::Instruction)
            first = next();
        if (first.kind != Token::Open)
            return false;
        store = &document.store();
        TXMLNode *root = makeElement(first.text);
        document.InsertChildNode(0, root);
        open.push_back({root, 0});
        readElements();
        return true;
    }

    // Reads the content of an element left unread into `element`, which is empty, exactly as
    // the whole read went on from just after its opening tag.
    void readContentInto(TXMLNode &element)
    {
        store = &element.store();
        open.push_back({&element, 0});
        readElements();
    }

    // Elements whose tags from their ancestors down end as these do are left unread.
    std::span<const std::string_view> deferredPath;

private:
    // Reads until every open element is closed (the text ends at the latest).
    void readElements()
    {
        while (!open.empty()) {
            Token tok = next();
            TXMLNode *top = open.back().node;
            switch (tok.kind) {
            case Token::End:
                while (!open.empty())
                    close();
                return;
            case Token::Empty:
                keepTextInPlace(top);
                pending.push_back(makeElement(tok.text));
                break;
            case Token::Open: {
                keepTextInPlace(top);
                TXMLNode *child = makeElement(tok.text);
                pending.push_back(child);
                if (!deferredPath.empty() && !fixLines && isDeferred(*child)) {
                    if (!skipContent(*child)) {
                        while (!open.empty())
                            close();
                        return;
                    }
                    break;
                }
                open.push_back({child, pending.size()});
                break;
            }
            case Token::Close:
                close();
                break;
            case Token::CData:
            case Token::Text:
                addText(top, tok.text, tok.kind == Token::CData);
                break;
            case Token::Comment: {
                keepTextInPlace(top);
                TXMLNode *comment = TXMLNode::makeIn(*store, kXmlComment);
                pending.push_back(comment);
                // Converted already (its ends cut off may leave a lone CR, which stays), perhaps
                // held by the tokenizer: then it is stored.
                setValue(comment, inText(tok.text) ? tok.text : stored(tok.text));
                break;
            }
            case Token::Ignored:
            case Token::Instruction:
                break;
            }
        }
    }

    // Whether the element just opened (not yet on the open list) is one to leave unread.
    bool isDeferred(const TXMLNode &element) const
    {
        if (element.TagView() != deferredPath.back() || open.size() < deferredPath.size() - 1)
            return false;
        for (size_t i = 1; i < deferredPath.size(); ++i)
            if (open[open.size() - i].node->TagView() != deferredPath[deferredPath.size() - 1 - i])
                return false;
        return true;
    }

    // Passes over the content of `element` to its closing tag, keeping it as the element's value;
    // the tokens are the very ones the whole read takes, so that reading the content later gives
    // what it would have. False when the text ended first (which ends the whole read).
    bool skipContent(TXMLNode &element)
    {
        const size_t start = tokens.Position();
        size_t depth = 1;
        for (;;) {
            const Token tok = next();
            if (tok.kind == Token::End) {
                setValue(&element, t.substr(start));
                element.fFlags |= TXMLNode::kDeferred;
                return false;
            }
            if (tok.kind == Token::Open) {
                ++depth;
            } else if (tok.kind == Token::Close && --depth == 0) {
                // The content ends at the "</" of the closing tag.
                const size_t end = static_cast<size_t>(tok.text.data() - t.data()) - 2;
                setValue(&element, t.substr(start, end - start));
                element.fFlags |= TXMLNode::kDeferred;
                return true;
            }
        }
    }

    using Token = XmlTokenizer::Token;

    Token next() { return tokens.Next(); }

    struct Open {
        TXMLNode *node;
        size_t firstChild; // in `pending`
    };

    size_t childCount() const { return pending.size() - open.back().firstChild; }

    // The open element at the top gets its children.
    void close()
    {
        const Open o = open.back();
        open.pop_back();
        const size_t count = pending.size() - o.firstChild;
        if (count == 0)
            return;
        auto **list = static_cast<TXMLNode **>(store->allocate(count * sizeof(TXMLNode *), alignof(TXMLNode *)));
        std::copy(pending.begin() + std::ptrdiff_t(o.firstChild), pending.end(), list);
        pending.resize(o.firstChild);
        o.node->fChildren = list;
        o.node->fChildCount = static_cast<std::int32_t>(count);
        o.node->fFlags |= TXMLNode::kExactChildren;
    }

    // A piece of the text as it stays: the text itself where it needs no change (it outlives the
    // tree's use of it), else converted into the tree's blocks.
    std::string_view kept(std::string_view text) const
    {
        if (fixLines && HasLoneLineEnd(text))
            return stored(WithCRLF(text));
        return inText(text) ? text : stored(text);
    }

    bool inText(std::string_view text) const
    {
        return text.empty() || (text.data() >= t.data() && text.data() + text.size() <= t.data() + t.size());
    }

    std::string_view stored(std::string_view text) const { return {store->copy(text), text.size()}; }

    static void setValue(TXMLNode *node, std::string_view keptText)
    {
        node->setValueBytes(keptText.data(), keptText.size());
    }

    // Text of an element without children is its value (pieces split by a CDATA section or an
    // instruction are joined). Once the element has children, each piece is also kept as a child
    // of its own where it stands, so that writing gives back the same content.
    void addText(TXMLNode *top, std::string_view text, bool cdata)
    {
        const std::string_view piece = kept(text);
        if (childCount() == 0) {
            if (cdata)
                top->fNodeType = kXmlCDATA;
            appendValue(top, piece);
            return;
        }
        TXMLNode *node = TXMLNode::makeIn(*store, kXmlText);
        pending.push_back(node);
        if (cdata) {
            std::string wrapped;
            wrapped.reserve(piece.size() + kCDataOpen.size() + kCDataClose.size());
            wrapped.append(kCDataOpen).append(piece).append(kCDataClose);
            setValue(node, stored(wrapped));
        } else {
            setValue(node, piece);
        }
        appendValue(top, piece);
    }

    // A value read in pieces is joined in a string of the node's own, which grows as pieces come.
    void appendValue(TXMLNode *node, std::string_view piece)
    {
        if (piece.empty())
            return;
        if (node->fFlags & TXMLNode::kHeldValue) {
            node->held()->append(piece);
        } else if (node->fValueSize == 0) {
            setValue(node, piece);
        } else {
            std::string joined;
            joined.reserve(node->fValueSize + piece.size());
            joined.append(node->fValueData, node->fValueSize).append(piece);
            node->hold(std::move(joined));
        }
    }

    // The first child of an element that already holds text: that text becomes its first piece.
    void keepTextInPlace(TXMLNode *top)
    {
        if (childCount() != 0 || (top->ValueView().empty() && top->fNodeType != kXmlCDATA))
            return;
        TXMLNode *piece = TXMLNode::makeIn(*store, kXmlText);
        pending.push_back(piece);
        if (top->fNodeType == kXmlCDATA) {
            std::string wrapped(kCDataOpen);
            appendCDataContent(wrapped, top->ValueView());
            wrapped.append(kCDataClose);
            setValue(piece, stored(wrapped));
            top->fNodeType = kXmlElement;
        } else if (top->fFlags & TXMLNode::kHeldValue) {
            setValue(piece, stored(*top->held()));
        } else {
            // Bytes of the text or of the blocks, which nothing changes: both may point at them.
            setValue(piece, top->ValueView());
        }
    }

    void addAttribute(std::string_view name, std::string_view value, bool decode)
    {
        const std::string_view finalName = kept(name);
        const std::string_view finalValue = decode ? stored(DecodedAttributeValue(value, fixLines)) : kept(value);
        attributes.push_back({finalName.data(), finalValue.data(), XmlTextSize(finalName), XmlTextSize(finalValue)});
    }

    TXMLNode *makeElement(std::string_view tagText)
    {
        TXMLNode *node = TXMLNode::makeIn(*store, kXmlElement);
        attributes.clear();
        const std::string_view tag = kept(
            XmlTokenizer::SplitTag(tagText, [this](std::string_view name, std::string_view value, bool decode) {
                addAttribute(name, value, decode);
            }));
        node->fTagData = tag.data();
        node->fTagSize = XmlTextSize(tag);
        if (!attributes.empty()) {
            auto *list = static_cast<TXMLNode::NamedText *>(
                store->allocate(attributes.size() * sizeof(TXMLNode::NamedText), alignof(TXMLNode::NamedText)));
            std::copy(attributes.begin(), attributes.end(), list);
            node->fAttributes = list;
            node->fMoreAttributes = static_cast<std::uint32_t>(attributes.size());
            node->fFlags |= TXMLNode::kExactAttributes;
        }
        return node;
    }

    std::string_view t;
    const bool fixLines;
    XmlTokenizer tokens;
    TXMLNode::Store *store = nullptr;
    std::vector<Open> open;
    std::vector<TXMLNode *> pending;
    std::vector<TXMLNode::NamedText> attributes;

public:
    // Reads `text` into the document node, which keeps it.
    static void readKept(TXMLNode &document, std::unique_ptr<char[]> text, size_t size, bool crlf,
                         std::span<const std::string_view> deferredPath = {});
};

// TXMLNode ----------------------------------------------------------------------------------------

// A node is cut from its tree's blocks by the thousand: its size is what a large tree costs.
static_assert(sizeof(TXMLNode) <= 64);

TXMLNode *TXMLNode::makeIn(Store &store, std::uint8_t nodeType)
{
    auto *node = new (store.allocate(sizeof(TXMLNode), alignof(TXMLNode))) TXMLNode(nodeType);
    node->fStore = &store;
    node->fFlags = kInStore;
    return node;
}

TXMLNode::Store &TXMLNode::store()
{
    if (!fStore)
        fStore = new Store;
    return *fStore;
}

TXMLNode::~TXMLNode()
{
    // Only a node made on its own is ever destroyed; its tree goes with its store.
    if (ownsStore())
        delete fStore;
    dropHeldValue();
}

std::string *TXMLNode::held() const
{
    return reinterpret_cast<std::string *>(const_cast<char *>(fValueData));
}

void TXMLNode::dropHeldValue()
{
    if (!(fFlags & kHeldValue))
        return;
    if (fFlags & kInStore)
        std::destroy_at(held());
    else
        delete held();
    fFlags = static_cast<std::uint8_t>(fFlags & ~kHeldValue);
    fValueData = "";
    fValueSize = 0;
}

void TXMLNode::hold(std::string &&text)
{
    if (fFlags & kHeldValue) {
        *held() = std::move(text);
        return;
    }
    std::string *value = nullptr;
    if (fFlags & kInStore) {
        // A node of a tree is listed once, so that its store frees what it holds. The string
        // itself is cut from the blocks: a short one then costs no allocation at all.
        if (!(fFlags & kListedHolder)) {
            fStore->heldValues.push_back(this);
            fFlags |= kListedHolder;
        }
        value = new (fStore->allocate(sizeof(std::string), alignof(std::string))) std::string(std::move(text));
    } else {
        value = new std::string(std::move(text));
    }
    fValueData = reinterpret_cast<const char *>(value);
    fValueSize = 0;
    fFlags |= kHeldValue;
}

void TXMLNode::setValueBytes(const char *data, std::size_t size)
{
    dropHeldValue();
    fValueData = data;
    fValueSize = static_cast<std::uint32_t>(size);
}

void TXMLNode::freeDescendants()
{
    if (!fChildren)
        return;
    // Without recursion: a tree read from a file may be nested arbitrarily deep. The nodes stay
    // in the blocks until the tree goes; what they hold apart from them goes now.
    std::vector<TXMLNode *> pending(fChildren, fChildren + fChildCount);
    fChildren = nullptr;
    fChildCount = 0;
    fFlags = static_cast<std::uint8_t>(fFlags & ~kExactChildren);
    while (!pending.empty()) {
        TXMLNode *node = pending.back();
        pending.pop_back();
        if (!(node->fFlags & kInStore)) {
            std::vector<TXMLNode *> &given = fStore->adopted;
            given.erase(std::find(given.begin(), given.end(), node));
            delete node;
            continue;
        }
        node->dropHeldValue();
        pending.insert(pending.end(), node->fChildren, node->fChildren + node->fChildCount);
        node->fChildren = nullptr;
        node->fChildCount = 0;
    }
}

void TXMLNode::resetStore()
{
    // The node's own tag and attributes are in the blocks that go: they are kept across.
    const std::string tag(TagView());
    std::vector<std::pair<std::string, std::string>> attributes;
    attributes.reserve(fMoreAttributes);
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i)
        attributes.emplace_back(std::string(fAttributes[i].name, fAttributes[i].nameSize),
                                std::string(fAttributes[i].value, fAttributes[i].valueSize));
    fStore->release();
    fChildren = nullptr;
    fChildCount = 0;
    fAttributes = nullptr;
    fMoreAttributes = 0;
    fFlags = static_cast<std::uint8_t>(fFlags & ~(kExactChildren | kExactAttributes));
    fTagData = "";
    fTagSize = 0;
    if (!tag.empty())
        setTagCopy(tag);
    for (const auto &[name, value] : attributes)
        addAttributeCopy(name, value);
}

void TXMLNode::InitNode(std::uint8_t nodeType)
{
    if (ownsStore()) {
        delete fStore;
        fStore = nullptr;
    } else {
        freeDescendants();
    }
    fChildren = nullptr;
    fChildCount = 0;
    fAttributes = nullptr;
    fMoreAttributes = 0;
    fTagData = "";
    fTagSize = 0;
    dropHeldValue();
    fValueData = "";
    fValueSize = 0;
    fFlags = static_cast<std::uint8_t>(fFlags & (kInStore | kListedHolder));
    fNodeType = nodeType;
}

void TXMLNode::setTagCopy(std::string_view tag)
{
    fTagData = store().name(tag);
    fTagSize = XmlTextSize(tag);
}

void TXMLNode::addAttributeCopy(std::string_view name, std::string_view value)
{
    Store &s = store();
    // Appending starts with room for 1 and doubles (std::bit_ceil(0) is 1, not 0).
    const std::uint32_t room = (fFlags & kExactAttributes) || fMoreAttributes == 0 ? fMoreAttributes
                                                                                   : std::bit_ceil(fMoreAttributes);
    if (fMoreAttributes == room && fAttributes && s.extend(fAttributes + fMoreAttributes, sizeof(NamedText))) {
        // Attributes are mostly set one after the other on a node just made: its list is then
        // the last piece cut and grows where it stands.
        fFlags |= kExactAttributes;
    } else if (fMoreAttributes == room) {
        const std::uint32_t grown = std::bit_ceil(fMoreAttributes + 1);
        auto *list = static_cast<NamedText *>(s.allocate(grown * sizeof(NamedText), alignof(NamedText)));
        std::copy(fAttributes, fAttributes + fMoreAttributes, list);
        fAttributes = list;
        fFlags = static_cast<std::uint8_t>(fFlags & ~kExactAttributes);
    }
    NamedText &a = fAttributes[fMoreAttributes];
    a.name = s.name(name);
    a.nameSize = XmlTextSize(name);
    a.value = s.copy(value);
    a.valueSize = XmlTextSize(value);
    ++fMoreAttributes;
}

std::string_view TXMLNode::AttributeName(std::int32_t i) const
{
    if (i == 0)
        return "Name";
    if (i < 0 || static_cast<std::uint32_t>(i) > fMoreAttributes)
        return {};
    return {fAttributes[i - 1].name, fAttributes[i - 1].nameSize};
}

std::string_view TXMLNode::AttributeValue(std::int32_t i) const
{
    if (i == 0)
        return TagView();
    if (i < 0 || static_cast<std::uint32_t>(i) > fMoreAttributes)
        return {};
    return {fAttributes[i - 1].value, fAttributes[i - 1].valueSize};
}

const std::string &TXMLNode::Declaration() const
{
    static const std::string none;
    return fStore ? fStore->declaration : none;
}

void TXMLNode::SetDeclaration(std::string_view declaration)
{
    store().declaration.assign(declaration);
}

void TXMLNode::FreeNodes()
{
    if (ownsStore())
        resetStore();
    else
        freeDescendants();
}

namespace {

// Room of a child list that appending grew: 5, then doubling.
std::int32_t grownRoom(std::int32_t count)
{
    if (count <= 0)
        return 0;
    std::int32_t room = 5;
    while (room < count)
        room *= 2;
    return room;
}

} // namespace

std::int32_t TXMLNode::ChildRoom() const
{
    if (!fChildren)
        return 0;
    return (fFlags & kExactChildren) ? fChildCount : grownRoom(fChildCount);
}

void TXMLNode::InsertChildNode(std::int32_t index, TXMLNode *node)
{
    if (!node)
        return;
    Store &s = store();
    if (!(node->fFlags & kInStore))
        s.adopted.push_back(node);
    if (fChildCount == ChildRoom()) {
        const std::int32_t room = grownRoom(fChildCount + 1);
        auto *list = static_cast<TXMLNode **>(
            s.allocate(static_cast<size_t>(room) * sizeof(TXMLNode *), alignof(TXMLNode *)));
        std::copy(fChildren, fChildren + fChildCount, list);
        fChildren = list;
        fFlags = static_cast<std::uint8_t>(fFlags & ~kExactChildren);
    }
    if (index <= 0 || index > fChildCount) {
        fChildren[fChildCount++] = node;
        return;
    }
    std::copy_backward(fChildren + index - 1, fChildren + fChildCount, fChildren + fChildCount + 1);
    fChildren[index - 1] = node;
    ++fChildCount;
}

TXMLNode *TXMLNode::CreateChildNode(std::int32_t index, std::uint8_t nodeType)
{
    TXMLNode *node = makeIn(store(), nodeType);
    InsertChildNode(index, node);
    return node;
}

bool TXMLNode::IterateChildren(std::int32_t &position, TXMLNode *&child) const
{
    if (!fChildren)
        return false;
    const std::int32_t at = position++;
    if (at < 0 || at >= fChildCount) {
        child = nullptr;
        return false;
    }
    child = fChildren[at];
    return true;
}

TXMLNode *TXMLNode::ChildAt(std::int32_t position) const
{
    if (position < 1 || position > fChildCount)
        return nullptr;
    return fChildren[position - 1];
}

TXMLNode *TXMLNode::FindChild(std::string_view tag) const
{
    for (std::int32_t i = 0; i < fChildCount; ++i) {
        TXMLNode *child = fChildren[i];
        if (child->TagView() == tag)
            return child;
    }
    return nullptr;
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value)
{
    if (name == "Name") {
        setTagCopy(value);
        return;
    }
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i) {
        NamedText &a = fAttributes[i];
        if (std::string_view(a.name, a.nameSize) == name) {
            a.value = store().copy(value);
            a.valueSize = XmlTextSize(value);
            return;
        }
    }
    addAttributeCopy(name, value);
}

void TXMLNode::GetAttribute(std::string_view name, std::string &value) const
{
    if (name == "Name") {
        value.assign(TagView());
        return;
    }
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i) {
        const NamedText &a = fAttributes[i];
        if (std::string_view(a.name, a.nameSize) == name) {
            value.assign(a.value, a.valueSize);
            return;
        }
    }
    value.clear();
}

std::string TXMLNode::Attribute(std::string_view name) const
{
    std::string value;
    GetAttribute(name, value);
    return value;
}

// Values ------------------------------------------------------------------------------------------

namespace {

// A text given whole at least this long is kept as it is rather than copied into the blocks.
constexpr std::size_t kKeptWhole = 4096;

} // namespace

std::string_view TXMLNode::ValueView() const
{
    if (fFlags & kHeldValue)
        return *held();
    return {fValueData, fValueSize};
}

const std::string &TXMLNode::GetValue() const
{
    if (!(fFlags & kHeldValue)) {
        if (fValueSize == 0) {
            static const std::string none;
            return none;
        }
        const_cast<TXMLNode *>(this)->hold(std::string(fValueData, fValueSize));
    }
    return *held();
}

void TXMLNode::SetValue(std::string_view text)
{
    // A value given replaces content left unread (GetValue, which holds the bytes, keeps it).
    fFlags = static_cast<std::uint8_t>(fFlags & ~kDeferred);
    if (!(fFlags & kInStore) || text.size() >= kKeptWhole) {
        hold(std::string(text));
        return;
    }
    // Copied first: the text may be the node's own value.
    const char *bytes = fStore->copy(text);
    setValueBytes(bytes, text.size());
}

void TXMLNode::SetValue(std::string &&text)
{
    fFlags = static_cast<std::uint8_t>(fFlags & ~kDeferred);
    if ((fFlags & kInStore) && text.size() < kKeptWhole) {
        SetValue(std::string_view(text));
        return;
    }
    hold(std::move(text));
}

std::string TXMLNode::TakeValue()
{
    fFlags = static_cast<std::uint8_t>(fFlags & ~kDeferred);
    std::string value;
    if (fFlags & kHeldValue)
        value = std::move(*held());
    else
        value.assign(fValueData, fValueSize);
    dropHeldValue();
    fValueData = "";
    fValueSize = 0;
    return value;
}

TXMLNode *TXMLNode::CreateChildNodeNameValue(std::string_view name, std::string_view text)
{
    TXMLNode *node = CreateChildNode(0, kXmlElement);
    node->setTagCopy(name);
    if (needsCData(text)) {
        std::string wrapped;
        wrapped.reserve(text.size() + kCDataOpen.size() + kCDataClose.size());
        wrapped.assign(kCDataOpen);
        appendCDataContent(wrapped, text);
        wrapped.append(kCDataClose);
        node->SetValue(std::move(wrapped));
    } else {
        node->SetValue(text);
    }
    return node;
}

TXMLNode *TXMLNode::CreateChildCDATANodeNameValue(std::string_view name, std::string_view text)
{
    TXMLNode *node = CreateChildNode(0, kXmlCDATA);
    node->setTagCopy(name);
    node->SetValue(text);
    return node;
}

TXMLNode *TXMLNode::CreateChildNodeNameIntValue(std::string_view name, std::int32_t value)
{
    return CreateChildNodeNameValue(name, std::to_string(value));
}

TXMLNode *TXMLNode::CreateChildNodeNameBigIntValue(std::string_view name, std::int32_t value)
{
    return CreateChildNodeNameValue(name, std::to_string(static_cast<std::uint32_t>(value)));
}

TXMLNode *TXMLNode::CreateChildNodeNameBoolValue(std::string_view name, bool flag)
{
    return CreateChildNodeNameValue(name, flag ? "true" : "false");
}

TXMLNode *TXMLNode::CreateChildNodeNamePointValue(std::string_view name, SPoint point)
{
    TXMLNode *node = CreateChildNodeNameValue(name, {});
    node->SetAttribute("H", std::to_string(point.X));
    node->SetAttribute("V", std::to_string(point.Y));
    return node;
}

TXMLNode *TXMLNode::CreateChildNodeNameRectValue(std::string_view name, const SRect &rect)
{
    TXMLNode *node = CreateChildNodeNameValue(name, {});
    node->SetAttribute("Top", std::to_string(rect.Top));
    node->SetAttribute("Left", std::to_string(rect.Left));
    node->SetAttribute("Bottom", std::to_string(rect.Bottom));
    node->SetAttribute("Right", std::to_string(rect.Right));
    return node;
}

std::int32_t TXMLNode::GetLongIntValue() const
{
    return SafeAnsiStrToInt(GetValueStr());
}

std::int16_t TXMLNode::GetSmallIntValue() const
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(SafeAnsiStrToInt(GetValueStr()) & 0xFFFF));
}

std::int32_t TXMLNode::GetBigIntValue() const
{
    std::int64_t v = 0;
    if (!parseInteger(ValueView(), v))
        throw XmlConversionError("'" + GetValueStr() + "' is not a valid integer value");
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu));
}

SPoint TXMLNode::GetPointValue() const
{
    SPoint p;
    p.X = static_cast<std::int16_t>(strictInt(Attribute("H")));
    p.Y = static_cast<std::int16_t>(strictInt(Attribute("V")));
    return p;
}

SRect TXMLNode::GetRectValue() const
{
    SRect r;
    r.Top = static_cast<std::int16_t>(strictInt(Attribute("Top")));
    r.Left = static_cast<std::int16_t>(strictInt(Attribute("Left")));
    r.Bottom = static_cast<std::int16_t>(strictInt(Attribute("Bottom")));
    r.Right = static_cast<std::int16_t>(strictInt(Attribute("Right")));
    return r;
}

// Files -------------------------------------------------------------------------------------------

void XmlTreeBuilder::readKept(TXMLNode &document, std::unique_ptr<char[]> text, size_t size, bool crlf,
                              std::span<const std::string_view> deferredPath)
{
    // Kept before reading: the new nodes point into it.
    std::vector<std::unique_ptr<char[]>> &texts = document.store().texts;
    texts.push_back(std::move(text));
    XmlTreeBuilder builder(std::string_view(texts.back().get(), size), crlf);
    builder.deferredPath = deferredPath;
    if (!builder.readInto(document))
        texts.pop_back();
}

namespace {

std::unique_ptr<char[]> copyOf(const char *bytes, size_t size)
{
    auto copy = std::make_unique_for_overwrite<char[]>(std::max<size_t>(size, 1));
    if (size > 0)
        std::memcpy(copy.get(), bytes, size);
    return copy;
}

} // namespace

void TXMLNode::ReadXMLFromText(std::string_view text)
{
    XmlTreeBuilder::readKept(*this, copyOf(text.data(), text.size()), text.size(), false);
}

void TXMLNode::ReadXML(const std::string &fileName)
{
    ReadXMLFile(LocalFileName(fileName));
}

void TXMLNode::ReadXMLFile(const QString &localPath)
{
    readFileInto(localPath, {});
}

void TXMLNode::ReadXMLDeferring(const std::string &fileName, std::span<const std::string_view> deferredPath)
{
    readFileInto(LocalFileName(fileName), deferredPath);
}

void TXMLNode::readFileInto(const QString &localPath, std::span<const std::string_view> deferredPath)
{
    // The file's bytes become the tree's text as they are read, with no copy and no clearing.
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    if (!ReadFileBuffer(localPath, bytes, size))
        return;
    XmlTreeBuilder::readKept(*this, std::move(bytes), size, true, deferredPath);
}

void TXMLNode::ReadDeferred(TXMLNode &into) const
{
    into.InitNode(kXmlElement);
    into.setTagCopy(TagView());
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i)
        into.addAttributeCopy({fAttributes[i].name, fAttributes[i].nameSize},
                              {fAttributes[i].value, fAttributes[i].valueSize});
    // Deferred only where no line end needed converting, so the content is read as it stands;
    // the pieces that need no change point into this tree's text.
    XmlTreeBuilder(ValueView(), false).readContentInto(into);
}

void TXMLNode::ReadXMLFileBytes(std::string_view bytes)
{
    XmlTreeBuilder::readKept(*this, copyOf(bytes.data(), bytes.size()), bytes.size(), true);
}

void TXMLNode::ReadXMLFromOpenFile(QIODevice &stream)
{
    const QByteArray bytes = stream.readAll();
    XmlTreeBuilder::readKept(*this, copyOf(bytes.constData(), static_cast<size_t>(bytes.size())),
                             static_cast<size_t>(bytes.size()), false);
}

namespace {

// "<?" declaration "?>" and a line end, in front of the root.
void appendDeclaration(std::string &out, const TXMLNode &holder)
{
    if (holder.Declaration().empty())
        return;
    out.append("<?");
    out.append(holder.Declaration());
    out.append("?>");
    out.append(LineSeparator);
}

} // namespace

std::string TXMLNode::WriteXMLToText() const
{
    std::string text;
    if (const TXMLNode *root = ChildAt(1)) {
        appendDeclaration(text, *this);
        AppendXMLNodes(text, root, -1);
    }
    return text;
}

namespace {

// Streams the text of a tree to a device in pieces, with the chosen line ends, so that a large
// file is never held twice in memory.
class XmlStreamWriter {
public:
    XmlStreamWriter(QIODevice &device, LineEnds style, const XmlElementMaker *maker = nullptr, bool escape = false)
        : device(device), style(style), maker(maker), escape(escape)
    {
        text.reserve(kWriteChunk + kWriteChunk / 8);
        converted.reserve(kWriteChunk + kWriteChunk / 4);
    }

    bool write(const TXMLNode &holder)
    {
        if (const TXMLNode *root = holder.ChildAt(1)) {
            appendDeclaration(text, holder);
            appendXmlNodes(
                text, root, -1, [this](std::string &t) { drain(t, false); }, maker, false, escape);
        }
        drain(text, true);
        return ok;
    }

private:
    void drain(std::string &t, bool last)
    {
        // A CR at the end of a piece may be followed by the LF of a line end stored in a value.
        const size_t keep = !last && !t.empty() && t.back() == '\r' ? 1 : 0;
        converted.clear();
        AppendExpandedLineEnds(converted, std::string_view(t.data(), t.size() - keep), style);
        t.erase(0, t.size() - keep);
        if (ok && !converted.empty())
            ok = device.write(converted.data(), static_cast<qint64>(converted.size()))
                 == static_cast<qint64>(converted.size());
    }

    QIODevice &device;
    LineEnds style;
    const XmlElementMaker *maker;
    bool escape;
    std::string text;
    std::string converted;
    bool ok = true;
};

} // namespace

bool TXMLNode::WriteXML(const std::string &fileName, const XmlWriteOptions &options) const
{
    return WriteXMLFile(LocalFileName(fileName), options);
}

bool TXMLNode::WriteXMLFile(const QString &localPath, const XmlWriteOptions &options) const
{
    // The text goes through a buffer of its own, so a report being built is left alone; the file
    // is replaced only when every byte was written.
    QSaveFile file(localPath);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && options.permissions != QFileDevice::Permissions())
        written = file.setPermissions(options.permissions);
    if (written)
        written = XmlStreamWriter(file, options.lineEnds, options.makeElement ? &options.makeElement : nullptr,
                                  options.escapeMarkup)
                      .write(*this);
    if (written) {
        written = platform::commitSaveFile(file);
    } else if (file.isOpen()) {
        file.cancelWriting();
    }
    if (!written)
        WriteFailed = true;
    return written;
}

bool TXMLNode::WriteXMLToOpenFile(QIODevice &stream, XmlLineEnds lineEnds) const
{
    // The text goes into a stream the caller is writing; its saver learns of a short write as it
    // does from every other writer.
    const bool written = XmlStreamWriter(stream, lineEnds).write(*this);
    if (!written)
        WriteFailed = true;
    return written;
}

bool TXMLNode::WriteXMLToOpenFile(QIODevice &stream, const XmlWriteOptions &options) const
{
    const bool written = XmlStreamWriter(stream, options.lineEnds, options.makeElement ? &options.makeElement : nullptr,
                                         options.escapeMarkup)
                             .write(*this);
    if (!written)
        WriteFailed = true;
    return written;
}

void AppendXMLNodes(std::string &out, const TXMLNode *node, int indentLevel)
{
    appendXmlNodes(out, node, indentLevel, [](std::string &) {});
}

void TXMLNode::WriteNodes(const TXMLNode *node, int indentLevel)
{
    std::string text;
    AppendXMLNodes(text, node, indentLevel);
    AppendToReportBlock(text);
}

// Dotted paths ------------------------------------------------------------------------------------

NodeNameTypes TXMLNode::ParseNameFromIdentifier(std::string &path, std::string &name)
{
    name.clear();
    if (path.empty())
        return NodeEmpty;
    const unsigned char first = static_cast<unsigned char>(path[0]);
    size_t start = 0;
    NodeNameTypes kind = NodeEmpty;
    if ((first < 128 && std::isalnum(first)) || first == '*') {
        kind = NodeName;
    } else if (first == '.') {
        kind = NodeName;
        start = 1;
    } else if (first == '#') {
        start = 1;
        kind = path.size() > 1 && path[1] >= '0' && path[1] <= '9' ? NodeCount : NodeAttr;
    } else {
        return NodeEmpty;
    }
    size_t end = path.find_first_of(".#", start);
    if (end == std::string::npos)
        end = path.size();
    name = path.substr(start, end - start);
    path.erase(0, end);
    return kind;
}

void TXMLNode::GetValueAtIdentifier(std::string_view pathIn, std::string &value) const
{
    std::string path(pathIn);
    std::string name;
    const TXMLNode *current = this;
    const TXMLNode *parent = this;
    value.clear();
    for (;;) {
        const NodeNameTypes kind = ParseNameFromIdentifier(path, name);
        if (kind == NodeEmpty)
            break;
        if (!current)
            continue;
        switch (kind) {
        case NodeName: {
            parent = current;
            const TXMLNode *found = name == "*" ? current->ChildAt(1) : current->FindChild(name);
            current = found;
            value.assign(found ? found->ValueView() : std::string_view());
            break;
        }
        case NodeAttr:
            current->GetAttribute(name, value);
            break;
        case NodeCount: {
            const TXMLNode *found = parent->ChildAt(strictInt(name));
            current = found;
            value.assign(found ? found->ValueView() : std::string_view());
            break;
        }
        case NodeEmpty:
            break;
        }
    }
}
