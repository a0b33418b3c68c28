// The diagram import, given any text, on a scratch document of the kind the first byte chooses.
//
// Input: one byte for the document kind, then the text. The three passes run to the end; an
// import that fails leaves the document exactly as it was, one that succeeds leaves every shape
// in the identifier table under its own identifier, and undoing it gives the empty document back.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"
#include "FuzzImportRules.h"

#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpShapes();
    fuzz::registerImportRules();
    if (size < 1)
        return 0;
    static constexpr std::array<const char *, 8> kKinds = {"MDFD", "MERD", "CLAS", "MSTD",
                                                           "MOBJ", "MTSK", "DESD", "MFRM"};
    fuzz::FuzzDiagramDocument doc(kKinds[data[0] % kKinds.size()]);
    doc.fDocInfo.WindowsStdTextFont = "Arial";
    doc.fDocInfo.WindowsStdTextSize = 10;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);

    TDgmImportCmd command(kImportDiagramsCommand, nullptr, &doc);
    const MessageNumber result = command.RunImport(text);
    const bool imported = result == kImportComplete || result == kImportFontChanged;
    if (!imported) {
        fuzz::require(fuzz::countShapes(doc) == 0, "a failed import left shapes behind");
        fuzz::require(doc.CountDiagrams() == 1, "a failed import left diagrams behind");
        return 0;
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        fuzz::require(doc.ShapeByID(shape->fIdentifier) == shape, "a shape is not under its identifier");
    command.Undoit();
    fuzz::require(fuzz::countShapes(doc) == 0 && doc.CountDiagrams() == 1, "undo did not take the import back");
    return 0;
}
