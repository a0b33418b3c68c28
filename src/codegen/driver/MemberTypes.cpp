#include "codegen/driver/MemberTypes.h"

#include "app/core/AppGlobals.h"
#include "codegen/driver/ClassParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/ada/AdaIdentifiers.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

namespace lang = codelanguage;

// What a plain type is, whatever language wrote it.
enum class Plain { None, Int, UInt, Long, ULong, Short, UShort, Byte, Char, Float, Double, Decimal, Bool, Text };

struct PlainName {
    const char *written;
    Plain plain;
};

// Written forms, compared without case and with runs of blanks as one.
constexpr std::array kPlainNames{
    PlainName{"int", Plain::Int},
    PlainName{"integer", Plain::Int},
    PlainName{"int32_t", Plain::Int},
    PlainName{"signed int", Plain::Int},
    PlainName{"longint", Plain::Int},
    PlainName{"unsigned", Plain::UInt},
    PlainName{"unsigned int", Plain::UInt},
    PlainName{"uint", Plain::UInt},
    PlainName{"uint32_t", Plain::UInt},
    PlainName{"cardinal", Plain::UInt},
    PlainName{"long", Plain::Long},
    PlainName{"long int", Plain::Long},
    PlainName{"long long", Plain::Long},
    PlainName{"int64_t", Plain::Long},
    PlainName{"int64", Plain::Long},
    PlainName{"unsigned long", Plain::ULong},
    PlainName{"unsigned long long", Plain::ULong},
    PlainName{"ulong", Plain::ULong},
    PlainName{"uint64_t", Plain::ULong},
    PlainName{"short", Plain::Short},
    PlainName{"short int", Plain::Short},
    PlainName{"int16_t", Plain::Short},
    PlainName{"smallint", Plain::Short},
    PlainName{"unsigned short", Plain::UShort},
    PlainName{"ushort", Plain::UShort},
    PlainName{"word", Plain::UShort},
    PlainName{"byte", Plain::Byte},
    PlainName{"unsigned char", Plain::Byte},
    PlainName{"uint8_t", Plain::Byte},
    PlainName{"char", Plain::Char},
    PlainName{"wchar_t", Plain::Char},
    PlainName{"float", Plain::Float},
    PlainName{"single", Plain::Float},
    PlainName{"double", Plain::Double},
    PlainName{"real", Plain::Double},
    PlainName{"decimal", Plain::Decimal},
    PlainName{"bool", Plain::Bool},
    PlainName{"boolean", Plain::Bool},
    PlainName{"string", Plain::Text},
    PlainName{"std::string", Plain::Text},
    PlainName{"std::wstring", Plain::Text},
    PlainName{"char*", Plain::Text},
    PlainName{"char *", Plain::Text},
    PlainName{"const char*", Plain::Text},
    PlainName{"const char *", Plain::Text},
    PlainName{"ansistring", Plain::Text},
    PlainName{"widestring", Plain::Text},
};

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Blanks at both ends dropped and runs of blanks inside made one.
std::string tidy(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

Plain plainOf(const std::string &type)
{
    const std::string key = lowered(tidy(type));
    for (const PlainName &name : kPlainNames)
        if (key == name.written)
            return name.plain;
    return Plain::None;
}

// How each language writes the plain types, in the order of `Plain`; empty where the language has
// no such type. C++ text is the standard string, whose header the generated code includes.
// Ada has only what package Standard declares without a context clause: unsigned and byte values
// take the natural numbers; text is String (a variable of it needs a length, so an attribute takes
// the unbounded string instead, see kAdaTextObject).
struct PlainSpellings {
    const char *java;
    const char *csharp;
    const char *cpp;
    const char *ada;
};
constexpr std::array<PlainSpellings, 14> kPlainSpellings{{
    {"", "", "", ""},                                   // None
    {"int", "int", "int", "Integer"},                   // Int
    {"int", "uint", "unsigned int", "Natural"},         // UInt
    {"long", "long", "long", "Long_Integer"},           // Long
    {"long", "ulong", "unsigned long", "Long_Integer"}, // ULong
    {"short", "short", "short", "Short_Integer"},       // Short
    {"short", "ushort", "unsigned short", "Natural"},   // UShort
    {"byte", "byte", "unsigned char", "Natural"},       // Byte
    {"char", "char", "char", "Character"},              // Char
    {"float", "float", "float", "Float"},               // Float
    {"double", "double", "double", "Long_Float"},       // Double
    {"double", "decimal", "double", "Long_Float"},      // Decimal
    {"boolean", "bool", "bool", "Boolean"},             // Bool
    {"String", "string", "std::string", "String"},      // Text
}};

// The type of an Ada object that holds text of any length; the generated package names its unit in
// a context clause.
constexpr const char *kAdaTextObject = "Ada.Strings.Unbounded.Unbounded_String";
static_assert(kPlainSpellings.size() == static_cast<std::size_t>(Plain::Text) + 1);

std::string plainIn(Plain plain, std::int16_t language)
{
    const PlainSpellings &spelled = kPlainSpellings[static_cast<std::size_t>(plain)];
    if (language == lang::Java)
        return spelled.java;
    if (language == lang::CSharp)
        return spelled.csharp;
    if (language == lang::Cpp)
        return spelled.cpp;
    if (language == lang::Ada)
        return spelled.ada;
    return {};
}

bool checkedLanguage(std::int16_t language)
{
    return language == lang::Cpp || language == lang::Java || language == lang::CSharp;
}

// The languages whose details sections may hold a type, in the order they are tried.
constexpr std::array<std::int16_t, 12> kSourceLanguages{lang::Cpp, lang::CSharp,  lang::Java,        lang::Pascal,
                                                        lang::PHP, lang::Xojo,    lang::VisualBasic, lang::Ada,
                                                        lang::SQL, lang::Fortran, lang::Basic,       7};

// A type of the model: an entry of the dictionary that is no member (members are named with a
// qualifier). Its kind is not asked: the kinds follow the entry's references, which code
// generation itself changes.
bool isModelType(TDataDoc &dictionary, const std::string &name)
{
    if (name.empty() || name.find_first_of("'.$-") != std::string::npos)
        return false;
    const std::int32_t id = dictionary.FindEntryID(name);
    return id > 0 && dictionary.EntryAt(id) != nullptr;
}

bool lacksType(const std::string &type)
{
    const std::string plain = lowered(tidy(type));
    return plain.empty() || plain == "void";
}

bool identifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The items of a parameter list, split at the commas outside brackets, each tidied.
std::vector<std::string> parameterItems(const std::string &arguments)
{
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    for (const char c : arguments) {
        if (c == '<' || c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        if (c == ',' && depth == 0) {
            items.push_back(tidy(item));
            item.clear();
            continue;
        }
        item += c == '\r' || c == '\n' ? ' ' : c;
    }
    items.push_back(tidy(item));
    if (items.size() == 1 && items.front().empty())
        items.clear();
    return items;
}

// A parameter's type without the words that only say how it is passed ("const", "final") and, for
// the languages that hold objects by reference, without a reference mark.
std::string passedType(std::string type, std::int16_t language)
{
    std::string out;
    std::size_t i = 0;
    while (i < type.size()) {
        if (identifierChar(type[i])) {
            std::size_t end = i;
            while (end < type.size() && (identifierChar(type[end]) || type[end] == ':'))
                ++end;
            const std::string word = type.substr(i, end - i);
            if (word != "const" && word != "final")
                out += word;
            i = end;
        } else {
            out += type[i++];
        }
    }
    if (language == lang::Java || language == lang::CSharp || language == lang::Ada)
        while (!tidy(out).empty() && tidy(out).back() == '&')
            out = tidy(out).substr(0, tidy(out).size() - 1);
    return tidy(out);
}

struct Parameter {
    std::string Type;
    std::string Name;
};

// One parameter ("const std::string &name = x") split into its type and name, without a default
// value (the source language's own). A parameter without a name gets one from its place.
Parameter splitParameter(const std::string &item, std::size_t place)
{
    std::string declared = item;
    int depth = 0;
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const char c = declared[i];
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == '=' && depth == 0) {
            declared = tidy(declared.substr(0, i));
            break;
        }
    }
    std::size_t nameStart = declared.size();
    while (nameStart > 0 && identifierChar(declared[nameStart - 1]))
        --nameStart;
    Parameter parameter{tidy(declared.substr(0, nameStart)), declared.substr(nameStart)};
    const bool nameOnly = parameter.Name.empty() || parameter.Type.empty() || parameter.Type.back() == ':'
                          || lowered(parameter.Name) == "const" || plainOf(declared) != Plain::None;
    if (nameOnly || std::isdigit(static_cast<unsigned char>(parameter.Name.front())) != 0) {
        parameter.Type = declared;
        parameter.Name = "arg" + std::to_string(place + 1);
    }
    return parameter;
}

