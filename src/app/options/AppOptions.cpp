#include "app/options/AppOptions.h"
#include "runtime/files/FolderOptions.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<AppOptionsRecType> AppOptions;
std::int16_t ScreenPixelsPerInch = 96;
bool AutoSaveSuspended = false;

namespace {

// The runtime library sits below the options record and reads these options through its own
// narrow interface.
RuntimeOptionQueries appOptionQueries()
{
    RuntimeOptionQueries q;
    q.notifySameNameCompatibleTypes.Register([] { return AppOptions->NotifySameNameCompatibleTypes; });
    q.stripNamespaceOnDisplayName.Register([] { return AppOptions->StripNamespaceOnDisplayName; });
    q.tabs.Register([] { return TabStops(AppOptions->Tabs); });
    q.userName.Register([] { return AppOptions->Name; });
    q.cleanText.Register([] { return AppOptions->CleanText; });
    q.specialSymbols.Register([] { return AppOptions->SpecialSymbols; });
    q.replacements.Register([] {
        std::vector<ReplacementRec> pairs;
        for (const ReplacementRec &r : AppOptions->Replacements) {
            if (!r.Ch.empty())
                pairs.push_back(r);
        }
        return pairs;
    });
    q.useDocumentTemplates.Register([] { return AppOptions->UseDocumentTemplates; });
    q.documentTemplatesPath.Register([] { return AppOptions->DocumentTemplatesPath; });
    q.previousNextSave.Register([] { return AppOptions->PreviousNextSave; });
    q.setPreviousNextSave.Register([](bool on) { AppOptions->PreviousNextSave = on; });
    q.customFolder.Register([] { return AppOptions->CustomFolder; });
    q.openToProjectFolder.Register([] { return AppOptions->OpenToProjectFolder; });
    q.listImportFilePath.Register([] { return AppOptions->ListImportFilePath; });
    q.listFieldSectionFormat.Register([] { return int(AppOptions->ListFieldSectionFormat); });
    return q;
}

} // namespace

bool TitleBlockOption::operator==(const TitleBlockOption &other) const
{
    return SameTitleBlock(Record, other.Record);
}

AppOptionsRecType &CreateAppOptions()
{
    if (!AppOptions)
        AppOptions = std::make_unique<AppOptionsRecType>();
    SetRuntimeOptionQueries(appOptionQueries());
    return *AppOptions;
}

AppOptionsRecType &Options()
{
    if (!AppOptions)
        SetFactoryDefaults();
    return *AppOptions;
}

void SetDefaultCodeFilters()
{
    static const LanguageSpecificPrefs kDefaults[4] = {
        {"C/C++ (*.h;*.c)", "*.h;*.c", false},
        {"Pascal/Delphi (*.pas)", "*.pas", false},
        {"Fortran/Basic (*.f;*.b)", "*.f;*.b", false},
        {"Report/List (*.rp;*.list)", "*.rp;*.list", false},
    };
    AppOptionsRecType &o = CreateAppOptions();
    for (size_t i = 0; i < o.LangPrefs.size(); ++i)
        o.LangPrefs[i] = kDefaults[i];
}

