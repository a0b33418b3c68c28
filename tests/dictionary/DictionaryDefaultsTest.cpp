/*
 * Checks the settings a new dictionary starts with and how they travel through XML. Most XML tests
 * export a factory dictionary to text, change a piece of that text, and import it into a second
 * dictionary to see what the reader made of it. The import sets the factory defaults first, so a
 * setting the text leaves out keeps its factory value. Reader complaints show up in the global
 * LastError, which tests set to 0 before the read they want to judge.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/storage/NewDictionaryDefaults.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a document node with one root element and lets the dictionary add its settings group
// beneath it. The import and the lookup helper rely on this nesting.
std::string exportText(TDataDoc &doc)
{
    TXMLNode tree(kXmlDocument);
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Quorvane");
    doc.BuildXML(*root);
    return tree.WriteXMLToText();
}

std::unique_ptr<TDataDoc> importDefaultsText(const std::string &text)
{
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(text);
    // As Document From XML does: a new dictionary, then what the file says.
    auto doc = std::make_unique<TDataDoc>();
    // Has to come before the read, which only overwrites what the text mentions.
    doc->SetNewDocumentDefaults();
    const TXMLNode *root = tree.ChildAt(1);
    // Children are counted from 1. A text without a root or without a group below it gives back a
    // plain factory dictionary.
    if (root && root->ChildAt(1))
        doc->ReadFromXML(*root->ChildAt(1));
    return doc;
}

std::unique_ptr<TDataDoc> factoryDictionary()
{
    auto doc = std::make_unique<TDataDoc>();
    doc->SetNewDocumentDefaults();
    return doc;
}

// The named element of the exported group.
const TXMLNode *exported(const TXMLNode &tree, const char *tag)
{
    // The tree must have a root with a group in it, as exportText writes. The result points into
    // the tree, so the tree has to stay alive while it is used.
    return tree.ChildAt(1)->ChildAt(1)->FindChild(tag);
}

// Changes the first occurrence only, which for a tag that repeats means the first record. A search
// text that is not found fails the test but returns the text unchanged, so the caller carries on.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(NewDictionary, HasOneNamespaceWithGenerateAccess)
{
    auto doc = factoryDictionary();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(exportText(*doc));
    const TXMLNode *namespaces = exported(tree, "Namespaces");
    ASSERT_NE(namespaces, nullptr);
    EXPECT_EQ(namespaces->Attribute("Count"), "1");
    ASSERT_EQ(namespaces->ChildCount(), 1);
    const TXMLNode *base = namespaces->ChildAt(1);
    EXPECT_EQ(base->FindChild("Name")->GetValue(), "base");
    EXPECT_EQ(base->FindChild("Access")->GetValue(), "Generate");
    EXPECT_EQ(base->FindChild("VisibleEntries")->GetValue(), "false");
    const std::string folder = base->FindChild("WindowsPath")->GetValue();
    EXPECT_EQ(folder, DefaultRootCodeFolder());
    // The suffix "MyProject" has 9 characters; a shorter folder would make the subtraction below
    // wrap around.
    ASSERT_GE(folder.size(), 9u);
    EXPECT_EQ(folder.substr(folder.size() - 9), "MyProject");
    // Record 5000 has settings of its own but is not among the exported ones, where the count is
    // 1.
    EXPECT_TRUE(doc->fNamespaces[5000].NoCode);
    EXPECT_TRUE(doc->fNamespaces[5000].VisibleEntries);
    EXPECT_FALSE(doc->fNamespaces[5000].VisibleRqts);
}

TEST(NewDictionary, DataTypesOfEachLanguage)
{
    auto doc = factoryDictionary();
    // The table has a fixed number of places, so only the filled ones are counted.
    const auto count = [&](std::int16_t code) {
        const auto &types = doc->LanguageSettings(code)->DataTypes;
        return std::count_if(types.begin(), types.end(), [](const std::string &t) { return !t.empty(); });
    };
    const LanguageSettingsRec &sql = *doc->LanguageSettings(8);
    // Forty filled places run from index 0 to 39, which puts "ROWID" in the last one. "LONG RAW"
    // stands at both 33 and 36, so the names in a table need not be unique.
    EXPECT_EQ(count(8), 40);
    EXPECT_EQ(sql.DataTypes[39], "ROWID");
    EXPECT_EQ(sql.DataTypes[33], "LONG RAW");
    EXPECT_EQ(sql.DataTypes[36], "LONG RAW");
    for (std::int16_t none : {4, 7, 10, 12})
        EXPECT_EQ(count(none), 0) << none;
    EXPECT_EQ(count(1), 19);
    EXPECT_EQ(doc->LanguageSettings(11)->DataTypes[17], "innerstruct");
    EXPECT_EQ(sql.KeyPrefix, "-- ");
    EXPECT_EQ(sql.KeySuffix, "");
    EXPECT_EQ(doc->LanguageSettings(6)->BodyFileSuffix, ".2.ada");
    EXPECT_FALSE(doc->LanguageSettings(6)->UseBrowse);
    EXPECT_EQ(doc->LanguageSettings(13)->DesignToCodeDLL, "DesignToCode.DLL");
    // Language codes run from 1 to 13. Codes on either side give null, and callers have to check
    // for it.
    EXPECT_EQ(doc->LanguageSettings(0), nullptr);
    EXPECT_EQ(doc->LanguageSettings(14), nullptr);
}

TEST(NewDictionary, TemplatesRulesAndSwitches)
{
    auto doc = factoryDictionary();
    const DDDefaultsRec &d = doc->fDefaults;
    EXPECT_EQ(d.SQLProcedureTemplate, "CREATE PROCEDURE $NAME$(<arg> in out <type>) AS\rBEGIN\r\rEND");
    // Templates in memory end their lines with a bare CR: one after AS and two after BEGIN, the
    // second of them for the empty line.
    EXPECT_EQ(std::count(d.SQLProcedureTemplate.begin(), d.SQLProcedureTemplate.end(), '\r'), 3);
    EXPECT_EQ(d.SQLTriggerTemplate, "BEGIN\r\rEND");
    EXPECT_EQ(doc->fSQLDrops[13].MatchKeywords, "JAVA SOURCE");
    EXPECT_EQ(doc->fSQLDrops[13].DropStatement, "DROP JAVA SOURCE $NAME$");
    // Index 49 is the last of the 50 places in the table.
    EXPECT_EQ(doc->fSQLDrops[49].MatchKeywords, "CREATE EXTERNLOGIN");
    EXPECT_EQ(d.BrowseByType, 0x1A000800);
    EXPECT_EQ(d.Language, 1);
    EXPECT_EQ(d.Reserved, 1);
    EXPECT_EQ(d.SQLNamesTruncate, 20);
    EXPECT_EQ(d.DiagramWhitespace, 40);
    EXPECT_TRUE(d.EnhancedDataModel);
    EXPECT_TRUE(d.ShowNamespacePath);
    EXPECT_FALSE(d.ShowDataTypesAllNamespace);
    EXPECT_EQ(d.GenCodeForNamespace, "All Namespaces");
    EXPECT_EQ(d.SchemaPrefix, "");
    EXPECT_EQ(doc->AdaPredefinedPackage, "Predefined Ada Types");
    EXPECT_TRUE(doc->AdaValidationPending);
    // Compared through PaletteColor, so the test fixes the palette place and not the colour value.
    EXPECT_EQ(doc->fState.DefaultColors[2], PaletteColor(6));
    EXPECT_EQ(doc->fState.DefaultColors[26], PaletteColor(3));
    EXPECT_EQ(doc->fState.DefaultColors[0], 0u);
}

TEST(DefaultsXML, AFactoryDictionaryRoundTrips)
{
    auto doc = factoryDictionary();
    doc->fDefaults.Directives = "#pragma once";
    // The largest signed 32-bit value, to show that no digit or bit is lost on the way through
    // text.
    doc->fDefaults.ErrTestTypes = 0x7FFFFFFF;
    doc->fDefaults.InterfaceInBody = true; // not exported
    doc->fLanguages[3].NotesTemplates = "notes";
    LastError = 0;
    const std::string text = exportText(*doc);
    auto back = importDefaultsText(text);
    EXPECT_EQ(LastError, 0);
    // The export left this switch out and the imported dictionary has it off, so it is turned off
    // here too before the records are compared whole.
    doc->fDefaults.InterfaceInBody = false;
    EXPECT_TRUE(back->fDefaults == doc->fDefaults);
    EXPECT_TRUE(back->fLanguages[3] == doc->fLanguages[3]);
    EXPECT_TRUE(back->fSQLDrops == doc->fSQLDrops);
    EXPECT_TRUE(back->fNamespaces[0] == doc->fNamespaces[0]);
    // The templates are CR LF in the file and CR again when read.
    EXPECT_NE(text.find("<SQLTriggerTemplate>BEGIN\r\n\r\nEND<"), std::string::npos);
    // The text "BEGIN\r\rEND" goes out with two CR LF pairs and comes back with two bare CRs, so
    // repeated exports do not add line ends.
    EXPECT_EQ(back->fDefaults.SQLTriggerTemplate, "BEGIN\r\rEND");
    // An older option is still read.
    auto older = importDefaultsText(replaced(text, "<Language>", "<InterfaceInBody>true</InterfaceInBody><Language>"));
    // The reader accepts this option although the export does not write it.
    EXPECT_TRUE(older->fDefaults.InterfaceInBody);
}

TEST(DefaultsXML, NamespacesAndRootPathsKeepTheirRecords)
{
    auto doc = factoryDictionary();
    doc->fNamespaces[1].Name = "one";
    doc->fNamespaces[3].Name = "three";
    doc->fNamespaces[3].Description = "third";
    SetNamespaceAccess(doc->fNamespaces[3], "ReadWrite");
    doc->fNamespaces[7].Name = "beyond"; // past NumberOfCodeFolders: not in use
    // Records 0 to 3 are now in use. Record 2 has no name but is still written, because the reader
    // goes by position; that makes a count of 4.
    doc->fDefaults.NumberOfCodeFolders = 3;
    doc->fRootPaths[0].WindowsPath = "c:\\zero";
    doc->fRootPaths[2].LinuxPath = "/two";
    const std::string text = exportText(*doc);
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(text);
    EXPECT_EQ(exported(tree, "Namespaces")->Attribute("Count"), "4");
    // Counts records 0 to 2, including the blank record 1, so that the Linux path set on record 2
    // returns to its place.
    EXPECT_EQ(exported(tree, "RootPaths")->Attribute("Count"), "3");

    auto back = importDefaultsText(text);
    EXPECT_EQ(back->fNamespaces[3].Name, "three");
    EXPECT_EQ(back->fNamespaces[3].Description, "third");
    EXPECT_TRUE(back->fNamespaces[3].ReadWrite);
    EXPECT_EQ(back->fNamespaces[2].Name, "");
    EXPECT_EQ(back->fNamespaces[7].Name, "");
    EXPECT_EQ(back->fRootPaths[2].LinuxPath, "/two");
    EXPECT_EQ(back->fRootPaths[1].WindowsPath, "");

    // A file that leaves unnamed records out still reads by position.
    const std::size_t unnamed = text.find("<Name/>");
    ASSERT_NE(unnamed, std::string::npos);
    // Searches backwards for the opening tag and then forwards for the closing one, so that the
    // whole unnamed element is cut out and the rest remains valid XML.
    const std::size_t begin = text.rfind("<Namespace>", unnamed);
    const std::size_t end = text.find("</Namespace>", unnamed) + std::string("</Namespace>").size();
    auto positional = importDefaultsText(text.substr(0, begin) + text.substr(end));
    // With the unnamed element gone, "three" is the third child and lands in record 2, although it
    // was exported from record 3.
    EXPECT_EQ(positional->fNamespaces[2].Name, "three");
}

TEST(DefaultsXML, AccessWordsAndVisibility)
{
    // Pairs each word in the file with the one the record reports afterwards. "Read" and "Write"
    // are accepted as short forms. Matching depends on case, so "generate" is as unknown as
    // "Anything", and an unknown word gives ReadOnly.
    struct Case {
        const char *word;
        const char *stored; // the access word the record then has
    } cases[] = {
        {"NoCode", "NoCode"},   {"ReadOnly", "ReadOnly"}, {"Read", "ReadOnly"},     {"ReadWrite", "ReadWrite"},
        {"Write", "ReadWrite"}, {"Generate", "Generate"}, {"generate", "ReadOnly"}, {"Anything", "ReadOnly"},
    };
    auto doc = factoryDictionary();
    const std::string text = exportText(*doc);
    for (const Case &c : cases) {
        // The export of a factory dictionary has one namespace, so the replaced word belongs to
        // record 0.
        auto back = importDefaultsText(
            replaced(text, "<Access>Generate</Access>", std::string("<Access>") + c.word + "</Access>"));
        EXPECT_EQ(NamespaceAccessWord(back->fNamespaces[0]), c.stored) << c.word;
    }
    auto visible = importDefaultsText(
        replaced(text, "<VisibleEntries>false</VisibleEntries>", "<VisibleEntries>true</VisibleEntries>"));
    EXPECT_TRUE(visible->fNamespaces[0].VisibleEntries);
    auto hidden = importDefaultsText(text);
    EXPECT_FALSE(hidden->fNamespaces[0].VisibleEntries);
}

TEST(DefaultsXML, TableReadersCountEveryChildAndStayInTheirTables)
{
    auto doc = factoryDictionary();
    const std::string text = exportText(*doc);
    // The third child is no "Language": it is passed over and the fourth is still language 4.
    const std::size_t third = [&] {
        std::size_t at = text.find("<Language Title=\"Java\"");
        return at;
    }();
    ASSERT_NE(third, std::string::npos);
    std::string stray = text;
    stray.replace(third, std::string("<Language Title=\"Java\"").size(), "<Stray Title=\"Java\"");
    // The search starts at the renamed opening tag, so the closing tag found is the one of the
    // same element. Both have to change or the XML would no longer match up.
    const std::size_t close = stray.find("</Language>", third);
    stray.replace(close, std::string("</Language>").size(), "</Stray>");
    // This suffix belongs to language 4, the element right after the stray one, and shows whether
    // the count slipped.
    stray = replaced(stray, "<ClassFileSuffix>.php</ClassFileSuffix>", "<ClassFileSuffix>.php5</ClassFileSuffix>");
    LastError = 0;
    auto back = importDefaultsText(stray);
    EXPECT_EQ(back->LanguageSettings(4)->ClassFileSuffix, ".php5");
    // A record no element names keeps its values.
    EXPECT_EQ(back->LanguageSettings(3)->ClassFileSuffix, ".java");
    // A stray child among the languages is passed over without a report, unlike the unknown key
    // further down.
    EXPECT_EQ(LastError, 0);

    // More children than a table holds: the rest is reported and left.
    std::string drops;
    // The 60 new drops go in ahead of the 50 exported ones. K0 to K49 fill the table, and K50
    // onwards, with all the exported drops, find no place.
    for (int i = 0; i < 60; ++i)
        drops += "<Drop><MatchKeywords>K" + std::to_string(i) + "</MatchKeywords></Drop>";
    std::string types;
    for (int i = 0; i < 60; ++i)
        types += "<DataType>T" + std::to_string(i) + "</DataType>";
    // The first table with a count of 19 is that of the first language, which is why the result is
    // looked up in fLanguages[0]. Its 60 new types also come before the exported ones, so T49
    // takes the last place.
    const std::string many = replaced(replaced(text, "<SQLDrops Count=\"50\">", "<SQLDrops Count=\"50\">" + drops),
                                      "<DataTypes Count=\"19\">", "<DataTypes Count=\"19\">" + types);
    LastError = 0;
    auto full = importDefaultsText(many);
    EXPECT_EQ(LastError, 2743);
    EXPECT_EQ(full->fSQLDrops[49].MatchKeywords, "K49");
    EXPECT_EQ(full->fLanguages[0].DataTypes[49], "T49");

    // A key no table knows is reported; the rest of the element is read.
    LastError = 0;
    // The unknown key stands directly before KeyPrefix, so a reader that stopped at it would leave
    // the old prefix in place.
    auto odd = importDefaultsText(
        replaced(text, "<KeyPrefix><![CDATA[/* &]]></KeyPrefix>", "<Mystery>1</Mystery><KeyPrefix>(*</KeyPrefix>"));
    EXPECT_EQ(LastError, 2743);
    EXPECT_EQ(odd->LanguageSettings(1)->KeyPrefix, "(*");
    LastError = 0;
}

TEST(DefaultsXML, DocumentSettingsInsideTheDefaults)
{
    auto doc = factoryDictionary();
    const std::string text = exportText(*doc);
    auto back = importDefaultsText(
        replaced(text, "<CaseSensitive>false</CaseSensitive>", "<CaseSensitive>true</CaseSensitive>"));
    // The switch is written among the defaults but belongs to the document state, so the reader
    // has to send it there.
    EXPECT_TRUE(back->fState.CaseSensitive);
    auto numbers = importDefaultsText(
        replaced(text, "<SQLNamesTruncate>20</SQLNamesTruncate>", "<SQLNamesTruncate>many</SQLNamesTruncate>"));
    // Text that is no number reads as 0; the factory value of 20 is not kept.
    EXPECT_EQ(numbers->fDefaults.SQLNamesTruncate, 0);
}

// Each check is asked for by its message number. The switch may live in the defaults, as for 2113,
// or in the document state, as for 2733.
TEST(DefaultsXML, VerifyChecksFollowTheirSwitches)
{
    auto doc = factoryDictionary();
    doc->fDefaults.ErrEntryNoCode = false;
    EXPECT_FALSE(doc->VerifyCheckEnabled(2113));
    doc->fDefaults.ErrEntryNoCode = true;
    EXPECT_TRUE(doc->VerifyCheckEnabled(2113));
    doc->fState.ErrEntryUndefinedNamespace = false;
    EXPECT_FALSE(doc->VerifyCheckEnabled(2733));
    doc->fState.ErrEntryUndefinedNamespace = true;
    EXPECT_TRUE(doc->VerifyCheckEnabled(2733));
    // No switch is set here for 999, and the check still counts as enabled.
    EXPECT_TRUE(doc->VerifyCheckEnabled(999));
    EXPECT_TRUE(doc->VerifyCheckEnabled(193)); // ErrUnusedEntry is on in a new dictionary
    // Off in a new dictionary, so the answer is not simply true for every number left alone here.
    EXPECT_FALSE(doc->VerifyCheckEnabled(2751));
}

} // namespace
