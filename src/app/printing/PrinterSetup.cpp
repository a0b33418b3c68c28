#include "app/printing/PrinterSetup.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/options/AppOptions.h"
#include "app/printing/TPaperSizeDlg.h"
#include "app/printing/TPrintProjectDlg.h"
#include "app/services/AppHooks.h"
#include "app/services/DiagramDocumentApi.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "platform/CodePage.h"
#include "runtime/draw/DrawingState.h"

#include <memory>
#include <utility>

bool ClipboardFileBusy = false;

namespace {

constexpr std::int32_t kFallbackPrintScale = 8;

PrinterDialogHandler &printDialogHandler()
{
    static PrinterDialogHandler handler;
    return handler;
}

PrinterDialogHandler &pageSetupDialogHandler()
{
    static PrinterDialogHandler handler;
    return handler;
}

TDocument *activeDocument()
{
    TView *view = FrameForm ? FrameForm->GetActiveView() : nullptr;
    return view ? view->fDocument : nullptr;
}

bool isTextDocument(const TDocument *document)
{
    static const char *kinds[] = {"TEXT", "CODE", "BROW", "SPEC", "TEST"};
    return document && std::any_of(std::begin(kinds), std::end(kinds), [&](const char *k) {
               return document->itsFileType == k;
           });
}

QPageLayout::Orientation orientationOf(bool portrait)
{
    return portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void setUpDiagramPage(TDocument &document, platform::Printer &printer)
{
    DiagramDocumentApi *diagram = document.DiagramApi();
    if (!diagram)
        return;
    diagram->SetPageOrientation(printer.pageLayout().orientation() == QPageLayout::Portrait);
    diagram->SetupPrinterPage();
}

// The shared printer when the print module cannot be loaded: nothing is valid or painted, and a
// dialog asked for says why instead.
class UnavailablePrinter final : public platform::Printer {
public:
    explicit UnavailablePrinter(QString why) : m_why(std::move(why)) {}
    QPagedPaintDevice *device() override { return nullptr; }
    bool isValid() const override { return false; }
    int resolution() const override { return 0; }
    void setResolution(int) override {}
    QPageLayout pageLayout() const override { return m_layout; }
    bool setPageOrientation(QPageLayout::Orientation orientation) override
    {
        m_layout.setOrientation(orientation);
        return true;
    }
    bool setPageSize(const QPageSize &size) override
    {
        m_layout.setPageSize(size);
        return true;
    }
    bool newPage() override { return false; }
    void setDocName(const QString &) override {}
    QString printerName() const override { return {}; }
    PrintRange printRange() const override { return m_range; }
    void setPrintRange(PrintRange range) override { m_range = range; }
    int fromPage() const override { return 0; }
    int toPage() const override { return 0; }
    void setFromTo(int, int) override {}
    OutputFormat outputFormat() const override { return NativeFormat; }
    void setOutputFormat(OutputFormat) override {}
    QString outputFileName() const override { return {}; }
    void setOutputFileName(const QString &) override {}
    void resetToPrinterDefaults() override {}
    bool runPrintDialog(QWidget *, bool) override { return sayWhy(); }
    bool runPageSetupDialog(QWidget *) override { return sayWhy(); }

private:
    bool sayWhy() const
    {
        CustomMessage = platform::toCp1252(m_why);
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }

    QPageLayout m_layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()};
    PrintRange m_range = AllPages;
    QString m_why;
};

} // namespace

platform::Printer &SharedPrinter()
{
    static const std::unique_ptr<platform::Printer> printer = MakePrinterOrStandIn(platform::Printer::HighResolution);
    return *printer;
}

std::unique_ptr<platform::Printer> MakePrinterOrStandIn(platform::Printer::PrinterMode mode)
{
    std::unique_ptr<platform::Printer> made = platform::makePrinter(mode);
    if (made)
        return made;
    return std::make_unique<UnavailablePrinter>(platform::printingModuleError());
}

namespace {

PrinterQuery &printerQuery()
{
    static PrinterQuery query;
    return query;
}

} // namespace

bool HasPrinter()
{
    if (const PrinterQuery &query = printerQuery())
        return query();
    return SharedPrinter().isValid();
}

