// The data dictionary's defaults in its XML form: the "DDDefaults" keys, the four tables
// ("Namespaces", "RootPaths", "Languages", "SQLDrops") and the verify switches by message number.
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/EntryRecord.h"
#include "platform/CharacterReferences.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Reported through LastError for an element that has no place in its table. It marks the read but
// does not end it: the table readers skip the element or leave that one table, and the rest is
// still read.
constexpr MessageNumber kUnexpectedXMLData = 2743;

// Texts are cut to their fields, never inside a letter's reference; names and folders are not cut.
std::string cut(const std::string &text, std::size_t length)
{
    return platform::cutCp1252(text, length);
}

// Element children only (character data between them is no child of the tables).
const TXMLNode *nextElement(const TXMLNode &parent, std::int32_t &position)
{
    // The caller owns position, starts it at 0 and passes the same variable until null comes back.
    // Nested loops therefore need a cursor of their own. A CDATA node is returned like an element,
    // so it takes up a place in a table too.
    TXMLNode *child = nullptr;
    while (parent.IterateChildren(position, child)) {
        if (child && (child->fNodeType == kXmlElement || child->fNodeType == kXmlCDATA))
            return child;
    }
    return nullptr;
}

// Tells which type the untyped field pointer is cast back to: std::int16_t, std::int32_t, bool or
// std::string, in this order.
enum KeyKind { Int16, Int32, Bool, Text };

// One row serves both directions, as the writer and the reader go through the same table. The kind
// must agree with the field's declared type, because the casts from void pointer are not checked
// by the compiler.
struct DefaultsKey {
    const char *name;
    KeyKind kind;
    // Takes the record as an argument, so the shared table is tied to no particular document.
    void *(*field)(DDDefaultsRec &);
    // The length a text is cut to when read; the writer does not use it. A Text row has to state
    // one, while the number and switch rows leave it at 0.
    std::size_t capacity = 0;
};

// The lambda captures nothing and so converts to the plain function pointer in DefaultsKey. The
// field's type is lost on the way, which is why each row names its kind next to it.
#define QV_FIELD(f) [](DDDefaultsRec &r) -> void * { return &r.f; }

