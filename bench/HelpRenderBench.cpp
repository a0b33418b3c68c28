// Drawing one topic in both passes (measure, then draw): a long topic of a thousand wrapped lines
// at 800 pixels with bold runs, links, pictures and a table.
#include "help/HelpTopicServices.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/render/HelpRender.h"
#include "runtime/draw/FontSubstitutes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The topic text with the document and view it is drawn against. The text refers to picture 1 and
// table 1 by number, so both have to be in the document under those numbers.
struct LongTopic {
    std::unique_ptr<HelpDocument> doc = std::make_unique<HelpDocument>();
    std::unique_ptr<HelpViewState> view = std::make_unique<HelpViewState>();
    QString body;
    int tags = 0;

    LongTopic()
    {
        doc->ImageCount = 1;
        // The pixel text is a single character; the picture itself goes straight into
        // ImageBitmaps.
        doc->ImagePixelStringArray[1].push_back('x');
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        doc->ImageBitmaps[1] = picture;
        doc->TableCount = 1;
        TableRec &table = doc->TableArray[1];
        InitTable(table, 1, 1, 1);
        // The table starts as one cell and is enlarged by hand, so every cell goes through
        // InitTableCell before its width and text are set. Ten columns of 70 make 700, within the
        // page's 800.
        table.RowCount = 20;
        for (int r = 1; r <= 20; ++r) {
            table.Rows[r].RowHeight = 20;
            table.Rows[r].ColumnCount = 10;
            for (int c = 1; c <= 10; ++c) {
                InitTableCell(table, r, c);
                table.Rows[r].Columns[c].ColumnWidth = 70;
                table.Rows[r].Columns[c].Text = QStringLiteral("Cell %1.%2").arg(r).arg(c);
            }
        }
        // Parsing an empty text gives the starting properties; only the number and caption are
        // changed before they are turned back into tag text.
        ImageProperties p = ParseImageProperties(QString());
        p.PictureID = 1;
        p.Caption = QStringLiteral("A picture|with two lines");
        const QString picture5 = QStringLiteral("%$[") + ImagePropertiesToText(p) + QStringLiteral("]");
        // 500 paragraphs that wrap into two lines each at 800 pixels.
        const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog while the help text goes on "
                                             "and on, long enough that it has to wrap onto a second line here. ");
        for (int k = 0; k < 500; ++k) {
            // True for 0, 10, ... 490, which makes 50 links.
            if (k % 10 == 0) {
                body += QStringLiteral("See %@[link %1] now. ").arg(k);
                // Every tag adds two to the count, here and below, so the 50 links, 5 pictures and
                // one table come to 56 * 2 = 112.
                tags += 2;
            }
            // True for 50, 150, 250, 350 and 450. Paragraph 250 therefore holds a link, a picture
            // and the table, in that order.
            if (k % 100 == 50) {
                body += picture5;
                tags += 2;
            }
            if (k == 250) {
                body += QStringLiteral("%T[1]");
                tags += 2;
            }
            // 50 links, 5 pictures and the table take 112 tags; 194 bold runs make 500.
            if (k < 194) {
                // The 194 bold runs add 388 to the 112, which gives 500. Changing any of the
                // conditions above means working out the limit of 194 again.
                body += QStringLiteral("%B[bold] ");
                tags += 2;
            }
            body += words + QStringLiteral("\r\n");
        }
    }
};

void BM_RenderTopic(benchmark::State &state)
{
    LongTopic topic;
    AllShownServices services;
    // Runs before DocumentFonts, so that the substitutes are in place when the fonts are made.
    EnsureFontSubstitutes();
    TopicFonts fonts = DocumentFonts(*topic.doc);
    // The page, view and fonts are made once and reused by every pass, so the loop times
    // RenderTopic alone.
    TopicPage page;
    page.width = 800;
    page.viewHeight = 600;
    for (auto _ : state) {
        RenderTopic(topic.body, true, page, *topic.doc, *topic.view, services, fonts);
        benchmark::DoNotOptimize(page.picture.constBits());
    }
    state.counters["height"] = page.topicHeight;
    state.counters["links"] = topic.view->LinkCount;
    // Counted while the text was built, not by the renderer, unlike the height and the links.
    state.counters["tags"] = topic.tags;
}
BENCHMARK(BM_RenderTopic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the QGuiApplication, which reads it on construction; the fonts in turn need that
    // object to exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
