// The data type, stereotype and generic parameter pickers, as the detail dialogs reach them.

#include "AppTestSupport.h"

#include "../runtime/ModalHelper.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace type_pickers_test {

using Names = std::vector<std::string>;

// A bit within TDDEntry::Type. The check on a stereotype created at OK masks with it instead of
// comparing the whole field, so other bits in the entry don't matter there.
constexpr std::int32_t kType = 0x400000;
constexpr std::int32_t kClass = 0x800;

// Each test gets its own dictionary and message recorder, but the document slots, the hooks and
// LastError are global and outlive the fixture. SetUp and TearDown therefore both reset what they
// touch; a new global that the pickers use needs the same care, or one test's state reaches the
// next.
class TypePickersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDocumentSlots();
        RegisterDictionaryParts();
        // The registrations run again for each test because TearDown empties the hooks. The test
        // of the diagram's slot counts on SelectStereotype being available after them. A failed
        // InitDocRef below is fatal, so googletest then skips the test body but still runs
        // TearDown.
        RegisterEntryDialogsParts();
        ASSERT_TRUE(doc.InitDocRef());
        Interactive = true;
        LastError = 0;
    }
    void TearDown() override
    {
        doc.fChangeCount = 0;
        ResetDocumentSlots();
        apptest::ResetFramework();
        ResetDictionaryCommandHooks();
        // Assigning a fresh object drops the functions held in the hooks, so none is left that
        // could run against a destroyed document.
        DiagramEditHooks = DiagramEditServices{};
        LastError = 0;
    }

    // Writes the kind bits and the definition straight into the new entry, with no edit dialog in
    // between. A namespace is simply part of the name, as in "Sales:Money", and definition lines
    // are separated by a carriage return.
    TDDEntry *entry(const std::string &name, std::int32_t kinds, const std::string &definition = {})
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = kinds;
        e->Definition = definition;
        return e;
    }
    // The type entries of the data type tests.
    void typeEntries()
    {
        // The tests open the data type dialog with "Sales" as the current namespace, so one entry
        // without a prefix, one in Sales and one in Other cover the three namespace cases.
        entry("Integer", kType);
        entry("Sales:Money", kType);
        entry("Other:Euro", kType);
        entry("Order", kClass);
        // Both this entry and ConstrB hold a marked section in the definition. The domains box
        // lets DomainA in, while ConstrB stays out with the box on or off.
        entry("DomainA", kType, "#DomainCode\rCREATE DOMAIN DomainA AS INTEGER\r##");
        entry("ConstrB", kType, "#ConstraintCode\rCHECK (1 = 1)\r##");
        // The two dollar types differ in how the first line ends: here more text follows the
        // carriage return, in $Price nothing does. Either way the return must not become part of
        // the chosen type.
        entry("$Amount", kType, "long double\rthe second line");
        entry("Sales:$Price", kType, "unsigned long\r");
    }
    // Gives 0 for a name the dictionary doesn't hold; the tests use that as their proof that an
    // entry is absent.
    std::int32_t id(const std::string &name) const { return doc.FindEntryID(name); }

    TDataDoc doc;
    apptest::BoxRecorder boxes;
};

// Data types ------------------------------------------------------------------------------------

