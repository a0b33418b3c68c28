#include "structured/sc/SCDefaults.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/TFontDlg.h"
#include "diagram/dialogs/PropertyDialogParts.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCLinkEnds.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr CommandNumber kDocumentDefaults = 854;
constexpr MessageNumber kGridSizeChanged = 14;
constexpr MessageNumber kModulesWillNotFit = 15;
constexpr MessageNumber kPagesIncreased = 2167;
constexpr int kEighth = 9; // pixels at 72 per inch
constexpr int kLargestGridSizeSpin = 12;
constexpr int kMaxPagesOneWay = 29;
constexpr std::size_t kFontNameChars = 31;

struct SwitchBox {
    const char *name;
    const char *caption;
    bool TMultiDoc::*setting;
};

constexpr std::array<SwitchBox, 4> kOperationBoxes{{
    {"AutoEntryCheckBox", "Automatic Dictionary Entry", &TMultiDoc::AutoEntry},
    {"PromptForAttributesCheckBox", "Prompt For Properties", &TMultiDoc::AttrPrompts},
    {"CaseSensitiveCheckBox", "Case Sensitive", &TMultiDoc::CaseSensitive},
    {"GlobalRenameCheckBox", "Prompt For Global Rename", &TMultiDoc::PromptGlobalRename},
}};

struct Language {
    const char *entry;
    std::int16_t code;
};

constexpr std::array<Language, 12> kLanguages{{
    {"Default", 0},
    {"C/C++", 1},
    {"Pascal/Delphi", 2},
    {"Java", 3},
    {"Fortran", 9},
    {"Basic", 10},
    {"SQL", 8},
    {"Visual Basic", 5},
    {"C#", 11},
    {"Ada", 6},
    {"PHP", 4},
    {"REALbasic", 13},
}};

constexpr std::array<const char *, 12> kModuleTypes{
    "Function", "Library",      "Class",         "Subsystem", "Global Data",
    "ISR",      "Main Program", "Specification", "Body",      "Body & Specification",
    "Loop",     "Decision",
};

QLineEdit *sizeEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    return edit;
}

std::int16_t pixels(int eighths)
{
    return static_cast<std::int16_t>(std::clamp(eighths * kEighth, -32768, 32767));
}

// x * to / from in integer arithmetic, kept within 16 bits; a spacing of 0 (a damaged file) counts
// as one pixel.
std::int16_t scaled(int x, int to, int from)
{
    const long long value = static_cast<long long>(x) * to / std::max(from, 1);
    return static_cast<std::int16_t>(std::clamp<long long>(value, -32768, 32767));
}

void setCustomError(MessageNumber number, const TSCDoc &document)
{
    std::string text;
    GetMessageText(number, text);
    CustomMessage = text + MakeWindowTitle(document, false);
    LastError = kCustomMessage;
}

// The fit check over every diagram: false (message 15 pending) when one would need more than 30
// pages one way; diagrams that need more pages get them, each with message 2167 shown at once.
bool modulesFit(TSCDoc &document, int newGridWidth, int newGridHeight)
{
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
        LastError = 0;
    }
    document.SetCurrentLevel(remembered);
    return fits;
}

} // namespace

