/*
 * Builds the two-page settings window of a state model document, loads it from the document and
 * writes the answers back. Init copies the values into the controls and keeps the starting method,
 * confine switch and size texts, and OKBtnClick compares against those to decide what must be
 * redone. It needs Init first, as it works on the document and command stored there. The order of
 * applying matters: method code, switches, sizes and font go in before the method change and the
 * resizing that rely on them. The tables at the top drive both the building of controls and the
 * copying of values.
 */
#include "statemodel/dialogs/TSTDDocumentDefaults.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/TFontDlg.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Pixels in an eighth of an inch. The document keeps pixels and the controls show them divided by
// this, so a state width of 162 reads as 18.
constexpr int kEighth = 9;
// Counted in eighths, so the widest grid the dialog can store is 12 * 9 = 108 pixels.
constexpr int kLargestGridEighths = 12;
// A longer font name is cut to this length when OKBtnClick stores it.
constexpr std::size_t kFontNameChars = 31;
// A Pert state is 9 eighths high and 18 wide. ApplyMethodChange puts both into the document's
// defaults, over whatever was typed in the size boxes.
constexpr std::int16_t kPertStateHeight = 81;
constexpr std::int16_t kPertStateWidth = 162;
// A line end with this code stays without a head when ApplyMethodChange turns the other ends into
// arrows.
constexpr std::int16_t kNoHead = 1;
constexpr std::int16_t kArrowHead = 2;

constexpr const char *kMethodCaution = "Performing method change may cause undoable changes.  Proceed?";

struct MethodRow {
    const char *text;
    std::int16_t code;
};

// A row's index here is its row in MethodListBox, and MethodOfRow and RowOfMethod translate by
// that index, so the list widget must not be sorted on its own. The first entry is also the
// fallback for an unknown row or code.
constexpr std::array<MethodRow, 14> kMethods{{
    {"Mealy", kMealyMethod},
    {"Mealy-Actions From Dictionary", kMealyDictionaryMethod},
    {"Moore", kMooreMethod},
    {"Moore-Actions From Dictionary", kMooreDictionaryMethod},
    {"Harel (UML Statecharts)", kHarelMethod},
    {"Harel-Actions From Dictionary", kHarelDictionaryMethod},
    {"State Transition Graph", kStateTransitionGraphMethod},
    {"Shlaer/Mellor-Actions From Dictionary", kShlaerMellorStateMethod},
    {"Activity (UML)", kActivityMethod},
    {"Use Case (UML)", kUseCaseMethod},
    {"Causal Loop", kCausalLoopMethod},
    {"Flow Chart", kFlowChartMethod},
    {"Business Process Model", kBusinessProcessMethod},
    {"Pert Chart", kPertChartMethod},
}};

// The switches each check box edits, page by page.
struct BoxRow {
    // Object name of the box and its key in fBoxes. The calls to Box use the result without a null
    // test, so a renamed row needs the same change in them.
    const char *name;
    const char *caption;
    bool operation; // on the Operation page, else Presentation
    // Null when the value cannot simply be copied between box and document. The loops in Init and
    // applySettings skip such a row, so it needs handling of its own in both.
    bool DiagramDocHeader::*setting;
};

const std::array<BoxRow, 15> &boxRows()
{
    static const std::array<BoxRow, 15> rows{{
        {"AutoEntryCheckBox", "Automatic Dictionary Entry", true, &DiagramDocHeader::AutoEntry},
        {"PromptForAttributesCheckBox", "Prompt For Properties", true, &DiagramDocHeader::AttrPrompts},
        {"ConfineObjectSizeCheckBox", "Confine Object's Size", true, &DiagramDocHeader::ConfineObjects},
        {"CaseSensitiveCheckBox", "Case Sensitive", true, &DiagramDocHeader::CaseSensitive},
        {"CenterAttachmentsCheckBox", "Center Attachments", true, &DiagramDocHeader::CenterAttachments},
        {"NamesClingToLinesCheckBox", "Names Cling To Lines", true, &DiagramDocHeader::NamesCling},
        {"PerpendicularLinesCheckBox", "Perpendicular Lines", true, &DiagramDocHeader::PerpendicularLines},
        {"GlobalRenameCheckBox", "Prompt For Global Rename", true, &DiagramDocHeader::PromptGlobalRename},
        {"HorizontalLinesCheckBox", "Horizontal Lines", true, &DiagramDocHeader::HorizontalLines},
        {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", true,
         &DiagramDocHeader::ClingAboveHorizontal},
        {"FullNumberingCheckBox", "Full Numbering", false, &DiagramDocHeader::FullNumbering},
        {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number", false,
         &DiagramDocHeader::SortContentsByDiagramNumber},
        {"FormatContentsCheckBox", "Format Contents 1.1...Name", false, &DiagramDocHeader::FormatContents},
        // These two are applied by steps of their own.
        {"SmoothingCheckBox", "Transition Smoothing", false, nullptr},
        {"OpaqueTransitionNamesCheckBox", "Opaque Transition Names", false, &DiagramDocHeader::OpaqueLineNames},
    }};
    return rows;
}

