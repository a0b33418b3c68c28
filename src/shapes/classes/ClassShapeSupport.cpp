/*
 * Gives the class-diagram shapes their text measures in diagram units, their document settings and
 * the base record for older file versions. The measuring functions work on the shared canvas and
 * zoom state and convert back to 100 %. The setting functions ask the current document anew at
 * each call and answer a fixed default when there is none, so callers need no null test.
 */
#include "shapes/classes/ClassShapeSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "app/options/AppOptions.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/storage/ShapeBaseRecord.h"

#include <cmath>

namespace classshapes {

std::int32_t TextWidthInDiagram(const std::string &text)
{
    const std::int32_t w = TextWidthPadded(text);
    // At the default zoom the measure is used as it is; otherwise it is scaled and rounded to
    // nearest. With an UnzoomFactor of 0.5, a measured 81 becomes 40.5 and then 41.
    return ZoomLevel == kDefaultZoomLevel ? w : std::int32_t(std::lround(w * UnzoomFactor));
}

std::int32_t TextHeightInDiagram(const std::string &text)
{
    const std::int32_t h = TextHeightScaled(text);
    return ZoomLevel == kDefaultZoomLevel ? h : std::int32_t(std::lround(h * UnzoomFactor));
}

void WrappedExtent(const std::string &text, SRect &r, long width)
{
    // Without a canvas nothing can be measured, so the rectangle collapses to zero size at its top
    // left corner.
    if (!CurrentCanvas) {
        r.Right = r.Left;
        r.Bottom = r.Top;
        return;
    }
    // The canvas is shared, so its font size is replaced only for this one measurement and put
    // back afterwards.
    const int keep = CurrentCanvas->Font.Size;
    if (ZoomLevel != kDefaultZoomLevel && BaseTextSize > 0)
        CurrentCanvas->Font.Size = BaseTextSize;
    DrawWrappedText(text, r, c16(width));
    CurrentCanvas->Font.Size = keep;
}

bool DocumentShowsLogicalNames()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    // No document counts as showing logical names, whereas the other yes-or-no settings here
    // answer false in that case.
    return !doc || doc->ShowLogicalNames();
}

std::int16_t DocumentKeyNotation()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc ? doc->SQLKeyNotation() : std::int16_t(1);
}

bool DocumentShortLineHeight()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->ShortLineHeight();
}

bool DocumentOpaqueLineNames()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->OpaqueLineNames();
}

bool DocumentNamesCling()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc && doc->NamesCling();
}

std::string DocumentDiagramNumberPrefix()
{
    const ShapeDocumentApi *doc = CurrentShapeDocument();
    return doc ? doc->DiagramNumberPrefix() : std::string();
}

void WriteShapeBaseForVersion(TDgmShape &shape, BinaryStream &aFile, std::int16_t version)
{
    // The qualified call bypasses virtual dispatch. A plain call would run the subclass's
    // WriteToFile and add its class part to the base record.
    if (version >= ProgramVersion) {
        shape.TDgmShape::WriteToFile(aFile);
        return;
    }
    const auto bytes = ShapeBaseRecord::FromShape(shape).ToBytes();
    // The 2 stands for the type code that precedes the counted bytes. An older version gets a
    // shorter prefix of the same record.
    const int count = 2
                      + (version >= kVersionWithOrganizer ? ShapeBaseRecord::kBytesAfterType
                                                          : ShapeBaseRecord::kOldBytesAfterType);
    aFile.writeBytes(bytes.data(), count);
    // The comparison is strict: a file of exactly kVersionWithLinks gets no link strings, while
    // the organizer test above includes its own version.
    if (version > kVersionWithLinks) {
        WriteStringBlock(shape.fCodeLink, aFile);
        WriteStringBlock(shape.fSpecLink, aFile);
        WriteStringBlock(shape.fHTMLLink, aFile);
        WriteStringBlock(shape.fTestLink, aFile);
    }
}

std::string BlockText(const TypedBlock &block)
{
    return StrBlockText(block);
}

} // namespace classshapes
