/*
 * Checks the lookup tables that translate between document type codes, object kinds, mask bits,
 * message numbers and the words for them, along with a few bit and range helpers and the filling
 * of the namespace combo. Tests that compare catalogue words first require the catalogue to be
 * present; the others compare numbers or fixed texts. Several tables are not exact inverses of
 * each other, so the tests state both directions separately. The combo tests replace process-wide
 * dictionary hooks, which their fixture resets after each test.
 */
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/NamespaceCombo.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// The words of these tables come from the message catalogue, which is built into the program: a
// catalogue without them is a fault, not a reason to skip.
bool catalogueHasTerms()
{
    std::string word;
    GetMessageText(1128, word);
    return word == "DESIGN";
}

// This has to be a macro: ASSERT_TRUE returns from the function it stands in, so inside a helper
// it would not stop the test itself.
#define REQUIRE_CATALOGUE() ASSERT_TRUE(catalogueHasTerms()) << "message catalogue terms missing"

TEST(CodeTables, DocumentTypeCodes)
{
    EXPECT_EQ(DocTypeToModelName("PROJ"), "project");
    EXPECT_EQ(ModelNameToDocType("project"), "PROJ");
    // Names are matched by exact case. "Project" is not in the table, so its first four characters
    // become the code, and a shorter name such as "ab" is filled up with blanks to four.
    EXPECT_EQ(ModelNameToDocType("Project"), "Proj");
    EXPECT_EQ(ModelNameToDocType("0005"), "0005");
    EXPECT_EQ(DocTypeToModelName("0005"), "0005");
    EXPECT_EQ(DocTypeToModelName("XYZW"), "XYZW");
    EXPECT_EQ(DocTypeToModelName("clas"), "clas");
    EXPECT_EQ(ModelNameToDocType("ab"), "ab  ");
    EXPECT_EQ(ModelNameToDocType(""), "    ");
    EXPECT_EQ(ModelNameToDocType("teamrequirements"), "TRQT");

    EXPECT_EQ(ModelTypeTitle("MDIC"), "");
    EXPECT_EQ(ModelTypeTitle("MSTD"), "State Model");
    // The two directions differ: "CLAS" gives kind 5, but kind 5 gives back "MERD". A kind without
    // a type yields four blanks, not an empty string.
    EXPECT_EQ(DiagramKindOfType("CLAS"), 5);
    EXPECT_EQ(DiagramKindOfType("TEXT"), 0);
    EXPECT_EQ(TypeOfDiagramKind(5), "MERD");
    EXPECT_EQ(TypeOfDiagramKind(12), "MFRM");
    EXPECT_EQ(TypeOfDiagramKind(0), "    ");
    EXPECT_EQ(TypeOfDiagramKind(2), "    ");

    for (const char *code : {"MERD", "CLAS"})
        EXPECT_TRUE(IsDataModelType(code)) << code;
    for (const char *code : {"TEXT", "CODE", "BROW", "SPEC", "TEST"})
        EXPECT_TRUE(IsTextDocType(code)) << code;
    for (const char *code : {"MDIC", "TDIC", "MRQT", "TRQT"})
        EXPECT_TRUE(IsDictionaryDocType(code)) << code;
    EXPECT_FALSE(IsTextDocType("HTML"));
    EXPECT_FALSE(IsDictionaryDocType("PROJ"));
    EXPECT_FALSE(IsDataModelType("merd"));

    // Both dictionary codes share one term, so the word can lead back to only one of them, "MDIC".
    // Characters after the fourth are ignored, as "CLASextra" shows.
    EXPECT_EQ(DocTypeTermNumber("TDIC"), 2566);
    EXPECT_EQ(DocTypeTermNumber("MDIC"), 2566);
    EXPECT_EQ(DocTypeTermNumber("PROJ"), 314);
    EXPECT_EQ(DocTypeTermNumber("0005"), 1345);
    EXPECT_EQ(DocTypeTermNumber("CLASextra"), 1265);
}

