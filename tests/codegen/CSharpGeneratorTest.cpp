/*
 * Checks the C# text generated from dictionary entries, mostly by comparing whole outputs
 * character for character, down to tabs and carriage returns. Each test fills the document with
 * entries, gives them details and named sections, then asks the fixture for the text of one class.
 * The fixture pins the settings that shape the output, so a test changes just the ones it is
 * about. Some tests also look at what generation leaves behind: details stored in the entries,
 * document references and recorded message boxes. The last test goes further and passes several
 * generated classes together to a C# check.
 */
#include "CodeGenTestSupport.h"

#include "codegen/csharp/CSharpGenerator.h"
#include "dictionary/document/EntrySections.h"

#include <functional>

using namespace codegentest;

namespace csharpgeneratortest {

// Each test starts from the document prepared in SetUp. The helpers need an order: an entry exists
// before its sections are set, and all of it is in place before csharp() is called, since the text
// is built from what the document holds at that moment.
class CSharpGenerator : public CodeGenTest {
protected:
    void SetUp() override
    {
        // The base goes first so that the assignments below are the last word on these settings.
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::CSharp;
        // The expected texts hold literal tab characters, so tabs have to stay tabs.
        doc.fDefaults.ReplaceTabsWithSpaces = false;
        doc.fDefaults.GenerateCodeReferences = true;
        doc.fDefaults.GenerateCodeKey = true;
        LanguageSettingsRec &s = settings();
        // With this off, an opening brace stays on the line of its declaration. The block style
        // test turns it on.
        s.OperationBlockStyle = false;
        s.InsertOperationNotes = false;
        s.AddDescriptionComments = false;
        s.AddInterfaceDeclarations = false;
        s.AddExternalComments = false;
        s.AddExternalDeclarations = false;
        s.AddInternalComments = false;
        s.AddInternalDeclarations = false;
    }
    // Returns the class text with "\r" line ends. The path goes to the generator as the target
    // file; as callers leave it at its default, repeated calls in a test name the same file.
    std::string csharp(const std::string &name, const std::string &path = "/tmp/out/Order.cs")
    {
        CharBlock out;
        GenerateEntryCode(doc, name, kClassDeclaration, 0, 0, platform::FilePath::fromFileSystem(path), out);
        return out;
    }
    void addNamespace(const std::string &name, const std::string &description)
    {
        // The new record sits one past the current count, so a count of 0 puts the first namespace
        // at index 1 and a second at index 2; index 0 is not filled here.
        const auto record = static_cast<std::size_t>(doc.fDefaults.NumberOfCodeFolders + 1);
        // The vector grows just when it is too short: record 1 needs a size of 2. A vector that is
        // already long enough keeps its size.
        if (doc.fNamespaces.size() <= record)
            doc.fNamespaces.resize(record + 1);
        // Name is the prefix entries carry before the colon, and Description is the namespace
        // written in the code: with "Store" and "Store.Model", the entry Store:Order lands in
        // "namespace Store.Model".
        doc.fNamespaces[record].Name = name;
        doc.fNamespaces[record].Description = description;
        doc.fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
    }
    // Does nothing when the entry is absent, so loops can call it before the first case has
    // created anything.
    void drop(const std::string &name)
    {
        if (doc.FindEntryID(name) != 0)
            doc.RemoveEntry(name);
    }
    // The entry is looked up by name, and an unknown name gives ID 0, so the entry must be added
    // before its sections.
    void section(const std::string &name, const std::string &sectionName, const std::string &text)
    {
        SetEntrySection(doc, doc.FindEntryID(name), sectionName, text, false);
    }
    // The lines a class "Name" writes for its one member: an operation or event when the name has
    // "." or "-", else an attribute or property; `sections` are the member's named sections.
    std::string memberLines(const std::string &name, const Fields &details, const Fields &sections = {},
                            const Fields &general = {})
    {
        // Class and member are both removed, so a case starts with fresh entries and does not
        // inherit details or sections from an earlier case that used the same name.
        drop("Name");
        drop(name);
        // The separator picks the list the member goes into. "Name.Beep$2" has a "." and so counts
        // as an operation in spite of its "$", while "Name'total" and "Name$Size" have neither
        // mark and go into the composition.
        const bool inDefinition = name.find('.') != std::string::npos || name.find('-') != std::string::npos;
        entry("Name", entrykind::Class, inDefinition ? "" : name,
              inDefinition ? std::vector<std::string>{name} : std::vector<std::string>{}, {}, {});
        // Must come before the loop below, because section() finds the member by its name.
        member(name, details, general);
        for (const auto &[sectionName, text] : sections)
            section(name, sectionName, text);
        const std::string text = csharp("Name");
        const std::string head = "/* &Name& */\rclass Name {\r";
        const std::string end = "}/* #Name# */\r\r";
        // The size test guards the comparison after it and the substr below: without it a text
        // shorter than its frame would make the unsigned subtractions wrap. It also rules out a
        // text in which head and end overlap.
        if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + end.size()
            || text.compare(text.size() - end.size(), end.size(), end) != 0)
            return "unexpected frame: " + text;
        // Leaves what stands between the opening brace line and the closing key, including the
        // blank line that follows a member. Expected lists therefore end in an empty string.
        return text.substr(head.size(), text.size() - head.size() - end.size());
    }

