/*
 * Shows a document's current state table as a grid, with two name fields for the current cell, a
 * list of the tables and a pop-up menu. The cells stay in the document: the grid's model reads
 * them on demand, and typed names wait in the fields until StoreCellEdits runs, so that call must
 * come before the current cell or table changes. Moves in the grid and keys in the fields meet in
 * ChangeCurrentCell, which stores, clears and then selects. While code refills the grid or the
 * list, fFilling is set so that their signals are not taken for the user's choices. DocumentGoing
 * and ForgetDocument detach the window from its document.
 */
#include "statemodel/window/TTableForm.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentHelpers.h"
#include "runtime/services/ServiceSlot.h"
#include "diagram/commands/TAttrCmd.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/document/CellMeaning.h"
#include "statemodel/view/TCellsView.h"
#include "statemodel/dialogs/TTableParameters.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace statetablewindow {

// The current table's places as the grid shows them: row r, column c of the model is place
// (r + 1, c + 1); the text is the displayed name, else the entry name.
class CellsModel : public QAbstractTableModel {
public:
    // The document is borrowed, not owned, so Forget has to be called before the pointer goes
    // stale.
    explicit CellsModel(TSTDDoc *document) : fDocument(document) {}

    // From here on the model reports no rows and no columns and returns no cell data, so a late
    // paint does not reach the document.
    void Forget() { fDocument = nullptr; }
    // Makes the grid ask again for counts and contents. A reset also drops the selection and the
    // current index; where only texts changed, TTableForm::Repaint is the gentler way.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    // Places count from 1, so the Bottom of the bounds is itself the number of rows. A valid
    // parent gets 0 because the table is flat and its cells have no children.
    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !fDocument ? 0 : fDocument->CurrentTable().BoundsRectangle.Bottom;
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() || !fDocument ? 0 : fDocument->CurrentTable().BoundsRectangle.Right;
    }
    // Index (0, 0) reads place (1, 1) and index (2, 4) reads place (3, 5). A place without a cell
    // and a cell marked deleted both show as blank.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!fDocument || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ForegroundRole))
            return {};
        const TCell *cell = fDocument->GetTableCell(index.row() + 1, index.column() + 1);
        if (!cell || cell->fDeleted)
            return {};
        // A cell's colour (the Colour menu, the tool bar's grid) is its text's colour, on screen as
        // in pictures and print; 0 is the plain black of an uncoloured cell.
        if (role == Qt::ForegroundRole)
            return cell->fColor != 0 ? QVariant(QBrush(ToQColor(cell->fColor))) : QVariant();
        return platform::fromCp1252(cell->fDisplayName.empty() ? cell->fEntryName : cell->fDisplayName);
    }
    // Rows and columns alike are numbered from 1, so the headers show the same numbers the
    // document uses for its places.
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }

private:
    // Not owned; null after Forget.
    TSTDDoc *fDocument;
};

} // namespace statetablewindow

using statetablewindow::CellsModel;

namespace {

// The items of the grid's pop-up menu, in order; a row without a command is a separator, a row
// with the name "ColorMenu" opens the colour submenu, whose rows follow with `inColorMenu`.
struct PopupRow {
    // Becomes the object name of the action, separator or submenu; PopupMenu1Popup finds the
    // colour submenu by it.
    const char *name;
    // Null makes the row a separator.
    const char *caption;
    // Kept as the action's data. 0 stands for no command, which is how PopupMenu1Popup tells
    // entries it must leave alone.
    CommandNumber command;
    bool inColorMenu;
};

// The order counts: the "ColorMenu" row must come before the rows marked for the submenu,
// otherwise buildPopupMenu would put them into the main pop-up. The colour commands must stay
// within 123 to 129, the range PopupMenu1Popup tests to decide whether the submenu is enabled.
constexpr PopupRow kPopupRows[] = {
    {"CutCmd", "Cu&t", kCutCmd, false},
    {"CopyCmd", "&Copy", kCopyCmd, false},
    {"PasteCmd", "&Paste", kPasteCmd, false},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, false},
    {"N1", nullptr, 0, false},
    {"ObjectDetailsCmd", "&Details...", cmdDetails, false},
    {"ObjectCodeCmd", "&Code...", cmdCode, false},
    {"ObjectSpecCmd", "&Specification...", cmdSpecification, false},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", cmdShowRequirements, false},
    {"ObjectHTMLCmd", "&HTML...", cmdHTML, false},
    {"ObjectNotesCmd", "&Notes...", cmdNotes, false},
    {"ObjectTestCmd", "&Test...", cmdTest, false},
    {"ObjectDefineCmd", "Show Dictionary Entry", kShowEntryCommand, false},
    {"N2", nullptr, 0, false},
    {"ApplyNamespaceCmd", "Appl&y Namespace...", kApplyNamespaceCommand, false},
    {"ColorMenu", "Colo&r", 0, false},
    {"ColorGreenCmd", "&Green", 123, true},
    {"ColorYellowCmd", "&Yellow", 124, true},
    {"ColorGrayCmd", "Gr&ay", 125, true},
    {"ColorRedCmd", "&Red", 126, true},
    {"ColorPurpleCmd", "&Purple", 127, true},
    {"ColorBlueCmd", "&Blue", 128, true},
    {"ColorBlackCmd", "B&lack", 129, true},
    {"N3", nullptr, 0, false},
    {"CreateTableCmd", "Create Table...", kCreateTableCommand, false},
    {"DuplicateTableCmd", "Duplicate Table", kDuplicateTableCommand, false},
    {"DeleteTableCmd", "Delete Table...", kDeleteTableCommand, false},
    {"TableParametersCmd", "Table Parameters...", kDiagramParametersCommand, false},
};