// A parameter's or a returned value's type in the language, tried as written and then without how
// it is passed: a getter's "const std::string &" is a String in Java as a parameter's is.
std::string passingType(TDataDoc &dictionary, const std::string &type, std::int16_t language)
{
    std::string carried = TypeInLanguage(dictionary, type, language);
    if (carried.empty())
        carried = TypeInLanguage(dictionary, passedType(type, language), language);
    return carried;
}

// One parameter ("const std::string &name = x") as the language writes it ("String name"); empty
// when the language has no form of its type.
std::string parameterInLanguage(TDataDoc &dictionary, const std::string &item, std::size_t place, std::int16_t language)
{
    const Parameter parameter = splitParameter(item, place);
    const std::string carried = passingType(dictionary, parameter.Type, language);
    if (carried.empty())
        return {};
    return carried + " " + parameter.Name;
}

// An access word of any language's details as `language` writes it; empty when it has no such
// word (Ada's "implementation", a misspelling).
std::string accessIn(const std::string &word, std::int16_t language)
{
    const std::string key = lowered(tidy(word));
    if (key == "public" || key == "protected" || key == "private")
        return key;
    if (key == "published")
        return "public";
    if (key == "protected internal")
        return language == lang::CSharp ? key : std::string("protected");
    // Visible within its package or assembly: C++ has no such access.
    if (key == "internal" || key == "default")
        return language == lang::Java ? "default" : language == lang::CSharp ? "internal" : "";
    return {};
}

