#pragma once

class TSCDoc;

// Puts the ends of every link whose both ends are attached at the middle of its calling shape's
// bottom edge and of its called shape's top edge (the inner points stay), then recomputes its
// arrows. `currentDiagramOnly` limits it to the links of the current diagram.
void CenterLinkEnds(TSCDoc &document, bool currentDiagramOnly);

// Gives every link of the document the called end's head by ArrowsOnLinks (2, or 1 without
// arrows) and recomputes its arrows.
void ApplyArrowsOnLinks(TSCDoc &document);
