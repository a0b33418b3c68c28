/*
 * Turns what a class diagram draws into dictionary content. Superclasses and interfaces become "^"
 * and "!" marks in an entry's Composition, and the box's own settings become detail fields. For
 * the marks, the lines are looked up by shape in a DiagramLineIndex, the document's Method selects
 * the search that reads line heads, styles and end positions, and the names found go one at a time
 * through AddInheritanceMark. That step scans the current text, edits it, and keeps the edit only
 * if a walk of the composition reports no error. The walk reports through the global LastError,
 * which is saved and put back around it.
 */
#include "dictionary/merge/MergeDiagramObjects.h"

#include "diagram/model/ShapeListHelpers.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/composition/CompositionToken.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "shapes/classes/TEntity.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TIsA.h"

#include <vector>

namespace {

// These values belong to different fields: 13 and 17 are compared with a shape's Typ, 23 and 2
// with the head at a line end, and 22 with the relationship kind of a structure node.
constexpr std::int16_t kClassBoxType = 13;
constexpr std::int16_t kStructureType = 17;
constexpr std::int16_t kHeadGeneralization = 23;
constexpr std::int16_t kHeadBoochInherits = 2;
constexpr std::int16_t kUMLInterfaceNode = 22;

// Numbers from the language field range 41 to 62, which DetailBuffers keeps at positions 1 to 22;
// field 43 is thus position 3 there.
constexpr int kAccessField = 43;
constexpr int kConstraintField = 49;
constexpr int kPhysicalField = 51;
constexpr int kAliasField = 56;
constexpr int kPropertyField = 62;

// Both names pass through MakeEntryKey, so they match under the same rule that keys dictionary
// entries, including the case setting.
bool sameName(const std::string &a, const std::string &b, bool caseSensitive)
{
    return MakeEntryKey(a, caseSensitive) == MakeEntryKey(b, caseSensitive);
}

// Where a name already carries a class mark in a Composition.
struct MarkedName {
    bool found = false;
    char mark = 0;
    std::string written; // the name as the text writes it
};

// listsNames tells the caller whether a new mark needs a " + " joint: it becomes true on any name
// read, marked or not.
struct CompositionScan {
    MarkedName marked;
    bool listsNames = false;
};

// Remembers the previous token, because a mark counts only when it stands directly before the
// name. The scan goes on after a match, so if the name is marked twice the last place decides the
// reported mark.
CompositionScan scanComposition(const std::string &text, const std::string &name, bool caseSensitive)
{
    CompositionScan scan;
    CompositionToken token(text);
    std::int16_t previous = comptoken::End;
    // The scanner stops at the end of the text or at its first error: a Composition the marks are
    // added to may hold anything the user typed.
    while (!token.Exhausted()) {
        GetCompositionToken(token, false);
        // The error test comes before the token is used, so what was gathered up to the unreadable
        // spot still counts and nothing after it does.
        if (token.Error != 0)
            break;
        if (token.Code == comptoken::Name) {
            scan.listsNames = true;
            if ((previous == comptoken::Inherited || previous == comptoken::Implemented)
                && sameName(token.Name, name, caseSensitive)) {
                scan.marked.found = true;
                scan.marked.mark = previous == comptoken::Inherited ? '^' : '!';
                scan.marked.written = token.Name;
            }
        }
        if (token.Code == comptoken::End || token.Code == comptoken::EndMark)
            break;
        previous = token.Code;
    }
    return scan;
}

// Turns the mark before every place where the name stands at the end of the text or before a
// blank.
std::string turnMark(const std::string &text, char from, char to, const std::string &name)
{
    // With "^Base + ^BaseList", from "^" to "!" and the name "Base", the first place is followed
    // by a blank and becomes "!Base"; the second is followed by "L" and stays.
    std::string result = text;
    const std::string written = std::string(1, from) + name;
    std::size_t at = 0;
    while ((at = result.find(written, at)) != std::string::npos) {
        const std::size_t after = at + written.size();
        if (after == result.size() || result[after] == ' ')
            result[at] = to;
        at = after;
    }
    return result;
}

// Identifier 0 stands for a free line end and gives null without asking the document, so callers
// can pass the result of otherEnd straight in.
TDgmShape *shapeOn(TMultiDoc &document, std::int16_t identifier)
{
    return identifier != 0 ? document.ShapeByID(identifier) : nullptr;
}

// The box's own lines: those with an end at it on its diagram, in identifier order.
std::vector<const TLine *> linesAt(const DiagramLineIndex &index, std::int16_t shape, std::int16_t diagram)
{
    std::vector<const TLine *> lines;
    // The index spans the whole document, hence the test that drops lines lying on another
    // diagram.
    for (const TLine *line : index.At(shape))
        if (line->fMyLevel == diagram)
            lines.push_back(line);
    return lines;
}

// The point of the line at the end attached to the node.
SPoint endPointAt(const TLine &line, std::int16_t node)
{
    const std::vector<SPoint> points = line.Points();
    if (points.empty())
        return SPoint{};
    // A node that is not end 1 is taken to be end 2 without a check, so pass only a node the line
    // is really attached to.
    return line.fNode1ID == node ? points.front() : points.back();
}

std::int16_t headAt(const TLine &line, std::int16_t node)
{
    return line.fNode1ID == node ? line.fNode1Head : line.fNode2Head;
}

// Gives 0 both for a free far end and for a line not attached to the node. A line from a shape to
// itself gives the shape's own identifier, which is why the searches also compare the parent with
// the box.
std::int16_t otherEnd(const TLine &line, std::int16_t node)
{
    if (line.fNode1ID == node)
        return line.fNode2ID;
    if (line.fNode2ID == node)
        return line.fNode1ID;
    return 0;
}

bool isClassBox(const TDgmShape *shape)
{
    return shape && shape->Typ == kClassBoxType;
}

bool drawnAsInterface(const TDgmShape &box)
{
    const auto *entity = dynamic_cast<const TEntity *>(&box);
    return entity && entity->fClassType == kInterfaceClass;
}

// A shape that is no TIsA gives 0.
std::int16_t structureKind(const TDgmShape &node)
{
    const auto *structure = dynamic_cast<const TIsA *>(&node);
    return structure ? structure->fRelationshipType : 0;
}

// The classes hanging above a hierarchy node that the box hangs below (notations drawing a node).
void hierarchyParents(TMultiDoc &document, const DiagramLineIndex &index, const TDgmShape &box,
                      std::vector<const TDgmShape *> &found)
{
    for (const TLine *line : linesAt(index, box.fIdentifier, box.fMyLevel)) {
        TDgmShape *node = shapeOn(document, otherEnd(*line, box.fIdentifier));
        if (!node || node->Typ != kStructureType || !IsHierarchyStructureKind(structureKind(*node)))
            continue;
        if (endPointAt(*line, node->fIdentifier).Y <= node->fPos.Y)
            continue; // the box does not hang below the node
        // Y grows downwards. With the node at Y 100, a box whose line ends at 120 hangs below it,
        // and a class whose line ends at 100 or 90 counts as a parent. The box's own line is
        // skipped, and siblings ending below 100 fall out by the same test.
        for (const TLine *other : linesAt(index, node->fIdentifier, box.fMyLevel)) {
            if (other == line)
                continue;
            TDgmShape *parent = shapeOn(document, otherEnd(*other, node->fIdentifier));
            if (!isClassBox(parent) || parent == &box)
                continue;
            if (endPointAt(*other, node->fIdentifier).Y <= node->fPos.Y)
                found.push_back(parent);
        }
    }
}

// The classes at the far end of lines of a style whose end there has the head (Booch, Jacobson).
void arrowParents(TMultiDoc &document, const DiagramLineIndex &index, const TDgmShape &box, std::int16_t style,
                  std::int16_t head, std::vector<const TDgmShape *> &found)
{
    for (const TLine *line : linesAt(index, box.fIdentifier, box.fMyLevel)) {
        const std::int16_t far = otherEnd(*line, box.fIdentifier);
        TDgmShape *parent = shapeOn(document, far);
        // The class test precedes headAt, so a free far end has already dropped out before its
        // head would be read.
        if (line->fStyle == style && isClassBox(parent) && parent != &box && headAt(*line, far) == head)
            found.push_back(parent);
    }
}

// Finds parents in two ways: directly, by the generalization head at the far end of a line, or
// through a shared node. At a node the head is asked for at the superclass's end, and the box's
// own line needs no particular head.
void umlParents(TMultiDoc &document, const DiagramLineIndex &index, const TDgmShape &box,
                std::vector<const TDgmShape *> &found)
{
    for (const TLine *line : linesAt(index, box.fIdentifier, box.fMyLevel)) {
        const std::int16_t far = otherEnd(*line, box.fIdentifier);
        TDgmShape *other = shapeOn(document, far);
        if (!other)
            continue;
        if (isClassBox(other) && other != &box && headAt(*line, far) == kHeadGeneralization) {
            found.push_back(other);
            continue;
        }
        // A shared generalisation node: the box's line meets it below its top edge, the
        // superclasses' lines at or above it.
        if (other->Typ != kStructureType || structureKind(*other) != kUMLInterfaceNode)
            continue;
        // The top edge of the extent divides the two sides here, where hierarchyParents uses the
        // node's position. With the top at 200, a box line ending at 230 is a child's and one
        // ending at 200 a superclass's.
        const std::int16_t top = other->GetExtent().Top;
        if (endPointAt(*line, other->fIdentifier).Y <= top)
            continue;
        for (const TLine *joined : linesAt(index, other->fIdentifier, box.fMyLevel)) {
            if (joined == line)
                continue;
            const std::int16_t parentID = otherEnd(*joined, other->fIdentifier);
            TDgmShape *parent = shapeOn(document, parentID);
            if (!isClassBox(parent) || parent == &box || headAt(*joined, parentID) != kHeadGeneralization)
                continue;
            if (endPointAt(*joined, other->fIdentifier).Y <= top)
                found.push_back(parent);
        }
    }
}

std::string classStyleTerm(std::int16_t style)
{
    std::string text;
    ClassStyleKeyword(style, text);
    return text;
}

// Number 0 means no term and yields an empty text, which the caller then stores in the field.
std::string termText(MessageNumber number)
{
    std::string text;
    if (number != 0)
        GetMessageText(number, text);
    return text;
}

} // namespace

