/*
 * Keeps a list of outlines and paints them as dotted lines on a transparent child widget over the
 * view. The public toggle calls build a Figure and pass it to toggle, which adds it or removes an
 * equal one and then schedules a repaint. An event filter on the view keeps the layer at the
 * view's size.
 */
#include "runtime/draw/FeedbackOverlay.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

FeedbackOverlay::FeedbackOverlay(QWidget *view) : QWidget(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    if (view) {
        setGeometry(view->rect());
        view->installEventFilter(this);
    }
    raise();
}

// The event is only observed: the base class returns false, so the view still handles its own
// resize.
bool FeedbackOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void FeedbackOverlay::toggle(Figure figure)
{
    // Colour takes part in the comparison, so an outline is removed only when it is repeated with
    // the same colour as well as the same points.
    const auto found = std::find(m_figures.begin(), m_figures.end(), figure);
    if (found != m_figures.end())
        m_figures.erase(found);
    else
        m_figures.push_back(std::move(figure));
    update();
}

void FeedbackOverlay::toggleRect(const QRect &rect, const QColor &color)
{
    toggle({Shape::Rect, QPolygon({rect.topLeft(), rect.bottomRight()}), color});
}

void FeedbackOverlay::toggleEllipse(const QRect &rect, const QColor &color)
{
    toggle({Shape::Ellipse, QPolygon({rect.topLeft(), rect.bottomRight()}), color});
}

void FeedbackOverlay::toggleLine(const QPoint &from, const QPoint &to, const QColor &color)
{
    toggle({Shape::Line, QPolygon({from, to}), color});
}

void FeedbackOverlay::togglePolyline(const QPolygon &points, const QColor &color)
{
    toggle({Shape::Polyline, points, color});
}

void FeedbackOverlay::clearFigures()
{
    if (m_figures.empty())
        return;
    m_figures.clear();
    update();
}

void FeedbackOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const Figure &f : m_figures) {
        QPen pen(f.color);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (f.shape) {
        case Shape::Rect:
            // The stored corners are inclusive, as QRect gives them, so this rebuilds exactly the
            // rectangle that was toggled.
            p.drawRect(QRect(f.points[0], f.points[1]));
            break;
        case Shape::Ellipse:
            p.drawEllipse(QRect(f.points[0], f.points[1]));
            break;
        case Shape::Line:
            p.drawLine(f.points[0], f.points[1]);
            break;
        case Shape::Polyline:
            p.drawPolyline(f.points);
            break;
        }
    }
}
