#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPaintDevice>

// An icon engine that draws every picture from an icon it chooses by the size asked for, in device
// pixels (iconFor), so that a picture is read or made only when a size first needs it.
class SizedIconEngine : public QIconEngine {
public:
    bool isNull() override { return false; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        iconFor(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).pixmap(size, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconFor(size).actualSize(size, mode, state);
    }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            // The size asked for is in device pixels already: the icon drawn from is asked as the
            // caller asked, for the logical size at the scale.
            auto *argument = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            argument->pixmap = iconFor(argument->size)
                                   .pixmap(argument->size / argument->scale, argument->scale, argument->mode,
                                           argument->state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

protected:
    // The icon to draw a picture of `size` device pixels from.
    virtual QIcon &iconFor(const QSize &size) = 0;
};
