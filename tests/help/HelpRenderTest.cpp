#include "help/HelpTopicServices.h"
#include "help/authoring/HelpSource.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/render/HelpRender.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace helprendertest {

// A document with one 100 by 40 red picture, one action of each kind (1 runs a program, 2 has no
// Windows kind) and a fixed font, drawn on a page 600 pixels wide.
struct RenderFixture {
    std::unique_ptr<HelpDocument> doc = std::make_unique<HelpDocument>();
    std::unique_ptr<HelpViewState> view = std::make_unique<HelpViewState>();
    AllShownServices services;
    TopicFonts fonts;
    TopicPage page;

    RenderFixture()
    {
        fonts.base = QFont(QStringLiteral("Liberation Sans"));
        fonts.base.setPixelSize(14);
        doc->ImageCount = 1;
        doc->ImagePixelStringArray[1] = "x";
        QImage picture(100, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        doc->ImageBitmaps[1] = picture;
        doc->ImageWidths[1] = 100;
        doc->ImageHeights[1] = 40;
        doc->ActionCount = 2;
        doc->ActionArray[1].Title = QStringLiteral("Run");
        doc->ActionArray[1].WindowsAction = 1;
        doc->ActionArray[2].Title = QStringLiteral("Mac only");
        page.width = 600;
        page.viewHeight = 200;
    }
    void render(const QString &body) { RenderTopic(body, true, page, *doc, *view, services, fonts); }
    int lineHeight() const { return QFontMetrics(fonts.base).height(); }
    int width(const QString &text) const { return QFontMetrics(fonts.base).horizontalAdvance(text); }
    const LinkRec &link(int n) const { return view->LinkArray[static_cast<std::size_t>(n)]; }
    const ActionLinkRec &action(int n) const { return view->ActionLinkArray[static_cast<std::size_t>(n)]; }
    // The whole topic: the page's picture holds only the part in view.
    QColor at(int x, int y) const { return TopicPicture(page).pixelColor(x, y); }
};

// A picture tag of picture 1 with a hotspot over the whole picture, so the action area tells where
// the picture went.
QString pictureTag(const QString &caption, int style, const std::string &alignment = "Left")
{
    ImageProperties p = ParseImageProperties(QString());
    p.Caption = caption;
    p.PictureID = 1;
    p.Style = style;
    p.Color1 = p.Color2 = "Black";
    p.Alignment = alignment;
    p.TopMargin = 10;
    p.BottomMargin = 10;
    p.InsideMargin = 10;
    p.Hotspots = QStringLiteral("0,0,40,100,1");
    return QStringLiteral("%$[") + ImagePropertiesToText(p) + QStringLiteral("]");
}

TEST(HelpRender, AnEmptyBodyLeavesAWhitePageAsHighAsTheView)
{
    RenderFixture f;
    f.render(QString());
    EXPECT_FALSE(f.page.printEnabled);
    EXPECT_EQ(f.page.picture.size(), QSize(600, 200));
    EXPECT_EQ(f.at(5, 5), QColor(Qt::white));
    EXPECT_EQ(f.view->LinkCount, 0);
    EXPECT_FALSE(f.page.scrollBarShown);
}

TEST(HelpRender, TwoTagsAtOnePositionAreBothApplied)
{
    RenderFixture f;
    f.render(QStringLiteral("%@[one]%@[two] x"));
    ASSERT_EQ(f.view->LinkCount, 2);
    EXPECT_EQ(f.link(1).Left1, 5);
    EXPECT_EQ(f.link(1).Text, QStringLiteral("one"));
    // The second starts where the first one's words end; the first's area reaches a pixel further.
    EXPECT_EQ(f.link(1).Right1, 5 + f.width(QStringLiteral("one")) + 1);
    EXPECT_EQ(f.link(2).Left1, f.link(1).Right1 - 1);
    EXPECT_EQ(f.link(2).Text, QStringLiteral("two"));
    EXPECT_EQ(f.link(2).Top1, 0);
    EXPECT_EQ(f.view->LineHeight, f.lineHeight());
}

TEST(HelpRender, APictureInMidLineIsDrawnBelowTheLine)
{
    RenderFixture f;
    f.render(QStringLiteral("ab ") + pictureTag(QString(), 1) + QStringLiteral(" cd"));
    ASSERT_EQ(f.view->ActionLinkCount, 1);
    const ActionLinkRec &area = f.action(1);
    EXPECT_EQ(area.Left1, 5);
    EXPECT_EQ(area.Top1, f.lineHeight() + 10);
    EXPECT_EQ(area.ActionNumber, 1);
    EXPECT_EQ(f.at(10, f.lineHeight() + 15), QColor(Qt::red));
    // The page grows by the picture and its margins.
    EXPECT_EQ(f.page.topicHeight, f.lineHeight() + 10 + 40 + 10);
}

TEST(HelpRender, CaptionsStandAboveBesideAndBelow)
{
    const QString caption = QStringLiteral("A caption wider than the picture is");
    RenderFixture probe;
    const int cw = probe.width(caption);
    const int h1 = probe.lineHeight();
    struct Case {
        int style;
        int left;
        int top;
    };
    const std::vector<Case> cases = {
        {1, 5, 10},
        {4, 5 + (100 + 10 + cw) + 10 - 100, 10},
        {7, 5 + (cw - 100) / 2, 10 + h1 + 10},
        {8, 5 + (cw - 100) / 2, 10},
    };
    for (const Case &c : cases) {
        RenderFixture f;
        f.render(pictureTag(caption, c.style));
        ASSERT_EQ(f.view->ActionLinkCount, 1) << c.style;
        EXPECT_EQ(f.action(1).Left1, c.left) << c.style;
        EXPECT_EQ(f.action(1).Top1, c.top) << c.style;
    }
}

TEST(HelpRender, AlignmentMovesTheBlockOnlyWhenItFits)
{
    struct Case {
        int pageWidth;
        std::string alignment;
        int left;
    };
    const int bw = 100 + 10; // the picture and the inside margin, no caption
    const std::vector<Case> cases = {
        {600, "Left", 5},
        {600, "Center", 5 + (600 - (bw + 15)) / 2},
        {600, "Right", 5 + 600 - bw - 15},
        {120, "Center", 5},
        {120, "Right", 5},
    };
    for (const Case &c : cases) {
        RenderFixture f;
        f.page.width = c.pageWidth;
        f.render(pictureTag(QString(), 1, c.alignment));
        ASSERT_EQ(f.view->ActionLinkCount, 1);
        EXPECT_EQ(f.action(1).Left1, c.left) << c.alignment << " at " << c.pageWidth;
    }
}

TEST(HelpRender, ALinkWrapsOntoASecondRectangleAndIsUnderlined)
{
    RenderFixture f;
    f.doc->UnderlineLinks = true;
    f.page.width = 30 + f.width(QStringLiteral("aaaa bbbb "));
    f.render(QStringLiteral("aaaa %@[bbbb cccc] dd"));
    ASSERT_EQ(f.view->LinkCount, 1);
    const LinkRec &link = f.link(1);
    EXPECT_EQ(link.Top1, 0);
    EXPECT_EQ(link.Top2, f.lineHeight());
    EXPECT_EQ(link.Left2, 1);
    EXPECT_EQ(link.Text, QStringLiteral("bbbb cccc"));
    EXPECT_EQ(f.at(link.Left1 + 2, link.Bottom1 - 1), QColor(0, 0, 255));
    EXPECT_EQ(f.at(link.Left2 + 2, link.Bottom2 - 1), QColor(0, 0, 255));
}

TEST(HelpRender, ActionsWithoutAWindowsKindAreNeitherBlueNorUnderlined)
{
    RenderFixture f;
    f.doc->UnderlineActions = true;
    f.render(QStringLiteral("%A[MMMM//2] %A[MMMM//1]"));
    ASSERT_EQ(f.view->ActionLinkCount, 2);
    EXPECT_NE(f.at(f.action(1).Left1 + 2, f.action(1).Bottom1 - 1), QColor(0, 0, 255));
    EXPECT_EQ(f.at(f.action(2).Left1 + 2, f.action(2).Bottom1 - 1), QColor(0, 0, 255));
}

TEST(HelpRender, TheHundredAndFirstLinkIsPlainAndAreasStopAtTheTable)
{
    RenderFixture f;
    QString body;
    for (int k = 0; k < 101; ++k)
        body += QStringLiteral("%@[w] ");
    // Hotspots past the hundredth action area are not added either.
    for (int k = 0; k < 101; ++k)
        body += QStringLiteral("%A[x//1] ");
    body += pictureTag(QString(), 1);
    f.render(body);
    EXPECT_EQ(f.view->LinkCount, kMaxLinkAreas);
    EXPECT_EQ(f.view->ActionLinkCount, kMaxActionLinkAreas);
    EXPECT_EQ(f.link(100).Text, QStringLiteral("w"));
}

TEST(HelpRender, APictureNumberOutsideTheTablesDrawsThePlaceholderAndChangesNothing)
{
    RenderFixture f;
    ImageProperties p = ParseImageProperties(QString());
    for (const int number : {0, 501, -3, 2}) {
        p.PictureID = number;
        f.render(QStringLiteral("%$[") + ImagePropertiesToText(p) + QStringLiteral("]"));
        EXPECT_EQ(f.page.topicHeight, 10 + 32 + 10) << number;
    }
    EXPECT_EQ(f.doc->ImageWidths[2], 0);
    EXPECT_EQ(f.doc->ImageCount, 1);
}

TEST(HelpRender, ListItemsDrawTheirBullets)
{
    struct Case {
        const char *bullet;
        QPoint inside; // relative to (5 + 20, the item's top)
    };
    const std::vector<Case> cases = {
        {"Dot", {4, 10}}, {"Box", {1, 7}}, {"Bar", {5, 11}}, {"Plus", {3, 14}}, {"Check", {1, 12}},
    };
    for (const Case &c : cases) {
        RenderFixture f;
        ListProperties p;
        p.Bullet = c.bullet;
        p.BulletColor = "Red";
        p.Text1 = QStringLiteral("Head");
        p.Text3 = QStringLiteral("one|two");
        p.BackgroundColor = "White";
        f.render(QStringLiteral("%L[") + ListPropertiesToText(p) + QStringLiteral("]"));
        EXPECT_EQ(f.at(25 + c.inside.x(), c.inside.y()), QColor(Qt::red)) << c.bullet;
        EXPECT_EQ(f.page.topicHeight, 3 * f.lineHeight()) << c.bullet;
    }
    RenderFixture none;
    ListProperties p;
    p.Bullet = "None";
    p.BulletColor = "Red";
    p.LeadingBlank = p.TrailingBlank = true;
    none.render(QStringLiteral("%L[") + ListPropertiesToText(p) + QStringLiteral("]"));
    EXPECT_EQ(none.page.topicHeight, 3 * none.lineHeight());
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < none.page.topicHeight; ++y)
            ASSERT_NE(none.at(x, y), QColor(Qt::red)) << x << "," << y;
}

