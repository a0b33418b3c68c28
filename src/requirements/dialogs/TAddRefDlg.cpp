/*
 * Lets the user pick the target of a requirement's reference: first a kind, then for some kinds a
 * relationship or application, then a line of the list. The chosen kind is held as a negative code
 * in the program options, not in the dialog, and FillList rebuilds the list and the visible
 * controls from that code. The handlers of the two combo boxes change the code and call FillList
 * again. Choice reads the code, the current line and the section once the dialog is done.
 */
#include "requirements/dialogs/TAddRefDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/LocalPath.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/StringLists.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <set>

namespace {

constexpr MessageNumber kNoApplication = 2746;
constexpr const char *kModelLabel = "Document | Diagram Title:";

// Ties a kind's code to the file type of the documents it lists. Code -8 has no caption in
// Kinds(), so it can come only from a stored default; the kind box then shows no selection, but
// the list is still filled.
struct ModelKind {
    std::int16_t code;
    const char *type;
};
constexpr ModelKind kModelKinds[] = {{-1, "CLAS"}, {-2, "MOBJ"}, {-3, "MSTD"}, {-4, "MTSK"},
                                     {-5, "MERD"}, {-6, "MDFD"}, {-7, "DESD"}, {-8, "MFRM"}};

// Returned by reference, so that assigning to it changes the stored option itself. Without options
// a static value takes its place and keeps the choice until the program ends.
std::int16_t &defaultTarget()
{
    static std::int16_t fallback = -1;
    return AppOptions ? AppOptions->DefaultTargetDocRef : fallback;
}

bool listsDocument(const TDictDoc &requirements, const std::string &fileName, const std::string &type)
{
    // The names are converted before they are compared, so that ignoring case also works for
    // accented letters. The file type must match exactly.
    for (const DocumentReference &reference : requirements.fDocumentReferences)
        if (platform::fromCp1252(reference.FileName).compare(platform::fromCp1252(fileName), Qt::CaseInsensitive) == 0
            && reference.FileType == type)
            return true;
    return false;
}

// A line that shows a file by its own name keeps here the name as the reference records it.
constexpr int kRecordRole = Qt::UserRole;

} // namespace

const std::vector<std::pair<const char *, std::int16_t>> &TAddRefDlg::Kinds()
{
    // The order is that of the kind box: a row's index there is an index into this list. Two codes
    // stand for a range: -11 for -11 to -13, and -101 for -101 to -104.
    static const std::vector<std::pair<const char *, std::int16_t>> kinds{
        {"Class Model", -1},      {"Object Model", -2},
        {"State Model", -3},      {"Task Model", -4},
        {"Data Model", -5},       {"Process Model", -6},
        {"Structure Model", -7},  {"Specification File", -21},
        {"Test File", -22},       {"Code File", -23},
        {"HTML File", -24},       {"Use Case Entry", -11},
        {"Foreign File", -101},   {"External Requirement", -25},
        {"Dictionary Entry", -26}};
    return kinds;
}

TAddRefDlg::TAddRefDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddRefDlg"));
    setWindowTitle(QStringLiteral("Add Reference"));
    resize(480, 420);
    auto *layout = new QVBoxLayout(this);
    DocRefComboBox = new QComboBox(this);
    DocRefComboBox->setObjectName(QStringLiteral("DocRefComboBox"));
    for (const auto &[caption, code] : Kinds())
        DocRefComboBox->addItem(QString::fromLatin1(caption));
    layout->addWidget(DocRefComboBox);
    auto *row = new QHBoxLayout;
    RelationshipLabel = new QLabel(QStringLiteral("Relationship:"), this);
    RelationshipComboBox = new QComboBox(this);
    RelationshipComboBox->setObjectName(QStringLiteral("RelationshipComboBox"));
    row->addWidget(RelationshipLabel);
    row->addWidget(RelationshipComboBox, 1);
    SectionLabel = new QLabel(QStringLiteral("Section:"), this);
    SectionEdit = new QLineEdit(this);
    SectionEdit->setObjectName(QStringLiteral("SectionEdit"));
    SectionEdit->setMaxLength(40);
    row->addWidget(SectionLabel);
    row->addWidget(SectionEdit, 1);
    layout->addLayout(row);
    ListLabel = new QLabel(this);
    ListLabel->setObjectName(QStringLiteral("ListLabel"));
    layout->addWidget(ListLabel);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Connected after the kind box is filled. Adding the first item makes it current and emits
    // this signal, and kindChanged would then overwrite the remembered kind with -1.
    connect(DocRefComboBox, &QComboBox::currentIndexChanged, this, &TAddRefDlg::kindChanged);
    connect(RelationshipComboBox, &QComboBox::currentIndexChanged, this, &TAddRefDlg::relationshipChanged);
}

