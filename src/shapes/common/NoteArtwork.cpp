#include "shapes/common/NoteArtwork.h"

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"

#include <QFile>

// Resources of a static library must be registered by name, outside any namespace.
static void initShapeResources()
{
    Q_INIT_RESOURCE(shapes);
}

namespace {

constexpr SystemColor kBlack = 0x000000;

QRect deviceRectOf(const SRect &extent)
{
    const DeviceRect d = FigureRect(extent);
    return QRect(QPoint(d.Left, d.Top), QPoint(d.Right - 1, d.Bottom - 1));
}

} // namespace

QImage NoteArtworkImage(NoteArtwork which)
{
    static bool registered = false;
    if (!registered) {
        initShapeResources();
        registered = true;
    }
    static const QImage pinned = QImage(":/shapes/pinnote.png").convertToFormat(QImage::Format_BGR888);
    static const QImage stapled = QImage(":/shapes/staplenote.png").convertToFormat(QImage::Format_BGR888);
    return which == NoteArtwork::Pinned ? pinned : stapled;
}

void DrawNoteArtwork(NoteArtwork which, const SRect &extent)
{
    if (!CurrentCanvas)
        return;
    const QImage art = NoteArtworkImage(which);
    if (art.isNull())
        return;
    Canvas &c = *CurrentCanvas;
    TMyBitmap picture(art);
    picture.Transparent = true;
    picture.TransparentColor = kBlack;

    QRect area = deviceRectOf(extent);
    auto *image = dynamic_cast<QImage *>(c.device());
    if (image && !Printing) {
        area = area.intersected(image->rect());
        if (area.isEmpty())
            return;
        c.end();
        TMyBitmap below(image->copy(area).convertToFormat(QImage::Format_BGR888));
        SRect zoomed = extent;
        ZoomRect(zoomed);
        picture.MyDraw(c, zoomed);
        c.end();
        TMyBitmap over(image->copy(area).convertToFormat(QImage::Format_BGR888));
        try {
            const std::unique_ptr<TMyBitmap> blend = below.Tween(5, over, 5);
            c.drawImage(area, blend->image());
        } catch (const ETweenError &) {
            // Both copies come from one area of one image; they always match.
        }
        return;
    }
    QImage half = picture.withTransparency().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < half.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 2);
    }
    c.drawImage(area, half);
}