// A member without an access of its own in `language` takes the first one another language's
// details give it, so that what was private stays private; otherwise the generator's default
// ("public") applies.
void carryAccess(TDataDoc &dictionary, std::int32_t id, std::int16_t language)
{
    const std::string definition = dictionary.EntryAt(id)->Definition;
    if (!tidy(ExtractNamedSection("Access", LanguageDetailsName(language) + "Details", definition)).empty())
        return;
    for (const std::int16_t source : kSourceLanguages) {
        if (source == language)
            continue;
        const std::string carried = accessIn(ExtractNamedSection("Access", LanguageDetailsName(source) + "Details",
                                                                 definition),
                                             language);
        if (carried.empty())
            continue;
        const std::int16_t kept = CurrentLanguage;
        CurrentLanguage = language;
        SetEntryDetailValue(dictionary, id, codefield::Access, carried);
        CurrentLanguage = kept;
        return;
    }
}

} // namespace

std::string TypeInLanguage(TDataDoc &dictionary, const std::string &type, std::int16_t language)
{
    const std::string written = tidy(type);
    if (lacksType(written))
        return {};
    const Plain plain = plainOf(written);
    if (plain != Plain::None)
        return plainIn(plain, language);
    // A class of the dictionary keeps its name; Java and C# hold objects by reference, so a
    // pointer or reference to one is the class.
    // An Ada class is a package, which is no type a member could have.
    if (language == lang::Ada)
        return {};
    std::string name = written;
    if (language == lang::Java || language == lang::CSharp) {
        while (!name.empty() && (name.back() == '*' || name.back() == '&' || name.back() == ' '))
            name.pop_back();
    }
    if (isModelType(dictionary, name))
        return WithoutNamespace(name);
    return {};
}

std::string CarriedAttributeType(TDataDoc &dictionary, std::int32_t attributeID, std::int16_t language)
{
    const TDDEntry *entry = dictionary.EntryAt(attributeID);
    if (!entry)
        return {};
    const std::string definition = entry->Definition;
    for (const std::int16_t source : kSourceLanguages) {
        if (source == language)
            continue;
        const std::string type = ExtractNamedSection("DataType", LanguageDetailsName(source) + "Details", definition);
        const std::string carried = TypeInLanguage(dictionary, type, language);
        if (!carried.empty())
            return carried;
    }
    return {};
}

