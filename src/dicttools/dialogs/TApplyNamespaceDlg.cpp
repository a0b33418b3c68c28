/*
 * Lets the user pick a namespace name with a single click and returns it with one extra choice
 * about scope. The constructor builds the controls for both kinds of caller, hides the extra ones
 * and fills the list from the current dictionary. Each Ask function then reveals the set it needs,
 * runs the dialog and reads the result from the controls before the dialog is destroyed.
 */
#include "dicttools/dialogs/TApplyNamespaceDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "platform/CodePage.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TApplyNamespaceDlg::TApplyNamespaceDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ApplyNamespaceDlg"));
    setWindowTitle(QStringLiteral("Apply Namespace"));
    auto *layout = new QVBoxLayout(this);
    NamespaceListBox = new QListWidget(this);
    NamespaceListBox->setObjectName(QStringLiteral("NamespaceListBox"));
    NamespaceListBox->setMinimumSize(260, 200);
    layout->addWidget(NamespaceListBox);
    DiagramsCheckBox = new QCheckBox(QStringLiteral("Diagrams"), this);
    DiagramsCheckBox->setObjectName(QStringLiteral("DiagramsCheckBox"));
    DiagramsCheckBox->setChecked(true);
    layout->addWidget(DiagramsCheckBox);
    DiagramsNote = new QLabel(
        QStringLiteral(
            "This option applies namespace to associated diagram objects and table cells in open documents."),
        this);
    DiagramsNote->setWordWrap(true);
    layout->addWidget(DiagramsNote);
    // A click in the list closes the dialog, so the check box has to be set first.
    DiagramsHint = new QLabel(QStringLiteral("Set or clear checkbox before selecting namespace."), this);
    layout->addWidget(DiagramsHint);
    auto *scope = new QHBoxLayout;
    SelectedBtn = new QRadioButton(QStringLiteral("Selected"), this);
    SelectedBtn->setObjectName(QStringLiteral("SelectedBtn"));
    SelectedBtn->setChecked(true);
    AllDiagramsBtn = new QRadioButton(QStringLiteral("All Diagrams"), this);
    AllDiagramsBtn->setObjectName(QStringLiteral("AllDiagramsBtn"));
    ExceptExternalLabel = new QLabel(QStringLiteral("(except external objects)"), this);
    scope->addWidget(SelectedBtn);
    scope->addWidget(AllDiagramsBtn);
    scope->addWidget(ExceptExternalLabel);
    layout->addLayout(scope);
    // Hidden controls keep their checked state, so the defaults set above still count when an Ask
    // function reads them.
    for (QWidget *w : std::initializer_list<QWidget *>{DiagramsCheckBox, DiagramsNote, DiagramsHint, SelectedBtn,
                                                       AllDiagramsBtn, ExceptExternalLabel})
        w->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NamespaceListBox, &QListWidget::itemClicked, this, &TApplyNamespaceDlg::NamespaceListBoxClick);
    FormCreate();
}

void TApplyNamespaceDlg::FormCreate()
{
    NamespaceListBox->clear();
    TDataDoc *dictionary = CurrentDictionary();
    // Without a current dictionary the list stays empty, nothing can be clicked and the dialog can
    // only be cancelled.
    if (!dictionary)
        return;
    QStringList names;
    const std::int32_t last = dictionary->NumberOfCodeFolders();
    // The bound is inclusive: a count of 3 visits slots 0, 1, 2 and 3. Slots with an empty name
    // are skipped.
    for (std::int32_t i = 0; i <= last; ++i)
        if (!dictionary->fNamespaces[static_cast<std::size_t>(i)].Name.empty())
            names << platform::fromCp1252(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name);
    // Sort before adding the no-namespace line, which would otherwise be sorted in among the
    // names.
    SortStrings(names, dictionary->fState.CaseSensitive);
    names << QString::fromLatin1(kNoNamespaceName);
    NamespaceListBox->addItems(names);
    // With four names the list has five lines and row 4 becomes current. This does not close the
    // dialog, because only itemClicked is connected.
    NamespaceListBox->setCurrentRow(NamespaceListBox->count() - 1);
}

void TApplyNamespaceDlg::NamespaceListBoxClick()
{
    if (NamespaceListBox->currentItem())
        accept();
}

void TApplyNamespaceDlg::ShowDictionaryOptions()
{
    DiagramsCheckBox->show();
    DiagramsNote->show();
    DiagramsHint->show();
}

void TApplyNamespaceDlg::ShowDiagramOptions()
{
    SelectedBtn->show();
    AllDiagramsBtn->show();
    ExceptExternalLabel->show();
}

// Converts back to the code page FormCreate read the names from, so the result can be compared
// with the stored names. Empty when no row is current.
std::string TApplyNamespaceDlg::Chosen() const
{
    const QListWidgetItem *item = NamespaceListBox->currentItem();
    return item ? platform::toCp1252(item->text()) : std::string();
}

// On cancel both outputs keep their values. The no-namespace line comes back as its own text, with
// a true result, so the caller has to recognise it.
bool AskApplyNamespaceForDictionary(bool showDiagramsOption, std::string &nameSpace, bool &diagrams)
{
    TApplyNamespaceDlg *dialog = nullptr;
    std::unique_ptr<TApplyNamespaceDlg> owner(CreateDialogForm(dialog));
    if (showDiagramsOption)
        dialog->ShowDictionaryOptions();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    nameSpace = dialog->Chosen();
    // The hidden check box is checked by default, so the option flag must be tested too, or
    // diagrams would be included without having been offered.
    diagrams = showDiagramsOption && dialog->DiagramsCheckBox->isChecked();
    return !nameSpace.empty();
}

bool AskApplyNamespaceForDiagram(std::string &nameSpace, bool &wholeDocument)
{
    TApplyNamespaceDlg *dialog = nullptr;
    std::unique_ptr<TApplyNamespaceDlg> owner(CreateDialogForm(dialog));
    dialog->ShowDiagramOptions();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    nameSpace = dialog->Chosen();
    wholeDocument = dialog->AllDiagramsBtn->isChecked();
    return !nameSpace.empty();
}
