/*
 * Lets the user choose the current user name with a single click. The list is filled from the
 * options when the form is built; a click closes the dialog, stores the name in the options and
 * writes the option file at once.
 */
#include "app/dialogs/TUserNameDlg.h"

#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "platform/CodePage.h"

#include <QListWidget>
#include <QVBoxLayout>

TUserNameDlg::TUserNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserNameDlg"));
    setWindowTitle(QStringLiteral("User Name"));
    auto *layout = new QVBoxLayout(this);
    NameListBox = new QListWidget(this);
    NameListBox->setObjectName(QStringLiteral("NameListBox"));
    layout->addWidget(NameListBox);
    connect(NameListBox, &QListWidget::itemClicked, this, [this] { NameListBoxClick(); });
    FormCreate();
}

void TUserNameDlg::FormCreate()
{
    NameListBox->clear();
    const AppOptionsRecType &o = CreateAppOptions();
    bool found = false;
    for (const std::string &name : o.UserNameList) {
        if (name.empty())
            continue;
        NameListBox->addItem(platform::fromCp1252(name));
        found = found || name == o.Name;
    }
    // A current user missing from the stored list is added at the end, so the loop below has a row
    // to select.
    if (!found)
        NameListBox->addItem(platform::fromCp1252(o.Name));
    const QString current = platform::fromCp1252(o.Name);
    for (int i = 0; i < NameListBox->count(); ++i) {
        if (NameListBox->item(i)->text() == current) {
            NameListBox->setCurrentRow(i);
            break;
        }
    }
}

void TUserNameDlg::NameListBoxClick()
{
    // accept only hides the dialog and sets its result, so the clicked row is still current when
    // OKBtnClick reads it.
    accept();
    OKBtnClick();
}

void TUserNameDlg::OKBtnClick()
{
    QListWidgetItem *item = NameListBox->currentItem();
    if (!item)
        return;
    CreateAppOptions().Name = platform::toCp1252(item->text());
    WriteOptions();
}
