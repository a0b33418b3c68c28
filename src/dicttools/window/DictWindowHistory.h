#pragma once

#include <string>

class TDocument;
class TView;

// The dictionary half of the window history's targets: the name of the entry a dictionary
// window shows (empty for any other view, or while no entry is loaded), and bringing that entry
// back into its window. An entry deleted since is not made again: the answer is then false.
std::string DictionaryWindowHistoryTarget(TView &view);
bool ShowDictionaryWindowHistoryTarget(TDocument &document, const std::string &target);

// Registers the window history's targets for every window: a diagram window's through the
// framework's diagram answer, a dictionary window's through the two above.
void RegisterWindowHistoryTargets();
