#pragma once

#include <cstdint>

class BinaryStream;
class TDictDoc;

// The texts of a document's 100 text templates, stored as one block: a 32-bit big-endian length,
// then each template's Len bytes in template order.

// Templates whose texts would bring the block to this many bytes lose their texts on writing.
constexpr std::int64_t kTextTemplateBlockLimit = 249997;

// Makes every template's Len its text's length, dropping the texts from the one that would reach
// the limit on (message 2581 shown once). A writer calls it before it stores the document state,
// so that the state's lengths and the block agree.
void FitTemplateTexts(TDictDoc &document);
// Writes the block (fitting the texts first). A template from the one that would reach the limit on loses its text (Len
// 0), with message 2581 shown once.
void WriteTemplateTexts(TDictDoc &document, BinaryStream &stream);
// Reads the block and hands each template with a positive Len its text. A block shorter than the
// lengths promise, or longer than the limit, raises "Read Failed".
void ReadTemplateTexts(TDictDoc &document, BinaryStream &stream);