TEST(HelpRender, TablesMeasureAndHitTest)
{
    RenderFixture f;
    TableRec table;
    InitTable(table, 1, 1, 1);
    table.LeftMargin = 3;
    table.TopMargin = 2;
    table.RightMargin = 4;
    table.BottomMargin = 5;
    table.RowCount = 2;
    for (int r = 1; r <= 2; ++r) {
        InitTableCell(table, r, 1);
        InitTableCell(table, r, 2);
        table.Rows[r].ColumnCount = 2;
        table.Rows[r].RowHeight = 20;
        table.Rows[r].Columns[1].ColumnWidth = 50;
        table.Rows[r].Columns[2].ColumnWidth = r == 1 ? 30 : 60;
    }
    const QImage bitmap = BuildTableBitmap(*f.doc, table, f.services, f.fonts);
    EXPECT_EQ(bitmap.size(), QSize(3 + 110 + 4 + 1, 2 + 40 + 5 + 1));

    struct Case {
        QPoint point;
        QPoint cell;
    };
    const std::vector<Case> cases = {
        {{3, 2}, {1, 1}},    {{52, 21}, {1, 1}}, {{53, 2}, {1, 2}},   {{53, 22}, {2, 2}},
        {{100, 10}, {0, 0}}, {{2, 2}, {0, 0}},   {{112, 41}, {2, 2}}, {{113, 41}, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HitTestTable(table, c.point), c.cell) << c.point.x() << "," << c.point.y();
    // A cell of negative width makes the next one overlap the cell before it: the later one wins.
    InitTableCell(table, 1, 3);
    table.Rows[1].ColumnCount = 3;
    table.Rows[1].Columns[2].ColumnWidth = -20;
    table.Rows[1].Columns[3].ColumnWidth = 40;
    EXPECT_EQ(HitTestTable(table, QPoint(40, 5)), QPoint(1, 3));
}

TEST(HelpRender, ThePartInViewIsPaintedAsTheWholeTopicShowsIt)
{
    RenderFixture f;
    QString body;
    for (int k = 0; k < 40; ++k)
        body += QStringLiteral("Line %1 with %B[bold] and %@[a link] and %R[red] words.\r\n").arg(k);
    body += pictureTag(QStringLiteral("Caption"), 2) + QStringLiteral("\r\nAfter the picture.");
    f.render(body);
    ASSERT_GT(f.page.topicHeight, 3 * f.page.viewHeight);
    EXPECT_EQ(f.page.picture.size(), QSize(600, 200)) << "only the part in view is a picture";
    const QImage whole = TopicPicture(f.page);
    EXPECT_EQ(whole.height(), f.page.topicHeight);
    EXPECT_EQ(f.page.picture, whole.copy(0, 0, 600, 200));
    // Views that cut through lines, the picture and the end of the topic.
    for (const int top : {f.lineHeight() / 2, 7 * f.lineHeight() + 3, f.page.topicHeight - 230, f.page.topicHeight}) {
        ScrollTopicPage(f.page, top);
        const int expected = std::min(top, f.page.topicHeight - 200);
        EXPECT_EQ(f.page.scrollTop, expected);
        EXPECT_EQ(f.page.picture, whole.copy(0, expected, 600, 200)) << "from row " << top;
    }
}

// Replaces "$$name$$" by a value that itself looks like a parameter.
class ReplacingServices : public AllShownServices {
public:
    int calls = 0;
    QString ParameterReplacement(const QString &text) override
    {
        ++calls;
        QString out = text;
        return out.replace(QStringLiteral("$$name$$"), QStringLiteral("$$name$$!"));
    }
};

TEST(HelpRender, RedrawingStartsFromTheKeptTextAndClearingBlanksThePage)
{
    RenderFixture f;
    ReplacingServices services;
    RenderTopic(QStringLiteral("#ifcondition linux\rgone#endcondition\r\nHi $$name$$"), true, f.page, *f.doc, *f.view,
                services, f.fonts);
    EXPECT_EQ(f.page.keptText, QStringLiteral("\nHi $$name$$!"));
    f.page.width = 300;
    RerenderTopic(true, f.page, *f.doc, *f.view, services, f.fonts);
    EXPECT_EQ(f.page.keptText, QStringLiteral("\nHi $$name$$!"));
    EXPECT_EQ(f.page.picture.width(), 300);
    ClearIndexTopic(f.page);
    EXPECT_EQ(f.page.picture.size(), QSize(300, 200));
    EXPECT_EQ(f.page.picture.pixelColor(10, 10), QColor(Qt::white));
}

// The lines of one layout of the whole paragraph, as the page broke them before it laid out pieces.
std::vector<QString> wholeParagraphLines(const QString &paragraph, const QFont &font, int width)
{
    std::vector<QString> lines;
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < 1000; line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// A long paragraph is laid out a piece at a time and breaks where one layout of it would: words,
// a run with nowhere to break, characters outside the basic plane, a piece end inside a word.
TEST(HelpRender, ALongParagraphBreaksAsWhenLaidOutWhole)
{
    RenderFixture f;
    QString words;
    for (int k = 0; words.size() < 30000; ++k)
        words += QStringLiteral("word%1 and some more text, ").arg(k);
    QString mixed;
    for (int k = 0; mixed.size() < 30000; ++k)
        mixed += (k % 3 == 0 ? QString(700, QLatin1Char('x')) : QStringLiteral("short words here "))
                 + QString::fromUtf8("\xF0\x9F\x98\x80 \xE6\xBC\xA2\xE5\xAD\x97 ");
    const QString surrogates = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(9000);
    for (const QString &paragraph : {words, mixed, surrogates}) {
        for (int width : {180, 570}) {
            SCOPED_TRACE(width);
            TakeLongestTopicLayout();
            EXPECT_EQ(WrapTopicLines(paragraph, f.fonts.base, width),
                      wholeParagraphLines(paragraph, f.fonts.base, width));
            EXPECT_LT(TakeLongestTopicLayout(), paragraph.size());
        }
    }
}

// A damaged body of megabytes of hex digits taken as they stand is one paragraph with nowhere to
// break: it is laid out a few thousand characters at a time and only as far as the page's thousand
// lines go, never whole.
TEST(HelpRender, ADamagedBodyOfOneEndlessLineIsLaidOutInPieces)
{
    RenderFixture f;
    QString damaged = QStringLiteral("0041004200").repeated(400000);
    damaged[3000000] = QLatin1Char('G');
    TakeLongestTopicLayout();
    f.render(damaged);
    EXPECT_TRUE(f.page.failure.isEmpty()) << f.page.failure.toStdString();
    EXPECT_LE(TakeLongestTopicLayout(), 8192);
    EXPECT_GE(f.page.topicHeight, 1000 * f.lineHeight());

    const std::vector<QString> lines = WrapTopicLines(damaged, f.fonts.base, 570);
    EXPECT_LE(TakeLongestTopicLayout(), 8192);
    ASSERT_EQ(lines.size(), 1000u);
    QString shown;
    for (const QString &line : lines) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_LE(f.width(line), 570);
        shown += line;
    }
    EXPECT_TRUE(damaged.startsWith(shown)) << "the lines are the text's beginning, in order";
}

} // namespace helprendertest

