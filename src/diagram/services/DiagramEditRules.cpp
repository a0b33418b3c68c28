/*
 * Supplies the default answers for control bars, paths and captions, the shapes common to the
 * diagram kinds. NameRect picks the rectangle that SetNameRect then overwrites, and other shapes
 * are left alone.
 */
#include "diagram/services/DiagramEditRules.h"

#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"

NodeDetails DiagramEditRules::DescribeNode(const TDgmShape &node) const
{
    NodeDetails details;
    // The control bar is one of the shared shapes, so its bar is known here.
    if (const auto *bar = dynamic_cast<const TCBar *>(&node)) {
        details.hasShapeRect = true;
        details.shapeRect = bar->fCBarRect;
    }
    // For other nodes the details keep their defaults, without a shape rectangle.
    return details;
}

void DiagramEditRules::ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth)
{
    shape.SetExtentRect(halfHeight, halfWidth);
}

// The result points into the shape, so writing through it changes the shape directly.
SRect *DiagramEditRules::NameRect(TDgmShape &shape, std::int16_t, bool sizing)
{
    if (auto *bar = dynamic_cast<TCBar *>(&shape))
        return &bar->fTextRect;
    if (auto *path = dynamic_cast<TPath *>(&shape))
        return &path->fTextRect;
    // A caption is sized by its extent and never moved by a name handle.
    if (shape.Typ == kCaptionType && sizing)
        return &shape.fExtentRect;
    return nullptr;
}

void DiagramEditRules::FitNameToWidth(TDgmShape &shape, std::int16_t, std::int16_t width)
{
    if (auto *caption = dynamic_cast<TCaption *>(&shape))
        caption->AdjustExtentForText(width);
    else if (auto *bar = dynamic_cast<TCBar *>(&shape))
        bar->AdjustExtentForText(width);
    else if (auto *path = dynamic_cast<TPath *>(&shape))
        path->AdjustExtentForText(width);
}

void DiagramEditRules::SetNameRect(TDgmShape &shape, std::int16_t which, const SRect &rect)
{
    // Passing false for sizing makes NameRect answer null for a caption, so its extent is not
    // overwritten.
    if (SRect *target = NameRect(shape, which, false))
        *target = rect;
}

DiagramEditRules &DefaultEditRules()
{
    // Built at the first call and shared by all callers afterwards.
    static DiagramEditRules rules;
    return rules;
}
