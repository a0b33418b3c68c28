// A dictionary document's XML form, read into a new data dictionary. Whatever the file says about
// the tree, afterwards the tree must hold together, every walk must end, and the selection chain
// must be sound.
#include "FuzzSupport.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(std::string_view(reinterpret_cast<const char *>(data), size));
    const TXMLNode *root = tree.ChildAt(1);
    if (!root || !root->ChildAt(1))
        return 0;
    TDataDoc doc;
    doc.SetInfoDefaults();
    try {
        doc.ReadFromXML(*root->ChildAt(1));
    } catch (const MyException &) {
        // A conversion error ends the read; what was read must still be a sound tree.
        doc.CheckEntryTreeAfterRead();
    }
    if (!doc.EntryTreeIsSound() || !doc.SelectionChainIsSound()) {
        std::fprintf(stderr, "the tree or the selection does not hold together after reading\n");
        std::abort();
    }
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    std::int32_t seen = 0;
    while (doc.BinaryEach(walk, doc.fState.StartID, entry))
        ++seen;
    if (seen != doc.fState.NumberOfEntries) {
        std::fprintf(stderr, "the walk saw %d of %d entries\n", seen, doc.fState.NumberOfEntries);
        std::abort();
    }
    EntryWalk window;
    while (doc.EachVisible(window, doc.fState.StartID, entry, 0x7FFFFFFF, 2, 40)) {
    }
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id)
        (void)doc.FindEntryID(doc.EntryNameByID(id) + "'member");
    return 0;
}
