/*
 * Checks how stored text is expanded, cleaned and encoded, and how header template files are made
 * and edited. Most tests run on a fixture that registers option queries reading its own record, so
 * a test sets a field and then calls the function under test, which sees the new value. The
 * queries, the dialog handlers and the tables of named values and pairs are shared by the whole
 * process, so tests clear or restore what they depend on. Texts in memory end their lines with a
 * bare carriage return, while template files hold CR LF. The closing tests compare the macro
 * expansion with a slower reference on random texts and then try it on very long ones.
 */
#include "runtime/text/HeaderTemplate.h"
#include "runtime/services/HeaderTemplateServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "runtime/text/ReportText.h"
#include "runtime/text/TextMacros.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include "platform/CodePage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/text/TextChars.h"

#include <random>

namespace {

// Installs option values for one test and removes them afterwards.
class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each query captures this and reads the record when it is called, not when it is
        // registered. That is why a test may change an option halfway through and see the effect
        // at once.
        RuntimeOptionQueries hooks;
        hooks.userName.Replace([this] { return options.Name; });
        hooks.cleanText.Replace([this] { return options.CleanText; });
        hooks.specialSymbols.Replace([this] { return options.SpecialSymbols; });
        hooks.replacements.Replace([this] { return options.Replacements; });
        hooks.useDocumentTemplates.Replace([this] { return options.UseDocumentTemplates; });
        hooks.documentTemplatesPath.Replace([this] { return options.DocumentTemplatesPath; });
        hooks.projectFolderPath.Replace([this] { return options.ProjectFolderPath; });
        // Only the first "$TMP" of a folder is replaced, by the system's temporary directory in
        // Windows-1252. A folder without it passes through unchanged.
        hooks.expandFolderMacros.Replace([](const std::string &folder) {
            std::string expanded = folder;
            const std::size_t p = expanded.find("$TMP");
            if (p != std::string::npos)
                expanded.replace(p, 4, platform::toCp1252(QDir::tempPath()));
            return platform::FilePath::fromRecorded(expanded);
        });
        SetRuntimeOptionQueries(hooks);
        LastError = 0;
    }
    void TearDown() override
    {
        // The queries point into this fixture object, and handlers set by a test may refer to
        // locals of a body that has already ended. They must be gone before later code can call
        // them.
        SetRuntimeOptionQueries({});
        SetMessageBoxHandler({});
        SetHeaderTemplateUi({});
    }

    // The option values this test sets, read through the registered queries.
    struct {
        std::string Name;
        bool CleanText = false;
        bool SpecialSymbols = false;
        std::vector<ReplacementRec> Replacements;
        bool UseDocumentTemplates = false;
        std::string DocumentTemplatesPath;
        platform::FilePath ProjectFolderPath;
    } options;
};

using TextMacros = OptionsFixture;

