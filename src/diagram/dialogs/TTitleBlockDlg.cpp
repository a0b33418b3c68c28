/*
 * Edits a document's title block on a working copy, fTitleBlock, so that nothing reaches the
 * document until the dialog is accepted. Init copies the record in and fills the controls; from
 * then on the handlers wired in connectHandlers write changes straight into the copy, and those
 * that affect the picture redraw the sample. The flag fCtrlEnabled is the gate between the two
 * directions: while Init fills the controls it is false, and the value handlers do nothing. Import
 * replaces the working copy and runs Init again without a document. RunTitleBlockDialog copies the
 * result back and redraws the view.
 */
#include "diagram/dialogs/TTitleBlockDlg.h"

#include "app/dialogs/TFontDlg.h"
#include "app/options/AppOptions.h"
#include "diagram/dialogs/TChooseBackgroundColorDlg.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/titleblock/TitleBlockDrawing.h"
#include "diagram/titleblock/TitleBlockFile.h"
#include "diagram/titleblock/TitleBlockPicture.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/PixelText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// LoadPicture puts this in LastError just before ShowLastError and resets LastError to 0
// afterwards.
constexpr MessageNumber kPictureUnreadable = 2836;
// A palette item, not a colour: showColour turns it into one with PaletteSystemColor. It is stored
// when the background colour dialog ends with kModalOk instead of a picked item.
constexpr std::int16_t kDefaultBackground = 16;

