#include "objecttask/task/TTaskDocumentDefaults.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/TFontDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "objecttask/task/TaskCommands.h"
#include "objecttask/task/TTaskDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int kEighth = 9;
constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;

using R = TaskSettingsRec;

struct BoxRow {
    const char *name;
    const char *caption;
    bool operation; // on the Operation page, else Presentation
};

constexpr std::array<BoxRow, 15> kBoxRows{{
    {"AutoEntryCheckBox", "Automatic Dictionary Entry", true},
    {"PromptForAttributesCheckBox", "Prompt For Properties", true},
    {"ConfineObjectSizeCheckBox", "Confine Object's Size", true},
    {"CaseSensitiveCheckBox", "Case Sensitive", true},
    {"CenterAttachmentsCheckBox", "Center Attachments", true},
    {"NamesClingToLinesCheckBox", "Names Cling To Lines", true},
    {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", true},
    {"PerpendicularLinesCheckBox", "Perpendicular Lines", true},
    {"HorizontalLinesCheckBox", "Horizontal Lines", true},
    {"GlobalRenameCheckBox", "Prompt For Global Rename", true},
    {"SmoothingCheckBox", "Connection Smoothing", false},
    {"FullNumberingCheckBox", "Full Numbering", false},
    {"OpaqueConnectionNamesCheckBox", "Opaque Connection Names", false},
    {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number", false},
    {"FormatContentsCheckBox", "Format Contents 1.1...Name", false},
}};

// The document switch of each box but smoothing, which toggles through the document.
struct BoxSetting {
    const char *name;
    bool TTaskDoc::*setting;
};

const std::array<BoxSetting, 14> &boxSettings()
{
    static const std::array<BoxSetting, 14> settings{{
        {"AutoEntryCheckBox", &TTaskDoc::AutoEntry},
        {"PromptForAttributesCheckBox", &TTaskDoc::AttrPrompts},
        {"ConfineObjectSizeCheckBox", &TTaskDoc::ConfineObjects},
        {"CaseSensitiveCheckBox", &TTaskDoc::CaseSensitive},
        {"CenterAttachmentsCheckBox", &TTaskDoc::CenterAttachments},
        {"NamesClingToLinesCheckBox", &TTaskDoc::NamesCling},
        {"ClingAboveHorizontalCheckBox", &TTaskDoc::ClingAboveHorizontal},
        {"PerpendicularLinesCheckBox", &TTaskDoc::PerpendicularLines},
        {"HorizontalLinesCheckBox", &TTaskDoc::HorizontalLines},
        {"GlobalRenameCheckBox", &TTaskDoc::PromptGlobalRename},
        {"FullNumberingCheckBox", &TTaskDoc::FullNumbering},
        {"OpaqueConnectionNamesCheckBox", &TTaskDoc::OpaqueLineNames},
        {"SortContentsByDiagramNumberCheckBox", &TTaskDoc::SortContentsByDiagramNumber},
        {"FormatContentsCheckBox", &TTaskDoc::FormatContents},
    }};
    return settings;
}

constexpr TaskSizeField kSizeFields[] = {
    {"TaskWidth", 18, 144, 432},        {"TaskHeight", 18, 144, 433},    {"SubdiagramWidth", 18, 144, 201},
    {"SubdiagramHeight", 18, 144, 202}, {"ModuleWidth", 36, 144, 454},   {"ModuleHeight", 36, 144, 455},
    {"DeviceWidth", 36, 144, 2017},     {"DeviceHeight", 36, 144, 2017}, {"ProcessorWidth", 36, 144, 2018},
    {"ProcessorHeight", 36, 144, 2018}, {"ISRSize", 36, 144, 2019},      {"ResourceWidth", 36, 144, 2020},
    {"ResourceHeight", 36, 144, 2020},
};

// The size rows of the dialog: caption, width setting, height setting (null: no height field).
struct SizeRow {
    const char *caption;
    const char *width;
    const char *height;
};

constexpr SizeRow kSizeRows[] = {
    {"Task:", "TaskWidth", "TaskHeight"},
    {"Subdiagram:", "SubdiagramWidth", "SubdiagramHeight"},
    {"Module:", "ModuleWidth", "ModuleHeight"},
    {"Device:", "DeviceWidth", "DeviceHeight"},
    {"Processor:", "ProcessorWidth", "ProcessorHeight"},
    {"ISR:", "ISRSize", nullptr},
    {"Resource:", "ResourceWidth", "ResourceHeight"},
};

std::int16_t R::*settingOf(const char *name)
{
    for (const TaskSettingsKey &key : TaskSettingsKeys())
        if (key.size && key.name == name)
            return key.size;
    return nullptr;
}

} // namespace

const TaskSizeField *TaskSizeFields(std::size_t &count)
{
    count = std::size(kSizeFields);
    return kSizeFields;
}

TTaskDocumentDefaults::TTaskDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaskDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *operation = new QWidget;
    auto *presentation = new QWidget;
    auto *operationLayout = new QVBoxLayout(operation);
    auto *presentationLayout = new QVBoxLayout(presentation);
    Pages->addTab(operation, QStringLiteral("Operation"));
    Pages->addTab(presentation, QStringLiteral("Presentation"));
    layout->addWidget(Pages);
    for (const BoxRow &row : kBoxRows) {
        auto *box = new QCheckBox(QString::fromLatin1(row.caption));
        box->setObjectName(QString::fromLatin1(row.name));
        (row.operation ? operationLayout : presentationLayout)->addWidget(box);
        fBoxes[row.name] = box;
    }

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch):")));
    gridRow->addWidget(GridSizeEdit = new QSpinBox);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    presentationLayout->addLayout(gridRow);

    auto *sizes = new QGroupBox(QStringLiteral("Sizes (1/8 inch)"));
    auto *grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    int line = 1;
    for (const SizeRow &row : kSizeRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), line, 0);
        for (const char *setting : {row.width, row.height}) {
            if (!setting)
                continue;
            auto *edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(setting));
            edit->setMaxLength(6);
            grid->addWidget(edit, line, setting == row.width ? 1 : 2);
            fSizes[setting] = edit;
        }
        ++line;
    }
    presentationLayout->addWidget(sizes);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontButton = new QPushButton(QStringLiteral("Standard Font")));
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontButton->setAutoDefault(false);
    buttons->addWidget(CaptionDefaultsBtn = new QPushButton(QStringLiteral("Caption Defaults")));
    CaptionDefaultsBtn->setObjectName(QStringLiteral("CaptionDefaultsBtn"));
    CaptionDefaultsBtn->setAutoDefault(false);
    presentationLayout->addLayout(buttons);
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);

    connect(Box("NamesClingToLinesCheckBox"), &QCheckBox::toggled, this,
            &TTaskDocumentDefaults::NamesClingToLinesCheckBoxClick);
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::toggled, this,
            &TTaskDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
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
    // The command stores the settings once the dialog closed with OK.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox *TTaskDocumentDefaults::Box(const char *name) const
{
    const auto found = fBoxes.find(name);
    return found == fBoxes.end() ? nullptr : found->second;
}

