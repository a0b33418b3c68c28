// The namespace table of Document Defaults: folders picked under the code base, names proposed and
// derived, rows kept whole through sorting and the Show switch, the table's limit, and renaming a
// namespace through entries, members, references, requirement entries and diagram objects.

#include "diagram/DiagramTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "dictionary/model/EntryWalk.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dicttools/defaults/NamespaceGrid.h"
#include "dicttools/defaults/NamespaceRenaming.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace namespacetabletest {

// Collects the entry names in the order of the dictionary's tree walk. That order follows the
// names and not the order of adding, so the comparisons below also check where a renamed entry now
// sits.
std::vector<std::string> allNames(const TDictDoc &doc)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (doc.BinaryEach(walk, doc.fState.StartID, e))
        names.push_back(e->Name);
    return names;
}

// Collects the entry names of a diagram's shapes; the walk object keeps the position between
// calls.
std::vector<std::string> shapeNames(TMultiDoc &doc)
{
    std::vector<std::string> names;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        names.push_back(shape->EntryName());
    return names;
}

// Writes the name cell alone, so the row has no access, path or description unless a test sets
// them. Rows count from 0.
void name(NamespaceGrid &grid, std::size_t row, const std::string &text)
{
    grid.At(row)[NamespaceGrid::kName] = text;
}

} // namespace namespacetabletest

using namespace namespacetabletest;

TEST(NamespaceTable, APickedFolderIsMadeRelativeToTheCodeBaseAndNamedAfterItsLastFolder)
{
    struct Case {
        const char *base;
        const char *chosen;
        const char *path;
        const char *firstName;
        const char *secondName;
    };
    // Path is the folder with the base cut off, written with backslashes even for a folder of this
    // machine. The base is matched without regard to case, so /tmp/Proj covers /tmp/proj.
    const Case cases[] = {
        // A folder written on Windows is compared and kept in lower case.
        {"c:\\work", "C:\\Work\\Src", "\\src", "src", "sr1"},
        // A folder of this machine keeps its case: the file system tells Src from src.
        {"/tmp/Proj", "/tmp/proj/Src/Main", "\\Src\\Main", "Main", "Mai1"},
        // Outside the base the path stays whole.
        {"c:\\work", "D:\\Other\\Lib", "d:\\other\\lib", "lib", "li1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        NamespaceGrid grid;
        grid.TakeChosenFolder(0, c.chosen, c.base);
        // The same folder goes into a second row, whose name would repeat. The number replaces the
        // last letter and does not follow it: "src" becomes "sr1" and "Main" becomes "Mai1".
        grid.TakeChosenFolder(1, c.chosen, c.base);
        EXPECT_EQ(grid.WindowsPath(0), c.path);
        EXPECT_EQ(grid.At(0)[NamespaceGrid::kName], c.firstName);
        EXPECT_EQ(grid.At(1)[NamespaceGrid::kName], c.secondName) << "a repeated folder gets a numbered name";
        // A row without an access is marked for generating when it takes a folder.
        EXPECT_EQ(grid.At(0)[NamespaceGrid::kGenerate], "X");
    }

    // A row that has a name and an access keeps both.
    NamespaceGrid grid;
    name(grid, 0, "Kept");
    // With read access already set, taking the folder must not add the generate mark beside it.
    grid.SetAccess(0, NamespaceGrid::kRead);
    grid.TakeChosenFolder(0, "c:\\work\\x", "c:\\work");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kName], "Kept");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kGenerate], "");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kRead], "X");
}

// A folder whose record is longer than the table's 225 bytes is refused whole, saying so, and the
// row keeps what it had: a folder cut short would be another folder.
TEST(NamespaceTable, AFolderTheTableCannotHoldWholeIsRefused)
{
    ScriptedMessageBoxes boxes;
    NamespaceGrid grid;
    name(grid, 0, "Kept");
    // 40 Cyrillic letters recorded as references take 280 bytes.
    std::string letters;
    for (int i = 0; i < 40; ++i)
        letters += "&#1050;";
    // Drive d: lies outside the base, so nothing can be cut off and the whole path has to fit the
    // record.
    EXPECT_FALSE(grid.TakeChosenFolder(0, "d:\\other\\" + letters, "c:\\work"));
    EXPECT_EQ(grid.WindowsPath(0), "");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kName], "Kept");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kGenerate], "");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("PATH NOT RECORDED"), std::string::npos) << boxes.last().text;

    // Inside the code base the relative part is what the table holds: it fits.
    const std::string base = "c:\\" + std::string(200, 'w');
    EXPECT_TRUE(grid.TakeChosenFolder(1, base + "\\src", base));
    EXPECT_EQ(grid.WindowsPath(1), "\\src");
    // Still the single box from the refusal above: a folder that fits is taken silently.
    EXPECT_EQ(boxes.count(), 1u);
}

