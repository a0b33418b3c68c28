/*
 * Offers files from the project folder and the namespace code folders in a list with check boxes,
 * leaving out those the document already references. The namespaces come from the current
 * dictionary, while the document given to Init serves only for the reference check. Each change of
 * the filter, the folder choice or the exclusion text runs BuildList, which empties the list and
 * has AddMatchingFiles append one folder after another. The caller runs Init first and, once the
 * dialog is accepted, reads the checked files and the designation from the controls.
 */
#include "dicttools/docrefs/TPickFilesDlg.h"

#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/docrefs/DocRefTypes.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "runtime/files/Folders.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These captions also serve as keys: BuildList compares the chosen text with them to tell the two
// fixed choices from a namespace name.
const QString kProjectAndNamespaces = QStringLiteral("Project and Namespace Folders");
const QString kProjectFolder = QStringLiteral("Project Folder");

// A custom extension option ("*.SPX" or "SPX") as the patterns of its filter entry.
std::string customPatterns(const std::string &extension)
{
    // No extension set means no restriction.
    if (extension.empty())
        return "*.*";
    // Text that starts with an asterisk is taken as finished patterns, so an option such as
    // "*.SPX;*.SPY" keeps both of them.
    if (extension.front() == '*')
        return extension;
    // Both ".SPX" and "SPX" come out as "*.SPX".
    return extension.front() == '.' ? "*" + extension : "*." + extension;
}

// A code folder as stored in the namespace table, as a folder of this machine.
platform::FilePath localFolder(const std::string &stored)
{
    // An empty folder stays empty instead of being expanded, and AddMatchingFiles then skips it.
    if (stored.empty())
        return {};
    return ExpandToLocalPath(stored);
}

// Each line keeps the file it lists: the line shows the path, the file system names the file.
constexpr int kFileRole = Qt::UserRole;

} // namespace

// GetFilter later cuts the patterns out of the chosen entry's text, so each entry needs them
// between its first "(" and ")" and a caption without parentheses before them.
std::vector<std::string> PickFilesFilterEntries()
{
    const AppOptionsRecType &o = Options();
    std::vector<std::string> entries{"All Files (*.*)"};
    const auto add = [&](bool shown, const char *entry) {
        if (shown)
            entries.emplace_back(entry);
    };
    add(o.ShowProcessModels, "DFD (*.DFD)");
    add(o.ShowDataModels, "ERD (*.ERD)");
    add(o.ShowClassModels, "Class (*.CLS)");
    add(o.ShowStateModels, "State (*.STD)");
    add(o.ShowStructureModels, "Design (*.SC)");
    add(o.ShowTaskModels, "Task (*.TSK)");
    add(o.ShowScreenModels, "Screen (*.SRN)");
    add(o.ShowObjectModels, "Object (*.OBJ)");
    add(o.ShowRequirements, "Requirement (*.RQT)");
    // Needs both options: team requirements are not offered while requirements themselves are
    // hidden.
    add(o.ShowTeamDocuments && o.ShowRequirements, "Team Requirement (*.TRQ)");
    add(true, "Dictionary (*.DD)");
    add(true, "Team Dictionary (*.TDD)");
    add(true, "Text (*.TXT;*.RP;*.LIST)");
    // Built as a string because the patterns may come from the custom editor's extension option.
    if (o.ShowSpecification)
        entries.push_back(o.CustomSpecEditor ? "Specification (" + customPatterns(o.SpecExtension) + ")"
                                             : "Specification (*.SPC)");
    entries.push_back(o.CustomTestEditor ? "Test (" + customPatterns(o.TestExtension) + ")" : "Test (*.TST)");
    add(o.ShowHTML, "HTML (*.HTM;*.HTML)");
    return entries;
}

// Compares extensions, not general wildcards: "notes.list" gives "*.LIST", which equals the third
// item of "*.TXT;*.RP;*.LIST", whereas an item such as "*.T*" would match no ".TXT" file. Letter
// case makes no difference, as both sides are put in upper case.
bool MatchesPickFilter(const std::string &fileName, const std::string &filter)
{
    if (filter == "*.*")
        return true;
    // Only the part from the last dot counts, so "a.b.txt" is tested as ".TXT". A name without a
    // dot passes "*.*" alone.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string pattern = "*" + UpperAZ(fileName.substr(dot));
    const std::string upperFilter = UpperAZ(filter);
    std::size_t start = 0;
    // The last item ends at the text's size and sets start one past it, which ends the loop. With
    // start equal to the size, as after a trailing semicolon, the item is empty and matches
    // nothing, since a pattern has at least "*.".
    while (start <= upperFilter.size()) {
        std::size_t end = upperFilter.find(';', start);
        if (end == std::string::npos)
            end = upperFilter.size();
        std::string item = upperFilter.substr(start, end - start);
        // Blanks around an item are dropped, so "*.TXT; *.RP" works like "*.TXT;*.RP".
        while (!item.empty() && item.front() == ' ')
            item.erase(item.begin());
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (item == pattern)
            return true;
        start = end + 1;
    }
    return false;
}

