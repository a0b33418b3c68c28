#pragma once

#include <QRect>
#include <QRgb>

#include <cstdint>
#include <string>

class QImage;
class QPainter;
class QStaticText;

// Pictures of upright texts, kept so that a redraw copies a text's pixels instead of blending every
// glyph again. A picture is the text drawn by Qt itself on a plain background; it is used only
// where every pixel the text can touch still holds that background, so the result is the very
// pixels Qt would have drawn there. Anything else (a text over a line or another text, a clipped
// text, a printer or picture file) is drawn by the painter as before.
namespace textpictures {

// What a kept picture depends on besides the text: the canvas's font (name, pixel size, styles)
// and the text colour. The painter's font must be the one these describe.
struct Look {
    const std::string &fontName;
    int pixelSize = 0;
    int styles = 0; // bold 1, italic 2, underline 4, strike-out 8
    QRgb color = 0;
};

// Draws the laid-out `text` (whose bytes are `bytes`) with its top-left corner at (x, y) on `image`,
// whose painter is active with the font and a pen of `look`; (x, y) and `clip` (the painter's clip
// rectangle, empty: none) are in the painter's coordinates, which may be shifted by whole pixels. False when a picture
// cannot stand in here: the caller then draws the text itself.
bool draw(QPainter &painter, QImage &image, const QRect &clip, const QStaticText &text, const std::string &bytes,
          const Look &look, int x, int y);

// Switches pictures off (tests compare their drawings with the painter's own); on by default.
void setEnabled(bool enabled);
bool enabled();
// Forgets every picture.
void clear();

// How many times a canvas has really measured a text, rather than taken a width it kept.
std::uint64_t measuredTexts();
void countMeasuredText();

} // namespace textpictures
