#pragma once

#include "app/options/TitleBlock.h"
#include "runtime/options/OptionRecords.h"
#include "runtime/options/RuntimeOptions.h" // ReplacementRec, TabStops
#include "runtime/draw/DrawingOptions.h"    // FontSubstituteRec

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Every setting of the program that persists between runs. Exactly one record, AppOptions, exists
// for the run; dialogs change it and then have the option file rewritten.

constexpr std::int16_t ProgramVersion = 1300;

struct ListEntryDetailsSetupRec {
    std::string SetupName;
    std::int32_t Types = 0;
    std::string Namespace;
    std::string Sections;
    std::string Fields;
    bool ToDisk = false;
    bool ShowBrowser = false;
    std::int16_t Format = 0;
    std::string FieldName;
    std::string Condition;
    std::string FieldValue;
    std::string Script;
    std::string EntrySort;
    bool operator==(const ListEntryDetailsSetupRec &) const = default;
};

struct PaperSizeType {
    std::string PrinterName;
    std::int16_t XPixels = 0;
    std::int16_t YPixels = 0;
    bool operator==(const PaperSizeType &) const = default;
};

struct CustomAppType {
    std::string Name;
    std::string Filter;
    std::string Path;
    bool operator==(const CustomAppType &) const = default;
};

enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

using LangPrefsArray = std::array<LanguageSpecificPrefs, 4>;
using ToolsArray = std::array<ToolsRec, 99>;
using FileList = std::array<std::string, 100>;
using UserNameListType = std::array<std::string, 100>;

// The default title block of new diagram documents. The record owns its picture, so the options
// hold it in a wrapper whose copies are made by CopyTitleBlock.
struct TitleBlockOption {
    TitleBlockOption() { SetTitleBlockDefaults(Record); }
    TitleBlockOption(const TitleBlockOption &other) : TitleBlockOption() { CopyTitleBlock(other.Record, Record); }
    TitleBlockOption &operator=(const TitleBlockOption &other)
    {
        if (this != &other)
            CopyTitleBlock(other.Record, Record);
        return *this;
    }
    // Equal when the option file would hold the same title block: its picture is stored as its
    // pixel text and its size.
    bool operator==(const TitleBlockOption &other) const;
    TitleBlockRec Record;
};

