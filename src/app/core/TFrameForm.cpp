#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/GreyItemHints.h"
#include "app/core/LazyIcon.h"
#include "app/core/MenuEnabling.h"
#include "app/core/MenuTable.h"
#include "app/core/TApp.h"
#include "app/core/ToolBarPictures.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TView.h"
#include "app/core/WindowWithView.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/InputGuards.h"
#include "app/core/TPDFGuidesDlg.h"
#include "app/services/DictionaryServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kIdleInterval = 200; // ms

QString submenuObjectName(const QString &caption)
{
    QString name;
    for (QChar c : caption) {
        if (c.isLetterOrNumber())
            name += c;
    }
    return name + QStringLiteral("Menu");
}

} // namespace

void ShowPlainMessage(const std::string &text)
{
    MessageBoxHandler handler = SetMessageBoxHandler(nullptr);
    SetMessageBoxHandler(handler);
    if (handler)
        handler({BoxKind::Information, {}, text});
}

// --- Enabling of numbered items ------------------------------------------------------------------

void EnableCommand(CommandNumber number, bool enabled)
{
    if (QAction *item = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr)
        item->setEnabled(enabled);
}

void EnableCheckCommand(CommandNumber number, bool enabled, bool checked)
{
    if (QAction *item = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr) {
        item->setEnabled(enabled);
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

void SetCommandCaption(CommandNumber number, const std::string &caption)
{
    if (QAction *item = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr)
        item->setText(platform::fromCp1252(caption));
}

// --- Creation -----------------------------------------------------------------------------------

TFrameForm::TFrameForm(QWidget *parent) : QMainWindow(parent)
{
    FrameForm = this;
    InstallInputGuards();
    setObjectName(QStringLiteral("FrameForm"));
    setWindowTitle(QStringLiteral("Quorvane"));
    resize(1024, 700);
    // Every window of the program, the frame's children and its dialogs, shows the program's own
    // picture rather than the toolkit's. It is drawn when a window first shows it, once for all,
    // at the sizes ProgramIcon draws.
    const QIcon icon = LazyIcon(ProgramIcon, {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)});
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);

    fMdiArea = new QMdiArea(this);
    fMdiArea->setObjectName(QStringLiteral("MdiArea"));
    // The area watches every event of the program, for Ctrl+Tab among its windows and for the
    // program's activation; until a window comes into it there is nothing for it to do with them,
    // so its watch starts with the first window (eventFilter), not with the start.
    QCoreApplication::instance()->removeEventFilter(fMdiArea);
    fMdiArea->viewport()->installEventFilter(this);
    setCentralWidget(fMdiArea);
    connect(fMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (sub)
            yieldMenuShortcuts(*sub);
        auto *window = sub ? qobject_cast<TDocumentWindow *>(sub->widget()) : nullptr;
        if (window != fActiveWindow) {
            if (fActiveWindow)
                fActiveWindow->FormDeactivate();
            fActiveWindow = window;
            if (window)
                window->FormActivate();
        }
        // A document window sets up the tool bar as it activates; another window with a view (a
        // state table) needs it done here, or the buttons and the colour grid keep the last
        // window's state.
        if (sub && !window && dynamic_cast<const WindowWithView *>(sub->widget()))
            SetupSpeedBtns();
    });

    buildMenus();
    buildToolBar();
    buildNewDocumentPopup();

    fTimer = new QTimer(this);
    fTimer->setObjectName(QStringLiteral("Timer1"));
    fTimer->setInterval(kIdleInterval);
    connect(fTimer, &QTimer::timeout, this, &TFrameForm::DoIdle);
    fTimer->start();

    // FormCreate: the application object comes up with the frame.
    fFirstTime = true;
    AskIDReusePending = true;
    App = new TApp;
    App->IApp();
}

TFrameForm::~TFrameForm()
{
    fTimer->stop();
    // Document windows go first: their documents leave the application's list as they go.
    for (QMdiSubWindow *sub : fMdiArea->subWindowList())
        delete sub;
    if (App) {
        App->Free();
        delete App;
        App = nullptr;
    }
    if (FrameForm == this)
        FrameForm = nullptr;
}

