#pragma once

#include "platform/FilePath.h"

#include <string>

// The file and function header templates that the code generators put at the top of generated
// files. The New buttons of the code-generation customisation dialogs call EditHeaderTemplate; the
// dialogs it uses are registered in HeaderTemplateHooks.

// The text of a new template, lines ended by CR.
std::string NewHeaderTemplateText(bool functionHeader);
// The folder for templates: the project folder, or the document templates folder when templates
// are in use.
platform::FilePath HeaderTemplateFolder();

// Creates (when fileName is empty) and edits a header template. On creation fileName becomes the
// new name, inUse true and buttonCaption "Open"; a cancelled creation changes none of them.
void EditHeaderTemplate(std::string &fileName, bool &inUse, std::string &buttonCaption, bool functionHeader);
