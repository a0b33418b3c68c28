#pragma once

#include "platform/Printing.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class QWidget;

// The frame's one printer, the print and page set-up dialogs (through seams, so tests and batch
// runs can answer them), and the paper size the diagram pages are laid out on.

// The printer the Print Setup dialog configures and every print job uses. Without the print module
// it is a printer that is not valid, paints nothing and whose dialogs say why nothing prints.
platform::Printer &SharedPrinter();
// A printer of its own from the print module; without the module, one like the shared printer's.
std::unique_ptr<platform::Printer> MakePrinterOrStandIn(platform::Printer::PrinterMode mode);
// False when there is nothing to print on.
bool HasPrinter();
// Puts another answer in place of the printer query HasPrinter asks (tests say "no printer" or "a
// printer" with it); an empty one brings back the real query. Gives the one it replaced.
using PrinterQuery = std::function<bool()>;
PrinterQuery SetPrinterQuery(PrinterQuery query);

// The print dialog; false when cancelled. Tests install a handler that answers.
using PrinterDialogHandler = std::function<bool(platform::Printer &)>;
PrinterDialogHandler SetPrintDialogHandler(PrinterDialogHandler handler);
PrinterDialogHandler SetPageSetupDialogHandler(PrinterDialogHandler handler);
// With offerSelection the dialog also offers to print only the selection (text windows).
bool RunPrintDialog(platform::Printer &printer, bool offerSelection = false);
bool RunPageSetupDialog(platform::Printer &printer);

// The Print Setup command.
void DoPrinterSetup();
// The Paper Size command: the dialog, then ApplyPaperSize whichever button closed it.
void DoPaperSize();
// Print scales and the printer's page (entry 4 of the paper sizes, upright) from the printer.
void PrinterSetupPaperSize();
void PrinterSetupPaperSize(platform::Printer &printer);
// The paper size to the active diagram document, or to every open one.
void ApplyPaperSize();
// The Print Diagrams and Tables command.
void DoPrintProject();

// Set while a clipboard document file is written or read; the printer is not queried then.
extern bool ClipboardFileBusy;
