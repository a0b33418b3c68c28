// The data model file (".ERD"), opened into the program's own data model as Open does. Reading
// never changes the file; a model that opened, saved under another name and opened again keeps
// its record, its presentation rules and its shapes.
#include "FuzzClassModel.h"

#include "classmodel/members/ClassMemberTexts.h"
#include "runtime/files/FileBytes.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::classModelFrame();
    const std::string file = fuzz::scratchFile("Model.erd");
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    fuzz::writeFile(file, bytes);
    std::unique_ptr<TERDDoc> doc = fuzz::newModel("MERD");
    doc->DoOpen(platform::FilePath::fromFileSystem(file));
    std::string after;
    fuzz::require(ReadFileBytes(QString::fromStdString(file), after) && after == bytes, "opening changed the file");
    if (!OpenSucceeded)
        return 0;
    const std::int32_t shapes = fuzz::countShapes(*doc);
    const std::string copy = fuzz::scratchFile("Copy.erd");
    QFile::remove(QString::fromStdString(copy));
    LastError = 0;
    doc->SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    std::unique_ptr<TERDDoc> again = fuzz::newModel("MERD");
    again->DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a data model saved by the program does not open");
    fuzz::require(again->Rec == doc->Rec, "the model's record changed on saving");
    if (doc->Rec.PresentationRules)
        fuzz::require(again->Rules() == doc->Rules(), "the presentation rules changed on saving");
    // A line that names no node is dropped when it is written, as in ClassModelDocument.
    fuzz::require(fuzz::countShapes(*again) <= shapes && fuzz::countShapes(*again) >= shapes - 1,
                  "shapes lost or gained on saving");
    return 0;
}
