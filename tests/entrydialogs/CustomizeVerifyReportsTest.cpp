// "Customize Verify Reports": the boxes show and return the dictionary's checks, and the "Types"
// buttons store their entry kinds at once, whatever becomes of the dialog.

#include "../runtime/ModalHelper.h"
#include "app/dialogs/EntryTypeDialogs.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/verify/VerifyChoices.h"
#include "entrydialogs/verify/TCstmDDVerifyDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

namespace customize_verify_reports_test {

// The low 31 bits without 5, 6, 13 and 14, which is 0x7FFF9F9F: what the mask holds once every box
// of "Choose Entry Types" is checked. Bit 31 is left out, so the stored signed value stays
// positive.
constexpr std::uint32_t kAllTypeBoxes = 0x7FFF'FFFFu & ~((1u << 5) | (1u << 6) | (1u << 13) | (1u << 14));

// The hooks are reset before the dialog registers with them and again at the end, so no
// registration passes from one test to the next.
class CustomizeVerifyReportsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        ResetDictToolsWindowHooks();
        RegisterCustomizeVerifyReportsDialog();
        doc.SetNewDocumentDefaults();
        // Setting the defaults may count as a change; from zero, the count shows just what the
        // command itself did.
        doc.fChangeCount = 0;
    }
    void TearDown() override { ResetDictToolsWindowHooks(); }
    TDataDoc doc{"MDIC"};
};

TEST_F(CustomizeVerifyReportsDialogTest, TheBoxesCarryTheirCaptionsAndValues)
{
    TCstmDDVerifyDlg dialog;
    VerifyChoices choices{};
    choices[1] = choices[17] = true;
    dialog.Init(&doc, choices);
    const auto *box = dialog.findChild<QCheckBox *>("EntryUndefinedNamespaceCheckBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Entry With Undefined Namespace");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(dialog.findChild<QCheckBox *>("EntityWithoutIdentifierCheckBox")->text(), "Entity Without Primary Key");
    dialog.CheckBoxes[1]->setChecked(false);
    dialog.CheckBoxes[2]->setChecked(true);
    // The whole array is compared, so the test also shows that box 17 stays on and that no other
    // choice changes.
    VerifyChoices expected = choices;
    expected[1] = false;
    expected[2] = true;
    EXPECT_EQ(dialog.Choices(), expected);
    for (const char *name :
         {"CodeTypesButton", "SpecTypesButton", "DetailTypesButton", "NoteTypesButton", "TestTypesButton"}) {
        const auto *button = dialog.findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text(), "Types");
    }
}

TEST_F(CustomizeVerifyReportsDialogTest, ATypesMaskIsStoredEvenWhenTheDialogIsCancelled)
{
    struct Case {
        const char *button;
        // Returns a reference, so one function serves both to clear the mask before the dialog and
        // to read it afterwards.
        std::int32_t &(*mask)(TDataDoc &);
        bool checkOn;
    };
    const Case cases[] = {
        {"CodeTypesButton", [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrCodeTypes; }, false},
        {"SpecTypesButton", [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrSpecTypes; }, true},
        {"DetailTypesButton", [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrDetailTypes; }, false},
        {"NoteTypesButton", [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrNoteTypes; }, true},
        {"TestTypesButton", [](TDataDoc &d) -> std::int32_t & { return d.fDefaults.ErrTestTypes; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        c.mask(doc) = 0;
        // Alternates between the cases, so that a cancelled dialog is seen to keep both an
        // unchecked and a checked setting.
        doc.fDefaults.ErrEntryNoCode = c.checkOn;
        const QString button = c.button;
        // The outer dialog: its Types button opens "Choose Entry Types", which takes every kind;
        // then the outer dialog is cancelled.
        OnNextModal([button](QWidget *outer) {
            // Set up before the click on the Types button, since that click does not return until
            // the inner dialog is closed.
            OnNextModal([](QWidget *inner) {
                auto *types = qobject_cast<TBrowseByTypeDlog *>(inner);
                ASSERT_NE(types, nullptr);
                types->SetAll(true);
                // The handler is called directly, without a click on the button; accept then ends
                // the inner dialog with a positive answer.
                types->OKBtnClick();
                types->accept();
            });
            outer->findChild<QPushButton *>(button)->click();
            outer->findChild<QPushButton *>("CancelBtn")->click();
        });
        CustomizeVerifyReports(doc);
        // The field is signed and the constant is not; the cast compares the same 32 bits.
        EXPECT_EQ(static_cast<std::uint32_t>(c.mask(doc)), kAllTypeBoxes);
        EXPECT_EQ(doc.fDefaults.ErrEntryNoCode, c.checkOn);
        // Storing the mask does not raise the change count, and neither does Cancel.
        EXPECT_EQ(doc.fChangeCount, 0);
    }
}

TEST_F(CustomizeVerifyReportsDialogTest, OkReturnsTheBoxesToTheDictionary)
{
    // Starts from false, so the true found after OK can come only from the box the step checked.
    // OK with a changed box raises the change count by one.
    doc.fDefaults.ErrEmptyDefinitionField = false;
    OnNextModal([](QWidget *outer) {
        outer->findChild<QCheckBox *>("EmptyDefinitionCheckBox")->setChecked(true);
        outer->findChild<QPushButton *>("OKBtn")->click();
    });
    CustomizeVerifyReports(doc);
    EXPECT_TRUE(doc.fDefaults.ErrEmptyDefinitionField);
    EXPECT_EQ(doc.fChangeCount, 1);
}

} // namespace customize_verify_reports_test
