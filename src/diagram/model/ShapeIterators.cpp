#include "diagram/model/ShapeIterators.h"

#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/PendingShapeCommand.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MyException.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>

namespace {

bool endWalk(ShapeWalk &walk, TDgmShape *&shape)
{
    walk = ShapeWalk();
    shape = nullptr;
    return false;
}

} // namespace

bool NextPendingShape(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape)
{
    const TDgmShapeList *pending = document.PendingCommand ? document.PendingCommand->NewShapes() : nullptr;
    if (!pending || walk.pending < 0 || walk.pending >= pending->Count())
        return false;
    shape = pending->At(walk.pending);
    ++walk.pending;
    return shape != nullptr;
}

bool EachPotentialShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape)
{
    const TDgmShapeList *list = document.CurrentShapeList();
    if (!list)
        RaiseMyException("0 Dgm Level in EachPotentialShapeDo");
    if (list->EachShapeDo(walk, shape))
        return true;
    if (NextPendingShape(document, walk, shape))
        return true;
    return endWalk(walk, shape);
}

bool EachDiagramShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape)
{
    const bool cutInEffect = document.fViewLink && document.fViewLink->CutInEffect();
    while (EachPotentialShapeDo(document, walk, shape)) {
        if (!cutInEffect || !shape->fWasSelected)
            return true;
    }
    return false;
}

bool EachDocumentShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape)
{
    if (walk.position == 0)
        walk.position = 1;
    if (document.HasShapeTable() && document.LastID > 0) {
        // A LastID read from a damaged file never takes the walk past the table.
        const std::int32_t last = std::min<std::int32_t>(document.LastID,
                                                         static_cast<std::int32_t>(document.ShapeTable().size()));
        for (std::int32_t id = walk.position; id <= last; ++id) {
            if (TDgmShape *found = document.ShapeTable()[static_cast<std::size_t>(id - 1)]) {
                shape = found;
                walk.position = id + 1;
                return true;
            }
        }
        walk.position = std::max(walk.position, last + 1);
    }
    if (NextPendingShape(document, walk, shape))
        return true;
    return endWalk(walk, shape);
}

std::vector<TDgmShape *> CurrentDiagramShapes(TMultiDoc &document)
{
    std::vector<TDgmShape *> shapes;
    if (!document.CurrentShapeList())
        return shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        shapes.push_back(shape);
    return shapes;
}
