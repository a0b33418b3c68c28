#pragma once

#include "runtime/draw/Canvas.h"

#include <QImage>

#include <functional>

// The image control a diagram view draws into: a back buffer (its "picture") with the canvas that
// paints on it. The view shows the picture in its paint event and asks for a refresh through the
// callback it installs.
//
// The picture may hold only a window of the drawing (what a scrolled view shows): width() and
// height() are then the drawing's, window() is the part the pixels cover, and the canvas takes
// the drawing's coordinates all the same. Memory then follows the window, not the drawing.
class DrawingImage {
public:
    DrawingImage() = default;
    // The picture is taken, not copied, when it is handed over with std::move: a picture still held
    // elsewhere is copied whole the first time it is painted on (a hundred megabytes for a large
    // diagram's export).
    explicit DrawingImage(QImage picture);
    // The drawing state forgets an image that goes away while it is the target, so that measuring
    // text afterwards never reaches a freed canvas.
    ~DrawingImage();
    DrawingImage(const DrawingImage &) = delete;
    DrawingImage &operator=(const DrawingImage &) = delete;

    // The picture, with painting finished so it can be read or shown.
    const QImage &picture();
    // The whole drawing is the picture (taken as the constructor takes it).
    void setPicture(QImage picture);
    // A drawing of `extent` of which the pixels hold `area` (clipped to the drawing), white.
    // False when the pixels cannot be had; the picture is then empty.
    bool setWindow(QSize extent, const QRect &area);
    QRect window() const { return QRect(m_canvas.origin(), m_picture.size()); }
    bool holdsWholeDrawing() const { return m_picture.size() == m_extent; }
    Canvas &canvas() { return m_canvas; }

    int width() const { return m_extent.width(); }
    int height() const { return m_extent.height(); }

    void setRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }
    void refresh();

private:
    QImage m_picture;
    QSize m_extent;
    Canvas m_canvas;
    std::function<void()> m_refresh;
};
