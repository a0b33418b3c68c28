/*
 * Tests the helpers that look things up in open dictionary and requirement documents: picking an
 * entry, finding a document in a reference list and expanding an entry into its primitives. A test
 * puts scripted documents into slots and replaces the service hooks with lambdas that play the
 * dialog or the dictionary. It then checks the answer together with its side effects, such as
 * message boxes, the undo command and the text of the report. Slots, hooks and the current report
 * are global, so the fixture clears them after each test.
 */
#include "AppTestSupport.h"

#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryServices.h"
#include "app/services/RequirementServices.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/files/TypedBlock.h"

#include <QString>

#include <map>
#include <memory>

using namespace apptest;

namespace {

// Owns the scripted documents and their reference lists. The slots only refer to them, so the
// slots are emptied in TearDown(), before the members are destroyed.
class DocumentHelpers : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
    }
    void TearDown() override
    {
        // The lambdas a test installs hold references to its local variables, which are gone by
        // now, so none may stay behind to be called later.
        DictionaryHooks = DictionaryServices{};
        RequirementHooks = RequirementServices{};
        ResetDocumentSlots();
        // Points to a report on the test's stack. A test clears it itself, but one that an
        // assertion ended early would leave it dangling.
        FastReport = nullptr;
        FrameFixture::TearDown();
    }
    // Makes a document of the given type, registers it in a free slot and returns a pointer that
    // lasts as long as the fixture. "MRQT" goes to a requirement slot, any other type to a
    // dictionary slot. Each reference is a pair of file name and type code.
    TDocument *inSlot(const std::string &type, std::vector<std::pair<std::string, std::string>> references = {})
    {
        // Held through unique_ptr, so the addresses given to the slots stay good when the vectors
        // grow.
        documents.push_back(std::make_unique<ScriptedDocument>(type));
        lists.push_back(std::make_unique<TypedBlock>());
        for (const auto &[name, code] : references)
            AppendDocumentReference(*lists.back(), name, code);
        const bool rqt = type == "MRQT";
        rqt ? FindFreeRqtSlot() : FindFreeDictionarySlot();
        EXPECT_TRUE(rqt ? RegisterRqtSlot(documents.back().get(), lists.back().get())
                        : RegisterDictionarySlot(documents.back().get(), lists.back().get()));
        return documents.back().get();
    }
    std::vector<std::unique_ptr<TDocument>> documents;
    std::vector<std::unique_ptr<TypedBlock>> lists;
};

} // namespace

TEST(DocumentHelperRules, DiagramFileTypes)
{
    for (const char *type : {"DESD", "MDFD", "MERD", "CLAS", "MTSK", "MOBJ", "MFRM", "MSTD"})
        EXPECT_TRUE(IsDiagramFileType(type)) << type;
    // The whole code has to match, letter case included: "mdfd" and the longer "MDFDX" are no
    // diagram types.
    for (const char *type : {"MDIC", "MRQT", "TEXT", "mdfd", "", "MDFDX"})
        EXPECT_FALSE(IsDiagramFileType(type)) << type;
}

