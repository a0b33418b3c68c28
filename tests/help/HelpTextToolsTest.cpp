/*
 * Checks small text helpers: escaping of tag characters, a search that ignores case, character
 * tests, trimming, and a few rectangle, image and number functions. Nothing is shared between the
 * tests. The search takes its position by reference and uses it as both start and result, so the
 * table lists the value expected after each call, found or not.
 */
#include "help/utilities/HelpTextTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace helptexttoolstest {

TEST(HelpTagText, EscapesBothWays)
{
    struct Case {
        QString plain;
        QString escaped;
    };
    // An opening bracket becomes &#$1, a closing one &#$2 and a slash &#$3; the rest, including
    // characters beyond Latin, passes unchanged. So "[b]" turns into "&#$1b&#$2".
    const std::vector<Case> cases = {
        {QStringLiteral("[b]bold[/b]"), QStringLiteral("&#$1b&#$2bold&#$1&#$3b&#$2")},
        {QStringLiteral("C:/pics/\u20ac.png"), QStringLiteral("C:&#$3pics&#$3\u20ac.png")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EscapeTagText(c.plain), c.escaped) << c.plain.toStdString();
        EXPECT_EQ(UnescapeTagText(c.escaped), c.plain) << c.escaped.toStdString();
        EXPECT_EQ(UnescapeTagText(EscapeTagText(c.plain)), c.plain);
    }
    // What an author typed as an escape comes back as the character it stands for.
    EXPECT_EQ(UnescapeTagText(QStringLiteral("a&#$1b")), QStringLiteral("a[b"));
    // An escape already in the text is not escaped again, so it cannot be told from one made here
    // and turns into a bracket on the way back.
    EXPECT_EQ(EscapeTagText(QStringLiteral("&#$1")), QStringLiteral("&#$1"));
}

TEST(HelpFindText, FindsIgnoringCaseFromThePositionToTheEdges)
{
    struct Case {
        QString pattern;
        QString text;
        int start;
        bool found;
        int position; // after the call
    };
    // Positions are 1-based, and a miss leaves the position as it was. In the first text the words
    // start at 3 and 15: starting at 3 again would find the same word, so the next search begins
    // at 4. A start of 0 works like 1, while one past the end finds nothing, as does an empty
    // pattern. Case is ignored for accented letters too.
    const std::vector<Case> cases = {
        {QStringLiteral("topic"), QStringLiteral("A Topic and a TOPIC"), 1, true, 3},
        {QStringLiteral("topic"), QStringLiteral("A Topic and a TOPIC"), 4, true, 15},
        {QStringLiteral("TOPIC"), QStringLiteral("A Topic and a TOPIC"), 16, false, 16},
        {QStringLiteral("c"), QStringLiteral("abc"), 3, true, 3},
        {QStringLiteral("bcd"), QStringLiteral("abc"), 1, false, 1},
        {QStringLiteral("abc"), QStringLiteral("abc"), 1, true, 1},
        {QStringLiteral("a"), QStringLiteral("abc"), 4, false, 4},
        {QStringLiteral("a"), QStringLiteral("abc"), 0, true, 1},
        {QString(), QStringLiteral("abc"), 1, false, 1},
        {QStringLiteral("a"), QString(), 1, false, 1},
        {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("L'\u00c9T\u00c9"), 1, true, 3},
    };
    for (const Case &c : cases) {
        // The call changes its argument, so it gets a copy and the row keeps its start for the
        // failure message.
        int position = c.start;
        EXPECT_EQ(FindTextFrom(c.pattern, c.text, position), c.found)
            << c.pattern.toStdString() << " in " << c.text.toStdString() << " from " << c.start;
        EXPECT_EQ(position, c.position) << c.pattern.toStdString() << " in " << c.text.toStdString();
    }
}

TEST(HelpSmallServices, CharactersTextsAndRectangles)
{
    EXPECT_EQ(BoolText(true), QStringLiteral("true"));
    EXPECT_EQ(BoolText(false), QStringLiteral("false"));
    for (QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r'), QChar(u' ')})
        EXPECT_TRUE(IsWhiteSpaceChar(c));
    // A no-break space does not count as white, so trimming by this test would keep it.
    EXPECT_FALSE(IsWhiteSpaceChar(QChar(0x00a0)));
    EXPECT_TRUE(IsAlphaNumeric(u'7'));
    EXPECT_TRUE(IsAlphaNumeric(u'q'));
    // Letters outside ASCII do not count, nor does the underscore.
    EXPECT_FALSE(IsAlphaNumeric(QChar(0x00e9)));
    EXPECT_FALSE(IsAlphaNumeric(u'_'));
    // Only the end is trimmed; the leading blank stays.
    EXPECT_EQ(TrimTrailingWhite(QStringLiteral(" cell \t\r\n ")), QStringLiteral(" cell"));
    const QRect box(10, 20, 5, 5); // right and bottom edges 15 and 25 lie outside
    EXPECT_TRUE(PointInRect({10, 20}, box));
    EXPECT_TRUE(PointInRect({14, 24}, box));
    EXPECT_FALSE(PointInRect({15, 24}, box));
    EXPECT_FALSE(PointInRect({14, 25}, box));
    const QImage image = NewBitmap(3, 2);
    EXPECT_EQ(image.size(), QSize(3, 2));
    // The last pixel of the 3 by 2 image, so the fill must reach the far corner.
    EXPECT_EQ(image.pixelColor(2, 1), QColor(Qt::white));
    EXPECT_EQ(MaxInt(3, -4), 3);
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MinReal(0.5, 0.25), 0.25);
}

} // namespace helptexttoolstest
