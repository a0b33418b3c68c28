/*
 * Checks moving dictionary entries into a namespace, so that Order becomes Sales:Order, and out of
 * it again. A rename takes the entry's members along, rewrites the mentions in other entries and,
 * on request, the shapes of open diagrams. The tests usually link a selection, apply the
 * namespace, then compare entry names, texts and the recorded message boxes. Others call the group
 * rename, the update of a single document, or the commands that depend on replaceable dialog
 * hooks. Hooks, document slots and the application pointer are global, so a test that installs its
 * own puts them back before its locals go away.
 */
#include "diagram/DiagramTestSupport.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/ApplyNamespace.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace applynamespacetest {

// Builds the selection by hand as a chain of IDs: the document's SelectionID gives the first
// entry, each entry's SelectionID the next, and -1 ends it. For {"Customer", "Order"} the document
// points to Customer, Customer to Order, and Order holds -1. The names must exist already, and
// their order is the order of the chain.
void select(TDictDoc &doc, const std::vector<std::string> &names)
{
    // Drops the links of an earlier selection before new ones are written.
    doc.ClearSelection();
    std::int32_t *link = &doc.fState.SelectionID;
    for (const std::string &name : names) {
        const std::int32_t id = doc.FindEntryID(name);
        ASSERT_NE(id, 0) << name;
        *link = id;
        // Moves on to the field that has to hold the next ID, so the first link and the later ones
        // are written alike.
        link = &doc.EntryAt(id)->SelectionID;
    }
    *link = -1;
}

// Gives the names in the order of the tree walk, which the expected lists rely on:
// "Sales:Order$total" stands before "Sales:Order'amount".
std::vector<std::string> allNames(const TDictDoc &doc)
{
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (doc.BinaryEach(walk, doc.fState.StartID, e))
        names.push_back(e->Name);
    return names;
}

// Applies with the diagrams left alone and with no progress callbacks set.
ApplyNamespaceOutcome apply(TDictDoc &doc, const std::string &ns)
{
    return ApplyNamespaceToSelection(doc, ns, false, {});
}

} // namespace applynamespacetest

using namespace applynamespacetest;

