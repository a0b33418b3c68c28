/*
 * Ties image labels to the slots of a colour table through their "tag" property. Painting reads
 * the slot's colour into a pixmap of the label's size; picking runs the palette dialog, stores the
 * choice in the table and then repaints that label from it.
 */
#include "runtime/dialogs/ColorSwatch.h"

#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <QLabel>
#include <QPixmap>

namespace {

int slotOf(const QLabel *image)
{
    // A missing or non-numeric tag converts to 0, which the range checks of the callers turn away.
    return image->property("tag").toInt();
}

} // namespace

void PaintColorSwatch(QLabel *image, const SwatchColorTable &document)
{
    const int slot = slotOf(image);
    if (slot < 1 || slot > 30)
        return;
    // At least one pixel each way, since a pixmap of zero size is null and cannot be filled.
    QPixmap pm(image->size().expandedTo(QSize(1, 1)));
    pm.fill(ToQColor(FromRGBColor(document.SwatchColor(slot))));
    image->setPixmap(pm);
}

void PickSwatchColor(QLabel *image, SwatchColorTable &document)
{
    TColorPaletteDlg *dlg = nullptr;
    CreateDialogForm(dlg);
    const int slot = slotOf(image);
    if (dlg->exec() == QDialog::Accepted && slot >= 1 && slot <= 30)
        document.SetSwatchColor(slot, ToRGBColor(PaletteSystemColor(dlg->fColorID)));
    delete dlg;
    PaintColorSwatch(image, document);
    document.BumpChangeCount();
}

void PaintColorSwatches(QWidget *form, const SwatchColorTable &document)
{
    const auto images = form->findChildren<QLabel *>();
    for (int slot = 1; slot <= 30; ++slot)
        for (QLabel *image : images)
            if (image->property("tag").isValid() && slotOf(image) == slot)
                PaintColorSwatch(image, document);
}
