// The SQL Elements dialog: elements are entries holding a kind's code section; the tabs create,
// rename and delete them, and write a tab's edits whenever its element is left.

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "runtime/services/ServiceSlot.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/sql/TSQLElementDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace sql_element_dialog_test {

using Tab = TSQLElementDlg::Tab;

class SQLElementDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        LastError = 0;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        doc->fState.ConfirmDeletes = false;
        doc->fDefaults.SQLProcedureTemplate = "CREATE PROCEDURE $NAME$\rBEGIN\rEND";
    }
    void TearDown() override
    {
        dialog.reset();
        doc.reset();
        ResetDictionaryCommandHooks();
        LastError = 0;
    }
    TSQLElementDlg &open()
    {
        dialog = std::make_unique<TSQLElementDlg>();
        dialog->Init(doc.get());
        return *dialog;
    }
    void type(int tab, const std::string &name, const std::string &description = {}, const std::string &code = {})
    {
        TSQLElementDlg::ElementTab &t = dialog->TabAt(tab);
        t.NameEdit->setText(QString::fromLatin1(name.c_str()));
        t.DescriptionMemo->setText(QString::fromLatin1(description.c_str()));
        t.CodeMemo->setPlainText(QString::fromLatin1(code.c_str()));
    }
    void click(int tab, const std::string &name)
    {
        QListWidget *list = dialog->TabAt(tab).List;
        const auto items = list->findItems(QString::fromLatin1(name.c_str()), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        list->setCurrentItem(items.front());
        dialog->ListClick(tab);
    }
    std::string section(const std::string &name, const std::string &section) const
    {
        bool found = false;
        const std::string text = GetEntrySection(*doc, doc->FindEntryID(name), section, found);
        return found ? text : "(none)";
    }
    std::string describe(const std::string &name) const
    {
        return GetEntryDetailValue(*doc, doc->FindEntryID(name), detailfield::Describe);
    }
    static bool asked(const ScriptedMessageBoxes &boxes, MessageNumber number)
    {
        const std::string text = MessageTextForBox(number);
        for (const BoxRequest &r : boxes.requests())
            if (r.text.rfind(text, 0) == 0)
                return true;
        return false;
    }
    void key(QWidget *target, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    std::unique_ptr<TDataDoc> doc;
    std::unique_ptr<TSQLElementDlg> dialog;
};

TEST_F(SQLElementDialogTest, NewElementsGetTheirKindsDefaultCodeTypeAndReference)
{
    struct Case {
        int tab;
        const char *name;
        const char *section;
        const char *code;
        std::uint32_t typeBit;
    };
    const Case cases[] = {
        {Tab::Domains, "MONEY", "DomainCode", "AS INTEGER", 0x400000},
        {Tab::Constraints, "CK_QTY", "ConstraintCode", "", 0x400000},
        {Tab::Assertions, "AS_ONE", "AssertionCode", "", 0x400000},
        // The template is copied unchanged: its $NAME$ stays for the generator.
        {Tab::Routines, "NEXT_ID", "RoutineCode", "CREATE PROCEDURE $NAME$\rBEGIN\rEND", 0x1},
        {Tab::CharacterSets, "LATIN", "CharacterCode", "", 0x400000},
        {Tab::Collations, "COL_A", "CollationCode", "", 0x400000},
        {Tab::Translations, "TR_A", "TranslationCode", "", 0x400000},
        {Tab::Privileges, "GRANT_A", "PrivilegeCode", "", 0x400000},
        {Tab::MiscStart, "START_A", "MiscStartCode", "", 0x400000},
        {Tab::MiscEnd, "END_A", "MiscEndCode", "", 0x400000},
    };
    TSQLElementDlg &d = open();
    for (const Case &c : cases) {
        d.TabbedNotebook->setCurrentIndex(c.tab);
        type(c.tab, c.name);
        d.NewBtnClick(c.tab);
        EXPECT_EQ(section(c.name, c.section), c.code) << c.name;
        const TDDEntry *e = doc->EntryAt(doc->FindEntryID(c.name));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_NE(static_cast<std::uint32_t>(e->Type) & c.typeBit, 0u) << c.name;
        // Listed on its tab, even with an empty code section.
        EXPECT_EQ(d.ListedNames(c.tab), std::vector<std::string>{c.name}) << c.name;
    }
    // Typed code replaces the default, and "#" in it survives the section's escaping.
    d.TabbedNotebook->setCurrentIndex(Tab::Domains);
    type(Tab::Domains, "FLAG", "a flag", "AS CHAR(1) # one");
    d.NewBtnClick(Tab::Domains);
    EXPECT_EQ(section("FLAG", "DomainCode"), "AS CHAR(1) # one");
    EXPECT_EQ(describe("FLAG"), "a flag");
}

TEST_F(SQLElementDialogTest, ADescriptionIsStoredWithANewRoutineWhoseCodeWasNotTyped)
{
    TSQLElementDlg &d = open();
    d.TabbedNotebook->setCurrentIndex(Tab::Routines);
    type(Tab::Routines, "NEXT_ID", "hands out numbers");
    d.NewBtnClick(Tab::Routines);
    EXPECT_EQ(describe("NEXT_ID"), "hands out numbers");
    EXPECT_EQ(section("NEXT_ID", "RoutineCode"), "CREATE PROCEDURE $NAME$\rBEGIN\rEND");
    // Shown again, and edits written back when the element is left.
    click(Tab::Routines, "NEXT_ID");
    EXPECT_EQ(d.TabAt(Tab::Routines).DescriptionMemo->text(), "hands out numbers");
    EXPECT_EQ(d.TabAt(Tab::Routines).CodeMemo->toPlainText(), "CREATE PROCEDURE $NAME$\nBEGIN\nEND");
    d.TabAt(Tab::Routines).CodeMemo->setPlainText("BEGIN\nEND");
    d.OKBtnClick();
    EXPECT_EQ(section("NEXT_ID", "RoutineCode"), "BEGIN\rEND");
}

TEST_F(SQLElementDialogTest, TheNamespaceFilterPutsTypedNamesIntoTheChosenNamespace)
{
    ASSERT_TRUE(doc->StoreNamespaceRecord("sales", "", "ReadWrite", "", "", ""));
    ASSERT_TRUE(doc->StoreNamespaceRecord("stock", "", "ReadWrite", "", "", ""));
    struct Case {
        const char *filter;
        const char *typed;
        const char *created;
    };
    const Case cases[] = {
        {"sales", "D1", "sales:D1"},       {"sales", "stock:D2", "sales:D2"},
        {"sales", "sales:D3", "sales:D3"}, {"All Namespaces", "stock:D4", "stock:D4"},
        {"All Namespaces", "D5", "D5"},
    };
    for (const Case &c : cases) {
        doc->fDefaults.SQLElementShowNamespace = c.filter;
        TSQLElementDlg &d = open();
        EXPECT_TRUE(d.ShowNamespaceComboBox->isVisibleTo(&d));
        EXPECT_EQ(d.ShowNamespaceComboBox->currentText().toStdString(), c.filter);
        type(Tab::Domains, c.typed);
        d.NewBtnClick(Tab::Domains);
        EXPECT_NE(doc->FindEntryID(c.created), 0) << c.typed << " under " << c.filter;
        d.OKBtnClick();
    }
    // The filter lists only its namespace's elements, and Close keeps the choice.
    doc->fDefaults.SQLElementShowNamespace = "stock";
    TSQLElementDlg &d = open();
    EXPECT_EQ(d.ListedNames(Tab::Domains), std::vector<std::string>{"stock:D4"});
    d.ShowNamespaceComboBox->setCurrentIndex(d.ShowNamespaceComboBox->findText("sales"));
    d.ShowNamespaceComboBoxChange();
    EXPECT_EQ(d.ListedNames(Tab::Domains), (std::vector<std::string>{"sales:D1", "sales:D2", "sales:D3"}));
    d.OKBtnClick();
    EXPECT_EQ(doc->fDefaults.SQLElementShowNamespace, "sales");
}

TEST_F(SQLElementDialogTest, WithoutNamespacesTheFilterIsHiddenAndNamesStayAsTyped)
{
    doc->fDefaults.SQLElementShowNamespace = "sales";
    TSQLElementDlg &d = open();
    EXPECT_FALSE(d.ShowNamespaceComboBox->isVisibleTo(&d));
    EXPECT_EQ(doc->fDefaults.SQLElementShowNamespace, "All Namespaces");
    type(Tab::Domains, "sales:D1");
    d.NewBtnClick(Tab::Domains);
    EXPECT_NE(doc->FindEntryID("sales:D1"), 0);
}

TEST_F(SQLElementDialogTest, ANameLeftTypedIsCreatedOnLeavingTheTabOrClickingTheList)
{
    TSQLElementDlg &d = open();
    type(Tab::Domains, "MONEY", "cents", "AS DECIMAL(12,2)");
    d.TabbedNotebook->setCurrentIndex(Tab::Constraints); // leaving the tab writes it back
    EXPECT_EQ(section("MONEY", "DomainCode"), "AS DECIMAL(12,2)");
    EXPECT_EQ(describe("MONEY"), "cents");
    EXPECT_TRUE(d.ListedNames(Tab::Constraints).empty());

    d.TabbedNotebook->setCurrentIndex(Tab::Domains);
    EXPECT_EQ(d.ListedNames(Tab::Domains), std::vector<std::string>{"MONEY"});
    // A click on the list while a new name is typed creates that element; the click then shows
    // nothing.
    type(Tab::Domains, "FLAG");
    click(Tab::Domains, "MONEY");
    EXPECT_NE(doc->FindEntryID("FLAG"), 0);
    EXPECT_EQ(d.TabAt(Tab::Domains).Selected, -1);
    EXPECT_TRUE(d.TabAt(Tab::Domains).NameEdit->text().isEmpty());
    EXPECT_FALSE(d.TabAt(Tab::Domains).DeleteBtn->isEnabled());
}

TEST_F(SQLElementDialogTest, AnEntryWithTwoKindsIsListedOnBothTabsAndDeletedFromBoth)
{
    TDDEntry *e = doc->AddEntry("BOTH");
    e->Type = 0x400000;
    e->Definition = "#DomainCode\rAS INTEGER##\r#ConstraintCode\rCHECK (VALUE > 0)##";
    TDDEntry *other = doc->AddEntry("NOT_LISTED"); // the right type, but no section
    other->Type = 0x400000;
    TSQLElementDlg &d = open();
    EXPECT_EQ(d.ListedNames(Tab::Domains), std::vector<std::string>{"BOTH"});
    d.TabbedNotebook->setCurrentIndex(Tab::Constraints);
    EXPECT_EQ(d.ListedNames(Tab::Constraints), std::vector<std::string>{"BOTH"});
    click(Tab::Constraints, "BOTH");
    EXPECT_TRUE(d.TabAt(Tab::Constraints).DeleteBtn->isEnabled());
    d.DeleteBtnClick(Tab::Constraints);
    EXPECT_EQ(doc->FindEntryID("BOTH"), 0);
    d.TabbedNotebook->setCurrentIndex(Tab::Domains);
    EXPECT_TRUE(d.ListedNames(Tab::Domains).empty());
}

TEST_F(SQLElementDialogTest, RenamesRefuseTakenNamesAndChangeNothingForTheSameName)
{
    for (const char *name : {"MONEY", "FLAG"}) {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = 0x400000;
        e->Definition = "#DomainCode\rAS INTEGER##";
    }
    TDDEntry *user = doc->AddEntry("T'PRICE");
    user->Definition = "#SQLDetails\rDataType: MONEY\r##";
    TSQLElementDlg &d = open();
    struct Case {
        const char *to;
        MessageNumber message; // 0: none
        const char *listed;
    };
    const Case cases[] = {
        {"MONEY", 0, "MONEY"},  // the same name: nothing, no message
        {"FLAG", 57, "MONEY"},  // another element's name
        {"money", 57, "MONEY"}, // only the case differs, in a dictionary that ignores it
        {"", 55, "MONEY"},      // nothing to name it
        {"CASH", 0, "CASH"},
    };
    std::string current = "MONEY";
    for (const Case &c : cases) {
        ScriptedMessageBoxes boxes;
        click(Tab::Domains, current);
        d.TabAt(Tab::Domains).NameEdit->setText(c.to);
        d.NewBtnClick(Tab::Domains);
        EXPECT_EQ(boxes.count(), c.message ? 1u : 0u) << c.to;
        if (c.message) {
            EXPECT_TRUE(asked(boxes, c.message)) << c.to;
        }
        EXPECT_NE(doc->FindEntryID(c.listed), 0) << c.to;
        const auto names = d.ListedNames(Tab::Domains);
        EXPECT_NE(std::find(names.begin(), names.end(), c.listed), names.end()) << c.to;
        current = c.listed;
    }
    // The rename reached the texts of other entries.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("T'PRICE"))->Definition, "#SQLDetails\rDataType: CASH\r##");
}

TEST_F(SQLElementDialogTest, TheDeleteKeyInACodeBoxDeletesTheShownElementNeverACharacter)
{
    doc->fState.ConfirmDeletes = true;
    for (const char *name : {"MONEY", "FLAG"}) {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = 0x400000;
        e->Definition = "#DomainCode\rAS INTEGER##";
    }
    TSQLElementDlg &d = open();
    EXPECT_FALSE(doc->fState.ConfirmDeletes); // the dialog asks its own question
    QPlainTextEdit *code = d.TabAt(Tab::Domains).CodeMemo;

    // Nothing shown: the key does nothing, and the text keeps its characters.
    code->setPlainText("AS INTEGER");
    key(code, Qt::Key_Delete);
    EXPECT_EQ(code->toPlainText(), "AS INTEGER");

    {
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        click(Tab::Domains, "MONEY");
        code->moveCursor(QTextCursor::Start);
        key(code, Qt::Key_Delete);
        EXPECT_TRUE(asked(boxes, 2724));
        EXPECT_NE(doc->FindEntryID("MONEY"), 0);
        EXPECT_EQ(code->toPlainText(), "AS INTEGER");
    }
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        key(code, Qt::Key_Delete);
        EXPECT_EQ(boxes.count(), 1u); // the dictionary's own delete asks nothing more
        EXPECT_EQ(doc->FindEntryID("MONEY"), 0);
        EXPECT_EQ(d.ListedNames(Tab::Domains), std::vector<std::string>{"FLAG"});
    }
    // The Insert key in a name box runs New.
    d.TabAt(Tab::Domains).NameEdit->setText("CASH");
    key(d.TabAt(Tab::Domains).NameEdit, Qt::Key_Insert);
    EXPECT_NE(doc->FindEntryID("CASH"), 0);
}

