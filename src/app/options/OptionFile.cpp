/*
 * Loads the program's options from an XML preferences file into the one options record and writes
 * them back, leaving the disk alone when nothing changed. Tables pair a tag with a record field,
 * and the same tables drive both directions, so the text written and the text read stay in step.
 * CheckOptionFile runs the start: it settles the file name, sets defaults, reads the file over
 * them, places the main window and writes only when needed. OptionFileName is shared state: the
 * lists of foreign and damaged files and the remembered contents are keyed by it. A read must come
 * before a write, because reading is what marks a file as foreign or cut short, and WriteOptions
 * consults those marks before it touches the disk.
 */
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"

#include "app/options/TitleBlock.h"

#include "app/options/UserList.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

// The option file in its stored text form, not a path to open directly: OptionFileLocalPath turns
// it into one. The foreign and damaged lists compare this exact text, so two spellings of one file
// count as two files.
std::string OptionFileName;

namespace {
// The per-user option file as the system named it, with the stored name it was given.
struct ExactOptionFile {
    // The text OptionFileName had when the pair was made; `local` is valid only while the two
    // still match.
    std::string stored;
    QString local;
};
// Keeping the pair inside a function has it built on first use, whatever order the program's
// globals are initialised in.
ExactOptionFile &exactOptionFile()
{
    static ExactOptionFile exact;
    return exact;
}
} // namespace

// Gives the path to open. The name the system gave is returned untouched while OptionFileName is
// still the one derived from it, so nothing is lost by converting to the stored form and back;
// once OptionFileName is set to something else, the path is converted from that text.
QString OptionFileLocalPath()
{
    const ExactOptionFile &exact = exactOptionFile();
    // Before CheckOptionfile has run both texts are empty and would match, giving an empty path as
    // if it were exact; hence the test for an empty name.
    if (!OptionFileName.empty() && OptionFileName == exact.stored)
        return exact.local;
    return LocalFileName(OptionFileName);
}
// When not empty, this replaces the user name read from the file at the end of a read.
// CheckOptionFile empties it first, so a choice made in an earlier start does not carry over.
std::string ChosenUserName;
// Raised when the option file turns out to hold something else. The code here only sets it and
// does not end the program itself.
bool OptionFileEndRequested = false;

namespace {

using O = AppOptionsRecType;

constexpr MessageNumber kInvalidPreferences = 2644;
constexpr MessageNumber kUnexpectedXmlData = 2743;
constexpr MessageNumber kRestrictedAccess = 2875;
constexpr MessageNumber kPreferencesError = 2630;
// Tag of the root element, used for writing, for recognising a file as ours and for finding its
// end. With another tag here, existing option files would be refused as foreign.
constexpr std::string_view kRoot = "QuorvanePreferences";

// One key of the file and the field it names. Integers are written in decimal, texts unchanged,
// booleans as "true"/"false"; the printer orientation is "true" for portrait.
template <typename Rec>
struct Key {
    // The tag as it stands in users' files. It may differ from the field's name, and changing it
    // makes the value in existing files unknown to the reader.
    std::string_view key;
    // The member pointer's type selects the text form at compile time in writeKeys and readKey. A
    // field of a further type needs an entry here and a branch in both.
    std::variant<std::int16_t Rec::*, std::int32_t Rec::*, std::string Rec::*, bool Rec::*, TPrinterOrientation Rec::*>
        field;
};

// Adds one child per key to `parent`, in table order. That order is what findKey's search from the
// last hit relies on for speed, though not for correctness.
template <typename Rec>
void writeKeys(TXMLNode &parent, const Rec &rec, std::span<const Key<Rec>> keys)
{
    for (const Key<Rec> &k : keys) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(rec.*member)>;
                // The branches must name bool and the orientation explicitly, since whatever is
                // left over goes to the last one and is written as a decimal number.
                if constexpr (std::is_same_v<T, std::string>)
                    parent.CreateChildNodeNameValue(k.key, rec.*member);
                else if constexpr (std::is_same_v<T, bool>)
                    parent.CreateChildNodeNameBoolValue(k.key, rec.*member);
                else if constexpr (std::is_same_v<T, TPrinterOrientation>)
                    parent.CreateChildNodeNameBoolValue(k.key, rec.*member == TPrinterOrientation::poPortrait);
                else
                    parent.CreateChildNodeNameIntValue(k.key, rec.*member);
            },
            k.field);
    }
}

// The key named `tag`, looked for from `next` on and then from the start: a file lists its keys in
// the writer's order, so the key after the last one found is usually the one. `next` moves past
// the key found.
template <typename Rec>
const Key<Rec> *findKey(std::span<const Key<Rec>> keys, std::string_view tag, size_t &next)
{
    const size_t count = keys.size();
    // Goes round the table once, starting at the hint. With 3 keys and `next` at 2 it looks at 2,
    // 0, 1 and stops after three steps; with `next` at 3, left by a hit on the last key, it starts
    // at 0. An empty table gives no step at all.
    for (size_t step = 0, i = next < count ? next : 0; step < count; ++step, i = i + 1 < count ? i + 1 : 0) {
        if (keys[i].key == tag) {
            next = i + 1;
            return &keys[i];
        }
    }
    // A miss leaves `next` alone, so one unknown tag in the file does not lose the place for the
    // keys after it.
    return nullptr;
}

// Sets the field named by the node's tag; false when no key has that name.
template <typename Rec>
bool readKey(const TXMLNode &node, Rec &rec, std::span<const Key<Rec>> keys, size_t &next)
{
    // Fields whose tag does not occur keep the value they had, which is how defaults set before a
    // read survive. A tag that occurs twice overwrites, so the later one counts.
    const Key<Rec> *k = findKey(keys, node.TagView(), next);
    if (!k)
        return false;
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(rec.*member)>;
            // The mirror of the branches in writeKeys. The 16-bit and 32-bit integers, written
            // alike, are read by different calls so that the value fits the field it goes to.
            if constexpr (std::is_same_v<T, std::string>)
                rec.*member = node.GetValue();
            else if constexpr (std::is_same_v<T, bool>)
                rec.*member = node.GetBoolValue();
            else if constexpr (std::is_same_v<T, TPrinterOrientation>)
                rec.*member = node.GetBoolValue() ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape;
            else if constexpr (std::is_same_v<T, std::int16_t>)
                rec.*member = node.GetSmallIntValue();
            else
                rec.*member = node.GetLongIntValue();
        },
        k->field);
    return true;
}

