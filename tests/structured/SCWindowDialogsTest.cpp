// The structure chart window's small dialogs: Customize Verify Reports storing its boxes, the
// counts of "Size & Location" and the swatches of "Default Background Color".

#include "SCTestSupport.h"

#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "structured/sc/SCWindowDialogs.h"

#include <QCheckBox>

using namespace sctest;

namespace {

// Works the dialogs without a user: SetSCDialogRunner installs a callback that receives the
// dialog, sets or reads its controls and returns its result, 1 for OK and 0 for cancel.
class SCWindowDialogsTest : public SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        make();
    }
    void TearDown() override
    {
        // The callbacks hold references to locals of the finished test, so none may stay installed
        // after it.
        SetSCDialogRunner({});
        SCFixture::TearDown();
    }
};

TEST_F(SCWindowDialogsTest, CustomizeVerifyReportsStoresItsBoxesOnlyOnOk)
{
    // Each box clears its own switch, and none touches another; the unboxed switches stay.
    struct Case {
        const char *caption;
        // A member pointer lets the one loop below clear the matching switch in its expected
        // record.
        bool SCSettingsRec::*flag;
    };
    const Case cases[] = {
        {"Unnamed Object", &SCSettingsRec::ErrUnnamedObject},
        {"Module Not Used", &SCSettingsRec::ErrModuleNotUsed},
        {"Inconsistent Module Type", &SCSettingsRec::ErrInconsistentModuleType},
        {"Unnumbered Stub", &SCSettingsRec::ErrUnnumberedStub},
        {"Unused Stub", &SCSettingsRec::ErrUnusedStub},
        {"Path Without Explosion", &SCSettingsRec::ErrPathWithoutExplosion},
        {"No Root Module Found", &SCSettingsRec::ErrNoRootModuleFound},
        {"No Modules Found", &SCSettingsRec::ErrNoModulesFound},
        {"Unattached Link", &SCSettingsRec::ErrUnattachedLink},
        {"Invalid Reference", &SCSettingsRec::ErrInvalidRequirementReference},
        {"Unallocated Target", &SCSettingsRec::ErrUnallocatedTarget},
        {"Mismatching Object Type", &SCSettingsRec::ErrMismatchingObjectType},
        {"Missing Reference", &SCSettingsRec::ErrMissingReference},
        {"Missing Entry", &SCSettingsRec::ErrMissingEntry},
        {"Invalid Object Reference", &SCSettingsRec::ErrInvalidObjectReference},
    };
    for (const Case &c : cases) {
        // A new document for each row, so the switch cleared by the previous row is on again.
        make();
        const SCSettingsRec before = doc->Rec;
        const std::int16_t changes = doc->fChangeCount;
        // Builds a runner that unticks this row's box and then closes the dialog with the given
        // result, so cancel and OK go through the same steps.
        auto untick = [&c](int result) {
            return [&c, result](QDialog &dialog) {
                QCheckBox *box = static_cast<TCstmSCDlg &>(dialog).Box(c.caption);
                EXPECT_NE(box, nullptr) << c.caption;
                // EXPECT_NE does not leave the callback, so a missing box ends it here as a cancel
                // instead of being dereferenced.
                if (!box)
                    return 0;
                // On the second run this also shows that the cancelled run left the box ticked.
                EXPECT_TRUE(box->isChecked()) << c.caption;
                box->setChecked(false);
                return result;
            };
        };
        SetSCDialogRunner(untick(0));
        RunSCCustomizeVerifyReports(*doc);
        // After a cancel neither the record nor the change count may move, although the box was
        // unticked.
        EXPECT_EQ(doc->Rec, before) << c.caption;
        EXPECT_EQ(doc->fChangeCount, changes) << c.caption;

        SetSCDialogRunner(untick(1));
        RunSCCustomizeVerifyReports(*doc);
        // The whole record is compared with one flag cleared, so a box tied to the wrong switch
        // fails twice over: its own flag stays set and another is lost.
        SCSettingsRec expected = before;
        expected.*c.flag = false;
        EXPECT_EQ(doc->Rec, expected) << c.caption;
        // This switch lives in the document, not in Rec, so the comparison above would miss a
        // change to it.
        EXPECT_TRUE(doc->ErrUndefinedNamespace) << c.caption;
        EXPECT_GT(doc->fChangeCount, changes) << c.caption;
    }
}

