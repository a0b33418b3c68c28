// Documents exchanged with other tools are read by libxml2: it knows every encoding a declaration
// may name, decodes every reference and refuses what is not well-formed, where the system's own
// tolerant reader (kept for the program's own stored files) would open half a file.

#include "runtime/xml/WellFormedXML.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlTokens.h"

#include <QLibrary>
#include <QString>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

namespace {

// Stored text of a piece of the parser's UTF-8.
std::string storedText(std::string_view text)
{
    std::string out;
    // Almost every value is plain ASCII without "&", which is stored as it is.
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '&'; });
    if (plain)
        out.assign(text);
    else
        out = platform::toCp1252(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The system's own reader gives a file's line ends as CR LF; the parser gives LF.
    if (out.find_first_of("\r\n") != std::string::npos)
        out = WithCRLF(out);
    return out;
}

std::string storedText(const xmlChar *utf8)
{
    return utf8 ? storedText(std::string_view(reinterpret_cast<const char *>(utf8))) : std::string();
}

bool allXmlSpace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsXmlSpace);
}

// The encoding a declaration names at the start of bytes in an ASCII-compatible encoding; empty
// when there is no declaration or it names none.
std::string declaredEncoding(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::size_t end = bytes.find("?>");
    const std::string_view declaration = bytes.substr(0, end);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    std::size_t i = key + 8;
    while (i < declaration.size() && (IsXmlSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(i + 1, close - i - 1));
}

bool isWindows1252(std::string_view encoding)
{
    std::string name;
    for (char c : encoding)
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return name == "windows-1252" || name == "cp1252" || name == "x-cp1252";
}

bool startsWithUtf16(std::string_view bytes)
{
    return bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")
           || bytes.starts_with(std::string_view("<\0?\0", 4)) || bytes.starts_with(std::string_view("\0<\0?", 4));
}

bool validUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t ch = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            ch = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            ch = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            ch = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(more) >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            ch = (ch << 6) | (d & 0x3F);
        }
        if ((more == 2 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF)))
            || (more == 3 && (ch < 0x10000 || ch > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// libxml2 is loaded by its SONAME when the first such file is read, so that a start loads neither
// it nor what it brings; its headers type the table of the functions used.
#define QV_XML_FUNCTIONS(F)                                                                                            \
    F(xmlInitParser)                                                                                                   \
    F(xmlNewParserCtxt)                                                                                                \
    F(xmlFreeParserCtxt)                                                                                               \
    F(xmlCtxtReadMemory)                                                                                               \
    F(xmlCtxtGetLastError)                                                                                             \
    F(xmlFreeDoc)                                                                                                      \
    F(xmlDocGetRootElement)                                                                                            \
    F(xmlGetDocEntity)                                                                                                 \
    F(xmlGetLineNo)

struct XmlLibrary {
#define QV_XML_POINTER(name) decltype(&::name) name = nullptr;
    QV_XML_FUNCTIONS(QV_XML_POINTER)
#undef QV_XML_POINTER
    std::string error; // empty once every function was found
};

const XmlLibrary &xmlLibrary()
{
    static const XmlLibrary library = [] {
        XmlLibrary loaded;
        // Kept for the life of the process, as a linked library would be.
        static QLibrary file;
        file.setFileName(QStringLiteral(QV_LIBXML2_SONAME));
        file.setLoadHints(QLibrary::PreventUnloadHint);
        if (!file.load()) {
            loaded.error = "the XML library could not be loaded (" + file.errorString().toStdString() + ")";
            return loaded;
        }
        std::string missing;
#define QV_XML_RESOLVE(name)                                                                                           \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(file.resolve(#name));                                        \
    if (!loaded.name)                                                                                                  \
        missing += (missing.empty() ? "" : ", ") + std::string(#name);
        QV_XML_FUNCTIONS(QV_XML_RESOLVE)
#undef QV_XML_RESOLVE
        if (!missing.empty())
            loaded.error = "the XML library " QV_LIBXML2_SONAME " lacks " + missing;
        else
            loaded.xmlInitParser();
        return loaded;
    }();
    return library;
}

struct FreeDoc {
    void operator()(xmlDoc *doc) const { xmlLibrary().xmlFreeDoc(doc); }
};
struct FreeContext {
    void operator()(xmlParserCtxt *context) const { xmlLibrary().xmlFreeParserCtxt(context); }
};

// Entity references are expanded here, not by the parser (which would also fetch an entity defined
// outside the file), and bounded as libxml2 bounds its own expansion: past a million characters the
// text that references add may not exceed five times the file's size, each reference counting
// twenty more. A file that repeats one large entity is so refused before it takes the memory it
// names, and a definition nested in another is expanded once for each reference, in place.
constexpr std::size_t kEntityAllowance = 1000000;
constexpr std::size_t kEntityAmplification = 5;
constexpr std::size_t kEntityReferenceCost = 20;
constexpr int kEntityDepth = 32;

class TreeBuilder {
public:
    TreeBuilder(const XmlLibrary &xml, xmlDoc *doc, std::size_t fileSize) : fXml(xml), fDoc(doc), fFileSize(fileSize) {}

    // False, with the refusal filled in, when an entity could not be read.
    bool add(TXMLNode &parent, const xmlNode *element)
    {
        addElement(parent, element);
        return fRefusal.reason.empty();
    }
    const XmlReadRefusal &refusal() const { return fRefusal; }

private:
    bool failed() const { return !fRefusal.reason.empty(); }

    void refuse(const xmlNode *where, std::string reason)
    {
        if (failed())
            return;
        fRefusal.line = where ? static_cast<int>(fXml.xmlGetLineNo(where)) : 0;
        fRefusal.column = 0;
        fRefusal.reason = std::move(reason);
    }

    // Counts what a reference adds; false (refused) once past the bound.
    bool charge(const xmlNode *where, const xmlChar *entity, std::size_t added)
    {
        fExpanded += added;
        if (fExpanded > kEntityAllowance && fExpanded / kEntityAmplification > fFileSize) {
            refuse(where, "the entity \"" + storedText(entity ? entity : fEntity)
                              + "\" makes more text than this program takes from entities (more than "
                              + std::to_string(kEntityAmplification) + " times the file's size)");
            return false;
        }
        return true;
    }

    // The entity a reference names and expands, or null (refused) when its text is not in the file.
    const xmlEntity *entityOf(const xmlNode *reference, const xmlNode *where, int depth)
    {
        if (depth > kEntityDepth) {
            refuse(where, "the entity \"" + storedText(reference->name) + "\" is defined through more than "
                              + std::to_string(kEntityDepth) + " other entities");
            return nullptr;
        }
        if (!charge(where, reference->name, kEntityReferenceCost))
            return nullptr;
        const xmlEntity *entity = fXml.xmlGetDocEntity(fDoc, reference->name);
        if (!entity) {
            refuse(where, "the entity \"" + storedText(reference->name) + "\" is not defined in the file");
            return nullptr;
        }
        if (entity->etype != XML_INTERNAL_GENERAL_ENTITY) {
            // Its text lies in another file or at an address: never fetched, and never dropped
            // without a word either.
            std::string source = storedText(entity->SystemID);
            if (source.empty())
                source = storedText(entity->ExternalID);
            refuse(where, "the entity \"" + storedText(reference->name) + "\" is defined outside the file (\"" + source
                              + "\"), which this program does not fetch");
            return nullptr;
        }
        return entity;
    }

    // The text of an attribute's or an entity's nodes, in the parser's UTF-8. `where` is the
    // element the text belongs to, which a refusal names.
    void appendContent(std::string &out, const xmlNode *first, const xmlNode *where, int depth)
    {
        for (const xmlNode *c = first; c && !failed(); c = c->next) {
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
                const std::string_view piece = reinterpret_cast<const char *>(c->content);
                if (depth > 0 && !charge(where, nullptr, piece.size()))
                    return;
                out += piece;
            } else if (c->type == XML_ENTITY_REF_NODE) {
                if (const xmlEntity *entity = entityOf(c, where, depth + 1)) {
                    const Within within(fEntity, depth == 0 ? c->name : fEntity);
                    appendContent(out, entity->children, where, depth + 1);
                }
            }
        }
    }

    std::string contentOf(const xmlNode *first, const xmlNode *where)
    {
        std::string utf8;
        appendContent(utf8, first, where, 0);
        return utf8;
    }

    // What an element holds, with the text of its entities in place. White space alone between
    // child elements, and the line end and indentation before a closing tag, are layout, not value,
    // as the system's own reader takes them; white space alone on one line is a value (a blank
    // title) unless the element holds elements.
    struct Content {
        std::string value;    // every piece of text but layout with a line end
        std::string noBlanks; // without any piece of white space alone
        bool hasElements = false;
        bool cdata = false;
    };

    void addContent(TXMLNode &node, const xmlNode *first, const xmlNode *where, int depth, Content &content)
    {
        for (const xmlNode *c = first; c && !failed(); c = c->next) {
            const std::string_view piece = c->content ? reinterpret_cast<const char *>(c->content) : "";
            // Every node an entity brings is work done once for each reference.
            if (depth > 0 && !charge(where, nullptr, piece.size() + 1))
                return;
            switch (c->type) {
            case XML_ELEMENT_NODE:
                content.hasElements = true;
                addElement(node, c);
                break;
            case XML_TEXT_NODE:
                if (!allXmlSpace(piece)) {
                    content.value += piece;
                    content.noBlanks += piece;
                } else if (piece.find_first_of("\r\n") == std::string_view::npos) {
                    content.value += piece;
                }
                break;
            case XML_CDATA_SECTION_NODE:
                content.value += piece;
                content.noBlanks += piece;
                content.cdata = true;
                break;
            case XML_ENTITY_REF_NODE:
                // An entity the document's own type declaration defines: what it holds, in place.
                if (const xmlEntity *entity = entityOf(c, where, depth + 1)) {
                    const Within within(fEntity, depth == 0 ? c->name : fEntity);
                    addContent(node, entity->children, where, depth + 1, content);
                }
                break;
            default:
                break;
            }
        }
    }

    void addElement(TXMLNode &parent, const xmlNode *element)
    {
        TXMLNode *node = parent.CreateChildNode(0, kXmlElement);
        node->SetAttribute("Name", storedText(element->name));
        for (const xmlAttr *a = element->properties; a && !failed(); a = a->next) {
            const std::string name = storedText(a->name);
            if (name == "Name")
                continue; // the tag's place
            node->SetAttribute(name, storedText(contentOf(a->children, element)));
        }
        // Joined before it is converted: a "&" from a reference and the "#1050;" of a CDATA section
        // after it are the text "&#1050;", never a reference.
        Content content;
        addContent(*node, element->children, element, 0, content);
        const std::string &value = content.hasElements ? content.noBlanks : content.value;
        if (content.cdata && !content.hasElements)
            node->fNodeType = kXmlCDATA;
        if (!value.empty())
            node->SetValue(storedText(value));
    }

    // The reference being expanded, which a refusal names; the one before it again afterwards.
    struct Within {
        Within(const xmlChar *&current, const xmlChar *name) : fCurrent(current), fKept(current) { fCurrent = name; }
        ~Within() { fCurrent = fKept; }
        Within(const Within &) = delete;
        Within &operator=(const Within &) = delete;
        const xmlChar *&fCurrent;
        const xmlChar *fKept;
    };

    const XmlLibrary &fXml;
    xmlDoc *fDoc;
    const xmlChar *fEntity = nullptr;
    std::size_t fFileSize;
    std::size_t fExpanded = 0;
    XmlReadRefusal fRefusal;
};

// libxml2 checks an element's attributes for repeats pair by pair: 200,000 attributes on one element
// kept it busy for minutes. An element may hold as many attributes as Java's XML readers allow it
// (their elementAttributeLimit); past that the file is refused before it is parsed, in one pass.
constexpr std::size_t kMostAttributes = 10000;

// The place (1-based line and column) of the first start tag holding more than kMostAttributes
// attributes; line 0 when there is none. Reads ASCII-compatible bytes, or UTF-16 two bytes a unit.
XmlReadRefusal crowdedElement(std::string_view bytes)
{
    std::size_t step = 1;
    std::size_t low = 0; // the byte of a unit that holds an ASCII character
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4))) {
        step = 2;
    } else if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4))) {
        step = 2;
        low = 1;
    }
    const std::size_t units = bytes.size() / step;
    auto at = [&](std::size_t i) -> char {
        if (step == 1)
            return bytes[i];
        return bytes[i * 2 + 1 - low] == '\0' ? bytes[i * 2 + low] : '\x80';
    };
    auto startsAt = [&](std::size_t i, std::string_view text) {
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (i + k >= units || at(i + k) != text[k])
                return false;
        }
        return true;
    };
    int line = 1;
    std::size_t lineStart = 0;
    XmlReadRefusal found;
    auto skipTo = [&](std::size_t &i, std::string_view end) {
        while (i < units && !startsAt(i, end)) {
            if (at(i) == '\n') {
                ++line;
                lineStart = i + 1;
            }
            ++i;
        }
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char c = at(i);
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
            continue;
        }
        if (c != '<' || i + 1 >= units)
            continue;
        if (startsAt(i, "<!--")) {
            skipTo(i, "-->");
            continue;
        }
        if (startsAt(i, "<![CDATA[")) {
            skipTo(i, "]]>");
            continue;
        }
        if (startsAt(i, "<?")) {
            skipTo(i, "?>");
            continue;
        }
        if (at(i + 1) == '!' || at(i + 1) == '/')
            continue;
        const int tagLine = line;
        const std::size_t tagColumn = i - lineStart + 1;
        std::size_t attributes = 0;
        char quote = 0;
        for (++i; i < units; ++i) {
            const char d = at(i);
            if (d == '\n') {
                ++line;
                lineStart = i + 1;
            }
            if (quote) {
                quote = d == quote ? 0 : quote;
            } else if (d == '"' || d == '\'') {
                quote = d;
            } else if (d == '=') {
                ++attributes;
            } else if (d == '>' || d == '<') {
                break;
            }
        }
        if (attributes > kMostAttributes) {
            found.line = tagLine;
            found.column = static_cast<int>(tagColumn);
            found.reason = "an element holds more than " + std::to_string(kMostAttributes)
                           + " attributes, more than this program reads";
            return found;
        }
        if (i < units && at(i) == '<')
            --i;
    }
    return found;
}

