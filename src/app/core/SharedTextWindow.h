#pragma once

#include <string>
#include <string_view>

class TCodeDoc;

// The shared text window: the one text document that reports, imports and conversions write
// into. Every writer goes through PutTextInSharedTextWindow, so that the line ends, the choice of
// replacing or appending and the window's title come out the same whoever writes.

// The shared text document; with `make` a new Text window is opened first when none is open
// (through the frame's New Document item, not the command dispatch, so that a command being
// performed is not completed by it). Null when there is none and none could be made.
TCodeDoc *SharedTextWindow(bool make);

// The text imports read, with CR line ends, as the reports and imports keep text: that of the text
// window the user was last in (a text file the user opened is never the shared window: reports do
// not write into it), else the shared window's; empty without one.
std::string SharedTextWindowText();

enum class SharedTextPlacement {
    Replace,              // the text replaces the window's text
    AppendAfterLineBreak, // the window keeps its text; a line break (when it has text), then the text
    AppendAtEnd,          // the text goes right after the window's text
};

// Shows `text` (Windows-1252, CR or CR LF line ends) in the shared text window, making the
// window when none is open, and renews the window's title. False when no window could be had.
bool PutTextInSharedTextWindow(std::string_view text, SharedTextPlacement placement);

// Appends the text at the end of the shared text window (imports and conversions).
bool AppendToSharedTextWindow(const std::string &report);

// Brings the shared text window to the front; nothing when there is none.
void BringSharedTextWindowToFront();
