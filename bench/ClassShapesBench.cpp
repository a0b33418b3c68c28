#include "runtime/BlockIO.h"
#include "runtime/NameList.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

template <typename T>
std::unique_ptr<T> make(std::int16_t code, const SRect &extent)
{
    std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, extent);
    return std::unique_ptr<T>(static_cast<T *>(shape.release()));
}

struct ClassDiagram {
    std::vector<std::unique_ptr<TEntity>> boxes;
    std::vector<std::unique_ptr<TConnection>> connections;
};

// 500 UML class boxes of 20 members each (12 attributes with details, 8 operations) on a grid of
// 25 by 20, and 600 connections with role texts between neighbours.
ClassDiagram makeDiagram()
{
    RegisterClassShapeClasses();
    ClassDiagram d;
    for (int i = 0; i < 500; ++i) {
        const auto x = std::int16_t(10 + (i % 25) * 200), y = std::int16_t(10 + (i / 25) * 400);
        auto box = make<TEntity>(kEntityType, {x, y, std::int16_t(x + 170), std::int16_t(y + 360)});
        box->fMethod = 26;
        box->SetDisplayName("Class" + std::to_string(i));
        box->fShowAttributes = box->fShowOperations = true;
        box->fShowAttrDetails = box->fShowOperDetails = true;
        for (int m = 0; m < 12; ++m) {
            AddListName(box->fAttributeStrs, "attribute" + std::to_string(m));
            AddListName(box->fAttributeDetails, "-: Integer");
        }
        for (int m = 0; m < 8; ++m) {
            AddListName(box->fOperationStrs, "operation" + std::to_string(m));
            AddListName(box->fOperationDetails, "+(): Boolean");
        }
        d.boxes.push_back(std::move(box));
    }
    for (int i = 0; i < 600; ++i) {
        const TEntity &a = *d.boxes[std::size_t(i % 500)];
        const TEntity &b = *d.boxes[std::size_t((i + 1) % 500)];
        auto c = make<TConnection>(kConnectionType, {});
        c->fMethod = 26;
        c->SetPoints({{a.fExtentRect.Right, std::int16_t(a.fPos.Y + i % 7)}, {b.fExtentRect.Left, b.fPos.Y}});
        c->fNode1ID = 1;
        c->fNode2ID = 2;
        c->fShowRoleCardinality = c->fShowRoleName = true;
        AssignStrBlock(c->fRole1Cardinality, "1..*");
        AssignStrBlock(c->fRole1Name, "items");
        c->SetDisplayName("owns");
        c->fFirstTime = true;
        c->CenterName();
        d.connections.push_back(std::move(c));
    }
    return d;
}

} // namespace

// Drawing the whole diagram at 100 % onto a 5,000 x 8,000 picture; after the first pass nothing
// changes, so member texts are not measured again.
static void DrawFiveHundredClasses(benchmark::State &state)
{
    ClassDiagram d = makeDiagram();
    DrawingImage image;
    image.setPicture(QImage(5000, 8000, QImage::Format_RGB32));
    InitDrawingState();
    SetDrawingTarget(&image);
    EraseDrawingTarget();
    for (auto _ : state) {
        for (auto &box : d.boxes)
            box->Draw();
        for (auto &c : d.connections)
            c->Draw();
        benchmark::DoNotOptimize(image.picture().constBits());
    }
    SetDrawingTarget(nullptr);
}
BENCHMARK(DrawFiveHundredClasses)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
