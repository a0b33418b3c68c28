// Named XML trees of a run and the tags that read XML: trees taken from the documents of the model
// or read from files, values looked up in them by identifier, elements and attributes cut out of
// XML texts, and the XML form of a diagram object.
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "runtime/xml/XMLNode.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/storage/ScriptFiles.h"

#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"

#include <QBuffer>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Each call removes the field it returns from the front of params, so callers must ask for fields
// in the order the tag lists them; what is left afterwards is the rest of the parameter.
std::string field(ScriptInterpreter &s, std::string &params)
{
    std::string f;
    s.TakeParameter(params, f);
    return f;
}

// A tree of the same name is replaced; a new name is kept while fewer than 100 trees exist.
void keepTree(ScriptInterpreter &s, const std::string &name, std::unique_ptr<TXMLNode> tree)
{
    // A missing tree leaves a tree already kept under this name in place.
    if (!tree)
        return;
    for (XMLNodeRec &node : s.fXMLNodes) {
        if (node.Name == name) {
            node.Data = std::move(tree);
            return;
        }
    }
    // Replacing works even when the list is full, since it returns above. A new name at the limit
    // is dropped without an error, and its tree is freed on return.
    if (s.fXMLNodes.size() < ScriptInterpreter::kMaxXMLNodes)
        s.fXMLNodes.push_back({name, std::move(tree)});
}

// The pointer is borrowed from the run's list: a later keepTree for the same name frees the tree,
// so it must not be held across tags. Names are compared exactly, which works because the tags
// pass both stored and looked-up names through CustomDataName.
const TXMLNode *findTree(const ScriptInterpreter &s, const std::string &name)
{
    for (const XMLNodeRec &node : s.fXMLNodes)
        if (node.Name == name)
            return node.Data.get();
    return nullptr;
}

// An unknown tree name gives an empty text, not an error.
std::string valueAt(const ScriptInterpreter &s, const std::string &root, const std::string &identifier)
{
    std::string value;
    if (const TXMLNode *tree = findTree(s, root))
        tree->GetValueAtIdentifier(identifier, value);
    return value;
}

// Operator characters go first, so that ValueOrName sees the bare name and can find a variable; a
// text that names none is used as it is.
std::string operand(ScriptInterpreter &s, std::string &params)
{
    return s.ValueOrName(StripOperatorChars(field(s, params)));
}

// The XML text of one object of a diagram document, with CR LF line ends.
std::string shapeXMLText(TMultiDoc &document, TDgmShape &shape)
{
    TXMLNode holder(kXmlDocument);
    TXMLNode *node = &holder;
    {
        // The braces end the scope object right after the shape is written, before the tree is
        // turned into text.
        CurrentShapeDocumentScope scope(&document.ShapeApi());
        shape.WriteToXML(node);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!holder.WriteXMLToOpenFile(buffer, XmlLineEnds::CRLF))
        return {};
    return buffer.data().toStdString();
}

// The object of an identifier a script gave: only a whole number inside the document's shape-ID
// table names one (a larger number must not wrap round to a small identifier).
TDgmShape *shapeOfScriptID(TMultiDoc &document, const std::string &text)
{
    // Nine characters hold at most 999999999, which fits even a 32-bit long.
    if (text.empty() || text.size() > 9)
        return nullptr;
    char *end = nullptr;
    errno = 0;
    const long id = std::strtol(text.c_str(), &end, 10);
    // The whole text must be the number: "12a" stops at the "a" and is refused, and "abc" leaves
    // end at the start.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return nullptr;
    // Identifiers count from 1, so a table of 40 entries accepts 1 to 40. This test must stay
    // before the cast to 16 bits, where 65537 would become 1.
    if (id < 1 || std::size_t(id) > document.ShapeTable().size())
        return nullptr;
    return document.ShapeByID(std::int16_t(id));
}

} // namespace

