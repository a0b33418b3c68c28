// The class model from dictionary classes with 300 picked classes (each with members, families of
// inheritance and aggregation), and the physical model of a data model of 500 tables with 600
// relationships, a fifth of them many-to-many. Each run must stay under 1 s on one core.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "classmodel/generation/TGeneratePhysicalModel.h"
#include "classmodel/generation/TModelFromDictionary.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Registers the options, drawing state, shapes and dictionary parts for the whole process. Both
// model builders call it, so whichever benchmark runs first does the work and the later call
// returns at the flag.
void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CreateAppOptions();
    InitDrawingState();
    RegisterShapeParts();
    BuildShapePrototypes();
    RegisterDictionaryParts();
    // Nothing may wait for a user during a timed run, so questions are answered Yes by the handler
    // set here.
    Interactive = false;
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    // Failure reports of the foreign keys go nowhere.
    SetReportSaveDialog([](const std::string &, const std::string &) { return platform::FilePath(); });
}

// One prepared document with its dictionary and view. Members are destroyed in reverse order, so
// the view goes before the document that made it, and the dictionary goes last.
struct Model {
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
    std::vector<std::string> picked;
};

// Makes a dictionary and registers it by raw pointer in a slot, while the caller owns it through
// the returned unique_ptr. Moving that pointer into a Model keeps the address, so the registration
// still holds; destroying the dictionary while it is registered would leave the slot dangling.
std::unique_ptr<TDataDoc> makeDictionary(const std::string &file, const std::string &type)
{
    auto dd = std::make_unique<TDataDoc>("MDIC");
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    RegisterDictionarySlot(dd.get(), nullptr);
    dd->fDocumentReferences.push_back({file, type});
    dd->fDefaults.DiagramWhitespace = 40;
    return dd;
}

// Builds the model on the first call and hands out the same one afterwards. The library may call a
// benchmark function several times to settle its iteration count, and this keeps the building out
// of the timed loop and done once.
Model &classModel()
{
    static Model m = [] {
        setUpOnce();
        Model built;
        built.dictionary = makeDictionary("Classes.cls", "CLAS");
        TDataDoc &dd = *built.dictionary;
        dd.fDefaults.SuppressClass = true;
        dd.fDefaults.SuppressionLimit = 4;
        for (int c = 0; c < 300; ++c) {
            const std::string name = "Class" + std::to_string(c);
            std::string composition;
            for (int a = 0; a < 8; ++a) {
                const std::string member = name + "'attribute" + std::to_string(a);
                composition += member + " +\r";
                dd.AddEntry(member)->Type = 0x800000;
            }
            // Families of five: each class inherits from the one before; every class aggregates
            // one further on.
            if (c % 5 != 0)
                composition += "^Class" + std::to_string(c - 1) + " +\r";
            // This part ends every composition, so the parts before it can all close with a
            // separator. Class 100 takes 703 % 300 = 103. As 7 and 300 share no factor, each class
            // is aggregated exactly once, and as 6c + 3 is odd, no class ever aggregates itself.
            composition += "&Class" + std::to_string((c * 7 + 3) % 300);
            TDDEntry *e = dd.AddEntry(name);
            e->Type = 0x800;
            e->Composition = composition;
            built.picked.push_back(name);
        }
        built.doc = std::make_unique<TERDDoc>("CLAS");
        built.doc->IERDDoc(0);
        built.doc->itsFileType = "CLAS";
        built.doc->Method = 26;
        built.doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Classes.cls");
        built.view = built.doc->MakeView();
        return built;
    }();
    return m;
}

