/*
 * Builds the settings dialog of a state model, fills it from a document and, on OK, writes the
 * choices back and reworks the shapes they affect. Init comes first: it hands over the document
 * and the command, without which OKBtnClick does nothing, and notes the method in force so that a
 * change can be told later. On OK the new values go into the document before any shapes are
 * converted, because the conversion reads method and default sizes from there. ApplyMethodChange
 * and ToggleTransitionSmoothing need no dialog, only a document.
 */
#include "statemodel/window/TSTDDocumentDefaults.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/StateTableWindowLink.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Upper limit of the grid edit in eighths of an inch, so 12 allows a grid of one and a half
// inches.
constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;
// A Pert state is twice as wide as it is high, 162 by 81. ApplyMethodChange writes these over the
// document's default state size, including one just typed in the dialog.
constexpr std::int16_t kPertStateHeight = 81;
constexpr std::int16_t kPertStateWidth = 162;
constexpr std::int16_t kNoHead = 1;
constexpr std::int16_t kArrowHead = 2;

constexpr const char *kMethodCaution = "Performing method change may cause undoable changes.  Proceed?";

struct MethodRow {
    const char *text;
    std::int16_t code;
};

// An entry's position is its row in MethodListBox, and MethodOfRow and RowOfMethod both rely on
// that. The first entry is also the fallback of both lookups. Keep the array size equal to the
// number of entries: a larger size compiles but adds blank rows with code 0.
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

// The boxes page by page (Operation, then Presentation); every box but smoothing, which re-draws
// the transitions, is one of the document's switches.
struct BoxRow {
    const char *name;
    bool operation;
};

constexpr std::array<BoxRow, 15> kBoxRows{{
    {"AutoEntryCheckBox", true},
    {"PromptForAttributesCheckBox", true},
    {"ConfineObjectSizeCheckBox", true},
    {"CaseSensitiveCheckBox", true},
    {"CenterAttachmentsCheckBox", true},
    {"NamesClingToLinesCheckBox", true},
    {"PerpendicularLinesCheckBox", true},
    {"GlobalRenameCheckBox", true},
    {"HorizontalLinesCheckBox", true},
    {"ClingAboveHorizontalCheckBox", true},
    {"FullNumberingCheckBox", false},
    {"SortContentsByDiagramNumberCheckBox", false},
    {"FormatContentsCheckBox", false},
    {"SmoothingCheckBox", false},
    {"OpaqueTransitionNamesCheckBox", false},
}};

// Init shows the sizes through this table and applySizes stores them through it. The names are the
// same ones the constructor gives to makeSizeGroup, so the two lists have to change together.
constexpr std::array<DefaultSize<StateModelRec>, 4> kSizeFields{{
    {"StateWidth", &StateModelRec::StateWidth, 18, 576, 247},
    {"StateHeight", &StateModelRec::StateHeight, 18, 576, 248},
    {"SubdiagramWidth", &StateModelRec::SubdiagramWidth, 36, 144, 201},
    {"SubdiagramHeight", &StateModelRec::SubdiagramHeight, 36, 144, 202},
}};

TSTDForm *formOf(TSTDDoc &document)
{
    // Null when the main form is absent or of another class; applySettings then leaves the windows
    // as they are.
    return dynamic_cast<TSTDForm *>(document.fMainForm);
}

// The state type a state takes in the new method, and whether it keeps its size.
std::int16_t retyped(std::int16_t method, std::int16_t type, bool &keepsSize)
{
    keepsSize = false;
    switch (method) {
    case kHarelMethod:
    case kHarelDictionaryMethod:
        // Set before the range test, so even a state whose type is out of range and becomes
        // kStandardState keeps its size.
        keepsSize = true;
        return type >= kInitialState && type <= kStubbedTransitionState ? type : std::int16_t(kStandardState);
    case kCausalLoopMethod:
        return kSubjectiveState;
    case kActivityMethod:
        return kActivityState;
    case kUseCaseMethod:
        // These four types survive a change to the use case method, size included. Another type
        // becomes kUseCaseState and takes the default size.
        if (type == kUseCaseState || type == kActorState || type == kUseCaseMarkedState || type == kRequirementState) {
            keepsSize = true;
            return type;
        }
        return kUseCaseState;
    default:
        // The former type is not kept anywhere: an actor turned into a standard state by a change
        // to Moore does not become an actor again when the use case method returns.
        return kStandardState;
    }
}

} // namespace

