/*
 * Runs the dictionary import from listing to result and checks what it leaves in the document. A
 * test sets options in the document's fState, gives a TImportDict its listing as SourceText or,
 * with ImportFromDisk, as a SourcePath, and calls Run. It then compares Message, Report and the
 * entries, namespaces, templates and document references. In these tests Message is 75 after an
 * import, 74 after a check only and 73 after listing errors, which leave the document without the
 * listing's entries. One test goes through the menu commands and their replaceable hooks instead.
 * ScriptedMessageBoxes is set up ahead of the import, so that it can answer a question the run
 * asks.
 */
#include "dictionary/import/TImportDict.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/import/NamespaceImportCommands.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/textlist/EntryTextList.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "support/EncodedText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dictionaryimporttest {

// Runs the import of `text` into the document; gives the command for its message and report.
std::unique_ptr<TImportDict> importText(TDictDoc &doc, const std::string &text)
{
    // Construction, source and Run all happen inside this call, so a test must set its options in
    // doc.fState beforehand; changing them afterwards affects only the next import.
    auto command = std::make_unique<TImportDict>(doc);
    command->SourceText = text;
    command->Run();
    return command;
}

// Opening with WriteOnly empties an existing file, so a test can write one path again and again.
// Without the Text flag the bytes go out unchanged, which keeps \r\n, lone \n and NUL bytes as the
// test wrote them. The file closes on return, before an import reads it. A failed ASSERT_TRUE
// leaves only this helper; the calling test carries on.
void writeFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Gives an empty string when the file cannot be opened, so a missing report shows up in the caller
// as a failed search for its text.
std::string readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace dictionaryimporttest

using namespace dictionaryimporttest;

// A percent sign starts a keyword only in the right place. Here one stands inside a line and one
// starts a line but is followed by a space, and both stay in the definition. The two \r before
// %NAME B are dropped from its end, while the \r between the two lines is kept.
TEST(DictionaryImport, TwoEntriesKeepThePercentInADefinition)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    const auto command = importText(doc, "%NAME A\r%DEFINITION\rGrows 100% a year\r% not a keyword\r\r%NAME B\r"
                                         "%COMPOSITION\rA\r");
    EXPECT_EQ(command->Message, 75);
    const TDDEntry *a = doc.EntryAt(doc.FindEntryID("A"));
    // FindEntryID gives 0 for a name it does not find, so the pointer is checked with ASSERT,
    // which ends the test before the next line would use a null.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Definition, "Grows 100% a year\r% not a keyword");
    ASSERT_NE(doc.FindEntryID("B"), 0);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("B"))->Composition, "A");
    EXPECT_TRUE(command->Report.empty()); // nothing listed, no error: no report
}

// Round trip: what EntryTextWriter writes must be readable by the import. Order is written ahead
// of the two entries its composition names, Customer has a definition of two lines, and Date has
// no text at all, so its name alone must bring it back.
TEST(DictionaryImport, OwnTextListReadsBack)
{
    ScriptedMessageBoxes boxes;
    TDataDoc source;
    source.AddEntry("Order")->Composition = "Customer + Date";
    source.AddEntry("Customer")->Definition = "Who buys\rand pays";
    source.AddEntry("Date");
    std::string list;
    // The writer is bound to the one string, and the three calls below collect their entries in
    // it, so a single import reads them all.
    EntryTextWriter writer(source, list);
    for (const char *name : {"Order", "Customer", "Date"})
        writer.WriteEntryAsText(*source.EntryAt(source.FindEntryID(name)));
    TDataDoc target;
    EXPECT_EQ(importText(target, list)->Message, 75);
    for (const char *name : {"Order", "Customer", "Date"}) {
        const TDDEntry *a = source.EntryAt(source.FindEntryID(name));
        const TDDEntry *b = target.EntryAt(target.FindEntryID(name));
        // Streaming the name tells which of the three entries was lost, since the loop itself
        // leaves no trace in the failure.
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->Composition, b->Composition);
        EXPECT_EQ(a->Definition, b->Definition);
    }
}

