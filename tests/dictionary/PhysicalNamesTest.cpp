/*
 * Physical names for SQL are derived from entry names under the options in fDefaults, stored in
 * entry details, and joined into key groups of an entity's attributes. GetPhysicalName computes a
 * name, UpdatePhysicalName decides whether to write it. CollectEntityKeyGroups reads the
 * attributes' details into the document's one fKeyGroups table, and StoreEntityKeyGroups writes
 * that table back. Collecting has to come before storing, and another collect replaces the table's
 * content.
 */
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/services/DictionaryCodeServices.h"

#include <gtest/gtest.h>

namespace {

class PhysicalNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentLanguage = 1;
        // A limit of 0 would cut names to nothing, so the tests start from 200, the greatest
        // length a name can have.
        doc.fDefaults.SQLNamesTruncate = 200;
    }
    // The hooks are global and one test replaces MakeSQLName, so they are put back for the tests
    // that follow.
    void TearDown() override { ResetDictionaryCodeHooks(); }

    std::string physical(const std::string &name) { return GetPhysicalName(doc, name); }

    TDataDoc doc;
};

TEST_F(PhysicalNames, EachOptionAloneAndCombined)
{
    DDDefaultsRec &o = doc.fDefaults;
    // With the options off, only the leading parts go: the namespace before the colon and the
    // owner before the apostrophe.
    EXPECT_EQ(physical("Sales:Order'OrderDate"), "OrderDate");

    o.SQLNamesUnderscoreBetweenWords = true;
    // An underscore goes in front of a capital that follows a small letter or a digit, as in
    // "date2_Go". "XMLData" has no such place, since its D follows another capital.
    EXPECT_EQ(physical("CustomerName"), "Customer_Name");
    EXPECT_EQ(physical("XMLData"), "XMLData");
    EXPECT_EQ(physical("Sales:Order'OrderDate"), "Order_Date");
    EXPECT_EQ(physical("order date2Go"), "order date2_Go");
    o.SQLNamesUnderscoreBetweenWords = false;

    o.SQLNamesRemoveVowels = true;
    // The first letter is kept even if it is a vowel: O stays, while the later e, a and e go.
    EXPECT_EQ(physical("OrderDate"), "OrdrDt");
    o.SQLNamesRemoveVowels = false;

    o.SQLNames7BitAscii = true;
    EXPECT_EQ(physical("Caf\xE9Table"), "CafTable");
    o.SQLNames7BitAscii = false;

    o.SQLNamesCapitalize = true;
    EXPECT_EQ(physical("Order_date\xE9"), "ORDER_DATE\xE9");
    o.SQLNamesCapitalize = false;

    o.SQLNamesTranslateFrom = "- ";
    o.SQLNamesTranslateTo = "_";
    // Characters are paired by position: "-" becomes "_", and the space has no partner in the
    // shorter list and is dropped.
    EXPECT_EQ(physical("Order'Line-Item Count"), "Line_ItemCount");
    // With "a" at both positions, each a in the name turns into "xy".
    o.SQLNamesTranslateFrom = "aa";
    o.SQLNamesTranslateTo = "xy";
    EXPECT_EQ(physical("banana"), "bxynxynxy"); // every position of the character counts
    o.SQLNamesTranslateFrom.clear();
    o.SQLNamesTranslateTo.clear();

    o.SQLNamesUnderscoreBetweenWords = true;
    o.SQLNamesCapitalize = true;
    o.SQLNamesTruncate = 20;
    // Underscores must come before capitals, because they are found by the change of case. The cut
    // is last: CUSTOMER_ACCOUNT_NUMBER has 23 characters and loses 3.
    EXPECT_EQ(physical("CustomerAccountNumber"), "CUSTOMER_ACCOUNT_NUM");
    o.SQLNamesRemoveVowels = true;
    // Vowels go before the cut. The result has 16 characters and fits; cutting first would have
    // ended it in "NM".
    EXPECT_EQ(physical("CustomerAccountNumber"), "CSTMR_ACCNT_NMBR");

    o.SQLNamesTruncate = 0;
    EXPECT_EQ(physical("CustomerAccountNumber"), "");
    // A damaged negative limit cuts nothing rather than wiping the name.
    o.SQLNamesTruncate = -5;
    EXPECT_EQ(physical("Order"), "ORDR");
    // The name is never longer than 200, however the underscores grow it.
    o = DDDefaultsRec();
    o.SQLNamesTruncate = 1000;
    o.SQLNamesUnderscoreBetweenWords = true;
    std::string camel;
    // The loop makes 200 characters, and one underscore per pair raises that to 300. The result is
    // cut to 200 although the option allows 1000.
    for (int i = 0; i < 100; ++i)
        camel += "aB";
    EXPECT_EQ(physical(camel).size(), 200u);
}

