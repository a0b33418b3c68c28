/*
 * Holds the application's shared state, which starts with no windows or documents, plus a
 * write-failure flag changed through a reference and a coarse local-time clock.
 */
#include "app/AppGlobals.h"
#include "app/AppHooks.h"
#include "app/FrameworkOptions.h"

#include <QDateTime>

TApp *App = nullptr;
TFrameForm *FrameForm = nullptr;
TLibForm *LibForm = nullptr;
TDocument *SharedTextDocument = nullptr;
TDocument *ActiveDocument = nullptr;
std::uint32_t LastAutoSaveTime = 0;
std::int16_t TeamPollPeriod = 1;
bool TeamChangePending = false;
bool AskIDReusePending = false;
std::int16_t CurrentLanguage = 1;
SPoint LastMousePoint;

FrameworkOptions FrameworkSettings;
AppHooks Hooks;

bool &WriteFailedFlag()
{
    static bool failed = false;
    return failed;
}

std::uint32_t FrameworkTimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0));
    const qint64 seconds = epoch.secsTo(now);
    // Rounds down to a multiple of 8, so 1005 becomes 1000 and calls moments apart often agree.
    return std::uint32_t(seconds - seconds % 8);
}
