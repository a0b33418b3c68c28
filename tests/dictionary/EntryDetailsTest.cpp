/*
 * Checks how an entry's detail fields are kept as marked sections inside its Definition: a "#Name"
 * line, one "Label: value" line per field and a closing "##", with \r as the line end.
 * ParseEntryDetails reads the sections into buffers held by the document, GetDetailValue and
 * SetDetailValue work on those buffers, and WriteEntryDetails puts them back into the text. The
 * buffers serve one entry at a time, so an entry must be parsed before its fields are set and
 * written. The global CurrentLanguage selects the language section that is read and written.
 */
#include "AppTestSupport.h"
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "dictionary/details/EntryDetails.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

namespace {

// Keeps the change records the document sends to its team, so that a test can tell a write that
// did something from one that did nothing.
class DetailsTeamLog : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { records.push_back({code, id}); }
    void FreezeForOthers() override {}
    std::vector<std::pair<std::int16_t, std::int32_t>> records;
};

class EntryDetails : public ::testing::Test {
protected:
    // CurrentLanguage is global and some tests set it to 3 for Java, so it is put back to 1, the
    // C++ section, on both sides of each test.
    void SetUp() override { CurrentLanguage = 1; }
    void TearDown() override { CurrentLanguage = 1; }
    // Stores the text as it is, without parsing it; a test that reads the buffers has to call
    // ParseEntryDetails itself.
    TDDEntry *entry(const std::string &name, const std::string &definition)
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = definition;
        return e;
    }
    TDataDoc doc;
};

} // namespace

TEST_F(EntryDetails, AWriteWithNoFieldSetGivesTheThreeEmptySections)
{
    TDDEntry *e = entry("Order", "One sentence.");
    ParseEntryDetails(doc, e->ID);
    // The result is Written although no field was set, because the three sections were not in the
    // text before.
    EXPECT_EQ(WriteEntryDetails(doc, e->ID), DetailWrite::Written);
    EXPECT_EQ(e->Definition, "One sentence.\r#GeneralDetails\r##\r#UserDetails\r##\r#C++Details\r##");
    // An empty Definition gets no line end before the first header.
    TDDEntry *empty = entry("Empty", "");
    ParseEntryDetails(doc, empty->ID);
    WriteEntryDetails(doc, empty->ID);
    EXPECT_EQ(empty->Definition, "#GeneralDetails\r##\r#UserDetails\r##\r#C++Details\r##");
}

