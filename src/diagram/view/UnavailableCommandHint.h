#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// A menu item that stays disabled until the part that carries it out is there says why in its
// hint and tool tip (empty again once it is available).
void ExplainUnavailableCommand(CommandNumber number, bool available, const char *reason);

class TMultiDoc;

// The hint of a report item that needs the current dictionary (or requirement document) to list
// the diagram: what the user must do to have it listed. Empty once it is listed.
std::string DictionaryListingHint(const TMultiDoc &document);
std::string RequirementListingHint(const TMultiDoc &document);

// A report item of a diagram kind: grey while its report is missing (`notBuilt` says so) or while
// the diagram is not listed where the report needs it (the listing hint says what to do).
void EnableListedReportCommand(CommandNumber number, bool available, bool listed, const std::string &listingHint,
                               const char *notBuilt);
