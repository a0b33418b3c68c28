/*
 * Compares the look-up by name in DocumentReferenceTable with a plain scan of the same list. One
 * test makes 3000 random changes to a table and to an ordinary vector side by side and compares
 * them after each step, so a change made to one must be made to the other too. The other test goes
 * through the dictionary document's own calls and its XML form. Both take their expected answers
 * from scanned() and their names from names().
 */
#include "DictionaryTestSupport.h"

#include "dictionary/model/DocumentReferenceTable.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/xml/XMLNode.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The place of the first reference of that name, as the plain scan of the list gives it.
std::size_t scanned(const std::vector<DocumentReference> &list, const std::string &name)
{
    // Folds just the bytes a to z. An accented letter keeps its value, so "\xe9t\xe9.erd" becomes
    // "\xe9T\xe9.ERD" and still differs from "\xc9T\xc9.ERD".
    const auto upper = [](std::string s) {
        for (char &c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return s;
    };
    // The first match wins: with "Dup.erd", "x", "DUP.ERD" in the list, "dup.ERD" gives place 0
    // and not 2.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (upper(list[i].FileName) == upper(name))
            return i;
    return DocumentReferenceTable::npos;
}

// Names that differ only in the case of a to z, or only past a to z, so that folding matters.
const std::vector<std::string> &names()
{
    // The pool is small so that random picks often repeat a name or hit one that folds alike. The
    // characters [ and { lie as far apart in ASCII as a capital and its small letter, so folding
    // that is not limited to letters would wrongly join "[x].cls" and "{x}.cls".
    static const std::vector<std::string> all = {
        "model.dfd",     "MODEL.DFD", "Model.Dfd", "src/a.cpp",  "SRC/A.CPP", "src/b.cpp", "",  "\xe9t\xe9.erd",
        "\xc9T\xc9.ERD", "[x].cls",   "{x}.cls",   "model.dfd ", "a",         "A",         "b",
    };
    return all;
}

void expectAgrees(const DocumentReferenceTable &table, const std::vector<DocumentReference> &plain,
                  const std::string &step)
{
    // The sizes must agree before the loop below may index the table by the vector's length.
    ASSERT_EQ(table.size(), plain.size()) << step;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(table[i].FileName, plain[i].FileName) << step;
        ASSERT_EQ(table[i].FileType, plain[i].FileType) << step;
    }
    // The whole pool is looked up, including names the list does not hold at the moment, so an
    // index entry left behind by a removal shows up as well.
    for (const std::string &name : names())
        ASSERT_EQ(table.Find(name), scanned(plain, name)) << step << ": " << name;
}

TEST(DocumentReferenceTable, TheIndexAgreesWithAScanAfterEveryKindOfChange)
{
    // The fixed seed repeats the same sequence in each run, so a failing step number can be
    // reached again.
    std::mt19937 random(143);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    const auto someReference = [&] {
        return DocumentReference{names()[pick(names().size())], std::string(1, char('A' + pick(4))) + "XYZ"};
    };
    DocumentReferenceTable table;
    std::vector<DocumentReference> plain;
    for (int step = 0; step < 3000; ++step) {
        std::string what;
        // Three of the ten outcomes add a reference, which lets the list grow against the steps
        // that shorten it.
        switch (pick(10)) {
        case 0:
        case 1:
        case 2: {
            const DocumentReference added = someReference();
            table.push_back(added);
            plain.push_back(added);
            what = "push_back";
            break;
        }
        case 3:
            // An empty list is skipped here and in the cases below: pick(0) would take a remainder
            // by zero, and pop_back on an empty vector is undefined.
            if (!plain.empty()) {
                const std::size_t at = pick(plain.size());
                const auto next = table.erase(table.begin() + std::ptrdiff_t(at));
                EXPECT_EQ(next - table.begin(), std::ptrdiff_t(at));
                plain.erase(plain.begin() + std::ptrdiff_t(at));
            }
            what = "erase";
            break;
        case 4:
            if (!plain.empty()) {
                const std::size_t at = pick(plain.size());
                const DocumentReference renamed = someReference();
                // A new name can free the old one for a later duplicate or become the first of its
                // kind, so one call can change the answers for two names.
                table.Set(at, renamed);
                plain[at] = renamed;
            }
            what = "Set";
            break;
        case 5:
            if (!plain.empty()) {
                table.pop_back();
                plain.pop_back();
            }
            what = "pop_back";
            break;
        case 6: {
            const std::size_t count = pick(12);
            const DocumentReference value = someReference();
            if (pick(2)) {
                // Growing appends copies of one value, so several places bear the same name and
                // the look-up must still give the first.
                table.resize(count, value);
                plain.resize(count, value);
                what = "resize";
            } else {
                table.assign(count, value);
                plain.assign(count, value);
                what = "assign";
            }
            break;
        }
        case 7: {
            std::vector<DocumentReference> whole(pick(12));
            for (DocumentReference &reference : whole)
                reference = someReference();
            // The vector copies the list before the table takes it by move; in the other order it
            // would copy a moved-from list.
            plain = whole;
            table = std::move(whole);
            what = "a whole list";
            break;
        }
        case 8: {
            // A copy and a moved table keep their own index.
            DocumentReferenceTable copy = table;
            DocumentReferenceTable moved = std::move(copy);
            // Emptying the table first means that its answers after the next line must come from
            // the copied table, not from an index it had kept.
            table = DocumentReferenceTable();
            table = moved;
            what = "copy and move";
            break;
        }
        default:
            // Clearing happens in one of eight such draws, about once in 80 steps, so that longer
            // lists get tested too; otherwise the step leaves both lists as they are.
            if (pick(8) == 0) {
                table.clear();
                plain.clear();
            }
            what = "clear";
            break;
        }
        expectAgrees(table, plain, std::to_string(step) + " " + what);
        // An ASSERT inside expectAgrees leaves that function alone, so the loop has to stop itself
        // here.
        if (HasFailure())
            return;
    }
}

