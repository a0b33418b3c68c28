#pragma once

#include "diagram/model/ShapeWalk.h"

#include <vector>

class TDgmShape;
class TMultiDoc;

// The step iterators through which the whole program walks a document's shapes:
//
//     ShapeWalk walk;
//     TDgmShape *shape = nullptr;
//     while (EachDiagramShapeDo(document, walk, shape)) { ... }
//
// Each call that answers true hands out the next shape; false ends the walk (and sets the walk
// back to its start). The pending shapes of a paste or replace command come after the document's
// own. Taking out the shape just handed out (RemoveShape) is safe in every walk; adding shapes
// during a walk is not supported: collect first, add afterwards.

// The shapes of the current diagram, then the pending shapes. Raises MyException
// "0 Dgm Level in EachPotentialShapeDo" while no diagram is current.
bool EachPotentialShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape);
// As EachPotentialShapeDo, passing over the shapes a cut or clear in effect took away.
bool EachDiagramShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape);
// Every shape of the document by identifier (1 to LastID), then the pending shapes.
bool EachDocumentShapeDo(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape);
// The next pending shape of the walk, if any.
bool NextPendingShape(TMultiDoc &document, ShapeWalk &walk, TDgmShape *&shape);

// The shapes EachDiagramShapeDo hands out, collected first so that the caller may add shapes while
// it works through them; none while no diagram is current.
std::vector<TDgmShape *> CurrentDiagramShapes(TMultiDoc &document);
