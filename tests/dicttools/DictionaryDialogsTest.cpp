// The dictionary's small dialogs: colours with Cancel, Undo and Redo; sizes per kind; visible
// namespaces; the entry picker; import options and the namespace mapping table; replace; template
// choice; and the namespace list of Apply Namespace.

#include "DictWindowTestSupport.h"

#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/dialogs/TApplyNamespaceDlg.h"
#include "dicttools/dialogs/TDDDefaultColors.h"
#include "dicttools/dialogs/TDictionaryDialog.h"
#include "dicttools/dialogs/TDictionarySize.h"
#include "dicttools/dialogs/TImportEntriesDlg.h"
#include "dicttools/dialogs/TReplaceEntry.h"
#include "dicttools/dialogs/TSelectTemplateDlg.h"
#include "dicttools/dialogs/TVisibleNamespaceDlg.h"
#include "runtime/draw/Palette.h"

#include "../runtime/ModalHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

namespace dictwindowtest {

namespace {

// Looks a count up by its row label. The -1 for a missing label lets a test tell a row that is not
// listed at all from one listed with a count of 0.
std::int64_t rowCount(const TDictionarySize::Rows &rows, const std::string &label)
{
    for (const auto &[name, count] : rows)
        if (name == label)
            return count;
    return -1;
}

} // namespace

using DictionaryDialogsTest = DictWindowFixture;

TEST_F(DictionaryDialogsTest, ColoursReachTheListAtOnceCancelPutsThemBackAndOKIsUndoable)
{
    TDataDoc doc;
    const auto original = doc.fState.DefaultColors;
    // Slots count from 1 while DefaultColors counts from 0, so picking slots 3, 14 and 33 changes
    // elements 2, 13 and 32.
    const int picked[] = {3, 14, 33};
    const auto pickThree = [&](TDDDefaultColors &dialog) {
        // The counter starts afresh in each call, so the three slots get palette entries 5, 6 and
        // 7 in turn. The hook refers to this local and may be called only until pickThree returns.
        int palette = 5;
        dialog.PickPaletteIndex = [&palette] { return palette++; };
        for (const int slot : picked)
            dialog.Image29Click(slot);
    };
    {
        TDDDefaultColors dialog;
        dialog.Init(doc);
        pickThree(dialog);
        EXPECT_EQ(doc.fState.DefaultColors[13], PaletteColor(6)) << "the list shows a pick at once";
        dialog.CancelBtnClick();
        EXPECT_EQ(doc.fState.DefaultColors, original);
    }

    // Through the undoable command: the hook stands in for the user's OK.
    DictionaryCommandHooks.DefaultColors.Replace([&](TDictDoc &document, std::array<SystemColor, 35> &chosen) {
        // The dialog works on the document the command hands over, and its colours go back through
        // `chosen`, with true as the answer for OK.
        TDDDefaultColors dialog;
        dialog.Init(document);
        pickThree(dialog);
        dialog.OKBtnClick();
        chosen = dialog.fNewColors;
        return true;
    });
    TDoDictColorBox command(nullptr, doc);
    command.Doit();
    // Copied before the undo, so that the redo can be compared with the whole array and not just
    // with the picked slots.
    const auto chosen = doc.fState.DefaultColors;
    EXPECT_EQ(chosen[2], PaletteColor(5));
    EXPECT_EQ(chosen[32], PaletteColor(7));
    command.Undoit();
    EXPECT_EQ(doc.fState.DefaultColors, original);
    command.Redoit();
    EXPECT_EQ(doc.fState.DefaultColors, chosen);
    doc.fChangeCount = 0;
}

TEST_F(DictionaryDialogsTest, SizeCountsAnEntryInEveryKindItHasAndARequirementDocumentItsForeignReferences)
{
    TDataDoc doc;
    TDDEntry *both = doc.AddEntry("Both");
    // Type is a bit mask, so this entry counts in two rows. Together with "Plain" that makes 2
    // classes and 1 event, although there are only 2 entries.
    both->Type = (1 << 11) | (1 << 4); // a class and an event
    doc.AddEntry("Plain")->Type = 1 << 11;
    doc.fState.NumberOfEntries = 2;
    // A lone name in slot 4, with empty slots before it, must count as 1: named slots are counted,
    // not the highest index.
    doc.fState.TextTemplate[4].Name = "Memo";
    // Slot 0 belongs to the code base, so the first real namespace sits in slot 1 and is the one
    // that is counted.
    doc.fNamespaces[1].Name = "Sales";
    doc.fDefaults.NumberOfCodeFolders = 1;
    const TDictionarySize::Rows rows = TDictionarySize::CountRows(doc);
    EXPECT_EQ(rowCount(rows, "Number of Entries"), 2);
    EXPECT_EQ(rowCount(rows, "Templates"), 1);
    EXPECT_EQ(rowCount(rows, "Namespaces"), 1);
    EXPECT_EQ(rowCount(rows, "Class Type Entries"), 2);
    EXPECT_EQ(rowCount(rows, "Event Type Entries"), 1);
    EXPECT_EQ(rowCount(rows, "\"Type\" Type Entries"), 0);
    // A data dictionary has no such row, hence -1 and not 0. The requirement document below is the
    // reverse: it lacks the namespace and class rows and ends with this one.
    EXPECT_EQ(rowCount(rows, "Entry Foreign File References"), -1);

    TDictDoc rqt("MRQT");
    const TDictionarySize::Rows rqtRows = TDictionarySize::CountRows(rqt);
    EXPECT_EQ(rowCount(rqtRows, "Namespaces"), -1);
    EXPECT_EQ(rowCount(rqtRows, "Class Type Entries"), -1);
    EXPECT_EQ(rqtRows.back().first, "Entry Foreign File References");

    TDictionarySize dialog;
    dialog.Init(doc);
    EXPECT_EQ(dialog.SizeGrid->rowCount(), static_cast<int>(rows.size()));
}

TEST_F(DictionaryDialogsTest, HideAllUnchecksEveryNamespaceTheCodeBaseIncluded)
{
    TVisibleNamespaceDlg dialog;
    // Names and checks run in parallel, the code base first. The middle one starts unchecked so
    // that a button which merely toggled would be caught: Hide All would then leave it checked.
    dialog.Init({"base", "Sales", "Stock"}, {true, false, true});
    dialog.Button1Click();
    EXPECT_EQ(dialog.Checks(), (std::vector<bool>{false, false, false}));
    dialog.ShowAllBtnClick();
    EXPECT_EQ(dialog.Checks(), (std::vector<bool>{true, true, true}));
}

TEST_F(DictionaryDialogsTest, TheEntryPickerSelectsTogglesWithShiftAndAnswersOnlyASingleEntry)
{
    TDataDoc doc;
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        doc.AddEntry(name);
    // The case differs from the entry on purpose: the preselection is found regardless of case,
    // and the answer has the stored spelling.
    const std::string preselect = "BETA";
    TDictionaryDialog dialog;
    dialog.FormCreate(doc, &preselect);
    EXPECT_EQ(dialog.ChosenName(), "Beta");
    // Rows count from 0 in the order Alpha, Beta, Gamma. Shift adds Gamma to the preselected Beta,
    // and with two selected the answer is empty.
    dialog.ImageMouseDown(2, true);
    EXPECT_EQ(dialog.ChosenName(), "") << "two selected: no single choice";
    // Shift on the selected Beta takes it out again, which leaves Gamma as the single choice.
    dialog.ImageMouseDown(1, true);
    EXPECT_EQ(dialog.ChosenName(), "Gamma");
    dialog.ImageMouseDown(2, true);
    EXPECT_EQ(dialog.ChosenName(), "") << "Shift deselects a selected entry";
    // A plain press selects just that row, and a second press on it keeps it selected. Only Shift
    // toggles.
    dialog.ImageMouseDown(0, false);
    dialog.ImageMouseDown(0, false);
    EXPECT_EQ(dialog.ChosenName(), "Alpha");
    dialog.ImageMouseDown(9, false);
    EXPECT_EQ(dialog.ChosenName(), "") << "a press below the list clears the selection";
}

TEST_F(DictionaryDialogsTest, ImportOptionsKeepTheDuplicateAnswersExclusiveAndStoreOnlyOnOK)
{
    TDataDoc doc;
    doc.fState.UpdateDuplicates = true;
    doc.fState.IgnoreDuplicates = true; // as a damaged file might hold
    TImportEntriesDlg dialog;
    // Given both flags, Init lets replacing win and leaves Ignore unchecked. The false argument
    // keeps the Change Namespace box hidden.
    dialog.Init(doc, false);
    EXPECT_FALSE(dialog.Box("IgnoreDuplicatesCheckBox")->isChecked());
    // isVisibleTo tells whether the box would show once the dialog does. The dialog is not shown
    // here, so isVisible would be false in either case.
    EXPECT_FALSE(dialog.Box("ChangeNamespaceCheckBox")->isVisibleTo(&dialog));
    // click() acts as the user does and also emits clicked, which setChecked would not.
    dialog.Box("IgnoreDuplicatesCheckBox")->click();
    EXPECT_FALSE(dialog.Box("ReplaceDuplicatesCheckBox")->isChecked());
    dialog.Box("ReplaceDuplicatesCheckBox")->click();
    EXPECT_FALSE(dialog.Box("IgnoreDuplicatesCheckBox")->isChecked());
    dialog.Box("ListAdditionsCheckBox")->setChecked(true);
    EXPECT_FALSE(doc.fState.ListAdditions);
    dialog.OKBtnClick();
    EXPECT_TRUE(doc.fState.ListAdditions);
    EXPECT_TRUE(doc.fState.UpdateDuplicates);
    // OK writes the state of the boxes, so the contradictory pair of flags set above is also
    // resolved in the document.
    EXPECT_FALSE(doc.fState.IgnoreDuplicates);
}

TEST_F(DictionaryDialogsTest, MappingRowsCloseUpAndTheListsOfferTheDictionarysNamespaces)
{
    // A dictionary with a window is needed because TApplyNamespaceDlg below is given no document;
    // its list shows the namespaces of this, the current dictionary.
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    auto *doc = dynamic_cast<TDataDoc *>(window->DictDocument());
    ASSERT_EQ(CurrentDictionary(), doc);
    doc->fNamespaces[0].Name = "base";
    doc->fNamespaces[1].Name = "Sales";
    doc->fNamespaces[2].Name = "stock";
    // Counts the namespaces after the code base: slots 1 and 2, without slot 0.
    doc->fDefaults.NumberOfCodeFolders = 2;
    TMapNamespaceDlg dialog;
    dialog.Init(*doc);
    QStringList toItems;
    for (int i = 0; i < dialog.ToLists[0]->count(); ++i)
        toItems << dialog.ToLists[0]->itemText(i);
    EXPECT_TRUE(toItems.contains(QString::fromLatin1(kNoNamespaceName)));
    EXPECT_TRUE(toItems.contains(QStringLiteral("stock")));
    dialog.FromLists[0]->setCurrentText(QStringLiteral("Sales"));
    dialog.ToLists[0]->setCurrentText(QStringLiteral("stock"));
    // Row 1 stays empty on purpose, to show that OK closes the gap.
    dialog.FromLists[2]->setCurrentText(QString::fromLatin1(kAnyNamespaceName));
    dialog.ToLists[2]->setCurrentText(QString::fromLatin1(kNoNamespaceName));
    dialog.OKBtnClick();
    // Every field ends with a bar, and the two strings belong together by position: Sales goes to
    // stock, any namespace to none.
    EXPECT_EQ(doc->fState.ImportNamespaceFrom, "Sales|<< Any Namespace >>|");
    EXPECT_EQ(doc->fState.ImportNamespaceTo, "stock|<< No Namespace >>|");

    TMapNamespaceDlg again;
    again.Init(*doc);
    // The pair entered in row 2 was stored as the second field, so it comes back in row 1 and row
    // 2 is empty.
    EXPECT_EQ(again.FromLists[1]->currentText(), QString::fromLatin1(kAnyNamespaceName));
    EXPECT_EQ(again.ToLists[1]->currentText(), QString::fromLatin1(kNoNamespaceName));
    EXPECT_TRUE(again.FromLists[2]->currentText().isEmpty());

    TImportEntriesDlg import;
    import.Init(*doc, true);
    EXPECT_TRUE(import.Box("ChangeNamespaceCheckBox")->isVisibleTo(&import));

    TApplyNamespaceDlg apply;
    // Three names, the code base included, plus the entry for no namespace.
    ASSERT_EQ(apply.NamespaceListBox->count(), 4);
    EXPECT_EQ(apply.NamespaceListBox->item(0)->text(), QStringLiteral("base"));
    EXPECT_EQ(apply.NamespaceListBox->item(3)->text(), QString::fromLatin1(kNoNamespaceName))
        << "listed last though the names are sorted";
    // Nothing has been clicked yet, so this is the choice the dialog opens with.
    EXPECT_EQ(apply.Chosen(), kNoNamespaceName);
    EXPECT_FALSE(apply.DiagramsCheckBox->isVisibleTo(&apply));
    apply.ShowDictionaryOptions();
    EXPECT_TRUE(apply.DiagramsCheckBox->isVisibleTo(&apply));
}

// The mapping table as the user reaches it from Import Entries: rows 1 and 3 filled and row 2 empty
// are stored as two fields and come back in rows 1 and 2; a stored name the dictionary no longer
// offers is shown in its row and kept by OK.
TEST_F(DictionaryDialogsTest, TheMappingTableOfImportEntriesKeepsItsRows)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    auto *doc = dynamic_cast<TDataDoc *>(window->DictDocument());
    ASSERT_EQ(CurrentDictionary(), doc);
    const char *names[] = {"NS1", "NS2", "A", "B"};
    for (std::size_t i = 0; i < 4; ++i)
        doc->fNamespaces[i].Name = names[i];
    // NS1 takes the code base slot, so four names make a count of 3.
    doc->fDefaults.NumberOfCodeFolders = 3;
    TImportEntriesDlg import;
    import.Init(*doc, true);
    ASSERT_TRUE(import.NamespaceMappingTableBtn->isVisibleTo(&import));

