// "Document From XML" for class and data models: the group element read into the program's own
// model of its kind (its record, its presentation rules, its classes and connections). A damaged
// form is refused and leaves no shapes behind; whatever was read, exported again ("NODETREE") and
// read into another model, gives the same record, rules, diagrams and shapes, field for field: the
// other model exports the same text.
#include "FuzzClassModel.h"

#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::classModelFrame();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = tree.ChildAt(1);
    if (!root || !root->ChildAt(1))
        return 0;
    TXMLNode &group = *root->ChildAt(1);
    const char *type = group.TagView() == "CLSDocument" ? "CLAS" : "MERD";
    std::unique_ptr<TERDDoc> doc = fuzz::newModel(type);
    try {
        doc->ReadFromXML(group);
    } catch (const MyException &) {
        fuzz::require(fuzz::countShapes(*doc) == 0, "a refused form left shapes behind");
        return 0;
    }
    LastError = 0;
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> written = TakeDiagramXMLTree();
    fuzz::require(written != nullptr, "no tree from NODETREE");
    const std::string firstText = written->WriteXMLToText();
    TXMLNode reread(kXmlDocument);
    reread.ReadXMLFromText(firstText);
    fuzz::require(reread.ChildAt(1) && reread.ChildAt(1)->ChildAt(1), "the written form has no group");
    std::unique_ptr<TERDDoc> again = fuzz::newModel(type);
    try {
        again->ReadFromXML(*reread.ChildAt(1)->ChildAt(1));
    } catch (const MyException &) {
        fuzz::require(false, "the form the program wrote is refused");
    }
    fuzz::require(again->Rec == doc->Rec, "the model's record changed through XML");
    fuzz::require(again->Rules() == doc->Rules(), "the presentation rules changed through XML");
    fuzz::require(fuzz::countShapes(*again) == fuzz::countShapes(*doc), "shapes lost or gained through XML");
    fuzz::require(again->NumberOfLevels == doc->NumberOfLevels, "diagram records lost or gained through XML");
    // Every field of every shape and diagram: the second export is the first one again (but for the
    // document information, where a document read counts one more revision).
    LastError = 0;
    again->DoWriteToXML("NODETREE");
    const std::unique_ptr<TXMLNode> rewritten = TakeDiagramXMLTree();
    fuzz::require(rewritten != nullptr, "no tree from NODETREE");
    fuzz::require(fuzz::withoutDocumentInfo(rewritten->WriteXMLToText()) == fuzz::withoutDocumentInfo(firstText),
                  "a field changed through XML");
    return 0;
}
