#pragma once

#include <QRect>

#include <functional>

class QWidget;

// The tool windows (Clipboard, Team, Requirement Matrix, Project Scrapbook, Global Text Search)
// live hidden as windows of their own; shown, they become child windows of the main window.

// Makes the window a child of the main window's document area (a window of its own when there is
// no main window), restores it from minimised, shows it, brings it to the front, calls
// `whileShowing` (before the controls are listed) and lists its controls when that aid is on.
// A window made a child again comes back at the place and size it was put away with, moved (and
// if need be shrunk) so that it lies inside the document area.
void ShowToolWindow(QWidget *window, const std::function<void()> &whileShowing = {});
// Makes the window an ordinary window of its own again and hides it, keeping its place.
void HideToolWindow(QWidget *window);
// Places a shown tool window in the middle of the main window's document area (of the screen when
// it has its own window), its top left corner kept inside, so that as much of it as fits is seen.
void CentreToolWindow(QWidget *window);
// True while the window is shown, as a child of the main window or on its own.
bool ToolWindowVisible(const QWidget *window);

// Where the Glossary dialog opens: its remembered place, kept inside the desktop. An empty
// rectangle (nothing remembered, height 0) means the dialog's designed place. All values are
// 16-bit, as the options hold them.
QRect GlossaryDialogPlace(int top, int left, int width, int height, const QRect &desktop);
