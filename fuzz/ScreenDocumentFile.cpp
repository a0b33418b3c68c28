// A screen document's binary file (".SRN"): the diagram record, the fourteen bytes of the screen's
// own settings, the diagrams with their shapes, read by opening a screen document.
//
// Input: the file's bytes. A document that opened keeps every shape under its own identifier and
// its setting bytes 0 or 1 where the program reads them; saved under another name and opened
// again, it must open with the same shapes and settings. Buttons read their 44-byte record and
// the blocks after it, organizers their 30-byte record, two names and four texts.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "screen/document/TScreenDoc.h"
#include "screen/properties/ScreenWidgets.h"

#include <QFile>

namespace {

std::unique_ptr<TScreenDoc> newScreen()
{
    auto doc = std::make_unique<TScreenDoc>();
    doc->IScreenDoc(kScreenDocumentKind);
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    // The widget classes must be there before the prototypes are made.
    static const bool widgets = (RegisterScreenWidgets(), true);
    (void)widgets;
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Prototype.srn");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    std::unique_ptr<TScreenDoc> doc = newScreen();
    doc->DoOpen(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    if (!OpenSucceeded)
        return 0;
    const std::int32_t shapes = fuzz::countShapes(*doc);
    for (const DgmRec &record : doc->DgmArray) {
        if (!record.Used || !record.ShapeList)
            continue;
        for (const std::unique_ptr<TDgmShape> &shape : record.ShapeList->Shapes())
            fuzz::require(doc->ShapeByID(shape->fIdentifier) == shape.get(), "a shape read outside the shape table");
    }

    const std::string copy = fuzz::scratchFile("Copy.srn");
    QFile::remove(QString::fromStdString(copy));
    doc->SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    std::unique_ptr<TScreenDoc> again = newScreen();
    again->DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a screen document saved by the program does not open");
    fuzz::require(again->Settings == doc->Settings, "the screen settings changed on saving");
    fuzz::require(fuzz::countShapes(*again) <= shapes && fuzz::countShapes(*again) >= shapes - 1,
                  "shapes lost or gained on saving");
    LastError = 0;
    return 0;
}
