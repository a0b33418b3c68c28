/*
 * Checks what the dictionary module offers to other layers once RegisterDictionaryParts has filled
 * the global hooks and services. The tests build a TDataDoc in memory and make it the current
 * dictionary with InitDocRef; the hooks and RuntimeDictionaryServices then answer from it.
 * Registration therefore comes first, in SetUp, and the current document second, in the test body.
 * Results are read back from the document, from a fake form that stands for the dictionary window,
 * or from a recorder of message boxes.
 */
#include "AppTestSupport.h"
#include "DictFormTestSupport.h"
#include "DictionaryTestSupport.h"

#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryServices.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryParts.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <gtest/gtest.h>

namespace {

// The hooks, the service table and the document slots outlive a single test, so TearDown clears
// all three; otherwise one test's document or registrations could reach the next.
class DictionaryParts : public ::testing::Test {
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
        RuntimeDictionaryServices::Replace({});
    }
};

} // namespace

TEST_F(DictionaryParts, TheLowerLayersSeeTheCurrentDictionary)
{
    // Available reports the registration, the call itself reports the document: the hook is
    // already filled here, yet it answers false until a dictionary becomes current.
    EXPECT_TRUE(DictionaryHooks.DictionaryIsCurrent.Available());
    EXPECT_FALSE(DictionaryHooks.DictionaryIsCurrent());
    EXPECT_FALSE(DictionaryHooks.CurrentDictionaryHasEntry("Order"));
    EXPECT_EQ(RuntimeDictionaryServices::CurrentDictionary(), nullptr);

    TDataDoc doc("TDIC");
    TDDEntry *order = doc.AddEntry("Sales:Order");
    order->Composition = "Id + Lines";
    order->Definition = "An order.";
    // The name goes into slot 1 and the folder count is set to 1; NamespaceNames below then gives
    // exactly this one name.
    doc.fNamespaces[1].Name = "Sales";
    doc.fDefaults.NumberOfCodeFolders = 1;
    ASSERT_TRUE(doc.InitDocRef());
    EXPECT_TRUE(DictionaryHooks.DictionaryIsCurrent());
    EXPECT_TRUE(DictionaryHooks.CurrentDictionaryIsTeam());
    EXPECT_TRUE(DictionaryHooks.CurrentDictionaryHasEntry("sales:order"));

    TDataDoc *current = RuntimeDictionaryServices::CurrentDictionary();
    ASSERT_EQ(current, &doc);
    const std::int32_t id = RuntimeDictionaryServices::FindEntryID(current, "Sales:Order");
    EXPECT_EQ(id, order->ID);
    EXPECT_EQ(RuntimeDictionaryServices::EntryName(current, id), "Sales:Order");
    EXPECT_EQ(RuntimeDictionaryServices::EntryComposition(current, id), "Id + Lines");
    EXPECT_EQ(RuntimeDictionaryServices::EntryDefinition(current, id), "An order.");
    // One entry exists and 999 is not its ID, so the service answers with an empty text instead of
    // failing.
    EXPECT_EQ(RuntimeDictionaryServices::EntryDefinition(current, 999), "");
    EXPECT_EQ(RuntimeDictionaryServices::NamespaceNames(current), std::vector<std::string>{"Sales"});
    EXPECT_FALSE(RuntimeDictionaryServices::CaseSensitive(current));
}

