/*
 * Couples a pixel buffer with the canvas that paints on it, for a whole drawing or for a scrolled
 * window of it. Each change of buffer ends painting first, swaps the pixels, then gives the canvas
 * its new origin and device.
 */
#include "runtime/draw/DrawingImage.h"

#include "runtime/draw/DrawingState.h"

#include <utility>

DrawingImage::~DrawingImage()
{
    if (DrawTarget == this)
        SetDrawingTarget(nullptr);
    if (CurrentCanvas == &m_canvas)
        CurrentCanvas = nullptr;
}

DrawingImage::DrawingImage(QImage picture)
{
    setPicture(std::move(picture));
}

const QImage &DrawingImage::picture()
{
    m_canvas.end();
    return m_picture;
}

void DrawingImage::setPicture(QImage picture)
{
    m_canvas.end();
    // Read before the move, which may leave the argument without its size.
    m_extent = picture.size();
    m_picture = std::move(picture);
    m_canvas.setOrigin({});
    m_canvas.setDevice(&m_picture);
}

bool DrawingImage::setWindow(QSize extent, const QRect &area)
{
    m_canvas.end();
    const QRect window = area.intersected(QRect(QPoint(0, 0), extent));
    m_extent = extent;
    if (m_picture.size() != window.size() || m_picture.format() != QImage::Format_RGB32) {
        // The old pixels go first: a window that moves is never held twice.
        m_picture = QImage();
        if (!window.isEmpty())
            m_picture = QImage(window.size(), QImage::Format_RGB32);
    }
    m_canvas.setOrigin(window.topLeft());
    m_canvas.setDevice(&m_picture);
    // An empty window counts as success; a null picture for a non-empty one means the allocation
    // failed.
    if (m_picture.isNull())
        return window.isEmpty();
    m_picture.fill(Qt::white);
    return true;
}

void DrawingImage::refresh()
{
    if (m_refresh)
        m_refresh();
}
