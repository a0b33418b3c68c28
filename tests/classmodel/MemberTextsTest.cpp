// Presentation rules and the detail texts of class members, without a dictionary.

#include "classmodel/members/ClassMemberTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Conditions = std::array<bool, RuleData::kLineCount>;

// Turns letters into the condition array: 'A' sets index 0, 'B' index 1, so "AB" makes the first
// two true and leaves the rest false. Only capital letters within `kLineCount` may be passed,
// since the index is not checked.
Conditions conditions(const std::string &trueLetters)
{
    Conditions c{};
    for (char letter : trueLetters)
        c[static_cast<std::size_t>(letter - 'A')] = true;
    return c;
}

TEST(RuleExpressionTest, LeftToRightWithoutPrecedence)
{
    struct Case {
        const char *expression;
        const char *trueConditions;
        bool expected;
    };
    // Terms are combined strictly from left to right. With only A true, "A|B&C" becomes (true |
    // false) & false, which is false, while the brackets in "A|(B&C)" keep it true. A lone "~"
    // negates the empty remainder, which counts as true, and so gives false. "Z", which names no
    // condition line, counts as true.
    const Case cases[] = {
        {"", "", true},         {"A", "A", true},      {"A", "", false},   {"K", "K", true},   {"A&~B", "A", true},
        {"A&~B", "AB", false},  {"AB", "A", true},     // the second letter stands between terms and is skipped
        {"AB", "B", false},     {"A|B&C", "A", false}, // (A|B)&C, not A|(B&C)
        {"A|(B&C)", "A", true}, {"A^B", "AB", false},  {"A^B", "B", true}, {"~~A", "A", true}, {"~(A|B)", "", true},
        {"(A", "A", true},                           // an unmatched "(" groups the rest
        {"(A&B", "A", false},   {"A&", "", false},   // an empty remainder is true: A & true
        {"A|", "", true},       {"A& B", "", false}, // a blank term is true and is then skipped: A & true
        {"A| B", "", true},     {"A&)", "A", true},    {"~", "", false},   {")))", "", true},  {"Z", "", true},
    };
    for (const Case &c : cases) {
        // Names the expression in a failure message, as the cases share one assertion.
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(EvaluateRuleExpression(c.expression, conditions(c.trueConditions)), c.expected);
    }
}

TEST(RuleExpressionTest, DeepNestingAndLongTextsStayBounded)
{
    // A is false here and brackets alone would not change that, so the expected true shows that
    // nesting this deep is not followed down to the letter. What matters is that the call returns
    // without exhausting the stack.
    const std::string deep = std::string(100000, '(') + "A" + std::string(100000, ')');
    EXPECT_TRUE(EvaluateRuleExpression(deep, conditions("")));
    // An odd number of "~" turns the false A into true, so the whole run of 100001 signs has to be
    // taken into account.
    const std::string tildes = std::string(100001, '~') + "A";
    EXPECT_TRUE(EvaluateRuleExpression(tildes, conditions("")));
}

TEST(RuleConditionTest, FieldsAndOperators)
{
    MemberFacts attribute;
    // Bit 0x800000 marks an attribute and 0x1000000 an operation. The operation below carries both
    // bits, so that the order in which they are tested shows.
    attribute.entryType = 0x800000;
    attribute.access = "Public";
    attribute.qualify = "static";
    attribute.stereotype = "id";
    attribute.primaryKey = true;
    MemberFacts operation;
    operation.entryType = 0x1000000 | 0x800000;

    struct Case {
        RuleLine line;
        const MemberFacts *facts;
        bool expected;
    };
    // Values of Access and Qualification are compared without regard to case, unlike those of
    // ClassMember. A line with an empty or unknown field name holds, so it does not filter a
    // member out.
    const Case cases[] = {
        {{"ClassMember", "Equals", "Attribute"}, &attribute, true},
        {{"ClassMember", "Equals", "attribute"}, &attribute, false}, // compared exactly
        {{"ClassMember", "Equals", "Operation"}, &operation, true},  // Operation is tested first
        {{"ClassMember", "NotEquals", "Operation"}, &attribute, true},
        {{"Access", "Equals", "public"}, &attribute, true},
        {{"Access", "NotEquals", "public"}, &attribute, false},
        {{"Qualification", "Equals", "STATIC"}, &attribute, true},
        {{"Stereotype", "Equals", "key"}, &attribute, false},
        {{"KeyType", "Equals", "Primary"}, &attribute, true},
        {{"KeyType", "Equals", "Foreign"}, &attribute, false},
        {{"KeyType", "NotEquals", "Foreign"}, &attribute, true},
        {{"KeyType", "NotEquals", "Primary"}, &attribute, false},
        {{"KeyType", "Equals", "Primary"}, &operation, false},
        {{"", "", ""}, &attribute, true},
        {{"Whatever", "Equals", "x"}, &attribute, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.FieldName + " " + c.line.Rule + " " + c.line.Value);
        EXPECT_EQ(RuleConditionHolds(c.line, *c.facts), c.expected);
    }
}

