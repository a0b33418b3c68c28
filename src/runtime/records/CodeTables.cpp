/*
 * Turns numeric and four-letter codes into words, flags and properties, and back, by searching
 * constant tables. A private row finder returns null for a code without a row, and the public
 * functions built on it turn that null into their own default. Where a word comes from the message
 * catalogue, one function picks the message number and its text twin passes that number to
 * catalogueWord. Searches from a word, term or kind back to a code walk the same tables from the
 * top, so row order decides between rows that share a value. The tables are constant and no
 * results are kept between calls, so the functions can be called in any order.
 */
#include "runtime/records/CodeTables.h"

#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr MessageNumber kUnknownTerm = 314; // "UNKNOWN"
constexpr MessageNumber kNoTypeTerm = 993;  // "NoType"

// Number 0 stands for "no word" in the tables and gives an empty string without asking the
// catalogue.
std::string catalogueWord(MessageNumber number)
{
    std::string word;
    if (number != 0)
        GetMessageText(number, word);
    return word;
}

// A shorter code comes back at its own length, since substr only cuts; a caller that needs exactly
// four characters must pad the result.
std::string fourCharacters(std::string_view code)
{
    return std::string(code.substr(0, 4));
}

// Document type codes. readTerm is the term that DocTypeFromTermText accepts (0: written only);
// writeTerm the one DocTypeTermText gives (0: none, written as "UNKNOWN").
struct DocTypeRow {
    const char *code;
    const char *modelName;
    MessageNumber readTerm;
    MessageNumber writeTerm;
    const char *title;
    // 0 for types that have no diagram; TypeOfDiagramKind depends on this value.
    std::int16_t diagramKind;
    // All three may be false, as for HTML and PROJ and for the diagram types other than MERD and
    // CLAS.
    bool dataModel, dictionary, text;
};

// Order matters where rows share a value. MERD and CLAS both have diagram kind 5, so kind 5 leads
// back to MERD. TRQT writes term 523 but has read term 0, so its written word is read back as
// MRQT. MDIC is written with term 2566 but recognised by term 546.
constexpr DocTypeRow kDocTypes[] = {
    {"DESD", "structuremodel", 1128, 1128, "Structure Model", 4, false, false, false},
    {"MDFD", "processmodel", 1129, 1129, "Process Model", 1, false, false, false},
    {"MERD", "datamodel", 1130, 1130, "Data Model", 5, true, false, false},
    {"CLAS", "classmodel", 1265, 1265, "Class Model", 5, true, false, false},
    {"MSTD", "statemodel", 1131, 1131, "State Model", 6, false, false, false},
    {"MTSK", "taskmodel", 1133, 1133, "Task Model", 7, false, false, false},
    {"MOBJ", "objectmodel", 1134, 1134, "Object Model", 8, false, false, false},
    {"MFRM", "screenmodel", 1174, 1174, "Screen Model", 12, false, false, false},
    {"MDIC", "dictionary", 546, 2566, "", 0, false, true, false},
    {"TDIC", "teamdictionary", 0, 2566, "", 0, false, true, false},
    {"MRQT", "requirements", 523, 523, "", 0, false, true, false},
    {"TRQT", "teamrequirements", 0, 523, "", 0, false, true, false},
    {"TEXT", "text", 521, 521, "", 0, false, false, true},
    {"CODE", "code", 2083, 2083, "", 0, false, false, true},
    {"BROW", "browse", 2084, 2084, "", 0, false, false, true},
    {"SPEC", "specification", 522, 522, "", 0, false, false, true},
    {"TEST", "test", 541, 541, "", 0, false, false, true},
    {"HTML", "html", 540, 540, "", 0, false, false, false},
    {"PROJ", "project", 0, 0, "", 0, false, false, false},
    {"0001", "0001", 1341, 1341, "", 0, false, false, false},
    {"0002", "0002", 1342, 1342, "", 0, false, false, false},
    {"0003", "0003", 1343, 1343, "", 0, false, false, false},
    {"0004", "0004", 1344, 1344, "", 0, false, false, false},
    {"0005", "0005", 1345, 1345, "", 0, false, false, false},
    {"0006", "0006", 1346, 1346, "", 0, false, false, false},
    {"0007", "0007", 1347, 1347, "", 0, false, false, false},
    {"0008", "0008", 1348, 1348, "", 0, false, false, false},
    {"0009", "0009", 1349, 1349, "", 0, false, false, false},
};

