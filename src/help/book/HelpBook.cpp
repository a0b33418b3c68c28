/*
 * Builds a help book as a run of numbered page pictures and prints them. The chosen titles are
 * first resolved to topics, and each topic is laid out to learn how many pages it takes; only then
 * are the page numbers fixed, which the contents and the index both quote. Pages are then drawn in
 * the order contents, topics, index and handed one at a time to a sink. Printing supplies two
 * callbacks to this: one tells how many rows of a topic fit on the paper, the other paints a
 * finished page onto the device.
 */
#include "help/book/HelpBook.h"

#include "help/markup/HelpConditions.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRowHeight = 20;
constexpr int kFirstCut = 50;

// A white page bitmap of one pixel per point, so that fonts sized in pixels are sized in points.
QImage blankPage(int width, int height)
{
    // QImage comes back null for a size it cannot allocate; callers test for that before they open
    // a painter on the page.
    QImage page(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    page.setDotsPerMeterX(2835); // 72 per inch
    page.setDotsPerMeterY(2835);
    return page;
}

QFont pixelFont(const HelpDocument &doc, int pixels, bool bold)
{
    QFont font(platform::fromCp1252(doc.WindowsFont));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

// Entries follow the order of `titles`. A title without a topic whose condition holds is left out,
// and one listed twice gives two entries. The page numbers assume one page per topic, so a caller
// with longer topics must set them again.
std::vector<BookEntry> PrintableBookEntries(const HelpDocument &doc, const QStringList &titles, int firstPage)
{
    // The first topic of each title whose condition holds, found once for all entries.
    QHash<QString, int> firstHolding;
    const int count = std::clamp(doc.TopicCount, 0, kMaxTopics);
    for (int t = 1; t <= count; ++t) {
        const QString &title = doc.TopicArray[t].Title;
        if (!firstHolding.contains(title) && TopicConditionIsTrue(doc, t))
            firstHolding.insert(title, t);
    }
    std::vector<BookEntry> entries;
    for (const QString &title : titles) {
        const auto found = firstHolding.constFind(title);
        if (found == firstHolding.constEnd())
            continue;
        BookEntry entry;
        entry.topic = found.value();
        entry.title = title;
        entry.level = std::max<int>(0, doc.TopicArray[entry.topic].Level);
        entry.page = firstPage + static_cast<int>(entries.size());
        entries.push_back(entry);
    }
    return entries;
}

// The first row starts at 40, below the heading. A height of 792 gives 712 / 20, so 35 rows.
int BookRowsPerColumn(int pageHeight)
{
    // A page too short for a row still holds one, so the page count stays finite.
    return std::max(1, (pageHeight - 80) / kRowHeight);
}

// Rounds up over two columns, with at least one page even for an empty list. At 35 rows a page
// holds 70 lines, so 70 lines take one page and 71 take two.
int BookListPageCount(int lines, int pageHeight)
{
    return (std::max(lines, 1) - 1) / (2 * BookRowsPerColumn(pageHeight)) + 1;
}

// A text that fits is returned whole, however long. Otherwise cuts from 50 characters down to 0
// are tried until one fits; a shorter title just keeps its full length until the cut reaches it.
// If nothing fits, " ..." alone remains.
QString FitBookTitle(const QString &text, const QFontMetrics &metrics, int width)
{
    QString fitted = text;
    int n = kFirstCut;
    while (metrics.horizontalAdvance(fitted) > width && n >= 0) {
        fitted = text.left(n) + QStringLiteral(" ...");
        --n;
    }
    return fitted;
}

// The indent is made of four spaces per level, so a topic at level 2 starts after eight.
std::vector<BookLine> BookContentsLines(const std::vector<BookEntry> &entries)
{
    std::vector<BookLine> lines;
    lines.reserve(entries.size());
    for (const BookEntry &entry : entries)
        lines.push_back({QString(4 * entry.level, QLatin1Char(' ')) + entry.title, entry.page});
    return lines;
}

// Lists each index word followed by the printed topics that carry it. Page 0 marks the word's own
// line, which is free for this because book pages count from 1. The entries must have their final
// page numbers by now, as they are copied into the lines.
std::vector<BookLine> BookIndexLines(const HelpDocument &doc, const std::vector<BookEntry> &entries)
{
    QHash<QString, int> printedPage; // by title ignoring case; the first printed entry wins
    for (const BookEntry &entry : entries) {
        const QString key = entry.title.toCaseFolded();
        if (!printedPage.contains(key))
            printedPage.insert(key, entry.page);
    }
    const std::vector<char> included = IncludedTopics(doc);
    const int count = std::clamp(doc.TopicCount, 0, kMaxTopics);
    std::vector<BookLine> lines;
    for (const QString &word : CollectIndexWords(doc)) {
        bool headed = false;
        for (int t = 1; t <= count; ++t) {
            if (static_cast<std::size_t>(t) >= included.size() || !included[static_cast<std::size_t>(t)]
                || !TopicHasKeyword(doc, t, word))
                continue;
            const auto page = printedPage.constFind(doc.TopicArray[t].Title.toCaseFolded());
            if (page == printedPage.constEnd())
                continue;
            // The word is written only once a printed topic is found for it, so no word stands
            // without topics below it.
            if (!headed) {
                lines.push_back({word, 0});
                headed = true;
            }
            lines.push_back({doc.TopicArray[t].Title, page.value()});
        }
    }
    return lines;
}

QFont BookHeadingFont(const HelpDocument &doc)
{
    return pixelFont(doc, 20, true);
}

QFont BookEntryFont(const HelpDocument &doc)
{
    return pixelFont(doc, 9, false);
}

// Fills the left column from top to bottom, then the right one. `pageIndex` counts from 0 and
// selects which stretch of the lines is drawn.
QImage DrawBookListPage(const QString &heading, const std::vector<BookLine> &lines, int pageIndex, QSize size,
                        const QFont &heading20, const QFont &entry9, bool indexLines)
{
    QImage page = blankPage(size.width(), size.height());
    if (page.isNull())
        return page;
    QPainter painter(&page);
    painter.setFont(heading20);
    painter.setPen(Qt::blue);
    const QFontMetrics headingMetrics(heading20);
    painter.drawText(0, headingMetrics.ascent(), heading);

    painter.setFont(entry9);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(entry9);
    const int rows = BookRowsPerColumn(size.height());
    // A width of 612 gives columns of 281: the second starts at 296, titles may take 221, and page
    // numbers end 261 from the column's left edge.
    const int columnWidth = (size.width() - 50) / 2;
    const std::size_t first = static_cast<std::size_t>(pageIndex) * static_cast<std::size_t>(2 * rows);
    for (std::size_t i = first; i < lines.size() && i < first + static_cast<std::size_t>(2 * rows); ++i) {
        const int slot = static_cast<int>(i - first);
        const int x = slot < rows ? 0 : columnWidth + 15;
        // With 35 rows, slot 36 is row 2 of the right column, at y = 60.
        const int row = slot % rows + 1;
        const int y = kRowHeight * row + 20;
        const BookLine &line = lines[i];
        const bool wordLine = indexLines && line.page == 0;
        const QString text = wordLine ? line.text : (indexLines ? QStringLiteral("...") : QString()) + line.text;
        // drawText takes the baseline, so the ascent is added to make y the top of the row.
        painter.drawText(x, y + metrics.ascent(), FitBookTitle(text, metrics, columnWidth - 60));
        if (!wordLine) {
            const QString number = QString::number(line.page);
            painter.drawText(x + columnWidth - 20 - metrics.horizontalAdvance(number), y + metrics.ascent(), number);
        }
    }
    return page;
}

// Maps a picture measured in points to device pixels, with `scale` in tenths. The offset of 15
// points at the left and top is not scaled, only the far edges are. For 612 by 792 at one pixel
// per point, the full scale covers 15 to 626 across and 15 to 791 down; QRect's corner points are
// inclusive, hence the - 1.
QRect BookPageTarget(QSize bitmap, int ppx, int ppy, int scale)
{
    const int left = 15 * ppx;
    const int top = 15 * ppy;
    // Computed in 64 bits, since a tall topic times the resolution and the scale can exceed an
    // int.
    long long right = static_cast<long long>(15 + bitmap.width()) * ppx;
    long long bottom = static_cast<long long>(bitmap.height()) * ppy;
    if (scale != 10) {
        right = right * scale / 10;
        bottom = bottom * scale / 10;
    }
    return QRect(QPoint(left, top), QPoint(static_cast<int>(right) - 1, static_cast<int>(bottom) - 1));
}

// Calls the sink once for each page, in book order, and returns the number of pages. Without
// `visibleRows` every topic goes on a single page of its own height.
int ProduceHelpBook(HelpDocument &doc, HelpTopicServices &services, const BookSettings &settings, QSize size,
                    const BookVisibleRows &visibleRows, const BookPageSink &sink)
{
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    const QFont heading = BookHeadingFont(doc);
    const QFont entryFont = BookEntryFont(doc);

    // The topics are laid out first, as the Contents page draws them, on a view state of their own
    // so that the window's hot areas are left alone: a topic taller than a page goes on over the
    // pages after it, and the contents and index number each topic by the page it starts on.
    std::vector<BookEntry> entries = PrintableBookEntries(doc, settings.titles, 1);
    HelpViewState view;
    const TopicFonts fonts = DocumentFonts(doc);
    // Each printed topic owns its links, whatever topic the window shows meanwhile.
    struct DrawnTopic {
        HelpTopicServices &services;
        ~DrawnTopic() { services.SetDrawnTopic(0); }
    } const drawnTopic{services};
    struct LaidOutTopic {
        TopicPage topic;
        QSize full;
        int rowsPerPage = 1;
        int pages = 1;
    };
    std::vector<LaidOutTopic> laidOut(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LaidOutTopic &topic = laidOut[i];
        topic.topic.width = width;
        topic.topic.viewHeight = 1;
        services.SetDrawnTopic(entries[i].topic);
        RenderTopic(doc.TopicArray[entries[i].topic].Body, true, topic.topic, doc, view, services, fonts);
        // The 40 extra rows at the top hold the title.
        topic.full = QSize(width, std::max(1, topic.topic.topicHeight) + 40);
        topic.rowsPerPage = std::clamp(visibleRows ? visibleRows(topic.full) : topic.full.height(), 1,
                                       topic.full.height());
        // Rounds up: 1000 rows at 300 a page make 4 pages, the last with 100 rows.
        topic.pages = (topic.full.height() + topic.rowsPerPage - 1) / topic.rowsPerPage;
    }
    // The contents length depends only on the number of entries, not on their pages, so it can be
    // settled before any topic is numbered.
    const int contentsPages = settings.contents ? BookListPageCount(static_cast<int>(entries.size()), height) : 0;
    int nextPage = contentsPages + 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With two contents pages and a first topic of three pages, the first topic starts on 3
        // and the second on 6.
        entries[i].page = nextPage;
        nextPage += laidOut[i].pages;
    }

    int number = 0;
    // This counter must run in step with the numbers assigned above, so each planned page has to
    // pass through here exactly once.
    auto give = [&](QSize full, QImage bitmap) { sink(BookPage{++number, full, std::move(bitmap)}); };

    if (settings.contents) {
        const std::vector<BookLine> lines = BookContentsLines(entries);
        for (int p = 0; p < contentsPages; ++p)
            give(QSize(width, height), DrawBookListPage(QStringLiteral("Table of Contents"), lines, p,
                                                        QSize(width, height), heading, entryFont, false));
    }

    const QFontMetrics headingMetrics(heading);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LaidOutTopic &topic = laidOut[i];
        services.SetDrawnTopic(entries[i].topic);
        for (int k = 0; k < topic.pages; ++k) {
            // The page's rows of the topic's whole picture: the title's 40, then the topic.
            const int first = k * topic.rowsPerPage;
            const int rows = std::min(topic.rowsPerPage, topic.full.height() - first);
            QImage page = blankPage(width, rows);
            if (!page.isNull()) {
                // The topic was laid out in the resolution the window draws in: painted at one
                // pixel per point, its point-sized runs would come out smaller than measured, each
                // leaving a gap before the run that follows it.
                const QImage screen(1, 1, QImage::Format_RGB32);
                page.setDotsPerMeterX(screen.dotsPerMeterX());
                page.setDotsPerMeterY(screen.dotsPerMeterY());
                QPainter painter(&page);
                // Shifts the topic so that this page's first row lands at 0. With 300 rows a page,
                // the second page starts at row 300 of the picture, which is row 260 of the topic,
                // and paints topic rows 260 to 559.
                painter.translate(0, 40 - first);
                const int top = std::max(0, first - 40);
                const int bottom = first + rows - 40;
                // A page that holds nothing but title rows has no part of the topic to paint.
                if (bottom > top)
                    PaintTopicPart(painter, topic.topic, QRect(0, top, width, bottom - top));
                // The title is placed in page coordinates, so the topic's shift has to go first.
                painter.resetTransform();
                if (k == 0) {
                    painter.setFont(heading);
                    painter.setPen(Qt::blue);
                    painter.drawText(0, headingMetrics.ascent(), entries[i].title);
                }
            }
            // Also given when the bitmap is null, because leaving it out would shift the numbers
            // of the pages after it. The full size goes along so that the sink can scale every
            // part of a topic alike.
            give(topic.full, std::move(page));
        }
    }

    if (settings.index) {
        // An index without lines still yields one page with just the heading.
        const std::vector<BookLine> lines = BookIndexLines(doc, entries);
        const int indexPages = BookListPageCount(static_cast<int>(lines.size()), height);
        for (int p = 0; p < indexPages; ++p)
            give(QSize(width, height),
                 DrawBookListPage(QStringLiteral("Index"), lines, p, QSize(width, height), heading, entryFont, true));
    }
    return number;
}

