#include "platform/FileNameCodec.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace platform {

namespace {

bool isUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

bool isAscii(std::string_view bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString fileNameToQString(std::string_view name)
{
    if (isAscii(name))
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    if (isUtf8(name))
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    return fromCp1252Plain(name);
}

std::string fileNameFromQString(const QString &name)
{
    return name.toUtf8().toStdString();
}

namespace {

// Where decoding a recorded or typed path names nothing, but the undecoded path names a file or
// folder (one an older build made under "&#1050;" letters), the undecoded one; else `decoded`.
std::string fileNameTextOlderReferencePath(std::string_view undecoded, const std::string &decoded)
{
    if (decoded == undecoded || undecoded.find("&#") == std::string_view::npos)
        return decoded;
    const auto exists = [](std::string_view name) {
        QString path = fileNameToQString(name);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return !path.isEmpty() && QFileInfo::exists(path);
    };
    if (exists(decoded) || !exists(undecoded))
        return decoded;
    return isUtf8(undecoded) ? std::string(undecoded) : fileNameFromQString(fromCp1252Plain(undecoded));
}

} // namespace

std::string fileNameFromRecorded(std::string_view recorded)
{
    if (isAscii(recorded) && recorded.find("&#") == std::string_view::npos)
        return std::string(recorded);
    return fileNameTextOlderReferencePath(recorded, fileNameFromQString(fromCp1252(recorded)));
}

namespace {

std::string decodedFileNameText(std::string_view text)
{
    if (!isUtf8(text))
        return fileNameFromQString(fromCp1252(text));
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    // UTF-8 with references: a reference is ASCII, and no byte of a UTF-8 sequence is "&", so each
    // one is decoded where it stands and every other byte kept.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = cp1252ReferenceAt(text, i)) {
            // "&#38;" before "#" is a typed "&"; anything else is one character's reference.
            const std::string_view reference = text.substr(i, n);
            out += reference == "&#38;" ? std::string("&") : fileNameFromQString(fromCp1252(reference));
            i += n;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

} // namespace

std::string fileNameFromText(std::string_view text)
{
    return fileNameTextOlderReferencePath(text, decodedFileNameText(text));
}

bool fileNameToRecorded(std::string_view name, std::string &recorded)
{
    const QString text = fileNameToQString(name);
    recorded = toCp1252(text, 0);
    // A character that is neither in the code page nor a letter a reference stands for has no form.
    if (recorded.find('\0') != std::string::npos && fromCp1252(recorded) != text) {
        recorded.clear();
        return false;
    }
    return true;
}

bool fileNameRecordable(std::string_view name)
{
    std::string recorded;
    return fileNameToRecorded(name, recorded);
}

std::string fileNameInMessage(std::string_view name)
{
    return toCp1252(fileNameToQString(name));
}

} // namespace platform
