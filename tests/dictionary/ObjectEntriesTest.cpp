/*
 * Diagram objects are turned into dictionary entries here, and the tests check which definitions
 * and references result. Most of the work goes through define, which calls DefineObjectEntry and
 * hands back the entry's ID; the tests then read the entry, its references and LastError. Further
 * tests cover reference matching, requirement names and jumps by name directly. The fixture's
 * document list has to be in place first, because an object from a file outside it is refused.
 */
#include "DictFormTestSupport.h"

#include "dictionary/composition/PhysicalNames.h"

#include <gtest/gtest.h>

namespace objectentriestest {

using dictformtest::DictFormFixture;

class ObjectEntries : public DictFormFixture {
protected:
    void SetUp() override
    {
        DictFormFixture::SetUp();
        // The order fixes the document numbers that references use: Shop.erd is 1 and Shop.obj is
        // 2.
        doc->fDocumentReferences.push_back({"Shop.erd", "MERD"});
        doc->fDocumentReferences.push_back({"Shop.obj", "MOBJ"});
        // The list was changed directly, so the dictionary has to be told about it.
        doc->DocumentReferencesChanged();
    }

    // Defines an object and returns its entry ID, or 0 when refused. The ID starts at -1 so that a
    // 0 must come from the call, and LastError is cleared so that a code read afterwards belongs
    // to this call.
    std::int32_t define(const std::string &name, std::int16_t kind, const std::string &file = "Shop.erd",
                        const std::string &target = "Main")
    {
        std::int32_t id = -1;
        LastError = 0;
        doc->DefineObjectEntry(name, kind, target, file, id, false);
        return id;
    }

    std::int64_t referenceCount(std::int32_t id) { return entryrefs::Count(doc->EntryAt(id)->References, true); }
};

TEST_F(ObjectEntries, AnEntityGetsItsSQLDetailsAndOneReference)
{
    const std::int32_t id = define("Customer", 13);
    ASSERT_NE(id, 0);
    const TDDEntry *e = doc->EntryAt(id);
    // Lines in a definition end in a carriage return. The section opens with its own name after
    // "#" and closes with "##".
    EXPECT_EQ(e->Definition, "#SQLDetails\rPhysical: " + GetPhysicalName(*doc, "Customer") + "\r##");
    EXPECT_EQ(e->Type, static_cast<std::int32_t>(entrykind::Entity));
    ASSERT_EQ(referenceCount(id), 1);
    const auto reference = entryrefs::GetEntryReference(e->References, 1);
    EXPECT_EQ(reference.ReferenceID, 1);
    EXPECT_EQ(reference.ObjectType, 13);
    EXPECT_EQ(reference.TargetString, "Main");

    // Twice: no second reference.
    EXPECT_EQ(define("customer", 13), id);
    EXPECT_EQ(referenceCount(id), 1);
    EXPECT_EQ(doc->fState.NumberOfEntries, 1);
}

TEST_F(ObjectEntries, RefusalsLeaveTheEntriesAlone)
{
    EXPECT_EQ(define("Thing", 13, "Other.erd"), 0);
    // The code tells the reasons apart: 231 for a file missing from the document list, 55 for an
    // empty name and 16 for a protected dictionary.
    EXPECT_EQ(LastError, 231);
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
    EXPECT_EQ(define("", 13), 0);
    EXPECT_EQ(LastError, 55);
    doc->fState.isProtected = true;
    EXPECT_EQ(define("Thing", 13), 0);
    EXPECT_EQ(LastError, 16);
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
    // LastError is global, so the refusal's code is cleared before another test runs.
    LastError = 0;
}

TEST_F(ObjectEntries, OperationAndEventMembersAreListedInTheirClass)
{
    add("Order", entrykind::Class, "ship");
    const std::int32_t member = define("Order.create", 103, "Shop.obj");
    ASSERT_NE(member, 0);
    // The member goes on a line of its own after the class's text, and a closing "#" line follows
    // the list.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition, "ship\rOrder.create\r#");
    EXPECT_TRUE(doc->HasEntryReference(doc->EntryAt(member)->References, 0, 103, {}));

    define("Order-placed", 19, "Shop.obj");
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition, "ship\rOrder.create\rOrder-placed\r#");
    define("Order-shipped", 19, "Shop.obj");
    // In front of the first event line.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition,
              "ship\rOrder.create\rOrder-shipped\rOrder-placed\r#");
    // Defining the same event again must not list it twice or move it.
    define("Order-placed", 19, "Shop.obj");
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition,
              "ship\rOrder.create\rOrder-shipped\rOrder-placed\r#");
    // A member by its name alone (kind 0) is still an operation.
    const std::int32_t byName = define("Order.cancel", 0, "Shop.obj");
    EXPECT_TRUE(doc->HasEntryReference(doc->EntryAt(byName)->References, 0, 103, {}));
}

