// The factory values of a new data dictionary.
#include "dictionary/storage/NewDictionaryDefaults.h"

#include "app/core/DocumentFactory.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/Folders.h"
#include "runtime/draw/Palette.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

// Lines within the SQL template texts are parted by a lone carriage return, with no line feed.
constexpr char CR = '\r';

// One language's factory file and key settings, copied field by field into its LanguageSettingsRec
// by SetNewDocumentDefaults. The language code is not stored: it is the row's position plus one,
// so Java, third in the table, is code 3. Moving a row gives its values to another language, and a
// row left out at the end would leave null pointers in the texts.
struct LanguageRow {
    bool sameClassAndBodyFile;
    bool oneClassPerFile;
    bool useBrowse;
    const char *classFileSuffix;
    // Filled in even where sameClassAndBodyFile is true, and it may then still differ from the
    // class suffix: VisualBasic has .cls and .bas.
    const char *bodyFileSuffix;
    // Opens a comment in the language's own syntax. Where comments run to the end of the line the
    // suffix needs no closing sign, so SQL and Fortran have an empty one.
    const char *keyPrefix;
    const char *keySuffix;
};

// Language codes 1 to 13.
constexpr LanguageRow kLanguageRows[kLanguageCount] = {
    {false, false, true, ".h", ".cpp", "/* &", "& */"},              // C++
    {true, false, true, ".pas", ".pas", "{* &", "& *}"},             // Delphi
    {true, true, true, ".java", ".java", "/* &", "& */"},            // Java
    {true, true, true, ".php", ".php", "/* &", "& */"},              // PHP
    {true, true, true, ".cls", ".bas", "' &", "&"},                  // VisualBasic
    {true, true, false, ".1.ada", ".2.ada", "-- &", "&"},            // Ada
    {true, false, true, ".smalltalk", ".smalltalk", "/* &", "& */"}, // Smalltalk
    {true, false, false, ".sql", ".code", "-- ", ""},                // SQL
    {true, false, false, ".f", ".code", "! ", ""},                   // Fortran
    {true, false, false, ".b", ".code", "' &", "&"},                 // Basic
    {true, true, true, ".cs", ".cs", "/* &", "& */"},                // CSharp
    {false, true, true, ".h", ".cpp", "/* &", "& */"},               // (none)
    {true, true, true, ".rbcode", ".rbcode", "// &", "&"},           // REALbasic
};

// The factory data types of one language. Unlike LanguageRow it names its language by code,
// counted from 1, so rows may be left out or reordered. The order of the types within a row does
// matter: it becomes their slot order in DataTypes.
struct DataTypeRow {
    std::int16_t language;
    std::vector<const char *> types;
};

// Codes 4, 7, 10 and 12 have no row, so a new document's types for them stay as
// LanguageSettingsRec{} makes them. The vectors are built at program start, unlike the constexpr
// tables around them, so no static initialiser in another source file may rely on this table.
const std::vector<DataTypeRow> kDataTypes = {
    {1,
     {"void", "char", "short", "int", "long", "float", "double", "signed", "unsigned", "short int", "long int",
      "signed char", "unsigned char", "signed short", "unsigned short", "signed int", "unsigned int", "signed long",
      "unsigned long"}},
    {2, {"Integer",  "Cardinal", "ShortInt", "SmallInt", "Longint",  "Byte",        "Word",       "Char",
         "AnsiChar", "WideChar", "Boolean",  "ByteBool", "WordBool", "LongBool",    "Real",       "Single",
         "Double",   "Extended", "Comp",     "Currency", "String",   "ShortString", "AnsiString", "WideString"}},
    {3, {"void", "boolean", "byte", "short", "int", "long", "char", "float", "double", "innerclass", "innerinterface"}},
    {5, {"Variant", "Integer", "Long", "Single", "Double", "Currency", "String", "Byte", "Boolean", "Data", "Object"}},
    {6,
     {"Boolean", "Integer", "Natural", "Positive", "Float", "Character", "Wide_Character", "String", "Wide_String",
      "Duration"}},
    {8,
     {"INTEGER",
      "SMALLINT",
      "NUMERIC",
      "DEC(n,p)",
      "FLOAT",
      "REAL",
      "DOUBLE PRECISION",
      "BIT",
      "BIT VARYING",
      "BLOB",
      "CHAR(n)",
      "VARCHAR(n)",
      "NCHAR(n)",
      "NCHAR VARYING(n)",
      "CLOB(n)",
      "NCLOB(n)",
      "DATE",
      "TIME",
      "TIME WITH TIME ZONE",
      "TIMESTAMP",
      "TIMESTAMP WITH TIME ZONE",
      "INTERVAL",
      "BOOLEAN",
      "DATETIME",
      "DECIMAL",
      "NUMBER",
      "NUMBER(n)",
      "NUMBER(n,p)",
      "INTEGER(n)",
      "VARCHAR2(n)",
      "NVARCHAR2(n)",
      "BFILE",
      "LONG",
      "LONG RAW",
      "LONG VARCHAR",
      "RAW(n)",
      "LONG RAW",
      "MLSLABEL",
      "RAW MLSLABEL",
      "ROWID"}},
    {9, {"CHARACTER", "COMPLEX", "DIMENSION", "DOUBLE PRECISION", "INTEGER", "REAL"}},
    {11,
     {"void", "sbyte", "short", "int", "long", "byte", "ushort", "uint", "ulong", "char", "float", "double", "decimal",
      "bool", "object", "string", "innerclass", "innerstruct", "innerinterface"}},
    {13, {"Boolean", "Color", "Double", "Integer", "Single", "String", "Variant"}},
};

