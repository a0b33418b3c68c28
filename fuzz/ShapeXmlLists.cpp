// The XML readers of the shapes: the base element and the list helpers, given any XML text.
//
// Input: the XML text. Every element under the root is read as a shape element (by its own tag)
// and as each kind of list. A reader either refuses the element with a conversion error or reads
// a list that, written and read again, writes the same text.
#include "FuzzSupport.h"

#include "runtime/records/ObjOperationList.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/storage/XmlLists.h"

#include <functional>

namespace {

using Reader = std::function<void(const TXMLNode *, TypedBlock &)>;
using Writer = std::function<void(TXMLNode *, const TypedBlock &)>;

std::string textOf(const Writer &write, const TypedBlock &list)
{
    TXMLNode document(kXmlDocument);
    TXMLNode *root = document.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Root");
    write(root, list);
    return document.WriteXMLToText();
}

// Operation lists hand their line lists to a table; give them back so a long run does not grow it.
struct FreedLineLists {
    TypedBlock &list;
    ~FreedLineLists()
    {
        std::int16_t position = 1;
        ObjOperationRec op;
        while (NextObjOperation(position, list, op))
            FreeLineList(op.LineLst);
    }
};

void roundTrip(const TXMLNode *element, const Reader &read, const Writer &write, bool operations)
{
    TypedBlock list;
    TypedBlock again;
    TypedBlock none;
    FreedLineLists freeList{operations ? list : none};
    FreedLineLists freeAgain{operations ? again : none};
    try {
        read(element, list);
    } catch (const XmlConversionError &) {
        return;
    }
    const std::string first = textOf(write, list);
    TXMLNode document(kXmlDocument);
    document.ReadXMLFromText(first);
    const TXMLNode *root = document.ChildAt(1);
    if (root && root->ChildAt(1)) {
        try {
            read(root->ChildAt(1), again);
        } catch (const XmlConversionError &) {
            fuzz::require(false, "a written list was refused");
        }
    }
    if (textOf(write, again) != first && qEnvironmentVariableIsSet("QV_FUZZ_SHOW"))
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", first.c_str(), textOf(write, again).c_str());
    fuzz::require(textOf(write, again) == first, "a list changed on its way through the reader");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TXMLNode document(kXmlDocument);
    document.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = document.ChildAt(1);
    if (!root)
        return 0;

    const std::pair<Reader, Writer> lists[] = {
        {ReadIDListFromXML, [](TXMLNode *p, const TypedBlock &l) { WriteIDListToXML("IDs", p, l); }},
        {ReadPointListFromXML, [](TXMLNode *p, const TypedBlock &l) { WritePointListToXML("Points", p, l); }},
        {ReadStringListFromXML, [](TXMLNode *p, const TypedBlock &l) { WriteStringListToXML("Strings", p, l); }},
        {ReadRectArrayFromXML, [](TXMLNode *p, const TypedBlock &l) { WriteRectArrayToXML("Rects", p, l); }},
        {ReadObjectOperationsFromXML, WriteObjectOperationsToXML},
        {ReadConcurrencyArrayFromXML, WriteConcurrencyArrayToXML},
    };
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    int elements = 0;
    while (root->IterateChildren(position, child) && ++elements <= 64) {
        TDgmShape shape;
        shape.IShape({});
        try {
            shape.ReadFromXML(child->Tag(), child);
        } catch (const XmlConversionError &) {
        }
        for (std::size_t i = 0; i < std::size(lists); ++i)
            roundTrip(child, lists[i].first, lists[i].second, i == 4);
    }
    return 0;
}
