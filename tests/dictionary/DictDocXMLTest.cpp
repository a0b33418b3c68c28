/*
 * Checks that a dictionary survives being written as XML and read back, and that its text
 * templates keep to their size limit in a binary block. Most tests export a document with
 * exportText, and those about damaged input change the text with edited() before reading it again.
 * A read either throws XmlConversionError, for a value it cannot convert or hold, or goes on and
 * leaves a code in LastError. That variable and CustomMessage are shared, so tests reset them
 * around the reads they examine.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/storage/TextTemplateBlock.h"
#include "platform/CodePage.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/xml/XMLNode.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The document's XML text, and the tree read back from it.
std::string exportText(TDictDoc &doc)
{
    TXMLNode tree(kXmlDocument);
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Quorvane");
    // BuildXML adds the dictionary's group beneath the node it is given, so the document node and
    // the root are made here. They are the two levels that groupOf steps down through.
    doc.BuildXML(*root);
    return tree.WriteXMLToText();
}

const TXMLNode *groupOf(const TXMLNode &tree)
{
    // ChildAt counts from 1. The path is document, root, then the DDDocument group; a text without
    // a root gives null.
    const TXMLNode *root = tree.ChildAt(1);
    return root ? root->ChildAt(1) : nullptr;
}

std::unique_ptr<TDataDoc> importText(const std::string &text)
{
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(text);
    auto doc = std::make_unique<TDataDoc>();
    // The reader starts from the same defaults as the exporting documents. If the text has no
    // group, the result is simply a dictionary with these defaults.
    doc->SetInfoDefaults();
    const TXMLNode *group = groupOf(tree);
    if (group)
        doc->ReadFromXML(const_cast<TXMLNode &>(*group));
    return doc;
}

TEST(DictionaryXML, ANewDictionaryExportsItsDefaults)
{
    TDataDoc doc;
    doc.SetInfoDefaults();
    TXMLNode tree(kXmlDocument);
    tree.ReadXMLFromText(exportText(doc));
    const TXMLNode *group = groupOf(tree);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Tag(), "DDDocument");
    const TXMLNode *defaults = group->FindChild("DDDefaults");
    ASSERT_NE(defaults, nullptr);
    // The document settings, then the data dictionary's own 130 keys.
    EXPECT_EQ(static_cast<std::size_t>(defaults->ChildCount()), DictionarySettingsKeyCount() + 130);
    EXPECT_EQ(DictionarySettingsKeyCount(), 60u);
    // Values are compared as text: booleans are written as "true" or "false", and an empty string
    // such as ListFrom still gets its element.
    struct Expect {
        const char *key;
        const char *value;
    } expected[] = {
        {"ListRange", "2"},         {"VerifyRange", "2"},       {"LevelsDeep", "50"},           {"MaxID", "10"},
        {"StartID", "0"},           {"SelectionID", "-1"},      {"ListTypes", "2147483647"},    {"WholeMatch", "true"},
        {"ConfirmDeletes", "true"}, {"CaseSensitive", "false"}, {"NamedSectionDialog", "true"}, {"ListFrom", ""}};
    for (const Expect &e : expected) {
        const TXMLNode *node = defaults->FindChild(e.key);
        ASSERT_NE(node, nullptr) << e.key;
        EXPECT_EQ(node->GetValue(), e.value) << e.key;
    }
    // The first key written is "ListRange", the last "ListNamespacePrefix".
    EXPECT_EQ(defaults->ChildAt(1)->Tag(), "ListRange");
    EXPECT_EQ(defaults->ChildAt(60)->Tag(), "ListNamespacePrefix");
    EXPECT_EQ(defaults->ChildAt(61)->Tag(), "Language");
    EXPECT_EQ(defaults->ChildAt(190)->Tag(), "DataTypeShowNamespace");
    // Empty lists are written with a Count of 0 and not left out, so a reader finds the element in
    // either case.
    for (const char *list : {"DetailTemplates", "TextTemplates", "DocumentReferences", "Entries"}) {
        const TXMLNode *node = group->FindChild(list);
        ASSERT_NE(node, nullptr) << list;
        EXPECT_EQ(node->Attribute("Count"), "0") << list;
    }
    const TXMLNode *colors = group->FindChild("DefaultColors");
    ASSERT_NE(colors, nullptr);
    // The Count attribute and the real number of Color elements have to agree.
    EXPECT_EQ(colors->Attribute("Count"), "35");
    EXPECT_EQ(colors->ChildCount(), 35);
    EXPECT_EQ(colors->ChildAt(1)->Attribute("Red"), "0");
}

TEST(DictionaryXML, AFullDictionaryRoundTripsWithoutUnexpectedData)
{
    TDataDoc doc;
    doc.SetInfoDefaults();
    doc.fState.TreeStructure = true;
    doc.fState.ListFrom = "Alpha";
    doc.fState.DefaultImportNamespace = true;
    doc.fState.MapSQLSchemaNames = true;
    doc.fState.DefaultColors[4] = 0x00336699;
    doc.fState.DetailTemplate[0].Types = 0; // not exported: the next one moves up
    doc.fState.DetailTemplate[0].Fields[0].FieldName = "Lost";
    // The first exported template, because slot 0 has no types. It comes back in slot 0, and
    // "Lost" is gone.
    doc.fState.DetailTemplate[1].Types = 0x800;
    doc.fState.DetailTemplate[1].Fields[0] = {"Owner", 40};
    // Field slot 1 is left empty on purpose. The gap closes on the way through, so "Due" returns
    // as Fields[1].
    doc.fState.DetailTemplate[1].Fields[2] = {"Due", 12};
    // The text holds markup characters and carriage returns. XML readers turn a bare carriage
    // return into a line feed, so the text comes back unchanged only if both are escaped.
    doc.SetTextTemplate(1, "Header", "line 1\rline <2> & 3\r");
    // Templates are numbered from 1 here, while the TextTemplate array starts at 0. Number 2 is
    // unused, so this one moves up to TextTemplate[1]. It is kept because it has a name, even
    // though its text is empty.
    doc.SetTextTemplate(3, "Empty", "");
    doc.fDocumentReferences = {{"orders.ERD", "MERD"}, {"flows.DFD", "MDFD"}};
    for (int i = 0; i < 40; ++i) {
        char name[16];
        // 7 and 40 share no factor, so i * 7 % 40 gives each number from 0 to 39 once, but out of
        // order: 0, 7, 14, 21, 28, 35, 2 and so on. Names are unique, and the tree is not fed in
        // sorted order.
        std::snprintf(name, sizeof name, "Item%02d", (i * 7) % 40);
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = "Definition of " + std::string(name) + "\r<tagged>\r";
        e->Composition = "^Base\r";
        e->Type = 0x1000;
    }
    // Removing an entry leaves a hole among the IDs, so the export has to cope with IDs that are
    // not consecutive.
    doc.RemoveEntry("Item05");
    doc.fDocInfo.WindowsStdTextFont = "Courier New";
    doc.fDocInfo.WindowsStdTextSize = 16;

    const std::string text = exportText(doc);
    LastError = 0;
    auto back = importText(text);
    EXPECT_EQ(LastError, 0);
    // Everything after the common document information comes back byte for byte.
    const auto body = [](const std::string &xml) { return xml.substr(xml.find("</DocumentInfo>")); };
    // Exporting the copy again compares everything that the XML carries in one step. EXPECT_TRUE
    // is used so that a mismatch does not print both texts in full.
    EXPECT_TRUE(body(exportText(*back)) == body(text));
    EXPECT_EQ(dicttest::namesInOrder(*back), dicttest::namesInOrder(doc));
    EXPECT_TRUE(back->EntryTreeIsSound());
    EXPECT_EQ(back->fState.DetailTemplate[0].Fields[0].FieldName, "Owner");
    EXPECT_EQ(back->fState.DetailTemplate[0].Fields[1].FieldName, "Due");
    EXPECT_EQ(back->fState.DetailTemplate[0].Types, 0x800);
    EXPECT_EQ(back->fState.DefaultColors[4], 0x00336699u);
    EXPECT_EQ(back->TextTemplateText(1), "line 1\rline <2> & 3\r");
    EXPECT_EQ(back->fState.TextTemplate[1].Name, "Empty");
    EXPECT_EQ(back->fState.TextTemplate[1].Len, 0);
    ASSERT_EQ(back->fDocumentReferences.size(), 2u);
    EXPECT_EQ(back->fDocumentReferences[1].FileType, "MDFD");
    EXPECT_TRUE(back->fState.DefaultImportNamespace);
    EXPECT_TRUE(back->fState.MapSQLSchemaNames);
    // The lookup uses lower case for an entry added as "Item12", so it also shows that names are
    // found regardless of case.
    EXPECT_EQ(back->EntryAt(back->FindEntryID("item12"))->Definition, "Definition of Item12\r<tagged>\r");
    EXPECT_EQ(back->fDocInfo.WindowsStdTextFont, "Courier New");
    EXPECT_EQ(back->RowHeight, 22) << "the entry list's rows follow the font read";
}

// Replaces the first occurrence of `from` in `text`.
std::string edited(std::string text, const std::string &from, const std::string &to)
{
    // A search text that is not found fails the test. Otherwise a damage case could pass while
    // reading an undamaged file.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A dictionary opened read-only is protected while it is open; its XML carries its own setting,
// and one whose file says it is protected stays so.
TEST(DictionaryXML, ProtectedIsTheDocumentsOwnNotTheReadOnlyOpenings)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        TDataDoc doc;
        doc.SetInfoDefaults();
        doc.fState.isProtected = own;
        // Sets isProtected whatever the document's own setting was, so from here on the flag alone
        // no longer tells the two apart.
        doc.ProtectDocument();
        ASSERT_TRUE(doc.fState.isProtected);
        const std::string text = exportText(doc);
        // Writing the document's own setting must not switch off the protection of the open
        // document.
        EXPECT_TRUE(doc.fState.isProtected);
        TXMLNode tree(kXmlDocument);
        tree.ReadXMLFromText(text);
        const TXMLNode *defaults = groupOf(tree)->FindChild("DDDefaults");
        ASSERT_NE(defaults, nullptr);
        ASSERT_NE(defaults->FindChild("Protected"), nullptr);
        EXPECT_EQ(defaults->FindChild("Protected")->GetBoolValue(), own);
        EXPECT_EQ(importText(text)->fState.isProtected, own);
    }
}

TEST(DictionaryXML, ABrokenTreeInTheFileIsRebuiltOverTheSameEntries)
{
    TDataDoc doc;
    doc.SetInfoDefaults();
    // This order gives a balanced tree: d at the root with ID 1, b (2) and f (3) below it, then a,
    // c, e and g as leaves.
    for (const char *name : {"d", "b", "f", "a", "c", "e", "g"})
        doc.AddEntry(name);
    const std::int32_t d = doc.FindEntryID("d");
    doc.fState.SelectionID = d;
    // Makes d the whole selection: fState.SelectionID points to it, and its own link of -1 ends
    // the chain.
    doc.EntryAt(d)->SelectionID = -1;
    const std::string text = exportText(doc);
    const std::vector<std::string> names = dicttest::namesInOrder(doc);
    // A weight is the number of entries in the subtree plus one, so the root of seven entries has
    // 8 and a leaf has 2. Including the ID makes sure that the root's weight is the one edited.
    const std::string rootLinks = "ID=\"" + std::to_string(d) + "\" Weight=\"8\"";

    // Each case breaks one rule. LeftID 2 is the root's link to b, sent out of range; the first
    // LeftID of 0 belongs to a leaf, and pointing it at the root closes a cycle; a weight of 5
    // claims four entries where there are seven; 9 is not among the IDs 1 to 7; and a count of 3
    // is too low.
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"a link out of range", edited(text, "LeftID=\"2\"", "LeftID=\"99999\"")},
        {"a cycle", edited(text, "LeftID=\"0\"", "LeftID=\"" + std::to_string(d) + "\"")},
        {"a wrong weight", edited(text, rootLinks, "ID=\"" + std::to_string(d) + "\" Weight=\"5\"")},
        {"a root that is no entry", edited(text, "<StartID>" + std::to_string(d), "<StartID>9")},
        {"a wrong count", edited(text, "<NumberOfEntries>7", "<NumberOfEntries>3")},
    };
    for (const Case &c : cases) {
        auto back = importText(c.text);
        // Whichever rule was broken, the entries are kept and linked anew in name order and the
        // count is worked out again. The selection is dropped, even where only the count was
        // wrong.
        EXPECT_TRUE(back->EntryTreeIsSound()) << c.what;
        EXPECT_EQ(dicttest::namesInOrder(*back), names) << c.what;
        EXPECT_EQ(back->fState.SelectionID, -1) << c.what;
        EXPECT_EQ(back->fState.NumberOfEntries, 7) << c.what;
    }
    // A sound file keeps its selection.
    auto kept = importText(text);
    EXPECT_EQ(kept->fState.SelectionID, d);
    // A selection chain that loops is dropped, the tree is kept.
    auto looped = importText(edited(text, "SelectionID=\"-1\"", "SelectionID=\"" + std::to_string(d) + "\""));
    // The edit made d's link point to d itself, so following the chain would never reach -1. The
    // head becomes -1 and the entry's link 0, the value of an entry that is not selected.
    EXPECT_EQ(looped->fState.SelectionID, -1);
    EXPECT_EQ(looped->EntryAt(d)->SelectionID, 0);
}

TEST(DictionaryXML, DamagedValuesAndUnknownElements)
{
    TDataDoc doc;
    doc.SetInfoDefaults();
    doc.AddEntry("one");
    doc.fDocumentReferences = {{"x.ERD", "MERD"}};
    const std::string text = exportText(doc);
    // A non-numeric attribute ends the read.
    for (const std::string &bad :
         {edited(text, "Count=\"35\"", "Count=\"35\"><Color Red=\"lots\" Green=\"0\" Blue=\"0\"/"),
          edited(text, "ID=\"1\"", "ID=\"one\""),
          edited(text, "<DocumentReferences Count=\"1\"", "<DocumentReferences Count=\"-1\"")}) {
        // The texts are still well-formed XML; only their values are bad. The first edit ends in a
        // slash so that the old tag's closing bracket completes the inserted Color element.
        TXMLNode tree(kXmlDocument);
        tree.ReadXMLFromText(bad);
        TDataDoc target;
        EXPECT_THROW(target.ReadFromXML(const_cast<TXMLNode &>(*groupOf(tree))), XmlConversionError);
    }
    // Unknown elements and keys set 2743 and the read goes on.
    LastError = 0;
    // Puts one unknown element directly in the group, ahead of the entries, and another among the
    // default keys, so both levels of the reader are covered.
    auto back = importText(edited(edited(text, "<Entries", "<Mystery>1</Mystery><Entries"), "<ListRange>",
                                  "<NoSuchKey>1</NoSuchKey><ListRange>"));
    EXPECT_EQ(LastError, 2743);
    // The entries stand after the unknown element, so finding "one" proves that the read did not
    // stop there.
    EXPECT_NE(back->FindEntryID("one"), 0);
    LastError = 0;
    // An entry whose ID is already taken is left out with 2743; one beyond the table grows it.
    auto twice = importText(
        edited(text, "</Entries>",
               "<Entry ID=\"1\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\">"
               "<Name>two</Name></Entry>"
               "<Entry ID=\"500\" Weight=\"2\" LeftID=\"0\" RightID=\"0\" SelectionID=\"0\" Type=\"0\">"
               "<Name>far</Name></Entry></Entries>"));
    // ID 1 is held by "one", so "two" is dropped and does not replace it. "far" keeps the ID 500
    // and is not renumbered. Nothing in the file links to "far", so finding it by name shows that
    // the tree was rebuilt to include it.
    EXPECT_EQ(LastError, 2743);
    EXPECT_NE(twice->FindEntryID("one"), 0);
    EXPECT_EQ(twice->FindEntryID("two"), 0);
    EXPECT_EQ(twice->FindEntryID("far"), 500);
    EXPECT_TRUE(twice->EntryTreeIsSound());
    LastError = 0;
}

TEST(TextTemplateBlock, TextsAtTheLimitAreDroppedWithOneMessage)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    // 200,000 and 49,996 characters add up to 249,996, which is still accepted. The third text
    // would bring that to 249,997 and is dropped. The total then stays where it was, so the single
    // character of the fourth is too much as well, but no second message appears.
    doc.SetTextTemplate(1, "first", std::string(200000, 'a'));
    doc.SetTextTemplate(2, "second", std::string(49996, 'b')); // brings the total to 249,996
    doc.SetTextTemplate(3, "third", "c");                      // would reach 249,997
    doc.SetTextTemplate(4, "fourth", "d");
    QByteArray bytes;
    {
        // The inner scope ends the stream and its buffer before the bytes are examined.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        BinaryStream stream(&buffer);
        WriteTemplateTexts(doc, stream);
    }
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(doc.fState.TextTemplate[2].Len, 0);
    EXPECT_EQ(doc.fState.TextTemplate[3].Len, 0);
    // The block is the accepted texts plus four bytes; the dropped ones leave nothing behind.
    EXPECT_EQ(bytes.size(), 4 + 249996);

    TDataDoc back;
    // The lengths are kept in the document's state and not in the block. They must be in place
    // before ReadTemplateTexts, which needs them to cut the block into texts: the second one
    // begins after the first 200,000 characters.
    for (int i = 0; i < 4; ++i)
        back.fState.TextTemplate[static_cast<std::size_t>(i)].Len =
            doc.fState.TextTemplate[static_cast<std::size_t>(i)].Len;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream stream(&buffer);
    ReadTemplateTexts(back, stream);
    EXPECT_EQ(back.TextTemplateText(2), std::string(49996, 'b'));
    EXPECT_EQ(back.TextTemplateText(3), "");

    // Lengths that promise more than the block holds are refused.
    TDataDoc greedy;
    // 300,000 is more than the 249,996 characters in the block, so the read throws and does not
    // run past the end.
    greedy.fState.TextTemplate[0].Len = 300000;
    QBuffer again(&bytes);
    again.open(QIODevice::ReadOnly);
    BinaryStream stream2(&again);
    EXPECT_THROW(ReadTemplateTexts(greedy, stream2), MyException);
}

} // namespace

// A name that its field cannot hold is refused whole, the field and its place named: cut, it would
// end inside a letter's reference ("...&#10") and name no file. One that fits reads back whole.
TEST(DictionaryXML, NamesLongerThanTheirFieldsAreRefusedWholeNotCut)
{
    // One row for each limited field: the wording by which the error message must name it, and how
    // to set and read it. The lambdas capture nothing, so they convert to plain function pointers.
    struct Field {
        const char *named;
        void (*set)(TDataDoc &doc, const std::string &value);
        std::string (*get)(const TDataDoc &doc);
    };
    const Field fields[] = {
        {"\"FileName\" of document reference 1",
         [](TDataDoc &doc, const std::string &value) {
             doc.fDocumentReferences = {{value, "CLAS"}};
         },
         [](const TDataDoc &doc) {
             // An empty list gives an empty string, so a lost reference shows up as a failed
             // comparison and not as an access out of range.
             return doc.fDocumentReferences.size() == 0 ? std::string() : doc.fDocumentReferences[0].FileName;
         }},
        {"\"WindowsPath\" of namespace 0",
         [](TDataDoc &doc, const std::string &value) { doc.fNamespaces[0].WindowsPath = value; },
         [](const TDataDoc &doc) { return doc.fNamespaces[0].WindowsPath; }},
    };
    // "Ї" is stored as "&#1031;": 32 of them take 224 bytes of a 225-byte field, 33 take 231.
    const auto letters = [](int count) { return platform::toCp1252(QString(count, QChar(0x0407))); };
    for (const Field &field : fields) {
        SCOPED_TRACE(field.named);
        // The two counts lie on either side of the limit: 32 letters must come back whole, and 33
        // must be refused.
        for (const int count : {32, 33}) {
            TDataDoc doc;
            doc.SetInfoDefaults();
            doc.AddEntry("one");
            field.set(doc, letters(count));
            const std::string text = exportText(doc);
            TXMLNode tree(kXmlDocument);
            tree.ReadXMLFromText(text);
            TDataDoc target;
            target.SetInfoDefaults();
            // Both are cleared before each read, so a code or message left by an earlier round
            // cannot satisfy the checks below.
            LastError = 0;
            CustomMessage.clear();
            if (count == 32) {
                target.ReadFromXML(const_cast<TXMLNode &>(*groupOf(tree)));
                EXPECT_EQ(field.get(target), letters(count));
                continue;
            }
            EXPECT_THROW(target.ReadFromXML(const_cast<TXMLNode &>(*groupOf(tree))), XmlConversionError);
            // This code says that the explanation is in CustomMessage, which must name both the
            // field and the full value, so the user can find the name that was refused.
            EXPECT_EQ(LastError, kCustomMessage);
            EXPECT_NE(CustomMessage.find(field.named), std::string::npos) << CustomMessage;
            EXPECT_NE(CustomMessage.find(letters(count)), std::string::npos) << "the whole name is shown";
            LastError = 0;
        }
    }
}
