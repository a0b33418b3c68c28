/*
 * Asks for print settings through one handler slot shared by the whole program, with Qt's own
 * dialog when the slot is empty, and prints a topic as a single picture.
 */
#include "help/window/HelpPrinting.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/render/HelpRender.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

HelpPrintDialogHandler &printDialogHandler()
{
    // Made on first use, so it exists however early a handler is installed.
    static HelpPrintDialogHandler handler;
    return handler;
}

} // namespace

HelpPrintDialogHandler SetHelpPrintDialogHandler(HelpPrintDialogHandler handler)
{
    // Moved out before the slot is overwritten, so the caller can put it back later.
    HelpPrintDialogHandler previous = std::move(printDialogHandler());
    printDialogHandler() = std::move(handler);
    return previous;
}

bool RunHelpPrintDialog(QPrinter &printer)
{
    if (const HelpPrintDialogHandler &handler = printDialogHandler())
        return handler(printer);
    QPrintDialog dialog(&printer, HelpDialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool PrintTopicPicture(QPrinter &printer, const TopicPage &page, const QString &title)
{
    printer.setDocName(title);
    const QImage picture = TopicPicture(page);
    QPainter canvas;
    if (!canvas.begin(&printer))
        return false;
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRect(0, 0, printer.width(), printer.height()), picture);
    return canvas.end();
}
