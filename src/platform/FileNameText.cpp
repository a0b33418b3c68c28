#include "platform/FileNameCodec.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"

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

// "&#N;" at `pos` for a letter from U+00A0 on (decimal, no leading zero): its length and letter,
// else 0. Below U+00A0 a reference names ASCII or a control, which a record never refers to.
std::size_t letterReferenceAt(std::string_view s, std::size_t pos, char32_t &letter)
{
    if (pos + 4 > s.size() || s[pos] != '&' || s[pos + 1] != '#' || s[pos + 2] < '1' || s[pos + 2] > '9')
        return 0;
    char32_t value = 0;
    std::size_t i = pos + 2;
    for (; i < s.size() && i < pos + 10 && s[i] >= '0' && s[i] <= '9'; ++i)
        value = value * 10 + char32_t(s[i] - '0');
    if (i >= s.size() || s[i] != ';' || value < 0xA0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    letter = value;
    return i + 1 - pos;
}

constexpr std::string_view kAmpersandReference = "&#38;";

// "&#38;" before "#": a "&" of the name that would otherwise begin a reference.
bool escapedAmpersandAt(std::string_view s, std::size_t pos)
{
    return s.substr(pos, kAmpersandReference.size()) == kAmpersandReference
           && pos + kAmpersandReference.size() < s.size() && s[pos + kAmpersandReference.size()] == '#';
}

// A record in the Windows-1252 form: bytes through the code page, every letter's reference decoded.
QString recordedLetters(std::string_view recorded)
{
    QString out;
    out.reserve(qsizetype(recorded.size()));
    for (std::size_t i = 0; i < recorded.size();) {
        char32_t letter = 0;
        if (const std::size_t n = letterReferenceAt(recorded, i, letter)) {
            const char32_t one[1] = {letter};
            out += QString::fromUcs4(one, 1);
            i += n;
        } else if (escapedAmpersandAt(recorded, i)) {
            out += QLatin1Char('&');
            i += kAmpersandReference.size();
        } else {
            out += QChar(cp1252ToUnicode(static_cast<unsigned char>(recorded[i++])));
        }
    }
    return out;
}

// An older build's record of the file system's UTF-8 bytes, with the references stored text
// writes for letters beyond the code page decoded where they stand (a reference is ASCII, and no
// byte of a UTF-8 sequence is "&").
std::string olderUtf8Record(std::string_view recorded)
{
    std::string out;
    out.reserve(recorded.size());
    for (std::size_t i = 0; i < recorded.size();) {
        if (const std::size_t n = cp1252ReferenceAt(recorded, i)) {
            out += fileNameFromQString(fromCp1252(recorded.substr(i, n)));
            i += n;
        } else {
            out.push_back(recorded[i++]);
        }
    }
    return out;
}

// Every letter beyond ASCII as its reference, and a "&" before "#" escaped: the form that reads
// back whole where the plain Windows-1252 bytes would not.
std::string referencesForm(const QString &text)
{
    std::string out;
    const auto letters = text.toUcs4();
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const char32_t ch = letters[i];
        if (ch == U'&' && i + 1 < letters.size() && letters[i + 1] == U'#') {
            out += kAmpersandReference;
        } else if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else {
            out += "&#";
            out += std::to_string(static_cast<unsigned long>(ch));
            out += ';';
        }
    }
    return out;
}

} // namespace

// A record is read one way, whatever is on disk. Records are Windows-1252 with references, but older
// builds also stored the file system's UTF-8 bytes as they were: bytes that are valid UTF-8 and not
// ASCII are that form, since the writer never leaves a record of its own so (it writes references
// where plain bytes would be valid UTF-8). An older record of Windows-1252 bytes that happened to be
// valid UTF-8 could mean either, and is read as UTF-8, the form older builds wrote far more often.
std::string fileNameFromRecorded(std::string_view recorded)
{
    if (isAscii(recorded) && recorded.find("&#") == std::string_view::npos)
        return std::string(recorded);
    if (!isAscii(recorded) && isUtf8(recorded))
        return olderUtf8Record(recorded);
    return fileNameFromQString(recordedLetters(recorded));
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
    // A record must read back as the name it came from, not as another one whose bytes it shares.
    if (fileNameFromRecorded(recorded) == name)
        return true;
    recorded = referencesForm(text);
    if (fileNameFromRecorded(recorded) == name)
        return true;
    recorded.clear();
    return false;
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
