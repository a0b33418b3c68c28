/*
 * Writes the lists kept in typed blocks as XML elements and reads them back. A list writer makes
 * one element with a tag and a Count and adds one child per item; an empty list writes nothing. A
 * list reader limits the Count, collects the matching children in a block of its own and moves
 * that into the caller's list last, so the old list stays until the new one is complete. The
 * concurrency array differs: it has a fixed number of sections and is updated in place.
 */
#include "shapes/storage/XmlLists.h"

#include "runtime/records/IDList.h"
#include "runtime/records/ItemList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/storage/XmlValues.h"

#include <vector>

namespace {

constexpr MessageNumber kUnexpectedXmlData = 2743;
// An item is four 16-bit words in the order left, top, right, bottom, unlike the binary shape
// record, which puts top first.
constexpr ListLayout kRectLayout{kRectsRec, 2, 2, 8, 32767};
constexpr std::size_t kSectionNameMax = 40;

// The parent must not be null, which the writers test before calling. Count is taken from the
// caller, so the caller has to add that many children afterwards.
TXMLNode *newListElement(TXMLNode *parent, const std::string &tag, std::int64_t count)
{
    TXMLNode *element = parent->CreateChildNode(0, kXmlElement);
    element->SetAttribute("Name", tag);
    element->SetAttribute("Count", std::to_string(count));
    return element;
}

// Elements, whether the text they hold came as plain text or as character data.
bool isElement(const TXMLNode *node)
{
    return node->fNodeType == kXmlElement || node->fNodeType == kXmlCDATA;
}

// Calls `take` for each child with the item tag, at most `count` of them; a child with another
// tag is unexpected data and skipped. Returns how many were taken.
template <typename Take>
std::int32_t eachItem(const TXMLNode *element, std::string_view itemTag, std::int32_t count, Take take)
{
    std::int32_t taken = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    // IterateChildren keeps its place in `position`, so both variables must live outside the loop.
    while (element->IterateChildren(position, child)) {
        if (!isElement(child))
            continue;
        // Wrong tags are noted in LastError, but the walk goes on, so one stray child does not
        // cost the items after it.
        if (child->Tag() != itemTag) {
            LastError = kUnexpectedXmlData;
            continue;
        }
        // With a Count of 2 and three matching children, the third is ignored. Too few children
        // are no error here: the list just comes out shorter than its Count.
        if (taken < count) {
            take(child);
            ++taken;
        }
    }
    return taken;
}

// Bounds the stored Count by the limit for the kind of list, and the readers use the result as the
// most items they will take.
std::int32_t listCount(const TXMLNode *element, std::int32_t capacity)
{
    return RequiredIntAttribute(element, "Count", 0, capacity);
}

// The limit counts bytes, not characters. The text is taken by value so it can be shortened in
// place.
std::string cut(std::string text, std::size_t max)
{
    if (text.size() > max)
        text.resize(max);
    return text;
}

} // namespace

// IDs ----------------------------------------------------------------------------------------------

void WriteIDListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list)
{
    const std::int16_t count = IDlstCount(list);
    if (!parent || count <= 0)
        return;
    TXMLNode *element = newListElement(parent, tag, count);
    // List items are numbered from 1, here and in the other writers.
    for (std::int16_t i = 1; i <= count; ++i)
        element->CreateChildNodeNameIntValue("ID", GetIDlstItem(list, i));
}

void ReadIDListFromXML(const TXMLNode *element, TypedBlock &list)
{
    const std::int32_t count = listCount(element, kMaxXmlIDs);
    TypedBlock result;
    // Created before any item is read, so a Count of 0 still hands over a list block; the point
    // reader below leaves its result without one.
    itemlist::create(result, listlayout::ids);
    eachItem(element, "ID", count, [&](const TXMLNode *item) { AddToIDlst(result, item->GetSmallIntValue(), true); });
    list = std::move(result);
}

