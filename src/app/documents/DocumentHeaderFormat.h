#pragma once

#include <cstdint>

// The header format of the common head that TDocument::ValidDocument read last. The kinds whose
// own records changed with the head's format (the diagram documents' shorter settings record of
// format 2 and below) read it right after ValidDocument.
extern std::int16_t DocumentHeaderFormat;