TEST(NamespaceTable, NewProposesTheFirstNumberNoRowHoldsInAnyCase)
{
    NamespaceGrid grid;
    EXPECT_EQ(grid.ProposeNewName(), "NS1");
    name(grid, 0, "NS1");
    name(grid, 1, "ns2");
    // "ns2" keeps NS2 from being proposed, although NamespaceInUse does not find "NS2". The
    // proposal ignores case and the check does not.
    EXPECT_EQ(grid.ProposeNewName(), "NS3");
    EXPECT_TRUE(grid.NamespaceInUse("ns2"));
    EXPECT_FALSE(grid.NamespaceInUse("NS2")) << "the table's own check is exact";
}

TEST(NamespaceTable, SortingAndShowSwitchingKeepEveryRowWhole)
{
    NamespaceGrid grid;
    // "Alpha" and "alpha" are equal keys when case is ignored, and "Alpha" stands first, so the
    // sorted result shows both the case rule and that the order of equals is kept.
    const char *names[] = {"beta", "Alpha", "gamma", "alpha"};
    for (std::size_t r = 0; r < 4; ++r) {
        name(grid, r, names[r]);
        grid.SetDescription(r, std::string("about ") + names[r]);
        grid.SetWindowsPath(r, std::string("\\") + names[r]);
        grid.At(r)[NamespaceGrid::kLinuxPath] = std::string("/src/") + names[r];
        // The access columns follow one another from kNoCode, so each row gets a different one.
        // Row 1, "Alpha", gets kRead, which is looked for in row 0 after the sort.
        grid.SetAccess(r, NamespaceGrid::kNoCode + r);
    }
    // Row 4 is left empty, and sorting stops there.
    name(grid, 5, "zzz"); // after the first empty row: not sorted
    grid.SortByColumn(NamespaceGrid::kName);
    const std::vector<std::string> order = {"Alpha", "alpha", "beta", "gamma"};
    for (std::size_t r = 0; r < order.size(); ++r) {
        EXPECT_EQ(grid.At(r)[NamespaceGrid::kName], order[r]) << "equal keys keep their order";
        EXPECT_EQ(grid.Description(r), "about " + order[r]);
        EXPECT_EQ(grid.WindowsPath(r), "\\" + order[r]);
        EXPECT_EQ(grid.At(r)[NamespaceGrid::kLinuxPath], "/src/" + order[r]);
    }
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kRead], "X") << "Alpha's access travels with it";
    EXPECT_EQ(grid.At(5)[NamespaceGrid::kName], "zzz");

    // The insertion pushes the sorted rows down by one, so Alpha is looked for in row 1 from here
    // on.
    ASSERT_TRUE(grid.InsertRow(0));
    name(grid, 0, "NS1");
    grid.SetDescription(0, "new one");
    grid.SetWindowsPath(0, "\\new");
    // The shown column holds the path or the description as the switch says. Going back and forth
    // twice would reveal a text lost or swapped while the other was on display, in the new row and
    // in the one below it.
    for (const bool showPath : {true, false, true, false}) {
        grid.SetShowPath(showPath);
        EXPECT_EQ(grid.At(0)[NamespaceGrid::kShown], showPath ? "\\new" : "new one");
        EXPECT_EQ(grid.Description(1), "about Alpha");
        EXPECT_EQ(grid.WindowsPath(1), "\\Alpha");
    }
}

TEST(NamespaceTable, AFullTableRefusesAnotherRowInsteadOfPushingTheLastOneOut)
{
    NamespaceGrid grid;
    // The table has 5000 rows, so the last name is N4999. With that row filled an insertion has no
    // room and must leave the table as it was.
    for (std::size_t r = 0; r < NamespaceGrid::kRows; ++r)
        name(grid, r, "N" + std::to_string(r));
    EXPECT_FALSE(grid.InsertRow(0));
    EXPECT_EQ(grid.At(NamespaceGrid::kRows - 1)[NamespaceGrid::kName], "N4999");
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kName], "N0");
    // Removing a row moves the others up and leaves the last one empty, which is the room the next
    // insertion needs.
    grid.RemoveRow(0);
    EXPECT_EQ(grid.At(0)[NamespaceGrid::kName], "N1");
    EXPECT_FALSE(grid.HasName(NamespaceGrid::kRows - 1));
    EXPECT_TRUE(grid.InsertRow(0));
}

