// The help document file: opening a large document (2,500 topics with 2 KB bodies and 50 index
// words each, 100 pictures of 200 x 200 with varied pixels, packed) beside libxml2 parsing the same
// file; saving it (revision copies off) beside copying the file, and beside writing the same bytes
// the way a save does (flushed to disk, renamed); and the run packing of a 10 MB pixel string both
// ways. The open is also measured as a user's start meets it: cold, in a fresh process each time,
// the help program itself opening the document to its first topic (and this program run again
// with --open, the reading alone) against `xmllint --noout` on the same file, with the peak memory
// of each process. Run with --benchmark_enable_random_interleaving=true so that the two sides of a
// pair take turns.
#include "ChildProcess.h"
#include "PairReport.h"

#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "platform/SaveFile.h"
#include "runtime/xml/XMLNode.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pictures with areas of one colour and areas of noise, as screenshots and drawings have.
QImage variedPicture(int seed)
{
    QImage picture(200, 200, QImage::Format_RGB32);
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const bool flat = ((x / 25 + y / 25 + seed) % 3) != 0;
            picture.setPixel(x, y, flat ? qRgb(240, 240, (x / 25) * 30) : QRgb(0xFF000000u | (state & 0xFFFFFFu)));
        }
    return picture;
}

std::unique_ptr<HelpDocument> largeDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->SaveRevisions = false;
    const QString sentence = QStringLiteral("The order form keeps [B every line] of a customer's order, with "
                                            "prices in \u20ac and a link to [@Customers]. ");
    doc->TopicCount = kMaxTopics;
    for (int k = 1; k <= kMaxTopics; ++k) {
        TopicRec &topic = doc->TopicArray[k];
        topic.Title = QStringLiteral("Topic number %1").arg(k);
        topic.ID = "T" + std::to_string(k);
        topic.Level = static_cast<std::int16_t>(k % 3);
        while (topic.Body.size() < 2048)
            topic.Body += sentence;
        for (int w = 1; w <= kMaxKeywords; ++w)
            topic.Keywords[w] = QStringLiteral("word %1 of %2").arg(w).arg(k);
    }
    doc->ImageCount = 100;
    for (int n = 1; n <= 100; ++n) {
        doc->ImagePixelStringArray[static_cast<std::size_t>(n)] = tbnl::BitmapToPixelString(variedPicture(n));
        doc->ImageWidths[static_cast<std::size_t>(n)] = doc->ImageHeights[static_cast<std::size_t>(n)] = 200;
    }
    return doc;
}

struct Files {
    QTemporaryDir dir;
    QString document;
    QString copy;
    std::unique_ptr<HelpDocument> model;

    Files()
    {
        model = largeDocument();
        document = dir.path() + QStringLiteral("/Large.tbnl");
        copy = dir.path() + QStringLiteral("/Copy.tbnl");
        model->FileName = document;
        WriteHelpFile(*model);
    }
};

Files &files()
{
    static Files all;
    return all;
}

