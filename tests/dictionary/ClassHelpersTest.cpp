/*
 * Exercises the class helpers on a small in-memory dictionary: inherited operation lists, mark
 * lists and their referrers, inner classes, visibility prefixes, package names and unique class
 * names. Each test adds entries to the fixture's own document and mostly compares whole lists, so
 * the order of the results counts as much as their content. The two helpers that fill a combo box
 * are given no document, so their tests call InitDocRef before using them. CurrentLanguage and the
 * document slots are global state, which the fixture resets before and after each test.
 */
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/composition/ClassHelpers.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/details/EntryDetails.h"
#include "platform/CodePage.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

class ClassHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDocumentSlots();
        CurrentLanguage = 1;
    }
    void TearDown() override
    {
        ResetDocumentSlots();
        CurrentLanguage = 1;
    }

    // Fields are written directly, so a new entry's Composition stays unparsed until something
    // asks for its names; MarkListsAndReferrers depends on that.
    TDDEntry *add(const std::string &name, std::uint32_t type, const std::string &composition = {},
                  const std::string &definition = {})
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(type);
        e->Composition = composition;
        e->Definition = definition;
        return e;
    }

    TDataDoc doc;
};

TEST_F(ClassHelpers, InheritedOperationsThroughAnInterface)
{
    // Lines are separated by \r. "A.Open(x)" is listed without its parameters, "A-Changed" belongs
    // to the other list, and the #Notes section up to ## gives no names.
    TDDEntry *a = add("A", entrykind::Interface, {}, "A.Open(x)\rA.Close\rA-Changed\r#Notes\r##");
    TDDEntry *b = add("B", entrykind::Class, "^A + Size", "B.Own");
    // The flag picks the separator: true collects the names with a dot, false those with a minus.
    // The interface's "Add All" item leads both lists.
    EXPECT_EQ(InheritedOperationNames(doc, b->ID, true), (Names{"A (Add All Operations)", "A.Open", "A.Close"}));
    EXPECT_EQ(InheritedOperationNames(doc, b->ID, false), (Names{"A (Add All Operations)", "A-Changed"}));
    // A marks no base, and an entry's own operations are not inherited ones, so the list is empty.
    EXPECT_TRUE(InheritedOperationNames(doc, a->ID, true).empty());

    // A base's own bases come first; a plain class gives no "Add All" item.
    TDDEntry *c = add("C", entrykind::Class, "!B", "C.Run");
    EXPECT_EQ(InheritedOperationNames(doc, c->ID, true),
              (Names{"A (Add All Operations)", "A.Open", "A.Close", "B.Own"}));
}

TEST_F(ClassHelpers, ACircleOfMarksEnds)
{
    // Starting at P, the walk reaches Q, then R through Q's first mark. R points back to Q and Q
    // to P, both already visited, so the walk unwinds: R.Gamma first, then Q.Beta. P.Alpha is P's
    // own and stays out.
    TDDEntry *p = add("P", entrykind::Class, "^Q", "P.Alpha");
    add("Q", entrykind::Class, "^R + ^P", "Q.Beta");
    add("R", entrykind::Class, "!Q", "R.Gamma");
    EXPECT_EQ(InheritedOperationNames(doc, p->ID, true), (Names{"R.Gamma", "Q.Beta"}));
}

TEST_F(ClassHelpers, TheComboKeepsItsItemsAndSorts)
{
    add("A", entrykind::Interface, {}, "A.zeta\rA.Alpha");
    TDDEntry *b = add("B", entrykind::Class, "^A");
    ASSERT_TRUE(doc.InitDocRef());
    QComboBox combo;
    // Put in before the fill to show that inherited names join the existing items instead of
    // replacing them.
    combo.addItem(QStringLiteral("B.mine"));
    FillInheritedOperationCombo(&combo, b->ID, true);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    // The definition lists zeta before Alpha, so this order can come only from sorting.
    EXPECT_EQ(items, (QStringList{"A (Add All Operations)", "A.Alpha", "A.zeta", "B.mine"}));
}

TEST_F(ClassHelpers, MarkListsAndReferrers)
{
    TDDEntry *base = add("Base", entrykind::Class);
    // One name or more for each mark; Size has no mark and so belongs to none of the three lists.
    TDDEntry *derived = add("Derived", entrykind::Class, "^Base + !Face + &Peer + ^Other + Size");
    // Written in lower case on purpose: the referrer search must still match it to Base.
    TDDEntry *twice = add("Twice", entrykind::Interface, "!base + Name");
    TDDEntry *unparsed = add("Unparsed", entrykind::Class, "^Base");
    TDDEntry *notClass = add("Table", entrykind::Entity, "^Base");
    EXPECT_EQ(ListCaretNames(doc, derived->ID), (Names{"Base", "Other"}));
    EXPECT_EQ(ListExclamationNames(doc, derived->ID), Names{"Face"});
    EXPECT_EQ(ListAmpersandNames(doc, derived->ID), Names{"Peer"});
    // An ID that belongs to no entry gives an empty list, not a failure.
    EXPECT_TRUE(ListCaretNames(doc, 999).empty());

    // Only entries whose Composition was parsed since it was read are looked at.
    EXPECT_TRUE(FindCaretReferrers(doc, base->ID).empty());
    // Table is parsed here too, so its absence from the results below comes from its Entity kind
    // and not from a missing parse. Unparsed is left out until later.
    for (TDDEntry *e : {derived, twice, notClass})
        CachedCompositionNames(doc, *e);
    EXPECT_EQ(FindCaretReferrers(doc, base->ID), Names{"Derived"});
    EXPECT_EQ(FindExclamationReferrers(doc, base->ID), Names{"Twice"});
    EXPECT_TRUE(FindAmpersandReferrers(doc, base->ID).empty());
    // Covers the marks together: Derived names Base with ^, Twice with !.
    EXPECT_EQ(FindClassesNaming(doc, base->ID), (std::vector<std::int32_t>{derived->ID, twice->ID}));
    CachedCompositionNames(doc, *unparsed);
    // Derived, Twice and now Unparsed make three; Table still does not count.
    EXPECT_EQ(FindClassesNaming(doc, base->ID).size(), 3u);
}

