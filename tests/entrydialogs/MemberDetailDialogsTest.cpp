// The attribute, operation and property/event detail dialogs: what each stores from its controls,
// the Custom and Notes pages, stepping through a class's members, and the way a user reaches them.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/members/AttributeDetailDialogs.h"
#include "dictionary/details/DetailFields.h"
#include "entrydialogs/members/OperationDetailDialogs.h"
#include "entrydialogs/members/TPropEventDtlDlg.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/TMemberPreviousNext.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace member_detail_dialogs_test {

namespace df = detailfield;

// Registers one dictionary as the current one, so that the dialogs can be used in two ways:
// directly, through Init and OKBtnClick without being shown, or through the commands a user gives,
// with a DialogScript driving the modal dialogs. Results are read back from the entry's text.
class MemberDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CurrentLanguage belongs to the whole program and decides which language section a dialog
        // reads and writes; the tests change it freely, so TearDown puts it back.
        savedLanguage = CurrentLanguage;
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>();
        FindFreeDictionarySlot();
        // With doc in a slot, CurrentDictionary() returns it, which the diagram's links and the
        // paste template command depend on.
        RegisterDictionarySlot(doc.get(), nullptr);
        // The option outlives a dialog and even a test, and one test switches it off, so it is set
        // both here and in TearDown.
        SetPreviousNextSaveOption(true);
    }
    void TearDown() override
    {
        doc.reset();
        ResetDocumentSlots();
        ResetDictionaryCommandHooks();
        ResetAllHooks();
        RuntimeDictionaryServices::Replace({});
        DiagramLinkHooks = DiagramLinkServices{};
        CurrentLanguage = savedLanguage;
        SetPreviousNextSaveOption(true);
    }

    // Without a kind the entry keeps the type that AddEntry gave it.
    TDDEntry *entry(const std::string &name, const char *kind = nullptr)
    {
        TDDEntry *e = doc->AddEntry(name);
        if (kind)
            e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        return e;
    }
    // A class with three attributes and, written plainly, three operations.
    void account()
    {
        // The class text holds the members' order, which Up and Down follow. Attributes stand in
        // the composition with the class name in front; operations stand in the definition without
        // it. The third operation has the class's own name, which makes it the constructor.
        TDDEntry *cls = entry("Account", "CLASS");
        cls->Composition = "Account'id +\rAccount'owner +\rAccount'total";
        cls->Definition = "open\rclose\rAccount";
        for (const char *a : {"Account'id", "Account'owner", "Account'total"})
            entry(a, "ATTRIBUTE");
        for (const char *o : {"Account.open", "Account.close", "Account.Account"})
            entry(o, "OPERATION");
    }
    // Looks the entry up by name at each call, so a test needs to keep no number.
    std::int32_t id(const std::string &name) const { return doc->FindEntryID(name); }
    // Parsing fills the dictionary's one set of detail buffers, replacing what was there. Reading
    // a field this way therefore shows what was written to the entry, not what a dialog left in
    // the buffers.
    std::string detail(const std::string &name, int number)
    {
        ParseEntryDetails(*doc, id(name));
        return doc->GetDetailValue(number);
    }
    // Drops the found flag; the test that has to tell a missing section from an empty one calls
    // GetEntrySection itself.
    std::string notes(const std::string &name) const
    {
        bool found = false;
        return GetEntrySection(*doc, id(name), "Notes", found);
    }

    std::int16_t savedLanguage = 1;
    std::unique_ptr<TDataDoc> doc;
};

// Drives the modal dialogs a command shows: each new dialog gets the next step, which must close it.
class DialogScript {
public:
    using Step = std::function<void(TMemberDetailDlg &)>;
    // The script must exist before the command is called, as the command blocks until its dialogs
    // are closed. The timer keeps firing inside their event loops and stops when the script is
    // destroyed.
    explicit DialogScript(std::vector<Step> steps) : fSteps(std::move(steps))
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] { poll(); });
        fTimer.start(5);
    }
    // Gets one line for each dialog met, so its size also tells how many dialogs the command
    // showed.
    std::vector<std::string> captions;
    // The page each dialog was on when it was met, before its step changed anything.
    std::vector<int> pages;

private:
    // Finds the dialog on top and hands it to the next step. The property "scripted" marks a
    // dialog already served, so later ticks pass over it. It sits on the dialog itself, so the
    // dialog opened for the next member comes without it.
    void poll()
    {
        auto *dialog = qobject_cast<TMemberDetailDlg *>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("scripted").toBool())
            return;
        // Set before the step runs, because a step that starts an event loop of its own would let
        // the timer come back here for the same dialog.
        dialog->setProperty("scripted", true);
        captions.push_back(dialog->windowTitle().toStdString());
        pages.push_back(dialog->PageControl->currentIndex());
        // The position moves on before the step is called, so a dialog opened during a step gets
        // the following one. Dialogs beyond the last step are rejected, so the test fails on its
        // count and does not hang.
        if (fNext < fSteps.size())
            fSteps[fNext++](*dialog);
        else
            dialog->reject();
    }
    std::vector<Step> fSteps;
    std::size_t fNext = 0;
    QTimer fTimer;
};

// A plain function, so that it can be called from a step and can also stand as a step itself.
void clickDown(TMemberDetailDlg &d)
{
    d.DownBtn->click();
}

// Attribute dialogs -----------------------------------------------------------------------------------

