// The custom details templates dialog: one entry type per template whatever the user does, names
// and sizes within their limits, and the working copy that its opener keeps or drops.

#include "DictWindowTestSupport.h"

#include "../runtime/ModalHelper.h"
#include "dicttools/templates/TCustomTemplates.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include <random>

namespace dictwindowtest {

namespace {

// Single bits of a template's Types mask; kClass is the one that the warning calls CLASS.
constexpr std::uint32_t kClass = 0x800;
constexpr std::uint32_t kEntity = 0x1000;
constexpr std::uint32_t kType = 0x400000;

// Collects the bits met so far and fails at the first one met again. 0x400800 followed by 0x1000
// passes and leaves 0x401800 in seen; a later 0x800 would then clash. Templates without types
// never clash.
bool typesDisjoint(const DetailTemplates &templates)
{
    std::uint32_t seen = 0;
    for (const DetailTemplateType &t : templates) {
        const auto types = static_cast<std::uint32_t>(t.Types);
        if (seen & types)
            return false;
        seen |= types;
    }
    return true;
}

} // namespace

// Gives each test a dialog that is initialised but not run modally. The dialog writes straight
// into working, which lets tests check stored results there without pressing OK.
class CustomTemplatesTest : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        dialog = std::make_unique<TCustomTemplates>();
        dialog->Init(doc, working);
    }
    void TearDown() override
    {
        // The dialog has to go before the base fixture is torn down and while doc and working,
        // which it received in Init, still exist.
        dialog.reset();
        DictWindowFixture::TearDown();
    }

    TDataDoc doc;
    DetailTemplates working{};
    std::unique_ptr<TCustomTemplates> dialog;
};

TEST_F(CustomTemplatesTest, ATypeAnotherTemplateHasIsRefusedWithOneWarningNamingIt)
{
    working[0].Types = static_cast<std::int32_t>(kClass | kType);
    // Tab indexes count from 0: index 1 is template 2, kept in working[1].
    dialog->TabSetChange(1);
    dialog->AllocateTypes(kEntity | kClass | kType);
    // Two of the three types asked for are taken, but only one box appears, and it names CLASS.
    // The free type, kEntity, is still given.
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Warning);
    EXPECT_NE(boxes.seen[0].text.find("Entry type, CLASS, is already allocated to template # 1"), std::string::npos)
        << boxes.seen[0].text;
    EXPECT_EQ(static_cast<std::uint32_t>(working[1].Types), kEntity);
    EXPECT_EQ(static_cast<std::uint32_t>(working[0].Types), kClass | kType) << "the first holder keeps its types";

    // Giving a template its own types again warns about nothing.
    boxes.seen.clear();
    dialog->AllocateTypes(kEntity);
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

TEST_F(CustomTemplatesTest, NoSequenceOfAllocationsGivesATypeTwoTemplates)
{
    // A fixed seed repeats the engine's sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(59);
    std::uniform_int_distribution<int> tab(0, kDetailTemplateCount - 1);
    std::uniform_int_distribution<std::uint32_t> mask(0, 0x7FFFFFFF);
    for (int step = 0; step < 300; ++step) {
        dialog->TabSetChange(tab(random));
        // Combining two masks with & leaves each bit set about one time in four, so requests
        // overlap often without asking for nearly everything. The limit 0x7FFFFFFF keeps the sign
        // bit of Types clear.
        const std::uint32_t asked = mask(random) & mask(random);
        dialog->AllocateTypes(asked);
        ASSERT_TRUE(typesDisjoint(working)) << "step " << step;
        // fWhichTemplate counts from 1 and the array from 0, hence the - 1.
        const auto given = static_cast<std::uint32_t>(
            working[static_cast<std::size_t>(dialog->fWhichTemplate - 1)].Types);
        // An allocation replaces the template's earlier types. If it held 0x1000 and is now asked
        // for 0x800 alone, a leftover 0x1000 would show up in this mask.
        ASSERT_EQ(given & ~asked, 0u) << "a template only gets types that were asked for";
    }
}

