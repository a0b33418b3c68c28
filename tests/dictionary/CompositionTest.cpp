/*
 * Tests the composition notation from single tokens up to the dictionary entries made from it.
 * ParseComposition returns its own error number and puts it in LastError only when none is
 * pending, so tests reset the message globals first. Without a document it just checks the text
 * and collects names; with one, and with the offer switched on, names that have no entry are put
 * into a single question after an error-free parse. Accepted names become entries whose kind
 * follows from their marks. The last test covers the parsed names cached on an entry.
 */
#include "DictionaryTestSupport.h"

#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/CompositionToken.h"
#include "dictionary/document/ReferencesText.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Names are expected in order of first appearance, with each mark as an item of its own before the
// name it belongs to.
struct CompositionCase {
    const char *text;
    MessageNumber error;
    Names names; // checked when the text parses
};

class CompositionNotation : public ::testing::TestWithParam<CompositionCase> {};

TEST_P(CompositionNotation, ParsesOrGivesItsError)
{
    const CompositionCase &c = GetParam();
    // An error left by an earlier case would stay in LastError and spoil the second comparison.
    ResetMessageGlobals();
    Names names;
    EXPECT_EQ(ParseComposition(nullptr, c.text, &names), c.error) << c.text;
    EXPECT_EQ(LastError, c.error);
    if (c.error == 0) {
        EXPECT_EQ(names, c.names) << c.text;
    }
}

// One character over the longest name accepted; substr(1) of it gives exactly 200.
const std::string kLongName(201, 'n');

// Near pairs show where the errors part. "A + " ends in a space and gives 69, while "A +" ends
// right after the sign and gives 70. "[ A ]" is refused because a choice needs two names, but "( A
// )" is fine. "A + a" yields one name, since case is ignored and the first spelling stays. Text in
// angle brackets is skipped, and an unclosed comment runs to the end. A # may end the text after a
// plus, but "A # B" gives 71.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositionNotation,
    ::testing::Values(
        CompositionCase{"A + B + C", 0, {"A", "B", "C"}}, CompositionCase{"A + + B", 69, {}},
        CompositionCase{"A + ", 69, {}}, CompositionCase{"A +", 70, {}}, CompositionCase{"{ A }", 0, {"A"}},
        CompositionCase{"{ A", 64, {}}, CompositionCase{"{ A + B", 64, {}}, CompositionCase{"{ A +", 70, {}},
        CompositionCase{"[ A | B | C ]", 0, {"A", "B", "C"}}, CompositionCase{"[ A ]", 65, {}},
        CompositionCase{"[ A | B", 70, {}}, CompositionCase{"[ A | B C ]", 66, {}}, CompositionCase{"[ A |", 70, {}},
        CompositionCase{"( A , B )", 0, {"A", "B"}}, CompositionCase{"( A )", 0, {"A"}},
        CompositionCase{"( A ; B )", 88, {}}, CompositionCase{"( A ,", 70, {}}, CompositionCase{"( A B )", 68, {}},
        CompositionCase{"* @ Key + Name", 0, {"*", "@", "Key", "Name"}}, CompositionCase{"@*Key", 0, {"@", "*", "Key"}},
        CompositionCase{"* + A", 232, {}}, CompositionCase{"@ + A", 233, {}}, CompositionCase{"^ + A", 480, {}},
        CompositionCase{"^Base + !Face + &Peer + X", 0, {"^", "Base", "!", "Face", "&", "Peer", "X"}},
        // A class named again keeps only its first listing, without a second mark.
        CompositionCase{"A + ^A", 0, {"A"}},
        // So does an attribute: its marks never stand before another name.
        CompositionCase{"*K + *K + X", 0, {"*", "K", "X"}}, CompositionCase{"A <the first> + B", 0, {"A", "B"}},
        CompositionCase{"<all comment", 0, {}}, CompositionCase{"A B", 71, {}}, CompositionCase{"A + # ", 0, {"A"}},
        CompositionCase{"A # B", 71, {}}, CompositionCase{"A + a", 0, {"A"}},
        CompositionCase{"A +\r\nB\r", 0, {"A", "B"}}, CompositionCase{"} A", 88, {}},
        CompositionCase{"Sales:Order'Date + x$y-z.w~1", 0, {"Sales:Order'Date", "x$y-z.w~1"}}));

TEST(CompositionNotation, NamesOfTwoHundredAndTwoHundredAndOneCharacters)
{
    ResetMessageGlobals();
    Names names;
    EXPECT_EQ(ParseComposition(nullptr, kLongName, &names), 88);
    // The limit also holds for a name that is not the first.
    EXPECT_EQ(ParseComposition(nullptr, "A + " + kLongName, &names), 88);
    LastError = 0;
    EXPECT_EQ(ParseComposition(nullptr, kLongName.substr(1), &names), 0);
    EXPECT_EQ(names, Names{kLongName.substr(1)});
}

