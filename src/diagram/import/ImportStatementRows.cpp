// The rows and tables the kinds build their import rules from, and the reference pass's own rules.

#include "diagram/import/ImportStatementRows.h"

#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/text/CharClasses.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/storage/XmlLists.h"

namespace importrows {

namespace {

constexpr std::int16_t kAttachSlack = 2;
constexpr std::int16_t kLifelineBottom = 10000;
constexpr std::int16_t kSequenceMethod = 10;

// The explosion code of an explosion word; -1 for a word that names none.
constexpr WordCode kExplosionCodes[] = {{pwNoExplosion, kNoExplosion},
                                        {pwDFDExplosion, kDFDExplosion},
                                        {pwDescriptionExplosion, kDescriptionExplosion},
                                        {pwDesignExplosion, kDesignExplosion},
                                        {pwERDExplosion, kERDExplosion},
                                        {pwSTDExplosion, kSTDExplosion},
                                        {pwTaskExplosion, kTaskExplosion},
                                        {pwObjectExplosion, kObjectExplosion},
                                        {pwPathExplosion, kPathExplosion},
                                        {pwExternalExplosion, kExternalExplosion},
                                        {pwScreenExplosion, kScreenExplosion}};

constexpr WordCode kLineStyleCodes[] = {{pwPlain, kStylePlain},
                                        {pwDash, kStyleDash},
                                        {pwParallel, kStyleParallel},
                                        {pwWide, kStyleWide},
                                        {pwWideGray, kStyleWideGray}};

MessageNumber lineTermination(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &line = static_cast<TLine &>(shape);
    line.fNode1Head = static_cast<std::int16_t>(v.word(0) - pwNoHead + 1);
    line.fNode2Head = static_cast<std::int16_t>(v.word(1) - pwNoHead + 1);
    return kOk;
}

constexpr ImportStatementRule kExplosionRows[] = {
    {kwExplosionType, ExplosionType},
    {kwSpecificationPath, SpecificationPath},
    {kwNumber, Integer<&TExplodeNode::fNumber>},
};

constexpr ImportStatementRule kIconRows[] = {
    {kwLargeIcon, WordIs<&TDgmShape::fIsLargeIcon>},
    {kwIcon, Icon},
};

constexpr ImportStatementRule kLineRows[] = {
    {kwPointList, LinePoints},   {kwSmoothing, WordIs<&TLine::fSmoothing, pwSmooth>},
    {kwLineStyle, LineStyle},    {kwLineTermination, lineTermination},
    {kwLineAttachments, Accept}, // read in the reference pass
};

constexpr ImportStatementRule kTerminationRows[] = {
    {kwTerminationName, BlockText<&TLineWithTermination::fTerminationName, kMaxName>},
    {kwTerminationRectangle, Rect<&TLineWithTermination::fTerminationNameRect>},
    {kwDisplayedRectangle, Rect<&TLineWithTermination::fDisplayNameRect>},
};

constexpr ImportReferenceRule kLineReferenceRows[] = {{kwLineAttachments, ResolveLineAttachments}};

std::string nameKey(const TMultiDoc &doc, std::string_view name)
{
    return doc.CaseSensitive ? std::string(name) : LowerCaseText(std::string(name));
}

bool nodeCovers(const TDgmShape &node, SPoint p)
{
    const ShapeImportRules *rules = ShapeImportRulesOf(node.Typ);
    return rules && rules->covers ? rules->covers(node, p) : GrownExtentHolds(node.fExtentRect, p);
}

void buildIndex(TMultiDoc &doc, ImportNodeIndex &index)
{
    index.clear();
    index.diagram = doc.CurrentLevel;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    std::string scratch;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (!DecendentOfNode(shape->Typ))
            continue;
        std::string_view shown = shape->NameView(false, scratch);
        if (shown.empty())
            shown = shape->NameView(true, scratch);
        index.byName[nameKey(doc, shown)].push_back(shape);
    }
}

// The last node of the current diagram of that name whose grown extent holds the point.
TDgmShape *findNode(TMultiDoc &doc, const TDgmShape &line, const std::string &name, SPoint p, ImportNodeIndex &index)
{
    if (index.diagram != doc.CurrentLevel)
        buildIndex(doc, index);
    const auto found = index.byName.find(nameKey(doc, name));
    if (found == index.byName.end())
        return nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if ((*it)->Typ != line.Typ && nodeCovers(**it, p))
            return *it;
    return nullptr;
}

} // namespace

const WordCode kJustificationCodes[3] = {{pwLeft, -2}, {pwRight, -1}, {pwCenter, 1}};
const WordCode kConcurrencyCodes[4] = {{pwSequential, 1}, {pwGuarded, 2}, {pwSynchronous, 3}, {pwActive, 4}};

std::string Cut(const std::string &text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

void AssignNameList(TypedBlock &block, const std::vector<std::string> &names)
{
    block.reset();
    for (const std::string &name : names)
        AddListName(block, name);
}

std::int16_t CodeOf(MessageNumber word, std::span<const WordCode> codes, std::int16_t fallback)
{
    for (const WordCode &row : codes)
        if (row.word == word)
            return row.code;
    return fallback;
}

MessageNumber DeclareCount(MessageNumber keyword, const ImportValues &v, ImportGroupState &state)
{
    if (v.ints[0] < 0)
        return keyword;
    state.declaredCount = v.ints[0];
    state.counter = 0;
    return kOk;
}

MessageNumber AddDeclaredRect(MessageNumber keyword, TypedBlock &rects, const ImportValues &v, ImportGroupState &state)
{
    if (state.declaredCount < 0 || state.counter >= state.declaredCount)
        return keyword;
    ++state.counter;
    AddToRectArray(rects, v.rect);
    return kOk;
}

MessageNumber Accept(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &)
{
    return kOk;
}

MessageNumber Refuse(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &)
{
    return kErrUnexpectedStatement;
}

MessageNumber StereoType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    shape.SetStereoType(v.string(0));
    return kOk;
}

