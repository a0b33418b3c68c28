#pragma once

// Registers the shapes of structure charts (modules, stubs, links, couples) and data flow diagrams
// (processes, stores, external entities, flows) with the class table, and the flows' selection
// handles and object ID place. RegisterShapeParts calls it.
void RegisterStructuredShapeClasses();
