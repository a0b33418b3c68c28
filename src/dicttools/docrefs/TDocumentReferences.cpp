/*
 * Runs the dialog that lists, adds, renames, retypes and deletes a dictionary's document
 * references, writing changes straight to the TDictDoc. The name field, the type buttons and the
 * current number DocID form one pending edit, which StoreEditedReference commits; a list click,
 * New, Pick, Pick Files and Done call it before they go on. Reference numbers start at 1, DocID 0
 * means that no stored reference is current, and DocIDs holds a selection flag per number. The
 * list image paints from the document and passes clicks back to the dialog. Init must supply the
 * document before the dialog runs.
 */
#include "dicttools/docrefs/TDocumentReferences.h"

#include "app/core/ReadOnlyGuard.h"
#include "runtime/services/ServiceSlot.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/docrefs/TCodeTypeDlg.h"
#include "dicttools/docrefs/TPickFilesDlg.h"
#include "platform/CodePage.h"
#include "platform/CharacterReferences.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr MessageNumber kClearReferences = 2078;
constexpr MessageNumber kGlobalDelete = 2153;
constexpr MessageNumber kChangeTypes = 2870;
constexpr std::size_t kNameLength = 225;

// A reference's name as the list and the name field show it: the letters its record keeps as
// references shown as themselves.
QString shownReferenceName(const std::string &recorded)
{
    return platform::FilePath::fromRecorded(recorded).toQString();
}
constexpr int kTypedNameLength = 123;
constexpr int kNewDictionaryFilterIndex = 13;

// The open dialog's filter entry last used with each dictionary, by its file.
std::map<platform::FilePath, int> &filterIndexes()
{
    // Being static, the map outlasts each dialog, so the choice is remembered until the program
    // ends.
    static std::map<platform::FilePath, int> indexes;
    return indexes;
}

// Object kinds of the entry references that a data/class model switch carries over.
constexpr std::int16_t kEntityKind = 13;
constexpr std::int16_t kClassKind = 102;
// All four kinds turn into the entity kind when a model becomes MERD; the way back yields only
// kClassKind.
constexpr std::int16_t kClassLikeKinds[] = {102, 107, 108, 109};

bool isDictionaryType(const std::string &type)
{
    return type == "MDIC" || type == "TDIC";
}

// The output arguments are written only when the dialog is accepted; on Cancel they keep the
// caller's values.
bool defaultPickFiles(TDictDoc &document, std::vector<platform::FilePath> &paths, bool &asCode, bool &asBrowse)
{
    TPickFilesDlg *dialog = nullptr;
    std::unique_ptr<TPickFilesDlg> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    paths = dialog->CheckedFiles();
    asCode = dialog->DesignateAsCode();
    asBrowse = dialog->DesignateAsBrowse();
    return true;
}

} // namespace

// The list image --------------------------------------------------------------------------------

