#pragma once

#include "diagram/services/DiagramEditRules.h"

#include <cstdint>
#include <functional>
#include <string>

class TDgmShape;
class TMultiDoc;

// The size a shape type takes in one document kind when the document's shapes are given their
// default sizes (ResizeShapesToDefaults): the kind's height and width for it, applied when the
// document confines its objects and the kind keeps both. Each shape family registers the sizes of
// its types in the kinds that draw them; a pair of kind and type takes one registration, a second
// is refused and recorded.
struct DefaultShapeSize {
    DefaultSizeKey height{};
    DefaultSizeKey width{};
    // Sizes the shape instead, whether or not the document confines its objects: for shapes whose
    // default places more than their size.
    std::function<void(TMultiDoc &document, DiagramEditRules &rules, TDgmShape &shape)> resize;
};

void RegisterDefaultShapeSize(const std::string &fileType, std::int16_t type, DefaultShapeSize size);
void UnregisterDefaultShapeSize(const std::string &fileType, std::int16_t type);
// The size of a type in a document kind (its FileTypeCode), or null when the kind keeps none.
const DefaultShapeSize *DefaultShapeSizeOf(const std::string &fileType, std::int16_t type);
