#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The settings a data dictionary carries besides its document settings: its defaults (target
// language, verify switches, code and SQL generation), the root paths, the per-language code
// settings with their data types, and the SQL drop rules. The namespace table is NamespaceRec's.
// Texts are Windows-1252 bytes, each kept within the length its stored form can hold.

// The dictionary defaults. Fields not named in a comment are switches and choices of the verify
// reports, the code and SQL generators and the model generators, named as their XML keys.
struct DDDefaultsRec {
    std::int16_t Language = 0;
    // Two stored bytes no code reads; a new dictionary holds 1 and 0 there, and files keep theirs.
    std::int16_t Reserved = 0;
    std::int16_t NumberOfCodeFolders = 0;
    std::int16_t SQLNamesTruncate = 0;
    std::int16_t SuppressionLimit = 0;
    std::int16_t SQLTerminator = 0;
    std::int16_t SQLTriggerTerm = 0;
    std::int16_t SchemaPrefixOption = 0;
    std::int16_t SQLDialect = 0;
    std::int16_t SQLDelimitIdentifiers = 0;
    std::int16_t SeparateSubprogramGeneration = 0;
    std::int16_t DiagramWhitespace = 0;
    bool AutoRenameEntries = false;
    bool LeftJustifyComments = false;
    std::int32_t ErrTestTypes = 0;
    std::int32_t BrowseByType = 0;
    std::int32_t ErrCodeTypes = 0;
    std::int32_t ErrSpecTypes = 0;
    std::int32_t ErrDetailTypes = 0;
    std::int32_t ErrNoteTypes = 0;
    bool ErrUnusedEntry = false;
    bool ErrUndefinedEntryNameInComposition = false;
    bool ErrMismatchingObjectType = false;
    bool ErrEmptyDefinitionField = false;
    bool ErrRepeatingGroup = false;
    bool ErrNoIdentifier = false;
    bool ErrNoNonIdentifier = false;
    bool ErrUndefinedOperation = false;
    bool ErrUnreferencedOperation = false;
    bool ErrUnreferencedAttribute = false;
    bool PreferAttributeEntries = false;
    bool GenerateCodeSelected = false;
    bool GenerateCodeNewDoc = false;
    bool GenerateCodeReferences = false;
    bool ListEntriesInComposition = false;
    bool GenerateForwards = false;
    bool ExternDeclarations = false;
    bool VoidParameters = false;
    bool ErrEntryNoDetail = false;
    bool SQLIncludePK = false;
    bool SQLUsePhysicalNames = false;
    bool ErrEntryNoCode = false;
    bool ErrEntryNoSpec = false;
    bool ErrEntryNoNote = false;
    bool ErrSQLElementNoDescription = false;
    bool ErrSQLElementNoCode = false;
    bool InterfaceInBody = false;
    bool InheritedClass = false;
    bool IncludeInterfaces = false;
    bool InterfaceLollipops = false;
    bool StripNamespace = false;
    bool SuppressClass = false;
    bool ListNamespaces = false;
    bool EnhancedDataModel = false;
    bool SQLNamesUnderscoreBetweenWords = false;
    bool SQLNamesRemoveVowels = false;
    bool SQLNamesCapitalize = false;
    bool SQLNamesRegenerate = false;
    bool SQLIncludeFK = false;
    bool SQLIncludeAK = false;
    bool SQLAlterPK = false;
    bool SQLAlterFK = false;
    bool SQLAlterAK = false;
    bool SQLCommentOnTable = false;
    bool SQLCommentOnColumn = false;
    bool SQLIndexForPK = false;
    bool SQLIndexForAK = false;
    bool SQLIndexForPI = false;
    bool SQLIncludeTriggersStyle = false;
    bool GeneratePhysicalModels = false;
    bool OpenGeneratedCode = false;
    bool SQLIncludeDomains = false;
    bool SQLIncludeConstraints = false;
    bool SQLIncludeProcedures = false;
    bool SQLIncludeViews = false;
    bool SQLIncludeDescriptions = false;
    bool SQLIncludeTables = false;
    bool SQLPKFKConstraintNames = false;
    bool SQLDropTriggers = false;
    bool SQLDropDomains = false;
    bool SQLDropProcedures = false;
    bool SQLDropViews = false;
    bool SQLDropTables = false;
    bool SQLDropIndexes = false;
    bool SQLRegeneratePhysicalNames = false;
    bool SQLRegenerateDefaultViewSQL = false;
    bool SQLIncludeCharacters = false;
    bool SQLIncludePrivileges = false;
    bool SQLIncludeMiscStart = false;
    bool SQLIncludeMiscEnd = false;
    bool GenerateCodeKey = false;
    bool SQLIncludeCollations = false;
    bool SQLIncludeTranslations = false;
    bool SQLDropCharacters = false;
    bool SQLDropCollations = false;
    bool SQLDropTranslations = false;
    bool SQLIncludeAssertions = false;
    bool SQLDropAssertions = false;
    bool SQLShowDomainsInDataType = false;
    bool GenerateCodeByNamespace = false;
    bool SQLAlterConstraint = false;
    bool SQLDropMiscStarts = false;
    bool SQLDropMiscEnds = false;
    bool SQLDropPrivileges = false;
    bool SQLNames7BitAscii = false;
    bool ErrEntryNoTest = false;
    bool ShowDataTypesNoNamespace = false;
    bool ShowDataTypesMyNamespace = false;
    bool ShowDataTypesAllNamespace = false;
    bool ShowClassEntriesAsTypes = false;
    bool StripDiagramReferences = false;
    bool GenerateHardCR = false;
    bool SeparateOperationFiles = false;
    bool ReplaceTabsWithSpaces = false;
    std::string Directives;              // at most 100
    std::string SQLNamesTranslateFrom;   // at most 10
    std::string SQLNamesTranslateTo;     // at most 10
    std::string SQLProcedureTemplate;    // at most 225
    std::string SQLTriggerTemplate;      // at most 225
    std::string SQLElementShowNamespace; // at most 20
    std::string SQLGenDMShowNamespace;   // at most 20
    std::string GenCodeForNamespace;     // at most 20
    std::string SchemaPrefix;            // at most 20
    std::string SQLDropTableOption;      // at most 20
    std::string SQLDropViewOption;       // at most 20
    std::string SQLDropDomainOption;     // at most 20
    std::string SQLDropCollationOption;  // at most 20
    std::string SQLDropIndexOption;      // at most 20
    std::string SQLDropRoutineOption;    // at most 20
    std::string DataTypeShowNamespace;   // at most 20
    bool ShowNamespacePath = false;
    bool ConfirmCodeReplacement = false;

