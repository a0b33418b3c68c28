/*
 * Checks the text codecs of the help storage: hexadecimal bytes and UTF-16 texts, integers, digit
 * strings with packed runs, and pictures as pixel strings. Tables of fixed cases pin results and
 * faults; random texts go both to the decoders and to plain ones written here, which must agree.
 * The parts build on one another: a pixel string is hexadecimal with packed runs, so a picture can
 * fail with the faults of ExpandRuns as well as its own. PackRuns, ExpandRuns and
 * PixelStringToBitmap change the caller's string, so the tests check what is left in it. Fixed
 * seeds make a failing round repeatable.
 */
#include "help/storage/HelpCodecs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace helpfilecodecstest {

using tbnl::PixelStringFault;

TEST(HelpFileHex, BytesAndDigits)
{
    const unsigned char bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    EXPECT_EQ(tbnl::HexEncode(bytes, 4), "000FA5FF");
    EXPECT_EQ(tbnl::HexEncode(bytes, 0), "");
    unsigned char back[4] = {};
    // The count is in bytes, not digits: 4 bytes take the 8 digits of the text.
    ASSERT_TRUE(tbnl::HexDecode("000FA5FF", 4, back));
    EXPECT_EQ(0, std::memcmp(back, bytes, 4));
    ASSERT_TRUE(tbnl::HexDecode("000fa5ff", 4, back)) << "small letters are digits too";
    EXPECT_EQ(back[2], 0xA5);

    // A short text or a character that is no digit writes nothing.
    unsigned char untouched[2] = {7, 7};
    // Two bytes need four digits and only three are there.
    EXPECT_FALSE(tbnl::HexDecode("000", 2, untouched));
    EXPECT_FALSE(tbnl::HexDecode("0G00", 2, untouched));
    EXPECT_FALSE(tbnl::HexDecode("0[00", 2, untouched));
    // "000" begins with a good pair, so a decoder that stored bytes before checking the length
    // would leave 0 here instead of 7.
    EXPECT_EQ(untouched[0], 7);

    EXPECT_EQ(tbnl::HexDigit(0), '0');
    EXPECT_EQ(tbnl::HexDigit(10), 'A');
    EXPECT_EQ(tbnl::HexDigit(15), 'F');
    EXPECT_EQ(tbnl::HexDigitValue('F'), 15);
    EXPECT_EQ(tbnl::HexDigitValue('G'), -1);
    // Where char is signed this character is negative, so a table lookup has to go through
    // unsigned char first.
    EXPECT_EQ(tbnl::HexDigitValue('\xFF'), -1);
}

