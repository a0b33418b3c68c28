#pragma once

#include "runtime/files/Folders.h"
#include "runtime/dialogs/InputState.h" // LastMousePoint
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TApp;
class TDocument;
class TFrameForm;
class TLibForm;

// The program's single instances and the process-wide state of start-up, idle loop and menus.
extern TApp *App;
extern TFrameForm *FrameForm;
extern TLibForm *LibForm;

extern TDocument *SharedTextDocument; // the report window's document, or nil
// Time stamp of the last auto-save check; 1 while an open, lock, save or auto-save runs.
extern std::uint32_t LastAutoSaveTime;
extern std::int16_t TeamPollPeriod; // seconds between team polls, 1 to 5
extern bool TeamChangePending;
extern bool AskIDReusePending;
extern std::int16_t CurrentLanguage; // target language code, 1 = C/C++
// ProjectFolderPath is kept by the runtime folders (runtime/files/Folders.h).
extern std::int16_t ScreenPixelsPerInch;

// Set by a document write that failed; Save All stops at the first failure.
bool &WriteFailedFlag();

// The time stamp of now: seconds since 1 January 1904, local time, in 8-second steps.
std::uint32_t FrameworkTimeStamp();
