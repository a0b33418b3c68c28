/*
 * Checks the text report that EntryTextWriter makes of a dictionary entry, with \r as the line
 * end. Each test builds a document in memory, passes an entry name to listOf and compares the
 * report, or just the block names that blockNames cuts out of it. Where ListEntriesInComposition
 * is on, one call also lists the entries that the first one leads to.
 */
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/textlist/EntryTextList.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

namespace entrytextlisttest {

std::string listOf(TDictDoc &doc, const std::string &name)
{
    std::string report;
    EntryTextWriter writer(doc, report);
    writer.WriteEntryAsText(*doc.EntryAt(doc.FindEntryID(name)));
    return report;
}

// The names of the blocks in a report, in order.
std::vector<std::string> blockNames(const std::string &report)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    // The pattern is seven characters long, so at += 7 lands on the name's first one, and the name
    // runs to the next \r. Blocks in the "NAME:" style are not found.
    while ((at = report.find("\r%NAME ", at)) != std::string::npos) {
        at += 7;
        names.push_back(report.substr(at, report.find('\r', at) - at));
    }
    return names;
}

} // namespace entrytextlisttest

using namespace entrytextlisttest;

TEST(EntryTextList, EmptyEntryInBothStyles)
{
    TDataDoc doc;
    doc.AddEntry("Order");
    doc.fState.PercentKeywordStyle = false;
    EXPECT_EQ(listOf(doc, "Order"), "\rNAME: Order\rCOMPOSITION: \r\rDEFINITION: \r\rREFERENCES: \r");
    doc.fState.PercentKeywordStyle = true;
    EXPECT_EQ(listOf(doc, "Order"), "\r%NAME Order\r%COMPOSITION \r\r%DEFINITION \r\r%REFERENCES \r");
}

TEST(EntryTextList, TrailingBlankLinesAreTrimmedFromTheEntryItself)
{
    TDataDoc doc;
    TDDEntry *entry = doc.AddEntry("Order");
    entry->Definition = "Line one\rLine two  \r\r \r\r";
    entry->Composition = "A + B\r\r";
    const std::string text = listOf(doc, "Order");
    EXPECT_NE(text.find("%COMPOSITION \rA + B\r%DEFINITION \rLine one\rLine two\r%REFERENCES \r"), std::string::npos)
        << text;
    // Listing changes the entry: the trimming is written back to the stored texts, including the
    // two blanks after "Line two".
    EXPECT_EQ(entry->Definition, "Line one\rLine two");
    EXPECT_EQ(entry->Composition, "A + B");
}

TEST(EntryTextList, RequirementEntriesWithAndWithoutTargets)
{
    TDictDoc doc("MRQT");
    TDDEntry *entry = doc.AddEntry("R1");
    entry->Definition = "Shall work";
    EXPECT_EQ(listOf(doc, "R1"), "\r%NAME R1\r%DEFINITION \rShall work\r");
    doc.fState.ListTargetReferences = true;
    DictionaryNamespaceHooks.RequirementReferencesText.Replace(
        [](TDictDoc &, const TypedBlock &) { return std::string("DFD \"a.dfd\"\r"); });
    EXPECT_EQ(listOf(doc, "R1"),
              "\r%NAME R1\r%PARENT \rDFD \"a.dfd\"\r%DEFINITION \rShall work\r%CHILD \rDFD \"a.dfd\"\r");
    // The hooks are global, so the replaced one would answer in later tests too.
    ResetDictionaryNamespaceHooks();
}

TEST(EntryTextList, UsedEntriesAreListedOnceEachThroughCycles)
{
    TDataDoc doc;
    doc.fDefaults.ListEntriesInComposition = true;
    doc.AddEntry("A")->Composition = "B + C";
    doc.AddEntry("B");
    doc.AddEntry("C")->Composition = "A + D";
    // D.Run is reached because the definition has the line Run. D.Stop is not stored and gets no
    // block.
    doc.AddEntry("D")->Definition = "Run\rStop\r#Notes\r##";
    doc.AddEntry("D.Run");
    EXPECT_EQ(blockNames(listOf(doc, "A")), (std::vector<std::string>{"A", "B", "C", "D", "D.Run"}));
}

TEST(EntryTextList, LongChainsNeedNoDeepRecursion)
{
    TDataDoc doc;
    doc.fDefaults.ListEntriesInComposition = true;
    constexpr int kChain = 20000;
    for (int i = 0; i < kChain; ++i)
        doc.AddEntry("E" + std::to_string(i))->Composition = "E" + std::to_string(i + 1);
    // The last entry names E20000, which does not exist, so the blocks are exactly E0 to E19999.
    EXPECT_EQ(blockNames(listOf(doc, "E0")).size(), static_cast<std::size_t>(kChain));
}

TEST(EntryTextList, CompositionWithSyntaxErrorListsNamesBeforeIt)
{
    TDataDoc doc;
    doc.fDefaults.ListEntriesInComposition = true;
    doc.AddEntry("A")->Composition = "B + (C";
    doc.AddEntry("B");
    doc.AddEntry("C");
    LastError = 0;
    const std::vector<std::string> names = blockNames(listOf(doc, "A"));
    // Whether C, after the unclosed bracket, is listed too is left open.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[1], "B");
    EXPECT_NE(LastError, 0);
    LastError = 0;
}
