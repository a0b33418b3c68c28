#pragma once

// Registers the dictionary windows and tools: the dictionary entry window and the hooks it
// answers for the framework and the dictionary.
void RegisterDictToolsParts();

class TApp;
// Registers the application commands of the dictionary tools (once the application object exists).
void RegisterDictToolsCommands(TApp &app);
