// Scripts that walk a small model built in code: a dictionary, diagram documents of several kinds
// and a state model, all open in the application's document list.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "scripting/services/ScriptModelServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using diagramtest::TestDiagramDoc;
using scriptrun::RunResult;

// Describes one diagram for the fixture's document helper.
struct DiagramSpec {
    // Counts from 1 and picks the diagram's slot, unlike the outline, which is the number shown as
    // text, such as "1.10".
    std::int16_t number;
    std::string outline;
    std::string title;
};

// Supplies a dictionary and helpers that add entries, diagram documents and shapes, then run a
// script over them. The application's list holds plain pointers, while the fixture's own members
// own the objects.
class ModelTagsTest : public scriptrun::ScriptRunTest {
protected:
    // The base class prepares the script run first. The global application pointer is then aimed
    // at this fixture's own instance, which the loops over documents read.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        SetFactoryDefaults();
        App = &app;
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        dictionary->fFilename = platform::FilePath::fromRecorded("C:\\Model\\Project.dic");
        app.AddDocument(dictionary.get());
    }
    // Empties the list and the global pointers before the members that own the documents are
    // destroyed. Hooks and slots are reset because tests here fill them, and a leftover would
    // reach the next test.
    void TearDown() override
    {
        app.fDocumentList.clear();
        App = nullptr;
        ScriptModelHooks = ScriptModelServices{};
        ResetDocumentSlots();
        ScriptRunTest::TearDown();
    }

    // Adds an entry with its type bits and its two texts. The pointer returned refers to the
    // dictionary's own entry, so later changes through it are seen by the scripts.
    TDDEntry *add(const std::string &name, std::uint32_t type, const std::string &composition = {},
                  const std::string &definition = {})
    {
        TDDEntry *entry = dictionary->AddEntry(name);
        entry->Type = std::int32_t(type);
        entry->Composition = composition;
        entry->Definition = definition;
        return entry;
    }

    // A diagram document of the type with the diagrams given (no others), opened in the list.
    TestDiagramDoc &document(const std::string &type, const std::string &file, const std::vector<DiagramSpec> &diagrams)
    {
        auto doc = std::make_unique<TestDiagramDoc>(type);
        // Clears the slots a new document comes with, so the loops meet just the diagrams that the
        // test describes.
        for (DgmRec &record : doc->DgmArray) {
            record.Used = false;
            record.ShapeList.reset();
        }
        for (const DiagramSpec &spec : diagrams) {
            // Diagram 1 sits at index 0, so a number below 1 or beyond the array is out of range.
            DgmRec &record = doc->DgmArray[std::size_t(spec.number - 1)];
            record.Used = true;
            record.ShapeList = std::make_unique<TDgmShapeList>();
            record.DiagramNumber = spec.outline;
            record.DiagramTitle = spec.title;
            // Ends up as the highest number used, so diagrams may be given in any order.
            doc->NumberOfLevels = std::max(doc->NumberOfLevels, spec.number);
        }
        doc->CurrentLevel = diagrams.empty() ? 0 : diagrams.front().number;
        doc->fFilename = platform::FilePath::fromRecorded("C:\\Model\\" + file);
        // Taken before the pointer is moved; the document stays where it is on the heap, so the
        // reference remains valid.
        TestDiagramDoc &kept = *doc;
        documents.push_back(std::move(doc));
        // Removing before appending makes sure that the document is in the list once and at its
        // end, so list order is the order of these calls.
        app.RemoveDocument(&kept);
        app.fDocumentList.push_back(&kept);
        return kept;
    }

    // The diagram must be one that document() was given, since the other slots have no shape list.
    static void addShape(TMultiDoc &doc, std::int16_t diagram, std::int16_t type, const std::string &entry,
                         const std::string &display = {})
    {
        doc.DgmArray[std::size_t(diagram - 1)].ShapeList->Append(diagramtest::MakeShape(type, entry, display));
    }

    // Runs with the dictionary and the selections given.
    RunResult runWith(const std::string &script, std::vector<std::string> selections = {"UseDD"})
    {
        // The setup runs on the interpreter before the script does; a test passes an empty list to
        // see what happens without any selection.
        return run(script, [&](ScriptInterpreter &s) {
            s.fDataDoc = dictionary.get();
            for (const std::string &selection : selections)
                s.SetSelection(selection);
        });
    }

    // Runs inside a loop level whose current entry is `name`.
    RunResult runOnEntry(const std::string &name, const std::string &script)
    {
        // An id of 0 means the name was not found, which here points to a mistake in the test and
        // not in the tag.
        const std::int32_t id = dictionary->FindEntryID(name);
        EXPECT_NE(id, 0) << name;
        return run(script, [&](ScriptInterpreter &s) {
            s.fDataDoc = dictionary.get();
            s.SetSelection("UseDD");
            // The level is pushed first so that the entry is set on the new level, as it would be
            // inside a loop body.
            s.PushStackLevel();
            s.CurrentLevel().WhichEntry = id;
        });
    }

    // Declared first and therefore destroyed last, after the dictionary and the documents that its
    // list pointed at.
    TApp app;
    std::unique_ptr<TDataDoc> dictionary;
    std::vector<std::unique_ptr<TestDiagramDoc>> documents;
};

// --- Dictionary entries -------------------------------------------------------------------------------

