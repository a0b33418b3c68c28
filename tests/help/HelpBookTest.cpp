/*
 * Checks how a help document becomes a printed book: which topics are included, how pages are
 * numbered, how long titles, contents and index lines are laid out, and how the result reaches a
 * PDF. The tests build small documents in memory, collect the pages that ProduceHelpBook hands to
 * a callback, and examine their numbers, sizes and pixels. Two go further: one drives the print
 * dialog and counts the PDF's pages with an outside program, the other builds the shipped help
 * from source and measures its list lines. Pixel checks take white as the background and usually
 * skip the top 40 rows, where the title stands.
 */
#include "help/HelpTopicServices.h"
#include "help/authoring/HelpSource.h"
#include "help/book/HelpBook.h"
#include "help/dialogs/TPrintPDFDlg.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace helpbooktest {

// Topics "Topic 1" ... "Topic n", each with the index word "Word k" and a short body.
HelpDocument bookDocument(int topics)
{
    HelpDocument doc;
    doc.WindowsFont = "Liberation Serif";
    doc.TopicCount = topics;
    // Topics and keywords are filled from slot 1, so a topic's number is also its array index:
    // "Topic 5" is TopicArray[5]. Tests that overwrite a slot rely on this.
    for (int t = 1; t <= topics; ++t) {
        doc.TopicArray[t].Title = QStringLiteral("Topic %1").arg(t);
        doc.TopicArray[t].Body = QStringLiteral("The text of topic %1.").arg(t);
        doc.TopicArray[t].Keywords[1] = QStringLiteral("Word %1").arg(t);
    }
    return doc;
}

QStringList allTitles(const HelpDocument &doc)
{
    QStringList titles;
    for (int t = 1; t <= doc.TopicCount; ++t)
        titles << doc.TopicArray[t].Title;
    return titles;
}

// Runs the whole book through ProduceHelpBook and keeps a copy of each page in the order it is
// handed over. The empty argument is the place where the tall-topic test passes a function giving
// the page height, so no height is supplied here.
std::vector<BookPage> produce(HelpDocument &doc, const BookSettings &settings, QSize size)
{
    AllShownServices services;
    std::vector<BookPage> pages;
    ProduceHelpBook(doc, services, settings, size, {}, [&](const BookPage &page) { pages.push_back(page); });
    return pages;
}

TEST(HelpBook, PagesAreNumberedThroughTheBookWithAndWithoutContents)
{
    HelpDocument doc = bookDocument(10);
    const QSize page(500, 880); // 40 rows a column
    ASSERT_EQ(BookRowsPerColumn(880), 40);
    // Ten short topics take a page each. The contents page goes in front and moves the first topic
    // from page 1 to 2, while the index goes behind and changes only the total: 1 + 10 + 1 = 12
    // with both.
    struct Case {
        bool contents, index;
        int firstTopicPage, pages;
    } const cases[] = {
        {true, true, 2, 12},
        {false, true, 1, 11},
        {true, false, 2, 11},
        {false, false, 1, 10},
    };
    for (const Case &c : cases) {
        BookSettings settings;
        settings.titles = allTitles(doc);
        settings.contents = c.contents;
        settings.index = c.index;
        const std::vector<BookPage> pages = produce(doc, settings, page);
        ASSERT_EQ(static_cast<int>(pages.size()), c.pages) << c.contents << c.index;
        // Numbers start at 1 and count the contents and index pages too, so a page's number is its
        // position in the output plus one.
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i].number, static_cast<int>(i) + 1);
        const int contentsPages = c.contents ? 1 : 0;
        // The last argument is the page on which the first topic starts. With one contents page it
        // is 2, and the tenth entry then falls on 2 + 9 = 11.
        const std::vector<BookEntry> entries = PrintableBookEntries(doc, settings.titles, contentsPages + 1);
        EXPECT_EQ(entries.front().page, c.firstTopicPage);
        EXPECT_EQ(entries.back().page, c.firstTopicPage + 9);
    }
    // 81 entries need a second contents page at 40 rows a column.
    EXPECT_EQ(BookListPageCount(80, 880), 1);
    // Eighty entries fill a page as two columns of 40, so the 81st is the first to need another
    // page.
    EXPECT_EQ(BookListPageCount(81, 880), 2);
    // A page too short for a row still lists one a column rather than dividing by nothing.
    EXPECT_EQ(BookRowsPerColumn(50), 1);
}

