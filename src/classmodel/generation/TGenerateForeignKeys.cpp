#include "classmodel/generation/TGenerateForeignKeys.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>

namespace {

constexpr MessageNumber kAskFirst = 2516;
constexpr MessageNumber kReportName = 2517;
constexpr MessageNumber kUndefinedEntity = 2518;
constexpr MessageNumber kComplexComposition = 2519;
constexpr std::size_t kReportLineChars = 255;

std::string Trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A member name without its class and qualifier ("Order'id" gives "id").
std::string PlainName(const std::string &name)
{
    const std::size_t mark = FirstQualifier(name);
    return mark == std::string::npos ? name : name.substr(mark + 1);
}

// An attribute of a Composition with the marks written before it.
struct MarkedName {
    std::string written;
    std::string plain;
    std::string marks;
};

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

} // namespace

std::vector<std::string> KeyMappingNames(const std::string &text)
{
    std::vector<std::string> names;
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        return names;
    std::size_t close = text.find(')', open + 1);
    if (close == std::string::npos)
        close = text.size();
    const std::string inside = text.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    while (start <= inside.size()) {
        const std::size_t comma = inside.find(',', start);
        const std::string name = Trimmed(
            inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty())
            names.push_back(name);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return names;
}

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
    fCanUndo = false;
    fProceed = !ask || AskYesNo(kAskFirst);
}

bool TGenerateForeignKeys::IsReferencedHead(std::int16_t method, std::int16_t head)
{
    if (method == Notation::ShlaerMellor || method == Notation::Chen)
        return head == 2;
    if (method == Notation::InformationEngineering)
        return head == 4 || head == 5;
    return false;
}

void TGenerateForeignKeys::reportLine(MessageNumber message, const std::string &name)
{
    std::string text;
    GetMessageText(message, text);
    std::string line = text + name;
    if (line.size() > kReportLineChars)
        line.resize(kReportLineChars);
    fReport += line + "\r";
}

std::vector<TDgmShape *> TGenerateForeignKeys::referencedEntities(TDgmShape &entity, TConnection &line,
                                                                  bool entityIsNode1)
{
    TERDDoc &doc = fERDDoc;
    std::vector<TDgmShape *> found;
    const std::int16_t otherID = entityIsNode1 ? line.fNode2ID : line.fNode1ID;
    TDgmShape *other = otherID != 0 ? doc.ShapeByID(otherID) : nullptr;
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
            if (!inner || inner->fMyLevel != page->fChildDgm || page->fChildDgm == 0)
                continue;
            const bool open1 = inner->fNode1ID == 0;
            const bool open2 = inner->fNode2ID == 0;
            if (open1 == open2 || !SameName(inner->TerminationName(), entity.EntryName(), doc.CaseSensitive))
                continue;
            if (TDgmShape *attached = doc.ShapeByID(open1 ? inner->fNode2ID : inner->fNode1ID);
                attached && attached->Typ == kEntityType)
                found.push_back(attached);
        }
    } else if (otherID == 0 && !line.TerminationName().empty()) {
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
    fReport.clear();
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
            if (line->fNode1ID == entity->fIdentifier && IsReferencedHead(doc.Method, line->fNode2Head)) {
                referenced = true;
                entityIsNode1 = true;
            } else if (line->fNode2ID == entity->fIdentifier && IsReferencedHead(doc.Method, line->fNode1Head)) {
                referenced = true;
            }
            if (!referenced)
                continue;
            for (TDgmShape *parent : referencedEntities(*entity, *line, entityIsNode1))
                AddForeignKey(*entity, *parent, *line);
        }
    }
    if (!fReport.empty())
        SaveListReport(fReport, kReportName);
    fReport.clear();
    fDataDoc->BumpChangeCount();
    fDataDoc->UpdateCodeWindows(true);
}

void TGenerateForeignKeys::AddForeignKey(TDgmShape &child, TDgmShape &parent, TConnection &line)
{
    TDataDoc &dd = *fDataDoc;
    const bool caseSensitive = dd.fState.CaseSensitive;
    const std::int32_t parentID = dd.FindEntryID(parent.EntryName());
    const std::int32_t childID = dd.FindEntryID(child.EntryName());
    TDDEntry *parentEntry = dd.EntryAt(parentID);
    TDDEntry *childEntry = dd.EntryAt(childID);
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
    const std::string parentName = parentEntry->Name;
    const std::string childName = childEntry->Name;
    std::string parentText = parentName + "(";
    std::string childText = childName + "(";
    bool keyFound = false;
    bool mapped = false;
    const std::int32_t relationID = line.EntryName().empty() ? 0 : dd.FindEntryID(line.EntryName());

    for (const MarkedName &key : MarkedAttributes(parentEntry->Composition)) {
        if (key.marks.find('*') == std::string::npos)
            continue;
        const std::string k = key.plain;
        parentText += k + ",";
        childText += k + ",";
        keyFound = true;

        // Entries re-read each turn: a new attribute entry may move the table.
        childEntry = dd.EntryAt(childID);
        if (!childEntry)
            return;
        std::vector<MarkedName> childAttributes = MarkedAttributes(childEntry->Composition);
        auto findChild = [&](const std::string &name) {
            return std::find_if(childAttributes.begin(), childAttributes.end(),
                                [&](const MarkedName &m) { return SameName(m.plain, name, caseSensitive); });
        };
        auto have = findChild(k);
        if (have == childAttributes.end() && relationID != 0) {
            ParseEntryDetails(dd, relationID);
            const std::vector<std::string> parents = KeyMappingNames(dd.GetDetailValue(detailfield::Parent));
            const std::vector<std::string> children = KeyMappingNames(dd.GetDetailValue(detailfield::Child));
            for (std::size_t i = 0; i < parents.size() && i < children.size(); ++i) {
                if (SameName(parents[i], k, caseSensitive)) {
                    have = findChild(children[i]);
                    mapped = mapped || have != childAttributes.end();
                    break;
                }
            }
        }
        if (have != childAttributes.end()) {
            if (have->marks.find('@') == std::string::npos) {
                const std::string marks = have->marks.find('*') != std::string::npos ? "*@" : "@";
                const std::string replacement = enhanced ? childName + "'" + have->plain : have->written;
                RemoveNameFromComposition(*childEntry, have->written, marks, false, caseSensitive, replacement);
                dd.MarkEntryChanged(childID);
            }
            continue;
        }
        dd.MarkEntryChanged(childID);
        std::string member = k;
        if (enhanced) {
            member = childName + "'" + k;
            if (!caseSensitive)
                member = MakeEntryKey(member, false);
            if (dd.FindEntryID(member) == 0) {
                CreateUndefinedEntries(dd, {member}, 105);
                if (TDDEntry *made = dd.EntryAt(dd.FindEntryID(member))) {
                    made->Name = member;
                    if (const TDDEntry *source = dd.EntryAt(dd.FindEntryID(parentName + "'" + k)))
                        made->Definition = source->Definition;
                }
            }
        }
        if ((childEntry = dd.EntryAt(childID)) != nullptr)
            AddMemberToComposition(*childEntry, "@", member);
    }

    if (keyFound && !mapped && relationID != 0) {
        parentText.back() = ')';
        childText.back() = ')';
        ParseEntryDetails(dd, relationID);
        dd.SetDetailValue(detailfield::Parent, parentText);
        dd.SetDetailValue(detailfield::Child, childText);
        WriteEntryDetails(dd, relationID);
    }
}
