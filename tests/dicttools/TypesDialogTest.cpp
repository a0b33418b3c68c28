// The Data Types and Stereotypes dialog: Type entries listed by namespace and kind, created,
// renamed and deleted, their pages stored when a row or page is left, and a Composition that
// does not check keeping the dialog where it is.

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/types/TTypesDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <memory>

namespace types_dialog_test {

// Each test gets its own dictionary and at most one open dialog. The helpers act as the user
// would, setting widgets and calling the handlers directly, and the tests then read the result
// from the document rather than from the dialog alone.
class TypesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        LastError = 0;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        // Deletions ask nothing unless a test turns the question on itself.
        doc->fState.ConfirmDeletes = false;
    }
    void TearDown() override
    {
        // The dialog holds a plain pointer to the document and puts ConfirmDeletes back into it
        // when it is destroyed, so it has to go before the document.
        dialog.reset();
        doc.reset();
        LastError = 0;
    }
    TTypesDlg &open(bool stereotypes = false)
    {
        // The assignment destroys the previous dialog before Init runs on the new one, so the old
        // one has restored the document's settings by then. A reference from an earlier call is
        // dangling from here on.
        dialog = std::make_unique<TTypesDlg>();
        dialog->Init(doc.get(), stereotypes);
        return *dialog;
    }
    // A Type entry made as the dialog makes one, with a Definition.
    std::int32_t addType(const std::string &name, const std::string &definition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Definition = definition;
        doc->AddEntryReference(*e, 0, 104, {});
        // Type is computed from the references, so the reference has to be added first; without it
        // the entry would not count as a Type.
        e->Type = static_cast<std::int32_t>(CalculateType(e->References));
        return e->ID;
    }
    // What the button does depends on the list: with no row selected the typed name creates an
    // entry, with a row selected it renames that entry.
    void newType(const std::string &typed)
    {
        dialog->NameEdit->setText(QString::fromLatin1(typed.c_str()));
        dialog->NewTypeBtnClick();
    }
    // Selects the row through the list, so the dialog's own row change handling runs. A failed
    // ASSERT_EQ leaves only this helper; the calling test goes on.
    void click(const std::string &name)
    {
        const auto items = dialog->DataTypeListBox->findItems(QString::fromLatin1(name.c_str()), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        dialog->DataTypeListBox->setCurrentItem(items.front());
    }
    // Looks the name up again on every call, so a test sees the entry as it is stored now and not
    // through a pointer taken before a change.
    const TDDEntry *entry(const std::string &name) const { return doc->EntryAt(doc->FindEntryID(name)); }
    // A missing section reads "(none)", which keeps it apart from a section that exists but is
    // empty and reads "".
    std::string section(const std::string &name, const std::string &sectionName) const
    {
        bool found = false;
        const std::string text = GetEntrySection(*doc, doc->FindEntryID(name), sectionName, found);
        return found ? text : "(none)";
    }
    // Compares only the start of each box text, as a box may carry more after the message. All
    // requests since the last clear are searched, so an earlier box can still give the answer.
    static bool asked(const ScriptedMessageBoxes &boxes, MessageNumber number)
    {
        const std::string text = MessageTextForBox(number);
        for (const BoxRequest &r : boxes.requests())
            if (r.text.rfind(text, 0) == 0)
                return true;
        return false;
    }
    // Text typed into a page: the box marks itself changed, as typing does.
    static void typeInto(QPlainTextEdit *memo, const char *text)
    {
        memo->setPlainText(QString::fromLatin1(text));
        // Has to follow setPlainText, which resets the modified flag; the other way round the page
        // would look untouched.
        memo->document()->setModified(true);
    }
    // sendEvent delivers the key at once and returns when it is handled, so neither focus nor a
    // running event loop is needed, and the event may live on the stack.
    static void key(QWidget *target, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    std::unique_ptr<TDataDoc> doc;
    // Declared after the document so that it is destroyed first even without TearDown.
    std::unique_ptr<TTypesDlg> dialog;
};

TEST_F(TypesDialogTest, NamesFollowTheKindAndTheNamespaceFilter)
{
    // The filter "SQL" needs this record: a filter that names no namespace falls back to "All
    // Namespaces", and "Amount" would then be stored without its prefix.
    ASSERT_TRUE(doc->StoreNamespaceRecord("SQL", "", "ReadWrite", "", "", ""));
    struct Case {
        bool stereotypes;
        const char *filter;
        const char *typed;
        const char *stored;
    };
    // The kind decides the underscore: a stereotype gains one unless it is typed, a data type
    // loses it, so "_Money" becomes "Money". The filter adds its namespace only to a name without
    // one: "Amount" becomes "SQL:Amount", while "SQL:Rate" is not prefixed twice.
    const Case cases[] = {
        {true, "All Namespaces", "Persistent", "_Persistent"},
        {true, "All Namespaces", "_Entity", "_Entity"},
        {false, "All Namespaces", "_Money", "Money"},
        {false, "All Namespaces", "Count", "Count"},
        {false, "SQL", "Amount", "SQL:Amount"},
        {false, "SQL", "SQL:Rate", "SQL:Rate"},
        {false, "All Namespaces", "base:Flag", "base:Flag"},
    };
    for (const Case &c : cases) {
        // Set before open, because Init takes the filter from the document's defaults.
        doc->fDefaults.DataTypeShowNamespace = c.filter;
        TTypesDlg &d = open(c.stereotypes);
        EXPECT_EQ(d.windowTitle(), c.stereotypes ? "Stereotypes" : "Data Types");
        // Stereotypes have no namespace filter.
        EXPECT_EQ(d.ShowNamespaceComboBox->isVisibleTo(&d), !c.stereotypes) << c.typed;
        newType(c.typed);
        const TDDEntry *made = entry(c.stored);
        ASSERT_NE(made, nullptr) << c.typed;
        EXPECT_EQ(made->Name, c.stored);
        // The same bit selects the template in the custom fields test. Type is signed, hence the
        // cast before masking.
        EXPECT_NE(static_cast<std::uint32_t>(made->Type) & 0x400000u, 0u) << c.typed;
        EXPECT_EQ(d.NameEdit->text(), "");
        d.OKBtnClick();
    }
    // Each kind lists only its own names, and the filter only its namespace's.
    doc->fDefaults.DataTypeShowNamespace = "All Namespaces";
    EXPECT_EQ(open(true).ListedNames(), (std::vector<std::string>{"_Entity", "_Persistent"}));
    // All cases worked on one document, so their names are all here. The order ignores case: by
    // character code "base:Flag" would come after the capitals.
    EXPECT_EQ(open(false).ListedNames(),
              (std::vector<std::string>{"base:Flag", "Count", "Money", "SQL:Amount", "SQL:Rate"}));
    doc->fDefaults.DataTypeShowNamespace = "SQL";
    EXPECT_EQ(open(false).ListedNames(), (std::vector<std::string>{"SQL:Amount", "SQL:Rate"}));
}

TEST_F(TypesDialogTest, SQLElementsAndOtherEntriesAreNotListed)
{
    addType("Money");
    const std::int32_t domain = addType("Cents");
    // "Cents" is made exactly like "Money"; the DomainCode section alone takes it off the list.
    // "Plain" stays off because it never gets the Type reference.
    SetEntrySection(*doc, domain, "DomainCode", "AS INTEGER", true);
    doc->AddEntry("Plain");
    EXPECT_EQ(open().ListedNames(), std::vector<std::string>{"Money"});
}

TEST_F(TypesDialogTest, AStoredFilterThatIsNoNamespaceBecomesAllNamespaces)
{
    ASSERT_TRUE(doc->StoreNamespaceRecord("SQL", "", "ReadWrite", "", "", ""));
    doc->fDefaults.DataTypeShowNamespace = "Gone";
    TTypesDlg &d = open();
    EXPECT_EQ(d.ShowNamespaceComboBox->currentText(), "All Namespaces");
    EXPECT_EQ(d.ShowNamespaceComboBox->itemText(0), "All Namespaces");
    // The replacement is written back to the document as soon as the dialog opens, without waiting
    // for OK.
    EXPECT_EQ(doc->fDefaults.DataTypeShowNamespace, "All Namespaces");
}

TEST_F(TypesDialogTest, TheReplacementTextKeepsTheSectionsAfterIt)
{
    struct Case {
        const char *definition;
        const char *shown;
        const char *typed;
        const char *stored;
    };
    // The page shows the Definition up to the first section. In the first case only "CHAR(40)" is
    // shown and replaced, and "\r#Notes\rforty##" stays behind the new text. A line break is "\n"
    // in the box and "\r" in the Definition.
    const Case cases[] = {
        {"CHAR(40)\r#Notes\rforty##", "CHAR(40)", "CHARACTER(40)", "CHARACTER(40)\r#Notes\rforty##"},
        {"old text", "old text", "new\ntext", "new\rtext"},
        {"", "", "VARCHAR", "VARCHAR"},
    };
    for (const Case &c : cases) {
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        addType("$CHAR40", c.definition);
        TTypesDlg &d = open();
        click("$CHAR40");
        d.PageControl->setCurrentIndex(TTypesDlg::ReplacementPage);
        EXPECT_EQ(d.ReplacementMemo->toPlainText().toStdString(), c.shown) << c.definition;
        typeInto(d.ReplacementMemo, c.typed);
        // Leaving the page is what stores it; the Definition is compared before OK is clicked.
        d.PageControl->setCurrentIndex(TTypesDlg::NotesPage);
        EXPECT_EQ(entry("$CHAR40")->Definition, c.stored) << c.definition;
        d.OKBtnClick();
        // The next round replaces the document, so no dialog may still point to the old one.
        dialog.reset();
    }
}

TEST_F(TypesDialogTest, NotesAndCodeAreSectionsStoredWhenTheRowIsLeft)
{
    addType("Money", "DECIMAL");
    addType("Rate");
    TTypesDlg &d = open();
    click("Money");
    d.PageControl->setCurrentIndex(TTypesDlg::NotesPage);
    typeInto(d.NotesMemo, "two places");
    d.PageControl->setCurrentIndex(TTypesDlg::CodePage);
    EXPECT_EQ(section("Money", "Notes"), "two places");
    typeInto(d.DataTypeCodeMemo, "typedef long Money;");
    // Here the page stays and the row changes: the code must go to "Money", the row being left,
    // and not to "Rate".
    click("Rate");
    EXPECT_EQ(section("Money", "DataTypeCode"), "typedef long Money;");
    // The sections are stored in the same Definition, behind the replacement text, which has to
    // survive both of them.
    EXPECT_EQ(entry("Money")->Definition.substr(0, 8), "DECIMAL\r");
    // An emptied Notes page removes the section; an emptied code keeps its (empty) section.
    click("Money");
    typeInto(d.DataTypeCodeMemo, "");
    d.PageControl->setCurrentIndex(TTypesDlg::NotesPage);
    EXPECT_EQ(d.NotesMemo->toPlainText(), "two places");
    typeInto(d.NotesMemo, "");
    // Notes is still the page in front, so OK itself has to store its emptied text.
    d.OKBtnClick();
    EXPECT_EQ(section("Money", "Notes"), "(none)");
    EXPECT_EQ(section("Money", "DataTypeCode"), "");
}

TEST_F(TypesDialogTest, ACompositionIsCheckedBeforeItIsStored)
{
    doc->fDefaults.PreferAttributeEntries = true;
    const std::int32_t money = addType("Money");
    addType("Amount");
    addType("Rate");
    // Closes the indirect circle for the case "Amount + Rate": Money would contain Amount, which
    // contains Money.
    doc->EntryAt(doc->FindEntryID("Amount"))->Composition = "Money";

    struct Case {
        const char *text;
        // Handed to the scripted boxes. "Money + Digits" has a Yes ready although no question may
        // come: a wrongly asked one would create Digits and fail the check on `created`.
        std::vector<BoxAnswer> answers;
        bool stored;   // the Composition took the text
        bool created;  // the entry Digits exists afterwards
        bool asked271; // the undefined entries question came
    };
    const Case cases[] = {
        // A name that is no entry is offered; either answer stores the text.
        {"Digits + Sign", {BoxAnswer::Yes}, true, true, true},
        {"Cents", {BoxAnswer::No}, true, false, true},
        // Refers to itself, directly or through Amount: refused, and nothing asked about it.
        {"Money", {}, false, false, false},
        {"Amount + Rate", {}, false, false, false},
        // A refused Composition offers no entries for its undefined names.
        {"Money + Digits", {BoxAnswer::Yes}, false, false, false},
        // Text after the end of the Composition.
        {"Rate )", {}, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from "Rate", the text a refused Composition must leave in place.
        doc->EntryAt(money)->Composition = "Rate";
        // The first case creates Digits. Left in the dictionary, it would be a defined name, and
        // later cases could not tell whether it was offered.
        if (const std::int32_t digits = doc->FindEntryID("Digits"); digits != 0)
            doc->RemoveEntry("Digits");
        TTypesDlg &d = open();
        click("Money");
        d.PageControl->setCurrentIndex(TTypesDlg::CompositionPage);
        EXPECT_EQ(d.CompositionMemo->toPlainText(), "Rate");
        typeInto(d.CompositionMemo, c.text);
        ScriptedMessageBoxes boxes(c.answers);
        // Tries to leave the page, which runs the check; a refusal puts the page back.
        d.PageControl->setCurrentIndex(TTypesDlg::NotesPage);
        EXPECT_EQ(asked(boxes, 271), c.asked271);
        EXPECT_EQ(doc->EntryAt(money)->Composition, c.stored ? c.text : "Rate");
        EXPECT_EQ(doc->FindEntryID("Digits") != 0, c.created);
        if (!c.stored) {
            // The error was shown, and the dialog stays on the row and the page.
            EXPECT_GE(boxes.count(), 1u);
            EXPECT_EQ(d.PageControl->currentIndex(), TTypesDlg::CompositionPage);
            // The other way out, by choosing another row, has to be refused as well while the bad
            // text stands.
            click("Rate");
            EXPECT_EQ(d.DataTypeListBox->currentItem()->text(), "Money");
            EXPECT_EQ(d.NameEdit->text(), "Money");
            // Acceptable text again, so that OK has nothing to refuse.
            typeInto(d.CompositionMemo, "Rate");
        }
        d.OKBtnClick();
        // LastError is global, so a refused check must not leave its error behind for whatever
        // runs next.
        EXPECT_EQ(LastError, 0);
    }
}

TEST_F(TypesDialogTest, NewWithTheUnchangedNameSavesAndClearsWithoutAMessage)
{
    addType("Money");
    TTypesDlg &d = open();
    click("Money");
    d.PageControl->setCurrentIndex(TTypesDlg::NotesPage);
    typeInto(d.NotesMemo, "kept");
    ScriptedMessageBoxes boxes;
    // Selecting the row filled in the name "Money". Since that is the row's own name, it counts
    // neither as a rename nor as a taken name; the open page is stored and the selection dropped.
    d.NewTypeBtnClick();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(section("Money", "Notes"), "kept");
    EXPECT_EQ(d.SelectedRow(), -1);
    EXPECT_EQ(d.NameEdit->text(), "");
    // Without a selected row the pages belong to no entry, so they are hidden.
    EXPECT_FALSE(d.PageControl->isVisibleTo(&d));
}

TEST_F(TypesDialogTest, RenamingReplacesTheNameInOtherEntriesAndRefusesATakenName)
{
    addType("Money");
    addType("Rate");
    const std::int32_t amount = addType("Amount");
    doc->EntryAt(amount)->Composition = "Money + Rate";
    TTypesDlg &d = open();
    click("Money");
    // "Money" is still selected, so this renames it; the reference inside Amount's Composition has
    // to follow.
    newType("Cash");
    EXPECT_EQ(doc->FindEntryID("Money"), 0);
    ASSERT_NE(entry("Cash"), nullptr);
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Amount"))->Composition, "Cash + Rate");
    EXPECT_EQ(d.ListedNames(), (std::vector<std::string>{"Amount", "Cash", "Rate"}));

    ScriptedMessageBoxes boxes;
    click("Cash");
    newType("Rate");
    EXPECT_TRUE(asked(boxes, 57));
    EXPECT_NE(doc->FindEntryID("Cash"), 0);
    // New with nothing selected and a name that is taken.
    boxes.clear();
    newType("Amount");
    EXPECT_TRUE(asked(boxes, 57));
    // A data type loses its leading underscore, which leaves no name here. The boxes were not
    // cleared after the taken name, but message 55 is a different text and cannot be mistaken for
    // it.
    newType("_");
    EXPECT_TRUE(asked(boxes, 55));
}

TEST_F(TypesDialogTest, TheDeleteKeyDeletesTheTypeAndNeverACharacter)
{
    addType("Money");
    addType("Rate");
    struct Case {
        bool confirmDeletes;
        BoxAnswer answer;
        bool deleted;
    };
    const Case cases[] = {{false, BoxAnswer::Yes, true}, {true, BoxAnswer::No, false}, {true, BoxAnswer::Yes, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.confirmDeletes);
        // A case that deleted the entry leaves none for the next one, while the case answered No
        // keeps it.
        if (doc->FindEntryID("Money") == 0)
            addType("Money");
        doc->fState.ConfirmDeletes = c.confirmDeletes;
        TTypesDlg &d = open();
        // While the dialog is open the dictionary itself asks nothing.
        EXPECT_FALSE(doc->fState.ConfirmDeletes);
        click("Money");
        ScriptedMessageBoxes boxes({c.answer});
        // With the cursor in front of the "M", a Delete that reached the edit box would leave
        // "oney", so the text check below would notice it.
        d.NameEdit->setCursorPosition(0);
        key(d.NameEdit, Qt::Key_Delete);
        // The question depends on the setting from before the dialog opened, although the
        // document's own flag is off by now.
        EXPECT_EQ(asked(boxes, 2724), c.confirmDeletes);
        EXPECT_EQ(doc->FindEntryID("Money") == 0, c.deleted);
        EXPECT_EQ(d.NameEdit->text(), c.deleted ? "" : "Money");
        dialog.reset();
        // Every way out gives the dictionary its own setting back.
        EXPECT_EQ(doc->fState.ConfirmDeletes, c.confirmDeletes);
    }
    EXPECT_NE(doc->FindEntryID("Rate"), 0);
}

TEST_F(TypesDialogTest, CustomFieldsFollowTheTemplateOfTheTypeKind)
{
    doc->fState.EnableTemplates = true;
    // A reference into the document, filled before open because the dialog builds its labels and
    // edits from it.
    DetailTemplateType &t = doc->fState.DetailTemplate[1];
    t.Types = 0x400000;
    // The name becomes the label "Width:" and the number the longest input, 5 characters. Only two
    // fields are given, so the third edit stays hidden.
    t.Fields[0] = {"Width", 5};
    t.Fields[1] = {"Unit", 20};
    addType("Money");
    addType("Rate");
    TTypesDlg &d = open();
    EXPECT_EQ(d.PageControl->currentIndex(), TTypesDlg::CustomPage);
    EXPECT_EQ(d.FieldLabels[0]->text(), "Width:");
    EXPECT_EQ(d.FieldLabels[1]->text(), "Unit:");
    EXPECT_FALSE(d.FieldEdits[2]->isVisibleTo(&d));
    EXPECT_EQ(d.FieldEdits[0]->maxLength(), 5);
    click("Money");
    d.FieldEdits[0]->setText("12");
    // setText clears the modified flag, so it is set afterwards, as typing would do.
    d.FieldEdits[0]->setModified(true);
    click("Rate");
    // The detail buffers belong to the document and hold one parsed entry at a time, so Money is
    // parsed again after the move to Rate.
    ParseEntryDetails(*doc, doc->FindEntryID("Money"));
    // The buffers count from 1 and the edits from 0: FieldEdits[0] is Custom[1].
    EXPECT_EQ(doc->fDetailBuffers.Custom[1], "12");
    EXPECT_NE(entry("Money")->Definition.find("Width: 12"), std::string::npos) << entry("Money")->Definition;
    click("Money");
    EXPECT_EQ(d.FieldEdits[0]->text(), "12");
    d.OKBtnClick();
}

} // namespace types_dialog_test
