#include "runtime/XMLNode.h"
#include "platform/SaveFile.h"

#include "runtime/BinaryStream.h"
#include "runtime/FileBytes.h"
#include "runtime/NumberConversions.h"
#include "runtime/ReportBuffer.h"

#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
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
    bool ownName; // the node holds the bytes (else they belong to a text an ancestor read)
    bool ownValue;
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

void appendCDataContent(std::string &out, std::string_view content)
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

// A value that the plain form would not give back: markup characters, or nothing but white space
// (the reader skips white space before a closing tag).
bool needsCData(std::string_view text)
{
    if (text.find_first_of("<&") != std::string_view::npos)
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

std::string decodeEntities(std::string_view value)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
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

template <typename Drain>
void appendXmlNodes(std::string &out, const TXMLNode *node, int indentLevel, Drain drain)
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
    auto openTag = [&out](const TXMLNode *n) { appendOpenTag(out, n); };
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
    std::vector<Frame> stack{{node, indentLevel, -1, false, false}};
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
            if (n->fValue.empty()) {
                out.append("/>");
            } else {
                out.push_back('>');
                out.append(n->fValue);
                closeTag(n);
            }
            if (!f.compact)
                out.append(LineSeparator);
            break;
        case kXmlComment:
            out.append("<!--");
            out.append(n->fValue);
            out.append("-->");
            break;
        case kXmlText:
            out.append(n->fValue);
            break;
        case kXmlCDATA:
            if (!f.compact)
                tabs(f.level);
            openTag(n);
            out.push_back('>');
            out.append(LineSeparator);
            out.append(kCDataOpen);
            appendCDataContent(out, n->fValue);
            out.append(kCDataClose);
            out.append(LineSeparator);
            tabs(f.level);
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

// True when every line end of the text is CR LF already (no lone CR, no lone LF), as in every
// file the system writes. Counted without branches, so the compiler can run it wide; the counts
// are kept a byte wide within blocks of 255 characters (a byte cannot overflow there), since counts
// of the full width made the compiler widen every character eightfold, which made this one pass
// over the file the largest part of reading a large one.
bool allLineEndsCRLF(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const size_t n = text.size();
    size_t cr = 0, lf = 0, pairs = 0;
    for (size_t i = 0; i + 1 < n;) {
        const size_t end = std::min(n - 1, i + 255);
        std::uint8_t blockCR = 0, blockLF = 0, blockPairs = 0;
        for (; i < end; ++i) {
            blockCR = static_cast<std::uint8_t>(blockCR + (p[i] == '\r'));
            blockLF = static_cast<std::uint8_t>(blockLF + (p[i] == '\n'));
            blockPairs = static_cast<std::uint8_t>(blockPairs + ((p[i] == '\r') & (p[i + 1] == '\n')));
        }
        cr += blockCR;
        lf += blockLF;
        pairs += blockPairs;
    }
    if (n > 0) {
        cr += p[n - 1] == '\r';
        lf += p[n - 1] == '\n';
    }
    return cr == pairs && lf == pairs;
}

bool hasLoneLineEnd(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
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

// A piece of a file's text with every line end made CR LF: CR LF stays, a lone CR or LF becomes
// CR LF. (The whole file's leading LF, which is dropped, never lies inside a piece that is kept.)
std::string withCRLF(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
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

} // namespace

struct TXMLNode::Document {
    // The texts read into the tree below the node; tags and attributes point into them.
    std::vector<std::unique_ptr<char[]>> texts;
    std::string declaration;
};

// The reader. It follows the system's own tolerant rules (no validation, no entities in double-
// quoted values, closing tags not compared); it keeps its own stack so that no nesting depth of a
// damaged file can exhaust the call stack. It reads in place: tags, attribute names and values
// point into the text, which the document node keeps. A file read from disk is read as though
// every line end were CR LF; where a piece holds another line end, that piece alone is converted
// into text the node holds.
class XmlTreeBuilder {
public:
    XmlTreeBuilder(std::string_view text, bool crlf) : t(text), fixLines(crlf && !allLineEndsCRLF(text)) {}

    // Returns whether anything of the text was taken into the tree.
    bool readInto(TXMLNode &document)
    {
        // The prolog: a byte-order mark, the XML declaration (kept), then any comments,
        // processing instructions and document type declarations, none of which is the root.
        if (t.starts_with("\xEF\xBB\xBF"))
            pos = 3;
        Token first = next();
        if (first.kind == Token::Instruction && isDeclaration(first.text)) {
            std::string_view inner = first.text.substr(1);
            if (!inner.empty() && inner.back() == '?')
                inner.remove_suffix(1);
            document.SetDeclaration(fixLines ? withCRLF(inner) : std::string(inner));
            first = next();
        }
        while (first.kind == Token::Comment || first.kind == Token::Ignored || first.kind == Token::Instruction)
            first = next();
        if (first.kind != Token::Open)
            return false;
        TXMLNode *root = makeElement(first.text);
        document.InsertChildNode(0, root);
        std::vector<TXMLNode *> open{root};
        while (!open.empty()) {
            Token tok = next();
            TXMLNode *top = open.back();
            switch (tok.kind) {
            case Token::End:
                return true;
            case Token::Empty:
                keepTextInPlace(top);
                top->InsertChildNode(0, makeElement(tok.text));
                break;
            case Token::Open: {
                keepTextInPlace(top);
                TXMLNode *child = makeElement(tok.text);
                top->InsertChildNode(0, child);
                open.push_back(child);
                break;
            }
            case Token::Close:
                open.pop_back();
                break;
            case Token::CData:
            case Token::Text:
                addText(top, tok.text, tok.kind == Token::CData);
                break;
            case Token::Comment: {
                keepTextInPlace(top);
                TXMLNode *comment = top->CreateChildNode(0, kXmlComment);
                comment->fValue.assign(tok.text); // already converted
                break;
            }
            case Token::Ignored:
            case Token::Instruction:
                break;
            }
        }
        return true;
    }

private:
    struct Token {
        enum Kind { End, Text, Open, Empty, Close, CData, Comment, Instruction, Ignored } kind = End;
        std::string_view text;
    };

    // Text of an element without children is its value (pieces split by a CDATA section or an
    // instruction are joined). Once the element has children, each piece is also kept as a child
    // of its own where it stands, so that writing gives back the same content.
    void addText(TXMLNode *top, std::string_view text, bool cdata) const
    {
        if (top->ChildCount() == 0) {
            if (cdata)
                top->fNodeType = kXmlCDATA;
            appendText(top->fValue, text);
            return;
        }
        TXMLNode *piece = top->CreateChildNode(0, kXmlText);
        if (cdata) {
            piece->fValue.assign(kCDataOpen);
            appendText(piece->fValue, text);
            piece->fValue.append(kCDataClose);
        } else {
            appendText(piece->fValue, text);
        }
        appendText(top->fValue, text);
    }

    // The first child of an element that already holds text: that text becomes its first piece.
    static void keepTextInPlace(TXMLNode *top)
    {
        if (top->ChildCount() != 0 || (top->fValue.empty() && top->fNodeType != kXmlCDATA))
            return;
        TXMLNode *piece = top->CreateChildNode(0, kXmlText);
        if (top->fNodeType == kXmlCDATA) {
            piece->fValue.assign(kCDataOpen);
            appendCDataContent(piece->fValue, top->fValue);
            piece->fValue.append(kCDataClose);
            top->fNodeType = kXmlElement;
        } else {
            piece->fValue = top->fValue;
        }
    }

    static bool isDeclaration(std::string_view tag)
    {
        return tag.starts_with("?xml") && (tag.size() == 4 || tag[4] == ' ' || tag[4] == '?' || isXmlSpace(tag[4]));
    }

    void appendText(std::string &out, std::string_view text) const
    {
        if (fixLines && hasLoneLineEnd(text))
            out.append(withCRLF(text));
        else
            out.append(text);
    }

    size_t upTo(char c, size_t from) const
    {
        const size_t hit = t.find(c, from);
        return hit == std::string_view::npos ? t.size() : hit;
    }

    Token next()
    {
        const size_t n = t.size();
        size_t p = pos;
        while (p < n && isXmlSpace(t[p]))
            ++p;
        if (p >= n) {
            pos = n;
            return {};
        }
        if (t[p] != '<') {
            const size_t end = upTo('<', p);
            Token tok{Token::Text, t.substr(pos, end - pos)};
            pos = end;
            return tok;
        }
        if (p + 1 < n && t[p + 1] == '!')
            return markupDeclaration(p);
        if (p + 1 < n && t[p + 1] == '?') {
            // A processing instruction (the declaration among them) ends at "?>".
            const size_t close = t.find("?>", p + 2);
            const size_t gt = close == std::string_view::npos ? upTo('>', p + 2) : close + 1;
            pos = gt < n ? gt + 1 : n;
            return {Token::Instruction, t.substr(p + 1, gt - (p + 1))};
        }
        if (p + 1 < n && t[p + 1] == '/') {
            const size_t gt = upTo('>', p + 2);
            pos = gt < n ? gt + 1 : n;
            return {Token::Close, t.substr(p + 2, gt - (p + 2))};
        }
        const size_t gt = openingTagEnd(p + 1);
        pos = gt < n ? gt + 1 : n;
        std::string_view tag = t.substr(p + 1, gt - (p + 1));
        if (!tag.empty() && tag.back() == '/') {
            tag.remove_suffix(1);
            return {Token::Empty, tag};
        }
        return {Token::Open, tag};
    }

    // The ">" that ends an opening tag: one inside an attribute's quotes belongs to the value. A
    // quote left open (a hand-edited file) falls back to the first ">".
    size_t openingTagEnd(size_t from) const
    {
        const size_t n = t.size();
        // The name runs to the first blank (as makeElement takes it): a quote in a damaged name
        // opens no value, which would run on through the elements after it.
        size_t start = from;
        while (start < n && t[start] != ' ') {
            if (t[start] == '>')
                return start;
            ++start;
        }
        for (size_t i = start; i < n; ++i) {
            if (t[i] == '>')
                return i;
            if (t[i] != '=')
                continue;
            size_t q = i + 1;
            while (q < n && t[q] == ' ')
                ++q;
            if (q < n && (t[q] == '"' || t[q] == '\'')) {
                const size_t close = t.find(t[q], q + 1);
                if (close == std::string_view::npos)
                    return upTo('>', from);
                i = close;
            }
        }
        return n;
    }

    Token markupDeclaration(size_t p)
    {
        const size_t n = t.size();
        if (p + 2 < n && t[p + 2] == '-') {
            const size_t gt = upTo('>', p + 2);
            pos = gt < n ? gt + 1 : n;
            std::string_view inner = t.substr(p + 2, gt - (p + 2));
            // The lengths below are those of the converted text.
            if (fixLines && hasLoneLineEnd(inner)) {
                scratch = withCRLF(inner);
                inner = scratch;
            }
            if (inner.size() < 3)
                return {Token::Ignored, {}};
            return {Token::Comment, inner.size() >= 4 ? inner.substr(2, inner.size() - 4) : std::string_view()};
        }
        if (p + 2 < n && t[p + 2] == '[') {
            const bool isCData = t.substr(p + 3, 6) == "CDATA[";
            const size_t from = isCData ? p + 3 + 6 : p + 3;
            const size_t close = t.find(kCDataClose, from);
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

    // Just past the ">" that ends a markup declaration such as a document type: a ">" inside
    // quotes, inside the internal subset's brackets, or inside a comment or instruction of that
    // subset belongs to it. Its entities are not expanded. Unclosed, it takes the rest of the text
    // (a quote left open outside the subset ends at the first ">").
    size_t declarationEnd(size_t from) const
    {
        const size_t n = t.size();
        int depth = 0;
        for (size_t i = from; i < n; ++i) {
            const char c = t[i];
            size_t skipTo = std::string_view::npos;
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
                    const size_t gt = upTo('>', from);
                    return gt < n ? gt + 1 : n;
                }
                return n;
            }
            i = skipTo;
        }
        return n;
    }

    // A piece of the text for a tag or attribute: pointed to when it can be, else held.
    void setTag(TXMLNode *node, std::string_view text) const
    {
        if (fixLines && hasLoneLineEnd(text))
            node->setTag(withCRLF(text), true);
        else
            node->setTag(text, false);
    }

    void addAttribute(TXMLNode *node, std::string_view name, std::string_view value, bool decode) const
    {
        const bool fixName = fixLines && hasLoneLineEnd(name);
        const std::string heldName = fixName ? withCRLF(name) : std::string();
        const std::string_view finalName = fixName ? std::string_view(heldName) : name;
        if (decode || (fixLines && hasLoneLineEnd(value))) {
            std::string held = decode ? decodeEntities(value) : std::string(value);
            if (fixLines && hasLoneLineEnd(held))
                held = withCRLF(held);
            node->addAttribute(finalName, fixName, held, true);
            return;
        }
        node->addAttribute(finalName, fixName, value, false);
    }

    TXMLNode *makeElement(std::string_view tagText) const
    {
        auto *node = new TXMLNode(kXmlElement);
        const size_t blank = tagText.find(' ');
        setTag(node, tagText.substr(0, blank));
        if (blank == std::string_view::npos)
            return node;
        std::string_view rest = tagText.substr(blank + 1);
        for (;;) {
            size_t i = 0;
            while (i < rest.size() && isXmlSpace(rest[i]))
                ++i;
            rest.remove_prefix(i);
            if (rest.size() < 2)
                break;
            const size_t eq = rest.find('=', 1);
            if (eq == std::string_view::npos)
                break;
            const std::string_view name = rest.substr(0, eq);
            size_t q = eq + 1;
            while (q < rest.size() && rest[q] == ' ')
                ++q;
            if (q < rest.size() && rest[q] == '\'') {
                const size_t close = rest.find('\'', q + 1);
                if (close == std::string_view::npos)
                    break;
                addAttribute(node, name, rest.substr(q + 1, close - q - 1), true);
                rest.remove_prefix(close + 1);
                continue;
            }
            const size_t open = rest.find('"', eq + 1);
            if (open == std::string_view::npos)
                break;
            const size_t close = rest.find('"', open + 1);
            if (close == std::string_view::npos)
                break;
            addAttribute(node, name, rest.substr(open + 1, close - open - 1), false);
            rest.remove_prefix(close + 1);
        }
        return node;
    }

    std::string_view t;
    size_t pos = 0;
    bool fixLines;
    std::string scratch;

public:
    // Reads `text` into the document node, which keeps it.
    static void readKept(TXMLNode &document, std::unique_ptr<char[]> text, size_t size, bool crlf);
};

// TXMLNode ----------------------------------------------------------------------------------------

namespace {

const char *heldCopy(std::string_view text)
{
    if (text.empty())
        return "";
    auto *bytes = new char[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

void releaseHeld(const char *bytes, bool owned)
{
    if (owned)
        delete[] bytes;
}

std::uint32_t textSize(std::string_view text)
{
    // A piece of one text can be no longer than the text, and tree texts stay far below 4 GB.
    return static_cast<std::uint32_t>(std::min<size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

TXMLNode::~TXMLNode()
{
    FreeNodes();
    freeTexts();
    delete fDocument;
}

void TXMLNode::freeTexts()
{
    releaseHeld(fTagData, fTagOwned);
    fTagData = "";
    fTagSize = 0;
    fTagOwned = false;
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i) {
        releaseHeld(fAttributes[i].name, fAttributes[i].ownName);
        releaseHeld(fAttributes[i].value, fAttributes[i].ownValue);
    }
    std::free(fAttributes);
    fAttributes = nullptr;
    fMoreAttributes = fAttributeRoom = 0;
}

void TXMLNode::InitNode(std::uint8_t nodeType)
{
    FreeNodes();
    freeTexts();
    delete fDocument;
    fDocument = nullptr;
    fNodeType = nodeType;
    fValue.clear();
}

void TXMLNode::setTag(std::string_view tag, bool owned)
{
    const char *bytes = owned ? heldCopy(tag) : tag.data();
    releaseHeld(fTagData, fTagOwned);
    fTagData = bytes;
    fTagSize = textSize(tag);
    fTagOwned = owned && !tag.empty();
}

void TXMLNode::addAttribute(std::string_view name, bool ownName, std::string_view value, bool ownValue)
{
    if (fMoreAttributes == fAttributeRoom) {
        const std::uint32_t room = fAttributeRoom == 0 ? 1 : fAttributeRoom * 2;
        auto *grown = static_cast<NamedText *>(std::realloc(fAttributes, room * sizeof(NamedText)));
        if (!grown)
            throw std::bad_alloc();
        fAttributes = grown;
        fAttributeRoom = room;
    }
    NamedText &a = fAttributes[fMoreAttributes++];
    a.name = ownName ? heldCopy(name) : name.data();
    a.nameSize = textSize(name);
    a.ownName = ownName && !name.empty();
    a.value = ownValue ? heldCopy(value) : value.data();
    a.valueSize = textSize(value);
    a.ownValue = ownValue && !value.empty();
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
    return fDocument ? fDocument->declaration : none;
}

void TXMLNode::SetDeclaration(std::string_view declaration)
{
    if (!fDocument)
        fDocument = new Document;
    fDocument->declaration.assign(declaration);
}

void TXMLNode::FreeNodes()
{
    if (fChildren) {
        // Without recursion: a tree read from a file may be nested arbitrarily deep.
        struct Pending {
            TXMLNode **nodes;
            std::int32_t count;
        };
        std::vector<Pending> pending{{fChildren, fChildCount}};
        fChildren = nullptr;
        fChildCount = fChildRoom = 0;
        while (!pending.empty()) {
            const Pending list = pending.back();
            pending.pop_back();
            for (std::int32_t i = 0; i < list.count; ++i) {
                TXMLNode *child = list.nodes[i];
                if (child->fChildren) {
                    pending.push_back({child->fChildren, child->fChildCount});
                    child->fChildren = nullptr;
                    child->fChildCount = child->fChildRoom = 0;
                }
                delete child;
            }
            std::free(list.nodes);
        }
    }
    // Nothing below points into the texts read any more.
    if (fDocument)
        fDocument->texts.clear();
}

void TXMLNode::InsertChildNode(std::int32_t index, TXMLNode *node)
{
    if (!node)
        return;
    if (fChildCount == fChildRoom) {
        const std::int32_t room = fChildRoom == 0 ? 5 : fChildRoom * 2;
        auto *grown = static_cast<TXMLNode **>(std::realloc(fChildren, static_cast<size_t>(room) * sizeof(TXMLNode *)));
        if (!grown)
            throw std::bad_alloc();
        fChildren = grown;
        fChildRoom = room;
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
    auto *node = new TXMLNode(nodeType);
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
        setTag(value, true);
        return;
    }
    for (std::uint32_t i = 0; i < fMoreAttributes; ++i) {
        NamedText &a = fAttributes[i];
        if (std::string_view(a.name, a.nameSize) == name) {
            const char *bytes = heldCopy(value);
            releaseHeld(a.value, a.ownValue);
            a.value = bytes;
            a.valueSize = textSize(value);
            a.ownValue = !value.empty();
            return;
        }
    }
    addAttribute(name, true, value, true);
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

TXMLNode *TXMLNode::CreateChildNodeNameValue(std::string_view name, std::string_view text)
{
    TXMLNode *node = CreateChildNode(0, kXmlElement);
    node->setTag(name, true);
    if (needsCData(text)) {
        node->fValue.reserve(text.size() + kCDataOpen.size() + kCDataClose.size());
        node->fValue.assign(kCDataOpen);
        appendCDataContent(node->fValue, text);
        node->fValue.append(kCDataClose);
    } else {
        node->fValue.assign(text);
    }
    return node;
}

TXMLNode *TXMLNode::CreateChildCDATANodeNameValue(std::string_view name, std::string_view text)
{
    TXMLNode *node = CreateChildNode(0, kXmlCDATA);
    node->setTag(name, true);
    node->fValue.assign(text);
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
    return SafeAnsiStrToInt(fValue);
}

std::int16_t TXMLNode::GetSmallIntValue() const
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(SafeAnsiStrToInt(fValue) & 0xFFFF));
}

std::int32_t TXMLNode::GetBigIntValue() const
{
    std::int64_t v = 0;
    if (!parseInteger(fValue, v))
        throw XmlConversionError("'" + fValue + "' is not a valid integer value");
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

void XmlTreeBuilder::readKept(TXMLNode &document, std::unique_ptr<char[]> text, size_t size, bool crlf)
{
    // Kept before reading: the new nodes point into it.
    if (!document.fDocument)
        document.fDocument = new TXMLNode::Document;
    std::vector<std::unique_ptr<char[]>> &texts = document.fDocument->texts;
    texts.push_back(std::move(text));
    XmlTreeBuilder builder(std::string_view(texts.back().get(), size), crlf);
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
    // The file's bytes become the tree's text as they are read, with no copy and no clearing.
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    if (!ReadFileBuffer(localPath, bytes, size))
        return;
    XmlTreeBuilder::readKept(*this, std::move(bytes), size, true);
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
    XmlStreamWriter(QIODevice &device, LineEnds style) : device(device), style(style)
    {
        text.reserve(kWriteChunk + kWriteChunk / 8);
        converted.reserve(kWriteChunk + kWriteChunk / 4);
    }

    bool write(const TXMLNode &holder)
    {
        if (const TXMLNode *root = holder.ChildAt(1)) {
            appendDeclaration(text, holder);
            appendXmlNodes(text, root, -1, [this](std::string &t) { drain(t, false); });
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
        written = XmlStreamWriter(file, options.lineEnds).write(*this);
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
            value = found ? found->fValue : std::string();
            break;
        }
        case NodeAttr:
            current->GetAttribute(name, value);
            break;
        case NodeCount: {
            const TXMLNode *found = parent->ChildAt(strictInt(name));
            current = found;
            value = found ? found->fValue : std::string();
            break;
        }
        case NodeEmpty:
            break;
        }
    }
}
