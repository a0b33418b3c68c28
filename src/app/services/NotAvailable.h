#pragma once

#include "runtime/services/ServiceSlot.h"

#include <string>

// What the application adds to the runtime's slots: the "not available" message every caller gives
// when a slot is empty, and the reset of every hook for tests.

// Whether the subject of a "not available" message names one thing ("The Glossary", "Opening
// documents") or several ("Process model windows"), so that its verb agrees with it.
enum class FeatureCount { One, Several };

// Tells the user, through the message box seam, that `feature` is not available in this build.
void ReportNotAvailable(const std::string &feature, FeatureCount count = FeatureCount::One);
// The text of that message, its title and separator included.
std::string NotAvailableText(const std::string &feature, FeatureCount count = FeatureCount::One);

// Puts every hook that the framework's hook headers (app/services/) hold back to unregistered:
// the slot structures, the document, project, print and option-file hooks and the tool-script
// engine. For tests, which start each case from a framework that knows no part above it.
void ResetAllHooks();
