#include "entrydialogs/EntryDialogsParts.h"

#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/members/MemberDetailDialogs.h"

void RegisterEntryDialogsParts()
{
    RegisterDetailDialogDispatch();
    RegisterMemberDetailDialogs();
}
