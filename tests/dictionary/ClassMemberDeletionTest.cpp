/*
 * Runs the delete command on classes and their members, then checks the slots for inheritance
 * windows and the loading of an entry into the form. The deletion tests add entries, build a
 * selection, call DoEntryCommand and look at the message boxes shown and the entries left.
 * ConfirmDeletes is switched off in them, so the boxes they count come from the handling of
 * members.
 */
#include "DictFormTestSupport.h"

#include <gtest/gtest.h>

namespace classmemberdeletiontest {

using dictformtest::DictFormFixture;

class InheritanceWindow : public DictionaryInheritanceWindowApi {
public:
    // Counting the calls lets a test see which windows the document notified.
    void UpdateClassList() override { ++updates; }
    int updates = 0;
};

class ClassMemberDeletion : public DictFormFixture {
protected:
    // Replaces the whole selection. The flags are updated last, once the chain is complete, and
    // the names must already be entries because their IDs are looked up here.
    void select(std::initializer_list<const char *> names)
    {
        doc->ClearSelectionChain();
        for (const char *name : names)
            doc->AddToSelection(doc->FindEntryID(name));
        doc->UpdateSelectionFlags();
    }
};

TEST_F(ClassMemberDeletion, DeletingAClassTakesItsMembers)
{
    doc->fState.ConfirmDeletes = false;
    // Definition comes before Composition in this call: "print" is an operation line, "date" an
    // attribute.
    add("Order", entrykind::Class, "print\r#", "date");
    add("Order'date", entrykind::Attribute);
    // Begins with "Order" but has no apostrophe or dot after it, so it is no member and must
    // survive.
    add("OrderLine", entrykind::Class);
    add("Order.print", entrykind::Operation);
    select({"Order"});
    DoEntryCommand(*doc, kEntryDeleteCommand);
    // One question covers both members, the attribute and the operation. No answer is scripted
    // here, and the members go with the class.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Order"), std::string::npos);
    EXPECT_EQ(doc->FindEntryID("Order"), 0);
    EXPECT_EQ(doc->FindEntryID("Order'date"), 0);
    EXPECT_EQ(doc->FindEntryID("Order.print"), 0);
    EXPECT_NE(doc->FindEntryID("OrderLine"), 0);
    EXPECT_TRUE(doc->EntryTreeIsSound());
}

TEST_F(ClassMemberDeletion, CaseRuleAndTheLastMember)
{
    doc->fState.ConfirmDeletes = false;
    add("order", entrykind::Class);
    add("ORDER'date", entrykind::Attribute);
    select({"order"});
    // With No scripted, the member stays while the class itself is still deleted.
    answers = {BoxAnswer::No};
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_NE(doc->FindEntryID("ORDER'date"), 0);
    EXPECT_EQ(doc->FindEntryID("order"), 0);

    add("Cart", entrykind::Class);
    add("Cart'total", entrykind::Attribute); // the highest ID
    select({"Cart"});
    // Cleared so that the count below covers the deletion of Cart alone.
    boxes.clear();
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(doc->FindEntryID("Cart'total"), 0);
}

TEST_F(ClassMemberDeletion, DeletingAMemberEditsItsClass)
{
    doc->fState.ConfirmDeletes = false;
    add("Order", entrykind::Class, "print\r#", "date +\rtotal");
    add("Order'date", entrykind::Attribute);
    add("Order.print", entrykind::Operation);
    select({"Order'date"});
    DoEntryCommand(*doc, kEntryDeleteCommand);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Order'date"), std::string::npos) << boxes[0];
    // Deleting the attribute also takes its name out of the class's Composition; otherwise the
    // class would list an entry that no longer exists.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Composition.find("date"), std::string::npos);

    select({"Order.print"});
    DoEntryCommand(*doc, kEntryDeleteCommand);
    // For an operation the edit goes to the class's Definition instead.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition.find("print"), std::string::npos);
}

TEST_F(ClassMemberDeletion, AMemberDeletedWithItsClassAsksNothingAboutIt)
{
    doc->fState.ConfirmDeletes = false;
    add("Order", entrykind::Class, {}, "date");
    add("Order'date", entrykind::Attribute);
    // The member comes first in the selection, before its class. Since both go, there is no class
    // left to edit and nothing to ask.
    select({"Order'date", "Order"});
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
}

TEST_F(ClassMemberDeletion, AComplexCompositionRefusesTheDeletion)
{
    doc->fState.ConfirmDeletes = false;
    // The choice in square brackets makes this Composition too complex to edit, even though "date"
    // stands outside it.
    add("Order", entrykind::Class, {}, "date + [ cash | card ]");
    add("Order'date", entrykind::Attribute);
    select({"Order'date"});
    DoEntryCommand(*doc, kEntryDeleteCommand);
    // The first box is the usual question about the member, the second the refusal. The
    // Composition must then be exactly as before.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("attribute deletion is not supported"), std::string::npos) << boxes[1];
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Composition, "date + [ cash | card ]");
    // The conversion asks nothing.
    ConversionInProgress = true;
    add("Cart", entrykind::Class, {}, "total");
    add("Cart'total", entrykind::Attribute);
    select({"Cart'total"});
    boxes.clear();
    DoEntryCommand(*doc, kEntryDeleteCommand);
    EXPECT_TRUE(boxes.empty());
    // Skipping the question does not skip the edit: the name is still removed from the class.
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Cart"))->Composition.find("total"), std::string::npos);
}