// The keys in the order they are written.
const std::vector<DefaultsKey> &defaultsKeys()
{
    // Built on the first call and not changed afterwards, so the pointers to its rows that
    // findDefaultsKey stores stay valid. A new setting needs one row here to be both written and
    // read.
    static const std::vector<DefaultsKey> keys = {
        {"Language", Int16, QV_FIELD(Language)},
        {"NumberOfCodeFolders", Int16, QV_FIELD(NumberOfCodeFolders)},
        {"SQLNamesTruncate", Int16, QV_FIELD(SQLNamesTruncate)},
        {"SuppressionLimit", Int16, QV_FIELD(SuppressionLimit)},
        {"DiagramWhitespace", Int16, QV_FIELD(DiagramWhitespace)},
        {"SQLTerminator", Int16, QV_FIELD(SQLTerminator)},
        {"SQLTriggerTerm", Int16, QV_FIELD(SQLTriggerTerm)},
        {"SchemaPrefixOption", Int16, QV_FIELD(SchemaPrefixOption)},
        {"SQLDialect", Int16, QV_FIELD(SQLDialect)},
        {"SQLDelimitIdentifiers", Int16, QV_FIELD(SQLDelimitIdentifiers)},
        {"BrowseByType", Int32, QV_FIELD(BrowseByType)},
        {"ErrCodeTypes", Int32, QV_FIELD(ErrCodeTypes)},
        {"ErrSpecTypes", Int32, QV_FIELD(ErrSpecTypes)},
        {"ErrTestTypes", Int32, QV_FIELD(ErrTestTypes)},
        {"ErrDetailTypes", Int32, QV_FIELD(ErrDetailTypes)},
        {"ErrNoteTypes", Int32, QV_FIELD(ErrNoteTypes)},
        {"SeparateSubprogramGeneration", Int16, QV_FIELD(SeparateSubprogramGeneration)},
        {"ErrUnusedEntry", Bool, QV_FIELD(ErrUnusedEntry)},
        {"ErrUndefinedEntryNameInComposition", Bool, QV_FIELD(ErrUndefinedEntryNameInComposition)},
        {"ErrMismatchingObjectType", Bool, QV_FIELD(ErrMismatchingObjectType)},
        {"ErrEmptyDefinitionField", Bool, QV_FIELD(ErrEmptyDefinitionField)},
        {"ErrRepeatingGroup", Bool, QV_FIELD(ErrRepeatingGroup)},
        {"ErrNoIdentifier", Bool, QV_FIELD(ErrNoIdentifier)},
        {"ErrNoNonIdentifier", Bool, QV_FIELD(ErrNoNonIdentifier)},
        {"ErrUndefinedOperation", Bool, QV_FIELD(ErrUndefinedOperation)},
        {"ErrUnreferencedOperation", Bool, QV_FIELD(ErrUnreferencedOperation)},
        {"ErrUnreferencedAttribute", Bool, QV_FIELD(ErrUnreferencedAttribute)},
        {"PreferAttributeEntries", Bool, QV_FIELD(PreferAttributeEntries)},
        {"GenerateCodeSelected", Bool, QV_FIELD(GenerateCodeSelected)},
        {"GenerateCodeNewDoc", Bool, QV_FIELD(GenerateCodeNewDoc)},
        {"GenerateCodeReferences", Bool, QV_FIELD(GenerateCodeReferences)},
        {"GenerateCodeKey", Bool, QV_FIELD(GenerateCodeKey)},
        {"ListEntriesInComposition", Bool, QV_FIELD(ListEntriesInComposition)},
        {"StripDiagramReferences", Bool, QV_FIELD(StripDiagramReferences)},
        {"GenerateHardCR", Bool, QV_FIELD(GenerateHardCR)},
        {"ReplaceTabsWithSpaces", Bool, QV_FIELD(ReplaceTabsWithSpaces)},
        {"ShowNamespacePath", Bool, QV_FIELD(ShowNamespacePath)},
        {"SeparateOperationFiles", Bool, QV_FIELD(SeparateOperationFiles)},
        {"GenerateForwards", Bool, QV_FIELD(GenerateForwards)},
        {"ExternDeclarations", Bool, QV_FIELD(ExternDeclarations)},
        {"VoidParameters", Bool, QV_FIELD(VoidParameters)},
        {"ErrEntryNoDetail", Bool, QV_FIELD(ErrEntryNoDetail)},
        {"SQLIncludePK", Bool, QV_FIELD(SQLIncludePK)},
        {"SQLUsePhysicalNames", Bool, QV_FIELD(SQLUsePhysicalNames)},
        {"ErrEntryNoCode", Bool, QV_FIELD(ErrEntryNoCode)},
        {"ErrEntryNoSpec", Bool, QV_FIELD(ErrEntryNoSpec)},
        {"ErrEntryNoTest", Bool, QV_FIELD(ErrEntryNoTest)},
        {"ErrEntryNoNote", Bool, QV_FIELD(ErrEntryNoNote)},
        {"ErrSQLElementNoDescription", Bool, QV_FIELD(ErrSQLElementNoDescription)},
        {"ErrSQLElementNoCode", Bool, QV_FIELD(ErrSQLElementNoCode)},
        {"InheritedClass", Bool, QV_FIELD(InheritedClass)},
        {"IncludeInterfaces", Bool, QV_FIELD(IncludeInterfaces)},
        {"InterfaceLollipops", Bool, QV_FIELD(InterfaceLollipops)},
        {"StripNamespace", Bool, QV_FIELD(StripNamespace)},
        {"SuppressClass", Bool, QV_FIELD(SuppressClass)},
        {"ListNamespaces", Bool, QV_FIELD(ListNamespaces)},
        {"EnhancedDataModel", Bool, QV_FIELD(EnhancedDataModel)},
        {"SQLNamesUnderscoreBetweenWords", Bool, QV_FIELD(SQLNamesUnderscoreBetweenWords)},
        {"SQLNamesRemoveVowels", Bool, QV_FIELD(SQLNamesRemoveVowels)},
        {"SQLNamesCapitalize", Bool, QV_FIELD(SQLNamesCapitalize)},
        {"SQLNamesRegenerate", Bool, QV_FIELD(SQLNamesRegenerate)},
        {"SQLIncludeFK", Bool, QV_FIELD(SQLIncludeFK)},
        {"SQLIncludeAK", Bool, QV_FIELD(SQLIncludeAK)},
        {"SQLAlterPK", Bool, QV_FIELD(SQLAlterPK)},
        {"SQLAlterFK", Bool, QV_FIELD(SQLAlterFK)},
        {"SQLAlterAK", Bool, QV_FIELD(SQLAlterAK)},
        {"SQLCommentOnTable", Bool, QV_FIELD(SQLCommentOnTable)},
        {"SQLCommentOnColumn", Bool, QV_FIELD(SQLCommentOnColumn)},
        {"SQLIndexForPK", Bool, QV_FIELD(SQLIndexForPK)},
        {"SQLIndexForAK", Bool, QV_FIELD(SQLIndexForAK)},
        {"SQLIndexForPI", Bool, QV_FIELD(SQLIndexForPI)},
        {"SQLIncludeTriggersStyle", Bool, QV_FIELD(SQLIncludeTriggersStyle)},
        {"GeneratePhysicalModels", Bool, QV_FIELD(GeneratePhysicalModels)},
        {"OpenGeneratedCode", Bool, QV_FIELD(OpenGeneratedCode)},
        {"ConfirmCodeReplacement", Bool, QV_FIELD(ConfirmCodeReplacement)},
        {"SQLIncludeDomains", Bool, QV_FIELD(SQLIncludeDomains)},
        {"SQLIncludeConstraints", Bool, QV_FIELD(SQLIncludeConstraints)},
        {"SQLIncludeProcedures", Bool, QV_FIELD(SQLIncludeProcedures)},
        {"SQLIncludeViews", Bool, QV_FIELD(SQLIncludeViews)},
        {"SQLIncludeDescriptions", Bool, QV_FIELD(SQLIncludeDescriptions)},
        {"SQLIncludeTables", Bool, QV_FIELD(SQLIncludeTables)},
        {"SQLPKFKConstraintNames", Bool, QV_FIELD(SQLPKFKConstraintNames)},
        {"SQLDropTriggers", Bool, QV_FIELD(SQLDropTriggers)},
        {"SQLDropDomains", Bool, QV_FIELD(SQLDropDomains)},
        {"SQLDropProcedures", Bool, QV_FIELD(SQLDropProcedures)},
        {"SQLDropViews", Bool, QV_FIELD(SQLDropViews)},
        {"SQLDropTables", Bool, QV_FIELD(SQLDropTables)},
        {"SQLDropIndexes", Bool, QV_FIELD(SQLDropIndexes)},
        {"SQLRegeneratePhysicalNames", Bool, QV_FIELD(SQLRegeneratePhysicalNames)},
        {"SQLRegenerateDefaultViewSQL", Bool, QV_FIELD(SQLRegenerateDefaultViewSQL)},
        {"SQLIncludeCharacters", Bool, QV_FIELD(SQLIncludeCharacters)},
        {"SQLIncludePrivileges", Bool, QV_FIELD(SQLIncludePrivileges)},
        {"SQLIncludeMiscStart", Bool, QV_FIELD(SQLIncludeMiscStart)},
        {"SQLIncludeMiscEnd", Bool, QV_FIELD(SQLIncludeMiscEnd)},
        {"SQLIncludeCollations", Bool, QV_FIELD(SQLIncludeCollations)},
        {"SQLIncludeTranslations", Bool, QV_FIELD(SQLIncludeTranslations)},
        {"SQLDropCharacters", Bool, QV_FIELD(SQLDropCharacters)},
        {"SQLDropCollations", Bool, QV_FIELD(SQLDropCollations)},
        {"SQLDropTranslations", Bool, QV_FIELD(SQLDropTranslations)},
        {"SQLIncludeAssertions", Bool, QV_FIELD(SQLIncludeAssertions)},
        {"SQLDropAssertions", Bool, QV_FIELD(SQLDropAssertions)},
        {"SQLShowDomainsInDataType", Bool, QV_FIELD(SQLShowDomainsInDataType)},
        {"ShowDataTypesNoNamespace", Bool, QV_FIELD(ShowDataTypesNoNamespace)},
        {"ShowDataTypesMyNamespace", Bool, QV_FIELD(ShowDataTypesMyNamespace)},
        {"ShowDataTypesAllNamespace", Bool, QV_FIELD(ShowDataTypesAllNamespace)},
        {"ShowClassEntriesAsTypes", Bool, QV_FIELD(ShowClassEntriesAsTypes)},
        {"GenerateCodeByNamespace", Bool, QV_FIELD(GenerateCodeByNamespace)},
        {"SQLAlterConstraint", Bool, QV_FIELD(SQLAlterConstraint)},
        {"SQLDropMiscStarts", Bool, QV_FIELD(SQLDropMiscStarts)},
        {"SQLDropMiscEnds", Bool, QV_FIELD(SQLDropMiscEnds)},
        {"SQLDropPrivileges", Bool, QV_FIELD(SQLDropPrivileges)},
        {"SQLNames7BitAscii", Bool, QV_FIELD(SQLNames7BitAscii)},
        {"LeftJustifyComments", Bool, QV_FIELD(LeftJustifyComments)},
        {"AutoRenameEntries", Bool, QV_FIELD(AutoRenameEntries)},
        {"Directives", Text, QV_FIELD(Directives), 100},
        {"SQLNamesTranslateFrom", Text, QV_FIELD(SQLNamesTranslateFrom), 10},
        {"SQLNamesTranslateTo", Text, QV_FIELD(SQLNamesTranslateTo), 10},
        {"SQLProcedureTemplate", Text, QV_FIELD(SQLProcedureTemplate), 225},
        {"SQLTriggerTemplate", Text, QV_FIELD(SQLTriggerTemplate), 225},
        {"SQLElementShowNamespace", Text, QV_FIELD(SQLElementShowNamespace), 20},
        {"SQLGenDMShowNamespace", Text, QV_FIELD(SQLGenDMShowNamespace), 20},
        {"GenCodeForNamespace", Text, QV_FIELD(GenCodeForNamespace), 20},
        {"SchemaPrefix", Text, QV_FIELD(SchemaPrefix), 20},
        {"SQLDropTableOption", Text, QV_FIELD(SQLDropTableOption), 20},
        {"SQLDropViewOption", Text, QV_FIELD(SQLDropViewOption), 20},
        {"SQLDropDomainOption", Text, QV_FIELD(SQLDropDomainOption), 20},
        {"SQLDropCollationOption", Text, QV_FIELD(SQLDropCollationOption), 20},
        {"SQLDropIndexOption", Text, QV_FIELD(SQLDropIndexOption), 20},
        {"SQLDropRoutineOption", Text, QV_FIELD(SQLDropRoutineOption), 20},
        {"DataTypeShowNamespace", Text, QV_FIELD(DataTypeShowNamespace), 20},
    };
    return keys;
}