QLineEdit *TTaskDocumentDefaults::SizeField(const char *setting) const
{
    const auto found = fSizes.find(setting);
    return found == fSizes.end() ? nullptr : found->second;
}

void TTaskDocumentDefaults::Init(TTaskDoc &document, TTaskCommand &command)
{
    fDocument = &document;
    fCommand = &command;
    for (const BoxSetting &box : boxSettings())
        Box(box.name)->setChecked(document.*box.setting);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    NamesClingToLinesCheckBoxClick();
    SortContentsByDiagramNumberCheckBoxClick();
    GridSizeEdit->setValue(std::clamp(document.GridSize / kEighth, 1, kLargestGridEighths));
    for (const auto &[setting, edit] : fSizes) {
        if (std::int16_t R::*field = settingOf(setting.c_str())) {
            edit->setText(QString::number(document.Rec.*field / kEighth));
            fShownSizes[setting] = edit->text();
        }
    }
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
    fOldConfineObjects = document.ConfineObjects;
}

void TTaskDocumentDefaults::NamesClingToLinesCheckBoxClick()
{
    Box("ClingAboveHorizontalCheckBox")->setEnabled(Box("NamesClingToLinesCheckBox")->isChecked());
}

void TTaskDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TTaskDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TTaskDoc &doc = *fDocument;
    doc.BumpChangeCount();
    for (const BoxSetting &box : boxSettings())
        doc.*box.setting = Box(box.name)->isChecked();
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleTaskConnectionSmoothing();
    doc.GridSize = static_cast<std::int16_t>(std::clamp(GridSizeEdit->value(), 1, kLargestGridEighths) * kEighth);

    MessageNumber refused = 0;
    bool sizesChanged = false;
    for (const TaskSizeField &size : kSizeFields) {
        const QLineEdit *edit = SizeField(size.setting);
        std::int16_t R::*field = settingOf(size.setting);
        std::int16_t value = 0;
        if (!edit || !field || !ParseSmallInt(platform::toCp1252(edit->text()), value))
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
        LastError = 0;
        bool changed = false;
        const std::int16_t stored = CheckRangeValue(doc.Rec.*field, static_cast<std::int16_t>(value * kEighth),
                                                    size.minimum, changed, size.message, size.maximum);
        if (LastError != 0) {
            refused = LastError;
            continue;
        }
        doc.Rec.*field = stored;
        sizesChanged = sizesChanged || changed;
    }
    LastError = 0;

    if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, kFontNameChars);
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        RefitAllShapeText(*fCommand);
    }
    if (doc.ConfineObjects != fOldConfineObjects || (doc.ConfineObjects && sizesChanged))
        ResizeShapesToDefaults(*fCommand);
    if (refused != 0) {
        LastError = refused;
        ShowLastError();
        LastError = 0;
    }
    doc.BumpChangeCount();
    if (doc.fViewLink)
        doc.fViewLink->Redraw();
}