TEST_F(PhysicalNames, UpdatingAnEntrysPhysicalName)
{
    TDDEntry *attribute = doc.AddEntry("Order'OrderDate");
    attribute->Type = static_cast<std::int32_t>(entrykind::Attribute);
    TDDEntry *note = doc.AddEntry("Note");
    note->Type = static_cast<std::int32_t>(entrykind::Class);
    doc.fDefaults.SQLNamesUnderscoreBetweenWords = true;

    EXPECT_FALSE(UpdatePhysicalName(doc, "Order'OrderDate", true, false)); // not regenerating
    EXPECT_FALSE(UpdatePhysicalName(doc, "Order'OrderDate", false, true)); // empty, not forced
    EXPECT_EQ(GetEntryDetailValue(doc, attribute->ID, 51), "");
    EXPECT_TRUE(UpdatePhysicalName(doc, "Order'OrderDate", true, true));
    EXPECT_EQ(GetEntryDetailValue(doc, attribute->ID, 51), "Order_Date");

    doc.fDefaults.SQLNamesCapitalize = true;
    doc.fDefaults.SQLNamesRegenerate = true;
    // Here the SQLNamesRegenerate option stands in for the last argument, and no force is needed
    // because a name already exists.
    EXPECT_TRUE(UpdatePhysicalName(doc, "order'orderdate", false, false)); // an existing one is renewed
    EXPECT_EQ(GetEntryDetailValue(doc, attribute->ID, 51), "ORDER_DATE");
    // The Note entry is a class, and even force gives it no physical name. A missing entry is
    // likewise answered with false.
    EXPECT_FALSE(UpdatePhysicalName(doc, "Note", true, true));
    EXPECT_FALSE(UpdatePhysicalName(doc, "Missing", true, true));
}

class KeyGroups : public PhysicalNames {
protected:
    TDDEntry *attribute(const std::string &name, const std::string &groups, int field = kAltKeyField)
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(entrykind::Attribute);
        SetEntryDetailValue(doc, e->ID, field, groups);
        return e;
    }
};

TEST_F(KeyGroups, CollectAndStoreAcrossTwoAttributes)
{
    TDDEntry *entity = doc.AddEntry("Order");
    entity->Type = static_cast<std::int32_t>(entrykind::Entity);
    // The composition decides which attributes are read and in what order. The star does not
    // become part of the member name.
    entity->Composition = "*Order'A + Order'B + Order'C";
    TDDEntry *a = attribute("Order'A", "AK1");
    TDDEntry *b = attribute("Order'B", "AK2,AK1,");
    attribute("Order'C", "");

    CollectEntityKeyGroups(doc, entity->ID, kAltKeyField);
    const KeyGroupTable &t = doc.fKeyGroups;
    // Groups are numbered as they are first met: AK1 from A, then AK2 from B, although B lists AK2
    // first. C has no groups and adds nothing.
    ASSERT_EQ(t.Count, 2);
    EXPECT_EQ(t.Groups[0].Name, "AK1");
    EXPECT_EQ(t.Groups[0].Members[0].Name, "A");
    EXPECT_EQ(t.Groups[0].Members[0].ID, a->ID);
    EXPECT_EQ(t.Groups[0].Members[1].Name, "B");
    EXPECT_EQ(t.Groups[1].Name, "AK2");
    EXPECT_EQ(t.Groups[1].Members[0].ID, b->ID);

    // The dialog takes A out of AK1 and puts it into AK2.
    doc.fKeyGroups.Groups[0].Members[0] = {};
    doc.fKeyGroups.AddMember(1, "A", a->ID);
    doc.fDetailBuffers.General[1] = "the dialog's own";
    StoreEntityKeyGroups(doc, entity->ID, kAltKeyField);
    EXPECT_EQ(doc.fDetailBuffers.General[1], "the dialog's own");
    EXPECT_EQ(GetEntryDetailValue(doc, a->ID, kAltKeyField), "AK2,");
    // The groups are written in table order, with a comma after each, so B's "AK2,AK1," comes back
    // as "AK1,AK2,".
    EXPECT_EQ(GetEntryDetailValue(doc, b->ID, kAltKeyField), "AK1,AK2,");
}

