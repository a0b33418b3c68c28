/*
 * Exercises the checking, cleaning and evaluation of presentation rules, then the two dialogs that
 * edit the rules and apply them to a class. A rule pairs a condition such as A&B with lines of
 * data, where a letter stands for a line by position. The first tests call free functions on plain
 * strings and rule data; the dialog tests use a fixture with a document and a recording host,
 * drive the widgets directly, and read the outcome back from the document, the class or the host.
 */
#include "ClassEditSupport.h"
#include "ClassModelTestSupport.h"

#include "classmodel/members/ClassMemberTexts.h"
#include "classmodel/presentation/PresentationRuleCheck.h"
#include "classmodel/presentation/TClassPresentationDlg.h"
#include "classmodel/presentation/TPresentationRulesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

TEST(PresentationRuleCheck, ConditionSyntax)
{
    struct Case {
        const char *condition;
        bool valid;
    };
    // An empty condition is valid. Two letters need an operator between them, and a lone L is
    // refused, so not every letter names a line.
    const Case cases[] = {
        {"", true},         {"A&B", true},  {"~A|B", true},   {"(A|B)&~C", true}, {"((A))^K", true},
        {"A&", false},      {"&A", false},  {"(A", false},    {"A)", false},      {"A~", false},
        {"AB", false},      {"L", false},   {"A)&(B", false}, // a ")" before its "(" never balances
        {"A&B)|(C", false}, {"~(A)", true}, {"A|(", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RuleConditionSyntaxValid(c.condition), c.valid) << c.condition;
}

TEST(PresentationRuleCheck, CleanedNamesAndConditions)
{
    // Names lose the comma and semicolon but keep their spaces and case; conditions lose spaces
    // and are upper-cased.
    EXPECT_EQ(CleanRuleName("Keys, public; only"), "Keys public only");
    EXPECT_EQ(CleanRuleCondition("a & (b | ~c)"), "A&(B|~C)");
}

TEST(PresentationRuleCheck, TheThreeReports)
{
    RuleData rule;
    rule.Condition = "A&B&C";
    for (int i = 0; i < 3; ++i)
        rule.Rules[static_cast<std::size_t>(i)] = {"Access", "Equals", "Public"};
    EXPECT_EQ(CheckPresentationRule(rule).Number, 0);

    // The cases built from a copy of the good rule each spoil one thing. Here index 2, line C, is
    // left half filled.
    RuleData incomplete = rule;
    incomplete.Rules[2].Value.clear();
    RuleCheckResult result = CheckPresentationRule(incomplete);
    EXPECT_EQ(result.Number, kCustomMessage);
    EXPECT_EQ(result.Text, "Incomplete Rule \"C\"");

    RuleData undefined;
    undefined.Condition = "A|B";
    // Only line A is filled. An untouched line that the condition uses counts as undefined, not
    // incomplete.
    undefined.Rules[0] = {"ClassMember", "Equals", "Attribute"};
    result = CheckPresentationRule(undefined);
    EXPECT_EQ(result.Text, "Undefined Rule \"B\" referenced from condition.");

    RuleData unused = rule;
    unused.Rules[3] = {"KeyType", "Equals", "Primary"};
    result = CheckPresentationRule(unused);
    EXPECT_EQ(result.Text, "Unused Rule \"D\".  Rule was defined but never referenced from condition.");

    RuleData syntax = rule;
    // Lines B and C are now unreferenced as well, so the syntax error has to be reported ahead of
    // unused lines.
    syntax.Condition = "A&";
    EXPECT_EQ(CheckPresentationRule(syntax).Number, 2762);
}

TEST(PresentationRuleCheck, EvaluationIsLeftToRightAndSurvivesUnbalancedText)
{
    auto eval = [](const char *expression, bool a, bool b, bool c) {
        // Value-initialised, so lines past C evaluate as false.
        std::array<bool, RuleData::kLineCount> values{};
        values[0] = a;
        values[1] = b;
        values[2] = c;
        return EvaluateRuleExpression(expression, values);
    };
    EXPECT_FALSE(eval("A^B", true, true, false));
    EXPECT_TRUE(eval("A^B", true, false, false));
    EXPECT_FALSE(eval("~A|B", true, false, false)); // (not A) or B
    EXPECT_TRUE(eval("~A|B", false, false, false));
    // Operators have no precedence: (true or false) and false is false. Binding & tighter would
    // give true, which the bracketed form below shows.
    EXPECT_FALSE(eval("A|B&C", true, false, false)); // (A or B) and C
    EXPECT_TRUE(eval("A|(B&C)", true, false, false));
    // Rules read from a file are never checked: unbalanced text must still give an answer.
    for (const char *broken : {"A)&(B", "((((A", ")))", "(~", "A&(B|(C", "~~~~"})
        (void)eval(broken, true, false, true);
    // Deep nesting must not exhaust the stack; the result is discarded because returning at all is
    // what counts.
    std::string deep(5000, '(');
    deep += "A";
    (void)eval(deep.c_str(), true, false, false);
}

namespace presentationtest {

class PresentationDialogTest : public classmodeltest::ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        make("CLAS", Notation::UML);
        // The host holds its own pointer to the document, so it must be set again after every
        // further call to make.
        host.Doc = doc.get();
    }

    classedit::RecordingHost host;
};

} // namespace presentationtest

