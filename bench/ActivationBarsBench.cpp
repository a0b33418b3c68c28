// The activation bars of a Sequence diagram of 200 objects and 2,000 messages, recomputed after an
// edit (as every sketch, drag, cut and paste does): under 50 ms on one core. The messages form
// chains of calls ten objects deep, some of them back to their callers, so the nested-call pass
// follows long paths and meets cycles.

#include "app/options/AppOptions.h"

#include "app/services/ShapeServices.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 200;
constexpr int kMessages = 2000;

std::unique_ptr<TOBJDoc> sequenceDocument(std::vector<TObjConnect *> &messages)
{
    auto doc = std::make_unique<TOBJDoc>();
    doc->IOBJDoc(0);
    doc->Method = ObjectView::Sequence;
    doc->SetAutoBars(doc->CurrentLevel, true);
    doc->Diagram(1)->HPages = doc->Diagram(1)->VPages = 30;
    std::vector<TObj *> objects;
    for (int i = 0; i < kObjects; ++i) {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjType);
        shape->fMethod = ObjectView::Sequence;
        shape->fPos = {static_cast<std::int16_t>(60 + i * 100), 68};
        shape->SetExtentRect(18, 36);
        auto *object = static_cast<TObj *>(shape.get());
        object->fBodyRect = object->fExtentRect;
        doc->AddShapeToDiagram(shape, true);
        objects.push_back(object);
    }
    for (int m = 0; m < kMessages; ++m) {
        // Chains of ten calls, each a step further right; every fifth call returns to its caller.
        const int chain = m / 10, step = m % 10;
        const int from = (chain * 7 + step) % kObjects;
        const int to = step % 5 == 4 ? (chain * 7 + step - 1) % kObjects : (from + 1) % kObjects;
        const auto y = static_cast<std::int16_t>(120 + m * 12);
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjConnectType);
        auto *line = static_cast<TObjConnect *>(shape.get());
        line->fMethod = ObjectView::Sequence;
        line->SetPoints({{objects[std::size_t(from)]->fPos.X, y}, {objects[std::size_t(to)]->fPos.X, y}});
        line->fNode1ID = objects[std::size_t(from)]->fIdentifier;
        line->fNode2ID = objects[std::size_t(to)]->fIdentifier;
        line->CalcExtent();
        doc->AddShapeToDiagram(shape, true);
        AddToIDlst(objects[std::size_t(from)]->fLinelst, line->fIdentifier, false);
        AddToIDlst(objects[std::size_t(to)]->fLinelst, line->fIdentifier, false);
        messages.push_back(line);
    }
    return doc;
}

void BM_UpdateActivationBars(benchmark::State &state)
{
    std::vector<TObjConnect *> messages;
    std::unique_ptr<TOBJDoc> doc = sequenceDocument(messages);
    int edit = 0;
    for (auto _ : state) {
        // An edit: one message moves down a little.
        TObjConnect &moved = *messages[std::size_t(edit++ % kMessages)];
        moved.Move({0, 1});
        doc->UpdateActivationBars();
    }
    std::int64_t bars = 0;
    CurrentShapeDocumentScope scope(&doc->ShapeApi());
    for (std::int16_t id = 1; id <= doc->LastID; ++id)
        if (auto *object = dynamic_cast<TObj *>(doc->ShapeByID(id)))
            bars += object->TimeBarCount();
    state.counters["bars"] = static_cast<double>(bars);
}

BENCHMARK(BM_UpdateActivationBars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    SetZoomLevel(4);
    RegisterShapeParts();
    BuildShapePrototypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
