// Verifying a large object diagram document: 2,000 objects of 20 operations each and 10,000
// messages between them, every operation's messages listed on it. The public-operation rule
// looks for a caller among all objects of the same name; it must not scan them per operation.

#include "app/options/AppOptions.h"
#include "app/documents/DocumentSlots.h"
#include "objecttask/object/TOBJDoc.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/LineGeometry.h"
#include "shapes/lines/TLine.h"
#include "shapes/objecttask/TObj.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one object diagram document and times the verify report over it. filledDocument fills
// twenty diagrams with objects, then messages, then operations, in that order, because an
// operation takes over the list of its messages when it is added. The benchmark registers the
// verify routine under a report number and runs a text report command with that number on the same
// document in each iteration. The report collects in the global ReportBuffer, which is freed
// before the next run.
constexpr int kDiagrams = 20;
constexpr int kObjectsPerDiagram = 100; // 2,000 in all
constexpr int kOperations = 20;
constexpr int kMessagesPerDiagram = 500; // 10,000 in all

// The raw pointer is taken first because the document receives the unique_ptr itself. The result
// is null when the document refuses the shape.
TDgmShape *addShape(TOBJDoc &doc, std::int16_t type, const std::string &name)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    shape->SetEntryName(name);
    shape->SetDisplayName(name);
    shape->fMethod = 9;
    TDgmShape *raw = shape.get();
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

std::unique_ptr<TOBJDoc> filledDocument()
{
    auto doc = std::make_unique<TOBJDoc>();
    doc->IOBJDoc(0);
    doc->itsFileType = "MOBJ";
    doc->Method = 9;
    doc->SetPageCount(1, 1);
    const std::int16_t top = doc->CurrentLevel;
    for (int d = 0; d < kDiagrams; ++d) {
        // The first diagram is the one the document opens with. The other nineteen are added under
        // it, and each becomes the current level before its shapes are made. Object names restart
        // at O0 in each, so every name occurs in twenty diagrams.
        if (d > 0)
            doc->SetCurrentLevel(doc->AddDiagram(top, "D" + std::to_string(d), 1));
        std::vector<TObj *> objects;
        // One message list per operation, stored object by object: operation 3 of object 22 is at
        // 22 * 20 + 3 = 443.
        std::vector<TypedBlock> lists(kObjectsPerDiagram * kOperations);
        for (int o = 0; o < kObjectsPerDiagram; ++o)
            objects.push_back(static_cast<TObj *>(addShape(*doc, kObjType, "O" + std::to_string(o))));
        for (int m = 0; m < kMessagesPerDiagram; ++m) {
            const int from = m % kObjectsPerDiagram;
            // As 7 and 100 share no factor, the first 100 messages reach each object once, and the
            // pattern repeats five times. Message 3 goes from O3 to O22 as op3, and so do 103,
            // 203, 303 and 403. So each object has one operation with five messages and nineteen
            // with none, and no object calls itself.
            const int to = (m * 7 + 1) % kObjectsPerDiagram;
            const int operation = m % kOperations;
            auto *line = static_cast<TLine *>(
                addShape(*doc, kObjConnectType, "O" + std::to_string(to) + ".op" + std::to_string(operation)));
            line->fPointlst = NewPointlstPair({10, 10}, {60, 60});
            line->fNode1ID = objects[from]->fIdentifier;
            line->fNode2ID = objects[to]->fIdentifier;
            line->fNode1Head = kHeadNone;
            line->fNode2Head = kHeadSingleArrow;
            AddToIDlst(objects[from]->fLinelst, line->fIdentifier, true);
            AddToIDlst(objects[to]->fLinelst, line->fIdentifier, true);
            AddToIDlst(lists[to * kOperations + operation], line->fIdentifier, false);
        }
        for (int o = 0; o < kObjectsPerDiagram; ++o)
            for (int k = 0; k < kOperations; ++k) {
                ObjOperationRec rec;
                rec.Name = "op" + std::to_string(k);
                rec.isPublic = true;
                // Each list is moved out once, after all messages of the diagram are in it.
                objects[o]->AddOperation(rec, std::move(lists[o * kOperations + k]));
            }
    }
    doc->SetCurrentLevel(top);
    return doc;
}

// The bar: under one second for every diagram of the document.
void BM_VerifyObjectDocument(benchmark::State &state)
{
    CreateAppOptions();
    RegisterShapeParts();
    BuildShapePrototypes();
    Interactive = false;
    RegisterTextReportRoutine(520, DoCommonVerifyDgm);
    SetReportRangeAsker([](MessageNumber) { return 3; });
    // Both callbacks answer at once, so the report runs through without a user.
    SetReportCancelCheck([] { return false; });
    ResetDocumentSlots();
    std::unique_ptr<TOBJDoc> doc = filledDocument();
    for (auto _ : state) {
        TDDTextCom command;
        command.IDDTextCom(nullptr, nullptr, 520, doc.get());
        command.Doit();
        benchmark::DoNotOptimize(ReportBuffer.size());
        // Part of the timed work, and it keeps one run's report from reaching the next.
        FreeReportBuffer();
    }
    state.counters["shapes"] = double(kDiagrams * (kObjectsPerDiagram + kMessagesPerDiagram));
}
BENCHMARK(BM_VerifyObjectDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is made, so this comes first. It replaces
    // any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
