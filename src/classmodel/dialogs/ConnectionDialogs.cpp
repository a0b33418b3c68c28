#include "classmodel/dialogs/ConnectionDialogs.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/dialogs/TAdaConnectionAttrDlg.h"
#include "classmodel/dialogs/TBoochConnectionAttributes.h"
#include "classmodel/dialogs/TConnectionAttributes.h"
#include "classmodel/dialogs/TJacobsonConnectionAttributes.h"
#include "classmodel/dialogs/TUMLConnectionAttributes.h"
#include "runtime/dialogs/DialogForm.h"

namespace {

constexpr std::int16_t kConnectionDialogsAdaLanguage = 6;

template <class Dialog>
ConnectionDialogBase *make(ERDPropertyHost &host, TConnection &connection, QWidget *parent)
{
    Dialog *dialog = nullptr;
    CreateDialogForm(dialog, host, connection, parent);
    return dialog;
}

} // namespace

ConnectionDialogBase *MakeConnectionDialog(ERDPropertyHost &host, TConnection &connection, std::int16_t language,
                                           QWidget *parent)
{
    switch (host.Method()) {
    case 5:
        return make<TBoochConnectionAttributes>(host, connection, parent);
    case 12:
        return make<TJacobsonConnectionAttributes>(host, connection, parent);
    case 26:
        if (language == kConnectionDialogsAdaLanguage)
            return make<TAdaConnectionAttrDlg>(host, connection, parent);
        return make<TUMLConnectionAttributes>(host, connection, parent);
    default:
        return make<TConnectionAttributes>(host, connection, parent);
    }
}