void TAddRefDlg::Init(TRqtDoc &requirements, TDataDoc *dictionary, const std::string &loadedEntry)
{
    fRequirements = &requirements;
    fDictionary = dictionary;
    fLoadedEntry = loadedEntry;
    const std::int16_t value = defaultTarget();
    // Stays -1 when no caption fits the stored code, which leaves the kind box without a
    // selection. A code inside a range picks the row of its first code: -12 selects "Use Case
    // Entry".
    int item = -1;
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        const std::int16_t code = Kinds()[i].second;
        if (code == value || (code == -11 && value <= -11 && value >= -13)
            || (code == -101 && value <= -101 && value >= -104))
            item = static_cast<int>(i);
    }
    // The flag keeps kindChanged from running here; it would replace a stored -12 by the row's own
    // -11 and so lose the relationship. The list is then filled by the direct call below.
    fFilling = true;
    DocRefComboBox->setCurrentIndex(item);
    fFilling = false;
    FillList();
}

void TAddRefDlg::kindChanged(int index)
{
    if (fFilling || index < 0)
        return;
    // Picking a kind starts at its first code, so a use case begins with "Inherit".
    defaultTarget() = Kinds()[static_cast<std::size_t>(index)].second;
    if (defaultTarget() == -101) {
        // The first custom application that has a name.
        for (int i = 0; i < 4 && AppOptions; ++i)
            if (!AppOptions->CustomApp[static_cast<std::size_t>(i)].Name.empty()) {
                // If only the third application has a name, i is 2 and the code becomes -103. If
                // none has one, it stays -101 and FillList shows the message.
                defaultTarget() = static_cast<std::int16_t>(-101 - i);
                break;
            }
    }
    FillList();
}

void TAddRefDlg::relationshipChanged(int index)
{
    if (fFilling || index < 0)
        return;
    const std::int16_t value = defaultTarget();
    if (value <= -11 && value >= -13) {
        // The rows follow the codes directly: row 0 is -11, row 1 is -12, row 2 is -13.
        defaultTarget() = static_cast<std::int16_t>(-11 - index);
    } else if (value <= -101 && value >= -104) {
        // Looked up by name, since the box leaves out unnamed applications and its row need not be
        // the application's index.
        const std::string name = platform::toCp1252(RelationshipComboBox->currentText());
        for (int i = 0; i < 4 && AppOptions; ++i)
            if (AppOptions->CustomApp[static_cast<std::size_t>(i)].Name == name)
                defaultTarget() = static_cast<std::int16_t>(-101 - i);
    }
    FillList();
}

void TAddRefDlg::fillModels(const std::string &type)
{
    ListLabel->setText(QString::fromLatin1(kModelLabel));
    if (!App || !fRequirements)
        return;
    // Diagram titles come from the loaded model, so only open documents can be offered, and of
    // these just the ones the requirement document lists as references.
    for (TDocument *open : App->fDocumentList) {
        auto *model = dynamic_cast<TMultiDoc *>(open);
        if (!model || model->itsFileType != type)
            continue;
        // Brought into the form in which references record names, as it is both compared with them
        // and shown in the line.
        const std::string fileName = RecordedDocumentName(model->fFilename);
        if (!listsDocument(*fRequirements, fileName, type))
            continue;
        // Starts before the first diagram; NextUsedDiagram moves it on to the next one in use
        // until none is left.
        std::int16_t index = 0;
        while (model->NextUsedDiagram(index))
            if (const DgmRec *diagram = model->UsedDiagram(index))
                ListBox->addItem(platform::fromCp1252(fileName + "|" + diagram->DiagramTitle));
    }
}

void TAddRefDlg::fillDocumentReferences(const std::vector<std::string> &types)
{
    if (!fRequirements)
        return;
    // Lines follow the order of the references, not of the types, so code files of both types
    // appear mixed. Leaving the inner loop at the first match keeps a reference from being listed
    // twice.
    for (const DocumentReference &reference : fRequirements->fDocumentReferences)
        for (const std::string &type : types)
            if (reference.FileType == type) {
                ListBox->addItem(platform::fromCp1252(reference.FileName));
                break;
            }
}

