// Ada packages generated from class entries: specifications and bodies checked by the GNAT
// compiler, the exact text of the cases where the layout matters, the notes sections, the
// questions about incomplete entries, subunit files and the design validation.

#include "CodeGenTestSupport.h"

#include "codegen/ada/AdaGenerator.h"
#include "codegen/ada/AdaValidation.h"
#include "codegen/ada/AdaWriter.h"
#include "codegen/driver/MemberTypes.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

using namespace codegentest;

namespace adageneratortest {

// Entry kind that relation() gives to the entries that link two classes.
constexpr std::uint32_t kRelation = 0x4;

// Generated text ends its lines with a lone carriage return. Each one becomes a line feed here, so
// that GNAT sees separate lines and failure messages stay readable. A pair of carriage return and
// line feed comes out as two line feeds, which only adds a blank line.
std::string lf(const std::string &text)
{
    std::string out;
    for (const char c : text)
        out += c == '\r' ? '\n' : c;
    return out;
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Fixture that makes dictionary entries in doc and generates Ada from them. A test first calls
// cls() for the package, then member() and section() for what the package lists, and last ada()
// for the text. Settings that differ from those in SetUp are changed inside the test, before ada()
// is called.
class AdaGenerator : public CodeGenTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, so the language and the defaults assigned below are the
        // ones a test starts with. Code references, separate operation files and note sections are
        // off, which keeps the expected texts free of them unless a test turns them on.
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::Ada;
        doc.fDefaults.ReplaceTabsWithSpaces = false;
        doc.fDefaults.GenerateCodeReferences = false;
        doc.fDefaults.SeparateOperationFiles = false;
        doc.fDefaults.LeftJustifyComments = false;
        // Interactive is shared beyond this fixture, so its value is kept here and put back in
        // TearDown. Without that, one test's setting would leak into tests that run later.
        keptInteractive = Interactive;
        Interactive = true;
        notesSwitches("");
    }
    void TearDown() override
    {
        Interactive = keptInteractive;
        CodeGenTest::TearDown();
    }

    // Fragment 1 asks for the specification and 2 for the body. The entry is looked up by its
    // dictionary name, not by its Alias. The result keeps its carriage returns, so expected texts
    // must use them too, and it is empty when the package needs no such part.
    std::string ada(const std::string &name, std::int16_t fragment)
    {
        CharBlock out;
        GenerateAdaCode(doc, doc.FindEntryID(name), fragment, "pkg.ads", out);
        return out;
    }
    // The text belongs to an existing entry, as e is dereferenced for its ID. That is why calls
    // wrap cls() or member(), which return the entry they made.
    void section(TDDEntry *e, const std::string &name, const std::string &text)
    {
        SetEntrySection(doc, e->ID, name, text, false);
    }
    // The composition joins attribute names with " + ", and a leading "^" names an inherited
    // class. Listing a member here gives it no details: those come from a member() call of the
    // same name. Names use an apostrophe for attributes and a dot for operations.
    TDDEntry *cls(const std::string &name, const std::string &composition, const std::vector<std::string> &ops,
                  const Fields &ada)
    {
        return entry(name, entrykind::Class, composition, ops, {}, ada);
    }
    // The side that carries the word decides the direction. "Aggregation-Value" as rel1 makes the
    // first class the whole that nests the second, while "Dependency" as rel2 makes the first
    // class depend on the second. So relation("R3", "Outer", "Text_IO", "", "Dependency") leads to
    // a with clause in Outer.
    void relation(const std::string &name, const std::string &one, const std::string &two, const std::string &rel1,
                  const std::string &rel2, const std::string &exp1 = "Public", const std::string &exp2 = "Public",
                  const std::string &mult1 = "1", const std::string &mult2 = "1")
    {
        entry(name, kRelation, {}, {},
              {{"Object1", one},
               {"Object2", two},
               {"Relation1", rel1},
               {"Relation2", rel2},
               {"Export1", exp1},
               {"Export2", exp2},
               {"Multiplic1", mult1},
               {"Multiplic2", mult2}},
              {});
    }
    // Items 1 to 19 of AddNotesToCode: the listed ones on.
    void notesSwitches(const std::string &onList)
    {
        std::vector<int> on;
        std::size_t start = 0;
        // Splits the list at its commas. For "3,12" the first pass reads 3 and moves start to 2,
        // the second finds no comma, reads 12 up to the end and leaves the loop. An empty list
        // skips the loop and turns everything off. An empty item, as in "1,,2", would make
        // std::stoi throw.
        while (start < onList.size()) {
            std::size_t comma = onList.find(',', start);
            if (comma == std::string::npos)
                comma = onList.size();
            on.push_back(std::stoi(onList.substr(start, comma - start)));
            start = comma + 1;
        }
        std::string text;
        // The setting is positional: nineteen digits parted by commas, where the digit at place i
        // is 1 if item i was listed. "3,12" thus starts 0,0,1,0.
        for (int i = 1; i <= 19; ++i)
            text += std::string(i > 1 ? "," : "") + (std::find(on.begin(), on.end(), i) != on.end() ? "1" : "0");
        settings().AddNotesToCode = text;
    }

