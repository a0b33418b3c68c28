/*
 * Builds a two-page defaults dialog, loads it from a screen document and writes it back on OK. One
 * table places the check boxes on their pages and tells which of them are bytes of the setting
 * block, while the base class handles the remaining switches. Init has to run before OK, because
 * it supplies the document that OK writes to.
 */
#include "screen/dialogs/TScreenDocumentDefaults.h"

#include "diagram/commands/TMultiCmd.h"
#include "runtime/messages/MsgB.h"
#include "screen/document/TScreenDoc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace {

// Twelve eighths are one and a half inches, or 12 x 9 = 108 pixels.
constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;

enum class Page { Operation, Browse, Presentation };

// Each box and what it stands for: a switch of the diagram document record (no caption here) or
// a byte of the screen setting block.
struct BoxRow {
    const char *name;
    const char *caption;
    Page page;
    int byte; // -1 for a document switch
};

// The name is the key under which Init and OKBtnClick find a box again. Rows of one page appear in
// table order.
const std::array<BoxRow, 7> &boxRows()
{
    using B = ScreenSettingBlock;
    static const std::array<BoxRow, 7> rows{{
        {"AutoEntryCheckBox", nullptr, Page::Operation, -1},
        {"PerpendicularLinesCheckBox", nullptr, Page::Operation, -1},
        {"PresentScriptCheckBox", "Present Script No Browse", Page::Browse, B::PresentScriptDuringBrowse},
        {"BrowseWithoutScriptCheckBox", "Browse Without Script", Page::Browse, B::BrowseWithoutScript},
        {"UseShapeIDsCheckBox", "Use Shape IDs", Page::Browse, B::BrowseUseShapeIDs},
        {"SortContentsByDiagramNumberCheckBox", nullptr, Page::Presentation, -1},
        {"FormatContentsCheckBox", nullptr, Page::Presentation, -1},
    }};
    return rows;
}

} // namespace

TScreenDocumentDefaults::TScreenDocumentDefaults(QWidget *parent)
    : TDocumentDefaultsDlg("ScreenDocumentDefaults", parent)
{
    auto *operationLayout = new QVBoxLayout(addPage(QStringLiteral("Operation")));
    auto *presentationLayout = new QVBoxLayout(addPage(QStringLiteral("Presentation")));
    auto *browse = new QGroupBox(QStringLiteral("Browse"));
    auto *browseLayout = new QVBoxLayout(browse);

    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(new QLabel(QStringLiteral("Grid Size (1/8 inch):")));
    gridRow->addWidget(makeGridSizeEdit(kLargestGridEighths));
    presentationLayout->addLayout(gridRow);
    presentationLayout->addLayout(makeFontAndCaptionRow());

    for (const BoxRow &row : boxRows()) {
        QBoxLayout *page = row.page == Page::Operation ? operationLayout
                           : row.page == Page::Browse  ? browseLayout
                                                       : presentationLayout;
        // The caption decides how a box is made, but Init and OKBtnClick go by the byte. A new row
        // must keep the two in step: no caption together with -1, or a caption together with a
        // byte.
        if (row.caption)
            addBox(page, row.name, QString::fromLatin1(row.caption));
        else
            addSwitch(page, row.name);
    }
    // Added after the loop so that the Browse group sits below the Operation switches, with the
    // stretch under it.
    operationLayout->addWidget(browse);
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);
    linkDependentBoxes(BoxLinks::EveryChange);
    addOkCancelRow(OkButton::Closes);
}

// Both pointers are kept without ownership, so the document and the command must live until OK has
// been handled.
void TScreenDocumentDefaults::Init(TScreenDoc &document, TMultiCmd *command)
{
    fDocument = &document;
    fCommand = command;
    showSwitches(document);
    for (const BoxRow &row : boxRows())
        if (row.byte >= 0)
            Box(row.name)->setChecked(document.Settings.On(static_cast<ScreenSettingBlock::Byte>(row.byte)));
    // Comes after the boxes have been ticked, so that the enabled state follows the document's
    // values.
    enableDependentBoxes();
    showGridSize(document.GridSize);
    showShared(document);
}

void TScreenDocumentDefaults::OKBtnClick()
{
    if (!fDocument)
        return;
    TScreenDoc &doc = *fDocument;
    // Counted on each OK, even when no control was altered.
    doc.BumpChangeCount();
    storeSwitches(doc);
    for (const BoxRow &row : boxRows())
        if (row.byte >= 0)
            doc.Settings.Set(static_cast<ScreenSettingBlock::Byte>(row.byte), Box(row.name)->isChecked());
    doc.GridSize = gridSizePixels();
    // The font is stored first, whether or not there is a command; the command only decides
    // whether the text is fitted again. Swapping the two tests would skip storing the font when
    // there is no command.
    if (storeStandardFont(doc, kFontNameChars) && fCommand)
        RefitAllShapeText(*fCommand);
    // Clearing the error after showing it keeps it from being reported a second time.
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    redrawChanged(doc);
}
