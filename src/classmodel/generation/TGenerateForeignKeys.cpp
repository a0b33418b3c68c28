/*
 * Turns the relationships drawn in a data model into foreign key columns in the dictionary, and
 * can take them back again. Doit gathers child, parent and line triples from entity connections
 * and from relationship diamonds, then passes each one to AddForeignKey, which marks or adds
 * columns in the child's Composition and writes the key mapping into the relationship's details.
 * The triples stay in fRelationships during that loop because siblingRequests reads them, so that
 * relationships of one child are matched against each other. keepEntry has to run before an entry
 * is altered: the texts it stores, with those Doit stores at the end, are what Undoit and Redoit
 * work from.
 */
#include "classmodel/generation/TGenerateForeignKeys.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/RelationshipEnds.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/composition/PhysicalNames.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>

namespace {

constexpr MessageNumber kAskFirst = 2516;
constexpr MessageNumber kReportName = 2517;
constexpr MessageNumber kUndefinedEntity = 2518;
constexpr MessageNumber kComplexComposition = 2519;
// Cap on a single report or change line, counted without the "\r" that ends it.
constexpr std::size_t kReportLineChars = 255;
// Limit on the closing message. The first change is shown whatever its length, and the "... and N
// more" tail is not counted.
constexpr std::size_t kChangesShown = 1200;

// A member name without its class and qualifier ("Order'id" gives "id").
std::string PlainName(const std::string &name)
{
    // The qualifier mark itself is skipped: in "Order'id" it stands at 5, so the name starts at 6.
    // A name without a mark comes back whole.
    const std::size_t mark = FirstQualifier(name);
    return mark == std::string::npos ? name : name.substr(mark + 1);
}

// An attribute of a Composition with the marks written before it.
struct MarkedName {
    // The items "*", "@", "Order'id" become written "Order'id", plain "id" and marks "*@".
    std::string written;
    std::string plain;
    std::string marks;
};

// The parser returns marks as items of their own, so they are collected until the next name takes
// them. They are then cleared, or they would spill over to the following attribute; marks with no
// name after them are dropped.
std::vector<MarkedName> MarkedAttributes(const std::string &composition)
{
    std::vector<MarkedName> out;
    std::string marks;
    for (const std::string &item : ParseAttributeNames(composition, true, true)) {
        if (item == "*" || item == "@") {
            marks += item;
            continue;
        }
        out.push_back({item, PlainName(item), marks});
        marks.clear();
    }
    return out;
}

// The name a column goes by in a script: its Physical detail, else the one made from its name.
std::string ColumnPhysicalName(TDataDoc &dd, const std::string &column)
{
    KeepDetailBuffers keep(dd);
    if (const std::int32_t id = dd.FindEntryID(column); id > 0) {
        ParseEntryDetails(dd, id);
        if (std::string physical = dd.GetDetailValue(detailfield::Physical); !physical.empty())
            return physical;
    }
    // Reached both when the column has no entry and when its entry has an empty Physical detail.
    return GetPhysicalName(dd, column);
}

// A column copied from a key takes the key's type and description, but what names the key in its
// own table is not the copy's: its physical name becomes the one made from its own name, and the
// key's checks and index and key groups (which name the key's table) stay behind.
void OwnColumnDetails(TDataDoc &dd, std::int32_t id)
{
    KeepDetailBuffers keep(dd);
    const TDDEntry *entry = dd.EntryAt(id);
    if (!entry)
        return;
    const std::string name = entry->Name;
    ParseEntryDetails(dd, id);
    bool changed = false;
    // Only a physical name that was written out is replaced. An empty one stays empty, and
    // ColumnPhysicalName then derives it from the column's name anyway.
    if (!dd.GetDetailValue(detailfield::Physical).empty()) {
        dd.SetDetailValue(detailfield::Physical, GetPhysicalName(dd, name));
        changed = true;
    }
    // Only filled fields are blanked, so an entry with nothing to drop leaves changed false and is
    // not written back.
    for (const int field : {detailfield::AltKey, detailfield::IndexKey, detailfield::Constraint})
        if (!dd.GetDetailValue(field).empty()) {
            dd.SetDetailValue(field, "");
            changed = true;
        }
    if (changed)
        WriteEntryDetails(dd, id);
}

} // namespace

