/*
 * These tests pin down a dictionary's namespace table, the keywords of entry kinds, the key
 * markers and combo lists that follow the current dictionary, and the choice of that dictionary
 * among several open ones. The table tests use a TDataDoc on its own and read results straight
 * from fNamespaces. The others register dictionaries in the global document slots, where
 * CurrentDictionary and the Fill functions look them up. Slots and CurrentLanguage outlive a test,
 * so both fixtures reset the slots before and after the body runs, and a document must hold a slot
 * before anything that depends on the current dictionary is called.
 */
#include "AppTestSupport.h"
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/messages/MsgB.h"

#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// One namespace record as a test writes it. Its position in the list becomes its record number,
// and row 0 is the root, with an empty name and the base path.
struct Row {
    std::string name;
    std::string windowsPath;
};

// Records 0 to n-1 of the table, in use.
void setTable(TDataDoc &doc, const std::vector<Row> &rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Starting from a fresh record clears the access flags too, so a test that wants one sets
        // it after calling setTable.
        doc.fNamespaces[i] = NamespaceRec{};
        doc.fNamespaces[i].Name = rows[i].name;
        doc.fNamespaces[i].WindowsPath = rows[i].windowsPath;
    }
    // The stored number is that of the last record, not the number of records: nine rows store 8.
    // The root is therefore not counted, and the list must hold at least the root row.
    doc.fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(rows.size() - 1);
}

// A dictionary in a slot of its own, current; CurrentLanguage C/C++.
class CurrentDictionaryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slots are emptied first, as a dictionary left there by another test could otherwise be
        // taken for the current one.
        ResetDocumentSlots();
        CurrentLanguage = 1;
        // InitDocRef gives the dictionary its slot. If either assertion fails, gtest skips the
        // test body, so the tests can rely on doc being current.
        ASSERT_TRUE(doc.InitDocRef());
        ASSERT_EQ(CurrentDictionary(), &doc);
    }
    void TearDown() override
    {
        // doc is a member and is destroyed after TearDown, so the slots are cleared while it still
        // exists.
        ResetDocumentSlots();
        CurrentLanguage = 1;
    }
    TDataDoc doc;
};

} // namespace

TEST(Namespaces, FoldersResolveAbsoluteRelativeAndShared)
{
    TDataDoc doc;
    setTable(doc, {{"", "c:\\proj"},
                   {"Src", "\\src"},
                   {"Abs", "d:\\code"},
                   {"Lib", ""},
                   {"~Lib", "\\shared"},
                   {"Gone", ""},
                   {"Far", ""},
                   {"~Far", "e:\\far\\"},
                   {"Bare", "bare"}});
    EXPECT_EQ(doc.NumberOfCodeFolders(), 8);
    // "\src" is joined to the root, while "d:\code" stands alone because it has a drive. "Lib" has
    // no path and takes that of "~Lib", but "Gone" has no such partner and falls back to the root
    // folder. "bare" gets the missing separator. The results end in one backslash, also where the
    // stored path had one already, as in "e:\far\".
    const std::vector<std::pair<std::string, std::string>> cases = {{"", "c:\\proj\\"},
                                                                    {"Src", "c:\\proj\\src\\"},
                                                                    {"Abs", "d:\\code\\"},
                                                                    {"Lib", "c:\\proj\\shared\\"},
                                                                    {"~Lib", "c:\\proj\\shared\\"},
                                                                    {"Gone", "c:\\proj\\"},
                                                                    {"Far", "e:\\far\\"},
                                                                    {"bare", "c:\\proj\\bare\\"}};
    for (const auto &[name, folder] : cases)
        EXPECT_EQ(doc.GetNamespaceFolder(doc.NamespaceIndexOf(name)), folder) << name;
    // Names compare by the dictionary's case rule and are cut to 20 characters.
    EXPECT_EQ(doc.NamespaceIndexOf("SRC"), 1);
    // The flag is read at lookup time: the same query goes from record 1 to -1 without the table
    // being rebuilt.
    doc.fState.CaseSensitive = true;
    EXPECT_EQ(doc.NamespaceIndexOf("SRC"), -1);
    // The stored name has exactly 20 letters, A to T. The query has 23 and loses U, V and W before
    // the comparison, so it matches even with case counting.
    doc.fNamespaces[1].Name = "ABCDEFGHIJKLMNOPQRST";
    EXPECT_EQ(doc.NamespaceIndexOf("ABCDEFGHIJKLMNOPQRSTUVW"), 1);
    // The folder list includes the root, so it is one longer than NumberOfCodeFolders: 9 against
    // 8.
    EXPECT_EQ(doc.NamespaceFolders().size(), 9u);
}

