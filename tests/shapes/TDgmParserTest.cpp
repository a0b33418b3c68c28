/*
 * Runs the tokenizer of the import language over short texts and compares what comes back with the
 * tokens expected. Larger sets of cases go through tokens(), which drains a TDgmParser into one
 * line of words; other tests step GetToken and PeekNextToken by hand to watch fIndex and the value
 * fields. A parser leaves the value of a token in its fields, where a later token can replace it,
 * so a value has to be taken before the next read. The last tests check the word tables and feed
 * the tokenizer a report written by a real shape.
 */
#include "ShapeTestSupport.h"

#include "shapes/base/ShapeTypes.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/importlang/TDgmParser.h"

#include <gtest/gtest.h>

namespace {

// Every token of a text with its value, as one line of words: "K900 S'x' I5 P1,2 R1,2,3,4 W1002
// Hxyz ? END".
std::string tokens(const std::string &text)
{
    TDgmParser p(text.data(), static_cast<std::int32_t>(text.size()));
    std::string out;
    // Bounds the loop, so that a tokenizer that stops advancing ends in NO-END instead of hanging
    // the test.
    for (int guard = 0; guard < 1000; ++guard) {
        const std::int16_t t = p.GetToken();
        if (!out.empty())
            out += ' ';
        switch (t) {
        case kTokenKeyword:
            out += "K" + std::to_string(p.fKeyword);
            break;
        case kTokenString:
            out += "S'" + p.fString + "'";
            break;
        case kTokenInteger:
            out += "I" + std::to_string(p.fInteger);
            break;
        case kTokenPoint:
            out += "P" + std::to_string(p.fPoint.X) + "," + std::to_string(p.fPoint.Y);
            break;
        case kTokenRectangle:
            // Printed in the order the numbers stand in the text: 1,2,3,4 means Top 1, Left 2,
            // Bottom 3, Right 4, whereas a point is X, then Y.
            out += "R" + std::to_string(p.fRectangle.Top) + "," + std::to_string(p.fRectangle.Left) + ","
                   + std::to_string(p.fRectangle.Bottom) + "," + std::to_string(p.fRectangle.Right);
            break;
        case kTokenParameter:
            out += "W" + std::to_string(p.fParameter);
            break;
        case kTokenHexText:
            out += "H" + p.fString;
            break;
        case kTokenUnknown:
            out += "?";
            break;
        case kTokenEnd:
            out += "END";
            return out;
        default:
            out += "!" + std::to_string(t);
            break;
        }
        // fIndex counts from 1, so fLen + 1 is the place just after the last character and the
        // furthest it may go.
        if (p.fIndex > p.fLen + 1)
            return out + " PAST-END";
    }
    return out + " NO-END";
}

} // namespace

TEST(TDgmParser, TokensOfTheLanguage)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // In "12, 34" the space after the comma ends the point with Y 0, while in "12 ,34" the space
    // has already ended the first number. A missing fourth number of a rectangle becomes 0, but a
    // letter turns the whole run into one unknown token. Integers wrap to 16 bits: 70000 - 65536
    // is 4464, and -32769 + 65536 is 32767. In hex texts an unpaired digit is dropped, and so is a
    // pair with a bad digit: $4G42 leaves only 42, the letter B.
    const Case cases[] = {
        // Separators, keywords and parameter words.
        {"", "END"},
        {" \r\t.,;", "END"},
        {"...Title  'say \"hi\"'\r", "K931 S'say \"hi\"' END"},
        {"DiagramType DIAGRAMTYPE diagramtype dIaGrAmTyPe", "K900 K900 K900 K900 END"},
        {"Property", "K890 END"},
        {"Caption", "W1002 END"},
        {"NoSuchWord", "? END"},
        {"\xC4mter Fill", "? K934 END"}, // the high character only separates
        // Numbers, points and rectangles.
        {"12,34", "P12,34 END"},
        {"12 34", "I12 I34 END"},
        {"12, 34", "P12,0 I34 END"},
        {"12 ,34", "I12 I34 END"},
        {"1,2,3,4", "R1,2,3,4 END"},
        {"1,2,3 4", "R1,2,3,4 END"},
        {"1,2,3", "R1,2,3,0 END"},
        {"1,2,x", "? END"},
        {"1,x", "? END"},
        {"-5", "I-5 END"},
        {"-", "I0 END"},
        {"- -", "I0 I0 END"},
        {"-3,-4", "P-3,-4 END"},
        {"12abc", "? END"},
        {"70000", "I4464 END"},
        {"-32769", "I32767 END"},
        {"1,2,3,4,5", "R1,2,3,4 I5 END"},
        // Quoted strings.
        {"\"a b\" 'c'", "S'a b' S'c' END"},
        {"\"line\rnext\"", "S'line\rnext' END"},
        {"\"open", "S'open' END"},
        {"'", "S'' END"},
        {"\"\"", "S'' END"},
        // Hex texts.
        {"$414243 ", "HABC END"},
        {"$4142 4", "HAB I4 END"},
        {"$414", "HA END"},
        {"$", "H END"},
        {"$61\r$62", "Ha Hb END"},
        {"$4G42", "HB END"},
        // One-character tokens right at the end.
        {"Fill 5", "K934 I5 END"},
        {"x 7", "? I7 END"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokens(c.text), c.expected) << "text: " << c.text;
}

