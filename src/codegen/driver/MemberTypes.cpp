#include "codegen/driver/MemberTypes.h"

#include "app/core/AppGlobals.h"
#include "codegen/driver/ClassParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/ada/AdaIdentifiers.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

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
    PlainName{"int32", Plain::Int},
    PlainName{"uint32", Plain::UInt},
    PlainName{"uint64", Plain::ULong},
    PlainName{"qword", Plain::ULong},
    PlainName{"int16", Plain::Short},
    PlainName{"uint16", Plain::UShort},
    PlainName{"uint8", Plain::Byte},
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
    PlainName{"double precision", Plain::Double},
    PlainName{"logical", Plain::Bool},
    PlainName{"character", Plain::Text},
    PlainName{"character(len=*)", Plain::Text},
    PlainName{"character*(*)", Plain::Text},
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
// the unbounded string instead, see kAdaTextObject). PHP's are its parameter type hints.
struct PlainSpellings {
    const char *java;
    const char *csharp;
    const char *cpp;
    const char *ada;
    const char *pascal;
    const char *xojo;
    const char *php;
};
constexpr std::array<PlainSpellings, 14> kPlainSpellings{{
    {"", "", "", "", "", "", ""},                                                 // None
    {"int", "int", "int", "Integer", "Integer", "Integer", "int"},                // Int
    {"int", "uint", "unsigned int", "Natural", "Cardinal", "UInt32", "int"},      // UInt
    {"long", "long", "long", "Long_Integer", "Int64", "Int64", "int"},            // Long
    {"long", "ulong", "unsigned long", "Long_Integer", "QWord", "UInt64", "int"}, // ULong
    {"short", "short", "short", "Short_Integer", "SmallInt", "Int16", "int"},     // Short
    {"short", "ushort", "unsigned short", "Natural", "Word", "UInt16", "int"},    // UShort
    {"byte", "byte", "unsigned char", "Natural", "Byte", "UInt8", "int"},         // Byte
    {"char", "char", "char", "Character", "Char", "String", "string"},            // Char
    {"float", "float", "float", "Float", "Single", "Single", "float"},            // Float
    {"double", "double", "double", "Long_Float", "Double", "Double", "float"},    // Double
    {"double", "decimal", "double", "Long_Float", "Double", "Currency", "float"}, // Decimal
    {"boolean", "bool", "bool", "Boolean", "Boolean", "Boolean", "bool"},         // Bool
    {"String", "string", "std::string", "String", "String", "String", "string"},  // Text
}};

// The type of an Ada object that holds text of any length; the generated package names its unit in
// a context clause.
constexpr const char *kAdaTextObject = "Ada.Strings.Unbounded.Unbounded_String";
static_assert(kPlainSpellings.size() == static_cast<std::size_t>(Plain::Text) + 1);

std::string plainIn(Plain plain, std::int16_t language)
{
    const PlainSpellings &spelled = kPlainSpellings[static_cast<std::size_t>(plain)];
    switch (language) {
    case lang::Java:
        return spelled.java;
    case lang::CSharp:
        return spelled.csharp;
    case lang::Cpp:
        return spelled.cpp;
    case lang::Ada:
        return spelled.ada;
    case lang::Pascal:
        return spelled.pascal;
    case lang::Xojo:
        return spelled.xojo;
    case lang::PHP:
        return spelled.php;
    default:
        return {};
    }
}

// Java's generic containers hold objects: a plain element type is written as its wrapper class.
std::string javaBoxed(const std::string &type)
{
    static const std::array<std::pair<const char *, const char *>, 8> boxes{{{"int", "Integer"},
                                                                             {"long", "Long"},
                                                                             {"short", "Short"},
                                                                             {"byte", "Byte"},
                                                                             {"char", "Character"},
                                                                             {"float", "Float"},
                                                                             {"double", "Double"},
                                                                             {"boolean", "Boolean"}}};
    for (const auto &[plain, boxed] : boxes)
        if (type == plain)
            return boxed;
    return type;
}

// The element type of a sequence container of any language ("std::vector<Order *>",
// "java.util.List<Order>", "Order[]", "array of Order", Xojo's "Order()"); false for any other type.
bool containerElement(const std::string &written, std::string &element)
{
    static const std::array<const char *, 14> openings{"std::vector<",
                                                       "std::list<",
                                                       "std::deque<",
                                                       "vector<",
                                                       "list<",
                                                       "deque<",
                                                       "java.util.List<",
                                                       "java.util.ArrayList<",
                                                       "java.util.LinkedList<",
                                                       "List<",
                                                       "ArrayList<",
                                                       "LinkedList<",
                                                       "System.Collections.Generic.List<",
                                                       "IList<"};
    for (const char *opening : openings) {
        const std::string start = opening;
        if (written.size() > start.size() + 1 && written.compare(0, start.size(), start) == 0
            && written.back() == '>') {
            const std::string inner = written.substr(start.size(), written.size() - start.size() - 1);
            // A second template argument (an allocator) is the source language's own business.
            int depth = 0;
            std::size_t end = inner.size();
            for (std::size_t i = 0; i < inner.size(); ++i) {
                if (inner[i] == '<')
                    ++depth;
                else if (inner[i] == '>')
                    --depth;
                else if (inner[i] == ',' && depth == 0) {
                    end = i;
                    break;
                }
            }
            element = tidy(inner.substr(0, end));
            return !element.empty();
        }
    }
    if (written.size() > 2
        && (written.compare(written.size() - 2, 2, "[]") == 0 || written.compare(written.size() - 2, 2, "()") == 0)) {
        element = tidy(written.substr(0, written.size() - 2));
        return !element.empty();
    }
    if (lowered(written).rfind("array of ", 0) == 0) {
        element = tidy(written.substr(9));
        return !element.empty();
    }
    return false;
}

// The languages that hold every object of a class by reference: a variable of a class type is a
// pointer in C++ terms.
bool referenceLanguage(std::int16_t language)
{
    return language != lang::Cpp && language != lang::Ada;
}

// The languages whose fields need a type of their own.
bool typedLanguage(std::int16_t language)
{
    return language == lang::Cpp || language == lang::Java || language == lang::CSharp || language == lang::Pascal
           || language == lang::Xojo;
}

// The languages whose members take what another language's details give them.
bool checkedLanguage(std::int16_t language)
{
    return typedLanguage(language) || language == lang::PHP;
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

// The items of a parameter list, split at the commas outside brackets and quotes, each tidied.
std::vector<std::string> parameterItems(const std::string &arguments)
{
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    char quote = 0;
    for (const char c : arguments) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
            item += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            item += c;
            continue;
        }
        if (c == '<' || c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        // Pascal separates its parameters by semicolons.
        if ((c == ',' || c == ';') && depth == 0) {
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
    if (language != lang::Cpp)
        while (!tidy(out).empty() && tidy(out).back() == '&')
            out = tidy(out).substr(0, tidy(out).size() - 1);
    return tidy(out);
}

struct Parameter {
    std::string Type;
    std::string Name;
    std::string Default; // the value a call may leave out, as the source language writes it
};

// The position of the "=" that gives a parameter its default value, outside brackets and quotes
// (npos without one).
std::size_t defaultMark(const std::string &item)
{
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '<' || c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == '=' && depth == 0 && (i + 1 >= item.size() || item[i + 1] != '=')
                 && (i == 0 || (item[i - 1] != '=' && item[i - 1] != '!' && item[i - 1] != '<' && item[i - 1] != '>')))
            return i > 0 && item[i - 1] == ':' ? i - 1 : i; // Ada's ":="
    }
    return std::string::npos;
}

// A default value as `language` writes it: truth values, the null reference, text and numbers
// in the language's own spelling, anything else (a constant's name) as it stands. Empty where the
// language has no default values (Java).
std::string defaultIn(const std::string &value, std::int16_t language)
{
    const std::string v = tidy(value);
    if (v.empty() || language == lang::Java)
        return {};
    const std::string key = lowered(v);
    const bool capitalised = language == lang::Pascal || language == lang::Xojo || language == lang::Ada;
    if (key == "true" || key == "false")
        return capitalised ? (key == "true" ? "True" : "False") : key;
    if (key == "null" || key == "nullptr" || key == "nil" || key == "nothing")
        return language == lang::Cpp      ? "nullptr"
               : language == lang::Pascal ? "nil"
               : language == lang::Xojo   ? "Nil"
                                          : "null";
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        const char quote = v.front();
        std::string text;
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            if (v[i] == '\\' && i + 2 < v.size()) {
                text += v[++i];
                continue;
            }
            if (v[i] == quote && i + 2 < v.size() && v[i + 1] == quote)
                ++i;
            text += v[i];
        }
        // One character in single quotes is a character in the C family.
        if (quote == '\'' && text.size() == 1 && (language == lang::Cpp || language == lang::CSharp))
            return v;
        std::string out;
        switch (language) {
        case lang::Pascal:
        case lang::PHP:
            for (const char c : text)
                out += c == '\'' ? std::string(language == lang::Pascal ? "''" : "\\'") : std::string(1, c);
            return "'" + out + "'";
        case lang::Xojo:
        case lang::Ada:
            for (const char c : text)
                out += c == '"' ? std::string("\"\"") : std::string(1, c);
            return "\"" + out + "\"";
        default:
            for (const char c : text)
                out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
            return "\"" + out + "\"";
        }
    }
    // A number loses the suffixes only the C family writes (1.5f, 10L).
    if (std::isdigit(static_cast<unsigned char>(v.front())) != 0 || v.front() == '-' || v.front() == '+'
        || v.front() == '.') {
        std::string number = v;
        const bool cFamily = language == lang::Cpp || language == lang::CSharp;
        while (!cFamily && number.size() > 1 && std::strchr("fFlLuUdDmM", number.back()) != nullptr
               && number.compare(0, 2, "0x") != 0)
            number.pop_back();
        return number;
    }
    return v;
}

