/*
 * Shows a process model's document settings in a dialog and writes them back on OK.
 * TDFDDefaults::Doit creates the dialog, and Init must run before it is shown, since it supplies
 * the document and command that OKBtnClick needs and remembers the method in force. OKBtnClick
 * settles a method change first, because declining the question must leave the document untouched;
 * switches, grid, sizes and font follow. The size table is shared by Init and OKBtnClick, so
 * showing and storing use the same fields.
 */
#include "structured/dfd/DFDDocumentDefaults.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TFlow.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/services/DFDCommandHooks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

constexpr MessageNumber kMethodChangeCaution = 2557;
constexpr int kLargestGridEighths = 12;
constexpr std::int16_t kPlainLineStyle = 1511;

// Indexed by the row of MethodListBox, so the order must match both the texts the constructor adds
// and the rows Init selects.
constexpr std::array<std::int16_t, 3> kMethods{DFDMethod::YourdonDeMarco, DFDMethod::GaneSarson, DFDMethod::ActionDFD};

constexpr std::array<const char *, 10> kOperationBoxes{
    "AutoEntryCheckBox",          "PromptForAttributesCheckBox", "ConfineObjectSizeCheckBox",
    "CenterAttachmentsCheckBox",  "NamesClingToLinesCheckBox",   "ClingAboveHorizontalCheckBox",
    "PerpendicularLinesCheckBox", "HorizontalLinesCheckBox",     "GlobalRenameCheckBox",
    "CaseSensitiveCheckBox",
};

// "Flow Smoothing" is stored apart: switching it reshapes every flow.
constexpr std::array<const char *, 4> kPresentationBoxes{
    "FullNumberingCheckBox",
    "OpaqueFlowNamesCheckBox",
    "SortContentsByDiagramNumberCheckBox",
    "FormatContentsCheckBox",
};

// The field names repeat those the constructor gives to makeSizeGroup and must stay equal to them.
// Bounds are in pixels, nine to the eighth: 36 to 144 is 4 to 16 eighths, 27 is 3 and 18 is 2.
constexpr std::array<DefaultSize<DFDSettingsRec>, 5> kSizes{{
    {"ProcessWidth", &DFDSettingsRec::ProcessShapeDiameter, 36, 144, 42},
    {"ExternalWidth", &DFDSettingsRec::ExtEntityWidth, 27, 144, 43},
    {"ExternalHeight", &DFDSettingsRec::ExtEntityHeight, 27, 144, 43},
    {"StoreWidth", &DFDSettingsRec::StoreWidth, 36, 144, 45},
    {"StoreHeight", &DFDSettingsRec::StoreHeight, 18, 144, 44},
}};

// Decides only whether the caution is worth showing; ApplyMethod converts the other shapes too.
bool countsForMethodChange(const TDgmShape &shape)
{
    return shape.Typ == kProcessType || shape.Typ == kFlowType;
}

} // namespace

TDFDDocumentDefaults::TDFDDocumentDefaults(QWidget *parent) : TDocumentDefaultsDlg("DFDDocumentDefaults", parent)
{
    auto *operationLayout = new QVBoxLayout(addPage(QStringLiteral("Operation")));
    operationLayout->addWidget(new QLabel(QStringLiteral("Method:")));
    MethodListBox = new QListWidget;
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const char *method : {"Yourdon/DeMarco", "Gane & Sarson", "Action DFD"})
        MethodListBox->addItem(QString::fromLatin1(method));
    MethodListBox->setMaximumHeight(70);
    operationLayout->addWidget(MethodListBox);
    for (const char *box : kOperationBoxes)
        addSwitch(operationLayout, box);
    operationLayout->addStretch(1);

    auto *presentationLayout = new QVBoxLayout(addPage(QStringLiteral("Presentation")));
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(makeGridSizeEdit(kLargestGridEighths));
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch)")));
    gridRow->addStretch(1);
    presentationLayout->addLayout(gridRow);
    addBox(presentationLayout, "SmoothingCheckBox", QStringLiteral("Flow Smoothing"));
    for (const char *box : kPresentationBoxes)
        addSwitch(presentationLayout, box);
    presentationLayout->addWidget(
        makeSizeGroup(QStringLiteral("Object Size (1/8 inch)"),
                      {{"Process:", "ProcessWidth", nullptr, &ProcessWidth},
                       {"Ext Entity:", "ExternalWidth", "ExternalHeight", &ExternalWidth, &ExternalHeight},
                       {"Store:", "StoreWidth", "StoreHeight", &StoreWidth, &StoreHeight}},
                      0, 60));
    presentationLayout->addLayout(makeFontAndCaptionRow());
    presentationLayout->addStretch(1);

    addOkCancelRow(OkButton::StoresAndCloses);
    // Comes after both pages are filled, when the boxes exist.
    linkDependentBoxes(BoxLinks::Clicks);
}

void TDFDDocumentDefaults::Init(TDFDDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    showSwitches(document);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    // Runs once the boxes show the document's values, as which boxes are enabled depends on what
    // is checked.
    enableDependentBoxes();
    showShared(document);
    fWasMethod = document.Method;
    // A method that is neither of the first two is shown as the third row.
    MethodListBox->setCurrentRow(document.Method == DFDMethod::YourdonDeMarco ? 0
                                 : document.Method == DFDMethod::GaneSarson   ? 1
                                                                              : 2);
    showGridSize(document.GridSize);
    showSizes(document.Rec, kSizes);
}

