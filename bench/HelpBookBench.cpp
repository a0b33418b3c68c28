// Printing a book of topics to PDF through QPrinter: the contents, one page per topic (each
// drawn as on screen) and the index. The bar is 100 ms a page on one core with memory flat: the
// growth of the resident set after a run must not grow with the number of topics.
#include "help/HelpTopicServices.h"
#include "help/book/HelpBook.h"
#include "help/model/HelpDocument.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds the book in memory. Topics sit in TopicArray from index 1, so the count passed in has to
// fit that table.
std::unique_ptr<HelpDocument> bookDocument(int topics)
{
    auto doc = std::make_unique<HelpDocument>();
    doc->WindowsFont = "Liberation Serif";
    doc->TopicCount = topics;
    for (int t = 1; t <= topics; ++t) {
        TopicRec &topic = doc->TopicArray[t];
        topic.Title = QStringLiteral("Chapter %1: working with the model").arg(t);
        // Levels cycle through 1, 2, 0: topic 1 gets 1, topic 2 gets 2 and topic 3 gets 0.
        topic.Level = static_cast<std::int16_t>(t % 3);
        QString body;
        for (int p = 0; p < 12; ++p)
            body += QStringLiteral("Paragraph %1 of topic %2 tells how the model is built, checked and printed, "
                                   "with enough words to wrap over several lines of the page.\r")
                        .arg(p)
                        .arg(t);
        topic.Body = body;
        // The words wrap at 150, so a longer book puts more topics under the same words instead of
        // adding new ones without limit. Topic 1 gets Word 8 to Word 12, topic 2 gets Word 15 to
        // Word 19.
        for (int k = 1; k <= 5; ++k)
            topic.Keywords[k] = QStringLiteral("Word %1").arg((t * 7 + k) % 150);
    }
    return doc;
}

// The second field of statm is the resident set in pages, and the factor 4 turns it into kilobytes
// for 4 KB pages. Without /proc the result is 0, and the growth counter then reads 0 too.
long residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

void BM_PrintBookToPdf(benchmark::State &state)
{
    const int topics = static_cast<int>(state.range(0));
    auto doc = bookDocument(topics);
    BookSettings settings;
    for (int t = 1; t <= topics; ++t)
        settings.titles << doc->TopicArray[t].Title;
    AllShownServices services;
    QTemporaryDir dir;
    int pages = 0;
    // Read after the document is built, so that its own memory, which does grow with the topics,
    // stays out of the growth.
    const long before = residentKilobytes();
    for (auto _ : state) {
        // A printer is made and destroyed in each pass, so its setup and the finishing of the PDF
        // are part of the time.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + QStringLiteral("/book.pdf"));
        pages = PrintHelpBook(printer, *doc, services, settings);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // A rate divides the total pages by the time and the inversion turns that round: 120 pages in
    // 6 s are 20 a second, shown as 0.05 s a page.
    state.counters["s_per_page"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rss_growth_MB"] = static_cast<double>(residentKilobytes() - before) / 1024.0;
}
// The two sizes are four times apart, so memory that follows the topic count shows up between
// them.
BENCHMARK(BM_PrintBookToPdf)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
