/*
 * Checks how a data dictionary turns reference lists into text and back, and how it repairs
 * entries when a document reference goes away. References cite documents by number, so each test
 * starts from a fixture with the same three document references. Error numbers arrive through the
 * shared LastError, which must be cleared before a call whose result is checked.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/document/ReferencesText.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

struct Fixture {
    Fixture()
    {
        std::int32_t number = 0;
        // The order matters: the tests rely on Flows.DFD being reference 1, Model.ERD 2 and
        // Classes.CLS 3.
        for (auto [name, type] : {std::pair{"Flows.DFD", "MDFD"}, {"Model.ERD", "MERD"}, {"Classes.CLS", "CLAS"}}) {
            std::string n = name;
            doc.AddDocRef(number, n, type);
        }
    }
    // Members are built in declaration order and destroyed in reverse, so the boxes exist for the
    // whole life of doc.
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
};

TEST(ReferencesText, LinesParseIntoReferences)
{
    Fixture f;
    struct Case {
        const char *line;
        bool ok;
        // 0 when the line names no document, as with a bare PROCESS. In refused rows id and kind
        // are fillers that are not compared.
        std::int16_t id;
        std::int16_t kind;
        MessageNumber error;
    } cases[] = {
        {"DFD(PROCESS) \"Flows.DFD\" \"Check order\"", true, 1, 9, 0},
        {"   dfd(process) 'flows.dfd' 'Check order'", true, 1, 9, 0},
        {"PROCESS", true, 0, 9, 0},
        {"DESIGN(MODULE)", false, 0, 0, 2112},
        {"DFD(PROCESS) \"Nowhere.DFD\" \"x\"", false, 0, 0, kCustomMessage},
        {"ERD(PROCESS) \"Flows.DFD\" \"x\"", false, 0, 0, kCustomMessage},
        {"DFD(WIDGET) \"Flows.DFD\" \"x\"", false, 0, 0, 83},
        {"DFD(PROCESS) \"Flows.DFD\" \"x\" trailing", false, 0, 0, 2122},
        {"DFD(PROCESS) \"Flows.DFD\" \"x\"   ", true, 1, 9, 0},
    };
    for (const Case &c : cases) {
        // A refused line leaves its number behind, which would make a following accepted line,
        // expected to give 0, fail.
        LastError = 0;
        entryrefs::EntryReference ref;
        EXPECT_EQ(f.doc.ParseReferenceLine(c.line, ref), c.ok) << c.line;
        EXPECT_EQ(LastError, c.error) << c.line;
        if (c.ok) {
            EXPECT_EQ(ref.ReferenceID, c.id) << c.line;
            EXPECT_EQ(ref.ObjectType, c.kind) << c.line;
        }
    }
    LastError = 0;
}

TEST(ReferencesText, WrittenTextParsesBackToTheSameKinds)
{
    Fixture f;
    TypedBlock list = entryrefs::NewList(5, true);
    // The name holds double quotes, so the written line must switch to single quotes around it.
    entryrefs::SetEntryReference(list, 1, {1, 9, "Check \"order\""});
    entryrefs::SetEntryReference(list, 2, {2, 13, "Customer"});
    entryrefs::SetEntryReference(list, 3, {3, 13, "Customer"});
    // With neither document nor name, only the kind's word is written: TYPE.
    entryrefs::SetEntryReference(list, 4, {0, 104, ""});
    entryrefs::SetEntryReference(list, 5, {3, 32, "run"});
    const std::string text = f.doc.ReferencesToText(list, false);
    EXPECT_EQ(text, "DFD(PROCESS) \"Flows.DFD\" 'Check \"order\"'\r"
                    "ERD(ENTITY) \"Model.ERD\" \"Customer\"\r"
                    "CLASS(CLASS) \"Classes.CLS\" \"Customer\"\r"
                    "TYPE\r"
                    "CLASS(OPERATION) \"Classes.CLS\" \"run\"\r");
    LastError = 0;
    const TypedBlock back = f.doc.TextToReferences(text, false);
    EXPECT_EQ(LastError, 89); // differing kinds across documents only warn
    ASSERT_EQ(entryrefs::Count(back, true), 5);
    // Written as kind 13, but under Classes.CLS the word CLASS reads back as 102; reference 2,
    // under Model.ERD, stays 13.
    EXPECT_EQ(entryrefs::GetEntryReference(back, 3).ObjectType, 102); // a class box on a class diagram
    EXPECT_EQ(entryrefs::GetEntryReference(back, 2).ObjectType, 13);
    EXPECT_EQ(CalculateType(back) & 0x1800, 0x1800u);
    EXPECT_EQ(CalculateType(back), CalculateType(list) | 0x800);

    // Kinds only: one line per kind for diagram documents.
    EXPECT_EQ(f.doc.ReferencesToText(list, true), "PROCESS\rENTITY\rCLASS\rTYPE\rOPERATION\r");
    EXPECT_EQ(CalculateType(TypedBlock()), 0u);
    // An empty block yields 0, but a list holding a kind without a type, here 77, throws.
    TypedBlock odd = entryrefs::NewList(1, true);
    entryrefs::SetEntryReference(odd, 1, {0, 77, ""});
    EXPECT_THROW(CalculateType(odd), MyException);
}

TEST(ReferencesText, DeletingADocumentReferenceRepairsTheEntries)
{
    Fixture f;
    TDDEntry *klass = f.doc.AddEntry("Customer");
    // One entry for each outcome: reference 1 cites the document to be deleted, 2 cites a later
    // one that must move from 3 to 2, and 3 cites an earlier one.
    klass->References = entryrefs::NewList(3, true);
    entryrefs::SetEntryReference(klass->References, 1, {2, 102, "Customer"});
    entryrefs::SetEntryReference(klass->References, 2, {3, 102, "Customer"});
    entryrefs::SetEntryReference(klass->References, 3, {1, 12, "orders"});
    klass->Type = static_cast<std::int32_t>(CalculateType(klass->References));
    std::int32_t number = 2;
    std::string name, type;
    f.doc.DeleteDocumentReference(number, name, type);
    // The name handed back belongs to the reference that has moved up into number 2, not to the
    // deleted Model.ERD.
    EXPECT_EQ(name, "Classes.CLS");
    EXPECT_EQ(f.doc.fDocumentReferences.size(), 2u);
    ASSERT_EQ(entryrefs::Count(klass->References, true), 3);
    EXPECT_EQ(entryrefs::GetEntryReference(klass->References, 1).ReferenceID, 0); // kept without document
    EXPECT_EQ(entryrefs::GetEntryReference(klass->References, 2).ReferenceID, 2);
    EXPECT_EQ(klass->Type & 0x800, 0x800);

    // A type change of a reference in use is refused and undone.
    std::string newType = "MDFD";
    EXPECT_FALSE(f.doc.CheckDocRefTypeChange(2, "CLAS", newType));
    EXPECT_EQ(newType, "CLAS");
    EXPECT_EQ(LastError, 2092);
    // Reference 2 is still cited by the entry, yet this change passes, so the refusal depends on
    // the new type as well as on use.
    newType = "MERD";
    EXPECT_TRUE(f.doc.CheckDocRefTypeChange(2, "CLAS", newType));
    LastError = 0;
}

} // namespace
