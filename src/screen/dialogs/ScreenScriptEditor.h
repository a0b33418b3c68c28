#pragma once

#include <QString>

#include <string>

class QMenu;
class QPlainTextEdit;
class QWidget;

// The calculations editor of the widget dialogs with its context menu (edit commands, Align,
// Shift Left/Right, Paste Template, Insert Script Tag...).
QPlainTextEdit *MakeScreenScriptEditor(QWidget *parent);
// Stored widget texts keep each line break as "|": these turn them into lines and back.
QString BarsToLines(const std::string &stored);
std::string LinesToBars(const QString &shown);
