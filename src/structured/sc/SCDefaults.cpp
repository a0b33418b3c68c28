/*
 * Shows a structure chart's settings in a dialog and writes them back to the document.
 * TSCDefaults::Doit creates the dialog, Init fills it and OKBtnClick stores the fields; changed
 * sizes go through ApplySCModuleAndGridSizes, which also moves the modules to the new grid. The
 * dialog counts sizes in eighths of an inch and the document in pixels, with kEighth as the factor
 * between them. Centering the links waits until switches and sizes are stored, and a message still
 * pending in LastError is shown at the end.
 */
#include "structured/sc/SCDefaults.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCLinkEnds.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr MessageNumber kGridSizeChanged = 14;
constexpr MessageNumber kModulesWillNotFit = 15;
constexpr MessageNumber kPagesIncreased = 2167;
constexpr int kEighth = 9; // pixels at 72 per inch
constexpr int kLargestGridSizeSpin = 12;
// The highest page index, counted from 0, so the limit is 30 pages one way.
constexpr int kMaxPagesOneWay = 29;
constexpr std::size_t kFontNameChars = 31;

constexpr std::array<const char *, 4> kOperationBoxes{
    "AutoEntryCheckBox",
    "PromptForAttributesCheckBox",
    "CaseSensitiveCheckBox",
    "GlobalRenameCheckBox",
};

// The left column of the presentation page; a box without a caption here is one of the document's
// switches.
constexpr std::pair<const char *, const char *> kPresentationBoxes[] = {
    {"DisplayHeadersCheckBox", "Display Headers"},
    {"DisplayNumbersCheckBox", "Display Numbers"},
    {"FullNumberingCheckBox", nullptr},
    {"CenterLinksOnModulesCheckBox", "Center Links On Modules"},
    {"ArrowsOnLinksCheckBox", "Arrows On Links"},
    {"SortContentsByDiagramNumberCheckBox", nullptr},
    {"FormatContentsCheckBox", nullptr},
};

// The order is data: Rec.ModuleType holds the row plus 1, so "ISR" in row 5 is stored as 6. Moving
// an entry would change the meaning of stored values.
constexpr std::array<const char *, 12> kModuleTypes{
    "Function", "Library",      "Class",         "Subsystem", "Global Data",
    "ISR",      "Main Program", "Specification", "Body",      "Body & Specification",
    "Loop",     "Decision",
};

// 10 eighths give 90 pixels; from 3641 eighths on, the result is held at 32767 instead of
// wrapping.
std::int16_t pixels(int eighths)
{
    return static_cast<std::int16_t>(std::clamp(eighths * kEighth, -32768, 32767));
}

// x * to / from in integer arithmetic, kept within 16 bits; a spacing of 0 (a damaged file) counts
// as one pixel.
std::int16_t scaled(int x, int to, int from)
{
    // A module at 252 on a grid of 126 is in column 2; for a grid of 144 it goes to 252 * 144 /
    // 126 = 288, which is column 2 again.
    const long long value = static_cast<long long>(x) * to / std::max(from, 1);
    return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767));
}

void setCustomError(MessageNumber number, const TSCDoc &document)
{
    std::string text;
    GetMessageText(number, text);
    CustomMessage = text + MakeWindowTitle(document, false);
    // Leaves the message pending without showing it: modulesFit shows the one about added pages
    // itself, while the refusal is left for the caller of ApplySCModuleAndGridSizes.
    LastError = kCustomMessage;
}

