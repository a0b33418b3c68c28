/*
 * Shows a grid of colour swatches and edits the document's DefaultColors directly. Init keeps a
 * copy of the colours, a click on a swatch changes one slot and redraws the dictionary list, and
 * OK takes a copy of the result. Cancel restores the first copy. Slots are numbered from 1, so
 * each array access subtracts 1.
 */
#include "dicttools/dialogs/TDDDefaultColors.h"

#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/draw/Palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A swatch that reports presses.
class SwatchLabel : public QLabel {
public:
    SwatchLabel(QWidget *parent, std::function<void()> onClick) : QLabel(parent), fOnClick(std::move(onClick)) {}

protected:
    // QLabel has no click signal, so the press is caught here; other buttons are ignored.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && fOnClick)
            fOnClick();
    }

private:
    std::function<void()> fOnClick;
};

} // namespace

// The order is the display order, nine to a column. Slot numbers have gaps, for example 8, 9, 16
// and 17; such slots have no swatch, and their colours pass through the dialog unchanged.
const std::array<TDDDefaultColors::Swatch, 27> TDDDefaultColors::kSwatches{{
    {"Module", 3},     {"External", 4},   {"Relation", 5},    {"State", 6},      {"Event", 7},     {"Task", 10},
    {"Object", 11},    {"Store", 12},     {"Flow", 13},       {"Class", 14},     {"Entity", 15},   {"Device", 18},
    {"Processor", 19}, {"ISA", 20},       {"Resource", 21},   {"Couple", 22},    {"Process", 23},  {"Key", 24},
    {"Type", 25},      {"Attribute", 26}, {"Operation", 27},  {"Interface", 28}, {"Property", 29}, {"Component", 30},
    {"Form", 31},      {"View", 32},      {"Definition", 33},
}};

TDDDefaultColors::TDDDefaultColors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DDDefaultColors"));
    setWindowTitle(QStringLiteral("Default Colors"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (std::size_t i = 0; i < kSwatches.size(); ++i) {
        const Swatch &swatch = kSwatches[i];
        // Each group of nine takes two grid columns, image and label. Index 13 (ISA, slot 20)
        // gives column 2 and row 4, with its label in column 3 and its image in Images[19].
        const int column = static_cast<int>(i / 9) * 2;
        const int row = static_cast<int>(i % 9);
        auto *image = new SwatchLabel(this, [this, slot = swatch.slot] { Image29Click(slot); });
        image->setObjectName(QStringLiteral("Image%1").arg(swatch.slot));
        image->setFixedSize(13, 13);
        image->setFrameShape(QFrame::Box);
        Images[static_cast<std::size_t>(swatch.slot - 1)] = image;
        grid->addWidget(image, row, column);
        grid->addWidget(new QLabel(QString::fromLatin1(swatch.label), this), row, column + 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Cancel gives 0, which Image29Click rejects as outside 1 to 32. Being a std::function, it can
    // be replaced to supply an index without opening the palette.
    PickPaletteIndex = [this] {
        TColorPaletteDlg *raw = nullptr;
        std::unique_ptr<TColorPaletteDlg> palette(CreateDialogForm(raw, this));
        return palette->exec() == QDialog::Accepted ? static_cast<int>(palette->fColorID) : 0;
    };
    connect(OKBtn, &QPushButton::clicked, this, &TDDDefaultColors::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TDDDefaultColors::CancelBtnClick);
}

void TDDDefaultColors::Init(TDictDoc &document)
{
    // Set first, because PaintSwatch returns at once without a document.
    fDocument = &document;
    fOldColors = document.fState.DefaultColors;
    fNewColors = fOldColors;
    for (const Swatch &swatch : kSwatches)
        PaintSwatch(swatch.slot);
}

void TDDDefaultColors::PaintSwatch(int slot)
{
    if (!fDocument || slot < 1 || slot > kDictionaryColorCount)
        return;
    // Null for a slot that has no swatch.
    QLabel *image = Images[static_cast<std::size_t>(slot - 1)];
    if (!image)
        return;
    QPixmap picture(13, 13);
    picture.fill(ToQColor(fDocument->fState.DefaultColors[static_cast<std::size_t>(slot - 1)]));
    image->setPixmap(picture);
}

// The new colour goes into the document before the repaint, since both PaintSwatch and the list
// redraw take it from there. A cancelled or out-of-range pick changes nothing.
void TDDDefaultColors::Image29Click(int slot)
{
    if (!fDocument || slot < 1 || slot > kDictionaryColorCount || !PickPaletteIndex)
        return;
    const int index = PickPaletteIndex();
    if (index < 1 || index > 32)
        return;
    fDocument->fState.DefaultColors[static_cast<std::size_t>(slot - 1)] = PaletteColor(index);
    PaintSwatch(slot);
    RedrawDictionaryList(*fDocument);
}

// The document already holds the picked colours; this only copies them for
// AskDictionaryDefaultColors to hand on.
void TDDDefaultColors::OKBtnClick()
{
    if (fDocument)
        fNewColors = fDocument->fState.DefaultColors;
    accept();
}

void TDDDefaultColors::CancelBtnClick()
{
    if (fDocument) {
        fDocument->fState.DefaultColors = fOldColors;
        RedrawDictionaryList(*fDocument);
    }
    reject();
}

bool AskDictionaryDefaultColors(TDictDoc &document, TDDDefaultColors::Colors &chosen)
{
    TDDDefaultColors *dialog = nullptr;
    std::unique_ptr<TDDDefaultColors> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    if (dialog->exec() != QDialog::Accepted) {
        // Escape or closing the window skips CancelBtnClick and leaves picked colours in the
        // document, so they are put back here. After a Cancel click the colours already match and
        // nothing is redrawn. The chosen output is left untouched in both cases.
        if (document.fState.DefaultColors != dialog->fOldColors)
            dialog->CancelBtnClick();
        return false;
    }
    chosen = dialog->fNewColors;
    return true;
}
