/*
 * Collects the choices for a command on a range of topics: a first and a last topic, a set of
 * check boxes and a nesting change. The dialog changes nothing itself; it holds the document as
 * const and its controls are there to be read afterwards. FillTopicLists loads the two topic lists
 * in a separate step after construction.
 */
#include "help/dialogs/TGroupDlg.h"

#include "help/dialogs/HelpDialogs.h"

#include "help/dialogs/HelpTopicLists.h"
#include "help/model/HelpDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TGroupDlg::TGroupDlg(const HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("GroupDlg"));
    setWindowTitle(QStringLiteral("Group Commands"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    FromComboBox = NewTopicCombo(this, "FromComboBox");
    ToComboBox = NewTopicCombo(this, "ToComboBox");
    form->addRow(QStringLiteral("Starting Topic:"), FromComboBox);
    form->addRow(QStringLiteral("Ending Topic:"), ToComboBox);
    layout->addLayout(form);

    auto *checks = new QGridLayout;
    // Takes the member pointer by reference, so one call creates the box, stores it in the member
    // and places it in the grid.
    const auto check = [this, checks](QCheckBox *&box, const char *caption, const char *name, int row, int column) {
        box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        checks->addWidget(box, row, column);
    };
    check(AlphabetizeCheckBox, "Alphabetize Topics", "AlphabetizeCheckBox", 0, 0);
    check(DeleteCheckBox, "Delete Topics", "DeleteCheckBox", 1, 0);
    check(CopyTitleToIndexCheckBox, "Copy Title To Index", "CopyTitleToIndexCheckBox", 2, 0);
    check(GenerateDefaultIDCheckBox, "Generate Default ID", "GenerateDefaultIDCheckBox", 3, 0);
    check(MakeGlobalLinkForTopicTitleCheckBox, "Make Global Link For Topic Title",
          "MakeGlobalLinkForTopicTitleCheckBox", 0, 1);
    check(LinkMatchingWordsThroughGlobalLinksCheckBox, "Link Matching Words Through Global Links",
          "LinkMatchingWordsThroughGlobalLinksCheckBox", 1, 1);
    check(LinkFirstOccurranceOnlyCheckBox, "Link First Occurrance Only", "LinkFirstOccurranceOnlyCheckBox", 2, 1);
    check(ListIDToDiskCheckBox, "List ID To Disk", "ListIDToDiskCheckBox", 3, 1);
    // The first-occurrence choice belongs to the linking under which it stands.
    checks->removeWidget(LinkFirstOccurranceOnlyCheckBox);
    auto *indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(LinkFirstOccurranceOnlyCheckBox);
    checks->addLayout(indented, 2, 1);
    layout->addLayout(checks);

    // nestingChange reads NestingButtons by position and without null tests, so this call has to
    // set every entry, in order.
    layout->addWidget(NewNestingGroup(this, NestingButtons));

    layout->addWidget(NewOkCancelBox(this));

    resize(469, 226);
}

// The constructor does not call this, so the owner must do so before the topics can be chosen.
void TGroupDlg::FillTopicLists()
{
    FillTopicCombo(FromComboBox, m_doc);
    FillTopicCombo(ToComboBox, m_doc);
}

// The change is the checked button's index minus 3: index 0 gives -3, index 2 gives -1 and index 3
// gives 0. With no button checked the result is also 0, so callers cannot tell the two apart.
int TGroupDlg::nestingChange() const
{
    for (std::size_t k = 0; k < NestingButtons.size(); ++k)
        if (NestingButtons[k]->isChecked())
            return int(k) - 3;
    return 0;
}
