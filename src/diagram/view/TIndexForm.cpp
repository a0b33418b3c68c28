/*
 * Runs a modal list dialog over one document, showing its diagrams or, when a table interface is
 * passed in, its tables. BuildSortedList turns the used item numbers into a sorted vector, and
 * FillList makes one list row per entry, so a row index is also an index into that vector. Button
 * and mouse handlers translate rows back to item numbers through it and then act on the document
 * or the tables directly. Creating, deleting and opening parameters end with a refill, which
 * brings rows and vector back into step.
 */
#include "diagram/view/TIndexForm.h"

#include "app/core/ReadOnlyGuard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr MessageNumber kCannotDeleteAll = 269;
constexpr MessageNumber kOkToDelete = 270;
constexpr MessageNumber kPrintSelected = 188;

} // namespace

// For example, number "2.1", an empty title and 3 by 2 pages give "2.1  untitled  [3x2]"; with an
// empty number the line starts at the title.
std::string DiagramManagerLine(const std::string &number, const std::string &title, bool withPages, std::int16_t across,
                               std::int16_t down)
{
    std::string line = number.empty() ? std::string() : number + "  ";
    line += title.empty() ? std::string("untitled") : title;
    if (withPages)
        line += "  [" + std::to_string(across) + "x" + std::to_string(down) + "]";
    return line;
}

void ShowDiagramManager(TMultiDoc &document)
{
    TIndexForm form(document, nullptr, FrameForm);
    form.exec();
}