TEST_F(DocumentHelpers, PickingAnEntryNeedsTheDialogAndKeepsTheUndoState)
{
    BoxRecorder boxes;
    std::string name = "kept";
    EXPECT_FALSE(PickDictionaryEntry(name)) << "no dictionary";
    EXPECT_TRUE(boxes.seen.empty());

    TDocument *dictionary = inSlot("MDIC");
    // With a dictionary but no dialog installed the user is told, whereas without a dictionary the
    // call fails silently. Either way the name passed in is left alone.
    EXPECT_FALSE(PickDictionaryEntry(name));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("not available"), std::string::npos);
    EXPECT_EQ(name, "kept");

    Log log;
    std::string preselected = "none";
    Dictionary.ShowEntriesDialog.Replace([&](TDocument &d, const std::string *preselect, std::string &chosen) {
        EXPECT_EQ(&d, dictionary);
        preselected = preselect ? *preselect : "none";
        // The dialog's own work leaves a command behind.
        App->fLastCommand = std::make_unique<RecordingCommand>(7, nullptr, &log);
        chosen = "Customer";
        return true;
    });
    App->fLastCommand = std::make_unique<RecordingCommand>(5, nullptr, &log);
    App->fLastCommand->fCanUndo = true;
    // Kept to compare identity: the same command object has to come back, not merely an equal one,
    // after the dialog has put its own in place.
    TCommand *before = App->fLastCommand.get();
    EXPECT_TRUE(PickDictionaryEntry(name));
    EXPECT_EQ(name, "Customer");
    EXPECT_EQ(preselected, "none");
    EXPECT_EQ(App->fLastCommand.get(), before) << "Undo is as it was before the dialog";
    EXPECT_TRUE(App->fLastCommand->fCanUndo);

    name = "order";
    EXPECT_TRUE(PickDictionaryEntryPreselected(name));
    EXPECT_EQ(preselected, "ORDER") << "in capitals for a dictionary that ignores case";
    // The command holds a pointer to the local log, so it must go before the log does.
    App->fLastCommand.reset();
}

TEST_F(DocumentHelpers, ADocumentIsListedInAnUnprotectedRequirementDocument)
{
    EXPECT_FALSE(IsDocListedInRqt(platform::FilePath::fromFileSystem("Orders.ERD"), "MERD"));
    // "Orders.ERD" is listed as "CLAS" but is also found when asked for as "MERD". Such leniency
    // has limits: "flow.dfd", listed as "MDFD", is not found as "DESD". Letter case in file names
    // does not matter.
    TDocument *rqt = inSlot("MRQT", {{"Orders.ERD", "CLAS"}, {"flow.dfd", "MDFD"}});
    EXPECT_FALSE(IsDocListedInRqt(platform::FilePath::fromFileSystem("Orders.ERD"), "CLAS"))
        << "protection unknown: not counted";
    // The hook captures this by reference, so changing it later turns the same document into a
    // protected one without a new hook.
    bool isProtected = false;
    RequirementHooks.RequirementIsProtected.Replace([&](TDocument &d) {
        EXPECT_EQ(&d, rqt);
        return isProtected;
    });
    EXPECT_TRUE(IsDocListedInRqt(platform::FilePath::fromFileSystem("ORDERS.erd"), "MERD"))
        << "a data model listed as a class model";
    EXPECT_TRUE(IsDocListedInRqt(platform::FilePath::fromFileSystem("Orders.ERD"), "CLAS"));
    EXPECT_TRUE(IsDocListedInRqt(platform::FilePath::fromFileSystem("FLOW.DFD"), "MDFD"));
    EXPECT_FALSE(IsDocListedInRqt(platform::FilePath::fromFileSystem("flow.dfd"), "DESD"));
    EXPECT_FALSE(IsDocListedInRqt(platform::FilePath::fromFileSystem("Other.ERD"), "MERD"));
    isProtected = true;
    EXPECT_FALSE(IsDocListedInRqt(platform::FilePath::fromFileSystem("Orders.ERD"), "CLAS"));
}

