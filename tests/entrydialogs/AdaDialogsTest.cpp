// The Ada modelling dialogs: the attribute and operation details, "Build Data Type" and "Build
// Subprogram Arguments" on a dictionary, "Select Ada Package", the Class page of an Ada package and
// "Customize Ada Code Generation".

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/ada/AdaClassPage.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "entrydialogs/ada/AdaMemberDialogs.h"
#include "entrydialogs/ada/TBuildAdaDataTypeDlg.h"
#include "entrydialogs/ada/TBuildArgumentsDlg.h"
#include "entrydialogs/ada/TCustomAdaDlg.h"
#include "entrydialogs/ada/TSelectAdaPackageDlg.h"
#include "entrydialogs/classdialogs/TEditClassDlog.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include "ModalSteps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ada_dialogs_test {

namespace df = detailfield;

// Values for the Type of a dictionary entry. They are single bits and can be combined, as the
// Class page test does with kClassBit and kComponentBit.
constexpr std::uint32_t kClassBit = 0x800;
constexpr std::uint32_t kAttributeBit = 0x800000;
constexpr std::uint32_t kOperationBit = 0x1000000;
constexpr std::uint32_t kComponentBit = 0x8000000;
constexpr std::uint32_t kRelationBit = 0x4;

using entrydialogstest::whenShown;

// Gives each test a new dictionary with the package Shapes, so a test may overwrite its entries
// freely. A class lists its attributes in its Composition, joined by " +", and its operations one
// to a line at the start of its Definition, before the details block. The entries themselves are
// named Class'Attribute and Class.Operation.
class AdaDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        SetFactoryDefaults();
        LastError = 0;
        // CurrentLanguage is a global, so its value is kept here and put back in TearDown. The 6
        // is also the index under which switches and the tests reach the language settings.
        savedLanguage = CurrentLanguage;
        CurrentLanguage = 6;
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        FindFreeDictionarySlot();
        RegisterDictionarySlot(doc.get(), nullptr);
        switches("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        // A package Shapes (record Shape_Rec) and a package Drawing that holds Shapes by value.
        add("Shapes", kClassBit, "Shapes'Size +\rShapes'Kind +\rShapes'Hidden +\rShapes'Limit +\rShapes'Failed",
            "Shapes.Draw\rShapes.Sort\r#AdaDetails\rAlias: Shapes_Pkg\rPhysical: Shape_Rec\rAccess: private\r"
            "Constraint: Simple\r##");
        // The five attributes differ in Constraint, Access and Qualify, so a list shown by a
        // dialog reveals which combinations it admits. Changing one of them changes the lists
        // expected in the position test.
        add("Shapes'Size", kAttributeBit, {}, ada("Constraint: State\rAccess: private\rDataType: Integer\r"));
        add("Shapes'Kind", kAttributeBit, {}, ada("Constraint: Type\rAccess: public\r"));
        add("Shapes'Hidden", kAttributeBit, {}, ada("Constraint: Object\rAccess: private\rQualify: variable\r"));
        add("Shapes'Limit", kAttributeBit, {}, ada("Constraint: Object\rAccess: public\rQualify: deferredconstant\r"));
        add("Shapes'Failed", kAttributeBit, {}, ada("Constraint: Exception\rAccess: private\r"));
        add("Shapes.Draw", kOperationBit, {}, ada("Constraint: Standard\rAccess: public\r"));
        add("Shapes.Sort", kOperationBit, {}, ada("Constraint: Generic\rAccess: public\r"));
        // A public type whose code is "private" has a second declaration in the private part. That
        // is what makes Kind show up in the position lists of the other attributes.
        SetEntrySection(*doc, id("Shapes'Kind"), "DataTypeCode", "private", false);
    }
    void TearDown() override
    {
        // The document goes first, while the slots and hooks it was set up with are still in
        // place.
        doc.reset();
        CurrentLanguage = savedLanguage;
        ResetDocumentSlots();
        ResetDictionaryCommandHooks();
        ResetAllHooks();
        LastError = 0;
    }

    // The closing mark follows the lines directly, so the caller has to end the last line with a
    // carriage return.
    static std::string ada(const std::string &lines) { return "#AdaDetails\r" + lines + "##"; }
    // The returned entry belongs to the document. Its type, composition and definition are
    // assigned directly, without passing through a dialog.
    TDDEntry *add(const std::string &name, std::uint32_t kind, const std::string &composition,
                  const std::string &definition)
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(kind);
        e->Composition = composition;
        e->Definition = definition;
        return e;
    }
    std::int32_t id(const std::string &name) const { return doc->FindEntryID(name); }
    // Looks the entry up by name and reads the dictionary, so a test sees what was stored and not
    // what a dialog still holds.
    std::string detail(const std::string &name, int number) { return GetEntryDetailValue(*doc, id(name), number); }
    // The optional flag tells a section that is not there from one that is empty.
    std::string section(const std::string &name, const char *sectionName, bool *present = nullptr)
    {
        bool found = false;
        std::string text = GetEntrySection(*doc, id(name), sectionName, found);
        if (present)
            *present = found;
        return text;
    }
    // Takes nineteen values separated by commas. The last twelve are the section dividers, and the
    // first seven are left alone by the divider choices of the customize dialog.
    void switches(const std::string &list) { doc->LanguageSettings(6)->AddNotesToCode = list; }
    // Keeps the order of the list, so a comparison with its result checks the order as well as the
    // names.
    static std::vector<std::string> items(const QComboBox *combo)
    {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(combo->itemText(i).toStdString());
        return out;
    }

    std::int16_t savedLanguage = 1;
    std::unique_ptr<TDataDoc> doc;
};

// Attribute Details ------------------------------------------------------------------------------------------