TEST(CompositionNotation, AnErrorAlreadyPendingStays)
{
    ResetMessageGlobals();
    // Stands for an error raised earlier. The caller still gets 71 as the return value, but the
    // pending number is not overwritten.
    LastError = 55;
    Names names;
    EXPECT_EQ(ParseComposition(nullptr, "A B", &names), 71);
    EXPECT_EQ(LastError, 55);
}

TEST(CompositionNotation, DeepNestingIsAnErrorNotACrash)
{
    ResetMessageGlobals();
    std::string text;
    // Leaves 100000 braces open. A parser that recursed for each one without a bound would exhaust
    // the stack; here the nesting limit answers with 88 before the missing closing braces matter.
    for (int i = 0; i < 100000; ++i)
        text += "{ ";
    EXPECT_EQ(ParseComposition(nullptr, text, nullptr), 88);
    // Within the bound, nesting parses.
    std::string nested = "A";
    // One level fewer than the limit, with every brace closed, so this text must still parse.
    for (int i = 0; i < kMaxCompositionNesting - 1; ++i)
        nested = "{ " + nested + " }";
    LastError = 0;
    EXPECT_EQ(ParseComposition(nullptr, nested, nullptr), 0);
}

TEST(CompositionToken, LenientAndStrictNames)
{
    // In strict mode the semicolon ends the name, so the first read gives "Na" and the second
    // stops on the semicolon with 88.
    CompositionToken strict("Na;me");
    GetCompositionToken(strict, true);
    EXPECT_EQ(strict.Code, comptoken::Name);
    EXPECT_EQ(strict.Name, "Na");
    GetCompositionToken(strict, true);
    EXPECT_EQ(strict.Error, 88);
    // Clearing the error lets reading go on behind the bad character.
    strict.Error = 0;
    GetCompositionToken(strict, true);
    EXPECT_EQ(strict.Name, "me");
    EXPECT_TRUE(strict.Exhausted());
    // Reading past the end gives 70, the number a composition gets when it breaks off after a
    // plus.
    GetCompositionToken(strict, true);
    EXPECT_EQ(strict.Error, 70);

    const std::string lenientText = "Na;me>" + std::string(300, 'x') + " + B";
    CompositionToken lenient(lenientText);
    GetCompositionToken(lenient, false);
    // Lenient mode keeps the semicolon and the angle bracket in the name. It holds 201 characters,
    // the 6 of "Na;me>" and 195 of the x's, and the other 105 are skipped without an error, so the
    // next token is the plus.
    EXPECT_EQ(lenient.Name, "Na;me>" + std::string(195, 'x'));
    EXPECT_EQ(lenient.Error, 0);
    GetCompositionToken(lenient, false);
    EXPECT_EQ(lenient.Code, comptoken::Plus);
}

// Starts with one existing entry, Known, so the tests can tell defined names from undefined ones.
class UndefinedEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageGlobals();
        doc.AddEntry("Known");
    }
    TDataDoc doc;
};

TEST_F(UndefinedEntries, OnlyClassNamesAreOfferedUnlessAttributesArePreferred)
{
    {
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        // Base is offered because it carries a class mark. X is undefined too, but has no mark and
        // is passed over, and Known already exists.
        EXPECT_EQ(ParseComposition(&doc, "^Base + X + Known", nullptr, true, 0), 0);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_NE(boxes.last().text.find("entries... Base"), std::string::npos);
        EXPECT_EQ(boxes.last().text.find("X"), std::string::npos);
        EXPECT_EQ(doc.FindEntryID("Base"), 0); // declined: nothing made
    }
    // From here on unmarked names such as X are offered as well.
    doc.fDefaults.PreferAttributeEntries = true;
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    // Filled beforehand so that the emptying can be seen.
    Names names{"left over"};
    EXPECT_EQ(ParseComposition(&doc, "^Base + X + Known + !Face", &names, true, 105), 0);
    EXPECT_TRUE(names.empty()); // offering frees the list
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("entries... Base, X, Face"), std::string::npos);
    // The class marks turn the created attribute's reference into a class or interface one.
    const TDDEntry *base = doc.EntryAt(doc.FindEntryID("Base"));
    const TDDEntry *x = doc.EntryAt(doc.FindEntryID("X"));
    const TDDEntry *face = doc.EntryAt(doc.FindEntryID("Face"));
    ASSERT_TRUE(base && x && face);
    EXPECT_EQ(entryrefs::Count(base->References, true), 1);
    EXPECT_EQ(entryrefs::GetEntryReference(base->References, 1).ObjectType, 102);
    EXPECT_EQ(static_cast<std::uint32_t>(base->Type), entrykind::Class);
    // X has no mark, so it keeps the 105 passed to the parse, while ^ gave Base 102 and ! gives
    // Face 107.
    EXPECT_EQ(entryrefs::GetEntryReference(x->References, 1).ObjectType, 105);
    EXPECT_EQ(static_cast<std::uint32_t>(x->Type), entrykind::Attribute);
    EXPECT_EQ(entryrefs::GetEntryReference(face->References, 1).ObjectType, 107);
    EXPECT_EQ(LastError, 0);
}

