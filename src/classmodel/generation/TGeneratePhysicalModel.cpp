/*
 * Turns the current logical diagram into a physical one. Doit finds or creates the target diagram,
 * copyLogicalDiagram clones the shapes into it, and SplitManyToMany replaces connections that are
 * many at both ends by entities. The result is then merged into the dictionary, where
 * TGenerateForeignKeys works out the key columns that the line labels are made from. The order
 * matters, because each step reads what the one before it left in the diagram or the dictionary.
 * Walks and additions act on the document's current level, so that level has to be set first.
 */
#include "classmodel/generation/TGeneratePhysicalModel.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/GeneratedShapes.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TGenerateForeignKeys.h"
#include "classmodel/model/RelationshipEnds.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/BusyCursor.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr std::size_t kLogicalTitleChars = 96;

// Filters the whole shape table by level, so the diagram need not be the current one. The result
// is a separate list, which lets Doit remove the shapes while looping over it. An unused diagram,
// or one without a shape list, gives an empty result.
std::vector<TDgmShape *> ShapesOf(TMultiDoc &doc, std::int16_t diagram)
{
    std::vector<TDgmShape *> shapes;
    if (const DgmRec *record = doc.UsedDiagram(diagram); record && record->ShapeList)
        for (TDgmShape *s : doc.ShapeTable())
            if (s && s->fMyLevel == diagram)
                shapes.push_back(s);
    return shapes;
}

// The shapes of the current diagram in drawing order.
std::vector<TDgmShape *> CurrentShapes(TMultiDoc &doc)
{
    std::vector<TDgmShape *> shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The walk is finished before the caller sees a shape, so callers may add or remove shapes
    // while they loop over the list.
    while (EachDiagramShapeDo(doc, walk, shape))
        shapes.push_back(shape);
    return shapes;
}

} // namespace

std::string PhysicalDiagramTitle(const std::string &logicalTitle)
{
    // A title of 120 characters gives 96 + 4 = 100 characters, while a shorter title is kept
    // whole.
    return CutText(logicalTitle, kLogicalTitleChars) + "-PHY";
}

TGeneratePhysicalModel::TGeneratePhysicalModel(TERDView &view)
    : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    // App may be null, and then there is no earlier command to commit.
    if (App)
        App->CommitLastCommand();
    // Doit empties diagrams and rewrites dictionary entries without keeping their earlier state,
    // so there is nothing to undo from.
    fCanUndo = false;
}

