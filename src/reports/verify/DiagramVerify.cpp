#include "reports/verify/DiagramVerify.h"

#include "app/services/NotAvailable.h"
#include "diagram/model/TMultiDoc.h"
#include "reports/services/DiagramKindReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/nodes/TNode.h"

#include <unordered_map>
#include <vector>

namespace {

constexpr MessageNumber kVerifyTitle = 167;
constexpr MessageNumber kReportHead = 346;
constexpr MessageNumber kDateTerm = 276;
constexpr MessageNumber kReportComplete = 347;
constexpr MessageNumber kBeginVerify = 272;
constexpr MessageNumber kEndVerify = 273;
constexpr std::size_t kMaxReportLine = 255;

// The child diagrams that shapes of `type` explode into with `explosion`, in drawing order.
void explodingChildren(const TMultiDoc &document, std::int16_t diagram, std::int16_t type, std::int16_t explosion,
                       std::vector<std::int16_t> &children)
{
    if (const auto *shapes = VerifiedDiagramShapes(document, diagram))
        for (const auto &shape : *shapes)
            if (shape->Typ == type)
                if (const auto *node = dynamic_cast<const TExplodeNode *>(shape.get());
                    node && node->fExplosionType == explosion && node->fChildDgm > 0)
                    children.push_back(node->fChildDgm);
}

template <typename Rules>
bool walkAndVerify(TMultiDoc &document, Rules &rules, std::int16_t childType, std::int16_t childExplosion)
{
    bool toDisk = document.DiagramVerifyToDisk;
    const int range = AskReportDiagramRange(kVerifyTitle, toDisk);
    document.DiagramVerifyToDisk = toDisk;
    if (range < 2 || range > 4)
        return false;
    DiagramRangeWalk walk(
        document,
        [&](std::int16_t d) {
            const std::string label = CurrentDiagramLabel(document);
            AddReportLine(ReportMessageText(kBeginVerify) + label);
            rules.VerifyDiagram(d);
            AddReportLine(ReportMessageText(kEndVerify) + label);
            AddReportLine("--------");
        },
        [&](std::int16_t d, std::vector<std::int16_t> &children) {
            explodingChildren(document, d, childType, childExplosion, children);
        });
    return walk.Run(range);
}

} // namespace

void WriteSwitchedFinding(const VerifySwitches &switches, MessageNumber message, const std::string &name)
{
    if (const auto found = switches.find(message); found != switches.end() && !found->second)
        return;
    AddFindingLine(message, name);
}

void WriteSwitchedFlowFinding(const VerifySwitches &switches, MessageNumber message, const std::string &flowText)
{
    if (const auto found = switches.find(message); found != switches.end() && !found->second)
        return;
    if (FastReport)
        FastReport->AddShortStringValue("   " + ReportMessageText(message) + flowText + "\r");
}

const std::vector<std::unique_ptr<TDgmShape>> *VerifiedDiagramShapes(const TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record && record->ShapeList ? &record->ShapeList->Shapes() : nullptr;
}

void WriteVerifyHead(const TMultiDoc &document)
{
    std::string time, date;
    GetTimeAndDate(time, date);
    std::string head = "\r" + ReportMessageText(kReportHead) + ReportFileName(document) + ReportMessageText(kDateTerm)
                       + date + "  " + time + "\r--------\r";
    if (head.size() > kMaxReportLine)
        head.resize(kMaxReportLine);
    if (FastReport)
        FastReport->AddShortStringValue(std::move(head));
}

bool WalkVerifyDiagrams(TMultiDoc &document, const std::function<void(std::int16_t)> &rules, std::int16_t childType,
                        std::int16_t childExplosion)
{
    struct Forward {
        const std::function<void(std::int16_t)> &rules;
        void VerifyDiagram(std::int16_t d) { rules(d); }
    } forward{rules};
    return walkAndVerify(document, forward, childType, childExplosion);
}

// Duplicate names --------------------------------------------------------------------------------

struct DuplicateNameIndex::Table {
    // The two highest identifiers under each (type, name key): enough to find the last other shape.
    struct Top {
        std::int16_t first = 0;
        std::int16_t second = 0;
        void add(std::int16_t id)
        {
            if (id > first) {
                second = first;
                first = id;
            } else if (id > second) {
                second = id;
            }
        }
        std::int16_t otherThan(std::int16_t id) const { return first == id ? second : first; }
    };
    std::unordered_map<std::string, Top> entries;
    std::unordered_map<std::string, Top> displayed;

    static std::string slot(std::int16_t type, const std::string &name) { return std::to_string(type) + '\x01' + name; }
};

DuplicateNameIndex::DuplicateNameIndex(const TMultiDoc &document)
    : fTable(std::make_unique<Table>()), fCaseSensitive(document.CaseSensitive)
{
    std::string scratch;
    for (TDgmShape *shape : document.ShapeTable()) {
        if (!shape)
            continue;
        const std::string entry = NameKey(std::string(shape->NameView(false, scratch)), fCaseSensitive);
        if (!entry.empty())
            fTable->entries[Table::slot(shape->Typ, entry)].add(shape->fIdentifier);
        const std::string shown = NameKey(std::string(shape->NameView(true, scratch)), fCaseSensitive);
        if (!shown.empty())
            fTable->displayed[Table::slot(shape->Typ, shown)].add(shape->fIdentifier);
    }
}

DuplicateNameIndex::~DuplicateNameIndex() = default;

bool DuplicateNameIndex::CheckDuplicateName(const TDgmShape &shape, std::string &duplicate) const
{
    const std::string entry = NameKey(shape.Name(false), fCaseSensitive);
    const std::string shown = NameKey(shape.Name(true), fCaseSensitive);
    std::int16_t byEntry = 0;
    std::int16_t byShown = 0;
    if (!entry.empty())
        if (const auto found = fTable->entries.find(Table::slot(shape.Typ, entry)); found != fTable->entries.end())
            byEntry = found->second.otherThan(shape.fIdentifier);
    if (!shown.empty())
        if (const auto found = fTable->displayed.find(Table::slot(shape.Typ, shown)); found != fTable->displayed.end())
            byShown = found->second.otherThan(shape.fIdentifier);
    if (byEntry == 0 && byShown == 0)
        return false;
    // The later shape's match wins; on one shape the displayed name is tested last.
    duplicate = byShown >= byEntry ? shown : entry;
    return true;
}

// The report ----------------------------------------------------------------------------------------

bool DoCommonVerifyDgm(TDDTextCom &command)
{
    TMultiDoc *document = command.fDgmDoc;
    if (!document)
        return false;
    WriteVerifyHead(*document);
    const DiagramVerifier *verifier = DiagramVerifierOf(document->itsFileType);
    if (const std::optional<bool> done = verifier ? (*verifier)(*document) : std::nullopt) {
        command.fDoneIt = *done;
    } else {
        // The kind's rules are not built: say so in place of its findings.
        ReportNotAvailable("Verifying the diagrams of " + DiagramKindPlural(*document));
        command.fDoneIt = false;
    }
    AddReportLine(ReportMessageText(kReportComplete));
    if (command.fDoneIt)
        command.AddText();
    else
        FreeReportBuffer();
    return command.fDoneIt;
}
