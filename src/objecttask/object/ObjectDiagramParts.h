#pragma once

// Registers the object diagrams: the document kinds, the window and the hooks the lower layers
// ask of object documents.
void RegisterObjectDiagramParts();
