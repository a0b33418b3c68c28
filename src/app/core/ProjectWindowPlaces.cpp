/*
 * Reads the place, show state and scroll position of a document's window as small fixed-size
 * values, and puts a window back from them. FrameWindowOf picks the widget whose geometry counts.
 * ReadWindowPlace and WindowStateOf take the values from a window, and PlaceWindow applies them,
 * fitting the rectangle into the visible area through KeepInside.
 */
#include "app/core/ProjectWindowPlaces.h"

#include "app/core/TDocument.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

std::int16_t clamp16(int value)
{
    // Values beyond 16 bits stop at the limit instead of wrapping to the other sign: 40000 becomes
    // 32767.
    return std::int16_t(std::clamp(value, -32768, 32767));
}

QAbstractScrollArea *scrollAreaOf(QWidget *window)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(window))
        return area;
    return window ? window->findChild<QAbstractScrollArea *>() : nullptr;
}

} // namespace

QWidget *FrameWindowOf(QWidget *form)
{
    if (!form)
        return nullptr;
    // Inside an MDI area the subwindow carries the position and state; the form's own geometry is
    // only relative to it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        return sub;
    return form;
}

QWidget *DocumentFrameWindow(const TDocument *document)
{
    return document ? FrameWindowOf(document->fMainForm) : nullptr;
}

std::uint8_t WindowStateOf(const QWidget *window)
{
    if (!window)
        return kWindowNormal;
    if (window->isMinimized())
        return kWindowMinimised;
    if (window->isMaximized())
        return kWindowMaximised;
    return kWindowNormal;
}

void ReadWindowPlace(QWidget *window, SRect &rect, SPoint &scroll)
{
    if (!window)
        return;
    const QRect g = window->isMinimized() || window->isMaximized() ? window->normalGeometry() : window->geometry();
    // normalGeometry() can be invalid, and then the current geometry stands in.
    const QRect r = g.isValid() ? g : window->geometry();
    // Right and bottom are one past the last pixel, unlike QRect::right(): left 10 and width 100
    // store 110, and PlaceWindow subtracts to get 100 back.
    rect = {clamp16(r.left()), clamp16(r.top()), clamp16(r.left() + r.width()), clamp16(r.top() + r.height())};
    scroll = {};
    if (QAbstractScrollArea *area = scrollAreaOf(window)) {
        scroll.X = clamp16(area->horizontalScrollBar()->value());
        scroll.Y = clamp16(area->verticalScrollBar()->value());
    }
}

QRect KeepInside(const QRect &place, const QRect &area)
{
    if (area.isEmpty())
        return place;
    // Shrinking comes first, so the moves below can always bring the whole rectangle inside. In an
    // area 800 wide from 0, left 700 and width 300 move to left 500.
    QRect r(place.topLeft(), place.size().boundedTo(area.size()));
    // A place saved on a larger screen or frame comes back whole, nearest to where it was.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

namespace {

// Where a window can be seen: its frame's client area for a window inside the frame, else the
// screen's free area.
QRect visibleAreaOf(const QWidget *window)
{
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(window)) {
        if (const QMdiArea *area = sub->mdiArea())
            return area->viewport()->rect();
    }
    if (window->parentWidget() && !window->isWindow())
        return window->parentWidget()->rect();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen the empty rectangle makes KeepInside return the place unchanged.
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void PlaceWindow(QWidget *window, std::uint8_t state, const SRect &rect, SPoint scroll)
{
    if (!window)
        return;
    if (state == kWindowMinimised) {
        window->showMinimized();
        return;
    }
    if (state == kWindowMaximised) {
        window->showMaximized();
        return;
    }
    if (window->isMinimized() || window->isMaximized())
        window->showNormal();
    const int top = std::max<int>(0, rect.Top), left = std::max<int>(0, rect.Left);
    const int width = rect.Right - left, height = rect.Bottom - top;
    // An empty rectangle leaves the geometry alone, but the scroll position is still applied.
    if (width > 0 && height > 0)
        window->setGeometry(KeepInside(QRect(left, top, width, height), visibleAreaOf(window)));
    if (QAbstractScrollArea *area = scrollAreaOf(window)) {
        for (auto [bar, value] : {std::pair{area->horizontalScrollBar(), int(scroll.X)},
                                  std::pair{area->verticalScrollBar(), int(scroll.Y)}}) {
            // setValue() cuts to the maximum, which may still be too small before the contents are
            // laid out, so the range is widened first.
            if (bar->maximum() < value)
                bar->setMaximum(10000);
            bar->setValue(value);
        }
    }
}
