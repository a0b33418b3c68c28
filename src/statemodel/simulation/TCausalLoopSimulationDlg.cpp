/*
 * Lets the user edit a causal loop simulation's settings, build its script, run it and look at the
 * charts drawn from its data. Init loads the stored text and the model and fills the controls,
 * which hold the working state until CurrentSettings reads them back; the document's settings text
 * changes only when Done is clicked. Chart names have no control of their own and live in
 * fSettings. A run copies the value table into fModel, writes the built script to the simulation
 * folder and hands it to the tool runner, after which lists and chart are read from disk again.
 * fFilling is raised while code fills the controls, so that their signals are not taken for input.
 */
#include "statemodel/simulation/TCausalLoopSimulationDlg.h"

#include "app/clipboard/TClipboardForm.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "app/options/OptionFile.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/ToolWindowServices.h"
#include "app/tools/ToolCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/codesettings/TScriptEditDlg.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/SaveFile.h"
#include "runtime/files/FileOperations.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/charts/TDrawChartImage.h"
#include "scripting/datafiles/DataFileEditorDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"
#include "scripting/datafiles/TManageDataFilesDlg.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/simulation/SimulationReset.h"
#include "statemodel/simulation/SimulationScript.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr MessageNumber kLimitMessage = 2862;
constexpr MessageNumber kChartTooBig = 2852;
// The slider has 40 steps and so 41 positions, 0 to 40. ShowVariableControl and
// VariableTrackBarChange both scale by this number and must agree on it.
constexpr int kTrackSteps = 40;
constexpr const char *kScriptFileLabel =
    "Script files are stored in the Simulation folder.  The Simulation folder location is configured on the "
    "Preferences dialog.  Existing files can be reopened by selecting the file name from the drop down list and "
    "clicking the Edit button.";

QString toQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string fromQ(const QString &text)
{
    return platform::toCp1252(text);
}

using platform::FilePath;

// The settings and the lists name the folder's files as stored text, where a letter beyond
// Windows-1252 is a character reference: the file itself is named with the letters.
FilePath fileOf(const FilePath &folder, const std::string &name)
{
    return folder / FilePath::fromRecorded(name);
}

// A file name (typed and made a file of the folder) as the settings keep it; empty when no record
// can hold it.
std::string storedName(const FilePath &fileName)
{
    return fileName.recorded().value_or(std::string());
}

// A file name the settings keep, as the lists and tabs show it.
QString shownName(const std::string &stored)
{
    return FilePath::fromRecorded(stored).toQString();
}

// The display takes its text from two globals, so CustomMessage and LastError must both be set
// before ShowLastError is called.
void showCustom(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
}

// The name is put straight after the numbered message's text, with nothing between them, and the
// whole is shown as a custom message.
void showNumbered(MessageNumber number, const std::string &name)
{
    std::string text;
    GetMessageText(number, text);
    showCustom(text + name);
}