TEST(CodeTables, DocumentTypeTerms)
{
    REQUIRE_CATALOGUE();
    EXPECT_EQ(DocTypeTermText("TDIC"), "DICTIONARY");
    EXPECT_EQ(DocTypeFromTermText("DICTIONARY"), "MDIC");
    EXPECT_EQ(DocTypeFromTermText("dictionary"), "    ");
    EXPECT_EQ(DocTypeFromTermText("RQT"), "MRQT");
    EXPECT_EQ(DocTypeTermText("0005"), "FileType0005");
    EXPECT_EQ(DocTypeFromTermText("FileType0005"), "0005");
    // A code without a word of its own reads "UNKNOWN", and that word gives four blanks rather
    // than a code when looked up.
    EXPECT_EQ(DocTypeTermText("PROJ"), "UNKNOWN");
    EXPECT_EQ(DocTypeFromTermText("UNKNOWN"), "    ");
}

TEST(CodeTables, NotationsStylesLanguages)
{
    // Numbers 8 and 25 are gaps inside the range 1 to 33, and 0 and 34 lie just outside it. All
    // four give 0, and the keyword of a gap is an empty string.
    EXPECT_EQ(NotationKeywordNumber(8), 0);
    EXPECT_EQ(NotationKeywordNumber(25), 0);
    EXPECT_EQ(NotationKeywordNumber(0), 0);
    EXPECT_EQ(NotationKeywordNumber(34), 0);
    EXPECT_EQ(NotationKeywordNumber(1), 1155);
    EXPECT_EQ(NotationKeywordNumber(20), 1253);
    EXPECT_EQ(NotationKeywordNumber(33), 1202);
    EXPECT_EQ(NotationKeyword(8), "");
    for (int m = -1; m <= 34; ++m) {
        const bool expected = (m >= 1 && m <= 5) || m == 11 || m == 12 || m == 26;
        EXPECT_EQ(IsClassNotation(std::int16_t(m)), expected) << m;
    }

    EXPECT_EQ(StateTableKindName(0), "Decision Table");
    EXPECT_EQ(StateTableKindName(4), "Shlaer/Mellor State Transition Table");
    EXPECT_EQ(StateTableKindName(6), "Multiple State Transition Matrix");
    EXPECT_EQ(StateTableKindName(7), "");
    EXPECT_EQ(StateTableKindName(-1), "");

    // Outside 1 to 22 the output string is left untouched, so a caller sees its old content and
    // not an empty string.
    std::string text = "kept";
    ClassStyleKeyword(0, text);
    EXPECT_EQ(text, "kept");
    ClassStyleKeyword(23, text);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(ClassStyleKeywordNumber(1), 1214);
    EXPECT_EQ(ClassStyleKeywordNumber(22), 1377);

    // C++ is also the answer for 0 and 12, so the name alone does not tell whether the number is a
    // class code language; the loop below shows that 12 is not.
    EXPECT_EQ(LanguageName(1), "C++");
    EXPECT_EQ(LanguageName(12), "C++");
    EXPECT_EQ(LanguageName(0), "C++");
    EXPECT_EQ(LanguageName(11), "CSharp");
    EXPECT_EQ(LanguageName(13), "REALbasic");
    for (int l = 0; l <= 14; ++l)
        EXPECT_EQ(IsClassCodeLanguage(std::int16_t(l)), l == 1 || l == 2 || l == 3 || l == 4 || l == 11 || l == 13)
            << l;
    for (int s = 0; s <= 21; ++s) {
        const bool expected = s == 1 || s == 3 || s == 5 || s == 6 || s == 7 || s == 9 || s == 10 || s == 11 || s == 12
                              || s == 17 || s == 18 || s == 20;
        EXPECT_EQ(IsTerminatorStateType(std::int16_t(s)), expected) << s;
    }
}

TEST(CodeTables, NotationAndStyleWords)
{
    REQUIRE_CATALOGUE();
    EXPECT_EQ(NotationKeyword(20), "ShlaerMellorFromDictionary");
    EXPECT_NE(NotationKeyword(20), NotationKeyword(1));
    std::string text;
    ClassStyleKeyword(17, text);
    EXPECT_EQ(text, "Interface");
}

