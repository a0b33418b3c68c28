/*
 * Answers the shared mouse commands' questions about task shapes: node details, default sizes and
 * the text rectangles of connections. Sizes are read from the document's settings at each call, so
 * changed settings take effect at once. Connections are handled here, while names of other shapes
 * go to the base rules. Whenever text is refitted, the connection's extent is recomputed
 * afterwards so that it matches the new rectangles.
 */
#include "objecttask/task/TaskEditRules.h"

#include "objecttask/task/TTaskDoc.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

namespace {

std::int16_t width(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

} // namespace

// The base fills in the common details first; a processor then adds its own field on top.
NodeDetails TaskEditRules::DescribeNode(const TDgmShape &node) const
{
    NodeDetails details = DiagramEditRules::DescribeNode(node);
    if (const auto *processor = dynamic_cast<const TProcessor *>(&node))
        details.umlNode = processor->fUMLNode;
    return details;
}

std::int16_t TaskEditRules::DefaultSize(DefaultSizeKey key) const
{
    using R = TaskSettingsRec;
    // The switch only picks which field to read, so the check for unusable values is made in one
    // place after it.
    std::int16_t R::*field = nullptr;
    switch (key) {
    case DefaultSizeKey::TaskHeight:
        field = &R::TaskHeight;
        break;
    case DefaultSizeKey::TaskWidth:
        field = &R::TaskWidth;
        break;
    case DefaultSizeKey::ModuleHeight:
        field = &R::ModuleHeight;
        break;
    case DefaultSizeKey::ModuleWidth:
        field = &R::ModuleWidth;
        break;
    case DefaultSizeKey::SubdiagramHeight:
        field = &R::SubdiagramHeight;
        break;
    case DefaultSizeKey::SubdiagramWidth:
        field = &R::SubdiagramWidth;
        break;
    case DefaultSizeKey::DeviceHeight:
        field = &R::DeviceHeight;
        break;
    case DefaultSizeKey::DeviceWidth:
        field = &R::DeviceWidth;
        break;
    case DefaultSizeKey::ProcessorHeight:
        field = &R::ProcessorHeight;
        break;
    case DefaultSizeKey::ProcessorWidth:
        field = &R::ProcessorWidth;
        break;
    case DefaultSizeKey::ISRSize:
        field = &R::ISRSize;
        break;
    case DefaultSizeKey::ResourceHeight:
        field = &R::ResourceHeight;
        break;
    case DefaultSizeKey::ResourceWidth:
        field = &R::ResourceWidth;
        break;
    default:
        // A key with no field in this record yields 0, which skips the fallback to a default size.
        return 0;
    }
    // The record may hold 0 (a defaults group whose value was no number): shapes are then sized
    // by the new document's default rather than collapsed to a point.
    return UsableTaskSize(fDocument.Rec, field);
}

// Fits the texts again at their present widths, for use after their content changes. False tells
// the caller that the shape is no task connection and was left alone.
bool TaskEditRules::RefitShapeText(TDgmShape &shape)
{
    auto *connection = dynamic_cast<TTaskConnect *>(&shape);
    if (!connection)
        return false;
    connection->AdjustExtentForText(width(connection->fDisplayNameRect), width(connection->fTerminationNameRect));
    connection->CalcExtent();
    return true;
}

// The result points into the shape itself, so writing through it moves or sizes the text directly.
// A connection gives null for any other number and ignores sizing.
SRect *TaskEditRules::NameRect(TDgmShape &shape, std::int16_t which, bool sizing)
{
    if (auto *connection = dynamic_cast<TTaskConnect *>(&shape)) {
        switch (which) {
        case 0:
            return &connection->fDisplayNameRect;
        case 2:
            return &connection->fTerminationNameRect;
        case 4:
            return &connection->fTimeRect;
        default:
            return nullptr;
        }
    }
    return DiagramEditRules::NameRect(shape, which, sizing);
}

// Only the named text gets the new width. With which 2, newWidth 80 and a name 120 wide, the call
// becomes 120 and 80. For the time text, 4, both keep their widths and newWidth goes unused.
void TaskEditRules::FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t newWidth)
{
    if (auto *connection = dynamic_cast<TTaskConnect *>(&shape)) {
        const std::int16_t nameWidth = which == 0 ? newWidth : width(connection->fDisplayNameRect);
        const std::int16_t terminationWidth = which == 2 ? newWidth : width(connection->fTerminationNameRect);
        connection->AdjustExtentForText(nameWidth, terminationWidth);
        connection->CalcExtent();
        return;
    }
    DiagramEditRules::FitNameToWidth(shape, which, newWidth);
}
