#include "app/options/TUserNameDlg.h"

#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "platform/CodePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TUserNameDlg::TUserNameDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserNameDlg"));
    setWindowTitle(QStringLiteral("User Name"));
    auto *layout = new QVBoxLayout(this);
    // Said in words, with a button for the keyboard: a bare list at start-up asks nothing.
    auto *prompt = new QLabel(QStringLiteral("Click your name, or choose it and press OK:"), this);
    layout->addWidget(prompt);
    NameListBox = new QListWidget(this);
    NameListBox->setObjectName(QStringLiteral("NameListBox"));
    prompt->setBuddy(NameListBox);
    layout->addWidget(NameListBox);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(NameListBox, &QListWidget::itemClicked, this, [this] { NameListBoxClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { NameListBoxClick(); });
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
    // The current name is offered too; no name yet is no row to pick (it would pick an empty name).
    if (!found && !o.Name.empty())
        NameListBox->addItem(platform::fromCp1252(o.Name));
    NameListBox->setCurrentRow(-1);
    if (o.Name.empty())
        return;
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
    accept();
    OKBtnClick();
}

void TUserNameDlg::OKBtnClick()
{
    // OK with no name chosen leaves the name as it was.
    QListWidgetItem *item = NameListBox->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    CreateAppOptions().Name = platform::toCp1252(item->text());
    WriteOptions();
}
