#pragma once

#include <cstdint>

class TModule;
class TMultiCmd;

// Gives a structure chart module its type through a diagram command of its document; the links
// from its callers become library links exactly when the type is Library (2).
void SetModuleType(TMultiCmd &command, TModule &module, std::int16_t moduleType);
