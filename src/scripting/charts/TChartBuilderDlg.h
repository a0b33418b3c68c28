#pragma once

#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "scripting/charts/ChartDefinition.h"

#include <QDialog>

#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QToolButton;

// "Chart Builder": defines a chart over a data file of the simulation folder and saves it as a
// ".chrt" file there, with a preview drawn after every change. Nothing reaches the disk before
// Save; a save that fails keeps the builder open with its edits.
class TChartBuilderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TChartBuilderDlg(QWidget *parent = nullptr);

    // Sets the builder up for a chart file name (bare name in the simulation folder, or empty).
    void Init(const platform::FilePath &fileName);
    // The chart file name after Save; empty when the naming of a new chart was cancelled.
    const platform::FilePath &FileName() const { return fFileName; }

    // Handlers, public so that scripts and tests drive the builder as a user does.
    void SelectChartType();
    void DataTypeChanged();
    void FileNameComboBoxChange();
    void DataFileComboBoxChange();
    void RunListBoxClick();
    void RunNameEditChange();
    void RunRadioClick();
    void RunColorBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void BackgroundColorClick();
    void StyleBtnClick(QAbstractButton *button);
    void LegendCheckBoxClick();
    void ImageBtnClick();
    void ChartSizeChanged();
    void OKBtnClick();
    void CancelBtnClick();

    void LoadChartFile();
    void LoadDataFile(const std::vector<ChartRun> *savedRuns);
    void FillRunList(const std::vector<ChartRun> *savedRuns);
    bool IsChartableItem(std::size_t index) const;
    // The definition the controls show.
    ChartDefinition CurrentDefinition() const;
    // False when the builder must stay open.
    bool SaveChartFile();
    void DrawPreview();
    void UpdateControls();
    void UpdateMoveButtons();
    void ShowSelectedRun();

    std::string PressedChartType() const;
    void PressChartType(const std::string &type);
    // Loads a picture file (".bmp", ".gif", ".jpg") as the chart's picture; false when it cannot.
    bool LoadPicture(const platform::FilePath &path);
    // The preview as last drawn (the image the builder shows).
    const QImage &PreviewImage() const { return fPreview; }
    const platform::FilePath &DirectoryName() const { return fDirectoryName; }
    const DataFileLists &DataLists() const { return fData; }
    int BackgroundIndex() const { return fBackgroundIndex; }
    void SetBackgroundIndex(int index);
    std::vector<ChartRun> RunListEntries() const; // every run of the list, checked or not
    // Reads the chosen data file again when it changed on disk since it was read (run when the
    // file changes and when the builder comes to the front); the checked runs stay checked.
    void ReloadChangedDataFile();

    QComboBox *FileNameComboBox = nullptr;
    QComboBox *DataFileComboBox = nullptr;
    QLineEdit *ChartTitleEdit = nullptr;
    QLineEdit *HorizontalLabelEdit = nullptr;
    QLineEdit *VerticalLabelEdit = nullptr;
    QPushButton *ChartTitleStyleBtn = nullptr;
    QPushButton *HorizontalLabelStyleBtn = nullptr;
    QPushButton *VerticalLabelStyleBtn = nullptr;
    QRadioButton *VariablesRadio = nullptr;
    QRadioButton *ArraysRadio = nullptr;
    QToolButton *TableVariableBtn = nullptr;
    QToolButton *ColumnVariableBtn = nullptr;
    QToolButton *PieBtn = nullptr;
    QToolButton *LineBtn = nullptr;
    QToolButton *TableBtn = nullptr;
    QToolButton *ColumnBtn = nullptr;
    QToolButton *AreaBtn = nullptr;
    QLabel *Preview = nullptr;
    QRadioButton *NoneRadio = nullptr;
    QRadioButton *TopLeftRadio = nullptr;
    QRadioButton *TopRightRadio = nullptr;
    QRadioButton *BotLeftRadio = nullptr;
    QRadioButton *BotRightRadio = nullptr;
    QCheckBox *StretchCheckBox = nullptr;
    QPushButton *ImageBtn = nullptr;
    QLabel *RunListLabel = nullptr;
    QListWidget *RunListBox = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QGroupBox *SelectedRunGroup = nullptr;
    QRadioButton *ThisRunRadio = nullptr;
    QRadioButton *LastRunRadio = nullptr;
    QRadioButton *AllRunsRadio = nullptr;
    QPushButton *RunColorBtn = nullptr;
    QLineEdit *RunNameEdit = nullptr;
    QLabel *ColumnNameLabel = nullptr;
    QPushButton *ColumnNameStyleBtn = nullptr;
    QLabel *ColumnDataLabel = nullptr;
    QPushButton *ColumnDataStyleBtn = nullptr;
    QCheckBox *LegendCheckBox = nullptr;
    QLineEdit *LegendEdit = nullptr;
    QPushButton *LegendStyleBtn = nullptr;
    QPushButton *BackgroundColorBtn = nullptr;
    QCheckBox *GridlinesCheckBox = nullptr;
    QCheckBox *LogarithmicCheckBox = nullptr;
    QCheckBox *StartAtMinimumCheckBox = nullptr;
    QLabel *NameRowLabel = nullptr;
    QScrollBar *NameRowScrollBar = nullptr;
    QGroupBox *ChartSizeGroup = nullptr;
    QRadioButton *PortraitRadio = nullptr;
    QRadioButton *LandscapeRadio = nullptr;
    QRadioButton *SizableRadio = nullptr;
    QLabel *HorizontalSizeLabel = nullptr;
    QScrollBar *HorizontalScrollBar = nullptr;
    QLabel *VerticalSizeLabel = nullptr;
    QScrollBar *VerticalScrollBar = nullptr;
    QSpinBox *TopMargin = nullptr;
    QSpinBox *LeftMargin = nullptr;
    QSpinBox *BottomMargin = nullptr;
    QSpinBox *RightMargin = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void buildControls();
    void connectControls();
    void applyDefinition(const ChartDefinition &definition);
    void preview();
    int selectedRun() const;
    void setRunColors(int row, const std::string &colors);
    void showColorButton(QPushButton *button, int index);
    // Chooses a palette colour; false on Cancel.
    bool choosePaletteColor(int &index);
    void editStyle(ItemStyle &style, bool showWrap);
    void swapRuns(int a, int b);
    // Runs still on the new-entry colours of the other kind of chart (or of a table on the old
    // background) take the new entry of the chart pressed now.
    void refreshNewRunColors(int oldBackground);
    std::string newRunColors(std::size_t row) const;
    // The chosen data file's size and time as it was read; empty when none is chosen.
    QString dataFileStamp() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    platform::FilePath fDirectoryName;
    ItemStyle fChartTitleStyle = DefaultChartStyle();
    ItemStyle fHorizontalLabelStyle = DefaultChartStyle();
    ItemStyle fVerticalLabelStyle = DefaultChartStyle();
    ItemStyle fLegendStyle = DefaultChartStyle();
    ItemStyle fColumnNameStyle = DefaultChartStyle();
    ItemStyle fColumnDataStyle = DefaultChartStyle();
    DataFileLists fData;
    std::vector<std::string> fRunListNames;
    std::vector<std::string> fRunListColors;
    int fPictureHeight = 0;
    int fPictureWidth = 0;
    std::string fPictureData;
    int fBackgroundIndex = 0;
    bool fDrawEnabled = false;
    platform::FilePath fFileName;
    QButtonGroup *fChartTypes = nullptr;
    QImage fPreview;
    QFileSystemWatcher *fDataWatcher = nullptr;
    QString fDataStamp;
};

// Opens the Chart Builder on a chart file name (bare name, or empty for a new chart). On Save the
// name becomes the saved chart's name (empty when the naming of a new chart was cancelled);
// otherwise it stays. True when the builder closed with Save.
bool ShowChartBuilder(platform::FilePath &fileName);

// The simulation folder (the option, or the factory folder in the user's documents when it is empty), made
// when missing.
platform::FilePath SimulationFolder();
// The same folder as the file system's bytes with a trailing separator, for the simulation's own
// dialog, which joins names to it.
std::string SimulationFolderPath();