TEST(Namespaces, AccessWordsOfBothSpellingsAndNothingWiderForUnknownWords)
{
    TDataDoc doc;
    // The root path has to be there before a record is stored, since StoreNamespaceRecord compares
    // the given path with it to make it relative.
    doc.fNamespaces[0].WindowsPath = "C:\\Proj";
    // The last three rows are the fallback. An unknown word, an empty one and a known word in the
    // wrong case give read-only, so a misspelt word does not open a namespace for writing or
    // generating.
    const std::vector<std::pair<std::string, std::int16_t>> words = {
        {"NoCode", kAccessNoCode},       {"Read", kAccessReadOnly},       {"ReadOnly", kAccessReadOnly},
        {"Write", kAccessReadWrite},     {"ReadWrite", kAccessReadWrite}, {"Generate", kAccessGenerate},
        {"Everything", kAccessReadOnly}, {"", kAccessReadOnly},           {"generate", kAccessReadOnly}};
    for (const auto &[word, access] : words) {
        // The name stays the same through the loop, so record 1 is updated in place; the count of
        // 1 checked below would otherwise be 9.
        ASSERT_TRUE(doc.StoreNamespaceRecord("Sales", "d", word, "/l", "m", "C:\\Proj\\Sales"));
        const NamespaceRec &sales = doc.fNamespaces[static_cast<std::size_t>(doc.NamespaceIndexOf("Sales"))];
        EXPECT_EQ(NamespaceRecordAccess(sales), access) << word;
        // The four flags exclude each other. Storing a new word must clear the flag left by the
        // previous round, or the sum would be 2.
        EXPECT_EQ(int(sales.NoCode) + int(sales.ReadOnly) + int(sales.ReadWrite) + int(sales.Generate), 1) << word;
    }
    // One record, its path made relative to the root and keeping its case: lowered, it would name
    // another folder wherever case counts.
    EXPECT_EQ(doc.NumberOfCodeFolders(), 1);
    EXPECT_EQ(doc.fNamespaces[1].WindowsPath, "\\Sales");
    EXPECT_EQ(doc.GetNamespaceFolder(1), "C:\\Proj\\Sales\\");
    // A Windows root matches whatever its case; any other root only as it is written.
    struct Folder {
        const char *root, *given, *stored;
    };
    // "c:\PROJ\Sales" under "C:\Proj" is cut to "\Sales". "/home/ann/code/Sales" differs in case
    // from its root and is stored whole. The separator that follows the root stays in the stored
    // path.
    for (const Folder &f :
         {Folder{"C:\\Proj", "c:\\PROJ\\Sales", "\\Sales"}, Folder{"/home/Ann/Code", "/home/Ann/Code/Sales", "/Sales"},
          Folder{"/home/Ann/Code", "/home/ann/code/Sales", "/home/ann/code/Sales"}}) {
        // A new dictionary for each case makes sure that record 1 is the one just stored.
        TDataDoc rooted;
        rooted.fNamespaces[0].WindowsPath = f.root;
        ASSERT_TRUE(rooted.StoreNamespaceRecord("Sales", "", "Generate", "", "", f.given));
        EXPECT_EQ(rooted.fNamespaces[1].WindowsPath, f.stored) << f.given;
    }

    TDDEntry *order = doc.AddEntry("Sales:Order");
    TDDEntry *plain = doc.AddEntry("Plain");
    doc.StoreNamespaceRecord("Sales", "", "Write", "", "", "");
    // The part before the colon selects the record, so "Sales:Order" gets the access of Sales.
    // "Plain" has no prefix and falls under the root, where no flag was set, which reads as
    // generate.
    EXPECT_EQ(doc.GetEntryNamespaceAccess(order->ID), kAccessReadWrite);
    EXPECT_EQ(doc.GetEntryNamespaceAccess(plain->ID), kAccessGenerate);
    // NamespaceIndexOf returns -1 for an unknown name, and that value may be passed on here: the
    // answer is false, with no record looked up.
    EXPECT_TRUE(doc.NamespaceReadOnly(-1) == false);
}

