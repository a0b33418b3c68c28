// Browse mode of screen models: one browse script run, and each of its steps, for a document of 10
// screens and 1,000 named widgets; the duplicate-name check of the Browse tool over 10,000 objects.
//
// The bar: a run (statements written to the script file, the file run through the report-script
// engine, the values read back into the objects, the screen redrawn) within one period of the
// browse timer, 100 ms, on one core; the name check in milliseconds.

#include "app/options/AppOptions.h"
#include "app/services/ScreenServices.h"
#include "diagram/model/DgmRec.h"
#include "runtime/draw/DrawingState.h"
#include "screen/browse/BrowseScript.h"
#include "screen/browse/BrowseState.h"
#include "screen/browse/ScreenBrowser.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "scripting/ScriptInterpreter.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

namespace {

struct Prototype {
    std::unique_ptr<TScreenDoc> doc;
    std::unique_ptr<TScreenView> view;
    TButtonShape *button = nullptr;
};

constexpr const char *kStatements = "Field0.Visible = 0|Total = Total + 1";

// Screens of widgets: fields, buttons and fields again, each named, `perScreen` to a screen.
Prototype makePrototype(int screens, int perScreen)
{
    Prototype p;
    p.doc = std::make_unique<TScreenDoc>();
    p.doc->IScreenDoc(kScreenDocumentKind);
    p.doc->fDocInfo.WindowsStdTextFont = "Arial";
    p.doc->fDocInfo.WindowsStdTextSize = 10;
    p.view = p.doc->MakeView();
    p.doc->SetPageCount(2, 2);
    int n = 0;
    for (int s = 0; s < screens; ++s) {
        if (s > 0)
            p.doc->SetCurrentLevel(p.doc->AddDiagram(1, "Screen " + std::to_string(s), 0));
        for (int i = 0; i < perScreen; ++i, ++n) {
            const auto x = static_cast<std::int16_t>(20 + (i % 10) * 110);
            const auto y = static_cast<std::int16_t>(20 + (i / 10) * 40);
            const std::int16_t type = i % 3 == 1 ? kButtonType : kFieldType;
            std::unique_ptr<TDgmShape> shape = MakeShapeOfType(type, SRect{x, y, static_cast<std::int16_t>(x + 100),
                                                                           static_cast<std::int16_t>(y + 30)});
            shape->SetEntryName((type == kButtonType ? "Button" : "Field") + std::to_string(n));
            shape->SetDisplayName("value " + std::to_string(n));
            shape->fBrowseVisible = true;
            if (auto *button = dynamic_cast<TButtonShape *>(shape.get()); button && !p.button)
                p.button = button;
            shape->CalcCenter();
            p.doc->AddShapeToDiagram(shape, true);
        }
    }
    p.doc->SetCurrentLevel(1);
    p.button->fCalculations = kStatements;
    return p;
}

BrowseScript buildScript(Prototype &p)
{
    BrowseScriptRequest request;
    request.Widget = p.button;
    request.Statements = kStatements;
    return BuildBrowseScript(*p.doc, request);
}

// The engine run as the tool script runs it: the file read, the presets set, every statement run.
std::unique_ptr<ScriptInterpreter> runEngine(const QString &path, const BrowseScript &script)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    std::string text = file.readAll().toStdString();
    auto engine = std::make_unique<ScriptInterpreter>();
    engine->InitStructures(nullptr);
    for (const auto &[name, value] : script.Presets)
        engine->SetVariableValue(name, value);
    // The closing tag is the engine's read-back, measured on its own below.
    text.resize(text.rfind(kRefreshBrowseScreenTag));
    engine->SetScript(std::move(text));
    engine->ProcessScript();
    return engine;
}

BrowseVariableLookup lookupOf(const ScriptInterpreter &engine)
{
    return [&engine](const std::string &name, std::string &value) {
        const int at = engine.FindVariable(name);
        if (at < 0)
            return false;
        value = engine.fVariableValues[static_cast<std::size_t>(at)];
        return true;
    };
}

void writeFile(const QString &path, const std::string &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The whole run, as a click or a timer tick makes it.
void BM_BrowseScriptRun10Screens1000Widgets(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    QTemporaryDir folder;
    ScreenBrowser browser(*p.doc, *p.view, nullptr);
    browser.SetScriptFolder(platform::FilePath::fromQString(folder.path()));
    browser.SetScriptRunner([&browser](const platform::FilePath &path, const BrowseScript &script) {
        const std::unique_ptr<ScriptInterpreter> engine = runEngine(path.toQString(), script);
        browser.RefreshFromScript(lookupOf(*engine));
        engine->EndRun();
        return true;
    });
    browser.Enter();
    for (auto _ : state)
        browser.RunBrowseScript(*p.button, kStatements, {5, 5}, 0);
    browser.Leave();
    state.counters["widgets"] = 1000;
}
BENCHMARK(BM_BrowseScriptRun10Screens1000Widgets)->Unit(benchmark::kMillisecond);

// The steps of that run one by one.
void BM_BrowseStepWriteStatements(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildScript(p).Text.size());
}
BENCHMARK(BM_BrowseStepWriteStatements)->Unit(benchmark::kMillisecond);

void BM_BrowseStepWriteAndDeleteFile(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    const BrowseScript script = buildScript(p);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/20260101_0000.hs");
    for (auto _ : state) {
        writeFile(path, script.Text);
        QFile::remove(path);
    }
}
BENCHMARK(BM_BrowseStepWriteAndDeleteFile)->Unit(benchmark::kMillisecond);

void BM_BrowseStepEngineRun(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    const BrowseScript script = buildScript(p);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/20260101_0000.hs");
    writeFile(path, script.Text);
    for (auto _ : state)
        runEngine(path, script)->EndRun();
}
BENCHMARK(BM_BrowseStepEngineRun)->Unit(benchmark::kMillisecond);

void BM_BrowseStepReadBack(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    const BrowseScript script = buildScript(p);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/20260101_0000.hs");
    writeFile(path, script.Text);
    const std::unique_ptr<ScriptInterpreter> engine = runEngine(path, script);
    BrowseTimers timers;
    const BrowseVariableLookup lookup = lookupOf(*engine);
    for (auto _ : state)
        ReadBackBrowseValues(*p.doc, lookup, timers, 0);
    engine->EndRun();
}
BENCHMARK(BM_BrowseStepReadBack)->Unit(benchmark::kMillisecond);

void BM_BrowseStepRedraw(benchmark::State &state)
{
    Prototype p = makePrototype(10, 100);
    ScreenDisplayMode = 4;
    p.view->ForceRedraw();
    for (auto _ : state)
        p.view->ForceRedraw();
    ScreenDisplayMode = 2;
}
BENCHMARK(BM_BrowseStepRedraw)->Unit(benchmark::kMillisecond);

// The Browse tool's duplicate-name check: one pass over the objects, never every pair.
void BM_UniqueNameCheck10000Objects(benchmark::State &state)
{
    Prototype p = makePrototype(10, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(DuplicateNameLines(*p.doc).size());
    state.counters["objects"] = 10000;
}
BENCHMARK(BM_UniqueNameCheck10000Objects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CreateAppOptions();
    InitDrawingState();
    RegisterShapeParts();
    RegisterScreenWidgets();
    BuildShapePrototypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeShapePrototypes();
    return 0;
}
