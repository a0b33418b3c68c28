// The records of lines, captions and pictures read from a damaged diagram document, in both its
// binary and its XML form.
//
// Input: one mode byte, then the bytes. Modes 0 to 3 read a binary record after the type code
// (0 a line, 1 a caption of a current file, 2 a caption of a file older than 1300, 3 a picture);
// modes 4 to 6 read the text as XML and hand its first element and that element's children to a
// line, a caption or a picture. A shape that was read is drawn, reported, written and read back;
// what it writes must always read back.
#include "FuzzShapeRoundTrip.h"
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/common/CommonShapeClasses.h"

#include <QBuffer>

#include <memory>

namespace {

std::int16_t codeOfMode(int mode)
{
    switch (mode) {
    case 0:
    case 4:
        return kLineSegmentType;
    case 1:
    case 2:
    case 5:
        return kCaptionType;
    default:
        return kPictType;
    }
}

void use(TDgmShape &shape)
{
    static DrawingImage image{QImage(160, 120, QImage::Format_RGB32)};
    InitDrawingState();
    SetDrawingTarget(&image);
    shape.Draw();
    image.canvas().end();
    FreeReportBuffer();
    shape.Document();
    FreeReportBuffer();

    fuzz::requireShapeReadsBack(shape, 1400);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const bool registered = [] {
        RegisterCommonShapeClasses();
        return true;
    }();
    (void)registered;
    const int mode = data[0] % 7;
    const std::int16_t code = codeOfMode(mode);
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, {0, 0, 100, 60});
    WriteFailed = false;
    const std::int16_t version = mode <= 3 ? (mode == 2 ? 1250 : 1400) : 0;
    if (!fuzz::readFuzzedShape(*shape, version, data + 1, size - 1))
        return 0; // refused: the document's loader reports it
    use(*shape);
    return 0;
}