TEST_F(ObjectEntries, AnObjectIsAClassUnlessItIsAFormAlready)
{
    const std::int32_t object = define("Clerk", 30, "Shop.obj");
    EXPECT_TRUE(doc->HasEntryReference(doc->EntryAt(object)->References, 0, 102, {}));

    TDDEntry *window = add("Window");
    // The existing reference of kind 109 keeps the class reference 102 from being added, while the
    // reference to the object itself, document 2 and kind 30, is still made.
    doc->AddEntryReference(*window, 0, 109, {});
    define("Window", 30, "Shop.obj");
    EXPECT_FALSE(doc->HasEntryReference(window->References, 0, 102, {}));
    EXPECT_TRUE(doc->HasEntryReference(window->References, 2, 30, "Main"));
}

TEST_F(ObjectEntries, ReferenceMatchingRules)
{
    TDDEntry *e = add("Thing");
    doc->AddEntryReference(*e, 3, 33, "Chart");
    doc->AddEntryReference(*e, 4, 13, {});
    // A stored kind 33 also answers a search for kind 2, as 13 does for 102 below. Document 0 and
    // an empty target in the search match whatever is stored, and a stored empty target accepts
    // "Any".
    EXPECT_TRUE(doc->HasEntryReference(e->References, 3, 2, "Chart"));
    EXPECT_TRUE(doc->HasEntryReference(e->References, 0, 33, {}));
    EXPECT_FALSE(doc->HasEntryReference(e->References, 3, 2, "Other"));
    EXPECT_TRUE(doc->HasEntryReference(e->References, 4, 102, "Any"));
    EXPECT_FALSE(doc->HasEntryReference(e->References, 5, 13, {}));
    EXPECT_FALSE(doc->HasEntryReference(TypedBlock(), 0, 13, {}));
}

TEST_F(ObjectEntries, RequirementMembersGoByTheirNames)
{
    TDictDoc requirement("MRQT");
    TDDEntry *owner = requirement.AddEntry("REQ1");
    TDDEntry *member = requirement.AddEntry("REQ1.2");
    TDDEntry *other = requirement.AddEntry("REQ10");
    // Membership is read from the names alone, with no reference stored: "REQ1.2" belongs to
    // "REQ1", while "REQ10" has no members.
    EXPECT_TRUE(requirement.HasMemberEntries(*owner));
    EXPECT_FALSE(requirement.HasMemberEntries(*member));
    EXPECT_FALSE(requirement.HasMemberEntries(*other));
    EXPECT_TRUE(requirement.IsMemberEntry(*member));
    EXPECT_FALSE(requirement.IsMemberEntry(*owner));
}

TEST_F(ObjectEntries, GotoEntryByNameLoadsOneAndSelectsAnother)
{
    add("Alpha");
    add("Beta");
    // The first name is loaded into the form and the second becomes the selection. Both are found
    // in any case, and the form shows the stored spelling. Loading does not count as an edit, so
    // saving stays disabled.
    doc->GotoEntryByName("ALPHA", "BETA");
    EXPECT_EQ(form.name, "Alpha");
    EXPECT_EQ(doc->SelectedIDs(), std::vector<std::int32_t>{doc->FindEntryID("Beta")});
    EXPECT_FALSE(form.saveEnabled);
    // An unknown name switches to new entry mode, and the empty second name leaves nothing
    // selected.
    doc->GotoEntryByName("GAMMA", "");
    EXPECT_TRUE(doc->NewEntryMode);
    EXPECT_FALSE(doc->HasSelection);
}

} // namespace objectentriestest
