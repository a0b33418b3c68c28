#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/services/ServiceSlot.h"

#include <string>

// The file and function header templates that the code generators put at the top of generated
// files. The New buttons of the code-generation customisation dialogs call EditHeaderTemplate.

struct HeaderTemplateUi {
    // Asks for the name of a new template file, proposing `name`; false on Cancel.
    ServiceSlot<bool(const std::string &label, std::string &name)> askFileName;
    // Lets the user edit the template's text in the Script Edit dialog; false on Cancel.
    ServiceSlot<bool(const std::string &caption, CharBlock &text)> editText;
};

// The dialogs in use, which the entry dialogs register. Without askFileName a small built-in "File
// Name" dialog asks; without editText the template is created but editing reports that the Script
// Edit dialog is not available.
HeaderTemplateUi &HeaderTemplateHooks();
// Puts a whole set in place (tests) and returns the one replaced.
HeaderTemplateUi SetHeaderTemplateUi(HeaderTemplateUi ui);

// The text of a new template, lines ended by CR.
std::string NewHeaderTemplateText(bool functionHeader);
// The folder for templates: the project folder, or the document templates folder when templates
// are in use.
std::string HeaderTemplateFolder();

// Creates (when fileName is empty) and edits a header template. On creation fileName becomes the
// new name, inUse true and buttonCaption "Open"; a cancelled creation changes none of them.
void EditHeaderTemplate(std::string &fileName, bool &inUse, std::string &buttonCaption, bool functionHeader);