// Works in two passes, because lines and nodes refer to each other by identifier and a copy's
// identifier is known only once it has been added. Returns false as soon as a shape cannot be
// added. The level `to` is current afterwards.
bool TGeneratePhysicalModel::copyLogicalDiagram(std::int16_t from, std::int16_t to)
{
    TERDDoc &doc = fERDDoc;
    // Copies in drawing order; then the lines' ends and the nodes' line lists are renumbered.
    std::vector<TDgmShape *> sources;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The sources are gathered while `from` is current, and only then does the level change for
    // the additions.
    doc.SetCurrentLevel(from);
    while (EachDiagramShapeDo(doc, walk, shape))
        sources.push_back(shape);
    doc.SetCurrentLevel(to);
    std::unordered_map<std::int16_t, std::int16_t> renumbered;
    std::vector<TDgmShape *> copies;
    for (TDgmShape *source : sources) {
        std::unique_ptr<TDgmShape> copy = source->CloneShape();
        // A shape that gives no clone gets no entry in the map, so references to it turn into 0 or
        // are dropped in the second pass.
        if (!copy)
            continue;
        copy->fIsSelected = false;
        if (auto *node = dynamic_cast<TExplodeNode *>(copy.get())) {
            // The logical diagram keeps its explosions; two shapes may not share a child diagram.
            if (node->fChildDgm != 0) {
                node->fChildDgm = 0;
                node->fExplosionType = kNoExplosion;
            }
        }
        // The plain pointer is taken before the add, because AddShapeToDiagram receives the owning
        // pointer itself and the shape is still needed afterwards.
        TDgmShape *raw = copy.get();
        if (!doc.AddShapeToDiagram(copy, true))
            return false;
        renumbered[source->fIdentifier] = raw->fIdentifier;
        copies.push_back(raw);
    }
    // Gives the copy's identifier for a source's, or 0 when that shape was not copied.
    auto mapped = [&](std::int16_t id) -> std::int16_t {
        const auto it = renumbered.find(id);
        return it == renumbered.end() ? 0 : it->second;
    };
    for (TDgmShape *copy : copies) {
        // If entities 3 and 4 were copied as 21 and 22, a line that ran from 3 to 4 now runs from
        // 21 to 22.
        if (auto *line = dynamic_cast<TLine *>(copy)) {
            line->fNode1ID = mapped(line->fNode1ID);
            line->fNode2ID = mapped(line->fNode2ID);
        }
        if (auto *node = dynamic_cast<TNode *>(copy)) {
            // The new identifiers are collected in full before the list is reset, since the old
            // list is still being read until then. Lines that were not copied are left out and the
            // others keep their order.
            std::vector<std::int16_t> lines;
            std::int16_t position = 1;
            std::int16_t id = 0;
            while (NextIDlstItem(position, node->fLinelst, id))
                if (const std::int16_t now = mapped(id); now != 0)
                    lines.push_back(now);
            node->fLinelst.reset();
            for (std::int16_t line : lines)
                AddToIDlst(node->fLinelst, line, false);
        }
    }
    return true;
}

