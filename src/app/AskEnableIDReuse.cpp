/*
 * Offers to lift the NoReuseIDs option when a request is pending, and saves the options only after
 * a yes.
 */
#include "app/AskEnableIDReuse.h"

#include "app/AppGlobals.h"
#include "app/AppOptions.h"
#include "app/OptionFile.h"
#include "runtime/MsgB.h"

namespace {

constexpr MessageNumber kEnableReuseIDs = 2879;

} // namespace

void AskEnableIDReuse()
{
    if (!AppOptions || !AppOptions->NoReuseIDs || !AskIDReusePending)
        return;
    // Cleared before asking, so a no also uses up the request.
    AskIDReusePending = false;
    if (AskYesNo(kEnableReuseIDs)) {
        AppOptions->NoReuseIDs = false;
        WriteOptions();
    }
}