TEST_F(TextMacros, MarkersAndWords)
{
    options.Name = "Ann Lee";
    // The expected date is built from the default locale's short format and then converted to
    // Windows-1252, the encoding of the expanded text.
    const std::string today = platform::toCp1252(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    struct Case {
        std::string text, expected;
    };
    // "$$" vanishes together with the letters or the bracketed part after it, and an unclosed
    // bracket takes the rest of the text. A digit is no letter, so "$$1b" loses only the two
    // signs. An unknown "%%" word is dropped, and so is VALUE without its "[". In the last case
    // the outer VALUE ends at the first "]", which leaves "%%VALUE[x]", and that expands in turn
    // to "x".
    const Case cases[] = {
        {"Owner: $$Hidden%%USER", "Owner: Ann Lee"},
        {"a$$[x y]b", "ab"},
        {"a$$<x>b$${y}c", "abc"},
        {"a$$[open", "a"},
        {"a$$", "a"},
        {"a$$1b", "a1b"},
        {"%%VALUE[abc]!", "abc!"},
        {"%%VALUE x", " x"},
        {"100%%", "100"},
        {"%%unknown word", " word"},
        {"%%date", today},
        {"%%DATE and %%DATE", today + " and " + today},
        {"%%VALUE[%%USER]", "Ann Lee"},
        {"%%VALUE[%%VALUE[x]]", "x"},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        ExpandTextMacros(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// A user name holding a macro is put in once; expanding it again would never end.
TEST_F(TextMacros, UserNameHoldingAMacroEnds)
{
    options.Name = "%%USER";
    std::string text = "by %%USER, %%USER";
    ExpandTextMacros(text);
    EXPECT_EQ(text, "by %%USER, %%USER");

    // The last character of an inserted name can still begin a marker. "50%" followed by
    // "%VALUE[x]" reads "50%%VALUE[x]", and the marker starting at the name's own percent sign
    // expands to "x".
    options.Name = "50%";
    text = "%%USER%VALUE[x]";
    ExpandTextMacros(text);
    EXPECT_EQ(text, "50x");

    // The block form keeps line ends: the letters after "$$" stop at the carriage return, so the
    // tag goes and the line stays.
    CharBlock block = "line$$Tag\r%%VALUE[v]\r";
    ExpandBlockMacros(block);
    EXPECT_EQ(block, "line\rv\r");
}

TEST_F(TextMacros, NameAndTableMacros)
{
    std::string text = "get$NAME$() { return $NAME$; }";
    ReplaceNameMacro("Customer", text);
    EXPECT_EQ(text, "getCustomer() { return Customer; }");
    text = "SELECT * FROM $TABLE$";
    ReplaceTableMacro("Orders", text);
    EXPECT_EQ(text, "SELECT * FROM Orders");

    // A name holding the marker is put in once instead of forever.
    text = "x$NAME$y";
    // The inserted name is not searched, so its own "$NAME$" stays in the result.
    ReplaceNameMacro("a$NAME$b", text);
    EXPECT_EQ(text, "xa$NAME$by");
    // An occurrence formed across the replacement is replaced, as a restarted search finds it.
    text = "$NAM$NAME$E$";
    // Removing the inner "$NAME$" joins "$NAM" and "E$" into a new marker, which is removed as
    // well.
    ReplaceNameMacro("", text);
    EXPECT_EQ(text, "");
}

TEST(NamedValues, StoreAndLookup)
{
    // The table outlives a single test, so it is emptied first and the counts below start from
    // zero.
    ClearNamedValues();
    std::string value = "old";
    // Looking up an unknown name empties the caller's value; "old" does not survive.
    LookupNamedValue("Intro", value);
    EXPECT_EQ(value, "");
    StoreNamedValue("INTRO", "Hello");
    LookupNamedValue("Intro", value);
    EXPECT_EQ(value, "Hello");
    // Names match without regard to case. Storing "intro" over "INTRO" replaces the value and also
    // the recorded spelling, so there is still one entry.
    StoreNamedValue("intro", "Again");
    LookupNamedValue("INTRO", value);
    EXPECT_EQ(value, "Again");
    ASSERT_EQ(NamedValues().size(), 1u);
    EXPECT_EQ(NamedValues()[0].name, "intro");

    // One entry exists already, so the loop adds just enough new names to reach the limit. After
    // that a new name is dropped without a sign, while a name already in the table can still be
    // given a new value.
    for (std::size_t i = NamedValues().size(); i < kMaxNamedValues; ++i)
        StoreNamedValue("n" + std::to_string(i), "v");
    StoreNamedValue("one too many", "x");
    LookupNamedValue("one too many", value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(NamedValues().size(), kMaxNamedValues);
    StoreNamedValue("Intro", "still settable");
    LookupNamedValue("intro", value);
    EXPECT_EQ(value, "still settable");
    ClearNamedValues();
    EXPECT_TRUE(NamedValues().empty());
}

TEST(NamedValues, NamePairs)
{
    // Unlike named values, pairs tell "Total" from "total", and the first value remembered for a
    // name stays: "2" is ignored.
    ClearNamePairs();
    RememberNamePair("Total", "1");
    RememberNamePair("Total", "2");
    RememberNamePair("total", "3");
    ASSERT_EQ(NamePairs().size(), 2u);
    EXPECT_EQ(NamePairs()[0].second, "1");
    // Two pairs are present, so 150 new names make 152; none is turned away at this size.
    for (int i = 0; i < 150; ++i)
        RememberNamePair("g" + std::to_string(i), "v");
    EXPECT_EQ(NamePairs().size(), 152u);
    ClearNamePairs();
    EXPECT_TRUE(NamePairs().empty());
}

using ReportText = OptionsFixture;

TEST_F(ReportText, CleanHTMLTags)
{
    // A "<" before a digit is no tag, so "1<2" survives the cleaning.
    std::string text = "a<b>bold</b> 1<2";
    CleanHTMLTags(text);
    EXPECT_EQ(text, "a<b>bold</b> 1<2"); // option off
    options.CleanText = true;
    CleanHTMLTags(text);
    EXPECT_EQ(text, "abold 1<2");
    // A tag that is never closed is removed through the end of the text.
    text = "x<br";
    CleanHTMLTags(text);
    EXPECT_EQ(text, "x");
    // Only the inner "<a>" counts as a tag. The outer signs then meet as "<>", which is left in
    // place.
    text = "<<a>>";
    CleanHTMLTags(text);
    EXPECT_EQ(text, "<>");
}

TEST_F(ReportText, EncodeSpecialSymbols)
{
    // Only the first character of a symbol is compared, so "<x" matches the "<" in "b<c". For a
    // symbol listed twice the first pair wins, and the "&" of an inserted "&amp;" is not encoded
    // again.
    options.Replacements = {{"&", "&amp;"}, {"<x", "&lt;"}, {"&", "never"}};
    std::string text = "a&b<c";
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "a&b<c"); // option off
    options.SpecialSymbols = true;
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "a&amp;b&lt;c");
    // A letter beyond Windows-1252 is stored as its reference, which the browser shows as the letter:
    // its "&" is passed on, as is the escape of a typed "&#"; every other "&" is a symbol.
    text = "&#1042;&#1080; & &#38;#1; &#169;";
    // Character 169 exists in Windows-1252, so "&#169;" is not the stored form of a letter beyond
    // it, and its "&" is encoded like any other symbol.
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "&#1042;&#1080; &amp; &#38;#1; &amp;#169;");

    // An empty symbol ends the table, and only 49 pairs are consulted.
    options.Replacements = {{"", ""}, {"b", "B"}};
    text = "b";
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "b");
    options.Replacements.assign(49, {"x", "y"});
    options.Replacements.push_back({"z", "Z"});
    text = "xz";
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "yz");
}

