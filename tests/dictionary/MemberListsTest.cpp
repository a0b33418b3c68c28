/*
 * Checks the text handling behind member lists: names are parsed out of a class's composition and
 * definition strings, and members are added, re-marked or removed inside a TDDEntry. The parsers
 * take a plain string and return the names in text order, while the editing calls are judged by
 * the exact text they leave in the entry. Composition members are joined by " +" and a carriage
 * return, so the expected strings also fix where joiners go. The last test settles which
 * compositions count as complex.
 */
#include "dictionary/composition/MemberLists.h"
#include "dictionary/model/TDDEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Holds both kinds of member: the $ makes Size and Count properties, so they must be missing from
// the attribute lists, and Key and Ref from the property lists.
const std::string kClassComposition = "* Key +\r@ Other'Ref +\rShape$Size +\rShape$Count";
const std::string kClassDefinition = "Open(a, b)\rClose\rShape-Changed";

TEST(MemberLists, AttributesAndPropertiesOfAComposition)
{
    // The first flag returns a mark as an item of its own before its name, and the second keeps
    // the qualifier in front of the apostrophe.
    EXPECT_EQ(ParseAttributeNames(kClassComposition, false, false), (Names{"Key", "Ref"}));
    EXPECT_EQ(ParseAttributeNames(kClassComposition, false, true), (Names{"Key", "Other'Ref"}));
    EXPECT_EQ(ParseAttributeNames(kClassComposition, true, false), (Names{"*", "Key", "@", "Ref"}));
    EXPECT_EQ(ParseAttributeNames(kClassComposition, true, true), (Names{"*", "Key", "@", "Other'Ref"}));
    EXPECT_EQ(ParsePropertyNames(kClassComposition, false), (Names{"Size", "Count"}));
    EXPECT_EQ(ParsePropertyNames(kClassComposition, true), (Names{"Shape$Size", "Shape$Count"}));

    // A text of a single character yields no names, although the one-letter B at the end of a
    // longer text below is accepted.
    EXPECT_TRUE(ParseAttributeNames("A", true, true).empty());
    // Parts marked ^, ! or & are left out, and a note in angle brackets is dropped from the name
    // it precedes.
    EXPECT_EQ(ParseAttributeNames("^Base + Name", true, true), Names{"Name"});
    EXPECT_EQ(ParseAttributeNames("!Face + &Peer + <note> Name", false, false), Names{"Name"});
    // Lenient reading takes what the strict parser would refuse.
    EXPECT_EQ(ParseAttributeNames("Odd;Name + B", false, true), (Names{"Odd;Name", "B"}));
}

TEST(MemberLists, OperationsAndEventsOfADefinition)
{
    EXPECT_EQ(ParseOperationNames(kClassDefinition, false), (Names{"Open", "Close"}));
    EXPECT_EQ(ParseOperationNames(kClassDefinition, true), (Names{"Open", "Close"}));
    EXPECT_EQ(ParseEventNames(kClassDefinition, false), Names{"Changed"});
    EXPECT_EQ(ParseEventNames(kClassDefinition, true), Names{"Shape-Changed"});
    // The line starting with # ends the operations, so Text is not taken for one.
    EXPECT_EQ(ParseOperationNames("Shape.Open\rShape.Close\r#Notes\rText\r##", false), (Names{"Open", "Close"}));
    EXPECT_EQ(ParseOperationNames("Open(a, b)\nClose(c)\r\nSave", false), (Names{"Open", "Close", "Save"}));
    EXPECT_EQ(ParseOperationNames("Shape.Open\rShape.Close\r#Notes\rText\r##", true),
              (Names{"Shape.Open", "Shape.Close"}));
}

TEST(MemberLists, BadOperationNames)
{
    // A bad name leaves a placeholder in its position and parsing goes on, so Save is still third.
    EXPECT_EQ(ParseOperationNames("Open\r;Close\rSave", false), (Names{"Open", "??BadName??", "Save"}));
    EXPECT_EQ(ParseOperationNames(std::string(201, 'o') + "\rSave", false), (Names{"??BadName??", "Save"}));
    // 200 characters is the longest operation name accepted; the 201 above already give the
    // placeholder.
    EXPECT_EQ(ParseOperationNames(std::string(200, 'o') + "\rSave", false), (Names{std::string(200, 'o'), "Save"}));
    // Events differ from operations here: the bad line ends the list, so C-Done is not returned.
    EXPECT_EQ(ParseEventNames("C-Fired\r=\rC-Done", true), (Names{"C-Fired", "??BadName??"}));
}

