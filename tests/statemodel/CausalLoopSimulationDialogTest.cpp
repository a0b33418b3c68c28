// The Causal Loop Simulation dialog on a causal loop diagram whose states and transitions have
// dictionary entries: what it collects, its variable controls, its settings kept in the document,
// the script it writes, and Reset's refusal of files it must not delete.
#include "AppTestSupport.h"
#include "ToolTestHost.h"
#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "app/services/ToolScriptServices.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/model/TDDEntry.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/ModalHelper.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/simulation/SimulationSettings.h"
#include "statemodel/simulation/TCausalLoopSimulationDlg.h"
#include "statemodel/window/TSTDView.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace causalloopsimulationdialogtest {

// What entry() writes into a dictionary entry, in the order the braces give it: {\"numeric\",
// \"15\", \"10\", \"20\"} is kind, value, minimum and maximum, with the last two left at their
// defaults. The members are bare pointers, so a string passed through c_str() has to outlive the
// call.
struct Details {
    const char *kind;
    const char *value = "";
    const char *minimum = "";
    const char *maximum = "";
    const char *read = "model";
    const char *write = "datanosave";
};

// Builds a causal loop document, its view and a registered dictionary afresh for each test, with a
// temporary folder as simulation folder. The helpers are public because the case table below calls
// them through a reference to this class, and the test classes derived from it could not reach
// protected members that way.
class CausalLoopSimulationDialogTest : public apptest::FrameFixture {
public:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // Stopped so that its ticks cannot run frame work in the middle of a test.
        frame->Timer1()->stop();
        // The dialog reads and writes its files here, which is why file() builds paths in the same
        // folder.
        CreateAppOptions().SimulationFolder = folder.path().toStdString();
        freshModel();
        // Message boxes are recorded from here on, so `seen` holds only what the test itself
        // brings up.
        boxes = std::make_unique<apptest::BoxRecorder>();
    }

    // A new causal loop document and an empty dictionary.
    void freshModel()
    {
        // The slot refers to the dictionary by bare pointer, so it is released before line-by-line
        // replacement destroys the old object. On the first call from SetUp there is none yet.
        if (dictionary)
            ReleaseDocumentSlot(dictionary.get());
        // The view was built on the document's pointer and therefore goes first.
        view.reset();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        // The simulation command is enabled for this method; the last test changes it to see the
        // command disabled.
        doc->Method = 29;
        // Nothing is read from this path; its last part, Tank.std, is what the built script names
        // as its source.
        doc->fFilename = platform::FilePath::fromFileSystem("/models/Tank.std");
        doc->SetPageCount(1, 1);
        view = std::make_unique<TSTDView>(doc.get());
        dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        // A failed ASSERT leaves only this helper, not the calling test, and ListedInDictionary
        // then stays unset.
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        doc->ListedInDictionary = true;
    }
    void TearDown() override
    {
        // Taken down against the order of building: the recorder, the dictionary after its slot,
        // the view before its document, and the frame last.
        boxes.reset();
        if (dictionary) {
            ReleaseDocumentSlot(dictionary.get());
            dictionary.reset();
        }
        view.reset();
        doc.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    // Clones a shape of the given type, names it and puts it into the document's diagram.
    // Transitions get two points and a sequence number, which is cut to one byte; other shapes are
    // all moved to the same spot, as their place does not matter here. It writes no dictionary
    // entry, so a test that wants a complete variable also calls entry().
    TDgmShape *add(std::int16_t type, const std::string &name, int sequence = 0)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        if (auto *line = dynamic_cast<TTransition *>(shape.get())) {
            line->fPointlst = NewPointlstPair(SPoint{100, 100}, SPoint{200, 100});
            line->CalcExtent();
            line->fCausalSequence = std::uint8_t(sequence);
        } else {
            shape->Move(SPoint{300, 300});
        }
        // Kept because the document may take the shape over from the pointer passed in. If adding
        // fails, the shape may die with this function, so null is returned and not a dangling
        // pointer.
        TDgmShape *raw = shape.get();
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Writes the dictionary side of a variable only. The ID can be looked up only after the entry
    // is added, and every detail is then set through it.
    void entry(const std::string &name, const Details &d)
    {
        dictionary->AddEntry(name);
        const std::int32_t id = dictionary->FindEntryID(name);
        SetEntryDetailValue(*dictionary, id, detailfield::Generate, d.kind);
        SetEntryDetailValue(*dictionary, id, detailfield::Constrain1, d.minimum);
        SetEntryDetailValue(*dictionary, id, detailfield::Constrain2, d.maximum);
        SetEntryDetailValue(*dictionary, id, detailfield::Export1, d.read);
        SetEntryDetailValue(*dictionary, id, detailfield::Export2, d.write);
        SetEntryDetailValue(*dictionary, id, detailfield::Qualifier2, "1");
        // A variable given no value gets no DataTypeCode section at all.
        if (*d.value)
            SetEntrySection(*dictionary, id, "DataTypeCode", d.value, false);
    }

    // Unlike entry(), this does both halves: it adds the transition to the diagram and describes
    // it in the dictionary under the same name, which is what ties the two together.
    void method(const std::string &name, const char *kind, const char *script, int sequence)
    {
        add(kTransitionType, name, sequence);
        dictionary->AddEntry(name);
        const std::int32_t id = dictionary->FindEntryID(name);
        SetEntryDetailValue(*dictionary, id, detailfield::Generate, kind);
        if (*script)
            SetEntrySection(*dictionary, id, "ScriptCode", script, false);
    }

    // Two variables and a method, as a user parameterises a small model.
    void tankModel()
    {
        add(kStateType, "Level");
        entry("Level", {"numeric", "15", "10", "20"});
        add(kStateType, "Open");
        entry("Open", {"boolean", "1"});
        method("Fill", "script", "%%SV\"Level = Level + 1\"", 0);
        // A control transition is in the diagram and the dictionary, yet the dialog must not count
        // it among its methods.
        method("Valve", "control", "", 0);
    }

    // Each call makes a new dialog that Init fills from the document, so opening again shows what
    // the document has kept and nothing left over from an earlier dialog.
    std::unique_ptr<TCausalLoopSimulationDlg> open()
    {
        auto dialog = std::make_unique<TCausalLoopSimulationDlg>();
        dialog->Init(*doc);
        return dialog;
    }

    std::string file(const std::string &name) const { return folder.path().toStdString() + "/" + name; }

    // The file is opened without text conversion, so carriage returns arrive as written. An
    // unreadable file gives \"<missing>\", which then shows in the failed comparison.
    static std::string read(const std::string &path)
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
    }

    // Opening for writing empties an existing file first, so the text given is all it holds.
    static void write(const std::string &path, const std::string &text)
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), qint64(text.size()));
    }

    // Declared first and so destroyed last: the folder and its files are still there while the
    // other members go.
    QTemporaryDir folder;
    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(CausalLoopSimulationDialogTest, CollectsVariablesAndMethodsButNoControlTransitions)
{
    tankModel();
    auto dialog = open();
    // The ASSERTs guard the indexing below; a model that failed to collect would otherwise be read
    // past its end.
    ASSERT_EQ(dialog->Model().error, 0) << dialog->Model().problem;
    ASSERT_EQ(dialog->Model().variables.size(), 2u);
    // The kind is followed by the limits, here minimum 10 and maximum 20.
    EXPECT_EQ(dialog->Model().variables[0].type, "numeric##10#20");
    EXPECT_EQ(dialog->Model().variables[0].value, "15");
    ASSERT_EQ(dialog->Model().methods.size(), 1u) << "the control transition is no method";
    EXPECT_EQ(dialog->Model().methods[0].name, "Fill");
    EXPECT_TRUE(dialog->RunBtn->isEnabled());
    EXPECT_EQ(dialog->VariableTable->rowCount(), 2);
    EXPECT_TRUE(boxes->seen.empty());
}

