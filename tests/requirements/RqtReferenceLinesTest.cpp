/*
 * Checks how requirement references travel between their text form and their list form: one line
 * parsed into a TargetRef, whole texts turned into a list, and lists written back as text. The
 * tests share a document whose table of six document references supplies the positive codes they
 * expect. Errors come back through the shared LastError and CustomMessage, so a test clears them
 * where an older error could be mistaken for a new one. The last test goes through the document
 * and the dictionary hooks instead of the rqtrefs functions, and the fixture resets those hooks
 * afterwards.
 */
#include "RqtTestSupport.h"

#include "dictionary/services/DictionaryNamespaceServices.h"
#include "requirements/model/RqtReferenceLines.h"
#include "requirements/references/RqtReferenceParts.h"
#include "runtime/messages/MsgB.h"

using namespace rqttest;

namespace rqtreferencelinestest {

// Slot n of this table has the code -100 - n, so "Visio" in the second slot is -102. A slot
// without a name is written with its numbered keyword, as Application1 is for -101; the numbered
// keyword is also read for a slot that has a name.
const rqtrefs::ApplicationNames kApplications{"", "Visio", "", ""};

// Wraps raw bytes in a block, for a reference field that is held as a string. An empty string
// skips the allocation and gives a default-constructed block.
TypedBlock blockOf(const std::string &bytes)
{
    TypedBlock block;
    if (!bytes.empty())
        AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

class RqtReferenceLines : public RequirementFixture {
protected:
    void SetUp() override
    {
        RequirementFixture::SetUp();
        doc = newRequirements();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference doc without checking it.
        ASSERT_TRUE(doc);
        // A reference stores the 1-based position in this table as its code: Shop.DFD is 1,
        // Spec.SPC is 3, Main.cpp is 6. Add new rows at the end, because an insertion shifts the
        // codes the tests expect. The second value is the type that a line's keyword has to agree
        // with.
        doc->fDocumentReferences = {{"Shop.DFD", "MDFD"}, {"Orders.ERD", "MERD"}, {"Spec.SPC", "SPEC"},
                                    {"Team.TRQ", "TRQT"}, {"Data.DD", "MDIC"},    {"Main.cpp", "CODE"}};
    }
    void TearDown() override
    {
        // Hooks registered by a test would otherwise stay in place for tests that run later in the
        // same process. The document is released before the base TearDown, because as a member it
        // would otherwise live until the fixture object is destroyed.
        ResetDictionaryNamespaceHooks();
        doc.reset();
        RequirementFixture::TearDown();
    }
    std::unique_ptr<TRqtDoc> doc;
};

// One input line with its expected outcome. A row with ok set is compared by id, target and name;
// a failing row is compared by error and, if given, messagePart, so its id and texts are mere
// fillers.
struct LineCase {
    const char *line;
    bool ok;
    std::int16_t id;
    const char *target;
    const char *name;
    MessageNumber error;     // when not ok
    const char *messagePart; // in CustomMessage for the custom message
};

} // namespace rqtreferencelinestest

using namespace rqtreferencelinestest;

// The keyword table, the three quoted values and the errors of one line.
TEST_F(RqtReferenceLines, ParsesOneLineByTheKeywordTable)
{
    // Document keywords give positive codes, "^" and "!" lines give 0 and keep their mark in the
    // target, and the other keywords give negative codes. Keywords and file names match in any
    // case, and single quotes work like double ones. A trailing value may be left out: CODE
    // "Main.cpp" "main" gets an empty name. DFD without a target fails with 366, whereas SPEC
    // accepts that. A lone "^" fails with 365, just like an unknown keyword.
    const LineCase cases[] = {
        {"  dfd \"shop.dfd\" \"Context\" \"Order\"", true, 1, "Context", "Order", 0, nullptr},
        {"DFD 'Shop.DFD' \"Context\" ''", true, 1, "Context", "", 0, nullptr},
        {"DFD \"Orders.ERD\" \"Context\" \"Order\"", false, 0, "", "", kCustomMessage,
         "Mismatching document type...Orders.ERD"},
        {"DFD \"Nowhere.DFD\" \"Context\" \"\"", false, 0, "", "", kCustomMessage,
         "Undefined document name...Nowhere.DFD"},
        {"DFD \"Shop.DFD\" \"\" \"\"", false, 0, "", "", 366, nullptr},
        {"SPEC \"Spec.SPC\" \"\" \"\"", true, 3, "", "", 0, nullptr},
        {"CODE \"Main.cpp\" \"main\"", true, 6, "main", "", 0, nullptr},
        {"DFD \"Shop.DFD\" \"Context\" \"Order\" left over", false, 0, "", "", 2122, nullptr},
        {"DFD \"Shop.DFD\" \"Context\" \"Order\"   ", true, 1, "Context", "Order", 0, nullptr},
        {"DFD Shop.DFD Context", false, 0, "", "", 2112, nullptr},
        {"^Reviewed", true, 0, "^Reviewed", "", 0, nullptr},
        {"!Open", true, 0, "!Open", "", 0, nullptr},
        {"^", false, 0, "", "", 365, nullptr},
        {"FLOWCHART \"Shop.DFD\" \"Context\" \"\"", false, 0, "", "", 365, nullptr},
        {"Inherit \"Base Case\"", true, -11, "Base Case", "", 0, nullptr},
        {"EXTEND \"Other\" \"ignored\" \"too\"", true, -13, "Other", "", 0, nullptr},
        {"DICTIONARY \"Customer\" \"\" \"\"", true, -26, "Customer", "", 0, nullptr},
        {"application1 \"plan.vsd\" \"Page 2\" \"\"", true, -101, "plan.vsd", "Page 2", 0, nullptr},
        {"VISIO \"plan.vsd\" \"Page 1\"", true, -102, "plan.vsd", "Page 1", 0, nullptr},
        {"APPLICATION2 \"plan.vsd\" \"\"", true, -102, "plan.vsd", "", 0, nullptr},
        // "RQT" is written for team requirement documents too, and reads back as one.
        {"RQT \"Team.TRQ\" \"Login\" \"\"", true, 4, "Login", "", 0, nullptr},
        // A dictionary document with a target is a document reference, not a dictionary entry.
        {"DICTIONARY \"Data.DD\" \"Context\" \"Order\"", true, 5, "Context", "Order", 0, nullptr},
    };
    for (const LineCase &c : cases) {
        // Without this reset, the error of a failing row would still be set when the next good row
        // expects LastError to be 0.
        LastError = 0;
        CustomMessage.clear();
        entryrefs::TargetRef ref;
        const bool ok = rqtrefs::ParseReferenceLine(*doc, c.line, ref, kApplications);
        EXPECT_EQ(ok, c.ok) << c.line;
        if (ok) {
            EXPECT_EQ(LastError, 0) << c.line;
            EXPECT_EQ(ref.DocRefID, c.id) << c.line;
            EXPECT_EQ(ref.TargetStr, c.target) << c.line;
            // EXTEND uses its first value alone: the row with "ignored" and "too" expects "Other"
            // as target and an empty name.
            EXPECT_EQ(ref.Name, c.name) << c.line;
        } else {
            EXPECT_EQ(LastError, c.error) << c.line;
            if (c.messagePart) {
                EXPECT_NE(CustomMessage.find(c.messagePart), std::string::npos) << c.line << ": " << CustomMessage;
            }
        }
    }
}

// Whatever a list holds is written as lines that read back to the same list, long values whole.
TEST_F(RqtReferenceLines, WrittenListsReadBackUnchanged)
{
    // 220 characters is the longest target accepted, as the one of 221 further down shows. With
    // the name of 201 characters it makes a line far beyond 255.
    const std::string longTarget(220, 'T');
    const std::string longName(201, 'n');
    // A double quote inside a value must not be taken for its end when the line is read back.
    const std::string quoted = "Say \"hi\"";
    const TypedBlock list = targetList({{1, "Context", "Order"},
                                        {1, longTarget, longName},
                                        {3, "", ""},
                                        {4, "Login", ""},
                                        {5, "Context", "Store"},
                                        {0, "^Checked", ""},
                                        {-11, "Base", ""},
                                        {-12, "Included", ""},
                                        {-13, quoted, ""},
                                        {-26, "Customer", ""},
                                        {-101, "plan.vsd", "Page 2"},
                                        {-102, "other.vsd", ""}});
    const std::string text = rqtrefs::ReferencesToText(*doc, list, kApplications);
    EXPECT_NE(text.find("Application1 \"plan.vsd\" \"Page 2\" \"\"\r"), std::string::npos)
        << "no name: numbered keyword";
    EXPECT_NE(text.find("Visio \"other.vsd\""), std::string::npos);
    EXPECT_NE(text.find(longName), std::string::npos) << "a line longer than 255 characters is written whole";
    LastError = 0;
    const TypedBlock back = rqtrefs::TextToReferences(*doc, text, kApplications);
    EXPECT_EQ(LastError, 0) << CustomMessage;
    EXPECT_EQ(listBytes(back), listBytes(list));

    // A value too long for its slot is refused with a message, not cut.
    const std::string tooLong = "DFD \"Shop.DFD\" \"" + std::string(221, 'x') + "\" \"\"\r";
    // A null list alone does not prove a refusal, since a text of blank lines gives one too, with
    // LastError at 0. That is why the error code is checked along with it.
    EXPECT_TRUE(rqtrefs::TextToReferences(*doc, tooLong, kApplications).isNull());
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("longer than 220"), std::string::npos);
}