// Points -------------------------------------------------------------------------------------------

void WritePointListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list)
{
    const std::int16_t count = pointListCount(list);
    if (!parent || count <= 0)
        return;
    TXMLNode *element = newListElement(parent, tag, count);
    for (std::int16_t i = 1; i <= count; ++i) {
        const SPoint p = pointListItem(list, i);
        TXMLNode *item = element->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Point");
        // X goes to H and Y to V, as for a shape's position.
        item->SetAttribute("H", std::to_string(p.X));
        item->SetAttribute("V", std::to_string(p.Y));
    }
}

void ReadPointListFromXML(const TXMLNode *element, TypedBlock &list)
{
    const std::int32_t count = listCount(element, kMaxXmlPoints);
    TypedBlock result;
    eachItem(element, "Point", count, [&](const TXMLNode *item) {
        AddToPointlst(result, {RequiredInt16Attribute(item, "H"), RequiredInt16Attribute(item, "V")});
    });
    // No points (a count of 0 included) is no list.
    list = std::move(result);
}

// Strings ------------------------------------------------------------------------------------------

void WriteStringListToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list)
{
    const std::int16_t count = ListNameCount(list);
    if (!parent || count <= 0)
        return;
    TXMLNode *element = newListElement(parent, tag, count);
    // Names are cut to kNameMax here and again on reading, so a longer string in the XML is
    // shortened as well.
    for (std::int16_t i = 1; i <= count; ++i)
        element->CreateChildNodeNameValue("String", cut(GetListName(list, i), kNameMax));
}

void ReadStringListFromXML(const TXMLNode *element, TypedBlock &list)
{
    const std::int32_t count = listCount(element, kMaxXmlStrings);
    TypedBlock result;
    itemlist::create(result, listlayout::names);
    eachItem(element, "String", count, [&](const TXMLNode *item) {
        // Appended by slot, so an empty string keeps its place in the list.
        if (!itemlist::appendSlot(result, listlayout::names))
            return;
        // The new slot is the last one, so the count after appending is its number: with two
        // strings already held, the text goes to slot 3.
        const std::int64_t n = itemlist::count(result, listlayout::names);
        result.setShortStringAt(itemlist::offset(listlayout::names, n), kKeyStringBytes,
                                cut(item->GetValueStr(), kNameMax));
    });
    list = std::move(result);
}

// Rectangles ---------------------------------------------------------------------------------------

std::int16_t RectArrayCount(const TypedBlock &list)
{
    return static_cast<std::int16_t>(itemlist::count(list, kRectLayout));
}

SRect RectArrayItem(const TypedBlock &list, std::int16_t n)
{
    // A number outside 1 to the count gives an empty rectangle, so the block is not read beyond
    // its items.
    if (n < 1 || n > RectArrayCount(list))
        return {};
    const std::int64_t at = itemlist::offset(kRectLayout, n);
    return {list.int16At(at), list.int16At(at + 2), list.int16At(at + 4), list.int16At(at + 6)};
}

void AddToRectArray(TypedBlock &list, const SRect &r)
{
    // Without this return a failed append would leave the count as it was, and the writes below
    // would replace the last rectangle.
    if (!itemlist::appendSlot(list, kRectLayout))
        return;
    const std::int64_t at = itemlist::offset(kRectLayout, itemlist::count(list, kRectLayout));
    list.setInt16At(at, r.Left);
    list.setInt16At(at + 2, r.Top);
    list.setInt16At(at + 4, r.Right);
    list.setInt16At(at + 6, r.Bottom);
}

void WriteRectArrayToXML(const std::string &tag, TXMLNode *parent, const TypedBlock &list)
{
    const std::int16_t count = RectArrayCount(list);
    if (!parent || count <= 0)
        return;
    TXMLNode *element = newListElement(parent, tag, count);
    for (std::int16_t i = 1; i <= count; ++i)
        element->CreateChildNodeNameRectValue("Rectangle", RectArrayItem(list, i));
}