std::string ArgumentsInLanguage(TDataDoc &dictionary, const std::string &arguments, std::int16_t language,
                                bool &written)
{
    written = true;
    std::string out;
    const std::vector<std::string> items = parameterItems(arguments);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string parameter = parameterInLanguage(dictionary, items[i], i, language);
        if (parameter.empty()) {
            written = false;
            return {};
        }
        out += (i == 0 ? "" : ", ") + parameter;
    }
    return out;
}

std::vector<std::string> TypeClassAttributes(TDataDoc &dictionary, std::int32_t classID, std::int16_t language)
{
    std::vector<std::string> untyped;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner || !checkedLanguage(language))
        return untyped;
    const std::string sectionName = LanguageDetailsName(language) + "Details";
    for (const std::string &name : ParseAttributeNames(owner->Composition, false, true)) {
        const std::int32_t id = dictionary.FindEntryID(name);
        const TDDEntry *member = id > 0 ? dictionary.EntryAt(id) : nullptr;
        // Every name of the Composition is written as a field, whatever kind its entry has come to
        // have; a missing entry is reported by the generator itself.
        if (!member)
            continue;
        carryAccess(dictionary, id, language);
        const std::string own = ExtractNamedSection("DataType", sectionName, member->Definition);
        // Inner classes and interfaces are written as stubs of their own, without a field type.
        if (!lacksType(own))
            continue;
        const std::string carried = CarriedAttributeType(dictionary, id, language);
        if (carried.empty()) {
            untyped.push_back(name);
            continue;
        }
        const std::int16_t kept = CurrentLanguage;
        CurrentLanguage = language;
        SetEntryDetailValue(dictionary, id, codefield::DataType, carried);
        CurrentLanguage = kept;
    }
    return untyped;
}

std::vector<std::string> TypeClassOperations(TDataDoc &dictionary, std::int32_t classID, std::int16_t language)
{
    std::vector<std::string> unwritable;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner || !checkedLanguage(language))
        return unwritable;
    const std::string targetSection = LanguageDetailsName(language) + "Details";
    for (const std::string &name : ParseOperationNames(owner->Definition, true)) {
        const std::int32_t id = dictionary.FindEntryID(name);
        const TDDEntry *operation = id > 0 ? dictionary.EntryAt(id) : nullptr;
        if (!operation)
            continue;
        carryAccess(dictionary, id, language);
        const std::string definition = operation->Definition;
        // "void" with no parameters is also what a run in the language writes into details it
        // found empty, so it does not hide a signature given in another language.
        if (!lacksType(ExtractNamedSection("DataType", targetSection, definition))
            || !tidy(ExtractNamedSection("Arguments", targetSection, definition)).empty())
            continue;
        for (const std::int16_t source : kSourceLanguages) {
            if (source == language)
                continue;
            const std::string section = LanguageDetailsName(source) + "Details";
            const std::string returned = ExtractNamedSection("DataType", section, definition);
            const std::string arguments = ExtractNamedSection("Arguments", section, definition);
            if (lacksType(returned) && tidy(arguments).empty())
                continue;
            const std::string carriedReturn = lacksType(returned) ? std::string("void")
                                                                  : passingType(dictionary, returned, language);
            bool argumentsWritten = false;
            const std::string carriedArguments = ArgumentsInLanguage(dictionary, arguments, language, argumentsWritten);
            if (carriedReturn.empty() || !argumentsWritten) {
                unwritable.push_back(name);
                break;
            }
            const std::int16_t kept = CurrentLanguage;
            CurrentLanguage = language;
            SetEntryDetailValue(dictionary, id, codefield::DataType, carriedReturn);
            SetEntryDetailValue(dictionary, id, codefield::Arguments, carriedArguments);
            CurrentLanguage = kept;
            break;
        }
    }
    return unwritable;
}

