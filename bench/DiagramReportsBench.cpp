// Verifying and balancing a large data flow document: 1,000 diagrams in a hierarchy ten levels
// deep, 30 shapes each (processes, stores and flows, some of them at the diagram's boundary).

#include "app/options/AppOptions.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryDocumentApi.h"
#include "app/services/ShapeServices.h"
#include "reports/balance/DiagramBalance.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "structured/dfd/TDFDDoc.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times two text reports, numbers 520 and 526, over a generated data flow document. filledDocument
// builds the document with add and join, and its shapes are named so that the first letter tells
// BenchDictionaryApi how an entry breaks down. runReport registers the report routines, puts the
// dictionary in the current slot and builds the document, all before the timed loop. Each
// iteration then runs a fresh command and frees the shared ReportBuffer. The dictionary slots and
// the report callbacks are global state, so the set-up has to come before the command runs.
constexpr int kDiagrams = 1000;
constexpr int kProcessesPerDiagram = 10;
constexpr int kStoresPerDiagram = 2;
constexpr int kFlowsPerDiagram = 18; // 30 shapes in all

// A dictionary in which every flow ("F...") is made of two primitives ("e...") and every store
// ("S...") of the primitives of four flows, so that the store contents and the balancing expand names.
class BenchDictionaryApi : public DictionaryDocumentApi {
public:
    std::vector<std::string> NamespaceFolders() override { return {}; }
    std::int16_t FindNamespaceIndex(const std::string &) override { return -1; }
    bool NamespaceReadOnly(std::int16_t) override { return false; }
    std::int32_t CurrentEntry() override { return 0; }
    EntryCodeFolder GetEntryCodeFolder(std::int32_t) override { return {}; }
    void SelectObjectsNamed(TDocument &, const std::string &, std::int16_t) override {}
    void SelectCellsNamed(TDocument &, const std::string &) override {}
    bool ShowEntriesDialog(const std::string *, std::string &) override { return false; }
    std::string EntryDetailsText(const std::string &) override { return {}; }
    void ConfigureNewDictionary(std::int16_t, bool, bool) override {}
    // Decides by the first character alone, since rfind with position 0 can match only at the
    // start. "F3" gives "eF3a" and "eF3b". Those start with 'e' and so get no names of their own,
    // which ends the expansion after one more step. Process names such as "P12" also come back as
    // entries without names.
    EntryMakeup EntryMakeupOf(const std::string &name) override
    {
        EntryMakeup makeup;
        makeup.kind = EntryMakeup::Kind::Entry;
        if (name.rfind('F', 0) == 0) {
            makeup.names = {"e" + name + "a", "e" + name + "b"};
        } else if (name.rfind('S', 0) == 0) {
            // The number in the store's name plays no part: each store gets the same eight names,
            // eF0a, eF0b up to eF3b. They are the primitives of flows F0 to F3, which join creates
            // in every diagram, so both kinds of entry meet in the same primitives.
            for (int f = 0; f < 4; ++f)
                for (const char *part : {"a", "b"})
                    makeup.names.push_back("eF" + std::to_string(f) + part);
        }
        return makeup;
    }
};

// Owns the API object it hands out, so the pointer from DictionaryApi is good only while this
// dictionary lives.
class BenchDictionary : public TDocument {
public:
    BenchDictionary() : TDocument("MDIC") {}
    DictionaryDocumentApi *DictionaryApi() override { return &fApi; }

private:
    BenchDictionaryApi fApi;
};

TDgmShape *add(TDFDDoc &doc, std::int16_t type, const std::string &name)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    shape->SetEntryName(name);
    shape->SetDisplayName(name);
    shape->fPos = {100, 100};
    shape->SetExtentRect(18, 18);
    // Taken before the call because the unique_ptr is handed over by reference and may be empty
    // afterwards.
    TDgmShape *raw = shape.get();
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

// Ties a flow to its ends in both directions: the flow holds the node identifiers, and each node's
// line list holds the flow's. A null end is stored as identifier 0 and leaves a flow open on that
// side. Both casts to TNode are unchecked, so only node shapes may be passed as ends.
void join(TDFDDoc &doc, TDgmShape *from, TDgmShape *to, const std::string &name)
{
    auto *flow = static_cast<TFlow *>(add(doc, kFlowType, name));
    flow->fPointlst = NewPointlstPair({10, 10}, {60, 60});
    flow->fNode1ID = from ? from->fIdentifier : 0;
    flow->fNode2ID = to ? to->fIdentifier : 0;
    flow->fDisplayedFlow = name;
    if (from)
        AddToIDlst(static_cast<TNode *>(from)->fLinelst, flow->fIdentifier, true);
    if (to)
        AddToIDlst(static_cast<TNode *>(to)->fLinelst, flow->fIdentifier, true);
}