// One parameter ("const std::string &name = x") split into its type and name, without a default
// value (the source language's own). A parameter without a name gets one from its place.
Parameter splitParameter(const std::string &item, std::size_t place)
{
    std::string declared = item;
    // The forms that name the parameter first: Xojo's "[ByRef] name As Type" and Pascal's
    // "[const|var] name: Type" (a reference when passed by var or ByRef).
    const std::string key = lowered(declared);
    const std::size_t as = key.find(" as ");
    const std::size_t colon = declared.find(':');
    const bool pascalForm = colon != std::string::npos && declared.find("::") == std::string::npos;
    if (as != std::string::npos || pascalForm) {
        const std::size_t split = as != std::string::npos ? as : colon;
        std::string name = tidy(declared.substr(0, split));
        std::string type = tidy(declared.substr(split + (as != std::string::npos ? 4 : 1)));
        std::string defaultValue;
        const std::size_t equals = defaultMark(type);
        if (equals != std::string::npos) {
            defaultValue = tidy(type.substr(equals + (type[equals] == ':' ? 2 : 1)));
            type = tidy(type.substr(0, equals));
        }
        // Ada's modes say which way a value goes.
        for (const char *mode : {"in out ", "in ", "out "})
            if (lowered(type).rfind(mode, 0) == 0) {
                type = tidy(type.substr(std::strlen(mode)));
                break;
            }
        bool byReference = false;
        const std::size_t blank = name.rfind(' ');
        if (blank != std::string::npos) {
            const std::string mode = lowered(name.substr(0, blank));
            byReference = mode == "var" || mode == "byref" || mode == "out";
            name = name.substr(blank + 1);
        }
        if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0) {
            name.erase(name.size() - 2);
            type += "()";
        }
        return {byReference ? type + " &" : type, name.empty() ? "arg" + std::to_string(place + 1) : name,
                defaultValue};
    }
    // PHP: "[Type] [&]$name [= value]".
    const std::size_t dollar = declared.find('$');
    if (dollar != std::string::npos) {
        std::string type = tidy(declared.substr(0, dollar));
        std::string name = declared.substr(dollar + 1);
        std::string defaultValue;
        const std::size_t equals = defaultMark(name);
        if (equals != std::string::npos) {
            defaultValue = tidy(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        name = tidy(name);
        const bool byReference = !type.empty() && type.back() == '&';
        if (byReference)
            type = tidy(type.substr(0, type.size() - 1));
        return {byReference ? type + " &" : type, name.empty() ? "arg" + std::to_string(place + 1) : name,
                defaultValue};
    }
    std::string defaultValue;
    if (const std::size_t equals = defaultMark(declared); equals != std::string::npos) {
        defaultValue = tidy(declared.substr(equals + 1));
        declared = tidy(declared.substr(0, equals));
    }
    std::size_t nameStart = declared.size();
    while (nameStart > 0 && identifierChar(declared[nameStart - 1]))
        --nameStart;
    Parameter parameter{tidy(declared.substr(0, nameStart)), declared.substr(nameStart), defaultValue};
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

// One parameter ("const std::string &name = x") as the language writes it ("String name",
// "const name: String", "name As String", "string $name"); empty when the language has no form of
// its type. A parameter that the source passes by a reference the callee may change is passed so
// where the language can (Pascal's var, Xojo's ByRef, PHP's &); an object of a class goes to C++ by
// reference, so that a derived object passed to it is not cut down to the class.
std::string parameterInLanguage(TDataDoc &dictionary, const std::string &item, std::size_t place, std::int16_t language)
{
    const Parameter parameter = splitParameter(item, place);
    std::string carried = passingType(dictionary, parameter.Type, language);
    // A PHP parameter needs no type: one PHP has no hint for is taken as it comes.
    if (carried.empty() && language == lang::PHP) {
        const std::string given = defaultIn(parameter.Default, language);
        return "$" + parameter.Name + (given.empty() ? std::string() : " = " + given);
    }
    if (carried.empty())
        return {};
    const std::string type = tidy(parameter.Type);
    const bool constant = (" " + type + " ").find(" const ") != std::string::npos;
    // An object of a class is a reference in the other languages already: passing that by
    // reference as well would let the callee replace the caller's object, which C++'s reference
    // to an object does not allow.
    const bool changed = !constant && !type.empty() && type.back() == '&'
                         && (language == lang::Cpp || !isModelType(dictionary, carried));
    if (language == lang::Cpp && carried.size() > 2 && carried.compare(carried.size() - 2, 2, " *") == 0
        && type.find('*') == std::string::npos)
        carried = carried.substr(0, carried.size() - 1) + "&";
    // A value a call may leave out stays one where the language has them; a parameter the callee
    // may change has none (Pascal's var and Xojo's ByRef take none).
    const std::string given = defaultIn(parameter.Default, language);
    const std::string defaultText = given.empty() ? std::string() : " = " + given;
    switch (language) {
    case lang::Pascal:
        return std::string(changed    ? "var "
                           : constant ? "const "
                                      : "")
               + parameter.Name + ": " + carried + (changed ? "" : defaultText);
    case lang::Xojo:
        if (carried.size() > 2 && carried.compare(carried.size() - 2, 2, "()") == 0)
            return parameter.Name + "() As " + carried.substr(0, carried.size() - 2);
        return std::string(changed ? "ByRef " : "") + parameter.Name + " As " + carried + (changed ? "" : defaultText);
    case lang::PHP:
        return carried + (changed ? " &$" : " $") + parameter.Name + defaultText;
    default:
        return carried + (carried.back() == '&' || carried.back() == '*' ? "" : " ") + parameter.Name + defaultText;
    }
}

// An access word of any language's details as `language` writes it; empty when it has no such
// word (Ada's "implementation", a misspelling).
std::string accessIn(const std::string &word, std::int16_t language)
{
    const std::string key = lowered(tidy(word));
    if (key == "public" || key == "protected" || key == "private")
        return key;
    if (key == "published" || key == "automated")
        return language == lang::Pascal ? key : std::string("public");
    if (key == "protected internal")
        return language == lang::CSharp ? key : std::string("protected");
    // Visible within its package or assembly: C++ has no such access; Pascal's unit and PHP's
    // missing word are the nearest.
    if (key == "internal" || key == "default")
        return language == lang::Java     ? "default"
               : language == lang::CSharp ? "internal"
               : language == lang::Pascal ? "public"
                                          : "";
    return {};
}

// A member without an access of its own in `language` takes the first one another language's
// details give it, so that what was private stays private; otherwise the generator's default
// ("public") applies.
void setDetail(TDataDoc &dictionary, std::int32_t id, std::int16_t language, int field, const std::string &value)
{
    const std::int16_t kept = CurrentLanguage;
    CurrentLanguage = language;
    SetEntryDetailValue(dictionary, id, field, value);
    CurrentLanguage = kept;
}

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
    // Pascal writes a member only into the section its access names: one made in another language
    // without any would be left out of the class (and its body would define a method the class
    // does not declare). One made for Pascal alone keeps its own details, asked about as before.
    if (language != lang::Pascal)
        return;
    for (const std::int16_t source : kSourceLanguages) {
        if (source == language)
            continue;
        const std::string section = LanguageDetailsName(source) + "Details";
        if (!lacksType(ExtractNamedSection("DataType", section, definition))
            || !tidy(ExtractNamedSection("Arguments", section, definition)).empty()) {
            setDetail(dictionary, id, language, codefield::Access, "public");
            return;
        }
    }
}

// The words of a Qualify field as a list, lowered, each with its value ("initial:0" stays whole).
std::vector<std::string> qualifyItems(const std::string &qualify)
{
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at <= qualify.size()) {
        const std::size_t comma = std::min(qualify.find(',', at), qualify.size());
        const std::string item = tidy(qualify.substr(at, comma - at));
        if (!item.empty())
            items.push_back(item);
        at = comma + 1;
    }
    return items;
}

std::string itemWord(const std::string &item)
{
    return lowered(tidy(item.substr(0, item.find(':'))));
}

// What a member is for the whole class rather than each object, and whether it can be changed,
// as a language's details say it, with the value it starts with.
struct Constness {
    bool Static = false;
    bool Const = false;
    std::string Initial;
};

// The Qualify words that say it, in every language; they are taken from the model's details and
// written as the generated language says them.
bool constnessWord(const std::string &word)
{
    return word == "static" || word == "const" || word == "final" || word == "readonly" || word == "shared"
           || word == "constant" || word == "initial";
}

Constness constnessIn(const std::string &definition, std::int16_t language)
{
    const std::string section = LanguageDetailsName(language) + "Details";
    Constness c;
    for (const std::string &item : qualifyItems(ExtractNamedSection("Qualify", section, definition))) {
        const std::string word = itemWord(item);
        c.Static = c.Static || word == "static" || word == "shared";
        c.Const = c.Const || word == "const" || word == "final" || word == "constant";
        if (word == "initial" && item.find(':') != std::string::npos)
            c.Initial = tidy(item.substr(item.find(':') + 1));
    }
    // A C# constant belongs to the class; C++ keeps an attribute's first value as its initialiser.
    if (language == lang::CSharp && c.Const)
        c.Static = true;
    if (language == lang::Cpp)
        c.Initial = tidy(ExtractNamedSection("Initialize", section, definition));
    return c;
}

// Writes what `c` says into the details of `language`, keeping the other words of its Qualify.
void setConstness(TDataDoc &dictionary, std::int32_t id, std::int16_t language, const Constness &given)
{
    Constness c = given;
    c.Initial = defaultIn(c.Initial, language == lang::Java ? lang::CSharp : language);
    const std::string section = LanguageDetailsName(language) + "Details";
    const std::string definition = dictionary.EntryAt(id)->Definition;
    std::vector<std::string> items;
    for (const std::string &item : qualifyItems(ExtractNamedSection("Qualify", section, definition)))
        if (!constnessWord(itemWord(item)))
            items.push_back(item);
    const auto add = [&](const std::string &word) { items.push_back(word); };
    switch (language) {
    case lang::Cpp:
        if (c.Static)
            add("static");
        if (c.Const)
            add("const");
        setDetail(dictionary, id, language, codefield::Initialize, c.Initial);
        c.Initial.clear();
        break;
    case lang::Java:
        if (c.Static)
            add("static");
        if (c.Const)
            add("final");
        break;
    case lang::CSharp:
        // A C# constant needs its value; without one the field is read-only.
        if (c.Const && c.Static && !c.Initial.empty()) {
            add("const");
        } else {
            if (c.Static)
                add("static");
            if (c.Const)
                add("readonly");
        }
        break;
    case lang::PHP:
        if (c.Const && !c.Initial.empty())
            add("const");
        else if (c.Static)
            add("static");
        break;
    case lang::Xojo:
        if (c.Static)
            add("shared");
        if (c.Const && !c.Initial.empty())
            add("const");
        break;
    default:
        if (c.Static)
            add("static");
        if (c.Const && !c.Initial.empty())
            add("const");
        break;
    }
    if (!c.Initial.empty())
        add("initial:" + c.Initial);
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : ",") + item;
    setDetail(dictionary, id, language, codefield::Qualify, text);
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
    // An Ada class is a package, which is no type a member could have.
    if (language == lang::Ada)
        return {};
    // A sequence of any language is the plain sequence of the target language, of its elements as
    // that language writes them.
    std::string element;
    if (containerElement(written, element)) {
        const std::string carried = TypeInLanguage(dictionary, element, language);
        if (carried.empty())
            return {};
        switch (language) {
        case lang::Cpp:
            return "std::vector<" + carried + ">";
        case lang::Java:
            return "java.util.List<" + javaBoxed(carried) + ">";
        case lang::CSharp:
            return "System.Collections.Generic.List<" + carried + ">";
        case lang::Pascal:
            return "array of " + carried;
        case lang::Xojo:
            return carried + "()";
        case lang::PHP:
            return "array";
        default:
            return {};
        }
    }
    // A class of the dictionary keeps its name. The other class languages hold objects by
    // reference, so a pointer or reference to one is the class; in C++ such a variable is a
    // pointer to it (a reference language's type is never the C++ text itself).
    std::string name = written;
    while (!name.empty() && (name.back() == '*' || name.back() == '&' || name.back() == ' '))
        name.pop_back();
    if (!isModelType(dictionary, name))
        return {};
    if (language == lang::Cpp)
        return WithoutNamespace(name) + " *";
    return referenceLanguage(language) ? WithoutNamespace(name) : std::string();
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
        out += (i == 0 ? "" : language == lang::Pascal ? "; " : ", ") + parameter;
    }
    return out;
}

