#pragma once

#include <optional>

class TMultiDoc;

// Report > Verify > Diagram... for class and data models, task diagrams and object diagrams: the
// kind's rules in the common frame (range, one block per diagram, descent through the kind's own
// subdiagrams), each finding written only when the document's switch for its message is on.
// Empty when the document is of none of these kinds; else whether the report ran (false when the
// range was cancelled).
std::optional<bool> VerifyModelDiagrams(TMultiDoc &document);
