/*
 * Edits a list of names in a one-column grid of fixed length. Edit is the usual way in: it fills
 * the grid with SetRows, runs the dialog and reads the grid back with Rows only after OK, so
 * Cancel leaves the caller's list as it was.
 */
#include "entrydialogs/sql/TConstraintListDlg.h"

#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

TConstraintListDlg::TConstraintListDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("ConstraintListDlg");
    setWindowTitle("Constraint List");
    auto *layout = new QVBoxLayout(this);
    StringGrid = new QTableWidget(kRows, 1, this);
    StringGrid->setObjectName("StringGrid");
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    StringGrid->horizontalHeader()->hide();
    layout->addWidget(StringGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

void TConstraintListDlg::SetRows(const std::vector<std::string> &rows)
{
    StringGrid->clearContents();
    // Names beyond the grid's 500 rows are not shown and so are missing from what Rows returns.
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(kRows); ++i)
        StringGrid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(platform::fromCp1252(rows[i])));
}

std::vector<std::string> TConstraintListDlg::Rows() const
{
    std::vector<std::string> rows;
    // Returns 500 strings whatever was filled in; a cell never written has no item and gives an
    // empty string. The caller has to drop the empty ones.
    for (int i = 0; i < kRows; ++i) {
        const QTableWidgetItem *item = StringGrid->item(i, 0);
        rows.push_back(item ? platform::toCp1252(item->text()) : std::string());
    }
    return rows;
}

bool TConstraintListDlg::Edit(std::vector<std::string> &rows)
{
    TConstraintListDlg *dialog = nullptr;
    std::unique_ptr<TConstraintListDlg> owner(CreateDialogForm(dialog));
    dialog->SetRows(rows);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    rows = dialog->Rows();
    return true;
}