// The fit check over every diagram: false (message 15 pending) when one would need more than 30
// pages one way; diagrams that need more pages get them, each with message 2167 shown at once.
bool modulesFit(TSCDoc &document, int newGridWidth, int newGridHeight)
{
    // The shape walk works on the current diagram, so each diagram is made current in turn. The
    // loop ends through fits and not by a return, so that the remembered diagram is set again in
    // either case.
    const std::int16_t remembered = document.CurrentLevel;
    const int oldGridWidth = document.Rec.GridWidth;
    const int oldGridHeight = document.Rec.GridHeight;
    const int pageWidth = std::max<int>(document.PageWide, 1);
    const int pageHeight = std::max<int>(document.PageHigh, 1);
    bool fits = true;
    std::int16_t d = 0;
    while (fits && document.NextUsedDiagram(d)) {
        document.SetCurrentLevel(d);
        int right = 0;
        int bottom = 0;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(document, walk, shape))
            if (auto *module = dynamic_cast<TModule *>(shape)) {
                right = std::max<int>(right, module->fModuleRect.Right);
                bottom = std::max<int>(bottom, module->fModuleRect.Bottom);
            }
        const int scaledRight = scaled(right, newGridWidth, oldGridWidth);
        const int scaledBottom = scaled(bottom, newGridHeight, oldGridHeight);
        const DgmRec *record = document.UsedDiagram(d);
        const int across = record ? record->HPages : 1;
        const int down = record ? record->VPages : 1;
        // Strictly less: an edge at 1440 on two pages of 720 already asks for a third, since 1440
        // / 720 + 1 is 3.
        if (scaledRight < pageWidth * across && scaledBottom < pageHeight * down)
            continue;
        const int needAcross = scaledRight / pageWidth;
        const int needDown = scaledBottom / pageHeight;
        if (needAcross > kMaxPagesOneWay || needDown > kMaxPagesOneWay) {
            setCustomError(kModulesWillNotFit, document);
            fits = false;
            continue;
        }
        // A diagram only grows here: the direction that still fits keeps its pages.
        document.SetPageCount(static_cast<std::int16_t>(std::max(needAcross + 1, across)),
                              static_cast<std::int16_t>(std::max(needDown + 1, down)));
        setCustomError(kPagesIncreased, document);
        ShowLastError();
        // Growing is no failure, so the message is cleared once shown and the loop goes on to the
        // next diagram.
        LastError = 0;
    }
    document.SetCurrentLevel(remembered);
    return fits;
}

} // namespace

bool ApplySCModuleAndGridSizes(TSCDoc &document, SCSizeEighths sizes)
{
    bool corrected = false;
    // The grid gives way to the module: a module width of 12 on a grid of 12 makes the grid 13,
    // and a height of 6 on a grid of 8 makes it 10, because a row must be at least 4 eighths
    // higher than a module.
    if (sizes.ModuleWidth >= sizes.GridWidth) {
        sizes.GridWidth = sizes.ModuleWidth + 1;
        corrected = true;
    }
    if (sizes.GridHeight < sizes.ModuleHeight + 4) {
        sizes.GridHeight = sizes.ModuleHeight + 4;
        corrected = true;
    }
    if (corrected) {
        LastError = kGridSizeChanged;
        ShowLastError();
        LastError = 0;
    }
    // Read before Rec is overwritten, because the module positions are scaled from the old grid to
    // the new one further down.
    const int oldGridWidth = document.Rec.GridWidth;
    const int oldGridHeight = document.Rec.GridHeight;
    const std::int16_t newGridWidth = pixels(sizes.GridWidth);
    const std::int16_t newGridHeight = pixels(sizes.GridHeight);
    // The check reads the old grid from Rec, so it must come before the new sizes are stored. On
    // false, sizes and module positions are unchanged and the error stays in LastError for the
    // caller.
    if (!modulesFit(document, newGridWidth, newGridHeight))
        return false;

    document.Rec.ModuleWidth = pixels(sizes.ModuleWidth);
    document.Rec.ModuleHeight = pixels(sizes.ModuleHeight);
    document.Rec.GridWidth = newGridWidth;
    document.Rec.GridHeight = newGridHeight;
    // Empty slots of the table fail the cast and are skipped along with shapes that are no
    // modules. The new sizes are already in Rec when the modules are snapped.
    for (TDgmShape *shape : document.ShapeTable()) {
        auto *module = dynamic_cast<TModule *>(shape);
        if (!module)
            continue;
        SnapModuleToGrid(document, *module,
                         {scaled(module->fPos.X, newGridWidth, oldGridWidth),
                          scaled(module->fPos.Y, newGridHeight, oldGridHeight)});
    }
    return true;
}

