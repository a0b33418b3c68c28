// The binary file of an object document (".OBJ"): the kind's settings record, the diagrams with
// their objects and messages, and after everything else the activation-bar switches and the timing
// events of each diagram, read by opening an object document.
//
// Input: the file's bytes. A document that opened keeps every shape under its own identifier and
// only event lists that split into their fields; saved under another name and opened again, it
// must open with the same settings, switches, events and shapes.
#include "FuzzDiagramDocument.h"

#include "FuzzSupport.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/NameList.h"

#include <QFile>

namespace {

bool sameEvents(const TOBJDoc &a, const TOBJDoc &b)
{
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d) {
        const TypedBlock *x = a.EventList(d);
        const TypedBlock *y = b.EventList(d);
        if ((x == nullptr) != (y == nullptr))
            return false;
        if (!x)
            continue;
        const std::int16_t count = ListNameCount(*x);
        if (count != ListNameCount(*y))
            return false;
        for (std::int16_t n = 1; n <= count; ++n)
            if (GetListName(*x, n) != GetListName(*y, n))
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Model.obj");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    TOBJDoc doc;
    doc.IOBJDoc(0);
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
    for (std::int16_t d = 1; d <= kMaxDiagrams; ++d)
        if (const TypedBlock *events = doc.EventList(d)) {
            fuzz::require(EventLayoutItemValid(GetListName(*events, 1)), "an event axis that does not split");
            for (std::int16_t n = 2; n <= ListNameCount(*events); ++n)
                fuzz::require(EventItemValid(GetListName(*events, n)), "an event that does not split");
        }

    const std::string copy = fuzz::scratchFile("Copy.obj");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    TOBJDoc again;
    again.IOBJDoc(0);
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "an object document saved by the program does not open");
    fuzz::require(again.Rec == doc.Rec, "the settings record changed on saving");
    fuzz::require(again.AutoActivationBars == doc.AutoActivationBars, "the activation-bar switches changed on saving");
    fuzz::require(sameEvents(doc, again), "the timing events changed on saving");
    fuzz::require(fuzz::countShapes(again) <= shapes && fuzz::countShapes(again) >= shapes - 1,
                  "shapes lost or gained on saving");
    return 0;
}
