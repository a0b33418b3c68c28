// A task diagram's binary file (".TSK"): the diagram document with the task settings record,
// opened into a task document. Whatever it holds, the opening either refuses it or gives a
// document whose shapes are all in the shape table; saved by the program and opened again, it
// opens with the same settings record and the same shapes.
//
// Input: the file's bytes.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "objecttask/task/TTaskDoc.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Model.tsk");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    TTaskDoc doc;
    doc.ITaskDoc(0);
    doc.DoOpen(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    if (!OpenSucceeded)
        return 0;
    const std::int32_t shapes = fuzz::countShapes(doc);
    for (const DgmRec &record : doc.DgmArray) {
        if (!record.Used || !record.ShapeList)
            continue;
        for (const std::unique_ptr<TDgmShape> &shape : record.ShapeList->Shapes())
            fuzz::require(doc.ShapeByID(shape->fIdentifier) == shape.get(), "a shape read outside the shape table");
    }

    const std::string copy = fuzz::scratchFile("Copy.tsk");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    TTaskDoc again;
    again.ITaskDoc(0);
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a task document saved by the program does not open");
    fuzz::require(again.Rec == doc.Rec, "the task settings record changed on saving");
    // The repair before writing may take out a dangling couple, nothing else.
    fuzz::require(fuzz::countShapes(again) <= shapes && fuzz::countShapes(again) >= shapes - 1,
                  "shapes lost or gained on saving");
    LastError = 0;
    return 0;
}
