#include "structured/dfd/DFDDocumentDefaults.h"

#include "app/dialogs/TFontDlg.h"
#include "diagram/dialogs/PropertyDialogParts.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"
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

#include <array>
#include <cmath>

namespace {

constexpr CommandNumber kDocumentDefaults = 854;
constexpr MessageNumber kMethodChangeCaution = 2557;
constexpr int kEighth = 9; // pixels at 72 per inch
constexpr int kLargestGridEighths = 12;
constexpr std::int16_t kPlainLineStyle = 1511;

constexpr std::array<std::int16_t, 3> kMethods{DFDMethod::YourdonDeMarco, DFDMethod::GaneSarson, DFDMethod::ActionDFD};

struct SwitchBox {
    const char *name;
    const char *caption;
    bool TMultiDoc::*setting;
};

constexpr std::array<SwitchBox, 10> kOperationBoxes{{
    {"AutoEntryCheckBox", "Automatic Dictionary Entry", &TMultiDoc::AutoEntry},
    {"PromptForAttributesCheckBox", "Prompt For Properties", &TMultiDoc::AttrPrompts},
    {"ConfineObjectSizeCheckBox", "Confine Object's Size", &TMultiDoc::ConfineObjects},
    {"CenterAttachmentsCheckBox", "Center Attachments", &TMultiDoc::CenterAttachments},
    {"NamesClingToLinesCheckBox", "Names Cling To Lines", &TMultiDoc::NamesCling},
    {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", &TMultiDoc::ClingAboveHorizontal},
    {"PerpendicularLinesCheckBox", "Perpendicular Lines", &TMultiDoc::PerpendicularLines},
    {"HorizontalLinesCheckBox", "Horizontal Lines", &TMultiDoc::HorizontalLines},
    {"GlobalRenameCheckBox", "Prompt For Global Rename", &TMultiDoc::PromptGlobalRename},
    {"CaseSensitiveCheckBox", "Case Sensitive", &TMultiDoc::CaseSensitive},
}};

// "Flow Smoothing" is stored apart: switching it reshapes every flow.
constexpr std::array<SwitchBox, 4> kPresentationBoxes{{
    {"FullNumberingCheckBox", "Full Numbering", &TMultiDoc::FullNumbering},
    {"OpaqueFlowNamesCheckBox", "Opaque Flow Names", &TMultiDoc::OpaqueLineNames},
    {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number", &TMultiDoc::SortContentsByDiagramNumber},
    {"FormatContentsCheckBox", "Format Contents 1.1...Name", &TMultiDoc::FormatContents},
}};

struct SizeField {
    QLineEdit *TDFDDocumentDefaults::*edit;
    std::int16_t DFDSettingsRec::*setting;
    int minimum; // pixels
    int maximum;
    MessageNumber message;
};

constexpr std::array<SizeField, 5> kSizes{{
    {&TDFDDocumentDefaults::ProcessWidth, &DFDSettingsRec::ProcessShapeDiameter, 36, 144, 42},
    {&TDFDDocumentDefaults::ExternalWidth, &DFDSettingsRec::ExtEntityWidth, 27, 144, 43},
    {&TDFDDocumentDefaults::ExternalHeight, &DFDSettingsRec::ExtEntityHeight, 27, 144, 43},
    {&TDFDDocumentDefaults::StoreWidth, &DFDSettingsRec::StoreWidth, 36, 144, 45},
    {&TDFDDocumentDefaults::StoreHeight, &DFDSettingsRec::StoreHeight, 18, 144, 44},
}};

QLineEdit *sizeEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(60);
    return edit;
}

bool countsForMethodChange(const TDgmShape &shape)
{
    return shape.Typ == kProcessType || shape.Typ == kFlowType;
}

} // namespace

TDFDDocumentDefaults::TDFDDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DFDDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget;
    layout->addWidget(pages);

    auto *operation = new QWidget;
    auto *operationLayout = new QVBoxLayout(operation);
    operationLayout->addWidget(new QLabel(QStringLiteral("Method:")));
    MethodListBox = new QListWidget;
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const char *method : {"Yourdon/DeMarco", "Gane & Sarson", "Action DFD"})
        MethodListBox->addItem(QString::fromLatin1(method));
    MethodListBox->setMaximumHeight(70);
    operationLayout->addWidget(MethodListBox);
    for (const SwitchBox &box : kOperationBoxes)
        operationLayout->addWidget(MakeNamedControl<QCheckBox>(box.name, QString::fromLatin1(box.caption)));
    operationLayout->addStretch(1);
    pages->addTab(operation, QStringLiteral("Operation"));

    auto *presentation = new QWidget;
    auto *presentationLayout = new QVBoxLayout(presentation);
    auto *gridRow = new QHBoxLayout;
    GridSizeEdit = new QSpinBox;
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    gridRow->addWidget(GridSizeEdit);
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch)")));
    gridRow->addStretch(1);
    presentationLayout->addLayout(gridRow);
    presentationLayout->addWidget(MakeNamedControl<QCheckBox>("SmoothingCheckBox", QStringLiteral("Flow Smoothing")));
    for (const SwitchBox &box : kPresentationBoxes)
        presentationLayout->addWidget(MakeNamedControl<QCheckBox>(box.name, QString::fromLatin1(box.caption)));
    auto *sizes = new QGroupBox(QStringLiteral("Object Size (1/8 inch)"));
    auto *sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Process:")), 1, 0);
    sizeGrid->addWidget(ProcessWidth = sizeEdit("ProcessWidth"), 1, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Ext Entity:")), 2, 0);
    sizeGrid->addWidget(ExternalWidth = sizeEdit("ExternalWidth"), 2, 1);
    sizeGrid->addWidget(ExternalHeight = sizeEdit("ExternalHeight"), 2, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("Store:")), 3, 0);
    sizeGrid->addWidget(StoreWidth = sizeEdit("StoreWidth"), 3, 1);
    sizeGrid->addWidget(StoreHeight = sizeEdit("StoreHeight"), 3, 2);
    presentationLayout->addWidget(sizes);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(FontButton = MakeNamedControl<QPushButton>("FontButton", QStringLiteral("Standard Font")));
    buttonRow->addWidget(
        CaptionDefaultsBtn = MakeNamedControl<QPushButton>("CaptionDefaultsBtn", QStringLiteral("Caption Defaults")));
    FontButton->setAutoDefault(false);
    CaptionDefaultsBtn->setAutoDefault(false);
    presentationLayout->addLayout(buttonRow);
    presentationLayout->addStretch(1);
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
    connect(FontButton, &QPushButton::clicked, this, &TDFDDocumentDefaults::FontButtonClick);
    connect(CaptionDefaultsBtn, &QPushButton::clicked, this, &TDFDDocumentDefaults::CaptionDefaultsBtnClick);
    connect(Box("NamesClingToLinesCheckBox"), &QCheckBox::clicked, this,
            &TDFDDocumentDefaults::NamesClingToLinesCheckBoxClick);
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::clicked, this,
            &TDFDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
}

