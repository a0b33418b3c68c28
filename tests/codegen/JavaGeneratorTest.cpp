/*
 * Checks the Java text generated from dictionary entries, down to tabs, trailing blanks and line
 * ends. A test typically stores a class with entry(), describes its attributes and operations with
 * member(), and then gets the whole class declaration from java() as one string. The package line
 * is derived from the output path and the root paths held in doc, so roots() has to run before
 * java() where a package is wanted. The language settings are shared state as well, and tests
 * adjust them before generating. The last test passes the text of three related classes to
 * CheckJava instead of comparing it with a fixed string.
 */
#include "CodeGenTestSupport.h"

#include "codegen/java/JavaGenerator.h"
#include "dictionary/document/EntrySections.h"
#include "platform/CodePage.h"

using namespace codegentest;

namespace javageneratortest {

// Fixture that starts with the optional parts of the output switched off, so an expected text
// holds only what its own test turns on.
class JavaGenerator : public CodeGenTest {
protected:
    // The base set-up has to come first, so that the values assigned here are the ones left
    // standing when a test begins.
    void SetUp() override
    {
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::Java;
        doc.fDefaults.ReplaceTabsWithSpaces = false;
        doc.fDefaults.GenerateCodeReferences = true;
        doc.fDefaults.GenerateCodeKey = true;
        // This is a reference, so the assignments below change the live settings record. Tests
        // reach the same record through settings() when they switch a single option back on.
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
    // Generates the entry as a class declaration for the given output file. The default path lies
    // under none of the roots the tests set, so a call without a path gives text without a package
    // line.
    std::string java(const std::string &name, const std::string &path = "/nowhere/Order.java")
    {
        CharBlock out;
        GenerateEntryCode(doc, name, kClassDeclaration, 0, 0, platform::FilePath::fromFileSystem(path), out);
        return out;
    }
    // Overwrites the full table of root paths: slots beyond the given list are reset to empty
    // records, so no root of an earlier call can still match. Paths beyond the size of the table
    // are ignored.
    void roots(const std::vector<RootPathRec> &paths)
    {
        for (std::size_t i = 0; i < doc.fRootPaths.size(); ++i)
            doc.fRootPaths[i] = i < paths.size() ? paths[i] : RootPathRec{};
    }
};

TEST_F(JavaGenerator, WritesTheOrderClassInItsPackage)
{
    // With this root, the path C:\Work\src\store\model\Order.java leaves store\model once the root
    // and the file name are taken off, which becomes the package store.model.
    roots({{"C:\\Work\\src\\", "", ""}});
    // The composition marks the roles: ^ gives the extends part, ! the implements part, ' an
    // attribute. Store:Order$Total and the operation Store:Order-Changed are there to show that
    // they leave no trace in the class.
    entry("Store:Order", entrykind::Class, "^Store:Entity + !Store:IPrintable + Store:Order'count + Store:Order$Total",
          {"Store:Order.add", "Store:Order-Changed"}, {}, {{"Access", "public"}});
    // The initial: qualifier supplies the text after the equals sign. The blank after the
    // semicolon in the expected line is part of the generated text.
    member("Store:Order'count", {{"Access", "private"}, {"DataType", "int"}, {"Qualify", "initial:0"}});
    member("Store:Order.add", {{"Access", "public"},
                               {"DataType", "void"},
                               {"Arguments", "Item item"},
                               {"Qualify", "throws:StoreException"}});
    EXPECT_EQ(java("Store:Order", "C:\\Work\\src\\store\\model\\Order.java"),
              lines({"package store.model;", "", "/* &Order& */",
                     "public class Order extends Entity implements IPrintable {", "\t/* &Order'count& */",
                     "\tprivate int count = 0; ", "", "\t/* &Order.add& */",
                     "\tpublic void add(Item item) throws StoreException {", "\t}", "", "}/* #Order# */", ""}));
}

TEST_F(JavaGenerator, PackageFromTheRootPaths)
{
    // A real folder is needed because two cases use local paths, and the end of the test looks at
    // what exists on disk.
    QTemporaryDir disk;
    ASSERT_TRUE(QDir(disk.path()).mkpath("Work/Src/App"));
    const std::string local = platform::toCp1252(disk.path());
    struct Case {
        const char *what;
        std::vector<RootPathRec> roots;
        std::string file;
        const char *package;
    };
    const Case cases[] = {
        {"no root", {}, "C:\\Work\\src\\store\\Order.java", ""},
        {"outside every root", {{"C:\\Other\\", "", ""}}, "C:\\Work\\src\\a\\B.java", ""},
        {"with trailing separator",
         {{"C:\\Work\\src\\", "", ""}},
         "C:\\Work\\src\\store\\model\\Order.java",
         "store.model"},
        {"without trailing separator", {{"C:\\Work\\src", "", ""}}, "C:\\Work\\src\\app\\Main.java", "src.app"},
        {"file in the root folder", {{"C:\\Work\\src\\", "", ""}}, "C:\\Work\\src\\Main.java", "src"},
        {"mixed case", {{"C:\\WORK\\Src\\", "", ""}}, "c:\\work\\src\\a\\B.java", "a"},
        {"first matching root",
         {{"", "", ""}, {"C:\\Work\\", "", ""}, {"C:\\Work\\src\\", "", ""}},
         "C:\\Work\\src\\a\\B.java",
         "src.a"},
        {"stored Windows root and the local file it stands for",
         {{"C:" + local + "\\work\\src\\", "", ""}},
         local + "/Work/Src/App/Main.java",
         "app"},
        {"Linux path where it is set",
         {{"D:\\elsewhere\\", "", local + "/Work/Src/"}},
         local + "/Work/Src/App/Main.java",
         "app"},
    };
    for (const Case &c : cases) {
        // Each case replaces the whole table, so its result doesn't depend on the roots of the
        // case before.
        roots(c.roots);
        EXPECT_EQ(JavaPackageName(doc, c.file), c.package) << c.what;
    }
    // The package is only named in lower case: the folder on disk keeps its own.
    EXPECT_TRUE(QDir(disk.filePath("Work/Src/App")).exists());
    // This holds only if the temporary folder is on a case-sensitive file system; elsewhere the
    // lower-case path would find the mixed-case folder.
    EXPECT_FALSE(QDir(disk.filePath("work/src/app")).exists());
}

// One member of the class Name. The expected lines are those between the class head and the
// closing brace, and a dot in the name marks an operation.
struct MemberCase {
    const char *name;
    Fields details;
    std::vector<std::string> expected;
};

TEST_F(JavaGenerator, MemberDeclarations)
{
    settings().InsertOperationNotes = true;
    // Modifiers come out in a fixed order, whatever the order in Qualify: "volatile, transient" is
    // written as transient volatile. Access "default" writes no word, while an operation without
    // Access becomes public. arraydim:2 adds two pairs of brackets to the type, and the $2 of
    // peek$2 is left out of the Java name but kept in the key. Abstract and native operations end
    // in a semicolon instead of a body.
    const MemberCase cases[] = {
        {"Name'grid",
         {{"DataType", "int"}, {"Qualify", "arraydim:2, static, final, initial:null"}, {"Access", "protected"}},
         {"\t/* &Name'grid& */", "\tprotected static final int[][] grid = null; ", ""}},
        {"Name'flag",
         {{"DataType", "boolean"}, {"Qualify", "volatile, transient"}, {"Access", "default"}},
         {"\t/* &Name'flag& */", "\ttransient volatile boolean flag; ", ""}},
        {"Name.run", {{"Qualify", "abstract"}}, {"\t/* &Name.run& */", "\tpublic abstract void run();", ""}},
        {"Name.peek$2",
         {{"DataType", "byte"}, {"Qualify", "native, static, arraydim:1"}, {"Arguments", "long at"}},
         {"\t/* &Name.peek$2& */", "\tpublic static native byte[] peek(long at);", ""}},
        {"Name.take",
         {{"DataType", "Object"},
          {"Qualify", "synchronized, final, throws:java.io.IOException"},
          {"Access", "private"}},
         {"\t/* &Name.take& */", "\tprivate final synchronized Object take() throws java.io.IOException {",
          "\t\treturn null;", "\t}", ""}},
    };
    for (const MemberCase &c : cases) {
        // The cases share the class Name, so entries left by earlier turns are removed first. An
        // ID of 0 means that the entry doesn't exist, and such names are skipped.
        for (const char *old : {"Name", "Name'grid", "Name'flag", "Name.run", "Name.peek$2", "Name.take"}) {
            if (doc.FindEntryID(old) != 0)
                doc.RemoveEntry(old);
        }
        const std::string name = c.name;
        const bool operation = name.find('.') != std::string::npos;
        // An operation goes into the operation list and an attribute into the composition, so
        // exactly one of the two is filled.
        entry("Name", entrykind::Class, operation ? "" : name,
              operation ? std::vector<std::string>{name} : std::vector<std::string>{}, {}, {});
        member(name, c.details);
        EXPECT_EQ(java("Name"), "/* &Name& */\rclass Name {\r" + lines(c.expected) + "}/* #Name# */\r\r") << c.name;
    }
}

TEST_F(JavaGenerator, InnerClassesWithAndWithoutBlockStyle)
{
    settings().AddInterfaceDeclarations = true;
    entry("Outer", entrykind::Class, "Outer'Line", {}, {}, {{"Access", "public"}});
    // The data type innerclass ties this attribute to the entry Outer_Line: the outer class then
    // shows an empty class Line in place of a field, without its operations or its final.
    member("Outer'Line", {{"DataType", "innerclass"}});
    // The qualifier inner is what shortens the written name to Line and indents the class by one
    // tab.
    entry("Outer_Line", entrykind::Class, {}, {"Outer_Line.size"}, {}, {{"Qualify", "inner, final"}});
    member("Outer_Line.size", {{"DataType", "int"}, {"Implement", "Counts."}});
    SetEntrySection(doc, doc.FindEntryID("Outer_Line"), "InterfaceDeclarations", "import java.util.List;", false);
    roots({{"C:\\Work\\", "", ""}});

    // The switched-on interface declarations give their line end even without a section.
    EXPECT_EQ(java("Outer", "C:\\Work\\app\\Outer.java"),
              lines({"package app;", "", "", "/* &Outer& */", "public class Outer {", "\t/* &Outer_Line& */",
                     "\tclass Line{", "\t}/* #Outer_Line# */", "", "}/* #Outer# */", ""}));
    // No package line for the inner class, but its interface declarations; its text ends with its key.
    EXPECT_EQ(java("Outer_Line", "C:\\Work\\app\\Outer.java"),
              "import java.util.List;\r\r\t/* &Outer_Line& */\r\tfinal class Line {\r\t\t/* &Outer_Line.size& */\r"
              "\t\tpublic int size() {\r\t\t/* Counts. */\r\t\t\treturn 0;\r\t\t}\r\r\t}/* #Outer_Line# */");
    // Block style moves both braces to their own lines. The class brace then stands at the left
    // margin, while the brace of the method keeps its two tabs.
    settings().OperationBlockStyle = true;
    EXPECT_EQ(java("Outer_Line", "C:\\Work\\app\\Outer.java"),
              "import java.util.List;\r\r\t/* &Outer_Line& */\r\tfinal class Line\r{\r\t\t/* &Outer_Line.size& */\r"
              "\t\tpublic int size()\r\t\t{\r\t\t/* Counts. */\r\t\t\treturn 0;\r\t\t}\r\r\t}/* #Outer_Line# */");
}

TEST_F(JavaGenerator, HeadsWithBasesInterfacesAndOddNames)
{
    // Two bases and abstract together with final are not legal Java. Only the text is compared
    // here, which shows that the generator writes the entry as it stands.
    entry("Sales:Map~String", entrykind::Class, "^Sales:A + ^B + !Sales:I", {}, {}, {{"Qualify", "abstract, final"}});
    entry("Sales:Shape", entrykind::Interface, {}, {}, {}, {{"Access", "public"}});
    entry("Sales:Order_Line", entrykind::Class, {}, {}, {}, {});
    EXPECT_EQ(java("Sales:Map~String"),
              lines({"/* &Map~String& */", "abstract final class Map~String extends A, B implements I {",
                     "}/* #Map~String# */", ""}));
    EXPECT_EQ(java("Sales:Shape"), lines({"/* &Shape& */", "public interface Shape {", "}/* #Shape# */", ""}));
    // Only an inner class drops the name before its underscore.
    EXPECT_EQ(java("Sales:Order_Line"), lines({"/* &Order_Line& */", "class Order_Line {", "}/* #Order_Line# */", ""}));
}

TEST_F(JavaGenerator, GeneratedClassesCompile)
{
    // Only Order.java lies under this root, so only that class gets a package line.
    roots({{"C:\\Work\\src\\", "", ""}});
    entry("Store:Entity", entrykind::Class, "Store:Entity'id", {"Store:Entity.describe"}, {},
          {{"Qualify", "abstract"}});
    member("Store:Entity'id", {{"DataType", "long"}, {"Access", "protected"}});
    member("Store:Entity.describe", {{"DataType", "String"}, {"Qualify", "abstract"}, {"Access", "protected"}});
    entry("Store:IPrintable", entrykind::Interface, {}, {"Store:IPrintable.print"}, {}, {});
    // Without Access the method is written as public, which matches Store:Order.print; an
    // overriding method may not be less accessible.
    member("Store:IPrintable.print", {{"Qualify", "abstract"}});
    entry("Store:Order", entrykind::Class,
          "^Store:Entity + !Store:IPrintable + Store:Order'count + Store:Order'cells + Store:Order'Line",
          {"Store:Order.print", "Store:Order.describe", "Store:Order.load", "Store:Order.checksum"}, {},
          {{"Access", "public"}, {"Qualify", "final"}});
    member("Store:Order'count", {{"Access", "private"}, {"DataType", "int"}, {"Qualify", "static, initial:0"}},
           {{"Describe", "How many orders were made."}});
    member("Store:Order'cells", {{"Access", "private"}, {"DataType", "double"}, {"Qualify", "arraydim:2, transient"}});
    member("Store:Order'Line", {{"DataType", "innerclass"}});
    member("Store:Order.print", {{"Implement", "Nothing to print yet."}});
    member("Store:Order.describe", {{"DataType", "String"}, {"Access", "protected"}});
    SetEntrySection(doc, doc.FindEntryID("Store:Order.describe"), "Notes", "return \"order\";", false);
    member("Store:Order.load", {{"Access", "public"},
                                {"Qualify", "synchronized, throws:java.io.IOException"},
                                {"Arguments", "String path"}});
    member("Store:Order.checksum", {{"DataType", "int"}, {"Qualify", "native, static"}});
    settings().InsertOperationNotes = true;
    settings().AddDescriptionComments = true;
    settings().OperationBlockStyle = true;

    // Order has to come first, because Java accepts a package line only at the start of a file.
    // The other two are generated for paths outside the root and have no Access, so they add
    // neither a second package line nor a second public class to Order.java.
    const std::string text = java("Store:Order", "C:\\Work\\src\\store\\Order.java")
                             + java("Store:Entity", "/elsewhere/Entity.java")
                             + java("Store:IPrintable", "/elsewhere/IPrintable.java");
    std::string messages;
    EXPECT_EQ(CheckJava(text, "Order.java", messages), 0) << messages;
}

} // namespace javageneratortest