TEST_F(KeyGroups, TheTableNeverGrowsPastItsLimits)
{
    TDDEntry *entity = doc.AddEntry("Wide");
    std::string composition;
    std::string manyGroups;
    // 25 groups and 12 attributes both exceed the table, which holds 20 groups of 10 members.
    for (int g = 1; g <= 25; ++g)
        manyGroups += "G" + std::to_string(g) + ",";
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "Wide'M" + std::to_string(i);
        composition += (i > 1 ? " + " : "") + name;
        attribute(name, manyGroups);
    }
    entity->Composition = composition;
    CollectEntityKeyGroups(doc, entity->ID, kIndexKeyField); // nothing in this field
    EXPECT_EQ(doc.fKeyGroups.Count, 0);
    CollectEntityKeyGroups(doc, entity->ID, kAltKeyField);
    ASSERT_EQ(doc.fKeyGroups.Count, 20);
    EXPECT_EQ(doc.fKeyGroups.Groups[19].Name, "G20");
    for (const KeyGroupTable::Group &group : doc.fKeyGroups.Groups) {
        // M10 fills the last place of a group; M11 and M12 find none and are left out.
        EXPECT_EQ(group.Members[9].Name, "M10");
    }
    // A full table answers -1. AddMember must cope with that value and with 20, the indexes just
    // outside 0 to 19, so a failed search can be passed straight on.
    EXPECT_EQ(doc.fKeyGroups.FindOrAddGroup("Another"), -1);
    doc.fKeyGroups.AddMember(-1, "X", 1);
    doc.fKeyGroups.AddMember(20, "X", 1);
}

TEST_F(KeyGroups, TriggerGroupsComeFromTheEvents)
{
    TDDEntry *entity = doc.AddEntry("Order");
    entity->Composition = "Order'A";
    entity->Definition = "Order-BeforeInsert\rOrder-Missing\rOrder.Save\r#Notes\r##";
    attribute("Order'A", "TrgAudit", kTriggerNameField);
    doc.AddEntry("Order-BeforeInsert");
    doc.fDefaults.SQLNamesUnderscoreBetweenWords = true;
    CollectEntityKeyGroups(doc, entity->ID, kTriggerNameField);
    // One group comes from the attribute and one from the event. "Order-Missing" has no entry and
    // "Order.Save" is no event, so neither adds a group.
    ASSERT_EQ(doc.fKeyGroups.Count, 2);
    EXPECT_EQ(doc.fKeyGroups.Groups[1].Name, "Before_Insert"); // the physical name alone
    EXPECT_TRUE(doc.fKeyGroups.Groups[1].Members[0].Name.empty());

    DictionaryCodeHooks.MakeSQLName.Replace(
        [](TDataDoc &, const std::string &name) { return "trg_" + name.substr(name.find('-') + 1); });
    // Names are made while collecting, so the new hook takes effect only when the table is built
    // again.
    CollectEntityKeyGroups(doc, entity->ID, kTriggerNameField);
    EXPECT_EQ(doc.fKeyGroups.Groups[1].Name, "trg_BeforeInsert");
}

} // namespace