    // Builds a class with one member of each kind. In the composition "^" marks the base, "!" an
    // interface, "'" an attribute and "$" a property; operations and events are passed as a
    // separate list, marked by "." and "-".
    void order()
    {
        addNamespace("Store", "Store.Model");
        entry("Store:Entity", entrykind::Class, {}, {}, {}, {});
        entry("Store:IPrintable", entrykind::Interface, {}, {}, {}, {});
        entry("Store:Order", entrykind::Class,
              "^Store:Entity + !Store:IPrintable + Store:Order'count + Store:Order$Total",
              {"Store:Order.Add", "Store:Order-Changed"}, {}, {{"Access", "public"}});
        // The "initial:" qualifier carries the start value, so "initial:0" comes out as "= 0".
        member("Store:Order'count", {{"Access", "private"}, {"DataType", "int"}, {"Qualify", "initial:0"}});
        member("Store:Order$Total", {{"Access", "public"}, {"DataType", "decimal"}, {"Qualify", "property"}});
        // There is no SetMethod section, so the property is written with a get block alone.
        section("Store:Order$Total", "GetMethod", "return total;");
        member("Store:Order.Add", {{"Access", "public"}, {"DataType", "void"}, {"Arguments", "Item item"}});
        member("Store:Order-Changed", {{"Access", "public"}, {"DataType", "EventHandler"}});
    }
};

TEST_F(CSharpGenerator, WritesTheOrderClassInItsNamespaceBlock)
{
    order();
    // Entity and IPrintable appear without a namespace because they share the one of Order. The
    // whole class is indented one tab deeper by the namespace block, and the key comments leave
    // out the "Store:" prefix.
    EXPECT_EQ(csharp("Store:Order"), lines({
                                         "namespace Store.Model",
                                         "{",
                                         "\t/* &Order& */",
                                         "\tpublic class Order : Entity, IPrintable {",
                                         "\t\t/* &Order'count& */",
                                         "\t\tprivate int count = 0; ",
                                         "",
                                         "\t\t/* &Order$Total& */",
                                         "\t\tpublic decimal Total {",
                                         "\t\t\tget {",
                                         "\t\t\t\treturn total;",
                                         "\t\t\t}",
                                         "\t\t}",
                                         "",
                                         "\t\t/* &Order.Add& */",
                                         "\t\tpublic void Add(Item item) {",
                                         "\t\t}",
                                         "",
                                         "\t\t/* &Order-Changed& */",
                                         "\t\tpublic event EventHandler Changed;",
                                         "",
                                         "\t}/* #Order# */",
                                         "}",
                                         "",
                                     }));
    // Every unit went into the one code file, referenced from the class and each member.
    ASSERT_EQ(doc.fDocumentReferences.size(), 1u);
}