std::string PhpMergedArguments(const std::vector<std::string> &lists)
{
    std::vector<std::vector<std::string>> all;
    std::size_t longest = 0, fewest = std::string::npos;
    for (const std::string &list : lists) {
        all.push_back(parameterItems(list));
        if (all.back().size() > all[longest].size())
            longest = all.size() - 1;
        fewest = std::min(fewest, all.back().size());
    }
    if (all.empty())
        return {};
    std::string out;
    for (std::size_t i = 0; i < all[longest].size(); ++i) {
        const std::string &item = all[longest][i];
        // The types compared, not the names the overloads give their parameters.
        const auto typeOf = [](const std::string &text) {
            const std::size_t at = text.find('$');
            return tidy(at == std::string::npos ? std::string() : text.substr(0, at));
        };
        bool same = true;
        for (const std::vector<std::string> &items : all)
            if (i < items.size() && typeOf(items[i]) != typeOf(item))
                same = false;
        std::string merged = item;
        const std::size_t dollar = item.find('$');
        // Types that differ from one overload to the next are taken as they come.
        if (!same && dollar != std::string::npos)
            merged = item.substr(dollar);
        if (i >= fewest && defaultMark(merged) == std::string::npos) {
            // A parameter some overloads lack may be left out, and is null then.
            const std::size_t hint = merged.find('$');
            if (hint != std::string::npos && hint > 0 && merged.front() != '?')
                merged = "?" + merged;
            merged += " = null";
        }
        out += (i == 0 ? "" : ", ") + merged;
    }
    return out;
}

bool IntegralType(const std::string &type)
{
    std::string plainType = tidy(type);
    if (plainType.rfind("const ", 0) == 0)
        plainType = plainType.substr(6);
    switch (plainOf(plainType)) {
    case Plain::Int:
    case Plain::UInt:
    case Plain::Long:
    case Plain::ULong:
    case Plain::Short:
    case Plain::UShort:
    case Plain::Byte:
    case Plain::Char:
    case Plain::Bool:
        return true;
    default:
        return false;
    }
}

std::string ArgumentsWithoutDefaults(const std::string &arguments)
{
    if (defaultMark(arguments) == std::string::npos && arguments.find('=') == std::string::npos)
        return arguments;
    std::string out;
    const std::vector<std::string> items = parameterItems(arguments);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t equals = defaultMark(items[i]);
        out += (i == 0 ? "" : ", ") + (equals == std::string::npos ? items[i] : tidy(items[i].substr(0, equals)));
    }
    return out;
}

namespace {

bool innerKind(const std::string &type)
{
    const std::string key = lowered(tidy(type));
    return key == "innerclass" || key == "innerinterface" || key == "innerstruct";
}

// Each member's record (MemberRecord.h, held by its entry) is the model; each language's details
// are that language's view of it. A run writes the view of the language it generates from the
// record; a Details dialog changes in the record only the fields whose view it changed. A member
// without a record (a file of an earlier version) takes one once, from every language's details
// together: each field from the languages that can say it, so that which language is generated
// first changes nothing. An older "CodeModel" section of the Definition is taken out of the text.
constexpr const char *kOldModelSection = "CodeModel";

bool procedural(std::int16_t language);
std::string typedProceduralArguments(const std::string &arguments, std::int16_t source);

// The plain types as the record spells them, in the order of `Plain`.
constexpr std::array<const char *, 14> kNeutralPlain{
    "",     "int",  "unsigned int", "long",   "unsigned long", "short", "unsigned short",
    "byte", "char", "float",        "double", "decimal",       "bool",  "string"};
static_assert(kNeutralPlain.size() == kPlainSpellings.size());

bool classLanguage(std::int16_t language)
{
    return checkedLanguage(language);
}

// A type as `language` wrote it, in the record's spelling.
std::string neutralType(TDataDoc &dictionary, const std::string &written, std::int16_t language)
{
    const std::string whole = tidy(written);
    if (lacksType(whole))
        return {};
    std::string base = passedType(whole, lang::Java);
    Plain plain = plainOf(base);
    if (plain == Plain::None) {
        std::string bare = base;
        while (!bare.empty() && (bare.back() == '*' || bare.back() == '&' || bare.back() == ' '))
            bare.pop_back();
        // A pointer to a plain value is no plain value; "char *" is text (above).
        if (bare == base)
            plain = plainOf(bare);
    }
    // PHP has one floating type, a double.
    if (language == lang::PHP && plain == Plain::Float)
        plain = Plain::Double;
    if (plain != Plain::None)
        return kNeutralPlain[static_cast<std::size_t>(plain)];
    // Any other type as C++ writes it: C++ has a form of every class, sequence and pointer the
    // other languages write, and its own text is kept as the user wrote it.
    if (language == lang::Cpp)
        return base;
    const std::string carried = TypeInLanguage(dictionary, base, lang::Cpp);
    return carried.empty() ? whole : carried;
}

// A record type as C++ writes it.
std::string cppType(const std::string &neutral)
{
    const Plain plain = plainOf(neutral);
    if (plain != Plain::None)
        return plainIn(plain, lang::Cpp);
    if (neutral.rfind("list<", 0) == 0 && neutral.size() > 6 && neutral.back() == '>')
        return "std::vector<" + cppType(neutral.substr(5, neutral.size() - 6)) + ">";
    return neutral;
}

// A record type as `language` writes it; empty when the language has no form of it.
std::string typeInView(TDataDoc &dictionary, const std::string &neutral, std::int16_t language)
{
    if (neutral.empty())
        return {};
    if (language == lang::Cpp)
        return cppType(neutral);
    return TypeInLanguage(dictionary, cppType(neutral), language);
}

// A default value in the record's (C) spelling.
std::string neutralDefault(const std::string &value)
{
    return defaultIn(value, lang::Cpp);
}

MemberParameter neutralParameter(TDataDoc &dictionary, const std::string &item, std::size_t place,
                                 std::int16_t language)
{
    const Parameter parameter = splitParameter(item, place);
    const std::string type = tidy(parameter.Type);
    const bool reference = !type.empty() && type.back() == '&';
    const bool constant = (" " + type + " ").find(" const ") != std::string::npos;
    MemberParameter p;
    p.Name = parameter.Name;
    p.Type = neutralType(dictionary, type, language);
    p.Mode = reference ? (constant ? "const" : "inout") : "";
    // An object of a class that a reference language passes goes to C++ by reference, so that a
    // derived object is not cut down to the class.
    if (!reference && referenceLanguage(language) && p.Type.size() > 2
        && p.Type.compare(p.Type.size() - 2, 2, " *") == 0 && type.find('*') == std::string::npos) {
        p.Type.erase(p.Type.size() - 2);
        p.Mode = "inout";
    }
    p.Default = neutralDefault(parameter.Default);
    return p;
}

// A parameter of the record as C++ writes it ("const std::string & title = \"main\"").
std::string cppParameter(const MemberParameter &p)
{
    std::string type = cppType(p.Type);
    if (p.Mode == "const")
        type = "const " + type + " &";
    else if (p.Mode == "inout" || p.Mode == "out")
        type += " &";
    const bool mark = !type.empty() && (type.back() == '&' || type.back() == '*');
    return type + (mark ? "" : " ") + p.Name + (p.Default.empty() ? std::string() : " = " + p.Default);
}

// The record's parameters as `language` writes them; `written` false when a type has no form.
std::string argumentsInView(TDataDoc &dictionary, const MemberRecord &record, std::int16_t language, bool &written,
                            const std::string &current = {})
{
    written = true;
    std::string out;
    // A parameter the details already write as the record has it keeps its text (and spacing).
    const std::vector<std::string> own = parameterItems(current);
    for (std::size_t i = 0; i < record.Parameters.size(); ++i) {
        if (i < own.size() && neutralParameter(dictionary, own[i], i, language) == record.Parameters[i]) {
            out += (i == 0 ? "" : language == lang::Pascal ? "; " : ", ") + own[i];
            continue;
        }
        const std::string parameter = language == lang::Cpp
                                          ? cppParameter(record.Parameters[i])
                                          : parameterInLanguage(dictionary, cppParameter(record.Parameters[i]), i,
                                                                language);
        if (parameter.empty()) {
            written = false;
            return {};
        }
        out += (i == 0 ? "" : language == lang::Pascal ? "; " : ", ") + parameter;
    }
    return out;
}

bool memberIsOperation(const std::string &name)
{
    const std::size_t mark = name.find_first_of("'.$-");
    return mark == std::string::npos || name[mark] == '.';
}

// A constructor or destructor: an operation named as its class, or with "~"; it has no result
// type, where any other operation without one returns nothing ("void").
bool structorName(const std::string &name)
{
    const std::size_t mark = name.find('.');
    if (mark == std::string::npos)
        return false;
    std::string owner = name.substr(0, mark);
    owner.erase(0, owner.rfind(':') == std::string::npos ? 0 : owner.rfind(':') + 1);
    std::string member = name.substr(mark + 1);
    member.erase(std::min(member.find('$'), member.size()));
    return member == owner || (!member.empty() && member.front() == '~');
}

// An operation's result type in the record's spelling: "void" for none, empty for a constructor.
std::string neutralResult(TDataDoc &dictionary, const std::string &written, std::int16_t language,
                          const std::string &name)
{
    if (!lacksType(written))
        return neutralType(dictionary, written, language);
    return structorName(name) ? std::string() : std::string("void");
}

std::string detailIn(const std::string &definition, std::int16_t language, const char *label)
{
    return ExtractNamedSection(label, LanguageDetailsName(language) + "Details", definition);
}

// The parameter list of the details of `language`; Fortran's and Basic's names typed by their rules.
std::string argumentsOf(const std::string &definition, std::int16_t language)
{
    const std::string arguments = detailIn(definition, language, "Arguments");
    return procedural(language) ? typedProceduralArguments(arguments, language) : arguments;
}

bool givesMember(const std::string &definition, std::int16_t language, bool operation)
{
    if (!lacksType(detailIn(definition, language, "DataType")))
        return true;
    return operation && !tidy(detailIn(definition, language, "Arguments")).empty();
}

// The whole record as the details of `language` in `definition` give it.
MemberRecord recordFrom(TDataDoc &dictionary, const std::string &definition, std::int16_t language, bool operation,
                        const std::string &name)
{
    MemberRecord record;
    record.Operation = operation;
    record.Type = operation ? neutralResult(dictionary, detailIn(definition, language, "DataType"), language, name)
                            : neutralType(dictionary, detailIn(definition, language, "DataType"), language);
    const std::vector<std::string> items = parameterItems(argumentsOf(definition, language));
    for (std::size_t i = 0; i < items.size(); ++i)
        record.Parameters.push_back(neutralParameter(dictionary, items[i], i, language));
    const Constness c = constnessIn(definition, language);
    record.Static = c.Static;
    record.Const = c.Const;
    record.Initial = neutralDefault(c.Initial);
    record.Access = lowered(tidy(detailIn(definition, language, "Access")));
    const std::vector<std::string> words = qualifyItems(detailIn(definition, language, "Qualify"));
    for (const std::string &item : words) {
        const std::string word = itemWord(item);
        record.Abstract = record.Abstract || word == "purevirtual" || word == "abstract";
        record.Virtual = record.Virtual || word == "virtual" || word == "dynamic";
        record.Override = record.Override || word == "override";
    }
    // An operation's constness in C++ is its own (a const member function), not the field's.
    if (operation)
        record.Const = false;
    return record;
}

// Takes an older "CodeModel" section out of the Definition: its header, the lines a record of it
// holds ("Source:", "L<n>:") and its end mark. A section cut before its end mark ends at the
// first other line, so the user's own sections after it stay. Gives the language it named as the
// model (0 for none).
std::int16_t takeOldModelSection(TDataDoc &dictionary, std::int32_t id)
{
    TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry)
        return 0;
    const std::string definition = entry->Definition;
    const std::string header = "#" + lowered(kOldModelSection);
    std::size_t at = 0;
    std::int16_t source = 0;
    while (at < definition.size()) {
        std::size_t end = definition.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = definition.size();
        if (lowered(tidy(definition.substr(at, end - at))) != header) {
            at = end + 1;
            continue;
        }
        std::size_t cut = end;
        std::size_t next = end < definition.size() ? end + 1 : end;
        while (next < definition.size()) {
            std::size_t lineEnd = definition.find_first_of("\r\n", next);
            if (lineEnd == std::string::npos)
                lineEnd = definition.size();
            const std::string line = tidy(definition.substr(next, lineEnd - next));
            const bool last = line == "##";
            const bool recordLine = line.rfind("Source:", 0) == 0
                                    || (line.size() > 2 && line[0] == 'L'
                                        && std::isdigit(static_cast<unsigned char>(line[1])) != 0
                                        && line.find(':') != std::string::npos);
            if (!last && !recordLine)
                break;
            if (line.rfind("Source:", 0) == 0) {
                try {
                    source = static_cast<std::int16_t>(std::stoi(tidy(line.substr(7))));
                } catch (const std::exception &) {
                    source = 0;
                }
            }
            cut = lineEnd;
            next = lineEnd < definition.size() ? lineEnd + 1 : lineEnd;
            if (last)
                break;
        }
        // The line end before the header goes with it, as a removed section's does.
        std::size_t from = at;
        if (from > 0 && (definition[from - 1] == '\r' || definition[from - 1] == '\n'))
            --from;
        else if (cut < definition.size())
            ++cut;
        std::string text = definition.substr(0, from) + definition.substr(std::min(cut, definition.size()));
        if (!dictionary.fState.isProtected && text != definition) {
            dictionary.NoteEntryChangedForTeam(id);
            entry->Definition = std::move(text);
            dictionary.BumpChangeCount();
        }
        return source;
    }
    return source;
}