namespace helprendertest {

// Whether any column from `left` on holds ink in the topic's picture.
bool inkFrom(const QImage &picture, int left)
{
    for (int x = std::max(0, left); x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

TEST(HelpRender, LinesWrapByTheWidthOfTheRunsAsDrawnAtEveryFont)
{
    // Words that are plain and styled in turn: a line measured in the plain font alone runs off
    // the page once its bold and italic words are drawn wider.
    QString body;
    for (int k = 0; k < 12; ++k)
        body += QStringLiteral("File %B[Print Diagrams and Pictures] then %I[Wide Italic Words] and %H[Header "
                               "Style] plain %B%I[BOLD ITALIC WORDS] end. ");
    struct Case {
        const char *font;
        int size;
        bool boldHeader;
    } const cases[] = {
        {"DejaVu Serif", 14, true},    {"DejaVu Sans", 10, true},     {"Liberation Serif", 12, false},
        {"Liberation Sans", 18, true}, {"Liberation Mono", 11, true}, {"DejaVu Serif", 24, true},
    };
    for (const Case &c : cases) {
        RenderFixture f;
        f.fonts.base = QFont(QString::fromLatin1(c.font), c.size);
        f.doc->CustomTagArray[1].Bold = c.boldHeader;
        f.doc->CustomTagArray[1].Italic = true;
        f.page.width = 420;
        f.render(body);
        const QImage picture = TopicPicture(f.page);
        const std::string name = std::string(c.font) + " " + std::to_string(c.size);
        EXPECT_FALSE(inkFrom(picture, f.page.width - 20)) << name << ": a line runs past its wrapping width";
        EXPECT_TRUE(inkFrom(picture, f.page.width - 150)) << name << ": the lines still fill the page";
    }
}

TEST(HelpRender, ScriptTagsAreNotBrokenAfterTheirPercentSigns)
{
    const QString visible = QStringLiteral(
        "Keywords ignore case: %%ReportName, %%REPORTNAME and %%reportname are the same tag, 50 % off.");
    for (const char *family : {"DejaVu Serif", "Liberation Sans"}) {
        const QFont font(QString::fromLatin1(family), 14);
        for (int width = 160; width <= 700; width += 3) { // each word fits a line
            const std::vector<QString> lines = WrapTopicLines(visible, font, width);
            QString joined;
            for (const QString &line : lines) {
                EXPECT_FALSE(line.trimmed().endsWith(QStringLiteral("%%")) || line.endsWith(QStringLiteral("%")))
                    << family << " at " << width << ": \"" << line.toStdString() << "\"";
                joined += line;
            }
            EXPECT_EQ(joined, visible) << family << " at " << width;
        }
    }
}

} // namespace helprendertest

namespace helprendertest {

// The leftmost column with ink in the rows from `top` to `bottom`, from `left` on; -1 for none.
int firstInk(const QImage &picture, int top, int bottom, int left = 0)
{
    for (int x = std::max(0, left); x < picture.width(); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return x;
    return -1;
}

// The first column from `left` on without ink in the rows from `top` to `bottom`.
int firstBlank(const QImage &picture, int top, int bottom, int left)
{
    for (int x = std::max(0, left); x < picture.width(); ++x) {
        bool ink = false;
        for (int y = std::max(0, top); y < std::min(bottom, picture.height()) && !ink; ++y)
            ink = picture.pixelColor(x, y) != QColor(Qt::white);
        if (!ink)
            return x;
    }
    return picture.width();
}

TEST(HelpRender, WrappedBulletLinesStartUnderTheTextNotUnderTheBullet)
{
    // A bullet as the help sources write it; every word starts with the same letter, so every
    // line's first ink is that letter's and the columns compare exactly.
    QString words;
    for (int k = 0; k < 40; ++k)
        words += (k % 3 == 0 ? QStringLiteral("mmmmm") : QStringLiteral("mm")) + QLatin1Char(' ');
    QStringList errors;
    const QString body = HelpSourceBody(QStringLiteral("* ") + words.trimmed(), QStringLiteral("test"), errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const struct Case {
        const char *font;
        int size;
    } cases[] = {{"DejaVu Serif", 14}, {"Liberation Sans", 10}, {"DejaVu Sans", 12}, {"Liberation Serif", 20}};
    for (const Case &c : cases) {
        RenderFixture f;
        f.fonts.base = QFont(QString::fromLatin1(c.font), c.size);
        f.page.width = 420;
        f.render(body);
        const QImage picture = TopicPicture(f.page);
        const int L = f.lineHeight();
        const std::string name = std::string(c.font) + " " + std::to_string(c.size);
        const int bullet = firstInk(picture, 0, L);
        ASSERT_GE(bullet, 0) << name;
        const int text = firstInk(picture, 0, L, firstBlank(picture, 0, L, bullet));
        ASSERT_GT(text, bullet) << name;
        int wrapped = 0;
        for (int top = L; firstInk(picture, top, top + L) >= 0; top += L, ++wrapped)
            EXPECT_EQ(firstInk(picture, top, top + L), text) << name << ": line " << wrapped + 2;
        EXPECT_GE(wrapped, 2) << name << ": the item wraps";
        EXPECT_FALSE(inkFrom(picture, f.page.width - 20)) << name << ": an indented line runs past the width";
    }
}

TEST(HelpRender, OnlyAParagraphThatBeginsWithABulletAndAGapHangs)
{
    const struct Case {
        const char16_t *paragraph;
        int bulletEnd;
    } cases[] = {
        {u"  \u2022  text", 5},    {u"\u2022 text", 2}, {u"\t\u25E6\ttext", 3},
        {u"\u2022text", 0},        {u"- text", 0},      {u"* text", 0},
        {u"  \u2022  ", 0},        {u"a \u2022 b", 0},  {u"", 0},
        {u"\u00B7 middle dot", 2},
    };
    for (const Case &c : cases) {
        const QString paragraph = QString::fromUtf16(c.paragraph);
        EXPECT_EQ(TopicBulletLength(paragraph), c.bulletEnd) << paragraph.toStdString();
    }
}

} // namespace helprendertest

namespace helprendertest {

// The rightmost column with ink in the rows from `top` to `bottom`; -1 for none.
int lastInk(const QImage &picture, int top, int bottom)
{
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = std::max(0, top); y < std::min(bottom, picture.height()); ++y)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return x;
    return -1;
}

TEST(HelpRender, TextAfterALinkGoesOnWhereTheLinkEnds)
{
    // Links each followed by a comma, as a contents list writes them: the words sit where the same
    // words without links sit, so no gap opens before a comma and none adds up along the line.
    QString linked, plain;
    for (const char *word : {"State Tables", "PERT Charts", "Causal Loop", "Object Models", "Task Models",
                             "Screen Models", "Data Models", "Class Models"}) {
        linked += QStringLiteral("%@[") + QString::fromLatin1(word) + QStringLiteral("], ");
        plain += QString::fromLatin1(word) + QStringLiteral(", ");
    }
    linked += QStringLiteral("end.");
    plain += QStringLiteral("end.");
    for (const auto &[family, size] : {std::pair{"DejaVu Serif", 18}, {"Liberation Sans", 11}, {"DejaVu Sans", 14}}) {
        const std::string name = std::string(family) + " " + std::to_string(size);
        int ends[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            RenderFixture f;
            f.fonts.base = QFont(QString::fromLatin1(family), size);
            f.doc->UnderlineLinks = false;
            f.page.width = 2000; // one line
            f.render(k == 0 ? linked : plain);
            ends[k] = lastInk(TopicPicture(f.page), 0, f.lineHeight());
            if (k == 0) {
                EXPECT_EQ(f.view->LinkCount, 8) << name;
                // The area still reaches a pixel past its words.
                EXPECT_EQ(f.link(1).Right1, f.link(1).Left1 + f.width(QStringLiteral("State Tables")) + 1) << name;
            }
        }
        ASSERT_GT(ends[1], 0) << name;
        EXPECT_NEAR(ends[0], ends[1], 1) << name;
    }
}

} // namespace helprendertest