TEST_F(ClassHelpers, InnerClassesAndVisibility)
{
    TDDEntry *outer = add("Outer", entrykind::Class, "Outer'Node + Outer'Count + Outer'Shape");
    TDDEntry *node = add("Outer'Node", entrykind::Attribute);
    TDDEntry *count = add("Outer'Count", entrykind::Attribute);
    TDDEntry *shape = add("Outer'Shape", entrykind::Attribute);
    // The value under detail 41 decides what is listed: innerclass and innerinterface count, int
    // does not. In the result the apostrophe becomes an underscore, so Outer'Node reads
    // Outer_Node.
    SetEntryDetailValue(doc, node->ID, 41, "innerclass");
    SetEntryDetailValue(doc, count->ID, 41, "int");
    SetEntryDetailValue(doc, shape->ID, 41, "innerinterface");
    SetEntryDetailValue(doc, count->ID, 62, "Private");
    ParseEntryDetails(doc, outer->ID);
    // A marker in the buffers filled for Outer. The helpers below read details of other entries,
    // and the marker would be lost if they left those entries' values behind.
    doc.fDetailBuffers.General[1] = "kept";
    EXPECT_EQ(ListInnerClassNames(doc, outer->ID), (Names{"Outer_Node", "Outer_Shape"}));
    EXPECT_EQ(PrefixByVisibility(doc, count->ID, "n"), "-n");
    // Node has no visibility detail, and that gives a plus.
    EXPECT_EQ(PrefixByVisibility(doc, node->ID, "n"), "+n");
    EXPECT_EQ(doc.fDetailBuffers.General[1], "kept"); // the open entry's buffers survive
}

TEST_F(ClassHelpers, PackageNamesForAda)
{
    CurrentLanguage = 6; // the package names are Ada details
    TDDEntry *account = add("Account", entrykind::Class);
    TDDEntry *ledger = add("Ledger", entrykind::Class);
    SetEntryDetailValue(doc, account->ID, 56, "Bank.Accounts");
    SetEntryDetailValue(doc, ledger->ID, 56, "Bank.Ledger");
    SetEntryDetailValue(doc, ledger->ID, 62, "Private");
    ASSERT_TRUE(doc.InitDocRef());
    QComboBox combo;
    // setEditText works only on an editable combo box, and the second half of the test relies on
    // it.
    combo.setEditable(true);
    FillPackageNameCombo(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("+Bank.Accounts"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("-Bank.Ledger"));

    combo.setEditText(QStringLiteral("-Bank.Ledger"));
    CurrentLanguage = 1;
    EXPECT_FALSE(PackageComboToClassName(&combo)); // not Ada
    CurrentLanguage = 6;
    EXPECT_TRUE(PackageComboToClassName(&combo));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ledger"));
    // The same package without its leading sign is not recognised.
    combo.setEditText(QStringLiteral("Bank.Ledger"));
    EXPECT_FALSE(PackageComboToClassName(&combo));
}

TEST_F(ClassHelpers, UniqueClassNamesAgainstEntriesAndOpenDiagrams)
{
    add("Account", entrykind::Attribute);
    // The part before the last dot is dropped. "Account" is taken even though the entry is an
    // attribute, so a 1 is appended.
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg.Account", {}), "Account1");

    diagramtest::TestDiagramDoc diagram;
    // The shape's name is in capitals, yet it blocks Account1, so the next free name is Account2.
    ASSERT_NE(diagramtest::AddShape(diagram, 9, "ACCOUNT1"), nullptr);
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg.Account", {&diagram}), "Account2");
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg.Other", {&diagram}), "Other");

    // A class that already stands for the qualified name is taken as it is.
    TDDEntry *mapped = add("Mapped", entrykind::Class);
    SetEntryDetailValue(doc, mapped->ID, 56, "pkg.Mapped");
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg.Mapped", {}), "Mapped");
    // Mapped stands for pkg.Mapped, not other.Mapped, so here the name counts as taken and gets a
    // number.
    EXPECT_EQ(MakeUniqueClassName(doc, "other.Mapped", {}), "Mapped1");

    const std::string longName(100, 'L');
    // The 100 characters are cut to 87. Once that name exists, the number goes after the cut,
    // which makes 88 characters in the next result.
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg." + longName, {}), std::string(87, 'L'));
    add(std::string(87, 'L'), entrykind::Class);
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg." + longName, {}), std::string(87, 'L') + "1");
    // Characters that do not fit in a class name, here the space and the exclamation mark, are
    // dropped rather than replaced.
    EXPECT_EQ(MakeUniqueClassName(doc, "pkg.Bad Name!", {}), "BadName");
}

} // namespace