// The submenu at the caption path `path` ("Generate|Code") below `top`, made with the submenus
// above it when first asked for. The table's texts are read where they stand: a caption becomes a
// QString only where a submenu or an item is made.
QMenu *TFrameForm::submenuFor(QMenu *top, std::string_view topCaption, std::string_view path)
{
    if (path.empty())
        return top;
    QByteArray key;
    key.reserve(qsizetype(topCaption.size() + 1 + path.size()));
    key.append(topCaption.data(), qsizetype(topCaption.size())).append('|').append(path.data(), qsizetype(path.size()));
    if (QMenu *known = fSubmenus.value(key))
        return known;
    const std::size_t bar = path.rfind('|');
    QMenu *parent = bar == std::string_view::npos ? top : submenuFor(top, topCaption, path.substr(0, bar));
    const std::string_view caption = bar == std::string_view::npos ? path : path.substr(bar + 1);
    const QString text = QString::fromLatin1(caption.data(), qsizetype(caption.size()));
    QMenu *sub = parent->addMenu(text);
    sub->setObjectName(submenuObjectName(text));
    GreyItemHints::Attach(sub);
    fSubmenus.insert(key, sub);
    fSubmenuOrder.push_back({sub, int(std::count(path.begin(), path.end(), '|')), text == QLatin1String("Line Style")});
    if (!fSubmenuByCaption.contains(text))
        fSubmenuByCaption.insert(text, sub);
    return sub;
}

void TFrameForm::buildMenus()
{
    std::vector<std::pair<std::string_view, QMenu *>> tops;
    for (const ::TopMenu &top : TopMenus()) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(top.caption));
        menu->setObjectName(QString::fromLatin1(top.objectName));
        GreyItemHints::Attach(menu);
        connect(menu, &QMenu::aboutToShow, this, &TFrameForm::MenuClick);
        if (menu->objectName() == QLatin1String("WindowMenu"))
            connect(menu, &QMenu::aboutToShow, this, &TFrameForm::BuildWindowList);
        tops.emplace_back(top.caption, menu);
        fTopMenus.insert(menu->objectName(), menu);
    }

    for (const MenuEntry &entry : MainMenuTable()) {
        const std::string_view topCaption(entry.menu);
        const auto topIt = std::find_if(tops.cbegin(), tops.cend(),
                                        [&](const auto &t) { return t.first == topCaption; });
        QMenu *top = topIt == tops.cend() ? nullptr : topIt->second;
        const std::string_view path(entry.path);
        const std::size_t bar = path.rfind('|');
        const std::string_view above = bar == std::string_view::npos ? std::string_view() : path.substr(0, bar);
        QAction *item = nullptr;

        if (entry.action == ItemAction::SubmenuCommand || entry.action == ItemAction::Reopen) {
            QMenu *sub = submenuFor(top, topCaption, path);
            if (entry.objectName)
                sub->setObjectName(QString::fromLatin1(entry.objectName));
            item = sub->menuAction();
            item->setData(int(entry.number));
            // The menu setup leaves these to their owners: until an owner offers one, it is off.
            if (KeptByDisableCommands(entry.number))
                item->setEnabled(false);
            if (entry.action == ItemAction::Reopen) {
                // Built when the menu holding it opens too: an empty submenu never opens, so a
                // list that was empty at start-up would never show the files opened since.
                const auto build = [sub] { Hooks.BuildReopenMenu(sub); };
                QMenu *holder = submenuFor(top, topCaption, above);
                connect(holder, &QMenu::aboutToShow, this, build);
                connect(sub, &QMenu::aboutToShow, this, build);
                fOwnHandlerItems.append({&entry, item});
            }
        } else {
            QMenu *parent = submenuFor(top, topCaption, above);
            const std::string_view caption = bar == std::string_view::npos ? path : path.substr(bar + 1);
            // Made whole before it joins its menu: every change to an item in a menu is news the
            // menu takes in, and these are not news to anyone yet.
            item = new QAction(QString::fromLatin1(caption.data(), qsizetype(caption.size())), parent);
            if (entry.objectName)
                item->setObjectName(QString::fromLatin1(entry.objectName));
            if (entry.shortcut) {
                // The table's keys are written as Qt's portable text, which reads without the
                // translated key names that the native form looks through first.
                item->setShortcut(
                    QKeySequence::fromString(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText));
                fMenuShortcuts.append(item->shortcut());
            }
            item->setData(int(entry.number));
            // The menu setup leaves these to their owners: until an owner offers one, it is off.
            // Every other numbered item is turned off by the first menu setup, which the frame runs
            // before it is shown, and on again when it is offered: made off here, it is not news
            // to its menu twice.
            if (KeptByDisableCommands(entry.number) || (entry.number != 0 && !NeverDisabled(entry.number)))
                item->setEnabled(false);
            if (entry.action == ItemAction::Command)
                connect(item, &QAction::triggered, this, [this, item] { CommandClick(item); });
            else
                connect(item, &QAction::triggered, this, [this, &entry, item] { runItemAction(entry, item); });
            parent->addAction(item);
            if (entry.number == 408)
                fHistoryInsertIndex = int(parent->actions().size());
        }
        if (entry.number != 0 && !NeverDisabled(entry.number))
            fCommandItems.insert(entry.number, item);
        if (entry.number == 0 || NeverDisabled(entry.number) || entry.number == cmdOpenCode)
            fOwnHandlerItems.append({&entry, item});
    }

    // What every menu setup walks is found once: inner submenus first, so that a submenu holding
    // only greyed submenus is greyed too, and those whose state follows their items.
    std::stable_sort(fSubmenuOrder.begin(), fSubmenuOrder.end(),
                     [](const SubmenuState &a, const SubmenuState &b) { return a.depth > b.depth; });
    for (SubmenuState &state : fSubmenuOrder)
        state.ownHandler = std::any_of(fOwnHandlerItems.cbegin(), fOwnHandlerItems.cend(),
                                       [&state](const auto &own) { return own.second == state.menu->menuAction(); });
    for (const char *caption : FollowingSubmenus()) {
        if (QMenu *submenu = SubmenuByCaption(QString::fromLatin1(caption)))
            fFollowingSubmenus.push_back(submenu);
    }
    fLineStyleMenu = SubmenuByCaption(QStringLiteral("Line Style"));
}