using presentationtest::PresentationDialogTest;

TEST_F(PresentationDialogTest, RulesDialogStoresCleanedRulesAndMarksClasses)
{
    TEntity *box = addClass("Order");
    // Any value other than -1 would do; it lets the reset made by OK be seen.
    box->fSequenceNumber = 5;
    TPresentationRulesDlg dialog(*doc);
    dialog.NameEdit->setText(QStringLiteral("Keys, public; only"));
    dialog.ConditionEdit->setText(QStringLiteral("a & b"));
    dialog.Rows[0].FieldName->setCurrentText(QStringLiteral("ClassMember"));
    dialog.Rows[0].Rule->setCurrentText(QStringLiteral("Equals"));
    // With ClassMember and Equals chosen, the value list offers four entries.
    EXPECT_EQ(dialog.Rows[0].Value->count(), 4);
    dialog.Rows[0].Value->setCurrentText(QStringLiteral("Attribute"));
    dialog.Rows[1].FieldName->setCurrentText(QStringLiteral("Access"));
    dialog.Rows[1].Rule->setCurrentText(QStringLiteral("NotEquals"));
    dialog.Rows[1].Value->setCurrentText(QStringLiteral("Private"));
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(doc->Rec.PresentationRules);
    EXPECT_EQ(doc->Rules()[0].RuleName, "Keys public only");
    EXPECT_EQ(doc->Rules()[0].Condition, "A&B");
    EXPECT_EQ(doc->Rules()[0].Rules[1].Value, "Private");
    EXPECT_EQ(box->fSequenceNumber, -1);
}

TEST_F(PresentationDialogTest, RulesDialogKeepsAFailingRuleShown)
{
    TPresentationRulesDlg dialog(*doc);
    dialog.ConditionEdit->setText(QStringLiteral("A)&(B"));
    dialog.Rows[0].FieldName->setCurrentText(QStringLiteral("KeyType"));
    dialog.Rows[0].Rule->setCurrentText(QStringLiteral("Equals"));
    dialog.Rows[0].Value->setCurrentText(QStringLiteral("Primary"));
    // SelectRule counts from 1 while the combo box counts from 0. Asking for rule 2 would give
    // index 1, but the failing condition holds the dialog at index 0.
    dialog.SelectRule(2);
    EXPECT_EQ(dialog.RuleComboBox->currentIndex(), 0);
    EXPECT_EQ(dialog.ConditionEdit->text(), QStringLiteral("A)&(B"));
    // OK applies the same check, so the dialog stays unaccepted and the document's rules stay
    // untouched.
    dialog.OKBtn->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(doc->Rec.PresentationRules);
    EXPECT_TRUE(doc->Rules()[0].Condition.empty());

    // Mended, the rule goes in and the next one shows.
    dialog.ConditionEdit->setText(QStringLiteral("a"));
    dialog.SelectRule(2);
    EXPECT_EQ(dialog.RuleComboBox->currentIndex(), 1);
    EXPECT_EQ(dialog.Rules()[0].Condition, "A");
}

