/*
 * Lets the user choose a report script and its options, then runs that script to produce an HTML
 * report. RunHTMLReportCommand builds the dialog, and Init has to succeed before it is shown,
 * because Init prepares the run, fills the fields and lists the scripts. Selecting a row loads
 * that script's text into the shared ReportRun and reads the directives that decide which extra
 * buttons appear. OK copies the fields back into the application options, hides the dialog and
 * hands over to the run. Most tick boxes are tied to their options through fFlags, which both the
 * filling and the storing walk through.
 */
#include "scripting/run/THTMLReportDlg.h"
#include "scripting/run/ReportOptionDialogs.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "app/documents/DocumentSlots.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/run/ReportRun.h"
#include "scripting/dialogs/TMemoDlg.h"
#include "scripting/dialogs/TUserDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Limit in bytes for a file name taken from a script directive and for a script name remembered as
// the default. The help name is cut to it, while a longer script name is not remembered.
constexpr std::size_t kLongestFileName = 225;

// Options and script files hold Windows-1252 bytes while Qt widgets hold Unicode, so strings pass
// through this function on their way to a widget and through stored() on their way back.
QString text(const std::string &stored)
{
    return platform::fromCp1252(stored);
}

std::string stored(const QString &shown)
{
    return platform::toCp1252(shown);
}