TEST(RuleConditionTest, EmptyExpressionKeepsEveryMember)
{
    RuleData rule;
    rule.Rules[0] = {"Access", "Equals", "private"};
    MemberFacts facts;
    facts.access = "public";
    EXPECT_TRUE(RuleMatches(rule, facts));
    rule.Condition = "A";
    EXPECT_FALSE(RuleMatches(rule, facts));
}

TEST(MemberDetailTest, UmlTexts)
{
    // The values are data type, parameters, access and constraint, in that order. Access becomes
    // the leading sign: "-" private, "+" public, "#" protected, "=" implementation, and a blank
    // for "friend".
    MemberDetailValues attribute{"int", "", "private", ""};
    EXPECT_EQ(UMLAttributeDetail(attribute, true), "-:int");
    EXPECT_EQ(UMLAttributeDetail(attribute, false), "-");
    attribute.access = "friend";
    EXPECT_EQ(UMLAttributeDetail(attribute, true), " :int");

    MemberDetailValues operation{"void", "int x", "public", ""};
    // A return type of "void" is left out, and so is a blank one further down; "bool" is appended
    // after a colon.
    EXPECT_EQ(UMLOperationDetail(operation, true, false), "+(int x)");
    operation.dataType = "bool";
    EXPECT_EQ(UMLOperationDetail(operation, true, false), "+(int x):bool");
    operation.dataType = " ";
    EXPECT_EQ(UMLOperationDetail(operation, true, false), "+(int x)");
    EXPECT_EQ(UMLOperationDetail(operation, false, false), "+");

    MemberDetailValues property{"String", "", "protected", ""};
    EXPECT_EQ(UMLTypedMemberDetail(property, true), "#:String");
    property.access = "implementation";
    EXPECT_EQ(UMLTypedMemberDetail(property, false), "=");
}

TEST(MemberDetailTest, AdaOperationKinds)
{
    // With a data type the instantiation is a function, without one a procedure. The type only
    // decides the wording and is not shown itself.
    MemberDetailValues instantiated{"Integer", "", "public", "Instantiated"};
    EXPECT_EQ(UMLOperationDetail(instantiated, true, true), "+ () <Function Instantiation>");
    instantiated.dataType = "";
    EXPECT_EQ(UMLOperationDetail(instantiated, true, true), "+ () <Procedure Instantiation>");
    // Only the part after the dot of "P.Count" is shown.
    MemberDetailValues standard{"P.Count", "", "public", "Standard"};
    EXPECT_EQ(UMLOperationDetail(standard, true, true), "+ () Count <Normal>");
}