TEST(ApplyNamespace, EntryWithItsFourKindsOfMembersWhileALongerNameStays)
{
    // Records the message boxes while it lives, so a test can count them and read their text.
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *order = doc.AddEntry("Order");
    order->Type = 0x800;
    // One part is written short and one with its full name. Short names do not contain "Order",
    // which is why the Definition is expected back unchanged.
    order->Composition = "amount +\rOrder$total";
    order->Definition = "create\r-placed\r";
    // Only Order gets selected; these four follow because their names are Order plus a separator
    // (. ' $ or -) and a rest.
    for (const char *member : {"Order.create", "Order'amount", "Order$total", "Order-placed"})
        doc.AddEntry(member);
    // OrderLine merely begins with the same letters. It must keep its own name, while the whole
    // names Order and Order'amount in its text change.
    doc.AddEntry("OrderLine")->Composition = "Order + Order'amount + OrderLine";
    doc.AddEntry("Other")->Definition = "Uses Order.create and Sales:Order.";
    select(doc, {"Order"});
    const std::int16_t changes = doc.fChangeCount;

    EXPECT_EQ(apply(doc, "Sales"), ApplyNamespaceOutcome::Applied);
    EXPECT_EQ(allNames(doc),
              (std::vector<std::string>{"OrderLine", "Other", "Sales:Order", "Sales:Order$total", "Sales:Order'amount",
                                        "Sales:Order-placed", "Sales:Order.create"}));
    const TDDEntry *moved = doc.EntryAt(doc.FindEntryID("Sales:Order"));
    EXPECT_EQ(moved->Definition, "create\r-placed\r");
    EXPECT_EQ(moved->Type, 0x800);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("OrderLine"))->Composition, "Sales:Order + Sales:Order'amount + OrderLine");
    // A name already in the namespace is not given it twice.
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("Other"))->Definition, "Uses Sales:Order.create and Sales:Order.");
    // Applying also clears the selection; -1 is the empty chain.
    EXPECT_EQ(doc.fState.SelectionID, -1);
    EXPECT_NE(doc.fChangeCount, changes);
    EXPECT_TRUE(doc.EntryTreeIsSound());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(ApplyNamespace, NoNamespaceTakesThePrefixAwayAndEntriesAlreadyThereStay)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.AddEntry("Sales:Order");
    doc.AddEntry("Sales:Order'id");
    doc.AddEntry("Plain");
    select(doc, {"Sales:Order", "Plain"});
    // This exact text is the choice for no namespace. Sales:Order loses its prefix and takes the
    // unselected Sales:Order'id along, while Plain has no prefix to lose.
    EXPECT_EQ(apply(doc, "<< No Namespace >>"), ApplyNamespaceOutcome::Applied);
    EXPECT_EQ(allNames(doc), (std::vector<std::string>{"Order", "Order'id", "Plain"}));

    select(doc, {"Order"});
    // Plain is not selected and is reached only through this Composition. Sales:Part already
    // carries the prefix and must not get it a second time.
    doc.EntryAt(doc.FindEntryID("Order"))->Composition = "Sales:Part + Plain";
    doc.AddEntry("Sales:Part");
    const std::int16_t before = doc.fChangeCount;
    EXPECT_EQ(apply(doc, "Sales"), ApplyNamespaceOutcome::Applied);
    EXPECT_NE(doc.FindEntryID("Sales:Plain"), 0); // a plain entry's Composition names move with it
    EXPECT_NE(doc.FindEntryID("Sales:Part"), 0);

    // All in the namespace already: nothing renamed, nothing said, still a change.
    select(doc, {"Sales:Order", "Sales:Part"});
    const std::vector<std::string> names = allNames(doc);
    boxes.clear();
    // The lower-case spelling still counts as the namespace Sales, so neither entry is renamed.
    EXPECT_EQ(apply(doc, "sales"), ApplyNamespaceOutcome::Applied);
    EXPECT_EQ(allNames(doc), names);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_NE(doc.fChangeCount, before);
    EXPECT_EQ(doc.fState.SelectionID, -1);
}

TEST(ApplyNamespace, ExistingTargetAbortsWithTheNameAndChangesNothing)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.AddEntry("Order");
    doc.AddEntry("Customer");
    doc.AddEntry("Sales:Order");
    // Customer comes first and has no conflict of its own. That it keeps its name shows that the
    // whole selection is checked before the first rename.
    select(doc, {"Customer", "Order"});
    const std::vector<std::string> names = allNames(doc);
    EXPECT_EQ(apply(doc, "Sales"), ApplyNamespaceOutcome::Conflict);
    EXPECT_EQ(allNames(doc), names);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("duplicate entry name: Sales:Order"), std::string::npos) << boxes.last().text;
}

TEST(ApplyNamespace, RenameEntryGroupReportsCollisionsAndMissingNames)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.AddEntry("Order");
    doc.AddEntry("Order'a");
    doc.AddEntry("New'a");
    // The new name comes before the old one. Order becomes New, but Order'a would become New'a,
    // which exists, so that member stays behind and is reported. The collision does not undo the
    // rename of Order itself.
    RenameEntryGroup(doc, "New", "Order");
    EXPECT_NE(doc.FindEntryID("New"), 0);
    EXPECT_NE(doc.FindEntryID("Order'a"), 0); // its new name was taken
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("DUPLICATE ENTRY NAME.   New'a"), std::string::npos) << boxes.last().text;
    boxes.clear();
    // With no entry under the old name the call only informs the user.
    RenameEntryGroup(doc, "X", "Missing");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().kind, BoxKind::Information);
    boxes.clear();
    // An empty new name is refused with one message, and the entry keeps its name.
    RenameEntryGroup(doc, "", "New");
    EXPECT_NE(doc.FindEntryID("New"), 0);
    EXPECT_EQ(boxes.count(), 1u); // 453
}

