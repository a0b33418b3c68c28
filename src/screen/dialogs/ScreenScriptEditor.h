#pragma once

#include <QString>

#include <string>

class QMenu;
class QPlainTextEdit;
class QWidget;

// Where "Paste Template" puts the chosen template: in place of the whole script (buttons and
// fields) or in place of the selection at the caret (menus).
enum class ScriptTemplatePlace { WholeScript, AtCaret };

// The calculations editor of the widget dialogs with its context menu (edit commands, Align,
// Shift Left/Right, Paste Template, Insert Script Tag...).
QPlainTextEdit *MakeScreenScriptEditor(QWidget *parent,
                                       ScriptTemplatePlace templatePlace = ScriptTemplatePlace::WholeScript);
// Stored widget texts keep each line break as "|": these turn them into lines and back.
QString BarsToLines(const std::string &stored);
std::string LinesToBars(const QString &shown);
