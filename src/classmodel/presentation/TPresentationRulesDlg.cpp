/*
 * Edits a private copy of the document's presentation rules, one rule on screen at a time.
 * LoadRule fills the widgets from the copy, and StoreRule reads them back and checks the result,
 * so a switch to another rule runs StoreRule for the old one before LoadRule for the new.
 * fShownRule remembers whose values the widgets hold, and fLoading keeps the field-change handler
 * quiet while they are being filled. The document is written only by OKBtnClick, after the shown
 * rule has passed its check.
 */
#include "classmodel/presentation/TPresentationRulesDlg.h"

#include "classmodel/model/TERDDoc.h"
#include "classmodel/presentation/PresentationRuleCheck.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/TDgmShape.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString text(const std::string &s)
{
    return platform::fromCp1252(s);
}

std::string bytes(const QComboBox *box)
{
    return platform::toCp1252(box->currentText());
}

// A value that is not in the list gives index -1, which leaves a non-editable box without a
// selection; bytes() then reads it back as an empty string.
void selectText(QComboBox *box, const std::string &value)
{
    box->setCurrentIndex(box->findText(text(value)));
}

} // namespace

TPresentationRulesDlg::TPresentationRulesDlg(TERDDoc &document, QWidget *parent) : QDialog(parent), fDocument(document)
{
    setObjectName(QStringLiteral("PresentationRulesDlg"));
    setWindowTitle(QStringLiteral("Presentation Rules for Class Attributes and Operations"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    RuleComboBox = new QComboBox(this);
    RuleComboBox->setObjectName(QStringLiteral("RuleComboBox"));
    for (int i = 1; i <= kPresentationRuleCount; ++i)
        RuleComboBox->addItem(QString::number(i));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    ConditionEdit = new QLineEdit(this);
    ConditionEdit->setObjectName(QStringLiteral("ConditionEdit"));
    head->addWidget(new QLabel(QStringLiteral("Rule:"), this), 0, 0);
    head->addWidget(RuleComboBox, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 2);
    head->addWidget(NameEdit, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Condition:"), this), 1, 0);
    head->addWidget(ConditionEdit, 1, 1, 1, 3);
    layout->addLayout(head);
    layout->addWidget(new QLabel(QStringLiteral("Example Condition: A & B | (~ C)"), this));
    layout->addWidget(new QLabel(QStringLiteral("where & = AND, ^ = Exclusive OR, | = Inclusive OR, ~ = NOT"), this));

    auto *grid = new QGridLayout;
    for (int i = 0; i < RuleData::kLineCount; ++i) {
        Row &row = Rows[static_cast<std::size_t>(i)];
        const QString n = QString::number(i + 1);
        row.FieldName = new QComboBox(this);
        row.FieldName->setObjectName(QStringLiteral("FieldName") + n);
        // The blank first item lets a line name no field.
        row.FieldName->addItem(QString());
        for (const std::string &name : RuleFieldNames())
            row.FieldName->addItem(text(name));
        row.Rule = new QComboBox(this);
        row.Rule->setObjectName(QStringLiteral("Rule") + n);
        for (const std::string &rule : RuleComparisons())
            row.Rule->addItem(text(rule));
        row.Value = new QComboBox(this);
        row.Value->setObjectName(QStringLiteral("Value") + n);
        row.Value->setEditable(true);
        // Without NoInsert, pressing Enter in the box would add the typed text to the list.
        row.Value->setInsertPolicy(QComboBox::NoInsert);
        row.Value->setMinimumWidth(160);
        grid->addWidget(new QLabel(QStringLiteral("Rule %1:").arg(QChar('A' + i)), this), i, 0);
        grid->addWidget(row.FieldName, i, 1);
        grid->addWidget(row.Rule, i, 2);
        grid->addWidget(row.Value, i, 3);
        // currentIndexChanged also fires when code sets the index, so FieldNameChange has to test
        // fLoading.
        connect(row.FieldName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this](int) { FieldNameChange(); });
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Apply rules to individual class instances from the Class Presentation "
                                                "dialog or to an entire diagram with the Presentation command."),
                                 this));
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only for a choice by the user, so the setCurrentIndex calls in LoadRule and
    // StoreRule do not come back here.
    connect(RuleComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) { RuleComboBoxChange(); });

    // The dialog's own copy goes through the text form, as the document keeps it.
    std::string rulesText;
    FormatPresentationRules(fDocument.Rules(), rulesText);
    ParsePresentationRules(rulesText, fRules);
    LoadRule(1);
}

