// The document-wide helpers of the command base: default sizes, text refits and explosions.

#include "app/core/TView.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/nodes/TNode.h"

#include <string>

namespace {

constexpr MessageNumber kMaximumDepthReached = 130;
constexpr std::int16_t kStandardObjectView = 9;
constexpr std::int16_t kSequenceView = 10;
constexpr std::int16_t kTimingView = 30;

struct DefaultSizeRow {
    const char *fileType;
    std::int16_t shapeType;
    DefaultSizeKey height;
    DefaultSizeKey width;
};

// The default size of each shape type by document kind.
constexpr DefaultSizeRow kDefaultSizes[] = {
    {"MDFD", kProcessType, DefaultSizeKey::ProcessShapeDiameter, DefaultSizeKey::ProcessShapeDiameter},
    {"MDFD", kStoreType, DefaultSizeKey::StoreHeight, DefaultSizeKey::StoreWidth},
    {"MDFD", kExtEntityType, DefaultSizeKey::ExtEntityHeight, DefaultSizeKey::ExtEntityWidth},
    {"MERD", kEntityType, DefaultSizeKey::EntityHeight, DefaultSizeKey::EntityWidth},
    {"MERD", kPageShapeType, DefaultSizeKey::SubdiagramHeight, DefaultSizeKey::SubdiagramWidth},
    {"MSTD", kStateType, DefaultSizeKey::StateHeight, DefaultSizeKey::StateWidth},
    {"MSTD", kPageShapeType, DefaultSizeKey::SubdiagramHeight, DefaultSizeKey::SubdiagramWidth},
    {"MTSK", kTaskType, DefaultSizeKey::TaskHeight, DefaultSizeKey::TaskWidth},
    {"MTSK", kSimpleModuleType, DefaultSizeKey::ModuleHeight, DefaultSizeKey::ModuleWidth},
    {"MTSK", kDeviceType, DefaultSizeKey::DeviceHeight, DefaultSizeKey::DeviceWidth},
    {"MTSK", kProcessorType, DefaultSizeKey::ProcessorHeight, DefaultSizeKey::ProcessorWidth},
    {"MTSK", kISRType, DefaultSizeKey::ISRSize, DefaultSizeKey::ISRSize},
    {"MTSK", kResourceType, DefaultSizeKey::ResourceHeight, DefaultSizeKey::ResourceWidth},
    {"MTSK", kPageShapeType, DefaultSizeKey::SubdiagramHeight, DefaultSizeKey::SubdiagramWidth},
    {"MOBJ", kSimpleModuleType, DefaultSizeKey::ModuleHeight, DefaultSizeKey::ModuleWidth},
    {"MOBJ", kPageShapeType, DefaultSizeKey::SubdiagramHeight, DefaultSizeKey::SubdiagramWidth},
};

const DefaultSizeRow *defaultSizeRow(const std::string &fileType, std::int16_t shapeType)
{
    for (const DefaultSizeRow &row : kDefaultSizes)
        if (row.shapeType == shapeType && fileType == row.fileType)
            return &row;
    return nullptr;
}

// The explosion kinds that open a child diagram of the same document.
bool isChildKind(std::int16_t kind)
{
    return kind == kDFDExplosion || (kind >= kDesignExplosion && kind <= kObjectExplosion) || kind == kScreenExplosion;
}

// Whether `diagram` is `from` or one of its ancestors.
bool isSelfOrAncestor(const TMultiDoc &doc, std::int16_t diagram, std::int16_t from)
{
    for (std::int16_t d = from, steps = 0; d != 0 && steps <= kMaxDiagrams; ++steps) {
        if (d == diagram)
            return true;
        const DgmRec *record = doc.Diagram(d);
        if (!record)
            break;
        d = record->ParentDiagramID;
    }
    return false;
}

} // namespace