std::string DefaultReturnStatement(const std::string &type, std::int16_t language)
{
    const std::string written = tidy(type);
    if (lacksType(written))
        return {};
    if (language == lang::CSharp)
        return "return default(" + written + ");";
    if (language != lang::Java)
        return {};
    const std::string key = lowered(written);
    if (key == "boolean")
        return "return false;";
    if (key == "char")
        return "return '\\0';";
    if (key == "byte" || key == "short" || key == "int" || key == "long" || key == "float" || key == "double")
        return "return 0;";
    // Arrays, text and every class are references.
    return "return null;";
}

namespace {

// The declared name of a member: after its class and the first qualifier mark, before an overload
// mark.
std::string adaMemberName(const std::string &member)
{
    std::string name = member;
    const std::size_t colon = name.find(':');
    if (colon != std::string::npos)
        name.erase(0, colon + 1);
    const std::size_t mark = name.find_first_of("'.$-");
    if (mark != std::string::npos)
        name.erase(0, mark + 1);
    const std::size_t overload = name.find('$');
    if (overload != std::string::npos)
        name.erase(overload);
    return name;
}

// A member's access in another language as Ada's: what is not public is private.
std::string adaAccess(const std::string &access)
{
    const std::string key = lowered(tidy(access));
    return key == "private" || key == "protected" ? "private" : "public";
}

std::string adaDetail(const std::string &definition, const char *label)
{
    return tidy(ExtractNamedSection(label, LanguageDetailsName(lang::Ada) + "Details", definition));
}

void setAdaDetail(TDataDoc &dictionary, std::int32_t id, int field, const std::string &value)
{
    const std::int16_t kept = CurrentLanguage;
    CurrentLanguage = lang::Ada;
    SetEntryDetailValue(dictionary, id, field, value);
    CurrentLanguage = kept;
}

// Carries one attribute; the reason it cannot be written in Ada, or empty.
std::string carryAttributeToAda(TDataDoc &dictionary, std::int32_t id, const std::string &name)
{
    const std::string definition = dictionary.EntryAt(id)->Definition;
    const std::string kind = adaDetail(definition, "Constraint");
    if (!kind.empty()) {
        if (kind != "State" && kind != "Type" && kind != "Object" && kind != "Exception" && kind != "Misc")
            return "its Ada kind \"" + kind + "\" is none of State, Type, Object, Exception, Misc";
        const std::string access = adaDetail(definition, "Access");
        if (access != "public" && access != "private" && access != "protected" && access != "implementation")
            return "its Ada access is not set";
        return {};
    }
    if (!IsAdaIdentifier(adaMemberName(name)))
        return "\"" + adaMemberName(name) + "\" is no Ada name (or a reserved word)";
    std::string firstType;
    for (const std::int16_t source : kSourceLanguages) {
        if (source == lang::Ada)
            continue;
        const std::string section = LanguageDetailsName(source) + "Details";
        const std::string type = ExtractNamedSection("DataType", section, definition);
        if (lacksType(type))
            continue;
        if (firstType.empty())
            firstType = tidy(type);
        std::string carried = TypeInLanguage(dictionary, type, lang::Ada);
        if (carried.empty())
            continue;
        if (carried == "String")
            carried = kAdaTextObject;
        setAdaDetail(dictionary, id, codefield::Constraint, "Object");
        setAdaDetail(dictionary, id, codefield::Qualify, "variable");
        setAdaDetail(dictionary, id, codefield::DataType, carried);
        setAdaDetail(dictionary, id, codefield::Access, adaAccess(ExtractNamedSection("Access", section, definition)));
        return {};
    }
    if (firstType.empty())
        return "it has no type in any language's details";
    return "Ada has no form of its type \"" + firstType + "\"";
}

// Carries one operation; the reason it cannot be written in Ada, or empty.
std::string carryOperationToAda(TDataDoc &dictionary, std::int32_t id, const std::string &name)
{
    const std::string definition = dictionary.EntryAt(id)->Definition;
    const std::string kind = adaDetail(definition, "Constraint");
    if (!kind.empty()) {
        if (kind != "Standard" && kind != "Generic" && kind != "Instantiated" && kind != "Misc")
            return "its Ada kind \"" + kind + "\" is none of Standard, Generic, Instantiated, Misc";
        const std::string access = adaDetail(definition, "Access");
        if (access != "public" && access != "private" && access != "implementation")
            return "its Ada access is not set";
        return {};
    }
    if (!IsAdaIdentifier(adaMemberName(name)))
        return "\"" + adaMemberName(name) + "\" is no Ada name (or a reserved word)";
    // The first language whose details give a signature; none is a procedure without parameters,
    // as the operation dialog shows such an operation.
    std::string returned, arguments, access;
    for (const std::int16_t source : kSourceLanguages) {
        if (source == lang::Ada)
            continue;
        const std::string section = LanguageDetailsName(source) + "Details";
        if (access.empty())
            access = tidy(ExtractNamedSection("Access", section, definition));
        returned = ExtractNamedSection("DataType", section, definition);
        arguments = ExtractNamedSection("Arguments", section, definition);
        if (!lacksType(returned) || !tidy(arguments).empty()) {
            access = tidy(ExtractNamedSection("Access", section, definition));
            break;
        }
    }
    std::string adaReturn;
    if (!lacksType(returned)) {
        adaReturn = passingType(dictionary, returned, lang::Ada);
        if (adaReturn.empty())
            return "Ada has no form of its return type \"" + tidy(returned) + "\"";
    }
    std::string formals;
    const std::vector<std::string> items = parameterItems(arguments);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Parameter parameter = splitParameter(items[i], i);
        const std::string type = passingType(dictionary, parameter.Type, lang::Ada);
        if (type.empty())
            return "Ada has no form of the type of its parameter \"" + items[i] + "\"";
        if (!IsAdaIdentifier(parameter.Name))
            return "its parameter \"" + parameter.Name + "\" has no Ada name (or a reserved word)";
        // A reference that may be changed is passed both ways.
        const bool changed = parameter.Type.find('&') != std::string::npos
                             && parameter.Type.find("const") == std::string::npos;
        formals += (i == 0 ? "" : ";\r") + parameter.Name + (changed ? " : in out " : " : in ") + type;
    }
    setAdaDetail(dictionary, id, codefield::Constraint, "Standard");
    setAdaDetail(dictionary, id, codefield::Access, adaAccess(access));
    setAdaDetail(dictionary, id, codefield::DataType, adaReturn);
    SetEntrySection(dictionary, id, "ArgumentsCode", formals, false);
    return {};
}

} // namespace

