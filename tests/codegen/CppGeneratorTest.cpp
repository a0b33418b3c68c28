/*
 * Checks the C++ text made from dictionary entries, mostly by exact comparison and often by
 * compiling it as well. A test first adds entries for a class or function, then its attributes and
 * operations with their details, and asks for one kind of fragment at a time: declaration, bodies,
 * prototype, forward declaration or a single body. Settings live in the fixture's document and
 * options, so they must be changed before the fragment they affect is generated. The expected
 * strings use a carriage return as line end, and declarations and bodies are joined before
 * compiling because they have to match each other.
 */
#include "CodeGenTestSupport.h"

#include "codegen/cpp/CppGenerator.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

using namespace codegentest;

namespace cppgeneratortest {

class CppGenerator : public CodeGenTest {
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        // Tabs stay tabs, since the expected texts spell the indentation as "\t".
        doc.fDefaults.ReplaceTabsWithSpaces = false;
    }
    // Calls the generator directly, without the steps that generate() adds around it. The entry
    // has to exist already, as it is looked up by name, and the file name matters to a function
    // header that quotes it.
    std::string cpp(const std::string &name, std::int16_t fragment, const std::string &file = "account.h")
    {
        CharBlock out;
        GenerateCppClass(doc, doc.FindEntryID(name), fragment, file, out);
        return out;
    }
    void expectCompiles(const std::string &text)
    {
        // CheckCpp returns 0 when the text compiles; its messages are printed on failure, as the
        // number alone would not show which line was rejected.
        std::string messages;
        EXPECT_EQ(CheckCpp(text, messages), 0) << messages;
    }

    // A class with attributes, operations of each kind and an inner class.
    void bank()
    {
        entry("Base", entrykind::Class, {}, {}, {}, {});
        // The parameter list is reduced to its names where Holder is used as a base: "class T, int
        // N" becomes Holder<T, N>.
        entry("Holder", entrykind::Class, {}, {}, {}, {{"Parameters", "class T, int N"}});
        // The signs decide what a name turns into: "^Base" and "!Holder" both end up as public
        // bases, while "&Bank" and "Account$Total" leave nothing in the declaration. Names with an
        // apostrophe are attributes, and the star before Account'id does not make it a pointer.
        entry("Account", entrykind::Class,
              "^Base + !Holder + &Bank + *Account'id + Account'balance + Account'history + Account'secret + "
              "Account'Entry + Account$Total",
              {"Account.Account", "Account.deposit", "Account.print", "Account.print$2", "Account.draw", "Account.size",
               "Account.check"},
              {}, {});
        member("Account'id", {{"DataType", "long"}, {"Access", "public"}});
        // Qualifiers are separated by commas with or without a space after them; compare "virtual,
        // purevirtual" on draw below.
        member("Account'balance", {{"DataType", "double"}, {"Access", "protected"}, {"Qualify", "static,volatile"}});
        // The array bound is moved behind the name, so "int[10]" is declared as "int
        // history[10];".
        member("Account'history", {{"DataType", "int[10]"}, {"Access", "private"}});
        member("Account'secret", {{"DataType", "char"}, {"Access", "private"}});
        member("Account'Entry", {{"DataType", "innerclass"}, {"Access", "public"}});
        // The Initialize text follows the closing parenthesis as written and takes the place of
        // the semicolon, so it has to bring its own braces. This operation is therefore complete
        // in the declaration.
        member("Account.Account",
               {{"Access", "public"}, {"Arguments", "int start"}, {"Initialize", " : id(start) {}"}});
        member("Account.deposit", {{"DataType", "void"}, {"Access", "public"}, {"Arguments", "double amount"}});
        member("Account.print", {{"DataType", "void"}, {"Access", "public"}, {"Qualify", "const"}});
        // The part from "$" on keeps the two print entries distinct in the dictionary. It stays in
        // the marker comments but is dropped from the C++ name, which makes them overloads.
        member("Account.print$2", {{"DataType", "void"}, {"Access", "public"}, {"Arguments", "int copies"}});
        member("Account.draw", {{"DataType", "int"}, {"Access", "protected"}, {"Qualify", "virtual, purevirtual"}});
        member("Account.size", {{"DataType", "int"}, {"Access", "public"}, {"Qualify", "inline"}});
        member("Account.check", {{"DataType", "bool"}, {"Access", "private"}, {"Qualify", "static"}});
    }
};