// Each held key adds its own bit, so Shift with Ctrl gives kEventShift | kEventControl; other
// modifiers are dropped.
std::uint16_t eventModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= kEventShift;
    if (modifiers & Qt::AltModifier)
        bits |= kEventAlt;
    if (modifiers & Qt::ControlModifier)
        bits |= kEventControl;
    return bits;
}

// The button takes no keyboard focus, so pressing it leaves the focus, and with it the cursor, in
// the name field being edited. The parent owns the button.
QPushButton *smallButton(const char *text, const char *hint, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    button->setToolTip(QString::fromLatin1(hint));
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(24);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Builds the widgets first, then the connections and filters, and attaches to the document last,
// so that calls coming back from the document find the fields, list, grid and model in place.
TTableForm::TTableForm(TSTDDoc &document, QWidget *parent) : QWidget(parent), fDocument(&document)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Table"));
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Name:"), this));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(60);
    panel->addWidget(EditName, 1);
    DDSpeedButton = smallButton("DD", "Pick a dictionary entry", "DDSpeedButton", this);
    // Stays disabled until updateDictionaryButton has asked the cells view whether a pick is
    // offered.
    DDSpeedButton->setEnabled(false);
    panel->addWidget(DDSpeedButton);
    panel->addWidget(new QLabel(QStringLiteral("Displayed As:"), this));
    DisplayName = new QLineEdit(this);
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    DisplayName->setMaxLength(225);
    panel->addWidget(DisplayName, 1);
    TableInfoBtn = smallButton("?", "Table Parameters", "TableInfoBtn", this);
    TableAddBtn = smallButton("+", "Table Create", "TableAddBtn", this);
    TableDeleteBtn = smallButton("-", "Table Delete", "TableDeleteBtn", this);
    TableAddRow = smallButton("R", "Add Row", "TableAddRow", this);
    AddColumnBtn = smallButton("C", "Add Column", "SpeedButton2", this);
    for (QPushButton *button : {TableInfoBtn, TableAddBtn, TableDeleteBtn, TableAddRow, AddColumnBtn})
        panel->addWidget(button);
    layout->addLayout(panel);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    ListBox = new QListWidget(splitter);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    QFont listFont(QStringLiteral("Times New Roman"));
    listFont.setPointSize(8);
    ListBox->setFont(listFont);
    StringGrid = new QTableView(splitter);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    fModel = new CellsModel(fDocument);
    // The window owns the grid's model (a view does not own the model it is given).
    fModel->setParent(this);
    StringGrid->setModel(fModel);
    StringGrid->verticalHeader()->setDefaultSectionSize(16);
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells are not edited in place; their names are typed into the two fields above the grid.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A wider window widens the grid; the list keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({fDocument->Rec.TableContentsWidth, 600});
    layout->addWidget(splitter, 1);
    // The list is the splitter's left part, so the handle's position is the list's width. It is
    // kept between 50 and 400, the same range ShowTableList applies: a drag to 30 is remembered as
    // 50. With the list hidden the position says nothing about its width and is ignored.
    connect(splitter, &QSplitter::splitterMoved, this, [this](int position) {
        if (!fDocument || !ListBox->isVisible())
            return;
        fDocument->Rec.TableContentsWidth = static_cast<std::int16_t>(std::clamp(position, 50, 400));
        fDocument->BumpChangeCount();
    });
    resize(760, 420);

    // This must follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one. Model indexes count from 0 and places from 1, hence the
    // + 1.
    connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (!fFilling && current.isValid())
                    ChangeCurrentCell(current.column() + 1, current.row() + 1);
            });
    // textEdited reports typing but not setText, so filling the fields from code does not start
    // the echo. While fEchoName holds, the displayed name follows the entry name as it is typed.
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (fEchoName)
            DisplayName->setText(platform::fromCp1252(DisplayNameOf(platform::toCp1252(text))));
    });
    // Once the user types a displayed name of their own, later typing in the entry name no longer
    // overwrites it.
    connect(DisplayName, &QLineEdit::textEdited, this, [this](const QString &) { fEchoName = false; });
    // Refilling the list also changes its current row; tableChosen ignores those signals through
    // fFilling.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this](int line) { tableChosen(line); });
    connect(TableAddBtn, &QPushButton::clicked, this, [this] { sendToCells(kCreateTableCommand); });
    connect(TableDeleteBtn, &QPushButton::clicked, this, [this] { sendToCells(kDeleteTableCommand); });
    connect(TableAddRow, &QPushButton::clicked, this, [this] { AddRowOrColumn(false); });
    connect(AddColumnBtn, &QPushButton::clicked, this, [this] { AddRowOrColumn(true); });
    connect(TableInfoBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            RunTableParameters(*fDocument);
    });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] {
        if (fDocument)
            RunTableParameters(*fDocument);
    });
    connect(DDSpeedButton, &QPushButton::clicked, this, [this] { DDSpeedButtonClick(); });
    // The form sees the keys of both fields and the grid before they do, which lets eventFilter
    // turn arrow keys and Enter in a field into moves between cells.
    EditName->installEventFilter(this);
    DisplayName->installEventFilter(this);
    StringGrid->installEventFilter(this);
    // Double-clicks land on the grid's viewport, the end of a column or row sizing on its headers.
    StringGrid->viewport()->installEventFilter(this);
    StringGrid->horizontalHeader()->viewport()->installEventFilter(this);
    StringGrid->verticalHeader()->viewport()->installEventFilter(this);
    buildPopupMenu();
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1Popup();
        PopupMenu1->popup(StringGrid->viewport()->mapToGlobal(at));
    });

    // Lets the document reach this window; ForgetDocument takes the pointer back.
    fDocument->fTableWindow = this;
    ShowTableList(fDocument->ShowPackageList, fDocument->Rec.TableContentsWidth);
    fDocument->SizeTableGrid();
    RefreshTableList(fDocument->GetTableTitle());
    fDocument->UpdateTableCaption();
    // The fields start with the names of the cell the document has current: whatever moves on
    // stores them into that cell, which must not lose its names to empty fields.
    const StateTableRec &table = fDocument->CurrentTable();
    // An edit row or column below 1 means that the table has no current cell yet.
    if (table.EditRow >= 1 && table.EditColumn >= 1)
        fDocument->SelectTableCell(CellKey(table.EditRow, table.EditColumn));
    updateDictionaryButton();
}

