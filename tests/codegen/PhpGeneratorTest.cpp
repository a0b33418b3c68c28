/*
 * Checks the PHP text generated for classes, interfaces and free functions, and what generating
 * writes back into the dictionary. The helpers store entries, run the driver through php() and
 * return the text, while stored() reads a member's details afterwards to show which defaults were
 * saved. memberLines() wraps a single member in a class and strips the frame again, so that tables
 * of cases can list only the member's own lines. Tests share doc, its settings and its protection
 * flag. The last test has PHP itself check the syntax of the combined output.
 */
#include "CodeGenTestSupport.h"

#include "codegen/php/PhpGenerator.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

using namespace codegentest;

namespace phpgeneratortest {

// Kind given to the entries that are generated as free functions.
constexpr std::uint32_t kModuleKind = 0x1;

class PhpGenerator : public CodeGenTest {
protected:
    // Same idea as in the other fixtures: the base set-up goes first, then the optional parts are
    // switched off so that each test turns on what it examines.
    void SetUp() override
    {
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::PHP;
        doc.fDefaults.ReplaceTabsWithSpaces = false;
        doc.fDefaults.GenerateCodeReferences = true;
        doc.fDefaults.GenerateCodeKey = true;
        LanguageSettingsRec &s = settings();
        s.OperationBlockStyle = false;
        s.InsertOperationNotes = false;
        s.AddDescriptionComments = false;
        s.AddInterfaceDeclarations = false;
        s.AddExternalComments = false;
        s.AddExternalDeclarations = false;
        s.AddInternalComments = false;
        s.AddInternalDeclarations = false;
    }
    // Goes through the driver instead of calling the PHP generator directly, so stop handling and
    // message boxes take part. The output path is fixed.
    std::string php(const std::string &name, std::int16_t fragment = kClassDeclaration)
    {
        return generate(name, fragment, "/tmp/out/Account.php");
    }
    // Parses the entry again before reading, so the answer reflects the dictionary and not details
    // left over in doc from generating. A field that was never set comes back empty. The call
    // replaces the details currently parsed in doc.
    std::string stored(const std::string &name, int field)
    {
        ParseEntryDetails(doc, doc.FindEntryID(name));
        return doc.GetDetailValue(field);
    }
    void drop(const std::string &name)
    {
        if (doc.FindEntryID(name) != 0)
            doc.RemoveEntry(name);
    }
    // The lines class "Name" writes for its one member (an operation when the name holds ".").
    std::string memberLines(const std::string &name, const Fields &details, const Fields &general = {},
                            std::uint32_t classKind = entrykind::Class)
    {
        // The class and the member may remain from an earlier case under the same names, so both
        // are removed before they are stored again.
        drop("Name");
        drop(name);
        const bool operation = name.find('.') != std::string::npos;
        entry("Name", classKind, operation ? "" : name,
              operation ? std::vector<std::string>{name} : std::vector<std::string>{}, {}, {});
        member(name, details, general);
        const std::string text = php("Name");
        const std::string head = std::string("/* &Name& */\r")
                                 + (classKind == entrykind::Interface ? "interface" : "class") + " Name {\r";
        const std::string end = "}/* #Name# */\r\r";
        // The size test has to stand before the last comparison: for a text shorter than the
        // frame, the unsigned subtraction would wrap around and compare() would throw. A wrong
        // frame is returned as a message, so the caller's comparison fails and shows the whole
        // text.
        if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + end.size()
            || text.compare(text.size() - end.size(), end.size(), end) != 0)
            return "unexpected frame: " + text;
        return text.substr(head.size(), text.size() - head.size() - end.size());
    }
    // Stores a class with a static attribute, a constant and a method, none of which has a data
    // type. Bank:Base and Bank:Printable are only named, since the class head needs nothing but
    // their names.
    void account()
    {
        entry("Bank:Account", entrykind::Class, "^Bank:Base + !Bank:Printable + Bank:Account'count + Bank:Account'MAX",
              {"Bank:Account.deposit"}, {}, {{"Access", "public"}});
        member("Bank:Account'count", {{"Access", "private"}, {"Qualify", "static,initial:0"}});
        member("Bank:Account'MAX", {{"Access", "public"}, {"Qualify", "const,initial:10"}});
        member("Bank:Account.deposit", {{"Access", "public"}, {"Arguments", "$amount"}});
    }
};

