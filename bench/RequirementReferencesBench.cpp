// Saving a requirement whose reference fields hold 10,000 lines: the lines are parsed and checked
// for doubled targets (bar: under 50 ms on one core), and written back for the entry window.
#include "app/documents/DocumentSlots.h"
#include "requirements/model/TRqtDoc.h"
#include "requirements/references/RqtReferenceLines.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <string>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
