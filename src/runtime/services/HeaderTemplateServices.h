#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/services/ServiceSlot.h"

#include <string>

// The dialogs that creating and editing a code header template needs.
struct HeaderTemplateUi {
    // Asks for the name of a new template file, proposing `name`; false on Cancel.
    ServiceSlot<bool(const std::string &label, std::string &name)> askFileName;
    // Lets the user edit the template's text in the Script Edit dialog; false on Cancel.
    ServiceSlot<bool(const std::string &caption, CharBlock &text)> editText;
};

// The dialogs in use, which the entry dialogs register. Without askFileName a small built-in "File
// Name" dialog asks; without editText the template is created but editing reports that the Script
// Edit dialog is not available.
extern HeaderTemplateUi HeaderTemplateHooks;
// Puts a whole set in place (tests) and returns the one replaced.
HeaderTemplateUi SetHeaderTemplateUi(HeaderTemplateUi ui);
