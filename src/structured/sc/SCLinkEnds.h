#pragma once

class TSCDoc;

#include "runtime/records/QvTypes.h"

class TDgmShape;

// Where a link leaves its calling shape: the middle of a module's or stub's bottom edge (the
// module's box, not its head band). False for any other shape.
bool ParentAttachPoint(const TSCDoc &document, const TDgmShape &shape, SPoint &point);
// Where a link enters its called shape: the middle of a stub's or module's top edge, a module's
// head band when the chart shows headers. False for any other shape.
bool ChildAttachPoint(const TSCDoc &document, const TDgmShape &shape, SPoint &point);

// Puts the ends of links at their shapes' attach points (the inner points stay): with `allLinks`
// every end, else only the ends at selected shapes. The couples of a moved link are placed on it
// again and its arrows recomputed. `currentDiagramOnly` limits it to the links of the current
// diagram.
void CenterLinkEnds(TSCDoc &document, bool currentDiagramOnly, bool allLinks);

// Gives every link of the document the called end's head by ArrowsOnLinks (2, or 1 without
// arrows) and recomputes its arrows.
void ApplyArrowsOnLinks(TSCDoc &document);