// QFile and QFileInfo are given the path in the form localPath produces, so file tests in this
// dialog go through here rather than using a FilePath directly.
QString local(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

// Falls back to 96 when the global holds zero or a negative number, so the resolutions derived
// from it stay positive: Screen is then 96 and High is 4 * 96 = 384.
int screenDpi()
{
    return ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
}

// The message number travels through the global LastError, which is set back to 0 afterwards so
// that later code does not take this message for a pending error.
void showMessage(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Title and body share one global string, split by MessageSeparator. It has to be filled before
// kCustomMessage is shown, since that number makes the display use it.
void showCustom(const std::string &title, const std::string &body)
{
    CustomMessage = title + MessageSeparator + body;
    showMessage(kCustomMessage);
}

} // namespace

// Builds the widgets and connects them, but leaves their values to fillFromOptions. The ReportRun
// is created here and lives as long as the dialog, so a caller can still read its state through
// Run() after OK.
THTMLReportDlg::THTMLReportDlg(QWidget *parent) : QDialog(parent), fRun(std::make_unique<ReportRun>())
{
    setWindowTitle(QStringLiteral("Generate HTML Report"));
    setObjectName(QStringLiteral("HTMLReportDlg"));
    auto *layout = new QGridLayout(this);

    auto *scripts = new QGroupBox(QStringLiteral("Scripts"), this);
    auto *scriptLayout = new QVBoxLayout(scripts);
    ScriptListBox = new QListWidget(scripts);
    ScriptListBox->setObjectName(QStringLiteral("ScriptListBox"));
    scriptLayout->addWidget(ScriptListBox);
    DescriptionLabel = new QLabel(scripts);
    DescriptionLabel->setWordWrap(true);
    scriptLayout->addWidget(DescriptionLabel);
    auto *scriptButtons = new QHBoxLayout;
    HelpBtn = new QPushButton(QStringLiteral("?"), scripts);
    SelectionBtn = new QPushButton(QStringLiteral("+"), scripts);
    GraphBtn = new QPushButton(QStringLiteral("G"), scripts);
    // These three start hidden because they depend on the selected script; ShowScriptDescription
    // shows the ones its directives ask for.
    for (QPushButton *button : {HelpBtn, SelectionBtn, GraphBtn}) {
        button->setFixedWidth(32);
        button->hide();
        scriptButtons->addWidget(button);
    }
    scriptButtons->addStretch();
    scriptLayout->addLayout(scriptButtons);
    layout->addWidget(scripts, 0, 0, 3, 1);

    auto *names = new QGroupBox(QStringLiteral("Report"), this);
    auto *nameLayout = new QGridLayout(names);
    ReportNameEdit = new QLineEdit(names);
    ReportFolderEdit = new QLineEdit(names);
    OrganizationEdit = new QLineEdit(names);
    UserNameEdit = new QLineEdit(names);
    auto *pick = new QPushButton(QStringLiteral("Pick"), names);
    SameFolderCheckBox = new QCheckBox(QStringLiteral("Same Report Folder for all Projects"), names);
    nameLayout->addWidget(new QLabel(QStringLiteral("Report Name:"), names), 0, 0);
    nameLayout->addWidget(ReportNameEdit, 0, 1, 1, 2);
    nameLayout->addWidget(new QLabel(QStringLiteral("Report Folder:"), names), 1, 0);
    nameLayout->addWidget(ReportFolderEdit, 1, 1);
    nameLayout->addWidget(pick, 1, 2);
    nameLayout->addWidget(SameFolderCheckBox, 2, 1, 1, 2);
    nameLayout->addWidget(new QLabel(QStringLiteral("Organization:"), names), 3, 0);
    nameLayout->addWidget(OrganizationEdit, 3, 1, 1, 2);
    nameLayout->addWidget(new QLabel(QStringLiteral("User Name:"), names), 4, 0);
    nameLayout->addWidget(UserNameEdit, 4, 1, 1, 2);
    layout->addWidget(names, 0, 1, 1, 2);

    // The tables below keep pointers to fields of this record, so the record must stay at the same
    // address for as long as the dialog exists.
    AppOptionsRecType &o = CreateAppOptions();
    auto *kinds = new QGroupBox(QStringLiteral("Include"), this);
    auto *kindLayout = new QGridLayout(kinds);
    // Pairs a caption with the option it edits. A new bool option needs just a row here, because
    // filling and storing both go through fFlags.
    const std::pair<const char *, bool *> kindBoxes[] = {
        {"Process Model", &o.HTMLforDFD}, {"Data Model", &o.HTMLforERD},       {"State Model", &o.HTMLforSTD},
        {"Class Model", &o.HTMLforClass}, {"Object Model", &o.HTMLforOBJ},     {"Structure Model", &o.HTMLforSC},
        {"Task Model", &o.HTMLforTask},   {"Screen Model", &o.HTMLforScreen},  {"Dictionary", &o.HTMLforDD},
        {"Requirements", &o.HTMLforRqt},  {"Specifications", &o.HTMLforSpec},  {"Test", &o.HTMLforTest},
        {"Code", &o.HTMLforCode},         {"Referenced HTML", &o.HTMLforHTML}, {"Scrapbook", &o.HTMLforScrapbook},
        {"Glossary", &o.HTMLforGlossary},
    };
    int row = 0;
    for (const auto &[caption, field] : kindBoxes) {
        auto *check = new QCheckBox(QString::fromLatin1(caption), kinds);
        fFlags.emplace_back(check, field);
        // Lays the boxes out in two columns, left to right: the fifth box has row 4, which gives
        // grid row 4 / 2 = 2 and column 4 % 2 = 0.
        kindLayout->addWidget(check, row / 2, row % 2);
        ++row;
    }
    layout->addWidget(kinds, 1, 1);

    auto *choices = new QGroupBox(QStringLiteral("Options"), this);
    auto *choiceLayout = new QVBoxLayout(choices);
    const std::pair<const char *, bool *> optionBoxes[] = {
        {"Open Document References", &o.OpenAllDocuments},
        {"Save All Before Starting", &o.SaveAllBeforeStarting},
        {"Horizontal Rules In Code/Spec/Tests", &o.HorizontalRules},
        {"Show Finished Report In Browser", &o.ShowReport},
        {"Confirm Report Overwrite", &o.ConfirmReportOverwrite},
        {"Timestamp Report File", &o.TimestampReportFile},
        {"Preformatted Specifications/Tests", &o.PreformatedSpec},
        {"Linebreaks for Specifications/Tests", &o.LinebreaksSpec},
        {"Ignore Untitled Diagrams", &o.IgnoreUntitledDiagram},
        {"Clean Tags in Text", &o.CleanText},
        {"Low Priority Execution (No Debug)", &o.LowPriorityExecution},
        {"Special Symbols in Text", &o.SpecialSymbols},
    };
    for (const auto &[caption, field] : optionBoxes) {
        auto *check = new QCheckBox(QString::fromLatin1(caption), choices);
        if (std::string(caption) == "Clean Tags in Text")
            check->setToolTip(QStringLiteral(
                "This option strips HTML tags from dictionary and requirement entries and text specifications when "
                "generating an HTML report.  The character < followed by an alphabetic character is assumed to be an "
                "HTML tag up to the closing >."));
        fFlags.emplace_back(check, field);
        choiceLayout->addWidget(check);
    }
    // Kept out of fFlags because the option behind it is a suffix string and not a bool; it is
    // translated by hand when filling and storing.
    fHtmSuffixBox = new QCheckBox(QStringLiteral("Use .HTM Suffix"), choices);
    choiceLayout->addWidget(fHtmSuffixBox);
    layout->addWidget(choices, 1, 2, 2, 1);

    auto *images = new QGroupBox(QStringLiteral("Images"), this);
    auto *imageLayout = new QGridLayout(images);
    JpegRadio = new QRadioButton(QStringLiteral("JPEG"), images);
    BitmapRadio = new QRadioButton(QStringLiteral("Bitmap"), images);
    GifRadio = new QRadioButton(QStringLiteral("GIF"), images);
    imageLayout->addWidget(JpegRadio, 0, 0);
    imageLayout->addWidget(BitmapRadio, 0, 1);
    imageLayout->addWidget(GifRadio, 0, 2);
    // Radio buttons with the same parent exclude one another. Screen and High get a parent of
    // their own so that choosing a resolution does not clear the chosen image format.
    auto *resolution = new QWidget(images);
    auto *resolutionLayout = new QHBoxLayout(resolution);
    resolutionLayout->setContentsMargins(0, 0, 0, 0);
    ScreenRadio = new QRadioButton(QStringLiteral("Screen"), resolution);
    HighRadio = new QRadioButton(QStringLiteral("High"), resolution);
    resolutionLayout->addWidget(ScreenRadio);
    resolutionLayout->addWidget(HighRadio);
    imageLayout->addWidget(resolution, 1, 0, 1, 3);
    auto *black = new QCheckBox(QStringLiteral("Black With White Backgrounds"), images);
    auto *scale = new QCheckBox(QStringLiteral("Use 100% Scale"), images);
    MakeImagePaperSizeCheckBox = new QCheckBox(QStringLiteral("Make Images Match Paper Size"), images);
    CenterImageCheckBox = new QCheckBox(QStringLiteral("Center Image On Paper"), images);
    TitleBlockCheckBox = new QCheckBox(QStringLiteral("Include Title Block"), images);
    // These boxes are laid out separately from the tables above, but join fFlags so that they are
    // loaded and stored in the same loops.
    fFlags.emplace_back(black, &o.ClipboardInBlack);
    fFlags.emplace_back(scale, &o.ClipboardAt100Scale);
    fFlags.emplace_back(MakeImagePaperSizeCheckBox, &o.MakeImagePaperSize);
    fFlags.emplace_back(CenterImageCheckBox, &o.CenterImageOnPaper);
    fFlags.emplace_back(TitleBlockCheckBox, &o.IncludeTitleBlock);
    int imageRow = 2;
    for (QCheckBox *check : {black, scale, MakeImagePaperSizeCheckBox, CenterImageCheckBox, TitleBlockCheckBox})
        imageLayout->addWidget(check, imageRow++, 0, 1, 3);
    layout->addWidget(images, 2, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkBtn = buttons->button(QDialogButtonBox::Ok);
    auto *replacements = buttons->addButton(QStringLiteral("Replacements"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons, 3, 0, 1, 3);

    connect(buttons, &QDialogButtonBox::accepted, this, &THTMLReportDlg::OkButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ScriptListBox, &QListWidget::currentRowChanged, this, [this] { ShowScriptDescription(); });
    connect(ScriptListBox, &QListWidget::itemDoubleClicked, this, [this] { OkButtonClick(); });
    // An empty result from the folder picker leaves the typed folder as it was.
    connect(pick, &QPushButton::clicked, this, [this] {
        const platform::FilePath folder = SelectFolder(platform::FilePath::fromQString(ReportFolderEdit->text()), true);
        if (!folder.empty())
            ReportFolderEdit->setText(folder.toQString());
    });
    // Centering and the title block apply to paper-sized images, so both boxes follow this one.
    // Disabling them keeps their tick, which is still stored on OK.
    connect(MakeImagePaperSizeCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        CenterImageCheckBox->setEnabled(on);
        TitleBlockCheckBox->setEnabled(on);
    });
    // Shows the notice at most once after the fields are filled: the flag is dropped before the
    // message appears, and fillFromOptions raises it again.
    connect(HighRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on && fWarnHighDPI) {
            fWarnHighDPI = false;
            LastError = 2711;
            ShowLastInfo();
        }
    });
    // The button is visible just when the selected script names a help file, so a current item
    // exists whenever this runs. A file that cannot be opened puts a message in the memo instead
    // of its text.
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        QFile file(local(fScriptPath / platform::FilePath::fromRecorded(fHelpFilename)));
        TMemoDlg *help = nullptr;
        CreateDialogForm(help, this);
        // The help dialog is deleted at the end of this handler, whatever way it is closed,
        // instead of piling up as a child of this dialog until that is destroyed.
        const std::unique_ptr<TMemoDlg> owner(help);
        help->setWindowTitle(QStringLiteral("Help for Script: ") + ScriptListBox->currentItem()->text());
        help->Memo->setReadOnly(true);
        help->Memo->setPlainText(file.open(QIODevice::ReadOnly)
                                     ? platform::fromCp1252(file.readAll().toStdString())
                                     : QStringLiteral("The help file %1 was not found.").arg(text(fHelpFilename)));
        help->exec();
    });
    connect(SelectionBtn, &QPushButton::clicked, this, [this] {
        // The script's "+" question, asked where the last selection dialog was left.
        fSelectionButtonChoice = ShowSelectionDialog(*fRun, fSelectionButtonStr);
    });
    connect(GraphBtn, &QPushButton::clicked, this, [this] { GraphBtnClick(); });
    connect(replacements, &QPushButton::clicked, this, [this] { ReplacementsButtonClick(); });
}