// Safe to repeat for the same name, since an equal mark returns early; the searches may list one
// parent several times when several lines lead to it.
void AddInheritanceMark(TDataDoc &dictionary, TDDEntry &entry, const std::string &className, bool interface)
{
    if (className.empty())
        return;
    const char mark = interface ? '!' : '^';
    const bool caseSensitive = dictionary.fState.CaseSensitive;
    const std::string old = entry.Composition;
    const CompositionScan scan = scanComposition(old, className, caseSensitive);
    if (scan.marked.found && scan.marked.mark == mark)
        return;
    std::string text;
    if (scan.marked.found) {
        // Uses the spelling found in the text, not className: without case sensitivity "^base"
        // matches "Base", but turnMark searches for the exact characters.
        text = turnMark(old, scan.marked.mark, mark, scan.marked.written);
    } else {
        const std::string marked = std::string(1, mark) + className;
        if (old.empty())
            text = marked;
        else if (scan.listsNames)
            text = marked + " +\r" + old;
        else
            text = marked + old;
    }
    if (text == old)
        return;
    entry.Composition = text;
    // Goes with each assignment to Composition, the restoring one below included, so that names
    // derived from the former text are not kept.
    entry.DropCompositionNames();
    // The walk reports only into a clear last-error word; what the caller had there is kept.
    const MessageNumber before = LastError;
    LastError = 0;
    dictionary.WalkComposition(-1, entry.Name, false, TypedBlock(), text);
    if (LastError != 0) {
        entry.Composition = old;
        entry.DropCompositionNames();
        // Must run before LastError is put back, while it still holds the walk's message.
        ShowLastError();
        LastError = before;
        return;
    }
    LastError = before;
    // Reached only when the walk accepted the text; a mark taken back leaves the entry not marked
    // as changed.
    dictionary.MarkEntryChanged(entry.ID);
}