// Group "General", before "ListEntryDetailsSetups".
const Key<O> kGeneral1[] = {
    {"Version", &O::Version},
    {"SelectedPrinter", &O::SelectedPrinter},
    {"NumberOfReopenProjects", &O::NumReopenProjects},
    {"NumberOfReopenFiles", &O::NumReopenFiles},
    {"JPEGCompressionQuality", &O::JPEGCompressionQuality},
    {"ClipboardDPI", &O::ClipboardDPI},
    {"NotesDialogWidth", &O::NotesDlgWidth},
    {"NotesDialogHeight", &O::NotesDlgHeight},
    {"NotesDialogTop", &O::NotesDlgTop},
    {"NotesDialogLeft", &O::NotesDlgLeft},
    {"GlossaryDialogWidth", &O::GlossaryDlgWidth},
    {"GlossaryDialogHeight", &O::GlossaryDlgHeight},
    {"GlossaryDialogTop", &O::GlossaryDlgTop},
    {"GlossaryDialogLeft", &O::GlossaryDlgLeft},
    {"DialogPosition", &O::DialogPosition},
    {"DoubleclickAction", &O::DoubleclickAction},
    {"ControlDoubleclickAction", &O::ControlDoubleclickAction},
    {"StandardTextSize", &O::StdTextSize},
    {"ReportTextSize", &O::ReportTextSize},
    {"CodeTextSize", &O::CodeTextSize},
    {"NotesTextSize", &O::NotesTextSize},
    {"WindowTop", &O::WindowTop},
    {"WindowLeft", &O::WindowLeft},
    {"WindowWidth", &O::WindowWidth},
    {"WindowHeight", &O::WindowHeight},
    {"DefaultTargetDocReference", &O::DefaultTargetDocRef},
    {"MouseDragSensitivity", &O::MouseDragSensitivity},
    {"PrinterFontSizeAdjustment", &O::PrinterFontSizeAdjustment},
    {"LowMemoryLimit", &O::LowMemoryLimit},
    {"AutoSavePeriod", &O::AutoSavePeriod},
    {"Name", &O::Name},
    {"Organization", &O::Organization},
    {"ProjectFolder", &O::ProjectFolder},
    {"StandardTextFont", &O::StdTextFont},
    {"ReportTextFont", &O::ReportTextFont},
    {"CodeTextFont", &O::CodeTextFont},
    {"NotesTextFont", &O::NotesTextFont},
    {"KeyPrefix", &O::KeyPrefix},
    {"KeySuffix", &O::KeySuffix},
    {"HTMLBrowser", &O::HTMLBrowser},
    {"CodeEditor", &O::CodeEditor},
    {"SpecificationEditor", &O::SpecEditor},
    {"SpecificationExtension", &O::SpecExtension},
    {"TestEditor", &O::TestEditor},
    {"TestExtension", &O::TestExtension},
    {"DocumentTemplatesPath", &O::DocumentTemplatesPath},
    {"DefaultNamespace", &O::DefaultNamespace},
    {"LastMatrixViewName", &O::LastMatrixViewName},
    {"LastMatrixQueryName", &O::LastMatrixQueryName},
    {"LastProjectName", &O::LastProjectName},
    {"PickFilesExclusionFilter", &O::PickFilesExclusionFilter},
    {"NoDoubleclickToDictionary", &O::NoDoubleclickToDictionary},
    {"TextTabsToSpacesOnSave", &O::TextTabsToSpacesOnSave},
    {"CodeTabsToSpacesOnSave", &O::CodeTabsToSpacesOnSave},
    {"PreviousNextSave", &O::PreviousNextSave},
    {"IgnoreNonStandardDPI", &O::IgnoreNonStandardDPI},
    {"HasFontSubstitute", &O::HasFontSubstitute},
    {"SmartTextAdjustments", &O::SmartTextAdjustments},
    {"PromptForName", &O::PromptForName},
    {"SaveBackups", &O::SaveBackups},
    {"AllUsersReadWriteAccess", &O::AllUsersReadWriteAccess},
    {"NoReuseIDs", &O::NoReuseIDs},
    {"LimitTeamEntries", &O::LimitTeamEntries},
    {"CompressProjectFolders", &O::CompressProjectFolders},
    {"RetainUncompressProjects", &O::RetainUncompressProjects},
    {"AutoSave", &O::AutoSave},
    {"CustomCodeEditor", &O::CustomCodeEditor},
    {"CustomSpecificationEditor", &O::CustomSpecEditor},
    {"CustomTestEditor", &O::CustomTestEditor},
    {"WindowHistory", &O::WindowHistory},
    {"WindowHistoryAlphabetical", &O::WindowHistoryAlphabetical},
    {"PrintInBlack", &O::PrintInBlack},
    {"StripNamespaceOnDisplayName", &O::StripNamespaceOnDisplayName},
    {"UseDocumentTemplates", &O::UseDocumentTemplates},
    {"ClipboardInBlack", &O::ClipboardInBlack},
    {"MakeImagePaperSize", &O::MakeImagePaperSize},
    {"CenterImageOnPaper", &O::CenterImageOnPaper},
    {"IncludeTitleBlock", &O::IncludeTitleBlock},
    {"ClipboardAt100Scale", &O::ClipboardAt100Scale},
    {"ApplyPaperSizeToAll", &O::ApplyPaperSizeToAll},
    {"HonorReadOnlyFileAttribute", &O::HonorReadOnlyFileAttribute},
    {"OpenLastProject", &O::OpenLastProject},
    {"UseHelpDLL", &O::UseHelpDLL},
    {"ScriptMenuCommand", &O::ScriptMenuCommand},
    {"ScriptDialogControl", &O::ScriptDialogControl},
    {"ChangedIfWindowResized", &O::ChangedIfWindowResized},
    {"ShowWelcomeScreen", &O::ShowWelcomeScreen},
    {"OpenToProjectFolder", &O::OpenToProjectFolder},
    {"FullFileNameInWindowTitles", &O::FullFileNameInWindowTitles},
    {"NotifySameNameCompatibleTypes", &O::NotifySameNameCompatibleTypes},
    {"NotesFixedWidthFont", &O::NotesFixedWidthFont},
    {"NotesLineWrapping", &O::NotesLineWrapping},
    {"NotesAllowTabs", &O::NotesAllowTabs},
    {"DocumentToXMLHalvex", &O::DocumentToXMLHalvex},
    {"ListOpenDocsToXML", &O::ListOpenDocsToXML},
    {"ListDocsToSameFolder", &O::ListDocsToSameFolder},
    {"AutoNameFromXML", &O::AutoNameFromXML},
    {"ShowFilesInNestedFolders", &O::ShowFilesInNestedFolders},
    {"FindWildcards", &O::FindWildcards},
    {"FindCaseSensitive", &O::FindCaseSensitive},
    {"FindWholeWords", &O::FindWholeWords},
    {"PrinterOrientation", &O::PrinterOrientation},
    {"SaveImageFormat", &O::SaveImageFormat},
    {"SaveImageFile", &O::SaveImageFile},
    {"LastCodeFolderPath", &O::LastCodeFolderPath},
    {"LastCodeFileName", &O::LastCodeFileName},
    {"RememberCodeFolder", &O::RememberCodeFolder},
    {"RememberCodeFile", &O::RememberCodeFile},
    {"ShowRequirementMatrix", &O::ShowRequirementMatrix},
    {"ShowTeamDocuments", &O::ShowTeamDocuments},
    {"ShowCodeGeneration", &O::ShowCodeGeneration},
    {"ShowProcessModels", &O::ShowProcessModels},
    {"ShowStructureModels", &O::ShowStructureModels},
    {"ShowClassModels", &O::ShowClassModels},
    {"ShowDataModels", &O::ShowDataModels},
    {"ShowObjectModels", &O::ShowObjectModels},
    {"ShowTaskModels", &O::ShowTaskModels},
    {"ShowScreenModels", &O::ShowScreenModels},
    {"ShowStateModels", &O::ShowStateModels},
    {"ShowRequirements", &O::ShowRequirements},
    {"ShowSpecification", &O::ShowSpecification},
    {"ShowTest", &O::ShowTest},
    {"ShowHTML", &O::ShowHTML},
    {"ListFieldSectionTypes", &O::ListFieldSectionTypes},
    {"ListFieldSectionNamespace", &O::ListFieldSectionNamespace},
    {"ListFieldSectionSections", &O::ListFieldSectionSections},
    {"ListFieldSectionFields", &O::ListFieldSectionFields},
    {"ListFieldSectionToDisk", &O::ListFieldSectionToDisk},
    {"ListFieldSectionShowBrowser", &O::ListFieldSectionShowBrowser},
    {"ListFieldSectionFormat", &O::ListFieldSectionFormat},
    {"ListFieldSectionFieldName", &O::ListFieldSectionFieldName},
    {"ListFieldSectionCondition", &O::ListFieldSectionCondition},
    {"ListFieldSectionFieldValue", &O::ListFieldSectionFieldValue},
    {"ListFieldSectionScript", &O::ListFieldSectionScript},
    {"ListFieldSectionEntrySort", &O::ListFieldSectionEntrySort},
    {"GuideDocuments", &O::GuideDocuments},
    {"CustomFolder", &O::CustomFolder},
    {"ListImportFilePath", &O::ListImportFilePath},
    {"InheritanceGraphAlphabetize", &O::InheritanceGraphAlphabetize},
    {"InheritanceGraphCompress", &O::InheritanceGraphCompress},
    {"LastDataFromDictionary", &O::LastDataFromDictionary},
    {"LastFormatNamePerLine", &O::LastFormatNamePerLine},
    {"LastFullDecomposition", &O::LastFullDecomposition},
    {"LastLeftJustifyPerLine", &O::LastLeftJustifyPerLine},
    {"StripPathOnLinkFiles", &O::StripPathOnLinkFiles},
    {"SpecifyOpeningApp", &O::SpecifyOpeningApp},
    {"OpenProjectDefaultsWindowsFileAccess", &O::OpenProjectDefaultsWindowsFileAccess},
    {"OpenExternalsToBalance", &O::OpenExternalsToBalance},
    {"MaintainClipboardFile", &O::MaintainClipboardFile},
    {"DefaultIconFolder", &O::DefaultIconFolder},
};