TEST_F(CausalLoopSimulationDialogTest, MissingIncompleteOrLoopingDiagramsStopTheRunWithAMessage)
{
    const struct {
        const char *name;
        std::function<void(CausalLoopSimulationDialogTest &)> make;
        const char *says;
    } cases[] = {
        {"missing entry", [](CausalLoopSimulationDialogTest &t) { t.add(kStateType, "Ghost"); },
         "Missing entry: Ghost"},
        {"no kind",
         [](CausalLoopSimulationDialogTest &t) {
             // The entry exists but no kind is set in it, which is reported differently from
             // having no entry.
             t.add(kStateType, "Bare");
             t.dictionary->AddEntry("Bare");
         },
         "Incomplete entry: Bare"},
        {"page of its own diagram",
         [](CausalLoopSimulationDialogTest &t) {
             TDgmShape *page = t.add(kPageShapeType, "Loop");
             ASSERT_NE(page, nullptr);
             // The page opens the very diagram it stands on, so following it would never end. The
             // cast to a reference throws if the shape is of another class.
             dynamic_cast<TExplodeNode &>(*page).fChildDgm = t.doc->CurrentLevel;
         },
         "leads back"},
    };
    for (const auto &c : cases) {
        // Every case starts from a new document, since the faulty shape of the case before would
        // otherwise be reported again. The tank model is complete in itself, so the message can
        // only come from what the case adds.
        freshModel();
        boxes->seen.clear();
        tankModel();
        c.make(*this);
        auto dialog = open();
        EXPECT_NE(dialog->Model().problem.find(c.says), std::string::npos) << c.name << ": " << dialog->Model().problem;
        ASSERT_FALSE(boxes->seen.empty()) << c.name;
        EXPECT_FALSE(dialog->RunBtn->isEnabled()) << c.name;
        EXPECT_FALSE(dialog->ResetBtn->isEnabled()) << c.name;
    }
}