DocRefListImage::DocRefListImage(TDocumentReferences &dialog, QWidget *parent) : QWidget(parent), fDialog(dialog)
{
    setObjectName(QStringLiteral("Image"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
}

void DocRefListImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    TDictDoc *document = fDialog.Document();
    if (!document)
        return;
    const int count = fDialog.ReferenceCount();
    const QFontMetrics metrics(font());
    for (int number = 1; number <= count; ++number) {
        const QRect row(0, (number - 1) * kRowHeight, width(), kRowHeight);
        // Rows outside the area being repainted are skipped. QPainter reports an empty rectangle
        // when no clip is set, and then every row is drawn.
        if (!row.intersects(painter.clipBoundingRect().toAlignedRect()) && !painter.clipBoundingRect().isEmpty())
            continue;
        const bool selected = fDialog.Selected(number);
        if (selected)
            painter.fillRect(row, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Reference numbers start at 1 but the document's vector at 0.
        const DocumentReference &reference = document->fDocumentReferences[static_cast<std::size_t>(number - 1)];
        painter.drawText(row.adjusted(5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         shownReferenceName(reference.FileName));
    }
}

void DocRefListImage::mousePressEvent(QMouseEvent *event)
{
    fDialog.ImageMouseDown(static_cast<int>(event->position().y()), event->modifiers());
}

// The dialog ---------------------------------------------------------------------------------------

TDocumentReferences::TDocumentReferences(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentReferences"));
    setWindowTitle(QStringLiteral("Document References"));
    AskFileType = AskCodeOrBrowseType;
    PickFiles = defaultPickFiles;

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    DocumentsLabel = new QLabel(QStringLiteral("Documents:"), this);
    DocumentsLabel->setObjectName(QStringLiteral("DocumentsLabel"));
    left->addWidget(DocumentsLabel);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The image is as wide as the box and as tall as its rows.
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setMinimumSize(320, 300);
    // The image keeps a reference to this dialog; the scroll area takes ownership of the image, so
    // the two go away together.
    Image = new DocRefListImage(*this);
    ScrollBox->setWidget(Image);
    left->addWidget(ScrollBox);
    FileNameEdit = new QLineEdit(this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    FileNameEdit->setMaxLength(kTypedNameLength);
    // Lets eventFilter see Insert and Delete before the field edits its text with them.
    FileNameEdit->installEventFilter(this);
    left->addWidget(FileNameEdit);
    auto *hint = new QLabel(QStringLiteral("Ctrl+Click Selects Multiple Files"), this);
    left->addWidget(hint);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *typeBox = new QGroupBox(QStringLiteral("Type"), this);
    typeBox->setObjectName(QStringLiteral("TypeGroup"));
    auto *typeGrid = new QGridLayout(typeBox);
    fTypeGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < kDocRefTypeButtons.size(); ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(kDocRefTypeButtons[i].Caption), typeBox);
        button->setObjectName(QString::fromLatin1(kDocRefTypeButtons[i].Name));
        // The button's id is its index in kDocRefTypeButtons, which lets CheckedType and
        // ApplyTypeFromButtons go from checkedId to a table row without a search.
        fTypeGroup->addButton(button, static_cast<int>(i));
        // Fills the first column with eight buttons, then the second: index 10 lands in row 2 of
        // column 1, both counted from 0.
        typeGrid->addWidget(button, static_cast<int>(i % 8), static_cast<int>(i / 8));
        TypeButtons[i] = button;
        connect(button, &QRadioButton::clicked, this, &TDocumentReferences::TypeRadioButtonClick);
    }
    right->addWidget(typeBox);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter in the name field would press one of these buttons, as QDialog does
        // with auto-default buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(NewBtn, "NewBtn", "New");
    button(DeleteBtn, "DeleteBtn", "Delete");
    button(PickDocBtn, "PickDocBtn", "Pick");
    button(PickFilesBtn, "PickFilesBtn", "Pick Files");
    button(OKBtn, "OKBtn", "Done");
    right->addStretch();
    right->addLayout(buttons);
    layout->addLayout(right);

    connect(NewBtn, &QPushButton::clicked, this, &TDocumentReferences::NewBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TDocumentReferences::DeleteBtnClick);
    connect(PickDocBtn, &QPushButton::clicked, this, &TDocumentReferences::PickDocBtnClick);
    connect(PickFilesBtn, &QPushButton::clicked, this, &TDocumentReferences::PickFilesBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TDocumentReferences::OKBtnClick);
}

// Keeps only a pointer to the document, which must outlive the dialog's use. The team save flag is
// reset here so that it reflects deletions made since this call.
void TDocumentReferences::Init(TDictDoc &document)
{
    fDocument = &document;
    PickFilesBtn->setEnabled(CurrentDictionary() != nullptr);
    ClearCurrent();
    fForceTeamSave = false;
    DeleteBtn->setEnabled(false);
    Redraw();
}

int TDocumentReferences::ReferenceCount() const
{
    // Capped at the maximum so that no loop over the references goes past it, even if the document
    // holds more.
    return fDocument ? static_cast<int>(std::min(fDocument->fDocumentReferences.size(), kMaxDocumentReferences)) : 0;
}

bool TDocumentReferences::Selected(int number) const
{
    // Number 0 and numbers beyond the flags count as not selected, so callers need no range check
    // of their own.
    return number >= 1 && static_cast<std::size_t>(number) < DocIDs.size() && DocIDs[static_cast<std::size_t>(number)];
}

int TDocumentReferences::SelectedCount() const
{
    return static_cast<int>(std::count(DocIDs.begin(), DocIDs.end(), true));
}

void TDocumentReferences::Redraw()
{
    const int count = ReferenceCount();
    // Leaves room for 50 blank rows under the list, up to the maximum: 10 references give a height
    // of 60 rows where the maximum allows it.
    const int rows = std::min(static_cast<int>(kMaxDocumentReferences), count + 50);
    Image->setMinimumHeight(rows * DocRefListImage::kRowHeight);
    DocumentsLabel->setText(QStringLiteral("Documents: %1").arg(count));
    Image->update();
}

std::string TDocumentReferences::CheckedType() const
{
    const int checked = fTypeGroup->checkedId();
    return checked >= 0 ? kDocRefTypeButtons[static_cast<std::size_t>(checked)].Code : "TEXT";
}

void TDocumentReferences::CheckTypeButton(const std::string &code)
{
    // While this is false, TypeRadioButtonClick returns at once, so setting a button from code
    // cannot start a change of several references.
    fEnableMultipleSelectionChange = false;
    const int button = DocRefTypeButtonOf(code);
    if (button >= 0) {
        TypeButtons[static_cast<std::size_t>(button)]->setChecked(true);
    } else {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // all are cleared. This happens for a type that has no button.
        fTypeGroup->setExclusive(false);
        for (QRadioButton *b : TypeButtons)
            b->setChecked(false);
        fTypeGroup->setExclusive(true);
    }
    fEnableMultipleSelectionChange = true;
}

void TDocumentReferences::ClearCurrent()
{
    FileName.clear();
    FileType = "MDFD";
    // From here on the next committed name is added as a new reference instead of renaming an old
    // one.
    DocID = 0;
    std::fill(DocIDs.begin(), DocIDs.end(), false);
    FileNameEdit->clear();
    CheckTypeButton(FileType);
    DeleteBtn->setEnabled(false);
}

void TDocumentReferences::ShowCurrent()
{
    FileNameEdit->setText(shownReferenceName(FileName));
    CheckTypeButton(FileType);
}

// Rewrites the object kinds in the dictionary's entries after the current reference changed
// between a data and a class model. To MERD, kinds 102, 107, 108 and 109 all become 13; to CLAS,
// 13 becomes 102. The trip is therefore not reversible: 107 turns into 13 and comes back as 102.
void TDocumentReferences::CarryModelKindChange(const std::string &oldType, const std::string &newType)
{
    if (oldType == newType || (newType != "MERD" && newType != "CLAS"))
        return;
    const bool toEntity = newType == "MERD";
    const std::int32_t maxID = fDocument->MaxID();
    for (std::int32_t id = 1; id <= maxID; ++id) {
        TDDEntry *entry = fDocument->EntryAt(id);
        if (!entry || entry->References.isNull())
            continue;
        const std::int64_t count = entryrefs::Count(entry->References, true);
        bool changed = false;
        for (std::int64_t i = 1; i <= count; ++i) {
            entryrefs::EntryReference reference = entryrefs::GetEntryReference(entry->References, i);
            // Entries may refer to several documents; only references to the one that changed type
            // are touched.
            if (reference.ReferenceID != DocID)
                continue;
            const bool classLike = std::find(std::begin(kClassLikeKinds), std::end(kClassLikeKinds),
                                             reference.ObjectType)
                                   != std::end(kClassLikeKinds);
            if (toEntity && classLike)
                reference.ObjectType = kEntityKind;
            else if (!toEntity && reference.ObjectType == kEntityKind)
                reference.ObjectType = kClassKind;
            else
                continue;
            entryrefs::SetEntryReference(entry->References, i, reference);
            changed = true;
        }
        if (!changed)
            continue;
        // The entry's own type is derived from its references, so it is recalculated once they
        // have all been rewritten, and before the visibility is updated.
        entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
        fDocument->UpdateEntryVisibility(id);
        // A team document keeps only the entries it has a change record for.
        fDocument->MarkEntryChanged(id);
    }
    RedrawDictionaryList(*fDocument);
}

// Brings the current reference's stored type in line with the buttons. With no stored reference it
// only sets FileType, which the coming addition then uses.
void TDocumentReferences::ApplyTypeFromButtons()
{
    FileType = CheckedType();
    if (DocID == 0)
        return;
    std::string name;
    std::string oldType;
    fDocument->GetDocumentReference(DocID, name, oldType);
    // The buttons show the stored type: a commit that did not change them keeps it, whatever
    // kind it is (a code the buttons do not have, or one of two codes a button stands for).
    if (fTypeGroup->checkedId() == DocRefTypeButtonOf(oldType)) {
        // For example, a stored TRQT checks the Requirements button, whose own code is MRQT;
        // without this return, merely committing the name would turn TRQT into MRQT. A type
        // without a button passes here too, as both sides are -1.
        FileType = oldType;
        return;
    }
    std::string newType = FileType;
    bool accepted = true;
    // Cleared so that an error left from earlier is not taken for a result of the check below.
    LastError = 0;
    accepted = fDocument->CheckDocRefTypeChange(DocID, oldType, newType);
    fDocument->SetDocumentReference(DocID, name, newType);
    // Whatever newType holds after the check is what was stored, so FileType follows it and not
    // the buttons.
    FileType = newType;
    // Entries are rewritten only in a dictionary, and only if the check accepted the change
    // without raising an error.
    if (accepted && LastError == 0 && isDictionaryType(fDocument->itsFileType))
        CarryModelKindChange(oldType, newType);
    LastError = 0;
}

// Commits the name field and the type buttons: it renames or retypes the current reference, or
// adds a new one when DocID is 0. An unchanged edit leaves the document as it is, which is why
// callers can run it before every step.
void TDocumentReferences::StoreEditedReference()
{
    // The list records the name whole, a letter beyond Windows-1252 as its reference: a name cut
    // short would name another file, so a name the record cannot hold is refused and the field
    // shows the reference's name again.
    const std::optional<std::string> text = platform::FilePath::fromQString(FileNameEdit->text()).recorded(kNameLength);
    if (!text) {
        CustomMessage = "NAME NOT RECORDED" + MessageSeparator + "The document references record names of at most "
                        + std::to_string(kNameLength)
                        + " bytes in Windows-1252 (a letter beyond it takes several), and "
                        + platform::FilePath::fromQString(FileNameEdit->text()).inMessage()
                        + " does not fit.  Nothing was changed: give the document a shorter name.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        // Stays empty when no stored reference is current, and the field is then emptied as well.
        std::string oldName;
        std::string type;
        if (fDocument && DocID != 0)
            fDocument->GetDocumentReference(DocID, oldName, type);
        FileName = oldName;
        FileNameEdit->setText(shownReferenceName(oldName));
        return;
    }
    FileName = *text;
    // An empty field commits nothing, so clearing the name neither renames nor deletes the current
    // reference.
    if (FileName.empty() || !fDocument)
        return;
    ApplyTypeFromButtons();
    if (DocID != 0) {
        std::string oldName;
        std::string type;
        // Read after the type was applied, so that the rename below writes the new type back
        // together with the new name.
        fDocument->GetDocumentReference(DocID, oldName, type);
        if (oldName == FileName)
            return;
        if (RefuseChangeToReadOnly(fDocument)) {
            FileName = oldName;
            FileNameEdit->setText(shownReferenceName(oldName));
            return;
        }
        // A rename must keep the names unique, as an addition does.
        std::int32_t other = 0;
        std::string found = FileName;
        std::string foundType;
        fDocument->FindDocumentReference(other, found, foundType);
        // Finding the current reference itself is no clash; only another number with this name
        // refuses the rename and puts the old name back.
        if (other != 0 && other != DocID) {
            std::string text80;
            GetMessageText(80, text80);
            CustomMessage = text80 + UpperAZ(FileName);
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            FileName = oldName;
            FileNameEdit->setText(shownReferenceName(oldName));
            return;
        }
        fDocument->SetDocumentReference(DocID, FileName, type);
        if (!fDocument->IsTeamDocument())
            fDocument->BumpChangeCount();
    } else {
        if (RefuseChangeToReadOnly(fDocument)) {
            FileName.clear();
            FileNameEdit->clear();
            return;
        }
        std::int32_t number = 0;
        std::string name = FileName;
        // The name is passed as a copy because an empty name afterwards means that nothing was
        // added; DocID then stays 0.
        fDocument->AddDocRef(number, name, FileType);
        // The new reference becomes the current one, so that the next commit of the same
        // field renames it rather than adding it twice.
        if (!name.empty())
            DocID = number;
    }
    Redraw();
}

void TDocumentReferences::ImageMouseDown(int y, Qt::KeyboardModifiers modifiers)
{
    // Turns a height in the image into a row number starting at 1: any y from 0 to kRowHeight - 1
    // is row 1.
    ClickRow(y / DocRefListImage::kRowHeight + 1, modifiers);
}

void TDocumentReferences::ClickRow(int row, Qt::KeyboardModifiers modifiers)
{
    // Must come first, while DocID still names the reference being edited; after the move, the
    // typed name would rename the clicked row. It may also add a reference, so the count is taken
    // afterwards.
    StoreEditedReference();
    const int count = ReferenceCount();
    if (count == 0)
        return;
    // A click in the blank space below the list counts as a click on the last reference.
    const int clicked = std::clamp(row, 1, count);
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl) {
        DocIDs[static_cast<std::size_t>(clicked)] = !DocIDs[static_cast<std::size_t>(clicked)];
    } else if (!shift) {
        std::fill(DocIDs.begin(), DocIDs.end(), false);
        DocIDs[static_cast<std::size_t>(clicked)] = true;
    }
    // Shift extends from the current row to the clicked one, in either direction, and keeps flags
    // already set: with row 3 current, Shift+Click on row 6 selects 3 to 6. With Ctrl held as
    // well, the range covers the row just toggled, so it ends up selected.
    if (shift && DocID != 0) {
        const int from = std::min<int>(DocID, clicked);
        const int to = std::max<int>(DocID, clicked);
        for (int n = from; n <= to; ++n)
            DocIDs[static_cast<std::size_t>(n)] = true;
    } else if (shift && !ctrl) {
        DocIDs[static_cast<std::size_t>(clicked)] = true;
    }
    // The clicked row becomes current, and the start of the next Shift range, even if Ctrl has
    // just deselected it.
    DocID = clicked;
    fDocument->GetDocumentReference(DocID, FileName, FileType);
    ShowCurrent();
    Redraw();
    // Ctrl+Click can remove the last selection, so the button follows the count and not the click.
    DeleteBtn->setEnabled(SelectedCount() > 0);
}

void TDocumentReferences::NewBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    // Saves the name being edited before ClearCurrent wipes the field.
    StoreEditedReference();
    // The type stays as the user set it: references of one kind are added one after another, and
    // a type that jumped back to Process Model would be given to the next name unseen.
    const std::string type = CheckedType();
    ClearCurrent();
    FileType = type;
    CheckTypeButton(type);
    Redraw();
}