// The whole text must match, so a code with trailing characters finds nothing; a caller with a
// longer text has to cut it first, as DocTypeTermNumber does.
const DocTypeRow *docTypeRow(std::string_view code)
{
    for (const DocTypeRow &row : kDocTypes)
        if (code == row.code)
            return &row;
    return nullptr;
}

// Method codes 1 to 33: keyword term (0: none) and whether it is a class notation.
struct MethodRow {
    MessageNumber keyword;
    bool classNotation;
};

// The position in the table is the method code, the first row being method 1, so a row can't be
// removed or inserted in the middle without renumbering those after it. Methods 8 and 25 have no
// keyword but keep their places.
constexpr MethodRow kMethods[] = {
    {1155, true},  {1156, true},  {1157, true},  {1158, true},  {1159, true},  {1160, false}, {1161, false},
    {0, false},    {1200, false}, {1201, false}, {1205, true},  {1227, true},  {1238, false}, {1239, false},
    {1240, false}, {1241, false}, {1242, false}, {1243, false}, {1251, false}, {1253, false}, {1254, false},
    {1255, false}, {1256, false}, {1244, false}, {0, false},    {1172, true},  {1331, false}, {1336, false},
    {1360, false}, {1173, false}, {1191, false}, {1188, false}, {1202, false},
};

const MethodRow *methodRow(std::int16_t method)
{
    // The range is tested before indexing because the codes start at 1 and the array at 0: method
    // 33 reads element 32, while 0 and 34 give null.
    if (method < 1 || method > std::int16_t(std::size(kMethods)))
        return nullptr;
    return &kMethods[method - 1];
}

constexpr const char *kStateTableKinds[] = {
    "Decision Table",
    "Process Activation Table",
    "State Transition Matrix",
    "State Transition Table",
    "Shlaer/Mellor State Transition Table",
    "Event List",
    "Multiple State Transition Matrix",
};

// Class symbol styles 1 to 22.
constexpr MessageNumber kClassStyles[] = {
    1214, 1215, 1216, 1217, 1210, 1205, 1229, 1230, 1231, 1232, 1233,
    1234, 1235, 1236, 1249, 1250, 1151, 1338, 1132, 1100, 1213, 1377,
};

struct LanguageRow {
    std::int16_t code;
    const char *name;
};

constexpr LanguageRow kLanguages[] = {
    {2, "Delphi"}, {3, "Java"},    {4, "Php"},    {5, "VisualBasic"}, {6, "Ada"},        {7, "Smalltalk"},
    {8, "SQL"},    {9, "Fortran"}, {10, "Basic"}, {11, "CSharp"},     {13, "REALbasic"},
};
// Name given to every language code without a row above, which includes 1, 12 and any unknown
// number.
constexpr const char *kDefaultLanguage = "C++";
// Code 1 is accepted here although it has no row in kLanguages; LanguageName calls it by the
// default name.
constexpr std::int16_t kClassCodeLanguages[] = {1, 2, 3, 4, 11, 13};
constexpr std::int16_t kTerminatorStateTypes[] = {1, 3, 5, 6, 7, 9, 10, 11, 12, 17, 18, 20};

// Entry types: term word, kind name, mask bit (0: none) and whether the type holds a data value.
struct EntryTypeRow {
    std::int16_t type;
    // 993 marks a type without a term of its own; types 5, 102, 104 and 111 share it.
    MessageNumber term;
    // 314 marks a type without a kind name, which ObjectKindFromName skips.
    MessageNumber kind;
    // Each nonzero bit belongs to one row only, so a bit leads back to exactly one type. A new bit
    // must also be added to kMaskOrder, or ObjectKindFromFlag won't find it.
    std::uint32_t flag;
    bool dataValue;
};