QCheckBox *TDFDDocumentDefaults::Box(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

void TDFDDocumentDefaults::Init(TDFDDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    for (const SwitchBox &box : kOperationBoxes)
        Box(box.name)->setChecked(document.*box.setting);
    for (const SwitchBox &box : kPresentationBoxes)
        Box(box.name)->setChecked(document.*box.setting);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    NamesClingToLinesCheckBoxClick();
    SortContentsByDiagramNumberCheckBoxClick();
    fOldConfineObjects = document.ConfineObjects;
    fWasMethod = document.Method;
    MethodListBox->setCurrentRow(document.Method == DFDMethod::YourdonDeMarco ? 0
                                 : document.Method == DFDMethod::GaneSarson   ? 1
                                                                              : 2);
    GridSizeEdit->setValue(document.GridSize / kEighth);
    for (const SizeField &size : kSizes)
        (this->*size.edit)->setText(QString::number(document.Rec.*size.setting / kEighth));
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

void TDFDDocumentDefaults::NamesClingToLinesCheckBoxClick()
{
    Box("ClingAboveHorizontalCheckBox")->setEnabled(Box("NamesClingToLinesCheckBox")->isChecked());
}

void TDFDDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TDFDDocumentDefaults::FontButtonClick()
{
    std::int16_t size = fTextSize;
    std::string name = fTextFont;
    if (AskDefaultFont(size, name)) {
        fTextSize = size;
        fTextFont = name;
    }
}

void TDFDDocumentDefaults::CaptionDefaultsBtnClick()
{
    if (fDocument)
        ShowCaptionDefaults(*fDocument);
}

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
            for (std::int16_t *head : {&flow->fNode1Head, &flow->fNode2Head}) {
                if (action && *head == 3)
                    *head = 2;
                else if (!action && *head == 22)
                    *head = 1;
            }
        }
    }
    document.ObjectNumbering = !action;
    ReattachAllNodeLines(command, false);
}

void TDFDDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TDFDDoc &doc = *fDocument;
    const int row = MethodListBox->currentRow();
    const std::int16_t method = kMethods[static_cast<std::size_t>(row >= 0 && row < 3 ? row : 0)];

    bool goOn = true;
    if (method != fWasMethod) {
        int converted = 0;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(doc, walk, shape))
            if (countsForMethodChange(*shape))
                ++converted;
        if (converted > 0 && (fWasMethod == DFDMethod::ActionDFD || method == DFDMethod::ActionDFD))
            goOn = AskOkCancel(kMethodChangeCaution);
        if (goOn) {
            doc.Method = method;
            ApplyMethod(doc, *fCommand);
        }
    }
    if (!goOn)
        return;

    doc.BumpChangeCount();
    for (const SwitchBox &box : kOperationBoxes)
        doc.*box.setting = Box(box.name)->isChecked();
    for (const SwitchBox &box : kPresentationBoxes)
        doc.*box.setting = Box(box.name)->isChecked();
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleSmoothing();
    doc.GridSize = static_cast<std::int16_t>(GridSizeEdit->value() * kEighth);

    MessageNumber refused = 0;
    for (const SizeField &size : kSizes) {
        std::int16_t eighths = 0;
        if (!ParseSmallInt(FromDisplay((this->*size.edit)->text()), eighths))
            continue;
        const int pixels = eighths * kEighth;
        if (pixels < size.minimum || pixels > size.maximum) {
            refused = size.message;
            continue;
        }
        doc.Rec.*size.setting = static_cast<std::int16_t>(pixels);
        if (size.setting == &DFDSettingsRec::ProcessShapeDiameter)
            doc.Rec.ProcTextRad = static_cast<std::int16_t>(std::trunc((pixels / 2) * 0.707));
    }

    if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont;
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        RefitAllShapeText(*fCommand);
    }
    if (doc.ConfineObjects != fOldConfineObjects)
        ResizeShapesToDefaults(*fCommand);

    LastError = refused;
    if (LastError != 0)
        ShowLastError();
    LastError = 0;
    fCommand->RedrawView();
}

// The command ------------------------------------------------------------------------------------------

TDFDDefaults::TDFDDefaults(TDFDView &view) : TMultiCmd(kDocumentDefaults, &view), fDFDView(view)
{
    fCanUndo = false;
}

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
    RegisterDFDViewCommand(kDocumentDefaults, [](TDFDView &view, CommandNumber) -> std::unique_ptr<TCommand> {
        return std::make_unique<TDFDDefaults>(view);
    });
}