// An attribute with neither access nor type falls back to "public void", and an operation with
// access but no type keeps its access and gets "void". Generation also writes these values back
// into the entries.
TEST_F(CSharpGenerator, MembersWithoutAccessOrTypeGetTheDefaultsWrittenAndStored)
{
    entry("Name", entrykind::Class, "Name'count", {"Name.Run"}, {}, {});
    TDDEntry *count = member("Name'count", {});
    TDDEntry *run = member("Name.Run", {{"Access", "private"}});
    const std::string text = csharp("Name");
    // The space before "\r" belongs to the output: an attribute line without a description ends in
    // "; ".
    EXPECT_NE(text.find("\tpublic void count; \r"), std::string::npos) << text;
    EXPECT_NE(text.find("\tprivate void Run() {\r"), std::string::npos) << text;
    EXPECT_EQ(GetEntryDetailValue(doc, count->ID, codefield::Access), "public");
    EXPECT_EQ(GetEntryDetailValue(doc, count->ID, codefield::DataType), "void");
    // The given "private" must survive; just the missing type is filled in.
    EXPECT_EQ(GetEntryDetailValue(doc, run->ID, codefield::Access), "private");
    EXPECT_EQ(GetEntryDetailValue(doc, run->ID, codefield::DataType), "void");
}

TEST_F(CSharpGenerator, AProtectedDictionaryGetsTheDefaultsInTheCodeOnly)
{
    entry("Name", entrykind::Class, "Name'count", {}, {}, {});
    TDDEntry *count = member("Name'count", {});
    // A copy, since count points at the live entry and its Definition is read again after
    // generation.
    const std::string before = count->Definition;
    // Set after the entries are made, so that the protection applies to the generation alone.
    doc.fState.isProtected = true;
    apptest::BoxRecorder boxes;
    EXPECT_NE(csharp("Name").find("\tpublic void count; \r"), std::string::npos);
    EXPECT_EQ(count->Definition, before);
    // Leaving the entry unchanged must also happen without asking or telling the user.
    EXPECT_TRUE(boxes.seen.empty());
}

// One class declaration to try. The composition holds the bases, the details hold access,
// qualifiers and type parameters, and the constraint is the text of the ConstraintCode section.
struct HeadCase {
    const char *what;
    std::uint32_t type;
    const char *composition;
    Fields details;
    // An empty string means that no section is set. It must not be null, because the loop reads
    // its first character.
    const char *constraint;
    const char *expected; // the lines from the class's key line to its opening brace
};

TEST_F(CSharpGenerator, ClassHeads)
{
    // Qualifiers come out in a fixed order whatever order they are given in: "partial, sealed"
    // becomes "sealed partial". The base likewise moves ahead of the interfaces, so "!IOne + ^Base
    // + !ITwo" gives "Base, IOne, ITwo". A constraint takes a line of its own, which pushes the
    // brace to the next line.
    const HeadCase cases[] = {
        {"qualifiers in their order",
         entrykind::Class,
         "",
         {{"Access", "public"}, {"Qualify", "partial, sealed"}},
         "",
         "public sealed partial class Name {\r"},
        {"abstract unsafe new",
         entrykind::Class,
         "",
         {{"Access", "internal"}, {"Qualify", "new, unsafe, abstract"}},
         "",
         "internal abstract unsafe new class Name {\r"},
        {"protected internal writes no access word",
         entrykind::Class,
         "",
         {{"Access", "protected internal"}},
         "",
         "class Name {\r"},
        {"default writes no access word", entrykind::Class, "", {{"Access", "default"}}, "", "class Name {\r"},
        {"base then interfaces",
         entrykind::Class,
         "!IOne + ^Base + !ITwo",
         {},
         "",
         "class Name : Base, IOne, ITwo {\r"},
        {"interfaces only", entrykind::Class, "!IOne + !ITwo", {}, "", "class Name : IOne, ITwo {\r"},
        {"struct", entrykind::Class, "", {{"Property", "Struct"}}, "", "struct Name {\r"},
        {"interface bit", entrykind::Interface, "", {{"Access", "public"}}, "", "public interface Name {\r"},
        {"generic with constraint line",
         entrykind::Class,
         "",
         {{"Access", "public"}, {"Parameters", "T"}},
         "where T : new()",
         "public class Name<T>\r\t\twhere T : new()\r {\r"},
    };
    // The bases get entries because a base without one brings up a message box, as the namespace
    // test shows.
    entry("Base", entrykind::Class, {}, {}, {}, {});
    entry("IOne", entrykind::Interface, {}, {}, {}, {});
    entry("ITwo", entrykind::Interface, {}, {}, {}, {});
    for (const HeadCase &c : cases) {
        // The class is made anew for each case, so a constraint or detail from the case before
        // cannot show up in the next head.
        drop("Name");
        entry("Name", c.type, c.composition, {}, {}, c.details);
        if (*c.constraint)
            section("Name", "ConstraintCode", c.constraint);
        EXPECT_EQ(csharp("Name"), std::string("/* &Name& */\r") + c.expected + "}/* #Name# */\r\r") << c.what;
    }
}