// Returns the number of pages painted, 0 when none lies in the chosen range, or -1 when the
// painter could not begin or end. Pages outside the range are still produced, as the numbering
// runs over the whole book.
int PrintHelpBook(QPagedPaintDevice &device, HelpDocument &doc, HelpTopicServices &services,
                  const BookSettings &settings)
{
    // Whole pixels per point: 600 dots per inch give 8. The page size in points below is derived
    // from this rounded value.
    const int ppx = std::max(1, device.logicalDpiX() / 72);
    const int ppy = std::max(1, device.logicalDpiY() / 72);
    const QSize size(device.width() / ppx, device.height() / ppy);
    const int scale = std::clamp(settings.scale, 5, 10);
    QPainter painter;
    int printed = 0;
    bool failed = false;
    // The rows that fit whole above the device's bottom edge make a page: a tall topic goes on
    // over the pages after it.
    auto visibleRows = [&](QSize full) {
        const QRect target = BookPageTarget(full, ppx, ppy, scale);
        if (target.height() <= 0)
            return 1;
        const double perRow = double(target.height()) / double(full.height());
        // For 1000 rows at 8 pixels per point and full scale, the target is 7880 pixels high, so
        // 7.88 per row; a device 6336 high has 6216 below the top offset and takes 788 rows.
        return std::max(1, static_cast<int>((device.height() - target.top()) / perRow));
    };
    ProduceHelpBook(doc, services, settings, size, visibleRows, [&](const BookPage &page) {
        if (page.number < settings.fromPage || page.number > settings.toPage || page.bitmap.isNull())
            return;
        if (failed)
            return;
        // The painter is opened at the first page to be printed, so an empty range never starts a
        // print job. Later pages ask the device for a new sheet first.
        if (printed == 0) {
            if (!painter.begin(&device)) {
                failed = true;
                return;
            }
        } else {
            device.newPage();
        }
        ++printed;
        const QRect target = BookPageTarget(page.fullSize, ppx, ppy, scale);
        const double perRow = double(target.height()) / double(page.fullSize.height());
        // The height follows the rows actually in the bitmap, so a short last page is not
        // stretched to the size of a full one.
        const QRectF drawn(target.left(), target.top(), target.width(), perRow * page.bitmap.height());
        painter.drawImage(drawn, page.bitmap);
    });
    // Ending the painter completes the output, so a failure here counts for the whole job. It is
    // inactive if no page was painted.
    if (painter.isActive() && !painter.end())
        failed = true;
    return failed ? -1 : printed;
}