// QSpinBox forces a value set by code into its range as well. A stored cell width of 5 is
// therefore shown as 10, while the record keeps 5 until the user changes the box, because Init
// fills with the handlers gated off.
QSpinBox *spin(QWidget *parent, const char *name, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

// The button has no parent yet; the layout it is added to gives it one. Radio buttons exclude each
// other among siblings of one parent, so buttons that form one choice must end up in the same
// group box or dialog, and separate choices in different ones.
QRadioButton *radio(const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Through the one code-page conversion: the euro sign and letters beyond Latin-1 are kept.
QString qs(const std::string &text)
{
    return platform::fromCp1252(text);
}

// The way back from qs. The record holds code page 1252 bytes and the widgets hold QString, so
// text has to pass through this pair in both directions.
std::string bytes(const QString &text)
{
    return platform::toCp1252(text);
}

// The small "Import/Export TitleBlock" dialog: the option file or a disk file.
class TImportExportTitleBlockDlg : public QDialog {
public:
    // fileName is the path used last, or empty. It only gives the file dialog its starting point
    // when exporting, and stays in fFileName if no other file is picked.
    TImportExportTitleBlockDlg(bool exporting, platform::FilePath fileName) : fFileName(std::move(fileName))
    {
        setWindowTitle(exporting ? QStringLiteral("Export Title Block") : QStringLiteral("Import Title Block"));
        auto *layout = new QVBoxLayout(this);
        PreferenceFileRadio = radio("PreferenceFileRadio", QStringLiteral("Preference File"));
        DiskFileRadio = radio("DiskFileRadio", QStringLiteral("Disk File"));
        // The option file is the choice if the user just presses OK. The callers therefore read
        // this radio button to learn the target; a filled fFileName alone does not mean that a
        // disk file was chosen.
        PreferenceFileRadio->setChecked(true);
        layout->addWidget(PreferenceFileRadio);
        layout->addWidget(DiskFileRadio);
        auto *buttons = new QHBoxLayout;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("OKBtn"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("CancelBtn"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Connected to clicked and not to toggled, so a second click on the button that is already
        // checked opens the file dialog again and lets the user pick another file.
        connect(DiskFileRadio, &QRadioButton::clicked, this, [this, exporting] {
            platform::FilePath chosen;
            if (exporting) {
                FileDialogRequest request;
                request.mode = FileDialogMode::SaveFile;
                request.title = QStringLiteral("Export Title Block");
                // Start in the folder and with the name of the last file; without one, leave the
                // folder open and propose TitleBlock.xml.
                request.folder = fFileName.empty() ? QString() : QFileInfo(fFileName.toQString()).path();
                request.fileName = fFileName.empty() ? QStringLiteral("TitleBlock.xml")
                                                     : QFileInfo(fFileName.toQString()).fileName();
                request.filter = QStringLiteral("TitleBlock (*.xml)|*.xml");
                request.defaultSuffix = QStringLiteral("xml");
                const QStringList answer = RunFileDialog(request);
                if (!answer.isEmpty()) {
                    // Replaces the last suffix with .xml, or adds it when there is none:
                    // "plan.txt" and "plan" both become "plan.xml", and "a.b.txt" becomes
                    // "a.b.xml", since completeBaseName drops only what follows the last dot.
                    const QFileInfo info(answer.front());
                    chosen = platform::FilePath::fromQString(info.path() + QLatin1Char('/') + info.completeBaseName()
                                                             + QStringLiteral(".xml"));
                }
            } else {
                chosen = ChooseOpenFile(platform::FilePath(), "TitleBlock (*.xml)|*.xml");
            }
            // An empty path means the file dialog was cancelled. The earlier name and the caption
            // stay, and the Disk File button stays checked.
            if (!chosen.empty()) {
                fFileName = chosen;
                DiskFileRadio->setText(QStringLiteral("Disk File: ") + chosen.toQString());
            }
        });
    }

    QRadioButton *PreferenceFileRadio = nullptr;
    QRadioButton *DiskFileRadio = nullptr;
    // Read by the callers after the dialog is accepted: the newly picked path, or the one passed
    // in.
    platform::FilePath fFileName;
};

// "Title Block Cell Style".
class TTitleBlockCellStyleDlg : public QDialog {
public:
    // Font size, font name and colour have no widget that holds them, so they are copied into
    // members here and changed there. The cell itself is only read; store writes the result.
    explicit TTitleBlockCellStyleDlg(const TitleBlockCell &cell)
        : fFontSize(cell.WindowsFontSize), fFontName(cell.WindowsFontName), fFontColor(cell.Color)
    {
        setWindowTitle(QStringLiteral("Title Block Cell Style"));
        auto *layout = new QVBoxLayout(this);
        BoldCheckBox = new QCheckBox(QStringLiteral("Bold"));
        BoldCheckBox->setObjectName(QStringLiteral("BoldCheckBox"));
        WrapCheckBox = new QCheckBox(QStringLiteral("Wrap Lines"));
        WrapCheckBox->setObjectName(QStringLiteral("WrapCheckBox"));
        BoldCheckBox->setChecked(cell.Bold);
        WrapCheckBox->setChecked(cell.Wrap);
        layout->addWidget(BoldCheckBox);
        layout->addWidget(WrapCheckBox);
        layout->addWidget(new QLabel(QStringLiteral("Justification:")));
        // The codes are -2 for left and -1 for right; whatever else the cell holds is shown as
        // centred. store writes 1 for centred, so a cell that came in with 0 leaves with 1 once
        // the dialog is accepted.
        LeftRadio = radio("LeftRadio", QStringLiteral("Left"));
        CenterRadio = radio("CenterRadio", QStringLiteral("Center"));
        RightRadio = radio("RightRadio", QStringLiteral("Right"));
        (cell.Justification == -2 ? LeftRadio : cell.Justification == -1 ? RightRadio : CenterRadio)->setChecked(true);
        layout->addWidget(LeftRadio);
        layout->addWidget(CenterRadio);
        layout->addWidget(RightRadio);
        auto *font = new QPushButton(QStringLiteral("Font"));
        font->setObjectName(QStringLiteral("FontBtn"));
        layout->addWidget(font);
        ColorGrid = new TColorGrid;
        ColorGrid->setToolTip(QStringLiteral("Color selected object"));
        layout->addWidget(ColorGrid);
        auto *buttons = new QHBoxLayout;
        auto *ok = new QPushButton(QStringLiteral("OK"));
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(font, &QPushButton::clicked, this, [this] { AskDefaultFont(fFontSize, fFontName); });
        // The release point is mapped to a palette cell and that cell to its colour, so the cell
        // record keeps the colour itself. This differs from the block's BackgroundColor, which
        // keeps the palette item.
        connect(ColorGrid, &TColorGrid::released, this,
                [this](int x, int y) { fFontColor = PaletteSystemColor(PaletteCellAt(x, y)); });
    }

    // Call this only after the dialog was accepted. It writes the style fields and leaves the
    // cell's width, kind, field and text as they are.
    void store(TitleBlockCell &cell) const
    {
        cell.Bold = BoldCheckBox->isChecked();
        cell.Wrap = WrapCheckBox->isChecked();
        cell.Justification = LeftRadio->isChecked() ? -2 : RightRadio->isChecked() ? -1 : 1;
        cell.WindowsFontSize = fFontSize;
        cell.WindowsFontName = fFontName;
        cell.Color = fFontColor;
    }

    QCheckBox *BoldCheckBox = nullptr;
    QCheckBox *WrapCheckBox = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *CenterRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    TColorGrid *ColorGrid = nullptr;
    std::int16_t fFontSize;
    std::string fFontName;
    SystemColor fFontColor;
};

// The least widths of the field grid's columns; a caption or text wider than its column widens
// it, so that nothing in the grid is cut off.
constexpr int kFieldColumnWidths[] = {64, 64, 154};

// Sizes a column to its contents first, because columnWidth then reports that width, and takes the
// largest of the least width, the header's need and the contents. In the first column, contents of
// 90 and a header of 70 give 90; in the third, 100 and 80 give 154. Call it again after the texts
// were replaced, as Init does.
void fitFieldColumns(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount() && c < int(std::size(kFieldColumnWidths)); ++c) {
        grid->resizeColumnToContents(c);
        const int header = grid->horizontalHeader()->sectionSizeHint(c);
        grid->setColumnWidth(c, std::max({kFieldColumnWidths[c], header, grid->columnWidth(c)}));
    }
}

} // namespace

// build must come first: connectHandlers dereferences the control pointers that build sets.
TTitleBlockDlg::TTitleBlockDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TitleBlockDlg"));
    setWindowTitle(QStringLiteral("Title Block"));
    build();
    connectHandlers();
}

// Creates the controls without values; Init supplies those. Rows and cells are built in full here,
// whatever the block uses, and showRows later hides the unused ones, so the Rows table has valid
// pointers from here on.
void TTitleBlockDlg::build()
{
    auto *layout = new QVBoxLayout(this);
    PaperSizeLabel = new QLabel;
    layout->addWidget(PaperSizeLabel);
    FieldGrid = new QTableWidget(kDiagramParameters, 3);
    FieldGrid->setObjectName(QStringLiteral("FieldGrid"));
    FieldGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Field Name"), QStringLiteral("Example"), QStringLiteral("Choice/Default")});
    fitFieldColumns(FieldGrid);
    FieldGrid->horizontalHeader()->setStretchLastSection(true);
    // The row groups below take their room from the grid; it keeps room for four fields.
    FieldGrid->setMinimumHeight(FieldGrid->horizontalHeader()->sizeHint().height()
                                + 4 * FieldGrid->verticalHeader()->defaultSectionSize() + 2 * FieldGrid->frameWidth());
    layout->addWidget(FieldGrid);

    auto *rowsLine = new QHBoxLayout;
    const char *rowNames[] = {"Row0", "Row1", "Row2", "Row3"};
    const QString rowCaptions[] = {QStringLiteral("No Rows"), QStringLiteral("1 Row"), QStringLiteral("2 Rows"),
                                   QStringLiteral("3 Rows")};
    // The index of a button is the row count it stands for, which Init and the toggled handler
    // both rely on: RowRadios[0] means no rows.
    for (int i = 0; i < 4; ++i) {
        RowRadios[static_cast<std::size_t>(i)] = radio(rowNames[i], rowCaptions[i]);
        rowsLine->addWidget(RowRadios[static_cast<std::size_t>(i)]);
    }
    layout->addLayout(rowsLine);
    for (int r = 0; r < kTitleBlockRows; ++r) {
        RowControls &row = Rows[static_cast<std::size_t>(r)];
        row.Group = new QGroupBox(QStringLiteral("Columns in Row %1").arg(r + 1));
        auto *grid = new QGridLayout(row.Group);
        grid->addWidget(new QLabel(QStringLiteral("Height")), 0, 0);
        row.Height = spin(row.Group, r == 0 ? "Row1Height" : r == 1 ? "Row2Height" : "Row3Height", 10, 50);
        grid->addWidget(row.Height, 0, 1);
        for (int c = 0; c < kTitleBlockColumns; ++c) {
            row.Columns[static_cast<std::size_t>(c)] = radio("ColumnRadio",
                                                             c == 0 ? QStringLiteral("1 Column")
                                                                    : QStringLiteral("%1 Columns").arg(c + 1));
            grid->addWidget(row.Columns[static_cast<std::size_t>(c)], 0, 2 + c);
            CellControls &cell = row.Cells[static_cast<std::size_t>(c)];
            cell.Width = spin(row.Group, "CellWidth", 10, 999);
            // The order of the items matters: index 1 is Editable and is stored as FieldType 1,
            // index 0 is Static and is stored as 0.
            cell.Kind = new QComboBox(row.Group);
            cell.Kind->addItems({QStringLiteral("Static"), QStringLiteral("Editable")});
            // Field and Text are alternatives: showRows shows the field box with its label for an
            // editable cell and the text edit for a static one.
            cell.FieldLabel = new QLabel(QStringLiteral("Field"), row.Group);
            cell.Field = new QComboBox(row.Group);
            cell.Text = new QLineEdit(row.Group);
            cell.Style = new QPushButton(QStringLiteral("Style"), row.Group);
            grid->addWidget(cell.Width, 1 + c, 0);
            grid->addWidget(cell.Kind, 1 + c, 1);
            grid->addWidget(cell.FieldLabel, 1 + c, 2);
            grid->addWidget(cell.Field, 1 + c, 3);
            grid->addWidget(cell.Text, 1 + c, 4);
            grid->addWidget(cell.Style, 1 + c, 5);
        }
        layout->addWidget(row.Group);
    }

    auto *picture = new QGroupBox(QStringLiteral("Picture"));
    auto *pictureLayout = new QGridLayout(picture);
    NoneRadio = radio("NoneRadio", QStringLiteral("None"));
    LeftSideRadio = radio("LeftSideRadio", QStringLiteral("Left Side"));
    RightSideRadio = radio("RightSideRadio", QStringLiteral("Right Side"));
    PictureWidth = spin(picture, "PictureWidth", 0, 999);
    ImageBtn = new QPushButton(QStringLiteral("Image"));
    ImageBtn->setObjectName(QStringLiteral("ImageBtn"));
    // The margins go down to -1 because -1 in the bottom and right margins is how the record says
    // that the picture is not stretched. With a lower bound of 0 that mark could not pass through
    // the boxes.
    PictureMarginL = spin(picture, "PictureMarginL", -1, 999);
    PictureMarginT = spin(picture, "PictureMarginT", -1, 999);
    PictureMarginB = spin(picture, "PictureMarginB", -1, 999);
    PictureMarginR = spin(picture, "PictureMarginR", -1, 999);
    StretchCheckBox = new QCheckBox(QStringLiteral("Stretch"));
    StretchCheckBox->setObjectName(QStringLiteral("StretchCheckBox"));
    // The bare number boxes say what they hold.
    const auto caption = [picture](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, picture);
        label->setBuddy(buddy);
        return label;
    };
    pictureLayout->addWidget(NoneRadio, 0, 0);
    pictureLayout->addWidget(LeftSideRadio, 0, 1);
    pictureLayout->addWidget(RightSideRadio, 0, 2);
    pictureLayout->addWidget(caption(QStringLiteral("Width"), PictureWidth), 1, 0);
    pictureLayout->addWidget(PictureWidth, 2, 0);
    pictureLayout->addWidget(ImageBtn, 2, 1);
    pictureLayout->addWidget(StretchCheckBox, 2, 2);
    pictureLayout->addWidget(caption(QStringLiteral("Left Margin"), PictureMarginL), 3, 0);
    pictureLayout->addWidget(caption(QStringLiteral("Top Margin"), PictureMarginT), 3, 1);
    PictureMarginBLabel = caption(QStringLiteral("Bottom Margin"), PictureMarginB);
    PictureMarginRLabel = caption(QStringLiteral("Right Margin"), PictureMarginR);
    pictureLayout->addWidget(PictureMarginBLabel, 3, 2);
    pictureLayout->addWidget(PictureMarginRLabel, 3, 3);
    pictureLayout->addWidget(PictureMarginL, 4, 0);
    pictureLayout->addWidget(PictureMarginT, 4, 1);
    pictureLayout->addWidget(PictureMarginB, 4, 2);
    pictureLayout->addWidget(PictureMarginR, 4, 3);
    layout->addWidget(picture);

    auto *placement = new QGroupBox(QStringLiteral("Multi-Page Diagram Placement"));
    auto *placementLayout = new QHBoxLayout(placement);
    EachPageRadio = radio("EachPageRadio", QStringLiteral("Each Page"));
    OnePerDiagramRadio = radio("OnePerDiagramRadio", QStringLiteral("Per Diagram"));
    FramePageCheckBox = new QCheckBox(QStringLiteral("Frame Page"));
    FrameDiagramCheckBox = new QCheckBox(QStringLiteral("Frame Diagram"));
    placementLayout->addWidget(EachPageRadio);
    placementLayout->addWidget(OnePerDiagramRadio);
    placementLayout->addWidget(FramePageCheckBox);
    placementLayout->addWidget(FrameDiagramCheckBox);
    layout->addWidget(placement);

    auto *position = new QGroupBox(QStringLiteral("Position and Background Color"));
    auto *positionLayout = new QHBoxLayout(position);
    const char *positionNames[] = {"TopLeftRadio", "TopRightRadio", "BottomLeftRadio", "BottomRightRadio"};
    const QString positionCaptions[] = {QStringLiteral("Top Left"), QStringLiteral("Top Right"),
                                        QStringLiteral("Bottom Left"), QStringLiteral("Bottom Right")};
    for (int i = 0; i < 4; ++i) {
        PositionRadios[static_cast<std::size_t>(i)] = radio(positionNames[i], positionCaptions[i]);
        positionLayout->addWidget(PositionRadios[static_cast<std::size_t>(i)]);
    }
    ColorBtn = new QPushButton;
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    ColorBtn->setFixedSize(24, 16);
    positionLayout->addWidget(ColorBtn);
    layout->addWidget(position);

    auto *scroll = new QScrollArea;
    Sample = new QLabel;
    Sample->setObjectName(QStringLiteral("Sample"));
    // The scroll area does not resize its widget by itself, so RedrawSample has to give the label
    // the size of the picture.
    scroll->setWidget(Sample);
    layout->addWidget(scroll);

    auto *buttons = new QHBoxLayout;
    ExportBtn = new QPushButton(QStringLiteral("Export"));
    ImportBtn = new QPushButton(QStringLiteral("Import"));
    OKBtn = new QPushButton(QStringLiteral("Done"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *button : {ExportBtn, ImportBtn, OKBtn, CancelBtn})
        buttons->addWidget(button);
    layout->addLayout(buttons);
}

// The row and cell handlers keep references into fTitleBlock.Rows that are taken once, here. The
// record must therefore be refilled in place, as CopyTitleBlock is used to do, and its rows and
// cells must not move while the dialog lives.
void TTitleBlockDlg::connectHandlers()
{
    // Wraps a function that stores one value: nothing happens while Init fills the controls,
    // otherwise the value is stored first and the sample drawn from the changed record. The auto
    // parameter lets the same wrapper serve the int, bool and text signals.
    auto redrawAfter = [this](auto store) {
        return [this, store](auto value) {
            if (!fCtrlEnabled)
                return;
            store(value);
            RedrawSample();
        };
    };
    // Choosing another button toggles two of them, the old one off and the new one on. The test on
    // "on" lets only the new one set the count.
    for (int i = 0; i < 4; ++i)
        connect(RowRadios[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && fCtrlEnabled)
                SetRowCount(i);
        });
    for (int r = 0; r < kTitleBlockRows; ++r) {
        RowControls &row = Rows[static_cast<std::size_t>(r)];
        TitleBlockRow &record = fTitleBlock.Rows[static_cast<std::size_t>(r)];
        connect(row.Height, &QSpinBox::valueChanged, this,
                redrawAfter([&record](int v) { record.Height = static_cast<std::int16_t>(v); }));
        for (int c = 0; c < kTitleBlockColumns; ++c) {
            connect(row.Columns[static_cast<std::size_t>(c)], &QRadioButton::toggled, this, [this, r, c](bool on) {
                if (on && fCtrlEnabled)
                    SetColumnCount(r, c + 1);
            });
            CellControls &cell = row.Cells[static_cast<std::size_t>(c)];
            TitleBlockCell &stored = record.Columns[static_cast<std::size_t>(c)];
            connect(cell.Width, &QSpinBox::valueChanged, this,
                    redrawAfter([&stored](int v) { stored.Width = static_cast<std::int16_t>(v); }));
            // The kind has its own method, as it also decides which controls the cell shows;
            // storing the value and redrawing would not be enough.
            connect(cell.Kind, &QComboBox::currentIndexChanged, this, [this, r, c](int kind) {
                if (fCtrlEnabled)
                    SetCellKind(r, c, kind);
            });
            // A combo box reports -1 when it has no current item; the record then gets 0, the
            // first field.
            connect(cell.Field, &QComboBox::currentIndexChanged, this,
                    redrawAfter([&stored](int v) { stored.Field = static_cast<std::int16_t>(std::max(v, 0)); }));
            connect(cell.Text, &QLineEdit::textChanged, this,
                    redrawAfter([&stored](const QString &v) { stored.Text = bytes(v); }));
            connect(cell.Style, &QPushButton::clicked, this, [this, r, c] { editCellStyle(r, c); });
        }
    }
    // PicturePosition is 0 for no picture, 1 for the left side and 2 for the right. The button
    // that goes off must not write, or it could overwrite the new choice; it still redraws, so a
    // change of side draws the sample twice.
    connect(NoneRadio, &QRadioButton::toggled, this, redrawAfter([this](bool on) {
                if (on)
                    fTitleBlock.PicturePosition = 0;
            }));
    connect(LeftSideRadio, &QRadioButton::toggled, this, redrawAfter([this](bool on) {
                if (on)
                    fTitleBlock.PicturePosition = 1;
            }));
    connect(RightSideRadio, &QRadioButton::toggled, this, redrawAfter([this](bool on) {
                if (on)
                    fTitleBlock.PicturePosition = 2;
            }));
    connect(PictureWidth, &QSpinBox::valueChanged, this,
            redrawAfter([this](int v) { fTitleBlock.PictureWidth = static_cast<std::int16_t>(v); }));
    connect(PictureMarginL, &QSpinBox::valueChanged, this,
            redrawAfter([this](int v) { fTitleBlock.PictureMarginL = static_cast<std::int16_t>(v); }));
    connect(PictureMarginT, &QSpinBox::valueChanged, this,
            redrawAfter([this](int v) { fTitleBlock.PictureMarginT = static_cast<std::int16_t>(v); }));
    connect(PictureMarginB, &QSpinBox::valueChanged, this,
            redrawAfter([this](int v) { fTitleBlock.PictureMarginB = static_cast<std::int16_t>(v); }));
    connect(PictureMarginR, &QSpinBox::valueChanged, this,
            redrawAfter([this](int v) { fTitleBlock.PictureMarginR = static_cast<std::int16_t>(v); }));
    connect(StretchCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (fCtrlEnabled)
            StretchChanged(on);
    });
    connect(ImageBtn, &QPushButton::clicked, this, &TTitleBlockDlg::chooseImage);
    // Filling the table with setItem raises cellChanged too, so without the gate Init would read a
    // half-filled grid back into the record.
    connect(FieldGrid, &QTableWidget::cellChanged, this, [this](int, int) {
        if (fCtrlEnabled)
            gridEdited();
    });
    // Positions are stored from 1 to 4 while the buttons count from 0. This handler and those for
    // placement and frames only store; they do not redraw the sample.
    for (int i = 0; i < 4; ++i)
        connect(PositionRadios[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && fCtrlEnabled)
                fTitleBlock.Position = static_cast<std::int16_t>(i + 1);
        });
    // Stores the off state as well, so OnePerDiagramRadio needs no handler: checking it switches
    // this button off and puts false in EachPage.
    connect(EachPageRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (fCtrlEnabled)
            fTitleBlock.EachPage = on;
    });
    connect(FramePageCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (fCtrlEnabled)
            fTitleBlock.FramePage = on;
    });
    connect(FrameDiagramCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (fCtrlEnabled)
            fTitleBlock.FrameDiagram = on;
    });
    connect(ColorBtn, &QPushButton::clicked, this, &TTitleBlockDlg::chooseColour);
    connect(ExportBtn, &QPushButton::clicked, this, &TTitleBlockDlg::exportClicked);
    connect(ImportBtn, &QPushButton::clicked, this, &TTitleBlockDlg::importClicked);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the controls from the record. With a document, its title block is copied in first and the
