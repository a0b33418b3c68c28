// The verification choices of dictionaries: "Customize Reports..." stores the eighteen checks on
// OK (with the team layer's shared state around it), and "Verify Requirements" chooses the range
// and the report's delivery, also as the framework asks a dictionary for it.

#include "app/dialogs/ReportDialogs.h"
#include "app/dialogs/VerifyScope.h"
#include "app/options/AppOptions.h"
#include "app/services/EntryDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/verify/TVerifyRqtDlg.h"
#include "dicttools/verify/VerifyChoices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <memory>
#include <set>

namespace verify_choices_test {

// A team file that records what the command asks of it.
class RecordingTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    void AddChangeRec(std::int16_t, std::int32_t) override {}
    void FreezeForOthers() override {}
    // Returns `grant`, so a test can refuse the shared state; the command then has to stop before
    // the dialog.
    bool ReadCommon() override
    {
        ++reads;
        return grant;
    }
    // Keeps the argument of each call in order: an empty list means nothing was written, {false} a
    // write without a bump, {true} one with it.
    void WriteCommon(bool bump) override { writes.push_back(bump); }
    bool grant = true;
    int reads = 0;
    std::vector<bool> writes;
};

// Puts a function in place of the dialog, so the tests see what the command does before and after
// it. TearDown has to remove that function, because the hooks are global and it refers to this
// fixture.
class CustomizeVerifyReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        LastError = 0;
        ResetDictToolsWindowHooks();
    }
    void TearDown() override
    {
        ResetDictToolsWindowHooks();
        LastError = 0;
    }
    // The dialog answers OK or Cancel, having turned the boxes of `flip` over.
    void answer(bool ok, std::set<int> flip = {})
    {
        // `ok` and `flip` are captured by value because the function runs after this helper has
        // returned.
        DictToolsWindowHooks.ShowCustomizeVerifyReports.Replace([this, ok, flip](TDataDoc &, VerifyChoices &choices) {
            ++shown;
            for (int i : flip)
                choices[static_cast<std::size_t>(i)] = !choices[static_cast<std::size_t>(i)];
            // The boxes stay turned over even on Cancel, so the command must go by the result and
            // drop the changed choices.
            return ok;
        });
    }
    int shown = 0;
};

TEST_F(CustomizeVerifyReportsTest, TheTableReachesEveryFieldOnce)
{
    TDataDoc doc;
    VerifyChoices all{};
    // Three named fields, the first and last rows among them, tie the table to the real settings;
    // the loop below then tests the rows against each other.
    all.fill(true);
    WriteVerifyChoices(doc, all);
    EXPECT_TRUE(doc.fDefaults.ErrUnusedEntry);
    EXPECT_TRUE(doc.fDefaults.ErrSQLElementNoCode);
    EXPECT_TRUE(doc.fState.ErrEntryUndefinedNamespace);
    for (int i = 0; i < kVerifyChecks; ++i) {
        // One check at a time: two rows sharing a field would read back as two choices, and a row
        // missing from the writing or the reading as none. Each write must also clear the choice
        // of the round before.
        VerifyChoices one{};
        one[static_cast<std::size_t>(i)] = true;
        WriteVerifyChoices(doc, one);
        EXPECT_EQ(ReadVerifyChoices(doc), one) << VerifyCheckRows()[static_cast<std::size_t>(i)].Caption;
    }
}

TEST_F(CustomizeVerifyReportsTest, OkStoresTheChoicesAndCountsOneChangeCancelNone)
{
    struct Case {
        bool ok;
        // Rows 0 and 17 are the first and the last, and their fields lie in different structures,
        // fDefaults and fState.
        std::set<int> flip;
        // OK counts one change however many boxes were turned over, even with none; Cancel counts
        // nothing.
        int changes;
        bool unusedEntry;
        bool undefinedNamespace;
    };
    const Case cases[] = {
        {false, {0, 17}, 0, false, false},
        {true, {}, 1, false, false},
        {true, {0, 17}, 1, true, true},
    };
    for (const Case &c : cases) {
        TDataDoc doc("MDIC");
        doc.SetNewDocumentDefaults();
        doc.fDefaults.ErrUnusedEntry = false;
        doc.fState.ErrEntryUndefinedNamespace = false;
        // Cleared after the setup, so that only the command's own change is counted.
        doc.fChangeCount = 0;
        answer(c.ok, c.flip);
        CustomizeVerifyReports(doc);
        EXPECT_EQ(doc.fChangeCount, c.changes) << c.ok;
        EXPECT_EQ(doc.fDefaults.ErrUnusedEntry, c.unusedEntry) << c.ok;
        EXPECT_EQ(doc.fState.ErrEntryUndefinedNamespace, c.undefinedNamespace) << c.ok;
    }
}

