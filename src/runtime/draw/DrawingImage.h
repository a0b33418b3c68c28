#pragma once

#include "runtime/draw/Canvas.h"

#include <QImage>

#include <functional>

// The image control a diagram view draws into: a back buffer (its "picture") with the canvas that
// paints on it. The view shows the picture in its paint event and asks for a refresh through the
// callback it installs.
class DrawingImage {
public:
    DrawingImage() = default;
    explicit DrawingImage(const QImage &picture);
    // The drawing state forgets an image that goes away while it is the target, so that measuring
    // text afterwards never reaches a freed canvas.
    ~DrawingImage();
    DrawingImage(const DrawingImage &) = delete;
    DrawingImage &operator=(const DrawingImage &) = delete;

    // The picture, with painting finished so it can be read or shown.
    const QImage &picture();
    void setPicture(const QImage &picture);
    Canvas &canvas() { return m_canvas; }

    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }

    void setRefreshHandler(std::function<void()> handler) { m_refresh = std::move(handler); }
    void refresh();

private:
    QImage m_picture;
    Canvas m_canvas;
    std::function<void()> m_refresh;
};