TEST(NamespaceTable, StoringDropsUnnamedRowsAndCutsCellsToTheirWidths)
{
    TDataDoc doc;
    doc.fNamespaces[0].WindowsPath = "c:\\base";
    // A record from an earlier, longer table. Storing two rows has to clear it, or it would pass
    // for a namespace.
    doc.fNamespaces[4].Name = "Stale";
    NamespaceGrid grid;
    name(grid, 0, "Sales");
    grid.SetDescription(0, std::string(300, 'd'));
    grid.SetWindowsPath(0, "\\sales");
    grid.SetAccess(0, NamespaceGrid::kRead);
    grid.At(0)[NamespaceGrid::kVisibleEntries] = "X";
    // Row 1 stays unnamed between the two, so Stock moves up when stored: grid row 2 becomes
    // record 2, right after Sales in record 1.
    name(grid, 2, "Stock");
    grid.SetShowPath(true);
    grid.Store(doc);
    EXPECT_EQ(doc.NumberOfCodeFolders(), 2);
    EXPECT_TRUE(doc.fDefaults.ShowNamespacePath);
    EXPECT_EQ(doc.fNamespaces[0].WindowsPath, "c:\\base") << "the code base is not a grid row";
    const NamespaceRec &sales = doc.fNamespaces[1];
    // The description of 300 characters is cut to the 225 its cell can hold.
    EXPECT_EQ(sales.Description.size(), 225u);
    EXPECT_EQ(sales.WindowsPath, "\\sales");
    // Read access is stored as two flags, ReadOnly set and Generate cleared.
    EXPECT_TRUE(sales.ReadOnly);
    EXPECT_FALSE(sales.Generate);
    EXPECT_TRUE(sales.VisibleEntries);
    EXPECT_FALSE(sales.VisibleRqts);
    EXPECT_EQ(doc.fNamespaces[2].Name, "Stock");
    EXPECT_TRUE(doc.fNamespaces[4].Name.empty());

    NamespaceGrid again;
    again.Load(doc);
    // The path is shown because the Show switch was stored with the document and loaded again.
    EXPECT_EQ(again.At(0)[NamespaceGrid::kShown], "\\sales");
    EXPECT_EQ(again.At(1)[NamespaceGrid::kName], "Stock");
}

TEST(NamespaceTable, AdjustingRelativePathsToANewBase)
{
    NamespaceGrid grid;
    name(grid, 0, "A");
    grid.SetWindowsPath(0, "\\proj\\a");
    name(grid, 1, "B");
    grid.SetWindowsPath(1, "d:\\elsewhere");
    name(grid, 2, "C");
    grid.SetWindowsPath(2, "\\other");
    // A relative path is joined to the old base and then cut against the new one: "\proj\a" is
    // c:\work\proj\a, which leaves "\a". The row on drive d: is already absolute and stays.
    grid.AdjustRelativePaths("c:\\work", "c:\\work\\proj");
    EXPECT_EQ(grid.WindowsPath(0), "\\a");
    EXPECT_EQ(grid.WindowsPath(1), "d:\\elsewhere");
    EXPECT_EQ(grid.WindowsPath(2), "c:\\work\\other") << "outside the new base it becomes absolute";
}