// Quoted strings keep 255 characters, hex texts and words 200. The excess is read and dropped, so
// the token after it still starts in the right place.
TEST(TDgmParser, LimitsOfStringsHexTextsAndWords)
{
    const std::string longString = "\"" + std::string(300, 's') + "\" 1";
    TDgmParser p(longString.data(), std::int32_t(longString.size()));
    EXPECT_EQ(p.GetToken(), kTokenString);
    EXPECT_EQ(p.fString, std::string(255, 's'));
    EXPECT_EQ(p.GetToken(), kTokenInteger) << "the rest of the string was read and dropped";

    std::string hex = "$";
    for (int i = 0; i < 300; ++i)
        hex += "41";
    hex += " 2";
    p.Init(hex.data(), std::int32_t(hex.size()));
    EXPECT_EQ(p.GetToken(), kTokenHexText);
    EXPECT_EQ(p.fString, std::string(200, 'A'));
    EXPECT_EQ(p.GetToken(), kTokenInteger);

    const std::string word201 = std::string(201, 'w') + " 3";
    p.Init(word201.data(), std::int32_t(word201.size()));
    EXPECT_EQ(p.GetToken(), kTokenUnknown);
    EXPECT_EQ(p.fSymbol.size(), 200u);
    EXPECT_EQ(p.GetToken(), kTokenInteger);
    EXPECT_EQ(p.fInteger, 3);

    const std::string digits201 = std::string(201, '1');
    p.Init(digits201.data(), std::int32_t(digits201.size()));
    EXPECT_EQ(p.GetToken(), kTokenUnknown) << "a number longer than a word is no number";

    // 202 characters in all, yet still a point: the limit of 200 applies to each number by itself,
    // and the second is exactly at it.
    const std::string word200 = "1," + std::string(200, '2');
    p.Init(word200.data(), std::int32_t(word200.size()));
    EXPECT_EQ(p.GetToken(), kTokenPoint);
}

// Peeking reads the token and puts fIndex back, but fKeyword stays as the peeked token set it. A
// caller that still needs the earlier value must save it first.
TEST(TDgmParser, PeekLeavesThePlaceButKeepsTheValues)
{
    const std::string text = "...ObjectType  Process\r...Name  \"P\"";
    TDgmParser p(text.data(), std::int32_t(text.size()));
    EXPECT_EQ(p.PeekNextToken(), kTokenKeyword);
    EXPECT_EQ(p.fKeyword, kwObjectType);
    EXPECT_EQ(p.fIndex, 1);
    EXPECT_EQ(p.GetToken(), kTokenKeyword);
    EXPECT_EQ(p.GetToken(), kTokenParameter);
    EXPECT_EQ(p.fParameter, pwProcess);
    const std::int32_t at = p.fIndex;
    EXPECT_EQ(p.PeekNextToken(), kTokenKeyword);
    EXPECT_EQ(p.fKeyword, kwName);
    EXPECT_EQ(p.fIndex, at);
    EXPECT_EQ(p.GetToken(), kTokenKeyword);
    EXPECT_EQ(p.GetToken(), kTokenString);
    EXPECT_EQ(p.PeekNextToken(), kTokenEnd);
    EXPECT_EQ(p.GetToken(), kTokenEnd);
    EXPECT_EQ(p.GetToken(), kTokenEnd);
    p.fIndex = 1; // a new pass
    EXPECT_EQ(p.GetToken(), kTokenKeyword);
}