void TDocumentReferences::DeleteBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    if (SelectedCount() == 0 || !fDocument)
        return;
    if (!AskOkCancel(kClearReferences))
        return;
    const bool team = fDocument->IsTeamDocument();
    int number = 1;
    // The count is read again on each pass because deletions shrink the list. A deleted row does
    // not advance the number, since the next reference has moved into its place: with 2 and 3
    // selected, old 3 is examined as the new 2.
    while (number <= ReferenceCount()) {
        if (!DocIDs[static_cast<std::size_t>(number)]) {
            ++number;
            continue;
        }
        // The marks start at 0, unlike the reference numbers, and may be shorter than the list; a
        // number without a mark counts as not added in this session.
        const bool addedNow = static_cast<std::size_t>(number) <= fDocument->NewReferenceMarks.size()
                              && fDocument->NewReferenceMarks[static_cast<std::size_t>(number - 1)];
        // In a team document, a reference not marked as new needs its own confirmation. Answering
        // no keeps that row and moves on to the next.
        if (team && !addedNow) {
            if (!AskYesNo(kGlobalDelete)) {
                ++number;
                continue;
            }
            // ShowDocumentReferences hands this flag to its caller once the dialog closes.
            fForceTeamSave = true;
            if (DictionaryTeamApi *teamApi = fDocument->TeamApi())
                teamApi->FreezeForOthers();
        }
        std::int32_t at = number;
        std::string name;
        std::string type;
        fDocument->DeleteDocumentReference(at, name, type);
        if (!team)
            fDocument->BumpChangeCount();
        // Removing the flag keeps the remaining ones in step with the renumbered references, and
        // the false appended at the end keeps their number constant.
        DocIDs.erase(DocIDs.begin() + number);
        DocIDs.push_back(false);
    }
    // DocID may name a deleted or renumbered reference by now, so the current reference and all
    // flags are dropped.
    ClearCurrent();
    RedrawDictionaryList(*fDocument);
    Redraw();
}