// document is remembered; with null, as Import calls it, the working copy and the remembered
// document stay and only the controls are refreshed.
void TTitleBlockDlg::Init(TMultiDoc *document)
{
    // Must be off before the first control is touched. Otherwise setting a cell's kind below would
    // run SetCellKind, which copies the field and text still standing in the controls over the
    // record before they have been shown.
    fCtrlEnabled = false;
    if (document) {
        fDoc = document;
        CopyTitleBlock(document->TitleBlock, fTitleBlock);
    }
    if (fDoc)
        PaperSizeLabel->setText(QStringLiteral("Paper Size: %1 x %2").arg(fDoc->PageWide).arg(fDoc->PageHigh));
    // The table owns its items, and setItem deletes the one it replaces, so a repeated Init does
    // not pile them up.
    for (int i = 0; i < kDiagramParameters; ++i) {
        const auto at = static_cast<std::size_t>(i);
        FieldGrid->setItem(i, 0, new QTableWidgetItem(qs(fTitleBlock.DiagramParameterField[at])));
        FieldGrid->setItem(i, 1, new QTableWidgetItem(qs(fTitleBlock.DiagramParameterSample[at])));
        FieldGrid->setItem(i, 2, new QTableWidgetItem(qs(fTitleBlock.DiagramParameterChoice[at])));
    }
    fitFieldColumns(FieldGrid);
    // Has to come before the loop below: on the first call the field boxes are still empty, and
    // setCurrentIndex could not select anything in them.
    refillFieldBoxes();
    for (int r = 0; r < kTitleBlockRows; ++r) {
        RowControls &row = Rows[static_cast<std::size_t>(r)];
        const TitleBlockRow &record = fTitleBlock.Rows[static_cast<std::size_t>(r)];
        row.Height->setValue(record.Height);
        // A block always shows at least one column per row: a ColCount of 0 checks the first
        // button, and one above the limit checks the last. The clamp also keeps the index columns
        // - 1 within the array.
        const int columns = std::clamp<int>(record.ColCount, 1, kTitleBlockColumns);
        row.Columns[static_cast<std::size_t>(columns - 1)]->setChecked(true);
        for (int c = 0; c < kTitleBlockColumns; ++c) {
            CellControls &cell = row.Cells[static_cast<std::size_t>(c)];
            const TitleBlockCell &stored = record.Columns[static_cast<std::size_t>(c)];
            cell.Width->setValue(stored.Width);
            cell.Kind->setCurrentIndex(stored.FieldType == 1 ? 1 : 0);
            cell.Field->setCurrentIndex(std::clamp<int>(stored.Field, 0, kDiagramParameters - 1));
            cell.Text->setText(qs(stored.Text));
        }
    }
    showColour();
    // Turns the stored 1 to 4 into a button index: 3 checks button 2, Bottom Left, and an
    // out-of-range 0 is treated as 1, Top Left.
    const int position = std::clamp<int>(fTitleBlock.Position, 1, 4);
    PositionRadios[static_cast<std::size_t>(position - 1)]->setChecked(true);
    (fTitleBlock.EachPage ? EachPageRadio : OnePerDiagramRadio)->setChecked(true);
    FramePageCheckBox->setChecked(fTitleBlock.FramePage);
    FrameDiagramCheckBox->setChecked(fTitleBlock.FrameDiagram);
    (fTitleBlock.PicturePosition == 1   ? LeftSideRadio
     : fTitleBlock.PicturePosition == 2 ? RightSideRadio
                                        : NoneRadio)
        ->setChecked(true);
    PictureWidth->setValue(fTitleBlock.PictureWidth);
    PictureMarginL->setValue(fTitleBlock.PictureMarginL);
    PictureMarginT->setValue(fTitleBlock.PictureMarginT);
    PictureMarginB->setValue(fTitleBlock.PictureMarginB);
    PictureMarginR->setValue(fTitleBlock.PictureMarginR);
    // The picture counts as stretched only if both margins differ from -1; one of them at -1 is
    // enough to show it as not stretched. The visibility is set here by hand because
    // StretchChanged does not run while the gate is closed.
    const bool stretch = fTitleBlock.PictureMarginB != -1 && fTitleBlock.PictureMarginR != -1;
    StretchCheckBox->setChecked(stretch);
    PictureMarginB->setVisible(stretch);
    PictureMarginR->setVisible(stretch);
    PictureMarginBLabel->setVisible(stretch);
    PictureMarginRLabel->setVisible(stretch);
    RowRadios[static_cast<std::size_t>(std::clamp<int>(fTitleBlock.RowCount, 0, 3))]->setChecked(true);
    fCtrlEnabled = true;
    // Called directly, since the handler of the row button was held back above. It stores the
    // clamped count, shows the rows and cells in use and draws the sample, once for the whole
    // fill.
    SetRowCount(std::clamp<int>(fTitleBlock.RowCount, 0, 3));
}

