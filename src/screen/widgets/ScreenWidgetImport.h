#pragma once

#include "runtime/records/QvTypes.h"

class TDgmShape;
struct ImportValues;

// One statement of a screen widget's group in the diagram import, by the widget's type code.
// Answers 0, or the error of the statement (2004 unexpected statement, 2016 unexpected parameter).
MessageNumber ApplyScreenWidgetStatement(TDgmShape &widget, MessageNumber keyword, const ImportValues &values);

// Registers the import rules of the four widget types (field, button, menu, organizer).
void RegisterScreenWidgetImportRules();
