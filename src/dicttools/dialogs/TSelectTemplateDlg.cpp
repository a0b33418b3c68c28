/*
 * Lets the user pick one of the document's named text templates and reports it as a slot number.
 * Init lists the names, and OKBtnClick turns the selected name back into a slot by searching the
 * document again. AskSelectTemplate ties these together and passes the number on only after
 * acceptance. The document must stay alive and should not have its templates renamed between Init
 * and OK.
 */
#include "dicttools/dialogs/TSelectTemplateDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TSelectTemplateDlg::TSelectTemplateDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectTemplateDlg"));
    setWindowTitle(QStringLiteral("Select Template"));
    auto *layout = new QVBoxLayout(this);
    NameListBox = new QListWidget(this);
    NameListBox->setObjectName(QStringLiteral("NameListBox"));
    NameListBox->setMinimumSize(260, 200);
    layout->addWidget(NameListBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectTemplateDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NameListBox, &QListWidget::itemDoubleClicked, this, &TSelectTemplateDlg::NameListBoxDblClick);
}

void TSelectTemplateDlg::Init(TDictDoc &DictDoc)
{
    fDictDoc = &DictDoc;
    NameListBox->clear();
    // Unnamed slots are skipped, so a list row does not tell the slot. With only slots 1 and 3
    // named, the second row stands for slot 3, which is why OK searches by name.
    for (const TextTemplateType &t : DictDoc.fState.TextTemplate)
        if (!t.Name.empty())
            NameListBox->addItem(platform::fromCp1252(t.Name));
    fHasItems = NameListBox->count() > 0;
    // Selecting the first row lets OK work at once without a click in the list.
    if (fHasItems)
        NameListBox->setCurrentRow(0);
}

void TSelectTemplateDlg::OKBtnClick()
{
    // Resetting first means that a rejected attempt leaves 0, which is not a valid slot, instead
    // of an earlier choice.
    fTemplateNumber = 0;
    if (!fHasItems || !fDictDoc || !NameListBox->currentItem()) {
        reject();
        return;
    }
    const std::string chosen = platform::toCp1252(NameListBox->currentItem()->text());
    // Slots count from 1 and the array from 0. The loop runs on after a match: if slots 2 and 5
    // share the chosen name, the result is 5.
    for (int slot = 1; slot <= kTextTemplateCount; ++slot)
        if (fDictDoc->fState.TextTemplate[static_cast<std::size_t>(slot - 1)].Name == chosen)
            fTemplateNumber = slot;
    // No slot carries the chosen name, so the dialog closes as cancelled and does not hand out
    // slot 0.
    if (fTemplateNumber == 0) {
        reject();
        return;
    }
    accept();
}

void TSelectTemplateDlg::NameListBoxDblClick()
{
    OKBtnClick();
}

// templateNumber is written only when the result is true; after a cancel the caller's value is
// untouched.
bool AskSelectTemplate(TDictDoc &document, int &templateNumber)
{
    TSelectTemplateDlg *dialog = nullptr;
    std::unique_ptr<TSelectTemplateDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    templateNumber = dialog->fTemplateNumber;
    return true;
}
