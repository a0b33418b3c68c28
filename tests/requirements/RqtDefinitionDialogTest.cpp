#include "RqtTestSupport.h"

#include "requirements/dialogs/NamedSections.h"
#include "requirements/dialogs/TNamedSectionDlg.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace rqttest;

namespace rqtdefinitiondialogtest {

class RqtDefinitionDialog : public RequirementFixture {
protected:
    void SetUp() override
    {
        RequirementFixture::SetUp();
        doc = newRequirements();
        ASSERT_TRUE(doc);
        doc->SetTextTemplate(2, "Strict", "#Details\rLevel: $$String$$<One|Two>\rScore: $$Integer$$[1|2|3]\r##\r");
        doc->RebuildTemplateFields();
    }
    void TearDown() override
    {
        doc.reset();
        RequirementFixture::TearDown();
    }
    // A dialog on the Definition; null when it refused to show it.
    std::unique_ptr<TNamedSectionDlg> open(const std::string &definition, bool matrixView = false)
    {
        auto dialog = std::make_unique<TNamedSectionDlg>(*doc);
        dialog->fDefinitionStr = definition;
        if (!dialog->Init({}, matrixView))
            return nullptr;
        return dialog;
    }
    std::string okText(TNamedSectionDlg &dialog)
    {
        dialog.OKBtnClick();
        return dialog.fDefinitionStr;
    }
    int countBoxesWith(const std::string &part) const
    {
        int n = 0;
        for (const std::string &box : boxes)
            n += box.find(part) != std::string::npos;
        return n;
    }
    std::unique_ptr<TRqtDoc> doc;
};

} // namespace rqtdefinitiondialogtest

using namespace rqtdefinitiondialogtest;

// Sections become tabs; the Details fields a grid; OK writes the same text back.
TEST_F(RqtDefinitionDialog, ARequirementRoundTrips)
{
    const std::string definition =
        "#Details\rPriority: High\rStatus: Approved\r##\r"
        "#Description\r@Scenario: Main\rThe system shall.\r@@\r@Scenario: Error\rIt fails.\r@@\r##\r"
        "#Comments\rNone yet.\r##\r";
    auto dialog = open(definition);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->SectionCount(), 3);
    ASSERT_EQ(dialog->StringGrid->rowCount(), 2);
    EXPECT_EQ(dialog->StringGrid->item(1, 0)->text(), QStringLiteral("Status"));
    EXPECT_EQ(dialog->StringGrid->item(1, 1)->text(), QStringLiteral("Approved"));
    dialog->ShowTab(1);
    EXPECT_EQ(dialog->ScenarioComboBox->count(), 2);
    EXPECT_EQ(dialog->Memo->toPlainText(), QStringLiteral("The system shall.\n"));
    EXPECT_EQ(okText(*dialog), definition);
    EXPECT_TRUE(boxes.empty());
}

// Fields and sections no template defines, also those differing only in case, are reported and
// dropped; a section left open keeps its text.
TEST_F(RqtDefinitionDialog, UndefinedFieldsAndSectionsAreDropped)
{
    auto dialog = open("#Details\rPriority: High\rColour: Red\rpriority: Low\rno colon here\r##\r"
                       "#Notes\rkept nowhere\r##\r#description\rlower case\r##\r#Comments\rstill open");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(countBoxesWith("permanently deleted: Colour"), 1);
    EXPECT_EQ(countBoxesWith("permanently deleted: priority"), 1);
    EXPECT_EQ(countBoxesWith("permanently deleted: Notes"), 1);
    EXPECT_EQ(countBoxesWith("permanently deleted: description"), 1);
    EXPECT_EQ(okText(*dialog), "#Details\rPriority: High\r##\r#Comments\rstill open##\r");
}

// A Description without scenarios is the scenario "Main"; "##" typed into a memo is removed.
TEST_F(RqtDefinitionDialog, ScenariosAndTypedSectionEnds)
{
    auto dialog = open("#Description\rPlain words.\r##\r#Comments\r##\r");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ScenarioComboBox->count(), 1);
    EXPECT_EQ(dialog->ScenarioComboBox->itemText(0), QStringLiteral("Main"));
    dialog->ScenarioDeleteBtnClick();
    EXPECT_EQ(countBoxesWith("Cannot delete last scenario."), 1);
    dialog->ScenarioNewBtnClick();
    dialog->Memo->setPlainText(QStringLiteral("Second ## case\n"));
    dialog->ShowTab(1);
    dialog->Memo->setPlainText(QStringLiteral("Ends ## here"));
    EXPECT_EQ(okText(*dialog),
              "#Description\r@Scenario: Main\rPlain words.\r@@\r@Scenario: Scenario2\rSecond  case\r@@\r##\r"
              "#Comments\rEnds  here##\r");
}

