#include "runtime/ReportBuffer.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/TDgmParser.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The report lines of 10,000 shapes, with every optional line, as the diagram report writes them.
const std::string &reportText()
{
    static const std::string text = [] {
        FreeReportBuffer();
        for (int i = 1; i <= 10000; ++i) {
            TDgmShape shape;
            shape.IShape(
                {std::int16_t(i % 900), std::int16_t(i % 700), std::int16_t(i % 900 + 60), std::int16_t(i % 700 + 40)});
            shape.Typ = std::int16_t(9 + i % 3);
            shape.fIdentifier = std::int16_t(i);
            shape.SetEntryName("Shape number " + std::to_string(i));
            shape.SetDisplayName("Shown " + std::to_string(i));
            shape.fColor = 0x102030;
            shape.fFill = std::int16_t(i % 32);
            shape.fCodeLink = "src/module" + std::to_string(i) + ".c";
            shape.Document();
        }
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
        TDgmParser parser(text.data(), std::int32_t(text.size()));
        while (parser.GetToken() != kTokenEnd)
            ++tokens;
    }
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
    for (std::int16_t t; (t = parser.GetToken()) != kTokenEnd;)
        if (t == kTokenKeyword || t == kTokenParameter || t == kTokenUnknown) {
            std::string upper = parser.fSymbol;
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
            while (i < table.size() && table[i] != w)
                ++i;
            benchmark::DoNotOptimize(i);
        }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(words.size()));
}

BENCHMARK(BM_TokenizeReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWordsHashed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupWordsByScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