TEST_F(DocumentHelpers, ExpandingAnEntryCollectsPrimitivesAndReportsWhatFails)
{
    std::vector<std::string> list;
    EXPECT_FALSE(ExpandEntryToPrimitives("A", list)) << "no dictionary";
    TDocument *dictionary = inSlot("MDIC");
    ScriptedDocument other("MDIC");
    using K = EntryMakeup::Kind;
    // "Order" gives "Id", then by way of "Lines" the alias "Qty", which leads to "Quantity" in the
    // other dictionary. The second "Id", the "@" and the final "id" add nothing, so two names
    // remain.
    const std::map<std::string, EntryMakeup> entries = {
        {"Order", {K::Entry, nullptr, "", {"Id", "Lines", "@", "id"}}},
        {"Lines", {K::Entry, nullptr, "", {"Id", "Qty"}}},
        {"Id", {K::Entry, nullptr, "", {}}},
        {"Qty", {K::Alias, &other, "Quantity", {}}},
        {"Quantity", {K::Entry, nullptr, "", {}}},
        {"Loop", {K::Entry, nullptr, "", {"Loop"}}},
        {"Far", {K::Alias, nullptr, "Remote:Thing", {}}},
        {"Bad", {K::Entry, nullptr, "", {"Id", "Ghost"}}},
    };
    Dictionary.EntryMakeupOf.Replace([&](TDocument &d, const std::string &name) {
        EXPECT_TRUE(&d == dictionary || &d == &other);
        // The dictionary ignores case.
        for (const auto &[entry, makeup] : entries)
            if (QString::fromStdString(entry).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return makeup;
        // A name that is not in the table, such as "Ghost", gets the default makeup, which the
        // expansion reports as undefined.
        return EntryMakeup{};
    });
    TFastReport report;
    report.Init();
    FastReport = &report;

    EXPECT_TRUE(ExpandEntryToPrimitives("Order", list));
    EXPECT_EQ(list, (std::vector<std::string>{"Id", "Quantity"})) << "\"id\" is the same entry ignoring case";

    list.clear();
    EXPECT_FALSE(ExpandEntryToPrimitives("Bad", list));
    EXPECT_EQ(list, std::vector<std::string>{"Id"}) << "what was collected stays";
    // An alias without a dictionary behind it cannot be followed, so it fails and its remote name
    // goes into the report.
    EXPECT_FALSE(ExpandEntryToPrimitives("Far", list));
    EXPECT_FALSE(ExpandEntryToPrimitives("Loop", list));
    // The report has to be finished before ReportBuffer is read.
    report.Finish();
    FastReport = nullptr;
    const std::string text(ReportBuffer.data(), ReportBuffer.size());
    EXPECT_NE(text.find("UNDEFINED ENTRY"), std::string::npos) << text;
    EXPECT_NE(text.find("Ghost"), std::string::npos);
    EXPECT_NE(text.find("DICTIONARY UNAVAILABLE"), std::string::npos);
    EXPECT_NE(text.find("Remote:Thing"), std::string::npos);
    EXPECT_NE(text.find("RECURSIVE LOOP"), std::string::npos);
}

// A loop through entries made of several parts ends at once: followed level by level it would
// branch at every level and never end.
TEST_F(DocumentHelpers, ExpandingALoopOfSeveralPartsEndsWithTheLoopReported)
{
    inSlot("MDIC");
    using K = EntryMakeup::Kind;
    // "Lines" leads back to "Order" twice, once in capitals, and "Order" names "Lines" twice.
    // Followed blindly, one visit to "Lines" would cause four more through "Order" and a fifth
    // through itself. Only "Head" has no parts, so it is the one primitive collected, and only
    // once.
    const std::map<std::string, EntryMakeup> entries = {
        {"Order", {K::Entry, nullptr, "", {"Head", "Lines", "Lines"}}},
        {"Head", {K::Entry, nullptr, "", {}}},
        {"Lines", {K::Entry, nullptr, "", {"Head", "Order", "ORDER", "Lines"}}},
    };
    Dictionary.EntryMakeupOf.Replace([&](TDocument &, const std::string &name) {
        for (const auto &[entry, makeup] : entries)
            if (QString::fromStdString(entry).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return makeup;
        return EntryMakeup{};
    });
    TFastReport report;
    report.Init();
    FastReport = &report;
    std::vector<std::string> list;
    EXPECT_FALSE(ExpandEntryToPrimitives("Order", list));
    EXPECT_EQ(list, std::vector<std::string>{"Head"});
    report.Finish();
    FastReport = nullptr;
    const std::string text(ReportBuffer.data(), ReportBuffer.size());
    EXPECT_NE(text.find("RECURSIVE LOOP"), std::string::npos) << text;
}