// Rebuilds the list of field names in the cells' boxes. The selection is kept by index and not by
// name, because the record stores the index: if field 2 is renamed, a cell that used it still uses
// field 2 and shows the new name. A box that had no selection gets the first entry.
void TTitleBlockDlg::refillFieldBoxes()
{
    for (RowControls &row : Rows)
        for (CellControls &cell : row.Cells) {
            const int kept = cell.Field->currentIndex();
            // clear makes the current index -1, which the handler would store as field 0, and each
            // signal would also redraw the sample. Blocking keeps the stored field intact during
            // the refill.
            const QSignalBlocker block(cell.Field);
            cell.Field->clear();
            for (const std::string &name : fTitleBlock.DiagramParameterField)
                cell.Field->addItem(qs(name));
            cell.Field->setCurrentIndex(std::max(kept, 0));
        }
}

// Reads the whole grid back, whichever cell was edited; a cell without an item counts as empty
// text. The record must be written before refillFieldBoxes, which takes the names from it.
void TTitleBlockDlg::gridEdited()
{
    for (int i = 0; i < kDiagramParameters; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto text = [this, i](int column) {
            const QTableWidgetItem *item = FieldGrid->item(i, column);
            return item ? bytes(item->text()) : std::string();
        };
        fTitleBlock.DiagramParameterField[at] = text(0);
        fTitleBlock.DiagramParameterSample[at] = text(1);
        fTitleBlock.DiagramParameterChoice[at] = text(2);
    }
    refillFieldBoxes();
    RedrawSample();
}

