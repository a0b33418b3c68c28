#include "platform/CodePage.h"
#include "platform/CharacterReferences.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::toCp1252(platform::fromCp1252(all)), all);
}

TEST(CodePage, HighRangeUsesWindowsCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, u'\u20AC'}, {0x85, u'\u2026'}, {0x92, u'\u2019'}, {0x9F, u'\u0178'},
        {0xE9, u'\u00E9'}, {0x81, u'\u0081'}, {0x41, u'A'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(platform::unicodeToCp1252(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(CodePage, UnmappableCharactersBecomeTheFallbackInPlainText)
{
    EXPECT_EQ(platform::toCp1252Plain(QString::fromUtf8("a\u4E2Db\U0001F600c")), "a?b?c");
    EXPECT_EQ(platform::toCp1252Plain(QString::fromUtf8("\u4E2D"), '_'), "_");
    EXPECT_EQ(platform::fromCp1252Plain("&#1050;"), QStringLiteral("&#1050;"));
}

TEST(CodePage, UserTextBeyondTheCodePageIsKeptAsReferences)
{
    struct Case {
        const char *typed; // UTF-8
        std::string stored;
    };
    const Case cases[] = {
        {"\u041a\u0438\u0457\u0432", "&#1050;&#1080;&#1111;&#1074;"},
        {"\u041f\u0440\u0438\u0432\u0435\u0442 \u4f60\u597d",
         "&#1055;&#1088;&#1080;&#1074;&#1077;&#1090; &#20320;&#22909;"},
        {"ok \U0001F600!", "ok &#128512;!"},
        {"Gr\u00f6\u00dfe \u20ac5", "Gr\xf6\xdf"
                                    "e \x80"
                                    "5"},
        // Literal text that looks like a reference keeps its meaning.
        {"&#1050;", "&#38;#1050;"},
        {"&#38;#1050;", "&#38;#38;#1050;"},
        {"&#38;#", "&#38;#38;#"},
        {"&#65; &#169; &amp; &#x41A; &#01050; &#", "&#65; &#169; &amp; &#x41A; &#01050; &#"},
        {"&\u041a", "&&#1050;"},
        {"&#38;\u041a", "&#38;&#1050;"},
        {"&#38;&#1050;", "&#38;&#38;#1050;"},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(platform::toCp1252(typed), c.stored) << c.typed;
        EXPECT_EQ(platform::fromCp1252(c.stored), typed) << c.typed;
    }
}

TEST(CodePage, OldBytesReadAsBefore)
{
    // Text stored before references existed: references to characters the code page has, other
    // entities and malformed ones are plain text.
    for (const char *old : {"&#65;", "&#255;", "&#128;", "a&b", "&#;", "&#99999999;", "&#55296;", "&#1050", "&#38;x"})
        EXPECT_EQ(platform::fromCp1252(old), platform::fromCp1252Plain(old)) << old;
}

TEST(CodePage, ReferencesAreFoundAndNeverCut)
{
    const std::string text = "ab&#1050;cd&#38;#x";
    EXPECT_EQ(platform::cp1252ReferenceAt(text, 2), 7u);
    EXPECT_EQ(platform::cp1252ReferenceAt(text, 11), 5u);
    EXPECT_EQ(platform::cp1252ReferenceAt(text, 0), 0u);
    EXPECT_EQ(platform::cp1252ReferenceAt("&#65;", 0), 0u);
    EXPECT_EQ(platform::cp1252FitLength(text, 100), text.size());
    EXPECT_EQ(platform::cp1252FitLength(text, 5), 2u);
    EXPECT_EQ(platform::cp1252FitLength(text, 9), 9u);
    EXPECT_EQ(platform::cp1252FitLength(text, 2), 2u);
    EXPECT_EQ(platform::cp1252FitLength(text, 13), 11u);
    EXPECT_EQ(platform::cutCp1252(text, 8), "ab");
    EXPECT_EQ(platform::cutCp1252(text, 9), "ab&#1050;");
    // A 255-byte field of Cyrillic text ends on a whole letter.
    const std::string cyrillic = platform::toCp1252(QString(60, QChar(0x041a)));
    const std::string cut = platform::cutCp1252(cyrillic, 255);
    EXPECT_EQ(cut.size(), 252u);
    EXPECT_EQ(platform::fromCp1252(cut), QString(36, QChar(0x041a)));
    EXPECT_FALSE(platform::holdsOnlyCp1252(QString::fromUtf8("Gr\u00f6\u00dfe \u041a")));
    EXPECT_TRUE(platform::holdsOnlyCp1252(QString::fromUtf8("Gr\u00f6\u00dfe \u20ac")));
    EXPECT_EQ(platform::charactersBeyondCp1252(QString::fromUtf8("\u00e9\u041a\u4e2d\u041a\U0001F600")),
              QString::fromUtf8("\u041a\u4e2d\U0001F600"));
}

TEST(CodePage, AnyMixOfReferenceLikeTextRoundTrips)
{
    // Every string over the characters that make up references and escapes, up to length 6: what
    // is typed is what comes back, however its "&", "#" and digits fall.
    const QString alphabet = QString::fromUtf8("&#38;1\u041a");
    const qsizetype k = alphabet.size();
    for (int length = 1; length <= 6; ++length) {
        qsizetype total = 1;
        for (int i = 0; i < length; ++i)
            total *= k;
        for (qsizetype n = 0; n < total; ++n) {
            QString typed;
            for (qsizetype rest = n, i = 0; i < length; ++i, rest /= k)
                typed += alphabet.at(rest % k);
            ASSERT_EQ(platform::fromCp1252(platform::toCp1252(typed)), typed) << typed.toStdString();
        }
    }
    // "&#38;#1050;" and its kin need more than six characters.
    for (const char *typed : {"&#38;#38;#1050;", "&#1050;&#1050;", "&&#38;#1050;;", "&#38;#38;#38;#"})
        EXPECT_EQ(platform::fromCp1252(platform::toCp1252(QString::fromUtf8(typed))), QString::fromUtf8(typed));
}

// What stored bytes read as comes back unchanged when it is stored again: a reference to a letter
// beyond the code page reads as that letter (by design, not a fault) and is written back as the same
// reference; bytes in a form the writer never makes ("&#38;#704" without its ";") are written in the
// writer's form and read the same. (The stored-paths fuzz target once asked instead that no letter
// beyond the code page come back.)
TEST(CodePage, StoredTextComesBackWholeWhenStoredAgain)
{
    const std::string stored[] = {
        std::string(21, '\xb8') + "&#704;",
        std::string(21, '\xb8') + "&&#38;#704",
        "C&M2e//+",
        "&#38;#704;&#704;\x80\x81&#169;&#0704;&#99999999;&#1114111;",
        "&#55296;&#38;&&#;&#1;",
    };
    for (const std::string &bytes : stored) {
        const QString text = platform::fromCp1252(bytes);
        EXPECT_EQ(platform::fromCp1252(platform::toCp1252(text)), text) << bytes;
    }
    // The writer's own form comes back byte for byte.
    for (const char *bytes : {"&#704;", "&#38;#704;", "K&#1050;\xe9"})
        EXPECT_EQ(platform::toCp1252(platform::fromCp1252(bytes)), bytes);
    EXPECT_EQ(platform::fromCp1252("&#704;"), QString(QChar(0x2C0)));
}