std::vector<std::string> CarryMembersToAda(TDataDoc &dictionary, std::int32_t classID)
{
    std::vector<std::string> unwritable;
    TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner)
        return unwritable;
    const MessageNumber pending = LastError;
    const ClassParts parts = ReadClassParts(dictionary, *owner);
    LastError = pending;
    // Ada does not tell upper and lower case apart, and an object cannot share its name with
    // another declaration of the package.
    std::vector<std::string> objectNames;
    std::vector<std::string> declared;
    for (const std::string &name : parts.Members) {
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id <= 0 || !dictionary.EntryAt(id))
            continue; // the generator asks about a missing entry itself
        const std::string why = carryAttributeToAda(dictionary, id, name);
        if (!why.empty())
            unwritable.push_back(name + ": " + why);
        objectNames.push_back(lowered(adaMemberName(name)));
    }
    for (const std::string &name : parts.Operations) {
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id <= 0 || !dictionary.EntryAt(id))
            continue;
        const std::string why = carryOperationToAda(dictionary, id, name);
        if (!why.empty())
            unwritable.push_back(name + ": " + why);
        declared.push_back(lowered(adaMemberName(name)));
    }
    for (std::size_t i = 0; i < objectNames.size(); ++i) {
        const std::string &name = objectNames[i];
        const bool twice = std::count(objectNames.begin(), objectNames.end(), name) > 1
                           || std::find(declared.begin(), declared.end(), name) != declared.end();
        if (twice
            && std::find(objectNames.begin(), objectNames.begin() + static_cast<std::ptrdiff_t>(i), name)
                   == objectNames.begin() + static_cast<std::ptrdiff_t>(i))
            unwritable.push_back(parts.Members[i] + ": Ada takes \"" + adaMemberName(parts.Members[i])
                                 + "\" for another member's name too (case does not count)");
    }
    return unwritable;
}
