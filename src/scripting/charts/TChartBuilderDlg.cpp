/*
 * Runs the dialog in which a chart is put together from a data file and saved as a chart file in
 * the simulation folder. The controls, together with the style, picture and background fields,
 * hold the chart being edited: applyDefinition spreads a ChartDefinition over them and
 * CurrentDefinition gathers it again for both the preview and the save. The run list is kept in
 * three parallel parts, the rows of RunListBox, fRunListNames and fRunListColors, which must have
 * the same length and order whenever a handler runs. User actions end in preview(), which draws
 * only while fDrawEnabled is set, so code that changes many controls clears that flag first and
 * puts it back afterwards. Init has to run before the dialog is shown, since it finds the folder,
 * fills the file lists and loads the first chart.
 */
#include "scripting/charts/TChartBuilderDlg.h"

#include "app/dialogs/TChooseStyleDlg.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/PixelText.h"
#include "scripting/charts/TDrawChartImage.h"
#include "scripting/charts/TRunColorsDlg.h"
#include "scripting/dialogs/TFileNameDlg.h"
#include "runtime/services/PictureServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr const char *kCreateNewFile = "Create New File";
constexpr const char *kSelectDataFile = "Select Data File";
// Side in pixels of the square preview; DrawPreview shrinks larger charts to fit into it.
constexpr int kPreviewSide = 277;
constexpr MessageNumber kReplaceChartFile = 2851;
constexpr MessageNumber kCannotLoadPicture = 2836;

// Chart texts are held as code page 1252 bytes while the widgets work in Unicode, so each text
// crosses through this helper on its way in and through b() on its way out.
QString q(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}
std::string b(const QString &text)
{
    return platform::toCp1252(text);
}

// Gives Qt's file classes the path in the form platform::localPath produces; the folder listing,
// the stamp, the watcher and the existence checks all go through here, so they name the same file.
QString localFile(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

// The lists show the folder's files by their own names; a chosen one is kept as a file name, never
// as stored text, whose references would name another file.
platform::FilePath fileOf(const QString &listed)
{
    return platform::FilePath::fromQString(listed);
}

// The message travels through the globals CustomMessage and LastError, so both must be set before
// ShowLastError. LastError ends at 0, not at the value it had before the call.
void showCustom(const std::string &title, const std::string &text)
{
    CustomMessage = title + MessageSeparator + text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// The first "#" field of a type text, and its third (an array's dimension).
std::string typeField(const std::string &type, int n)
{
    return GetDelimitedField(type, "#", n);
}

} // namespace

// An empty setting is replaced in the options object itself, through the reference, so later
// readers of the options see the default as well. The folder is created on each call, which lets
// callers list it or write into it on a first run; the result of mkpath is not passed on.
platform::FilePath SimulationFolder()
{
    AppOptionsRecType &options = CreateAppOptions();
    if (options.SimulationFolder.empty())
        options.SimulationFolder = "%%DocumentFolder\\Quorvane\\Simulation"; // the factory setting
    const platform::FilePath folder = ExpandToLocalPath(options.SimulationFolder);
    QDir().mkpath(folder.toQString());
    return folder;
}

// The same folder as bytes, with a slash added at the end.
std::string SimulationFolderPath()
{
    return SimulationFolder().appended("/").bytes();
}

// The controls must exist before they are connected, because connect takes their pointers. It also
// means that the initial values set in buildControls reach no handler and draw nothing.
TChartBuilderDlg::TChartBuilderDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChartBuilderDlg"));
    setWindowTitle(QStringLiteral("Chart Builder"));
    buildControls();
    connectControls();
    // Nothing is watched until LoadDataFile adds a path. Each change signal starts its own 300 ms
    // timer, yet a burst of writes leads to one reload once the file is quiet: the first timer
    // that reloads stores the new stamp, and the later ones find it unchanged and return.
    fDataWatcher = new QFileSystemWatcher(this);
    // A program writing the file changes it several times: the file is read once it has settled.
    connect(fDataWatcher, &QFileSystemWatcher::fileChanged, this,
            [this] { QTimer::singleShot(300, this, [this] { ReloadChangedDataFile(); }); });
}

