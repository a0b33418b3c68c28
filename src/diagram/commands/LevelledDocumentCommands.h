#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>

class TDgmShape;
class TLine;
class TMultiDoc;
class TMultiView;

// Save (30) and Save As (32) as the levelled kinds' documents answer them, each followed by the
// window title; false for any other number.
bool DoSaveCommand(TMultiDoc &document, CommandNumber number);
// Save while there are changes or the document has no file yet (read-only documents never), Save
// As always: the levelled kinds' menus, after the diagram document's own set-up.
void EnableSaveCommands(TMultiDoc &document);
// Parent Diagram of the levelled kinds: the current diagram's parent, when it has one, shown
// with the selection cleared.
void ShowParentDiagram(TMultiDoc &document);

// Whether a kind shows the parent diagram itself (ShowParentDiagram) or leaves Parent Diagram to
// the diagram document, which makes the parent current and leaves the selection as it is.
enum class ParentDiagramShown { WithSelectionCleared, ByDocument };
// The commands the levelled kinds' documents answer alike, ahead of their own: Save and Save As
// (DoSaveCommand), Descend into the selected shape's child diagram and, shown so, Parent Diagram.
// False for any other number.
bool DoLevelledDocumentCommand(TMultiDoc &document, CommandNumber number, ParentDiagramShown parent);

// The end of point-by-point drawing in a levelled kind: the view stops drawing, and a finished
// connector (the single selected shape of connectorType) asks for its properties when the
// document prompts for them (askProperties), goes again when they were cancelled, or else takes
// its name's place, its extent and its arrows (smoothed lines of more than two points keep
// theirs).
void FinishConnectorDrawing(TMultiDoc &document, TMultiView *view, std::int16_t connectorType,
                            const std::function<void(TMultiView &view)> &askProperties);

// Smoothing inverted for the document, the prototype of its connector type and every connector of
// the document (the shapes `asConnector` answers for); a connector no longer smoothed, or of two
// points, has its arrows made again.
void ToggleConnectorSmoothing(TMultiDoc &document, std::int16_t connectorType, TLine *(*asConnector)(TDgmShape *));

// A connector ended on a node is finished twice, by its sketch and by the end of line drawing:
// whichever comes first asks for its properties and notes it, so that the user is asked once. A
// new connector's sketch forgets the note.
void NoteConnectorPropertiesAsked(const TDgmShape *connector);
bool ConnectorPropertiesAsked(const TDgmShape *connector);
