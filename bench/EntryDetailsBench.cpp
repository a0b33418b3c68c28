// List Entry Details over the largest requirement document, 200,000 entries: the entry list filled,
// sorted by a detail field and written as HTML with three fields and a section of every entry
// (bar: under 3 s on one core). The fields and sections the dialog collects are timed apart.
#include "dictionary/model/TDDEntry.h"
#include "reports/lists/EntryDetailsReport.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/text/ReportBuffer.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

// Each entry gets a table slot and one list item, so this count sets the amount of work in both
// benchmarks.
constexpr int kEntries = 200'000;

// Builds the document on the first call and hands the same one to both benchmarks, so its cost
// stays outside their timed loops. It returns the owning pointer by reference, which lets main
// free the document before the application object goes.
std::unique_ptr<TRqtDoc> &bigDocument()
{
    static std::unique_ptr<TRqtDoc> doc = [] {
        auto rqt = std::make_unique<TRqtDoc>();
        // One growth up front spares the 200,000 additions below from enlarging the table step by
        // step.
        rqt->GrowEntryTable(kMaxDictionaryEntries - rqt->MaxID() - 1);
        std::mt19937 random(11);
        const char *priorities[] = {"Low", "Medium", "High", "Critical"};
        const char *statuses[] = {"Proposed", "Approved", "Implemented", "Validated", "Postponed"};
        for (int i = 0; i < kEntries; ++i) {
            // The random part puts names out of ID order, while the trailing index keeps them
            // unique even when two draws are equal.
            TDDEntry *entry = rqt->AddEntry("REQ-" + std::to_string(random() % 1000000) + "-" + std::to_string(i));
            if (!entry)
                break;
            // Lines end in \r, and a section runs from its "#" heading to "##". Priority and
            // Status are the fields the report prints, Description its section. The angle brackets
            // and the ampersand give the HTML writer characters it has to escape, and Comments
            // stays empty.
            entry->Definition = std::string("#Details\rPriority: ") + priorities[random() % 4]
                                + "\rStatus: " + statuses[random() % 5] + "\rAuthor: User"
                                + std::to_string(random() % 20) + "\rEffort: " + std::to_string(random() % 100)
                                + "\r##\r#Description\r" + "The system shall <handle> case " + std::to_string(i)
                                + " & report it\rover two lines.\r##\r#Comments\r##\r";
        }
        return rqt;
    }();
    return doc;
}

void BM_EntryDetailsSortedHtml200k(benchmark::State &state)
{
    TRqtDoc &doc = *bigDocument();
    const EntryDetailsChoice choice{{"Name", "Priority", "Status"}, {"Description"}, EntryDetailsFormat::HTML};
    std::size_t bytes = 0;
    for (auto _ : state) {
        EntryDetailsList list(doc);
        list.FillEntries(0xFFFFFFFF, true, {});
        list.SortEntries("Priority", nullptr);
        for (EntryDetailsItem &entry : list.Entries)
            entry.Checked = true;
        // The report buffer is global and outlives the writer, so the output of the previous pass
        // is dropped first.
        FreeReportBuffer();
        FastReport = new TFastReport;
        FastReport->Init();
        list.WriteReport(choice, nullptr);
        FastReport->Finish();
        delete FastReport;
        FastReport = nullptr;
        // Read after Finish, so that the size covers the completed report.
        bytes = ReportBuffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["entries"] = double(kEntries);
    state.counters["bytes"] = double(bytes);
}

void BM_EntryDetailsCollectFields200k(benchmark::State &state)
{
    TRqtDoc &doc = *bigDocument();
    for (auto _ : state) {
        EntryDetailsList list(doc);
        list.CollectFieldsAndSections();
        benchmark::DoNotOptimize(list.Fields.data());
    }
}

} // namespace

BENCHMARK(BM_EntryDetailsSortedHtml200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryDetailsCollectFields200k)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FreeReportBuffer();
    // Static objects are destroyed only after main returns, when app is already gone, so the
    // document is released here.
    bigDocument().reset();
    benchmark::Shutdown();
    return 0;
}
