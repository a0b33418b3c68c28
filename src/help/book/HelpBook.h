#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct HelpDocument;
class HelpTopicServices;
class QFontMetrics;
class QPagedPaintDevice;

// A book of topics: an optional table of contents, one page per printable topic (its title over
// the topic as drawn on screen) and an optional index, numbered through the whole book. Every page
// is a bitmap of the page's size in points (one pixel per point), made, printed and released one
// at a time, so a book of thousands of topics needs the memory of one page.

// A checked topic that gets a page: the first topic with the entry's title whose condition holds.
struct BookEntry {
    int topic = 0;
    QString title;
    int level = 0;
    int page = 0; // in the whole book
};

// A line of the contents or the index; page 0 is an index word's heading line, which has no number.
struct BookLine {
    QString text;
    int page = 0;
};

struct BookSettings {
    QStringList titles; // the checked entries, in list order
    bool contents = true;
    bool index = true;
    int fromPage = 1; // physical pages printed: fromPage to toPage
    int toPage = 9999;
    int scale = 10; // tenths of full size, 5 to 10
    QString jobTitle;
};

// The checked entries that name a topic whose condition holds, numbered from `firstPage`.
std::vector<BookEntry> PrintableBookEntries(const HelpDocument &doc, const QStringList &titles, int firstPage);
// Rows of one column of a contents or index page H points high (at least one).
int BookRowsPerColumn(int pageHeight);
// Pages that `lines` lines take: two columns a page.
int BookListPageCount(int lines, int pageHeight);
// `text` cut to its first 50 characters and " ...", then one character less each time, until it
// is at most `width` pixels wide.
QString FitBookTitle(const QString &text, const QFontMetrics &metrics, int width);
// Each entry's title behind four blanks per nesting level, with its page.
std::vector<BookLine> BookContentsLines(const std::vector<BookEntry> &entries);
// The index words of the included topics (first spelling, sorted ignoring case), each followed by
// the printed topics that carry it exactly; a word no printed topic carries is left out.
std::vector<BookLine> BookIndexLines(const HelpDocument &doc, const std::vector<BookEntry> &entries);

// The fonts of the book's pages, in pixels of one point each: headings and titles 20, entries 9.
QFont BookHeadingFont(const HelpDocument &doc);
QFont BookEntryFont(const HelpDocument &doc);

// Page `pageIndex` (from 0) of the contents or index lines on a page of `size` points.
QImage DrawBookListPage(const QString &heading, const std::vector<BookLine> &lines, int pageIndex, QSize size,
                        const QFont &heading20, const QFont &entry9, bool indexLines);

// Where a page bitmap of `bitmap` pixels lands on the device, in device pixels, with whole
// `ppx` x `ppy` pixels per point: 15 points in from the corner, stretched by the scale at its
// right and bottom edges.
QRect BookPageTarget(QSize bitmap, int ppx, int ppy, int scale);

// One page as it is made: its physical number (from 1), the full size of its topic's picture (which
// sets the scale) and the bitmap, which holds the rows of that picture that fit the page: a tall
// topic goes on over the pages after its first.
struct BookPage {
    int number = 0;
    QSize fullSize;
    QImage bitmap;
};
using BookPageSink = std::function<void(const BookPage &page)>;

// How many rows of a topic's picture of the full size given fit one printed page.
using BookVisibleRows = std::function<int(QSize fullSize)>;

// Makes every page of the book in order on pages of `size` points and hands each to `sink`; a
// topic takes as many pages of the rows `visibleRows` allows as it needs (one page of all its rows
// when it is empty), and the contents and index give the page each topic starts on. Returns the
// number of pages made.
int ProduceHelpBook(HelpDocument &doc, HelpTopicServices &services, const BookSettings &settings, QSize size,
                    const BookVisibleRows &visibleRows, const BookPageSink &sink);

// Prints the book on `device` (a printer or a PDF writer): the pages in the range, each after a
// page break but the first. Returns the number of pages printed (0 when none lay in the range), or
// -1 when the device could not be opened (a PDF file that cannot be written, a printer gone).
int PrintHelpBook(QPagedPaintDevice &device, HelpDocument &doc, HelpTopicServices &services,
                  const BookSettings &settings);
