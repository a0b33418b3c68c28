/*
 * Puts up the property dialogs for states and transitions and writes what the user typed into the
 * shape behind them. The base dialog takes its command and shape from the global CurrentAttrCmd as
 * it is constructed, so that pointer must be set first; a derived constructor then adds its
 * controls to Body(), calls AddButtons and ends with OpenNames. Values are shown from the
 * command's Old record. On OK they are gathered into New, in most of these dialogs checked with
 * CheckNames, and then set on the shape, after which Changed is raised. The factory at the end
 * picks the dialog class for a kind of diagram.
 */
#include "statemodel/properties/StateAttributeDialogs.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/core/DocumentHelpers.h"
#include "diagram/properties/DialogNameLists.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/properties/ActivityDialogs.h"
#include "statemodel/properties/BusinessProcessDialogs.h"
#include "statemodel/properties/CausalLoopDialogs.h"
#include "statemodel/properties/FlowChartDialogs.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/properties/UseCaseDialogs.h"
#include "statemodel/properties/TPertChartPropDlg.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The edit boxes apply these limits to characters as typed, while cut() applies its limit to the
// bytes of the converted std::string.
constexpr int kMaxTypedName = 255;
constexpr int kMaxDisplayName = 225;
constexpr int kMaxActionName = 225;
constexpr int kMaxTerminationName = 100;
constexpr int kMaxSectionName = 40;
constexpr int kConcurrencySectionCount = 10;

// The row order is the state type less one: row 0 is type 1, row 6 is type 7. Moving an entry
// would change the type that a chosen row writes to the state.
const char *const kHarelKinds[] = {"Initial", "Standard",          "Final", "Aggregate", "Complex Transition",
                                   "History", "Stubbed Transition"};

// The row number is what LineHeadToListIndex and ListIndexToLineHead trade in, so the order of the
// three rows matters. The list has no parent yet; the layout it is added to gives it one.
QListWidget *headList(const char *name, const char *const (&rows)[3])
{
    auto *list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    for (const char *row : rows)
        list->addItem(QString::fromLatin1(row));
    list->setFixedHeight(60);
    return list;
}

