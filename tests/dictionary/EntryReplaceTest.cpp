/*
 * Tests the renaming of dictionary entries by find and replace, and the pasting of a template into
 * a Definition. Most tests fill a document, run ReplaceTextInEntries and then check the entry
 * names, the texts that use those names and the message boxes asked for. The call takes the new
 * text before the text to find; its first three flags choose entry group, whole name or partial
 * matching, and the fourth silences the "not found" box. Entries are looked up by name again after
 * a pass, because a rename that changes more than letter case gives the entry a new ID.
 */
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/current/EntryKinds.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace entry_replace_test {

// Keeps the change records in order of arrival so that a test can count them by code. The document
// is handed a plain pointer to this object, so declare it before the document: locals are
// destroyed in reverse order, and the log then outlives its user.
class TeamLog : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { records.push_back({code, id}); }
    void FreezeForOthers() override {}
    int count(std::int16_t code) const
    {
        int n = 0;
        for (const auto &r : records)
            n += r.first == code ? 1 : 0;
        return n;
    }
    std::vector<std::pair<std::int16_t, std::int32_t>> records;
};

// Writes both texts straight into the fields, with no replace or section code involved, and hands
// back the entry so that a test can read its ID or set its Type.
TDDEntry *add(TDictDoc &doc, const std::string &name, const std::string &composition = {},
              const std::string &definition = {})
{
    TDDEntry *e = doc.AddEntry(name);
    e->Composition = composition;
    e->Definition = definition;
    return e;
}

// Searches with the document's own case setting, both for the key and for the comparison. The
// result can be null, so assert on it before use unless the name is known to be there. pos is
// needed for the call only and is not read afterwards.
const TDDEntry *byName(const TDictDoc &doc, const std::string &name)
{
    std::int32_t pos = 0;
    return doc.EntryAt(doc.SearchEntryTree(MakeEntryKey(name, doc.fState.CaseSensitive), doc.fState.StartID, false,
                                           false, doc.fState.CaseSensitive, pos));
}

// Looks for a part of the text, in exact letter case, in every box requested since the last clear.
// Tests thus depend on one telling word and not on the full wording or the order of the boxes.
bool textsContain(const std::vector<BoxRequest> &requests, const std::string &part)
{
    for (const auto &r : requests) {
        if (r.text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

TEST(EntryReplace, PartialRenamesEntriesAndTheirUses)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    add(doc, "CustId");
    add(doc, "OldCustName");
    add(doc, "Invoice", "CustId + OldCustName + Amount", "Uses CustId and OldCustName.");
    add(doc, "Amount");
    // Partial matching turns CustId into CustomerId and OldCustName into OldCustomerName, so two
    // entries are renamed. Invoice keeps its name and only has its texts changed, which Renamed
    // does not count.
    const ReplaceOutcome out = ReplaceTextInEntries(doc, "Customer", "Cust", false, false, true, false, true);
    EXPECT_EQ(out.Renamed, 2);
    EXPECT_EQ(dicttest::namesInOrder(doc),
              (std::vector<std::string>{"Amount", "CustomerId", "Invoice", "OldCustomerName"}));
    const TDDEntry *invoice = byName(doc, "Invoice");
    EXPECT_EQ(invoice->Composition, "CustomerId + OldCustomerName + Amount");
    EXPECT_EQ(invoice->Definition, "Uses CustomerId and OldCustomerName.");
    EXPECT_TRUE(doc.EntryTreeIsSound());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(EntryReplace, EntryGroupRenamesClassAndMembersButNotLongerNames)
{
    ScriptedMessageBoxes boxes;
    TeamLog team;
    TDataDoc doc("TDIC");
    doc.SetTeamApi(&team);
    add(doc, "Order", "", "create\r#Notes\rbody##");
    add(doc, "Order.create");
    add(doc, "Order'amount");
    // Orders begins with the find text, but no dot or apostrophe follows it, so it is not a member
    // of Order. Its name must stay as it is, both as an entry and inside the two texts.
    add(doc, "Orders", "Order + Order'amount + Orders", "Order.create is called by Orders.");
    const ReplaceOutcome out = ReplaceTextInEntries(doc, "Purchase", "Order", true, false, false, false, true);
    EXPECT_EQ(out.Renamed, 3);
    EXPECT_EQ(dicttest::namesInOrder(doc),
              (std::vector<std::string>{"Orders", "Purchase", "Purchase'amount", "Purchase.create"}));
    const TDDEntry *orders = byName(doc, "Orders");
    EXPECT_EQ(orders->Composition, "Purchase + Purchase'amount + Orders");
    EXPECT_EQ(orders->Definition, "Purchase.create is called by Orders.");
    // The Definition must arrive at the new entry complete, section included; nothing in it names
    // Order, so it is unchanged.
    EXPECT_EQ(byName(doc, "Purchase")->Definition, "create\r#Notes\rbody##");
    // Every renamed entry is added and deleted; the text change is one more record.
    EXPECT_EQ(team.count(DictionaryTeamApi::kAdded), 3);
    EXPECT_EQ(team.count(DictionaryTeamApi::kDeleted), 3);
    // Orders had both its Composition and its Definition changed, yet this makes one record for
    // the entry, not one for each text.
    EXPECT_EQ(team.count(DictionaryTeamApi::kChanged), 1);
}

TEST(EntryReplace, WholeMatchesOnlyTheWholeName)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    add(doc, "order");
    add(doc, "OrderLine", "order + OrderLine");
    // ORDER finds "order" in spite of the letter case, while OrderLine is left alone because only
    // part of it matches.
    ReplaceTextInEntries(doc, "Sale", "ORDER", false, true, false, false, true);
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"OrderLine", "Sale"}));
    EXPECT_EQ(byName(doc, "OrderLine")->Composition, "Sale + OrderLine");
}

