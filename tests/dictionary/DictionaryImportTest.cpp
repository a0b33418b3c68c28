#include "dictionary/import/TImportDict.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/import/NamespaceImportCommands.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/textlist/EntryTextList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dictionaryimporttest {

// Runs the import of `text` into the document; gives the command for its message and report.
std::unique_ptr<TImportDict> importText(TDictDoc &doc, const std::string &text)
{
    auto command = std::make_unique<TImportDict>(doc);
    command->SourceText = text;
    command->Run();
    return command;
}

void writeFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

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

TEST(DictionaryImport, TwoEntriesKeepThePercentInADefinition)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    const auto command = importText(doc, "%NAME A\r%DEFINITION\rGrows 100% a year\r% not a keyword\r\r%NAME B\r"
                                         "%COMPOSITION\rA\r");
    EXPECT_EQ(command->Message, 75);
    const TDDEntry *a = doc.EntryAt(doc.FindEntryID("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Definition, "Grows 100% a year\r% not a keyword");
    ASSERT_NE(doc.FindEntryID("B"), 0);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("B"))->Composition, "A");
    EXPECT_TRUE(command->Report.empty()); // nothing listed, no error: no report
}

TEST(DictionaryImport, OwnTextListReadsBack)
{
    ScriptedMessageBoxes boxes;
    TDataDoc source;
    source.AddEntry("Order")->Composition = "Customer + Date";
    source.AddEntry("Customer")->Definition = "Who buys\rand pays";
    source.AddEntry("Date");
    std::string list;
    EntryTextWriter writer(source, list);
    for (const char *name : {"Order", "Customer", "Date"})
        writer.WriteEntryAsText(*source.EntryAt(source.FindEntryID(name)));
    TDataDoc target;
    EXPECT_EQ(importText(target, list)->Message, 75);
    for (const char *name : {"Order", "Customer", "Date"}) {
        const TDDEntry *a = source.EntryAt(source.FindEntryID(name));
        const TDDEntry *b = target.EntryAt(target.FindEntryID(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->Composition, b->Composition);
        EXPECT_EQ(a->Definition, b->Definition);
    }
}

TEST(DictionaryImport, CheckErrorsAreReportedAndChangeNothing)
{
    struct Case {
        const char *text;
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
        doc.AddEntry("B");
        const auto command = importText(doc, c.text);
        EXPECT_EQ(command->Message, 73) << c.text;
        EXPECT_NE(command->Report.find(c.reported), std::string::npos) << c.text << "\n" << command->Report;
        EXPECT_NE(command->Report.find("END DICTIONARY IMPORT"), std::string::npos);
        EXPECT_EQ(doc.FindEntryID("A"), 0) << c.text;
        EXPECT_TRUE(doc.fDocumentReferences.empty());
    }
}

TEST(DictionaryImport, SectionOfExactlyTheLimitFails)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    const std::string big(TImportDict::kSectionLimit, 'x');
    auto command = importText(doc, "%NAME A\r%DEFINITION\r" + big + "\r");
    EXPECT_EQ(command->Message, 73);
    EXPECT_NE(command->Report.find("exceeded 1000000 character limit."), std::string::npos);
    EXPECT_EQ(doc.FindEntryID("A"), 0);
    command = importText(doc, "%NAME A\r%DEFINITION\r" + big.substr(1) + "\r");
    EXPECT_EQ(command->Message, 75);
    EXPECT_EQ(doc.EntryAt(doc.FindEntryID("A"))->Definition.size(), TImportDict::kSectionLimit - 1);
}

TEST(DictionaryImport, NamespaceWithFiveValuesStoresItsAccessWord)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    const auto command =
        importText(doc, "%NAMESPACE \"Sales\" \"Sales things\" \"c:\\sales\" \"\" \"Generate\"\r%NAME Sales:Order\r");
    EXPECT_EQ(command->Message, 75);
    const std::int32_t record = doc.NamespaceIndexOf("Sales");
    ASSERT_GT(record, 0);
    EXPECT_EQ(doc.fNamespaces[static_cast<std::size_t>(record)].Description, "Sales things");
    EXPECT_TRUE(doc.fNamespaces[static_cast<std::size_t>(record)].LinuxPath.empty());
    EXPECT_TRUE(doc.fNamespaces[static_cast<std::size_t>(record)].Generate);
    EXPECT_NE(doc.FindEntryID("Sales:Order"), 0);
}