// Offers root classes from the dictionary, or an empty list when there is no dictionary document.
// An accepted choice goes straight into the options, so it stays even if the report dialog itself
// is cancelled afterwards.
void THTMLReportDlg::GraphBtnClick()
{
    AppOptionsRecType &o = Options();
    const std::vector<std::string> classes = fDataDoc ? RootClassCandidates(*fDataDoc) : std::vector<std::string>();
    TRootClassesDlg dialog(classes, o.InheritanceGraphClasses, this);
    if (dialog.exec() == QDialog::Accepted)
        o.InheritanceGraphClasses = dialog.Chosen();
}

// Edits a copy of the replacements and writes it back on acceptance, at once and independently of
// this dialog's own OK.
void THTMLReportDlg::ReplacementsButtonClick()
{
    AppOptionsRecType &o = Options();
    TReplacementsDlg dialog(o.Replacements, this);
    if (dialog.exec() == QDialog::Accepted)
        o.Replacements = dialog.Replacements();
}

// Defined here and not in the header, where ReportRun is just declared: unique_ptr needs the
// complete type to delete it.
THTMLReportDlg::~THTMLReportDlg() = default;

// Copies the options into the widgets; storeOptions is its counterpart, and a field added to one
// belongs in the other as well.
void THTMLReportDlg::fillFromOptions()
{
    const AppOptionsRecType &o = Options();
    // A recorded folder wins and ticks the box for sharing it between projects. Otherwise the
    // field proposes "HTML Report" inside the project folder, and with no project folder either it
    // is left untouched.
    if (!o.HTMLReportFolder.empty()) {
        SameFolderCheckBox->setChecked(true);
        // The option keeps the folder as text; the field shows the folder's own name.
        ReportFolderEdit->setText(platform::FilePath::fromRecorded(o.HTMLReportFolder).toQString());
    } else if (!ProjectFolderPath.empty()) {
        ReportFolderEdit->setText((ProjectFolderPath / platform::FilePath::fromFileSystem("HTML Report")).toQString());
    }
    ReportNameEdit->setText(text(o.ReportName.empty() ? std::string("Project Report") : o.ReportName));
    OrganizationEdit->setText(text(o.HTMLOrganization));
    UserNameEdit->setText(text(o.HTMLUserName));
    for (const auto &[check, field] : fFlags)
        check->setChecked(*field);
    fHtmSuffixBox->setChecked(o.HTMLExt == ".HTM" || o.HTMLExt == ".htm");
    // 1 is JPEG and 3 is GIF; any other value shows as Bitmap. A stored 0 therefore appears as
    // Bitmap and becomes 2 when OK stores the choice.
    JpegRadio->setChecked(o.ImageFormat == 1);
    GifRadio->setChecked(o.ImageFormat == 3);
    BitmapRadio->setChecked(o.ImageFormat != 1 && o.ImageFormat != 3);
    // The toggled signal fires on a change alone. A box that was unticked and stays unticked would
    // send none, so the dependent boxes are set here explicitly.
    CenterImageCheckBox->setEnabled(o.MakeImagePaperSize);
    TitleBlockCheckBox->setEnabled(o.MakeImagePaperSize);
    // Setting the High button from the options must not bring up the notice, which is meant for a
    // choice made by the user.
    fWarnHighDPI = false;
    // An exclusive group refuses to uncheck its checked button. With exclusivity off, both can end
    // up unchecked, as they do for a stored resolution that is neither value: with a screen at 96,
    // a stored 300 matches neither 96 nor 384.
    ScreenRadio->setAutoExclusive(false);
    HighRadio->setAutoExclusive(false);
    ScreenRadio->setChecked(o.ClipboardDPI == screenDpi());
    HighRadio->setChecked(o.ClipboardDPI == 4 * screenDpi());
    ScreenRadio->setAutoExclusive(true);
    HighRadio->setAutoExclusive(true);
    fWarnHighDPI = true;
}

