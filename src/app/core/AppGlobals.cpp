/*
 * Holds the process-wide state with its starting values, and passes on the runtime's write-failure
 * flag and clock.
 */
#include "app/core/AppGlobals.h"

#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/text/TimeStamp.h"

#include <QDateTime>

TApp *App = nullptr;
TFrameForm *FrameForm = nullptr;
TLibForm *LibForm = nullptr;
TDocument *SharedTextDocument = nullptr;
std::uint32_t LastAutoSaveTime = 0;
std::int16_t TeamPollPeriod = 1;
bool TeamChangePending = false;
bool AskIDReusePending = false;
std::int16_t CurrentLanguage = 1;

// Gives a reference, so callers read and set the shared WriteFailed itself, not a copy.
bool &WriteFailedFlag()
{
    return WriteFailed;
}

std::uint32_t FrameworkTimeStamp()
{
    std::uint32_t stamp = 0;
    CurrentTimeStamp(stamp);
    return stamp;
}