// Types 2 and 33 share kind 315, so that kind's name leads back to 2, the earlier row.
constexpr EntryTypeRow kEntryTypes[] = {
    {1, 1002, 314, 0, false},
    {2, 1003, 315, 0x00000001, true},
    {3, 1004, 314, 0, false},
    {4, 1005, 316, 0x00080000, true},
    {5, 993, 314, 0, false},
    {6, 1006, 314, 0, false},
    {7, 1007, 314, 0, false},
    {8, 1008, 314, 0, false},
    {9, 1009, 317, 0x00100000, false},
    {10, 1010, 319, 0x00000200, true},
    {11, 1011, 320, 0x00000002, false},
    {12, 1012, 318, 0x00000400, true},
    {13, 1013, 321, 0x00001000, true},
    {14, 1014, 322, 0x00000004, false},
    {15, 1015, 314, 0, false},
    {16, 1016, 314, 0, false},
    {17, 1017, 314, 0, false},
    {18, 1018, 323, 0x00000008, false},
    {19, 1019, 325, 0x00000010, false},
    {20, 1020, 314, 0, false},
    {21, 1021, 314, 0, false},
    {22, 1022, 391, 0x00002000, true},
    {23, 1023, 314, 0, false},
    {24, 1024, 411, 0x00000020, false},
    {25, 1025, 412, 0x00000040, false},
    {26, 1001, 314, 0, false},
    {27, 1027, 314, 0, false},
    {28, 1026, 1135, 0x00004000, true},
    {29, 1028, 1133, 0x00000080, false},
    {30, 1030, 1134, 0x00000100, true},
    {31, 1029, 314, 0, false},
    {32, 1031, 314, 0, false},
    {33, 1000, 315, 0, true},
    {34, 996, 524, 0x00008000, false},
    {35, 997, 525, 0x00010000, false},
    {36, 998, 526, 0x00020000, false},
    {37, 999, 527, 0x00040000, false},
    {99, 1228, 2080, 0x00200000, true},
    {102, 993, 1265, 0x00000800, true},
    {103, 994, 2507, 0x01000000, false},
    {104, 993, 2514, 0x00400000, false},
    {105, 995, 2522, 0x00800000, true},
    {106, 1192, 2691, 0x04000000, true},
    {107, 1151, 2692, 0x02000000, true},
    {108, 1338, 2693, 0x08000000, true},
    {109, 1132, 1132, 0x10000000, true},
    {110, 1100, 1100, 0x20000000, true},
    {111, 993, 288, 0x40000000, false},
};

// The order in which ObjectKindFromFlag tries the bits of a mask.
constexpr std::uint32_t kMaskOrder[] = {
    0x00000001, 0x00080000, 0x00100000, 0x00000400, 0x00000200, 0x00000002, 0x00001000, 0x00000800,
    0x00000004, 0x00000008, 0x00000010, 0x00002000, 0x00000020, 0x00000040, 0x00004000, 0x00000080,
    0x00000100, 0x00008000, 0x00010000, 0x00020000, 0x00040000, 0x00200000, 0x00400000, 0x40000000,
    0x00800000, 0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000, 0x20000000,
};

constexpr std::int16_t kClassLikeTypes[] = {102, 107, 108, 109};
constexpr std::int16_t kTableLikeTypes[] = {13, 110};
// The flags of kClassLikeTypes combined: 0x00000800, 0x02000000, 0x08000000 and 0x10000000 for
// types 102, 107, 108 and 109. The list and the mask must change together.
constexpr std::uint32_t kClassLikeMask = 0x1A000800;
// Likewise 0x00001000 for type 13 and 0x20000000 for type 110.
constexpr std::uint32_t kTableLikeMask = 0x20001000;

// Type numbers have gaps, such as 38 to 98, so rows are found by search and not by position.
const EntryTypeRow *entryTypeRow(std::int16_t type)
{
    for (const EntryTypeRow &row : kEntryTypes)
        if (row.type == type)
            return &row;
    return nullptr;
}

template <typename Range, typename Value>
bool contains(const Range &range, Value value)
{
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

} // namespace

// An unknown code is passed on, cut to four characters: "MDFD" gives "processmodel", "ABCDE" gives
// "ABCD".
std::string DocTypeToModelName(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row ? row->modelName : fourCharacters(code);
}

std::string ModelNameToDocType(std::string_view modelName)
{
    for (const DocTypeRow &row : kDocTypes)
        if (modelName == row.modelName)
            return row.code;
    std::string code = fourCharacters(modelName);
    // Keeps the result at four characters like the codes in the table: "ab" becomes "ab" and two
    // blanks, while "flowchart" was already cut to "flow".
    code.resize(4, ' ');
    return code;
}

MessageNumber DocTypeTermNumber(std::string_view code)
{
    // Only the first four characters count here, unlike in the other lookups by document type
    // code.
    const DocTypeRow *row = docTypeRow(code.substr(0, 4));
    // A row may exist without a term to write, as for PROJ, and then gives the same number as an
    // unknown code.
    return row && row->writeTerm != 0 ? row->writeTerm : kUnknownTerm;
}

