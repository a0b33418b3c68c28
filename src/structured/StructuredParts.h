#pragma once

// Registers the structured analysis and design diagrams: the data flow document kinds, their
// window and their clipboard copies.
void RegisterStructuredParts();
