#include "runtime/draw/TextPictures.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace textpictures {
namespace {

// Larger texts are left to the painter: Qt fills large glyphs as outlines rather than from its
// glyph cache, and their pictures would be big.
constexpr int kMaxPixelSize = 48;
constexpr int kMaxTextBytes = 200;
constexpr int kMargin = 4;
// A picture is kept for at most this many backgrounds.
constexpr std::size_t kMaxShades = 4;
// What all pictures may hold together (about 16 MB); beyond it they are forgotten and made again.
constexpr std::size_t kMaxKeptPixels = std::size_t(4) << 20;

struct Shade {
    QRgb background = 0;
    std::vector<QRgb> pixels; // the covered rectangle, row by row
};

struct Picture {
    bool usable = false;
    QRect covered; // every pixel the text can touch, from its top-left corner
    std::vector<Shade> shades;
};

// Only the user-interface thread draws; a thread of its own would keep its own pictures.
thread_local bool pictures = true;
thread_local std::uint64_t measured = 0;
thread_local std::unordered_map<std::string, Picture> kept;
thread_local std::size_t keptPixels = 0;
thread_local std::string keyBuffer;

void appendNumber(std::string &key, std::uint32_t value)
{
    char bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    key.append(bytes, sizeof bytes);
}

const std::string &keyOf(const std::string &bytes, const Look &look, const QImage &image)
{
    std::string &key = keyBuffer;
    key.assign(bytes);
    key += '\0';
    key += look.fontName;
    key += '\0';
    appendNumber(key, std::uint32_t(look.pixelSize));
    appendNumber(key, std::uint32_t(look.styles));
    appendNumber(key, look.color);
    appendNumber(key, std::uint32_t(image.format()));
    appendNumber(key, std::uint32_t(image.dotsPerMeterX()));
    appendNumber(key, std::uint32_t(image.dotsPerMeterY()));
    return key;
}

// The text as Qt draws it on a scratch image like `like`, filled with `background`, at `at`.
QImage drawnOn(QPainter &painter, const QImage &like, const QSize &size, QRgb background, const QStaticText &text,
               QPoint at)
{
    QImage scratch(size, like.format());
    scratch.setDotsPerMeterX(like.dotsPerMeterX());
    scratch.setDotsPerMeterY(like.dotsPerMeterY());
    scratch.fill(background);
    QPainter p(&scratch);
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(painter.renderHints(), true);
    p.setFont(painter.font());
    p.setPen(painter.pen());
    p.drawStaticText(at, text);
    p.end();
    return scratch;
}

// The smallest rectangle holding every pixel that is not `background`.
QRect changedPixels(const QImage &image, QRgb background)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == background)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where the text can touch pixels, found from its font's measures and from where it changed two
// opposite backgrounds; a text that reaches the scratch image's edge gets no picture.
void survey(Picture &picture, QPainter &painter, const QImage &image, const QStaticText &text)
{
    const QFontMetrics metrics(painter.font());
    const QString string = text.text();
    const QRect ink = metrics.tightBoundingRect(string).translated(0, metrics.ascent());
    QRect area = QRect(0, 0, metrics.horizontalAdvance(string), metrics.height()) | ink;
    area.adjust(-kMargin, -kMargin, kMargin, kMargin);
    if (area.width() > 4096 || area.height() > 4 * kMaxPixelSize)
        return;
    const QPoint at = -area.topLeft();
    const QRgb light = 0xFFFFFFFF, dark = 0xFF000000;
    QRect covered = ink.translated(at).adjusted(-1, -1, 1, 1);
    covered |= changedPixels(drawnOn(painter, image, area.size(), light, text, at), light);
    covered |= changedPixels(drawnOn(painter, image, area.size(), dark, text, at), dark);
    if (!QRect(QPoint(0, 0), area.size()).adjusted(1, 1, -1, -1).contains(covered))
        return;
    picture.covered = covered.translated(area.topLeft());
    picture.usable = true;
}