// Clears the document's pointer to this window, which would otherwise dangle.
TTableForm::~TTableForm()
{
    ForgetDocument();
}

// For a document that is itself going away: the window drops its pointer without touching the
// document, unlike ForgetDocument, which also clears the document's side.
void TTableForm::DocumentGoing()
{
    fDocument = nullptr;
    if (fModel)
        fModel->Forget();
}

void TTableForm::ForgetDocument()
{
    // The document may have been given another table window meanwhile; that window's registration
    // must stay.
    if (fDocument && fDocument->fTableWindow == this)
        fDocument->fTableWindow = nullptr;
    fDocument = nullptr;
    if (fModel)
        fModel->Forget();
}

void TTableForm::closeEvent(QCloseEvent *event)
{
    // While the diagram window is on screen, closing the table only puts the table away: the
    // document stays open in its diagram window and shows the table again from Document Defaults,
    // Generate Table or a link to a table. When the table is the document's only window on
    // screen, closing it closes the document, which asks about unsaved changes first and takes
    // the table with it.
    if (fDocument) {
        // Names still in the fields belong to the current cell and have to be stored before the
        // window is hidden or the document asks about unsaved changes.
        StoreCellEdits(*fDocument);
        // Refused in both cases below: the window is either just hidden or left to the closing of
        // the document.
        event->ignore();
        QWidget *diagram = fDocument->fMainForm;
        // A form placed in a frame is shown, hidden and closed through that frame; one without a
        // parent is its own frame.
        QWidget *diagramFrame = diagram && diagram->parentWidget() ? diagram->parentWidget() : diagram;
        if (diagramFrame && diagramFrame->isVisible()) {
            QWidget *frame = parentWidget() ? parentWidget() : this;
            frame->hide();
            // Brings the diagram forward, so the active window is not left to be the one just
            // hidden.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(diagramFrame))
                if (QMdiArea *area = sub->mdiArea())
                    area->setActiveSubWindow(sub);
            return;
        }
        if (diagramFrame)
            diagramFrame->close();
        return;
    }
    // Without a document there is nothing to store or ask about, so the window closes in the
    // ordinary way.
    QWidget::closeEvent(event);
}

