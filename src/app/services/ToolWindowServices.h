#pragma once

#include "app/services/ServiceSlot.h"

#include <QPointer>
#include <QWidget>

// The five tool windows made at the frame's first activation and hidden until asked for. Each is
// made by the subsystem that owns it through a registered maker; a window without a maker is
// simply not there, and the menus treat it as absent.
enum class ToolWindowKind { Clipboard, Team, Matrix, Scrapbook, GlobalSearch };

struct ToolWindowServices {
    ServiceSlot<QWidget *(QWidget *owner)> MakeClipboardWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeTeamWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeMatrixWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeScrapbookWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeGlobalSearchWindow;
};

extern ToolWindowServices ToolWindowHooks;

extern QPointer<QWidget> ClipboardWindow;
extern QPointer<QWidget> TeamWindow;
extern QPointer<QWidget> MatrixWindow;
extern QPointer<QWidget> ScrapbookWindow;
extern QPointer<QWidget> GlobalSearchWindow;

// Makes each registered tool window that does not exist yet, as a normal hidden window.
void MakeToolWindows(QWidget *owner);