// A statement's opening words and the statement that drops what it created, with $NAME$ standing
// where the object's name goes.
struct DropRow {
    const char *match;
    const char *drop;
};

// The position here is the position in fSQLDrops. The array has exactly kSQLDropCount elements: a
// row too many does not compile, but a row too few does, and leaves null pointers that
// SetNewDocumentDefaults would copy as texts.
constexpr DropRow kDropRules[kSQLDropCount] = {
    {"CREATE CLUSTER", "DROP CLUSTER $NAME$ INCLUDING TABLES"},
    {"CREATE CONTEXT", "DROP CONTEXT $NAME$"},
    {"CREATE OR REPLACE CONTEXT", "DROP CONTEXT $NAME$"},
    {"CREATE DATABASE LINK", "DROP DATABASE LINK $NAME$"},
    {"CREATE SHARED DATABASE LINK", "DROP DATABASE LINK $NAME$"},
    {"CREATE PUBLIC DATABASE LINK", "DROP DATABASE LINK $NAME$"},
    {"CREATE SHARED PUBLIC DATABASE LINK", "DROP DATABASE LINK $NAME$"},
    {"CREATE DIMENSION", "DROP DIMENSION $NAME$"},
    {"CREATE FORCE DIMENSION", "DROP DIMENSION $NAME$"},
    {"CREATE NOFORCE DIMENSION", "DROP DIMENSION $NAME$"},
    {"CREATE DIRECTORY", "DROP DIRECTORY $NAME$"},
    {"CREATE OR REPLACE DIRECTORY", "DROP DIRECTORY $NAME$"},
    {"CREATE INDEXTYPE", "DROP INDEXTYPE $NAME$ FORCE"},
    {"JAVA SOURCE", "DROP JAVA SOURCE $NAME$"},
    {"JAVA CLASS", "DROP JAVA CLASS $NAME$"},
    {"JAVA RESOURCE", "DROP JAVA RESOURCE $NAME$"},
    {"CREATE LIBRARY", "DROP LIBRARY $NAME$"},
    {"CREATE OR REPLACE LIBRARY", "DROP LIBRARY $NAME$"},
    {"CREATE OPERATOR", "DROP OPERATOR $NAME$"},
    {"CREATE OR REPLACE OPERATOR", "DROP OPERATOR $NAME$"},
    {"CREATE OUTLINE", "DROP OUTLINE $NAME$"},
    {"CREATE OR REPLACE OUTLINE", "DROP OUTLINE $NAME$"},
    {"CREATE PROFILE", "DROP PROFILE $NAME$"},
    {"CREATE OR REPLACE PROFILE", "DROP PROFILE $NAME$"},
    {"CREATE ROLLBACK SEGMENT", "DROP ROLLBACK SEGMENT $NAME$"},
    {"CREATE PUBLIC ROLLBACK SEGMENT", "DROP ROLLBACK SEGMENT $NAME$"},
    {"CREATE SEQUENCE", "DROP SEQUENCE $NAME$"},
    {"CREATE SYNONYM", "DROP SYNONYM $NAME$"},
    {"CREATE PUBLIC SYNONYM", "DROP PUBLIC SYNONYM $NAME$"},
    {"CREATE TEMPORARY TABLESPACE", "DROP TABLESPACE $NAME$ INCLUDING CONTENTS"},
    {"CREATE TYPE BODY", "DROP TYPE BODY $NAME$"},
    {"CREATE OR REPLACE TYPE BODY", "DROP TYPE BODY $NAME$"},
    {"CREATE TYPE", "DROP TYPE $NAME$"},
    {"CREATE OR REPLACE TYPE", "DROP TYPE $NAME$"},
    {"CREATE ORDERING FOR", "DROP ORDERING FOR $NAME$"},
    {"CREATE TRANSFORM FOR", "DROP TRANSFORM FOR $NAME$"},
    {"CREATE MODULE", "DROP MODULE $NAME$ RESTRICT"},
    {"CREATE SCHEMA", "DROP SCHEMA $NAME$ RESTRICT"},
    {"CREATE EXCEPTION", "DROP EXCEPTION $NAME$"},
    {"CREATE ALIAS", "DROP ALIAS $NAME$"},
    {"CREATE BUFFERPOOL", "DROP BUFFERPOOL $NAME$"},
    {"CREATE DISTINCT TYPE", "DROP DISTINCT TYPE $NAME$"},
    {"CREATE EVENT MONITOR", "DROP EVENT MONITOR $NAME$"},
    {"CREATE FUNCTION MAPPING", "DROP FUNCTION MAPPING $NAME$"},
    {"CREATE NICKNAME", "DROP NICKNAME $NAME$"},
    {"CREATE NODEGROUP", "DROP NODEGROUP $NAME$"},
    {"CREATE SERVER", "DROP SERVER $NAME$"},
    {"CREATE TYPE MAPPING", "DROP TYPE MAPPING $NAME$"},
    {"CREATE WRAPPER", "DROP WRAPPER $NAME$"},
    {"CREATE EXTERNLOGIN", "DROP EXTERNLOGIN $NAME$"},
};

