// The diagram import into the program's own class or data model, given any text.
//
// Input: one byte choosing a class model or a data model, then the text. An import that fails
// leaves the model as it was; one that succeeds leaves every shape in the identifier table under
// its own identifier, and undoing it gives the empty model back.
#include "FuzzClassModel.h"
#include "FuzzImportRules.h"

#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::classModelFrame();
    fuzz::registerImportRules();
    if (size < 1)
        return 0;
    std::unique_ptr<TERDDoc> doc = fuzz::newModel(data[0] % 2 == 0 ? "CLAS" : "MERD");
    doc->fDocInfo.WindowsStdTextFont = "Arial";
    doc->fDocInfo.WindowsStdTextSize = 10;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);

    TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
    const MessageNumber result = command.RunImport(text);
    LastError = 0;
    const bool imported = result == kImportComplete || result == kImportFontChanged;
    if (!imported) {
        fuzz::require(fuzz::countShapes(*doc) == 0, "a failed import left shapes behind");
        fuzz::require(doc->CountDiagrams() == 1, "a failed import left diagrams behind");
        return 0;
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*doc, walk, shape))
        fuzz::require(doc->ShapeByID(shape->fIdentifier) == shape, "a shape is not under its identifier");
    command.Undoit();
    fuzz::require(fuzz::countShapes(*doc) == 0 && doc->CountDiagrams() == 1, "undo did not take the import back");
    return 0;
}