// Enforced choices: typing is refused with 2833; the menu's choice is taken without its "&".
TEST_F(RqtDefinitionDialog, EnforcedChoicesComeOnlyFromTheMenu)
{
    auto dialog = open("#Details\rLevel: One\rScore: 1\r##\r");
    ASSERT_TRUE(dialog);
    dialog->StringGrid->setCurrentCell(0, 1);
    EXPECT_EQ(dialog->CurrentChoices(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    dialog->StringGrid->item(0, 1)->setText(QStringLiteral("Three"));
    EXPECT_EQ(dialog->StringGrid->item(0, 1)->text(), QStringLiteral("One"));
    EXPECT_EQ(countBoxesWith("To change data in this field"), 1);
    dialog->DoChoiceCmd(QStringLiteral("&Two"));
    dialog->StringGrid->setCurrentCell(1, 1);
    dialog->StringGrid->item(1, 1)->setText(QStringLiteral("7")); // suggested: typing is fine
    EXPECT_EQ(okText(*dialog), "#Details\rLevel: Two\rScore: 7\r##\r");
    EXPECT_EQ(countBoxesWith("To change data in this field"), 1);
}

// The right mouse button on a field offers its choices, as a double click and the right arrow do.
TEST_F(RqtDefinitionDialog, TheRightMouseButtonOffersAFieldsChoices)
{
    auto dialog = open("#Details\rLevel: One\rScore: 1\r##\r");
    ASSERT_TRUE(dialog);
    dialog->show();
    QStringList offered;
    QTimer::singleShot(0, dialog.get(), [&dialog, &offered] {
        QMenu *menu = dialog->ChoicePopupMenu;
        if (!menu->isVisible())
            return;
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == QStringLiteral("Two"))
                menu->setActiveAction(action);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    const QPoint at = dialog->StringGrid->visualItemRect(dialog->StringGrid->item(0, 1)).center();
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, dialog->StringGrid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(dialog->StringGrid->viewport(), &press);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(dialog->StringGrid->item(0, 1)->text(), QStringLiteral("Two"));
}

// What the dialog cannot show: a stray "#", a "##" with no section open, too many sections. Plain
// text shows only the help text and is left as it is.
TEST_F(RqtDefinitionDialog, DefinitionsItCannotShow)
{
    std::string many;
    for (int i = 0; i < 101; ++i)
        many += "#Comments\r" + std::to_string(i) + "\r##\r";
    for (const std::string &bad : {std::string("text # more"), std::string("##\r#Comments\r##\r"), many}) {
        boxes.clear();
        EXPECT_FALSE(open(bad)) << bad.substr(0, 20);
        EXPECT_EQ(boxes.size(), 1u) << bad.substr(0, 20);
    }
    EXPECT_EQ(countBoxesWith("more than 100 sections"), 1);
    auto plain = open("Just a sentence.");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->SectionCount(), 0);
    EXPECT_TRUE(plain->Message->isVisibleTo(plain.get()));
    EXPECT_EQ(okText(*plain), "Just a sentence.");
}

// Matrix-view mode: the view's fields appear even when the entry lacks them; those left empty are
// not written, the entry's own fields are, even when empty.
TEST_F(RqtDefinitionDialog, MatrixViewModeShowsTheViewsFields)
{
    for (const char *name : {"Status", "Summary", "Comments"})
        doc->fTemplateFields
            .UsedInActiveView[static_cast<std::size_t>(FindTemplateField(doc->fTemplateFields, name) - 1)] = true;
    auto dialog = open("#Details\rPriority: High\rAssigned: \r##\r", true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->SectionCount(), 2) << "Details and Comments";
    ASSERT_EQ(dialog->StringGrid->rowCount(), 2);
    EXPECT_EQ(dialog->StringGrid->item(0, 0)->text(), QStringLiteral("Status"));
    dialog->StringGrid->item(1, 1)->setText(QStringLiteral("Short"));
    EXPECT_EQ(okText(*dialog), "#Details\rPriority: High\rAssigned: \rSummary: Short\r##\r");
}