void ReadRectArrayFromXML(const TXMLNode *element, TypedBlock &list)
{
    const std::int32_t count = listCount(element, kMaxXmlRects);
    TypedBlock result;
    itemlist::create(result, kRectLayout);
    eachItem(element, "Rectangle", count, [&](const TXMLNode *item) { AddToRectArray(result, item->GetRectValue()); });
    list = std::move(result);
}

// Object operations --------------------------------------------------------------------------------

void WriteObjectOperationsToXML(TXMLNode *parent, const TypedBlock &list)
{
    const std::int16_t count = ObjOperationCount(list);
    if (!parent || count <= 0)
        return;
    TXMLNode *element = newListElement(parent, "ObjectOperations", count);
    // NextObjOperation moves `position` on by itself, so it must not be changed in the loop.
    std::int16_t position = 1;
    ObjOperationRec op;
    while (NextObjOperation(position, list, op)) {
        TXMLNode *item = element->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Operation");
        item->CreateChildNodeNameValue("Name", op.Name);
        item->CreateChildNodeNameRectValue("Rectangle", op.OperationRect);
        // The operation only refers to its line list, which is looked up here and written out as
        // IDs. Without a list, or with an empty one, the element is left out, and the reader then
        // stores no line list for that operation.
        if (const TypedBlock *lines = LineListOf(op.LineLst))
            WriteIDListToXML("LineListIDs", item, *lines);
        item->CreateChildNodeNameIntValue("ID", op.ID);
        item->CreateChildNodeNameBoolValue("Placement", op.Placement);
        item->CreateChildNodeNameBoolValue("Public", op.isPublic);
        item->CreateChildNodeNameBoolValue("Exception", op.Exception);
    }
}

void ReadObjectOperationsFromXML(const TXMLNode *element, TypedBlock &list)
{
    const std::int32_t count = listCount(element, kMaxXmlOperations);
    // Keeps an operation together with its line IDs until the IDs can be stored and LineLst set.
    struct Read {
        ObjOperationRec op;
        TypedBlock lines;
    };
    // Reading takes two passes: the loop below collects up to `count` operations, and a second one
    // stores their line lists and builds the block. Unlike eachItem, the first loop stops once it
    // has enough, so later children are not examined.
    std::vector<Read> operations;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    // Children that are not operations are passed over without an error.
    while (element->IterateChildren(position, child) && std::int32_t(operations.size()) < count) {
        if (!isElement(child) || child->Tag() != "Operation")
            continue;
        Read read;
        std::int32_t at = 0;
        TXMLNode *field = nullptr;
        while (child->IterateChildren(at, field)) {
            if (!isElement(field))
                continue;
            // The fields may come in any order, and one that is absent keeps the default of
            // ObjOperationRec. An unknown field sets LastError, but the operation is still kept.
            const std::string tag = field->Tag();
            if (tag == "Name")
                read.op.Name = cut(field->GetValueStr(), kNameMax);
            else if (tag == "Rectangle")
                read.op.OperationRect = field->GetRectValue();
            else if (tag == "LineListIDs")
                ReadIDListFromXML(field, read.lines);
            else if (tag == "ID")
                read.op.ID = field->GetSmallIntValue();
            else if (tag == "Placement")
                read.op.Placement = field->GetBoolValue();
            else if (tag == "Public")
                read.op.isPublic = field->GetBoolValue();
            else if (tag == "Exception")
                read.op.Exception = field->GetBoolValue();
            else
                LastError = kUnexpectedXmlData;
        }
        operations.push_back(std::move(read));
    }
    // Line lists are handed to their table only once every operation was read, so a failed read
    // leaves nothing behind.
    TypedBlock result;
    itemlist::create(result, listlayout::operations);
    for (Read &read : operations) {
        // Only an operation that had a LineListIDs element gets an entry in the table; for the
        // others LineLst keeps its default.
        if (!read.lines.isNull())
            read.op.LineLst = StoreLineList(std::move(read.lines));
        AddObjOperation(result, read.op);
    }
    list = std::move(result);
}

