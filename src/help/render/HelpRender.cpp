/*
 * Turns a help topic's marked-up text into a list of paint operations for a given page width, then
 * paints whatever part of the page is in view from that list. RenderTopic filters and replaces the
 * text, drawPrepared parses and wraps it, and TopicDrawer walks lines and tags together, recording
 * on a TopicCanvas while it fills the link and action areas of the view state. Scrolling and
 * whole-topic pictures replay the list without a new layout. Tag positions, style bytes and
 * wrapped lines must count the same characters, line ends left out, or styles and areas drift.
 * Table bitmaps and their hit test share one cell geometry.
 */
#include "help/render/HelpRender.h"

#include "help/HelpTopicServices.h"
#include "help/markup/HelpConditions.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/system/HelpSystem.h"
#include "help/utilities/HelpTextBox.h"
#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Topic lines, pictures, list items and tables are placed from this x. Wrapped lines end at kLeft
// + width - kWrapInset, so at 575 on a page 600 wide.
constexpr int kLeft = 5;
// The most lines one LayOutTopicLines call returns. Text beyond them is not laid out, and the
// drawing does not reach the tags that sit there.
constexpr int kMaxLines = 1000;
// The lines wrap this much narrower than the page, so that they end before its right edge.
constexpr int kWrapInset = 30;
// Pictures and tables are aligned as if the page ended this much earlier; one too wide for that
// space stays at the left.
constexpr int kRightGap = 15;

// Text that is not a whole decimal number gives 0, which the callers here treat as no action or
// table, or as a zero coordinate. " 12 " gives 12, "12a" gives 0.
int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// These tags draw a block of their own rather than style a run, so they wait until the text line
// they fall in is finished.
bool isObjectTag(int code)
{
    return code == kTagPicture || code == kTagList || code == kTagTable;
}

} // namespace

// One painting operation of a topic and the painter's state it needs.
struct TopicPaintOp {
    // The kind decides which fields replay reads: textAt and text for Text, at and image for
    // Image, rect for Rect, Ellipse and Fill (with color), points for Polyline and Line.
    enum Kind { Text, Image, Rect, Ellipse, Fill, Polyline, Line };
    Kind kind = Text;
    int top = 0, bottom = 0; // the rows it can touch, bottom excluded
    QFont font;
    QPen pen;
    QBrush brush;
    QPoint at;
    QPointF textAt; // where a text starts: runs follow one another to the fraction of a pixel
    QString text;
    QImage image;
    QRect rect;
    QColor color;
    QPolygon points;
};

// The order of recording is the order of painting, and a later operation covers an earlier one. A
// list item's background therefore has to be recorded before its words.
struct TopicPaintList {
    std::vector<TopicPaintOp> ops;
};

namespace {

// The canvas of the layout pass: it keeps what would be painted, with the painter's calls the
// drawing uses, instead of painting it.
class TopicCanvas {
public:
    // The list is kept by reference and must outlive the canvas. Font, pen and brush stay here
    // until changed and are copied into each operation, so an operation can be replayed without
    // the ones before it.
    explicit TopicCanvas(TopicPaintList &list) : m_list(list) {}
    void setFont(const QFont &font) { m_font = font; }
    void setPen(const QColor &color) { m_pen = QPen(color); }
    void setPen(const QPen &pen) { m_pen = pen; }
    void setBrush(const QColor &color) { m_brush = QBrush(color); }
    void setBrush(Qt::BrushStyle style) { m_brush = QBrush(style); }

    void drawText(qreal x, int y, const QString &text)
    {
        // Glyphs may reach beyond the font's ascent and descent; a line's height either side is
        // more than any reaches.
        const QFontMetrics metrics(m_font);
        // Here y is the baseline. With ascent 12, descent 4 and height 16, a text at baseline 100
        // claims the rows from 72 up to, not including, 121.
        TopicPaintOp &op = add(TopicPaintOp::Text, y - metrics.ascent() - metrics.height(),
                               y + metrics.descent() + metrics.height() + 1);
        op.textAt = {x, qreal(y)};
        op.text = text;
    }
    void drawImage(int x, int y, const QImage &image)
    {
        TopicPaintOp &op = add(TopicPaintOp::Image, y, y + image.height());
        op.at = {x, y};
        op.image = image;
    }
    void drawRect(const QRect &rect) { addShape(TopicPaintOp::Rect, rect); }
    void drawEllipse(const QRect &rect) { addShape(TopicPaintOp::Ellipse, rect); }
    void fillRect(const QRect &rect, const QColor &color) { addShape(TopicPaintOp::Fill, rect).color = color; }
    void drawPolyline(const QPoint *points, int count)
    {
        // The operation owns a copy of the points, since the caller's array may be a local one, as
        // the check mark's is.
        const QPolygon polygon(QList<QPoint>(points, points + count));
        addShape(TopicPaintOp::Polyline, polygon.boundingRect()).points = polygon;
    }
    void drawLine(int x1, int y1, int x2, int y2)
    {
        addShape(TopicPaintOp::Line,
                 QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))))
            .points = QPolygon({QPoint(x1, y1), QPoint(x2, y2)});
    }

private:
    // The returned reference points into the vector and is stale once another operation is
    // appended, so callers must fill in the remaining fields at once.
    TopicPaintOp &add(TopicPaintOp::Kind kind, int top, int bottom)
    {
        TopicPaintOp &op = m_list.ops.emplace_back();
        op.kind = kind;
        op.top = top;
        op.bottom = bottom;
        op.font = m_font;
        op.pen = m_pen;
        op.brush = m_brush;
        return op;
    }
    TopicPaintOp &addShape(TopicPaintOp::Kind kind, const QRect &rect)
    {
        // The pen's width reaches beyond the shape's edges.
        const int reach = int(m_pen.widthF()) + 2;
        // The bounds are normalized for the row range alone; the rectangle is stored as given.
        // With a pen 1 wide the reach is 3, so a shape on rows 10 to 20 claims 7 up to, not
        // including, 24.
        const QRect bounds = rect.normalized();
        TopicPaintOp &op = add(kind, bounds.top() - reach, bounds.bottom() + reach + 1);
        op.rect = rect;
        return op;
    }

    TopicPaintList &m_list;
    QFont m_font;
    QPen m_pen;
    QBrush m_brush;
};

// Sets font, pen and brush for each operation, whatever its kind, because the operations before it
// may have been skipped as out of view.
void replay(QPainter &canvas, const TopicPaintOp &op)
{
    canvas.setFont(op.font);
    canvas.setPen(op.pen);
    canvas.setBrush(op.brush);
    switch (op.kind) {
    case TopicPaintOp::Text:
        canvas.drawText(op.textAt, op.text);
        break;
    case TopicPaintOp::Image:
        canvas.drawImage(op.at, op.image);
        break;
    case TopicPaintOp::Rect:
        canvas.drawRect(op.rect);
        break;
    case TopicPaintOp::Ellipse:
        canvas.drawEllipse(op.rect);
        break;
    case TopicPaintOp::Fill:
        canvas.fillRect(op.rect, op.color);
        break;
    case TopicPaintOp::Polyline:
        canvas.drawPolyline(op.points);
        break;
    case TopicPaintOp::Line:
        // A Line operation holds exactly two points, put there by TopicCanvas::drawLine.
        canvas.drawLine(op.points.at(0), op.points.at(1));
        break;
    }
}

// One pass of drawing a parsed topic on a canvas.
class TopicDrawer {
public:
    // Tags, lines, document, view, services and fonts are kept as references, so they must stay
    // alive and unchanged in place until draw returns.
    TopicDrawer(TopicCanvas &canvas, int width, const ParsedTopic &parsed, const std::vector<TopicLine> &lines,
                HelpDocument &doc, HelpViewState &view, HelpTopicServices &services, const TopicFonts &fonts)
        : m_canvas(canvas), m_width(width), m_tags(parsed.tags), m_lines(lines), m_doc(doc), m_view(view),
          m_services(services), m_fonts(fonts)
    {}