// Each case is a listing with an error, run on a fresh document so that no case can see what
// another one did. The two TEMPLATE cases take 101, one past the upper end of 1 to 100, and x,
// which is no number.
TEST(DictionaryImport, CheckErrorsAreReportedAndChangeNothing)
{
    struct Case {
        const char *text;
        // Matched as a part of the report, not as the whole of it. Where it reads "ERROR... A "
        // only the entry's name is fixed, and the wording that follows is free to change.
        const char *reported;
    };
    const Case cases[] = {
        {"%NAME A\r%DEFINITION\rx\r%DEFINITION\ry\r", "MULTIPLE DEFINITION KEYWORDS."},
        {"%NAME A\r%COMPOSITION\rB\r%COMPOSITION\rC\r", "MULTIPLE COMPOSITION KEYWORDS."},
        {"%NAME A\r%REFERENCES\r\r%REFERENCES\r\r", "MULTIPLE REFERENCES KEYWORDS."},
        {"%NAME A?B\r", "INVALID ENTRY NAME."},
        {"%DEFINITION\rorphan\r%NAME A\r", "ERROR... Undefined Name  "},
        {"%NAME A\r%COMPOSITION\r(B\r", "ERROR... A "},
        {"%TEMPLATE 101 \"T\"\rtext\r%NAME A\r", "TEMPLATE number must be 1 to 100: 101"},
        {"%TEMPLATE x \"T\"\rtext\r%NAME A\r", "TEMPLATE number must be 1 to 100: x"},
        {"%NAME A\r%REFERENCES\rNOSUCHWORD\r", "ERROR... A "},
        {"just text without keywords", "Keyword expected but not found."},
    };
    for (const Case &c : cases) {
        ScriptedMessageBoxes boxes;
        TDataDoc doc;
        // B exists beforehand, so "(B" names a defined entry and the unclosed parenthesis is what
        // remains wrong in that case.
        doc.AddEntry("B");
        const auto command = importText(doc, c.text);
        EXPECT_EQ(command->Message, 73) << c.text;
        EXPECT_NE(command->Report.find(c.reported), std::string::npos) << c.text << "\n" << command->Report;
        EXPECT_NE(command->Report.find("END DICTIONARY IMPORT"), std::string::npos);
        // Several cases contain a well-formed %NAME A and fail elsewhere, as with the orphan
        // definition ahead of it. A must still be absent: the check has to finish before anything
        // is added.
        EXPECT_EQ(doc.FindEntryID("A"), 0) << c.text;
        EXPECT_TRUE(doc.fDocumentReferences.empty());
    }
}

// Pins the boundary of a section's length: a definition of kSectionLimit characters is refused,
// and one character less is accepted and stored whole.
TEST(DictionaryImport, SectionOfExactlyTheLimitFails)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    const std::string big(TImportDict::kSectionLimit, 'x');
    auto command = importText(doc, "%NAME A\r%DEFINITION\r" + big + "\r");
    EXPECT_EQ(command->Message, 73);
    EXPECT_NE(command->Report.find("exceeded 1000000 character limit."), std::string::npos);
    EXPECT_EQ(doc.FindEntryID("A"), 0);
    // Dropping one character gives kSectionLimit - 1. The same document can be used again because
    // the refused run left no A behind that would now be a duplicate.
    command = importText(doc, "%NAME A\r%DEFINITION\r" + big.substr(1) + "\r");
    EXPECT_EQ(command->Message, 75);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("A"))->Definition.size(), TImportDict::kSectionLimit - 1);
}