// The languages that can say how a parameter is passed (a reference, a constant one) and what a
// call may leave out: their details give those fields of a record made afresh.
bool saysPassing(std::int16_t language)
{
    return language == lang::Cpp || language == lang::Pascal;
}
bool saysDefaults(std::int16_t language)
{
    return language == lang::Cpp || language == lang::CSharp || language == lang::PHP || language == lang::Pascal
           || language == lang::VisualBasic;
}

bool saysAnything(const std::string &definition, std::int16_t language)
{
    for (const char *field : {"DataType", "Arguments", "Access", "Qualify", "Initialize"})
        if (!tidy(detailIn(definition, language, field)).empty())
            return true;
    return false;
}

// A record made from every language's details together. The type, names and list come from the
// first language in a fixed order whose details give the member; each parameter's passing and
// default from the first language that can say them and whose list is the same (by name, else by
// place); the words of the member from any language. The order is the languages', never the order
// of runs.
MemberRecord mergedRecord(TDataDoc &dictionary, const std::string &definition, bool operation, const std::string &name)
{
    // The class languages' details; the others' (SQL's column types, a module's) only when no
    // class language gives the member.
    std::vector<std::pair<std::int16_t, MemberRecord>> views;
    for (const std::int16_t language : kSourceLanguages)
        if (language != lang::Ada && classLanguage(language) && givesMember(definition, language, operation))
            views.emplace_back(language, recordFrom(dictionary, definition, language, operation, name));
    // A member no language has given a type yet: what the class languages' details do say of it
    // (static, a first value, an access).
    if (views.empty())
        for (const std::int16_t language : kSourceLanguages)
            if (language != lang::Ada && classLanguage(language) && saysAnything(definition, language))
                views.emplace_back(language, recordFrom(dictionary, definition, language, operation, name));
    if (views.empty()) {
        for (const std::int16_t language : kSourceLanguages)
            if (language != lang::Ada && givesMember(definition, language, operation))
                return recordFrom(dictionary, definition, language, operation, name);
        return recordFrom(dictionary, definition, lang::Cpp, operation, name);
    }
    MemberRecord record = views.front().second;
    const auto sameList = [&record](const MemberRecord &other) {
        if (other.Parameters.size() != record.Parameters.size())
            return false;
        for (std::size_t i = 0; i < other.Parameters.size(); ++i)
            if (other.Parameters[i].Name != record.Parameters[i].Name)
                return false;
        return true;
    };
    for (std::size_t i = 0; i < record.Parameters.size(); ++i) {
        MemberParameter &p = record.Parameters[i];
        bool passing = saysPassing(views.front().first), defaults = saysDefaults(views.front().first);
        for (const auto &[language, view] : views) {
            if (!sameList(view))
                continue;
            const MemberParameter &q = view.Parameters[i];
            if (!passing && saysPassing(language)) {
                p.Mode = q.Mode;
                if (!q.Mode.empty() && q.Type != p.Type && plainOf(p.Type) == Plain::None)
                    p.Type = q.Type;
                passing = true;
            }
            if (!defaults && saysDefaults(language)) {
                p.Default = q.Default;
                defaults = true;
            }
        }
    }
    for (const auto &[language, view] : views) {
        if (record.Access.empty() && !accessIn(view.Access, lang::Cpp).empty())
            record.Access = view.Access;
        if (record.Initial.empty())
            record.Initial = view.Initial;
        record.Static = record.Static || view.Static;
        record.Const = record.Const || (!operation && view.Const);
        record.Abstract = record.Abstract || view.Abstract;
        record.Virtual = record.Virtual || view.Virtual;
        record.Override = record.Override || view.Override;
    }
    return record;
}

// Stores the record when it differs from the one held (a run that changes nothing marks nothing).
void storeRecord(TDataDoc &dictionary, std::int32_t id, const MemberRecord &record)
{
    TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry || (entry->Member && *entry->Member == record))
        return;
    if (dictionary.fState.isProtected)
        return;
    entry->Member = std::make_unique<MemberRecord>(record);
    dictionary.NoteEntryChangedForTeam(id);
    dictionary.BumpChangeCount();
}

// The member's record, made once when it has none (`definition` is the text to make it from).
MemberRecord &recordOf(TDataDoc &dictionary, std::int32_t id, const std::string &definition)
{
    TDDEntry *entry = dictionary.EntryAt(id);
    const std::string name = entry->Name;
    if (!entry->Member) {
        takeOldModelSection(dictionary, id);
        MemberRecord record = mergedRecord(dictionary, definition, memberIsOperation(name), name);
        entry->Member = std::make_unique<MemberRecord>(std::move(record));
    }
    entry->Member->Name = name;
    return *entry->Member;
}

