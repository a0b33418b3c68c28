// The Glossary dialog: terms kept as "Glossary:" entries with blanks as "$", proposed from the
// selected text, added, renamed, deleted and defined; the dictionary's state given back on Close.

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/glossary/TGlossaryDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <memory>

namespace glossary_dialog_test {

TEST(GlossaryProposal, TakesTheSelectionAsATermOrNothing)
{
    // The empty proposal stands for a refused selection, since the function returns a plain string
    // and no separate flag.
    struct Case {
        std::string selection;
        std::string proposal;
    };
    // A carriage return and the marks ^ + * @ & ! are dropped from the term, while an equals sign
    // or a pair of parentheses voids the whole proposal. The limit of 90 applies after the outer
    // blanks are gone: 90 letters with a blank at each end, 92 characters in all, still pass, and
    // 91 letters give nothing.
    const Case cases[] = {
        {" data flow ", "data flow"},
        {"  data flow", " data flow"}, // only one leading blank goes
        {"data\rflow", "dataflow"},
        {"^Base+*Key@&!", "BaseKey"},
        {"a=b", ""},
        {"(x)", ""},
        {"Glossary:term_1", "Glossary:term_1"},
        {"caf\xE9", "caf\xE9"},
        {std::string(90, 'x'), std::string(90, 'x')},
        {std::string(91, 'x'), ""},
        {" " + std::string(90, 'x') + " ", std::string(90, 'x')},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProposeGlossaryTerm(c.selection), c.proposal) << c.selection;
}

TEST(GlossaryProposal, ReadsTheSelectionOfEditsAndMemosOnly)
{
    QLineEdit edit;
    edit.setText("the data flow here");
    // The arguments are start and length: position 4 is the "d" of "data", and nine characters end
    // with the "w" of "flow".
    edit.setSelection(4, 9);
    EXPECT_EQ(SelectedTextOf(&edit), "data flow");
    QPlainTextEdit memo;
    memo.setPlainText("one\ntwo");
    // QTextCursor::selectedText parts the lines with U+2029 instead of a line feed, so the
    // expected text pins an ordinary "\n" between them.
    memo.selectAll();
    EXPECT_EQ(SelectedTextOf(&memo), "one\ntwo");
    // A widget that is neither an edit nor a memo, or a null pointer, gives an empty text, so a
    // caller needs no check first.
    QListWidget list;
    EXPECT_EQ(SelectedTextOf(&list), "");
    EXPECT_EQ(SelectedTextOf(nullptr), "");
}

// Holds one dictionary and at most one dialog on it. The dialog gets only a raw pointer to the
// dictionary, so the dictionary has to outlive it.
class GlossaryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        LastError = 0;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        // Deletes go through without a question unless a test turns this on. It must be set before
        // open(), because the dialog takes the setting over while it is up.
        doc->fState.ConfirmDeletes = false;
    }
    void TearDown() override
    {
        // The dialog goes first: on its destruction it writes the saved ConfirmDeletes back into
        // the dictionary, which must still exist then.
        dialog.reset();
        doc.reset();
        LastError = 0;
    }
    // Replaces the dialog of an earlier call, so a reference from that call must not be used
    // afterwards. The assignment destroys the old dialog before Init runs on the new one; the old
    // one has thus given its setting back before the new one reads it.
    TGlossaryDlg &open(const std::string &selection = {})
    {
        dialog = std::make_unique<TGlossaryDlg>();
        dialog->Init(doc.get(), selection);
        return *dialog;
    }
    // Makes an entry the dialog lists as a term. AddEntry alone is not enough: without the
    // reference, "Glossary:plain" stays off the list in the first dialog test.
    void addTerm(const std::string &entryName, const std::string &definition)
    {
        TDDEntry *e = doc->AddEntry(entryName);
        e->Definition = definition;
        doc->AddEntryReference(*e, 0, 111, {});
        // The type is worked out from the references, so this has to follow AddEntryReference.
        e->Type = static_cast<std::int32_t>(CalculateType(e->References));
    }
    // Fills both fields and presses New. With no row selected this adds a term; with a row
    // selected it renames that one. It needs a dialog from open().
    void newTerm(const std::string &term, const std::string &definition = {})
    {
        dialog->NameEdit->setText(QString::fromLatin1(term.c_str()));
        dialog->DefinitionMemo->setPlainText(QString::fromLatin1(definition.c_str()));
        dialog->NewBtnClick();
    }
    // Takes the term as listed, with blanks and without the "Glossary:" prefix. A failed ASSERT
    // here leaves only this helper, so the calling test goes on with the old row still current.
    void click(const std::string &term)
    {
        const auto items = dialog->ListBox->findItems(QString::fromLatin1(term.c_str()), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << term;
        dialog->ListBox->setCurrentItem(items.front());
    }
    const TDDEntry *entry(const std::string &name) const { return doc->EntryAt(doc->FindEntryID(name)); }
    // Tells whether a box began with the numbered message. rfind with position 0 can match only at
    // the start, so text that follows the message does not matter.
    static bool asked(const ScriptedMessageBoxes &boxes, MessageNumber number)
    {
        const std::string text = MessageTextForBox(number);
        for (const BoxRequest &r : boxes.requests())
            if (r.text.rfind(text, 0) == 0)
                return true;
        return false;
    }

    std::unique_ptr<TDataDoc> doc;
    std::unique_ptr<TGlossaryDlg> dialog;
};