void RegisterXmlTags(ScriptTagTable &t)
{
    using F = TagFamily;
    t.Add(F::XmlRoots, "DOCUMENTXMLROOT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The parameter is taken before any test, so it is read from the script even when no tree
        // results.
        const std::string name = CustomDataName(s, s.TakeTagParameter(true));
        if (s.fStackLevel <= 1)
            return;
        if (TMultiDoc *diagrams = scriptmodel::CurrentDiagramDocument(s)) {
            // The write must come first: TakeDiagramXMLTree then hands over the tree it built, and
            // keepTree makes the run its owner.
            diagrams->DoWriteToXML("NODETREE");
            keepTree(s, name, TakeDiagramXMLTree());
            return;
        }
        // The loops over dictionaries and requirement documents make those current instead.
        TDocument *document = s.CurrentLevel().Document;
        // The cast below reads the object, so a document that has been closed must be turned away
        // before it.
        if (!scriptmodel::DocumentIsOpen(document))
            return;
        if (auto *entries = dynamic_cast<TDictDoc *>(document)) {
            entries->DoWriteToXML("NODETREE");
            keepTree(s, name, TakeDictionaryXMLTree());
        }
    });
    t.Add(F::XmlRoots, "READXMLROOT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true);
        const std::string name = CustomDataName(s, field(s, params));
        // Only the tree name has been taken off, so the rest of params is the file, looked for in
        // the script folder unless its path is full.
        const platform::FilePath path = ResolveScriptFilePath(s, params, s.fScriptPath);
        if (!ScriptFileExists(path)) {
            ReportFileUnavailable(path);
            return;
        }
        auto tree = std::make_unique<TXMLNode>(kXmlDocument);
        tree->InitNode(kXmlDocument);
        tree->ReadXMLFile(LocalScriptFile(path));
        keepTree(s, name, std::move(tree));
    });
    t.Add(F::CustomDataAndXml, "GETXMLSTR", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        std::string params = s.TakeTagParameter(true);
        // Without a ";" the parameter is a variable holding both fields, so a variable with the
        // value "tree;item" works like writing that text in the tag.
        if (params.find(';') == std::string::npos)
            params = s.DoGetVariable(params);
        const std::string root = CustomDataName(s, field(s, params));
        const std::string identifier = s.ValueOrName(field(s, params));
        r = valueAt(s, root, identifier);
    });
    t.Add(F::CustomDataAndXml, "GETXMLCUSTOMDATA", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true);
        const std::string root = CustomDataName(s, field(s, params));
        // The identifier is used as written here, whereas GETXMLSTR first replaces a variable's
        // name by its value.
        const std::string identifier = field(s, params);
        // Stored as written: the table matches it ignoring case and shows its spelling.
        const std::string name = StripOperatorChars(field(s, params));
        StoreNamedValue(name, valueAt(s, root, identifier));
    });
    t.Add(F::LaunchingWindowObjects, "XMLNODEVALUE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        std::string params = s.TakeTagParameter(true);
        const std::string node = operand(s, params);
        const std::string text = operand(s, params);
        // The opening tag is matched with its closing bracket, so an element that carries
        // attributes is not found by this search.
        const std::size_t start = text.find("<" + node + ">");
        const std::size_t end = text.find("</" + node + ">");
        if (start == std::string::npos || end == std::string::npos)
            return;
        // The 2 counts the angle brackets: for node "ab" found at 0, the content starts at 4.
        const std::size_t from = start + node.size() + 2;
        // An empty element leaves r as it was. The comparison also keeps the subtraction from
        // wrapping round when the closing tag stands before the opening one.
        if (end > from)
            r = text.substr(from, end - from);
    });
    t.Add(F::LaunchingWindowObjects, "XMLNODEATTRIBUTEVALUE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              std::string params = s.TakeTagParameter(true);
              const std::string node = operand(s, params);
              const std::string attribute = operand(s, params);
              const std::string text = operand(s, params);
              // The bracket is left out of the search because attributes may follow the name.
              const std::size_t start = text.find("<" + node);
              if (start == std::string::npos)
                  return;
              const std::size_t tagFrom = start + node.size() + 1;
              const std::size_t tagEnd = text.find('>', tagFrom);
              // Cutting the text at the first ">" keeps attributes of later elements out of the
              // search; without one, everything after the name is searched.
              const std::string tag = text.substr(tagFrom, tagEnd == std::string::npos ? tagEnd : tagEnd - tagFrom);
              const std::size_t at = tag.find(attribute + "=\"");
              if (at == std::string::npos)
                  return;
              // The 2 counts the equals sign and the opening quote. With attribute "w" and a tag
              // text of a space followed by w="12", at is 1, from is 4 and to is 6, which gives
              // 12.
              const std::size_t from = at + attribute.size() + 2;
              const std::size_t to = tag.find('"', from);
              // An empty value, or one without a closing quote, leaves r unchanged.
              if (to != std::string::npos && to > from)
                  r = tag.substr(from, to - from);
          });
    t.Add(F::LaunchingWindowObjects, "SELECTEDOBJECTXML",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              TMultiDoc *document = s.fStartDiagramDocument;
              // The run keeps a plain pointer to its starting diagram, so the document must be
              // known to be open before it is used. A selected ID of 0 yields no text.
              if (!document || s.fStartSelectedID == 0 || !scriptmodel::DocumentIsOpen(document))
                  return;
              if (TDgmShape *shape = document->ShapeByID(s.fStartSelectedID))
                  r = shapeXMLText(*document, *shape);
          });
    t.Add(F::LaunchingWindowObjects, "OBJECTATIDXML", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        std::string params = s.TakeTagParameter(true);
        const std::string id = operand(s, params);
        TMultiDoc *document = s.fStartDiagramDocument;
        if (!document || !scriptmodel::DocumentIsOpen(document))
            return;
        // This identifier is script text, unlike the stored selection of SELECTEDOBJECTXML, so it
        // passes the number and range checks first; a refused one leaves r unchanged.
        if (TDgmShape *shape = shapeOfScriptID(*document, id))
            r = shapeXMLText(*document, *shape);
    });
}
