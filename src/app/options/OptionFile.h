#pragma once

#include "app/options/AppOptions.h"

#include <QRect>
#include <QString>
#include <string>

class QWidget;

// The option file: one XML file per user ("QuorvanePreferences") that carries AppOptions between
// runs. It is rewritten whole at every write, atomically, and readable only by its owner.

// The option file's path as stored text (LocalFileName reads it; platform::FilePath::inMessage gives it).
extern std::string OptionFileName;
// The option file on this machine: the exact path the system gave when OptionFileName came from
// the per-user folder (a home folder's name may lie outside Windows-1252), else OptionFileName's.
QString OptionFileLocalPath();
extern std::string ChosenUserName; // the user picked from the user list, at most 20 characters

// Set when an option file named as ours turned out to hold something else: the program ends once
// start-up (or the current event) is over, and that file is never overwritten.
extern bool OptionFileEndRequested;

// The start-up sequence: creates the options, recovers a missing option file from its ".OLD"
// copy, offers the user list, reads and stamps the options. It writes them only when they must be
// kept at once (a first start's answers, a recovered copy, a file the reader passed over something
// in); a returning user's changes are written by the next WriteOptions, at the latest at the end.
// The caller then sets the visible features, builds the code-file filter and the Reopen menu and
// applies HintPause.
void CheckOptionFile();
void ReadOptions();
// True for a file that holds something other than this program's options (ReadOptions would
// refuse it); a missing or empty file is not foreign.
bool IsForeignOptionFile(const std::string &file);
// Takes the main window's place into the options and writes the file. Nothing is written when the
// file already holds these options, private to its owner. False when nothing could be written
// (the reason has been shown).
bool WriteOptions();
void PositionWindow();
void AskToConfigureBrowser();

// Where a stored window place ends up on a desktop (the union of all monitors). Negative stored
// places are moved to 0 in the options when there is one monitor.
QRect PlaceStoredWindow(AppOptionsRecType &options, const QRect &desktop, int monitorCount);

// Registers the option file with the application framework's hooks (start-up check, reading,
// writing, a ".INI" argument) and keeps the framework's own settings in step with AppOptions.
// Called once before the main window is made.
void RegisterOptionFileHooks();