// Sets the visibility from the record alone, so the record has to be changed before the call. With
// RowCount 2 and ColCount 2 in the first row, the third group is hidden and the first shows two of
// its cells, each with either its field box or its text edit.
void TTitleBlockDlg::showRows()
{
    for (int r = 0; r < kTitleBlockRows; ++r) {
        RowControls &row = Rows[static_cast<std::size_t>(r)];
        const bool used = r < fTitleBlock.RowCount;
        row.Group->setVisible(used);
        const int columns = std::clamp<int>(fTitleBlock.Rows[static_cast<std::size_t>(r)].ColCount, 1, 3);
        for (int c = 0; c < kTitleBlockColumns; ++c) {
            CellControls &cell = row.Cells[static_cast<std::size_t>(c)];
            const bool shown = used && c < columns;
            const bool editable =
                fTitleBlock.Rows[static_cast<std::size_t>(r)].Columns[static_cast<std::size_t>(c)].FieldType == 1;
            cell.Width->setVisible(shown);
            cell.Kind->setVisible(shown);
            cell.Style->setVisible(shown);
            cell.FieldLabel->setVisible(shown && editable);
            cell.Field->setVisible(shown && editable);
            cell.Text->setVisible(shown && !editable);
        }
    }
}

// Only the count changes. The rows beyond it keep their heights, cells and texts in the record and
// show them again when the count goes back up.
void TTitleBlockDlg::SetRowCount(int rows)
{
    fTitleBlock.RowCount = static_cast<std::int16_t>(std::clamp(rows, 0, kTitleBlockRows));
    showRows();
    RedrawSample();
}