    // Returns the height drawn.
    int draw()
    {
        plain();
        m_y = 0;
        m_current = 0;
        // The areas are appended as tags are met, so the counts start again from 0; otherwise a
        // redraw would leave the areas of the previous layout in front of the new ones.
        m_view.LinkCount = 0;
        m_view.ActionLinkCount = 0;
        // One height, that of the base font, serves all text lines and areas of the topic,
        // whatever styles their runs have.
        m_view.LineHeight = m_lineHeight = QFontMetrics(m_fonts.base).height();
        moveTo(kLeft);
        QString pending;
        // A tag at position 0 must act before the first character. drawLine looks at tags after it
        // has taken a character, so it would let that character through in the old style.
        if (!m_tags.empty() && m_tags[0].Position == 0)
            applyTag(0, 0, 0, pending);
        // The number of characters in the lines already drawn. Tag positions count from the start
        // of the topic, so a tag belongs to the current line when its position is at most total
        // plus the line's length.
        int total = 0;
        int gap = 0;
        for (const TopicLine &line : m_lines) {
            moveTo(kLeft + line.indent);
            if (!line.text.isEmpty()) {
                // Blank lines are saved up and added when text follows, so blank lines at the end
                // add no height. With a line height of 16, two of them move the next text down by
                // 32.
                m_y += gap;
                gap = 0;
                drawLine(line, total);
                total += static_cast<int>(line.text.size());
            } else {
                gap += m_lineHeight;
                // An area still open here was placed on the line after the text that opened it.
                // The blank line pushes that text down, and the area has to move with it.
                if (LinkRec *link = openLink())
                    link->Top1 += m_lineHeight, link->Bottom1 += m_lineHeight;
                if (ActionLinkRec *action = openAction())
                    action->Top1 += m_lineHeight, action->Bottom1 += m_lineHeight;
            }
        }
        // Runs last, when the areas have their final edges; the lines are then recorded after the
        // words and paint over them.
        underline();
        return m_y;
    }

private:
    LinkRec *openLink()
    {
        // A right edge of 0 marks an area whose end has not been reached yet. Areas are numbered
        // from 1, so the count is also the index of the newest one.
        if (m_view.LinkCount < 1 || m_view.LinkArray[static_cast<std::size_t>(m_view.LinkCount)].Right1 != 0)
            return nullptr;
        return &m_view.LinkArray[static_cast<std::size_t>(m_view.LinkCount)];
    }
    ActionLinkRec *openAction()
    {
        if (m_view.ActionLinkCount < 1
            || m_view.ActionLinkArray[static_cast<std::size_t>(m_view.ActionLinkCount)].Right1 != 0)
            return nullptr;
        return &m_view.ActionLinkArray[static_cast<std::size_t>(m_view.ActionLinkCount)];
    }

    // Where the next run starts, at a whole pixel.
    void moveTo(int x)
    {
        // The whole-pixel and the fractional position are set together; if they differed, the next
        // run and the area edges around it would start from different places.
        m_x = x;
        m_penX = x;
    }

    void plain()
    {
        m_font = m_fonts.base;
        m_color = Qt::black;
    }

    // Adds styles and takes none away, so nested tags build on one another until an end tag calls
    // plain.
    void addStyle(bool bold, bool italic, bool underline)
    {
        if (bold)
            m_font.setBold(true);
        if (italic)
            m_font.setItalic(true);
        if (underline)
            m_font.setUnderline(true);
    }

    // Draws the collected characters in the current style and moves the position past them. The
    // string is left as it is, because the callers still need it as a link's text; they clear it
    // themselves.
    void drawPending(QString &pending)
    {
        if (pending.isEmpty())
            return;
        m_canvas.setFont(m_font);
        m_canvas.setPen(m_color);
        const QFontMetrics metrics(m_font);
        // The run after a link or a style change starts where the one before it ended, to the
        // fraction of a pixel, as one run of the same words would be drawn: no gap opens before
        // the punctuation that follows a link.
        m_canvas.drawText(m_penX, m_y + metrics.ascent(), pending);
        // Measured in fractions and rounded only for m_x, so rounding errors do not add up over a
        // line of many runs.
        m_penX += QFontMetricsF(m_font).horizontalAdvance(pending);
        m_x = qRound(m_penX);
    }

    // Takes the line one character at a time and stops where a tag falls due, so each run is drawn
    // in the style that held for it. `total` is the character count of the lines before this one.
    void drawLine(const TopicLine &line, int total)
    {
        QString pending;
        const int n = static_cast<int>(line.text.size());
        for (int i = 1; i <= n; ++i) {
            pending += line.text[i - 1];
            // A line without a bullet has 0 here, which never matches, as i starts at 1.
            if (i == line.bulletEnd) {
                // The text after a bullet starts where the paragraph's later lines start, to the
                // pixel, however the bullet and its gap were drawn; a run starting there too.
                drawPending(pending);
                pending.clear();
                moveTo(kLeft + line.hangIndent);
            }
            // applyTag follows a chain of tags by itself, but stops between two tags that both
            // stand at position 1. The second call takes up the next of them.
            for (int twice = 0; twice < 2; ++twice) {
                if (m_current < m_tags.size() && m_tags[m_current].Position <= total + i
                    && !isObjectTag(m_tags[m_current].Code))
                    applyTag(total, i, n, pending);
            }
        }
        drawPending(pending);
        // The line's last run becomes the text of a link that goes on past the line end, and it
        // has to be saved before pending is emptied.
        const QString lineEnd = pending;
        pending.clear();
        // The position moves below the line before a picture, list item or table is applied, so
        // that the block starts under the words and not over them.
        m_y += m_lineHeight;
        if (m_current < m_tags.size() && m_tags[m_current].Position <= total + n && isObjectTag(m_tags[m_current].Code))
            applyTag(total, n, n, pending);
        if (m_view.LinkCount >= 1) {
            LinkRec &link = m_view.LinkArray[static_cast<std::size_t>(m_view.LinkCount)];
            // A link that runs on past this line gets its first part closed at the end of the
            // words. A left edge of 1 means the link was opened at the line end and belongs to the
            // next line, so it stays open.
            if (link.Left1 > 1 && link.Right1 == 0) {
                link.Right1 = m_x;
                link.Text = lineEnd;
            }
        }
        if (m_view.ActionLinkCount >= 1) {
            ActionLinkRec &action = m_view.ActionLinkArray[static_cast<std::size_t>(m_view.ActionLinkCount)];
            if (action.Left1 > 1 && action.Right1 == 0)
                action.Right1 = m_x;
        }
    }

    // Applies the tag at m_current and those chained to it, i characters into a line of n. It is
    // the one place where m_current moves on.
    void applyTag(int total, int i, int n, QString &pending)
    {
        for (;;) {
            // The characters collected so far belong to the style before the tag, so they are
            // drawn before the switch changes font or color. This also brings m_x to the edge that
            // a link or action area needs.
            drawPending(pending);
            const TagRec &tag = m_tags[m_current];
            bool object = false;
            switch (tag.Code) {
            case kTagHeader:
                custom(1);
                break;
            case kTagItalic:
                m_font.setItalic(true);
                break;
            case kTagUnderline:
                m_font.setUnderline(true);
                break;
            case kTagBold:
                m_font.setBold(true);
                break;
            case kTagLink:
                // When the area table is full the link's words keep their color and get no area,
                // and the flag stops endRun from changing the last area, which belongs to another
                // link.
                m_linkHasArea = m_view.LinkCount < kMaxLinkAreas;
                if (m_linkHasArea) {
                    m_color = QColor(0, 0, 255);
                    LinkRec &link = m_view.LinkArray[static_cast<std::size_t>(++m_view.LinkCount)];
                    // Clears what an earlier topic left in the record. An old Top2 would make
                    // underline draw a second part that this link does not have.
                    link = LinkRec{};
                    startArea(link.Left1, link.Top1, link.Bottom1, i == n && n > 0);
                }
                break;
            case kTagPurple:
                m_color = QColor(128, 0, 128);
                break;
            case kTagGreen:
                m_color = QColor(0, 128, 0);
                break;
            case kTagRed:
                m_color = QColor(255, 0, 0);
                break;
            case kTagYellow:
                m_color = ColorByName("Dark Yellow");
                break;
            case kTagAction: {
                const int number = toInt(tag.Text);
                // An action is colored when its number names one with a Windows action. The area
                // is recorded in either case, and underline repeats the test.
                if (number >= 1 && number <= m_doc.ActionCount && m_doc.ActionArray[number].WindowsAction != 0)
                    m_color = QColor(0, 0, 255);
                m_actionHasArea = m_view.ActionLinkCount < kMaxActionLinkAreas;
                if (m_actionHasArea) {
                    ActionLinkRec &area = m_view.ActionLinkArray[static_cast<std::size_t>(++m_view.ActionLinkCount)];
                    area = ActionLinkRec{};
                    area.ActionNumber = number;
                    startArea(area.Left1, area.Top1, area.Bottom1, i == n && n > 0);
                }
                break;
            }
            case kTagEnd:
                // Resets the style first; endRun still gets the right edge, because the run was
                // drawn and m_x moved at the top of the loop.
                plain();
                object = endRun(pending);
                break;
            default:
                // The same mapping from code to entry stands in TopicRunStyles. If the two differ,
                // lines are wrapped for one style and drawn in another.
                if (tag.Code >= kTagCustom1 && tag.Code <= kTagCustom9)
                    custom(tag.Code - 19);
                break;
            }
            ++m_current;
            pending.clear();
            if (m_current >= m_tags.size())
                return;
            const int f = m_tags[m_current].Position;
            const int at = total + i;
            // Goes on with a tag that is already due. A block tag is taken only directly after
            // another block, so pictures in a row are drawn one under the other while one met in
            // running text waits for the line's end.
            if (!((f < at || (f == at && f != 1)) && (object || !isObjectTag(m_tags[m_current].Code))))
                return;
        }
    }

