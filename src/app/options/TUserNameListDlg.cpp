#include "app/options/TUserNameListDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TUserNameListDlg::TUserNameListDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserNameListDlg"));
    setWindowTitle(QStringLiteral("User Name List"));
    auto *layout = new QVBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    OKBtn = new QPushButton(QStringLiteral("Use Selected Preferences"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    layout->addWidget(ListBox);
    layout->addWidget(OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });
}

void TUserNameListDlg::ListBoxDblClick()
{
    accept();
}
