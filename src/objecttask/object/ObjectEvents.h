#pragma once

#include <string>
#include <vector>

class TOBJDoc;
class TObj;

// The events of the document's current diagram, in order: the names before the first "|" of the
// items after the axis layout.
std::vector<std::string> CurrentDiagramEvents(const TOBJDoc &document);

// Rebuilds the object's timeline states for the current diagram's events: an event keeps the
// state the object had at an event of exactly that name (the last such item), every other event
// takes the object's first state. No events leave no states.
void SyncTimelineStates(const TOBJDoc &document, TObj &object);