TEST_F(AdaDialogs, AttributeKindsOpenAndStoreAsTheGeneratorReadsThem)
{
    // The fields run from input to output: the kind of the class and the stored details, then what
    // the open dialog shows, then the details found after OK.
    struct Case {
        const char *name;
        const char *classKind;
        const char *stored;
        const char *shownKind;
        const char *shownType;
        bool aliased;
        const char *kind;
        const char *dataType;
        const char *qualify;
    };
    // What is shown and what is stored can differ. "aliased Integer" is split into the type
    // Integer and a ticked box, and OK joins them again for a constant. A named number opens with
    // the box ticked too, yet OK stores plain Integer. For an interface the stored State opens as
    // Type, and OK writes Type back.
    const Case cases[] = {
        {"an object keeps its aliased prefix", "Simple",
         "Constraint: Object\rAccess: public\rQualify: constant\rDataType: aliased Integer\r", "Object", "Integer",
         true, "Object", "aliased Integer", "constant"},
        {"a named number never has the prefix", "Simple",
         "Constraint: Object\rAccess: public\rQualify: namednumber\rDataType: aliased Integer\r", "Object", "Integer",
         true, "Object", "Integer", "namednumber"},
        {"an interface has no record: State opens as Type", "Interface",
         "Constraint: State\rAccess: public\rDataType: Integer\r", "Type", "Integer", false, "Type", "Integer", ""},
        {"a discriminant", "Simple", "Constraint: State\rAccess: public\rQualify: discriminant\rDataType: Natural\r",
         "State", "Natural", false, "State", "Natural", "discriminant"},
        {"an object without an object type is a variable", "Simple", "Constraint: Object\rDataType: Float\r", "Object",
         "Float", false, "Object", "Float", "variable"},
        {"Misc", "Simple", "Constraint: Misc\r", "Misc", "", false, "Misc", "", ""},
    };
    for (const Case &c : cases) {
        // Replaces the whole definition of the class, operation list included. The attributes
        // remain its members because they are listed in the Composition.
        doc->EntryAt(id("Shapes"))->Definition = ada(std::string("Alias: Shapes_Pkg\rPhysical: Shape_Rec\rConstraint: ")
                                                     + c.classKind + "\r");
        // Written anew in each round, so the result of the previous OK does not reach the next
        // case.
        doc->EntryAt(id("Shapes'Size"))->Definition = ada(c.stored);
        TAdaAttrDlg dialog;
        dialog.Init(*doc, id("Shapes'Size"));
        // The title has the part of the entry name after the apostrophe.
        EXPECT_EQ(dialog.windowTitle(), "Attribute Details: Size") << c.name;
        EXPECT_EQ(dialog.KindWord(), c.shownKind) << c.name;
        EXPECT_EQ(dialog.DataTypeEdit->currentText().toStdString(), c.shownType) << c.name;
        EXPECT_EQ(dialog.AliasedCheckBox->isChecked(), c.aliased) << c.name;
        // The handler is called directly on a dialog that was not shown, so no modal loop runs and
        // the values are in the dictionary when it returns.
        dialog.OKBtnClick();
        EXPECT_EQ(detail("Shapes'Size", df::Constraint), c.kind) << c.name;
        EXPECT_EQ(detail("Shapes'Size", df::DataType), c.dataType) << c.name;
        EXPECT_EQ(detail("Shapes'Size", df::Qualify), c.qualify) << c.name;
    }
}

TEST_F(AdaDialogs, StateAccessIsTheWholeClasssAndUtilityPackagesOnlyImplement)
{
    {
        TAdaAttrDlg dialog;
        dialog.Init(*doc, id("Shapes'Size"));
        EXPECT_EQ(dialog.AccessGroupBox->title(), "Access (All State Attributes)");
        EXPECT_TRUE(dialog.PrivateRadio->isChecked()) << "the class's access shows";
        // isHidden tells whether the button itself was hidden. isVisible would be false for each
        // control here, as the dialog is not on the screen.
        EXPECT_FALSE(dialog.ProtectedRadio->isHidden());
        EXPECT_TRUE(dialog.ImplementationRadio->isHidden()) << "a Simple package has no implementation State";
        // click emits the clicked signal as a user's click would, while setChecked would change
        // the button without it.
        dialog.ProtectedRadio->click();
        dialog.OKBtnClick();
    }
    // One OK writes the access into two entries: the class, since its State attributes share one
    // record, and the attribute that was edited.
    EXPECT_EQ(detail("Shapes", df::Access), "protected");
    EXPECT_EQ(detail("Shapes", df::Reference), "");
    EXPECT_EQ(detail("Shapes'Size", df::Access), "protected");
    EXPECT_EQ(detail("Shapes'Size", df::Reference), "");

    // The class now says public, but a Utility package leaves just the implementation choice. The
    // dialog therefore opens on that one, and OK stores it in the class without a click on any
    // access button.
    doc->EntryAt(id("Shapes"))->Definition = ada("Physical: Shape_Rec\rConstraint: Utility\rAccess: public\r");
    TAdaAttrDlg dialog;
    dialog.Init(*doc, id("Shapes'Size"));
    EXPECT_TRUE(dialog.ImplementationRadio->isChecked());
    EXPECT_TRUE(dialog.PublicRadio->isHidden());
    EXPECT_TRUE(dialog.PrivateRadio->isHidden());
    EXPECT_TRUE(dialog.ProtectedRadio->isHidden());
    dialog.OKBtnClick();
    EXPECT_EQ(detail("Shapes", df::Access), "implementation");
}

TEST_F(AdaDialogs, PositionPrivateAfterOffersTheOtherPrivateDeclarations)
{
    // A public private type: the list has the private object, the deferred constant and (the
    // package being private with a State attribute) the record type, never the type itself.
    TAdaAttrDlg dialog;
    dialog.Init(*doc, id("Shapes'Kind"));
    ASSERT_EQ(dialog.KindWord(), "Type");
    EXPECT_FALSE(dialog.PositionAfterComboBox->isHidden());
    // Size is absent because a State attribute is part of the record, which stands in the list as
    // Shape_Rec. Failed is absent although it is private, because it is an exception.
    EXPECT_EQ(items(dialog.PositionAfterComboBox), (std::vector<std::string>{"Hidden", "Limit", "Shape_Rec"}));
    dialog.PositionAfterComboBox->setEditText("Hidden");
    dialog.OKBtnClick();
    // The chosen name is kept under Reference, in the short form the list shows.
    EXPECT_EQ(detail("Shapes'Kind", df::Reference), "Hidden");

    // A deferred constant offers the same list without itself.
    TAdaAttrDlg constant;
    constant.Init(*doc, id("Shapes'Limit"));
    EXPECT_TRUE(constant.DeferredConstantRadio->isChecked());
    EXPECT_TRUE(constant.PrivateRadio->isHidden());
    // The names keep the order of the class's Composition, Kind before Hidden, and the record type
    // comes last.
    EXPECT_EQ(items(constant.PositionAfterComboBox), (std::vector<std::string>{"Kind", "Hidden", "Shape_Rec"}));
    // The State attribute's own list never has the record type.
    TAdaAttrDlg state;
    state.Init(*doc, id("Shapes'Size"));
    EXPECT_FALSE(state.PositionAfterComboBox->isHidden());
    EXPECT_EQ(items(state.PositionAfterComboBox), (std::vector<std::string>{"Kind", "Hidden", "Limit"}));
}

