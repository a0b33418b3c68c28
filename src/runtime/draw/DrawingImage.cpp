#include "runtime/draw/DrawingImage.h"

#include "runtime/draw/DrawingState.h"

DrawingImage::~DrawingImage()
{
    if (DrawTarget == this)
        SetDrawingTarget(nullptr);
    if (CurrentCanvas == &m_canvas)
        CurrentCanvas = nullptr;
}

DrawingImage::DrawingImage(const QImage &picture)
{
    setPicture(picture);
}

const QImage &DrawingImage::picture()
{
    m_canvas.end();
    return m_picture;
}

void DrawingImage::setPicture(const QImage &picture)
{
    m_canvas.end();
    m_picture = picture;
    m_canvas.setDevice(&m_picture);
}

void DrawingImage::refresh()
{
    if (m_refresh)
        m_refresh();
}
