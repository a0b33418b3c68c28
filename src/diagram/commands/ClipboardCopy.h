#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <memory>
#include <string>

class TDgmShape;
class TMultiDoc;
class TMultiView;
class TNode;

// Cut and Copy of the levelled diagram kinds: every selected shape of the source's current
// diagram is cloned (unselected, shown) into `clip`, a clipboard document of the source's kind
// with its view; `adjust` then repairs each copy (the references it keeps to shapes that stay
// behind) and may bring icons along. The copies move so that the selection starts at the
// clipboard's drawing origin, the clipboard takes the source diagram's number, title and pages and
// is as large as what it holds (the paper with Shift held), and the application gets it as its
// private clipboard of `typeCode` (there must be an application). Answers the offset the copies were moved by; a paste
// in place moves them back by it. `wanted`, when given, leaves out the selected shapes it refuses.
using CopiedShapeRepair = std::function<void(const TDgmShape &original, TDgmShape &copy)>;
using CopiedShapeFilter = std::function<bool(const TDgmShape &original)>;
SPoint CopySelectionToClipboard(TMultiDoc &source, TMultiView &sourceView, std::unique_ptr<TMultiDoc> clip,
                                std::unique_ptr<TMultiView> clipView, const std::string &typeCode,
                                const CopiedShapeRepair &adjust, const CopiedShapeFilter &wanted = {});

// Whether the document's shape of that identifier is selected (false when there is none).
bool IsShapeSelected(const TMultiDoc &document, std::int16_t id);
// A copied node keeps only the lines that are copied with it: the selected ones of `source`.
void KeepCopiedLines(const TMultiDoc &source, TNode &node);
