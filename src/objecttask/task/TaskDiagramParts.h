#pragma once

// Registers the task diagrams: the task document kinds, their window and their clipboard copies.
void RegisterTaskDiagramParts();
