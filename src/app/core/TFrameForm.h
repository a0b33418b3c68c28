#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <QByteArray>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class TColorGrid;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class TDocument;
class TDocumentWindow;
class TView;
struct MenuEntry;
struct ToolButtonEntry;
class QIcon;

// A plain box that shows even while Interactive is off.
void ShowPlainMessage(const std::string &text);

// The program's own picture, for its windows.
QIcon ProgramIcon();

// The main window: an MDI frame with the main menu and tool bar, the idle timer, the first
// activation and the close query. Creating it creates the application object.

class TFrameForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrameForm(QWidget *parent = nullptr);
    ~TFrameForm() override;

    // Menu items by number
    QAction *MenuItemForCommand(CommandNumber number) const;
    QAction *ItemByName(const QString &objectName) const;
    QMenu *SubmenuByCaption(const QString &caption) const;
    QMenu *TopMenu(const QString &objectName) const;
    QAction *ToolButton(const QString &objectName) const;
    void SetChecked(CommandNumber number, bool checked);

    // Menu setup and dispatch
    void MenuClick();
    void DisableCommands();
    void EnableSubmenus();
    static void EnableSubmenu(QMenu *submenu);
    void CommandClick(QAction *item);
    void DoSpeedBtn(QAction *button);
    void DispatchCommand(CommandNumber number);
    void SetupSpeedBtns();
    void DisableSpeedButtons();
    void NewFileClick();
    void CheckAddREALbasicStereotypes();

    // Windows
    TView *GetActiveView() const;
    QWidget *ActiveDocumentWindow() const;
    void AddDocumentWindow(TDocumentWindow *window);
    void BringToFront(QWidget *window);
    QMdiArea *MdiArea() const { return fMdiArea; }

    // New, open, window history, reopen and help (FrameDocuments.cpp)
    void NewChild(const std::string &itemName);
    bool NoScreenDocOpen() const;
    void OpenOld(const platform::FilePath &name, bool readOnly);
    void OpenOldByType(const platform::FilePath &name, const std::string &type, bool readOnly);
    // Reads a diagram file (by its extension) into a read-only document without a window, for
    // pictures of it; nil for another extension or a file that cannot be read. The caller owns
    // the document; it is not one of the open documents.
    std::unique_ptr<TDocument> OpenInvisibleReadonlyModel(const platform::FilePath &name);
    void OpenChild(bool readOnly);
    void OpenCode(bool readOnly);
    void BuildHistoryMenu();
    void DoHistoryWindowCmd(int entry);
    void BuildReopenMenu(QMenu *reopenMenu);
    void DoReopenCmd(int tag);
    // Puts a document window into the client area and makes it active; text windows go to the
    // top left.
    void ShowDocumentWindow(TDocumentWindow *window, bool topLeft = false);
    // Lists the windows inside the frame at the end of the Window menu, the active one checked;
    // choosing one brings it to the front.
    void BuildWindowList();
    QMenu *NewDeveloperPopupMenu() const { return fNewDeveloperPopupMenu; }
    QWidget *ColorGrid() const;
    // The tool bar's colour grid: a click picks a palette colour and sends command 130, which the
    // active view answers by recolouring its selection with ColorGridColor().
    void ColorGridMouseUp(int x, int y);
    void ShowColorGrid();
    bool ColorGridShown() const;
    int ColorGridPick() const { return fColorGridPick; } // palette number 1 to 32; 0 before the first
    SystemColor ColorGridColor() const;

    // Start-up, idle and shut-down
    void FormActivate();
    void ApplicationActivate();
    void ApplicationDeactivate();
    void DoIdle();
    void OpenLastProject();
    bool CloseQuery();
    void ExitCmdClick();
    void CloseCmdClick();

    // User tools: the Tools items of the Report menu, dialog tools and timer scripts. Each
    // handler takes the tool number its sender carries.
    void DoToolCmd(int tool);
    void DoDialogToolCmd(int tool);
    void DoDialogToolCmdLeft(int tool);
    void DoDialogToolLoadCmd(QWidget *dialog, int tool);
    void DoDialogToolClickCmd(QWidget *dialog, int tool);
    void DoDialogToolCloseCmd(QWidget *dialog, int tool);
    void DoToolScript(const std::string &script);
    void DoTimerScript();

    QTimer *Timer1() const { return fTimer; }
    bool fFirstTime = true;

    // The menu position after which the window history is listed.
    int fHistoryInsertIndex = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildNewDocumentPopup();
    QMenu *submenuFor(QMenu *top, std::string_view topCaption, std::string_view path);
    void runItemAction(const MenuEntry &entry, QAction *item);
    bool itemActionAvailable(const MenuEntry &entry) const;
    void enableOwnHandlerItems();
    void yieldMenuShortcuts(QMdiSubWindow &sub) const;

    QMdiArea *fMdiArea = nullptr;
    QToolBar *fToolbar = nullptr;
    TColorGrid *fColorGrid = nullptr;
    QAction *fColorGridItem = nullptr; // the grid's place on the tool bar, which shows or hides it
    int fColorGridPick = 0;
    QMenu *fNewDeveloperPopupMenu = nullptr;
    QTimer *fTimer = nullptr;
    QHash<CommandNumber, QAction *> fCommandItems;
    QList<QKeySequence> fMenuShortcuts;        // the keys the main menu's items claim
    QHash<QByteArray, QMenu *> fSubmenus;      // keyed by the caption path, "&Report|Generate|Code"
    QHash<QString, QMenu *> fSubmenuByCaption; // the first submenu made with each caption
    struct SubmenuState {
        QMenu *menu;
        int depth; // the bars in its path below the top menu
        bool lineStyle;
        bool ownHandler = false; // filled as it opens (Reopen)
    };
    std::vector<SubmenuState> fSubmenuOrder; // deepest first
    std::vector<QMenu *> fFollowingSubmenus; // those whose enabled state follows their items
    QMenu *fLineStyleMenu = nullptr;
    QHash<QString, QMenu *> fTopMenus;  // keyed by object name
    QHash<QString, QAction *> fButtons; // tool bar, by object name
    QList<QPair<const MenuEntry *, QAction *>> fOwnHandlerItems;
    QList<QAction *> fWindowListItems; // the Window menu's list of windows
    bool fClosing = false;
    QPointer<TDocumentWindow> fActiveWindow;
};
