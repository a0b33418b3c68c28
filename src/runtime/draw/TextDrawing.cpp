#include "runtime/draw/TextDrawing.h"

#include "runtime/draw/DrawingOptions.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Geometry.h"
#include "platform/CharacterReferences.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFontNameLimit = 31;

bool isBlankOrBreak(char c)
{
    return c == '\n' || c == '\r' || c == ' ';
}

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isBold()
{
    return CurrentCanvas && CurrentCanvas->Font.Bold;
}

std::int32_t fromDeviceWidth(std::int32_t width)
{
    return Printing ? width / std::max(1, PrintScaleX) : width;
}

// Breaks `text` into lines the way every in-rectangle routine does: at "|" (which is dropped) and,
// when a line grows wider than `available`, at its last natural break point. `measured` sees every
// padded width taken on the way. (Templates rather than std::function: this runs for every shape
// of every redraw.)
void ignoreWidth(std::int32_t) {}

template <typename Take, typename Measured = void (*)(std::int32_t)>
void formLines(const std::string &text, std::int32_t available, Take &&take, Measured &&measured = ignoreWidth)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A character reference stands for one letter ("&#1050;"): it is taken whole, so that no
        // line ends inside one and shows its digits.
        const std::size_t n = std::max<std::size_t>(1, platform::cp1252ReferenceAt(text, i));
        const char c = text[i];
        line.append(text, i, n);
        i += n;
        const std::int32_t width = TextWidthPadded(line);
        measured(width);
        if (c == '|') {
            line.pop_back();
            take(line);
            line.clear();
        } else if (available < width) {
            auto [head, rest] = SplitTextLine(line);
            take(head);
            line = rest;
        }
    }
    if (!line.empty())
        take(line);
}

// The rectangle prepared for text: shrunk by 1 and zoomed, in 32 bits.
DeviceRect textRect(const SRect &r)
{
    SRect shrunk = r;
    ShrinkRect(shrunk, 1, 1);
    DeviceRect d = UnpackRect(shrunk);
    if (ZoomLevel != kDefaultZoomLevel)
        ZoomDeviceRect(d);
    return d;
}

std::int32_t justifiedX(const DeviceRect &r, std::int16_t justification, std::int32_t width, std::int32_t leftX,
                        std::int32_t previous)
{
    switch (justification) {
    case kJustifyLeft:
        return leftX;
    case kJustifyRight:
        return r.Right - width;
    case kJustifyCentre:
        return (r.Left + r.Right) / 2 - width / 2;
    default:
        return previous; // an unknown code keeps the place of the line before
    }
}

// Draws an upright line of several at y, cut short with ".." when it ends just below the
// rectangle and left out when it ends further down.
void drawClippedLine(std::int32_t x, std::int32_t y, std::int32_t h, const DeviceRect &r, const std::string &line)
{
    if (y + h <= r.Bottom)
        DrawTextAt(x, y, line);
    else if (y + h - 5 <= r.Bottom)
        DrawTextAt(x, y, line + "..");
}

struct FontSizeKeeper {
    int size = CurrentCanvas ? CurrentCanvas->Font.Size : 0;
    ~FontSizeKeeper()
    {
        if (CurrentCanvas)
            CurrentCanvas->Font.Size = size;
    }
};

// What both in-rectangle routines work out first.
struct TextBox {
    std::int32_t h = 0;
    DeviceRect r;
    std::int32_t w = 0;
    std::int32_t available = 0;
    bool lines(int slack, const std::string &text) const
    {
        return available + slack + 2 * ZoomLevel < w || text.find('|') != std::string::npos;
    }
};

TextBox prepareTextBox(const std::string &text, const SRect &rect)
{
    TextBox box;
    box.h = TextHeightScaled(text);
    box.r = textRect(rect);
    box.w = TextWidthPadded(text);
    box.available = box.r.Right - box.r.Left;
    return box;
}

} // namespace

void DrawTextAt(std::int32_t x, std::int32_t y, const std::string &text)
{
    if (!CurrentCanvas)
        return;
    const QPoint d = ToDevice(x, y);
    CurrentCanvas->textOut(d.x() + 1, d.y(), text);
}

void DrawShortStringAt(std::int32_t x, std::int32_t y, const std::string &text)
{
    DrawTextAt(x, y - TextHeightScaled(text), text);
}

void DrawShortStringZoomed(std::int32_t x, std::int32_t y, const std::string &text)
{
    FontSizeKeeper keep;
    if (ZoomLevel != kDefaultZoomLevel) {
        x = ZoomWide(x);
        y = ZoomWide(y);
    }
    DrawShortStringAt(x, y, text);
}

