// The References text of a data dictionary entry. Whatever parses must write a text that parses
// again to a list that writes the same text.
#include "FuzzSupport.h"

#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MyException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static TDataDoc *doc = [] {
        auto *d = new TDataDoc;
        std::int32_t number = 0;
        for (auto [name, type] :
             {std::pair{"Flows.DFD", "MDFD"}, {"Model.ERD", "MERD"}, {"Classes.CLS", "CLAS"}, {"notes.txt", "TEXT"}}) {
            std::string n = name;
            d->AddDocRef(number, n, type);
        }
        return d;
    }();
    const std::string text(reinterpret_cast<const char *>(data), size);
    const TypedBlock list = doc->TextToReferences(text, false);
    if (list.isNull())
        return 0;
    (void)CalculateType(list); // every parsed kind is one of the table
    const std::string written = doc->ReferencesToText(list, false);
    const TypedBlock again = doc->TextToReferences(written, true);
    if (doc->ReferencesToText(again, false) != written) {
        std::fprintf(stderr, "a written References text does not parse back to itself\n");
        std::abort();
    }
    return 0;
}