TEST_F(GlossaryDialogTest, ATwoWordTermIsStoredWithDollarsAndListedWithBlanks)
{
    TGlossaryDlg &d = open();
    newTerm("data flow", "what moves\nbetween processes");
    const TDDEntry *e = entry("Glossary:data$flow");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Name, "Glossary:data$flow");
    // The memo's line feed is stored in the entry as a carriage return.
    EXPECT_EQ(e->Definition, "what moves\rbetween processes");
    EXPECT_NE(static_cast<std::uint32_t>(e->Type) & 0x40000000u, 0u);
    EXPECT_EQ(d.ListedTerms(), std::vector<std::string>{"data flow"});
    EXPECT_EQ(d.NameEdit->text(), "");
    // Listed again on the next opening; entries of other namespaces or kinds are not terms.
    doc->AddEntry("Glossary:plain");
    addTerm("Other:term", "");
    d.OKBtnClick();
    EXPECT_EQ(open().ListedTerms(), std::vector<std::string>{"data flow"});
}

TEST_F(GlossaryDialogTest, TheProposalIsTypedOrSelectsTheTermThatMatches)
{
    addTerm("Glossary:data$flow", "moves");
    // The outer blanks go and "DATA FLOW" finds the stored "data flow", so the name field shows
    // the stored spelling and not the proposed one.
    TGlossaryDlg &d = open(" DATA FLOW ");
    // The dictionary ignores case: the row is chosen and shown.
    EXPECT_EQ(d.Selected(), 0);
    EXPECT_EQ(d.NameEdit->text(), "data flow");
    EXPECT_EQ(d.DefinitionMemo->toPlainText(), "moves");
    EXPECT_TRUE(d.DeleteBtn->isEnabled());
    TGlossaryDlg &other = open("control flow");
    EXPECT_EQ(other.Selected(), -1);
    EXPECT_EQ(other.NameEdit->text(), "control flow");
    EXPECT_FALSE(other.DeleteBtn->isEnabled());
    EXPECT_EQ(open("x = y").NameEdit->text(), "");
}

TEST_F(GlossaryDialogTest, NewWithAnExistingTermOrNoNameIsRefusedAndEmptiesTheFields)
{
    addTerm("Glossary:store", "");
    TGlossaryDlg &d = open();
    struct Case {
        const char *term;
        MessageNumber message;
    };
    // "Store" counts as a repeat because case is ignored, and "()" leaves no usable name. The
    // boxes are made anew for each case, so a message from an earlier one cannot satisfy the
    // check.
    const Case cases[] = {{"store", 57}, {"Store", 57}, {"()", 55}};
    for (const Case &c : cases) {
        ScriptedMessageBoxes boxes;
        newTerm(c.term, "some text");
        EXPECT_TRUE(asked(boxes, c.message)) << c.term;
        EXPECT_EQ(d.NameEdit->text(), "") << c.term;
        EXPECT_EQ(d.DefinitionMemo->toPlainText(), "") << c.term;
    }
    // The refused text was dropped, not written into the existing term.
    EXPECT_EQ(entry("Glossary:store")->Definition, "");
}

TEST_F(GlossaryDialogTest, ADefinitionTypedBeforeChoosingAnotherRowIsKept)
{
    addTerm("Glossary:process", "transforms");
    addTerm("Glossary:store", "");
    TGlossaryDlg &d = open();
    // A new term with its definition, then a click: the term is added first.
    d.NameEdit->setText("data flow");
    d.DefinitionMemo->setPlainText("moves");
    click("store");
    ASSERT_NE(entry("Glossary:data$flow"), nullptr);
    EXPECT_EQ(entry("Glossary:data$flow")->Definition, "moves");
    // An edited definition is stored when another row is chosen, and counts a change.
    click("process");
    EXPECT_EQ(d.DefinitionMemo->toPlainText(), "transforms");
    d.DefinitionMemo->setPlainText("changes data");
    // Read after the typing and before the click, so the growth checked below comes from storing
    // the definition on the row change.
    const auto changes = doc->fChangeCount;
    click("store");
    EXPECT_EQ(entry("Glossary:process")->Definition, "changes data");
    EXPECT_GT(doc->fChangeCount, changes);
    EXPECT_EQ(d.NameEdit->text(), "store");
}

