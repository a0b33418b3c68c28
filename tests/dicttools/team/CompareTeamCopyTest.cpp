// Entries copied by Compare Dictionaries into a team dictionary reach its team file: a station
// that opens it afterwards has them.
#include "TeamTestSupport.h"

#include "dicttools/compare/DictionaryComparison.h"

namespace {

using CompareTeamCopy = TeamFile;

TEST_F(CompareTeamCopy, CopiedEntriesSurviveAReopen)
{
    const std::string file = created();
    auto doc = opened(file);
    ASSERT_TRUE(OpenSucceeded);
    TDataDoc source;
    source.fFilename = platform::FilePath::fromFileSystem(path("Own.DD"));
    TDDEntry *supplier = source.AddEntry("Supplier");
    supplier->Definition = "Sells to us\r";
    TDDEntry *order = source.AddEntry("Order");
    order->Definition = "Changed elsewhere\r";
    // The team file already has an Order entry and no Supplier, so the two calls differ in their
    // last argument: false for the new name, true where the stored definition has to be replaced.
    CopyEntries(source, *doc, {"Supplier"}, false);
    CopyEntries(source, *doc, {"Order"}, true);
    // Cleared here so that the check after the save speaks for this save alone.
    WriteFailed = false;
    doc->Save1Click();
    EXPECT_FALSE(WriteFailed);

    // A second document under another user name reads the file itself, so neither entry can come
    // from the memory of doc.
    auto other = opened(file, "Bob Other");
    ASSERT_TRUE(OpenSucceeded);
    const TDDEntry *copied = other->EntryAt(other->FindEntryID("Supplier"));
    ASSERT_NE(copied, nullptr) << "the new entry reached the team file";
    EXPECT_EQ(copied->Definition, "Sells to us\r");
    const TDDEntry *replaced = other->EntryAt(other->FindEntryID("Order"));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Definition, "Changed elsewhere\r");
}

} // namespace