TEST_F(DictionaryParts, TheFrameworkReachesTheDictionaryThroughItsInterface)
{
    apptest::BoxRecorder boxes;
    TDataDoc doc;
    ASSERT_TRUE(doc.InitDocRef());
    ASSERT_EQ(doc.DictionaryApi(), static_cast<DictionaryDocumentApi *>(&doc));
    // Id and Quantity get no Composition, which makes them the primitives that the expansions
    // below end in.
    TDDEntry *plain = doc.AddEntry("Id");
    doc.AddEntry("Order")->Composition = "*Id + Lines";
    doc.AddEntry("Lines")->Composition = "Quantity + Id";
    doc.AddEntry("Quantity");
    plain->Definition = "#GeneralDetails\rDescribe: the key\r##";

    std::vector<std::string> list;
    EXPECT_TRUE(ExpandEntryToPrimitives("Id", list));
    EXPECT_EQ(list, std::vector<std::string>{"Id"});
    // A Composition is read into its names, marks passed over, each primitive listed once.
    list.clear();
    // Order gives Id, then Lines, which expands to Quantity and Id again; the second Id is
    // dropped, so the list is Id, Quantity in the order of first meeting.
    EXPECT_TRUE(ExpandEntryToPrimitives("Order", list));
    EXPECT_EQ(list, (std::vector<std::string>{"Id", "Quantity"}));
    // Unlike the expansion, the makeup is one level deep and keeps the mark: "*Id + Lines" gives
    // "*", "Id", "Lines", with Lines left unexpanded.
    const EntryMakeup order = doc.EntryMakeupOf("ORDER");
    EXPECT_EQ(order.kind, EntryMakeup::Kind::Entry);
    EXPECT_EQ(order.names, (std::vector<std::string>{"*", "Id", "Lines"}));
    EXPECT_TRUE(boxes.seen.empty());

    // A name no entry has fails the expansion; a loop ends at the depth limit. What was collected
    // on the way stays.
    doc.AddEntry("Basket")->Composition = "Quantity + Ghost";
    list.clear();
    // Quantity is collected before Ghost is found to have no entry, so the caller gets false
    // together with a partly filled list.
    EXPECT_FALSE(ExpandEntryToPrimitives("Basket", list));
    EXPECT_EQ(list, std::vector<std::string>{"Quantity"});
    doc.AddEntry("Chain")->Composition = "Id + Chain";
    list.clear();
    // Chain names itself, so each level meets Id again without listing it twice. The failure is
    // reported by the return value alone: no box is shown and LastError stays 0.
    EXPECT_FALSE(ExpandEntryToPrimitives("Chain", list));
    EXPECT_EQ(list, std::vector<std::string>{"Id"});
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(LastError, 0);

    // The section's header and end mark are left out of the text; just the field line with its
    // line end remains.
    EXPECT_EQ(doc.EntryDetailsText("id"), "Describe: the key\r");
    EXPECT_EQ(doc.EntryMakeupOf("Ghost").kind, EntryMakeup::Kind::Undefined);
    std::string chosen;
    EXPECT_FALSE(PickDictionaryEntry(chosen));
    EXPECT_EQ(boxes.seen.size(), 1u) << "the entries dialog is not available yet";
}

TEST_F(DictionaryParts, ANewProjectSetsTheLanguageAndChecksOfItsDictionary)
{
    const struct {
        std::int16_t language;
        // These two are the inputs and the next two the expected results: in these rows the table
        // checks follow dataModels and the member checks follow classModels.
        bool dataModels, classModels;
        bool sqlChecks, memberChecks;
    } cases[] = {
        {8, true, true, true, true},      // data models switch the table checks on
        {11, false, false, false, false}, // no class models: no operation or attribute checks
        {3, false, true, false, true},
    };
    for (const auto &c : cases) {
        TDataDoc doc;
        ASSERT_TRUE(doc.InitDocRef());
        // The table checks start off and the member checks start on, so that the first row has to
        // switch the former on and the second row has to switch the latter off.
        doc.fDefaults.ErrRepeatingGroup = doc.fDefaults.ErrNoIdentifier = doc.fDefaults.ErrNoNonIdentifier = false;
        doc.fDefaults.ErrUndefinedOperation = doc.fDefaults.ErrUnreferencedOperation = true;
        doc.fDefaults.ErrUnreferencedAttribute = true;
        apptest::BoxRecorder boxes;
        doc.ConfigureNewDictionary(c.language, c.dataModels, c.classModels);
        SCOPED_TRACE(c.language);
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_EQ(doc.fDefaults.Language, c.language);
        EXPECT_EQ(doc.fDefaults.ErrRepeatingGroup, c.sqlChecks);
        EXPECT_EQ(doc.fDefaults.ErrNoIdentifier, c.sqlChecks);
        EXPECT_EQ(doc.fDefaults.ErrNoNonIdentifier, c.sqlChecks);
        EXPECT_EQ(doc.fDefaults.ErrUndefinedOperation, c.memberChecks);
        EXPECT_EQ(doc.fDefaults.ErrUnreferencedOperation, c.memberChecks);
        EXPECT_EQ(doc.fDefaults.ErrUnreferencedAttribute, c.memberChecks);
    }
}

