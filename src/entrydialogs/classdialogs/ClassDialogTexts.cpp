/*
 * Maps a language code and a member kind to the texts, tabs, flags and field visibility that the
 * class dialogs use. Detail sections are built as lines joined by carriage returns and closed with
 * "##". The functions keep no changing state, so they can be called in whatever order. SplitMarks
 * takes a typed field apart, while MarkedRows and MarkedItems convert between a flat list with
 * marks as separate items and one row for each member.
 */
#include "entrydialogs/classdialogs/ClassDialogTexts.h"

#include "runtime/records/NameList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace classdialogs {

namespace {

// Puts a carriage return between items but none after the last. The separator depends on the text
// so far, so an empty item at the front leaves no blank line, while one in the middle does: "a",
// "", "b" gives a, two carriage returns, b.
std::string lines(std::initializer_list<std::string> items)
{
    std::string text;
    for (const std::string &item : items) {
        if (!text.empty())
            text += '\r';
        text += item;
    }
    return text;
}

// The default detail lines per language: attribute (and property) data type, operation data type,
// access word. Ada and PHP differ in more than the words and are handled apart.
struct MemberDefaults {
    std::int16_t language;
    const char *section;
    const char *attributeType;
    const char *operationType;
    const char *access;
};

// A language that is neither here nor handled apart, such as kSQL or kXojo, falls through the
// search in DefaultMemberDetails and gets an empty text.
constexpr MemberDefaults kMemberDefaults[] = {
    {kCPlus, "#C++Details", "int", "void", "public"},
    {kDelphi, "#DelphiDetails", "Integer", "", "public"},
    {kJava, "#JavaDetails", "int", "void", "public"},
    {kVisualBasic, "#VisualBasicDetails", "Integer", "", "public"},
    {kCSharp, "#CSharpDetails", "int", "void", "default"},
};

// An empty type leaves no blank after the colon, as for Delphi and Visual Basic operations.
std::string dataTypeLine(const std::string &type)
{
    return type.empty() ? "DataType:" : "DataType: " + type;
}

} // namespace

// The default branch serves attributes and also every unknown kind. The class dialog splits full
// names at these characters again, so both directions must use the same four.
char MemberQualifier(std::int16_t kind)
{
    switch (kind) {
    case kOperationKind:
        return '.';
    case kPropertyKind:
        return '$';
    case kEventKind:
        return '-';
    default:
        return '\'';
    }
}

// Events leave before the language is looked at. A Java operation, for example, matches the kJava
// row and gives the four lines "#JavaDetails", "DataType: void", "Access: public" and "##".
std::string DefaultMemberDetails(std::int16_t language, std::int16_t kind)
{
    if (kind == kEventKind)
        return {};
    const bool operation = kind == kOperationKind;
    if (language == kPhp)
        return lines({"#PhpDetails", "Access: public", "##"});
    if (language == kAda) {
        if (operation)
            return lines({"#AdaDetails", "DataType:", "Access: public", "Constraint: Standard", "##"});
        if (kind == kPropertyKind)
            return lines({"#AdaDetails", "DataType: Integer", "Access: public", "##"});
        return lines({"#AdaDetails", "DataType: Integer", "Access: public", "Constraint: Misc", "##"});
    }
    for (const MemberDefaults &row : kMemberDefaults)
        if (row.language == language)
            return lines({row.section, dataTypeLine(operation ? row.operationType : row.attributeType),
                          std::string("Access: ") + row.access, "##"});
    return {};
}

// The limit counts the prefix: an attribute name of 87 characters makes 90 with "get" and loses
// its last character. A first character outside a to z stays, so "count" gives "getCount" and
// "_count" gives "get_count".
std::string AccessorName(const std::string &attributeName, bool getter)
{
    std::string tail = attributeName;
    if (!tail.empty() && tail[0] >= 'a' && tail[0] <= 'z')
        tail[0] = static_cast<char>(tail[0] - 'a' + 'A');
    std::string name = (getter ? "get" : "set") + tail;
    if (name.size() >= 90)
        name.resize(89);
    return name;
}