std::int32_t TextWidthPadded(const std::string &text)
{
    if (!CurrentCanvas)
        return 0;
    int margin = ZoomLevel <= 4 ? ZoomLevel : ZoomLevel + 4;
    if (isBold())
        margin += 4;
    const int width = std::clamp(CurrentCanvas->textWidth(text) + margin, INT16_MIN, INT16_MAX);
    return fromDeviceWidth(width);
}

std::int32_t TextHeightScaled(const std::string &text)
{
    if (!CurrentCanvas)
        return 0;
    const int height = CurrentCanvas->textHeight(text);
    return Printing ? height / std::max(1, PrintScaleY) : height;
}

std::int32_t TextWidthDefaultSize(const std::string &text)
{
    if (!CurrentCanvas)
        return 0;
    CurrentCanvas->Font.Size = BaseTextSize;
    int margin = ZoomLevel + (isBold() ? 4 : 0);
    const int width = std::clamp(CurrentCanvas->textWidth(text) + margin, INT16_MIN, INT16_MAX);
    CurrentCanvas->Font.Size = ZoomedTextSize;
    return fromDeviceWidth(width);
}

void TrimTrailingWhite(std::string &text)
{
    while (!text.empty()) {
        const char c = text.back();
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        text.pop_back();
    }
}

std::pair<std::string, std::string> SplitTextLine(const std::string &line)
{
    const std::size_t whole = line.size();
    if (whole == 0)
        return {};
    // The last letter goes to the next line: a character reference as a whole.
    std::size_t last = whole - 1;
    for (std::size_t at = line.rfind('&', last); at != std::string::npos && whole - at <= 12;
         at = at == 0 ? std::string::npos : line.rfind('&', at - 1)) {
        if (platform::cp1252ReferenceAt(line, at) == whole - at) {
            last = at;
            break;
        }
    }
    const std::size_t n = last + 1;
    std::string head = line.substr(0, last);
    std::string rest = line.substr(last);
    // Positions are 1-based below, as in head[p - 1].
    auto at = [&](std::size_t p) { return head[p - 1]; };
    auto isMark = [](char c) { return c == '_' || c == '.' || c == '~' || c == ':'; };
    auto isBreak = [&](std::size_t p) {
        return at(p) == ' ' || isMark(at(p)) || (isUpper(at(p)) && isLower(at(p - 1)));
    };
    std::size_t p = 1;
    if (n - 1 > 1) {
        for (std::size_t q = n - 1; q >= 2; --q) {
            if (isBreak(q)) {
                p = q;
                break;
            }
        }
    }
    if (head.empty())
        return {head, rest};
    const char c = at(p);
    if (c == ' ' && p == 1)
        return {line.substr(1), std::string()};
    if (c == ' ')
        return {head.substr(0, p - 1), head.substr(p) + rest};
    if (isMark(c))
        return {head.substr(0, p), head.substr(p) + rest};
    if (p >= 2 && isUpper(c) && isLower(at(p - 1)))
        return {head.substr(0, p - 1), head.substr(p - 1) + rest};
    return {head, rest};
}

void DrawTextInRect(std::string text, const SRect &rect, std::int16_t justification, bool centreVertically)
{
    TrimTrailingWhite(text);
    if (text.empty() || !CurrentCanvas)
        return;
    FontSizeKeeper keep;
    const TextBox box = prepareTextBox(text, rect);
    // Named references rather than a structured binding: the lambdas below capture them, which
    // clang accepts only from version 16 on.
    const std::int32_t &h = box.h, &w = box.w, &available = box.available;
    const DeviceRect &r = box.r;

    if (box.lines(5, text)) {
        std::int32_t x = r.Left, y = r.Top;
        formLines(text, available, [&](const std::string &formed) {
            std::string line = formed;
            if (!line.empty() && isBlankOrBreak(line.front()))
                line.erase(0, 1);
            if (!line.empty() && isBlankOrBreak(line.back()))
                line.pop_back();
            x = justifiedX(r, justification, TextWidthPadded(line), r.Left - 1, x);
            drawClippedLine(x, y, h, r, line);
            y += h;
        });
        return;
    }
    const std::int32_t y = centreVertically ? (r.Top + r.Bottom) / 2 - h / 2 : r.Top + 5;
    DrawTextAt(justifiedX(r, justification, w, r.Left - 1, r.Left), y, text);
}

