/*
 * Checks how template texts turn into a list of fields. A test either stores numbered texts in a
 * TDictDoc and lets BuildTemplateFieldList go through them, or hands one text straight to
 * CollectTemplateFields. Lines end in \r, and a section runs from its # heading to a line with ##.
 * The result is a set of parallel arrays indexed from 0, whereas FindTemplateField answers a
 * position counted from 1 and uses 0 for "not found".
 */
#include "dictionary/document/TDictDoc.h"
#include "dictionary/templates/TemplateFields.h"

#include <gtest/gtest.h>

namespace templatefieldstest {

void setTemplate(TDictDoc &doc, int number, const std::string &name, const std::string &text)
{
    doc.SetTextTemplate(number, name, text);
}

} // namespace templatefieldstest

using namespace templatefieldstest;

TEST(TemplateFields, TypedFieldWithDefaultAndEnforcedChoices)
{
    TDictDoc doc("MRQT");
    setTemplate(doc, 1, "Req",
                "#Details\rPriority: $$Integer %%DefaultPriority $$<1|2|3>\rOwner: plain text\rno colon\r##\r");
    TemplateFieldsType fields;
    BuildTemplateFieldList(doc, fields);
    // BuildTemplateFieldList puts a "Name" field first that no template mentions. Priority and
    // Owner follow, and "no colon" adds nothing, which makes 3.
    ASSERT_EQ(fields.FieldCount, 3);
    EXPECT_EQ(fields.FieldNames[0], "Name");
    EXPECT_EQ(fields.FieldTypes[0], IsString);
    const int priority = FindTemplateField(fields, "Priority");
    ASSERT_EQ(priority, 2);
    EXPECT_EQ(fields.FieldTypes[1], IsInteger);
    // A default keeps its %% marks, while the choices lose their $$< and > and leave only the list
    // between them.
    EXPECT_EQ(fields.FieldDefaults[1], "%%DefaultPriority");
    EXPECT_EQ(fields.FieldChoices[1], "1|2|3");
    EXPECT_EQ(fields.FieldChoiceTypes[1], IsEnforced);
    EXPECT_EQ(fields.TemplateNames[1], "Req");
    EXPECT_EQ(fields.FieldTypes[2], IsString);
    EXPECT_EQ(fields.FieldChoiceTypes[2], IsNoChoice);
    EXPECT_EQ(FindTemplateField(fields, "priority"), 0); // exact names only
}

TEST(TemplateFields, ChoiceFormsTypesAndBracketedDefaults)
{
    TDictDoc doc("MRQT");
    setTemplate(doc, 1, "T",
                "#GeneralDetails\rDone: $$Boolean $$[yes|no]\rWhen: $$Date %%Today[short] $${run}\r"
                "Rate: $$Float\rOdd: $$Money\r##\r");
    TemplateFieldsType fields;
    BuildTemplateFieldList(doc, fields);
    ASSERT_EQ(fields.FieldCount, 5);
    EXPECT_EQ(fields.FieldTypes[1], IsBoolean);
    EXPECT_EQ(fields.FieldChoices[1], "yes|no");
    EXPECT_EQ(fields.FieldChoiceTypes[1], IsSuggested);
    EXPECT_EQ(fields.FieldTypes[2], IsDate);
    // Brackets that directly follow the %% default belong to it; a choice list starts with its own
    // $$.
    EXPECT_EQ(fields.FieldDefaults[2], "%%Today[short]");
    EXPECT_EQ(fields.FieldChoiceTypes[2], IsScript);
    EXPECT_EQ(fields.FieldChoices[2], "run");
    EXPECT_EQ(fields.FieldTypes[3], IsFloat);
    // $$Money is no known type, and the field falls back to a string.
    EXPECT_EQ(fields.FieldTypes[4], IsString);
}

TEST(TemplateFields, FieldInTwoTemplatesJoinsTheirNamesAndFreeSectionsAreMemos)
{
    TDictDoc doc("MRQT");
    setTemplate(doc, 1, "First", "#Details\rPriority: $$Integer\r##\r#Description\rWhat it does\rmore\r##\r");
    setTemplate(doc, 3, "Second", "#USERDETAILS\rPRIORITY: $$Float\r##\r#description\rother\r##\r");
    setTemplate(doc, 2, "", "#Details\rIgnored: x\r##\r"); // unnamed templates are unused
    TemplateFieldsType fields;
    BuildTemplateFieldList(doc, fields);
    // Headings and field names merge in any case here: PRIORITY joins Priority, leaving Name,
    // Priority and Description.
    ASSERT_EQ(fields.FieldCount, 3);
    EXPECT_EQ(fields.TemplateNames[1], "First|Second");
    EXPECT_EQ(fields.FieldTypes[1], IsInteger); // the first definition counts
    EXPECT_EQ(fields.FieldNames[2], "Description");
    EXPECT_EQ(fields.FieldTypes[2], IsMemo);
    EXPECT_EQ(fields.FieldValues[2], "What it does\rmore\r");
    EXPECT_EQ(fields.TemplateNames[2], "First|Second");
}

TEST(TemplateFields, KeepValuesTakesTheTextAfterTheColon)
{
    TDictDoc doc("MRQT");
    TemplateFieldsType fields;
    // A direct call adds no "Name" field, hence 2. The texts also cover \r\n, a colon without a
    // blank after it and a closing ## without \r.
    CollectTemplateFields(doc, "T", fields, true, "#Details\rOwner: Jo Smith\r\nCost:12\r##");
    ASSERT_EQ(fields.FieldCount, 2);
    EXPECT_EQ(fields.FieldValues[0], "Jo Smith");
    EXPECT_EQ(fields.FieldValues[1], "12");
}

TEST(TemplateFields, ListStopsAtOneHundredFieldsAndUnclosedSections)
{
    TDictDoc doc("MRQT");
    std::string text = "#Details\r";
    for (int i = 0; i < 150; ++i)
        text += "F" + std::to_string(i) + ": x\r";
    text += "##\r#Open\rno end";
    TemplateFieldsType fields;
    CollectTemplateFields(doc, "Big", fields, false, text);
    EXPECT_EQ(fields.FieldCount, kMaxTemplateFields);
    EXPECT_EQ(FindTemplateField(fields, "Open"), 0);
}
