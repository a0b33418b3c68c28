/*
 * Keeps a picture in one of two forms, told apart by fPictType: a bitmap that is drawn, or raw
 * bytes that are carried along and shown as a hatched box. Drawing, the report and the binary file
 * branch on that kind, and the binary reader fills one form while emptying the other. The XML form
 * holds a bitmap as height, width and pixel text. Its reader gets these as separate nodes and
 * needs both sizes before the pixels arrive, which is the order the writer uses.
 */
#include "shapes/common/TPict.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"

#include <algorithm>

namespace {

constexpr MessageNumber kPictureTooBig = 500;      // "PICTURE TOO BIG"
constexpr MessageNumber kCannotLoadPicture = 2836; // "CANNOT LOAD PICTURE"

} // namespace

TPict::TPict() = default;
TPict::~TPict() = default;

void TPict::IPict(const SRect &itsExtent)
{
    IShape(itsExtent);
    fPictType = kBitmapPicture;
    fCharPtr.clear();
    fCharPtrLen = 0;
    // Starts as an empty bitmap, not null. Other methods still test for null, because ReadFromFile
    // drops the bitmap when the picture is of another kind.
    fPicture = std::make_unique<TMyBitmap>();
}

std::unique_ptr<TDgmShape> TPict::CloneShape() const
{
    std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
    auto &p = static_cast<TPict &>(*clone);
    // The pixels are copied into a bitmap of the clone's own, so the two shapes do not share one
    // owner or one image.
    p.fPicture = fPicture ? std::make_unique<TMyBitmap>(fPicture->image().copy()) : nullptr;
    p.fPictType = fPictType;
    p.fCharPtr = fCharPtr;
    p.fCharPtrLen = fCharPtrLen;
    return clone;
}

void TPict::Resize(SPoint delta, std::int16_t WhichKnob)
{
    // Each side is judged alone, so a refused height does not block the width. A shape 100 wide
    // and 20 high with a delta of (10, -15) would become 5 high; delta.Y is set to 0 and the width
    // still grows to 110.
    const long height = long(fExtentRect.Bottom) - fExtentRect.Top + delta.Y;
    const long width = long(fExtentRect.Right) - fExtentRect.Left + delta.X;
    if (height < 9 || height > 576)
        delta.Y = 0;
    if (width < 9 || width > 576)
        delta.X = 0;
    TDgmShape::Resize(delta, WhichKnob);
}

void TPict::Draw()
{
    if (!CurrentCanvas)
        return;
    Canvas &c = *CurrentCanvas;
    if (ColorDrawing)
        c.Pen.Color = fColor;
    SRect r = fExtentRect;
    SPoint tl = r.TopLeft(), br = r.BottomRight();
    ZoomPoint(tl);
    ZoomPoint(br);
    r = {tl.X, tl.Y, br.X, br.Y};
    if (fPictType != kBitmapPicture) {
        c.Brush.Style = BrushStyle::DiagCross;
        c.Brush.Color = c.Pen.Color;
        const DeviceRect d = ToDevice(UnpackRect(r));
        // A QRect made from two points includes its bottom right point, hence the minus 1: edges
        // at 10 and 20 give points 10 and 19, which is 10 pixels.
        c.fillRect(QRect(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1)));
        c.Brush.Style = BrushStyle::Solid;
    } else if (fPicture && !fPicture->isNull()) {
        // Without colour a monochrome bitmap is made for this one draw and freed afterwards; if
        // none can be made, the picture area stays empty.
        if (ColorDrawing) {
            fPicture->MyDraw(c, r);
        } else if (const std::unique_ptr<TMyBitmap> mono = fPicture->ToMonochrome()) {
            mono->MyDraw(c, r);
        }
    }
    c.Pen.Color = 0;
}

void TPict::Document()
{
    TDgmShape::Document();
    ReportWordLine(kwType, fPictType == kBitmapPicture ? pwWindows : pwMacintosh);
    if (fPictType == kBitmapPicture) {
        // The type line above is already written, so an empty picture is reported with its type
        // and no data.
        if (!fPicture || fPicture->isNull())
            return;
        std::string block;
        std::int32_t length = 0;
        fPicture->SaveToBlock(block, length);
        WriteHexDataToReport(block.data(), length);
    } else if (!fCharPtr.empty()) {
        WriteHexDataToReport(fCharPtr.data(), std::int64_t(fCharPtr.size()));
    }
}

