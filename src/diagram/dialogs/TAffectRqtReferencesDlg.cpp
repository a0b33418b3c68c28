/*
 * Shows a checklist of entry names and reports which ones the user left checked. The constructor
 * builds the empty controls, Prepare fills them for one file, and CheckedEntries is read after the
 * dialog closes. Because Prepare resets the title, button, label and list, the same dialog can be
 * shown repeatedly, provided the checked names are read before the next Prepare.
 */
#include "diagram/dialogs/TAffectRqtReferencesDlg.h"

#include "platform/CodePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TAffectRqtReferencesDlg::TAffectRqtReferencesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AffectRqtReferencesDlg"));
    setWindowTitle(QStringLiteral("Affected Requirement References"));
    auto *layout = new QVBoxLayout(this);
    ChangingItemLabel = new QLabel;
    ChangingItemLabel->setObjectName(QStringLiteral("ChangingItemLabel"));
    RqtCheckListBox = new QListWidget;
    RqtCheckListBox->setObjectName(QStringLiteral("RqtCheckListBox"));
    RqtCheckListBox->setMinimumSize(320, 200);
    layout->addWidget(ChangingItemLabel);
    layout->addWidget(RqtCheckListBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    OKBtn = new QPushButton(QStringLiteral("Update References"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Texts arrive as Windows-1252 bytes and are converted for display. Entries start checked, so
// accepting at once selects all of them.
void TAffectRqtReferencesDlg::Prepare(const std::string &requirementFile, const std::vector<std::string> &entries,
                                      const std::string &oldName, bool deleting)
{
    setWindowTitle(platform::fromCp1252("Affected Requirement References: " + requirementFile));
    OKBtn->setText(deleting ? QStringLiteral("Delete References") : QStringLiteral("Update References"));
    ChangingItemLabel->setText(platform::fromCp1252((deleting ? "Deleting..." : "Renaming...") + oldName));
    // Drops the items of the previous call, which would otherwise be returned with the new ones.
    RqtCheckListBox->clear();
    for (const std::string &name : entries) {
        // Passing the list to the constructor both appends the item and gives the list ownership
        // of it.
        auto *item = new QListWidgetItem(platform::fromCp1252(name), RqtCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Keeps list order and converts names back to Windows-1252: from A, B and C with B unchecked it
// returns A and C. An empty result means nothing was left checked.
std::vector<std::string> TAffectRqtReferencesDlg::CheckedEntries() const
{
    std::vector<std::string> names;
    for (int i = 0; i < RqtCheckListBox->count(); ++i)
        if (RqtCheckListBox->item(i)->checkState() == Qt::Checked)
            names.push_back(platform::toCp1252(RqtCheckListBox->item(i)->text()));
    return names;
}