TEST_F(CausalLoopSimulationDialogTest, TrackBarAndBooleanFollowTheSelectedVariable)
{
    tankModel();
    add(kStateType, "Flat");
    // Both limits are 0, which the dialog takes as no range, so there is nothing for the track bar
    // to span.
    entry("Flat", {"numeric", "3", "0", "0"});
    auto dialog = open();
    // isVisible() is true only when the window itself is shown, so the checks below need this.
    dialog->show();
    dialog->VariableTable->setCurrentCell(0, 1);
    EXPECT_TRUE(dialog->VariableTrackBar->isVisible());
    // The bar has 40 steps over the range: (15 - 10) / (20 - 10) * 40 = 20. Moved to 40 it gives
    // the maximum, 20, as the cell then shows.
    EXPECT_EQ(dialog->VariableTrackBar->value(), 20) << "15 between 10 and 20";
    EXPECT_FALSE(dialog->BooleanGroup->isVisible());
    dialog->VariableTrackBar->setValue(40);
    EXPECT_EQ(dialog->VariableTable->item(0, 1)->text(), QStringLiteral("20"));

    dialog->VariableTable->setCurrentCell(1, 1);
    EXPECT_FALSE(dialog->VariableTrackBar->isVisible());
    EXPECT_TRUE(dialog->BooleanGroup->isVisible());
    EXPECT_TRUE(dialog->TrueRadio->isChecked());
    // The radio buttons write 1 and 0 into the value cell, not words.
    dialog->FalseRadio->setChecked(true);
    EXPECT_EQ(dialog->VariableTable->item(1, 1)->text(), QStringLiteral("0"));

    dialog->VariableTable->setCurrentCell(2, 1);
    EXPECT_FALSE(dialog->VariableTrackBar->isVisible()) << "minimum and maximum both 0";

    // The table's values are the run's initial values; the dictionary keeps its own.
    dialog->ApplyVariableTable();
    EXPECT_EQ(dialog->Model().variables[0].value, "20");
    // The temporary bool only gives the call a place for its flag; it lives to the end of this
    // statement and is not looked at.
    EXPECT_EQ(GetEntrySection(*dictionary, dictionary->FindEntryID("Level"), "DataTypeCode", *std::make_unique<bool>()),
              "15");
}

TEST_F(CausalLoopSimulationDialogTest, IncrementCountIsLimitedAndTheBuildWritesItsScript)
{
    tankModel();
    auto dialog = open();
    dialog->IncrementCountEdit->setText(QStringLiteral("5000"));
    // The handler is called directly, as the edit's change would; 5000 is cut to 1000 with a
    // single message.
    dialog->IncrementCountEditChange();
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find("limited to an increment count of 1000"), std::string::npos);
    EXPECT_EQ(dialog->IncrementCountEdit->text(), QStringLiteral("1000"));

    dialog->IncrementCountEdit->setText(QStringLiteral("1"));
    EXPECT_FALSE(dialog->SimScriptBtn->isEnabled());
    // A count of 1 is raised to 2 by the build itself, and the edit shows the corrected number.
    ASSERT_TRUE(dialog->BuildSimulationScript(false));
    EXPECT_EQ(dialog->IncrementCountEdit->text(), QStringLiteral("2"));
    EXPECT_TRUE(dialog->SimScriptBtn->isEnabled());
    const std::string script = read(file("Simulation.hs"));
    // The script carries one more than the count in the edit: 2 gives 3.
    EXPECT_NE(script.find("%%SV\"IncrementCount = 3\"\r"), std::string::npos);
    EXPECT_NE(script.find("from causal loop diagram 'Tank.std'"), std::string::npos);
    // Lines of the script end in a carriage return alone.
    EXPECT_EQ(script.find('\n'), std::string::npos);
}

