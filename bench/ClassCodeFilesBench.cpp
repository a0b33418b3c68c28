// C++ code files of a class model, one file per class with its declaration and its bodies, as the
// class-model command "Class Unit" writes them for the selected classes, beside dia2code writing
// C++ for the same model as a Dia file (`dia2code -t cpp`; the Debian package dia2code, which
// scripts/setup.sh installs for `bench`). Each class has 5 attributes and 5 operations. Goals: at
// most 0.05 times dia2code's time at 2,000 classes, and linear: at most 4.5 times per fourfold
// step from 500 to 2,000 to 8,000 classes (the growth pairs below). The same run with the
// dictionary's "open generated code" on lists every file written for opening, each looked up once
// among those listed before: linear as well, by the same goal.
#include "PairReport.h"

#include "ClassModelFixture.h"
#include "codegen/CodeGenParts.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "runtime/files/Folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace classbench;

// Times three benchmarks over models that are built once per size and then shared. A model's
// temporary folder holds its dictionary's output, its Dia file and a subfolder for the peer's
// output, while its diagram has each class selected. Each of our runs first makes its own
// dictionary the current one, because the document slots, the project folder and the language are
// global and the sizes take turns. The timed loop covers just the command or the child process;
// the written or listed files are counted after it, and a shortfall turns the run into an error.
// The main function registers the sizes, names the pairs to compare, runs them and then frees the
// models.
constexpr int kMembers = 5;

QString benchFolder()
{
    // An unset and an empty variable are treated alike: both fall back to the system's temporary
    // folder.
    const QByteArray named = qgetenv("QV_BENCH_DIR");
    return named.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(named);
}

std::string className(int c)
{
    // The dictionary entries, the diagram's shapes and the Dia file all take their class names
    // from here, so a shape's entry name matches its dictionary entry and both sides write the
    // same classes.
    return "Class" + std::to_string(c);
}

// The dictionary of the model: each class lists its attributes in its Composition and its
// operations in its Definition, each member has an entry with its C++ details.
std::unique_ptr<TDataDoc> makeClassDictionary(int classes, const std::string &folder)
{
    auto dd = std::make_unique<TDataDoc>("MDIC");
    dd->SetNewDocumentDefaults();
    dd->fFilename = folder + "/Model.dic";
    // A class takes 11 entries, itself and its 5 attributes and 5 operations, and 16 are spare:
    // 2,000 classes ask for 22,016, so the table need not grow while it is filled.
    dd->GrowEntryTable(classes * (2 * kMembers + 1) + 16);
    // Models of other sizes may exist already, so the slots are emptied before this dictionary is
    // registered. The slot gets a plain pointer; the model keeps the ownership and must empty the
    // slots before it frees the dictionary.
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    RegisterDictionarySlot(dd.get(), nullptr);
    dd->fDefaults.Language = 1;
    // Off for the plain benchmark; the one that opens files switches it on around its own loop.
    dd->fDefaults.OpenGeneratedCode = false;
    // Repetitions write into the same folder, so from the second one on the files exist already
    // and replacing them must not ask.
    dd->fDefaults.ConfirmCodeReplacement = false;
    LanguageSettingsRec &cpp = *dd->LanguageSettings(1);
    // The benchmark counts its output by the pattern *.cpp, so this suffix and that pattern have
    // to change together.
    cpp.BodyFileSuffix = ".cpp";
    cpp.PromptForFile = false;
    cpp.PromptForFolder = false;
    for (int c = 0; c < classes; ++c) {
        const std::string name = className(c);
        std::string composition, operations;
        for (int m = 0; m < kMembers; ++m) {
            // A member's entry is keyed by its class: Class0'field0 for an attribute, Class0.run0
            // for an operation. The class's own lists hold just the short names, each ended by a
            // carriage return.
            const std::string attribute = name + "'field" + std::to_string(m);
            composition += "field" + std::to_string(m) + "\r";
            TDDEntry *a = dd->AddEntry(attribute);
            a->Type = static_cast<std::int32_t>(entrykind::Attribute);
            a->Definition = "#C++Details\rAccess: private\rDataType: int\r##";
            const std::string operation = name + ".run" + std::to_string(m);
            operations += "run" + std::to_string(m) + "\r";
            TDDEntry *o = dd->AddEntry(operation);
            o->Type = static_cast<std::int32_t>(entrykind::Operation);
            o->Definition = "#C++Details\rAccess: public\rArguments: int times\rDataType: void\r##";
        }
        TDDEntry *e = dd->AddEntry(name);
        e->Type = static_cast<std::int32_t>(entrykind::Class);
        e->Composition = composition;
        e->Definition = operations;
    }
    return dd;
}