// Refills the value choices of every row from the field now selected in it, keeping the text the
// user sees even when the new list does not offer it.
void TPresentationRulesDlg::rebuildValueLists()
{
    for (Row &row : Rows) {
        // The text is saved first because clear() and setCurrentIndex both change it; setEditText
        // comes last to put it back, also after an index of -1.
        const QString kept = row.Value->currentText();
        row.Value->clear();
        for (const std::string &value : RuleFieldValues(bytes(row.FieldName)))
            row.Value->addItem(text(value));
        row.Value->setCurrentIndex(row.Value->findText(kept));
        row.Value->setEditText(kept);
    }
}

// Shows a rule without storing the one on screen, so callers that must keep edits go through
// SelectRule. A number outside the rule range changes nothing.
void TPresentationRulesDlg::LoadRule(int ruleID)
{
    if (ruleID < 1 || ruleID > kPresentationRuleCount)
        return;
    fLoading = true;
    fShownRule = ruleID;
    RuleComboBox->setCurrentIndex(ruleID - 1);
    const RuleData &rule = fRules[static_cast<std::size_t>(ruleID - 1)];
    NameEdit->setText(text(rule.RuleName));
    ConditionEdit->setText(text(rule.Condition));
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        selectText(Rows[i].FieldName, rule.Rules[i].FieldName);
        selectText(Rows[i].Rule, rule.Rules[i].Rule);
        Rows[i].Value->setEditText(text(rule.Rules[i].Value));
    }
    // Needed here because FieldNameChange does nothing while fLoading is set. The value is then
    // selected again against the new lists.
    rebuildValueLists();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        Rows[i].Value->setCurrentIndex(Rows[i].Value->findText(text(rule.Rules[i].Value)));
        Rows[i].Value->setEditText(text(rule.Rules[i].Value));
    }
    fLoading = false;
}

// The widget texts go into fRules before the check, so a failing rule stays in the dialog's copy
// as typed, while the document is still untouched.
bool TPresentationRulesDlg::StoreRule(int ruleID)
{
    if (ruleID < 1 || ruleID > kPresentationRuleCount)
        return true;
    RuleData &rule = fRules[static_cast<std::size_t>(ruleID - 1)];
    rule.RuleName = CleanRuleName(platform::toCp1252(NameEdit->text()));
    rule.Condition = CleanRuleCondition(platform::toCp1252(ConditionEdit->text()));
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        rule.Rules[i].FieldName = bytes(Rows[i].FieldName);
        rule.Rules[i].Rule = bytes(Rows[i].Rule);
        rule.Rules[i].Value = bytes(Rows[i].Value);
    }
    const RuleCheckResult check = CheckPresentationRule(rule);
    if (check.Number == 0)
        return true;
    if (check.Number == kCustomMessage)
        CustomMessage = check.Text;
    LastError = check.Number;
    ShowLastError();
    // Takes the box back to the rule on screen: if rule 2 fails while the user picks rule 5, the
    // index returns to 1, which is rule 2.
    RuleComboBox->setCurrentIndex(fShownRule - 1);
    return false;
}

void TPresentationRulesDlg::SelectRule(int ruleID)
{
    if (StoreRule(fShownRule)) {
        LoadRule(ruleID);
    } else {
        LastError = 0;
    }
}

void TPresentationRulesDlg::RuleComboBoxChange()
{
    const int chosen = RuleComboBox->currentIndex() + 1;
    // Picking the shown rule again neither checks nor reloads it, so edits in progress stay.
    if (chosen == fShownRule)
        return;
    SelectRule(chosen);
}

void TPresentationRulesDlg::FieldNameChange()
{
    if (!fLoading)
        rebuildValueLists();
}

void TPresentationRulesDlg::OKBtnClick()
{
    LastError = 0;
    // The box and fShownRule agree here, since a refused switch puts the box back.
    if (!StoreRule(RuleComboBox->currentIndex() + 1)) {
        LastError = 0;
        return;
    }
    std::string rulesText;
    FormatPresentationRules(fRules, rulesText);
    fDocument.Rec.PresentationRules = true;
    fDocument.SetRulesText(rulesText);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // A mark of -1 no longer equals the change counter of a class's entry, so the next
    // RefreshClassMembers rebuilds its lists and applies the new rules. The walk covers the shapes
    // of the whole document.
    while (EachDocumentShapeDo(fDocument, walk, shape))
        shape->fSequenceNumber = -1;
    fDocument.BumpChangeCount();
    accept();
}

bool ShowPresentationRulesDialog(TERDDoc &document, int firstRule, QWidget *parent)
{
    TPresentationRulesDlg *dialog = nullptr;
    CreateDialogForm(dialog, document, parent);
    // Owned here in spite of the Qt parent: deleting the dialog also removes it from the parent,
    // so it is not deleted twice.
    std::unique_ptr<TPresentationRulesDlg> owned(dialog);
    // The constructor has already loaded rule 1, so only a higher number needs a switch.
    if (firstRule > 1)
        dialog->SelectRule(firstRule);
    return dialog->exec() == QDialog::Accepted;
}