TEST(NamespaceRenaming, EntriesMembersReferencesRequirementsAndDiagramsFollowWhileSimilarPrefixesStay)
{
    ScriptedMessageBoxes boxes;
    // RenameNamespace is handed only the dictionary and reaches the other documents through the
    // global App. The former value is put back below so that later tests do not see this one.
    TApp *const saved = App;
    static TApp *const app = new TApp; // left alive: freeing it frees the shape prototypes
    App = app;
    TDataDoc dict;
    TDDEntry *invoice = dict.AddEntry("Old:Invoice");
    invoice->Type = 0x1000; // an entity: its Composition's members move with it
    // One member of the namespace being renamed and one of another, to show that listing a member
    // does not pull it into the new namespace.
    invoice->Composition = "Old:Invoice'total + Other:Amount";
    dict.AddEntry("Old:Invoice'total");
    dict.AddEntry("Other:Amount");
    // "Older" begins with "Old", so a match on the bare letters would rename it too; the prefix
    // has to match up to the colon. The text names both, and only one may change.
    dict.AddEntry("Older:X")->Definition = "Uses Old:Invoice and Older:X.";
    dict.AddEntry("Report")->Composition = "Old:Invoice'total";

    TDictDoc rqt("MRQT");
    rqt.AddEntry("Old:R1");
    rqt.AddEntry("Oldest:R2");
    diagramtest::TestDiagramDoc dfd("MDFD");
    dfd.fFilename = platform::FilePath::fromFileSystem("/work/flows.dfd");
    diagramtest::AddShape(dfd, 2, "Old:Invoice");
    diagramtest::AddShape(dfd, 2, "Older:X");
    diagramtest::TestDiagramDoc stm("MSTD");
    diagramtest::AddShape(stm, 2, "old:Start");
    std::vector<std::pair<std::string, std::string>> cellCalls;
    // Stands in for the state table renaming and records its calls. It captures a local vector, so
    // the hooks must be reset before this test ends.
    DictionaryNamespaceHooks.RenameStateTableCells.Replace(
        [&](TDocument &, const std::string &key, const std::string &newName) {
            cellCalls.emplace_back(key, newName);
            return true;
        });
    app->AddDocument(&rqt);
    app->AddDocument(&dfd);
    app->AddDocument(&stm);
    std::vector<std::string> messages;
    RenameNamespace(dict, {"Old", "New", true, true, true}, [&](const std::string &m) { messages.push_back(m); });
    // The documents are local objects, so they have to leave the application's list before they go
    // out of scope.
    app->RemoveDocument(&rqt);
    app->RemoveDocument(&dfd);
    app->RemoveDocument(&stm);
    App = saved;
    ResetDictionaryNamespaceHooks();

    EXPECT_EQ(allNames(dict),
              (std::vector<std::string>{"New:Invoice", "New:Invoice'total", "Older:X", "Other:Amount", "Report"}))
        << "an attribute of another namespace that the entity lists keeps its namespace";
    EXPECT_EQ(dict.EntryAt(dict.FindEntryID("Older:X"))->Definition, "Uses New:Invoice and Older:X.");
    EXPECT_EQ(dict.EntryAt(dict.FindEntryID("Report"))->Composition, "New:Invoice'total");
    EXPECT_EQ(allNames(rqt), (std::vector<std::string>{"New:R1", "Oldest:R2"}));
    EXPECT_EQ(shapeNames(dfd), (std::vector<std::string>{"New:Invoice", "Older:X"}));
    // The shape was "old:Start" and is renamed although the case differs from "Old".
    EXPECT_EQ(shapeNames(stm), (std::vector<std::string>{"New:Start"})) << "a diagram's own case rule";
    EXPECT_TRUE(dfd.HasChanges());
    // Checked first, because the loop over no calls at all would pass without testing anything.
    ASSERT_FALSE(cellCalls.empty());
    for (const auto &[key, newName] : cellCalls)
        EXPECT_EQ(newName.substr(0, 4), "New:") << key;
    // Names decide the place in the tree, so a renamed entry has to be put in anew and not merely
    // given another text.
    EXPECT_TRUE(dict.EntryTreeIsSound());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "...Renaming dictionary entries."), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "...Renaming requirement entries."), messages.end());
}

TEST(NamespaceRenaming, CaseRuleDeletionAndUncheckedBoxes)
{
    ScriptedMessageBoxes boxes;
    {
        TDataDoc dict;
        dict.AddEntry("OLD:A");
        dict.AddEntry("Old:B");
        RenameNamespace(dict, {"Old", "New", true, false, false});
        EXPECT_EQ(allNames(dict), (std::vector<std::string>{"New:A", "New:B"}));
    }
    {
        TDataDoc dict;
        // Set before the entries are added. "OLD:A" is then another namespace than "Old" and keeps
        // its name, while the block above renames both.
        dict.fState.CaseSensitive = true;
        dict.AddEntry("OLD:A");
        dict.AddEntry("Old:B");
        RenameNamespace(dict, {"Old", "New", true, false, false});
        EXPECT_EQ(allNames(dict), (std::vector<std::string>{"New:B", "OLD:A"}));
    }
    {
        TDataDoc dict;
        dict.AddEntry("Old:Invoice");
        dict.AddEntry("Use")->Definition = "See Old:Invoice.";
        // An empty new name removes the namespace: the colon goes with the prefix, in the entry's
        // name and in the text that mentions it.
        RenameNamespace(dict, {"Old", "", true, false, false});
        EXPECT_EQ(allNames(dict), (std::vector<std::string>{"Invoice", "Use"}));
        EXPECT_EQ(dict.EntryAt(dict.FindEntryID("Use"))->Definition, "See Invoice.");
    }
    {
        TDataDoc dict;
        dict.AddEntry("Old:Invoice");
        // With the first switch off the dictionary's entries are left alone, although a new name
        // is given.
        RenameNamespace(dict, {"Old", "New", false, false, false});
        EXPECT_EQ(allNames(dict), (std::vector<std::string>{"Old:Invoice"}));
    }
    // Covers the four blocks above together: none of these renames puts up a message.
    EXPECT_EQ(boxes.count(), 0u);
}
