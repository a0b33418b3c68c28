#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>

class TDgmShape;
class TMultiDoc;
class TMultiView;

// Save (30) and Save As (32) as the levelled kinds' documents answer them, each followed by the
// window title; false for any other number.
bool DoSaveCommand(TMultiDoc &document, CommandNumber number);
// Parent Diagram of the levelled kinds: the current diagram's parent, when it has one, shown
// with the selection cleared.
void ShowParentDiagram(TMultiDoc &document);

// The end of point-by-point drawing in a levelled kind: the view stops drawing, and a finished
// connector (the single selected shape of connectorType) asks for its properties when the
// document prompts for them (askProperties), goes again when they were cancelled, or else takes
// its name's place, its extent and its arrows (smoothed lines of more than two points keep
// theirs).
void FinishConnectorDrawing(TMultiDoc &document, TMultiView *view, std::int16_t connectorType,
                            const std::function<void(TMultiView &view)> &askProperties);

// A connector ended on a node is finished twice, by its sketch and by the end of line drawing:
// whichever comes first asks for its properties and notes it, so that the user is asked once. A
// new connector's sketch forgets the note.
void NoteConnectorPropertiesAsked(const TDgmShape *connector);
bool ConnectorPropertiesAsked(const TDgmShape *connector);
