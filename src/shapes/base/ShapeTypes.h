#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

// The shape type codes: each code has one class, one report keyword (a message-catalogue term),
// one XML tag and one family. The codes 1 to 37 are built in (ShapeTypes.cpp) and there from the
// first lookup, without any set-up; a diagram kind adds its own codes by registering their rows
// (RegisterShapeType below). Codes are stored in files, so a code, once given, keeps its row.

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
// The last built-in code; a registered kind takes codes above it.
constexpr std::int16_t kLastShapeTypeCode = 37;
// The codes a row can be registered for are below this; the per-type tables (class makers,
// prototypes, handles, import rules) are sized by it, so that a lookup stays an array index.
constexpr std::int16_t kShapeTypeCapacity = 128;

// Families: a node that lines attach to, a shape that no line attaches to, a line; the couple
// (code 4) is in none.
enum class ShapeFamily { None, Node, Unattachable, Line };

struct ShapeTypeInfo {
    std::int16_t code;
    const char *className; // null for 5 and 23
    MessageNumber keyword; // report keyword term; 0 for 5 (and a registered kind without one)
    const char *xmlTag;    // null for 5
    ShapeFamily family;
};

// Adds the row of a code, as every keyed registration table does (runtime/services/ServiceTable.h):
// false, recorded as a refused registration and leaving the table as it was, for a code that has a
// row already (the built-in ones included), a code outside 1 to kShapeTypeCapacity - 1, a row
// without XML tag or an XML tag that another code has. The texts are copied. Under a test's
// ServiceReplacement the row stands in for the code's row and the old one comes back afterwards.
bool RegisterShapeType(const ShapeTypeInfo &row);
// Removes the row of a code (under a ServiceReplacement, until the replacement ends).
void UnregisterShapeType(std::int16_t code);

// The row of a code; null for 0, 5 and any code without row.
const ShapeTypeInfo *ShapeTypeRow(std::int16_t code);
// True for the codes that have a class (of the built-in ones, 1 to 37 but 5 and 23).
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
// The code of an XML tag (exact case); 0 when no row has that tag.
std::int16_t ShapeTypeOfXmlTag(std::string_view tag);
// The code that a report "ObjectType" parameter word makes (term 1002 "Caption" gives 1); 0 for
// a word that names no shape (NoType, ObjectOperation, Attribute, Rectangle, any other term).
std::int16_t ShapeTypeOfObjectTypeWord(MessageNumber term);
// The class name of a code ("TCaption"); empty for a code without class.
std::string ShapeClassName(std::int16_t code);