TEST_F(AdaDialogs, TheTypeDefinitionIsBuiltInBuildDataType)
{
    // Made before the dialog, so that a box raised while the dialog opens is caught as well.
    ScriptedMessageBoxes boxes;
    TAdaAttrDlg dialog;
    dialog.Init(*doc, id("Shapes'Kind"));
    EXPECT_TRUE(dialog.CodeMemo->isReadOnly());
    EXPECT_EQ(dialog.CodeLabel->text(), "Type Definition:");
    // Manual editing of an empty definition is refused with 2794.
    dialog.CodeMemo->clear();
    // The click first ticks the box, and the handler then refuses and clears it again, so both the
    // message and the box are checked.
    dialog.ManualTypeDefinitionEditingCheckBox->click();
    EXPECT_FALSE(dialog.ManualTypeDefinitionEditingCheckBox->isChecked());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, MessageTextForBox(2794));

    // The step has to be in place before EditTypeDefinition is called, because that call returns
    // only once the dialog it opens has been closed.
    whenShown([](QWidget &w) {
        auto &build = dynamic_cast<TBuildAdaDataTypeDlg &>(w);
        build.SimpleNewRadio->setChecked(true);
        build.SubTypeComboBox->setEditText("Float");
        build.DigitsEdit->setText("6");
        build.findChild<QPushButton *>("OKBtn")->click();
    });
    dialog.EditTypeDefinition();
    EXPECT_EQ(dialog.CodeMemo->toPlainText(), "new Float digits 6");
    // The second round opens on the definition built in the first. Changing 6 to 9 and cancelling
    // shows that edits in the inner dialog do not leak out.
    whenShown([](QWidget &w) {
        auto &build = dynamic_cast<TBuildAdaDataTypeDlg &>(w);
        build.DigitsEdit->setText("9");
        build.findChild<QPushButton *>("CancelBtn")->click();
    });
    dialog.EditTypeDefinition();
    EXPECT_EQ(dialog.CodeMemo->toPlainText(), "new Float digits 6") << "Cancel keeps the definition";
    // Up to here the new definition is just in the memo; this OK puts it into the entry's section.
    dialog.OKBtnClick();
    EXPECT_EQ(section("Shapes'Kind", "DataTypeCode"), "new Float digits 6");
}

// Build Data Type and Build Subprogram Arguments ------------------------------------------------------------

TEST_F(AdaDialogs, BuildDataTypeGrowsItsGridsAndNeverShortensADefinition)
{
    // Six hundred rows are far more than the 49 a grid starts with, so a grid that did not grow
    // would lose components.
    std::string components = "record\r";
    for (int i = 0; i < 600; ++i)
        components += "\tC" + std::to_string(i) + " : Integer;\r";
    components += "end record";
    // Works out to the same text as components, but with the separator put between the rows and
    // once at the end, which is how the rebuilt definition is made up.
    std::string expected = "record\r";
    for (int i = 0; i < 600; ++i)
        expected += std::string(i ? ";\r" : "") + "\tC" + std::to_string(i) + " : Integer";
    expected += ";\rend record";

    TBuildAdaDataTypeDlg dialog;
    dialog.Init(*doc, components, id("Shapes'Kind"), true);
    EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.RecordTab);
    // Just the grid that needs the room grows; the discriminants grid, with nothing to hold, keeps
    // its 49 rows.
    EXPECT_EQ(dialog.ComponentsStringGrid->rowCount(), 600);
    EXPECT_EQ(dialog.DiscriminantsStringGrid->rowCount(), 49);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.Definition(), expected);
}

TEST_F(AdaDialogs, BuildDataTypeSaysWhatItCannotReadAndHidesPrivateForPrivateAttributes)
{
    ScriptedMessageBoxes boxes;
    TBuildAdaDataTypeDlg dialog;
    // The missing parenthesis raises the message during Init, yet Red and Green have been read by
    // then and fill rows 0 and 1.
    dialog.Init(*doc, "(Red, Green", id("Shapes'Kind"), true);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, MessageTextForBox(2774));
    EXPECT_EQ(dialog.EnumerationStringGrid->item(1, 0)->text(), "Green") << "what was read stays";

    boxes.clear();
    TBuildAdaDataTypeDlg priv;
    // The false says that the attribute is itself private, so its type cannot be declared private
    // again.
    priv.Init(*doc, "private record\r\tA : Integer;\rend record", id("Shapes'Hidden"), false);
    EXPECT_EQ(boxes.count(), 0u);
    // The two None buttons are hidden along with the private ones, since without the others there
    // is no choice left to make.
    for (QRadioButton *b : {priv.SimplePrivateRadio, priv.SimpleLimitedPrivateRadio, priv.RecordPrivateRadio,
                            priv.RecordLimitedPrivateRadio, priv.ArrayPrivateRadio, priv.ArrayLimitedPrivateRadio,
                            priv.RecordNoneRadio, priv.ArrayNoneRadio})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    priv.OKBtnClick();
    // Leaving out the prefix is not treated as unreadable text, so no box appeared above and the
    // components are intact.
    EXPECT_EQ(priv.Definition(), "record\r\tA : Integer;\rend record") << "the private prefix is dropped";
}