// A text: CR, CR LF and LF ends, blank lines, leading blanks; an error stops it and gives no list.
TEST_F(RqtReferenceLines, ParsesTextsLineByLine)
{
    LastError = 0;
    // The first CR LF ends a blank line, the three blanks before DFD are skipped, and LF ends that
    // line. The CR after it ends another blank line, CR ends "^Note", and the last line needs no
    // end at all. Three references remain, in text order.
    TypedBlock list = rqtrefs::TextToReferences(*doc, "\r\n   DFD \"Shop.DFD\" \"A\" \"\"\n\r^Note\rINCLUDE \"X\"",
                                                kApplications);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(refsOf(list), (std::vector<std::pair<std::int16_t, std::string>>{{1, "A"}, {0, "^Note"}, {-12, "X"}}));

    // The valid "^Note" before the failing line is lost too: the caller gets a null list, not the
    // part read so far.
    list = rqtrefs::TextToReferences(*doc, "^Note\rBOGUS \"x\"\r^Other", kApplications);
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(LastError, 365);
    LastError = 0;
    // Blank lines alone give a null list without an error, so callers must look at LastError to
    // tell an empty text from a bad one.
    EXPECT_TRUE(rqtrefs::TextToReferences(*doc, "\r\r  \r", kApplications).isNull());
    EXPECT_EQ(LastError, 0);
}