void TFrameForm::BuildWindowList()
{
    QMenu *menu = TopMenu(QStringLiteral("WindowMenu"));
    if (!menu)
        return;
    for (QAction *item : std::as_const(fWindowListItems)) {
        menu->removeAction(item);
        delete item;
    }
    fWindowListItems.clear();
    const QList<QMdiSubWindow *> windows = fMdiArea->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow *active = fMdiArea->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        if (!sub->isVisible() && !sub->isMinimized())
            continue;
        if (fWindowListItems.isEmpty())
            fWindowListItems.append(menu->addSeparator());
        ++number;
        QString title = sub->windowTitle();
        if (title.isEmpty() && sub->widget())
            title = sub->widget()->windowTitle();
        // Every kind of document is marked as the text windows mark themselves, whether or not
        // its title has been rebuilt since the change.
        const auto *window = qobject_cast<const TDocumentWindow *>(sub->widget());
        const TDocument *document = window ? window->Document() : nullptr;
        if (document && document->HasChanges() && !title.endsWith(QLatin1String(" *")))
            title += QStringLiteral(" *");
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title) : title;
        QAction *item = menu->addAction(caption);
        item->setObjectName(QStringLiteral("WindowListItem%1").arg(number));
        item->setCheckable(true);
        item->setChecked(sub == active);
        QPointer<QMdiSubWindow> target = sub;
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            fMdiArea->setActiveSubWindow(target);
        });
        fWindowListItems.append(item);
    }
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = side / 16.0;
        // A diagram in brief: two boxes joined by a flow, on the program's blue.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(32, 84, 156));
        painter.drawRoundedRect(QRectF(0, 0, side, side), 3 * unit, 3 * unit);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2 * unit, 2 * unit, 6 * unit, 4 * unit));
        painter.drawEllipse(QRectF(8 * unit, 9 * unit, 6 * unit, 5 * unit));
        painter.setPen(QPen(Qt::white, std::max(1.0, unit)));
        painter.drawLine(QPointF(5 * unit, 6 * unit), QPointF(9 * unit, 10 * unit));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