TEST(HelpFileHex, UnicodeTextsAsCodeUnitsLowByteFirst)
{
    struct Case {
        QString text;
        std::string hex;
    };
    // Each code unit gives four digits, low byte first: U+20AC becomes AC20. U+1F600 is the pair
    // D83D DE00 and so becomes 3DD800DE. The text holding only U+0000 must give "0000", so the
    // length comes from the string and not from a terminator.
    const Case cases[] = {
        {QString(), ""},
        {QStringLiteral("A"), "4100"},
        {QStringLiteral("AB"), "41004200"},
        {QStringLiteral("\u00e9\u20ac"), "E900AC20"},
        {QString::fromUtf16(u"\U0001F600"), "3DD800DE"}, // a pair of surrogates, unit by unit
        {QString(QChar(0)), "0000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tbnl::WideToHex(c.text), c.hex) << c.text.toStdString();
        QString back;
        ASSERT_TRUE(tbnl::HexToWide(c.hex, back)) << c.hex;
        EXPECT_EQ(back, c.text) << c.hex;
    }
    // A lone surrogate is kept as it is: the text round-trips unit for unit.
    const QString lone(QChar(0xD800));
    QString back;
    ASSERT_TRUE(tbnl::HexToWide(tbnl::WideToHex(lone), back));
    EXPECT_EQ(back, lone);

    // Digits past the last whole code unit are dropped; anything but digits refuses the text.
    ASSERT_TRUE(tbnl::HexToWide("410042", back));
    EXPECT_EQ(back, QStringLiteral("A"));
    // The X stands in the tail that would be dropped, yet it refuses the whole text. The output
    // still held "A" from the call before, so the next check shows that a refusal empties it.
    EXPECT_FALSE(tbnl::HexToWide("41004X", back));
    EXPECT_TRUE(back.isEmpty());
    EXPECT_FALSE(tbnl::HexToWide("Help", back));
}

TEST(HelpFileNumbers, StrToIntOrZero)
{
    // The whole text has to be a number that fits 32 bits; a leading blank or a trailing letter
    // gives 0 rather than a partial value. 2147483648 is one past the largest value and gives 0,
    // neither wrapped nor clamped. A caller can't tell a refused text from a real zero.
    const std::pair<const char *, std::int32_t> cases[] = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {"", 0},
        {"x", 0},
        {"12a", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", INT32_MIN},
        {" 5", 0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(tbnl::StrToIntOrZero(std::string_view(text)), value) << text;
    EXPECT_EQ(tbnl::StrToIntOrZero(QStringLiteral("42")), 42);
    // The letter between the digits is neither skipped, which would give 42, nor taken as the end,
    // which would give 4.
    EXPECT_EQ(tbnl::StrToIntOrZero(QStringLiteral("4\u00e92")), 0);
}

TEST(HelpFileRuns, PackAndExpandRoundTrip)
{
    struct Case {
        std::string plain;
        std::string packed;
    };
    // Five is the shortest run that is packed: "00000" shrinks to the four characters "0[5]",
    // while four zeros would become "0[4]" and save nothing. The number is the full length of the
    // run, including the character before the bracket.
    const Case cases[] = {
        {"FF0000FFFFFF", "FF0000F[6]"}, // the run of four zeros stays
        {"0000", "0000"},
        {"00000", "0[5]"},
        {"000000000000", "0[12]"},
        {"11111ABC", "1[5]ABC"},        // a run at the start
        {"ABC22222", "ABC2[5]"},        // and at the end
        {"A2222B3333C", "A2222B3333C"}, // one below the threshold each
        {"AAAAABBBBBB", "A[5]B[6]"},    // runs side by side
        {"", ""},
        {"F", "F"},
        {std::string(1000, 'E'), "E[1000]"},
    };
    for (const Case &c : cases) {
        std::string text = c.plain;
        tbnl::PackRuns(text);
        EXPECT_EQ(text, c.packed) << c.plain;
        // The limit is the exact length of the plain text, so a result that just reaches the limit
        // has to pass.
        EXPECT_EQ(tbnl::ExpandRuns(text, c.plain.size()), PixelStringFault::None) << c.packed;
        EXPECT_EQ(text, c.plain) << c.packed;
    }
    // A run right after a run repeats the last character the first one produced.
    std::string chained = "A[2][3]";
    // A[2] gives AA, and [3] then turns the last A into three, which makes 1 + 3 = 4 characters
    // and not 2 * 3 = 6.
    EXPECT_EQ(tbnl::ExpandRuns(chained, 100), PixelStringFault::None);
    EXPECT_EQ(chained, "AAAA");
}

TEST(HelpFileRuns, HostilePackedTextsAreRefusedAndLeftAsTheyWere)
{
    struct Case {
        std::string text;
        std::size_t limit;
        PixelStringFault fault;
    };
    // The limit holds for the whole result: each F[60] fits into 100, but the two together make
    // 120. The count of 26 digits fits no 64-bit integer and must be reported as too long instead
    // of wrapping to a small number. A[0] is a valid run that produces nothing, so the [3] after
    // it has no character to repeat.
    const Case cases[] = {
        {"F[6", 100, PixelStringFault::RunWithoutEnd},
        {"FF0000F[6FFFFFF", 100, PixelStringFault::RunWithoutEnd},
        {"F[]", 100, PixelStringFault::RunWithoutCount},
        {"F[x]", 100, PixelStringFault::RunWithoutCount},
        {"F[-5]", 100, PixelStringFault::RunWithoutCount},
        {"F[ 5]", 100, PixelStringFault::RunWithoutCount},
        {"[5]", 100, PixelStringFault::RunWithoutChar},
        {"F]6[", 100, PixelStringFault::StrayRunEnd},
        {"F[6]]", 100, PixelStringFault::StrayRunEnd},
        {"F[101]", 100, PixelStringFault::TooLong},
        {"F[99999999999999999999999999]", 100, PixelStringFault::TooLong},
        {"F[60]F[60]", 100, PixelStringFault::TooLong},
        {"A[0][3]", 100, PixelStringFault::RunWithoutChar},
    };
    for (const Case &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(tbnl::ExpandRuns(text, c.limit), c.fault) << c.text;
        EXPECT_EQ(text, c.text) << "a refused text is kept as it was";
        EXPECT_FALSE(tbnl::PixelStringFaultText(c.fault).isEmpty());
    }
}

TEST(HelpFilePixels, PicturesGoThroughTheirPixelStrings)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(0x12, 0x34, 0x56));
    const std::string packed = tbnl::BitmapToPixelString(picture);
    // Pixels are written row by row without padding, six digits each in the order red, green,
    // blue. The four white pixels between the red one and the last give 4 * 6 = 24 F's, a run that
    // crosses from the first row into the second.
    EXPECT_EQ(packed, "FF0000F[24]123456");

    std::string stored = packed;
    // Starts as a fault, so the check for None proves that a successful call writes it too.
    tbnl::PixelStringFault fault = PixelStringFault::NotHex;
    const QImage back = tbnl::PixelStringToBitmap(3, 2, stored, &fault);
    EXPECT_EQ(fault, PixelStringFault::None);
    ASSERT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(2, 1), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(back.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(stored, "FF0000" + std::string(24, 'F') + "123456") << "a decoded picture keeps its string unpacked";

    // Other formats are read by their colours.
    QImage indexed = picture.convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(tbnl::BitmapToPixelString(indexed), packed);
    EXPECT_EQ(tbnl::BitmapToPixelString(QImage()), "");
    // The first argument lands in the lowest byte: 1 + 512 + 196608 = 197121. qRgb orders its
    // arguments the other way round, with the last one lowest.
    EXPECT_EQ(tbnl::PixelColor(1, 2, 3), 1u + 2u * 256 + 3u * 65536);
}

TEST(HelpFilePixels, ABadPixelStringGivesNoPictureAndKeepsTheString)
{
    struct Case {
        int width, height;
        std::string pixels;
        PixelStringFault fault;
    };
    // A 2 by 1 picture needs 2 * 1 * 6 = 12 digits, so F[11] is too short and F[13] too long.
    // F[60000000000] has just the digits that 100000 by 100000 pixels need, so there it is the
    // size itself that is refused.
    const Case cases[] = {
        {0, 1, "FFFFFF", PixelStringFault::BadSize},
        {1, -1, "FFFFFF", PixelStringFault::BadSize},
        {100000, 100000, "F[60000000000]", PixelStringFault::BadSize},
        {2, 1, "FFFFFF", PixelStringFault::TooShort},
        {2, 1, "F[11]", PixelStringFault::TooShort},
        {1, 1, "", PixelStringFault::TooShort},
        {2, 1, "F[13]", PixelStringFault::TooLong}, // more than the picture can need
        {2, 1, "F[1000000000000]", PixelStringFault::TooLong},
        {1, 1, "GGGGGG", PixelStringFault::NotHex},
        {1, 1, "F[5", PixelStringFault::RunWithoutEnd},
        {1, 1, "]FFFFFF", PixelStringFault::StrayRunEnd},
    };
    for (const Case &c : cases) {
        std::string stored = c.pixels;
        tbnl::PixelStringFault fault = PixelStringFault::None;
        EXPECT_TRUE(tbnl::PixelStringToBitmap(c.width, c.height, stored, &fault).isNull()) << c.pixels;
        EXPECT_EQ(fault, c.fault) << c.pixels;
        // This holds for F[11] as well, which expands without a fault and only then proves too
        // short: the caller's string must still be the packed one.
        EXPECT_EQ(stored, c.pixels);
    }
    // A plain string longer than the picture is read for its first pixels.
    std::string longer = "00FF00FFFFFF";
    // The fault argument may be left out. Surplus digits are accepted here because they stand in
    // the text itself; the table's F[13] is refused because expanding it would pass the 12 digits
    // needed.
    const QImage one = tbnl::PixelStringToBitmap(1, 1, longer);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(one.pixel(0, 0), qRgb(0, 255, 0));
}

// The decoders look digits up in pairs and check a whole text or row at once; a plain decoder that
// looks at one digit at a time must agree with them on every text, digits or not.
int plainDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Bytes above 7F end here as well, whether char is signed or not, since they lie outside all
    // three ranges.
    return -1;
}

// Makes a text of the given length from digits in both cases. About one text in three gets a
// single character replaced by one that is no digit: a letter G or g, a blank, a dash, a bracket,
// or the bytes 80 or FF. In a pixel string the brackets also act as run marks, so those texts
// reach the run faults.
std::string randomDigits(std::mt19937 &random, std::size_t length)
{
    static const char alphabet[] = "0123456789ABCDEFabcdef";
    std::string text(length, '0');
    for (char &c : text)
        c = alphabet[random() % (sizeof alphabet - 1)];
    // Now and then a character that is no digit, anywhere.
    if (length > 0 && random() % 3 == 0)
        text[random() % length] = "G \x80\xFF[]g-"[random() % 8];
    return text;
}

TEST(HelpFileHex, DecodingAgreesWithAPlainDecoderOnRandomTexts)
{
    std::mt19937 random(143);
    for (int round = 0; round < 3000; ++round) {
        const std::string hex = randomDigits(random, random() % 100);
        bool plainOk = true;
        QString plain;
        // Builds one code unit from every four digits, low byte first: "4100" gives (4 * 16 + 1) +
        // 256 * 0 = 65, the letter A. After a bad digit the units are meaningless, but plainOk is
        // then false and the text is not used.
        for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
            const int a = plainDigit(hex[i]), b = plainDigit(hex[i + 1]), c = plainDigit(hex[i + 2]),
                      d = plainDigit(hex[i + 3]);
            plainOk = plainOk && a >= 0 && b >= 0 && c >= 0 && d >= 0;
            plain.append(QChar(char16_t((a * 16 + b) + 256 * (c * 16 + d))));
        }
        // The one to three digits past the last whole unit add nothing to the text but still have
        // to be digits. With 10 characters, 10 / 4 * 4 = 8, so the last two are checked here.
        for (std::size_t i = hex.size() / 4 * 4; i < hex.size(); ++i)
            plainOk = plainOk && plainDigit(hex[i]) >= 0;
        // Filled beforehand, so a refused text that left its output alone would show in the
        // comparison with an empty string.
        QString decoded = QStringLiteral("before");
        ASSERT_EQ(tbnl::HexToWide(hex, decoded), plainOk) << hex;
        EXPECT_EQ(decoded, plainOk ? plain : QString()) << hex;
    }
}