// Read, not written: an older option of the code generators.
const DefaultsKey kInterfaceInBody{"InterfaceInBody", Bool, QV_FIELD(InterfaceInBody)};

#undef QV_FIELD

// Null means that the name is no key of the defaults record, which the reader takes as a sign to
// try the document's information keys.
const DefaultsKey *findDefaultsKey(std::string_view name)
{
    // Filled once, on the first lookup. The string views refer to literals and the pointers to
    // rows of static tables, so nothing in the map outlives what it refers to.
    static const std::unordered_map<std::string_view, const DefaultsKey *> byName = [] {
        std::unordered_map<std::string_view, const DefaultsKey *> map;
        for (const DefaultsKey &key : defaultsKeys())
            map.emplace(key.name, &key);
        // The read-only key is added here and not to defaultsKeys, because a row there would also
        // be written.
        map.emplace(kInterfaceInBody.name, &kInterfaceInBody);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// The "Title" attribute of each language's element; language 12 has none.
constexpr const char *kLanguageTitles[kLanguageCount] = {"C++",    "Delphi",    "Java",     "PHP",     "VisualBasic",
                                                         "Ada",    "Smalltalk", "SQL",      "Fortran", "Basic",
                                                         "CSharp", nullptr,     "REALbasic"};

// The switches and texts of a language's element, in the order they are written.
struct LanguageKey {
    // The element name in the file, compared with exact case when a language is read.
    const char *name;
    // Each row sets either this or text and leaves the other null. Both the writer and the reader
    // test flag first and use text without a further check, so a row with neither would
    // dereference a null member pointer.
    bool LanguageSettingsRec::*flag;
    std::string LanguageSettingsRec::*text;
    // The length a text is cut to on reading. It has no meaning for a switch, whose row holds 0.
    std::size_t capacity;
};

const std::vector<LanguageKey> &languageKeys()
{
    using L = LanguageSettingsRec;
    // Member pointers let one table serve the settings of each language. The order matters to the
    // written file only, since the reader looks the names up.
    static const std::vector<LanguageKey> keys = {
        {"SameClassAndBodyFile", &L::SameClassAndBodyFile, nullptr, 0},
        {"InsertOperationNotes", &L::InsertOperationNotes, nullptr, 0},
        {"FileHeader", &L::FileHeader, nullptr, 0},
        {"FunctionHeader", &L::FunctionHeader, nullptr, 0},
        {"FileFooter", &L::FileFooter, nullptr, 0},
        {"OneClassPerFile", &L::OneClassPerFile, nullptr, 0},
        {"PromptForFile", &L::PromptForFile, nullptr, 0},
        {"PromptForFolder", &L::PromptForFolder, nullptr, 0},
        {"OperationBlockStyle", &L::OperationBlockStyle, nullptr, 0},
        {"UseBrowse", &L::UseBrowse, nullptr, 0},
        {"ClassFileSuffix", nullptr, &L::ClassFileSuffix, 10},
        {"BodyFileSuffix", nullptr, &L::BodyFileSuffix, 10},
        {"KeyPrefix", nullptr, &L::KeyPrefix, 10},
        {"KeySuffix", nullptr, &L::KeySuffix, 10},
        {"FileHeaderName", nullptr, &L::FileHeaderName, 20},
        {"FunctionHeaderName", nullptr, &L::FunctionHeaderName, 20},
        {"FileFooterName", nullptr, &L::FileFooterName, 20},
        {"NotesTemplates", nullptr, &L::NotesTemplates, 101},
        {"AddNotesToCode", nullptr, &L::AddNotesToCode, 101},
        {"CodeBtnBatch", &L::CodeBtnBatch, nullptr, 0},
        {"AddInterfaceDeclarations", &L::AddInterfaceDeclarations, nullptr, 0},
        {"AddImplementationDeclarations", &L::AddImplementationDeclarations, nullptr, 0},
        {"AddDescriptionComments", &L::AddDescriptionComments, nullptr, 0},
        {"AddExternalComments", &L::AddExternalComments, nullptr, 0},
        {"AddExternalDeclarations", &L::AddExternalDeclarations, nullptr, 0},
        {"AddInternalComments", &L::AddInternalComments, nullptr, 0},
        {"AddInternalDeclarations", &L::AddInternalDeclarations, nullptr, 0},
    };
    return keys;
}

// Takes the record as non-const only because the field accessors do; the values are read and not
// changed.
void writeDefaultsKeys(TXMLNode &element, DDDefaultsRec &record)
{
    for (const DefaultsKey &key : defaultsKeys()) {
        void *field = key.field(record);
        // The kind picks the cast, and with it the form of the value. Both integer kinds go
        // through the same writer call, but the pointer must first be read at its true width.
        switch (key.kind) {
        case Int16:
            element.CreateChildNodeNameIntValue(key.name, *static_cast<std::int16_t *>(field));
            break;
        case Int32:
            element.CreateChildNodeNameIntValue(key.name, *static_cast<std::int32_t *>(field));
            break;
        case Bool:
            element.CreateChildNodeNameBoolValue(key.name, *static_cast<bool *>(field));
            break;
        case Text: {
            // Written at full length: the capacity of the row is applied on reading only.
            const std::string &text = *static_cast<std::string *>(field);
            // The two SQL templates keep their lines apart in the file as CR LF.
            const bool lines = std::string_view(key.name) == "SQLProcedureTemplate"
                               || std::string_view(key.name) == "SQLTriggerTemplate";
            element.CreateChildNodeNameValue(key.name, lines ? TextToCRLF(text) : text);
            break;
        }
        }
    }
}

// Overwrites one field and leaves the others alone, so a key missing from the file keeps the value
// the record already had, and of a repeated key the last one counts.
void readDefaultsKey(const DefaultsKey &key, const TXMLNode &node, DDDefaultsRec &record)
{
    void *field = key.field(record);
    switch (key.kind) {
    case Int16:
        *static_cast<std::int16_t *>(field) = node.GetSmallIntValue();
        break;
    case Int32:
        *static_cast<std::int32_t *>(field) = node.GetLongIntValue();
        break;
    case Bool:
        *static_cast<bool *>(field) = node.GetBoolValue();
        break;
    // Line ends are converted before the cut, so a line break counts as one character and not as
    // two toward the 225 that a template may have.
    case Text: {
        // The two SQL templates come back with the CR line ends they are kept with.
        const bool lines = std::string_view(key.name) == "SQLProcedureTemplate"
                           || std::string_view(key.name) == "SQLTriggerTemplate";
        *static_cast<std::string *>(field) = cut(lines ? TextToCR(node.GetValue()) : node.GetValue(), key.capacity);
        break;
    }
    }
}

// The last record worth writing: named namespaces and non-empty root paths keep their record
// numbers only when the unnamed or empty ones before them are written too.
std::size_t lastNamedNamespace(const std::vector<NamespaceRec> &table, std::size_t limit)
{
    // Holds a count and not an index, so 0 means that no record is named. For the names "", "A",
    // "", "B", "" the result is 4: the empty records before "B" are counted and the one after it
    // is not.
    std::size_t last = 0;
    for (std::size_t i = 0; i < std::min(limit, table.size()); ++i) {
        if (!table[i].Name.empty())
            last = i + 1;
    }
    return last;
}

} // namespace

// Writes the defaults and the tables as sibling elements under group. It is not const, because a
// root folder that was empty is filled in the document itself and not just in the exported text.
void TDataDoc::WriteDefaultsToXML(TXMLNode &group)
{
    // The export always names the root code folder: the dictionary's own folder when none is set, and
    // that folder only when the field holds it whole (a folder cut short is another one).
    if (fNamespaces[0].WindowsPath.empty()) {
        // No value comes back when the folder does not fit the field, and the path then stays
        // empty in the record and in the file.
        if (const std::optional<std::string> folder = FolderOfPath(fFilename).recorded(kNamespacePathLength))
            fNamespaces[0].WindowsPath = *folder;
    }

    // The information keys and the defaults keys share this one element. ReadDefaultsFromXML
    // therefore has to sort them out again by name.
    TXMLNode *defaults = group.CreateChildNodeNameValue("DDDefaults", {});
    WriteInfoXML(*defaults);
    writeDefaultsKeys(*defaults, fDefaults);

    WriteDetailTemplatesXML(group);
    WriteColorsXML(group);
    WriteTextTemplatesXML(group);
    WriteDocRefsXML(group);

    // Records 0 to NumberOfCodeFolders, up to the last named one; an unnamed record in between
    // is written with its empty name, so that every namespace is read back into the record it came from.
    const std::size_t inUse = static_cast<std::size_t>(
                                  std::clamp<std::int32_t>(fDefaults.NumberOfCodeFolders, 0,
                                                           std::int32_t(kNamespaceRecordCount) - 1))
                              + 1;
    // Record 0, the root code folder, is always written, named or not.
    const std::size_t namespaces = std::max<std::size_t>(1, lastNamedNamespace(fNamespaces, inUse));
    // With NumberOfCodeFolders at 3, records 0 to 3 are considered; if record 2 is the last named
    // one, three elements are written. A negative number is clamped to 0, which leaves record 0
    // alone.
    TXMLNode *table = group.CreateChildNodeNameValue("Namespaces", {});
    // The table reader goes by the elements it finds and does not consult this count, so it
    // informs other users of the file.
    table->SetAttribute("Count", std::to_string(namespaces));
    // An element carries no record number, so the sequence alone says which record it belongs to.
    // Leaving one out would shift those after it.
    for (std::size_t i = 0; i < namespaces; ++i) {
        const NamespaceRec &record = fNamespaces[i];
        TXMLNode *element = table->CreateChildNodeNameValue("Namespace", {});
        element->CreateChildNodeNameValue("Name", record.Name);
        element->CreateChildNodeNameValue("Description", record.Description);
        element->CreateChildNodeNameValue("WindowsPath", record.WindowsPath);
        element->CreateChildNodeNameValue("MacintoshPath", record.MacintoshPath);
        element->CreateChildNodeNameValue("LinuxPath", record.LinuxPath);
        // With an empty word the element is left out, and a later read then does not touch the
        // access of that record.
        const std::string_view access = NamespaceAccessWord(record);
        if (!access.empty())
            element->CreateChildNodeNameValue("Access", access);
        element->CreateChildNodeNameBoolValue("VisibleEntries", record.VisibleEntries);
        element->CreateChildNodeNameBoolValue("VisibleRqts", record.VisibleRqts);
    }

    // Root paths up to the last one in use, empty ones between included.
    std::size_t paths = 0;
    // Finds the last path in use by letting each later one overwrite the count. If only the first
    // and the third are set, paths is 3 and the second is written empty; if none is set, the table
    // is written with a count of 0.
    for (std::size_t i = 0; i < kRootPathCount; ++i) {
        if (!fRootPaths[i].IsEmpty())
            paths = i + 1;
    }
    table = group.CreateChildNodeNameValue("RootPaths", {});
    table->SetAttribute("Count", std::to_string(paths));
    for (std::size_t i = 0; i < paths; ++i) {
        TXMLNode *element = table->CreateChildNodeNameValue("RootPath", {});
        element->CreateChildNodeNameValue("WindowsPath", fRootPaths[i].WindowsPath);
        element->CreateChildNodeNameValue("MacintoshPath", fRootPaths[i].MacintoshPath);
        element->CreateChildNodeNameValue("LinuxPath", fRootPaths[i].LinuxPath);
    }

    table = group.CreateChildNodeNameValue("Languages", {});
    // The number of languages is fixed and each is written, changed or not, since a language is
    // known on reading by its place in the table.
    table->SetAttribute("Count", std::to_string(kLanguageCount));
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        const LanguageSettingsRec &language = fLanguages[i];
        TXMLNode *element = table->CreateChildNodeNameValue("Language", {});
        // The title helps a person reading the file. ReadLanguagesXML does not look at it, so a
        // language without one is read back like the others.
        if (kLanguageTitles[i])
            element->SetAttribute("Title", kLanguageTitles[i]);
        // The flag pointer decides the form: a row that has one is written as a switch, any other
        // as text.
        for (const LanguageKey &key : languageKeys()) {
            if (key.flag)
                element->CreateChildNodeNameBoolValue(key.name, language.*key.flag);
            else
                element->CreateChildNodeNameValue(key.name, language.*key.text);
        }
        // Empty slots are not written, so the list closes up: "int", an empty slot and "char" are
        // read back into the first and second slots. Here, unlike in the namespace and path
        // tables, the slot number is not kept.
        TXMLNode *types = element->CreateChildNodeNameValue("DataTypes", {});
        std::size_t count = 0;
        for (const std::string &type : language.DataTypes) {
            if (type.empty())
                continue;
            types->CreateChildNodeNameValue("DataType", type);
            ++count;
        }
        // Set after the loop, because the number of types that are not empty is known only then.
        types->SetAttribute("Count", std::to_string(count));
    }

    table = group.CreateChildNodeNameValue("SQLDrops", {});
    table->SetAttribute("Count", std::to_string(kSQLDropCount));
    // Rules are written even when both texts are empty, which keeps each later rule at its own
    // place for the reader.
    for (const SQLDropRec &rule : fSQLDrops) {
        TXMLNode *element = table->CreateChildNodeNameValue("Drop", {});
        element->CreateChildNodeNameValue("MatchKeywords", rule.MatchKeywords);
        element->CreateChildNodeNameValue("DropStatement", rule.DropStatement);
    }
}