    // The entry's styles are added to those in force, but its color replaces the current one.
    void custom(int entry)
    {
        const CustomTagData &style = m_doc.CustomTagArray[static_cast<std::size_t>(entry)];
        addStyle(style.Bold, style.Italic, style.Underline);
        m_color = ColorByName(style.Color);
    }

    void startArea(std::int32_t &left, std::int32_t &top, std::int32_t &bottom, bool afterLineEnd)
    {
        // Opened at a line end, the area covers words on the next line. With line height 16 and
        // the current line at 32, it spans 48 to 64 and its left edge is 1, which drawLine reads
        // as not yet started.
        left = m_x;
        top = m_y;
        bottom = m_y + m_lineHeight;
        if (afterLineEnd) {
            top += m_lineHeight;
            bottom += m_lineHeight;
            left = 1;
        }
    }

    // The end of a run; true when it drew a picture, list item or table.
    bool endRun(const QString &pending)
    {
        // The kind of run is told by the tag directly before the end tag, so there is nothing to
        // close when no tag came first.
        if (m_current == 0)
            return false;
        const TagRec &opened = m_tags[m_current - 1];
        switch (opened.Code) {
        case kTagLink:
            if (m_linkHasArea && m_view.LinkCount >= 1) {
                LinkRec &link = m_view.LinkArray[static_cast<std::size_t>(m_view.LinkCount)];
                if (link.Right1 == 0) {
                    // The area reaches a pixel past the words; the text goes on where they end.
                    link.Right1 = m_x + 1;
                    link.Text = pending;
                } else {
                    // The first part was closed at a line end, so the rest becomes a second part
                    // from the left edge up to the current position on this line, and its words
                    // are added to the link's text.
                    link.Left2 = 1;
                    link.Top2 = m_y;
                    link.Right2 = m_x;
                    link.Bottom2 = m_y + m_lineHeight;
                    link.Text += pending;
                }
            }
            m_linkHasArea = false;
            return false;
        case kTagAction:
            if (m_actionHasArea && m_view.ActionLinkCount >= 1) {
                ActionLinkRec &area = m_view.ActionLinkArray[static_cast<std::size_t>(m_view.ActionLinkCount)];
                if (area.Right1 == 0) {
                    area.Right1 = m_x + 1;
                } else {
                    area.Left2 = 1;
                    area.Top2 = m_y;
                    area.Right2 = m_x;
                    area.Bottom2 = m_y + m_lineHeight;
                }
            }
            // Cleared so that a later end tag cannot touch this area unless a new action tag has
            // opened one.
            m_actionHasArea = false;
            return false;
        case kTagPicture:
            drawPicture(opened.Text);
            return true;
        case kTagList:
            drawListItem(opened.Text);
            return true;
        case kTagTable:
            drawTable(opened.Text);
            return true;
        default:
            return false;
        }
    }

    // The edges come as top, left, bottom, right, the order in which a hotspot text stores them.
    // Right must not be 0, since openAction would then take the area for an unfinished one.
    void addActionArea(int top, int left, int bottom, int right, int number)
    {
        // The area table holds a hundred; hotspots and cells beyond it are not clickable.
        if (m_view.ActionLinkCount >= kMaxActionLinkAreas)
            return;
        ActionLinkRec &area = m_view.ActionLinkArray[static_cast<std::size_t>(++m_view.ActionLinkCount)];
        area = ActionLinkRec{};
        area.Top1 = top;
        area.Left1 = left;
        area.Bottom1 = bottom;
        area.Right1 = right;
        area.ActionNumber = number;
    }

    // Bold, italic and underline are set both ways, so a caption does not inherit a style the base
    // font may have.
    QFont captionFont(const std::string &name, int size, bool bold, bool italic, bool underline) const
    {
        QFont font = m_fonts.font(m_doc, name, size);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        return font;
    }

