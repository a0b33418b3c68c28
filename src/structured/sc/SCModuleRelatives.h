#pragma once

#include <string>

class TSCDoc;

// "Parent Modules" (862) and "Child Modules" (861): the callers, or the called modules, of every
// module of the document that carries the given name (compared as the document compares names),
// each name once, separated by ", ".
std::string SCModuleRelativesText(TSCDoc &document, const std::string &name, bool parents);

// Shows the dialog for the single selected module (nothing without one): ModuleNameLabel with its
// name, the read-only Memo with the list.
void ShowSCModuleRelatives(TSCDoc &document, bool parents);
