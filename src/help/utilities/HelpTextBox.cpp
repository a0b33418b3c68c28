/*
 * Breaks a text into lines that fit a box and works out the pixel position of each for one font.
 * LayOutTextInBox trims the text, has BreakTextForBox cut it when it is too wide or holds a bar,
 * then stacks the lines downward from a start set by the vertical alignment. DrawTextInBox only
 * paints that result, measuring with the painter's own font so that the places match what is
 * drawn.
 */
#include "help/utilities/HelpTextBox.h"

#include "help/utilities/HelpTextTools.h"

#include <QPainter>

namespace {

constexpr int kOvershootAllowance = 5;

bool isBreakAfter(QChar c)
{
    return c == u'_' || c == u'.' || c == u'~' || c == u':';
}

// Splits an overflowing line: `line` loses what goes to the next line, which is returned.
QString splitOverflow(QString &line)
{
    // The last character is the one that overflowed, so it stays out of the search and goes to the
    // next line wherever the break falls. With "ab cd" the search runs over "ab c", leaves "ab"
    // and returns "cd"; the blank itself is lost. The line must hold at least two characters, or
    // nothing would remain of it.
    const QChar setAside = line.back();
    QString rest = line.left(line.size() - 1);
    for (qsizetype k = rest.size() - 1; k >= 0; --k) {
        const QChar c = rest[k];
        // A blank in first place would leave an empty line; it is dropped with the line's leading
        // blank instead.
        if (c == u' ' && k > 0) {
            line = rest.left(k);
            return rest.mid(k + 1) + setAside;
        }
        if (isBreakAfter(c)) {
            line = rest.left(k + 1);
            return rest.mid(k + 1) + setAside;
        }
        // "helpTe" splits into "help" and "Te": the capital moves on with what follows it.
        if (k > 0 && c.isUpper() && rest[k - 1].isLower()) {
            line = rest.left(k);
            return rest.mid(k) + setAside;
        }
    }
    line = rest;
    return QString(setAside);
}

int horizontalPlace(int horizontal, int left, int right, int width)
{
    switch (horizontal) {
    case -1:
        return right - width;
    case 1:
        return (left + right) / 2 - width / 2;
    default:
        return left;
    }
}

} // namespace

QStringList BreakTextForBox(const QFontMetrics &metrics, const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QChar c : text) {
        // A bar ends the line even when it is empty, so "a||b" gives three lines; a bar at the
        // very end adds none, because an empty last line is not appended.
        if (c == u'|') {
            lines.append(line);
            line.clear();
            continue;
        }
        line += c;
        // A single character wider than the box stays on a line of its own instead of being split.
        if (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
            QString next = splitOverflow(line);
            lines.append(line);
            line = next;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

std::vector<HelpTextBoxLine> LayOutTextInBox(const QFontMetrics &metrics, const QString &given, const QRect &rect,
                                             int vertical, int horizontal)
{
    std::vector<HelpTextBoxLine> placed;
    const QString text = TrimTrailingWhite(given);
    if (text.isEmpty())
        return placed;
    // The box less one pixel on every side; right and bottom are the edges past the last pixel.
    const int left = rect.left() + 1, top = rect.top() + 1;
    const int right = rect.left() + rect.width() - 1, bottom = rect.top() + rect.height() - 1;
    const int lineHeight = metrics.height();
    const int available = right - left;

    const bool wraps = metrics.horizontalAdvance(text) > available || text.contains(u'|');
    const QStringList lines = wraps ? BreakTextForBox(metrics, text, available) : QStringList{text};
    const int blockHeight = lineHeight * int(lines.size());
    int y = top;
    if (vertical == 1)
        y = (top + bottom - blockHeight) / 2;
    else if (vertical == -2)
        y = bottom - blockHeight;

    // An unwrapped text is placed without the test against the bottom edge, so it appears even in
    // a box lower than one line.
    if (!wraps) {
        placed.push_back({{horizontalPlace(horizontal, left, right, metrics.horizontalAdvance(text)), y}, text});
        return placed;
    }
    for (QString line : lines) {
        if (line.startsWith(u' '))
            line.remove(0, 1);
        const int lineBottom = y + lineHeight;
        if (lineBottom <= bottom) {
            // With the bottom at 50, a line ending at 54 is kept and marked, one ending at 56 is
            // dropped. The dots are added after measuring, so they don't shift the alignment.
            placed.push_back({{horizontalPlace(horizontal, left, right, metrics.horizontalAdvance(line)), y}, line});
        } else if (lineBottom - bottom <= kOvershootAllowance) {
            placed.push_back({{horizontalPlace(horizontal, left, right, metrics.horizontalAdvance(line)), y},
                              line + QStringLiteral("..")});
        }
        y += lineHeight;
    }
    return placed;
}

void DrawTextInBox(QPainter &canvas, const QString &text, const QRect &rect, int vertical, int horizontal)
{
    const QFontMetrics metrics = canvas.fontMetrics();
    // drawText takes the baseline, while the layout gives top-left corners; the ascent makes up
    // the difference.
    for (const HelpTextBoxLine &line : LayOutTextInBox(metrics, text, rect, vertical, horizontal))
        canvas.drawText(line.topLeft + QPoint(0, metrics.ascent()), line.text);
}
