#include "entrydialogs/EntryDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/ClassDialogsParts.h"
#include "entrydialogs/custom/TCustomDetailDlog.h"
#include "entrydialogs/files/EntryFilesParts.h"
#include "entrydialogs/members/MemberDetailDialogs.h"
#include "entrydialogs/pickers/TypePickers.h"

void RegisterEntryDialogsParts()
{
    RegisterDetailDialogDispatch();
    RegisterClassDialogs();
    RegisterMemberDetailDialogs();
    RegisterTypePickers();
    RegisterCustomDetailDialog();
    RegisterEntryFilesParts();
}
