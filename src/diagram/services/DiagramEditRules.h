#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

class TDgmShape;

// What the shared mouse commands of the diagram editors ask of a diagram kind: the parts of its
// shapes the shared code cannot see (a state's type, a relationship's diamond), the kind's
// attachment rules and what else moves when a line or node changes. A kind answers
// TMultiDoc::EditRules() with its own rules; a document without them gets these defaults, under
// which every node takes line ends, outlines follow the shape's type code and nothing beyond the
// shared rules moves.

// The sub-kinds and special rectangles of a node that choose its outline and hit area.
struct NodeDetails {
    std::int16_t stateType = 0;        // a state's fStateType (18)
    std::int16_t relationshipType = 0; // a generalisation node's fRelationshipType (17)
    std::int16_t classType = 0;        // a class or entity box's fClassType (13)
    std::int16_t style = 0;            // a subdiagram shape's fStyle (15)
    bool umlNode = false;              // a processor drawn as a UML node (35)
    bool hasShapeRect = false;         // the relationship's fRelationRect, the control bar's fCBarRect
    SRect shapeRect;
};

// Why a line's points changed, so that a kind can move what hangs on the line.
enum class LineChange : std::int16_t {
    Moved,      // dragged with the selection (MoveLinePoints)
    Reattached, // its ends were put back on their nodes' outlines
    VertexMoved // one vertex was dragged (TVertexPos)
};

// Default sizes a kind keeps in its own settings (0: the kind has none).
enum class DefaultSizeKey : std::int16_t {
    ProcessShapeDiameter,
    ProcTextRad,
    StoreHeight,
    StoreWidth,
    ExtEntityHeight,
    ExtEntityWidth,
    EntityHeight,
    EntityWidth,
    RelationHeight,
    RelationWidth,
    SubdiagramHeight,
    SubdiagramWidth,
    StateHeight,
    StateWidth,
    TaskHeight,
    TaskWidth,
    ModuleHeight,
    ModuleWidth,
    DeviceHeight,
    DeviceWidth,
    ProcessorHeight,
    ProcessorWidth,
    ISRSize,
    ResourceHeight,
    ResourceWidth,
    ObjectHeight,
    ObjectWidth,
    ObjectInteractionTop,
    // The spacing of a structure chart's module grid (columns, rows).
    ModuleGridWidth,
    ModuleGridHeight,
};

class DiagramEditRules {
public:
    virtual ~DiagramEditRules() = default;

    // Shapes ----------------------------------------------------------------------------------------
    virtual NodeDetails DescribeNode(const TDgmShape &node) const;
    // A class box's interface (lollipop) symbol under the point, with its rectangle.
    virtual bool InterfaceSymbolAt(const TDgmShape &, SPoint, SRect &) const { return false; }

    // Objects of the standard object view keep their messages per operation. The operation under
    // a point (its ID, 0 for none) and its rectangle.
    virtual std::int16_t OperationAt(const TDgmShape &, SPoint, SRect &) const { return 0; }
    // Records a message end on an operation (ID list, relative height, operation ID) or takes it
    // off again.
    virtual void AttachMessageToOperation(TDgmShape &, TDgmShape &, bool, std::int16_t, float) {}
    virtual void DetachMessageFromOperation(TDgmShape &, TDgmShape &, bool) {}
    // The operation a message end is attached to (0 for none).
    virtual std::int16_t MessageOperation(const TDgmShape &, bool) const { return 0; }

    // Structure charts ---------------------------------------------------------------------------------
    // False refuses the attachment (LastError set by the kind).
    virtual bool CheckStructureLinkAttach(TDgmShape &, TDgmShape &, bool) { return true; }
    virtual void AttachStructureLink(TDgmShape &, TDgmShape &, bool) {}
    virtual void DetachStructureLink(TDgmShape &, TDgmShape &, bool) {}
    virtual bool CenterLinksOnModules() const { return false; }

    // What moves with lines and nodes -----------------------------------------------------------------
    // Couples, role texts, activation bars.
    virtual void LineChanged(TDgmShape &, LineChange) {}
    // After a node was sized by its knobs (relationship diamonds, object operations).
    virtual void NodeSized(TDgmShape &) {}

    // Default sizes ----------------------------------------------------------------------------------
    virtual std::int16_t DefaultSize(DefaultSizeKey) const { return 0; }
    virtual bool ConfineRelations() const { return false; }
    // Gives a shape its default size around its position; kinds also place the parts that depend
    // on it (a process's text, a relationship's diamond, an object's body).
    virtual void ApplyDefaultSize(TDgmShape &shape, std::int16_t halfHeight, std::int16_t halfWidth);
    // Fits a shape's texts to their present widths; false when the kind has no rule for the shape.
    virtual bool RefitShapeText(TDgmShape &) { return false; }

    // Name rectangles (which: the code of the name handle) -----------------------------------------
    // The rectangle a name handle sizes or moves; null when the shape has none for that code.
    virtual SRect *NameRect(TDgmShape &shape, std::int16_t which, bool sizing);
    // Re-fits the text of the chosen name to a new width.
    virtual void FitNameToWidth(TDgmShape &shape, std::int16_t which, std::int16_t width);
    // Stores a moved name rectangle (a state keeps an offset, a transition moves its other names).
    virtual void SetNameRect(TDgmShape &shape, std::int16_t which, const SRect &rect);

    // Couples on their links ---------------------------------------------------------------------------
    // The link and relative position of a couple (or message couple); false for other shapes.
    virtual bool CoupleLink(const TDgmShape &, std::int16_t &, float &) const { return false; }
    virtual void SetCoupleLinkPosition(TDgmShape &, float) {}

    // Panels of screen organizers ---------------------------------------------------------------------
    // After a shape was dragged or placed as text: the kind makes it a member of the panel
    // organizer that now holds it (or of none).
    virtual void AssignParentOrganizer(TDgmShape &) {}
    // Before a drag moves the selection: the kind selects the members of selected organizers, so
    // that they move along.
    virtual void SelectOrganizerContents() {}
};

// The rules every document without its own answers with.
DiagramEditRules &DefaultEditRules();
