#pragma once

#include "runtime/records/QvTypes.h"

#include <vector>

class TDgmShape;
class TMultiCmd;

// What the shared commands ask of the diagram view they were made for. Each call does nothing
// (or answers from the document) when the command has no diagram view: commands made by code, and
// documents without a window.

// Makes the view's image the drawing target, so that measuring and feedback use its canvas.
void MakeViewImageCurrent(TMultiCmd &command);
// The drawing area of the current diagram (its pages) in diagram coordinates.
SRect PaperRect(const TMultiCmd &command);
// Ends point-by-point line drawing in the view.
void EndLineDrawing(TMultiCmd &command);

// The view's drag flag: while it is set the selection handles stay hidden.
void SetViewDragging(TMultiCmd &command, bool dragging);
bool ViewDragging(const TMultiCmd &command);
// Hides the handles of the selected shapes (highlight 3 to 1) for a drag.
void HideSelectionHandles(TMultiCmd &command);
// Every shape of the current diagram takes its selection back from fWasSelected; shapes marked
// fWasInvisible flip their visibility; the view is redrawn and the selection recounted.
void ToggleReplacedShapes(TMultiCmd &command);

// Tracking feedback on the view's overlay, in diagram coordinates (zoomed here). Drawing the same
// figure twice takes it away again.
void ToggleFeedbackRect(TMultiCmd &command, const SRect &rect);
void ToggleFeedbackPolyline(TMultiCmd &command, const std::vector<SPoint> &points);

// The part of the diagram the window shows, in image coordinates, and the scroll bars.
bool VisibleDiagramRect(const TMultiCmd &command, SRect &visible);
void ScrollViewTo(TMultiCmd &command, int horizontal, int vertical);