TEST_F(GlossaryDialogTest, RenamingATermRenamesItsEntry)
{
    addTerm("Glossary:store", "keeps");
    addTerm("Glossary:process", "");
    TGlossaryDlg &d = open();
    click("store");
    // The selected row turns New into a rename: the old name is gone afterwards and the entry
    // carries the new definition.
    newTerm("data store", "keeps data");
    EXPECT_EQ(doc->FindEntryID("Glossary:store"), 0);
    ASSERT_NE(entry("Glossary:data$store"), nullptr);
    EXPECT_EQ(entry("Glossary:data$store")->Definition, "keeps data");
    EXPECT_EQ(d.ListedTerms(), (std::vector<std::string>{"data store", "process"}));
    ScriptedMessageBoxes boxes;
    click("data store");
    // Renaming onto a term that exists is refused, and the entry keeps its old name.
    newTerm("process");
    EXPECT_TRUE(asked(boxes, 57));
    EXPECT_NE(doc->FindEntryID("Glossary:data$store"), 0);
}

TEST_F(GlossaryDialogTest, TheDeleteKeyDeletesTheSelectedTermAsTheUserWants)
{
    struct Case {
        bool confirmDeletes;
        BoxAnswer answer;
        bool deleted;
    };
    // In the first case the scripted No is never asked for, so the term goes anyway. The second
    // case leaves the term in place, and the third deletes that same one.
    const Case cases[] = {{false, BoxAnswer::No, true}, {true, BoxAnswer::No, false}, {true, BoxAnswer::Yes, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.confirmDeletes);
        if (doc->FindEntryID("Glossary:store") == 0)
            addTerm("Glossary:store", "");
        doc->fState.ConfirmDeletes = c.confirmDeletes;
        TGlossaryDlg &d = open();
        // While the dialog is open the dictionary's own flag is off; the user's choice, kept by
        // the dialog, still decides whether message 2724 appears.
        EXPECT_FALSE(doc->fState.ConfirmDeletes);
        click("store");
        // With the cursor before the "s", an edit handling the Delete key itself would leave
        // "tore". The text expected after No is "store", so the key has to reach the term and not
        // the letter.
        d.NameEdit->setCursorPosition(0);
        ScriptedMessageBoxes boxes({c.answer});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(d.NameEdit, &press);
        EXPECT_EQ(asked(boxes, 2724), c.confirmDeletes);
        EXPECT_EQ(doc->FindEntryID("Glossary:store") == 0, c.deleted);
        EXPECT_EQ(d.NameEdit->text(), c.deleted ? "" : "store");
        EXPECT_EQ(d.ListedTerms().empty(), c.deleted);
        d.reject();
        EXPECT_EQ(doc->fState.ConfirmDeletes, c.confirmDeletes);
    }
}

TEST_F(GlossaryDialogTest, CloseStoresTheDefinitionAndGivesBackTheDictionaryState)
{
    doc->AddEntry("Shown");
    doc->AddEntry("Picked");
    addTerm("Glossary:store", "");
    const std::int32_t shown = doc->FindEntryID("Shown");
    const std::int32_t picked = doc->FindEntryID("Picked");
    doc->CurrentEntryID = shown;
    doc->ClearSelectionChain();
    doc->AddToSelection(picked);
    doc->UpdateSelectionFlags();
    doc->fState.ConfirmDeletes = true;
    TGlossaryDlg &d = open();
    click("store");
    // No New is pressed: Close itself has to store the pending definition.
    d.DefinitionMemo->setPlainText("keeps");
    d.OKBtnClick();
    EXPECT_EQ(entry("Glossary:store")->Definition, "keeps");
    // Current entry and selection must be as they were before the dialog, although a term was
    // chosen and changed in between.
    EXPECT_EQ(doc->CurrentEntryID, shown);
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{picked});
    EXPECT_TRUE(doc->fState.ConfirmDeletes);
    // The dialog, gone without Close, gives the setting back too.
    open();
    EXPECT_FALSE(doc->fState.ConfirmDeletes);
    dialog.reset();
    EXPECT_TRUE(doc->fState.ConfirmDeletes);
}

} // namespace glossary_dialog_test
