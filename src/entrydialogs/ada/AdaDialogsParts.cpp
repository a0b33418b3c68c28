#include "entrydialogs/ada/AdaDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/ada/AdaClassPage.h"
#include "entrydialogs/ada/AdaMemberDialogs.h"
#include "entrydialogs/ada/TSelectAdaPackageDlg.h"

#include <QApplication>

namespace {

QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

DetailDialogResult showAttribute(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TAdaAttrDlg dialog(owner());
    dialog.Init(dictionary, request.EntryID);
    return {dialog.exec() == QDialog::Accepted, {}};
}

DetailDialogResult showOperation(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    TAdaOperIntfDlog dialog(owner());
    dialog.Init(dictionary, request.EntryName, request.EntryID);
    return {dialog.exec() == QDialog::Accepted, {}};
}

constexpr std::int16_t kAdaLanguage = 6;

} // namespace

void RegisterAdaDialogs()
{
    RegisterDetailDialog(DetailDialog::AdaAttribute, showAttribute);
    RegisterDetailDialog(DetailDialog::AdaOperation, showOperation);
    DictionaryCommandHooks.SelectAdaPackage.Register(SelectAdaPackage);
    SetClassPageExtension(kAdaLanguage, [] { return std::make_unique<AdaClassPage>(); });
}
