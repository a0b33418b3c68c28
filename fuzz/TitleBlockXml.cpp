// The title block element of the option file and of diagram documents, whatever it holds.
//
// Input: the XML text; its root is read as a "TitleBlock" element. What was read, written and read
// again must write the same text.
#include "FuzzSupport.h"

#include "app/options/TitleBlock.h"
#include "runtime/xml/XMLNode.h"

namespace {

std::string titleText(const TitleBlockRec &record)
{
    TXMLNode out(kXmlDocument);
    TXMLNode *root = out.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Diagram");
    WriteTitleBlockToXML(*root, record);
    return out.WriteXMLToText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = doc.ChildAt(1);
    if (!root)
        return 0;
    const TXMLNode *element = root->Tag() == "TitleBlock" ? root : root->FindChild("TitleBlock");
    if (!element)
        element = root;

    TitleBlockRec record;
    SetTitleBlockDefaults(record);
    ReadTitleBlockFromXML(*element, record);
    const std::string text = titleText(record);

    TXMLNode reread(kXmlDocument);
    reread.ReadXMLFromText(text);
    TitleBlockRec again;
    SetTitleBlockDefaults(again);
    ReadTitleBlockFromXML(*reread.ChildAt(1)->FindChild("TitleBlock"), again);
    fuzz::require(titleText(again) == text, "the title block changed between two readings");
    return 0;
}
