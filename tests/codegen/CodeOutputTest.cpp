/*
 * Pins down the text that code generation writes around and between declarations, and the
 * questions it asks on the way. Some tests drive a CodeWriter directly to see one piece of output,
 * where tabs stay tabs; others go through generate() and so through GenerateEntryCode, which also
 * looks up the entry, honours a stopped run and turns tabs into blanks. Switches come from the
 * document's defaults and the current language's settings. BoxRecorder answers message boxes from
 * a queue and keeps what was shown, so a test can count and read the questions.
 */
#include "CodeGenTestSupport.h"

#include "codegen/cpp/CppGenerator.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/services/ServiceTable.h"

#include <deque>

using namespace codegentest;

namespace codeoutputtest {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CodeOutput : public CodeGenTest {};

// The key line and closing key under each language's factory settings.
TEST_F(CodeOutput, KeyLinesUnderTheDefaultsOfEachLanguage)
{
    struct Case {
        std::int16_t language;
        std::string keyLine;
        std::string closingKey;
    };
    // The prefix "Sales:" is dropped from the key. Language 9 writes the bare name in both places,
    // while the others mark the opening key with & and the closing key with #.
    const Case cases[] = {
        {1, "/* &Account& */", "/* #Account# */"},
        {2, "{* &Account& *}", "{* #Account# *}"},
        {9, "! Account", "! Account"},
        {10, "' &Account&", "' #Account#"},
        {3, "/* &Account& */", "/* #Account# */"},
        {6, "-- &Account&", "-- #Account#"},
    };
    for (const Case &c : cases) {
        CurrentLanguage = c.language;
        // The number keeps the entry names distinct, since the cases share one document. KeyLine
        // gets the name as a separate argument, so the number does not show up in the output.
        TDDEntry *e = doc.AddEntry("Sales:Account" + std::to_string(c.language));
        CharBlock out;
        CodeWriter w(doc, out, "account.code");
        w.KeyLine(1, "Sales:Account", e->ID);
        EXPECT_EQ(out, "\t" + c.keyLine + "\r") << c.language;
        EXPECT_EQ(w.ClosingKey("Account"), c.closingKey) << c.language;
    }
}

TEST_F(CodeOutput, KeyLinesAndReferencesFollowTheTwoSwitches)
{
    struct Case {
        bool references;
        bool key;
        bool keyLineWritten;
        bool referenceRecorded;
    };
    // The reference depends on the first switch alone, but the key line needs both: with
    // references off, a key switch that is on still writes nothing.
    const Case cases[] = {{true, true, true, true},
                          {true, false, false, true},
                          {false, true, false, false},
                          {false, false, false, false}};
    for (const Case &c : cases) {
        // A document per case, because references recorded by an earlier case would spoil the
        // counts.
        TDataDoc d;
        d.SetNewDocumentDefaults();
        d.fDefaults.GenerateCodeReferences = c.references;
        d.fDefaults.GenerateCodeKey = c.key;
        TDDEntry *e = d.AddEntry("Account");
        CharBlock out;
        CodeWriter w(d, out, "account.h");
        w.KeyLine(0, "Account", e->ID);
        EXPECT_EQ(!out.empty(), c.keyLineWritten) << c.references << c.key;
        EXPECT_EQ(d.fDocumentReferences.size(), c.referenceRecorded ? 1u : 0u) << c.references << c.key;
        EXPECT_EQ(entryrefs::Count(e->References, true), c.referenceRecorded ? 1 : 0);
    }
}

TEST_F(CodeOutput, TheSameFileTwiceRecordsOneReference)
{
    entry("Account", entrykind::Class, {}, {}, {}, {});
    settings().UseBrowse = false;
    const std::string first = generate("Account", kClassDeclaration, "/work/src/Account.h");
    // Another folder and other letter case still count as the same file: the match is on the file
    // name without its path, ignoring case, and the spelling recorded first is kept.
    const std::string second = generate("Account", kClassDeclaration, "/elsewhere/ACCOUNT.H");
    EXPECT_EQ(first, second);
    ASSERT_EQ(doc.fDocumentReferences.size(), 1u);
    EXPECT_EQ(doc.fDocumentReferences[0].FileName, "Account.h");
    EXPECT_EQ(doc.fDocumentReferences[0].FileType, "CODE");
    const TDDEntry *e = doc.EntryAt(doc.FindEntryID("Account"));
    ASSERT_EQ(entryrefs::Count(e->References, true), 1);
    EXPECT_EQ(entryrefs::GetEntryReference(e->References, 1).ObjectType, 99);
    // The entry points to the document's list by a number starting at 1, so ReferenceID 1 is the
    // element at index 0.
    EXPECT_EQ(entryrefs::GetEntryReference(e->References, 1).ReferenceID, 1);
}

TEST_F(CodeOutput, AFileNameOverTheLimitGetsNoKeyAndNoReferenceAndGenerationGoesOn)
{
    entry("Account", entrykind::Class, {}, {}, {}, {});
    apptest::BoxRecorder boxes;
    // One character over the limit of 225. The limit concerns the file name only, as the folder
    // "/tmp/" is not counted in it.
    const std::string longName(226, 'a');
    const std::string text = generate("Account", kClassDeclaration, "/tmp/" + longName);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("FILENAME TOO LONG"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(longName), std::string::npos);
    // Only the opening key line is left out; the class and its closing key are written as usual.
    EXPECT_EQ(text, "class Account {\r};/* #Account# */\r\r");
    EXPECT_TRUE(doc.fDocumentReferences.empty());
    // 225 characters are still fine.
    boxes.seen.clear();
    EXPECT_EQ(generate("Account", kClassDeclaration, "/tmp/" + longName.substr(1)),
              "/* &Account& */\rclass Account {\r};/* #Account# */\r\r");
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(CodeOutput, CommentWrapping)
{
    const std::string seventy(69, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> described; // WriteDescriptionComment drops the blanks of a rest
        std::vector<std::string> implemented;
    };
    // The longest text that stays on one line here; the next one, with 80 characters, is split.
    const std::string s79(79, 'a');
    // The cut falls on the blank at position 72, and that blank belongs to neither part.
    const std::string s80 = std::string(71, 'b') + " " + std::string(8, 'c');
    const std::string s90 = std::string(69, 'd') + " " + std::string(20, 'e');
    // Without a blank there is no place to cut, so the text stays whole even at 90 characters.
    const std::string noBlank(90, 'f');
    // 83 characters, cut at the first blank, position 76. Seven blanks remain: the description
    // variant drops them, the other keeps them as a line of their own.
    const std::string trailingBlanks = std::string(75, 'g') + "     " + "   ";
    // One of the three blanks is used up by the cut, so the rest is "  tail" with two blanks, or
    // "tail" once they are dropped.
    const std::string blanksThenText = std::string(75, 'h') + "   tail";
    const Case cases[] = {
        {"", {}, {}},
        {s79, {s79}, {s79}},
        {s80, {std::string(71, 'b'), std::string(8, 'c')}, {std::string(71, 'b'), std::string(8, 'c')}},
        // The blank at position 70 is the cut.
        {s90, {std::string(69, 'd'), std::string(20, 'e')}, {std::string(69, 'd'), std::string(20, 'e')}},
        {noBlank, {noBlank}, {noBlank}},
        {std::string(60, 'i') + " " + std::string(29, 'j'),
         {std::string(60, 'i') + " " + std::string(29, 'j')},
         {std::string(60, 'i') + " " + std::string(29, 'j')}},
        {trailingBlanks, {std::string(75, 'g')}, {std::string(75, 'g'), std::string(7, ' ')}},
        {blanksThenText, {std::string(75, 'h'), "tail"}, {std::string(75, 'h'), "  tail"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WrapCommentText(c.text, true), c.described) << c.text;
        EXPECT_EQ(WrapCommentText(c.text, false), c.implemented) << c.text;
    }
}

TEST_F(CodeOutput, CommentLinesInBothStyles)
{
    // 84 characters with the blank at position 72, so it wraps into exactly two lines.
    const std::string text = std::string(71, 'b') + " tailtailtail";
    // With a comment end (C++) and without one (Fortran).
    struct Case {
        std::int16_t language;
        std::string first;
        std::string second;
    };
    const Case cases[] = {{1, "\t\t/* " + std::string(71, 'b') + " */", "\t\t/* tailtailtail */"},
                          {9, "\t\t!  " + std::string(71, 'b'), "\t\t!  tailtailtail"},
                          {10, "\t\t'  " + std::string(71, 'b'), "\t\t'  tailtailtail"}};
    for (const Case &c : cases) {
        CurrentLanguage = c.language;
        settings().AddDescriptionComments = true;
        TDDEntry *e = entry("E" + std::to_string(c.language), 0, {}, {}, {{"Describe", text}}, {{"Implement", text}});
        // The comment calls below take no entry, so the details have to be parsed first for them
        // to have something to write.
        ParseEntryDetails(doc, e->ID);
        CharBlock out;
        CodeWriter w(doc, out, "f");
        w.DescriptionComment(2);
        EXPECT_EQ(out, c.first + "\r" + c.second + "\r") << c.language;
        out.clear();
        w.ImplementComments(2);
        EXPECT_EQ(out, c.first + "\r" + c.second + "\r") << c.language;
        // Switched off, only the description stays out.
        settings().AddDescriptionComments = false;
        out.clear();
        w.DescriptionComment(2);
        w.ImplementComments(0);
        // Indent 0 this time, so substr(2) takes the two leading tabs off the expected lines. That
        // the text appears once shows that DescriptionComment added nothing.
        EXPECT_EQ(out, c.first.substr(2) + "\r" + c.second.substr(2) + "\r") << c.language;
    }
}

TEST_F(CodeOutput, SectionsAreTrimmedIndentedAndFollowTheirSwitches)
{
    TDDEntry *e = entry("Account", entrykind::Class, {}, {}, {}, {});
    // Mixed line ends, outer blank lines and leading blanks: the result should be two clean lines,
    // each indented by one tab.
    SetEntrySection(doc, e->ID, "InternalDeclarations", "\r\r  int a;\r\nint b;\n\t\r", false);
    SetEntrySection(doc, e->ID, "ImplementationDeclarations", "#include <x>", false);
    CharBlock out;
    CodeWriter w(doc, out, "f");
    // Under the factory settings these sections are switched off, so nothing is written although
    // both hold text.
    w.CodeSection(e->ID, "InternalDeclarations", false, 1);
    w.CodeSection(e->ID, "ImplementationDeclarations", false, 0);
    EXPECT_EQ(out, "");
    settings().AddInternalDeclarations = true;
    settings().AddImplementationDeclarations = true;
    settings().AddInterfaceDeclarations = true;
    // Passing true puts an empty line ahead of the section, which is the first "\r" of the
    // expected text.
    w.CodeSection(e->ID, "InternalDeclarations", true, 1);
    w.CodeSection(e->ID, "ImplementationDeclarations", false, 0);
    // An empty section still gets the extra line after the two declarations sections.
    w.CodeSection(e->ID, "InterfaceDeclarations", false, 0);
    // Section names are case-sensitive here: the lower-case name adds nothing. The two line ends
    // after the #include line are the extra lines of the implementation and interface sections.
    w.CodeSection(e->ID, "internaldeclarations", false, 0);
    EXPECT_EQ(out, "\r\tint a;\r\tint b;\r#include <x>\r\r\r");
}

TEST_F(CodeOutput, MissingEntriesAreAskedAboutAndNoStopsTheRun)
{
    apptest::BoxRecorder boxes;
    // Used in order: Yes for the first generate call, No for the second.
    boxes.answers = {BoxAnswer::Yes, BoxAnswer::No};
    EXPECT_EQ(generate("Nowhere", kClassDeclaration), "");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNo);
    EXPECT_EQ(boxes.seen[0].text, "CODE GENERATION ERROR\r\rCannot locate dictionary entry.\r\rNowhere\r\rContinue?");
    EXPECT_FALSE(GenerationStopped);
    // The driver asks every time; No stops the run, and later calls return at once.
    EXPECT_EQ(generate("Nowhere", kClassDeclaration), "");
    EXPECT_TRUE(GenerationStopped);
    entry("Account", entrykind::Class, {}, {}, {}, {});
    // The entry exists now, yet the result is empty and no third box appears, because the stop
    // still holds. BeginCodeGenerationRun lifts it.
    EXPECT_EQ(generate("Account", kClassDeclaration), "");
    EXPECT_EQ(boxes.seen.size(), 2u);
    BeginCodeGenerationRun();
    EXPECT_NE(generate("Account", kClassDeclaration), "");
}

TEST_F(CodeOutput, MembersAreAskedAboutOncePerNameAndCall)
{
    // Without attribute entries preferred the missing members are not offered for creation first.
    doc.fDefaults.PreferAttributeEntries = false;
    // Account'missing is listed twice but asked about once. Account.missing, the operation, counts
    // as a different name, which together with Account'vague makes three questions.
    entry("Account", entrykind::Class, "Account'missing + Account'vague + Account'missing", {"Account.missing"}, {},
          {});
    // Has a DataType but no Access, which is enough to be reported as incomplete.
    member("Account'vague", {{"DataType", "int"}});
    struct Case {
        std::deque<BoxAnswer> answers;
        std::size_t questions;
        bool stopped;
    };
    // Yes to each: every name once, though the attribute passes run three times; No at the
    // first: nothing further is asked.
    const Case cases[] = {{{}, 3, false}, {{BoxAnswer::No}, 1, true}};
    for (const Case &c : cases) {
        BeginCodeGenerationRun();
        apptest::BoxRecorder boxes;
        boxes.answers = c.answers;
        const std::string text = generate("Account", kClassDeclaration);
        ASSERT_EQ(boxes.seen.size(), c.questions);
        EXPECT_NE(boxes.seen[0].text.find("Cannot locate dictionary entry.\r\rAccount'missing"), std::string::npos);
        if (c.questions > 1) {
            EXPECT_NE(boxes.seen[1].text.find("Incomplete dictionary entry.\r\rAccount'vague"), std::string::npos);
            EXPECT_NE(boxes.seen[2].text.find("Cannot locate dictionary entry.\r\rAccount.missing"), std::string::npos);
        }
        EXPECT_EQ(GenerationStopped, c.stopped);
        // A stop in the middle of an entry does not discard the text: the class line is there even
        // after No.
        EXPECT_NE(text.find("class Account {"), std::string::npos);
    }
}

TEST_F(CodeOutput, WithoutInteractionNothingIsAskedAndGenerationRunsToTheEnd)
{
    entry("Account", entrykind::Class, "Account'missing", {"Account.open"}, {}, {});
    member("Account.open", {{"DataType", "int"}, {"Access", "public"}});
    apptest::BoxRecorder boxes;
    // Answers that would stop the run if a box were shown, so GenerationStopped staying false
    // confirms that none was consulted.
    boxes.answers = {BoxAnswer::No, BoxAnswer::No};
    Interactive = false;
    const std::string text = generate("Account", kClassDeclaration);
    // Interactive is a global that the fixture does not reset, so it goes back to true before the
    // checks.
    Interactive = true;
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(GenerationStopped);
    EXPECT_NE(text.find("int open();"), std::string::npos);
}

TEST_F(CodeOutput, LanguagesWithoutAGenerator)
{
    entry("Account", entrykind::Class, {}, {}, {}, {});
    apptest::BoxRecorder boxes;
    // Visual Basic and unknown codes write nothing and say nothing.
    for (std::int16_t language : {5, 7, 12, 14}) {
        CurrentLanguage = language;
        EXPECT_EQ(generate("Account", kClassDeclaration), "");
    }
    EXPECT_TRUE(boxes.seen.empty());
    // A language built later says so once per run.
    ServiceReplacement java;
    // Registering nullptr makes Java look like a language whose generator is absent, which brings
    // up the message instead of silence.
    java.Replace(RegisterLanguageGenerator, codelanguage::Java, nullptr);
    CurrentLanguage = codelanguage::Java;
    EXPECT_EQ(generate("Account", kClassDeclaration), "");
    EXPECT_EQ(generate("Account", kClassDeclaration), "");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("Java code generation is not available"), std::string::npos);
    // A new run forgets that the message was shown, so the next call brings the total to two.
    BeginCodeGenerationRun();
    generate("Account", kClassDeclaration);
    EXPECT_EQ(boxes.seen.size(), 2u);
    // A registered generator is called with what the caller gave.
    std::vector<std::string> calls;
    java.Replace(RegisterLanguageGenerator, codelanguage::Java, [&calls](const LanguageRequest &r) {
        calls.push_back(r.FileName + "|" + r.FilePath + "|" + std::to_string(r.Fragment) + "|"
                        + std::to_string(r.SQLValue1) + std::to_string(r.SQLValue2));
        r.Output += "\tx\r";
    });
    // Starts with text already in the block, to show that generation appends and leaves earlier
    // content alone.
    CharBlock out = "\tkept\r";
    // The lower-case "account" still finds the entry Account, as the lookup ignores case.
    GenerateEntryCode(doc, "account", 8, 3, 4, platform::FilePath::fromFileSystem("/a/b/A.java"), out);
    // The lambda refers to the local `calls`, so it is taken out of the table while that vector
    // still exists.
    java.Restore();
    EXPECT_EQ(calls, std::vector<std::string>{"A.java|/a/b/A.java|8|34"});
    // Only what the call wrote has its tabs made blanks.
    EXPECT_EQ(out, "\tkept\r  x\r");
}

TEST_F(CodeOutput, TabsBecomeTwoBlanksWhenTheSwitchIsOn)
{
    entry("Account", entrykind::Class, "Account'balance", {}, {}, {});
    member("Account'balance", {{"DataType", "int"}, {"Access", "public"}});
    // Each tab becomes two blanks, so the member at depth two is indented by four. The switch is
    // on in a new document; turning it off below brings the tabs back.
    EXPECT_EQ(generate("Account", kClassDeclaration),
              "/* &Account& */\rclass Account {\r  public :\r    int balance;\r};/* #Account# */\r\r");
    doc.fDefaults.ReplaceTabsWithSpaces = false;
    EXPECT_EQ(generate("Account", kClassDeclaration),
              "/* &Account& */\rclass Account {\r\tpublic :\r\t\tint balance;\r};/* #Account# */\r\r");
}

TEST_F(CodeOutput, NamespaceDescriptionOfAPrefix)
{
    doc.fNamespaces[1].Name = "Sales";
    doc.fNamespaces[1].Description = "The sales books";
    // The namespace sits at index 1, and the count of 1 covers it. A name without a prefix, or
    // with an unknown one, gives an empty description.
    doc.fDefaults.NumberOfCodeFolders = 1;
    EXPECT_EQ(NamespaceDescription(doc, "Sales:Account"), "The sales books");
    EXPECT_EQ(NamespaceDescription(doc, "Account"), "");
    EXPECT_EQ(NamespaceDescription(doc, "Other:Account"), "");
}

TEST_F(CodeOutput, LongBuiltLinesAreCutButKeepTheirLineEnd)
{
    CharBlock out;
    CodeWriter w(doc, out, "f");
    w.Line(std::string(300, 'x'));
    w.Line("next");
    // 254 characters plus the CR make 255. The end of the line is added after the cut, so "next"
    // still starts on a line of its own.
    EXPECT_EQ(out, std::string(254, 'x') + "\rnext\r");
}

} // namespace codeoutputtest
