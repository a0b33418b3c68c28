/*
 * Shows the options record on six tabbed pages and stores the user's changes. The constructor
 * builds the pages, then FormCreate reads the option file again and FillControls copies the record
 * into the controls. OK goes the other way through StoreControls, applies what changed to open
 * documents, menus and windows, and writes the file. Plain switches are driven by the kChecks
 * table; other options have matching lines in FillControls and StoreControls that must stay in
 * step. The font buttons work on the record directly, so flags, not a comparison, tell OK what to
 * apply.
 */
#include "app/dialogs/TPreferencesDlg.h"
#include "runtime/files/FolderOptions.h"

#include "app/dialogs/TContentsFilterDlg.h"
#include "app/dialogs/TNotesPanelPrefDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/WindowHistory.h"
#include "app/dialogs/TFontDlg.h"
#include "app/dialogs/TRelocateFoldersDlg.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/AppHooks.h"
#include "app/services/DictionaryServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ToolWindowServices.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/FilePath.h"
#include "platform/ToolTipDelay.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/NamespaceCombo.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using O = AppOptionsRecType;

namespace {

// The values only assign kChecks rows to the page builders. The order of the tabs comes from the
// order of the build calls in the constructor.
enum Page { General, TextEditing, Applications, Features, Folders, Advanced };

// Check boxes that show and store one option each; `inverted` ones show its opposite.
struct CheckItem {
    Page page;
    // Object name of the box, and the key by which checkBox finds it again for filling and
    // storing.
    const char *name;
    const char *caption;
    // A pointer to member, so that one loop can read or write a different bool of the record for
    // each row.
    bool O::*field;
    // Works the same in both directions through !=. With the option false and inverted true, the
    // box is checked, since false != true; storing the checked box gives true != true, which is
    // false again.
    bool inverted;
};

// Names must be unique in the dialog, because filling and storing look boxes up by name. A new
// Text Editing or Features row appears on its page by itself. General and Advanced list their
// boxes by name in the page builder, and Applications names them in its editor rows, so a new row
// there needs an entry as well. A row whose box was not made is passed over when filling and
// storing.
constexpr CheckItem kChecks[] = {
    {General, "PromptCheckBox", "Prompt for user name on startup", &O::PromptForName, false},
    {General, "ClipboardInBlackCheckBox", "Black With White Backgrounds", &O::ClipboardInBlack, false},
    {General, "ClipboardAt100ScaleCheckBox", "Use 100% Scale", &O::ClipboardAt100Scale, false},
    {General, "ImageFileCmdInBlackCheckBox", "Black With White Backgrounds", &O::ImageFileCmdInBlack, false},
    {General, "ImageFileCmd100ScaleCheckBox", "Use 100% Scale", &O::ImageFileCmd100Scale, false},
    {General, "ImageFileCmdMakePaperSizeCheckBox", "Make Images Match Paper Size", &O::ImageFileCmdMakePaperSize,
     false},
    {General, "ImageFileCmdCenterOnPaperCheckBox", "Center Image On Paper", &O::ImageFileCmdCenterOnPaper, false},
    {General, "ImageFileCmdTitleBlockCheckBox", "Include Title Block", &O::ImageFileCmdTitleBlock, false},
    {General, "AutoSaveCheckBox", "Auto-save every:", &O::AutoSave, false},
    {General, "PrintInBlackCheckBox", "Print Black With White Backgrounds", &O::PrintInBlack, false},
    {General, "OpenLastProjectCheckBox", "Open Last Project", &O::OpenLastProject, false},
    {General, "StripNamespaceOnDisplayNameCheckBox", "Strip Namespace On Display Name", &O::StripNamespaceOnDisplayName,
     false},
    {General, "SaveBackupsCheckBox", "Save backups when opening files", &O::SaveBackups, false},
    {General, "FullFilenameInWindowTitlesCheckBox", "Full File Name In Window Titles", &O::FullFileNameInWindowTitles,
     false},
    {General, "ShowWelcomeCheckBox", "Show Welcome Window on Launch", &O::ShowWelcomeScreen, false},
    {TextEditing, "RememberCodeFolderCheckBox", "Remember Code Folder", &O::RememberCodeFolder, false},
    {TextEditing, "RememberCodeFileCheckBox", "Remember Code File", &O::RememberCodeFile, false},
    {TextEditing, "TextTabsToSpacesOnSaveCheckBox", "Text/Spec/Test Tabs To Spaces On Save", &O::TextTabsToSpacesOnSave,
     false},
    {TextEditing, "CodeTabsToSpacesOnSaveCheckBox", "Code/Browse Tabs To Spaces On Save", &O::CodeTabsToSpacesOnSave,
     false},
    {Applications, "CustomHTMLBrowserCheckBox", "HTML Browser", &O::CustomHTMLBrowser, false},
    {Applications, "CustomCodeEditorCheckBox", "Custom Code Editor", &O::CustomCodeEditor, false},
    {Applications, "CustomSpecEditorCheckBox", "Custom Specification Editor", &O::CustomSpecEditor, false},
    {Applications, "CustomTestEditorCheckBox", "Custom Test Editor", &O::CustomTestEditor, false},
    {Features, "WindowHistoryCheckBox", "Recent Windows List", &O::WindowHistory, false},
    {Features, "ShowRequirementMatrixCheckBox", "Requirement Matrix", &O::ShowRequirementMatrix, false},
    {Features, "ShowTeamDocumentsCheckBox", "Team Documents", &O::ShowTeamDocuments, false},
    {Features, "ShowCodeGenerationCheckBox", "Code Generation && Editing", &O::ShowCodeGeneration, false},
    {Features, "UseDocumentTemplatesCheckBox", "Use Document Templates", &O::UseDocumentTemplates, false},
    {Features, "ShowProcessModelsCheckBox", "Process Models", &O::ShowProcessModels, false},
    {Features, "ShowClassModelsCheckBox", "Class Models", &O::ShowClassModels, false},
    {Features, "ShowDataModelsCheckBox", "Data Models", &O::ShowDataModels, false},
    {Features, "ShowSpecificationsCheckBox", "Specifications", &O::ShowSpecification, false},
    {Features, "ShowStructureModelsCheckBox", "Structure Models", &O::ShowStructureModels, false},
    {Features, "ShowObjectModelsCheckBox", "Object Models", &O::ShowObjectModels, false},
    {Features, "ShowStateModelsCheckBox", "State Models", &O::ShowStateModels, false},
    {Features, "ShowRequirementsCheckBox", "Requirements", &O::ShowRequirements, false},
    {Features, "ShowTaskModelsCheckBox", "Task Models", &O::ShowTaskModels, false},
    {Features, "ShowTestCheckBox", "Test Editing", &O::ShowTest, false},
    {Features, "ShowHTMLCheckBox", "HTML Reports && Editing", &O::ShowHTML, false},
    {Features, "ShowScreenModelsCheckBox", "Screen Models", &O::ShowScreenModels, false},
    {Features, "LimitTeamEntriesCheckBox", "Limit Team Document Entries:", &O::LimitTeamEntries, false},
    {Features, "CompressProjectFoldersCheckBox", "Compress Project Folders", &O::CompressProjectFolders, false},
    {Features, "RetainUncompressedProjectsCheckBox", "Retain Uncompressed Projects", &O::RetainUncompressProjects,
     false},
    {Advanced, "WarnNot96DPICheckBox", "Warn if Monitor Not 96 dpi", &O::IgnoreNonStandardDPI, true},
    {Advanced, "ChangedIfWindowResizedCheckBox", "Document Changed if Window Changed", &O::ChangedIfWindowResized,
     false},
    {Advanced, "HonorReadonlyCheckBox", "Honor Readonly File Attribute", &O::HonorReadOnlyFileAttribute, false},
    {Advanced, "NotifySameNameCompatibleTypesCheckBox", "Notify if Same Name on Compatible Object Types",
     &O::NotifySameNameCompatibleTypes, false},
    {Advanced, "AllUsersReadWriteAccessCheckBox", "Give All Users Write Access To This Preference File",
     &O::AllUsersReadWriteAccess, false},
    {Advanced, "NoReuseIDsCheckBox", "No Reuse Diagram Object IDs (Diagram Comparisons)", &O::NoReuseIDs, false},
    {Advanced, "ScriptMenuCommandCheckBox", "Menu Commands", &O::ScriptMenuCommand, false},
    {Advanced, "ScriptDialogControlCheckBox", "Dialog Controls", &O::ScriptDialogControl, false},
    {Advanced, "OpenProjectDefaultsWindowsFileAccessCheckBox", "Open Project Command Uses Windows Assigned File Access",
     &O::OpenProjectDefaultsWindowsFileAccess, false},
    {Advanced, "OpenExternalsToBalanceCheckBox", "Open External DFDs To Balance Diagrams", &O::OpenExternalsToBalance,
     false},
    {Advanced, "MaintainClipboardFileCheckBox", "Control+Copy && Control+Paste Maintain Clipboard File",
     &O::MaintainClipboardFile, false},
    {Advanced, "DoubleclickToDictionaryCheckBox", "Doubleclick to Dictionary Entry if Applicable",
     &O::NoDoubleclickToDictionary, true},
};

// The fifteen feature switches whose change rebuilds the menus.
constexpr bool O::*kFeatureSwitches[] = {
    &O::ShowRequirementMatrix, &O::ShowTeamDocuments, &O::ShowCodeGeneration, &O::ShowProcessModels,
    &O::ShowStructureModels,   &O::ShowClassModels,   &O::ShowDataModels,     &O::ShowObjectModels,
    &O::ShowTaskModels,        &O::ShowScreenModels,  &O::ShowStateModels,    &O::ShowRequirements,
    &O::ShowSpecification,     &O::ShowTest,          &O::ShowHTML,
};

// The position in this list is the button id and also the number stored in the options: 0 is Spec
// and 5 is Property. Reordering the list would give stored choices another meaning.
constexpr const char *kDoubleclickItems[] = {"Spec", "Code", "HTML", "Notes", "Test", "Property"};

// Record bytes to display text; the plain text fields of FillControls go through here, and b is
// the way back.
QString q(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// Display text to record bytes, the counterpart of q. Folder fields use bPath instead.
std::string b(const QString &text)
{
    return platform::toCp1252(text);
}

// A folder the options record, as its edit shows it, and what the edit holds as the options record
// it: the record must read back as the folder shown, whatever its letters' bytes.
QString qPath(const std::string &recorded)
{
    // Goes through FilePath and not q, so that the recorded form is turned back into the folder's
    // real name; bPath makes that form.
    return platform::FilePath::fromRecorded(recorded).toQString();
}

// recorded() may have no answer for a path. The text is then stored in its plain Windows-1252
// form, so the option still gets a value.
std::string bPath(const QString &text)
{
    return platform::FilePath::fromQString(text).recorded().value_or(platform::toCp1252(text));
}

QString ampersandsDoubled(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A maxLength of 0 leaves Qt's own limit in place, which is how the folder fields are made. With a
// limit set, setText cuts longer text as well, not just typing.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever has the focus. Switching that off leaves Enter to OK, the one button made the default
// in the constructor.
QPushButton *pushButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Radio buttons with the same parent exclude each other, so the parent passed here decides the
// group. The Screen and High pairs of the General page are independent because each pair has its
// own group box.
QRadioButton *radioButton(QWidget *parent, const char *name, const char *caption)
{
    auto *radio = new QRadioButton(QString::fromLatin1(caption), parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

// The range also binds setValue: an option outside it is shown at the nearer end, and OK then
// stores that end. Set the range before any value.
QSpinBox *spinBox(QWidget *parent, const char *name, int low, int high)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

// The text controls of a document's window: the editor of a text window, the editors of a
// dictionary or requirement window.
QList<QWidget *> textControlsOf(const TDocument *document)
{
    // Rich text editors are listed before plain ones, and callers take the first entry as the
    // window's editor. A null document or one without a window gives an empty list, so callers
    // test for that before calling first().
    QList<QWidget *> controls;
    if (!document || !document->fMainForm)
        return controls;
    for (QTextEdit *edit : document->fMainForm->findChildren<QTextEdit *>())
        controls << edit;
    for (QPlainTextEdit *edit : document->fMainForm->findChildren<QPlainTextEdit *>())
        controls << edit;
    return controls;
}

// Through the hooks when the program has them, so that the layers below the options record
// (drawing) learn of what was read or written.
void readOptionFile()
{
    // Without a registered hook the option file is still read directly, so the dialog does not
    // depend on the hook being installed.
    if (Hooks.ReadOptions.Available())
        Hooks.ReadOptions();
    else
        ReadOptions();
}

// The write side of readOptionFile, with the same fallback. OK uses it; the two file buttons call
// WriteOptions themselves.
void writeOptionFile()
{
    if (Hooks.WriteOptions.Available())
        Hooks.WriteOptions();
    else
        WriteOptions();
}

// Comparing a std::string with each literal compares the characters, not the pointers. An empty
// list gives false.
bool isOneOf(const std::string &type, std::initializer_list<const char *> types)
{
    return std::any_of(types.begin(), types.end(), [&](const char *t) { return type == t; });
}

} // namespace

// --- Rules ----------------------------------------------------------------------------------------

namespace PreferenceRules {

// Whole minutes, cut down and then held to the 1 to 99 of the spin box: 90 seconds show as 1, 30
// seconds give 0 and show as 1, and 7200 seconds give 120 and show as 99.
int AutoSaveMinutesShown(std::int32_t periodSeconds)
{
    return std::clamp<std::int32_t>(periodSeconds / 60, 1, 99);
}

// Turns minutes back into the seconds the record keeps. Odd seconds do not survive the round trip:
// a period of 90 is shown as 1 and stored as 60.
std::int32_t AutoSavePeriodStored(int minutes)
{
    return std::int32_t(minutes) * 60;
}

// High means exactly four times the screen's resolution: at 96 pixels per inch only 384 counts,
// and any other value shows as Screen. Both sides are widened to int, so the product cannot
// overflow 16 bits.
bool ClipboardHighShown(std::int16_t clipboardDPI, std::int16_t screenPixelsPerInch)
{
    return int(clipboardDPI) == 4 * int(screenPixelsPerInch);
}

// The inverse of ClipboardHighShown: at 96 pixels per inch, High stores 384 and Screen stores 96.
// The product is taken as int and capped at 32767 before it is narrowed; 9000 would give 36000,
// which does not fit the 16-bit option.
std::int16_t ClipboardDPIStored(bool high, std::int16_t screenPixelsPerInch)
{
    return high ? std::int16_t(std::min(4 * int(screenPixelsPerInch), int(INT16_MAX))) : screenPixelsPerInch;
}

// Guarantees a closing colon on a namespace that is not empty: "abc" becomes "abc:", while "abc:"
// and the empty string stay as they are. The empty test must come first, since back() on an empty
// string is undefined.
std::string DefaultNamespaceStored(const std::string &typed)
{
    if (typed.empty() || typed.back() == ':')
        return typed;
    return typed + ":";
}

// The cast to unsigned char matters: toupper is undefined for negative values, and bytes above 127
// are negative where char is signed.
std::string UpperExtension(const std::string &typed)
{
    std::string upper = typed;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper;
}

// Closes the gaps in the stored list and adds the current user at the end when the list lacks that
// name. With "Ann", an empty entry and "Bob" stored and "Cy" chosen, the rows read Ann, Bob, Cy.
// The order of the stored names is kept.
std::array<std::string, 100> UserGridShown(const std::array<std::string, 100> &names, const std::string &chosenUser)
{
    std::array<std::string, 100> rows;
    std::size_t used = 0;
    bool chosenListed = false;
    for (const std::string &name : names) {
        if (name.empty())
            continue;
        chosenListed = chosenListed || name == chosenUser;
        rows[used++] = name;
    }
    // With 100 names in use there is no row left, and the chosen user is then not shown. The test
    // also keeps the index inside the array.
    if (!chosenListed && used < rows.size())
        rows[used] = chosenUser;
    return rows;
}

// Packs the filled cells to the front, so a row the user emptied in the middle leaves no gap.
// There are as many slots as cells, so the index cannot run past the end. Duplicates are kept.
std::array<std::string, 100> UserNamesStored(const std::array<std::string, 100> &cells)
{
    std::array<std::string, 100> names;
    std::size_t used = 0;
    for (const std::string &cell : cells) {
        if (!cell.empty())
            names[used++] = cell;
    }
    return names;
}

} // namespace PreferenceRules

// --- Construction ---------------------------------------------------------------------------------

TPreferencesDlg::TPreferencesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreferencesDlg"));
    setWindowTitle(QStringLiteral("Preferences"));
    // Pages come first: FormCreate at the end of the constructor writes to controls of each page,
    // and the member pointers are set only by the builders.
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);
    buildGeneralPage();
    buildTextPage();
    buildApplicationsPage();
    buildFeaturesPage();
    buildFoldersPage();
    buildAdvancedPage();

    auto *buttons = new QHBoxLayout;
    ReadFromFileBtn = pushButton(this, "ReadFromFileBtn", "Read From File");
    WriteToFileBtn = pushButton(this, "WriteToFileBtn", "Write To File");
    OKBtn = pushButton(this, "OKBtn", "OK");
    OKBtn->setDefault(true);
    CancelBtn = pushButton(this, "CancelBtn", "Cancel");
    buttons->addWidget(ReadFromFileBtn);
    buttons->addWidget(WriteToFileBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // The options are stored before the dialog closes, so a caller that sees Accepted finds the
    // record and the file already updated.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReadFromFileBtn, &QPushButton::clicked, this, &TPreferencesDlg::ReadFromFileBtnClick);
    connect(WriteToFileBtn, &QPushButton::clicked, this, &TPreferencesDlg::WriteToFileBtnClick);

    // The question for a file name is kept in a replaceable function; WriteToFileBtnClick works
    // with whatever name it returns and takes an empty one as Cancel.
    AskPreferenceFileToSave = [this](const QString &folder, const QString &name) {
        return QFileDialog::getSaveFileName(this, QString(), folder + QLatin1Char('/') + name,
                                            QStringLiteral("Preferences (*.ini)"));
    };
    FormCreate();
}

// Searches the whole widget tree under the dialog by object name and gives null when no box has
// it. Callers that loop over kChecks rely on that null to pass over rows without a box.
QCheckBox *TPreferencesDlg::checkBox(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

namespace {

// The check box of the table's item `name`.
QCheckBox *makeCheck(QWidget *parent, const CheckItem &item)
{
    // The caption's "&&" is how a literal "&" is written: Qt shows it as one.
    auto *box = new QCheckBox(QString::fromLatin1(item.caption), parent);
    box->setObjectName(QString::fromLatin1(item.name));
    return box;
}

// Looks the row up by name, for callers that place a single box. A name that is not in kChecks
// gives null, so names used by the builders must match the table letter for letter.
QCheckBox *makeCheck(QWidget *parent, std::string_view name)
{
    for (const CheckItem &item : kChecks) {
        if (item.name == name)
            return makeCheck(parent, item);
    }
    return nullptr;
}

// Adds the table's check boxes of one page to `layout`, in table order.
void addChecks(QWidget *page, QBoxLayout *layout, Page which, std::initializer_list<const char *> only = {})
{
    // Boxes appear in table order, whatever the order of the names in `only`.
    for (const CheckItem &item : kChecks) {
        if (item.page != which)
            continue;
        // An empty `only` stands for the whole page; otherwise a row is added just when its name
        // is listed. The names are compared as text through string_view, since comparing two const
        // char pointers would compare addresses.
        if (only.size()
            && std::none_of(only.begin(), only.end(), [&](const char *n) { return std::string_view(n) == item.name; }))
            continue;
        layout->addWidget(makeCheck(page, item));
    }
}

} // namespace

void TPreferencesDlg::buildGeneralPage()
{
    auto *page = new QWidget(Pages);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    addChecks(page, left, General, {"PromptCheckBox"});
    left->addWidget(new QLabel(QStringLiteral("Default Diagram Namespace:"), page));
    DefaultNamespaceComboBox = new QComboBox(page);
    DefaultNamespaceComboBox->setObjectName(QStringLiteral("DefaultNamespaceComboBox"));
    DefaultNamespaceComboBox->setEditable(true);
    left->addWidget(DefaultNamespaceComboBox);
    left->addWidget(new QLabel(QStringLiteral("Enter User Names Here:"), page));
    // One row for each of the 100 user names the options record holds; FillControls and
    // StoreControls loop over the same number.
    UserNameListBox = new QTableWidget(100, 1, page);
    UserNameListBox->setObjectName(QStringLiteral("UserNameListBox"));
    UserNameListBox->horizontalHeader()->hide();
    UserNameListBox->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(UserNameListBox);
    PreferenceLabel = new QLabel(page);
    PreferenceLabel->setObjectName(QStringLiteral("PreferenceLabel"));
    PreferenceLabel->setWordWrap(true);
    left->addWidget(PreferenceLabel);
    auto *row = new QHBoxLayout;
    ShowPrefBtn = pushButton(page, "ShowPrefBtn", "Show");
    FontButton = pushButton(page, "FontButton", "Default Font");
    ContentsFilterButton = pushButton(page, "ContentsFilterButton", "Contents Filter");
    row->addWidget(ShowPrefBtn);
    row->addWidget(FontButton);
    row->addWidget(ContentsFilterButton);
    left->addLayout(row);
    columns->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *clip = new QGroupBox(QStringLiteral("Clipboard and HTML Report Images"), page);
    auto *clipLayout = new QVBoxLayout(clip);
    // The group box is passed as the parent, and the row is asked for by name, because boxes and
    // radio buttons alternate here: one call per stretch of boxes keeps the intended order.
    addChecks(clip, clipLayout, General, {"ClipboardInBlackCheckBox"});
    auto *resolution = new QHBoxLayout;
    resolution->addWidget(new QLabel(QStringLiteral("Resolution:"), clip));
    ScreenRadioButton = radioButton(clip, "ScreenRadioButton", "Screen");
    HighRadioButton = radioButton(clip, "HighRadioButton", "High");
    resolution->addWidget(ScreenRadioButton);
    resolution->addWidget(HighRadioButton);
    clipLayout->addLayout(resolution);
    addChecks(clip, clipLayout, General, {"ClipboardAt100ScaleCheckBox"});
    right->addWidget(clip);

    auto *image = new QGroupBox(QStringLiteral("Image File From Diagram Command"), page);
    auto *imageLayout = new QVBoxLayout(image);
    addChecks(image, imageLayout, General, {"ImageFileCmdInBlackCheckBox"});
    auto *imageResolution = new QHBoxLayout;
    ImageFileCmdScreenRadio = radioButton(image, "ImageFileCmdScreenRadio", "Screen");
    ImageFileCmdHighRadio = radioButton(image, "ImageFileCmdHighRadio", "High");
    imageResolution->addWidget(ImageFileCmdScreenRadio);
    imageResolution->addWidget(ImageFileCmdHighRadio);
    imageLayout->addLayout(imageResolution);
    addChecks(image, imageLayout, General,
              {"ImageFileCmd100ScaleCheckBox", "ImageFileCmdMakePaperSizeCheckBox", "ImageFileCmdCenterOnPaperCheckBox",
               "ImageFileCmdTitleBlockCheckBox"});
    right->addWidget(image);

    auto *options = new QGroupBox(QStringLiteral("Options"), page);
    auto *optionsLayout = new QVBoxLayout(options);
    auto *autoSave = new QHBoxLayout;
    addChecks(options, autoSave, General, {"AutoSaveCheckBox"});
    // The same 1 to 99 minutes to which AutoSaveMinutesShown holds the stored period.
    AutosavePeriodEdit = spinBox(options, "AutosavePeriodEdit", 1, 99);
    autoSave->addWidget(AutosavePeriodEdit);
    autoSave->addWidget(new QLabel(QStringLiteral("minutes"), options));
    optionsLayout->addLayout(autoSave);
    addChecks(options, optionsLayout, General,
              {"PrintInBlackCheckBox", "OpenLastProjectCheckBox", "StripNamespaceOnDisplayNameCheckBox",
               "SaveBackupsCheckBox", "FullFilenameInWindowTitlesCheckBox", "ShowWelcomeCheckBox"});
    right->addWidget(options);
    columns->addLayout(right);
    Pages->addTab(page, QStringLiteral("General"));

    // These boxes were made from the table, so their members are filled by looking them up. That
    // works only after the addChecks calls above, and the dialog must already be an ancestor of
    // the page, which it is through Pages.
    ImageFileCmdMakePaperSizeCheckBox = checkBox("ImageFileCmdMakePaperSizeCheckBox");
    ImageFileCmdCenterOnPaperCheckBox = checkBox("ImageFileCmdCenterOnPaperCheckBox");
    ImageFileCmdTitleBlockCheckBox = checkBox("ImageFileCmdTitleBlockCheckBox");
    AutoSaveCheckBox = checkBox("AutoSaveCheckBox");

    connect(ShowPrefBtn, &QPushButton::clicked, this, &TPreferencesDlg::ShowPrefBtnClick);
    connect(FontButton, &QPushButton::clicked, this, &TPreferencesDlg::FontButtonClick);
    connect(ContentsFilterButton, &QPushButton::clicked, this, &TPreferencesDlg::ContentsFilterButtonClick);
    // clicked is sent for the user's clicks and not for setChecked, so FillControls has to set the
    // enabled state of the two dependent boxes itself.
    connect(ImageFileCmdMakePaperSizeCheckBox, &QCheckBox::clicked, this,
            &TPreferencesDlg::ImageFileCmdMakePaperSizeCheckBoxClick);
}

void TPreferencesDlg::buildTextPage()
{
    auto *page = new QWidget(Pages);
    auto *layout = new QVBoxLayout(page);
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(new QLabel(QStringLiteral("Text Tab Stops:"), page));
    // The object names run from Tab0 to Tab14, matching the index into the options' tab array,
    // while the filter rows further down are numbered from 1.
    for (int i = 0; i < 15; ++i) {
        const std::string name = "Tab" + std::to_string(i);
        Tabs[std::size_t(i)] = lineEdit(page, name.c_str(), 2);
        Tabs[std::size_t(i)]->setMaximumWidth(36);
        tabs->addWidget(Tabs[std::size_t(i)]);
        // textEdited reports only the user's typing. Filling the fields with setText therefore
        // does not mark the tab stops as changed.
        connect(Tabs[std::size_t(i)], &QLineEdit::textEdited, this, &TPreferencesDlg::TabChange);
    }
    layout->addLayout(tabs);

    auto *key = new QGroupBox(QStringLiteral("Text/Specification/Test Key"), page);
    auto *keyLayout = new QHBoxLayout(key);
    keyLayout->addWidget(new QLabel(QStringLiteral("Prefix:"), key));
    KeyPrefixEdit = lineEdit(key, "KeyPrefixEdit", 10);
    keyLayout->addWidget(KeyPrefixEdit);
    keyLayout->addWidget(new QLabel(QStringLiteral("Suffix:"), key));
    KeySuffixEdit = lineEdit(key, "KeySuffixEdit", 10);
    keyLayout->addWidget(KeySuffixEdit);
    layout->addWidget(key);

    auto *filters = new QGroupBox(QStringLiteral("Open Code Button File Filters"), page);
    auto *grid = new QGridLayout(filters);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), filters), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Filter:"), filters), 0, 1);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        // The temporary string lives until the call ends, and lineEdit copies the name into a
        // QString, so handing over c_str() is sound.
        FilterNameEdits[std::size_t(i)] = lineEdit(filters, ("FilterNameEdit" + n).c_str(), 40);
        FilterEdits[std::size_t(i)] = lineEdit(filters, ("FilterEdit" + n).c_str(), 20);
        UseBrowseBoxes[std::size_t(i)] = new QCheckBox(QStringLiteral("Use Browse"), filters);
        UseBrowseBoxes[std::size_t(i)]->setObjectName(QString::fromStdString("UseBrowse" + n));
        grid->addWidget(FilterNameEdits[std::size_t(i)], i + 1, 0);
        grid->addWidget(FilterEdits[std::size_t(i)], i + 1, 1);
        grid->addWidget(UseBrowseBoxes[std::size_t(i)], i + 1, 2);
    }
    layout->addWidget(filters);
    // No list of names is given, so each TextEditing row of the table lands here, in table order.
    addChecks(page, layout, TextEditing);
    auto *fonts = new QHBoxLayout;
    ReportFontButton = pushButton(page, "ReportFontButton", "Text/Spec/Test Font");
    CodeFontButton = pushButton(page, "CodeFontButton", "Code/Browse Font");
    NotesPanelBtn = pushButton(page, "NotesPanelBtn", "Notes Panel");
    fonts->addWidget(ReportFontButton);
    fonts->addWidget(CodeFontButton);
    fonts->addWidget(NotesPanelBtn);
    layout->addLayout(fonts);
    layout->addStretch();
    Pages->addTab(page, QStringLiteral("Text Editing"));

    connect(ReportFontButton, &QPushButton::clicked, this, &TPreferencesDlg::ReportFontButtonClick);
    connect(CodeFontButton, &QPushButton::clicked, this, &TPreferencesDlg::CodeFontButtonClick);
    connect(NotesPanelBtn, &QPushButton::clicked, this, &TPreferencesDlg::NotesPanelBtnClick);
}

void TPreferencesDlg::buildApplicationsPage()
{
    auto *page = new QWidget(Pages);
    auto *layout = new QVBoxLayout(page);
    auto *foreign = new QGroupBox(QStringLiteral("Foreign Applications"), page);
    auto *grid = new QGridLayout(foreign);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), foreign), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Filter:"), foreign), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Path:"), foreign), 0, 2);
    for (int i = 0; i < 4; ++i) {
        const std::string n = "App" + std::to_string(i + 1);
        AppNameEdits[std::size_t(i)] = lineEdit(foreign, (n + "NameEdit").c_str(), 20);
        AppFilterEdits[std::size_t(i)] = lineEdit(foreign, (n + "FilterEdit").c_str(), 20);
        AppPathEdits[std::size_t(i)] = lineEdit(foreign, (n + "PathEdit").c_str(), 250);
        auto *pick = pushButton(foreign, (n + "PickButton").c_str(), "Pick");
        grid->addWidget(AppNameEdits[std::size_t(i)], i + 1, 0);
        grid->addWidget(AppFilterEdits[std::size_t(i)], i + 1, 1);
        grid->addWidget(AppPathEdits[std::size_t(i)], i + 1, 2);
        grid->addWidget(pick, i + 1, 3);
        // i is captured by value, so each button keeps its own row after the loop has moved on.
        // These rows have a name to fill in but no check box, hence the null.
        connect(pick, &QPushButton::clicked, this,
                [this, i] { AppPickButtonClick(AppPathEdits[std::size_t(i)], AppNameEdits[std::size_t(i)], nullptr); });
    }
    layout->addWidget(foreign);

    auto *editors = new QGroupBox(QStringLiteral("Configure Editors and Browsers"), page);
    auto *editorGrid = new QGridLayout(editors);
    // Describes one editor line. The two pointers to member say which fields of the dialog receive
    // the new edits; extension and extensionField are both null for a program that has no
    // extension.
    struct EditorRow {
        const char *check, *edit, *pick, *extension;
        QLineEdit *TPreferencesDlg::*pathField;
        QLineEdit *TPreferencesDlg::*extensionField;
    };
    const EditorRow rows[] = {
        {"CustomHTMLBrowserCheckBox", "HTMLBrowserEdit", "PickHTMLBrowserButton", nullptr,
         &TPreferencesDlg::HTMLBrowserEdit, nullptr},
        {"CustomCodeEditorCheckBox", "CodeEditorEdit", "PickCodeEditorButton", nullptr,
         &TPreferencesDlg::CodeEditorEdit, nullptr},
        {"CustomSpecEditorCheckBox", "SpecEditorEdit", "PickSpecEditorButton", "SpecExtensionEdit",
         &TPreferencesDlg::SpecEditorEdit, &TPreferencesDlg::SpecExtensionEdit},
        {"CustomTestEditorCheckBox", "TestEditorEdit", "PickTestEditorButton", "TestExtensionEdit",
         &TPreferencesDlg::TestEditorEdit, &TPreferencesDlg::TestExtensionEdit},
    };
    int r = 0;
    for (const EditorRow &row : rows) {
        QCheckBox *box = makeCheck(editors, row.check);
        QLineEdit *path = lineEdit(editors, row.edit, 250);
        // Sets the dialog's own pointer, such as HTMLBrowserEdit, which FillControls and
        // StoreControls use later.
        this->*row.pathField = path;
        auto *pick = pushButton(editors, row.pick, "Pick");
        editorGrid->addWidget(box, r, 0);
        editorGrid->addWidget(path, r, 1);
        editorGrid->addWidget(pick, r, 2);
        // Guards the dereference below as well as the layout: extensionField may be used only
        // where extension is set.
        if (row.extension) {
            editorGrid->addWidget(new QLabel(QStringLiteral("Extension:"), editors), r, 3);
            this->*row.extensionField = lineEdit(editors, row.extension, 20);
            editorGrid->addWidget(this->*row.extensionField, r, 4);
        }
        // path and box are pointers copied into the handler, since the loop's variables are gone
        // when the button is pressed. Passing the box lets a successful pick switch the custom
        // program on.
        connect(pick, &QPushButton::clicked, this, [this, path, box] { AppPickButtonClick(path, nullptr, box); });
        ++r;
    }
    layout->addWidget(editors);
    layout->addStretch();
    Pages->addTab(page, QStringLiteral("Applications"));
}

