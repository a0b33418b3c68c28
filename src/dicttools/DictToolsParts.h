#pragma once

class TApp;

// Registers the dictionary windows and tools: the dictionary entry window and the hooks it
// answers for the framework and the dictionary.
void RegisterDictToolsParts();
// Registers the application commands the dictionary tools answer (once the application exists).
void RegisterDictToolsCommands(TApp &app);