void TFrameForm::buildToolBar()
{
    fToolbar = addToolBar(QStringLiteral("Toolbar"));
    fToolbar->setObjectName(QStringLiteral("Toolbar"));
    fToolbar->setMovable(false);
    fToolbar->setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));
    fToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each button's action is made whole before the bar makes its button: a change to an action on
    // the bar is sent on to its button.
    QList<QAction *> buttons;
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        const QString hint = QString::fromLatin1(entry.hint);
        auto *button = new QAction(ToolBarIcon(entry), hint, fToolbar);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setToolTip(hint);
        button->setData(int(entry.number));
        fButtons.insert(button->objectName(), button);
        buttons.append(button);
        switch (entry.action) {
        case ButtonAction::Command:
            connect(button, &QAction::triggered, this, [this, button] { DoSpeedBtn(button); });
            break;
        case ButtonAction::OpenDocument:
            connect(button, &QAction::triggered, this, [] { Hooks.OpenChild(false); });
            break;
        case ButtonAction::OpenCode:
            connect(button, &QAction::triggered, this, [] { Hooks.OpenCode(false); });
            break;
        case ButtonAction::NewDocument:
            connect(button, &QAction::triggered, this, &TFrameForm::NewFileClick);
            break;
        case ButtonAction::Help:
            connect(button, &QAction::triggered, this, [] { Hooks.LaunchHelpFile("Quorvane.tbnl"); });
            break;
        }
    }
    // As they stand until the menus are set up.
    DisableSpeedButtons();
    fToolbar->addActions(buttons);
    fColorGrid = new TColorGrid(this);
    fColorGrid->setToolTip(QStringLiteral("Color selected object"));
    connect(fColorGrid, &TColorGrid::released, this, &TFrameForm::ColorGridMouseUp);
    // A widget on a tool bar is shown and hidden through its place there, not by itself.
    fColorGridItem = fToolbar->addWidget(fColorGrid);
    // The grid is taller than the buttons: the bar keeps its height whether the grid shows or not,
    // so the windows below do not move each time a selection comes or goes.
    fToolbar->setMinimumHeight(fToolbar->sizeHint().height());
    fColorGridItem->setVisible(false);
}

void TFrameForm::buildNewDocumentPopup()
{
    fNewDeveloperPopupMenu = new QMenu(this);
    fNewDeveloperPopupMenu->setObjectName(QStringLiteral("NewDeveloperPopupMenu"));
    for (const MenuEntry &entry : MainMenuTable()) {
        if (entry.action != ItemAction::NewChild)
            continue;
        QString caption = QString::fromLatin1(entry.path).section(QLatin1Char('|'), -1);
        if (!caption.endsWith(QStringLiteral("...")))
            caption += QStringLiteral("...");
        QAction *item = fNewDeveloperPopupMenu->addAction(caption);
        QString name = QString::fromLatin1(entry.objectName);
        item->setObjectName(name.replace(QStringLiteral("Cmd"), QStringLiteral("Btn")));
        const std::string kind = entry.objectName;
        connect(item, &QAction::triggered, this, [kind] { Hooks.NewChild(kind); });
    }
}

// --- Lookup -------------------------------------------------------------------------------------

QWidget *TFrameForm::ColorGrid() const
{
    return fColorGrid;
}

void TFrameForm::ColorGridMouseUp(int x, int y)
{
    fColorGridPick = PaletteCellAt(x, y);
    DispatchCommand(cmdColorGrid);
    SetupSpeedBtns();
}

void TFrameForm::ShowColorGrid()
{
    fColorGridItem->setVisible(true);
}

bool TFrameForm::ColorGridShown() const
{
    return fColorGridItem->isVisible();
}

SystemColor TFrameForm::ColorGridColor() const
{
    return PaletteSystemColor(fColorGridPick);
}

void ShowToolBarColorGrid()
{
    if (FrameForm)
        FrameForm->ShowColorGrid();
}

bool ToolBarColorPicked()
{
    return FrameForm && FrameForm->ColorGridPick() != 0;
}

SystemColor ToolBarColor()
{
    return FrameForm ? FrameForm->ColorGridColor() : 0;
}

