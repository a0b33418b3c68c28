/*
 * Checks the text the Xojo generator writes for a class entry, and the defaults it stores back
 * into the dictionary. A test builds a class and its members, generates, and compares the whole
 * output, in which each line ends with a carriage return. The mark in a member's name, one of ' $
 * - and the dot, goes with the kind of line written and with whether the class lists the member in
 * its composition or its definition. The fixture starts with optional output switched off, and
 * tests turn on the setting they need.
 */
#include "CodeGenTestSupport.h"

#include "codegen/xojo/XojoGenerator.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

using namespace codegentest;

namespace xojogeneratortest {

class XojoGenerator : public CodeGenTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, so that the values set below are the ones in force
        // during the test.
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::Xojo;
        doc.fDefaults.ReplaceTabsWithSpaces = false;
        doc.fDefaults.GenerateCodeReferences = true;
        doc.fDefaults.GenerateCodeKey = true;
        LanguageSettingsRec &s = settings();
        // The key marks of the worked examples; a comment takes the prefix's first two characters.
        s.KeyPrefix = "/* &";
        s.KeySuffix = "& */";
        s.InsertOperationNotes = false;
        s.AddDescriptionComments = false;
        s.AddInterfaceDeclarations = false;
        s.AddExternalComments = false;
        s.AddExternalDeclarations = false;
        s.AddInternalComments = false;
        s.AddInternalDeclarations = false;
    }
    std::string xojo(const std::string &name) { return generate(name, kClassDeclaration, "/tmp/out/Cart.rbcode"); }
    // The entry's text is parsed again and the field read from the result, so this shows what the
    // dictionary holds after a run and not just what was printed. The parse must come first,
    // because GetDetailValue is not told which entry is meant.
    std::string stored(const std::string &name, int field)
    {
        ParseEntryDetails(doc, doc.FindEntryID(name));
        return doc.GetDetailValue(field);
    }
    void drop(const std::string &name)
    {
        // An ID of 0 means there is no such entry, so helpers can call this before the first use
        // of a name as well as between uses.
        if (doc.FindEntryID(name) != 0)
            doc.RemoveEntry(name);
    }
    // The notes go in front of the existing definition and end at "##". The text passed in must
    // end with a carriage return, or the closing mark would land on the last line of the notes.
    TDDEntry *withNotes(TDDEntry *e, const std::string &notes)
    {
        e->Definition = "#Notes\r" + notes + "##\r" + e->Definition;
        return e;
    }
    // The lines class "Name" writes for its one member: an operation or event when the name holds
    // "." or "-", else an attribute or property.
    std::string memberLines(const std::string &name, const Fields &details, const Fields &general = {})
    {
        // Callers reuse the same names, so entries left from an earlier call are removed before
        // they are built again.
        drop("Name");
        drop(name);
        const bool inDefinition = name.find('.') != std::string::npos || name.find('-') != std::string::npos;
        entry("Name", entrykind::Class, inDefinition ? "" : name,
              inDefinition ? std::vector<std::string>{name} : std::vector<std::string>{}, {}, {});
        member(name, details, general);
        const std::string text = xojo("Name");
        const std::string head = "/* &Name& */\rClass Name\r";
        const std::string end = "End Class /* #Name# */\r\r";
        // The length is tested before the tail is compared, since the subtraction would wrap round
        // on a text shorter than the end line. It also ensures that head and end do not overlap. A
        // wrong frame comes back as a marked string, which makes the caller's comparison fail and
        // print the text.
        if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + end.size()
            || text.compare(text.size() - end.size(), end.size(), end) != 0)
            return "unexpected frame: " + text;
        return text.substr(head.size(), text.size() - head.size() - end.size());
    }
    void cart()
    {
        // The composition mixes relations with members: ^ marks the parent, ! the interface, and
        // the unmarked names are attributes. Events and operations are listed separately, and the
        // output follows the composition first and then that list.
        entry("Shop:Cart", entrykind::Class, "^Shop:Base + !Shop:Printable + Shop:Cart'Colors + Shop:Cart$total",
              {"Shop:Cart-Changed", "Shop:Cart.Add", "Shop:Cart.Beep"}, {}, {});
        // For an enumeration the note lines become its body, so Red and Green appear between the
        // head and End Enumeration.
        withNotes(member("Shop:Cart'Colors", {{"Access", "public"}}, {{"Stereotype", "_Enumeration"}}), "Red\rGreen\r");
        member("Shop:Cart$total", {{"Access", "private"}, {"DataType", "Double"}});
        member("Shop:Cart-Changed", {{"Access", "public"}});
        member("Shop:Cart.Add", {{"Access", "public"}, {"DataType", "Boolean"}, {"Arguments", "item As Item"}});
        member("Shop:Cart.Beep",
               {{"Access", "public"}, {"Directives", "Lib kernel32"}, {"Arguments", "freq As Integer"}},
               {{"Stereotype", "_ExternalMethod"}});
    }
};