TEST_F(AdaDialogs, BuildArgumentsTogglesModesGrowsAndReportsWhatItCannotRead)
{
    ScriptedMessageBoxes boxes;
    TBuildArgumentsDlg dialog;
    dialog.Init(*doc, "A : in Integer;\rB : in out Float := 0.0", id("Shapes.Draw"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(dialog.StringGrid->rowCount(), 49);
    // The dialog opens with the cursor in a name cell, ready for typing.
    EXPECT_EQ(dialog.StringGrid->currentColumn(), TBuildArgumentsDlg::NameColumn);
    // Clicking a mode cell toggles its word; the name cell keeps the selection.
    dialog.StringGridSelectCell(0, TBuildArgumentsDlg::InColumn);
    // Row 0 began as "in". Clicking In clears that and clicking Access sets the new word, which
    // gives "A : access Integer". Row 1 was "in out", and clicking Out leaves "in" with its
    // default value untouched.
    dialog.StringGridSelectCell(0, TBuildArgumentsDlg::AccessColumn);
    dialog.StringGridSelectCell(1, TBuildArgumentsDlg::OutColumn);
    EXPECT_EQ(dialog.StringGrid->currentColumn(), TBuildArgumentsDlg::NameColumn);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.Arguments(), "A : access Integer;\rB : in Float := 0.0");

    // Sixty parameters pass the 49 rows the grid starts with, so the rows have to be added before
    // the cells are filled.
    std::string many;
    for (int i = 0; i < 60; ++i)
        many += std::string(i ? ";\r" : "") + "P" + std::to_string(i) + " : Integer";
    TBuildArgumentsDlg big;
    big.Init(*doc, many, id("Shapes.Draw"));
    EXPECT_EQ(big.StringGrid->rowCount(), 60);
    big.OKBtnClick();
    EXPECT_EQ(big.Arguments(), many) << "parameters past the 49th row are kept";

    TBuildArgumentsDlg bad;
    bad.Init(*doc, "A : Integer;\rB : Float := F (1", id("Shapes.Draw"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, MessageTextForBox(2773));
    // Reading stops at the unbalanced call in B, and the parameter before it is still shown.
    EXPECT_EQ(bad.StringGrid->item(0, TBuildArgumentsDlg::NameColumn)->text(), "A");
}

TEST_F(AdaDialogs, AnUnreadableTextIsReplacedOnlyWhenTheUserAgrees)
{
    // Message 2774 or 2773 on opening; OK then asks, and No keeps the stored text.
    for (const BoxAnswer answer : {BoxAnswer::Cancel, BoxAnswer::Ok}) {
        // The first answer closes the message about the unreadable text and the second answers the
        // question asked on OK. The script is made anew for each round because the answers are
        // used up in order.
        ScriptedMessageBoxes boxes({BoxAnswer::Ok, answer});
        TAdaAttrDlg attribute;
        attribute.Init(*doc, id("Shapes'Kind"));
        // Manual editing is accepted here because the fixture gives Kind a definition that is not
        // empty.
        attribute.ManualTypeDefinitionEditingCheckBox->click();
        attribute.CodeMemo->setPlainText("tagged private");
        whenShown([](QWidget &w) { w.findChild<QPushButton *>("OKBtn")->click(); });
        attribute.EditTypeDefinition();
        const bool replaced = answer == BoxAnswer::Ok;
        // Nothing of "tagged private" fits the page, so agreeing replaces it with an empty
        // definition. That loss is why the question is asked.
        EXPECT_EQ(attribute.CodeMemo->toPlainText(), replaced ? "" : "tagged private");
        ASSERT_EQ(boxes.count(), 2u);
        EXPECT_EQ(boxes.requests()[0].text, MessageTextForBox(2774));
        EXPECT_EQ(boxes.requests()[1].kind, BoxKind::ConfirmationForm);

        // A new script with its own count, for the operation half of the round; the count of the
        // first was checked above.
        ScriptedMessageBoxes argumentBoxes({BoxAnswer::Ok, answer});
        TAdaOperIntfDlog operation;
        operation.Init(*doc, "Shapes.Draw", id("Shapes.Draw"));
        operation.ArgumentsEdit->setPlainText("A : Integer;\nB : F (1");
        whenShown([](QWidget &w) { w.findChild<QPushButton *>("OKBtn")->click(); });
        operation.EditArguments();
        // Agreeing keeps what could be read, so A survives and loses its semicolon because no
        // parameter follows it any more. Refusing leaves the memo as it was, the bad line
        // included.
        EXPECT_EQ(operation.ArgumentsEdit->toPlainText(), replaced ? "A : Integer" : "A : Integer;\nB : F (1");
        ASSERT_EQ(argumentBoxes.count(), 2u);
        EXPECT_EQ(argumentBoxes.requests()[0].text, MessageTextForBox(2773));
    }
}

// Operation Details -------------------------------------------------------------------------------------------

TEST_F(AdaDialogs, OperationKindsInstantiationsAndArguments)
{
    // Stored in advance so that the operation opens with one parameter to toggle.
    SetEntrySection(*doc, id("Shapes.Draw"), "ArgumentsCode", "S : in Shape", false);
    {
        TAdaOperIntfDlog dialog;
        dialog.Init(*doc, "Shapes.Draw", id("Shapes.Draw"));
        EXPECT_EQ(dialog.windowTitle(), "Operation Details: Draw");
        EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.Special)))
            << "a Normal operation has no Special page";
        EXPECT_EQ(dialog.ArgumentsEdit->toPlainText(), "S : in Shape");
        whenShown([](QWidget &w) {
            auto &build = dynamic_cast<TBuildArgumentsDlg &>(w);
            // Row 0 already has "in", so switching Out on turns the mode into "in out".
            build.StringGridSelectCell(0, TBuildArgumentsDlg::OutColumn);
            build.findChild<QPushButton *>("OKBtn")->click();
        });
        dialog.EditArguments();
        EXPECT_EQ(dialog.ArgumentsEdit->toPlainText(), "S : in out Shape");
        // Changing the kind rearranges the open dialog at once: the Special page appears and the
        // arguments disappear, as an instantiation takes its profile from the generic.
        dialog.InstantiatedBtn->setChecked(true);
        EXPECT_TRUE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.Special)));
        EXPECT_EQ(dialog.InstantiatedNameLabel->text(), "Generic Subprogram:");
        EXPECT_TRUE(dialog.ProcedureInstantiationRadio->isChecked()) << "no return type: a procedure";
        EXPECT_TRUE(dialog.ArgumentsEdit->isHidden());
        // No return type was given, so choosing a function stores Boolean as the data type. A
        // later opening tells function from procedure by whether that type is there.
        dialog.FunctionInstantiationRadio->setChecked(true);
        dialog.GenericParametersEdit->setPlainText("Element => Shape");
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Shapes.Draw", df::Constraint), "Instantiated");
    EXPECT_EQ(detail("Shapes.Draw", df::DataType), "Boolean");
    EXPECT_EQ(section("Shapes.Draw", "GenericParametersCode"), "Element => Shape");
    // The arguments were hidden when OK was pressed, and the edited text is still saved rather
    // than dropped.
    EXPECT_EQ(section("Shapes.Draw", "ArgumentsCode"), "S : in out Shape");
    {
        TAdaOperIntfDlog dialog;
        dialog.Init(*doc, "Shapes.Draw", id("Shapes.Draw"));
        EXPECT_TRUE(dialog.FunctionInstantiationRadio->isChecked());
        // Going back to a procedure has to clear the stored return type, or the next opening would
        // show a function again.
        dialog.ProcedureInstantiationRadio->setChecked(true);
        dialog.OKBtnClick();
    }
    EXPECT_EQ(detail("Shapes.Draw", df::DataType), "");
}