// The full form of %NAMESPACE has six values: name, description, Windows folder, an empty one in
// this file's listings, Linux folder and access word. With five, the last value stands where the
// Linux folder would be, yet it must be read as the access word: Generate becomes true and
// LinuxPath stays empty.
TEST(DictionaryImport, NamespaceWithFiveValuesStoresItsAccessWord)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    const auto command =
        importText(doc, "%NAMESPACE \"Sales\" \"Sales things\" \"c:\\sales\" \"\" \"Generate\"\r%NAME Sales:Order\r");
    EXPECT_EQ(command->Message, 75);
    const std::int32_t record = doc.NamespaceIndexOf("Sales");
    // The index is checked before it is cast to size_t, because a negative one would turn into a
    // huge subscript. Record 0 is not accepted for Sales either.
    ASSERT_GT(record, 0);
    EXPECT_EQ(doc.fNamespaces[static_cast<std::size_t>(record)].Description, "Sales things");
    EXPECT_TRUE(doc.fNamespaces[static_cast<std::size_t>(record)].LinuxPath.empty());
    EXPECT_TRUE(doc.fNamespaces[static_cast<std::size_t>(record)].Generate);
    EXPECT_NE(doc.FindEntryID("Sales:Order"), 0);
}

// The listing touches each kind of thing the import can add here: a document reference, a
// namespace, a template and an entry with a reference. A check must pass it with 74 and add none
// of them. The second half imports nearly the same listing for real, to show that the text does
// have those effects.
TEST(DictionaryImport, CheckOnlyLeavesEverythingUnchanged)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    doc.fState.CheckFormatOnly = true;
    // Counted after the defaults are set and before the import, so the comparison does not depend
    // on how many folders a new document starts with.
    const std::int32_t folders = doc.NumberOfCodeFolders();
    const auto command = importText(doc,
                                    "%DFD \"a.dfd\"\r%NAMESPACE \"Sales\" \"d\" \"\" \"\" \"\" \"Generate\"\r"
                                    "%TEMPLATE 1 \"T\"\rbody\r%NAME A\r%REFERENCES\rDFD(PROCESS) \"a.dfd\" \"A\"\r");
    EXPECT_EQ(command->Message, 74);
    EXPECT_EQ(doc.FindEntryID("A"), 0);
    EXPECT_TRUE(doc.fDocumentReferences.empty());
    EXPECT_EQ(doc.NumberOfCodeFolders(), folders);
    EXPECT_TRUE(doc.fState.TextTemplate[0].Name.empty());
    EXPECT_FALSE(doc.HasChanges());

    // The same document is used on purpose: had the check left an A behind, this import would meet
    // a duplicate.
    doc.fState.CheckFormatOnly = false;
    EXPECT_EQ(importText(doc, "%DFD \"a.dfd\"\r%TEMPLATE 1 \"T\"\rbody\r%NAME A\r"
                              "%REFERENCES\rDFD(PROCESS) \"a.dfd\" \"A\"\r")
                  ->Message,
              75);
    ASSERT_EQ(doc.fDocumentReferences.size(), 1u);
    // Template numbers in a listing count from 1 but the array counts from 0, so %TEMPLATE 1 lands
    // in slot 0. TextTemplateText below takes the listing's number.
    EXPECT_EQ(doc.fState.TextTemplate[0].Name, "T");
    EXPECT_EQ(doc.TextTemplateText(1), "body");
    // The listing says nothing of A beyond its DFD(PROCESS) reference, so a Type other than 0 has
    // to come from that reference.
    EXPECT_NE(doc.EntryAt(doc.FindEntryID("A"))->Type, 0);
}

