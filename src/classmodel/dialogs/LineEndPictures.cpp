/*
 * Paints the small pictures used for line-end and export-control choices. A line end is drawn
 * once, as a left end, and a right end is the same drawing through a mirrored painter. The body
 * goes first and the mark of the head code on top; an unlisted head gives the bare line.
 */
#include "classmodel/dialogs/LineEndPictures.h"

#include "shapes/lines/TLine.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int kWidth = 44;
constexpr int kHeight = 16;

} // namespace

QPixmap LineEndPicture(std::int16_t head, std::int16_t style, bool rightEnd)
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // After this x is drawn at 44 - x, so a tip at 2 appears at 42. The drawing code below needs
    // no right-end case.
    if (rightEnd) {
        p.translate(kWidth, 0);
        p.scale(-1, 1);
    }
    const double y = kHeight / 2.0;
    QPen pen(Qt::black, 1);
    if (style == kStyleDash)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    // The body starts where a closed mark ends, so it does not run through the shape: 12 for the
    // triangle, 18 for the diamond.
    double lineStart = 2;
    switch (head) {
    case 23: // triangle
        lineStart = 12;
        break;
    case 11:
    case 24: // diamond
        lineStart = 18;
        break;
    case 27: // socket
        lineStart = 9;
        break;
    default:
        break;
    }
    p.drawLine(QPointF(lineStart, y), QPointF(kWidth - 2, y));
    // Back to a solid pen, or a dashed body would give the mark a dashed outline too.
    p.setPen(QPen(Qt::black, 1));
    switch (head) {
    case 23:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(2, y), QPointF(12, y - 6), QPointF(12, y + 6)}));
        break;
    case 11:
    case 24:
        p.setBrush(head == 24 ? Qt::black : Qt::white);
        p.drawPolygon(QPolygonF({QPointF(2, y), QPointF(10, y - 5), QPointF(18, y), QPointF(10, y + 5)}));
        break;
    case 25:
        p.drawLine(QPointF(2, y), QPointF(10, y - 5));
        p.drawLine(QPointF(2, y), QPointF(10, y + 5));
        break;
    case 27: {
        QPainterPath socket;
        // Starts the path on the arc itself; otherwise arcTo would join it to the origin with a
        // straight line.
        socket.arcMoveTo(QRectF(2, y - 6, 12, 12), 90);
        socket.arcTo(QRectF(2, y - 6, 12, 12), 90, 180);
        p.drawPath(socket);
        break;
    }
    default:
        break;
    }
    return picture;
}

QPixmap ExportControlPicture(std::int16_t code)
{
    static const char *const marks[] = {"", "+", "#", "-", "|"};
    QPixmap picture(kHeight, kHeight);
    picture.fill(Qt::transparent);
    // Guards the index into marks; code 0 and codes out of range give an empty picture of the same
    // size.
    if (code <= 0 || code > 4)
        return picture;
    QPainter p(&picture);
    p.drawText(QRect(0, 0, kHeight, kHeight), Qt::AlignCenter, QString::fromLatin1(marks[code]));
    return picture;
}