// A picture by the plain rules: runs expanded first when the text holds a run mark, then six digits
// a pixel, one digit at a time.
QImage plainPicture(int width, int height, std::string &pixels, PixelStringFault &fault)
{
    fault = PixelStringFault::None;
    const std::size_t needed = std::size_t(width) * std::size_t(height) * 6;
    std::string digits = pixels;
    if (pixels.find_first_of("[]") != std::string::npos) {
        // The limit is never below the length the text already has, so surplus digits alone don't
        // make it too long. Run faults come before the checks for length and digits, and the
        // decoder under test must report them in that order.
        fault = tbnl::ExpandRuns(digits, std::max(needed, pixels.size()));
        if (fault != PixelStringFault::None)
            return {};
    }
    if (digits.size() < needed) {
        fault = PixelStringFault::TooShort;
        return {};
    }
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without a gap: in a picture 3 wide, pixel (1, 1) starts at
            // digit 6 * (1 * 3 + 1) = 24. Digits beyond the needed ones are not looked at, so a
            // bad character there is no fault.
            const char *d = digits.data() + 6 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
            int values[6];
            for (int i = 0; i < 6; ++i) {
                values[i] = plainDigit(d[i]);
                if (values[i] < 0) {
                    fault = PixelStringFault::NotHex;
                    return {};
                }
            }
            picture.setPixel(x, y,
                             qRgb(values[0] * 16 + values[1], values[2] * 16 + values[3], values[4] * 16 + values[5]));
        }
    // Handed back only after every pixel was read, so each return before this leaves the caller's
    // string packed.
    pixels = digits;
    return picture;
}