// ORDER in the listing matches the existing Order regardless of case. The entry is replaced in
// place: its id and its spelling stay and only its text changes. Other entries refer to it by that
// identity, so a replacement must not become a delete and an add.
TEST(DictionaryImport, ReplacingKeepsIdAndSpellingAndListsBothVersions)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *entry = doc.AddEntry("Order");
    entry->Definition = "old";
    // Kept as a number, so the later checks look the entry up afresh and do not lean on the
    // pointer from before the import.
    const std::int32_t id = entry->ID;
    doc.fState.UpdateDuplicates = true;
    doc.fState.ListReplacements = true;
    doc.fState.ListAdditions = true;
    // The namespace mapping applies to names inside the texts as well: with Old mapped to New,
    // "new Old:Part" is stored as "new New:Part".
    doc.fState.DefaultImportNamespace = true;
    doc.fState.ImportNamespaceFrom = "Old";
    doc.fState.ImportNamespaceTo = "New";
    const auto command = importText(doc, "%NAME ORDER\r%DEFINITION\rnew Old:Part\r%NAME Fresh\r");
    EXPECT_EQ(command->Message, 75);
    EXPECT_EQ(doc.FindEntryID("Order"), id);
    EXPECT_EQ(doc.EntryAt(id)->Name, "Order");
    EXPECT_EQ(doc.EntryAt(id)->Definition, "new New:Part"); // mapped as new entries are
    const std::string &report = command->Report;
    const std::size_t start = report.find("****************** REPLACEMENT ******************");
    ASSERT_NE(start, std::string::npos) << report;
    // Both searches begin at the replacement heading, so text earlier in the report cannot satisfy
    // them. The new version is listed with the listing's own spelling, ORDER, although the
    // document keeps Order.
    const std::size_t oldBlock = report.find("%DEFINITION \rold", start);
    const std::size_t newBlock = report.find("%NAME ORDER", start);
    EXPECT_NE(oldBlock, std::string::npos);
    EXPECT_NE(newBlock, std::string::npos);
    EXPECT_NE(report.find("******************* ADDITION ********************"), std::string::npos);
    EXPECT_NE(doc.FindEntryID("Fresh"), 0);

    // Without replacing, an existing name is an error of the check.
    doc.fState.UpdateDuplicates = false;
    EXPECT_EQ(importText(doc, "%NAME Order\r%DEFINITION\rother\r")->Message, 73);
    EXPECT_EQ(doc.EntryAt(id)->Definition, "new New:Part");
    // With IgnoreDuplicates the listing that just failed ends in 75, yet the entry keeps its text:
    // the duplicate is passed over, neither replaced nor counted as an error.
    doc.fState.IgnoreDuplicates = true;
    EXPECT_EQ(importText(doc, "%NAME Order\r%DEFINITION\rother\r")->Message, 75);
    EXPECT_EQ(doc.EntryAt(id)->Definition, "new New:Part");
}

// A document name belongs to one type. Since a.sc is already registered as MDFD, a %DESIGN line
// with that name is an error, and the reference table keeps its single record.
TEST(DictionaryImport, DocumentKeywordAgainstAnotherTypeFails)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    std::int32_t number = 0;
    std::string name = "a.sc";
    doc.AddDocRef(number, name, "MDFD");
    const auto command = importText(doc, "%DESIGN \"a.sc\"\r%NAME A\r");
    EXPECT_EQ(command->Message, 73);
    EXPECT_NE(command->Report.find("INVALID DOCUMENT REFERENCE"), std::string::npos) << command->Report;
    EXPECT_EQ(doc.fDocumentReferences.size(), 1u);
    EXPECT_EQ(importText(doc, "%DESIGN \"\"\r%NAME A\r")->Message, 73);
    // An empty document name and one of 226 characters are both refused. The test fixes only that
    // 226 is too long, not where the limit lies.
    EXPECT_EQ(importText(doc, "%DESIGN \"" + std::string(226, 'f') + "\"\r%NAME A\r")->Message, 73);
    EXPECT_EQ(doc.FindEntryID("A"), 0);
}

