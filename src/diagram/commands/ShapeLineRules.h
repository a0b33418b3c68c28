#pragma once

#include "diagram/commands/NodeOutline.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class DiagramEditRules;
class TAttrCmd;
struct AttrSet;
class TDgmShape;
class TLine;
class TMultiCmd;

// What a line end asks of the node it goes to, and what the other shared commands ask of a node
// type, one record per type code: the kind that builds a node class registers its answers with
// RegisterShapeLineRules beside the class, so that the attachment code (LineAttachment.cpp) and
// the commands ask the record and never name a kind's types. A type with no record takes no line
// ends, is picked by its extent, lands ends where they are and keeps its number.
//
// What another shape of a renamed shape's type and name must share with the new properties for a
// rename to stay local (TAttrCmd::OccurrencesDiffer).
enum class NamesakeCheck {
    Nothing,                   // the type never asks
    ShownName,                 // the shown name
    ShownNameAndIcon,          // the shown name and the icon
    ShownNameAndStereotype,    // the shown name and the stereotype
    ShownNameUnlessDictionary, // the shown name, unless the command takes it from the dictionary
};

// What Find asks of a shape: the text sought, the Find dialog's type filter (0 for every type),
// whether shown names are searched instead of entry names, and how texts are compared.
struct ShapeFindRequest {
    const std::string &pattern;
    std::int16_t filter = 0;
    bool shownNames = false;
    bool wholeMatch = false;
    bool caseSensitive = false;
};

// Every member may be left empty: the comment says what an empty one answers.
struct ShapeLineRules {
    // Organize routes a line square only between two nodes that are boxes (TMultiDoc::RouteOrthogonal).
    bool organizedBox = false;
    // Organize levels and routes the lines of the type (TMultiDoc::CleanUpDiagram).
    bool organizedConnector = false;
    // Find passes over the shapes of the type: they carry no name of their own.
    bool skippedByFind = false;
    // What a rename compares on the type's other shapes of the name.
    NamesakeCheck namesakes = NamesakeCheck::Nothing;
    // On a sequence view the shape stands at the top of a lifeline: dragged, it moves only
    // sideways.
    bool sequenceLifeline = false;
    // On a sequence view a drag of the shape is not snapped to the grid.
    bool sequenceUnsnapped = false;
    // On a sequence view the line's vertices move only horizontally.
    bool sequenceMessage = false;
    // A link's end keeps to the node's top or bottom (ModuleLinkEndPoint), and on the node's
    // middle when linkEndsCentred.
    bool endsOnTopOrBottom = false;
    bool linkEndsCentred = false;
    // The arrow keys refuse a selection holding the shape ("CANNOT BE MOVED").
    bool arrowKeysRefuse = false;
    // A sizing drag puts the dragged side where the pointer is instead of moving it by the
    // pointer's travel; undoing a sizing puts back the exact old extent; the kind is told of every
    // step of the drag (DiagramEditRules::NodeSized), not only of its end.
    bool sizedToPointer = false;
    bool sizingRestoresExactExtent = false;
    bool sizingToldEachStep = false;
    // After an alignment on an object diagram the lines on the shape's operation rows are aimed
    // again (DiagramCommandHooks.AlignOperationConnections).
    bool operationConnectionsAligned = false;
    // A dragged line end (TVertexPos): the operation row it is pressed on is kept with the
    // command; it stays on the node within reach of where it was pressed rather than of the node;
    // on a sequence view it keeps its height; it keeps to the node's vertical axis; it may sit on
    // one of the node's interface symbols (DiagramEditRules::InterfaceSymbolAt).
    bool endOnOperationRows = false;
    bool endKeptNearPress = false;
    bool sequenceEndKeepsHeight = false;
    bool endsOnAxis = false;
    bool interfaceSymbols = false;
    // The line's first end stays above its last one while either is dragged.
    bool parentEndAbove = false;
    // A line of the type crossing out of a collapsed selection is joined to the new subdiagram
    // shape instead of going with the selection.
    bool keptByCollapse = false;
    // A rename asks its scope for a changed shown name only when the type compares shown names
    // (TAttrCmd::AskRenameScope).
    bool renameIgnoresShownName = false;
    // The shape's dictionary entry heads a group of entries (its members, its operations): a
    // rename replaces the name in all of them.
    bool entryHeadsGroup = false;
    // A new entry of the shape also lists its operations.
    bool entryListsOperations = false;
    // The shape's number counts among the subdiagram numbers (TMultiDoc::NextPageNumber,
    // ValidateSubdiagramNumber).
    bool pageNumbered = false;
    // The line keeps its own line style in a document of the method when one is chosen for the
    // selection (TMultiDoc::TakesLineStyle). Empty: it takes the style.
    std::function<bool(std::int16_t method)> keepsOwnLineStyle;
    // Apply Namespace leaves the shape's name as it is (TMultiDoc::ApplyNamespaceToShape). Empty:
    // the namespace is put before the name.
    std::function<bool(const TDgmShape &shape)> keepsNameOutOfNamespace;
    // With lines centred on their nodes, a reattached end is aimed from the line's next point,
    // unless the node keeps the end where it is. Empty: it does not.
    std::function<bool(TMultiCmd &command, const TDgmShape &node, SPoint end)> keepsEndInPlace;
    // Whether Find finds the shape, the type filter included (TGotoCommand::ShapeMatches). Empty:
    // a shape of the type the filter asks for is found by its name.
    std::function<bool(const ShapeFindRequest &request, const TDgmShape &shape)> find;