// A window inside the frame brings keys of its own: the toolkit gives each one's system menu
// Ctrl+W (with Ctrl+F4) for Close. A key that the main menu also claims would be ambiguous and do
// nothing at all, so the window keeps only the keys the menu leaves free: Ctrl+W stays Properties.
void TFrameForm::yieldMenuShortcuts(QMdiSubWindow &sub) const
{
    for (QAction *action : sub.actions()) {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        QList<QKeySequence> kept;
        for (const QKeySequence &keys : shortcuts) {
            if (!fMenuShortcuts.contains(keys))
                kept.append(keys);
        }
        if (kept.size() != shortcuts.size())
            action->setShortcuts(kept);
    }
}

QAction *TFrameForm::MenuItemForCommand(CommandNumber number) const
{
    return fCommandItems.value(number, nullptr);
}

QAction *TFrameForm::ItemByName(const QString &objectName) const
{
    return menuBar()->findChild<QAction *>(objectName);
}

QMenu *TFrameForm::SubmenuByCaption(const QString &caption) const
{
    return fSubmenuByCaption.value(caption, nullptr);
}

QMenu *TFrameForm::TopMenu(const QString &objectName) const
{
    return fTopMenus.value(objectName, nullptr);
}

QAction *TFrameForm::ToolButton(const QString &objectName) const
{
    return fButtons.value(objectName, nullptr);
}