TEST_F(CppGenerator, AnEmptyClass)
{
    // The prefix up to the colon belongs to the dictionary name and appears neither in the markers
    // nor in the class name.
    entry("Sales:Account", entrykind::Class, {}, {}, {}, {});
    const std::string text = cpp("Sales:Account", kClassDeclaration);
    EXPECT_EQ(text, "/* &Account& */\rclass Account {\r};/* #Account# */\r\r");
    expectCompiles(text);
}

TEST_F(CppGenerator, AFullClassDeclarationWithAccessPasses)
{
    bank();
    const std::string text = cpp("Account", kClassDeclaration);
    // Attributes are written first and operations second, and each group makes its own pass
    // through public, protected and private. That is why "public :" comes twice, and why size
    // stands before draw although it is listed after it.
    EXPECT_EQ(text, lines({
                        "/* &Account& */",
                        "class Account : public Base, public Holder<T, N> {",
                        "\tpublic :",
                        "\t\tlong id;",
                        "\t\t/* &Account_Entry& */",
                        "\t\tclass Entry{",
                        "\t\t};/* #Account_Entry# */",
                        "",
                        "\tprotected :",
                        "\t\tstatic volatile double balance;",
                        "\tprivate :",
                        "\t\tint history[10];",
                        "\t\tchar secret;",
                        "\tpublic :",
                        "\t\tAccount(int start) : id(start) {}",
                        "\t\tvoid deposit(double amount);",
                        "\t\tconst void print();",
                        "\t\tvoid print(int copies);",
                        "\t\tint size() {",
                        "\t\t}",
                        "",
                        "\tprotected :",
                        "\t\tvirtual int draw() = 0;",
                        "\tprivate :",
                        "\t\tstatic bool check();",
                        "};/* #Account# */",
                        "",
                    }));
    // With its bases and a member the initialiser names, the class compiles.
    expectCompiles("class Base {};\rtemplate <class T, int N> class Holder {};\rclass T;\rconst int N = 1;\r" + text);
}

TEST_F(CppGenerator, BlockStyleAndTemplateParameters)
{
    entry("A", entrykind::Class, {}, {}, {}, {});
    entry("B", entrykind::Class, {}, {}, {}, {});
    // Parameters on the class itself give a "template <class T>" line before the declaration and
    // again before each body, where the qualifier must read Box<T>:: for the two to match.
    entry("Box", entrykind::Class, "^A + ^B + Box'item", {"Box.get"}, {}, {{"Parameters", "class T"}});
    member("Box'item", {{"DataType", "T"}, {"Access", "public"}});
    member("Box.get", {{"DataType", "T"}, {"Access", "public"}, {"Implement", "give the item back"}});
    EXPECT_EQ(cpp("Box", kClassDeclaration),
              lines({"/* &Box& */", "template <class T>", "class Box : public A, public B {",
                     "\tpublic :", "\t\tT item;", "\tpublic :", "\t\tT get();", "};/* #Box# */", ""}));
    // Block style puts the opening brace on a line of its own, for the class as well as for its
    // operations. The setting is read at each generation, so switching it back below changes the
    // next text at once.
    settings().OperationBlockStyle = true;
    const std::string declaration = cpp("Box", kClassDeclaration);
    EXPECT_NE(declaration.find("class Box : public A, public B\r{\r"), std::string::npos);
    const std::string bodies = cpp("Box", kOperationBodies, "box.cpp");
    EXPECT_EQ(bodies, lines({"/* &Box.get& */", "template <class T>", "T Box<T>::get()", "{",
                             "\t/* give the item back */", "}", ""}));
    expectCompiles("class A {};\rclass B {};\r" + declaration + bodies);
    settings().OperationBlockStyle = false;
    EXPECT_NE(cpp("Box", kOperationBodies).find("T Box<T>::get() {\r"), std::string::npos);
}