void SetFactoryDefaults()
{
    AppOptionsRecType &o = CreateAppOptions();
    // Start from the all-zero record, then give the fields whose factory value is not zero theirs.
    const TitleBlockOption titleBlock = o.TitleBlock;
    o = AppOptionsRecType();
    o.TitleBlock = titleBlock;

    o.Name.clear();
    o.Organization.clear();
    // Both folders are kept as the option file records a path (a folder no record can hold is left
    // empty rather than garbled into another one's name).
    // Before a project is chosen it is the user's own folder: what is written into it by default
    // (the scrapbook, HTML, tool and matrix reports) never goes beside the program, where a
    // system-wide installation cannot write.
    o.ProjectFolder = GetUserProjectFolder().recorded().value_or(std::string());
    o.CustomFolder = ExpandFolderMacros("%%documentfolder").recorded().value_or(std::string());
    o.ClipboardDPI = ScreenPixelsPerInch;

    o.JPEGCompressionQuality = 90;
    o.HintPause = 500;
    o.DialogPosition = 1;
    o.ControlDoubleclickAction = 1;
    o.StdTextSize = o.ReportTextSize = o.CodeTextSize = o.NotesTextSize = 8;
    o.DefaultTargetDocRef = -1;
    o.MouseDragSensitivity = 4;
    o.LowMemoryLimit = 1'000'000;
    o.AutoSavePeriod = 600;
    o.StdTextFont = o.ReportTextFont = o.CodeTextFont = o.NotesTextFont = "Courier New";
    o.SpecExtension = "*.SPC";
    o.TestExtension = "*.TST";
    o.DocumentTemplatesPath = kFactoryDocumentTemplatesFolder;
    o.HTMLExt = ".HTML";
    o.KeyPrefix = "/* &";
    o.KeySuffix = "& */";
    o.LastMatrixViewName = "All Data";
    o.LastMatrixQueryName = "All Requirements";
    o.PickFilesExclusionFilter = "*.PJ;*.XML;*.LK";
    o.RetainUncompressProjects = true;
    o.StripNamespaceOnDisplayName = true;
    o.ClipboardAt100Scale = true;
    o.NotesFixedWidthFont = true;
    o.ShortMaxEntryID = 10000;
    o.SaveImageFormat = 1;
    o.FindEntryTypes = 2147483647;
    o.ListFieldSectionTypes = 2147483647;
    o.ListFieldSectionNamespace = "All Namespaces";
    o.ListFieldSectionFormat = 1;
    o.ListFieldSectionEntrySort = "Name";
    for (size_t n = 0; n < o.ListEntryDetailsSetup.size(); ++n) {
        ListEntryDetailsSetupRec &setup = o.ListEntryDetailsSetup[n];
        setup = ListEntryDetailsSetupRec();
        setup.SetupName = "Untitled Setup " + std::to_string(n + 1);
        setup.Types = 2147483647;
        setup.Namespace = "All Namespaces";
        setup.Format = 1;
        setup.EntrySort = "Name";
    }
    o.ImageFormat = 3;
    o.VariableNameColumnWidth = o.ArrayNameColumnWidth = 200;
    o.ReportName = "Project Report";
    // Scripts (and Matrix.xml beside them), simulations, data files, charts, the scrapbook and
    // document templates are the user's work: they go to the user's documents, never beside the
    // program, where a system-wide installation cannot write.
    o.ScriptPath = kFactoryScriptFolder;
    o.SimulationFolder = kFactorySimulationFolder;
    o.ScrapbookFolder = kFactoryScrapbookFolder;
    o.DocumentsAndGuidesFolder = "%%ApplicationFolder\\Documents and Guides";
    o.StripPath = o.OpenAllDocuments = o.SaveAllBeforeStarting = o.HorizontalRules = o.ShowReport = true;
    o.HTMLforDFD = o.HTMLforERD = o.HTMLforSTD = o.HTMLforClass = o.HTMLforOBJ = o.HTMLforSC = o.HTMLforTask = true;
    o.HTMLforDD = o.HTMLforRqt = true;
    o.PreformatedSpec = o.IgnoreUntitledDiagram = o.CleanText = o.SpecialSymbols = true;
    o.Replacements[0] = {"\"", "&quot;"};
    o.Replacements[1] = {"&", "&amp;"};
    o.Replacements[2] = {"<", "&lt;"};
    o.Replacements[3] = {">", "&gt;"};
    o.TagTrace = true;
    for (bool *contents :
         {&o.CaptionInContents,    &o.PageInContents,      &o.CoupleInContents,     &o.ProcessInContents,
          &o.FlowStoreInContents,  &o.ExtEntityInContents, &o.ModuleInContents,     &o.EntityInContents,
          &o.StateInContents,      &o.RelationInContents,  &o.TransitionInContents, &o.TaskConnectInContents,
          &o.ObjConnectInContents, &o.CBarInContents,      &o.PathInContents,       &o.TaskInContents,
          &o.ObjInContents,        &o.DeviceInContents,    &o.ProcessorInContents,  &o.ISRInContents,
          &o.ResourceInContents,   &o.FieldInContents,     &o.ButtonInContents,     &o.MenuInContents,
          &o.TableInContents})
        *contents = true;
    o.PrinterOrientation = TPrinterOrientation::poPortrait;
    for (size_t n = 0; n < o.Tabs.size(); ++n)
        o.Tabs[n] = static_cast<std::int16_t>(2 * (n + 1));
    for (PaperSizeType &paper : o.PaperSize)
        paper = {std::string(), 577, 757};
    SetDefaultCodeFilters();
    o.Version = 0;
    for (bool *feature :
         {&o.ShowTeamDocuments, &o.ShowCodeGeneration, &o.ShowProcessModels, &o.ShowStructureModels, &o.ShowClassModels,
          &o.ShowDataModels, &o.ShowObjectModels, &o.ShowTaskModels, &o.ShowScreenModels, &o.ShowStateModels,
          &o.ShowRequirements, &o.ShowSpecification, &o.ShowTest, &o.ShowHTML})
        *feature = true;
    o.TitleBlock = TitleBlockOption();
    o.ImageFileCmd100Scale = o.ImageFileCmdMakePaperSize = o.ImageFileCmdTitleBlock = true;
    o.InheritanceGraphCompress = true;
}

void SuspendAutoSave()
{
    if (!AppOptions)
        return;
    if (AppOptions->AutoSave)
        AutoSaveSuspended = true;
    AppOptions->AutoSave = false;
}

void ResumeAutoSave()
{
    if (!AppOptions)
        return;
    if (AutoSaveSuspended)
        AppOptions->AutoSave = true;
    AutoSaveSuspended = false;
}

bool MakeFactoryUserFolder(const std::string &stored, const std::string &shipped)
{
    const QString folder = platform::localPath(ExpandFolderOption(stored).toQString());
    if (QFileInfo(folder).isDir())
        return true;
    const bool factory = stored == kFactoryScrapbookFolder || stored == kFactoryScriptFolder
                         || stored == kFactoryDocumentTemplatesFolder || stored == kFactorySimulationFolder;
    if (!factory || !QDir().mkpath(folder))
        return false;
    const QString from = ExpandToLocalPath(shipped).toQString();
    if (!shipped.empty() && QFileInfo(from).isDir()) {
        const QDir source(from);
        for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Readable)) {
            const QString target = QDir(folder).filePath(file.fileName());
            if (!QFileInfo::exists(target))
                QFile::copy(file.absoluteFilePath(), target);
        }
    }
    return true;
}