// Reads the new method from the document, so the caller must set document.Method first. The
// conversion loses information: process numbers wiped for Action DFD are not brought back by a
// later change to another method.
void TDFDDocumentDefaults::ApplyMethod(TDFDDoc &document, TMultiCmd &command)
{
    document.Head1Default = 1;
    document.Head2Default = 2;
    document.LineStyleDefault = kPlainLineStyle;
    const bool action = document.Method == DFDMethod::ActionDFD;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        shape->fMethod = document.Method;
        if (action && shape->Typ == kProcessType)
            if (auto *process = dynamic_cast<TExplodeNode *>(shape))
                process->fNumber = -1;
        if (auto *flow = dynamic_cast<TFlow *>(shape)) {
            flow->fVisibleName = true;
            // Both ends are converted alike, and other head values stay. Going to Action DFD turns
            // 3 into 2; going to either other method turns 22 into 1. A flow with heads 3 and 1
            // thus gets 2 and 1 under Action DFD, and keeps 2 and 1 when changed back.
            for (std::int16_t *head : {&flow->fNode1Head, &flow->fNode2Head}) {
                if (action && *head == 3)
                    *head = 2;
                else if (!action && *head == 22)
                    *head = 1;
            }
        }
    }
    document.ObjectNumbering = !action;
    // Left until the loop is over, so that lines are reattached to shapes which all have the new
    // method.
    ReattachAllNodeLines(command, false);
}

void TDFDDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TDFDDoc &doc = *fDocument;
    const int row = MethodListBox->currentRow();
    // With no row selected, currentRow is -1 and the first method is taken.
    const std::int16_t method = kMethods[static_cast<std::size_t>(row >= 0 && row < 3 ? row : 0)];

    bool goOn = true;
    if (method != fWasMethod) {
        int converted = 0;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(doc, walk, shape))
            if (countsForMethodChange(*shape))
                ++converted;
        // Asks only if a process or flow exists and Action DFD is the old or the new method.
        // Yourdon/DeMarco to Gane & Sarson therefore converts without a question, as does a
        // document holding only stores.
        if (converted > 0 && (fWasMethod == DFDMethod::ActionDFD || method == DFDMethod::ActionDFD))
            goOn = AskOkCancel(kMethodChangeCaution);
        if (goOn) {
            doc.Method = method;
            ApplyMethod(doc, *fCommand);
        }
    }
    if (!goOn)
        return;

    // From here on OK goes through, and the change is counted even if every value is the same as
    // before.
    doc.BumpChangeCount();
    storeSwitches(doc);
    // Toggled only on a difference, since a toggle with an unchanged box would reverse the
    // setting.
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleSmoothing();
    doc.GridSize = gridSizePixels();

    // Only sizes the user typed are stored: the fields show whole eighths, and a stored size that
    // is no whole eighth would otherwise be rounded down by an OK that changed nothing.
    const std::int16_t diameter = doc.Rec.ProcessShapeDiameter;
    bool sizesChanged = false;
    const MessageNumber refused = storeTypedSizes(doc.Rec, kSizes, sizesChanged);
    // The text radius follows the diameter only when that changed. The halving is in whole
    // numbers: a diameter of 45 gives 22, times 0.707 is 15.55, stored as 15.
    if (doc.Rec.ProcessShapeDiameter != diameter)
        doc.Rec.ProcTextRad = static_cast<std::int16_t>(std::trunc((doc.Rec.ProcessShapeDiameter / 2) * 0.707));

    if (storeStandardFont(doc, std::string::npos))
        RefitAllShapeText(*fCommand);
    // Existing shapes are resized only when the confine switch changed; a new default size alone
    // does not lead here.
    if (doc.ConfineObjects != fOldConfineObjects)
        ResizeShapesToDefaults(*fCommand);

    // Held back until everything else is stored, so one refused size does not keep the other
    // settings from taking effect.
    showRefusal(refused);
    LastError = 0;
    fCommand->RedrawView();
}

// The command ------------------------------------------------------------------------------------------

TDFDDefaults::TDFDDefaults(TDFDView &view) : TMultiCmd(kDocumentDefaultsCmd, &view), fDFDView(view)
{
    // The dialog writes straight into the document and this command keeps no earlier values to
    // restore.
    fCanUndo = false;
}

// Stores nothing itself; the dialog's OKBtnClick does. The dialog holds a pointer to this command,
// so it is run and deleted before Doit returns.
void TDFDDefaults::Doit()
{
    TDFDDoc &doc = fDFDView.DFDDoc();
    TDFDDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, doc.fMainForm);
    dialog->Init(doc, *this);
    RunDFDDialog(*dialog);
    delete dialog;
}

void RegisterDFDDocumentDefaultsCommand()
{
    // Each request builds a fresh command for the view it came from.
    RegisterDFDViewCommand(kDocumentDefaultsCmd, [](TDFDView &view, CommandNumber) -> std::unique_ptr<TCommand> {
        return std::make_unique<TDFDDefaults>(view);
    });
}