TEST_F(ReportText, HTMLLinesAndConditionNames)
{
    // Line ends and blanks at the end are trimmed first, then each remaining carriage return gets
    // "<BR>" in front. A text of line ends alone therefore becomes empty.
    std::string text = "a\rb\r\n ";
    TextToHTMLLines(text);
    EXPECT_EQ(text, "a<BR>\rb");
    text = "\r\r";
    TextToHTMLLines(text);
    EXPECT_EQ(text, "");

    // Names are appended to what the list already holds. The words and, or, not are left out, but
    // a number such as 5 is collected like a name.
    std::vector<std::string> names{"Kept"};
    CollectConditionNames("Ready and not X or 5 > Y", names);
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Ready", "X", "5", "Y"}));
    names.clear();
    // Quoted text and the word Off are skipped, a dot belongs to the name, and a name used twice
    // is listed twice.
    CollectConditionNames("Mode = \"Fast Run\" AND Mode <> Off & Order.Total", names);
    EXPECT_EQ(names, (std::vector<std::string>{"Mode", "Mode", "Order.Total"}));
    names.clear();
    // A word of 250 letters is cut to 200, and the remaining 50 do not turn into a second name.
    CollectConditionNames(std::string(250, 'w'), names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), 200u);
}

// Gives each test a project folder of its own, which QTemporaryDir deletes with its contents when
// the fixture is destroyed.
class HeaderTemplateTest : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unusable folder.
        ASSERT_TRUE(dir.isValid());
        options.ProjectFolderPath = platform::FilePath::fromQString(dir.path());
    }

    // Reads the raw bytes, without Qt's text mode, so that CR LF stays visible. The marker text
    // tells a missing file from an empty one.
    std::string fileText(const QString &name)
    {
        QFile file(QDir(dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(HeaderTemplateTest, TemplateText)
{
    // With true the text is the short item header; with false it is the file header with
    // organization and time. The "%%GetData" macros stay unexpanded, since this is the template
    // and not its result.
    EXPECT_EQ(NewHeaderTemplateText(true), "// -------------------------------------\r"
                                           "// Item Name:    %%GetData\"ItemName\"\r"
                                           "// Description:  %%GetData\"Describe\"\r"
                                           "// -------------------------------------\r");
    const std::string file = NewHeaderTemplateText(false);
    EXPECT_NE(file.find("// Organization: %%GetData\"Organization\"\r"), std::string::npos);
    EXPECT_NE(file.find("// Time:         %%GetData\"ComputerTime\"\r"), std::string::npos);
}

TEST_F(HeaderTemplateTest, CancelledNameChangesNothing)
{
    // An empty file name makes the function ask for one. Returning false stands for Cancel, after
    // which the file name, the flag and the caption must all be as they were.
    HeaderTemplateUi ui;
    std::string seenLabel;
    ui.askFileName.Replace([&](const std::string &label, std::string &) {
        seenLabel = label;
        return false;
    });
    SetHeaderTemplateUi(ui);
    std::string fileName, caption = "New";
    bool inUse = false;
    EditHeaderTemplate(fileName, inUse, caption, false);
    EXPECT_EQ(fileName, "");
    EXPECT_FALSE(inUse);
    EXPECT_EQ(caption, "New");
    EXPECT_EQ(seenLabel, "The new header file will be stored in the Project folder.");
}

TEST_F(HeaderTemplateTest, CreateThenEdit)
{
    HeaderTemplateUi ui;
    std::string proposed, caption;
    // The proposed name arrives in the second argument. Returning true without changing it accepts
    // the proposal.
    ui.askFileName.Replace([&](const std::string &, std::string &name) {
        proposed = name;
        return true;
    });
    ui.editText.Replace([&](const std::string &c, CharBlock &text) {
        caption = c;
        text += "// extra\r";
        return true;
    });
    SetHeaderTemplateUi(ui);
    std::string fileName, button = "New";
    bool inUse = false;
    EditHeaderTemplate(fileName, inUse, button, true);
    EXPECT_EQ(proposed, "FunctionHeader.txt");
    EXPECT_EQ(fileName, "FunctionHeader.txt");
    EXPECT_TRUE(inUse);
    EXPECT_EQ(button, "Open");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(caption.rfind("File Header: ", 0), 0u);
    std::string expected = NewHeaderTemplateText(true) + "// extra\r";
    std::string crlf;
    // The template in memory uses a bare carriage return, and saving writes each one as CR LF.
    for (char c : expected)
        crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(fileText("FunctionHeader.txt"), crlf);

    // Editing an existing template: Cancel leaves the file as it is.
    ui.editText.Replace([](const std::string &, CharBlock &text) {
        text = "changed";
        return false;
    });
    SetHeaderTemplateUi(ui);
    EditHeaderTemplate(fileName, inUse, button, true);
    EXPECT_EQ(fileText("FunctionHeader.txt"), crlf);
}

TEST_F(HeaderTemplateTest, DocumentTemplatesFolderAndReplaceQuestion)
{
    QTemporaryDir templates;
    options.UseDocumentTemplates = true;
    options.DocumentTemplatesPath = platform::toCp1252(templates.path());
    EXPECT_EQ(HeaderTemplateFolder(), platform::FilePath::fromQString(templates.path()));
    {
        // The inner block closes the file at its end, so its bytes are on disk before the function
        // under test reads it.
        QFile existing(QDir(templates.path()).filePath("FileHeader.txt"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("mine\r\n");
    }
    std::string label, asked;
    HeaderTemplateUi ui;
    ui.askFileName.Replace([&](const std::string &l, std::string &) {
        label = l;
        return true;
    });
    CharBlock edited;
    ui.editText.Replace([&](const std::string &, CharBlock &text) {
        edited = text;
        return false;
    });
    SetHeaderTemplateUi(ui);
    // Answering No refuses to overwrite the file. The editor then receives the existing text, with
    // its CR LF read as a bare carriage return.
    SetMessageBoxHandler([&](const BoxRequest &request) {
        asked = request.text;
        return BoxAnswer::No;
    });
    Interactive = true;
    std::string fileName, button;
    bool inUse = false;
    EditHeaderTemplate(fileName, inUse, button, false);
    EXPECT_EQ(label, "The new header file will be stored in the Document Templates folder.");
    EXPECT_NE(asked.find("Replace existing file, FileHeader.txt?"), std::string::npos);
    // Declining keeps the user's file, which then becomes the template.
    EXPECT_EQ(edited, "mine\r");
    EXPECT_EQ(fileName, "FileHeader.txt");
    EXPECT_TRUE(inUse);
}

TEST_F(HeaderTemplateTest, WithoutScriptEditTheUserIsTold)
{
    // This test registers no dialog hooks and TearDown removed any earlier ones, so there is no
    // editor to open and the user must get a message instead.
    std::string shown;
    SetMessageBoxHandler([&](const BoxRequest &request) {
        shown = request.text;
        return BoxAnswer::Ok;
    });
    Interactive = true;
    {
        QFile existing(QDir(dir.path()).filePath("Mine.txt"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    std::string fileName = "Mine.txt", button = "Open";
    bool inUse = true;
    EditHeaderTemplate(fileName, inUse, button, false);
    EXPECT_NE(shown.find("Script Edit dialog is not available"), std::string::npos);

    // The recorded text is cleared first, so the earlier message cannot satisfy the check that the
    // box names the missing file.
    fileName = "Missing.txt";
    shown.clear();
    EditHeaderTemplate(fileName, inUse, button, false);
    EXPECT_NE(shown.find("Missing.txt"), std::string::npos);
}

} // namespace

namespace {

// Before the options record is registered the factory values apply: tags cleaned, the four HTML
// characters replaced.
TEST(ReportTextDefaults, FactoryOptions)
{
    SetRuntimeOptionQueries({});
    std::string text = "<b>a\"&<>b</b>";
    // Cleaning must come before encoding, or the tags would already be "&lt;b&gt;" and no longer
    // be recognized. The bare "<>" is no tag, so it remains and is encoded.
    CleanHTMLTags(text);
    EncodeSpecialSymbols(text);
    EXPECT_EQ(text, "a&quot;&amp;&lt;&gt;b");
}

} // namespace

namespace {

// The expansion as first written: each replacement searched again from where a new marker could
// begin. Kept to check that the linear expansion gives the same texts.
void referenceRemoveMarkers(std::string &text)
{
    // Each erase shortens the text, so the loop ends. In "a$$[x y]b" the marker is at 1 and its
    // "]" at 7, so seven characters are erased and "ab" is left.
    for (std::size_t p = text.find("$$"); p != std::string::npos; p = text.find("$$")) {
        std::size_t end = p + 2;
        if (end < text.size()) {
            const char c = text[end];
            // Gives the place just behind the closing character, or the end of the text when there
            // is none.
            auto through = [&](char close) {
                const std::size_t q = text.find(close, end + 1);
                return q == std::string::npos ? text.size() : q + 1;
            };
            if (textchars::isLetter((unsigned char)c)) {
                while (end < text.size() && textchars::isLetter((unsigned char)text[end]))
                    ++end;
            } else if (c == '[') {
                end = through(']');
            } else if (c == '<') {
                end = through('>');
            } else if (c == '{') {
                end = through('}');
            }
        }
        text.erase(p, end - p);
    }
}

void referenceExpand(std::string &text, const std::string &user)
{
    // Markers are removed once, before any expansion. A "$$" formed later stays: "%%VALUE[$]$"
    // gives "$$".
    referenceRemoveMarkers(text);
    std::size_t from = 0;
    for (std::size_t p = text.find("%%", from); p != std::string::npos; p = text.find("%%", from)) {
        std::size_t end = p + 2;
        while (end < text.size() && textchars::isLetter((unsigned char)text[end]))
            ++end;
        const std::string word = textchars::upperAscii(text.substr(p + 2, end - p - 2));
        std::string replacement;
        bool literal = false;
        if (word == "USER") {
            replacement = user;
            literal = true;
        } else if (word == "VALUE" && end < text.size() && text[end] == '[') {
            const std::size_t close = text.find(']', end + 1);
            const std::size_t stop = close == std::string::npos ? text.size() : close;
            replacement = text.substr(end + 1, stop - end - 1);
            end = close == std::string::npos ? text.size() : close + 1;
        }
        text.replace(p, end - p, replacement);
        // A user name is not searched again, except for its last character, which may pair with a
        // "%" behind it. Other replacements are searched from one character before them. They are
        // shorter than what they replace, so this cannot go on forever.
        if (literal)
            from = replacement.empty() ? p : p + replacement.size() - 1;
        else
            from = p > 0 ? p - 1 : 0;
    }
}

} // namespace

TEST(TextMacrosLinear, GivesTheTextsOfTheSearchAgainExpansion)
{
    // Random texts of markers, brackets and words (no date or time: they move on between runs).
    const std::vector<std::string> pieces = {"$", "%", "$$", "%%",       "[",      "]",    "<",
                                             ">", "{", "}",  "VALUE",    "value[", "USER", "user",
                                             "x", " ", "ab", "%%VALUE[", "$$[",    "$$x"};
    // The names cover nothing inserted, a plain name, one that can join a following "%", and one
    // that holds its own macro.
    for (const std::string &user : {std::string(), std::string("Ann"), std::string("%"), std::string("%%USER")}) {
        SCOPED_TRACE("user name \"" + user + "\"");
        RuntimeOptionQueries queries;
        queries.userName.Replace([&user] { return user; });
        // The query refers to the loop's user name, so the previous queries must be put back
        // before this pass ends.
        const RuntimeOptionQueries previous = SetRuntimeOptionQueries(queries);
        // A fixed seed gives the same texts on every run, so a failure can be repeated. Taking
        // remainders avoids the standard distributions, whose results differ between libraries.
        std::mt19937 random(20);
        for (int round = 0; round < 4000; ++round) {
            std::string text;
            const int length = int(random() % 12);
            for (int i = 0; i < length; ++i)
                text += pieces[random() % pieces.size()];
            std::string expected = text;
            referenceExpand(expected, user);
            std::string got = text;
            ExpandTextMacros(got);
            EXPECT_EQ(got, expected) << "text \"" << text << "\"";
            // One differing text is enough; stopping here keeps the log short.
            if (got != expected)
                break;
        }
        SetRuntimeOptionQueries(previous);
    }
}

TEST(TextMacrosLinear, NestedValuesAndLongRunsOfMarkers)
{
    std::string nested;
    for (int i = 0; i < 2000; ++i)
        nested += "%%VALUE[";
    nested += "x";
    nested += std::string(2000, ']');
    // Each VALUE takes the first "]" after it: every one is used up.
    ExpandTextMacros(nested);
    EXPECT_EQ(nested, "x");
    // Long runs (the texts that took seconds) give the short result they always did.
    std::string dollars(600001, '$');
    // The count is odd: 300000 pairs are removed one after another and a single sign is left. The
    // "%" run below works out the same way, each pair being a marker with an empty word.
    ExpandTextMacros(dollars);
    EXPECT_EQ(dollars, "$");
    std::string percents(600001, '%');
    ExpandTextMacros(percents);
    EXPECT_EQ(percents, "%");
}
