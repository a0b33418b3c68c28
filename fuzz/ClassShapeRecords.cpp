// The records of class diagrams read from a damaged diagram document: class and entity boxes,
// connections, relationships and subdiagrams, in the binary layouts of every file version and in
// their XML elements.
//
// Input: one mode byte, then the bytes. Modes 0 to 6 read a box's binary record after the type code
// as files of versions 1300, 1100, 950, 905, 750, 650 and 600 held it; 7 to 9 a connection of
// versions 1300, 700 and 600; 10 a relationship and 11 a subdiagram (1300) and 12 a subdiagram of
// 600. Modes 13 to 16 read the text as XML and hand its first element and that element's children
// to a box, a connection, a relationship or a subdiagram. A shape that was read is drawn in every
// class notation, reported, written and read back; what it writes must always read back.
#include "FuzzShapeRoundTrip.h"
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/classes/TEntity.h"

#include <QBuffer>

#include <array>
#include <memory>

namespace {

struct Mode {
    std::int16_t code;
    std::int16_t version; // 0: XML
};

constexpr std::array<Mode, 17> kModes{{{kEntityType, 1300},
                                       {kEntityType, 1100},
                                       {kEntityType, 950},
                                       {kEntityType, 905},
                                       {kEntityType, 750},
                                       {kEntityType, 650},
                                       {kEntityType, 600},
                                       {kConnectionType, 1300},
                                       {kConnectionType, 700},
                                       {kConnectionType, 600},
                                       {kRelationType, 1300},
                                       {kPageShapeType, 1300},
                                       {kPageShapeType, 600},
                                       {kEntityType, 0},
                                       {kConnectionType, 0},
                                       {kRelationType, 0},
                                       {kPageShapeType, 0}}};

void use(TDgmShape &shape)
{
    static DrawingImage image{QImage(200, 160, QImage::Format_RGB32)};
    InitDrawingState();
    SetDrawingTarget(&image);
    for (std::int16_t method : {1, 5, 7, 12, 26}) {
        shape.fMethod = method;
        shape.Draw();
        if (auto *box = dynamic_cast<TEntity *>(&shape)) {
            std::int16_t type = 0;
            box->GetItemName({50, 50}, true, type);
            box->PtOnLollipopStr({50, 50});
            InterfaceRec rec;
            box->GetInterfaceRec(rec);
            box->SetInterfaceRec(rec);
            box->GetExtent();
        }
        shape.CalcExtent();
    }
    image.canvas().end();
    FreeReportBuffer();
    shape.Document();
    FreeReportBuffer();

    fuzz::requireShapeReadsBack(shape, 1300);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const bool registered = [] {
        RegisterClassShapeClasses();
        return true;
    }();
    (void)registered;
    const Mode mode = kModes[data[0] % kModes.size()];
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(mode.code, {0, 0, 100, 60});
    WriteFailed = false;
    if (!fuzz::readFuzzedShape(*shape, mode.version, data + 1, size - 1))
        return 0; // refused: the document's loader reports it
    use(*shape);
    return 0;
}
