// "Document From XML" for diagram documents: the group element read into a new document of its
// kind. A damaged form is refused and leaves the document empty; whatever was read, exported again
// ("NODETREE") and read into another document, gives the same diagrams and shapes, field for field:
// the other document exports the same text.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

namespace {

const char *kindOfGroup(const std::string &tag)
{
    const std::pair<const char *, const char *> kinds[] = {
        {"SCDocument", "DESD"},  {"DFDDocument", "MDFD"}, {"ERDDocument", "MERD"}, {"CLSDocument", "CLAS"},
        {"TSKDocument", "MTSK"}, {"OBJDocument", "MOBJ"}, {"STDDocument", "MSTD"}, {"ScreenDocument", "MFRM"},
    };
    for (const auto &[group, type] : kinds)
        if (tag == group)
            return type;
    return "MDFD";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = tree.ChildAt(1);
    if (!root || !root->ChildAt(1))
        return 0;
    TXMLNode &group = *root->ChildAt(1);
    fuzz::FuzzDiagramDocument doc(kindOfGroup(group.Tag()));
    try {
        doc.ReadFromXML(group);
    } catch (const MyException &) {
        fuzz::require(fuzz::countShapes(doc) == 0, "a refused form left shapes behind");
        return 0;
    }
    LastError = 0;
    doc.DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> written = TakeDiagramXMLTree();
    fuzz::require(written != nullptr, "no tree from NODETREE");
    const std::string firstText = written->WriteXMLToText();
    TXMLNode reread(kXmlDocument);
    reread.ReadXMLFromText(firstText);
    fuzz::FuzzDiagramDocument again(doc.itsFileType.c_str());
    try {
        again.ReadFromXML(*reread.ChildAt(1)->ChildAt(1));
    } catch (const MyException &) {
        fuzz::require(false, "the form the program wrote is refused");
    }
    fuzz::require(fuzz::countShapes(again) == fuzz::countShapes(doc), "shapes lost or gained through XML");
    fuzz::require(again.NumberOfLevels == doc.NumberOfLevels, "diagram records lost or gained through XML");
    // Every field of every shape and diagram: the second export is the first one again (but for the
    // document information, where a document read counts one more revision).
    LastError = 0;
    again.DoWriteToXML("NODETREE");
    const std::unique_ptr<TXMLNode> rewritten = TakeDiagramXMLTree();
    fuzz::require(rewritten != nullptr, "no tree from NODETREE");
    fuzz::require(fuzz::withoutDocumentInfo(rewritten->WriteXMLToText()) == fuzz::withoutDocumentInfo(firstText),
                  "a field changed through XML");
    return 0;
}
