/*
 * Shows a diagram window's dialogs through one seam: Run hands a dialog to the installed runner,
 * or executes it modally when there is none. The verify, size and background functions all pass
 * their dialog to Run and destroy it before they return. DocumentSizeDialogCount reads its number
 * from the same size dialog without showing it.
 */
#include "diagram/dialogs/WindowDialogSeam.h"

#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"

#include <utility>

WindowDialogRunner WindowDialogSeam::Install(WindowDialogRunner runner)
{
    WindowDialogRunner previous = std::move(fRunner);
    fRunner = std::move(runner);
    return previous;
}

int WindowDialogSeam::Run(QDialog &dialog) const
{
    if (fRunner)
        return fRunner(dialog);
    const int result = dialog.exec();
    // A dialog that ends with 3 returns 3 under DialogCode, but 0 under AcceptedOrNot.
    if (fModal == Modal::DialogCode)
        return result;
    return result == QDialog::Accepted ? 1 : 0;
}

void RunVerifySwitchDialog(TMultiDoc &document, std::unique_ptr<QDialog> dialog, const WindowDialogSeam &seam,
                           const std::function<void()> &fill, const std::function<void()> &store)
{
    // LastError is shared, so a value left from earlier work would otherwise be shown as this
    // dialog's error.
    LastError = 0;
    fill();
    if (seam.Run(*dialog) == 1) {
        document.BumpChangeCount();
        store();
    }
    // The fill and store made by RunCustomizeVerifyDialog hold a plain pointer to this dialog, so
    // neither may be called after this.
    dialog.reset();
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

void ShowDocumentSizeDialog(TMultiDoc &document, const char *objectName, const std::vector<DocumentCountRow> &rows,
                            const WindowDialogSeam &seam, const DocumentCountsExtra &extra)
{
    TDocumentSizeDlg *dialog = nullptr;
    CreateDialogForm(dialog, objectName, rows, document.fMainForm);
    dialog->Init(document);
    if (extra)
        extra(*dialog);
    seam.Run(*dialog);
    delete dialog;
}

int DocumentSizeDialogCount(TMultiDoc &document, const char *objectName, const std::vector<DocumentCountRow> &rows,
                            const char *label, const DocumentCountsExtra &extra)
{
    TDocumentSizeDlg dialog(objectName, rows);
    dialog.Init(document);
    if (extra)
        extra(dialog);
    return dialog.CountShown(QString::fromLatin1(label));
}

void ShowDefaultBackgroundDialog(TMultiDoc &document, const char *objectName,
                                 const std::vector<BackgroundSwatchRow> &rows, const WindowDialogSeam &seam)
{
    TDefaultBackgroundDlg *dialog = nullptr;
    CreateDialogForm(dialog, document, objectName, rows, document.fMainForm);
    seam.Run(*dialog);
    delete dialog;
}