// The document's own paths: adding, renaming, retyping and removing references, and reading the
// list back from the XML form; each time a look-up by name gives what the list shows.
TEST(DocumentReferenceTable, TheDictionaryFindsWhatItsListHoldsAfterEachChange)
{
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    const auto check = [&](const std::string &step) {
        for (const std::string &name : names()) {
            // The start value -1 is neither a valid number nor the 0 for not found, so a look-up
            // that sets nothing is noticed. Numbers count from 1: place 0 in the list is number 1.
            std::int32_t number = -1;
            std::string found = name, type;
            doc.FindDocumentReference(number, found, type);
            const std::size_t expected = scanned(doc.fDocumentReferences.Items(), name);
            if (expected == DocumentReferenceTable::npos) {
                EXPECT_EQ(number, 0) << step << ": " << name;
            } else {
                EXPECT_EQ(number, std::int32_t(expected + 1)) << step << ": " << name;
                EXPECT_EQ(found, doc.fDocumentReferences[expected].FileName) << step;
                EXPECT_EQ(type, doc.fDocumentReferences[expected].FileType) << step;
            }
        }
    };
    std::int32_t number = 0;
    // The names are copied into a std::string because AddDocRef may change its argument: it
    // empties the name of a reference it refuses.
    for (std::string name : {"Model.dfd", "src/a.cpp", "a", "b"}) {
        doc.AddDocRef(number, name, "MDFD");
        check("add " + name);
    }
    std::string again = "MODEL.DFD";
    doc.AddDocRef(number, again, "MDFD");
    EXPECT_TRUE(again.empty()) << "a name in another case is the same document";
    EXPECT_EQ(doc.fDocumentReferences.size(), 4u);

    // Number 2 is "src/a.cpp". Renaming it must take the old name out of the index, or the
    // AddDocRef below would refuse that name as a duplicate.
    doc.SetDocumentReference(2, "SRC/B.CPP", "CODE");
    check("rename");
    std::string moved = "src/a.cpp";
    doc.AddDocRef(number, moved, "CODE");
    EXPECT_EQ(number, 5) << "the old name is free again";
    doc.SetDocumentReference(5, "src/a.cpp", "BROW");
    check("retype");

    std::string name, type;
    number = 1;
    // The number and texts come back for the reference now at that place; after the last one is
    // removed nothing follows, and the number becomes 0.
    doc.DeleteDocumentReference(number, name, type);
    EXPECT_EQ(name, "SRC/B.CPP") << "the next reference moved up";
    check("remove the first");
    number = std::int32_t(doc.fDocumentReferences.size());
    doc.DeleteDocumentReference(number, name, type);
    EXPECT_EQ(number, 0);
    check("remove the last");

    // Read back from the XML form with two names that fold alike: the first one is found.
    TXMLNode group(kXmlElement);
    // The list is assigned directly because AddDocRef would refuse "DUP.ERD" beside "Dup.erd".
    doc.fDocumentReferences = {{"Dup.erd", "MERD"}, {"x", "TEXT"}, {"DUP.ERD", "CLAS"}};
    doc.WriteDocRefsXML(group);
    TDataDoc back;
    back.ReadDocRefsXML(*group.ChildAt(1));
    ASSERT_EQ(back.fDocumentReferences.size(), 3u);
    std::string dup = "dup.ERD";
    back.FindDocumentReference(number, dup, type);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(type, "MERD");
    number = 1;
    back.DeleteDocumentReference(number, name, type);
    dup = "dup.erd";
    back.FindDocumentReference(number, dup, type);
    EXPECT_EQ(number, 2) << "the other one of that name is found once the first has gone";
    EXPECT_EQ(type, "CLAS");
}

} // namespace
