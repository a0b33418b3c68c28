#include "app/core/ToolWindows.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/core/ProjectWindowPlaces.h"
#include "runtime/dialogs/DialogForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace {

QMdiSubWindow *subWindowOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

// Where a tool window's frame stood inside the main window when it was put away. Its frame is
// made anew at each showing: without this, the document area's placer would put it wherever
// it overlaps least (often partly below the area's edge), a little shorter each time.
constexpr const char *kKeptPlace = "toolWindowPlace";

} // namespace

bool ToolWindowVisible(const QWidget *window)
{
    if (!window)
        return false;
    // A child counts as shown while it and its frame are not hidden, whether or not the main
    // window is on the screen yet.
    if (QMdiSubWindow *sub = subWindowOf(window))
        return !sub->isHidden() && !window->isHidden();
    return window->isVisible();
}

void HideToolWindow(QWidget *window)
{
    if (!window)
        return;
    // Put away, it stays owned: by the main window, or where there is none yet by what owns it
    // now (a window with no owner is deleted by nobody).
    QWidget *owner = FrameForm;
    if (!owner && !subWindowOf(window))
        owner = window->parentWidget();
    if (QMdiSubWindow *sub = subWindowOf(window)) {
        if (!sub->isMinimized() && !sub->isMaximized())
            window->setProperty(kKeptPlace, sub->geometry());
        if (QMdiArea *area = sub->mdiArea())
            area->removeSubWindow(window);
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
    window->setParent(owner, Qt::Window);
    window->hide();
}

void ShowToolWindow(QWidget *window, const std::function<void()> &whileShowing)
{
    if (!window)
        return;
    QMdiArea *area = FrameForm ? FrameForm->MdiArea() : nullptr;
    QWidget *shown = window;
    QMdiSubWindow *added = nullptr;
    if (area) {
        QMdiSubWindow *sub = subWindowOf(window);
        if (!sub) {
            const QSize size = window->size();
            sub = area->addSubWindow(window);
            sub->resize(sub->sizeHint().expandedTo(size));
            added = sub;
        }
        shown = sub;
    }
    if (shown->isMinimized())
        shown->showNormal();
    window->show();
    shown->show();
    if (added) {
        // Back where it was put away, and all of it inside the document area (as much as fits),
        // so that its buttons can be reached.
        const QRect kept = window->property(kKeptPlace).toRect();
        added->setGeometry(KeepInside(kept.isValid() ? kept : added->geometry(), area->viewport()->rect()));
    }
    shown->raise();
    if (area)
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(shown));
    else
        window->activateWindow();
    if (whileShowing)
        whileShowing();
    ShowDialogControls(window);
}

void CentreToolWindow(QWidget *window)
{
    if (!window)
        return;
    QWidget *placed = window;
    QRect room;
    if (QMdiSubWindow *sub = subWindowOf(window); sub && sub->mdiArea()) {
        placed = sub;
        room = sub->mdiArea()->viewport()->rect();
    } else if (FrameForm) {
        room = FrameForm->frameGeometry();
    } else if (const QScreen *screen = window->screen()) {
        room = screen->availableGeometry();
    }
    if (room.isEmpty())
        return;
    const QSize size = placed->frameGeometry().size();
    const int x = room.left() + std::max(0, (room.width() - size.width()) / 2);
    const int y = room.top() + std::max(0, (room.height() - size.height()) / 2);
    placed->move(x, y);
}

QRect GlossaryDialogPlace(int top, int left, int width, int height, const QRect &desktop)
{
    if (height <= 0)
        return {};
    auto s16 = [](long v) { return int(std::int16_t(v)); };
    const int deskW = s16(desktop.width());
    const int deskH = s16(desktop.height());
    const int placedTop = deskH >= s16(long(top) + height) ? std::max(top, 0) : 0;
    const int placedLeft = deskW < s16(long(left) + width) ? s16(long(deskW) - width) : std::max(left, 0);
    return QRect(desktop.left() + placedLeft, desktop.top() + placedTop, std::min(width, deskW),
                 std::min(height, deskH));
}