void TGeneratePhysicalModel::Doit()
{
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Physical Model");
        return;
    }
    TERDDoc &doc = fERDDoc;
    TERDView &view = fERDView;
    const std::int16_t logical = doc.CurrentLevel;
    // Title and page counts are copied out of this record below, before a diagram may be added, so
    // nothing later depends on the pointer staying valid.
    const DgmRec *logicalRecord = doc.UsedDiagram(logical);
    if (!logicalRecord)
        return;
    BusyCursor busy;
    const std::string title = PhysicalDiagramTitle(logicalRecord->DiagramTitle);
    const std::int16_t pagesAcross = logicalRecord->HPages;
    const std::int16_t pagesDown = logicalRecord->VPages;
    view.DeselectAll();

    std::int16_t physical = 0;
    std::int16_t table = 0;
    doc.FindDiagramOrTableByName(title, physical, table);
    // This happens with a 100-character title that ends in "-PHY": cutting it to 96 and adding the
    // suffix gives the same title again.
    if (physical == logical)
        physical = 0; // a logical diagram already named "-PHY" gets a physical one of its own
    if (physical != 0) {
        // An existing physical diagram keeps its number and loses only its shapes, so a repeated
        // run refills it.
        for (TDgmShape *old : ShapesOf(doc, physical))
            doc.RemoveShape(old);
    } else {
        // LastError is shared, so it is cleared first to make sure that the value tested below
        // comes from AddDiagram.
        LastError = 0;
        physical = doc.AddDiagram(0, title, 0);
        if (LastError != 0) {
            ShowLastError();
            LastError = 0;
            return;
        }
    }
    // The page count is the logical diagram's; set before the diagram is shown, the view's
    // picture keeps its size instead of being made anew twice.
    if (DgmRec *record = doc.UsedDiagram(physical)) {
        record->DiagramTitle = title;
        record->HPages = pagesAcross;
        record->VPages = pagesDown;
    }
    fPhysicalDiagram = physical;
    // The merge below names every unnamed connection of the document; named here first, a
    // connection and its copy share one name and stay one relationship with one key column.
    doc.SetCurrentLevel(logical);
    for (TDgmShape *s : CurrentShapes(doc))
        if (auto *line = dynamic_cast<TConnection *>(s); line && line->EntryName().empty())
            if (const std::string name = doc.AutomaticLineEntryName(*line); !name.empty())
                line->SetEntryName(name);
    // A copy that stops early does not end the run: the error is cleared and the steps below go on
    // with the shapes that were added.
    if (!copyLogicalDiagram(logical, physical)) {
        LastError = 0;
        doc.SetCurrentLevel(physical);
    }
    doc.StuffTitle();
    doc.SetPageCount(pagesAcross, pagesDown);
    LastError = 0;
    if (DgmRec *record = doc.UsedDiagram(physical))
        record->ShowLogical = false;
    for (TDgmShape *s : CurrentShapes(doc))
        if (auto *box = dynamic_cast<TEntity *>(s))
            box->fClassPresentation = kPresentationNormal;

    // The split comes before the merge so that the new entities and their connections reach the
    // dictionary too, where the key generation can use them.
    SplitManyToMany();
    doc.MergeIntoDictionary();
    {
        TGenerateForeignKeys keys(view, false);
        keys.Doit();
    }

    TDataDoc &dd = *fDataDoc;
    for (TDgmShape *s : CurrentShapes(doc)) {
        auto *line = dynamic_cast<TConnection *>(s);
        if (!line)
            continue;
        // The ends are converted for each connection, even for one that has no dictionary entry
        // and therefore keeps its old label.
        line->fNode1Head = PhysicalLineEnd(line->fNode1Head);
        line->fNode2Head = PhysicalLineEnd(line->fNode2Head);
        const std::int32_t id = line->EntryName().empty() ? 0 : dd.FindEntryID(line->EntryName());
        if (id == 0)
            continue;
        // GetDetailValue takes no entry, so it reads the details parsed last and the parse has to
        // come directly before it. With parent keys id and no, and child keys cust and ord, the
        // label becomes "id=cust,no=ord".
        ParseEntryDetails(dd, id);
        line->SetDisplayName(
            KeyPairLabel(dd.GetDetailValue(detailfield::Parent), dd.GetDetailValue(detailfield::Child)));
        line->SetSecondCardinality("");
        line->AdjustExtentForText(200, 10, 10);
    }
    // Only entities made by this run are listed here; a table the user drew keeps its composition
    // as the key generation left it.
    for (const std::string &name : fAssociativeEntities) {
        const std::int32_t id = dd.FindEntryID(name);
        TDDEntry *entry = dd.EntryAt(id);
        if (!entry)
            continue;
        std::string text;
        text.reserve(entry->Composition.size() + 8);
        for (std::size_t i = 0; i < entry->Composition.size(); ++i) {
            const char c = entry->Composition[i];
            // Puts "*" before each "@" that does not have one yet, so "@a+*@b" becomes "*@a+*@b".
            // The test looks at the old text, not at the one being built.
            if (c == '@' && (i == 0 || entry->Composition[i - 1] != '*'))
                text += '*';
            text += c;
        }
        // An unchanged text is not stored, which keeps the entry from being marked as changed for
        // nothing.
        if (text != entry->Composition) {
            entry->Composition = std::move(text);
            entry->DropCompositionNames();
            dd.MarkEntryChanged(id);
        }
    }
    doc.CleanUpDiagram(false);
    LastError = 0;
    doc.BumpChangeCount();
    view.ForceRedraw();
    view.ShowCurrentDiagramInContents();
}

// The outer loop runs over the candidate names, so an earlier name wins over a later one wherever
// the shapes stand in drawing order. Namespace prefixes are ignored on both sides, and the two
// ends can never be their own associative table.
TDgmShape *TGeneratePhysicalModel::drawnAssociativeTable(const TDgmShape &relationship, const TDgmShape &first,
                                                         const TDgmShape &second)
{
    TERDDoc &doc = fERDDoc;
    const std::vector<std::string> names = AssociativeTableNames(StripNamespacePrefix(first.EntryName()),
                                                                 StripNamespacePrefix(second.EntryName()),
                                                                 StripNamespacePrefix(relationship.EntryName()));
    for (const std::string &name : names)
        for (TDgmShape *s : CurrentShapes(doc))
            if (s != &first && s != &second && s->Typ == kEntityType
                && SameName(StripNamespacePrefix(s->EntryName()), name, doc.CaseSensitive))
                return s;
    return nullptr;
}

