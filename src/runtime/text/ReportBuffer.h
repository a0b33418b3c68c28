#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The report buffer: one global text in which reports and text exports are built and then shown or
// saved in one piece. Lines end in CR alone. One report at a time, on the user-interface thread.

class TFastReport;

extern CharBlock ReportBuffer;
extern std::int64_t ReportBufferSize; // the room taken while a fast report is built, then its length
extern TFastReport *FastReport;
extern bool AppendTextToReport; // "Append Text To Report": add to the text already in the file
extern platform::FilePath LastListReportFile;

// Builds a report in the buffer, taking room in large steps so that reports of millions of lines
// are built in linear time.
class TFastReport {
public:
    static constexpr std::int64_t kGrowthStep = 6'000'000;

    // Starts a new, empty report; a report left in the buffer is discarded.
    void Init();
    void Clear();
    // Leaves exactly the text in the buffer.
    void Finish();

    void AddShortString(std::string_view text) { append(text); }
    void AddShortStringValue(std::string text) { append(text); }
    // Converts to the code page and makes the line ends CR.
    void AddString(const QString &text);
    void AddBytes(std::string_view bytes, bool addLineEnd);
    // Long text as report lines: '..." + term + two blanks + the quoted piece, 225 characters each.
    void AddTextLines(MessageNumber term, std::string_view text);

    std::int64_t fPosition = 0;
    std::int64_t fCapacity = 0;

private:
    void append(std::string_view bytes);
};

void FreeReportBuffer();
void AppendToReportBlock(std::string_view text);
void AppendBlockToReport(std::string_view bytes, bool addLineEnd);

// Saves `block` as a list report: to the option's list file, or to the file chosen in the save
// dialog. The block is emptied once it was handed to the file; it is kept when no file was chosen.
// False when nothing was saved.
bool SaveListReport(CharBlock &block, MessageNumber reportName);

// The save dialog of list reports; the program shows the shared one, tests answer it.
// Arguments: the proposed file name and the filter ("Report (*.RP)|*.RP"). Empty answer: cancelled.
using ReportSaveDialog = std::function<platform::FilePath(const std::string &proposedName, const std::string &filter)>;
ReportSaveDialog SetReportSaveDialog(ReportSaveDialog dialog);
