/*
 * Lets the user pick a table by title for a tag that stores the table's number. Fill() turns the
 * number into a title for the combo box, and TagText() turns the chosen title back into a number.
 * The table list can be opened in between, after which the titles are read again.
 */
#include "help/dialogs/TTableRefDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTableEditing.h"
#include "help/dialogs/TTableListDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

TTableRefDlg::TTableRefDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("TableRefDlg"));
    setWindowTitle(QStringLiteral("Table Reference"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Table:"), this), 0, 0);
    TableComboBox = new QComboBox(this);
    TableComboBox->setObjectName(QStringLiteral("TableComboBox"));
    TableComboBox->setMinimumWidth(260);
    grid->addWidget(TableComboBox, 0, 1);
    TableListBtn = new QPushButton(QStringLiteral("Table List"), this);
    TableListBtn->setObjectName(QStringLiteral("TableListBtn"));
    TableListBtn->setAutoDefault(false);
    grid->addWidget(TableListBtn, 0, 2);
    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    grid->addLayout(buttons, 1, 0, 1, 3);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TableListBtn, &QPushButton::clicked, this, &TTableRefDlg::TableListBtnClick);
}

void TTableRefDlg::refill(const QString &select)
{
    TableComboBox->clear();
    TableComboBox->addItems(TitledTables(m_doc));
    // Filling an empty combo box makes its first entry current, so -1 is set explicitly when there
    // is no title. An unknown title also gives -1 from findText().
    TableComboBox->setCurrentIndex(
        select.isEmpty() ? -1 : TableComboBox->findText(select, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TTableRefDlg::Fill(const QString &tag)
{
    const int n = tbnl::StrToIntOrZero(tag.trimmed());
    // With a table count of 5, tag "7" selects nothing, just as "0" does.
    refill(n >= 1 && n <= std::min<int>(m_doc.TableCount, kMaxTables) ? m_doc.TableArray[n].Title : QString());
}

QString TTableRefDlg::TagText() const
{
    // The combo box index is not a table number, because untitled tables are left out, so the
    // number is looked up by title.
    const int n = TableComboBox->currentIndex() >= 0 ? TableNumberOfTitle(m_doc, TableComboBox->currentText()) : 0;
    return QString::number(n);
}

void TTableRefDlg::TableListBtnClick()
{
    const QString selected = TableComboBox->currentIndex() >= 0 ? TableComboBox->currentText() : QString();
    // Refilled whatever title comes back, since the list dialog works on the document directly and
    // may have added, renamed or deleted tables.
    refill(m_list ? m_list(selected) : ShowTableList(m_doc, selected));
}

bool EditTableReference(HelpDocument &doc, QString &tag)
{
    TTableRefDlg *dlg = nullptr;
    std::unique_ptr<TTableRefDlg> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    dlg->Fill(tag);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so Cancel leaves the caller's tag as it was.
    tag = dlg->TagText();
    return true;
}