    // A package with types, objects, an exception, a state record with a discriminant and
    // subprograms of each visibility, an overload and an operator.
    void accounts()
    {
        // Physical names the state record, Account_State, and Access on the class makes that
        // record private. The State members below become its components, so their order in the
        // composition is not the order of separate declarations in the package.
        TDDEntry *c = cls(
            "Accounts",
            "Accounts'Money + Accounts'Handle + Accounts'Count + Accounts'Limit + Accounts'Rate + "
            "Accounts'Overdrawn + Accounts'Balance + Accounts'Owner_Id + Accounts'Scratch + "
            "Accounts'Hidden",
            {"Accounts.Open", "Accounts.Deposit", "Accounts.Deposit$2", "Accounts.Add", "Accounts.Audit",
             "Accounts.Apply", "Accounts.Reset"},
            {{"Constraint", "Simple"}, {"Alias", "Accounts"}, {"Physical", "Account_State"}, {"Access", "private"}});
        (void)c;
        section(member("Accounts'Money", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode",
                "delta 0.01 digits 12");
        // The word private before record asks for two declarations: "type Handle is private;" in
        // the visible part and the full record in the private part.
        section(member("Accounts'Handle", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode",
                "private record\r\tValue : Integer := 0;\rend record");
        section(
            member("Accounts'Count",
                   {{"Constraint", "Object"}, {"Access", "public"}, {"Qualify", "variable"}, {"DataType", "Natural"}}),
            "DataTypeCode", "0");
        // A deferred constant is also written twice, first without its value and then, in the
        // private part, with 1000.00. Its type Money must be visible before the first of the two.
        section(member("Accounts'Limit", {{"Constraint", "Object"},
                                          {"Access", "public"},
                                          {"Qualify", "deferredconstant"},
                                          {"DataType", "Money"}}),
                "DataTypeCode", "1000.00");
        section(member("Accounts'Rate", {{"Constraint", "Object"}, {"Access", "public"}, {"Qualify", "namednumber"}}),
                "DataTypeCode", "0.05");
        member("Accounts'Overdrawn", {{"Constraint", "Exception"}, {"Access", "public"}});
        section(member("Accounts'Balance", {{"Constraint", "State"}, {"Access", "private"}, {"DataType", "Money"}}),
                "DataTypeCode", "0.0");
        // The discriminant goes into the parentheses after the record's name, not among the
        // components. It shows in the partial view as well, since Ada wants known discriminants
        // repeated there.
        member("Accounts'Owner_Id",
               {{"Constraint", "State"}, {"Access", "private"}, {"DataType", "Natural"}, {"Qualify", "discriminant"}});
        member("Accounts'Scratch", {{"Constraint", "Object"},
                                    {"Access", "implementation"},
                                    {"Qualify", "variable"},
                                    {"DataType", "Integer"}});
        section(member("Accounts'Hidden", {{"Constraint", "Type"}, {"Access", "private"}}), "DataTypeCode",
                "range 1 .. 10");
        member("Accounts.Open", {{"Constraint", "Standard"}, {"Access", "public"}, {"DataType", "Money"}});
        section(member("Accounts.Deposit", {{"Constraint", "Standard"}, {"Access", "public"}}), "ArgumentsCode",
                "Item : in out Account_State;\rAmount : Money");
        // An overload needs an entry name of its own, hence the "$2". Its argument list differs
        // from that of Accounts.Deposit, which lets Ada tell the two procedures apart.
        section(member("Accounts.Deposit$2", {{"Constraint", "Standard"}, {"Access", "public"}}), "ArgumentsCode",
                "Amount : Integer");
        // Physical replaces the entry's name in the code. The function comes out as "+" in quotes,
        // because an Ada operator is declared by a string and not by an identifier.
        TDDEntry *add =
            member("Accounts.Add",
                   {{"Constraint", "Standard"}, {"Access", "private"}, {"DataType", "Money"}, {"Physical", "+"}});
        section(add, "ArgumentsCode", "Left, Right : Money");
        member("Accounts.Audit",
               {{"Constraint", "Standard"}, {"Access", "implementation"}, {"Implement", "Check all"}});
        // A generic subprogram has two lists: the formal parameters that follow the word generic,
        // and the ordinary arguments of the procedure itself.
        TDDEntry *apply = member("Accounts.Apply", {{"Constraint", "Generic"}, {"Access", "public"}});
        section(apply, "GenericParametersCode", "with procedure Action (Value : Money);");
        section(apply, "ArgumentsCode", "Amount : Money");
        member("Accounts.Reset", {{"Constraint", "Standard"}, {"Access", "public"}});
    }

    // Writes the texts as files of one folder and has GNAT check the body (and with it the
    // specification); 0 when it compiles.
    int compile(const std::vector<std::pair<std::string, std::string>> &files, const std::string &unit,
                std::string &messages)
    {
        // A missing toolchain gives -1 and a message that names the remedy. Callers expect 0, so
        // such a run fails visibly instead of passing without a check.
        if (!qvtest::toolPresent("gcc") || !qvtest::toolPresent("gnatmake")) {
            messages = "gnat is not installed (scripts/setup.sh installs it)";
            return -1;
        }
        QTemporaryDir folder;
        // Each QFile closes at the end of its pass, which flushes the text to disk before gcc
        // starts. The names must be those GNAT looks for, as it finds the specification and the
        // subunits from the body by file name. The folder is removed when the function returns.
        for (const auto &[name, text] : files) {
            QFile file(folder.filePath(QString::fromStdString(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lf(text).c_str());
        }
        QProcess process;
        process.setWorkingDirectory(folder.path());
        // Compiler errors come on the error channel. Merging the two channels lets one readAll()
        // collect them together with normal output.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // With -gnatc GNAT checks syntax and semantics but makes no object file, so the exit code
        // alone tells whether the unit is legal Ada.
        process.start("gcc", {"-c", "-gnatc", "-gnatwn", QString::fromStdString(unit)});
        process.waitForFinished(120000);
        messages = process.readAll().toStdString();
        // The sources are appended with line feeds, so the places GNAT names in its messages can
        // be looked up in the failure text.
        for (const auto &[name, text] : files)
            messages += "\n--- " + name + " ---\n" + lf(text);
        return process.exitCode();
    }

    bool keptInteractive = false;
};

TEST_F(AdaGenerator, PackageSpecificationAndBodyCompile)
{
    accounts();
    const std::string spec = ada("Accounts", 1);
    const std::string body = ada("Accounts", 2);
    std::string messages;
    EXPECT_EQ(compile({{"accounts.ads", spec}, {"accounts.adb", body}}, "accounts.adb", messages), 0) << messages;
    EXPECT_FALSE(contains(spec, "INCOMPLETE")) << lf(spec);
    // The partial views and completions land in their parts.
    const std::size_t privatePart = spec.find("\rprivate\r");
    // The line ends on both sides make this match the keyword that opens the private part, not the
    // "is private;" of a partial view. The comparisons below use the position as a border: smaller
    // means visible part, larger means private part. The assertion comes first because they mean
    // nothing without a border.
    ASSERT_NE(privatePart, std::string::npos) << lf(spec);
    EXPECT_LT(spec.find("type Handle is private;"), privatePart);
    EXPECT_LT(spec.find("Limit : constant Money;"), privatePart);
    EXPECT_GT(spec.find("Limit : constant Money := 1000.00;"), privatePart);
    EXPECT_GT(spec.find("type Hidden is"), privatePart);
    EXPECT_GT(spec.find("function \"+\""), privatePart);
    // The partial view carries the discriminant but no components. The full record with Balance
    // and its initial value follows only after the border.
    EXPECT_LT(spec.find("Account_State\r\t\t(Owner_Id : Natural)\r\tis private;"), privatePart) << lf(spec);
    EXPECT_GT(spec.find("is record\r\t\tBalance : Money := 0.0;\r\tend record;"), privatePart) << lf(spec);
    // Implementation members only in the body; imported bodies nowhere.
    EXPECT_FALSE(contains(spec, "Audit"));
    EXPECT_FALSE(contains(spec, "Scratch"));
    // An operation with implementation access has no declaration in the specification, so the body
    // declares it itself before defining it.
    EXPECT_TRUE(contains(body, "\tprocedure Audit;\r"));
    // The Implement text becomes a comment, not code. NULL; stands below it because Ada requires
    // at least one statement between begin and end.
    EXPECT_TRUE(contains(body, "\tbegin\r\t-- Check all\r\tNULL;\r"));
    EXPECT_TRUE(contains(body, "\tprocedure Reset\r"));
}

TEST_F(AdaGenerator, SimpleAndUtilityPackagesHaveTheirExactLayout)
{
    // With references on, a line such as "-- &Empty&" carries the dictionary name of the entry
    // above its code. In the expected texts it stands above the specification and above the
    // operation in the body, but not above the package body.
    doc.fDefaults.GenerateCodeReferences = true;
    doc.fDefaults.GenerateCodeKey = true;
    cls("Empty", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Empty"}});
    cls("Tools", {}, {"Tools.Run", "Tools.Imported"}, {{"Constraint", "Utility"}, {"Alias", "Tools"}});
    member("Tools.Run", {{"Constraint", "Standard"}, {"Access", "public"}});
    // "nobody" keeps the operation out of the body, as for one implemented elsewhere. Tools.Run is
    // then the sole procedure in the expected body text.
    member("Tools.Imported", {{"Constraint", "Standard"}, {"Access", "public"}, {"Directives", "nobody"}});
    EXPECT_EQ(ada("Empty", 1), lines({"-- &Empty&", "package Empty is", "", "end Empty;", ""}));
    // A simple package without operations needs no body, so the result is an empty string and not
    // an empty package body.
    EXPECT_EQ(ada("Empty", 2), "");
    EXPECT_EQ(ada("Tools", 2), lines({"package body Tools is", "", "\t-- &Tools.Run&", "\tprocedure Run", "\t\tis",
                                      "\tbegin", "\tNULL;", "\tend Run;", "", "end Tools;"}));
}

TEST_F(AdaGenerator, SubprogramHeadsByKind)
{
    cls("Ops", {}, {"Ops.Area", "Ops.Swap", "Ops.Free", "Ops.Raw", "Ops.Bad"},
        {{"Constraint", "Utility"}, {"Alias", "Ops"}});
    // A DataType makes the operation a function and gives its return clause. The carriage return
    // between the arguments is kept, so each one has its own line inside the parentheses.
    section(member("Ops.Area", {{"Constraint", "Standard"}, {"Access", "public"}, {"DataType", "Float"}}),
            "ArgumentsCode", "Width : Float;\rHeight : Float");
    TDDEntry *swap = member("Ops.Swap", {{"Constraint", "Generic"}, {"Access", "public"}});
    section(swap, "GenericParametersCode", "type Item is private;");
    section(swap, "ArgumentsCode", "A, B : in out Item");
    // An instantiation takes the name of the generic from Alias and the actual parameters from the
    // generic parameters section, which gives "procedure Free is new Release" with (Object =>
    // Node).
    section(member("Ops.Free", {{"Constraint", "Instantiated"}, {"Access", "public"}, {"Alias", "Release"}}),
            "GenericParametersCode", "Object => Node");
    section(member("Ops.Raw", {{"Constraint", "Misc"}, {"Access", "public"}}), "GenericParametersCode", "pragma Pure;");
    // Without a Constraint the generator cannot choose a kind of head. It reports the operation,
    // still writes the other four and puts the incomplete mark after the end of the package.
    member("Ops.Bad", {{"Access", "public"}});
    // The scripted boxes must exist before ada() runs, since they record what is asked during
    // generation.
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ada("Ops", 1), lines({"package Ops is",
                                    "",
                                    "\tfunction Area",
                                    "\t\t(Width : Float;",
                                    "\t\tHeight : Float)",
                                    "\t\treturn Float;",
                                    "",
                                    "\tgeneric",
                                    "\t\ttype Item is private;",
                                    "\tprocedure Swap",
                                    "\t\t(A, B : in out Item);",
                                    "",
                                    "\tprocedure Free is new Release",
                                    "\t\t(Object => Node);",
                                    "",
                                    "\tpragma Pure;",
                                    "",
                                    "end Ops;",
                                    "",
                                    "",
                                    "*** INCOMPLETE CODE ***"}));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(contains(boxes.last().text, "Invalid operation details for, Ops.Bad"));
}

TEST_F(AdaGenerator, TypeCasesAndConstants)
{
    cls("T", "T'Small + T'Sub + T'Lim + T'Ali", {}, {{"Constraint", "Simple"}, {"Alias", "T"}});
    section(member("T'Small", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode", "range 0 .. 9");
    // A definition that starts with subtype moves the word to the front: "subtype Sub is" and then
    // the rest, "Integer range 1 .. 5".
    section(member("T'Sub", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode",
            "subtype Integer range 1 .. 5");
    // "limited private" goes into the visible declaration, and the record alone is completed after
    // private. The word limited does not appear again there.
    section(member("T'Lim", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode",
            "limited private record\r\tN : Integer;\rend record");
    // Ada puts aliased before constant, so the word cannot stay in front of the type where
    // DataType has it. The result is "aliased constant Integer", not "constant aliased Integer".
    section(member("T'Ali", {{"Constraint", "Object"},
                             {"Access", "public"},
                             {"Qualify", "constant"},
                             {"DataType", "aliased Integer"}}),
            "DataTypeCode", "3");
    const std::string spec = ada("T", 1);
    EXPECT_EQ(spec, lines({"package T is",
                           "",
                           "\ttype Small is ",
                           "\t\trange 0 .. 9;",
                           "",
                           "\tsubtype Sub is ",
                           "\t\tInteger range 1 .. 5;",
                           "",
                           "\ttype Lim is limited private;",
                           "",
                           "\tAli : aliased constant Integer := 3;",
                           "",
                           "private",
                           "",
                           "\ttype Lim is ",
                           "\trecord",
                           "\t\tN : Integer;",
                           "\tend record;",
                           "",
                           "end T;",
                           ""}))
        << lf(spec);
    std::string messages;
    EXPECT_EQ(compile({{"t.ads", spec}}, "t.ads", messages), 0) << messages;
}

TEST_F(AdaGenerator, IncompleteDetailsAskAndMarkTheOutput)
{
    struct Case {
        const char *name;
        Fields details;
        const char *asked;
    };
    const std::vector<Case> cases = {
        {"P'NoDefinition",
         {{"Constraint", "Type"}, {"Access", "public"}},
         "Incomplete type definition for, P'NoDefinition"},
        {"P'NoKind", {{"Access", "public"}}, "The kind of attribute has not been designated for P'NoKind"},
        {"P'BadAccess",
         {{"Constraint", "Object"}, {"Access", "everywhere"}},
         "Invalid attribute access for, P'BadAccess"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The three entries are made anew in each round. Removing the old ones first keeps the
        // details of one case from mixing with those of the next, as P and P'S keep their names.
        doc.RemoveEntry("P");
        doc.RemoveEntry(c.name);
        doc.RemoveEntry("P'S");
        cls("P", std::string(c.name) + " + P'S", {},
            {{"Constraint", "Simple"}, {"Alias", "P"}, {"Physical", "R"}, {"Access", "public"}});
        member(c.name, c.details);
        member("P'S", {{"Constraint", "State"}, {"Access", "public"}, {"DataType", "Integer"}});
        // Yes lets the generation go on after the question. The test can therefore check both the
        // question and the mark in the finished text.
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        const std::string spec = ada("P", 1);
        ASSERT_GE(boxes.count(), 1u);
        // The first request is checked and not the last, because an incomplete member may lead to
        // further questions.
        EXPECT_TRUE(contains(boxes.requests().front().text, c.asked)) << boxes.requests().front().text;
        EXPECT_TRUE(contains(spec, "*** INCOMPLETE CODE ***"));
        // The flag is shared between runs. Clearing it here lets the next case start as if nothing
        // had been stopped.
        GenerationStopped = false;
    }
}

TEST_F(AdaGenerator, InstantiationsAndGenericPackages)
{
    TDDEntry *generic = cls("Stacks", {}, {}, {{"Constraint", "Formal Parameterized"}, {"Alias", "Stacks"}});
    section(generic, "GenericParametersCode", "type Item is private;");
    // "^Stacks" names the generic that this package instantiates, and the relation below supplies
    // its with clause. The two are separate facts: without the relation the text would lack the
    // line "with Stacks;" that makes the generic visible.
    TDDEntry *inst = cls("Int_Stacks", "^Stacks", {},
                         {{"Constraint", "Actual Parameterized"}, {"Alias", "Int_Stacks"}});
    section(inst, "GenericParametersCode", "Item => Integer");
    cls("Orphan", {}, {}, {{"Constraint", "Actual Parameterized"}, {"Alias", "Orphan"}});
    relation("Uses", "Int_Stacks", "Stacks", "", "Dependency", "Public", "Public");
    EXPECT_EQ(ada("Stacks", 1),
              lines({"generic", "", "\ttype Item is private;", "", "package Stacks is", "", "end Stacks;", ""}));
    const std::string instance = ada("Int_Stacks", 1);
    EXPECT_EQ(instance, lines({"with Stacks;", "package Int_Stacks is new Stacks", "\t(Item => Integer);", ""}));
    std::string messages;
    // The instance cannot be checked alone, since GNAT must read the specification of Stacks to
    // resolve the with clause.
    EXPECT_EQ(compile({{"stacks.ads", ada("Stacks", 1)}, {"int_stacks.ads", instance}}, "int_stacks.ads", messages), 0)
        << messages;
    EXPECT_EQ(ada("Int_Stacks", 2), "");
    ScriptedMessageBoxes boxes;
    // Orphan inherits from nothing, so there is no name to put after "is new". No package text is
    // written, only the incomplete mark, and the message names the class.
    EXPECT_EQ(ada("Orphan", 1), lines({"", "", "*** INCOMPLETE CODE ***"}));
    EXPECT_TRUE(contains(boxes.last().text, "No generic package inherited from generic instantiation, Orphan."));
}

TEST_F(AdaGenerator, ContextClausesAndNestedPackages)
{
    cls("Outer", {}, {"Outer.Go"}, {{"Constraint", "Simple"}, {"Alias", "Outer"}, {"Property", "Private"}});
    member("Outer.Go", {{"Constraint", "Standard"}, {"Access", "public"}});
    // The alias holds the full dotted name, yet a nested package is declared by its last part
    // alone: "package Inner is" inside Outer.
    cls("Inner", "Inner'Code", {}, {{"Constraint", "Simple"}, {"Alias", "Outer.Inner"}});
    section(member("Inner'Code", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode", "range 1 .. 3");
    cls("Hidden", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Hidden"}});
    cls("Text_IO", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Ada.Text_IO"}});
    cls("Calendar", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Ada.Calendar"}});
    relation("R1", "Outer", "Inner", "Aggregation-Value", "", "Public", "Public");
    // The export of the relation decides the part in which a nested package lands. Public put
    // Inner into the visible part, and Private puts Hidden after the word private, whatever access
    // their own members have.
    relation("R2", "Outer", "Hidden", "Aggregation-Value", "", "Private", "Public");
    relation("R3", "Outer", "Text_IO", "", "Dependency", "Public", "Public");
    // A second dependency on the same package gives a second with clause. Ada permits the
    // repetition, and the expected text holds the line twice.
    relation("R4", "Outer", "Text_IO", "", "Dependency", "Public", "Public", "1", "n");
    // An implementation dependency concerns the body only. Its with clause is missing from the
    // specification and stands before "package body Outer".
    relation("R5", "Outer", "Calendar", "", "Dependency", "Implementation", "Public");
    EXPECT_EQ(ada("Outer", 1), lines({"with Ada.Text_IO;",
                                      "with Ada.Text_IO;",
                                      "private package Outer is",
                                      "",
                                      "\tpackage Inner is",
                                      "",
                                      "\t\ttype Code is ",
                                      "\t\t\trange 1 .. 3;",
                                      "",
                                      "\tend Inner;",
                                      "",
                                      "\tprocedure Go;",
                                      "",
                                      "private",
                                      "",
                                      "\tpackage Hidden is",
                                      "",
                                      "\tend Hidden;",
                                      "",
                                      "end Outer;",
                                      ""}));
    EXPECT_TRUE(contains(ada("Outer", 2), "with Ada.Calendar;\rpackage body Outer is\r"));
}

TEST_F(AdaGenerator, NestedPackageFollowsTheMemberItsWhenNames)
{
    cls("Host", "Host'Kind + Host'Other", {}, {{"Constraint", "Simple"}, {"Alias", "Host"}});
    section(member("Host'Kind", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode", "(A, B)");
    section(member("Host'Other", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode", "(C, D)");
    // When names the member after which the nested package goes. With Kind it lands between Kind
    // and Other.
    cls("Guest", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Guest"}, {"When", "Kind"}});
    relation("R", "Host", "Guest", "Aggregation-Value", "", "Public", "Public");
    const std::string spec = ada("Host", 1);
    EXPECT_LT(spec.find("type Kind"), spec.find("package Guest"));
    EXPECT_LT(spec.find("package Guest"), spec.find("type Other")) << lf(spec);
}

TEST_F(AdaGenerator, ContainmentCycleWithoutValidationEnds)
{
    cls("A", {}, {}, {{"Constraint", "Simple"}, {"Alias", "A"}});
    cls("B", {}, {}, {{"Constraint", "Simple"}, {"Alias", "B"}});
    relation("AB", "A", "B", "Aggregation-Value", "", "Public", "Public");
    // Closes the circle: A nests B and B nests A. The generator must notice that A is already
    // being written. It gives B an empty package instead of descending again without end.
    relation("BA", "B", "A", "Aggregation-Value", "", "Public", "Public");
    EXPECT_EQ(ada("A", 1), lines({"package A is", "", "\tpackage B is", "", "\tend B;", "", "end A;", ""}));
}

TEST_F(AdaGenerator, PositionedAttributesFollowTheirAnchorAndLoopsStop)
{
    // The state record type takes the name of a member, so two anchors of one name would write
    // the followers twice.
    cls("Q", "Q'Base + Q'S + Q'Later", {},
        {{"Constraint", "Simple"}, {"Alias", "Q"}, {"Physical", "Base"}, {"Access", "private"}});
    member("Q'S", {{"Constraint", "State"}, {"Access", "private"}, {"DataType", "Integer"}});
    section(member("Q'Base", {{"Constraint", "Type"}, {"Access", "private"}}), "DataTypeCode", "range 1 .. 2");
    // Reference places Later directly after the member called Base. The state record has that name
    // too, through Physical, so following the anchors leads from Base to Later and back to Base.
    // The expected message lists that path.
    section(member("Q'Later", {{"Constraint", "Type"}, {"Access", "private"}, {"Reference", "Base"}}), "DataTypeCode",
            "range 3 .. 4");
    const std::string spec = ada("Q", 1);
    EXPECT_TRUE(GenerationStopped);
    EXPECT_TRUE(contains(CustomMessage, "A circular loop exists between positioned attributes: Base,Later,Base"))
        << CustomMessage;
    // Stopping does not discard the text. The part already written still has Later after its
    // anchor.
    EXPECT_LT(spec.find("type Base"), spec.find("type Later")) << lf(spec);
}

TEST_F(AdaGenerator, NotesSectionsFollowTheirSwitches)
{
    // A section is the text between two copies of the same marker. The specification file section
    // holds just a blank line and the package body section holds nothing, which gives the cases
    // below two kinds of empty section to try.
    const std::string notes = "$$$PACKAGESPECFILE$$$\r\r$$$PACKAGESPECFILE$$$\r$$$PACKAGEBODYFILE$$$\r-- body "
                              "file\r$$$PACKAGEBODYFILE$$$\r$$$PACKAGESPEC$$$\r-- spec notes\r$$$PACKAGESPEC$$$\r"
                              "$$$PACKAGEBODY$$$\r$$$PACKAGEBODY$$$";
    section(cls("N", {}, {}, {{"Constraint", "Simple"}, {"Alias", "N"}}), "Notes", notes);
    struct Case {
        const char *switches;
        const char *top;
    };
    // Item 1 is the general switch and 10 selects the specification notes: "10" alone and "1"
    // alone both give nothing, "1,10" gives the notes. With 9 added, the body file section comes
    // first, as the file sections stand above the package sections.
    const std::vector<Case> cases = {
        {"1,10", "-- spec notes\r"},
        {"10", ""},
        {"1,11", "-- spec notes\r"},   // the empty body section falls back to the spec's
        {"1,8,10", "-- spec notes\r"}, // an empty section writes nothing, not even a line end
        {"1,9,10", "-- body file\r-- spec notes\r"},
        {"1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches);
        notesSwitches(c.switches);
        EXPECT_EQ(ada("N", 1), std::string(c.top) + lines({"package N is", "", "end N;", ""}));
    }
    // Text before the first marker is ignored, and the line ends next to the markers are dropped,
    // so just "text" is left. The second call has nothing but a line end between its markers, and
    // gives an empty string.
    EXPECT_EQ(ExtractAdaNotesSection("x$$$A$$$\rtext\r$$$A$$$", "$$$A$$$"), "text");
    EXPECT_EQ(ExtractAdaNotesSection("$$$A$$$\r$$$A$$$", "$$$A$$$"), "");
}

TEST_F(AdaGenerator, AttributeNotesGoBeforeTheDeclaration)
{
    cls("M", "M'V", {}, {{"Constraint", "Simple"}, {"Alias", "M"}});
    TDDEntry *v = member(
        "M'V", {{"Constraint", "Object"}, {"Access", "public"}, {"Qualify", "variable"}, {"DataType", "Integer"}});
    section(v, "Notes", "$$$ATTRIBUTEDECLARATION$$$\r-- counts\r$$$ATTRIBUTEDECLARATION$$$");
    // Both switches are on for this section to appear. The note then takes the indentation of the
    // declaration it stands above, though the stored text has none.
    notesSwitches("3,12");
    EXPECT_EQ(ada("M", 1), lines({"package M is", "", "\t-- counts", "\tV : Integer;", "", "end M;", ""}));
}

TEST_F(AdaGenerator, BodyWithHandlerAndAClassWithoutBodyKeepsTheBlock)
{
    TDDEntry *c = cls("E", {}, {"E.Run"}, {{"Constraint", "Simple"}, {"Alias", "E"}});
    member("E.Run", {{"Constraint", "Standard"}, {"Access", "public"}});
    // An exception handler cannot stand alone in a package body: Ada allows it only after a
    // sequence of statements. The class has no such code of its own, so the generator supplies
    // begin and NULL; in front of the handler.
    section(c, "BodyExceptionHandlerCode", "when others => null;");
    const std::string body = ada("E", 2);
    EXPECT_TRUE(contains(body, "\tend Run;\r\rbegin\r\r\tNULL;\r\rexception\r\r\twhen others => null;\r\rend E;\r"))
        << lf(body);
    std::string messages;
    EXPECT_EQ(compile({{"e.ads", ada("E", 1)}, {"e.adb", body}}, "e.adb", messages), 0) << messages;

    cls("Types", "Types'K", {}, {{"Constraint", "Simple"}, {"Alias", "Types"}});
    section(member("Types'K", {{"Constraint", "Type"}, {"Access", "public"}}), "DataTypeCode", "range 1 .. 2");
    // The output is appended to text that is already there, as when several packages go into one
    // file. Types has no operations and so no body. The block must come back unchanged, without
    // even a line end added.
    CharBlock batch = "-- header\r";
    GenerateAdaCode(doc, doc.FindEntryID("Types"), 2, "all.adb", batch);
    EXPECT_EQ(batch, "-- header\r");
}

TEST_F(AdaGenerator, SubunitFilesFollowTheGenerationSetting)
{
    QTemporaryDir folder;
    // Subunit files are placed in the folder of the project file, so the document needs a file
    // name although it is never saved here.
    doc.fFilename = platform::FilePath::fromQString(folder.filePath("Project.DD"));
    doc.fDefaults.SeparateOperationFiles = true;
    settings().BodyFileSuffix = ".adb";
    cls("Pkg", {}, {"Pkg.Step"}, {{"Constraint", "Utility"}, {"Alias", "Pkg"}});
    member("Pkg.Step", {{"Constraint", "Standard"}, {"Access", "public"}});
    // GNAT looks a subunit up by its parent's name and its own, joined by a hyphen.
    const QString subunit = folder.filePath("pkg-step.adb");
    struct Case {
        std::int16_t setting;
        bool present;
        bool written;
    };
    // The setting decides about the separate file: 0 leaves it unwritten, 1 writes it only where
    // none exists, and 2 replaces one that exists. The two rounds with setting 1 differ just in
    // whether a file is there beforehand.
    for (const Case &c : std::vector<Case>{{0, false, false}, {1, false, true}, {1, true, false}, {2, true, true}}) {
        SCOPED_TRACE(c.setting);
        QFile::remove(subunit);
        if (c.present) {
            QFile file(subunit);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // This text stands in for a file changed by hand. If it is still there after the run,
            // the generator left the file alone.
            file.write("edited");
        }
        doc.fDefaults.SeparateSubprogramGeneration = c.setting;
        ScriptedMessageBoxes boxes;
        const std::string body = ada("Pkg", 2);
        // The body holds the stub in all four cases, even when no file is written, because the
        // setting governs the file and not the package text.
        EXPECT_TRUE(contains(body, "\tprocedure Step\r\t\tis separate;\r")) << lf(body);
        EXPECT_EQ(contains(body, "-- &Pkg.Step&"), false);
        QFile file(subunit);
        const bool opened = file.open(QIODevice::ReadOnly);
        const std::string text = opened ? file.readAll().toStdString() : std::string();
        // A missing file and an untouched one both count as not written. In the third case the
        // file opens but still reads "edited", so the left side is false, as c.written is.
        EXPECT_EQ(opened && text != "edited", c.written) << text;
        if (c.written) {
            // Files on disk have a carriage return and a line feed at each line end, unlike the
            // text returned by ada(). The separate clause names the parent package, which Ada
            // requires of a subunit.
            EXPECT_TRUE(contains(text, "separate (Pkg)\r\nprocedure Step\r\n\tis\r\nbegin\r\nNULL;\r\nend Step;"))
                << text;
            std::string messages;
            EXPECT_EQ(compile({{"pkg.ads", ada("Pkg", 1)}, {"pkg.adb", body}, {"pkg-step.adb", text}}, "pkg.adb",
                              messages),
                      0)
                << messages;
        }
    }
}

TEST_F(AdaGenerator, SubunitNamesThatWouldLeaveTheFolderAreRefused)
{
    QTemporaryDir folder;
    // The project lies one level down, in "work", so a name that starts with "../" would lead to
    // the temporary folder itself. The checks below can then look for a stray file there.
    doc.fFilename = platform::FilePath::fromQString(folder.filePath("work/Project.DD"));
    QDir().mkpath(folder.filePath("work"));
    doc.fDefaults.SeparateOperationFiles = true;
    // Setting 2 writes the file whether or not one exists. Nothing but the check of the name can
    // keep it from being made.
    doc.fDefaults.SeparateSubprogramGeneration = 2;
    cls("Pkg", {}, {"Pkg.Step"}, {{"Constraint", "Utility"}, {"Alias", "../escape"}});
    member("Pkg.Step", {{"Constraint", "Standard"}, {"Access", "public"}});
    ScriptedMessageBoxes boxes;
    ada("Pkg", 2);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("escape.step.2.ada")));
    EXPECT_FALSE(QDir(folder.path()).entryList({"*.ada"}).size() > 0);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_TRUE(contains(boxes.last().text, "would leave the code folder"));
}

// Dotted unit names give the file names GNAT looks for with its suffixes; other suffixes keep the
// dots, as other compilers name their files.
TEST_F(AdaGenerator, UnitFileNamesAreTheOnesGnatLooksFor)
{
    struct Case {
        const char *unit;
        const char *suffix;
        const char *file;
    };
    // Dots become hyphens for .ads and .adb, in capitals too, as ".ADB" shows. The unit name is
    // put in small letters while the suffix keeps its own case. With ".1.ada" the dots of the unit
    // stay.
    for (const Case &c : std::vector<Case>{{"Shop", ".ads", "shop.ads"},
                                           {"Shop.Orders", ".ads", "shop-orders.ads"},
                                           {"Shop.Orders.Add", ".adb", "shop-orders-add.adb"},
                                           {"Shop.Orders", ".ADB", "shop-orders.ADB"},
                                           {"Shop.Orders", ".1.ada", "shop.orders.1.ada"}}) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(AdaFileName(c.unit, c.suffix), c.file);
    }
}

// Members made under C/C++ (no Ada details) take their Ada form before a package is written: the
// types Ada has, text as an unbounded string in a variable and String in a signature, what was not
// public private; what Ada cannot write is named with the reason.
TEST_F(AdaGenerator, MembersMadeInAnotherLanguageTakeTheirAdaForm)
{
    // One attribute as it is made under C++ and what it should become. An empty adaType marks a
    // refusal, and reason is then the text expected after the member's name.
    struct Attribute {
        const char *type;
        const char *access;
        const char *adaType; // empty: refused for the reason below
        const char *adaAccess;
        const char *reason;
    };
    // Ada has no protected access for package members, so that becomes private, and a missing
    // access becomes public. The unsigned type turns into Natural, which rules out negative
    // values.
    const std::vector<Attribute> attributes = {
        {"int", "public", "Integer", "public", ""},
        {"std::string", "private", "Ada.Strings.Unbounded.Unbounded_String", "private", ""},
        {"double", "protected", "Long_Float", "private", ""},
        {"unsigned int", "", "Natural", "public", ""},
        {"bool", "public", "Boolean", "public", ""},
        {"std::vector<int>", "public", "", "", "Ada has no form of its type \"std::vector<int>\""},
        {"", "public", "", "", "it has no type in any language's details"},
    };
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const Attribute &a = attributes[i];
        SCOPED_TRACE(a.type);
        // Each case has a class of its own, A0, A1 and so on, so no entry has to be removed
        // between rounds.
        const std::string owner = "A" + std::to_string(i);
        // The details belong to the language that is current when an entry is made. The class and
        // its member are therefore made under C++, and the switch to Ada comes before
        // CarryMembersToAda, which fills in the Ada side.
        CurrentLanguage = codelanguage::Cpp;
        cls(owner, owner + "'value", {}, {});
        member(owner + "'value", {{"DataType", a.type}, {"Access", a.access}});
        CurrentLanguage = codelanguage::Ada;
        const std::vector<std::string> refused = CarryMembersToAda(doc, doc.FindEntryID(owner));
        const std::int32_t id = doc.FindEntryID(owner + "'value");
        if (*a.adaType) {
            // The streamed text is evaluated only when the expectation fails. At that point
            // refused has at least one element, so front() is not called on an empty vector.
            EXPECT_TRUE(refused.empty()) << refused.front();
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::DataType), a.adaType);
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Access), a.adaAccess);
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Constraint), "Object");
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Qualify), "variable");
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused.front(), owner + "'value: " + a.reason);
            // A refused member gets no Ada details at all, not a half-filled set: its Constraint
            // stays empty.
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Constraint), "");
        }
    }

    // Here formals tells the two kinds of case apart. nullptr means the operation is refused,
    // while an empty string means it is carried over without parameters.
    struct Operation {
        const char *returns;
        const char *arguments;
        const char *adaReturn;
        const char *formals; // nullptr: refused for the reason below
        const char *reason;
    };
    // A constant reference is only read and becomes in; a plain reference may be changed and
    // becomes in out. The nameless third parameter is called arg3 after its position. An operation
    // without a return type becomes a procedure, whereas an attribute without a type is refused.
    // "range" is a reserved word in Ada and cannot name a parameter.
    const std::vector<Operation> operations = {
        {"void", "int quantity", "", "quantity : in Integer", ""},
        {"std::string", "", "String", "", ""},
        {"bool", "const std::string &name, int &count, double", "Boolean",
         "name : in String;\rcount : in out Integer;\rarg3 : in Long_Float", ""},
        {"", "", "", "", ""},
        {"Order *", "", "", nullptr, "Ada has no form of its return type \"Order *\""},
        {"void", "int range", "", nullptr, "its parameter \"range\" has no Ada name (or a reserved word)"},
        {"void", "std::vector<int> items", "", nullptr,
         "Ada has no form of the type of its parameter \"std::vector<int> items\""},
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Operation &o = operations[i];
        SCOPED_TRACE(o.arguments);
        const std::string owner = "O" + std::to_string(i);
        CurrentLanguage = codelanguage::Cpp;
        cls(owner, {}, {owner + ".run"}, {});
        member(owner + ".run", {{"DataType", o.returns}, {"Arguments", o.arguments}, {"Access", "public"}});
        CurrentLanguage = codelanguage::Ada;
        const std::vector<std::string> refused = CarryMembersToAda(doc, doc.FindEntryID(owner));
        const std::int32_t id = doc.FindEntryID(owner + ".run");
        bool found = false;
        if (o.formals) {
            EXPECT_TRUE(refused.empty()) << refused.front();
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Constraint), "Standard");
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::Access), "public");
            EXPECT_EQ(GetEntryDetailValue(doc, id, codefield::DataType), o.adaReturn);
            EXPECT_EQ(GetEntrySection(doc, id, "ArgumentsCode", found), o.formals);
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused.front(), owner + ".run: " + o.reason);
        }
    }

