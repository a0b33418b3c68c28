/*
 * Turns one dictionary entry into C# text: the type's namespace and head come first, then its
 * members, one kind after another. Generate drives the work and sets the indent, level, namespace
 * and class name that the member methods read. The dictionary keeps one set of parsed details at a
 * time, and get, qualifiers and HasQualifier read whichever entry was parsed last. So a member
 * method begins with memberStart, which parses its member, and anything needed from the class must
 * be read before a base or member is parsed. Text leaves the output line open for more, while Line
 * and EndLine finish it.
 */
#include "codegen/csharp/CSharpGenerator.h"

#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/driver/TypeMembers.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Qualifiers are looked up by these numbers, not by a C# word; each call to qualifiers pairs a
// number with the word to write. kInner and kProperty write no word: they choose between nested
// and outer type, and between property and indexer.
constexpr MessageNumber kStatic = 2328;
constexpr MessageNumber kVirtual = 2330;
constexpr MessageNumber kConst = 2331;
constexpr MessageNumber kAbstract = 2335;
constexpr MessageNumber kOverride = 2336;
constexpr MessageNumber kProperty = 2338;
constexpr MessageNumber kExtern = 2347;
constexpr MessageNumber kVolatile = 2354;
constexpr MessageNumber kInner = 2356;
constexpr MessageNumber kNew = 2365;
constexpr MessageNumber kReadonly = 2366;
constexpr MessageNumber kUnsafe = 2367;
constexpr MessageNumber kSealed = 2368;
constexpr MessageNumber kPartial = 2369;

using Words = std::initializer_list<std::pair<MessageNumber, const char *>>;

// Compared as whole strings, so "protected internal" matches its own item and not "protected" or
// "internal".
constexpr std::array<const char *, 5> kMemberAccess = {"public", "protected", "internal", "protected internal",
                                                       "private"};

// One writer serves one Generate call: indent, level and namespaceText are set on the way and not
// put back for another entry.
class CSharpWriter {
public:
    CSharpWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName)
        : w(dictionary, output, fileName), doc(dictionary)
    {}

    void Generate(TDDEntry &entry);

private:
    CodeWriter w;
    TDataDoc &doc;
    // Empty for a type outside a namespace, one tab inside a namespace or for an inner class.
    // Member lines add one tab to it, accessor and body lines two.
    std::string indent;
    // Moves together with indent: 1 when that is empty, 2 when it holds a tab. The type's head is
    // written at level - 1.
    int level = 1;
    // Stays empty for an inner class, so baseTypeName then writes the namespace of any base that
    // has one.
    std::string namespaceText;
    // The declared name without generic parameters; operation compares member names with it to
    // recognise a constructor.
    std::string className;

    std::string get(int field) const { return doc.GetDetailValue(field); }
    // Keeps the order of the given list, not the order in the entry, and ends each word with a
    // space so that the results can be joined directly: new and static give "new static ", none
    // gives an empty string.
    std::string qualifiers(Words words) const
    {
        std::string text;
        for (const auto &[term, word] : words) {
            if (HasQualifier(doc, term))
                text += std::string(word) + " ";
        }
        return text;
    }
    std::string baseTypeName(const std::string &name);
    std::int32_t memberStart(const std::string &name, std::string &access);
    void openBlock(const std::string &tabs);
    void accessor(std::int32_t id, const char *word, const std::string &section);

    void attribute(const std::string &name);
    void property(const std::string &name);
    void operation(const std::string &name);
    void event(const std::string &name);
};