// One member to try. The separator in the name decides its kind, and expected lists the member's
// own lines without the frame of the class.
struct MemberCase {
    const char *name;
    Fields details;
    Fields sections;
    std::vector<std::string> expected;
};

TEST_F(CSharpGenerator, MemberDeclarations)
{
    // The two lengths sit on either side of a limit. A description of 80 characters follows the
    // attribute on the same line, while one of 81 moves to a comment line above the key.
    const std::string eighty(80, 'd');
    const std::string eightyOne(81, 'e');
    settings().AddDescriptionComments = true;
    settings().InsertOperationNotes = true;
    // The name and details together shape a declaration. Physical "+" gives "operator +", "Beep$2"
    // is declared as Beep though its key keeps the suffix, and an operation named like its class
    // becomes a constructor without a type, with "initial:base(n)" as its initializer. Item with
    // arguments turns into "this[int i]". Abstract and extern operations end in a semicolon, so
    // the Notes of Draw are dropped. An event with an add section also gets an empty remove block,
    // as C# wants both accessors.
    const MemberCase cases[] = {
        {"Name.Plus",
         {{"DataType", "Money"}, {"Physical", "+"}, {"Qualify", "static"}, {"Arguments", "Money a, Money b"}},
         {},
         {"\t/* &Name.Plus& */", "\tpublic static Money operator +(Money a, Money b) {", "\t\treturn default(Money);",
          "\t}", ""}},
        {"Name.Draw",
         {{"Access", "protected internal"}, {"Qualify", "abstract"}},
         {{"Notes", "not written"}},
         {"\t/* &Name.Draw& */", "\tprotected internal abstract void Draw();", ""}},
        {"Name.Beep$2",
         {{"Qualify", "static, extern"}, {"Arguments", "int hz"}},
         {},
         {"\t/* &Name.Beep$2& */", "\tpublic static extern void Beep(int hz);", ""}},
        {"Name.Make",
         {{"DataType", "T"}, {"Parameters", "T"}, {"Qualify", "new, virtual, unsafe"}},
         {{"ConstraintCode", "where T : new()"}},
         {"\t/* &Name.Make& */", "\tpublic new virtual unsafe T Make<T>() where T : new() {", "\t\treturn default(T);",
          "\t}", ""}},
        {"Name.Name",
         {{"Arguments", "string n"}, {"Qualify", "initial:base(n)"}},
         {},
         {"\t/* &Name.Name& */", "\tpublic Name(string n) : base(n) {", "\t}", ""}},
        {"Name$Item",
         {{"DataType", "string"}, {"Arguments", "int i"}},
         {{"GetMethod", "return items[i];"}, {"SetMethod", "items[i] = value;"}},
         {"\t/* &Name$Item& */", "\tpublic string this[int i] {", "\t\tget {", "\t\t\treturn items[i];", "\t\t}",
          "\t\tset {", "\t\t\titems[i] = value;", "\t\t}", "\t}", ""}},
        {"Name$Size",
         {{"DataType", "int"}, {"Qualify", "property, abstract"}, {"Access", "protected"}},
         {{"GetMethod", ";"}, {"SetMethod", ";"}},
         {"\t/* &Name$Size& */", "\tprotected abstract int Size {", "\t\tget;", "\t\tset;", "\t}", ""}},
        {"Name-Moved",
         {{"DataType", "EventHandler"}, {"Qualify", "static"}},
         {{"AddMethod", "moved += value;"}},
         {"\t/* &Name-Moved& */", "\tpublic static event EventHandler Moved {", "\t\tadd {", "\t\t\tmoved += value;",
          "\t\t}", "\t\tremove {", "\t\t}", "\t}", ""}},
        {"Name'total",
         {{"DataType", "int"},
          {"Access", "protected internal"},
          {"Qualify", "static, readonly, initial:7"},
          {"Describe", eighty}},
         {{"ExternalDeclarations", "[NonSerialized]"}},
         {"\t[NonSerialized]", "\t/* &Name'total& */",
          "\tprotected internal static readonly int total = 7;  /* " + eighty + " */", ""}},
        {"Name'wide",
         {{"DataType", "long"}, {"Describe", eightyOne}},
         {},
         {"\t/* " + eightyOne + " */", "\t/* &Name'wide& */", "\tpublic long wide;", ""}},
    };
    for (const MemberCase &c : cases) {
        const Fields general = c.details.count("Describe") ? Fields{{"Describe", c.details.at("Describe")}} : Fields{};
        // The case is const, so the description is erased from a copy.
        Fields language = c.details;
        language.erase("Describe");
        EXPECT_EQ(memberLines(c.name, language, c.sections, general), lines(c.expected)) << c.name;
    }
}

