// The records of object and task diagram shapes (tasks, objects, task connections, messages,
// simple modules, devices, processors, ISRs, resources) read from a damaged diagram document,
// binary or XML.
//
// Input: a mode byte, a method byte, then the bytes. Bits 0 to 3 of the mode pick the class (taken
// modulo 9, in the order above); bit 4 reads the bytes as XML (its first element and that
// element's children) instead of a binary record after the type code; bits 5 and 6 pick the
// version of the file being read (current, 999, 743, 740). The method byte picks the document's
// method (modulo 7: Standard, Sequence, Communication, Timing, UML, Fusion, Shlaer/Mellor). A shape
// that was read is laid out, drawn in colour and in black (time bars, traces and timing states
// too), reported, and written and read back: what it writes must read back.
#include "FuzzShapeRoundTrip.h"
#include "FuzzSupport.h"

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/CommonShapeClasses.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/common/ShapeHandles.h"
#include "shapes/objecttask/ObjectTaskShapeClasses.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTaskConnect.h"

#include <QBuffer>

#include <memory>

namespace {

constexpr std::int16_t kCodes[] = {kTaskType,   kObjType,       kTaskConnectType, kObjConnectType, kSimpleModuleType,
                                   kDeviceType, kProcessorType, kISRType,         kResourceType};
constexpr std::int16_t kVersions[] = {1400, 999, 743, 740};
constexpr std::int16_t kMethods[] = {9, 10, 5, 30, 26, 11, 1};

// A document in which every ID names one object with operations, so messages report operation
// names and couple positions.
class ObjectDocument : public ShapeDocumentApi {
public:
    ObjectDocument() : fObject(MakeShapeOfType(kObjType, {0, 0, 100, 60}))
    {
        fObject->fPos = {50, 30};
        ObjOperationRec op;
        op.Name = "send";
        op.ID = 1;
        static_cast<TObj &>(*fObject).AddOperation(op);
    }
    bool Verbose() const override { return verbose; }
    bool NamesCling() const override { return true; }
    bool ClingAboveHorizontal() const override { return false; }
    bool OpaqueLineNames() const override { return true; }
    bool CenterJustifyNames() const override { return false; }
    bool ShowObjectIDs() const override { return false; }
    bool ShowAttachmentKnobs() const override { return false; }
    bool Smoothing() const override { return false; }
    bool Protected() const override { return false; }
    std::int16_t Method() const override { return 9; }
    std::int16_t IconTransparency() const override { return 0; }
    bool AppendClassToInstance() const override { return true; }
    TDgmShape *ShapeByID(std::int16_t) const override { return fObject.get(); }
    std::string DiagramTitle(std::int16_t) const override { return "Title"; }
    void PositionCouple(TDgmShape &) override {}
    void ApplyCaptionDefaults(TDgmShape &) override {}
    const std::uint8_t *UserIcon(std::int16_t) const override { return nullptr; }
    const TMyBitmap *UserPicture(std::int16_t) const override { return nullptr; }

    bool verbose = false;

private:
    std::unique_ptr<TDgmShape> fObject;
};

void layOut(TDgmShape &shape)
{
    if (auto *object = dynamic_cast<TObj *>(&shape)) {
        object->fShowStereotype = object->fUnderlineName = true;
        object->CalcExtent();
        object->Resync();
        (void)object->OnTimeBar(object->fPos);
        (void)object->ValidTimeBarEdge(1, object->fPos);
        std::string state;
        (void)object->EventStateLinePosY("e", state);
        object->Resize({3, 2}, 1);
        if (object->OperationCount() > 0) {
            std::int16_t delta = 2;
            object->OperationResize(1, delta);
        }
    } else if (auto *message = dynamic_cast<TObjConnect *>(&shape)) {
        message->AdjustExtentForText(100, 100);
        message->CenterName();
    } else if (auto *line = dynamic_cast<TTaskConnect *>(&shape)) {
        line->AdjustExtentForText(100, 100);
        line->CenterName();
    } else {
        shape.Resize({4, -3}, 2);
    }
}

void use(TDgmShape &shape, ObjectDocument &document)
{
    static DrawingImage image{QImage(160, 120, QImage::Format_RGB32)};
    CurrentShapeDocumentScope scope(&document);
    for (bool colour : {true, false}) {
        InitDrawingState();
        SetDrawingTarget(&image);
        ColorDrawing = colour;
        if (colour)
            layOut(shape);
        shape.Draw();
        shape.DrawOutline();
        if (auto *object = dynamic_cast<TObj *>(&shape)) {
            object->DrawTimeBar();
            object->DrawTimingStates();
        } else if (auto *message = dynamic_cast<TObjConnect *>(&shape)) {
            message->DrawTrace();
        }
        (void)HandleCentres(shape);
        image.canvas().end();
    }
    ColorDrawing = true;
    for (bool verbose : {false, true}) {
        document.verbose = verbose;
        FreeReportBuffer();
        shape.Document();
    }
    FreeReportBuffer();
    fuzz::requireShapeReadsBack(shape, 1400);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 2)
        return 0;
    static const bool registered = [] {
        RegisterCommonShapeClasses();
        RegisterObjectTaskShapeClasses();
        return true;
    }();
    (void)registered;
    static ObjectDocument document;
    const int mode = data[0];
    const std::int16_t code = kCodes[(mode & 15) % 9];
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, {0, 0, 100, 60});
    shape->fMethod = kMethods[data[1] % 7];
    WriteFailed = false;
    const std::int16_t version = (mode & 16) == 0 ? kVersions[(mode >> 5) & 3] : 0;
    const bool read = fuzz::readFuzzedShape(*shape, version, data + 2, size - 2);
    if (version != 0)
        DocumentFileVersion = 1400;
    if (!read)
        return 0; // refused: the document's loader reports it
    use(*shape, document);
    return 0;
}