TEST_F(TypePickersTest, TheFiveBoxesChooseWhichTypesAreListed)
{
    typeEntries();
    struct Case {
        const char *what;
        bool domains, none, mine, all, classes;
        Names listed;
    };
    // The expected order is that of the full names, although the prefixes aren't shown:
    // Other:Euro, Sales:$Price, Sales:Money gives Euro, $Price, Money. Sorting the visible texts
    // would put $Price first and fail. The class box lists nothing alone: Order appears only when
    // the box for its namespace is on too.
    const Case cases[] = {
        {"no namespace box: nothing, class entries included", false, false, false, false, true, {}},
        {"no namespace", false, true, false, false, false, {"$Amount", "Integer"}},
        {"my namespace", false, false, true, false, false, {"$Price", "Money"}},
        {"all namespaces, without prefixes",
         false,
         false,
         false,
         true,
         false,
         {"$Amount", "Integer", "Euro", "$Price", "Money"}},
        {"SQL domains: only the one with DomainCode",
         true,
         false,
         false,
         true,
         false,
         {"$Amount", "DomainA", "Integer", "Euro", "$Price", "Money"}},
        {"class entries as types", false, true, false, false, true, {"$Amount", "Integer", "Order"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDataTypesDlog dlg;
        // The document outlives the loop, so all five defaults are set in every round; one left
        // out would keep its value from the case before. They must be in place before Init, which
        // is handed the document.
        doc.fDefaults.SQLShowDomainsInDataType = c.domains;
        doc.fDefaults.ShowDataTypesNoNamespace = c.none;
        doc.fDefaults.ShowDataTypesMyNamespace = c.mine;
        doc.fDefaults.ShowDataTypesAllNamespace = c.all;
        doc.fDefaults.ShowClassEntriesAsTypes = c.classes;
        dlg.Init(doc, "Sales");
        EXPECT_EQ(dlg.ListedNames(), c.listed);
    }
}

TEST_F(TypePickersTest, ABoxClickRebuildsTheListAndOkStoresTheBoxes)
{
    typeEntries();
    doc.fDefaults.ShowDataTypesNoNamespace = true;
    TDataTypesDlog dlg;
    dlg.Init(doc, "Sales");
    ASSERT_EQ(dlg.ListedNames(), (Names{"$Amount", "Integer"}));
    // The list follows the state of the boxes, not the stored defaults: two more names appear
    // while the default still reads false.
    dlg.ShowTypesInMyNamespaceCheckBox->click();
    EXPECT_EQ(dlg.ListedNames(), (Names{"$Amount", "Integer", "$Price", "Money"}));
    EXPECT_FALSE(doc.fDefaults.ShowDataTypesMyNamespace) << "stored only at OK";
    dlg.OKBtnClick();
    EXPECT_TRUE(doc.fDefaults.ShowDataTypesMyNamespace);
    EXPECT_EQ(dlg.fDataTypeStr, "") << "OK without a selection chooses nothing";
}

TEST_F(TypePickersTest, ChooseDataTypeGivesTheNameOrTheFirstDefinitionLineOfADollarType)
{
    typeEntries();
    doc.fDefaults.ShowDataTypesAllNamespace = true;
    struct Case {
        const char *pick; // null: no selection
        bool ok;
        std::string chosen;
    };
    // For "$Amount" the definition "long double\rthe second line" is cut at the return and gives
    // "long double". Cancel with Integer selected and OK with no selection both give an empty
    // string, so a caller can't tell them apart.
    for (const Case &c : {Case{"Money", true, "Money"}, Case{"$Amount", true, "long double"},
                          Case{"$Price", true, "unsigned long"}, Case{nullptr, true, ""}, Case{"Integer", false, ""}}) {
        SCOPED_TRACE(c.pick ? c.pick : "(none)");
        // ChooseDataType returns only when its dialog has closed, so the handler that operates the
        // dialog has to be set up before the call. It may capture the case by reference because it
        // runs within the same round.
        OnNextModal([&](QWidget *modal) {
            auto *dlg = qobject_cast<TDataTypesDlog *>(modal);
            ASSERT_NE(dlg, nullptr);
            if (c.pick) {
                // Searches the visible text, which is why "Money" finds the entry Sales:Money. The
                // name handed back has no prefix either.
                const auto found = dlg->TypesListBox->findItems(QString::fromLatin1(c.pick), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                dlg->TypesListBox->setCurrentItem(found[0]);
            }
            (c.ok ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        EXPECT_EQ(ChooseDataType(doc, "Sales"), c.chosen);
    }
    // A double click on a line chooses it.
    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TDataTypesDlog *>(modal);
        ASSERT_NE(dlg, nullptr);
        // value(0) yields null for an empty result, so a missing line fails the assertion below
        // instead of reading past the end of the list.
        QListWidgetItem *item = dlg->TypesListBox->findItems(QStringLiteral("Euro"), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        dlg->TypesListBox->setCurrentItem(item);
        // Emitting the signal moves no selection, unlike a real double click, so the current item
        // is set first. Nothing clicks OK afterwards: the dialog has to accept by itself for
        // ChooseDataType to return.
        emit dlg->TypesListBox->itemDoubleClicked(item);
    });
    EXPECT_EQ(ChooseDataType(doc, "Sales"), "Euro");
}

// Stereotypes -------------------------------------------------------------------------------------

TEST_F(TypePickersTest, TheStereotypeListHoldsTheUnderscoredTypesSorted)
{
    // An entry needs both the leading underscore and the type bit: _NotAType lacks the bit and
    // Plain the underscore. The names are also chosen to show that sorting ignores case, since by
    // character code _Zeta would come before _alpha.
    entry("_Zeta", kType);
    entry("_alpha", kType);
    entry("_NotAType", kClass);
    entry("Plain", kType);
    TStereotypesDlg dlg;
    EXPECT_EQ(dlg.ListedNames(), (Names{"_alpha", "_Zeta"}));
    // HasStrAt gives the row counted from 0, or -1 when the name isn't listed.
    EXPECT_EQ(dlg.HasStrAt("_ZETA"), 1) << "the dictionary's case rule";
    EXPECT_EQ(dlg.HasStrAt("_Beta"), -1);
}

TEST_F(TypePickersTest, AddingNamesAStereotypeOnceAndWaitsForOk)
{
    TStereotypesDlg dlg;
    struct Case {
        const char *typed;
        const char *shown;
    };
    // One dialog serves all five rounds, so the pending adds build up. A missing underscore is put
    // in front and characters that don't fit are dropped: "Bad name!" becomes "_Badname". For
    // "_PERSISTENT" the field keeps the typed case, while the list keeps the spelling added first.
    for (const Case c :
         {Case{"Persistent", "_Persistent"}, Case{"_Entity", "_Entity"}, Case{"Persistent", "_Persistent"},
          Case{"_PERSISTENT", "_PERSISTENT"}, Case{"Bad name!", "_Badname"}}) {
        SCOPED_TRACE(c.typed);
        dlg.Edit->setText(QString::fromLatin1(c.typed));
        dlg.AddBtnClick();
        EXPECT_EQ(dlg.Edit->text(), QString::fromLatin1(c.shown));
    }
    // A second add, in any case, changes nothing.
    EXPECT_EQ(dlg.ListedNames(), (Names{"_Badname", "_Entity", "_Persistent"}));
    // The pending list keeps the order of adding; the visible list is sorted.
    EXPECT_EQ(dlg.fAddList, (Names{"_Persistent", "_Entity", "_Badname"}));
    EXPECT_EQ(id("_Persistent"), 0) << "nothing is created before OK";
    // An empty name adds nothing.
    dlg.Edit->clear();
    dlg.AddBtnClick();
    EXPECT_EQ(dlg.ListedNames().size(), 3u);
}

TEST_F(TypePickersTest, PendingAddsAndDeletesCancelOutBeforeOk)
{
    entry("_Old", kType);
    entry("_Kept", kType);
    TStereotypesDlg dlg;
    // A new stereotype added and deleted again.
    dlg.Edit->setText(QStringLiteral("Fresh"));
    dlg.AddBtnClick();
    // No row is picked between the two clicks, so the delete works on the name just added.
    dlg.DeleteBtnClick();
    EXPECT_TRUE(dlg.Edit->text().isEmpty());
    // An existing one deleted and added again.
    dlg.StereotypesListBox->setCurrentRow(dlg.HasStrAt("_Old"));
    dlg.DeleteBtnClick();
    EXPECT_EQ(dlg.HasStrAt("_Old"), -1);
    // _Old exists in the dictionary, so its delete is noted for OK. Adding it again takes it off
    // this list and puts nothing on the add list; otherwise OK would have work to do on an entry
    // that should stay as it is.
    EXPECT_EQ(dlg.fDeleteList, (Names{"_Old"}));
    dlg.Edit->setText(QStringLiteral("_Old"));
    dlg.AddBtnClick();
    EXPECT_TRUE(dlg.fAddList.empty());
    EXPECT_TRUE(dlg.fDeleteList.empty());

    const std::int32_t entries = doc.fState.NumberOfEntries;
    dlg.OKBtnClick();
    EXPECT_EQ(doc.fState.NumberOfEntries, entries);
    EXPECT_EQ(id("Fresh"), 0);
    EXPECT_EQ(id("_Fresh"), 0);
    EXPECT_NE(id("_Old"), 0);
}

TEST_F(TypePickersTest, OkCreatesAndDeletesAndCancelChangesNothing)
{
    // Cancel comes first and must leave _Old in the dictionary for the OK round; the entry is
    // created only if it's missing.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        if (!id("_Old"))
            entry("_Old", kType);
        // With confirmation on, a delete would normally ask. The checks at the end of the round
        // show that OK deletes without the question and still leaves the setting on.
        doc.fState.ConfirmDeletes = true;
        const std::int32_t entries = doc.fState.NumberOfEntries;
        OnNextModal([ok](QWidget *modal) {
            auto *dlg = qobject_cast<TStereotypesDlg *>(modal);
            ASSERT_NE(dlg, nullptr);
            dlg->StereotypesListBox->setCurrentRow(dlg->HasStrAt("_Old"));
            dlg->DeleteBtn->click();
            dlg->Edit->setText(QStringLiteral("Persistent"));
            // Insert in the name field adds, as the Add button does.
            QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the event can live on the stack and
            // the add is done by the time a button is clicked.
            QCoreApplication::sendEvent(dlg->Edit, &insert);
            (ok ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        std::string stereotype = "_Old";
        ChooseStereotype(stereotype);
        if (ok) {
            EXPECT_EQ(stereotype, "_Persistent");
            ASSERT_NE(id("_Persistent"), 0);
            EXPECT_NE(doc.EntryAt(id("_Persistent"))->Type & kType, 0);
            EXPECT_EQ(id("_Old"), 0);
            // One entry created and one deleted leave the count equal, so the count proves nothing
            // alone; the checks by name before it do.
            EXPECT_EQ(doc.fState.NumberOfEntries, entries);
        } else {
            EXPECT_EQ(stereotype, "_Old") << "Cancel leaves the stereotype";
            EXPECT_EQ(id("_Persistent"), 0);
            EXPECT_NE(id("_Old"), 0);
            EXPECT_EQ(doc.fState.NumberOfEntries, entries);
        }
        EXPECT_TRUE(doc.fState.ConfirmDeletes) << "the setting comes back after the delete";
        EXPECT_TRUE(boxes.seen.empty()) << "no delete question";
    }
}

TEST_F(TypePickersTest, NonePreselectionAndTheDiagramsSlot)
{
    entry("_Old", kType);
    entry("_Other", kType);
    // The current stereotype is preselected; None gives an empty one.
    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TStereotypesDlg *>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->StereotypesListBox->currentRow(), dlg->HasStrAt("_Other"));
        EXPECT_EQ(dlg->Edit->text(), QStringLiteral("_Other"));
        // None clears the row, and OK then overwrites the caller's string with an empty one.
        // Cancel differs in leaving the string as it was.
        dlg->NewBtn->click();
        EXPECT_EQ(dlg->StereotypesListBox->currentRow(), -1);
        dlg->OKBtn->click();
    });
    std::string stereotype = "_Other";
    ChooseStereotype(stereotype);
    EXPECT_EQ(stereotype, "");

    ASSERT_TRUE(DiagramEditHooks.SelectStereotype.Available());
    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TStereotypesDlg *>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->StereotypesListBox->setCurrentRow(dlg->HasStrAt("_Old"));
        emit dlg->StereotypesListBox->itemDoubleClicked(dlg->StereotypesListBox->currentItem());
    });
    EXPECT_EQ(DiagramEditHooks.SelectStereotype("_Other"), std::optional<std::string>("_Old"));
    OnNextModal([](QWidget *modal) { qobject_cast<TStereotypesDlg *>(modal)->CancelBtn->click(); });
    // The slot returns its choice instead of changing an argument, so it reports Cancel as
    // nullopt.
    EXPECT_EQ(DiagramEditHooks.SelectStereotype("_Other"), std::nullopt);
}

TEST_F(TypePickersTest, AnUnsavedEntryIsMentionedOnlyWhenTheWarningIsOff)
{
    for (const bool warning : {false, true}) {
        // The recorder keeps boxes from earlier rounds, so it's emptied before the dialog's
        // constructor gets its chance to show one.
        boxes.seen.clear();
        doc.EntryEditPending = true;
        doc.fState.UnsavedEntryWarning = warning;
        TStereotypesDlg dlg;
        if (warning) {
            EXPECT_TRUE(boxes.seen.empty());
        } else {
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].kind, BoxKind::Information);
            EXPECT_NE(boxes.seen[0].text.find("UNSAVED ENTRY"), std::string::npos) << boxes.seen[0].text;
        }
    }
    doc.EntryEditPending = false;
}

