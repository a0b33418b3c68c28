/*
 * Asks which cell of a table to take properties from and whether to leave out its action, text or
 * picture. The check boxes start from AppOptions and go back there on OK, so the choices carry
 * over to the next use, while Cancel leaves them alone. The rows come from TableCellNames and are
 * turned back into a cell by TableCellOfName, so both have to see the same table in the same
 * state.
 */
#include "help/dialogs/TCellPropertyDlg.h"

#include "help/dialogs/HelpDialogs.h"

#include "help/dialogs/HelpTableEditing.h"
#include "help/utilities/HelpOptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCellPropertyDlg::TCellPropertyDlg(const TableRec &table, QWidget *parent) : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("CellPropertyDlg"));
    setWindowTitle(QStringLiteral("Get Properties From"));
    auto *layout = new QVBoxLayout(this);
    RowColListBox = new QListWidget(this);
    RowColListBox->setObjectName(QStringLiteral("RowColListBox"));
    RowColListBox->addItems(TableCellNames(table));
    // Selects the first cell so that OK has one to work with at once; a table without cells leaves
    // the current row at -1.
    if (RowColListBox->count() > 0)
        RowColListBox->setCurrentRow(0);
    layout->addWidget(RowColListBox);
    ExcludeActionCheckBox = new QCheckBox(QStringLiteral("Exclude Action"), this);
    ExcludeActionCheckBox->setObjectName(QStringLiteral("ExcludeActionCheckBox"));
    ExcludeTextCheckBox = new QCheckBox(QStringLiteral("Exclude Text"), this);
    ExcludeTextCheckBox->setObjectName(QStringLiteral("ExcludeTextCheckBox"));
    ExcludePictureCheckBox = new QCheckBox(QStringLiteral("Exclude Picture"), this);
    ExcludePictureCheckBox->setObjectName(QStringLiteral("ExcludePictureCheckBox"));
    ExcludeActionCheckBox->setChecked(AppOptions.ExcludeAction != 0);
    ExcludeTextCheckBox->setChecked(AppOptions.ExcludeText != 0);
    ExcludePictureCheckBox->setChecked(AppOptions.ExcludePicture != 0);
    layout->addWidget(ExcludeActionCheckBox);
    layout->addWidget(ExcludeTextCheckBox);
    layout->addWidget(ExcludePictureCheckBox);
    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TCellPropertyDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click acts as OK, so it saves the three choices too.
    connect(RowColListBox, &QListWidget::itemDoubleClicked, this, &TCellPropertyDlg::OKBtnClick);
}

// The row's position identifies the cell, not its text. The table is held by reference and must
// still exist when this is called after the dialog closes.
bool TCellPropertyDlg::chosenCell(int &row, int &column) const
{
    return TableCellOfName(m_table, RowColListBox->currentRow(), row, column);
}

void TCellPropertyDlg::OKBtnClick()
{
    // Written before accept, so a caller finds the new choices in the options as soon as exec
    // returns.
    AppOptions.ExcludeAction = ExcludeActionCheckBox->isChecked() ? 1 : 0;
    AppOptions.ExcludeText = ExcludeTextCheckBox->isChecked() ? 1 : 0;
    AppOptions.ExcludePicture = ExcludePictureCheckBox->isChecked() ? 1 : 0;
    accept();
}