// The same model for dia2code: a UML class with its attributes and operations per class.
void writeDiaModel(int classes, const std::string &path)
{
    std::ofstream out(path);
    // Dia encloses string values in # signs. The text goes in unescaped, so names must hold no XML
    // markup characters, as the generated ones do not.
    auto text = [](const std::string &s) { return "<dia:string>#" + s + "#</dia:string>"; };
    auto attribute = [](const std::string &name, const std::string &value) {
        return "<dia:attribute name=\"" + name + "\">" + value + "</dia:attribute>";
    };
    const std::string no = "<dia:boolean val=\"false\"/>";
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<dia:diagram xmlns:dia=\"http://www.lysator.liu.se/~alla/dia/\">\n"
           "<dia:diagramdata><dia:attribute name=\"background\"><dia:color val=\"#ffffff\"/></dia:attribute>"
           "</dia:diagramdata>\n"
           "<dia:layer name=\"Background\" visible=\"true\" active=\"true\">\n";
    for (int c = 0; c < classes; ++c) {
        // Classes stand 50 to a row, 10 units apart across and 15 down: class 120 is at 200,30.
        out << "<dia:object type=\"UML - Class\" version=\"0\" id=\"O" << c << "\">"
            << attribute("obj_pos",
                         "<dia:point val=\"" + std::to_string(c % 50 * 10) + "," + std::to_string(c / 50 * 15) + "\"/>")
            << attribute("name", text(className(c))) << attribute("stereotype", text(""))
            << attribute("comment", text("")) << attribute("abstract", no) << "<dia:attribute name=\"attributes\">";
        for (int m = 0; m < kMembers; ++m)
            out << "<dia:composite type=\"umlattribute\">" << attribute("name", text("field" + std::to_string(m)))
                << attribute("type", text("int")) << attribute("value", text("")) << attribute("comment", text(""))
                << attribute("visibility", "<dia:enum val=\"1\"/>") << attribute("abstract", no)
                << attribute("class_scope", no) << "</dia:composite>";
        out << "</dia:attribute><dia:attribute name=\"operations\">";
        for (int m = 0; m < kMembers; ++m)
            out << "<dia:composite type=\"umloperation\">" << attribute("name", text("run" + std::to_string(m)))
                << attribute("stereotype", text("")) << attribute("type", text("void"))
                << attribute("visibility", "<dia:enum val=\"0\"/>") << attribute("comment", text(""))
                << attribute("abstract", no) << attribute("inheritance_type", "<dia:enum val=\"2\"/>")
                << attribute("query", no) << attribute("class_scope", no)
                << attribute("parameters", "<dia:composite type=\"umlparameter\">" + attribute("name", text("times"))
                                               + attribute("type", text("int")) + attribute("value", text(""))
                                               + attribute("comment", text(""))
                                               + attribute("kind", "<dia:enum val=\"0\"/>") + "</dia:composite>")
                << "</dia:composite>";
        out << "</dia:attribute>" << attribute("template", no) << "<dia:attribute name=\"templates\"/></dia:object>\n";
    }
    out << "</dia:layer>\n</dia:diagram>\n";
}

// Owns all that the benchmarks of one size need. The folder is declared first and so destroyed
// last, after the documents whose file names point into it; removing it also removes the generated
// files.
struct Model {
    QTemporaryDir dir{benchFolder() + "/qv-classcode-XXXXXX"};
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
    std::unique_ptr<DiagramWidget> widget;
    std::string diaFile;
    // Stays false when the constructor returns early because a shape could not be added. The
    // object still exists then, so its destructor runs and the benchmarks of our command can
    // report the failure.
    bool ok = false;