TEST(CodeTables, EntryTypesAndMasks)
{
    // When several bits are set, one type wins. Of 0x20000000, which is type 110, and 0x40000000,
    // type 111 is returned. No bit at all, or only the top one, gives 0.
    EXPECT_EQ(ObjectKindFromFlag(0x00000801), 2);
    EXPECT_EQ(ObjectKindFromFlag(0x80000000), 0);
    EXPECT_EQ(ObjectKindFromFlag(0), 0);
    EXPECT_EQ(ObjectKindFromFlag(0x20000000 | 0x40000000), 111);
    EXPECT_EQ(ObjectKindFromFlag(0x00000800 | 0x00000004), 102);
    EXPECT_EQ(ObjectKindFlag(33), 0u);
    EXPECT_EQ(ObjectKindFlag(110), 0x20000000u);
    EXPECT_EQ(ObjectKindFlag(500), 0u);
    EXPECT_EQ(ObjectKindNameNumber(33), 315);
    EXPECT_EQ(ObjectKindNameNumber(200), 314);
    // Type 102 has the same keyword number as an invalid type, so 993 leads back to 0 and not to
    // 102.
    EXPECT_EQ(DictTypeKeywordNumber(102), 993);
    EXPECT_EQ(DictTypeKeywordNumber(-4), 993);
    EXPECT_EQ(TypeOfTermNumber(993), 0);
    EXPECT_EQ(TypeOfTermNumber(994), 103);
    EXPECT_EQ(TypeOfTermNumber(1000), 33);
    EXPECT_EQ(TypeOfTermNumber(1002), 1);
    EXPECT_EQ(TypeOfTermNumber(1151), 107);
    EXPECT_EQ(TypeOfTermNumber(5), 0);

    // Every type with a mask bit comes back from its own bit, and no two types share one.
    for (int t = 0; t <= 120; ++t) {
        const std::uint32_t flag = ObjectKindFlag(std::int16_t(t));
        if (flag) {
            EXPECT_EQ(ObjectKindFromFlag(flag), t) << t;
        }
    }

    for (int t : {102, 107, 108, 109})
        EXPECT_TRUE(IsClassLikeType(std::int16_t(t))) << t;
    EXPECT_FALSE(IsClassLikeType(110));
    EXPECT_TRUE(IsTableLikeType(13));
    EXPECT_TRUE(IsTableLikeType(110));
    EXPECT_FALSE(IsTableLikeType(102));
    // The entry versions take a mask, not a type number. Several bits may be set, and none of
    // those in 0x20001000 is class-like.
    EXPECT_TRUE(IsClassLikeEntry(0x02000000));
    EXPECT_FALSE(IsClassLikeEntry(0x20001000));
    EXPECT_TRUE(IsTableLikeEntry(0x00001000));
    EXPECT_FALSE(IsTableLikeEntry(0x1A000800));
    EXPECT_EQ(AndFlags(0xF0, 0x3C), 0x30u);
    EXPECT_EQ(OrFlags(0xF0, 0x0F), 0xFFu);
    EXPECT_EQ(XorFlags(0xFF, 0x0F), 0xF0u);

    EXPECT_FALSE(IsDataValue(111));
    EXPECT_TRUE(IsDataValue(33));
    EXPECT_TRUE(IsDataValue(99));
    // An unknown type raises an exception instead of returning false, which is the answer for 111.
    // ADD_FAILURE is reached only if the call returns normally.
    for (int t : {0, 38, 98, 100, 101, 112, -1}) {
        try {
            IsDataValue(std::int16_t(t));
            ADD_FAILURE() << "no error for type " << t;
        } catch (const MyException &e) {
            EXPECT_STREQ(e.what(), "IsDataValue has unknown type");
        }
    }
}

TEST(CodeTables, EntryTypeWords)
{
    REQUIRE_CATALOGUE();
    // Types 33 and 2 share the word "MODULE", so looking it up gives 2 and the way back to 33 is
    // lost. The lookup needs exact case.
    EXPECT_EQ(ObjectKindName(33), "MODULE");
    EXPECT_EQ(ObjectKindFromName("MODULE"), 2);
    EXPECT_EQ(ObjectKindFromName("module"), 0);
    EXPECT_EQ(ObjectKindFromName("UNKNOWN"), 0);
    EXPECT_EQ(DictTypeKeyword(102), "NoType");
}

