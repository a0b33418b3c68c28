/*
 * Checks three separate parts of the dictionary document: mapping the namespaces of names on
 * import, taking over entries delivered as team data, and reporting deprecated features. The
 * mapping rules are two lists separated by bars, paired by position, and apply to single names as
 * well as to names inside texts. Team entries go into a given slot, with their texts cut from one
 * content record by stated lengths. Failures show in the return value and in the global LastError,
 * which the tests therefore clear themselves.
 */
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/NamespaceMapping.h"
#include "dictionary/team/TeamEntries.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace namespacemappingtest {

// Takes the name by value because MapNamespace changes it in place; the caller's text stays as it
// was.
std::string mapped(const TDictDoc &doc, std::string name)
{
    MapNamespace(doc, name);
    return name;
}

} // namespace namespacemappingtest

using namespace namespacemappingtest;

TEST(NamespaceMapping, NoNamespaceRuleWorksBothWays)
{
    TDataDoc doc;
    // Read the lists in pairs: names without a namespace go to Sales, Old is stripped, and Keep
    // has an empty target, which leaves the name alone.
    doc.fState.ImportNamespaceFrom = "<< No Namespace >>|Old|Keep";
    doc.fState.ImportNamespaceTo = "Sales|<< No Namespace >>|";
    struct Case {
        const char *in;
        const char *out;
    };
    // Namespaces match without regard to case, so old: works like Old:. While schema mapping is
    // off, dbo.Order counts as having no namespace and becomes Sales:dbo.Order.
    for (const Case &c :
         {Case{"Customer", "Sales:Customer"}, Case{"Old:Order", "Order"}, Case{"old:Order", "Order"},
          Case{"Keep:Order", "Keep:Order"}, Case{"Other:Order", "Other:Order"}, Case{"dbo.Order", "Sales:dbo.Order"}})
        EXPECT_EQ(mapped(doc, c.in), c.out) << c.in;
    std::string unchanged = "Keep:Order";
    EXPECT_FALSE(MapNamespace(doc, unchanged));
}

TEST(NamespaceMapping, AnyNamespaceAndSchemaNames)
{
    TDataDoc doc;
    doc.fState.ImportNamespaceFrom = "dbo|<< Any Namespace >>";
    doc.fState.ImportNamespaceTo = "Sales|Misc";
    EXPECT_EQ(mapped(doc, "dbo.Order"), "dbo.Order"); // schema names are off
    doc.fState.MapSQLSchemaNames = true;
    // With schema names on, the part before the dot is mapped and the dot is kept. The dbo rule
    // applies here, while hr below falls to the rule for any namespace.
    EXPECT_EQ(mapped(doc, "dbo.Order"), "Sales.Order");
    EXPECT_EQ(mapped(doc, "hr.Person"), "Misc.Person");
    // A name without a namespace is not caught by the rule for any namespace.
    EXPECT_EQ(mapped(doc, "Plain"), "Plain");
    EXPECT_EQ(mapped(doc, "X:Y"), "Misc:Y");
}

TEST(NamespaceMapping, TextsAndReferenceFormsAreMappedOncePerName)
{
    TDataDoc doc;
    doc.fState.ImportNamespaceFrom = "Old";
    doc.fState.ImportNamespaceTo = "New";
    std::string text = "Old:A + (Old:B)\r100% Old:A'x";
    MapNamespacesInText(doc, text);
    EXPECT_EQ(text, "New:A + (New:B)\r100% New:A'x");
    // Covers several quoted names on one line and the keyword extend in small letters; only the
    // names between the quotes change.
    std::string reference = "INCLUDE \"Old:A\" INCLUDE \"Old:B\"\rINHERIT \"Old:C\" extend \"Old:D\"\r";
    MapNamespacesInReferenceText(doc, reference);
    EXPECT_EQ(reference, "INCLUDE \"New:A\" INCLUDE \"New:B\"\rINHERIT \"New:C\" extend \"New:D\"\r");
    std::string open = "INCLUDE \"Old:A";
    MapNamespacesInReferenceText(doc, open); // no closing quote: nothing to map
    EXPECT_EQ(open, "INCLUDE \"Old:A");
    std::string tiny = "O";
    MapNamespacesInText(doc, tiny);
    EXPECT_EQ(tiny, "O");
}