void TAddRefDlg::fillForeignFiles(int application)
{
    // The application counts from 1. The options must exist here; FillList checks that before it
    // calls.
    const CustomAppType &app = AppOptions->CustomApp[static_cast<std::size_t>(application - 1)];
    ListLabel->setText(platform::fromCp1252(app.Name) + QStringLiteral(" File:"));
    QStringList folders;
    if (!AppOptions->ProjectFolder.empty())
        folders.append(DocumentLocalPath(platform::FilePath::fromRecorded(AppOptions->ProjectFolder)));
    if (fDictionary && !fDictionary->fNamespaces.empty()) {
        // The first namespace's folder is the base for the relative folders of the others.
        const QString first = DocumentLocalPath(
            platform::FilePath::fromRecorded(fDictionary->fNamespaces.front().WindowsPath));
        for (const NamespaceRec &space : fDictionary->fNamespaces) {
            if (space.WindowsPath.empty())
                continue;
            const QString path = DocumentLocalPath(platform::FilePath::fromRecorded(space.WindowsPath));
            folders.append(QDir::isRelativePath(path) ? QDir(first).filePath(path) : path);
        }
    }
    QStringList patterns;
    // Cuts the filter into parts and keeps those with a dot, so the words of a description drop
    // out. "Text files|*.txt;.doc" gives the patterns "*.txt" and "*.doc": the first is taken as
    // it is, the second gets a "*" before its dot.
    for (const QString &part :
         platform::fromCp1252(app.Filter).split(QRegularExpression(QStringLiteral("[|;,\\s]+")), Qt::SkipEmptyParts))
        if (part.contains(QLatin1Char('.')))
            patterns.append(part.startsWith(QLatin1Char('*')) ? part
                                                              : QStringLiteral("*") + part.mid(part.indexOf('.')));
    // Without this return an empty pattern list would make Qt list every file of the folders.
    if (patterns.isEmpty())
        return;
    std::set<QString> seen;
    QStringList files;
    for (const QString &folder : folders)
        for (const QString &file : QDir(folder).entryList(patterns, QDir::Files))
            if (seen.insert(file).second)
                files.append(file);
    // Sorted after all folders are read, so that their files form one list, with case treated as
    // the requirement document treats it.
    SortStrings(files, fRequirements && fRequirements->fState.CaseSensitive);
    for (const QString &file : files) {
        // The line shows the file's own name; the reference records it, a letter beyond
        // Windows-1252 as its reference. A name no record can hold is not offered.
        const std::optional<std::string> recorded = platform::FilePath::fromQString(file).recorded();
        if (!recorded)
            continue;
        auto *item = new QListWidgetItem(file, ListBox);
        item->setData(kRecordRole, QByteArray::fromStdString(*recorded));
    }
}

