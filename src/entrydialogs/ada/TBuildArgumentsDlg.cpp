/*
 * Shows an Ada argument list as a grid, one parameter per row, and turns the edited grid back into
 * text. EditAdaArguments runs the dialog: Init parses the text into cells, the user edits them,
 * and OK collects the cells through Rows and rebuilds the text in fArguments, which is then copied
 * to the caller's string. The cells hold the working state in between, so Init must come before
 * exec. fComplete carries the parse result from Init to the OK button, where ConfirmReplace asks
 * before a partly read list is replaced.
 */
#include "entrydialogs/ada/TBuildArgumentsDlg.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace adadialogs;

namespace {

constexpr MessageNumber kUnexpectedArgumentSyntax = 2773;
constexpr int kParameterRows = 49;
// Indexed by column number, so the order must follow InColumn, OutColumn and AccessColumn.
constexpr const char *kModeWords[] = {"in", "out", "access"};

std::string cell(const QTableWidget *grid, int row, int column)
{
    // A cell that was never filled has no item and reads as empty text.
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? FromQ(item->text()) : std::string();
}

void setCell(QTableWidget *grid, int row, int column, const std::string &text)
{
    // Growing on demand lets a 50th parameter, at row index 49, extend the 49-row grid instead of
    // being lost.
    if (row >= grid->rowCount())
        grid->setRowCount(row + 1);
    auto *item = new QTableWidgetItem(ToQ(text));
    // Mode cells are made read-only because Rows compares their text with exact words; they change
    // through a click instead.
    if (column <= TBuildArgumentsDlg::AccessColumn)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
}

} // namespace

TBuildArgumentsDlg::TBuildArgumentsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("BuildArgumentsDlg");
    setWindowTitle("Build Subprogram Arguments");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select Type cell and Right click mouse for popup Types menu.", this));
    StringGrid = new QTableWidget(kParameterRows, 6, this);
    StringGrid->setObjectName("StringGrid");
    StringGrid->setHorizontalHeaderLabels({"In", "Out", "Access", "Name", "Data Type", "Default"});
    const int widths[] = {22, 22, 40, 126, 275, 205};
    for (int i = 0; i < 6; ++i)
        StringGrid->setColumnWidth(i, widths[i]);
    StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(StringGrid, 1);
    auto *buttons = new QHBoxLayout;
    auto *types = new QPushButton("Types", this);
    types->setObjectName("TypesBtn");
    types->setAutoDefault(false);
    buttons->addWidget(types);
    buttons->addStretch(1);
    auto *ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    auto *cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    DataTypePopupMenu = new QMenu(this);
    DataTypePopupMenu->setObjectName("DataTypePopupMenu");

    connect(StringGrid, &QTableWidget::cellClicked, this, &TBuildArgumentsDlg::StringGridSelectCell);
    connect(StringGrid, &QWidget::customContextMenuRequested, this, &TBuildArgumentsDlg::showTypeMenu);
    connect(types, &QPushButton::clicked, this, &TBuildArgumentsDlg::TypesBtnClick);
    // A refusal ends in reject, so EditAdaArguments returns false and leaves the caller's text as
    // it was. OKBtnClick must run before accept, because fArguments is read as soon as exec
    // returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!ConfirmReplace()) {
            reject();
            return;
        }
        OKBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 420);
}