bool ApplySCModuleAndGridSizes(TSCDoc &document, SCSizeEighths sizes)
{
    bool corrected = false;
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
    const int oldGridWidth = document.Rec.GridWidth;
    const int oldGridHeight = document.Rec.GridHeight;
    const std::int16_t newGridWidth = pixels(sizes.GridWidth);
    const std::int16_t newGridHeight = pixels(sizes.GridHeight);
    if (!modulesFit(document, newGridWidth, newGridHeight))
        return false;

    document.Rec.ModuleWidth = pixels(sizes.ModuleWidth);
    document.Rec.ModuleHeight = pixels(sizes.ModuleHeight);
    document.Rec.GridWidth = newGridWidth;
    document.Rec.GridHeight = newGridHeight;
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

TSCDocumentDefaults::TSCDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SCDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget;
    layout->addWidget(pages);

    auto *operation = new QWidget;
    auto *operationLayout = new QVBoxLayout(operation);
    for (const SwitchBox &box : kOperationBoxes)
        operationLayout->addWidget(MakeNamedControl<QCheckBox>(box.name, QString::fromLatin1(box.caption)));
    operationLayout->addWidget(
        MakeNamedControl<QCheckBox>("HighlightChildLinksCheckBox",
                                    QStringLiteral("Highlight Child Links Of Selected Modules")));
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(new QLabel(QStringLiteral("Default Language:")));
    DefaultLanguageComboBox = new QComboBox;
    DefaultLanguageComboBox->setObjectName(QStringLiteral("DefaultLanguageComboBox"));
    for (const Language &language : kLanguages)
        DefaultLanguageComboBox->addItem(QString::fromLatin1(language.entry));
    languageRow->addWidget(DefaultLanguageComboBox);
    languageRow->addStretch(1);
    operationLayout->addLayout(languageRow);
    operationLayout->addStretch(1);
    pages->addTab(operation, QStringLiteral("Operation"));

    auto *presentation = new QWidget;
    auto *presentationLayout = new QHBoxLayout(presentation);
    auto *left = new QVBoxLayout;
    for (const auto &[name, caption] : std::initializer_list<std::pair<const char *, const char *>>{
             {"DisplayHeadersCheckBox", "Display Headers"},
             {"DisplayNumbersCheckBox", "Display Numbers"},
             {"FullNumberingCheckBox", "Full Numbering"},
             {"CenterLinksOnModulesCheckBox", "Center Links On Modules"},
             {"ArrowsOnLinksCheckBox", "Arrows On Links"},
             {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number"},
             {"FormatContentsCheckBox", "Format Contents 1.1...Name"}})
        left->addWidget(MakeNamedControl<QCheckBox>(name, QString::fromLatin1(caption)));
    auto *gridRow = new QHBoxLayout;
    GridSizeEdit = new QSpinBox;
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridSizeSpin);
    gridRow->addWidget(GridSizeEdit);
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch)")));
    gridRow->addStretch(1);
    left->addLayout(gridRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(FontButton = MakeNamedControl<QPushButton>("FontButton", QStringLiteral("Standard Font")));
    buttonRow->addWidget(
        CaptionDefaultsBtn = MakeNamedControl<QPushButton>("CaptionDefaultsBtn", QStringLiteral("Caption Defaults")));
    FontButton->setAutoDefault(false);
    CaptionDefaultsBtn->setAutoDefault(false);
    left->addLayout(buttonRow);
    left->addStretch(1);
    presentationLayout->addLayout(left);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Default Module Type:")));
    ModuleTypeListBox = new QListWidget;
    ModuleTypeListBox->setObjectName(QStringLiteral("ModuleTypeListBox"));
    for (const char *type : kModuleTypes)
        ModuleTypeListBox->addItem(QString::fromLatin1(type));
    right->addWidget(ModuleTypeListBox);
    auto *sizes = new QGroupBox(QStringLiteral("Size (1/8 inch)"));
    auto *sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Module:")), 1, 0);
    sizeGrid->addWidget(ModuleWidthEdit = sizeEdit("ModuleWidthEdit"), 1, 1);
    sizeGrid->addWidget(ModuleHeightEdit = sizeEdit("ModuleHeightEdit"), 1, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Module Grid:")), 2, 0);
    sizeGrid->addWidget(GridWidthEdit = sizeEdit("GridWidthEdit"), 2, 1);
    sizeGrid->addWidget(GridHeightEdit = sizeEdit("GridHeightEdit"), 2, 2);
    right->addWidget(sizes);
    presentationLayout->addLayout(right);
    pages->addTab(presentation, QStringLiteral("Presentation"));

    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    AddOkCancelButtonRow(*this, *layout, ok, cancel);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FontButton, &QPushButton::clicked, this, &TSCDocumentDefaults::FontButtonClick);
    connect(CaptionDefaultsBtn, &QPushButton::clicked, this, &TSCDocumentDefaults::CaptionDefaultsBtnClick);
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::clicked, this,
            &TSCDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
}