PrinterQuery SetPrinterQuery(PrinterQuery query)
{
    PrinterQuery previous = std::move(printerQuery());
    printerQuery() = std::move(query);
    return previous;
}

PrinterDialogHandler SetPrintDialogHandler(PrinterDialogHandler handler)
{
    PrinterDialogHandler previous = std::move(printDialogHandler());
    printDialogHandler() = std::move(handler);
    return previous;
}

PrinterDialogHandler SetPageSetupDialogHandler(PrinterDialogHandler handler)
{
    PrinterDialogHandler previous = std::move(pageSetupDialogHandler());
    pageSetupDialogHandler() = std::move(handler);
    return previous;
}

bool RunPrintDialog(platform::Printer &printer, bool offerSelection)
{
    if (const PrinterDialogHandler &handler = printDialogHandler())
        return handler(printer);
    return printer.runPrintDialog(FrameForm, offerSelection);
}

bool RunPageSetupDialog(platform::Printer &printer)
{
    if (const PrinterDialogHandler &handler = pageSetupDialogHandler())
        return handler(printer);
    return printer.runPageSetupDialog(FrameForm);
}

void PrinterSetupPaperSize(platform::Printer &printer)
{
    if (ClipboardFileBusy || !AppOptions)
        return;
    if (!printer.isValid() || printer.resolution() < 72) {
        // A resolution below 72 dpi would give a print scale of 0 and divide by it below.
        PrintScaleX = PrintScaleY = kFallbackPrintScale;
        LastError = 2880;
        return;
    }
    // Printers report one resolution for both directions.
    PrintScaleX = printer.resolution() / 72;
    PrintScaleY = printer.resolution() / 72;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    // Entry 4 always holds the page upright.
    const int width = portrait ? page.width() : page.height();
    const int height = portrait ? page.height() : page.width();
    PaperSizeType &entry = AppOptions->PaperSize[3];
    entry.XPixels = std::int16_t(std::min(width / PrintScaleX, std::int32_t(INT16_MAX)));
    entry.YPixels = std::int16_t(std::min(height / PrintScaleY, std::int32_t(INT16_MAX)));
}

void PrinterSetupPaperSize()
{
    PrinterSetupPaperSize(SharedPrinter());
}

void ApplyPaperSize()
{
    PrinterSetupPaperSize();
    if (!App || !AppOptions)
        return;
    platform::Printer &printer = SharedPrinter();
    if (AppOptions->ApplyPaperSizeToAll) {
        for (TDocument *document : App->fDocumentList) {
            if (IsDiagramDocument(document))
                setUpDiagramPage(*document, printer);
        }
    } else if (TDocument *document = activeDocument(); IsDiagramDocument(document)) {
        setUpDiagramPage(*document, printer);
    }
}

void DoPrinterSetup()
{
    if (!HasPrinter() || !AppOptions)
        return;
    platform::Printer &printer = SharedPrinter();
    TDocument *document = activeDocument();
    bool portrait = AppOptions->PrinterOrientation == TPrinterOrientation::poPortrait;
    if (DiagramDocumentApi *diagram = IsDiagramDocument(document) ? document->DiagramApi() : nullptr)
        portrait = diagram->PageOrientation();
    printer.setPageOrientation(orientationOf(portrait));
    if (!RunPageSetupDialog(printer))
        return;
    const bool chosenPortrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    const auto stored = chosenPortrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape;
    if (IsDiagramDocument(document))
        setUpDiagramPage(*document, printer);
    else
        AppOptions->PrinterOrientation = stored;
    if (isTextDocument(document) && App)
        App->RetitleWindows();
    LastError = 0;
    ApplyPaperSize();
    ShowLastError();
    LastError = 0;
}

void DoPaperSize()
{
    TPaperSizeDlg *dlg = nullptr;
    CreateDialogForm(dlg, FrameForm);
    dlg->exec();
    delete dlg;
    LastError = 0;
    ApplyPaperSize();
    ShowLastError();
    LastError = 0;
}

void DoPrintProject()
{
    TPrintProjectDlg *dlg = nullptr;
    CreateDialogForm(dlg, FrameForm);
    dlg->Init();
    if (dlg->exec() == QDialog::Accepted)
        dlg->OKBtnClick();
    delete dlg;
}