TEST(HelpBook, EntriesTakeTheFirstTopicWhoseConditionHoldsAndIndentByLevel)
{
    HelpDocument doc = bookDocument(4);
    // The condition "Mac" is defined but switched off, so a topic carrying it must be left out of
    // the book.
    doc.ConditionalNameArray[1] = "Mac";
    doc.ConditionalStates[1] = false;
    doc.ConditionalCount = 1;
    doc.TopicArray[2].Title = QStringLiteral("Shared");
    doc.TopicArray[2].Condition = "Mac";
    // Topics 2 and 3 share a title on purpose. Looking the title up has to pass over topic 2,
    // whose condition fails, and settle on topic 3.
    doc.TopicArray[3].Title = QStringLiteral("Shared");
    doc.TopicArray[3].Level = 2;
    doc.TopicArray[4].Condition = "Mac"; // nothing of its title prints
    // Four titles are asked for, starting at page 3, and two entries come back: "Topic 4" has only
    // a topic whose condition fails, and "Gone" matches no title at all.
    const std::vector<BookEntry> entries = PrintableBookEntries(doc,
                                                                {QStringLiteral("Topic 1"), QStringLiteral("Shared"),
                                                                 QStringLiteral("Topic 4"), QStringLiteral("Gone")},
                                                                3);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].topic, 1);
    EXPECT_EQ(entries[0].page, 3);
    EXPECT_EQ(entries[1].topic, 3);
    // The passed-over topic 2 leaves no gap in the numbering: topic 1 is on page 3 and the next
    // entry on page 4.
    EXPECT_EQ(entries[1].page, 4);
    const std::vector<BookLine> lines = BookContentsLines(entries);
    // The contents show depth by leading spaces; a topic at level 2 gets eight of them.
    EXPECT_EQ(lines[1].text, QStringLiteral("        Shared"));
}

TEST(HelpBook, TitlesTooWideAreCutUntilTheyFit)
{
    const QFont font(QStringLiteral("Liberation Serif"));
    const QFontMetrics metrics(font);
    // Eighty wide letters are far more than 200 pixels can hold, and still too many after the
    // first cut to fifty, so the cutting has to go on step by step.
    const QString longTitle = QString(80, QLatin1Char('W'));
    const QString fitted = FitBookTitle(longTitle, metrics, 200);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral(" ...")));
    EXPECT_LE(metrics.horizontalAdvance(fitted), 200);
    // A first cut would give 50 characters plus the 4 of " ...". A result under 54 shows that more
    // letters were taken off after it.
    EXPECT_LT(fitted.size(), 50 + 4);
    // The first cut keeps fifty characters when they fit.
    EXPECT_EQ(FitBookTitle(longTitle, metrics, metrics.horizontalAdvance(QString(50, 'W') + " ...")),
              QString(50, 'W') + " ...");
    // A title that already fits comes back unchanged, without the dots.
    EXPECT_EQ(FitBookTitle(QStringLiteral("Short"), metrics, 200), QStringLiteral("Short"));
    // A width nothing fits in ends the cutting rather than looping.
    EXPECT_EQ(FitBookTitle(longTitle, metrics, 0), QStringLiteral(" ..."));
}