TEST_F(XojoGenerator, WritesTheCartClass)
{
    cart();
    // Spaces at line ends count. The property line ends with one, and the enumeration is followed
    // by a line holding one space and then an empty line. The external Beep has no End Sub and no
    // empty line after it, so End Class follows directly. The "Shop:" prefix is gone everywhere,
    // even in the key marks.
    EXPECT_EQ(xojo("Shop:Cart"), lines({"/* &Cart& */",
                                        "Class Cart inherits Base implements Printable",
                                        "/* &Cart'Colors& */",
                                        "public Enumeration Colors",
                                        "Red",
                                        "Green",
                                        "End Enumeration",
                                        " ",
                                        "",
                                        "/* &Cart$total& */",
                                        "private Property total As Double ",
                                        "",
                                        "/* &Cart-Changed& */",
                                        "public Event Sub Changed()",
                                        "End Sub",
                                        "",
                                        "/* &Cart.Add& */",
                                        "public Function Add(item As Item) As Boolean",
                                        "End Function",
                                        "",
                                        "/* &Cart.Beep& */",
                                        "public Declare Sub Beep Lib kernel32 (freq As Integer)",
                                        "End Class /* #Cart# */",
                                        ""}));
}

TEST_F(XojoGenerator, ClassHeadsAndEnds)
{
    struct Case {
        const char *what;
        const char *name;
        const char *composition;
        const char *stereotype;
        std::vector<std::string> expected;
    };
    // The stereotype without its underscore becomes the keyword in both head and end, and an empty
    // one gives Class. Of "^A + ^B" just B is inherited, while aggregates and interfaces are
    // joined with commas. For Outer_Inner the head shows Inner, but both marks keep the full name.
    const Case cases[] = {
        {"plain class", "Account", "", "", {"/* &Account& */", "Class Account", "End Class /* #Account# */", ""}},
        {"only the last parent",
         "Account",
         "^A + ^B + &C + &D + !I + !J",
         "",
         {"/* &Account& */", "Class Account inherits B aggregates C,D implements I,J", "End Class /* #Account# */",
          ""}},
        {"module", "Account", "", "_Module", {"/* &Account& */", "Module Account", "End Module /* #Account# */", ""}},
        {"explicit class",
         "Account",
         "",
         "_Class",
         {"/* &Account& */", "Class Account", "End Class /* #Account# */", ""}},
        {"inner name",
         "Outer_Inner",
         "",
         "_Window",
         {"/* &Outer_Inner& */", "Window Inner", "End Window /* #Outer_Inner# */", ""}},
    };
    for (const Case &c : cases) {
        drop(c.name);
        entry(c.name, entrykind::Class, c.composition, {}, {{"Stereotype", c.stereotype}}, {});
        EXPECT_EQ(xojo(c.name), lines(c.expected)) << c.what;
    }
}

// A line cut at the limit keeps its line end, so what follows still starts a line of its own.
TEST_F(XojoGenerator, LongStereotypesAreCutLineByLine)
{
    const std::string kind(240, 'K');
    entry("Account", entrykind::Class, "Account'Kinds", {}, {{"Stereotype", "_" + kind}}, {});
    member("Account'Kinds", {{"Access", "public"}}, {{"Stereotype", "_" + kind}});
    const std::string text = xojo("Account");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\r");
    std::size_t from = 0;
    std::vector<std::string> found;
    // Collects what stands before each carriage return. Text after the last one would be missed,
    // which is why the ending is checked first.
    for (std::size_t cr = text.find('\r'); cr != std::string::npos; from = cr + 1, cr = text.find('\r', from))
        found.push_back(text.substr(from, cr - from));
    // The nine lines are the class key and head, the member's key, head and end, a line with one
    // space, an empty line, the class end and a final empty line.
    ASSERT_EQ(found.size(), 9u) << text;
    EXPECT_EQ(found[4], ("End " + kind).substr(0, 254));
    EXPECT_EQ(found[5], " ");
    EXPECT_EQ(found[7], ("End " + kind + " /* #Account# */").substr(0, 254));
    for (const std::string &line : found)
        EXPECT_LE(line.size(), 254u);
}

