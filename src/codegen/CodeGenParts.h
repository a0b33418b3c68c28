#pragma once

// Registers code and SQL generation: the generators and the hooks they answer for the
// dictionary and the diagrams.
void RegisterCodeGenParts();

class TApp;
// The commands of the code-generation windows (the inheritance graph).
void RegisterCodeGenCommands(TApp &app);