bool THTMLReportDlg::Init(TDataDoc *dataDoc)
{
    fDataDoc = dataDoc;
    // The run has to be initialized before its script folder is read on the next line.
    fRun->InitStructures(dataDoc);
    fScriptPath = fRun->fScriptPath;
    fillFromOptions();

    AppOptionsRecType &o = Options();
    // Without the script folder there is nothing to list, so the user may locate it now. Declining
    // the question or cancelling the picker ends Init with false.
    if (!QFileInfo(local(fScriptPath)).isDir()) {
        if (!AskYesNoText("SCRIPT FOLDER", "Script folder not found at " + fScriptPath.inMessage()
                                               + ".  Would you like to locate it now?"))
            return false;
        const platform::FilePath picked = SelectFolder(ExpandFolderMacros(o.ScriptPath), true);
        if (picked.empty())
            return false;
        // The option records the folder as text; a folder its text cannot hold is used for this
        // report only (the user is told), never recorded cut.
        std::string recorded;
        if (RecordDocumentPath(picked, "Script Folder", recorded))
            o.ScriptPath = recorded;
        // Dialog and run each keep a copy of the script folder, so both are changed together;
        // otherwise scripts would be listed from one folder while the run looked in another.
        fScriptPath = picked.appended("/");
        fRun->fScriptPath = fScriptPath;
        // The picked folder is checked again, since a choice made in the picker is no proof that
        // the folder can be reached.
        if (!QFileInfo(local(fScriptPath)).isDir()) {
            showCustom("SCRIPT FOLDER", "Script folder not found at " + fScriptPath.inMessage());
            return false;
        }
    }
    const std::vector<std::string> scripts = ListReportScripts(fScriptPath, false);
    if (scripts.empty()) {
        std::string message;
        GetMessageText(2638, message);
        showCustom("NO SCRIPTS", message + "\r\r" + fScriptPath.inMessage());
        return false;
    }
    // Row 0 is selected when the default script is no longer in the folder.
    int selected = 0;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        ScriptListBox->addItem(text(scripts[i]));
        if (scripts[i] == o.DefaultScriptName)
            selected = int(i);
    }
    // Changing the row already triggers ShowScriptDescription through the signal; the direct call
    // below makes sure the description is filled even when the row did not change.
    ScriptListBox->setCurrentRow(selected);
    ShowScriptDescription();
    return true;
}

