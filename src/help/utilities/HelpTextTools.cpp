/*
 * Offers stateless helpers for tag escapes, text search, character tests, hit tests, white images
 * and scrolling to the caret. Those that work on texts return a new one and leave the argument as
 * it was; FindTextFrom reports its place through `position`.
 */
#include "help/utilities/HelpTextTools.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

struct Escape {
    QChar plain;
    QStringView escaped;
};
// Both directions walk this one table, so they stay mirror images. No escape contains a character
// that another row replaces, so the rows can be applied one after another.
constexpr Escape kEscapes[] = {
    {QChar(u'['), u"&#$1"},
    {QChar(u']'), u"&#$2"},
    {QChar(u'/'), u"&#$3"},
};

} // namespace

QString EscapeTagText(const QString &text)
{
    QString out = text;
    for (const Escape &escape : kEscapes)
        out.replace(escape.plain, escape.escaped.toString());
    return out;
}

QString UnescapeTagText(const QString &text)
{
    QString out = text;
    for (const Escape &escape : kEscapes)
        out.replace(escape.escaped.toString(), QString(escape.plain));
    return out;
}

bool FindTextFrom(const QString &pattern, const QString &text, int &position)
{
    if (pattern.isEmpty() || text.isEmpty())
        return false;
    const QString upperPattern = pattern.toUpper();
    const QString first = pattern.left(1);
    const QString firstUpper = first.toUpper(), firstLower = first.toLower();
    const qsizetype length = pattern.size();
    // Positions below 1 count as 1. Searching "xAB" for "ab" from 1 sets `position` to 2; to find
    // the next match the caller must pass a larger position, or the same place is found again.
    for (qsizetype i = std::max(position, 1) - 1; i + length <= text.size(); ++i) {
        const QStringView here = QStringView(text).mid(i, 1);
        // Comparing the first character in both cases avoids building an upper-cased piece of the
        // text at each place.
        if (here != firstUpper && here != firstLower)
            continue;
        if (text.mid(i, length).toUpper() == upperPattern) {
            position = int(i + 1);
            return true;
        }
    }
    return false;
}

QString BoolText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

bool IsWhiteSpaceChar(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool IsAlphaNumeric(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString TrimTrailingWhite(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && IsWhiteSpaceChar(text[end - 1]))
        --end;
    return text.left(end);
}

bool PointInRect(QPoint point, const QRect &rect)
{
    // The edges come from left plus width because QRect's right() is one pixel less. A rectangle
    // at 10 with width 5 holds 10 to 14.
    return rect.left() <= point.x() && point.x() < rect.left() + rect.width() && rect.top() <= point.y()
           && point.y() < rect.top() + rect.height();
}

QImage NewBitmap(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be painted before use. A width or height of
    // zero or less gives a null image, which ClearImage skips.
    ClearImage(image);
    return image;
}

void ClearImage(QImage &image)
{
    if (!image.isNull())
        image.fill(Qt::white);
}

void ScrollToCaret(QTextEdit *edit)
{
    if (edit != nullptr)
        edit->ensureCursorVisible();
}

void ScrollToCaret(QPlainTextEdit *edit)
{
    if (edit != nullptr)
        edit->ensureCursorVisible();
}
