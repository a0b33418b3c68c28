/*
 * Runs the "State Properties" dialog of an activity diagram state. The constructor fills the
 * controls from the command's Old values and the state's picture, the click handlers collect
 * choices in the command's New values, and OKBtnClick copies these to the state. Pictures take
 * another path: they go into the state as soon as they are chosen, and done puts the opening
 * picture back unless the command was marked as changed. The table of kinds ties each button to a
 * state type by position, so the buttons, the checks and the stored type all rest on its order.
 */
#include "statemodel/properties/ActivityDialogs.h"
#include "platform/FilePath.h"

#include "app/clipboard/TClipboardForm.h"
#include "app/services/ToolWindowServices.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/properties/TExtChildDgmDlg.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/states/TState.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr std::int16_t kProcessEntry = 9;
constexpr std::int16_t kObjectInstanceEntry = 30;
constexpr std::int16_t kOtherDocumentExplosion = 11;

// Each suffix offered here needs a format in LoadInteractionPicture, or the chosen file comes back
// as a null image and is ignored.
const char *const kPictureFilter = "Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg";

// A state without a picture gives a null image. Its height is 0, which is how the constructor
// tells a picture from a reference.
QImage pictureOf(const TState &state)
{
    return state.fPicture ? state.fPicture->image() : QImage();
}

// The state owns its bitmap, so the previous one is destroyed here. A null image still installs a
// TMyBitmap, so a set fPicture pointer alone does not mean that there is a picture to show.
void givePicture(TState &state, const QImage &image)
{
    state.fPicture = std::make_unique<TMyBitmap>(image);
}

} // namespace

// An index into this table is also an index into TypeRadios, so both must keep the same length.
// Changing the order moves the buttons but not the stored state types.
const std::array<ActivityKind, 13> &ActivityKinds()
{
    static const std::array<ActivityKind, 13> kinds{{
        {"Initial", kInitialState},
        {"Final", kFinalState},
        {"Activity", kActivityState},
        {"Synchronization --", kSynchronizationState},
        {"Decision", kDecisionState},
        {"Send", kSendState},
        {"Receive", kReceiveState},
        {"Object", kObjectInstanceState},
        {"Time Signal", kTimeSignalState},
        {"Flow Final", kFlowFinalState},
        {"Expansion Region", kExpansionRegionState},
        {"Synchronization |", kSynchronizationVerticalState},
        {"Interaction", kInteractionState},
    }};
    return kinds;
}

std::int16_t ActivityEntryType(std::int16_t stateType)
{
    if (stateType == kActivityState)
        return kProcessEntry;
    if (stateType == kObjectInstanceState)
        return kObjectInstanceEntry;
    return 0;
}

QImage LoadInteractionPicture(const platform::FilePath &path)
{
    const QString file = path.toQString();
    const QString suffix = QFileInfo(file).suffix().toLower();
    // "PLAN.JPG" is lowered to "jpg" and loads as JPG, while "plan.jpeg" matches no entry and
    // gives a null image.
    const char *format = suffix == QStringLiteral("bmp")   ? "BMP"
                         : suffix == QStringLiteral("gif") ? "GIF"
                         : suffix == QStringLiteral("jpg") ? "JPG"
                                                           : nullptr;
    if (!format)
        return {};
    QImage image;
    if (!image.load(file, format))
        return {};
    // Format_RGB32 has no alpha channel, so the transparency of a GIF is dropped and every loaded
    // picture has the same pixel layout.
    return image.convertToFormat(QImage::Format_RGB32);
}