bool HasAccessorButtons(std::int16_t language)
{
    return language != kAda && language != kCSharp;
}

// A setter returns nothing, which is "void" in C++ and Java and an empty DataType in Delphi and
// Visual Basic; PHP sections have no DataType line at all. The argument follows each language's
// order: "int Value", "Value: Integer" or "Value as Integer".
std::string AccessorDefinition(std::int16_t language, bool getter, const std::string &type)
{
    switch (language) {
    case kCPlus:
    case kJava: {
        const std::string section = language == kCPlus ? "#C++Details" : "#JavaDetails";
        return getter ? lines({section, "DataType: " + type, "Access: public", "##"})
                      : lines({section, "DataType: void", "Arguments: " + type + " Value", "Access: public", "##"});
    }
    case kDelphi:
        return getter ? lines({"#DelphiDetails", "DataType: " + type, "Access: public", "##"})
                      : lines({"#DelphiDetails", "DataType:", "Arguments: Value: " + type, "Access: public", "##"});
    case kPhp:
        return getter ? lines({"#PhpDetails", "Access: public", "##"})
                      : lines({"#PhpDetails", "Arguments: " + type + " Value", "Access: public", "##"});
    case kVisualBasic:
        return getter
                   ? lines({"#VisualBasicDetails", "DataType: " + type, "Access: public", "##"})
                   : lines({"#VisualBasicDetails", "DataType:", "Arguments: Value as " + type, "Access: public", "##"});
    default:
        return {};
    }
}

// Ada has a set of nine tabs of its own. The others share tabs 1 to 4 and differ after that: Java
// stops at 5, Visual Basic at 4, and tab 6 edits a different section for C# than for C++ and
// Delphi.
std::vector<CodeSectionTab> CodeSectionTabs(std::int16_t language)
{
    if (language == kAda)
        return {{1, "Specification Above Context", "SpecAboveContextCode"},
                {2, "Specification Below Context", "SpecBelowContextCode"},
                {3, "Specification Above Private", "SpecAbovePrivateCode"},
                {4, "Implementation Above Context", "BodyAboveContextCode"},
                {5, "Implementation Below Context", "BodyBelowContextCode"},
                {6, "Implementation Below Stubs", "BodyBelowStubsCode"},
                {7, "Implementation Above Elaboration", "BodyAboveElaboration"},
                {8, "Implementation Elaboration Code", "BodyElaborationCode"},
                {9, "Implementation Exception Handler Code", "BodyExceptionHandlerCode"}};
    std::vector<CodeSectionTab> tabs = {{1, "External Comments", "ExternalComments"},
                                        {2, "External Declarations", "ExternalDeclarations"},
                                        {3, "Internal Comments", "InternalComments"},
                                        {4, "Internal Declarations", "InternalDeclarations"}};
    const bool cLike = language == kCPlus || language == kDelphi;
    if (cLike || language == kJava || language == kPhp || language == kXojo || language == kCSharp)
        tabs.push_back({5, "Interface Declarations", "InterfaceDeclarations"});
    if (cLike)
        tabs.push_back({6, "Implementation Declarations", "ImplementationDeclarations"});
    else if (language == kCSharp)
        tabs.push_back({6, "Constraints", "ConstraintCode"});
    // The languages whose fifth and sixth tabs would hold no section do not show them: a tab that
    // keeps nothing typed into it would only lose the user's text.
    return tabs;
}

// The order is a contract: the class dialog creates its check boxes from this list and later pairs
// box and word by index alone.
const std::vector<ClassFlag> &ClassFlags()
{
    static const std::vector<ClassFlag> flags = {
        {"abstract", "AbstractCheckBox", "Abstract"}, {"final", "FinalCheckBox", "Final"},
        {"inner", "InnerCheckBox", "Inner"},          {"new", "NewCheckBox", "New"},
        {"sealed", "SealedCheckBox", "Sealed"},       {"unsafe", "UnsafeCheckBox", "Unsafe"},
        {"partial", "PartialCheckBox", "Partial"},
    };
    return flags;
}

