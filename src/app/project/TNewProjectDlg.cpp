/*
 * Shows the New Project dialog and generates the chosen documents with their project file. Changes
 * of the project name or access mode run through ProjectChange, which renews the document names
 * and the kinds on offer. OKBtnClick collects the choices into members, has them validated, checks
 * the disk space, makes the folder and calls GenerateDocuments; an exception from there leads to
 * undoGeneration. Errors travel in LastError and CustomMessage, while the globals
 * ProjectFolderPath, ProjectFileName, ProjectFile and NameStr carry state between the steps, so
 * their order matters.
 */
#include "app/project/TNewProjectDlg.h"

#include "app/dialogs/TDocumentDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/core/TApp.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryDocumentApi.h"
#include "app/services/EntryDocumentApi.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/documents/DocumentPaths.h"
#include "app/project/TProjectFile.h"
#include "app/services/ProjectServices.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Holds the name of the document being generated. CreateProjectDocument sets it just before it
// calls the NewDocument hook, which is passed the type alone.
std::string GeneratedDocumentName;

namespace {

// The case rule of a generated document: a diagram's or a dictionary's (requirement document's);
// a document that answers neither interface keeps its own.
void setCaseSensitive(TDocument *document, bool caseSensitive)
{
    if (!document)
        return;
    if (DiagramDocumentApi *diagram = document->DiagramApi())
        diagram->SetCaseSensitive(caseSensitive);
    else if (EntryDocumentApi *entries = document->EntryApi())
        entries->SetCaseSensitive(caseSensitive);
}

void addDocRef(TDocument *holder, const std::string &fileName, const std::string &type)
{
    // A null holder, or one without the entry interface, is passed over, so GenerateDocuments can
    // call this for a dictionary or requirement document that was not asked for.
    if (EntryDocumentApi *entries = holder ? holder->EntryApi() : nullptr)
        entries->AddDocRef(fileName, type);
}

// The characters a project name may hold. Document names follow the wider rule in EditNameChange.
constexpr std::string_view kNameCharacters = " -._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The document kinds in the order of the dialog's list.
struct KindRow {
    // The edit and more strings become the object names of the row's field and button. The suffix
    // is the file extension without its dot, and the type is the code passed to the NewDocument
    // hook.
    const char *caption;
    const char *edit;
    const char *suffix;
    const char *more; // nullptr for the dictionary and the requirement document
    const char *type;
};

// Position is the key. Rows 0 to 7 share their index with HasKind, NewDocuments and MoreButtons,
// and all ten with KindCheckBoxes and fEditDependentList. Moving a row also means changing the
// index constants below and the tests against 8. For team access the suffix and type of the last
// two rows are replaced where they are used.
constexpr KindRow kKinds[10] = {
    {"Process Models", "EditDFDDocName", "DFD", "MoreDFD", "MDFD"},
    {"Structure Models", "EditSCDocName", "SC", "MoreSC", "DESD"},
    {"Data Models", "EditERDDocName", "ERD", "MoreERD", "MERD"},
    {"State Models", "EditSTDDocName", "STD", "MoreSTD", "MSTD"},
    {"Task Models", "EditTaskDocName", "TSK", "MoreTask", "MTSK"},
    {"Class Models", "EditClassDocName", "CLS", "MoreClass", "CLAS"},
    {"Object Models", "EditObjectDocName", "OBJ", "MoreObj", "MOBJ"},
    {"Screen Models", "EditScreenDocName", "SRN", "MoreScreen", "MFRM"},
    {"Dictionary", "EditDDDocName", "DD", nullptr, "MDIC"},
    {"Requirements", "EditRqtDocName", "RQT", nullptr, "MRQT"},
};
// Indexes into kKinds; they must follow any change in the order of its rows.
constexpr int kProcess = 0, kData = 2, kState = 3, kClass = 5, kObject = 6, kDictionary = 8, kRequirements = 9;

struct LanguageItem {
    const char *caption;
    std::int16_t code;
};
// The combo box is filled in this order, so its index selects the row, and the code is read from
// there. The codes do not follow the order: the fourth item, Fortran, has index 3 and code 9.
constexpr LanguageItem kLanguages[] = {{"C/C++", 1},  {"Pascal/Delphi", 2}, {"Java", 3},         {"Fortran", 9},
                                       {"Basic", 10}, {"SQL", 8},           {"Visual Basic", 5}, {"C#", 11},
                                       {"Ada", 6},    {"PHP", 4},           {"Xojo", 13}};

using Settings = std::vector<std::pair<std::string, int>>;
// One entry of a method combo box, with the method number and the settings that
// applyMethodSettings hands to a new diagram when the entry is selected.
struct MethodChoice {
    const char *caption;
    std::int16_t method;
    Settings settings;
};

const std::vector<MethodChoice> &processMethods()
{
    // The leading blank in the first caption matters: FormCreate selects this entry by its exact
    // text.
    static const std::vector<MethodChoice> m = {
        {" Yourdon/DeMarco",
         21,
         {{"GridOn", 0}, {"Smoothing", 1}, {"CenterAttachments", 1}, {"PerpendicularLines", 0}}},
        {"Gane & Sarson",
         22,
         {{"GridOn", 1}, {"Smoothing", 0}, {"CenterAttachments", 0}, {"PerpendicularLines", 1}, {"NamesCling", 1}}},
        {"Action DFD",
         23,
         {{"GridOn", 0},
          {"Smoothing", 1},
          {"CenterAttachments", 1},
          {"PerpendicularLines", 0},
          {"ObjectNumbering", 0}}},
    };
    return m;
}

const std::vector<MethodChoice> &stateMethods()
{
    // Three groups of settings that several rows below share; the table takes copies of them when
    // it is first built.
    const Settings plain = {{"Smoothing", 0}, {"CenterAttachments", 0}};
    const Settings smooth = {{"Smoothing", 1}, {"CenterAttachments", 1}};
    const Settings centred = {{"Smoothing", 0}, {"CenterAttachments", 1}};
    static const std::vector<MethodChoice> m = {
        {"Mealy", 13, plain},
        {"Mealy-Actions From Dictionary", 14, plain},
        {"Moore", 15, plain},
        {"Moore-Actions From Dictionary", 16, plain},
        {"Harel (UML Statecharts)", 17, smooth},
        {"Harel-Actions From Dictionary", 18, smooth},
        {"State Transition Graphs", 19, plain},
        {"Shlaer/Mellor-Actions From Dictionary", 20, plain},
        {"Activity (UML)", 27, plain},
        {"Use Case (UML)", 28, plain},
        {"Causal Loop", 29, smooth},
        {"Flow Chart", 31, centred},
        {"Business Process Model", 32, centred},
        {"Pert Chart", 33, {{"Smoothing", 0}, {"CenterAttachments", 1}, {"StateHeight", 81}, {"StateWidth", 162}}},
    };
    return m;
}

const std::vector<MethodChoice> &objectMethods()
{
    static const std::vector<MethodChoice> m = {
        {"Standard", 9, {{"GridOn", 0}, {"PerpendicularLines", 0}}},
        {"Sequence",
         10,
         {{"ObjectNumbering", 0},
          {"GridOn", 0},
          {"PerpendicularLines", 0},
          {"ObjectHeight", 18},
          {"UnderlineName", 1},
          {"SolidBox", 1}}},
        {"Communication",
         5,
         {{"CenterAttachments", 1},
          {"GridOn", 0},
          {"PerpendicularLines", 1},
          {"ShowStereotypes", 1},
          {"UnderlineName", 1},
          {"ConnectionNameToDescription", 0},
          {"SolidBox", 1},
          {"CoupleNameToDescription", 0}}},
        {"Timing", 30, {{"GridOn", 0}, {"PerpendicularLines", 0}}},
    };
    return m;
}

const GeneratedDocumentSettings &dataModelSettings()
{
    // Data models have no combo box in the dialog, so their method and settings are fixed here.
    static const GeneratedDocumentSettings s{7,
                                             {{"GridOn", 1},
                                              {"RoundedClass", 0},
                                              {"CenterAttachments", 0},
                                              {"PerpendicularLines", 1},
                                              {"ShowAttributes", 1},
                                              {"ErrNoDescriptionKey", 0},
                                              {"ErrUnnamedRelation", 0},
                                              {"ErrRelationWithoutConnections", 0},
                                              {"ErrUnnamedInvalidRelation", 0},
                                              {"ErrConnectionWithout1stCardinality", 0},
                                              {"ErrConnectionWithout2ndCardinality", 0},
                                              {"ErrUnattachedSubtype", 0}}};
    return s;
}

const GeneratedDocumentSettings &classModelSettings()
{
    // Fixed like the data model's settings, but with operations shown and the check for unnamed
    // relations switched on. applyMethodSettings adds AutoEntry to a copy, so this shared object
    // stays unchanged.
    static const GeneratedDocumentSettings s{26,
                                             {{"GridOn", 1},
                                              {"RoundedClass", 0},
                                              {"CenterAttachments", 0},
                                              {"PerpendicularLines", 1},
                                              {"ShowAttributes", 1},
                                              {"ShowOperations", 1},
                                              {"ErrUnnamedRelation", 1},
                                              {"ErrConnectionWithout1stCardinality", 0},
                                              {"ErrConnectionWithout2ndCardinality", 0},
                                              {"ErrRelationWithoutConnections", 0},
                                              {"ErrUnnamedInvalidRelation", 0},
                                              {"ErrNoDescriptionKey", 0}}};
    return s;
}

QComboBox *methodCombo(QWidget *parent, const char *name, const std::vector<MethodChoice> &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Items are added in the order of the choices, without sorting, because applyMethodSettings
    // uses the current index directly as an index into the same vector.
    for (const MethodChoice &c : choices)
        box->addItem(QString::fromLatin1(c.caption));
    return box;
}

std::string text(const QLineEdit *edit)
{
    return platform::toCp1252(edit->text());
}

// A document name typed in the dialog as the project's list and the new document record it; empty
// (which the checks refuse) for a name no record can hold.
std::string recordedName(const QLineEdit *edit)
{
    return platform::FilePath::fromQString(edit->text()).recorded().value_or(std::string());
}

// The folder edit names a folder of the file system: the path is made from the letters shown, never
// from their stored-text form (a folder "Київ" would otherwise be made as "&#1050;&#1080;...").
platform::FilePath folderText(const QLineEdit *edit)
{
    return platform::FilePath::fromQString(edit->text());
}

std::string upper(std::string s)
{
    // Raises the letters a to z alone; accented letters keep their case. ValidateNames therefore
    // takes "shop.DFD" and "SHOP.DFD" as duplicates, but not names that differ in the case of an
    // "é".
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string extensionOf(const std::string &name)
{
    // The dot is part of the result: "Shop.v2.DFD" gives ".DFD", and a name without a dot gives an
    // empty string.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

} // namespace

platform::FilePath NewProjectParentFolder()
{
    // Beside the project open now; else in the user's documents. The program's own folder (the
    // factory project folder) is neither writable nor the user's, nor is the folder holding it.
    if (!ProjectFolderPath.empty()) {
        const QFileInfo open(DocumentLocalPath(ProjectFolderPath));
        const QString program = QFileInfo(QFileInfo(ProgramFilePath()).absolutePath()).canonicalFilePath();
        // For a folder, absolutePath is its parent: with /home/a/Work/Shop open, the new project
        // is offered in /home/a/Work. Canonical paths are compared so that a link to the program's
        // folder is recognised too.
        if (open.isDir() && (program.isEmpty() || open.canonicalFilePath() != program))
            return platform::FilePath::fromQString(open.absolutePath());
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return platform::FilePath::fromQString(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

bool IsValidProjectFolder(const platform::FilePath &path)
{
    // The length test refuses an empty path and the root "/" alone. A path such as /home/a/Shop
    // passes, while /home/a/Shop/ is refused for its trailing slash.
    const QString folder = path.toQString();
    if (folder.size() < 2 || !folder.startsWith(QLatin1Char('/')))
        return false;
    return !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'));
}

std::string FurtherDocumentName(const std::string &row, const std::string &suffix)
{
    String200 name = row;
    if (name.empty())
        return {};
    StripQualifierTail(name);
    // The qualifier rule cuts only "$", "'" and "-"; an extension typed with the name goes too.
    name = name.substr(0, name.find_first_of("$'-."));
    // Nothing is left when the row began with one of the cut characters, as "-x" does. Otherwise
    // "Orders.old" with the suffix DFD becomes "Orders.DFD".
    if (name.empty())
        return {};
    return name + "." + suffix;
}

// Creates the controls, connects them and finally calls FormCreate to fill them. The document rows
// are built from kKinds, so row i of the grid, the check box, the field and the button all belong
// to the same kind.
TNewProjectDlg::TNewProjectDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Project"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    EditProjectName = new QLineEdit(this);
    EditProjectName->setObjectName(QStringLiteral("EditProjectName"));
    EditProjectName->setMaxLength(36);
    EditProjectPath = new QLineEdit(this);
    EditProjectPath->setObjectName(QStringLiteral("EditProjectPath"));
    PickPathButton = new QPushButton(QStringLiteral("Pick"), this);
    PickPathButton->setObjectName(QStringLiteral("PickPathButton"));
    // A push button in a dialog is an auto-default button unless told otherwise and could take the
    // Enter key; this keeps Enter for Generate Documents. The "..." buttons below are treated
    // alike.
    PickPathButton->setAutoDefault(false);
    top->addWidget(new QLabel(QStringLiteral("Project Name:"), this), 0, 0);
    top->addWidget(EditProjectName, 0, 1, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Project Folder:"), this), 1, 0);
    top->addWidget(EditProjectPath, 1, 1);
    top->addWidget(PickPathButton, 1, 2);
    layout->addLayout(top);
    ProjectNameNote = new QLabel(this);
    ProjectNameNote->setObjectName(QStringLiteral("ProjectNameNote"));
    ProjectNameNote->setWordWrap(true);
    ProjectNameNote->hide();
    layout->addWidget(ProjectNameNote);

    auto *kinds = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        const KindRow &k = kKinds[i];
        KindCheckBoxes[std::size_t(i)] = new QCheckBox(QString::fromLatin1(k.caption), this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(k.edit));
        edit->setMaxLength(40);
        fEditDependentList[std::size_t(i)] = {edit, k.suffix};
        kinds->addWidget(KindCheckBoxes[std::size_t(i)], i, 0);
        kinds->addWidget(edit, i, 1);
        if (k.more) {
            auto *more = new QPushButton(QStringLiteral("..."), this);
            more->setObjectName(QString::fromLatin1(k.more));
            more->setAutoDefault(false);
            MoreButtons[std::size_t(i)] = more;
            kinds->addWidget(more, i, 2);
            // Kinds are counted from 1 in MoreDocumentsClick and SetMoreDocumentNames, so row 0,
            // the process models, sends 1.
            connect(more, &QPushButton::clicked, this, [this, i] { MoreDocumentsClick(i + 1); });
        }
        // The signal textEdited comes from typing and not from setText, so the names written by
        // UpdateDocumentNames, and the corrected text EditNameChange puts back, do not call this
        // handler again.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { EditNameChange(edit); });
    }
    layout->addLayout(kinds);

    auto *access = new QGroupBox(QStringLiteral("Access"), this);
    auto *accessLayout = new QHBoxLayout(access);
    SingleRadio = new QRadioButton(QStringLiteral("Single"), access);
    TeamRadio = new QRadioButton(QStringLiteral("Team"), access);
    accessLayout->addWidget(SingleRadio);
    accessLayout->addWidget(TeamRadio);
    CaseSensitiveCheckBox = new QCheckBox(QStringLiteral("Case Sensitive "), this);
    LanguageComboBox = new QComboBox(this);
    LanguageComboBox->setObjectName(QStringLiteral("LanguageComboBox"));
    for (const LanguageItem &l : kLanguages)
        LanguageComboBox->addItem(QString::fromLatin1(l.caption));
    auto *row = new QHBoxLayout;
    row->addWidget(access);
    row->addWidget(CaseSensitiveCheckBox);
    auto *languageLabel = new QLabel(QStringLiteral("Language:"), this);
    languageLabel->setBuddy(LanguageComboBox);
    row->addWidget(languageLabel);
    row->addWidget(LanguageComboBox);
    layout->addLayout(row);

    // The state models' view choice and the methods, each under a caption that says what it sets.
    ViewsGroupBox = new QGroupBox(QStringLiteral("State Models Show"), this);
    auto *views = new QHBoxLayout(ViewsGroupBox);
    DiagramsRadio = new QRadioButton(QStringLiteral("Diagrams"), ViewsGroupBox);
    TablesRadio = new QRadioButton(QStringLiteral("Tables"), ViewsGroupBox);
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    DiagramsAndTablesRadio = new QRadioButton(QStringLiteral("Diagrams && Tables"), ViewsGroupBox);
    auto *viewGroup = new QButtonGroup(this);
    for (QRadioButton *r : {DiagramsRadio, TablesRadio, DiagramsAndTablesRadio}) {
        viewGroup->addButton(r);
        views->addWidget(r);
    }
    layout->addWidget(ViewsGroupBox);
    MethodsGroupBox = new QGroupBox(QStringLiteral("Methods"), this);
    auto *methods = new QGridLayout(MethodsGroupBox);
    DFDMethodComboBox = methodCombo(MethodsGroupBox, "DFDMethodComboBox", processMethods());
    STDMethodComboBox = methodCombo(MethodsGroupBox, "STDMethodComboBox", stateMethods());
    ObjectMethodComboBox = methodCombo(MethodsGroupBox, "ObjectMethodComboBox", objectMethods());
    int column = 0;
    for (const auto &[caption, box] :
         {std::pair{"Process Models:", DFDMethodComboBox}, std::pair{"State Models:", STDMethodComboBox},
          std::pair{"Object Models:", ObjectMethodComboBox}}) {
        auto *label = new QLabel(QString::fromLatin1(caption), MethodsGroupBox);
        label->setBuddy(box);
        methods->addWidget(label, 0, column);
        methods->addWidget(box, 1, column++);
    }
    layout->addWidget(MethodsGroupBox);
    TemplateLabel = new QLabel(
        QStringLiteral("Document methods and defaults are determined by the Document Templates enabled in the "
                       "Preferences dialog."),
        this);
    TemplateLabel->setWordWrap(true);
    layout->addWidget(TemplateLabel);

    auto *buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QStringLiteral("Generate Documents"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    // Connected to the click rather than to the button box's accepted signal, so the dialog closes
    // with success only when OKBtnClick itself calls accept.
    connect(OKBtn, &QPushButton::clicked, this, &TNewProjectDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PickPathButton, &QPushButton::clicked, this, &TNewProjectDlg::PickPathButtonClick);
    connect(EditProjectName, &QLineEdit::textEdited, this, [this] { ProjectChange(EditProjectName); });
    connect(SingleRadio, &QRadioButton::clicked, this, [this] { ProjectChange(SingleRadio); });
    connect(TeamRadio, &QRadioButton::clicked, this, [this] { ProjectChange(TeamRadio); });
    // Has to come last, since it reads and sets nearly all of the controls made above.
    FormCreate();
}

void TNewProjectDlg::FormCreate()
{
    // With document templates in use, the method and view choices are hidden and the explaining
    // label is shown in their place.
    const bool templates = AppOptions && AppOptions->UseDocumentTemplates;
    TemplateLabel->setVisible(templates);
    for (QRadioButton *r : {DiagramsRadio, TablesRadio, DiagramsAndTablesRadio})
        r->setVisible(!templates);
    DiagramsAndTablesRadio->setChecked(true);
    LanguageComboBox->setCurrentIndex(0);
    for (QComboBox *b : {DFDMethodComboBox, STDMethodComboBox, ObjectMethodComboBox})
        b->setVisible(!templates);
    ViewsGroupBox->setVisible(!templates);
    MethodsGroupBox->setVisible(!templates);
    if (templates) {
        // Index -1 means no method: applyMethodSettings then finds no choice for these three kinds
        // and leaves their documents as the NewDocument hook made them.
        for (QComboBox *b : {DFDMethodComboBox, STDMethodComboBox, ObjectMethodComboBox})
            b->setCurrentIndex(-1);
    } else {
        // On a box that cannot be edited, setCurrentText selects the item with exactly this text
        // and changes nothing if there is none, so these strings must match the captions in the
        // method tables.
        DFDMethodComboBox->setCurrentText(QStringLiteral(" Yourdon/DeMarco"));
        STDMethodComboBox->setCurrentText(QStringLiteral("Harel (UML Statecharts)"));
        ObjectMethodComboBox->setCurrentText(QStringLiteral("Sequence"));
    }
    EditProjectName->setText(QStringLiteral("untitled"));
    EditProjectPath->setText((NewProjectParentFolder() / platform::FilePath::fromFileSystem("untitled")).toQString());
    CaseSensitiveCheckBox->setChecked(false);
    SingleRadio->setChecked(true);
    // Set directly rather than through SetTeamAccess, and before the two calls below, because both
    // read it to choose the suffixes and types of the last two rows.
    fIsTeam = false;
    UpdateDocumentNames();
    UpdateAvailableKinds();
    for (NewDocumentRec &r : NewDocuments) {
        // The count includes slot 0, which is reserved for the name in the dialog's own field and
        // filled by ValidateNames. A count of 1 thus means no further documents.
        r.Count = 1;
        r.DocumentList.fill({});
    }
}

void TNewProjectDlg::UpdateDocumentNames()
{
    // All ten names are derived from the project name and the access mode, whatever the fields
    // held before. With "Shop" the first row becomes "Shop.DFD", and the dictionary "Shop.DD", or
    // "Shop.TDD" for a team.
    const std::string project = text(EditProjectName);
    for (std::size_t i = 0; i < fEditDependentList.size(); ++i) {
        std::string suffix = fEditDependentList[i].Suffix;
        if (fIsTeam && int(i) == kDictionary)
            suffix = "TDD";
        if (fIsTeam && int(i) == kRequirements)
            suffix = "TRQ";
        const QString name = platform::fromCp1252(project + "." + suffix);
        // An unchanged field is left alone, because setText would move its cursor and clear its
        // undo history.
        if (fEditDependentList[i].EditDependent->text() != name)
            fEditDependentList[i].EditDependent->setText(name);
    }
}

void TNewProjectDlg::SetTeamAccess(bool team)
{
    // A click on the mode already chosen ends here, so the two names are rewritten just when the
    // mode really changes.
    if (team == fIsTeam)
        return;
    fIsTeam = team;
    // The dictionary and requirement names keep what the user typed, in the other form.
    for (int i : {kDictionary, kRequirements}) {
        QLineEdit *edit = fEditDependentList[std::size_t(i)].EditDependent;
        std::string name = text(edit);
        // What follows the last dot is exchanged: "Stock.DD" becomes "Stock.TDD" for a team and
        // changes back for single access. A name without a dot simply gets the new suffix.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
        const char *suffix = i == kDictionary ? (team ? "TDD" : "DD") : (team ? "TRQ" : "RQT");
        edit->setText(platform::fromCp1252(name + "." + suffix));
    }
}

void TNewProjectDlg::UpdateAvailableKinds()
{
    // Asks the CanMakeDocument hook about each kind. The answer can differ between the single and
    // team forms of the last two rows, so this has to run after SetTeamAccess.
    for (int i = 0; i < 10; ++i) {
        std::string type = kKinds[i].type;
        if (fIsTeam && i == kDictionary)
            type = "TDIC";
        if (fIsTeam && i == kRequirements)
            type = "TRQT";
        // If the hook is not set, every kind counts as available.
        const bool available = !ProjectHooks.CanMakeDocument.Available() || ProjectHooks.CanMakeDocument(type);
        QCheckBox *box = KindCheckBoxes[std::size_t(i)];
        // OKBtnClick reads the check box and not whether it is enabled, so a disabled kind must
        // not stay ticked.
        if (!available)
            box->setChecked(false);
        const QString tip = available ? QString()
                                      : QStringLiteral("Not available: %1 documents cannot be made in this version.")
                                            .arg(QString::fromLatin1(kKinds[i].caption));
        // The check box, the field and the "..." button are switched together. Rows 8 and 9 have
        // no such button and give a null pointer, which the loop skips.
        for (QWidget *w :
             {static_cast<QWidget *>(box), static_cast<QWidget *>(fEditDependentList[std::size_t(i)].EditDependent),
              static_cast<QWidget *>(i < 8 ? MoreButtons[std::size_t(i)] : nullptr)}) {
            if (!w)
                continue;
            w->setEnabled(available);
            w->setToolTip(tip);
        }
    }
}

void TNewProjectDlg::EditNameChange(QLineEdit *edit)
{
    // Taken before any filtering, so that the letters dropped from the project name can still be
    // listed afterwards.
    const QString typed = edit->text();
    if (edit != EditProjectName) {
        // A document's name names only its file: any letter a file name holds, in any script. The
        // field records it as document text (a letter beyond Windows-1252 as its reference) and the
        // file is made under the letters themselves.
        QString kept = typed;
        kept.removeIf([](QChar c) { return c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c); });
        if (kept != typed) {
            // setText puts the cursor at the end, so it is set back to where the user was typing,
            // limited to the length of the shortened text.
            const int cursor = edit->cursorPosition();
            edit->setText(kept);
            edit->setCursorPosition(std::min<int>(cursor, int(kept.size())));
        }
        return;
    }
    // Cuts the field down to the allowed characters; the loop below works on the text as it was
    // typed before.
    FilterControlText(edit, kNameCharacters);
    // The project name names files and a folder: what it cannot hold is said, not dropped unseen.
    // Each refused letter is named apart ("о", "б"), not run together into a word of its own.
    QStringList left;
    // Walking through code points instead of QChars keeps a character made of a surrogate pair in
    // one piece.
    for (const char32_t ch : typed.toUcs4()) {
        // A result of 0 means that the character has no Windows-1252 byte. Being in that code page
        // is not enough either: "ö" has a byte but is missing from kNameCharacters, so typing
        // "Shöp" reports "ö" as left out. Repeated characters are listed once.
        const unsigned char byte = platform::unicodeToCp1252(ch, 0);
        const QString one = QString::fromUcs4(&ch, 1);
        if ((byte == 0 || kNameCharacters.find(char(byte)) == std::string_view::npos) && !left.contains(one))
            left << one;
    }
    if (left.isEmpty())
        return;
    for (QString &one : left)
        one = QLatin1Char('"') + one + QLatin1Char('"');
    ProjectNameNote->setText(
        QStringLiteral("A project name holds only the letters A to Z and a to z, digits, blanks, \"-\", \".\" and "
                       "\"_\": %1 %2 left out.")
            .arg(left.join(QStringLiteral(", ")), left.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    ProjectNameNote->show();
}

void TNewProjectDlg::ProjectChange(QObject *sender)
{
    // The order of the steps counts: the name is filtered before document names are built from it,
    // and the access mode is settled before names and available kinds are worked out.
    if (sender == EditProjectName)
        EditNameChange(EditProjectName);
    SetTeamAccess(TeamRadio->isChecked());
    UpdateDocumentNames();
    UpdateAvailableKinds();
    if (sender == EditProjectName) {
        // The last part of the folder follows the name; a folder typed without one is the name alone.
        const QString folder = EditProjectPath->text();
        // The later of the two separators wins. Without one both searches give -1, so left(0) is
        // empty. With the name "Shop", "/home/a/untitled" becomes "/home/a/Shop", and a bare
        // "untitled" becomes "Shop".
        const qsizetype slash = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
        EditProjectPath->setText(folder.left(slash + 1) + EditProjectName->text());
    }
}

void TNewProjectDlg::PickPathButtonClick()
{
    // The field shows the chosen folder under its own name, and an untitled project takes its last part.
    const QString folder = SelectFolder(folderText(EditProjectPath), false).toQString();
    EditProjectPath->setText(folder);
    if (EditProjectName->text() == QLatin1String("untitled") && !folder.isEmpty()) {
        QString last = folder;
        // Without this a path ending in a slash would have an empty last part; "/data/Shop/" is
        // cut to "/data/Shop" and gives "Shop".
        while (last.endsWith(QLatin1Char('/')) || last.endsWith(QLatin1Char('\\')))
            last.chop(1);
        const qsizetype slash = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
        EditProjectName->setText(last.mid(slash + 1));
        // setText does not emit textEdited, so the filter and the renewal of the document names
        // are called by hand. ProjectChange is not used here, as it would also rewrite the folder
        // just chosen.
        EditNameChange(EditProjectName);
        UpdateDocumentNames();
    }
}

void TNewProjectDlg::SetMoreDocumentNames(int kind, const std::vector<std::string> &rows)
{
    // Kinds 1 to 8 are the models; the dictionary and the requirement document have no further
    // names.
    if (kind < 1 || kind > 8)
        return;
    NewDocumentRec &r = NewDocuments[std::size_t(kind - 1)];
    // Slot 0 is left alone, since it belongs to the name in the dialog's field. The others are
    // emptied first so that names from a longer earlier list cannot remain.
    for (std::size_t i = 1; i < r.DocumentList.size(); ++i)
        r.DocumentList[i].clear();
    r.Count = 1;
    for (const std::string &row : rows) {
        const std::string name = FurtherDocumentName(row, kKinds[kind - 1].suffix);
        // Empty rows leave no gaps, and rows beyond the list's size are dropped. For kind 1, the
        // rows "Orders", "" and "Stock.old" fill slots 1 and 2 with "Orders.DFD" and "Stock.DFD",
        // and the count ends at 3.
        if (name.empty() || r.Count >= std::int32_t(r.DocumentList.size()))
            continue;
        r.DocumentList[std::size_t(r.Count++)] = name;
    }
}

void TNewProjectDlg::MoreDocumentsClick(int kind)
{
    if (kind < 1 || kind > 8)
        return;
    const NewDocumentRec &r = NewDocuments[std::size_t(kind - 1)];
    TDocumentDlg::Names names{};
    // Row 0 of the sub-dialog shows slot 1, because slot 0 is edited in this dialog. The list must
    // therefore have at least one slot more than the sub-dialog has rows.
    for (std::size_t row = 0; row < names.size(); ++row)
        names[row] = r.DocumentList[row + 1];
    // The stored names change only if the sub-dialog returns true; they then pass through
    // FurtherDocumentName again, which gives them their suffix.
    if (AskDocumentNames(names))
        SetMoreDocumentNames(kind, std::vector<std::string>(names.begin(), names.end()));
}

std::int16_t TNewProjectDlg::LanguageCode() const
{
    const int i = LanguageComboBox->currentIndex();
    // With nothing selected the answer is 1, the code of the first row.
    return i >= 0 && i < int(std::size(kLanguages)) ? kLanguages[i].code : 1;
}

// Checks the folder and the name of each chosen document, and also completes NewDocuments for
// GenerateDocuments, which relies on the counts and first names set here. A failure does not end
// the checks but sets LastError, so a later error replaces an earlier one: with both a bad folder
// and a bad name, the name's 2172 is reported.
void TNewProjectDlg::ValidateNames()
{
    if (!IsValidProjectFolder(DirectoryName))
        LastError = 2573;
    // Shared by all the checks below, so a name is compared with those of every other kind chosen
    // as well as its own.
    std::vector<std::string> used;
    auto check = [&used](const std::string &name, const std::string &suffix) {
        const bool duplicate = std::find(used.begin(), used.end(), upper(name)) != used.end();
        // " .DD" is an extension with a blank for a name: no file anybody could tell apart.
        const std::string base = name.substr(0, name.size() - std::min(name.size(), suffix.size() + 1));
        // The base is the name without its dot and suffix: "Shop.DD" leaves "Shop". The min in the
        // line above keeps the unsigned subtraction from wrapping when the name is shorter than
        // the suffix.
        const bool blank = base.find_first_not_of(' ') == std::string::npos;
        // The project's list holds a name in 225 bytes: a longer one would be cut to another file's.
        if (name.empty() || blank || duplicate || extensionOf(name) != "." + suffix
            || name.size() > kProjectNameCapacity)
            LastError = 2172;
        used.push_back(upper(name));
    };
    // At most one of the two flags is set, since OKBtnClick derives them from opposite access
    // modes.
    if (HasDD || HasTeamDD)
        check(recordedName(fEditDependentList[kDictionary].EditDependent), HasTeamDD ? "TDD" : "DD");
    if (HasRqt || HasTeamRqt)
        check(recordedName(fEditDependentList[kRequirements].EditDependent), HasTeamRqt ? "TRQ" : "RQT");
    for (int k = 0; k < 8; ++k) {
        NewDocumentRec &r = NewDocuments[std::size_t(k)];
        if (!HasKind[std::size_t(k)]) {
            // A count of 0 makes both the disk space estimate and the loop in GenerateDocuments
            // pass over this kind.
            r.Count = 0;
            continue;
        }
        // A kind that was unticked at an earlier attempt still has the count 0 from above; the
        // clamp brings it back to 1 so that its first document is made.
        r.Count = std::clamp<std::int32_t>(r.Count, 1, std::int32_t(r.DocumentList.size()));
        r.DocumentList[0] = recordedName(fEditDependentList[std::size_t(k)].EditDependent);
        for (int n = 0; n < r.Count; ++n)
            check(r.DocumentList[std::size_t(n)], fEditDependentList[std::size_t(k)].Suffix);
    }
}

void TNewProjectDlg::OKBtnClick()
{
    // LastError is zero as long as nothing has failed, and the steps below run or are skipped by
    // it, so it must start clean.
    LastError = 0;
    // A name left with no letter (every one typed was refused) would make " .PJ" and " .DD".
    if (EditProjectName->text().trimmed().isEmpty()) {
        CustomMessage = "NO PROJECT NAME" + MessageSeparator
                        + "The project name has no letter, digit or sign a file name of the project can hold.  Type "
                          "a name with the letters A to Z or a to z, or digits.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        EditProjectName->setFocus();
        return;
    }
    fProjectToOpen = {};
    IsCaseSensitive = CaseSensitiveCheckBox->isChecked();
    // Until the folder is made, the project open now stays the current one.
    const platform::FilePath keptFolder = ProjectFolderPath, keptFile = ProjectFileName;
    // The project file is named after the user; without a user name, after the project. The user's
    // name is stored text: the file is named with its letters, not their character references.
    const std::string user = AppOptions ? AppOptions->Name : std::string();
    ProjectFileName = FileNameOfText(user.empty() ? text(EditProjectName) : user).appended(".PJ");
    DirectoryName = folderText(EditProjectPath);
    // The global is changed this early because CreateProjectDocument builds the file paths from
    // it. Each way out without a generated project puts the kept values back further down.
    ProjectFolderPath = DirectoryName;
    const bool single = SingleRadio->isChecked();
    // The access mode splits each of the two check boxes into a single and a team flag, of which
    // no more than one can be true.
    HasDD = single && KindCheckBoxes[kDictionary]->isChecked();
    HasRqt = single && KindCheckBoxes[kRequirements]->isChecked();
    HasTeamDD = !single && KindCheckBoxes[kDictionary]->isChecked();
    HasTeamRqt = !single && KindCheckBoxes[kRequirements]->isChecked();
    for (std::size_t k = 0; k < 8; ++k)
        HasKind[k] = KindCheckBoxes[k]->isChecked();
    ValidateNames();

    if (LastError == 0) {
        // A rough estimate in bytes: 10,000,000 for each team file and 50,000 for each model. A
        // team dictionary with three models needs 10,150,000. The counts are final here because
        // ValidateNames has run.
        qint64 needed = (qint64(HasTeamDD) + qint64(HasTeamRqt)) * 10000000;
        for (const NewDocumentRec &r : NewDocuments)
            needed += qint64(r.Count) * 50000;
        // The nearest existing folder on the way tells which volume the project goes on.
        QString probe = DirectoryName.toQString();
        // Climbs to a parent until it meets a folder that exists: if only /data exists,
        // /data/work/Shop goes by way of /data/work to /data. The tests for an empty path and for
        // "/" make sure that the loop ends.
        while (!probe.isEmpty() && !QFileInfo(probe).isDir() && probe != QLatin1String("/"))
            probe = QFileInfo(probe).path();
        const QStorageInfo volume(probe);
        // When the volume cannot be determined, the space check is left out instead of refusing
        // the project.
        if (volume.isValid() && volume.bytesAvailable() < needed)
            LastError = 2171;
    }
    bool generated = false;
    if (LastError == 0 && !ProjectHooks.NewDocument.Available()) {
        ReportNotAvailable("Generating project documents");
    } else if (LastError == 0) {
        const QString folder = DirectoryName.toQString();
        // Must be noted before mkpath, because undoGeneration decides by it whether to delete the
        // whole folder or just the files made.
        const bool folderExisted = QFileInfo(folder).isDir();
        QDir().mkpath(folder);
        // The result of mkpath is not used; whether the folder is there now decides. A folder that
        // already existed passes as well.
        if (QFileInfo(folder).isDir()) {
            generated = true;
            try {
                GenerateDocuments();
            } catch (const std::exception &e) {
                // Nothing half made stays behind: a project without one of its documents would
                // open as if complete.
                GeneratingDocuments = false;
                // The TProjectFile belongs to GenerateDocuments and was destroyed when the
                // exception left it, so the global pointer must not keep its address.
                ProjectFile = nullptr;
                undoGeneration(DirectoryName, folderExisted);
                generated = false;
                CustomMessage = "PROJECT NOT CREATED" + MessageSeparator + e.what() + ".  "
                                + (folderExisted
                                       ? "The files made for the project have been removed."
                                       : "The project folder " + DirectoryName.inMessage() + " has been removed.");
                LastError = kCustomMessage;
            }
        } else {
            LastError = 2174;
        }
    }
    // Also reached when validation, the space check or the missing hook stopped the command, so
    // the project that was open stays the current one.
    if (!generated) {
        ProjectFolderPath = keptFolder;
        ProjectFileName = keptFile;
    }
    if (LastError == 2573) {
        // The catalogue's text speaks of drive C; the rule here is the one IsValidProjectFolder checks.
        CustomMessage = "INVALID FOLDER" + MessageSeparator
                        + "A valid folder path must be an absolute path (beginning with /) and not terminate with a / "
                          "character: "
                        + DirectoryName.inMessage();
        LastError = kCustomMessage;
    }
    ShowLastError();
    LastError = 0;
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    // A refused or failed project keeps the dialog open with every choice made, to be mended there.
    if (!generated)
        return;
    accept();
}

TDocument *TNewProjectDlg::CreateProjectDocument(int kind, const std::string &type)
{
    // NameStr is a hidden parameter: callers must set it to the recorded name before the call, and
    // it serves for the hook, the file name and the messages alike.
    GeneratedDocumentName = NameStr;
    TDocument *document = ProjectHooks.NewDocument(type);
    // An exception raised here or below travels through GenerateDocuments to the handler in
    // OKBtnClick, which undoes everything made so far.
    if (!document) {
        const char *caption = kind >= 0 && kind < 10 ? kKinds[kind].caption : "project";
        RaiseMyException("The document " + NameStr + " (" + caption + ") could not be made");
    }
    // Listed before the steps that can still raise, so that undoGeneration finds this document and
    // closes it too.
    fMadeDocuments.push_back(document);
    // The name is recorded text; the file takes the letters it stands for.
    document->fFilename = ProjectFolderPath / platform::FilePath::fromRecorded(NameStr);
    // The dictionary and the requirement document have no diagram method; GenerateDocuments sets
    // them up itself.
    if (kind >= 0 && kind < 8)
        applyMethodSettings(document, kind);
    // A document the project's list cannot name would be missing from the project (the user has
    // been told why): nothing is generated.
    if (!ProjectFile->AddDoc(document))
        RaiseMyException("The document " + NameStr + " cannot be listed in the project file");
    return document;
}

void TNewProjectDlg::applyMethodSettings(TDocument *document, int kind)
{
    GeneratedDocumentSettings settings;
    // Without a valid selection the settings stay empty, and the test at the end then leaves the
    // document alone.
    auto fromCombo = [&settings](const QComboBox *box, const std::vector<MethodChoice> &choices) {
        const int i = box->currentIndex();
        if (i >= 0 && i < int(choices.size()))
            settings = {choices[std::size_t(i)].method, choices[std::size_t(i)].settings};
    };
    switch (kind) {
    case kProcess:
        fromCombo(DFDMethodComboBox, processMethods());
        break;
    case kData:
        settings = dataModelSettings();
        break;
    case kClass:
        settings = classModelSettings();
        // With the project's dictionary, each class drawn gets its entry at once: Details, code
        // and the class dialog's members all need it.
        if (HasDD || HasTeamDD)
            settings.Settings.push_back({"AutoEntry", 1});
        break;
    case kState:
        fromCombo(STDMethodComboBox, stateMethods());
        // The view buttons are hidden while templates are in use, so their state is not consulted
        // then. For "Diagrams & Tables" no setting is added.
        if (!(AppOptions && AppOptions->UseDocumentTemplates)) {
            if (DiagramsRadio->isChecked())
                settings.Settings.push_back({"ShowDiagramTable", 1});
            else if (TablesRadio->isChecked())
                settings.Settings.push_back({"ShowDiagramTable", 2});
        }
        break;
    case kObject:
        fromCombo(ObjectMethodComboBox, objectMethods());
        break;
    default:
        return; // structure, task and screen models stay as their New command made them
    }
    DiagramDocumentApi *diagram = document ? document->DiagramApi() : nullptr;
    // ApplyDocumentSettings is called when there is a method or at least one setting, so a combo
    // box without a selection leaves the document's own values in force.
    if (diagram && (settings.Method != 0 || !settings.Settings.empty()))
        diagram->ApplyDocumentSettings(settings);
}

// Saves a generated document and closes its window. If its file exists already the user is asked
// first; after a no the old file stays as it is, while the document remains in the project's list,
// where CreateProjectDocument has entered it.
void TNewProjectDlg::SaveProjectDocument(TDocument *document)
{
    const QString local = document->fFilename.toQString();
    bool save = true;
    if (QFileInfo::exists(local)) {
        std::string message;
        GetMessageText(2797, message);
        CustomMessage = message + document->fFilename.inMessage();
        save = AskYesNo(kCustomMessage);
    }
    if (save) {
        // Only files that were not there before are noted for undoGeneration. One that replaced an
        // existing file is not deleted when a later step fails.
        const bool existed = QFileInfo::exists(local);
        document->Save1Click();
        if (!existed && QFileInfo::exists(local))
            fMadeFiles.push_back(document->fFilename);
    }
    if (QWidget *window = DocumentFrameWindow(document))
        window->close();
}

void TNewProjectDlg::undoGeneration(const platform::FilePath &folder, bool folderExisted)
{
    for (TDocument *document : fMadeDocuments) {
        const std::vector<TDocument *> &open = App ? App->fDocumentList : std::vector<TDocument *>{};
        // Documents already saved have had their windows closed and may no longer exist, so the
        // pointer is looked up in the application's list before it is used. The list is fetched
        // anew each round because closing a window can change it.
        if (std::find(open.begin(), open.end(), document) == open.end())
            continue;
        // The document is to be thrown away, so it must not count as changed when its window
        // closes.
        document->fChangeCount = 0;
        if (QWidget *window = DocumentFrameWindow(document))
            window->close();
    }
    // Carries out deletions that closing has postponed, so that the documents are gone before
    // their files are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (folderExisted) {
        // In a folder that was there before, other files may belong to the user, so just the files
        // noted by SaveProjectDocument are deleted.
        for (const platform::FilePath &file : fMadeFiles)
            QFile::remove(file.toQString());
    } else {
        // The folder was made by this command: all in it is its own.
        QDir(folder.toQString()).removeRecursively();
    }
    fMadeDocuments.clear();
    fMadeFiles.clear();
}

void TNewProjectDlg::GenerateDocuments()
{
    // Makes the documents in an order set by their references: the dictionary and the requirement
    // document are created first and stay open to collect the names of the models, and they are
    // saved last. The flag stays set throughout; the handler in OKBtnClick clears it when an
    // exception ends this method early.
    GeneratingDocuments = true;
    fMadeDocuments.clear();
    fMadeFiles.clear();
    // The local pointer owns the object and frees it on an exception too, while the global
    // ProjectFile merely lends it to CreateProjectDocument. It has to be set before the first
    // document is made, since each one is added to it.
    auto project = std::make_unique<TProjectFile>();
    project->Init();
    ProjectFile = project.get();
    TDocument *DictDoc = nullptr;
    TDocument *RqtDoc = nullptr;
    const bool dataModels = HasKind[kData], classModels = HasKind[kClass];
    if (HasDD || HasTeamDD) {
        NameStr = recordedName(fEditDependentList[kDictionary].EditDependent);
        DictDoc = CreateProjectDocument(kDictionary, HasTeamDD ? "TDIC" : "MDIC");
        setCaseSensitive(DictDoc, IsCaseSensitive);
        // Data models fix the language at 8, the code of the SQL row, whatever the combo box says.
        // Otherwise the chosen language goes to the dictionary and CurrentLanguage is left as it
        // was.
        const std::int16_t language = dataModels ? std::int16_t(8) : LanguageCode();
        if (dataModels)
            CurrentLanguage = 8;
        if (DictionaryDocumentApi *dictionary = DictDoc ? DictDoc->DictionaryApi() : nullptr)
            dictionary->ConfigureNewDictionary(language, dataModels, classModels);
    }
    if (HasRqt || HasTeamRqt) {
        NameStr = recordedName(fEditDependentList[kRequirements].EditDependent);
        RqtDoc = CreateProjectDocument(kRequirements, HasTeamRqt ? "TRQT" : "MRQT");
        setCaseSensitive(RqtDoc, IsCaseSensitive);
    }
    for (int k = 0; k < 8; ++k) {
        const NewDocumentRec &r = NewDocuments[std::size_t(k)];
        // Kinds not chosen have the count 0 from ValidateNames, so nothing is made for them.
        for (int n = 0; n < r.Count; ++n) {
            NameStr = r.DocumentList[std::size_t(n)];
            TDocument *document = CreateProjectDocument(k, kKinds[k].type);
            setCaseSensitive(document, IsCaseSensitive);
            SaveProjectDocument(document);
            // The model may be gone by now, because SaveProjectDocument has closed its window. The
            // references are therefore made from NameStr and the type, not from the document.
            for (TDocument *holder : {DictDoc, RqtDoc}) {
                addDocRef(holder, NameStr, kKinds[k].type);
            }
        }
    }
    // The requirement document is entered in the dictionary before it is saved and closed, since
    // its file name is read from the open document.
    if (RqtDoc) {
        if (DictDoc) {
            addDocRef(DictDoc, RecordedDocumentName(RqtDoc->fFilename), "MRQT");
        }
        SaveProjectDocument(RqtDoc);
    }
    // Saved after all the others, so that its file contains the references to every model and to
    // the requirement document.
    if (DictDoc)
        SaveProjectDocument(DictDoc);
    // The confirmation of an overwrite is switched on for this one write.
    project->fConfirmOverwrite = true;
    project->WriteProjectFile();
    project->fConfirmOverwrite = false;
    // Cleared before the question below is shown, and before the local owner destroys the object
    // at the end of the method.
    ProjectFile = nullptr;
    // The box offers the opening itself, so its text asks instead of sending the user to the Open
    // Project button.
    CustomMessage = "PROJECT CREATED" + MessageSeparator + "Your new project documents have been created in "
                    + ProjectFolderPath.inMessage() + ".  Open the new project now?";
    // The project is not opened from here; its path is merely stored in fProjectToOpen. OKBtnClick
    // emptied that member at the start, so after a no it stays empty.
    if (AskYesNo(kCustomMessage))
        fProjectToOpen = OpenProjectFilePath();
    LastError = 0;
    GeneratingDocuments = false;
    // The project is complete, so the lists for undoing it are emptied; the files now belong to
    // the user.
    fMadeDocuments.clear();
    fMadeFiles.clear();
}