TEST(EntryReplace, RenamedEntryIsNotMatchedAgainAndCaseOnlyKeepsID)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    // Keeps the number and not the entry, because the first rename below gives the entry another
    // ID.
    const std::int32_t id = add(doc, "ab")->ID;
    add(doc, "x", "ab");
    // "ab" becomes "aab", which holds "ab" again: one pass renames it once.
    ReplaceTextInEntries(doc, "aab", "ab", false, false, true, false, false);
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"aab", "x"}));
    EXPECT_EQ(byName(doc, "x")->Composition, "aab");

    // Only the letter case changes: the entry stays where it is.
    const std::int32_t before = byName(doc, "aab")->ID;
    ReplaceTextInEntries(doc, "AAB", "aab", false, true, false, false, false);
    EXPECT_EQ(byName(doc, "AAB")->ID, before);
    // The lookup follows the document's case setting, so finding the entry does not prove its
    // spelling; the stored name is compared as well.
    EXPECT_EQ(byName(doc, "AAB")->Name, "AAB");
    EXPECT_NE(before, id);
}

TEST(EntryReplace, CollisionsAndEmptyNamesAreRefusedPerEntry)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    add(doc, "NS:Tmp");
    add(doc, "AB");
    add(doc, "XB");
    add(doc, "Other", "NS:Tmp + AB");
    // "NS:Tmp" would become "NS:" which cleans to nothing: refused, the entry stays.
    ReplaceTextInEntries(doc, "", "Tmp", false, false, true, false, false);
    EXPECT_NE(byName(doc, "NS:Tmp"), nullptr);
    EXPECT_TRUE(textsContain(boxes.requests(), "blank"));
    // The refusal is reported by a box only. LastError stays 0, so callers cannot learn of it from
    // there.
    EXPECT_EQ(LastError, 0);
    // "AB" would become "XB", which exists: 57 with the name, and the pass goes on.
    boxes.clear();
    ReplaceTextInEntries(doc, "X", "A", false, false, true, false, false);
    EXPECT_NE(byName(doc, "AB"), nullptr);
    EXPECT_TRUE(textsContain(boxes.requests(), "XB"));
    // Neither entry was renamed, so the texts that use them must still hold the old names;
    // otherwise they would point to entries that do not exist.
    EXPECT_EQ(byName(doc, "Other")->Composition, "NS:Tmp + AB");
}

TEST(EntryReplace, NothingMatchedAndEmptyFindText)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    add(doc, "Alpha");
    ReplaceTextInEntries(doc, "B", "Zeta", false, false, true, false, false);
    EXPECT_TRUE(textsContain(boxes.requests(), "not found"));
    boxes.clear();
    // The same failed search with the fourth flag set: nothing is found again, but no box is asked
    // for.
    ReplaceTextInEntries(doc, "B", "Zeta", false, false, true, true, false);
    EXPECT_EQ(boxes.count(), 0u);
    // An empty find text would prefix every name: refused.
    ReplaceTextInEntries(doc, "X", "", false, false, true, true, false);
    EXPECT_EQ(dicttest::namesInOrder(doc), (std::vector<std::string>{"Alpha"}));
}