TEST(HelpFilePixels, DecodingAgreesWithAPlainDecoderOnRandomPictures)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        const int width = 1 + int(random() % 9), height = 1 + int(random() % 5);
        const std::size_t needed = std::size_t(width) * std::size_t(height) * 6;
        // The length runs from 3 digits too few to 3 too many. A picture needs at least 6, so the
        // text is never empty and the modulo below has something to divide by.
        std::string pixels = randomDigits(random, needed - 3 + random() % 7);
        // Packed runs, now and then, anywhere (in the digits a picture needs and after them).
        for (int runs = int(random() % 4) - 1; runs > 0; --runs) {
            // Starting at 1 keeps the first digit in front of every run. A second run may land
            // inside the brackets of the first, which makes malformed runs as well as good ones.
            const std::size_t at = 1 + random() % pixels.size();
            pixels.insert(at, "[" + std::to_string(1 + random() % 12) + "]");
        }
        std::string stored = pixels, plainStored = pixels;
        PixelStringFault fault = PixelStringFault::None, plainFault = PixelStringFault::None;
        const QImage picture = tbnl::PixelStringToBitmap(width, height, stored, &fault);
        const QImage plain = plainPicture(width, height, plainStored, plainFault);
        ASSERT_EQ(fault, plainFault) << pixels;
        ASSERT_EQ(picture.isNull(), plain.isNull()) << pixels;
        // Covers both ends: expanded alike after a success, untouched alike after a fault.
        ASSERT_EQ(stored, plainStored) << pixels;
        if (!plain.isNull()) {
            ASSERT_EQ(picture, plain) << pixels;
        }
    }
}

} // namespace helpfilecodecstest