struct SizeSetting {
    const char *setting;
    std::int16_t StateModelRec::*field;
    // The limits are pixels, like the field itself, not the eighths the user types.
    std::int16_t minimum;
    std::int16_t maximum;
    MessageNumber message;
};

// State sizes may run from 2 to 64 eighths (18 to 576 pixels), subdiagram sizes from 4 to 16 (36
// to 144). The constructor places the boxes by index, so each width must be followed directly by
// its height.
constexpr std::array<SizeSetting, 4> kSizeFields{{
    {"StateWidth", &StateModelRec::StateWidth, 18, 576, 247},
    {"StateHeight", &StateModelRec::StateHeight, 18, 576, 248},
    {"SubdiagramWidth", &StateModelRec::SubdiagramWidth, 36, 144, 201},
    {"SubdiagramHeight", &StateModelRec::SubdiagramHeight, 36, 144, 202},
}};

TSTDForm *formOf(TSTDDoc &document)
{
    // Null when the main form is missing or of another class, so the result has to be tested.
    return dynamic_cast<TSTDForm *>(document.fMainForm);
}

// The state type a state takes in the new method, and whether it keeps its size.
std::int16_t retyped(std::int16_t method, std::int16_t type, bool &keepsSize)
{
    keepsSize = false;
    switch (method) {
    case kHarelMethod:
    case kHarelDictionaryMethod:
        // Set whatever the type, so a state that falls back to the standard type here still keeps
        // its extent.
        keepsSize = true;
        return type >= kInitialState && type <= kStubbedTransitionState ? type : std::int16_t(kStandardState);
    case kCausalLoopMethod:
        return kSubjectiveState;
    case kActivityMethod:
        return kActivityState;
    case kUseCaseMethod:
        // These four types pass through with their size; any other state becomes a plain use case
        // state and takes the default size.
        if (type == kUseCaseState || type == kActorState || type == kUseCaseMarkedState || type == kRequirementState) {
            keepsSize = true;
            return type;
        }
        return kUseCaseState;
    default:
        // All methods not named above end here, the Pert chart included: the old type is dropped
        // and the state is resized.
        return kStandardState;
    }
}

} // namespace

void ToggleTransitionSmoothing(TSTDDoc &document)
{
    // Flipped before the walk, because the loop hands the new value to the transitions. A caller
    // that wants a given setting must compare first, as applySettings does.
    document.Smoothing = !document.Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        if (auto *transition = dynamic_cast<TTransition *>(shape)) {
            transition->fSmoothing = document.Smoothing;
            // When smoothing goes off, the arrows of all transitions are recalculated; when it
            // goes on, only those of transitions with exactly two points.
            if (!document.Smoothing || transition->CountPoints() == 2)
                transition->CalcArrows(document.Smoothing);
        }
    }
}

