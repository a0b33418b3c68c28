/*
 * Builds the modal dialog that shows the advice and asks which of three conversion options to use,
 * and provides the single entry point for showing it. The constructor creates the widgets in code;
 * the checked radio button is the only store of the choice, which Option and SetOption translate
 * to and from the enum. RunConvertToAdaDialog hands the dialog to an installed runner if there is
 * one, otherwise to the modal loop. The runner sits in one process-wide slot, so installing one
 * affects every later run until it is replaced.
 */
#include "dicttools/ada/TConvertToAdaDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each entry becomes one word-wrapped label. Adjacent literals join into one paragraph, so only
// the commas separate entries. The text is read as Latin-1 and must stay within that character
// set.
constexpr const char *kAdvice[] = {
    "CAUTION!  Save a copy of your project folder before continuing with this process.",
    "This command tailors a UML model for Ada.  It cleans up and renames class dictionary entries, constructs "
    "package names and presents a list of instructions to prepare your model for code generation.",
    "Before running this command open all of the Class and Object model documents in your project.  Also open all "
    "requirement documents that may have target references to class objects. This allows dictionary names for "
    "classes and objects to be consistently applied across the project.  If your project uses namespace, reduce "
    "the length of each namespace name to 5 characters BEFORE doing the conversion.",
    "The first time you use this command to convert a project to Ada, set the Ada Conversion And Rename "
    "Relationships option below, otherwise use the Ada Conversion Only option.  When renaming relationships, you "
    "must do a Merge command from each diagram  document to regenerate Relation dictionary entries even if this "
    "report shows no errors.",
    "The Rename Relationships Only option is used when you don't need to do the Ada conversion, but you do want "
    "Quorvane to uniquely rename all relationships.  For example, if you've copied and pasted a diagram "
    "selection, then renamed classes and changed relationships, this option will clean up and consistently rename "
    "relationships through the document.  Always do the Merge command from your class document after using this "
    "feature.",
    "You may want to run this report twice, before correcting any errors it identifies on the second pass.  Some "
    "errors that are reported early in the conversion process may later get corrected for you automatically.",
};

// The function-local static is constructed on first use, so a runner can be installed even during
// static initialisation elsewhere. Returning a reference lets callers both test and replace it.
ConvertToAdaDialogRunner &runnerSlot()
{
    static ConvertToAdaDialogRunner runner;
    return runner;
}

// The parent widget owns the button; the group only links it to the others. Buttons appear in the
// order of the calls.
QRadioButton *addChoice(QVBoxLayout *layout, QButtonGroup *group, QWidget *parent, const char *name,
                        const char *caption)
{
    auto *button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button);
    layout->addWidget(button);
    return button;
}

} // namespace

TConvertToAdaDlg::TConvertToAdaDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConvertToAdaDlg"));
    setWindowTitle(QStringLiteral("Convert To Ada"));
    setMinimumWidth(560);
    auto *layout = new QVBoxLayout(this);
    int number = 0;
    for (const char *text : kAdvice) {
        auto *label = new QLabel(QString::fromLatin1(text), this);
        // Names follow array position: the first paragraph is Label1, the second Label2. Inserting
        // a paragraph renumbers those after it.
        label->setObjectName(QStringLiteral("Label%1").arg(++number));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // A button group is exclusive by default, so checking one choice clears the others.
    auto *group = new QButtonGroup(this);
    RenameRelationshipsOnlyBtn = addChoice(layout, group, this, "RenameRelationshipsOnlyBtn",
                                           "Rename Relationships Only");
    AdaConversionOnlyBtn = addChoice(layout, group, this, "AdaConversionOnlyBtn", "Ada Conversion Only");
    AdaConversionAndRenameRelationshipsBtn = addChoice(layout, group, this, "AdaConversionAndRenameRelationshipsBtn",
                                                       "Ada Conversion And Rename Relationships");
    // Starting with a checked button means a choice exists even if the user just presses Continue.
    RenameRelationshipsOnlyBtn->setChecked(true);

    auto *buttons = new QHBoxLayout;
    ContinueBtn = new QPushButton(QStringLiteral("Continue"), this);
    ContinueBtn->setObjectName(QStringLiteral("ContinueBtn"));
    ContinueBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(ContinueBtn);
    buttons->addWidget(CancelBtn);
    // The row was created without a parent; adding it here passes its ownership to the main
    // layout.
    layout->addLayout(buttons);
    // Both buttons merely end the dialog with a result code. The choice stays in the radio buttons
    // and can still be read afterwards.
    connect(ContinueBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

AdaConversionOption TConvertToAdaDlg::Option() const
{
    if (AdaConversionOnlyBtn->isChecked())
        return AdaConversionOption::AdaConversionOnly;
    if (AdaConversionAndRenameRelationshipsBtn->isChecked())
        return AdaConversionOption::AdaConversionAndRenameRelationships;
    // Also the answer if no button is checked.
    return AdaConversionOption::RenameRelationshipsOnly;
}

void TConvertToAdaDlg::SetOption(AdaConversionOption option)
{
    switch (option) {
    case AdaConversionOption::AdaConversionOnly:
        AdaConversionOnlyBtn->setChecked(true);
        break;
    case AdaConversionOption::AdaConversionAndRenameRelationships:
        AdaConversionAndRenameRelationshipsBtn->setChecked(true);
        break;
    case AdaConversionOption::RenameRelationshipsOnly:
        RenameRelationshipsOnlyBtn->setChecked(true);
        break;
    }
}

ConvertToAdaDialogRunner SetConvertToAdaDialogRunner(ConvertToAdaDialogRunner runner)
{
    // The old runner is handed back so that the caller can restore it later. Installing an empty
    // one brings back the modal loop.
    ConvertToAdaDialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

int RunConvertToAdaDialog(TConvertToAdaDlg &dialog)
{
    if (runnerSlot())
        return runnerSlot()(dialog);
    return dialog.exec();
}
