/*
 * Edits one table of the help document on a private copy, with a live preview. Load copies the
 * table into m_table, and the widgets show one current cell, named by the 1-based m_row and
 * m_column. User edits run through ColumnEditingChange or TableChange, which write the widgets
 * back into m_table and redraw. While m_guard is false those handlers return at once, so code that
 * fills widgets clears it first; otherwise half-filled widgets would be stored over the record
 * being shown. Moving to another cell stores the old one before the position changes. The document
 * itself changes in OkBtnClick.
 */
#include "help/dialogs/TTableDefnDlg.h"

#include "help/HelpTopicServices.h"
#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/HelpChoiceLists.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTableEditing.h"
#include "help/dialogs/TCellPropertyDlg.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpCodecs.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The range also limits what storeCell and storeTable can write back: setValue pulls a value
// outside it to the nearer end.
QSpinBox *spin(const char *name, int low, int high, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(low, high);
    return edit;
}

QComboBox *list(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
    // press one of these instead of OK.
    b->setAutoDefault(false);
    return b;
}

// The parent matters beyond ownership: radio buttons with the same parent exclude one another. The
// two justification sets therefore sit in group boxes of their own, apart from Text and Picture,
// and the table's alignment set belongs to the dialog.
QRadioButton *radio(const QString &text, const char *name, QWidget *parent)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Turns a font size as shown into the stored number, where 0 stands for "Default". Numbers are
// held within what 16 bits can carry: "12" gives 12, "-3" gives 0 and "40000" gives 32767.
std::int16_t sizeValue(const QString &text)
{
    if (text == QLatin1String("Default"))
        return 0;
    return static_cast<std::int16_t>(std::clamp(tbnl::StrToIntOrZero(text), 0, 32767));
}

// The preview's label, whose presses choose a cell.
class PreviewLabel : public QLabel {
public:
    explicit PreviewLabel(TTableDefnDlg *dialog) : QLabel(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("TableImage"));
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A double click reaches the label first as an ordinary press, so the cell is already
        // current when the second event asks for the properties dialog.
        m_dialog->TableImageMouseDown(event->position().toPoint(), false);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_dialog->TableImageMouseDown(event->position().toPoint(), true);
    }

private:
    TTableDefnDlg *m_dialog;
};

} // namespace