    void drawPicture(const QString &text)
    {
        // Places picture and caption as one block, records both, moves m_y past the block with its
        // margins, then adds the hotspot areas from the picture's final position.
        moveTo(kLeft);
        const ImageProperties p = ParseImageProperties(text);
        const QString caption = m_services.ParameterReplacement(p.Caption);
        // An empty caption must give no lines at all; splitting an empty string would give one
        // empty line and reserve height for it.
        const QStringList lines = caption.isEmpty() ? QStringList() : caption.split(QLatin1Char('|'));
        const int n = static_cast<int>(lines.size());
        // Numbers outside the image table draw the missing-picture placeholder and read nothing.
        const QImage picture = PictureToDraw(m_doc, p.PictureID);
        const int pw = picture.width(), ph = picture.height();
        const QFont font1 = captionFont(p.WindowsFont1, p.WindowsSize1, p.Bold1, p.Italic1, p.Underline1);
        const QFont font2 = captionFont(p.WindowsFont2, p.WindowsSize2, p.Bold2, p.Italic2, p.Underline2);
        const int h1 = QFontMetrics(font1).height(), h2 = QFontMetrics(font2).height();
        // The first caption line has its own font and color, the others share the second set. The
        // extra space between them is left out when both sets look the same.
        const bool same = font1 == font2 && p.Color1 == p.Color2;
        const int gap = same ? 0 : p.InsideMargin / 2;
        int cw = 0;
        for (int k = 0; k < n; ++k)
            cw = std::max(cw, QFontMetrics(k == 0 ? font1 : font2).horizontalAdvance(lines[k]));
        // Three lines with heights 20 and 16 and an inside margin of 10 take 20 + 2 * 16 + 5 = 57
        // pixels.
        const int captionHeight = n == 0 ? 0 : (n == 1 ? h1 : h1 + (n - 1) * h2 + gap);
        int dy = p.TopMargin;
        const int style = p.Style;
        // Styles 7 and 8 stack caption and picture, so the block is as wide as the wider of them;
        // the other styles put them side by side with the inside margin between.
        const int bw = (style == 7 || style == 8) ? std::max(pw, cw) : pw + p.InsideMargin + cw;
        int a = 0;
        // Aligned only when the block fits. On a page 600 wide with margins of 10 and a block of
        // 200, centering shifts by (600 - 235) / 2 = 182 and right alignment by 365.
        if (p.LeftMargin + bw + p.RightMargin < m_width - kRightGap) {
            if (p.Alignment == "Center")
                a = (m_width - (p.LeftMargin + bw + p.RightMargin + kRightGap)) / 2;
            else if (p.Alignment == "Right")
                a = m_width - p.LeftMargin - bw - p.RightMargin - kRightGap;
        }
        const int x = m_x, y = m_y;
        int px = x + p.LeftMargin, py = y;
        // The lambda works from the saved x and y, not m_x and m_y, so it can run before or after
        // dy grows. Centering is measured line by line against the block width.
        auto drawCaption = [&](int left, int top, bool centred) {
            for (int k = 0; k < n; ++k) {
                const QFont &font = k == 0 ? font1 : font2;
                const QFontMetrics metrics(font);
                const int lineTop = k == 0 ? top : top + h1 + gap + (k - 1) * h2;
                const int lineLeft = centred ? left + (bw - metrics.horizontalAdvance(lines[k])) / 2 : left;
                m_canvas.setFont(font);
                m_canvas.setPen(ColorByName(k == 0 ? p.Color1 : p.Color2));
                m_canvas.drawText(lineLeft, lineTop + metrics.ascent(), lines[k]);
            }
        };
        if (style == 7 || style == 8) {
            // A picture narrower than its stacked caption is centered in the caption's width.
            if (pw < cw)
                px += (cw - pw) / 2;
            if (style == 7) {
                drawCaption(x + a + p.LeftMargin, y + dy, true);
                dy += captionHeight;
                py = y + dy + p.InsideMargin;
                dy += p.InsideMargin + ph + p.BottomMargin;
            } else {
                dy += ph + p.InsideMargin;
                drawCaption(x + a + p.LeftMargin, y + dy, true);
                dy += captionHeight + p.BottomMargin;
                py = y + p.TopMargin;
            }
        } else {
            int captionLeft;
            if (style >= 4 && style <= 6) {
                px = x + p.LeftMargin + bw + p.InsideMargin - pw;
                captionLeft = x + a + p.LeftMargin;
            } else {
                px = x + p.LeftMargin;
                captionLeft = x + a + p.LeftMargin + pw + p.InsideMargin;
            }
            int captionTop = y + dy;
            py = y + dy;
            // The styles go in threes: 1 and 4 align at the top, 2 and 5 in the middle, 3 and 6 at
            // the bottom.
            const int vertical = (style - 1) % 3; // 0 top, 1 middle, 2 bottom
            if (vertical != 0 && style <= 6) {
                // The taller of the two stays at the top and the other one moves. A picture of 40
                // beside a caption of 60 goes down by 10, in the middle and the bottom styles
                // alike.
                if (ph < captionHeight)
                    py = y + dy + (captionHeight - ph) / 2;
                else
                    captionTop = y + dy + (vertical == 1 ? (ph - captionHeight) / 2 : ph - captionHeight);
            }
            drawCaption(captionLeft, captionTop, false);
            dy += std::max(captionHeight, ph) + p.BottomMargin;
        }
        m_canvas.drawImage(a + px, py, picture);
        m_y += dy;
        plain();
        const QStringList hotspots = p.Hotspots.isEmpty() ? QStringList() : p.Hotspots.split(QLatin1Char('|'));
        for (const QString &hotspot : hotspots) {
            // The fields are top, left, bottom, right and action number, measured from the
            // picture's corner. For a picture drawn at x 100 and y 50, "10,20,30,60,3" gives rows
            // 60 to 80, columns 120 to 160 and action 3.
            const QStringList f = hotspot.split(QLatin1Char(','));
            const int number = f.size() >= 5 ? toInt(f[4]) : 0;
            // A hotspot with fewer than five fields has number 0 and is dropped here, like one
            // whose action does not exist.
            if (number < 1 || number > m_doc.ActionCount)
                continue;
            addActionArea(toInt(f[0]) + py, toInt(f[1]) + a + px, toInt(f[2]) + py, toInt(f[3]) + a + px, number);
        }
    }

    // Wraps heading and body first, because the background needs their total height and must be
    // recorded under the bullet and the words.
    void drawListItem(const QString &text)
    {
        moveTo(kLeft);
        const ListProperties p = ParseListProperties(text);
        const int L = m_lineHeight;
        // The text stands at twice this distance, at x 25 without a bullet and at x 45 with one.
        // On a page 600 wide the latter leaves 5 + 600 - 30 - 45 = 530 pixels.
        const int d = p.Bullet == "None" ? 10 : 20;
        const int x = m_x;
        const int textLeft = x + 2 * d;
        // An item's lines wrap as a paragraph's do, at the same right edge; the lines a text wraps
        // onto start under the text, not under the bullet.
        const int room = std::max(1, kLeft + m_width - kWrapInset - textLeft);
        const std::uint8_t style1 = listStyle(p.Bold1, p.Italic1), style2 = listStyle(p.Bold2, p.Italic2),
                           style3 = listStyle(p.Bold3, p.Italic3);
        QString heading = p.Text1;
        // One style byte for each heading character. The " - " takes the second style, because the
        // vector is grown over it and the second text together.
        std::vector<std::uint8_t> headingStyles(static_cast<std::size_t>(heading.size()), style1);
        if (!p.Text2.isEmpty()) {
            heading += QStringLiteral(" - ") + p.Text2;
            headingStyles.resize(static_cast<std::size_t>(heading.size()), style2);
        }
        const std::vector<TopicLine> headingLines = LayOutTopicLines(heading, m_fonts.base, room, headingStyles);
        std::vector<TopicLine> bodyLines;
        if (!p.Text3.isEmpty()) {
            // Each "|" starts a new paragraph of the body, which wraps by itself.
            for (const QString &line : p.Text3.split(QLatin1Char('|'))) {
                std::vector<TopicLine> wrapped = LayOutTopicLines(
                    line, m_fonts.base, room, std::vector<std::uint8_t>(static_cast<std::size_t>(line.size()), style3));
                if (wrapped.empty())
                    wrapped.emplace_back(); // an empty line keeps its place
                for (TopicLine &piece : wrapped)
                    bodyLines.push_back(std::move(piece));
            }
        }
        const int headingHeight = std::max<int>(1, static_cast<int>(headingLines.size())) * L;
        if (p.LeadingBlank)
            m_y += L;
        // The height of the background, added up in the same steps as the drawing below takes
        // them. A change to one must be made in the other, or the color ends above or below the
        // text.
        int area = 0;
        if (!p.Text1.isEmpty())
            area += headingHeight;
        if (!p.Text1.isEmpty() && !p.Text3.isEmpty() && p.InsideBlank)
            area += L / 2;
        area += static_cast<int>(bodyLines.size()) * L;
        const QColor background = ColorByName(p.BackgroundColor);
        if (area > 0) {
            m_canvas.setPen(background);
            m_canvas.setBrush(background);
            m_canvas.drawRect(QRect(QPoint(x + 13, m_y), QPoint(m_width, m_y + area)));
        }
        const QColor bullet = ColorByName(p.BulletColor);
        m_canvas.setPen(bullet);
        m_canvas.setBrush(bullet);
        // The bullets are drawn at fixed pixel offsets from the top of the first line; they do not
        // grow with the font.
        const int y = m_y;
        if (p.Bullet == "Dot")
            m_canvas.drawEllipse(QRect(QPoint(x + d, y + 6), QPoint(x + d + 7, y + 13)));
        else if (p.Bullet == "Box")
            m_canvas.drawRect(QRect(QPoint(x + d, y + 6), QPoint(x + d + 7, y + 13)));
        else if (p.Bullet == "Bar" || p.Bullet == "Plus") {
            // Bar and Plus share the horizontal stroke, and Plus adds the vertical one.
            m_canvas.fillRect(QRect(QPoint(x + d - 2, y + 10), QPoint(x + d + 7, y + 11)), bullet);
            if (p.Bullet == "Plus")
                m_canvas.fillRect(QRect(QPoint(x + d + 2, y + 6), QPoint(x + d + 3, y + 15)), bullet);
        } else if (p.Bullet == "Check") {
            m_canvas.setPen(QPen(bullet, 2));
            const QPoint check[] = {{x + d, y + 11}, {x + d + 3, y + 14}, {x + d + 8, y + 6}};
            m_canvas.drawPolyline(check, 3);
        }
        // The brush stays in the canvas and is copied into later operations, so it is turned off
        // once the bullet is done.
        m_canvas.setBrush(Qt::NoBrush);
        // Draws one wrapped line; `first` is the index in its whole text of the line's first
        // character, by which `styleAt` and `colorAt` tell how each character is drawn.
        auto drawLine = [&](const TopicLine &line, qsizetype first, auto styleAt, auto colorAt) {
            int left = textLeft + line.indent;
            const qsizetype n = line.text.size();
            for (qsizetype k = 0; k < n;) {
                qsizetype end = k + 1;
                // A run goes on while style and color stay the same, and it also ends at the
                // bullet's end, where the text has to jump to the hanging indent.
                while (end < n && end != line.bulletEnd && styleAt(first + end) == styleAt(first + k)
                       && colorAt(first + end) == colorAt(first + k))
                    ++end;
                const QFont font = StyledTopicFont(m_fonts.base, styleAt(first + k));
                const QFontMetrics metrics(font);
                const QString words = line.text.mid(k, end - k);
                m_canvas.setFont(font);
                m_canvas.setPen(ColorByName(colorAt(first + k)));
                m_canvas.drawText(left, m_y + metrics.ascent(), words);
                left += metrics.horizontalAdvance(words);
                if (end == line.bulletEnd)
                    left = textLeft + line.hangIndent;
                k = end;
            }
        };
        // Up to this index the heading uses the first style and color, from there on the second.
        // `first` grows by each line's length, so the comparison also holds for wrapped lines.
        const qsizetype split = p.Text1.size();
        qsizetype first = 0;
        for (const TopicLine &line : headingLines) {
            drawLine(
                line, first, [&](qsizetype k) { return k < split ? style1 : style2; },
                [&](qsizetype k) -> const std::string & { return k < split ? p.Color1 : p.Color2; });
            first += line.text.size();
            m_y += L;
        }
        // Without a heading the item still takes one line, beside which the bullet stands.
        if (headingLines.empty())
            m_y += L;
        if (!p.Text3.isEmpty() && p.InsideBlank)
            m_y += L / 2;
        first = 0;
        for (const TopicLine &line : bodyLines) {
            drawLine(
                line, first, [&](qsizetype) { return style3; },
                [&](qsizetype) -> const std::string & { return p.Color3; });
            m_y += L;
        }
        if (p.TrailingBlank)
            m_y += L;
        // The words after the item start in the base font and in black.
        plain();
    }