// Writes the view of the record into the details of `language`; false when the language has no
// form of a type (the details are then left as they were).
bool writeView(TDataDoc &dictionary, std::int32_t id, std::int16_t language, const MemberRecord &record)
{
    const std::string definition = dictionary.EntryAt(id)->Definition;
    const std::string ownType = detailIn(definition, language, "DataType");
    if (!record.Operation) {
        const bool xojoBlock = language == lang::Xojo
                               && !tidy(ExtractNamedSection("Stereotype", "GeneralDetails", definition)).empty();
        if (typedLanguage(language) && !xojoBlock && !innerKind(ownType)) {
            std::string type = typeInView(dictionary, record.Type, language);
            if (language == lang::Xojo && type.size() > 2 && type.compare(type.size() - 2, 2, "()") == 0)
                type = "() " + type.substr(0, type.size() - 2);
            if (type.empty())
                return false;
            if (tidy(type) != tidy(ownType) && neutralType(dictionary, ownType, language) != record.Type)
                setDetail(dictionary, id, language, codefield::DataType, type);
        }
        const std::string access = accessIn(record.Access, language);
        if (!access.empty())
            setDetail(dictionary, id, language, codefield::Access, access);
        setConstness(dictionary, id, language, {record.Static, record.Const, record.Initial});
        return true;
    }
    const bool typeless = language == lang::Pascal || language == lang::Xojo;
    std::string returned;
    if (record.Type == "void") {
        returned = typeless ? "" : "void";
    } else if (!record.Type.empty()) {
        returned = typeInView(dictionary, record.Type, language);
        if (returned.empty() && language == lang::PHP)
            returned = "void";
        if (returned.empty())
            return false;
    } else if (!lacksType(ownType) || !typeless) {
        // A constructor's empty type stays empty.
        returned = lacksType(ownType) ? tidy(ownType) : typeless ? "" : "void";
    } else {
        returned = tidy(ownType);
    }
    bool written = false;
    const std::string arguments = argumentsInView(dictionary, record, language, written,
                                                  detailIn(definition, language, "Arguments"));
    if (!written)
        return false;
    if (tidy(returned) != tidy(ownType)
        && (lacksType(ownType) || neutralResult(dictionary, ownType, language, record.Name) != record.Type))
        setDetail(dictionary, id, language, codefield::DataType, returned);
    if (tidy(arguments) != tidy(detailIn(definition, language, "Arguments")))
        setDetail(dictionary, id, language, codefield::Arguments, arguments);
    const std::string access = accessIn(record.Access, language);
    if (!access.empty())
        setDetail(dictionary, id, language, codefield::Access, access);
    // What belongs to the class rather than an object stays so where the language writes it.
    if (language != lang::Pascal && language != lang::Xojo) {
        const std::vector<std::string> items = qualifyItems(
            detailIn(dictionary.EntryAt(id)->Definition, language, "Qualify"));
        const bool isStatic = std::any_of(items.begin(), items.end(),
                                          [](const std::string &item) { return itemWord(item) == "static"; });
        if (isStatic != record.Static) {
            std::string text;
            for (const std::string &item : items)
                if (itemWord(item) != "static")
                    text += (text.empty() ? "" : ",") + item;
            if (record.Static)
                text += std::string(text.empty() ? "" : ",") + "static";
            setDetail(dictionary, id, language, codefield::Qualify, text);
        }
    }
    return true;
}

bool hasQualifier(const std::string &definition, std::int16_t language, const std::string &word)
{
    for (const std::string &item : qualifyItems(detailIn(definition, language, "Qualify")))
        if (itemWord(item) == word)
            return true;
    return false;
}

// Every parameter after one with a default has one too: what C/C++, C#, Pascal and Xojo can write.
bool defaultsInOrder(const std::vector<MemberParameter> &parameters)
{
    bool defaulted = false;
    for (const MemberParameter &p : parameters) {
        if (defaulted && p.Default.empty())
            return false;
        defaulted = defaulted || !p.Default.empty();
    }
    return true;
}

// A list that would keep a default before a parameter without one (a parameter added after, or
// moved behind, one with a default in a language that has none): the user is asked, naming the
// member, whether the defaults before the last parameter without one go (true, `parameters`
// changed so) or the edit of the list is refused (false: the record keeps its list, and the
// language's details show it again).
bool keepOnlyWritableDefaults(const std::string &member, std::vector<MemberParameter> &parameters)
{
    std::string names;
    std::size_t last = 0;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].Default.empty())
            last = i;
    for (std::size_t i = 0; i < last; ++i)
        if (!parameters[i].Default.empty())
            names += (names.empty() ? "" : ", ") + parameters[i].Name;
    const std::string question = "DEFAULT BEFORE A PARAMETER WITHOUT ONE" + MessageSeparator + member + ": "
                                 + parameters[last].Name + " has no default value, but " + names
                                 + " before it would keep theirs, which no language with default values can "
                                   "write.  Drop the default values of "
                                 + names + " (Yes), or keep the parameter list as it was (No)?";
    if (!AskCodeGenerationQuestion(question))
        return false;
    for (std::size_t i = 0; i < last; ++i)
        parameters[i].Default.clear();
    return true;
}

// Takes into the record what the details of `language` changed from `before` to `after`: each
// field whose view changed, and of the qualifier words only those in `stored` (the words the
// language's dialog stores from its own controls; a dialog that writes its qualifier list afresh
// drops the words it has no control for, which is no edit).
void takeEdit(TDataDoc &dictionary, const std::string &before, const std::string &after, std::int16_t language,
              const std::vector<std::string> &stored, MemberRecord &record)
{
    const auto storedWord = [&stored](const char *word) {
        return std::find(stored.begin(), stored.end(), word) != stored.end();
    };
    const std::string typeBefore = tidy(detailIn(before, language, "DataType"));
    const std::string typeAfter = tidy(detailIn(after, language, "DataType"));
    // A dialog that could not show the member (its type has no form in the language) shows no
    // type and no access: what it writes there unless the user changed it is no edit.
    const bool typeShown = !lacksType(typeBefore) || !lacksType(typeAfter);
    if (typeBefore != typeAfter && typeShown && !innerKind(typeAfter))
        record.Type = record.Operation ? neutralResult(dictionary, typeAfter, language, record.Name)
                                       : neutralType(dictionary, typeAfter, language);
    const std::vector<std::string> itemsBefore = parameterItems(argumentsOf(before, language));
    const std::vector<std::string> itemsAfter = parameterItems(argumentsOf(after, language));
    if (itemsBefore != itemsAfter) {
        std::vector<Parameter> was, now;
        for (std::size_t i = 0; i < itemsBefore.size(); ++i)
            was.push_back(splitParameter(itemsBefore[i], i));
        for (std::size_t i = 0; i < itemsAfter.size(); ++i)
            now.push_back(splitParameter(itemsAfter[i], i));
        // The parameter each one was: the one of the same name (kept or moved), else the one in
        // its place with the same type that no other parameter takes by name (a rename, also
        // beside an added or removed one).
        std::vector<std::size_t> origin(now.size(), was.size());
        std::vector<bool> taken(was.size(), false);
        for (std::size_t i = 0; i < now.size(); ++i)
            for (std::size_t j = 0; j < was.size(); ++j)
                if (!taken[j] && was[j].Name == now[i].Name) {
                    origin[i] = j;
                    taken[j] = true;
                    break;
                }
        for (std::size_t i = 0; i < now.size(); ++i)
            if (origin[i] == was.size() && i < was.size() && !taken[i] && tidy(was[i].Type) == tidy(now[i].Type)) {
                origin[i] = i;
                taken[i] = true;
            }
        std::vector<MemberParameter> parameters;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const std::size_t from = origin[i];
            const MemberParameter given = neutralParameter(dictionary, itemsAfter[i], i, language);
            if (from == was.size() || from >= record.Parameters.size()) {
                parameters.push_back(given);
                continue;
            }
            MemberParameter kept = record.Parameters[from];
            kept.Name = given.Name;
            if (tidy(was[from].Type) != tidy(now[i].Type)) {
                kept.Type = given.Type;
                kept.Mode = given.Mode;
            }
            if (tidy(was[from].Default) != tidy(now[i].Default))
                kept.Default = given.Default;
            parameters.push_back(kept);
        }
        if (defaultsInOrder(parameters) || keepOnlyWritableDefaults(record.Name, parameters))
            record.Parameters = std::move(parameters);
    }
    const std::string accessBefore = lowered(tidy(detailIn(before, language, "Access")));
    const std::string accessAfter = lowered(tidy(detailIn(after, language, "Access")));
    // A view that showed no access (its language could not show the member) makes the dialog's
    // first choice no edit of an access the record holds.
    if (accessBefore != accessAfter && !accessAfter.empty() && (!accessBefore.empty() || record.Access.empty()))
        record.Access = accessAfter;
    if (!record.Operation) {
        const Constness was = constnessIn(before, language), now = constnessIn(after, language);
        const bool staticWord = storedWord("static") || storedWord("shared");
        const bool constWord = storedWord("const") || storedWord("final") || storedWord("readonly");
        if (staticWord && was.Static != now.Static)
            record.Static = now.Static;
        if (constWord && was.Const != now.Const)
            record.Const = now.Const;
        if ((storedWord("initial") || language == lang::Cpp) && tidy(was.Initial) != tidy(now.Initial))
            record.Initial = neutralDefault(now.Initial);
    } else {
        const auto changed = [&](const char *word) {
            return storedWord(word) && hasQualifier(before, language, word) != hasQualifier(after, language, word);
        };
        if (changed("static"))
            record.Static = hasQualifier(after, language, "static");
        if (changed("purevirtual") || changed("abstract"))
            record.Abstract = hasQualifier(after, language, "purevirtual") || hasQualifier(after, language, "abstract");
        if (changed("virtual"))
            record.Virtual = hasQualifier(after, language, "virtual");
        if (changed("override"))
            record.Override = hasQualifier(after, language, "override");
    }
}

// A mark of the details of `language` that a view writes (FNV-1a of their text: the same on every
// machine and in every run).
std::string viewMark(const std::string &definition, std::int16_t language)
{
    const std::string text = tidy(detailIn(definition, language, "DataType")) + "\x1f"
                             + tidy(detailIn(definition, language, "Arguments")) + "\x1f"
                             + lowered(tidy(detailIn(definition, language, "Access"))) + "\x1f"
                             + tidy(detailIn(definition, language, "Qualify")) + "\x1f"
                             + tidy(detailIn(definition, language, "Initialize"));
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    static const char *digits = "0123456789abcdef";
    std::string mark;
    for (int shift = 60; shift >= 0; shift -= 4)
        mark += digits[(hash >> shift) & 0xF];
    return mark;
}

// Every word a details section may say of a member: an edit of the text says all of them.
const std::vector<std::string> kEveryQualifier{"static",   "shared",  "const",    "final",       "readonly", "initial",
                                               "abstract", "virtual", "override", "purevirtual", "constant", "dynamic"};

// Takes into the record what the entry's text now says differently in the details of a language
// whose view the record last wrote (an edit of the Definition in the entry window), except in
// `skip`.
void takeTextEdits(TDataDoc &dictionary, std::int32_t id, MemberRecord &record, std::int16_t skip)
{
    TDDEntry *entry = dictionary.EntryAt(id);
    for (auto &[language, mark] : record.Views) {
        if (language == skip || !classLanguage(language))
            continue;
        const std::string current = entry->Definition;
        if (viewMark(current, language) == mark)
            continue;
        // The view as the record would write it, taken and put back.
        const std::int16_t changes = dictionary.fChangeCount;
        const MemberRecord shown = record;
        const bool written = writeView(dictionary, id, language, shown);
        const std::string view = entry->Definition;
        entry->Definition = current;
        dictionary.fChangeCount = changes;
        if (written)
            takeEdit(dictionary, view, current, language, kEveryQualifier, record);
        mark = viewMark(current, language);
    }
}