void ToggleTransitionSmoothing(TSTDDoc &document)
{
    // Flipped before the walk, because the loop copies the new value into each transition.
    document.Smoothing = !document.Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        if (auto *transition = dynamic_cast<TTransition *>(shape)) {
            transition->fSmoothing = document.Smoothing;
            // Switching smoothing off recalculates the arrows of each transition. Switching it on
            // does so only for those with exactly two points; one with three points just receives
            // the flag.
            if (!document.Smoothing || transition->CountPoints() == 2)
                transition->CalcArrows(document.Smoothing);
        }
    }
}

TSTDDocumentDefaults::TSTDDocumentDefaults(QWidget *parent) : TDocumentDefaultsDlg("STDDocumentDefaults", parent)
{
    auto *operationLayout = new QHBoxLayout(addPage(QStringLiteral("Operation")));
    auto *presentationLayout = new QVBoxLayout(addPage(QStringLiteral("Presentation")));

    auto *methodColumn = new QVBoxLayout;
    methodColumn->addWidget(new QLabel(QStringLiteral("Method:")));
    methodColumn->addWidget(MethodListBox = new QListWidget);
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const MethodRow &row : kMethods)
        MethodListBox->addItem(QString::fromLatin1(row.text));
    // Qt makes radio buttons with the same parent exclusive, so the shared group box keeps one of
    // the three checked. applySettings relies on this when it tests two and takes the third for
    // granted.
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
    gridRow->addWidget(makeGridSizeEdit(kLargestGridEighths));
    gridRow->addStretch(1);
    presentationLayout->addLayout(gridRow);
    // Boxes appear on their page in table order. Smoothing and the centring box go through addBox
    // with their own captions, and Init and applySettings handle their values by name, apart from
    // showSwitches and storeSwitches.
    for (const BoxRow &row : kBoxRows) {
        QBoxLayout *page = row.operation ? switches : presentationLayout;
        if (std::string_view(row.name) == "SmoothingCheckBox")
            addBox(page, row.name, QStringLiteral("Transition Smoothing"));
        else
            addSwitch(page, row.name);
    }
    addBox(presentationLayout, "CenterJustifyNamesCheckBox", QStringLiteral("Center Justify Movable Names"));
    switches->addStretch(1);

    presentationLayout->addWidget(
        makeSizeGroup(QStringLiteral("Sizes (1/8 inch)"),
                      {{"State:", "StateWidth", "StateHeight"}, {"Subdiagram:", "SubdiagramWidth", "SubdiagramHeight"}},
                      6, 0));
    presentationLayout->addLayout(makeFontAndCaptionRow());
    presentationLayout->addStretch(1);
    linkDependentBoxes(BoxLinks::EveryChange);
    addOkCancelRow(OkButton::Closes);
}

std::int16_t TSTDDocumentDefaults::MethodOfRow(int row)
{
    // QListWidget reports row -1 when nothing is selected; that, like a row past the end, gives
    // the first method, Mealy.
    return row >= 0 && row < int(kMethods.size()) ? kMethods[std::size_t(row)].code : kMethods[0].code;
}

int TSTDDocumentDefaults::RowOfMethod(std::int16_t method)
{
    for (std::size_t row = 0; row < kMethods.size(); ++row)
        if (kMethods[row].code == method)
            return int(row);
    // An unknown code selects Mealy, so OK then counts as a change of method.
    return 0;
}

void TSTDDocumentDefaults::Init(TSTDDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    showSwitches(document);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    Box("CenterJustifyNamesCheckBox")->setChecked(document.DiagramDocHeader::CenterJustifyNames);
    showShared(document);
    enableDependentBoxes();
    // Kept because OKBtnClick overwrites the document's Method before it last needs the old value.
    fWasMethod = document.Method;
    MethodListBox->setCurrentRow(RowOfMethod(document.Method));
    // 1 is the diagram only, 2 the table only; 0 and other values select both windows.
    const std::int16_t shown = document.Rec.ShowDiagramTable;
    (shown == 1 ? DiagramRadio : shown == 2 ? TableRadio : BothWindowsRadio)->setChecked(true);
    showGridSize(document.GridSize);
    showSizes(document.Rec, kSizeFields);
}