void TPict::WriteToFile(BinaryStream &aFile)
{
    TDgmShape::WriteToFile(aFile);
    aFile.writeInt16(fPictType);
    if (fPictType == kBitmapPicture) {
        std::string block;
        std::int32_t length = 0;
        // An empty picture still writes a block, of length 0, because ReadFromFile expects one
        // after the type number whatever the kind.
        if (fPicture && !fPicture->isNull())
            fPicture->SaveToBlock(block, length);
        WriteRawBlockLong(block.empty() ? nullptr : block.data(), length, aFile);
    } else {
        WriteRawBlockLong(fCharPtr.empty() ? nullptr : fCharPtr.data(), std::int64_t(fCharPtr.size()), aFile);
    }
}

void TPict::ReadFromFile(BinaryStream &aFile)
{
    TDgmShape::ReadFromFile(aFile);
    aFile.requireBytes(2);
    fPictType = aFile.readInt16();
    std::string block;
    // Both kinds are stored as the same sort of block, so it is read before the kind decides what
    // becomes of it.
    ReadRawBlockLong(aFile, block);
    if (fPictType == kBitmapPicture) {
        LoadBitmapFromBlock(block, std::int32_t(block.size()), fPicture);
        fCharPtr.clear();
        fCharPtrLen = 0;
    } else {
        fPicture.reset();
        fCharPtr = std::move(block);
        // The length is taken from fCharPtr, since block has just been moved from.
        fCharPtrLen = std::int32_t(fCharPtr.size());
    }
}

void TPict::WriteToXML(TXMLNode *&DataNode)
{
    TDgmShape::WriteToXML(DataNode);
    TXMLNode *e = DataNode;
    const bool bitmap = fPicture && !fPicture->isNull();
    // Both sizes must precede the pixels, as ReadFromXML uses them to check the text. Without a
    // bitmap this writes 0, 0 and an empty text, which reads back as an empty picture with no
    // error.
    e->CreateChildNodeNameIntValue("PictureHeight", bitmap ? fPicture->height() : 0);
    e->CreateChildNodeNameIntValue("PictureWidth", bitmap ? fPicture->width() : 0);
    std::string pixels;
    if (bitmap)
        fPicture->GetPixelString(pixels);
    e->CreateChildNodeNameValue("PixelString", pixels);
}

void TPict::ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode)
{
    if (!DataNode) {
        TDgmShape::ReadFromXML(NodeName, DataNode);
        return;
    }
    if (NodeName == "PictureHeight") {
        fXmlHeight = DataNode->GetLongIntValue();
    } else if (NodeName == "PictureWidth") {
        fXmlWidth = DataNode->GetLongIntValue();
    } else if (NodeName == "PixelString") {
        fPictType = kBitmapPicture;
        fCharPtr.clear();
        fCharPtrLen = 0;
        const std::int64_t w = fXmlWidth, h = fXmlHeight;
        if (w <= 0 || h <= 0) {
            // No size: an empty picture, as the writer leaves a picture without a bitmap.
            fPicture = std::make_unique<TMyBitmap>();
            if (!DataNode->GetValue().empty())
                LastError = kCannotLoadPicture;
            return;
        }
        // The sides are tested first, so the product is formed only from values up to 4096. A
        // picture of 4096 by 1024 meets the pixel limit exactly and passes; 4096 by 1025 is
        // refused although each side fits.
        if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
            fPicture = std::make_unique<TMyBitmap>();
            LastError = kPictureTooBig;
            return;
        }
        std::string text = DataNode->GetValue();
        // Six characters for each pixel: a picture of 2 by 3 needs 36.
        const std::size_t needed = std::size_t(w * h * 6);
        // A "[" means the text holds shortened runs. The limit is one above the needed length, so
        // a text that expands too far still differs from an exact fit in the size test below.
        if (text.find('[') != std::string::npos)
            ExpandHexRuns(text, needed + 1);
        fPicture = CreateSizedBitmap(int(w), int(h));
        if (!fPicture) {
            // Puts an empty bitmap back, so fPicture is not left null when no bitmap of this size
            // could be made.
            fPicture = std::make_unique<TMyBitmap>();
            LastError = kPictureTooBig;
            return;
        }
        // A short, long or ragged text leaves the picture blank rather than half read.
        if (text.size() != needed || !HexToBitmapPixels(text, *fPicture)) {
            fPicture->image().fill(Qt::white);
            LastError = kCannotLoadPicture;
        }
    } else {
        TDgmShape::ReadFromXML(NodeName, DataNode);
    }
}
