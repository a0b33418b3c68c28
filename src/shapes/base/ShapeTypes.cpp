#include "shapes/base/ShapeTypes.h"

#include "shapes/importlang/ImportVocabulary.h"

#include <array>
#include <unordered_map>

namespace {

using F = ShapeFamily;

// Code, class, report keyword, XML tag, family. Row i holds code i.
constexpr std::array<ShapeTypeInfo, 38> kShapeTypes = {{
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

} // namespace

const ShapeTypeInfo *ShapeTypeRow(std::int16_t code)
{
    if (code < kFirstShapeType || code > kLastShapeTypeCode || code == 5)
        return nullptr;
    return &kShapeTypes[size_t(code)];
}

bool ShapeTypeHasClass(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->className;
}

ShapeFamily ShapeFamilyOf(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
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
    return keyword ? ImportTermText(keyword) : std::string();
}

std::string ShapeXmlTag(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->xmlTag ? row->xmlTag : std::string();
}

std::int16_t ShapeTypeOfXmlTag(std::string_view tag)
{
    static const std::unordered_map<std::string_view, std::int16_t> byTag = [] {
        std::unordered_map<std::string_view, std::int16_t> map;
        for (const ShapeTypeInfo &row : kShapeTypes)
            if (row.xmlTag)
                map.emplace(row.xmlTag, row.code);
        return map;
    }();
    auto it = byTag.find(tag);
    return it == byTag.end() ? 0 : it->second;
}

std::int16_t ShapeTypeOfObjectTypeWord(MessageNumber term)
{
    for (const ShapeTypeInfo &row : kShapeTypes)
        if (row.keyword == term && row.className)
            return row.code;
    return 0;
}

std::string ShapeClassName(std::int16_t code)
{
    const ShapeTypeInfo *row = ShapeTypeRow(code);
    return row && row->className ? row->className : std::string();
}
