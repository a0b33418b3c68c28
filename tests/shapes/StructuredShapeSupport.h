#pragma once

#include "CommonShapeSupport.h"
#include "InkedPixels.h"

#include "runtime/RecordingCanvas.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/structured/StructuredShapeClasses.h"

#include <QColor>
#include <QImage>

// The shapes of structure charts and data flow diagrams registered for each test, and the drawing
// switches they read put back afterwards.
class StructuredShapeTest : public CommonShapeTest {
protected:
    void SetUp() override
    {
        CommonShapeTest::SetUp();
        RegisterStructuredShapeClasses();
        ColorDrawing = true;
        DiagramNumberPrefix.clear();
    }
    void TearDown() override
    {
        for (std::int16_t code :
             {kModuleType, kLinkType, kCoupleType, kStubType, kProcessType, kStoreType, kExtEntityType, kFlowType})
            UnregisterShapeClass(code);
        ColorDrawing = true;
        DiagramNumberPrefix.clear();
        CommonShapeTest::TearDown();
    }
};

// A recording canvas that also notes the font colour and turn of every text.
class TextNotingCanvas : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    void textOut(int x, int y, const std::string &text) override
    {
        RecordingCanvas::textOut(x, y, text);
        textColors.push_back(Font.Color);
        escapements.push_back(Font.Escapement);
    }
    std::vector<SystemColor> textColors;
    std::vector<int> escapements;
};

// A document whose structure chart and line name settings the tests set.
class StructuredDocument : public FakeShapeDocument {
public:
    bool ShowLibLinks() const override { return showLibLinks; }
    bool OpaqueLineNames() const override { return opaqueNames; }
    bool showLibLinks = false;
    bool opaqueNames = false;
};

// Whether a pixel is red enough to belong to a shape drawn in red.
inline bool Reddish(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

// The bytes a file of a version before 1001 holds for the same shape: the base record without its
// organizer fields and without the four link strings. `bytes` begins with the type code; `baseSize`
// is what the base part of the current form takes (type code included).
inline QByteArray OlderFileBytes(const QByteArray &bytes, qsizetype baseSize)
{
    return bytes.left(2 + 26) + bytes.mid(baseSize);
}

// The size of the base part the shape writes in the current form, type code included.
inline qsizetype BasePartSize(TDgmShape &shape)
{
    ShapeMemoryStream out;
    shape.TDgmShape::WriteToFile(out.stream);
    return out.data.size();
}

// Pixels of exactly `color`.
inline int PixelsOf(const QImage &image, int left, int top, int right, int bottom, QRgb color)
{
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            n += image.pixel(x, y) == color;
    return n;
}
