#pragma once

#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "platform/CodePage.h"

#include <QImage>

#include <string>
#include <vector>

// A canvas with fixed text metrics (every letter 10 pixels wide, every line 10 high) that
// records what reaches it in device pixels, while still painting on an image so pixels can be
// checked too.
class RecordingCanvas : public Canvas {
public:
    struct Call {
        std::string what;
        std::vector<int> args;
        std::string text;
    };

    explicit RecordingCanvas(int width = 400, int height = 300) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        setDevice(&image);
    }
    ~RecordingCanvas() override { end(); }

    void rectangle(int l, int t, int r, int b) override
    {
        add("rectangle", {l, t, r, b});
        Canvas::rectangle(l, t, r, b);
    }
    void ellipse(int l, int t, int r, int b) override
    {
        add("ellipse", {l, t, r, b});
        Canvas::ellipse(l, t, r, b);
    }
    void roundRect(int l, int t, int r, int b, int w, int h) override
    {
        add("roundRect", {l, t, r, b, w, h});
        Canvas::roundRect(l, t, r, b, w, h);
    }
    void arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override
    {
        add("arc", {l, t, r, b, x1, y1, x2, y2});
        Canvas::arc(l, t, r, b, x1, y1, x2, y2);
    }
    void moveTo(int x, int y) override
    {
        add("moveTo", {x, y});
        Canvas::moveTo(x, y);
    }
    void lineTo(int x, int y) override
    {
        add("lineTo", {x, y});
        Canvas::lineTo(x, y);
    }
    void polygon(std::span<const QPoint> pts) override
    {
        std::vector<int> a;
        for (QPoint p : pts) {
            a.push_back(p.x());
            a.push_back(p.y());
        }
        add("polygon", a);
        Canvas::polygon(pts);
    }
    void fillRect(const QRect &r) override
    {
        add("fillRect", {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        Canvas::fillRect(r);
    }
    void textOut(int x, int y, const std::string &text) override
    {
        calls.push_back({"textOut", {x, y, Font.Size}, text});
        texts.push_back(text);
        fontNames.push_back(Font.Name);
    }
    // Letters are measured, as a real canvas measures them: a letter the code page lacks, stored as
    // its reference ("&#1050;"), is one letter wide, not seven.
    int textWidth(const std::string &text) override { return 10 * int(platform::fromCp1252(text).toUcs4().size()); }
    int textHeight(const std::string &) override { return 10; }

    void add(const char *what, std::vector<int> args) { calls.push_back({what, std::move(args), {}}); }
    std::vector<Call> named(const std::string &what) const
    {
        std::vector<Call> out;
        for (const Call &c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

    QImage image;
    std::vector<Call> calls;
    std::vector<std::string> texts;
    std::vector<std::string> fontNames;
};

// Makes a canvas current for a test and puts the whole drawing state back afterwards.
struct DrawingStateScope {
    DrawingImage target;
    explicit DrawingStateScope(Canvas *canvas, std::int16_t level = 4)
    {
        InitDrawingState();
        target.setPicture(QImage(8, 8, QImage::Format_RGB32));
        DrawTarget = &target;
        CurrentCanvas = canvas;
        SetZoomLevel(level);
    }
    ~DrawingStateScope() { InitDrawingState(); }
};
