/*
 * Checks requirement templates from text to dialogs: parsing template text into parallel field
 * arrays, building text from those arrays, converting existing definitions to another template,
 * and editing through the builder and the template manager. In template text, "#Details" holds one
 * field per line, while another named section closed by "##" is a memo field of its own. Field
 * numbers passed to or returned by functions count from 1, whereas the arrays count from 0.
 * Documents and expected texts use CR as line end.
 */
#include "RqtTestSupport.h"

#include "requirements/dialogs/TTemplateBuilderDlg.h"
#include "requirements/dialogs/TTemplateForm.h"
#include "requirements/templates/RqtTemplates.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace rqttest;

namespace rqttemplatestest {

class RqtTemplates : public RequirementFixture {
protected:
    // Parses the given text into a fresh field list and returns it. The list is local, so the
    // document's own fTemplateFields is not what these tests look at unless they name it.
    TemplateFieldsType parsed(const std::string &text, const std::string &templateName = "T")
    {
        TemplateFieldsType fields;
        CollectTemplateFields(*doc, templateName, fields, false, text);
        return fields;
    }
    std::unique_ptr<TRqtDoc> doc = newRequirements();
};

} // namespace rqttemplatestest

using namespace rqttemplatestest;

TEST_F(RqtTemplates, FieldLinesGiveTypesChoicesAndDefaults)
{
    struct Case {
        const char *line;
        FieldValueTypes type;
        ::FieldChoiceTypes choice;
        const char *choices;
        const char *defaultTag;
    };
    // A misspelt or absent type marker falls back to a string field instead of failing. Angle
    // brackets give an enforced choice and braces a script; where a line has both a bracketed list
    // and a script, the script wins and its name replaces "A|B" as the choice text. Defaults keep
    // their whole tag, so "%%Value[2024-01-31]" is stored with its wrapper.
    const Case cases[] = {
        {"Effort: $$Float", IsFloat, IsNoChoice, "", ""},
        {"Flag: $$Boolean", IsBoolean, IsNoChoice, "", ""},
        {"Count: $$Integer", IsInteger, IsNoChoice, "", ""},
        {"Typo: $$Flaot", IsString, IsNoChoice, "", ""},
        {"Plain: no marker", IsString, IsNoChoice, "", ""},
        {"Start: $$Date%%Value[2024-01-31]", IsDate, IsNoChoice, "", "%%Value[2024-01-31]"},
        {"Author: $$String%%User", IsString, IsNoChoice, "", "%%User"},
        {"Level: $$String$$<Low|High>", IsString, IsEnforced, "Low|High", ""},
        {"Pick: $$String$$[A|B]$${Chooser}", IsString, IsScript, "Chooser", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const TemplateFieldsType fields = parsed(std::string("#Details\r") + c.line + "\r##\r");
        // Must be fatal, because the checks below read element 0. SCOPED_TRACE above adds the
        // template line to a failure message.
        ASSERT_EQ(fields.FieldCount, 1);
        EXPECT_EQ(fields.FieldTypes[0], c.type);
        EXPECT_EQ(fields.FieldChoiceTypes[0], c.choice);
        EXPECT_EQ(fields.FieldChoices[0], c.choices);
        EXPECT_EQ(fields.FieldDefaults[0], c.defaultTag);
    }
}

TEST_F(RqtTemplates, SectionMarkersAndTheSameFieldInTwoTemplates)
{
    // A "#" before a blank starts no section; a line without ":" is no field; "##" before any
    // section and an unclosed section add nothing.
    const TemplateFieldsType fields = parsed(
        "## stray\r# not a section\r#Details\rno colon here\rOwner: $$String\r##\r#Description\r##\r#Open\rtext");
    // Two fields survive: Owner from the details and Description as a memo.
    ASSERT_EQ(fields.FieldCount, 2);
    EXPECT_EQ(fields.FieldNames[0], "Owner");
    EXPECT_EQ(fields.FieldNames[1], "Description");
    EXPECT_EQ(fields.FieldTypes[1], IsMemo);

    // Slot 2 defines Priority as an integer, while the standard template in front of it has it as
    // a string. The rebuild merges both into one field: the template names are joined with "|" and
    // the earlier type stays. Risk exists in the second template alone and is added as a new
    // field.
    doc->SetTextTemplate(2, "Other", "#Details\rPriority: $$Integer\rRisk: $$String\r##\r");
    doc->RebuildTemplateFields();
    const int priority = FindTemplateField(doc->fTemplateFields, "Priority");
    // FindTemplateField returns 0 when the name is missing, so this must hold before 1 is
    // subtracted to form an index.
    ASSERT_NE(priority, 0);
    EXPECT_EQ(doc->fTemplateFields.TemplateNames[static_cast<std::size_t>(priority - 1)], "Standard|Other");
    EXPECT_EQ(doc->fTemplateFields.FieldTypes[static_cast<std::size_t>(priority - 1)], IsString)
        << "the first template's definition holds";
    EXPECT_NE(FindTemplateField(doc->fTemplateFields, "Risk"), 0);
}

// With 120 field lines, parsing keeps the first 100 and ignores the rest, so the last array
// element, at index 99, holds F100.
TEST_F(RqtTemplates, ParsingStopsAtOneHundredFields)
{
    std::string text = "#Details\r";
    for (int i = 1; i <= 120; ++i)
        text += "F" + std::to_string(i) + ": $$String\r";
    text += "##\r";
    const TemplateFieldsType fields = parsed(text);
    EXPECT_EQ(fields.FieldCount, kMaxTemplateFields);
    EXPECT_EQ(fields.FieldNames[kMaxTemplateFields - 1], "F100");
}

TEST_F(RqtTemplates, BuildingATemplateWritesDetailsLinesThenEmptySections)
{
    TemplateFieldsType fields = parsed(kStandardRequirementTemplate);
    // A choice text with "None" chosen writes no choice marker.
    const int summary = FindTemplateField(fields, "Summary");
    // Only the choice text is set; the choice type stays as parsed, and that type decides whether
    // a marker is written.
    fields.FieldChoices[static_cast<std::size_t>(summary - 1)] = "kept but unused";
    const std::string text = rqttemplates::BuildTemplateText(fields);
    EXPECT_EQ(text.substr(0, text.find("Status")), "#Details\rPriority: $$String$$[Low|Medium|High]\r");
    EXPECT_NE(text.find("Author: $$String%%User\r"), std::string::npos);
    EXPECT_NE(text.find("Summary: $$String\r##\r#Description\r##\r#Comments\r##\r"), std::string::npos);
    // The built text parses back to the same fields.
    const TemplateFieldsType again = parsed(text);
    ASSERT_EQ(again.FieldCount, fields.FieldCount);
    // Choice texts are left out of this comparison on purpose: the one set on Summary above is not
    // written, so it cannot come back.
    for (int i = 0; i < fields.FieldCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        EXPECT_EQ(again.FieldNames[at], fields.FieldNames[at]);
        EXPECT_EQ(again.FieldTypes[at], fields.FieldTypes[at]);
        EXPECT_EQ(again.FieldDefaults[at], fields.FieldDefaults[at]);
    }
    EXPECT_EQ(rqttemplates::BuildTemplateText(parsed("#Notes\r##\r")), "#Notes\r##\r") << "no Details section";

    // Plain text is wrapped as a value tag, while text that already is a "%%" tag passes through.
    // Empty text stays empty, so a field without a default gets no tag.
    EXPECT_EQ(rqttemplates::BuilderDefault("Open"), "%%Value[Open]");
    EXPECT_EQ(rqttemplates::BuilderDefault("%%Date"), "%%Date");
    EXPECT_EQ(rqttemplates::BuilderDefault(""), "");
}

// Drives the builder through its widgets, as a user would: add a field, edit it, move to another
// one and delete that.
TEST_F(RqtTemplates, TheBuilderAddsEditsAndDeletesFields)
{
    TTemplateBuilderDlg builder;
    builder.Init(parsed("#Details\rOwner: $$String\r##\r"));
    builder.NameEdit->setText(QStringLiteral("Risk"));
    builder.NewBtnClick();
    ASSERT_EQ(builder.EditedTemplate().FieldCount, 2);
    // The edits that follow belong to field 2, the new "Risk", and must survive the move to field
    // 1. Button ids in both groups are the enum values themselves.
    builder.SelectField(2);
    builder.TypeGroup->button(IsInteger)->click();
    builder.DefaultEdit->setText(QStringLiteral("3"));
    builder.ChoiceEdit->setText(QStringLiteral("1|2|3"));
    builder.ChoiceGroup->button(IsEnforced)->click();
    builder.SelectField(1);
    builder.DeleteBtnClick();
    const TemplateFieldsType &edited = builder.EditedTemplate();
    // Deleting field 1 moves Risk from index 1 to index 0 with its settings. The typed "3" is
    // stored as a value tag, and in the built line the choice comes before the default.
    ASSERT_EQ(edited.FieldCount, 1);
    EXPECT_EQ(edited.FieldNames[0], "Risk");
    EXPECT_EQ(edited.FieldTypes[0], IsInteger);
    EXPECT_EQ(edited.FieldDefaults[0], "%%Value[3]");
    EXPECT_EQ(edited.FieldChoiceTypes[0], IsEnforced);
    EXPECT_EQ(rqttemplates::BuildTemplateText(edited), "#Details\rRisk: $$Integer$$<1|2|3>%%Value[3]\r##\r");
}

// Converts one definition with unmapped fields kept and then dropped. Kept ones stay in their own
// kind of place: Legacy goes to the end of the details, Extra becomes a section after the
// template's own. Owner has no source value and is still written, with nothing after its colon and
// blank.
TEST_F(RqtTemplates, ConvertingDefinitionsKeepsOrDropsUnmappedFields)
{
    const TemplateFieldsType target = parsed("#Details\rPriority: $$String\rOwner: $$String\r##\r#Description\r##\r");
    const std::string old = "#Details\rPriority: High\rLegacy: 7\r##\r#Description\rThe text.\r##\r#Extra\rMore.\r##\r";
    const rqttemplates::DefinitionFields fields = rqttemplates::ReadDefinitionFields(*doc, old);
    const std::vector<rqttemplates::FieldMapping> mappings = rqttemplates::DefaultMappings({"Priority", "Legacy",
                                                                                            "Description", "Extra"},
                                                                                           target);
    // The target has no Legacy field, so its default mapping is this marker word rather than an
    // empty name.
    EXPECT_EQ(mappings[1].newName, "UNMAPPED");

    EXPECT_EQ(rqttemplates::ConvertDefinition(fields, target, mappings, true),
              "#Details\rPriority: High\rOwner: \rLegacy: 7\r##\r#Description\rThe text.\r##\r#Extra\rMore.\r##\r");
    EXPECT_EQ(rqttemplates::ConvertDefinition(fields, target, mappings, false),
              "#Details\rPriority: High\rOwner: \r##\r#Description\rThe text.\r##\r");

    // A memo field mapped to a details field gives its first line, cut to 225 characters.
    std::vector<rqttemplates::FieldMapping> toOwner = mappings;
    // Index 3 is Extra, by the order of names given to DefaultMappings.
    toOwner[3].newName = "Owner";
    const rqttemplates::DefinitionFields longMemo =
        rqttemplates::ReadDefinitionFields(*doc, "#Extra\r" + std::string(300, 'x') + "\rsecond line\r##\r");
    const std::string converted = rqttemplates::ConvertDefinition(longMemo, target, toOwner, false);
    EXPECT_NE(converted.find("Owner: " + std::string(225, 'x') + "\r"), std::string::npos);
}

// Text without any section is flagged withoutTemplate and needs no mappings. It goes into the
// Description memo as a scenario named Main, closed by "@@", with CR LF reduced to CR, and the
// details fields are written empty.
TEST_F(RqtTemplates, APlainDefinitionBecomesTheMainScenario)
{
    const TemplateFieldsType target = parsed("#Details\rStatus: $$String\r##\r#Description\r##\r");
    const rqttemplates::DefinitionFields plain =
        rqttemplates::ReadDefinitionFields(*doc, "The user logs in.\r\nThen orders.");
    EXPECT_TRUE(plain.withoutTemplate);
    EXPECT_EQ(rqttemplates::ConvertDefinition(plain, target, {}, true),
              "#Details\rStatus: \r##\r#Description\r@Scenario: Main\rThe user logs in.\rThen orders.@@##\r");
}

TEST_F(RqtTemplates, TheTemplateManagerKeepsASlotWhenItsTabIsLeft)
{
    TTemplateForm form;
    form.Init(*doc);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Standard"));
    form.ShowSlot(4);
    form.EditName->setText(QStringLiteral("Use Case"));
    form.Memo->setPlainText(QStringLiteral("#Details\nActor: $$String\n##\n#Description\n##\n"));
    form.ShowSlot(5); // leaving the tab keeps slot 4, even if the window is then cancelled
    form.reject();
    // ShowSlot counts slots from 1 and the TextTemplate array from 0, so slot 4 is element 3. The
    // memo's LF line ends have become CR in the document.
    EXPECT_EQ(doc->fState.TextTemplate[3].Name, "Use Case");
    EXPECT_EQ(doc->TextTemplateText(4), "#Details\rActor: $$String\r##\r#Description\r##\r");

    // OK keeps the shown slot, rebuilds the field list and clears the verification selections.
    doc->fRqtDefaults.VerifyTemplates = "X";
    TTemplateForm again;
    again.Init(*doc);
    // Slot 4 still holds the template kept by the cancelled form, because the second form reads
    // the same document. OK then makes its Actor field findable in the document's field list.
    again.ShowSlot(4);
    again.OKBtnClick();
    EXPECT_NE(FindTemplateField(doc->fTemplateFields, "Actor"), 0);
    EXPECT_TRUE(doc->fRqtDefaults.VerifyTemplates.empty());
}