    static std::uint8_t listStyle(bool bold, bool italic)
    {
        return static_cast<std::uint8_t>((bold ? kRunBold : 0) | (italic ? kRunItalic : 0));
    }

    // Draws the whole table as one image and records an action area for each cell that names an
    // existing action.
    void drawTable(const QString &text)
    {
        moveTo(kLeft);
        const int t = toInt(text);
        // A number out of range or a table without a title draws nothing and takes no room, but
        // the caller still counts the tag as a block.
        if (t < 1 || t > m_doc.TableCount || m_doc.TableArray[t].Title.isEmpty())
            return;
        const TableRec &table = m_doc.TableArray[t];
        const QImage bitmap = BuildTableBitmap(m_doc, table, m_services, m_fonts);
        int c = 0;
        // Alignment 1 centers and -1 goes to the right. On a page 600 wide, a bitmap of 285 gets
        // an offset of 150 when centered and 300 at the right.
        if (bitmap.width() < m_width - kRightGap) {
            if (table.Alignment == 1)
                c = (m_width - kRightGap - bitmap.width()) / 2;
            else if (table.Alignment == -1)
                c = m_width - bitmap.width() - kRightGap;
        }
        m_canvas.drawImage(m_x + c, m_y, bitmap);
        // The cells are walked as BuildTableBitmap draws them, from the margins on by row heights
        // and column widths, so the areas cover the painted cells. Both must change together.
        int top = m_y + table.TopMargin;
        for (int r = 1; r <= table.RowCount && r <= kMaxRows; ++r) {
            const RowRec &row = table.Rows[r];
            int left = m_x + c + table.LeftMargin;
            for (int k = 1; k <= row.ColumnCount && k <= kMaxColumns; ++k) {
                const ColumnRec &cell = row.Columns[k];
                if (cell.ActionID >= 1 && cell.ActionID <= m_doc.ActionCount)
                    addActionArea(top, left, top + row.RowHeight, left + cell.ColumnWidth, cell.ActionID);
                left += cell.ColumnWidth;
            }
            top += row.RowHeight;
        }
        m_y += bitmap.height();
    }

    // Draws a line on the last pixel row of each part. A Top2 of 0 means the words did not
    // continue on another line.
    void underline()
    {
        m_canvas.setPen(QColor(0, 0, 255));
        if (m_doc.UnderlineLinks) {
            for (int k = 1; k <= m_view.LinkCount; ++k) {
                const LinkRec &l = m_view.LinkArray[static_cast<std::size_t>(k)];
                m_canvas.drawLine(l.Left1, l.Bottom1 - 1, l.Right1, l.Bottom1 - 1);
                if (l.Top2 != 0)
                    m_canvas.drawLine(l.Left2, l.Bottom2 - 1, l.Right2, l.Bottom2 - 1);
            }
        }
        if (m_doc.UnderlineActions) {
            for (int k = 1; k <= m_view.ActionLinkCount; ++k) {
                const ActionLinkRec &l = m_view.ActionLinkArray[static_cast<std::size_t>(k)];
                const int n = l.ActionNumber;
                // The same condition as for the blue color in applyTag, so words that lead to no
                // action are neither colored nor underlined.
                if (n < 1 || n > m_doc.ActionCount || m_doc.ActionArray[n].WindowsAction == 0)
                    continue;
                m_canvas.drawLine(l.Left1, l.Bottom1 - 1, l.Right1, l.Bottom1 - 1);
                if (l.Top2 != 0)
                    m_canvas.drawLine(l.Left2, l.Bottom2 - 1, l.Right2, l.Bottom2 - 1);
            }
        }
    }

    TopicCanvas &m_canvas;
    int m_width;
    const std::vector<TagRec> &m_tags;
    const std::vector<TopicLine> &m_lines;
    HelpDocument &m_doc;
    HelpViewState &m_view;
    HelpTopicServices &m_services;
    const TopicFonts &m_fonts;
    QFont m_font;
    QColor m_color;
    int m_x = kLeft;
    qreal m_penX = kLeft; // m_x to the fraction of a pixel, while a line's runs follow one another
    int m_y = 0;
    int m_lineHeight = 0;
    // The index of the next tag to apply. It only moves forward, which relies on the tags being in
    // the order of their positions.
    std::size_t m_current = 0;
    // Tells whether the link being drawn got an area of its own; without it endRun would close or
    // extend the previous link's area.
    bool m_linkHasArea = false;
    bool m_actionHasArea = false;
};

} // namespace

// An empty name or "Default" keeps the base family, and a size of 0 or less keeps the base size.
// The name is stored in code page 1252 and converted before use.
QFont TopicFonts::font(const HelpDocument &doc, const std::string &name, int size) const
{
    QFont result = base;
    if (!name.empty() && name != "Default")
        result.setFamily(platform::fromCp1252(name));
    if (size > 0)
        result.setPointSize(size);
    (void)doc;
    return result;
}

// A document without a positive font size is shown in 12 points.
TopicFonts DocumentFonts(const HelpDocument &doc)
{
    TopicFonts fonts;
    fonts.base = QFont(platform::fromCp1252(doc.WindowsFont), doc.WindowsSize > 0 ? doc.WindowsSize : 12);
    return fonts;
}

