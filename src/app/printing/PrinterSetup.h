#pragma once

#include <QPageLayout>

#include <functional>

class QPrinter;
class QWidget;

// The frame's one printer, the print and page set-up dialogs (through seams, so tests and batch
// runs can answer them), and the paper size the diagram pages are laid out on.

// The printer the Print Setup dialog configures and every print job uses.
QPrinter &SharedPrinter();
// False when there is nothing to print on.
bool HasPrinter();

// The print dialog; false when cancelled. Tests install a handler that answers.
using PrinterDialogHandler = std::function<bool(QPrinter &)>;
PrinterDialogHandler SetPrintDialogHandler(PrinterDialogHandler handler);
PrinterDialogHandler SetPageSetupDialogHandler(PrinterDialogHandler handler);
// With offerSelection the dialog also offers to print only the selection (text windows).
bool RunPrintDialog(QPrinter &printer, bool offerSelection = false);
bool RunPageSetupDialog(QPrinter &printer);

// The Print Setup command.
void DoPrinterSetup();
// The Paper Size command: the dialog, then ApplyPaperSize whichever button closed it.
void DoPaperSize();
// Print scales and the printer's page (entry 4 of the paper sizes, upright) from the printer.
void PrinterSetupPaperSize();
void PrinterSetupPaperSize(QPrinter &printer);
// The paper size to the active diagram document, or to every open one.
void ApplyPaperSize();
// The Print Diagrams and Tables command.
void DoPrintProject();

// Set while a clipboard document file is written or read; the printer is not queried then.
extern bool ClipboardFileBusy;