// A list names its files relative to its own folder, one to a line. The import takes them in list
// order, and a name without a file, missing.rp, does not fail the run. The two listings end their
// lines differently, \r\n and \n, and both definitions must come out without a line end.
TEST(DictionaryImport, ListFileCombinesItsFilesAndWritesTheCombinedReportBesideIt)
{
    ScriptedMessageBoxes boxes;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    writeFile(dir.filePath("one.rp"), "%NAME A\r\n%DEFINITION\r\nfirst\r\n");
    writeFile(dir.filePath("two.rp"), "%NAME B\n%DEFINITION\nsecond\n");
    writeFile(dir.filePath("Dictionary.LIST"), "one.rp\r\nmissing.rp\r\ntwo.rp\r\n");
    TDataDoc doc;
    doc.fState.ImportFromDisk = true;
    doc.fState.WriteCombinedDictionary = true;
    doc.fState.ShowProcessingMessages = true;
    TImportDict command(doc);
    command.SourcePath = platform::FilePath::fromQString(dir.filePath("Dictionary.LIST"));
    command.Run();
    EXPECT_EQ(command.Message, 75);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("A"))->Definition, "first");
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("B"))->Definition, "second");
    // The combined report lands in the folder of the list under a fixed name, with a
    // %DICTIONARYREPORT line that names the source file. The order of the two definitions shows
    // that the files were joined in list order.
    const std::string combined = readFile(dir.filePath("CombinedDictionary.rp"));
    EXPECT_NE(combined.find("%DICTIONARYREPORT \"one.rp\""), std::string::npos) << combined;
    EXPECT_LT(combined.find("first"), combined.find("second"));

    // A list that itself does not exist is a different matter from a missing file inside one: the
    // run ends with message 35.
    TImportDict missing(doc);
    missing.SourcePath = platform::FilePath::fromQString(dir.filePath("nothing.LIST"));
    missing.Run();
    EXPECT_EQ(missing.Message, 35);
}

// Two entries have invalid names, but the report may mention only the first, because
// AbortFirstError ends the pass there. The result is still 73, as for a complete check that finds
// errors.
TEST(DictionaryImport, AbortOnFirstErrorStopsThePass)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.fState.AbortFirstError = true;
    const auto command = importText(doc, "%NAME A?\r%NAME B?\r%NAME C\r");
    EXPECT_EQ(command->Message, 73);
    EXPECT_NE(command->Report.find("A?"), std::string::npos);
    EXPECT_EQ(command->Report.find("B?"), std::string::npos);
}

// The import also works on a plain TDictDoc of type MRQT, where %DEFINITION is read as usual.
TEST(DictionaryImport, RequirementDocumentImportsDefinitions)
{
    ScriptedMessageBoxes boxes;
    TDictDoc doc("MRQT");
    const auto command = importText(doc, "%NAME R1\r%DEFINITION\rShall work\r");
    EXPECT_EQ(command->Message, 75);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("R1"))->Definition, "Shall work");
    // Parent lists need the requirement documents' reader.
    EXPECT_EQ(importText(doc, "%NAME R2\r%PARENT\rDFD(PROCESS) \"a\" \"b\"\r")->Message, 73);
}

// The hooks are global, so the test clears them at the start, in case another test left some, and
// again at the end. A command without its dialog is disabled, but calling it still counts as
// handled: it returns true and shows a box. Number 30 is not one of these commands and returns
// false.
TEST(DictionaryImport, MenuCommandsStayDisabledUntilTheirDialogsRegister)
{
    ScriptedMessageBoxes boxes;
    ResetDictionaryNamespaceHooks();
    TDataDoc doc;
    // Set so that a missing selection cannot be the reason the commands are disabled below.
    doc.HasSelection = true;
    for (const CommandNumber number : {kApplyNamespaceCommand, kImportDictionaryCommand, kNamespaceVisibilityCommand})
        EXPECT_FALSE(NamespaceImportCommandEnabled(doc, number)) << number;
    EXPECT_TRUE(DoNamespaceImportCommand(doc, kImportDictionaryCommand));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("not available"), std::string::npos);
    EXPECT_FALSE(DoNamespaceImportCommand(doc, 30));

    // With the dialog the import reads the text window and shows the report there.
    std::string shown;
    // Returning true plays a dialog the user accepted. With it registered, the dictionary import
    // becomes enabled.
    DictionaryNamespaceHooks.AskImportEntries.Replace([](TDictDoc &, bool) { return true; });
    DictionaryNamespaceHooks.TextWindowText.Replace([] { return std::string("%NAME A?\r"); });
    // The lambda holds a reference to the local variable shown, so the hook must be removed before
    // this test returns; the reset at the end does that.
    DictionaryNamespaceHooks.ShowReportInTextWindow.Replace([&](const std::string &report) { shown = report; });
    EXPECT_TRUE(NamespaceImportCommandEnabled(doc, kImportDictionaryCommand));
    // The hook alone is not enough: on a data document the import of requirements stays disabled
    // even though the dialog is there.
    EXPECT_FALSE(NamespaceImportCommandEnabled(doc, kImportRequirementsCommand));
    DoNamespaceImportCommand(doc, kImportDictionaryCommand);
    EXPECT_NE(shown.find("ERROR... A? INVALID ENTRY NAME."), std::string::npos) << shown;
    EXPECT_NE(boxes.last().text.find("A format error was encountered"), std::string::npos);
    ResetDictionaryNamespaceHooks();
}