TEST_F(PhpGenerator, WritesTheAccountClassAndStoresTheDefaultType)
{
    account();
    const std::string text = php("Bank:Account");
    EXPECT_EQ(text, lines({"/* &Account& */", "public class Account extends Base implements Printable {",
                           "\t/* &Account'count& */", "\tprivate static $count = 0; ", "", "\t/* &Account'MAX& */",
                           "\tconst MAX = 10; ", "", "\t/* &Account.deposit& */",
                           "\tpublic function deposit($amount) {", "\t}", "", "}/* #Account# */", ""}));
    // Generating fills a missing data type with void and saves it in the entry, although the PHP
    // text shows no type. This can only be seen after php() has run.
    for (const char *name : {"Bank:Account'count", "Bank:Account'MAX", "Bank:Account.deposit"})
        EXPECT_EQ(stored(name, codefield::DataType), "void") << name;
    EXPECT_EQ(stored("Bank:Account'count", codefield::Access), "private");
}

TEST_F(PhpGenerator, MemberDeclarations)
{
    settings().InsertOperationNotes = true;
    struct Case {
        const char *what;
        const char *name;
        Fields details;
        std::vector<std::string> expected;
    };
    // With "initial:array(),static" the value ends at the comma, giving "= array()" and leaving
    // static as a qualifier of its own; a value that contains a comma would be cut there. The
    // access words are matched by exact case. Constants lose both the access word and the $, and
    // modifiers come out in a fixed order, so "abstract,final" gives "final public abstract".
    const Case cases[] = {
        {"default access declares with var",
         "Name'size",
         {{"Access", "default"}},
         {"\t/* &Name'size& */", "\tvar $size; ", ""}},
        {"\"Public\" is no PHP access word: static then stands without var",
         "Name'size",
         {{"Access", "Public"}, {"Qualify", "static"}},
         {"\t/* &Name'size& */", "\tstatic $size; ", ""}},
        {"empty access becomes public", "Name'size", {}, {"\t/* &Name'size& */", "\tpublic $size; ", ""}},
        {"const drops the access word and $",
         "Name'MAX",
         {{"Access", "private"}, {"Qualify", "const, initial:10"}},
         {"\t/* &Name'MAX& */", "\tconst MAX = 10; ", ""}},
        {"const static",
         "Name'MAX",
         {{"Qualify", "const,static,initial:1"}},
         {"\t/* &Name'MAX& */", "\tconst static MAX = 1; ", ""}},
        {"initial value up to the next comma",
         "Name'list",
         {{"Access", "protected"}, {"Qualify", "initial:array(),static"}},
         {"\t/* &Name'list& */", "\tprotected static $list = array(); ", ""}},
        {"final abstract is declared without body",
         "Name.run",
         {{"Qualify", "abstract,final"}},
         {"\t/* &Name.run& */", "\tfinal public abstract function run();", ""}},
        {"static with arguments and implement notes",
         "Name.make",
         {{"Access", "protected"}, {"Qualify", "static"}, {"Arguments", "$a, $b = 2"}, {"Implement", "build it"}},
         {"\t/* &Name.make& */", "\tprotected static function make($a, $b = 2) {", "\t/* build it */", "\t}", ""}},
        {"default access writes no word",
         "Name.go",
         {{"Access", "default"}},
         {"\t/* &Name.go& */", "\tfunction go() {", "\t}", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(memberLines(c.name, c.details), lines(c.expected)) << c.what;
    // Name.go is the last case, so its entry is still in the dictionary at this point.
    EXPECT_EQ(stored("Name.go", codefield::Access), "default") << "a stored word is kept";
    // Run again only for its effect on the dictionary: with no access given, public is written and
    // also saved.
    memberLines("Name'size", {});
    EXPECT_EQ(stored("Name'size", codefield::Access), "public");
}

TEST_F(PhpGenerator, InterfaceMethodsHaveNoBody)
{
    // Nothing marks the method as abstract; the kind of the class alone replaces the body with a
    // semicolon. No blank line follows, unlike after an abstract method of a class.
    EXPECT_EQ(memberLines("Name.draw", {{"Arguments", "$canvas"}}, {}, entrykind::Interface),
              lines({"\t/* &Name.draw& */", "\tpublic function draw($canvas);"}));
}

TEST_F(PhpGenerator, ClassHeads)
{
    struct Case {
        const char *what;
        const char *composition;
        std::uint32_t kind;
        Fields details;
        bool blockStyle;
        std::vector<std::string> expected;
    };
    // The name loses everything up to its underscore, so Pkg_Shape is declared as Shape while the
    // keys keep the full name. Qualifiers again have a fixed order: "final, abstract" becomes
    // abstract final, after the access word.
    const Case cases[] = {
        {"two parents, no access word",
         "^A + ^B + !I + !J",
         entrykind::Class,
         {{"Access", "default"}},
         false,
         {"/* &Pkg_Shape& */", "class Shape extends A, B implements I, J {", "}/* #Pkg_Shape# */", ""}},
        {"abstract final, block style",
         "",
         entrykind::Class,
         {{"Access", "private"}, {"Qualify", "final, abstract"}},
         true,
         {"/* &Pkg_Shape& */", "private abstract final class Shape", "{", "}/* #Pkg_Shape# */", ""}},
        {"interface",
         "^Base",
         entrykind::Interface,
         {},
         false,
         {"/* &Pkg_Shape& */", "interface Shape extends Base {", "}/* #Pkg_Shape# */", ""}},
        {"aggregated classes and properties write nothing",
         "&Other + Pkg_Shape$area + *",
         entrykind::Class,
         {},
         false,
         {"/* &Pkg_Shape& */", "class Shape {", "}/* #Pkg_Shape# */", ""}},
    };
    for (const Case &c : cases) {
        drop("Pkg_Shape");
        // Set on each turn, so the block style of one case doesn't carry over to the next.
        settings().OperationBlockStyle = c.blockStyle;
        entry("Pkg_Shape", c.kind, c.composition, {}, {}, c.details);
        EXPECT_EQ(php("Pkg_Shape"), lines(c.expected)) << c.what;
    }
}

TEST_F(PhpGenerator, FreeFunctionsAndFragmentsPhpDoesNotWrite)
{
    TDDEntry *module = entry("Lib:total", kModuleKind, {}, {}, {},
                             {{"Arguments", "$items"}, {"Implement", "sum the items"}});
    // Puts a Notes section in front of the stored definition, opened by #Notes and closed by ##.
    // The first call below shows that it stays out of the body while operation notes are off.
    module->Definition = "#Notes\rreturn 0;\r##\r" + module->Definition;
    EXPECT_EQ(php("Lib:total", kFunctionWithBody),
              lines({"/* &total& */", "function total($items) {", "\t/* sum the items */", "}", ""}));
    settings().OperationBlockStyle = true;
    settings().InsertOperationNotes = true;
    // Both texts now appear, the Implement comment before the notes, and the notes are indented by
    // one tab.
    EXPECT_EQ(php("Lib:total", kFunctionWithBody),
              lines({"/* &total& */", "function total($items)", "{", "\t/* sum the items */", "\treturn 0;", "}", ""}));
    account();
    // These fragments have no PHP form, so the class gives an empty text for each of them.
    for (const std::int16_t fragment : {kOperationBodies, kFunctionPrototype, kForwardClassDeclaration})
        EXPECT_EQ(php("Bank:Account", fragment), "") << fragment;
}

TEST_F(PhpGenerator, AMissingMemberAnsweredNoStopsTheMembersButNotTheClassEnd)
{
    // Without attribute entries preferred a missing member is not offered for creation first.
    doc.fDefaults.PreferAttributeEntries = false;
    // Name'gone is listed but never stored, and it stands first so that everything after it shows
    // the effect of stopping.
    entry("Name", entrykind::Class, "Name'gone + Name'kept", {"Name.run"}, {}, {});
    member("Name'kept", {});
    member("Name.run", {});
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    // Neither the later attribute nor the operation is written, but the brace and the key still
    // close the class.
    EXPECT_EQ(php("Name"), lines({"/* &Name& */", "class Name {", "}/* #Name# */", ""}));
    // The stop is recorded in a flag outside the returned text, so a caller can tell a cut-off
    // class from an empty one.
    EXPECT_TRUE(GenerationStopped);
    EXPECT_EQ(stored("Name'kept", codefield::Access), "") << "a member not reached keeps its details";
}

TEST_F(PhpGenerator, AProtectedDictionaryKeepsItsMembersAsTheyAre)
{
    account();
    // Protection doesn't keep the code from being generated. It only keeps the defaults out of the
    // dictionary, so the data type stays empty where an unprotected run would store void.
    doc.fState.isProtected = true;
    EXPECT_NE(php("Bank:Account").find("\tpublic function deposit($amount) {"), std::string::npos);
    doc.fState.isProtected = false;
    EXPECT_EQ(stored("Bank:Account.deposit", codefield::DataType), "");
}

// What PHP's own parser says of generated classes, interfaces and functions.
TEST_F(PhpGenerator, GeneratedCodeParses)
{
    settings().AddDescriptionComments = true;
    entry("Shop:Base", entrykind::Class, {}, {}, {}, {{"Access", "default"}, {"Qualify", "abstract"}});
    entry("Shop:Printable", entrykind::Interface, {}, {"Shop:Printable.show"}, {}, {});
    member("Shop:Printable.show", {{"Arguments", "$to"}});
    // Cart has to be abstract because it declares the abstract method size; PHP rejects such a
    // method in a class that is not.
    entry("Shop:Cart", entrykind::Class,
          "^Shop:Base + !Shop:Printable + Shop:Cart'items + Shop:Cart'LIMIT + Shop:Cart'n",
          {"Shop:Cart.show", "Shop:Cart.make", "Shop:Cart.size"}, {{"Describe", "A cart of items."}},
          {{"Access", "default"}, {"Qualify", "abstract"}});
    // The description is 95 characters long with no blank among its first 90, to check that a long
    // comment still leaves valid PHP.
    member("Shop:Cart'items", {{"Access", "private"}, {"Qualify", "initial:array()"}},
           {{"Describe", std::string(90, 'x') + " long"}});
    member("Shop:Cart'LIMIT", {{"Qualify", "const,initial:10"}}, {{"Describe", "at most"}});
    member("Shop:Cart'n", {{"Access", "default"}, {"Qualify", "static,initial:0"}});
    member("Shop:Cart.show", {{"Arguments", "$to"}, {"Implement", "print it"}});
    member("Shop:Cart.make", {{"Qualify", "static"}, {"Access", "protected"}});
    member("Shop:Cart.size", {{"Qualify", "abstract"}});
    entry("Shop:total", kModuleKind, {}, {}, {}, {{"Arguments", "$a, $b"}});
    std::string text = "<?php\r";
    for (const char *name : {"Shop:Base", "Shop:Printable", "Shop:Cart"})
        text += php(name);
    text += php("Shop:total", kFunctionWithBody) + "?>\r";
    std::string messages;
    // The -l option makes PHP check the syntax without running the code, and the exit code 0 means
    // that no error was found.
    EXPECT_EQ(RunTool("php", {"-l"}, "check.php", text, messages), 0) << messages;
}

} // namespace phpgeneratortest