TEST_F(EntryDetails, FieldsRoundTripAndUnchangedBuffersChangeNothing)
{
    DetailsTeamLog team;
    TDataDoc teamDoc("TDIC");
    teamDoc.SetTeamApi(&team);
    // The part before the apostrophe names the class this member belongs to, which is why writing
    // the member also raises the ChangeCount of Order.
    TDDEntry *e = teamDoc.AddEntry("Order'Total");
    TDDEntry *owner = teamDoc.AddEntry("Order");
    e->Definition = "Text\r#JavaDetails\rDataType: long\r##";
    ParseEntryDetails(teamDoc, e->ID);
    teamDoc.SetDetailValue(1, "the total");
    teamDoc.SetDetailValue(41, "double");
    // Field 21 is set in the buffers but does not reach the text: #UserDetails is still empty in
    // the expected result.
    teamDoc.SetDetailValue(21, "ignored");
    const std::int16_t before = teamDoc.fChangeCount;
    EXPECT_EQ(WriteEntryDetails(teamDoc, e->ID), DetailWrite::Written);
    // The Java section keeps its place and its long, while the sections that were lacking are
    // added behind it, with double under C++.
    EXPECT_EQ(e->Definition, "Text\r#JavaDetails\rDataType: long\r##\r#GeneralDetails\rDescribe: the total\r##"
                             "\r#UserDetails\r##\r#C++Details\rDataType: double\r##");
    EXPECT_GT(teamDoc.fChangeCount, before);
    EXPECT_EQ(owner->ChangeCount, 1) << "a member's class is marked changed";
    ASSERT_FALSE(team.records.empty());

    // Parsed again and written back: nothing at all happens, even on a protected dictionary.
    const std::size_t records = team.records.size();
    const std::int16_t count = teamDoc.fChangeCount;
    teamDoc.fState.isProtected = true;
    apptest::BoxRecorder boxes;
    ParseEntryDetails(teamDoc, e->ID);
    EXPECT_EQ(teamDoc.GetDetailValue(1), "the total");
    // Since the text would stay the same, the protection does not come into play: no box, no team
    // record and no change count.
    EXPECT_EQ(WriteEntryDetails(teamDoc, e->ID), DetailWrite::Unchanged);
    EXPECT_EQ(team.records.size(), records);
    EXPECT_EQ(teamDoc.fChangeCount, count);
    EXPECT_TRUE(boxes.seen.empty());

    // The other language's section is kept; in Java it is the one read.
    CurrentLanguage = 3;
    ParseEntryDetails(teamDoc, e->ID);
    EXPECT_EQ(teamDoc.GetDetailValue(41), "long");
    // A change on a protected dictionary is refused with 2073.
    SetEntryDetailValue(teamDoc, e->ID, 41, "int");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("READONLY"), std::string::npos);
    EXPECT_EQ(LastError, 0);
    // Reading the value again by the entry's ID shows that the refused "int" did not replace
    // "long".
    EXPECT_EQ(GetEntryDetailValue(teamDoc, e->ID, 41), "long");
}

TEST_F(EntryDetails, ReadingIgnoresCaseAndKeepsLongValues)
{
    const std::string longValue(250, 'v');
    // The text covers the awkward forms at once: headers and labels in small letters, a label with
    // nothing after its blank, a value of 250 characters, and an end mark on the same line as the
    // last field.
    TDDEntry *e = entry("Order", "#generaldetails\rdescribe: low case\rstereotype: \rlanguage: " + longValue
                                     + "\r##\r#c++details\rarguments: int a##");
    ParseEntryDetails(doc, e->ID);
    EXPECT_EQ(doc.GetDetailValue(1), "low case");
    EXPECT_EQ(doc.GetDetailValue(2), "") << "nothing after the blank";
    EXPECT_EQ(doc.GetDetailValue(3), longValue) << "read as long as it may be written";
    EXPECT_EQ(doc.GetDetailValue(42), "int a") << "a field on the last line before the end mark";
    EXPECT_EQ(doc.GetDetailValue(0), "");
    EXPECT_EQ(doc.GetDetailValue(63), "");

    // Values of 226 to 250 characters survive a read-write cycle.
    for (std::size_t length : {226u, 240u, 250u}) {
        SetEntryDetailValue(doc, e->ID, 48, std::string(length, 'x'));
        EXPECT_EQ(GetEntryDetailValue(doc, e->ID, 48), std::string(length, 'x')) << length;
    }
    // A value above the limit is shortened, not refused: of 260 characters the first 250 are kept.
    SetEntryDetailValue(doc, e->ID, 48, std::string(260, 'y'));
    EXPECT_EQ(GetEntryDetailValue(doc, e->ID, 48), std::string(250, 'y'));
    // Neither 0 nor 999 is the ID of an entry here, and both give an empty text.
    EXPECT_EQ(GetEntryDetailValue(doc, 0, 1), "");
    EXPECT_EQ(GetEntryDetailValue(doc, 999, 1), "");
}