const Shade *shadeFor(Picture &picture, QPainter &painter, const QImage &image, const QStaticText &text,
                      QRgb background)
{
    for (const Shade &shade : picture.shades)
        if (shade.background == background)
            return &shade;
    if (picture.shades.size() >= kMaxShades)
        return nullptr;
    const QRect &c = picture.covered;
    const QImage drawn = drawnOn(painter, image, c.size(), background, text, -c.topLeft());
    Shade shade;
    shade.background = background;
    shade.pixels.resize(std::size_t(c.width()) * std::size_t(c.height()));
    for (int y = 0; y < c.height(); ++y)
        std::memcpy(shade.pixels.data() + std::size_t(y) * std::size_t(c.width()), drawn.constScanLine(y),
                    std::size_t(c.width()) * sizeof(QRgb));
    keptPixels += shade.pixels.size();
    picture.shades.push_back(std::move(shade));
    return &picture.shades.back();
}

} // namespace

bool draw(QPainter &painter, QImage &image, const QRect &clip, const QStaticText &text, const std::string &bytes,
          const Look &look, int x, int y)
{
    if (!pictures || bytes.empty() || bytes.size() > std::size_t(kMaxTextBytes) || look.pixelSize <= 0
        || look.pixelSize > kMaxPixelSize)
        return false;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // The picture holds what the painter would draw only under the painter's plain state, and the
    // pixels written here must be the very ones the painter writes (an image shared since the
    // painter began would be copied by writing).
    // A whole-pixel shift (a back buffer holding a window of the drawing) moves the picture along.
    const QTransform &shift = painter.transform();
    if (shift.type() == QTransform::TxTranslate) {
        const int dx = int(shift.dx()), dy = int(shift.dy());
        if (dx != shift.dx() || dy != shift.dy())
            return false;
        x += dx;
        y += dy;
    } else if (shift.type() != QTransform::TxNone) {
        return false;
    }
    const QRect deviceClip = clip.translated(int(shift.dx()), int(shift.dy()));
    if (image.devicePixelRatio() != 1.0 || !image.isDetached() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping() == clip.isEmpty())
        return false;

    const std::string &key = keyOf(bytes, look, image);
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (keptPixels > kMaxKeptPixels) {
            kept.clear();
            keptPixels = 0;
        }
        found = kept.emplace(key, Picture{}).first;
        survey(found->second, painter, image, text);
    }
    Picture &picture = found->second;
    if (!picture.usable)
        return false;
    const QRect target = picture.covered.translated(x, y);
    if (!image.rect().contains(target) || (!deviceClip.isEmpty() && !deviceClip.contains(target)))
        return false;

    const auto stride = std::size_t(image.bytesPerLine()) / sizeof(QRgb);
    QRgb *first = reinterpret_cast<QRgb *>(image.scanLine(target.top())) + target.left();
    const QRgb background = *first;
    const auto width = std::size_t(target.width());
    for (int row = 0; row < target.height(); ++row) {
        // Whole rows at a time, without a branch per pixel, so the compiler can take many at once.
        const QRgb *line = first + std::size_t(row) * stride;
        QRgb differs = 0;
        for (std::size_t i = 0; i < width; ++i)
            differs |= line[i] ^ background;
        if (differs != 0)
            return false;
    }
    const Shade *shade = shadeFor(picture, painter, image, text, background);
    if (!shade)
        return false;
    for (int row = 0; row < target.height(); ++row)
        std::memcpy(first + std::size_t(row) * stride, shade->pixels.data() + std::size_t(row) * width,
                    width * sizeof(QRgb));
    return true;
}

void setEnabled(bool enabled)
{
    pictures = enabled;
}

bool enabled()
{
    return pictures;
}

void clear()
{
    kept.clear();
    keptPixels = 0;
}

std::uint64_t measuredTexts()
{
    return measured;
}

void countMeasuredText()
{
    ++measured;
}

} // namespace textpictures