// Diagram d's parent is d / 2 (a binary tree: 1,000 diagrams ten levels deep); process 1 and 2
// of each diagram explode into diagrams 2d and 2d + 1.
std::unique_ptr<TDFDDoc> filledDocument()
{
    auto doc = std::make_unique<TDFDDoc>();
    doc->IDFDDoc(0);
    doc->SetPageCount(1, 1);
    // One element more than there are diagrams, so that d indexes it directly from 1; it maps d to
    // the number the document gave that diagram.
    std::vector<std::int16_t> number(kDiagrams + 1, 0);
    number[1] = doc->CurrentLevel;
    // Runs on across processes, stores and diagrams, which keeps these names distinct: the first
    // diagram gets P0 to P9, S10 and S11, and the second starts at P12.
    int made = 0;
    // Parents come before children because d / 2 is less than d, so the parent's number is already
    // filled in when AddDiagram needs it.
    for (int d = 1; d <= kDiagrams; ++d) {
        if (d > 1)
            number[std::size_t(d)] = doc->AddDiagram(number[std::size_t(d / 2)], "D" + std::to_string(d), 1);
        // add names no diagram and puts its shapes into the current one, so the level has to be
        // switched first.
        doc->SetCurrentLevel(number[std::size_t(d)]);
        std::vector<TDgmShape *> processes;
        for (int p = 0; p < kProcessesPerDiagram; ++p) {
            auto *process = static_cast<TExplodeNode *>(add(*doc, kProcessType, "P" + std::to_string(made++)));
            process->fNumber = std::int16_t(p + 1);
            processes.push_back(process);
        }
        std::vector<TDgmShape *> stores;
        for (int s = 0; s < kStoresPerDiagram; ++s)
            stores.push_back(add(*doc, kStoreType, "S" + std::to_string(made++)));
        for (int f = 0; f < kFlowsPerDiagram; ++f) {
            // Flows 0 and 1 have no source and form the diagram's boundary. Every third flow ends
            // in a store, the others in the next process: flow 0 runs from outside to store 0,
            // flow 3 from process 3 to store 1, flow 10 from process 0 to process 1. Source and
            // target are therefore never the same shape.
            TDgmShape *from = f < 2 ? nullptr : processes[std::size_t(f % kProcessesPerDiagram)];
            TDgmShape *to = f % 3 == 0 ? stores[std::size_t(f % kStoresPerDiagram)]
                                       : processes[std::size_t((f + 1) % kProcessesPerDiagram)];
            join(*doc, from, to, "F" + std::to_string(f));
        }
    }
    // A second pass, because a child has a higher d than its parent and its number is not known
    // while the parent is being filled. Diagram 500 gets child 1000 but not 1001, and diagrams
    // above 500 get none.
    for (int d = 1; d <= kDiagrams; ++d)
        for (int child : {2 * d, 2 * d + 1})
            if (child <= kDiagrams) {
                const auto &shapes = doc->UsedDiagram(number[std::size_t(d)])->ShapeList->Shapes();
                // The index is 0 or 1, and the unchecked cast holds because the processes were
                // added to each diagram before its stores and flows.
                auto *process = static_cast<TExplodeNode *>(shapes[std::size_t(child - 2 * d)].get());
                process->fExplosionType = kDFDExplosion;
                process->fChildDgm = number[std::size_t(child)];
            }
    // Filling left the last diagram current; the hierarchy report is meant to start at the top
    // one.
    doc->SetCurrentLevel(number[1]);
    return doc;
}

void runReport(benchmark::State &state, CommandNumber number, int range)
{
    // The options, shape parts and prototypes must be in place before filledDocument, since add
    // clones its shapes by type.
    CreateAppOptions();
    RegisterShapeParts();
    BuildShapePrototypes();
    Interactive = false;
    RegisterTextReportRoutine(520, DoCommonVerifyDgm);
    RegisterTextReportRoutine(526, DoCommonBalanceDgm);
    // Answers the report's range question with a fixed number in place of a user. The range is
    // captured by value because the asker stays installed after this function returns.
    SetReportRangeAsker([range](MessageNumber) { return range; });
    // No progress note: the benchmark has nobody to cancel it.
    SetReportCancelCheck([] { return false; });
    BenchDictionary dictionary;
    ResetDocumentSlots();
    RegisterDictionarySlot(&dictionary, nullptr);
    CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dictionary));
    std::unique_ptr<TDFDDoc> doc = filledDocument();
    for (auto _ : state) {
        TDDTextCom command;
        command.IDDTextCom(nullptr, nullptr, number, doc.get());
        command.Doit();
        benchmark::DoNotOptimize(ReportBuffer.size());
        // Freed inside the loop so that one report's text does not pile up on the next; this cost
        // is part of the measured time.
        FreeReportBuffer();
    }
    // The slot holds a pointer to the local dictionary, so it is cleared before that goes out of
    // scope.
    ResetDocumentSlots();
    state.counters["shapes"] = double(kDiagrams * (kProcessesPerDiagram + kStoresPerDiagram + kFlowsPerDiagram));
}

// The bar: under one second for every diagram of the document.
void BM_VerifyAllDiagrams(benchmark::State &state)
{
    runReport(state, 520, 3);
}
BENCHMARK(BM_VerifyAllDiagrams)->Unit(benchmark::kMillisecond);

// The bar: under one second for the whole ten-level hierarchy from the top diagram.
void BM_BalanceHierarchy(benchmark::State &state)
{
    runReport(state, 526, 4);
}
BENCHMARK(BM_BalanceHierarchy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is constructed, so it is set first; the
    // run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