    // Joins a line end to the node (AttachPlainLineEnd for most nodes). Empty: the type takes no
    // line ends.
    std::function<void(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point)> attach;
    // The outline a line end lands on for a point. Empty: the point stays.
    std::function<NodeOutline(TMultiCmd &command, const TDgmShape &node, SPoint point)> outline;
    // Puts a line end in a place of the node's own instead of on an outline; false leaves it to
    // the outline.
    std::function<bool(TMultiCmd &command, SPoint &point, const TDgmShape &node)> land;
    // The rectangle a press picks the node in, before the 5-pixel margin. Empty: the extent.
    std::function<SRect(TMultiCmd &command, const TDgmShape &node)> hitRect;
    // The node's own test of a press inside that rectangle. Empty: every press there.
    std::function<bool(TMultiCmd &command, const TDgmShape &node, SPoint point)> fineHit;
    // A press outside the rectangle that still picks the node. Empty: none.
    std::function<bool(TMultiCmd &command, const TDgmShape &node, SPoint point)> hitBeside;
    // The constraint (1 horizontal, 2 vertical) a first end pressed at the point takes when the grid
    // is on and lines are drawn perpendicular or horizontal; 0 keeps the command's. Empty: 0.
    std::function<std::int16_t(const TDgmShape &node, SPoint point)> gridConstraint;
    // The node gives every line end its place, whatever side was pressed. Empty: no.
    std::function<bool(const TDgmShape &node)> placesEnds;
    // The last end of a connector goes where the node was pressed, not where the line comes from.
    // Empty: no.
    std::function<bool(TMultiCmd &command, const TDgmShape &node, SPoint point)> takesPressedPoint;
    // The node's line ends are messages to its operations (DiagramEditRules::OperationAt).
    // Empty: no.
    std::function<bool(const TDgmShape &node)> endsOnOperations;
    // A drag of the shape moves it only up and down. Empty: it moves with the pointer.
    std::function<bool(TMultiCmd &command, const TDgmShape &shape)> dragsOnlyVertically;
    // Renumber Objects gives the node the number and says whether the node counts; a node that
    // does not keeps its number. Empty: it does not count.
    std::function<bool(TMultiCmd &command, TDgmShape &node, std::int16_t number)> renumber;
    // A counted node's child diagram of the explosion type is renumbered with it. Empty: none is.
    std::function<bool(std::int16_t explosionType)> renumbersChild;
    // Sets the extent of a new shape of the type being sketched from the press at the anchor; its
    // position is already the point. Empty: the rectangle the two span, and the kind's connector
    // takes the document's line settings on its first press.
    std::function<void(TMultiCmd &command, TDgmShape &shape, SPoint anchor, SPoint point)> sketchExtent;
    // Fits the shape to its text in the document's standard text size (RefitShapeText); false
    // leaves it to the kind. Empty: the kind fits it.
    std::function<bool(DiagramEditRules &rules, TDgmShape &shape, std::int16_t size)> refitText;
    // Opens the Properties dialog of a shape every kind shares (TAttrCmd::Doit; a kind's command
    // opens its own for its own types). Empty: no dialog.
    std::function<void(TAttrCmd &command)> properties;
    // Carries onto another shape of a name renamed everywhere what it shares with the renamed
    // shape, after the names (TAttrCmd::RenameSameNamedShapes). Empty: nothing more.
    std::function<void(TAttrCmd &command, TDgmShape &other)> followRename;
    // Writes a set of properties back into the shape for undo (redo false) or redo
    // (TAttrCmd::RestoreAttributes); false when the shape is not of the type's class. Empty: the
    // type is the kind's to restore.
    std::function<bool(TAttrCmd &command, TDgmShape &shape, const AttrSet &set, bool redo)> restoreProperties;
};

// One record per type code: a second registration of a code is refused and recorded.
void RegisterShapeLineRules(std::int16_t type, ShapeLineRules rules);
void UnregisterShapeLineRules(std::int16_t type);
// The record of a type code, or null.
const ShapeLineRules *ShapeLineRulesOf(std::int16_t type);

// Shared pieces of the kinds' answers.

// Joins the end, lands it on the node's outline and enters the line in the node's list.
void AttachPlainLineEnd(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point);
// Gives a node that keeps a number (an exploding node) the number; false for any other shape.
bool TakeNumber(TMultiCmd &command, TDgmShape &node, std::int16_t number);
// A connector renamed with its namesake measures its extent and fits its text again.
void RefitRenamedConnector(TAttrCmd &command, TDgmShape &other);
// Leaves the end free and says "INVALID CONNECTION".
void RefuseLineEnd(TMultiCmd &command);
// The node at the line's other end, or null.
const TDgmShape *OtherLineEndNode(TMultiCmd &command, const TLine &line, bool atStart);
// Inside the rectangle but within 10 pixels of its border.
bool PointInBorderBand(const SRect &body, SPoint point);
// 1 when the point is nearer a left or right side of the node's extent than its top or bottom,
// else 2.
std::int16_t NearerSidesConstraint(const TDgmShape &node, SPoint point);
// The extent reaching far down: a lifeline of a sequence view picks its node wherever pressed.
SRect LifelineHitRect(const TDgmShape &node);