// Null once the window is detached or while the document has no cells view.
TView *TTableForm::WindowView() const
{
    return fDocument ? fDocument->fCellsView.get() : nullptr;
}

std::string TTableForm::EntryNameField() const
{
    return platform::toCp1252(EditName->text());
}

std::string TTableForm::DisplayNameField() const
{
    return platform::toCp1252(DisplayName->text());
}

// setText does not emit textEdited, so filling the fields neither echoes the entry name nor
// switches the echo off.
void TTableForm::SetNameFields(const std::string &entryName, const std::string &displayName)
{
    EditName->setText(platform::fromCp1252(entryName));
    DisplayName->setText(platform::fromCp1252(displayName));
}

// The sizes passed in are not used: the model reads the bounds from the document, which therefore
// must hold the new bounds before this call.
void TTableForm::SetGridSize(std::int32_t, std::int32_t)
{
    fFilling = true;
    fModel->Reset();
    fFilling = false;
}

// Takes a place's column, counted from 1; anything below that answers a fixed 24. The clamp keeps
// the width within what std::int16_t can hold.
std::int16_t TTableForm::GridColumnWidth(std::int32_t column) const
{
    if (column < 1)
        return 24;
    return static_cast<std::int16_t>(std::clamp(StringGrid->columnWidth(column - 1), 0, 32767));
}

std::int16_t TTableForm::GridRowHeight(std::int32_t row) const
{
    if (row < 1)
        return 16;
    return static_cast<std::int16_t>(std::clamp(StringGrid->rowHeight(row - 1), 0, 32767));
}

// Widths below 4 count as not stored: 0 or 3 gives the default width, while 4 is used as it is.
// StringGridMouseUp applies the same limit when it compares, and the two must agree or an
// untouched column would look resized.
void TTableForm::SetGridColumnWidth(std::int32_t column, std::int16_t width)
{
    // A table that never had a window keeps no sizes: it gets the grid's defaults.
    if (column >= 1)
        StringGrid->setColumnWidth(column - 1, width >= 4 ? width : TSTDDoc::kDefaultColumnWidth);
}

void TTableForm::SetGridRowHeight(std::int32_t row, std::int16_t height)
{
    if (row >= 1)
        StringGrid->setRowHeight(row - 1, height >= 4 ? height : TSTDDoc::kDefaultRowHeight);
}

// Moves the grid's mark without making the cell current in the document: fFilling keeps the
// currentChanged handler from calling ChangeCurrentCell again.
void TTableForm::SelectGridCell(std::int32_t row, std::int32_t column)
{
    const QModelIndex index = fModel->index(row - 1, column - 1);
    // The grid's own current place (a press or a drag over several places) keeps the selection
    // the user is making; only a move from elsewhere selects the one place.
    if (index.isValid() && StringGrid->selectionModel()->currentIndex() == index
        && StringGrid->selectionModel()->isSelected(index))
        return;
    fFilling = true;
    StringGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    fFilling = false;
}

// A place outside the table yields an invalid index, which is never selected, so the answer is
// false.
bool TTableForm::GridSelectionHolds(std::int32_t row, std::int32_t column) const
{
    return StringGrid->selectionModel()->isSelected(fModel->index(row - 1, column - 1));
}

void TTableForm::ClearGridSelection()
{
    StringGrid->selectionModel()->clearSelection();
}

