#include "codegen/driver/MemberTypes.h"

#include "app/core/AppGlobals.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDictDoc.h"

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
struct PlainSpellings {
    const char *java;
    const char *csharp;
    const char *cpp;
};
constexpr std::array<PlainSpellings, 14> kPlainSpellings{{
    {"", "", ""},                          // None
    {"int", "int", "int"},                 // Int
    {"int", "uint", "unsigned int"},       // UInt
    {"long", "long", "long"},              // Long
    {"long", "ulong", "unsigned long"},    // ULong
    {"short", "short", "short"},           // Short
    {"short", "ushort", "unsigned short"}, // UShort
    {"byte", "byte", "unsigned char"},     // Byte
    {"char", "char", "char"},              // Char
    {"float", "float", "float"},           // Float
    {"double", "double", "double"},        // Double
    {"double", "decimal", "double"},       // Decimal
    {"boolean", "bool", "bool"},           // Bool
    {"String", "string", "std::string"},   // Text
}};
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
    if (language == lang::Java || language == lang::CSharp)
        while (!tidy(out).empty() && tidy(out).back() == '&')
            out = tidy(out).substr(0, tidy(out).size() - 1);
    return tidy(out);
}

// One parameter ("const std::string &name = x") as the language writes it ("String name"); empty
// when the language has no form of its type. A parameter without a name gets one from its place.
std::string parameterInLanguage(TDataDoc &dictionary, const std::string &item, std::size_t place, std::int16_t language)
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
            declared = tidy(declared.substr(0, i)); // a default value is the source language's own
            break;
        }
    }
    std::size_t nameStart = declared.size();
    while (nameStart > 0 && identifierChar(declared[nameStart - 1]))
        --nameStart;
    std::string name = declared.substr(nameStart);
    std::string type = tidy(declared.substr(0, nameStart));
    const bool nameOnly = name.empty() || type.empty() || type.back() == ':' || lowered(name) == "const"
                          || plainOf(declared) != Plain::None;
    if (nameOnly || std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
        type = declared;
        name = "arg" + std::to_string(place + 1);
    }
    std::string carried = TypeInLanguage(dictionary, type, language);
    if (carried.empty())
        carried = TypeInLanguage(dictionary, passedType(type, language), language);
    if (carried.empty())
        return {};
    return carried + " " + name;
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
                                                                  : TypeInLanguage(dictionary, returned, language);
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
