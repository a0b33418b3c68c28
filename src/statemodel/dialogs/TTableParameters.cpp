/*
 * Edits the current state table's number, title, size, layout and column groups. A newly picked
 * layout is applied to the table at once, while the other answers wait for OKBtnClick. Init
 * therefore saves the old layout, column markers and heading row, from which CancelBtnClick
 * rebuilds the table. RunTableParameters ties this together: it settles pending edits, runs the
 * dialog, calls CancelBtnClick when it was not accepted and refreshes the table window. A null
 * fDocument marks the time when the controls must not touch the table.
 */
#include "statemodel/dialogs/TTableParameters.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/links/ShapeEntries.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/NamespaceCombo.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kAskTableResize = 262;
constexpr MessageNumber kGroupsDoNotFit = 2565;

// Layout codes are the indexes of kLayoutNames, so the list row can be used directly as TableType.
// Reordering the names would change what stored tables mean.
constexpr std::int16_t kDecisionTable = 0;
constexpr std::int16_t kProcessActivationTable = 1;
constexpr std::int16_t kMultipleMatrix = 6;

const char *const kLayoutNames[] = {"Decision Table",
                                    "Process Activation Table",
                                    "State Transition Matrix",
                                    "State Transition Table",
                                    "S/M State Transition Table",
                                    "Event List",
                                    "Multiple State Transition Matrix"};

QSpinBox *spin(int low, int high, const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(low, high);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Takes the cell at that place out of the current table (null when none is there).
std::unique_ptr<TCell> takeCell(TSTDDoc &document, std::int32_t row, std::int32_t column)
{
    // Tested before the column is narrowed to 16 bits for the key. Callers may pass the column
    // after a marker without checking it themselves.
    if (column < 1 || column > kMaxTableColumns)
        return nullptr;
    StateTableRec &table = document.CurrentTable();
    // extract unhooks the entry without destroying the cell, so ownership can pass to the caller.
    auto node = table.Cells.extract(CellKey(std::int16_t(row), std::int16_t(column)));
    if (node.empty())
        return nullptr;
    // CurrentCell does not own the cell and would dangle once the caller frees or moves it.
    // Callers look it up again when they are done.
    if (table.CurrentCell == node.mapped().get())
        table.CurrentCell = nullptr;
    return std::move(node.mapped());
}

void freeCell(TSTDDoc &document, std::int32_t row, std::int32_t column)
{
    // The returned owner is discarded, which destroys the cell.
    takeCell(document, row, column);
}

} // namespace