void BM_OpenHelpDocument(benchmark::State &state)
{
    const QString path = files().document;
    for (auto _ : state) {
        auto doc = std::make_unique<HelpDocument>();
        ResetHelpDocument(*doc);
        doc->FileName = path;
        if (ReadHelpFile(*doc) != HelpReadOutcome::Read)
            state.SkipWithError("the document did not read whole");
        benchmark::DoNotOptimize(doc->ImageBitmaps[100].width());
    }
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

// Only the element tree the reader builds the model from: what opening costs beyond it is the model's.
void BM_XmlTreeOfHelpDocument(benchmark::State &state)
{
    const QString path = files().document;
    for (auto _ : state) {
        TXMLNode tree(kXmlDocument);
        tree.ReadXMLFile(path);
        benchmark::DoNotOptimize(tree.ChildCount());
    }
}

void BM_Libxml2ParseHelpDocument(benchmark::State &state)
{
    const std::string path = files().document.toStdString();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

void BM_SaveHelpDocument(benchmark::State &state)
{
    HelpDocument &doc = *files().model;
    for (auto _ : state)
        if (WriteHelpFile(doc) != HelpSaveOutcome::Saved)
            state.SkipWithError("the document was not saved");
}

void BM_CopyHelpDocument(benchmark::State &state)
{
    const QString from = files().document, to = files().copy;
    for (auto _ : state) {
        QFile::remove(to);
        if (!QFile::copy(from, to))
            state.SkipWithError("the copy failed");
    }
}

// The same bytes written the way every document is saved (a temporary file flushed to disk, then
// renamed over the old one): the part of saving that is the disk's, not the document's.
void BM_SaveCopyOfHelpDocument(benchmark::State &state)
{
    QFile source(files().document);
    if (!source.open(QIODevice::ReadOnly))
        state.SkipWithError("the document cannot be read");
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        platform::SaveFile file(files().copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !platform::commitSaveFile(file))
            state.SkipWithError("the copy failed");
    }
}

void runProcess(benchmark::State &state, const std::vector<std::string> &command,
                const std::vector<std::string> &settings = {})
{
    benchchild::runEach(state, command, settings);
    state.counters["file_MiB"] = double(QFile(files().document).size()) / (1024.0 * 1024.0);
}

// The help program as a user starts it on the document: its window made (off screen), the
// document read and its first topic shown, and the program closed again, as an unattended run
// does. Its options go to a folder of the benchmark's own, never the user's.
void BM_TobrinelOpensDocumentProcess(benchmark::State &state)
{
#ifdef QV_TOBRINEL_PROGRAM
    static QTemporaryDir home;
    const std::string folder = home.path().toStdString();
    runProcess(state, {QV_TOBRINEL_PROGRAM, files().document.toStdString()},
               {"QT_QPA_PLATFORM=offscreen", "HOME=" + folder, "XDG_CONFIG_HOME=" + folder + "/config",
                "TOBRINEL_UNATTENDED_LOG=" + folder + "/boxes.log"});
#else
    state.SkipWithError("the help program is not built");
#endif
}

// The reading alone in a fresh process: this program run again with --open.
void BM_ReadDocumentProcess(benchmark::State &state)
{
    runProcess(state,
               {QCoreApplication::applicationFilePath().toStdString(), "--open", files().document.toStdString()});
}

void BM_XmllintNooutProcess(benchmark::State &state)
{
    runProcess(state, {"xmllint", "--noout", files().document.toStdString()});
}

int readDocument(const char *path)
{
    HelpDocument doc;
    ResetHelpDocument(doc);
    doc.FileName = QString::fromLocal8Bit(path);
    return ReadHelpFile(doc) == HelpReadOutcome::Read ? 0 : 1;
}

// 10 MB of pixel digits with runs of every length, as a picture of flat areas and noise gives.
std::string pixelText()
{
    std::string text;
    text.reserve(10'000'000);
    std::uint32_t state = 88172645u;
    while (text.size() < 10'000'000) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text.append(1 + state % 12, "0123456789ABCDEF"[state >> 28]);
    }
    text.resize(10'000'000);
    return text;
}

void BM_PackRuns(benchmark::State &state)
{
    const std::string plain = pixelText();
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = plain;
        state.ResumeTiming();
        tbnl::PackRuns(text);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_ExpandRuns(benchmark::State &state)
{
    std::string packed = pixelText();
    tbnl::PackRuns(packed);
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = packed;
        state.ResumeTiming();
        if (tbnl::ExpandRuns(text, 10'000'000) != tbnl::PixelStringFault::None)
            state.SkipWithError("the packed text did not expand");
        benchmark::DoNotOptimize(text.data());
    }
}

} // namespace

BENCHMARK(BM_OpenHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmlTreeOfHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Libxml2ParseHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCopyOfHelpDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TobrinelOpensDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_ReadDocumentProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_XmllintNooutProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(9);
BENCHMARK(BM_PackRuns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // As the help program starts; QV_BENCH_FRESH_HEAP=1 measures the C library's own setting.
    if (!qEnvironmentVariableIsSet("QV_BENCH_FRESH_HEAP"))
        KeepLargeBuffersInHeap();
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return readDocument(argv[2]);
    QCoreApplication application(argc, argv);
    // The large document written to a file of one's choosing, for a profiler or memory run.
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        const auto doc = largeDocument();
        doc->FileName = QString::fromLocal8Bit(argv[2]);
        return WriteHelpFile(*doc) == HelpSaveOutcome::Saved ? 0 : 1;
    }
    benchpair::addPair("open / libxml2 parse (bar: 3)", "BM_OpenHelpDocument", "BM_Libxml2ParseHelpDocument");
    benchpair::addPair("element tree alone / libxml2 parse", "BM_XmlTreeOfHelpDocument", "BM_Libxml2ParseHelpDocument");
    benchpair::addPair("save / file copy (bar: 3)", "BM_SaveHelpDocument", "BM_CopyHelpDocument");
    benchpair::addPair("save / same bytes saved to disk", "BM_SaveHelpDocument", "BM_SaveCopyOfHelpDocument");
    benchpair::addPair("cold open in the help program / xmllint --noout, process (ms)",
                       "BM_TobrinelOpensDocumentProcess", "BM_XmllintNooutProcess", {}, true);
    benchpair::addPair("the same, peak memory (MiB)", "BM_TobrinelOpensDocumentProcess", "BM_XmllintNooutProcess",
                       "peak_MiB");
    benchpair::addPair("reading alone in a fresh process / xmllint --noout (ms)", "BM_ReadDocumentProcess",
                       "BM_XmllintNooutProcess", {}, true);
    benchpair::addPair("the same, peak memory (MiB)", "BM_ReadDocumentProcess", "BM_XmllintNooutProcess", "peak_MiB");
    return benchpair::run(argc, argv);
}