TActivityStateAttributes::TActivityStateAttributes(QWidget *parent)
    : TSTDNameDialog("ActivityStateAttributes", QStringLiteral("State Properties"), true, parent)
{
    auto *types = new QGroupBox(QStringLiteral("Type"));
    auto *grid = new QGridLayout(types);
    const auto &kinds = ActivityKinds();
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        auto *radio = new QRadioButton(QString::fromLatin1(kinds[n].caption));
        // The object name carries the state type, not the position in the table.
        radio->setObjectName(QStringLiteral("TypeRadio%1").arg(kinds[n].stateType));
        // The buttons fill columns of seven from the top: n = 8 (Time Signal) lands in row 1 of
        // column 1, and the thirteen kinds make columns of seven and six.
        grid->addWidget(radio, static_cast<int>(n % 7), static_cast<int>(n / 7));
        TypeRadios[n] = radio;
    }
    Body()->addWidget(types);
    InteractionGroup = new QGroupBox(QStringLiteral("Interaction Type"));
    auto *row = new QHBoxLayout(InteractionGroup);
    row->addWidget(
        InteractionRefRadio = MakeNamedControl<QRadioButton>("InteractionRefRadio", QStringLiteral("Reference")));
    row->addWidget(
        InteractionImageRadio = MakeNamedControl<QRadioButton>("InteractionImageRadio", QStringLiteral("Image")));
    row->addWidget(
        InteractionSelectBtn = MakeNamedControl<QPushButton>("InteractionSelectBtn", QStringLiteral("Select")));
    Body()->addWidget(InteractionGroup);
    AddButtons();

    auto *state = dynamic_cast<TState *>(fShape);
    if (fCommand && state) {
        fOpeningPicture = pictureOf(*state);
        for (std::size_t n = 0; n < kinds.size(); ++n)
            TypeRadios[n]->setChecked(kinds[n].stateType == fCommand->Old.StateType);
        (fOpeningPicture.height() != 0 ? InteractionImageRadio : InteractionRefRadio)->setChecked(true);
    }
    // The signals are connected after the opening values are set, so filling the dialog runs no
    // handler. A change of kind emits toggled for the button that loses the check and for the one
    // that gains it; the handler recomputes everything from the checked button, so the second run
    // repeats the first.
    for (QRadioButton *radio : TypeRadios)
        connect(radio, &QRadioButton::toggled, this, &TActivityStateAttributes::TypeRadioButtonClick);
    connect(InteractionRefRadio, &QRadioButton::clicked, this, &TActivityStateAttributes::InteractionRefRadioClick);
    // Image shares the handler of the Select button, so clicking it asks for a picture at once.
    // Clicking Reference just clears the picture, and the diagram is then chosen with Select.
    connect(InteractionImageRadio, &QRadioButton::clicked, this, &TActivityStateAttributes::InteractionSelectBtnClick);
    connect(InteractionSelectBtn, &QPushButton::clicked, this, &TActivityStateAttributes::InteractionSelectBtnClick);
    // The names open without a kind flag, then TypeRadioButtonClick refills them for the checked
    // kind and shows or hides the interaction group.
    OpenNames(0);
    TypeRadioButtonClick();
    fSetUp = true;
}

std::int16_t TActivityStateAttributes::checkedKind() const
{
    const auto &kinds = ActivityKinds();
    for (std::size_t n = 0; n < kinds.size(); ++n)
        if (TypeRadios[n]->isChecked())
            return kinds[n].stateType;
    // A kind of another method checks none of them and stays.
    return fCommand ? fCommand->Old.StateType : std::int16_t(0);
}

void TActivityStateAttributes::TypeRadioButtonClick()
{
    const std::int16_t kind = checkedKind();
    InteractionGroup->setVisible(kind == kInteractionState);
    if (!fCommand)
        return;
    fCommand->New.StateType = kind;
    const std::int16_t entry = ActivityEntryType(kind);
    // An entry type of 0 is passed on as 0 and not turned into a flag. Activity gives 9 and so
    // ObjectKindFlag(9), while Decision gives 0.
    FillNames(entry == 0 ? 0 : ObjectKindFlag(entry));
}

void TActivityStateAttributes::InteractionRefRadioClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fSetUp || !state)
        return;
    givePicture(*state, QImage());
    fPictureChanged = true;
}

void TActivityStateAttributes::InteractionSelectBtnClick()
{
    if (!fSetUp || !fCommand)
        return;
    if (InteractionRefRadio->isChecked())
        chooseReference();
    else if (InteractionImageRadio->isChecked())
        choosePicture();
}

