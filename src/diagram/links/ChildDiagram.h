#pragma once

class TMultiDoc;

// The child diagram of the document's one selected shape becomes current, remembering the diagram
// it was opened from as its parent (command 2608 of the levelled kinds); nothing without one.
void OpenSelectedChildDiagram(TMultiDoc &document);