// Values below 1 are taken as the first row or column.
void TTableForm::ScrollGridTo(std::int32_t topRow, std::int32_t leftColumn)
{
    StringGrid->scrollTo(fModel->index(std::max(topRow - 1, 0), std::max(leftColumn - 1, 0)),
                         QAbstractItemView::PositionAtTop);
}

void TTableForm::SetCaption(const std::string &caption)
{
    setWindowTitle(platform::fromCp1252(caption));
}

std::string TTableForm::Caption() const
{
    return platform::toCp1252(windowTitle());
}

// Returns the slots of the used tables in the order of their padded numbers by inserting each into
// its position. The keys list runs parallel to the result and must get the same insertions.
std::vector<std::int16_t> TTableForm::BuildList(const TSTDDoc &document)
{
    std::vector<std::int16_t> listed;
    std::vector<std::string> keys;
    for (std::int16_t slot = 1; slot <= kMaxStateTables; ++slot) {
        const StateTableRec *table = document.Table(slot);
        if (!table || !table->Used)
            continue;
        const std::string key = PadOutlineNumber(table->Number);
        std::size_t at = 0;
        // Stepping past equal keys keeps tables with the same number in slot order. With keys B,
        // A, B in slots 1, 2, 3 the list grows from 1 to 2, 1 and then to 2, 1, 3.
        while (at < keys.size() && !(key < keys[at]))
            ++at;
        listed.insert(listed.begin() + static_cast<std::ptrdiff_t>(at), slot);
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    }
    return listed;
}

// The number is followed by two spaces and the title; without a number the line is the title
// alone, and an empty title reads "untitled". A slot without a table gives an empty line.
std::string TTableForm::ListLine(const TSTDDoc &document, std::int16_t slot)
{
    const StateTableRec *table = document.Table(slot);
    if (!table)
        return {};
    std::string line;
    if (!table->Number.empty())
        line = PadOutlineNumber(table->Number) + "  ";
    return line + (table->Title.empty() ? std::string("untitled") : table->Title);
}

// The title passed in is not used; the marked line is the one whose slot is the document's
// CurrentTableID. fTableTitles holds the slot of each line, so it must be rebuilt together with
// the list for tableChosen to find the right table.
void TTableForm::RefreshTableList(const std::string &)
{
    if (!fDocument)
        return;
    // Clearing the list and setting its row both emit currentRowChanged, which would otherwise
    // store edits and switch tables halfway through the refill.
    fFilling = true;
    fTableTitles = BuildList(*fDocument);
    ListBox->clear();
    for (std::int16_t slot : fTableTitles) {
        ListBox->addItem(platform::fromCp1252(ListLine(*fDocument, slot)));
        if (slot == fDocument->Rec.CurrentTableID)
            ListBox->setCurrentRow(ListBox->count() - 1);
    }
    fModel->Reset();
    fFilling = false;
}

// Draws the cells again from the document without a model reset, so the selection survives.
void TTableForm::Repaint()
{
    StringGrid->viewport()->update();
}

// Selects without moving the current index, so the cell being edited stays the same. An empty
// table has no last place to select up to and is left alone.
void TTableForm::SelectAllPlaces()
{
    if (fModel->rowCount({}) == 0 || fModel->columnCount({}) == 0)
        return;
    const QItemSelection all(fModel->index(0, 0), fModel->index(fModel->rowCount({}) - 1, fModel->columnCount({}) - 1));
    StringGrid->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
    Repaint();
}

// The text goes in at the cursor and replaces any selected text. Without focus in the entry name
// field it goes to the displayed name, which then stops following the entry name.
bool TTableForm::PasteIntoNameField(const std::string &text)
{
    QLineEdit *field = EditName->hasFocus() ? EditName : DisplayName;
    field->insert(platform::fromCp1252(text));
    if (field == DisplayName)
        fEchoName = false;
    return true;
}

// Hiding the list also takes away the handle and gives the list width 0, so the grid gets the
// whole space.
void TTableForm::ShowTableList(bool shown, std::int32_t width)
{
    auto *splitter = qobject_cast<QSplitter *>(ListBox->parentWidget());
    if (!splitter)
        return;
    const int whole = std::max(splitter->width(), 1);
    const int list = shown ? std::clamp(width, 50, 400) : 0;
    ListBox->setVisible(shown);
    splitter->setHandleWidth(shown ? 3 : 0);
    // Before the window is laid out the splitter can be narrower than the list: at width 100 with
    // a list of 150 the difference would be -50, so the grid is given at least 600.
    splitter->setSizes({list, std::max(whole - list, 600)});
}