// The member's record with the edits of its text taken, ready for a run in `language`.
MemberRecord currentRecord(TDataDoc &dictionary, std::int32_t id)
{
    MemberRecord record = recordOf(dictionary, id, dictionary.EntryAt(id)->Definition);
    takeTextEdits(dictionary, id, record, 0);
    return record;
}

// Notes that the details of `language` now say what the record says, and keeps the record.
void noteView(TDataDoc &dictionary, std::int32_t id, std::int16_t language, MemberRecord record)
{
    record.Views[language] = viewMark(dictionary.EntryAt(id)->Definition, language);
    storeRecord(dictionary, id, record);
}

} // namespace

std::vector<std::string> TypeClassAttributes(TDataDoc &dictionary, std::int32_t classID, std::int16_t language)
{
    std::vector<std::string> untyped;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner || !checkedLanguage(language))
        return untyped;
    for (const std::string &name : ParseAttributeNames(owner->Composition, false, true)) {
        const std::int32_t id = dictionary.FindEntryID(name);
        const TDDEntry *member = id > 0 ? dictionary.EntryAt(id) : nullptr;
        // Every name of the Composition is written as a field, whatever kind its entry has come to
        // have; a missing entry is reported by the generator itself.
        if (!member)
            continue;
        const MemberRecord record = currentRecord(dictionary, id);
        if (!writeView(dictionary, id, language, record)) {
            storeRecord(dictionary, id, record);
            untyped.push_back(name);
            continue;
        }
        carryAccess(dictionary, id, language);
        noteView(dictionary, id, language, record);
    }
    return untyped;
}

namespace {

// Takes a word out of the Qualify field of the details of `language`.
void removeQualifier(TDataDoc &dictionary, std::int32_t id, std::int16_t language, const char *word)
{
    const std::string qualify = ExtractNamedSection("Qualify", LanguageDetailsName(language) + "Details",
                                                    dictionary.EntryAt(id)->Definition);
    std::string text;
    bool found = false;
    for (const std::string &item : qualifyItems(qualify)) {
        if (itemWord(item) == word) {
            found = true;
            continue;
        }
        text += (text.empty() ? "" : ",") + item;
    }
    if (found)
        setDetail(dictionary, id, language, codefield::Qualify, text);
}

bool hasSignature(const std::string &definition, std::int16_t language)
{
    const std::string section = LanguageDetailsName(language) + "Details";
    return !lacksType(ExtractNamedSection("DataType", section, definition))
           || !tidy(ExtractNamedSection("Arguments", section, definition)).empty();
}

} // namespace

std::vector<std::string> TypeClassOperations(TDataDoc &dictionary, std::int32_t classID, std::int16_t language)
{
    std::vector<std::string> unwritable;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner || !checkedLanguage(language))
        return unwritable;
    for (const std::string &name : ParseOperationNames(owner->Definition, true)) {
        const std::int32_t id = dictionary.FindEntryID(name);
        const TDDEntry *operation = id > 0 ? dictionary.EntryAt(id) : nullptr;
        if (!operation)
            continue;
        const MemberRecord record = currentRecord(dictionary, id);
        if (!writeView(dictionary, id, language, record)) {
            storeRecord(dictionary, id, record);
            unwritable.push_back(name);
            continue;
        }
        carryAccess(dictionary, id, language);
        noteView(dictionary, id, language, record);
    }
    return unwritable;
}

bool ShowMemberView(TDataDoc &dictionary, std::int32_t id, std::int16_t language)
{
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry || !classLanguage(language))
        return true;
    // A record made only to be shown is not kept: the member takes one when it is edited or
    // generated, from what its details say then.
    const bool fresh = entry->Member == nullptr;
    MemberRecord record = recordOf(dictionary, id, entry->Definition);
    if (fresh)
        dictionary.EntryAt(id)->Member.reset();
    takeTextEdits(dictionary, id, record, 0);
    // An attribute not given a type yet has nothing the language could not show.
    return writeView(dictionary, id, language, record) || (!record.Operation && record.Type.empty());
}

void TakeMemberDetailsEdit(TDataDoc &dictionary, std::int32_t id, std::int16_t language, const std::string &before,
                           const std::vector<std::string> &storedWords)
{
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry || dictionary.fState.isProtected)
        return;
    const std::string after = entry->Definition;
    if (language == lang::Ada) {
        // Ada's details are its own (kinds, packages, subunits): once edited there, a run keeps them.
        MemberRecord record = recordOf(dictionary, id, before);
        if (after != before && !record.AdaOwnForm) {
            record.AdaOwnForm = true;
            storeRecord(dictionary, id, record);
        }
        return;
    }
    if (!classLanguage(language) && !procedural(language))
        return;
    MemberRecord record = recordOf(dictionary, id, before);
    takeTextEdits(dictionary, id, record, language);
    takeEdit(dictionary, before, after, language, storedWords, record);
    storeRecord(dictionary, id, record);
    // The language's view again: what its dialog could not show stays in its details too.
    if (classLanguage(language) && writeView(dictionary, id, language, record))
        noteView(dictionary, id, language, record);
}

namespace {

bool procedural(std::int16_t language)
{
    return language == lang::Fortran || language == lang::Basic;
}

// A plain type as Fortran and Basic name a function's result; empty for the others.
std::string proceduralType(const std::string &type, std::int16_t language)
{
    const Plain plain = plainOf(type);
    const bool fortran = language == lang::Fortran;
    switch (plain) {
    case Plain::Int:
    case Plain::UInt:
    case Plain::Short:
    case Plain::UShort:
    case Plain::Byte:
        return "INTEGER";
    case Plain::Long:
    case Plain::ULong:
        return fortran ? "INTEGER" : "LONG";
    case Plain::Float:
        return fortran ? "REAL" : "SINGLE";
    case Plain::Double:
    case Plain::Decimal:
        return fortran ? "DOUBLE PRECISION" : "DOUBLE";
    case Plain::Bool:
        return fortran ? "LOGICAL" : "INTEGER";
    case Plain::Char:
    case Plain::Text:
        return fortran ? "CHARACTER(LEN=*)" : "STRING";
    default:
        return {};
    }
}

// The parameters of Fortran or Basic (names, Basic's perhaps "name AS type") as C writes them:
// an untyped Fortran name takes the type its first letter gives it (I to N an integer, else a
// real), an untyped Basic name the single of Basic.
std::string typedProceduralArguments(const std::string &arguments, std::int16_t source)
{
    std::string out;
    const std::vector<std::string> items = parameterItems(arguments);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string type;
        std::string name = items[i];
        const std::size_t as = lowered(name).find(" as ");
        if (as != std::string::npos) {
            type = tidy(name.substr(as + 4));
            name = tidy(name.substr(0, as));
        }
        if (type.empty()) {
            const char first = static_cast<char>(
                std::tolower(static_cast<unsigned char>(name.empty() ? 'x' : name[0])));
            type = source == lang::Fortran && first >= 'i' && first <= 'n' ? "int" : "float";
        }
        out += (i == 0 ? "" : ", ") + type + " " + name;
    }
    return out;
}

} // namespace

std::string CarryModuleSignature(TDataDoc &dictionary, std::int32_t moduleID, std::int16_t language)
{
    const TDDEntry *module = dictionary.EntryAt(moduleID);
    if (!module || language == lang::Ada || (!classLanguage(language) && !procedural(language)))
        return {};
    const MemberRecord record = currentRecord(dictionary, moduleID);
    std::string carriedReturn, carriedArguments;
    if (procedural(language)) {
        if (!record.Type.empty() && record.Type != "void") {
            carriedReturn = proceduralType(record.Type, language);
            if (carriedReturn.empty())
                return "its return type \"" + record.Type + "\" has no " + CodeLanguageName(language) + " form";
        }
        for (std::size_t i = 0; i < record.Parameters.size(); ++i)
            carriedArguments += (i == 0 ? "" : ", ") + record.Parameters[i].Name;
    } else {
        const std::string returned = record.Type == "void" ? std::string()
                                                           : typeInView(dictionary, record.Type, language);
        if (returned.empty() && !record.Type.empty() && record.Type != "void" && language != lang::PHP)
            return "its return type \"" + record.Type + "\" has no " + CodeLanguageName(language) + " form";
        const bool typeless = language == lang::Pascal || language == lang::Xojo;
        carriedReturn = !returned.empty() ? returned : typeless ? "" : "void";
        bool written = false;
        carriedArguments = argumentsInView(dictionary, record, language, written);
        if (!written) {
            std::string list;
            for (std::size_t i = 0; i < record.Parameters.size(); ++i)
                list += (i == 0 ? "" : ", ") + cppParameter(record.Parameters[i]);
            return "a parameter's type of \"" + list + "\" has no " + CodeLanguageName(language) + " form";
        }
    }
    const std::string definition = module->Definition;
    const std::string ownReturn = detailIn(definition, language, "DataType");
    if (tidy(carriedReturn) != tidy(ownReturn)
        && (lacksType(ownReturn) || neutralResult(dictionary, ownReturn, language, record.Name) != record.Type))
        setDetail(dictionary, moduleID, language, codefield::DataType, carriedReturn);
    if (tidy(carriedArguments) != tidy(detailIn(definition, language, "Arguments")))
        setDetail(dictionary, moduleID, language, codefield::Arguments, carriedArguments);
    noteView(dictionary, moduleID, language, record);
    return {};
}

namespace {

// The words of a Qualify field, lowered, without the values some carry ("initial:0" gives initial).
std::vector<std::string> qualifierWords(const std::string &qualify)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at <= qualify.size()) {
        const std::size_t comma = std::min(qualify.find(',', at), qualify.size());
        std::string word = qualify.substr(at, comma - at);
        const std::size_t colon = word.find(':');
        if (colon != std::string::npos)
            word.erase(colon);
        word = lowered(tidy(word));
        if (!word.empty())
            words.push_back(word);
        at = comma + 1;
    }
    return words;
}

