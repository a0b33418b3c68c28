// The document-wide helpers of the command base: default sizes, text refits and explosions.

#include "app/core/TView.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/commands/DefaultShapeSizes.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"
#include "shapes/nodes/TNode.h"

#include <string>

namespace {

constexpr MessageNumber kMaximumDepthReached = 130;

ServiceTable<std::string, DefaultShapeSize> &defaultSizes()
{
    static ServiceTable<std::string, DefaultShapeSize> table;
    return table;
}

std::string sizeKey(const std::string &fileType, std::int16_t type)
{
    // The number holds no space, so the last space always parts the two and different pairs cannot
    // share a key: type 12 of kind "ABC" gives "ABC 12".
    return fileType + " " + std::to_string(type);
}

// The explosion kinds that open a child diagram of the same document.
bool isChildKind(std::int16_t kind)
{
    // The middle test relies on the order of the explosion constants: any kind numbered between
    // kDesignExplosion and kObjectExplosion counts as a child kind.
    return kind == kDFDExplosion || (kind >= kDesignExplosion && kind <= kObjectExplosion) || kind == kScreenExplosion;
}

// Whether `diagram` is `from` or one of its ancestors.
bool isSelfOrAncestor(const TMultiDoc &doc, std::int16_t diagram, std::int16_t from)
{
    // Climbs the parent links until it meets `diagram` or level 0. If 7 lies under 3 and 3 under
    // 1, asking for 1 from 7 succeeds at the third look. The step count ends the walk even if the
    // links form a loop.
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

void RegisterDefaultShapeSize(const std::string &fileType, std::int16_t type, DefaultShapeSize size)
{
    defaultSizes().Register(sizeKey(fileType, type), std::move(size));
}

void UnregisterDefaultShapeSize(const std::string &fileType, std::int16_t type)
{
    defaultSizes().Unregister(sizeKey(fileType, type));
}

const DefaultShapeSize *DefaultShapeSizeOf(const std::string &fileType, std::int16_t type)
{
    return defaultSizes().Find(sizeKey(fileType, type));
}

void ResizeShapesToDefaults(TMultiCmd &command)
{
    if (!command.fMultiDoc)
        return;
    TMultiDoc &doc = *command.fMultiDoc;
    DiagramEditRules &rules = command.Rules();
    // ApplyDefaultSize is given half sizes, so a default of 50 is passed as 25.
    auto half = [&](DefaultSizeKey key) { return static_cast<std::int16_t>(rules.DefaultSize(key) / 2); };
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape)) {
        const DefaultShapeSize *size = DefaultShapeSizeOf(doc.itsFileType, shape->Typ);
        // A type's own resize comes before the ConfineObjects test because it applies in either
        // case.
        if (size && size->resize) {
            size->resize(doc, rules, *shape);
            continue;
        }
        if (!doc.ConfineObjects || !size)
            continue;
        if (rules.DefaultSize(size->height) <= 0 || rules.DefaultSize(size->width) <= 0)
            continue; // the kind keeps no default for it
        rules.ApplyDefaultSize(*shape, half(size->height), half(size->width));
    }
    // Sizes have changed under the lines, so they are attached again, once for all nodes after the
    // last shape is done.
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
        // True means the kind's rules have refitted the shape. Otherwise a path is fitted to its
        // present text width and other shapes only recalculate their extent.
        if (rules.RefitShapeText(*shape))
            continue;
        if (auto *path = dynamic_cast<TPath *>(shape))
            path->AdjustExtentForText(static_cast<std::int16_t>(path->fTextRect.Right - path->fTextRect.Left));
        else
            shape->CalcExtent();
    }
}

// Answers whether a child diagram may be hung under the node. If the limit were 5, a node at depth
// 3 would pass and one at depth 4 would be refused. A refusal for depth sets LastError, a missing
// document does not, and success leaves an earlier error standing.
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

// Changes what the node explodes into. For child kinds a positive target links an existing
// diagram, 0 clears the explosion, and a negative one asks for a shared or new diagram. The old
// child is dealt with before the new link is written, while the node still knows its number.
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
            // The node is moving to another diagram, so the old child needs a new parent;
            // fChildDgm is overwritten further down.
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
        // A target that is not in use leaves the node without an explosion, not with a link to
        // nothing.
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
    // Cleared so that the test after AddDiagram sees only an error raised from here on.
    LastError = 0;
    // When the node's own level is not a used diagram, the new one is placed under the current
    // level.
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