// Switches to the table on the chosen line. The last command is committed and the typed names are
// stored while the old table is still current; after SelectStateTable the names would go to a cell
// of the new one.
void TTableForm::tableChosen(int line)
{
    // A list without a current row reports line -1.
    if (fFilling || !fDocument || line < 0 || std::size_t(line) >= fTableTitles.size())
        return;
    if (App)
        App->CommitLastCommand();
    StoreCellEdits(*fDocument);
    fDocument->SelectStateTable(fTableTitles[std::size_t(line)]);
    fFilling = true;
    fModel->Reset();
    fFilling = false;
    fDocument->UpdateTableCaption();
}

// Note the order of the arguments, column before row. The fields are stored into the cell being
// left, emptied, and only then is the new cell selected, so names of the old cell cannot linger
// over an empty place.
void TTableForm::ChangeCurrentCell(std::int32_t column, std::int32_t row)
{
    if (!fDocument)
        return;
    if (App)
        App->CommitLastCommand();
    StateTableRec &table = fDocument->CurrentTable();
    const bool placed = table.EditRow >= 1 && table.EditColumn >= 1;
    // With no cell at the old place and both fields empty there is nothing to store. A cell that
    // exists is stored even when both fields are empty, because the user may have erased its
    // names.
    if (placed && (table.CurrentCell || !EditName->text().isEmpty() || !DisplayName->text().isEmpty())) {
        StoreCellEdits(*fDocument);
        // The error is reported and cleared here, so that it is not shown again after a later
        // command; the move itself still goes on.
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
        }
        // Only the texts changed: a reset of the model would drop the selection being made.
        Repaint();
    }
    EditName->clear();
    DisplayName->clear();
    fDocument->SelectTableCell(CellKey(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column)));
    // Typing goes straight into the entry name after each move, and the arrow keys then arrive in
    // nameKey rather than in the grid.
    EditName->setFocus();
    updateDictionaryButton();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void TTableForm::updateDictionaryButton()
{
    EnableDictionaryButton(fDocument && fDocument->fCellsView && fDocument->fCellsView->DictionaryPickOffered());
}

void TTableForm::EnableDictionaryButton(bool enabled)
{
    DDSpeedButton->setEnabled(enabled);
}

void TTableForm::insertKey()
{
    // Insert keeps the place and enters its names: they are stored and shown again as the cell
    // now holds them. The key itself edits nothing.
    if (!fDocument || !fDocument->fViewLink)
        return;
    const StateTableRec &table = fDocument->CurrentTable();
    // A table without a current cell counts as being at place (1, 1).
    const std::int32_t row = std::max(table.EditRow, 1);
    const std::int32_t column = std::max(table.EditColumn, 1);
    ChangeCurrentCell(column, row);
    SelectGridCell(row, column);
    // An entry without a displayed name lets the displayed name follow what is typed next.
    fEchoName = DisplayName->text().isEmpty();
}

// Alt opens the details, Ctrl the code and a plain double-click the definition; with both keys
// held Alt wins. The key flags are those eventFilter sets just before the call.
void TTableForm::StringGridDblClick()
{
    if (!fDocument || !fDocument->fCellsView)
        return;
    TCellsView &cells = *fDocument->fCellsView;
    StoreCellEdits(*fDocument);
    // Cleared so that the message after the command reports that command's error and not one left
    // from storing the names.
    LastError = 0;
    if (EventAltDown)
        cells.DoDetail();
    else if (EventControlDown)
        cells.DoEntryFile(cmdCode);
    else
        cells.DoDefine();
    ShowLastError();
    LastError = 0;
}

// Builds the menu once from kPopupRows. Enabled states are not set here, since PopupMenu1Popup
// works them out each time the menu opens.
void TTableForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *colours = nullptr;
    for (const PopupRow &row : kPopupRows) {
        QMenu *into = row.inColorMenu && colours ? colours : PopupMenu1;
        if (!row.caption) {
            into->addSeparator()->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        if (row.command == 0) {
            colours = into->addMenu(QString::fromLatin1(row.caption));
            colours->setObjectName(QString::fromLatin1(row.name));
            continue;
        }
        QAction *item = into->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.name));
        // PopupMenu1Popup reads the command back from here; separators and the submenu's own entry
        // carry no data and read as 0.
        item->setData(int(row.command));
        connect(item, &QAction::triggered, this, [this, number = row.command] { CmdClick(number); });
    }
}