// Concurrency array --------------------------------------------------------------------------------

std::string ConcurrencySectionName(const TypedBlock &array, int section)
{
    if (section < 1 || section > kConcurrencySections)
        return {};
    // Sections count from 1 and lie one after another, so section 1 starts at byte 0 and section 3
    // at twice the section size.
    return array.shortStringAt((section - 1) * kConcurrencySectionBytes, kKeyString40Bytes);
}

std::int16_t ConcurrencySectionPosition(const TypedBlock &array, int section)
{
    if (section < 1 || section > kConcurrencySections)
        return 0;
    // The position word lies 42 bytes into its section, behind the name; SetConcurrencySection
    // writes to the same place.
    return array.int16At((section - 1) * kConcurrencySectionBytes + 42);
}

void SetConcurrencySection(TypedBlock &array, int section, const std::string &name, std::int16_t position)
{
    if (section < 1 || section > kConcurrencySections)
        return;
    // The block is made when the first section is set. If that fails, nothing is stored.
    if (array.isNull() && !AllocBlock(array, kConcurrencyArrayBytes))
        return;
    const std::int64_t at = (section - 1) * kConcurrencySectionBytes;
    // Cut to 40 bytes first, so the name stays within its field and clear of the position word.
    array.setShortStringAt(at, kKeyString40Bytes, cut(name, kSectionNameMax));
    array.setInt16At(at + 42, position);
}

void WriteConcurrencyArrayToXML(TXMLNode *parent, const TypedBlock &array)
{
    if (!parent || array.isNull())
        return;
    // Every section is written, even one without a name, because the reader matches sections by
    // their order alone; leaving one out would move the later ones down.
    TXMLNode *element = newListElement(parent, "ConcurrencyArray", kConcurrencySections);
    for (int section = 1; section <= kConcurrencySections; ++section) {
        TXMLNode *item = element->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Section");
        item->CreateChildNodeNameValue("Name", ConcurrencySectionName(array, section));
        item->CreateChildNodeNameIntValue("Position", ConcurrencySectionPosition(array, section));
    }
}

void ReadConcurrencyArrayFromXML(const TXMLNode *element, TypedBlock &array)
{
    // Without an element the array stays as it is.
    if (!element)
        return;
    const std::int32_t count = listCount(element, kConcurrencySections);
    // An existing block is kept and changed section by section, so sections that the XML does not
    // mention keep their contents.
    if (array.isNull() && !AllocBlock(array, kConcurrencyArrayBytes))
        return;
    // The k-th section element fills section k; sections beyond the count have no place.
    int section = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (element->IterateChildren(position, child)) {
        if (!isElement(child))
            continue;
        if (child->Tag() != "Section") {
            LastError = kUnexpectedXmlData;
            continue;
        }
        // Only Section children advance the number, so a stray child between two of them does not
        // shift the second. With a Count of 2, a third section is skipped.
        if (++section > count)
            continue;
        // Starts from the values already held, so a section element that lacks its Name or
        // Position leaves that part unchanged when both are written back.
        std::string name = ConcurrencySectionName(array, section);
        std::int16_t place = ConcurrencySectionPosition(array, section);
        std::int32_t at = 0;
        TXMLNode *field = nullptr;
        while (child->IterateChildren(at, field)) {
            if (!isElement(field))
                continue;
            const std::string tag = field->Tag();
            if (tag == "Name")
                name = field->GetValueStr();
            else if (tag == "Position")
                place = field->GetSmallIntValue();
            else
                LastError = kUnexpectedXmlData;
        }
        SetConcurrencySection(array, section, name, place);
    }
}
