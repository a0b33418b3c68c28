// Screens with organizers: redrawing a screen of many objects on the panels of panel organizers
// (membership and visibility recomputed before the drawing, as every drawing does), and one step
// of an image transition.
//
// The bar, on one core: a screen of 2,000 objects with 20 panel organizers redrawn in at most
// 40 ms; each transition step of an 800 x 600 image organizer in at most 15 ms, with no file read
// after the first.

#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/widgets/OrganizerPictures.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

// Narrows without a check. The largest coordinate made here is 1680, the bottom of the lowest
// organizers, well inside 16 bits.
std::int16_t s16(int v)
{
    return static_cast<std::int16_t>(v);
}

void BM_RedrawScreenOf2000ObjectsOn20PanelOrganizers(benchmark::State &state)
{
    TScreenDoc doc;
    doc.IScreenDoc(kScreenDocumentKind);
    doc.fDocInfo.WindowsStdTextFont = "Arial";
    doc.fDocInfo.WindowsStdTextSize = 10;
    std::unique_ptr<TScreenView> view = doc.MakeView();
    doc.SetPageCount(3, 3);
    std::vector<TTable *> organizers;
    for (int i = 0; i < 20; ++i) {
        // Five organizers to a row and four rows, with a gap of 20 between neighbours. Organizer 7
        // stands in column 2 of row 1, at x = 620 and y = 440.
        const int x = 20 + (i % 5) * 300, y = 20 + (i / 5) * 420;
        std::unique_ptr<TDgmShape> made = MakeShapeOfType(kTableType,
                                                          SRect{s16(x), s16(y), s16(x + 280), s16(y + 400)});
        auto *organizer = static_cast<TTable *>(made.get());
        organizer->fTableStyle = TTable::PanelStyle;
        // Three panels, separated by |, which match the panel numbers 1 to 3 given to the captions
        // below.
        organizer->fFieldList = "General;g|Details;d|Notes;n";
        organizer->CalcCenter();
        doc.AddShapeToDiagram(made, true);
        organizers.push_back(organizer);
    }
    // 1,980 captions and the 20 organizers make the 2,000 objects, with 99 captions to each
    // organizer.
    for (int i = 0; i < 1980; ++i) {
        const TTable *organizer = organizers[static_cast<std::size_t>(i % 20)];
        // i / 20 counts the captions within one organizer, four to a row. The last one, i = 1979,
        // is number 98 of organizer 19: column 2, row 24, so it ends 388 below the top and stays
        // inside the height of 400.
        const int x = organizer->fExtentRect.Left + 10 + (i / 20 % 4) * 60;
        const int y = organizer->fExtentRect.Top + 40 + (i / 80) * 14;
        std::unique_ptr<TDgmShape> caption = MakeShapeOfType(kCaptionType,
                                                             SRect{s16(x), s16(y), s16(x + 55), s16(y + 12)});
        caption->SetDisplayName("Field " + std::to_string(i));
        caption->fParentOrganizerID = organizer->fIdentifier;
        // Within one organizer i grows by 20, so the panels come in the order 1, 3, 2 and each
        // gets 33 captions.
        caption->fParentOrganizerPanel = s16(1 + i % 3);
        caption->CalcCenter();
        doc.AddShapeToDiagram(caption, true);
    }
    // One drawing before the loop keeps the work that only a first drawing needs out of the
    // measured time.
    view->ForceRedraw();
    for (auto _ : state) {
        view->ForceRedraw();
        benchmark::DoNotOptimize(view->Image().picture().constBits());
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_RedrawScreenOf2000ObjectsOn20PanelOrganizers)->Unit(benchmark::kMillisecond);

void BM_TransitionStepOf800By600Image(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.bmp")),
                  second = dir.filePath(QStringLiteral("second.bmp"));
    QImage a(800, 600, QImage::Format_RGB32), b(800, 600, QImage::Format_RGB32);
    a.fill(Qt::green);
    b.fill(Qt::blue);
    a.save(first);
    b.save(second);
    QImage target(900, 700, QImage::Format_RGB32);
    Canvas canvas(&target);
    // This global points to a local object, so it is set back to null before the function returns.
    CurrentCanvas = &canvas;
    // The handler does nothing, so the only drawings are the ones this function asks for.
    SetOrganizerRefreshHandler([] {});
    auto table = std::make_unique<TTable>();
    table->ITable(SRect{10, 10, 812, 612});
    table->fTableStyle = TTable::ImageStyle;
    table->fTransition = 6;
    table->fFieldList = first.toStdString() + "|" + second.toStdString();
    // The pair stands for a change from the first picture to the second, with both numbers counted
    // from 1.
    table->fIndex = 2;
    table->fLastIndex = 1;
    table->Draw();
    // Taken after the first Draw, so the reads made by that drawing are allowed and only those
    // inside the loop count as an error.
    const long reads = OrganizerPictureReads();
    for (auto _ : state) {
        // Restores the starting state of the change, so every pass draws from the same pair of
        // pictures even if Draw has updated the field.
        table->fLastIndex = 1;
        table->Draw();
        canvas.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    if (OrganizerPictureReads() != reads)
        state.SkipWithError("a picture file was read again");
    SetOrganizerRefreshHandler({});
    CurrentCanvas = nullptr;
}
BENCHMARK(BM_TransitionStepOf800By600Image)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, because Qt chooses its platform plugin
    // there. With offscreen the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    InitDrawingState();
    RegisterScreenWidgets();
    RegisterShapeParts();
    // The prototypes are built after both registrations and freed below while the application
    // object still exists.
    BuildShapePrototypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeShapePrototypes();
    return 0;
}
