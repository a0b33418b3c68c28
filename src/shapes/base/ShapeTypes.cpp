/*
 * Answers lookups about shape type codes from one table indexed by code, which starts with the
 * built-in rows and is changed by registration. Lookups by code read the slot directly; lookups by
 * XML tag go through a hash index built from the same slots. Changes to the table pass through
 * exchangeSlot or the set-aside methods, which rebuild the index so that both ways of asking
 * agree. Registration checks a row first, then either stands it in under a ServiceReplacement or
 * puts it in an empty slot.
 */
#include "shapes/base/ShapeTypes.h"

#include "runtime/services/ServiceTable.h"
#include "shapes/importlang/ImportVocabulary.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

using F = ShapeFamily;

// Code, class, report keyword, XML tag, family. Row i holds code i.
constexpr std::array<ShapeTypeInfo, kLastShapeTypeCode + 1> kBuiltInShapeTypes = {{
    {0, nullptr, 0, nullptr, F::None},
    {1, "TCaption", 1002, "Caption", F::Unattachable},
    {2, "TModule", 1003, "DesignModule", F::Node},
    {3, "TLink", 1004, "Link", F::Line},
    {4, "TCouple", 1005, "Couple", F::None},
    {5, nullptr, 0, nullptr, F::None},
    {6, "TStub", 1006, "Stub", F::Node},
    {7, "TUserSymbol", 1007, "UserSymbol", F::Unattachable},
    {8, "TLineSegment", 1008, "Line", F::Line},
    {9, "TProcessShape", 1009, "Process", F::Node},
    {10, "TStore", 1010, "Store", F::Node},
    {11, "TExtEntity", 1011, "ExtEntity", F::Node},
    {12, "TFlow", 1012, "Flow", F::Line},
    {13, "TEntity", 1013, "Class", F::Node},
    {14, "TRelation", 1014, "Relation", F::Node},
    {15, "TPageShape", 1015, "Subdiagram", F::Node},
    {16, "TConnection", 1016, "ClassConnection", F::Line},
    {17, "TIsA", 1017, "Structure", F::Node},
    {18, "TState", 1018, "State", F::Node},
    {19, "TTransition", 1019, "Transition", F::Line},
    {20, "TCBar", 1020, "CBar", F::Node},
    {21, "TPath", 1021, "Path", F::Unattachable},
    {22, "TField", 1022, "Field", F::Unattachable},
    {23, nullptr, 1023, "Rect", F::Unattachable},
    {24, "TButtonShape", 1024, "Button", F::Unattachable},
    {25, "TMenuShape", 1025, "Menu", F::Unattachable},
    {26, "TText", 1001, "Text", F::Unattachable},
    {27, "TPict", 1027, "Picture", F::Unattachable},
    {28, "TTable", 1026, "Table", F::Unattachable},
    {29, "TTask", 1028, "Task", F::Node},
    {30, "TObj", 1030, "Object", F::Node},
    {31, "TTaskConnect", 1029, "TaskConnection", F::Line},
    {32, "TObjConnect", 1031, "ObjectConnection", F::Line},
    {33, "TSimpleModule", 1000, "Module", F::Node},
    {34, "TDevice", 996, "Device", F::Node},
    {35, "TProcessor", 997, "Processor", F::Node},
    {36, "TISR", 998, "ISR", F::Node},
    {37, "TResource", 999, "Resource", F::Node},
}};

// One place per code that can have a row: the lookups are an array index, as they run for every
// shape drawn, read and written.
struct ShapeTypeSlot {
    ShapeTypeInfo row{0, nullptr, 0, nullptr, F::None};
    bool present = false;
};
using ShapeTypeSlots = std::array<ShapeTypeSlot, kShapeTypeCapacity>;

