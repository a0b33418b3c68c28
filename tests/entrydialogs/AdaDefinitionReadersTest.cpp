// The readers and builders behind "Build Data Type" and "Build Subprogram Arguments": every
// definition the builders make reads back into the same page, and what cannot be read stops the
// reader with what it had.

#include "entrydialogs/ada/AdaArgumentList.h"
#include "entrydialogs/ada/AdaTypeDefinition.h"

#include <gtest/gtest.h>

namespace ada_definition_readers_test {

// The text is compared with the rebuilt definition too, so it has to be exactly what the builder
// writes, down to the carriage returns, tabs and blanks.
struct TypeCase {
    const char *name;
    const char *text;
    AdaTypeDefinition expected;
};

// Leaves Page at its default, unlike record and array, which set theirs.
AdaTypeDefinition simple(AdaSimpleKind kind, std::string subType = {}, std::vector<std::string> items = {})
{
    AdaTypeDefinition d;
    d.Kind = kind;
    d.SubType = std::move(subType);
    d.Enumeration = std::move(items);
    return d;
}

// Takes the definition by value and hands it back, so it can wrap a call of simple. The four
// strings have the same type, so swapping two of them still compiles: the order is delta, digits,
// range, mod.
AdaTypeDefinition withValues(AdaTypeDefinition d, std::string delta, std::string digits, std::string range,
                             std::string mod)
{
    d.Delta = std::move(delta);
    d.Digits = std::move(digits);
    d.Range = std::move(range);
    d.Mod = std::move(mod);
    return d;
}

AdaTypeDefinition record(AdaPrivacy privacy, std::vector<AdaRecordRow> discriminants,
                         std::vector<AdaRecordRow> components)
{
    AdaTypeDefinition d;
    d.Page = AdaTypePage::Record;
    d.RecordPrivacy = privacy;
    d.Discriminants = std::move(discriminants);
    d.Components = std::move(components);
    return d;
}

AdaTypeDefinition array(AdaPrivacy privacy, std::vector<AdaIndexRow> indexes, std::string element, bool aliased)
{
    AdaTypeDefinition d;
    d.Page = AdaTypePage::Array;
    d.ArrayPrivacy = privacy;
    d.Indexes = std::move(indexes);
    d.ElementType = std::move(element);
    d.Aliased = aliased;
    return d;
}

// Compares field by field so that a failure names the field that differs. Complete is expected to
// be true whatever want holds, so this helper suits only definitions that were read to their end.
void expectSame(const AdaTypeDefinition &got, const AdaTypeDefinition &want, const char *name)
{
    // Adds the case name to the failures below, which would otherwise look alike for the whole
    // table.
    SCOPED_TRACE(name);
    EXPECT_EQ(got.Page, want.Page);
    EXPECT_EQ(got.Kind, want.Kind);
    EXPECT_EQ(got.Enumeration, want.Enumeration);
    EXPECT_EQ(got.SubType, want.SubType);
    EXPECT_EQ(got.Delta, want.Delta);
    EXPECT_EQ(got.Digits, want.Digits);
    EXPECT_EQ(got.Range, want.Range);
    EXPECT_EQ(got.Mod, want.Mod);
    EXPECT_EQ(got.RecordPrivacy, want.RecordPrivacy);
    EXPECT_EQ(got.Discriminants, want.Discriminants);
    EXPECT_EQ(got.Components, want.Components);
    EXPECT_EQ(got.ArrayPrivacy, want.ArrayPrivacy);
    EXPECT_EQ(got.Indexes, want.Indexes);
    EXPECT_EQ(got.ElementType, want.ElementType);
    EXPECT_EQ(got.Aliased, want.Aliased);
    EXPECT_TRUE(got.Complete);
}

TEST(AdaTypeDefinitionTest, EachBuiltDefinitionReadsBackIntoTheSamePage)
{
    using K = AdaSimpleKind;
    using P = AdaPrivacy;
    // Some rows guard against a near miss: "access all Node" must not become an access to a
    // subtype called "all Node", and "delta 0.01 digits 10" must fill two values instead of one
    // long delta.
    const TypeCase cases[] = {
        {"new with digits", "new Float digits 6", withValues(simple(K::New, "Float"), "", "6", "", "")},
        {"subtype with range", "subtype Integer range 1 .. 10",
         withValues(simple(K::Subtype, "Integer"), "", "", "1 .. 10", "")},
        {"enumeration", "(Red,\rGreen)", simple(K::None, "", {"Red", "Green"})},
        {"mod alone", "mod 256", withValues(simple(K::None), "", "", "", "256")},
        {"range alone", "range -5 .. 5", withValues(simple(K::None), "", "", "-5 .. 5", "")},
        {"delta and digits", "delta 0.01 digits 10", withValues(simple(K::None), "0.01", "10", "", "")},
        {"digits alone", "digits 8", withValues(simple(K::None), "", "8", "", "")},
        {"private alone", "private", simple(K::Private)},
        {"limited private", "limited private", simple(K::LimitedPrivate)},
        {"access", "access Node", simple(K::Access, "Node")},
        {"access all", "access all Node", simple(K::AccessAll, "Node")},
        {"record with a discriminant", "\t(D : Integer := 0)\ris record\r\tA : Integer;\rend record",
         record(P::None, {{"D", "Integer", "0"}}, {{"A", "Integer", ""}})},
        {"private record", "private record\r\tA : Integer;\r\tB : Float := 1.0;\rend record",
         record(P::Private, {}, {{"A", "Integer", ""}, {"B", "Float", "1.0"}})},
        {"record without components", "record\rnull;\rend record", record(P::None, {}, {})},
        {"limited private record with discriminants",
         "\t(D : Integer;\r\tE : Boolean := True)\ris limited private record\rnull;\rend record",
         record(P::LimitedPrivate, {{"D", "Integer", ""}, {"E", "Boolean", "True"}}, {})},
        {"array", "array\r\t(Integer range 1 .. 10, \r\trange 1 .. 5, \r\tColor)\rof aliased Float",
         array(P::None, {{"Integer", "1 .. 10"}, {"", "1 .. 5"}, {"Color", ""}}, "Float", true)},
        {"array without index rows", "array\r)\rof Boolean", array(P::None, {}, "Boolean", false)},
        {"private array", "private array\r\t(Index)\rof Character",
         array(P::Private, {{"Index", ""}}, "Character", false)},
    };
    for (const TypeCase &c : cases) {
        // Passing true lets the private forms through; the same texts read with false lose them,
        // as a later test shows.
        const AdaTypeDefinition read = ReadAdaTypeDefinition(c.text, true);
        expectSame(read, c.expected, c.name);
        // Builds from what was read and not from the expected value, so the reader and the builder
        // are checked as a pair.
        EXPECT_EQ(BuildAdaTypeDefinition(read), c.text) << c.name;
    }
}

TEST(AdaTypeDefinitionTest, ReadsWhatOtherHandsWroteAndCutsAtValueWords)
{
    // A subtype name holding a value word and a blank is cut there: the rest is that word's value.
    AdaTypeDefinition d = ReadAdaTypeDefinition("subtype Big_mod 7", true);
    EXPECT_EQ(d.Kind, AdaSimpleKind::Subtype);
    EXPECT_EQ(d.SubType, "Big_");
    EXPECT_EQ(d.Mod, "7");
    // Discriminants with "is record" on the line of the ")" and blanks anywhere.
    d = ReadAdaTypeDefinition("  (Size : Natural)  is record  Data : String (1 .. Size) ; end record", true);
    // Asserted, because the row checks below say nothing useful if the text was taken for another
    // page.
    ASSERT_EQ(d.Page, AdaTypePage::Record);
    EXPECT_EQ(d.Discriminants, (std::vector<AdaRecordRow>{{"Size", "Natural", ""}}));
    // The parentheses inside the type belong to the component, and the blank before its semicolon
    // is dropped.
    EXPECT_EQ(d.Components, (std::vector<AdaRecordRow>{{"Data", "String (1 .. Size)", ""}}));
    EXPECT_TRUE(d.Complete);
}

// Reading with false removes the private prefix but keeps what follows it. A text that is nothing
// but the prefix leaves an empty definition, which builds to an empty string.
TEST(AdaTypeDefinitionTest, APrivateAttributeNeverDeclaresItselfPrivate)
{
    const struct {
        const char *text;
        std::string rebuilt;
    } cases[] = {
        {"private", ""},
        {"limited private", ""},
        {"private record\r\tA : Integer;\rend record", "record\r\tA : Integer;\rend record"},
        {"limited private array\r\t(Index)\rof Character", "array\r\t(Index)\rof Character"},
        {"subtype Integer range 1 .. 3", "subtype Integer range 1 .. 3"},
    };
    for (const auto &c : cases) {
        const AdaTypeDefinition d = ReadAdaTypeDefinition(c.text, false);
        EXPECT_NE(d.Kind, AdaSimpleKind::Private) << c.text;
        EXPECT_NE(d.Kind, AdaSimpleKind::LimitedPrivate) << c.text;
        EXPECT_EQ(d.RecordPrivacy, AdaPrivacy::None) << c.text;
        EXPECT_EQ(d.ArrayPrivacy, AdaPrivacy::None) << c.text;
        EXPECT_EQ(BuildAdaTypeDefinition(d), c.rebuilt) << c.text;
    }
}

TEST(AdaTypeDefinitionTest, UnreadableDefinitionsStopWithWhatWasRead)
{
    // Has to stay longer than kAdaCellLimit, or the two over-long cases would read without
    // trouble.
    const std::string longName(300, 'x');
    const struct {
        const char *name;
        std::string text;
        // The number of rows that survive the stop. In "record without end record" both A and B
        // count, although B has no semicolon; in the over-long case A is kept and B is not.
        // Discriminants that are not closed stop the reader before it reaches the components,
        // which gives 0.
        std::size_t components;
        std::size_t enumeration;
    } cases[] = {
        {"discriminants without their )", "(D : Integer; E : Float is record A : Integer; end record", 0, 0},
        {"record without end record", "record\r\tA : Integer;\r\tB : Float", 2, 0},
        {"enumeration without its )", "(Red, Green", 0, 2},
        {"over-long component", "record\r\tA : Integer;\r\tB : " + longName + ";\rend record", 1, 0},
        {"over-long subtype name", "new " + longName, 0, 0},
        {"array index without its )", "array\r\t(Integer range 1 .. 10\rof Float", 0, 0},
        {"a word the Simple page has no place for", "tagged private", 0, 0},
    };
    for (const auto &c : cases) {
        const AdaTypeDefinition d = ReadAdaTypeDefinition(c.text, true);
        EXPECT_FALSE(d.Complete) << c.name;
        EXPECT_EQ(d.Components.size(), c.components) << c.name;
        EXPECT_EQ(d.Enumeration.size(), c.enumeration) << c.name;
        // An over-long name must not get into the cell, even when the definition is marked as
        // incomplete.
        EXPECT_LE(d.SubType.size(), kAdaCellLimit) << c.name;
    }
}

TEST(AdaTypeDefinitionTest, EmptyRowsAndCellsAreLeftOutWhenBuilding)
{
    // The discriminant has a type and a default but no name. As it is the only one, the whole
    // parenthesised part goes and the text starts at "record".
    AdaTypeDefinition d = record(AdaPrivacy::None, {{"", "Integer", "0"}}, {{"", "Float", ""}, {"A", "Integer", ""}});
    EXPECT_EQ(BuildAdaTypeDefinition(d), "record\r\tA : Integer;\rend record");
    // An index row is dropped when both its cells are empty. A row with a range alone stays, as
    // "range 1 .. 5" does in the round trip above.
    d = array(AdaPrivacy::None, {{"", ""}, {"Color", ""}}, "Float", false);
    EXPECT_EQ(BuildAdaTypeDefinition(d), "array\r\t(Color)\rof Float");
    // Separators go between the items that are kept, so the two empty ones leave no double comma
    // behind.
    d = simple(AdaSimpleKind::None, "", {"", "A", "", "B"});
    EXPECT_EQ(BuildAdaTypeDefinition(d), "(A,\rB)");
}

// Arguments -------------------------------------------------------------------------------------------------

TEST(AdaArgumentListTest, ParametersReadBackAsTheyWereBuilt)
{
    // The three flags of a row are in, out and access, in that order, followed by name, type and
    // default value. "B : in out Float := 0.0" is therefore true, true, false. The comma in
    // "Compute (1, 2)" must not split the default value.
    const struct {
        const char *text;
        std::vector<AdaArgument> rows;
    } cases[] = {
        {"A : in Integer;\rB : in out Float := 0.0",
         {{true, false, false, "A", "Integer", ""}, {true, true, false, "B", "Float", "0.0"}}},
        {"P : access Node", {{false, false, true, "P", "Node", ""}}},
        {"Result : out Ada.Strings.Unbounded.Unbounded_String",
         {{false, true, false, "Result", "Ada.Strings.Unbounded.Unbounded_String", ""}}},
        {"X : Integer := Compute (1, 2)", {{false, false, false, "X", "Integer", "Compute (1, 2)"}}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const AdaArgumentList list = ReadAdaArguments(c.text);
        // Empty text counts as completely read with no rows, so a subprogram without parameters is
        // no error.
        EXPECT_TRUE(list.Complete) << c.text;
        EXPECT_EQ(list.Rows, c.rows) << c.text;
        EXPECT_EQ(BuildAdaArguments(list.Rows), c.text);
    }
}

TEST(AdaArgumentListTest, LooseSpacingAndNamelessRows)
{
    // Any number of leading blanks: the name is still the first word (three blanks used to leave
    // the name empty, and OK then dropped the parameter).
    AdaArgumentList list = ReadAdaArguments("A:in Integer;\r\n   B : out Float;;\r");
    ASSERT_TRUE(list.Complete);
    // The line feed, the doubled semicolon and the trailing carriage return must not produce rows
    // of their own.
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0], (AdaArgument{true, false, false, "A", "Integer", ""}));
    EXPECT_EQ(list.Rows[1], (AdaArgument{false, true, false, "B", "Float", ""}));
    // A row with a type but no name reads, and is dropped when the text is built.
    list = ReadAdaArguments(" : in Integer;\rC : Boolean");
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0].Name, "");
    EXPECT_EQ(list.Rows[0].DataType, "Integer");
    // The nameless row takes its separator with it, so the text does not begin with a semicolon.
    EXPECT_EQ(BuildAdaArguments(list.Rows), "C : Boolean");
}

TEST(AdaArgumentListTest, UnreadableParametersStopWithWhatWasRead)
{
    // Longer than a cell may be, so the parameter that has this type is refused.
    const std::string longType(300, 'T');
    const struct {
        const char *name;
        std::string text;
        // Rows read before the stop. The reader does not skip a bad parameter and go on: in the
        // first case B is unbalanced, so C is lost as well and 1 remains. The text ")(" has as
        // many closing as opening parentheses and still fails, so the order counts and not just
        // the totals.
        std::size_t read;
    } cases[] = {
        {"unbalanced parentheses", "A : Integer;\rB : Float := F (1, 2;\rC : Boolean", 1},
        {"closing before opening", "A : Integer := )(", 0},
        {"no data type", "A : Integer;\rB :", 1},
        {"over-long type", "A : Integer;\rB : " + longType, 1},
    };
    for (const auto &c : cases) {
        const AdaArgumentList list = ReadAdaArguments(c.text);
        EXPECT_FALSE(list.Complete) << c.name;
        EXPECT_EQ(list.Rows.size(), c.read) << c.name;
    }
}

} // namespace ada_definition_readers_test
