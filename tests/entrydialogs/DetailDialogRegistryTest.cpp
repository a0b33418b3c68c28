// The detail dialog dispatcher: the dictionary's Details and a diagram shape's Details both reach
// the dialog registered for the entry's kind, and a kind with no dialog yet says so.

#include "AppTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace detail_dialog_registry_test {

class DetailDialogRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
    }
    void TearDown() override
    {
        standIn.Restore();
        for (DetailDialog d : {DetailDialog::EditClass, DetailDialog::Trigger, DetailDialog::CPlusAttribute})
            UnregisterDetailDialog(d);
        ResetDocumentSlots();
        ResetAllHooks();
        ResetDictionaryCommandHooks();
        DiagramLinkHooks = DiagramLinkServices{};
        RuntimeDictionaryServices::Replace({});
    }

    TDDEntry *entry(const std::string &name, const char *kind)
    {
        TDDEntry *e = doc.AddEntry(name);
        if (kind)
            e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        return e;
    }

    TDataDoc doc;
    ServiceReplacement standIn;
    std::vector<DetailDialogRequest> shown;
    DetailDialogFunction recorder = [this](TDataDoc &, const DetailDialogRequest &r) {
        shown.push_back(r);
        return DetailDialogResult{true, r.EntryName};
    };
};

TEST_F(DetailDialogRegistryTest, EachKindReachesItsOwnDialogAndTheOthersSayNotAvailable)
{
    ScriptedMessageBoxes boxes;
    standIn.Replace(RegisterDetailDialog, DetailDialog::EditClass, recorder);
    TDDEntry *order = entry("Order", "CLASS");
    EXPECT_TRUE(ShowEntryDetails(doc, order->ID));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Dialog, DetailDialog::EditClass);
    EXPECT_EQ(shown[0].EntryID, order->ID);
    EXPECT_EQ(boxes.count(), 0u);

    // A kind whose dialog is not registered (every kind has one now: the flow's is taken away) tells
    // the user which dialog is missing, and nothing runs.
    UnregisterDetailDialog(DetailDialog::Flow);
    TDDEntry *paid = entry("Paid", "FLOW");
    ShowEntryDetails(doc, paid->ID);
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("Flow Details"), std::string::npos) << boxes.requests()[0].text;
    EXPECT_NE(boxes.requests()[0].text.find("not available"), std::string::npos);

    // A value outside the known kinds is never called through, and None cannot be registered.
    RegisterDetailDialog(DetailDialog::None, recorder);
    EXPECT_FALSE(DetailDialogRegistered(DetailDialog::None));
    DetailDialogRequest odd;
    odd.Dialog = static_cast<DetailDialog>(200);
    boxes.clear();
    EXPECT_FALSE(ShowRegisteredDetailDialog(doc, odd).Accepted);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(DetailDialogRegistryTest, AShapesDetailsOpenTheCurrentDictionarysDialog)
{
    ASSERT_TRUE(doc.InitDocRef()); // the current dictionary
    ASSERT_TRUE(DiagramLinkHooks.OpenEntryDetails.Available());
    standIn.Replace(RegisterDetailDialog, DetailDialog::EditClass, recorder);
    standIn.Replace(RegisterDetailDialog, DetailDialog::CPlusAttribute, recorder);
    TDDEntry *order = entry("Order", "CLASS");
    entry("Order'total", nullptr);
    order->Composition = "Order'total";

    DiagramLinkHooks.OpenEntryDetails(EntryDetailDialog::Class, "Order");
    DiagramLinkHooks.OpenEntryDetails(EntryDetailDialog::Attribute, "Order'total");
    // A name the dictionary does not hold opens nothing.
    DiagramLinkHooks.OpenEntryDetails(EntryDetailDialog::Class, "Nobody");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Dialog, DetailDialog::EditClass);
    EXPECT_EQ(shown[0].EntryID, order->ID);
    EXPECT_EQ(shown[1].EntryName, "Order'total");
}

// A kind takes one dialog: a second registration is refused and recorded whatever the wiring order,
// the first keeps answering, and a test's stand-in gives the first back when it ends.
TEST_F(DetailDialogRegistryTest, AKindTakesOneDialogAndAStandInGivesItBack)
{
    ScriptedMessageBoxes boxes;
    std::vector<std::string> calls;
    auto named = [&calls](const char *name) {
        return [&calls, name](TDataDoc &, const DetailDialogRequest &r) {
            calls.push_back(name);
            return DetailDialogResult{true, r.EntryName};
        };
    };
    UnregisterDetailDialog(DetailDialog::Trigger);
    ClearRefusedServiceRegistrations();
    RegisterDetailDialog(DetailDialog::Trigger, named("first"));
    RegisterDetailDialog(DetailDialog::Trigger, named("second"));
    EXPECT_EQ(RefusedServiceRegistrations().size(), 1u);
    DetailDialogRequest request;
    request.Dialog = DetailDialog::Trigger;
    EXPECT_TRUE(ShowRegisteredDetailDialog(doc, request).Accepted);
    {
        ServiceReplacement fake;
        fake.Replace(RegisterDetailDialog, DetailDialog::Trigger, named("stand-in"));
        EXPECT_TRUE(ShowRegisteredDetailDialog(doc, request).Accepted);
    }
    EXPECT_TRUE(ShowRegisteredDetailDialog(doc, request).Accepted);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "stand-in", "first"}));
    EXPECT_EQ(boxes.count(), 0u);
    ClearRefusedServiceRegistrations();
}

} // namespace detail_dialog_registry_test
