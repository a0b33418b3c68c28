#include "runtime/files/TextFileEncoding.h"
#include "platform/CodePage.h"
#include "runtime/files/ExchangeText.h"
#include "support/EncodedText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text file read and written back unchanged gives the same bytes, whatever it starts with.
TEST(TextFileEncoding, ReadAndWrittenBackKeepsEveryByte)
{
    const std::string cases[] = {
        "plain ascii\r\n",
        "caf\xe9 in Windows-1252\r\n",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9 with a mark\r\n",
        "caf\xC3\xA9 without a mark\r\n",
        // A second mark is a character of the text (U+FEFF), not a mark to drop.
        "\xEF\xBB\xBF\xEF\xBB\xBF\xC5\x81\xC3\xB3"
        "d\xC5\xBA\r\n",
        "\xEF\xBB\xBF"
        "d",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xEF\xBB\xBF",
    };
    for (const std::string &bytes : cases) {
        const TextFileEncoding encoding = DetectTextFileEncoding(bytes);
        const QString text = DecodeTextFile(bytes, encoding);
        std::string written;
        QString unheld;
        ASSERT_TRUE(EncodeTextFile(text, encoding, written, unheld)) << bytes;
        EXPECT_EQ(written, bytes);
    }
}

} // namespace

// The one reader of files other programs wrote: each encoding, marked or not, gives the stored text
// of the same letters (a letter beyond Windows-1252 as its reference), and a file of this program's
// own Windows-1252 is kept byte for byte.
TEST(OutsideText, EveryEncodingGivesTheSameStoredText)
{
    const QString texts[] = {
        QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438\r\n\u041a\u0438\u0457\u0432"),
        QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
        QStringLiteral("\u6771\u4eac\n"),
        QStringLiteral("Plan \U0001F600"),
        QStringLiteral("Caf\u00e9 J\u00f6rg \u201cq\u201d"),
        // Typed in another program, "&#1050;" is text, not a reference.
        QStringLiteral("Gru\u00df: a literal &#1050; stays literal"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::string stored = platform::toCp1252(text);
        const std::string encoded[] = {
            text.toStdString(),
            "\xEF\xBB\xBF" + text.toStdString(),
            qvtest::utf16Bytes(text, false),
            qvtest::utf16Bytes(text, true),
        };
        for (const std::string &bytes : encoded) {
            OutsideTextFault fault;
            const std::optional<std::string> read = OutsideTextToStored(bytes, fault);
            ASSERT_TRUE(read.has_value()) << fault.reason;
            EXPECT_EQ(*read, stored);
            EXPECT_EQ(platform::fromCp1252(*read), text);
        }
    }
    // This program's own form, and any other Windows-1252 file, byte for byte.
    for (const std::string &own : {std::string("Gr\xFC\xDF &#1050;\r\n"), std::string("\x93quoted\x94 \x80")}) {
        OutsideTextFault fault;
        EXPECT_EQ(OutsideTextToStored(own, fault), own);
    }
}

// What is neither is refused, with the line where it first fails.
TEST(OutsideText, TextOfNoKnownEncodingIsRefusedWithItsLine)
{
    struct Case {
        std::string bytes;
        std::size_t line;
    };
    const std::string unmarked16 = qvtest::unmarkedUtf16Bytes("one\r\ntwo\r\n");
    const Case cases[] = {
        {unmarked16, 1},
        {"one\ntwo\r\nthree" + std::string(1, '\0'), 3},
        {"one\rtwo\r" + std::string(1, '\0'), 3},
        {"\xEF\xBB\xBFone\ntwo\nGr\xFC\xDF", 3},
        {qvtest::utf16Bytes(QStringLiteral("one\ntwo") + QChar(0xDC00), false), 2},
        {qvtest::utf16Bytes(QStringLiteral("one"), true) + "x", 1},
        {qvtest::utf16Bytes(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false), 1},
    };
    for (const Case &c : cases) {
        OutsideTextFault fault;
        EXPECT_FALSE(OutsideTextToStored(c.bytes, fault).has_value()) << c.line;
        EXPECT_EQ(fault.line, c.line) << fault.reason;
        EXPECT_FALSE(fault.reason.empty());
        const std::string message = OutsideTextRefusal(QStringLiteral("/srv/\u0417\u0432\u0456\u0442.rp"), fault);
        EXPECT_NE(message.find("line " + std::to_string(c.line) + " "), std::string::npos) << message;
        EXPECT_TRUE(platform::fromCp1252(message).contains(QStringLiteral("\u0417\u0432\u0456\u0442.rp"))) << message;
    }
}
