/*
 * Finds the header and footer texts a report script names and turns the text of one file into a
 * finished HTML page. The frames are read once per run from the script folder; BuildTextPage takes
 * its header and footer from the settings the caller fills. Nothing is kept between calls, so the
 * pages may be built in any order.
 */
#include "scripting/output/TextPages.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/text/ReportText.h"
#include "scripting/output/ReportOutput.h"

#include <QFile>

namespace {

const char *const kCrLf = "\r\n";

// With %%CodeFileHeader"top.htm" in the script, the name starts just after the first quote and
// ends before the next, giving top.htm. Without a closing quote it runs to the end of the script.
// A file that cannot be opened gives the same empty text as a missing directive.
std::string frameFile(const std::string &script, const std::string &directive, const platform::FilePath &folder)
{
    const std::size_t at = script.find(directive + '"');
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + directive.size() + 1;
    const std::size_t end = script.find('"', start);
    const std::string name = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The texts come from the script folder only.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
        return {};
    QFile file(platform::localPath((folder / platform::FilePath::fromRecorded(name)).toQString()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// These kinds are preformatted whatever the settings say; the others follow settings.preformatted.
bool isCode(const std::string &kind)
{
    return kind == "CODE" || kind == "BROW";
}

} // namespace

TextPageFrames ReadHeadersFooters(const std::string &script, const platform::FilePath &scriptFolder)
{
    TextPageFrames frames;
    frames.CodeHeader = frameFile(script, "%%CodeFileHeader", scriptFolder);
    frames.CodeFooter = frameFile(script, "%%CodeFileFooter", scriptFolder);
    frames.SpecHeader = frameFile(script, "%%SpecFileHeader", scriptFolder);
    frames.SpecFooter = frameFile(script, "%%SpecFileFooter", scriptFolder);
    frames.TestHeader = frameFile(script, "%%TestFileHeader", scriptFolder);
    frames.TestFooter = frameFile(script, "%%TestFileFooter", scriptFolder);
    return frames;
}

std::string ExpandTabs(const std::string &text, const std::array<std::int16_t, 15> &stops)
{
    if (text.find('\t') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Columns count bytes from 0 and start again at each line end.
    int column = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            out += c;
            column = 0;
            continue;
        }
        if (c != '\t') {
            out += c;
            ++column;
            continue;
        }
        int next = column + 1;
        // The first stop beyond the column wins, so the stops must ascend. With stops 4 and 8, a
        // tab at column 2 adds two blanks and one at column 4 adds four. Unused stops of 0 are
        // never beyond a column and so are passed over.
        for (const std::int16_t stop : stops) {
            if (stop > column) {
                next = stop;
                break;
            }
        }
        out.append(std::size_t(next - column), ' ');
        column = next;
    }
    return out;
}

std::string BuildTextPage(const std::string &fileName, const std::string &kind, const std::string &text,
                          const TextPageSettings &settings)
{
    // An HTML file is its own page: header, footer and entry headings are not applied.
    if (kind == "HTML")
        return text;
    const bool code = isCode(kind);
    const bool preformatted = code || settings.preformatted;
    std::string body = preformatted ? ExpandTabs(text, settings.tabStops) : text;
    if (!preformatted && settings.lineBreaks)
        TextToHTMLLines(body);
    // Headings are marked after the line ends are converted, so that conversion never sees the
    // markup added here.
    body = MarkEntryHeadings(body, settings.keyPrefix, settings.keySuffix, settings.horizontalRules);
    if (preformatted)
        body = std::string("<PRE>") + kCrLf + body + "</PRE>" + kCrLf;

    std::string page;
    page.reserve(body.size() + settings.header.size() + settings.footer.size() + 512);
    page += std::string("<HTML>") + kCrLf;
    page += "<Head><Title>" + fileName + "</Title></Head>" + kCrLf;
    page += "<Body Background=\"\" BGColor=#FFFFFF Text=#000000 Link=#0000FF VLink=#800080 ALink=#FF0000>";
    page += kCrLf;
    page += settings.header;
    page += "<H1>File: " + fileName + "</H1>" + kCrLf;
    page += body;
    page += kCrLf;
    page += settings.footer;
    page += std::string("</Body>") + kCrLf + "</HTML>";
    return page;
}