TEST_F(ModelTagsTest, EntryLoopsFilterByKindMaskAndNamespaceInNameOrder)
{
    const std::uint32_t flag111 = ObjectKindFlag(111);
    const std::uint32_t other = ObjectKindFlag(2);
    // Both flags must be set and differ, otherwise the filter cases below could pass without
    // filtering anything.
    ASSERT_NE(flag111, 0u);
    ASSERT_NE(flag111, other);
    // Added out of order, and with one lower-case namespace, to show that the loops sort by name
    // and ignore case.
    add("Zeta", flag111);
    add("Sales:Order", other);
    add("Alpha", other);
    add("Sales:Account", flag111);
    add("sales:Lower", flag111);

    struct Case {
        std::string script;
        std::string expected;
    };
    // The first parameter is a kind number, where 0 and the unreadable "x" let every kind through,
    // and the second a namespace. The mask form takes the flag value itself. CONTINUEEACH with "0"
    // ends the loop, so just "Alpha," comes out before the full stop.
    const Case cases[] = {
        {"%%BEGINEACHDDENTRY%%ENTRYNAME,%%ENDEACH", "Alpha,Sales:Account,sales:Lower,Sales:Order,Zeta,"},
        {"%%BEGINEACHDDENTRY\"0;Sales\"%%ENTRYNAME,%%ENDEACH", "Sales:Account,sales:Lower,Sales:Order,"},
        {"%%BEGINEACHDDENTRY\"111\"%%ENTRYNAME,%%ENDEACH", "Sales:Account,sales:Lower,Zeta,"},
        {"%%BEGINEACHDDENTRY111%%ENTRYNAME,%%ENDEACH", "Sales:Account,sales:Lower,Zeta,"},
        {"%%BEGINEACHDDENTRY\"111;Sales\"%%ENTRYNAME,%%ENDEACH", "Sales:Account,sales:Lower,"},
        {"%%BEGINEACHDDENTRY\"x\"%%ENTRYNAME,%%ENDEACH", "Alpha,Sales:Account,sales:Lower,Sales:Order,Zeta,"},
        {"%%BEGINEACHDDENTRYMASK\"" + std::to_string(other) + "\"%%ENTRYNAME,%%ENDEACH", "Alpha,Sales:Order,"},
        {"%%BEGINEACHDDENTRY%%ENTRYNAME,%%CONTINUEEACH\"0\"%%ENDEACH.", "Alpha,."},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script);
        EXPECT_EQ(result.error, 0) << c.script << result.message;
        EXPECT_EQ(result.output, c.expected) << c.script;
    }

    // Without "UseDD" the loops skip their bodies and the text after them still comes out.
    for (const std::string script :
         {"%%BEGINEACHDDENTRY%%ENTRYNAME%%ENDEACH.", "%%BEGINEACHDDENTRY111%%ENTRYNAME%%ENDEACH."})
        EXPECT_EQ(runWith(script, {}).output, ".") << script;
    // A case-sensitive dictionary keeps namespaces apart by case.
    dictionary->fState.CaseSensitive = true;
    // The tree was built under the comparison that ignores case, so it has to be built again once
    // the setting changes.
    dictionary->RebuildEntryTree();
    // "sales:Lower" drops out, as its namespace now differs from "Sales".
    EXPECT_EQ(runWith("%%BEGINEACHDDENTRY\"0;Sales\"%%ENTRYNAME,%%ENDEACH").output, "Sales:Account,Sales:Order,");
}

// Takes one qualified name apart in several ways and checks entries that lack some of the parts.
TEST_F(ModelTagsTest, NameTagsSplitNamespacedMemberNames)
{
    add("Sales:Account", entrykind::Class);
    add("Sales:Account.Open", entrykind::Operation);
    add("Sales:Unit$Price", entrykind::Property);
    add("Plain", 0);
    struct Case {
        const char *entry;
        const char *tag;
        const char *expected;
    };
    // For "Sales:Account.Open" the namespace ends at the colon, the base name at the dot, and the
    // local name is what follows the dot. A "$" becomes a space in the glossary name. A name
    // without a namespace is its own base name, and an unknown field gives empty text.
    const Case cases[] = {
        {"Sales:Account.Open", "ENTRYNAME", "Sales:Account.Open"},
        {"Sales:Account.Open", "ENTRYNAMESPACE", "Sales"},
        {"Sales:Account.Open", "LOCALENTRYNAME", "Open"},
        {"Sales:Account.Open", "BASEENTRYNAME", "Sales:Account"},
        {"Sales:Unit$Price", "GLOSSARYNAME", "Unit Price"},
        {"Sales:Account", "LOCALENTRYNAME", "Account"},
        {"Plain", "ENTRYNAMESPACE", ""},
        {"Plain", "BASEENTRYNAME", "Plain"},
        {"Sales:Account", "ENTRYDETAILFIELD\"Name\"", "Sales:Account"},
        {"Sales:Account", "ENTRYDETAILFIELD\"Elevenchars\"", ""},
    };
    for (const Case &c : cases) {
        const RunResult result = runOnEntry(c.entry, std::string("%%") + c.tag);
        EXPECT_EQ(result.error, 0) << c.tag << result.message;
        EXPECT_EQ(result.output, c.expected) << c.entry << " " << c.tag;
    }
    // At the top level there is no current entry.
    EXPECT_EQ(runWith("%%ENTRYNAME.").output, ".");
}

