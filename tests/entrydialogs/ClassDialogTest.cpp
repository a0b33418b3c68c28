// The class dialog and the simple entity dialog: member edits reach the dictionary at once, Done
// writes the class's own texts, and renames keep the class text and the member entries together.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/members/MemberListViews.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "entrydialogs/classdialogs/TEditClassDlog.h"
#include "entrydialogs/classdialogs/TEditEntityDlog.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <memory>

namespace class_dialog_test {

using namespace classdialogs;

// Drives the class dialog and the simple entity dialog against a fresh in-memory dictionary and
// checks the entry texts that result. A test fills the dictionary with add(), opens a dialog,
// changes its widgets or calls its handlers, and reads the outcome back through entry(), detail()
// or GetEntrySection. Scripted message boxes supply the answers and record what was asked.
// CurrentLanguage is a global that decides which details section a dialog works on, so tests set
// it before opening one. The dialogs are given a raw pointer to the dictionary, so they are
// destroyed before it.
class ClassDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        SetFactoryDefaults();
        LastError = 0;
        savedLanguage = CurrentLanguage;
        CurrentLanguage = kCPlus;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        // With this off, the class dialog deletes members without a question, so tests that delete
        // need no scripted answer. The tests about the question switch it on themselves.
        doc->fState.ConfirmDeletes = false;
    }
    void TearDown() override
    {
        dialog.reset();
        entityDialog.reset();
        doc.reset();
        CurrentLanguage = savedLanguage;
        // Registrations and hooks outlive a single test. One that replaces a hook or registers the
        // real dialogs would otherwise change how the tests after it behave.
        UnregisterDetailDialog(DetailDialog::EditClass);
        UnregisterDetailDialog(DetailDialog::EditEntity);
        ResetDocumentSlots();
        ResetAllHooks();
        ResetDictionaryCommandHooks();
        LastError = 0;
    }

    // Writes the fields straight into the entry, so both texts are stored exactly as given. Naming
    // a member in them creates no entry for it; a test that needs one adds it separately.
    TDDEntry *add(const std::string &name, std::uint32_t kind, const std::string &composition = {},
                  const std::string &definition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(kind);
        e->Composition = composition;
        e->Definition = definition;
        return e;
    }
    // Opening a second dialog destroys the first, so a reference returned by an earlier call must
    // not be used afterwards. Init runs once the old dialog is gone.
    TEditClassDlog &open(const std::string &name)
    {
        dialog = std::make_unique<TEditClassDlog>();
        dialog->Init(doc.get(), doc->FindEntryID(name));
        return *dialog;
    }
    TEditEntityDlog &openEntity(const std::string &name)
    {
        entityDialog = std::make_unique<TEditEntityDlog>();
        entityDialog->Init(doc.get(), doc->FindEntryID(name));
        return *entityDialog;
    }
    // Puts text into a member page's field without committing it. A page has either a line edit
    // or, when Edit is null, an editable combo box. The text passes through Latin-1, so names with
    // other letters need a QString set directly.
    void type(std::int16_t kind, const std::string &text)
    {
        TEditClassDlog::MemberPage &page = dialog->Page(kind);
        if (page.Edit)
            page.Edit->setText(QString::fromLatin1(text.c_str()));
        else
            page.Combo->setEditText(QString::fromLatin1(text.c_str()));
    }
    // Looks the name up afresh on each call, so a test can ask for the new name right after a
    // rename. FindEntryID gives 0 for a name that is not in the dictionary.
    const TDDEntry *entry(const std::string &name) const { return doc->EntryAt(doc->FindEntryID(name)); }
    // Reads one numbered detail from the stored entry, not from the dialog. In the tests below 1
    // is the description, 41 DataType, 43 Access, 44 Qualify, 45 Implement and 49 Constraint.
    std::string detail(const std::string &name, int number) const
    {
        return GetEntryDetailValue(*doc, doc->FindEntryID(name), number);
    }
    static bool asked(const ScriptedMessageBoxes &boxes, MessageNumber number)
    {
        const std::string text = MessageTextForBox(number);
        // Requests are matched by text, as the number is not compared. Searching backwards from
        // position 0 can match only at the very start, so this is a test for a prefix.
        for (const BoxRequest &r : boxes.requests())
            if (r.text.rfind(text, 0) == 0) // some add the name after the text
                return true;
        return false;
    }

    std::unique_ptr<TDataDoc> doc;
    std::unique_ptr<TEditClassDlog> dialog;
    std::unique_ptr<TEditEntityDlog> entityDialog;
    std::int16_t savedLanguage = 1;
};

// The texts of new members and accessors ----------------------------------------------------------------