void TDocumentReferences::OKBtnClick()
{
    // Keeps a name that was typed but not yet committed by another action.
    StoreEditedReference();
    accept();
}

void TDocumentReferences::PickDocBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    StoreEditedReference();
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFiles;
    request.title = QStringLiteral("Pick");
    request.filter = platform::fromCp1252(BuildOpenFileFilter(false));
    const auto known = filterIndexes().find(fDocument->fFilename);
    request.filterIndex = known == filterIndexes().end() ? kNewDictionaryFilterIndex : known->second;
    // Starts at the requested entry, so the value remembered below is valid even if the dialog
    // does not report another.
    int chosenIndex = request.filterIndex;
    request.chosenFilterIndex = &chosenIndex;
    if (!ProjectFolderPath.empty())
        request.folder = GetOpenDialogFolder().toQString();
    const QStringList files = RunFileDialog(request);
    if (files.isEmpty())
        return;
    LastDialogFolder = FolderOfPath(platform::FilePath::fromQString(files.front()));
    for (const QString &file : files) {
        filterIndexes()[fDocument->fFilename] = chosenIndex;
        // After the first file, the field shows the reference just added, and this commit finds
        // its name unchanged.
        StoreEditedReference();
        AddReferenceForFile(platform::FilePath::fromQString(file), false, false);
    }
}

