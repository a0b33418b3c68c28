/*
 * Lists the titled actions of a document and adds, edits and deletes them straight in its action
 * table. Untitled entries are not listed, so a row is not an action number; selectedNumber
 * converts one to the other by counting, which needs the rows to stand in table order. Adding and
 * deleting rebuild the list, while an edit only changes the text of its row. OK and reject both
 * release the trailing actions before the dialog closes.
 */
#include "help/dialogs/TActionListDlg.h"

#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TActionDlg.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

// Runs the definition dialog on `action`, which is written to only after OK. `owner` deletes the
// dialog on either return.
bool editWithDialog(ActionRec &action)
{
    TActionDlg *dlg = nullptr;
    std::unique_ptr<TActionDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->Fill(action);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    dlg->Read(action);
    return true;
}

} // namespace

TActionListDlg::TActionListDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ActionListDlg"));
    setWindowTitle(QStringLiteral("Action List"));
    List = NewListWithButtons(
        this, {{AddBtn, "AddBtn", "Add"}, {EditBtn, "EditBtn", "Edit"}, {DeleteBtn, "DeleteBtn", "Delete"}}, OKBtn);
    resize(420, 320);
    connect(AddBtn, &QPushButton::clicked, this, &TActionListDlg::AddBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TActionListDlg::EditBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TActionListDlg::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TActionListDlg::OKBtnClick);
    connect(List, &QListWidget::itemSelectionChanged, this, &TActionListDlg::ListClick);
    connect(List, &QListWidget::itemDoubleClicked, this, [this] {
        ListClick();
        EditBtnClick();
    });
}

void TActionListDlg::refill(const QString &select)
{
    List->clear();
    List->addItems(TitledActions(m_doc));
    List->clearSelection();
    List->setCurrentItem(nullptr);
    if (!select.isEmpty()) {
        // The highest-numbered action of a shared title is the one the title stands for.
        const QList<QListWidgetItem *> found = List->findItems(select, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            List->setCurrentItem(found.last());
    }
    // Called directly so that the buttons are right even when no selection signal arrives, as with
    // a list that stays empty.
    ListClick();
}

void TActionListDlg::Fill(const QString &current)
{
    refill(current);
}

// A QListWidget can have a current item that is not selected, so both are tested.
QString TActionListDlg::selectedTitle() const
{
    const QListWidgetItem *item = List->currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

// Gives the table number behind the selected row, or 0 for none. The title is compared as well, so
// a row that no longer matches the table gives 0 and not another action.
int TActionListDlg::selectedNumber() const
{
    // The entries stand in number order, one for each titled action.
    const QListWidgetItem *item = List->currentItem();
    if (item == nullptr || !item->isSelected())
        return 0;
    const int row = List->row(item);
    // Counts titled actions from row 0. With titles at 1 and 3 and row 1 selected, n = 1 brings
    // seen to 0, n = 2 is passed over, and n = 3 brings it to 1, so the answer is 3.
    int seen = -1;
    // Keeps the loop within 1 to kMaxActions even if the stored count is out of range.
    const int count = std::clamp(m_doc.ActionCount, 0, kMaxActions);
    for (int n = 1; n <= count; ++n)
        if (!m_doc.ActionArray[n].Title.isEmpty() && ++seen == row)
            return m_doc.ActionArray[n].Title == item->text() ? n : 0;
    return 0;
}

void TActionListDlg::ListClick()
{
    const bool named = selectedNumber() != 0;
    EditBtn->setEnabled(named);
    DeleteBtn->setEnabled(named);
}

// The new action is in the table before its editor opens, so cancelling the editor leaves it
// there.
void TActionListDlg::AddBtnClick()
{
    const int number = AddUntitledAction(m_doc);
    if (number == 0)
        return;
    List->clear();
    List->addItems(TitledActions(m_doc));
    // The new action's row: its place among the titled actions.
    int row = -1;
    // With titled actions 1 and 3 and a new number 4, row goes from -1 to 0, 1 and then 2.
    for (int n = 1; n <= number; ++n)
        if (!m_doc.ActionArray[n].Title.isEmpty())
            ++row;
    List->setCurrentRow(row);
    ListClick();
    EditBtnClick();
}

void TActionListDlg::EditBtnClick()
{
    const int number = selectedNumber();
    if (number == 0)
        return;
    // The editor works on a copy, so a cancelled edit leaves the table untouched.
    ActionRec edited = m_doc.ActionArray[number];
    const bool ok = m_editor ? m_editor(edited) : editWithDialog(edited);
    if (!ok)
        return;
    m_doc.ActionArray[number] = edited;
    const int row = List->currentRow();
    List->item(row)->setText(edited.Title);
    ListClick();
}

void TActionListDlg::DeleteBtnClick()
{
    const int number = selectedNumber();
    // The number is tested first, so nothing is asked when no action is selected.
    if (number == 0 || !AskHelpYesNo(38))
        return;
    ClearAction(m_doc, number);
    refill(QString());
}

void TActionListDlg::OKBtnClick()
{
    // accept does not pass through reject, so this way out needs its own release.
    ReleaseTrailingActions(m_doc);
    accept();
}

void TActionListDlg::reject()
{
    // Escape is Done as well; the title bar's close too ends the list with the count brought down.
    ReleaseTrailingActions(m_doc);
    QDialog::reject();
}

QString ShowActionList(HelpDocument &doc, const QString &current)
{
    return ShowTitledList<TActionListDlg>(doc, current);
}
