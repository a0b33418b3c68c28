// The C# attribute, operation, property/indexer and event dialogs: what each stores into the
// entry's details and sections, how it reads them back, and the way a user reaches them.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/members/CSharpDetailDialogs.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/TMemberPreviousNext.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include "ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace csharp_member_dialogs_test {

namespace df = detailfield;

// Fixture for the dialog tests: a dictionary holding one class, Store, with two attributes, two
// operations, a property and an event. Tests put raw detail text into an entry with define, run a
// dialog on it through Init and OKBtnClick or through ShowEntryDetails, and read the outcome back
// with detail and section. Those two look at the stored entry rather than at widgets, so an
// expectation on them covers what the dialog wrote.
class CSharpDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language is a global that outlives the test, so its value is kept here and put back
        // in TearDown.
        savedLanguage = CurrentLanguage;
        CurrentLanguage = 11;
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>();
        FindFreeDictionarySlot();
        // The slot gets a plain pointer; the fixture's unique_ptr stays the owner and frees the
        // document in TearDown.
        RegisterDictionarySlot(doc.get(), nullptr);
        // The stepping test at the end relies on this: pressing Down there must store the entry
        // being left without an OK.
        SetPreviousNextSaveOption(true);
        TDDEntry *cls = entry("Store", "CLASS");
        // Members are joined with a plus sign and a carriage return. The order matters to the
        // stepping test, which expects Store'name to follow Store'count.
        cls->Composition = "Store'count +\rStore'name";
        cls->Definition = "Store\rTotal\r";
        for (const char *a : {"Store'count", "Store'name"})
            entry(a, "ATTRIBUTE");
        for (const char *o : {"Store.Store", "Store.Open"})
            entry(o, "OPERATION");
        // Properties and events are known by their qualifier characters alone.
        for (const char *m : {"Store$Total", "Store-Changed"})
            doc->AddEntry(m);
    }
    void TearDown() override
    {
        doc.reset();
        ResetDocumentSlots();
        // The registrations made in SetUp and the services below are global too. Clearing them
        // keeps one test's hooks from reaching the next.
        ResetDictionaryCommandHooks();
        ResetAllHooks();
        RuntimeDictionaryServices::Replace({});
        DiagramLinkHooks = DiagramLinkServices{};
        CurrentLanguage = savedLanguage;
    }

    // Adds an entry and sets its Type to the single bit of the given kind. The assignment replaces
    // whatever AddEntry put there; a test that wants a second kind must OR it in afterwards, as
    // the constructor case does with MODULE.
    TDDEntry *entry(const std::string &name, const char *kind)
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        return e;
    }
    std::int32_t id(const std::string &name) const { return doc->FindEntryID(name); }
    // The entry's C# detail lines and named sections, as the dialogs find them.
    void define(const std::string &name, const std::string &lines,
                const std::vector<std::pair<std::string, std::string>> &sections = {})
    {
        // The whole Definition is replaced, so details from an earlier define or an earlier loop
        // pass are gone. The end mark is appended directly, so each detail line must bring its own
        // carriage return: "Access: public\r" becomes "#CSharpDetails\rAccess: public\r##".
        doc->EntryAt(id(name))->Definition = "#CSharpDetails\r" + lines + "##";
        for (const auto &[sectionName, text] : sections)
            SetEntrySection(*doc, id(name), sectionName, text, false);
    }
    // Parses the entry anew before each lookup, because GetDetailValue takes only a field number
    // and answers for the entry parsed last. Without the parse, a value read after OK could belong
    // to another entry or to the state before it.
    std::string detail(const std::string &name, int number)
    {
        ParseEntryDetails(*doc, id(name));
        return doc->GetDetailValue(number);
    }
    // Returns the text of a section. The optional flag separates a section that is missing from
    // one that is there but empty, which the text alone cannot show.
    std::string section(const std::string &name, const char *sectionName, bool *present = nullptr)
    {
        bool found = false;
        std::string text = GetEntrySection(*doc, id(name), sectionName, found);
        if (present)
            *present = found;
        return text;
    }

    std::int16_t savedLanguage = 1;
    std::unique_ptr<TDataDoc> doc;
};

using entrydialogstest::whenShown;

