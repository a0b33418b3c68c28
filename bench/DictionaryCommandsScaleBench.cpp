// Two commands on one entry of a dictionary, at 200,000 entries beside a dictionary of about a
// thousand, so that what grows with the dictionary shows as a ratio (after the table):
// - Details (Ctrl+E): the dialog made, filled, painted once and closed, through the command's own
//   path (the bar: under 100 ms at full size and at most 1.5 times the small dictionary's time).
//   On an entity of a dictionary as a project fills it (DictionaryFixture.h), with the simple and
//   with the enhanced data model; on a class, an attribute and an operation of a class model's
//   dictionary (ClassModelFixture.h: each class with 12 attributes and 8 operations with details).
// - Find Next of the Find Entry dialog with a text that is in no entry, through the definitions
//   and through the names, to the "not found" message (the project's dictionary).
#include "PairReport.h"

#include "ClassModelFixture.h"
#include "DictionaryFixture.h"

#include "codegen/browse/TFindEntry.h"
#include "dictionary/commands/DetailDispatch.h"
#include "entrydialogs/EntryDialogsParts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace classbench;

// The sizes: a small and a full dictionary of each fixture.
constexpr int kSmallClasses = 50;   // 1,076 entries
constexpr int kLargeClasses = 9522; // 199,988 entries, as many as a dictionary holds
constexpr int kSmallProject = 1000;
constexpr int kLargeProject = kMaxDictionaryEntries - 2; // the table keeps its last slot free

enum Kind : int { kEntity, kEnhancedEntity, kClass, kAttribute, kOperation };
constexpr const char *kKindNames[] = {"entity", "entity (enhanced)", "class", "attribute", "operation"};

bool classModelKind(int kind)
{
    return kind >= kClass;
}

// One dictionary at a time, current as the user's one open dictionary.
struct Dictionaries {
    std::pair<bool, int> shown{false, 0};
    std::unique_ptr<TDataDoc> doc;

    TDataDoc &of(bool classModel, int size)
    {
        if (doc && shown == std::pair{classModel, size} && CurrentDictionary() == doc.get())
            return *doc;
        doc.reset();
        if (classModel) {
            doc = makeDictionary(size, "Model.cls");
        } else {
            doc = dictionarybench::newDictionary();
            dictionarybench::fillProjectDictionary(*doc, size, size > kSmallProject);
            ResetDocumentSlots();
            FindFreeDictionarySlot();
            RegisterDictionarySlot(doc.get(), nullptr);
        }
        shown = {classModel, size};
        return *doc;
    }
};

Dictionaries &dictionaries()
{
    static Dictionaries d;
    return d;
}

// An entry in the middle of the dictionary of that kind.
std::string entryName(int kind, int size)
{
    if (!classModelKind(kind))
        return dictionarybench::projectEntryName(size / 2, size);
    const std::string owner = "Class" + std::to_string(size / 2);
    return kind == kClass ? owner : kind == kAttribute ? owner + "'attribute5" : owner + ".operation3";
}

// Closes the dialog the command shows as soon as it waits for the user, once it has painted.
void closeWhenShown()
{
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->repaint();
            modal->close();
        }
    });
}

void BM_EntryDetails(benchmark::State &state)
{
    const int kind = int(state.range(0)), size = int(state.range(1));
    TDataDoc &dictionary = dictionaries().of(classModelKind(kind), size);
    dictionary.fDefaults.EnhancedDataModel = kind == kEnhancedEntity;
    const std::int32_t id = dictionary.FindEntryID(entryName(kind, size));
    if (id == 0) {
        state.SkipWithError("no such entry");
        return;
    }
    dictionary.CurrentEntryID = id;
    for (auto _ : state) {
        closeWhenShown();
        if (!ShowEntryDetails(dictionary, id)) {
            state.SkipWithError("no dialog was shown");
            break;
        }
    }
    dictionary.fDefaults.EnhancedDataModel = false;
    state.counters["entries"] = double(dictionary.fState.NumberOfEntries);
}

// Find Next over every entry to the "not found" message; range(0): 0 the definitions, 1 the names.
void BM_FindNextNotFound(benchmark::State &state)
{
    const int size = int(state.range(1));
    TDataDoc &dictionary = dictionaries().of(false, size);
    TFindEntry dialog;
    dialog.Init(dictionary);
    dialog.NameEdit->clear();
    dialog.DefinitionEdit->clear();
    (state.range(0) == 0 ? dialog.DefinitionEdit : dialog.NameEdit)->setText(QStringLiteral("nowhere"));
    for (auto _ : state)
        dialog.FindNextBtnClick();
    state.counters["entries"] = double(dictionary.fState.NumberOfEntries);
}

std::pair<int, int> sizesOf(int kind)
{
    return classModelKind(kind) ? std::pair{kSmallClasses, kLargeClasses} : std::pair{kSmallProject, kLargeProject};
}

void detailSizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"kind", "size"});
    for (const int kind : {kEntity, kEnhancedEntity, kClass, kAttribute, kOperation}) {
        const auto [small, large] = sizesOf(kind);
        b->Args({kind, small});
        b->Args({kind, large});
    }
}

void findSizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"byName", "size"});
    for (const int byName : {0, 1}) {
        b->Args({byName, kSmallProject});
        b->Args({byName, kLargeProject});
    }
}

BENCHMARK(BM_EntryDetails)->Apply(detailSizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_FindNextNotFound)->Apply(findSizes)->Unit(benchmark::kMillisecond)->Repetitions(3);

std::string args(const char *firstName, int first, int size)
{
    return std::string("/") + firstName + ":" + std::to_string(first) + "/size:" + std::to_string(size);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpOnce();
    SetFactoryDefaults();
    RegisterEntryDialogsParts();
    for (const int kind : {kEntity, kEnhancedEntity, kClass, kAttribute, kOperation}) {
        const auto [small, large] = sizesOf(kind);
        const int smallEntries = classModelKind(kind) ? small * 21 : small;
        benchpair::addPair(std::string("Details, ") + kKindNames[kind] + ", 200,000 / " + std::to_string(smallEntries)
                               + " entries",
                           "BM_EntryDetails" + args("kind", kind, large),
                           "BM_EntryDetails" + args("kind", kind, small));
    }
    for (const int byName : {0, 1})
        benchpair::addPair(std::string("Find Next, ") + (byName ? "names" : "definitions") + ", 200,000 / "
                               + std::to_string(kSmallProject) + " entries",
                           "BM_FindNextNotFound" + args("byName", byName, kLargeProject),
                           "BM_FindNextNotFound" + args("byName", byName, kSmallProject));
    const int result = benchpair::run(argc, argv);
    dictionaries().doc.reset();
    return result;
}
