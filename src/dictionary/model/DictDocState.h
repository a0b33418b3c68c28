#pragma once

#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <string>

// One field of a custom-field template: a name of at most 10 characters and a size of 1 to 225.
struct DetailTemplateField {
    std::string FieldName;
    std::int16_t Size = 225;
};

// A custom-field template: 20 field slots (an empty name is an unused slot) and the entry kinds
// it applies to (0: none, and then it is not exported).
struct DetailTemplateType {
    std::array<DetailTemplateField, 20> Fields;
    std::int32_t Types = 0;
};

// A text template: its name (at most 40 characters; empty: unused) and the byte length of its
// text, which the document keeps beside the record.
struct TextTemplateType {
    std::string Name;
    std::int32_t UNUSED = 0;
    std::int32_t Len = 0;
};

constexpr int kDetailTemplateCount = 10;
constexpr int kDetailTemplateFields = 20;
constexpr int kTextTemplateCount = 100;
constexpr int kDictionaryColorCount = 35;
constexpr std::int16_t kDictionaryProgramVersion = 1300;

// The stored settings of every dictionary and requirement document: the entry tree's state, the
// options that the list, where-used, find, replace, import and verify commands remember, the
// templates and the default colours.
struct DictDocState {
    std::int16_t Ver = kDictionaryProgramVersion;
    std::int16_t XStdTextSize = 0;
    std::int16_t ListRange = 2;
    std::int16_t LevelsDeep = 50;
    std::int16_t XEntryListWidth = 273;
    std::int32_t MaxID = 10;
    std::int32_t StartID = 0;
    std::int32_t SelectionID = -1;
    std::int32_t NumberOfEntries = 0;
    std::int32_t ListTypes = 0x7FFFFFFF;
    SPoint PictReportScrollPosForMac{};
    SPoint TemplateScrollPosForMac{};
    SPoint TemplateViewSizeForMac{};
    SPoint XDictScrollPos{};
    SRect XDictWindRect{};
    SRect PictReportRectForMac{};
    SRect TemplateRectForMac{};
    bool CaseSensitive = false;
    bool isProtected = false;
    bool WholeMatch = true;
    bool MergeDialogs = false;
    bool ConfirmDeletes = true;
    bool UnsavedEntryWarning = false;
    bool CheckFormatOnly = false;
    bool AbortFirstError = false;
    bool UpdateDuplicates = false;
    bool ListDocRefs = true;
    bool SearchNameField = true;
    bool SearchComPosField = true;
    bool SearchDefinitionField = true;
    bool SearchReferencesField = true;
    bool PercentKeywordStyle = true;
    bool PasteTemplate = false;
    bool EntryGroup = false;
    bool ListContents = true;
    bool ImportFromDisk = false;
    bool ImportErrorsToDisk = false;
    bool ListEntriesToDisk = false;
    bool WhereUsedToDisk = false;
    bool VerifyToDisk = false;
    bool VerifyReferencesToDisk = false;
    bool ListByType = false;
    bool ListReplacements = false;
    bool ListAdditions = false;
    bool SaveHistory = false;
    bool MonitorStatus = true;
    bool AppendTemplate = false;
    bool EnableTemplates = false;
    bool ListTextTemplates = true;
    bool WriteCombinedDictionary = false;
    bool ListByNamespace = false;
    bool ShowProcessingMessages = false;
    bool ErrEntryUndefinedNamespace = false;
    bool ListTargetReferences = false;
    bool NamedSectionDialog = true;
    bool TreeStructure = false;
    bool EntryNameDialogOnNew = true;
    bool EntryNameDialogDefaults = true;
    bool IgnoreDuplicates = false;
    std::array<DetailTemplateType, kDetailTemplateCount> DetailTemplate{};
    std::array<TextTemplateType, kTextTemplateCount> TextTemplate{};
    std::array<SystemColor, kDictionaryColorCount> DefaultColors{};
    std::array<RGBColor, kDictionaryColorCount> MacDefaultColors{};
    std::string XStdTextFont;
    std::string ListFrom;
    std::string ListTo;
    std::string ListNamespacePrefix;
    bool DefaultImportNamespace = false;
    bool MapSQLSchemaNames = false;
    bool MergeAllDocuments = false;
    bool IgnoreKeywordNotFound = false;
    std::array<bool, 4> UnusedBoolean{};
    std::int16_t VerifyRange = 2;
    std::int16_t VerifyNamespace = 0;
    std::array<std::int16_t, 4> UnusedInt{};
    std::array<std::int32_t, 4> UnusedLongint{};
    std::string ImportNamespaceFrom;
    std::string ImportNamespaceTo;
    std::array<std::string, 3> UnusedKeyString;
};
