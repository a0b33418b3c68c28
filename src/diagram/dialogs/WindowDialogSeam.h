#pragma once

#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "runtime/dialogs/DialogForm.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMultiDoc;

// How a diagram window's dialogs are shown: modally by default; tests install a runner that
// answers them. A runner returns the dialog's result (1 OK, 0 Cancel, or the dialog's own code).
using WindowDialogRunner = std::function<int(QDialog &)>;

// One kind's way of showing its window's dialogs: through the installed runner, else modally.
// Each kind keeps one, behind its own Set...DialogRunner and Run...Dialog.
class WindowDialogSeam {
public:
    // What the modal default returns. Some kinds' dialogs end with codes of their own (the Bar
    // Properties buttons, the generation dialogs' Generate buttons), which the caller reads; the
    // others' callers know only OK (1) and anything else (0).
    enum class Modal : std::uint8_t { DialogCode, AcceptedOrNot };

    explicit WindowDialogSeam(Modal modal) : fModal(modal) {}

    // Installs a runner and returns the one it replaces (an empty one restores the modal default).
    WindowDialogRunner Install(WindowDialogRunner runner);
    int Run(QDialog &dialog) const;

private:
    WindowDialogRunner fRunner;
    Modal fModal;
};

// "Customize Verify Reports" (538) of a kind whose dialog fills its boxes from the document and
// stores them back. On OK a change is counted and every box stored; an error met on the way is
// shown once the dialog is gone, and the diagram redrawn.
void RunVerifySwitchDialog(TMultiDoc &document, std::unique_ptr<QDialog> dialog, const WindowDialogSeam &seam,
                           const std::function<void()> &fill, const std::function<void()> &store);

template <class Dialog, class Document>
void RunCustomizeVerifyDialog(Document &document, const WindowDialogSeam &seam)
{
    Dialog *dialog = nullptr;
    CreateDialogForm(dialog, document.fMainForm);
    RunVerifySwitchDialog(
        document, std::unique_ptr<QDialog>(dialog), seam, [dialog, &document] { dialog->Fill(document); },
        [dialog, &document] { dialog->Store(document); });
}

// Counts a kind keeps outside its shapes, shown after the shape counts.
using DocumentCountsExtra = std::function<void(TDocumentSizeDlg &dialog)>;

// "Size & Location" (853) of a kind: the form named objectName with the kind's rows.
void ShowDocumentSizeDialog(TMultiDoc &document, const char *objectName, const std::vector<DocumentCountRow> &rows,
                            const WindowDialogSeam &seam, const DocumentCountsExtra &extra = {});
// The count that dialog shows after a label; -1 for an unknown label.
int DocumentSizeDialogCount(TMultiDoc &document, const char *objectName, const std::vector<DocumentCountRow> &rows,
                            const char *label, const DocumentCountsExtra &extra = {});

// "Default Background Color" (1851) of a kind: the form named objectName with the kind's swatches.
void ShowDefaultBackgroundDialog(TMultiDoc &document, const char *objectName,
                                 const std::vector<BackgroundSwatchRow> &rows, const WindowDialogSeam &seam);