TEST(MemberLists, SplitNameList)
{
    EXPECT_EQ(SplitNameList("Alpha\r\rBeta # Gamma"), (Names{"Alpha", "Beta "}));
    // Overlong names are cut to 200 characters here instead of being replaced by a placeholder.
    EXPECT_EQ(SplitNameList("One\r\nTwo\r" + std::string(250, 'x')), (Names{"One", "Two", std::string(200, 'x')}));
    EXPECT_TRUE(SplitNameList("").empty());
    EXPECT_TRUE(SplitNameList("#Alpha").empty());
}

TEST(MemberLists, AddingAMember)
{
    TDDEntry withProperties;
    withProperties.Composition = kClassComposition;
    withProperties.CompositionNames = std::make_unique<std::vector<std::string>>();
    // The new attribute goes after the last attribute and before the first property, and takes
    // over the joiner that leads on to Shape$Size.
    AddMemberToComposition(withProperties, "@", "Weight");
    EXPECT_EQ(withProperties.Composition, "* Key +\r@ Other'Ref +\r@Weight +\rShape$Size +\rShape$Count");
    EXPECT_FALSE(withProperties.CompositionNamesValid());

    TDDEntry plain;
    plain.Composition = "* Key";
    AddMemberToComposition(plain, "@", "Weight");
    EXPECT_EQ(plain.Composition, "* Key +\r@Weight");

    TDDEntry empty;
    AddMemberToComposition(empty, "", "First");
    EXPECT_EQ(empty.Composition, "First");
    AppendCompositionLine(empty, "*", "Second");
    EXPECT_EQ(empty.Composition, "First +\r*Second");
}

TEST(MemberLists, RemovingNamesAndChangingMarks)
{
    TDDEntry entry;
    entry.Composition = "*Key + Other";
    // The old mark goes with the name, and the new mark plus the last argument take its place:
    // *Key becomes @Key.
    EXPECT_TRUE(RemoveNameFromComposition(entry, "Key", "@", false, true, "Key"));
    EXPECT_EQ(entry.Composition, "@Key + Other");
    // The fourth argument only tests for the name and the fifth makes the match case-sensitive, so
    // "other" finds Other here but not in the next call.
    EXPECT_TRUE(RemoveNameFromComposition(entry, "other", "", true, false, ""));
    EXPECT_FALSE(RemoveNameFromComposition(entry, "other", "", true, true, ""));
    EXPECT_EQ(entry.Composition, "@Key + Other"); // testing changes nothing
    EXPECT_TRUE(RemoveNameFromComposition(entry, "Key", "", false, true, ""));
    EXPECT_EQ(entry.Composition, "Other");
    EXPECT_FALSE(RemoveNameFromComposition(entry, "Oth", "", false, true, "")); // whole words only

    TDDEntry item;
    item.Definition = "Open\rClose\r#Notes\r##";
    EXPECT_TRUE(RemoveItemFromEntryText(item, true, "Close", true, true));
    // Succeeds only because the call before it was a test and left Close in the text.
    EXPECT_TRUE(RemoveItemFromEntryText(item, true, "Close", false, true));
    EXPECT_EQ(item.Definition.find("Close"), std::string::npos);
    EXPECT_FALSE(RemoveItemFromEntryText(item, false, "Close", false, true));
}

TEST(MemberLists, ComplexAgainstPlainCompositions)
{
    struct Case {
        const char *text;
        bool complex;
    };
    // Brackets, bars and a line break without a joining + make a composition complex; marks, a
    // trailing # and a final line break do not.
    for (const Case &c : {Case{"", false}, Case{"A +\rB", false}, Case{"A\rB", true}, Case{"{ A }", true},
                          Case{"*A +\r@B +\r^C!D&E #", false}, Case{"A +\rB\r", false}, Case{"A <x>", true},
                          Case{"[A | B]", true}, Case{"(A, B)", true}, Case{"A +\rB\r\n", false}}) {
        TDDEntry entry;
        entry.Composition = c.text;
        EXPECT_EQ(IsComplexComposition(entry), c.complex) << c.text;
    }
}

} // namespace
