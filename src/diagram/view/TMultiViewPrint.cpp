// Printing the current diagram page by page at 100 %.

#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "diagram/view/TMultiView.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"

#include <QPainter>
#include <QPicture>

namespace {

// With this number selected, PaperTooLarge answers no before it looks at PaperSize, even if the
// table has an entry for it.
constexpr std::int16_t kNoPaperCheckPrinter = 4;

// The print scale as the page set-up leaves it: dots per inch / 72, whole numbers, at least 1.
void setPrintScaleFrom(const platform::Printer &printer)
{
    // The division drops the fraction: 600 dots per inch gives 8, not 8.33, and 50 would give 0,
    // which the lower bound lifts to 1 so that the drawing keeps a size.
    const int scale = std::max(1, printer.resolution() / 72);
    PrintScaleX = PrintScaleY = scale;
}

// A canvas that can be started before anything is drawn: a print job begins with the painter, so
// a page range whose pages hold nothing still makes its pages.
class PrintPageCanvas : public Canvas {
public:
    bool Begin() { return beginPainter() != nullptr; }
};

} // namespace

// Tells whether one page of the diagram needs more room than the printer can paint on. The needed
// size comes from the set-up in unscaled pixels and is multiplied by the print scale before it is
// compared.
bool TMultiView::PaperTooLarge(const platform::Printer &printer) const
{
    const AppOptionsRecType &options = Options();
    if (options.SelectedPrinter == kNoPaperCheckPrinter)
        return false;
    // These sizes stand when the selected printer is 0; a number that names an entry replaces
    // both.
    std::int32_t xPixels = 577, yPixels = 757;
    // Entries are numbered from 1, so a selected printer of 2 reads PaperSize[1]. The upper bound
    // keeps the index inside the table.
    if (options.SelectedPrinter >= 1
        && options.SelectedPrinter <= static_cast<std::int16_t>(options.PaperSize.size())) {
        const PaperSizeType &entry = options.PaperSize[static_cast<std::size_t>(options.SelectedPrinter - 1)];
        xPixels = entry.XPixels;
        yPixels = entry.YPixels;
    } else if (options.SelectedPrinter != 0) {
        return false; // a number that names no entry has nothing to check against
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::int32_t sx = PrintScaleX, sy = PrintScaleY;
    // The needed size is kept for upright paper, so on a landscape page the width is held against
    // the needed height and the height against the needed width.
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        return page.width() < sy * yPixels || page.height() < xPixels * sx;
    return page.width() < xPixels * sx || page.height() < sy * yPixels;
}

// Prints the diagram by running the ordinary Draw once for each page, with the drawing globals
// pointed at a printer canvas and the offsets moved to that page. A merged job draws into the
// painter that MergedJob brings and skips the dialog, range, orientation and document name, which
// belong to a job of its own.
void TMultiView::PrintDiagram(bool showDialog, bool mergedJob)
{
    if (!MultiDoc || !CurrentDiagram())
        return;
    TMultiDoc &doc = *MultiDoc;
    SetScreenCursor(kCursorHourglass);
    SetCursor(kCursorHourglass);
    // Text still in the editor reaches its shape only when the edit ends, so this has to come
    // before the pages are drawn.
    EndTextEdit(false);

    MergedPrintJob *merged = mergedJob ? MergedJob : nullptr;
    if (mergedJob && (!merged || !merged->printer || !merged->painter)) {
        // A merged job without its printer: nothing can be printed.
        ForceRedraw();
        SetScreenCursor(kCursorDefault);
        SetCursor(0);
        return;
    }
    platform::Printer &printer = merged ? *merged->printer : SharedPrinter();
    if (!mergedJob)
        ResetPrinterSettings(printer);
    DeselectAll();

    const std::int16_t across = CurrentDiagram()->HPages;
    const std::int16_t down = CurrentDiagram()->VPages;
    const int pages = across * down;
    if (!mergedJob) {
        printer.setPrintRange(platform::Printer::AllPages);
        printer.setFromTo(1, pages);
        // The orientation is set before the dialog so that the dialog starts from the document's
        // choice; it is read back only when the dialog was accepted.
        printer.setPageOrientation(doc.PageOrientation ? QPageLayout::Portrait : QPageLayout::Landscape);
    }
    bool go = true;
    if (!mergedJob && showDialog) {
        go = RunPrintDialog(printer);
        if (go)
            doc.PageOrientation = printer.pageLayout().orientation() == QPageLayout::Portrait;
    }
    if (go && PaperTooLarge(printer))
        go = AskYesNo(2735);

    if (go) {
        ScopedDrawingState keep;
        // 0 means that the zoom was left alone and nothing has to be put back at the end.
        std::uint8_t rememberedZoom = 0;
        int from = 1, to = pages;
        if (showDialog && !mergedJob && printer.printRange() != platform::Printer::AllPages && printer.fromPage() > 0) {
            from = std::max(1, printer.fromPage());
            // With 6 pages, a range of 4 to 9 prints 4 to 6, and 5 to 2 prints page 5 alone.
            to = std::min(pages, std::max(from, printer.toPage()));
        }
        if (!mergedJob)
            printer.setDocName(platform::fromCp1252(MakeWindowTitle(doc, false)));
        PrintPageCanvas printerCanvas;
        QPicture mergedPage;
        if (merged)
            printerCanvas.setDevice(&mergedPage);
        else
            printerCanvas.setDevice(printer.device());
        printerCanvas.FontPixelsPerInch = printer.resolution();
        // This points to a local canvas, so it must be null again before the block ends.
        PrinterCanvas = &printerCanvas;
        PrinterPrinting = true;
        Printing = true;
        if (doc.ScaleFactor != kDefaultZoomLevel) {
            rememberedZoom = doc.ScaleFactor;
            doc.ScaleFactor = kDefaultZoomLevel;
            doc.SetPageCount(across, down);
        }
        doc.ApplyScaleFactor();
        if (DiagramDocumentApi *api = doc.DiagramApi())
            api->SetupPrinterPage();
        setPrintScaleFrom(printer);
        printerCanvas.Font.Name = doc.fDocInfo.WindowsStdTextFont.empty() ? std::string("Times New Roman")
                                                                          : doc.fDocInfo.WindowsStdTextFont;
        bool ok = merged || printerCanvas.Begin();
        if (!ok) {
            CustomMessage = "The printer could not be started.";
            LastError = kCustomMessage;
            ShowLastError();
        }
        for (int k = from; k <= to && ok; ++k) {
            // Pages are numbered along the rows: with 3 across, page 5 is row 1, column 1. The
            // drawing then moves up by one page height and left by one page width.
            const int row = (k - 1) / across, column = (k - 1) % across;
            PrintOffsetY = -(row * std::int32_t(doc.PageHigh));
            PrintOffsetX = -(column * std::int32_t(doc.PageWide));
            if (k != from) {
                if (merged) {
                    // The recording has to be closed before it can be played into the job's
                    // painter. A fresh picture follows, or the next page would repeat this one.
                    printerCanvas.end();
                    merged->painter->drawPicture(0, 0, mergedPage);
                    mergedPage = QPicture();
                    printerCanvas.setDevice(&mergedPage);
                    ok = merged->printer->newPage();
                } else {
                    ok = printer.newPage();
                }
            }
            SetDrawingTarget(&fBackBuffer);
            Draw();
            ++PagesPrinted;
        }
        printerCanvas.end();
        // Inside the loop a recorded page is played only when the next one starts, so the last
        // page is played here.
        if (merged)
            merged->painter->drawPicture(0, 0, mergedPage);
        Printing = false;
        PrinterPrinting = false;
        PrinterCanvas = nullptr;
        if (rememberedZoom != 0) {
            doc.ScaleFactor = rememberedZoom;
            doc.SetPageCount(across, down);
        }
    }
    ForceRedraw();
    SetScreenCursor(kCursorDefault);
    SetCursor(0);
}
