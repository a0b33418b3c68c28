// Pasting from a clipboard document file, which another running copy of the program (or anything
// else) may have written: the file is read as a diagram document and its current diagram pasted
// into a document that already holds shapes, then committed.
//
// Input: the clipboard file's bytes. After the commit every line end names 0 or a node of the
// target, every node's line list names lines of the target, and every shape sits in the shape
// table under its own identifier.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/IDList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

namespace {

class FilePaste : public TDgmPasteCmd {
public:
    FilePaste(TMultiDoc &doc, TMultiDoc &clip) : TDgmPasteCmd(nullptr, &doc, true), fClip(clip) {}
    void Doit() override { PasteFromClipboard(fClip, SPoint{0, 0}); }
    TMultiDoc &fClip;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("clipDoc.dfd");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    fuzz::FuzzDiagramDocument clip;
    clip.DoOpen(platform::FilePath::fromFileSystem(file));
    if (!OpenSucceeded || !clip.CurrentShapeList())
        return 0;

    fuzz::FuzzDiagramDocument doc;
    doc.Diagram(1)->HPages = doc.Diagram(1)->VPages = 30;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kProcessType);
        shape->fExtentRect = {10, 10, 40, 40};
        doc.AddShapeToDiagram(shape, true);
    }
    {
        FilePaste paste(doc, clip);
        paste.Doit();
        paste.Commit();
    }
    const TDgmShapeList &shapes = *doc.CurrentShapeList();
    for (const std::unique_ptr<TDgmShape> &shape : shapes.Shapes()) {
        fuzz::require(doc.ShapeByID(shape->fIdentifier) == shape.get(), "a pasted shape outside the shape table");
        if (const auto *line = dynamic_cast<const TLine *>(shape.get())) {
            for (const std::int16_t end : {line->fNode1ID, line->fNode2ID})
                fuzz::require(end == 0 || doc.ShapeByID(end) != nullptr, "a line end naming no shape");
        }
        if (const auto *node = dynamic_cast<const TNode *>(shape.get())) {
            std::int16_t position = 1, id = 0;
            while (NextIDlstItem(position, node->fLinelst, id))
                fuzz::require(doc.ShapeByID(id) != nullptr, "a line list naming no shape");
        }
    }
    return 0;
}