// Cuts at the last dot only: "a.b.data" becomes "a.b", and a name without a dot comes back
// unchanged.
std::string withoutExtension(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A bare name of the folder: a stored name with a folder part is no file of the folder.
bool isBareName(const std::string &name)
{
    // The colon is refused along with both slashes, so a name with a drive such as "C:x.hs"
    // doesn't count as bare; "." and ".." are folders, not files.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..";
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads as 0.3. The number is
// written by the rules of the default locale.
std::string numberText(double value)
{
    return fromQ(QLocale().toString(value, 'g', 15));
}

// Looks for the shown form of the name, whole and with its case. When there is no such entry
// findText gives -1, which leaves the list with nothing selected; FillDataFileLists and
// CurrentSettings test for that state.
void selectText(QComboBox *list, const std::string &name)
{
    list->setCurrentIndex(list->findText(shownName(name), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// The way back from selectText: the shown entry becomes stored text again. Empty means that
// nothing is selected or that no record can hold the name.
std::string listText(const QComboBox *list)
{
    return list->currentIndex() < 0 ? std::string() : storedName(FilePath::fromQString(list->currentText()));
}

// Both ways of failing show their own message, so a caller that gets false has only to stop.
bool writeBytes(const FilePath &path, const std::string &bytes)
{
    platform::SaveFile file(path.toQString());
    if (!file.open(QIODevice::WriteOnly)) {
        showCustom("FILE ERROR" + MessageSeparator + "Unable to write file: " + path.inMessage());
        return false;
    }
    file.write(bytes.data(), qint64(bytes.size()));
    // The outcome is known only here: opening and writing alone don't count as success.
    if (!platform::commitSaveFile(file)) {
        showCustom("FILE ERROR" + MessageSeparator + "Unable to write file: " + path.inMessage());
        return false;
    }
    return true;
}

} // namespace

TCausalLoopSimulationDlg::TCausalLoopSimulationDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CausalLoopSimulationDlg"));
    setWindowTitle(QStringLiteral("Causal Loop Simulation"));
    buildControls();
}

TCausalLoopSimulationDlg::~TCausalLoopSimulationDlg() = default;

// Creates and lays out the controls, settings on the left and chart on the right. The signals are
// connected last, so changes made during construction, such as the first tab becoming current,
// reach no handler while no document is set.
void TCausalLoopSimulationDlg::buildControls()
{
    // Returns a plain QWidget pointer, which is why each use casts the result back to the type it
    // has just created.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 0);

    auto *grid = new QGridLayout;
    left->addLayout(grid);
    // Shared by reference with the two lambdas below, each of which moves it on by one, so the
    // order of the calls is the order of the rows.
    int row = 0;
    auto edit = [&](const char *caption, const char *name) {
        auto *field = static_cast<QLineEdit *>(named(new QLineEdit, name));
        auto *label = new QLabel(QString::fromLatin1(caption));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 2);
        ++row;
        return field;
    };
    StartTimeEdit = edit("Start Time:", "StartTimeEdit");
    TimeIncrementEdit = edit("Time Increment:", "TimeIncrementEdit");
    TimeUnitEdit = edit("Time Unit:", "TimeUnitEdit");
    IncrementCountEdit = edit("Increment Count:", "IncrementCountEdit");
    // Gives back the list and sets the button through the reference. Rows marked as helper also
    // put their label, list and button in fHelperRows, so that showHelperScripts can hide a row as
    // a whole.
    auto fileRow = [&](const char *caption, const char *listName, const char *buttonName, QPushButton *&button,
                       bool helper) {
        auto *list = static_cast<QComboBox *>(named(new QComboBox, listName));
        list->setMinimumContentsLength(18);
        button = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Edit")), buttonName));
        auto *label = new QLabel(QString::fromLatin1(caption));
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        grid->addWidget(button, row, 2);
        if (helper)
            fHelperRows << label << list << button;
        ++row;
        return list;
    };
    OutputFileComboBox = fileRow("Output File:", "OutputFileComboBox", "OutputFileBtn", OutputFileBtn, false);
    DataFileComboBox = fileRow("Data File:", "DataFileComboBox", "DataFileBtn", DataFileBtn, false);
    HelperScriptsCheckBox = static_cast<QCheckBox *>(
        named(new QCheckBox(QStringLiteral("Helper Scripts")), "HelperScriptsCheckBox"));
    grid->addWidget(HelperScriptsCheckBox, row++, 0, 1, 3);
    InitializationScriptComboBox = fileRow("Initialization:", "InitializationScriptComboBox", "InitializationScriptBtn",
                                           InitializationScriptBtn, true);
    IterationScriptComboBox = fileRow("Iteration:", "IterationScriptComboBox", "IterationScriptBtn", IterationScriptBtn,
                                      true);
    CompletionScriptComboBox = fileRow("Completion:", "CompletionScriptComboBox", "CompletionScriptBtn",
                                       CompletionScriptBtn, true);

    auto *options = new QGroupBox(QStringLiteral("Run Options"));
    options->setObjectName(QStringLiteral("RunOptionsGroup"));
    auto *optionLayout = new QVBoxLayout(options);
    BuildRadio = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Build Simulation")), "BuildRadio"));
    RunRadio = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("Run Simulation")), "RunRadio"));
    BuildAndRunRadio = static_cast<QRadioButton *>(
        named(new QRadioButton(QStringLiteral("Build && Run")), "BuildAndRunRadio"));
    DebugCheckBox = static_cast<QCheckBox *>(named(new QCheckBox(QStringLiteral("Debug Simulation")), "DebugCheckBox"));
    for (QWidget *w : {static_cast<QWidget *>(BuildRadio), static_cast<QWidget *>(RunRadio),
                       static_cast<QWidget *>(BuildAndRunRadio), static_cast<QWidget *>(DebugCheckBox)})
        optionLayout->addWidget(w);
    left->addWidget(options);

    VariablesLabel = new QLabel(QStringLiteral("Variables:"));
    VariablesLabel->setObjectName(QStringLiteral("VariablesLabel"));
    left->addWidget(VariablesLabel);
    VariableTable = static_cast<QTableWidget *>(named(new QTableWidget(0, 2), "VariableTable"));
    VariableTable->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    VariableTable->verticalHeader()->hide();
    VariableTable->horizontalHeader()->setStretchLastSection(true);
    VariableTable->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(VariableTable, 1);
    VariableTrackBar = static_cast<QSlider *>(named(new QSlider(Qt::Horizontal), "VariableTrackBar"));
    VariableTrackBar->setRange(0, kTrackSteps);
    left->addWidget(VariableTrackBar);
    BooleanGroup = static_cast<QGroupBox *>(named(new QGroupBox(QStringLiteral("Boolean State")), "BooleanGroup"));
    auto *booleanLayout = new QHBoxLayout(BooleanGroup);
    FalseRadio = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("FALSE")), "FalseRadio"));
    TrueRadio = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("TRUE")), "TrueRadio"));
    booleanLayout->addWidget(FalseRadio);
    booleanLayout->addWidget(TrueRadio);
    left->addWidget(BooleanGroup);

    auto *buttons = new QHBoxLayout;
    SimScriptBtn = static_cast<QPushButton *>(
        named(new QPushButton(QStringLiteral("Simulation Script")), "SimScriptBtn"));
    ResetBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Reset")), "ResetBtn"));
    RunBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Run")), "RunBtn"));
    DoneBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Done")), "DoneBtn"));
    for (QPushButton *b : {SimScriptBtn, ResetBtn, RunBtn, DoneBtn})
        buttons->addWidget(b);
    left->addLayout(buttons);

    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);
    TabControl = static_cast<QTabBar *>(named(new QTabBar, "TabControl"));
    for (int i = 1; i <= kSimulationChartPages; ++i)
        TabControl->addTab(QString::number(i));
    right->addWidget(TabControl);
    ScrollBox = static_cast<QScrollArea *>(named(new QScrollArea, "ScrollBox"));
    ChartImage = static_cast<QLabel *>(named(new QLabel, "ChartImage"));
    ChartImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A scroll area doesn't resize its widget by default, so ShowChart has to size the label to
    // each new picture itself.
    ScrollBox->setWidget(ChartImage);
    ScrollBox->setMinimumSize(520, 380);
    right->addWidget(ScrollBox, 1);
    auto *chartButtons = new QHBoxLayout;
    ChartBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Chart")), "ChartBtn"));
    CopyBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Copy")), "CopyBtn"));
    PrintBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Print")), "PrintBtn"));
    ImageBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Image")), "ImageBtn"));
    ManageBtn = static_cast<QPushButton *>(named(new QPushButton(QStringLiteral("Manage")), "ManageBtn"));
    for (QPushButton *b : {ChartBtn, CopyBtn, PrintBtn, ImageBtn, ManageBtn})
        chartButtons->addWidget(b);
    right->addLayout(chartButtons);

    connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
    connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(); });
    connect(DoneBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(SimScriptBtn, &QPushButton::clicked, this, [this] { SimScriptBtnClick(); });
    connect(OutputFileBtn, &QPushButton::clicked, this, [this] { OutputFileBtnClick(); });
    connect(DataFileBtn, &QPushButton::clicked, this, [this] { DataFileBtnClick(); });
    connect(InitializationScriptBtn, &QPushButton::clicked, this, [this] { InitializationScriptBtnClick(); });
    connect(IterationScriptBtn, &QPushButton::clicked, this, [this] { IterationScriptBtnClick(); });
    connect(CompletionScriptBtn, &QPushButton::clicked, this, [this] { CompletionScriptBtnClick(); });
    // currentCellChanged follows the keyboard as well as the mouse, so the slider or the radio
    // buttons fit the row however it was reached.
    connect(VariableTable, &QTableWidget::currentCellChanged, this, [this] { VariableTableClick(); });
    connect(VariableTrackBar, &QSlider::valueChanged, this, [this] { VariableTrackBarChange(); });
    // One connection is enough: the two buttons share a group box and exclude each other, so
    // choosing either one toggles FALSE. Connecting both would run the handler twice for each
    // change.
    connect(FalseRadio, &QRadioButton::toggled, this, [this] { VariableBooleanChanged(); });
    // textEdited is sent for typing only, not for setText, so the handler can correct the field
    // without calling itself, and filling the dialog raises no limit message.
    connect(IncrementCountEdit, &QLineEdit::textEdited, this, [this] { IncrementCountEditChange(); });
    connect(HelperScriptsCheckBox, &QCheckBox::toggled, this, [this] { HelperScriptsBtnClick(); });
    connect(TabControl, &QTabBar::currentChanged, this, [this] { TabControlChange(); });
    connect(ChartBtn, &QPushButton::clicked, this, [this] { ChartBtnClick(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { ClipboardBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ImageBtn, &QPushButton::clicked, this, [this] { ImageFileBtnClick(); });
    connect(ManageBtn, &QPushButton::clicked, this, [this] { ManageBtnClick(); });
}

// Opening -------------------------------------------------------------------------------------------

void TCausalLoopSimulationDlg::Init(TSTDDoc &document)
{
    if (App)
        App->CommitLastCommand();
    fSTDDoc = &document;
    fDataDoc = CurrentDictionary();
    // The order of the next steps matters. FillDataFileLists needs the loaded settings and the
    // folder name, FillScriptLists needs the folder name, and fillFromSettings at the end can
    // select only names that the lists already hold.
    loadSettings();
    fDirectoryName = SimulationFolder().appended("/");
    FillDataFileLists();
    FillScriptLists();
    SimScriptBtn->setEnabled(fileInFolder(kSimulationScriptName));

    LastError = 0;
    fModel = fDataDoc ? CollectSimulationModel(document, *fDataDoc) : SimulationModel();
    // A missing dictionary is turned into a model error, so it takes the same path as a model that
    // could not be collected: the message is shown and Run and Reset are disabled, while settings,
    // files and charts can still be edited.
    if (!fDataDoc) {
        fModel.error = kCustomMessage;
        fModel.problem = "SIMULATION ERROR" + MessageSeparator + "A simulation needs an open dictionary.";
    }
    // Selecting the first cell below would otherwise call ShowVariableControl in the middle of the
    // filling; it is called once, after the flag is down.
    fFilling = true;
    VariableTable->setRowCount(0);
    if (fModel.error != 0) {
        showCustom(fModel.problem);
        ResetBtn->setEnabled(false);
        RunBtn->setEnabled(false);
    } else {
        for (const SimulationVariable &v : fModel.variables) {
            // Only variables read from the "model" and of these three kinds get a row. The others
            // stay in fModel and go into the script input with the values they were collected
            // with.
            const std::string kind = v.kind();
            if (v.readData != "model" || (kind != "numeric" && kind != "string" && kind != "boolean"))
                continue;
            const int r = VariableTable->rowCount();
            VariableTable->insertRow(r);
            auto *name = new QTableWidgetItem(toQ(v.name));
            // The name is the key by which a row finds its variable again, so it must not be
            // edited.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            VariableTable->setItem(r, 0, name);
            VariableTable->setItem(r, 1, new QTableWidgetItem(toQ(v.value)));
        }
    }
    const bool any = VariableTable->rowCount() > 0;
    VariablesLabel->setVisible(any);
    VariableTable->setVisible(any);
    if (any)
        VariableTable->setCurrentCell(0, 1);
    fFilling = false;
    ShowVariableControl();
    fillFromSettings();
}

// A problem is reported but doesn't stop the opening: fSettings then holds defaults for whatever
// could not be read.
void TCausalLoopSimulationDlg::loadSettings()
{
    std::string problem;
    if (!LoadSimulationSettings(fSTDDoc->SimulationData, fSettings, problem))
        showCustom("SIMULATION SETTINGS" + MessageSeparator + problem);
}

// Start time, increment and count show their usual value when stored empty, while an empty time
// unit stays empty. A stored file that is not in its list leaves that list without a selection.
void TCausalLoopSimulationDlg::fillFromSettings()
{
    fFilling = true;
    const SimulationSettings &s = fSettings;
    StartTimeEdit->setText(toQ(s.fSimStartTime.empty() ? "0.0" : s.fSimStartTime));
    TimeIncrementEdit->setText(toQ(s.fSimTimeIncrement.empty() ? "1" : s.fSimTimeIncrement));
    TimeUnitEdit->setText(toQ(s.fSimTimeUnit));
    IncrementCountEdit->setText(toQ(s.fSimIncrementCount.empty() ? "10" : s.fSimIncrementCount));
    selectText(OutputFileComboBox, s.fSimOutputFile);
    selectText(DataFileComboBox, s.fSimDataFile);
    selectText(InitializationScriptComboBox, s.fSimInitializationScript);
    selectText(IterationScriptComboBox, s.fSimIterationScript);
    selectText(CompletionScriptComboBox, s.fSimCompletionScript);
    (s.fSimBuildAndRun == 1 ? BuildRadio : s.fSimBuildAndRun == 2 ? RunRadio : BuildAndRunRadio)->setChecked(true);
    DebugCheckBox->setChecked(s.fSimDebug);
    HelperScriptsCheckBox->setChecked(s.fSimHelperScripts);
    fFilling = false;
    LabelChartTabs();
    // Called directly because the check box's signal is ignored during filling, and isn't sent at
    // all when its state doesn't change.
    showHelperScripts();
}

SimulationSettings TCausalLoopSimulationDlg::CurrentSettings() const
{
    // Starts from the held settings so that the chart names, which no field or list shows, are
    // carried along.
    SimulationSettings s = fSettings;
    s.fSimStartTime = fromQ(StartTimeEdit->text());
    s.fSimTimeIncrement = fromQ(TimeIncrementEdit->text());
    s.fSimTimeUnit = fromQ(TimeUnitEdit->text());
    s.fSimIncrementCount = fromQ(IncrementCountEdit->text());
    // With nothing selected, the output file keeps its stored name; the other four lists give an
    // empty text then.
    s.fSimOutputFile = OutputFileComboBox->currentIndex() < 0 ? fSettings.fSimOutputFile : listText(OutputFileComboBox);
    s.fSimDataFile = listText(DataFileComboBox);
    s.fSimInitializationScript = listText(InitializationScriptComboBox);
    s.fSimIterationScript = listText(IterationScriptComboBox);
    s.fSimCompletionScript = listText(CompletionScriptComboBox);
    s.fSimBuildAndRun = BuildRadio->isChecked() ? 1 : RunRadio->isChecked() ? 2 : 3;
    s.fSimDebug = DebugCheckBox->isChecked();
    s.fSimHelperScripts = HelperScriptsCheckBox->isChecked();
    return s;
}

bool TCausalLoopSimulationDlg::fileInFolder(const std::string &name) const
{
    // The name is tested before a path is made from it, so an empty name or one with a folder part
    // is answered with false. The disk is asked on each call, so the answer follows files that
    // come and go while the dialog is open.
    return isBareName(name) && QFileInfo(fileOf(fDirectoryName, name).toQString()).isFile();
}

// Variables --------------------------------------------------------------------------------------------

int TCausalLoopSimulationDlg::SelectedStateIndex() const
{
    // Rows and model indexes differ because Init leaves variables out: row 0 may be the model's
    // fourth variable. The row is therefore matched by name, the first match counts, and -1 means
    // that no row or no variable was found.
    const int row = VariableTable->currentRow();
    if (row < 0 || !VariableTable->item(row, 0))
        return -1;
    const std::string name = fromQ(VariableTable->item(row, 0)->text());
    for (std::size_t i = 0; i < fModel.variables.size(); ++i)
        if (fModel.variables[i].name == name)
            return int(i);
    return -1;
}

void TCausalLoopSimulationDlg::ShowVariableControl()
{
    // Shows the slider for a numeric variable with a range, the two buttons for a boolean, and
    // neither for anything else or when no row is selected.
    const int index = SelectedStateIndex();
    bool track = false, boolean = false;
    if (index >= 0) {
        const SimulationVariable &v = fModel.variables[std::size_t(index)];
        const std::string kind = v.kind();
        const int row = VariableTable->currentRow();
        // The cell is read before the model's value, since edits reach fModel only when
        // ApplyVariableTable runs.
        const std::string value = VariableTable->item(row, 1) ? fromQ(VariableTable->item(row, 1)->text()) : v.value;
        fFilling = true;
        if (kind == "numeric") {
            const double minimum = SimulationNumber(v.typeField(2));
            const double maximum = SimulationNumber(v.typeField(3));
            // Type fields 2 and 3 are the limits. Both zero counts as no range; equal limits would
            // also make the division below one by zero.
            if (!(minimum == 0 && maximum == 0) && minimum != maximum) {
                track = true;
                // With limits 10 and 30, the value 15 gives 5 / 20 * 40 = position 10, and 15.7
                // gives 11.4, cut to 11. A value of 50 would give 80 and is held at 40, so a value
                // outside the limits rests at an end of the slider.
                const double position = std::trunc((SimulationNumber(value) - minimum) / (maximum - minimum)
                                                   * kTrackSteps);
                VariableTrackBar->setValue(int(std::clamp(position, 0.0, double(kTrackSteps))));
            }
        } else if (kind == "boolean") {
            // Only the exact text "0" selects FALSE; anything else, an empty cell included, shows
            // as TRUE.
            boolean = true;
            (value == "0" ? FalseRadio : TrueRadio)->setChecked(true);
        }
        fFilling = false;
    }
    VariableTrackBar->setVisible(track);
    BooleanGroup->setVisible(boolean);
}

void TCausalLoopSimulationDlg::VariableTableClick()
{
    if (!fFilling)
        ShowVariableControl();
}

void TCausalLoopSimulationDlg::VariableTrackBarChange()
{
    // Reverses the scaling of ShowVariableControl: with limits 10 and 30, position 10 gives 10 +
    // 20 * 10 / 40 = 15. The fFilling test protects typed values: merely selecting a row with 15.7
    // sets position 11, which would otherwise write 15.5 into the cell.
    const int index = SelectedStateIndex();
    if (fFilling || index < 0)
        return;
    const SimulationVariable &v = fModel.variables[std::size_t(index)];
    const double minimum = SimulationNumber(v.typeField(2));
    const double maximum = SimulationNumber(v.typeField(3));
    const double value = minimum + (maximum - minimum) * VariableTrackBar->value() / kTrackSteps;
    if (QTableWidgetItem *item = VariableTable->item(VariableTable->currentRow(), 1))
        item->setText(toQ(numberText(value)));
}

void TCausalLoopSimulationDlg::VariableBooleanChanged()
{
    // As with the slider, selecting a row must not rewrite it: a cell holding "yes" shows as TRUE
    // and would otherwise be changed to "1".
    if (fFilling || SelectedStateIndex() < 0)
        return;
    if (QTableWidgetItem *item = VariableTable->item(VariableTable->currentRow(), 1))
        item->setText(FalseRadio->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
}

// Copies the cells into fModel by name; variables without a row keep their values, and a missing
// value cell counts as an empty text. Until this runs, edits exist in the table only.
void TCausalLoopSimulationDlg::ApplyVariableTable()
{
    for (int row = 0; row < VariableTable->rowCount(); ++row) {
        if (!VariableTable->item(row, 0))
            continue;
        const std::string name = fromQ(VariableTable->item(row, 0)->text());
        const std::string value = VariableTable->item(row, 1) ? fromQ(VariableTable->item(row, 1)->text()) : "";
        for (SimulationVariable &v : fModel.variables)
            if (v.name == name)
                v.value = value;
    }
}

void TCausalLoopSimulationDlg::IncrementCountEditChange()
{
    bool ok = false;
    // Only the upper limit is enforced while typing. The lower limit of 2 waits for the build,
    // because a typed "1" may be the start of "15".
    const long long typed = IncrementCountEdit->text().trimmed().toLongLong(&ok);
    // Catches what toLongLong can't read but is still too large, such as "1000.5" or a number of
    // twenty digits. The length test comes first, so texts of up to four characters are left
    // alone.
    const bool tooLong = !ok && IncrementCountEdit->text().trimmed().size() > 4
                         && IncrementCountEdit->text().trimmed().toDouble(&ok) > kMostSimulationIncrements;
    if ((ok && typed > kMostSimulationIncrements) || tooLong) {
        LastError = kLimitMessage;
        ShowLastError();
        IncrementCountEdit->setText(QString::number(kMostSimulationIncrements));
    }
}

// Building and running -------------------------------------------------------------------------------

bool TCausalLoopSimulationDlg::BuildSimulationScript(bool debug)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // "Create New File" is a choice, not a file, so a build replaces it with the default output,
    // which FillDataFileLists keeps in the list whether or not the file exists yet.
    if (listText(OutputFileComboBox) == kCreateNewFile)
        selectText(OutputFileComboBox, kDefaultSimulationOutput);
    // Must come before the variables are copied into the input, or the values typed in the table
    // would not reach the script.
    ApplyVariableTable();
    SimulationScriptInput input;
    input.variables = fModel.variables;
    input.methods = fModel.methods;
    input.settings = CurrentSettings();
    // Takes the list's own text, empty when nothing is selected, in place of the stored name
    // CurrentSettings falls back on.
    input.settings.fSimOutputFile = listText(OutputFileComboBox);
    input.folder = fDirectoryName;
    const AppOptionsRecType &options = Options();
    input.user = options.Name;
    input.organization = options.Organization;
    input.documentName = fSTDDoc->fFilename.fileName().inMessage();
    const QDateTime now = QDateTime::currentDateTime();
    input.date = fromQ(QLocale::system().toString(now.date(), QLocale::ShortFormat));
    input.time = fromQ(QLocale::system().toString(now.time(), QLocale::LongFormat));
    input.debug = debug;
    // Lets the builder ask for helper files by the same rule as the dialog: a bare name that is a
    // file of the folder at that moment. It captures the dialog and must not outlive it.
    input.helperExists = [this](const std::string &name) { return fileInFolder(name); };
    LastError = 0;
    SimulationScriptResult result = BuildSimulationScriptText(input);
    // The field shows the count the build used, also when the build stopped: "1" becomes 2, and so
    // does a text that is no number, since that counts as 0 and is raised to the minimum.
    IncrementCountEdit->setText(QString::number(result.incrementCount));
    // Undone before the result is examined, so each way out leaves the cursor stack balanced and
    // messages appear without the wait cursor.
    QApplication::restoreOverrideCursor();
    if (result.error != 0) {
        showNumbered(result.error, result.errorName);
        return false;
    }
    // Written whole or not at all: a failed write keeps the previous script.
    if (!writeBytes(fileOf(fDirectoryName, kSimulationScriptName), result.script))
        return false;
    // Init enables the button only if the script was already there; from here on there is one to
    // open.
    SimScriptBtn->setEnabled(true);
    return true;
}

void TCausalLoopSimulationDlg::RunBtnClick()
{
    // Uses the numbers of the stored setting: 1 builds only, 2 runs the script already in the
    // folder, 3 does both and also stands for no choice.
    const int option = BuildRadio->isChecked() ? 1 : RunRadio->isChecked() ? 2 : 3;
    if (option != 2)
        BuildSimulationScript(DebugCheckBox->isChecked());
    if (option != 1) {
        // A progress window that holds the input while the script runs: its Cancel stops the run
        // between two passes, and nothing else can start a second run meanwhile.
        delete ProgressDlg;
        ProgressDlg = new TProgressDlg;
        ProgressDlg->setWindowModality(Qt::ApplicationModal);
        ProgressDlg->show();
        // The script is made from the model and its dictionary (their methods' scripts and the
        // settings), which may come from someone else: a program it would start is asked for
        // first, in the name of the script file, and asked again whenever what it holds changes.
        // The tool runner reads a script's name as a record.
        const std::string script =
            fileOf(fDirectoryName, kSimulationScriptName).recorded().value_or(std::string(kSimulationScriptName));
        DoDocumentToolScript(script, script);
        ClosePleaseWait();
        // The run may have created data files, so the lists are read from the folder again before
        // the chart is redrawn.
        FillDataFileLists();
    }
    ShowChart();
}

void TCausalLoopSimulationDlg::ResetBtnClick()
{
    if (listText(OutputFileComboBox) == kCreateNewFile)
        selectText(OutputFileComboBox, kDefaultSimulationOutput);
    // The plan only names files; nothing is removed until the loop below. Planned files that don't
    // exist are passed over, and the refused ones are reported in a single message after the
    // others have been dealt with.
    const SimulationResetPlan plan = PlanSimulationReset(fDirectoryName, listText(OutputFileComboBox),
                                                         fModel.variables);
    for (const FilePath &path : plan.remove)
        if (QFileInfo(path.toQString()).isFile())
            ForceDeleteFile(path);
    if (!plan.refused.empty())
        showCustom(SimulationResetRefusal(plan.refused));
    ShowChart();
}

void TCausalLoopSimulationDlg::OKBtnClick()
{
    fSettings = CurrentSettings();
    const std::string text = StoreSimulationSettings(fSettings);
    // Comparing the stored texts means that Done without an edit doesn't mark the document as
    // changed. A document with no settings yet does count as changed, because its empty text
    // differs from the written defaults. Closing with Escape comes past none of this and leaves
    // the document's text as it was.
    if (fSTDDoc && text != fSTDDoc->SimulationData) {
        fSTDDoc->SimulationData = text;
        fSTDDoc->BumpChangeCount();
    }
    WriteOptions();
    accept();
}

// Files ------------------------------------------------------------------------------------------------

void TCausalLoopSimulationDlg::FillDataFileLists()
{
    // Saves the current choice before the lists are cleared, so that it can be selected again
    // below. On opening, the list is still empty and its index -1, which leaves the name just
    // loaded from the document untouched.
    if (OutputFileComboBox->currentIndex() >= 0)
        fSettings.fSimOutputFile = listText(OutputFileComboBox);
    // The folder is read unsorted and the ending is compared with its case, so "A.DATA" is not
    // offered here, whereas FillScriptLists accepts ".hs" in either case.
    QStringList files;
    for (const QString &file : QDir(fDirectoryName.toQString()).entryList(QDir::Files, QDir::NoSort))
        if (file.size() >= 3 && file.endsWith(QLatin1String(".data")))
            files << file;
    fFilling = true;
    OutputFileComboBox->clear();
    DataFileComboBox->clear();
    OutputFileComboBox->addItem(QString::fromLatin1(kCreateNewFile));
    DataFileComboBox->addItem(QString::fromLatin1(kCreateNewFile));
    if (!files.contains(QString::fromLatin1(kDefaultSimulationOutput)))
        OutputFileComboBox->addItem(QString::fromLatin1(kDefaultSimulationOutput));
    OutputFileComboBox->addItems(files);
    DataFileComboBox->addItems(files);
    // If the saved name is gone, entry 1 is taken, the one after "Create New File". There is
    // always such an entry: the default output is added by hand when the folder doesn't have it,
    // and otherwise at least one file was found.
    selectText(OutputFileComboBox, fSettings.fSimOutputFile);
    if (OutputFileComboBox->currentIndex() < 0)
        OutputFileComboBox->setCurrentIndex(1);
    // A starting point only: on opening, fillFromSettings selects the stored data file afterwards.
    DataFileComboBox->setCurrentIndex(0);
    fFilling = false;
}

void TCausalLoopSimulationDlg::FillScriptLists()
{
    QStringList files;
    for (const QString &file : QDir(fDirectoryName.toQString()).entryList(QDir::Files, QDir::NoSort))
        if (file.toUpper().endsWith(QLatin1String(".HS")))
            files << file;
    // The three lists offer the same files, which include the simulation script itself if it is in
    // the folder, and stay on the first entry until fillFromSettings selects the stored names.
    for (QComboBox *list : {InitializationScriptComboBox, IterationScriptComboBox, CompletionScriptComboBox}) {
        list->clear();
        list->addItem(QString::fromLatin1(kCreateNewFile));
        list->addItems(files);
        list->setCurrentIndex(0);
    }
}

// The name joins both lists but is selected only in the one given. The search before adding
// prevents doubles, so a name that is already listed can be passed as well.
void TCausalLoopSimulationDlg::addDataFileChoice(const std::string &name, QComboBox *select)
{
    for (QComboBox *list : {OutputFileComboBox, DataFileComboBox})
        if (list->findText(shownName(name), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            list->addItem(shownName(name));
    selectText(select, name);
}

// Works like addDataFileChoice for the three script lists, except that select may be null: the
// name is then offered everywhere and the selections stay as they are.
void TCausalLoopSimulationDlg::addScriptChoice(const std::string &name, QComboBox *select)
{
    for (QComboBox *list : {InitializationScriptComboBox, IterationScriptComboBox, CompletionScriptComboBox})
        if (list->findText(shownName(name), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            list->addItem(shownName(name));
    if (select)
        selectText(select, name);
}

void TCausalLoopSimulationDlg::editDataFile(QComboBox *list)
{
    // Without a real file selected, a name is asked for first. Cancelling, or typing a name that
    // can't be used or stored, ends here with no file made and the list unchanged.
    std::string name = listText(list);
    if (name.empty() || name == kCreateNewFile) {
        std::string typed = "Untitled.data";
        if (!AskSimulationFileName("File Name", typed))
            return;
        name = storedName(SimulationFileName(typed, ".data"));
        if (name.empty())
            return;
    }
    const FilePath path = fileOf(fDirectoryName, name);
    // An empty data file is written first when the chosen one isn't on disk. That covers a name
    // typed under "Create New File", a listed file that has since disappeared, and the default
    // output before its first run.
    if ((name == listText(list) || name == kDefaultSimulationOutput || list->currentText() == kCreateNewFile)
        && !QFileInfo(path.toQString()).exists())
        WriteDataFile(path, nullptr, {}, {});
    ::EditDataFile(path);
    addDataFileChoice(name, list);
    // The edited file may be the one the current chart draws from, so the tabs and the picture are
    // brought up to date.
    LabelChartTabs();
}

void TCausalLoopSimulationDlg::OutputFileBtnClick()
{
    editDataFile(OutputFileComboBox);
}

void TCausalLoopSimulationDlg::DataFileBtnClick()
{
    editDataFile(DataFileComboBox);
}

void TCausalLoopSimulationDlg::editScriptFile(QComboBox *list, const std::string &fixedName)
{
    // A fixed name bypasses both the list and the question. The list may be null only together
    // with a fixed name, because it is used only when that name is empty.
    std::string name = fixedName.empty() ? listText(list) : fixedName;
    if (name.empty() || name == kCreateNewFile) {
        std::string typed = "Untitled.hs";
        if (!AskSimulationFileName("File Name", typed, kScriptFileLabel))
            return;
        name = storedName(SimulationFileName(typed, ".hs"));
        if (name.empty())
            return;
        CharBlock empty;
        SaveBlockToFile(empty, fileOf(fDirectoryName, name).toQString());
    }
    const FilePath path = fileOf(fDirectoryName, name);
    CharBlock text;
    if (!ReadFileToBlock(path.toQString(), text))
        return;
    // The file is written only if the editor returns true; the name joins the lists in either
    // case.
    if (EditTextInScriptEdit("Script: " + path.inMessage(), text))
        writeBytes(path, text);
    addScriptChoice(name, fixedName.empty() ? list : nullptr);
}

void TCausalLoopSimulationDlg::InitializationScriptBtnClick()
{
    editScriptFile(InitializationScriptComboBox);
}

void TCausalLoopSimulationDlg::IterationScriptBtnClick()
{
    editScriptFile(IterationScriptComboBox);
}

void TCausalLoopSimulationDlg::CompletionScriptBtnClick()
{
    editScriptFile(CompletionScriptComboBox);
}

void TCausalLoopSimulationDlg::SimScriptBtnClick()
{
    editScriptFile(nullptr, kSimulationScriptName);
}

void TCausalLoopSimulationDlg::HelperScriptsBtnClick()
{
    if (!fFilling)
        showHelperScripts();
}

void TCausalLoopSimulationDlg::showHelperScripts()
{
    // Only hides the rows. What their lists have selected is kept and still read by
    // CurrentSettings, so switching the helpers off and on again loses nothing.
    for (QWidget *w : fHelperRows)
        w->setVisible(HelperScriptsCheckBox->isChecked());
}

// Charts -------------------------------------------------------------------------------------------------

std::string TCausalLoopSimulationDlg::chartFileOfPage(int page) const
{
    // The tab bar gives -1 when it has no current tab, and that yields an empty name here. Callers
    // can pass the result straight to fileInFolder, which refuses an empty name.
    return page >= 0 && page < kSimulationChartPages ? fSettings.fSimChartFiles[std::size_t(page)] : std::string();
}

void TCausalLoopSimulationDlg::LabelChartTabs()
{
    // A chart whose file is missing is shown by its page number, counted from 1, but its name
    // stays in the settings, so the label returns once the file is back.
    for (int page = 0; page < kSimulationChartPages; ++page) {
        const std::string chart = chartFileOfPage(page);
        TabControl->setTabText(page,
                               fileInFolder(chart) ? shownName(withoutExtension(chart)) : QString::number(page + 1));
    }
    ShowChart();
}

void TCausalLoopSimulationDlg::ShowChart()
{
    const int page = TabControl->currentIndex();
    const std::string chart = chartFileOfPage(page);
    // Dropped first, so that a missing file, a definition without a data entry or a drawing that
    // fails all end at the note below. After this method there is always a picture.
    fPicture.reset();
    if (fileInFolder(chart)) {
        TabControl->setTabText(page, shownName(withoutExtension(chart)));
        DataFileLists definition, data;
        // A chart is itself stored as a data file: its list named "DataFile" holds the name of the
        // file with the figures. Both sets of lists then go to the drawing.
        ReadDataFile(fileOf(fDirectoryName, chart), definition.names, definition.values, definition.types);
        const auto it = std::find(definition.names.begin(), definition.names.end(), "DataFile");
        // The values are found by the position of the name, so that position is also checked
        // against their number before it is used.
        const std::size_t at = std::size_t(it - definition.names.begin());
        if (it != definition.names.end() && at < definition.values.size()) {
            const std::string dataFile = definition.values[at];
            if (fileInFolder(dataFile))
                ReadDataFile(fileOf(fDirectoryName, dataFile), data.names, data.values, data.types);
            fPicture = DrawChartBitmap(definition, data);
        }
    } else if (page >= 0) {
        TabControl->setTabText(page, QString::number(page + 1));
    }
    if (!fPicture) {
        // 170 by 30, wider when the font the text is drawn in needs it.
        const QString text = QStringLiteral("Click Chart Button to Configure");
        const QFontMetrics metrics(ChartImage->font());
        // The extra 20 are the 10 pixels before the text and 10 after it. The note becomes a
        // picture like any other, so Copy, Print and Image accept it too.
        QImage note(std::max(170, metrics.horizontalAdvance(text) + 20), 30, QImage::Format_RGB32);
        note.fill(Qt::white);
        QPainter painter(&note);
        painter.setFont(ChartImage->font());
        // drawText takes the baseline, so the ascent is added to keep 10 pixels above the letters.
        painter.drawText(10, 10 + metrics.ascent(), text);
        painter.end();
        fPicture = std::make_unique<TMyBitmap>(note);
    }
    ChartImage->setPixmap(QPixmap::fromImage(fPicture->image()));
    ChartImage->resize(fPicture->image().size());
}

// The reference is good only until the next ShowChart replaces the picture. Before the first one,
// an empty image that lives as long as the program stands in.
const QImage &TCausalLoopSimulationDlg::ChartPicture() const
{
    static const QImage none;
    return fPicture ? fPicture->image() : none;
}

void TCausalLoopSimulationDlg::TabControlChange()
{
    ShowChart();
}

void TCausalLoopSimulationDlg::ChartBtnClick()
{
    const int page = TabControl->currentIndex();
    if (page < 0)
        return;
    // The builder takes and gives the chart as a file name; the settings keep it as stored text.
    const std::string listed = chartFileOfPage(page);
    // A chart whose file is no longer in the folder is passed as an empty name, the same as a page
    // that never had one.
    platform::FilePath name = fileInFolder(listed) ? platform::FilePath::fromRecorded(listed) : platform::FilePath();
    const bool saved = ShowChartBuilder(name);
    // Cancelling the naming of a new chart leaves the page as it was.
    if (saved && !name.empty())
        fSettings.fSimChartFiles[std::size_t(page)] = storedName(name);
    ShowChart();
}

void TCausalLoopSimulationDlg::ClipboardBtnClick()
{
    if (!fPicture || fPicture->isNull()) {
        LastError = kChartTooBig;
        ShowLastError();
        return;
    }
    // The system clipboard is filled first, then the application's clipboard window is told. The
    // cast gives null when there is no such window, and that step is skipped.
    QGuiApplication::clipboard()->setImage(fPicture->image());
    if (auto *window = qobject_cast<TClipboardForm *>(ClipboardWindow.data()))
        window->TakeClipboardPicture();
}

void TCausalLoopSimulationDlg::PrintBtnClick()
{
    if (!fPicture || fPicture->isNull())
        return;
    platform::Printer &printer = SharedPrinter();
    if (!RunPrintDialog(printer))
        return;
    printer.setDocName(shownName(chartFileOfPage(TabControl->currentIndex())));
    // Declared outside the block because picture may point into it until the drawing is done. If
    // no monochrome version can be made, the chart prints as it is.
    std::unique_ptr<TMyBitmap> mono;
    const TMyBitmap *picture = fPicture.get();
    if (Options().PrintInBlack) {
        mono = fPicture->ToMonochrome();
        if (mono)
            picture = mono.get();
    }
    QPainter painter;
    if (!painter.begin(printer.device())) {
        showCustom("PRINT ERROR" + MessageSeparator + "The chart could not be printed.");
        return;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio makes the whole chart fit and keeps its proportions: on a page of 2400 by
    // 3000 a picture of 600 by 400 has ratios 4 and 7.5 and prints at 2400 by 1600. Small pictures
    // are enlarged in the same way.
    const double scale = std::min(double(page.height()) / picture->height(), double(page.width()) / picture->width());
    painter.drawImage(QRect(0, 0, int(picture->width() * scale), int(picture->height() * scale)), picture->image());
    painter.end();
}

void TCausalLoopSimulationDlg::ImageFileBtnClick()
{
    if (!fPicture || fPicture->isNull()) {
        LastError = kChartTooBig;
        ShowLastError();
        return;
    }
    // Held by reference, so the name set below goes into the application's options and not into a
    // copy; it has to be there before the export starts.
    AppOptionsRecType &options = Options();
    // The option records the proposed file; one no record can hold leaves the last choice proposed.
    const FilePath proposed = fileOf(fDirectoryName, withoutExtension(chartFileOfPage(TabControl->currentIndex())))
                                  .appended(PictureExportExtension(options.SaveImageFormat));
    if (const std::optional<std::string> recorded = proposed.recorded())
        options.SaveImageFile = *recorded;
    ExportPicture(fPicture.get());
}

void TCausalLoopSimulationDlg::ManageBtnClick()
{
    ManageDataAndChartFiles();
    // Files may have changed while the manager was open, so each page's chart is checked against
    // the folder again and the current one redrawn.
    LabelChartTabs();
}

// Init must come before exec, since the handlers work on the document it sets. The result of exec
// isn't needed: Done has already stored the settings by the time it returns.
void ShowCausalLoopSimulation(TSTDDoc &document, QWidget *parent)
{
    TCausalLoopSimulationDlg dialog(parent);
    dialog.Init(document);
    dialog.exec();
}