namespace {

// A paragraph is laid out a piece at a time. One text layout costs time and memory in the length of
// its text, and a damaged body (hex digits taken as they stand) is one paragraph of megabytes with
// nowhere to break, of which the page shows a thousand lines.
constexpr qsizetype kLayoutPiece = 4096;
// The length of the longest piece handed to a text layout since TakeLongestTopicLayout was last
// called. It is shared by all layouts of the program.
qsizetype longestLayout = 0;

// The lines (start and length in `laid`) as one layout of the whole paragraph would break them, at
// most `room`. Only the last line of a piece can reach past it (a word the piece cuts off, or the
// piece's end): it is laid out again as the start of the next piece, so every other line breaks
// where it would have. `formats` are the paragraph's runs, cut to each piece.
// `laterWidth` is the width of the lines after the paragraph's first.
std::vector<std::pair<qsizetype, qsizetype>> wrapInPieces(const QString &laid,
                                                          const QList<QTextLayout::FormatRange> &formats,
                                                          const QFont &font, int width, int laterWidth,
                                                          std::size_t room)
{
    // Lays out up to kLayoutPiece characters, keeps the lines that are certain, and starts the
    // next piece at the first line given up. If a line starting at 4050 is cut off at 4096, the
    // second piece begins at 4050.
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qsizetype length = laid.size();
    qsizetype start = 0;
    while (start < length && lines.size() < room) {
        qsizetype end = std::min(length, start + kLayoutPiece);
        if (end < length && laid.at(end - 1).isHighSurrogate())
            --end; // the two halves of a character stay together
        if (end < length && laid.at(end) == QChar(0x2060))
            ++end; // and a word joiner with the "%" before it
        const bool paragraphEnd = end == length;
        const QString piece = laid.mid(start, end - start);
        longestLayout = std::max(longestLayout, piece.size());
        QTextLayout layout(piece, font);
        layout.setTextOption(option);
        QList<QTextLayout::FormatRange> pieceFormats;
        // Each run is cut to the part that lies in this piece and counted from the piece's start;
        // a run that lies outside is left out.
        for (const QTextLayout::FormatRange &range : formats) {
            const qsizetype from = std::max<qsizetype>(range.start, start);
            const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
            if (from >= to)
                continue;
            QTextLayout::FormatRange cut = range;
            cut.start = static_cast<int>(from - start);
            cut.length = static_cast<int>(to - from);
            pieceFormats << cut;
        }
        layout.setFormats(pieceFormats);
        layout.beginLayout();
        std::vector<std::pair<int, int>> found; // start and length in the piece
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The paragraph's first line may be wider than the rest, which hang under the bullet's
            // text. A layout line needs some width, so a narrow page still gets 1 pixel.
            line.setLineWidth(std::max(1, start == 0 && found.empty() ? width : laterWidth));
            found.emplace_back(line.textStart(), line.textLength());
            // Stops one line past the room, so that enough lines remain even when the last one is
            // given up below.
            if (lines.size() + found.size() > room)
                break;
        }
        layout.endLayout();
        // The last line is kept at the end of the paragraph, or when it is the only one. Giving up
        // an only line would leave the loop where it started.
        std::size_t keep = found.size();
        if (!paragraphEnd && keep > 1)
            --keep;
        // The count of characters the kept lines use up. If it were 0 the loop would not advance,
        // so it ends there.
        const qsizetype taken = keep == 0 ? 0 : found[keep - 1].first + found[keep - 1].second;
        if (taken <= 0)
            break;
        for (std::size_t i = 0; i < keep && lines.size() < room; ++i)
            lines.emplace_back(start + found[i].first, found[i].second);
        start += taken;
    }
    return lines;
}

} // namespace

// The length of the bullet with the blanks before and after it, 0 when the paragraph has none. A
// bullet, two spaces and a word give 3; a bullet directly followed by a word gives 0.
int TopicBulletLength(const QString &paragraph)
{
    // The bullets a writer types or the help sources set; a hyphen or an asterisk may just as well
    // begin a sentence.
    static const QString bullets = QStringLiteral("\u2022\u25E6\u25AA\u25AB\u25CF\u25A0\u25A1\u2023\u2043\u00B7");
    const qsizetype n = paragraph.size();
    qsizetype k = 0;
    while (k < n && (paragraph[k] == QLatin1Char(' ') || paragraph[k] == QLatin1Char('\t')))
        ++k;
    if (k >= n || !bullets.contains(paragraph[k]))
        return 0;
    ++k;
    const qsizetype gap = k;
    while (k < n && (paragraph[k] == QLatin1Char(' ') || paragraph[k] == QLatin1Char('\t')))
        ++k;
    if (k == gap || k >= n)
        return 0; // a bullet needs a gap and some text after it
    return static_cast<int>(k);
}

// The texts of LayOutTopicLines without their indents, for callers that need no positions.
std::vector<QString> WrapTopicLines(const QString &visible, const QFont &font, int width,
                                    const std::vector<std::uint8_t> &styles)
{
    std::vector<QString> texts;
    for (TopicLine &line : LayOutTopicLines(visible, font, width, styles))
        texts.push_back(std::move(line.text));
    return texts;
}

// An empty text gives no lines, while an empty paragraph within a text gives one empty line.
// Spaces at a wrap stay in their line, so the lines together hold each character the tags and
// styles count.
std::vector<TopicLine> LayOutTopicLines(const QString &visible, const QFont &font, int width,
                                        const std::vector<std::uint8_t> &styles)
{
    std::vector<TopicLine> lines;
    QString text = visible;
    // The pairs go first; replacing the single "\r" first would turn each line end into two and
    // add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    std::size_t styled = 0; // characters before the paragraph; line ends do not count
    for (const QString &paragraph : paragraphs) {
        if (static_cast<int>(lines.size()) >= kMaxLines)
            break;
        const std::size_t first = styled;
        styled += static_cast<std::size_t>(paragraph.size());
        if (paragraph.isEmpty()) {
            lines.emplace_back();
            continue;
        }
        // A character past the end of the style list counts as plain, so a caller may pass fewer
        // styles than characters, or none.
        auto styleOf = [&](qsizetype k) {
            const std::size_t at = first + static_cast<std::size_t>(k);
            return at < styles.size() ? styles[at] : std::uint8_t(0);
        };
        // The bullet and its gap as they are drawn; a bullet reaching half across the page leaves
        // too narrow a column under it, and the paragraph does not hang.
        int bulletEnd = TopicBulletLength(paragraph);
        int hangIndent = 0;
        for (qsizetype k = 0; k < bulletEnd;) {
            qsizetype end = k + 1;
            while (end < bulletEnd && styleOf(end) == styleOf(k))
                ++end;
            // Measured run by run in the drawn font, since a bold bullet or gap is wider and the
            // later lines have to start at the drawn position.
            hangIndent += QFontMetrics(StyledTopicFont(font, styleOf(k))).horizontalAdvance(paragraph.mid(k, end - k));
            k = end;
        }
        if (hangIndent * 2 > width)
            bulletEnd = hangIndent = 0;
        // Script tags such as "%%REPORTNAME" are one word to the reader, but the line-breaking
        // rules allow a break after each "%": a zero-width word joiner behind every "%" that
        // starts or sits in a word keeps it whole. `origin` leads back to the paragraph.
        QString laid;
        // The paragraph position of each character of `laid`. For "a%b" the joiner makes four
        // characters and `origin` is 0, 1, 1, 2, 3, so a line over all four leads back to the
        // three of the paragraph.
        std::vector<int> origin;
        laid.reserve(paragraph.size());
        origin.reserve(static_cast<std::size_t>(paragraph.size()) + 1);
        for (int k = 0; k < paragraph.size(); ++k) {
            laid += paragraph[k];
            origin.push_back(k);
            // A "%" before a blank or at the end gets no joiner, so the line may still break after
            // it.
            if (paragraph[k] == QLatin1Char('%') && k + 1 < paragraph.size() && !paragraph[k + 1].isSpace()) {
                laid += QChar(0x2060);
                origin.push_back(k);
            }
        }
        // One entry past the end, as the end of the last line is looked up at start + count.
        origin.push_back(static_cast<int>(paragraph.size()));
        // A bold or italic run is wider than the plain text: the line breaks where the runs, as
        // they are drawn, reach the width.
        auto styleAt = [&](int j) {
            const std::size_t at = first + static_cast<std::size_t>(origin[static_cast<std::size_t>(j)]);
            return at < styles.size() ? styles[at] : std::uint8_t(0);
        };
        QList<QTextLayout::FormatRange> formats;
        for (int k = 0; k < laid.size();) {
            const std::uint8_t style = styleAt(k);
            int end = k + 1;
            while (end < laid.size() && styleAt(end) == style)
                ++end;
            // Plain runs need no format of their own; the layout draws them in the font it was
            // given.
            if (style != 0) {
                QTextLayout::FormatRange range;
                range.start = k;
                range.length = end - k;
                range.format.setFont(StyledTopicFont(font, style));
                formats << range;
            }
            k = end;
        }
        // What is left of the thousand lines after the paragraphs before this one.
        const std::size_t room = static_cast<std::size_t>(kMaxLines) - lines.size();
        bool firstLine = true;
        for (const auto &[start, count] : wrapInPieces(laid, formats, font, width, width - hangIndent, room)) {
            const int from = origin[static_cast<std::size_t>(start)];
            const int to = origin[static_cast<std::size_t>(start + count)];
            TopicLine &line = lines.emplace_back();
            // Taken from the paragraph and not from `laid`, so the joiners never reach the drawn
            // text, a link's words or the character counts.
            line.text = paragraph.mid(from, to - from);
            if (firstLine) {
                // A very narrow page can wrap within the bullet's gap, so the end is held to the
                // length of the first line.
                line.bulletEnd = std::min(bulletEnd, static_cast<int>(line.text.size()));
                line.hangIndent = hangIndent;
            } else {
                line.indent = hangIndent;
            }
            firstLine = false;
        }
    }
    return lines;
}

