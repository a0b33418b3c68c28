#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPlainTextEdit;
class QTextEdit;

// Small text services of the help program.

// The escapes that keep markup characters inside picture and list tag texts: "[" is "&#$1", "]"
// "&#$2" and "/" "&#$3". Unescaping also turns an "&#$1" the author typed into "[".
QString EscapeTagText(const QString &text);
QString UnescapeTagText(const QString &text);

// Finds `pattern` in `text` from the 1-based `position` on, ignoring case (both upper-cased by the
// system's rules); on success `position` is the 1-based place found. An empty pattern or text, or
// a position past the text, finds nothing.
bool FindTextFrom(const QString &pattern, const QString &text, int &position);

QString BoolText(bool flag);    // "true" or "false"
bool IsWhiteSpaceChar(QChar c); // tab, line feed, carriage return, blank
bool IsAlphaNumeric(QChar c);   // 0-9, A-Z, a-z
// The text without trailing blanks, tabs, line feeds and carriage returns.
QString TrimTrailingWhite(const QString &text);
inline int MaxInt(int a, int b)
{
    return a > b ? a : b;
}
inline int MinInt(int a, int b)
{
    return a < b ? a : b;
}
inline double MinReal(double a, double b)
{
    return a < b ? a : b;
}
// left <= x < right and top <= y < bottom, the right and bottom edges outside.
bool PointInRect(QPoint point, const QRect &rect);
// A white image of that size, and an image painted white all over.
QImage NewBitmap(int width, int height);
void ClearImage(QImage &image);
// Scrolls the edit so its caret is in view.
void ScrollToCaret(QTextEdit *edit);
void ScrollToCaret(QPlainTextEdit *edit);
