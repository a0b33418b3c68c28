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
    F(xmlDocGetRootElement)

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

// The text of an attribute's or an entity's nodes, in the parser's UTF-8.
void appendContent(std::string &out, const xmlNode *first, int depth)
{
    // An entity holds entities; the parser bounds how much they expand, this how deep.
    if (depth > 32)
        return;
    for (const xmlNode *c = first; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char *>(c->content);
        else if (c->type == XML_ENTITY_REF_NODE || c->type == XML_ENTITY_DECL)
            appendContent(out, c->children, depth + 1);
    }
}

std::string contentOf(const xmlNode *first)
{
    std::string utf8;
    appendContent(utf8, first, 0);
    return utf8;
}

// The text an element holds: its pieces of text and CDATA joined. White space between child
// elements, and the line end and indentation before a closing tag, are layout, not value, as the
// system's own reader takes them; white space alone on one line is a value (a blank title).
void addElement(TXMLNode &parent, const xmlNode *element)
{
    TXMLNode *node = parent.CreateChildNode(0, kXmlElement);
    node->SetAttribute("Name", storedText(element->name));
    for (const xmlAttr *a = element->properties; a; a = a->next) {
        const std::string name = storedText(a->name);
        if (name == "Name")
            continue; // the tag's place
        node->SetAttribute(name, storedText(contentOf(a->children)));
    }
    bool hasElements = false;
    for (const xmlNode *c = element->children; c; c = c->next)
        hasElements = hasElements || c->type == XML_ELEMENT_NODE;
    // Joined before it is converted: a "&" from a reference and the "#1050;" of a CDATA section
    // after it are the text "&#1050;", never a reference.
    std::string value;
    bool cdata = false;
    for (const xmlNode *c = element->children; c; c = c->next) {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            addElement(*node, c);
            break;
        case XML_TEXT_NODE: {
            const std::string_view piece = c->content ? reinterpret_cast<const char *>(c->content) : "";
            if (allXmlSpace(piece) && (hasElements || piece.find_first_of("\r\n") != std::string_view::npos))
                break;
            value += piece;
            break;
        }
        case XML_CDATA_SECTION_NODE:
            if (c->content)
                value += reinterpret_cast<const char *>(c->content);
            cdata = true;
            break;
        case XML_ENTITY_REF_NODE:
            // An entity the document's own type declaration defines: its text.
            value += contentOf(c->children);
            break;
        default:
            break;
        }
    }
    if (cdata && !hasElements)
        node->fNodeType = kXmlCDATA;
    if (!value.empty())
        node->SetValue(storedText(value));
}

std::string refusalReason(const xmlError *error, const std::string &encoding)
{
    if (error && (error->code == XML_ERR_UNSUPPORTED_ENCODING || error->code == XML_ERR_UNKNOWN_ENCODING))
        return "the encoding \"" + encoding + "\" is not one this program reads";
    if (!error || !error->message)
        return "the file is not well-formed XML";
    std::string reason = storedText(reinterpret_cast<const xmlChar *>(error->message));
    while (!reason.empty() && IsXmlSpace(reason.back()))
        reason.pop_back();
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
    std::unique_ptr<xmlParserCtxt, FreeContext> context(xml.xmlNewParserCtxt());
    if (!context) {
        refusal.reason = "there is not enough memory to read it";
        return false;
    }
    // No network, no external entities, nothing printed: a file is read for what it holds.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, FreeDoc> doc(
        xml.xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, assumed, options));
    if (!doc || !context->wellFormed) {
        const xmlError *error = xml.xmlCtxtGetLastError(context.get());
        if (error) {
            refusal.line = error->line;
            refusal.column = error->int2;
        }
        refusal.reason = refusalReason(error, declared);
        return false;
    }
    const xmlNode *root = xml.xmlDocGetRootElement(doc.get());
    if (!root) {
        refusal.reason = "the file holds no element";
        return false;
    }
    addElement(document, root);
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
