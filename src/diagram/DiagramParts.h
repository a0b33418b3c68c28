#pragma once

// Registers the diagram layer's own parts: the Diagram Parameters dialog that the diagram
// commands open. Called once at start-up, after the shapes' parts.
void RegisterDiagramParts();