TEST(TDgmParser, TheTokenizerNeverReadsBeyondItsText)
{
    // The text is cut out of a larger buffer: characters after it would change the tokens.
    const std::string buffer = "\"abc\"$4142-12,34,56,78 x";
    for (std::size_t len = 0; len <= buffer.size(); ++len) {
        SCOPED_TRACE(len);
        const std::string alone = buffer.substr(0, len);
        EXPECT_EQ(tokens(std::string(buffer.data(), len)), tokens(alone));
        // This parser runs on the large buffer itself, so the characters after len are really
        // there while fIndex is checked against the shorter length.
        TDgmParser p(buffer.data(), std::int32_t(len));
        for (int i = 0; i < 20 && p.GetToken() != kTokenEnd; ++i)
            EXPECT_LE(p.fIndex, std::int32_t(len) + 1);
    }
    // A null text counts as empty, whatever length comes with it.
    TDgmParser none(nullptr, 5);
    EXPECT_EQ(none.GetToken(), kTokenEnd);
}

TEST(TDgmParser, VocabularyKeepsKeywordsBeforeParameterWords)
{
    EXPECT_EQ(LookupImportKeyword("PROPERTY"), kwProperty);
    EXPECT_EQ(LookupImportWord("PROPERTY"), pwProperty);
    EXPECT_EQ(LookupImportKeyword("HVPOSITION"), kwhvPosition);
    EXPECT_EQ(LookupImportKeyword("Title"), 0) << "the table holds upper-cased words";
    EXPECT_EQ(LookupImportWord("FILETYPE0009"), pwFileType0009);
    EXPECT_EQ(ImportTermText(kwObjectType), "ObjectType");
    EXPECT_EQ(ImportTermText(923), "") << "a number without text";
    EXPECT_EQ(ImportTermText(1378), "");
    // Every term with a text is found by its own upper-cased spelling, keywords before words.
    int found = 0;
    for (int term = kFirstImportKeyword; term <= kLastImportWord; ++term) {
        std::string upper = ImportTermText(MessageNumber(term));
        if (upper.empty())
            continue;
        for (char &c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // A parameter word may share its spelling with a keyword, as Property does. The keyword
        // then wins, as in the tokenizer, so such a word is not expected to give its own number.
        const MessageNumber keyword = LookupImportKeyword(upper);
        if (term <= kLastImportKeyword)
            EXPECT_EQ(keyword, term) << upper;
        else
            EXPECT_EQ(keyword ? keyword : LookupImportWord(upper), keyword ? keyword : term) << upper;
        ++found;
    }
    // 541 terms carry a text; adding or removing one in the vocabulary changes this sum.
    EXPECT_EQ(found, 198 + 343);
}

TEST(TDgmParser, ReadsBackWhatTheWriterWrites)
{
    FakeShapeDocument document;
    document.verbose = true;
    CurrentShapeDocumentScope scope(&document);
    auto s = NewTestShape(kStoreType, {-10, 20, 300, 40});
    s->fIdentifier = 77;
    // Each name holds one kind of quote mark, and both must come back as strings with the mark
    // intact.
    s->SetEntryName("Store \"A\"");
    s->SetDisplayName("it's");
    s->fPos = {145, 30};
    s->fColor = 0x0A0B0C;
    s->fFill = 31;
    s->fCodeLink = "c:\\x.c";
    const std::string text = CapturedReport([&] {
        s->Document();
        ReportWordLine(kwSmoothing, pwSmooth);
    });
    // The rectangle goes out top first, so Left -10 and Top 20 become 20,-10. The colour 0x0A0B0C
    // is split from the low byte up into 12, 11, 10. Links that were not set are still written, as
    // empty strings.
    EXPECT_EQ(tokens(text), "K901 W1010 K885 I77 K904 S'Store \"A\"' K905 S'it's' K902 R20,-10,40,300 K903 P145,30 "
                            "K933 I12 I11 I10 K934 I31 K834 S'c:\\x.c' K835 S'' K836 S'' K837 S'' K814 I0 K815 I0 "
                            "K908 W"
                                + std::to_string(pwSmooth) + " END");
}