TEST_F(EntryDetails, LanguageDefaultsForAnEntryWithoutItsSection)
{
    TDDEntry *e = entry("Order", "");
    doc.fDefaults.VoidParameters = true;
    doc.fDefaults.Directives = "#pragma once";
    // The defaults come in while parsing, because the entry has no C++ section yet: field 42 takes
    // "void" and field 46 the directives. The write below then makes them part of the entry's own
    // text.
    ParseEntryDetails(doc, e->ID);
    EXPECT_EQ(doc.GetDetailValue(42), "void");
    EXPECT_EQ(doc.GetDetailValue(46), "#pragma once");
    WriteEntryDetails(doc, e->ID);
    EXPECT_NE(e->Definition.find("#C++Details\rArguments: void\rDirectives: #pragma once\r##"), std::string::npos);
    CurrentLanguage = 3; // Java: no void parameters
    TDDEntry *j = entry("Other", "");
    ParseEntryDetails(doc, j->ID);
    EXPECT_EQ(doc.GetDetailValue(42), "");
}

TEST_F(EntryDetails, CustomFieldsFollowTheFittingTemplate)
{
    doc.fState.EnableTemplates = true;
    // The template fits entries by type: this value has to agree with the entry's Type set below.
    doc.fState.DetailTemplate[1].Types = 0x800;
    doc.fState.DetailTemplate[1].Fields[0].FieldName = "Owner";
    doc.fState.DetailTemplate[1].Fields[2].FieldName = "Budget";
    TDDEntry *e = entry("Order", "#UserDetails\rOwner: Ann\rBudget: 10\r##");
    e->Type = 0x800;
    // Templates are numbered from 1 in the answer, so index 1 gives 2 and 0 is left to mean that
    // none fits. Custom fields shift likewise: Fields[0] is read into Custom[1] and Fields[2] into
    // Custom[3].
    EXPECT_EQ(MatchDetailTemplate(doc, *e), 2);
    ParseEntryDetails(doc, e->ID);
    EXPECT_EQ(doc.fDetailBuffers.Custom[1], "Ann");
    EXPECT_EQ(doc.fDetailBuffers.Custom[3], "10");
    doc.fDetailBuffers.Custom[3].clear();
    doc.SetDetailValue(1, "d");
    std::string text;
    // The 2 is the template number from MatchDetailTemplate. The cleared Budget leaves no line
    // behind, and the general fields come before the custom ones, without headers.
    doc.AppendDetailsText(text, 2);
    EXPECT_EQ(text, "Describe: d\rOwner: Ann\r");
    WriteEntryDetails(doc, e->ID);
    EXPECT_EQ(e->Definition, "#GeneralDetails\rDescribe: d\r##\r#UserDetails\rOwner: Ann\r##\r#C++Details\r##");
    EXPECT_EQ(EntryDetailsTextOf(doc, "order"), "Describe: d\rOwner: Ann\r");
    EXPECT_EQ(EntryDetailsTextOf(doc, "Missing"), "");
    // The labels of other sections, through the document's detail lookup.
    EXPECT_EQ(doc.GetEntryDetails(e->ID, "Owner"), "Ann");
    EXPECT_EQ(doc.GetEntryDetails(e->ID, "Describe"), "d");
    doc.fState.EnableTemplates = false;
    EXPECT_EQ(MatchDetailTemplate(doc, *e), 0);

    // One backup of the buffers.
    SaveDetailBuffers(doc);
    // Parsing another entry overwrites the shared buffers, so the "d" set above is gone until the
    // backup is restored.
    ParseEntryDetails(doc, entry("Blank", "")->ID);
    EXPECT_EQ(doc.GetDetailValue(1), "");
    RestoreDetailBuffers(doc);
    EXPECT_EQ(doc.GetDetailValue(1), "d");
}

TEST_F(EntryDetails, RemovingASection)
{
    // In the first case the blank line before the section goes too, leaving one line end between a
    // and b. Without an end mark the section reaches to the end of the text, and a section of
    // another name is left alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\r\r#GeneralDetails\rx\r##\rb", "a\rb"},
        {"a\r#GeneralDetails\rx\r##\r", "a"},
        {"a\r#GENERALDETAILS\rx without end", "a"},
        {"a\r#Other\rx\r##", "a\r#Other\rx\r##"},
    };
    for (const auto &[before, after] : cases) {
        // RemoveDetailSection edits its argument in place, so it works on a copy and the original
        // can still be printed on failure.
        std::string text = before;
        RemoveDetailSection(text, "GeneralDetails");
        EXPECT_EQ(text, after) << before;
    }
}

