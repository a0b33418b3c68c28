#include "entrydialogs/EntryDialogsParts.h"

#include <utility>

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/ada/AdaDialogsParts.h"
#include "entrydialogs/causal/CausalDialogsParts.h"
#include "entrydialogs/classdialogs/ClassDialogsParts.h"
#include "entrydialogs/codesettings/TScriptEditDlg.h"
#include "entrydialogs/custom/TCustomDetailDlog.h"
#include "entrydialogs/files/EntryFilesParts.h"
#include "entrydialogs/members/MemberDetailDialogs.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "entrydialogs/sql/SQLDetailDialogs.h"
#include "entrydialogs/sql/TEnhancedEntityDlog.h"
#include "entrydialogs/verify/TCstmDDVerifyDlg.h"
#include "runtime/text/HeaderTemplate.h"
#include "runtime/services/HeaderTemplateServices.h"

void RegisterEntryDialogsParts()
{
    RegisterDetailDialogDispatch();
    RegisterClassDialogs();
    RegisterMemberDetailDialogs();
    RegisterAdaDialogs();
    RegisterTypePickers();
    RegisterCustomDetailDialog();
    RegisterSQLTableDialogs();
    RegisterSQLDetailDialogs();
    // Header templates are edited in Script Edit; the file name prompt stays the runtime's.
    HeaderTemplateHooks.editText.Register(EditTextInScriptEdit);
    RegisterEntryFilesParts();
    RegisterCustomizeVerifyReportsDialog();
    RegisterCausalDialogs();
}