TEST(Namespaces, TheTableNeverPassesItsLimit)
{
    TDataDoc doc;
    // Counting starts at 1 because record 0 is the root. The number in a name is thus also its
    // record index, which the check on N7 below relies on.
    for (int i = 1; i < static_cast<int>(kNamespaceRecordCount); ++i)
        ASSERT_TRUE(doc.StoreNamespaceRecord("N" + std::to_string(i), "", "Generate", "", "", ""));
    EXPECT_EQ(doc.NumberOfCodeFolders(), static_cast<int>(kNamespaceRecordCount) - 1);
    // A full table refuses a new name by returning false and leaves the count alone.
    EXPECT_FALSE(doc.StoreNamespaceRecord("OneTooMany", "", "Generate", "", "", ""));
    EXPECT_EQ(doc.NumberOfCodeFolders(), static_cast<int>(kNamespaceRecordCount) - 1);
    // A namespace already there is still updated.
    EXPECT_TRUE(doc.StoreNamespaceRecord("N7", "seven", "NoCode", "", "", ""));
    EXPECT_EQ(doc.fNamespaces[7].Description, "seven");
}

TEST(Namespaces, EntryCodeFolderNamesAnUnknownNamespace)
{
    // The recorder has to exist before the lookups, as it collects the message boxes they raise.
    apptest::BoxRecorder boxes;
    TDataDoc doc;
    setTable(doc, {{"", "c:\\p"}, {"Src", "\\src"}});
    // With NoCode set, a mode read from the record can be told from generate, the value reported
    // when no record is found.
    doc.fNamespaces[1].NoCode = true;
    TDDEntry *known = doc.AddEntry("Src:Order");
    TDDEntry *unknown = doc.AddEntry("Else:Item");
    TDDEntry *plain = doc.AddEntry("Plain");
    EntryCodeFolder code = doc.GetEntryCodeFolder(known->ID);
    EXPECT_EQ(code.folder, "c:\\p\\src\\");
    EXPECT_EQ(code.mode, kAccessNoCode);
    // No prefix: the root record, whose name is empty.
    code = doc.GetEntryCodeFolder(plain->ID);
    EXPECT_EQ(code.folder, "c:\\p\\");
    EXPECT_TRUE(boxes.seen.empty());
    code = doc.GetEntryCodeFolder(unknown->ID);
    EXPECT_EQ(code.folder, "");
    // The mode does not reveal the failure, since generate is also a valid answer. A caller has to
    // recognise an unknown namespace by the empty folder.
    EXPECT_EQ(code.mode, kAccessGenerate);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NAMESPACE UNAVAILABLE"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find("Else:Item"), std::string::npos);
    EXPECT_EQ(LastError, 0);

    EXPECT_TRUE(doc.EntryInNamespace(plain->ID, ""));
    // "All Namespaces" acts as a filter that lets entries through whatever their prefix, not as
    // the name of a record.
    EXPECT_TRUE(doc.EntryInNamespace(plain->ID, "All Namespaces"));
    EXPECT_FALSE(doc.EntryInNamespace(plain->ID, "Src"));
    // Namespace names are compared without regard to case here, as CaseSensitive is left off.
    EXPECT_TRUE(doc.EntryInNamespace(known->ID, "src"));
    EXPECT_FALSE(doc.EntryInNamespace(unknown->ID, "Src"));
}

