// "Compare Dictionaries": the lists of the six criteria, the paired selection, and Delete, Copy and
// Alias between two open dictionaries.

#include "DictWindowTestSupport.h"

#include "app/services/ToolWindowServices.h"
#include "dictionary/document/ReferencesText.h"
#include "dicttools/compare/DictionaryComparison.h"
#include "dicttools/compare/TCompareDictionaryDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QRadioButton>

namespace comparedictionariestest {

using dictwindowtest::DictWindowFixture;

// Opens dictionaries in windows of their own, because the dialog's Init takes no arguments and
// finds the open ones by itself. The static helpers fill those documents and read lists and
// targets back as plain strings that can be compared in one line.
class CompareDictionariesTest : public DictWindowFixture {
protected:
    // The document belongs to its window, and callers only borrow the reference. Its file name is
    // assigned directly, and the file part, such as One.DD, is what the dialog shows in its label
    // and takes in its popup commands.
    TDataDoc &dictionary(const std::string &file)
    {
        TDictForm *window = newDictionary();
        auto &doc = *static_cast<TDataDoc *>(window->DictDocument());
        doc.fFilename = platform::FilePath::fromFileSystem(path(file));
        return doc;
    }
    // A reference's number is its place in the list, counted from 1, and the targets given to
    // entry() rely on that. After {"other.dfd", "shop.erd"} a target in shop.erd has to use 2.
    static void references(TDataDoc &doc, const std::vector<std::pair<std::string, std::string>> &list)
    {
        for (const auto &[name, type] : list) {
            std::int32_t number = 0;
            std::string added = name;
            doc.AddDocRef(number, added, type);
        }
    }
    // Adds an entry under a name that AddEntry must accept, since the entry is used right after
    // the check. Targets are stored in slots counted from 1, so targets[0] goes to slot 1. Without
    // targets the Type stays as AddEntry set it.
    static TDDEntry &entry(TDataDoc &doc, const std::string &name, const std::string &definition = {},
                           const std::vector<entryrefs::EntryReference> &targets = {})
    {
        TDDEntry *e = doc.AddEntry(name);
        EXPECT_NE(e, nullptr) << name;
        e->Definition = definition;
        if (!targets.empty()) {
            TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(targets.size()), true);
            for (std::size_t i = 0; i < targets.size(); ++i)
                entryrefs::SetEntryReference(list, static_cast<std::int64_t>(i + 1), targets[i]);
            e->References = std::move(list);
            // Type is worked out from the entry's own list, after the move; the local list no
            // longer holds the targets at this point.
            e->Type = static_cast<std::int32_t>(CalculateType(e->References));
        }
        return *e;
    }
    static std::vector<std::string> rows(const QListWidget *list)
    {
        std::vector<std::string> all;
        for (int i = 0; i < list->count(); ++i)
            all.push_back(list->item(i)->text().toStdString());
        return all;
    }
    // Writes each target as ReferenceID/ObjectType/TargetString, so {1, 13, "Customer"} reads
    // "1/13/Customer". A missing entry gives an empty result, just like an entry without targets,
    // so a test that expects no targets must also check that the entry exists.
    static std::vector<std::string> targets(const TDataDoc &doc, const std::string &name)
    {
        std::vector<std::string> all;
        const TDDEntry *e = doc.EntryAt(doc.FindEntryID(name));
        if (!e)
            return all;
        for (std::int64_t i = 1; i <= entryrefs::Count(e->References, true); ++i) {
            const entryrefs::EntryReference r = entryrefs::GetEntryReference(e->References, i);
            all.push_back(std::to_string(r.ReferenceID) + "/" + std::to_string(r.ObjectType) + "/" + r.TargetString);
        }
        return all;
    }
    // The dialog on One.DD (left) and Two.DD (right), whatever order the program lists them in.
    static void init(TCompareDictionaryDlg &dialog)
    {
        // Init comes first, then each side is picked by name. The & in the first text is not part
        // of the file name, as the label check shows. An ASSERT that fails here leaves only this
        // helper, and the calling test runs on.
        dialog.Init();
        dialog.DoPopupCmd(1, "&One.DD");
        dialog.DoPopupCmd(2, "Two.DD");
        ASSERT_EQ(dialog.Filename1Label->text(), "One.DD");
        ASSERT_NE(dialog.DataDoc2(), nullptr);
    }
    // Selects row by row, so the dialog's selection handling runs after each change and sees the
    // partial selections too. The rows must exist, because item() gives null beyond the end of the
    // list.
    static void select(QListWidget *list, std::initializer_list<int> selectedRows)
    {
        list->clearSelection();
        for (int row : selectedRows)
            list->item(row)->setSelected(true);
    }
};

