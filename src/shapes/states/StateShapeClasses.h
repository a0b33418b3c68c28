#pragma once

// Registers the shapes of state models (states and transitions) and the structure node of class
// and entity-relationship diagrams with the class table, and the selection handles of states and
// transitions.
void RegisterStateShapeClasses();
// Takes them out again (tests that need the class table as the program starts).
void UnregisterStateShapeClasses();