// Gives each entry the state of the main menu's item for the same command, and disables it when
// there is no such item. MenuClick comes first so the states copied are taken after the frame has
// handled its menu.
void TTableForm::PopupMenu1Popup()
{
    if (FrameForm)
        FrameForm->MenuClick();
    const std::int16_t tables = fDocument ? fDocument->CountStateTables() : 0;
    QMenu *colours = PopupMenu1->findChild<QMenu *>(QStringLiteral("ColorMenu"));
    bool anyColour = false;
    // The search goes through the submenu as well, so the colour entries are covered by the same
    // loop.
    for (QAction *item : PopupMenu1->findChildren<QAction *>()) {
        if (item->isSeparator() || item->data().toInt() == 0)
            continue;
        const auto number = CommandNumber(item->data().toInt());
        const QAction *main = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr;
        bool enabled = main && main->isEnabled();
        // Deleting is offered from two tables upward, so the last one cannot be deleted from this
        // menu.
        if (number == kDeleteTableCommand)
            enabled = tables > 1;
        else if (number == kDiagramParametersCommand)
            enabled = true;
        if (number == cmdShowRequirements)
            item->setVisible(true);
        item->setEnabled(enabled);
        if (number >= 123 && number <= 129)
            anyColour = anyColour || enabled;
    }
    // The submenu opens when at least one of its colours can be used.
    if (colours)
        colours->setEnabled(anyColour);
}

// When this is the active document window the frame dispatches the command. Otherwise the cells
// view and then the application get it directly, because the frame would send it to another
// window.
void TTableForm::CmdClick(CommandNumber number)
{
    if (FrameForm && FrameForm->ActiveDocumentWindow() == this) {
        FrameForm->DispatchCommand(number);
        return;
    }
    if (fDocument && fDocument->fCellsView)
        fDocument->fCellsView->DoMenuCommand(number);
    if (App)
        App->DoMenuCommand(number);
}

void TTableForm::DDSpeedButtonClick()
{
    if (!fDocument)
        return;
    // The entry list serves a properties dialog; a stand-in command plays that part while it is
    // open.
    TAttrCmd chooser(kPropertiesCommand, nullptr, fDocument);
    TAttrCmd *previous = CurrentAttrCmd;
    CurrentAttrCmd = &chooser;
    std::string name;
    const bool chosen = PickDictionaryEntry(name);
    // Restored before the result is looked at, so a cancelled pick cannot leave the global
    // pointing at the local chooser.
    CurrentAttrCmd = previous;
    if (!chosen)
        return;
    // Both fields are set explicitly because setText starts no echo. The names reach the cell when
    // the fields are next stored.
    EditName->setText(platform::fromCp1252(name));
    DisplayName->setText(platform::fromCp1252(name));
}

// Runs on each mouse release over a header, also after a mere click, so it compares the sizes on
// screen with the stored ones and marks the document changed only on a difference. A stored size
// below 4 stands for the default: a stored 0 and a column of default width count as equal.
void TTableForm::StringGridMouseUp()
{
    if (!fDocument)
        return;
    const StateTableRec &table = fDocument->CurrentTable();
    bool differs = false;
    for (std::int32_t column = 1; column <= table.BoundsRectangle.Right && !differs; ++column) {
        const std::int16_t stored = table.ColumnWidths[std::size_t(column - 1)];
        differs = GridColumnWidth(column) != (stored >= 4 ? stored : TSTDDoc::kDefaultColumnWidth);
    }
    for (std::int32_t row = 1; row <= table.BoundsRectangle.Bottom && !differs; ++row) {
        const std::int16_t stored = table.RowHeights[std::size_t(row - 1)];
        differs = GridRowHeight(row) != (stored >= 4 ? stored : TSTDDoc::kDefaultRowHeight);
    }
    // The sizes themselves are stored with the table when it is next saved or left.
    if (differs)
        fDocument->BumpChangeCount();
}

