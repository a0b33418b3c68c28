#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// The shape type codes 1 to 37: each code has one class, one report keyword (a message-catalogue
// term), one XML tag and one family. The table behind these functions is one list of rows
// (ShapeTypes.cpp).

enum ShapeTypeCode : std::int16_t {
    kNoShapeType = 0,
    kCaptionType = 1,
    kModuleType = 2,
    kLinkType = 3,
    kCoupleType = 4,
    // 5 is not used
    kStubType = 6,
    kUserSymbolType = 7,
    kLineSegmentType = 8,
    kProcessType = 9,
    kStoreType = 10,
    kExtEntityType = 11,
    kFlowType = 12,
    kEntityType = 13,
    kRelationType = 14,
    kPageShapeType = 15,
    kConnectionType = 16,
    kIsAType = 17,
    kStateType = 18,
    kTransitionType = 19,
    kCBarType = 20,
    kPathType = 21,
    kFieldType = 22,
    kRectangleType = 23, // a report keyword and XML tag, but no class
    kButtonType = 24,
    kMenuType = 25,
    kTextType = 26,
    kPictType = 27,
    kTableType = 28,
    kTaskType = 29,
    kObjType = 30,
    kTaskConnectType = 31,
    kObjConnectType = 32,
    kSimpleModuleType = 33,
    kDeviceType = 34,
    kProcessorType = 35,
    kISRType = 36,
    kResourceType = 37,
};

constexpr std::int16_t kFirstShapeType = 1;
constexpr std::int16_t kLastShapeTypeCode = 37;

// Families: a node that lines attach to, a shape that no line attaches to, a line; the couple
// (code 4) is in none.
enum class ShapeFamily { None, Node, Unattachable, Line };

struct ShapeTypeInfo {
    std::int16_t code;
    const char *className; // null for 5 and 23
    MessageNumber keyword; // report keyword term; 0 for 5
    const char *xmlTag;    // null for 5
    ShapeFamily family;
};

// The row of a code; null for 0, 5 and any code outside 1 to 37.
const ShapeTypeInfo *ShapeTypeRow(std::int16_t code);
// True for the 35 codes that have a class (1 to 37 but 5 and 23).
bool ShapeTypeHasClass(std::int16_t code);
ShapeFamily ShapeFamilyOf(std::int16_t code);
bool DecendentOfNode(std::int16_t code);
bool DecendentOfUnattachableNode(std::int16_t code);
bool DecendentOfLine(std::int16_t code);

// The report keyword of a code as the catalogue spells it ("Caption"); empty for no such code.
MessageNumber ShapeTypeKeyword(std::int16_t code);
std::string ShapeTypeKeywordText(std::int16_t code);
// The XML tag of a code ("DesignModule" for 2); empty for no such code.
std::string ShapeXmlTag(std::int16_t code);
// The code of an XML tag (exact case); 0 when it is none of the 36 tags.
std::int16_t ShapeTypeOfXmlTag(std::string_view tag);
// The code that a report "ObjectType" parameter word makes (term 1002 "Caption" gives 1); 0 for
// a word that names no shape (NoType, ObjectOperation, Attribute, Rectangle, any other term).
std::int16_t ShapeTypeOfObjectTypeWord(MessageNumber term);
// The class name of a code ("TCaption"); empty for a code without class.
std::string ShapeClassName(std::int16_t code);