// An unknown row is ignored, while a column count out of range is brought to 1 or 3. As with rows,
// cells beyond the count keep their contents.
void TTitleBlockDlg::SetColumnCount(int row, int columns)
{
    if (row < 0 || row >= kTitleBlockRows)
        return;
    fTitleBlock.Rows[static_cast<std::size_t>(row)].ColCount = static_cast<std::int16_t>(std::clamp(columns, 1, 3));
    showRows();
    RedrawSample();
}

void TTitleBlockDlg::SetCellKind(int row, int column, int kind)
{
    if (row < 0 || row >= kTitleBlockRows || column < 0 || column >= kTitleBlockColumns)
        return;
    CellControls &cell = Rows[static_cast<std::size_t>(row)].Cells[static_cast<std::size_t>(column)];
    TitleBlockCell &stored = fTitleBlock.Rows[static_cast<std::size_t>(row)].Columns[static_cast<std::size_t>(column)];
    // The text stays in the record while the cell is editable, for when it turns static again.
    stored.FieldType = static_cast<std::int16_t>(kind == 1 ? 1 : 0);
    // Field and text are both taken from their controls, also from the one that is hidden, so
    // switching the kind back and forth loses neither.
    stored.Field = static_cast<std::int16_t>(std::max(cell.Field->currentIndex(), 0));
    stored.Text = bytes(cell.Text->text());
    showRows();
    RedrawSample();
}

