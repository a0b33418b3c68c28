#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Small helpers the class-diagram shapes share: clamped 16-bit arithmetic, text measured in
// diagram units, and the document settings of class and entity-relationship documents.
class BinaryStream;
class TDgmShape;

namespace classshapes {

inline std::int16_t c16(long v)
{
    return std::int16_t(std::clamp<long>(v, -32768, 32767));
}

inline SRect rectLTRB(long l, long t, long r, long b)
{
    return SRect{c16(l), c16(t), c16(r), c16(b)};
}

// The padded width and the height of a text in the canvas font, in diagram units (the canvas font
// is zoomed; shapes lay out at 100 %). 0 without a canvas.
std::int32_t TextWidthInDiagram(const std::string &text);
std::int32_t TextHeightInDiagram(const std::string &text);
// The wrapped extent of a text ("|" breaks lines) at a width in diagram units, measured at the
// document's standard text size: r keeps its top left corner and gets its right and bottom.
void WrappedExtent(const std::string &text, SRect &r, long width);

// Settings of the current document (factory values without one).
bool DocumentShowsLogicalNames();
std::int16_t DocumentKeyNotation();
bool DocumentShortLineHeight();
bool DocumentOpaqueLineNames();
bool DocumentNamesCling();
std::string DocumentDiagramNumberPrefix();

// The base record of a shape in the layout a file of `version` held (the organizer fields from
// 1300, the link strings above 1000).
void WriteShapeBaseForVersion(TDgmShape &shape, BinaryStream &aFile, std::int16_t version);

// A string block's text; empty for none.
std::string BlockText(const TypedBlock &block);

} // namespace classshapes