TSTDDocumentDefaults::TSTDDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("STDDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *operation = new QWidget;
    auto *presentation = new QWidget;
    auto *operationLayout = new QHBoxLayout(operation);
    auto *presentationLayout = new QVBoxLayout(presentation);
    Pages->addTab(operation, QStringLiteral("Operation"));
    Pages->addTab(presentation, QStringLiteral("Presentation"));
    layout->addWidget(Pages);

    auto *methodColumn = new QVBoxLayout;
    methodColumn->addWidget(new QLabel(QStringLiteral("Method:")));
    methodColumn->addWidget(MethodListBox = new QListWidget);
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const MethodRow &row : kMethods)
        MethodListBox->addItem(QString::fromLatin1(row.text));
    auto *show = new QGroupBox(QStringLiteral("Show"));
    auto *showLayout = new QVBoxLayout(show);
    showLayout->addWidget(DiagramRadio = MakeNamedControl<QRadioButton>("DiagramRadio", "Diagram Window"));
    showLayout->addWidget(TableRadio = MakeNamedControl<QRadioButton>("TableRadio", "Table Window"));
    showLayout->addWidget(
        BothWindowsRadio = MakeNamedControl<QRadioButton>("BothWindowsRadio", "Diagram and Table Windows"));
    methodColumn->addWidget(show);
    operationLayout->addLayout(methodColumn);
    auto *switches = new QVBoxLayout;
    operationLayout->addLayout(switches);

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch):")));
    gridRow->addWidget(GridSizeEdit = new QSpinBox);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    gridRow->addStretch(1);
    presentationLayout->addLayout(gridRow);
    // Boxes appear on their page in table order. Box finds nothing until this loop has filled
    // fBoxes, so the connections further down must stay after it.
    for (const BoxRow &row : boxRows()) {
        auto *box = MakeNamedControl<QCheckBox>(row.name, QString::fromLatin1(row.caption));
        (row.operation ? switches : presentationLayout)->addWidget(box);
        fBoxes[row.name] = box;
    }
    auto *centred = MakeNamedControl<QCheckBox>("CenterJustifyNamesCheckBox", "Center Justify Movable Names");
    presentationLayout->addWidget(centred);
    fBoxes["CenterJustifyNamesCheckBox"] = centred;
    switches->addStretch(1);

    auto *sizes = new QGroupBox(QStringLiteral("Sizes (1/8 inch)"));
    auto *grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("State:")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Subdiagram:")), 2, 0);
    for (std::size_t i = 0; i < kSizeFields.size(); ++i) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(kSizeFields[i].setting));
        edit->setMaxLength(6);
        // Two boxes to a row below the headings: index 2, SubdiagramWidth, goes to row 2 / 2 + 1 =
        // 2 and column 2 % 2 + 1 = 1.
        grid->addWidget(edit, int(i / 2) + 1, int(i % 2) + 1);
        fSizes[kSizeFields[i].setting] = edit;
    }
    presentationLayout->addWidget(sizes);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontButton = MakeNamedControl<QPushButton>("FontButton", "Standard Font"));
    // Qt makes push buttons in a dialog auto-default; left that way, Enter could press this one
    // rather than OK.
    FontButton->setAutoDefault(false);
    buttons->addWidget(CaptionDefaultsBtn = MakeNamedControl<QPushButton>("CaptionDefaultsBtn", "Caption Defaults"));
    CaptionDefaultsBtn->setAutoDefault(false);
    presentationLayout->addLayout(buttons);
    presentationLayout->addStretch(1);

    connect(Box("NamesClingToLinesCheckBox"), &QCheckBox::toggled, this,
            &TSTDDocumentDefaults::NamesClingToLinesCheckBoxClick);
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::toggled, this,
            &TSTDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
    // The chosen font stays in the dialog until OKBtnClick compares it with the document's, so
    // Cancel drops it. The local copies keep the earlier choice intact when the font dialog is
    // refused.
    connect(FontButton, &QPushButton::clicked, this, [this] {
        std::int16_t size = fTextSize;
        std::string name = fTextFont;
        if (AskDefaultFont(size, name)) {
            fTextSize = size;
            fTextFont = name;
        }
    });
    connect(CaptionDefaultsBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            ShowCaptionDefaults(*fDocument);
    });
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    // OK only closes the dialog as accepted. OKBtnClick is not connected here, so the code that
    // runs the dialog has to call it afterwards, while the dialog still exists.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox *TSTDDocumentDefaults::Box(const char *name) const
{
    const auto found = fBoxes.find(name);
    return found == fBoxes.end() ? nullptr : found->second;
}

QLineEdit *TSTDDocumentDefaults::SizeField(const char *setting) const
{
    const auto found = fSizes.find(setting);
    return found == fSizes.end() ? nullptr : found->second;
}

std::int16_t TSTDDocumentDefaults::MethodOfRow(int row)
{
    // A QListWidget without a current row reports -1, which gives the first method, as does a row
    // past the end.
    return row >= 0 && row < int(kMethods.size()) ? kMethods[std::size_t(row)].code : kMethods[0].code;
}

int TSTDDocumentDefaults::RowOfMethod(std::int16_t method)
{
    for (std::size_t row = 0; row < kMethods.size(); ++row)
        if (kMethods[row].code == method)
            return int(row);
    return 0;
}