// Group "General", after "ListEntryDetailsSetups".
const Key<O> kGeneral2[] = {
    {"FindEdit", &O::FindEdit},
    {"ReplaceEdit", &O::ReplaceEdit},
    {"FindEntryNameEdit", &O::FindEntryNameEdit},
    {"FindEntryNameWhole", &O::FindEntryNameWhole},
    {"FindEntryCompositionEdit", &O::FindEntryCompositionEdit},
    {"FindEntryCompositionWhole", &O::FindEntryCompositionWhole},
    {"FindEntryDefinitionEdit", &O::FindEntryDefinitionEdit},
    {"FindEntryDefinitionWhole", &O::FindEntryDefinitionWhole},
    {"FindEntryReferencesEdit", &O::FindEntryReferencesEdit},
    {"FindEntryReferencesWhole", &O::FindEntryReferencesWhole},
    {"FindEntryTypes", &O::FindEntryTypes},
    {"FindEntryByType", &O::FindEntryByType},
};

// Keys of older files that are still read but no longer written.
const Key<O> kGeneralReadOnly[] = {
    {"HintPause", &O::HintPause},
    {"LimitTeamTo10000", &O::LimitTeamEntries},
};
// Tags passed over in silence, with nothing stored. Without this list an older file holding one
// would raise the unexpected-data message and count as not clean, and CheckOptionFile would
// rewrite it at once.
const std::string_view kGeneralIgnored[] = {
    "LowDiskLimitMB", "MacDrives", "LowWarningDrives", "DiskSpaceWarning", "BrowserUsingDDE", "PrintAt100Scale",
};

// Keys of one "Setup" element. Other tags inside a setup are ignored rather than reported, unlike
// in the other record lists.
const Key<ListEntryDetailsSetupRec> kSetupKeys[] = {
    {"SetupName", &ListEntryDetailsSetupRec::SetupName},     {"Types", &ListEntryDetailsSetupRec::Types},
    {"Namespace", &ListEntryDetailsSetupRec::Namespace},     {"Sections", &ListEntryDetailsSetupRec::Sections},
    {"Fields", &ListEntryDetailsSetupRec::Fields},           {"ToDisk", &ListEntryDetailsSetupRec::ToDisk},
    {"ShowBrowser", &ListEntryDetailsSetupRec::ShowBrowser}, {"Format", &ListEntryDetailsSetupRec::Format},
    {"FieldName", &ListEntryDetailsSetupRec::FieldName},     {"Condition", &ListEntryDetailsSetupRec::Condition},
    {"FieldValue", &ListEntryDetailsSetupRec::FieldValue},   {"Script", &ListEntryDetailsSetupRec::Script},
    {"EntrySort", &ListEntryDetailsSetupRec::EntrySort},
};

// The plain keys of the group; the lists of classes and replacements in the same group are
// elements of their own, handled by name in readHtmlReport.
const Key<O> kHtmlReport[] = {
    {"ImageFormat", &O::ImageFormat},
    {"VariableNameColumnWidth", &O::VariableNameColumnWidth},
    {"ArrayNameColumnWidth", &O::ArrayNameColumnWidth},
    {"DefaultScriptName", &O::DefaultScriptName},
    {"ReportName", &O::ReportName},
    {"ScriptPath", &O::ScriptPath},
    {"HTMLReportFolder", &O::HTMLReportFolder},
    {"HTMLOrganization", &O::HTMLOrganization},
    {"HTMLUserName", &O::HTMLUserName},
    {"ToolScriptReportFolder", &O::ToolScriptReportFolder},
    {"SimulationFolder", &O::SimulationFolder},
    {"ScrapbookFolder", &O::ScrapbookFolder},
    {"RqtMatrixReportFolder", &O::RqtMatrixReportFolder},
    {"DocumentsAndGuidesFolder", &O::DocumentsAndGuidesFolder},
    {"HTMLExtension", &O::HTMLExt},
    {"StripPath", &O::StripPath},
    {"OpenAllDocuments", &O::OpenAllDocuments},
    {"SaveAllBeforeStarting", &O::SaveAllBeforeStarting},
    {"HorizontalRules", &O::HorizontalRules},
    {"ShowReport", &O::ShowReport},
    {"ConfirmReportOverwrite", &O::ConfirmReportOverwrite},
    {"TimestampReportFile", &O::TimestampReportFile},
    {"HTMLforDFD", &O::HTMLforDFD},
    {"HTMLforERD", &O::HTMLforERD},
    {"HTMLforSTD", &O::HTMLforSTD},
    {"HTMLforClass", &O::HTMLforClass},
    {"HTMLforOBJ", &O::HTMLforOBJ},
    {"HTMLforSC", &O::HTMLforSC},
    {"HTMLforTask", &O::HTMLforTask},
    {"HTMLforDD", &O::HTMLforDD},
    {"HTMLforRqt", &O::HTMLforRqt},
    {"HTMLforSpec", &O::HTMLforSpec},
    {"HTMLforTest", &O::HTMLforTest},
    {"HTMLforCode", &O::HTMLforCode},
    {"HTMLforHTML", &O::HTMLforHTML},
    {"HTMLforScrapbook", &O::HTMLforScrapbook},
    {"HTMLforGlossary", &O::HTMLforGlossary},
    {"PreformatedSpec", &O::PreformatedSpec},
    {"IgnoreUntitledDiagram", &O::IgnoreUntitledDiagram},
    {"CustomHTMLBrowser", &O::CustomHTMLBrowser},
    {"CleanText", &O::CleanText},
    {"LowPriorityExecution", &O::LowPriorityExecution},
    {"SpecialSymbols", &O::SpecialSymbols},
    {"LinebreaksSpec", &O::LinebreaksSpec},
    {"TagTrace", &O::TagTrace},
    {"ScriptDebugHeight", &O::ScriptDebugHeight},
    {"ScriptDebugWidth", &O::ScriptDebugWidth},
    {"ScriptDebugTop", &O::ScriptDebugTop},
    {"ScriptDebugLeft", &O::ScriptDebugLeft},
    {"ScriptInsertHeight", &O::ScriptInsertHeight},
    {"ScriptInsertWidth", &O::ScriptInsertWidth},
    {"ScriptInsertTop", &O::ScriptInsertTop},
    {"ScriptInsertLeft", &O::ScriptInsertLeft},
};

// Some tags differ from their fields, such as "SubdiagramInContents" for PageInContents, so a
// field can be renamed freely while its tag has to stay.
const Key<O> kContentsView[] = {
    {"CaptionInContents", &O::CaptionInContents},
    {"SubdiagramInContents", &O::PageInContents},
    {"CoupleInContents", &O::CoupleInContents},
    {"ProcessInContents", &O::ProcessInContents},
    {"FlowStoreInContents", &O::FlowStoreInContents},
    {"ExtEntityInContents", &O::ExtEntityInContents},
    {"ModuleInContents", &O::ModuleInContents},
    {"EntityInContents", &O::EntityInContents},
    {"StateInContents", &O::StateInContents},
    {"RelationInContents", &O::RelationInContents},
    {"TransitionInContents", &O::TransitionInContents},
    {"TaskConnectInContents", &O::TaskConnectInContents},
    {"ObjectConnectInContents", &O::ObjConnectInContents},
    {"CBarInContents", &O::CBarInContents},
    {"PathInContents", &O::PathInContents},
    {"TaskInContents", &O::TaskInContents},
    {"ObjectInContents", &O::ObjInContents},
    {"DeviceInContents", &O::DeviceInContents},
    {"ProcessorInContents", &O::ProcessorInContents},
    {"ISRInContents", &O::ISRInContents},
    {"ResourceInContents", &O::ResourceInContents},
    {"EntityConnectInContents", &O::EntityConnectInContents},
    {"TextInContents", &O::TextInContents},
    {"FieldInContents", &O::FieldInContents},
    {"ButtonInContents", &O::ButtonInContents},
    {"MenuInContents", &O::MenuInContents},
    {"TableInContents", &O::TableInContents},
};

