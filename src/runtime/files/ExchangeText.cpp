/*
 * Turns the bytes of outside text files into stored text, and stored text back into file bytes.
 * OutsideTextToStored picks the encoding; a refusal comes back as an empty optional, with the line
 * and reason in an OutsideTextFault. ReadOutsideTextFile puts the file read before it and the CR
 * conversion or the refusal message after it, and ReadOutsideTextShown reports failures through
 * the shared CustomMessage and LastError. ExchangeFileBytes goes the other way and leaves the
 * writing to its caller.
 */
#include "runtime/files/ExchangeText.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/TextFileEncoding.h"
#include "runtime/messages/MsgB.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr MessageNumber kFileNotFound = 2600;
constexpr MessageNumber kFileWillNotOpen = 35;

// The line of a text that `before` code units lead into: CR LF, CR and LF each end one.
template <typename Unit>
std::size_t lineAt(const Unit *text, std::size_t before)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < before; ++i) {
        if (text[i] == Unit('\n') || (text[i] == Unit('\r') && !(i + 1 < before && text[i + 1] == Unit('\n'))))
            ++line;
    }
    return line;
}

std::optional<std::string> refuse(OutsideTextFault &fault, std::size_t line, std::string reason)
{
    fault.line = line;
    fault.reason = std::move(reason);
    return std::nullopt;
}

constexpr const char *kNulReason =
    "holds a NUL character: the file is not text, or is UTF-16 without a byte-order mark";

std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian, OutsideTextFault &fault)
{
    QString text;
    text.reserve(qsizetype(bytes.size() / 2));
    // An odd last byte stays out of the loop and is reported after the scan, so a NUL or broken
    // pair earlier in the text is named first. In little-endian order the bytes 41 00 give 0x0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.append(QChar(char16_t(bigEndian ? (first << 8) | second : (second << 8) | first)));
    }
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            return refuse(fault, lineAt(units, std::size_t(i)), kNulReason);
        // A valid pair takes two units, so the index steps over the low half; otherwise that half
        // would reach the test below as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return refuse(fault, lineAt(units, std::size_t(i)), "holds half of a UTF-16 surrogate pair");
    }
    if (bytes.size() % 2 != 0)
        return refuse(fault, lineAt(units, std::size_t(text.size())), "ends inside a UTF-16 character");
    return platform::toCp1252(text);
}

} // namespace

std::optional<std::string> OutsideTextToStored(std::string_view bytes, OutsideTextFault &fault)
{
    fault = OutsideTextFault{};
    if (bytes.substr(0, kUtf16LittleMark.size()) == kUtf16LittleMark)
        return fromUtf16(bytes.substr(kUtf16LittleMark.size()), false, fault);
    if (bytes.substr(0, kUtf16BigMark.size()) == kUtf16BigMark)
        return fromUtf16(bytes.substr(kUtf16BigMark.size()), true, fault);
    const bool marked = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    const std::string_view body = marked ? bytes.substr(kUtf8Mark.size()) : bytes;
    // A NUL byte is valid UTF-8, so the validity test below would let it pass. ASCII text in
    // unmarked UTF-16 has one in every second byte and is caught here at its first character.
    if (const std::size_t nul = body.find('\0'); nul != std::string_view::npos)
        return refuse(fault, lineAt(body.data(), nul), kNulReason);
    const std::size_t broken = FirstNonUtf8Byte(body);
    if (broken == std::string_view::npos) {
        // Plain ASCII is the same text in every reading: kept as it is, references and all.
        if (!marked
            && std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return std::string(body);
        return platform::toCp1252(QString::fromUtf8(body.data(), qsizetype(body.size())));
    }
    // A lone byte E9, for example, is not UTF-8: without a mark it is kept as Windows-1252, after
    // a mark it is refused.
    if (marked)
        return refuse(fault, lineAt(body.data(), broken), "is not UTF-8, though the file is marked as UTF-8");
    // This program's own code page, byte for byte: the references of its own exports read back.
    return std::string(body);
}

std::string OutsideTextRefusal(const QString &path, const OutsideTextFault &fault)
{
    return "Unable to read " + platform::FilePath::fromQString(path).inMessage() + " as text: line "
           + std::to_string(fault.line) + " " + fault.reason
           + ".  Save it as UTF-8, UTF-16 or Windows-1252 text and try again.";
}

OutsideTextRead ReadOutsideTextFile(const QString &path, std::string &stored, std::string &refusal, bool crLineEnds)
{
    // Both outputs are emptied first, so after Unreadable both are empty and after Refused only
    // the message is set.
    stored.clear();
    refusal.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return OutsideTextRead::Unreadable;
    OutsideTextFault fault;
    std::optional<std::string> text = OutsideTextToStored(bytes, fault);
    if (!text) {
        refusal = OutsideTextRefusal(path, fault);
        return OutsideTextRead::Refused;
    }
    stored = crLineEnds ? ToCRLineEnds(*text) : std::move(*text);
    return OutsideTextRead::Read;
}

OutsideTextRead ReadOutsideTextShown(const QString &path, std::string &stored)
{
    std::string refusal;
    const OutsideTextRead read = ReadOutsideTextFile(path, stored, refusal);
    if (read == OutsideTextRead::Read)
        return read;
    if (read == OutsideTextRead::Refused) {
        CustomMessage = refusal;
        LastError = kCustomMessage;
    } else if (!QFileInfo::exists(path)) {
        // The path is added to the standard text, so the result has to go out as a custom message
        // instead of under its own number.
        std::string text;
        GetMessageText(kFileNotFound, text);
        CustomMessage = text + platform::FilePath::fromQString(path).inMessage();
        LastError = kCustomMessage;
    } else {
        LastError = kFileWillNotOpen;
    }
    ShowLastError();
    // Cleared once shown, so that the failure does not stay behind in the shared error number; the
    // caller learns of it from the return value.
    LastError = 0;
    return read;
}

std::string ExchangeTextFromFile(const std::string &bytes)
{
    OutsideTextFault fault;
    std::optional<std::string> text = OutsideTextToStored(bytes, fault);
    return text ? std::move(*text) : bytes;
}

std::string ExchangeFileBytes(const std::string &text)
{
    const QString unicode = platform::fromCp1252(text);
    if (platform::holdsOnlyCp1252(unicode))
        return platform::toCp1252Plain(unicode);
    // The mark sends the file through the marked UTF-8 branch of OutsideTextToStored when it is
    // read back.
    return "\xEF\xBB\xBF" + unicode.toStdString();
}