void TAddRefDlg::FillList()
{
    ListBox->clear();
    const std::int16_t value = defaultTarget();
    const bool useCase = value <= -11 && value >= -13;
    const bool foreign = value <= -101 && value >= -104;
    RelationshipLabel->setVisible(useCase || foreign);
    RelationshipComboBox->setVisible(useCase || foreign);
    // Clearing and filling the relationship box emits its change signal. The flag stops
    // relationshipChanged from altering the code and calling this method again in the middle of
    // the rebuild.
    fFilling = true;
    RelationshipComboBox->clear();
    if (useCase) {
        RelationshipComboBox->addItems(
            {QStringLiteral("Inherit"), QStringLiteral("Include"), QStringLiteral("Extend")});
        // Turns the code back into a row: -13 gives -11 + 13 = 2, "Extend".
        RelationshipComboBox->setCurrentIndex(-11 - value);
    } else if (foreign && AppOptions) {
        for (int i = 0; i < 4; ++i)
            if (const std::string &name = AppOptions->CustomApp[static_cast<std::size_t>(i)].Name; !name.empty()) {
                RelationshipComboBox->addItem(platform::fromCp1252(name));
                // The row just added is the last one, so its index is the count less one; i would
                // be wrong as soon as an unnamed application came before it.
                if (-101 - i == value)
                    RelationshipComboBox->setCurrentIndex(RelationshipComboBox->count() - 1);
            }
    }
    fFilling = false;
    // Foreign files have a section; specification, test and code files get one below only if a
    // custom editor is set for them.
    bool section = foreign;
    for (const ModelKind &kind : kModelKinds)
        if (kind.code == value)
            fillModels(kind.type);
    // Handles the kinds that have a single code of their own. Models were filled by the loop
    // above; use cases and foreign files follow after the switch.
    switch (value) {
    case -21:
        ListLabel->setText(QStringLiteral("Specification File:"));
        fillDocumentReferences({"SPEC"});
        section = AppOptions && AppOptions->CustomSpecEditor;
        break;
    case -22:
        ListLabel->setText(QStringLiteral("Test File:"));
        fillDocumentReferences({"TEST"});
        section = AppOptions && AppOptions->CustomTestEditor;
        break;
    case -23:
        ListLabel->setText(QStringLiteral("Code File:"));
        fillDocumentReferences({"CODE", "BROW"});
        section = AppOptions && AppOptions->CustomCodeEditor;
        break;
    case -24:
        ListLabel->setText(QStringLiteral("HTML File:"));
        fillDocumentReferences({"HTML"});
        break;
    case -25:
        ListLabel->setText(QStringLiteral("Document | Entry Name:"));
        if (App && fRequirements) {
            const std::string own = RecordedDocumentName(fRequirements->fFilename);
            for (TDocument *open : App->fDocumentList) {
                auto *other = dynamic_cast<TRqtDoc *>(open);
                if (!other || other == fRequirements)
                    continue;
                const std::string name = RecordedDocumentName(other->fFilename);
                // Another requirement document is offered only when the reference goes both ways:
                // each must list the other as "MRQT".
                if (!listsDocument(*fRequirements, name, "MRQT") || !listsDocument(*other, own, "MRQT"))
                    continue;
                // IDs run from 1 to the highest one and may have gaps, where EntryAt gives null.
                for (std::int32_t id = 1; id <= other->MaxID(); ++id)
                    if (const TDDEntry *entry = other->EntryAt(id))
                        ListBox->addItem(platform::fromCp1252(name + "|" + entry->Name));
            }
        }
        break;
    case -26:
        ListLabel->setText(QStringLiteral("Dictionary Entry:"));
        if (fDictionary)
            for (std::int32_t id = 1; id <= fDictionary->MaxID(); ++id)
                if (const TDDEntry *entry = fDictionary->EntryAt(id))
                    ListBox->addItem(platform::fromCp1252(entry->Name));
        break;
    default:
        break;
    }
    if (useCase) {
        ListLabel->setText(QStringLiteral("Use Case:"));
        // The loaded entry is left out by its name, so that it is not offered as a relation to
        // itself.
        if (fRequirements)
            for (std::int32_t id = 1; id <= fRequirements->MaxID(); ++id)
                if (const TDDEntry *entry = fRequirements->EntryAt(id); entry && entry->Name != fLoadedEntry)
                    ListBox->addItem(platform::fromCp1252(entry->Name));
    }
    if (foreign) {
        // An empty box means that no application has a name, so there is no filter to search with.
        if (!AppOptions || RelationshipComboBox->count() == 0) {
            LastError = kNoApplication;
            ShowLastError();
            LastError = 0;
        } else {
            // Gives the application's number from 1: -103 becomes 3, which fillForeignFiles uses
            // as index 2.
            fillForeignFiles(-100 - value);
        }
    }
    SectionLabel->setVisible(section);
    SectionEdit->setVisible(section);
    // Selects the first line, so that OK has a result without a click. With an empty list there is
    // no current line, and Choice leaves the selected name empty.
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(0);
}

RequirementReferenceChoice TAddRefDlg::Choice() const
{
    RequirementReferenceChoice choice;
    choice.Target = defaultTarget();
    if (const QListWidgetItem *item = ListBox->currentItem()) {
        const QVariant recorded = item->data(kRecordRole);
        // Foreign files carry the recorded name with the line, which can differ from the text
        // shown. Other lines have no such data, and their text is the result.
        choice.Selected = recorded.isValid() ? recorded.toByteArray().toStdString() : platform::toCp1252(item->text());
    }
    // Asked relative to the dialog, because the dialog itself is already hidden when the choice is
    // read after exec; isVisible would then be false even for a section that was offered.
    if (SectionEdit->isVisibleTo(this))
        choice.Section = platform::toCp1252(SectionEdit->text());
    return choice;
}

bool AskRequirementReference(TRqtDoc &requirements, TDataDoc &dictionary, const std::string &loadedEntry,
                             RequirementReferenceChoice &choice)
{
    TAddRefDlg dialog;
    dialog.Init(requirements, &dictionary, loadedEntry);
    // On Cancel the caller's choice is untouched, but a kind picked in the dialog stays the
    // default for the next time, as it was stored at once.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}
