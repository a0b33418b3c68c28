#include "platform/CodePage.h"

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

TEST(CodePage, UnmappableCharactersBecomeTheFallback)
{
    EXPECT_EQ(platform::toCp1252(QString::fromUtf8("a\u4E2Db\U0001F600c")), "a?b?c");
    EXPECT_EQ(platform::toCp1252(QString::fromUtf8("\u4E2D"), '_'), "_");
}
