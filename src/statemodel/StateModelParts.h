#pragma once

// Registers the state models: the document kinds (16 and its clipboard copies 1020 and 1040) and
// the hooks the lower layers ask of state models (tables in the diagram import, cells renamed
// with their dictionary entry, table facts for report scripts, control specifications for
// balancing).
void RegisterStateModelParts();
