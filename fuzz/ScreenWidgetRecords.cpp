// The records of screen fields, menus and buttons read from a damaged screen file or XML export.
//
// Input: one mode byte, then the bytes. Modes 0 to 2 read a field's, a menu's or a button's binary
// record after the type code (the little-endian widget record and the blocks after it); modes 3
// to 5 read the text as XML and hand its first element and that element's children to a field, a
// menu or a button. A widget that was read is drawn in every display mode, sized, reported,
// clicked and hovered at its corners and middle in browse mode, written and read back; what it
// writes must always read back.
#include "FuzzShapeRoundTrip.h"
#include "FuzzSupport.h"

#include "app/services/ScreenServices.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "screen/widgets/ScreenBrowseHost.h"
#include "screen/properties/ScreenWidgets.h"
#include "shapes/base/ShapeTypes.h"

#include <array>
#include <memory>

namespace {

struct Mode {
    std::int16_t code;
    std::int16_t version; // 0: XML
};

constexpr std::array<Mode, 6> kModes{
    {{kFieldType, 1300}, {kMenuType, 1300}, {kButtonType, 1300}, {kFieldType, 0}, {kMenuType, 0}, {kButtonType, 0}}};

// Browse mode as far as a widget sees it: every request answered, nothing kept.
class QuietHost : public ScreenBrowseHost {
public:
    std::int16_t CurrentScreen() const override { return 1; }
    std::string ScreenName(std::int16_t) const override { return "Screen"; }
    void PushScreenHistory(std::int16_t) override {}
    std::int16_t PopScreenHistory() override { return 1; }
    void GotoScreen(std::int16_t) override {}
    void SetBrowseNote(const std::string &) override {}
    void RunBrowseScript(TDgmShape &, const std::string &, SPoint, std::int16_t) override {}
    void ForEachScreenShape(const std::function<void(TDgmShape &)> &visit) override
    {
        if (shape)
            visit(*shape);
    }
    std::int16_t FindScreen(const std::string &name) const override { return name.empty() ? 0 : 2; }

    TDgmShape *shape = nullptr;
};

void use(TDgmShape &shape)
{
    static DrawingImage image{QImage(240, 200, QImage::Format_RGB32)};
    InitDrawingState();
    SetDrawingTarget(&image);
    const std::int16_t keptMode = ScreenDisplayMode;
    QuietHost host;
    host.shape = &shape;
    ScreenBrowseHost *previous = SetScreenBrowseHost(&host);
    for (std::int16_t mode = 0; mode <= 5; ++mode) {
        ScreenDisplayMode = mode;
        shape.Draw();
        if (mode != 4)
            continue;
        const SRect r = shape.fExtentRect;
        const SPoint points[] = {{r.Left, r.Top},
                                 {r.Right, r.Bottom},
                                 {static_cast<std::int16_t>((r.Left + r.Right) / 2),
                                  static_cast<std::int16_t>((r.Top + r.Bottom) / 2)},
                                 {static_cast<std::int16_t>(r.Left - 5), static_cast<std::int16_t>(r.Bottom + 40)}};
        for (SPoint p : points) {
            shape.BrowseHover(p);
            shape.Browse(p);
            shape.Draw();
        }
    }
    SetScreenBrowseHost(previous);
    ScreenDisplayMode = keptMode;
    shape.Resize({3, -2}, 2);
    shape.CalcCenter();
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
    static const bool registered = (RegisterScreenWidgets(), true);
    (void)registered;
    const Mode mode = kModes[data[0] % kModes.size()];
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(mode.code, {0, 0, 100, 30});
    WriteFailed = false;
    if (!fuzz::readFuzzedShape(*shape, mode.version, data + 1, size - 1))
        return 0; // refused: the document's loader reports it
    use(*shape);
    return 0;
}