TEST_F(MemberDialogs, AttributeDialogsStoreTheirControlsAsTheirTablesSay)
{
    // One row tells which dialog to make, what its section holds beforehand, which controls to
    // change and which fields must come out. Fields not listed in expected are not checked.
    struct Case {
        const char *what;
        std::int16_t language;
        std::string storedBefore; // the language section's lines before the dialog
        std::function<std::unique_ptr<TMemberDetailDlg>()> make;
        std::function<void(TMemberDetailDlg &)> edit;
        std::vector<std::pair<int, std::string>> expected;
    };
    // Builds a section as the entry's text holds it: for language 1 and the line "Access: private"
    // it gives "#C++Details", that line and "##", all separated by carriage returns.
    const auto section = [](std::int16_t language, const std::string &lines) {
        return "#" + LanguageDetailsName(language) + "Details\r" + lines + "##";
    };
    const std::vector<Case> cases = {
        {"C++ private static const int",
         1,
         "",
         [] { return std::make_unique<TCPlusAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &c = static_cast<TCPlusAttrIntf &>(d);
             c.DataTypeEdit->setEditText("int");
             // The list counts from 0, and its third line is stored in small letters as "private".
             c.AccessListBox->setCurrentIndex(2);
             c.StaticCheckBox->setChecked(true);
             c.ConstCheckBox->setChecked(true);
         },
         {{df::DataType, "int"}, {df::Access, "private"}, {df::Qualify, "static,const"}}},
        {"C++ access in another case is not recognised",
         1,
         "Access: Private\rQualify: extern,auto\r",
         [] { return std::make_unique<TCPlusAttrIntf>(); },
         [](TMemberDetailDlg &d) { EXPECT_EQ(d.AccessListBox->currentText(), "Public"); },
         {{df::Access, "public"}, {df::Qualify, "auto,extern"}}},
        {"Java qualifiers, initial value and dimensions",
         3,
         "",
         [] { return std::make_unique<TJavaAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &j = static_cast<TJavaAttrIntf &>(d);
             // With nothing stored, the Java list starts on "default", and OK writes that word
             // out.
             EXPECT_EQ(j.AccessListBox->currentText(), "default");
             j.StaticCheckBox->setChecked(true);
             j.FinalCheckBox->setChecked(true);
             // The value and the dimension are not fields of their own: they are appended to the
             // qualifiers as "initial:10" and "arraydim:2", after the plain words.
             j.InitialEdit->setText("10");
             j.ArrayDimSpinEdit->setValue(2);
         },
         {{df::Access, "default"}, {df::Qualify, "static,final,initial:10,arraydim:2"}}},
        {"Java initial value read back up to its comma",
         3,
         "Access: private\rQualify: volatile,initial:f(1,2)\r",
         [] { return std::make_unique<TJavaAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &j = static_cast<TJavaAttrIntf &>(d);
             // Commas separate the items of the list, so "initial:f(1,2)" ends at its first comma
             // and the rest matches no known item. OK then stores the shorter text.
             EXPECT_EQ(j.InitialEdit->text(), "f(1");
             EXPECT_TRUE(j.VolatileCheckBox->isChecked());
             EXPECT_EQ(j.ArrayDimSpinEdit->value(), 0);
         },
         {{df::Access, "private"}, {df::Qualify, "volatile,initial:f(1"}}},
        {"Delphi published property",
         2,
         "",
         [] { return std::make_unique<TStdAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &s = static_cast<TStdAttrIntf &>(d);
             EXPECT_EQ(s.AccessListBox->count(), 5);
             EXPECT_EQ(s.AccessListBox->currentText(), "Public");
             // The first of the five lines is Published, although the list opens on Public.
             s.AccessListBox->setCurrentIndex(0);
             s.DataTypeEdit->setEditText("Integer");
             // Checking the box puts ": " in front of the data type, and that text is stored with
             // it.
             s.PropertyCheckBox->click();
             EXPECT_EQ(s.DataTypeEdit->currentText(), ": Integer");
         },
         {{df::Access, "published"}, {df::Qualify, "property"}, {df::DataType, ": Integer"}}},
        {"Delphi Property checked and cleared again",
         2,
         "DataType: Word\rQualify: property\r",
         [] { return std::make_unique<TStdAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &s = static_cast<TStdAttrIntf &>(d);
             EXPECT_TRUE(s.PropertyCheckBox->isChecked());
             // The box starts checked, so three clicks leave it clear. The prefix is added by the
             // second click and taken away by the third, which leaves "Word" as it was.
             s.PropertyCheckBox->click();
             s.PropertyCheckBox->click();
             s.PropertyCheckBox->click();
         },
         {{df::DataType, "Word"}, {df::Qualify, ""}}},
        {"Visual Basic offers Public and Private",
         5,
         "Access: protected\r",
         [] { return std::make_unique<TStdAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &s = static_cast<TStdAttrIntf &>(d);
             // "protected" is not among the two lines offered for this language, so a line has to
             // be chosen; the second is Private.
             EXPECT_EQ(s.AccessListBox->count(), 2);
             EXPECT_TRUE(s.PropertyCheckBox->isHidden());
             s.AccessListBox->setCurrentIndex(1);
         },
         {{df::Access, "private"}}},
        {"Fortran keeps access and qualifiers as stored",
         9,
         "Access: weird\rQualify: x,y:1\r",
         [] { return std::make_unique<TStdAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             // A control that is hidden must not write its own state: the odd access word and
             // qualifiers come back unchanged although the data type is edited.
             EXPECT_TRUE(d.AccessListBox->isHidden());
             d.DataTypeEdit->setEditText("REAL");
         },
         {{df::Access, "weird"}, {df::Qualify, "x,y:1"}, {df::DataType, "REAL"}}},
        {"SQL column",
         8,
         "",
         [] { return std::make_unique<TSQLAttrIntf>(); },
         [](TMemberDetailDlg &d) {
             auto &s = static_cast<TSQLAttrIntf &>(d);
             EXPECT_TRUE(s.StereotypesButton->isHidden());
             s.DataTypeEdit->setEditText("VARCHAR(20)");
             s.DefaultEdit->setText("'x'");
             s.ComputedEdit->setText("a+b");
             s.ConstraintEdit->setEditText("CHECK (v > 0)");
             s.ColumnNameEdit->setText("OWNER_NAME");
             // The two boxes share the Qualify field, in the order descending, notnull; the edits
             // above each have a field of their own.
             s.DescendingCheckBox->setChecked(true);
             s.NotNullCheckBox->setChecked(true);
         },
         {{df::Default, "'x'"},
          {df::Computed, "a+b"},
          {df::Constraint, "CHECK (v > 0)"},
          {df::Physical, "OWNER_NAME"},
          {df::Qualify, "descending,notnull"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the dialog is made, since the language decides which controls appear and
        // which section is read.
        CurrentLanguage = c.language;
        // Matters to the SQL column: its name and its "not null" box are hidden without the
        // enhanced model, as the next test shows.
        doc->fDefaults.EnhancedDataModel = true;
        // The case's index makes the name, "Account'0", "Account'1" and so on, so no case reads
        // what another has stored.
        TDDEntry *e = entry(std::string("Account'") + std::to_string(&c - cases.data()), "ATTRIBUTE");
        if (!c.storedBefore.empty())
            e->Definition = section(c.language, c.storedBefore);
        auto dialog = c.make();
        dialog->Init(*doc, e->ID);
        c.edit(*dialog);
        dialog->OKBtnClick();
        for (const auto &[number, value] : c.expected)
            EXPECT_EQ(detail(e->Name, number), value) << "field " << number;
    }
}

TEST_F(MemberDialogs, SqlColumnWithoutEnhancedModelKeepsWhatItHides)
{
    CurrentLanguage = 8;
    doc->fDefaults.EnhancedDataModel = false;
    TDDEntry *e = entry("Orders'total", "ATTRIBUTE");
    // Two of the stored values belong to controls that are hidden here, and the stereotype has
    // none at all. OK rewrites the sections for the new default and has to carry all three over.
    e->Definition = "#GeneralDetails\rStereotype: money\r##\r#SQLDetails\rPhysical: TOT\rQualify: notnull\r##";
    TSQLAttrIntf dialog;
    dialog.Init(*doc, e->ID);
    EXPECT_TRUE(dialog.ColumnNameEdit->isHidden());
    EXPECT_TRUE(dialog.NotNullCheckBox->isHidden());
    dialog.DefaultEdit->setText("0");
    dialog.OKBtnClick();
    EXPECT_EQ(detail(e->Name, df::Physical), "TOT");
    EXPECT_EQ(detail(e->Name, df::Qualify), "notnull");
    EXPECT_EQ(detail(e->Name, df::Default), "0");
    EXPECT_EQ(detail(e->Name, df::Stereotype), "money") << "the column dialog has no stereotype to store";
}

TEST_F(MemberDialogs, AnEntryWithoutDetailsGetsAllThreeSectionsOnOk)
{
    CurrentLanguage = 1;
    TDDEntry *e = entry("Account'id", "ATTRIBUTE");
    TCPlusAttrIntf dialog;
    dialog.Init(*doc, e->ID);
    // An entry with no text opens with empty fields and gives no error; OK then writes the headers
    // although there is no value to put under them.
    EXPECT_EQ(dialog.DataTypeEdit->currentText(), "");
    EXPECT_EQ(dialog.StereoTypeLabel->text(), "");
    dialog.OKBtnClick();
    for (const char *header : {"#GeneralDetails\r", "#UserDetails\r", "#C++Details\r"})
        EXPECT_NE(e->Definition.find(header), std::string::npos) << header;
}

// Operation dialogs ---------------------------------------------------------------------------------

TEST_F(MemberDialogs, CPlusQualifierRulesClearTheRefusedBoxesAndSaySo)
{
    // Each case checks boxes that do not go together and expects the refused ones to be cleared,
    // the remaining ones to be stored and one message to be shown.
    CurrentLanguage = 1;
    account();
    struct Case {
        const char *what;
        // Object names of the boxes, so that a case can name any combination; they are looked up
        // with findChild.
        std::vector<const char *> checked;
        bool constructor;
        std::string stored;
    };
    // Pure virtual wins over virtual and inline, virtual over static, and const over friend. A
    // constructor loses virtual but keeps register, since that conflict lies with the member and
    // not with another box.
    const Case cases[] = {
        {"virtual with pure virtual", {"VirtualCheckBox", "PureVirtualCheckBox"}, false, "purevirtual"},
        {"static with virtual", {"StaticCheckBox", "VirtualCheckBox"}, false, "virtual"},
        {"friend with const", {"FriendCheckBox", "ConstCheckBox"}, false, "const"},
        {"inline with pure virtual", {"InlineCheckBox", "PureVirtualCheckBox"}, false, "purevirtual"},
        {"virtual constructor", {"VirtualCheckBox", "RegisterCheckBox"}, true, "register"},
        {"virtual, pure virtual and inline",
         {"VirtualCheckBox", "PureVirtualCheckBox", "InlineCheckBox"},
         false,
         "purevirtual"},
        {"a valid list is left alone",
         {"StaticCheckBox", "InlineCheckBox", "PascalCheckBox"},
         false,
         "static,inline,pascal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count starts from zero.
        ScriptedMessageBoxes boxes;
        const std::string name = c.constructor ? "Account.Account" : "Account.open";
        TCPlusOperIntfDlog dialog;
        // The two flags say destructor and constructor, in that order; they come from the caller
        // and decide whether a data type is offered.
        dialog.Init(*doc, name, false, c.constructor, id(name));
        // The cases share an entry, so Init has checked the boxes stored by the case before; they
        // are cleared first.
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            box->setChecked(false);
        for (const char *box : c.checked)
            dialog.findChild<QCheckBox *>(box)->setChecked(true);
        dialog.OKBtnClick();
        EXPECT_EQ(detail(name, df::Qualify), c.stored);
        const bool refused = c.stored != "static,inline,pascal";
        // Three boxes in conflict still bring a single message, not one for each pair.
        ASSERT_EQ(boxes.count(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_NE(boxes.last().text.find("invalid combination"), std::string::npos);
        }
    }
}

TEST_F(MemberDialogs, OperationDataTypesOfConstructorsDestructorsAndEmptyTypes)
{
    account();
    // The account has no destructor of its own, and the second dialog below needs one.
    entry("Account.~Account", "OPERATION");
    CurrentLanguage = 1;
    {
        TCPlusOperIntfDlog dialog;
        dialog.Init(*doc, "Account.Account", false, true, id("Account.Account"));
        EXPECT_TRUE(dialog.DataTypeEdit->isHidden());
        EXPECT_TRUE(dialog.TypesBtn->isHidden());
        // The hidden data type must be stored as empty: the "void" given to ordinary C++
        // operations does not reach a constructor.
        dialog.OKBtnClick();
        EXPECT_EQ(detail("Account.Account", df::DataType), "");
    }
    {
        TCPlusOperIntfDlog dialog;
        dialog.Init(*doc, "Account.~Account", true, false, id("Account.~Account"));
        EXPECT_TRUE(dialog.DataTypeEdit->isHidden());
    }
    {
        TCPlusOperIntfDlog dialog;
        dialog.Init(*doc, "Account.open", false, false, id("Account.open"));
        EXPECT_FALSE(dialog.DataTypeEdit->isHidden());
        // Nothing is stored for this operation, so the word is supplied by the dialog.
        EXPECT_EQ(dialog.DataTypeEdit->currentText(), "void");
        EXPECT_EQ(dialog.windowTitle(), "Operation Details: Account.open");
    }
    // The generic dialog says "void" for C++ only.
    CurrentLanguage = 2;
    {
        TStdOperIntfDlog dialog;
        dialog.Init(*doc, "Account.open", false, false, id("Account.open"));
        EXPECT_EQ(dialog.DataTypeEdit->currentText(), "");
        EXPECT_TRUE(dialog.TemplateParametersEdit->isHidden());
    }
    CurrentLanguage = 3;
    {
        TJavaOperIntfDlog dialog;
        dialog.Init(*doc, "Account.Account", false, true, id("Account.Account"));
        EXPECT_TRUE(dialog.DataTypeEdit->isHidden());
    }
}

TEST_F(MemberDialogs, PascalMessageAndJavaThrowsAreTheLastItems)
{
    account();
    CurrentLanguage = 2;
    struct Message {
        const char *text;
        const char *stored;
    };
    // An empty message text still stores "message:", because the box is checked; the text after
    // the colon may be missing.
    for (const Message &m : {Message{"WM_PAINT", "virtual,message:WM_PAINT"}, Message{"", "virtual,message:"}}) {
        TStdOperIntfDlog dialog;
        dialog.Init(*doc, "Account.open", false, false, id("Account.open"));
        EXPECT_FALSE(dialog.QualificationGroupBox->isHidden());
        dialog.VirtualCheckBox->setChecked(true);
        dialog.MessageCheckBox->setChecked(true);
        dialog.MessageEdit->setText(m.text);
        dialog.OKBtnClick();
        EXPECT_EQ(detail("Account.open", df::Qualify), m.stored);
        // A second dialog reads the stored list, which shows that the box and its text both
        // survive the way there and back, even when the text is empty.
        TStdOperIntfDlog again;
        again.Init(*doc, "Account.open", false, false, id("Account.open"));
        EXPECT_TRUE(again.MessageCheckBox->isChecked());
        EXPECT_EQ(again.MessageEdit->text(), m.text);
    }

    CurrentLanguage = 3;
    TJavaOperIntfDlog java;
    java.Init(*doc, "Account.close", false, false, id("Account.close"));
    // The boxes are checked in one order and stored in another: the list follows the dialog's
    // fixed order, with throws and arraydim behind the plain words.
    java.SynchronizedCheckBox->setChecked(true);
    java.AbstractCheckBox->setChecked(true);
    java.ThrowsEdit->setText("IOException");
    java.ArrayDimSpinEdit->setValue(1);
    // The second line of the list is Public; the first is the Java default.
    java.AccessListBox->setCurrentIndex(1);
    java.OKBtnClick();
    EXPECT_EQ(detail("Account.close", df::Qualify), "abstract,synchronized,throws:IOException,arraydim:1");
    EXPECT_EQ(detail("Account.close", df::Access), "public");
    TJavaOperIntfDlog again;
    again.Init(*doc, "Account.close", false, false, id("Account.close"));
    EXPECT_EQ(again.ThrowsEdit->text(), "IOException");
    EXPECT_EQ(again.ArrayDimSpinEdit->value(), 1);
}

TEST_F(MemberDialogs, JavaListsKeepTheirLastItemsWhateverIsTyped)
{
    account();
    CurrentLanguage = 3;
    TJavaAttrIntf attribute;
    attribute.Init(*doc, id("Account'id"));
    // With all boxes checked the list is as long as the words can make it before the typed text is
    // added.
    for (QCheckBox *box : attribute.findChildren<QCheckBox *>())
        box->setChecked(true);
    // Longer than the 250 characters a list may hold. The typed text has to give way, because
    // cutting the end of the list would lose the dimension.
    attribute.InitialEdit->setText(QString(300, 'x'));
    attribute.ArrayDimSpinEdit->setValue(9);
    attribute.OKBtnClick();
    const std::string list = detail("Account'id", df::Qualify);
    // ",arraydim:9" is 11 characters long, so this compares exactly the end of the list.
    EXPECT_EQ(list.substr(list.size() - 11), ",arraydim:9");
    EXPECT_LE(list.size(), 250u);

    TJavaOperIntfDlog operation;
    operation.Init(*doc, "Account.open", false, false, id("Account.open"));
    for (QCheckBox *box : operation.findChildren<QCheckBox *>())
        box->setChecked(true);
    operation.ThrowsEdit->setText(QString(300, 'E'));
    operation.ArrayDimSpinEdit->setValue(9);
    operation.OKBtnClick();
    const std::string throws = detail("Account.open", df::Qualify);
    EXPECT_EQ(throws.substr(throws.size() - 11), ",arraydim:9");
    // rfind with position 0 looks at the start alone, so the result 0 means that the list begins
    // with these words.
    EXPECT_EQ(throws.rfind("abstract,static,final,native,synchronized,throws:EEE", 0), 0u);
}

TEST_F(MemberDialogs, ArrayDimensionsThatAreNoNumberCountAsNone)
{
    struct Case {
        const char *stored;
        int shown;
    };
    // Leading digits count and the rest is ignored, so "2b" gives 2. Text without leading digits
    // gives 0, and 99 is brought down to 9, the highest value shown.
    for (const Case &c : {Case{"3", 3}, Case{"", 0}, Case{"x", 0}, Case{"2b", 2}, Case{"99", 9}})
        EXPECT_EQ(ArrayDimensionOf(c.stored), c.shown) << c.stored;
}

TEST_F(MemberDialogs, ModuleShowsModuleCaptionNoSteppingAndStoresItsLanguage)
{
    CurrentLanguage = 2;
    // A module belongs to no class, so there is no neighbour to step to: the two buttons and the
    // save box are hidden, not just disabled.
    TDDEntry *m = entry("Startup", "MODULE");
    TStdOperIntfDlog dialog;
    dialog.Init(*doc, "Startup", false, false, m->ID);
    EXPECT_TRUE(dialog.windowTitle().startsWith("Module Details: "));
    EXPECT_TRUE(dialog.UpBtn->isHidden());
    EXPECT_TRUE(dialog.DownBtn->isHidden());
    EXPECT_TRUE(dialog.SavePreviousNextCheckBox->isHidden());
    dialog.OKBtnClick();
    // The test chose no language in the dialog; the stored name is that of CurrentLanguage 2.
    EXPECT_EQ(detail("Startup", df::Language), "Delphi");
}

TEST_F(MemberDialogs, NewOverrideOpensWithTheInheritedDetails)
{
    TDDEntry *base = entry("Shape", "CLASS");
    base->Definition = "draw";
    TDDEntry *derived = entry("Circle", "CLASS");
    // The composition line "^ Shape" makes Shape the parent, which is how the dialog finds the
    // operation of the same name to copy from.
    derived->Composition = "^ Shape";
    derived->Definition = "draw";
    entry("Shape.draw", "OPERATION");
    entry("Circle.draw", "OPERATION");
    // Runs once for C++ and once for Delphi, whose dialogs treat the inherited qualifier
    // differently.
    for (std::int16_t language : {std::int16_t(1), std::int16_t(2)}) {
        CurrentLanguage = language;
        doc->EntryAt(id("Shape.draw"))->Definition = "#" + LanguageDetailsName(language)
                                                     + "Details\rDataType: bool\rArguments: int x\rAccess: "
                                                       "protected\rQualify: virtual\r##";
        // The first round has stored details here; they are removed because the inherited ones are
        // shown for an operation that has none of its own.
        doc->EntryAt(id("Circle.draw"))->Definition.clear();
        if (language == 1) {
            TCPlusOperIntfDlog dialog;
            dialog.Init(*doc, "Circle.draw", false, false, id("Circle.draw"));
            EXPECT_EQ(dialog.DataTypeEdit->currentText(), "bool");
            EXPECT_EQ(dialog.ArgumentsEdit->text(), "int x");
            EXPECT_EQ(dialog.AccessListBox->currentText(), "Protected");
            // Type, arguments and access are taken over, but virtual is not, so the C++ override
            // stores an empty qualifier list.
            EXPECT_FALSE(dialog.VirtualCheckBox->isChecked());
            dialog.OKBtnClick();
            EXPECT_EQ(detail("Circle.draw", df::Qualify), "");
        } else {
            TStdOperIntfDlog dialog;
            dialog.Init(*doc, "Circle.draw", false, false, id("Circle.draw"));
            EXPECT_EQ(dialog.ArgumentsEdit->text(), "int x");
            // In Delphi the inherited virtual turns into override in the new operation.
            EXPECT_TRUE(dialog.OverrideCheckBox->isChecked());
            EXPECT_FALSE(dialog.VirtualCheckBox->isChecked());
            dialog.OKBtnClick();
            EXPECT_EQ(detail("Circle.draw", df::Qualify), "override");
        }
        EXPECT_EQ(detail("Circle.draw", df::Arguments), "int x");
        EXPECT_EQ(detail("Shape.draw", df::Qualify), "virtual") << "the inherited operation is not touched";
    }
}

// The skeleton ---------------------------------------------------------------------------------------

TEST_F(MemberDialogs, CustomPageShowsTheTemplateFieldsWithTheirSizes)
{
    CurrentLanguage = 1;
    TDDEntry *e = entry("Account'id", "ATTRIBUTE");
    TDDEntry *plain = entry("Account'owner", "ATTRIBUTE");
    doc->fState.EnableTemplates = true;
    // Index 1 is template number 2, the number that WhichTemplate returns below; 0 is kept for "no
    // template fits".
    DetailTemplateType &t = doc->fState.DetailTemplate[1];
    t.Types = static_cast<std::int32_t>(EntryKindBit("ATTRIBUTE"));
    // Slot 1 is left unnamed between two named ones, to show that its row is hidden while the
    // later rows keep their places.
    t.Fields[0] = {"Unit", 8};
    t.Fields[2] = {"Elevenchars", 30};
    t.Fields[3] = {"Owner", 0};
    // The section has a value for two of the three named fields. "Owner" is not touched by the
    // test and must still be there after OK.
    e->Definition = "#UserDetails\rUnit: kg\rOwner: Ann\r##";
    {
        TCPlusAttrIntf dialog;
        dialog.Init(*doc, e->ID);
        EXPECT_EQ(dialog.WhichTemplate(), 2);
        EXPECT_FALSE(dialog.FieldEdit[0]->isHidden());
        EXPECT_EQ(dialog.FieldLabel[0]->text(), "Unit:");
        EXPECT_EQ(dialog.FieldEdit[0]->text(), "kg");
        EXPECT_EQ(dialog.FieldEdit[0]->maxLength(), 8);
        EXPECT_TRUE(dialog.FieldEdit[1]->isHidden());
        EXPECT_EQ(dialog.FieldLabel[2]->text(), "Elevenchars") << "cut to 11 characters, without the colon";
        EXPECT_EQ(dialog.FieldEdit[3]->maxLength(), 250) << "no size of its own: what a value holds";
        for (int n = 4; n < 10; ++n)
            EXPECT_TRUE(dialog.FieldEdit[std::size_t(n)]->isHidden());
        // The size applies to setText as well, so the eleven characters are cut to the first
        // eight.
        dialog.FieldEdit[0]->setText("a long text");
        EXPECT_EQ(dialog.FieldEdit[0]->text(), "a long t");
        dialog.FieldEdit[2]->setText("tall");
        dialog.OKBtnClick();
    }
    ParseEntryDetails(*doc, e->ID);
    // The buffers count from 1 and the dialog's rows from 0: row 0 is Custom[1] and row 2 is
    // Custom[3].
    EXPECT_EQ(doc->fDetailBuffers.Custom[1], "a long t");
    EXPECT_EQ(doc->fDetailBuffers.Custom[3], "tall");
    EXPECT_EQ(doc->fDetailBuffers.Custom[4], "Ann");

    // No template fits: an empty Custom page, and OK changes no custom value.
    doc->fState.DetailTemplate[1].Types = 0;
    plain->Definition = "#UserDetails\rUnit: m\r##";
    TCPlusAttrIntf dialog;
    dialog.Init(*doc, plain->ID);
    EXPECT_EQ(dialog.WhichTemplate(), 0);
    for (QLineEdit *edit : dialog.FieldEdit)
        EXPECT_TRUE(edit->isHidden());
    // SaveCustomFields works on these shared buffers, so one is given a known value just before.
    // The text put into the hidden edit must not replace it.
    doc->fDetailBuffers.Custom[1] = "m";
    dialog.FieldEdit[0]->setText("changed");
    dialog.SaveCustomFields();
    EXPECT_EQ(doc->fDetailBuffers.Custom[1], "m");
}

TEST_F(MemberDialogs, NotesComeFromTheEntryOrTheTemplateOfItsKind)
{
    CurrentLanguage = 1;
    account();
    doc->SetTextTemplate(5, "attr", "Attribute notes\rline two");
    doc->SetTextTemplate(7, "oper", "Operation notes");
    // The setting is a list of template numbers whose second field serves attributes and whose
    // third serves operations: 5 and 7 here. The languages count from 0 in this array, so index 0
    // belongs to CurrentLanguage 1.
    doc->fLanguages[0].NotesTemplates = "1,5,7";

    TCPlusAttrIntf attribute;
    attribute.Init(*doc, id("Account'id"));
    EXPECT_EQ(attribute.Memo->toPlainText(), "Attribute notes\nline two");
    attribute.OKBtnClick();
    EXPECT_EQ(notes("Account'id"), "Attribute notes\rline two") << "the template text, unchanged, is stored";

    TCPlusOperIntfDlog operation;
    operation.Init(*doc, "Account.open", false, false, id("Account.open"));
    EXPECT_EQ(operation.Memo->toPlainText(), "Operation notes");

    // A property takes the operation template, too.
    TDDEntry *p = entry("Account$owner", "PROPERTY");
    TPropEventDtlDlg property;
    property.Init(*doc, p->ID);
    EXPECT_EQ(property.Memo->toPlainText(), "Operation notes");

    // Own notes win; a cleared memo removes them.
    SetEntrySection(*doc, id("Account'owner"), "Notes", "mine", false);
    TCPlusAttrIntf own;
    own.Init(*doc, id("Account'owner"));
    EXPECT_EQ(own.Memo->toPlainText(), "mine");
    own.Memo->clear();
    own.OKBtnClick();
    // Starts as true, so the check below passes only if the call itself reports the section as
    // missing.
    bool found = true;
    GetEntrySection(*doc, id("Account'owner"), "Notes", found);
    EXPECT_FALSE(found);
}

TEST_F(MemberDialogs, NotesTemplateNumbersOutsideTheSlotsNameNoTemplate)
{
    struct Case {
        const char *setting;
        int k;
        int number;
    };
    // Slots run from 1 to 100. An empty field, a word, a negative number or a missing field gives
    // 0. 65537 is there because it would turn into 1 if it were cut to 16 bits, and would then
    // name a real template.
    const Case cases[] = {{"1,5,7", 2, 5},   {"1,5,7", 3, 7}, {"", 2, 0},        {"1,,7", 2, 0}, {"1,x,7", 2, 0},
                          {"1,100", 2, 100}, {"1,101", 2, 0}, {"1,65537", 2, 0}, {"1,-3", 2, 0}, {"2", 3, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(TMemberDetailDlg::NotesTemplateNumber(c.setting, c.k), c.number) << c.setting << " field " << c.k;

    CurrentLanguage = 1;
    TDDEntry *e = entry("Account'id", "ATTRIBUTE");
    // The same rule seen through the dialog: number 150 is outside the slots, so the memo opens
    // empty.
    doc->fLanguages[0].NotesTemplates = "0,150,0";
    TCPlusAttrIntf dialog;
    dialog.Init(*doc, e->ID);
    EXPECT_EQ(dialog.Memo->toPlainText(), "");
}

TEST_F(MemberDialogs, PasteTemplateReplacesTheMemoOrTheSelection)
{
    CurrentLanguage = 1;
    TDDEntry *a = entry("Account'id", "ATTRIBUTE");
    TDDEntry *p = entry("Account$owner", "PROPERTY");
    doc->SetTextTemplate(3, "t", "TEMPLATE");
    // The paste command takes its template from the current dictionary, so the rest of the test
    // depends on this.
    ASSERT_EQ(CurrentDictionary(), doc.get());
    // Answers template 3 in place of the selection dialog, so nothing modal opens. TearDown resets
    // the hooks and so removes the answer.
    DictionaryCommandHooks.SelectTemplate.Replace([](TDictDoc &, int &number) {
        number = 3;
        return true;
    });
    // The attribute dialog replaces the whole memo.
    TCPlusAttrIntf attribute;
    attribute.Init(*doc, a->ID);
    attribute.Memo->setPlainText("keep this");
    // The command asks SelectTemplate for a number and puts that template's text into the memo;
    // here no selection is made and the whole text goes.
    attribute.CmdClick(857);
    EXPECT_EQ(attribute.Memo->toPlainText(), "TEMPLATE");

    // The property and event dialog replaces the selection only.
    TPropEventDtlDlg property;
    property.Init(*doc, p->ID);
    property.Memo->setPlainText("keep this");
    QTextCursor cursor = property.Memo->textCursor();
    // Positions 5 to 9 cover "this" in "keep this", so "keep " with its blank stays in front of
    // the pasted text.
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    property.Memo->setTextCursor(cursor);
    // Opening the menu is what sets the state of its actions, so it is called before they are
    // checked, with the selection already made.
    property.PopupMenu1Popup();
    for (QAction *action : property.NotesMenu()->actions()) {
        if (action->objectName() == "CutCmd" || action->objectName() == "PasteTemplateCmd") {
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    property.CmdClick(857);
    EXPECT_EQ(property.Memo->toPlainText(), "keep TEMPLATE");
}

TEST_F(MemberDialogs, PropertyAndEventCaptionsAndTheirFields)
{
    CurrentLanguage = 1;
    TDDEntry *p = entry("Account$owner", "PROPERTY");
    TDDEntry *ev = entry("Account-closed", "EVENT");
    TPropEventDtlDlg dialog;
    dialog.Init(*doc, p->ID);
    EXPECT_EQ(dialog.windowTitle(), "Property Details: Account$owner");
    EXPECT_TRUE(dialog.DataTypeEdit->isHidden());
    dialog.DescriptionEdit->setText("who holds it");
    dialog.StereoTypeLabel->setText("persistent");
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Account$owner", df::Describe), "who holds it");
    EXPECT_EQ(detail("Account$owner", df::Stereotype), "persistent");
    // The header is followed directly by the closing marks: this dialog writes the general fields
    // and leaves the language section empty.
    EXPECT_EQ(p->Definition.find("#C++Details\r##") != std::string::npos, true) << "no language field is set";

    // The same dialog is initialised a second time, so the caption must follow the new entry's
    // kind and not stay "Property".
    dialog.Init(*doc, ev->ID);
    EXPECT_EQ(dialog.windowTitle(), "Event Details: Account-closed");

    // The name has 8 + 150 + 6 = 164 characters. The caption must show its start and its last
    // letters with ".." between them, and be shorter than the name alone.
    const std::string longName = "Account-" + std::string(150, 'a') + "zzzEND";
    TDDEntry *longEvent = entry(longName, "EVENT");
    dialog.Init(*doc, longEvent->ID);
    const std::string caption = dialog.windowTitle().toStdString();
    EXPECT_EQ(caption.rfind("Event Details: Acc", 0), 0u) << caption;
    EXPECT_NE(caption.find(".."), std::string::npos) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 3), "END") << caption;
    EXPECT_LT(caption.size(), longName.size());
}

TEST_F(MemberDialogs, ReadOnlyDictionarySaysSoOnceAndWritesNothing)
{
    CurrentLanguage = 1;
    account();
    TDDEntry *e = doc->EntryAt(id("Account'id"));
    const std::string before = e->Definition;
    // Set after the entries have been made, so that the protection concerns the dialog's own
    // writing.
    doc->fState.isProtected = true;
    ScriptedMessageBoxes boxes;
    TCPlusAttrIntf dialog;
    dialog.Init(*doc, e->ID);
    dialog.DataTypeEdit->setEditText("long");
    dialog.Memo->setPlainText("note");
    // Both the details and the notes have changed, so there are two things to write; the user is
    // still told just once.
    dialog.OKBtnClick();
    EXPECT_EQ(e->Definition, before);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("readonly"), std::string::npos);
}

TEST_F(MemberDialogs, UpAndDownAreEnabledByThePlaceInTheClass)
{
    CurrentLanguage = 1;
    account();
    // A class with a single attribute: neither direction leads anywhere, so the save box is
    // disabled too.
    TDDEntry *single = entry("Lone", "CLASS");
    single->Composition = "Lone'x";
    entry("Lone'x", "ATTRIBUTE");
    struct Case {
        const char *name;
        std::int16_t kind;
        bool up, down;
    };
    const Case cases[] = {{"Account'id", TMemberPreviousNext::kAttributes, false, true},
                          {"Account'owner", TMemberPreviousNext::kAttributes, true, true},
                          {"Account'total", TMemberPreviousNext::kAttributes, true, false},
                          {"Lone'x", TMemberPreviousNext::kAttributes, false, false},
                          // Operations written plainly in the class's text step too.
                          {"Account.close", TMemberPreviousNext::kOperations, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMemberPreviousNext navigator;
        // The navigator must be loaded and placed in MemberNavigator before Init, which sets the
        // buttons from it.
        navigator.LoadMembers(doc.get(), id(c.name), c.kind);
        MemberNavigator = &navigator;
        // The attribute dialog serves for the operation as well, because the buttons depend on the
        // navigator and not on the kind of dialog.
        TCPlusAttrIntf dialog;
        dialog.Init(*doc, id(c.name));
        EXPECT_EQ(dialog.UpBtn->isEnabled(), c.up);
        EXPECT_EQ(dialog.DownBtn->isEnabled(), c.down);
        EXPECT_EQ(dialog.SavePreviousNextCheckBox->isEnabled(), c.up || c.down);
        // The navigator is a local of this loop, so the shared pointer is cleared before it goes
        // out of scope.
        MemberNavigator = nullptr;
    }
}

// Reached as a user reaches them ----------------------------------------------------------------------

TEST_F(MemberDialogs, DetailsOnAnAttributeEditsItsTypeInTheDictionary)
{
    CurrentLanguage = 1;
    account();
    {
        DialogScript script({[](TMemberDetailDlg &d) {
            d.DataTypeEdit->setEditText("double");
            d.OKBtn->click();
        }});
        // Returns when the script has clicked OK, so the entry can be read at once.
        EXPECT_TRUE(ShowEntryDetails(*doc, id("Account'total")));
        ASSERT_EQ(script.captions.size(), 1u);
        EXPECT_EQ(script.captions[0], "Attribute Details: Account'total");
        EXPECT_EQ(detail("Account'total", df::DataType), "double");
        EXPECT_NE(doc->EntryAt(id("Account'total"))->Definition.find("#C++Details\rDataType: double\r"),
                  std::string::npos);
    }

    // Cancel writes nothing.
    const std::string before = doc->EntryAt(id("Account'total"))->Definition;
    // The script is given a type and notes to throw away, so the comparison of the whole text
    // covers both pages.
    DialogScript cancelled({[](TMemberDetailDlg &d) {
        d.DataTypeEdit->setEditText("float");
        d.Memo->setPlainText("forget me");
        d.CancelBtn->click();
    }});
    ShowEntryDetails(*doc, id("Account'total"));
    EXPECT_EQ(cancelled.captions.size(), 1u);
    EXPECT_EQ(doc->EntryAt(id("Account'total"))->Definition, before);
}

TEST_F(MemberDialogs, AClassShapesAttributeAndOperationDetailsReachTheSameDialogs)
{
    CurrentLanguage = 3;
    account();
    // The link is filled in when the parts register in SetUp; calling it unfilled would open no
    // dialog for the script.
    ASSERT_TRUE(DiagramLinkHooks.OpenEntryDetails.Available());
    DialogScript script({[](TMemberDetailDlg &d) {
                             // The shape says just "attribute"; CurrentLanguage 3 makes it the
                             // Java dialog, and the operation below likewise.
                             EXPECT_NE(qobject_cast<TJavaAttrIntf *>(&d), nullptr);
                             d.DataTypeEdit->setEditText("String");
                             d.OKBtn->click();
                         },
                         [](TMemberDetailDlg &d) {
                             EXPECT_NE(qobject_cast<TJavaOperIntfDlog *>(&d), nullptr);
                             d.findChild<QCheckBox *>("StaticCheckBox")->setChecked(true);
                             d.OKBtn->click();
                         }});
    DiagramLinkHooks.OpenEntryDetails(EntryDetailDialog::Attribute, "Account'owner");
    DiagramLinkHooks.OpenEntryDetails(EntryDetailDialog::Operation, "Account.close");
    EXPECT_EQ(script.captions.size(), 2u);
    EXPECT_EQ(detail("Account'owner", df::DataType), "String");
    EXPECT_EQ(detail("Account.close", df::Qualify), "static");
}

TEST_F(MemberDialogs, SteppingSavesOrDropsTheMemberLeftAndKeepsThePage)
{
    CurrentLanguage = 1;
    account();
    // Saving on: each member's edit is stored when Down leaves it; the page stays Notes.
    {
        // Goes from id to owner to total and back to owner, so the four steps meet four dialogs,
        // one for each member shown.
        DialogScript saving({[](TMemberDetailDlg &d) {
                                 d.DataTypeEdit->setEditText("int");
                                 d.PageControl->setCurrentWidget(d.Notes);
                                 clickDown(d);
                             },
                             [](TMemberDetailDlg &d) {
                                 d.Memo->setPlainText("second");
                                 clickDown(d);
                             },
                             [](TMemberDetailDlg &d) {
                                 // The third attribute is the last, so Down is disabled. The page
                                 // is changed here to show that the next dialog follows the latest
                                 // choice.
                                 EXPECT_FALSE(d.DownBtn->isEnabled());
                                 d.PageControl->setCurrentWidget(d.Custom);
                                 d.UpBtn->click();
                             },
                             [](TMemberDetailDlg &d) { d.CancelBtn->click(); }});
        ShowAttributeDetails(*doc, "Account'id");
        ASSERT_EQ(saving.captions.size(), 4u);
        EXPECT_EQ(saving.captions[1], "Attribute Details: Account'owner");
        EXPECT_EQ(saving.captions[2], "Attribute Details: Account'total");
        EXPECT_EQ(saving.captions[3], "Attribute Details: Account'owner");
        // The first dialog opens on page 0. Notes, page 2, is chosen there and holds for the next
        // two; Custom, page 1, is chosen in the third and is where the fourth opens.
        EXPECT_EQ(saving.pages, (std::vector<int>{0, 2, 2, 1}));
        EXPECT_EQ(detail("Account'id", df::DataType), "int");
        EXPECT_EQ(notes("Account'owner"), "second");
        // The command has removed its navigator, so a dialog opened later cannot step through an
        // old list.
        EXPECT_EQ(MemberNavigator, nullptr);
    }

    // Saving off: the edits of the member left are lost, and the option stays off for the next run.
    {
        DialogScript dropping({[](TMemberDetailDlg &d) {
                                   // One click switches saving off before the edit, so the "char"
                                   // typed next is lost when Down is clicked.
                                   d.SavePreviousNextCheckBox->click();
                                   d.DataTypeEdit->setEditText("char");
                                   clickDown(d);
                               },
                               [](TMemberDetailDlg &d) {
                                   EXPECT_FALSE(d.SavePreviousNextCheckBox->isChecked());
                                   d.DataTypeEdit->setEditText("short");
                                   d.OKBtn->click();
                               }});
        ShowAttributeDetails(*doc, "Account'id");
        ASSERT_EQ(dropping.captions.size(), 2u);
        // "int" comes from the run above; finding it here shows that "char" was not written.
        EXPECT_EQ(detail("Account'id", df::DataType), "int");
        EXPECT_EQ(detail("Account'owner", df::DataType), "short") << "OK still saves the member shown";
        EXPECT_FALSE(PreviousNextSaveOption());
    }

    // A new command reads the option again, so its save box opens clear, although this is another
    // attribute and another dialog.
    DialogScript later({[](TMemberDetailDlg &d) {
        EXPECT_FALSE(d.SavePreviousNextCheckBox->isChecked());
        d.CancelBtn->click();
    }});
    ShowAttributeDetails(*doc, "Account'total");
    EXPECT_EQ(later.captions.size(), 1u);
}

TEST_F(MemberDialogs, OperationsStepInTheirDialogWithTheirConstructorFlag)
{
    CurrentLanguage = 1;
    account();
    // The first two steps are clickDown itself. They lead to the third operation, the constructor,
    // whose hidden data type shows that the flag is worked out again for each member and not kept
    // from the first.
    DialogScript script({clickDown, clickDown, [](TMemberDetailDlg &d) {
                             EXPECT_TRUE(d.DataTypeEdit->isHidden()) << "the constructor has no type";
                             d.CancelBtn->click();
                         }});
    ShowOperationDetails(*doc, "Account.open");
    EXPECT_EQ(script.captions,
              (std::vector<std::string>{"Operation Details: Account.open", "Operation Details: Account.close",
                                        "Operation Details: Account.Account"}));
}

} // namespace member_detail_dialogs_test