// Reads the selected script from disk and takes its description, help file and selection question
// from the directives in its text. The text stays in the run's fLoadedScript.
void THTMLReportDlg::ShowScriptDescription()
{
    // Everything taken from the previous script is cleared first, so a script that cannot be
    // opened leaves empty values and hidden buttons rather than those of its predecessor.
    fHelpFilename.clear();
    fSelectionButtonStr.clear();
    fSelectionButtonChoice.clear();
    fRun->fLoadedScript.clear();
    std::string description;
    if (QListWidgetItem *item = ScriptListBox->currentItem()) {
        // The list shows script names without their suffix, so it is added back here after
        // converting the name to its stored form.
        QFile file(local(fScriptPath / platform::FilePath::fromRecorded(stored(item->text()) + ".HS")));
        if (file.open(QIODevice::ReadOnly))
            fRun->fLoadedScript = file.readAll().toStdString();
        const std::string &script = fRun->fLoadedScript;
        DirectiveParameter(script, "%%Description", description);
        DirectiveParameter(script, "%%Help", fHelpFilename);
        fHelpFilename = fHelpFilename.substr(0, kLongestFileName);
        DirectiveParameter(script, "%%SelectionButton", fSelectionButtonStr);
        // The default choice is the part between the first two semicolons. In "Pick;All;One" they
        // stand at 4 and 8, so substr(5, 3) gives "All". With fewer than two semicolons the choice
        // stays empty. The result is cut to 200 bytes.
        const std::size_t first = fSelectionButtonStr.find(';');
        const std::size_t second = first == std::string::npos ? first : fSelectionButtonStr.find(';', first + 1);
        if (second != std::string::npos)
            fSelectionButtonChoice = fSelectionButtonStr.substr(first + 1, second - first - 1).substr(0, 200);
        // The button for root classes is of use just to scripts that build inheritance graphs, so
        // the mere presence of the directive decides.
        GraphBtn->setVisible(script.find("%%BuildInheritanceGraphs") != std::string::npos);
    } else {
        GraphBtn->hide();
    }
    DescriptionLabel->setText(text(description));
    HelpBtn->setVisible(!fHelpFilename.empty());
    SelectionBtn->setVisible(!fSelectionButtonStr.empty());
}