void TActivityStateAttributes::chooseReference()
{
    TSTDAttrCmd &c = *fCommand;
    // Old takes over the current reference, so a second Select starts the chooser at the diagram
    // picked last.
    c.Old.FileName = c.New.FileName;
    c.Old.Key = c.New.Key;
    c.Old.FileType = c.New.FileType;
    TExtChildDgmDlg *dialog = nullptr;
    CreateDialogForm(dialog, this);
    dialog->Init("DGMS", &c.fStateDoc, c.Old.FileName, c.Old.Key);
    if (RunSTDDialog(*dialog) == 1) {
        c.New.FileName = dialog->NewFileName;
        c.New.Key = dialog->NewKey;
        c.New.FileType = dialog->NewFileType;
        c.New.ExplosionType = kOtherDocumentExplosion;
    }
    delete dialog;
}

void TActivityStateAttributes::choosePicture()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!state)
        return;
    CustomMessage = std::string("SELECT IMAGE") + MessageSeparator
                    + "Click YES to select an image file from disk, NO to use an image from the clipboard or CANCEL.";
    bool yes = false, cancel = false;
    // Neither flag set means NO, which leads past the file branch to the clipboard.
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return;
    if (yes) {
        const platform::FilePath path = ChooseOpenFile(platform::FilePath(), kPictureFilter);
        if (path.empty())
            return;
        // Read first: a file that cannot be read leaves the state's picture as it was.
        const QImage image = LoadInteractionPicture(path);
        if (image.isNull())
            return;
        givePicture(*state, image);
        fPictureChanged = true;
        return;
    }
    auto *clipboard = qobject_cast<TClipboardForm *>(MakeToolWindow(ToolWindowKind::Clipboard));
    const QImage held = clipboard ? clipboard->Picture().picture() : QImage();
    if (held.isNull()) {
        CustomMessage = std::string("NO IMAGE IN CLIPBOARD") + MessageSeparator
                        + "First select a portion of a diagram or the entire diagram with the SELECT ALL command, "
                          "then copy it into the clipboard with the COPY command.";
        // LastError is set just for this message and cleared afterwards, so that it does not
        // linger as a pending error.
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The deep copy keeps the state's pixels independent of the image held by the clipboard
    // window.
    givePicture(*state, held.copy());
    fPictureChanged = true;
}

void TActivityStateAttributes::done(int result)
{
    // A dialog that changed nothing gives the state back the picture it opened with.
    auto *state = dynamic_cast<TState *>(fShape);
    // Changed must be set before this point for a new picture to stay. OKBtnClick sets it unless
    // the rename was cancelled.
    if (fPictureChanged && state && fCommand && !fCommand->Changed)
        givePicture(*state, fOpeningPicture);
    QDialog::done(result);
}

void TActivityStateAttributes::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    c.New.StateType = checkedKind();
    // A state that was unnamed and now draws its name beside the symbol gets the name's place.
    if (fBlankDisplayName && (IsTerminatorStateType(c.New.StateType) || c.New.StateType == kActorState)) {
        if (c.fStateDoc.CenterJustifyNames)
            state->fNameOffset = SPoint{0, 28};
        else
            state->fNameOffset.X = 20;
    }
    // CheckNames runs before the names and the type reach the state. If it reports a cancelled
    // rename, Changed is not set here and the block below is skipped.
    const int scope = c.CheckNames();
    if (scope != kRenameCancelled) {
        state->SetEntryName(c.New.EntryName);
        state->SetDisplayName(c.New.DisplayName);
        state->SetFileName(c.New.FileName);
        state->SetKey(c.New.Key);
        state->fExplosionType = c.New.ExplosionType;
        state->SetFileType(c.New.FileType);
        state->fStateType = c.New.StateType;
        // The picture is not kept for undo.
        if (c.New.StateType == kInteractionState)
            c.fCanUndo = false;
        // The entry type follows the kind just when the kind changes, so a state that keeps its
        // kind keeps its entry type too. Turning a Decision into an Activity sets it to 9 and
        // reattaches the state's lines.
        if (c.New.StateType != c.Old.StateType) {
            c.New.EntryType = ActivityEntryType(c.New.StateType);
            state->fEntryType = c.New.EntryType;
            c.New.Extent = state->fExtentRect;
            c.ReattachLinesOfNode(*state, false, true);
        }
        c.Changed = true;
        c.SyncDictionaryEntry();
        if (scope == kRenameGlobally)
            c.RenameSameNamedShapes();
    }
    // The extent is computed again after names and type are in place, and New records the final
    // result.
    state->CalcExtent();
    c.New.Extent = state->fExtentRect;
}