void CSharpWriter::Generate(TDDEntry &entry)
{
    const std::int32_t id = entry.ID;
    const std::string entryName = entry.Name;
    // Recording the key line's reference recomputes the entry's kind bits: read them first.
    const bool isInterface = (static_cast<std::uint32_t>(entry.Type) & entrykind::Interface) != 0;
    const TypeMembers members = ReadTypeMembers(doc, entry);
    ParseEntryDetails(doc, id);
    const bool inner = HasQualifier(doc, kInner);
    // An inner class gets no namespace block, as its text is placed inside the outer class; it
    // only takes the deeper indent.
    if (inner) {
        indent = "\t";
        level = 2;
    } else {
        w.CodeSection(id, "InterfaceDeclarations", false, 0);
        namespaceText = NamespaceDescription(doc, entryName);
        // A description "Shop.Orders" opens "namespace Shop.Orders" with its brace and moves the
        // type one tab in. The matching brace is written at the end, under the same test.
        if (!namespaceText.empty()) {
            w.Line("namespace " + namespaceText);
            w.Line("{");
            indent = "\t";
            level = 2;
        }
    }
    w.DescriptionComment(level - 1);
    w.CodeSection(id, "ExternalComments", false, level - 1);
    w.CodeSection(id, "ExternalDeclarations", false, level - 1);
    w.KeyLine(level - 1, entryName, id);

    const std::string access = get(codefield::Access);
    std::string head;
    // Any other access value writes no word, which leaves the type with C#'s default access.
    if (access == "public" || access == "protected" || access == "internal" || access == "private")
        head = access + " ";
    head += qualifiers({{kAbstract, "abstract"}, {kSealed, "sealed"}, {kUnsafe, "unsafe"}, {kNew, "new"}});
    // Added last because C# expects partial right before the class, struct or interface keyword.
    head += qualifiers({{kPartial, "partial"}});
    std::string name = DeclaredClassName(entryName, inner);
    // A name such as "List~1" becomes "List"; without a '~' find returns npos and substr keeps the
    // whole name.
    name = name.substr(0, name.find('~'));
    className = name;
    const std::string parameters = get(codefield::Parameters);
    // The entry's interface bit wins over its Property value; whatever is neither an interface nor
    // "Struct" becomes a class.
    head += isInterface ? "interface " : get(codefield::Property) == "Struct" ? "struct " : "class ";
    head += name;
    if (!parameters.empty())
        head += "<" + parameters + ">";
    head = indent + head;

    // Looking up a base parses its details over the class's: everything the head needs is read.
    bool first = true;
    // Bases go before interfaces, as C# wants the base class first in the list. The flag carries
    // over to the second loop, so base Shape with interface IDraw gives " : Shape, IDraw", and
    // IDraw alone still starts with " : ".
    for (const std::string &base : members.Bases) {
        head += (first ? " : " : ", ") + baseTypeName(base);
        first = false;
    }
    for (const std::string &interfaceName : members.Interfaces) {
        head += (first ? " : " : ", ") + baseTypeName(interfaceName);
        first = false;
    }
    // The line stays open here: the constraint section belongs between the base list and the
    // opening brace.
    w.Text(head);
    w.EntrySection(id, "ConstraintCode", true, level + 1);
    if (w.Settings.OperationBlockStyle) {
        w.EndLine();
        w.Line(indent + "{");
    } else {
        w.Line(" {");
    }
    w.CodeSection(id, "InternalComments", false, level);
    w.CodeSection(id, "InternalDeclarations", false, level);

    // A stop skips the groups still to come, and memberStart skips the rest of the current one.
    // The closing braces below are written even so, which keeps the text balanced.
    if (!GenerationStopped) {
        for (const std::string &member : members.Attributes)
            attribute(member);
    }
    if (!GenerationStopped) {
        for (const std::string &member : members.Properties)
            property(member);
    }
    if (!GenerationStopped) {
        for (const std::string &member : members.Operations)
            operation(member);
    }
    if (!GenerationStopped) {
        for (const std::string &member : members.Events)
            event(member);
    }

    std::string end = indent + "}" + w.ClosingKey(WithoutNamespace(entryName));
    // Only a type without indent gets its two line ends here. In a namespace the line is ended
    // below, ahead of the closing brace, and an inner class keeps its last line open.
    if (indent.empty())
        end += std::string(2, kCodeLineEnd);
    w.Text(end);
    if (!namespaceText.empty()) {
        w.EndLine();
        w.Line("}");
        w.EndLine();
    }
}

// Parses the base's details over the current ones to read its type parameters. A base List with
// parameters "T" in namespace "Core" gives "Core.List<T>", or "List<T>" when the class being
// written is in "Core" too. A base that is not in the dictionary gets no parameter list.
std::string CSharpWriter::baseTypeName(const std::string &name)
{
    std::string suffix;
    const std::int32_t id = doc.FindEntryID(name);
    if (id != 0) {
        ParseEntryDetails(doc, id);
        const std::string parameters = get(codefield::Parameters);
        if (!parameters.empty())
            suffix = "<" + parameters + ">";
    }
    const std::string shortName = WithoutNamespace(name.substr(0, name.find('~')));
    const std::string description = NamespaceDescription(doc, name);
    if (!description.empty() && description != namespaceText)
        return description + "." + shortName + suffix;
    return shortName + suffix;
}

// Makes the member's details the current ones and returns its ID. On 0, after a stop or when the
// member could not be parsed, access is not set and the caller must write nothing. A known access
// word comes back with a trailing space, an unknown one as an empty string.
std::int32_t CSharpWriter::memberStart(const std::string &name, std::string &access)
{
    if (GenerationStopped)
        return 0;
    const std::int32_t id = w.ParseMember(name);
    if (id == 0)
        return 0;
    // Has to run before the reads here and in the callers, so that they see the details as it
    // leaves them.
    DefaultMemberDetails(doc, id);
    const std::string word = get(codefield::Access);
    access.clear();
    for (const char *known : kMemberAccess) {
        if (word == known)
            access = word + " ";
    }
    return id;
}

