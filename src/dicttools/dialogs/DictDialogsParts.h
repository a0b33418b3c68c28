#pragma once

// Registers the dictionary's small dialogs (colours, size, visible namespaces, entry picker,
// import, replace, template and apply-namespace) and the Document Defaults dialogs on the hooks
// the dictionary and diagram commands open them through.
void RegisterDictionaryDialogs();