TEST(ClassDialogTexts, DefaultMemberDetailsPerLanguageAndKind)
{
    struct Case {
        std::int16_t language;
        std::int16_t kind;
        const char *expected;
    };
    // Each text is a whole section: a # line with its name, one line per field ended by \r, and a
    // closing ##. PHP operations get no DataType line, and Ada attributes and operations get a
    // Constraint line that properties do not. The last three rows have no default details, so the
    // result is empty.
    const Case cases[] = {
        {kCPlus, kAttributeKind, "#C++Details\rDataType: int\rAccess: public\r##"},
        {kCPlus, kOperationKind, "#C++Details\rDataType: void\rAccess: public\r##"},
        {kCPlus, kPropertyKind, "#C++Details\rDataType: int\rAccess: public\r##"},
        {kDelphi, kOperationKind, "#DelphiDetails\rDataType:\rAccess: public\r##"},
        {kJava, kAttributeKind, "#JavaDetails\rDataType: int\rAccess: public\r##"},
        {kPhp, kOperationKind, "#PhpDetails\rAccess: public\r##"},
        {kVisualBasic, kAttributeKind, "#VisualBasicDetails\rDataType: Integer\rAccess: public\r##"},
        {kAda, kAttributeKind, "#AdaDetails\rDataType: Integer\rAccess: public\rConstraint: Misc\r##"},
        {kAda, kPropertyKind, "#AdaDetails\rDataType: Integer\rAccess: public\r##"},
        {kAda, kOperationKind, "#AdaDetails\rDataType:\rAccess: public\rConstraint: Standard\r##"},
        {kCSharp, kOperationKind, "#CSharpDetails\rDataType: void\rAccess: default\r##"},
        {kCPlus, kEventKind, ""},
        {kSQL, kAttributeKind, ""},
        {kXojo, kOperationKind, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultMemberDetails(c.language, c.kind), c.expected) << c.language << " " << c.kind;
}

TEST(ClassDialogTexts, AccessorTextsPerLanguage)
{
    struct Case {
        std::int16_t language;
        bool getter;
        const char *expected;
    };
    // A getter takes over the attribute's type. A setter has void, an empty DataType or no such
    // line, and receives the attribute's type as an argument in the language's own order: "double
    // Value" for C++, "Value: double" for Delphi, "Value as double" for Visual Basic.
    const Case cases[] = {
        {kCPlus, true, "#C++Details\rDataType: double\rAccess: public\r##"},
        {kCPlus, false, "#C++Details\rDataType: void\rArguments: double Value\rAccess: public\r##"},
        {kDelphi, true, "#DelphiDetails\rDataType: double\rAccess: public\r##"},
        {kDelphi, false, "#DelphiDetails\rDataType:\rArguments: Value: double\rAccess: public\r##"},
        {kJava, false, "#JavaDetails\rDataType: void\rArguments: double Value\rAccess: public\r##"},
        {kPhp, true, "#PhpDetails\rAccess: public\r##"},
        {kPhp, false, "#PhpDetails\rArguments: double Value\rAccess: public\r##"},
        {kVisualBasic, false, "#VisualBasicDetails\rDataType:\rArguments: Value as double\rAccess: public\r##"},
        {kSQL, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AccessorDefinition(c.language, c.getter, "double"), c.expected) << c.language;
    // A type with blanks or a colon goes in as it stands; a missing type leaves the line empty.
    EXPECT_EQ(AccessorDefinition(kCPlus, true, "std::map<int, int>"),
              "#C++Details\rDataType: std::map<int, int>\rAccess: public\r##");
    // The blank after the colon stays when the type is missing, so this differs from the bare
    // "DataType:" of a Delphi setter.
    EXPECT_EQ(AccessorDefinition(kCPlus, true, ""), "#C++Details\rDataType: \rAccess: public\r##");

    // The first letter of the attribute is raised after the prefix, and one that is a capital
    // already stays.
    EXPECT_EQ(AccessorName("balance", true), "getBalance");
    EXPECT_EQ(AccessorName("Count", false), "setCount");
    // Accessor names are cut to 89 characters, prefix included. The prefix takes 3, so 100 letters
    // would make 103, 86 make exactly 89, and 87 make 90 and lose their last letter.
    EXPECT_EQ(AccessorName(std::string(100, 'x'), true).size(), 89u);
    EXPECT_EQ(AccessorName(std::string(86, 'x'), true).size(), 89u); // 89 stays whole
    EXPECT_EQ(AccessorName(std::string(87, 'x'), true).size(), 89u); // 90 is cut
}

TEST(ClassDialogTexts, CodeSectionTabsAndOperationListCleaning)
{
    const std::vector<CodeSectionTab> php = CodeSectionTabs(kPhp);
    // This has to stop the test on failure, because php[4] below would read past the end of a
    // shorter list.
    ASSERT_EQ(php.size(), 5u);
    EXPECT_EQ(php[4].Label, "Interface Declarations");
    EXPECT_EQ(CodeSectionTabs(kCPlus).size(), 6u);
    EXPECT_EQ(CodeSectionTabs(kCSharp)[5].Section, "ConstraintCode");
    EXPECT_EQ(CodeSectionTabs(kAda).size(), 9u);
    EXPECT_EQ(CodeSectionTabs(kSQL).size(), 4u);

    // Empty lines are dropped from the operation list at the top, including one before the first
    // operation. Cleaning stops at the first # line, so the blank line inside the notes is kept.
    EXPECT_EQ(CleanOperationList("\rA.run\r\r\rA.stop\r#Notes\r\rx\r##"), "A.run\rA.stop\r#Notes\r\rx\r##");
    // The same holds for lines ended by \r\n, and the line ends that remain keep that form.
    EXPECT_EQ(CleanOperationList("A.run\r\n\r\nA.stop\r\n"), "A.run\r\nA.stop\r\n");
    // The number before the comma counts. Text that is not a number gives 0, as does an empty
    // setting.
    EXPECT_EQ(FirstNotesTemplate("3,7"), 3);
    EXPECT_EQ(FirstNotesTemplate("x"), 0);
    EXPECT_EQ(FirstNotesTemplate(""), 0);
}

// Done --------------------------------------------------------------------------------------------------

TEST_F(ClassDialogTest, DoneWritesTheClassPageByLanguage)
{
    struct Case {
        std::int16_t language;
        const char *languageSection;
        std::vector<const char *> checked; // flag words to check
        const char *qualify;               // expected Qualify ("" = no line)
    };
    // The expected words come in a fixed order, not in the order they are checked: Java checks
    // final and then abstract, and gets "abstract,final". The second C++ row checks nothing, so
    // the Qualify line stored beforehand has to disappear.
    const Case cases[] = {
        {kCPlus, "#C++Details", {"inner"}, "inner"},
        {kCPlus, "#C++Details", {}, ""},
        {kJava, "#JavaDetails", {"final", "abstract"}, "abstract,final"},
        {kCSharp, "#CSharpDetails", {"partial", "sealed", "new"}, "new,sealed,partial"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage = c.language;
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        const std::string section = c.languageSection;
        add("Shape", entrykind::Class, {},
            section + "\rImplement: IDrawable\rQualify: abstract\rConstraint: c1\r##\r#Notes\rold notes\r##");
        TEditClassDlog &d = open("Shape");
        // The stored entry has Qualify: abstract. Clearing the boxes first makes the result depend
        // on the words of the case alone.
        for (QCheckBox *box : d.FlagBoxes)
            box->setChecked(false);
        // FlagBoxes and ClassFlags() run in parallel, so index i means the same flag in both. A
        // change to the order of one has to be made in the other.
        for (const char *word : c.checked)
            for (std::size_t i = 0; i < d.FlagBoxes.size(); ++i)
                if (ClassFlags()[i].Word == std::string(word))
                    d.FlagBoxes[i]->setChecked(true);
        d.DescriptionEdit->setText("A shape");
        d.Memo->setPlainText("line 1\nline 2");
        // No tab is chosen here, so the text goes to the section that is current when the dialog
        // opens. The check below shows that this is ExternalComments.
        d.SectionEdit->setPlainText("// comment");
        d.OKBtnClick();

        EXPECT_EQ(detail("Shape", 1), "A shape");
        EXPECT_EQ(detail("Shape", 44), c.qualify);
        // A field the dialog does not show is not written back.
        EXPECT_EQ(detail("Shape", 45), "");
        EXPECT_EQ(detail("Shape", 3), LanguageDetailsName(c.language));
        bool found = false;
        EXPECT_EQ(GetEntrySection(*doc, doc->FindEntryID("Shape"), "Notes", found), "line 1\rline 2");
        EXPECT_EQ(GetEntrySection(*doc, doc->FindEntryID("Shape"), "ExternalComments", found), "// comment");
        if (c.language == kCSharp) {
            // C# keeps its constraint in a code section, not in the detail.
            EXPECT_EQ(detail("Shape", 49), "");
        } else {
            EXPECT_EQ(detail("Shape", 49), "c1");
        }
        // The next round replaces the dictionary, so the dialog that points to the present one has
        // to go first.
        dialog.reset();
    }
}

TEST_F(ClassDialogTest, DoneRewritesOnlyTheCurrentLanguagesDetails)
{
    add("Shape", entrykind::Class, {},
        "#AdaDetails\rAlias: Shape_Pkg\r##\r#C++Details\rImplement: IDrawable\rDataType: x\r##");
    // Nothing is edited here. Pressing Done is enough to rebuild the current language's section
    // from the dialog's fields.
    open("Shape").OKBtnClick();
    bool found = false;
    // Fields of the current language that the dialog does not show are dropped ...
    EXPECT_EQ(detail("Shape", 45), "");
    EXPECT_EQ(detail("Shape", 41), "");
    // ... while another language's section is not the dialog's to rewrite.
    EXPECT_EQ(GetEntrySection(*doc, doc->FindEntryID("Shape"), "AdaDetails", found), "Alias: Shape_Pkg\r");
    EXPECT_TRUE(found);
}

TEST_F(ClassDialogTest, AccessListSelectsTheStoredWordOrDefault)
{
    CurrentLanguage = kJava;
    add("A", entrykind::Class, {}, "#JavaDetails\rAccess: protected\r##");
    add("B", entrykind::Class, {}, "#JavaDetails\rAccess: weird\r##");
    EXPECT_EQ(open("A").AccessComboBox->currentText(), "protected");
    // "weird" is not among the Java access words, so the list falls back to default instead of
    // showing the stored word.
    EXPECT_EQ(open("B").AccessComboBox->currentText(), "default");
    // Index 3 of the Java list is private, as the stored value below confirms. The unknown word is
    // replaced when Done is pressed.
    dialog->AccessComboBox->setCurrentIndex(3);
    dialog->OKBtnClick();
    EXPECT_EQ(detail("B", 43), "private");
}

TEST_F(ClassDialogTest, AdaKeepsThePackageSettingsThatThisDialogDoesNotShow)
{
    CurrentLanguage = kAda;
    // For Ada, Alias and Physical survive Done although the dialog has no fields for them. This
    // differs from C++, where fields that are not shown are dropped. Qualify is lost in the Ada
    // case as well.
    add("Pkg", entrykind::Class, {}, "#AdaDetails\rAlias: Pkg_Types\rPhysical: Pkg_Rec\rQualify: inner\r##");
    TEditClassDlog &d = open("Pkg");
    EXPECT_EQ(d.SectionTabControl->count(), 9);
    d.OKBtnClick();
    EXPECT_EQ(detail("Pkg", 56), "Pkg_Types");
    EXPECT_EQ(detail("Pkg", 51), "Pkg_Rec");
    EXPECT_EQ(detail("Pkg", 44), ""); // not written for Ada
}

TEST_F(ClassDialogTest, AProtectedDictionaryRefusesDoneAndWritesNothing)
{
    ScriptedMessageBoxes boxes;
    add("A", entrykind::Class, {}, "#GeneralDetails\rDescribe: old\r##");
    TEditClassDlog &d = open("A");
    // Protection is switched on after the dialog is open, so what is tested is the refusal by Done
    // and New, not one on opening.
    doc->fState.isProtected = true;
    d.DescriptionEdit->setText("new");
    d.Memo->setPlainText("notes");
    // This has to be a copy. A reference would follow the entry and make the comparison below
    // succeed whatever Done wrote.
    const std::string before = entry("A")->Definition;
    d.OKBtnClick();
    EXPECT_EQ(entry("A")->Definition, before);
    EXPECT_TRUE(asked(boxes, 2073));
    // Member edits are refused the same way.
    type(kAttributeKind, "x");
    d.NewMember(kAttributeKind);
    EXPECT_TRUE(entry("A")->Composition.empty());
}

TEST_F(ClassDialogTest, NotesStartFromTheNotesTemplateAndPasteTemplateReplacesThem)
{
    doc->SetTextTemplate(2, "Class notes", "Purpose:\rOwner:");
    doc->SetTextTemplate(3, "Other", "Replaced");
    // Of the two numbers the first is used, so an entry without notes opens with template 2. Its
    // \r line ends appear as \n in the editor.
    doc->LanguageSettings(kCPlus)->NotesTemplates = "2,3";
    add("A", entrykind::Class);
    TEditClassDlog &d = open("A");
    EXPECT_EQ(d.Memo->toPlainText(), "Purpose:\nOwner:");
    // Takes the place of the template picker: it reports template 3 through the reference, and the
    // true result means that a choice was made.
    DictionaryCommandHooks.SelectTemplate.Replace([](TDictDoc &, int &number) {
        number = 3;
        return true;
    });
    d.Memo->setPlainText("typed");
    // The chosen template replaces the whole text, so "typed" is gone and is not stored by Done
    // either.
    d.PasteTemplate();
    EXPECT_EQ(d.Memo->toPlainText(), "Replaced");
    d.OKBtnClick();
    bool found = false;
    EXPECT_EQ(GetEntrySection(*doc, doc->FindEntryID("A"), "Notes", found), "Replaced");
}

TEST_F(ClassDialogTest, OpeningRemovesEmptyOperationLines)
{
    add("A", entrykind::Class, {}, "A.run\r\r\rA.stop\r#Notes\r\rkept\r##");
    TEditClassDlog &d = open("A");
    // The entry has changed although Done was not pressed, since cleaning is part of opening. The
    // blank line inside the notes stays.
    EXPECT_EQ(entry("A")->Definition, "A.run\rA.stop\r#Notes\r\rkept\r##");
    EXPECT_EQ(d.MemberNames(kOperationKind), (std::vector<std::string>{"run", "stop"}));
}

// Class rename ------------------------------------------------------------------------------------------

TEST_F(ClassDialogTest, RenamingTheClassRenamesEveryMemberEntry)
{
    // The class has one member of each kind. Attributes (') and properties ($) stand in
    // Composition, operations (.) and events (-) in Definition, so a rename has to rewrite both
    // texts as well as four member entries.
    add("A", entrykind::Class, "A'x +\rA$p", "A.run\rA-e\r");
    add("A'x", entrykind::Attribute);
    add("A.run", entrykind::Operation);
    add("A$p", entrykind::Property);
    add("A-e", entrykind::Event);
    // Another class that mentions A'x. Its text must follow the rename too, or it would refer to
    // an entry that no longer exists.
    add("User", entrykind::Class, "u +\rA'x", "");
    TEditClassDlog &d = open("A");
    // Unlocks the field directly. Going through the rename check box would bring up its question.
    d.NameEdit->setReadOnly(false);
    d.NameEdit->setText("B");
    d.CommitEdits(d.DoneBtn);
    for (const char *gone : {"A", "A'x", "A.run", "A$p", "A-e"})
        EXPECT_EQ(doc->FindEntryID(gone), 0) << gone;
    for (const char *made : {"B", "B'x", "B.run", "B$p", "B-e"})
        EXPECT_NE(doc->FindEntryID(made), 0) << made;
    EXPECT_EQ(entry("B")->Composition, "B'x +\rB$p");
    EXPECT_EQ(entry("B")->Definition, "B.run\rB-e\r");
    EXPECT_EQ(entry("User")->Composition, "u +\rB'x");
    // The dialog stays open after the commit and now stands for B, so its record of the class's
    // name has to move along.
    EXPECT_EQ(d.OldName(), "B");
}

TEST_F(ClassDialogTest, InvalidOrTakenClassNamesAreRefused)
{
    struct Case {
        const char *typed;
        MessageNumber message;
    };
    // Shape'x contains the attribute mark, and the second name is empty. Taken is the name of an
    // existing class. Busy is free itself, but A.run would become Busy.run, so a clash on a single
    // member has to stop the whole rename.
    const Case cases[] = {{"Shape'x", 2096}, {"", 55}, {"Taken", 57}, {"Busy", 57}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        add("A", entrykind::Class, "A'x", "A.run\r");
        add("A'x", entrykind::Attribute);
        add("A.run", entrykind::Operation);
        add("Taken", entrykind::Class);
        // Renaming A to Busy would rename A.run onto an entry that exists already.
        add("Busy.run", entrykind::Operation);
        // A new recorder for each round, so a message from an earlier case cannot satisfy the
        // check.
        ScriptedMessageBoxes boxes;
        TEditClassDlog &d = open("A");
        d.NameEdit->setReadOnly(false);
        d.NameEdit->setText(c.typed);
        d.CommitEdits(d.DoneBtn);
        EXPECT_TRUE(asked(boxes, c.message)) << boxes.last().text;
        // A refused rename puts the old name back in the field. The checks after it show that
        // nothing was renamed part of the way: the class, its members and both texts are as
        // before.
        EXPECT_EQ(d.NameEdit->text(), "A");
        EXPECT_NE(doc->FindEntryID("A"), 0);
        EXPECT_NE(doc->FindEntryID("A'x"), 0);
        EXPECT_NE(doc->FindEntryID("A.run"), 0);
        EXPECT_EQ(entry("A")->Composition, "A'x");
        EXPECT_EQ(entry("A")->Definition, "A.run\r");
        dialog.reset();
    }
}

TEST_F(ClassDialogTest, TheRenameBoxAsksBeforeTheNameCanBeEdited)
{
    add("A", entrykind::Class);
    TEditClassDlog &d = open("A");
    EXPECT_TRUE(d.NameEdit->isReadOnly());
    EXPECT_FALSE(d.RenameClassCheckBox->isChecked());
    {
        // The inner block ends this script before the next one begins. Answering No takes the tick
        // off again and leaves the name locked.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        d.RenameClassCheckBox->click();
        EXPECT_TRUE(asked(boxes, 2786));
        EXPECT_FALSE(d.RenameClassCheckBox->isChecked());
        EXPECT_TRUE(d.NameEdit->isReadOnly());
    }
    // Yes keeps the tick and unlocks the name. Clicking again takes the tick off and locks the
    // field once more.
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    d.RenameClassCheckBox->click();
    EXPECT_FALSE(d.NameEdit->isReadOnly());
    d.RenameClassCheckBox->click();
    EXPECT_TRUE(d.NameEdit->isReadOnly());
}

// Member pages --------------------------------------------------------------------------------------------

TEST_F(ClassDialogTest, NewRenameAndDeleteOnEachPage)
{
    // With this on, a new attribute gets an entry of its own, which the lookups below depend on.
    // With it off, the attribute would stand in the class text alone.
    doc->fDefaults.PreferAttributeEntries = true;
    struct Case {
        std::int16_t kind;
        const char *oldFull;
        const char *newFull;
        bool composition;
    };
    const Case cases[] = {
        {kAttributeKind, "Order'id", "Order'key", true},
        {kOperationKind, "Order.run", "Order.start", false},
        {kPropertyKind, "Order$size", "Order$count", true},
        {kEventKind, "Order-done", "Order-ended", false},
    };
    add("Order", entrykind::Class);
    add("Other", entrykind::Class, {}, "Calls Order.run and Order-done");
    TEditClassDlog &d = open("Order");
    for (const Case &c : cases) {
        const std::string oldFull = c.oldFull;
        // "Order" and the mark take 6 characters, so "Order'id" gives "id". The new names are cut
        // in the same way.
        const std::string member = oldFull.substr(6);
        SCOPED_TRACE(oldFull);
        type(c.kind, member);
        d.NewMember(c.kind);
        ASSERT_NE(doc->FindEntryID(oldFull), 0);
        const std::string &text = c.composition ? entry("Order")->Composition : entry("Order")->Definition;
        EXPECT_NE(text.find(oldFull), std::string::npos) << text;
        const std::string details = DefaultMemberDetails(kCPlus, c.kind);
        // Events have no default details. Searching for an empty string succeeds at position 0, so
        // the check would prove nothing for them.
        if (!details.empty()) {
            EXPECT_NE(entry(oldFull)->Definition.find(details), std::string::npos);
        }

        d.SelectMember(c.kind, 1);
        type(c.kind, std::string(c.newFull).substr(6));
        // The button passed is New, yet a selected member with changed text is renamed and no
        // second member is added.
        d.CommitEdits(d.Page(c.kind).NewBtn);
        EXPECT_EQ(doc->FindEntryID(oldFull), 0);
        EXPECT_NE(doc->FindEntryID(c.newFull), 0);
        const std::string &renamed = c.composition ? entry("Order")->Composition : entry("Order")->Definition;
        EXPECT_EQ(renamed.find(oldFull), std::string::npos) << renamed;
        EXPECT_NE(renamed.find(c.newFull), std::string::npos) << renamed;

        // The renamed member is still the first of its page. Deleting it removes both its entry
        // and its mention in the class text.
        d.SelectMember(c.kind, 1);
        d.DeleteMember(c.kind);
        EXPECT_EQ(doc->FindEntryID(c.newFull), 0);
        const std::string &after = c.composition ? entry("Order")->Composition : entry("Order")->Definition;
        EXPECT_EQ(after.find(c.newFull), std::string::npos) << after;
        EXPECT_TRUE(d.MemberNames(c.kind).empty());
    }
    // A renamed operation or event is renamed in the other entries' texts too.
    EXPECT_EQ(entry("Other")->Definition, "Calls Order.start and Order-ended");
}

// Details on the selected member is the end of it: a name typed next and New add a member, and the
// member whose details were shown keeps its name.
TEST_F(ClassDialogTest, NewAfterDetailsAddsAMemberInsteadOfRenamingTheShownOne)
{
    add("Order", entrykind::Class);
    TEditClassDlog &d = open("Order");
    type(kAttributeKind, "id");
    d.NewMember(kAttributeKind);
    ASSERT_NE(doc->FindEntryID("Order'id"), 0);
    std::vector<std::int32_t> shown;
    // Stands in for the real detail dialog: it notes which entry was asked for and reports
    // success. Replace returns the hook that was there before, which is put back once the details
    // have been shown.
    auto kept = DictionaryCommandHooks.ShowDetailDialog.Replace([&](TDataDoc &, const DetailDialogRequest &r) {
        shown.push_back(r.EntryID);
        return DetailDialogResult{true, {}};
    });
    d.SelectMember(kAttributeKind, 1);
    d.ShowMemberDetails();
    DictionaryCommandHooks.ShowDetailDialog.Replace(kept);
    EXPECT_EQ(shown, std::vector<std::int32_t>{doc->FindEntryID("Order'id")});
    // The empty field shows that the selection has ended. If it were still in force, typing "key"
    // would rename Order'id.
    EXPECT_EQ(d.Page(kAttributeKind).Edit->text().toStdString(), "");
    type(kAttributeKind, "key");
    d.NewMember(kAttributeKind);
    EXPECT_NE(doc->FindEntryID("Order'id"), 0);
    EXPECT_NE(doc->FindEntryID("Order'key"), 0);
    EXPECT_EQ(d.MemberNames(kAttributeKind).size(), 2u);
}

// Members and classes are named in Windows-1252: a name with letters beyond it is refused with a
// message naming them, before any entry or class text changes (an attribute "Київ" was once left
// out without a word, and "größe_Ελλάδα" added as "größe_"); letters the code page has are kept.
TEST_F(ClassDialogTest, MemberAndClassNamesBeyondWindows1252AreRefusedWithTheirLetters)
{
    doc->fDefaults.PreferAttributeEntries = true;
    add("Order", entrykind::Class);
    TEditClassDlog &d = open("Order");
    struct Case {
        std::int16_t kind;
        const char *subject;
    };
    const Case kinds[] = {{kAttributeKind, "An attribute name"},
                          {kOperationKind, "An operation name"},
                          {kPropertyKind, "A property name"},
                          {kEventKind, "An event name"}};
    // The second text of each pair holds the letters the message must list, each once and in order
    // of first use. For "größe_Ελλάδα" these are "Ελάδα": ö and ß belong to Windows-1252, and the
    // second λ is not repeated.
    const std::pair<QString, QString> names[] = {{QStringLiteral("Київ"), QStringLiteral("Київ")},
                                                 {QStringLiteral("größe_Ελλάδα"), QStringLiteral("Ελάδα")},
                                                 {QStringLiteral("size你好"), QStringLiteral("你好")},
                                                 {QStringLiteral("mood😀"), QStringLiteral("😀")}};
    // The fixture's type() goes through Latin-1 and would lose these letters before the dialog saw
    // them, so the text is set as a QString.
    auto typeText = [&d](std::int16_t kind, const QString &text) {
        TEditClassDlog::MemberPage &page = d.Page(kind);
        if (page.Edit)
            page.Edit->setText(text);
        else
            page.Combo->setEditText(text);
    };
    for (const Case &c : kinds) {
        for (const auto &[typed, beyond] : names) {
            SCOPED_TRACE(typed.toStdString());
            // A recorder for each name makes the count of exactly one message hold for that name
            // alone.
            ScriptedMessageBoxes boxes;
            typeText(c.kind, typed);
            d.NewMember(c.kind);
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_TRUE(platform::fromCp1252(boxes.last().text)
                            .contains(QString::fromLatin1(c.subject) + QStringLiteral(" cannot hold ") + beyond))
                << boxes.last().text;
            EXPECT_TRUE(d.MemberNames(c.kind).empty());
            // Empties the field so that the refused name is not still waiting when the next one is
            // tried.
            typeText(c.kind, QString());
        }
    }
    EXPECT_EQ(entry("Order")->Composition, "");
    EXPECT_EQ(entry("Order")->Definition, "");
    // Order is still the single entry, so none of the sixteen refusals left a member entry behind.
    EXPECT_EQ(doc->fState.NumberOfEntries, 1);

    ScriptedMessageBoxes boxes;
    typeText(kAttributeKind, QStringLiteral("größe"));
    d.NewMember(kAttributeKind);
    // The letters of "größe" are all in the code page, so it is accepted without a message. The
    // count of one after the class rename below therefore belongs to that rename.
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(platform::fromCp1252(entry("Order")->Composition), QStringLiteral("Order'größe"));

    d.NameEdit->setReadOnly(false);
    d.NameEdit->setText(QStringLiteral("Замовлення"));
    d.CommitEdits(d.DoneBtn);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(platform::fromCp1252(boxes.last().text)
                    .contains(QStringLiteral("A class name cannot hold Замовленя") /* each letter once */));
    // As with other refused class names, the field returns to the old name and the entry stays.
    EXPECT_EQ(d.NameEdit->text(), "Order");
    EXPECT_NE(doc->FindEntryID("Order"), 0);
}

TEST_F(ClassDialogTest, MarksTypedBeforeAnAttributeNameAndDuplicates)
{
    doc->fDefaults.PreferAttributeEntries = true;
    add("Order", entrykind::Class);
    ScriptedMessageBoxes boxes;
    TEditClassDlog &d = open("Order");
    type(kAttributeKind, "@*id");
    d.NewMember(kAttributeKind);
    // Marks typed before the name are moved in front of the full name: "@*id" becomes "@*Order'id"
    // and not "Order'@*id".
    EXPECT_EQ(entry("Order")->Composition, "@*Order'id");
    // The view lists each mark as an item of its own, so its positions are not member positions.
    // MemberNames() and SelectMember() count members: member 1 here is id with its marks.
    EXPECT_EQ(d.Page(kAttributeKind).View->fMemberList, (std::vector<std::string>{"@", "*", "id"}));

    // Duplicates are found without regard to case, so ID clashes with id, and further down Run
    // clashes with run. Each page has its own message.
    type(kAttributeKind, "ID");
    d.NewMember(kAttributeKind);
    EXPECT_TRUE(asked(boxes, 2107));
    EXPECT_EQ(d.MemberNames(kAttributeKind).size(), 1u);

    type(kOperationKind, "run");
    d.NewMember(kOperationKind);
    type(kOperationKind, "Run");
    d.NewMember(kOperationKind);
    EXPECT_TRUE(asked(boxes, 2108));
    type(kEventKind, "e");
    d.NewMember(kEventKind);
    type(kEventKind, "e");
    d.NewMember(kEventKind);
    EXPECT_TRUE(asked(boxes, 2687));
    // Operations and events share one list in the order they were added. The refused duplicates
    // left nothing in it, and after additions through New it ends with a line that holds just #.
    EXPECT_EQ(entry("Order")->Definition, "Order.run\rOrder-e\r#");

    // Changing only the marks of a selected attribute rewrites its line.
    d.SelectMember(kAttributeKind, 1);
    EXPECT_EQ(d.Page(kAttributeKind).Edit->text(), "@*id");
    // The name itself is unchanged, so there is no entry to rename. The @ goes from the class text
    // and the * stays.
    type(kAttributeKind, "*id");
    d.CommitEdits(d.DoneBtn);
    EXPECT_EQ(entry("Order")->Composition, "*Order'id");

    // An emptied field of a selected member keeps the member.
    type(kAttributeKind, "");
    d.CommitEdits(d.DoneBtn);
    EXPECT_TRUE(asked(boxes, 55));
    EXPECT_EQ(d.MemberNames(kAttributeKind), (std::vector<std::string>{"id"}));
}

TEST_F(ClassDialogTest, AMemberRenameOntoAnExistingEntryChangesNothing)
{
    add("Order", entrykind::Class, "Order'x", "Order.run\r");
    add("Order'x", entrykind::Attribute);
    add("Order.run", entrykind::Operation);
    // Entries of those names exist, though the class does not list them.
    add("Order'y", entrykind::Attribute);
    add("Order.stop", entrykind::Operation);
    ScriptedMessageBoxes boxes;
    TEditClassDlog &d = open("Order");
    // Attributes and operations are both tried, as they are kept in different texts. For x the new
    // full name would be Order'y and for run Order.stop, and both are taken.
    for (std::int16_t kind : {kAttributeKind, kOperationKind}) {
        d.SelectMember(kind, 1);
        type(kind, kind == kAttributeKind ? "y" : "stop");
        d.CommitEdits(d.DoneBtn);
    }
    EXPECT_TRUE(asked(boxes, 57));
    // The class text, the member lists and the entries must agree after the refusal. If one of
    // them had changed alone, the class would list a member whose entry has another name.
    EXPECT_EQ(entry("Order")->Composition, "Order'x");
    EXPECT_EQ(entry("Order")->Definition, "Order.run\r");
    EXPECT_EQ(d.MemberNames(kAttributeKind), (std::vector<std::string>{"x"}));
    EXPECT_EQ(d.MemberNames(kOperationKind), (std::vector<std::string>{"run"}));
    EXPECT_NE(doc->FindEntryID("Order'x"), 0);
    EXPECT_NE(doc->FindEntryID("Order.run"), 0);
}

TEST_F(ClassDialogTest, AttributeEntriesFollowTheOptionAndInheritedNamesWarn)
{
    add("Base", entrykind::Class, "Base'id");
    // The ^ marks a base class, so Order inherits Base'id. Inherited attributes are reported with
    // the full name of the class they come from.
    add("Order", entrykind::Class, "^ Base");
    doc->fDefaults.PreferAttributeEntries = false;
    ScriptedMessageBoxes boxes;
    TEditClassDlog &d = open("Order");
    EXPECT_EQ(d.InheritedAttributes(), (std::vector<std::string>{"Base'id"}));
    type(kAttributeKind, "id");
    d.NewMember(kAttributeKind);
    // The clash with an inherited name is a warning and does not stop the addition: the attribute
    // is added to the class text below.
    EXPECT_TRUE(asked(boxes, 2126));
    EXPECT_EQ(doc->FindEntryID("Order'id"), 0);
    EXPECT_EQ(entry("Order")->Composition, "^ Base +\rOrder'id");

    // A member without an entry leaves the class text without a question.
    boxes.clear();
    doc->fState.ConfirmDeletes = true;
    d.SelectMember(kAttributeKind, 1);
    d.DeleteMember(kAttributeKind);
    EXPECT_EQ(boxes.count(), 0u);
    // The " +" and the line end that joined the attribute to the line before go with it, so the
    // text is as it was at the start.
    EXPECT_EQ(entry("Order")->Composition, "^ Base");
}

TEST_F(ClassDialogTest, DeletionAsksWhenConfirmingAndRefusesAComplexComposition)
{
    doc->fDefaults.PreferAttributeEntries = true;
    add("Order", entrykind::Class, "Order'a +\rOrder'b", "Order.run\r");
    add("Order'a", entrykind::Attribute);
    add("Order'b", entrykind::Attribute);
    add("Order.run", entrykind::Operation);
    doc->fState.ConfirmDeletes = true;
    TEditClassDlog &d = open("Order");
    {
        // Answering No leaves both the member entry and the line in the class text.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        d.SelectMember(kOperationKind, 1);
        d.DeleteMember(kOperationKind);
        EXPECT_TRUE(asked(boxes, 59));
        EXPECT_NE(doc->FindEntryID("Order.run"), 0);
        EXPECT_EQ(entry("Order")->Definition, "Order.run\r");
    }
    TDDEntry *order = doc->EntryAt(doc->FindEntryID("Order"));
    // The text is changed directly while the dialog is open. A choice in brackets is more than a
    // plain list of members joined by +, so taking a member out is refused and its entry is kept.
    order->Composition = "Order'a +\r[Order'b | x]";
    ScriptedMessageBoxes boxes;
    d.SelectMember(kAttributeKind, 1);
    d.DeleteMember(kAttributeKind);
    EXPECT_TRUE(asked(boxes, 2119));
    EXPECT_NE(doc->FindEntryID("Order'a"), 0);
}

TEST_F(ClassDialogTest, InsertAndDeleteKeysInTheMemberFields)
{
    add("Order", entrykind::Class);
    TEditClassDlog &d = open("Order");
    QLineEdit *events = d.Page(kEventKind).Edit;
    events->setText("fired");
    // sendEvent delivers the key at once, without an event loop or a visible window. Insert does
    // the work of New and leaves the field empty for the next name.
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(events, &insert);
    EXPECT_EQ(d.MemberNames(kEventKind), (std::vector<std::string>{"fired"}));
    EXPECT_TRUE(events->text().isEmpty());
    d.SelectMember(kEventKind, 1);
    // With a member selected, Delete removes that member and its entry instead of a character in
    // the field. The closing # line stays in the class text.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(events, &del);
    EXPECT_TRUE(d.MemberNames(kEventKind).empty());
    EXPECT_EQ(doc->FindEntryID("Order-fired"), 0);
    EXPECT_EQ(entry("Order")->Definition, "#");
}

TEST_F(ClassDialogTest, AddAllOperationsOfAnInterfaceCopiesTheirDefinitions)
{
    // The interface's own details section follows its operations and must not be taken for one of
    // them. Circle names the interface with !, where a base class has ^.
    add("Shape", entrykind::Interface, {}, "Shape.draw\rShape.area\r#C++Details\rDataType: void\r##");
    add("Shape.draw", entrykind::Operation, {}, "draws it");
    add("Shape.area", entrykind::Operation, {}, "#C++Details\rDataType: double\r##");
    // Circle has draw already. Adding all operations must skip it and leave "own" as its
    // definition, so area is the one operation added.
    add("Circle", entrykind::Class, "! Shape", "Circle.draw\r");
    add("Circle.draw", entrykind::Operation, {}, "own");
    TEditClassDlog &d = open("Circle");
    QComboBox *combo = d.Page(kOperationKind).Combo;
    ASSERT_NE(combo->findText("Shape (Add All Operations)"), -1);
    // The handler receives the list item's text, and the words in brackets ask for every operation
    // of the interface at once.
    d.PickInheritedOperation("Shape (Add All Operations)");
    EXPECT_EQ(d.MemberNames(kOperationKind), (std::vector<std::string>{"draw", "area"}));
    EXPECT_EQ(entry("Circle.area")->Definition, "#C++Details\rDataType: double\r##");
    EXPECT_EQ(entry("Circle.draw")->Definition, "own");
    EXPECT_EQ(entry("Circle")->Definition, "Circle.draw\rCircle.area\r#");
    EXPECT_TRUE(combo->currentText().isEmpty());
}

TEST_F(ClassDialogTest, AnInheritanceCycleOpensNormally)
{
    // A and B name each other as base class, so collecting inherited members has to stop at a
    // class it has met already. From A it finds B'b, and A's own attribute does not come back as
    // inherited.
    add("A", entrykind::Class, "^ B +\rA'a");
    add("B", entrykind::Class, "^ A +\rB'b", "B.run\r");
    add("B.run", entrykind::Operation);
    add("Self", entrykind::Class, "^ Self +\rSelf's");
    TEditClassDlog &d = open("A");
    EXPECT_EQ(d.InheritedAttributes(), (std::vector<std::string>{"B'b"}));
    EXPECT_NE(d.Page(kOperationKind).Combo->findText("B.run"), -1);
    // This destroys the dialog that d refers to, so from here on just self may be used. A class
    // that is its own base inherits nothing.
    TEditClassDlog &self = open("Self");
    EXPECT_TRUE(self.InheritedAttributes().empty());
}

TEST_F(ClassDialogTest, GetterAndSetterFromTheSelectedAttribute)
{
    add("Account", entrykind::Class, "Account'balance");
    // The accessors take their type from this DataType line: double becomes the getter's type and
    // the type of the setter's argument.
    add("Account'balance", entrykind::Attribute, {}, "#C++Details\rDataType: double\r##");
    TEditClassDlog &d = open("Account");
    d.SelectMember(kAttributeKind, 1);
    EXPECT_TRUE(d.MakeGetterBtn->isEnabled());
    d.MakeGetterSetter(true);
    EXPECT_EQ(entry("Account.getBalance")->Definition, "#C++Details\rDataType: double\rAccess: public\r##");
    // The attribute is selected again before the buttons are checked. Account.getBalance exists
    // now, so a second getter is barred while the setter is still on offer.
    d.SelectMember(kAttributeKind, 1);
    EXPECT_FALSE(d.MakeGetterBtn->isEnabled());
    EXPECT_TRUE(d.MakeSetterBtn->isEnabled());
    d.MakeGetterSetter(false);
    EXPECT_EQ(entry("Account.setBalance")->Definition,
              "#C++Details\rDataType: void\rArguments: double Value\rAccess: public\r##");
    EXPECT_EQ(entry("Account")->Definition, "Account.getBalance\rAccount.setBalance\r#");
    d.SelectMember(kAttributeKind, 1);
    EXPECT_FALSE(d.MakeSetterBtn->isEnabled());
    // No accessors for C#.
    CurrentLanguage = kCSharp;
    TEditClassDlog &sharp = open("Account");
    // The dialog is not on screen, so isVisible() would be false for any button. isVisibleTo()
    // tells whether the button would appear along with the dialog.
    EXPECT_FALSE(sharp.MakeGetterBtn->isVisibleTo(&sharp));
}

TEST_F(ClassDialogTest, ATeamDictionaryRecordsNewMemberEntries)
{
    struct TeamRecorder : DictionaryTeamApi {
        std::vector<std::pair<std::int16_t, std::int32_t>> records;
        void AddChangeRec(std::int16_t code, std::int32_t id) override { records.emplace_back(code, id); }
        void FreezeForOthers() override {}
    };
    // Replaces the fixture's dictionary with a team one while no dialog is open, so nothing points
    // to the old one.
    doc = std::make_unique<TDataDoc>("TDIC");
    doc->SetNewDocumentDefaults();
    TeamRecorder team;
    doc->SetTeamApi(&team);
    add("Order", entrykind::Class);
    TEditClassDlog &d = open("Order");
    type(kOperationKind, "run");
    d.NewMember(kOperationKind);
    const std::int32_t id = doc->FindEntryID("Order.run");
    ASSERT_NE(id, 0);
    // The new entry must be recorded under code 1. The pair is searched for among the records, so
    // others beside it do no harm.
    EXPECT_NE(std::find(team.records.begin(), team.records.end(), std::make_pair(std::int16_t(1), id)),
              team.records.end());
    // The recorder is a local and is gone before TearDown runs. The dialog is closed and the
    // dictionary let go of the recorder while it still exists.
    dialog.reset();
    doc->SetTeamApi(nullptr);
}

// The simple entity dialog ---------------------------------------------------------------------------

TEST_F(ClassDialogTest, EntityAttributesWithANamespacePrefix)
{
    doc->fDefaults.PreferAttributeEntries = true;
    add("Sales:Order", entrykind::Entity);
    TEditEntityDlog &d = openEntity("Sales:Order");
    // The field starts with the entity's namespace as a prefix. Pressing New with nothing typed
    // after it adds neither a name nor an entry.
    EXPECT_EQ(d.AttributeEdit->currentText(), "Sales:");
    d.NewAttribute();
    EXPECT_TRUE(d.AttributeNames().empty());
    EXPECT_TRUE(entry("Sales:Order")->Composition.empty());

    d.AttributeEdit->setEditText("Sales:total");
    d.NewAttribute();
    // An entity lists its attributes under their plain names. The entity's own name is not put in
    // front, as a class does with Order'id.
    EXPECT_EQ(entry("Sales:Order")->Composition, "Sales:total");
    // A C++ dictionary still gives a data model attribute its SQL type.
    EXPECT_EQ(entry("Sales:total")->Definition, "#SQLDetails\rDataType: INTEGER\r##");
}

TEST_F(ClassDialogTest, EntityPicksAnExistingAttributeAndRemovesWithAQuestion)
{
    doc->fDefaults.PreferAttributeEntries = true;
    add("Order", entrykind::Entity);
    add("Customer", entrykind::Entity, "id");
    add("id", entrykind::Attribute, {}, "shared");
    TEditEntityDlog &d = openEntity("Order");
    // The list offers attributes that exist already, here one used by Customer. Picking it shares
    // the entry and leaves its definition as it was.
    ASSERT_NE(d.AttributeEdit->findText("id"), -1);
    d.PickAttribute("id");
    EXPECT_EQ(entry("Order")->Composition, "id");
    EXPECT_EQ(entry("id")->Definition, "shared");

    // The question concerns the attribute's entry, not its place in the entity. After No the name
    // is gone from Order, but the entry remains and Customer still lists it. It is asked although
    // ConfirmDeletes is off.
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    d.SelectAttribute(1);
    d.RemoveSelectedAttribute();
    EXPECT_TRUE(asked(boxes, 2607));
    EXPECT_NE(doc->FindEntryID("id"), 0);
    EXPECT_TRUE(entry("Order")->Composition.empty());
    EXPECT_EQ(entry("Customer")->Composition, "id");

    // Insert in the field adds what it holds; Delete removes the selected attribute.
    d.AttributeEdit->setEditText("code");
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(d.AttributeEdit->lineEdit(), &insert);
    EXPECT_EQ(entry("Order")->Composition, "code");
    d.SelectAttribute(1);
    // Here the answer is Yes, so the entry code goes as well as the name in the entity.
    ScriptedMessageBoxes yes({BoxAnswer::Yes});
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(d.AttributeEdit->lineEdit(), &del);
    EXPECT_TRUE(entry("Order")->Composition.empty());
    EXPECT_EQ(doc->FindEntryID("code"), 0);
}

TEST_F(ClassDialogTest, EntityRenameOfAnAttributeAndDoneKeepTheOtherDetails)
{
    add("Order", entrykind::Entity, "*no",
        "#GeneralDetails\rStereotype: table\r##\r#C++Details\rDataType: rec\rConstraint: c\r##");
    add("no", entrykind::Attribute);
    add("Report", 0x1, {}, "uses no");
    TEditEntityDlog &d = openEntity("Order");
    d.SelectAttribute(1);
    EXPECT_EQ(d.AttributeEdit->currentText(), "*no");
    // The mark is typed again along with the new name. It goes back into the entity's text, while
    // the entry is named plain "number".
    d.AttributeEdit->setEditText("*number");
    d.CommitEdits(d.OKBtn);
    EXPECT_EQ(entry("Order")->Composition, "*number");
    EXPECT_NE(doc->FindEntryID("number"), 0);
    // Free text in other entries is left alone here, unlike the class dialog's rename of an
    // operation or event.
    EXPECT_EQ(entry("Report")->Definition, "uses no");

    // Another entry's details parsed meanwhile (as a detail dialog does) do not leak into Done.
    ParseEntryDetails(*doc, doc->FindEntryID("number"));
    d.DescriptionEdit->setText("orders");
    d.OKBtnClick();
    // The entity dialog keeps the stored stereotype and data type when Done is pressed, where the
    // class dialog drops the data type it does not show.
    EXPECT_EQ(detail("Order", 1), "orders");
    EXPECT_EQ(detail("Order", 2), "table");
    EXPECT_EQ(detail("Order", 41), "rec");
}

// Through the dispatcher, as the dictionary window's Details opens it ------------------------------------

TEST_F(ClassDialogTest, DetailsOpensTheClassDialogWhichAddsMembersAndRenames)
{
    // Clears the slots and then registers the real parts, so the request below finds the class
    // dialog through the dispatcher instead of being given one.
    ResetDocumentSlots();
    RegisterDictionaryParts();
    RegisterEntryDialogsParts();
    doc->fDefaults.PreferAttributeEntries = true;
    add("Order", entrykind::Class);
    bool driven = false;
    // ShowEntryDetails blocks while the dialog is open, so the steps are queued beforehand and run
    // in the dialog's own event loop. A failed ASSERT leaves just this lambda; driven shows
    // whether it got to its end.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TEditClassDlog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->Page(kAttributeKind).Edit->setText("total");
        d->Page(kAttributeKind).NewBtn->click();
        d->PageControl->setCurrentWidget(d->Page(kOperationKind).Page);
        d->Page(kOperationKind).Combo->setEditText("submit");
        d->Page(kOperationKind).NewBtn->click();
        // Ticking the rename box asks first. The scripted Yes unlocks the name field, and Done
        // then commits the new name and closes the dialog.
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        d->RenameClassCheckBox->click();
        d->NameEdit->setText("Purchase");
        d->DoneBtn->click();
        driven = true;
    });
    EXPECT_TRUE(ShowEntryDetails(*doc, doc->FindEntryID("Order")));
    EXPECT_TRUE(driven);
    EXPECT_EQ(doc->FindEntryID("Order"), 0);
    ASSERT_NE(doc->FindEntryID("Purchase"), 0);
    EXPECT_EQ(entry("Purchase")->Composition, "Purchase'total");
    // "Purchase.submit" and its line end make 16 characters. What follows them in the text is not
    // compared.
    EXPECT_EQ(entry("Purchase")->Definition.substr(0, 16), "Purchase.submit\r");
    EXPECT_NE(doc->FindEntryID("Purchase'total"), 0);
    // The default details given to the new operation came through the class rename unchanged.
    EXPECT_NE(entry("Purchase.submit")->Definition.find("DataType: void"), std::string::npos);
}

} // namespace class_dialog_test