void TDocumentReferences::PickFilesBtnClick()
{
    if (RefuseChangeToReadOnly(fDocument))
        return;
    StoreEditedReference();
    if (!CurrentDictionary() || !fDocument)
        return;
    std::vector<platform::FilePath> paths;
    // The defaults apply if the picker returns true without setting them. Code is tested before
    // Browse when the files are added.
    bool asCode = true;
    bool asBrowse = false;
    if (!PickFiles(*fDocument, paths, asCode, asBrowse))
        return;
    for (const platform::FilePath &path : paths)
        AddReferenceForFile(path, asCode, asBrowse);
}

// Adds one file as a new reference, taking its type from the extension, then from the caller's
// designation, and last by asking the user. Each failure on the way clears the current reference,
// so no half-made edit is left for the next commit to add.
void TDocumentReferences::AddReferenceForFile(const platform::FilePath &path, bool designateCode, bool designateBrowse)
{
    // The list records the name whole, its letters beyond Windows-1252 as references, or refuses it.
    if (!RecordReferenceName(path, "The document references", FileName)) {
        ClearCurrent();
        Redraw();
        return;
    }
    FileType = FileTypeFromExtension(FileName);
    if (FileType == kUndecidedFileType) {
        if (designateCode)
            FileType = "CODE";
        else if (designateBrowse)
            FileType = "BROW";
        else
            FileType = AskFileType ? AskFileType(FileName) : std::string();
    }
    // Covers Cancel in the type question, which yields an empty type: the file is left out.
    if (FileType.empty() || FileType == kUndecidedFileType) {
        ClearCurrent();
        Redraw();
        return;
    }
    DocID = 0;
    std::int32_t number = 0;
    std::string name = FileName;
    fDocument->AddDocRef(number, name, FileType);
    Redraw();
    // An emptied name means that the document did not take the reference, so there is no row to
    // make current.
    if (name.empty()) {
        ClearCurrent();
        return;
    }
    // The added reference becomes the current and only selected row, as a click on it would.
    DocID = number;
    std::fill(DocIDs.begin(), DocIDs.end(), false);
    if (static_cast<std::size_t>(number) < DocIDs.size())
        DocIDs[static_cast<std::size_t>(number)] = true;
    DeleteBtn->setEnabled(true);
    ShowCurrent();
    Image->update();
}

