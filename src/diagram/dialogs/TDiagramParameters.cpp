/*
 * Shows a diagram's parameters in a three-tab form and returns the edited values.
 * EditDiagramParametersDialog creates the form, calls Fill, runs it, and calls ReadBack only after
 * OK. Text crosses between the Windows-1252 strings of DiagramParameterValues and Qt's strings in
 * those two methods, which therefore have to cover the same fields. The form leaves the document
 * itself unchanged; RegisterDiagramParametersDialog hooks the function into the command that
 * supplies the values.
 */
#include "diagram/dialogs/TDiagramParameters.h"

#include "diagram/dialogs/CommentMenu.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/NamespaceCombo.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Title and number are limited while typing. The namespace and the comment have no limit in their
// widgets and are cut in ReadBack.
constexpr int kTitleLimit = 79;
constexpr int kNumberLimit = 200;
constexpr int kNamespaceLimit = 20;
constexpr int kCommentLimit = 32000;
constexpr int kMaxPages = 30;

QSpinBox *pagesSpin(const char *name)
{
    auto *box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    // The spin box forces values into this range, also those set by Fill: 0 pages becomes 1 and 40
    // becomes 30, and ReadBack then returns the adjusted number.
    box->setRange(1, kMaxPages);
    return box;
}

} // namespace

TDiagramParameters::TDiagramParameters(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DiagramParameters"));
    setWindowTitle(QStringLiteral("Diagram Parameters"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(pages);

    auto *general = new QWidget;
    general->setObjectName(QStringLiteral("GeneralSheet"));
    auto *form = new QFormLayout(general);
    DgmTitle = new QLineEdit;
    DgmTitle->setObjectName(QStringLiteral("DgmTitle"));
    DgmTitle->setMaxLength(kTitleLimit);
    form->addRow(QStringLiteral("Title:"), DgmTitle);
    DgmNumber = new QLineEdit;
    DgmNumber->setObjectName(QStringLiteral("DgmNumber"));
    DgmNumber->setMaxLength(kNumberLimit);
    form->addRow(QStringLiteral("Number:"), DgmNumber);
    DefaultNamespaceComboBox = new QComboBox;
    DefaultNamespaceComboBox->setObjectName(QStringLiteral("DefaultNamespaceComboBox"));
    DefaultNamespaceComboBox->setEditable(true);
    form->addRow(QStringLiteral("Namespace:"), DefaultNamespaceComboBox);
    auto *size = new QHBoxLayout;
    HorzSpinEdit = pagesSpin("HorzSpinEdit");
    VertSpinEdit = pagesSpin("VertSpinEdit");
    size->addWidget(new QLabel(QStringLiteral("Horizontal:")));
    size->addWidget(HorzSpinEdit);
    size->addWidget(new QLabel(QStringLiteral("Vertical:")));
    size->addWidget(VertSpinEdit);
    size->addStretch();
    form->addRow(QStringLiteral("Diagram Size In Pages"), size);
    pages->addTab(general, QStringLiteral("General"));

    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("FieldsSheet"));
    auto *grid = new QGridLayout(fields);
    // Row i holds label and edit number i, while the object names count from 1: index 0 is
    // FieldLabel1 and FieldEdit1. The same index selects the entries of FieldLabels, FieldChoices
    // and Fields in the values.
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        FieldLabels[i] = new QLabel;
        FieldLabels[i]->setObjectName(QStringLiteral("FieldLabel%1").arg(i + 1));
        FieldEdits[i] = new QComboBox;
        FieldEdits[i]->setObjectName(QStringLiteral("FieldEdit%1").arg(i + 1));
        FieldEdits[i]->setEditable(true);
        FieldEdits[i]->setMinimumWidth(240);
        grid->addWidget(FieldLabels[i], int(i), 0);
        grid->addWidget(FieldEdits[i], int(i), 1);
    }
    pages->addTab(fields, QStringLiteral("Fields"));

    auto *comments = new QWidget;
    comments->setObjectName(QStringLiteral("CommentsSheet"));
    auto *commentLayout = new QVBoxLayout(comments);
    CommentMemo = new QPlainTextEdit;
    CommentMemo->setObjectName(QStringLiteral("CommentMemo"));
    commentLayout->addWidget(CommentMemo);
    InstallCommentMenu(CommentMemo);
    pages->addTab(comments, QStringLiteral("Comments"));

    QDialogButtonBox *buttons = AddOkCancelButtons(this, layout);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
}