bool hasWord(const std::vector<std::string> &words, const char *word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// What the details of all languages say of an operation's binding.
struct Binding {
    bool Abstract = false; // no body of its own: a pure virtual or abstract operation
    bool Virtual = false;  // bound at run time in a language that says so
    bool Static = false;
};

Binding bindingOf(const std::string &definition)
{
    Binding binding;
    for (const std::int16_t source : kSourceLanguages) {
        const std::vector<std::string> words = qualifierWords(
            ExtractNamedSection("Qualify", LanguageDetailsName(source) + "Details", definition));
        binding.Abstract = binding.Abstract || hasWord(words, "purevirtual") || hasWord(words, "abstract");
        binding.Virtual = binding.Virtual || hasWord(words, "virtual") || hasWord(words, "override")
                          || hasWord(words, "dynamic");
        binding.Static = binding.Static || hasWord(words, "static");
    }
    binding.Virtual = binding.Virtual || binding.Abstract;
    return binding;
}

// The binding as the member's record holds it; the union of every language's words without one.
Binding bindingOf(TDataDoc &dictionary, std::int32_t id)
{
    const TDDEntry *entry = dictionary.EntryAt(id);
    if (!entry->Member)
        return bindingOf(entry->Definition);
    const MemberRecord &held = *entry->Member;
    Binding binding;
    binding.Abstract = held.Abstract;
    binding.Virtual = held.Virtual || held.Override || held.Abstract;
    binding.Static = held.Static;
    return binding;
}

// Adds the words the details of `language` lack to their Qualify field.
void addQualifiers(TDataDoc &dictionary, std::int32_t id, std::int16_t language,
                   std::initializer_list<const char *> add)
{
    const std::string qualify = ExtractNamedSection("Qualify", LanguageDetailsName(language) + "Details",
                                                    dictionary.EntryAt(id)->Definition);
    const std::vector<std::string> words = qualifierWords(qualify);
    std::string text = tidy(qualify);
    bool changed = false;
    for (const char *word : add) {
        if (hasWord(words, word))
            continue;
        text += (text.empty() ? "" : ",") + std::string(word);
        changed = true;
    }
    if (changed)
        setDetail(dictionary, id, language, codefield::Qualify, text);
}

// The types of an operation's parameters, each as one kind whatever language wrote it, from the
// details of `language` where they give a signature, else from the first language's that do.
std::string parameterSignature(TDataDoc &dictionary, std::int32_t id, std::int16_t language)
{
    const std::string definition = dictionary.EntryAt(id)->Definition;
    std::int16_t from = language;
    if (!hasSignature(definition, language))
        for (const std::int16_t other : kSourceLanguages)
            if (hasSignature(definition, other)) {
                from = other;
                break;
            }
    const std::vector<std::string> items = parameterItems(
        ExtractNamedSection("Arguments", LanguageDetailsName(from) + "Details", definition));
    std::string signature;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Parameter parameter = splitParameter(items[i], i);
        std::string type = passedType(parameter.Type, lang::Java);
        while (!type.empty() && (type.back() == '*' || type.back() == '&' || type.back() == ' '))
            type.pop_back();
        const Plain plain = plainOf(type);
        signature += (plain != Plain::None ? "#" + std::to_string(static_cast<int>(plain)) : lowered(tidy(type))) + ";";
    }
    return signature;
}

// An operation's name within its class: after the class and its mark, without an overload mark.
std::string operationName(const std::string &name)
{
    std::string member = MemberPart(name);
    const std::size_t overload = member.find('$');
    if (overload != std::string::npos)
        member.erase(overload);
    return member;
}

struct RunClass {
    bool DrawnAbstract = false;
    std::int32_t ID = 0;
    std::vector<std::int32_t> Ancestors;                          // nearest first
    std::vector<std::pair<std::string, std::int32_t>> Operations; // own name and entry
};

std::vector<std::pair<std::string, std::int32_t>> operationsOf(TDataDoc &dictionary, const TDDEntry &entry)
{
    std::vector<std::pair<std::string, std::int32_t>> operations;
    for (const std::string &name : ParseOperationNames(entry.Definition, true)) {
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id > 0 && dictionary.EntryAt(id))
            operations.emplace_back(operationName(name), id);
    }
    return operations;
}

std::vector<std::int32_t> ancestorsOf(TDataDoc &dictionary, std::int32_t classID)
{
    std::vector<std::int32_t> ancestors;
    std::vector<std::int32_t> pending{classID};
    for (std::size_t next = 0; next < pending.size(); ++next) {
        TDDEntry *entry = dictionary.EntryAt(pending[next]);
        if (!entry)
            continue;
        const MessageNumber kept = LastError;
        const ClassParts parts = ReadClassParts(dictionary, *entry);
        LastError = kept;
        for (const std::string &base : parts.Bases) {
            const std::int32_t id = dictionary.FindEntryID(base);
            if (id > 0 && id != classID && std::find(pending.begin(), pending.end(), id) == pending.end()) {
                pending.push_back(id);
                ancestors.push_back(id);
            }
        }
    }
    return ancestors;
}

} // namespace

void CarryBindings(TDataDoc &dictionary, const std::vector<std::pair<std::int32_t, bool>> &classes,
                   std::int16_t language)
{
    if (language != lang::Cpp && language != lang::Java && language != lang::CSharp && language != lang::PHP
        && language != lang::Pascal)
        return;
    std::vector<RunClass> run;
    for (const auto &[id, drawnAbstract] : classes) {
        const TDDEntry *entry = dictionary.EntryAt(id);
        if (!entry)
            continue;
        run.push_back({drawnAbstract, id, ancestorsOf(dictionary, id), operationsOf(dictionary, *entry)});
    }
    // An operation of an ancestor with the same name and parameter types: the one this operation
    // redefines. One of the same name with other parameters is an overload, which redefines nothing.
    const auto redefined = [&](const RunClass &owner, const std::string &name, std::int32_t self) -> std::int32_t {
        const std::string signature = parameterSignature(dictionary, self, language);
        for (const std::int32_t ancestor : owner.Ancestors) {
            const TDDEntry *entry = dictionary.EntryAt(ancestor);
            if (!entry)
                continue;
            for (const auto &[own, id] : operationsOf(dictionary, *entry))
                if (own == name && !bindingOf(dictionary, id).Static
                    && parameterSignature(dictionary, id, language) == signature)
                    return id;
        }
        return 0;
    };
    // Whether an ancestor has an operation of the name with other parameters.
    const auto overloadsAbove = [&](const RunClass &owner, const std::string &name) {
        for (const std::int32_t ancestor : owner.Ancestors)
            if (const TDDEntry *entry = dictionary.EntryAt(ancestor))
                for (const auto &[own, id] : operationsOf(dictionary, *entry))
                    if (own == name)
                        return true;
        return false;
    };
    // Whether a class of the run derived from this one redefines the operation.
    const auto redefinedBelow = [&](const RunClass &owner, const std::string &name, std::int32_t self) {
        const std::string signature = parameterSignature(dictionary, self, language);
        for (const RunClass &other : run) {
            if (std::find(other.Ancestors.begin(), other.Ancestors.end(), owner.ID) == other.Ancestors.end())
                continue;
            for (const auto &[own, id] : other.Operations)
                if (own == name && parameterSignature(dictionary, id, language) == signature)
                    return true;
        }
        return false;
    };
    // A redefinition the user marked as hiding the base's ("new" in C#) stays so.
    const auto targetQualify = [&](std::int32_t id) {
        return ExtractNamedSection("Qualify", LanguageDetailsName(language) + "Details",
                                   dictionary.EntryAt(id)->Definition);
    };
    for (const RunClass &owner : run) {
        bool anyAbstract = owner.DrawnAbstract;
        for (const auto &[name, id] : owner.Operations) {
            const Binding binding = bindingOf(dictionary, id);
            if (binding.Static)
                continue;
            const bool overrides = redefined(owner, name, id) != 0;
            const bool overridden = redefinedBelow(owner, name, id);
            // An "override" an earlier run wrote for an overload (of a name an ancestor has with
            // other parameters) goes: the compilers refuse it (CS0115), and it is no binding.
            if (!overrides && overloadsAbove(owner, name) && (language == lang::CSharp || language == lang::Pascal))
                removeQualifier(dictionary, id, language, "override");
            anyAbstract = anyAbstract || binding.Abstract;
            switch (language) {
            case lang::Cpp:
                if (binding.Abstract)
                    addQualifiers(dictionary, id, language, {"virtual", "purevirtual"});
                else if (binding.Virtual || overrides || overridden)
                    addQualifiers(dictionary, id, language, {"virtual"});
                break;
            case lang::Java:
            case lang::PHP:
                if (binding.Abstract)
                    addQualifiers(dictionary, id, language, {"abstract"});
                break;
            case lang::CSharp:
                // A redefinition that says neither override nor new hides the base's (CS0108), and
                // a call through the base does not reach it.
                if (overrides && !hasWord(qualifierWords(targetQualify(id)), "new"))
                    addQualifiers(dictionary, id, language, {"override"});
                else if (binding.Abstract)
                    addQualifiers(dictionary, id, language, {"abstract"});
                else if (binding.Virtual || overridden)
                    addQualifiers(dictionary, id, language, {"virtual"});
                break;
            case lang::Pascal:
                if (overrides)
                    addQualifiers(dictionary, id, language, {"override"});
                else if (binding.Abstract)
                    addQualifiers(dictionary, id, language, {"virtual", "abstract"});
                else if (binding.Virtual || overridden)
                    addQualifiers(dictionary, id, language, {"virtual"});
                break;
            default:
                break;
            }
        }
        // A class with an operation without a body cannot be made, and the class languages that
        // say so want it said.
        if (anyAbstract && (language == lang::Java || language == lang::CSharp || language == lang::PHP))
            addQualifiers(dictionary, owner.ID, language, {"abstract"});
        // The words added here are the run's, not an edit of the text.
        for (const auto &[name, id] : owner.Operations) {
            const TDDEntry *member = dictionary.EntryAt(id);
            if (member && member->Member && member->Member->Views.count(language) != 0)
                noteView(dictionary, id, language, *member->Member);
        }
    }
}

