// The PHP and Xojo member dialogs: what each stores into the entry's details, how it reads them
// back (inherited values of a new override included), the module form, and how a user reaches them.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/members/PhpXojoDetailDialogs.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include "ModalSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace php_xojo_member_dialogs_test {

namespace df = detailfield;

// This value goes into the global CurrentLanguage, and define() builds its section name from that
// global. A test therefore has to switch the language before it defines any details.
constexpr std::int16_t kPhp = 4;
constexpr std::int16_t kXojo = 13;

// Each test gets a new dictionary holding the class Store with two attributes and two operations,
// plus the module total that belongs to no class. The tests call the dialogs' handlers directly,
// except the last one, which goes through ShowEntryDetails and real modal windows.
class PhpXojoDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language is global to the process, so the old value is taken before the change and
        // put back at the end of TearDown.
        savedLanguage = CurrentLanguage;
        CurrentLanguage = kPhp;
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>();
        doc->SetNewDocumentDefaults();
        FindFreeDictionarySlot();
        RegisterDictionarySlot(doc.get(), nullptr);
        // The last test relies on this option: it ticks a box, presses Down and expects the tick
        // to be stored.
        SetPreviousNextSaveOption(true);
        TDDEntry *cls = entry("Store", "CLASS");
        // The order matters. Down from Store'count is expected to show Store'name, the next
        // attribute in this list.
        cls->Composition = "Store'count +\rStore'name";
        cls->Definition = "Open\rClose\r";
        for (const char *a : {"Store'count", "Store'name"})
            entry(a, "ATTRIBUTE");
        for (const char *o : {"Store.Open", "Store.Close"})
            entry(o, "OPERATION");
        entry("total", "MODULE");
    }
    void TearDown() override
    {
        // The slot was registered with a raw pointer to this document, so the slots are reset
        // straight after it is destroyed, before the next test registers its own.
        doc.reset();
        ResetDocumentSlots();
        ResetDictionaryCommandHooks();
        ResetAllHooks();
        RuntimeDictionaryServices::Replace({});
        DiagramLinkHooks = DiagramLinkServices{};
        CurrentLanguage = savedLanguage;
    }

    TDDEntry *entry(const std::string &name, const char *kind)
    {
        // Only the kind is set here. The entry has no details, so whatever a dialog shows for it
        // is either a default or inherited.
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        return e;
    }
    std::int32_t id(const std::string &name) const { return doc->FindEntryID(name); }
    // The entry's detail lines of the current language.
    void define(const std::string &name, const std::string &lines)
    {
        // This replaces the whole definition, so nothing from an earlier call survives. The
        // closing ## is appended directly, so each line passed in must bring its own carriage
        // return; an empty text gives a section with no lines.
        doc->EntryAt(id(name))->Definition = "#" + LanguageDetailsName(CurrentLanguage) + "Details\r" + lines + "##";
    }
    std::string detail(const std::string &name, int number)
    {
        // The values sit in buffers shared by the whole document, so the entry is parsed again
        // before each read. Otherwise a check could see what the previously parsed entry left
        // there.
        ParseEntryDetails(*doc, id(name));
        return doc->GetDetailValue(number);
    }

    std::int16_t savedLanguage = 1;
    std::unique_ptr<TDataDoc> doc;
};

using entrydialogstest::whenShown;