void ResizeShapesToDefaults(TMultiCmd &command)
{
    if (!command.fMultiDoc)
        return;
    TMultiDoc &doc = *command.fMultiDoc;
    DiagramEditRules &rules = command.Rules();
    auto half = [&](DefaultSizeKey key) { return static_cast<std::int16_t>(rules.DefaultSize(key) / 2); };
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape)) {
        if (doc.itsFileType == "MERD" && shape->Typ == kRelationType) {
            if (doc.ConfineObjects)
                rules.ApplyDefaultSize(*shape, half(DefaultSizeKey::RelationHeight),
                                       half(DefaultSizeKey::RelationWidth));
            if (doc.ConfineObjects || rules.ConfineRelations())
                shape->CalcExtent();
            continue;
        }
        if (doc.itsFileType == "MOBJ" && shape->Typ == kObjType) {
            // Lifelines start at the interaction top whatever ConfineObjects says; the whole
            // object moves, so that its extent stays around its position.
            const std::int16_t top = rules.DefaultSize(DefaultSizeKey::ObjectInteractionTop);
            if (shape->fMethod == kSequenceView)
                shape->Move({0, static_cast<std::int16_t>(top + half(DefaultSizeKey::ObjectHeight) - shape->fPos.Y)});
            else if (shape->fMethod == kTimingView)
                shape->Move({static_cast<std::int16_t>(top + half(DefaultSizeKey::ObjectWidth) - shape->fPos.X), 0});
            if (doc.ConfineObjects && doc.Method != kStandardObjectView
                && rules.DefaultSize(DefaultSizeKey::ObjectHeight) > 0
                && rules.DefaultSize(DefaultSizeKey::ObjectWidth) > 0)
                rules.ApplyDefaultSize(*shape, half(DefaultSizeKey::ObjectHeight), half(DefaultSizeKey::ObjectWidth));
            continue;
        }
        if (!doc.ConfineObjects)
            continue;
        const DefaultSizeRow *row = defaultSizeRow(doc.itsFileType, shape->Typ);
        if (!row || rules.DefaultSize(row->height) <= 0 || rules.DefaultSize(row->width) <= 0)
            continue; // the kind keeps no default for it
        rules.ApplyDefaultSize(*shape, half(row->height), half(row->width));
    }
    ReattachAllNodeLines(command, false);
}

void RefitAllShapeText(TMultiCmd &command)
{
    if (!command.fMultiDoc)
        return;
    if (command.fView)
        command.fView->PrepareToDraw();
    DiagramEditRules &rules = command.Rules();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*command.fMultiDoc, walk, shape)) {
        if (rules.RefitShapeText(*shape))
            continue;
        if (auto *path = dynamic_cast<TPath *>(shape))
            path->AdjustExtentForText(static_cast<std::int16_t>(path->fTextRect.Right - path->fTextRect.Left));
        else
            shape->CalcExtent();
    }
}

bool CheckExplosionDepth(TMultiCmd &command, const TDgmShape &node)
{
    if (!command.fMultiDoc)
        return false;
    // The child would lie one level below the node's diagram.
    if (command.fMultiDoc->DiagramDepth(node.fMyLevel) + 1 >= kMaxDiagramDepth) {
        LastError = kMaximumDepthReached;
        return false;
    }
    return true;
}

void SetNodeExplosion(TMultiCmd &command, std::int16_t kind, std::int16_t target)
{
    auto *node = dynamic_cast<TExplodeNode *>(command.fShape);
    if (!node || !command.fMultiDoc)
        return;
    TMultiDoc &doc = *command.fMultiDoc;
    if (kind == node->fExplosionType && target == node->fChildDgm)
        return;
    // Too deep: refused before anything changes, the old explosion kept.
    if (isChildKind(kind) && target != 0 && !CheckExplosionDepth(command, *node))
        return;
    if (isChildKind(node->fExplosionType)) {
        const std::int16_t oldChild = node->fChildDgm;
        if (kind == kNoExplosion || kind == kDescriptionExplosion) {
            doc.FindNewParent(0, node->fIdentifier, oldChild);
            node->fChildDgm = 0;
        } else if (target != oldChild) {
            doc.FindNewParent(0, node->fIdentifier, oldChild);
        }
    }
    if (kind == kNoExplosion) {
        if (LastError == 0)
            node->fExplosionType = node->fChildDgm = 0;
        return;
    }
    if (!isChildKind(kind))
        return; // the caller records other kinds itself
    if (target > 0) {
        DgmRec *child = doc.UsedDiagram(target);
        if (!child) {
            node->fExplosionType = node->fChildDgm = 0;
            return;
        }
        node->fExplosionType = kind;
        node->fChildDgm = target;
        // A diagram above the node stays where it is: its parent link would close a cycle.
        if (!isSelfOrAncestor(doc, target, node->fMyLevel))
            child->ParentDiagramID = node->fMyLevel;
        return;
    }
    if (target == 0) {
        node->fExplosionType = node->fChildDgm = 0;
        return;
    }
    if (doc.ShareExplosionWithSameNamed(1, *node))
        return;
    LastError = 0;
    const std::int16_t parent = doc.UsedDiagram(node->fMyLevel) ? node->fMyLevel : doc.CurrentLevel;
    const std::int16_t made = doc.AddDiagram(parent, node->EntryName(), node->GetNumber());
    if (LastError == 0 && CheckExplosionDepth(command, *node)) {
        node->fExplosionType = kind;
        node->fChildDgm = made;
        command.RedrawView();
    } else {
        node->fExplosionType = node->fChildDgm = 0;
    }
}
