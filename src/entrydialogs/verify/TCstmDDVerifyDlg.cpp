/*
 * Builds a grid of check boxes, some with a "Types" button beside them, from the tables
 * VerifyCheckRows and VerifyTypesRows. The choices come in through Init, are edited in the boxes
 * and are read back through Choices once the dialog is accepted. The entry type masks take another
 * path: a Types button changes its mask directly in the dictionary that Init was given.
 */
#include "entrydialogs/verify/TCstmDDVerifyDlg.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <memory>

// The table rows index fixed arrays, so VerifyCheckRows may hold at most kVerifyChecks rows and
// VerifyTypesRows at most as many as TypesButtons has places.
TCstmDDVerifyDlg::TCstmDDVerifyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("CstmDDVerifyDlg");
    setWindowTitle("Customize Verify Reports");
    auto *grid = new QGridLayout(this);
    const auto &rows = VerifyCheckRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto *box = new QCheckBox(rows[i].Caption, this);
        box->setObjectName(rows[i].CheckBox);
        grid->addWidget(box, static_cast<int>(i), 0);
        CheckBoxes[i] = box;
    }
    const auto &types = VerifyTypesRows();
    for (std::size_t b = 0; b < types.size(); ++b) {
        auto *button = new QPushButton("Types", this);
        button->setObjectName(types[b].Button);
        // Push buttons in a dialog are auto-default; left so, Enter on a focused Types button
        // would press it instead of OK.
        button->setAutoDefault(false);
        // Check serves as the grid row, which puts the button next to the box of the check it
        // belongs to.
        grid->addWidget(button, types[b].Check, 1);
        TypesButtons[b] = button;
        const int index = static_cast<int>(b);
        connect(button, &QPushButton::clicked, this, [this, index] { TypesButtonClick(index); });
    }
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    // The boxes take rows 0 to kVerifyChecks - 1, so this is the first free row.
    grid->addLayout(buttons, kVerifyChecks, 0, 1, 2);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the pointer without owning it: the dictionary must outlive the dialog's use. Until this is
// called the Types buttons do nothing.
void TCstmDDVerifyDlg::Init(TDataDoc *dictionary, const VerifyChoices &choices)
{
    fDataDoc = dictionary;
    for (std::size_t i = 0; i < choices.size(); ++i)
        CheckBoxes[i]->setChecked(choices[i]);
}

VerifyChoices TCstmDDVerifyDlg::Choices() const
{
    VerifyChoices choices{};
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i] = CheckBoxes[i]->isChecked();
    return choices;
}

void TCstmDDVerifyDlg::TypesButtonClick(int button)
{
    if (!fDataDoc || button < 0 || button >= static_cast<int>(VerifyTypesRows().size()))
        return;
    // A reference into the dictionary, so the assignment at the end is what stores the new mask.
    std::int32_t &stored = VerifyTypesRows()[static_cast<std::size_t>(button)].Mask(*fDataDoc);
    std::uint32_t mask = static_cast<std::uint32_t>(stored);
    AskEntryTypes(mask);
    stored = static_cast<std::int32_t>(mask);
}

bool ShowCustomizeVerifyReportsDialog(TDataDoc &dictionary, VerifyChoices &choices)
{
    TCstmDDVerifyDlg *dialog = nullptr;
    std::unique_ptr<TCstmDDVerifyDlg> owner(CreateDialogForm(dialog));
    dialog->Init(&dictionary, choices);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Reached on OK only; after Cancel the caller's choices are unchanged.
    choices = dialog->Choices();
    return true;
}

void RegisterCustomizeVerifyReportsDialog()
{
    DictToolsWindowHooks.ShowCustomizeVerifyReports.Register(ShowCustomizeVerifyReportsDialog);
}