void TChartBuilderDlg::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("First select data andchart type below, then pick data file name."));
    outer->addWidget(hint);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // Returns the widget with its own type, so that creating, naming and storing it in a member
    // fit in one expression.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto button = [&named](const char *text, const char *name) {
        auto *b = named(new QPushButton(QString::fromLatin1(text)), name);
        // Push buttons in a QDialog are auto-default by default, so Enter could press whichever
        // has the focus. Turning that off leaves Enter to the Save button.
        b->setAutoDefault(false);
        return b;
    };

    // Left: files, titles, data kind and chart type, preview and picture.
    auto *left = new QVBoxLayout;
    columns->addLayout(left);
    auto *files = new QGridLayout;
    files->addWidget(new QLabel(QStringLiteral("Chart File Name:")), 0, 0);
    FileNameComboBox = named(new QComboBox, "FileNameComboBox");
    files->addWidget(FileNameComboBox, 0, 1);
    files->addWidget(new QLabel(QStringLiteral("Data File Name:")), 1, 0);
    DataFileComboBox = named(new QComboBox, "DataFileComboBox");
    files->addWidget(DataFileComboBox, 1, 1);
    // The edit and the button are passed as references to pointers, because this helper creates
    // the widgets and stores them in the dialog's members.
    auto titleRow = [&](int row, const char *label, QLineEdit *&edit, const char *editName, QPushButton *&style,
                        const char *styleName) {
        files->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        edit = named(new QLineEdit, editName);
        files->addWidget(edit, row, 1);
        style = button("Style", styleName);
        files->addWidget(style, row, 2);
    };
    titleRow(2, "Chart Title:", ChartTitleEdit, "ChartTitleEdit", ChartTitleStyleBtn, "ChartTitleStyleBtn");
    titleRow(3, "Horizontal Label:", HorizontalLabelEdit, "HorizontalLabelEdit", HorizontalLabelStyleBtn,
             "HorizontalLabelStyleBtn");
    titleRow(4, "Vertical Label:", VerticalLabelEdit, "VerticalLabelEdit", VerticalLabelStyleBtn,
             "VerticalLabelStyleBtn");
    left->addLayout(files);

    auto *kinds = new QGridLayout;
    VariablesRadio = named(new QRadioButton(QStringLiteral("Variables")), "VariablesRadio");
    ArraysRadio = named(new QRadioButton(QStringLiteral("Arrays")), "ArraysRadio");
    VariablesRadio->setChecked(true);
    kinds->addWidget(VariablesRadio, 0, 0);
    kinds->addWidget(ArraysRadio, 1, 0);
    // The group keeps one chart type pressed at a time, and its checked button is what
    // PressedChartType reads.
    fChartTypes = new QButtonGroup(this);
    fChartTypes->setExclusive(true);
    auto typeButton = [&](const char *type, const char *caption, const char *name, int row, int column) {
        auto *b = named(new QToolButton, name);
        b->setText(QString::fromLatin1(caption));
        b->setToolTip(QString::fromLatin1(type));
        // This property, not the caption, identifies the type: two buttons both read "Table", one
        // for "TableVariable" and one for "Table". The text has to match the type names compared
        // elsewhere in this class and stored in the chart file.
        b->setProperty("chartType", QString::fromLatin1(type));
        b->setCheckable(true);
        b->setMinimumWidth(70);
        fChartTypes->addButton(b);
        kinds->addWidget(b, row, column);
        return b;
    };
    TableVariableBtn = typeButton("TableVariable", "Table", "TableVariableBtn", 0, 1);
    ColumnVariableBtn = typeButton("ColumnVariable", "Column", "ColumnVariableBtn", 0, 2);
    PieBtn = typeButton("Pie", "Pie", "PieBtn", 0, 3);
    LineBtn = typeButton("Line", "Line", "LineBtn", 1, 1);
    TableBtn = typeButton("Table", "Table", "TableBtn", 1, 2);
    ColumnBtn = typeButton("Column", "Column", "ColumnBtn", 1, 3);
    AreaBtn = typeButton("Area", "Area", "AreaBtn", 1, 4);
    ColumnVariableBtn->setChecked(true);
    left->addLayout(kinds);

    auto *pictureRow = new QHBoxLayout;
    Preview = named(new QLabel, "Preview");
    Preview->setFixedSize(kPreviewSide, kPreviewSide);
    Preview->setFrameShape(QFrame::Box);
    pictureRow->addWidget(Preview);
    // Qt makes radio buttons with the same parent exclude one another, so the picture positions,
    // the run modes and the page sizes each need a group box of their own. Variables and Arrays
    // have the dialog itself as parent.
    auto *pictureGroup = named(new QGroupBox(QStringLiteral("Picture")), "PictureGroup");
    auto *pictureLayout = new QVBoxLayout(pictureGroup);
    NoneRadio = named(new QRadioButton(QStringLiteral("None")), "NoneRadio");
    TopLeftRadio = named(new QRadioButton(QStringLiteral("Top-Left")), "TopLeftRadio");
    TopRightRadio = named(new QRadioButton(QStringLiteral("Top-Right")), "TopRightRadio");
    BotLeftRadio = named(new QRadioButton(QStringLiteral("Bot-Left")), "BotLeftRadio");
    BotRightRadio = named(new QRadioButton(QStringLiteral("Bot-Right")), "BotRightRadio");
    NoneRadio->setChecked(true);
    StretchCheckBox = named(new QCheckBox(QStringLiteral("Stretch")), "StretchCheckBox");
    ImageBtn = button("Image", "ImageBtn");
    for (QWidget *w : std::initializer_list<QWidget *>{NoneRadio, TopLeftRadio, TopRightRadio, BotLeftRadio,
                                                       BotRightRadio, StretchCheckBox, ImageBtn})
        pictureLayout->addWidget(w);
    pictureLayout->addStretch(1);
    pictureRow->addWidget(pictureGroup);
    left->addLayout(pictureRow);
    left->addStretch(1);

    // Middle: the runs.
    auto *middle = new QVBoxLayout;
    columns->addLayout(middle);
    RunListLabel = named(new QLabel(QStringLiteral("Data Run:")), "RunListLabel");
    middle->addWidget(RunListLabel);
    RunListBox = named(new QListWidget, "RunListBox");
    RunListBox->setMinimumWidth(200);
    middle->addWidget(RunListBox, 1);
    auto *moves = new QHBoxLayout;
    UpBtn = button("Up", "UpBtn");
    DownBtn = button("Down", "DownBtn");
    UpBtn->setEnabled(false);
    DownBtn->setEnabled(false);
    moves->addWidget(UpBtn);
    moves->addWidget(DownBtn);
    middle->addLayout(moves);
    SelectedRunGroup = named(new QGroupBox(QStringLiteral("Selected Run")), "SelectedRunGroup");
    auto *runLayout = new QGridLayout(SelectedRunGroup);
    ThisRunRadio = named(new QRadioButton(QStringLiteral("This Run")), "ThisRunRadio");
    LastRunRadio = named(new QRadioButton(QStringLiteral("Last Run")), "LastRunRadio");
    AllRunsRadio = named(new QRadioButton(QStringLiteral("All Runs")), "AllRunsRadio");
    ThisRunRadio->setChecked(true);
    RunColorBtn = button("", "RunColorBtn");
    RunColorBtn->setFixedSize(40, 22);
    runLayout->addWidget(ThisRunRadio, 0, 0);
    runLayout->addWidget(LastRunRadio, 1, 0);
    runLayout->addWidget(AllRunsRadio, 2, 0);
    runLayout->addWidget(RunColorBtn, 0, 1);
    runLayout->addWidget(new QLabel(QStringLiteral("Name:")), 3, 0);
    RunNameEdit = named(new QLineEdit, "RunNameEdit");
    runLayout->addWidget(RunNameEdit, 3, 1);
    middle->addWidget(SelectedRunGroup);
    // The run controls stay hidden until LoadDataFile has a real data file to list.
    RunListLabel->hide();
    RunListBox->hide();
    SelectedRunGroup->hide();

    // Right: styles, options, size and margins.
    auto *right = new QGridLayout;
    columns->addLayout(right);
    // Running grid row: the last widget placed in a row advances it with row++, so an inserted row
    // moves the following ones down without renumbering.
    int row = 0;
    ColumnNameLabel = named(new QLabel(QStringLiteral("Column Names:")), "ColumnNameLabel");
    ColumnNameStyleBtn = button("Style", "ColumnNameStyleBtn");
    right->addWidget(ColumnNameLabel, row, 0);
    right->addWidget(ColumnNameStyleBtn, row++, 1);
    ColumnDataLabel = named(new QLabel(QStringLiteral("Column Data:")), "ColumnDataLabel");
    ColumnDataStyleBtn = button("Style", "ColumnDataStyleBtn");
    right->addWidget(ColumnDataLabel, row, 0);
    right->addWidget(ColumnDataStyleBtn, row++, 1);
    LegendCheckBox = named(new QCheckBox(QStringLiteral("Legend")), "LegendCheckBox");
    LegendStyleBtn = button("Style", "LegendStyleBtn");
    right->addWidget(LegendCheckBox, row, 0);
    right->addWidget(LegendStyleBtn, row++, 1);
    LegendEdit = named(new QLineEdit, "LegendEdit");
    right->addWidget(LegendEdit, row++, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("Background Color:")), row, 0);
    BackgroundColorBtn = button("", "BackgroundColorBtn");
    BackgroundColorBtn->setFixedSize(40, 22);
    right->addWidget(BackgroundColorBtn, row++, 1);
    GridlinesCheckBox = named(new QCheckBox(QStringLiteral("Gridlines")), "GridlinesCheckBox");
    LogarithmicCheckBox = named(new QCheckBox(QStringLiteral("Logarithmic Scale")), "LogarithmicCheckBox");
    StartAtMinimumCheckBox = named(new QCheckBox(QStringLiteral("Start Scale at Minimum Value")),
                                   "StartAtMinimumCheckBox");
    right->addWidget(GridlinesCheckBox, row++, 0, 1, 2);
    right->addWidget(LogarithmicCheckBox, row++, 0, 1, 2);
    right->addWidget(StartAtMinimumCheckBox, row++, 0, 1, 2);
    auto scrollBar = [&named](const char *name) {
        auto *bar = named(new QScrollBar(Qt::Horizontal), name);
        // The range also bounds what a chart file can set, since setValue holds a value outside 0
        // to 200 at the nearer end.
        bar->setRange(0, 200);
        bar->setValue(25);
        return bar;
    };
    NameRowLabel = named(new QLabel(QStringLiteral("Name Row Height:")), "NameRowLabel");
    NameRowScrollBar = scrollBar("NameRowScrollBar");
    right->addWidget(NameRowLabel, row++, 0, 1, 2);
    right->addWidget(NameRowScrollBar, row++, 0, 1, 2);
    ChartSizeGroup = named(new QGroupBox(QStringLiteral("Chart Size")), "ChartSizeGroup");
    auto *sizeLayout = new QVBoxLayout(ChartSizeGroup);
    PortraitRadio = named(new QRadioButton(QStringLiteral("Portrait Page")), "PortraitRadio");
    LandscapeRadio = named(new QRadioButton(QStringLiteral("Landscape Page")), "LandscapeRadio");
    SizableRadio = named(new QRadioButton(QStringLiteral("Sizable")), "SizableRadio");
    SizableRadio->setChecked(true);
    HorizontalSizeLabel = named(new QLabel(QStringLiteral("Horizontal Size")), "HorizontalSizeLabel");
    HorizontalScrollBar = scrollBar("HorizontalScrollBar");
    VerticalSizeLabel = named(new QLabel(QStringLiteral("Vertical Size")), "VerticalSizeLabel");
    VerticalScrollBar = scrollBar("VerticalScrollBar");
    for (QWidget *w : std::initializer_list<QWidget *>{PortraitRadio, LandscapeRadio, SizableRadio, HorizontalSizeLabel,
                                                       HorizontalScrollBar, VerticalSizeLabel, VerticalScrollBar})
        sizeLayout->addWidget(w);
    right->addWidget(ChartSizeGroup, row++, 0, 1, 2);
    auto *margins = new QHBoxLayout;
    margins->addWidget(new QLabel(QStringLiteral("Margins:")));
    auto margin = [&](const char *label, const char *name, int value) {
        margins->addWidget(new QLabel(QString::fromLatin1(label)));
        auto *spin = named(new QSpinBox, name);
        spin->setRange(0, 199);
        spin->setValue(value);
        margins->addWidget(spin);
        return spin;
    };
    TopMargin = margin("T:", "TopMargin", 40);
    LeftMargin = margin("L:", "LeftMargin", 80);
    BottomMargin = margin("B:", "BottomMargin", 40);
    RightMargin = margin("R:", "RightMargin", 80);
    right->addLayout(margins, row++, 0, 1, 2);
    // After the last row++ this is the first unused row; giving it the stretch keeps the controls
    // together at the top.
    right->setRowStretch(row, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        new QLabel(QStringLiteral("Use | to force breaks in wrapped lines or for custom words in legends.")));
    bottom->addStretch(1);
    OKBtn = named(new QPushButton(QStringLiteral("Save")), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel")), "CancelBtn");
    CancelBtn->setAutoDefault(false);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    outer->addLayout(bottom);
    showColorButton(BackgroundColorBtn, 0);
}