TEST(ApplyNamespace, CancelBeforeRenamingChangesNothing)
{
    TDataDoc doc;
    doc.AddEntry("Order");
    select(doc, {"Order"});
    ApplyNamespaceProgress progress;
    std::vector<std::string> messages;
    progress.Show = [&](const std::string &m) { messages.push_back(m); };
    // Asks to stop from the first check on. The analysis message is still shown, but no entry may
    // have been renamed by then.
    progress.Cancelled = [] { return true; };
    EXPECT_EQ(ApplyNamespaceToSelection(doc, "Sales", false, progress), ApplyNamespaceOutcome::Cancelled);
    EXPECT_NE(doc.FindEntryID("Order"), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "...Analyzing selected entries.");
}

TEST(ApplyNamespace, DiagramShapesAndStateCellsFollow)
{
    TDataDoc dict;
    diagramtest::TestDiagramDoc dfd("MDFD");
    ASSERT_NE(diagramtest::AddShape(dfd, 2, "Order"), nullptr);
    // Shape names match regardless of case, so ORDER changes as well and takes the spelling of the
    // new name, while OrderLine is a different name and stays.
    ASSERT_NE(diagramtest::AddShape(dfd, 2, "ORDER"), nullptr);
    ASSERT_NE(diagramtest::AddShape(dfd, 2, "OrderLine"), nullptr);
    EXPECT_TRUE(ApplyNamespaceToDocument(dict, dfd, "Order", "Sales"));
    std::vector<std::string> names;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(dfd, walk, shape))
        names.push_back(shape->EntryName());
    EXPECT_EQ(names, (std::vector<std::string>{"Sales:Order", "Sales:Order", "OrderLine"}));
    EXPECT_TRUE(dfd.HasChanges());

    diagramtest::TestDiagramDoc std("MSTD");
    std::vector<std::string> cells = {"DD:ORDER", "Order", "Other"};
    // Stands in for the renaming of state table cells and works on the local list. Its result
    // tells whether a cell changed, which the caller needs for its own answer.
    DictionaryNamespaceHooks.RenameStateTableCells.Replace(
        [&](TDocument &, const std::string &key, const std::string &newName) {
            bool changed = false;
            for (std::string &cell : cells) {
                // A cell can hold the bare name or the name behind "DD:", and it keeps its form.
                // "Order" takes this branch and becomes "Sales:Order"; "DD:ORDER" takes the next
                // one and becomes "DD:Sales:Order"; "Other" matches neither.
                if (cell == key || MakeEntryKey(cell, false) == key) {
                    cell = newName;
                    changed = true;
                } else if (MakeEntryKey(cell, false) == "DD:" + key) {
                    cell = "DD:" + newName;
                    changed = true;
                }
            }
            return changed;
        });
    EXPECT_TRUE(ApplyNamespaceToDocument(dict, std, "Order", "Sales"));
    EXPECT_EQ(cells, (std::vector<std::string>{"DD:Sales:Order", "Sales:Order", "Other"}));
    // The hook refers to the local cells, so it must be gone before they are.
    ResetDictionaryNamespaceHooks();
}

TEST(ApplyNamespace, CommandsWithoutTheirDialogsSayNotAvailable)
{
    ScriptedMessageBoxes boxes;
    // Takes away any installed dialogs, so both commands have to report that they are not
    // available, with one box each.
    ResetDictionaryNamespaceHooks();
    TDataDoc doc;
    EXPECT_FALSE(ApplyNamespaceAvailable());
    ApplyNamespace(doc);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("not available"), std::string::npos);
    EXPECT_FALSE(NamespaceVisibilityAvailable());
    ShowNamespaceVisibility(doc);
    EXPECT_EQ(boxes.count(), 2u);
}