TEST_F(XojoGenerator, MenuClassesWriteMenuItemLines)
{
    entry("FileMenu", entrykind::Class, "FileMenu'Open + FileMenu'Quit", {}, {{"Stereotype", "_Menu"}}, {});
    // Inside a menu class the item line wins over the member's own stereotype: no enumeration
    // block is written and the notes do not appear.
    withNotes(member("FileMenu'Open", {{"Access", "public"}}, {{"Stereotype", "_Enumeration"}}), "ignored\r");
    member("FileMenu'Quit", {});
    EXPECT_EQ(xojo("FileMenu"), lines({"/* &FileMenu& */", "Menu FileMenu", "/* &FileMenu'Open& */", "MenuItem Open",
                                       "/* &FileMenu'Quit& */", "MenuItem Quit", "End Menu /* #FileMenu# */", ""}));
    // The item line shows no access, yet the default is still stored in the entry.
    EXPECT_EQ(stored("FileMenu'Quit", codefield::Access), "Public");
}

TEST_F(XojoGenerator, MemberLines)
{
    // Needed for the last row, whose note "go" must appear as plain text in the body. Rows without
    // notes are not affected.
    settings().InsertOperationNotes = true;
    struct Case {
        const char *what;
        const char *name;
        Fields details;
        Fields general;
        std::vector<std::string> expected;
    };
    // A property with access but no type keeps the type empty, which leaves two spaces after As;
    // the Integer default shows up when access is missing too. For "(10) String" the bound moves
    // behind the name and the rest keeps its leading space, hence "As  String". "Soft" moves from
    // the directives to before Declare. The Implement text of the event is written as a comment.
    const Case cases[] = {
        {"structure block",
         "Name'Point",
         {{"Access", "protected"}},
         {{"Stereotype", "_Structure"}},
         {"/* &Name'Point& */", "protected Structure Point", "End Structure", " ", ""}},
        {"property with access and no type",
         "Name$count",
         {{"Access", "private"}},
         {},
         {"/* &Name$count& */", "private Property count As  ", ""}},
        {"array bound moves to the name",
         "Name$cells",
         {{"Access", "public"}, {"DataType", "(10) String"}},
         {},
         {"/* &Name$cells& */", "public Property cells(10) As  String ", ""}},
        {"event function",
         "Name-Closing",
         {{"Access", "public"}, {"DataType", "Boolean"}, {"Arguments", "force As Boolean"}, {"Implement", "ask first"}},
         {},
         {"/* &Name-Closing& */", "public Event Function Closing(force As Boolean) As Boolean", "/* ask first */",
          "End Function", ""}},
        {"soft external sub",
         "Name.Beep",
         {{"Access", "private"}, {"Directives", "Soft Lib \"kernel32\""}, {"Arguments", "f As Integer"}},
         {{"Stereotype", "_ExternalMethod"}},
         {"/* &Name.Beep& */", "private Soft Declare Sub Beep Lib \"kernel32\" (f As Integer)"}},
        {"external function",
         "Name.Ticks",
         {{"Access", "public"}, {"Directives", "Lib \"libc\""}, {"DataType", "Integer"}},
         {{"Stereotype", "_ExternalMethod"}},
         {"/* &Name.Ticks& */", "public Declare Function Ticks Lib \"libc\" () As Integer"}},
        {"delegate",
         "Name.Done",
         {{"Access", "public"}, {"Arguments", "ok As Boolean"}},
         {{"Stereotype", "_DelegateDeclaration"}},
         {"/* &Name.Done& */", "Delegate public Sub Done(ok As Boolean)"}},
        {"operation notes",
         "Name.Run",
         {{"Access", "public"}},
         {},
         {"/* &Name.Run& */", "public Sub Run()", "go", "End Sub", ""}},
    };
    for (const Case &c : cases) {
        std::string text = memberLines(c.name, c.details, c.general);
        if (std::string(c.what) == "operation notes") {
            withNotes(doc.EntryAt(doc.FindEntryID(c.name)), "go\r");
            text = memberLines(c.name, c.details, c.general);
        }
        (void)text;
    }
    // The class is built here step by step, because the notes have to be attached after the member
    // exists and before the text is generated.
    for (const Case &c : cases) {
        drop(c.name);
        const bool inDefinition = std::string(c.name).find_first_of(".-") != std::string::npos;
        drop("Name");
        entry("Name", entrykind::Class, inDefinition ? "" : c.name,
              inDefinition ? std::vector<std::string>{c.name} : std::vector<std::string>{}, {}, {});
        TDDEntry *e = member(c.name, c.details, c.general);
        // Converting to std::string compares the characters; comparing the bare pointers would
        // not.
        if (std::string(c.what) == "operation notes")
            withNotes(e, "go\r");
        const std::string text = xojo("Name");
        EXPECT_EQ(text, "/* &Name& */\rClass Name\r" + lines(c.expected) + "End Class /* #Name# */\r\r") << c.what;
    }
}

