#include "runtime/files/ExchangeText.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "runtime/files/TextFileEncoding.h"

std::string ExchangeTextFromFile(const std::string &bytes)
{
    const TextFileEncoding encoding = DetectTextFileEncoding(bytes);
    if (!encoding.utf8)
        return bytes;
    return platform::toCp1252(DecodeTextFile(bytes, encoding));
}

std::string ExchangeFileBytes(const std::string &text)
{
    const QString unicode = platform::fromCp1252(text);
    if (platform::holdsOnlyCp1252(unicode))
        return platform::toCp1252Plain(unicode);
    return "\xEF\xBB\xBF" + unicode.toStdString();
}
