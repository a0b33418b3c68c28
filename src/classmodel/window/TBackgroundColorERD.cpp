/*
 * Lets the user change a class or data model document's default background colours in a modal
 * dialog. A table adapter maps slot numbers onto the document's colour array, and the shared
 * swatch helpers paint and pick through it. A mouse release on a swatch reaches the event filter,
 * which reads the slot from the label and starts the picker. Colours are stored directly in the
 * document, so OK has nothing to apply and just closes the dialog.
 */
#include "classmodel/window/TBackgroundColorERD.h"

#include "classmodel/model/TERDDoc.h"
#include "runtime/dialogs/ColorSwatch.h"
#include "runtime/dialogs/DialogForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

class TBackgroundColorERD::Table : public SwatchColorTable {
public:
    explicit Table(TERDDoc &document) : fDocument(document) {}
    RGBColor SwatchColor(int slot) const override
    {
        // Slots count from 1 and the array from 0, so slot 6 reads element 5. A slot outside the
        // range yields a default RGBColor instead of reading past the array.
        return slot >= 1 && slot <= kDefaultColorSlots ? fDocument.BackgroundColor[static_cast<std::size_t>(slot - 1)]
                                                       : RGBColor{};
    }
    void SetSwatchColor(int slot, const RGBColor &color) override
    {
        if (slot >= 1 && slot <= kDefaultColorSlots)
            fDocument.BackgroundColor[static_cast<std::size_t>(slot - 1)] = color;
    }
    void BumpChangeCount() override { fDocument.BumpChangeCount(); }

private:
    TERDDoc &fDocument;
};

namespace {

struct SwatchRow {
    const char *caption;
    int slot;
};

constexpr std::array<SwatchRow, 6> kSwatches{{
    {"Caption", 1},
    {"Entity", 2},
    {"Relation", 3},
    {"Subdiagram", 4},
    {"Path", 6},
    {"Symbol", 28},
}};

// The constructor names each swatch label with this and later lookups search by it, so slot 28 is
// found as "Swatch28".
QString swatchName(int slot)
{
    return QStringLiteral("Swatch%1").arg(slot);
}

} // namespace

TBackgroundColorERD::TBackgroundColorERD(TERDDoc &document, bool booch, QWidget *parent)
    : QDialog(parent), fTable(new Table(document))
{
    setObjectName(booch ? QStringLiteral("BoochBackgroundColorERD") : QStringLiteral("BackgroundColorERD"));
    setWindowTitle(QStringLiteral("Default Background Color"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const SwatchRow &s : kSwatches) {
        // Skipping before the row counter advances leaves no gap: in the Booch variant Subdiagram
        // moves up to grid row 2.
        if (booch && s.slot == 3)
            continue;
        auto *image = new QLabel(this);
        image->setObjectName(swatchName(s.slot));
        image->setProperty("tag", s.slot);
        image->setFixedSize(32, 20);
        image->setFrameShape(QFrame::Box);
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
        grid->addWidget(image, row, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(s.caption), this), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    PaintColorSwatches(this, *fTable);
}

// Table is only declared in the header, so the delete has to stand here, where the class is
// complete.
TBackgroundColorERD::~TBackgroundColorERD()
{
    delete fTable;
}

QWidget *TBackgroundColorERD::Swatch(int slot) const
{
    return findChild<QLabel *>(swatchName(slot));
}

void TBackgroundColorERD::ImageClick(int slot)
{
    // A slot without a swatch, such as 3 in the Booch variant, finds no label and nothing happens.
    if (auto *image = findChild<QLabel *>(swatchName(slot)))
        PickSwatchColor(image, *fTable);
}

bool TBackgroundColorERD::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *image = qobject_cast<QLabel *>(watched)) {
            ImageClick(image->property("tag").toInt());
            // Returning true ends the handling here, so the label itself never receives the
            // release.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowDefaultBackgroundColor(TERDDoc &document)
{
    TBackgroundColorERD *dialog = nullptr;
    CreateDialogForm(dialog, document, document.Method == Notation::Booch, document.fMainForm);
    dialog->exec();
    delete dialog;
}