// Expects the head to be written with its line still open: the brace goes on that line or, in
// block style, on the next one.
void CSharpWriter::openBlock(const std::string &tabs)
{
    if (w.Settings.OperationBlockStyle) {
        w.EndLine();
        w.Line(tabs + "{");
    } else {
        w.Line(" {");
    }
}

// A section holding just ";" gives "get;", while "return x;" gives a block around that line. A
// section with no text at all has no semicolon either, so it gives an empty block.
void CSharpWriter::accessor(std::int32_t id, const char *word, const std::string &section)
{
    const std::string tabs = indent + "\t\t";
    bool found = false;
    const std::string text = GetEntrySection(doc, id, section, found);
    // An abstract or extern member's accessor holds only ";": it is declared, not implemented.
    if (text.find_first_not_of(" \t\r\n;") == std::string::npos && text.find(';') != std::string::npos) {
        w.Line(tabs + word + ";");
        return;
    }
    w.Text(tabs + word);
    openBlock(tabs);
    w.EntrySection(id, section, false, level + 2);
    w.Line(tabs + "}");
}

void CSharpWriter::attribute(const std::string &name)
{
    // These two names stand for no field, so they are left out before any lookup.
    if (name == "*" || name == "@")
        return;
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    const std::string member = MemberPart(name);
    const std::string dataType = get(codefield::DataType);
    // Cutting the five letters of "inner" leaves the C# keyword: "innerstruct" gives "struct".
    // Only an empty stub is written, between a key line and a closing key that carry the inner
    // type's name.
    if (dataType == "innerclass" || dataType == "innerstruct" || dataType == "innerinterface") {
        std::string stubName = WithoutNamespace(doc.EntryAt(id)->Name);
        std::replace(stubName.begin(), stubName.end(), '\'', '_');
        w.KeyLine(level, stubName, id, true);
        w.Line(indent + "\t" + dataType.substr(5) + " " + member + "{");
        w.Line(indent + "\t}" + w.ClosingKey(stubName));
        w.EndLine();
        return;
    }
    const std::string describe = get(codefield::Describe);
    // A description of up to 80 characters, an empty one included, goes behind the field on its
    // line; from 81 on it goes above.
    const bool trailing = describe.size() <= 80;
    if (!trailing)
        w.DescriptionComment(level);
    w.EntrySection(id, "ExternalDeclarations", false, level);
    w.KeyLine(level, name, id);
    std::string line = indent + "\t" + access
                       + qualifiers({{kNew, "new"},
                                     {kStatic, "static"},
                                     {kConst, "const"},
                                     {kReadonly, "readonly"},
                                     {kVolatile, "volatile"},
                                     {kUnsafe, "unsafe"}})
                       + dataType + " " + member;
    const std::string initial = GetQualifierValue(doc, "initial");
    if (!initial.empty())
        line += " = " + initial;
    line += ";";
    if (trailing)
        line += " " + w.TrailingDescriptionComment();
    w.Line(line);
    w.EndLine();
}

void CSharpWriter::property(const std::string &name)
{
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    w.DescriptionComment(level);
    w.EntrySection(id, "ExternalDeclarations", false, level);
    w.KeyLine(level, name, id);
    std::string head = indent + "\t" + access
                       + qualifiers({{kNew, "new"},
                                     {kStatic, "static"},
                                     {kVirtual, "virtual"},
                                     {kSealed, "sealed"},
                                     {kOverride, "override"},
                                     {kAbstract, "abstract"},
                                     {kExtern, "extern"}})
                       + get(codefield::DataType);
    // A property is written by its name, as in "int Count"; an indexer has none in C#, so its
    // arguments follow the keyword, as in "string this[int index]".
    if (HasQualifier(doc, kProperty))
        head += " " + MemberPart(name);
    else
        head += " this[" + get(codefield::Arguments) + "]";
    w.Text(head);
    openBlock(indent + "\t");
    bool found = false;
    // An accessor without a section is left out, which makes the property read-only or write-only.
    // A section of ";" is not empty and gives "get;".
    if (!GetEntrySection(doc, id, "GetMethod", found).empty())
        accessor(id, "get", "GetMethod");
    if (!GetEntrySection(doc, id, "SetMethod", found).empty())
        accessor(id, "set", "SetMethod");
    w.Line(indent + "\t}");
    w.EndLine();
}