// Builds the tables first and then the relationships, which need the identifiers, positions and
// line lists of the table shapes. Like classModel, it does this once, on the first call.
Model &dataModel()
{
    static Model m = [] {
        setUpOnce();
        Model built;
        built.dictionary = makeDictionary("Tables.erd", "MERD");
        TDataDoc &dd = *built.dictionary;
        dd.fDefaults.EnhancedDataModel = false;
        built.doc = std::make_unique<TERDDoc>("MERD");
        built.doc->IERDDoc(0);
        built.doc->itsFileType = "MERD";
        built.doc->Method = 7;
        built.doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Tables.erd");
        built.view = built.doc->MakeView();
        TERDDoc &doc = *built.doc;
        doc.SetPageCount(8, 6);
        doc.UsedDiagram(doc.CurrentLevel)->DiagramTitle = "Tables";
        std::vector<TDgmShape *> tables;
        for (int t = 0; t < 500; ++t) {
            const std::string name = "TABLE_" + std::to_string(t);
            TDDEntry *e = dd.AddEntry(name);
            e->Type = 0x1000;
            e->Composition = "*ID_" + std::to_string(t) + " +\rNAME +\rCODE";
            std::unique_ptr<TDgmShape> shape = built.view->CreateShape(kEntityType);
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
            // A grid of 25 columns by 20 rows: table 30 stands at 940, 200 and the last, table
            // 499, at 4360, 3080, well inside 16 bits.
            const auto x = static_cast<std::int16_t>(40 + (t % 25) * 180);
            const auto y = static_cast<std::int16_t>(40 + (t / 25) * 160);
            shape->fExtentRect = SRect{x, y, static_cast<std::int16_t>(x + 120), static_cast<std::int16_t>(y + 60)};
            shape->CalcCenter();
            // The plain pointer is kept before the shape is handed over: AddShapeToDiagram takes
            // the unique_ptr by reference and may empty it. The relationships below reach their
            // tables through these pointers.
            tables.push_back(shape.get());
            doc.AddShapeToDiagram(shape, true);
        }
        for (int r = 0; r < 600; ++r) {
            // Relationship 3 joins child 3 to parent 22. The two never coincide, since 6r + 1 is
            // odd and so no multiple of 500. From 500 on the pairs repeat: relationship 500 joins
            // tables 0 and 1 again, as relationship 0 does, so 100 pairs have two lines.
            TDgmShape *child = tables[static_cast<std::size_t>(r % 500)];
            TDgmShape *parent = tables[static_cast<std::size_t>((r * 7 + 1) % 500)];
            const bool many = r % 5 == 0;
            std::unique_ptr<TDgmShape> shape = built.view->CreateShape(kConnectionType);
            auto *line = static_cast<TConnection *>(shape.get());
            const std::string name = "REL_" + std::to_string(r);
            dd.AddEntry(name)->Type = 0x4;
            line->SetEntryName(name);
            line->fNode1ID = child->fIdentifier;
            line->fNode2ID = parent->fIdentifier;
            line->fNode1Head = 6;
            line->fNode2Head = many ? 7 : 5;
            line->SetPoints({child->fPos, parent->fPos});
            doc.AddShapeToDiagram(shape, true);
            // The link is kept on both sides: the line holds the identifiers of its two nodes, and
            // each node lists the identifier of the line. A change to one side must be made to the
            // other.
            AddToIDlst(static_cast<TNode *>(child)->fLinelst, line->fIdentifier, false);
            AddToIDlst(static_cast<TNode *>(parent)->fLinelst, line->fIdentifier, false);
        }
        return built;
    }();
    return m;
}

} // namespace

static void ClassModelFromDictionary300(benchmark::State &state)
{
    Model &m = classModel();
    for (auto _ : state) {
        // The command is made anew in each pass, so it carries nothing over; the document behind
        // the view does persist between passes.
        TModelFromDictionary command(*m.view);
        // The same title each time: the diagram is emptied and refilled.
        benchmark::DoNotOptimize(command.GenerateModel(m.picked, "classes", 2));
    }
}
BENCHMARK(ClassModelFromDictionary300)->Unit(benchmark::kMillisecond);

static void PhysicalModel500Tables(benchmark::State &state)
{
    Model &m = dataModel();
    TERDDoc &doc = *m.doc;
    std::int16_t logical = 0;
    std::int16_t table = 0;
    // Finds the diagram by the title that dataModel gave it; the two must stay the same.
    doc.FindDiagramOrTableByName("Tables", logical, table);
    for (auto _ : state) {
        // Each pass starts from the logical diagram, whatever level the pass before left current.
        doc.SetCurrentLevel(logical);
        TGeneratePhysicalModel command(*m.view);
        command.Doit();
        benchmark::DoNotOptimize(command.fPhysicalDiagram);
    }
}
BENCHMARK(PhysicalModel500Tables)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the application object, which chooses its platform plugin when it is made.
    // A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
