/*
 * Shows the status tip of a disabled menu item while the pointer is over it: Attach puts one
 * filter on the menu, which then reads its tooltip and mouse-move events.
 */
#include "app/core/GreyItemHints.h"

#include <QAction>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolTip>

void GreyItemHints::Attach(QMenu *menu)
{
    // A filter left by an earlier call is a direct child of the menu, so a second Attach adds
    // nothing.
    if (!menu || menu->findChild<GreyItemHints *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    menu->installEventFilter(new GreyItemHints(menu));
}

bool GreyItemHints::eventFilter(QObject *watched, QEvent *event)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || (event->type() != QEvent::ToolTip && event->type() != QEvent::MouseMove))
        return false;
    const QPoint local = event->type() == QEvent::ToolTip ? static_cast<QHelpEvent *>(event)->pos()
                                                          : static_cast<QMouseEvent *>(event)->position().toPoint();
    QAction *item = menu->actionAt(local);
    const QString hint = item && !item->isEnabled() && !item->isSeparator() ? item->statusTip() : QString();
    if (hint.isEmpty()) {
        // With no tip to show, the one from the item pointed at before is taken down.
        if (event->type() == QEvent::ToolTip && item && !item->isEnabled()) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }
    QToolTip::showText(menu->mapToGlobal(local), hint, menu, menu->actionGeometry(item));
    // The frame shows the hint on its status line when it has one.
    for (QWidget *up = menu->parentWidget(); up; up = up->parentWidget())
        if (auto *frame = qobject_cast<QMainWindow *>(up)) {
            if (auto *line = frame->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
                line->showMessage(hint, 10000);
            break;
        }
    // Mouse moves go on to the menu, which needs them to move its highlight.
    return event->type() == QEvent::ToolTip;
}