    // The table is opened by its button and stays open until it is closed, so the action is
    // registered before the click. Each action must end with OK or Cancel for the click to return.
    const auto openTable = [&](std::function<void(TMapNamespaceDlg &)> act) {
        OnNextModal([act](QWidget *modal) {
            auto *table = dynamic_cast<TMapNamespaceDlg *>(modal);
            ASSERT_NE(table, nullptr);
            act(*table);
        });
        import.NamespaceMappingTableBtn->click();
    };
    openTable([](TMapNamespaceDlg &table) {
        table.FromLists[0]->setCurrentText(QStringLiteral("NS1"));
        table.ToLists[0]->setCurrentText(QStringLiteral("A"));
        table.FromLists[2]->setCurrentText(QStringLiteral("NS2"));
        table.ToLists[2]->setCurrentText(QStringLiteral("B"));
        table.OKBtn->click();
    });
    EXPECT_EQ(doc->fState.ImportNamespaceFrom, "NS1|NS2|");
    EXPECT_EQ(doc->fState.ImportNamespaceTo, "A|B|");

    QStringList rows;
    // Reads the three rows and leaves by Cancel, so that looking at the table stores nothing.
    const auto readRows = [&rows](TMapNamespaceDlg &table) {
        rows.clear();
        for (int r = 0; r < 3; ++r)
            rows << table.FromLists[std::size_t(r)]->currentText() + ">" + table.ToLists[std::size_t(r)]->currentText();
        table.CancelBtn->click();
    };
    openTable(readRows);
    // An empty row reads as a bare ">", so the three rows joined by blanks take 5 + 1 + 5 + 1 + 1
    // = 13 characters.
    EXPECT_EQ(rows.join(QLatin1Char(' ')).left(13), QStringLiteral("NS1>A NS2>B >"));