TEST(TeamEntries, EntryForAnEmptySlotTakesExactlyItsTeamID)
{
    TDataDoc doc;
    doc.AddEntry("First");
    TeamEntryData data;
    data.Name = "Order";
    data.theType = 0x800;
    // The record holds the texts one after the other without separators: the first 3 characters
    // are A+B, the next 4 Defn, 7 in all.
    data.theCompositionLen = 3;
    data.theDefinitionLen = 4;
    const std::string record = "A+BDefn";
    data.theContentRecLen = static_cast<std::int32_t>(record.size());
    ASSERT_TRUE(ApplyTeamEntry(doc, false, 37, &record, data));
    const TDDEntry *entry = doc.EntryAt(37);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, "Order");
    EXPECT_EQ(entry->Composition, "A+B");
    EXPECT_EQ(entry->Definition, "Defn");
    EXPECT_EQ(entry->Type, 0x800);
    // Finding the entry by name shows that it was linked into the tree as well as placed in slot
    // 37.
    EXPECT_EQ(doc.FindEntryID("Order"), 37);
    EXPECT_TRUE(doc.EntryTreeIsSound());

    // The same slot again: the entry gives up its texts and takes the new ones.
    data.theCompositionLen = 0;
    // With a composition length of 0 the definition starts at the front of the record, so both
    // characters of Hi belong to it.
    data.theDefinitionLen = 2;
    const std::string second = "Hi";
    data.theContentRecLen = 2;
    ASSERT_TRUE(ApplyTeamEntry(doc, false, 37, &second, data));
    EXPECT_EQ(doc.EntryAt(37)->Composition, "");
    EXPECT_EQ(doc.EntryAt(37)->Definition, "Hi");
}

TEST(TeamEntries, ContentRecordIsReadOnlyWithinItsStatedLengths)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TeamEntryData data;
    data.Name = "Order";
    const std::string record = "abc";
    struct Lengths {
        std::int32_t c, d, r, total;
    };
    // In turn: 3 + 3 exceeds the 3 characters; -1 + 4 adds up to 3 but a length is negative; 1 + 1
    // falls short; the stated total of 9 is more than the record holds; and 0 + 0 + 3 adds up, yet
    // abc is refused as references.
    for (const Lengths &l :
         {Lengths{3, 3, 0, 3}, Lengths{-1, 4, 0, 3}, Lengths{1, 1, 0, 3}, Lengths{1, 1, 1, 9}, Lengths{0, 0, 3, 3}}) {
        data.theCompositionLen = l.c;
        data.theDefinitionLen = l.d;
        data.theReferencesLen = l.r;
        data.theContentRecLen = l.total;
        // Cleared in each round, so that the check below cannot pass on the error of the round
        // before.
        LastError = 0;
        EXPECT_FALSE(ApplyTeamEntry(doc, false, 5, &record, data)) << l.c << " " << l.d << " " << l.r;
        EXPECT_EQ(LastError, kCustomMessage);
        EXPECT_EQ(doc.EntryAt(5), nullptr);
    }
    LastError = 0;
    // Slots count from 1 to kMaxDictionaryEntries; the values just outside are both refused.
    EXPECT_FALSE(ApplyTeamEntry(doc, false, 0, nullptr, data));
    EXPECT_FALSE(ApplyTeamEntry(doc, false, kMaxDictionaryEntries + 1, nullptr, data));
    LastError = 0;
}

TEST(TeamEntries, NewEntriesCarryTheirTreeLinks)
{
    TDataDoc doc;
    TeamEntryData a;
    a.Name = "A";
    a.theWeight = 2;
    TeamEntryData b;
    b.Name = "B";
    b.theWeight = 3;
    // B names slot 4, where A goes, as its left child. The links come with the data, so B in slot
    // 9 has to be made the start of the tree below.
    b.theLeftID = 4;
    ASSERT_TRUE(ApplyTeamEntry(doc, true, 4, nullptr, a));
    ASSERT_TRUE(ApplyTeamEntry(doc, true, 9, nullptr, b));
    // With the second argument true the slot must be free, unlike the false form above, which
    // overwrites slot 37.
    EXPECT_FALSE(ApplyTeamEntry(doc, true, 9, nullptr, b)); // a taken slot
    LastError = 0;
    doc.fState.StartID = 9;
    doc.CheckEntryTreeAfterRead();
    EXPECT_EQ(doc.FindEntryID("A"), 4);
    EXPECT_EQ(doc.FindEntryID("B"), 9);
}

TEST(OtherEdition, CaseSensitiveDocumentIsDeprecatedBeforeAnyEntryIsExamined)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.fState.CaseSensitive = true;
    // The document has no entries yet, so the one message comes from the document setting alone.
    doc.CheckDeprecatedFeatures();
    EXPECT_TRUE(doc.fDeprecated);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("Case-sensitive"), std::string::npos);

    TDataDoc plain;
    boxes.clear();
    plain.AddEntry("Order");
    plain.CheckDeprecatedFeatures();
    EXPECT_FALSE(plain.fDeprecated);
    EXPECT_EQ(boxes.count(), 0u);

    TDataDoc screen;
    TDDEntry *button = screen.AddEntry("OkButton");
    // This reference, with the percent keyword style off, makes the entry itself deprecated: one
    // message names OkButton and an information box follows.
    screen.AddEntryReference(*button, 0, 22, "");
    screen.fState.PercentKeywordStyle = false;
    boxes.clear();
    screen.CheckDeprecatedFeatures();
    EXPECT_TRUE(screen.fDeprecated);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_NE(boxes.requests()[0].text.find("OkButton"), std::string::npos);
    EXPECT_EQ(boxes.requests()[1].kind, BoxKind::Information);
}
