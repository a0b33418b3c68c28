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

std::string LineSeparator = "\r";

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
        case '&': out.append("&amp;"); break;
        case '\'': out.append("&apos;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default: out.push_back(c);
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

template <typename Drain>
void appendXmlNodes(std::string &out, const TXMLNode *node, int indentLevel, Drain drain)
{
    struct Frame {
        const TXMLNode *node;
        int level;
        std::int32_t next; // next child to write; -1 before the opening line
    };
    auto tabs = [&out](int level) { out.append(static_cast<size_t>(std::max(level, 0)), '\t'); };
    auto openTag = [&out](const TXMLNode *n) {
        out.push_back('<');
        out.append(n->fAttributeValues[0]);
        for (size_t i = 1; i < n->fAttributeNames.size(); ++i) {
            out.push_back(' ');
            out.append(n->fAttributeNames[i]);
            out.push_back('=');
            appendAttributeValue(out, n->fAttributeValues[i]);
        }
    };
    auto closeTag = [&out](const TXMLNode *n) {
        out.append("</");
        out.append(n->fAttributeValues[0]);
        out.push_back('>');
    };

    if (!node)
        return;
    std::vector<Frame> stack{{node, indentLevel, -1}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        const TXMLNode *n = f.node;
        if (f.next >= 0) {
            // Between the children of an element that has a child list.
            if (f.next < n->fNodeList->fNodeCount) {
                const TXMLNode *child = n->fNodeList->fNodes[f.next++];
                stack.push_back({child, f.level + 1, -1});
            } else {
                tabs(f.level);
                closeTag(n);
                out.append(LineSeparator);
                stack.pop_back();
            }
            continue;
        }
        switch (n->fNodeType) {
        case kXmlElement:
            if (n->fNodeList) {
                if (f.level <= 0)
                    out.append(LineSeparator);
                tabs(f.level);
                openTag(n);
                out.push_back('>');
                out.append(LineSeparator);
                f.next = 0;
                continue;
            }
            tabs(f.level);
            openTag(n);
            if (n->fValue.empty()) {
                out.append("/>");
            } else {
                out.push_back('>');
                out.append(n->fValue);
                closeTag(n);
            }
            out.append(LineSeparator);
            break;
        case kXmlComment:
            out.append("<!--");
            out.append(n->fValue);
            out.append("-->");
            break;
        case kXmlCDATA:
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


// Every line end made CR LF: CR LF stays, a lone CR or LF becomes CR LF, and a LF that starts the
// text is dropped. Files written by the system are already in this form and are not copied.
std::string toCRLFText(std::string &&bytes)
{
    const size_t n = bytes.size();
    bool clean = true;
    for (size_t i = 0; clean && i < n; ++i) {
        if (bytes[i] == '\r') {
            clean = i + 1 < n && bytes[i + 1] == '\n';
            ++i;
        } else if (bytes[i] == '\n') {
            clean = false;
        }
    }
    if (clean)
        return std::move(bytes);
    std::string out;
    out.reserve(n + n / 32);
    for (size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            if (i != 0)
                out.append("\r\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The reader. It follows the system's own tolerant rules (no validation, no entities in double-
// quoted values, closing tags not compared); it keeps its own stack so that no nesting depth of a
// damaged file can exhaust the call stack.
class XmlReader {
public:
    explicit XmlReader(std::string_view text) : t(text) {}

    void readInto(TXMLNode &document)
    {
        Token first = next();
        if (first.kind != Token::Open)
            return;
        TXMLNode *root = makeElement(first.text);
        document.InsertChildNode(0, root);
        std::vector<TXMLNode *> open{root};
        bool lastWasCData = false;
        while (!open.empty()) {
            Token tok = next();
            TXMLNode *top = open.back();
            switch (tok.kind) {
            case Token::End:
                return;
            case Token::Empty:
                top->InsertChildNode(0, makeElement(tok.text));
                break;
            case Token::Open: {
                TXMLNode *child = makeElement(tok.text);
                top->InsertChildNode(0, child);
                open.push_back(child);
                break;
            }
            case Token::Close:
                open.pop_back();
                break;
            case Token::CData:
                top->fNodeType = kXmlCDATA;
                if (lastWasCData)
                    top->fValue.append(tok.text);
                else
                    top->fValue.assign(tok.text);
                lastWasCData = true;
                continue;
            case Token::Comment: {
                TXMLNode *comment = top->CreateChildNode(0, kXmlComment);
                comment->fValue.assign(tok.text);
                break;
            }
            case Token::Text:
                top->fValue.assign(tok.text);
                break;
            case Token::Ignored:
                break;
            }
            lastWasCData = false;
        }
    }

private:
    struct Token {
        enum Kind { End, Text, Open, Empty, Close, CData, Comment, Ignored } kind = End;
        std::string_view text;
    };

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
        for (size_t i = from; i < n; ++i) {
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
            const std::string_view inner = t.substr(p + 2, gt - (p + 2));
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
        pos = std::min(p + 3, n);
        return {Token::Ignored, {}};
    }

    static TXMLNode *makeElement(std::string_view tagText)
    {
        auto *node = new TXMLNode(kXmlElement);
        const size_t blank = tagText.find(' ');
        node->fAttributeValues[0].assign(tagText.substr(0, blank));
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
                node->fAttributeNames.emplace_back(name);
                node->fAttributeValues.push_back(decodeEntities(rest.substr(q + 1, close - q - 1)));
                rest.remove_prefix(close + 1);
                continue;
            }
            const size_t open = rest.find('"', eq + 1);
            if (open == std::string_view::npos)
                break;
            const size_t close = rest.find('"', open + 1);
            if (close == std::string_view::npos)
                break;
            node->fAttributeNames.emplace_back(name);
            node->fAttributeValues.emplace_back(rest.substr(open + 1, close - open - 1));
            rest.remove_prefix(close + 1);
        }
        return node;
    }

    std::string_view t;
    size_t pos = 0;
};

} // namespace

// TXMLNodeList ------------------------------------------------------------------------------------

TXMLNodeList::~TXMLNodeList()
{
    Free();
}

void TXMLNodeList::Init()
{
    delete[] fNodes;
    fNodeCount = 0;
    fMaxNode = 5;
    fNodes = new TXMLNode *[5];
}

void TXMLNodeList::Grow()
{
    const std::int32_t room = fMaxNode * 2;
    auto **nodes = new TXMLNode *[static_cast<size_t>(room)];
    std::copy(fNodes, fNodes + fNodeCount, nodes);
    delete[] fNodes;
    fNodes = nodes;
    fMaxNode = room;
}

void TXMLNodeList::Free()
{
    delete[] fNodes;
    fNodes = nullptr;
    fNodeCount = 0;
    fMaxNode = 0;
}

// TXMLNode ----------------------------------------------------------------------------------------

TXMLNode::~TXMLNode()
{
    FreeNodes();
}

void TXMLNode::InitNode(std::uint8_t nodeType)
{
    FreeNodes();
    fNodeType = nodeType;
    fValue.clear();
    fAttributeNames.assign(1, "Name");
    fAttributeValues.assign(1, std::string());
}

void TXMLNode::FreeNodes()
{
    if (!fNodeList)
        return;
    // Without recursion: a tree read from a file may be nested arbitrarily deep.
    std::vector<TXMLNodeList *> lists{fNodeList};
    fNodeList = nullptr;
    while (!lists.empty()) {
        TXMLNodeList *list = lists.back();
        lists.pop_back();
        for (std::int32_t i = 0; i < list->fNodeCount; ++i) {
            TXMLNode *child = list->fNodes[i];
            if (child->fNodeList) {
                lists.push_back(child->fNodeList);
                child->fNodeList = nullptr;
            }
            delete child;
        }
        delete list;
    }
}

void TXMLNode::InsertChildNode(std::int32_t index, TXMLNode *node)
{
    if (!node)
        return;
    if (!fNodeList)
        fNodeList = new TXMLNodeList;
    TXMLNodeList &list = *fNodeList;
    if (list.fNodeCount == list.fMaxNode)
        list.Grow();
    if (index <= 0 || index > list.fNodeCount) {
        list.fNodes[list.fNodeCount++] = node;
        return;
    }
    std::copy_backward(list.fNodes + index - 1, list.fNodes + list.fNodeCount, list.fNodes + list.fNodeCount + 1);
    list.fNodes[index - 1] = node;
    ++list.fNodeCount;
}

TXMLNode *TXMLNode::CreateChildNode(std::int32_t index, std::uint8_t nodeType)
{
    auto *node = new TXMLNode(nodeType);
    InsertChildNode(index, node);
    return node;
}

bool TXMLNode::IterateChildren(std::int32_t &position, TXMLNode *&child) const
{
    if (!fNodeList)
        return false;
    const std::int32_t at = position++;
    if (at < 0 || at >= fNodeList->fNodeCount) {
        child = nullptr;
        return false;
    }
    child = fNodeList->fNodes[at];
    return true;
}

TXMLNode *TXMLNode::ChildAt(std::int32_t position) const
{
    if (!fNodeList || position < 1 || position > fNodeList->fNodeCount)
        return nullptr;
    return fNodeList->fNodes[position - 1];
}

TXMLNode *TXMLNode::FindChild(std::string_view tag) const
{
    for (std::int32_t i = 0; i < ChildCount(); ++i) {
        TXMLNode *child = fNodeList->fNodes[i];
        if (child->fAttributeValues[0] == tag)
            return child;
    }
    return nullptr;
}

void TXMLNode::SetAttribute(std::string_view name, std::string_view value)
{
    for (size_t i = 0; i < fAttributeNames.size(); ++i) {
        if (fAttributeNames[i] == name) {
            fAttributeValues[i].assign(value);
            return;
        }
    }
    fAttributeNames.emplace_back(name);
    fAttributeValues.emplace_back(value);
}

void TXMLNode::GetAttribute(std::string_view name, std::string &value) const
{
    for (size_t i = 0; i < fAttributeNames.size(); ++i) {
        if (fAttributeNames[i] == name) {
            value = fAttributeValues[i];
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
    node->fAttributeValues[0].assign(name);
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
    node->fAttributeValues[0].assign(name);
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

void TXMLNode::ReadXMLFromText(std::string_view text)
{
    XmlReader(text).readInto(*this);
}

void TXMLNode::ReadXML(const std::string &fileName)
{
    std::string bytes;
    if (!ReadFileBytes(LocalFileName(fileName), bytes))
        return;
    const std::string text = toCRLFText(std::move(bytes));
    ReadXMLFromText(text);
}

void TXMLNode::ReadXMLFromOpenFile(QIODevice &stream)
{
    const QByteArray bytes = stream.readAll();
    ReadXMLFromText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::string TXMLNode::WriteXMLToText() const
{
    std::string text;
    if (const TXMLNode *root = ChildAt(1))
        AppendXMLNodes(text, root, -1);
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
        if (const TXMLNode *root = holder.ChildAt(1))
            appendXmlNodes(text, root, -1, [this](std::string &t) { drain(t, false); });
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
    // The text goes through a buffer of its own, so a report being built is left alone; the file
    // is replaced only when every byte was written.
    QSaveFile file(LocalFileName(fileName));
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
