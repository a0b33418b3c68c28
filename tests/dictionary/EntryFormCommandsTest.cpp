#include "DictFormTestSupport.h"

#include "app/core/AppGlobals.h"

#include <gtest/gtest.h>

namespace entryformcommandstest {

using dictformtest::DictFormFixture;

// Keeps the change records in the order they arrive, so a test can check both which entries were
// reported and in what sequence.
class RecordingTeam : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { log.push_back({code, id}); }
    void FreezeForOthers() override {}
    std::vector<std::pair<std::int16_t, std::int32_t>> log;
};

class EntryFormCommands : public DictFormFixture {
protected:
    // Goes through the form as a user would: New, type, Save. The name may be refused, so callers
    // look the entry up afterwards instead of relying on it.
    void newEntry(const std::string &name, const std::string &definition = {}, const std::string &composition = {})
    {
        DoEntryCommand(*doc, kEntryNewCommand);
        form.type(name, definition, composition);
        // Raised before saving so that the outcome shows: a save that succeeds clears the flag,
        // and a refused one leaves it set.
        doc->EntryEditPending = true;
        DoEntryCommand(*doc, kEntrySaveCommand);
    }
};

TEST_F(EntryFormCommands, NewEntriesAreStoredAndATakenNameIsRefused)
{
    newEntry("Order", "What a customer asks for");
    const std::int32_t id = doc->FindEntryID("Order");
    ASSERT_NE(id, 0);
    EXPECT_EQ(doc->EntryAt(id)->Definition, "What a customer asks for");
    EXPECT_FALSE(doc->NewEntryMode);
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{id});
    EXPECT_TRUE(form.deleteEnabled);
    EXPECT_FALSE(form.saveEnabled);
    EXPECT_TRUE(boxes.empty());

    // Names are compared without letter case, so order collides with Order. Error 57 is set, the
    // form stays in new-entry mode and the stored entry keeps its text.
    newEntry("order", "Another");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(LastError, 57);
    EXPECT_TRUE(doc->NewEntryMode);
    // The edits were not stored: they are still pending.
    EXPECT_TRUE(doc->EntryEditPending);
    EXPECT_EQ(doc->fState.NumberOfEntries, 1);
    EXPECT_EQ(doc->EntryAt(id)->Definition, "What a customer asks for");

    boxes.clear();
    newEntry("");
    // An empty name has an error code of its own, 55, distinct from the 57 of a taken name.
    EXPECT_EQ(LastError, 55);
    // Nothing loaded and no new entry: nothing to save.
    doc->NewEntryMode = false;
    doc->CurrentEntryID = 0;
    form.type("Something");
    DoEntryCommand(*doc, kEntrySaveCommand);
    EXPECT_EQ(LastError, 56);
}

// A typed name holding characters no name holds (a blank) is stored without them; the Name field
// then shows the stored name, as the entry list does, not the typed one.
TEST_F(EntryFormCommands, TheNameFieldShowsTheNameAsStored)
{
    newEntry("REQ-001 Login", "Users log in");
    const std::int32_t id = doc->FindEntryID("REQ-001Login");
    ASSERT_NE(id, 0);
    EXPECT_EQ(doc->EntryAt(id)->Name, "REQ-001Login");
    EXPECT_EQ(form.name, "REQ-001Login");
    EXPECT_FALSE(doc->EntryEditPending);
}

TEST_F(EntryFormCommands, ACaseOnlyChangeIsTheSameEntry)
{
    newEntry("Order", "First");
    const std::int32_t id = doc->FindEntryID("Order");
    load("Order");
    form.type("ORDER", "Second");
    // Counts the questions. Order and ORDER are the same name, so this is an edit of one entry and
    // the scope of a rename must not be asked.
    int asked = 0;
    SetEntryScopeAsker([&asked](MessageNumber) {
        ++asked;
        return 0;
    });
    DoEntryCommand(*doc, kEntrySaveCommand);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doc->FindEntryID("Order"), id);
    EXPECT_EQ(doc->EntryAt(id)->Name, "ORDER");
    EXPECT_EQ(doc->EntryAt(id)->Definition, "Second");
    // The history still ends with the spelling the entry was loaded under.
    EXPECT_EQ(form.history.back(), "Order");
}

