#pragma once

// Registers the class and data model kind with the framework: the document maker of kind 15 and
// the window of data models (and class models, type "CLAS"). The program's wiring calls it.
void RegisterClassModelParts();