// Reads into the settings as they stand: the order of the keys does not matter, and what the file
// does not mention is not reset.
void TDataDoc::ReadDefaultsFromXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    while (const TXMLNode *child = nextElement(node, position)) {
        const std::string tag = child->Tag();
        // The defaults table is asked first, so a name found there never reaches ReadInfoKey. That
        // method receives the remaining tags, among them those that WriteInfoXML put into the same
        // element.
        if (const DefaultsKey *key = findDefaultsKey(tag))
            readDefaultsKey(*key, *child, fDefaults);
        else
            ReadInfoKey(*child, tag);
    }
}

// The result says whether the tag is one of the four tables, not whether the table was read
// without trouble. A reader that met unexpected data shows it in LastError while this still
// returns true.
bool TDataDoc::ReadKindElementXML(const TXMLNode &element, const std::string &tag)
{
    if (tag == "Namespaces")
        ReadNamespacesXML(element);
    else if (tag == "RootPaths")
        ReadRootPathsXML(element);
    else if (tag == "Languages")
        ReadLanguagesXML(element);
    else if (tag == "SQLDrops")
        ReadSQLDropsXML(element);
    else
        return false;
    return true;
}

// Each table reader numbers the children by position, counting those it skips, so that a child
// always lands in the record its place names. Children beyond the table are reported and left.

