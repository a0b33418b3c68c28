#pragma once

#include "app/services/NotAvailable.h"

#include <QPointer>
#include <cstdint>

class QDialog;
#include <QWidget>

// The five tool windows, each made (hidden) when first shown or first asked for, by the subsystem
// that owns it through a registered maker; a window without a maker is simply not there, and the
// menus treat it as absent. A start-up pays for none of them.
enum class ToolWindowKind { Clipboard, Team, Matrix, Scrapbook, GlobalSearch };

struct ToolWindowServices {
    ServiceSlot<QWidget *(QWidget *owner)> MakeClipboardWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeTeamWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeMatrixWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeScrapbookWindow;
    ServiceSlot<QWidget *(QWidget *owner)> MakeGlobalSearchWindow;

    // What showing the Team and Requirement Matrix windows needs of their subsystems.
    ServiceSlot<void()> SetTeamButtons;      // the Team window's buttons
    ServiceSlot<void()> InitMatrixWindow;    // for the current requirement document
    ServiceSlot<void()> ClearMatrixDocument; // the window is hidden
    // The modal dictionary tool dialogs of the Dictionary menu, for the current dictionary. The
    // glossary dialog is made (through CreateDialogForm) and initialised; the caller places,
    // shows and frees it.
    ServiceSlot<QDialog *()> MakeGlossaryDialog;
    ServiceSlot<void()> ShowCompareDictionary;
    ServiceSlot<void(std::int16_t kind)> ShowTypesDialog; // 0 data types, 1 stereotypes
};

extern ToolWindowServices ToolWindowHooks;

extern QPointer<QWidget> ClipboardWindow;
extern QPointer<QWidget> TeamWindow;
extern QPointer<QWidget> MatrixWindow;
extern QPointer<QWidget> ScrapbookWindow;
extern QPointer<QWidget> GlobalSearchWindow;

// The window the tool windows belong to (the frame, at its first activation). Each is made when
// first shown, or when first asked for by name (a project reopening it, a copy drawing its picture
// into the clipboard window), by MakeToolWindow; until then its pointer above is null.
void SetToolWindowOwner(QWidget *owner);
// The tool window of `kind`, made (hidden) if it does not exist yet; null without a maker.
QWidget *MakeToolWindow(ToolWindowKind kind);
// Whether the tool window of `kind` exists or can be made: its menu item is offered then.
bool ToolWindowOffered(ToolWindowKind kind);
