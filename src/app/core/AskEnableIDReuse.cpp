/*
 * Puts the ID reuse question to the user and stores a Yes.
 */
#include "app/core/AskEnableIDReuse.h"

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kEnableReuseIDs = 2879;

} // namespace

void AskEnableIDReuse()
{
    if (!AppOptions || !AppOptions->NoReuseIDs || !AskIDReusePending)
        return;
    // Cleared before asking, so a No also uses up the request.
    AskIDReusePending = false;
    if (AskYesNo(kEnableReuseIDs)) {
        AppOptions->NoReuseIDs = false;
        WriteOptions();
    }
}
