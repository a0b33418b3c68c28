/*
 * Runs the modal dialogs for requirement names, requirement keys and the removal of requirement
 * references. The two name dialogs share askName, which returns the typed text in Windows-1252 or
 * nothing when the dialog is not accepted. The removal dialog looks up the index of its target
 * document once, in its constructor, and on OK walks the requirement entries, filtering each
 * parent and child list through DeleteRefs. Parent lists are stored as plain bytes and are
 * unpacked to a block and packed again around that call, while child lists are changed in place.
 */
#include "codegen/codewindows/RequirementDialogs.h"

#include "app/documents/DocumentPaths.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

constexpr int kRequirementNameLength = 100;

QPushButton *dialogButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit *nameEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("NameEdit"));
    // The limit holds for text set by code as well as for typing, so a longer key passed to
    // askName is shown cut to 100 characters.
    edit->setMaxLength(kRequirementNameLength);
    return edit;
}

// OK (the default) and Cancel under the fields; Cancel closes and returns nothing.
void addOkCancel(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    // OK is left unconnected here because its action differs: the name dialogs just accept, while
    // the removal dialog does its work first.
    ok = dialogButton(dialog, "OKBtn", "OK");
    ok->setDefault(true);
    cancel = dialogButton(dialog, "CancelBtn", "Cancel");
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QRadioButton *radio(QWidget *parent, QVBoxLayout *layout, const char *name, const char *caption)
{
    // Radio buttons with the same parent exclude each other, so the parent has to be the group box
    // for each group to keep its own choice.
    auto *r = new QRadioButton(QString::fromLatin1(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    layout->addWidget(r);
    return r;
}

QCheckBox *checkBox(QWidget *parent, QVBoxLayout *layout, const char *name, const char *caption)
{
    auto *c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    layout->addWidget(c);
    return c;
}

QGroupBox *group(QWidget *parent, QVBoxLayout *outer, const char *name, const char *caption, QVBoxLayout *&inner)
{
    auto *g = new QGroupBox(QString::fromLatin1(caption), parent);
    g->setObjectName(QString::fromLatin1(name));
    // Building the layout on the box makes it the box's own layout. The caller's pointer is
    // overwritten, which lets the removal dialog reuse one variable for its three groups.
    inner = new QVBoxLayout(g);
    outer->addWidget(g);
    return g;
}

// A requirement keeps its parent list as the bytes of its Composition.
TypedBlock blockOfBytes(std::string_view bytes)
{
    // With no bytes, or when the allocation fails, the block goes back as constructed and nothing
    // is written to it.
    TypedBlock block;
    if (!bytes.empty() && AllocBlock(block, static_cast<std::int64_t>(bytes.size())))
        block.writeBytes(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

std::string bytesOfBlock(const TypedBlock &block)
{
    // A list that DeleteRefs has emptied is a null block and becomes an empty string, so
    // OKBtnClick skips that Composition on a later run.
    if (block.isNull())
        return {};
    // The size follows from the item count, so spare room at the end of the block is not stored.
    // The cap at the allocated size keeps the copy inside the block if the count claims more than
    // it holds.
    const std::int64_t size = std::min(entryrefs::ListBytes(entryrefs::Count(block, false), false),
                                       block.allocatedSize());
    return std::string(reinterpret_cast<const char *>(block.data()), static_cast<std::size_t>(size));
}

// Works for a dialog class that has a NameEdit and can be built from a parent alone. The
// unique_ptr owns the form, so it is destroyed on both return paths.
template <class Dialog>
std::optional<std::string> askName(const std::string &shown, QWidget *parent)
{
    Dialog *raw = nullptr;
    std::unique_ptr<Dialog> dialog(CreateDialogForm(raw, parent));
    dialog->NameEdit->setText(platform::fromCp1252(shown));
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // Accepting an empty field gives an empty string, which callers can tell apart from the
    // nullopt of a cancelled dialog.
    return platform::toCp1252(dialog->NameEdit->text());
}

} // namespace

// --- Requirement Entry and Requirement Key --------------------------------------------------------

TRqtEntryDlg::TRqtEntryDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RqtEntryDlg"));
    setWindowTitle(QStringLiteral("Requirement Entry"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Requirement Name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    NameEdit = nameEdit(this);
    layout->addWidget(NameEdit);
    addOkCancel(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 120);
}

TRqtKeyDlg::TRqtKeyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RqtKeyDlg"));
    setWindowTitle(QStringLiteral("Requirement Key"));
    auto *layout = new QVBoxLayout(this);
    NameEdit = nameEdit(this);
    layout->addWidget(NameEdit);
    addOkCancel(this, layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 100);
}

std::optional<std::string> AskRequirementEntryName(QWidget *parent)
{
    return askName<TRqtEntryDlg>(std::string(), parent);
}

std::optional<std::string> AskRequirementKey(const std::string &shown, QWidget *parent)
{
    return askName<TRqtKeyDlg>(shown, parent);
}

// --- Remove Requirement Reference -----------------------------------------------------------------

TRemoveRqtRefDlg::TRemoveRqtRefDlg(TDictDoc &requirements, RqtReferenceTarget target, QWidget *parent)
    : QDialog(parent), fRequirements(requirements), fDocument(std::move(target))
{
    setObjectName(QStringLiteral("RemoveRqtRefDlg"));
    setWindowTitle(QStringLiteral("Remove Requirement Reference"));
    auto *layout = new QVBoxLayout(this);
    QVBoxLayout *inner = nullptr;

    WhichGroupBox = group(this, layout, "WhichGroupBox", "Which Requirements", inner);
    SelectedRqtRadio = radio(WhichGroupBox, inner, "SelectedRqtRadio", "Selected Requirements");
    AllRqtRadio = radio(WhichGroupBox, inner, "AllRqtRadio", "All Requirements");
    SelectedRqtRadio->setChecked(true);

    TypeGroupBox = group(this, layout, "TypeGroupBox", "Reference Type", inner);
    ParentRefCheckBox = checkBox(TypeGroupBox, inner, "ParentRefCheckBox", "Parent Reference");
    ChildRefCheckBox = checkBox(TypeGroupBox, inner, "ChildRefCheckBox", "Child Reference");

    ObjectsGroupBox = group(this, layout, "ObjectsGroupBox", "References to Remove", inner);
    SelectedObjectRadio = radio(ObjectsGroupBox, inner, "SelectedObjectRadio", "Selected Objects");
    DiagramRadio = radio(ObjectsGroupBox, inner, "DiagramRadio", "This Diagram/Table");
    AllDiagramsRadio = radio(ObjectsGroupBox, inner, "AllDiagramsRadio", "All References To Document");
    SelectedObjectRadio->setChecked(true);

    addOkCancel(this, layout, OKBtn, CancelBtn);
    // The removal runs while the dialog is still open, since it reads the radio buttons and check
    // boxes; accept closes it afterwards.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });

    fTargetType = fDocument.targetType;
    // The number starts at 0, the value DeleteRefs takes as "not listed".
    std::int32_t number = 0;
    // Looked for as the list records it.
    std::string name = RecordedDocumentName(fDocument.fileName);
    std::string type;
    fRequirements.FindDocumentReference(number, name, type);
    // The clamp keeps the conversion to 16 bits from wrapping and turns a negative number into 0,
    // which matches nothing in DeleteRefs.
    fDocID = static_cast<std::int16_t>(std::clamp<std::int32_t>(number, 0, INT16_MAX));

    // A text window has no diagrams or objects: its references all go.
    ObjectsGroupBox->setVisible(fTargetType != RqtReferenceTarget::kTextWindow);
    if (fTargetType == RqtReferenceTarget::kStateTable) {
        // A table has no selected objects to name.
        DiagramRadio->setChecked(true);
        SelectedObjectRadio->hide();
    }
}

std::int32_t TRemoveRqtRefDlg::DeleteRefs(TypedBlock &list, int granularity, const std::string &objectName,
                                          const std::string &diagramTitle) const
{
    // No item of a well-formed list carries index 0: a document the requirement document does
    // not list matches nothing, even in a list that holds a damaged item.
    if (list.isNull() || fDocID == 0)
        return 0;
    // The document index is tested first at each granularity, so an equal title or name in another
    // document is not enough. Selected objects need both title and name to match.
    const auto matches = [&](const entryrefs::TargetRef &ref) {
        if (ref.DocRefID != fDocID)
            return false;
        if (granularity == kThisDiagram)
            return ref.TargetStr == diagramTitle;
        if (granularity == kSelectedObjects)
            return ref.TargetStr == diagramTitle && ref.Name == objectName;
        return true;
    };
    const std::int64_t count = entryrefs::Count(list, false);
    std::vector<entryrefs::TargetRef> kept;
    // List items are numbered from 1, unlike the kept vector, which is why the copy back below
    // writes kept[0] to item 1.
    for (std::int64_t i = 1; i <= count; ++i) {
        entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        if (!matches(ref))
            kept.push_back(std::move(ref));
    }
    // With 5 items of which 2 match, 3 are kept and 2 is returned. When nothing matches, the list
    // is left untouched and no new block is built.
    const auto removed = static_cast<std::int32_t>(count - static_cast<std::int64_t>(kept.size()));
    if (removed == 0)
        return 0;
    if (kept.empty()) {
        list.reset();
        return removed;
    }
    // The survivors go into a new list of exactly their number, in their old order, and that list
    // then replaces the old one.
    TypedBlock fresh = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), false);
    for (std::size_t i = 0; i < kept.size(); ++i)
        entryrefs::SetTargetRef(fresh, static_cast<std::int64_t>(i + 1), kept[i]);
    list = std::move(fresh);
    return removed;
}

// The text window test comes first because its radio group is hidden with SelectedObjectRadio
// still checked; reading the buttons alone would give kSelectedObjects.
int TRemoveRqtRefDlg::Granularity() const
{
    if (fTargetType == RqtReferenceTarget::kTextWindow || AllDiagramsRadio->isChecked())
        return kWholeDocument;
    if (DiagramRadio->isChecked())
        return kThisDiagram;
    return kSelectedObjects;
}

std::int32_t TRemoveRqtRefDlg::removeFrom(TypedBlock &list, int granularity) const
{
    if (granularity != kSelectedObjects)
        return DeleteRefs(list, granularity, std::string(), fDocument.title);
    // Each pass works on what the earlier ones left, so a reference is counted once even if an
    // object name occurs twice in the selection. With no selected objects nothing is removed.
    std::int32_t removed = 0;
    for (const std::string &object : fDocument.selectedObjects)
        removed += DeleteRefs(list, granularity, object, fDocument.title);
    return removed;
}

void TRemoveRqtRefDlg::OKBtnClick()
{
    // Typed edits of the loaded requirement are kept before its references change under them.
    if (fRequirements.EntryEditPending)
        DoEntryCommand(fRequirements, kEntrySaveCommand);

    const int granularity = Granularity();
    const bool selectedOnly = SelectedRqtRadio->isChecked();
    const bool parents = ParentRefCheckBox->isChecked();
    const bool children = ChildRefCheckBox->isChecked();
    std::int32_t modified = 0;
    std::int32_t removed = 0;
    // IDs are collected during the walk and marked after it, so MarkEntryChanged does not run
    // while BinaryEach is still going through the entries.
    std::vector<std::int32_t> changed;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (fRequirements.BinaryEach(walk, fRequirements.fState.StartID, entry)) {
        // A SelectionID of 0 marks an entry that is not selected.
        if (selectedOnly && entry->SelectionID == 0)
            continue;
        std::int32_t fromThis = 0;
        if (parents && !entry->Composition.empty()) {
            TypedBlock parentList = blockOfBytes(entry->Composition);
            const std::int32_t gone = removeFrom(parentList, granularity);
            // Composition is written back only if something went, so an unaffected entry keeps its
            // exact bytes.
            if (gone > 0)
                entry->Composition = bytesOfBlock(parentList);
            fromThis += gone;
        }
        if (children)
            fromThis += removeFrom(entry->References, granularity);
        // A requirement counts once however many references it loses: 2 parent and 1 child
        // references gone add 1 to modified and 3 to removed.
        if (fromThis > 0) {
            ++modified;
            removed += fromThis;
            changed.push_back(entry->ID);
        }
    }
    for (std::int32_t id : changed)
        fRequirements.MarkEntryChanged(id);

    // The form is cleared after the removal because it may show an entry whose lists have just
    // changed. Pending edits were saved at the start, before the walk.
    ClearEntryForm(fRequirements);
    fRequirements.BumpChangeCount();
    CustomMessage = "Modified Requirements: " + std::to_string(modified)
                    + "\r\rRemoved References: " + std::to_string(removed);
    LastError = kCustomMessage;
    ShowLastInfo();
}

void ShowRemoveRqtRefDialog(TDictDoc &requirements, const RqtReferenceTarget &target, QWidget *parent)
{
    TRemoveRqtRefDlg *raw = nullptr;
    // The dialog keeps a reference to the requirement document, which must therefore outlive it;
    // the modal exec and the local unique_ptr end that use before this function returns.
    std::unique_ptr<TRemoveRqtRefDlg> dialog(CreateDialogForm(raw, requirements, target, parent));
    dialog->exec();
}
