/*
 * Turns what a title block cell stores into the text that is shown. A cell holds either free text,
 * which goes through the expander, or the number of a diagram parameter, which is returned with
 * its label. The expander looks for each marker, cuts out the keyword in capitals and asks a
 * single lookup for its value; a keyword the lookup does not know is tried as a parameter
 * reference. Nothing is kept between calls, but the page fields read PageAcross and PageDown from
 * the document, so these have to be set before the text is made.
 */
#include "diagram/titleblock/TitleBlockFields.h"

#include "app/options/AppOptions.h"
#include "app/options/TitleBlock.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/text/TimeStamp.h"

namespace {

constexpr const char *kMarker = "%%";

bool keywordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '"';
}

std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The value of FIELD"name": the last parameter of that name (compared in capitals).
std::string parameterValue(const TMultiDoc &document, const TitleBlockRec &record, const std::string &keyword,
                           std::int16_t diagram)
{
    // Eight characters is the shortest usable form, FIELD"A": five letters, a quote, a one-letter
    // name and a quote.
    if (keyword.size() < 8 || keyword.compare(0, 5, "FIELD") != 0)
        return {};
    // Leaves out FIELD with its opening quote and the last character: FIELD"REV" has 10
    // characters, so 3 are taken from index 6. The keyword arrives in capitals, so only the
    // record's names are converted for the comparison.
    const std::string name = keyword.substr(6, keyword.size() - 7);
    int match = -1;
    for (int k = 0; k < kDiagramParameters; ++k)
        if (upper(record.DiagramParameterField[std::size_t(k)]) == name)
            match = k;
    if (match < 0)
        return {};
    if (const DgmRec *shownRecord = document.UsedDiagram(diagram); shownRecord && diagram != 0)
        return shownRecord->Fields[std::size_t(match)];
    return record.DiagramParameterSample[std::size_t(match)];
}

std::string fieldValue(const TMultiDoc &document, const TitleBlockRec &record, const std::string &keyword,
                       std::int16_t diagram)
{
    // Null for diagram 0; the diagram fields below then fall back on their placeholders, and the
    // page number on one page across.
    const DgmRec *shown = diagram != 0 ? document.UsedDiagram(diagram) : nullptr;
    if (keyword == "DATE" || keyword == "TIME") {
        std::string time, date;
        GetTimeAndDate(time, date);
        return keyword == "DATE" ? date : time;
    }
    if (keyword == "USER")
        return Options().Name;
    if (keyword == "ORGANIZATION")
        return Options().Organization;
    // The block is Windows-1252 text: the path as a message shows it.
    if (keyword == "FILEPATH")
        return document.fFilename.inMessage();
    if (keyword == "FILENAME")
        return document.fFilename.fileName().inMessage();
    if (keyword == "REVISION")
        return std::to_string(document.fDocInfo.Revision);
    if (keyword == "DIAGRAMTITLE")
        return shown ? shown->DiagramTitle : "Diagram Title";
    if (keyword == "DIAGRAMNUMBER")
        return shown ? shown->DiagramNumber : "Diagram Number";
    if (keyword == "DOCUMENTMETHOD")
        return NotationKeyword(document.Method);
    if (keyword == "PAGENUMBER") {
        // Pages are counted row by row: with 3 pages across, the second page of the second row is
        // 2 + 3 * (2 - 1) = 5.
        const std::int32_t across = shown ? shown->HPages : 1;
        return std::to_string(std::int32_t(document.PageAcross) + across * (std::int32_t(document.PageDown) - 1));
    }
    if (keyword == "PAGEPOSITION")
        return std::to_string(document.PageDown) + "-" + std::to_string(document.PageAcross);
    return parameterValue(document, record, keyword, diagram);
}

} // namespace

void ExpandTitleBlockFields(const TMultiDoc &document, const TitleBlockRec &record, std::string &text,
                            std::int16_t diagram)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = text.find(kMarker, from);
        if (p == std::string::npos)
            return;
        std::size_t e = p + 2;
        // The longest run of letters and quotes is the keyword, so %%DATEX is the unknown keyword
        // DATEX and not DATE followed by an X.
        while (e < text.size() && keywordChar(text[e]))
            ++e;
        const std::string keyword = upper(text.substr(p + 2, e - p - 2));
        std::string value;
        try {
            value = fieldValue(document, record, keyword, diagram);
        } catch (const std::exception &) {
            // Fields replaced before the failing one keep their values.
            return; // the text stays as it stands
        }
        text.replace(p, e - p, value);
        from = p + value.size();
    }
}

std::string TitleBlockCellText(const TMultiDoc &document, const TitleBlockRec &record, std::int16_t fieldType,
                               std::int16_t field, const std::string &cellText, std::int16_t diagram)
{
    if (fieldType == 0) {
        std::string text = cellText;
        ExpandTitleBlockFields(document, record, text, diagram);
        return text;
    }
    if (fieldType != 1 || field < 0 || field >= kDiagramParameters)
        return {};
    const std::size_t k = std::size_t(field);
    const DgmRec *shown = diagram != 0 ? document.UsedDiagram(diagram) : nullptr;
    // Without a diagram the sample stands alone, with no label before it.
    if (!shown)
        return record.DiagramParameterSample[k];
    // The label is the pattern's text before its "<" (or "%"), when there is some.
    const std::string &choice = record.DiagramParameterChoice[k];
    // The pattern "Rev: <A>" has its mark at 5 and gives the label "Rev: ".
    std::size_t mark = choice.find('<');
    if (mark == std::string::npos || mark == 0)
        mark = choice.find('%');
    const std::string label = mark != std::string::npos && mark > 0 ? choice.substr(0, mark) : std::string();
    return label + shown->Fields[k];
}
