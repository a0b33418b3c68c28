#pragma once

#include "diagram/model/DiagramDocHeader.h"

#include <array>
#include <cstdint>

// The stored form of a diagram document's settings: one big-endian record after the common head
// of the file. Files whose head has header format 2 or less hold only its first 388 bytes (up to
// the default colours); such a file keeps a new document's values for the rest.

constexpr int kDiagramHeaderBytes = 580;
constexpr int kShortDiagramHeaderBytes = 388;

std::array<std::uint8_t, kDiagramHeaderBytes> DiagramHeaderToBytes(const DiagramDocHeader &header);
// Reads `count` bytes (kDiagramHeaderBytes or kShortDiagramHeaderBytes) into the header; the
// fields beyond a short record keep their values. The caption font's length byte is taken as
// at most 31, so the name never reaches past its field.
void DiagramHeaderFromBytes(const std::uint8_t *bytes, int count, DiagramDocHeader &header);