TEST_F(CppGenerator, OperationBodiesGroupedByAccess)
{
    bank();
    // Virtual, static and "= 0" belong to the declaration and are left out here: "static bool
    // check();" becomes "bool Account::check() {". For the attribute balance, static is dropped in
    // the same way but volatile remains, being part of its type.
    const std::string bodies = cpp("Account", kOperationBodies, "account.cpp");
    // Inline and initialised operations get no body here; overloads take the name before "$";
    // a body repeats the "const" of its declaration's type, or the two would not match.
    // A static attribute is defined once, in the body, as the class declares it.
    EXPECT_EQ(bodies, lines({"volatile double Account::balance;",
                             "",
                             "/* &Account.deposit& */",
                             "void Account::deposit(double amount) {",
                             "}",
                             "",
                             "/* &Account.print& */",
                             "const void Account::print() {",
                             "}",
                             "",
                             "/* &Account.print$2& */",
                             "void Account::print(int copies) {",
                             "}",
                             "",
                             "/* &Account.draw& */",
                             "int Account::draw() {",
                             "}",
                             "",
                             "/* &Account.check& */",
                             "bool Account::check() {",
                             "}",
                             ""}));
    // A pure virtual operation may have a body too.
    expectCompiles("class Base {};\rtemplate <class T, int N> class Holder {};\rclass T;\rconst int N = 1;\r"
                   + cpp("Account", kClassDeclaration) + bodies);
}

// The Const qualifier on an operation whose type is written const already (as a type carried over
// from a C++ signature is) gives one "const", in the declaration and in the body alike.
TEST_F(CppGenerator, AConstQualifierOnATypeWrittenConstIsNotRepeated)
{
    entry("Cart", entrykind::Class, {}, {"Cart.label", "Cart.count"}, {}, {});
    member("Cart.label", {{"DataType", "const std::string &"}, {"Access", "public"}, {"Qualify", "const"}});
    member("Cart.count", {{"DataType", "constness"}, {"Access", "public"}, {"Qualify", "const"}});
    const std::string declaration = cpp("Cart", kClassDeclaration);
    const std::string bodies = cpp("Cart", kOperationBodies, "cart.cpp");
    EXPECT_EQ(declaration.find("const const "), std::string::npos) << declaration;
    EXPECT_EQ(bodies.find("const const "), std::string::npos) << bodies;
    EXPECT_NE(declaration.find("const std::string & label()"), std::string::npos) << declaration;
    // A type that only begins with the letters keeps its qualifier.
    EXPECT_NE(declaration.find("const constness count()"), std::string::npos) << declaration;
    expectCompiles("#include <string>\rstruct constness {};\r" + declaration + bodies);
}

TEST_F(CppGenerator, InnerClassesAndTheirOwnDeclaration)
{
    entry("Outer", entrykind::Class, "Outer'Inner", {}, {}, {});
    member("Outer'Inner", {{"DataType", "innerclass"}, {"Access", "public"}});
    // The qualifier "inner" makes the generator split the name at the underscore: Outer_Inner is
    // declared as Inner and its operations are qualified with Outer::Inner. The attribute
    // Outer'Inner on the outer class leads to the same Outer_Inner markers, which ties the stub to
    // this entry.
    entry("Outer_Inner", entrykind::Class, "Outer_Inner'depth", {"Outer_Inner.print"}, {}, {{"Qualify", "inner"}});
    member("Outer_Inner'depth", {{"DataType", "int"}, {"Access", "public"}});
    member("Outer_Inner.print", {{"DataType", "void"}, {"Access", "public"}});
    const std::string inner = cpp("Outer_Inner", kClassDeclaration);
    // Two tabs deep, and its last line has no line end.
    EXPECT_EQ(inner, lines({"\t\t/* &Outer_Inner& */", "\t\tclass Inner {", "\t\t\tpublic :", "\t\t\t\tint depth;",
                            "\t\t\tpublic :", "\t\t\t\tvoid print();"})
                         + "\t\t};/* #Outer_Inner# */");
    const std::string outer = cpp("Outer", kClassDeclaration);
    EXPECT_EQ(outer, lines({"/* &Outer& */", "class Outer {", "\tpublic :", "\t\t/* &Outer_Inner& */",
                            "\t\tclass Inner{", "\t\t};/* #Outer_Inner# */", "", "};/* #Outer# */", ""}));
    const std::string bodies = cpp("Outer_Inner", kOperationBodies);
    EXPECT_EQ(bodies, lines({"/* &Outer_Inner.print& */", "void Outer::Inner::print() {", "}", ""}));
    // The generation command puts the inner declaration in place of the stub.
    const std::size_t stub = outer.find("\t\tclass Inner{");
    // The stub ends after the line end that follows its closing marker, hence the search for "\r"
    // and the step of one. Since the inner text lacks a final line end, one is added when the
    // pieces are joined.
    const std::size_t stubEnd = outer.find("\r", outer.find("};/* #Outer_Inner# */")) + 1;
    std::string combined = outer.substr(0, stub) + inner + "\r" + outer.substr(stubEnd);
    expectCompiles(combined + bodies);
}

