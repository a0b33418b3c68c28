/*
 * Checks the text that the Fortran and Basic generator makes from a dictionary entry: comment
 * lines, heading, body and end line. Each test sets CurrentLanguage before generating, because the
 * comment mark, the keywords and the end line follow from it. Two tests also pass the Fortran
 * result to CheckFortran, so the text must compile as well as match.
 */
#include "CodeGenTestSupport.h"

#include "codegen/fortranbasic/FortranBasicGenerator.h"
#include "dictionary/document/EntrySections.h"

using namespace codegentest;

namespace fortranbasictest {

class FortranBasic : public CodeGenTest {
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        doc.fDefaults.ReplaceTabsWithSpaces = false;
    }
};

TEST_F(FortranBasic, HeadingsAndEndLines)
{
    struct Case {
        std::int16_t language;
        Fields details;
        std::string heading;
        std::string end;
    };
    // DataType decides between function and subroutine, and a single blank counts as no type.
    // Fortran puts the type in front of FUNCTION and closes with a plain END; Basic leaves the
    // type out of the heading and repeats the keyword after END.
    const Case cases[] = {
        {9, {{"DataType", "INTEGER"}, {"Arguments", "A, B"}}, "INTEGER FUNCTION Sum(A, B)", "END"},
        {9, {{"DataType", " "}}, "SUBROUTINE Sum", "END"},
        {9, {{"Arguments", "X"}}, "SUBROUTINE Sum(X)", "END"},
        {10, {{"DataType", "Integer"}, {"Arguments", "A, B"}}, "FUNCTION Sum(A, B)", "END FUNCTION"},
        {10, {}, "SUB Sum", "END SUB"},
        {10, {{"DataType", " "}, {"Arguments", "X"}}, "SUB Sum(X)", "END SUB"},
    };
    int n = 0;
    for (const Case &c : cases) {
        CurrentLanguage = c.language;
        // The counter keeps the entry names apart between cases, while the generated text uses
        // only the part after the colon: "Lib1:Sum" and "Lib2:Sum" both give Sum.
        const std::string name = "Lib" + std::to_string(++n) + ":Sum";
        entry(name, 0, {}, {}, {}, c.details);
        const std::string key = c.language == 9 ? "! Sum" : "' &Sum&";
        // The fragment type is not looked at.
        for (std::int16_t fragment : {kFunctionWithBody, kFunctionPrototype, kTableLikeEntry})
            EXPECT_EQ(generate(name, fragment, "/p/lib.f"), lines({key, c.heading, c.end, ""})) << c.heading;
    }
}

TEST_F(FortranBasic, CommentsDirectivesAndNotes)
{
    CurrentLanguage = codelanguage::Fortran;
    settings().AddDescriptionComments = true;
    settings().InsertOperationNotes = true;
    TDDEntry *e = entry("Area", 0, {}, {}, {{"Describe", "Area of a circle."}},
                        {{"DataType", "REAL"}, {"Arguments", "R"}, {"Implement", "pi r squared"}});
    // The notes go into the body as they stand, without a comment mark, unlike the Describe and
    // Implement texts. A Fortran function returns what is assigned to its own name, so this line
    // is the working body of Area.
    SetEntrySection(doc, e->ID, "Notes", "Area = 3.14159 * R * R", false);
    const std::string text = generate("Area", kFunctionWithBody, "/p/area.f90");
    EXPECT_EQ(text, lines({"!  Area of a circle.", "! Area", "REAL FUNCTION Area(R)", "!  pi r squared",
                           "Area = 3.14159 * R * R", "END", ""}));
    std::string messages;
    EXPECT_EQ(CheckFortran(text, messages), 0) << messages;
}

TEST_F(FortranBasic, GeneratedFortranCompiles)
{
    CurrentLanguage = codelanguage::Fortran;
    entry("Total", 0, {}, {}, {}, {{"DataType", "INTEGER"}, {"Arguments", "A, B"}});
    entry("Reset", 0, {}, {}, {}, {});
    // Both units go into one source, a function and a subroutine. A and B are not declared and
    // rely on Fortran's implicit typing.
    const std::string text = generate("Total", kFunctionWithBody) + generate("Reset", kFunctionWithBody);
    std::string messages;
    EXPECT_EQ(CheckFortran(text, messages), 0) << messages;
}

TEST_F(FortranBasic, AMissingEntryIsAskedEveryTime)
{
    CurrentLanguage = codelanguage::Basic;
    apptest::BoxRecorder boxes;
    CharBlock out;
    GenerateFortranBasic(doc, 999, FortranBasicVariant::Basic, "f.b", out);
    TDDEntry *e = entry("Gone", 0, {}, {}, {}, {});
    // The id is copied before the entry is removed, because e must not be read afterwards.
    const std::int32_t id = e->ID;
    doc.RemoveEntry("Gone");
    GenerateFortranBasic(doc, id, FortranBasicVariant::Basic, "f.b", out);
    EXPECT_EQ(out, "");
    // One box for the id 999 and one for the removed entry: a second miss is not silenced by the
    // first, and neither writes to out.
    EXPECT_EQ(boxes.seen.size(), 2u);
}

} // namespace fortranbasictest