// The first fault the parser reports: after it the parser goes on and reports what follows from
// it (a raw "<" in an attribute ends in "Extra content at the end of the document" on the last line).
struct FirstFault {
    bool seen = false;
    int code = 0;
    int line = 0;
    int column = 0;
    std::string message;
};
thread_local FirstFault *tFirstFault = nullptr;

template <typename Error>
void noteFault(void *, Error *error)
{
    if (!tFirstFault || tFirstFault->seen || !error || error->level < XML_ERR_ERROR)
        return;
    tFirstFault->seen = true;
    tFirstFault->code = error->code;
    tFirstFault->line = error->line;
    tFirstFault->column = error->int2;
    tFirstFault->message = error->message ? error->message : "";
}

std::string refusalReason(const FirstFault &fault, const std::string &encoding)
{
    if (fault.code == XML_ERR_UNSUPPORTED_ENCODING || fault.code == XML_ERR_UNKNOWN_ENCODING)
        return "the encoding \"" + encoding + "\" is not one this program reads";
    if (fault.message.empty())
        return "the file is not well-formed XML";
    std::string reason = storedText(fault.message);
    while (!reason.empty() && IsXmlSpace(reason.back()))
        reason.pop_back();
    // Older versions of this program wrote a "&" or "<" in a file path as it stood. Read as it is,
    // such a file could be taken for other markup; the user is told what to mend instead.
    switch (fault.code) {
    case XML_ERR_ENTITY_LOOP:
        // libxml2 says so of an entity that would expand past its bound too.
        reason += " (an entity that refers to itself, or that would expand to more text than XML readers take)";
        break;
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_ENTITYREF_NO_NAME:
    case XML_ERR_LT_REQUIRED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        reason += " (in XML a \"&\" or \"<\" in a text or a path is written \"&amp;\" or \"&lt;\"; exports of older "
                  "versions of this program wrote them as they stood: change them so at that place, then read the "
                  "file again)";
        break;
    default:
        break;
    }
    return reason;
}

} // namespace

