#pragma once

#include <cstdint>

class TDataDoc;

// Checks, before a class of an Ada dictionary is generated from a class model, that its
// relationships and settings have an Ada form: pairs of relation entries that duplicate or
// contradict each other (asked about while the dictionary's AdaValidationPending is on, after
// question 2800; No to a question stops the generation run), class kinds and properties without
// an Ada package, circular aggregation and classes nested in a unit that is not generated. False
// when the class is not to be generated; `showMessages` shows the class problems as warnings.
bool ValidateAdaDesign(TDataDoc &dictionary, std::int32_t classID, bool showMessages);