TEST(EntryKinds, KeywordsOfTheKindBits)
{
    EXPECT_EQ(EntryKindKeyword(0x1), "MODULE");
    EXPECT_EQ(EntryKindKeyword(0x800), "CLASS");
    EXPECT_EQ(EntryKindKeyword(0x40000000), "DEFINITION");
    // 0x3 has two bits set. A keyword belongs to a single bit, so a combination gives an empty
    // string, as does zero.
    EXPECT_EQ(EntryKindKeyword(0x3), "");
    EXPECT_EQ(EntryKindKeyword(0), "");
    // The round trip over bits 0 to 30 proves that each has a keyword of its own: a shared or
    // empty one would not lead back to the same bit. The unsigned type matters, as the last shift
    // gives 0x80000000, which ends the loop.
    for (std::uint32_t bit = 1; bit <= 0x40000000; bit <<= 1)
        EXPECT_EQ(EntryKindBit(EntryKindKeyword(bit)), bit);
    // Unlike entry names, keywords are matched with case, and an unknown one gives 0.
    EXPECT_EQ(EntryKindBit("module"), 0u);
}

TEST_F(CurrentDictionaryFixture, KeyPrefixSuffixAndCommentEnds)
{
    Options().KeyPrefix = "/* &";
    Options().KeySuffix = "& */";
    // CurrentLanguage counts from 1 and the array from 0, so language 1 uses fLanguages[0] and
    // language 3, further down, fLanguages[2].
    doc.fLanguages[0].KeyPrefix = "// <";
    doc.fLanguages[0].KeySuffix = ">";
    EXPECT_EQ(GetKeyPrefix("CODE"), "// <");
    EXPECT_EQ(GetKeySuffix("BROW"), ">");
    EXPECT_EQ(GetKeyPrefix("TEXT"), "/* &") << "other windows use the options";
    // The last character of the prefix "// <" belongs to the key and is dropped, which leaves the
    // plain comment start.
    EXPECT_EQ(doc.GetCommentStart(), "// ");
    const std::vector<std::pair<std::string, std::string>> ends = {
        {"", ""}, {">", ""}, {"*/", ""}, {"& */", " */"}, {"-->", " ->"}};
    for (const auto &[suffix, end] : ends) {
        doc.fLanguages[0].KeySuffix = suffix;
        EXPECT_EQ(doc.GetCommentEnd(), end) << suffix;
    }
    CurrentLanguage = 3;
    doc.fLanguages[2].KeyPrefix = "/*@";
    EXPECT_EQ(GetKeyPrefix("CODE"), "/*@");
    ResetDocumentSlots();
    EXPECT_EQ(GetKeyPrefix("CODE"), "/* &") << "no current dictionary";
}

