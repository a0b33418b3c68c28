// The print module: Qt's print support behind platform::Printer, loaded on the first print.
#include "platform/Printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Wraps one QPrinter, so that the dialogs, the settings and the painting work on the same object:
// what the user accepts in a dialog is what the getters report and what device() paints with.
class QtPrinter final : public platform::Printer {
public:
    explicit QtPrinter(QPrinter::PrinterMode mode) : m_printer(mode) {}

    QPagedPaintDevice *device() override { return &m_printer; }
    bool isValid() const override { return m_printer.isValid(); }
    int resolution() const override { return m_printer.resolution(); }
    void setResolution(int dotsPerInch) override { m_printer.setResolution(dotsPerInch); }
    QPageLayout pageLayout() const override { return m_printer.pageLayout(); }
    bool setPageOrientation(QPageLayout::Orientation orientation) override
    {
        return m_printer.setPageOrientation(orientation);
    }
    bool setPageSize(const QPageSize &size) override { return m_printer.setPageSize(size); }
    bool newPage() override { return m_printer.newPage(); }
    void setDocName(const QString &name) override { m_printer.setDocName(name); }
    QString printerName() const override { return m_printer.printerName(); }
    PrintRange printRange() const override { return PrintRange(m_printer.printRange()); }
    void setPrintRange(PrintRange range) override { m_printer.setPrintRange(QPrinter::PrintRange(range)); }
    int fromPage() const override { return m_printer.fromPage(); }
    int toPage() const override { return m_printer.toPage(); }
    void setFromTo(int from, int to) override { m_printer.setFromTo(from, to); }
    OutputFormat outputFormat() const override { return OutputFormat(m_printer.outputFormat()); }
    void setOutputFormat(OutputFormat format) override { m_printer.setOutputFormat(QPrinter::OutputFormat(format)); }
    QString outputFileName() const override { return m_printer.outputFileName(); }
    void setOutputFileName(const QString &fileName) override { m_printer.setOutputFileName(fileName); }

    // Page size, duplex and colour mode come from the printer's own defaults, while orientation
    // and copy count are fixed: a printer set to landscape and 3 copies ends at portrait and 1.
    void resetToPrinterDefaults() override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(m_printer.printerName());
        m_printer.setPrinterName(m_printer.printerName());
        // A name that matches no known printer has no defaults to read, so the page settings stay
        // as they are.
        if (info.isNull())
            return;
        m_printer.setPageSize(info.defaultPageSize());
        m_printer.setDuplex(QPrinter::DuplexMode(info.defaultDuplexMode()));
        // Any default other than GrayScale becomes Color.
        m_printer.setColorMode(info.defaultColorMode() == QPrinter::GrayScale ? QPrinter::GrayScale : QPrinter::Color);
        m_printer.setPageOrientation(QPageLayout::Portrait);
        m_printer.setCopyCount(1);
    }

    bool runPrintDialog(QWidget *parent, bool offerSelection) override
    {
        // The dialog writes the user's choices into m_printer, so the page range is read through
        // printRange(), fromPage() and toPage() afterwards.
        QPrintDialog dialog(&m_printer, parent);
        if (offerSelection)
            dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
        return dialog.exec() == QDialog::Accepted;
    }

    bool runPageSetupDialog(QWidget *parent) override
    {
        QPageSetupDialog dialog(&m_printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPrinter m_printer;
};

// The casts in this class and in qvMakePrinter carry enum numbers across unchanged, so a differing
// value would silently select another mode, format or range; these checks stop the build instead.
static_assert(int(platform::Printer::HighResolution) == int(QPrinter::HighResolution));
static_assert(int(platform::Printer::PdfFormat) == int(QPrinter::PdfFormat));
static_assert(int(platform::Printer::PageRange) == int(QPrinter::PageRange));
static_assert(int(platform::Printer::CurrentPage) == int(QPrinter::CurrentPage));

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. The caller owns the
// returned printer; mode must be the number of a QPrinter::PrinterMode value.
extern "C" Q_DECL_EXPORT platform::Printer *qvMakePrinter(int mode)
{
    return new QtPrinter(QPrinter::PrinterMode(mode));
}