TEST(HelpBook, TheIndexListsOnlyPrintedTopicsUnderTheFirstSpelling)
{
    HelpDocument doc = bookDocument(4);
    doc.TopicArray[1].Keywords[1] = QStringLiteral("Setup");
    doc.TopicArray[2].Keywords[1] = QStringLiteral("setup");
    doc.TopicArray[3].Keywords[1] = QStringLiteral("Hidden"); // topic 3 is not checked
    // The entries decide which topics the index may name. They start at page 2, so Topics 1, 2 and
    // 4 stand on pages 2, 3 and 4, and the word of topic 3 must not appear.
    const std::vector<BookEntry> entries =
        PrintableBookEntries(doc, {QStringLiteral("Topic 1"), QStringLiteral("Topic 2"), QStringLiteral("Topic 4")}, 2);
    const std::vector<BookLine> lines = BookIndexLines(doc, entries);
    // Text and page are paired so that one comparison covers the lines, their pages and their
    // order. A line holding an index word has page 0, and a topic's line has the page it starts
    // on.
    std::vector<std::pair<QString, int>> got;
    for (const BookLine &line : lines)
        got.emplace_back(line.text, line.page);
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("Setup"), 0},
        {QStringLiteral("Topic 1"), 2},
        {QStringLiteral("Word 4"), 0},
        {QStringLiteral("Topic 4"), 4},
    };
    EXPECT_EQ(got, expected);
}

TEST(HelpBook, PagesLandFifteenPointsInAndShrinkByTheScale)
{
    // The corners are inclusive and the scale counts in tenths. The inset is 15 times the pixels
    // per point and is not scaled at the top left. On the right it is added before scaling: at
    // scale 5, (15 + 500) * 5 / 10 gives 257, so the last column is 256. The bottom comes from the
    // height alone: 800 * 5 / 10 - 1 = 399.
    struct Case {
        QSize bitmap;
        int ppx, ppy, scale;
        QRect target;
    } const cases[] = {
        {{500, 800}, 1, 1, 10, QRect(QPoint(15, 15), QPoint(514, 799))},
        {{500, 800}, 2, 3, 10, QRect(QPoint(30, 45), QPoint(1029, 2399))},
        {{500, 800}, 1, 1, 5, QRect(QPoint(15, 15), QPoint(256, 399))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BookPageTarget(c.bitmap, c.ppx, c.ppy, c.scale), c.target) << c.scale;
}

// A topic taller than a page goes on over the pages after it, every row of it printed once: nothing
// of its bottom is dropped, and the topics after it start on the pages after its last.
TEST(HelpBook, ATallTopicGoesOnOverTheNextPagesWithNothingDropped)
{
    HelpDocument doc = bookDocument(2);
    // Four hundred lines, each ended by a carriage return, make a topic many times taller than the
    // 400-row page used below.
    QString body;
    for (int k = 0; k < 400; ++k)
        body += QStringLiteral("Line %1\r").arg(k);
    doc.TopicArray[1].Body = body;
    BookSettings settings;
    settings.titles = allTitles(doc);
    settings.contents = false;
    settings.index = false;
    AllShownServices services;
    std::vector<BookPage> pages;
    // The function that returns 400 gives the number of rows a page can take, and it makes the
    // tall topic split. Contents and index are off, so the output holds topic pages alone.
    ProduceHelpBook(
        doc, services, settings, QSize(300, 400), [](QSize) { return 400; },
        [&](const BookPage &page) { pages.push_back(page); });
    ASSERT_GE(pages.size(), 3U) << "the tall topic took one page";
    // fullSize is the size of the whole topic, not of the slice on this page, so the first page
    // already tells how many pages to expect.
    const int full = pages[0].fullSize.height();
    ASSERT_GT(full, 800);
    // Division rounded up: a topic of 850 rows would give (850 + 399) / 400 = 3 pages. An exact
    // multiple adds no empty page.
    const std::size_t tallPages = std::size_t((full + 399) / 400);
    ASSERT_EQ(pages.size(), tallPages + 1) << "the tall topic's pages, then the short one's";
    int rows = 0;
    for (std::size_t i = 0; i < tallPages; ++i) {
        EXPECT_EQ(pages[i].fullSize, pages[0].fullSize) << "page " << i << " is printed at the topic's scale";
        EXPECT_EQ(pages[i].number, int(i) + 1);
        // Each page's bitmap holds just its own slice, and the last may be shorter than 400 rows.
        // For 850 rows the slices would be 400, 400 and 50, so the sum shows up both lost and
        // repeated rows.
        rows += pages[i].bitmap.height();
    }
    EXPECT_EQ(rows, full) << "every row of the topic is on one page";
    // The last rows (the last lines of the topic) hold text.
    const QImage &last = pages[tallPages - 1].bitmap;
    // Only a pixel darker than mid-grey counts as text, so faint edges alone do not pass for a
    // line. Both loops stop at the first one found.
    bool ink = false;
    for (int y = 0; y < last.height() && !ink; ++y)
        for (int x = 0; x < last.width() && !ink; ++x)
            ink = qGray(last.pixel(x, y)) < 128;
    EXPECT_TRUE(ink) << "the topic's last page is blank";
    // The title stands in blue above the topic on its first page only.
    auto blueTitle = [](const QImage &page) {
        // One pixel of exactly pure blue in the top left corner, 100 by 30, is enough. The body
        // text is not drawn in that colour, which tells a page with a title from a continuation.
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 30; ++y)
                if (page.pixelColor(x, y) == QColor(Qt::blue))
                    return true;
        return false;
    };
    EXPECT_TRUE(blueTitle(pages[0].bitmap));
    EXPECT_FALSE(blueTitle(pages[1].bitmap));
    EXPECT_TRUE(blueTitle(pages[tallPages].bitmap)) << "the second topic starts a page of its own";

    // With the contents, the second topic is listed at the page it starts on.
    settings.contents = true;
    // Same book and page size as before, so switching the contents on may add only the contents
    // page itself and must leave the number of topic pages alone.
    std::vector<BookPage> withContents;
    ProduceHelpBook(
        doc, services, settings, QSize(300, 400), [](QSize) { return 400; },
        [&](const BookPage &page) { withContents.push_back(page); });
    EXPECT_EQ(withContents.size(), pages.size() + 1);
}

