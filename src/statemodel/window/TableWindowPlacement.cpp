/*
 * Fits a sub-window into the viewport of its QMdiArea, and sets its geometry only when the fitted
 * rectangle differs.
 */
#include "statemodel/window/TableWindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

QRect PlaceInsideArea(QSize wanted, QPoint proposed, QSize area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return QRect(proposed, wanted);
    // The size is cut first so that the upper bounds for x and y cannot be negative: 1000 wide at
    // x 50 in an 800 wide area becomes 800 wide at 0.
    const int width = std::clamp(wanted.width(), 1, area.width());
    const int height = std::clamp(wanted.height(), 1, area.height());
    const int x = std::clamp(proposed.x(), 0, area.width() - width);
    const int y = std::clamp(proposed.y(), 0, area.height() - height);
    return QRect(x, y, width, height);
}

void KeepInsideArea(QWidget &subWindow)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(&subWindow);
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QRect placed = PlaceInsideArea(sub->size(), sub->pos(), area->viewport()->size());
    if (placed != sub->geometry())
        sub->setGeometry(placed);
}
