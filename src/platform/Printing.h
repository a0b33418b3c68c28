#pragma once

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QString>

#include <memory>

class QWidget;

namespace platform {

// A printer and its dialogs. Qt's print support lives in a module of its own (qv_print) that is
// loaded when the first printer is made: a start that prints nothing neither loads nor relocates it.
// The calls are those of Qt's printer, with its enumerations' values.
class Printer {
public:
    enum PrinterMode { ScreenResolution, PrinterResolution, HighResolution };
    enum OutputFormat { NativeFormat, PdfFormat };
    enum PrintRange { AllPages, Selection, PageRange, CurrentPage };

    virtual ~Printer() = default;
    // What a painter draws the pages on.
    virtual QPagedPaintDevice *device() = 0;
    virtual bool isValid() const = 0;
    virtual int resolution() const = 0;
    virtual void setResolution(int dotsPerInch) = 0;
    virtual QPageLayout pageLayout() const = 0;
    virtual bool setPageOrientation(QPageLayout::Orientation orientation) = 0;
    virtual bool setPageSize(const QPageSize &size) = 0;
    virtual bool newPage() = 0;
    virtual void setDocName(const QString &name) = 0;
    virtual QString printerName() const = 0;
    virtual PrintRange printRange() const = 0;
    virtual void setPrintRange(PrintRange range) = 0;
    virtual int fromPage() const = 0;
    virtual int toPage() const = 0;
    virtual void setFromTo(int from, int to) = 0;
    virtual OutputFormat outputFormat() const = 0;
    virtual void setOutputFormat(OutputFormat format) = 0;
    virtual QString outputFileName() const = 0;
    virtual void setOutputFileName(const QString &fileName) = 0;
    // The chosen printer's own defaults again (paper, duplex, colour), upright, one copy.
    virtual void resetToPrinterDefaults() = 0;
    // The system's print dialog, and its page set-up dialog; false when cancelled. With
    // offerSelection the print dialog also offers to print only the selection.
    virtual bool runPrintDialog(QWidget *parent, bool offerSelection) = 0;
    virtual bool runPageSetupDialog(QWidget *parent) = 0;
};

// Null when the print module cannot be loaded: printingModuleError() says why.
std::unique_ptr<Printer> makePrinter(Printer::PrinterMode mode = Printer::ScreenResolution);
// Empty once the module has loaded (or before it was first needed); else why it could not load.
QString printingModuleError();
// The only folder the module is looked for in from now on (tests point it at one without it); empty
// for the usual places. The next printer looks for the module again.
void setPrintingModuleFolder(const QString &folder);

} // namespace platform

// The module's entry point, looked up by name.
using QvMakePrinterFunction = platform::Printer *(*)(int mode);
inline constexpr const char *kQvMakePrinter = "qvMakePrinter";