// An unknown tag in this group, as in "ImageFileCommand", is skipped without a message.
const Key<O> kGlobalSearch[] = {
    {"GlobalFindText", &O::GlobalFindText},           {"GlobalWildcards", &O::GlobalWildcards},
    {"GlobalCaseSensitive", &O::GlobalCaseSensitive}, {"GlobalWholeWords", &O::GlobalWholeWords},
    {"GlobalSaveResults", &O::GlobalSaveResults},     {"GlobalFilter", &O::GlobalFilter},
    {"GlobalFolderList", &O::GlobalFolderList},       {"GlobalSearchResults", &O::GlobalSearchResults},
};

const Key<O> kImageFileCommand[] = {
    {"ScreenResolution", &O::ImageFileCmdScreenResolution},
    {"InBlack", &O::ImageFileCmdInBlack},
    {"100Scale", &O::ImageFileCmd100Scale},
    {"MakePaperSize", &O::ImageFileCmdMakePaperSize},
    {"CenterOnPaper", &O::ImageFileCmdCenterOnPaper},
    {"TitleBlock", &O::ImageFileCmdTitleBlock},
};

// DisplayedName doubles as the mark of a used record: the writer stops at the first record where
// it is empty, and the reader empties it in the records after the last one read.
const Key<FontSubstituteRec> kSubstitutionKeys[] = {
    {"DisplayedName", &FontSubstituteRec::DisplayedName},
    {"DisplayedSize", &FontSubstituteRec::DisplayedSize},
    {"SavedName", &FontSubstituteRec::SavedName},
    {"SavedSize", &FontSubstituteRec::SavedSize},
};
const Key<PaperSizeType> kPrinterKeys[] = {
    {"PrinterName", &PaperSizeType::PrinterName},
    {"XPixels", &PaperSizeType::XPixels},
    {"YPixels", &PaperSizeType::YPixels},
};
const Key<LanguageSpecificPrefs> kPreferenceKeys[] = {
    {"FilterName", &LanguageSpecificPrefs::FilterName},
    {"Filter", &LanguageSpecificPrefs::Filter},
    {"UseBrowse", &LanguageSpecificPrefs::UseBrowse},
};
const Key<CustomAppType> kApplicationKeys[] = {
    {"Name", &CustomAppType::Name},
    {"Filter", &CustomAppType::Filter},
    {"Path", &CustomAppType::Path},
};
// Name decides whether a tool is written: a tool with a path but no name is left out of the file.
const Key<ToolsRec> kToolKeys[] = {
    {"Name", &ToolsRec::Name},
    {"Path", &ToolsRec::Path},
    {"Parameters", &ToolsRec::Parameters},
};
// Character marks a used record: the list ends at the first replacement whose character is empty.
const Key<ReplacementRec> kReplacementKeys[] = {
    {"Character", &ReplacementRec::Ch},
    {"Text", &ReplacementRec::Text},
};

// Writing --------------------------------------------------------------------------------------

TXMLNode *createElement(TXMLNode &parent, std::string_view tag)
{
    // The tag is given through the attribute "Name", the way TXMLNode takes it. The caller gets a
    // pointer into the tree and must not delete it.
    TXMLNode *node = parent.CreateChildNode(0, kXmlElement);
    node->SetAttribute("Name", tag);
    return node;
}

// Has to be called after the children are in place, since it records their number at that moment.
// The list readers below go by the children themselves and do not consult this attribute.
void setCount(TXMLNode &list)
{
    list.SetAttribute("Count", std::to_string(list.ChildCount()));
}

// A list of records: one element per record with the record's keys, and the number written.
template <typename Rec, size_t N>
void writeRecords(TXMLNode &parent, std::string_view group, std::string_view item, const std::array<Rec, N> &recs,
                  std::span<const Key<Rec>> keys, bool (*used)(const Rec &), bool stopAtUnused)
{
    // `used` may be null, and then each record is written, blank ones too, which keeps a record's
    // position in the file equal to its slot in the array.
    TXMLNode *list = createElement(parent, group);
    for (const Rec &rec : recs) {
        // No placeholder is written for an unused record. With names "A", "", "C", stopping writes
        // only A, while skipping writes A and C as children 1 and 2, so on the next read C moves
        // from the third slot to the second.
        if (used && !used(rec)) {
            if (stopAtUnused)
                break;
            continue;
        }
        writeKeys(*createElement(*list, item), rec, keys);
    }
    setCount(*list);
}

// Writes the texts up to the first empty one; a text after a gap is not saved. Callers therefore
// need the array filled from the front.
template <size_t N>
void writeTexts(TXMLNode &parent, std::string_view group, std::string_view item,
                const std::array<std::string, N> &texts)
{
    TXMLNode *list = createElement(parent, group);
    for (const std::string &text : texts) {
        if (text.empty())
            break;
        list->CreateChildNodeNameValue(item, text);
    }
    setCount(*list);
}

// The recent lists hold the paths as the option file records them, in Windows-1252 with a letter
// the code page lacks as its reference (platform::FilePath::recorded). Older builds wrote such a
// path as its UTF-8 bytes, the element marked so: it is read into the record form.
constexpr std::string_view kPathEncoding = "Encoding";
constexpr std::string_view kUtf8 = "UTF-8";

// The stored form goes out as it is, without the "Encoding" attribute, so readPaths takes what is
// written here literally. The first empty path ends the list.
template <size_t N>
void writePaths(TXMLNode &parent, std::string_view group, const std::array<std::string, N> &paths)
{
    TXMLNode *list = createElement(parent, group);
    for (const std::string &path : paths) {
        if (path.empty())
            break;
        list->CreateChildNodeNameValue("Path", path);
    }
    setCount(*list);
}

// Builds the tree from the record alone, without reading the disk or changing the options. The
// text has to come out the same for the same options, because writeOptionFile compares it with the
// bytes on disk to decide whether a write is needed.
void buildOptionTree(TXMLNode &doc, const O &o)
{
    TXMLNode &root = *createElement(doc, kRoot);

    TXMLNode &general = *createElement(root, "General");
    writeKeys<O>(general, o, kGeneral1);
    // Placed between the two key tables because readGeneral switches tables when it meets this
    // element. Blank setups are written too, so a setup keeps its slot.
    TXMLNode &setups = *createElement(general, "ListEntryDetailsSetups");
    for (const ListEntryDetailsSetupRec &setup : o.ListEntryDetailsSetup)
        writeKeys<ListEntryDetailsSetupRec>(*createElement(setups, "Setup"), setup, kSetupKeys);
    writeKeys<O>(general, o, kGeneral2);

    TXMLNode &html = *createElement(root, "HTMLReport");
    writeKeys<O>(html, o, kHtmlReport);
    writeTexts(html, "InheritanceGraphClasses", "Class", o.InheritanceGraphClasses);
    writeRecords<ReplacementRec>(
        html, "Replacements", "Replacement", o.Replacements, kReplacementKeys,
        [](const ReplacementRec &r) { return !r.Ch.empty(); }, true);

    // A new group needs its branch in readPreferences as well; otherwise the program's own file
    // would be reported as holding unexpected data on the next start.
    writeKeys<O>(*createElement(root, "ContentsView"), o, kContentsView);
    writeRecords<FontSubstituteRec>(
        root, "FontSubstitutions", "Substitution", o.FontSubstitute, kSubstitutionKeys,
        [](const FontSubstituteRec &r) { return !r.DisplayedName.empty(); }, true);
    // Written without leaving out zeros, since the reader assigns tabs by position and a gap would
    // shift the ones after it.
    TXMLNode &tabs = *createElement(root, "Tabs");
    for (std::int16_t tab : o.Tabs)
        tabs.CreateChildNodeNameIntValue("Tab", tab);
    setCount(tabs);
    // No filter for these three lists: blank records are written, so a record's slot survives the
    // round trip.
    writeRecords<PaperSizeType>(root, "PaperSize", "Printer", o.PaperSize, kPrinterKeys, nullptr, false);
    writeRecords<LanguageSpecificPrefs>(root, "LanguageSpecific", "Preference", o.LangPrefs, kPreferenceKeys, nullptr,
                                        false);
    writeRecords<CustomAppType>(root, "CustomApplications", "Application", o.CustomApp, kApplicationKeys, nullptr,
                                false);
    // Tools without a name are skipped rather than ending the list, so tools after a gap are
    // saved, moved up to close it.
    writeRecords<ToolsRec>(
        root, "Tools", "Tool", o.Tools, kToolKeys, [](const ToolsRec &r) { return !r.Name.empty(); }, false);
    writePaths(root, "ReopenProjects", o.ReopenProjects);
    writePaths(root, "ReopenFiles", o.ReopenFiles);
    writeTexts(root, "UserNameList", "UserName", o.UserNameList);
    WriteTitleBlockToXML(root, o.TitleBlock.Record);
    writeKeys<O>(*createElement(root, "GlobalSearch"), o, kGlobalSearch);
    writeKeys<O>(*createElement(root, "ImageFileCommand"), o, kImageFileCommand);
}