// Loads all widgets from the values; the document is consulted only for its protection. It can be
// called again on the same form because each field is replaced, not added to.
void TDiagramParameters::Fill(const TMultiDoc &doc, const DiagramParameterValues &values)
{
    DgmTitle->setText(platform::fromCp1252(values.Title));
    DgmNumber->setText(platform::fromCp1252(values.Number));
    // The list comes first and the text second, so the diagram's own namespace is shown even when
    // the list does not contain it. Only an editable combo box accepts free text, hence the check.
    FillNamespaceCombo(DefaultNamespaceComboBox, values.Namespace);
    if (DefaultNamespaceComboBox->isEditable())
        DefaultNamespaceComboBox->setEditText(platform::fromCp1252(values.Namespace));
    HorzSpinEdit->setValue(values.PagesAcross);
    VertSpinEdit->setValue(values.PagesDown);
    for (std::size_t i = 0; i < FieldEdits.size(); ++i) {
        FieldLabels[i]->setText(platform::fromCp1252(values.FieldLabels[i]));
        // Without clearing, a second Fill would append its choices to the old ones.
        FieldEdits[i]->clear();
        for (const std::string &choice : values.FieldChoices[i])
            FieldEdits[i]->addItem(platform::fromCp1252(choice));
        // Has to follow the addItem calls: adding the first item to an empty combo box makes it
        // current and puts its text into the edit line, which would overwrite the field's real
        // value.
        FieldEdits[i]->setEditText(platform::fromCp1252(values.Fields[i]));
    }
    CommentMemo->setPlainText(platform::fromCp1252(values.Comment));
    // A name typed at once replaces the proposed one: with the focus elsewhere the keys were lost
    // or went into the proposal ("Untitled-2" became "Untitled-21 Orders").
    DgmTitle->selectAll();
    DgmTitle->setFocus();
    // The button can be absent from the button box, so the pointer is tested first.
    if (OKBtn)
        OKBtn->setEnabled(!doc.Protected);
}

// Writes back only what the user can edit; the field labels and choices in the values stay as they
// were passed in.
void TDiagramParameters::ReadBack(DiagramParameterValues &values) const
{
    values.Title = platform::toCp1252(DgmTitle->text());
    values.Number = platform::toCp1252(DgmNumber->text());
    // Cut after the conversion, so the limit counts the bytes of the Windows-1252 text that is
    // stored. The comment below is treated the same way.
    values.Namespace = platform::toCp1252(DefaultNamespaceComboBox->currentText()).substr(0, kNamespaceLimit);
    // The spin box range of 1 to 30 makes the narrowing to 16 bits harmless.
    values.PagesAcross = std::int16_t(HorzSpinEdit->value());
    values.PagesDown = std::int16_t(VertSpinEdit->value());
    for (std::size_t i = 0; i < FieldEdits.size(); ++i)
        values.Fields[i] = platform::toCp1252(FieldEdits[i]->currentText());
    values.Comment = platform::toCp1252(CommentMemo->toPlainText()).substr(0, kCommentLimit);
}

bool EditDiagramParametersDialog(TMultiDoc &doc, DiagramParameterValues &values)
{
    TDiagramParameters *dialog = nullptr;
    // Sets the pointer by reference; the unique_ptr on the next line takes ownership, so both
    // returns below delete the form.
    CreateDialogForm(dialog);
    std::unique_ptr<TDiagramParameters> owner(dialog);
    dialog->Fill(doc, values);
    // On Cancel the caller's values are untouched, since ReadBack has not run.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    dialog->ReadBack(values);
    return true;
}

void RegisterDiagramParametersDialog()
{
    // The command reaches the dialog only through this hook, so registration has to happen before
    // the command is first used.
    DiagramCommandHooks.EditDiagramParameters.Register(EditDiagramParametersDialog);
}