TEST_F(ModelTagsTest, SectionsAreReadAndChangedThroughTheCurrentEntry)
{
    // A section starts at a line with "#" and its name and runs up to the line "##".
    add("Order", 0, {}, "Text\r#Notes\rfirst line\r##");
    const RunResult read = runOnEntry(
        "Order",
        "%%HASENTRYDEFINITIONSECTION\"Notes\"%%HASDEFINITIONSECTION\"Other\"[%%ENTRYDEFINITIONSECTION\"Notes\"]");
    // The two digits are the answers for "Notes" (there) and "Other" (not there). The section text
    // keeps the carriage return that ends its last line.
    EXPECT_EQ(read.output, "10[first line\r]");

    // Taken before the change, so the check below proves that the script marked the dictionary as
    // changed.
    const std::int32_t changesBefore = dictionary->fChangeCount;
    // The part after the semicolon is an expression: the variable v is read, and its text is
    // stored, not the letter.
    const RunResult set = runOnEntry("Order", "%%SV\"v='new text'\"%%SETENTRYDEFINITIONSECTION\"Notes;v\"");
    EXPECT_EQ(set.error, 0) << set.message;
    bool found = false;
    // Read through the dictionary and not by a tag, so a fault shared by the two tags could not
    // hide itself.
    EXPECT_EQ(GetEntrySection(*dictionary, dictionary->FindEntryID("Order"), "Notes", found), "new text");
    EXPECT_GT(dictionary->fChangeCount, changesBefore);
}

TEST_F(ModelTagsTest, MemberLoopsVisitOnlyMembersWithEntries)
{
    // Attributes are listed in the composition, operations and events in the definition, where a
    // leading minus marks an event.
    add("Account", entrykind::Class, "Balance\r\nOwner", "Open()\r\nClose()\r\n-Closed\r\n");
    // The sign between owner and member tells the kind: an apostrophe for an attribute, a dot for
    // an operation, a minus for an event.
    add("Account'Balance", entrykind::Attribute);
    add("Account.Close", entrykind::Operation);
    add("Account-Closed", entrykind::Event);
    struct Case {
        const char *loop;
        const char *expected;
    };
    // Owner and Open() are listed in the class but have no entries, so the loops pass over them.
    // The property loop finds nothing and leaves no text.
    const Case cases[] = {
        {"BEGINEACHENTRYATTRIBUTE", "Account'Balance,"},
        {"BEGINEACHENTRYOPERATION", "Account.Close,"},
        {"BEGINEACHENTRYEVENT", "Account-Closed,"},
        {"BEGINEACHENTRYPROPERTY", ""},
    };
    for (const Case &c : cases) {
        const RunResult result = runOnEntry("Account", std::string("%%") + c.loop + "%%ENTRYNAME,%%ENDEACH");
        EXPECT_EQ(result.error, 0) << result.message;
        EXPECT_EQ(result.output, c.expected) << c.loop;
    }
}

TEST_F(ModelTagsTest, NamespaceLoopRunsForTheDefaultAndEachNamespace)
{
    // Index 0 is the default namespace, so three slots hold two named ones.
    dictionary->fNamespaces.resize(3);
    dictionary->fNamespaces[1].Name = "Sales";
    dictionary->fNamespaces[2].Name = "Stock";
    // The count leaves out the default namespace, hence 2 for an array of 3.
    dictionary->fDefaults.NumberOfCodeFolders = 2;
    EXPECT_EQ(runWith("%%BEGINEACHNAMESPACE[%%NAMESPACE]%%ENDEACH").output,
              "[" + dictionary->fNamespaces[0].Name + "][Sales][Stock]");
    // This run is given neither a dictionary nor a selection: the body is skipped, and the text
    // after the loop still comes out.
    EXPECT_EQ(run("%%BEGINEACHNAMESPACE[%%NAMESPACE]%%ENDEACH.").output, ".");
}

// A data type of a namespace is its own entry, not an entry elsewhere of the same local name.
TEST_F(ModelTagsTest, DataTypeLoopFindsNamespacedTypesByTheirWholeName)
{
    // Shares its local name with the data type below but lacks the type bit. A lookup by local
    // name alone would list it in place of "Sales:Money".
    add("Money", 0);
    add("Sales:Money", 0x400000);
    add("Count", 0x400000);
    add("Widget", entrykind::Class);
    EXPECT_EQ(runWith("%%BEGINEACHDATATYPEENTRY[%%ENTRYNAME]%%ENDEACH").output, "[Count][Sales:Money]");
    // With this setting the loop also takes class entries, so Widget joins the list in name order.
    dictionary->fDefaults.ShowClassEntriesAsTypes = true;
    EXPECT_EQ(runWith("%%BEGINEACHDATATYPEENTRY[%%ENTRYNAME]%%ENDEACH").output, "[Count][Sales:Money][Widget]");
    EXPECT_EQ(runWith("%%BEGINEACHDATATYPEENTRY[%%ENTRYNAME]%%ENDEACH.", {}).output, ".");
}