void TDataDoc::ReadNamespacesXML(const TXMLNode &element)
{
    std::int32_t position = 0;
    // Counts children from 1, so child k belongs to record k - 1, the root folder being record 0.
    std::size_t k = 0;
    while (const TXMLNode *child = nextElement(element, position)) {
        // The count goes up before any test, so a child that is skipped below still uses its
        // place. If the second of three children has a wrong tag, record 1 is left as it was and
        // the third child goes into record 2.
        if (++k > fNamespaces.size()) {
            LastError = kUnexpectedXMLData;
            break;
        }
        if (child->Tag() != "Namespace") {
            // The error is noted and the loop goes on, so one foreign element does not cost the
            // namespaces after it.
            LastError = kUnexpectedXMLData;
            continue;
        }
        NamespaceRec &record = fNamespaces[k - 1];
        // Names the record in what FittingXmlName is told about the value. Namespaces are numbered
        // from 0 here, as the records are, while root paths are numbered from 1.
        const std::string owner = " of namespace " + std::to_string(k - 1);
        // A cursor of its own for the keys inside this namespace; sharing position would lose the
        // place in the outer table.
        std::int32_t inner = 0;
        while (const TXMLNode *key = nextElement(*child, inner)) {
            const std::string name = key->Tag();
            // Name and folders go through FittingXmlName with their limit and a label, while the
            // description is plain text and may be cut. A shortened name or folder would refer to
            // something else.
            if (name == "Name")
                record.Name = FittingXmlName(key->GetValue(), kNamespaceNameLength, "\"Name\"" + owner);
            else if (name == "Description")
                record.Description = cut(key->GetValue(), kNamespacePathLength);
            else if (name == "WindowsPath" || name == "MacintoshPath" || name == "LinuxPath")
                (name == "WindowsPath"     ? record.WindowsPath
                 : name == "MacintoshPath" ? record.MacintoshPath
                                           : record.LinuxPath) = FittingXmlName(key->GetValue(), kNamespacePathLength,
                                                                                "\"" + name + "\"" + owner);
            else if (name == "Access")
                SetNamespaceAccess(record, key->GetValue());
            else if (name == "VisibleEntries")
                record.VisibleEntries = key->GetBoolValue();
            else if (name == "VisibleRqts")
                record.VisibleRqts = key->GetBoolValue();
            else
                LastError = kUnexpectedXMLData;
        }
    }
}