TTableDefnDlg::TTableDefnDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TableDefnDlg"));
    setWindowTitle(QStringLiteral("Table Definition"));
    auto *layout = new QGridLayout(this);

    // The table.
    auto *tableRow = new QGridLayout;
    tableRow->addWidget(new QLabel(QStringLiteral("Table:"), this), 0, 0);
    TitleEdit = new QLineEdit(this);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    tableRow->addWidget(TitleEdit, 0, 1, 1, 3);
    auto *margins = new QGroupBox(QStringLiteral("Table Margins"), this);
    auto *marginGrid = new QGridLayout(margins);
    TopMargin = spin("TopMargin", 0, kMaxTableMargin, margins);
    LeftMargin = spin("LeftMargin", 0, kMaxTableMargin, margins);
    BottomMargin = spin("BottomMargin", 0, kMaxTableMargin, margins);
    RightMargin = spin("RightMargin", 0, kMaxTableMargin, margins);
    marginGrid->addWidget(new QLabel(QStringLiteral("Top:"), margins), 0, 0);
    marginGrid->addWidget(TopMargin, 0, 1);
    marginGrid->addWidget(new QLabel(QStringLiteral("Left:"), margins), 0, 2);
    marginGrid->addWidget(LeftMargin, 0, 3);
    marginGrid->addWidget(new QLabel(QStringLiteral("Bottom:"), margins), 1, 0);
    marginGrid->addWidget(BottomMargin, 1, 1);
    marginGrid->addWidget(new QLabel(QStringLiteral("Right:"), margins), 1, 2);
    marginGrid->addWidget(RightMargin, 1, 3);
    tableRow->addWidget(margins, 1, 0, 2, 2);
    tableRow->addWidget(new QLabel(QStringLiteral("Background:"), this), 1, 2);
    BackgroundColorComboBox = list("BackgroundColorComboBox", HelpColourNames(), this);
    tableRow->addWidget(BackgroundColorComboBox, 1, 3);
    tableRow->addWidget(new QLabel(QStringLiteral("Border:"), this), 2, 2);
    BorderColorComboBox = list("BorderColorComboBox", HelpColourNames(), this);
    tableRow->addWidget(BorderColorComboBox, 2, 3);
    auto *alignment = new QHBoxLayout;
    alignment->addWidget(new QLabel(QStringLiteral("Alignment:"), this));
    LeftRadio = radio(QStringLiteral("Left"), "LeftRadio", this);
    CenterRadio = radio(QStringLiteral("Center"), "CenterRadio", this);
    RightRadio = radio(QStringLiteral("Right"), "RightRadio", this);
    alignment->addWidget(LeftRadio);
    alignment->addWidget(CenterRadio);
    alignment->addWidget(RightRadio);
    alignment->addWidget(new QLabel(QStringLiteral("Row Height:"), this));
    RowHeightEdit = spin("RowHeightEdit", 1, kMaxRowHeightEdit, this);
    alignment->addWidget(RowHeightEdit);
    tableRow->addLayout(alignment, 3, 0, 1, 4);
    layout->addLayout(tableRow, 0, 0, 1, 2);

    // Rows and cells.
    auto *navigation = new QGridLayout;
    RowListBox = new QListWidget(this);
    RowListBox->setObjectName(QStringLiteral("RowListBox"));
    ColumnListBox = new QListWidget(this);
    ColumnListBox->setObjectName(QStringLiteral("ColumnListBox"));
    RowListBox->setFixedWidth(110);
    ColumnListBox->setFixedWidth(110);
    navigation->addWidget(RowListBox, 0, 0);
    navigation->addWidget(ColumnListBox, 0, 1);
    AddRowBtn = button(QStringLiteral("Add Row"), "AddRowBtn", this);
    InsertRowBtn = button(QStringLiteral("Insert Row"), "InsertRowBtn", this);
    DeleteRowBtn = button(QStringLiteral("Delete Row"), "DeleteRowBtn", this);
    AddColumnBtn = button(QStringLiteral("Add Column"), "AddColumnBtn", this);
    InsertColumnBtn = button(QStringLiteral("Insert Column"), "InsertColumnBtn", this);
    DeleteColumnBtn = button(QStringLiteral("Delete Column"), "DeleteColumnBtn", this);
    navigation->addWidget(AddRowBtn, 1, 0);
    navigation->addWidget(InsertRowBtn, 2, 0);
    navigation->addWidget(DeleteRowBtn, 3, 0);
    navigation->addWidget(AddColumnBtn, 1, 1);
    navigation->addWidget(InsertColumnBtn, 2, 1);
    navigation->addWidget(DeleteColumnBtn, 3, 1);
    layout->addLayout(navigation, 1, 0);

    // The current cell.
    RowColGroupBox = new QGroupBox(this);
    RowColGroupBox->setObjectName(QStringLiteral("RowColGroupBox"));
    auto *cell = new QGridLayout(RowColGroupBox);
    cell->addWidget(new QLabel(QStringLiteral("Width:"), RowColGroupBox), 0, 0);
    ColumnWidth = spin("ColumnWidth", kMinCellWidth, kMaxCellWidth, RowColGroupBox);
    cell->addWidget(ColumnWidth, 0, 1);
    cell->addWidget(new QLabel(QStringLiteral("Action:"), RowColGroupBox), 0, 2);
    ActionComboBox = list("ActionComboBox", {}, RowColGroupBox);
    cell->addWidget(ActionComboBox, 0, 3);
    TextRadio = radio(QStringLiteral("Text"), "TextRadio", RowColGroupBox);
    PictureRadio = radio(QStringLiteral("Picture"), "PictureRadio", RowColGroupBox);
    cell->addWidget(TextRadio, 1, 0);
    cell->addWidget(PictureRadio, 1, 1);
    cell->addWidget(new QLabel(QStringLiteral("Cell Color:"), RowColGroupBox), 1, 2);
    // The cell's list has one entry more than the other colour lists, "Background" in front, so
    // the same colour has a different index here. Colours are stored and looked up by text, which
    // keeps that shift harmless.
    CellColorComboBox = list("CellColorComboBox", QStringList{QStringLiteral("Background")} + HelpColourNames(),
                             RowColGroupBox);
    cell->addWidget(CellColorComboBox, 1, 3);
    Memo = new QPlainTextEdit(RowColGroupBox);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setFixedHeight(60);
    cell->addWidget(Memo, 2, 0, 1, 4);
    ImageBtn = button(QStringLiteral("Image"), "ImageBtn", RowColGroupBox);
    ImageStretchCheckBox = new QCheckBox(QStringLiteral("Stretch"), RowColGroupBox);
    ImageStretchCheckBox->setObjectName(QStringLiteral("ImageStretchCheckBox"));
    cell->addWidget(ImageBtn, 3, 0);
    cell->addWidget(ImageStretchCheckBox, 3, 1);
    BoldCheckBox = new QCheckBox(QStringLiteral("Bold"), RowColGroupBox);
    BoldCheckBox->setObjectName(QStringLiteral("BoldCheckBox"));
    WrapCheckBox = new QCheckBox(QStringLiteral("Wrap Lines"), RowColGroupBox);
    WrapCheckBox->setObjectName(QStringLiteral("WrapCheckBox"));
    cell->addWidget(BoldCheckBox, 4, 0);
    cell->addWidget(WrapCheckBox, 4, 1);
    TextColorComboBox = list("TextColorComboBox", HelpColourNames(), RowColGroupBox);
    cell->addWidget(TextColorComboBox, 4, 3);
    HorizontalGroup = new QGroupBox(QStringLiteral("Horizontal Justification"), RowColGroupBox);
    auto *h = new QHBoxLayout(HorizontalGroup);
    HLeftRadio = radio(QStringLiteral("Left"), "HLeftRadio", HorizontalGroup);
    HCenterRadio = radio(QStringLiteral("Center"), "HCenterRadio", HorizontalGroup);
    HRightRadio = radio(QStringLiteral("Right"), "HRightRadio", HorizontalGroup);
    h->addWidget(HLeftRadio);
    h->addWidget(HCenterRadio);
    h->addWidget(HRightRadio);
    VerticalGroup = new QGroupBox(QStringLiteral("Vertical Justification"), RowColGroupBox);
    auto *v = new QHBoxLayout(VerticalGroup);
    VTopRadio = radio(QStringLiteral("Top"), "VTopRadio", VerticalGroup);
    VCenterRadio = radio(QStringLiteral("Center"), "VCenterRadio", VerticalGroup);
    VBottomRadio = radio(QStringLiteral("Bottom"), "VBottomRadio", VerticalGroup);
    v->addWidget(VTopRadio);
    v->addWidget(VCenterRadio);
    v->addWidget(VBottomRadio);
    cell->addWidget(HorizontalGroup, 5, 0, 1, 2);
    cell->addWidget(VerticalGroup, 5, 2, 1, 2);
    FontPanel = new QWidget(RowColGroupBox);
    auto *fonts = new QGridLayout(FontPanel);
    fonts->setContentsMargins(0, 0, 0, 0);
    WindowsFontEdit = list("WindowsFontEdit", QStringList{QStringLiteral("Default")} + QFontDatabase::families(),
                           FontPanel);
    WindowsSizeEdit = list("WindowsSizeEdit",
                           {QStringLiteral("Default"), "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                            "26", "28"},
                           FontPanel);
    MacintoshFontEdit = new QLineEdit(FontPanel);
    MacintoshFontEdit->setObjectName(QStringLiteral("MacintoshFontEdit"));
    MacintoshSizeEdit = new QLineEdit(FontPanel);
    MacintoshSizeEdit->setObjectName(QStringLiteral("MacintoshSizeEdit"));
    fonts->addWidget(new QLabel(QStringLiteral("Windows Font:"), FontPanel), 0, 0);
    fonts->addWidget(WindowsFontEdit, 0, 1);
    fonts->addWidget(WindowsSizeEdit, 0, 2);
    fonts->addWidget(new QLabel(QStringLiteral("Macintosh Font:"), FontPanel), 1, 0);
    fonts->addWidget(MacintoshFontEdit, 1, 1);
    fonts->addWidget(MacintoshSizeEdit, 1, 2);
    cell->addWidget(FontPanel, 6, 0, 1, 4);
    auto *cellMargins = new QGroupBox(QStringLiteral("Cell Margins"), RowColGroupBox);
    auto *cm = new QHBoxLayout(cellMargins);
    CellTopEdit = spin("CellTopEdit", 0, kMaxTableMargin, cellMargins);
    CellLeftEdit = spin("CellLeftEdit", 0, kMaxTableMargin, cellMargins);
    CellBottomEdit = spin("CellBottomEdit", 0, kMaxTableMargin, cellMargins);
    CellRightEdit = spin("CellRightEdit", 0, kMaxTableMargin, cellMargins);
    for (QSpinBox *e : {CellTopEdit, CellLeftEdit, CellBottomEdit, CellRightEdit})
        cm->addWidget(e);
    cell->addWidget(cellMargins, 7, 0, 1, 3);
    CellPropertiesBtn = button(QStringLiteral("Cell Properties"), "CellPropertiesBtn", RowColGroupBox);
    cell->addWidget(CellPropertiesBtn, 7, 3);
    layout->addWidget(RowColGroupBox, 1, 1);

    TableScrollBox = new QScrollArea(this);
    TableScrollBox->setObjectName(QStringLiteral("TableScrollBox"));
    TableImage = new PreviewLabel(this);
    // The scroll area takes over the label as its widget. Its default is not to resize that
    // widget, which is why redraw sizes the label itself.
    TableScrollBox->setWidget(TableImage);
    layout->addWidget(TableScrollBox, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    TableDefnBtn = new QPushButton(QStringLiteral("OK"), this);
    TableDefnBtn->setObjectName(QStringLiteral("TableDefnBtn"));
    // Enter presses OK; the row, column and cell buttons were made without auto-default and do not
    // compete for it.
    TableDefnBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(TableDefnBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons, 3, 0, 1, 2);

    // The signals are connected after the lists have received their items, so filling them above
    // calls no handler.
    connect(TableDefnBtn, &QPushButton::clicked, this, &TTableDefnDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddRowBtn, &QPushButton::clicked, this, &TTableDefnDlg::AddRowBtnClick);
    connect(InsertRowBtn, &QPushButton::clicked, this, &TTableDefnDlg::InsertRowBtnClick);
    connect(DeleteRowBtn, &QPushButton::clicked, this, &TTableDefnDlg::DeleteRowBtnClick);
    connect(AddColumnBtn, &QPushButton::clicked, this, &TTableDefnDlg::AddColumnBtnClick);
    connect(InsertColumnBtn, &QPushButton::clicked, this, &TTableDefnDlg::InsertColumnBtnClick);
    connect(DeleteColumnBtn, &QPushButton::clicked, this, &TTableDefnDlg::DeleteColumnBtnClick);
    connect(RowListBox, &QListWidget::currentRowChanged, this, &TTableDefnDlg::RowListBoxClick);
    // Both lists report changes made by code as well as by the user. TableImageMouseDown relies on
    // this to move the current cell, and the code that refills the lists clears m_guard against
    // it.
    connect(ColumnListBox, &QListWidget::currentRowChanged, this, &TTableDefnDlg::ColumnListBoxClick);
    connect(ImageBtn, &QPushButton::clicked, this, &TTableDefnDlg::ImageBtnClick);
    connect(CellPropertiesBtn, &QPushButton::clicked, this, &TTableDefnDlg::CellPropertiesBtnClick);
    connect(TextRadio, &QRadioButton::clicked, this, &TTableDefnDlg::TextRadioClick);
    connect(PictureRadio, &QRadioButton::clicked, this, &TTableDefnDlg::PictureRadioClick);
    connect(WindowsFontEdit, &QComboBox::currentIndexChanged, this, &TTableDefnDlg::WindowsFontEditChange);
    connect(WindowsSizeEdit, &QComboBox::currentIndexChanged, this, &TTableDefnDlg::WindowsSizeEditChange);
    // The row height belongs to the whole row, but it goes through the cell handler because
    // storeCell writes it along with the cell.
    for (QSpinBox *e : {ColumnWidth, CellTopEdit, CellLeftEdit, CellBottomEdit, CellRightEdit, RowHeightEdit})
        connect(e, &QSpinBox::valueChanged, this, &TTableDefnDlg::ColumnEditingChange);
    for (QComboBox *c : {ActionComboBox, CellColorComboBox, TextColorComboBox})
        connect(c, &QComboBox::currentIndexChanged, this, &TTableDefnDlg::ColumnEditingChange);
    // clicked is sent for the user's presses and not for setChecked, so showCell can set these
    // boxes and the radio buttons below without a signal.
    for (QCheckBox *c : {BoldCheckBox, WrapCheckBox, ImageStretchCheckBox})
        connect(c, &QCheckBox::clicked, this, &TTableDefnDlg::ColumnEditingChange);
    for (QRadioButton *r : {HLeftRadio, HCenterRadio, HRightRadio, VTopRadio, VCenterRadio, VBottomRadio})
        connect(r, &QRadioButton::clicked, this, &TTableDefnDlg::ColumnEditingChange);
    connect(Memo, &QPlainTextEdit::textChanged, this, &TTableDefnDlg::ColumnEditingChange);
    // textEdited reports typing and not setText, so copying the Windows font or size into these
    // fields does not start a second store and redraw.
    connect(MacintoshFontEdit, &QLineEdit::textEdited, this, &TTableDefnDlg::ColumnEditingChange);
    connect(MacintoshSizeEdit, &QLineEdit::textEdited, this, &TTableDefnDlg::ColumnEditingChange);
    // The title and the alignment buttons have no connection here. storeTable picks them up along
    // with the next margin or colour change, at the latest on OK.
    for (QSpinBox *e : {TopMargin, LeftMargin, BottomMargin, RightMargin})
        connect(e, &QSpinBox::valueChanged, this, &TTableDefnDlg::TableChange);
    for (QComboBox *c : {BackgroundColorComboBox, BorderColorComboBox})
        connect(c, &QComboBox::currentIndexChanged, this, &TTableDefnDlg::TableChange);
}

// Takes a copy of table `number` and shows its first cell. The number is used as an array index
// without a test, so the caller must have checked it, as EditHelpTable does. Handlers stay quiet
// until the last line, when lists, widgets and preview agree with m_table.
void TTableDefnDlg::Load(int number)
{
    m_guard = false;
    m_number = number;
    m_table = m_doc.TableArray[number];
    // A stored table outside the limits is brought within them, so every command finds a cell.
    m_table.RowCount = static_cast<std::int16_t>(std::clamp<int>(m_table.RowCount, 1, kMaxRows));
    for (int r = 1; r <= m_table.RowCount; ++r)
        if (m_table.Rows[r].ColumnCount < 1 || m_table.Rows[r].ColumnCount > kMaxColumns) {
            // A row without cells goes through InitTable before its count is raised to 1; a row
            // with too many only has its count cut, and the cells within the limit stay as they
            // were.
            if (m_table.Rows[r].ColumnCount < 1)
                InitTable(m_table, 0, r, 1);
            m_table.Rows[r].ColumnCount = static_cast<std::int16_t>(
                std::clamp<int>(m_table.Rows[r].ColumnCount, 1, kMaxColumns));
        }
    TitleEdit->setText(m_table.Title);
    TopMargin->setValue(m_table.TopMargin);
    LeftMargin->setValue(m_table.LeftMargin);
    BottomMargin->setValue(m_table.BottomMargin);
    RightMargin->setValue(m_table.RightMargin);
    ChooseListText(BackgroundColorComboBox, platform::fromCp1252(m_table.BackgroundColor), false);
    ChooseListText(BorderColorComboBox, platform::fromCp1252(m_table.BorderColor), false);
    (m_table.Alignment == 1 ? CenterRadio : m_table.Alignment == -1 ? RightRadio : LeftRadio)->setChecked(true);
    ActionComboBox->clear();
    ActionComboBox->addItems(QStringList{QStringLiteral("No Action")} + TitledActions(m_doc));
    RowListBox->clear();
    for (int r = 1; r <= m_table.RowCount; ++r)
        RowListBox->addItem(QStringLiteral("Row %1").arg(r));
    // The position is set before fillColumns, showCell and setButtons, since they all read it.
    m_row = 1;
    m_column = 1;
    RowListBox->setCurrentRow(0);
    fillColumns();
    showCell();
    setButtons();
    m_guard = true;
}

// Rebuilds the cell list for the current row, as rows may differ in their number of cells. The old
// guard value is put back rather than set to true, so the method can run inside a caller that is
// itself keeping the handlers quiet.
void TTableDefnDlg::fillColumns()
{
    const bool guard = m_guard;
    m_guard = false;
    ColumnListBox->clear();
    for (int c = 1; c <= m_table.Rows[m_row].ColumnCount; ++c)
        ColumnListBox->addItem(QStringLiteral("Column %1").arg(c));
    // List rows count from 0 while m_column counts from 1: column 3 is list row 2.
    ColumnListBox->setCurrentRow(m_column - 1);
    m_guard = guard;
}

// Changes visibility alone. The hidden widgets keep their contents and storeCell still reads them,
// so text survives a switch to Picture and back.
void TTableDefnDlg::pictureLayout(bool picture)
{
    ImageBtn->setVisible(picture);
    ImageStretchCheckBox->setVisible(picture);
    for (QWidget *w : std::initializer_list<QWidget *>{Memo, BoldCheckBox, WrapCheckBox, TextColorComboBox,
                                                       HorizontalGroup, VerticalGroup, FontPanel})
        w->setVisible(!picture);
}

// Fills the widgets from the current cell and, like fillColumns, restores the guard it found. The
// guard matters doubly here because `cell` refers into m_table: a handler running midway would
// store old widget values into the record still being read.
void TTableDefnDlg::showCell()
{
    const bool guard = m_guard;
    m_guard = false;
    const ColumnRec &cell = m_table.Rows[m_row].Columns[m_column];
    RowColGroupBox->setTitle(QStringLiteral("Row %1 Column %2 Properties").arg(m_row).arg(m_column));
    RowHeightEdit->setValue(m_table.Rows[m_row].RowHeight);
    ColumnWidth->setValue(cell.ColumnWidth);
    // An ActionID outside 1 to the smaller of ActionCount and kMaxActions gives an empty title,
    // and this shows as "No Action" without the array being touched.
    const QString action = cell.ActionID >= 1 && cell.ActionID <= std::min<int>(m_doc.ActionCount, kMaxActions)
                               ? m_doc.ActionArray[cell.ActionID].Title
                               : QString();
    ChooseListText(ActionComboBox, action.isEmpty() ? QStringLiteral("No Action") : action, false);
    (cell.IsPicture ? PictureRadio : TextRadio)->setChecked(true);
    ImageStretchCheckBox->setChecked(cell.ImageStretch);
    ChooseListText(CellColorComboBox, platform::fromCp1252(cell.CellColor), false);
    Memo->setPlainText(CellTextShown(cell.Text));
    BoldCheckBox->setChecked(cell.Bold);
    WrapCheckBox->setChecked(cell.WrapLines);
    ChooseListText(TextColorComboBox, platform::fromCp1252(cell.TextColor), false);
    (cell.HorizontalJustification == 1    ? HCenterRadio
     : cell.HorizontalJustification == -2 ? HLeftRadio
                                          : HRightRadio)
        ->setChecked(true);
    (cell.VerticalJustification == -1  ? VTopRadio
     : cell.VerticalJustification == 1 ? VCenterRadio
                                       : VBottomRadio)
        ->setChecked(true);
    ChooseListText(WindowsFontEdit, platform::fromCp1252(cell.WindowsFont), true);
    ChooseListText(WindowsSizeEdit, FontSizeText(cell.WindowsSize), true);
    MacintoshFontEdit->setText(platform::fromCp1252(cell.MacintoshFont));
    MacintoshSizeEdit->setText(FontSizeText(cell.MacintoshSize));
    CellTopEdit->setValue(cell.CellMarginTop);
    CellLeftEdit->setValue(cell.CellMarginLeft);
    CellBottomEdit->setValue(cell.CellMarginBottom);
    CellRightEdit->setValue(cell.CellMarginRight);
    pictureLayout(cell.IsPicture);
    if (!cell.IsPicture)
        Memo->setFocus();
    m_guard = guard;
}

// The reverse of showCell: writes the widgets into the cell at m_row and m_column, so it must run
// before either changes. ImageID is left alone because no widget holds it; ImageBtnClick sets it
// in the table directly.
void TTableDefnDlg::storeCell()
{
    m_table.Rows[m_row].RowHeight = static_cast<std::int16_t>(RowHeightEdit->value());
    ColumnRec &cell = m_table.Rows[m_row].Columns[m_column];
    cell.ColumnWidth = static_cast<std::int16_t>(ColumnWidth->value());
    // Index 0 is "No Action" and is stored as 0; a later entry is turned back into an action
    // number by its title, since the list position need not equal that number.
    cell.ActionID = static_cast<std::int16_t>(
        ActionComboBox->currentIndex() > 0 ? ActionNumberOfTitle(m_doc, ActionComboBox->currentText()) : 0);
    cell.IsPicture = PictureRadio->isChecked();
    cell.ImageStretch = ImageStretchCheckBox->isChecked();
    cell.Bold = BoldCheckBox->isChecked();
    cell.WrapLines = WrapCheckBox->isChecked();
    cell.CellColor = platform::toCp1252(CellColorComboBox->currentText());
    cell.TextColor = platform::toCp1252(TextColorComboBox->currentText());
    // The codes must match those showCell reads, or a cell would change merely by being visited:
    // Left gives -2, which showCell turns back into Left.
    cell.HorizontalJustification = static_cast<std::int16_t>(HLeftRadio->isChecked()     ? -2
                                                             : HCenterRadio->isChecked() ? 1
                                                                                         : -1);
    cell.VerticalJustification = static_cast<std::int16_t>(VTopRadio->isChecked()      ? -1
                                                           : VCenterRadio->isChecked() ? 1
                                                                                       : -2);
    cell.Text = CellTextStored(Memo->toPlainText());
    cell.WindowsFont = platform::toCp1252(WindowsFontEdit->currentText());
    cell.MacintoshFont = platform::toCp1252(MacintoshFontEdit->text());
    cell.WindowsSize = sizeValue(WindowsSizeEdit->currentText());
    cell.MacintoshSize = sizeValue(MacintoshSizeEdit->text());
    cell.CellMarginTop = static_cast<std::int16_t>(CellTopEdit->value());
    cell.CellMarginLeft = static_cast<std::int16_t>(CellLeftEdit->value());
    cell.CellMarginBottom = static_cast<std::int16_t>(CellBottomEdit->value());
    cell.CellMarginRight = static_cast<std::int16_t>(CellRightEdit->value());
}

// Gathers the settings of the table as a whole; the row height and the cells are storeCell's part.
// Alignment keeps its old value should none of the three buttons be checked.
void TTableDefnDlg::storeTable()
{
    m_table.Title = TitleEdit->text();
    m_table.TopMargin = static_cast<std::int16_t>(TopMargin->value());
    m_table.LeftMargin = static_cast<std::int16_t>(LeftMargin->value());
    m_table.BottomMargin = static_cast<std::int16_t>(BottomMargin->value());
    m_table.RightMargin = static_cast<std::int16_t>(RightMargin->value());
    m_table.BackgroundColor = platform::toCp1252(BackgroundColorComboBox->currentText());
    m_table.BorderColor = platform::toCp1252(BorderColorComboBox->currentText());
    if (LeftRadio->isChecked())
        m_table.Alignment = -2;
    else if (CenterRadio->isChecked())
        m_table.Alignment = 1;
    else if (RightRadio->isChecked())
        m_table.Alignment = -1;
}

// Keeps the commands within 1 to kMaxRows rows and 1 to kMaxColumns cells. The column limits are
// those of the current row, so this has to run after a move to another row as well. It ends in
// redraw, which spares its callers a separate call.
void TTableDefnDlg::setButtons()
{
    const int rows = m_table.RowCount;
    const int cells = m_table.Rows[m_row].ColumnCount;
    AddRowBtn->setEnabled(rows < kMaxRows);
    InsertRowBtn->setEnabled(rows < kMaxRows);
    DeleteRowBtn->setEnabled(rows > 1);
    AddColumnBtn->setEnabled(cells < kMaxColumns);
    InsertColumnBtn->setEnabled(cells < kMaxColumns);
    DeleteColumnBtn->setEnabled(cells > 1);
    redraw();
}

void TTableDefnDlg::redraw()
{
    AllShownServices services;
    // Draws from m_table and not from the widgets, so edits have to be stored before this is
    // called.
    const QImage bitmap = BuildTableBitmap(m_doc, m_table, services, DocumentFonts(m_doc));
    TableImage->setPixmap(QPixmap::fromImage(bitmap));
    TableImage->resize(bitmap.size());
    // The box follows the picture with 20 pixels to spare until it reaches its limit: a 300 by 100
    // picture gives 320 by 120, while one 900 wide gets 657 and is scrolled.
    TableScrollBox->setFixedSize(std::min(657, bitmap.width() + 20), std::min(197, bitmap.height() + 20));
}

// Shared handler of the cell's widgets. It stores the whole cell rather than the one changed
// field, so the widgets must all belong to the current cell whenever m_guard is true.
void TTableDefnDlg::ColumnEditingChange()
{
    if (!m_guard)
        return;
    storeCell();
    redraw();
}

void TTableDefnDlg::TableChange()
{
    if (!m_guard)
        return;
    storeTable();
    redraw();
}

void TTableDefnDlg::TextRadioClick()
{
    if (!m_guard)
        return;
    pictureLayout(false);
    ColumnEditingChange();
}

// The picture flag needs no separate handling: the radio button is already checked when clicked
// arrives, and storeCell reads it from there.
void TTableDefnDlg::PictureRadioClick()
{
    if (!m_guard)
        return;
    pictureLayout(true);
    ColumnEditingChange();
}

void TTableDefnDlg::WindowsFontEditChange()
{
    if (!m_guard)
        return;
    // Choosing a Windows font overwrites the Macintosh one with the same name. The copy is made
    // before the store, so both land in the cell together; typing in the Macintosh field
    // afterwards changes that one alone.
    MacintoshFontEdit->setText(WindowsFontEdit->currentText());
    ColumnEditingChange();
}

void TTableDefnDlg::WindowsSizeEditChange()
{
    if (!m_guard)
        return;
    // Works as for the font: picking "14" puts "14" in the Macintosh field, and storeCell then
    // writes 14 for both.
    MacintoshSizeEdit->setText(WindowsSizeEdit->currentText());
    ColumnEditingChange();
}

// Runs a row or column command with the handlers quiet, then shows the new current cell. `rows`
// says whether the command added (1) or removed (-1) a row of the row list.
void TTableDefnDlg::runTableCommand(bool storeFirst, int rows, const std::function<bool()> &command)
{
    // Set back to true at the end whatever it was before, unlike in fillColumns and showCell, so
    // this must not be called from code that needs the handlers to stay quiet afterwards.
    m_guard = false;
    if (storeFirst)
        storeCell();
    if (command()) {
        // Labels are plain numbers, so the change is made at the end of the list wherever the row
        // itself lies: inserting into a table of three rows adds "Row 4" and leaves the other
        // labels right.
        if (rows > 0)
            RowListBox->addItem(QStringLiteral("Row %1").arg(m_table.RowCount));
        else if (rows < 0)
            delete RowListBox->takeItem(RowListBox->count() - 1);
        // m_row is read again after the command because the current row may have moved; the list
        // follows it with the handlers quiet.
        if (rows != 0)
            RowListBox->setCurrentRow(m_row - 1);
        fillColumns();
        showCell();
        setButtons();
    }
    m_guard = true;
}

void TTableDefnDlg::AddRowBtnClick()
{
    runTableCommand(true, 1, [this] { return AddTableRow(m_table, m_row, m_column); });
}

void TTableDefnDlg::InsertRowBtnClick()
{
    runTableCommand(true, 1, [this] { return InsertTableRow(m_table, m_row, m_column); });
}

void TTableDefnDlg::DeleteRowBtnClick()
{
    // Passes false for storeFirst, as DeleteColumnBtnClick does: the widgets are not written back
    // before a deletion, and showCell then fills them from the cell that is current afterwards.
    runTableCommand(false, -1, [this] { return DeleteTableRow(m_table, m_row, m_column); });
}

void TTableDefnDlg::AddColumnBtnClick()
{
    // Passes 0 for the rows because the row list stays as it is; fillColumns rebuilds the cell
    // list in full.
    runTableCommand(true, 0, [this] { return AddTableColumn(m_table, m_row, m_column); });
}

void TTableDefnDlg::InsertColumnBtnClick()
{
    runTableCommand(true, 0, [this] { return InsertTableColumn(m_table, m_row, m_column); });
}

void TTableDefnDlg::DeleteColumnBtnClick()
{
    runTableCommand(false, 0, [this] { return DeleteTableColumn(m_table, m_row, m_column); });
}

void TTableDefnDlg::RowListBoxClick()
{
    const int row = RowListBox->currentRow() + 1;
    // An emptied list reports row -1, which becomes 0 here and is turned away. Selecting the
    // current row again does nothing either.
    if (!m_guard || row < 1 || row == m_row)
        return;
    // Has to precede the change of m_row, or the old cell's widgets would be written into the new
    // row.
    storeCell();
    m_guard = false;
    m_row = row;
    // The new row may have fewer cells than the old one, so the old column number could lie beyond
    // its end; a row has at least one cell.
    m_column = 1;
    fillColumns();
    showCell();
    setButtons();
    m_guard = true;
}

void TTableDefnDlg::ColumnListBoxClick()
{
    const int column = ColumnListBox->currentRow() + 1;
    if (!m_guard || column < 1 || column == m_column)
        return;
    // The same order as for rows: store under the old column, then move. The cell list itself is
    // unchanged, so it is not refilled.
    storeCell();
    m_guard = false;
    m_column = column;
    showCell();
    setButtons();
    m_guard = true;
}

void TTableDefnDlg::TableImageMouseDown(QPoint point, bool doubleClick)
{
    // The hit comes back as a point holding the row in x and the column in y, both counted from 1;
    // a smaller value means no cell was met.
    const QPoint hit = HitTestTable(m_table, point);
    if (hit.x() < 1 || hit.y() < 1)
        return;
    // The row must come first, since selecting another row refills the cell list and goes to
    // column 1. For row 2, column 3 this selects list row 1, then list row 2 in the new cell list.
    // The list handlers do the storing and showing.
    RowListBox->setCurrentRow(hit.x() - 1);
    ColumnListBox->setCurrentRow(hit.y() - 1);
    if (doubleClick)
        CellPropertiesBtnClick();
}

void TTableDefnDlg::ImageBtnClick()
{
    int chosen = m_table.Rows[m_row].Columns[m_column].ImageID;
    // m_library, when set, takes the place of the image library dialog; both receive the present
    // image number and may change it.
    const bool picked = m_library ? m_library(chosen) : ShowImageLibrary(m_doc, chosen);
    // A cancelled choice or the number 0 leaves the cell's image as it was.
    if (picked && chosen != 0)
        m_table.Rows[m_row].Columns[m_column].ImageID = static_cast<std::int16_t>(chosen);
    storeCell();
    redraw();
}

void TTableDefnDlg::CellPropertiesBtnClick()
{
    // Brings the current edits into m_table before the table is handed to the chooser.
    storeCell();
    CellChoice choice;
    bool ok = false;
    if (m_cellChooser) {
        ok = m_cellChooser(m_table, choice);
    } else {
        TCellPropertyDlg *dlg = nullptr;
        std::unique_ptr<TCellPropertyDlg> owner(CreateFixedDialog(dlg, m_table, this));
        // The cell is asked for only after OK; on Cancel `ok` is false and the exclude choices
        // read below go unused.
        ok = dlg->exec() == QDialog::Accepted && dlg->chosenCell(choice.row, choice.column);
        choice.excludeAction = dlg->ExcludeActionCheckBox->isChecked();
        choice.excludeText = dlg->ExcludeTextCheckBox->isChecked();
        choice.excludePicture = dlg->ExcludePictureCheckBox->isChecked();
    }
    // The row is tested before the column, because choice.row indexes Rows in the last test. The
    // column is held against that row's own count, as rows may differ in length.
    if (!ok || choice.row < 1 || choice.row > m_table.RowCount || choice.column < 1
        || choice.column > m_table.Rows[choice.row].ColumnCount)
        return;
    // A copy and not a reference, so the source stays unchanged while the target is written, even
    // when the chosen cell is the current one.
    const ColumnRec from = m_table.Rows[choice.row].Columns[choice.column];
    CopyCellProperties(from, m_table.Rows[m_row].Columns[m_column], choice.excludeAction, choice.excludeText,
                       choice.excludePicture);
    m_guard = false;
    // The widgets must take over the copied values at once, or the next storeCell would write the
    // old ones back over them.
    showCell();
    redraw();
    m_guard = true;
}

// Both stores are needed, as the title and the alignment may have changed without a handler
// running. The finished copy then replaces the document's table; leaving through Cancel skips this
// and the document keeps its own.
void TTableDefnDlg::OkBtnClick()
{
    storeTable();
    storeCell();
    m_doc.TableArray[m_number] = m_table;
    accept();
}

bool EditHelpTable(HelpDocument &doc, int number)
{
    // Tables are numbered from 1, so 0 and numbers above kMaxTables are refused before Load uses
    // the number as an index. The caller gets the same false as after Cancel: the document was not
    // changed.
    if (number < 1 || number > kMaxTables)
        return false;
    TTableDefnDlg *dlg = nullptr;
    std::unique_ptr<TTableDefnDlg> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    dlg->Load(number);
    return dlg->exec() == QDialog::Accepted;
}