// Reading --------------------------------------------------------------------------------------

void unexpected()
{
    // Only notes the fault: reading goes on with the next element, so one odd tag does not cost
    // the user the rest of the file. However many there are, readOptionFile shows one message at
    // the end, and the note keeps the read from counting as clean.
    LastError = kUnexpectedXmlData;
}

// The element children of a group with their 1-based positions; comments and stray text between
// the elements are not data.
template <typename Fn>
void forEachChild(const TXMLNode &group, Fn fn)
{
    // IterateChildren advances the position itself, so it has to start at 0 and be left alone in
    // the loop. Callers turn the 1-based position into an array index by subtracting 1.
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (group.IterateChildren(position, child)) {
        if (child->fNodeType != kXmlComment && child->fNodeType != kXmlText)
            fn(position, *child);
    }
}

// Reads the keys of one record element; other tags are unexpected unless `ignoreOthers`.
template <typename Rec>
void readRecord(const TXMLNode &element, Rec &rec, std::span<const Key<Rec>> keys, bool ignoreOthers = false)
{
    // The search hint is local to one element, so each record starts again at the top of the
    // table. Fields the element does not name keep what the record held before.
    size_t next = 0;
    forEachChild(element, [&](std::int32_t, const TXMLNode &child) {
        if (!readKey(child, rec, keys, next) && !ignoreOthers)
            unexpected();
    });
}

// A list group of records: the child at position k fills record k when it has the item's tag.
// Positions beyond the list's room have no place: they are reported, never stored.
template <typename Rec, size_t N, typename After>
void readRecords(const TXMLNode &group, std::string_view item, std::array<Rec, N> &recs, std::span<const Key<Rec>> keys,
                 After after)
{
    // The slot follows from the child's position, not from a count of matching tags: if child 2
    // has another tag, child 3 still fills index 2 and index 1 is left as it was.
    forEachChild(group, [&](std::int32_t k, const TXMLNode &child) {
        if (child.TagView() != item)
            return;
        // Position N is the last with room, as it maps to index N - 1; N + 1 would be past the end
        // of the array.
        if (k > static_cast<std::int32_t>(N)) {
            unexpected();
            return;
        }
        readRecord(child, recs[static_cast<size_t>(k - 1)], keys);
        // The 1-based position just read equals the index of the first record after it, so a
        // callback can clear from there. It runs after each record: record 1 clears index 1
        // onwards, then record 2 fills index 1 and clears from 2. A group without matching
        // children does not call it.
        after(static_cast<size_t>(k));
    });
}

// Fills the texts by position. With `emptyRest`, slots after the last child are emptied, so a
// shorter list in the file replaces a longer one in memory; without it they keep their contents.
template <size_t N>
void readTexts(const TXMLNode &group, std::string_view item, std::array<std::string, N> &texts, bool emptyRest)
{
    size_t last = 0;
    forEachChild(group, [&](std::int32_t k, const TXMLNode &child) {
        // Taken before the tag is checked, so a child with a wrong tag still counts as a place and
        // its slot is not emptied. Held to N, which keeps the clearing loop in range when there
        // are too many children; with none it stays 0 and the loop empties the whole array.
        last = std::min(static_cast<size_t>(k), N);
        if (child.TagView() != item || k > static_cast<std::int32_t>(N)) {
            unexpected();
            return;
        }
        texts[static_cast<size_t>(k - 1)] = child.GetValue();
    });
    if (emptyRest)
        for (size_t i = last; i < N; ++i)
            texts[i].clear();
}

template <size_t N>
void readPaths(const TXMLNode &group, std::array<std::string, N> &paths)
{
    // The values have to be in place first: the second pass over the same children converts them
    // where they lie, and only those marked as UTF-8.
    readTexts(group, "Path", paths, true);
    forEachChild(group, [&](std::int32_t k, const TXMLNode &child) {
        if (child.TagView() != "Path" || k < 1 || k > static_cast<std::int32_t>(N))
            return;
        // A marked path with no recorded form becomes empty. As writePaths stops at an empty path,
        // the paths after it are then left out at the next write.
        std::string &path = paths[static_cast<size_t>(k - 1)];
        if (child.Attribute(kPathEncoding) == kUtf8)
            path = platform::FilePath::fromFileSystem(path).recorded().value_or(std::string());
    });
}

void readGeneral(const TXMLNode &group, O &o)
{
    // The writer puts the second table's keys after the list of setups.
    size_t next1 = 0, next2 = 0, nextOld = 0;
    // Only changes which table is tried first, to avoid a useless pass through the long first
    // table for the keys after the setups. A key in an unusual place is still found, because the
    // other table follows.
    bool afterSetups = false;
    forEachChild(group, [&](std::int32_t, const TXMLNode &child) {
        const std::string_view tag = child.TagView();
        // Each table has its own hint, and a miss does not move it, so trying the wrong table
        // first costs time but does not disturb the other's place.
        const bool known = afterSetups
                               ? readKey<O>(child, o, kGeneral2, next2) || readKey<O>(child, o, kGeneral1, next1)
                               : readKey<O>(child, o, kGeneral1, next1) || readKey<O>(child, o, kGeneral2, next2);
        // Tried after both current tables. "LimitTeamTo10000" fills the same field as
        // "LimitTeamEntries", so in a file with both the later element counts.
        if (known || readKey<O>(child, o, kGeneralReadOnly, nextOld))
            return;
        if (tag == "ListEntryDetailsSetups") {
            afterSetups = true;
            forEachChild(child, [&](std::int32_t k, const TXMLNode &setup) {
                if (setup.TagView() != "Setup")
                    return;
                // The same bound as in readRecords: a setup past the array's last slot is reported
                // and dropped.
                if (k > static_cast<std::int32_t>(o.ListEntryDetailsSetup.size())) {
                    unexpected();
                    return;
                }
                readRecord<ListEntryDetailsSetupRec>(setup, o.ListEntryDetailsSetup[static_cast<size_t>(k - 1)],
                                                     kSetupKeys, true);
            });
        } else if (tag == "ListFieldSectionFormatWithHTML") {
            // An older yes-or-no key turned into the numeric format: "true" gives 2 and any other
            // text gives 1. It shares its field with "ListFieldSectionFormat", so the later of the
            // two in the file decides.
            o.ListFieldSectionFormat = child.GetValue() == "true" ? 2 : 1;
        } else if (std::find(std::begin(kGeneralIgnored), std::end(kGeneralIgnored), tag)
                   == std::end(kGeneralIgnored)) {
            unexpected();
        }
    });
}