// Works as the namespace reader does, with the three platform paths as its keys. A path the file
// leaves out keeps its present value.
void TDataDoc::ReadRootPathsXML(const TXMLNode &element)
{
    std::int32_t position = 0;
    std::size_t k = 0;
    while (const TXMLNode *child = nextElement(element, position)) {
        // The last record passes, as k then equals the table size; the next child is the first
        // that is too many, and it ends the loop.
        if (++k > kRootPathCount) {
            LastError = kUnexpectedXMLData;
            break;
        }
        if (child->Tag() != "RootPath") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        RootPathRec &record = fRootPaths[k - 1];
        // The user's number for the path, one higher than the index of the record filled above.
        const std::string owner = " of root path " + std::to_string(k);
        std::int32_t inner = 0;
        while (const TXMLNode *key = nextElement(*child, inner)) {
            const std::string name = key->Tag();
            // One test admits the three names and the nested choice then picks the field. The
            // final alternative can rely on the name being "LinuxPath".
            if (name == "WindowsPath" || name == "MacintoshPath" || name == "LinuxPath")
                (name == "WindowsPath"     ? record.WindowsPath
                 : name == "MacintoshPath" ? record.MacintoshPath
                                           : record.LinuxPath) = FittingXmlName(key->GetValue(), kNamespacePathLength,
                                                                                "\"" + name + "\"" + owner);
            else
                LastError = kUnexpectedXMLData;
        }
    }
}