TEST_F(AdaDialogs, InstantiationsOfferOnlyTheGenericOperationsOfTheChosenPackage)
{
    add("Other", kClassBit, {}, ada("Alias: Other_Pkg\r"));
    add("Other.Run", kOperationBit, {}, ada("Constraint: Standard\r"));
    // The class is created before its operation, so its definition is written again here with the
    // operation's name in front of the details.
    doc->EntryAt(id("Other"))->Definition = "Other.Run\r" + ada("Alias: Other_Pkg\r");
    ScriptedMessageBoxes boxes;
    TAdaOperIntfDlog dialog;
    dialog.Init(*doc, "Other.Run", id("Other.Run"));
    // Stands in for the user in the package dialog that PackageButton opens. The plus sign is part
    // of the item's text, so an exact search has to include it.
    whenShown([](QWidget &w) {
        auto &pick = dynamic_cast<TSelectAdaPackageDlg &>(w);
        const QList<QListWidgetItem *> found = pick.ListBox->findItems("+Shapes_Pkg", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        pick.ListBoxClick(found.first());
    });
    dialog.PackageButton->click();
    // The choice is remembered for the dictionary under the class name, not under the alias that
    // was shown.
    EXPECT_EQ(adadialogs::CurrentAdaPackage(*doc), "Shapes");
    dialog.InstantiatedBtn->setChecked(true);
    // Shapes has two operations, but Draw is Standard and just Sort is Generic, so one name is
    // offered.
    EXPECT_EQ(items(dialog.InstantiatedNameComboBox), (std::vector<std::string>{"-Shapes_Pkg.Sort"}));
    // For this kind the parameters box is used again under another label, and the operator box
    // goes.
    dialog.MiscBtn->setChecked(true);
    EXPECT_EQ(dialog.GenericParametersLabel->text(), "Declarations:");
    EXPECT_TRUE(dialog.OperatorEdit->isHidden());
}

TEST_F(AdaDialogs, TheSpecialPageTakesTheFocusAndItsParametersHaveTheNotesMenu)
{
    TAdaOperIntfDlog dialog;
    dialog.Init(*doc, "Shapes.Sort", id("Shapes.Sort"));
    // The dialog is shown for real here, because moving the focus and opening the menu need
    // visible widgets.
    dialog.show();
    dialog.PageControl->setCurrentWidget(dialog.Special);
    EXPECT_EQ(dialog.focusWidget(), dialog.GenericParametersEdit) << "a generic has no instantiated name";
    dialog.PageControl->setCurrentWidget(dialog.General);
    dialog.InstantiatedBtn->setChecked(true);
    dialog.PageControl->setCurrentWidget(dialog.Special);
    EXPECT_EQ(dialog.focusWidget(), dialog.InstantiatedNameComboBox);

    // The parameters' menu works on the parameters; Paste Template belongs to the notes.
    QMenu *menu = dialog.PopupMenu1;
    const auto action = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    dialog.GenericParametersEdit->setPlainText(QStringLiteral("Element => Shape"));
    dialog.GenericParametersEdit->selectAll();
    // Emitting the signal takes the place of a right click; the point is relative to the editor.
    emit dialog.GenericParametersEdit->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(action("CutCmd")->isEnabled());
    EXPECT_TRUE(action("CopyCmd")->isEnabled());
    EXPECT_FALSE(action("PasteTemplateCmd")->isEnabled());
    // Cut has to work on the editor the menu was opened from, which the emptied box and the
    // clipboard text below confirm.
    action("CutCmd")->trigger();
    menu->close();
    EXPECT_EQ(dialog.GenericParametersEdit->toPlainText(), "") << "Cut took the parameters' selection";
    EXPECT_EQ(QApplication::clipboard()->text(), "Element => Shape");

    dialog.PageControl->setCurrentWidget(dialog.Notes);
    emit dialog.Memo->customContextMenuRequested(QPoint(4, 4));
    EXPECT_FALSE(action("CutCmd")->isEnabled()) << "nothing selected in the notes";
    EXPECT_TRUE(action("PasteTemplateCmd")->isEnabled());
    menu->close();
}

TEST_F(AdaDialogs, DetailsOpenTheAdaDialogsAndSteppingKeepsTheSpecialPage)
{
    std::string seen;
    whenShown([&seen](QWidget &w) {
        seen = dynamic_cast<TAdaAttrDlg *>(&w) ? "attribute" : "other";
        // Without this the modal dialog would stay open and ShowEntryDetails would not return.
        static_cast<QDialog &>(w).reject();
    });
    ShowEntryDetails(*doc, id("Shapes'Hidden"));
    EXPECT_EQ(seen, "attribute");

    // Draw becomes Generic so that it has a Special page too. As a Standard operation it would
    // hide that page, and stepping could not stay on it.
    doc->EntryAt(id("Shapes.Draw"))->Definition = ada("Constraint: Generic\rAccess: public\r");
    std::vector<std::string> titles;
    std::vector<bool> onSpecial;
    whenShown([&](QWidget &w) {
        auto &first = dynamic_cast<TAdaOperIntfDlog &>(w);
        titles.push_back(first.windowTitle().toStdString());
        // Set up inside the first step, before the Up button is clicked, because that click leads
        // to the next dialog. The captured locals outlive both steps, since ShowEntryDetails
        // returns after the second dialog is closed.
        whenShown([&](QWidget &next) {
            auto &second = dynamic_cast<TAdaOperIntfDlog &>(next);
            titles.push_back(second.windowTitle().toStdString());
            onSpecial.push_back(second.PageControl->currentWidget() == second.Special);
            second.CancelBtn->click();
        });
        first.PageControl->setCurrentWidget(first.Special);
        first.UpBtn->click();
    });
    ShowEntryDetails(*doc, id("Shapes.Sort"));
    // Draw stands before Sort in the class's operation list, so stepping up from Sort arrives
    // there.
    EXPECT_EQ(titles, (std::vector<std::string>{"Operation Details: Sort", "Operation Details: Draw"}));
    EXPECT_EQ(onSpecial, (std::vector<bool>{true}));
}

// Notes with section dividers ---------------------------------------------------------------------------------

TEST_F(AdaDialogs, DividedNotesKeepOnlyTheMarkedSectionsAfterAWarning)
{
    // Seven switches off and twelve on, which turns the section dividers on and leaves the others
    // out of play.
    switches("0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1");
    // A section lies between two copies of the same marker. The private part is present but empty,
    // so it can be filled in below.
    SetEntrySection(*doc, id("Shapes'Kind"), "Notes",
                    "$$$ATTRIBUTEDECLARATION$$$\r-- declared\r$$$ATTRIBUTEDECLARATION$$$\r"
                    "$$$ATTRIBUTEPRIVATEPART$$$\r$$$ATTRIBUTEPRIVATEPART$$$",
                    false);
    // The answers are for the two ConfirmNotes calls that find stray text, first a refusal and
    // then a consent.
    ScriptedMessageBoxes boxes({BoxAnswer::Cancel, BoxAnswer::Ok});
    TAdaAttrDlg dialog;
    dialog.Init(*doc, id("Shapes'Kind"));
    ASSERT_TRUE(dialog.DividedNotes());
    // The editor separates lines with line feeds while the dictionary stores carriage returns, so
    // the same notes look different in the two checks.
    EXPECT_EQ(dialog.Memo->toPlainText(), "$$$ATTRIBUTEDECLARATION$$$\n-- declared\n$$$ATTRIBUTEDECLARATION$$$\n"
                                          "$$$ATTRIBUTEPRIVATEPART$$$\n$$$ATTRIBUTEPRIVATEPART$$$");
    EXPECT_TRUE(dialog.ConfirmNotes()) << "nothing outside the markers: no question";
    EXPECT_EQ(boxes.count(), 0u);
    dialog.Memo->setPlainText("stray words\n$$$ATTRIBUTEDECLARATION$$$\n-- changed\n$$$ATTRIBUTEDECLARATION$$$\n"
                              "$$$ATTRIBUTEPRIVATEPART$$$\n-- private\n$$$ATTRIBUTEPRIVATEPART$$$");
    EXPECT_FALSE(dialog.ConfirmNotes()) << "No keeps the dialog open";
    EXPECT_TRUE(dialog.ConfirmNotes());
    EXPECT_EQ(boxes.count(), 2u);
    dialog.OKBtnClick();
    // Both marked sections are stored with their new text, while "stray words" stood before the
    // first marker and is gone.
    EXPECT_EQ(section("Shapes'Kind", "Notes"), "$$$ATTRIBUTEDECLARATION$$$\r-- changed\r$$$ATTRIBUTEDECLARATION$$$\r"
                                               "$$$ATTRIBUTEPRIVATEPART$$$\r-- private\r$$$ATTRIBUTEPRIVATEPART$$$");

    // Without dividers the Notes are plain text.
    switches("1,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0");
    TAdaAttrDlg plain;
    plain.Init(*doc, id("Shapes'Limit"));
    EXPECT_FALSE(plain.DividedNotes());
    plain.Memo->setPlainText("free text");
    plain.OKBtnClick();
    EXPECT_EQ(section("Shapes'Limit", "Notes"), "free text");
}

// Select Ada Package --------------------------------------------------------------------------------------------

TEST_F(AdaDialogs, SelectAdaPackageListsMarkedNamesAndClosingKeepsThePackage)
{
    // The alias begins with a small letter and sorts after Shapes_Pkg because of the mark in front
    // of it. NoName, added next, has no alias and does not appear in the list.
    add("Zeta", kClassBit, {}, ada("Alias: alpha_pkg\rProperty: Private\r"));
    add("NoName", kClassBit, {}, ada(""));
    TSelectAdaPackageDlg dialog;
    dialog.Init(*doc, "Zeta");
    std::vector<std::string> listed;
    for (int i = 0; i < dialog.ListBox->count(); ++i)
        listed.push_back(dialog.ListBox->item(i)->text().toStdString());
    // The mark is part of what is sorted: "+" comes before "-".
    EXPECT_EQ(listed, (std::vector<std::string>{"+Shapes_Pkg", "-alpha_pkg", "Predefined Ada Types"}));
    // The package to preselect is given by its class name, Zeta, although its row shows the alias.
    EXPECT_EQ(dialog.ListBox->currentRow(), 1);
    dialog.ListBoxClick(dialog.ListBox->item(0));
    // A single click both fills in the class name behind the row and accepts the dialog.
    EXPECT_EQ(dialog.fClassName, "Shapes");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    TSelectAdaPackageDlg predefined;
    predefined.Init(*doc, kPredefinedAdaTypes);
    // The predefined types come after the packages, so their row is the last one however many
    // packages there are.
    EXPECT_EQ(predefined.ListBox->currentRow(), predefined.ListBox->count() - 1);

    // Closing the window without a click keeps the package the caller had.
    whenShown([](QWidget &w) { static_cast<QDialog &>(w).reject(); });
    EXPECT_EQ(ChooseAdaPackage(*doc, "Zeta"), "Zeta");
}

// The Class page of an Ada package ------------------------------------------------------------------------------

TEST_F(AdaDialogs, ClassPageShowsThePackageAndStoresItsKindAsItWas)
{
    // The kind is written in capitals on purpose: the dialog has to recognise it, show it as
    // "Form" and still store the original spelling.
    doc->EntryAt(id("Shapes"))->Definition = "Shapes.Draw\rShapes.Sort\r"
                                             + ada(
                                                 "Alias: Shapes_Pkg\rPhysical: Shape_Rec\rConstraint: FORM\r"
                                                 "Property: Virtual\rAccess: private\rReference: Size\rWhen: Start\r");
    SetEntrySection(*doc, id("Shapes"), "GenericParametersCode", "type T is private;", false);
    {
        TEditClassDlog dialog;
        dialog.Init(doc.get(), id("Shapes"));
        auto *page = dialog.findChild<QLineEdit *>("PackageNameEdit");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->text(), "Shapes_Pkg");
        EXPECT_EQ(dialog.findChild<QLineEdit *>("ClassNameEdit")->text(), "Shape_Rec");
        EXPECT_EQ(dialog.findChild<QComboBox *>("TypeListBox")->currentText(), "Form");
        EXPECT_EQ(dialog.findChild<QComboBox *>("PropertyListBox")->currentText(), "Virtual");
        // The box shows an invitation to click and not the parameters themselves. The check of the
        // section at the end makes sure that this prompt is not saved in their place.
        EXPECT_EQ(dialog.ParametersEdit->text(), "Click here to define Generic parameters");
        EXPECT_TRUE(dialog.ParametersEdit->isReadOnly());
        // A virtual package has no member pages and opens on the Class page.
        EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.Page(105).Page)));
        // Page 103 has the operations and the check before it covers 105, the attributes.
        EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.Page(103).Page)));
        EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.ClassPage);
        // One field is changed, so the details checked after OK show that the others come through
        // the save as they were.
        dialog.findChild<QLineEdit *>("PackageNameEdit")->setText("Shapes_Package");
        dialog.OKBtnClick();
    }
    // The list showed "Form", but an untouched kind keeps the spelling it was stored with.
    EXPECT_EQ(detail("Shapes", df::Constraint), "FORM");
    EXPECT_EQ(detail("Shapes", df::Property), "Virtual");
    EXPECT_EQ(detail("Shapes", df::Alias), "Shapes_Package");
    EXPECT_EQ(detail("Shapes", df::Access), "private");
    EXPECT_EQ(detail("Shapes", df::Reference), "Size");
    EXPECT_EQ(detail("Shapes", df::When), "Start");
    EXPECT_EQ(section("Shapes", "GenericParametersCode"), "type T is private;");
}