void TSTDDocumentDefaults::Init(TSTDDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    // Smoothing is the one row without a field and is set by itself below. OpaqueLineNames is
    // loaded here with the rest, although applySettings stores it apart.
    for (const BoxRow &row : boxRows())
        if (row.setting)
            Box(row.name)->setChecked(document.*row.setting);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    Box("CenterJustifyNamesCheckBox")->setChecked(document.DiagramDocHeader::CenterJustifyNames);
    // Kept aside because applySettings overwrites the switch before OKBtnClick asks whether it
    // changed.
    fOldConfineObjects = document.ConfineObjects;
    // The toggled signal comes only when a box changes. A box that already had the document's
    // value sends none, so the dependent boxes are enabled or disabled by direct calls.
    NamesClingToLinesCheckBoxClick();
    SortContentsByDiagramNumberCheckBoxClick();
    fWasMethod = document.Method;
    MethodListBox->setCurrentRow(RowOfMethod(document.Method));
    // 1 is the diagram alone and 2 the table alone; any other value selects both, which
    // applySettings writes back as 0.
    const std::int16_t shown = document.Rec.ShowDiagramTable;
    (shown == 1 ? DiagramRadio : shown == 2 ? TableRadio : BothWindowsRadio)->setChecked(true);
    // 54 pixels show as 6. A grid below 9 pixels shows as 1 and one above 108 as 12, so the value
    // fits the spin box.
    GridSizeEdit->setValue(std::clamp(document.GridSize / kEighth, 1, kLargestGridEighths));
    for (const SizeSetting &size : kSizeFields) {
        QLineEdit *edit = SizeField(size.setting);
        // Integer division: a width of 100 pixels shows as 11, which would come back as 99. The
        // text is remembered so that applySizes can recognise an untouched box.
        edit->setText(QString::number(document.Rec.*size.field / kEighth));
        fShownSizes[size.setting] = edit->text();
    }
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

void TSTDDocumentDefaults::NamesClingToLinesCheckBoxClick()
{
    // This only greys the dependent box: its check mark stays, and applySettings still stores it.
    Box("ClingAboveHorizontalCheckBox")->setEnabled(Box("NamesClingToLinesCheckBox")->isChecked());
}

void TSTDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

bool TSTDDocumentDefaults::HasStateShapes(TSTDDoc &document)
{
    // Other shapes do not count, so a document without states changes its method with no caution.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    bool found = false;
    while (EachDocumentShapeDo(document, walk, shape))
        found = found || shape->Typ == kStateType;
    return found;
}

void TSTDDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TSTDDoc &doc = *fDocument;
    const std::int16_t method = MethodOfRow(MethodListBox->currentRow());
    bool proceed = true;
    if (method != fWasMethod && HasStateShapes(doc)) {
        // AskOkCancel receives just the number kCustomMessage, so the text has to be in
        // CustomMessage before the call.
        CustomMessage = "CAUTION" + MessageSeparator + kMethodCaution;
        proceed = AskOkCancel(kCustomMessage);
    }
    // Refusing the caution drops all answers, the switches, sizes and font as well as the method.
    if (proceed) {
        doc.BumpChangeCount();
        // Must be set before ApplyMethodChange, which takes the new method from the document.
        doc.Method = method;
        applySettings();
        const MessageNumber refused = applySizes();
        if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
            doc.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, kFontNameChars);
            doc.fDocInfo.WindowsStdTextSize = fTextSize;
            RefitAllShapeText(*fCommand);
            if (doc.fTableWindow)
                doc.fTableWindow->Repaint();
        }
        // Runs after applySizes so that states which lose their size take the newly typed
        // defaults; for a Pert chart the fixed sizes replace these first.
        if (method != fWasMethod)
            ApplyMethodChange(doc, *fCommand);
        if (doc.ConfineObjects != fOldConfineObjects)
            ResizeShapesToDefaults(*fCommand);
        // applySizes leaves LastError at 0 and returns the refusal instead, so it is put back
        // here, after the other steps, for ShowLastError to report.
        LastError = refused;
    }
    ShowLastError();
    LastError = 0;
    doc.BumpChangeCount();
    if (doc.fViewLink)
        doc.fViewLink->Redraw();
}

void TSTDDocumentDefaults::applySettings()
{
    TSTDDoc &doc = *fDocument;
    // Smoothing and opaque names are left out: each has its own step below.
    for (const BoxRow &row : boxRows())
        if (row.setting && row.setting != &DiagramDocHeader::OpaqueLineNames)
            doc.*row.setting = Box(row.name)->isChecked();
    doc.Rec.ShowDiagramTable = std::int16_t(DiagramRadio->isChecked() ? 1 : TableRadio->isChecked() ? 2 : 0);
    // Arranged only after ShowDiagramTable holds the new choice. A document whose main form is not
    // a TSTDForm just keeps the value.
    if (TSTDForm *form = formOf(doc))
        form->ArrangeStateModelWindows();
    const bool centred = Box("CenterJustifyNamesCheckBox")->isChecked();
    // The move is relative to where the names are now, so it may run only on a real change; a
    // second run would shift every state name by another half width.
    if (centred != doc.DiagramDocHeader::CenterJustifyNames) {
        doc.DiagramDocHeader::CenterJustifyNames = centred;
        moveStateNames(centred);
    }
    doc.OpaqueLineNames = Box("OpaqueTransitionNamesCheckBox")->isChecked();
    // The call flips the setting, so it is made only when box and document differ. Storing the
    // box's value first would make the call turn it back.
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        ToggleTransitionSmoothing(doc);
    // The spin box counts eighths: 6 is stored as 54 pixels.
    doc.GridSize = std::int16_t(std::clamp(GridSizeEdit->value(), 1, kLargestGridEighths) * kEighth);
}