// Class, property, accessor and operation each have to put the brace on a line of its own, at the
// indent of the line that opens the block.
TEST_F(CSharpGenerator, BlockStyleOpensEveryBlockOnALineOfItsOwn)
{
    settings().OperationBlockStyle = true;
    entry("Name", entrykind::Class, "Name$Size", {"Name.Run"}, {}, {});
    member("Name$Size", {{"DataType", "int"}, {"Qualify", "property"}});
    section("Name$Size", "SetMethod", "size = value;");
    // The Implement text ends up as a comment inside the body, at the indent of the braces and not
    // one level deeper.
    member("Name.Run", {{"Implement", "Runs once."}});
    EXPECT_EQ(csharp("Name"), lines({"/* &Name& */",
                                     "class Name",
                                     "{",
                                     "\t/* &Name$Size& */",
                                     "\tpublic int Size",
                                     "\t{",
                                     "\t\tset",
                                     "\t\t{",
                                     "\t\t\tsize = value;",
                                     "\t\t}",
                                     "\t}",
                                     "",
                                     "\t/* &Name.Run& */",
                                     "\tpublic void Run()",
                                     "\t{",
                                     "\t/* Runs once. */",
                                     "\t}",
                                     "",
                                     "}/* #Name# */",
                                     ""}));
}

// Covers four kinds of base: one in another namespace, one in a namespace with an empty
// description, one in the namespace of the class itself, and one that has no entry.
TEST_F(CSharpGenerator, BasesAreQualifiedByTheirOwnNamespace)
{
    addNamespace("Store", "Store.Model");
    addNamespace("Core", "Core.Types");
    addNamespace("Plain", "");
    // The type parameters of the base are repeated where it is used, giving "Core.Types.Base<K,
    // V>".
    entry("Core:Base", entrykind::Class, {}, {}, {}, {{"Parameters", "K, V"}});
    entry("Plain:IThing", entrykind::Interface, {}, {}, {}, {});
    entry("Store:IOwn", entrykind::Interface, {}, {}, {}, {});
    entry("Store:Order", entrykind::Class, "^Core:Base + !Plain:IThing + !Store:IOwn + !Missing", {}, {}, {});
    apptest::BoxRecorder boxes;
    // The answer has to be queued before generating, because the box comes up during that call.
    boxes.answers.push_back(BoxAnswer::No);
    const std::string text = csharp("Store:Order");
    EXPECT_NE(text.find("\tclass Order : Core.Types.Base<K, V>, IThing, IOwn, Missing {\r"), std::string::npos) << text;
    // A base without an entry is only offered for creation; declined, it is written as it stands.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("UNDEFINED ENTRIES"), std::string::npos) << boxes.seen[0].text;
    // Answering No must not create the entry as a side effect.
    EXPECT_EQ(doc.FindEntryID("Missing"), 0);
}

