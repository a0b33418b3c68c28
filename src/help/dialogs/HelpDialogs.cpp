#include "help/dialogs/HelpDialogs.h"

#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/TFontDlg.h"

#include <memory>

QWidget *HelpDialogParent()
{
    return HelpForm;
}

QString ChooseOpenFile(const QString &initial, const QString &filter)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Open");
    request.folder = initial;
    request.filter = filter;
    const QStringList chosen = RunFileDialog(request);
    return chosen.isEmpty() ? initial : chosen.first();
}

bool ChooseDefaultFont(std::int16_t &size, QString &name)
{
    TFontDlg *dlg = nullptr;
    std::unique_ptr<TFontDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->setWindowTitle(QStringLiteral("Default Fonts"));
    dlg->Init(size, name);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    size = dlg->fSampleSize;
    name = dlg->fSampleName;
    return true;
}
