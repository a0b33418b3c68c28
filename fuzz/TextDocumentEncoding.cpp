// Text and code files read into a text window and written back: whatever the bytes, the text
// read and written again unchanged gives the same bytes (a Windows-1252 file byte for byte, a
// UTF-8 file with its mark), and a text typed in any characters is either written whole in the
// chosen encoding or refused, never changed.
//
// Input: the file's bytes.
#include "FuzzSupport.h"

#include "runtime/files/TextFileEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const TextFileEncoding encoding = DetectTextFileEncoding(bytes);
    const QString text = DecodeTextFile(bytes, encoding);
    std::string written;
    QString unheld;
    fuzz::require(EncodeTextFile(text, encoding, written, unheld), "a text read cannot be written back");
    fuzz::require(written == bytes, "a text read and written back changed its bytes");
    fuzz::require(DetectTextFileEncoding(written) == encoding, "a text written back reads in another encoding");

    // The bytes taken as UTF-16 text typed by the user: written as UTF-8, or refused for a lone
    // surrogate; written as Windows-1252 only when every character is held.
    const QString typed = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    for (const TextFileEncoding chosen :
         {TextFileEncoding{false, false}, TextFileEncoding{true, false}, TextFileEncoding{true, true}}) {
        if (!EncodeTextFile(typed, chosen, written, unheld)) {
            fuzz::require(!unheld.isEmpty() && typed.contains(unheld), "a refusal names no character of the text");
            continue;
        }
        fuzz::require(DecodeTextFile(written, chosen) == typed, "a typed text was changed on its way to the file");
    }
    return 0;
}