namespace {

constexpr std::array kPascalReserved{"and",
                                     "array",
                                     "as",
                                     "asm",
                                     "begin",
                                     "case",
                                     "class",
                                     "const",
                                     "constructor",
                                     "destructor",
                                     "div",
                                     "do",
                                     "downto",
                                     "else",
                                     "end",
                                     "except",
                                     "exports",
                                     "file",
                                     "finalization",
                                     "finally",
                                     "for",
                                     "function",
                                     "goto",
                                     "if",
                                     "implementation",
                                     "in",
                                     "inherited",
                                     "initialization",
                                     "inline",
                                     "interface",
                                     "is",
                                     "label",
                                     "library",
                                     "mod",
                                     "nil",
                                     "not",
                                     "object",
                                     "of",
                                     "or",
                                     "packed",
                                     "procedure",
                                     "program",
                                     "property",
                                     "raise",
                                     "record",
                                     "repeat",
                                     "resourcestring",
                                     "set",
                                     "shl",
                                     "shr",
                                     "string",
                                     "then",
                                     "threadvar",
                                     "to",
                                     "try",
                                     "type",
                                     "unit",
                                     "until",
                                     "uses",
                                     "var",
                                     "while",
                                     "with",
                                     "xor"};
constexpr std::array kJavaReserved{"abstract", "assert",     "boolean",  "break",     "byte",     "case",
                                   "catch",    "char",       "class",    "const",     "continue", "default",
                                   "do",       "double",     "else",     "enum",      "extends",  "final",
                                   "finally",  "float",      "for",      "goto",      "if",       "implements",
                                   "import",   "instanceof", "int",      "interface", "long",     "native",
                                   "new",      "package",    "private",  "protected", "public",   "return",
                                   "short",    "static",     "strictfp", "super",     "switch",   "synchronized",
                                   "this",     "throw",      "throws",   "transient", "try",      "void",
                                   "volatile", "while",      "true",     "false",     "null"};
constexpr std::array kCSharpReserved{
    "abstract", "as",      "base",    "bool",       "break",    "byte",     "case",      "catch",     "char",
    "checked",  "class",   "const",   "continue",   "decimal",  "default",  "delegate",  "do",        "double",
    "else",     "enum",    "event",   "explicit",   "extern",   "false",    "finally",   "fixed",     "float",
    "for",      "foreach", "goto",    "if",         "implicit", "in",       "int",       "interface", "internal",
    "is",       "lock",    "long",    "namespace",  "new",      "null",     "object",    "operator",  "out",
    "override", "params",  "private", "protected",  "public",   "readonly", "ref",       "return",    "sbyte",
    "sealed",   "short",   "sizeof",  "stackalloc", "static",   "string",   "struct",    "switch",    "this",
    "throw",    "true",    "try",     "typeof",     "uint",     "ulong",    "unchecked", "unsafe",    "ushort",
    "using",    "virtual", "void",    "volatile",   "while"};
constexpr std::array kCppReserved{"auto",     "bool",     "break",   "case",      "catch",    "char",     "class",
                                  "const",    "continue", "default", "delete",    "do",       "double",   "else",
                                  "enum",     "explicit", "extern",  "false",     "float",    "for",      "friend",
                                  "goto",     "if",       "inline",  "int",       "long",     "mutable",  "namespace",
                                  "new",      "operator", "private", "protected", "public",   "register", "return",
                                  "short",    "signed",   "sizeof",  "static",    "struct",   "switch",   "template",
                                  "this",     "throw",    "true",    "try",       "typedef",  "typename", "union",
                                  "unsigned", "using",    "virtual", "void",      "volatile", "while"};

template <std::size_t N>
bool listed(const std::array<const char *, N> &words, const std::string &name)
{
    return std::any_of(words.begin(), words.end(), [&](const char *word) { return name == word; });
}

bool reservedIn(const std::string &name, std::int16_t language)
{
    switch (language) {
    case lang::Pascal:
        return listed(kPascalReserved, lowered(name)); // Pascal does not tell the cases apart
    case lang::Java:
        return listed(kJavaReserved, name);
    case lang::CSharp:
        return listed(kCSharpReserved, name);
    case lang::Cpp:
        return listed(kCppReserved, name);
    default:
        return false;
    }
}

// The parameter names of an argument list as the language's details hold it.
std::vector<std::string> parameterNames(const std::string &arguments)
{
    std::vector<std::string> names;
    const std::vector<std::string> items = parameterItems(arguments);
    for (std::size_t i = 0; i < items.size(); ++i)
        names.push_back(splitParameter(items[i], i).Name);
    return names;
}

} // namespace

std::vector<std::string> ReservedMemberNames(TDataDoc &dictionary, std::int32_t classID, std::int16_t language)
{
    std::vector<std::string> reserved;
    const TDDEntry *owner = dictionary.EntryAt(classID);
    if (!owner)
        return reserved;
    const std::string languageName = CodeLanguageName(language);
    for (const std::string &name : ParseAttributeNames(owner->Composition, false, true))
        if (reservedIn(MemberPart(name), language))
            reserved.push_back(name + ": \"" + MemberPart(name) + "\" is a reserved word of " + languageName);
    const std::string section = LanguageDetailsName(language) + "Details";
    for (const std::string &name : ParseOperationNames(owner->Definition, true)) {
        const std::string own = operationName(name);
        if (reservedIn(own, language)) {
            reserved.push_back(name + ": \"" + own + "\" is a reserved word of " + languageName);
            continue;
        }
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id <= 0 || !dictionary.EntryAt(id))
            continue;
        for (const std::string &parameter :
             parameterNames(ExtractNamedSection("Arguments", section, dictionary.EntryAt(id)->Definition)))
            if (reservedIn(parameter, language))
                reserved.push_back(name + ": its parameter \"" + parameter + "\" is a reserved word of "
                                   + languageName);
    }
    return reserved;
}

std::string CodeLanguageName(std::int16_t language)
{
    switch (language) {
    case lang::Cpp:
        return "C/C++";
    case lang::CSharp:
        return "C#";
    case lang::Pascal:
        return "Pascal/Delphi";
    case lang::VisualBasic:
        return "Visual Basic";
    case lang::PHP:
        return "PHP";
    case lang::Xojo:
        return "Xojo";
    default:
        return LanguageDetailsName(language);
    }
}

std::string AttributeTypeProblem(TDataDoc &dictionary, std::int32_t attributeID, std::int16_t language)
{
    const TDDEntry *entry = dictionary.EntryAt(attributeID);
    if (!entry)
        return {};
    for (const std::int16_t source : kSourceLanguages) {
        if (source == language)
            continue;
        const std::string type = tidy(
            ExtractNamedSection("DataType", LanguageDetailsName(source) + "Details", entry->Definition));
        if (!lacksType(type))
            return "its " + CodeLanguageName(source) + " type \"" + type + "\" has no " + CodeLanguageName(language)
                   + " form";
    }
    return "it has no type in the details of any language";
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

// Carries one attribute from the model (a C++ details section of the record); the reason it cannot
// be written in Ada, or empty.
std::string carryAttributeToAda(TDataDoc &dictionary, std::int32_t id, const std::string &name,
                                const std::string &model)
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
    for (const std::int16_t source : {lang::Cpp}) {
        if (source == lang::Ada)
            continue;
        const std::string section = LanguageDetailsName(source) + "Details";
        const std::string type = ExtractNamedSection("DataType", section, model);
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
        setAdaDetail(dictionary, id, codefield::Access, adaAccess(ExtractNamedSection("Access", section, model)));
        return {};
    }
    if (firstType.empty())
        return "it has no type in any language's details";
    return "Ada has no form of its type \"" + firstType + "\"";
}

// Carries one operation; the reason it cannot be written in Ada, or empty.
std::string carryOperationToAda(TDataDoc &dictionary, std::int32_t id, const std::string &name,
                                const std::string &model)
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
    for (const std::int16_t source : {lang::Cpp}) {
        if (source == lang::Ada)
            continue;
        const std::string section = LanguageDetailsName(source) + "Details";
        if (access.empty())
            access = tidy(ExtractNamedSection("Access", section, model));
        returned = ExtractNamedSection("DataType", section, model);
        arguments = ExtractNamedSection("Arguments", section, model);
        if (!lacksType(returned) || !tidy(arguments).empty()) {
            access = tidy(ExtractNamedSection("Access", section, model));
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
        std::string given = changed ? std::string() : defaultIn(parameter.Default, lang::Ada);
        // Ada takes no whole number for a real: the default of a Float or Long_Float is written
        // with its point.
        if ((type == "Float" || type == "Long_Float") && !given.empty()
            && given.find_first_not_of("+-0123456789") == std::string::npos)
            given += ".0";
        formals += (i == 0 ? "" : ";\r") + parameter.Name + (changed ? " : in out " : " : in ") + type
                   + (given.empty() ? std::string() : " := " + given);
    }
    setAdaDetail(dictionary, id, codefield::Constraint, "Standard");
    setAdaDetail(dictionary, id, codefield::Access, adaAccess(access));
    setAdaDetail(dictionary, id, codefield::DataType, adaReturn);
    SetEntrySection(dictionary, id, "ArgumentsCode", formals, false);
    return {};
}

// A member's Ada form made by carrying is made again from its record on every run; a form the user
// gave in Ada's dialog (or a kind carrying never makes) stays.
std::string carryFollowingModel(TDataDoc &dictionary, std::int32_t id, const std::string &name,
                                std::string (*carry)(TDataDoc &, std::int32_t, const std::string &,
                                                     const std::string &))
{
    const MemberRecord record = recordOf(dictionary, id, dictionary.EntryAt(id)->Definition);
    const std::string kind = adaDetail(dictionary.EntryAt(id)->Definition, "Constraint");
    if (!record.AdaOwnForm && (kind == "Standard" || kind == "Object")) {
        setAdaDetail(dictionary, id, codefield::Constraint, "");
        SetEntrySection(dictionary, id, "ArgumentsCode", "", false);
    }
    std::string arguments;
    for (std::size_t i = 0; i < record.Parameters.size(); ++i)
        arguments += (i == 0 ? "" : ", ") + cppParameter(record.Parameters[i]);
    const std::string model = "#" + LanguageDetailsName(lang::Cpp) + "Details\rDataType: " + cppType(record.Type)
                              + "\rArguments: " + arguments + "\rAccess: " + record.Access + "\r##";
    return carry(dictionary, id, name, model);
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
        const std::string why = carryFollowingModel(dictionary, id, name, carryAttributeToAda);
        if (!why.empty())
            unwritable.push_back(name + ": " + why);
        objectNames.push_back(lowered(adaMemberName(name)));
    }
    for (const std::string &name : parts.Operations) {
        const std::int32_t id = dictionary.FindEntryID(name);
        if (id <= 0 || !dictionary.EntryAt(id))
            continue;
        const std::string why = carryFollowingModel(dictionary, id, name, carryOperationToAda);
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