TEST_F(AdaDialogs, ClassPageHidesWhatTheKindHasNot)
{
    // Each flag says whether that part of the dialog is to be shown for the kind. The extra bits
    // are added to the type of the class entry.
    struct Case {
        const char *kind;
        bool attributes, operations, recordName, parameters, codeTabs, propertyPages;
        std::uint32_t extraBits;
    };
    // The four kinds differ in what they show: an interface has attributes but no operations or
    // record, and an actual parameterized package has just its parameters. The property pages are
    // expected in the last row, which is also the one with the component bit.
    const Case cases[] = {
        {"Interface", true, false, false, false, true, false, 0},
        {"Actual Parameterized", false, false, false, true, false, false, 0},
        {"Simple", true, true, true, false, true, false, 0},
        {"Formal Parameterized", true, true, true, true, true, true, kComponentBit},
    };
    for (const Case &c : cases) {
        // Assigned and not added to the old value, so a bit from one case does not stay on for the
        // next.
        doc->EntryAt(id("Shapes"))->Type = static_cast<std::int32_t>(kClassBit | c.extraBits);
        doc->EntryAt(id("Shapes"))->Definition = ada(std::string("Physical: Shape_Rec\rConstraint: ") + c.kind + "\r");
        TEditClassDlog dialog;
        dialog.Init(doc.get(), id("Shapes"));
        // A page that is not in the tab control at all has index -1 and counts as not shown, the
        // same as one whose tab is hidden.
        const auto tab = [&dialog](std::int16_t kind) {
            const int index = dialog.PageControl->indexOf(dialog.Page(kind).Page);
            return index >= 0 && dialog.PageControl->isTabVisible(index);
        };
        EXPECT_EQ(tab(105), c.attributes) << c.kind;
        EXPECT_EQ(tab(103), c.operations) << c.kind;
        EXPECT_EQ(tab(106), c.propertyPages) << c.kind;
        // The flags say "shown", hence the negation. isHidden is asked because the dialog itself
        // is not on the screen.
        EXPECT_EQ(!dialog.findChild<QLineEdit *>("ClassNameEdit")->isHidden(), c.recordName) << c.kind;
        EXPECT_EQ(!dialog.ParametersEdit->isHidden(), c.parameters) << c.kind;
        EXPECT_EQ(!dialog.SectionTabControl->isHidden(), c.codeTabs) << c.kind;
    }
}

