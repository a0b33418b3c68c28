// Building, compacting and drawing an inheritance tree that fills the window's 3,000-node table:
// a root with 60 subclasses, each with 49 subclasses of its own, in a dictionary of 3,000 classes.
#include "codegen/inheritance/InheritanceBuild.h"
#include "codegen/inheritance/InheritanceTree.h"
#include "codegen/inheritance/TInheritanceForm.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace {

void fill(TDataDoc &doc)
{
    TDDEntry *root = doc.AddEntry("Root");
    root->Type = static_cast<std::int32_t>(entrykind::Class);
    for (int i = 0; i < 60; ++i) {
        const std::string mid = "Mid" + std::to_string(i);
        TDDEntry *m = doc.AddEntry(mid);
        m->Type = static_cast<std::int32_t>(entrykind::Class);
        m->Composition = "^Root";
        for (int j = 0; j < 49; ++j) {
            TDDEntry *leaf = doc.AddEntry(mid + "_Leaf" + std::to_string(j));
            leaf->Type = static_cast<std::int32_t>(entrykind::Class);
            leaf->Composition = "^" + mid + " + Size";
        }
    }
}

void BM_BuildAndCompactTree(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc);
    const std::int32_t root = doc.FindEntryID("Root");
    for (auto _ : state) {
        InheritanceTree tree;
        InheritanceBuilder builder(
            tree, [](const std::string &name) { return 6 * static_cast<int>(name.size()); }, true);
        builder.Build(doc, root);
        tree.Layout(true);
        benchmark::DoNotOptimize(tree.PictureHeight());
    }
}
BENCHMARK(BM_BuildAndCompactTree)->Unit(benchmark::kMillisecond);

// The window's whole Generate, then the picture drawn in full as a copy makes it.
void BM_GenerateAndDrawWindow(benchmark::State &state)
{
    TDataDoc doc;
    fill(doc);
    for (auto _ : state) {
        TInheritanceForm form(doc);
        form.RootComboBox->setEditText(QStringLiteral("Root"));
        form.GenerateButtonClick();
        const QImage picture = form.Picture();
        benchmark::DoNotOptimize(picture.width());
    }
}
BENCHMARK(BM_GenerateAndDrawWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
