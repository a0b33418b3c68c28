#pragma once

// Registers the specification and test windows and the dictionary's entry-file dialogs: Notes,
// the Create Code, Specification and Test File choosers, Select HTML File and the new entry-file
// window.
void RegisterEntryFilesParts();