// The ENTITY reference makes Order an entity, so the names in its composition become its own
// attributes. "*Id +\rSales:Total" turns into "*Order'Id +\rOrder'Total": the star, the plus and
// the line break stay, and the namespace Sales: gives way to the entity's name.
TEST(DictionaryImport, EnhancedDataModelConvertsAttributeNamesAfterAsking)
{
    ScriptedMessageBoxes boxes; // the conversion question is answered Yes
    Interactive = true;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    doc.fDefaults.EnhancedDataModel = true;
    // An entry that exists before the import, to show that conversion carries it over: its
    // definition must turn up under Order'Id and the old name Id must be gone. Order'Total has no
    // such forerunner and is created.
    doc.AddEntry("Id")->Definition = "The key";
    const auto command = importText(doc, "%NAME Order\r%COMPOSITION\r*Id +\rSales:Total\r%REFERENCES\rENTITY\r");
    EXPECT_EQ(command->Message, 75) << command->Report;
    ASSERT_GE(boxes.count(), 1u);
    const TDDEntry *order = doc.EntryAt(doc.FindEntryID("Order"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Composition, "*Order'Id +\rOrder'Total");
    ASSERT_NE(doc.FindEntryID("Order'Id"), 0);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("Order'Id"))->Definition, "The key");
    EXPECT_EQ(doc.FindEntryID("Id"), 0);
    EXPECT_NE(doc.FindEntryID("Order'Total"), 0);

    // Refused, the import stops without a message or an error.
    TDataDoc refused;
    refused.SetNewDocumentDefaults();
    refused.fDefaults.EnhancedDataModel = true;
    // Created while the first box object still exists; this one has to supply the No for the
    // import below.
    ScriptedMessageBoxes no({BoxAnswer::No});
    const auto stopped = importText(refused, "%NAME Order\r%COMPOSITION\rId\r%REFERENCES\rENTITY\r%NAME Later\r");
    EXPECT_TRUE(stopped->ImportCancelled);
    // Neither 75 nor 73: a refusal is no result to announce. ImportCancelled is what tells it
    // apart from a run that has not happened.
    EXPECT_EQ(stopped->Message, 0);
    EXPECT_EQ(refused.FindEntryID("Later"), 0);
}

