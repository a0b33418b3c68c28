#pragma once

#include "runtime/records/QvTypes.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QStaticText>

#include <array>
#include <optional>
#include <unordered_map>
#include <span>
#include <string>

// The surface every figure of the drawing layer lands on: a thin canvas over QPainter that keeps a
// pen, a brush, a font and a pen position the way the diagram code expects to set them, and applies
// them lazily to the painter. Coordinates here are device pixels; zoom and print scaling happen in
// the layer above (DrawingState).
//
// The painter is started on first use and can be ended at any time (end()), so the device (an image
// being shown, a printer page, an SVG file) can be read or replaced between figures.

enum class PenStyle { Solid, Dot, Dash, Clear };
enum class PenMode {
    Copy,
    Not,       // inverts what is below: highlight handles drawn twice restore the picture
    NotXorPen, // dim to on and back
};
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct CanvasPen {
    SystemColor Color = 0;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;

    friend bool operator==(const CanvasPen &, const CanvasPen &) = default;
};

struct CanvasBrush {
    SystemColor Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;

    friend bool operator==(const CanvasBrush &, const CanvasBrush &) = default;
};

struct CanvasFont {
    std::string Name = "Arial";
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    SystemColor Color = 0;
    int Escapement = 0; // tenths of a degree, counter-clockwise

    friend bool operator==(const CanvasFont &, const CanvasFont &) = default;
};

QColor toQColor(SystemColor color);
SystemColor fromQColor(const QColor &color);

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(QPaintDevice *device);
    virtual ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    void setDevice(QPaintDevice *device);
    QPaintDevice *device() const { return m_device; }
    // Finishes painting so the device may be read, resized or handed to someone else.
    void end();
    bool isActive() const { return m_painter.isActive(); }

    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;
    // Pixels per inch used to turn the font's point size into pixels; 0 means the device's own.
    int FontPixelsPerInch = 0;
    QPoint PenPos;

    // Where the device's top-left pixel lies in the drawing: a device that holds only a window of
    // a larger drawing (a view's back buffer) is drawn on in the drawing's coordinates all the same.
    void setOrigin(QPoint origin);
    QPoint origin() const { return m_origin; }

    // The clip rectangle in drawing pixels; empty means the whole device.
    void setClipRect(const QRect &rect);
    QRect clipRect() const;
    QSize size() const;

    virtual void moveTo(int x, int y);
    virtual void lineTo(int x, int y);
    // Box figures cover left..right-1 and top..bottom-1, as the diagram code expects.
    virtual void rectangle(int left, int top, int right, int bottom);
    virtual void roundRect(int left, int top, int right, int bottom, int cornerW, int cornerH);
    virtual void ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise from the ray through (x1, y1) to the ray through (x2, y2).
    virtual void arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    virtual void polygon(std::span<const QPoint> points);
    // Fills with the brush alone (no outline).
    virtual void fillRect(const QRect &rect);
    virtual void setPixel(int x, int y, SystemColor color);
    // Paints the area white whatever the brush and pen.
    virtual void whiten(const QRect &rect);
    virtual void drawImage(const QRect &target, const QImage &image);

    // Text in Windows-1252 bytes; (x, y) is the top-left corner of the text cell.
    virtual void textOut(int x, int y, const std::string &text);
    virtual int textWidth(const std::string &text);
    virtual int textHeight(const std::string &text);

    // The font as Qt sees it, with the pixel size for this device.
    QFont qFont() const;
    const QFontMetrics &fontMetrics() const;

protected:
    QPainter *painterForLines();
    QPainter *painterForFills(bool outline);
    QPainter *painterForText();
    QPainter *beginPainter();

private:
    void applyMode(QPainter *p);
    QPen qPen() const;
    QBrush qBrush() const;
    // The Qt pen and brush for Pen and Brush, from a few kept from earlier figures: a diagram
    // switches between the same handful (a fill colour, the frame's pen) for every shape.
    const QPen &cachedPen();
    const QBrush &cachedBrush();

    QPaintDevice *m_device = nullptr;
    QPainter m_painter;
    QPoint m_origin;
    QRect m_clip;
    // Measuring is frequent; the Qt font, its metrics and the widths of texts measured in it are
    // kept for the last few fonts, so shapes that switch between a bold name and plain members (or
    // change only the text colour, which measures nothing) do not measure everything again.
    struct FontSlot {
        CanvasFont key; // colour left out: it changes no measure
        int ppi = 0;
        QFont font;
        QFontMetrics metrics;
        std::unordered_map<std::string, int> widths;
        // Laid-out texts, so a redraw with nothing changed does not shape them again.
        std::unordered_map<std::string, QStaticText> texts;
    };
    static constexpr int kFontSlots = 4;
    mutable std::array<std::optional<FontSlot>, kFontSlots> m_fontSlots;
    mutable int m_currentFont = -1;
    mutable int m_nextFontSlot = 0;
    mutable std::optional<QFont> m_qFont;
    mutable std::optional<QFontMetrics> m_metrics;
    // What the painter was last given, so unchanged pens and brushes are not set again.
    std::optional<CanvasPen> m_appliedPen;
    std::optional<CanvasBrush> m_appliedBrush;
    bool m_appliedNoPen = false;
    std::optional<SystemColor> m_appliedTextColor;
    struct KeptPen {
        CanvasPen key;
        QPen pen;
    };
    struct KeptBrush {
        CanvasBrush key;
        QBrush brush;
    };
    static constexpr int kKept = 4;
    std::array<std::optional<KeptPen>, kKept> m_keptPens;
    std::array<std::optional<KeptBrush>, kKept> m_keptBrushes;
    int m_nextPen = 0;
    int m_nextBrush = 0;
    void refreshFontCache() const;
};