// Default colours set from the shared palette: (colour number, palette index).
constexpr std::pair<int, int> kPaletteColours[] = {{3, 6}, {6, 14}, {14, 2}, {15, 10}, {26, 5}, {27, 3}};

// Cuts at a byte count, without regard to characters of several bytes; a text within the length
// comes back unchanged.
std::string cutToLength(std::string text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

// Fills the options record in three steps: back to its own defaults, then the numbers, then the
// flags and texts. An option that is not named here keeps the value DDDefaultsRec{} gives it.
void setDefaults(DDDefaultsRec &d)
{
    d = DDDefaultsRec{};
    // Code 1 is the first row of kLanguageRows, C++.
    d.Language = 1;
    d.Reserved = 1; // the stored bytes 1 and 0
    d.SQLNamesTruncate = 20;
    d.SuppressionLimit = 4;
    d.SQLTerminator = 1;
    d.SchemaPrefixOption = 1;
    d.DiagramWhitespace = 40;
    d.BrowseByType = static_cast<std::int32_t>(entrykind::ClassLike);
    // A list of addresses, so that one loop switches on every option that starts true. A new
    // option that should start true has to be added here; one that should start as the record's
    // own default needs nothing.
    for (bool *flag : {&d.ErrUnusedEntry,
                       &d.ErrUndefinedEntryNameInComposition,
                       &d.ErrMismatchingObjectType,
                       &d.ErrUndefinedOperation,
                       &d.ErrUnreferencedOperation,
                       &d.ErrUnreferencedAttribute,
                       &d.PreferAttributeEntries,
                       &d.GenerateCodeNewDoc,
                       &d.GenerateCodeReferences,
                       &d.GenerateCodeKey,
                       &d.SQLIncludePK,
                       &d.SQLUsePhysicalNames,
                       &d.InheritedClass,
                       &d.IncludeInterfaces,
                       &d.StripNamespace,
                       &d.SuppressClass,
                       &d.ListNamespaces,
                       &d.EnhancedDataModel,
                       &d.SQLNamesCapitalize,
                       &d.SQLIncludeFK,
                       &d.SQLIncludeAK,
                       &d.OpenGeneratedCode,
                       &d.SQLIncludeConstraints,
                       &d.SQLIncludeTables,
                       &d.SQLPKFKConstraintNames,
                       &d.ShowDataTypesNoNamespace,
                       &d.ShowDataTypesMyNamespace,
                       &d.SeparateOperationFiles,
                       &d.ReplaceTabsWithSpaces,
                       &d.ShowNamespacePath})
        *flag = true;
    // The limit of 225 does not bite with the present text, which has 58 characters: 47 in the
    // first line, then three carriage returns, BEGIN and END. It matters once the template is made
    // longer.
    d.SQLProcedureTemplate = cutToLength(std::string("CREATE PROCEDURE $NAME$(<arg> in out <type>) AS") + CR + "BEGIN"
                                             + CR + CR + "END",
                                         225);
    d.SQLTriggerTemplate = cutToLength(std::string("BEGIN") + CR + CR + "END", 225);
    for (std::string *text :
         {&d.SQLElementShowNamespace, &d.SQLGenDMShowNamespace, &d.GenCodeForNamespace, &d.DataTypeShowNamespace})
        *text = "All Namespaces";
}

} // namespace