constexpr ShapeTypeSlots builtInSlots()
{
    ShapeTypeSlots table{};
    for (const ShapeTypeInfo &row : kBuiltInShapeTypes) {
        table[size_t(row.code)].row = row;
        // Codes 0 and 5 have a slot but are not present, as they have no XML tag. Code 23 is
        // present without a class, so its tag and keyword are found while ShapeTypeHasClass
        // answers false.
        table[size_t(row.code)].present = row.code != kNoShapeType && row.xmlTag != nullptr;
    }
    return table;
}

// Constant-initialised, so the built-in rows are there before any code runs, whichever library
// asks first.
constinit ShapeTypeSlots gSlots = builtInSlots();

// The texts of registered rows. Kept for the program's life (a replaced row may come back), and
// few: a kind registers its codes once.
const char *keepText(const char *text)
{
    // Elements of a std::set do not move when others are inserted, so the pointers handed out stay
    // valid, and equal texts share one copy.
    static std::set<std::string> kept;
    return text ? kept.insert(text).first->c_str() : nullptr;
}

// The index from XML tag to code, built again whenever a row changes.
std::unordered_map<std::string_view, std::int16_t> buildTagIndex()
{
    // The keys are views of the rows' tag texts, not copies. Those texts are literals or kept by
    // keepText, so they outlive the index.
    std::unordered_map<std::string_view, std::int16_t> index;
    for (const ShapeTypeSlot &slot : gSlots)
        if (slot.present && slot.row.xmlTag)
            index.emplace(slot.row.xmlTag, slot.row.code);
    return index;
}

std::unordered_map<std::string_view, std::int16_t> &tagIndex()
{
    // Built on the first call only; after that, a change to gSlots is not seen by tag lookups
    // until rowsChanged runs.
    static std::unordered_map<std::string_view, std::int16_t> index = buildTagIndex();
    return index;
}

void rowsChanged()
{
    tagIndex() = buildTagIndex();
}

bool inCapacity(std::int16_t code)
{
    // Accepts 1 to 127. Code 0 means no type and cannot be given a row.
    return code > kNoShapeType && code < kShapeTypeCapacity;
}

// Puts `slot` in the code's place and gives back what was there.
ShapeTypeSlot exchangeSlot(std::int16_t code, ShapeTypeSlot slot)
{
    ShapeTypeSlot previous = std::exchange(gSlots[size_t(code)], slot);
    rowsChanged();
    return previous;
}

void replaceSlot(ServiceReplacement &replacement, std::int16_t code, ShapeTypeSlot slot)
{
    const ShapeTypeSlot previous = exchangeSlot(code, slot);
    // The old slot is captured by value and put back through exchangeSlot, so the tag index is
    // rebuilt then too. If the code had no row before, the empty slot comes back.
    replacement.Remember([code, previous] { exchangeSlot(code, previous); });
}

void refuse(std::int16_t code, const std::string &why)
{
    // `why` is empty when the code already has a row; the note then names just the type.
    NoteRefusedServiceRegistration("ShapeTypeInfo", "type " + std::to_string(code) + why);
}

// The wiring test empties every registration table to see what the wiring registers; here that
// leaves the built-in rows, which no wiring registers.
class ShapeTypeTable final : public ServiceTableBase {
public:
    void SetAside() override
    {
        // SetAside and PutBack must pair: a second SetAside before PutBack would save the reset
        // table over the one being kept.
        fAside = std::make_unique<ShapeTypeSlots>(std::exchange(gSlots, builtInSlots()));
        rowsChanged();
    }
    void PutBack() override
    {
        if (!fAside)
            return;
        gSlots = *fAside;
        fAside.reset();
        rowsChanged();
    }

private:
    std::unique_ptr<ShapeTypeSlots> fAside;
};

ShapeTypeTable gShapeTypeTable;

} // namespace

