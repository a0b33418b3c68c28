/*
 * Shows the document's titled tables and runs the add, edit, copy and delete commands on them.
 * Each list item carries its table's number, and selectedNumber() turns the selection back into
 * that number for the commands. A command that changes the tables then calls refill(), which
 * rebuilds the rows, picks one by number and updates the buttons.
 */
#include "help/dialogs/TTableListDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTableEditing.h"
#include "help/dialogs/TTableDefnDlg.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

TTableListDlg::TTableListDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TableListDlg"));
    setWindowTitle(QStringLiteral("Table List"));
    List = NewListWithButtons(this,
                              {{AddBtn, "AddBtn", "Add"},
                               {EditBtn, "EditBtn", "Edit"},
                               {CopyBtn, "CopyBtn", "Copy"},
                               {DeleteBtn, "DeleteBtn", "Delete"}},
                              OKBtn);
    resize(420, 320);
    connect(AddBtn, &QPushButton::clicked, this, &TTableListDlg::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TTableListDlg::EditBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TTableListDlg::CopyBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TTableListDlg::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(List, &QListWidget::itemSelectionChanged, this, &TTableListDlg::ListClick);
    connect(List, &QListWidget::itemDoubleClicked, this, [this] {
        ListClick();
        EditBtnClick();
    });
}

void TTableListDlg::refill(int selectNumber)
{
    List->clear();
    int row = -1;
    int select = -1;
    // Table numbers start at 1, and the clamp keeps the loop inside the array whatever the count
    // says. Untitled tables get no row, so row and number can differ: with only tables 1 and 3
    // titled, table 3 is row 1.
    for (int n = 1; n <= std::clamp(m_doc.TableCount, 0, kMaxTables); ++n) {
        if (m_doc.TableArray[n].Title.isEmpty())
            continue;
        auto *item = new QListWidgetItem(m_doc.TableArray[n].Title, List);
        item->setData(Qt::UserRole, n);
        ++row;
        if (n == selectNumber)
            select = row;
    }
    List->setCurrentRow(select);
    if (select < 0)
        List->clearSelection();
    // Called directly, because an empty list or an unchanged selection need not send the signal
    // that updates the buttons.
    ListClick();
}

void TTableListDlg::Fill(const QString &current)
{
    refill(TableNumberOfTitle(m_doc, current));
}

int TTableListDlg::selectedNumber() const
{
    const QListWidgetItem *item = List->currentItem();
    if (item == nullptr || !item->isSelected())
        return 0;
    const int n = item->data(Qt::UserRole).toInt();
    // The title is compared again, so a row that no longer matches its table counts as no
    // selection (0).
    return n >= 1 && n <= kMaxTables && m_doc.TableArray[n].Title == item->text() ? n : 0;
}

QString TTableListDlg::selectedTitle() const
{
    const int n = selectedNumber();
    return n != 0 ? m_doc.TableArray[n].Title : QString();
}

void TTableListDlg::ListClick()
{
    const bool named = selectedNumber() != 0;
    EditBtn->setEnabled(named);
    CopyBtn->setEnabled(named);
    DeleteBtn->setEnabled(named);
}

void TTableListDlg::AddBtnClick()
{
    const int number = AddDefaultTable(m_doc);
    if (number == 0)
        return;
    // The new table must be selected first, since EditBtnClick() edits whatever is selected.
    // Cancelling that edit leaves the added table in the list.
    refill(number);
    EditBtnClick();
}

void TTableListDlg::CopyBtnClick()
{
    const int number = CopyTable(m_doc, selectedNumber());
    if (number == 0)
        return;
    refill(number);
    EditBtnClick();
}

void TTableListDlg::EditBtnClick()
{
    const int number = selectedNumber();
    if (number == 0)
        return;
    const bool ok = m_editor ? m_editor(number) : EditHelpTable(m_doc, number);
    // The edit may have changed the title. If it is now empty, the table gets no row and nothing
    // is selected.
    if (ok)
        refill(number);
}

void TTableListDlg::DeleteBtnClick()
{
    const int number = selectedNumber();
    if (number == 0 || !AskHelpYesNo(39))
        return;
    DeleteTable(m_doc, number);
    // No table has number 0, so nothing is selected afterwards and Edit, Copy and Delete are
    // disabled.
    refill(0);
}

QString ShowTableList(HelpDocument &doc, const QString &current)
{
    return ShowTitledList<TTableListDlg>(doc, current);
}