TEST_F(ClassMemberDeletion, TenInheritanceWindowsAtMost)
{
    // One window more than there are slots; the spare, at index 10, is used for the refused
    // attempts and the final reuse.
    std::vector<InheritanceWindow> windows(11);
    for (int i = 0; i < 10; ++i) {
        const std::int32_t slot = doc->FreeInheritanceSlot();
        // Slots count from 1, so window i sits in slot i + 1, and 0 is left to mean that none is
        // free.
        EXPECT_EQ(slot, i + 1);
        EXPECT_TRUE(doc->TakeInheritanceSlot(slot, &windows[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(doc->FreeInheritanceSlot(), 0);
    // Slot 11 is out of range, and slot 3 already holds a window; both are refused.
    EXPECT_FALSE(doc->TakeInheritanceSlot(11, &windows[10]));
    EXPECT_FALSE(doc->TakeInheritanceSlot(3, &windows[10]));
    // A change to the document reaches the registered windows, checked here on the first and the
    // last.
    doc->BumpChangeCount();
    EXPECT_EQ(windows[0].updates, 1);
    EXPECT_EQ(windows[9].updates, 1);
    // Window index 3 was in slot 4, so that is the slot offered again.
    doc->ForgetInheritanceWindow(&windows[3]);
    EXPECT_EQ(doc->FreeInheritanceSlot(), 4);
    EXPECT_TRUE(doc->TakeInheritanceSlot(4, &windows[10]));
}

TEST_F(ClassMemberDeletion, LoadingAnEntryFillsTheForm)
{
    TDDEntry *e = add("Order", entrykind::Class, "ship\r#", "date");
    // Object type 102 shows up as CLASS in the references text checked below.
    doc->AddEntryReference(*e, 0, 102, {});
    load("Order");
    EXPECT_EQ(form.name, "Order");
    // The entry stores \r alone, while the form's text gets \r\n.
    EXPECT_EQ(form.texts.Definition, "ship\r\n#");
    EXPECT_EQ(form.texts.Composition, "date");
    EXPECT_NE(form.texts.References.find("CLASS"), std::string::npos) << form.texts.References;
    EXPECT_EQ(form.history, std::vector<std::string>{"Order"});
    EXPECT_TRUE(form.deleteEnabled);
    // Filling the form must not look like an edit by the user.
    EXPECT_FALSE(doc->EntryEditPending);
}

} // namespace classmemberdeletiontest
