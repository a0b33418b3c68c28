#pragma once

#include "diagram/commands/NodeOutline.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <vector>

class TDgmShape;
class TLine;
class TMultiCmd;

// Lines drawn point by point and attached to nodes. Every routine takes the command that draws or
// edits the line first and uses its document, its rules and its constraint (fConstraint).

// Message numbers of the attachment rules.
constexpr MessageNumber kInvalidConnection = 41; // "INVALID CONNECTION"
constexpr int kMaxSketchPoints = 12;

// A point of a line or polygon drawn point by point (command.fShape the shape being drawn).
void AddSketchPoint(TMultiCmd &command, TypedBlock &pointList, SPoint point);
// A point of a connecting line: its first and last points attach to the nodes under them.
void AddConnectorPoint(TMultiCmd &command, TypedBlock &pointList, SPoint point);

// The front-most node of the current diagram under the point, by its own hit test.
bool FindNodeAtPoint(TMultiCmd &command, SPoint point, TDgmShape *&node);
// Attaches the first (atStart) or last end of a line to a node by the kinds' rules; a refused
// end stays free (LastError 41, shown for stores, external entities and relationship pairs; an end
// beside every operation of a standard-view object is refused without a message).
void AttachLine(TMultiCmd &command, TLine &line, TDgmShape &node, bool atStart, SPoint &point);
// Frees an end: its node and point come back for undo.
void DetachLineEnd(TMultiCmd &command, TLine &line, TDgmShape *&node, bool atStart, SPoint &point);

// Moves a line end onto the outline of a node (on a standard-view object, onto the side of the
// operation under it; a point beside every operation stays).
void PtOnBorder(TMultiCmd &command, SPoint &point, const TDgmShape &node);
// The outline PtOnBorder uses for a node and a point (after any constraint was dropped).
NodeOutline OutlineOfNode(TMultiCmd &command, const TDgmShape &node, SPoint point);
void SnapLineEndToGrid(TMultiCmd &command, SPoint &point, const TDgmShape &node);
// A structure-chart link leaves its calling module at the bottom and enters the called one at the
// top; centred on stubs, and on modules when the chart centres links.
void ModuleLinkEndPoint(TMultiCmd &command, SPoint &point, const TDgmShape &node, bool atStart);

// The node's list of attached lines (no duplicates), and taking one entry out again.
void RegisterLineEnd(TMultiCmd &command, TLine &line, bool atStart);
void UnregisterLineEnd(TMultiCmd &command, TLine &line, bool atStart);

// The points of a line that leaves a node and comes back to it: out of its right side and round
// its upper right corner into its top (its lower corner when the node stands at the top edge).
std::vector<SPoint> SelfLoopPoints(const SRect &body);

// Whether a node is an object of the standard object view, whose messages attach per operation.
bool IsStandardViewObject(const TDgmShape &node);