// The "Line Style" group: the heads at the line's left and right ends.
QGroupBox *lineStyleGroup(QListWidget *&left, QListWidget *&right)
{
    // The two lists mirror each other: row 0 has no head, row 1 a single head and row 2 a double
    // one. That lets one pair of conversions serve both ends. The pointers passed by reference are
    // set while the rows are laid out.
    static const char *const leftRows[3] = {"---------", "<-------", "<<-----"};
    static const char *const rightRows[3] = {"---------", "-------->", "------>>"};
    auto *group = new QGroupBox(QStringLiteral("Line Style"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(left = headList("LeftListBox", leftRows));
    row->addWidget(right = headList("RightListBox", rightRows));
    return group;
}

// The reverse of what the OK handlers do: there ListIndexToLineHead turns the rows back into
// heads, and SetNodeHeads takes them in this same left, right order.
void showHeads(const TTransition &line, QListWidget *left, QListWidget *right)
{
    std::int16_t l = 1, r = 1;
    line.GetNodeHeads(l, r);
    left->setCurrentRow(LineHeadToListIndex(l));
    right->setCurrentRow(LineHeadToListIndex(r));
}

// Works on its own copy and leaves a text of exactly the limit alone: with a limit of 40, 40 bytes
// pass unchanged and 41 lose the last one.
std::string cut(std::string text, std::size_t most)
{
    if (text.size() > most)
        text.resize(most);
    return text;
}

// Narrowed to 16 bits, so the rectangle's width has to fit in that. A rectangle from 20 to 95
// gives 75.
std::int16_t widthOf(const SRect &r)
{
    return static_cast<std::int16_t>(r.Right - r.Left);
}

QLineEdit *namedEdit(const char *name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// The skeleton ---------------------------------------------------------------------------------------------

TSTDNameDialog::TSTDNameDialog(const char *name, const QString &caption, bool withDisplayName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    // The cast gives null when there is no current command or it is of another class. The dialog
    // is still built then, which is why the methods test fCommand before using it.
    fCommand = dynamic_cast<TSTDAttrCmd *>(CurrentAttrCmd);
    fShape = fCommand ? fCommand->fShape : nullptr;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    EntryName = new QComboBox;
    EntryName->setObjectName(withDisplayName ? QStringLiteral("EntryName") : QStringLiteral("NameEdit"));
    EntryName->setEditable(true);
    // Without this, pressing Enter in an editable combo box would add the typed text to its list
    // of entries.
    EntryName->setInsertPolicy(QComboBox::NoInsert);
    EntryName->setMinimumWidth(260);
    EntryName->lineEdit()->setMaxLength(kMaxTypedName);
    nameRow->addWidget(EntryName, 1);
    nameRow->addWidget(DDSpeedButton = MakeNamedControl<QPushButton>("DDSpeedButton", QStringLiteral("...")));
    DDSpeedButton->setToolTip(QStringLiteral("Pick a dictionary entry"));
    form->addRow(QStringLiteral("Name:"), nameRow);
    form->addRow(QString(), CleanedNameNote = MakeCleanedNameNote(EntryName->lineEdit()));
    if (withDisplayName) {
        DisplayName = namedEdit("DisplayName", kMaxDisplayName);
        form->addRow(QStringLiteral("Displayed As:"), DisplayName);
        // The filter tells typing in this box from text set by code; EntryNameChange stops copying
        // the name once the user has typed here.
        DisplayName->installEventFilter(this);
        connect(EntryName, &QComboBox::editTextChanged, this, &TSTDNameDialog::EntryNameChange);
    }
    layout->addLayout(form);
    // An empty layout held open between the name rows and the buttons. Derived constructors fill
    // it through Body(), so their controls stay above the OK row.
    fBody = new QVBoxLayout;
    layout->addLayout(fBody);
    EntryName->lineEdit()->installEventFilter(this);
    connect(DDSpeedButton, &QPushButton::clicked, this, &TSTDNameDialog::DDSpeedButtonClick);
}

// Needs the QVBoxLayout made by the constructor, as the cast is unchecked. OKBtn is set here, so
// code that touches the button has to run after this call.
void TSTDNameDialog::AddButtons()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    // OK is disabled only for a protected document. With no command it stays enabled, and the OK
    // handlers then return without doing anything.
    OKBtn->setEnabled(!(fCommand && fCommand->fMultiDoc && fCommand->fMultiDoc->Protected));
    // accept() follows even when OKBtnClick returns early, as after a cancelled rename. An
    // accepted dialog therefore doesn't prove that the shape was changed; the command's Changed
    // flag is raised only once values have been set.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Sees keys before the edit boxes do. Return and Enter in the name box are handled here and
// swallowed, for if they went on to QDialog they could press the default button and run the OK
// handler a second time. With OK disabled they are swallowed too and have no effect.
bool TSTDNameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == DisplayName) {
            // Any key press counts, even one that alters no text, and the event still goes on to
            // the box.
            fFirstTimeEdit = false;
        } else if (watched == EntryName->lineEdit() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter takes the dialog's values, as OK does, only while OK may be pressed.
            if (OKBtn && OKBtn->isEnabled()) {
                OKBtnClick();
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSTDNameDialog::FillNames(std::uint32_t kindMask)
{
    FillEntryNameBox(EntryName, kindMask);
}

// Comes last in the constructors, when the name box and the displayed name can be filled together.
// The kind mask chooses which entry names the list offers. The blank flag is taken from the old
// displayed name, so anything that changes Old.DisplayName has to be done before this call.
void TSTDNameDialog::OpenNames(std::uint32_t kindMask)
{
    if (!fCommand)
        return;
    EnableDictionaryButton(DDSpeedButton, fCommand->fMultiDoc);
    const STDShapeValues &old = fCommand->Old;
    fFirstTimeEdit = true;
    fBlankDisplayName = old.DisplayName.empty();
    if (DisplayName) {
        fSettingDisplayName = true;
        DisplayName->setText(ToDisplay(old.DisplayName));
        fSettingDisplayName = false;
    }
    // Filled before the shape's name is shown, since adding rows to an empty combo box can make
    // the first row current and replace the text in the box.
    FillNames(kindMask);
    // The shape's own name opens the box; it is not a change the displayed name follows.
    ShowEntryName(old.EntryName);
}

// setEditText signals the change at once, which would run EntryNameChange and overwrite the
// displayed name. Lowering the blank flag for the length of the call prevents that, and restoring
// it lets later typing be followed again.
void TSTDNameDialog::ShowEntryName(const std::string &name)
{
    const bool blank = fBlankDisplayName;
    fBlankDisplayName = false;
    EntryName->setEditText(ToDisplay(name));
    fBlankDisplayName = blank;
}

// The displayed name follows the entry name only if it was blank when the dialog opened and no key
// has been pressed in its box since. It is worked out afresh from the whole current name at each
// change, so picking a row from the list updates it as typing does.
void TSTDNameDialog::EntryNameChange()
{
    if (!DisplayName || !fBlankDisplayName || !fFirstTimeEdit)
        return;
    fSettingDisplayName = true;
    DisplayName->setText(ToDisplay(DisplayNameOf(FromDisplay(EntryName->currentText()))));
    fSettingDisplayName = false;
}

void TSTDNameDialog::DDSpeedButtonClick()
{
    std::string name;
    if (!PickDictionaryEntry(name))
        return;
    // 200 is below the limits of both boxes, 255 for the name and 225 for the displayed name, so
    // the same text can go into either.
    name = cut(name, 200);
    ShowEntryName(name);
    // ShowEntryName keeps the displayed name from following, so it is set here directly. A picked
    // entry thus replaces a displayed name that was not blank as well.
    if (DisplayName) {
        fSettingDisplayName = true;
        DisplayName->setText(ToDisplay(name));
        fSettingDisplayName = false;
    }
}

// The box limits characters, but converted text may take more bytes than it has characters, so the
// length is cut again here. Cleaning is left to the caller because graph transitions keep their
// label as typed.
std::string TSTDNameDialog::TypedEntryName(bool clean) const
{
    std::string name = cut(FromDisplay(EntryName->currentText()), kMaxTypedName);
    if (clean)
        CleanName(name);
    return name;
}

std::string TSTDNameDialog::TypedDisplayName() const
{
    return DisplayName ? cut(FromDisplay(DisplayName->text()), kMaxTypedName) : std::string();
}

// State Properties -----------------------------------------------------------------------------------------

TStateAttributes::TStateAttributes(QWidget *parent) : TStateAttributes("StateAttributes", parent)
{
    // The two-argument constructor only builds the controls. Filling them, adding the buttons and
    // opening the names are left to this one, so that THarelStateAttributes can add its type list
    // before it does the same.
    ReadActions();
    AddButtons();
    OpenNames(ObjectKindFlag(kStateType));
}

TStateAttributes::TStateAttributes(const char *name, QWidget *parent)
    : TSTDNameDialog(name, QStringLiteral("State Properties"), true, parent)
{
    // Null when the shape is not a TState, in which case the OK handler leaves everything as it
    // was.
    fState = dynamic_cast<TState *>(fShape);
    auto *form = new QFormLayout;
    ActionNameTitle = new QLabel(QStringLiteral("Actions:"));
    ActionNameTitle->setObjectName(QStringLiteral("ActionNameTitle"));
    ActionName = namedEdit("ActionName", kMaxActionName);
    form->addRow(ActionNameTitle, ActionName);
    Body()->addLayout(form);
    Body()->addWidget(LeftJustifyCheckBox = MakeNamedControl<QCheckBox>("LeftJustifyCheckBox",
                                                                        QStringLiteral("Left Justify Actions")));
}

void TStateAttributes::ReadActions()
{
    if (!fCommand)
        return;
    ActionName->setText(ToDisplay(fCommand->Old.ActionName));
    LeftJustifyCheckBox->setChecked(fCommand->Old.LeftJustify);
}

// Fills New and leaves the state untouched, so a rename can still be refused afterwards. fCommand
// is not tested here; callers must have done that.
void TStateAttributes::TakeActions()
{
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    // Actions are free text: typed as they are drawn.
    c.New.ActionName = FromDisplay(ActionName->text());
    c.New.LeftJustify = LeftJustifyCheckBox->isChecked();
}

// The order matters: New is filled, CheckNames decides how far a rename reaches, and only then is
// the state changed. On kRenameCancelled the state keeps its old values although New already holds
// the typed ones.
void TStateAttributes::OKBtnClick()
{
    if (!fCommand || !fState)
        return;
    TSTDAttrCmd &c = *fCommand;
    TakeActions();
    const int scope = c.CheckNames();
    if (scope == kRenameCancelled)
        return;
    c.MarkRenamed();
    fState->SetEntryName(c.New.EntryName);
    fState->SetDisplayName(c.New.DisplayName);
    fState->SetActionName(c.New.ActionName);
    fState->fLeftJustifyActions = c.New.LeftJustify;
    c.Changed = true;
    c.SyncDictionaryEntry();
    // Runs last, when the state and its dictionary entry have been given the new name.
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
}

// Harel states ---------------------------------------------------------------------------------------------

THarelStateAttributes::THarelStateAttributes(QWidget *parent) : TStateAttributes("HarelStateAttributes", parent)
{
    auto *row = new QHBoxLayout;
    TypeListBox = new QListWidget;
    TypeListBox->setObjectName(QStringLiteral("TypeListBox"));
    for (const char *kind : kHarelKinds)
        TypeListBox->addItem(QString::fromLatin1(kind));
    TypeListBox->setFixedHeight(130);
    row->addWidget(TypeListBox, 1);
    row->addWidget(ConcurrencyBtn = MakeNamedControl<QPushButton>("ConcurrencyBtn", QStringLiteral("Concurrency")), 0,
                   Qt::AlignTop);
    Body()->addLayout(row);
    connect(ConcurrencyBtn, &QPushButton::clicked, this, &THarelStateAttributes::ConcurrencyBtnClick);
    ReadActions();
    AddButtons();
    if (fCommand) {
        // Type 4 selects row 3, "Aggregate"; type 9 gives -1, which leaves the list without a
        // current row. The OK handler reverses this with row + 1.
        const std::int16_t type = fCommand->Old.StateType;
        // A type from another method shows no row.
        TypeListBox->setCurrentRow(type >= 1 && type <= 7 ? type - 1 : -1);
    }
    OpenNames(ObjectKindFlag(kStateType));
}

void THarelStateAttributes::ConcurrencyBtnClick()
{
    if (fCommand && ShowConcurrentSections(*fCommand, QStringLiteral("Concurrent Sections")))
        CancelBtn->hide(); // the sections are in the state already
    OKBtn->setFocus();
}

void THarelStateAttributes::OKBtnClick()
{
    if (!fCommand || !fState)
        return;
    TSTDAttrCmd &c = *fCommand;
    TakeActions();
    // Without a row chosen the state keeps the type it has.
    const int row = TypeListBox->currentRow();
    c.New.StateType = row >= 0 && row < 7 ? static_cast<std::int16_t>(row + 1) : c.Old.StateType;
    const int scope = c.CheckNames();
    if (scope == kRenameCancelled)
        return; // nothing of the dialog is taken, the dictionary included
    c.MarkRenamed();
    fState->SetEntryName(c.New.EntryName);
    fState->SetDisplayName(c.New.DisplayName);
    fState->SetActionName(c.New.ActionName);
    fState->fLeftJustifyActions = c.New.LeftJustify;
    // Set before ReInitExtent, which is passed only a height and a width and so has to learn the
    // new kind from the state itself.
    fState->fStateType = c.New.StateType;
    // The exception works one way: standard to aggregate keeps the extent, aggregate to standard
    // resets it. With the type unchanged, neither the size nor the lines are touched here.
    if (c.New.StateType != c.Old.StateType) {
        // A standard state that becomes an aggregate keeps its size; any other change takes the
        // default size of its new kind.
        if (!(c.Old.StateType == kStandardState && c.New.StateType == kAggregateState)) {
            fState->ReInitExtent(c.fStateDoc.Rec.StateHeight, c.fStateDoc.Rec.StateWidth);
            c.New.Extent = fState->fExtentRect;
        }
        // Done for any change of type, including the one that keeps its size.
        c.ReattachLinesOfNode(*fState, false, true);
    }
    c.Changed = true;
    // Tests the type just set, not the old one: a final state turned into a standard one is
    // synced, and a standard one turned final is not. A global rename below does not depend on the
    // type.
    if (fState->fStateType == kStandardState || fState->fStateType == kAggregateState)
        c.SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
    // The names may have changed the space the state needs, so the extent is worked out once more
    // and New.Extent, perhaps stored above already, is taken again from the result.
    fState->CalcExtent();
    c.New.Extent = fState->fExtentRect;
}

// Concurrent Sections --------------------------------------------------------------------------------------

TConcurrentSections::TConcurrentSections(TState &state, QWidget *parent) : QDialog(parent), fState(state)
{
    setObjectName(QStringLiteral("ConcurrentSections"));
    setWindowTitle(QStringLiteral("Concurrent Sections"));
    // The state has its table of sections from here on, even when the dialog is cancelled.
    fState.CreateConcurrencySections();
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Sections count from 1 in the state and from 0 in the array: Section[0] is named "Section1"
    // and shows SectionName(1).
    for (int n = 0; n < kConcurrencySectionCount; ++n) {
        const QByteArray name = "Section" + QByteArray::number(n + 1);
        Section[n] = namedEdit(name.constData(), kMaxSectionName);
        Section[n]->setText(ToDisplay(fState.SectionName(n + 1)));
        form->addRow(QStringLiteral("Section %1:").arg(n + 1), Section[n]);
    }
    layout->addLayout(form);
    QPushButton *ok = nullptr, *cancel = nullptr;
    AddOkCancelButtonRow(*this, *layout, ok, cancel);
    connect(ok, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces the names only: the position passed for a section is the one it already has. An emptied
// box is passed on as an empty name. The resize waits until the ten names are in, so it runs once
// on the finished table.
void TConcurrentSections::OKBtnClick()
{
    for (int n = 0; n < kConcurrencySectionCount; ++n)
        SetConcurrencySection(fState.fConcurrency, n + 1, cut(FromDisplay(Section[n]->text()), kMaxSectionName),
                              fState.SectionPosition(n + 1));
    fState.ResizeConcurrencySections();
}

// Returns true only when the dialog was accepted; a shape that is not a state and a cancelled
// dialog both give false. The caption replaces the title set by the constructor, and the dialog is
// deleted here after it has run.
bool ShowConcurrentSections(TSTDAttrCmd &command, const QString &caption)
{
    auto *state = dynamic_cast<TState *>(command.fShape);
    if (!state)
        return false;
    TConcurrentSections *dialog = nullptr;
    CreateDialogForm(dialog, *state);
    dialog->setWindowTitle(caption);
    const bool ok = RunSTDDialog(*dialog) == 1;
    delete dialog;
    return ok;
}

// State transition graph states ----------------------------------------------------------------------------

TSTGStateAttributes::TSTGStateAttributes(QWidget *parent)
    : TSTDNameDialog("STGStateAttributes", QStringLiteral("State Properties"), true, parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(IconBtn = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon")));
    row->addWidget(TypeBtn = MakeNamedControl<QPushButton>("TypeBtn", QStringLiteral("Type")));
    row->addStretch(1);
    Body()->addLayout(row);
    connect(IconBtn, &QPushButton::clicked, this, &TSTGStateAttributes::IconBtnClick);
    connect(TypeBtn, &QPushButton::clicked, this, &TSTGStateAttributes::TypeBtnClick);
    AddButtons();
    // The list starts with names of the old entry type. The Type button changes New.EntryType and
    // refills the list from that.
    OpenNames(fCommand ? ObjectKindFlag(fCommand->Old.EntryType) : 0);
}

// The chosen type stays in New until OK sets it on the state. Asking again starts from the last
// choice, not from the type the state had at first.
void TSTGStateAttributes::TypeBtnClick()
{
    if (!fCommand)
        return;
    fCommand->New.EntryType = AskDictionaryType(fCommand->New.EntryType);
    FillNames(ObjectKindFlag(fCommand->New.EntryType));
}

// The icon does not wait for OK: EditIcon works on the shape, and New is then brought into line
// with what the shape holds.
void TSTGStateAttributes::IconBtnClick()
{
    if (!fCommand || !fShape)
        return;
    fCommand->EditIcon(true);
    fCommand->New.IconNumber = fShape->fIconNum;
    fCommand->New.LargeIcon = fShape->fIsLargeIcon;
}

void TSTGStateAttributes::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    const int scope = c.CheckNames();
    if (scope == kRenameCancelled)
        return;
    state->SetEntryName(c.New.EntryName);
    state->SetDisplayName(c.New.DisplayName);
    state->fEntryType = c.New.EntryType;
    // The extent is recalculated after names and type are set, and the lines are reattached only
    // after that, so that they meet the node at its new bounds.
    state->CalcExtent();
    c.New.Extent = state->fExtentRect;
    c.New.IconNumber = state->fIconNum;
    c.New.LargeIcon = state->fIsLargeIcon;
    ReattachAllNodeLines(c, false);
    c.Changed = true;
    c.SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
}

// Transition Properties ------------------------------------------------------------------------------------

TTransitionAttributes::TTransitionAttributes(QWidget *parent)
    : TSTDNameDialog("TransitionAttributes", QStringLiteral("Transition Properties"), true, parent)
{
    fTransition = dynamic_cast<TTransition *>(fShape);
    auto *form = new QFormLayout;
    ActionNameTitle = new QLabel(QStringLiteral("Actions:"));
    ActionNameTitle->setObjectName(QStringLiteral("ActionNameTitle"));
    ActionName = namedEdit("ActionName", kMaxActionName);
    form->addRow(ActionNameTitle, ActionName);
    TerminationName = namedEdit("TerminationName", kMaxTerminationName);
    form->addRow(QStringLiteral("Termination:"), TerminationName);
    Body()->addLayout(form);
    Body()->addWidget(LeftJustifyCheckBox = MakeNamedControl<QCheckBox>("LeftJustifyCheckBox",
                                                                        QStringLiteral("Left Justify Actions")));
    Body()->addWidget(lineStyleGroup(LeftListBox, RightListBox));
    AddButtons();
    if (fCommand && fTransition) {
        ActionName->setText(ToDisplay(fCommand->Old.ActionName));
        LeftJustifyCheckBox->setChecked(fCommand->Old.LeftJustify);
        TerminationName->setText(ToDisplay(fCommand->Old.TerminationName));
        showHeads(*fTransition, LeftListBox, RightListBox);
    }
    OpenNames(ObjectKindFlag(kTransitionType));
}

// Names and actions go onto the line before any measuring, because the widths stored in New are
// read from the rectangles that AdjustExtentForText leaves behind. The termination text is cleaned
// as a name is, while the action text is taken as typed.
void TTransitionAttributes::OKBtnClick()
{
    if (!fCommand || !fTransition)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    c.New.ActionName = FromDisplay(ActionName->text());
    c.New.LeftJustify = LeftJustifyCheckBox->isChecked();
    std::string termination = FromDisplay(TerminationName->text());
    CleanName(termination);
    c.New.TerminationName = termination;
    const std::int16_t left = ListIndexToLineHead(LeftListBox->currentRow());
    const std::int16_t right = ListIndexToLineHead(RightListBox->currentRow());
    const int scope = c.CheckNames();
    if (scope == kRenameCancelled)
        return;
    c.MarkRenamed();
    TTransition &line = *fTransition;
    line.SetEntryName(c.New.EntryName);
    line.SetDisplayName(c.New.DisplayName);
    line.SetActionName(c.New.ActionName);
    line.fLeftJustifyActions = c.New.LeftJustify;
    line.SetTerminationName(c.New.TerminationName);
    // Takes the widths from before the edit, which is why they come from Old; New receives the new
    // widths just below.
    line.AdjustExtentForText(c.Old.NameWidth, c.Old.TerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    line.SetNodeHeads(left, right);
    // Read back from the line instead of copied from left and right, since the line decides which
    // of its two nodes lies at which end.
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    c.Changed = true;
    c.SyncDictionaryEntry();
    if (scope == kRenameGlobally)
        c.RenameSameNamedShapes();
}

// State transition graph transitions -----------------------------------------------------------------------

TSTGTransitionAttributes::TSTGTransitionAttributes(QWidget *parent)
    : TSTDNameDialog("STGTransitionAttributes", QStringLiteral("Transition Properties"), false, parent)
{
    fTransition = dynamic_cast<TTransition *>(fShape);
    // A graph transition keeps its label as typed, blanks included.
    QObject::disconnect(EntryName->lineEdit(), nullptr, CleanedNameNote, nullptr);
    // The connection is cut as well as the note hidden, since a change of text could otherwise
    // still reach the note.
    CleanedNameNote->hide();
    auto *form = new QFormLayout;
    TerminationName = namedEdit("TerminationName", kMaxTerminationName);
    form->addRow(QStringLiteral("Termination:"), TerminationName);
    Body()->addLayout(form);
    Body()->addWidget(lineStyleGroup(LeftListBox, RightListBox));
    AddButtons();
    if (fCommand && fTransition) {
        // This dialog keeps no displayed name.
        fCommand->Old.DisplayName.clear();
        TerminationName->setText(ToDisplay(fCommand->Old.TerminationName));
        showHeads(*fTransition, LeftListBox, RightListBox);
    }
    OpenNames(ObjectKindFlag(kTransitionType));
}

// Unlike the other transition dialog, this one calls neither CheckNames nor SyncDictionaryEntry
// and renames no other shapes, so the label changes on this line alone. It also asks for the
// redraw itself.
void TSTGTransitionAttributes::OKBtnClick()
{
    if (!fCommand || !fTransition)
        return;
    TSTDAttrCmd &c = *fCommand;
    TTransition &line = *fTransition;
    // Graph transitions are labelled as typed, blanks included.
    c.New.EntryName = TypedEntryName(false);
    // There is no box for the displayed name here, so New takes the one the line has before its
    // entry name is set.
    c.New.DisplayName = line.DisplayName();
    std::string termination = FromDisplay(TerminationName->text());
    CleanName(termination);
    c.New.TerminationName = termination;
    line.SetEntryName(c.New.EntryName);
    line.SetTerminationName(c.New.TerminationName);
    line.AdjustExtentForText(c.Old.NameWidth, c.Old.TerminationWidth);
    c.New.NameWidth = widthOf(line.fDisplayNameRect);
    c.New.TerminationWidth = widthOf(line.fTerminationNameRect);
    line.CalcExtent();
    line.SetNodeHeads(ListIndexToLineHead(LeftListBox->currentRow()), ListIndexToLineHead(RightListBox->currentRow()));
    c.New.Head1 = line.fNode1Head;
    c.New.Head2 = line.fNode2Head;
    c.RedrawView();
    c.Changed = true;
}

// Which dialog ---------------------------------------------------------------------------------------------

std::unique_ptr<QDialog> MakeSTDPropertiesDialog(STDPropertiesDialog which, TSTDAttrCmd &command)
{
    // The command is used here only for the parent window and the method. The dialogs get theirs
    // from CurrentAttrCmd, so the caller must have that pointing at this same command.
    QWidget *parent = command.fStateDoc.fMainForm;
    const STDActionControls shown = STDShownActionControls(which, command.fStateDoc.Method);
    // Hidden controls are still filled from Old and read on OK, so values the user cannot see are
    // written back as they were shown.
    auto hideActions = [&shown](QLabel *title, QLineEdit *action, QCheckBox *justify) {
        title->setVisible(shown.Action);
        action->setVisible(shown.Action);
        justify->setVisible(shown.LeftJustify);
    };
    // The caller owns the dialog although it also has a Qt parent. Deleting it removes it from
    // that parent, so it should go before the parent window does.
    switch (which) {
    case STDPropertiesDialog::State: {
        auto dialog = std::make_unique<TStateAttributes>(parent);
        hideActions(dialog->ActionNameTitle, dialog->ActionName, dialog->LeftJustifyCheckBox);
        return dialog;
    }
    case STDPropertiesDialog::HarelState: {
        auto dialog = std::make_unique<THarelStateAttributes>(parent);
        hideActions(dialog->ActionNameTitle, dialog->ActionName, dialog->LeftJustifyCheckBox);
        return dialog;
    }
    case STDPropertiesDialog::GraphState:
        return std::make_unique<TSTGStateAttributes>(parent);
    case STDPropertiesDialog::Transition: {
        auto dialog = std::make_unique<TTransitionAttributes>(parent);
        hideActions(dialog->ActionNameTitle, dialog->ActionName, dialog->LeftJustifyCheckBox);
        return dialog;
    }
    case STDPropertiesDialog::GraphTransition:
        return std::make_unique<TSTGTransitionAttributes>(parent);
    case STDPropertiesDialog::ActivityTransition:
        return std::make_unique<TActivityTransitionAttributes>(parent);
    case STDPropertiesDialog::ActivityState:
        return std::make_unique<TActivityStateAttributes>(parent);
    case STDPropertiesDialog::FlowChartState:
        return std::make_unique<TFlowChartStateDlg>(parent);
    case STDPropertiesDialog::UseCaseState:
        return std::make_unique<TUseCaseStateAttributes>(parent);
    case STDPropertiesDialog::CausalState:
        return std::make_unique<TCausalLoopStateDlg>(parent);
    case STDPropertiesDialog::PertState:
        return std::make_unique<TPertChartPropDlg>(parent);
    case STDPropertiesDialog::BPMState:
        return std::make_unique<TBPMStateDlg>(parent);
    case STDPropertiesDialog::BPMTransition:
        return std::make_unique<TBPMTransition>(parent);
    case STDPropertiesDialog::CausalTransition:
        return std::make_unique<TCausalLoopTransitionDlg>(parent);
    // A kind with no dialog here gives null, which the caller has to test for.
    default:
        return nullptr;
    }
}
