#pragma once

#include "diagram/commands/NodeOutline.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>

// What the shape types of the kinds built into this program answer the shared diagram code, one
// registration per family of shape classes (src/shapes/<family>): each registers its types'
// ShapeLineRules, ShapeViewRules and ShapeModelRules, and their default sizes in the document kinds
// that draw them (the screen family only the model records its widgets need without the screen
// kind). A kind added later registers its own the same way, from its own wiring.
void RegisterCommonShapeAnswers();
void RegisterStructuredShapeAnswers();
void RegisterClassShapeAnswers();
void RegisterStateShapeAnswers();
void RegisterObjectTaskShapeAnswers();
void RegisterScreenShapeAnswers();

// Where a line end lands on a generalisation node of a class model, by the node's relationship
// type, on its extent with its position.
SPoint GeneralisationLanding(std::int16_t relationshipType, const SRect &extent, SPoint position, SPoint point);

// The outline of a state by its document method and state type: `body` the body rectangle, the
// extent for the outlines that use it, `position` for point states, and the point decides the
// half of a method-31 state of type 5.
NodeOutline StateOutline(std::int16_t method, std::int16_t stateType, const SRect &body, const SRect &extent,
                         SPoint position, SPoint point);