TEST_F(CompareDictionariesTest, WithOneDictionaryOpenItsSideListsAll)
{
    TDataDoc &one = dictionary("One.DD");
    entry(one, "Order");
    entry(one, "Customer");
    references(one, {{"a.dfd", "MDFD"}});
    EXPECT_TRUE(ToolWindowHooks.ShowCompareDictionary.Available());
    TCompareDictionaryDlg dialog;
    dialog.Init();
    EXPECT_EQ(dialog.Filename1Label->text(), "One.DD");
    EXPECT_EQ(dialog.Filename2Label->text(), "Select Dictionary File");
    // No criterion has been set yet, so this also fixes the one the dialog starts with: unique
    // document references.
    EXPECT_EQ(rows(dialog.ListBox1), std::vector<std::string>{"a.dfd"});
    dialog.SetCriterion(CompareCriterion::UniqueEntryNames);
    // The entries were added as Order, Customer but are listed by name. With no second dictionary
    // to match them, both count as unique.
    EXPECT_EQ(rows(dialog.ListBox1), (std::vector<std::string>{"Customer", "Order"}));
    EXPECT_TRUE(rows(dialog.ListBox2).empty());
    for (const CompareCriterion paired :
         {CompareCriterion::CommonDocRefs, CompareCriterion::CommonEntryNames, CompareCriterion::SameEntrySameData,
          CompareCriterion::SameEntryDifferentData}) {
        // These four criteria need a partner on the other side, so a single dictionary leaves them
        // empty.
        dialog.SetCriterion(paired);
        EXPECT_TRUE(rows(dialog.ListBox1).empty());
    }
    select(dialog.ListBox1, {});
    EXPECT_FALSE(dialog.CopyBtn1->isEnabled());
}

// Reference names compare exactly in the lists; a deletion finds its reference in any case.
TEST_F(CompareDictionariesTest, ReferencesDifferingInCaseAreUniqueOnBothSides)
{
    TDataDoc &one = dictionary("One.DD");
    TDataDoc &two = dictionary("Two.DD");
    references(one, {{"Model.ERD", "MERD"}, {"flows.dfd", "MDFD"}});
    references(two, {{"model.erd", "MERD"}, {"flows.dfd", "MDFD"}});
    TCompareDictionaryDlg dialog;
    init(dialog);
    EXPECT_EQ(dialog.BuildDictionaryPopup(platform::FilePath::fromFileSystem("One.DD")),
              std::vector<platform::FilePath>{platform::FilePath::fromFileSystem("Two.DD")})
        << "Pick offers the dictionaries the other side does not show";
    EXPECT_EQ(rows(dialog.ListBox1), std::vector<std::string>{"Model.ERD"});
    EXPECT_EQ(rows(dialog.ListBox2), std::vector<std::string>{"model.erd"});
    dialog.SetCriterion(CompareCriterion::CommonDocRefs);
    EXPECT_EQ(rows(dialog.ListBox1), std::vector<std::string>{"flows.dfd"});

    // No answer is queued in boxes.answers yet, and the question counts as cancelled. The same
    // call succeeds below once Ok is queued.
    EXPECT_TRUE(DeleteDocRefs(two, {"MODEL.erd"}) == false) << "Cancel on 2078 deletes nothing";
    EXPECT_EQ(two.fDocumentReferences.size(), 2u);
    boxes.answers = {BoxAnswer::Ok};
    EXPECT_TRUE(DeleteDocRefs(two, {"MODEL.erd"}));
    ASSERT_EQ(two.fDocumentReferences.size(), 1u);
    EXPECT_EQ(two.fDocumentReferences[0].FileName, "flows.dfd");
}

