/*
 * Converts texts between line-end conventions and carries them between files and memory.
 * ReadTextFile brings the bytes to carriage returns, by detection or by the convention passed in,
 * and WriteTextBuffer turns them into the file's convention just before they go out, working on a
 * copy where a change is needed. SaveTextFile puts the question about replacing and the failure
 * message around that write. Messages travel through the shared HelpCustomMessage, which has to be
 * filled before the call that shows it.
 */
#include "help/utilities/HelpTextFiles.h"

#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "runtime/files/FileBytes.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

// The conversions that add a character per line end size their result from the count, so a text
// of any number of lines fits.
std::string expandEach(std::string_view text, char from, std::string_view to)
{
    std::string out;
    // Each replaced character adds the length of its replacement less one: 10 bytes with 2
    // carriage returns reserve 12, so the loop never has to grow the string.
    out.reserve(text.size() + std::size_t(std::count(text.begin(), text.end(), from)) * (to.size() - 1));
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

void removeEach(std::string &text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

void replaceEach(std::string &text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
}

} // namespace

std::string CRToCRLF(std::string_view text)
{
    // The text must hold lone carriage returns; a CR LF pair already in it would come out as CR LF
    // LF.
    return expandEach(text, '\r', "\r\n");
}

std::string LFToCRLF(std::string_view text)
{
    return expandEach(text, '\n', "\r\n");
}

void CRToLF(std::string &text)
{
    replaceEach(text, '\r', '\n');
}

void LFToCR(std::string &text)
{
    replaceEach(text, '\n', '\r');
}

void RemoveLF(std::string &text)
{
    removeEach(text, '\n');
}

QString CRToCRLFWide(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    return out;
}

QString DropLFWide(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\n'));
    return out;
}

QString ConvertLineBreakBars(const QString &text, bool toBars)
{
    QString out = text;
    if (toBars) {
        // Dropping the line feeds makes a CR LF pair a single bar, "a\r\nb" giving "a|b". A line
        // feed standing alone vanishes and its two lines join.
        out.remove(QLatin1Char('\n'));
        out.replace(QLatin1Char('\r'), QLatin1Char('|'));
    } else {
        out.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    }
    return out;
}

LineEnds WriterLineEnds(std::string_view convention)
{
    if (convention == kMacintoshLineEnds)
        return LineEnds::CR;
    if (convention == kUnixLineEnds)
        return LineEnds::LF;
    return LineEnds::CRLF;
}

std::string_view DetectLineEnds(std::string_view text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return kMacintoshLineEnds;
    if (text[at] == '\n')
        return kUnixLineEnds;
    // The length test covers a carriage return that is the last byte; it counts as Macintosh.
    return at + 1 < text.size() && text[at + 1] == '\n' ? kWindowsLineEnds : kMacintoshLineEnds;
}

std::string ConvertLineEnds(std::string_view text, std::string_view target)
{
    const std::string_view found = DetectLineEnds(text);
    std::string out(text);
    // Only the first line end was looked at, so a text with mixed line ends comes back unchanged
    // when that one already matches the target.
    if (found == target)
        return out;
    if (found == kUnixLineEnds) {
        if (target == kMacintoshLineEnds)
            LFToCR(out);
        else if (target == kWindowsLineEnds)
            out = LFToCRLF(text);
    } else if (found == kWindowsLineEnds) {
        if (target == kMacintoshLineEnds) {
            RemoveLF(out);
        } else if (target == kUnixLineEnds) {
            // The line feeds must go before the carriage returns are turned into line feeds; the
            // other way round the removal would delete the new line ends too.
            RemoveLF(out);
            CRToLF(out);
        }
    } else {
        if (target == kWindowsLineEnds)
            out = CRToCRLF(text);
        else if (target == kUnixLineEnds)
            CRToLF(out);
    }
    return out;
}

bool ReadTextFile(const QString &path, std::string_view convention, std::string &buffer)
{
    // Emptied first, and again on each later failure, so a false answer never leaves old or
    // partial text in the buffer.
    buffer.clear();
    if (!QFileInfo::exists(path)) {
        HelpCustomMessage = GetHelpMessageText(1) + path;
        HelpError = kHelpCustomMessage;
        ShowHelpError();
        return false;
    }
    try {
        if (!ReadFileBytes(path, buffer, kLargestHelpTextFile)) {
            buffer.clear();
            return false;
        }
        // With detection on, `convention` is ignored. Otherwise a Windows file only loses its line
        // feeds, a Unix file has them turned into carriage returns, and any other name leaves the
        // bytes alone.
        if (AppOptions.DetectLineEnds) {
            buffer = ConvertLineEnds(buffer, kMacintoshLineEnds);
        } else if (convention == kWindowsLineEnds) {
            RemoveLF(buffer);
        } else if (convention == kUnixLineEnds) {
            LFToCR(buffer);
        }
    } catch (const std::bad_alloc &) {
        buffer.clear();
        // Clearing alone may keep the capacity, so the string is also asked to give its memory
        // back after an allocation failed.
        buffer.shrink_to_fit();
        return false;
    }
    return true;
}

bool WriteTextBuffer(std::string_view buffer, const QString &path, std::string_view convention)
{
    if (convention == kWindowsLineEnds)
        return WriteFileBytes(path, CRToCRLF(buffer));
    if (convention == kUnixLineEnds) {
        std::string out(buffer);
        CRToLF(out);
        return WriteFileBytes(path, out);
    }
    return WriteFileBytes(path, buffer);
}

bool SaveTextFile(std::string &buffer, const QString &path, bool writeWithoutAsking, std::string_view convention)
{
    std::string text;
    // Swapping empties the caller's buffer at once without copying the bytes, which holds for a No
    // and a failed write as well; the text itself is gone when this method returns.
    text.swap(buffer);
    if (!writeWithoutAsking && QFileInfo::exists(path)) {
        HelpCustomMessage = QStringLiteral("Replace existing file, ") + path + QStringLiteral("?");
        if (!AskHelpYesNo(kHelpCustomMessage))
            return false;
    }
    if (WriteTextBuffer(text, path, convention))
        return true;
    HelpCustomMessage = QStringLiteral("WRITE FAILED.  Unable to write file: ") + path;
    HelpError = kHelpCustomMessage;
    ShowHelpErrorOnce();
    return false;
}
