#pragma once

class TDgmShapeList;

// The paste or replace command whose new shapes are shown but not yet part of the diagram. The
// walks over a diagram or a document hand them out after the document's own shapes; the command
// owns them until it is done and committed.
class PendingShapeCommand {
public:
    virtual ~PendingShapeCommand() = default;
    // Null while the command has no new shapes.
    virtual const TDgmShapeList *NewShapes() const = 0;
};
