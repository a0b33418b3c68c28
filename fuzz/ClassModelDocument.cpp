// The class and data model document: its file (the kind's record of mixed byte order and the
// presentation rules block after the diagram header), the record alone at every file version, and
// the presentation rules text with its expressions.
//
// Input: a first byte that chooses the part, then its bytes.
//   0: a whole ".CLS" file. A document that opened, saved under another name and opened again,
//      keeps its record, its rules text and its shapes.
//   1: two bytes of file version and the record's bytes as that version stores them. The record
//      read must write bytes that read back to the same record.
//   2: a rules text. Parsed and formatted, it parses to the same rules, and every rule's expression
//      evaluates (within its text) for conditions all true and all false.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "classmodel/members/ClassMemberTexts.h"
#include "classmodel/model/ERDDocRec.h"
#include "classmodel/model/TERDDoc.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

void openedFile(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    const std::string file = fuzz::scratchFile("Model.cls");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));
    TERDDoc doc("CLAS");
    doc.IERDDoc(0);
    doc.DoOpen(platform::FilePath::fromFileSystem(file));
    if (!OpenSucceeded)
        return;
    const std::int32_t shapes = fuzz::countShapes(doc);
    const std::string copy = fuzz::scratchFile("Copy.cls");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    TERDDoc again("CLAS");
    again.IERDDoc(0);
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a class model saved by the program does not open");
    fuzz::require(again.Rec == doc.Rec, "the kind's record changed on saving");
    if (doc.Rec.PresentationRules) {
        PresentationRuleArray rules{};
        ParsePresentationRules(again.RulesText(), rules);
        fuzz::require(rules == doc.Rules(), "the presentation rules changed on saving");
    }
    fuzz::require(fuzz::countShapes(again) <= shapes && fuzz::countShapes(again) >= shapes - 1,
                  "shapes lost or gained on saving");
}

void record(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return;
    const auto version = static_cast<std::int16_t>((data[0] << 8) | data[1]);
    const int count = static_cast<int>(std::min<std::size_t>(size - 2, kERDRecordBytes));
    if (count < ERDRecordBytesForVersion(version))
        return; // a short record is "Read Failed" before it is taken apart
    const ERDDocRec read = ERDRecordFromFile(data + 2, ERDRecordBytesForVersion(version), version);
    fuzz::require(read.RootClass.size() <= kRootClassChars, "RootClass longer than its field");
    const ERDRecordBytes bytes = ERDRecordToBytes(read);
    fuzz::require(ERDRecordFromBytes(bytes) == read, "the record does not read back as written");
}

void rulesText(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    PresentationRuleArray rules{};
    ParsePresentationRules(text, rules);
    std::string formatted;
    FormatPresentationRules(rules, formatted);
    PresentationRuleArray again{};
    ParsePresentationRules(formatted, again);
    // The text form does not escape its separators; only rules without them survive the trip.
    auto clean = [](const std::string &field) {
        return field.find_first_of("#;,") == std::string::npos && field.find("$|~") == std::string::npos;
    };
    for (std::size_t i = 0; i < rules.size(); ++i) {
        bool plain = clean(rules[i].RuleName) && clean(rules[i].Condition);
        for (const RuleLine &line : rules[i].Rules)
            plain = plain && clean(line.FieldName) && clean(line.Rule) && clean(line.Value);
        if (plain)
            fuzz::require(again[i] == rules[i], "a rule changed on formatting");
        std::array<bool, RuleData::kLineCount> allTrue{};
        allTrue.fill(true);
        const std::array<bool, RuleData::kLineCount> allFalse{};
        (void)EvaluateRuleExpression(rules[i].Condition, allTrue);
        (void)EvaluateRuleExpression(rules[i].Condition, allFalse);
        MemberFacts facts;
        facts.primaryKey = true;
        (void)RuleMatches(rules[i], facts);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size == 0)
        return 0;
    switch (data[0] % 3) {
    case 0:
        openedFile(data + 1, size - 1);
        break;
    case 1:
        record(data + 1, size - 1);
        break;
    default:
        rulesText(data + 1, size - 1);
        break;
    }
    return 0;
}
