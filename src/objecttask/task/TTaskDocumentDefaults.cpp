/*
 * Builds the two-page defaults dialog of a task document, fills it from the document and on OK
 * writes the controls back. The size table serves both directions, so a new size needs a row there
 * and one in the size group of the constructor. Init must run before OK, which does nothing
 * without a document and a command. OK stores values first and only then uses the command to refit
 * text or resize existing shapes.
 */
#include "objecttask/task/TTaskDocumentDefaults.h"

#include "diagram/commands/TMultiCmd.h"
#include "objecttask/task/TaskCommands.h"
#include "objecttask/task/TTaskDoc.h"
#include "runtime/messages/MsgB.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace {

// The limit of the grid size box: 12 eighths are one and a half inches, or 108 pixels at 9 pixels
// to the eighth.
constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;

// The boxes page by page (Operation, then Presentation); every box but smoothing, which toggles
// through the document, is one of the document's switches.
struct BoxRow {
    const char *name;
    bool operation;
};

// The count must follow the rows. One row too many does not compile, but one too few leaves a last
// entry with a null name, which the string_view comparison in the constructor cannot take.
constexpr std::array<BoxRow, 15> kBoxRows{{
    {"AutoEntryCheckBox", true},
    {"PromptForAttributesCheckBox", true},
    {"ConfineObjectSizeCheckBox", true},
    {"CaseSensitiveCheckBox", true},
    {"CenterAttachmentsCheckBox", true},
    {"NamesClingToLinesCheckBox", true},
    {"ClingAboveHorizontalCheckBox", true},
    {"PerpendicularLinesCheckBox", true},
    {"HorizontalLinesCheckBox", true},
    {"GlobalRenameCheckBox", true},
    {"SmoothingCheckBox", false},
    {"FullNumberingCheckBox", false},
    {"OpaqueConnectionNamesCheckBox", false},
    {"SortContentsByDiagramNumberCheckBox", false},
    {"FormatContentsCheckBox", false},
}};

// The sizes in the order OK reads them, with their ranges (pixels) and messages.
using R = TaskSettingsRec;
// At 9 pixels to an eighth of an inch, a range of 18 to 144 lets the user type 2 to 16, and 36 to
// 144 lets them type 4 to 16. Where width and height have the same message number, as for devices,
// the message does not tell which of them was refused.
constexpr DefaultSize<R> kSizeFields[] = {
    {"TaskWidth", &R::TaskWidth, 18, 144, 432},
    {"TaskHeight", &R::TaskHeight, 18, 144, 433},
    {"SubdiagramWidth", &R::SubdiagramWidth, 18, 144, 201},
    {"SubdiagramHeight", &R::SubdiagramHeight, 18, 144, 202},
    {"ModuleWidth", &R::ModuleWidth, 36, 144, 454},
    {"ModuleHeight", &R::ModuleHeight, 36, 144, 455},
    {"DeviceWidth", &R::DeviceWidth, 36, 144, 2017},
    {"DeviceHeight", &R::DeviceHeight, 36, 144, 2017},
    {"ProcessorWidth", &R::ProcessorWidth, 36, 144, 2018},
    {"ProcessorHeight", &R::ProcessorHeight, 36, 144, 2018},
    {"ISRSize", &R::ISRSize, 36, 144, 2019},
    {"ResourceWidth", &R::ResourceWidth, 36, 144, 2020},
    {"ResourceHeight", &R::ResourceHeight, 36, 144, 2020},
};

} // namespace

TTaskDocumentDefaults::TTaskDocumentDefaults(QWidget *parent) : TDocumentDefaultsDlg("TaskDocumentDefaults", parent)
{
    auto *operationLayout = new QVBoxLayout(addPage(QStringLiteral("Operation")));
    auto *presentationLayout = new QVBoxLayout(addPage(QStringLiteral("Presentation")));
    for (const BoxRow &row : kBoxRows) {
        QBoxLayout *page = row.operation ? operationLayout : presentationLayout;
        // Compared as string_view, because == on two plain char pointers would compare addresses
        // and not the text.
        if (std::string_view(row.name) == "SmoothingCheckBox")
            addBox(page, row.name, QStringLiteral("Connection Smoothing"));
        else
            addSwitch(page, row.name);
    }

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch):")));
    gridRow->addWidget(makeGridSizeEdit(kLargestGridEighths));
    presentationLayout->addLayout(gridRow);
    presentationLayout->addWidget(makeSizeGroup(QStringLiteral("Sizes (1/8 inch)"),
                                                {{"Task:", "TaskWidth", "TaskHeight"},
                                                 {"Subdiagram:", "SubdiagramWidth", "SubdiagramHeight"},
                                                 {"Module:", "ModuleWidth", "ModuleHeight"},
                                                 {"Device:", "DeviceWidth", "DeviceHeight"},
                                                 {"Processor:", "ProcessorWidth", "ProcessorHeight"},
                                                 {"ISR:", "ISRSize", nullptr},
                                                 {"Resource:", "ResourceWidth", "ResourceHeight"}},
                                                6, 0));
    presentationLayout->addLayout(makeFontAndCaptionRow());
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);
    linkDependentBoxes(BoxLinks::EveryChange);
    addOkCancelRow(OkButton::Closes);
}

void TTaskDocumentDefaults::Init(TTaskDoc &document, TTaskCommand &command)
{
    // Only the addresses are kept, so the document and the command must live at least until OK has
    // been handled.
    fDocument = &document;
    fCommand = &command;
    showSwitches(document);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    // Comes after the boxes were given the document's values, since which boxes are enabled
    // depends on which are checked.
    enableDependentBoxes();
    showGridSize(document.GridSize);
    showSizes(document.Rec, kSizeFields);
    showShared(document);
}

void TTaskDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TTaskDoc &doc = *fDocument;
    doc.BumpChangeCount();
    storeSwitches(doc);
    // The toggle inverts the present value, so it may run only when the box differs from it. With
    // smoothing on and the box cleared it turns smoothing off; called with both on, it would do
    // the same against the user's choice.
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleTaskConnectionSmoothing();
    doc.GridSize = gridSizePixels();

    bool sizesChanged = false;
    // A refused size does not stop OK: its message number waits in refused until the steps below
    // are done. LastError is cleared so that nothing left in it counts as an error of those steps.
    const MessageNumber refused = storeTypedSizes(doc.Rec, kSizeFields, sizesChanged);
    LastError = 0;

    if (storeStandardFont(doc, kFontNameChars))
        RefitAllShapeText(*fCommand);
    // Shapes are resized when confinement was switched either way, or when it stays on and a size
    // changed. If it was off and remains off, new sizes leave the existing shapes as they are.
    if (doc.ConfineObjects != fOldConfineObjects || (doc.ConfineObjects && sizesChanged))
        ResizeShapesToDefaults(*fCommand);
    showRefusal(refused);
    redrawChanged(doc);
}