// Reading the value also sets it back to 0, so each call reports the layouts since the one before.
qsizetype TakeLongestTopicLayout()
{
    return std::exchange(longestLayout, 0);
}

// Adds the styles whose bits are set and leaves those the base font already has.
QFont StyledTopicFont(const QFont &base, std::uint8_t style)
{
    QFont font = base;
    if (style & kRunBold)
        font.setBold(true);
    if (style & kRunItalic)
        font.setItalic(true);
    if (style & kRunUnderline)
        font.setUnderline(true);
    return font;
}

// Runs through the tags as the drawing does and notes the style of each character, so that lines
// are wrapped at the widths they are drawn with. The result has one byte for each visible
// character that is not a line end.
std::vector<std::uint8_t> TopicRunStyles(const ParsedTopic &parsed, const HelpDocument &doc)
{
    std::size_t count = 0;
    for (const QChar c : parsed.visible)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            ++count;
    std::vector<std::uint8_t> styles(count, 0);
    std::uint8_t style = 0;
    auto custom = [&](int entry) {
        // Codes are turned into entries by a subtraction, so the range is checked before the table
        // is read.
        if (entry < 1 || entry > kCustomTagCount)
            return;
        const CustomTagData &data = doc.CustomTagArray[static_cast<std::size_t>(entry)];
        style |= (data.Bold ? kRunBold : 0) | (data.Italic ? kRunItalic : 0) | (data.Underline ? kRunUnderline : 0);
    };
    // A tag at position p changes the characters after the p-th, as the drawing applies it.
    std::size_t next = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // Several tags can stand before one character and all of them take effect first. With a
        // bold tag at 3 and an end tag at 7, the characters of index 3 to 6 are bold.
        while (next < parsed.tags.size() && parsed.tags[next].Position >= 0
               && static_cast<std::size_t>(parsed.tags[next].Position) <= k) {
            const int code = parsed.tags[next].Code;
            if (code == kTagHeader)
                custom(1);
            else if (code == kTagItalic)
                style |= kRunItalic;
            else if (code == kTagUnderline)
                style |= kRunUnderline;
            else if (code == kTagBold)
                style |= kRunBold;
            else if (code == kTagEnd)
                style = 0;
            else if (code >= kTagCustom1 && code <= kTagCustom9)
                custom(code - 19);
            ++next;
        }
        styles[k] = style;
    }
    return styles;
}

namespace {

// Draws a text already filtered and with its parameters replaced.
void drawPrepared(const QString &text, bool contentsPage, TopicPage &page, HelpDocument &doc, HelpViewState &view,
                  HelpTopicServices &services, const TopicFonts &fonts)
{
    // The text is kept in the form it was laid out from, so that RerenderTopic can repeat the
    // layout without filtering or replacing again.
    page.keptText = text;
    page.printEnabled = !text.isEmpty();
    page.failure.clear();
    view.LineHeight = QFontMetrics(fonts.base).height();
    ParsedTopic parsed;
    try {
        // Bad markup does not reach the caller as an exception. Its message goes to page.failure,
        // and the page is drawn from an empty topic; the kept text stays.
        parsed = ParseTopicMarkup(text, contentsPage, false, services);
    } catch (const HelpMarkupError &error) {
        page.failure = QString::fromStdString(error.what());
        parsed = ParsedTopic{};
    }
    const int width = std::max(1, page.width);
    // Wraps with the same fonts and styles the drawer uses. The drawer depends on these lines for
    // its tag positions, so both must come from the same parsed topic.
    const std::vector<TopicLine> lines = LayOutTopicLines(parsed.visible, fonts.base, width - kWrapInset,
                                                          TopicRunStyles(parsed, doc));

    // The layout pass measures the topic and keeps what it paints; the page then paints the part
    // in view.
    auto paint = std::make_shared<TopicPaintList>();
    // The canvas writes into the list that the page takes over below, when the drawing is
    // finished.
    TopicCanvas canvas(*paint);
    const int height = TopicDrawer(canvas, width, parsed, lines, doc, view, services, fonts).draw();
    page.topicHeight = height;
    page.paint = std::move(paint);
    page.scrollBarShown = page.viewHeight < height;
    // Comes last, because it limits the position by topicHeight and paints from page.paint, which
    // both have to belong to the new topic.
    ScrollTopicPage(page, 0);
}

} // namespace

void RenderTopic(const QString &body, bool contentsPage, TopicPage &page, HelpDocument &doc, HelpViewState &view,
                 HelpTopicServices &services, const TopicFonts &fonts)
{
    QString text = body;
    // The conditions change the text in place, hence the copy of the body. They are applied before
    // the replacement, so text they remove is not replaced first.
    ApplyConditionalText(doc, text);
    drawPrepared(services.ParameterReplacement(text), contentsPage, page, doc, view, services, fonts);
}

// Lays out the kept text again for the page's present width and fonts, and returns to the top of
// the topic.
void RerenderTopic(bool contentsPage, TopicPage &page, HelpDocument &doc, HelpViewState &view,
                   HelpTopicServices &services, const TopicFonts &fonts)
{
    // The kept text was filtered and replaced once; a value holding "$$" is not replaced again.
    const QString kept = page.keptText;
    drawPrepared(kept, contentsPage, page, doc, view, services, fonts);
}

// Lists the recorded texts in topic coordinates, that is, before scrolling. Captions and list
// items are included; the words of a table are not, as they are part of its image.
std::vector<TopicDrawnText> TopicDrawnTexts(const TopicPage &page)
{
    std::vector<TopicDrawnText> texts;
    if (!page.paint)
        return texts;
    for (const TopicPaintOp &op : page.paint->ops) {
        if (op.kind != TopicPaintOp::Text)
            continue;
        const QFontMetrics metrics(op.font);
        // Spaces at the end stay in the text but do not widen the rectangle.
        qsizetype end = op.text.size();
        while (end > 0 && op.text.at(end - 1).isSpace())
            --end;
        texts.push_back({op.text, QRect(qFloor(op.textAt.x()), int(op.textAt.y()) - metrics.ascent(),
                                        metrics.horizontalAdvance(op.text.left(end)), metrics.height())});
    }
    return texts;
}

// Leaves a white picture of the view's size. Without the paint list and the height, later
// scrolling also shows plain white at position 0.
void ClearIndexTopic(TopicPage &page)
{
    page.picture = QImage(std::max(1, page.width), std::max(1, page.viewHeight), QImage::Format_RGB32);
    page.picture.fill(Qt::white);
    page.scrollBarShown = false;
    page.keptText.clear();
    page.topicHeight = 0;
    page.scrollTop = 0;
    page.paint.reset();
}

// Paints the rows of `part`, given in topic coordinates, on white. The clip and the painter's
// state are restored, so the caller's painter comes back as it was.
void PaintTopicPart(QPainter &canvas, const TopicPage &page, const QRect &part)
{
    canvas.fillRect(part, Qt::white);
    if (!page.paint)
        return;
    canvas.save();
    canvas.setClipRect(part);
    // For rows 100 to 199 an operation ending before row 101 is still painted and one ending
    // before row 100 is skipped. The order is kept, so overlaps look the same in each part.
    for (const TopicPaintOp &op : page.paint->ops)
        if (op.bottom > part.top() && op.top <= part.bottom())
            replay(canvas, op);
    canvas.restore();
}