TEST_F(EntryDetails, OldDetailsAreConverted)
{
    TDDEntry *e = entry("Shop", "Intro\r#Details\rDescribe: a shop\rDataType: int\rProperty: p\r##");
    e->Type = 0x800;
    // The fields of the one old section are spread: Describe goes to the general section, DataType
    // to that of the current language, and a Language line is added.
    ConvertOldDetails(doc, e->ID);
    EXPECT_EQ(e->Definition, "Intro\r#GeneralDetails\rDescribe: a shop\rLanguage: C++\r##\r#UserDetails\r##"
                             "\r#C++Details\rDataType: int\r##");
    // Nothing to convert: the entry stays as it is.
    TDDEntry *plain = entry("Plain", "Text");
    ConvertOldDetails(doc, plain->ID);
    EXPECT_EQ(plain->Definition, "Text");
    // A protected dictionary keeps the old section instead of losing it.
    apptest::BoxRecorder boxes;
    TDDEntry *kept = entry("Kept", "#Details\rDescribe: old\r##");
    // The protection is set after the entry has been added, so that just the conversion meets it.
    doc.fState.isProtected = true;
    ConvertOldDetails(doc, kept->ID);
    EXPECT_EQ(kept->Definition, "#Details\rDescribe: old\r##");
}

TEST_F(EntryDetails, QualifiersActionsAndNamedSections)
{
    // Qualifiers are separated by a comma or a colon, and a value follows its name after "=" or a
    // blank; actions are separated by semicolons, with a blank before the value.
    TDDEntry *e = entry("Order", "#C++Details\rQualify: Static, CONST:volatile,size=10,mode virtual\r"
                                 "Action: FIRING BEFORE;ON UPDATE;SCOPE TABLE\r##");
    ParseEntryDetails(doc, e->ID);
    EXPECT_EQ(GetQualifierValue(doc, "size"), "10");
    EXPECT_EQ(GetQualifierValue(doc, "mode"), "virtual");
    EXPECT_EQ(GetQualifierValue(doc, "missing"), "");
    EXPECT_EQ(GetActionSetting(doc, "FIRING"), "BEFORE");
    EXPECT_EQ(GetActionSetting(doc, "ON"), "UPDATE");
    EXPECT_EQ(GetActionSetting(doc, "SCOPE"), "TABLE");
    EXPECT_EQ(GetActionSetting(doc, "FIR"), "") << "only whole item names";
    // Action names must match in case, while HasQualifier below finds CONST without regard to it.
    EXPECT_EQ(GetActionSetting(doc, "firing"), "");
    EXPECT_TRUE(HasQualifier(doc, 2331)) << "const, in other case";
    EXPECT_TRUE(HasQualifier(doc, 2328)) << "static";
    EXPECT_FALSE(HasQualifier(doc, 2330)) << "virtual only inside a longer item";

    const std::string text = "x\r#Notes\rName: first\rSubName: sub\rName: last\r##";
    // The last line with the label wins, and "SubName: sub" is not taken for a Name although it
    // ends in the same letters.
    EXPECT_EQ(ExtractNamedSection("Name", "Notes", text), "last");
    EXPECT_EQ(ExtractNamedSection("SubName", "notes", text), "sub");
    EXPECT_EQ(ExtractNamedSection("Other", "Notes", text), "");
    // Without an end mark nothing is extracted, whereas RemoveDetailSection takes such a section
    // as reaching to the end of the text.
    EXPECT_EQ(ExtractNamedSection("Name", "Notes", "#Notes\rName: no end"), "");
    EXPECT_EQ(ExtractNamedSection("Name", "Missing", text), "");
}
