#pragma once

// Registers code and SQL generation: the generators and the hooks they answer for the
// dictionary and the diagrams.
void RegisterCodeGenParts();