// Works on the current diagram. The lines are gathered first because the second loop adds shapes
// and removes the old lines.
void TGeneratePhysicalModel::SplitManyToMany()
{
    TERDDoc &doc = fERDDoc;
    fERDView.DeselectAll();
    std::vector<TConnection *> manyToMany;
    for (TDgmShape *s : CurrentShapes(doc)) {
        auto *line = dynamic_cast<TConnection *>(s);
        if (line && IsManyLineEnd(line->fNode1Head) && IsManyLineEnd(line->fNode2Head) && doc.ShapeByID(line->fNode1ID)
            && doc.ShapeByID(line->fNode2ID))
            manyToMany.push_back(line);
    }
    for (TConnection *old : manyToMany) {
        TDgmShape *a = doc.ShapeByID(old->fNode1ID);
        TDgmShape *b = doc.ShapeByID(old->fNode2ID);
        if (!a || !b)
            continue;
        const std::string prefix = NamespacePrefix(a->EntryName());
        // The prefix comes from the first entity alone: "ns:Order" and "Item" are shown as
        // "OrderItem" and get the entry name "ns:OrderItem".
        const std::string shown = StripNamespacePrefix(a->EntryName()) + StripNamespacePrefix(b->EntryName());
        const std::string entryName = prefix.empty() ? shown : prefix + ":" + shown;
        // A table of its own the user drew for the relationship takes its two connections; a
        // second table beside it would leave the user's table without keys.
        TDgmShape *entity = drawnAssociativeTable(*old, *a, *b);
        if (!entity) {
            std::unique_ptr<TDgmShape> made = fERDView.CreateShape(kEntityType);
            if (!made)
                continue;
            doc.SetDefaultColors(*made);
            made->SetEntryName(CutText(entryName, 200));
            made->SetDisplayName(CutText(shown, 200));
            // The box starts midway between the two entities: centres (100, 200) and (300, 400)
            // give (200, 300), with 10 units to each side. The sums are made in int, so two large
            // 16-bit coordinates do not overflow.
            const int cx = (a->fPos.X + b->fPos.X) / 2;
            const int cy = (a->fPos.Y + b->fPos.Y) / 2;
            made->fExtentRect = SRect{static_cast<std::int16_t>(cx - 10), static_cast<std::int16_t>(cy - 10),
                                      static_cast<std::int16_t>(cx + 10), static_cast<std::int16_t>(cy + 10)};
            made->CalcCenter();
            entity = made.get();
            if (!doc.AddShapeToDiagram(made, true)) {
                LastError = 0;
                // This relationship and those after it keep their many-to-many line.
                break;
            }
            // The name is read back from the shape because it may have been cut to 200 characters,
            // and Doit looks the entry up by it.
            fAssociativeEntities.push_back(entity->EntryName());
        }
        // The original entity is always the first node and the associative one the second. An
        // entity related to itself gets two connections to the new table, one for each end.
        for (TDgmShape *end : {a, b}) {
            TConnection *line = AddGeneratedConnection(fERDView, *end, *entity, 5, 7, kStylePlain);
            if (!line)
                continue;
            std::string name;
            doc.MakeLineEntryName(*line, name);
            line->SetEntryName(name);
        }
        // The many-to-many line goes with its place in both line lists.
        for (TDgmShape *end : {a, b})
            if (auto *node = dynamic_cast<TNode *>(end))
                RemoveFromIDlst(node->fLinelst, old->fIdentifier);
        doc.RemoveShape(old);
    }
    doc.UpdateSelectionState();
}