void TPreferencesDlg::buildFeaturesPage()
{
    auto *page = new QWidget(Pages);
    auto *layout = new QVBoxLayout(page);
    // Placed apart from the other Features boxes so that the list order it governs can stand
    // directly below it; the loop further down leaves it out for that reason.
    addChecks(page, layout, Features, {"WindowHistoryCheckBox"});
    auto *order = new QGroupBox(QStringLiteral("Order List By"), page);
    auto *orderLayout = new QHBoxLayout(order);
    LastUsedOnTopRadio = radioButton(order, "LastUsedOnTopRadio", "Last Used On Top");
    AlphabeticalRadio = radioButton(order, "AlphabeticalRadio", "Alphabetical");
    orderLayout->addWidget(LastUsedOnTopRadio);
    orderLayout->addWidget(AlphabeticalRadio);
    layout->addWidget(order);
    auto *grid = new QGridLayout;
    int at = 0;
    // Fills two columns from left to right. Counting with `at` and not with the table index keeps
    // the grid free of holes for the rows passed over.
    for (const CheckItem &item : kChecks) {
        if (item.page != Features || std::string_view(item.name) == "WindowHistoryCheckBox")
            continue;
        grid->addWidget(makeCheck(page, item), at / 2, at % 2);
        ++at;
    }
    layout->addLayout(grid);
    // Found through the table's name once the grid is filled. It is needed as a member, as
    // FormCreate enables or disables it.
    LimitTeamEntriesCheckBox = checkBox("LimitTeamEntriesCheckBox");
    ShortMaxEntryIDSpinEdit = spinBox(page, "ShortMaxEntryIDSpinEdit", 10000, 200000);
    // The limit stands beside the check box that switches it on, not alone across the page.
    const int index = LimitTeamEntriesCheckBox ? grid->indexOf(LimitTeamEntriesCheckBox) : -1;
    auto *limit = new QHBoxLayout;
    // The box's cell is read before the box is taken out, because afterwards the grid no longer
    // knows its position. The box, its number and a stretch then go back into the same cell as one
    // layout. With the present table the box is the seventeenth in the grid, at 16, so it sits in
    // row 8, column 0.
    if (index >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        grid->removeWidget(LimitTeamEntriesCheckBox);
        limit->addWidget(LimitTeamEntriesCheckBox);
        limit->addWidget(ShortMaxEntryIDSpinEdit);
        limit->addStretch();
        grid->addLayout(limit, row, column);
    } else {
        // Without the box in the grid, the number still gets a line of its own under the grid, so
        // it does not float unplaced on the page.
        limit->addWidget(ShortMaxEntryIDSpinEdit);
        limit->addStretch();
        layout->addLayout(limit);
    }
    layout->addStretch();
    Pages->addTab(page, QStringLiteral("Features"));
}