// The mode is fixed here: fIsTable is true exactly when tables is non-null, which is what lets the
// other methods use fTables after testing fIsTable alone. Neither pointer is owned, so document
// and tables must outlive the dialog.
TIndexForm::TIndexForm(TMultiDoc &document, DiagramManagerTables *tables, QWidget *parent)
    : QDialog(parent), fDocument(&document), fTables(tables), fIsTable(tables != nullptr)
{
    setObjectName(QStringLiteral("IndexForm"));
    setWindowTitle(QStringLiteral("Diagram Manager"));
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox->setMinimumSize(360, 240);
    auto makeButton = [this](const char *name, const char *caption) {
        auto *button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would then take Enter; with this off, Enter stays with the default button, Done.
        button->setAutoDefault(false);
        return button;
    };
    ShowBtn = makeButton("ShowBtn", "Done");
    ShowBtn->setDefault(true);
    CreateBtn = makeButton("CreateBtn", "Create");
    DeleteBtn = makeButton("DeleteBtn", "Delete");
    InfoBtn = makeButton("InfoBtn", "Info");
    PrintBtn = makeButton("PrintBtn", "Print");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {ShowBtn, CreateBtn, DeleteBtn, InfoBtn, PrintBtn})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListBox, 1);
    layout->addLayout(buttons);

    // Closing happens here and not in ShowBtnClick, so calling that method directly applies the
    // choice but leaves the dialog open.
    connect(ShowBtn, &QPushButton::clicked, this, [this] {
        ShowBtnClick();
        accept();
    });
    connect(CreateBtn, &QPushButton::clicked, this, [this] { CreateBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(InfoBtn, &QPushButton::clicked, this, [this] { InfoBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
    FillList();
}

std::string TIndexForm::itemNumber(std::int16_t item) const
{
    if (fIsTable)
        return fTables->TableNumber(item);
    const DgmRec *record = fDocument->UsedDiagram(item);
    return record ? record->DiagramNumber : std::string();
}

std::string TIndexForm::itemTitle(std::int16_t item) const
{
    if (fIsTable)
        return fTables->TableName(item);
    const DgmRec *record = fDocument->UsedDiagram(item);
    return record ? record->DiagramTitle : std::string();
}

void TIndexForm::BuildSortedList()
{
    fDgmTitles.clear();
    std::vector<std::string> keys;
    // Item numbers start at 1, and this upper bound is inclusive. A table count above kMaxDiagrams
    // is cut to it.
    const std::int16_t last = fIsTable ? std::min<std::int16_t>(fTables->TableCount(), kMaxDiagrams) : kMaxDiagrams;
    for (std::int16_t item = 1; item <= last; ++item) {
        const bool used = fIsTable ? fTables->TableUsed(item) : fDocument->UsedDiagram(item) != nullptr;
        if (used)
            fDgmTitles.push_back(item);
    }
    // Sort keys are computed once per item and compared as plain text, so the numeric order of the
    // outline numbers rests on the padding done by PadOutlineNumber.
    std::vector<std::pair<std::string, std::int16_t>> keyed;
    keyed.reserve(fDgmTitles.size());
    for (std::int16_t item : fDgmTitles)
        keyed.emplace_back(PadOutlineNumber(itemNumber(item)), item);
    // Equal numbers keep their record order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        fDgmTitles[i] = keyed[i].second;
    fMaxList = static_cast<std::int32_t>(fDgmTitles.size());
}

void TIndexForm::FillList()
{
    BuildSortedList();
    // Rows must be added in the order of fDgmTitles with none skipped, because focusedItem,
    // DeleteBtnClick and PrintBtnClick use a row index directly on that vector.
    ListBox->clear();
    const std::int16_t current = fIsTable ? fTables->CurrentTable() : fDocument->CurrentLevel;
    for (std::int16_t item : fDgmTitles) {
        std::int16_t across = 1, down = 1;
        if (const DgmRec *record = fIsTable ? nullptr : fDocument->UsedDiagram(item)) {
            across = record->HPages;
            down = record->VPages;
        }
        const std::string line = DiagramManagerLine(itemNumber(item), itemTitle(item), !fIsTable, across, down);
        auto *row = new QListWidgetItem(platform::fromCp1252(line), ListBox);
        if (item == current) {
            row->setSelected(true);
            // The Current flag moves the focus row without touching the selection, which the line
            // before has already set. focusedItem reads this focus row, so buttons work on the
            // current item before the user clicks anything.
            ListBox->setCurrentItem(row, QItemSelectionModel::Current);
        }
    }
}

// Table mode refreshes its window here, while diagram mode requests no redraw; ShowBtnClick and
// ListBoxDblClick call ForceRedraw themselves.
void TIndexForm::makeCurrent(std::int16_t item)
{
    if (fIsTable) {
        fTables->MakeTableCurrent(item);
        fTables->RefreshTableWindow();
    } else {
        fDocument->SetCurrentLevel(item);
    }
}

// Returns 0 when no row has the focus. Items count from 1, so callers can test the result as a
// condition.
std::int16_t TIndexForm::focusedItem() const
{
    const int row = ListBox->currentRow();
    if (row < 0 || row >= static_cast<int>(fDgmTitles.size()))
        return 0;
    return fDgmTitles[static_cast<std::size_t>(row)];
}

std::vector<int> TIndexForm::selectedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < ListBox->count(); ++row)
        if (ListBox->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

void TIndexForm::ListBoxClick()
{
    // This follows the focus row, not the selection: with several rows selected, the one clicked
    // last becomes current.
    if (const std::int16_t item = focusedItem())
        makeCurrent(item);
}

void TIndexForm::ListBoxDblClick()
{
    if (const std::int16_t item = focusedItem())
        makeCurrent(item);
    if (TMultiView *view = MultiViewOf(*fDocument))
        view->ForceRedraw();
    accept();
}

void TIndexForm::ShowBtnClick()
{
    if (const std::int16_t item = focusedItem())
        makeCurrent(item);
    // MultiViewOf gives null when the document has no view of that type, and the redraw is then
    // skipped.
    if (TMultiView *view = MultiViewOf(*fDocument))
        view->ForceRedraw();
}

void TIndexForm::CreateBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    if (fIsTable) {
        fTables->CreateTable();
        fTables->RefreshTableWindow();
    } else if (TMultiView *view = MultiViewOf(*fDocument)) {
        // The door of Diagram > Create: a parameters dialog the user cancels leaves no diagram.
        view->CreateDiagram();
    }
    FillList();
    ShowBtn->setFocus();
}

void TIndexForm::InfoBtnClick()
{
    const std::int16_t item = focusedItem();
    if (item != 0) {
        // ApplyDiagramParams is not given the item number, unlike ShowTableParameters, so the
        // chosen diagram has to be made current first.
        makeCurrent(item);
        if (fIsTable)
            fTables->ShowTableParameters(item);
        else
            fDocument->ApplyDiagramParams(0);
    }
    FillList();
    ShowBtn->setFocus();
}

void TIndexForm::DeleteBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    const std::vector<int> rows = selectedRows();
    if (!rows.empty()) {
        // At least one item must remain: with 3 rows, selecting 2 goes on to the question,
        // selecting 3 shows the message and deletes nothing.
        if (static_cast<int>(rows.size()) >= ListBox->count()) {
            LastError = kCannotDeleteAll;
            ShowLastError();
            LastError = 0;
        } else if (AskYesNo(kOkToDelete)) {
            // The last unselected item becomes current before anything goes.
            for (int row = ListBox->count() - 1; row >= 0; --row) {
                // The check above guarantees that an unselected row exists. With four rows and
                // rows 1 and 3 selected, counting from 0, the search skips 3 and stops at 2.
                if (!ListBox->item(row)->isSelected()) {
                    makeCurrent(fDgmTitles[static_cast<std::size_t>(row)]);
                    break;
                }
            }
            // Rows are turned into item numbers before the first deletion, so the loop below
            // depends on the remaining items keeping their numbers as others go.
            std::vector<std::int16_t> items;
            for (int row : rows)
                items.push_back(fDgmTitles[static_cast<std::size_t>(row)]);
            for (std::int16_t item : items) {
                if (fIsTable)
                    fTables->DeleteTable(item);
                else
                    fDocument->UnlinkAndDeleteDiagram(item);
            }
            // The whole batch counts as one change, however many items were deleted.
            fDocument->BumpChangeCount();
        }
    }
    // Also reached after a refusal or a No, where the refill drops the multiple selection and
    // selects the current item again.
    FillList();
    if (fIsTable)
        fTables->RefreshTableWindow();
    ShowBtn->setFocus();
}

void TIndexForm::PrintBtnClick()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // Printing makes each item current in turn, so the starting position is noted here and put
    // back at the end.
    const std::int16_t noted = fDocument->CurrentLevel;
    const std::int16_t notedTable = fIsTable ? fTables->CurrentTable() : 0;
    if (rows.size() >= 2 && !AskYesNo(kPrintSelected))
        return;
    // Rows are looked up in a copy, so a refill of fDgmTitles during printing could not shift the
    // remaining rows onto other items.
    const std::vector<std::int16_t> titles = fDgmTitles;
    fPrinting = true;
    for (int row : rows) {
        const std::int16_t item = titles[static_cast<std::size_t>(row)];
        makeCurrent(item);
        if (fIsTable) {
            // The print dialog is requested just for a single item; a batch of two or more has
            // been confirmed once by the question above.
            fTables->PrintTable(item, rows.size() == 1);
        } else if (TMultiView *view = MultiViewOf(*fDocument)) {
            view->PrintDiagram(rows.size() == 1, false);
        }
    }
    fPrinting = false;
    fDocument->SetCurrentLevel(noted);
    // The document's level is restored in both modes; table mode also needs its own current table
    // back, and makeCurrent refreshes the table window along with it.
    if (fIsTable)
        makeCurrent(notedTable);
    ShowBtn->setFocus();
}
