/*
 * Keeps a list of document paths in one option string and shows their base names in a list box.
 * FormCreate rebuilds both when the dialog is constructed: it drops entries whose file is gone,
 * adds what the documents folder holds and stores the result. The add, remove and double-click
 * handlers read the option afresh and use the selected row as an index into it, so a change to the
 * option must be matched in the list box, in the same order.
 */
#include "app/core/TPDFGuidesDlg.h"
#include "runtime/files/FolderOptions.h"

#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr const char *kSeparator = "$|~";

// Splits the option at each separator. For "a$|~b" the first find gives 1, so "a" is taken, the
// search resumes at 4 and the rest, "b", is the last entry. An empty option gives no entries, and
// a separator at the very end adds no empty one.
std::vector<std::string> guideEntries()
{
    std::vector<std::string> entries;
    if (!AppOptions)
        return entries;
    const std::string &joined = AppOptions->GuideDocuments;
    std::size_t from = 0;
    while (from < joined.size()) {
        const std::size_t at = joined.find(kSeparator, from);
        entries.push_back(joined.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        // 3 is the length of kSeparator and must change with it.
        from = at + 3;
    }
    return entries;
}

void storeEntries(const std::vector<std::string> &entries)
{
    if (!AppOptions)
        return;
    std::string joined;
    // The separator goes before every entry but the first, so guideEntries reads back the same
    // list.
    for (std::size_t i = 0; i < entries.size(); ++i)
        joined += (i ? kSeparator : "") + entries[i];
    AppOptions->GuideDocuments = joined;
}

// An entry is the option's record of a path, perhaps with a folder macro.
QString entryLocalPath(const std::string &entry)
{
    return DocumentLocalPath(ExpandFolderMacros(entry));
}

// Only the last suffix is dropped: "Guide.v2.pdf" is shown as "Guide.v2".
QString shownName(const std::string &entry)
{
    return QFileInfo(entryLocalPath(entry)).completeBaseName();
}

// Both sides are expanded first, so an entry written with a folder macro matches the same path
// written out in full; case is ignored.
bool listedAlready(const std::vector<std::string> &entries, const std::string &entry)
{
    const QString wanted = ExpandFolderMacros(entry).toQString();
    for (const std::string &listed : entries) {
        if (QString::compare(ExpandFolderMacros(listed).toQString(), wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TPDFGuidesDlg::TPDFGuidesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFGuidesDlg"));
    setWindowTitle(QStringLiteral("Documents and Guides"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Double-click Title to View Document"), this));
    GuideListBox = new QListWidget(this);
    GuideListBox->setObjectName(QStringLiteral("GuideListBox"));
    layout->addWidget(GuideListBox);
    EmptyListNote = new QLabel(this);
    EmptyListNote->setObjectName(QStringLiteral("EmptyListNote"));
    EmptyListNote->setWordWrap(true);
    layout->addWidget(EmptyListNote);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("AddBtn"));
    auto *remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setObjectName(QStringLiteral("RemoveBtn"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The lambda drops the bool that clicked passes and leaves the path at its empty default,
    // which makes AddBtnClick ask for a file.
    connect(add, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(remove, &QPushButton::clicked, this, &TPDFGuidesDlg::RemoveBtnClick);
    connect(GuideListBox, &QListWidget::itemDoubleClicked, this, &TPDFGuidesDlg::GuideListBoxDblClick);
    // Comes last because it fills GuideListBox and sets EmptyListNote, which must exist by then.
    FormCreate();
}

// An empty option is filled with the default folder here, so merely asking for the folder can
// change the options. Without options the same default is expanded directly.
platform::FilePath TPDFGuidesDlg::DocumentsFolder()
{
    if (!AppOptions)
        return ExpandFolderMacros("%%ApplicationFolder\\Documents And Guides");
    if (AppOptions->DocumentsAndGuidesFolder.empty())
        AppOptions->DocumentsAndGuidesFolder = "%%ApplicationFolder\\Documents And Guides";
    return ExpandFolderOption(AppOptions->DocumentsAndGuidesFolder);
}

void TPDFGuidesDlg::FormCreate()
{
    GuideListBox->clear();
    std::vector<std::string> kept;
    for (const std::string &entry : guideEntries()) {
        // A document that is missing now loses its entry for good, since the kept list is written
        // back below.
        if (!entry.empty() && QFileInfo::exists(entryLocalPath(entry)))
            kept.push_back(entry);
    }
    const platform::FilePath folder = DocumentsFolder();
    const QDir dir(DocumentLocalPath(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Names of one or two characters are passed over: "ab" is skipped, "a.b" is not.
        if (name.size() <= 2)
            continue;
        // A file whose path the option cannot record is left off the list, never listed as another.
        // The entry keeps the folder option's own separator, as the list has always recorded it.
        const std::optional<std::string> folderRecord = CollapseApplicationFolder(folder);
        const std::optional<std::string> nameRecord = platform::FilePath::fromQString(name).recorded();
        if (!folderRecord || !nameRecord)
            continue;
        const std::string path = *folderRecord + "\\" + *nameRecord;
        // Checked against the growing list, so a folder document already kept from the option is
        // not added a second time.
        if (!listedAlready(kept, path))
            kept.push_back(path);
    }
    for (const std::string &entry : kept)
        GuideListBox->addItem(shownName(entry));
    // Stores the list in the order just shown, which is what lets a row number serve as an entry
    // index.
    storeEntries(kept);
    showWhetherEmpty();
}

void TPDFGuidesDlg::showWhetherEmpty()
{
    // Must run after each change to the list box, as the note's visibility follows the row count
    // at this moment.
    const bool empty = GuideListBox->count() == 0;
    if (empty) {
        const QString folder = QDir::toNativeSeparators(DocumentLocalPath(DocumentsFolder()));
        EmptyListNote->setText(
            (QFileInfo(folder).isDir() ? QStringLiteral("No documents are listed: the folder %1 holds none.")
                                       : QStringLiteral("No documents are listed: the folder %1 does not exist."))
                .arg(folder)
            + QStringLiteral("  Click Add to list a document of your own, put documents into that folder, or "
                             "choose another folder on the Folders page of Option > Preferences...."));
    }
    EmptyListNote->setVisible(empty);
}

bool TPDFGuidesDlg::AddBtnClick(const platform::FilePath &given)
{
    platform::FilePath chosen = given;
    if (chosen.empty()) {
        // A cancelled picker answers its start folder (the project folder while Shift is held).
        chosen = ChooseOpenFile(platform::FilePath(), {});
        if (!QFileInfo(DocumentLocalPath(chosen)).isFile())
            return false;
    }
    // The path is recorded in its collapsed form; when it has none, the user is told and nothing
    // changes.
    const std::optional<std::string> recorded = CollapseApplicationFolder(chosen);
    if (!recorded) {
        ReportPathNotRecorded(chosen, "The list of documents and guides");
        return false;
    }
    const std::string &path = *recorded;
    std::vector<std::string> entries = guideEntries();
    if (listedAlready(entries, path))
        return false;
    entries.push_back(path);
    storeEntries(entries);
    GuideListBox->addItem(shownName(path));
    showWhetherEmpty();
    return true;
}

void TPDFGuidesDlg::RemoveBtnClick()
{
    const int row = GuideListBox->currentRow();
    std::vector<std::string> entries = guideEntries();
    // currentRow is -1 when no row is current; the upper bound guards the index into entries read
    // afresh from the option.
    if (row < 0 || std::size_t(row) >= entries.size()) {
        CustomMessage = "Select document to remove from list.";
        LastError = kCustomMessage;
        ShowLastInfo();
        return;
    }
    if (!AskYesNo(2874))
        return;
    const QFileInfo file(entryLocalPath(entries[std::size_t(row)]));
    // This only informs the user: the entry is removed all the same, and the next FormCreate lists
    // the document again if it is still in the folder.
    if (QDir(file.absolutePath()) == QDir(DocumentLocalPath(DocumentsFolder()))) {
        CustomMessage = "Documents in this folder are automatically added to list when presenting dialog: \r\r"
                        + DocumentsFolder().inMessage();
        LastError = kCustomMessage;
        ShowLastInfo();
    }
    entries.erase(entries.begin() + row);
    storeEntries(entries);
    // takeItem hands ownership of the item to the caller, so it has to be deleted here.
    delete GuideListBox->takeItem(row);
    showWhetherEmpty();
}

void TPDFGuidesDlg::GuideListBoxDblClick()
{
    const int row = GuideListBox->currentRow();
    const std::vector<std::string> entries = guideEntries();
    if (row < 0 || std::size_t(row) >= entries.size())
        return;
    // Left open when the document could not be opened, so that another can be chosen.
    if (OpenWithDesktop(entryLocalPath(entries[std::size_t(row)])))
        accept();
}
