// A whole SQL script run (drop, create and completion passes and the tail) over 1,000 tables of 20
// columns, each with a primary key, a foreign key to the table before it, two indexes (a unique
// key and a plain index) and a trigger.
#include "app/core/AppGlobals.h"
#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kTables = 1000;
constexpr int kColumns = 20;

std::vector<SQLScriptObject> fill(TDataDoc &doc)
{
    // This is a global and keeps its value after fill returns. The document's own language is set
    // to the same number below.
    CurrentLanguage = 8;
    doc.SetNewDocumentDefaults();
    doc.fDefaults.Language = 8;
    DDDefaultsRec &d = doc.fDefaults;
    // The list holds the addresses of the flags, so the assignment reaches the document's
    // defaults. It follows SetNewDocumentDefaults, which could otherwise overwrite these choices.
    for (bool *flag : {&d.SQLDropTables, &d.SQLDropIndexes, &d.SQLDropTriggers, &d.SQLIndexForPK, &d.SQLIndexForAK,
                       &d.SQLIndexForPI, &d.SQLIncludeTriggersStyle, &d.SQLIncludeDescriptions})
        *flag = true;
    std::vector<SQLScriptObject> objects;
    for (int t = 0; t < kTables; ++t) {
        const std::string table = "SALES:T" + std::to_string(t);
        std::string composition;
        for (int c = 0; c < kColumns; ++c) {
            const std::string column = table + "'C" + std::to_string(c);
            // Columns are joined by " +\r", with * before the first and @ before the second. Table
            // 3 starts as *SALES:T3'C0 +\r@SALES:T3'C1 +\rSALES:T3'C2.
            composition += (c ? " +\r" : "") + std::string(c == 0 ? "*" : c == 1 ? "@" : "") + column;
            TDDEntry *entry = doc.AddEntry(column);
            entry->Type = 0x800000;
            SetEntryDetailValue(doc, entry->ID, 41, c % 2 ? "VARCHAR(40)" : "INTEGER");
            SetEntryDetailValue(doc, entry->ID, 1, "Column " + std::to_string(c) + " of the table");
            if (c == 0)
                SetEntryDetailValue(doc, entry->ID, 44, "notnull");
            // Columns 2, 3 and 4 each carry one name ending in a comma. The table number in it
            // keeps the names of different tables apart.
            if (c == 2)
                SetEntryDetailValue(doc, entry->ID, 52, "AK_" + std::to_string(t) + ",");
            if (c == 3)
                SetEntryDetailValue(doc, entry->ID, 53, "IX_" + std::to_string(t) + ",");
            if (c == 4)
                SetEntryDetailValue(doc, entry->ID, 55, "TRG_" + std::to_string(t) + ",");
        }
        TDDEntry *entity = doc.AddEntry(table);
        entity->Type = 0x1000;
        entity->Composition = composition;
        // Names the trigger entry that is added a few lines below, so both places must build the
        // same name.
        entity->Definition = table + "-TRG\r";
        // From here on only the ID is used, so no entry pointer has to stay valid while further
        // entries are added.
        const std::int32_t id = entity->ID;
        SetEntryDetailValue(doc, id, 1, "Table " + std::to_string(t));
        TDDEntry *trigger = doc.AddEntry(table + "-TRG");
        trigger->Type = 0x10;
        const std::int32_t triggerID = trigger->ID;
        // The same name as in detail 55 of column 4, there with a comma after it.
        SetEntryDetailValue(doc, triggerID, 51, "TRG_" + std::to_string(t));
        SetEntryDetailValue(doc, triggerID, 54, "FIRING AFTER;ON UPDATE;SCOPE ROW");
        SetEntrySection(doc, triggerID, "TriggerCode", "BEGIN END", true);
        SQLScriptObject object{id, {}, {}};
        // Table 0 has no table before it, so 1,000 tables give 999 relations. For t = 5, FK_5
        // joins SALES:T4(C0) and SALES:T5(C1).
        if (t > 0) {
            TDDEntry *relation = doc.AddEntry("FK_" + std::to_string(t));
            relation->Type = 0x4;
            const std::int32_t relationID = relation->ID;
            SetEntryDetailValue(doc, relationID, 57, "SALES:T" + std::to_string(t - 1) + "(C0)");
            SetEntryDetailValue(doc, relationID, 58, table + "(C1)");
            // The current object is appended only at the end of the pass, so back() is still the
            // table before it.
            object.Referenced = {objects.back().EntryID};
            object.Relations = {relationID};
        }
        objects.push_back(object);
    }
    return objects;
}

void BM_SQLScriptOfAThousandTables(benchmark::State &state)
{
    TDataDoc doc;
    RegisterSQLParts();
    const std::vector<SQLScriptObject> objects = fill(doc);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Each script gets its own run object, so no state of one run is carried into the next.
        SQLScriptRun run;
        const std::string script = GenerateSQLScript(doc, run, objects, "BENCH.SQL");
        // Every pass generates from the same objects, and the size of the last script is the one
        // reported.
        bytes = script.size();
        benchmark::DoNotOptimize(script.data());
    }
    state.counters["script_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SQLScriptOfAThousandTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