TEST_F(PresentationDialogTest, RulesWithoutANameFallBackToNormal)
{
    TEntity *box = addClass("Order");
    // A class stores a rule as 100 plus its number counted from 1, so 103 refers to Rules()[2].
    box->fClassPresentation = 103; // rule 3, which has no name
    {
        TClassPresentationDlg dialog(host, *box);
        EXPECT_EQ(dialog.RulesComboBox->count(), 0);
        EXPECT_TRUE(dialog.PresentationBtn[1]->isChecked());
        dialog.OKBtn->click();
    }
    // The fallback is written on OK and counts as a change; the host keeps the earlier 103 as the
    // old value.
    EXPECT_EQ(box->fClassPresentation, kPresentationNormal);
    EXPECT_TRUE(host.Changed);
    EXPECT_EQ(host.Old.ClassPresentation, 103);

    PresentationRuleArray rules{};
    // Only named rules are listed, so rule 3 is entry 0 of the combo box. The result must still be
    // 103, not 101, which shows that the list position is mapped back to the rule number.
    rules[2].RuleName = "Keys";
    std::string text;
    FormatPresentationRules(rules, text);
    doc->SetRulesText(text);
    host.Changed = false;
    TClassPresentationDlg dialog(host, *box);
    ASSERT_EQ(dialog.RulesComboBox->count(), 1);
    dialog.RulesComboBox->setCurrentIndex(0);
    // Called directly because Qt emits no change signal when the index is already 0.
    dialog.RulesComboBoxChange();
    EXPECT_TRUE(dialog.RulesBtn->isChecked());
    dialog.OKBtn->click();
    EXPECT_EQ(box->fClassPresentation, 103);
}

TEST_F(PresentationDialogTest, CancelLeavesTheClass)
{
    TEntity *box = addClass("Order");
    TClassPresentationDlg dialog(host, *box);
    // Button 0 differs from the class's present setting, so a choice written before OK would show
    // up below.
    dialog.PresentationBtn[0]->click();
    dialog.AutoSizeOverride->setChecked(true);
    dialog.CancelBtn->click();
    EXPECT_EQ(box->fClassPresentation, kPresentationNormal);
    EXPECT_FALSE(box->fAutoSizeOverride);
    EXPECT_FALSE(host.Changed);
}

TEST_F(PresentationDialogTest, DataModelsShowOnlyTheAttributesPage)
{
    make("MERD", Notation::InformationEngineering);
    host.Doc = doc.get();
    // Operations are switched on so that the hidden pages can only come from the kind of model.
    doc->Rec.ShowOperations = true;
    TEntity *entity = addClass("Customer");
    entity->fClassPresentation = kPresentationCustomized;
    TClassPresentationDlg dialog(host, *entity);
    EXPECT_TRUE(dialog.PageControl->isTabVisible(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(dialog.PageControl->isTabVisible(i)) << i;
    // The dialog is never shown, so isVisible would be false regardless; isHidden reports only an
    // explicit hide.
    EXPECT_FALSE(dialog.PresentationBtn[4]->isHidden());

    make("CLAS", Notation::UML);
    host.Doc = doc.get();
    doc->Rec.ShowOperations = true;
    TEntity *box = addClass("Order");
    TClassPresentationDlg classDialog(host, *box);
    EXPECT_TRUE(classDialog.PageControl->isTabVisible(1));
    EXPECT_TRUE(classDialog.PresentationBtn[4]->isHidden());
}