void TFrameForm::SetChecked(CommandNumber number, bool checked)
{
    if (QAction *item = MenuItemForCommand(number)) {
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

// --- Menu setup ---------------------------------------------------------------------------------

void TFrameForm::MenuClick()
{
    DisableCommands();
    if (App)
        App->DoSetupMenus();
    if (TView *view = GetActiveView())
        view->DoSetupMenus();
    EnableSubmenus();
    enableOwnHandlerItems();

    // A submenu is enabled when any of its items is, inner ones first so that a submenu holding
    // only greyed submenus is greyed too. Submenus filled as they open (Reopen) keep what their own
    // handlers say; one that a command or a view switches (Language, Line Style) is only greyed
    // here when it has nothing to offer.
    for (const SubmenuState &state : fSubmenuOrder) {
        QMenu *submenu = state.menu;
        if (state.ownHandler || submenu->actions().isEmpty())
            continue;
        const bool keptByOwner = submenu->menuAction()->data().toInt() != 0 || state.lineStyle;
        if (!keptByOwner || submenu->menuAction()->isEnabled())
            EnableSubmenu(submenu);
    }
}

void TFrameForm::DisableCommands()
{
    for (auto it = fCommandItems.cbegin(); it != fCommandItems.cend(); ++it) {
        if (!KeptByDisableCommands(it.key()))
            it.value()->setEnabled(false);
    }
    if (fLineStyleMenu)
        fLineStyleMenu->menuAction()->setEnabled(false);
}

void TFrameForm::EnableSubmenus()
{
    for (QMenu *submenu : fFollowingSubmenus)
        EnableSubmenu(submenu);
}

void TFrameForm::EnableSubmenu(QMenu *submenu)
{
    bool any = false;
    for (const QAction *item : submenu->actions())
        any = any || (!item->isSeparator() && item->text() != QStringLiteral("-") && item->isEnabled());
    submenu->menuAction()->setEnabled(any);
}

bool TFrameForm::itemActionAvailable(const MenuEntry &entry) const
{
    switch (entry.action) {
    case ItemAction::Command:
    case ItemAction::SubmenuCommand:
        return App && App->HandlesCommand(entry.number);
    case ItemAction::NewChild:
        return Hooks.NewChild.Available();
    case ItemAction::OpenDocument:
    case ItemAction::OpenDocumentReadonly:
        return Hooks.OpenChild.Available();
    case ItemAction::OpenCode:
    case ItemAction::OpenCodeReadonly:
        return Hooks.OpenCode.Available();
    case ItemAction::Reopen:
        return Hooks.BuildReopenMenu.Available();
    case ItemAction::ApplicationHelp:
    case ItemAction::ScriptingHelp:
        return Hooks.LaunchHelpFile.Available();
    case ItemAction::DocumentsAndGuides:
        return true;
    case ItemAction::Tile:
    case ItemAction::Cascade:
        return !fMdiArea->subWindowList().isEmpty();
    case ItemAction::Close:
    case ItemAction::Exit:
        return true;
    }
    return false;
}

// Items with handlers of their own are always enabled by the menu setup; here they follow
// whether their handler exists, so nothing is offered that would do nothing.
void TFrameForm::enableOwnHandlerItems()
{
    for (const auto &[entry, item] : fOwnHandlerItems)
        item->setEnabled(itemActionAvailable(*entry));
    const bool newChild = Hooks.NewChild.Available();
    for (QAction *item : fNewDeveloperPopupMenu->actions())
        item->setEnabled(newChild);
}

// --- Dispatch -----------------------------------------------------------------------------------

void TFrameForm::CommandClick(QAction *item)
{
    const CommandNumber number = CommandNumber(item->data().toInt());
    if (Options().ScriptMenuCommand)
        ShowPlainMessage("Script Menu Command Number: " + std::to_string(number));
    DispatchCommand(number);
    if (number == cmdLanguageXojo)
        CheckAddREALbasicStereotypes();
}

void TFrameForm::DoSpeedBtn(QAction *button)
{
    DispatchCommand(CommandNumber(button->data().toInt()));
    SetupSpeedBtns();
}

void TFrameForm::DispatchCommand(CommandNumber number)
{
    auto *window = qobject_cast<TDocumentWindow *>(ActiveDocumentWindow());
    TDocument *document = window ? window->Document() : nullptr;
    const std::int16_t changesBefore = document ? document->fChangeCount : 0;
    if (TView *view = GetActiveView())
        view->DoMenuCommand(number);
    if (App)
        App->DoMenuCommand(number);
    // What a command left on a read-only document (a view setting, a grid, an undo with nothing
    // of its own to undo) cannot go to its file: it is not counted, so that neither the Save
    // button nor Exit offers to save it.
    if (document && App
        && std::find(App->fDocumentList.begin(), App->fDocumentList.end(), document) != App->fDocumentList.end()
        && document->fReadOnly && document->fChangeCount > changesBefore) {
        document->fChangeCount = changesBefore;
        SetupSpeedBtns();
    }
}

void TFrameForm::runItemAction(const MenuEntry &entry, QAction *)
{
    switch (entry.action) {
    case ItemAction::NewChild:
        Hooks.NewChild(entry.objectName);
        break;
    case ItemAction::OpenDocument:
        Hooks.OpenChild(false);
        break;
    case ItemAction::OpenDocumentReadonly:
        Hooks.OpenChild(true);
        break;
    case ItemAction::OpenCode:
        Hooks.OpenCode(false);
        break;
    case ItemAction::OpenCodeReadonly:
        Hooks.OpenCode(true);
        break;
    case ItemAction::Close:
        CloseCmdClick();
        break;
    case ItemAction::Exit:
        ExitCmdClick();
        break;
    case ItemAction::Tile:
        fMdiArea->tileSubWindows();
        break;
    case ItemAction::Cascade:
        fMdiArea->cascadeSubWindows();
        break;
    case ItemAction::ApplicationHelp:
        Hooks.LaunchHelpFile("Quorvane.tbnl");
        break;
    case ItemAction::ScriptingHelp:
        Hooks.LaunchHelpFile("Scripts.tbnl");
        break;
    case ItemAction::DocumentsAndGuides: {
        TPDFGuidesDlg *dialog = nullptr;
        CreateDialogForm(dialog, this);
        dialog->exec();
        delete dialog;
        break;
    }
    case ItemAction::Command:
    case ItemAction::SubmenuCommand:
    case ItemAction::Reopen:
        break;
    }
}

void TFrameForm::SetupSpeedBtns()
{
    DisableSpeedButtons();
    fColorGridItem->setVisible(false);
    MenuClick();
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        QAction *button = fButtons.value(QString::fromLatin1(entry.objectName));
        switch (entry.action) {
        case ButtonAction::Command:
            if (entry.number != cmdCodeBatch) {
                const QAction *item = MenuItemForCommand(entry.number);
                button->setEnabled(item && item->isEnabled());
            }
            break;
        case ButtonAction::OpenDocument:
            button->setEnabled(Hooks.OpenChild.Available());
            break;
        case ButtonAction::OpenCode:
            button->setEnabled(Hooks.OpenCode.Available());
            break;
        case ButtonAction::NewDocument:
            button->setEnabled(Hooks.NewChild.Available());
            break;
        case ButtonAction::Help:
            button->setEnabled(Hooks.LaunchHelpFile.Available());
            break;
        }
    }

    QAction *generate = fButtons.value(QStringLiteral("GenerateCodeBtn"));
    generate->setToolTip(QStringLiteral("Generate code"));
    if (!DictionaryHooks.DictionaryIsCurrent()) {
        generate->setEnabled(false);
        return;
    }
    const TView *view = GetActiveView();
    const bool structureChart = view && view->fDocument && view->fDocument->itsFileType == "DESD";
    CommandNumber number = cmdCodeClassUnit;
    if (structureChart || CurrentLanguage == 8)
        number = cmdCodeBatch;
    else if (CurrentLanguage == 6)
        number = cmdCodeClassUnit;
    else
        number = DictionaryHooks.CodeBtnBatch(CurrentLanguage) ? cmdCodeBatch : cmdCodeClassUnit;
    generate->setData(int(number));
    const QAction *item = MenuItemForCommand(number);
    generate->setEnabled(item && item->isEnabled());
    // Fortran and Basic have no classes and Visual Basic has no generator: the grey button of any
    // other diagram says where their code comes from (a tool tip shows on a grey button too).
    const bool procedural = CurrentLanguage == 9 || CurrentLanguage == 10;
    if (!structureChart && !generate->isEnabled() && (procedural || CurrentLanguage == 5))
        generate->setToolTip(procedural
                                 ? QStringLiteral("Generate code: %1 code is written from structure charts "
                                                  "(one subprogram per module), not from class models")
                                       .arg(CurrentLanguage == 9 ? QStringLiteral("Fortran") : QStringLiteral("Basic"))
                                 : QStringLiteral("Generate code: Visual Basic code is not generated"));
}

void TFrameForm::DisableSpeedButtons()
{
    for (const char *name :
         {"SaveFile", "PrintFile", "OpenProjectBtn", "SaveProjectBtn", "CloseProjectBtn", "PropertiesDlogBtn",
          "DetailsDlogBtn", "PresentationDlogBtn", "CodeWindowBtn", "ShowRequirementsBtn", "SpecWindowBtn"})
        fButtons.value(QString::fromLatin1(name))->setEnabled(false);
}

void TFrameForm::NewFileClick()
{
    enableOwnHandlerItems();
    fNewDeveloperPopupMenu->popup(geometry().topLeft() + QPoint(10, 40));
}

void TFrameForm::CheckAddREALbasicStereotypes()
{
    if (!DictionaryHooks.DictionaryIsCurrent() || DictionaryHooks.CurrentDictionaryHasEntry("_Module"))
        return;
    // A read-only dictionary cannot take the entries: they are not offered.
    if (const TDocument *dictionary = CurrentDictionaryDocument(); dictionary && dictionary->fReadOnly)
        return;
    CustomMessage = "REALbasic Stereotypes\r\r"
                    "REALbasic language constructs are mapped to UML classes and class members using "
                    "stereotypes.  Click YES to generate the stereotype entries required in the "
                    "dictionary to support UML modeling and REALbasic code generation.";
    if (!AskYesNo(kCustomMessage))
        return;
    std::vector<std::string> missing;
    const QStringList names = QStringLiteral("_Module,_Window,_Class,_Interface,_Menu,_ExternalCode,"
                                             "_DelegateDeclaration,_ExternalMethod,_Structure,_Enumeration")
                                  .split(QLatin1Char(','));
    for (const QString &name : names) {
        const std::string bytes = name.toStdString();
        if (!DictionaryHooks.CurrentDictionaryHasEntry(bytes))
            missing.push_back(bytes);
    }
    DictionaryHooks.CreateUndefinedEntries(missing, 104);
}

// --- Windows ------------------------------------------------------------------------------------

TView *TFrameForm::GetActiveView() const
{
    const QMdiSubWindow *sub = fMdiArea->currentSubWindow();
    const auto *window = sub ? qobject_cast<TDocumentWindow *>(sub->widget()) : nullptr;
    if (window)
        return window->View();
    const auto *other = sub ? dynamic_cast<const WindowWithView *>(sub->widget()) : nullptr;
    return other ? other->WindowView() : nullptr;
}

QWidget *TFrameForm::ActiveDocumentWindow() const
{
    QMdiSubWindow *sub = fMdiArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void TFrameForm::AddDocumentWindow(TDocumentWindow *window)
{
    QMdiSubWindow *sub = fMdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    fMdiArea->setActiveSubWindow(sub);
}

void TFrameForm::BringToFront(QWidget *window)
{
    if (!window)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        fMdiArea->setActiveSubWindow(sub);
    } else {
        window->raise();
        window->activateWindow();
    }
}

void TFrameForm::CloseCmdClick()
{
    if (App)
        App->CommitLastCommand();
    if (QMdiSubWindow *sub = fMdiArea->currentSubWindow())
        sub->close();
}

bool TFrameForm::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever comes into the area's viewport first (a window made there or moved into it): the
    // area's watch of the program's events starts, and stays, as the area itself would have had it.
    if (event->type() == QEvent::ChildAdded && watched == fMdiArea->viewport()) {
        fMdiArea->viewport()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(fMdiArea);
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Start-up, idle, shut-down -------------------------------------------------------------------

void TFrameForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormActivate();
}

void TFrameForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrameForm::FormActivate()
{
    if (!fFirstTime)
        return;
    fFirstTime = false;
    unsetCursor();
    SetToolWindowOwner(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationActivate();
        else
            ApplicationDeactivate();
    });
}