// Turning stretch on sets the bottom and right margins to 0, turning it off sets them to -1, the
// mark that Init reads. Earlier margins are not remembered: a bottom margin of 12 is 0 after
// switching off and on again.
void TTitleBlockDlg::StretchChanged(bool checked)
{
    PictureMarginB->setVisible(checked);
    PictureMarginR->setVisible(checked);
    PictureMarginBLabel->setVisible(checked);
    PictureMarginRLabel->setVisible(checked);
    PictureMarginB->setValue(checked ? 0 : -1);
    PictureMarginR->setValue(checked ? 0 : -1);
    // setValue raises no signal when the box already holds the value, so the margins are also
    // stored directly.
    fTitleBlock.PictureMarginB = static_cast<std::int16_t>(PictureMarginB->value());
    fTitleBlock.PictureMarginR = static_cast<std::int16_t>(PictureMarginR->value());
    RedrawSample();
}

// Draws the working copy, not the document's own block, so the sample shows changes that are not
// confirmed yet. Without a document or a usable picture the label is emptied and shrunk to
// nothing, so that no old sample stays visible.
void TTitleBlockDlg::RedrawSample()
{
    std::unique_ptr<TMyBitmap> picture;
    if (fDoc)
        picture = MakeTitleBlockPicture(*fDoc, fTitleBlock, 0);
    if (picture && !picture->isNull()) {
        Sample->setPixmap(QPixmap::fromImage(picture->image()));
        Sample->resize(picture->width(), picture->height());
    } else {
        Sample->setPixmap(QPixmap());
        Sample->resize(0, 0);
    }
}