// Moves the view and repaints its picture from the recorded operations, without a new layout.
void ScrollTopicPage(TopicPage &page, int top)
{
    const int width = std::max(1, page.width);
    const int height = std::max(1, page.viewHeight);
    // A topic of 900 rows in a view of 300 scrolls to 600 at most; one shorter than the view stays
    // at 0.
    page.scrollTop = std::clamp(top, 0, std::max(0, page.topicHeight - height));
    // A picture of the same size is painted over rather than allocated again.
    const QSize size(width, height);
    if (page.picture.size() != size || page.picture.format() != QImage::Format_RGB32)
        page.picture = QImage(size, QImage::Format_RGB32);
    QPainter canvas(&page.picture);
    // Shifts the topic so that row scrollTop lands on the picture's first row. The whole picture
    // is then filled with white, so neither old nor uninitialized pixels remain.
    canvas.translate(0, -page.scrollTop);
    PaintTopicPart(canvas, page, QRect(0, page.scrollTop, width, height));
}

// The whole topic in one picture, whatever the scroll position, and never lower than the view.
QImage TopicPicture(const TopicPage &page)
{
    const int width = std::max(1, page.width);
    const int height = std::max({1, page.viewHeight, page.topicHeight});
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter canvas(&picture);
    PaintTopicPart(canvas, page, QRect(0, 0, width, height));
    return picture;
}

// Sums up the rows to find the size, then paints the background and the cells over it. Counts
// beyond the row and column limits are cut, which keeps the reads inside the arrays.
QImage BuildTableBitmap(const HelpDocument &doc, const TableRec &table, HelpTopicServices &services,
                        const TopicFonts &fonts)
{
    int height = 0, widest = 0;
    const int rows = std::clamp<int>(table.RowCount, 0, kMaxRows);
    for (int r = 1; r <= rows; ++r) {
        const RowRec &row = table.Rows[r];
        height += row.RowHeight;
        int sum = 0;
        for (int k = 1; k <= std::clamp<int>(row.ColumnCount, 0, kMaxColumns); ++k)
            sum += row.Columns[k].ColumnWidth;
        // Rows may differ in width, and the widest one sets the table's. Columns of 100 and 50
        // with side margins of 5 give a bitmap 5 + 150 + 5 + 1 = 161 wide.
        widest = std::max(widest, sum);
    }
    QImage bitmap(std::max(1, table.LeftMargin + widest + table.RightMargin + 1),
                  std::max(1, table.TopMargin + height + table.BottomMargin + 1), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter canvas(&bitmap);
    const QColor border = ColorByName(table.BorderColor);
    canvas.setPen(border);
    canvas.setBrush(ColorByName(table.BackgroundColor));
    canvas.drawRect(table.LeftMargin, table.TopMargin, widest + 1, height + 1);
    int top = table.TopMargin;
    for (int r = 1; r <= rows; ++r) {
        const RowRec &row = table.Rows[r];
        const int bottom = top + row.RowHeight;
        int left = table.LeftMargin;
        for (int k = 1; k <= std::clamp<int>(row.ColumnCount, 0, kMaxColumns); ++k) {
            const int right = left + row.Columns[k].ColumnWidth;
            // A cell's rectangle includes the edge it shares with its neighbors. The border is
            // drawn after the cell, and its pen is set again because drawing a cell changes the
            // pen.
            DrawTableCell(canvas, QRect(QPoint(left, top), QPoint(right, bottom)), doc, table, r, k, services, fonts);
            canvas.setPen(border);
            canvas.drawLine(right, top, right, bottom);
            left = right;
        }
        canvas.setPen(border);
        canvas.drawLine(table.LeftMargin, bottom, table.LeftMargin + widest, bottom);
        top = bottom;
    }
    return bitmap;
}

void DrawTableCell(QPainter &canvas, const QRect &cell, const HelpDocument &doc, const TableRec &table, int row,
                   int column, HelpTopicServices &services, const TopicFonts &fonts)
{
    // Row and column count from 1; a position outside the limits draws nothing.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return;
    const ColumnRec &c = table.Rows[row].Columns[column];
    const int l = cell.left(), t = cell.top(), r = cell.right(), b = cell.bottom();
    // A cell colored "Background" is not filled, so the table's own background shows through.
    if (c.CellColor != "Background") {
        canvas.setPen(ColorByName(table.BorderColor));
        canvas.setBrush(ColorByName(c.CellColor));
        canvas.drawRect(l, t, r - l + 1, b - t + 1);
    }
    if (c.IsPicture) {
        const QRect inner(QPoint(l + c.CellMarginLeft + 1, t + c.CellMarginTop + 1),
                          QPoint(r - c.CellMarginRight - 1, b - c.CellMarginBottom - 1));
        const QImage picture = PictureToDraw(doc, c.ImageID);
        // A stretched picture fills the cell inside its margins; otherwise it keeps its size and
        // starts at the inner corner.
        if (c.ImageStretch)
            canvas.drawImage(inner, picture);
        else
            canvas.drawImage(inner.topLeft(), picture);
    } else {
        const QRect inner(QPoint(l + c.CellMarginLeft + 1, t + c.CellMarginTop + 1),
                          QPoint(r - c.CellMarginRight - 2, b - c.CellMarginBottom - 2));
        QFont font = fonts.font(doc, c.WindowsFont, c.WindowsSize);
        font.setBold(c.Bold);
        canvas.setFont(font);
        canvas.setPen(ColorByName(c.TextColor));
        DrawCellText(canvas, inner, c.Text, c.HorizontalJustification, c.VerticalJustification, c.WrapLines, services);
    }
    // Gives the brush back in the table's color. The pen is left as the cell set it, so
    // BuildTableBitmap sets its own.
    canvas.setBrush(ColorByName(table.BackgroundColor));
}

void DrawCellText(QPainter &canvas, const QRect &rect, const QString &text, int horizontal, int vertical, bool wrap,
                  HelpTopicServices &services)
{
    // The parameters are replaced before measuring, since alignment depends on the text that is
    // shown.
    const QString shown = services.ParameterReplacement(text);
    if (wrap) {
        DrawTextInBox(canvas, shown, rect, vertical, horizontal);
        return;
    }
    const QFontMetrics metrics(canvas.font());
    const int h = metrics.height(), w = metrics.horizontalAdvance(shown);
    // The bottom and right of a QRect are its last row and column, so 1 is added to measure with
    // edges just past them.
    const int top = rect.top(), bottom = rect.bottom() + 1, left = rect.left(), right = rect.right() + 1;
    // Vertical -1 is top, 1 is middle, anything else bottom; horizontal -2 is left, 1 is center,
    // anything else right. Between 10 and 50, a text 20 high in the middle starts at (10 + 50 -
    // 20) / 2 = 20.
    const int y = vertical == -1 ? top : vertical == 1 ? (top + bottom - h) / 2 : bottom - h;
    const int x = horizontal == -2 ? left : horizontal == 1 ? (left + right) / 2 - w / 2 : right - w;
    canvas.drawText(x, y + metrics.ascent(), shown);
}

// Returns the row as x and the column as y, both from 1, for a point measured from the bitmap's
// corner; (0, 0) means no cell was hit.
QPoint HitTestTable(const TableRec &table, QPoint point)
{
    QPoint hit(0, 0);
    int top = table.TopMargin;
    for (int r = 1; r <= std::clamp<int>(table.RowCount, 0, kMaxRows); ++r) {
        const RowRec &row = table.Rows[r];
        int left = table.LeftMargin;
        for (int k = 1; k <= std::clamp<int>(row.ColumnCount, 0, kMaxColumns); ++k) {
            const int right = left + row.Columns[k].ColumnWidth;
            // The right and bottom edges belong to the next cell. With a left margin of 5 and a
            // first column of 100, x 104 is in column 1 and x 105 in column 2.
            if (point.x() >= left && point.x() < right && point.y() >= top && point.y() < top + row.RowHeight)
                hit = QPoint(r, k);
            left = right;
        }
        top += row.RowHeight;
    }
    return hit;
}