TEST_F(CurrentDictionaryFixture, CombosListEntriesTypesAndDomains)
{
    auto add = [&](const std::string &name, std::uint32_t type) {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(type);
        return e;
    };
    add("Zeta", 0x800);
    add("Alpha", 0x1000);
    add("Unused", 0);
    TDDEntry *domainB = add("Sales:b_money", 0x400000);
    TDDEntry *domainA = add("Sales:A_code", 0x400000);
    TDDEntry *notDomain = add("Sales:Plain", 0x400000);
    TDDEntry *otherNs = add("Stock:Qty", 0x400000);
    // What makes an entry a domain is its ConstraintCode section. "Sales:Plain" has the same kind
    // bit and namespace but only a Notes section, so it must stay out of the domain combo.
    for (TDDEntry *e : {domainB, domainA, otherNs})
        SetEntrySection(doc, e->ID, "ConstraintCode", "CHECK (x > 0)", true);
    SetEntrySection(doc, notDomain->ID, "Notes", "n", true);

    QComboBox combo;
    combo.addItem("stale");
    // The mask 0x1800 joins 0x800 and 0x1000, so an entry needs just one of the bits to be listed.
    // The earlier item "stale" must be gone, and Alpha comes first although Zeta was added before
    // it.
    FillEntryNameList(0x1800, &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Alpha");
    EXPECT_EQ(combo.itemText(1), "Zeta");
    EXPECT_EQ(combo.property("comboStyle").toString(), "dropDown");
    // Seven entries exist, but "Unused" has type 0 and shares no bit with even the full mask,
    // which leaves six.
    FillEntryNameList(0x7FFFFFFF, &combo);
    EXPECT_EQ(combo.count(), 6) << "an entry without kinds is in no list";
    // An empty result also changes the combo's style property to "simple"; a filled list sets
    // "dropDown".
    FillEntryNameList(0, &combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.property("comboStyle").toString(), "simple");

    FillDomainCombo(&combo, "Sales");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Sales:A_code");
    EXPECT_EQ(combo.itemText(1), "Sales:b_money");
    FillDomainCombo(&combo, "All Namespaces");
    EXPECT_EQ(combo.count(), 3);

    doc.fLanguages[0].DataTypes[0] = "int";
    // Slots 1 and 2 stay empty and are skipped, so two items result. The long name is cut to its
    // first 20 characters.
    doc.fLanguages[0].DataTypes[3] = "a_type_name_longer_than_twenty";
    FillDataTypeCombo(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "a_type_name_longer_t");
    QMenu menu;
    std::string chosen;
    FillDataTypeMenu(&menu, [&](const std::string &type) { chosen = type; });
    ASSERT_EQ(menu.actions().size(), 2);
    menu.actions().at(0)->trigger();
    EXPECT_EQ(chosen, "int");

    ResetDocumentSlots();
    FillEntryNameList(0x7FFFFFFF, &combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.property("comboStyle").toString(), "simple");
    // Without a current dictionary the old actions are still removed. No action is created, so the
    // null callback is not called.
    FillDataTypeMenu(&menu, nullptr);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(CurrentDictionaryFixture, ReferencedDictionaryIsFoundAmongTheOpenDocuments)
{
    doc.fFilename = platform::FilePath::fromFileSystem("/p/Own.DD");
    TDDEntry *alias = doc.AddEntry("Shared");
    TDDEntry *local = doc.AddEntry("Local");
    std::int32_t own = 0;
    std::int32_t other = 0;
    std::string name = "Own.DD";
    doc.AddDocRef(own, name, "MDIC");
    name = "Other.DD";
    doc.AddDocRef(other, name, "TDIC");
    // The two references differ only in their document number. The one to Own.DD, the dictionary's
    // own file, does not count as another dictionary; the one to Other.DD does.
    doc.AddEntryReference(*alias, static_cast<std::int16_t>(other), 104, "");
    doc.AddEntryReference(*local, static_cast<std::int16_t>(own), 104, "");
    TDocument *found = nullptr;
    std::string documentName;
    EXPECT_FALSE(doc.FindReferencedDictionary(local->ID, found, documentName));
    // True means that the entry refers to another dictionary, not that this one is open. The
    // pointer may stay null, so callers have to test it before use.
    EXPECT_TRUE(doc.FindReferencedDictionary(alias->ID, found, documentName));
    EXPECT_EQ(documentName, "Other.DD");
    EXPECT_EQ(found, nullptr) << "not open";
}

namespace {

class CurrentDictionaryChoice : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
    }
    void TearDown() override
    {
        // Teardown reverses the setup: first the documents, then the slots, and the base fixture
        // last.
        dictionaries.clear();
        diagram.reset();
        ResetDocumentSlots();
        FrameFixture::TearDown();
    }
    // Opens a dictionary in a slot with a fixed activation stamp, so the order of activation
    // depends on the given numbers and not on timing. The vector owns it; since it holds pointers,
    // the returned address stays valid when further dictionaries are added.
    TDataDoc *openDictionary(const std::string &file, bool referencesFlow, std::int64_t activated)
    {
        dictionaries.push_back(std::make_unique<TDataDoc>());
        TDataDoc *d = dictionaries.back().get();
        d->IDocument();
        d->fFilename = platform::FilePath::fromFileSystem(file);
        EXPECT_TRUE(d->InitDocRef());
        if (referencesFlow) {
            // Added after the slot was taken: the slot sees the dictionary's own list.
            std::int32_t number = 0;
            std::string name = "flow.DFD";
            d->AddDocRef(number, name, "MDFD");
        }
        StampSlotActivation(d, activated);
        return d;
    }
    std::vector<std::unique_ptr<TDataDoc>> dictionaries;
    std::unique_ptr<apptest::ScriptedDocument> diagram;
};

} // namespace