TEST_F(CppGenerator, AClassNameWithAnUnderscoreKeepsItUnlessInner)
{
    // Without the "inner" qualifier an underscore is just a letter of the name, so no Bank:: scope
    // may be produced.
    entry("Bank_Account", entrykind::Class, {}, {"Bank_Account.open"}, {}, {});
    member("Bank_Account.open", {{"DataType", "void"}, {"Access", "public"}});
    const std::string text = cpp("Bank_Account", kClassDeclaration) + cpp("Bank_Account", kOperationBodies);
    EXPECT_NE(text.find("class Bank_Account {"), std::string::npos);
    EXPECT_NE(text.find("void Bank_Account::open() {"), std::string::npos);
    expectCompiles(text);
}

TEST_F(CppGenerator, AFunctionWithoutATypeGetsVoidStored)
{
    // The details come out in a fixed order: description, directives, marker, signature, then the
    // Implement text as a comment inside the body. The description needs AddDescriptionComments,
    // which is switched on below.
    TDDEntry *f = entry("Sales:report", 0, {}, {}, {{"Describe", "Prints the report."}},
                        {{"Arguments", "int copies"}, {"Directives", "#pragma once"}, {"Implement", "loop"}});
    settings().AddDescriptionComments = true;
    const std::string text = cpp("Sales:report", kFunctionWithBody, "report.cpp");
    EXPECT_EQ(text, lines({"/* Prints the report. */", "#pragma once", "/* &report& */", "void report(int copies) {",
                           "/* loop */", "}", ""}));
    // Generation writes to the dictionary here: the missing type and access are stored in the
    // entry as void and public, not merely used in the text.
    EXPECT_EQ(GetEntryDetailValue(doc, f->ID, codefield::DataType), "void");
    EXPECT_EQ(GetEntryDetailValue(doc, f->ID, codefield::Access), "public");
    expectCompiles(text);
}

TEST_F(CppGenerator, AProtectedDictionaryUsesTheDefaultWithoutStoringOrAsking)
{
    TDDEntry *f = entry("report", 0, {}, {}, {}, {});
    TDDEntry *g = entry("summary", 0, {}, {}, {}, {});
    // A copy of the whole definition is compared afterwards, so that a change to any detail shows,
    // not just to the type.
    const std::string before = f->Definition;
    // Protection is set once both entries are in place. From then on void is still used in the
    // text, but nothing may be stored, no box may appear and no document reference may be added.
    doc.fState.isProtected = true;
    apptest::BoxRecorder boxes;
    const std::string text = cpp("report", kFunctionWithBody) + cpp("summary", kFunctionWithBody);
    EXPECT_NE(text.find("void report() {"), std::string::npos);
    EXPECT_NE(text.find("void summary() {"), std::string::npos);
    EXPECT_EQ(f->Definition, before);
    EXPECT_EQ(GetEntryDetailValue(doc, g->ID, codefield::DataType), "");
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(doc.fDocumentReferences.empty());
}