namespace helpfilecodecstest {

// Runs close together and far apart (the search for the next run looks at the next characters one
// by one and further on through memchr): packing and expanding gives back every text.
TEST(HelpFileRuns, RunsNearAndFarAreFoundAndExpanded)
{
    std::mt19937 random(8);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int pieces = 1 + int(random() % 12);
        for (int p = 0; p < pieces; ++p) {
            // A stretch without runs of any length, then maybe a run.
            const std::size_t gap = random() % 3 == 0 ? random() % 8 : random() % 300;
            // Neighbours differ throughout the stretch. The text grows along with i, so the sum
            // moves by 8 a step and can be a multiple of 16 only at every other character. Two
            // characters therefore alternate, such as C3C3, or 1313 when the text starts out
            // empty.
            for (std::size_t i = 0; i < gap; ++i)
                text += "0123456789ABCDEF"[(text.size() * 7 + i) % 16 == 0 ? 1 : (i % 2 ? 3 : 12)];
            if (random() % 4 != 0)
                text.append(5 + random() % 40, "0123456789ABCDEF"[random() % 16]);
        }
        std::string packed = text;
        tbnl::PackRuns(packed);
        std::string expanded = packed;
        ASSERT_EQ(tbnl::ExpandRuns(expanded, text.size()), PixelStringFault::None) << packed;
        ASSERT_EQ(expanded, text) << packed;
        // With at least one run packed, a limit one below the true length must fail and leave the
        // packed text alone.
        if (packed != text) {
            std::string tooShort = packed;
            EXPECT_EQ(tbnl::ExpandRuns(tooShort, text.size() - 1), PixelStringFault::TooLong) << packed;
            EXPECT_EQ(tooShort, packed);
        }
    }
}

} // namespace helpfilecodecstest