void DrawTurnedTextInRect(std::string text, const SRect &rect, std::int16_t justification, int direction)
{
    TrimTrailingWhite(text);
    if (text.empty() || !CurrentCanvas)
        return;
    FontSizeKeeper keep;
    const TextBox box = prepareTextBox(text, rect);
    const std::int32_t &h = box.h, &w = box.w, &available = box.available;
    const DeviceRect &r = box.r;
    const std::int32_t my = (r.Top + r.Bottom) / 2;

    // The place of a turned line along the rectangle's height, by justification.
    auto turnedY = [&](std::int32_t width, std::int32_t previous) {
        const bool positive = direction > 0;
        switch (justification) {
        case kJustifyLeft:
            return positive ? r.Bottom : r.Top;
        case kJustifyRight:
            return positive ? r.Top + width : r.Bottom - width;
        case kJustifyCentre:
            return positive ? my + width / 2 : my - width / 2;
        default:
            return previous;
        }
    };

    if (box.lines(0, text)) {
        std::int32_t x = direction < 0 ? r.Right : r.Left;
        std::int32_t y = direction == 0 ? r.Top : r.Bottom;
        formLines(text, available, [&](const std::string &formed) {
            std::string line = formed;
            if (line.starts_with(' '))
                line.erase(line.begin());
            const std::int32_t width = TextWidthPadded(line);
            if (direction == 0) {
                x = justifiedX(r, justification, width, r.Left, x);
                drawClippedLine(x, y, h, r, line);
                y += h;
                return;
            }
            y = turnedY(width, y);
            DrawTextAt(x, y, line);
            x += direction > 0 ? h : -h;
        });
        return;
    }
    if (direction == 0) {
        DrawTextAt(justifiedX(r, justification, w, r.Left, r.Left), my - h / 2, text);
        return;
    }
    DrawTextAt(direction > 0 ? r.Left : r.Right, turnedY(w, r.Bottom), text);
}

void DrawWrappedText(std::string text, SRect &r, std::int16_t wrapWidth)
{
    TrimTrailingWhite(text);
    const std::int32_t h = TextHeightScaled(text);
    const std::int32_t w = TextWidthPadded(text);
    const std::int32_t ww = ZoomWide(wrapWidth);
    std::int32_t right, bottom;
    if (w <= ww && text.find('|') == std::string::npos) {
        right = r.Left + std::max(w, 10);
        bottom = r.Top + h;
    } else {
        std::int32_t widest = 0, height = ZoomLevel;
        formLines(
            text, ww, [&](const std::string &) { height += h; },
            [&](std::int32_t width) { widest = std::max(widest, width); });
        right = r.Left + std::min(widest, ww);
        bottom = r.Top + height;
    }
    r.Right = std::int16_t(std::clamp(right, -30000, 30000));
    r.Bottom = std::int16_t(std::clamp(bottom, -30000, 30000));
    ShrinkRect(r, -1, -1);
    MoveRect(r, 1, 1);
}

std::string FitTextWithEllipsis(Canvas &canvas, const std::string &text, int width)
{
    if (canvas.textWidth(text) <= width)
        return text;
    const std::size_t n = text.size();
    // The ends grow by whole characters: a character the code page lacks is stored as a reference
    // ("&#1111;"), and a cut inside one would show its digits instead of the character.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < n;) {
        starts.push_back(at);
        const std::size_t length = platform::cp1252ReferenceAt(text, at);
        at += length > 0 ? length : 1;
    }
    const std::size_t units = starts.size();
    std::string best;
    std::size_t head = 1, tail = 0;
    bool growHead = true;
    while (head + tail <= units) {
        std::string candidate(text, 0, head < units ? starts[head] : n);
        candidate.append("..");
        if (tail > 0)
            candidate.append(text, starts[units - tail], std::string::npos);
        if (canvas.textWidth(candidate) >= width)
            break;
        best = candidate;
        if (growHead)
            ++head;
        else
            ++tail;
        growHead = !growHead;
    }
    return best;
}

void RotateFont(CanvasFont &font, int angle)
{
    font.Escapement = ((angle % 3600) + 3600) % 3600;
}

namespace {

std::string upperAz(std::string s)
{
    for (char &c : s)
        if (isLower(c))
            c = char(c - 'a' + 'A');
    return s;
}

void mapFont(std::string &name, std::int16_t &size, bool forSaving)
{
    const DrawingOptions &options = GetDrawingOptions();
    if (!options.HasFontSubstitute)
        return;
    const std::string key = upperAz(name);
    for (const FontSubstituteRec &entry : options.FontSubstitute) {
        const std::string &from = forSaving ? entry.DisplayedName : entry.SavedName;
        const std::int16_t fromSize = forSaving ? entry.DisplayedSize : entry.SavedSize;
        const std::string &to = forSaving ? entry.SavedName : entry.DisplayedName;
        const std::int16_t toSize = forSaving ? entry.SavedSize : entry.DisplayedSize;
        // A row filled in on one side only would give the document no usable font.
        if (from.empty() || to.empty() || toSize <= 0 || upperAz(from) != key || fromSize != size)
            continue;
        name = to.substr(0, kFontNameLimit);
        size = toSize;
        return;
    }
}

} // namespace

void MapFontForSaving(std::string &name, std::int16_t &size)
{
    mapFont(name, size, true);
}

void MapFontForDisplay(std::string &name, std::int16_t &size)
{
    mapFont(name, size, false);
}
