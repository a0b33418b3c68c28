#pragma once

#include <string>
#include <vector>

// The type definition of an Ada type attribute in this system's notation: the part of the
// declaration after "is", with the leading words "subtype", "private" and "limited private"
// telling the generator how to declare the type. Line ends are carriage returns.
//
// The reader fills the three pages of "Build Data Type" from a definition and the builder makes
// the text back from the page the user left active. The reader never looks past its text: a "("
// without its ")", a record without "end record" or a value longer than a cell holds stops it with
// the pages filled so far and `Complete` false (the dialog then shows message 2774).

enum class AdaTypePage { Simple, Record, Array };

// The radio choices of the Simple page and the privacy choices of the Record and Array pages.
enum class AdaSimpleKind { None, Subtype, New, Access, AccessAll, Private, LimitedPrivate };
enum class AdaPrivacy { None, Private, LimitedPrivate };

// A discriminant or component row: name, data type, default.
struct AdaRecordRow {
    std::string Name;
    std::string DataType;
    std::string Default;
    friend bool operator==(const AdaRecordRow &, const AdaRecordRow &) = default;
};

struct AdaIndexRow {
    std::string IndexType;
    std::string Range;
    friend bool operator==(const AdaIndexRow &, const AdaIndexRow &) = default;
};

struct AdaTypeDefinition {
    AdaTypePage Page = AdaTypePage::Simple;
    // Simple page
    AdaSimpleKind Kind = AdaSimpleKind::None;
    std::vector<std::string> Enumeration;
    std::string SubType;
    std::string Delta, Digits, Range, Mod;
    // Record page
    AdaPrivacy RecordPrivacy = AdaPrivacy::None;
    std::vector<AdaRecordRow> Discriminants;
    std::vector<AdaRecordRow> Components;
    // Array page
    AdaPrivacy ArrayPrivacy = AdaPrivacy::None;
    std::vector<AdaIndexRow> Indexes;
    std::string ElementType;
    bool Aliased = false;

    bool Complete = true;
};

// The longest text one cell or value field takes from a definition.
constexpr std::size_t kAdaCellLimit = 255;

// Reads a definition; `isPublic` false drops the private choices (a private type cannot declare
// itself private again).
AdaTypeDefinition ReadAdaTypeDefinition(const std::string &text, bool isPublic);
// Builds the text of the definition's page. Rows without a name (record) or without an index
// type and range (array) and empty enumeration cells are left out.
std::string BuildAdaTypeDefinition(const AdaTypeDefinition &definition);