TEST_F(CustomizeVerifyReportsTest, ATeamDictionaryTakesTheSharedStateAroundTheDialog)
{
    struct Case {
        bool grant;
        bool ok;
        int shownTimes;
        std::vector<bool> writes;
        bool stored;
    };
    // A refused read shows no dialog and writes nothing. Once the read is granted the state is
    // written back on Cancel too, with false, and only OK passes true.
    const Case cases[] = {
        {false, true, 0, {}, false},
        {true, false, 1, {false}, false},
        {true, true, 1, {true}, true},
    };
    for (const Case &c : cases) {
        TDataDoc doc("TDIC");
        doc.SetNewDocumentDefaults();
        RecordingTeam team;
        team.grant = c.grant;
        // The document keeps a plain pointer to this local object.
        doc.SetTeamApi(&team);
        doc.fDefaults.ErrNoIdentifier = false;
        doc.fChangeCount = 0;
        // The counter belongs to the fixture and would otherwise add up over the cases.
        shown = 0;
        // Row 5 is ErrNoIdentifier, set to false above, so it becomes true only if the choices are
        // stored.
        answer(c.ok, {5});
        CustomizeVerifyReports(doc);
        EXPECT_EQ(team.reads, 1);
        EXPECT_EQ(shown, c.shownTimes);
        EXPECT_EQ(team.writes, c.writes);
        EXPECT_EQ(doc.fDefaults.ErrNoIdentifier, c.stored);
        // The local change count stays: the shared state carries the change.
        EXPECT_EQ(doc.fChangeCount, 0);
        // `team` was declared after `doc` and is destroyed before it, so the pointer is taken back
        // first.
        doc.SetTeamApi(nullptr);
    }
}

TEST_F(CustomizeVerifyReportsTest, WithoutTheDialogTheCommandSaysItIsNotAvailable)
{
    TDataDoc doc("MDIC");
    ScriptedMessageBoxes boxes;
    // No function was put in place of the dialog and SetUp reset the hooks, so the command meets
    // its default answer.
    CustomizeVerifyReports(doc);
    // An ASSERT, because last() below needs a box to exist.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("not available"), std::string::npos) << boxes.last().text;
}

// Works with two documents: the requirements document keeps the chosen range and namespace, while
// the dictionary supplies the namespaces to choose from and may be null.
class VerifyRqtDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        // The two report switches are global, so they are cleared before and after each test.
        ListToDisk = false;
        AppendTextToReport = false;
        requirements = std::make_unique<TDictDoc>("MRQT");
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
    }
    void TearDown() override
    {
        ListToDisk = false;
        AppendTextToReport = false;
        ResetDictionaryCommandHooks();
    }
    TVerifyRqtDlg &open(TDataDoc *data)
    {
        dialog = std::make_unique<TVerifyRqtDlg>();
        dialog->Init(requirements.get(), data);
        return *dialog;
    }
    void addNamespaces()
    {
        // Added out of alphabetical order, so that a sorted list differs from the order of the
        // records.
        for (const char *name : {"zeta", "alpha", "mid"})
            ASSERT_TRUE(dictionary->StoreNamespaceRecord(name, "", "ReadWrite", "", "", ""));
    }
    std::unique_ptr<TDictDoc> requirements;
    std::unique_ptr<TDataDoc> dictionary;
    // Declared last and so destroyed first, while both documents it points to still exist;
    // TearDown leaves it alone.
    std::unique_ptr<TVerifyRqtDlg> dialog;
};

TEST_F(VerifyRqtDialogTest, WithoutADictionaryTheNamespaceRangeBecomesAllEntries)
{
    // 5 is the namespace range, which has no meaning without a dictionary. OK therefore stores 2,
    // all entries.
    requirements->fState.VerifyRange = 5;
    TVerifyRqtDlg &d = open(nullptr);
    EXPECT_FALSE(d.EntriesInNamespaceRadio->isVisibleTo(&d));
    EXPECT_FALSE(d.NamespaceComboBox->isVisibleTo(&d));
    EXPECT_TRUE(d.AllEntriesRadio->isChecked());
    d.OKBtnClick();
    EXPECT_EQ(requirements->fState.VerifyRange, 2);
}

TEST_F(VerifyRqtDialogTest, AStoredNamespaceOutsideTheTableSelectsTheFirstRow)
{
    addNamespaces();
    const std::int16_t alpha = static_cast<std::int16_t>(dictionary->NamespaceIndexOf("alpha"));
    const std::int16_t mid = static_cast<std::int16_t>(dictionary->NamespaceIndexOf("mid"));
    struct Case {
        std::int16_t stored;
        const char *shown;
    };
    // Record 0, a negative number, the first number after the three records and one far beyond
    // them all fall back to "alpha". "mid" is valid but not the first row, so it shows that a good
    // number is really used.
    const Case cases[] = {{0, "alpha"}, {-3, "alpha"}, {4, "alpha"}, {5001, "alpha"}, {mid, "mid"}, {alpha, "alpha"}};
    for (const Case &c : cases) {
        requirements->fState.VerifyRange = 5;
        requirements->fState.VerifyNamespace = c.stored;
        TVerifyRqtDlg &d = open(dictionary.get());
        // Sorted, and record 0 is not offered.
        ASSERT_EQ(d.NamespaceComboBox->count(), 3);
        EXPECT_EQ(d.NamespaceComboBox->itemText(0), "alpha");
        EXPECT_EQ(d.NamespaceComboBox->currentText().toStdString(), c.shown) << c.stored;
        EXPECT_TRUE(d.EntriesInNamespaceRadio->isChecked());
        d.OKBtnClick();
        // The row in the sorted list is not the record number, so OK has to store the record of
        // the name shown. This also replaces the invalid numbers.
        EXPECT_EQ(requirements->fState.VerifyNamespace, dictionary->NamespaceIndexOf(c.shown));
    }
}

