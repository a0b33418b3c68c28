#pragma once

#include <vector>

class TDgmShape;
class TMultiDoc;

// The class boxes that the class box's diagram shows as its superclasses, read the way Verify
// Dictionary References reads each notation: a hierarchy node that the box hangs below (Shlaer
// Mellor, Coad Yourdon, OSA, OMT, Fusion), a plain line ending in the inheritance arrow at the
// superclass (Booch and Jacobson), and in UML a plain line with the generalization head or a plain
// line below a generalization node. Merge keeps its own, wider reading.
std::vector<const TDgmShape *> VerifiedSuperclasses(TMultiDoc &document, const TDgmShape &classBox);