// Each case is opened, compared with the widgets and confirmed without a change. The stored result
// may still differ from the input, since OK rebuilds both lines from what the dialog understood:
// an entry with no Access line ends up with "default".
TEST_F(CSharpDialogs, AttributeAccessAndQualifiersRoundTrip)
{
    struct Case {
        const char *stored;      // the Access and Qualify lines
        const char *shownAccess; // the selected item
        std::vector<const char *> checked;
        const char *shownInitial;
        const char *access; // stored again on OK without changes
        const char *qualify;
    };
    // Two cases lose or gain something on the way. "initial:f(1,2)" splits at its comma into
    // "initial:f(1" and "2)"; the second part matches no qualifier and is dropped on OK.
    // "const,initial:volatile" ticks the volatile box as well as filling the value, so OK writes
    // the word as a qualifier of its own ahead of the initial part.
    const std::vector<Case> cases = {
        {"Access: protected internal\rQualify: static,readonly,initial:10\r",
         "protected internal",
         {"StaticCheckBox", "ReadOnlyCheckBox"},
         "10",
         "protected internal",
         "static,readonly,initial:10"},
        {"", "default", {}, "", "default", ""},
        {"Access: default\rQualify: new,unsafe,initial:0\r",
         "default",
         {"NewCheckBox", "UnsafeCheckBox"},
         "0",
         "default",
         "new,unsafe,initial:0"},
        // The value stands in the same list: a comma ends it, a qualifier word counts as that word.
        {"Access: private\rQualify: initial:f(1,2)\r", "private", {}, "f(1", "private", "initial:f(1"},
        {"Access: internal\rQualify: const,initial:volatile\r",
         "internal",
         {"ConstCheckBox", "VolatileCheckBox"},
         "volatile",
         "internal",
         "const,volatile,initial:volatile"},
        // Another case is no access keyword of the list.
        {"Access: Public\r", "default", {}, "", "default", ""},
    };
    // The full set is walked for each case, so a box that is ticked without being listed in the
    // case fails as surely as a listed one that is not.
    const std::vector<const char *> boxes = {"NewCheckBox",      "StaticCheckBox",   "ConstCheckBox",
                                             "ReadOnlyCheckBox", "VolatileCheckBox", "UnsafeCheckBox"};
    for (const Case &c : cases) {
        define("Store'count", c.stored);
        TCSharpAttrIntf dialog;
        dialog.Init(*doc, id("Store'count"));
        EXPECT_EQ(dialog.windowTitle(), "C# Attribute Details: Store'count");
        EXPECT_EQ(dialog.AccessListBox->currentText().toStdString(), c.shownAccess) << c.stored;
        for (const char *box : boxes) {
            // The string_view makes find compare characters. Two plain char pointers would be
            // compared by address, which equal literals need not share.
            const bool wanted = std::find(c.checked.begin(), c.checked.end(), std::string_view(box)) != c.checked.end();
            // Boxes are found by object name, so these strings must match the names the dialog
            // gives them; findChild returns null for an unknown name.
            EXPECT_EQ(dialog.findChild<QCheckBox *>(box)->isChecked(), wanted) << c.stored << " " << box;
        }
        EXPECT_EQ(dialog.InitialEdit->text().toStdString(), c.shownInitial) << c.stored;
        // The OK handler is called directly, so the dialog needs neither to be shown nor to run an
        // event loop.
        dialog.OKBtnClick();
        EXPECT_EQ(detail("Store'count", df::Access), c.access) << c.stored;
        EXPECT_EQ(detail("Store'count", df::Qualify), c.qualify) << c.stored;
    }
}

