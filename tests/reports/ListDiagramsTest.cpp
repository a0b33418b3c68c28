// List > Diagrams... on a data flow document: the chosen diagrams in the import language, unique
// names offered only, and the temporary names of unnamed objects gone after every ending.

#include "platform/FilePath.h"
#include "ReportsTestSupport.h"

#include "dictionary/document/TDictDoc.h"
#include "reports/text/ListDiagrams.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace reportstest;

namespace listdiagramstest {

constexpr CommandNumber kListDiagrams = 533;

class ListDiagramsTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        make();
        doc->UsedDiagram(1)->DiagramTitle = "Context";
        reportRoutines.Replace(RegisterTextReportRoutine, kListDiagrams, DoListDgm);
        SetListDiagramAsker(
            [this](TMultiDoc &, const std::vector<std::string> &names, std::size_t tables, ListDiagramChoice &choice) {
                offered = names;
                EXPECT_EQ(tables, 0u);
                choice.checked.assign(names.size(), false);
                for (std::size_t i = 0; i < names.size(); ++i)
                    choice.checked[i] = names[i] == wanted;
                return accept;
            });
    }
    void TearDown() override
    {
        SetListDiagramAsker(nullptr);
        ReportFixture::TearDown();
    }

    std::vector<std::string> offered;
    std::string wanted = "Context";
    bool accept = true;
};

TEST_F(ListDiagramsTest, ChosenDiagramsAreListedUnderTemporaryNames)
{
    addProcess("Check Order", 1);
    TDgmShape *unnamed = addProcess("", 2, {300, 100});
    ASSERT_NE(unnamed, nullptr);
    const std::int16_t detail = doc->AddDiagram(1, "Detail", 1);
    const std::int16_t twin1 = doc->AddDiagram(1, "Twin", 2);
    const std::int16_t twin2 = doc->AddDiagram(1, "Twin", 3);
    ASSERT_GT(detail, 0);
    ASSERT_GT(twin1, 0);
    ASSERT_GT(twin2, 0);
    doc->UsedDiagram(twin2)->DiagramTitle = "Twin"; // new diagrams get unique titles; a file may not

    const std::string text = run(*doc, kListDiagrams);
    EXPECT_TRUE(done);
    // Diagrams of the same name cannot be told apart and are not offered.
    EXPECT_EQ(offered, (std::vector<std::string>{"Context", "Detail"}));
    EXPECT_NE(text.find("DiagramType  DFD"), std::string::npos) << text;
    EXPECT_NE(text.find("...Title  \"Context\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Check Order\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"$Unnamed$-1\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"Detail\""), std::string::npos) << text;
    EXPECT_TRUE(unnamed->EntryName().empty());

    // Cancelled: nothing listed, and still no name left behind.
    accept = false;
    run(*doc, kListDiagrams);
    EXPECT_FALSE(done);
    EXPECT_TRUE(unnamed->EntryName().empty());
}

// Select Related Dictionary selects a listed object's entry and what it depends on: the types its
// DataType fields name in any language, SQL's constraint and trigger names, and a class's
// operations and events.
TEST_F(ListDiagramsTest, SelectRelatedFollowsDetailFieldsAndClassMembers)
{
    TDataDoc dictionary;
    dictionary.SetNewDocumentDefaults();
    doc->fFilename = platform::FilePath::fromRecorded("/tmp/Flow.dfd");
    dictionary.fDocumentReferences.push_back({"Flow.dfd", "MDFD"});
    dictionary.DocumentReferencesChanged();
    RegisterDictionarySlot(&dictionary, nullptr);
    CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dictionary));
    TDDEntry *order = dictionary.AddEntry("Order");
    order->Type = 0x800; // a class
    order->Definition = "Order.Ship\rOrder-Late\r#JavaDetails\rDataType: Amount\r##\r"
                        "#SQLDetails\rConstraint: Positive\rTrigName: OnInsert\r##\r";
    for (const char *name : {"Amount", "Positive", "OnInsert", "Order.Ship", "Order-Late", "Unrelated"})
        dictionary.AddEntry(name);
    addProcess("Order", 1);
    SetListDiagramAsker([](TMultiDoc &, const std::vector<std::string> &names, std::size_t, ListDiagramChoice &choice) {
        EXPECT_TRUE(choice.selectRelated); // offered: the dictionary lists the document
        choice.checked.assign(names.size(), true);
        return true;
    });
    run(*doc, kListDiagrams);
    std::vector<std::string> selected;
    for (const std::int32_t id : dictionary.SelectedIDs())
        selected.push_back(dictionary.EntryAt(id)->Name);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected,
              (std::vector<std::string>{"Amount", "OnInsert", "Order", "Order-Late", "Order.Ship", "Positive"}));
}

} // namespace listdiagramstest
