/*
 * Shows an icon chosen by number, or a hollow frame when the number is 0. The number is written to
 * the report, XML and the binary file after the base shape's data, and both readers pass it
 * through a helper before storing it.
 */
#include "shapes/common/TUserSymbol.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeImages.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/XmlValues.h"

void TUserSymbol::IUserSymbol(const SRect &itsExtent)
{
    IShape(itsExtent);
}

void TUserSymbol::SetExtent()
{
    // These are half sides, so 32 gives a 64 square. Both conditions are needed: a symbol with the
    // large flag but icon number 500 stays at 32 square.
    const std::int16_t half = fIsLargeIcon && fIconNum > 10999 ? 32 : 16;
    SetExtentRect(half, half);
}

void TUserSymbol::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    ShapeBackgroundColor = NearWhiteColor();
    if (ColorDrawing)
        c.Pen.Color = fColor;
    if (fIconNum != 0) {
        DrawIconInRect(*this, fIconNum, fExtentRect, false, false);
    } else {
        // The clear brush leaves the frame unfilled; the canvas is shared, so its former style is
        // put back.
        const BrushStyle keep = c.Brush.Style;
        c.Brush.Style = BrushStyle::Clear;
        FrameRectZoomed(fExtentRect);
        c.Brush.Style = keep;
    }
    c.Pen.Color = 0;
}

void TUserSymbol::Document()
{
    TDgmShape::Document();
    ReportIntLine(kwIcon, fIconNum);
    // The line appears only when the flag is set, so a small symbol has no "Off" line.
    if (fIsLargeIcon)
        ReportKeywordLine(kwLargeIcon, BoolWordText(true));
}

void TUserSymbol::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    DataNode->CreateChildNodeNameIntValue("IconNumber", fIconNum);
}

void TUserSymbol::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (DataNode && NodeName == "IconNumber") {
        fIconNum = IconNumberFromXML(DataNode);
        return;
    }
    TDgmShape::ReadFromXML(NodeName, DataNode);
}

void TUserSymbol::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fIconNum);
}

void TUserSymbol::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    fIconNum = CheckedImageNumber(aFile.readInt16());
}
