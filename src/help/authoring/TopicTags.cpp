/*
 * Works out what a Tags menu item does to a topic's body without changing the body itself. The
 * bracket pair around the caret is found first; its content, or else the selection, becomes the
 * text to wrap or to hand to the item's editor, and the result describes one replacement and the
 * new caret. Item numbers tie the functions together: 1 to 13 index the table, and 21 to 29 stand
 * for the styles 1 to 9.
 */
#include "help/authoring/TopicTags.h"

#include "help/markup/HelpMarkup.h"

#include <array>

namespace {

struct MenuItem {
    const char *caption;
    const char *prefix;
};

// The order is part of the contract: item n sits at index n - 1, and the numbers 10 to 13 are also
// written out in the caret lookup and in the insertion code.
const std::array<MenuItem, 13> &menuItems()
{
    static const std::array<MenuItem, 13> items = {{
        {"HEADER %H[header style & color]", "%H"},
        {"ITALIC %I[italic text]", "%I"},
        {"UNDERLINE %U[underline text]", "%U"},
        {"BOLD %B[bold text]", "%B"},
        {"LINK %@[matching words]", "%@"},
        {"PURPLE %P[purple text]", "%P"},
        {"GREEN %G[green text]", "%G"},
        {"RED %R[red text]", "%R"},
        {"YELLOW %Y[yellow text]", "%Y"},
        {"IMAGE %$[image properties]", "%$"},
        {"ACTION %A[action reference]", "%A"},
        {"LIST %L[list properties]", "%L"},
        {"TABLE %T[table reference]", "%T"},
    }};
    return items;
}

// Outside the text it gives a null character, which equals no bracket, so the scans may look one
// place past either end.
QChar at1(const QString &s, int p) // 1-based
{
    return p >= 1 && p <= s.size() ? s.at(p - 1) : QChar();
}

} // namespace

// Scans left for "[" and right for "]", giving up where another tag's bracket comes first. In
// "%B[bold]" with the caret at 5, the brackets are at 3 and 8, counted from 1, which gives start 3
// and length 4.
TagSpan SelectTagContent(const QString &body, int caret)
{
    TagSpan span;
    const int size = int(body.size());
    int open = 0;
    for (int p = caret + 1; p >= 1; --p) {
        const QChar c = at1(body, p);
        if (c == QLatin1Char('[')) {
            open = p;
            break;
        }
        if (c == QLatin1Char(']') || p == 1 || at1(body, p - 1) == QLatin1Char(']'))
            break;
    }
    int close = 0;
    const int from = std::max(1, caret + 1);
    if (from < size) {
        for (int i = from; i <= size; ++i) {
            if (at1(body, i) == QLatin1Char(']')) {
                close = i;
                break;
            }
            if (i == size || at1(body, i + 1) == QLatin1Char('['))
                break;
        }
    }
    if (open > 0 && close > open) {
        span.inside = true;
        // The 1-based place of "[" is also the 0-based offset of the character after it.
        span.start = open;
        span.length = close - open - 1;
    }
    return span;
}

// Looks only to the left: the character before the nearest "[" decides, and a "]" met first means
// that the caret is outside a tag.
int FindTagAtCaret(const QString &body, int caret)
{
    for (int p = caret + 1; p >= 1; --p) {
        const QChar c = at1(body, p);
        if (c == QLatin1Char('[')) {
            switch (at1(body, p - 1).unicode()) {
            case '$':
                return 10;
            case 'A':
                return 11;
            case 'L':
                return 12;
            case 'T':
                return 13;
            default:
                return 0;
            }
        }
        if (p - 1 >= 1 && at1(body, p - 1) == QLatin1Char(']'))
            return 0;
    }
    return 0;
}

QString TagsMenuCaption(int number, const QString &customName)
{
    if (number >= 1 && number <= 13)
        return QString::fromLatin1(menuItems()[std::size_t(number - 1)].caption);
    if (number >= 21 && number <= 29)
        return customName + QStringLiteral(" %") + QString::number(number - 20) + QStringLiteral("[custom style]");
    return {};
}

QString TagsMenuPrefix(int number)
{
    if (number >= 1 && number <= 13)
        return QString::fromLatin1(menuItems()[std::size_t(number - 1)].prefix);
    if (number >= 21 && number <= 29)
        return QStringLiteral("%") + QString::number(number - 20);
    return {};
}

TagInsertion ApplyTagsMenuItem(const QString &body, int selectionStart, int selectionLength, int number,
                               const std::function<bool(int, QString &)> &editor)
{
    TagInsertion result;
    const TagSpan span = SelectTagContent(body, selectionStart);
    const int start = span.inside ? span.start : selectionStart;
    const int length = span.inside ? span.length : selectionLength;
    QString text = StripBrackets(body.mid(start, length));
    const bool tagEditor = number >= 10 && number <= 13;
    bool confirmed = true;
    if ((number == 5 && !text.isEmpty()) || tagEditor)
        confirmed = editor ? editor(number, text) : false;
    // Checked before the cancel test, so message 22 is reported whatever the editor answered.
    // Below this point, being inside a tag implies one of the items 10 to 13.
    if (span.inside && !tagEditor) {
        result.message = 22;
        return result;
    }
    if (!confirmed)
        return result;
    const bool emptyText = text.isEmpty();
    if (emptyText)
        text = QStringLiteral("[] ");
    else if (!span.inside)
        text = QLatin1Char('[') + text + QLatin1Char(']');
    QString inserted;
    // The span lies between brackets that stay in the body, so neither prefix nor brackets are
    // added.
    if (tagEditor && span.inside)
        inserted = text;
    else
        inserted = TagsMenuPrefix(number) + text;
    result.changed = true;
    result.start = start;
    result.length = length;
    result.text = inserted;
    result.caret = start + int(inserted.size());
    // Without a selection, item 4 inserts "%B[] ", five characters; two back from its end puts the
    // caret between the brackets.
    if ((emptyText && number >= 1 && number <= 9) || number == 11 || number == 13 || (number >= 21 && number <= 29))
        result.caret -= 2;
    return result;
}
