// The records of state models and structure nodes read from a damaged diagram document: states in
// the binary layouts of every file version, transitions and structure nodes, and their XML elements.
//
// Input: one mode byte, then the bytes. Modes 0 to 2 read a state's binary record after the type
// code as files of versions 1300, 1100 and 900 held it; 3 a transition and 4 a structure node
// (1300). Modes 5 to 7 read the text as XML and hand its first element and that element's children
// to a state, a transition or a structure node. A shape that was read is drawn, sized and given its
// handles in every state-model method, reported, written and read back; what it writes must always
// read back.
#include "FuzzShapeRoundTrip.h"
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/ShapeDecorations.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/states/StateShapeClasses.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include <QBuffer>

#include <array>
#include <memory>

namespace {

struct Mode {
    std::int16_t code;
    std::int16_t version; // 0: XML
};

constexpr std::array<Mode, 8> kModes{{{kStateType, 1300},
                                      {kStateType, 1100},
                                      {kStateType, 900},
                                      {kTransitionType, 1300},
                                      {kIsAType, 1300},
                                      {kStateType, 0},
                                      {kTransitionType, 0},
                                      {kIsAType, 0}}};

constexpr std::array<std::int16_t, 15> kMethods{13, 14, 15, 16, 17, 18, 19, 20, 24, 27, 28, 29, 31, 32, 33};

void use(TDgmShape &shape)
{
    static DrawingImage image{QImage(200, 160, QImage::Format_RGB32)};
    InitDrawingState();
    SetDrawingTarget(&image);
    for (std::int16_t method : kMethods) {
        shape.fMethod = method;
        shape.Draw();
        shape.GetDictionaryType();
        IsValidEntryShapeChecked(shape);
        HandleCentres(shape);
        if (auto *state = dynamic_cast<TState *>(&shape)) {
            state->CalcCenter();
            state->Resize({3, -2}, std::int16_t(1 + method % 4));
            state->ResizeConcurrencySections();
            state->CalcNameRect();
        } else if (auto *transition = dynamic_cast<TTransition *>(&shape)) {
            transition->AdjustExtentForText(120, 80);
            transition->Resize({4, 2}, 2);
            transition->CenterName();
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
        RegisterStateShapeClasses();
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