TEST_F(AdaDialogs, PositionAfterListsThePublicDeclarationsOfTheAggregatingPackage)
{
    // The members mix public and private declarations with different kinds, so the list expected
    // at the end shows what is left out and why.
    add("Drawing", kClassBit, "Drawing'Canvas +\rDrawing'Pen +\rDrawing'Ink +\rDrawing'Oops",
        "Drawing.Paint\rDrawing.Clear\r" + ada("Physical: Drawing_Rec\r"));
    add("Drawing'Canvas", kAttributeBit, {}, ada("Constraint: Object\rAccess: public\r"));
    add("Drawing'Pen", kAttributeBit, {}, ada("Constraint: State\rAccess: public\r"));
    add("Drawing'Ink", kAttributeBit, {}, ada("Constraint: Type\rAccess: private\r"));
    add("Drawing'Oops", kAttributeBit, {}, ada("Constraint: Exception\rAccess: public\r"));
    add("Drawing.Paint", kOperationBit, {}, ada("Access: public\r"));
    add("Drawing.Clear", kOperationBit, {}, ada("Access: private\r"));
    {
        // Shapes on its own has no package to be placed in, so there is nothing to choose a
        // position from.
        TEditClassDlog dialog;
        dialog.Init(doc.get(), id("Shapes"));
        EXPECT_TRUE(dialog.findChild<QComboBox *>("PositionComboBox")->isHidden()) << "nothing aggregates Shapes";
    }
    // This relation makes Drawing hold Shapes by value, and so Drawing's declarations become
    // possible positions for Shapes.
    add("Drawing-Shapes", kRelationBit, {},
        "#GeneralDetails\rObject1: Shapes\rObject2: Drawing\rRelation2: Aggregation-Value\rExport2: Public\r##");
    // A second dialog is needed because the relation was added after the first one had been set
    // up.
    TEditClassDlog dialog;
    dialog.Init(doc.get(), id("Shapes"));
    auto *position = dialog.findChild<QComboBox *>("PositionComboBox");
    EXPECT_FALSE(position->isHidden());
    // Canvas and Paint are public and appear by name, and the public State attribute Pen stands in
    // the list as Drawing_Rec. Ink and Clear are private, and Oops is an exception, so the three
    // are missing.
    EXPECT_EQ(items(position), (std::vector<std::string>{"Canvas", "Drawing_Rec", "Paint"}));
}

TEST_F(AdaDialogs, GenericParametersAreEditedInTheirDialogAndCancelKeepsThem)
{
    // The kind matters here, since the parameters box is hidden for a Simple package such as the
    // fixture makes.
    doc->EntryAt(id("Shapes"))->Definition = ada("Constraint: Formal Parameterized\r");
    SetEntrySection(*doc, id("Shapes"), "GenericParametersCode", "type T is private;", false);
    TEditClassDlog dialog;
    dialog.Init(doc.get(), id("Shapes"));
    // The box is read-only and reacts to a mouse press. sendEvent delivers the event directly and
    // does not take ownership, so the same object can serve both dialogs.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The text is changed before Cancel, so a dialog that passed its edits on regardless would be
    // caught.
    whenShown([](QWidget &w) {
        auto &edit = dynamic_cast<TGenericParametersDlg &>(w);
        EXPECT_EQ(edit.Memo->toPlainText(), "type T is private;");
        edit.Memo->setPlainText("type U is range <>;");
        edit.CancelBtn->click();
    });
    QApplication::sendEvent(dialog.ParametersEdit, &press);
    // OK of the Class dialog still saves, and what it saves has to be the old parameters.
    dialog.OKBtnClick();
    EXPECT_EQ(section("Shapes", "GenericParametersCode"), "type T is private;") << "Cancel keeps them";

    TEditClassDlog again;
    again.Init(doc.get(), id("Shapes"));
    whenShown([](QWidget &w) {
        auto &edit = dynamic_cast<TGenericParametersDlg &>(w);
        edit.Memo->setPlainText("type U is range <>;");
        edit.OKBtn->click();
    });
    // Returns after the inner dialog has closed, so the accepted text is in place before the Class
    // dialog is told to save.
    QApplication::sendEvent(again.ParametersEdit, &press);
    again.OKBtnClick();
    EXPECT_EQ(section("Shapes", "GenericParametersCode"), "type U is range <>;");
}