// The object names given to the boxes are the keys by which Init and OKBtnClick find them again
// through Box, so a name has to change in those places together.
TSCDocumentDefaults::TSCDocumentDefaults(QWidget *parent) : TDocumentDefaultsDlg("SCDocumentDefaults", parent)
{
    auto *operationLayout = new QVBoxLayout(addPage(QStringLiteral("Operation")));
    for (const char *box : kOperationBoxes)
        addSwitch(operationLayout, box);
    addBox(operationLayout, "HighlightChildLinksCheckBox", QStringLiteral("Highlight Child Links Of Selected Modules"));
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Default Language:")));
    languageRow->addWidget(DefaultLanguageComboBox = makeLanguageBox());
    languageRow->addStretch(1);
    operationLayout->addLayout(languageRow);
    operationLayout->addStretch(1);

    auto *presentationLayout = new QHBoxLayout(addPage(QStringLiteral("Presentation")));
    auto *left = new QVBoxLayout;
    for (const auto &[name, caption] : kPresentationBoxes) {
        if (caption)
            addBox(left, name, QString::fromLatin1(caption));
        else
            addSwitch(left, name);
    }
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(makeGridSizeEdit(kLargestGridSizeSpin));
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch)")));
    gridRow->addStretch(1);
    left->addLayout(gridRow);
    left->addLayout(makeFontAndCaptionRow());
    left->addStretch(1);
    presentationLayout->addLayout(left);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Default Module Type:")));
    ModuleTypeListBox = new QListWidget;
    ModuleTypeListBox->setObjectName(QStringLiteral("ModuleTypeListBox"));
    for (const char *type : kModuleTypes)
        ModuleTypeListBox->addItem(QString::fromLatin1(type));
    right->addWidget(ModuleTypeListBox);
    // The addresses let makeSizeGroup fill in the four edit fields that Init and OKBtnClick use.
    right->addWidget(
        makeSizeGroup(QStringLiteral("Size (1/8 inch)"),
                      {{"Module:", "ModuleWidthEdit", "ModuleHeightEdit", &ModuleWidthEdit, &ModuleHeightEdit},
                       {"Module Grid:", "GridWidthEdit", "GridHeightEdit", &GridWidthEdit, &GridHeightEdit}},
                      0, 60));
    presentationLayout->addLayout(right);

    addOkCancelRow(OkButton::StoresAndCloses);
    linkDependentBoxes(BoxLinks::Clicks);
}

// Has to run before OK can do anything, since OKBtnClick returns at once while either pointer is
// null. The dialog owns neither object.
void TSCDocumentDefaults::Init(TSCDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    showSwitches(document);
    Box("HighlightChildLinksCheckBox")->setChecked(document.Rec.HighlightChildLinks);
    DefaultLanguageComboBox->setCurrentIndex(RowOfLanguage(document.DefaultLanguage));
    Box("DisplayHeadersCheckBox")->setChecked(document.Rec.HeaderType);
    Box("DisplayNumbersCheckBox")->setChecked(document.ObjectNumbering);
    Box("CenterLinksOnModulesCheckBox")->setChecked(document.Rec.CenterLinksOnModules);
    Box("ArrowsOnLinksCheckBox")->setChecked(document.Rec.ArrowsOnLinks);
    showGridSize(document.GridSize);
    ModuleWidthEdit->setText(QString::number(document.Rec.ModuleWidth / kEighth));
    ModuleHeightEdit->setText(QString::number(document.Rec.ModuleHeight / kEighth));
    GridWidthEdit->setText(QString::number(document.Rec.GridWidth / kEighth));
    GridHeightEdit->setText(QString::number(document.Rec.GridHeight / kEighth));
    showShared(document);
    // A stored type outside 1 to 12 selects the first row.
    const int type = document.Rec.ModuleType >= 1 && document.Rec.ModuleType <= 12 ? document.Rec.ModuleType : 1;
    ModuleTypeListBox->setCurrentRow(type - 1);
    enableDependentBoxes();
}

void TSCDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TSCDoc &doc = *fDocument;
    LastError = 0;
    bool relayout = false;

    const int typeRow = ModuleTypeListBox->currentRow();
    doc.Rec.ModuleType = static_cast<std::int16_t>(typeRow >= 0 && typeRow < 12 ? typeRow + 1 : 1);
    doc.BumpChangeCount();
    storeSwitches(doc);
    doc.Rec.HighlightChildLinks = Box("HighlightChildLinksCheckBox")->isChecked();

    // A negative code leaves the document's language as it is, and a document language of 0 leaves
    // CurrentLanguage alone.
    if (const std::int16_t code = LanguageOfRow(DefaultLanguageComboBox->currentIndex()); code >= 0)
        doc.DefaultLanguage = code;
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;

    // The toggles flip the present state, so they run only when the box and the document differ.
    // Headers ask for the links to be laid out again, numbers do not.
    if (Box("DisplayHeadersCheckBox")->isChecked() != doc.Rec.HeaderType) {
        ToggleModuleHeaders(doc);
        relayout = true;
    }
    if (Box("DisplayNumbersCheckBox")->isChecked() != doc.ObjectNumbering)
        ToggleModuleNumbering(doc);
    if (Box("CenterLinksOnModulesCheckBox")->isChecked() != doc.Rec.CenterLinksOnModules) {
        doc.Rec.CenterLinksOnModules = !doc.Rec.CenterLinksOnModules;
        relayout = true;
    }
    const bool hadArrows = doc.Rec.ArrowsOnLinks;
    doc.Rec.ArrowsOnLinks = Box("ArrowsOnLinksCheckBox")->isChecked();
    if (hadArrows != doc.Rec.ArrowsOnLinks)
        ApplyArrowsOnLinks(doc);
    doc.GridSize = gridSizePixels();

    // Each size keeps the document's value when its field holds no number, a number over 32766,
    // or one outside what the chart can place; the refusal is said after everything else is stored.
    bool refused = false;
    auto eighths = [&](QLineEdit *edit, std::int16_t stored, int largest) {
        std::int16_t typed = 0;
        const int kept = stored / kEighth;
        // Text that is no number is passed over without a message, while a number below 1 or above
        // largest sets refused. With 90 pixels stored, both cases give 10 back.
        if (!ParseSmallInt(FromDisplay(edit->text()), typed) || typed > 32766)
            return kept;
        if (typed < 1 || typed > largest) {
            refused = true;
            return kept;
        }
        return int(typed);
    };
    SCSizeEighths sizes;
    sizes.ModuleWidth = eighths(ModuleWidthEdit, doc.Rec.ModuleWidth, kLargestSCModuleEighths);
    sizes.ModuleHeight = eighths(ModuleHeightEdit, doc.Rec.ModuleHeight, kLargestSCModuleEighths);
    sizes.GridWidth = eighths(GridWidthEdit, doc.Rec.GridWidth, kLargestSCGridEighths);
    sizes.GridHeight = eighths(GridHeightEdit, doc.Rec.GridHeight, kLargestSCGridEighths);
    if (pixels(sizes.ModuleWidth) != doc.Rec.ModuleWidth || pixels(sizes.ModuleHeight) != doc.Rec.ModuleHeight
        || pixels(sizes.GridWidth) != doc.Rec.GridWidth || pixels(sizes.GridHeight) != doc.Rec.GridHeight) {
        // When the sizes do not fit, the error stays in LastError and is shown near the end, after
        // the other settings were stored.
        if (ApplySCModuleAndGridSizes(doc, sizes))
            relayout = true;
    }

    if (storeStandardFont(doc, kFontNameChars)) {
        for (TDgmShape *shape : doc.ShapeTable())
            if (shape && shape->Typ == kCoupleType)
                doc.PositionCouple(*shape);
        RefitAllShapeText(*fCommand);
    }
    if (relayout) {
        // The link ends move first; the arrows are worked out afterwards, so that they match the
        // new ends.
        CenterLinkEnds(doc, false, true);
        ApplyArrowsOnLinks(doc);
    }

    // One message can be pending at a time; an error left by an earlier step wins over the note
    // about refused fields.
    if (LastError == 0 && refused) {
        CustomMessage = "INVALID MODULE SIZE" + MessageSeparator + "Module sizes must be between 1 and "
                        + std::to_string(kLargestSCModuleEighths) + " eighths of an inch, grid sizes between 1 and "
                        + std::to_string(kLargestSCGridEighths) + ".";
        LastError = kCustomMessage;
    }
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
    doc.BumpChangeCount();
    fCommand->RedrawView();
}

// The command ------------------------------------------------------------------------------------------

TSCDefaults::TSCDefaults(TSCDoc &document, TView *view)
    : TMultiCmd(kDocumentDefaultsCmd, view, &document), fSCDoc(document)
{
    // OK writes straight into the document and keeps no old values, so an undo would have nothing
    // to restore.
    fCanUndo = false;
}

void TSCDefaults::Doit()
{
    TSCDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, fSCDoc.fMainForm);
    // The dialog keeps plain pointers to the document and to this command. It is filled before it
    // runs and deleted before Doit returns, so it does not outlive them.
    dialog->Init(fSCDoc, *this);
    RunSCDialog(*dialog);
    delete dialog;
}