// The script built from a model may have come with the model: it runs as a document's script, whose
// programs are asked for first, never as one the user wrote.
class RecordingSimulationRun : public ToolScriptRun {
public:
    // Keeps references to the test's own list and counter, so these must outlive the run; the
    // dialog owns the run object, and the results are still readable after it is gone.
    RecordingSimulationRun(std::string folder, std::vector<std::string> &askedFor, int &runs)
        : folder_(std::move(folder)), askedFor_(askedFor), runs_(runs)
    {}
    std::string InitStructures() override { return folder_; }
    // Only counts the call; no script is executed.
    void GenerateReport() override { ++runs_; }
    void AskBeforeProgramsOf(const std::string &documentPath) override { askedFor_.push_back(documentPath); }

private:
    std::string folder_;
    std::vector<std::string> &askedFor_;
    int &runs_;
};

TEST_F(CausalLoopSimulationDialogTest, TheBuiltScriptRunsAsADocumentsScriptThatAsksBeforePrograms)
{
    tankModel();
    std::vector<std::string> askedFor;
    int runs = 0;
    ToolTestHost host;
    host.projectFolder = folder.path().toStdString();
    // The maker captures the test's locals by reference, so it is unregistered again before they
    // go out of scope.
    ToolScriptHooks.MakeToolScriptRun.Replace(
        [&] { return std::make_unique<RecordingSimulationRun>(folder.path().toStdString() + "/", askedFor, runs); });
    auto dialog = open();
    dialog->BuildAndRunRadio->setChecked(true);
    dialog->RunBtnClick();
    ToolScriptHooks.MakeToolScriptRun.Unregister();
    EXPECT_EQ(runs, 1);
    // Comparing the whole list checks both the path and that it was announced exactly once.
    EXPECT_EQ(askedFor, std::vector<std::string>{file("Simulation.hs")});
}

TEST_F(CausalLoopSimulationDialogTest, StoppedBuildKeepsThePreviousScript)
{
    tankModel();
    write(file("Simulation.hs"), "previous");
    // This helper exists, so the build can only stop at the completion script.
    write(file("Step.hs"), "");
    auto dialog = open();
    dialog->HelperScriptsCheckBox->setChecked(true);
    dialog->IterationScriptComboBox->setCurrentText(QStringLiteral("Step.hs"));
    // Added by hand so that it can be chosen although no such file is in the folder.
    dialog->CompletionScriptComboBox->addItem(QStringLiteral("Gone.hs"));
    dialog->CompletionScriptComboBox->setCurrentText(QStringLiteral("Gone.hs"));
    EXPECT_FALSE(dialog->BuildSimulationScript(false));
    ASSERT_FALSE(boxes->seen.empty());
    EXPECT_NE(boxes->seen.back().text.find("helper script is missing: Gone.hs"), std::string::npos);
    // The old text must survive, so a build that stops may not have touched the script file.
    EXPECT_EQ(read(file("Simulation.hs")), "previous");
}