// The page count of a PDF file as poppler's pdfinfo reads it; -1 when it cannot.
int pdfPageCount(const QString &path)
{
    // Waits up to 30 seconds. A program that fails to start, runs too long or exits with an error
    // gives -1, which matches no expected count, so the caller's check fails instead of passing by
    // accident.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    // With the multiline option ^ matches at the start of each output line, not just at the start
    // of the whole text.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(QString::fromLocal8Bit(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST(HelpBook, TheBookPrintsToAPdfThatAnotherToolReadsWithItsRange)
{
    // pdfinfo (poppler-utils) reads the PDF back.
    if (!qvtest::toolPresent("pdfinfo"))
        return;
    // The directory and the PDFs in it are deleted when this object goes out of scope, so it is
    // declared before everything that writes there.
    QTemporaryDir dir;
    HelpDocument doc = bookDocument(12);
    doc.FileName = dir.path() + QStringLiteral("/Manual.tbnl");
    AllShownServices services;

    // Twelve topics with contents and index make 14 pages. A range of 13 to 99 stops at the last
    // page and prints 13 and 14, and a start that is not a number still prints two pages up to 2,
    // as a start of 1 would. Without a range, from and to are not entered in the dialog.
    struct Case {
        const char *name;
        bool range;
        const char *from, *to;
        int printed;
    } const cases[] = {
        {"all", false, "1", "100", 14}, // contents, twelve topics, index
        {"range", true, "3", "4", 2},
        {"range past the end", true, "13", "99", 2},
        {"not a number", true, "x", "2", 2},
    };
    for (const Case &c : cases) {
        TPrintPDFDlg dlg(doc, services);
        dlg.fill();
        EXPECT_EQ(dlg.TopicCheckListBox->count(), 12);
        if (c.range) {
            dlg.RangeRadio->setChecked(true);
            dlg.FromPageEdit->setText(QString::fromLatin1(c.from));
            dlg.ToPageEdit->setText(QString::fromLatin1(c.to));
        }
        const QString pdf = dir.path() + QStringLiteral("/%1.pdf").arg(QString::fromLatin1(c.name));
        QString jobTitle;
        // Takes the place of the system's print dialog: it sends the output to a PDF file and
        // returns true for "accepted". The job title is read here, so it must already be set on
        // the printer when the chooser is called.
        dlg.setPrinterChooser([&](QPrinter &printer) {
            jobTitle = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        dlg.OKBtnClick();
        EXPECT_EQ(jobTitle, QStringLiteral("Manual.tbnl"));
        // The dialog's own count and the count read from the finished file are checked separately,
        // so a wrong count in the dialog cannot hide a wrong PDF.
        EXPECT_EQ(dlg.printedPages(), c.printed) << c.name;
        EXPECT_EQ(pdfPageCount(pdf), c.printed) << c.name;
    }

    // A PDF that cannot be written is reported, not taken for a printed book.
    {
        ScriptedMessageBoxes boxes;
        TPrintPDFDlg failing(doc, services);
        failing.fill();
        // The chooser accepts, but the folder in the path does not exist, so the failure comes
        // only when printing starts. It must show as one message box and a count of -1, which
        // differs from the 0 of a cancelled dialog.
        failing.setPrinterChooser([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.path() + QStringLiteral("/no such folder/book.pdf"));
            return true;
        });
        failing.OKBtnClick();
        EXPECT_EQ(failing.printedPages(), -1);
        ASSERT_EQ(boxes.count(), 1U);
        EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("PRINT FAILED."));
    }

    // A cancelled print dialog prints nothing; unchecked topics leave the book.
    TPrintPDFDlg dlg(doc, services);
    dlg.fill();
    dlg.setPrinterChooser([](QPrinter &) { return false; });
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.printedPages(), 0);
    dlg.DeselectAllBtnClick();
    // List rows count from 0 and topics from 1, so row 4 is "Topic 5".
    dlg.TopicCheckListBox->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(dlg.settings().titles, QStringList{QStringLiteral("Topic 5")});
}

} // namespace helpbooktest

