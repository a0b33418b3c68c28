// The program's readers of one XML text against each other: the element tree (TXMLNode) and the
// span tree (XmlSpanTree), each as a file's bytes are read (line ends made CR LF) and as text in
// memory, must give the same elements; and a file read with some elements left for later
// (ReadXMLDeferring, then ReadDeferred for each, as Document From XML reads a file) must give
// exactly the tree the whole reading gives.
//
// Input: the XML text, a NUL, then the tags of the deferred elements' path joined by "/" (none:
// the root's tag and its first child's).
#include "FuzzSupport.h"

#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlSpanTree.h"

#include <string_view>
#include <vector>

namespace {

bool isElement(const TXMLNode &node)
{
    return node.fNodeType == kXmlElement || node.fNodeType == kXmlCDATA;
}

// The span tree against the element tree read the same way.
void requireSameElements(const TXMLNode &document, const XmlSpanTree &tree)
{
    const XmlSpanTree::Element *root = tree.Root();
    const TXMLNode *top = nullptr;
    for (std::int32_t i = 1; i <= document.ChildCount() && !top; ++i)
        if (isElement(*document.ChildAt(i)))
            top = document.ChildAt(i);
    fuzz::require((top == nullptr) == (root == nullptr), "one tree has a root and the other none");
    if (!root)
        return;
    std::vector<std::pair<const TXMLNode *, const XmlSpanTree::Element *>> pending{{top, root}};
    while (!pending.empty()) {
        const auto [n, e] = pending.back();
        pending.pop_back();
        fuzz::require(n->TagView() == e->TagView(), "the trees differ in a tag");
        fuzz::require((n->fNodeType == kXmlCDATA) == e->IsCData(), "the trees differ in an element's kind");
        fuzz::require(n->ValueView() == e->GetValue(), "the trees differ in a value");
        fuzz::require(std::uint32_t(n->AttributeCount() - 1) == e->AttributeCount(),
                      "the trees differ in an attribute count");
        for (std::uint32_t i = 0; i < e->AttributeCount(); ++i) {
            const auto k = static_cast<std::int32_t>(i + 1);
            fuzz::require(n->AttributeName(k) == e->AttributeAt(i).name, "the trees differ in an attribute name");
            fuzz::require(n->AttributeValue(k) == e->AttributeAt(i).value, "the trees differ in an attribute value");
        }
        const XmlSpanTree::Element *child = e->FirstChild();
        std::int32_t counted = 0;
        for (std::int32_t i = 1; i <= n->ChildCount(); ++i) {
            const TXMLNode *c = n->ChildAt(i);
            if (!isElement(*c))
                continue;
            fuzz::require(child != nullptr, "the span tree has fewer children");
            pending.push_back({c, child});
            child = child->NextSibling();
            ++counted;
        }
        fuzz::require(child == nullptr, "the span tree has more children");
        fuzz::require(counted == e->ChildCount(), "the span tree counts its children wrongly");
    }
}

// Two element trees node for node: kinds, tags, attributes, values and children in order.
void requireSameNodes(const TXMLNode &whole, const TXMLNode &part, int depth);

void requireSameNode(const TXMLNode &whole, const TXMLNode &part, int depth)
{
    fuzz::require(whole.fNodeType == part.fNodeType, "the deferred read differs in a node's kind");
    fuzz::require(whole.TagView() == part.TagView(), "the deferred read differs in a tag");
    fuzz::require(whole.AttributeCount() == part.AttributeCount(), "the deferred read differs in attributes");
    for (std::int32_t i = 0; i < whole.AttributeCount(); ++i) {
        fuzz::require(whole.AttributeName(i) == part.AttributeName(i), "the deferred read differs in an attribute");
        fuzz::require(whole.AttributeValue(i) == part.AttributeValue(i), "the deferred read differs in an attribute");
    }
    fuzz::require(whole.ValueView() == part.ValueView(), "the deferred read differs in a value");
    requireSameNodes(whole, part, depth + 1);
}

void requireSameNodes(const TXMLNode &whole, const TXMLNode &part, int depth)
{
    fuzz::require(whole.ChildCount() == part.ChildCount(), "the deferred read differs in a child count");
    if (depth > 2000)
        return;
    TXMLNode scratch;
    for (std::int32_t i = 1; i <= whole.ChildCount(); ++i) {
        const TXMLNode &w = *whole.ChildAt(i);
        const TXMLNode &p = *part.ChildAt(i);
        if (p.IsDeferred()) {
            p.ReadDeferred(scratch);
            requireSameNode(w, scratch, depth);
        } else {
            requireSameNode(w, p, depth);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const auto parts = fuzz::fields(data, size, 2);
    const std::string &text = parts[0];

    for (const bool fileLineEnds : {true, false}) {
        TXMLNode document(kXmlDocument);
        if (fileLineEnds)
            document.ReadXMLFileBytes(text);
        else
            document.ReadXMLFromText(text);
        XmlSpanTree tree;
        tree.read(text, fileLineEnds);
        requireSameElements(document, tree);
    }

    const std::string file = fuzz::scratchFile("Deferred.xml");
    fuzz::writeFile(file, text);
    TXMLNode whole(kXmlDocument);
    whole.ReadXML(file);
    std::vector<std::string> tags;
    if (!parts[1].empty()) {
        std::string_view rest = parts[1];
        while (tags.size() < 8) {
            const std::size_t slash = rest.find('/');
            tags.emplace_back(rest.substr(0, slash));
            if (slash == std::string_view::npos)
                break;
            rest.remove_prefix(slash + 1);
        }
    } else if (const TXMLNode *root = whole.ChildAt(1); root && isElement(*root)) {
        tags.push_back(root->Tag());
        if (const TXMLNode *first = root->ChildAt(1); first && isElement(*first))
            tags.push_back(first->Tag());
    }
    const std::vector<std::string_view> path(tags.begin(), tags.end());
    TXMLNode deferred(kXmlDocument);
    deferred.ReadXMLDeferring(file, path);
    requireSameNodes(whole, deferred, 0);
    return 0;
}