void TSTDDocumentDefaults::moveStateNames(bool centred)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fDocument, walk, shape)) {
        auto *state = dynamic_cast<TState *>(shape);
        if (!state || shape->Typ != kStateType)
            continue;
        // Half the padded width of the name is added for centring and taken off again otherwise: a
        // name 60 wide moves by 30 either way. The integer half is the same in both directions, so
        // an odd width does not drift.
        const std::int32_t half = TextWidthPadded(state->Name(true)) / 2;
        // Worked out in 32 bits so that the sum cannot overflow before it is clamped to the 16-bit
        // field.
        const std::int32_t moved = state->fNameOffset.X + (centred ? half : -half);
        state->fNameOffset.X = std::int16_t(std::clamp<std::int32_t>(moved, INT16_MIN, INT16_MAX));
    }
}

MessageNumber TSTDDocumentDefaults::applySizes()
{
    TSTDDoc &doc = *fDocument;
    MessageNumber refused = 0;
    for (const SizeSetting &size : kSizeFields) {
        const QLineEdit *edit = SizeField(size.setting);
        std::int16_t value = 0;
        // Text that is not a small integer is passed over without a message, and the document
        // keeps its size.
        if (!ParseSmallInt(platform::toCp1252(edit->text()), value))
            continue;
        // A size is shown rounded down to whole eighths; written back untouched it would lose the
        // rest (an XML group may hold any number of pixels), so only a typed size is stored.
        if (const auto shown = fShownSizes.find(size.setting);
            shown != fShownSizes.end() && shown->second == edit->text())
            continue;
        // Nine times a number of eighths past 3640 does not fit a size: out of range like any other.
        if (value > 32766 / kEighth || value < -32766 / kEighth) {
            refused = size.message;
            continue;
        }
        // Cleared for each box so that an error seen after the check belongs to this box and not
        // to an earlier one.
        LastError = 0;
        bool changed = false;
        // The typed eighths are turned into pixels before the check: 70 for a state width makes
        // 630, past the limit of 576.
        const std::int16_t stored = CheckRangeValue(doc.Rec.*size.field, std::int16_t(value * kEighth), size.minimum,
                                                    changed, size.message, size.maximum);
        // A refused box keeps its old size while the remaining boxes are still tried. With several
        // refusals the last one is reported.
        if (LastError != 0) {
            refused = LastError;
            continue;
        }
        doc.Rec.*size.field = stored;
    }
    LastError = 0;
    return refused;
}

void TSTDDocumentDefaults::ApplyMethodChange(TSTDDoc &document, TMultiCmd &command)
{
    const std::int16_t method = document.Method;
    document.SimulationData.clear();
    // Set before the walk, because ReInitExtent below takes its sizes from these two fields.
    if (method == kPertChartMethod) {
        document.Rec.StateHeight = kPertStateHeight;
        document.Rec.StateWidth = kPertStateWidth;
    }
    document.ResetSequenceMarks();
    document.Head1Default = kNoHead;
    document.Head2Default = kArrowHead;
    document.LineStyleDefault = 1511;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        shape->fMethod = method;
        if (auto *transition = dynamic_cast<TTransition *>(shape); transition && method == kCausalLoopMethod) {
            // A causal loop keeps just two kinds of line end: none stays none, and every other
            // head becomes the plain arrow.
            if (transition->fNode1Head != kNoHead)
                transition->fNode1Head = kArrowHead;
            if (transition->fNode2Head != kNoHead)
                transition->fNode2Head = kArrowHead;
        }
        auto *state = dynamic_cast<TState *>(shape);
        if (!state || shape->Typ != kStateType)
            continue;
        bool keepsSize = false;
        // The old type goes in and the new one replaces it, so the original type cannot be
        // recovered from the state afterwards.
        state->fStateType = retyped(method, state->fStateType, keepsSize);
        if (!keepsSize)
            state->ReInitExtent(document.Rec.StateHeight, document.Rec.StateWidth);
    }
    // Comes after the walk, when the states have their final extents; lines attached earlier would
    // fit the old ones.
    ReattachAllNodeLines(command, false);
}
