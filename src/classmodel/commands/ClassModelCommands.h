#pragma once

// Registers the editing commands of class and data models with the document and view: the sketch
// of the drawing tools, and the properties and clipboard commands as far as they are built.
void RegisterClassModelCommands();