    // Ada does not tell case apart: an attribute named as another member is refused.
    CurrentLanguage = codelanguage::Cpp;
    // "total" and "Total" are two names in C++ but one in Ada. Only the attribute is refused, so
    // the single entry in the list shows that the operation keeps the name.
    cls("Clash", "Clash'total", {"Clash.Total"}, {});
    member("Clash'total", {{"DataType", "int"}, {"Access", "public"}});
    member("Clash.Total", {{"DataType", "int"}, {"Access", "public"}});
    CurrentLanguage = codelanguage::Ada;
    const std::vector<std::string> clash = CarryMembersToAda(doc, doc.FindEntryID("Clash"));
    ASSERT_EQ(clash.size(), 1u);
    EXPECT_TRUE(contains(clash.front(), "Clash'total: Ada takes \"total\"")) << clash.front();

    // The carried members make a package GNAT accepts; its text attribute's unit is named.
    CurrentLanguage = codelanguage::Cpp;
    cls("Cart", "Cart'owner + Cart'count", {"Cart.add", "Cart.name", "Cart.find"}, {});
    member("Cart'owner", {{"DataType", "std::string"}, {"Access", "public"}});
    member("Cart'count", {{"DataType", "int"}, {"Access", "private"}});
    member("Cart.add", {{"DataType", "void"}, {"Arguments", "int quantity, bool &done"}, {"Access", "public"}});
    member("Cart.name", {{"DataType", "std::string"}, {"Access", "public"}});
    member("Cart.find", {{"DataType", "bool"}, {"Arguments", "const std::string &key"}, {"Access", "private"}});
    CurrentLanguage = codelanguage::Ada;
    // The members must be carried over before ada() is called, for the generator works from Ada
    // details. An empty list means that none was refused.
    ASSERT_TRUE(CarryMembersToAda(doc, doc.FindEntryID("Cart")).empty());
    ScriptedMessageBoxes boxes;
    const std::string spec = ada("Cart", 1);
    const std::string body = ada("Cart", 2);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the with clause is the first line. No relation was drawn for it: it follows from the type of
    // Cart'owner.
    EXPECT_EQ(spec.rfind("with Ada.Strings.Unbounded;\r", 0), 0u) << lf(spec);
    // The leading tabs and line ends are part of the match. They fix the layout as well as the
    // words, with each formal on its own line, and "int" and "bool &" appear in their Ada form.
    for (const char *part : {"\towner : Ada.Strings.Unbounded.Unbounded_String;\r", "\tcount : Integer;\r",
                             "\tprocedure add\r\t\t(quantity : in Integer;\r\t\tdone : in out Boolean);\r",
                             "\tfunction name\r\t\treturn String;\r"})
        EXPECT_TRUE(contains(spec, part)) << part << "\n" << lf(spec);
    EXPECT_LT(spec.find("private"), spec.find("count : Integer")) << lf(spec);
    std::string messages;
    EXPECT_EQ(compile({{"cart.ads", spec}, {"cart.adb", body}}, "cart.adb", messages), 0) << messages;
}