// Pairs the two lists by position, so parents id, line with children order_id, order_line give
// "id=order_id,line=order_line". Names beyond the shorter list are dropped, and an empty list on
// either side gives an empty label.
std::string KeyPairLabel(const std::string &parentText, const std::string &childText)
{
    const std::vector<std::string> parents = KeyMappingNames(parentText);
    const std::vector<std::string> children = KeyMappingNames(childText);
    std::string label;
    const std::size_t pairs = std::min(parents.size(), children.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (i > 0)
            label += ",";
        label += parents[i] + "=" + children[i];
    }
    return label;
}

TGenerateForeignKeys::TGenerateForeignKeys(TERDView &view, bool ask)
    : TERDCommand(kNumber, view), fDataDoc(CurrentDictionary())
{
    fCanUndo = false; // until the run has changed something
    // Without ask the run goes ahead unquestioned. A refusal is only remembered here; Doit is what
    // then returns without doing anything.
    fProceed = !ask || AskYesNo(kAskFirst);
}

void TGenerateForeignKeys::reportLine(MessageNumber message, const std::string &name)
{
    std::string text;
    GetMessageText(message, text);
    std::string line = text + name;
    if (line.size() > kReportLineChars)
        line.resize(kReportLineChars);
    // The "\r" is added after the cut, so even a shortened line ends properly and the next one
    // starts on its own.
    fReport += line + "\r";
}

std::vector<TDgmShape *> TGenerateForeignKeys::referencedEntities(TDgmShape &entity, TConnection &line,
                                                                  bool entityIsNode1)
{
    TERDDoc &doc = fERDDoc;
    std::vector<TDgmShape *> found;
    // An ID of 0 means that end of the line is attached to no shape. The three cases below are an
    // entity, a page standing for a subdiagram, and an open end that carries a termination name;
    // whatever fits none of them gives an empty result.
    const std::int16_t otherID = entityIsNode1 ? line.fNode2ID : line.fNode1ID;
    TDgmShape *other = otherID != 0 ? doc.ShapeByID(otherID) : nullptr;
    // Can give several shapes, since one diagram may show the same entity more than once.
    auto entitiesOn = [&](std::int16_t diagram, const std::string &name) {
        std::vector<TDgmShape *> out;
        for (TDgmShape *s : doc.ShapeTable())
            if (s && s->Typ == kEntityType && s->fMyLevel == diagram
                && SameName(s->EntryName(), name, doc.CaseSensitive))
                out.push_back(s);
        return out;
    };
    if (other && other->Typ == kEntityType) {
        found.push_back(other);
    } else if (auto *page = dynamic_cast<TExplodeNode *>(other); page && other->Typ == kPageShapeType) {
        // The subdiagram's lines that leave it open towards this entity name the referenced one.
        for (TDgmShape *s : doc.ShapeTable()) {
            auto *inner = dynamic_cast<TConnection *>(s);
            // A page whose fChildDgm is 0 has no subdiagram, so it must not match lines whose own
            // level happens to be 0.
            if (!inner || inner->fMyLevel != page->fChildDgm || page->fChildDgm == 0)
                continue;
            const bool open1 = inner->fNode1ID == 0;
            const bool open2 = inner->fNode2ID == 0;
            // Equal flags mean both ends are attached or both are open. Only a line with exactly
            // one open end leaves the subdiagram, and its termination name must be this entity's.
            if (open1 == open2 || !SameName(inner->TerminationName(), entity.EntryName(), doc.CaseSensitive))
                continue;
            // The entity sits at the end opposite the open one: with end 1 open it is read from
            // fNode2ID.
            if (TDgmShape *attached = doc.ShapeByID(open1 ? inner->fNode2ID : inner->fNode1ID);
                attached && attached->Typ == kEntityType)
                found.push_back(attached);
        }
    } else if (otherID == 0 && !line.TerminationName().empty()) {
        // The open line continues on the diagram above, so the named entity is looked for there. A
        // top diagram has ParentDiagramID 0 and gives nothing.
        if (const DgmRec *record = doc.UsedDiagram(entity.fMyLevel); record && record->ParentDiagramID != 0)
            found = entitiesOn(record->ParentDiagramID, line.TerminationName());
    }
    return found;
}

