/*
 * Asks which kind of data to create for an object and hands the pick back as a NoDataChoice. A
 * button's index in Choices equals its enum value, and the constructor, Choice and SetChoice all
 * convert by that rule. AskNoAssociatedData builds a new dialog for each question and runs it
 * through one shared seam, the same one SetNoDataDialogRunner installs its runner in.
 */
#include "diagram/dialogs/TNoDataDlg.h"

#include "runtime/dialogs/DialogButtons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Built on first use and kept from then on, so a runner installed before the first question is
// still there when it is asked.
WindowDialogSeam &noDataSeam()
{
    static WindowDialogSeam seam(WindowDialogSeam::Modal::AcceptedOrNot);
    return seam;
}

struct ChoiceRow {
    const char *name;
    const char *caption;
};

// Rows stand in the order of NoDataChoice: row 3 is "Child Diagram" because ChildDiagram is 3. The
// constructor fills Choices by these indexes, so a new row needs an enum value and a larger
// Choices array as well.
constexpr std::array<ChoiceRow, 6> kChoiceRows{{
    {"SpecificationBtn", "Specification"},
    {"CodeFileBtn", "Code File"},
    {"HTMLFileBtn", "HTML File"},
    {"ChildDiagramBtn", "Child Diagram"},
    {"NotesBtn", "Notes"},
    {"TestFileBtn", "Test File"},
}};

} // namespace

TNoDataDlg::TNoDataDlg(bool childDiagram, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NoDataDlg"));
    setWindowTitle(QStringLiteral("No Associated Data"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("There is no text specification or child diagram associated with this "
                                           "object. Click OK to create one."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *group = new QButtonGroup(this);
    for (std::size_t i = 0; i < kChoiceRows.size(); ++i) {
        Choices[i] = MakeNamedControl<QRadioButton>(kChoiceRows[i].name, QString::fromLatin1(kChoiceRows[i].caption));
        group->addButton(Choices[i]);
        layout->addWidget(Choices[i]);
    }
    Choices[std::size_t(NoDataChoice::ChildDiagram)]->setEnabled(childDiagram);
    Choices[std::size_t(NoDataChoice::Specification)]->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

NoDataChoice TNoDataDlg::Choice() const
{
    for (std::size_t i = 0; i < Choices.size(); ++i)
        if (Choices[i]->isChecked())
            return NoDataChoice(i);
    return NoDataChoice::Specification;
}

// Works on a disabled button too, so ChildDiagram can be set here even where the user could not
// click it.
void TNoDataDlg::SetChoice(NoDataChoice choice)
{
    Choices[std::size_t(choice)]->setChecked(true);
}

bool AskNoAssociatedData(bool childDiagram, NoDataChoice &choice)
{
    TNoDataDlg dialog(childDiagram);
    // On Cancel the caller's choice stays untouched. After OK it is written before the last test,
    // so a false result can still have changed it.
    if (noDataSeam().Run(dialog) != 1)
        return false;
    choice = dialog.Choice();
    // A disabled button cannot have been chosen by the user.
    return choice != NoDataChoice::ChildDiagram || childDiagram;
}

WindowDialogRunner SetNoDataDialogRunner(WindowDialogRunner runner)
{
    return noDataSeam().Install(std::move(runner));
}