    friend bool operator==(const DDDefaultsRec &, const DDDefaultsRec &) = default;
};

// Three stored forms of one folder.
struct RootPathRec {
    std::string WindowsPath;   // at most 225
    std::string MacintoshPath; // at most 225
    std::string LinuxPath;     // at most 225

    bool IsEmpty() const { return WindowsPath.empty() && MacintoshPath.empty() && LinuxPath.empty(); }
    friend bool operator==(const RootPathRec &, const RootPathRec &) = default;
};

constexpr std::size_t kDataTypeSlots = 50;
constexpr std::size_t kDataTypeLength = 30;

// The code settings of one target language (codes 1 to 13).
struct LanguageSettingsRec {
    bool SameClassAndBodyFile = false;
    bool InsertOperationNotes = false;
    bool PromptForFile = false;
    bool PromptForFolder = false;
    bool OperationBlockStyle = false;
    bool FileHeader = false;
    bool FunctionHeader = false;
    bool FileFooter = false;
    bool OneClassPerFile = false;
    bool UseBrowse = false;
    std::string ClassFileSuffix; // at most 10
    std::string BodyFileSuffix;  // at most 10
    std::string KeyPrefix;       // at most 10: the comment that opens a generated code key
    std::string KeySuffix;       // at most 10: the comment that closes it
    std::string DesignToCodeDLL; // at most 31
    std::string CodeToDesignDLL; // at most 31
    bool CodeBtnBatch = false;
    bool AddInterfaceDeclarations = false;
    bool AddImplementationDeclarations = false;
    bool AddDescriptionComments = false;
    bool AddExternalComments = false;
    bool AddExternalDeclarations = false;
    bool AddInternalComments = false;
    bool AddInternalDeclarations = false;
    std::string FileHeaderName;     // at most 20
    std::string FunctionHeaderName; // at most 20
    std::string FileFooterName;     // at most 20
    std::string NotesTemplates;     // at most 101
    std::string AddNotesToCode;     // at most 101
    // The language's built-in data types, at most 30 characters each; an empty slot is unused.
    std::array<std::string, kDataTypeSlots> DataTypes;

    friend bool operator==(const LanguageSettingsRec &, const LanguageSettingsRec &) = default;
};

// A rule of the SQL generator: a statement beginning with the keywords is dropped by the
// statement ("$NAME$" standing for the object's name).
struct SQLDropRec {
    std::string MatchKeywords; // at most 40
    std::string DropStatement; // at most 100

    friend bool operator==(const SQLDropRec &, const SQLDropRec &) = default;
};

constexpr std::size_t kRootPathCount = 100;
constexpr std::size_t kLanguageCount = 13;
constexpr std::size_t kSQLDropCount = 50;