namespace dictionaryimporttest {

// The names of the table: Cyrillic, Greek, CJK, an emoji and Latin-1.
const QString kScripts[] = {
    QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438 \u041a\u0438\u0457\u0432"),
    QStringLiteral("\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1"),
    QStringLiteral("\u6771\u4eac \u5831\u544a"),
    QStringLiteral("Plan \U0001F600"),
    QStringLiteral("Caf\u00e9 J\u00f6rg"),
};

// A listing's bytes as a desktop editor or another program saves it.
struct Encoding {
    const char *name;
    // A plain function pointer, so the lambdas in the table must capture nothing; one with a
    // capture would not convert.
    std::string (*bytes)(const QString &text);
};

const Encoding kEncodings[] = {
    {"UTF-8", [](const QString &t) { return t.toStdString(); }},
    {"UTF-8 with its mark", [](const QString &t) { return "\xEF\xBB\xBF" + t.toStdString(); }},
    {"UTF-16 little-endian", [](const QString &t) { return qvtest::utf16Bytes(t, false); }},
    {"UTF-16 big-endian", [](const QString &t) { return qvtest::utf16Bytes(t, true); }},
    // This program's own form: Windows-1252, a letter the code page lacks as its reference.
    {"Windows-1252", [](const QString &t) { return platform::toCp1252(t); }},
};

} // namespace dictionaryimporttest

// A listing another program wrote comes back as it was written, in every encoding: the namespace's
// folders (with their capitals), its description and the entries' texts, each compared with the
// source.
TEST(DictionaryImport, ListingsInEveryEncodingImportAsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString &script : kScripts) {
        // Five scripts in five encodings make 25 imports, each into a new document, so a text left
        // by one encoding cannot hide a failure in the next.
        for (const Encoding &encoding : kEncodings) {
            SCOPED_TRACE(script.toStdString() + " in " + encoding.name);
            ScriptedMessageBoxes boxes;
            const QString description = script + QStringLiteral(" things");
            const QString windowsFolder = QStringLiteral("/home/Ann/Documents/") + script + QStringLiteral("/Src");
            const QString linuxFolder = QStringLiteral("/srv/Code/") + script;
            // Two lines, with the script's letters on both, so a decoder that goes wrong after a
            // line break is noticed too.
            const QString definition = script + QStringLiteral(" orders\r\nsecond line: ") + script;
            const QString listing = QStringLiteral("%NAMESPACE \"Sales\" \"") + description + QStringLiteral("\" \"")
                                    + windowsFolder + QStringLiteral("\" \"\" \"") + linuxFolder
                                    + QStringLiteral("\" \"Generate\"\r\n%NAME Sales:Caf\u00e9Order\r\n%DEFINITION\r\n")
                                    + definition + QStringLiteral("\r\n%NAME Plain\r\n");
            // The file name carries the script as well, so the path has to survive along with the
            // contents. Each encoding overwrites the file of the one before.
            const QString path = QDir(folder.path()).filePath(script + QStringLiteral(".rp"));
            writeFile(path, encoding.bytes(listing));

            TDataDoc doc;
            doc.SetNewDocumentDefaults();
            doc.fState.ImportFromDisk = true;
            TImportDict command(doc);
            command.SourcePath = platform::FilePath::fromQString(path);
            command.Run();
            EXPECT_EQ(command.Message, 75) << command.MessageText << command.Report;
            const std::int32_t record = doc.NamespaceIndexOf("Sales");
            ASSERT_GT(record, 0);
            const NamespaceRec &sales = doc.fNamespaces[static_cast<std::size_t>(record)];
            // The document holds its texts in Windows-1252 with references for other letters, so
            // they are decoded before the comparison with the source.
            EXPECT_EQ(platform::fromCp1252(sales.Description), description);
            EXPECT_EQ(platform::fromCp1252(sales.WindowsPath), windowsFolder);
            EXPECT_EQ(platform::fromCp1252(sales.LinuxPath), linuxFolder);
            const TDDEntry *order = doc.EntryAt(
                doc.FindEntryID(platform::toCp1252(QStringLiteral("Sales:Caf\u00e9Order"))));
            ASSERT_NE(order, nullptr);
            // Line breaks are stored as a single \r whatever the file used, so the expected text
            // is changed to match. The copy is needed because replace works in place and
            // definition is const.
            EXPECT_EQ(platform::fromCp1252(order->Definition),
                      QString(definition).replace(QStringLiteral("\r\n"), QStringLiteral("\r")));
            // Plain follows the definition directly, so finding it shows that the definition ended
            // at the next %NAME.
            EXPECT_NE(doc.FindEntryID("Plain"), 0);
        }
    }
}

