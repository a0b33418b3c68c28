// The XML reader of both programs, given any text.
//
// Input: the XML text, a NUL, then a dotted path to look up. The tree read is written again; that
// text, read and written once more, must come out the same, so nothing the writer produces is
// lost or changed by the reader.
#include "FuzzSupport.h"

#include "runtime/xml/XMLNode.h"

namespace {

void readValues(const TXMLNode &node, int depth)
{
    if (depth > 64)
        return;
    (void)node.GetLongIntValue();
    (void)node.GetSmallIntValue();
    (void)node.GetBoolValue();
    try {
        (void)node.GetBigIntValue();
    } catch (const XmlConversionError &) {
    }
    try {
        (void)node.GetPointValue();
    } catch (const XmlConversionError &) {
    }
    try {
        (void)node.GetRectValue();
    } catch (const XmlConversionError &) {
    }
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (node.IterateChildren(position, child))
        readValues(*child, depth + 1);
}

// Whether the writer can give the node back: damaged input can make tags the writer has no form
// for (empty, or starting like a closing tag or a declaration) and, through single quotes,
// attribute values holding a double quote. Those trees are read without a fault, but not kept.
bool writable(const TXMLNode &node, int depth)
{
    if (depth > 64)
        return false;
    // Elements holding character data are written under their tags as well.
    if (node.fNodeType == kXmlElement || node.fNodeType == kXmlCDATA) {
        const std::string tag = node.Tag();
        if (tag.empty() || tag[0] == '/' || tag[0] == '!')
            return false;
        // A damaged file can give a tag holding characters that end a name; the writer writes such
        // a name as it is and it cannot be read back as one element.
        if (tag.find_first_of("<>/ \t\r\n\"'=") != std::string::npos)
            return false;
        for (std::int32_t i = 0; i < node.AttributeCount(); ++i) {
            if (node.AttributeValue(i).find('"') != std::string_view::npos)
                return false;
            // So can an attribute name (everything before an "=" is taken for one).
            const std::string_view name = node.AttributeName(i);
            if (i > 0 && (name.empty() || name.find_first_of("<>/ \t\r\n\"'=") != std::string_view::npos))
                return false;
        }
    }
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (node.IterateChildren(position, child))
        if (!writable(*child, depth + 1))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto parts = fuzz::fields(data, size, 2);

    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFromText(parts[0]);
    readValues(doc, 0);
    std::string value;
    try {
        doc.GetValueAtIdentifier(parts[1], value);
    } catch (const XmlConversionError &) {
        // a child number that is not a number: the caller's conversion error
    }

    // A root without children is written as an empty element, which the reader takes for no tree.
    const TXMLNode *root = doc.ChildAt(1);
    if (!root || root->ChildCount() == 0 || !writable(*root, 0))
        return 0;
    const std::string written = doc.WriteXMLToText();
    TXMLNode again(kXmlDocument);
    again.ReadXMLFromText(written);
    if (again.WriteXMLToText() != written && qEnvironmentVariableIsSet("QV_FUZZ_SHOW"))
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", written.c_str(), again.WriteXMLToText().c_str());
    fuzz::require(again.WriteXMLToText() == written, "the reader changed what the writer wrote");
    return 0;
}