struct AppOptionsRecType {
    std::int16_t Version = 0;
    std::int16_t SelectedPrinter = 0;
    std::int16_t NumReopenProjects = 0;
    std::int16_t NumReopenFiles = 0;
    std::int16_t JPEGCompressionQuality = 0;
    std::int16_t ClipboardDPI = 0;
    std::int16_t HintPause = 0;
    std::int16_t NotesDlgWidth = 0, NotesDlgHeight = 0, NotesDlgTop = 0, NotesDlgLeft = 0;
    std::int16_t GlossaryDlgWidth = 0, GlossaryDlgHeight = 0, GlossaryDlgTop = 0, GlossaryDlgLeft = 0;
    std::int16_t DialogPosition = 0;
    std::int16_t DoubleclickAction = 0;
    std::int16_t ControlDoubleclickAction = 0;
    std::int16_t StdTextSize = 0;
    std::int16_t ReportTextSize = 0;
    std::int16_t CodeTextSize = 0;
    std::int16_t NotesTextSize = 0;
    std::int16_t WindowTop = 0, WindowLeft = 0, WindowWidth = 0, WindowHeight = 0;
    std::int16_t DefaultTargetDocRef = 0;
    std::int16_t MouseDragSensitivity = 0;
    std::int16_t PrinterFontSizeAdjustment = 0;
    std::int32_t LowMemoryLimit = 0;
    std::int32_t AutoSavePeriod = 0;
    std::string Name;
    std::string Organization;
    std::string ProjectFolder;
    std::string StdTextFont;
    std::string HTMLBrowser;
    std::string CodeEditor;
    std::string SpecEditor;
    std::string SpecExtension;
    std::string TestEditor;
    std::string TestExtension;
    std::string DocumentTemplatesPath;
    std::string HTMLExt;
    std::string DefaultNamespace;
    std::string ReportTextFont;
    std::string CodeTextFont;
    std::string NotesTextFont;
    std::string KeyPrefix;
    std::string KeySuffix;
    std::string LastMatrixViewName;
    std::string LastMatrixQueryName;
    std::string LastProjectName;
    std::string PickFilesExclusionFilter;
    bool NoDoubleclickToDictionary = false;
    bool TextTabsToSpacesOnSave = false;
    bool CodeTabsToSpacesOnSave = false;
    bool PreviousNextSave = false;
    bool IgnoreNonStandardDPI = false;
    bool HasFontSubstitute = false;
    bool SmartTextAdjustments = false;
    bool PromptForName = false;
    bool SaveBackups = false;
    bool LimitTeamEntries = false;
    bool CompressProjectFolders = false;
    bool RetainUncompressProjects = false;
    bool AutoSave = false;
    bool NoReuseIDs = false;
    bool AllUsersReadWriteAccess = false;
    bool CustomCodeEditor = false;
    bool CustomSpecEditor = false;
    bool CustomTestEditor = false;
    bool WindowHistory = false;
    bool WindowHistoryAlphabetical = false;
    bool PrintInBlack = false;
    bool StripNamespaceOnDisplayName = false;
    bool UseDocumentTemplates = false;
    bool ClipboardInBlack = false;
    bool MakeImagePaperSize = false;
    bool CenterImageOnPaper = false;
    bool IncludeTitleBlock = false;
    bool ClipboardAt100Scale = false;
    bool ApplyPaperSizeToAll = false;
    bool HonorReadOnlyFileAttribute = false;
    bool OpenLastProject = false;
    bool UseHelpDLL = false; // kept so that option files read back unchanged; nothing uses it
    bool ScriptMenuCommand = false;
    bool ScriptDialogControl = false;
    bool ChangedIfWindowResized = false;
    bool ShowWelcomeScreen = false;
    bool OpenToProjectFolder = false;
    bool FullFileNameInWindowTitles = false;
    bool NotifySameNameCompatibleTypes = false;
    bool NotesFixedWidthFont = false;
    bool NotesLineWrapping = false;
    bool NotesAllowTabs = false;
    bool DocumentToXMLHalvex = false;
    bool ListOpenDocsToXML = false;
    bool ListDocsToSameFolder = false;
    bool AutoNameFromXML = false;
    bool ShowFilesInNestedFolders = false;
    std::int32_t ShortMaxEntryID = 0; // not stored
    bool FindWildcards = false, FindCaseSensitive = false, FindWholeWords = false;
    std::string FindEdit, ReplaceEdit;
    std::string SaveImageFile;
    std::int16_t SaveImageFormat = 0;
    std::string LastCodeFolderPath, LastCodeFileName;
    bool RememberCodeFolder = false, RememberCodeFile = false;
    std::string FindEntryNameEdit;
    bool FindEntryNameWhole = false;
    std::string FindEntryCompositionEdit;
    bool FindEntryCompositionWhole = false;
    std::string FindEntryDefinitionEdit;
    bool FindEntryDefinitionWhole = false;
    std::string FindEntryReferencesEdit;
    bool FindEntryReferencesWhole = false;
    std::int32_t FindEntryTypes = 0;
    bool FindEntryByType = false;
    std::int32_t ListFieldSectionTypes = 0;
    std::string ListFieldSectionNamespace;
    std::string ListFieldSectionSections, ListFieldSectionFields;
    bool ListFieldSectionToDisk = false, ListFieldSectionShowBrowser = false;
    std::int16_t ListFieldSectionFormat = 0;
    std::string ListFieldSectionFieldName, ListFieldSectionCondition, ListFieldSectionFieldValue,
        ListFieldSectionScript;
    std::string ListFieldSectionEntrySort;
    std::array<ListEntryDetailsSetupRec, 5> ListEntryDetailsSetup;
    std::int16_t ImageFormat = 0;
    std::int16_t VariableNameColumnWidth = 0, ArrayNameColumnWidth = 0;
    std::string DefaultScriptName;
    std::string ReportName;
    std::string ScriptPath;
    std::string HTMLOrganization, HTMLUserName;
    std::string HTMLReportFolder;
    std::string SimulationFolder;
    std::string ScrapbookFolder;
    std::string ToolScriptReportFolder;
    std::string RqtMatrixReportFolder;
    std::string DocumentsAndGuidesFolder;
    std::string DirectoryName; // not stored
    bool StripPath = false;
    bool OpenAllDocuments = false;
    bool SaveAllBeforeStarting = false;
    bool HorizontalRules = false;
    bool ShowReport = false;
    bool ConfirmReportOverwrite = false;
    bool TimestampReportFile = false;
    bool HTMLforDFD = false, HTMLforERD = false, HTMLforSTD = false, HTMLforClass = false, HTMLforOBJ = false,
         HTMLforSC = false, HTMLforTask = false;
    bool HTMLforScreen = false; // not stored
    bool HTMLforDD = false, HTMLforRqt = false;
    bool HTMLforSpec = false, HTMLforTest = false, HTMLforCode = false, HTMLforHTML = false, HTMLforScrapbook = false,
         HTMLforGlossary = false;
    bool PreformatedSpec = false;
    bool IgnoreUntitledDiagram = false;
    bool CustomHTMLBrowser = false;
    bool CleanText = false;
    bool LowPriorityExecution = false;
    bool SpecialSymbols = false;
    bool LinebreaksSpec = false;
    std::array<std::string, 100> InheritanceGraphClasses;
    std::array<ReplacementRec, 50> Replacements;
    bool TagTrace = false;
    std::int16_t ScriptDebugHeight = 0, ScriptDebugWidth = 0, ScriptDebugTop = 0, ScriptDebugLeft = 0;
    std::int16_t ScriptInsertHeight = 0, ScriptInsertWidth = 0, ScriptInsertTop = 0, ScriptInsertLeft = 0;
    bool CaptionInContents = false, PageInContents = false, CoupleInContents = false, ProcessInContents = false,
         FlowStoreInContents = false, ExtEntityInContents = false, ModuleInContents = false, EntityInContents = false,
         StateInContents = false, RelationInContents = false, TransitionInContents = false,
         TaskConnectInContents = false, ObjConnectInContents = false, CBarInContents = false, PathInContents = false,
         TaskInContents = false, ObjInContents = false, DeviceInContents = false, ProcessorInContents = false,
         ISRInContents = false, ResourceInContents = false;
    bool EntityConnectInContents = false, TextInContents = false;
    bool FieldInContents = false, ButtonInContents = false, MenuInContents = false, TableInContents = false;
    TPrinterOrientation PrinterOrientation = TPrinterOrientation::poPortrait;
    std::array<FontSubstituteRec, 5> FontSubstitute;
    std::array<std::int16_t, 15> Tabs{};
    std::array<PaperSizeType, 4> PaperSize;
    LangPrefsArray LangPrefs;
    std::array<CustomAppType, 4> CustomApp;
    ToolsArray Tools;
    FileList ReopenProjects;
    FileList ReopenFiles;
    UserNameListType UserNameList;
    bool ShowRequirementMatrix = false;
    bool ShowTeamDocuments = false, ShowCodeGeneration = false, ShowProcessModels = false, ShowStructureModels = false,
         ShowClassModels = false, ShowDataModels = false, ShowObjectModels = false, ShowTaskModels = false,
         ShowScreenModels = false, ShowStateModels = false, ShowRequirements = false, ShowSpecification = false,
         ShowTest = false, ShowHTML = false;
    TitleBlockOption TitleBlock;
    std::string GlobalFindText;
    bool GlobalWildcards = false, GlobalCaseSensitive = false, GlobalWholeWords = false, GlobalSaveResults = false;
    std::string GlobalFilter, GlobalFolderList, GlobalSearchResults;
    bool ImageFileCmdScreenResolution = false;
    bool ImageFileCmdInBlack = false;
    bool ImageFileCmd100Scale = false;
    bool ImageFileCmdMakePaperSize = false;
    bool ImageFileCmdCenterOnPaper = false;
    bool ImageFileCmdTitleBlock = false;
    std::string GuideDocuments;
    std::string CustomFolder;
    std::string ListImportFilePath;
    bool InheritanceGraphAlphabetize = false;
    bool InheritanceGraphCompress = false;
    bool LastDataFromDictionary = false, LastFormatNamePerLine = false, LastFullDecomposition = false,
         LastLeftJustifyPerLine = false;
    bool StripPathOnLinkFiles = false;
    bool SpecifyOpeningApp = false;
    bool OpenProjectDefaultsWindowsFileAccess = false;
    bool OpenExternalsToBalance = false;
    bool MaintainClipboardFile = false;
    std::string DefaultIconFolder;

