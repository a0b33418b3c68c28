#pragma once

// Registers the shapes of class and entity-relationship diagrams (class and entity boxes,
// relationships, subdiagrams, connections) with the class table, and the selection handles of
// relationships and connections.
void RegisterClassShapeClasses();
// Takes them out again (tests that need the class table as the program starts).
void UnregisterClassShapeClasses();
