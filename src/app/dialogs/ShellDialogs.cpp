/*
 * Connects the application's commands and hooks to the dialogs and windows that serve them.
 * RegisterShellDialogs only stores the handlers; a dialog is created when its handler runs, with
 * FrameForm as it is then. Modal dialogs are made, run and deleted within one call, while the
 * welcome window is kept between calls.
 */
#include "app/dialogs/ShellDialogs.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/services/AppHooks.h"
#include "app/options/OptionFile.h"
#include "app/printing/PrinterSetup.h"
#include "app/core/ToolWindows.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/dialogs/TAboutDlg.h"
#include "app/core/TPDFGuidesDlg.h"
#include "app/dialogs/TPreferencesDlg.h"
#include "app/dialogs/TWelcomeForm.h"
#include "app/search/TGlobalSearchDlg.h"
#include "app/services/ToolWindowServices.h"
#include "runtime/dialogs/DialogForm.h"

#include <QPointer>

namespace {

// The QPointer turns null when the form is destroyed, for example together with its parent, so the
// handlers below never use a dangling pointer and the next show makes a new form.
QPointer<TWelcomeForm> &welcomeForm()
{
    static QPointer<TWelcomeForm> form;
    return form;
}

template <class Dialog>
void showModal()
{
    Dialog *dlg = nullptr;
    CreateDialogForm(dlg, FrameForm);
    dlg->exec();
    delete dlg;
}

} // namespace

void ShowDocumentsAndGuides()
{
    showModal<TPDFGuidesDlg>();
}

void RegisterShellDialogs(TApp &app)
{
    Hooks.ShowPreferences.Register([] {
        TPreferencesDlg *dlg = nullptr;
        CreateDialogForm(dlg, FrameForm);
        // The answer is taken before the dialog is deleted; the command below needs it to decide
        // whether to read the options again.
        const bool ok = dlg->exec() == QDialog::Accepted;
        delete dlg;
        return ok;
    });
    app.RegisterCommand(cmdPreferences, [] {
        // Cancel undoes what the dialog's buttons changed directly in the options.
        if (!Hooks.ShowPreferences())
            Hooks.ReadOptions();
    });
    app.RegisterCommand(cmdAbout, [] { showModal<TAboutDlg>(); });
    app.RegisterCommand(cmdPrintSetup, [] { DoPrinterSetup(); });
    app.RegisterCommand(cmdPaperSize, [] { DoPaperSize(); });
    app.RegisterCommand(cmdPrintProject, [] { DoPrintProject(); });

    ToolWindowHooks.MakeGlobalSearchWindow.Register([](QWidget *owner) -> QWidget * {
        auto *window = new TGlobalSearchDlg(owner);
        window->Init();
        return window;
    });

    Hooks.ShowWelcomeWindow.Register([] {
        if (!welcomeForm())
            welcomeForm() = new TWelcomeForm(FrameForm);
        // A window inside the frame, like the tool windows: on its own the window manager puts it
        // wherever it likes (a corner of the screen).
        welcomeForm()->adjustSize();
        ShowToolWindow(welcomeForm());
        // Centring applies only if the form sits in a separate frame that has a parent. A 400 by
        // 300 frame in a 1000 by 700 area goes to (300, 200); a frame 1200 wide is first narrowed
        // to 1000.
        if (QWidget *frame = FrameWindowOf(welcomeForm()); frame != welcomeForm() && frame->parentWidget()) {
            const QRect area = frame->parentWidget()->rect();
            QRect place(QPoint(), frame->size().boundedTo(area.size()));
            place.moveCenter(area.center());
            frame->setGeometry(place);
        }
    });
    Hooks.CloseWelcomeWindow.Register([] {
        if (welcomeForm())
            HideToolWindow(welcomeForm());
    });
}
