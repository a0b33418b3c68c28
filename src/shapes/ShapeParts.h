#pragma once

// Registers the shapes with the application at start-up: the class of every type code that this
// program builds (ShapeClasses.h), and one prototype maker per type code of the prototype table
// (app/services/ShapeServices.h). A code whose class is not built gets a base shape as its
// prototype, whose CloneShape answers "not available". The program's wiring calls this before
// the application object makes its prototypes; calling it again changes nothing.
void RegisterShapeParts();