// Copies the widgets back into the options. Changes made here are not undone if the run is
// abandoned later.
void THTMLReportDlg::storeOptions()
{
    AppOptionsRecType &o = Options();
    // An unticked box empties the option, so the next dialog proposes the project's own folder
    // again.
    if (!SameFolderCheckBox->isChecked()) {
        o.HTMLReportFolder.clear();
    } else {
        // A folder the option's text cannot hold keeps the option as it was (the user is told);
        // the run takes the folder from the field all the same.
        std::string recorded;
        if (RecordDocumentPath(platform::FilePath::fromQString(ReportFolderEdit->text()), "Report Folder", recorded))
            o.HTMLReportFolder = recorded;
    }
    o.HTMLOrganization = stored(OrganizationEdit->text());
    o.HTMLUserName = stored(UserNameEdit->text());
    o.ImageFormat = JpegRadio->isChecked() ? 1 : GifRadio->isChecked() ? 3 : 2;
    for (const auto &[check, field] : fFlags)
        *field = check->isChecked();
    o.ReportName = StoredReportName(stored(ReportNameEdit->text()));
    o.HTMLExt = fHtmSuffixBox->isChecked() ? ".HTM" : ".HTML";
    // When neither button is checked, the stored resolution was one the dialog cannot show, and it
    // is kept as it is.
    if (ScreenRadio->isChecked())
        o.ClipboardDPI = std::int16_t(screenDpi());
    else if (HighRadio->isChecked())
        o.ClipboardDPI = std::int16_t(4 * screenDpi());
}

void THTMLReportDlg::OkButtonClick()
{
    // Storing comes first because the steps below read their switches from the options, not from
    // the widgets.
    storeOptions();
    hide();
    AppOptionsRecType &o = Options();
    if (o.SaveAllBeforeStarting && App)
        App->DoSaveAll();
    // If the referenced documents cannot be opened, the dialog ends as rejected and no report is
    // run, although the options have already been stored.
    if (o.OpenAllDocuments && !fRun->OpenDocumentReferences()) {
        reject();
        return;
    }
    o.DirectoryName.clear();
    if (QListWidgetItem *item = ScriptListBox->currentItem()) {
        const std::string name = stored(item->text());
        // A name over the limit is skipped rather than cut, since a cut name would match no script
        // the next time Init looks for the default.
        if (name.size() <= kLongestFileName)
            o.DefaultScriptName = name;
    }
    runReport();
    accept();
}

// Passes the dialog's remaining choices to the run and generates the report between ShowPleaseWait
// and ClosePleaseWait.
void THTMLReportDlg::runReport()
{
    ShowPleaseWait();
    if (ProgressDlg)
        ProgressDlg->hide();
    ReportRun &run = *fRun;
    // Taken from the field and not from the options, because the option is empty unless the folder
    // is shared by the projects.
    run.fReportFolderBox = platform::FilePath::fromQString(ReportFolderEdit->text());
    run.fSelectionChoice = fSelectionButtonChoice;
    // The callback looks up the global progress dialog at the time of each call, so a missing
    // dialog simply counts as not cancelled.
    run.fCancelRequested = [] { return ProgressDlg && ProgressDlg->Cancelled(); };
    if (Options().LowPriorityExecution)
        run.GenerateReportAtLowPriority();
    else
        run.GenerateReport();
    ClosePleaseWait();
}

// The cast yields null when the current dictionary document is absent or of another type; the
// dialog still opens then, and the root class choice has no candidates.
void RunHTMLReportCommand()
{
    TDataDoc *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument());
    THTMLReportDlg dialog;
    if (dialog.Init(dictionary))
        dialog.exec();
}
