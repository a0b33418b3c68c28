#pragma once

// Registers the help program's answers to the runtime's hooks: the Export Picture dialog, and the
// program's own "Select Folder" window for every folder choice (Export Picture's Folder button).
// Called once by the help program before its window is made.
void RegisterHelpParts();