// Attributes whose type is innerstruct or innerinterface are written as empty nested types in
// place of fields. The second half generates an inner class from its own entry.
TEST_F(CSharpGenerator, InnerClassesAndInnerTypeStubs)
{
    addNamespace("Sales", "Sales.Books");
    entry("Sales:Outer", entrykind::Class, "Sales:Outer'Inner + Sales:Outer'Shape", {}, {}, {});
    member("Sales:Outer'Inner", {{"DataType", "innerstruct"}});
    member("Sales:Outer'Shape", {{"DataType", "innerinterface"}});
    // The "inner" qualifier shortens the declared name: "Outer_Inner~int" loses the part up to the
    // underscore and the part from the tilde, leaving "Inner". The keys keep the longer form.
    entry("Sales:Outer_Inner~int", entrykind::Class, "Sales:Outer_Inner~int'x", {}, {},
          {{"Access", "public"}, {"Qualify", "inner"}, {"Property", "Struct"}});
    member("Sales:Outer_Inner~int'x", {{"DataType", "int"}});

    EXPECT_EQ(csharp("Sales:Outer"),
              lines({"namespace Sales.Books", "{", "\t/* &Outer& */", "\tclass Outer {", "\t\t/* &Outer_Inner& */",
                     "\t\tstruct Inner{", "\t\t}/* #Outer_Inner# */", "", "\t\t/* &Outer_Shape& */",
                     "\t\tinterface Shape{", "\t\t}/* #Outer_Shape# */", "", "\t}/* #Outer# */", "}", ""}));
    // The inner class's own text has no namespace block and ends with its closing key.
    EXPECT_EQ(csharp("Sales:Outer_Inner~int"),
              "\t/* &Outer_Inner~int& */\r\tpublic struct Inner {\r\t\t/* &Outer_Inner~int'x& */\r"
              "\t\tpublic int x; \r\r\t}/* #Outer_Inner~int# */");
}

TEST_F(CSharpGenerator, OnlyAnInnerClassDropsTheNameBeforeItsUnderscore)
{
    // The name has an underscore but no "inner" qualifier, so it is declared in full. No namespace
    // record is added for "Sales", hence no namespace block.
    entry("Sales:Order_Line", entrykind::Class, {}, {}, {}, {{"Access", "public"}});
    EXPECT_EQ(csharp("Sales:Order_Line"),
              lines({"/* &Order_Line& */", "public class Order_Line {", "}/* #Order_Line# */", ""}));
}

TEST_F(CSharpGenerator, NoForAMissingAttributeStillEndsTheClass)
{
    // Without attribute entries preferred a missing member is not offered for creation first.
    doc.fDefaults.PreferAttributeEntries = false;
    // The missing attribute comes first, so whatever is written after it would show that
    // generation went on.
    entry("Name", entrykind::Class, "Name'gone + Name'kept + Name$Size", {"Name.Run"}, {}, {});
    member("Name'kept", {{"DataType", "int"}});
    member("Name$Size", {{"DataType", "int"}, {"Qualify", "property"}});
    member("Name.Run", {});
    apptest::BoxRecorder boxes;
    boxes.answers.push_back(BoxAnswer::No);
    // Declining drops the remaining members, even those that do have entries, yet the closing
    // brace and key are still written so the class stays complete.
    EXPECT_EQ(csharp("Name"), lines({"/* &Name& */", "class Name {", "}/* #Name# */", ""}));
    // One No is enough; the user is not asked again for the same class.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("Name'gone"), std::string::npos);
}

