// Saving a requirement whose reference fields hold 10,000 lines: the lines are parsed and checked
// for doubled targets (bar: under 50 ms on one core), and written back for the entry window.
// Reading the short reference fields of 1,000 requirements in a document that lists 100, 1,000 or
// 10,000 documents: each line looks its document up in the document's own reference table, so the
// time stays the same whatever the number of documents listed (goal: the 10,000 run at most 1.5
// times the 100 run).
#include "app/documents/DocumentSlots.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/model/RqtReferenceLines.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 10000;

std::string referenceText()
{
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        switch (i % 4) {
        case 0:
            text += "DFD \"Shop.DFD\" \"Context " + std::to_string(i % 50) + "\" \"Process " + std::to_string(i)
                    + "\"\r";
            break;
        case 1:
            text += "CLASS \"Orders.CLS\" \"Overview\" \"Class" + std::to_string(i) + "\"\r";
            break;
        case 2:
            text += "CODE \"main.cpp\" \"function_" + std::to_string(i) + "\" \"\"\r";
            break;
        default:
            text += "DICTIONARY \"Entry" + std::to_string(i) + "\" \"\" \"\"\r";
            break;
        }
    }
    return text;
}

void prepare(TRqtDoc &doc)
{
    doc.fDocumentReferences = {{"Shop.DFD", "MDFD"}, {"Orders.CLS", "CLAS"}, {"main.cpp", "CODE"}};
}

void BM_ParseAndCheck10000Lines(benchmark::State &state)
{
    TRqtDoc doc;
    prepare(doc);
    const std::string text = referenceText();
    const rqtrefs::ApplicationNames applications{};
    for (auto _ : state) {
        TypedBlock list = rqtrefs::TextToReferences(doc, text, applications);
        if (entryrefs::Count(list, false) != kLines)
            state.SkipWithError("not every line was read");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ParseAndCheck10000Lines)->Unit(benchmark::kMillisecond);

void BM_Write10000Lines(benchmark::State &state)
{
    TRqtDoc doc;
    prepare(doc);
    const rqtrefs::ApplicationNames applications{};
    const TypedBlock list = rqtrefs::TextToReferences(doc, referenceText(), applications);
    for (auto _ : state) {
        std::string text = rqtrefs::ReferencesToText(doc, list, applications);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Write10000Lines)->Unit(benchmark::kMillisecond);

constexpr int kRequirements = 1000;

void BM_ParseShortFieldsAmongListedDocuments(benchmark::State &state)
{
    const int listed = int(state.range(0));
    TRqtDoc doc;
    std::vector<DocumentReference> references;
    references.reserve(std::size_t(listed));
    for (int d = 0; d < listed; ++d)
        references.push_back({"Model" + std::to_string(d) + ".DFD", "MDFD"});
    doc.fDocumentReferences = std::move(references);
    std::vector<std::string> fields;
    fields.reserve(kRequirements);
    for (int r = 0; r < kRequirements; ++r) {
        const int d = int((std::int64_t(r) * 7919) % listed);
        fields.push_back("DFD \"model" + std::to_string(d) + ".dfd\" \"Context\" \"Process " + std::to_string(r)
                         + "\"\rDICTIONARY \"Entry" + std::to_string(r) + "\" \"\" \"\"\r");
    }
    const rqtrefs::ApplicationNames applications{};
    for (auto _ : state) {
        std::int64_t read = 0;
        for (const std::string &field : fields)
            read += entryrefs::Count(rqtrefs::TextToReferences(doc, field, applications), false);
        if (read != 2 * kRequirements)
            state.SkipWithError("not every line was read");
    }
    state.counters["documents"] = listed;
}
BENCHMARK(BM_ParseShortFieldsAmongListedDocuments)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