// A name the code page cannot hold is no entry name, in whatever encoding it comes: refused with
// the entry named, rather than stored as the garbled bytes of its encoding.
TEST(DictionaryImport, EntryNamesBeyondTheCodePageAreRefusedInEveryEncoding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("\u041a\u043b\u0456\u0454\u043d\u0442");
    for (const Encoding &encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        ScriptedMessageBoxes boxes;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("names.rp"));
        // The valid name comes first, so the error is met only after Good has been read; Good must
        // still not be imported.
        writeFile(path, encoding.bytes(QStringLiteral("%NAME Good\r\n%NAME ") + name + QStringLiteral("\r\n")));
        TDataDoc doc;
        doc.fState.ImportFromDisk = true;
        TImportDict command(doc);
        command.SourcePath = platform::FilePath::fromQString(path);
        command.Run();
        EXPECT_EQ(command.Message, 73);
        EXPECT_NE(command.Report.find("INVALID ENTRY NAME"), std::string::npos) << command.Report;
        EXPECT_EQ(doc.FindEntryID("Good"), 0) << "nothing of a listing with an error is imported";
    }
}

// A file that is neither UTF-8, UTF-16 with its mark nor Windows-1252 text is refused whole, its
// file and line named, and nothing is imported; a list that names such a file is refused as well.
TEST(DictionaryImport, TextOfNoKnownEncodingIsRefusedWithItsFileAndLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const QString cyrillic = QStringLiteral("\u0417\u0432\u0456\u0442");
    struct Case {
        const char *what;
        // A std::string rather than a char pointer, because some cases contain NUL bytes, at which
        // a pointer's text would end.
        std::string bytes;
        const char *line;
    };
    const std::string unmarked16 = qvtest::unmarkedUtf16Bytes("%NAME A\r\n%NAME B\r\n");
    const Case cases[] = {
        {"UTF-16 without its mark", unmarked16, "line 1 "},
        {"a NUL in the third line", "%NAME A\r\n%NAME B\r\n%DEF" + std::string(1, '\0') + "INITION\r\n", "line 3 "},
        {"a UTF-8 mark before other bytes", "\xEF\xBB\xBF%NAME A\n%DEFINITION\nGr\xFC\xDF\n", "line 3 "},
        {"half a UTF-16 pair",
         qvtest::utf16Bytes(QStringLiteral("%NAME A\n") + QChar(0xD83D) + QStringLiteral(" x"), false), "line 2 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(cyrillic + QStringLiteral(".rp"));
        writeFile(path, c.bytes);
        // The file is imported once directly and once through a list. The expectations are the
        // same, so the message has to name the listing at fault and not the list.
        for (const bool throughList : {false, true}) {
            ScriptedMessageBoxes boxes;
            const QString list = dir.filePath(QStringLiteral("Dictionary.LIST"));
            writeFile(list, (cyrillic + QStringLiteral(".rp\r\n")).toStdString());
            TDataDoc doc;
            doc.fState.ImportFromDisk = true;
            TImportDict command(doc);
            command.SourcePath = platform::FilePath::fromQString(throughList ? list : path);
            command.Run();
            // The explanation is in MessageText and not behind a fixed number, since it has to
            // carry the file's name and line.
            EXPECT_EQ(command.Message, kCustomMessage);
            // The file name is Cyrillic, so it is found only after decoding; the line number is
            // plain ASCII and is searched for in the raw text.
            const QString message = platform::fromCp1252(command.MessageText);
            EXPECT_TRUE(message.contains(cyrillic + QStringLiteral(".rp"))) << message.toStdString();
            EXPECT_NE(command.MessageText.find(c.line), std::string::npos) << command.MessageText;
            EXPECT_EQ(doc.FindEntryID("A"), 0);
        }
    }
}