TEST_F(CurrentDictionaryChoice, ReferencingDictionariesWinAndTheLatestActivatedBreaksTies)
{
    diagram = std::make_unique<apptest::ScriptedDocument>("MDFD");
    diagram->IDocument();
    diagram->fFilename = platform::FilePath::fromFileSystem("/p/Flow.DFD");
    TDataDoc *first = openDictionary("/p/a.DD", true, 100);
    TDataDoc *second = openDictionary("/p/b.DD", true, 200);
    // This one has the latest stamp, 300, but no reference to the diagram. It must lose to both
    // others for as long as one of them has such a reference.
    TDataDoc *plain = openDictionary("/p/c.DD", false, 300);

    App->SetActiveDDandRqt(diagram.get());
    // Both a and b refer to "flow.DFD", which matches "Flow.DFD" despite the case. Stamp 200 beats
    // 100, and the flag reports that there was more than one candidate.
    EXPECT_EQ(CurrentDictionary(), second);
    EXPECT_TRUE(MultipleDictionariesFlag);
    StampSlotActivation(first, 400);
    App->SetActiveDDandRqt(diagram.get());
    EXPECT_EQ(CurrentDictionary(), first);
    // A reference added to another open dictionary lands in that dictionary's own slot.
    std::int32_t added = 0;
    std::string other = "other.ERD";
    plain->AddDocRef(added, other, "MERD");
    const DocumentSlot &plainSlot = DictionarySlots[DictionarySlots.SlotOf(plain)];
    ASSERT_NE(plainSlot.references, nullptr);
    EXPECT_EQ(DocumentReferenceCount(*plainSlot.references), 1);
    EXPECT_EQ(DocumentReferenceCount(*DictionarySlots[DictionarySlots.SlotOf(first)].references), 1);

    // A reference removed from a dictionary no longer counts.
    std::int32_t number = 1;
    std::string name;
    std::string type;
    first->DeleteDocumentReference(number, name, type);
    App->SetActiveDDandRqt(diagram.get());
    EXPECT_EQ(CurrentDictionary(), second);
    // Only b still refers to the diagram, so it wins with stamp 200 against 400, and the choice is
    // no longer ambiguous.
    EXPECT_FALSE(MultipleDictionariesFlag);
    // Overwriting b's one reference leaves no dictionary that names the diagram. The stamps alone
    // decide then: 400 for a, 200 for b and 300 for c.
    second->SetDocumentReference(1, "else.DFD", "MDFD");
    App->SetActiveDDandRqt(diagram.get());
    EXPECT_EQ(CurrentDictionary(), first) << "none references it: the latest activated";
    StampSlotActivation(plain, 500);
    App->SetActiveDDandRqt(diagram.get());
    EXPECT_EQ(CurrentDictionary(), plain);
}
