/*
 * Checks how macros of the form %%GetData"name" are replaced in code templates, and where header
 * and footer template files are looked up. The fixture puts its own option queries in place so
 * that the project folder and the templates folder are two temporary directories, and it restores
 * the former queries afterwards. The macro tests go through one helper that expands a whole text
 * against an entry of the test document. The file tests change the settings between loads and
 * compare the collected text.
 */
#include "CodeGenTestSupport.h"

#include "app/options/AppOptions.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/text/TimeStamp.h"

using namespace codegentest;

namespace codetemplatestest {

class CodeTemplates : public CodeGenTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the document and settings that the tests work on come
        // from it. The two folder paths are copied into their lambdas, while useTemplates is read
        // through this, so a test can switch templates on halfway without installing the queries
        // again.
        CodeGenTest::SetUp();
        const std::string projectPath = project.path().toStdString();
        const std::string templatesPath = templates.path().toStdString();
        RuntimeOptionQueries queries;
        queries.projectFolderPath.Replace([projectPath] { return platform::FilePath::fromFileSystem(projectPath); });
        queries.useDocumentTemplates.Replace([this] { return useTemplates; });
        queries.documentTemplatesPath.Replace([templatesPath] { return templatesPath; });
        previous = SetRuntimeOptionQueries(queries);
    }
    void TearDown() override
    {
        // The former queries come back before the base fixture is torn down, because one installed
        // lambda holds this and must not outlive the fixture.
        SetRuntimeOptionQueries(previous);
        CodeGenTest::TearDown();
    }
    static void write(const QTemporaryDir &folder, const std::string &name, const std::string &text)
    {
        // Binary mode keeps the line ends exactly as the test wrote them, so "\r\n" reaches the
        // loader unchanged on every platform.
        std::ofstream file(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary);
        file << text;
    }
    std::string expand(const std::string &text, const std::string &item, std::int32_t id,
                       const std::string &file = "/home/me/src/account.c")
    {
        // ExpandTemplateMacros changes the text in place, so the input is copied first. Offset 0
        // makes the whole text subject to expansion.
        CharBlock out = text;
        ExpandTemplateMacros(doc, out, 0, item, file, id);
        return out;
    }

    QTemporaryDir project;
    QTemporaryDir templates;
    bool useTemplates = false;
    RuntimeOptionQueries previous;
};

TEST_F(CodeTemplates, EveryMacroName)
{
    Options().Name = "Ada Lovelace";
    Options().Organization = "Analytical Engines";
    TDDEntry *cls = entry("Sales:Account", entrykind::Class, {}, {}, {{"Stereotype", "entity"}},
                          {{"DataType", "record"}});
    SetEntrySection(doc, cls->ID, "Purpose", "Keeps the money.", false);
    TDDEntry *op = entry("Account.deposit", 0, {}, {}, {}, {});
    std::string time;
    std::string date;
    GetTimeAndDate(time, date);
    struct Case {
        std::string macro;
        std::int32_t entry;
        std::string value;
    };
    // The values show what is cut from a name. FileName drops the folders of
    // /home/me/src/account.c, and ItemName drops the "Sales:" part. Name keeps "Sales:Account" for
    // the class but gives only "deposit" for the entry Account.deposit.
    const Case cases[] = {
        {"FileName", cls->ID, "account.c"},
        {"ItemName", cls->ID, "Account"},
        {"UserName", cls->ID, "Ada Lovelace"},
        {"Organization", cls->ID, "Analytical Engines"},
        {"ComputerDate", cls->ID, date},
        {"Name", cls->ID, "Sales:Account"},
        {"Name", op->ID, "deposit"},
        {"Purpose", cls->ID, "Keeps the money."},
        {"Stereotype", cls->ID, "entity"},
        {"DataType", cls->ID, "record"},
        {"Unknown", cls->ID, ""},
        {"filename", cls->ID, ""}, // names keep their case
    };
    // The brackets make an empty value visible: an unknown macro must give "[]", which shows that
    // the macro itself is gone and the text around it is kept.
    for (const Case &c : cases)
        EXPECT_EQ(expand("[%%GetData\"" + c.macro + "\"]", "Sales:Account", c.entry), "[" + c.value + "]") << c.macro;
    // The time can move on between two readings of the clock, so this macro is only required to
    // give some text.
    EXPECT_FALSE(expand("%%GetData\"ComputerTime\"", "x", cls->ID).empty());
    Options().Name.clear();
    Options().Organization.clear();
}

