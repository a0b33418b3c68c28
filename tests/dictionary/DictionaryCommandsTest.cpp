/*
 * Runs the replace, colour, template and rename commands on small dictionaries without opening a
 * dialog. Functions put into DictionaryCommandHooks give the answers a dialog would give, and
 * scripted message boxes take the messages. Results are read from the document, from the fake
 * window and team log, and from LastError. LastError is global, so tests that provoke a refusal
 * set it back to 0 before they go on or end.
 */
#include "DictionaryTestSupport.h"

#include "app/options/AppOptions.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace dictionary_commands_test {

// Keeps the change records in the order they arrive, because the rename test checks which of two
// records comes last.
class TeamLog : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { records.push_back({code, id}); }
    void FreezeForOthers() override {}
    std::vector<std::pair<std::int16_t, std::int32_t>> records;
};

// Serves the definition text alone. The edit count shows whether a command wrote to the form, even
// if it wrote the same text again.
class FormWindow : public dicttest::FakeWindow {
public:
    bool GetEntryFormTexts(EntryFormTexts &texts) const override
    {
        texts.Definition = definition;
        return true;
    }
    bool SetEntryFormDefinition(const std::string &text) override
    {
        definition = text;
        ++edits;
        return true;
    }
    std::string definition;
    int edits = 0;
};

// Resets the hooks at both ends. The destructor also runs when an ASSERT leaves the test early, so
// a replaced hook never reaches the next test.
struct HookScope {
    HookScope() { ResetDictionaryCommandHooks(); }
    ~HookScope() { ResetDictionaryCommandHooks(); }
};

TEST(DictionaryCommands, ReplaceRefusalsComeBeforeAnyRename)
{
    ScriptedMessageBoxes boxes;
    struct Case {
        bool entryGroup;
        bool whole;
        const char *find;
        const char *replacement;
        MessageNumber message;
    };
    // Message 451 answers a replacement equal to the search text. For an entry group, 452 answers
    // a replacement with a dot in it and also an empty search text; outside a group the empty
    // search gives 55. In the case with 57 the replacement "Client" is already an entry.
    const Case cases[] = {
        {false, false, "Cust", "Cust", 451}, {true, false, "Order", "Pur.chase", 452},
        {true, false, "", "Purchase", 452},  {false, false, "Cust", "Client", 57},
        {false, false, "", "X", 55},
    };
    for (const Case &c : cases) {
        TDataDoc doc;
        doc.AddEntry("CustId");
        doc.AddEntry("Client");
        doc.fState.EntryGroup = c.entryGroup;
        doc.fState.WholeMatch = c.whole;
        std::string replacement = c.replacement;
        ReplaceEntriesAsAsked(doc, replacement, c.find);
        EXPECT_EQ(LastError, c.message) << c.find << " -> " << c.replacement;
        // Both names must still be there after a refusal. They are listed in sorted order, so
        // Client comes first although it was added second.
        EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"Client", "CustId"}));
    }
    TDataDoc doc;
    doc.AddEntry("CustId");
    doc.fState.EntryGroup = false;
    doc.fState.WholeMatch = false;
    std::string replacement = "Customer";
    // Without whole match only the matching part changes: "Cust" in "CustId" becomes "Customer"
    // and the rest stays, which gives "CustomerId".
    ReplaceEntriesAsAsked(doc, replacement, "Cust");
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"CustomerId"}));
    LastError = 0;
}

TEST(DictionaryCommands, ReplaceCommandTakesTheDialogsAnswers)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.AddEntry("Order");
    doc.AddEntry("Order.create");
    // With no dialog hook set the command cannot be made: the result is null and a message says
    // so.
    EXPECT_EQ(MakeDictionaryCommand(402, nullptr, doc), nullptr);
    EXPECT_NE(boxes.requests().back().text.find("not available"), std::string::npos);
    // Plays the dialog: the search text goes into a global, the replacement into the options and
    // the switches into the document state. Returning true accepts the answers.
    DictionaryCommandHooks.ReplaceEntry.Replace([](TDictDoc &d) {
        DictionaryFindText = "Order";
        Options().ReplaceEdit = "Purchase";
        d.fState.EntryGroup = true;
        d.fState.WholeMatch = false;
        return true;
    });
    RunDictionaryCommand(MakeDictionaryCommand(402, nullptr, doc));
    // As a group, the owner takes its member along, so "Order.create" becomes "Purchase.create".
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"Purchase", "Purchase.create"}));
}

