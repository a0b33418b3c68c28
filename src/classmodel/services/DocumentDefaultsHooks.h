#pragma once

#include <functional>

class TERDDoc;

// The "Presentation Rules" dialog of a class or data model document, opened from its "Document
// Defaults" dialog. The presentation dialogs register it at start-up; until then the button that
// opens it is disabled and says why.
using PresentationRulesDialog = std::function<void(TERDDoc &)>;
void RegisterPresentationRulesDialog(PresentationRulesDialog dialog);
bool PresentationRulesDialogAvailable();
// False when none is registered.
bool ShowPresentationRulesDialog(TERDDoc &document);