QCheckBox *TSCDocumentDefaults::Box(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

void TSCDocumentDefaults::Init(TSCDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    for (const SwitchBox &box : kOperationBoxes)
        Box(box.name)->setChecked(document.*box.setting);
    Box("HighlightChildLinksCheckBox")->setChecked(document.Rec.HighlightChildLinks);
    const auto language = std::find_if(kLanguages.begin(), kLanguages.end(),
                                       [&](const Language &l) { return l.code == document.DefaultLanguage; });
    DefaultLanguageComboBox->setCurrentIndex(language == kLanguages.end() ? -1 : int(language - kLanguages.begin()));
    Box("DisplayHeadersCheckBox")->setChecked(document.Rec.HeaderType);
    Box("DisplayNumbersCheckBox")->setChecked(document.ObjectNumbering);
    Box("FullNumberingCheckBox")->setChecked(document.FullNumbering);
    Box("CenterLinksOnModulesCheckBox")->setChecked(document.Rec.CenterLinksOnModules);
    Box("ArrowsOnLinksCheckBox")->setChecked(document.Rec.ArrowsOnLinks);
    GridSizeEdit->setValue(document.GridSize / kEighth);
    ModuleWidthEdit->setText(QString::number(document.Rec.ModuleWidth / kEighth));
    ModuleHeightEdit->setText(QString::number(document.Rec.ModuleHeight / kEighth));
    GridWidthEdit->setText(QString::number(document.Rec.GridWidth / kEighth));
    GridHeightEdit->setText(QString::number(document.Rec.GridHeight / kEighth));
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
    const int type = document.Rec.ModuleType >= 1 && document.Rec.ModuleType <= 12 ? document.Rec.ModuleType : 1;
    ModuleTypeListBox->setCurrentRow(type - 1);
    Box("SortContentsByDiagramNumberCheckBox")->setChecked(document.SortContentsByDiagramNumber);
    Box("FormatContentsCheckBox")->setChecked(document.FormatContents);
    SortContentsByDiagramNumberCheckBoxClick();
}

void TSCDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TSCDocumentDefaults::FontButtonClick()
{
    std::int16_t size = fTextSize;
    std::string name = fTextFont;
    if (AskDefaultFont(size, name)) {
        fTextSize = size;
        fTextFont = name;
    }
}

void TSCDocumentDefaults::CaptionDefaultsBtnClick()
{
    if (fDocument)
        ShowCaptionDefaults(*fDocument);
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
    for (const SwitchBox &box : kOperationBoxes)
        doc.*box.setting = Box(box.name)->isChecked();
    doc.FullNumbering = Box("FullNumberingCheckBox")->isChecked();
    doc.Rec.HighlightChildLinks = Box("HighlightChildLinksCheckBox")->isChecked();

    const int languageRow = DefaultLanguageComboBox->currentIndex();
    if (languageRow >= 0 && languageRow < int(kLanguages.size()))
        doc.DefaultLanguage = kLanguages[static_cast<std::size_t>(languageRow)].code;
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;

    doc.SortContentsByDiagramNumber = Box("SortContentsByDiagramNumberCheckBox")->isChecked();
    doc.FormatContents = Box("FormatContentsCheckBox")->isChecked();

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
    doc.GridSize = static_cast<std::int16_t>(GridSizeEdit->value() * kEighth);

    // Each size keeps the document's value when its field holds no number, a number over 32766,
    // or one outside what the chart can place; the refusal is said after everything else is stored.
    bool refused = false;
    auto eighths = [&](QLineEdit *edit, std::int16_t stored, int largest) {
        std::int16_t typed = 0;
        const int kept = stored / kEighth;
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
        if (ApplySCModuleAndGridSizes(doc, sizes))
            relayout = true;
    }

    if (fTextSize != doc.fDocInfo.WindowsStdTextSize || fTextFont != doc.fDocInfo.WindowsStdTextFont) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, kFontNameChars);
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        for (TDgmShape *shape : doc.ShapeTable())
            if (shape && shape->Typ == kCoupleType)
                doc.PositionCouple(*shape);
        RefitAllShapeText(*fCommand);
    }
    if (relayout) {
        CenterLinkEnds(doc, false, true);
        ApplyArrowsOnLinks(doc);
    }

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
    : TMultiCmd(kDocumentDefaults, view, &document), fSCDoc(document)
{
    fCanUndo = false;
}

void TSCDefaults::Doit()
{
    TSCDocumentDefaults *dialog = nullptr;
    CreateDialogForm(dialog, fSCDoc.fMainForm);
    dialog->Init(fSCDoc, *this);
    RunSCDialog(*dialog);
    delete dialog;
}