bool TSTDDocumentDefaults::HasStateShapes(TSTDDoc &document)
{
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
    // The question comes up only when there are states to convert. If the user declines, none of
    // the dialog's settings are stored, not just the method.
    if (method != fWasMethod && HasStateShapes(doc)) {
        CustomMessage = "CAUTION" + MessageSeparator + kMethodCaution;
        proceed = AskOkCancel(kCustomMessage);
    }
    if (proceed) {
        doc.BumpChangeCount();
        // ApplyMethodChange takes the new method from the document, so this has to be set before
        // it runs.
        doc.Method = method;
        applySettings();
        // Sizes are stored before the method change, which gives re-typed states the default
        // extent. A refusal is held back until the remaining steps are done, and only then goes
        // into LastError for ShowLastError.
        const MessageNumber refused = applySizes();
        if (storeStandardFont(doc, kFontNameChars)) {
            RefitAllShapeText(*fCommand);
            if (doc.fTableWindow)
                doc.fTableWindow->Repaint();
        }
        if (method != fWasMethod)
            ApplyMethodChange(doc, *fCommand);
        // Runs when confinement was switched on and also when it was switched off, after any
        // method change has settled the default sizes.
        if (doc.ConfineObjects != fOldConfineObjects)
            ResizeShapesToDefaults(*fCommand);
        LastError = refused;
    }
    ShowLastError();
    LastError = 0;
    redrawChanged(doc);
}

void TSTDDocumentDefaults::applySettings()
{
    TSTDDoc &doc = *fDocument;
    storeSwitches(doc);
    // Stored before ArrangeStateModelWindows, which reads this value to decide what to show.
    doc.Rec.ShowDiagramTable = std::int16_t(DiagramRadio->isChecked() ? 1 : TableRadio->isChecked() ? 2 : 0);
    if (TSTDForm *form = formOf(doc))
        form->ArrangeStateModelWindows();
    const bool centred = Box("CenterJustifyNamesCheckBox")->isChecked();
    // moveStateNames shifts names relative to where they are, so calling it without a real change
    // would push them further each time OK is pressed.
    if (centred != doc.DiagramDocHeader::CenterJustifyNames) {
        doc.DiagramDocHeader::CenterJustifyNames = centred;
        moveStateNames(centred);
    }
    // The function flips the flag rather than setting it, so it may run only when the box and the
    // document differ.
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        ToggleTransitionSmoothing(doc);
    doc.GridSize = gridSizePixels();
}

void TSTDDocumentDefaults::moveStateNames(bool centred)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*fDocument, walk, shape)) {
        auto *state = dynamic_cast<TState *>(shape);
        if (!state || shape->Typ != kStateType)
            continue;
        const std::int32_t half = TextWidthPadded(state->Name(true)) / 2;
        // Centring adds half the padded name width and undoing it subtracts the same: with a width
        // of 61 an offset of 10 becomes 40, then 10 again.
        const std::int32_t moved = state->fNameOffset.X + (centred ? half : -half);
        // The offset has 16 bits. The clamp stops 32760 + 30 from wrapping to a negative value,
        // but from 32767 the way back leads to 32737, not 32760.
        state->fNameOffset.X = std::int16_t(std::clamp<std::int32_t>(moved, INT16_MIN, INT16_MAX));
    }
}

MessageNumber TSTDDocumentDefaults::applySizes()
{
    bool changed = false;
    const MessageNumber refused = storeTypedSizes(fDocument->Rec, kSizeFields, changed);
    // The refusal travels in the return value; OKBtnClick puts it into LastError at the end.
    LastError = 0;
    return refused;
}

void TSTDDocumentDefaults::ApplyMethodChange(TSTDDoc &document, TMultiCmd &command)
{
    const std::int16_t method = document.Method;
    document.SimulationData.clear();
    // Has to precede the walk, since ReInitExtent below takes its size from these two fields.
    if (method == kPertChartMethod) {
        document.Rec.StateHeight = kPertStateHeight;
        document.Rec.StateWidth = kPertStateWidth;
    }
    document.ResetSequenceMarks();
    // New transitions start plain at the first end and carry an arrow at the second.
    document.Head1Default = kNoHead;
    document.Head2Default = kArrowHead;
    document.LineStyleDefault = 1511;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        shape->fMethod = method;
        // A causal loop knows just two heads here: code 1 stays, and whatever else an end had
        // becomes 2.
        if (auto *transition = dynamic_cast<TTransition *>(shape); transition && method == kCausalLoopMethod) {
            if (transition->fNode1Head != kNoHead)
                transition->fNode1Head = kArrowHead;
            if (transition->fNode2Head != kNoHead)
                transition->fNode2Head = kArrowHead;
        }
        auto *state = dynamic_cast<TState *>(shape);
        if (!state || shape->Typ != kStateType)
            continue;
        bool keepsSize = false;
        state->fStateType = retyped(method, state->fStateType, keepsSize);
        // Height comes before width in this call.
        if (!keepsSize)
            state->ReInitExtent(document.Rec.StateHeight, document.Rec.StateWidth);
    }
    // Left until after the walk, so that lines are attached to states that already have their
    // final extent.
    ReattachAllNodeLines(command, false);
}
