#pragma once

// Registers the screen widgets built so far: their classes (before the application makes its
// prototypes), their Properties snapshots and dialogs, and their statements of the diagram import.
void RegisterScreenWidgets();