TEST_F(EntryFormCommands, RenamingLocallyAndGlobally)
{
    auto team = makeDictionary("TDIC", false);
    RecordingTeam log;
    // The log is attached before the dictionary replaces the fixture's own, so the entries added
    // below are reported to it too.
    team->SetTeamApi(&log);
    doc = std::move(team);
    add("Customer", entrykind::Class);
    add("Order", 0, "placed by Customer and Customer.buy", "Customer + date");
    const std::int32_t oldID = doc->FindEntryID("Customer");
    load("Customer");
    form.type("Client");
    // The answer picks the scope: 1 renames this entry alone, 2 also changes the texts of other
    // entries, and 0 cancels.
    SetEntryScopeAsker([](MessageNumber) { return 1; }); // Locally
    // Drops the records made by adding and loading, so the two checked below come from the save
    // alone.
    log.log.clear();
    DoEntryCommand(*doc, kEntrySaveCommand);
    EXPECT_EQ(doc->FindEntryID("Customer"), 0);
    const std::int32_t newID = doc->FindEntryID("Client");
    ASSERT_NE(newID, 0);
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Composition, "Customer + date");
    ASSERT_EQ(log.log.size(), 2u);
    // A rename is reported as two records: code 3 with the old ID first, then code 1 with the ID
    // now found under the new name.
    EXPECT_EQ(log.log[0], (std::pair<std::int16_t, std::int32_t>{3, oldID}));
    EXPECT_EQ(log.log[1], (std::pair<std::int16_t, std::int32_t>{1, newID}));

    // Globally: other entries' texts follow; an Ada class keeps its code sections.
    const std::int16_t keptLanguage = CurrentLanguage;
    // Affects how the Definition below is treated, and is a global, so the old value is put back
    // right after the save. The checks in between do not return early.
    CurrentLanguage = 6;
    add("Shop", entrykind::Class, "sells to Client\r#AdaBody\rClient.Serve;\r##");
    load("Client");
    form.type("Buyer");
    SetEntryScopeAsker([](MessageNumber) { return 2; });
    DoEntryCommand(*doc, kEntrySaveCommand);
    CurrentLanguage = keptLanguage;
    EXPECT_NE(doc->FindEntryID("Buyer"), 0);
    // Still Customer: the local rename left it so, and this rename looks for Client, which the
    // text does not contain.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Composition, "Customer + date");
    // Client is replaced in the prose, but not between #AdaBody and the closing ##, where it is
    // code.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Shop"))->Definition, "sells to Buyer\r#AdaBody\rClient.Serve;\r##");

    // Cancel stores nothing and keeps the edits.
    load("Buyer");
    form.type("Purchaser");
    doc->EntryEditPending = true;
    SetEntryScopeAsker([](MessageNumber) { return 0; });
    DoEntryCommand(*doc, kEntrySaveCommand);
    EXPECT_NE(doc->FindEntryID("Buyer"), 0);
    EXPECT_EQ(doc->FindEntryID("Purchaser"), 0);
    EXPECT_TRUE(doc->EntryEditPending);
}

// Only whole names are replaced. Customer.buy matches because the dot ends the name, while
// Customers is a different word.
TEST_F(EntryFormCommands, ReplaceNameInEntriesReachesCompositionsAndMembers)
{
    add("Order", 0, "Customer.buy and Customer", "Customer + date");
    add("Note", 0, "a Customers list");
    ReplaceNameInEntries(*doc, "Customer", "Client", false, false);
    EXPECT_EQ(doc->EntryAt(1)->Definition, "Client.buy and Client");
    EXPECT_EQ(doc->EntryAt(1)->Composition, "Client + date");
    EXPECT_EQ(doc->EntryAt(2)->Definition, "a Customers list");
    // An entry in which nothing was replaced must not count as changed.
    EXPECT_EQ(doc->EntryAt(2)->ChangeCount, 0);
}