void readHtmlReport(const TXMLNode &group, O &o)
{
    size_t next = 0;
    forEachChild(group, [&](std::int32_t, const TXMLNode &child) {
        const std::string_view tag = child.TagView();
        if (readKey<O>(child, o, kHtmlReport, next))
            return;
        // Classes past the end of the file's list are kept here, unlike the user names and recent
        // paths, which are emptied.
        if (tag == "InheritanceGraphClasses")
            readTexts(child, "Class", o.InheritanceGraphClasses, false);
        else if (tag == "Replacements")
            readRecords<ReplacementRec>(child, "Replacement", o.Replacements, kReplacementKeys, [](size_t) {});
        else
            unexpected();
    });
}

// For groups that hold nothing but plain keys. `reportOthers` says whether a tag outside the table
// counts as unexpected data, which would also keep the read from being clean.
template <typename Rec>
void readKeysOf(const TXMLNode &group, Rec &rec, std::span<const Key<Rec>> keys, bool reportOthers)
{
    size_t next = 0;
    forEachChild(group, [&](std::int32_t, const TXMLNode &child) {
        if (!readKey(child, rec, keys, next) && reportOthers)
            unexpected();
    });
}

// Sends each group to its reader by tag. Groups may come in a different order than written, and a
// group the file lacks leaves its options as they were. An unknown group is noted and skipped
// whole.
void readPreferences(const TXMLNode &prefs, O &o)
{
    forEachChild(prefs, [&](std::int32_t, const TXMLNode &group) {
        const std::string_view tag = group.TagView();
        if (tag == "General") {
            readGeneral(group, o);
        } else if (tag == "HTMLReport") {
            readHtmlReport(group, o);
        } else if (tag == "ContentsView") {
            readKeysOf<O>(group, o, kContentsView, true);
        } else if (tag == "FontSubstitutions") {
            // Emptying DisplayedName is enough to make a record unused for the writer; the sizes
            // of the cleared records stay and have no effect on the file.
            readRecords<FontSubstituteRec>(group, "Substitution", o.FontSubstitute, kSubstitutionKeys, [&](size_t k) {
                for (size_t i = k; i < o.FontSubstitute.size(); ++i) {
                    o.FontSubstitute[i].DisplayedName.clear();
                    o.FontSubstitute[i].SavedName.clear();
                }
            });
        } else if (tag == "Tabs") {
            forEachChild(group, [&](std::int32_t k, const TXMLNode &child) {
                // A tab past the array or a child with another tag is reported, and the remaining
                // children are still read.
                if (child.TagView() != "Tab" || k > static_cast<std::int32_t>(o.Tabs.size())) {
                    unexpected();
                    return;
                }
                o.Tabs[static_cast<size_t>(k - 1)] = child.GetSmallIntValue();
            });
        } else if (tag == "PaperSize") {
            readRecords<PaperSizeType>(group, "Printer", o.PaperSize, kPrinterKeys, [](size_t) {});
        } else if (tag == "LanguageSpecific") {
            readRecords<LanguageSpecificPrefs>(group, "Preference", o.LangPrefs, kPreferenceKeys, [](size_t) {});
        } else if (tag == "CustomApplications") {
            // Applications after the last one read go back to blank records, so entries left from
            // defaults or an earlier read do not mix with the user's list.
            readRecords<CustomAppType>(group, "Application", o.CustomApp, kApplicationKeys, [&](size_t k) {
                for (size_t i = k; i < o.CustomApp.size(); ++i)
                    o.CustomApp[i] = CustomAppType();
            });
        } else if (tag == "Tools") {
            // The list in the file is complete as far as named tools go, so whatever follows the
            // last one read is reset rather than kept from the defaults.
            readRecords<ToolsRec>(group, "Tool", o.Tools, kToolKeys, [&](size_t k) {
                for (size_t i = k; i < o.Tools.size(); ++i)
                    o.Tools[i] = ToolsRec();
            });
        } else if (tag == "ReopenProjects") {
            readPaths(group, o.ReopenProjects);
        } else if (tag == "ReopenFiles") {
            readPaths(group, o.ReopenFiles);
        } else if (tag == "UserNameList") {
            readTexts(group, "UserName", o.UserNameList, true);
        } else if (tag == "TitleBlock") {
            // Resets the record first, so a title block that names only some of its items does not
            // mix with values left from an earlier read.
            SetTitleBlockDefaults(o.TitleBlock.Record);
            ReadTitleBlockFromXML(group, o.TitleBlock.Record);
        } else if (tag == "GlobalSearch") {
            readKeysOf<O>(group, o, kGlobalSearch, false);
        } else if (tag == "ImageFileCommand") {
            readKeysOf<O>(group, o, kImageFileCommand, false);
        } else {
            unexpected();
        }
    });
}

// Files that turned out to hold something other than our options; never overwritten.
std::vector<std::string> &foreignOptionFiles()
{
    // Lives as long as the program run: a refused file stays refused until a later read finds the
    // options root in it.
    static std::vector<std::string> files;
    return files;
}