// Fills the languages by place and ignores their titles. Within a language the keys may come in
// any order, and those that are missing leave their settings alone.
void TDataDoc::ReadLanguagesXML(const TXMLNode &element)
{
    std::int32_t position = 0;
    std::size_t k = 0;
    while (const TXMLNode *child = nextElement(element, position)) {
        // Checked before the tag, so a surplus child of any name is reported, whereas a foreign
        // child within the table's size is passed over in silence.
        if (++k > kLanguageCount) {
            LastError = kUnexpectedXMLData;
            break;
        }
        // Another element takes its language's place without a word.
        if (child->Tag() != "Language")
            continue;
        LanguageSettingsRec &language = fLanguages[k - 1];
        std::int32_t inner = 0;
        while (const TXMLNode *key = nextElement(*child, inner)) {
            const std::string name = key->Tag();
            // The one nested list among the keys. It is handled before the lookup, because
            // languageKeys has no row for it.
            if (name == "DataTypes") {
                std::int32_t typePosition = 0;
                // Counts from 1 like the outer k, so the type at slot 1 goes into DataTypes[0].
                std::size_t slot = 0;
                while (const TXMLNode *type = nextElement(*key, typePosition)) {
                    // Too many types end this list only. The break leaves the innermost loop, and
                    // the language's other keys and the languages after it are still read.
                    if (++slot > kDataTypeSlots) {
                        LastError = kUnexpectedXMLData;
                        break;
                    }
                    if (type->Tag() != "DataType") {
                        // The wrong element has already used its slot, so that slot keeps its
                        // earlier type and the next one is filled from the next element.
                        LastError = kUnexpectedXMLData;
                        continue;
                    }
                    // Slots beyond the last type in the file are not emptied here, so what they
                    // held before the read stays.
                    language.DataTypes[slot - 1] = cut(type->GetValue(), kDataTypeLength);
                }
                // Without this the name would go on to the table search, find no row and be
                // reported as unexpected data.
                continue;
            }
            const auto &keys = languageKeys();
            // The comparison is between a std::string and a C string, so it is made on the
            // characters and not on the pointers.
            const auto row = std::find_if(keys.begin(), keys.end(),
                                          [&](const LanguageKey &candidate) { return name == candidate.name; });
            // An unknown key is reported and skipped. Only after this test may row be
            // dereferenced, since it would otherwise be the end of the table.
            if (row == keys.end())
                LastError = kUnexpectedXMLData;
            else if (row->flag)
                language.*row->flag = key->GetBoolValue();
            else
                language.*row->text = cut(key->GetValue(), row->capacity);
        }
    }
}

