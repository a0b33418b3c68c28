#pragma once

class TDgmShape;
class TMultiDoc;

// A command that keeps a shape it does not own from one press to the next (a line drawn point by
// point belongs to its document) holds it here: whatever takes the shape out of the document
// clears every hold on it, so the command finds null instead of a freed shape.
void HoldShape(const TMultiDoc &document, TDgmShape **hold);
// The holder lets go; safe after its document has gone.
void ReleaseShapeHold(TDgmShape **hold);
// The shape leaves the document: every hold on it becomes null.
void ForgetShapeHolds(const TMultiDoc &document, const TDgmShape *shape);
// The document goes: its holds are forgotten.
void DropShapeHolds(const TMultiDoc &document);