TPickFilesDlg::TPickFilesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PickFilesDlg"));
    setWindowTitle(QStringLiteral("Pick Files"));
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(QStringLiteral(
                                       "Select files matching filter from project and/or namespace folders.  "
                                       "Files with unique local names not included in the document "
                                       "reference list are shown."),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("File Filter:"), this), 0, 0);
    FilterComboBox = new QComboBox(this);
    FilterComboBox->setObjectName(QStringLiteral("FilterComboBox"));
    grid->addWidget(FilterComboBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Folders:"), this), 1, 0);
    FoldersComboBox = new QComboBox(this);
    FoldersComboBox->setObjectName(QStringLiteral("FoldersComboBox"));
    grid->addWidget(FoldersComboBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Exclusion Filter:"), this), 2, 0);
    ExclusionFilterEdit = new QLineEdit(this);
    ExclusionFilterEdit->setObjectName(QStringLiteral("ExclusionFilterEdit"));
    grid->addWidget(ExclusionFilterEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Undesignated File Types:"), this), 3, 0);
    auto *designation = new QHBoxLayout;
    CodeRadio = new QRadioButton(QStringLiteral("Code"), this);
    CodeRadio->setObjectName(QStringLiteral("CodeRadio"));
    CodeRadio->setChecked(true);
    BrowseRadio = new QRadioButton(QStringLiteral("Browse"), this);
    BrowseRadio->setObjectName(QStringLiteral("BrowseRadio"));
    designation->addWidget(CodeRadio);
    designation->addWidget(BrowseRadio);
    designation->addStretch();
    grid->addLayout(designation, 3, 1);
    layout->addLayout(grid);
    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    FileListBox->setMinimumSize(520, 260);
    layout->addWidget(FileListBox);
    auto *buttons = new QHBoxLayout;
    // Buttons enter the row in the order of the calls below; the stretch between them pushes the
    // last two to the right.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(SelectAllBtn, "SelectAllBtn", "Select All");
    button(DeselectAllBtn, "DeselectAllBtn", "Deselect All");
    buttons->addStretch();
    button(OKBtn, "OKBtn", "Add Files");
    button(CancelBtn, "CancelBtn", "Cancel");
    OKBtn->setDefault(true);
    layout->addLayout(buttons);

    connect(SelectAllBtn, &QPushButton::clicked, this, &TPickFilesDlg::SelectAllBtnClick);
    connect(DeselectAllBtn, &QPushButton::clicked, this, &TPickFilesDlg::DeselectAllBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TPickFilesDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after all controls exist, because BuildList reads several of them. A rebuild
    // creates new, unchecked items, so changing any of these three inputs drops the checks made so
    // far.
    connect(FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { BuildList(); });
    connect(FoldersComboBox, &QComboBox::currentIndexChanged, this, [this] { BuildList(); });
    connect(ExclusionFilterEdit, &QLineEdit::textChanged, this, [this] { BuildList(); });
}

// Fills the controls from the options and the current dictionary, then builds the list once. The
// document is only pointed to and must outlive the dialog.
void TPickFilesDlg::Init(TDictDoc &dictDoc)
{
    fDictDoc = &dictDoc;
    // Setting the text and filling the combo boxes emit the signals that run BuildList; the flag
    // keeps it from working on half-filled controls.
    fBuilding = true;
    ExclusionFilterEdit->setText(platform::fromCp1252(Options().PickFilesExclusionFilter));
    FilterComboBox->clear();
    for (const std::string &entry : PickFilesFilterEntries())
        FilterComboBox->addItem(platform::fromCp1252(entry));
    FilterComboBox->setCurrentIndex(0);
    FoldersComboBox->clear();
    FoldersComboBox->addItem(kProjectAndNamespaces);
    FoldersComboBox->addItem(kProjectFolder);
    // Without a current dictionary only the two fixed choices are offered.
    if (TDataDoc *dictionary = CurrentDictionary()) {
        QStringList names;
        const std::int32_t last = dictionary->NumberOfCodeFolders();
        // Runs through record numbers from 0 up to and including the last, and also stops at the
        // end of the table.
        for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < dictionary->fNamespaces.size(); ++i)
            names.append(platform::fromCp1252(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name));
        // After sorting, a position in the combo box says nothing about the record number, which
        // is why BuildList looks the record up by name.
        SortStrings(names, false);
        FoldersComboBox->addItems(names);
    }
    FoldersComboBox->setCurrentIndex(0);
    fBuilding = false;
    BuildList();
}

// Turns "Text (*.TXT;*.RP;*.LIST)" into "*.TXT;*.RP;*.LIST". An entry without a proper pair of
// parentheses, or no entry at all, counts as "*.*".
std::string TPickFilesDlg::GetFilter() const
{
    const std::string entry = platform::toCp1252(FilterComboBox->currentText());
    const std::size_t open = entry.find('(');
    const std::size_t close = entry.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return "*.*";
    return entry.substr(open + 1, close - open - 1);
}

// Rebuilds the list from nothing: the project folder first, then either all numbered code folders
// or the one chosen namespace.
void TPickFilesDlg::BuildList()
{
    if (fBuilding)
        return;
    FileListBox->clear();
    const QString choice = FoldersComboBox->currentText();
    const bool everything = choice == kProjectAndNamespaces;
    if (everything || choice == kProjectFolder) {
        // The project folder needs no dictionary, so it is handled before the check that leaves
        // the method without one.
        if (!ProjectFolderPath.empty())
            AddMatchingFiles(ProjectFolderPath);
    }
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return;
    if (everything) {
        const std::int32_t last = dictionary->NumberOfCodeFolders();
        for (std::int32_t i = 1; i <= last; ++i)
            AddMatchingFiles(localFolder(dictionary->GetNamespaceFolder(i)));
    } else if (choice != kProjectFolder) {
        // Record 0 is a valid result, as Init lists names from 0 on; a negative one adds nothing.
        const std::int32_t record = dictionary->NamespaceIndexOf(platform::toCp1252(choice));
        if (record >= 0)
            AddMatchingFiles(localFolder(dictionary->GetNamespaceFolder(record)));
    }
}

// Appends to the list without clearing it, so BuildList can call it for several folders in turn.
// An empty or nonexistent folder adds nothing, and subfolders are not searched.
void TPickFilesDlg::AddMatchingFiles(const platform::FilePath &folder)
{
    if (folder.empty())
        return;
    const QDir dir(DocumentLocalPath(folder));
    if (!dir.exists())
        return;
    const std::string filter = GetFilter();
    const std::string exclusion = platform::toCp1252(ExclusionFilterEdit->text());
    // QDir leaves out hidden and system files unless asked for them. The name order holds within
    // one folder; the folders follow each other in the order of the calls.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        const platform::FilePath path = platform::FilePath::fromQString(file.absoluteFilePath());
        // The list records the name with its letters beyond Windows-1252 as references: that record
        // is what the filters and the reference list compare.
        const std::string name = RecordedDocumentName(path);
        // The length is that of the real file name, while the filter tests the recorded one. Names
        // under three characters are skipped, as are files whose extension is listed in the
        // exclusion text.
        if (file.fileName().size() < 3 || !MatchesPickFilter(name, filter) || HasListedExtension(path, exclusion))
            continue;
        if (fDictDoc) {
            // The number goes in as 0, and a different value afterwards means the document already
            // references this name. The name is passed as a copy, so the original stays as it was
            // recorded.
            std::int32_t number = 0;
            std::string found = name;
            std::string type;
            fDictDoc->FindDocumentReference(number, found, type);
            if (number != 0)
                continue;
        }
        // Giving the list widget as parent appends the item at once and makes the list its owner.
        auto *item = new QListWidgetItem(QDir::toNativeSeparators(file.filePath()), FileListBox);
        item->setData(kFileRole, file.absoluteFilePath());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The flag alone shows no box; Qt draws one only when a check state has been set.
        item->setCheckState(Qt::Unchecked);
    }
}

void TPickFilesDlg::SelectAllBtnClick()
{
    for (int i = 0; i < FileListBox->count(); ++i)
        FileListBox->item(i)->setCheckState(Qt::Checked);
}

void TPickFilesDlg::DeselectAllBtnClick()
{
    for (int i = 0; i < FileListBox->count(); ++i)
        FileListBox->item(i)->setCheckState(Qt::Unchecked);
}

// Keeps the exclusion text for the next time, and only on this way out: Cancel leaves the option
// alone. The filter, folder and designation are not kept.
void TPickFilesDlg::OKBtnClick()
{
    Options().PickFilesExclusionFilter = platform::toCp1252(ExclusionFilterEdit->text());
    WriteOptions();
    accept();
}

// Returns the files in list order, from the absolute paths stored with the items and not from the
// displayed text.
std::vector<platform::FilePath> TPickFilesDlg::CheckedFiles() const
{
    std::vector<platform::FilePath> files;
    for (int i = 0; i < FileListBox->count(); ++i)
        if (FileListBox->item(i)->checkState() == Qt::Checked)
            files.push_back(platform::FilePath::fromQString(FileListBox->item(i)->data(kFileRole).toString()));
    return files;
}

// Code starts checked and the two radio buttons are exclusive, so one of the two designations
// holds.
bool TPickFilesDlg::DesignateAsCode() const
{
    return CodeRadio->isChecked();
}

bool TPickFilesDlg::DesignateAsBrowse() const
{
    return BrowseRadio->isChecked();
}