// The rules are matched to their records by place, as in the other tables. Texts longer than 40
// characters for the keywords and 100 for the statement are cut.
void TDataDoc::ReadSQLDropsXML(const TXMLNode &element)
{
    std::int32_t position = 0;
    std::size_t k = 0;
    while (const TXMLNode *child = nextElement(element, position)) {
        // Stops at the first child beyond the table, which protects the index k - 1 used below.
        if (++k > kSQLDropCount) {
            LastError = kUnexpectedXMLData;
            break;
        }
        if (child->Tag() != "Drop") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        SQLDropRec &rule = fSQLDrops[k - 1];
        std::int32_t inner = 0;
        while (const TXMLNode *key = nextElement(*child, inner)) {
            // Either key may be missing, and the rule then keeps the text it had for it, so a
            // partial element changes only part of a rule.
            const std::string name = key->Tag();
            if (name == "MatchKeywords")
                rule.MatchKeywords = cut(key->GetValue(), 40);
            else if (name == "DropStatement")
                rule.DropStatement = cut(key->GetValue(), 100);
            else
                LastError = kUnexpectedXMLData;
        }
    }
}

// Ties the number of a verify message to the switch that turns its check on or off. The numbers
// must agree with those the checks report, as nothing but this list connects the two.
bool TDataDoc::VerifyCheckEnabled(std::int32_t message) const
{
    const DDDefaultsRec &d = fDefaults;
    switch (message) {
    case 89:
        return d.ErrMismatchingObjectType;
    case 193:
        return d.ErrUnusedEntry;
    case 194:
        return d.ErrEmptyDefinitionField;
    case 234:
        return d.ErrRepeatingGroup;
    case 235:
        return d.ErrNoIdentifier;
    case 236:
        return d.ErrNoNonIdentifier;
    case 2088:
        return d.ErrUndefinedOperation;
    case 2089:
        return d.ErrUnreferencedOperation;
    case 2090:
        return d.ErrUnreferencedAttribute;
    case 2106:
        return d.ErrUndefinedEntryNameInComposition;
    case 2113:
        return d.ErrEntryNoCode;
    case 2114:
        return d.ErrEntryNoSpec;
    case 2510:
        return d.ErrEntryNoDetail;
    case 2729:
        return d.ErrEntryNoNote;
    case 2730:
        return d.ErrSQLElementNoDescription;
    case 2731:
        return d.ErrSQLElementNoCode;
    // This switch lives in fState and not in the defaults record, so the defaultsKeys table does
    // not carry it to or from the file.
    case 2733:
        return fState.ErrEntryUndefinedNamespace;
    case 2751:
        return d.ErrEntryNoTest;
    // A message without a switch counts as enabled. A new check is therefore on from the start and
    // can be turned off only once it has a case here.
    default:
        return true;
    }
}
