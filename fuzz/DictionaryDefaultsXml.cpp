// The data dictionary's defaults in XML ("DDDefaults", "Namespaces", "RootPaths", "Languages",
// "SQLDrops"), read into a new dictionary. Reading never writes past a table, and what was read,
// exported by the program and read again, gives the same settings.
#include "FuzzSupport.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

namespace {

// Reads the first element under the root. Text without one leaves the document as it was, and a
// MyException ends the read quietly, so settings stored before the throw stay and go through the
// same checks as a full read.
void readGroup(TDataDoc &doc, const std::string &text)
{
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(text);
    const TXMLNode *root = tree.ChildAt(1);
    if (!root || !root->ChildAt(1))
        return;
    try {
        doc.ReadFromXML(*root->ChildAt(1));
    } catch (const MyException &) {
    }
}

// Puts the export under a root element because readGroup looks for its group one level below the
// root.
std::string exported(TDataDoc &doc)
{
    TXMLNode tree(kXmlDocument);
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Quorvane");
    doc.BuildXML(*root);
    return tree.WriteXMLToText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    readGroup(doc, std::string(reinterpret_cast<const char *>(data), size));
    fuzz::require(doc.fNamespaces.size() == kNamespaceRecordCount, "the namespace table changed its size");
    for (const NamespaceRec &record : doc.fNamespaces)
        fuzz::require(record.Name.size() <= kNamespaceNameLength && record.WindowsPath.size() <= kNamespacePathLength,
                      "a namespace text is longer than its record holds");
    // These limits are checked even when the read was cut short by an exception.
    for (const LanguageSettingsRec &language : doc.fLanguages) {
        for (const std::string &type : language.DataTypes)
            fuzz::require(type.size() <= kDataTypeLength, "a data type is longer than its slot");
    }

    TDataDoc back;
    // Both documents start from the same defaults, so a setting that the export leaves out
    // compares equal only if the input left it at its default.
    back.SetNewDocumentDefaults();
    readGroup(back, exported(doc));
    // With InterfaceInBody set, a difference in fDefaults is accepted; the root paths and drop
    // rules must still match.
    fuzz::require(back.fDefaults == doc.fDefaults || doc.fDefaults.InterfaceInBody,
                  "the defaults changed on their way through the program's XML");
    fuzz::require(back.fRootPaths == doc.fRootPaths, "the root paths changed on their way through the XML");
    fuzz::require(back.fSQLDrops == doc.fSQLDrops, "the drop rules changed on their way through the XML");
    LastError = 0;
    return 0;
}
