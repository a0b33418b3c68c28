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
// no such type. C++ has no text type: the generated header includes nothing that would declare one.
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
    {"String", "string", ""},              // Text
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
