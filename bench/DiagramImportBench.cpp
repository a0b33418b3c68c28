/*
 * Measures the import of diagram report text at three depths: splitting it into tokens, looking up
 * its words, and running the complete import command. The token and word benchmarks share one
 * report, generated on first use and kept for the whole run. The two lookup benchmarks take the
 * same upper-cased word list, so their times can be compared directly. The import benchmark builds
 * its own document, turns it into text and imports that into a new empty document on each pass.
 * Preparing the inputs stays outside the timed loops.
 */
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/TDgmParser.h"
#include "structured/import/StructuredImportRules.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The report lines of 10,000 shapes, with every optional line, as the diagram report writes them.
const std::string &reportText()
{
    // Built once and kept, because the library may call a benchmark function several times while
    // it settles the iteration count.
    static const std::string text = [] {
        // Document() adds to a global buffer, so it is emptied first to keep earlier text out of
        // this report.
        FreeReportBuffer();
        for (int i = 1; i <= 10000; ++i) {
            TDgmShape shape;
            // The remainders vary the coordinates and keep them small: i = 1000 gives 100, 300,
            // 160 and 340.
            shape.IShape(
                {std::int16_t(i % 900), std::int16_t(i % 700), std::int16_t(i % 900 + 60), std::int16_t(i % 700 + 40)});
            // Cycles through the types 9, 10 and 11.
            shape.Typ = std::int16_t(9 + i % 3);
            shape.fIdentifier = std::int16_t(i);
            shape.SetEntryName("Shape number " + std::to_string(i));
            shape.SetDisplayName("Shown " + std::to_string(i));
            shape.fColor = 0x102030;
            shape.fFill = std::int16_t(i % 32);
            shape.fCodeLink = "src/module" + std::to_string(i) + ".c";
            shape.Document();
        }
        // Copied out before the buffer is freed on the next line.
        std::string out = ReportBuffer;
        FreeReportBuffer();
        return out;
    }();
    return text;
}