bool isForeign(const std::string &file)
{
    const auto &files = foreignOptionFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

// Marks the current option file as not ours, tells the user and asks for the program to end. The
// mark is what makes WriteOptions leave the file alone.
void refuseForeignFile()
{
    if (!isForeign(OptionFileName))
        foreignOptionFiles().push_back(OptionFileName);
    std::string text;
    GetMessageText(kInvalidPreferences, text);
    // Showing the message uses LastError, so a fault noted earlier in the same read is put aside
    // and restored afterwards for readOptionFile to report.
    const MessageNumber pending = LastError;
    const bool wasInteractive = Interactive;
    CustomMessage = text + "\r\n\r\n" + OptionFileName;
    LastError = kCustomMessage;
    Interactive = true; // shown even in a batch run: the program is about to end
    ShowLastInfo();
    Interactive = wasInteractive;
    LastError = pending;
    OptionFileEndRequested = true;
}

// Option files read only in part (their text stops before the root's end: a full disk, a crash
// during a copy): what followed the cut reads as defaults, so writing them would lose the user's
// folders, applications and tools for good. Written over only with the user's Yes.
std::vector<std::string> &damagedOptionFiles()
{
    static std::vector<std::string> files;
    return files;
}

bool isDamaged(const std::string &file)
{
    const auto &files = damagedOptionFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

// Called at the start of judging a fresh read and after the user agreed to a replacement. A name
// not in the list is no fault.
void forgetDamage(const std::string &file)
{
    auto &files = damagedOptionFiles();
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

// Whether the text goes on to the root's closing tag (blanks and line ends may follow).
bool endsWithRootClose(std::string_view text)
{
    // Line ends after the closing tag are harmless: "</QuorvanePreferences>" followed by a line
    // break counts as whole, while a text that stops at "</QuorvanePref" does not.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text.ends_with(std::string("</") + std::string(kRoot) + ">");
}

void reportDamage()
{
    // The file may be read more than once in a run, and the name is entered only once.
    if (!isDamaged(OptionFileName))
        damagedOptionFiles().push_back(OptionFileName);
    CustomMessage = "The option file\r\n" + OptionFileName
                    + "\r\nends before its options do: it was cut short, and what followed the cut (folders, "
                      "applications and tools among it) is back to its defaults for this run.\r\n\r\nThe file is "
                      "not written over unless you agree; a copy of it is then kept beside it.";
    LastError = kCustomMessage;
    ShowLastInfo();
    // LastError only carried the message. Left set, it would make readOptionFile show an error for
    // the same file a second time.
    LastError = 0;
}

// The user's Yes before a damaged option file is replaced, and the copy of it beside it.
bool mayReplaceDamagedFile()
{
    // The usual case: no question is asked for a file that was read whole.
    if (!isDamaged(OptionFileName))
        return true;
    const std::string question = "The option file\r\n" + OptionFileName
                                 + "\r\nwas read only in part: it was cut short.  Write your options over it?  What "
                                   "it held past the cut is then gone from it; a copy of it as it is now is kept "
                                   "beside it.  With No the file stays as it is and this run's option changes are "
                                   "not kept.";
    BoxRequest request{BoxKind::YesNo, {}, question};
    // Replacing loses data, so No is both the preselected button and the answer handed along with
    // the request; only an explicit Yes goes on.
    request.noByDefault = true;
    if (AskThroughSeam(request, BoxAnswer::No) != BoxAnswer::Yes)
        return false;
    QString copy;
    // The copy has to exist before the file is written over. If it cannot be made, the file stays
    // on the damaged list, so the next write asks again.
    if (!platform::keepDamagedCopy(OptionFileLocalPath(), copy)) {
        CustomMessage = "A copy of the option file\r\n" + OptionFileName
                        + "\r\ncould not be kept beside it, so it was not written over.";
        LastError = kCustomMessage;
        ShowLastError();
        return false;
    }
    // From here on the file counts as an ordinary one, so later writes in this run do not repeat
    // the question.
    forgetDamage(OptionFileName);
    return true;
}

// True for an empty text as well, so an option file of zero length is treated as having no options
// yet rather than as somebody else's file.
bool onlyWhiteSpace(const std::string &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

} // namespace

// Calls the rest of the program supplies: the main window, the question about the browser and,
// optionally, the desktop's browser. The main window may be null and is tested before use.
OptionFileServices OptionFileHooks;

// Answers for a file by name without loading its options or entering it in the list of foreign
// files. A file that cannot be read counts as not foreign.
bool IsForeignOptionFile(const std::string &file)
{
    std::string bytes;
    if (!ReadFileBytes(LocalFileName(file), bytes))
        return false;
    TXMLNode doc(kXmlDocument);
    doc.ReadXML(file);
    // Content that yields no node, such as plain text, is foreign; an empty or blank file is not.
    // The raw bytes are needed because the parsed tree looks the same in both cases.
    bool foreign = doc.ChildCount() == 0 && !onlyWhiteSpace(bytes);
    // One top-level element with another tag is enough, even if the options root stands beside it.
    forEachChild(doc, [&](std::int32_t, const TXMLNode &top) { foreign = foreign || top.Tag() != kRoot; });
    return foreign;
}

namespace {

// What the option file holds, as far as this run knows it: the bytes it was last read from or
// written with, and the options they stand for. While both the options and the file are as they
// were, a write has nothing to do, and it need not build the file's text to find that out.
struct StoredOptions {
    // Also guards against a change of OptionFileName in between: sameAsStored compares it, so
    // contents remembered for one file are not taken for another's.
    std::string file; // the OptionFileName they belong to; empty: nothing known
    std::string bytes;
    std::unique_ptr<O> options;
};

StoredOptions &storedOptions()
{
    static StoredOptions stored;
    return stored;
}

// Makes the next write compare the file's text in full. Needed whenever the record or the file may
// have changed in a way this run cannot vouch for, as after a failed write.
void forgetStoredOptions()
{
    StoredOptions &stored = storedOptions();
    stored.file.clear();
    stored.bytes.clear();
    stored.options.reset();
}

// Takes a copy of the options, so later changes to the live record show up as a difference. The
// bytes must be those on disk that stand for exactly these options.
void rememberStoredOptions(const O &o, std::string bytes)
{
    StoredOptions &stored = storedOptions();
    stored.file = OptionFileName;
    stored.bytes = std::move(bytes);
    // The record from the last time is assigned over instead of being allocated again.
    if (stored.options)
        *stored.options = o;
    else
        stored.options = std::make_unique<O>(o);
}

// Whether the option file is private to its owner, as every write leaves it.
bool privateToOwner(const QString &path)
{
    // Execute for the owner is included, so only plain read and write for the owner passes: mode
    // 0600 does, while 0644, 0700 and 0400 do not. A file that fails is written again by
    // writeOptionFile even when its text is unchanged, which resets its permissions.
    constexpr QFileDevice::Permissions others = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return !(permissions & others) && (permissions & QFileDevice::ReadOwner) && (permissions & QFileDevice::WriteOwner);
}

// Reads OptionFileName into the options. True when the file held this program's options and
// nothing else the reader did not know; with `remember`, the options are then remembered as the
// file's (before the chosen user's name and the program's version are stamped on them).
bool readOptionFile(bool remember)
{
    // Cleared so that what is noted during this read can be told from an error left by earlier
    // work; the result and the final message both depend on it.
    LastError = 0;
    O &o = CreateAppOptions();
    std::string bytes;
    const bool exists = ReadFileBytes(OptionFileLocalPath(), bytes);
    TXMLNode doc(kXmlDocument);
    // Without a file the document stays empty, so no options are seen, nothing is refused and the
    // result is false.
    if (exists)
        doc.ReadXMLFileBytes(bytes);

    bool sawOptions = false;
    forEachChild(doc, [&](std::int32_t, const TXMLNode &top) {
        if (top.TagView() != kRoot) {
            refuseForeignFile();
            return;
        }
        sawOptions = true;
        readPreferences(top, o);
    });
    // A file with content but no element at all is no option file either.
    if (exists && doc.ChildCount() == 0 && !onlyWhiteSpace(bytes))
        refuseForeignFile();
    // A file refused earlier under this name may have been replaced since; finding the root in it
    // lifts the ban on writing.
    if (sawOptions) {
        auto &files = foreignOptionFiles();
        files.erase(std::remove(files.begin(), files.end(), OptionFileName), files.end());
    }
    // Damage is judged afresh on each read, so the old mark goes before reportDamage may set it
    // again.
    forgetDamage(OptionFileName);
    // Only a file with our root can be cut short in this sense; a file without it has been dealt
    // with as foreign.
    const bool cut = sawOptions && !endsWithRootClose(bytes);
    if (cut) {
        // Said once, for the cut, rather than for whatever the cut left half-written.
        LastError = 0;
        reportDamage();
    }
    // A foreign file fails here through `sawOptions`, since refuseForeignFile puts LastError back.
    // An unknown tag fails through LastError.
    const bool clean = exists && sawOptions && LastError == 0 && !cut;
    if (remember && clean)
        rememberStoredOptions(o, std::move(bytes));

    // Stamped after remembering, so a new name or version differs from the remembered options and
    // the next write sees it. Remembered afterwards, the change would look already saved and would
    // not reach the file.
    if (!ChosenUserName.empty())
        o.Name = ChosenUserName;
    o.Version = ProgramVersion;
    // Shows the last fault noted, once for the whole read.
    if (LastError != 0)
        ShowLastError();
    return clean;
}

// Whether `o` is what the file was last read from or written with, and the file still holds just
// that, private to its owner.
bool sameAsStored(const O &o)
{
    // The tests in memory come first, so the disk is touched only when the options are unchanged.
    const StoredOptions &stored = storedOptions();
    if (stored.file.empty() || stored.file != OptionFileName || !stored.options || !(*stored.options == o))
        return false;
    const QString path = OptionFileLocalPath();
    std::string bytes;
    // Comparing the bytes catches a file changed from outside since it was read, and the
    // permission test one whose access was widened. Either leads to a new write.
    return privateToOwner(path) && ReadFileBytes(path, bytes) && bytes == stored.bytes;
}

// The file's text for these options, as WriteXMLFile would write it.
std::string optionFileText(const O &o, const XmlWriteOptions &options)
{
    // Built in memory so that the text can be compared with the file before anything is written,
    // and so that the bytes remembered are the very ones written.
    TXMLNode doc(kXmlDocument);
    buildOptionTree(doc, o);
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    doc.WriteXMLToOpenFile(text, options.lineEnds);
    return text.data().toStdString();
}

// Writes the options (AutoSave already as stored); see WriteOptions.
bool writeOptionFile(const O &o)
{
    const QString path = OptionFileLocalPath();
    const QFileInfo existing(path);
    // Refused before any other work: a read-only file is reported and left as it is. A file that
    // does not exist passes and is created.
    if (existing.exists() && !existing.isWritable()) {
        LastError = kRestrictedAccess;
        ShowLastError();
        return false;
    }
    // Nothing changed since the file was read or written: an unchanged start or end of the program
    // neither waits for the disk nor builds the file's text.
    if (sameAsStored(o))
        return true;
    // Readable by its owner only: the file names programs that the Tools menu runs.
    XmlWriteOptions options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    std::string text = optionFileText(o, options);
    std::string onDisk;
    // Second chance to avoid a write: after ReadOptions nothing is remembered, yet the text may
    // equal the file's. The options are then remembered, so the next call can stop at
    // sameAsStored.
    if (existing.exists() && privateToOwner(path) && ReadFileBytes(path, onDisk) && onDisk == text) {
        rememberStoredOptions(o, std::move(text));
        return true;
    }
    // After a failure it is not known what the file holds, so the remembered contents are dropped
    // and the next write starts from a full comparison.
    if (!WriteFileBytes(path, text, options.permissions)) {
        WriteFailed = true;
        forgetStoredOptions();
        LastError = kPreferencesError;
        ShowLastError();
        return false;
    }
    rememberStoredOptions(o, std::move(text));
    return true;
}

} // namespace

void ReadOptions()
{
    // The options may now hold values the file does not name (read over a changed record): the
    // next write compares the file's text.
    forgetStoredOptions();
    readOptionFile(false);
}

// Returns true when the file holds the options afterwards, whether or not it had to be written.
// False covers no options record, a foreign file, a refused replacement and a failed write.
bool WriteOptions()
{
    if (!AppOptions)
        return false;
    O &o = *AppOptions;
    // The window's place is taken into the live record even if the write is refused further down.
    // Without a main window the stored place stays.
    if (QWidget *window = OptionFileHooks.mainWindow()) {
        const QRect place = window->geometry();
        o.WindowTop = static_cast<std::int16_t>(place.top());
        o.WindowLeft = static_cast<std::int16_t>(place.left());
        o.WindowWidth = static_cast<std::int16_t>(place.width());
        o.WindowHeight = static_cast<std::int16_t>(place.height());
    }
    if (isForeign(OptionFileName))
        return false; // a file that is not ours is left as it is
    if (!mayReplaceDamagedFile())
        return false;

    // An entry dialog turns automatic saving off only while it is open: the user's choice is stored.
    const bool autoSave = o.AutoSave;
    // With the user's choice on and a dialog open, AutoSave is false and AutoSaveSuspended true,
    // so true is stored. The value is put back after the write, so saving does not switch
    // automatic saving on under the open dialog.
    o.AutoSave = autoSave || AutoSaveSuspended;
    const bool written = writeOptionFile(o);
    o.AutoSave = autoSave;
    return written;
}

// Works out where the main window goes from the stored place and the rectangle around the screens.
// It may change the record too, so the corrected corner is what later code finds there.
QRect PlaceStoredWindow(AppOptionsRecType &o, const QRect &desktop, int monitorCount)
{
    // With several monitors a screen left of or above the primary one has negative coordinates, so
    // a negative corner is a real place there; with one it would lie off the screen.
    if (monitorCount == 1) {
        o.WindowTop = std::max<std::int16_t>(o.WindowTop, 0);
        o.WindowLeft = std::max<std::int16_t>(o.WindowLeft, 0);
    }
    // Treats one axis at a time. On a desktop from 0 to 1920, start 1500 with length 800 ends at
    // 2300, so the window moves to 0 and keeps 800; with length 2500 it is cut to 1920. One that
    // ends at or before the far edge is left as stored.
    auto fit = [](int start, int length, int deskStart, int deskLength, int &outStart, int &outLength) {
        if (start + length > deskStart + deskLength) {
            outStart = deskStart;
            outLength = std::min(length, deskLength);
        } else {
            outStart = start;
            outLength = length;
        }
    };
    int top = 0, height = 0, left = 0, width = 0;
    fit(o.WindowTop, o.WindowHeight, desktop.top(), desktop.height(), top, height);
    fit(o.WindowLeft, o.WindowWidth, desktop.left(), desktop.width(), left, width);
    return QRect(left, top, width, height);
}

void PositionWindow()
{
    QWidget *window = OptionFileHooks.mainWindow();
    // A width of 0 stands for no stored place, so the window keeps the one it has.
    if (!AppOptions || AppOptions->WindowWidth == 0 || !window)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect desktop;
    // Gives the rectangle around the screens together: two of 1920 by 1080 side by side make 3840
    // by 1080. Uniting with the empty start value yields the first screen.
    for (QScreen *screen : screens)
        desktop = desktop.united(screen->geometry());
    window->setGeometry(PlaceStoredWindow(*AppOptions, desktop, static_cast<int>(screens.size())));
}

void AskToConfigureBrowser()
{
    OptionFileHooks.askToConfigureBrowser();
}

// Meant for the program's start: it throws away the options in memory and builds them anew. The
// order counts: name before reading, defaults before the file's values, and reading and placing
// the window before a write.
void CheckOptionFile()
{
    ChosenUserName.clear();
    AppOptions.reset();
    forgetStoredOptions();
    CreateAppOptions();
    exactOptionFile().local = GetOptionFileLocalPath();
    exactOptionFile().stored = platform::FilePath::fromQString(exactOptionFile().local).inMessage();
    // Setting the same text as `stored` is what lets OptionFileLocalPath return the system's own
    // path from here on.
    OptionFileName = exactOptionFile().stored;

    const QString local = OptionFileLocalPath();
    // Only the last suffix is replaced: a file named "a.b.xml" would have the spare copy "a.b.OLD"
    // in the same folder.
    const QString old = QFileInfo(local).path() + QLatin1Char('/') + QFileInfo(local).completeBaseName()
                        + QStringLiteral(".OLD");
    bool recovered = false;
    // The spare copy is used only when the option file itself is gone, so it cannot replace newer
    // options.
    if (!QFileInfo::exists(local) && QFileInfo::exists(old))
        recovered = QFile::rename(old, local);

    const bool picked = CheckUserList();
    // Has to come before the read: keys the file does not name then keep these defaults. A later
    // call would wipe out what was read.
    SetFactoryDefaults();
    // The path is asked for again instead of using `local`, so a change of OptionFileName made by
    // the calls above is followed.
    const bool existed = QFileInfo::exists(OptionFileLocalPath());
    // A first start, a recovered copy and a file the reader had to pass over are written at once, so
    // that a crash cannot lose the answers given now or bring back what was passed over. A returning
    // user's start writes nothing: what it changes (the window's place, the version stamp, a user
    // picked from the list) is written when the program ends, as every change is.
    bool writeNow = !existed || recovered;
    // The read stands first in its condition, so it runs even when `writeNow` is already true from
    // a recovered copy; with the operands swapped it would be skipped and the defaults written
    // over the file.
    if (existed) {
        // A file cut short is not written at once: that waits for the user's Yes (WriteOptions).
        writeNow = (!readOptionFile(true) && !isDamaged(OptionFileName)) || writeNow;
        // Needs the place just read, and has to come before WriteOptions, which takes the window's
        // present geometry and would otherwise store the start-up one over the user's.
        PositionWindow();
        if (picked)
            AppOptions->Name = ChosenUserName;
        else if (AppOptions->PromptForName)
            ShowUserNameDialog(); // writes the name the user gives
    }
    // Covers a first start, where no read has stamped the version.
    AppOptions->Version = ProgramVersion;
    if ((!existed || recovered) && !AppOptions->CustomHTMLBrowser) {
        // The desktop's opener shows a page in the browser the user chose for the desktop: no
        // question before the main window shows unless there is none.
        const auto &hook = OptionFileHooks.desktopBrowser;
        // A supplied hook takes the place of the search for xdg-open. A program that is not found,
        // or whose path has no recorded form, ends as an empty text and so leads to the question.
        const std::string opener = hook.Available() ? hook()
                                                    : platform::FilePath::fromQString(
                                                          QStandardPaths::findExecutable(QStringLiteral("xdg-open")))
                                                          .recorded()
                                                          .value_or(std::string());
        if (!opener.empty()) {
            AppOptions->CustomHTMLBrowser = true;
            AppOptions->HTMLBrowser = opener;
        } else {
            AskToConfigureBrowser();
        }
    }
    // A foreign file also arrives here with `writeNow` set, since its read was not clean;
    // WriteOptions then leaves it as it is.
    if (writeNow)
        WriteOptions();
}
