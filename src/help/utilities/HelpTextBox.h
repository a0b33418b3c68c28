#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

// Table cells draw their text inside the cell with word wrap.
//
// `vertical`: -1 top, 1 centred, -2 bottom. `horizontal`: -2 left, -1 right, 1 centred. A "|"
// breaks the line. A long line breaks at the last blank, after the last "_", ".", "~" or ":", or
// before a capital that follows a small letter; without any of them before the character that
// overflowed. A last line that overshoots the box by at most 5 pixels ends with "..", one that
// overshoots more is left out.

struct HelpTextBoxLine {
    QPoint topLeft; // where the line's top-left corner goes
    QString text;
};

// The wrapped lines, as DrawTextInBox places them, for the font of `metrics`.
std::vector<HelpTextBoxLine> LayOutTextInBox(const QFontMetrics &metrics, const QString &text, const QRect &rect,
                                             int vertical, int horizontal);
// The lines the text breaks into at `width` pixels (blank at the start of a line kept).
QStringList BreakTextForBox(const QFontMetrics &metrics, const QString &text, int width);
// Draws the text in the painter's font; the painter's font is unchanged.
void DrawTextInBox(QPainter &canvas, const QString &text, const QRect &rect, int vertical, int horizontal);