void TPreferencesDlg::buildFoldersPage()
{
    auto *page = new QWidget(Pages);
    auto *layout = new QGridLayout(page);
    // The order of the four labels is the order of the macros in FormCreate, which fills in the
    // texts by the same index.
    for (int i = 0; i < 4; ++i) {
        MacroLabels[std::size_t(i)] = new QLabel(page);
        layout->addWidget(MacroLabels[std::size_t(i)], i, 0, 1, 3);
    }
    MacroLabels[0]->setObjectName(QStringLiteral("ApplicationFolderLabel"));
    MacroLabels[1]->setObjectName(QStringLiteral("SharedFolderLabel"));
    MacroLabels[2]->setObjectName(QStringLiteral("SharedQuorvaneFolderLabel"));
    MacroLabels[3]->setObjectName(QStringLiteral("DocumentFolderLabel"));
    layout->addWidget(new QLabel(QStringLiteral("%%CustomFolder ="), page), 4, 0);
    CustomFolderEdit = lineEdit(page, "CustomFolderEdit", 0);
    layout->addWidget(CustomFolderEdit, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("( Exa. %%CustomFolder = \\\\Server\\SharedDocs )"), page), 5, 1);

    // Describes one folder line: its texts, the dialog field that receives the edit, and the
    // option that can supply the starting folder for Pick.
    struct FolderRow {
        const char *label, *edit, *pick;
        QLineEdit *TPreferencesDlg::*field;
        std::string O::*option;
        bool startAtEdit; // else at the stored option
    };
    const FolderRow rows[] = {
        {"Scrapbook Folder:", "ScrapbookFolderEdit", "PickScrapbookFolderBtn", &TPreferencesDlg::ScrapbookFolderEdit,
         &O::ScrapbookFolder, false},
        {"Simulation Folder:", "SimulationFolderEdit", "PickSimulationFolderBtn",
         &TPreferencesDlg::SimulationFolderEdit, &O::SimulationFolder, false},
        {"Tool & Report Scripts:", "ScriptFolderEdit", "PickScriptFolderBtn", &TPreferencesDlg::ScriptFolderEdit,
         &O::ScriptPath, true},
        {"Document Templates:", "DocumentTemplateFolderEdit", "PickDocumentTemplateFolderBtn",
         &TPreferencesDlg::DocumentTemplateFolderEdit, &O::DocumentTemplatesPath, true},
        {"Tool Report Folder:", "ToolScriptReportFolderEdit", "PickToolScriptFolderBtn",
         &TPreferencesDlg::ToolScriptReportFolderEdit, &O::ToolScriptReportFolder, false},
        {"RQT Matrix Reports:", "RqtMatrixReportFolderEdit", "PickRqtMatrixFolderBtn",
         &TPreferencesDlg::RqtMatrixReportFolderEdit, &O::RqtMatrixReportFolder, false},
        {"Documents and Guides:", "DocumentsAndGuidesEdit", "PickDocumentsAndGuidesBtn",
         &TPreferencesDlg::DocumentsAndGuidesEdit, &O::DocumentsAndGuidesFolder, false},
    };
    // Grid rows 0 to 3 hold the macro labels, 4 the custom folder and 5 its example, so the folder
    // lines start at 6.
    int r = 6;
    for (const FolderRow &row : rows) {
        layout->addWidget(new QLabel(QString::fromLatin1(row.label), page), r, 0);
        QLineEdit *edit = lineEdit(page, row.edit, 0);
        this->*row.field = edit;
        layout->addWidget(edit, r, 1);
        auto *pick = pushButton(page, row.pick, "Pick");
        layout->addWidget(pick, r, 2);
        // Copied out of the row because the table is local to this function, while the handler
        // runs long after it has returned. The pointer to member itself stays valid.
        const auto option = row.option;
        const bool atEdit = row.startAtEdit;
        connect(pick, &QPushButton::clicked, this, [this, edit, option, atEdit] {
            // The condition groups as (atEdit or no record) before the question mark. The edit's
            // text is the start where the row asks for it, and also when there is no options
            // record to read; otherwise the stored option is used, even if the field has been
            // retyped since.
            const std::string start = atEdit || !AppOptions ? b(edit->text()) : (*AppOptions).*option;
            PickFolder(edit, start);
        });
        ++r;
    }
    RelocateFoldersBtn = pushButton(page, "RelocateFoldersBtn", "Relocate Folders");
    layout->addWidget(RelocateFoldersBtn, r, 1);
    // The empty row below the button takes up the spare height, so the lines above stay together.
    layout->setRowStretch(r + 1, 1);
    connect(RelocateFoldersBtn, &QPushButton::clicked, this, &TPreferencesDlg::RelocateFoldersBtnClick);
    Pages->addTab(page, QStringLiteral("Folders"));
}

