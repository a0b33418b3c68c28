// Validating the Ada design of a class in a dictionary of N relation entries (pairs of classes
// joined by a dependency and, every tenth pair, a second relation between the same classes that
// the checks ask about). The bar: 2,000 relations in under 2 seconds on one core. Each relation's
// details are read once per validation and relations are compared only with those between the
// same two classes.
#include "app/core/AppGlobals.h"
#include "codegen/ada/AdaValidation.h"
#include "codegen/driver/CodeOutput.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void fill(TDataDoc &doc, int relations)
{
    const int classes = relations / 2 + 2;
    for (int c = 0; c < classes; ++c) {
        TDDEntry *e = doc.AddEntry("Package" + std::to_string(c));
        e->Type = static_cast<std::int32_t>(entrykind::Class);
        e->Definition = "#GeneralDetails\r##\r#AdaDetails\rConstraint: Simple\r##";
    }
    for (int r = 0; r < relations; ++r) {
        const int from = r / 2;
        const int to = from + 1;
        TDDEntry *e = doc.AddEntry("Relation" + std::to_string(r));
        e->Type = 0x4;
        const bool second = r % 2 == 1;
        const bool asked = second && (r / 2) % 10 == 0;
        e->Definition = "#GeneralDetails\rObject1: Package" + std::to_string(from) + "\rObject2: Package"
                        + std::to_string(to) + "\rRelation1: \rRelation2: Dependency\rExport1: "
                        + std::string(asked ? "Public" : (second ? "Implementation" : "Public"))
                        + "\rExport2: Public\rMultiplic1: 1\rMultiplic2: " + (asked ? "1" : (second ? "n" : "1"))
                        + "\r##";
    }
}

void BM_ValidateAdaDesign(benchmark::State &state)
{
    const int relations = static_cast<int>(state.range(0));
    CurrentLanguage = 6;
    Interactive = false;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    fill(doc, relations);
    const std::int32_t classID = doc.FindEntryID("Package0");
    for (auto _ : state) {
        doc.AdaValidationPending = true;
        GenerationStopped = false;
        benchmark::DoNotOptimize(ValidateAdaDesign(doc, classID, false));
    }
    state.SetComplexityN(relations);
}
BENCHMARK(BM_ValidateAdaDesign)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