// Each row writes raw detail lines, compares the controls with them, presses OK without touching
// anything and compares what is stored afterwards. The two blocks after the loop then edit the
// last row's entry, first setting every control and then clearing the qualifiers.
TEST_F(PhpXojoDialogs, PhpAttributeAccessQualifiersAndInitialRoundTrip)
{
    struct Case {
        const char *stored;
        const char *shownAccess;
        bool isStatic;
        bool isConst;
        const char *shownInitial;
        const char *qualify; // stored again on OK without changes
    };
    // OK writes the qualifiers in a fixed order, whatever order they were read in:
    // "const,static,initial:10" comes back as "static,const,initial:10". "Public" with a capital
    // matches no PHP access item, so that row opens as "default".
    const std::vector<Case> cases = {
        {"Access: private\rQualify: static,initial:0\r", "private", true, false, "0", "static,initial:0"},
        {"Access: Public\rQualify: const,static,initial:10\r", "default", true, true, "10", "static,const,initial:10"},
        {"", "default", false, false, "", ""},
        // Words the dialog has no box for are dropped.
        {"Access: protected\rQualify: final,abstract,const\r", "protected", false, true, "", "const"},
    };
    for (const Case &c : cases) {
        define("Store'count", c.stored);
        TPhpAttrIntf dialog;
        dialog.Init(*doc, id("Store'count"));
        EXPECT_EQ(dialog.windowTitle(), "Attribute Details: Store'count");
        // The dialog is never shown, so isVisible() would be false for all its controls.
        // isHidden() tells whether the control itself was hidden.
        EXPECT_TRUE(dialog.DataTypeEdit->isHidden()) << "PHP attributes have no type";
        EXPECT_EQ(dialog.AccessListBox->currentText().toStdString(), c.shownAccess) << c.stored;
        EXPECT_EQ(dialog.StaticCheckBox->isChecked(), c.isStatic) << c.stored;
        EXPECT_EQ(dialog.ConstCheckBox->isChecked(), c.isConst) << c.stored;
        EXPECT_EQ(dialog.InitialEdit->text().toStdString(), c.shownInitial) << c.stored;
        dialog.OKBtnClick();
        // The stored access is compared with the shown one, not with the original text. In the
        // second row, OK alone turns "Public" into "default".
        EXPECT_EQ(detail("Store'count", df::Access), c.shownAccess) << c.stored;
        EXPECT_EQ(detail("Store'count", df::Qualify), c.qualify) << c.stored;
    }
    // Typed values, then every box cleared.
    {
        TPhpAttrIntf dialog;
        dialog.Init(*doc, id("Store'count"));
        dialog.StaticCheckBox->setChecked(true);
        dialog.ConstCheckBox->setChecked(true);
        dialog.InitialEdit->setText("5");
        dialog.AccessListBox->setCurrentText("public");
        dialog.DescriptionEdit->setText("How many");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Store'count", df::Qualify), "static,const,initial:5");
    EXPECT_EQ(detail("Store'count", df::Access), "public");
    EXPECT_EQ(detail("Store'count", df::Describe), "How many");
    {
        // A new dialog has to load the values back from the entry, so this also proves that
        // clearing works on stored qualifiers and not just on boxes that were never saved.
        TPhpAttrIntf dialog;
        dialog.Init(*doc, id("Store'count"));
        dialog.StaticCheckBox->setChecked(false);
        dialog.ConstCheckBox->setChecked(false);
        dialog.InitialEdit->clear();
        dialog.OKBtnClick();
    }
    // Clearing the initial value removes the word "initial:" as well; no empty qualifier stays
    // behind.
    EXPECT_EQ(detail("Store'count", df::Qualify), "");
}

TEST_F(PhpXojoDialogs, PhpOperationStoresItsFieldsAndTakesInheritedValues)
{
    // The qualifiers are given in an order the dialog does not write. With static unticked,
    // "final,static,abstract" is stored again as "abstract,final".
    define("Store.Open", "Access: protected\rQualify: final,static,abstract\rArguments: $a\rImplement: open it\r");
    {
        TPhpOperIntfDlog dialog;
        dialog.Init(*doc, "Store.Open", id("Store.Open"));
        EXPECT_EQ(dialog.windowTitle(), "Operation Details: Store.Open");
        EXPECT_FALSE(dialog.AccessListBox->isHidden());
        EXPECT_FALSE(dialog.QualificationGroupBox->isHidden());
        EXPECT_EQ(dialog.AccessListBox->currentText(), "protected");
        EXPECT_TRUE(dialog.AbstractCheckBox->isChecked() && dialog.StaticCheckBox->isChecked()
                    && dialog.FinalCheckBox->isChecked());
        EXPECT_EQ(dialog.ArgumentsEdit->text(), "$a");
        EXPECT_EQ(dialog.ImplementationEdit->text(), "open it");
        dialog.StaticCheckBox->setChecked(false);
        dialog.ArgumentsEdit->setText("$a, $b");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Store.Open", df::Qualify), "abstract,final");
    EXPECT_EQ(detail("Store.Open", df::Arguments), "$a, $b");
    // This field was not edited, so it shows that OK writes back what was loaded and does not lose
    // it.
    EXPECT_EQ(detail("Store.Open", df::Implement), "open it");
    EXPECT_EQ(detail("Store.Open", df::Language), "") << "a class operation keeps no language";

    // Shop inherits from Store through the "^ Store" line and lists Open as its own operation.
    // Shop.Open has no definition, so the arguments and access its dialog shows can only come from
    // Store.Open.
    TDDEntry *derived = entry("Shop", "CLASS");
    derived->Composition = "^ Store";
    derived->Definition = "Open";
    entry("Shop.Open", "OPERATION");
    TPhpOperIntfDlog dialog;
    dialog.Init(*doc, "Shop.Open", id("Shop.Open"));
    EXPECT_EQ(dialog.ArgumentsEdit->text(), "$a, $b");
    EXPECT_EQ(dialog.AccessListBox->currentText(), "protected");
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Shop.Open", df::Arguments), "$a, $b");
    // The inherited qualifiers are those left by the first half of the test, so static is missing
    // here too.
    EXPECT_EQ(detail("Shop.Open", df::Qualify), "abstract,final");
}

TEST_F(PhpXojoDialogs, PhpModuleFormHidesMemberControlsAndStoresItsLanguage)
{
    define("total", "Access: private\rArguments: $items\r");
    TPhpOperIntfDlog dialog;
    dialog.Init(*doc, "total", id("total"));
    EXPECT_EQ(dialog.windowTitle(), "Module Details: total");
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list would have no common element type.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{dialog.AccessLabel, dialog.AccessListBox, dialog.QualificationGroupBox,
                                          dialog.UpBtn, dialog.DownBtn, dialog.SavePreviousNextCheckBox})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    dialog.OKBtnClick();
    // The language is written for a module only; the test above expects a class operation to keep
    // it empty.
    EXPECT_EQ(detail("total", df::Language), "Php");
    EXPECT_EQ(detail("total", df::Access), "private") << "the hidden list keeps its selection";
    EXPECT_EQ(detail("total", df::Arguments), "$items");
}

TEST_F(PhpXojoDialogs, XojoAttributeAccessAndDataTypeControl)
{
    // The switch must come before define(), which names the section after the current language.
    CurrentLanguage = kXojo;
    // The slots stay but their names become empty. The dialog is then expected to offer no items,
    // so blank names must not appear in the list.
    doc->LanguageSettings(kXojo)->DataTypes.fill({});
    define("Store'count", "Access: Public\rDataType: Integer\r");
    {
        TREALbasicAttrIntf dialog;
        dialog.Init(*doc, id("Store'count"));
        EXPECT_EQ(dialog.windowTitle(), "Attribute Details: Store'count");
        EXPECT_EQ(dialog.AccessListBox->currentText(), "public") << "the generator's \"Public\" opens as public";
        EXPECT_EQ(dialog.DataTypeEdit->count(), 0);
        EXPECT_EQ(dialog.DataTypeEdit->property("comboStyle").toString().toStdString(), "simple")
            << "no data types: a plain edit field";
        // The stored type is still shown although the list has no item for it.
        EXPECT_EQ(dialog.DataTypeEdit->currentText(), "Integer");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Store'count", df::Access), "public");
    // The first dialog is already closed. Filled type names take effect in the next one, which is
    // expected to change from a plain field to a drop-down list.
    doc->LanguageSettings(kXojo)->DataTypes = {"Integer", "String", "Double"};
    TREALbasicAttrIntf dialog;
    dialog.Init(*doc, id("Store'count"));
    EXPECT_EQ(dialog.DataTypeEdit->count(), 3);
    EXPECT_EQ(dialog.DataTypeEdit->property("comboStyle").toString().toStdString(), "dropDown");
    dialog.DataTypeEdit->setEditText("String");
    dialog.AccessListBox->setCurrentText("private");
    // OK takes the stereotype from this label's text, so the test sets the label directly in place
    // of a user's choice.
    dialog.StereoTypeLabel->setText("_Enumeration");
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Store'count", df::DataType), "String");
    EXPECT_EQ(detail("Store'count", df::Access), "private");
    EXPECT_EQ(detail("Store'count", df::Stereotype), "_Enumeration");
}

TEST_F(PhpXojoDialogs, XojoOperationFixedTypesInheritedValuesAndStereotype)
{
    CurrentLanguage = kXojo;
    // These names are set to show that the operation dialog ignores them: the list checked below
    // is fixed and contains neither of them.
    doc->LanguageSettings(kXojo)->DataTypes = {"Integer", "String"};
    define("Store.Open", "DataType: Boolean\rArguments: id As Integer\rAccess: protected\rImplement: look\r");
    TDDEntry *derived = entry("Shop", "CLASS");
    derived->Composition = "^ Store";
    derived->Definition = "Open";
    entry("Shop.Open", "OPERATION");
    TREALbasicOperIntfDlog dialog;
    dialog.Init(*doc, "Shop.Open", id("Shop.Open"));
    EXPECT_EQ(dialog.windowTitle(), "Operation Details: Shop.Open");
    QStringList types;
    for (int i = 0; i < dialog.DataTypeEdit->count(); ++i)
        types << dialog.DataTypeEdit->itemText(i);
    // Joining the items checks their number, spelling and order in one comparison.
    EXPECT_EQ(types.join(","), "void,boolean,byte,short,int,long,char,float,double");
    // The list has "boolean" in lower case, yet the inherited spelling "Boolean" is kept, and OK
    // stores it that way.
    EXPECT_EQ(dialog.DataTypeEdit->currentText(), "Boolean");
    EXPECT_EQ(dialog.ArgumentsEdit->text(), "id As Integer");
    EXPECT_EQ(dialog.AccessListBox->currentText(), "protected");
    dialog.StereoTypeLabel->setText("_ExternalMethod");
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Shop.Open", df::Stereotype), "_ExternalMethod");
    EXPECT_EQ(detail("Shop.Open", df::DataType), "Boolean");
    EXPECT_EQ(detail("Shop.Open", df::Arguments), "id As Integer");
    EXPECT_EQ(detail("Shop.Open", df::Implement), "look");
}

TEST_F(PhpXojoDialogs, DetailsOpenTheLanguagesDialogsAndStepThroughTheClass)
{
    struct Case {
        std::int16_t language;
        const char *name;
        const char *dialog;
        const char *caption;
    };
    for (const Case &c : {Case{kPhp, "Store'count", "TPhpAttrIntf", "Attribute Details: Store'count"},
                          Case{kPhp, "Store.Open", "TPhpOperIntfDlog", "Operation Details: Store.Open"},
                          Case{kPhp, "total", "TPhpOperIntfDlog", "Module Details: total"},
                          Case{kXojo, "Store'count", "TREALbasicAttrIntf", "Attribute Details: Store'count"},
                          Case{kXojo, "Store.Open", "TREALbasicOperIntfDlog", "Operation Details: Store.Open"}}) {
        CurrentLanguage = c.language;
        std::string caption;
        std::string kind;
        // The step is set up before the command because ShowEntryDetails waits for its dialog, and
        // the timer fires while it waits. The captured strings outlive the step for the same
        // reason. If no dialog appeared they would stay empty and both checks would fail.
        whenShown([&caption, &kind](QWidget &w) {
            caption = w.windowTitle().toStdString();
            kind = w.objectName().toStdString();
            dynamic_cast<QDialog &>(w).reject();
        });
        ShowEntryDetails(*doc, id(c.name));
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_EQ(kind, c.dialog) << c.name;
    }
    // Down from the first PHP attribute shows the next one, saving the first.
    CurrentLanguage = kPhp;
    std::vector<std::string> captions;
    std::function<void(QWidget &)> step;
    // The function captures itself by reference so that it can be used again for the second
    // dialog. The variable must therefore live until both dialogs are closed.
    step = [&captions, &step](QWidget &w) {
        auto &d = dynamic_cast<TPhpAttrIntf &>(w);
        captions.push_back(d.windowTitle().toStdString());
        if (captions.size() == 1) {
            d.StaticCheckBox->setChecked(true);
            // The next step is set up before the click, since the click may not return until the
            // following dialog is closed. whenShown skips a window already marked as seen, so it
            // waits for a different window than this one.
            whenShown(step);
            d.DownBtn->click();
        } else {
            d.reject();
        }
    };
    whenShown(step);
    ShowEntryDetails(*doc, id("Store'count"));
    EXPECT_EQ(captions, (std::vector<std::string>{"Attribute Details: Store'count", "Attribute Details: Store'name"}));
    // The second dialog was rejected, so the tick can only have been stored by Down when it left
    // the first attribute.
    EXPECT_EQ(detail("Store'count", df::Qualify), "static");
}

} // namespace php_xojo_member_dialogs_test
