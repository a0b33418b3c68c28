/*
 * Draws lines, boxes, arcs, images and Windows-1252 text on a Qt paint device, starting the
 * painter with the first figure and keeping it open until end(). A figure asks painterForLines,
 * painterForFills or painterForText for the painter; these go through beginPainter and then bring
 * the painter's pen, brush or font into line with the public Pen, Brush and Font fields. Lines,
 * outlines and text share the painter's one pen, so a helper that changes it must also update the
 * m_applied records the others compare with. Fonts, widths and laid-out texts sit in slots tied to
 * the device, which setDevice empties.
 */
#include "runtime/draw/Canvas.h"

#include "platform/CodePage.h"
#include "runtime/draw/FontSubstitutes.h"
#include "runtime/draw/TextPictures.h"

#include <QPaintEngine>

#include <cmath>
#include <numbers>

// Red is in the lowest byte and blue in the third, the reverse of Qt's QRgb: 0xFF8000 gives red 0,
// green 128, blue 255.
QColor toQColor(SystemColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

SystemColor fromQColor(const QColor &color)
{
    return SystemColor(color.red()) | SystemColor(color.green()) << 8 | SystemColor(color.blue()) << 16;
}

Canvas::Canvas(QPaintDevice *device) : m_device(device) {}

// Ends painting through m_device, so a device with painting still active has to outlive the
// canvas.
Canvas::~Canvas()
{
    end();
}

void Canvas::setDevice(QPaintDevice *device)
{
    // The painter must let go of the old device before m_device changes.
    end();
    m_device = device;
    // The slots hold metrics made for the old device, and their widths and laid-out texts follow
    // from these, so none of them may be reused. The index goes back to -1 because it would point
    // at an empty slot.
    for (std::optional<FontSlot> &slot : m_fontSlots)
        slot.reset();
    m_currentFont = -1;
}

void Canvas::end()
{
    if (m_painter.isActive())
        m_painter.end();
}

void Canvas::setOrigin(QPoint origin)
{
    if (origin == m_origin)
        return;
    // The translation is set only when beginPainter starts the painter, so a running one is ended
    // and the next figure starts it again with the new origin.
    end();
    m_origin = origin;
}

void Canvas::setClipRect(const QRect &rect)
{
    m_clip = rect;
    // A running painter takes the new clip at once; otherwise beginPainter applies m_clip when it
    // starts.
    if (m_painter.isActive()) {
        if (m_clip.isEmpty())
            m_painter.setClipping(false);
        else
            m_painter.setClipRect(m_clip);
    }
}

QRect Canvas::clipRect() const
{
    if (!m_clip.isEmpty())
        return m_clip;
    // Without a clip this is the device's area in drawing coordinates, so it starts at the origin
    // and not at (0, 0).
    return QRect(m_origin, size());
}

QSize Canvas::size() const
{
    if (!m_device)
        return {};
    return QSize(m_device->width(), m_device->height());
}

QPainter *Canvas::beginPainter()
{
    if (!m_device)
        return nullptr;
    if (!m_painter.isActive()) {
        if (!m_painter.begin(m_device))
            return nullptr;
        // A freshly begun painter has Qt's default pen and brush, so the remembered ones no longer
        // describe it.
        m_appliedPen.reset();
        m_appliedBrush.reset();
        m_appliedTextColor.reset();
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Translating by the negative origin puts the drawing point m_origin on device pixel (0,
        // 0). It comes before the clip because m_clip is in drawing coordinates as well.
        if (!m_origin.isNull())
            m_painter.translate(-m_origin);
        if (!m_clip.isEmpty())
            m_painter.setClipRect(m_clip);
    }
    return &m_painter;
}

void Canvas::applyMode(QPainter *p)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // The inverting modes need an engine with raster operations; on one without them the figure is
    // painted normally. With NotXorPen a white source leaves the picture as it is and a black one
    // inverts it.
    if (Pen.Mode != PenMode::Copy && p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        mode = Pen.Mode == PenMode::Not ? QPainter::RasterOp_NotDestination
                                        : QPainter::RasterOp_NotSourceXorDestination;
    if (p->compositionMode() != mode)
        p->setCompositionMode(mode);
}

QPen Canvas::qPen() const
{
    if (Pen.Style == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen pen(toQColor(Pen.Color));
    // One-pixel pens are cosmetic: the fast stroker, and one device pixel on any device.
    pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (Pen.Style == PenStyle::Dot)
        pen.setStyle(Qt::DotLine);
    else if (Pen.Style == PenStyle::Dash)
        pen.setStyle(Qt::DashLine);
    return pen;
}

QBrush Canvas::qBrush() const
{
    // Indexed by the value of BrushStyle, so the entries must stay in the order of that enum.
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(toQColor(Brush.Color), styles[int(Brush.Style)]);
}

// Looks for a pen equal to Pen and otherwise builds one in the next slot of a ring of kKept, so a
// fifth different pen replaces the one built first. The reference is good only until its slot is
// refilled; callers use it at once.
const QPen &Canvas::cachedPen()
{
    for (const std::optional<KeptPen> &kept : m_keptPens)
        if (kept && kept->key == Pen)
            return kept->pen;
    std::optional<KeptPen> &slot = m_keptPens[std::size_t(m_nextPen)];
    m_nextPen = (m_nextPen + 1) % kKept;
    slot = KeptPen{Pen, qPen()};
    return slot->pen;
}

const QBrush &Canvas::cachedBrush()
{
    for (const std::optional<KeptBrush> &kept : m_keptBrushes)
        if (kept && kept->key == Brush)
            return kept->brush;
    std::optional<KeptBrush> &slot = m_keptBrushes[std::size_t(m_nextBrush)];
    m_nextBrush = (m_nextBrush + 1) % kKept;
    slot = KeptBrush{Brush, qBrush()};
    return slot->brush;
}

QPainter *Canvas::painterForLines()
{
    QPainter *p = beginPainter();
    if (!p)
        return nullptr;
    applyMode(p);
    // m_appliedPen alone is not enough: after a fill without outline it still names the last real
    // pen while the painter has none, which m_appliedNoPen records. Setting the pen also
    // overwrites the text colour, so that record is dropped.
    if (!m_appliedPen || *m_appliedPen != Pen || m_appliedNoPen) {
        p->setPen(cachedPen());
        m_appliedPen = Pen;
        m_appliedNoPen = false;
        m_appliedTextColor.reset();
    }
    return p;
}

// With outline false the painter's pen is switched off and m_appliedPen is left alone; the flag
// m_appliedNoPen makes the next outlined figure or line set its pen again.
QPainter *Canvas::painterForFills(bool outline)
{
    QPainter *p = beginPainter();
    if (!p)
        return nullptr;
    applyMode(p);
    if (!outline) {
        if (!m_appliedNoPen) {
            p->setPen(Qt::NoPen);
            m_appliedNoPen = true;
            m_appliedTextColor.reset();
        }
    } else if (!m_appliedPen || *m_appliedPen != Pen || m_appliedNoPen) {
        p->setPen(cachedPen());
        m_appliedPen = Pen;
        m_appliedNoPen = false;
        m_appliedTextColor.reset();
    }
    if (!m_appliedBrush || *m_appliedBrush != Brush) {
        p->setBrush(cachedBrush());
        m_appliedBrush = Brush;
    }
    return p;
}

// Makes m_currentFont, m_qFont and m_metrics match Font and the resolution. The current slot is
// tried first, then the others, and only a miss builds a font, replacing slots in turn. Escapement
// is part of the key, so the same face at another angle takes a slot of its own.
void Canvas::refreshFontCache() const
{
    int ppi = FontPixelsPerInch;
    if (ppi <= 0)
        ppi = m_device ? m_device->logicalDpiY() : 96;
    CanvasFont key = Font;
    // With the colour blanked, fonts that differ only in colour share a slot.
    key.Color = 0;
    auto matches = [&](const std::optional<FontSlot> &slot) { return slot && slot->ppi == ppi && slot->key == key; };
    if (m_currentFont >= 0 && matches(m_fontSlots[std::size_t(m_currentFont)]))
        return;
    int found = -1;
    for (int i = 0; i < kFontSlots; ++i)
        if (matches(m_fontSlots[std::size_t(i)]))
            found = i;
    if (found < 0) {
        EnsureFontSubstitutes();
        QFont font(platform::fromCp1252(Font.Name));
        // A point is 1/72 inch: 10 points at 96 pixels per inch is 13.33, rounded to 13. The lower
        // limit of 1 is there because Qt rejects a pixel size of 0 or less.
        font.setPixelSize(std::max(1, int(std::lround(double(Font.Size) * ppi / 72.0))));
        font.setBold(Font.Bold);
        font.setItalic(Font.Italic);
        font.setUnderline(Font.Underline);
        font.setStrikeOut(Font.StrikeOut);
        found = m_nextFontSlot;
        m_nextFontSlot = (m_nextFontSlot + 1) % kFontSlots;
        m_fontSlots[std::size_t(found)].emplace(FontSlot{key, ppi, font, QFontMetrics(font, m_device), {}, {}});
    }
    m_currentFont = found;
    const FontSlot &slot = *m_fontSlots[std::size_t(found)];
    m_qFont = slot.font;
    m_metrics.emplace(slot.metrics);
}

QFont Canvas::qFont() const
{
    refreshFontCache();
    return *m_qFont;
}

const QFontMetrics &Canvas::fontMetrics() const
{
    refreshFontCache();
    return *m_metrics;
}

QPainter *Canvas::painterForText()
{
    QPainter *p = beginPainter();
    if (!p)
        return nullptr;
    if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Text is drawn with the painter's pen, so a new text colour replaces the line pen. Clearing
    // both pen records makes the next line, outline or unoutlined fill set its own pen again.
    if (m_appliedTextColor != Font.Color) {
        p->setPen(toQColor(Font.Color));
        m_appliedTextColor = Font.Color;
        m_appliedPen.reset();
        m_appliedNoPen = false;
    }
    refreshFontCache();
    if (p->font() != *m_qFont)
        p->setFont(*m_qFont);
    return p;
}

void Canvas::moveTo(int x, int y)
{
    PenPos = QPoint(x, y);
}

void Canvas::lineTo(int x, int y)
{
    if (QPainter *p = painterForLines())
        p->drawLine(PenPos, QPoint(x, y));
    PenPos = QPoint(x, y);
}

// Qt's one-pixel outline of a box of width w touches w + 1 pixels, hence the 1 taken off: left 10
// and right 20 give width 9 and an outline from 10 to 19.
static QRectF boxOf(int left, int top, int right, int bottom)
{
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    // A solid box outlined in its own colour covers the same pixels as one fill, which is far
    // cheaper than stroking the outline as well. Only a box wholly on the device: the painter's
    // outline of a box that leaves it misses a corner pixel, which a fill would not.
    const bool whole = right - left >= 2 && bottom - top >= 2
                       && clipRect().contains(QRect(left, top, right - left, bottom - top));
    if (whole && Brush.Style == BrushStyle::Solid && Pen.Style == PenStyle::Solid && Pen.Width <= 1
        && Pen.Mode == PenMode::Copy && Pen.Color == Brush.Color) {
        if (QPainter *p = painterForFills(false))
            p->fillRect(QRect(left, top, right - left, bottom - top), cachedBrush());
        return;
    }
    // Likewise a plain frame is its four edges filled.
    if (whole && Brush.Style == BrushStyle::Clear && Pen.Style == PenStyle::Solid && Pen.Width <= 1
        && Pen.Mode == PenMode::Copy) {
        if (QPainter *p = painterForFills(false)) {
            const QColor color = toQColor(Pen.Color);
            const int width = right - left, height = bottom - top;
            p->fillRect(QRect(left, top, width, 1), color);
            p->fillRect(QRect(left, bottom - 1, width, 1), color);
            // The side edges leave out the first and last row, which the top and bottom edges have
            // painted. A box two pixels high gets sides of height 0, and whole rules out anything
            // smaller.
            p->fillRect(QRect(left, top + 1, 1, height - 2), color);
            p->fillRect(QRect(right - 1, top + 1, 1, height - 2), color);
        }
        return;
    }
    if (QPainter *p = painterForFills(true))
        p->drawRect(boxOf(left, top, right, bottom));
}

void Canvas::roundRect(int left, int top, int right, int bottom, int cornerW, int cornerH)
{
    if (QPainter *p = painterForFills(true))
        p->drawRoundedRect(boxOf(left, top, right, bottom), cornerW / 2.0, cornerH / 2.0);
}

void Canvas::ellipse(int left, int top, int right, int bottom)
{
    if (QPainter *p = painterForFills(true))
        p->drawEllipse(boxOf(left, top, right, bottom));
}

void Canvas::arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    QPainter *p = painterForLines();
    if (!p)
        return;
    const QRectF box = boxOf(left, top, right, bottom);
    const double cx = box.center().x(), cy = box.center().y();
    // The floor of 0.5 keeps angleOf from dividing by zero when the box is flat.
    const double a = std::max(box.width() / 2, 0.5), b = std::max(box.height() / 2, 0.5);
    // The angle where the ray from the centre through the point meets the ellipse, as Qt measures
    // it (counter-clockwise on screen, 0 at three o'clock).
    auto angleOf = [&](int x, int y) {
        // Screen y grows downwards, hence the minus sign. In a box of width 20 and height 10
        // centred on (10, 5), the point (10, 0) gives atan2(1, 0), which is 90 degrees.
        double deg = std::atan2(-(y - cy) / b, (x - cx) / a) * 180.0 / std::numbers::pi;
        return deg < 0 ? deg + 360.0 : deg;
    };
    const double start = angleOf(x1, y1);
    double span = angleOf(x2, y2) - start;
    // Keeps the sweep counter-clockwise: from 90 to 0 degrees the difference of -90 becomes 270.
    // Two points on the same ray give a full ellipse.
    if (span <= 0)
        span += 360.0;
    // Qt takes arc angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    p->drawArc(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
}

void Canvas::polygon(std::span<const QPoint> points)
{
    if (points.empty())
        return;
    if (QPainter *p = painterForFills(true))
        p->drawPolygon(points.data(), int(points.size()));
}

void Canvas::fillRect(const QRect &rect)
{
    if (Brush.Style == BrushStyle::Clear)
        return;
    if (QPainter *p = painterForFills(false))
        p->fillRect(rect, cachedBrush());
}

void Canvas::setPixel(int x, int y, SystemColor color)
{
    if (QPainter *p = beginPainter()) {
        // An earlier figure may have left an inverting mode on the painter, which would mix the
        // colour with what is below.
        if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->fillRect(QRect(x, y, 1, 1), toQColor(color));
    }
}

void Canvas::whiten(const QRect &rect)
{
    if (QPainter *p = beginPainter()) {
        const auto old = p->compositionMode();
        // Source mode replaces the pixels, alpha included, instead of blending. The earlier mode
        // is put back afterwards; pen and brush are not touched.
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(rect, Qt::white);
        p->setCompositionMode(old);
    }
}

void Canvas::drawImage(const QRect &target, const QImage &image)
{
    if (QPainter *p = beginPainter()) {
        if (p->compositionMode() != QPainter::CompositionMode_SourceOver)
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(target, image);
    }
}

// Upright text is drawn from a laid-out copy kept in the font's slot and moves PenPos to its right
// end. Rotated text is laid out on each call and leaves PenPos where it was. Empty text draws
// nothing.
void Canvas::textOut(int x, int y, const std::string &text)
{
    QPainter *p = painterForText();
    if (!p || text.empty())
        return;
    if (Font.Escapement % 3600 == 0) {
        // painterForText has just refreshed the font cache, so m_currentFont names a filled slot
        // that belongs to Font.
        std::unordered_map<std::string, QStaticText> &texts = m_fontSlots[std::size_t(m_currentFont)]->texts;
        auto found = texts.find(text);
        if (found == texts.end()) {
            // The cache is emptied as a whole once it has outgrown the limit, which bounds memory
            // without tracking which texts are in use.
            if (texts.size() > 4096)
                texts.clear();
            QStaticText laidOut(platform::fromCp1252(text));
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            laidOut.prepare(QTransform(), *m_qFont);
            found = texts.emplace(text, std::move(laidOut)).first;
        }
        // A static text is placed by its top left corner, which lies the font's ascent above the
        // baseline, as drawText places it.
        bool copied = false;
        // The cast to QImage below is valid only for a device of this type. When draw returns
        // false the text is drawn as a static text instead.
        if (m_device->devType() == QInternal::Image) {
            const int styles = (Font.Bold ? 1 : 0) | (Font.Italic ? 2 : 0) | (Font.Underline ? 4 : 0)
                               | (Font.StrikeOut ? 8 : 0);
            const textpictures::Look look{Font.Name, m_qFont->pixelSize(), styles, toQColor(Font.Color).rgb()};
            copied = textpictures::draw(*p, *static_cast<QImage *>(m_device), m_clip, found->second, text, look, x, y);
        }
        if (!copied)
            p->drawStaticText(QPoint(x, y), found->second);
        PenPos = QPoint(x + textWidth(text), y);
        return;
    }
    const QString s = platform::fromCp1252(text);
    const int ascent = fontMetrics().ascent();
    p->save();
    p->translate(x, y);
    // Escapement counts tenths of a degree counter-clockwise while QPainter rotates clockwise, so
    // 900 becomes -90. The baseline then lies one ascent down in the rotated frame, which keeps
    // (x, y) the corner of the cell.
    p->rotate(-Font.Escapement / 10.0);
    p->drawText(QPoint(0, ascent), s);
    p->restore();
}

int Canvas::textWidth(const std::string &text)
{
    // Must come before the slot is looked up, since fontMetrics is what brings m_currentFont up to
    // date.
    const QFontMetrics &metrics = fontMetrics();
    std::unordered_map<std::string, int> &widths = m_fontSlots[std::size_t(m_currentFont)]->widths;
    if (const auto found = widths.find(text); found != widths.end())
        return found->second;
    if (widths.size() > 20000)
        widths.clear();
    textpictures::countMeasuredText();
    const int width = metrics.horizontalAdvance(platform::fromCp1252(text));
    widths.emplace(text, width);
    return width;
}

// The height is that of the font, whatever the text.
int Canvas::textHeight(const std::string &)
{
    return fontMetrics().height();
}
