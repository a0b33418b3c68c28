#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

// What the shape types of the kinds built into this program answer the shared diagram code, one
// registration per family of shape classes (src/shapes/<family>): each registers its types'
// ShapeLineRules and ShapeViewRules. A kind added later registers its own the same way, from its
// own wiring.
void RegisterCommonShapeAnswers();
void RegisterStructuredShapeAnswers();
void RegisterClassShapeAnswers();
void RegisterStateShapeAnswers();
void RegisterObjectTaskShapeAnswers();

// Where a line end lands on a generalisation node of a class model, by the node's relationship
// type, on its extent with its position.
SPoint GeneralisationLanding(std::int16_t relationshipType, const SRect &extent, SPoint position, SPoint point);
