#pragma once

#include <QString>

#include <functional>
#include <string>

struct HelpDocument;
struct HelpViewState;

// The parameter file of a help document: lines of a name, " = " and a value. The values replace
// the name words ("$$" name "$$") in topic texts, captions, cells and action texts, and set the
// conditions whose names begin with "$$". The table is the window's (HelpViewState), refilled
// each time a document is opened and on ReloadParameters.

// The file name a document gives is used only when it is a plain name in the program's folder:
// no folder parts, no drive, no "..". Any other name would let a shared document point the
// program at any file of the machine.
bool IsPlainParameterFileName(const std::string &name);

// Fills the table from text whose lines end in carriage returns: each line holding " = " is a
// parameter, its name before the first " = ", its value after it up to a second one. Lines past
// the table's capacity are left out.
void ParseParameterLines(const std::string &text, HelpViewState &view);

// Reads the document's parameter file from `programFolder` (an empty table when the document names
// none or it is missing; a name that is not plain is reported and not read), then sets each "$$"
// condition that has a value: true exactly when the value is "true" in any case. When a state
// changed, the precompiled index text is emptied so the Index is built from the index words.
// True when a condition changed.
bool ReadParameterFile(HelpDocument &doc, HelpViewState &view, const QString &programFolder);

// The value of the last parameter named exactly `name`; false when there is none.
bool GetParameterValue(const HelpViewState &view, const std::string &name, std::string &value);

// Where the built-in words come from: "$$TobrinelFolder$$" is the program's folder with a closing
// "/", "$$PromptForApplication$$" asks the user for a program (empty when cancelled).
struct ParameterSources {
    QString programFolder;
    std::function<QString()> promptForApplication;
};

// Replaces each "$$" word that has a value; a word without one stays. The search goes on after an
// inserted value, so values are never searched again.
QString ReplaceParameters(const QString &text, const HelpViewState &view, const ParameterSources &sources);