namespace helpbooktest {

// Two topics whose local links lead to each other, as an author writes them.
HelpDocument linkedBook()
{
    HelpDocument doc = bookDocument(2);
    doc.TopicArray[1].Title = QStringLiteral("Welcome");
    // The link mark in the body and the entry in TopicLinks[1] name the same title, which is the
    // other topic's. Each topic has a different link in the same slot, so taking links from the
    // wrong topic would change the picture.
    doc.TopicArray[1].Body = QStringLiteral("Before you start, read %@[Setup] and come back here.");
    doc.TopicArray[1].TopicLinks[1] = {QStringLiteral("Setup"), QStringLiteral("Setup")};
    doc.TopicArray[2].Title = QStringLiteral("Setup");
    doc.TopicArray[2].Body = QStringLiteral("When all is set, go back to %@[Welcome] for the tour.");
    doc.TopicArray[2].TopicLinks[1] = {QStringLiteral("Welcome"), QStringLiteral("Welcome")};
    return doc;
}

// The topic pages of a book printed while the window's Contents page shows `shown`.
std::vector<QImage> topicPagesWhileShowing(HelpDocument &doc, const QString &shown)
{
    // The callback reports the given title as the one on show in the Contents page and an empty
    // string otherwise. An empty title therefore stands for a window that shows no topic.
    NavigationTopicServices services(doc, [&](bool contents) { return contents ? shown : QString(); });
    BookSettings settings;
    settings.titles = allTitles(doc);
    settings.contents = false;
    settings.index = false;
    std::vector<QImage> pages;
    ProduceHelpBook(doc, services, settings, QSize(400, 300), {},
                    [&](const BookPage &page) { pages.push_back(page.bitmap); });
    return pages;
}

// The columns of the rows [top, bottom) that hold anything but white.
QVector<int> inkedColumns(const QImage &image, int top, int bottom)
{
    // A column is added once, at its first pixel that is not white, and columns are visited from
    // left to right. The list is therefore sorted, and its last item is the right edge of the ink.
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < std::min(bottom, image.height()); ++y) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// Looks for a shade near blue rather than the exact colour, so the softened edges of letters count
// too: (100, 100, 255) passes, while black and grey text does not.
bool hasLinkBlue(const QImage &image, int top)
{
    for (int y = top; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.blue() > 200 && c.red() < 120 && c.green() < 120)
                return true;
    return false;
}

TEST(HelpBook, EachPrintedTopicKeepsItsOwnLinksWhicheverTopicIsShown)
{
    HelpDocument doc = linkedBook();
    // The same document is printed three times and only the topic on show in the window differs.
    // The images must match pixel for pixel.
    const std::vector<QImage> welcomeShown = topicPagesWhileShowing(doc, QStringLiteral("Welcome"));
    const std::vector<QImage> setupShown = topicPagesWhileShowing(doc, QStringLiteral("Setup"));
    const std::vector<QImage> noneShown = topicPagesWhileShowing(doc, QString());
    ASSERT_EQ(welcomeShown.size(), 2U);
    ASSERT_EQ(setupShown.size(), 2U);
    ASSERT_EQ(noneShown.size(), 2U);
    for (std::size_t p = 0; p < 2; ++p) {
        EXPECT_EQ(welcomeShown[p], setupShown[p]) << "page " << p + 1;
        EXPECT_EQ(welcomeShown[p], noneShown[p]) << "page " << p + 1;
        // Below the blue title (40 rows), the link word itself is blue.
        EXPECT_TRUE(hasLinkBlue(welcomeShown[p], 40)) << "page " << p + 1;
    }

    // The link word sits where the text flows: the same ink as the topic without the link.
    HelpDocument plain = linkedBook();
    // The same sentences with the link mark replaced by its bare word, so both versions should
    // flow and wrap alike and their ink can be compared column by column.
    plain.TopicArray[1].Body = QStringLiteral("Before you start, read Setup and come back here.");
    plain.TopicArray[2].Body = QStringLiteral("When all is set, go back to Welcome for the tour.");
    const std::vector<QImage> plainPages = topicPagesWhileShowing(plain, QString());
    ASSERT_EQ(plainPages.size(), 2U);
    // (The drawing steps one pixel past a link's end, so the text after it may sit one over.)
    for (std::size_t p = 0; p < 2; ++p) {
        const QVector<int> linked = inkedColumns(welcomeShown[p], 40, 300);
        const QVector<int> unlinked = inkedColumns(plainPages[p], 40, 300);
        // Taking the last item of an empty list is undefined, so a page without ink has to end the
        // test before the edges are compared.
        ASSERT_FALSE(linked.isEmpty());
        ASSERT_FALSE(unlinked.isEmpty());
        EXPECT_NEAR(linked.back(), unlinked.back(), 2) << "page " << p + 1;
        EXPECT_NEAR(linked.size(), unlinked.size(), 3) << "page " << p + 1;
    }
}

} // namespace helpbooktest

