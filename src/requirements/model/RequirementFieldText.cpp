/*
 * Holds the single definition behind the header's extern declaration, initially empty.
 */
#include "requirements/model/RequirementFieldText.h"

std::string RequirementFieldText;
