/*
 * Tests the named sections kept inside an entry's Definition, and the lists of references held by
 * entries and by the document. A section is stored as "#Name", a carriage return, the body and
 * "##", so most checks compare the whole Definition to catch stray line ends and marks. The
 * section calls take an entry ID and change the entry in place, which lets a test keep reading
 * through the pointer from AddEntry. Other tests cover the change records, the protected state and
 * the merging or refusing of duplicate references. LastError is global and is reset around the
 * checks that read it.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/document/EntrySections.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// Stores the change records so that a test can tell a real change from a call that changed
// nothing. It must outlive the document that holds a pointer to it.
class SectionsTeamLog : public DictionaryTeamApi {
public:
    void AddChangeRec(std::int16_t code, std::int32_t id) override { records.push_back({code, id}); }
    void FreezeForOthers() override { ++freezes; }
    int freezes = 0;
    std::vector<std::pair<std::int16_t, std::int32_t>> records;
};

TEST(EntrySections, SetReadAndRemove)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Order");
    // A "#" in the body is stored as "~#$", so that it cannot be taken for a header or an end
    // mark; reading turns it back.
    SetEntrySection(doc, e->ID, "Notes", "one # two", false);
    EXPECT_EQ(e->Definition, "#Notes\rone ~#$ two##");
    bool found = false;
    EXPECT_EQ(GetEntrySection(doc, e->ID, "notes", found), "one # two");
    EXPECT_TRUE(found);

    // Both kinds of line end are stored as a single carriage return, and the one at the end of the
    // text stays part of the body.
    SetEntrySection(doc, e->ID, "Code", "line 1\r\nline 2\n", false);
    EXPECT_EQ(e->Definition, "#Notes\rone ~#$ two##\r#Code\rline 1\rline 2\r##");

    // The empty text removes the section with the line ends before its header.
    // The line end before the next header belongs to that header and stays.
    SetEntrySection(doc, e->ID, "NOTES", "", false);
    EXPECT_EQ(e->Definition, "\r#Code\rline 1\rline 2\r##");
    // With the last argument true, an empty text keeps the section as a bare header and end mark
    // instead of removing it.
    SetEntrySection(doc, e->ID, "Code", "", true);
    EXPECT_EQ(e->Definition, "#Code\r##");

    // A header without an end mark is not a section, and its removal takes the rest.
    e->Definition = "intro\r#Open\rbody without end";
    // found is still true from the read above, so this also shows that the call resets it on
    // failure.
    EXPECT_EQ(GetEntrySection(doc, e->ID, "Open", found), "");
    EXPECT_FALSE(found);
    // RemoveSection works on a plain string, so a copy is cut and the entry keeps its text.
    std::string definition = e->Definition;
    RemoveSection(definition, "open");
    EXPECT_EQ(definition, "intro");
}

// The finder that walks over many entries says what GetEntrySection's found says.
TEST(EntrySections, TheFinderFindsWhatGetEntrySectionFinds)
{
    TDataDoc doc;
    // The texts vary letter case, a missing end mark, an end mark before the header, and names one
    // letter longer or cut short. In the last one the escaped name inside #Notes is no header, but
    // the real section after it is.
    const char *const definitions[] = {"",
                                       "no sections at all",
                                       "#ConstraintCode\rCHECK (QTY > 0)##",
                                       "intro\r#constraintcode\rcheck##",
                                       "#ConstraintCode\rno end mark",
                                       "## before #ConstraintCode\r",
                                       "#ConstraintCodes\rx##",
                                       "#Constraint\rx##",
                                       "#Notes\r~#$ConstraintCode##\r#CONSTRAINTCODE\r##"};
    const EntrySectionFinder finder("ConstraintCode");
    int n = 0;
    for (const char *definition : definitions) {
        SCOPED_TRACE(definition);
        TDDEntry *e = doc.AddEntry("Entry" + std::to_string(++n));
        e->Definition = definition;
        bool found = false;
        GetEntrySection(doc, e->ID, "ConstraintCode", found);
        // Compares the two ways of searching with each other, not with a fixed answer, so they
        // must be changed together.
        EXPECT_EQ(finder.In(*e), found);
    }
}

TEST(EntrySections, BookkeepingOnlyWhenSomethingChanged)
{
    SectionsTeamLog team;
    TDataDoc doc("TDIC");
    doc.SetTeamApi(&team);
    TDDEntry *e = doc.AddEntry("Order");
    const std::int16_t before = doc.fChangeCount;
    SetEntrySection(doc, e->ID, "Notes", "text", false);
    // The log is not emptied after AddEntry, so this total of one covers the adding of the entry
    // too.
    EXPECT_EQ(team.records.size(), 1u);
    EXPECT_EQ(doc.fChangeCount, before + 1);
    SetEntrySection(doc, e->ID, "Notes", "text", false); // the same text: nothing
    EXPECT_EQ(team.records.size(), 1u);
    EXPECT_EQ(doc.fChangeCount, before + 1);

    // A protected document keeps its texts, for renames too.
    doc.fState.isProtected = true;
    SetEntrySection(doc, e->ID, "Notes", "other", false);
    RenameEntrySection(doc, e->ID, "Notes", "Remarks");
    EXPECT_EQ(e->Definition, "#Notes\rtext##");
    doc.fState.isProtected = false;
    RenameEntrySection(doc, e->ID, "Notes", "Remarks");
    EXPECT_EQ(e->Definition, "#Remarks\rtext##");
    // Another spelling of the name is found and written back under the caller's spelling.
    SetEntrySection(doc, e->ID, "REMARKS", "text", false);
    EXPECT_EQ(e->Definition, "#REMARKS\rtext##");
}

TEST(EntrySections, FieldLines)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Order");
    doc.SetSectionField(e->ID, "GeneralDetails", "Name", "first");
    EXPECT_EQ(e->Definition, "#GeneralDetails\rName: first##");
    doc.SetSectionField(e->ID, "GeneralDetails", "Size", "10");
    // An existing field is replaced where it stands, so Name stays before Size and is not moved to
    // the end.
    doc.SetSectionField(e->ID, "GeneralDetails", "Name", "second");
    EXPECT_EQ(e->Definition, "#GeneralDetails\rName: second\rSize: 10##");
    // The last line's value runs to the end of the body.
    doc.SetSectionField(e->ID, "GeneralDetails", "Size", "12");
    EXPECT_EQ(e->Definition, "#GeneralDetails\rName: second\rSize: 12##");
    // "Name: " does not match inside "SubName: ".
    e->Definition = "#D\rSubName: x##";
    doc.SetSectionField(e->ID, "D", "Name", "y");
    EXPECT_EQ(e->Definition, "#D\rSubName: x\rName: y##");

    e->Definition = "text\r#triggercode\rcreate##";
    EXPECT_TRUE(doc.HasSQLCodeSection(e->ID));
    // The word in the body of another section does not count; only a header does, in whatever
    // letter case.
    e->Definition = "#Notes\rTriggerCode##";
    EXPECT_FALSE(doc.HasSQLCodeSection(e->ID));
}

TEST(EntryReferences, AddingMergesBlanksAndNeverDoubles)
{
    TDataDoc doc;
    TDDEntry *e = doc.AddEntry("Customer");
    doc.AddEntryReference(*e, 3, 14, "Customer box");
    doc.AddEntryReference(*e, 3, 14, "Customer box");
    // A blank name adds nothing to a reference with the same number and type, so the count stays
    // 1.
    doc.AddEntryReference(*e, 3, 14, "");
    EXPECT_EQ(entryrefs::Count(e->References, true), 1);

    TDDEntry *member = doc.AddEntry("Customer'name");
    doc.AddEntryReference(*member, 0, 105, "");
    // The number 0 and the blank name are filled in from the second call: (0, 105, "") and (3,
    // 105, "name") end up as one reference with number 3.
    doc.AddEntryReference(*member, 3, 105, "name");
    ASSERT_EQ(entryrefs::Count(member->References, true), 1);
    EXPECT_EQ(entryrefs::GetEntryReference(member->References, 1).ReferenceID, 3);

    TDDEntry *klass = doc.AddEntry("Klass");
    doc.AddEntryReference(*klass, 1, 32, "a");
    doc.AddEntryReference(*klass, 1, 32, "b");
    // Positions in the list count from 1. Both references were added with type 32, but the first
    // one now holds 103 and only the second holds 32.
    EXPECT_EQ(entryrefs::GetEntryReference(klass->References, 1).ObjectType, 103);
    EXPECT_EQ(entryrefs::GetEntryReference(klass->References, 2).ObjectType, 32);

    LastError = 0;
    doc.CheckReferenceList(e->References);
    EXPECT_EQ(LastError, 0);
    // Built by hand, because AddEntryReference would merge these two. A blank name next to "x"
    // still counts as a double when number and type agree, and the check reports 97.
    TypedBlock twice = entryrefs::NewList(2, true);
    entryrefs::SetEntryReference(twice, 1, {2, 14, "x"});
    entryrefs::SetEntryReference(twice, 2, {2, 14, ""});
    doc.CheckReferenceList(twice);
    EXPECT_EQ(LastError, 97);
    LastError = 0;

    TDDEntry *used = doc.AddEntry("Used");
    doc.AddEntryReference(*used, 0, 104, "");
    TDictDoc::MarkEntryReferenced(*used);
    EXPECT_TRUE(used->Referenced);
}

TEST(DocumentReferences, AddFindAndLimits)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    std::int32_t number = 0;
    // The name is passed as a variable because the call can change it: it comes back empty when
    // the reference is refused.
    std::string name = "Model.dfd";
    doc.AddDocRef(number, name, "MDFD");
    EXPECT_EQ(number, 1);
    std::string team = "Team.tdd";
    doc.AddDocRef(number, team, "TDIC");
    // Numbers start at 1 and the vector at 0, so this is reference 2. Its type TDIC is stored as
    // MDIC.
    EXPECT_EQ(doc.fDocumentReferences[1].FileType, "MDIC");

    std::string again = "MODEL.DFD";
    doc.AddDocRef(number, again, "MDFD");
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(doc.fDocumentReferences.size(), 2u);
    EXPECT_NE(boxes.last().text.find("MODEL.DFD"), std::string::npos);

    std::string lookup = "model.DFD", type;
    // The search ignores letter case and puts the stored spelling into lookup.
    doc.FindDocumentReference(number, lookup, type);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(lookup, "Model.dfd");
    // Only two references exist, so number 7 gives an empty name and a type of four blanks, not an
    // empty one.
    doc.GetDocumentReference(7, lookup, type);
    EXPECT_EQ(lookup, "");
    EXPECT_EQ(type, "    ");

    // Fills the list up to one below the limit, so that the next add takes the last place and the
    // one after it is refused.
    doc.fDocumentReferences.resize(kMaxDocumentReferences - 1, {"x", "MDFD"});
    std::string last = "last.dfd";
    doc.AddDocRef(number, last, "MDFD");
    EXPECT_EQ(number, static_cast<std::int32_t>(kMaxDocumentReferences));
    std::string tooMany = "more.dfd";
    LastError = 0;
    doc.AddDocRef(number, tooMany, "MDFD");
    EXPECT_TRUE(tooMany.empty());
    // A full list is shown by the emptied name and the unchanged size, not by LastError.
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(doc.fDocumentReferences.size(), kMaxDocumentReferences);
}

} // namespace
