#pragma once

#include "platform/FilePath.h"
#include "runtime/draw/MyBitmap.h"
#include "statemodel/simulation/SimulationModel.h"
#include "statemodel/simulation/SimulationSettings.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QTabBar;
class QTableWidget;
class TDataDoc;
class TSTDDoc;

// "Causal Loop Simulation": runs the current causal loop diagram. The variables and methods come
// from the diagram's dictionary entries once, at opening; the settings live in the document and
// reach it only through Done. A run builds "Simulation.hs" in the simulation folder, runs it as a
// tool script (Cancel in the progress window stops it) and shows the output on nine chart pages.
class TCausalLoopSimulationDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCausalLoopSimulationDlg(QWidget *parent = nullptr);
    ~TCausalLoopSimulationDlg() override;

    void Init(TSTDDoc &document);

    // Handlers, public so that tests and scripts drive the dialog as a user does.
    void RunBtnClick();
    void ResetBtnClick();
    void OKBtnClick();
    void SimScriptBtnClick();
    void OutputFileBtnClick();
    void DataFileBtnClick();
    void InitializationScriptBtnClick();
    void IterationScriptBtnClick();
    void CompletionScriptBtnClick();
    void VariableTableClick();
    void VariableTrackBarChange();
    void VariableBooleanChanged();
    void IncrementCountEditChange();
    void HelperScriptsBtnClick();
    void TabControlChange();
    void ChartBtnClick();
    void ClipboardBtnClick();
    void PrintBtnClick();
    void ImageFileBtnClick();
    void ManageBtnClick();

    // Builds the script; false when the build stopped (its message shown) or the file could not
    // be written.
    bool BuildSimulationScript(bool debug);
    void ApplyVariableTable();
    int SelectedStateIndex() const;
    void ShowVariableControl();
    void FillDataFileLists();
    void FillScriptLists();
    void LabelChartTabs();
    void ShowChart();
    // The settings the controls show.
    SimulationSettings CurrentSettings() const;

    const SimulationModel &Model() const { return fModel; }
    const platform::FilePath &DirectoryName() const { return fDirectoryName; }
    const QImage &ChartPicture() const;

    QLineEdit *StartTimeEdit = nullptr;
    QLineEdit *TimeIncrementEdit = nullptr;
    QLineEdit *TimeUnitEdit = nullptr;
    QLineEdit *IncrementCountEdit = nullptr;
    QComboBox *OutputFileComboBox = nullptr;
    QComboBox *DataFileComboBox = nullptr;
    QComboBox *InitializationScriptComboBox = nullptr;
    QComboBox *IterationScriptComboBox = nullptr;
    QComboBox *CompletionScriptComboBox = nullptr;
    QPushButton *OutputFileBtn = nullptr;
    QPushButton *DataFileBtn = nullptr;
    QPushButton *InitializationScriptBtn = nullptr;
    QPushButton *IterationScriptBtn = nullptr;
    QPushButton *CompletionScriptBtn = nullptr;
    QCheckBox *HelperScriptsCheckBox = nullptr;
    QCheckBox *DebugCheckBox = nullptr;
    QRadioButton *BuildRadio = nullptr;
    QRadioButton *RunRadio = nullptr;
    QRadioButton *BuildAndRunRadio = nullptr;
    QLabel *VariablesLabel = nullptr;
    QTableWidget *VariableTable = nullptr;
    QSlider *VariableTrackBar = nullptr;
    QGroupBox *BooleanGroup = nullptr;
    QRadioButton *FalseRadio = nullptr;
    QRadioButton *TrueRadio = nullptr;
    QPushButton *SimScriptBtn = nullptr;
    QPushButton *ResetBtn = nullptr;
    QPushButton *RunBtn = nullptr;
    QPushButton *DoneBtn = nullptr;
    QTabBar *TabControl = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QLabel *ChartImage = nullptr;
    QPushButton *ChartBtn = nullptr;
    QPushButton *CopyBtn = nullptr;
    QPushButton *PrintBtn = nullptr;
    QPushButton *ImageBtn = nullptr;
    QPushButton *ManageBtn = nullptr;

private:
    void buildControls();
    void loadSettings();
    void fillFromSettings();
    void editDataFile(QComboBox *list);
    void editScriptFile(QComboBox *list, const std::string &fixedName = {});
    void addDataFileChoice(const std::string &name, QComboBox *select);
    void addScriptChoice(const std::string &name, QComboBox *select);
    void showHelperScripts();
    bool fileInFolder(const std::string &name) const;
    std::string chartFileOfPage(int page) const;

    TSTDDoc *fSTDDoc = nullptr;
    TDataDoc *fDataDoc = nullptr;
    SimulationModel fModel;
    SimulationSettings fSettings;
    platform::FilePath fDirectoryName;
    std::unique_ptr<TMyBitmap> fPicture;
    QList<QWidget *> fHelperRows;
    bool fFilling = false;
};

// Command 554 of a causal loop diagram: the dialog, modally, for the document.
void ShowCausalLoopSimulation(TSTDDoc &document, QWidget *parent = nullptr);