    explicit Model(int classes)
    {
        // Does its work for the first model alone; later sizes return from it at once.
        setUpOnce();
        RegisterCodeGenParts();
        const std::string folder = dir.path().toStdString();
        dictionary = makeClassDictionary(classes, folder);
        doc = newModel();
        doc->fFilename = folder + "/Model.cls";
        view = doc->MakeView();
        widget = std::make_unique<DiagramWidget>();
        view->AttachWidget(widget.get());
        // Both divisions round up, so a part-filled row or page still counts. For 500 classes, 25
        // columns by 20 rows give 8 by 8 pages; for 8,000, 100 by 80 give 30 by 30, just the upper
        // limit of the clamp.
        const int across = columnsFor(classes), down = (classes + across - 1) / across;
        doc->SetPageCount(std::int16_t(std::clamp((across * kCellWide + 576) / 577, 1, 30)),
                          std::int16_t(std::clamp((down * kCellHigh + 756) / 757, 1, 30)));
        for (int c = 0; c < classes; ++c) {
            std::unique_ptr<TDgmShape> shape = view->CreateShape(kEntityType);
            shape->SetEntryName(className(c));
            // Each box is 150 by 260 in a cell of 173 by 283, which leaves a gap of 23. The last
            // of 8,000 classes ends at 17,285 across and 22,625 down, within the 16-bit
            // coordinates; a much larger grid would overflow them.
            const auto x = std::int16_t(8 + (c % across) * kCellWide), y = std::int16_t(8 + (c / across) * kCellHigh);
            shape->fExtentRect = SRect{x, y, std::int16_t(x + kCellWide - 23), std::int16_t(y + kCellHigh - 23)};
            shape->CalcCenter();
            // The plain pointer is taken beforehand because the unique_ptr is handed to the
            // document and may be empty after the call.
            TDgmShape *added = shape.get();
            if (!doc->AddShapeToDiagram(shape, true))
                return;
            // With each shape selected, a single command covers the whole model.
            added->fIsSelected = true;
        }
        diaFile = folder + "/Model.dia";
        writeDiaModel(classes, diaFile);
        // The peer writes into its own subfolder, and the file counts do not descend into
        // subfolders, so neither side's files are counted as the other's.
        QDir(dir.path()).mkdir(QStringLiteral("dia2code"));
        ok = true;
    }
    ~Model()
    {
        // The order matters: the view lets go of the widget before the widget is deleted, the view
        // goes before its document, and the slots are emptied before the dictionary they point to
        // is freed.
        view->AttachWidget(nullptr);
        widget.reset();
        view.reset();
        doc.reset();
        ResetDocumentSlots();
        dictionary.reset();
    }
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;
};

// Every size's model stays made: the runs of all sizes and of both sides are interleaved.
std::map<int, std::unique_ptr<Model>> &models()
{
    static std::map<int, std::unique_ptr<Model>> made;
    return made;
}

Model &model(int classes)
{
    // The first lookup of a size inserts an empty pointer, which is then filled. The benchmarks
    // call this before their loops, so building a model is not part of the measured time.
    std::unique_ptr<Model> &made = models()[classes];
    if (!made)
        made = std::make_unique<Model>(classes);
    return *made;
}

// The model's dictionary is the open one, as when its diagram's window is the active one.
void makeCurrent(Model &m)
{
    // Building another size leaves that size's dictionary registered, and the runs are
    // interleaved, so a run at 500 classes may follow one at 8,000 and must put its own back.
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    RegisterDictionarySlot(m.dictionary.get(), nullptr);
    // The command's files are counted in this same folder afterwards.
    ProjectFolderPath = platform::FilePath::fromQString(m.dir.path() + "/");
    CurrentLanguage = 1;
}

int filesIn(const QString &folder, const QString &pattern)
{
    return int(QDir(folder).entryList({pattern}, QDir::Files).size());
}

void BM_ClassUnitCpp(benchmark::State &state)
{
    const int classes = int(state.range(0));
    Model &m = model(classes);
    if (!m.ok) {
        state.SkipWithError("the model was not made");
        return;
    }
    makeCurrent(m);
    for (auto _ : state) {
        // Creating the command is timed together with running it.
        TERDGenerateCode command(TERDGenerateCode::kClassUnit, *m.view, true);
        command.Doit();
    }
    // Later repetitions write the same names again, so the count stays at the number of classes
    // instead of growing.
    const int written = filesIn(m.dir.path(), QStringLiteral("*.cpp"));
    if (written != classes)
        state.SkipWithError("not every class's file was written");
    state.counters["files"] = written;
}

// Shared by the file opener that main installs, which adds one per call, and the benchmark, which
// clears and reads it.
std::size_t &filesOpened()
{
    static std::size_t opened = 0;
    return opened;
}

void BM_ClassUnitCppOpeningFiles(benchmark::State &state)
{
    const int classes = int(state.range(0));
    Model &m = model(classes);
    if (!m.ok) {
        state.SkipWithError("the model was not made");
        return;
    }
    makeCurrent(m);
    // The plain benchmark uses the same dictionary, so the option must be off again once the loop
    // ends, or the runs after this one would list files too.
    m.dictionary->fDefaults.OpenGeneratedCode = true;
    for (auto _ : state) {
        // Cleared per iteration, so the count after the loop is that of the last run alone.
        filesOpened() = 0;
        TERDGenerateCode command(TERDGenerateCode::kClassUnit, *m.view, true);
        command.Doit();
    }
    m.dictionary->fDefaults.OpenGeneratedCode = false;
    // More files than classes are accepted here, unlike in the count of written files.
    if (filesOpened() < std::size_t(classes))
        state.SkipWithError("not every class's file was listed for opening");
    state.counters["opened"] = double(filesOpened());
}