TEST_F(AdaDialogs, ClassNotesShowTheClassSectionsWhenDividersAreOn)
{
    // Of the twelve dividers the first four and the last two are on here, unlike the attribute
    // test, where the whole group is on.
    switches("0,0,0,0,0,0,0,1,1,1,1,0,0,0,0,0,0,1,1");
    // Just one section is stored. The dialog adds the markers of the enabled sections that are
    // missing, as the check for PACKAGESPECFILE shows.
    SetEntrySection(*doc, id("Shapes"), "Notes", "$$$PACKAGESPEC$$$\r-- spec\r$$$PACKAGESPEC$$$", false);
    TEditClassDlog dialog;
    dialog.Init(doc.get(), id("Shapes"));
    const QString shown = dialog.Memo->toPlainText();
    EXPECT_TRUE(shown.contains("$$$PACKAGESPECFILE$$$")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("$$$PACKAGESPEC$$$\n-- spec\n$$$PACKAGESPEC$$$")) << shown.toStdString();
    // The added line comes after the last marker, so it belongs to no section and is dropped on
    // saving.
    dialog.Memo->setPlainText(shown + "\nstray");
    dialog.OKBtnClick();
    const std::string notes = section("Shapes", "Notes");
    EXPECT_NE(notes.find("$$$PACKAGESPEC$$$\r-- spec\r$$$PACKAGESPEC$$$"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("stray"), std::string::npos) << notes;
}

// Customize Ada Code Generation ------------------------------------------------------------------------------

TEST_F(AdaDialogs, CustomizeAdaDividerChoicesAndTheSettingsItStores)
{
    // The first seven switches are mixed so that a change to them would be noticed, and the twelve
    // dividers are all on, which the dialog recognises as the standard choice.
    switches("1,0,1,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1");
    {
        TCustomAdaDlg dialog;
        dialog.Init(*doc);
        EXPECT_TRUE(dialog.StandardSectionBtn->isChecked());
        EXPECT_FALSE(dialog.ShowCustomBtn->isEnabled());
        dialog.OKBtnClick();
        EXPECT_EQ(doc->LanguageSettings(6)->AddNotesToCode, "1,0,1,0,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1");
        // No sections clears the twelve dividers and leaves the seven values before them as they
        // were.
        dialog.NoSectionBtn->click();
        dialog.OKBtnClick();
        EXPECT_EQ(doc->LanguageSettings(6)->AddNotesToCode, "1,0,1,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0");
    }
    // Custom Sections: Cancel keeps the switches, OK takes the boxes.
    TCustomAdaDlg dialog;
    dialog.Init(*doc);
    EXPECT_TRUE(dialog.NoSectionBtn->isChecked());
    // A box is ticked before the dialog is rejected, so both the divider values and the chosen
    // button must return to what they were.
    whenShown([](QWidget &w) {
        auto &sections = dynamic_cast<TCustomSectionsDlg &>(w);
        sections.Boxes[4]->setChecked(true);
        sections.reject();
    });
    dialog.CustomSectionBtn->click();
    EXPECT_TRUE(std::none_of(dialog.fDividers.begin(), dialog.fDividers.end(), [](bool on) { return on; }));
    EXPECT_TRUE(dialog.NoSectionBtn->isChecked());
    whenShown([](QWidget &w) {
        auto &sections = dynamic_cast<TCustomSectionsDlg &>(w);
        sections.Boxes[4]->setChecked(true);
        sections.Boxes[5]->setChecked(true);
        sections.accept();
    });
    // The button was disabled, and Qt ignores click on a disabled button, so it is enabled by hand
    // to reach the same dialog in another way.
    dialog.ShowCustomBtn->setEnabled(true);
    dialog.ShowCustomBtn->click();
    // Accepting the boxes selects the custom choice by itself, although that button was not
    // clicked this time.
    EXPECT_TRUE(dialog.CustomSectionBtn->isChecked());
    EXPECT_TRUE(dialog.ShowCustomBtn->isEnabled());
    // The file header box follows its edit; its state is still saved.
    dialog.FileHeaderEdit->setText("head.txt");
    EXPECT_TRUE(dialog.FileHeaderCheckBox->isEnabled());
    dialog.FileHeaderCheckBox->setChecked(true);
    // Clearing the name disables the box without unticking it, which is why FileHeader is still
    // true after OK while the name is empty.
    dialog.FileHeaderEdit->clear();
    EXPECT_FALSE(dialog.FileHeaderCheckBox->isEnabled());
    // Stubs off hide the subunit choice, which is still saved.
    dialog.SeparateOperationFilesCheckBox->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to bring the group up to
    // date.
    dialog.SeparateOperationFilesCheckBoxClick();
    EXPECT_FALSE(dialog.SubunitsGroup->isHidden());
    // Chosen while the group is visible and saved after it is hidden: the 2 found after OK comes
    // from this button.
    dialog.RegenerateBtn->setChecked(true);
    dialog.SeparateOperationFilesCheckBox->setChecked(false);
    dialog.SeparateOperationFilesCheckBoxClick();
    EXPECT_TRUE(dialog.SubunitsGroup->isHidden());
    dialog.HeaderSuffixEdit->setText(".ads");
    dialog.AttributeTemplateEdit->setValue(7);
    dialog.OKBtnClick();
    const LanguageSettingsRec &s = *doc->LanguageSettings(6);
    // The custom boxes follow the seven other switches, so boxes 4 and 5, counted from 0, land at
    // places 12 and 13 of the list.
    EXPECT_EQ(s.AddNotesToCode, "1,0,1,0,1,0,1,0,0,0,0,1,1,0,0,0,0,0,0");
    EXPECT_TRUE(s.FileHeader);
    EXPECT_EQ(s.FileHeaderName, "");
    EXPECT_EQ(doc->fDefaults.SeparateSubprogramGeneration, 2);
    EXPECT_FALSE(doc->fDefaults.SeparateOperationFiles);
    EXPECT_EQ(s.ClassFileSuffix, ".ads");
    // The attribute template is the second number of the list, so the 7 follows a first value that
    // was not touched.
    EXPECT_EQ(s.NotesTemplates.substr(0, 4), "0,7,");
}

} // namespace ada_dialogs_test
