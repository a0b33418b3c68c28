// What the dictionary answers to the layers below it once its parts are registered: the diagram
// dialogs' name lists and rename setting, the namespaces of Print Diagrams and Tables, and the
// entries and settings the frame asks for.

#include "AppTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryServices.h"
#include "app/services/PrintServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <gtest/gtest.h>

namespace {

// Registers the real dictionary parts for each test and then asks through the hook tables, the way
// the lower layers do. No test calls the registered functions by name.
class DictionaryAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDocumentSlots();
        RegisterDictionaryParts();
    }
    void TearDown() override
    {
        ResetDocumentSlots();
        ResetAllHooks();
        // These two tables are put back to empty values separately, so that no function registered
        // here answers in a later test.
        DiagramEditHooks = DiagramEditServices{};
        RuntimeDictionaryServices::Replace({});
    }
};

// No document exists and the slots were just reset, so each hook has to give its neutral answer:
// false, an empty list or the text for all namespaces.
TEST_F(DictionaryAnswers, NoCurrentDictionaryAnswersNothing)
{
    EXPECT_FALSE(DiagramEditHooks.AutoRenameEntries());
    // A mask of -1 has every bit set and excludes no kind, so the empty list can only come from
    // the lack of a dictionary.
    EXPECT_TRUE(DiagramEditHooks.EntryNamesOfKinds(-1).empty());
    EXPECT_TRUE(PrintHooks.DictionaryNamespaces().empty());
    EXPECT_EQ(PrintHooks.PrintNamespace(), "All Namespaces");
    EXPECT_FALSE(DictionaryHooks.CodeBtnBatch(1));
}

TEST_F(DictionaryAnswers, DiagramDialogsSeeTheCurrentDictionary)
{
    TDataDoc doc;
    ASSERT_TRUE(doc.InitDocRef());
    EXPECT_FALSE(DiagramEditHooks.AutoRenameEntries());
    // The hook reads the setting at each call; the change shows without registering again.
    doc.fDefaults.AutoRenameEntries = true;
    EXPECT_TRUE(DiagramEditHooks.AutoRenameEntries());

    // The types are bit masks. Invoice has 0x3, both bits, and so turns up under 0x1 and under
    // 0x2. The lists come back sorted by name, not in the order of adding.
    for (const auto &[name, type] : {std::pair{"Order", 0x1}, {"Customer", 0x2}, {"Invoice", 0x3}})
        doc.AddEntry(name)->Type = type;
    EXPECT_EQ(DiagramEditHooks.EntryNamesOfKinds(0x1), (std::vector<std::string>{"Invoice", "Order"}));
    EXPECT_EQ(DiagramEditHooks.EntryNamesOfKinds(0x2), (std::vector<std::string>{"Customer", "Invoice"}));
    EXPECT_TRUE(DiagramEditHooks.EntryNamesOfKinds(0x4).empty());

    DictionaryHooks.CreateUndefinedEntries({"_Module", "_Window"}, 104);
    EXPECT_NE(doc.FindEntryID("_Module"), 0);
    EXPECT_NE(doc.FindEntryID("_Window"), 0);

    ASSERT_NE(doc.LanguageSettings(1), nullptr);
    doc.LanguageSettings(1)->CodeBtnBatch = true;
    EXPECT_TRUE(DictionaryHooks.CodeBtnBatch(1));
}

TEST_F(DictionaryAnswers, PrintingListsAndRemembersTheNamespacesOfTheCurrentDictionary)
{
    TDataDoc doc;
    doc.fFilename = platform::FilePath::fromFileSystem("/tmp/Sales.dd");
    ASSERT_TRUE(doc.InitDocRef());
    // Record 0 stays unnamed here, and the answer holds just the two named records.
    doc.fNamespaces[1].Name = "Sales";
    doc.fNamespaces[2].Name = "Billing";
    doc.fDefaults.NumberOfCodeFolders = 2;
    EXPECT_EQ(PrintHooks.DictionaryNamespaces(), (std::vector<std::string>{"Sales", "Billing"}));
    EXPECT_EQ(PrintHooks.PrintNamespace(), "All Namespaces");
    PrintHooks.SetPrintNamespace("Billing");
    EXPECT_EQ(PrintHooks.PrintNamespace(), "Billing");

    // Another dictionary made current starts from all namespaces.
    ResetDocumentSlots();
    // The first document is still alive at this point. Resetting the slots only ended its being
    // current, so the remembered "Billing" must not carry over to this one.
    TDataDoc other;
    other.fFilename = platform::FilePath::fromFileSystem("/tmp/Other.dd");
    ASSERT_TRUE(other.InitDocRef());
    EXPECT_EQ(PrintHooks.PrintNamespace(), "All Namespaces");
}

} // namespace
