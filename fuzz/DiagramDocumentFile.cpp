// The binary file of a diagram document: the settings record, the diagram records with their
// shapes, the note, reserved blocks, icons, pictures and the title block, read by opening a
// document of the base kind.
//
// Input: the file's bytes. A document that opened keeps every shape under its own identifier;
// saved under another name and opened again, it must open and hold the same shapes.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Model.dfd");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    fuzz::FuzzDiagramDocument doc;
    doc.DoOpen(platform::FilePath::fromFileSystem(file));
    if (!OpenSucceeded)
        return 0;
    const std::int32_t shapes = fuzz::countShapes(doc);
    for (const DgmRec &record : doc.DgmArray) {
        if (!record.Used || !record.ShapeList)
            continue;
        for (const std::unique_ptr<TDgmShape> &shape : record.ShapeList->Shapes())
            fuzz::require(doc.ShapeByID(shape->fIdentifier) == shape.get(), "a shape read outside the shape table");
    }

    const std::string copy = fuzz::scratchFile("Copy.dfd");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    fuzz::FuzzDiagramDocument again;
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a diagram document saved by the program does not open");
    // The repair before writing may take out a dangling couple, nothing else.
    fuzz::require(fuzz::countShapes(again) <= shapes && fuzz::countShapes(again) >= shapes - 1,
                  "shapes lost or gained on saving");
    return 0;
}