TEST_F(CSharpDialogs, AttributeStoresItsFieldsAndSpecificationAndCancelWritesNothing)
{
    define("Store'name", "DataType: int\r");
    {
        TCSharpAttrIntf dialog;
        dialog.Init(*doc, id("Store'name"));
        EXPECT_EQ(dialog.DataTypeEdit->lineEdit()->maxLength(), 225);
        EXPECT_EQ(dialog.DescriptionEdit->maxLength(), 225);
        dialog.DataTypeEdit->setEditText("string");
        dialog.DescriptionEdit->setText("The store's name");
        dialog.AccessListBox->setCurrentText("public");
        dialog.ConstCheckBox->setChecked(true);
        // Longer than the list can hold, to reach the cut: "const,initial:" takes 14 characters,
        // which leaves 236 of the 250 for the value.
        dialog.InitialEdit->setText(QString(300, 'x'));
        // The editor separates lines with a newline while the section stores a carriage return.
        // The second dialog below checks the way back.
        dialog.AttributeSpecificationEdit->setPlainText("[Serializable]\n[Obsolete]");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Store'name", df::DataType), "string");
    EXPECT_EQ(detail("Store'name", df::Describe), "The store's name");
    EXPECT_EQ(detail("Store'name", df::Access), "public");
    EXPECT_EQ(detail("Store'name", df::Qualify), "const,initial:" + std::string(236, 'x'))
        << "the whole list is cut to 250 characters";
    EXPECT_EQ(section("Store'name", "ExternalDeclarations"), "[Serializable]\r[Obsolete]");
    {
        TCSharpAttrIntf dialog;
        dialog.Init(*doc, id("Store'name"));
        EXPECT_EQ(dialog.AttributeSpecificationEdit->toPlainText(), "[Serializable]\n[Obsolete]");
        dialog.AttributeSpecificationEdit->clear();
        dialog.OKBtnClick();
    }
    // Starts as true so that the false expected below can only come from the lookup.
    bool present = true;
    section("Store'name", "ExternalDeclarations", &present);
    EXPECT_FALSE(present) << "an empty specification removes its section";

    const std::string before = doc->EntryAt(id("Store'name"))->Definition;
    // The step has to be queued before ShowEntryDetails, which runs the dialog modally and returns
    // only once the step has closed it. The reference cast doubles as a check, since it throws if
    // a dialog of another type comes up.
    whenShown([](QWidget &w) {
        auto &d = dynamic_cast<TCSharpAttrIntf &>(w);
        d.DataTypeEdit->setEditText("long");
        d.AttributeSpecificationEdit->setPlainText("[Flags]");
        d.CancelBtn->click();
    });
    ShowEntryDetails(*doc, id("Store'name"));
    EXPECT_EQ(doc->EntryAt(id("Store'name"))->Definition, before);
}

TEST_F(CSharpDialogs, OperationStoresEveryFieldAndConstructorsStoreNoType)
{
    define("Store.Open", "Access: protected internal\rQualify: virtual,sealed,initial:base(x)\r",
           {{"ConstraintCode", "where T : class"}});
    {
        TCSharpOperIntfDlog dialog;
        // The entry's name and id are passed separately. The flag between them is false for an
        // ordinary operation and true for the constructor further down.
        dialog.Init(*doc, "Store.Open", false, id("Store.Open"));
        EXPECT_EQ(dialog.windowTitle(), "C# Operation Details: Store.Open");
        EXPECT_EQ(dialog.DataTypeEdit->currentText(), "void") << "an empty type shows void";
        EXPECT_EQ(dialog.AccessListBox->currentText(), "protected internal");
        EXPECT_TRUE(dialog.VirtualCheckBox->isChecked());
        EXPECT_TRUE(dialog.SealedCheckBox->isChecked());
        EXPECT_EQ(dialog.InitialEdit->text(), "base(x)");
        EXPECT_TRUE(dialog.ConstraintEdit->isReadOnly());
        EXPECT_EQ(dialog.ConstraintEdit->text(), "Click here to define Method Constraints");
        // The line edit shows only a fixed prompt; the constraint text itself is held in this
        // field until OK stores it.
        EXPECT_EQ(dialog.fMethodConstraint, "where T : class");
        dialog.DataTypeEdit->setEditText("Store");
        dialog.ArgumentsEdit->setText("Store a, Store b");
        dialog.ImplementationEdit->setText("adds");
        dialog.OperatorEdit->setText("+");
        dialog.GenericParametersEdit->setText("T, U");
        // The two boxes that came from the entry are cleared and six others ticked, so the stored
        // list must be built from the boxes and not added to the old one. Clearing the initial
        // value as well must drop the "initial:" part altogether.
        dialog.VirtualCheckBox->setChecked(false);
        dialog.SealedCheckBox->setChecked(false);
        for (QCheckBox *box : {dialog.NewCheckBox, dialog.StaticCheckBox, dialog.OverrideCheckBox,
                               dialog.AbstractCheckBox, dialog.ExternCheckBox, dialog.UnsafeCheckBox})
            box->setChecked(true);
        dialog.InitialEdit->clear();
        dialog.AttributeSpecificationEdit->setPlainText("[DllImport(\"x\")]");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Store.Open", df::DataType), "Store");
    EXPECT_EQ(detail("Store.Open", df::Arguments), "Store a, Store b");
    EXPECT_EQ(detail("Store.Open", df::Implement), "adds");
    EXPECT_EQ(detail("Store.Open", df::Physical), "+");
    EXPECT_EQ(detail("Store.Open", df::Parameters), "T, U");
    EXPECT_EQ(detail("Store.Open", df::Qualify), "new,static,override,abstract,extern,unsafe");
    EXPECT_EQ(detail("Store.Open", df::Language), "") << "no module, no language";
    EXPECT_EQ(section("Store.Open", "ExternalDeclarations"), "[DllImport(\"x\")]");
    // The constraint was not touched in this dialog, so OK has to write it back unchanged.
    EXPECT_EQ(section("Store.Open", "ConstraintCode"), "where T : class");

    // A constructor hides its type and stores none.
    define("Store.Store", "DataType: int\rAccess: public\r");
    // ORed in, so the entry stays an OPERATION while becoming a MODULE. That combination is what
    // makes OK store a Language, which stayed empty for Store.Open above.
    doc->EntryAt(id("Store.Store"))->Type |= static_cast<std::int32_t>(EntryKindBit("MODULE"));
    TCSharpOperIntfDlog ctor;
    ctor.Init(*doc, "Store.Store", true, id("Store.Store"));
    // The dialog was not shown, so isVisible would be false for its widgets in any case. isHidden
    // reports whether the dialog hid this one explicitly.
    EXPECT_TRUE(ctor.DataTypeEdit->isHidden());
    EXPECT_TRUE(ctor.TypesBtn->isHidden());
    ctor.OKBtnClick();
    // The entry began with "DataType: int", so the empty value shows that OK removed a stored type
    // and did not merely leave one out.
    EXPECT_EQ(detail("Store.Store", df::DataType), "");
    EXPECT_EQ(detail("Store.Store", df::Language), "CSharp") << "an operation that is also a module";
}

// The constraint passes through two stages: OK in the editor copies it into fMethodConstraint, and
// only OK in the operation dialog writes the section. The test cancels at each stage in turn.
TEST_F(CSharpDialogs, ConstraintEditorChangesOnlyWhatOKOfTheOperationStores)
{
    define("Store.Open", "Access: public\r", {{"ConstraintCode", "where T : new()"}});
    // OK in the editor, Cancel in the operation dialog: the section stays.
    {
        TCSharpOperIntfDlog dialog;
        dialog.Init(*doc, "Store.Open", false, id("Store.Open"));
        // Queued first because EditConstraints opens the editor modally and returns after it
        // closes. One queued step serves one dialog, so each later call to EditConstraints gets
        // its own.
        whenShown([](QWidget &w) {
            auto &editor = dynamic_cast<TGenericParametersDlg &>(w);
            EXPECT_EQ(editor.windowTitle(), "Method Constraints");
            EXPECT_EQ(editor.Memo->toPlainText(), "where T : new()");
            editor.Memo->setPlainText("where T : class");
            editor.OKBtn->click();
        });
        dialog.EditConstraints();
        EXPECT_EQ(dialog.fMethodConstraint, "where T : class");
        dialog.reject();
    }
    EXPECT_EQ(section("Store.Open", "ConstraintCode"), "where T : new()");
    // Cancel in the editor keeps the text; emptying it and OK removes the section.
    TCSharpOperIntfDlog dialog;
    dialog.Init(*doc, "Store.Open", false, id("Store.Open"));
    whenShown([](QWidget &w) {
        auto &editor = dynamic_cast<TGenericParametersDlg &>(w);
        editor.Memo->setPlainText("lost");
        editor.CancelBtn->click();
    });
    dialog.EditConstraints();
    EXPECT_EQ(dialog.fMethodConstraint, "where T : new()");
    whenShown([](QWidget &w) {
        auto &editor = dynamic_cast<TGenericParametersDlg &>(w);
        editor.Memo->clear();
        editor.OKBtn->click();
    });
    dialog.EditConstraints();
    dialog.OKBtnClick();
    // Set to true beforehand, so a false result shows that storing the emptied text took the
    // section away.
    bool present = true;
    section("Store.Open", "ConstraintCode", &present);
    EXPECT_FALSE(present);
}

// Shop.Open starts without details of its own, and Init fills the widgets from the operation of
// the same name in the base class. OK then stores the values in Shop.Open itself, which is why
// they are read from there at the end.
TEST_F(CSharpDialogs, NewOverrideTakesTheInheritedOperationsDetails)
{
    TDDEntry *derived = entry("Shop", "CLASS");
    // The caret line names Store as the base class; this is the link by which Store.Open is found.
    derived->Composition = "^ Store";
    derived->Definition = "Open";
    entry("Shop.Open", "OPERATION");
    define("Store.Open", "DataType: bool\rArguments: int x\rAccess: protected\rQualify: virtual\r");
    TCSharpOperIntfDlog dialog;
    dialog.Init(*doc, "Shop.Open", false, id("Shop.Open"));
    EXPECT_EQ(dialog.DataTypeEdit->currentText(), "bool");
    EXPECT_EQ(dialog.ArgumentsEdit->text(), "int x");
    EXPECT_EQ(dialog.AccessListBox->currentText(), "protected");
    EXPECT_TRUE(dialog.VirtualCheckBox->isChecked());
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Shop.Open", df::DataType), "bool");
    EXPECT_EQ(detail("Shop.Open", df::Arguments), "int x");
    EXPECT_EQ(detail("Shop.Open", df::Qualify), "virtual");
}

TEST_F(CSharpDialogs, PropertyAccessorTemplates)
{
    // The last two fields are the texts expected in the Get and Set editors after their boxes are
    // ticked.
    struct Case {
        const char *what;
        bool indexer;
        bool abstract;
        const char *get;
        const char *set;
    };
    // The templates use the part of the name after the qualifier character: Store$Total gives
    // "return Total;" and "Total = value;". An abstract property gets a bare semicolon, and an
    // indexer gets no text though its box stays ticked.
    for (const Case &c : {Case{"normal property", false, false, "return Total;", "Total = value;"},
                          Case{"abstract property", false, true, ";", ";"}, Case{"indexer", true, false, "", ""}}) {
        define("Store$Total", "Qualify: property\r");
        TCSharpPropertyIntf dialog;
        dialog.Init(*doc, id("Store$Total"));
        EXPECT_EQ(dialog.windowTitle(), "C# Property & Indexer Details: Store$Total");
        (c.indexer ? dialog.IndexerRadio : dialog.PropertyRadio)->click();
        dialog.AbstractCheckBox->setChecked(c.abstract);
        // Kind and abstract are set before these clicks, because the template put in at the click
        // depends on both.
        dialog.GetCheckBox->click();
        dialog.SetCheckBox->click();
        EXPECT_TRUE(dialog.GetCheckBox->isChecked()) << c.what;
        EXPECT_EQ(dialog.GetEdit->toPlainText().toStdString(), c.get) << c.what;
        EXPECT_EQ(dialog.SetEdit->toPlainText().toStdString(), c.set) << c.what;
    }
    // A text already there is not replaced.
    define("Store$Total", "Qualify: property\r", {{"GetMethod", "return 1;"}});
    TCSharpPropertyIntf dialog;
    dialog.Init(*doc, id("Store$Total"));
    EXPECT_TRUE(dialog.GetCheckBox->isChecked());
    // The first click unticks the box and the second ticks it again. The text must survive the
    // first, and the second must not put "return Total;" in its place.
    dialog.GetCheckBox->click();
    dialog.GetCheckBox->click();
    EXPECT_EQ(dialog.GetEdit->toPlainText(), "return 1;");
}

// Box and editor are linked in one direction for content: text appearing or vanishing moves the
// box, while unticking the box leaves the text in the editor. It is the box that decides on OK
// whether the section is kept.
TEST_F(CSharpDialogs, AccessorBoxesFollowTheirTextAndUncheckedAccessorsLoseIt)
{
    define("Store$Total", "Qualify: property\r", {{"GetMethod", "return _t;"}});
    {
        TCSharpPropertyIntf dialog;
        dialog.Init(*doc, id("Store$Total"));
        EXPECT_FALSE(dialog.SetCheckBox->isChecked());
        // Inserting at the cursor stands in for typing; the box has to react to the change of text
        // without being clicked.
        dialog.SetEdit->insertPlainText("_t = value;");
        EXPECT_TRUE(dialog.SetCheckBox->isChecked()) << "typing checks the box";
        dialog.SetEdit->clear();
        EXPECT_FALSE(dialog.SetCheckBox->isChecked()) << "emptying unchecks it";
        dialog.SetEdit->insertPlainText("_t = value;");
        // The Get editor still holds "return _t;" at this point, so the missing section below is
        // due to the box alone.
        dialog.GetCheckBox->setChecked(false);
        dialog.OKBtnClick();
    }
    bool present = true;
    section("Store$Total", "GetMethod", &present);
    EXPECT_FALSE(present) << "an unchecked Get loses its text";
    EXPECT_EQ(section("Store$Total", "SetMethod"), "_t = value;");

    // Events: only Remove written; unchecking Add removes its section though it was shown.
    define("Store-Changed", "DataType: EventHandler\r", {{"AddMethod", "h += value;"}});
    {
        TCSharpEventIntf dialog;
        dialog.Init(*doc, id("Store-Changed"));
        EXPECT_EQ(dialog.windowTitle(), "C# Event Details: Store-Changed");
        EXPECT_TRUE(dialog.AddCheckBox->isChecked());
        EXPECT_EQ(dialog.AddEdit->toPlainText(), "h += value;");
        EXPECT_FALSE(dialog.RemoveCheckBox->isChecked());
        dialog.RemoveEdit->insertPlainText("h -= value;");
        EXPECT_TRUE(dialog.RemoveCheckBox->isChecked());
        // Add was ticked because its section had text, so this click unticks it. The text stays on
        // view, yet OK must still remove the section.
        dialog.AddCheckBox->click();
        EXPECT_EQ(dialog.AddEdit->toPlainText(), "h += value;") << "Add gets no template and keeps its text";
        dialog.OKBtnClick();
    }
    section("Store-Changed", "AddMethod", &present);
    EXPECT_FALSE(present);
    EXPECT_EQ(section("Store-Changed", "RemoveMethod"), "h -= value;");
    EXPECT_EQ(detail("Store-Changed", df::DataType), "EventHandler");
}

TEST_F(CSharpDialogs, PropertyAndIndexerQualifiersAndArguments)
{
    define("Store$Total", "Access: public\rQualify: property,static,override\rArguments: int i\r");
    {
        TCSharpPropertyIntf dialog;
        dialog.Init(*doc, id("Store$Total"));
        EXPECT_TRUE(dialog.PropertyRadio->isChecked());
        EXPECT_TRUE(dialog.ArgumentsEdit->isHidden());
        EXPECT_TRUE(dialog.StaticCheckBox->isChecked());
        EXPECT_TRUE(dialog.OverrideCheckBox->isChecked());
        // Only an indexer has visible arguments. Switching there and back must show and hide both
        // the field and its label without clearing the value.
        dialog.IndexerRadio->click();
        EXPECT_FALSE(dialog.ArgumentsEdit->isHidden());
        EXPECT_FALSE(dialog.ArgumentsLabel->isHidden());
        dialog.PropertyRadio->click();
        EXPECT_TRUE(dialog.ArgumentsLabel->isHidden());
        EXPECT_EQ(dialog.ArgumentsEdit->text(), "int i") << "kept while hidden";
        dialog.NewCheckBox->setChecked(true);
        dialog.ExternCheckBox->setChecked(true);
        dialog.OKBtnClick();
    }
    // The list is written in a fixed order and not in the order of ticking: "new" was ticked last
    // but one, yet stands ahead of "static" and "override", which came with the entry.
    EXPECT_EQ(detail("Store$Total", df::Qualify), "property,new,static,override,extern");
    EXPECT_EQ(detail("Store$Total", df::Arguments), "int i") << "stored even for a property";
    {
        TCSharpPropertyIntf dialog;
        dialog.Init(*doc, id("Store$Total"));
        dialog.IndexerRadio->click();
        dialog.StaticCheckBox->setChecked(false);
        dialog.OverrideCheckBox->setChecked(false);
        dialog.NewCheckBox->setChecked(false);
        dialog.ExternCheckBox->setChecked(false);
        dialog.OKBtnClick();
    }
    // Since the word "property" is the only mark of the kind, an indexer with no boxes ticked
    // stores an empty list. The next dialog must read that absence as an indexer and show the
    // arguments again.
    EXPECT_EQ(detail("Store$Total", df::Qualify), "") << "an indexer has no word property";
    TCSharpPropertyIntf dialog;
    dialog.Init(*doc, id("Store$Total"));
    EXPECT_TRUE(dialog.IndexerRadio->isChecked());
    EXPECT_FALSE(dialog.ArgumentsEdit->isHidden());

    define("Store-Changed", "Qualify: virtual,sealed\r");
    TCSharpEventIntf event;
    event.Init(*doc, id("Store-Changed"));
    EXPECT_TRUE(event.VirtualCheckBox->isChecked());
    EXPECT_TRUE(event.SealedCheckBox->isChecked());
    // Ticked after the two loaded from the entry, and stored behind them, because an event's list
    // puts "abstract" after "virtual" and "sealed".
    event.AbstractCheckBox->setChecked(true);
    event.OKBtnClick();
    EXPECT_EQ(detail("Store-Changed", df::Qualify), "virtual,sealed,abstract");
}

// Goes through ShowEntryDetails, the call that picks the dialog from the entry, instead of
// constructing one. The attribute and the operation carry a kind bit; the property and the event
// were added without one and are told apart by the "$" and "-" in their names.
TEST_F(CSharpDialogs, DetailsOfEachMemberKindOpenItsCSharpDialogAndStepThroughTheClass)
{
    struct Case {
        const char *name;
        const char *caption;
    };
    for (const Case &c : {Case{"Store'count", "C# Attribute Details: Store'count"},
                          Case{"Store.Open", "C# Operation Details: Store.Open"},
                          Case{"Store$Total", "C# Property & Indexer Details: Store$Total"},
                          Case{"Store-Changed", "C# Event Details: Store-Changed"}}) {
        std::string caption;
        // Capturing the local by reference is sound because the step runs inside ShowEntryDetails,
        // before the loop pass ends. The reject is needed for that call to return.
        whenShown([&caption](QWidget &w) {
            caption = w.windowTitle().toStdString();
            dynamic_cast<QDialog &>(w).reject();
        });
        ShowEntryDetails(*doc, id(c.name));
        EXPECT_EQ(caption, c.caption);
    }
    // Down from the first attribute shows the next one, saving the first.
    std::vector<std::string> captions;
    // Declared apart from its assignment because the lambda refers to itself through the captured
    // reference. The object must therefore stay alive until the second dialog has closed.
    std::function<void(QWidget &)> step;
    step = [&captions, &step](QWidget &w) {
        auto &d = dynamic_cast<TCSharpAttrIntf &>(w);
        captions.push_back(d.windowTitle().toStdString());
        // On the first dialog the step queues itself again before pressing Down, so that it is
        // ready when the next attribute appears. On the second it rejects, which ends the run with
        // two captions collected.
        if (captions.size() == 1) {
            d.StaticCheckBox->setChecked(true);
            whenShown(step);
            d.DownBtn->click();
        } else {
            d.reject();
        }
    };
    whenShown(step);
    ShowEntryDetails(*doc, id("Store'count"));
    EXPECT_EQ(captions,
              (std::vector<std::string>{"C# Attribute Details: Store'count", "C# Attribute Details: Store'name"}));
    // Only the second dialog was rejected. The tick on the first was stored when Down left it, so
    // it survives that Cancel.
    EXPECT_EQ(detail("Store'count", df::Qualify), "static");
}

} // namespace csharp_member_dialogs_test