void TPreferencesDlg::buildAdvancedPage()
{
    auto *page = new QWidget(Pages);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *numbers = new QGridLayout;
    numbers->addWidget(new QLabel(QStringLiteral("% JPEG Compression Quality:"), page), 0, 0);
    JPEGQualitySpinEdit = spinBox(page, "JPEGQualitySpinEdit", 1, 32000);
    numbers->addWidget(JPEGQualitySpinEdit, 0, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Printer Font Size Adjustment:"), page), 1, 0);
    FontSizeAdjustmentSpinEdit = spinBox(page, "FontSizeAdjustmentSpinEdit", -10, 10);
    numbers->addWidget(FontSizeAdjustmentSpinEdit, 1, 1);
    numbers->addWidget(new QLabel(QStringLiteral("Mouse Drag Sensitivity:"), page), 2, 0);
    SensitivityTrackBar = new QSlider(Qt::Horizontal, page);
    SensitivityTrackBar->setObjectName(QStringLiteral("SensitivityTrackBar"));
    SensitivityTrackBar->setRange(1, 10);
    // The hint sits right under the slider it explains.
    auto *sensitivity = new QVBoxLayout;
    sensitivity->setSpacing(0);
    sensitivity->addWidget(SensitivityTrackBar);
    sensitivity->addWidget(new QLabel(QStringLiteral("( left is most sensitive )"), page));
    numbers->addLayout(sensitivity, 2, 1);
    numbers->addWidget(new QLabel(QStringLiteral("List and Import File Path:"), page), 4, 0);
    ListImportFilePathEdit = lineEdit(page, "ListImportFilePathEdit", 0);
    numbers->addWidget(ListImportFilePathEdit, 4, 1);
    left->addLayout(numbers);
    // Named one by one, because the two scripting boxes are Advanced rows as well and belong in
    // their own group on the right. A second box with the same name would confuse the lookup.
    addChecks(page, left, Advanced,
              {"WarnNot96DPICheckBox", "ChangedIfWindowResizedCheckBox", "HonorReadonlyCheckBox",
               "NotifySameNameCompatibleTypesCheckBox", "AllUsersReadWriteAccessCheckBox", "NoReuseIDsCheckBox",
               "OpenProjectDefaultsWindowsFileAccessCheckBox", "OpenExternalsToBalanceCheckBox",
               "MaintainClipboardFileCheckBox", "DoubleclickToDictionaryCheckBox"});
    // The page is as tall as its right column: the room left over goes below the check boxes, not
    // between the slider and its caption.
    left->addStretch();
    if (QCheckBox *access = page->findChild<QCheckBox *>(QStringLiteral("AllUsersReadWriteAccessCheckBox"))) {
        // The preference file lives in the user's own configuration folder and names programs
        // the Tools menu runs: it stays the user's. The stored choice is kept as it is.
        access->setEnabled(false);
        access->setToolTip(
            QStringLiteral("Not available here: the preference file is kept in your own configuration folder, so other "
                           "users are not given write access to it."));
    }
    columns->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *position = new QGroupBox(QStringLiteral("Dialog Position (most dialogs)"), page);
    auto *positionLayout = new QVBoxLayout(position);
    const char *positions[4][2] = {{"CursorRadioButton", "Cursor Location"},
                                   {"BelowCursorRadioButton", "Below Cursor"},
                                   {"CenterOfAppRadioButton", "Center Application Window"},
                                   {"CenterOfScreenRadioButton", "Center of Screen"}};
    // The order of the table is part of the stored format: row i stands for DialogPosition i + 1,
    // so Cursor Location is 1 and Center of Screen is 4.
    for (int i = 0; i < 4; ++i) {
        DialogPositionRadios[std::size_t(i)] = radioButton(position, positions[i][0], positions[i][1]);
        positionLayout->addWidget(DialogPositionRadios[std::size_t(i)]);
    }
    right->addWidget(position);
    auto *openSave = new QGroupBox(QStringLiteral("Default Open/Save Location"), page);
    auto *openSaveLayout = new QVBoxLayout(openSave);
    LastUsedBtn = radioButton(openSave, "LastUsedBtn", "Last Folder Used");
    ProjectFolderBtn = radioButton(openSave, "ProjectFolderBtn", "Project Folder");
    openSaveLayout->addWidget(LastUsedBtn);
    openSaveLayout->addWidget(ProjectFolderBtn);
    right->addWidget(openSave);
    auto *scripting = new QGroupBox(QStringLiteral("Show Scripting Info"), page);
    auto *scriptingLayout = new QVBoxLayout(scripting);
    addChecks(scripting, scriptingLayout, Advanced, {"ScriptMenuCommandCheckBox", "ScriptDialogControlCheckBox"});
    scriptingLayout->addWidget(
        new QLabel(QStringLiteral("These checkboxes are used when building scripts."), scripting));
    right->addWidget(scripting);

    // Builds a row of six radio buttons and returns the QButtonGroup that tells which is checked.
    // The capture by reference is fine because the lambda is called only inside this function.
    auto group = [&](const char *name, const char *caption) {
        auto *box = new QGroupBox(QString::fromLatin1(caption), page);
        box->setObjectName(QString::fromLatin1(name));
        auto *boxLayout = new QHBoxLayout(box);
        // The group box owns the button group, so both live as long as the dialog's page.
        auto *buttons = new QButtonGroup(box);
        for (int i = 0; i < 6; ++i) {
            auto *radio = new QRadioButton(QString::fromLatin1(kDoubleclickItems[i]), box);
            // The id is the position in kDoubleclickItems, which FillControls and StoreControls
            // exchange with the options as a number.
            buttons->addButton(radio, i);
            boxLayout->addWidget(radio);
        }
        right->addWidget(box);
        return buttons;
    };
    DoubleclickActionGroup = group("DoubleclickActionGroup", "Doubleclick Action for Diagram Object");
    ControlDoubleclickActionGroup = group("ControlDoubleclickActionGroup",
                                          "Control Doubleclick Action for Diagram Object");
    right->addStretch();
    columns->addLayout(right);
    Pages->addTab(page, QStringLiteral("Advanced"));
}

// --- Filling and storing --------------------------------------------------------------------------

void TPreferencesDlg::FormCreate()
{
    // The index ties each macro to its label and its caption; the three lists have to stay in the
    // same order.
    const std::pair<int, const char *> macros[] = {{0, "%%applicationfolder"},
                                                   {1, "%%sharedfolder"},
                                                   {2, "%%sharedquorvanefolder"},
                                                   {3, "%%documentfolder"}};
    const char *captions[] = {"%%ApplicationFolder = ", "%%SharedFolder = ", "%%SharedQuorvaneFolder = ",
                              "%%DocumentFolder = "};
    for (const auto &[i, macro] : macros)
        MacroLabels[std::size_t(i)]->setText(QString::fromLatin1(captions[i]) + ExpandFolderMacros(macro).toQString());
    // The real path: on this system letter case is part of a file name.
    // The path as the system names it: a home folder's name may have no Windows-1252 spelling.
    PreferenceLabel->setText(QStringLiteral("Preferences: ")
                             + ampersandsDoubled(QDir::toNativeSeparators(OptionFileLocalPath())));

    // Cleared for a fresh start: each flag stands for a change made while this dialog is open, and
    // OK acts on it.
    fTabsChanged = fContentsFilterChanged = fReportFontChanged = fCodeFontChanged = false;
    // What the file holds is shown, not what was changed in memory without being written.
    if (!OptionFileName.empty() && QFileInfo::exists(OptionFileLocalPath()))
        readOptionFile();
    // Runs after the read, so the controls get the file's values. Without an options record the
    // controls keep their initial state.
    if (AppOptions)
        FillControls(*AppOptions);
    fTabsChanged = false;

    // The entry limit cannot be edited while the current dictionary or requirement document is a
    // team document. One of the two is enough to lock both the box and the number; their values
    // are still shown and stored.
    const bool teamDocument = DictionaryHooks.CurrentDictionaryIsTeam()
                              || RequirementHooks.CurrentRequirementDocIsTeam();
    LimitTeamEntriesCheckBox->setEnabled(!teamDocument);
    ShortMaxEntryIDSpinEdit->setEnabled(!teamDocument);
}

void TPreferencesDlg::FillControls(const O &o)
{
    // The check box part of the dialog needs no code of its own per option. Rows without a box are
    // passed over.
    for (const CheckItem &item : kChecks) {
        if (QCheckBox *box = checkBox(item.name))
            box->setChecked(o.*item.field != item.inverted);
    }
    // General
    FillNamespaceCombo(DefaultNamespaceComboBox, o.DefaultNamespace);
    // The combo's line edit holds 20 characters, and the stored text is cut to the same 20 below.
    // StoreControls cuts to 20 before it adds a missing colon.
    if (QLineEdit *edit = DefaultNamespaceComboBox->lineEdit())
        edit->setMaxLength(20);
    DefaultNamespaceComboBox->setEditText(q(o.DefaultNamespace.substr(0, 20)));
    // The grid shows the packed list with the current user added, so OK also records a user who
    // was not in the stored list.
    const auto rows = PreferenceRules::UserGridShown(o.UserNameList, ChosenUserName);
    for (int i = 0; i < 100; ++i)
        UserNameListBox->setItem(i, 0, new QTableWidgetItem(q(rows[std::size_t(i)])));
    const bool high = PreferenceRules::ClipboardHighShown(o.ClipboardDPI, ScreenPixelsPerInch);
    // Both buttons of each pair are set, since Qt does not clear the checked one of an exclusive
    // pair directly; it goes off when its partner is checked.
    HighRadioButton->setChecked(high);
    ScreenRadioButton->setChecked(!high);
    ImageFileCmdScreenRadio->setChecked(o.ImageFileCmdScreenResolution);
    ImageFileCmdHighRadio->setChecked(!o.ImageFileCmdScreenResolution);
    // Repeats what ImageFileCmdMakePaperSizeCheckBoxClick does for a click: centring and the title
    // block count only when the image takes the paper's size.
    ImageFileCmdCenterOnPaperCheckBox->setEnabled(o.ImageFileCmdMakePaperSize);
    ImageFileCmdTitleBlockCheckBox->setEnabled(o.ImageFileCmdMakePaperSize);
    AutosavePeriodEdit->setValue(PreferenceRules::AutoSaveMinutesShown(o.AutoSavePeriod));
    // Text editing
    for (int i = 0; i < 15; ++i)
        Tabs[std::size_t(i)]->setText(QString::number(o.Tabs[std::size_t(i)]));
    KeyPrefixEdit->setText(q(o.KeyPrefix));
    KeySuffixEdit->setText(q(o.KeySuffix));
    for (int i = 0; i < 4; ++i) {
        // The four language filters and their Use Browse boxes share one index with the LangPrefs
        // array of the record.
        FilterNameEdits[std::size_t(i)]->setText(q(o.LangPrefs[std::size_t(i)].FilterName));
        FilterEdits[std::size_t(i)]->setText(q(o.LangPrefs[std::size_t(i)].Filter));
        UseBrowseBoxes[std::size_t(i)]->setChecked(o.LangPrefs[std::size_t(i)].UseBrowse);
    }
    // Applications
    for (int i = 0; i < 4; ++i) {
        AppNameEdits[std::size_t(i)]->setText(q(o.CustomApp[std::size_t(i)].Name));
        AppFilterEdits[std::size_t(i)]->setText(q(o.CustomApp[std::size_t(i)].Filter));
        AppPathEdits[std::size_t(i)]->setText(q(o.CustomApp[std::size_t(i)].Path));
    }
    HTMLBrowserEdit->setText(q(o.HTMLBrowser));
    CodeEditorEdit->setText(q(o.CodeEditor));
    SpecEditorEdit->setText(q(o.SpecEditor));
    SpecExtensionEdit->setText(q(o.SpecExtension));
    TestEditorEdit->setText(q(o.TestEditor));
    TestExtensionEdit->setText(q(o.TestExtension));
    // Features
    AlphabeticalRadio->setChecked(o.WindowHistoryAlphabetical);
    LastUsedOnTopRadio->setChecked(!o.WindowHistoryAlphabetical);
    ShortMaxEntryIDSpinEdit->setValue(o.ShortMaxEntryID);
    // Folders
    CustomFolderEdit->setText(qPath(o.CustomFolder));
    // Folders go through qPath, unlike the program paths above, which use q; StoreControls makes
    // the same distinction.
    ScrapbookFolderEdit->setText(qPath(o.ScrapbookFolder));
    SimulationFolderEdit->setText(qPath(o.SimulationFolder));
    ScriptFolderEdit->setText(qPath(o.ScriptPath));
    DocumentTemplateFolderEdit->setText(qPath(o.DocumentTemplatesPath));
    ToolScriptReportFolderEdit->setText(qPath(o.ToolScriptReportFolder));
    RqtMatrixReportFolderEdit->setText(qPath(o.RqtMatrixReportFolder));
    DocumentsAndGuidesEdit->setText(qPath(o.DocumentsAndGuidesFolder));
    // Advanced
    JPEGQualitySpinEdit->setValue(o.JPEGCompressionQuality);
    FontSizeAdjustmentSpinEdit->setValue(o.PrinterFontSizeAdjustment);
    SensitivityTrackBar->setValue(o.MouseDragSensitivity);
    ListImportFilePathEdit->setText(qPath(o.ListImportFilePath));
    // At most one button matches. A stored position outside 1 to 4 checks none of them, and
    // StoreControls then leaves the option as it is.
    for (int i = 0; i < 4; ++i)
        DialogPositionRadios[std::size_t(i)]->setChecked(o.DialogPosition == i + 1);
    ProjectFolderBtn->setChecked(o.OpenToProjectFolder);
    LastUsedBtn->setChecked(!o.OpenToProjectFolder);
    // button() gives null for an id the group does not have, so an unknown stored number leaves
    // the group without a check instead of failing.
    if (QAbstractButton *button = DoubleclickActionGroup->button(o.DoubleclickAction))
        button->setChecked(true);
    if (QAbstractButton *button = ControlDoubleclickActionGroup->button(o.ControlDoubleclickAction))
        button->setChecked(true);
}

void TPreferencesDlg::StoreControls(O &o) const
{
    // The exact reverse of the loop in FillControls. An option whose box does not exist keeps its
    // value.
    for (const CheckItem &item : kChecks) {
        if (const QCheckBox *box = checkBox(item.name))
            o.*item.field = box->isChecked() != item.inverted;
    }
    // General
    o.DefaultNamespace = PreferenceRules::DefaultNamespaceStored(
        b(DefaultNamespaceComboBox->currentText()).substr(0, 20));
    // Cells are collected with their gaps and packed afterwards by UserNamesStored. A row without
    // an item counts as empty, and so does one that holds only blanks, since the text is trimmed
    // first.
    std::array<std::string, 100> cells;
    for (int i = 0; i < 100; ++i) {
        const QTableWidgetItem *cell = UserNameListBox->item(i, 0);
        cells[std::size_t(i)] = cell ? b(cell->text().trimmed()) : std::string();
    }
    o.UserNameList = PreferenceRules::UserNamesStored(cells);
    // The same ScreenPixelsPerInch is used for showing and for storing. On a 96 dpi screen, a
    // stored value that is neither 96 nor 384 shows as Screen and comes back as 96.
    o.ClipboardDPI = PreferenceRules::ClipboardDPIStored(HighRadioButton->isChecked(), ScreenPixelsPerInch);
    o.ImageFileCmdScreenResolution = ImageFileCmdScreenRadio->isChecked();
    o.AutoSavePeriod = PreferenceRules::AutoSavePeriodStored(AutosavePeriodEdit->value());
    // Text editing
    for (int i = 0; i < 15; ++i) {
        // Starts from the stored stop, so that stop remains wherever the parse writes nothing, for
        // example if it refuses an emptied field.
        std::int16_t value = o.Tabs[std::size_t(i)];
        ParseSmallInt(b(Tabs[std::size_t(i)]->text()), value);
        o.Tabs[std::size_t(i)] = value;
    }
    o.KeyPrefix = b(KeyPrefixEdit->text());
    o.KeySuffix = b(KeySuffixEdit->text());
    for (int i = 0; i < 4; ++i) {
        o.LangPrefs[std::size_t(i)].FilterName = b(FilterNameEdits[std::size_t(i)]->text());
        o.LangPrefs[std::size_t(i)].Filter = b(FilterEdits[std::size_t(i)]->text());
        o.LangPrefs[std::size_t(i)].UseBrowse = UseBrowseBoxes[std::size_t(i)]->isChecked();
    }
    // Applications
    for (int i = 0; i < 4; ++i) {
        // The name is only the caption of the application's button and menu item: a name in any
        // script is kept (cleaned for entry names, it lost every letter beyond Windows-1252).
        std::string name = b(AppNameEdits[std::size_t(i)]->text());
        // Applied to a local copy, because the function changes its argument in place.
        CleanShownName(name);
        o.CustomApp[std::size_t(i)].Name = name;
        o.CustomApp[std::size_t(i)].Filter = b(AppFilterEdits[std::size_t(i)]->text());
        o.CustomApp[std::size_t(i)].Path = b(AppPathEdits[std::size_t(i)]->text());
    }
    o.HTMLBrowser = b(HTMLBrowserEdit->text());
    o.CodeEditor = b(CodeEditorEdit->text());
    o.SpecEditor = b(SpecEditorEdit->text());
    // Extensions are stored in capitals: "txt" typed in the field is kept as "TXT".
    o.SpecExtension = PreferenceRules::UpperExtension(b(SpecExtensionEdit->text()));
    o.TestEditor = b(TestEditorEdit->text());
    o.TestExtension = PreferenceRules::UpperExtension(b(TestExtensionEdit->text()));
    // Features
    o.WindowHistoryAlphabetical = AlphabeticalRadio->isChecked();
    // Stored even when the field was disabled for a team document; it then still holds the number
    // FillControls put there.
    o.ShortMaxEntryID = ShortMaxEntryIDSpinEdit->value();
    // Folders
    o.CustomFolder = bPath(CustomFolderEdit->text());
    o.ScrapbookFolder = bPath(ScrapbookFolderEdit->text());
    o.SimulationFolder = bPath(SimulationFolderEdit->text());
    o.ScriptPath = bPath(ScriptFolderEdit->text());
    o.DocumentTemplatesPath = bPath(DocumentTemplateFolderEdit->text());
    o.ToolScriptReportFolder = bPath(ToolScriptReportFolderEdit->text());
    o.RqtMatrixReportFolder = bPath(RqtMatrixReportFolderEdit->text());
    o.DocumentsAndGuidesFolder = bPath(DocumentsAndGuidesEdit->text());
    // Advanced
    o.JPEGCompressionQuality = std::int16_t(JPEGQualitySpinEdit->value());
    // The ranges given to the controls, -10 to 10 and 1 to 10, fit 16 bits, so the casts lose
    // nothing.
    o.PrinterFontSizeAdjustment = std::int16_t(FontSizeAdjustmentSpinEdit->value());
    o.MouseDragSensitivity = std::int16_t(SensitivityTrackBar->value());
    o.ListImportFilePath = bPath(ListImportFilePathEdit->text());
    // Writes only when a button is checked, so a stored position that none of the four buttons
    // represents is not overwritten.
    for (int i = 0; i < 4; ++i) {
        if (DialogPositionRadios[std::size_t(i)]->isChecked())
            o.DialogPosition = std::int16_t(i + 1);
    }
    o.OpenToProjectFolder = ProjectFolderBtn->isChecked();
    // checkedId is -1 when no button is checked, as after an unknown stored number; the option
    // then keeps that number and does not become -1.
    if (DoubleclickActionGroup->checkedId() >= 0)
        o.DoubleclickAction = std::int16_t(DoubleclickActionGroup->checkedId());
    if (ControlDoubleclickActionGroup->checkedId() >= 0)
        o.ControlDoubleclickAction = std::int16_t(ControlDoubleclickActionGroup->checkedId());
}

void TPreferencesDlg::OKBtnClick()
{
    // With no options record there is nothing to store or apply; the dialog still closes, as
    // accept is called by the button's handler.
    if (!AppOptions)
        return;
    // A full copy, because StoreControls overwrites the record in place and the steps below need
    // the old values to see what changed.
    const O before = *AppOptions;
    StoreControls(*AppOptions);
    const O &o = *AppOptions;
    // Comes after StoreControls, since it applies the new tab stops and fonts from the record and
    // uses the copy only for comparison.
    applyToOpenDocuments(before);
    BuildCustomAppFilter();
    platform::setToolTipDelay(o.HintPause);

    // Walks the list of switches by pointer to member and stops at the first one whose old and new
    // values differ.
    const bool featuresChanged = std::any_of(std::begin(kFeatureSwitches), std::end(kFeatureSwitches),
                                             [&](bool O::*f) { return before.*f != o.*f; });
    // The menus take the new switches first; the clipboard window below is reopened to follow them
    // and so must come later.
    if (App)
        App->SetVisibleFeatures();
    if (featuresChanged && App && ClipboardWindow) {
        // Hidden and shown again (or the reverse) so that it follows the new menus.
        App->DoMenuCommand(cmdClipboardWindow);
        App->DoMenuCommand(cmdClipboardWindow);
    }
    // A list kept in the old order (or while it was off) would no longer be what the menu shows.
    if (before.WindowHistory != o.WindowHistory || before.WindowHistoryAlphabetical != o.WindowHistoryAlphabetical) {
        // Clears slots 1 to kWindowHistorySize and leaves slot 0 alone. This happens before
        // BuildHistoryMenu, which would otherwise be built from the old entries.
        for (int i = 1; i <= kWindowHistorySize; ++i)
            WindowHistory[std::size_t(i)] = {};
    }
    // Written after the record has its final values, so the file and the running program agree.
    writeOptionFile();
    if (FrameForm)
        FrameForm->BuildHistoryMenu();
    // A filter change cannot be seen by comparing against the copy here, so the flag set by the
    // button decides. Only diagram documents have their change count raised.
    if (fContentsFilterChanged && App) {
        for (TDocument *d : App->fDocumentList) {
            if (IsDiagramDocument(d))
                d->BumpChangeCount();
        }
    }
    // An open scrapbook is asked to repaint under the new options; a hidden one needs no request,
    // as it is painted when it is next shown.
    if (ScrapbookWindow && ScrapbookWindow->isVisible())
        ScrapbookWindow->update();
}

// Brings open windows in line with the new options. Tab stops and fonts depend on flags; the
// window titles depend on comparing `before` with the record. Must run after StoreControls has
// filled the record.
void TPreferencesDlg::applyToOpenDocuments(const O &before)
{
    if (!App)
        return;
    const O &o = *AppOptions;
    for (TDocument *d : App->fDocumentList) {
        const std::string &type = d->itsFileType;
        // Collected afresh for each document, as the kind of window decides which and how many
        // editors there are.
        const QList<QWidget *> controls = textControlsOf(d);
        if (fTabsChanged) {
            // These windows have one main editor, the first in the list. The empty test comes
            // before first(), which may not be called on an empty list.
            if (isOneOf(type, {"TEXT", "CODE", "BROW", "SPEC", "TEST"}) && !controls.isEmpty()) {
                // Re-applying tab stops is no edit of the document.
                const std::int16_t changes = d->fChangeCount;
                // The count is saved first and put back after the call, so that whatever the call
                // adds to it is dropped and the document does not look edited.
                ReapplyRichEditTabs(controls.first());
                d->fChangeCount = changes;
            } else if (isOneOf(type, {"MDIC", "TDIC", "MRQT", "TRQT"})) {
                // mid(0, 3) takes at most the first three editors and fewer if the window has
                // fewer, so no empty test is needed here.
                for (QWidget *control : controls.mid(0, 3))
                    ReapplyRichEditTabs(control);
            }
        }
        // Text, specification and test windows share the report font, while code and browse
        // windows use the code font below. The sizes and names are already in the record, because
        // the font buttons put them there.
        if (fReportFontChanged && isOneOf(type, {"TEXT", "SPEC", "TEST"}) && !controls.isEmpty())
            SetRichEditFont(controls.first(), o.ReportTextSize, o.ReportTextFont);
        if (fCodeFontChanged && isOneOf(type, {"CODE", "BROW"}) && !controls.isEmpty())
            SetRichEditFont(controls.first(), o.CodeTextSize, o.CodeTextFont);
    }
    // Titles are rebuilt only when the option really changed. This option is set by StoreControls,
    // so the old copy still holds the earlier value.
    if (before.FullFileNameInWindowTitles != o.FullFileNameInWindowTitles && App)
        App->RetitleWindows();
}

// --- Buttons --------------------------------------------------------------------------------------

void TPreferencesDlg::TabChange()
{
    // Only notes that a stop was typed in; the new numbers are read from the fields by
    // StoreControls on OK.
    fTabsChanged = true;
}

// The font dialog gets the record's own fields, not a copy, so nothing about the default font
// passes through the controls. No flag is set, as open documents are not changed for this font.
void TPreferencesDlg::FontButtonClick()
{
    if (AppOptions)
        AskDefaultFont(AppOptions->StdTextSize, AppOptions->StdTextFont);
}

void TPreferencesDlg::ReportFontButtonClick()
{
    // The flag is needed because the record already has the new font when OK makes its copy:
    // comparing old and new there would find no difference.
    if (AppOptions && AskDefaultFont(AppOptions->ReportTextSize, AppOptions->ReportTextFont))
        fReportFontChanged = true;
}

// "Proportional" stands for fixed width here: the notes panel dialog makes the same call for its
// Fixed Width choice. The flag serves the same purpose as the one for the report font.
void TPreferencesDlg::CodeFontButtonClick()
{
    if (AppOptions && AskProportionalFont(AppOptions->CodeTextSize, AppOptions->CodeTextFont))
        fCodeFontChanged = true;
}

// Remembers a confirmed filter change until OK, which then raises the change count of the open
// diagrams.
void TPreferencesDlg::ContentsFilterButtonClick()
{
    if (AskContentsFilter())
        fContentsFilterChanged = true;
}

void TPreferencesDlg::NotesPanelBtnClick()
{
    // The answer is not needed: the call changes the record only on OK, and nothing open is
    // updated from here.
    AskNotesPanelPreferences(Options());
}

namespace {

// What a program path field of the Applications page holds at most (its edit's limit).
constexpr std::size_t kProgramPathChars = 250;

} // namespace

// Serves each Pick button for a program. The path field is required; nameEdit and useCheckBox may
// be null for rows that lack them. Cancel or a refused path leaves the three controls as they
// were.
void TPreferencesDlg::AppPickButtonClick(QLineEdit *pathEdit, QLineEdit *nameEdit, QCheckBox *useCheckBox)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.filter = QString::fromLatin1(kProgramFileFilter);
    request.programs = true;
    // With a project open, the dialog starts in the program's usual open folder; without one, the
    // request keeps its own default.
    if (!ProjectFolderPath.empty())
        request.folder = DocumentLocalPath(GetOpenDialogFolder());
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    const QFileInfo picked(chosen.first());
    // Set before the path is checked, so the folder is remembered even when the program in it is
    // refused.
    LastDialogFolder = platform::FilePath::fromQString(picked.absolutePath());
    // The field holds at most 250 characters: a longer path is refused whole, since a cut one would
    // start another program.
    const platform::FilePath program = platform::FilePath::fromQString(chosen.first());
    // 250 characters are accepted and 251 are not. A short path is refused too if it has no
    // recorded form.
    if (chosen.first().size() > qsizetype(kProgramPathChars) || !program.recorded()) {
        CustomMessage = "PATH TOO LONG" + MessageSeparator + "The program " + program.inMessage()
                        + " cannot be recorded: its path is longer than the " + std::to_string(kProgramPathChars)
                        + " characters the field holds (or has characters no record can hold).  Move or rename it.";
        // ShowLastError gets its error through LastError. It is set back to 0 afterwards, so that
        // later code testing LastError does not mistake this message for a failure of its own.
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    pathEdit->setText(chosen.first());
    // A name the user has already typed is kept. Otherwise the file name without its last
    // extension is used: "tool.v2.exe" gives "tool.v2". The edit cuts it at its 20 characters.
    if (nameEdit && nameEdit->text().isEmpty())
        nameEdit->setText(picked.completeBaseName());
    if (useCheckBox)
        useCheckBox->setChecked(true);
}

void TPreferencesDlg::PickFolder(QLineEdit *edit, const std::string &start)
{
    // The start may contain a folder macro, which is expanded before the dialog opens. A choice
    // replaces the whole field, so a macro that stood there gives way to the chosen folder; an
    // empty answer changes nothing.
    const platform::FilePath chosen = SelectFolder(ExpandFolderOption(start), true);
    // The field shows the folder's own name; Preferences keeps it as text when it is stored.
    if (!chosen.empty())
        edit->setText(chosen.toQString());
}

void TPreferencesDlg::ShowPrefBtnClick()
{
    // Opens the folder that holds the option file, not the file itself.
    OpenWithDesktop(QFileInfo(OptionFileLocalPath()).absolutePath());
}

// Keeps centring and the title block available only while the image takes the paper's size. Their
// check marks are not touched, so they come back unchanged when the box is checked again.
void TPreferencesDlg::ImageFileCmdMakePaperSizeCheckBoxClick()
{
    const bool on = ImageFileCmdMakePaperSizeCheckBox->isChecked();
    ImageFileCmdCenterOnPaperCheckBox->setEnabled(on);
    ImageFileCmdTitleBlockCheckBox->setEnabled(on);
}

// Switches the program to another option file. The current options are written to the present file
// first, then the name is changed and the new file is read. After success OptionFileName stays on
// the chosen file, so later writes go there as well.
void TPreferencesDlg::ReadFromFileBtnClick()
{
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.filter = QStringLiteral("Preferences (*.ini)|*.ini");
    request.folder = QFileInfo(OptionFileLocalPath()).absolutePath();
    request.fileName = OptionFileLocalPath();
    // Kept so that a failed read can put the present file's name back.
    const std::string remembered = OptionFileName;
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    // Another program's file is refused here: taking it would end the run, and every later write
    // of the options would go nowhere.
    const std::string chosenFile = platform::FilePath::fromQString(chosen.first()).inMessage();
    if (IsForeignOptionFile(chosenFile)) {
        CustomMessage = "INVALID PREFERENCES" + MessageSeparator
                        + "The specified file does not contain valid Quorvane Preferences, so it was not read.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // Cleared so that a value seen after the read comes from this write or read and not from
    // something earlier.
    LastError = 0;
    // Reading replaces the record, so its present content is saved beforehand. If that write
    // fails, the other file is not touched and the name does not change.
    bool failed = !WriteOptions();
    if (!failed) {
        // The name has to change before the call, since readOptionFile takes no argument and the
        // file to read is known only by this global.
        OptionFileName = chosenFile;
        readOptionFile();
        failed = LastError != 0;
    }
    if (failed) {
        OptionFileName = remembered;
        LastError = 0;
        return;
    }
    // The tools menu and the application filter are built from options, so both are made again
    // once the new record is in place.
    Hooks.BuildToolsMenu();
    BuildCustomAppFilter();
}

// Writes the record to a file of the user's choice by pointing OptionFileName at it for one write.
// Unlike Read From File, it does not switch the program over to the chosen file.
void TPreferencesDlg::WriteToFileBtnClick()
{
    // The present option file supplies the suggested folder and name.
    const QString folder = QFileInfo(LocalFileName(OptionFileName)).absolutePath();
    const QString name = QFileInfo(LocalFileName(OptionFileName)).fileName();
    QString chosen = AskPreferenceFileToSave ? AskPreferenceFileToSave(folder, name) : QString();
    if (chosen.isEmpty())
        return;
    // A name without an extension gets one: "prefs" becomes "prefs.INI". The test below ignores
    // case, so that name passes, while "prefs.txt" ends in error 2643 and nothing is written.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".INI");
    if (QFileInfo(chosen).suffix().toLower() != QStringLiteral("ini")) {
        LastError = 2643;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The name must be put back after the write, or OK would store the preferences in the copy
    // from then on.
    const std::string current = OptionFileName;
    OptionFileName = platform::FilePath::fromQString(chosen).inMessage();
    WriteOptions();
    OptionFileName = current;
}

// Init must run before the dialog is shown and is given this dialog. The answers take effect only
// after acceptance, through the explicit OKBtnClick call, when the relocation dialog has closed
// but still exists.
void TPreferencesDlg::RelocateFoldersBtnClick()
{
    TRelocateFoldersDlg *dlg = nullptr;
    CreateDialogForm(dlg, this);
    dlg->Init(this);
    if (dlg->exec() == QDialog::Accepted)
        dlg->OKBtnClick();
    // The dialog is a child of this one and would otherwise stay in memory until Preferences
    // itself is destroyed. Deleting it here also removes it from its parent.
    delete dlg;
}