void TBuildArgumentsDlg::Init(TDataDoc &dictionary, const std::string &arguments, std::int32_t entryID)
{
    fDocument = &dictionary;
    fID = entryID;
    fArguments = arguments;
    // Emptying the cells and going back to 49 rows keeps anything of a longer earlier list from
    // surviving a second Init.
    StringGrid->clearContents();
    StringGrid->setRowCount(kParameterRows);
    const AdaArgumentList list = ReadAdaArguments(arguments);
    for (std::size_t i = 0; i < list.Rows.size(); ++i) {
        const AdaArgument &a = list.Rows[i];
        const int row = static_cast<int>(i);
        setCell(StringGrid, row, InColumn, a.In ? "in" : "");
        setCell(StringGrid, row, OutColumn, a.Out ? "out" : "");
        setCell(StringGrid, row, AccessColumn, a.Access ? "access" : "");
        setCell(StringGrid, row, NameColumn, a.Name);
        setCell(StringGrid, row, DataTypeColumn, a.DataType);
        setCell(StringGrid, row, DefaultColumn, a.Default);
    }
    StringGrid->setCurrentCell(0, NameColumn);
    fComplete = list.Complete;
    if (!list.Complete)
        Warn(kUnexpectedArgumentSyntax);
}

void TBuildArgumentsDlg::StringGridSelectCell(int row, int column)
{
    if (column < InColumn || column > AccessColumn)
        return;
    // The column doubles as the word index: a click on an empty Out cell, column 1, writes "out",
    // and the next click on it clears the cell again.
    const std::string word = kModeWords[column];
    setCell(StringGrid, row, column, cell(StringGrid, row, column) == word ? std::string() : word);
    StringGrid->setCurrentCell(row, NameColumn);
}

// Returns an entry for each grid row, blank ones included, so three parameters in a fresh grid
// still give BuildAdaArguments 49 entries. A mode counts as on only when its cell holds the exact
// lower-case word.
std::vector<AdaArgument> TBuildArgumentsDlg::Rows() const
{
    std::vector<AdaArgument> rows;
    for (int row = 0; row < StringGrid->rowCount(); ++row) {
        AdaArgument a;
        a.In = cell(StringGrid, row, InColumn) == "in";
        a.Out = cell(StringGrid, row, OutColumn) == "out";
        a.Access = cell(StringGrid, row, AccessColumn) == "access";
        a.Name = cell(StringGrid, row, NameColumn);
        a.DataType = cell(StringGrid, row, DataTypeColumn);
        a.Default = cell(StringGrid, row, DefaultColumn);
        rows.push_back(std::move(a));
    }
    return rows;
}

void TBuildArgumentsDlg::OKBtnClick()
{
    fArguments = BuildAdaArguments(Rows());
}

void TBuildArgumentsDlg::TypesBtnClick()
{
    if (fDocument)
        PickAdaPackage(*fDocument);
}

void TBuildArgumentsDlg::showTypeMenu(const QPoint &at)
{
    const QModelIndex index = StringGrid->indexAt(at);
    if (!fDocument || !index.isValid() || index.column() != DataTypeColumn)
        return;
    const int row = index.row();
    StringGrid->setCurrentCell(row, DataTypeColumn);
    // The menu is shown with popup, which returns before the user chooses, so the callback keeps
    // its own copy of the row.
    FillAdaTypeMenu(DataTypePopupMenu, EntryName(*fDocument, fID), CurrentAdaPackage(*fDocument),
                    [this, row](const std::string &type) {
                        setCell(StringGrid, row, DataTypeColumn, WithoutVisibilityMark(type));
                    });
    if (!DataTypePopupMenu->isEmpty())
        DataTypePopupMenu->popup(StringGrid->viewport()->mapToGlobal(at));
}

bool EditAdaArguments(TDataDoc &dictionary, std::int32_t entryID, std::string &arguments)
{
    TBuildArgumentsDlg *dialog = nullptr;
    CreateDialogForm(dialog);
    dialog->Init(dictionary, arguments, entryID);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        arguments = dialog->Arguments();
    delete dialog;
    return ok;
}

bool TBuildArgumentsDlg::ConfirmReplace()
{
    // A list that was read to its end loses nothing by being replaced, so no question is asked.
    if (fComplete)
        return true;
    return AskYesNoText("Build Subprogram Arguments",
                        "The argument list was not read to its end: the text built here lacks what could not be "
                        "read.  Replace the argument list with it?");
}
