#pragma once

#include <cstdint>
#include <memory>

class TDocument;

// Registers the requirement documents (kinds 17 and 74) and the hooks the lower subsystems ask of
// them. The program's wiring calls it once at start-up.
void RegisterRequirementsParts();

// The document factory's maker of kinds 17 and 74: a new requirement document in the current
// registry slot; null (message 195 shown) when no slot is free.
std::unique_ptr<TDocument> MakeRequirementDocument(TDocument *source, std::int16_t kind);