MessageNumber PassOver(TMultiDoc &, TDgmShape &, MessageNumber, const ImportValues &, ImportGroupState &)
{
    return kOk;
}

MessageNumber ExplosionType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    const std::int16_t code = CodeOf(v.word(0), kExplosionCodes, -1);
    if (code < 0)
        return kErrUnexpectedParameter;
    static_cast<TExplodeNode &>(shape).fExplosionType = code;
    return kOk;
}

MessageNumber SpecificationPath(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &node = static_cast<TExplodeNode &>(shape);
    if (!v.string(0).empty())
        AssignStrBlock(node.fFileName, Cut(v.string(0), kMaxShortText));
    if (!v.string(1).empty())
        AssignStrBlock(node.fKey, Cut(v.string(1), kMaxShortText));
    return kOk;
}

ImportStatementTable ExplosionStatements()
{
    return kExplosionRows;
}

MessageNumber Icon(TMultiDoc &doc, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    const std::int16_t n = v.ints[0];
    if (n >= kFirstUserIcon && n < kFirstUserIcon + kImageTableSlots && !doc.UserIcon(n))
        return kOk; // the document has no such icon: the shape keeps its own
    shape.fIconNum = n;
    return kOk;
}

ImportStatementTable IconStatements()
{
    return kIconRows;
}

MessageNumber Border(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    static_cast<TNode &>(shape).fBorder = v.word(0) == pwBorderOn;
    return kOk;
}

MessageNumber LinePoints(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &line = static_cast<TLine &>(shape);
    line.fPointlst.reset();
    for (SPoint p : v.points)
        AddToPointlst(line.fPointlst, p);
    return kOk;
}

MessageNumber LineStyle(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    const std::int16_t style = CodeOf(v.word(0), kLineStyleCodes, 0);
    if (!style)
        return kErrUnexpectedParameter;
    static_cast<TLine &>(shape).fStyle = style;
    return kOk;
}

ImportStatementTable LineStatements()
{
    return kLineRows;
}

ImportStatementTable TerminationStatements()
{
    return kTerminationRows;
}

void CompleteImportedLine(TMultiDoc &, TDgmShape &shape)
{
    auto &line = static_cast<TLine &>(shape);
    shape.CalcCenter();
    if (pointListCount(line.fPointlst) >= 2)
        shape.CalcArrows(line.fSmoothing);
}

bool GrownExtentHolds(const SRect &r, SPoint p)
{
    return p.X >= r.Left - kAttachSlack && p.X < r.Right + kAttachSlack && p.Y >= r.Top - kAttachSlack
           && p.Y < r.Bottom + kAttachSlack;
}

bool CoversWithLifeline(const TDgmShape &node, SPoint p)
{
    SRect extent = node.fExtentRect;
    if (node.fMethod == kSequenceMethod)
        extent.Bottom = kLifelineBottom;
    return GrownExtentHolds(extent, p);
}

MessageNumber ResolveLineAttachments(TMultiCmd &command, TDgmShape &shape, const ImportValues &v,
                                     ImportNodeIndex &index)
{
    TMultiDoc &doc = *command.fMultiDoc;
    auto &line = static_cast<TLine &>(shape);
    const std::int16_t count = pointListCount(line.fPointlst);
    for (int end = 0; end < 2; ++end) {
        const std::string &name = v.string(static_cast<std::size_t>(end));
        if (name.empty())
            continue;
        if (count < 1)
            return kErrUndefinedNodeReference;
        const bool atStart = end == 0;
        SPoint point = pointListItem(line.fPointlst, atStart ? 1 : count);
        TDgmShape *node = findNode(doc, line, name, point, index);
        if (!node)
            return kErrUndefinedNodeReference;
        AttachLine(command, line, *node, atStart, point);
        if ((atStart ? line.fNode1ID : line.fNode2ID) != node->fIdentifier)
            return kErrUndefinedNodeReference; // the kind's rules refused the end
    }
    return kOk;
}

ImportReferenceTable LineReferences()
{
    return kLineReferenceRows;
}

MessageNumber ResolveExplosionTarget(TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &)
{
    TMultiDoc &doc = *command.fMultiDoc;
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (!node || node->fExplosionType == kNoExplosion)
        return kOk;
    std::int16_t diagram = 0, table = 0;
    doc.FindDiagramOrTableByName(v.string(0), diagram, table);
    const std::int16_t target = diagram ? diagram : table;
    if (!target || (diagram && diagram == shape.fMyLevel)) {
        node->fExplosionType = kNoExplosion;
        return kOk;
    }
    node->fChildDgm = target;
    if (DgmRec *child = doc.UsedDiagram(diagram)) {
        // A child must not become its own ancestor; such an explosion stays without a parent link.
        bool cycle = false;
        for (std::int16_t d = shape.fMyLevel, steps = 0; d != 0 && steps <= kMaxDiagrams; ++steps) {
            if (d == diagram) {
                cycle = true;
                break;
            }
            const DgmRec *record = doc.Diagram(d);
            d = record ? record->ParentDiagramID : 0;
        }
        if (!cycle)
            child->ParentDiagramID = shape.fMyLevel;
    }
    return kOk;
}

} // namespace importrows
