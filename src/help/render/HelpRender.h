#pragma once

#include "help/markup/HelpMarkup.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

struct HelpDocument;
struct HelpViewState;
struct TableRec;
class HelpTopicServices;
class QPainter;

// What a drawn topic paints, recorded once by the layout pass: each operation with the rows it
// can touch, so that any part of the topic is painted from the operations that reach it.
struct TopicPaintList;

// One reading page (Contents or Index): the topic laid out at the page's width, the picture of its
// visible part, the text it was drawn from (markup kept, for redrawing), and whether there is
// anything to print.
struct TopicPage {
    int width = 400;      // of the page's scroll box
    int viewHeight = 300; // of the page's scroll box
    // The part of the topic in view: `width` by `viewHeight` pixels from the row `scrollTop`.
    // A long topic is tens of megabytes as one picture; only what is seen is painted.
    int scrollTop = 0;
    QImage picture;
    std::shared_ptr<const TopicPaintList> paint;
    QString keptText;
    bool printEnabled = false;
    bool scrollBarShown = false;
    int topicHeight = 0;
    // Set when the topic could not be drawn: the message says which tag stopped it.
    QString failure;
};

// The fonts a topic is drawn in. The program takes the document's; tests fix one.
struct TopicFonts {
    // The document font with no style.
    QFont base;
    // The font of a caption, cell or custom style: "Default" and size 0 stand for the document's.
    QFont font(const HelpDocument &doc, const std::string &name, int size) const;
};

TopicFonts DocumentFonts(const HelpDocument &doc);

// Filters the body's conditional blocks, replaces its parameters, reads its markup and draws it on
// the page in two passes (measure, then draw at the measured height). Link and action areas go
// into the view state. A body that cannot be read leaves the page blank with `failure` set.
void RenderTopic(const QString &body, bool contentsPage, TopicPage &page, HelpDocument &doc, HelpViewState &view,
                 HelpTopicServices &services, const TopicFonts &fonts);
// Draws the page's topic again from its kept text (after a resize or a font change).
void RerenderTopic(bool contentsPage, TopicPage &page, HelpDocument &doc, HelpViewState &view,
                   HelpTopicServices &services, const TopicFonts &fonts);
// A text the page's topic draws: the text and the box that its advance (trailing blanks left out)
// and its line height take, in topic pixels (tests measure where every line went).
struct TopicDrawnText {
    QString text;
    QRect box;
};
std::vector<TopicDrawnText> TopicDrawnTexts(const TopicPage &page);
// A blank white picture of the page's size.
void ClearIndexTopic(TopicPage &page);

// Paints the part `part` (in topic pixels) of the page's topic: white, then what reaches it.
void PaintTopicPart(QPainter &canvas, const TopicPage &page, const QRect &part);
// Moves the page's view to the row `top` and paints its picture there.
void ScrollTopicPage(TopicPage &page, int top);
// The whole topic as one picture, as high as the topic or the view (for printing and tests).
QImage TopicPicture(const TopicPage &page);

// Tables: a bitmap of the whole table, one cell, a cell's text, and which cell holds a point
// (row and column from 1, the last match winning; 0, 0 for none).
QImage BuildTableBitmap(const HelpDocument &doc, const TableRec &table, HelpTopicServices &services,
                        const TopicFonts &fonts);
void DrawTableCell(QPainter &canvas, const QRect &cell, const HelpDocument &doc, const TableRec &table, int row,
                   int column, HelpTopicServices &services, const TopicFonts &fonts);
void DrawCellText(QPainter &canvas, const QRect &rect, const QString &text, int horizontal, int vertical, bool wrap,
                  HelpTopicServices &services);
QPoint HitTestTable(const TableRec &table, QPoint point);

// The style a character of a topic's visible text is drawn in: bits of the base font's additions.
enum TopicRunStyle : std::uint8_t { kRunBold = 1, kRunItalic = 2, kRunUnderline = 4 };
QFont StyledTopicFont(const QFont &base, std::uint8_t style);
// The style of each character of the parsed visible text (line ends left out, as in tag
// positions), following the tags as the drawing does.
std::vector<std::uint8_t> TopicRunStyles(const ParsedTopic &parsed, const HelpDocument &doc);

// The wrapped lines of a visible text at `width` pixels in `font`, as the page breaks them: each
// paragraph's lines, an empty paragraph one empty line, at most 1,000 lines. `styles` (from
// TopicRunStyles) gives the runs drawn bold, italic or underlined, which the lines fit as drawn. A
// long paragraph is laid out a few thousand characters at a time, and only as far as the lines go.
std::vector<QString> WrapTopicLines(const QString &visible, const QFont &font, int width,
                                    const std::vector<std::uint8_t> &styles = {});

// One wrapped line of a topic and where its text starts. A paragraph that begins with a bullet
// character and a gap ("  \u2022  text") hangs: its first line starts at the left edge, and its
// text, after the bullet and the gap, starts `hangIndent` pixels in; the lines it wraps onto start
// there too, under the text rather than under the bullet.
struct TopicLine {
    QString text;
    int indent = 0;     // pixels right of the left edge at which the line starts
    int bulletEnd = 0;  // a hanging paragraph's first line: the characters of its bullet and gap
    int hangIndent = 0; // ... and where the text after them starts
};
// WrapTopicLines with each line's start: a hanging paragraph's later lines are `hangIndent`
// narrower, so that they still end within `width`.
std::vector<TopicLine> LayOutTopicLines(const QString &visible, const QFont &font, int width,
                                        const std::vector<std::uint8_t> &styles = {});
// The characters of the bullet and the gap that begin `paragraph`, or 0 when it does not hang.
int TopicBulletLength(const QString &paragraph);
// The most characters WrapTopicLines handed one text layout since the last call (tests).
qsizetype TakeLongestTopicLayout();