void BM_TokenizeReport(benchmark::State &state)
{
    const std::string &text = reportText();
    std::int64_t tokens = 0;
    for (auto _ : state) {
        // A new parser for each pass, so every pass starts at the beginning of the text.
        TDgmParser parser(text.data(), std::int32_t(text.size()));
        while (parser.GetToken() != kTokenEnd)
            ++tokens;
    }
    // The count covers all passes, and kIsRate divides it by the elapsed time.
    state.counters["tokens/s"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// The words of the report looked up in the hash tables, and by a scan of the 584 texts in number
// order (the plain reading of the rule), for comparison.
std::vector<std::string> reportWords()
{
    std::vector<std::string> words;
    const std::string &text = reportText();
    TDgmParser parser(text.data(), std::int32_t(text.size()));
    // Keeps just the token kinds that are words. Repeats stay in the list, so a word weighs in the
    // lookups as often as the report uses it.
    for (std::int16_t t; (t = parser.GetToken()) != kTokenEnd;)
        if (t == kTokenKeyword || t == kTokenParameter || t == kTokenUnknown) {
            std::string upper = parser.fSymbol;
            // Changes ASCII letters only, independent of the locale; the scan's table is converted
            // in the same way, as the comparison there is exact.
            for (char &c : upper)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            words.push_back(upper);
        }
    return words;
}

void BM_LookupWordsHashed(benchmark::State &state)
{
    const std::vector<std::string> words = reportWords();
    for (auto _ : state)
        for (const std::string &w : words) {
            MessageNumber n = LookupImportKeyword(w);
            // Keywords are tried first; a zero result means not found and leads to the second
            // table, so an unknown word costs two lookups.
            if (!n)
                n = LookupImportWord(w);
            benchmark::DoNotOptimize(n);
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(words.size()));
}

void BM_LookupWordsByScan(benchmark::State &state)
{
    const std::vector<std::string> words = reportWords();
    std::vector<std::string> table;
    // Both bounds are included, and table[i] holds the text of term kFirstImportKeyword + i.
    for (int term = kFirstImportKeyword; term <= kLastImportWord; ++term) {
        std::string upper = ImportTermText(MessageNumber(term));
        for (char &c : upper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        table.push_back(upper);
    }
    for (auto _ : state)
        for (const std::string &w : words) {
            std::size_t i = 0;
            // Stops at the first match; a word that is not in the table is compared with every
            // entry and leaves i at table.size().
            while (i < table.size() && table[i] != w)
                ++i;
            benchmark::DoNotOptimize(i);
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(words.size()));
}

// A data flow document of 30,000 shapes (processes and stores joined by named flows), written by
// the document's own report writer, imported into an empty document: all three passes. The
// argument is the number of shapes on each diagram.
class ImportBenchDoc : public TMultiDoc {
public:
    ImportBenchDoc() : TMultiDoc("MDFD")
    {
        IMultiDoc();
        fDocInfo.WindowsStdTextFont = "Arial";
        fDocInfo.WindowsStdTextSize = 10;
    }
};

std::string importText(std::int64_t perDiagram)
{
    // The static initialiser registers the parts, prototypes and rules once per process, although
    // this function runs for each argument. It must come before the first CloneShapeOfType.
    static bool prototypes = [] {
        RegisterShapeParts();
        BuildShapePrototypes();
        RegisterStructuredImportRules();
        return true;
    }();
    (void)prototypes;
    ImportBenchDoc doc;
    const int total = 30000;
    std::int16_t diagram = 1;
    doc.Diagram(1)->DiagramTitle = "Diagram 1";
    int onDiagram = 0;
    // Each turn adds a process, a store and the flow between them, so 10,000 turns make the 30,000
    // shapes.
    for (int i = 0; i < total / 3; ++i) {
        // Starts a new diagram when a whole group no longer fits, so a group is never split. With
        // 999, 333 groups fill a diagram and the 10,000 groups need 31; with 30,000 everything
        // stays on diagram 1.
        if (onDiagram + 3 > perDiagram) {
            diagram = doc.AddDiagram(0, "Diagram " + std::to_string(diagram + 1), 0);
            doc.CurrentLevel = diagram;
            onDiagram = 0;
        }
        // A raster of 40 columns and 80 rows: i = 45 gives x = 1000 and y = 120. It repeats after
        // 3,200 groups, which keeps the coordinates below 10,000 and within std::int16_t.
        const auto x = std::int16_t((i % 40) * 200);
        const auto y = std::int16_t(((i / 40) % 80) * 120);
        auto add = [&](std::int16_t type, SRect r, const std::string &name) {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
            shape->fExtentRect = r;
            shape->CalcCenter();
            shape->SetEntryName(name);
            TDgmShape *raw = shape.get();
            doc.AddShapeToDiagram(shape, true);
            return raw;
        };
        TDgmShape *process = add(kProcessType, {y, x, std::int16_t(y + 60), std::int16_t(x + 60)},
                                 "Process " + std::to_string(i));
        TDgmShape *store = add(kStoreType, {std::int16_t(y + 70), x, std::int16_t(y + 100), std::int16_t(x + 120)},
                               "Store " + std::to_string(i));
        // The rectangle is a placeholder; CalcExtent replaces it once the line has its points. The
        // cast relies on the kFlowType prototype being a TLine.
        auto *flow = static_cast<TLine *>(add(kFlowType, {0, 0, 1, 1}, "flow " + std::to_string(i)));
        flow->SetPoints({process->fPos, store->fPos});
        TMultiCmd command(0, nullptr, &doc);
        SPoint a = process->fPos, b = store->fPos;
        AttachLine(command, *flow, *process, true, a);
        AttachLine(command, *flow, *store, false, b);
        // Comes after both ends are attached, so the extent is computed from the final points.
        flow->CalcExtent();
        onDiagram += 3;
    }
    return DiagramImportTextOf(doc);
}

void BM_ImportReport(benchmark::State &state)
{
    const std::string text = importText(state.range(0));
    std::int64_t shapes = 0;
    for (auto _ : state) {
        // Making the empty document is left out of the time; constructing the command and running
        // the import are in it.
        state.PauseTiming();
        auto doc = std::make_unique<ImportBenchDoc>();
        state.ResumeTiming();
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, doc.get());
        const MessageNumber result = command.RunImport(text);
        if (result != kImportComplete)
            state.SkipWithError("the import failed");
        shapes += command.ObjectCount();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(text.size()) / 1e6;
    state.counters["shapes/s"] = benchmark::Counter(double(shapes), benchmark::Counter::kIsRate);
}

// The same number of shapes in two layouts, 31 diagrams against a single crowded one, which shows
// how the import time depends on the shapes per diagram.
BENCHMARK(BM_ImportReport)->Arg(999)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_TokenizeReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWordsHashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWordsByScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
