/*
 * Turns presentation rules and a picture record into single texts and reads them back. Rules nest:
 * "$|~" parts the rules, "#" parts name, condition and lines, ";" parts the lines and "," the
 * three fields of a line. Position alone tells what a part means, so the writing and reading sides
 * must agree on field order and delimiters. Nothing is kept between calls; the results go into
 * objects of the caller.
 */
#include "runtime/text/PresentationRules.h"

#include "runtime/text/DelimitedFields.h"

#include <algorithm>

namespace {

const std::string kRecordDelimiter = "$|~";
const std::string kRuleDelimiter = "#";
const std::string kLineDelimiter = ";";
const std::string kFieldDelimiter = ",";

// The order here is the stored order: FormatPictureRec and ParsePictureRec both walk it, so moving
// an entry would read existing texts into the wrong fields.
std::array<std::string PictureRec::*, 7> pictureFields()
{
    return {&PictureRec::Title,       &PictureRec::ItemType,  &PictureRec::Comments, &PictureRec::MacintoshPath,
            &PictureRec::WindowsPath, &PictureRec::LinuxPath, &PictureRec::Diagram};
}

} // namespace

void FormatPresentationRules(const PresentationRuleArray &rules, std::string &text)
{
    text.clear();
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const RuleData &rule = rules[k];
        std::string lines;
        // Unused lines are written too, as ",,", so a line keeps its number when read back.
        for (std::size_t j = 0; j < rule.Rules.size(); ++j) {
            const RuleLine &line = rule.Rules[j];
            if (j > 0)
                lines += kLineDelimiter;
            lines += line.FieldName + kFieldDelimiter + line.Rule + kFieldDelimiter + line.Value;
        }
        if (k > 0)
            text += kRecordDelimiter;
        text += rule.RuleName + kRuleDelimiter + rule.Condition + kRuleDelimiter + lines;
    }
}

void ParsePresentationRules(const std::string &text, PresentationRuleArray &rules)
{
    // Clipping to the array sizes, here and for the lines, keeps k - 1 and j - 1 inside the
    // arrays.
    const int ruleCount = std::min(CountDelimitedFields(text, kRecordDelimiter), kPresentationRuleCount);
    for (int k = 1; k <= ruleCount; ++k) {
        const std::string ruleText = GetDelimitedField(text, kRecordDelimiter, k);
        RuleData &rule = rules[std::size_t(k - 1)];
        rule.RuleName = GetDelimitedField(ruleText, kRuleDelimiter, 1);
        rule.Condition = GetDelimitedField(ruleText, kRuleDelimiter, 2);
        const std::string linesText = GetDelimitedField(ruleText, kRuleDelimiter, 3);
        const int lineCount = std::min(CountDelimitedFields(linesText, kLineDelimiter), RuleData::kLineCount);
        for (int j = 1; j <= lineCount; ++j) {
            const std::string lineText = GetDelimitedField(linesText, kLineDelimiter, j);
            RuleLine &line = rule.Rules[std::size_t(j - 1)];
            line.FieldName = GetDelimitedField(lineText, kFieldDelimiter, 1);
            line.Rule = GetDelimitedField(lineText, kFieldDelimiter, 2);
            line.Value = GetDelimitedField(lineText, kFieldDelimiter, 3);
        }
    }
}

void FormatPictureRec(const PictureRec &picture, std::string &text)
{
    text.clear();
    // The last field gets a delimiter too, unlike the rules, which have it only between them.
    for (auto field : pictureFields())
        text += picture.*field + kRecordDelimiter;
}

void ParsePictureRec(const std::string &text, PictureRec &picture)
{
    int n = 1;
    for (auto field : pictureFields())
        picture.*field = GetDelimitedField(text, kRecordDelimiter, n++);
}
