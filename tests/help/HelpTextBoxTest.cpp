/*
 * Checks how a text is broken into lines, shortened and placed inside a rectangle, and that
 * drawing it leaves the painter's font alone. The layout tests need no painter: they call
 * LayOutTextInBox with font metrics and compare the texts and top-left points of the lines it
 * returns. Expected places are worked out from one character width and one line height, which
 * holds just for a fixed-pitch font. QFontMetrics needs a QGuiApplication, so one must exist
 * before the fixture is built.
 */
#include "help/utilities/HelpTextBox.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace helptextboxtest {

// A fixed-pitch font, so that widths are a count of characters.
QFont fixedFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(10); // 0.6 em a character: whole pixels at this size
    // Steers Qt to another fixed-pitch font when the named one is not installed.
    font.setStyleHint(QFont::Monospace);
    return font;
}

struct TextBoxFixture : ::testing::Test {
    TextBoxFixture() : metrics(fixedFont()) {}
    // A box whose inside (one pixel in from every side) is `chars` characters wide and `lines`
    // lines high, plus `extra` pixels of height.
    QRect box(int chars, int lines, int extra = 0) const
    {
        // The 2 makes up for the one-pixel inset on both sides. With characters 6 pixels wide,
        // box(11, 10) is 68 pixels wide and leaves 66 inside, exactly 11 characters.
        return {0, 0, chars * charWidth() + 2, lines * metrics.height() + extra + 2};
    }
    int charWidth() const { return metrics.horizontalAdvance(QLatin1Char('x')); }
    QStringList texts(const std::vector<HelpTextBoxLine> &lines) const
    {
        QStringList out;
        for (const HelpTextBoxLine &line : lines)
            out << line.text;
        return out;
    }
    QFontMetrics metrics;
};

TEST_F(TextBoxFixture, BreaksAtBlanksMarksAndCaseChangesElseAtTheOverflow)
{
    // A narrow letter must be as wide as "x", or the character counts below would mean nothing;
    // the test stops here if the font found is proportional.
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), 4 * charWidth()) << "needs a fixed-pitch font";
    struct Case {
        QString text;
        int chars;
        QStringList lines;
    };
    // A line that overflows goes back to the latest break it can use. At 7 characters "helloWo"
    // fits, so the break falls before the "W"; at 8 "file_nam" fits, so it falls after the "_",
    // which stays on its line. A blank at the break is dropped, a bar forces a break even where
    // the text would fit, and a leading blank is no break: " abc" fills the first line and loses
    // its blank.
    const std::vector<Case> cases = {
        {QStringLiteral("alpha beta gamma"), 11, {QStringLiteral("alpha beta"), QStringLiteral("gamma")}},
        {QStringLiteral("abcdefghij"), 4, {QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij")}},
        {QStringLiteral("helloWorld"), 7, {QStringLiteral("hello"), QStringLiteral("World")}},
        {QStringLiteral("file_name.txt"), 8, {QStringLiteral("file_"), QStringLiteral("name.txt")}},
        {QStringLiteral("a:b~cdefgh"), 6, {QStringLiteral("a:b~"), QStringLiteral("cdefgh")}},
        {QStringLiteral("one|two"), 20, {QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral(" abcdefgh"), 4, {QStringLiteral("abc"), QStringLiteral("defg"), QStringLiteral("h")}},
        {QStringLiteral("short  \t\r\n"), 20, {QStringLiteral("short")}},
    };
    for (const Case &c : cases) {
        // The values -1 and -2 place the text at the top and left. Ten lines of height are more
        // than any case needs, so width alone decides the result.
        const auto lines = LayOutTextInBox(metrics, c.text, box(c.chars, 10), -1, -2);
        EXPECT_EQ(texts(lines), c.lines) << c.text.toStdString() << " in " << c.chars;
    }
    EXPECT_TRUE(LayOutTextInBox(metrics, QStringLiteral(" \t\r\n"), box(5, 5), -1, -2).empty());
}

TEST_F(TextBoxFixture, LastLineThatOvershootsALittleEndsWithTwoDots)
{
    const QString text = QStringLiteral("alpha beta");
    // Two lines in a box a little short for the second.
    auto lines = LayOutTextInBox(metrics, text, box(6, 2, -3), -1, -2);
    // The second line passes the lower edge by 3 pixels and is kept, with dots added although no
    // text follows it. "beta.." fills the 6 characters exactly. At this font size 5 pixels are
    // still accepted and 6 are not.
    EXPECT_EQ(texts(lines), QStringList({QStringLiteral("alpha"), QStringLiteral("beta..")}));
    lines = LayOutTextInBox(metrics, text, box(6, 2, -5), -1, -2);
    EXPECT_EQ(texts(lines), QStringList({QStringLiteral("alpha"), QStringLiteral("beta..")}));
    lines = LayOutTextInBox(metrics, text, box(6, 2, -6), -1, -2);
    EXPECT_EQ(texts(lines), QStringList({QStringLiteral("alpha")})) << "overshooting more, the line is left out";
}

TEST_F(TextBoxFixture, PlacesTheBlockAndEachLineAsAsked)
{
    const int w = charWidth(), h = metrics.height();
    // The corner lies away from 0,0, so a layout that forgets the rectangle's origin fails.
    const QRect r(10, 20, 10 * w + 2, 6 * h + 2); // inside: x 11 .. 11+10w, y 21 .. 21+6h
    struct Case {
        int vertical;
        int horizontal;
        QPoint firstLine; // of "ab|wxyz"
        QPoint secondLine;
    };
    // Vertically -1 is top, -2 bottom and 1 centre; horizontally -2 is left, -1 right and 1
    // centre, so the same number differs by axis. Two lines in a height of six leave 4h free: the
    // block starts 4h down at the bottom and 2h down in the centre. Each line is placed by its own
    // width, 2w for "ab" and 4w for "wxyz".
    const std::vector<Case> cases = {
        {-1, -2, {11, 21}, {11, 21 + h}},
        {-2, -1, {11 + 10 * w - 2 * w, 21 + 4 * h}, {11 + 10 * w - 4 * w, 21 + 5 * h}},
        {1, 1, {11 + 5 * w - w, 21 + 2 * h}, {11 + 5 * w - 2 * w, 21 + 3 * h}},
    };
    for (const Case &c : cases) {
        const auto lines = LayOutTextInBox(metrics, QStringLiteral("ab|wxyz"), r, c.vertical, c.horizontal);
        // Stops the test before a missing second line is indexed.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].topLeft, c.firstLine) << c.vertical << "," << c.horizontal;
        EXPECT_EQ(lines[1].topLeft, c.secondLine) << c.vertical << "," << c.horizontal;
    }
    // A text that fits is drawn once, where the two places put it.
    const auto single = LayOutTextInBox(metrics, QStringLiteral("ab"), r, -2, -1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].topLeft, QPoint(11 + 10 * w - 2 * w, 21 + 6 * h - h));
}

TEST_F(TextBoxFixture, DrawingLeavesThePaintersFontAsItWas)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(fixedFont());
    const QFont before = painter.font();
    DrawTextInBox(painter, QStringLiteral("alpha beta gamma delta"), QRect(0, 0, 60, 100), -1, -2);
    EXPECT_EQ(painter.font(), before);
    // Painting must be finished before the pixels are read.
    painter.end();
    // One pixel that is not white is enough. Without this check a function that draws nothing
    // would pass the font comparison.
    bool inked = false;
    for (int y = 0; y < 100 && !inked; ++y)
        for (int x = 0; x < 60 && !inked; ++x)
            inked = image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
}

} // namespace helptextboxtest
