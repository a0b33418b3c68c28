// The requirement matrix over the largest requirement document: 200,000 entries. Opening it reads
// every Definition, applies a query of seven rules and sorts on three keys (bar: under 3 s); a
// click on a column header sorts the rows again (bar: under 300 ms). One core.
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/model/TDDEntry.h"
#include "requirements/RequirementsParts.h"
#include "requirements/matrix/MatrixModel.h"
#include "requirements/document/TRqtDoc.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kEntries = kMaxDictionaryEntries - 2;

// Returns the owning pointer itself by reference, so that main can destroy the document early. The
// first call builds it, and later calls get the same one.
std::unique_ptr<TRqtDoc> &bigDocument()
{
    static std::unique_ptr<TRqtDoc> doc = [] {
        FindFreeRqtSlot();
        std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
        // Ownership moves from the base pointer to the derived one. The static_cast checks
        // nothing, so the factory has to return a TRqtDoc for this kind.
        auto rqt = std::unique_ptr<TRqtDoc>(static_cast<TRqtDoc *>(made.release()));
        rqt->GrowEntryTable(kMaxDictionaryEntries - rqt->MaxID() - 1);
        // The fixed seed gives the same sequence of numbers in every run, so timings of different
        // runs are comparable.
        std::mt19937 random(7);
        const char *priorities[] = {"Low", "Medium", "High"};
        const char *statuses[] = {"Proposed", "Approved", "Implemented", "Validated", "Postponed"};
        for (int i = 0; i < kEntries; ++i) {
            // The random part puts the names out of creation order, which gives a sort real work.
            // The counter at the end keeps them distinct when a random number comes up twice.
            TDDEntry *entry = rqt->AddEntry("REQ-" + std::to_string(random() % 1000000) + "-" + std::to_string(i));
            // If an entry is refused the document simply stays smaller, which shows in the rows
            // counter of the header click benchmark.
            if (!entry)
                break;
            // Each field is a line ended by \r inside a section. Effort runs from 0.5 to 99.5, and
            // the day stays within 1 to 28, so that every date exists.
            entry->Definition = std::string("#Details\rPriority: ") + priorities[random() % 3] + "\rStatus: "
                                + statuses[random() % 5] + "\rAuthor: User" + std::to_string(random() % 20)
                                + "\rAssigned: \rCategory: Functional\rEffort: " + std::to_string(random() % 100)
                                + ".5\rDate: 12/" + std::to_string(1 + random() % 28)
                                + "/2026\rSummary: The system shall do thing " + std::to_string(i)
                                + "\r##\r#Description\rA longer text that describes requirement " + std::to_string(i)
                                + " over\ra few lines #1.\r##\r#Comments\r##\r";
        }
        // openMatrix hands fTemplateFields to the model, so they are rebuilt once the Definitions
        // are in place and before the document is given out.
        rqt->RebuildTemplateFields();
        return rqt;
    }();
    return doc;
}

rqtmatrix::QueryRec sevenRules()
{
    rqtmatrix::QueryRec query;
    query.Used = true;
    query.Name = "Seven";
    // The entries hold "High" and "Medium" while the rules below ask for "high" and "medium", so
    // these two rules depend on case being ignored.
    query.CaseSensitive = false;
    // Taking A to G as Rules[0] to Rules[6], an approved entry of High priority with effort 50.5
    // and date 12/10/2026 passes whoever its author is, as F already holds. Dated 12/3/2026 it
    // needs an author that matches User1*.
    query.Condition = "(A|B)&~C&D&E&(F|G)";
    query.Rules[0] = {"Priority", "equals", "high"};
    query.Rules[1] = {"Priority", "equals", "medium"};
    query.Rules[2] = {"Status", "equals", "Postponed"};
    query.Rules[3] = {"Effort", "greater than", "10"};
    query.Rules[4] = {"Summary", "contains word", "shall"};
    query.Rules[5] = {"Date", "greater or equal", "12/5/2026"};
    query.Rules[6] = {"Author", "equals", "User1*"};
    return query;
}

void openMatrix(rqtmatrix::MatrixModel &model, TRqtDoc &doc)
{
    model.Environment.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
    model.ReadEntries(doc, doc.fTemplateFields);
    // The query is stored at index 1 and MaxQuery raised to it before SetQuery selects that index.
    model.Settings.Queries[1] = sevenRules();
    model.Settings.MaxQuery = 1;
    bool valid = true;
    model.SetQuery(1, valid);
    model.DefaultView();
    model.SortFields[0] = {FindTemplateField(model.Fields, "Status"), true};
    model.SortFields[1] = {FindTemplateField(model.Fields, "Priority"), false};
    model.SortFields[2] = {1, true};
    // Comes last because the rows depend on the entries, the query and the three sort keys set
    // above.
    model.UpdateRows();
}

void BM_OpenMatrix200k(benchmark::State &state)
{
    TRqtDoc &doc = *bigDocument();
    std::size_t rows = 0;
    for (auto _ : state) {
        // A new model for every pass makes each one read all entries again, so nothing prepared by
        // an earlier pass shortens the time.
        rqtmatrix::MatrixModel model;
        openMatrix(model, doc);
        rows = model.VisibleEntryIDs.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

void BM_HeaderClickSort200k(benchmark::State &state)
{
    TRqtDoc &doc = *bigDocument();
    rqtmatrix::MatrixModel model;
    openMatrix(model, doc);
    bool valid = true;
    model.SetQuery(0, valid); // every entry is a row
    model.UpdateRows();
    int column = 0;
    for (auto _ : state) {
        // Summary, then Name, then Status: each click a real reordering.
        column = (column + 1) % 3;
        // Since column is advanced first, the clicks go to fields 8, 2 and 0 in turn. No field is
        // clicked twice running, which could otherwise turn a pass into a mere change of
        // direction.
        model.SortByColumn(column == 0 ? 0 : column == 1 ? 8 : 2);
        benchmark::DoNotOptimize(model.VisibleEntryIDs.data());
    }
    state.counters["rows"] = double(model.VisibleEntryIDs.size());
}

} // namespace

BENCHMARK(BM_OpenMatrix200k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderClickSort200k)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The static would otherwise live until after main has returned, when app is already gone.
    // Resetting it here destroys the document while the application object still exists.
    bigDocument().reset();
    benchmark::Shutdown();
    return 0;
}