void BM_Dia2CodeCpp(benchmark::State &state)
{
    const int classes = int(state.range(0));
    Model &m = model(classes);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dia2code"));
    // Looked up before the loop, so a machine without the program reports an error instead of a
    // time.
    if (program.isEmpty()) {
        state.SkipWithError("dia2code is not installed (scripts/setup.sh bench installs it)");
        return;
    }
    const QString out = m.dir.filePath(QStringLiteral("dia2code"));
    // The peer's time runs from starting the process to its exit, including reading the Dia file,
    // whereas ours begins with the model in memory.
    for (auto _ : state) {
        QProcess dia2code;
        dia2code.start(program, {QStringLiteral("-t"), QStringLiteral("cpp"), QStringLiteral("-d"), out,
                                 QString::fromStdString(m.diaFile)});
        // The -1 lifts the default limit of 30 seconds, which a large model might exceed. The wait
        // also fails when the process could not start. After the skip the loop has to be left by
        // hand.
        if (!dia2code.waitForFinished(-1) || dia2code.exitStatus() != QProcess::NormalExit
            || dia2code.exitCode() != 0) {
            state.SkipWithError("dia2code failed");
            break;
        }
    }
    const int written = filesIn(out, QStringLiteral("*.h"));
    if (written != classes)
        state.SkipWithError("dia2code did not write every class");
    state.counters["files"] = written;
}

// Ours and the peer side by side at each size, so that both meet the same load.
void registerSize(int classes, int repetitions)
{
    // Wall time is used because the peer works in a child process, whose processor time would not
    // show in ours. With one iteration, each repetition times exactly one run.
    benchmark::RegisterBenchmark("BM_ClassUnitCpp", BM_ClassUnitCpp)
        ->Arg(classes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(repetitions);
    benchmark::RegisterBenchmark("BM_ClassUnitCppOpeningFiles", BM_ClassUnitCppOpeningFiles)
        ->Arg(classes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(repetitions);
    // The peer runs three times at 500 and 2,000 classes and once at 8,000.
    benchmark::RegisterBenchmark("BM_Dia2CodeCpp", BM_Dia2CodeCpp)
        ->Arg(classes)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(classes > 2000 ? 1 : 3);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform when the application object is made, so this has to come first. A
    // value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Replaces the opening of files by a count, so a run at 8,000 classes launches nothing.
    SetGeneratedFileOpener([](const std::string &) { ++filesOpened(); });
    registerSize(500, 7);
    registerSize(2000, 5);
    registerSize(8000, 3);
    // The pairs refer to benchmarks by name and size, as in BM_ClassUnitCpp/500, so the sizes
    // listed here must be among those registered above.
    for (const int classes : {500, 2000, 8000}) {
        const std::string size = std::to_string(classes);
        benchpair::addPair(size + " classes' C++ files against dia2code -t cpp (ms)", "BM_ClassUnitCpp/" + size,
                           "BM_Dia2CodeCpp/" + size, {}, true);
    }
    benchpair::addPair("ours, 2,000 against 500 classes (goal <= 4.5)", "BM_ClassUnitCpp/2000", "BM_ClassUnitCpp/500",
                       {}, true);
    benchpair::addPair("ours, 8,000 against 2,000 classes (goal <= 4.5)", "BM_ClassUnitCpp/8000",
                       "BM_ClassUnitCpp/2000", {}, true);
    benchpair::addPair("opening files, 2,000 against 500 classes (goal <= 4.5)", "BM_ClassUnitCppOpeningFiles/2000",
                       "BM_ClassUnitCppOpeningFiles/500", {}, true);
    benchpair::addPair("opening files, 8,000 against 2,000 classes (goal <= 4.5)", "BM_ClassUnitCppOpeningFiles/8000",
                       "BM_ClassUnitCppOpeningFiles/2000", {}, true);
    // Ours and the peer's repetitions in a random order, so that a drifting load meets both alike.
    std::vector<char *> arguments(argv, argv + argc);
    // The argument list keeps a pointer into this string, so it must stay alive and unchanged
    // until the run is over.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // A flag given by the user wins whatever its value, since just its beginning is compared: with
    // =false on the command line nothing is added.
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!chosen)
        arguments.push_back(interleave.data());
    int count = int(arguments.size());
    const int result = benchpair::run(count, arguments.data());
    models().clear(); // the windows go before the application does
    return result;
}
