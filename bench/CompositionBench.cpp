// Validating an entity whose Composition fans out two ways at each of 40 levels, every level's two
// entities naming both of the next: 2^40 paths through 80 entries.
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/EntryValidation.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLevels = 40;

std::string levelName(int level, char side)
{
    return "Level" + std::to_string(level) + side;
}

// The entities of levels 1 to 40 and a comment text of some length in each Composition.
void fill(TDataDoc &doc)
{
    doc.fDefaults.ErrRepeatingGroup = doc.fDefaults.ErrNoIdentifier = doc.fDefaults.ErrNoNonIdentifier = true;
    for (int level = 1; level <= kLevels; ++level) {
        for (const char side : {'a', 'b'}) {
            TDDEntry *e = doc.AddEntry(levelName(level, side));
            e->Type = static_cast<std::int32_t>(entrykind::Entity);
            e->References = entryrefs::NewList(1, true);
            entryrefs::SetEntryReference(e->References, 1, {0, 13, ""});
            e->Composition = "*Id <the key> + Name";
            if (level < kLevels)
                e->Composition += " + " + levelName(level + 1, 'a') + " + " + levelName(level + 1, 'b');
        }
    }
    for (const char *attribute : {"Id", "Name"})
        doc.AddEntry(attribute);
}

const std::string kTopComposition = "*Id + Name + Level1a + Level1b";

// The entry form's check of a new entity, with the dictionary's cached Composition lists in place.
void BM_ValidateFanOutEntity(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc);
    const EntryFormTexts texts{kTopComposition, "ENTITY", "An entity."};
    for (auto _ : state) {
        ValidateEntryForm(doc, "Top", texts);
        if (LastError != 0)
            state.SkipWithError("the validation found something");
        benchmark::DoNotOptimize(LastError);
    }
}

// The same with every Composition parsed afresh, as after the dictionary was read.
void BM_ValidateFanOutEntityCold(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc);
    const EntryFormTexts texts{kTopComposition, "ENTITY", "An entity."};
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t id = 1; id <= doc.MaxID(); ++id)
            if (TDDEntry *e = doc.EntryAt(id))
                e->DropCompositionNames();
        state.ResumeTiming();
        ValidateEntryForm(doc, "Top", texts);
        if (LastError != 0)
            state.SkipWithError("the validation found something");
    }
}

// The verification walk of a stored entity with the entity checks on.
void BM_WalkFanOutEntityWithChecks(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc);
    TDDEntry *top = doc.AddEntry("Top");
    top->Composition = kTopComposition;
    top->Type = static_cast<std::int32_t>(entrykind::Entity);
    for (auto _ : state) {
        LastError = 0;
        doc.WalkComposition(top->ID, "Top", true, TypedBlock(), {});
        if (LastError != 0)
            state.SkipWithError("the walk found something");
    }
}

BENCHMARK(BM_ValidateFanOutEntity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidateFanOutEntityCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkFanOutEntityWithChecks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