// Generic parameters ----------------------------------------------------------------------------

TEST_F(TypePickersTest, GenericParametersEditLinesAndGiveThemBackOnlyOnOk)
{
    for (const bool ok : {true, false}) {
        OnNextModal([ok](QWidget *modal) {
            auto *dlg = qobject_cast<TGenericParametersDlg *>(modal);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->Memo->toPlainText(), QStringLiteral("T\nU"));
            EXPECT_FALSE(dlg->OKBtn->isDefault());
            // Called directly, as no menu is opened here. It works out which commands are enabled,
            // so it has to run again after the selection changes and before the states are read.
            dlg->PopupMenu1Popup();
            EXPECT_FALSE(dlg->CutCmd->isEnabled());
            EXPECT_FALSE(dlg->CopyCmd->isEnabled());
            EXPECT_TRUE(dlg->SelectAllCmd->isEnabled());
            dlg->CmdClick(110);
            dlg->PopupMenu1Popup();
            EXPECT_TRUE(dlg->CopyCmd->isEnabled());
            // Moving the cursor also drops the selection. Without this step insertPlainText would
            // replace the selected text instead of adding to the end.
            dlg->Memo->moveCursor(QTextCursor::End);
            dlg->Memo->insertPlainText(QStringLiteral("\n\tV"));
            (ok ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        // Lines are separated by a carriage return outside the dialog and by a newline in the
        // memo. "T\rU" is shown as "T\nU", and with "\n\tV" added it comes back as "T\rU\r\tV",
        // the tab kept.
        const std::optional<std::string> edited = EditGenericParameters("T\rU");
        EXPECT_EQ(edited, ok ? std::optional<std::string>("T\rU\r\tV") : std::nullopt);
    }
}

} // namespace type_pickers_test