TTableParameters::TTableParameters(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TableParameters"));
    setWindowTitle(QStringLiteral("Table Parameters"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    DgmNumber = new QLineEdit(this);
    DgmNumber->setObjectName(QStringLiteral("DgmNumber"));
    DgmNumber->setMaxLength(225);
    fields->addRow(QStringLiteral("Table Number:"), DgmNumber);
    DgmTitle = new QLineEdit(this);
    DgmTitle->setObjectName(QStringLiteral("DgmTitle"));
    DgmTitle->setMaxLength(79);
    fields->addRow(QStringLiteral("Table Title:"), DgmTitle);
    DefaultNamespaceComboBox = new QComboBox(this);
    DefaultNamespaceComboBox->setObjectName(QStringLiteral("DefaultNamespaceComboBox"));
    DefaultNamespaceComboBox->setEditable(true);
    DefaultNamespaceComboBox->setMaxVisibleItems(30);
    fields->addRow(QStringLiteral("Namespace:"), DefaultNamespaceComboBox);
    layout->addLayout(fields);

    auto *size = new QGroupBox(QStringLiteral("Table Size In Cells"), this);
    auto *sizeFields = new QFormLayout(size);
    HorzSpinEdit = spin(1, kMaxTableColumns, "HorzSpinEdit", size);
    // At least two rows, as row 1 holds the headings.
    VertSpinEdit = spin(2, kMaxTableRows, "VertSpinEdit", size);
    sizeFields->addRow(QStringLiteral("Horizontal:"), HorzSpinEdit);
    sizeFields->addRow(QStringLiteral("Vertical:"), VertSpinEdit);
    layout->addWidget(size);

    layout->addWidget(new QLabel(QStringLiteral("Table Type:"), this));
    TableTypeListBox = new QListWidget(this);
    TableTypeListBox->setObjectName(QStringLiteral("TableTypeListBox"));
    for (const char *name : kLayoutNames)
        TableTypeListBox->addItem(QString::fromLatin1(name));
    layout->addWidget(TableTypeListBox);

    auto *groups = new QGroupBox(QStringLiteral("Number Of Columns"), this);
    auto *groupFields = new QFormLayout(groups);
    InputSpinEdit = spin(1, 500, "InputSpinEdit", groups);
    OutputSpinEdit = spin(1, 500, "OutputSpinEdit", groups);
    ProcessesSpinEdit = spin(1, 500, "ProcessesSpinEdit", groups);
    fInputsLabel = new QLabel(QStringLiteral("Inputs:"), groups);
    fOutputsLabel = new QLabel(QStringLiteral("Outputs:"), groups);
    fProcessesLabel = new QLabel(QStringLiteral("Processes:"), groups);
    groupFields->addRow(fInputsLabel, InputSpinEdit);
    groupFields->addRow(fOutputsLabel, OutputSpinEdit);
    groupFields->addRow(fProcessesLabel, ProcessesSpinEdit);
    layout->addWidget(groups);

    ScaleTableCheckBox = new QCheckBox(QStringLiteral("Scale Table To One Printed Page"), this);
    ScaleTableCheckBox->setObjectName(QStringLiteral("ScaleTableCheckBox"));
    layout->addWidget(ScaleTableCheckBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
    // The dialog closes as accepted whatever OKBtnClick returns; a refusal has shown its message
    // by then.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This also fires when code sets the row, which Init has to suppress and CancelBtnClick relies
    // on.
    connect(TableTypeListBox, &QListWidget::currentRowChanged, this, [this](int) { TableTypeListBoxClick(); });
}

TTableParameters::~TTableParameters() = default;

std::int16_t TTableParameters::chosenLayout() const
{
    // No current row is -1 and counts as layout 0.
    return std::int16_t(std::max(TableTypeListBox->currentRow(), 0));
}

void TTableParameters::Init(TSTDDoc &document)
{
    fDocument = nullptr; // no layout change while the controls are filled
    const StateTableRec &table = document.CurrentTable();
    DgmNumber->setText(platform::fromCp1252(table.Number));
    DgmTitle->setText(platform::fromCp1252(StripNamespacePrefix(table.Title)));
    // A title "A:B" is split into namespace A and title B, and OKBtnClick joins them again.
    // Without a colon the namespace box stays empty.
    const std::string prefix = table.Title.find(':') != std::string::npos ? NamespacePrefix(table.Title) : "";
    FillNamespaceCombo(DefaultNamespaceComboBox, prefix);
    DefaultNamespaceComboBox->setEditText(platform::fromCp1252(prefix));
    // Right is the number of columns and Bottom the number of rows. OKBtnClick resizes only when
    // the spin boxes differ from these.
    fOldCellH = table.BoundsRectangle.Right;
    fOldCellV = table.BoundsRectangle.Bottom;
    HorzSpinEdit->setValue(fOldCellH);
    VertSpinEdit->setValue(fOldCellV);
    fWasTableType = table.TableType;
    fWasMarkers = table.ColumnMarkers;
    // Clones are needed because a layout change may replace the cells of row 1. Empty places are
    // skipped; a clone's fColumn tells where it belongs.
    fWasHeadingRow.clear();
    for (std::int16_t c = 1; c <= table.BoundsRectangle.Right; ++c)
        if (const TCell *cell = table.CellAt(1, c))
            fWasHeadingRow.push_back(cell->Clone());
    TableTypeListBox->setCurrentRow(std::clamp<int>(table.TableType, 0, int(std::size(kLayoutNames)) - 1));
    // Markers are running totals, the last column of each group: 3, 5 and 6 show as 3 inputs, 2
    // outputs and 1 process.
    InputSpinEdit->setValue(table.Marker(1));
    OutputSpinEdit->setValue(table.Marker(2) - table.Marker(1));
    ProcessesSpinEdit->setValue(table.Marker(3) - table.Marker(2));
    ScaleTableCheckBox->setChecked(table.ScaleTable);
    // From here on a pick in the list changes the table. UpdateColumnControls needs it set too.
    fDocument = &document;
    UpdateColumnControls();
    const bool editable = !document.Protected;
    for (QWidget *control :
         {static_cast<QWidget *>(DgmNumber), static_cast<QWidget *>(DgmTitle), static_cast<QWidget *>(HorzSpinEdit),
          static_cast<QWidget *>(VertSpinEdit), static_cast<QWidget *>(TableTypeListBox)})
        control->setEnabled(editable);
}

void TTableParameters::UpdateColumnControls()
{
    if (!fDocument)
        return;
    const StateTableRec &table = fDocument->CurrentTable();
    // The table may not become narrower than the marker of its last heading group: with two
    // heading columns and a second marker of 5, the minimum is 5. The index stops at 10, the
    // number of markers a table has.
    const std::int16_t headings = TSTDDoc::HeadingColumnCount(table.TableType);
    const int lowest = headings >= 1 ? std::max<int>(1, table.Marker(std::min<int>(headings, 10))) : 1;
    HorzSpinEdit->setMinimum(lowest);
    const std::int16_t layout = table.TableType;
    const bool inputs = layout == kDecisionTable || layout == kProcessActivationTable || layout == kMultipleMatrix;
    const bool outputs = layout == kDecisionTable || layout == kProcessActivationTable;
    const bool processes = layout == kProcessActivationTable;
    // OKBtnClick reads these visibilities to decide which groups count, so they are more than
    // display.
    InputSpinEdit->setVisible(inputs);
    fInputsLabel->setVisible(inputs);
    OutputSpinEdit->setVisible(outputs);
    fOutputsLabel->setVisible(outputs);
    ProcessesSpinEdit->setVisible(processes);
    fProcessesLabel->setVisible(processes);
}

void TTableParameters::TableTypeListBoxClick()
{
    if (!fDocument)
        return;
    TSTDDoc &document = *fDocument;
    const std::int16_t layout = chosenLayout();
    // Picking the present layout must not rebuild the table. This also makes a repeated call
    // harmless.
    if (layout == document.CurrentTable().TableType)
        return;
    if (App)
        App->CommitLastCommand();
    // Text still in the edit fields belongs to a cell of the old layout, so it is stored before
    // the layout changes.
    StoreCellEdits(document);
    if (document.fTableWindow)
        document.fTableWindow->SetNameFields({}, {});
    StateTableRec &table = document.CurrentTable();
    // Copied before the layout changes, so that the same place can be selected again afterwards.
    const std::int32_t row = table.EditRow, column = table.EditColumn;
    document.SetStateTableLayout(layout);
    document.SelectTableCell(CellKey(std::int16_t(row), std::int16_t(column)));
    UpdateColumnControls();
}

void TTableParameters::CancelBtnClick()
{
    // After a successful or refused OK, fWasTableType already equals the table's layout, so a
    // later call changes nothing.
    if (!fDocument || chosenLayout() == fWasTableType)
        return;
    // Changing the row normally restores the layout through the list's signal; the direct call
    // below is for a table that still has another one.
    TableTypeListBox->setCurrentRow(fWasTableType);
    if (fDocument->CurrentTable().TableType != fWasTableType)
        TableTypeListBoxClick();
    // The layout's headings alone would lose the column groups and the heading row the table had
    // when the dialog opened: Cancel leaves the table as it found it.
    StateTableRec &table = fDocument->CurrentTable();
    table.ColumnMarkers = fWasMarkers;
    // Row 1 is emptied first, so that a heading of the picked layout does not remain where the
    // saved row had no cell.
    for (std::int16_t c = 1; c <= table.BoundsRectangle.Right; ++c)
        freeCell(*fDocument, 1, c);
    for (const std::unique_ptr<TCell> &cell : fWasHeadingRow)
        fDocument->PutTableCell(cell->Clone(), 1, cell->fColumn);
    // Freeing row 1 clears CurrentCell if it pointed there, so it is looked up again from the edit
    // position.
    table.CurrentCell = fDocument->GetTableCell(table.EditRow, table.EditColumn);
    if (fDocument->fTableWindow)
        fDocument->fTableWindow->Repaint();
}

// Returns false without a document, for a protected one, or when the column groups do not fit. In
// the last case title, number, scale and size have already been stored.
bool TTableParameters::OKBtnClick()
{
    if (!fDocument)
        return false;
    TSTDDoc &document = *fDocument;
    if (document.Protected) {
        LastError = kReadOnlyDocument;
        ShowLastError();
        LastError = 0;
        return false;
    }
    LastError = 0;
    document.BumpChangeCount();
    StateTableRec &table = document.CurrentTable();
    // Needed at the end, when references to the table are renamed from the old title to the new.
    const std::string oldTitle = table.Title;
    table.ScaleTable = ScaleTableCheckBox->isChecked();
    // The cut is made on the converted text, so the limits count code page 1252 bytes.
    table.Number = platform::toCp1252(DgmNumber->text()).substr(0, 225);
    const std::string space = platform::toCp1252(DefaultNamespaceComboBox->currentText()).substr(0, 20);
    const std::string title = platform::toCp1252(DgmTitle->text()).substr(0, 79);
    table.Title = space.empty() ? title : space + ":" + title;

    const std::int16_t right = std::int16_t(HorzSpinEdit->value());
    const std::int16_t bottom = std::int16_t(VertSpinEdit->value());
    if (right != fOldCellH || bottom != fOldCellV) {
        // Only a smaller table needs consent. A refusal keeps the old size, but the rest of OK
        // goes on.
        const bool shrinks = right < fOldCellH || bottom < fOldCellV;
        if (!shrinks || AskOkCancel(kAskTableResize))
            document.ResizeStateTable(CellKey(bottom, right), CellKey(fOldCellV, fOldCellH));
    }

    const std::int16_t layout = table.TableType;
    // isVisibleTo asks whether the control would show inside the dialog, so the answer does not
    // depend on the dialog being on screen.
    const bool inputsShown = InputSpinEdit->isVisibleTo(this);
    const bool outputsShown = OutputSpinEdit->isVisibleTo(this);
    const bool processesShown = ProcessesSpinEdit->isVisibleTo(this);
    const int inputs = InputSpinEdit->value(), outputs = OutputSpinEdit->value(),
              processes = ProcessesSpinEdit->value();
    // Stays 0 for layouts without adjustable groups, which then always fit. With 3 inputs, 2
    // outputs and 1 process an activation table needs 6 columns; a multiple matrix needs one
    // column after its inputs.
    int needed = 0;
    if (layout == kDecisionTable)
        needed = inputs + outputs;
    else if (layout == kProcessActivationTable)
        needed = inputs + outputs + processes;
    else if (layout == kMultipleMatrix)
        needed = inputs + 1;
    // Measured against the table as it is after the resize above, so a refused shrink still counts
    // with the old width.
    if (needed > table.BoundsRectangle.Right)
        LastError = kGroupsDoNotFit;

    if (LastError == 0) {
        const std::int16_t h = TSTDDoc::HeadingColumnCount(layout);
        // The second and third group headings stand in row 1, one column after the marker before
        // them. Both are lifted out while the markers still hold the old places; otherwise moving
        // one could destroy the other.
        std::unique_ptr<TCell> second, third;
        if (h > 1)
            second = takeCell(document, 1, table.Marker(1) + 1);
        if (h > 2)
            third = takeCell(document, 1, table.Marker(2) + 1);
        std::array<std::int16_t, 10> &markers = table.ColumnMarkers;
        // Running totals again, with a hidden group counting as one column: 4 inputs, 2 outputs
        // and no processes shown give 4, 6 and 7.
        markers[0] = std::int16_t(inputsShown ? inputs : 1);
        markers[1] = std::int16_t(markers[0] + (outputsShown ? outputs : 1));
        markers[2] = std::int16_t(markers[1] + (processesShown ? processes : 1));
        if (h > 1) {
            // The target is emptied even when there is no heading to move. If the inputs grow from
            // 3 to 4, the second heading goes from column 4 to column 5.
            freeCell(document, 1, markers[0] + 1);
            if (second)
                document.PutTableCell(std::move(second), 1, markers[0] + 1);
        }
        if (h > 2) {
            // Cannot hit the second heading just placed, since each group is at least one column
            // wide and markers[1] is therefore larger than markers[0].
            freeCell(document, 1, markers[1] + 1);
            if (third)
                document.PutTableCell(std::move(third), 1, markers[1] + 1);
        }
        table.CurrentCell = document.GetTableCell(table.EditRow, table.EditColumn);
    }

    // Taken before LastError is cleared, as the return value depends on it.
    const bool stopped = LastError != 0;
    ShowLastError();
    LastError = 0;
    document.UpdateTableCaption();
    if (document.fTableWindow) {
        document.fTableWindow->RefreshTableList(table.Title);
        document.fTableWindow->Repaint();
    }
    // A table that had no title cannot be referred to by one, so there is nothing to rename.
    if (!oldTitle.empty() && oldTitle != table.Title) {
        ShowAffectedRqtReferences(document, 1, oldTitle, table.Title, oldTitle);
        RenamePathReferences(document, 1, oldTitle, table.Title, oldTitle);
    }
    // OK stores the layout as it now is: Cancel has nothing left to take back.
    fWasTableType = layout;
    fWasMarkers = table.ColumnMarkers;
    return !stopped;
}

bool RunTableParameters(TSTDDoc &document)
{
    if (App)
        App->CommitLastCommand();
    StoreCellEdits(document);
    // Without a table window the cast yields null and the dialog has no parent.
    TTableParameters dialog(dynamic_cast<QWidget *>(document.fTableWindow));
    dialog.Init(document);
    const bool ok = RunSTDDialog(dialog) != 0;
    // The dialog's reject only closes it, so this call takes back a layout that was applied while
    // it was open.
    if (!ok)
        dialog.CancelBtnClick();
    // Done after Cancel as well, because the layout may have been changed and restored in the
    // meantime.
    document.SizeTableGrid();
    if (document.fTableWindow) {
        document.fTableWindow->RefreshTableList(document.CurrentTable().Title);
        document.fTableWindow->Repaint();
    }
    return ok;
}