TEST_F(CausalLoopSimulationDialogTest, SettingsReachTheDocumentOnlyThroughDone)
{
    tankModel();
    auto dialog = open();
    EXPECT_TRUE(dialog->BuildAndRunRadio->isChecked());
    dialog->StartTimeEdit->setText(QStringLiteral("2"));
    dialog->TimeUnitEdit->setText(QStringLiteral("Day"));
    dialog->BuildRadio->setChecked(true);
    dialog->DebugCheckBox->setChecked(true);
    // The dialog goes away without OKBtnClick, the only step here that stores settings.
    dialog.reset();
    EXPECT_TRUE(doc->SimulationData.empty()) << "closed without Done";

    const std::int16_t changes = doc->fChangeCount;
    dialog = open();
    dialog->StartTimeEdit->setText(QStringLiteral("2"));
    dialog->TimeUnitEdit->setText(QStringLiteral("Day"));
    dialog->BuildRadio->setChecked(true);
    dialog->DebugCheckBox->setChecked(true);
    dialog->OKBtnClick();
    EXPECT_NE(doc->fChangeCount, changes);
    SimulationSettings stored;
    std::string problem;
    ASSERT_TRUE(LoadSimulationSettings(doc->SimulationData, stored, problem)) << problem;
    EXPECT_EQ(stored.fSimStartTime, "2");
    // The number 1 belongs to the Build button chosen above.
    EXPECT_EQ(stored.fSimBuildAndRun, 1);

    dialog = open();
    EXPECT_EQ(dialog->StartTimeEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->TimeUnitEdit->text(), QStringLiteral("Day"));
    EXPECT_TRUE(dialog->BuildRadio->isChecked());
    EXPECT_TRUE(dialog->DebugCheckBox->isChecked());
    // Settings read from the document and shown in the controls must come out of them unchanged.
    EXPECT_EQ(dialog->CurrentSettings(), stored);
}

TEST_F(CausalLoopSimulationDialogTest, ResetDeletesOnlyWhatLiesInTheFolderAndIsNoInput)
{
    QTemporaryDir elsewhere;
    const std::string outside = elsewhere.path().toStdString() + "/Keep.data";
    tankModel();
    add(kStateType, "Speed");
    // The last two values are the files a variable is read from and written to. Speed writes
    // inside the folder, Mass outside it, and Load writes the file it also reads, so only Speed's
    // file may be deleted.
    entry("Speed", {"numeric", "1", "0", "0", "model", "Final.data"});
    add(kStateType, "Mass");
    entry("Mass", {"numeric", "1", "0", "0", "model", outside.c_str()});
    add(kStateType, "Load");
    entry("Load", {"numeric", "1", "0", "0", "Inputs.data", "Inputs.data"});
    // All four files exist before Reset, so a missing one afterwards was deleted by it. No entry
    // names \"Simulation Output.data\", yet Reset removes it as well.
    for (const std::string &path : {file("Simulation Output.data"), file("Final.data"), file("Inputs.data"), outside})
        write(path, "<DataFile/>");

    auto dialog = open();
    ASSERT_EQ(dialog->Model().error, 0) << dialog->Model().problem;
    boxes->seen.clear();
    dialog->ResetBtnClick();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("Simulation Output.data"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("Final.data"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file("Inputs.data"))));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outside)));
    // Both refusals are gathered in one message.
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find(outside), std::string::npos);
    EXPECT_NE(boxes->seen[0].text.find("Inputs.data"), std::string::npos);
}

// A name typed in the File Name dialog whose Windows-1252 bytes happen to be valid UTF-8 makes the
// file of that name, and the settings, saved and read again, still name it.
TEST_F(CausalLoopSimulationDialogTest, TypedNamesWhoseBytesLookLikeUTF8NameTheirFiles)
{
    tankModel();
    // In Windows-1252 the first name ends in the bytes DF 93 and the second starts with C2 AE;
    // each pair is also one valid UTF-8 letter. Code that guessed the encoding would read C2 AE as
    // the registered sign alone and make a file of another name.
    for (const QString &name : {QStringLiteral("Gru\u00df\u201c"), QStringLiteral("\u00c2\u00ae Brand")}) {
        std::string typed = platform::toCp1252(name);
        // The setter returns the asker it replaces, which is put back once the file is made; the
        // lambda refers to `typed`, which ends with the round.
        const SimulationFileNameAsker kept = SetSimulationFileNameAsker(
            [&typed](const std::string &, std::string &answer) {
                answer = typed;
                return true;
            });
        const QString output = name + QStringLiteral(".data");
        auto dialog = open();
        dialog->OutputFileComboBox->setCurrentIndex(0); // Create New File
        // Set before the click, because the click opens the editor as a modal window and does not
        // return until it is closed.
        OnNextModal([](QWidget *editor) { static_cast<QDialog *>(editor)->reject(); });
        dialog->OutputFileBtnClick();
        SetSimulationFileNameAsker(kept);
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).contains(output)) << name.toStdString();
        EXPECT_EQ(dialog->OutputFileComboBox->currentText(), output);
        dialog->OKBtnClick();
        dialog.reset();
        dialog = open();
        EXPECT_EQ(dialog->OutputFileComboBox->currentText(), output) << name.toStdString();
        // This also clears the folder of the file before the next name is tried.
        dialog->ResetBtnClick();
        EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Files).contains(output)) << "Reset deletes the file itself";
    }
}