DiagramLineIndex::DiagramLineIndex(TMultiDoc &document)
{
    for (TDgmShape *shape : document.ShapeTable()) {
        auto *line = dynamic_cast<TLine *>(shape);
        if (!line)
            continue;
        fByShape[line->fNode1ID].push_back(line);
        // Without this test a line from a shape to itself would be listed twice under that shape.
        if (line->fNode2ID != line->fNode1ID)
            fByShape[line->fNode2ID].push_back(line);
    }
}

const std::vector<TLine *> &DiagramLineIndex::At(std::int16_t shape) const
{
    // A shape without lines gets this shared empty list, so the returned reference stays valid and
    // the lookup adds no entry to the map.
    static const std::vector<TLine *> none;
    const auto found = fByShape.find(shape);
    return found == fByShape.end() ? none : found->second;
}

std::vector<const TDgmShape *> DiagramSuperclasses(TMultiDoc &document, const TDgmShape &classBox)
{
    // The temporary index lives until the inner call returns; the result points to shapes, not
    // into the index, so it outlasts it.
    return DiagramSuperclasses(document, classBox, DiagramLineIndex(document));
}

std::vector<const TDgmShape *> DiagramSuperclasses(TMultiDoc &document, const TDgmShape &classBox,
                                                   const DiagramLineIndex &lines)
{
    std::vector<const TDgmShape *> parents;
    if (!isClassBox(&classBox))
        return parents;
    // Booch and Jacobson look for the same head value and differ only in the line style. A method
    // not listed here yields no superclasses.
    switch (document.Method) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 11:
        hierarchyParents(document, lines, classBox, parents);
        break;
    case kBoochMethod:
        arrowParents(document, lines, classBox, kStylePlain, kHeadBoochInherits, parents);
        break;
    case kJacobsonMethod:
        arrowParents(document, lines, classBox, kStyleDash, kHeadBoochInherits, parents);
        break;
    case kUMLMethod:
        umlParents(document, lines, classBox, parents);
        break;
    default:
        break;
    }
    return parents;
}