// Puts "/MyProject" behind the program's folder and returns the path only when it can be stored
// whole. The result is empty when the folder cannot be recorded or when the joined path is longer
// than kNamespacePathLength, so callers must accept an empty path; SetNewDocumentDefaults then
// leaves the root namespace without a folder.
std::string DefaultRootCodeFolder()
{
    // The namespace field records the folder whole or not at all: a folder cut short is another one.
    const std::optional<std::string> folder =
        FolderOfPath(platform::FilePath::fromQString(ProgramFilePath())).recorded();
    if (!folder)
        return {};
    // In the folder's own case: lowered, it names another folder wherever case counts.
    const std::string root = *folder + "/" + "MyProject";
    return root.size() <= kNamespacePathLength ? root : std::string();
}

// Writes each row's types into the language's slots from 0 up. Slots past the end of a row are not
// cleared, so on a document in use older types can remain there; SetNewDocumentDefaults empties
// the records first. A row must not hold more types than DataTypes has slots; SQL's is the
// longest, with 40.
void TDataDoc::SetDefaultDataTypes()
{
    for (const DataTypeRow &row : kDataTypes) {
        LanguageSettingsRec *language = LanguageSettings(row.language);
        std::size_t slot = 0;
        for (const char *type : row.types)
            language->DataTypes[slot++] = type;
    }
}

// Brings the whole document to its factory state: options, namespaces, root paths, language
// settings, SQL drop rules and colours. Most parts are replaced by fresh records before single
// fields are set, so values from an earlier state do not survive in them.
void TDataDoc::SetNewDocumentDefaults()
{
    AdaPredefinedPackage = "Predefined Ada Types";
    AdaValidationPending = true;

    setDefaults(fDefaults);

    fNamespaces.assign(kNamespaceRecordCount, NamespaceRec{});
    // Starts at 1 because record 0 is the root namespace, which gets its own values below and must
    // not be marked NoCode here.
    for (std::size_t i = 1; i < kNamespaceRecordCount; ++i) {
        fNamespaces[i].NoCode = true;
        fNamespaces[i].VisibleEntries = true;
    }
    // The reference stays valid only while fNamespaces is not resized, so the assign above has to
    // come first.
    NamespaceRec &root = fNamespaces[0];
    root.Name = "base";
    root.WindowsPath = DefaultRootCodeFolder();
    root.Generate = true;

    fRootPaths.fill(RootPathRec{});

    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        const LanguageRow &row = kLanguageRows[i];
        LanguageSettingsRec &language = fLanguages[i];
        // Empties the data types too, which is why SetDefaultDataTypes may run only after this
        // loop.
        language = LanguageSettingsRec{};
        language.SameClassAndBodyFile = row.sameClassAndBodyFile;
        language.OneClassPerFile = row.oneClassPerFile;
        language.UseBrowse = row.useBrowse;
        language.ClassFileSuffix = row.classFileSuffix;
        language.BodyFileSuffix = row.bodyFileSuffix;
        language.KeyPrefix = row.keyPrefix;
        language.KeySuffix = row.keySuffix;
        language.DesignToCodeDLL = "DesignToCode.DLL";
        language.CodeToDesignDLL = "CodeToDesign.DLL";
    }
    SetDefaultDataTypes();

    // The match and drop texts keep their table order, rule for rule.
    for (std::size_t i = 0; i < kSQLDropCount; ++i)
        fSQLDrops[i] = {kDropRules[i].match, kDropRules[i].drop};

    SetInfoDefaults();
    // Colour numbers count from 1 and the array from 0: the pair {3, 6} puts PaletteColor(6) into
    // DefaultColors[2]. Colours not listed are left alone here.
    for (const auto &[colour, palette] : kPaletteColours)
        fState.DefaultColors[static_cast<std::size_t>(colour - 1)] = PaletteColor(palette);
}

// Builds the document, gives it its factory values and hands ownership to the caller. Only the
// team kind yields "TDIC"; any other value of kind yields an own dictionary, "MDIC", so the caller
// must have chosen the kind rightly. The source document is not used.
std::unique_ptr<TDocument> MakeDataDictionary(TDocument * /*source*/, std::int16_t kind)
{
    const bool team = kind == DocumentKind::TeamDictionary;
    auto document = std::make_unique<TDataDoc>(team ? "TDIC" : "MDIC");
    document->SetNewDocumentDefaults();
    document->IDocument();
    // The framework made a free slot current before asking; the dictionary takes it, so that the
    // choice of the current dictionary reads its references. (All ten taken: it is never current.)
    document->InitDocRef();
    // Comes last, so the hook receives a dictionary that already has its defaults and its
    // reference slot. Without a registered hook the team dictionary is returned all the same, just
    // with nothing attached.
    if (team && DictionaryTeamHooks.AttachTeam.Available())
        DictionaryTeamHooks.AttachTeam(*document);
    return document;
}