void TGenerateForeignKeys::Doit()
{
    if (!fProceed)
        return;
    if (!fDataDoc) {
        ShowNoDictionaryMessage("Foreign Keys");
        return;
    }
    TERDDoc &doc = fERDDoc;
    // The lists are emptied first so that a repeated run reports and undoes its own work only.
    fReport.clear();
    fChanges.clear();
    fRelationships.clear();
    fEntryChanges.clear();
    std::vector<TDgmShape *> entities;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        if (shape->Typ == kEntityType)
            entities.push_back(shape);
    for (TDgmShape *entity : entities) {
        auto *node = dynamic_cast<TNode *>(entity);
        if (!node)
            continue;
        std::vector<std::int16_t> lines;
        std::int16_t position = 1;
        std::int16_t id = 0;
        while (NextIDlstItem(position, node->fLinelst, id))
            lines.push_back(id);
        for (std::int16_t lineID : lines) {
            auto *line = dynamic_cast<TConnection *>(doc.ShapeByID(lineID));
            if (!line)
                continue;
            bool referenced = false;
            bool entityIsNode1 = false;
            // The entity is the child when the opposite end carries the referenced mark: at node 1
            // it depends if fNode2Head is marked, at node 2 if fNode1Head is. A line from a table
            // to itself passes the ID test on both branches, so the marked end decides which one
            // applies.
            if (line->fNode1ID == entity->fIdentifier && doc.IsDataModelNotation()
                && doc.IsReferencedEnd(line->fNode2Head)) {
                referenced = true;
                entityIsNode1 = true;
            } else if (line->fNode2ID == entity->fIdentifier && doc.IsDataModelNotation()
                       && doc.IsReferencedEnd(line->fNode1Head)) {
                referenced = true;
            }
            if (!referenced)
                continue;
            // A line from a table to itself stands twice in its list, and is one relationship; so is
            // a line of another diagram (the physical one) joining the same two tables under the
            // same name: its copy, which takes no second column.
            for (TDgmShape *parent : referencedEntities(*entity, *line, entityIsNode1))
                if (std::none_of(fRelationships.begin(), fRelationships.end(), [&](const Relationship &known) {
                        // Two lines on the same diagram remain two relationships even between the
                        // same tables, because the second test asks for different fMyLevel values.
                        return (known.child == entity && known.parent == parent && known.line == line)
                               || (known.line->fMyLevel != line->fMyLevel
                                   && SameName(known.child->EntryName(), entity->EntryName(), doc.CaseSensitive)
                                   && SameName(known.parent->EntryName(), parent->EntryName(), doc.CaseSensitive)
                                   && SameName(known.line->EntryName(), line->EntryName(), doc.CaseSensitive));
                    }))
                    fRelationships.push_back({entity, parent, line});
        }
    }
    // A relationship drawn as a diamond joins the entities at the ends of its lines, the
    // referenced one being the end marked so.
    ShapeWalk diamonds;
    while (EachDiagramShapeDo(doc, diamonds, shape)) {
        if (shape->Typ != kRelationType)
            continue;
        // The diamond itself takes the place of the line, so its entry name is the one
        // AddForeignKey looks up for the Relation Details.
        if (const RelationshipEnds ends = RelationshipEndsOf(doc, *shape))
            fRelationships.push_back(
                {const_cast<TDgmShape *>(ends.Dependent), const_cast<TDgmShape *>(ends.Referenced), shape});
    }
    // Runs only once the list is complete, since siblingRequests must also see relationships not
    // yet handled. The order counts too: the mapping one relationship writes to its details is
    // read as taken columns by the later ones of the same child.
    for (const Relationship &r : fRelationships)
        AddForeignKey(*r.child, *r.parent, *r.line);
    // The triples hold plain pointers to shapes, so none is kept beyond the run; undo and redo go
    // by entry names instead.
    fRelationships.clear();
    if (!fReport.empty())
        SaveListReport(fReport, kReportName);
    fReport.clear();
    // The after texts are taken once everything is done, because several relationships may change
    // the same entry. Undo compares against them to tell whether the entry was edited later.
    for (EntryChange &change : fEntryChanges)
        if (const TDDEntry *entry = fDataDoc->EntryAt(fDataDoc->FindEntryID(change.name))) {
            change.type = entry->Type;
            change.compositionAfter = entry->Composition.str();
            change.definitionAfter = entry->Definition.str();
        }
    fCanUndo = !fEntryChanges.empty();
    if (fChanges.empty())
        return;
    // From here on only a run that changed something continues, so one that found everything in
    // place leaves the change count alone and shows no message.
    fDataDoc->BumpChangeCount();
    fDataDoc->UpdateCodeWindows(true);
    // The user is told what it changed.
    std::string text = "Foreign Keys changed the dictionary:\r";
    std::size_t shown = 0;
    for (const std::string &line : fChanges) {
        if (shown > 0 && text.size() + line.size() > kChangesShown)
            break;
        text += "\r" + line;
        ++shown;
    }
    // With five changes of which three fitted, this adds "... and 2 more".
    if (shown < fChanges.size())
        text += "\r... and " + std::to_string(fChanges.size() - shown) + " more";
    // The text must be set before ShowLastError, which is used here for a notice. LastError goes
    // back to 0 afterwards so that the notice is not taken for a failure.
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void TGenerateForeignKeys::keepEntry(const std::string &name, bool made)
{
    TDataDoc &dd = *fDataDoc;
    // Only the first call for a name counts. A later one would store a text the run had already
    // altered, and undo would stop halfway.
    if (std::any_of(fEntryChanges.begin(), fEntryChanges.end(),
                    [&](const EntryChange &known) { return SameName(known.name, name, dd.fState.CaseSensitive); }))
        return;
    EntryChange change;
    change.name = name;
    change.made = made;
    // A made entry had no earlier state, so its before texts stay empty and undo removes it
    // instead of restoring it.
    if (const TDDEntry *entry = made ? nullptr : dd.EntryAt(dd.FindEntryID(name))) {
        change.compositionBefore = entry->Composition.str();
        change.definitionBefore = entry->Definition.str();
    }
    fEntryChanges.push_back(std::move(change));
}

// Puts every entry the run touched as it was before the run, or as the run left it.
void TGenerateForeignKeys::putBack(bool after)
{
    // A dictionary closed since the run takes its entries with it.
    if (!fDataDoc || fDataDoc != CurrentDictionary())
        return;
    TDataDoc &dd = *fDataDoc;
    const auto each = [&](EntryChange &change) {
        std::int32_t id = dd.FindEntryID(change.name);
        // Undoing a made entry deletes it, but only while its texts are still those the run left.
        // One that was edited since stays in the dictionary.
        if (change.made && !after) {
            const TDDEntry *made = dd.EntryAt(id);
            if (made && made->Composition.str() == change.compositionAfter
                && made->Definition.str() == change.definitionAfter)
                dd.RemoveEntry(change.name);
            return;
        }
        // Redo after an undo finds the made entry gone, so it is created again and looked up anew,
        // as the old ID no longer serves.
        if (change.made && id == 0) {
            CreateUndefinedEntries(dd, {change.name}, 105);
            id = dd.FindEntryID(change.name);
        }
        TDDEntry *entry = dd.EntryAt(id);
        if (!entry)
            return;
        // An entry edited since is the user's now: it is left as it is.
        const std::string &expectedComposition = after ? change.compositionBefore : change.compositionAfter;
        // The expected texts are those of the state being left: undo expects the after texts, redo
        // the before texts.
        const std::string &expectedDefinition = after ? change.definitionBefore : change.definitionAfter;
        if (!change.made
            && (entry->Composition.str() != expectedComposition || entry->Definition.str() != expectedDefinition))
            return;
        // A newly created entry starts out undefined, so its name and type have to be set along
        // with the texts.
        if (change.made) {
            entry->Name = change.name;
            entry->Type = change.type;
        }
        entry->Composition = after ? change.compositionAfter : change.compositionBefore;
        entry->Definition = after ? change.definitionAfter : change.definitionBefore;
        // The kept name list was built from the old Composition and would no longer agree with it.
        entry->DropCompositionNames();
        dd.MarkEntryChanged(id);
    };
    // Redo follows the order in which the entries were first touched, and undo runs backwards
    // through it. A column made for a child is thus removed before the child's own Composition is
    // restored.
    if (after)
        std::for_each(fEntryChanges.begin(), fEntryChanges.end(), each);
    else
        std::for_each(fEntryChanges.rbegin(), fEntryChanges.rend(), each);
    dd.BumpChangeCount();
    dd.UpdateCodeWindows(true);
}

void TGenerateForeignKeys::Undoit()
{
    putBack(false);
}

void TGenerateForeignKeys::Redoit()
{
    putBack(true);
}

void TGenerateForeignKeys::noteChange(const std::string &line)
{
    // These lines go to fChanges for the closing message, while fReport takes the relationships
    // that could not be handled. An entry in fChanges is also what makes Doit announce the run.
    fChanges.push_back(line.size() > kReportLineChars ? line.substr(0, kReportLineChars) : line);
}

// The requests of all the relationships in which the child depends, for the matcher: the others
// with the columns their Relation Details name, this one with none.
std::vector<ForeignKeyRequest> TGenerateForeignKeys::siblingRequests(TDgmShape &child, TDgmShape &line,
                                                                     std::size_t &own)
{
    TDataDoc &dd = *fDataDoc;
    std::vector<ForeignKeyRequest> requests;
    // Stays npos when this line gets no request, which the caller detects by comparing it with the
    // size of the list.
    own = std::string::npos;
    for (const Relationship &r : fRelationships) {
        // Compared by name and not by shape, so relationships drawn to another picture of the same
        // table on a different diagram count as well.
        if (!SameName(r.child->EntryName(), child.EntryName(), dd.fState.CaseSensitive))
            continue;
        ForeignKeyRequest request;
        request.Referenced = dd.EntryAt(dd.FindEntryID(r.parent->EntryName()));
        // Requests without a referenced entry are left out, so positions here do not match those
        // in fRelationships; own is the only link back.
        if (!request.Referenced)
            continue;
        request.Relationship = r.line->EntryName();
        if (r.line == &line) {
            // This relationship's Parent and Child stay empty, which leaves its columns for the
            // matcher to find.
            own = requests.size();
        } else if (const std::int32_t id = request.Relationship.empty() ? 0 : dd.FindEntryID(request.Relationship);
                   id > 0) {
            request.Parent = KeyMappingNames(GetEntryDetailValue(dd, id, detailfield::Parent));
            request.Child = KeyMappingNames(GetEntryDetailValue(dd, id, detailfield::Child));
        }
        requests.push_back(std::move(request));
    }
    return requests;
}

// The key columns of a relationship are found among the child's columns: those its Relation
// Details map them to, else those the matcher gives (marked "@", named after the relationship, the
// key or the referenced table, and never the child's own key nor a column another relationship
// between the same two tables takes). Keys without a column are added: by the key's own name when
// the child has no column of that name, else after the referenced table (CUSTOMER_ID), else after
// the relationship. Every change is listed in the report.
void TGenerateForeignKeys::AddForeignKey(TDgmShape &child, TDgmShape &parent, TDgmShape &line)
{
    TDataDoc &dd = *fDataDoc;
    const bool caseSensitive = dd.fState.CaseSensitive;
    const std::int32_t parentID = dd.FindEntryID(parent.EntryName());
    const std::int32_t childID = dd.FindEntryID(child.EntryName());
    TDDEntry *parentEntry = dd.EntryAt(parentID);
    TDDEntry *childEntry = dd.EntryAt(childID);
    // A relationship whose parent or child has no entry is reported and skipped, and the run goes
    // on with the next one. The same holds for a Composition judged complex.
    if (!parentEntry) {
        reportLine(kUndefinedEntity, parent.EntryName());
        return;
    }
    if (!childEntry) {
        reportLine(kUndefinedEntity, child.EntryName());
        return;
    }
    if (IsComplexComposition(*parentEntry)) {
        reportLine(kComplexComposition, parentEntry->Name);
        return;
    }
    if (IsComplexComposition(*childEntry)) {
        reportLine(kComplexComposition, childEntry->Name);
        return;
    }
    const bool enhanced = dd.fDefaults.EnhancedDataModel;
    // Names are copied because childEntry is fetched again several times below while the names are
    // needed to the end.
    const std::string parentName = parentEntry->Name;
    const std::string childName = childEntry->Name;
    const std::string relationName = line.EntryName();
    // A relationship drawn without a name is told by its two tables.
    const std::string described = relationName.empty()
                                      ? "the unnamed relationship from " + StripNamespacePrefix(childName) + " to "
                                            + StripNamespacePrefix(parentName)
                                      : relationName + " to " + StripNamespacePrefix(parentName);
    // With 0 there is no entry to hold Relation Details, so they are neither read nor written.
    const std::int32_t relationID = relationName.empty() ? 0 : dd.FindEntryID(relationName);

    std::vector<std::string> keys;
    for (const MarkedName &key : MarkedAttributes(parentEntry->Composition))
        if (key.marks.find('*') != std::string::npos)
            keys.push_back(key.plain);
    // Without a "*" column in the parent there is nothing to refer to, and the relationship is
    // passed over without a report line.
    if (keys.empty())
        return;

    std::vector<MarkedName> childAttributes = MarkedAttributes(childEntry->Composition);
    // Searches childAttributes by reference, so it follows the list when the writing loop parses
    // it again. Plain names are compared, which lets "Order'id" and "id" find the same column.
    auto findChild = [&](const std::string &name) {
        return std::find_if(childAttributes.begin(), childAttributes.end(),
                            [&](const MarkedName &m) { return SameName(m.plain, PlainName(name), caseSensitive); });
    };
    // The child's columns for the keys, position by position; empty where there is none.
    std::vector<std::string> columns(keys.size());
    // One key found through the details is enough to set this, and the matcher is then not asked
    // for the others.
    bool mapped = false;
    if (relationID != 0) {
        ParseEntryDetails(dd, relationID);
        const std::vector<std::string> parents = KeyMappingNames(dd.GetDetailValue(detailfield::Parent));
        const std::vector<std::string> children = KeyMappingNames(dd.GetDetailValue(detailfield::Child));
        // Keys are matched by name and columns by position: with parents a, b and children x, y,
        // key b gets column y. A mapped column the child does not have leaves the key without one.
        for (std::size_t k = 0; k < keys.size(); ++k)
            for (std::size_t i = 0; i < parents.size() && i < children.size(); ++i)
                if (SameName(parents[i], keys[k], caseSensitive)) {
                    if (auto have = findChild(children[i]); have != childAttributes.end()) {
                        columns[k] = have->plain;
                        mapped = true;
                    }
                    break;
                }
    }
    if (!mapped) {
        std::size_t own = 0;
        // All requests go to the matcher together, so it can keep the columns of sibling
        // relationships apart; only the result at own is used here.
        std::vector<ForeignKeyRequest> requests = siblingRequests(child, line, own);
        if (own < requests.size()) {
            const ForeignKeyColumns found = MatchTableForeignKeys(dd, *dd.EntryAt(childID), requests)[own];
            for (std::size_t k = 0; k < keys.size() && k < found.Child.size(); ++k)
                columns[k] = PlainName(found.Child[k]);
        }
    }

    // Every new column's name is settled before the child changes: it differs from each column
    // the child has and from each other new one, by name and by physical name, so that no
    // script of the table ever holds two columns of one name.
    const auto memberOf = [&](const std::string &name) {
        // In the enhanced model a column is an entry of its own, named after its table: "Order"
        // and "id" give "Order'id". Without case sensitivity the name is turned into its key form.
        std::string member = enhanced ? childName + "'" + name : name;
        return enhanced && !caseSensitive ? MakeEntryKey(member, false) : member;
    };
    std::vector<std::string> physicalNames;
    for (const MarkedName &m : childAttributes)
        physicalNames.push_back(ColumnPhysicalName(dd, m.written));
    // Settings that make no physical name make none to compare.
    const auto samePhysical = [&](const std::string &physical) {
        // Physical names are compared without regard to case, whatever the dictionary's own
        // setting.
        return !physical.empty()
               && std::any_of(physicalNames.begin(), physicalNames.end(),
                              [&](const std::string &known) { return SameName(known, physical, false); });
    };
    std::vector<bool> added(keys.size(), false);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (!columns[k].empty())
            continue;
        const std::string table = StripNamespacePrefix(parentName);
        const std::string relationship = StripNamespacePrefix(relationName);
        // For key ID of table CUSTOMER and relationship PLACES the order is ID, CUSTOMER_ID,
        // PLACES_ID, then CUSTOMER_ID2 up to CUSTOMER_ID99. An unnamed relationship skips the
        // third.
        std::vector<std::string> candidates{keys[k], table + "_" + keys[k]};
        if (!relationship.empty())
            candidates.push_back(relationship + "_" + keys[k]);
        for (int n = 2; n < 100; ++n)
            candidates.push_back(table + "_" + keys[k] + std::to_string(n));
        for (const std::string &candidate : candidates) {
            const std::string physical = GetPhysicalName(dd, memberOf(candidate));
            const bool used = findChild(candidate) != childAttributes.end()
                              || std::any_of(columns.begin(), columns.end(),
                                             [&](const std::string &c) {
                                                 return SameName(c, candidate, caseSensitive);
                                             })
                              || samePhysical(physical);
            if (!used) {
                columns[k] = candidate;
                // Recorded at once, so the next key of the same relationship cannot pick a name
                // with the same physical form.
                physicalNames.push_back(physical);
                added[k] = true;
                break;
            }
        }
        // Leaves before the first write, so a relationship gets columns for all its keys or no
        // change at all.
        if (columns[k].empty()) {
            std::string text = "No free column name in " + StripNamespacePrefix(childName) + " for " + described + " ("
                               + keys[k] + "); nothing changed for it";
            fReport += text.substr(0, std::min(text.size(), kReportLineChars)) + "\r";
            return;
        }
    }

    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Entry and attributes are read afresh for each key, because the round before may have
        // created entries and rewritten the child's Composition.
        childEntry = dd.EntryAt(childID);
        if (!childEntry)
            return;
        childAttributes = MarkedAttributes(childEntry->Composition);
        if (!added[k]) {
            auto have = findChild(columns[k]);
            // A column already marked "@" is left alone, so running the command again does not
            // mark it twice.
            if (have != childAttributes.end() && have->marks.find('@') == std::string::npos) {
                // A column that is also part of the child's own key keeps its "*", going from "*"
                // to "*@"; an unmarked one becomes "@".
                const std::string marks = have->marks.find('*') != std::string::npos ? "*@" : "@";
                const std::string replacement = enhanced ? childName + "'" + have->plain : have->written;
                keepEntry(childName, false);
                childEntry = dd.EntryAt(childID);
                RemoveNameFromComposition(*childEntry, have->written, marks, false, caseSensitive, replacement);
                childEntry->DropCompositionNames();
                dd.MarkEntryChanged(childID);
                noteChange(StripNamespacePrefix(childName) + ": " + have->plain + " marked \"@\", the foreign key of "
                           + described + " (" + keys[k] + ")");
            }
            continue;
        }
        const std::string &name = columns[k];
        dd.MarkEntryChanged(childID);
        const std::string member = memberOf(name);
        keepEntry(childName, false);
        // An existing entry of that name is used as it stands; only a new one takes the key's
        // definition.
        if (enhanced && dd.FindEntryID(member) == 0) {
            keepEntry(member, true);
            CreateUndefinedEntries(dd, {member}, 105);
            if (TDDEntry *made = dd.EntryAt(dd.FindEntryID(member))) {
                made->Name = member;
                // The key's own entry, such as "Customer'id", supplies the definition for
                // "Order'id". OwnColumnDetails has to follow the copy, since it removes what
                // belongs to the key's table.
                if (const TDDEntry *source = dd.EntryAt(dd.FindEntryID(parentName + "'" + keys[k]))) {
                    made->Definition = source->Definition;
                    OwnColumnDetails(dd, made->ID);
                }
            }
        }
        // Fetched again because entries may have been created since the last lookup.
        if ((childEntry = dd.EntryAt(childID)) != nullptr) {
            AddMemberToComposition(*childEntry, "@", member);
            childEntry->DropCompositionNames();
        }
        noteChange(StripNamespacePrefix(childName) + ": " + name + " added, marked \"@\", the foreign key of "
                   + described + " (" + keys[k] + ")");
    }

    // A mapping that came from the details is already on record, so only one found by the matcher
    // or made here is written.
    if (!mapped && relationID != 0) {
        // Builds a pair such as "Customer(id,line)" and "Order(customer_id,line)", in which the
        // same position links key and column. Later runs read it back through KeyMappingNames.
        std::string parentText = parentName + "(", childText = childName + "(";
        for (std::size_t k = 0; k < keys.size(); ++k) {
            parentText += (k ? "," : "") + keys[k];
            childText += (k ? "," : "") + columns[k];
        }
        parentText += ")";
        childText += ")";
        ParseEntryDetails(dd, relationID);
        // Details that already say the same are not rewritten, so they cause no change and no undo
        // record.
        if (dd.GetDetailValue(detailfield::Parent) != parentText
            || dd.GetDetailValue(detailfield::Child) != childText) {
            keepEntry(relationName, false);
            // Parsed again directly before the two fields are set, so that what is written back is
            // this relationship's details with only Parent and Child replaced.
            ParseEntryDetails(dd, relationID);
            dd.SetDetailValue(detailfield::Parent, parentText);
            dd.SetDetailValue(detailfield::Child, childText);
            WriteEntryDetails(dd, relationID);
            dd.MarkEntryChanged(relationID);
            noteChange(StripNamespacePrefix(relationName) + ": Relation Details " + parentText + " and " + childText);
        }
    }
}