// Enter and Down go one row down, Up, Left and Right one place their way, stopping at the table's
// edges. In the last of 5 rows Down stays at 5, yet ChangeCurrentCell still runs, so the typed
// names are stored all the same.
void TTableForm::nameKey(int key)
{
    if (!fDocument)
        return;
    const StateTableRec &table = fDocument->CurrentTable();
    std::int32_t row = std::max(table.EditRow, 1);
    std::int32_t column = std::max(table.EditColumn, 1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        row = std::min<std::int32_t>(row + 1, table.BoundsRectangle.Bottom);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 1);
        break;
    case Qt::Key_Left:
        column = std::max(column - 1, 1);
        break;
    case Qt::Key_Right:
        column = std::min<std::int32_t>(column + 1, table.BoundsRectangle.Right);
        break;
    default:
        return;
    }
    // The document's cell changes first and the grid's mark follows; SelectGridCell raises no
    // further cell change.
    ChangeCurrentCell(column, row);
    SelectGridCell(row, column);
    fEchoName = DisplayName->text().isEmpty();
}

bool TTableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = StringGrid->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            // Has to come before StringGridDblClick, which chooses its command by the Alt and Ctrl
            // flags of this event.
            SetMouseEventState(std::uint16_t(eventModifiers(mouse->modifiers()) | kEventLeft | kEventDouble),
                               std::int16_t(mouse->position().x()), std::int16_t(mouse->position().y()));
            const StateTableRec *table = fDocument ? &fDocument->CurrentTable() : nullptr;
            // The first press has usually made this place current already; the move is made only
            // when the document's current cell differs from the one under the mouse.
            if (table && (table->EditRow != index.row() + 1 || table->EditColumn != index.column() + 1)) {
                ChangeCurrentCell(index.column() + 1, index.row() + 1);
                SelectGridCell(index.row() + 1, index.column() + 1);
            }
            StringGridDblClick();
            return true;
        }
    }
    // The release is not consumed, so the header still receives it and can end its own sizing.
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == StringGrid->horizontalHeader()->viewport()
            || watched == StringGrid->verticalHeader()->viewport()))
        StringGridMouseUp();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Delete clears cells only when the grid has the key; in a name field it keeps its normal
        // use of deleting text.
        if (watched == StringGrid && key == Qt::Key_Delete) {
            sendToCells(kClearCmd);
            return true;
        }
        // Acts from the grid and from both name fields.
        if (key == Qt::Key_F3) {
            sendToCells(kFindNextCommand);
            return true;
        }
        if (watched == EditName || watched == DisplayName) {
            switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_Left:
            case Qt::Key_Right:
                nameKey(key);
                return true;
            case Qt::Key_Insert:
                insertKey();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Stores the typed names first so the command works on what the user sees, then hands the command
// to the cells view and after it to the application. The list is refilled afterwards because
// creating or deleting a table changes its lines.
void TTableForm::sendToCells(std::int32_t command)
{
    if (!fDocument || !fDocument->fCellsView)
        return;
    StoreCellEdits(*fDocument);
    fDocument->fCellsView->DoMenuCommand(static_cast<CommandNumber>(command));
    if (App)
        App->DoMenuCommand(static_cast<CommandNumber>(command));
    RefreshTableList(fDocument->GetTableTitle());
}

// Adds one row at the bottom or one column at the right. A protected document reports error 16 and
// stays as it is.
void TTableForm::AddRowOrColumn(bool column)
{
    if (!fDocument)
        return;
    if (fDocument->Protected) {
        LastError = 16;
        ShowLastError();
        LastError = 0;
        return;
    }
    const SRect bounds = fDocument->CurrentTable().BoundsRectangle;
    std::int16_t right = bounds.Right;
    std::int16_t bottom = bounds.Bottom;
    if (column)
        right = static_cast<std::int16_t>(std::min<int>(right + 1, kMaxTableColumns));
    else
        bottom = static_cast<std::int16_t>(std::min<int>(bottom + 1, kMaxTableRows));
    // At kMaxTableColumns or kMaxTableRows the limit leaves the bounds as they were, so the
    // document is not marked changed.
    if (right == bounds.Right && bottom == bounds.Bottom)
        return;
    fDocument->BumpChangeCount();
    // The new corner comes first, then the old one, each as row and column: adding a column to 4
    // rows by 3 columns passes (4, 4) and (4, 3).
    fDocument->ResizeStateTable(CellKey(bottom, right), CellKey(bounds.Bottom, bounds.Right));
    // The model's counts have changed with the bounds, and the grid shows the new row or column
    // only after a reset.
    fFilling = true;
    fModel->Reset();
    fFilling = false;
}