TEST_F(EntryFormCommands, DeletingThreeEntriesAsksOnce)
{
    for (const char *name : {"A", "B", "C", "D"})
        add(name);
    for (const char *name : {"A", "C", "D"})
        doc->AddToSelection(doc->FindEntryID(name));
    // Refuses the first attempt. No further answer is queued for the second one, which goes
    // through.
    answers = {BoxAnswer::No};
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_EQ(doc->fState.NumberOfEntries, 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("multiple"), std::string::npos) << boxes[0];

    boxes.clear();
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(doc->fState.NumberOfEntries, 1);
    EXPECT_NE(doc->FindEntryID("B"), 0);
    // -1 marks an empty selection. With the deleted entries gone, neither the selection nor the
    // loaded entry may still refer to one of them.
    EXPECT_EQ(doc->fState.SelectionID, -1);
    EXPECT_EQ(doc->CurrentEntryID, 0);
    EXPECT_FALSE(form.deleteEnabled);
    EXPECT_TRUE(doc->EntryTreeIsSound());

    // Without the confirmation nothing is asked.
    doc->fState.ConfirmDeletes = false;
    boxes.clear();
    doc->AddToSelection(doc->FindEntryID("B"));
    EXPECT_TRUE(DeleteSelectedEntries(*doc, true));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
    // With nothing selected there is nothing to delete, and the function says so by returning
    // false.
    EXPECT_FALSE(DeleteSelectedEntries(*doc, true));
}

TEST_F(EntryFormCommands, NewInARequirementDocumentOpensTheNameDialog)
{
    TDictDoc requirement("MRQT");
    requirement.SetWindowApi(&form);
    requirement.fState.EntryNameDialogOnNew = true;
    DoEntryCommand(requirement, kEntryNewCommand);
    EXPECT_EQ(form.nameDialogs, 1);
    EXPECT_TRUE(requirement.NewEntryMode);
    DoEntryCommand(*doc, kEntryNewCommand);
    // Still 1: New in the fixture's own dictionary opened no dialog, so the count comes from the
    // requirement document.
    EXPECT_EQ(form.nameDialogs, 1);
    // The first text template fills a new entry's Definition.
    doc->fState.PasteTemplate = true;
    doc->SetTextTemplate(1, "Plain", "Purpose:");
    DoEntryCommand(*doc, kEntryNewCommand);
    EXPECT_EQ(form.texts.Definition, "Purpose:");
}

TEST_F(EntryFormCommands, WithoutAFormNewAndSaveAreNotAvailable)
{
    // Without a window there is nowhere to type or read a name, so each command ends in one
    // message and stores nothing.
    doc->SetWindowApi(nullptr);
    DoEntryCommand(*doc, kEntryNewCommand);
    DoEntryCommand(*doc, kEntrySaveCommand);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
}

TEST_F(EntryFormCommands, GotoOrCreateEntry)
{
    add("Order");
    GotoOrCreateEntry(*doc, "order");
    // The search ignores letter case, and the form shows the stored spelling, not the one asked
    // for.
    EXPECT_EQ(form.name, "Order");
    EXPECT_TRUE(boxes.empty());

    // No data dictionary open: message 2606, nothing created.
    ResetDocumentSlots();
    GotoOrCreateEntry(*doc, "Missing");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Specified entry name not found"), std::string::npos) << boxes[0];
    EXPECT_EQ(doc->FindEntryID("Missing"), 0);
}

TEST_F(EntryFormCommands, SelectedNames)
{
    std::string name;
    // The leading blank, the caret and the line end are dropped, leaving a usable name.
    EXPECT_TRUE(GetSelectedName(" ^Order\r\n", name));
    EXPECT_EQ(name, "Order");
    name.clear();
    // False although a name comes back: the text goes on after Order with a bracket, so it is not
    // a name as a whole, and the part before the bracket is still handed over.
    EXPECT_FALSE(GetSelectedName("Order(x)", name));
    EXPECT_EQ(name, "Order");
}

} // namespace entryformcommandstest