// The words without a test of their own ("new", "sealed", "unsafe", "partial") reach the last line
// and are shown for C# only.
bool ClassFlagShown(std::int16_t language, const std::string &word)
{
    if (word == "abstract")
        return language == kJava || language == kPhp || language == kCSharp;
    if (word == "final")
        return language == kJava || language == kPhp;
    if (word == "inner")
        return language != kPhp && language != kDelphi && language != kAda;
    return language == kCSharp;
}

// "default" must stay first, because the class dialog selects index 0 when the stored access word
// is not in the list.
std::vector<std::string> AccessItems(std::int16_t language)
{
    if (language == kJava)
        return {"default", "public", "protected", "private"};
    if (language == kCSharp)
        return {"default", "public", "protected", "internal", "private"};
    return {};
}

bool ShowsConstraint(std::int16_t language)
{
    return language != kPhp && language != kAda && language != kCSharp;
}

bool ShowsParameters(std::int16_t language)
{
    return language != kPhp && language != kAda;
}

// "*@Id" gives the marks "*@" and the name "Id"; "I*d" gives "*" and "Id". CleanName sees the name
// only after the marks are gone.
void SplitMarks(const std::string &text, std::string &marks, std::string &name)
{
    marks.clear();
    name.clear();
    for (char c : text) {
        if (c == '*' || c == '@')
            marks += c;
        else
            name += c;
    }
    CleanName(name);
}

// The items "*", "@", "Id", "Name" become the rows ("*@", "Id") and ("", "Name"). Only an item
// that is exactly one mark counts as a mark, and marks after the last name belong to no row and
// are dropped.
std::vector<MarkedRow> MarkedRows(const std::vector<std::string> &items)
{
    std::vector<MarkedRow> rows;
    std::string marks;
    for (const std::string &item : items) {
        if (item == "*" || item == "@") {
            marks += item;
            continue;
        }
        rows.push_back({marks, item});
        marks.clear();
    }
    return rows;
}

std::vector<std::string> MarkedItems(const std::vector<MarkedRow> &rows)
{
    std::vector<std::string> items;
    for (const MarkedRow &row : rows) {
        for (char c : row.marks)
            items.emplace_back(1, c);
        items.push_back(row.name);
    }
    return items;
}

// Without a comma the whole setting is read. strtol stops at the first character that is no digit,
// so "3x" gives 3, and the range test also catches the limit value it returns on overflow before
// the cast to int could cut it.
int FirstNotesTemplate(const std::string &setting)
{
    const std::string first = setting.substr(0, setting.find(','));
    char *end = nullptr;
    const long value = std::strtol(first.c_str(), &end, 10);
    if (end == first.c_str() || value < 0 || value > 100000)
        return 0;
    return static_cast<int>(value);
}

// A carriage return is dropped when nothing or another line end stands before it. With CR for a
// carriage return, "CR A CR CR B CR #" becomes "A CR B CR #": the first has nothing before it and
// the third follows a line end.
std::string CleanOperationList(const std::string &definition)
{
    const std::size_t hash = definition.find('#');
    const std::size_t headEnd = hash == std::string::npos ? definition.size() : hash;
    std::string head;
    for (std::size_t i = 0; i < headEnd; ++i) {
        const char c = definition[i];
        if (c == '\r' && (head.empty() || head.back() == '\r' || head.back() == '\n')) {
            // A dropped carriage return takes its line feed along, which would otherwise remain as
            // a stray line end.
            if (i + 1 < headEnd && definition[i + 1] == '\n')
                ++i;
            continue;
        }
        head += c;
    }
    return head + definition.substr(headEnd);
}

} // namespace classdialogs