TEST_F(CustomTemplatesTest, NamesAndSizesStayWithinTheirLimits)
{
    working[0].Fields[0] = {"ABCDEFGHIJKLMN", 0};
    working[0].Fields[1] = {"Size", 900};
    // The values above bypass the edit fields, so only loading can bring them into range: 14
    // letters become 10, size 0 becomes 1 and 900 becomes 225.
    dialog->LoadTemplate();
    EXPECT_EQ(dialog->Fields[0]->text(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(dialog->Sizes[0]->value(), 1);
    EXPECT_EQ(dialog->Sizes[1]->value(), 225);

    dialog->Fields[2]->setFocus();
    type(dialog->Fields[2], "LongerThanTen");
    EXPECT_EQ(dialog->Fields[2]->text(), QStringLiteral("LongerThan"));
    // One step outside the range at either end; the spin boxes hold these at 1 and 225.
    dialog->Sizes[3]->setValue(0);
    dialog->Sizes[4]->setValue(226);
    dialog->StoreTemplate();
    EXPECT_EQ(working[0].Fields[0].FieldName, "ABCDEFGHIJ");
    EXPECT_EQ(working[0].Fields[2].FieldName, "LongerThan");
    // Goes through every slot of the template, including those that have no row in the dialog.
    for (const DetailTemplateField &field : working[0].Fields)
        EXPECT_TRUE(field.Size >= 1 && field.Size <= 225) << field.Size;
}

TEST_F(CustomTemplatesTest, TabsKeepTheirRowsInTheWorkingCopyAndLeaveSlotsBeyondTenAlone)
{
    // Slot 14 has no row to show it, so storing the visible rows must not clear it.
    working[0].Fields[14] = {"Kept", 12};
    dialog->Fields[0]->setText(QStringLiteral("Owner"));
    dialog->Sizes[0]->setValue(30);
    // Changing the tab first stores the rows of the old one and then loads the new one: index 2 is
    // template 3, whose fields are still empty.
    dialog->TabSet->setCurrentIndex(2);
    EXPECT_EQ(dialog->fWhichTemplate, 3);
    EXPECT_TRUE(dialog->Fields[0]->text().isEmpty());
    EXPECT_EQ(working[0].Fields[0].FieldName, "Owner");
    EXPECT_EQ(working[0].Fields[0].Size, 30);
    EXPECT_EQ(working[0].Fields[14].FieldName, "Kept");
    dialog->TabSet->setCurrentIndex(0);
    EXPECT_EQ(dialog->Fields[0]->text(), QStringLiteral("Owner"));
}

// Tab 1 typed, tab 3 shown, then Cancel or OK here and Cancel or OK in the opener.
TEST_F(CustomTemplatesTest, CancelAndOkOfBothDialogsKeepWhatEachPromises)
{
    struct Case {
        bool okHere;
        bool enable;
        bool openerKeeps;
    };
    for (const Case c :
         {Case{false, true, true}, Case{false, true, false}, Case{true, true, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "OK here " << c.okHere << ", opener keeps " << c.openerKeeps);
        // The document is shared by the four cases, so what an earlier one stored must be cleared
        // first.
        doc.fState.DetailTemplate = {};
        doc.fState.EnableTemplates = false;
        DetailTemplates copy = doc.fState.DetailTemplate;
        // This must be set up before EditCustomTemplates, which returns only after the dialog has
        // been closed.
        OnNextModal([&](QWidget *modal) {
            auto *dlg = qobject_cast<TCustomTemplates *>(modal);
            ASSERT_NE(dlg, nullptr);
            dlg->Fields[0]->setText(QStringLiteral("Owner"));
            // The switch puts "Owner" into the working copy. "Third", typed afterwards, exists
            // only in the edit field until OK stores it.
            dlg->TabSet->setCurrentIndex(2);
            dlg->Fields[1]->setText(QStringLiteral("Third"));
            dlg->EnableTemplatesCheckBox->setChecked(c.enable);
            (c.okHere ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        const bool ok = EditCustomTemplates(doc, copy);
        EXPECT_EQ(ok, c.okHere);
        // Rows stored by the tab switch stay in the working copy; the shown tab only with OK.
        EXPECT_EQ(copy[0].Fields[0].FieldName, "Owner");
        EXPECT_EQ(copy[2].Fields[1].FieldName, c.okHere ? "Third" : "");
        // Enable Templates reaches the dictionary with this dialog's OK, whatever the opener does.
        EXPECT_EQ(doc.fState.EnableTemplates, c.okHere && c.enable);
        if (c.openerKeeps)
            doc.fState.DetailTemplate = copy;
        EXPECT_EQ(doc.fState.DetailTemplate[0].Fields[0].FieldName, c.openerKeeps ? "Owner" : "");
    }
}

TEST_F(CustomTemplatesTest, TheDictionarysCommandStoresTheTemplatesOnlyOnOk)
{
    doc.fChangeCount = 0;
    // Cancel runs first, while the count is still 0; after the OK round it stays at 1.
    for (const bool ok : {false, true}) {
        OnNextModal([&](QWidget *modal) {
            auto *dlg = qobject_cast<TCustomTemplates *>(modal);
            ASSERT_NE(dlg, nullptr);
            dlg->Fields[0]->setText(QStringLiteral("Owner"));
            // The switch stores the row even in the Cancel round. That the document stays empty
            // then shows that the dialog edits a copy.
            dlg->TabSet->setCurrentIndex(1);
            (ok ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        ShowCustomDetailsTemplates(doc);
        EXPECT_EQ(doc.fState.DetailTemplate[0].Fields[0].FieldName, ok ? "Owner" : "");
        EXPECT_EQ(doc.fChangeCount, ok ? 1 : 0);
    }
}

} // namespace dictwindowtest