// The simulation's files named beyond Windows-1252 are the files on disk: a new output file, a chart
// made from the dialog, the built script, the settings kept in the document, and Reset all name the
// file with the typed letters, never one named after their character references.
TEST_F(CausalLoopSimulationDialogTest, FilesNamedBeyondWindows1252AreTheFilesOnDisk)
{
    tankModel();
    const QString output = QStringLiteral("Вихід Ελλάδα 😀.data");
    const QString chart = QStringLiteral("Графік 你好.chrt");
    // The File Name dialog gives what was typed as stored text.
    std::deque<std::string> typed{platform::toCp1252(QStringLiteral("Вихід Ελλάδα 😀")),
                                  platform::toCp1252(QStringLiteral("Графік 你好"))};
    // Answers are handed out in order, first the output file and then the chart. Once they are
    // used up it returns false, as if the question had been cancelled.
    const SimulationFileNameAsker kept = SetSimulationFileNameAsker([&typed](const std::string &, std::string &name) {
        if (typed.empty())
            return false;
        name = typed.front();
        typed.pop_front();
        return true;
    });
    const auto files = [this] { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); };

    auto dialog = open();
    dialog->OutputFileComboBox->setCurrentIndex(0); // Create New File
    OnNextModal([](QWidget *editor) { static_cast<QDialog *>(editor)->reject(); });
    dialog->OutputFileBtnClick();
    EXPECT_EQ(files(), QStringList{output});
    EXPECT_EQ(dialog->OutputFileComboBox->currentText(), output);

    ASSERT_TRUE(dialog->BuildSimulationScript(false));
    const std::string script = read(file("Simulation.hs"));
    // The script is Windows-1252 text: it names the file as such text records it.
    EXPECT_NE(script.find(platform::FilePath::fromQString(folder.filePath(output)).inMessage()), std::string::npos)
        << "the script writes the output file by its name";

    OnNextModal([&output](QWidget *modal) {
        auto *builder = qobject_cast<TChartBuilderDlg *>(modal);
        ASSERT_NE(builder, nullptr);
        // Setting the index is followed by a direct call of the change handler, so the builder
        // takes up the file before OK is clicked.
        builder->DataFileComboBox->setCurrentIndex(builder->DataFileComboBox->findText(output));
        builder->DataFileComboBoxChange();
        builder->OKBtn->click();
    });
    dialog->ChartBtnClick();
    // The tab shows the chart's name without its extension.
    EXPECT_EQ(dialog->TabControl->tabText(0), QStringLiteral("Графік 你好"));
    dialog->OKBtnClick();
    dialog.reset();
    // The list is sorted by name, Latin before Cyrillic. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Simulation.hs"), output, chart}));

    // Reopened from the document's settings: the same files, and Reset deletes the output file itself.
    dialog = open();
    EXPECT_EQ(dialog->OutputFileComboBox->currentText(), output);
    EXPECT_EQ(dialog->TabControl->tabText(0), QStringLiteral("Графік 你好"));
    dialog->ResetBtnClick();
    // Reset takes the output file only; the built script and the chart remain.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("Simulation.hs"), chart}));
    SetSimulationFileNameAsker(kept);
}

TEST_F(CausalLoopSimulationDialogTest, SimulationCommandNeedsACausalLoopAndADictionary)
{
    // Gives false for a missing frame or menu item too, so the first check also proves that the
    // item exists.
    const auto enabled = [] {
        const QAction *item = FrameForm ? FrameForm->MenuItemForCommand(554) : nullptr;
        return item && item->isEnabled();
    };
    // The item is enabled or disabled by DoSetupMenus, so it is called after every change before
    // looking.
    view->DoSetupMenus();
    EXPECT_TRUE(enabled());
    doc->Method = 13;
    view->DoSetupMenus();
    EXPECT_FALSE(enabled());
    // Put back so that the missing dictionary is the only difference in the last check.
    doc->Method = 29;
    // Releasing the slot is enough to disable the command, though the dictionary object still
    // exists and the document is still marked as listed.
    ReleaseDocumentSlot(dictionary.get());
    view->DoSetupMenus();
    EXPECT_FALSE(enabled());
}

} // namespace causalloopsimulationdialogtest
