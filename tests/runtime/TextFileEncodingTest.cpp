#include "runtime/files/TextFileEncoding.h"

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
