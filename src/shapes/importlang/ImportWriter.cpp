/*
 * Builds report lines in the import language. The typed helpers turn a value into text and hand it
 * to ReportKeywordLine, which adds the dots and the keyword's spelling; appendLine then cuts and
 * ends the line, and ReportAppend chooses the destination.
 */
#include "shapes/importlang/ImportWriter.h"

#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"

namespace {

constexpr std::size_t kMaxReportLine = 255;
constexpr std::string_view kEllipsis = "...";

// Cuts the line so that it and its line end hold at most 255 characters; the cut keeps the line
// end, so a long value never runs into the next statement.
void appendLine(std::string line)
{
    // Room is kept for the line end: with a separator of one character, 254 characters of text
    // remain.
    if (line.size() > kMaxReportLine - LineSeparator.size())
        line.resize(kMaxReportLine - LineSeparator.size());
    line += LineSeparator;
    ReportAppend(line);
}

} // namespace

void ReportAppend(std::string_view text)
{
    if (FastReport)
        FastReport->AddShortString(text);
    else
        AppendToReportBlock(text);
}

void ReportKeywordLine(MessageNumber keyword, std::string_view value)
{
    std::string line(kEllipsis);
    line += ImportTermText(keyword);
    line += "  ";
    line += value;
    appendLine(std::move(line));
}

void ReportQuotedLine(MessageNumber keyword, std::string_view text)
{
    ReportKeywordLine(keyword, QuoteShortString(std::string(text)));
}

void ReportIntLine(MessageNumber keyword, std::int32_t value)
{
    ReportKeywordLine(keyword, std::to_string(value));
}

void ReportWordLine(MessageNumber keyword, MessageNumber word)
{
    ReportKeywordLine(keyword, ImportTermText(word));
}

void ReportObjectTypeLine(MessageNumber typeKeyword)
{
    // Sent separately, so this leading line end does not count towards the length of the line that
    // follows.
    ReportAppend(LineSeparator);
    appendLine(ImportTermText(kwObjectType) + "  " + ImportTermText(typeKeyword));
}

std::string PointValueText(SPoint p)
{
    return std::to_string(p.X) + "," + std::to_string(p.Y);
}

std::string RectValueText(const SRect &r)
{
    // The order must match TDgmParser, which fills Top, Left, Bottom and Right from the four
    // numbers in turn.
    return std::to_string(r.Top) + "," + std::to_string(r.Left) + "," + std::to_string(r.Bottom) + ","
           + std::to_string(r.Right);
}

std::string ColorValueText(SystemColor color)
{
    // The lowest byte comes first: 0xFF8000 gives "0  128  255".
    return std::to_string(color & 0xFF) + "  " + std::to_string((color >> 8) & 0xFF) + "  "
           + std::to_string((color >> 16) & 0xFF);
}

std::string BoolWordText(bool on)
{
    return ImportTermText(on ? pwOn : pwOff);
}