TEST(MemberDetailTest, AdaAttributeKinds)
{
    struct Case {
        const char *constraint;
        const char *code;
        const char *expected;
    };
    // For the constraint "Type" the kind is read from the declaration text, where longer forms
    // must win over shorter ones: "limited private" over "private", "access all" over "access". A
    // declaration of no listed kind gives plain "<Type>", and an unknown constraint falls back to
    // the data type.
    const Case cases[] = {
        {"Type", "type T is private;", "+ <Private Type>"},
        {"Type", "type T is limited private;", "+ <Limited Private Type>"},
        {"Type", "type T is record", "+ <Record Type>"},
        {"Type", "type T is array (1..3) of X;", "+ <Array Type>"},
        {"Type", "subtype S is T;", "+ <Subtype>"},
        {"Type", "type D is new T;", "+ <Derived Type>"},
        {"Type", "type A is access T;", "+ <Access Type>"},
        {"Type", "type A is access all T;", "+ <Access All Type>"},
        {"Type", "type I is range 1..3;", "+ <Type>"},
        {"Exception", "", "+ <Exception>"},
        {"Misc", "", "+ <Misc>"},
        {"Other", "", "+:T"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        AdaAttributeFacts facts;
        facts.dataTypeCode = c.code;
        MemberDetailValues values{"T", "", "public", c.constraint};
        EXPECT_EQ(UMLAdaAttributeDetail(values, facts, true), c.expected);
    }
    // A "State" takes the access of its class, so it shows "-" although the member itself is
    // public. An "Object" keeps its own "+" even with the same class access still set.
    AdaAttributeFacts facts;
    facts.classAccess = "private";
    EXPECT_EQ(UMLAdaAttributeDetail(MemberDetailValues{"T", "", "public", "State"}, facts, true), "- <State>");
    facts.constant = true;
    EXPECT_EQ(UMLAdaAttributeDetail(MemberDetailValues{"T", "", "public", "Object"}, facts, true), "+ <Constant>");
}

TEST(MemberDetailTest, LongTextsAreCut)
{
    const std::string longType(300, 't');
    MemberDetailValues attribute{longType, "", "public", ""};
    const std::string text = UMLAttributeDetail(attribute, true);
    // The limit is 200 characters including the dots: "+:" and 300 letters make 302, of which 197
    // are kept before "...". A text of exactly 200 is not cut, as the last check shows.
    EXPECT_EQ(text.size(), 200u);
    EXPECT_EQ(text.substr(197), "...");
    MemberDetailValues operation{longType, std::string(250, 'a'), "public", ""};
    const std::string signature = UMLOperationDetail(operation, true, false);
    EXPECT_EQ(signature.size(), 200u);
    EXPECT_EQ(signature.substr(0, 2), "+(");
    EXPECT_EQ(CutMemberDetail(std::string(200, 'x')), std::string(200, 'x'));
}

TEST(MemberDetailTest, PhysicalModelAttributeTexts)
{
    // A type with a bracketed length keeps it, without the blank after the comma. Where more than
    // one word remains, only the first is kept.
    EXPECT_EQ(TruncateMultiWordType("DECIMAL(10, 2)"), "DECIMAL(10,2)");
    EXPECT_EQ(TruncateMultiWordType("CHARACTER VARYING(20)"), "CHARACTER");
    EXPECT_EQ(TruncateMultiWordType("ROW(a INT, b INT)"), "ROW");
    EXPECT_EQ(TruncateMultiWordType("INTEGER"), "INTEGER");

    // The prefix up to the colon in "dbo:INTEGER" is dropped. "NN" appears only if the last
    // argument asks for it.
    ERAttributeValues values{"CUST_ID", "dbo:INTEGER", "notnull", ""};
    EXPECT_EQ(ERAttributeDetail(values, false, true), "CUST_ID:INTEGER NN");
    EXPECT_EQ(ERAttributeDetail(values, false, false), "CUST_ID:INTEGER");
    // With no type but an expression, the column is shown as COMPUTED.
    ERAttributeValues computed{"TOTAL", "", "", "a+b"};
    EXPECT_EQ(ERAttributeDetail(computed, false, false), "TOTAL:COMPUTED");
    // The second argument switches on the shortening to one word.
    ERAttributeValues wide{"NAME", "CHARACTER VARYING(20)", "", ""};
    EXPECT_EQ(ERAttributeDetail(wide, true, false), "NAME:CHARACTER");
    ERAttributeValues longer{std::string(250, 'p'), "INT", "", ""};
    EXPECT_EQ(ERAttributeDetail(longer, false, false).size(), 200u);
}

} // namespace
