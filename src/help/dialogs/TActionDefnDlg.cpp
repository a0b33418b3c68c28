/*
 * Edits one action tag as a text and a chosen action. EditActionReference has Fill split the tag
 * into the widgets, runs the dialog, and on OK takes the tag that TagText joins again. The combo
 * box holds titles, not numbers, so the number is looked up from the chosen title each time the
 * tag is built.
 */
#include "help/dialogs/TActionDefnDlg.h"

#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TActionListDlg.h"
#include "help/model/HelpDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

TActionDefnDlg::TActionDefnDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ActionDefnDlg"));
    setWindowTitle(QStringLiteral("Action Reference"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Text:"), this), 0, 0);
    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    grid->addWidget(TextEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Action:"), this), 1, 0);
    ActionComboBox = new QComboBox(this);
    ActionComboBox->setObjectName(QStringLiteral("ActionComboBox"));
    ActionComboBox->setMinimumWidth(260);
    grid->addWidget(ActionComboBox, 1, 1);
    ActionListBtn = new QPushButton(QStringLiteral("Action List"), this);
    ActionListBtn->setObjectName(QStringLiteral("ActionListBtn"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open the action
    // list.
    ActionListBtn->setAutoDefault(false);
    grid->addWidget(ActionListBtn, 1, 2);
    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ActionListBtn, &QPushButton::clicked, this, &TActionDefnDlg::ActionListBtnClick);
}

void TActionDefnDlg::refill(const QString &select)
{
    ActionComboBox->clear();
    ActionComboBox->addItems(TitledActions(m_doc));
    const int index = ActionComboBox->findText(select, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A title that is not in the list falls back to the first entry, unlike in Fill, which then
    // selects nothing; -1 is left for an empty list.
    ActionComboBox->setCurrentIndex(index >= 0 ? index : (ActionComboBox->count() > 0 ? 0 : -1));
}

void TActionDefnDlg::Fill(const QString &tag)
{
    QString text;
    int action = 0;
    SplitActionTag(tag, text, action);
    TextEdit->setText(text);
    ActionComboBox->clear();
    ActionComboBox->addItems(TitledActions(m_doc));
    // The number comes from the tag text, so it is checked before it indexes the array. With 5
    // actions, a tag naming action 7 gets an empty title and no selection, and TagText then writes
    // 0 unless the user picks one.
    const QString title = action >= 1 && action <= std::min<int>(m_doc.ActionCount, kMaxActions)
                              ? m_doc.ActionArray[action].Title
                              : QString();
    // Qt selects the first item added to an empty combo box, so "no action" has to be set
    // explicitly as -1.
    ActionComboBox->setCurrentIndex(
        title.isEmpty() ? -1 : ActionComboBox->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TActionDefnDlg::TagText() const
{
    const int action = ActionComboBox->currentIndex() >= 0 ? ActionNumberOfTitle(m_doc, ActionComboBox->currentText())
                                                           : 0;
    return JoinActionTag(TextEdit->text(), action);
}

void TActionDefnDlg::ActionListBtnClick()
{
    const QString selected = ActionComboBox->currentIndex() >= 0 ? ActionComboBox->currentText() : QString();
    // The list works on the same document and may change its titles, so refill reads them again
    // afterwards.
    const QString back = m_list ? m_list(selected) : ShowActionList(m_doc, selected);
    refill(back);
}

bool EditActionReference(HelpDocument &doc, QString &tag)
{
    TActionDefnDlg *dlg = nullptr;
    std::unique_ptr<TActionDefnDlg> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    dlg->Fill(tag);
    // Cancel leaves `tag` as it was, but nothing here takes back what the action list did to the
    // document.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    tag = dlg->TagText();
    return true;
}