TEST_F(XojoGenerator, DefaultsAreWrittenAndStored)
{
    EXPECT_EQ(memberLines("Name$count", {}), lines({"/* &Name$count& */", "Public Property count As Integer ", ""}));
    EXPECT_EQ(stored("Name$count", codefield::Access), "Public");
    EXPECT_EQ(stored("Name$count", codefield::DataType), "Integer");
    EXPECT_EQ(memberLines("Name.Run", {}), lines({"/* &Name.Run& */", "Public Sub Run()", "End Sub", ""}));
    EXPECT_EQ(stored("Name.Run", codefield::Access), "Public");
    EXPECT_EQ(stored("Name.Run", codefield::DataType), "") << "operations get no default type";

    drop("Name$count");
    member("Name$count", {});
    // Under protection the output still shows Public and Integer, but these defaults are not
    // written back to the entry.
    doc.fState.isProtected = true;
    EXPECT_EQ(memberLines("Name$count", {}), lines({"/* &Name$count& */", "Public Property count As Integer ", ""}));
    doc.fState.isProtected = false;
    EXPECT_EQ(stored("Name$count", codefield::Access), "") << "a protected dictionary keeps its text";
}

TEST_F(XojoGenerator, DescriptionsUpTo80CharactersTrail)
{
    settings().AddDescriptionComments = true;
    const std::string short80(80, 'd');
    const std::string long81(81, 'd');
    // At 80 characters the description follows the property on the same line. At 81 it moves to a
    // comment of its own above the key mark, and the property line loses its trailing space.
    EXPECT_EQ(memberLines("Name$count", {{"Access", "public"}, {"DataType", "Integer"}}, {{"Describe", short80}}),
              lines({"/* &Name$count& */", "public Property count As Integer  /* " + short80 + " */", ""}));
    EXPECT_EQ(memberLines("Name$count", {{"Access", "public"}, {"DataType", "Integer"}}, {{"Describe", long81}}),
              lines({"/* " + long81 + " */", "/* &Name$count& */", "public Property count As Integer", ""}));
    // A block has no single line to trail, so the description is added to the line with one space
    // that follows End Enumeration.
    EXPECT_EQ(memberLines("Name'Kind", {{"Access", "public"}}, {{"Describe", "kinds"}, {"Stereotype", "_Enumeration"}}),
              lines({"/* &Name'Kind& */", "public Enumeration Kind", "End Enumeration", "  /* kinds */", ""}));
}

TEST_F(XojoGenerator, AStoppedRunStillWritesTheClassFrame)
{
    cart();
    // Set before the run starts, so no member is written. Parent and interface still appear
    // because they belong to the head line.
    GenerationStopped = true;
    CharBlock out;
    GenerateXojoClass(doc, doc.FindEntryID("Shop:Cart"), "/tmp/out/Cart.rbcode", out);
    EXPECT_EQ(out,
              lines({"/* &Cart& */", "Class Cart inherits Base implements Printable", "End Class /* #Cart# */", ""}));
    // The lower-case value from cart() is intact; a default would have read "Public".
    EXPECT_EQ(stored("Shop:Cart.Add", codefield::Access), "public");
}

TEST_F(XojoGenerator, AMissingMemberAnsweredNoStopsTheRest)
{
    // Without attribute entries preferred a missing member is not offered for creation first.
    doc.fDefaults.PreferAttributeEntries = false;
    // The missing member stands first, so the members after it show whether the run went on.
    entry("Name", entrykind::Class, "Name'gone + Name$kept", {"Name.Run"}, {}, {});
    member("Name$kept", {});
    member("Name.Run", {});
    // A single No is scripted for the question about the missing entry. After it neither the
    // property nor the operation is written, but the class is still closed.
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    EXPECT_EQ(xojo("Name"), lines({"/* &Name& */", "Class Name", "End Class /* #Name# */", ""}));
    // Had this member been processed, its access would now be "Public", so the empty value shows
    // that it was not reached.
    EXPECT_EQ(stored("Name$kept", codefield::Access), "");
}

} // namespace xojogeneratortest