// The entries have to make sense together as C#, not just match a text: overrides need their
// abstract base, type names must resolve, and bodies must return a fitting value.
TEST_F(CSharpGenerator, GeneratedClassesCompile)
{
    addNamespace("Store", "Store.Model");
    addNamespace("Core", "Core.Types");
    settings().AddDescriptionComments = true;
    settings().InsertOperationNotes = true;
    entry("Core:Entity", entrykind::Class, "Core:Entity$Name", {}, {}, {{"Access", "public"}, {"Qualify", "abstract"}});
    // The abstract getter that Order overrides below. Its section ";" yields "get;" without a
    // body, as C# demands of an abstract accessor.
    member("Core:Entity$Name", {{"DataType", "string"}, {"Qualify", "property, abstract"}});
    section("Core:Entity$Name", "GetMethod", ";");
    entry("Store:IPrintable", entrykind::Interface, {}, {}, {}, {{"Access", "public"}});
    entry("Store:Item", entrykind::Class, {}, {}, {}, {{"Access", "public"}, {"Property", "Struct"}});
    entry("Store:Box", entrykind::Class, "Store:Box'content", {}, {}, {{"Access", "public"}, {"Parameters", "T"}});
    member("Store:Box'content", {{"DataType", "T"}});
    section("Store:Box", "ConstraintCode", "where T : new()");
    // Takes in a base from another namespace, an interface, a nested class and members of each
    // kind, so that their combination is compiled as well.
    entry("Store:Order", entrykind::Class,
          "^Core:Entity + !Store:IPrintable + Store:Order'count + Store:Order'items + Store:Order'Line "
          "+ Store:Order$Total + Store:Order$Name + Store:Order$Item",
          {"Store:Order.Order", "Store:Order.Add", "Store:Order.Plus", "Store:Order.Make", "Store:Order-Changed",
           "Store:Order-Moved"},
          {{"Describe", "An order of the store, with its lines and its total, kept until it is paid or dropped."}},
          {{"Access", "public"}, {"Qualify", "sealed, partial"}});
    member("Store:Order'count", {{"Access", "private"}, {"DataType", "int"}, {"Qualify", "static, initial:0"}},
           {{"Describe", "How many orders were made."}});
    // Item is a struct of the same namespace, so the array type and its initial value resolve
    // without a qualified name.
    member("Store:Order'items",
           {{"Access", "private"}, {"DataType", "Item[]"}, {"Qualify", "readonly, initial:new Item[4]"}});
    member("Store:Order'Line", {{"DataType", "innerclass"}});
    member("Store:Order$Total", {{"DataType", "decimal"}, {"Qualify", "property"}});
    section("Store:Order$Total", "GetMethod", "return 0;");
    // Needs "override" because Entity declares Name as abstract; Order is sealed and not abstract,
    // so it has to supply the getter.
    member("Store:Order$Name", {{"DataType", "string"}, {"Qualify", "property, override"}});
    section("Store:Order$Name", "GetMethod", "return \"order\";");
    member("Store:Order$Item", {{"DataType", "Item"}, {"Arguments", "int i"}, {"Access", "protected internal"}});
    section("Store:Order$Item", "GetMethod", "return items[i];");
    section("Store:Order$Item", "SetMethod", "items[i] = value;");
    member("Store:Order.Order", {{"Qualify", "initial:base()"}});
    member("Store:Order.Add", {{"Arguments", "Item item"}, {"Implement", "Adds nothing yet."}});
    member("Store:Order.Plus",
           {{"DataType", "Order"}, {"Physical", "+"}, {"Qualify", "static"}, {"Arguments", "Order a, Order b"}});
    // The Notes become the body of the operator, which has to return an Order.
    section("Store:Order.Plus", "Notes", "return a;");
    member("Store:Order.Make", {{"DataType", "T"}, {"Parameters", "T"}, {"Access", "internal"}});
    // The body "new T()" compiles just because of this constraint.
    section("Store:Order.Make", "ConstraintCode", "where T : new()");
    section("Store:Order.Make", "Notes", "return new T();");
    // Written with its namespace, since the generated text shown in these tests has no using
    // directives.
    member("Store:Order-Changed", {{"DataType", "System.EventHandler"}});
    member("Store:Order-Moved", {{"DataType", "System.EventHandler"}, {"Access", "private"}});
    // Without a RemoveMethod section the remove block is written empty, which still compiles.
    section("Store:Order-Moved", "AddMethod", "Changed += value;");

    // The texts are joined so that the classes can refer to each other; C# accepts the same
    // namespace opened several times and types in any order. C++ does not fix the order in which
    // these calls run, so none may depend on another having gone first.
    const std::string text = csharp("Core:Entity") + csharp("Store:IPrintable") + csharp("Store:Item")
                             + csharp("Store:Box") + csharp("Store:Order");
    EXPECT_NE(text.find("\t\tpublic Order() : base() {\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\tpublic sealed partial class Order : Core.Types.Entity, IPrintable {\r"), std::string::npos)
        << text;
    std::string messages;
    // Zero means the check passed. The messages it collects are printed on failure, as the text
    // alone would not tell what went wrong.
    EXPECT_EQ(CheckCSharp(text, messages), 0) << messages;
}

} // namespace csharpgeneratortest