TEST_F(CodeTemplates, TwoMacrosOnALineAnOpenQuoteAndLineEnds)
{
    TDDEntry *e = entry("Account", entrykind::Class, {}, {}, {}, {});
    EXPECT_EQ(expand("// %%GetData\"ItemName\" in %%GetData\"FileName\"\r", "Account", e->ID),
              "// Account in account.c\r");
    // A macro without its closing quote takes the rest of the text as its name.
    EXPECT_EQ(expand("a %%GetData\"FileName", "Account", e->ID), "a account.c");
    // The carriage return does not end an open name. The name becomes "FileName", the return and "
    // b", which matches no macro, so everything after "a " disappears.
    EXPECT_EQ(expand("a %%GetData\"FileName\r b", "Account", e->ID), "a ");
    EXPECT_EQ(expand("one\r\ntwo\nthree %%GetData\"Name\"", "Account", e->ID), "one\rtwo\rthree Account");
    // Text before the offset is left as it is.
    CharBlock out = "%%GetData\"Name\"|%%GetData\"Name\"";
    // Offset 1 lies just past the first % of the first macro, so that macro is no longer
    // recognised and stays as text, while the second one is expanded.
    ExpandTemplateMacros(doc, out, 1, "Account", "f", e->ID);
    EXPECT_EQ(out, "%%GetData\"Name\"|Account");
}

TEST_F(CodeTemplates, SelfReferringValuesEnd)
{
    TDDEntry *e = entry("Account", entrykind::Class, {}, {}, {}, {});
    // A section that names itself, and two sections that name each other.
    SetEntrySection(doc, e->ID, "Loop", "x%%GetData\"Loop\"y", false);
    SetEntrySection(doc, e->ID, "Ping", "<%%GetData\"Pong\">", false);
    SetEntrySection(doc, e->ID, "Pong", "(%%GetData\"Ping\")", false);
    SetEntrySection(doc, e->ID, "Outer", "[%%GetData\"ItemName\"]", false);
    EXPECT_EQ(expand("%%GetData\"Loop\"", "Account", e->ID), "x%%GetData\"Loop\"y");
    // Ping gives "<", then Pong gives "(", and there Ping is met again while it is still being
    // expanded. That inner macro stays as text, which ends the recursion.
    EXPECT_EQ(expand("%%GetData\"Ping\"", "Account", e->ID), "<(%%GetData\"Ping\")>");
    // Macros inside an inserted value are expanded.
    EXPECT_EQ(expand("%%GetData\"Outer\"", "Account", e->ID), "[Account]");
    // A value that doubles itself at every level stays bounded.
    SetEntrySection(doc, e->ID, "Twice", "%%GetData\"A\"%%GetData\"A\"", false);
    SetEntrySection(doc, e->ID, "A", "%%GetData\"B\"%%GetData\"B\"", false);
    SetEntrySection(doc, e->ID, "B", "%%GetData\"C\"%%GetData\"C\"", false);
    SetEntrySection(doc, e->ID, "C", "z", false);
    // Twice holds two A, each A two B and each B two C, so 2 * 2 * 2 = 8 letters come out. Using a
    // name twice side by side is allowed; only a name nested in its own value is held back.
    EXPECT_EQ(expand("%%GetData\"Twice\"", "Account", e->ID), "zzzzzzzz");
}

TEST_F(CodeTemplates, TemplatesComeFromTheProjectFolderThenTheTemplatesFolder)
{
    settings().FileHeader = true;
    settings().FileHeaderName = "Head.txt";
    settings().FileFooter = true;
    settings().FileFooterName = "Foot.txt";
    write(templates, "Head.txt", "templates head\r\n");
    write(templates, "Foot.txt", "templates foot\r\n");
    // Records the message boxes for the whole test, so that the check at the end covers each of
    // the lookups made before it.
    apptest::BoxRecorder boxes;
    CharBlock out;
    // No file in the project folder and templates off: nothing, silently.
    LoadFileHeader(doc, out);
    AppendFileFooter(doc, out);
    EXPECT_EQ(out, "");
    useTemplates = true;
    LoadFileHeader(doc, out);
    AppendFileFooter(doc, out);
    EXPECT_EQ(out, "templates head\rtemplates foot\r");
    // The templates folder still holds its own Head.txt and templates are still switched on, so
    // this result proves that the project folder is asked first.
    write(project, "Head.txt", "project head\n");
    out.clear();
    LoadFileHeader(doc, out);
    EXPECT_EQ(out, "project head\r");
    // Switched off or unnamed: nothing.
    settings().FileHeader = false;
    out.clear();
    LoadFileHeader(doc, out);
    EXPECT_EQ(out, "");
    settings().FileHeader = true;
    settings().FileHeaderName.clear();
    LoadFileHeader(doc, out);
    EXPECT_EQ(out, "");
    // A name with folder parts is never followed out of the two folders.
    write(project, "Inner.txt", "inner");
    // Inner.txt really exists in the project folder, so its absolute path is refused for its form
    // and not because the file is missing. Both kinds of slash are tried.
    for (const std::string &name : std::vector<std::string>{"../Head.txt", "sub/Head.txt", "..\\Head.txt",
                                                            project.path().toStdString() + "/Inner.txt"}) {
        settings().FileHeaderName = name;
        LoadFileHeader(doc, out);
        EXPECT_EQ(out, "") << name;
    }
    // A missing function header is silent too.
    settings().FunctionHeader = true;
    settings().FunctionHeaderName = "Missing.txt";
    // The function header takes two steps: loading works on the document alone, and the append
    // then adds to the output. With no file found, the append must add nothing.
    LoadFunctionHeader(doc);
    AppendFunctionHeader(doc, out);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(LastError, 0);
}

} // namespace codetemplatestest
