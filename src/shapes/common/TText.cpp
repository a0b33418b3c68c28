/*
 * Holds one line of text, draws it in a fixed-pitch font and carries it through cloning, the
 * report, the binary file and XML. Each of these handles the base shape first and the text after
 * it, so the binary reader and writer must keep the same order. SetText applies the length limit,
 * and the XML reader goes through it.
 */
#include "shapes/common/TText.h"
#include "platform/CharacterReferences.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"

#include <cmath>

void TText::IText(const SRect &itsExtent)
{
    IShape(itsExtent);
    fTextStr.clear();
}

std::unique_ptr<TDgmShape> TText::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    static_cast<TText &>(*clone).fTextStr = fTextStr;
    return clone;
}

void TText::SetText(const std::string &text)
{
    fTextStr = platform::cutCp1252(text, 255); // never half a letter held as a reference
}

std::string TText::Name(bool) const
{
    return fTextStr;
}

std::string_view TText::NameView(bool NameType, std::string &scratch) const
{
    // The view points into the caller's scratch string, so it is good only while that string lives
    // unchanged.
    scratch = Name(NameType);
    return scratch;
}

void TText::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    CanvasFontKeeper keep;
    if (ColorDrawing) {
        c.Pen.Color = fColor;
        c.Font.Color = fColor;
    }
    c.Font.Name = "Courier New";
    c.Font.Bold = c.Font.Italic = c.Font.Underline = c.Font.StrikeOut = false;
    // The size is truncated but held to at least 1: if the printer size is 8, a zoom of 0.5 gives
    // 4, while 0.1 gives 0.8, which truncates to 0 and becomes 1.
    c.Font.Size = std::max(1, int(std::trunc(PrinterFontSize(8) * ZoomFactor)));
    c.Brush.Style = BrushStyle::Clear;
    DrawShortStringZoomed(fExtentRect.Left + 1, fExtentRect.Bottom - 2, fTextStr);
    c.Brush.Style = BrushStyle::Solid;
    c.Pen.Color = 0;
    c.Font.Color = 0;
}

void TText::Document()
{
    TDgmShape::Document();
    ReportQuotedLine(kwCharacters, fTextStr);
}

void TText::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    // Written as a string block; ReadFromFile has to ask for the same block kind.
    TypedBlock text = NewStrBlock(fTextStr);
    WriteTypedBlock(text, kStrBlock, aFile);
}

void TText::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    TypedBlock text;
    ReadTypedBlock(text, kStrBlock, aFile);
    fTextStr = StrBlockText(text);
}

void TText::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    DataNode->CreateChildNodeNameValue("TextString", fTextStr);
}

void TText::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "TextString") {
        SetText(DataNode->GetValue());
        return;
    }
    TDgmShape::ReadFromXML(NodeName, DataNode);
}