TEST_F(UndefinedEntries, AParseErrorAsksNothing)
{
    ScriptedMessageBoxes boxes;
    // Base was read before the error at the end of the text, yet nothing is asked and no entry is
    // made.
    EXPECT_EQ(ParseComposition(&doc, "^Base + ", nullptr, true, 0), 69);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(doc.FindEntryID("Base"), 0);
}

TEST_F(UndefinedEntries, TheQuestionStopsListingPastTwoHundredAndTenCharacters)
{
    std::string text;
    Names undefined;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "Class" + std::to_string(i);
        // Builds "^Class0 + ^Class1" and so on; the marks make each name one that is offered.
        text += (i ? " + ^" : "^") + name;
        undefined.push_back(name);
    }
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    ParseComposition(&doc, text, nullptr, true, 0);
    ASSERT_EQ(boxes.count(), 1u);
    const std::string asked = boxes.last().text;
    EXPECT_EQ(asked, UndefinedNamesQuestion(271, undefined));
    // 210 characters plus the three closing dots.
    ASSERT_GT(asked.size(), 213u);
    EXPECT_EQ(asked.substr(asked.size() - 3), "...");
    // Names go in while the text is at most 210 long, so the text without "..." passes 210 by at
    // most one name and its separator.
    const std::string listed = asked.substr(0, asked.size() - 3);
    // The 2 is the comma and space, the 7 the length of the longest names, such as Class39.
    EXPECT_LE(listed.size(), 210u + 2 + 7);
    // With separators the 40 names would take about 350 characters (10 times 8 plus 30 times 9),
    // so the last cannot fit.
    EXPECT_EQ(listed.find("Class39"), std::string::npos);

    const std::string shortQuestion = UndefinedNamesQuestion(271, {"A", "B"});
    // A short list is given in full and has no dots after the last name.
    EXPECT_EQ(shortQuestion.substr(shortQuestion.size() - 8), "... A, B");
}

TEST_F(UndefinedEntries, CreatedEntriesKeepTheCurrentEntryAndGetTheTemplate)
{
    // Gives the document a loaded entry, which creating others must leave in place.
    doc.CurrentEntryID = doc.FindEntryID("Known");
    doc.CurrentEntryKey = "KNOWN";
    doc.fState.PasteTemplate = true;
    doc.SetTextTemplate(1, "Header", "About this entry");
    // Known is a duplicate in the middle of the list; Op after it must still be created. Reference
    // type 103 makes the new entries operations.
    CreateUndefinedEntries(doc, {"Made", "Known", "Op"}, 103);
    const TDDEntry *made = doc.EntryAt(doc.FindEntryID("Made"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Definition, "About this entry");
    EXPECT_EQ(static_cast<std::uint32_t>(made->Type), entrykind::Operation);
    EXPECT_NE(doc.FindEntryID("Op"), 0);
    EXPECT_EQ(doc.CurrentEntryID, doc.FindEntryID("Known"));
    EXPECT_EQ(doc.CurrentEntryKey, "KNOWN");
    EXPECT_EQ(LastError, 0); // the duplicate's message is not left behind
}

TEST_F(UndefinedEntries, CachedNamesAreParsedOnceUntilTheCompositionChanges)
{
    TDDEntry *e = doc.AddEntry("Order");
    e->Composition = "*Id + Total";
    EXPECT_EQ(CachedCompositionNames(doc, *e), (Names{"*", "Id", "Total"}));
    EXPECT_TRUE(e->CompositionNamesValid());
    e->Composition = "Other";
    // Assigning Composition does not touch the cache, so the old names come back. Code that
    // changes the field has to call DropCompositionNames afterwards.
    EXPECT_EQ(CachedCompositionNames(doc, *e), (Names{"*", "Id", "Total"}));
    e->DropCompositionNames();
    EXPECT_EQ(CachedCompositionNames(doc, *e), (Names{"Other"}));
}

} // namespace