    // Every field, stored or not, is compared.
    bool operator==(const AppOptionsRecType &) const = default;
};

// The options of the run: null until the start-up creates them (CheckOptionFile).
extern std::unique_ptr<AppOptionsRecType> AppOptions;
extern std::int16_t ScreenPixelsPerInch;
extern bool AutoSaveSuspended;

// Creates AppOptions with every field zero, false or empty, when it does not exist yet, and makes it
// the source of the options that the runtime library reads.
AppOptionsRecType &CreateAppOptions();

// Factory values of every field.
void SetFactoryDefaults();

// The factory folders of the user's own files (scrapbook, report and tool scripts with the
// requirement matrix's settings, document templates, simulations) lie in the user's documents:
// beside the program, a system-wide installation would not let its users write them.
inline constexpr const char *kFactoryScrapbookFolder = "%%DocumentFolder\\Quorvane\\Scrapbook";
inline constexpr const char *kFactoryScriptFolder = "%%DocumentFolder\\Quorvane\\HTML Scripts";
inline constexpr const char *kFactoryDocumentTemplatesFolder = "%%DocumentFolder\\Quorvane\\Document Templates";
inline constexpr const char *kFactorySimulationFolder = "%%DocumentFolder\\Quorvane\\Simulation";

// Makes a missing factory folder of the user's documents (`stored` as the options hold it) and
// gives it a copy of the files that the installation keeps in `shipped` (the sample report scripts
// beside the program), leaving every file already there as it is. Any other setting, and a folder
// that exists, is left alone. True when the folder exists afterwards.
bool MakeFactoryUserFolder(const std::string &stored, const std::string &shipped);

// The options in force: the record read from the option file, or the factory values until then.
AppOptionsRecType &Options();
void SetDefaultCodeFilters();

// Bracket an entry detail dialog, so that no automatic save runs while it is open.
void SuspendAutoSave();
void ResumeAutoSave();