// An entry's code reference leads to its place in the code file's page; an entry without one has
// the empty address, and the file loops visit only the entries with such a file.
TEST_F(ModelTagsTest, FileReferenceAddressesAndLoops)
{
    // Given in capitals to show that the addresses come out in lower case.
    AppOptions->HTMLExt = ".HTML";
    TDDEntry *marked = add("Sales:Account", entrykind::Class);
    add("Plain", 0);
    TDDEntry *spec = add("Order", 0);
    // AddDocRef fills these in with the number of the document reference; the entries then refer
    // to the file by that number.
    std::int32_t code = 0, specFile = 0;
    std::string codeName = "Account.cpp", specName = "Orders.SPC";
    dictionary->AddDocRef(code, codeName, "CODE");
    dictionary->AddDocRef(specFile, specName, "SPEC");
    ASSERT_GT(code, 0);
    // The last argument is the place in the page. Order is given an empty one below, and its
    // address falls back to the entry's own name.
    dictionary->AddEntryReference(*marked, std::int16_t(code), 99, "Account");
    dictionary->AddEntryReference(*spec, std::int16_t(specFile), 99, "");

    struct Case {
        const char *entry;
        const char *tag;
        const char *expected;
    };
    // "Account.cpp" becomes the page account_cpp.html and the place "Account" becomes #account. An
    // entry without a reference of the kind asked for gets a pair of quotes with nothing between
    // them.
    const Case cases[] = {
        {"Sales:Account", "CODEREFERENCEURL", "\"account_cpp.html#account\""},
        {"Plain", "CODEREFERENCEURL", "\"\""},
        {"Sales:Account", "SPECREFERENCEURL", "\"\""},
        {"Order", "SPECREFERENCEURL", "\"orders_spc.html#order\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runOnEntry(c.entry, std::string("%%") + c.tag).output, c.expected) << c.entry << " " << c.tag;
    EXPECT_EQ(runWith("%%BEGINEACHCODEENTRY[%%ENTRYNAME]%%ENDEACH.", {"UseCODE"}).output, "[Sales:Account].");
    EXPECT_EQ(runWith("%%BEGINEACHCODEENTRY[%%ENTRYNAME]%%ENDEACH.", {}).output, ".");

    // The specification text is the entry's part of its page, cut before the next entry's rule.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.path() + "/orders_spc.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Holds two entries with a rule between them, so the checks can tell whether the text stops
    // before the second one.
    page.write("<BODY><PRE><A NAME=\"order\"></A><BR><H3>Order</H3>\r\nThe order text\r\n"
               "<HR Width=80% Align=Center>\r\n<A NAME=\"other\"></A><BR><H3>Other</H3>\r\nelse</PRE></BODY>");
    // Flushes the page to disk, since the tag reads the file by its name.
    page.close();
    const std::int32_t id = dictionary->FindEntryID("Order");
    // Shared setup: the report folder and a loop level standing on Order. The later runs call it
    // and then replace the folder.
    const auto inFolder = [&](ScriptInterpreter &s) {
        s.fDataDoc = dictionary.get();
        s.fDirectoryName = platform::FilePath::fromQString(folder.path());
        s.PushStackLevel();
        s.CurrentLevel().WhichEntry = id;
    };
    AppOptions->PreformatedSpec = false;
    // The heading and the rule are left out, while the line break after the heading stays.
    EXPECT_EQ(run("[%%ENTRYSPEC]", inFolder).output, "[\r\nThe order text]");
    AppOptions->PreformatedSpec = true;
    // The same text, now wrapped in PRE tags and followed by a line break.
    EXPECT_EQ(run("[%%ENTRYSPEC]", inFolder).output, "[<PRE>\r\nThe order text</PRE>\r\n]");
    // The same page in a report folder named in other scripts.
    const QString named = folder.path() + QStringLiteral("/\u0417\u0432\u0456\u0442 \u5831\u544a \U0001F600");
    ASSERT_TRUE(QDir().mkpath(named));
    ASSERT_TRUE(QFile::copy(folder.path() + "/orders_spc.html", named + "/orders_spc.html"));
    EXPECT_EQ(run("[%%ENTRYSPEC]",
                  [&](ScriptInterpreter &s) {
                      // Must come first: it sets the plain folder, which the next line then
                      // replaces.
                      inFolder(s);
                      s.fDirectoryName = platform::FilePath::fromQString(named);
                  })
                  .output,
              "[<PRE>\r\nThe order text</PRE>\r\n]");
    // Without the page the run stops and asks for the specification pages.
    EXPECT_EQ(run("[%%ENTRYSPEC]",
                  [&](ScriptInterpreter &s) {
                      inFolder(s);
                      // This folder does not exist, so the page cannot be found.
                      s.fDirectoryName = platform::FilePath::fromQString(folder.path() + "/missing");
                  })
                  .error,
              2738);
}

// The inheritance graph pictures in the report folder are walked by number, named by the picture
// format and titled by their root classes.
TEST_F(ModelTagsTest, InheritanceGraphLoopWalksThePicturesInTheReportFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Under this setting the GIF pictures are the ones walked; under 1, used at the end, the name
    // ends in JPG.
    AppOptions->ImageFormat = 3;
    // The root classes are counted from 0 and the pictures from 1, so index 1 titles graph2 and
    // index 3 titles graph4.
    AppOptions->InheritanceGraphClasses[1] = "Account";
    AppOptions->InheritanceGraphClasses[3] = "Order";
    // A report folder named in letters beyond Windows-1252 (Cyrillic, CJK, an emoji) is found as well.
    for (const QString &sub : {QString(), QStringLiteral("\u0417\u0432\u0456\u0442 \u5831\u544a \U0001F600")}) {
        SCOPED_TRACE(sub.toStdString());
        const QString where = sub.isEmpty() ? folder.path() : folder.path() + "/" + sub;
        ASSERT_TRUE(QDir().mkpath(where));
        // Numbers 1 and 3 are missing, so the walk has to step over gaps. graph5 exists, but in
        // another format, and must not be listed.
        for (const char *name : {"graph2.GIF", "graph4.GIF", "graph5.BMP"}) {
            QFile file(where + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const RunResult result =
            run("%%BEGINEACHINHERITANCEGRAPH[%%INHERITANCEGRAPHFILE %%INHERITANCEGRAPHTITLE]%%ENDEACH",
                [&](ScriptInterpreter &s) { s.fDirectoryName = platform::FilePath::fromQString(where); });
        EXPECT_EQ(result.error, 0) << result.message;
        EXPECT_EQ(result.output, "[graph2.GIF Account][graph4.GIF Order]");
    }
    AppOptions->ImageFormat = 1;
    // Outside the loop there is no current picture, and the name is built with number 0.
    EXPECT_EQ(run("%%INHERITANCEGRAPHFILE").output, "graph0.JPG");
}

// --- Documents, diagrams and objects ------------------------------------------------------------------

TEST_F(ModelTagsTest, DocumentLoopsFollowTheKindNumberOrTheSelections)
{
    // Three documents of different types, in the order in which the loops are expected to list
    // them.
    document("MDFD", "Flow.dfd", {{1, "1", "Top"}});
    document("DESD", "Design.sc", {{1, "1", "Main"}});
    document("MERD", "Data.erd", {{1, "1", "Tables"}});
    const std::string body = "[%%DOCUMENTTITLE]%%ENDEACH";
    struct Case {
        std::string script;
        std::vector<std::string> selections;
        std::string expected;
    };
    // A kind number picks the documents by itself: "2" finds Flow.dfd with no selection and also
    // with "UseERD". Without a number the selections decide, and the loops named after a kind need
    // theirs as well. A document named by its title must match in case, so "design.sc" finds
    // nothing.
    const Case cases[] = {
        {"%%BEGINEACHDIAGRAMDOCUMENT\"2\"" + body, {}, "[Flow.dfd]"},
        {"%%BEGINEACHDIAGRAMDOCUMENT\"2\"" + body, {"UseERD"}, "[Flow.dfd]"},
        {"%%BEGINEACHDIAGRAMDOCUMENT\"8\"" + body, {"UseDFD"}, ""},
        {"%%BEGINEACHDIAGRAMDOCUMENT" + body, {"UseDFD", "UseSC"}, "[Flow.dfd][Design.sc]"},
        {"%%BEGINEACHDFDDOCUMENT" + body, {"UseDFD"}, "[Flow.dfd]"},
        {"%%BEGINEACHDFDDOCUMENT" + body, {}, ""},
        {"%%BEGINEACHERDDOCUMENT" + body, {"UseERD"}, "[Data.erd]"},
        {"%%BEGINEACHDOCUMENT\"Design.sc\"" + body, {}, "[Design.sc]"},
        {"%%BEGINEACHDOCUMENT\"design.sc\"" + body, {}, ""},
        {"%%BEGINEACHSPECDOCUMENT" + body, {}, ""},
        {"%%BEGINEACHDIAGRAMDOCUMENT" + body, {"UseDFD", "UseSC", "UseERD"}, "[Flow.dfd][Design.sc][Data.erd]"},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script, c.selections);
        EXPECT_EQ(result.error, 0) << c.script << result.message;
        EXPECT_EQ(result.output, c.expected) << c.script;
    }
    // A dictionary loop makes each dictionary the run's.
    add("Only", 0);
    // No dictionary is set on the interpreter here, so the inner loop can list the entry only if
    // the outer loop made the dictionary current.
    const RunResult dictionaries = run("%%BEGINEACHDDDOCUMENT%%BEGINEACHDDENTRY%%ENTRYNAME%%ENDEACH%%ENDEACH",
                                       [](ScriptInterpreter &s) { s.SetSelection("UseDD"); });
    EXPECT_EQ(dictionaries.output, "Only");
}

TEST_F(ModelTagsTest, SortedDiagramLoopsPadNumbersIgnoreCaseAndPassOverUntitledDiagrams)
{
    // The outline numbers are chosen so that sorting as plain text goes wrong: "1.10" would come
    // before "1.2". The fourth diagram has no title.
    document("MDFD", "Flow.dfd", {{1, "2", "gamma"}, {2, "1.10", "Alpha"}, {3, "1", "beta"}, {4, "1.2", ""}});
    const std::string each = "[%%IMAGENUMBER %%IMAGENAME]%%ENDEACH%%ENDEACH";
    struct Case {
        bool ignoreUntitled;
        const char *loop;
        const char *expected;
    };
    // By number, 1.2 comes before 1.10. By title, the untitled diagram comes first, and it
    // disappears from all three loops once untitled diagrams are ignored.
    const Case cases[] = {
        {false, "BEGINEACHDIAGRAM", "[2 gamma][1.10 Alpha][1 beta][1.2 ]"},
        {false, "BEGINEACHDIAGRAMBYNUMBER", "[1 beta][1.2 ][1.10 Alpha][2 gamma]"},
        {false, "BEGINEACHDIAGRAMBYTITLE", "[1.2 ][1.10 Alpha][1 beta][2 gamma]"},
        {true, "BEGINEACHDIAGRAM", "[2 gamma][1.10 Alpha][1 beta]"},
        {true, "BEGINEACHDIAGRAMBYNUMBER", "[1 beta][1.10 Alpha][2 gamma]"},
        {true, "BEGINEACHDIAGRAMBYTITLE", "[1.10 Alpha][1 beta][2 gamma]"},
    };
    for (const Case &c : cases) {
        // Set anew for every case, since the options keep the value of the case before.
        AppOptions->IgnoreUntitledDiagram = c.ignoreUntitled;
        const RunResult result = runWith(std::string("%%BEGINEACHDFDDOCUMENT%%") + c.loop + each, {"UseDFD"});
        EXPECT_EQ(result.error, 0) << result.message;
        EXPECT_EQ(result.output, c.expected) << c.loop << " " << c.ignoreUntitled;
    }
}

// A document that leaves the application's list while a loop walks it (a nested script closed
// it) is not read again.
TEST_F(ModelTagsTest, LoopsStopReadingADocumentThatWasClosed)
{
    document("MDFD", "Flow.dfd", {{1, "1", "Top"}, {2, "2", "Other"}});
    int passes = 0;
    const RunResult result =
        run("%%BEGINEACHDFDDOCUMENT%%BEGINEACHDIAGRAM[%%IMAGENAME]%%ENDEACH<%%DOCUMENTTITLE>%%ENDEACH",
            [&](ScriptInterpreter &s) {
                s.SetSelection("UseDFD");
                // Called before each pass of any loop: pass 1 is the document, pass 2 the first
                // diagram and pass 3 the second. Emptying the list at pass 3 means that "Other"
                // must never be read.
                s.fBeforeEachPass = [&](ScriptInterpreter &) {
                    if (++passes == 3)
                        app.fDocumentList.clear();
                };
            });
    EXPECT_EQ(result.error, 0) << result.message;
    // The first diagram was written before the close. The title after the inner loop is read later
    // and so comes out empty.
    EXPECT_EQ(result.output, "[Top]<>");

    // The same for the run's dictionary.
    app.AddDocument(dictionary.get());
    add("First", 0);
    add("Second", 0);
    // The counter is shared by both halves of the test. In the second half pass 2 is the second
    // entry, so the dictionary leaves the list just before it.
    passes = 0;
    const RunResult entries = run("%%BEGINEACHDDENTRY[%%ENTRYNAME]%%ENDEACH", [&](ScriptInterpreter &s) {
        s.fDataDoc = dictionary.get();
        s.SetSelection("UseDD");
        s.fBeforeEachPass = [&](ScriptInterpreter &) {
            if (++passes == 2)
                app.RemoveDocument(dictionary.get());
        };
    });
    EXPECT_EQ(entries.output, "[First]");
}

// Unlike a missing selection, which skips a loop quietly, a missing document or diagram ends the
// run with an error number.
TEST_F(ModelTagsTest, LoopsWithoutTheirContextStopTheRun)
{
    document("MDFD", "Flow.dfd", {{1, "1", "Top"}});
    struct Case {
        const char *script;
        MessageNumber error;
    };
    // Diagram and table loops need a current document, and a table loop also refuses one of
    // another kind (2624). Object and entry loops need a current diagram, so being inside a
    // document loop is not enough (2622).
    const Case cases[] = {
        {"%%BEGINEACHDIAGRAM.%%ENDEACH", 2624},
        {"%%BEGINEACHTABLE.%%ENDEACH", 2624},
        {"%%BEGINEACHDFDDOCUMENT%%BEGINEACHTABLE.%%ENDEACH%%ENDEACH", 2624},
        {"%%BEGINEACHIMAGEOBJECT.%%ENDEACH", 2622},
        {"%%BEGINEACHIMAGEENTRY.%%ENDEACH", 2622},
        {"%%BEGINEACHDFDDOCUMENT%%BEGINEACHIMAGEOBJECT.%%ENDEACH%%ENDEACH", 2622},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script, {"UseDD", "UseDFD"});
        EXPECT_EQ(result.error, c.error) << c.script;
        // The full stop in each body must not appear, which shows that the body never ran.
        EXPECT_EQ(result.output, "") << c.script;
    }
}

TEST_F(ModelTagsTest, ImageObjectAndEntryLoopsVisitEachEntryOnceSorted)
{
    add("Pump", 0);
    add("Valve", 0);
    add("Tank", 0);
    TestDiagramDoc &doc = document("MDFD", "Flow.dfd", {{1, "1", "Top"}, {2, "2", "Other"}});
    // Valve is drawn twice on the first diagram, with different display texts, to show that it is
    // visited once and which text is used.
    addShape(doc, 1, 13, "Valve", "The valve");
    addShape(doc, 1, 2, "Pump", "Pump one");
    addShape(doc, 1, 13, "Valve", "Valve again");
    // No dictionary entry has this name, so neither loop may visit the shape.
    addShape(doc, 1, 2, "NoEntry");
    // On the first diagram Tank is drawn as type 1 and on the second as type 2, which separates
    // the object loop from the entry loop.
    addShape(doc, 1, 1, "Tank");
    addShape(doc, 2, 2, "Tank");
    const std::string inDiagrams = "%%BEGINEACHDFDDOCUMENT%%BEGINEACHDIAGRAM<%%IMAGENAME>";
    struct Case {
        std::string loop;
        std::string expected;
    };
    // The object loop lists Pump, Tank and Valve by name for the first diagram. With "13" it keeps
    // the Valve shapes alone, and the display text is that of the later one. The second diagram
    // has no such shape and shows just its own name.
    const Case cases[] = {
        {"%%BEGINEACHIMAGEOBJECT[%%OBJECTENTRYNAME=%%ENTRYNAME]%%ENDEACH",
         "<Top>[Pump=Pump][Tank=Tank][Valve=Valve]<Other>[Tank=Tank]"},
        {"%%BEGINEACHIMAGEOBJECT\"13\"[%%OBJECTENTRYNAME:%%OBJECTDISPLAYNAME]%%ENDEACH",
         "<Top>[Valve:Valve again]<Other>"},
        // Only shapes that keep dictionary entries count (type 1 does not).
        {"%%BEGINEACHIMAGEENTRY[%%ENTRYNAME]%%ENDEACH", "<Top>[Pump][Valve]<Other>[Tank]"},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(inDiagrams + c.loop + "%%ENDEACH%%ENDEACH", {"UseDD", "UseDFD"});
        EXPECT_EQ(result.error, 0) << c.loop << result.message;
        EXPECT_EQ(result.output, c.expected) << c.loop;
    }
}

TEST_F(ModelTagsTest, ContextTagsMoveTheCurrentDiagramAndObject)
{
    add("Pump", 0);
    TestDiagramDoc &doc = document("MDFD", "Flow.dfd", {{1, "1", "Top"}, {2, "1.1", "Sales:Detail"}});
    // Fields count from 0 here and from 1 in the tags, so index 2 is field "3" in the script. The
    // label comes from the document's title block, the value from the diagram.
    doc.DgmArray[1].Fields[2] = "third";
    doc.TitleBlock.DiagramParameterField[2] = "Owner";
    // Moves the context twice within one document pass, then asks for a diagram that does not
    // exist.
    const RunResult result = runWith("%%BEGINEACHDFDDOCUMENT"
                                     "%%CURRENTDIAGRAM\"sales:detail\"[%%IMAGETITLE|%%IMAGENAMESPACE|%%IMAGENUMBER|"
                                     "%%IMAGETYPE|%%IMAGEFIELDLABEL\"3\"=%%IMAGEFIELDVALUE\"3\"]"
                                     "%%CURRENTOBJECT\"Pump\"[%%OBJECTENTRYNAME %%ENTRYNAME]"
                                     "%%CURRENTDIAGRAM\"Missing\"[%%IMAGENAME%%IMAGENUMBER]"
                                     "%%ENDEACH",
                                     {"UseDD", "UseDFD"});
    EXPECT_EQ(result.error, 0) << result.message;
    // The diagram is found although the case differs, and its title is split into "Detail" and the
    // namespace "Sales". After the failed move no diagram is current, so both tags between the
    // last brackets are empty.
    EXPECT_EQ(result.output, "[Detail|Sales|1.1|Process Model|Owner=third][Pump Pump][]");

    // Field 1 gets the quoted text, and the loop does this for both diagrams.
    EXPECT_EQ(runWith("%%BEGINEACHDFDDOCUMENT%%BEGINEACHDIAGRAM%%SETIMAGEFIELDVALUE\"1;'v'\"%%ENDEACH%%ENDEACH",
                      {"UseDFD"})
                  .error,
              0);
    EXPECT_EQ(doc.DgmArray[0].Fields[0], "v");
    EXPECT_EQ(doc.DgmArray[1].Fields[0], "v");
}

TEST_F(ModelTagsTest, StateTablesAreWalkedByTheirNamesAndTheirKindsComeThroughTheHook)
{
    TestDiagramDoc &doc = document("MSTD", "States.std", {{1, "1", "Machine"}});
    // The table without a name is passed over, yet it keeps its place: Events is table 1 and
    // Actions is table 3.
    doc.tables = {"Events", "", "Actions"};
    const std::string script = "%%BEGINEACHSTDDOCUMENT%%BEGINEACHDIAGRAM[%%IMAGETYPE]%%ENDEACH"
                               "%%BEGINEACHTABLEBYTITLE[%%IMAGENAME:%%IMAGETYPE]%%ENDEACH%%ENDEACH";
    // Until the state models answer, a table's kind is empty.
    EXPECT_EQ(runWith(script, {"UseSTD"}).output, "[State Model][Actions:][Events:]");
    // The hook answers with a kind number for the table number it is given: table 1 gets 5, which
    // reads as "Event List", and table 3 gets 9, which has no name of its own. TearDown clears the
    // hook.
    ScriptModelHooks.StateTableKind.Replace(
        [](TMultiDoc &, std::int16_t table) -> std::int16_t { return table == 1 ? 5 : 9; });
    EXPECT_EQ(runWith(script, {"UseSTD"}).output, "[State Model][Actions:Unknown Table Type][Events:Event List]");
}

// One reference from a requirement to a part of the model.
struct Ref {
    // The number that AddDocRef gave for the document; 0 refers to no document.
    std::int16_t document;
    // Left empty, the reference is to the whole document; likewise an empty object means the
    // diagram itself.
    std::string title;
    std::string object;
};

// Packs the references into the list form that entries store. Positions in that list count from 1,
// hence the i + 1.
TypedBlock targetList(const std::vector<Ref> &refs)
{
    TypedBlock list = entryrefs::NewList(std::int64_t(refs.size()), false);
    for (std::size_t i = 0; i < refs.size(); ++i)
        entryrefs::SetTargetRef(list, std::int64_t(i + 1), {refs[i].document, refs[i].title, refs[i].object});
    return list;
}

// Requirements behind a picture: references name the document by its file name and type (a data
// model also answers to the class model type), the diagram by title or not at all, and the object.
TEST_F(ModelTagsTest, RequirementLoopsFollowTheReferencesToThePictureAndItsObjects)
{
    // Both names need entries, because the object loops pass over shapes without one.
    add("Pump", 0);
    add("Valve", 0);
    TestDiagramDoc &flow = document("MDFD", "Flow.dfd", {{1, "1", "Top"}, {2, "2", "Other"}});
    addShape(flow, 1, 2, "Pump");
    addShape(flow, 1, 2, "Valve");
    document("MERD", "Data.erd", {{1, "1", "Tables"}});
    // Has the same diagram title as the data model above, so the two can be told apart only by
    // file name and type.
    document("CLAS", "Classes.cls", {{1, "1", "Tables"}});

    auto requirements = std::make_unique<TDictDoc>("MRQT");
    app.AddDocument(requirements.get());
    std::int32_t flowRef = 0, dataAsClass = 0, classRef = 0;
    std::string flowName = "Flow.dfd", dataName = "Data.erd", className = "Classes.cls";
    requirements->AddDocRef(flowRef, flowName, "MDFD");
    // The data model is recorded here under the class model type, which must still lead to it. The
    // next line does the reverse for the class model, which must not.
    requirements->AddDocRef(dataAsClass, dataName, "CLAS");
    requirements->AddDocRef(classRef, className, "MERD");
    // Stores references to children in the entry's reference list and those to parents as raw
    // bytes in its composition.
    const auto requirement = [&](const std::string &name, const std::vector<Ref> &children,
                                 const std::vector<Ref> &parents) {
        TDDEntry *entry = requirements->AddEntry(name);
        entry->References = targetList(children);
        const TypedBlock list = targetList(parents);
        // A null list has no bytes to copy, so the composition then stays empty.
        if (!list.isNull())
            entry->Composition.assign(reinterpret_cast<const char *>(list.data()), std::size_t(list.allocatedSize()));
    };
    // The requirements differ in how much they name: the document, the diagram ("top" in lower
    // case, so case must not matter), or an object as well. R-NoDocument has a fitting title but
    // no document and must never be counted.
    requirement("R-Whole", {{std::int16_t(flowRef), "", ""}}, {});
    requirement("R-Top", {{std::int16_t(flowRef), "top", ""}}, {});
    requirement("R-Pump", {{std::int16_t(flowRef), "Top", "Pump"}}, {});
    requirement("R-Parent", {}, {{std::int16_t(flowRef), "Top", "Valve"}});
    requirement("R-NoDocument", {{0, "Top", ""}}, {});
    requirement("R-Data", {{std::int16_t(dataAsClass), "Tables", ""}}, {});
    requirement("R-Class", {{std::int16_t(classRef), "Tables", ""}}, {});
    // The requirement loops find their document through the current slot, so both the slot and its
    // number are set.
    RqtSlots[1].document = requirements.get();
    CurrentRqtSlot = 1;

    const std::vector<std::string> selections{"UseDD", "UseRQT", "UseDFD", "UseERD", "UseCLS"};
    struct Case {
        std::string script;
        std::string expected;
    };
    const std::string eachDiagram = "%%BEGINEACHDFDDOCUMENT%%BEGINEACHDIAGRAM<%%IMAGENAME>";
    const std::string end = "%%ENDEACH%%ENDEACH%%ENDEACH";
    // The first diagram has three child requirements, R-Whole, R-Top and R-Pump, and the second
    // just R-Whole. Valve gets the two that name no object, and a third when parents count as
    // well, from R-Parent. The data model is reached through the class type and gives one; the
    // class model gives none.
    const Case cases[] = {
        {eachDiagram + "%%BEGINEACHIMAGECHILDRQT[%%CURRENTENTRY\"x\"]%%ENDEACH%%ENDEACH%%ENDEACH",
         "<Top>[][][]<Other>[]"},
        {eachDiagram + "%%BEGINEACHIMAGEOBJECT(%%OBJECTENTRYNAME%%BEGINEACHOBJECTCHILDRQT*%%ENDEACH)" + end,
         "<Top>(Pump***)(Valve**)<Other>"},
        {eachDiagram + "%%BEGINEACHIMAGEOBJECT(%%OBJECTENTRYNAME%%BEGINEACHOBJECTALLRQT*%%ENDEACH)" + end,
         "<Top>(Pump***)(Valve***)<Other>"},
        {eachDiagram + "%%BEGINEACHIMAGEPARENTRQT*%%ENDEACH%%ENDEACH%%ENDEACH", "<Top>*<Other>"},
        {"%%BEGINEACHERDDOCUMENT%%BEGINEACHDIAGRAM%%BEGINEACHIMAGEALLRQT*%%ENDEACH%%ENDEACH%%ENDEACH", "*"},
        {"%%BEGINEACHCLASSDOCUMENT%%BEGINEACHDIAGRAM%%BEGINEACHIMAGEALLRQT*%%ENDEACH%%ENDEACH%%ENDEACH", ""},
    };
    for (const Case &c : cases) {
        const RunResult result = runWith(c.script, selections);
        EXPECT_EQ(result.error, 0) << c.script << result.message;
        EXPECT_EQ(result.output, c.expected) << c.script;
    }
    // The loops need the requirement selection, and a picture.
    EXPECT_EQ(runWith(eachDiagram + "%%BEGINEACHIMAGECHILDRQT*%%ENDEACH%%ENDEACH%%ENDEACH", {"UseDFD"}).output,
              "<Top><Other>");
    // Here the selections are complete but no diagram is current, so the run stops with the error
    // of the other picture loops.
    EXPECT_EQ(runWith("%%BEGINEACHIMAGECHILDRQT*%%ENDEACH", selections).error, 2622);
    // The document is a local of this test, so the global slot must let go of it before it is
    // destroyed.
    RqtSlots[1].document = nullptr;
}

} // namespace
