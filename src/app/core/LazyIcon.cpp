#include "app/core/LazyIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <utility>

namespace {

// What every copy of one lazy icon shares: the maker until it has run, then the icon it made.
struct LazyIconState {
    std::function<QIcon()> make;
    QList<QSize> sizes;
    QIcon icon;

    QIcon &made()
    {
        if (make) {
            icon = make();
            make = nullptr;
        }
        return icon;
    }
};

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(std::shared_ptr<LazyIconState> state) : fState(std::move(state)) {}

    QIconEngine *clone() const override { return new LazyIconEngine(fState); }
    QString key() const override { return QStringLiteral("LazyIcon"); }
    bool isNull() override { return fState->make ? false : fState->icon.isNull(); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        fState->made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // At the pixel ratio of one the made icon answers for itself, as it would if it had been
    // made at once.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return fState->made().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return fState->made().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (fState->make && !fState->sizes.isEmpty())
            return mode == QIcon::Normal && state == QIcon::Off ? fState->sizes : QList<QSize>();
        return fState->made().availableSizes(mode, state);
    }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            // The size asked for is in device pixels.
            auto *argument = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            const QSize logical = (QSizeF(argument->size) / argument->scale).toSize();
            argument->pixmap = fState->made().pixmap(logical, argument->scale, argument->mode, argument->state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    std::shared_ptr<LazyIconState> fState;
};

} // namespace

QIcon LazyIcon(std::function<QIcon()> make, QList<QSize> sizes)
{
    auto state = std::make_shared<LazyIconState>();
    state->make = std::move(make);
    state->sizes = std::move(sizes);
    return QIcon(new LazyIconEngine(std::move(state)));
}
