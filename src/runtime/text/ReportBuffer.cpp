/*
 * Builds report text in one global buffer and writes a finished block to a file. A fast report
 * runs Init, then the Add methods, then Finish, with every addition passing through append, which
 * keeps position and room in step. The free functions add to the same buffer without touching the
 * position, so the two ways must not be mixed within one report. SaveListReport takes its block as
 * a parameter, settles the file name, asks before replacing and reports a failed write.
 */
#include "runtime/text/ReportBuffer.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/xml/XMLNode.h"

#include <QFileInfo>

#include <algorithm>

CharBlock ReportBuffer;
std::int64_t ReportBufferSize = 0;
TFastReport *FastReport = nullptr;
bool AppendTextToReport = false;
platform::FilePath LastListReportFile;

namespace {

constexpr size_t kTextLinePiece = 225;
constexpr size_t kMaxReportLine = 255;
constexpr MessageNumber kFieldsAndSectionsReport = 542;

ReportSaveDialog &saveDialog()
{
    // The shared file dialog installs itself here (runtime/dialogs); tests install theirs.
    static ReportSaveDialog dialog;
    return dialog;
}

} // namespace

// Shrinking first gives back the memory of an earlier, larger report before room for one step is
// reserved. ReportBufferSize now means room, not length, until Finish.
void TFastReport::Init()
{
    ReportBuffer.clear();
    ReportBuffer.shrink_to_fit();
    ReportBuffer.reserve(static_cast<size_t>(kGrowthStep));
    ReportBufferSize = kGrowthStep;
    fPosition = 0;
    fCapacity = kGrowthStep;
}

// Room and ReportBufferSize stay as they are, so the next report fills the steps already counted.
void TFastReport::Clear()
{
    fPosition = 0;
    ReportBuffer.clear();
}

// fPosition counts only what append added; the resize would cut off text put in the buffer by
// AppendToReportBlock.
void TFastReport::Finish()
{
    ReportBuffer.resize(static_cast<size_t>(fPosition));
    ReportBuffer.shrink_to_fit();
    fCapacity = fPosition;
    ReportBufferSize = fPosition;
}

void TFastReport::append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // With 5,999,990 bytes in place, adding 20 gives 6,000,010, so the counted room goes from
    // 6,000,000 to 12,000,000.
    fPosition += static_cast<std::int64_t>(bytes.size());
    // The room is counted in growth steps; the string itself grows geometrically, so a long report
    // is copied a bounded number of times.
    while (fCapacity < fPosition)
        fCapacity += kGrowthStep;
    ReportBufferSize = fCapacity;
    ReportBuffer.append(bytes);
}

void TFastReport::AddString(const QString &text)
{
    append(ToCRLineEnds(platform::toCp1252(text)));
}

void TFastReport::AddBytes(std::string_view bytes, bool addLineEnd)
{
    // Empty input adds no line end either, so it never leaves a blank line.
    if (bytes.empty())
        return;
    append(bytes);
    if (addLineEnd)
        append(LineSeparator);
}

void TFastReport::AddTextLines(MessageNumber term, std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            continue;
        clean.push_back(c == '"' ? '\'' : c);
    }
    std::string termText;
    GetMessageText(term, termText);
    // 500 characters give pieces of 225, 225 and 50; empty text gives no line at all. Dots, blanks
    // and quotes take 7 characters, so beside a full piece a term of up to 22 fits in the 254
    // kept; a longer one costs the end of the line, closing quote first.
    for (size_t at = 0; at < clean.size(); at += kTextLinePiece) {
        // The piece holds no double quote any more, so quoting it is enclosing it.
        std::string line = "..." + termText + "  \"" + clean.substr(at, kTextLinePiece) + "\"";
        // The cut keeps the line end, so a long term never joins two report lines.
        if (line.size() > kMaxReportLine - 1)
            line.resize(kMaxReportLine - 1);
        line += LineSeparator;
        append(line);
    }
}

void FreeReportBuffer()
{
    ReportBuffer.clear();
    ReportBuffer.shrink_to_fit();
    ReportBufferSize = 0;
}

// Here ReportBufferSize is the true length after each call, with no growth steps.
void AppendToReportBlock(std::string_view text)
{
    ReportBuffer.append(text);
    ReportBufferSize = static_cast<std::int64_t>(ReportBuffer.size());
}

void AppendBlockToReport(std::string_view bytes, bool addLineEnd)
{
    if (bytes.empty())
        return;
    AppendToReportBlock(bytes);
    if (addLineEnd)
        AppendToReportBlock(LineSeparator);
}

// An empty argument leaves the installed dialog in place and so merely reads it; the returned one
// lets a caller put it back.
ReportSaveDialog SetReportSaveDialog(ReportSaveDialog dialog)
{
    ReportSaveDialog previous = saveDialog();
    if (dialog)
        saveDialog() = std::move(dialog);
    return previous;
}

bool SaveListReport(CharBlock &block, MessageNumber reportName)
{
    platform::FilePath file = ListImportFilePathOption();
    if (file.empty()) {
        std::string time, date;
        GetTimeAndDate(time, date);
        std::string name;
        GetMessageText(reportName, name);
        const bool html = reportName == kFieldsAndSectionsReport && ListFieldSectionFormatOption() == 2;
        const std::string filter = html ? "HTML (*.HTML)|*.HTML" : "Report (*.RP)|*.RP";
        std::string proposed = name + date + " " + time + (html ? ".HTML" : ".RP");
        // Times and dates may hold ":" and "/", which would not do in a file name.
        std::replace_if(
            proposed.begin(), proposed.end(), [](char c) { return c == ':' || c == '/'; }, '.');
        file = saveDialog() ? saveDialog()(proposed, filter) : platform::FilePath();
    }
    if (file.empty())
        return false;

    const QString local = platform::localPath(file.toQString());
    const bool exists = QFileInfo::exists(local);
    std::string earlier;
    // The old text is brought to CR ends to match the block, since the whole is expanded to CRLF
    // in one go when written.
    if (AppendTextToReport && exists && ReadFileBytes(local, earlier))
        block = ToCRLineEnds(earlier) + block;

    bool saved = false;
    bool write = true;
    // Appending asks as well, because the file is then rewritten whole.
    if (exists) {
        CustomMessage = "Replace existing file, "
                        + platform::FilePath::fromQString(QFileInfo(local).fileName()).inMessage() + "?";
        write = AskYesNo(kCustomMessage);
    }
    if (write) {
        saved = WriteFileBytes(local, ExpandLineEnds(block, LineEnds::CRLF));
        if (!saved) {
            CustomMessage = "Unable to write file: " + file.inMessage();
            LastError = kCustomMessage;
            ShowLastError();
        }
    }
    // A declined or failed write also gets here: the block is emptied and the file remembered,
    // though the result is false.
    block.clear();
    block.shrink_to_fit();
    LastListReportFile = file;
    return saved;
}