TEST_F(SQLElementDialogTest, ConfirmDeletesComesBackHoweverTheDialogEnds)
{
    for (bool closeButton : {true, false}) {
        doc->fState.ConfirmDeletes = true;
        TSQLElementDlg &d = open();
        EXPECT_FALSE(doc->fState.ConfirmDeletes);
        if (closeButton) {
            d.OKBtnClick();
        } else {
            // The close box skips the Close steps: the typed element is not created.
            type(Tab::Domains, "TYPED");
            d.reject();
            EXPECT_EQ(doc->FindEntryID("TYPED"), 0);
        }
        EXPECT_TRUE(doc->fState.ConfirmDeletes) << closeButton;
        dialog.reset();
        EXPECT_TRUE(doc->fState.ConfirmDeletes) << closeButton;
    }
}

TEST_F(SQLElementDialogTest, CloseGivesTheEntryWindowItsEntryAndSelectionBack)
{
    TDDEntry *a = doc->AddEntry("A");
    TDDEntry *b = doc->AddEntry("B");
    doc->CurrentEntryID = a->ID;
    doc->ClearSelectionChain();
    doc->AddToSelection(b->ID);
    doc->UpdateSelectionFlags();
    const std::int32_t bID = b->ID;
    TDDEntry *old = doc->AddEntry("OLD");
    old->Type = 0x400000;
    old->Definition = "#DomainCode\rAS INTEGER##";
    TSQLElementDlg &d = open();
    click(Tab::Domains, "OLD");
    d.DeleteBtnClick(Tab::Domains); // the delete selects the element in the dictionary
    type(Tab::Domains, "MONEY");
    d.OKBtnClick(); // writes back the active tab: the typed element is made
    EXPECT_NE(doc->FindEntryID("MONEY"), 0);
    EXPECT_TRUE(doc->SingleSelection);
    EXPECT_EQ(doc->SelectedEntryID, bID);
}

TEST_F(SQLElementDialogTest, PasteTemplateInsertsIntoTheRoutineCodeAtTheCaret)
{
    doc->SetTextTemplate(4, "Body", "SELECT 1;\rSELECT 2;");
    DictionaryCommandHooks.SelectTemplate.Replace([](TDictDoc &, int &number) {
        number = 4;
        return true;
    });
    TSQLElementDlg &d = open();
    QPlainTextEdit *code = d.TabAt(Tab::Routines).CodeMemo;
    code->setPlainText("BEGIN\nEND");
    QTextCursor at = code->textCursor();
    at.setPosition(6); // start of "END"
    code->setTextCursor(at);
    d.CmdClick(857);
    EXPECT_EQ(code->toPlainText(), "BEGIN\nSELECT 1;\nSELECT 2;END");
}

} // namespace sql_element_dialog_test