namespace helpbooktest {

// The rightmost column with ink from row `top` down; -1 for none.
int rightmostInk(const QImage &picture, int top)
{
    // Searches from the right edge inwards, so the first column with ink is the answer. A negative
    // top is treated as row 0.
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = std::max(0, top); y < picture.height(); ++y)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return x;
    return -1;
}

// Wrapping breaks a text at its blanks and hands it back in pieces, so texts are compared with all
// whitespace taken out of both sides.
QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

TEST(HelpBook, ListLinesWrapInsideTheWindowAndThePageAtEveryFont)
{
    // The shipped help, whose list lines (shortcuts and their menu commands, among others) are
    // longer than a window or a page is wide at larger fonts.
    HelpDocument doc;
    QStringList errors;
    ASSERT_TRUE(BuildHelpDocumentFromSource(QStringLiteral(QV_HELP_SOURCE_DIR "/quorvane"), doc, errors))
        << errors.join(QLatin1Char('\n')).toStdString();
    // Titles and numbers of the same topics, in the same order: the titles choose the topics of
    // the printed book, and the numbers reach the bodies for direct rendering.
    QStringList listTopics;
    std::vector<int> listTopicNumbers;
    for (int t = 1; t <= doc.TopicCount; ++t)
        if (doc.TopicArray[t].Body.contains(QStringLiteral("%L["))) {
            listTopics << doc.TopicArray[t].Title;
            listTopicNumbers.push_back(t);
        }
    // Guards the loops below: if no topic held a list mark they would run zero times and the test
    // would pass without checking anything.
    ASSERT_TRUE(listTopics.contains(QStringLiteral("Keyboard Shortcuts")));

    const struct Case {
        const char *font;
        int size;
    } cases[] = {{"DejaVu Serif", 18}, {"Liberation Sans", 14}, {"DejaVu Sans", 22}};
    const QSize a4(595, 842);
    for (const Case &c : cases) {
        // The document itself is changed, so both the direct rendering and the book printed at the
        // end of this round use this font and size.
        doc.WindowsFont = c.font;
        doc.WindowsSize = c.size;
        const std::string name = std::string(c.font) + " " + std::to_string(c.size);
        for (const int t : listTopicNumbers) {
            const QString &title = doc.TopicArray[t].Title;
            // Every list text the topic holds, as its lines must show it whole.
            QStringList items;
            const QString &body = doc.TopicArray[t].Body;
            for (qsizetype at = body.indexOf(QStringLiteral("%L[")); at >= 0;
                 at = body.indexOf(QStringLiteral("%L["), at + 3)) {
                // Takes what lies between "%L[" and the next "]". For "%L[ab]" at position 0 the
                // bracket is at 5, so 5 - 0 - 3 = 2 characters are taken from position 3.
                const ListProperties p = ParseListProperties(
                    body.mid(at + 3, body.indexOf(QLatin1Char(']'), at) - at - 3));
                // Builds the text as it should read on the page: a dash goes in only when there is
                // a second part, and the bars in the third are not drawn. "A", "B" and "c|d" give
                // "A - Bcd", which is compared as "A-Bcd".
                items << p.Text1 + (p.Text2.isEmpty() ? QString() : QStringLiteral(" - ") + p.Text2)
                             + QString(p.Text3).remove(QLatin1Char('|'));
            }
            ASSERT_FALSE(items.isEmpty());
            // In the window (its picture as wide as the scroll box) and on an A4 page.
            for (const int width : {420, 640, a4.width()}) {
                // Services, view and page are made anew for each width, so no state from one
                // rendering can affect the next.
                AllShownServices services;
                HelpViewState view;
                TopicPage page;
                page.width = width;
                page.viewHeight = 300;
                // Must come before the rendering: RenderTopic gets the body as plain text, which
                // does not say which topic it belongs to.
                services.SetDrawnTopic(t);
                RenderTopic(body, true, page, doc, view, services, DocumentFonts(doc));
                const std::string where = name + ", " + title.toStdString() + " at " + std::to_string(width);
                QString drawn;
                int widest = 0;
                for (const TopicDrawnText &text : TopicDrawnTexts(page)) {
                    // The lines end 25 pixels before the picture's edge, with 2 pixels allowed for
                    // rounding: at a width of 420 the limit is 397.
                    EXPECT_LE(text.box.right(), width - 25 + 2)
                        << where << ": \"" << text.text.toStdString() << "\" runs past the lines' right edge";
                    widest = std::max(widest, text.box.right());
                    drawn += text.text;
                }
                // The opposite check: lines wrapped far too early would also stay inside the
                // limit, so at least one text has to reach past the middle.
                EXPECT_GT(widest, width / 2) << where << ": the lines still fill the width";
                const QString shown = withoutBlanks(drawn);
                for (const QString &item : items)
                    EXPECT_TRUE(shown.contains(withoutBlanks(item))) << where << ": " << item.toStdString();
                // Measures the painted pixels as well, since the recorded boxes alone would not
                // show ink drawn outside them.
                EXPECT_LE(rightmostInk(TopicPicture(page), 0), width - 25 + 2) << where;
            }
        }
        // The printed book draws the same lines on its pages.
        BookSettings settings;
        settings.titles = listTopics;
        settings.contents = false;
        settings.index = false;
        const std::vector<BookPage> pages = produce(doc, settings, a4);
        // No page height is passed to the book here, and each topic is expected to give one page,
        // however long its list is.
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(listTopics.size())) << name;
        for (const BookPage &p : pages) {
            // Below the title (40 rows).
            const int right = rightmostInk(p.bitmap, 40);
            EXPECT_LE(right, a4.width() - 25 + 2) << name << ", page " << p.number << ": a line is cut at the page";
            EXPECT_GT(right, a4.width() / 2) << name << ", page " << p.number;
        }
    }
}

} // namespace helpbooktest