TEST_F(CppGenerator, PrototypesForwardDeclarationsAndOneBody)
{
    entry("total", 0, {}, {}, {}, {{"DataType", "int"}, {"Arguments", "int a, int b"}, {"Parameters", "class T"}});
    entry("nothing", 0, {}, {}, {}, {});
    entry("Ledger", entrykind::Class, {}, {"Ledger.post$x"}, {}, {{"Constraint", "alignas(8)"}});
    member("Ledger.post$x", {{"DataType", "int"}, {"Access", "private"}});
    EXPECT_EQ(cpp("total", kFunctionPrototype), lines({"template <class T>", "int total(int a, int b);"}));
    // With this default on, extern goes after the template line and directly before the return
    // type, not in front of the whole prototype.
    doc.fDefaults.ExternDeclarations = true;
    EXPECT_EQ(cpp("total", kFunctionPrototype), lines({"template <class T>", "extern int total(int a, int b);"}));
    apptest::BoxRecorder boxes;
    // Unlike a function with a body, a prototype gets no default type: the missing DataType yields
    // empty text and one box naming the entry.
    EXPECT_EQ(cpp("nothing", kFunctionPrototype), "");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("Incomplete dictionary entry.\r\rnothing"), std::string::npos);
    EXPECT_EQ(cpp("Ledger", kForwardClassDeclaration), "class alignas(8) Ledger;\r");
    // The class is taken from the part of the member's name before the dot, so one body can be
    // generated from the operation's own entry.
    EXPECT_EQ(cpp("Ledger.post$x", kOneOperationBody),
              lines({"/* &Ledger.post$x& */", "int Ledger::post() {", "}", ""}));
    // These fragment numbers have no C++ text for a class, and asking for them must give an empty
    // result.
    for (std::int16_t other : {5, 8, 9, 10, 0})
        EXPECT_EQ(cpp("Ledger", other), "") << other;
}

TEST_F(CppGenerator, FunctionHeaderTemplateBeforeEachBody)
{
    QTemporaryDir project;
    const std::string folder = project.path().toStdString();
    {
        // The inner block closes the file, and so flushes it, before the header is loaded. Binary
        // mode keeps "\r\n" exactly as written, to show that it arrives as a single line end in
        // the generated text.
        std::ofstream file(folder + "/FunctionHeader.txt", std::ios::binary);
        file << "// %%GetData\"ItemName\" in %%GetData\"FileName\"\r\n";
    }
    RuntimeOptionQueries queries;
    // The project folder is answered with the temporary folder, where the header file named below
    // lies. The former queries are kept and put back at the end, as they are shared with other
    // tests.
    queries.projectFolderPath.Replace([folder] { return platform::FilePath::fromFileSystem(folder); });
    const RuntimeOptionQueries previous = SetRuntimeOptionQueries(queries);
    settings().FunctionHeader = true;
    settings().FunctionHeaderName = "FunctionHeader.txt";
    // Loading comes after the folder and the file name are set, because it depends on both. The
    // placeholders are filled in per body: ItemName gives Account.open and FileName gives
    // account.cpp.
    LoadFunctionHeader(doc);
    entry("Account", entrykind::Class, {}, {"Account.open"}, {}, {});
    member("Account.open", {{"DataType", "void"}, {"Access", "public"}});
    EXPECT_EQ(cpp("Account", kOperationBodies, "account.cpp"),
              lines({"// Account.open in account.cpp", "/* &Account.open& */", "void Account::open() {", "}", ""}));
    // After the release no header is written, even though the FunctionHeader setting is still on.
    ReleaseFunctionHeader(doc);
    EXPECT_EQ(cpp("Account", kOperationBodies, "account.cpp"),
              lines({"/* &Account.open& */", "void Account::open() {", "}", ""}));
    SetRuntimeOptionQueries(previous);
}

TEST_F(CppGenerator, ACompositionErrorIsShownAfterGeneration)
{
    entry("Account", entrykind::Class, "Account'a ] junk", {}, {}, {});
    member("Account'a", {{"DataType", "int"}, {"Access", "public"}});
    apptest::BoxRecorder boxes;
    // This goes through generate() rather than cpp(), because the error box and the document
    // reference checked below are part of the whole command. The stray "] junk" does not stop the
    // class from being written, and LastError is 0 at the end.
    const std::string text = generate("Account", kClassDeclaration, "/src/account.h");
    EXPECT_NE(text.find("class Account {"), std::string::npos);
    // The count is asserted, not just expected, since the next lines read the first box.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Warning);
    EXPECT_NE(boxes.seen[0].text.find("ERROR IN COMPOSITION"), std::string::npos) << boxes.seen[0].text;
    EXPECT_EQ(LastError, 0);
    ASSERT_EQ(doc.fDocumentReferences.size(), 1u);
}

} // namespace cppgeneratortest