    // Slot 1 held NS2, which a stored row still names. Pressing OK without an edit must write that
    // row back unchanged.
    doc->fNamespaces[1].Name = "Other";
    openTable([](TMapNamespaceDlg &table) { table.OKBtn->click(); });
    EXPECT_EQ(doc->fState.ImportNamespaceFrom, "NS1|NS2|");
    EXPECT_EQ(doc->fState.ImportNamespaceTo, "A|B|");
}

TEST_F(DictionaryDialogsTest, ReplaceEntryShowsTheMatchAsStoredAndStoresItsTextsOnOK)
{
    TDataDoc doc;
    doc.fState.EntryGroup = true;
    // With both flags set the entry group wins on loading, so neither Whole nor Partial is
    // checked.
    doc.fState.WholeMatch = true;
    DictionaryFindText = "Old";
    Options().ReplaceEdit = "New";
    TReplaceEntry dialog;
    dialog.Init(doc);
    EXPECT_TRUE(dialog.EntryGroupBtn->isChecked());
    EXPECT_FALSE(dialog.WholeBtn->isChecked());
    EXPECT_FALSE(dialog.PartialBtn->isChecked());
    EXPECT_EQ(dialog.FindEdit->text(), QStringLiteral("Old"));
    dialog.FindEdit->setText(QStringLiteral("Order"));
    dialog.ReplaceEdit->setText(QStringLiteral("Purchase"));
    // Partial has no flag of its own among those checked here: it is stored by clearing both
    // EntryGroup and WholeMatch.
    dialog.PartialBtn->setChecked(true);
    dialog.OKBtnClick();
    EXPECT_EQ(DictionaryFindText, "Order");
    EXPECT_EQ(Options().ReplaceEdit, "Purchase");
    EXPECT_FALSE(doc.fState.EntryGroup);
    EXPECT_FALSE(doc.fState.WholeMatch);
    doc.fChangeCount = 0;
}

TEST_F(DictionaryDialogsTest, SelectTemplateWithoutTemplatesCancelsAndARepeatedNameTakesTheLastSlot)
{
    TDataDoc doc;
    {
        TSelectTemplateDlg dialog;
        dialog.Init(doc);
        EXPECT_FALSE(dialog.fHasItems);
        // With nothing to choose from, OK ends as Cancel does. The number stays 0, which cannot be
        // mistaken for a slot because slots are reported from 1.
        dialog.OKBtnClick();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.fTemplateNumber, 0);
    }
    doc.fState.TextTemplate[2].Name = "Memo";
    doc.fState.TextTemplate[7].Name = "Note";
    doc.fState.TextTemplate[9].Name = "Memo";
    TSelectTemplateDlg dialog;
    dialog.Init(doc);
    // The repeated name is listed twice, once for each slot that holds it.
    ASSERT_EQ(dialog.NameListBox->count(), 3);
    EXPECT_EQ(dialog.NameListBox->currentRow(), 0);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The slot is found by name and the last match wins: "Memo" in row 0 gives slot 9, reported as
    // 10, and not slot 2, which would be 3.
    EXPECT_EQ(dialog.fTemplateNumber, 10);
}

} // namespace dictwindowtest