// The choice of signal matters here. The clicked, activated and textEdited signals come from the
// user alone, so handlers may set those controls without being called again. The valueChanged and
// textChanged signals also fire when code sets a value, which is why such code clears fDrawEnabled
// first.
void TChartBuilderDlg::connectControls()
{
    connect(fChartTypes, &QButtonGroup::buttonClicked, this, [this] { SelectChartType(); });
    for (QRadioButton *radio : {VariablesRadio, ArraysRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { DataTypeChanged(); });
    connect(FileNameComboBox, &QComboBox::activated, this, [this] { FileNameComboBoxChange(); });
    connect(DataFileComboBox, &QComboBox::activated, this, [this] { DataFileComboBoxChange(); });
    connect(RunListBox, &QListWidget::itemSelectionChanged, this, [this] { RunListBoxClick(); });
    // A row reports itemChanged when its check mark changes. The group for the selected run
    // depends on that mark, so it is refreshed before the chart is drawn with the new set of runs.
    connect(RunListBox, &QListWidget::itemChanged, this, [this] {
        RunListBoxClick();
        preview();
    });
    // With textEdited, ShowSelectedRun can put a run's name into the field without that name being
    // written back as if it had been typed.
    connect(RunNameEdit, &QLineEdit::textEdited, this, [this] { RunNameEditChange(); });
    for (QRadioButton *radio : {ThisRunRadio, LastRunRadio, AllRunsRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { RunRadioClick(); });
    connect(RunColorBtn, &QPushButton::clicked, this, [this] { RunColorBtnClick(); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { UpBtnClick(); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtnClick(); });
    connect(BackgroundColorBtn, &QPushButton::clicked, this, [this] { BackgroundColorClick(); });
    for (QPushButton *style : {ChartTitleStyleBtn, HorizontalLabelStyleBtn, VerticalLabelStyleBtn, ColumnNameStyleBtn,
                               ColumnDataStyleBtn, LegendStyleBtn})
        connect(style, &QPushButton::clicked, this, [this, style] { StyleBtnClick(style); });
    connect(LegendCheckBox, &QCheckBox::clicked, this, [this] { LegendCheckBoxClick(); });
    connect(ImageBtn, &QPushButton::clicked, this, [this] { ImageBtnClick(); });
    for (QRadioButton *radio : {PortraitRadio, LandscapeRadio, SizableRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { ChartSizeChanged(); });
    for (QCheckBox *box : {GridlinesCheckBox, LogarithmicCheckBox, StartAtMinimumCheckBox, StretchCheckBox})
        connect(box, &QCheckBox::clicked, this, [this] { preview(); });
    for (QRadioButton *radio : {NoneRadio, TopLeftRadio, TopRightRadio, BotLeftRadio, BotRightRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { preview(); });
    for (QScrollBar *bar : {NameRowScrollBar, HorizontalScrollBar, VerticalScrollBar})
        connect(bar, &QScrollBar::valueChanged, this, [this] { preview(); });
    for (QLineEdit *edit : {ChartTitleEdit, HorizontalLabelEdit, VerticalLabelEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { preview(); });
    connect(LegendEdit, &QLineEdit::textChanged, this, [this] { preview(); });
    for (QSpinBox *spin : {TopMargin, LeftMargin, BottomMargin, RightMargin})
        connect(spin, &QSpinBox::valueChanged, this, [this] { preview(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

// Prepares the dialog for one chart, or for a new one when the name is empty or not in the folder.
// Drawing stays off until everything is loaded, so the preview is drawn once at the end instead of
// for each control that changes.
void TChartBuilderDlg::Init(const platform::FilePath &fileName)
{
    fDrawEnabled = false;
    fRunListNames.clear();
    fRunListColors.clear();
    fFileName = fileName;
    fDirectoryName = SimulationFolder();
    QStringList charts, dataFiles;
    const QDir folder(localFile(fDirectoryName));
    for (const QString &file : folder.entryList(QDir::Files, QDir::NoSort)) {
        // Names of one or two characters are passed over before the extension is looked at.
        if (file.size() <= 2)
            continue;
        // The extension is compared in lower case, so "Sales.CHRT" is listed along with
        // "sales.chrt".
        const QString extension = QFileInfo(file).suffix().toLower();
        if (extension == QLatin1String("chrt"))
            charts << file;
        else if (extension == QLatin1String("data"))
            dataFiles << file;
    }
    {
        const QSignalBlocker blockCharts(FileNameComboBox), blockData(DataFileComboBox);
        FileNameComboBox->clear();
        FileNameComboBox->addItem(QString::fromLatin1(kCreateNewFile));
        FileNameComboBox->addItems(charts);
        // Entry 0 is the "Create New File" line, so real files start at 1. findText gives -1 for a
        // name that is not listed, and both -1 and 0 end at entry 0. The tests for currentIndex()
        // > 0 throughout the class rely on this first entry, in both combo boxes.
        const int at = fileName.empty() ? -1 : FileNameComboBox->findText(fileName.toQString());
        FileNameComboBox->setCurrentIndex(at > 0 ? at : 0);
        DataFileComboBox->clear();
        DataFileComboBox->addItem(QString::fromLatin1(kSelectDataFile));
        DataFileComboBox->addItems(dataFiles);
        DataFileComboBox->setCurrentIndex(0);
    }
    // The defaults must be in place before LoadChartFile, which returns early for a new chart and
    // takes the current styles as its starting point for an existing one.
    for (ItemStyle *style : {&fChartTitleStyle, &fHorizontalLabelStyle, &fVerticalLabelStyle, &fLegendStyle,
                             &fColumnNameStyle, &fColumnDataStyle})
        *style = DefaultChartStyle();
    LoadChartFile();
    fDrawEnabled = true;
    DrawPreview();
    UpdateControls();
}

// Empty when no type button is pressed; callers then see neither a table nor a pie.
std::string TChartBuilderDlg::PressedChartType() const
{
    const QAbstractButton *pressed = fChartTypes->checkedButton();
    return pressed ? b(pressed->property("chartType").toString()) : std::string();
}

// A type that no button carries presses nothing, so the type pressed before stays in force.
void TChartBuilderDlg::PressChartType(const std::string &type)
{
    for (QAbstractButton *button : fChartTypes->buttons())
        if (b(button->property("chartType").toString()) == type)
            button->setChecked(true);
}

// The palette index is kept on the button as a property, next to the colour it stands for, and the
// style sheet paints that colour.
void TChartBuilderDlg::showColorButton(QPushButton *button, int index)
{
    button->setProperty("paletteIndex", index);
    const QColor colour = ToQColor(PaletteSystemColor(index));
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
}

void TChartBuilderDlg::SetBackgroundIndex(int index)
{
    fBackgroundIndex = index;
    showColorButton(BackgroundColorBtn, index);
}

// Takes over everything except the runs and the data file, which LoadChartFile handles once this
// has returned. The Variables or Arrays button follows the type that is actually pressed at the
// end, so an unknown type in the definition cannot leave the two in disagreement.
void TChartBuilderDlg::applyDefinition(const ChartDefinition &d)
{
    // The former state is put back at the end rather than simply set to true, because callers such
    // as Init have already switched drawing off and want it to stay off.
    const bool drawing = fDrawEnabled;
    fDrawEnabled = false;
    PressChartType(d.chartType);
    SetBackgroundIndex(d.backgroundColor);
    (d.chartSize == "Portrait"    ? PortraitRadio
     : d.chartSize == "Landscape" ? LandscapeRadio
                                  : SizableRadio)
        ->setChecked(true);
    fChartTitleStyle = d.chartTitle;
    fHorizontalLabelStyle = d.horizontalLabel;
    fVerticalLabelStyle = d.verticalLabel;
    fLegendStyle = d.legend;
    fColumnNameStyle = d.columnName;
    fColumnDataStyle = d.columnData;
    ChartTitleEdit->setText(q(d.chartTitle.Text));
    HorizontalLabelEdit->setText(q(d.horizontalLabel.Text));
    VerticalLabelEdit->setText(q(d.verticalLabel.Text));
    LegendEdit->setText(q(d.legend.Text));
    LegendCheckBox->setChecked(d.legendVisible);
    GridlinesCheckBox->setChecked(d.gridlines);
    LogarithmicCheckBox->setChecked(d.logarithmicScale);
    StartAtMinimumCheckBox->setChecked(d.startScaleAtMinimumValue);
    QRadioButton *positions[] = {NoneRadio, TopLeftRadio, TopRightRadio, BotLeftRadio, BotRightRadio};
    // The stored number is an index into this array, and CurrentDefinition uses the same order. A
    // number outside it is held at the nearer end: 7 becomes 4, Bot-Right, and -2 becomes 0, None.
    positions[std::clamp(d.picturePosition, 0, 4)]->setChecked(true);
    StretchCheckBox->setChecked(d.pictureStretch);
    fPictureHeight = d.pictureHeight;
    fPictureWidth = d.pictureWidth;
    fPictureData = d.pictureData;
    // The margins are stored in the order top, left, bottom, right, as CurrentDefinition writes
    // them. The spin boxes hold each one within 0 to 199.
    TopMargin->setValue(d.margins[0]);
    LeftMargin->setValue(d.margins[1]);
    BottomMargin->setValue(d.margins[2]);
    RightMargin->setValue(d.margins[3]);
    NameRowScrollBar->setValue(d.nameRowScroll);
    HorizontalScrollBar->setValue(d.horizontalScroll);
    VerticalScrollBar->setValue(d.verticalScroll);
    (IsVariableChartType(PressedChartType()) ? VariablesRadio : ArraysRadio)->setChecked(true);
    fDrawEnabled = drawing;
}

// Reads the chart back from the dialog. Font and layout come from the style fields, but the texts
// come from the edit fields, so a Text held in a title, label or legend style field is replaced
// here.
ChartDefinition TChartBuilderDlg::CurrentDefinition() const
{
    ChartDefinition d;
    d.chartType = PressedChartType();
    d.backgroundColor = fBackgroundIndex;
    d.chartSize = PortraitRadio->isChecked() ? "Portrait" : LandscapeRadio->isChecked() ? "Landscape" : "Sizable";
    d.chartTitle = fChartTitleStyle;
    d.chartTitle.Text = b(ChartTitleEdit->text());
    d.horizontalLabel = fHorizontalLabelStyle;
    d.horizontalLabel.Text = b(HorizontalLabelEdit->text());
    d.verticalLabel = fVerticalLabelStyle;
    d.verticalLabel.Text = b(VerticalLabelEdit->text());
    d.legend = fLegendStyle;
    d.legend.Text = b(LegendEdit->text());
    d.columnName = fColumnNameStyle;
    d.columnData = fColumnDataStyle;
    d.legendVisible = LegendCheckBox->isChecked();
    d.gridlines = GridlinesCheckBox->isChecked();
    d.logarithmicScale = LogarithmicCheckBox->isChecked();
    d.startScaleAtMinimumValue = StartAtMinimumCheckBox->isChecked();
    const QRadioButton *positions[] = {NoneRadio, TopLeftRadio, TopRightRadio, BotLeftRadio, BotRightRadio};
    for (int i = 0; i < 5; ++i)
        if (positions[i]->isChecked())
            d.picturePosition = i;
    d.pictureHeight = fPictureHeight;
    d.pictureWidth = fPictureWidth;
    d.pictureStretch = StretchCheckBox->isChecked();
    d.pictureData = fPictureData;
    // The "Select Data File" line is no file name and must not reach the chart file, so it is
    // stored as empty. LoadChartFile turns an empty name back into that line.
    d.dataFile = DataFileComboBox->currentIndex() > 0 ? b(DataFileComboBox->currentText()) : std::string();
    d.margins = {TopMargin->value(), LeftMargin->value(), BottomMargin->value(), RightMargin->value()};
    d.nameRowScroll = NameRowScrollBar->value();
    d.horizontalScroll = HorizontalScrollBar->value();
    d.verticalScroll = VerticalScrollBar->value();
    // Only checked rows become runs, in list order, which is why Up and Down change the order in
    // the chart. The row text is the item's name in the data file, while the name from
    // fRunListNames is the one the user can edit.
    for (int i = 0; i < RunListBox->count(); ++i)
        if (RunListBox->item(i)->checkState() == Qt::Checked)
            d.runs.push_back(
                {b(RunListBox->item(i)->text()), fRunListNames[std::size_t(i)], fRunListColors[std::size_t(i)]});
    return d;
}

// Unlike CurrentDefinition, this returns the unchecked rows as well.
std::vector<ChartRun> TChartBuilderDlg::RunListEntries() const
{
    std::vector<ChartRun> runs;
    for (int i = 0; i < RunListBox->count(); ++i)
        runs.push_back({b(RunListBox->item(i)->text()), fRunListNames[std::size_t(i)], fRunListColors[std::size_t(i)]});
    return runs;
}

// Loads the chart chosen in the combo box and then its data. For "Create New File" it returns
// before touching any control, so the present settings carry on as the new chart.
void TChartBuilderDlg::LoadChartFile()
{
    fFileName = fileOf(FileNameComboBox->currentText());
    if (FileNameComboBox->currentIndex() <= 0)
        return;
    {
        // Clearing the box may report a changed selection, and the handler for that reads the
        // names and colours, so it is kept quiet while the three parts are out of step.
        const QSignalBlocker block(RunListBox);
        RunListBox->clear();
    }
    fRunListNames.clear();
    fRunListColors.clear();
    // The current settings are the starting point, so whatever ReadChartFile does not set keeps
    // its present value. The box must already be empty here: with checked rows left,
    // CurrentDefinition would index into the name and colour lists that have just been cleared.
    ChartDefinition definition = CurrentDefinition();
    definition.runs.clear();
    ChartReadNotes notes;
    // When reading fails, the data file name is dropped, so no data is loaded; the definition is
    // still applied as far as it was filled.
    if (!ReadChartFile(fDirectoryName / fFileName, definition, &notes))
        definition.dataFile.clear();
    if (notes.pictureLeftOut)
        showCustom("CANNOT LOAD PICTURE",
                   "The picture stored in this chart file does not match its stated size and was left out.");
    applyDefinition(definition);
    const QSignalBlocker block(DataFileComboBox);
    if (definition.dataFile.empty()) {
        DataFileComboBox->setCurrentIndex(0);
    } else {
        // A data file that is no longer in the folder gives -1, which leaves the combo box without
        // a selection. The test below treats that like the first line, and the chart opens without
        // data.
        DataFileComboBox->setCurrentIndex(DataFileComboBox->findText(q(definition.dataFile)));
    }
    if (DataFileComboBox->currentIndex() > 0) {
        // This has to follow applyDefinition, because FillRunList picks items by the Variables or
        // Arrays button and colours new rows by the chart type and background.
        LoadDataFile(&definition.runs);
    } else {
        // The data of the chart shown before must go, or the preview would go on drawing from it.
        fData = {};
        FillRunList(nullptr);
        ShowSelectedRun();
    }
}

// Reads the chosen data file and rebuilds the run list. The saved runs, when given, come back
// checked with their names and colours; with a null pointer all rows start unchecked.
void TChartBuilderDlg::LoadDataFile(const std::vector<ChartRun> *savedRuns)
{
    fData = {};
    const bool real = DataFileComboBox->currentIndex() > 0;
    // Qt prints a warning when removePaths gets an empty list.
    if (!fDataWatcher->files().isEmpty())
        fDataWatcher->removePaths(fDataWatcher->files());
    // The stamp is taken before the file is read. A write that comes during or after the reading
    // then gives a different stamp and causes another reload; taken afterwards, the stamp could
    // cover data that was never read.
    fDataStamp = dataFileStamp();
    if (real) {
        const platform::FilePath data = fDirectoryName / fileOf(DataFileComboBox->currentText());
        // The data file's reader takes the file system's name.
        ReadDataFile(data, fData.names, fData.values, fData.types);
        // The path is added again on every load, because Qt stops watching a file once it has been
        // removed or replaced, as programs do that save through a temporary file.
        fDataWatcher->addPath(localFile(data));
    }
    // The visibility is set before ShowSelectedRun, which shows the group for the selected run
    // only if the list itself is not hidden.
    RunListLabel->setVisible(real);
    RunListBox->setVisible(real);
    FillRunList(savedRuns);
    ShowSelectedRun();
}

// Tells whether a data item suits the chosen kind. A variable needs "variable" as its first type
// field. An array needs "array" there and a third field that is filled and holds no "|": "12" is
// accepted, "3|4" and an empty field are not. An index past the types is refused, so an item
// without a type is never listed.
bool TChartBuilderDlg::IsChartableItem(std::size_t index) const
{
    if (index >= fData.types.size())
        return false;
    const std::string &type = fData.types[index];
    if (VariablesRadio->isChecked())
        return typeField(type, 1) == "variable";
    const std::string dimension = typeField(type, 3);
    return typeField(type, 1) == "array" && !dimension.empty() && dimension.find('|') == std::string::npos;
}

// Rebuilds the rows, names and colours together. Saved runs come first in their saved order, then
// the remaining suitable items in file order. With A, B and C in the file and C and A saved, the
// list reads C and A checked, then B unchecked.
void TChartBuilderDlg::FillRunList(const std::vector<ChartRun> *savedRuns)
{
    // New rows must not reach the handlers before their name and colours have been added too.
    const QSignalBlocker block(RunListBox);
    RunListBox->clear();
    fRunListNames.clear();
    fRunListColors.clear();
    if (DataFileComboBox->currentIndex() <= 0)
        return;
    auto add = [this](const std::string &item, const std::string &name, const std::string &colors, bool checked) {
        auto *entry = new QListWidgetItem(q(item));
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        RunListBox->addItem(entry);
        fRunListNames.push_back(name);
        fRunListColors.push_back(colors);
    };
    // A name that is not found gives the length of the name list, which IsChartableItem refuses as
    // long as there are no more types than names. A saved run whose item has left the file
    // therefore drops out here.
    auto indexOf = [this](const std::string &name) -> std::size_t {
        const auto it = std::find(fData.names.begin(), fData.names.end(), name);
        return std::size_t(it - fData.names.begin());
    };
    // Names already in the list; a name that occurs twice, among the saved runs or in the file,
    // gets one row.
    std::vector<std::string> listed;
    if (savedRuns)
        for (const ChartRun &run : *savedRuns)
            if (IsChartableItem(indexOf(run.array))
                && std::find(listed.begin(), listed.end(), run.array) == listed.end()) {
                // Saved colours pass through CompleteRunColors before they are stored, while new
                // rows below get the defaults for the present chart type.
                add(run.array, run.name, CompleteRunColors(run.colors), true);
                listed.push_back(run.array);
            }
    for (std::size_t i = 0; i < fData.names.size(); ++i)
        if (IsChartableItem(i) && std::find(listed.begin(), listed.end(), fData.names[i]) == listed.end()) {
            // The size is read before the row is added, so it equals the new row's number: after
            // two saved runs the first new item gets the default colours of row 2.
            add(fData.names[i], fData.names[i], newRunColors(fRunListColors.size()), false);
            listed.push_back(fData.names[i]);
        }
}

// Makes the controls fit the pressed chart type, which decides here: the Variables and Arrays
// buttons are set from it, not the other way round. It can be called at any time, since the
// setChecked calls in it emit no clicked signal.
void TChartBuilderDlg::UpdateControls()
{
    const std::string type = PressedChartType();
    const bool variables = IsVariableChartType(type);
    {
        const QSignalBlocker a(VariablesRadio), c(ArraysRadio);
        (variables ? VariablesRadio : ArraysRadio)->setChecked(true);
    }
    for (QToolButton *button : {TableVariableBtn, ColumnVariableBtn, PieBtn})
        button->setEnabled(variables);
    for (QToolButton *button : {LineBtn, TableBtn, ColumnBtn, AreaBtn})
        button->setEnabled(!variables);
    if (type == "Pie") {
        // A pie has no All Runs choice. Only the button changes here; the mode stored in the run's
        // colour text stays as it was.
        if (AllRunsRadio->isChecked())
            ThisRunRadio->setChecked(true);
        AllRunsRadio->setVisible(false);
    } else {
        // isHidden tells whether a widget was hidden on purpose, so it also works before the
        // dialog is on screen, when isVisible would be false for everything in it.
        AllRunsRadio->setVisible(!SelectedRunGroup->isHidden());
    }
    const bool table = type == "Table" || type == "TableVariable";
    // A table has neither a legend nor a page format, so both are reset before their controls
    // disappear. Nothing restores them later: going from a column chart to a table and back leaves
    // the legend off and the size at Sizable.
    if (table) {
        LegendCheckBox->setChecked(false);
        SizableRadio->setChecked(true);
    }
    LegendCheckBox->setVisible(!table);
    for (QRadioButton *radio : {PortraitRadio, LandscapeRadio, SizableRadio})
        radio->setVisible(!table);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ColumnDataLabel, ColumnDataStyleBtn, NameRowLabel, NameRowScrollBar})
        w->setVisible(table);
    HorizontalSizeLabel->setText(table ? QStringLiteral("Table Cell Width") : QStringLiteral("Horizontal Size"));
    VerticalSizeLabel->setText(table ? QStringLiteral("Table Cell Height") : QStringLiteral("Vertical Size"));
    ColumnNameLabel->setText(table ? QStringLiteral("Column Names:") : QStringLiteral("Axis Names:"));
    const bool legend = LegendCheckBox->isChecked() && !table;
    LegendEdit->setVisible(legend);
    LegendStyleBtn->setVisible(legend);
    const bool sizable = SizableRadio->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{HorizontalSizeLabel, HorizontalScrollBar, VerticalSizeLabel,
                                                       VerticalScrollBar})
        w->setVisible(sizable);
    // These three options are only hidden for tables and pies. Their check marks remain, are still
    // part of CurrentDefinition, and show again with a chart that has axes.
    const bool axes = !table && type != "Pie";
    for (QCheckBox *box : {GridlinesCheckBox, LogarithmicCheckBox, StartAtMinimumCheckBox})
        box->setVisible(axes);
}

// With no run selected the row is -1 and both buttons go off; with a single row both are off as
// well, as it is first and last at once.
void TChartBuilderDlg::UpdateMoveButtons()
{
    const int row = selectedRun();
    UpBtn->setEnabled(row > 0);
    DownBtn->setEnabled(row >= 0 && row < RunListBox->count() - 1);
}

// A list can have a current row that is not selected, so both are checked. The result is -1 or a
// row that is valid for the names and colours too.
int TChartBuilderDlg::selectedRun() const
{
    const int row = RunListBox->currentRow();
    return row >= 0 && row < RunListBox->count() && RunListBox->item(row)->isSelected() ? row : -1;
}

// Fills the group for the selected run from the stored name and colours. The group shows only for
// a checked row, since an unchecked one is not part of the chart and has nothing to set.
void TChartBuilderDlg::ShowSelectedRun()
{
    const int row = selectedRun();
    const bool shown = row >= 0 && RunListBox->item(row)->checkState() == Qt::Checked;
    SelectedRunGroup->setVisible(shown && !RunListBox->isHidden());
    if (shown) {
        const std::string &colors = fRunListColors[std::size_t(row)];
        RunNameEdit->setText(q(fRunListNames[std::size_t(row)]));
        showColorButton(RunColorBtn, RunColorField(colors, 2));
        const int mode = RunMode(colors);
        // Mode 1 is This Run and 2 is Last Run; any other value counts as All Runs, which a pie
        // shows as This Run because its All Runs button is hidden.
        QRadioButton *radio = mode == 1 ? ThisRunRadio : mode == 2 ? LastRunRadio : AllRunsRadio;
        if (PressedChartType() == "Pie" && radio == AllRunsRadio)
            radio = ThisRunRadio;
        radio->setChecked(true);
    }
    UpdateMoveButtons();
    UpdateControls();
}

void TChartBuilderDlg::preview()
{
    if (fDrawEnabled)
        DrawPreview();
}

// Draws the chart from the state of the dialog, whether or not it has been saved. Without a bitmap
// the preview stays an empty area in the button colour.
void TChartBuilderDlg::DrawPreview()
{
    fPreview = QImage(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    fPreview.fill(palette().color(QPalette::Button));
    const DataFileLists chart = BuildChartDefinition(CurrentDefinition());
    if (std::unique_ptr<TMyBitmap> bitmap = DrawChartBitmap(chart, fData); bitmap && !bitmap->isNull()) {
        // The 1.0 keeps small charts at their own size. A bitmap of 554 by 400 gives the factors
        // 1.0, 0.69 and 0.5; the smallest wins and the chart is drawn as 277 by 200, in
        // proportion.
        const double scale = std::min(
            {1.0, double(kPreviewSide) / bitmap->height(), double(kPreviewSide) / bitmap->width()});
        const int w = int(bitmap->width() * scale), h = int(bitmap->height() * scale);
        QPainter painter(&fPreview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), bitmap->image());
    }
    Preview->setPixmap(QPixmap::fromImage(fPreview));
}

// A new chart type starts with both size bars at 100, in the middle of their range. Drawing is off
// meanwhile, so the two bars do not each draw the chart before colours and controls fit the new
// type.
void TChartBuilderDlg::SelectChartType()
{
    const bool drawing = fDrawEnabled;
    fDrawEnabled = false;
    HorizontalScrollBar->setValue(100);
    VerticalScrollBar->setValue(100);
    fDrawEnabled = drawing;
    // The background has not changed here, so the current index also serves as the old one.
    refreshNewRunColors(fBackgroundIndex);
    UpdateControls();
    preview();
}

std::string TChartBuilderDlg::newRunColors(std::size_t row) const
{
    const std::string type = PressedChartType();
    // A table fills its cells with the run's first colour: the background's, so that the numbers
    // stay readable; the other charts draw each run in a colour of its own.
    return type == "Table" || type == "TableVariable" ? TableRunColors(fBackgroundIndex) : DefaultRunColors(row);
}

// Gives the rows still in a default colouring the default for the present chart type and
// background, and leaves the others as the user set them. A colouring counts as default if it is
// the plain default, the default of its row, or the table default for the old background. The old
// index is needed because table rows still carry that background's colour after the background has
// changed.
void TChartBuilderDlg::refreshNewRunColors(int oldBackground)
{
    for (std::size_t row = 0; row < fRunListColors.size(); ++row) {
        std::string &colors = fRunListColors[row];
        const std::string wanted = newRunColors(row);
        if (colors != wanted
            && (colors == DefaultRunColors() || colors == DefaultRunColors(row)
                || colors == TableRunColors(oldBackground)))
            colors = wanted;
    }
    // The colour button shows a copy of the selected run's colour and has to follow when that run
    // was recoloured.
    const int row = selectedRun();
    if (row >= 0)
        showColorButton(RunColorBtn, RunColorField(fRunListColors[std::size_t(row)], 2));
}

// A short mark for the state of the data file: size and change time in milliseconds joined by "@",
// so a file of 512 bytes starts with "512@". A missing file gives "gone" and no chosen file an
// empty text, so deleting the file and bringing it back both count as changes.
QString TChartBuilderDlg::dataFileStamp() const
{
    if (DataFileComboBox->currentIndex() <= 0)
        return {};
    const QFileInfo file(localFile(fDirectoryName / fileOf(DataFileComboBox->currentText())));
    if (!file.exists())
        return QStringLiteral("gone");
    return QString::number(file.size()) + QLatin1Char('@') + QString::number(file.lastModified().toMSecsSinceEpoch());
}

// Called by the watcher's timer and when the window becomes active. Comparing the stamps first
// makes a needless call cheap, and it keeps the list and the selection as they are while the file
// is unchanged.
void TChartBuilderDlg::ReloadChangedDataFile()
{
    if (DataFileComboBox->currentIndex() <= 0 || dataFileStamp() == fDataStamp)
        return;
    // The checked runs keep their names and colours; items the file no longer has fall away and
    // new ones come in unchecked.
    std::vector<ChartRun> kept;
    // The checked rows are copied before LoadDataFile, which clears the list they come from.
    for (int i = 0; i < RunListBox->count(); ++i)
        if (RunListBox->item(i)->checkState() == Qt::Checked)
            kept.push_back(
                {b(RunListBox->item(i)->text()), fRunListNames[std::size_t(i)], fRunListColors[std::size_t(i)]});
    const bool drawing = fDrawEnabled;
    fDrawEnabled = false;
    LoadDataFile(&kept);
    fDrawEnabled = drawing;
    preview();
}

// The event comes both when the window gains and when it loses activation; only gaining it
// matters. Coming back from another program thus picks up a change for which no watcher signal
// arrived.
void TChartBuilderDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReloadChangedDataFile();
}

// Changes the chart type when it does not suit the chosen kind, to "TableVariable" for variables
// or "Line" for arrays. The type must change before the rest: new rows take their colours from it,
// and UpdateControls would otherwise set the button back to the old kind.
void TChartBuilderDlg::DataTypeChanged()
{
    if (!fDrawEnabled)
        return;
    const std::string type = PressedChartType();
    if (VariablesRadio->isChecked() && !IsVariableChartType(type))
        PressChartType("TableVariable");
    else if (ArraysRadio->isChecked() && IsVariableChartType(type))
        PressChartType("Line");
    // Variables and arrays share no rows, so no runs are carried over and the new list starts
    // unchecked.
    FillRunList(nullptr);
    ShowSelectedRun();
    UpdateControls();
    preview();
}

// Choosing "Create New File" keeps all settings, so a chart that was loaded can serve as the
// pattern for a new one. Choosing a file loads it with drawing off and draws once at the end.
void TChartBuilderDlg::FileNameComboBoxChange()
{
    if (FileNameComboBox->currentIndex() > 0) {
        const bool drawing = fDrawEnabled;
        fDrawEnabled = false;
        LoadChartFile();
        fDrawEnabled = drawing;
    } else {
        fFileName = platform::FilePath::fromFileSystem(kCreateNewFile);
    }
    UpdateControls();
    preview();
}

// Another data file starts with all its items unchecked, even where names agree with those of the
// file before.
void TChartBuilderDlg::DataFileComboBoxChange()
{
    LoadDataFile(nullptr);
    preview();
}

// Selecting a row changes the controls for the run but not the chart, so drawing is off and
// nothing is drawn here. The connection for check marks calls preview itself.
void TChartBuilderDlg::RunListBoxClick()
{
    const bool drawing = fDrawEnabled;
    fDrawEnabled = false;
    ShowSelectedRun();
    fDrawEnabled = drawing;
}

// Changes the run's own name; the row goes on showing the item's name, by which the run is found
// in the data file.
void TChartBuilderDlg::RunNameEditChange()
{
    const int row = selectedRun();
    if (row < 0)
        return;
    fRunListNames[std::size_t(row)] = b(RunNameEdit->text());
    preview();
}

void TChartBuilderDlg::setRunColors(int row, const std::string &colors)
{
    fRunListColors[std::size_t(row)] = colors;
}

// The mode is part of the run's colour text, so SetRunMode rewrites that text and there is no
// separate list of modes.
void TChartBuilderDlg::RunRadioClick()
{
    const int row = selectedRun();
    if (row < 0)
        return;
    const int mode = ThisRunRadio->isChecked() ? 1 : LastRunRadio->isChecked() ? 2 : 3;
    setRunColors(row, SetRunMode(fRunListColors[std::size_t(row)], mode));
    preview();
}

// The index serves as input and output: the dialog starts from it, and it is changed only when the
// dialog is accepted, so callers can simply return on false.
bool TChartBuilderDlg::choosePaletteColor(int &index)
{
    TColorPaletteDlg *created = nullptr;
    std::unique_ptr<TColorPaletteDlg> dialog(CreateDialogForm(created, this));
    dialog->fColorID = index;
    if (dialog->exec() != QDialog::Accepted)
        return false;
    index = dialog->fColorID;
    return true;
}

void TChartBuilderDlg::RunColorBtnClick()
{
    const int row = selectedRun();
    if (row < 0)
        return;
    std::string colors = fRunListColors[std::size_t(row)];
    // For an array run in All Runs mode the whole set of colours is edited in its own dialog. In
    // the other cases one palette colour is chosen and goes into field 2, the one the colour
    // button shows.
    if (ArraysRadio->isChecked() && RunMode(colors) == 3) {
        TRunColorsDlg *created = nullptr;
        std::unique_ptr<TRunColorsDlg> dialog(CreateDialogForm(created, this));
        dialog->Init(colors);
        if (dialog->exec() != QDialog::Accepted)
            return;
        colors = dialog->Colors();
    } else {
        int index = RunColorField(colors, 2);
        if (!choosePaletteColor(index))
            return;
        colors = SetRunColorField(colors, 2, index);
    }
    setRunColors(row, colors);
    showColorButton(RunColorBtn, RunColorField(colors, 2));
    preview();
}

// Exchanges all that belongs to two rows: text, check mark, name and colours. Both row numbers
// must be valid, which the Up and Down handlers see to.
void TChartBuilderDlg::swapRuns(int a, int b2)
{
    {
        // Each text or check mark set here would report itemChanged and draw a chart from
        // half-exchanged rows.
        const QSignalBlocker block(RunListBox);
        QListWidgetItem *first = RunListBox->item(a);
        QListWidgetItem *second = RunListBox->item(b2);
        const QString text = first->text();
        const Qt::CheckState state = first->checkState();
        first->setText(second->text());
        first->setCheckState(second->checkState());
        second->setText(text);
        second->setCheckState(state);
        std::swap(fRunListNames[std::size_t(a)], fRunListNames[std::size_t(b2)]);
        std::swap(fRunListColors[std::size_t(a)], fRunListColors[std::size_t(b2)]);
        // The selection follows the moved run, so pressing Up or Down again moves the same run
        // further. As its signal is blocked, the controls are refreshed by hand below.
        RunListBox->setCurrentRow(b2);
    }
    UpdateMoveButtons();
    ShowSelectedRun();
    preview();
}

void TChartBuilderDlg::UpBtnClick()
{
    const int row = selectedRun();
    if (row > 0)
        swapRuns(row, row - 1);
}

void TChartBuilderDlg::DownBtnClick()
{
    // Without a selection the row is -1, which would pass the upper limit alone, so both ends are
    // tested.
    const int row = selectedRun();
    if (row >= 0 && row < RunListBox->count() - 1)
        swapRuns(row, row + 1);
}

void TChartBuilderDlg::BackgroundColorClick()
{
    int index = fBackgroundIndex;
    if (!choosePaletteColor(index))
        return;
    // The former index must be kept before it is replaced; refreshNewRunColors needs it to
    // recognise table rows that still have the old background's colour.
    const int old = fBackgroundIndex;
    SetBackgroundIndex(index);
    refreshNewRunColors(old);
    preview();
}

// Edits a copy of the style held in the dialog's controls and writes it back only on acceptance,
// so cancelling leaves the style as it was. Where wrapping does not apply the box is hidden but
// still filled and read, which keeps the stored Wrap value.
void TChartBuilderDlg::editStyle(ItemStyle &style, bool showWrap)
{
    TChooseStyleDlg *created = nullptr;
    std::unique_ptr<TChooseStyleDlg> dialog(CreateDialogForm(created, this));
    dialog->BoldCheckBox->setChecked(style.Bold);
    dialog->ItalicCheckBox->setChecked(style.Italic);
    dialog->WrapCheckBox->setChecked(style.Wrap);
    dialog->WrapCheckBox->setVisible(showWrap);
    dialog->SetJustification(style.Justification);
    // The size is limited before it is narrowed to 16 bits: 70000 becomes 500, where a plain
    // conversion would make it 4464.
    dialog->fFontSize = std::int16_t(std::clamp(style.WindowsFontSize, 1, 500));
    dialog->fFontName = style.WindowsFontName;
    dialog->fFontColorID = style.ColorID;
    if (dialog->exec() != QDialog::Accepted)
        return;
    style.Bold = dialog->BoldCheckBox->isChecked();
    style.Italic = dialog->ItalicCheckBox->isChecked();
    style.Wrap = dialog->WrapCheckBox->isChecked();
    style.Justification = dialog->Justification();
    style.WindowsFontSize = dialog->fFontSize;
    style.WindowsFontName = dialog->fFontName;
    style.ColorID = dialog->fFontColorID;
}

// Finds the style that belongs to the button. Wrapping is offered for column names in an array
// table but not for other chart types, and never for the legend.
void TChartBuilderDlg::StyleBtnClick(QAbstractButton *button)
{
    if (button == ChartTitleStyleBtn)
        editStyle(fChartTitleStyle, true);
    else if (button == HorizontalLabelStyleBtn)
        editStyle(fHorizontalLabelStyle, true);
    else if (button == VerticalLabelStyleBtn)
        editStyle(fVerticalLabelStyle, true);
    else if (button == LegendStyleBtn)
        editStyle(fLegendStyle, false);
    else if (button == ColumnNameStyleBtn)
        editStyle(fColumnNameStyle, PressedChartType() == "Table");
    else if (button == ColumnDataStyleBtn)
        editStyle(fColumnDataStyle, true);
    preview();
}

void TChartBuilderDlg::LegendCheckBoxClick()
{
    UpdateControls();
    preview();
}

void TChartBuilderDlg::ChartSizeChanged()
{
    UpdateControls();
    preview();
}

// Reads a picture file into the chart as hexadecimal text with its height and width. The extension
// picks the format, and any other than bmp, gif or jpg returns false without a message; a picture
// that cannot be read or is too large shows one. The former picture is kept in these cases.
bool TChartBuilderDlg::LoadPicture(const platform::FilePath &path)
{
    const QString file = localFile(path);
    const QString extension = QFileInfo(file).suffix().toLower();
    const char *format = extension == QLatin1String("bmp")   ? "BMP"
                         : extension == QLatin1String("gif") ? "GIF"
                         : extension == QLatin1String("jpg") ? "JPEG"
                                                             : nullptr;
    if (!format)
        return false;
    QImageReader reader(file, format);
    // The size is asked for before the pixels are decoded, so an oversized picture is turned down
    // without taking the memory for it. A size the reader cannot tell counts as unreadable.
    const QSize size = reader.size();
    QImage image;
    // The product is formed in 64 bits: 60000 by 60000 is 3,600,000,000, more than a 32-bit int
    // can hold.
    if (size.isValid() && std::int64_t(size.width()) * size.height() <= kMaxChartPicturePixels
        && size.width() <= kMaxChartPictureSide && size.height() <= kMaxChartPictureSide)
        image = reader.read();
    if (image.isNull()) {
        // LastError is borrowed to show the message and then gets back its former value, so an
        // error already noted there is not lost.
        const MessageNumber before = LastError;
        LastError = kCannotLoadPicture;
        ShowLastError();
        LastError = before;
        return false;
    }
    const TMyBitmap bitmap(image.convertToFormat(QImage::Format_RGB32));
    std::string text;
    BitmapToHexByPixels(bitmap, text);
    fPictureData = text;
    // Height and width have to agree with the stored data, so they are 0 when the conversion gave
    // no text.
    fPictureHeight = text.empty() ? 0 : bitmap.height();
    fPictureWidth = text.empty() ? 0 : bitmap.width();
    preview();
    return !text.empty();
}

void TChartBuilderDlg::ImageBtnClick()
{
    const platform::FilePath start = fDirectoryName;
    const platform::FilePath chosen = ChooseOpenFile(start,
                                                     "Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg");
    // An empty result or the start folder itself means that no file was chosen.
    if (chosen.empty() || chosen == start)
        return;
    if (QFileInfo(localFile(chosen)).isFile())
        LoadPicture(chosen);
}

// Writes the chart and returns false when the user cancels or the writing fails. A file picked in
// the combo box is overwritten without a question; a new chart is asked for a name until one can
// be used.
bool TChartBuilderDlg::SaveChartFile()
{
    platform::FilePath name = fileOf(FileNameComboBox->currentText());
    if (FileNameComboBox->currentIndex() <= 0) {
        // Declared outside the loop, so the next round starts from the name typed last and the
        // user can correct it.
        std::string typed = "Untitled.chrt";
        while (true) {
            if (!AskSimulationFileName("File Name", typed))
                return false; // a cancelled naming keeps the builder and its edits
            name = SimulationFileName(typed, ".chrt");
            if (name.empty()) {
                showCustom("INVALID NAME", "A chart file name may hold no folder: " + typed);
                continue;
            }
            if (!QFileInfo::exists(localFile(fDirectoryName / name)))
                break;
            bool yes = false, cancel = false;
            // Three ways on: Yes leaves the loop and replaces the file, No asks for another name,
            // and Cancel gives up the save.
            AskYesNoCancel(kReplaceChartFile, yes, cancel);
            if (cancel)
                return false;
            if (yes)
                break;
        }
    }
    if (!WriteChartFile(fDirectoryName / name, CurrentDefinition()))
        return false;
    // The name is taken over only after the file has been written, so a failed save leaves the
    // former one.
    fFileName = name;
    return true;
}

// The dialog closes only after a successful save; otherwise it stays open with the edits in it.
void TChartBuilderDlg::OKBtnClick()
{
    if (SaveChartFile())
        accept();
}

void TChartBuilderDlg::CancelBtnClick()
{
    reject();
}

// Shows the builder for the given chart file and waits for it to close. After a save, fileName
// holds the dialog's file name, which may be a new one; after a cancel it is unchanged and the
// result is false.
bool ShowChartBuilder(platform::FilePath &fileName)
{
    TChartBuilderDlg *created = nullptr;
    std::unique_ptr<TChartBuilderDlg> dialog(CreateDialogForm(created));
    dialog->Init(fileName);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    fileName = dialog->FileName();
    return true;
}
