// The "DocumentInfo" element of a document's XML form, whatever it holds.
//
// Input: the XML text. The element (the root or its first "DocumentInfo" child) is read into a
// document, written out and read again; the second reading must write the same text (but for the
// revision, which each reading counts up).
#include "FuzzSupport.h"
#include "FuzzDocument.h"

#include "runtime/xml/XMLNode.h"

namespace {

std::string infoText(fuzz::FuzzDocument &doc)
{
    TXMLNode out(kXmlDocument);
    TXMLNode *root = out.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Model");
    doc.WriteDocumentInfoXML(*root);
    return out.WriteXMLToText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = doc.ChildAt(1);
    if (!root)
        return 0;
    const TXMLNode *info = root->Tag() == "DocumentInfo" ? root : root->FindChild("DocumentInfo");
    if (!info)
        return 0;

    fuzz::FuzzDocument first;
    first.ReadDocumentInfoXML(*info);
    const std::string text = infoText(first);

    TXMLNode reread(kXmlDocument);
    reread.ReadXMLFromText(text);
    fuzz::FuzzDocument second;
    second.ReadDocumentInfoXML(*reread.ChildAt(1)->FindChild("DocumentInfo"));
    second.fDocInfo.Revision = first.fDocInfo.Revision; // every reading counts one more revision
    fuzz::require(infoText(second) == text, "document information changed between two readings");
    return 0;
}
