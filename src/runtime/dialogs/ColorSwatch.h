#pragma once

#include "runtime/records/QvTypes.h"

class QLabel;
class QWidget;

// The colour table of a diagram document as the background-colour dialogs see it: thirty slots.
class SwatchColorTable {
public:
    virtual ~SwatchColorTable() = default;
    virtual RGBColor SwatchColor(int slot) const = 0; // slot 1 to 30
    virtual void SetSwatchColor(int slot, const RGBColor &color) = 0;
    virtual void BumpChangeCount() = 0;
};

// A swatch is an image (QLabel) whose "tag" property names its slot, 1 to 30.
void PaintColorSwatch(QLabel *image, const SwatchColorTable &document);
void PickSwatchColor(QLabel *image, SwatchColorTable &document);
void PaintColorSwatches(QWidget *form, const SwatchColorTable &document);
