#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/draw/DrawingState.h"

#include <cstdint>
#include <functional>
#include <vector>

class TDgmShape;
class TLineWithTermination;

// Selection feedback and the per-shape decorations that need the shape itself.
//
// Handles follow one table by type code. The shapes of this folder answer it here; a diagram
// kind whose shapes show other handles (flows, relations, connections, states, transitions,
// objects, task and object connections) registers its own rule for its code.

using HandleRule = std::function<void(const TDgmShape &shape, std::vector<SPoint> &centres)>;
void RegisterHandleRule(std::int16_t typeCode, HandleRule rule);
void UnregisterHandleRule(std::int16_t typeCode);
// For the connectors' rules: the sides of the termination name's rectangle while the name shows,
// which is only while one end is free.
void AddTerminationHandles(const TLineWithTermination &line, std::vector<SPoint> &centres);

// Where a code's object ID tag sits, for kinds whose tag is not at the shape's position.
using ObjectIDPlaceRule = std::function<SPoint(const TDgmShape &shape)>;
void RegisterObjectIDPlaceRule(std::int16_t typeCode, ObjectIDPlaceRule rule);

// The centres of the shape's handles by the table (nothing for an invisible shape).
std::vector<SPoint> HandleCentres(const TDgmShape &shape);
// Draws the shape's handles with the current feedback pen; afterwards the brush takes the pen's
// colour.
void EachHandleDo(const TDgmShape &shape);
// Switches the shape's selection feedback between two states: the feedback pen for the pair, then
// the handles. Drawing the same handles twice takes them away again.
void Highlight(const TDgmShape &shape, HLState fromHL, HLState toHL);

// The shape's object ID in its tag (flows below their text, named lines below their name).
SPoint ObjectIDPlace(const TDgmShape &shape);
void DrawObjectID(const TDgmShape &shape);

// Which shapes keep a dictionary entry, by the shape's dictionary type. Raises MyException for an
// unknown type; the checked form reports such a programming error and answers false.
bool IsValidEntryShape(const TDgmShape &shape);
bool IsValidEntryShapeChecked(const TDgmShape &shape);
