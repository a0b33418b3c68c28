#include "screen/dialogs/TScreenDocumentDefaults.h"

#include "app/dialogs/TFontDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "screen/model/TScreenDoc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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

enum class Page { Operation, Browse, Presentation };

// Each box and what it stands for: a switch of the diagram document record or a byte of the
// screen setting block.
struct BoxRow {
    const char *name;
    const char *caption;
    Page page;
    bool TMultiDoc::*setting;
    int byte; // -1 for a document switch
};

const std::array<BoxRow, 7> &boxRows()
{
    using B = ScreenSettingBlock;
    static const std::array<BoxRow, 7> rows{{
        {"AutoEntryCheckBox", "Automatic Dictionary Entry", Page::Operation, &TMultiDoc::AutoEntry, -1},
        {"PerpendicularLinesCheckBox", "Perpendicular Lines", Page::Operation, &TMultiDoc::PerpendicularLines, -1},
        {"PresentScriptCheckBox", "Present Script No Browse", Page::Browse, nullptr, B::PresentScriptDuringBrowse},
        {"BrowseWithoutScriptCheckBox", "Browse Without Script", Page::Browse, nullptr, B::BrowseWithoutScript},
        {"UseShapeIDsCheckBox", "Use Shape IDs", Page::Browse, nullptr, B::BrowseUseShapeIDs},
        {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number", Page::Presentation,
         &TMultiDoc::SortContentsByDiagramNumber, -1},
        {"FormatContentsCheckBox", "Format Contents 1.1...Name", Page::Presentation, &TMultiDoc::FormatContents, -1},
    }};
    return rows;
}

} // namespace

TScreenDocumentDefaults::TScreenDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScreenDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *operation = new QWidget;
    auto *presentation = new QWidget;
    auto *operationLayout = new QVBoxLayout(operation);
    auto *presentationLayout = new QVBoxLayout(presentation);
    auto *browse = new QGroupBox(QStringLiteral("Browse"));
    auto *browseLayout = new QVBoxLayout(browse);
    Pages->addTab(operation, QStringLiteral("Operation"));
    Pages->addTab(presentation, QStringLiteral("Presentation"));
    layout->addWidget(Pages);

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch):")));
    gridRow->addWidget(GridSizeEdit = new QSpinBox);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    presentationLayout->addLayout(gridRow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontButton = new QPushButton(QStringLiteral("Standard Font")));
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontButton->setAutoDefault(false);
    buttons->addWidget(CaptionDefaultsBtn = new QPushButton(QStringLiteral("Caption Defaults")));
    CaptionDefaultsBtn->setObjectName(QStringLiteral("CaptionDefaultsBtn"));
    CaptionDefaultsBtn->setAutoDefault(false);
    presentationLayout->addLayout(buttons);

    for (const BoxRow &row : boxRows()) {
        auto *box = new QCheckBox(QString::fromLatin1(row.caption));
        box->setObjectName(QString::fromLatin1(row.name));
        switch (row.page) {
        case Page::Operation:
            operationLayout->addWidget(box);
            break;
        case Page::Browse:
            browseLayout->addWidget(box);
            break;
        case Page::Presentation:
            presentationLayout->addWidget(box);
            break;
        }
        fBoxes[row.name] = box;
    }
    operationLayout->addWidget(browse);
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);

    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::toggled, this,
            &TScreenDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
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

QCheckBox *TScreenDocumentDefaults::Box(const char *name) const
{
    const auto found = fBoxes.find(name);
    return found == fBoxes.end() ? nullptr : found->second;
}

void TScreenDocumentDefaults::Init(TScreenDoc &document, TMultiCmd *command)
{
    fDocument = &document;
    fCommand = command;
    for (const BoxRow &row : boxRows())
        Box(row.name)->setChecked(row.setting ? document.*row.setting
                                              : document.Settings.On(static_cast<ScreenSettingBlock::Byte>(row.byte)));
    SortContentsByDiagramNumberCheckBoxClick();
    GridSizeEdit->setValue(std::clamp(document.GridSize / kEighth, 1, kLargestGridEighths));
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

void TScreenDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TScreenDocumentDefaults::OKBtnClick()
{
    if (!fDocument)
        return;
    TScreenDoc &doc = *fDocument;
    doc.BumpChangeCount();
    for (const BoxRow &row : boxRows()) {
        const bool on = Box(row.name)->isChecked();
        if (row.setting)
            doc.*row.setting = on;
        else
            doc.Settings.Set(static_cast<ScreenSettingBlock::Byte>(row.byte), on);
    }
    doc.GridSize = static_cast<std::int16_t>(std::clamp(GridSizeEdit->value(), 1, kLargestGridEighths) * kEighth);
    if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, kFontNameChars);
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        if (fCommand)
            RefitAllShapeText(*fCommand);
    }
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    doc.BumpChangeCount();
    if (doc.fViewLink)
        doc.fViewLink->Redraw();
}