TEST_F(VerifyRqtDialogTest, PickingANamespaceChecksItsRadioAndOkStoresTheChoices)
{
    addNamespaces();
    requirements->fState.VerifyRange = 3;
    TVerifyRqtDlg &d = open(dictionary.get());
    EXPECT_TRUE(d.SelectedEntriesRadio->isChecked());
    d.NamespaceComboBox->setCurrentIndex(d.NamespaceComboBox->findText("zeta"));
    // The handler is called directly, as a pick by the user would do; it moves the choice from the
    // selected entries to the namespace.
    d.NamespaceComboBoxChange();
    EXPECT_TRUE(d.EntriesInNamespaceRadio->isChecked());
    d.ListToDiskCheckBox->setChecked(true);
    d.AppendTextToReportCheckBox->setChecked(true);
    // Cancel changes nothing.
    d.reject();
    EXPECT_EQ(requirements->fState.VerifyRange, 3);
    EXPECT_FALSE(ListToDisk);
    // Opening again destroys the cancelled dialog, so `d` must not be used after this.
    TVerifyRqtDlg &again = open(dictionary.get());
    again.NamespaceComboBox->setCurrentIndex(again.NamespaceComboBox->findText("zeta"));
    again.NamespaceComboBoxChange();
    again.ListToDiskCheckBox->setChecked(true);
    again.AppendTextToReportCheckBox->setChecked(true);
    again.OKBtnClick();
    EXPECT_EQ(requirements->fState.VerifyRange, 5);
    EXPECT_EQ(requirements->fState.VerifyNamespace, dictionary->NamespaceIndexOf("zeta"));
    EXPECT_TRUE(ListToDisk);
    EXPECT_TRUE(AppendTextToReport);
}

TEST_F(VerifyRqtDialogTest, ADictionaryAnswersTheFrameworksEntryQuestions)
{
    TDataDoc &doc = *dictionary;
    TDDEntry *a = doc.AddEntry("sales:Order");
    doc.AddEntry("Item");
    EntryDocumentApi *api = doc.EntryApi();
    ASSERT_NE(api, nullptr);
    // "Verify Requirements" goes to the registered dialog, and is not available without one.
    {
        ScriptedMessageBoxes boxes;
        EXPECT_FALSE(ShowVerifyRqtDialog(&doc));
        EXPECT_EQ(boxes.count(), 1u);
    }
    // Stands in for the dialog and stores range 3, the selected entries. The EntryApi must report
    // it, and the scope checks below depend on it.
    DictionaryCommandHooks.ShowVerifyRqtDialog.Replace([](TDictDoc &d) {
        d.fState.VerifyRange = 3;
        return true;
    });
    EXPECT_TRUE(ShowVerifyRqtDialog(&doc));
    EXPECT_EQ(api->VerifyRange().VerifyRange, 3);
    // The selected range takes the entries on the selection chain.
    doc.ClearSelectionChain();
    doc.AddToSelection(a->ID);
    doc.UpdateSelectionFlags();
    EXPECT_TRUE(EntryPassesScope(&doc, nullptr, a->ID));
    EXPECT_FALSE(EntryPassesScope(&doc, nullptr, doc.FindEntryID("Item")));
    // No entry has this ID; it must simply fall outside the scope.
    EXPECT_FALSE(EntryPassesScope(&doc, nullptr, 999));
    EXPECT_EQ(api->VerifyEntry(a->ID).name, "sales:Order");
    // The lookup ignores case, as this dictionary is not case sensitive.
    EXPECT_EQ(api->FindEntryID("SALES:ORDER"), a->ID);
    api->ShowEntry(doc.FindEntryID("Item"));
    EXPECT_EQ(doc.CurrentEntryID, doc.FindEntryID("Item"));
    // New Project's case rule holds only for a dictionary without entries.
    api->SetCaseSensitive(true);
    EXPECT_FALSE(doc.fState.CaseSensitive);
    TDataDoc empty("MDIC");
    empty.EntryApi()->SetCaseSensitive(true);
    EXPECT_TRUE(empty.fState.CaseSensitive);
    empty.EntryApi()->AddDocRef("model.cls", "CLAS");
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(empty.fDocumentReferences.size(), 1u);
    EXPECT_EQ(empty.fDocumentReferences[0].FileName, "model.cls");
}

} // namespace verify_choices_test