TEST(ApplyNamespace, VisibilityEditsTheListOfTheDocumentAtHand)
{
    ResetDocumentSlots();
    TDataDoc dict;
    // Registers the dictionary, because the command run from the other document edits the
    // namespace list kept here.
    ASSERT_TRUE(dict.InitDocRef());
    dict.fNamespaces[0].Name = "";
    dict.fNamespaces[1].Name = "Sales";
    dict.fDefaults.NumberOfCodeFolders = 1;
    TDictDoc rqt("MRQT");
    std::vector<std::string> shownNames;
    // Plays the dialog: it notes the names offered, ticks only the last one and returns true as if
    // accepted.
    DictionaryNamespaceHooks.AskVisibleNamespaces.Replace(
        [&](TDictDoc &, const std::vector<std::string> &names, std::vector<bool> &checks) {
            shownNames = names;
            checks.assign(names.size(), false);
            checks.back() = true;
            return true;
        });
    ShowNamespaceVisibility(rqt);
    EXPECT_EQ(shownNames, (std::vector<std::string>{"", "Sales"}));
    // The kind of document decides which flag the tick sets. Coming from the MRQT document it is
    // VisibleRqts, and VisibleEntries stays off until the command is run from the dictionary
    // itself.
    EXPECT_TRUE(dict.fNamespaces[1].VisibleRqts);
    EXPECT_FALSE(dict.fNamespaces[1].VisibleEntries);
    ShowNamespaceVisibility(dict);
    EXPECT_TRUE(dict.fNamespaces[1].VisibleEntries);
    EXPECT_TRUE(dict.HasChanges());
    ResetDictionaryNamespaceHooks();
    // The slots would otherwise still refer to the local dictionary after the test ends.
    ResetDocumentSlots();
}

TEST(ApplyNamespace, DiagramsOptionRenamesShapesOfReferencedOpenDocumentsOnly)
{
    ScriptedMessageBoxes boxes;
    TApp *const saved = App;
    // Left alive: freeing the application frees the shape prototypes the other tests use.
    static TApp *const app = new TApp;
    App = app;
    TDataDoc dict;
    std::int32_t number = 0;
    std::string file = "flows.dfd";
    // Only flows.dfd is listed in the dictionary. The open document is matched although it has a
    // full path, /work/flows.dfd, while other.dfd is open but not listed.
    dict.AddDocRef(number, file, "MDFD");
    TDDEntry *order = dict.AddEntry("Order");
    order->Type = 0x800;
    order->Composition = "amount";
    dict.AddEntry("Order'amount");
    diagramtest::TestDiagramDoc referenced("MDFD");
    referenced.fFilename = platform::FilePath::fromFileSystem("/work/flows.dfd");
    diagramtest::TestDiagramDoc other("MDFD");
    other.fFilename = platform::FilePath::fromFileSystem("/work/other.dfd");
    diagramtest::AddShape(referenced, 2, "Order");
    diagramtest::AddShape(referenced, 2, "Order'amount");
    diagramtest::AddShape(other, 2, "Order");
    app->AddDocument(&referenced);
    app->AddDocument(&other);
    select(dict, {"Order"});
    EXPECT_EQ(ApplyNamespaceToSelection(dict, "Sales", true, {}), ApplyNamespaceOutcome::Applied);
    // The documents are locals and the application outlives them, so they are taken out before the
    // test returns.
    app->RemoveDocument(&referenced);
    app->RemoveDocument(&other);
    // Later tests must see the application pointer they would have had without this one.
    App = saved;
    std::vector<std::string> names;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(referenced, walk, shape))
        names.push_back(shape->EntryName());
    EXPECT_EQ(names, (std::vector<std::string>{"Sales:Order", "Sales:Order'amount"}));
    while (EachDocumentShapeDo(other, walk, shape))
        EXPECT_EQ(shape->EntryName(), "Order");
    // The dictionary's own member entry is renamed along with the shapes.
    EXPECT_NE(dict.FindEntryID("Sales:Order'amount"), 0);
}