// Either mark counts. It shares the scan used for adding marks, so a name standing after an
// unreadable spot is not seen.
bool CompositionMarksClass(const std::string &composition, const std::string &className, bool caseSensitive)
{
    return scanComposition(composition, className, caseSensitive).marked.found;
}

void MergeObjectNames(TDataDoc &dictionary, TMultiDoc &document, TDgmShape &classBox, TDDEntry &entry,
                      const DiagramLineIndex *lines)
{
    if (!isClassBox(&classBox))
        return;
    const std::vector<const TDgmShape *> parents = lines ? DiagramSuperclasses(document, classBox, *lines)
                                                         : DiagramSuperclasses(document, classBox);
    // Whether a parent gets "!" or "^" depends on how its box is drawn, not on the line. As new
    // marks go in front, parents A then B on an empty Composition give "^B +\r^A".
    for (const TDgmShape *parent : parents)
        AddInheritanceMark(dictionary, entry, parent->EntryName(), drawnAsInterface(*parent));
    // Interfaces the box itself holds are numbered from 1 and need no line. They come after the
    // drawn parents, so a name present in both ends up with "!".
    if (document.Method == kUMLMethod)
        if (const auto *entity = dynamic_cast<const TEntity *>(&classBox))
            for (std::int16_t i = 1; i <= entity->InterfaceCount(); ++i)
                AddInheritanceMark(dictionary, entry, entity->InterfaceName(i), true);
}

void MergeClassShapeDetails(TDataDoc &dictionary, TMultiDoc & /*document*/, TDgmShape &classBox, TDDEntry &entry)
{
    const auto *box = dynamic_cast<const TEntity *>(&classBox);
    if (!box)
        return;
    const std::int32_t id = entry.ID;
    const std::string access = GetEntryDetailValue(dictionary, id, kAccessField);
    // Only these exact lower-case words are kept; any other value, an empty one included, becomes
    // "public". The constraint, property, alias and physical fields below are instead overwritten
    // at each merge.
    if (access != "public" && access != "private" && access != "protected" && access != "implementation")
        SetEntryDetailValue(dictionary, id, kAccessField, "public");

    std::string constraint = classStyleTerm(box->fClassType);
    if (box->fClassType == kParameterizedClass)
        constraint = (box->fClassFormalParameter ? "Formal " : "Actual ") + constraint;
    SetEntryDetailValue(dictionary, id, kConstraintField, constraint);
    SetEntryDetailValue(dictionary, id, kPropertyField, termText(PropertyTermNumber(box->fClassProperty)));

    const std::string package = StrBlockText(box->fClassSpace);
    SetEntryDetailValue(dictionary, id, kAliasField, package);
    const std::size_t dot = package.rfind('.');
    // Package "Sales.Orders" is stored whole as the alias, while the physical field takes the part
    // after the last dot and becomes "Orders_Type"; "Sales" alone gives "Sales_Type".
    SetEntryDetailValue(dictionary, id, kPhysicalField,
                        (dot == std::string::npos ? package : package.substr(dot + 1)) + "_Type");

    bool found = false;
    // Decided by the text, not by found: an existing but empty section is filled too, while
    // parameters already written there survive later merges.
    if (GetEntrySection(dictionary, id, "GenericParametersCode", found).empty())
        SetEntrySection(dictionary, id, "GenericParametersCode", box->ClassParameters(), false);
}
