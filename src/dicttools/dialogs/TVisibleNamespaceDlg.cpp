/*
 * Shows a checkable list of namespaces and returns which ones are checked. The data goes in and
 * out as parallel vectors: Init makes one row per name, and Checks reads the rows back in the same
 * order. The two bulk buttons change only the check marks in the list. AskVisibleNamespaces runs
 * the whole exchange and replaces the caller's flags only on OK, so applying the visibility is
 * left to the caller.
 */
#include "dicttools/dialogs/TVisibleNamespaceDlg.h"

#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TVisibleNamespaceDlg::TVisibleNamespaceDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VisibleNamespaceDlg"));
    setWindowTitle(QStringLiteral("Visible Namespaces"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(
        QStringLiteral("Dictionary and requirement entries in unchecked namespaces will be hidden from view. "
                       "If Quorvane needs to select and display an entry in a hidden namespace, all entries in "
                       "that namespace are made visible."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    NamespaceList = new QListWidget(this);
    NamespaceList->setObjectName(QStringLiteral("NamespaceList"));
    NamespaceList->setMinimumSize(300, 240);
    layout->addWidget(NamespaceList);
    auto *buttons = new QHBoxLayout;
    // Builds a button and adds it to the row in call order. Turning autoDefault off keeps a
    // focused "Show All" or "Hide All" from taking over Enter, which stays with OK as the default
    // button.
    const auto make = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    make(ShowAllBtn, "ShowAllBtn", "Show All");
    make(Button1, "Button1", "Hide All");
    buttons->addStretch();
    make(OKBtn, "OKBtn", "OK");
    make(CancelBtn, "CancelBtn", "Cancel");
    OKBtn->setDefault(true);
    layout->addLayout(buttons);
    connect(ShowAllBtn, &QPushButton::clicked, this, &TVisibleNamespaceDlg::ShowAllBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TVisibleNamespaceDlg::Button1Click);
    // OK needs no handler of its own, because the check marks are read from the list after the
    // dialog has closed.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TVisibleNamespaceDlg::Init(const std::vector<std::string> &names, const std::vector<bool> &checks)
{
    NamespaceList->clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Passing the list to the constructor appends the item and gives the list ownership, so no
        // separate add call is needed.
        auto *item = new QListWidgetItem(platform::fromCp1252(names[i]), NamespaceList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A name without a matching flag starts unchecked. Three names with the single flag true
        // give one checked row and two unchecked ones.
        item->setCheckState(i < checks.size() && checks[i] ? Qt::Checked : Qt::Unchecked);
    }
}

// Returns one flag per row, so index i belongs to names[i] as passed to Init. This relies on the
// rows keeping their original order.
std::vector<bool> TVisibleNamespaceDlg::Checks() const
{
    std::vector<bool> checks;
    for (int i = 0; i < NamespaceList->count(); ++i)
        checks.push_back(NamespaceList->item(i)->checkState() == Qt::Checked);
    return checks;
}

// Checks each row in the list only; Cancel still discards the change.
void TVisibleNamespaceDlg::ShowAllBtnClick()
{
    for (int i = 0; i < NamespaceList->count(); ++i)
        NamespaceList->item(i)->setCheckState(Qt::Checked);
}

void TVisibleNamespaceDlg::Button1Click()
{
    for (int i = 0; i < NamespaceList->count(); ++i)
        NamespaceList->item(i)->setCheckState(Qt::Unchecked);
}

// On OK, checks is replaced by a vector as long as names, even if it came in shorter. On cancel it
// keeps its contents and the result is false.
bool AskVisibleNamespaces(const std::vector<std::string> &names, std::vector<bool> &checks)
{
    TVisibleNamespaceDlg *dialog = nullptr;
    std::unique_ptr<TVisibleNamespaceDlg> owner(CreateDialogForm(dialog));
    dialog->Init(names, checks);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    checks = dialog->Checks();
    return true;
}