bool ReadWellFormedXML(std::string_view bytes, TXMLNode &document, XmlReadRefusal &refusal)
{
    refusal = {};
    if (bytes.empty()) {
        refusal.reason = "the file is empty";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        refusal.reason = "the file is too large";
        return false;
    }
    const bool marked = startsWithUtf16(bytes) || bytes.starts_with("\xEF\xBB\xBF");
    const std::string declared = startsWithUtf16(bytes) ? std::string() : declaredEncoding(bytes);
    // Without a byte-order mark or a declared encoding XML is UTF-8; bytes that are not are the
    // program's own exports from before it wrote either, in Windows-1252. Windows-1252 is read
    // through the program's own table, which gives every byte a character as the program always
    // has (a converter of the system's refuses the five bytes the code page leaves undefined).
    QByteArray transcoded;
    const char *assumed = nullptr;
    if (!marked && (declared.empty() ? !validUtf8(bytes) : isWindows1252(declared))) {
        transcoded = platform::fromCp1252Plain(bytes).toUtf8();
        bytes = std::string_view(transcoded.constData(), static_cast<std::size_t>(transcoded.size()));
        assumed = "UTF-8";
    }

    const XmlLibrary &xml = xmlLibrary();
    if (!xml.error.empty()) {
        refusal.reason = xml.error;
        return false;
    }
    if (XmlReadRefusal crowded = crowdedElement(bytes); crowded.line > 0) {
        refusal = std::move(crowded);
        return false;
    }
    std::unique_ptr<xmlParserCtxt, FreeContext> context(xml.xmlNewParserCtxt());
    if (!context || !context->sax) {
        refusal.reason = "there is not enough memory to read it";
        return false;
    }
    FirstFault first;
    tFirstFault = &first;
    context->sax->serror = noteFault;
    // No network, no external entities (nor their text: references are expanded here), nothing
    // printed, line numbers past 65,535 kept: a file is read for what it holds.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
    std::unique_ptr<xmlDoc, FreeDoc> doc(
        xml.xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, assumed, options));
    tFirstFault = nullptr;
    if (!doc || !context->wellFormed) {
        if (!first.seen) {
            if (const xmlError *error = xml.xmlCtxtGetLastError(context.get())) {
                first.code = error->code;
                first.line = error->line;
                first.column = error->int2;
                first.message = error->message ? error->message : "";
            }
        }
        refusal.line = first.line;
        refusal.column = first.column;
        refusal.reason = refusalReason(first, declared);
        return false;
    }
    const xmlNode *root = xml.xmlDocGetRootElement(doc.get());
    if (!root) {
        refusal.reason = "the file holds no element";
        return false;
    }
    TreeBuilder builder(xml, doc.get(), bytes.size());
    if (!builder.add(document, root)) {
        refusal = builder.refusal();
        // Nothing half-read is handed on.
        document.FreeNodes();
        return false;
    }
    return true;
}

bool ReadWellFormedXMLFile(const platform::FilePath &file, TXMLNode &document, XmlReadRefusal &refusal)
{
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    if (!ReadFileBuffer(platform::localPath(file.toQString()), bytes, size)) {
        refusal = {};
        refusal.reason = "the file cannot be read";
        return false;
    }
    return ReadWellFormedXML(std::string_view(bytes.get(), size), document, refusal);
}