// ---- design validation --------------------------------------------------------------------

class AdaValidation : public AdaGenerator {
protected:
    bool validate(const std::string &name) { return ValidateAdaDesign(doc, doc.FindEntryID(name), true); }
};

TEST_F(AdaValidation, QuestionBeforeRelationChecksAndTheFlag)
{
    cls("C", {}, {}, {{"Constraint", "Simple"}, {"Alias", "C"}});
    {
        // The three blocks run in order on one flag. Cancel refuses the design and leaves the flag
        // set, so the question will come again next time.
        doc.AdaValidationPending = true;
        ScriptedMessageBoxes boxes({BoxAnswer::Cancel});
        EXPECT_FALSE(validate("C"));
        EXPECT_TRUE(doc.AdaValidationPending);
        EXPECT_TRUE(contains(boxes.last().text, "Package relationships should be validated"));
    }
    {
        // The flag is still set from the first block. Yes runs the relation checks, and as they
        // find nothing, the flag is cleared after this one box.
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        EXPECT_TRUE(validate("C"));
        EXPECT_FALSE(doc.AdaValidationPending);
        EXPECT_EQ(boxes.count(), 1u);
    }
    {
        // With the flag cleared, the design is accepted without a question. An unexpected box
        // would show in the count.
        ScriptedMessageBoxes boxes;
        EXPECT_TRUE(validate("C"));
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST_F(AdaValidation, RelationPairsAreAskedAboutOncePerOrder)
{
    cls("X", {}, {}, {{"Constraint", "Simple"}, {"Alias", "X"}});
    cls("Y", {}, {}, {{"Constraint", "Simple"}, {"Alias", "Y"}});
    struct Case {
        const char *label;
        std::vector<std::string> first;  // rel1, rel2, exp1, exp2 of the first relation (X, Y)
        std::vector<std::string> second; // the same for the second relation, (Y, X)
        const char *asked;
    };
    // The second relation runs from Y to X, so its columns are mirrored. In "duplicate" both
    // relations say that X depends on Y. In "mixed" X holds Y once by value and once by reference.
    // In "circular" Y depends on X and X depends on Y.
    const std::vector<Case> cases = {
        {"duplicate",
         {"", "Dependency", "Public", "Public"},
         {"Dependency", "", "Public", "Public"},
         "Duplicate relationships found."},
        {"mixed",
         {"Aggregation-Value", "", "Public", "Public"},
         {"", "Aggregation-Reference", "Private", "Public"},
         "Mixed aggregation in relationships found for "},
        {"circular",
         {"Dependency", "", "Public", "Public"},
         {"Dependency", "", "Public", "Public"},
         "Circular dependency in relationships found for "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Both relations are replaced in each round, which leaves exactly one pair to compare.
        // Otherwise a pair from an earlier case could raise its own question first.
        doc.RemoveEntry("R1");
        doc.RemoveEntry("R2");
        relation("R1", "X", "Y", c.first[0], c.first[1], c.first[2], c.first[3]);
        relation("R2", "Y", "X", c.second[0], c.second[1], c.second[2], c.second[3]);
        doc.AdaValidationPending = true;
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        validate("X");
        const std::vector<BoxRequest> asked = boxes.requests();
        // Three boxes at least: the question whether to validate, then one for the pair as R1 and
        // R2, and one for the same pair as R2 and R1.
        ASSERT_GE(asked.size(), 3u);
        EXPECT_TRUE(contains(asked[1].text, std::string(c.asked))) << asked[1].text;
        EXPECT_TRUE(contains(asked[1].text, "R1 and R2Continue?")) << asked[1].text;
        EXPECT_TRUE(contains(asked[2].text, "R2 and R1Continue?")) << asked[2].text;
        // A design with findings stays pending even if the user chose to continue, so the next
        // validation asks again.
        EXPECT_TRUE(doc.AdaValidationPending);
    }
    // No stops the run after the first question.
    doc.AdaValidationPending = true;
    // Yes starts the checks and No answers the first pair. The question about the pair in the
    // other order is then not asked, which leaves two boxes.
    ScriptedMessageBoxes boxes({BoxAnswer::Yes, BoxAnswer::No});
    validate("X");
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(GenerationStopped);
}

// Relations drawn and not merged yet have no ends: they relate no classes, so two of them are no
// duplicates of each other.
TEST_F(AdaValidation, RelationsWithoutEndsAreNotCompared)
{
    cls("X", {}, {}, {{"Constraint", "Simple"}});
    relation("Upgrades", "", "", "", "", "", "", "", "");
    relation("Places", "", "", "", "", "", "", "", "");
    doc.AdaValidationPending = true;
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    EXPECT_TRUE(validate("X"));
    // The single box is the question that opens the relation checks. A second one would mean that
    // the two relations were taken as a pair because their empty ends are equal.
    EXPECT_EQ(boxes.count(), 1u) << boxes.last().text;
    EXPECT_FALSE(doc.AdaValidationPending);
}

TEST_F(AdaValidation, ClassChecks)
{
    cls("Agg", {}, {}, {{"Constraint", "Aggregate"}});
    cls("Ext", {}, {}, {{"Constraint", "Simple"}, {"Property", "External"}});
    cls("Priv", {}, {}, {{"Constraint", "Simple"}, {"Property", "Private"}});
    cls("Drawn", {}, {}, {});
    cls("A", {}, {}, {{"Constraint", "Simple"}});
    cls("B", {}, {}, {{"Constraint", "Simple"}});
    cls("C", {}, {}, {{"Constraint", "Simple"}});
    cls("Act", "^A", {}, {{"Constraint", "Actual Parameterized"}});
    cls("Leaf", {}, {}, {{"Constraint", "Simple"}});
    // These three relations close a circle, A to B to C and back to A. Starting from A, the walk
    // reaches C last before it returns, so the warning names C.
    relation("AB", "A", "B", "Aggregation-Value", "");
    relation("BC", "B", "C", "Aggregation-Value", "");
    relation("CA", "C", "A", "Aggregation-Value", "");
    // One relation serves two cases. Leaf is nested in Act, so it cannot be generated by itself,
    // and Act is an instantiation, which has no place for nested packages.
    relation("ActLeaf", "Act", "Leaf", "Aggregation-Value", "");
    // With the flag off, the question about relations is not asked. The boxes seen below come from
    // the class checks alone.
    doc.AdaValidationPending = false;
    struct Case {
        const char *name;
        bool accepted;
        const char *warning;
    };
    const std::vector<Case> cases = {
        {"Agg", false, "Class Agg is an unsupported type for Ada code generation."},
        {"Ext", false, "Class Ext is marked as External.  Code cannot be generated for a stubbed package."},
        {"Priv", true, ""},
        {"Drawn", true, ""}, // no Ada kind: the "Simple" its Class page shows
        {"A", false, "A circular aggregation was found containing class C."},
        {"Leaf", false, "Class Leaf is part of a nested unit that cannot be independently generated."},
        {"Act", false, "Actual parameterized class Act cannot nest other classes."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(validate(c.name), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(boxes.count(), 0u);
        } else {
            ASSERT_GE(boxes.count(), 1u);
            EXPECT_TRUE(contains(boxes.requests().front().text, c.warning)) << boxes.requests().front().text;
        }
        // A refusal sets the flag, which was off before the call, and an accepted class leaves it
        // off. It is cleared again so the next case does not open with the question about
        // relations.
        EXPECT_EQ(doc.AdaValidationPending, !c.accepted);
        doc.AdaValidationPending = false;
    }
}

} // namespace adageneratortest
