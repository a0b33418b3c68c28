#pragma once

#include <QColor>
#include <QLine>
#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <vector>

// Drag outlines and rubber bands are drawn on this transparent layer over a diagram view rather
// than by inverting the view's pixels. Figures toggle, as inverted drawing did: drawing the same
// figure a second time takes it away again, so tracking code that "draws the old outline, then
// the new one" works unchanged. Coordinates are the view's device pixels.
class FeedbackOverlay : public QWidget {
    Q_OBJECT

public:
    enum class Shape { Rect, Ellipse, Line, Polyline };

    struct Figure {
        Shape shape;
        QPolygon points; // Rect and Ellipse: top-left and bottom-right; Line: both ends
        QColor color;
        friend bool operator==(const Figure &a, const Figure &b)
        {
            return a.shape == b.shape && a.points == b.points && a.color == b.color;
        }
    };

    // Covers `view` and follows its size; passes every mouse event through to it.
    explicit FeedbackOverlay(QWidget *view);

    void toggleRect(const QRect &rect, const QColor &color = Qt::black);
    void toggleEllipse(const QRect &rect, const QColor &color = Qt::black);
    void toggleLine(const QPoint &from, const QPoint &to, const QColor &color = Qt::black);
    void togglePolyline(const QPolygon &points, const QColor &color = Qt::black);
    void clearFigures();
    const std::vector<Figure> &figures() const { return m_figures; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(Figure figure);

    std::vector<Figure> m_figures;
};