TEST(EntryReplace, ARenamedTableTakesThePhysicalNameOfItsNewName)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.fDefaults.SQLNamesTruncate = 200;
    doc.fDefaults.SQLNamesCapitalize = true;
    doc.fDefaults.SQLNamesRegenerate = true;
    TDDEntry *table = add(doc, "Customer");
    table->Type = static_cast<std::int32_t>(entrykind::Entity);
    // Detail 51 holds the physical name that the checks below follow through the renames.
    SetEntryDetailValue(doc, table->ID, 51, "CUSTOMER");
    TDDEntry *column = add(doc, "Customer'Name");
    column->Type = static_cast<std::int32_t>(entrykind::Attribute);
    SetEntryDetailValue(doc, column->ID, 51, "NAME");
    // CustomerNote is neither Customer nor a member of it, so the group rename passes it by and
    // Renamed is 2, the table and its column.
    TDDEntry *plain = add(doc, "CustomerNote");
    plain->Type = static_cast<std::int32_t>(entrykind::Class);
    const ReplaceOutcome out = ReplaceTextInEntries(doc, "Client", "Customer", true, false, false, true, false);
    EXPECT_EQ(out.Renamed, 2);
    const TDDEntry *client = byName(doc, "Client");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(GetEntryDetailValue(doc, client->ID, 51), "CLIENT");
    const TDDEntry *renamedColumn = byName(doc, "Client'Name");
    ASSERT_NE(renamedColumn, nullptr);
    // Only the part before the apostrophe changed, so the column's physical name is still NAME and
    // takes nothing from the table.
    EXPECT_EQ(GetEntryDetailValue(doc, renamedColumn->ID, 51), "NAME");

    // Without regenerating, a physical name is the user's own and stays.
    doc.fDefaults.SQLNamesRegenerate = false;
    SetEntryDetailValue(doc, client->ID, 51, "T_CLIENT");
    ReplaceTextInEntries(doc, "Buyer", "Client", true, false, false, true, false);
    // Fetched anew under the new name, since the client pointer belongs to an entry that the
    // rename has replaced.
    const TDDEntry *buyer = byName(doc, "Buyer");
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ(GetEntryDetailValue(doc, buyer->ID, 51), "T_CLIENT");
}

TEST(EntryReplace, NamesValid)
{
    // Without the entry group flag, dots and an empty new name are accepted. With it, the find
    // text may not be empty and neither name may hold a dot or an apostrophe, as these separate a
    // group from its members.
    EXPECT_TRUE(ReplaceNamesValid(false, "a.b", ""));
    EXPECT_TRUE(ReplaceNamesValid(true, "Order", "Purchase"));
    EXPECT_FALSE(ReplaceNamesValid(true, "Order", "Pur.chase"));
    EXPECT_FALSE(ReplaceNamesValid(true, "Ord'er", "Purchase"));
    EXPECT_FALSE(ReplaceNamesValid(true, "", "Purchase"));
}

TEST(EntryReplace, AdaMemberKeepsCodeSections)
{
    ScriptedMessageBoxes boxes;
    // CurrentLanguage is global, so it is saved here and put back at the end. The check in between
    // is an EXPECT because a failing ASSERT would leave the test before the old value is restored.
    const std::int16_t language = CurrentLanguage;
    CurrentLanguage = 6;
    TDataDoc doc;
    add(doc, "Acct");
    TDDEntry *member = add(doc, "Pkg.Run", "", "Acct here\r#AdaBody\rAcct there##");
    member->Type = static_cast<std::int32_t>(entrykind::Operation);
    ReplaceTextInEntries(doc, "Account", "Acct", false, true, false, true, false);
    // The free text before the section is changed, but the body of #AdaBody keeps its "Acct",
    // although it matches just as well.
    EXPECT_EQ(byName(doc, "Pkg.Run")->Definition, "Account here\r#AdaBody\rAcct there##");
    CurrentLanguage = language;
}

TEST(EntryReplace, PasteTemplate)
{
    struct Case {
        const char *definition;
        const char *tmpl;
        const char *expected;
    };
    // Order matters in the expected texts: the filled template comes first, and a section it does
    // not have, such as #Mine, follows after it. A line end after the last end mark of such a
    // template is dropped.
    const Case cases[] = {
        // No "#Description": the template stands alone.
        {"old text", "Line 1\r\nLine 2\r\n", "Line 1\r\nLine 2\r\n"},
        // The free text goes into "#Description", a "#" in it kept escaped.
        {"C# notes", "#Description\r\n##\r\n#Other\r\n##\r\n", "#Description\r\nC~#$ notes\r\n##\r\n#Other\r\n##"},
        // Detail sections of the Definition stay; the template's own copy gives way to them.
        {"free\r\n#GeneralDetails\r\nDataType: int##\r\n#Mine\r\nx##",
         "#Description\r\n##\r\n#GeneralDetails\r\nDataType: ##\r\n",
         "#Description\r\nfree\r\n##\r\n#GeneralDetails\r\nDataType: int##\r\n#Mine\r\nx##"},
        // A template ending with its end mark keeps it.
        {"", "#Description\r\n##", "#Description\r\n\r\n##"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasteTemplateText(c.definition, c.tmpl), c.expected) << c.definition;
}

} // namespace entry_replace_test