void CSharpWriter::operation(const std::string &name)
{
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    w.DescriptionComment(level);
    w.EntrySection(id, "ExternalDeclarations", false, level);
    w.KeyLine(level, name, id);
    std::string member = MemberPart(name);
    // Drops the part from '$' on, so "Draw$2" is written as "Draw" and overloads share one C#
    // name.
    member = member.substr(0, member.find('$'));
    const std::string physical = get(codefield::Physical);
    std::string line = indent + "\t" + access
                       + qualifiers({{kNew, "new"},
                                     {kAbstract, "abstract"},
                                     {kStatic, "static"},
                                     {kVirtual, "virtual"},
                                     {kSealed, "sealed"},
                                     {kOverride, "override"},
                                     {kExtern, "extern"},
                                     {kUnsafe, "unsafe"}});
    // A constructor is named as its class and has no return type (its entry stores none, and the
    // "void" put in its place would not compile).
    const bool constructor = physical.empty() && member == className;
    if (!constructor)
        line += get(codefield::DataType);
    // The physical name holds the operator's symbol: "+" with data type "Money" gives "Money
    // operator +", and the member's own name is not written.
    if (!physical.empty())
        line += " operator " + physical;
    else
        line += (constructor ? "" : " ") + member;
    const std::string parameters = get(codefield::Parameters);
    if (!parameters.empty())
        line += "<" + parameters + ">";
    line += "(" + get(codefield::Arguments) + ")";
    // On an operation the initial value follows a colon, the form of a constructor initializer:
    // "base(name)" gives " : base(name)".
    const std::string initial = GetQualifierValue(doc, "initial");
    if (!initial.empty())
        line += " : " + initial;
    w.Text(line);
    bool found = false;
    const std::string constraint = GetEntrySection(doc, id, "ConstraintCode", found);
    if (!constraint.empty())
        w.Text(" " + constraint);
    // C# allows no body on an abstract or extern method, so the declaration ends with a semicolon.
    if (HasQualifier(doc, kAbstract) || HasQualifier(doc, kExtern)) {
        w.Line(";");
        w.EndLine();
        return;
    }
    openBlock(indent + "\t");
    w.ImplementComments(level);
    // A body the user did not write still has to compile: it returns the type's default.
    if (!w.NotesSection(id, level) && !constructor) {
        const std::string fallback = DefaultReturnStatement(get(codefield::DataType), codelanguage::CSharp);
        if (!fallback.empty())
            w.Line(indent + "\t\t" + fallback);
    }
    w.Line(indent + "\t}");
    w.EndLine();
}

void CSharpWriter::event(const std::string &name)
{
    std::string access;
    const std::int32_t id = memberStart(name, access);
    if (id == 0)
        return;
    w.DescriptionComment(level);
    w.EntrySection(id, "ExternalDeclarations", false, level);
    w.KeyLine(level, name, id);
    w.Text(indent + "\t" + access
           + qualifiers({{kNew, "new"},
                         {kStatic, "static"},
                         {kVirtual, "virtual"},
                         {kSealed, "sealed"},
                         {kOverride, "override"},
                         {kAbstract, "abstract"},
                         {kExtern, "extern"}})
           + "event " + get(codefield::DataType) + " " + MemberPart(name));
    bool found = false;
    // With neither section the event is written in the short form ending in ";". With at least
    // one, both accessors are written, as C# demands add and remove together; the missing one gets
    // an empty block.
    if (GetEntrySection(doc, id, "AddMethod", found).empty()
        && GetEntrySection(doc, id, "RemoveMethod", found).empty()) {
        w.Line(";");
        w.EndLine();
        return;
    }
    openBlock(indent + "\t");
    accessor(id, "add", "AddMethod");
    accessor(id, "remove", "RemoveMethod");
    w.Line(indent + "\t}");
    w.EndLine();
}

} // namespace

// After a stop, or for an ID without an entry, the output is left as it was.
void GenerateCSharpClass(TDataDoc &dictionary, std::int32_t entryID, const std::string &filePath, CharBlock &output)
{
    if (GenerationStopped)
        return;
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return;
    CSharpWriter writer(dictionary, output, CodeFileNamePart(filePath));
    writer.Generate(*entry);
}

void RegisterCSharpGenerator()
{
    // The lambda captures nothing and takes all it needs from the request, so it stays usable
    // after this function returns.
    RegisterLanguageGenerator(codelanguage::CSharp, [](const LanguageRequest &request) {
        GenerateCSharpClass(request.Dictionary, request.EntryID, request.FilePath, request.Output);
    });
}
