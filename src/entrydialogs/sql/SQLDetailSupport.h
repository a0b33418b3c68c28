#pragma once

#include "runtime/records/QvTypes.h"

#include <QString>

#include <cstddef>
#include <string>

class QMenu;
class QPlainTextEdit;
class QWidget;

// Small pieces the SQL detail dialogs share: the Windows-1252 edge, entry texts (CR line ends) in
// plain-text boxes, and the edit menu of their code boxes.
namespace sqldetail {

QString toQ(const std::string &text);
std::string fromQ(const QString &text);
std::string cutTo(const std::string &text, std::size_t length);

// An entry text (lines ended by CR, or CR LF) shown in a box, and the box's text with CR line ends.
void SetBoxText(QPlainTextEdit *box, const std::string &text);
std::string BoxText(const QPlainTextEdit *box);
// The box's text as one detail value: its lines joined by a blank, so that a line break typed into
// a description can never start a stray line in the entry's detail section.
std::string BoxLine(const QPlainTextEdit *box);

// The entry's name after its first qualifier character ("'", ".", "$", "-"): ORDERS'CUST_ID gives
// CUST_ID; a name without one is given whole.
std::string MemberOf(const std::string &entryName);

// The edit menu (Undo, Cut, Copy, Paste, Select All, Paste Template) of a code or notes box, shown
// on its context-menu request; Paste Template inserts a text template of the current dictionary.
QMenu *AttachEditMenu(QPlainTextEdit *box, const char *menuName, bool withUndo);

// Shows the catalogue message (its caption and text).
void ShowMessage(MessageNumber number);
// Shows a message of our own under the catalogue's custom message.
void ShowText(const std::string &text);

} // namespace sqldetail