// Returns true only when the picture was loaded, and then redraws the sample. A file that is
// NotOffered is refused without a message; an unreadable one is reported through LastError, which
// is cleared again so that the number does not linger after it was shown.
bool TTitleBlockDlg::LoadPicture(const platform::FilePath &path)
{
    switch (LoadTitleBlockPicture(path, fTitleBlock)) {
    case TitleBlockPictureLoad::NotOffered:
        return false;
    case TitleBlockPictureLoad::Unreadable:
        LastError = kPictureUnreadable;
        ShowLastError();
        LastError = 0;
        return false;
    case TitleBlockPictureLoad::Loaded:
        break;
    }
    RedrawSample();
    return true;
}

void TTitleBlockDlg::chooseImage()
{
    const platform::FilePath chosen = ChooseOpenFile(platform::FilePath(),
                                                     "Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg");
    if (!chosen.empty())
        LoadPicture(chosen);
}

// Must be called after each change of BackgroundColor, as the button does not follow the record by
// itself. The stored palette item is turned into a colour and painted as an icon that covers the
// button's size.
void TTitleBlockDlg::showColour()
{
    QPixmap swatch(ColorBtn->size());
    swatch.fill(ToQColor(PaletteSystemColor(fTitleBlock.BackgroundColor)));
    ColorBtn->setIcon(QIcon(swatch));
    ColorBtn->setIconSize(ColorBtn->size());
}

// The dialog has three outcomes: kModalCancel changes nothing, kModalOk stores the default item
// 16, and any other result stores the item that was picked.
void TTitleBlockDlg::chooseColour()
{
    std::int16_t item = 0;
    const int result = AskBackgroundColor(item);
    if (result == kModalCancel)
        return;
    fTitleBlock.BackgroundColor = result == kModalOk ? kDefaultBackground : item;
    showColour();
    RedrawSample();
}

// The style dialog works on its own copies, and the cell, a reference into the working record,
// changes only on acceptance. The indexes are not checked; they come from the loops in
// connectHandlers.
void TTitleBlockDlg::editCellStyle(int row, int column)
{
    TitleBlockCell &cell = fTitleBlock.Rows[static_cast<std::size_t>(row)].Columns[static_cast<std::size_t>(column)];
    TTitleBlockCellStyleDlg dialog(cell);
    SetUpCreatedDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted) {
        dialog.store(cell);
        RedrawSample();
    }
}

// Writes the working copy, including changes not confirmed with Done, either to the options record
// or to a file. It returns false when there are no options to write to, when the path is empty or
// when ExportTitleBlockFile reports failure.
bool TTitleBlockDlg::Export(bool preferenceFile, const platform::FilePath &localPath)
{
    if (preferenceFile) {
        if (!AppOptions)
            return false;
        CopyTitleBlock(fTitleBlock, AppOptions->TitleBlock.Record);
        return true;
    }
    if (localPath.empty())
        return false;
    // Remembered before the attempt, so the next export dialog proposes this path even if writing
    // failed.
    fFileName = localPath;
    return ExportTitleBlockFile(fTitleBlock, localPath);
}

// Replaces the working copy only, so Cancel in the main dialog still discards an import. For the
// option file localPath is ignored. An empty path or absent options give false without a message;
// a file that fails to read is reported first.
bool TTitleBlockDlg::Import(bool preferenceFile, const platform::FilePath &localPath)
{
    bool read = false;
    if (preferenceFile) {
        if (AppOptions) {
            CopyTitleBlock(AppOptions->TitleBlock.Record, fTitleBlock);
            read = true;
        }
    } else if (!localPath.empty()) {
        fFileName = localPath;
        read = ImportTitleBlockFile(localPath, fTitleBlock);
        if (!read) {
            ShowLastError();
            LastError = 0;
        }
    }
    // Runs on failure too, so the controls match the record whatever the import left in it. Null
    // keeps the current document for the paper size and the sample.
    Init(nullptr);
    return read;
}

// An export takes effect at once and is not undone by cancelling the title block dialog
// afterwards.
void TTitleBlockDlg::exportClicked()
{
    TImportExportTitleBlockDlg dialog(true, fFileName);
    SetUpCreatedDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        Export(dialog.PreferenceFileRadio->isChecked(), dialog.fFileName);
}

// The file name is passed on even if the option file was chosen; Import looks at it only for a
// disk file.
void TTitleBlockDlg::importClicked()
{
    TImportExportTitleBlockDlg dialog(false, fFileName);
    SetUpCreatedDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        Import(dialog.PreferenceFileRadio->isChecked(), dialog.fFileName);
}

// Returns true only if the dialog was accepted and the document's block was written. The
// unique_ptr deletes the dialog on either way out.
bool RunTitleBlockDialog(TMultiDoc &document)
{
    TTitleBlockDlg *raw = nullptr;
    std::unique_ptr<TTitleBlockDlg> dlg(CreateDialogForm(raw));
    dlg->Init(&document);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The copy comes before the redraw so that the view draws the new block. A document without a
    // view link is updated just the same, only without the redraw.
    CopyTitleBlock(dlg->fTitleBlock, document.TitleBlock);
    if (document.fViewLink)
        document.fViewLink->Redraw();
    return true;
}