void TFrameForm::ApplicationActivate()
{
    Hooks.ApplicationActivated();
}

void TFrameForm::ApplicationDeactivate()
{
    if (App)
        App->CommitLastCommand();
}

void TFrameForm::DoIdle()
{
    ScriptingHooks.TimerScriptTick();
    const QMdiSubWindow *sub = fMdiArea->currentSubWindow();
    if (const auto *window = sub ? qobject_cast<TDocumentWindow *>(sub->widget()) : nullptr) {
        if (window->fRunsViewIdle && window->View())
            window->View()->DoIdle();
    }
    if (App)
        App->DoIdle();
}

void TFrameForm::OpenLastProject()
{
    if (!Options().OpenLastProject || !App || App->NonTextDocOpen())
        return;
    // The option records the project's path.
    const std::string name = Options().LastProjectName;
    if (name.empty())
        return;
    const platform::FilePath project = platform::FilePath::fromRecorded(name);
    if (!QFileInfo::exists(DocumentLocalPath(project))) {
        Options().LastProjectName.clear();
        return;
    }
    if (Hooks.OpenProject.Available())
        Hooks.OpenProject(name);
    else
        ReportNotAvailable("Opening projects (" + project.inMessage() + ")");
}

bool TFrameForm::CloseQuery()
{
    fTimer->stop();
    for (const QPointer<QWidget> &window : {ScrapbookWindow, ClipboardWindow, TeamWindow}) {
        if (window && window->isVisible())
            window->close();
    }
    // Documents still open after the project's close are the user's answer (a Cancel, or a save
    // that failed and said so): the program stays, with nothing more to say.
    bool keptByUser = false;
    if (App && App->NonTextDocOpen()) {
        Hooks.CloseProject();
        keptByUser = App && App->NonTextDocOpen();
    }
    if (keptByUser) {
        fTimer->start();
        return false;
    }
    Hooks.CloseWelcomeWindow();
    if (SharedTextDocument && SharedTextDocument->fMainForm) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(SharedTextDocument->fMainForm->parentWidget()))
            sub->close();
        else
            SharedTextDocument->fMainForm->close();
    }
    if (App && !App->fDocumentList.empty()) {
        LastError = 2637;
        ShowLastError();
        LastError = 0;
        fTimer->start();
        return false;
    }
    if (App) {
        App->Free();
        delete App;
        App = nullptr;
    }
    return true;
}

void TFrameForm::closeEvent(QCloseEvent *event)
{
    if (fClosing || CloseQuery()) {
        fClosing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void TFrameForm::ExitCmdClick()
{
    close();
}
