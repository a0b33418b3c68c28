#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

class TDgmShape;
class TMultiDoc;
class TView;

// Re-fits the text boxes of every shape of the document to its standard text font, after the
// document was read or its font changed. Only while the option SmartTextAdjustments is on.
void AdjustAllShapeText(TMultiDoc &document, TView *view);
// Re-fits one shape: a text box lower than two lines of the standard text size is widened to
// twice its width, so that its text takes fewer lines.
void RefitShapeText(TMultiDoc &document, TDgmShape &shape);
// The width a text box is re-fitted with: twice its width when it is lower than two lines of the
// text size.
std::int16_t TextFitWidth(const SRect &box, std::int16_t size);
