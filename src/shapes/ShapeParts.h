#pragma once

#include <cstdint>

// Registers the shapes with the application at start-up: the class of every type code that this
// program builds (ShapeClasses.h), and one prototype maker per type code of the prototype table
// (app/services/ShapeServices.h). A code whose class is not built gets a base shape as its
// prototype, whose CloneShape answers "not available". The program's wiring calls this before
// the application object makes its prototypes; calling it again changes nothing.
void RegisterShapeParts();

// Registers the prototype maker of a code that a diagram kind adds (after its type row and class):
// the prototype is an object of the code's class, made when the application makes its prototypes.
void RegisterShapePrototypeOf(std::int16_t typeCode);
