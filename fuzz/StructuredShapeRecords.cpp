// The records of structure chart and data flow shapes (modules, stubs, links, couples, processes,
// stores, external entities, flows) read from a damaged diagram document, binary or XML.
//
// Input: one mode byte, then the bytes. Bits 0 to 2 of the mode pick the class (0 module, 1 stub,
// 2 link, 3 couple, 4 process, 5 store, 6 external entity, 7 flow); bit 3 reads the bytes as XML
// (its first element and that element's children) instead of a binary record after the type code;
// bits 4 and 5 pick the version of the file being read (current, 1000, 999, 900). A shape that was
// read is drawn in colour and in black, reported, written and read back: what it writes must read
// back, and write again to the same bytes.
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
#include "shapes/base/ShapeDrawing.h"
#include "shapes/structured/StructuredShapeClasses.h"

#include <QBuffer>

#include <memory>

namespace {

constexpr std::int16_t kCodes[] = {kModuleType,  kStubType,  kLinkType,      kCoupleType,
                                   kProcessType, kStoreType, kExtEntityType, kFlowType};
constexpr std::int16_t kVersions[] = {1400, 1000, 999, 900};

// A document in which every ID names one link, so couples draw and links report their couples.
class LinkDocument : public ShapeDocumentApi {
public:
    LinkDocument() : fLink(MakeShapeOfType(kLinkType, {0, 0, 100, 100})) { fLink->fPos = {50, 50}; }
    bool Verbose() const override { return verbose; }
    bool NamesCling() const override { return false; }
    bool ClingAboveHorizontal() const override { return false; }
    bool OpaqueLineNames() const override { return true; }
    bool CenterJustifyNames() const override { return false; }
    bool ShowObjectIDs() const override { return false; }
    bool ShowAttachmentKnobs() const override { return false; }
    bool Smoothing() const override { return false; }
    bool Protected() const override { return false; }
    std::int16_t Method() const override { return 22; }
    std::int16_t IconTransparency() const override { return 0; }
    bool ShowLibLinks() const override { return true; }
    TDgmShape *ShapeByID(std::int16_t) const override { return fLink.get(); }
    std::string DiagramTitle(std::int16_t) const override { return "Title"; }
    void PositionCouple(TDgmShape &) override {}
    void ApplyCaptionDefaults(TDgmShape &) override {}
    const std::uint8_t *UserIcon(std::int16_t) const override { return nullptr; }
    const TMyBitmap *UserPicture(std::int16_t) const override { return nullptr; }

    bool verbose = false;

private:
    std::unique_ptr<TDgmShape> fLink;
};

QByteArray written(TDgmShape &shape)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream out(&buffer);
    shape.WriteToFile(out);
    return bytes;
}

std::unique_ptr<TDgmShape> readBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream in(&buffer);
    try {
        const std::int16_t code = in.readInt16();
        std::unique_ptr<TDgmShape> again = MakeShapeOfType(code, {});
        again->ReadFromFile(in);
        if (in.bytesLeft() != 0) {
            std::fprintf(stderr, "a written shape leaves bytes behind when read\n");
            std::abort();
        }
        return again;
    } catch (const MyException &e) {
        std::fprintf(stderr, "a written shape does not read back: %s\n", e.what());
        std::abort();
    }
}

void use(TDgmShape &shape, LinkDocument &document)
{
    static DrawingImage image{QImage(160, 120, QImage::Format_RGB32)};
    CurrentShapeDocumentScope scope(&document);
    for (bool colour : {true, false}) {
        InitDrawingState();
        SetDrawingTarget(&image);
        ColorDrawing = colour;
        shape.Draw();
        shape.DrawOutline();
        image.canvas().end();
    }
    ColorDrawing = true;
    for (bool verbose : {false, true}) {
        document.verbose = verbose;
        FreeReportBuffer();
        shape.Document();
    }
    FreeReportBuffer();

    const std::int16_t keep = DocumentFileVersion;
    DocumentFileVersion = 1400;
    const QByteArray first = written(shape);
    std::unique_ptr<TDgmShape> again = readBack(first);
    if (written(*again) != first) {
        std::fprintf(stderr, "a shape read back writes other bytes\n");
        std::abort();
    }
    DocumentFileVersion = keep;

    TXMLNode root(kXmlDocument);
    TXMLNode *node = &root;
    shape.WriteToXML(node);
    std::unique_ptr<TDgmShape> fromXml = MakeShapeOfType(shape.Typ, {});
    try {
        fromXml->ReadFromXML(node->Tag(), node);
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (node->IterateChildren(position, child))
            fromXml->ReadFromXML(child->Tag(), child);
    } catch (const MyException &e) {
        std::fprintf(stderr, "a written element does not read back: %s\n", e.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    static const bool registered = [] {
        RegisterCommonShapeClasses();
        RegisterStructuredShapeClasses();
        return true;
    }();
    (void)registered;
    static LinkDocument document;
    const int mode = data[0];
    const std::int16_t code = kCodes[mode & 7];
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, {0, 0, 100, 60});
    WriteFailed = false;
    const std::int16_t version = (mode & 8) == 0 ? kVersions[(mode >> 4) & 3] : 0;
    const bool read = fuzz::readFuzzedShape(*shape, version, data + 1, size - 1);
    if (version != 0)
        DocumentFileVersion = 1400;
    if (!read)
        return 0; // refused: the document's loader reports it
    use(*shape, document);
    return 0;
}
