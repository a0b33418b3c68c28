#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/text/TabStops.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QAbstractButton;
class QListWidget;
class QTextEdit;
class QWidget;

// Helpers shared by the text windows and the dialogs with edits: the Edit commands, the Align and
// Shift commands, tab stops and fonts from the options, searching and moving the caret.
//
// A "text control" is a QLineEdit (single-line edit), a QPlainTextEdit (memo) or a QTextEdit (rich
// edit). Offsets count a line break as one character, as the rich edit's selection does.

// The text windows' own commands beside the Edit menu's (EditCommandNumbers.h).
enum TextCommand : CommandNumber {
    kAlignCmd = 900,
    kShiftLeftCmd = kShiftLeftCommand,
    kShiftRightCmd = kShiftRightCommand,
};

void DoEditCommand(CommandNumber command, QWidget *control);
void CopyTextToClipboard(const std::string &text);
void FilterControlText(QWidget *control, std::string_view allowed);
void ShiftSelectedLines(QWidget *edit, CommandNumber command);
void ExpandTabsToStops(std::string &text, const TabStops &stops);
void ExpandTabsToStops(std::string &text);
void SetRichEditTabs(QWidget *edit);
void ReapplyRichEditTabs(QWidget *edit);
void SetRichEditFont(QWidget *edit, int size, const std::string &fontName);
std::int32_t FindInTextBuffer(const char *buffer, std::int32_t size, std::string_view pattern, bool forward,
                              bool exactCase, std::int32_t start);
std::int32_t FindInControlText(QWidget *control, std::string_view pattern, std::int32_t start, bool exactCase,
                               bool forward);
void ScrollEditToEnd(QWidget *edit);
int EditLineFromChar(QWidget *edit, int offset);
int EditLineStart(QWidget *edit, int line);
void EnableBitBtn(QAbstractButton *button, bool enable);
void MoveListBoxItem(QListWidget *list, int &draggedIndex);
void ApplyNotesOptions(QWidget *edit);

// The control's text as single-byte characters, lines ended by CR alone.
std::string ControlTextBlock(const QWidget *control);