std::string DocTypeTermText(std::string_view code)
{
    return catalogueWord(DocTypeTermNumber(code));
}

std::string DocTypeFromTermText(const std::string &term)
{
    // Rows with read term 0 are skipped, so TDIC, TRQT and PROJ are never returned.
    for (const DocTypeRow &row : kDocTypes)
        if (row.readTerm != 0 && catalogueWord(row.readTerm) == term)
            return row.code;
    return "    ";
}

// An empty title means either an unknown code or a known type that is not a diagram, such as TEXT.
std::string ModelTypeTitle(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row ? row->title : "";
}

std::int16_t DiagramKindOfType(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row ? row->diagramKind : 0;
}

std::string TypeOfDiagramKind(std::int16_t kind)
{
    // Without this test kind 0 would match the first row that has no diagram, MDIC.
    if (kind != 0)
        for (const DocTypeRow &row : kDocTypes)
            if (row.diagramKind == kind)
                return row.code;
    return "    ";
}

bool IsDataModelType(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row && row->dataModel;
}

// HTML is not counted as text; TEXT, CODE, BROW, SPEC and TEST are.
bool IsTextDocType(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row && row->text;
}

// True for the requirements types MRQT and TRQT as well as for the two dictionaries.
bool IsDictionaryDocType(std::string_view code)
{
    const DocTypeRow *row = docTypeRow(code);
    return row && row->dictionary;
}

MessageNumber NotationKeywordNumber(std::int16_t method)
{
    const MethodRow *row = methodRow(method);
    return row ? row->keyword : 0;
}

std::string NotationKeyword(std::int16_t method)
{
    return catalogueWord(NotationKeywordNumber(method));
}

bool IsClassNotation(std::int16_t method)
{
    const MethodRow *row = methodRow(method);
    return row && row->classNotation;
}

// Kinds count from 0, unlike methods and class styles, so the number is the index itself. The
// names are fixed text and don't come from the catalogue.
std::string StateTableKindName(std::int16_t kind)
{
    if (kind < 0 || kind >= std::int16_t(std::size(kStateTableKinds)))
        return "";
    return kStateTableKinds[kind];
}

MessageNumber ClassStyleKeywordNumber(std::int16_t style)
{
    if (style < 1 || style > std::int16_t(std::size(kClassStyles)))
        return 0;
    return kClassStyles[style - 1];
}

void ClassStyleKeyword(std::int16_t style, std::string &text)
{
    if (const MessageNumber number = ClassStyleKeywordNumber(style))
        text = catalogueWord(number);
}

std::string LanguageName(std::int16_t language)
{
    for (const LanguageRow &row : kLanguages)
        if (row.code == language)
            return row.name;
    return kDefaultLanguage;
}

bool IsClassCodeLanguage(std::int16_t language)
{
    return contains(kClassCodeLanguages, language);
}

bool IsTerminatorStateType(std::int16_t stateType)
{
    return contains(kTerminatorStateTypes, stateType);
}

// An unknown type gives the same number as the listed types without a term, so the result can't
// tell the two apart.
MessageNumber DictTypeKeywordNumber(std::int16_t entryType)
{
    const EntryTypeRow *row = entryTypeRow(entryType);
    return row ? row->term : kNoTypeTerm;
}

std::string DictTypeKeyword(std::int16_t entryType)
{
    return catalogueWord(DictTypeKeywordNumber(entryType));
}

std::int16_t TypeOfTermNumber(MessageNumber number)
{
    // Several rows carry this term, and the search would otherwise answer 5, the first of them.
    if (number == kNoTypeTerm)
        return 0;
    for (const EntryTypeRow &row : kEntryTypes)
        if (row.term == number)
            return row.type;
    return 0;
}

MessageNumber ObjectKindNameNumber(std::int16_t entryType)
{
    const EntryTypeRow *row = entryTypeRow(entryType);
    return row ? row->kind : kUnknownTerm;
}

std::string ObjectKindName(std::int16_t entryType)
{
    return catalogueWord(ObjectKindNameNumber(entryType));
}

std::int16_t ObjectKindFromName(const std::string &name)
{
    // An empty name is answered before any lookup, so it can't match a catalogue word that comes
    // back empty.
    if (name.empty())
        return 0;
    for (const EntryTypeRow &row : kEntryTypes)
        if (row.kind != kUnknownTerm && catalogueWord(row.kind) == name)
            return row.type;
    return 0;
}