TEST_F(SCWindowDialogsTest, CustomizeVerifyReportsShowsTheStoredStateAndTheSharedNamespaceSwitch)
{
    // Two switches are off, one with a box and one without; only the first can turn up among the
    // unticked captions.
    doc->Rec.ErrUnusedStub = false;
    doc->Rec.ErrBlankModuleName = false;
    doc->ErrUndefinedNamespace = true;
    std::vector<std::string> shown;
    SetSCDialogRunner([&shown](QDialog &dialog) {
        auto &form = static_cast<TCstmSCDlg &>(dialog);
        // Gathers the captions of the unticked boxes. It runs before the namespace box is unticked
        // below, so that box is missing from the list only if it came up ticked.
        for (QCheckBox *box : form.findChildren<QCheckBox *>())
            if (!box->isChecked())
                shown.push_back(box->text().toStdString());
        form.Box("Undefined Namespace")->setChecked(false);
        return 1;
    });
    RunSCCustomizeVerifyReports(*doc);
    // The switches without a box are not offered and keep their value.
    EXPECT_EQ(shown, std::vector<std::string>{"Unused Stub"});
    EXPECT_FALSE(doc->ErrUndefinedNamespace);
    EXPECT_FALSE(doc->Rec.ErrBlankModuleName);
    // A boxless switch that was on must stay on, just as the one above must stay off.
    EXPECT_TRUE(doc->Rec.ErrBlankCoupleName);
}

TEST_F(SCWindowDialogsTest, SizeAndLocationCountsEveryShapeAndTheDiagramsInUse)
{
    TModule *a = addModule("A", {100, 50});
    TModule *b = addModule("B", {100, 200});
    addStub(1, {300, 200});
    TLink *link = addLink();
    ASSERT_TRUE(a && b && link);
    ASSERT_TRUE(join(*link, *a, true));
    ASSERT_TRUE(join(*link, *b, false));
    // Adds a second diagram to the one the document already has, which gives the count of 2 below.
    doc->AddDiagram(doc->CurrentLevel, "Child", 1);
    // The objects are 2 modules, 1 stub and 1 link, 4 in all; diagrams are not among them.
    const std::pair<const char *, int> expected[] = {
        {"Modules in Document:", 2},  {"Stubs in Document:", 1},    {"Links in Document:", 1},
        {"Couples in Document:", 0},  {"Captions in Document:", 0}, {"Objects in Document:", 4},
        {"Diagrams in Document:", 2},
    };
    for (const auto &[label, count] : expected)
        EXPECT_EQ(SCDocSizeCount(*doc, label), count) << label;
}

TEST_F(SCWindowDialogsTest, DefaultBackgroundOffersTheKindsSwatches)
{
    std::vector<int> shown;
    SetSCDialogRunner([&shown](QDialog &dialog) {
        // Another kind of dialog gives null here, the loop is skipped and the empty list fails the
        // comparison below.
        auto *form = dynamic_cast<TDefaultBackgroundDlg *>(&dialog);
        // Slots 1 to 30 are probed, and a slot without a swatch gives null.
        for (int slot = 1; form && slot <= 30; ++slot)
            if (form->Swatch(slot))
                shown.push_back(slot);
        return 1;
    });
    ShowSCDefaultBackground(*doc);
    // The gaps count as much as the numbers: a swatch in slot 6, for example, would fail the test.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 10, 12, 14, 15, 16, 21, 22}));
}

} // namespace