TEST(DictionaryImport, CheckOnlyLeavesEverythingUnchanged)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    doc.fState.CheckFormatOnly = true;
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

    doc.fState.CheckFormatOnly = false;
    EXPECT_EQ(importText(doc, "%DFD \"a.dfd\"\r%TEMPLATE 1 \"T\"\rbody\r%NAME A\r"
                              "%REFERENCES\rDFD(PROCESS) \"a.dfd\" \"A\"\r")
                  ->Message,
              75);
    ASSERT_EQ(doc.fDocumentReferences.size(), 1u);
    EXPECT_EQ(doc.fState.TextTemplate[0].Name, "T");
    EXPECT_EQ(doc.TextTemplateText(1), "body");
    EXPECT_NE(doc.EntryAt(doc.FindEntryID("A"))->Type, 0);
}

TEST(DictionaryImport, ReplacingKeepsIdAndSpellingAndListsBothVersions)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *entry = doc.AddEntry("Order");
    entry->Definition = "old";
    const std::int32_t id = entry->ID;
    doc.fState.UpdateDuplicates = true;
    doc.fState.ListReplacements = true;
    doc.fState.ListAdditions = true;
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
    doc.fState.IgnoreDuplicates = true;
    EXPECT_EQ(importText(doc, "%NAME Order\r%DEFINITION\rother\r")->Message, 75);
    EXPECT_EQ(doc.EntryAt(id)->Definition, "new New:Part");
}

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
    EXPECT_EQ(importText(doc, "%DESIGN \"" + std::string(226, 'f') + "\"\r%NAME A\r")->Message, 73);
    EXPECT_EQ(doc.FindEntryID("A"), 0);
}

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
    const std::string combined = readFile(dir.filePath("CombinedDictionary.rp"));
    EXPECT_NE(combined.find("%DICTIONARYREPORT \"one.rp\""), std::string::npos) << combined;
    EXPECT_LT(combined.find("first"), combined.find("second"));

    TImportDict missing(doc);
    missing.SourcePath = platform::FilePath::fromQString(dir.filePath("nothing.LIST"));
    missing.Run();
    EXPECT_EQ(missing.Message, 35);
}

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

TEST(DictionaryImport, MenuCommandsStayDisabledUntilTheirDialogsRegister)
{
    ScriptedMessageBoxes boxes;
    ResetDictionaryNamespaceHooks();
    TDataDoc doc;
    doc.HasSelection = true;
    for (const CommandNumber number : {kApplyNamespaceCommand, kImportDictionaryCommand, kNamespaceVisibilityCommand})
        EXPECT_FALSE(NamespaceImportCommandEnabled(doc, number)) << number;
    EXPECT_TRUE(DoNamespaceImportCommand(doc, kImportDictionaryCommand));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("not available"), std::string::npos);
    EXPECT_FALSE(DoNamespaceImportCommand(doc, 30));

    // With the dialog the import reads the text window and shows the report there.
    std::string shown;
    DictionaryNamespaceHooks.AskImportEntries.Replace([](TDictDoc &, bool) { return true; });
    DictionaryNamespaceHooks.TextWindowText.Replace([] { return std::string("%NAME A?\r"); });
    DictionaryNamespaceHooks.ShowReportInTextWindow.Replace([&](const std::string &report) { shown = report; });
    EXPECT_TRUE(NamespaceImportCommandEnabled(doc, kImportDictionaryCommand));
    EXPECT_FALSE(NamespaceImportCommandEnabled(doc, kImportRequirementsCommand));
    DoNamespaceImportCommand(doc, kImportDictionaryCommand);
    EXPECT_NE(shown.find("ERROR... A? INVALID ENTRY NAME."), std::string::npos) << shown;
    EXPECT_NE(boxes.last().text.find("A format error was encountered"), std::string::npos);
    ResetDictionaryNamespaceHooks();
}

TEST(DictionaryImport, EnhancedDataModelConvertsAttributeNamesAfterAsking)
{
    ScriptedMessageBoxes boxes; // the conversion question is answered Yes
    Interactive = true;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    doc.fDefaults.EnhancedDataModel = true;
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
    ScriptedMessageBoxes no({BoxAnswer::No});
    const auto stopped = importText(refused, "%NAME Order\r%COMPOSITION\rId\r%REFERENCES\rENTITY\r%NAME Later\r");
    EXPECT_TRUE(stopped->ImportCancelled);
    EXPECT_EQ(stopped->Message, 0);
    EXPECT_EQ(refused.FindEntryID("Later"), 0);
}