bool RegisterShapeType(const ShapeTypeInfo &row)
{
    if (!inCapacity(row.code)) {
        refuse(row.code, ": no such code can be registered");
        return false;
    }
    if (!row.xmlTag || !*row.xmlTag) {
        refuse(row.code, ": a row needs an XML tag");
        return false;
    }
    // The row's texts are copied into the kept set, so the caller's strings need not outlive the
    // call.
    const ShapeTypeSlot slot{{row.code, keepText(row.className), row.keyword, keepText(row.xmlTag), row.family}, true};
    const std::int16_t tagOwner = ShapeTypeOfXmlTag(row.xmlTag);
    if (ServiceReplacement *replacement = ServiceReplacement::Current()) {
        if (tagOwner != 0 && tagOwner != row.code) {
            refuse(row.code, ": the XML tag " + std::string(row.xmlTag) + " is taken");
            return false;
        }
        replaceSlot(*replacement, row.code, slot);
        return true;
    }
    // Tested before the tag, so registering the same row twice is noted as a taken code and not as
    // a taken tag.
    if (gSlots[size_t(row.code)].present) {
        refuse(row.code, "");
        return false;
    }
    // The code's own slot is empty at this point, so an owner found here is a different code.
    if (tagOwner != 0) {
        refuse(row.code, ": the XML tag " + std::string(row.xmlTag) + " is taken");
        return false;
    }
    exchangeSlot(row.code, slot);
    return true;
}

void UnregisterShapeType(std::int16_t code)
{
    if (!inCapacity(code))
        return;
    // Clearing the slot also frees its XML tag for another code, since the index is rebuilt from
    // the slots that are present.
    if (ServiceReplacement *replacement = ServiceReplacement::Current())
        replaceSlot(*replacement, code, ShapeTypeSlot{});
    else
        exchangeSlot(code, ShapeTypeSlot{});
}

const ShapeTypeInfo *ShapeTypeRow(std::int16_t code)
{
    if (code < kFirstShapeType || code >= kShapeTypeCapacity)
        return nullptr;
    // The pointer returned leads into the live table, so registering or removing this code later
    // changes what it shows. Copy the row to keep it.
    const ShapeTypeSlot &slot = gSlots[size_t(code)];
    return slot.present ? &slot.row : nullptr;
}

bool ShapeTypeHasClass(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->className;
}

ShapeFamily ShapeFamilyOf(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    // None stands both for a code without a row and for a row that belongs to no family, such as
    // code 4.
    return row ? row->family : ShapeFamily::None;
}

bool DecendentOfNode(std::int16_t code)
{
    return ShapeFamilyOf(code) == ShapeFamily::Node;
}

bool DecendentOfUnattachableNode(std::int16_t code)
{
    return ShapeFamilyOf(code) == ShapeFamily::Unattachable;
}

bool DecendentOfLine(std::int16_t code)
{
    return ShapeFamilyOf(code) == ShapeFamily::Line;
}

MessageNumber ShapeTypeKeyword(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row ? row->keyword : 0;
}

std::string ShapeTypeKeywordText(std::int16_t code)
{
    const MessageNumber keyword = ShapeTypeKeyword(code);
    // Keyword 0 means the code has none, so it is not looked up in the catalogue.
    return keyword ? ImportTermText(keyword) : std::string();
}

std::string ShapeXmlTag(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->xmlTag ? row->xmlTag : std::string();
}

std::int16_t ShapeTypeOfXmlTag(std::string_view tag)
{
    const auto &index = tagIndex();
    auto it = index.find(tag);
    return it == index.end() ? 0 : it->second;
}

std::int16_t ShapeTypeOfObjectTypeWord(MessageNumber term)
{
    // Rows without a keyword hold 0, so without this test term 0 could match a registered class
    // that has no keyword.
    if (term == 0)
        return 0;
    // Scans in code order, so the lowest code wins if rows share a keyword. Among the built-in
    // rows, term 1012 gives 12, while 1023 gives 0 because code 23 has no class.
    for (const ShapeTypeSlot &slot : gSlots)
        if (slot.present && slot.row.keyword == term && slot.row.className)
            return slot.row.code;
    return 0;
}

std::string ShapeClassName(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->className ? row->className : std::string();
}