void TDocumentReferences::TypeRadioButtonClick()
{
    // With at most one row selected nothing is stored yet; the new button takes effect when
    // StoreEditedReference next runs. Only a multiple selection is changed at once.
    if (!fEnableMultipleSelectionChange || SelectedCount() <= 1 || !fDocument)
        return;
    if (!AskOkCancel(kChangeTypes)) {
        std::string name;
        std::string type;
        fDocument->GetDocumentReference(DocID, name, type);
        // On Cancel the buttons return to the current reference's stored type, or to the pending
        // type when there is none.
        CheckTypeButton(DocID != 0 ? type : FileType);
        return;
    }
    for (int number = 1; number <= ReferenceCount(); ++number) {
        if (!DocIDs[static_cast<std::size_t>(number)])
            continue;
        // ApplyTypeFromButtons works on DocID, so each selected reference is made current in turn.
        // The buttons are left alone in the loop, since they hold the type being given to all of
        // them.
        DocID = number;
        fDocument->GetDocumentReference(DocID, FileName, FileType);
        ApplyTypeFromButtons();
    }
    // The last reference changed stays current, and its stored values are shown.
    fDocument->GetDocumentReference(DocID, FileName, FileType);
    ShowCurrent();
    Redraw();
}

bool TDocumentReferences::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the field, so Delete removes the selected references and
    // not a character of the name.
    if (watched == FileNameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            NewBtnClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowDocumentReferences(TDictDoc &document)
{
    TDocumentReferences *dialog = nullptr;
    std::unique_ptr<TDocumentReferences> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    dialog->exec();
    // The way the dialog was closed does not matter, as changes are already in the document. True
    // means that a deletion was confirmed in a team document for a reference not marked as new.
    return dialog->ForceTeamSave();
}