// 0 for an unknown type and for a listed one without a bit, so adding the result to a mask with OR
// then changes nothing.
std::uint32_t ObjectKindFlag(std::int16_t entryType)
{
    const EntryTypeRow *row = entryTypeRow(entryType);
    return row ? row->flag : 0;
}

// Reduces a mask to one type, chosen by the order of kMaskOrder and not by the lowest bit. For
// 0x00000402 the bit 0x00000400 is tried before 0x00000002, so the result is 12 and not 11; the
// other bits are ignored. A mask with none of the listed bits gives 0.
std::int16_t ObjectKindFromFlag(std::uint32_t mask)
{
    for (std::uint32_t bit : kMaskOrder) {
        if ((mask & bit) == 0)
            continue;
        for (const EntryTypeRow &row : kEntryTypes)
            if (row.flag == bit)
                return row.type;
    }
    return 0;
}

bool IsClassLikeType(std::int16_t entryType)
{
    return contains(kClassLikeTypes, entryType);
}

bool IsTableLikeType(std::int16_t entryType)
{
    return contains(kTableLikeTypes, entryType);
}

// Takes a mask of flags, while IsClassLikeType takes a type number. One matching bit is enough,
// whatever else the mask holds.
bool IsClassLikeEntry(std::uint32_t mask)
{
    return (mask & kClassLikeMask) != 0;
}

bool IsTableLikeEntry(std::uint32_t mask)
{
    return (mask & kTableLikeMask) != 0;
}

bool IsDataValue(std::int16_t entryType)
{
    const EntryTypeRow *row = entryTypeRow(entryType);
    // Unlike the other entry type lookups this one has no default. The row is used right after, so
    // the call must not return.
    if (!row)
        RaiseMyException("IsDataValue has unknown type");
    return row->dataValue;
}

// Bits count from 0, the lowest, to 7; any other n reads as not set, and the range test also keeps
// the shift within bounds.
bool TestByteBit(std::uint8_t byte, int n)
{
    return n >= 0 && n < 8 && (byte >> n) & 1;
}

// For n outside 0 to 7 the byte comes back unchanged. SetByteBit(0x01, 3) gives 0x09.
std::uint8_t SetByteBit(std::uint8_t byte, int n)
{
    return n >= 0 && n < 8 ? std::uint8_t(byte | (1u << n)) : byte;
}

// Follows the same range rule as SetByteBit: ClearByteBit(0x09, 3) gives 0x01.
std::uint8_t ClearByteBit(std::uint8_t byte, int n)
{
    return n >= 0 && n < 8 ? std::uint8_t(byte & ~(1u << n)) : byte;
}

// The slash lets a closing tag count too. Only the plain letters A to Z in either case are
// accepted, independent of the locale.
bool IsTagStartChar(char c)
{
    return c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Splits two numbers packed in one: 1283 is 5 * 256 + 3 and gives 3 and 5. A plain 7 gives 7 and
// 7, a range of one. Negative input keeps its sign, so -1 gives -1 and -1.
void UnpackByteRange(std::int16_t v, std::int16_t &first, std::int16_t &second)
{
    first = std::int16_t(v % 256);
    second = std::int16_t(v / 256);
    if (second == 0)
        second = first;
}

// Changes the number in place, both ends of each range included: 1204 stays, 1205 becomes 0.
void ValidateIconNumber(std::int16_t &icon)
{
    const bool builtIn = icon >= 1000 && icon <= 1204;
    const bool user = icon >= 10000 && icon <= 10999;
    if (!builtIn && !user)
        icon = 0;
}

namespace {
constexpr std::array<std::string_view, 4> kAdaPackageKinds = {"Standard", "Generic", "Instantiated", "Misc"};
constexpr std::array<std::string_view, 3> kAdaOperationAccesses = {"public", "private", "implementation"};
} // namespace

// Case counts: "Generic" is accepted and "generic" is not, whereas the accesses are in lower case.
bool IsAdaPackageKind(std::string_view kind)
{
    return std::find(kAdaPackageKinds.begin(), kAdaPackageKinds.end(), kind) != kAdaPackageKinds.end();
}

bool IsAdaOperationAccess(std::string_view access)
{
    return std::find(kAdaOperationAccesses.begin(), kAdaOperationAccesses.end(), access) != kAdaOperationAccesses.end();
}