// Two references share a target when code and target agree and either name is empty or both are
// the same; the list is kept whole and 381 says so.
TEST_F(RqtReferenceLines, TheDuplicateRule)
{
    struct Case {
        std::vector<Ref> refs;
        bool duplicate;
    };
    // The whole list is compared, not just neighbours. In the last row A/x and A/y differ by name,
    // but the second and fourth entries, B without a name and B/z, collide. Case counts here,
    // unlike in keywords: "Context" and "context" are different targets.
    const Case cases[] = {
        {{{1, "Context", "Order"}, {1, "Context", "Order"}}, true},
        {{{1, "Context", "Order"}, {1, "Context", "Store"}}, false},
        {{{1, "Context", "Order"}, {1, "Context", ""}}, true},
        {{{1, "Context", ""}, {1, "Context", "Order"}}, true},
        {{{1, "Context", "Order"}, {2, "Context", "Order"}}, false},
        {{{1, "Context", "Order"}, {1, "context", "Order"}}, false},
        {{{-26, "Customer", ""}, {-26, "Customer", ""}}, true},
        {{{1, "A", "x"}, {1, "B", ""}, {1, "A", "y"}, {1, "B", "z"}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rqtrefs::HasDuplicateTargets(targetList(c.refs)), c.duplicate)
            << c.refs.size() << " " << c.refs[1].target;

    LastError = 0;
    // The empty name of the second line collides with "o". Unlike a parse error, this code arrives
    // together with a complete list.
    const TypedBlock list = rqtrefs::TextToReferences(*doc,
                                                      "DFD \"Shop.DFD\" \"A\" \"o\"\rDFD \"Shop.DFD\" \"A\" \"\"\r",
                                                      kApplications);
    EXPECT_EQ(LastError, rqtrefs::kDuplicateTarget);
    EXPECT_EQ(entryrefs::Count(list, false), 2) << "nothing is dropped";
}

// With the reference language registered, an entry with references validates, and its fields
// round-trip through the document; the warning of a doubled target follows the document's setting.
TEST_F(RqtReferenceLines, EntriesWithReferencesSaveAndTheDuplicateWarningFollowsTheSetting)
{
    RegisterRequirementReferences();
    TDDEntry *linked = addRequirement(*doc, "Linked", {{1, "Context", "Order"}, {0, "^Done", ""}},
                                      {{3, "", ""}, {-26, "Customer", ""}});
    // ValidateEntry is handed just a string, so the document is first pointed at the existing
    // entry by mode, ID and key.
    doc->NewEntryMode = false;
    doc->CurrentEntryID = linked->ID;
    doc->CurrentEntryKey = linked->Key;
    doc->ValidateEntry("LINKED");
    EXPECT_EQ(LastError, 0) << CustomMessage;

    // Composition holds the list as a byte string and needs blockOf, while References already is a
    // block. The two comparisons below differ in form for the same reason.
    const std::string parents = doc->ReferencesToText(blockOf(linked->Composition), false);
    const std::string children = doc->ReferencesToText(linked->References, false);
    EXPECT_EQ(listBytes(doc->TextToReferences(parents, false)), linked->Composition);
    EXPECT_EQ(listBytes(doc->TextToReferences(children, false)), listBytes(linked->References));

    // Both lines give the same target without a name, so they collide. Reading them through the
    // document leaves LastError at 0 under either setting; on the path through the hook,
    // WarnOfDupTargetReferences decides between the duplicate code and 0.
    const std::string doubled = "DFD \"Shop.DFD\" \"A\" \"\"\rDFD \"Shop.DFD\" \"A\" \"\"\r";
    for (const bool warn : {false, true}) {
        doc->fRqtDefaults.WarnOfDupTargetReferences = warn;
        boxes.clear();
        LastError = 0;
        const TypedBlock list = doc->TextToReferences(doubled, false);
        EXPECT_EQ(LastError, 0) << "saving keeps the list";
        EXPECT_EQ(entryrefs::Count(list, false), 2);
        // Cleared again so that the last check sees what the hook call sets and nothing older.
        LastError = 0;
        (void)DictionaryNamespaceHooks.RequirementTextToReferences(*doc, doubled);
        EXPECT_EQ(LastError, warn ? rqtrefs::kDuplicateTarget : 0);
    }
}