// Under a paired criterion the other list takes the same rows: both Delete buttons, no Copy.
TEST_F(CompareDictionariesTest, PairedCriteriaSelectTheSameRowsOnBothSides)
{
    TDataDoc &one = dictionary("One.DD");
    TDataDoc &two = dictionary("Two.DD");
    // Five shared names give both lists the same five rows, so a row number means the same entry
    // on either side. OnlyOne has no partner and stays out of the paired lists.
    for (const char *name : {"A", "B", "C", "D", "E"}) {
        entry(one, name);
        entry(two, name);
    }
    entry(one, "OnlyOne");
    TCompareDictionaryDlg dialog;
    init(dialog);
    dialog.SetCriterion(CompareCriterion::CommonEntryNames);
    ASSERT_EQ(rows(dialog.ListBox1).size(), 5u);
    // Rows with gaps between them show that the single rows are mirrored and not the whole span
    // from 0 to 4.
    select(dialog.ListBox1, {0, 2, 4});
    std::vector<int> mirrored;
    for (int row = 0; row < dialog.ListBox2->count(); ++row)
        if (dialog.ListBox2->item(row)->isSelected())
            mirrored.push_back(row);
    EXPECT_EQ(mirrored, (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(dialog.fMultipleSelection1 && dialog.fMultipleSelection2);
    // The test never touches the second list, yet its index follows to row 4, the last row
    // selected in the first.
    EXPECT_EQ(dialog.fSelectionIndex2, 4);
    EXPECT_TRUE(dialog.DeleteBtn1->isEnabled() && dialog.DeleteBtn2->isEnabled());
    EXPECT_FALSE(dialog.CopyBtn1->isEnabled() || dialog.CopyBtn2->isEnabled());
    EXPECT_FALSE(dialog.AliasBtn1->isEnabled());

    // The unique lists keep their own selections.
    dialog.SetCriterion(CompareCriterion::UniqueEntryNames);
    select(dialog.ListBox1, {0});
    EXPECT_TRUE(dialog.ListBox2->selectedItems().isEmpty());
    EXPECT_TRUE(dialog.CopyBtn1->isEnabled() && dialog.AliasBtn1->isEnabled());
    EXPECT_FALSE(dialog.DeleteBtn2->isEnabled());

    // Deleting there removes the entry without the usual questions.
    dialog.DeleteBtn1->click();
    // FindEntryID answers 0 for a name that is gone. The click also refills the list, with no new
    // SetCriterion call.
    EXPECT_EQ(one.FindEntryID("OnlyOne"), 0);
    EXPECT_TRUE(rows(dialog.ListBox1).empty());
}

// The data compare as texts: references to the same documents under other numbers are the
// same, a blank at the end of a Definition is a difference.
TEST_F(CompareDictionariesTest, DataCompareAsTexts)
{
    TDataDoc &one = dictionary("One.DD");
    TDataDoc &two = dictionary("Two.DD");
    references(one, {{"shop.erd", "MERD"}});
    references(two, {{"other.dfd", "MDFD"}, {"shop.erd", "MERD"}});
    // shop.erd is reference 1 in One.DD but 2 in Two.DD. The two targets differ as numbers and
    // still name the same document, so the entries count as equal.
    entry(one, "Trailing", "Text", {{1, 13, "Customer"}});
    entry(two, "Trailing", "Text", {{2, 13, "Customer"}});
    entry(one, "Worded", "Text");
    entry(two, "Worded", "Text ");
    EXPECT_TRUE(
        SameEntryData(one, *one.EntryAt(one.FindEntryID("Trailing")), two, *two.EntryAt(two.FindEntryID("Trailing"))));
    TCompareDictionaryDlg dialog;
    init(dialog);
    dialog.SetCriterion(CompareCriterion::SameEntrySameData);
    EXPECT_EQ(rows(dialog.ListBox1), std::vector<std::string>{"Trailing"});
    // The dialog is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the control would appear along with the dialog.
    EXPECT_TRUE(dialog.EntryDetailsControl->isVisibleTo(&dialog));
    dialog.SetCriterion(CompareCriterion::SameEntryDifferentData);
    EXPECT_EQ(rows(dialog.ListBox1), std::vector<std::string>{"Worded"});
    select(dialog.ListBox1, {0});
    // Only the first list was clicked. The second memo is filled because a paired criterion
    // selects the partner row as well.
    EXPECT_EQ(dialog.DefinitionMemo2->toPlainText(), "Text ");

    // Copy => makes side 2's entry take side 1's data.
    dialog.CopyBtn1->click();
    EXPECT_EQ(two.EntryAt(two.FindEntryID("Worded"))->Definition, "Text");
    // After the copy both definitions read "Text", so the pair no longer fits "different data" and
    // drops out of the list.
    EXPECT_TRUE(rows(dialog.ListBox1).empty());
    dialog.SetCriterion(CompareCriterion::UniqueDocRefs);
    EXPECT_FALSE(dialog.EntryDetailsControl->isVisibleTo(&dialog));
}

// Alias adds the source's file as a reference (once) and an entry whose one target names the
// entry it was made from.
TEST_F(CompareDictionariesTest, AliasReferencesTheSourceFileAndTheEntry)
{
    TDataDoc &one = dictionary("One.DD");
    TDataDoc &two = dictionary("Two.DD");
    references(one, {{"shop.cls", "CLAS"}});
    entry(one, "Account", "", {{1, 102, "Account"}});
    entry(one, "Ledger", "", {{1, 102, "Ledger"}});
    // Two separate calls from the same source: the first adds One.DD as reference 1, and the
    // second has to find and reuse it, or the count below would be 2.
    AliasEntries(one, two, {"Account"});
    AliasEntries(one, two, {"Ledger"});
    ASSERT_EQ(two.fDocumentReferences.size(), 1u);
    EXPECT_EQ(two.fDocumentReferences[0].FileName, "One.DD");
    EXPECT_EQ(two.fDocumentReferences[0].FileType, "MDIC");
    // The 1 stands for One.DD here. The source entry's own target prints the same text, but there
    // 1 means shop.cls.
    EXPECT_EQ(targets(two, "Account"), std::vector<std::string>{"1/102/Account"});
    EXPECT_EQ(targets(two, "Ledger"), std::vector<std::string>{"1/102/Ledger"});
    // Type is a set of bits, so the class bit is tested by masking and not by comparing the whole
    // value.
    EXPECT_TRUE(static_cast<std::uint32_t>(two.EntryAt(two.FindEntryID("Account"))->Type) & entrykind::Class);

    // A dictionary never saved has no file to name.
    TDataDoc untitled;
    entry(untitled, "Draft");
    // Clearing the record first makes messages() hold only what the next call reports.
    boxes.seen.clear();
    AliasEntries(untitled, two, {"Draft"});
    EXPECT_EQ(two.FindEntryID("Draft"), 0);
    // The count is still 1: the refusal adds neither an entry nor a reference.
    EXPECT_EQ(two.fDocumentReferences.size(), 1u);
    EXPECT_NE(messages().find("save it before making aliases"), std::string::npos) << messages();

    // A full reference list refuses the source's file with its message: no entry is made.
    TDataDoc &three = dictionary("Three.DD");
    std::vector<DocumentReference> full;
    // The names are all different and none is One.DD, so the alias would need a new slot and
    // cannot reuse an existing one.
    for (std::size_t i = 0; i < kMaxDocumentReferences; ++i)
        full.push_back({"f" + std::to_string(i) + ".txt", "TEXT"});
    three.fDocumentReferences = std::move(full);
    boxes.seen.clear();
    AliasEntries(one, three, {"Account"});
    EXPECT_EQ(three.fDocumentReferences.size(), kMaxDocumentReferences);
    EXPECT_EQ(three.FindEntryID("Account"), 0);
    EXPECT_NE(messages().find("maximum number of document references"), std::string::npos) << messages();
}

// Targets whose documents the target dictionary references are renumbered; the rest are kept
// bare, one per object kind.
TEST_F(CompareDictionariesTest, CopiedTargetsAreRemappedOrKeptBare)
{
    TDataDoc &one = dictionary("One.DD");
    TDataDoc &two = dictionary("Two.DD");
    references(one, {{"a.erd", "MERD"}, {"b.erd", "MERD"}, {"flows.dfd", "MDFD"}});
    references(two, {{"FLOWS.DFD", "MDFD"}});
    // flows.dfd is reference 3 here and 1 in Two.DD, where FLOWS.DFD matches in spite of its case,
    // so {3, 12, "Customer"} becomes "1/12/Customer". a.erd and b.erd are unknown there; their two
    // targets of kind 13 shrink to the single bare "0/13/".
    entry(one, "Customer", "Who buys", {{1, 13, "Customer"}, {2, 13, "Client"}, {3, 12, "Customer"}});
    entry(one, "Plain", "No targets");
    const std::int32_t plainType = one.EntryAt(one.FindEntryID("Plain"))->Type;
    CopyEntries(one, two, {"Customer", "Plain"}, false);
    EXPECT_EQ(targets(two, "Customer"), (std::vector<std::string>{"0/13/", "1/12/Customer"}));
    EXPECT_EQ(two.EntryAt(two.FindEntryID("Customer"))->Definition, "Who buys");
    // An entry without targets has nothing to renumber, and its Type must arrive unchanged.
    EXPECT_EQ(two.EntryAt(two.FindEntryID("Plain"))->Type, plainType);

    // With the references copied first, the targets keep their documents.
    TDataDoc &three = dictionary("Three.DD");
    // The order of the two calls matters, because CopyEntries matches documents against the
    // references present at that moment. Copied in the source's order, they get 1, 2 and 3 again,
    // and the targets keep their numbers.
    CopyDocRefs(one, three, {"a.erd", "b.erd", "flows.dfd"});
    CopyEntries(one, three, {"Customer"}, false);
    EXPECT_EQ(targets(three, "Customer"), (std::vector<std::string>{"1/13/Customer", "2/13/Client", "3/12/Customer"}));
}

} // namespace comparedictionariestest