TEST(DictionaryCommands, ColoursUndoAndRedo)
{
    HookScope hooks;
    TDataDoc doc;
    doc.fState.DefaultColors[3] = 1;
    // The hook changes the array it is handed, and the command carries the choice. It must keep
    // the old and the new colours, as undo has to bring back 1 and redo 77.
    DictionaryCommandHooks.DefaultColors.Replace([](TDictDoc &, std::array<SystemColor, 35> &chosen) {
        chosen[3] = 77;
        return true;
    });
    auto command = MakeDictionaryCommand(1809, nullptr, doc);
    ASSERT_NE(command, nullptr);
    command->Doit();
    EXPECT_EQ(doc.fState.DefaultColors[3], 77u);
    command->Undoit();
    EXPECT_EQ(doc.fState.DefaultColors[3], 1u);
    command->Redoit();
    EXPECT_EQ(doc.fState.DefaultColors[3], 77u);
}

TEST(DictionaryCommands, TemplatePasteGoesIntoTheForm)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    FormWindow form;
    TDataDoc doc;
    doc.SetWindowApi(&form);
    doc.SetTextTemplate(2, "Class", "#Description\r##\r");
    form.definition = "free text";
    DictionaryCommandHooks.SelectTemplate.Replace([](TDictDoc &, int &number) {
        number = 2;
        return true;
    });
    PasteTemplateIntoDefinition(doc);
    // The text already in the form moves under the first heading of the template. Each CR of the
    // template becomes CR LF, and the line end after the last heading is dropped.
    EXPECT_EQ(form.definition, "#Description\r\nfree text\r\n##");
    doc.fState.isProtected = true;
    PasteTemplateIntoDefinition(doc);
    // The count is still 1 from the first paste, so the protected dictionary left the form
    // untouched.
    EXPECT_EQ(form.edits, 1);
}

TEST(DictionaryCommands, RenameEntry)
{
    ScriptedMessageBoxes boxes;
    TeamLog team;
    TDataDoc doc("TDIC");
    doc.SetTeamApi(&team);
    TDDEntry *customer = doc.AddEntry("Customer");
    customer->Definition = "buys";
    customer->Type = static_cast<std::int32_t>(entrykind::Class);
    const std::int32_t id = customer->ID;
    doc.CurrentEntryID = id;

    // The new name comes first, the old name second.
    EXPECT_TRUE(RenameEntry(doc, "customer", "Customer"));
    EXPECT_EQ(doc.EntryAt(id)->Name, "customer") << "a case change keeps the entry";

    // A real change of name makes a new entry with its own ID, carries the definition and type
    // over and removes the old entry. IDs held from before the call are therefore stale.
    EXPECT_TRUE(RenameEntry(doc, "Client", "customer"));
    const std::int32_t client = doc.FindEntryID("Client");
    EXPECT_NE(client, id);
    EXPECT_EQ(doc.EntryAt(client)->Definition, "buys");
    EXPECT_EQ(doc.EntryAt(client)->Type, static_cast<std::int32_t>(entrykind::Class));
    EXPECT_EQ(doc.FindEntryID("customer"), 0);
    EXPECT_EQ(doc.CurrentEntryID, client) << "the loaded entry is followed to its new ID";
    ASSERT_GE(team.records.size(), 3u);
    // The record with code 1 for the new ID must come before the one with code 3 for the old ID.
    // The size check above keeps the index from wrapping below zero.
    EXPECT_EQ(team.records[team.records.size() - 2], std::make_pair(std::int16_t(1), client));
    EXPECT_EQ(team.records.back(), std::make_pair(std::int16_t(3), id));

    doc.AddEntry("Other");
    // A name that another entry already has is refused, and the message names that entry.
    EXPECT_FALSE(RenameEntry(doc, "Other", "Client"));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("Other"), std::string::npos);
    LastError = 0;

    // A name that is no entry creates nothing, unless attribute entries are preferred.
    EXPECT_FALSE(RenameEntry(doc, "Fresh", "Nothing"));
    EXPECT_EQ(doc.FindEntryID("Fresh"), 0);
    doc.fDefaults.PreferAttributeEntries = true;
    doc.fState.PasteTemplate = true;
    doc.SetTextTemplate(1, "First", "template text");
    // The old name still matches no entry, but now one is created under the new name. With
    // PasteTemplate on, its definition is filled from template 1.
    EXPECT_TRUE(RenameEntry(doc, "Fresh", "Nothing"));
    ASSERT_NE(doc.FindEntryID("Fresh"), 0);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("Fresh"))->Definition, "template text");
}

} // namespace dictionary_commands_test