TEST_F(DictionaryParts, AShapeRenamedOnADiagramRenamesItsEntry)
{
    // The form is declared before the document because the document is given a pointer to it;
    // locals are destroyed in reverse order, so the form outlives the document.
    dictformtest::FakeForm form;
    TDataDoc doc;
    doc.SetWindowApi(&form);
    ASSERT_TRUE(doc.InitDocRef());
    const std::int32_t orderID = doc.AddEntry("Order")->ID;
    doc.EntryAt(orderID)->Definition = "Placed by a customer.";
    doc.EntryAt(orderID)->Composition = "Id + Lines";
    const std::int32_t invoiceID = doc.AddEntry("Invoice")->ID;
    doc.EntryAt(invoiceID)->Composition = "Order + Total";
    // The window must already show Order before the rename; the checks of CurrentEntryID and
    // form.name further down depend on it.
    doc.GotoEntryByName("ORDER", "ORDER");
    ASSERT_EQ(form.name, "Order");

    DiagramEditServices &hooks = DiagramEditHooks;
    ASSERT_TRUE(hooks.RenameEntry.Available());
    // The last argument tells whether another shape still bears the old name. With false the old
    // entry goes, and FindEntryID answers 0, its value for a name not found.
    EXPECT_TRUE(hooks.RenameEntry("Order", "Purchase", false));
    EXPECT_EQ(doc.FindEntryID("Order"), 0) << "no other shape bears the old name";
    const TDDEntry *purchase = doc.EntryAt(doc.FindEntryID("Purchase"));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->Definition, "Placed by a customer.");
    EXPECT_EQ(purchase->Composition, "Id + Lines");
    EXPECT_EQ(doc.EntryAt(invoiceID)->Composition, "Purchase + Total") << "the texts follow the new name";
    EXPECT_EQ(doc.CurrentEntryID, purchase->ID);
    EXPECT_EQ(form.name, "Purchase") << "the window that showed the entry shows it under its new name";

    // Another shape still bears the old name: its entry stays beside the new one.
    EXPECT_TRUE(hooks.RenameEntry("Purchase", "Sale", true));
    EXPECT_NE(doc.FindEntryID("Purchase"), 0);
    ASSERT_NE(doc.FindEntryID("Sale"), 0);
    // The new entry beside the old one starts with the old one's Definition, not empty.
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("Sale"))->Definition, "Placed by a customer.");

    // An entry that already bears the new name stays as it is; the old one goes.
    EXPECT_TRUE(hooks.RenameEntry("Purchase", "Invoice", false));
    EXPECT_EQ(doc.FindEntryID("Purchase"), 0);
    // Comparing with the ID taken at the start shows that the existing Invoice was kept and not
    // replaced by the renamed entry.
    EXPECT_EQ(doc.FindEntryID("Invoice"), invoiceID);

    EXPECT_FALSE(hooks.RenameEntry("Nothing", "Else", false)) << "no entry of the old name";
}

TEST_F(DictionaryParts, AnEntryNamedFromADiagramIsShownInTheDictionaryWindow)
{
    dictformtest::FakeForm form;
    TDataDoc doc;
    doc.SetWindowApi(&form);
    ASSERT_TRUE(doc.InitDocRef());
    const std::int32_t id = doc.AddEntry("Order")->ID;
    doc.EntryAt(id)->Definition = "Placed by a customer.";
    // The hook gets just a name: it finds the entry in the current dictionary, makes it the
    // current entry and passes its name and texts to the form set by SetWindowApi.
    DiagramEditHooks.SelectAndShowEntry("Order");
    EXPECT_EQ(doc.CurrentEntryID, id) << "found by its name in a dictionary that ignores case";
    EXPECT_EQ(form.name, "Order");
    EXPECT_EQ(form.texts.Definition, "Placed by a customer.");
}