TEST(CodeTables, SmallHelpers)
{
    // Bits are numbered from 0 at the low end. Bit 8 lies outside a byte and reads as not set.
    EXPECT_TRUE(TestByteBit(0x01, 0));
    EXPECT_FALSE(TestByteBit(0x01, 1));
    EXPECT_TRUE(TestByteBit(0x80, 7));
    EXPECT_EQ(SetByteBit(0x00, 3), 0x08);
    EXPECT_EQ(ClearByteBit(0xFF, 7), 0x7F);
    EXPECT_FALSE(TestByteBit(0xFF, 8));

    EXPECT_TRUE(IsTagStartChar('/'));
    EXPECT_TRUE(IsTagStartChar('b'));
    EXPECT_TRUE(IsTagStartChar('Z'));
    EXPECT_FALSE(IsTagStartChar('2'));
    EXPECT_FALSE(IsTagStartChar('!'));

    struct Case {
        std::int16_t v, first, second;
    };
    // The low byte is the first value and the rest the second: 1034 = 4 * 256 + 10 gives 10 and 4.
    // A value below 256 fills both. A negative one is split by its magnitude and both parts get
    // the sign.
    for (const Case &c : {Case{3, 3, 3}, Case{1034, 10, 4}, Case{256, 0, 1}, Case{-3, -3, -3}, Case{-1034, -10, -4}}) {
        std::int16_t first = 0, second = 0;
        UnpackByteRange(c.v, first, second);
        EXPECT_EQ(first, c.first) << c.v;
        EXPECT_EQ(second, c.second) << c.v;
    }

    // Two ranges are valid, 1000 to 1204 and 10000 to 10999, ends included. Any other number
    // tested below is set to 0 in place.
    for (std::int16_t icon : {1000, 1204, 10000, 10999}) {
        std::int16_t v = icon;
        ValidateIconNumber(v);
        EXPECT_EQ(v, icon);
    }
    for (std::int16_t icon : {999, 1205, 9999, 11000, 0, -1}) {
        std::int16_t v = icon;
        ValidateIconNumber(v);
        EXPECT_EQ(v, 0) << icon;
    }
}

class NamespaceComboTest : public ::testing::Test {
protected:
    // The hooks installed below capture local variables of the test by reference, so they must be
    // gone before a later test could call them.
    void TearDown() override { RuntimeDictionaryServices::Replace({}); }
};

TEST_F(NamespaceComboTest, WithoutDictionaryTheComboIsSimple)
{
    QComboBox combo;
    // The given name still appears as the current text, though it is not added to the list.
    FillNamespaceCombo(&combo, "Core");
    EXPECT_EQ(combo.currentText(), "Core");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.property("comboStyle").toString(), "simple");
}

TEST_F(NamespaceComboTest, NamespacesAreAddedAndSorted)
{
    // Only a non-null pointer is needed to mean that a dictionary exists; the hooks below ignore
    // the document they are given.
    auto *fake = reinterpret_cast<TDataDoc *>(0x1);
    bool caseSensitive = false;
    RuntimeDictionaryServices::Hooks hooks;
    hooks.currentDictionary.Replace([&] { return fake; });
    hooks.namespaceNames.Replace([](TDataDoc *) { return std::vector<std::string>{"Sales", "Core", "apps"}; });
    hooks.caseSensitive.Replace([&](TDataDoc *) { return caseSensitive; });
    RuntimeDictionaryServices::Replace(hooks);

    QComboBox combo;
    FillNamespaceCombo(&combo, "Sales");
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "apps");
    EXPECT_EQ(combo.itemText(1), "Core");
    EXPECT_EQ(combo.itemText(2), "Sales");
    EXPECT_EQ(combo.currentText(), "Sales");
    EXPECT_FALSE(combo.property("comboStyle").isValid());

    // The hook captured this variable by reference, so the change takes effect without installing
    // the hooks again. Capitals now sort before small letters, which moves "apps" from first to
    // last.
    caseSensitive = true;
    QComboBox exact;
    FillNamespaceCombo(&exact, "");
    EXPECT_EQ(exact.itemText(0), "Core");
    EXPECT_EQ(exact.itemText(2), "apps");
}

} // namespace
