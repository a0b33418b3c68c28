#pragma once

// The diagram import's rules of the state model's shapes (state, transition), registered from
// RegisterStateModelParts().
void RegisterStateImportRules();
