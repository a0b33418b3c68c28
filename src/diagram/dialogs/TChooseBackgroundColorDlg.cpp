/*
 * Lets the user pick a palette colour or fall back to the default one, and tells the caller which
 * of the two happened. The buttons and the grid put their answer in fItem and close the dialog
 * with a distinct modal result; AskBackgroundColor runs the form and copies fItem out only for the
 * two accepting results.
 */
#include "diagram/dialogs/TChooseBackgroundColorDlg.h"

#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TChooseBackgroundColorDlg::TChooseBackgroundColorDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseBackgroundColorDlg"));
    setWindowTitle(QStringLiteral("Choose Background Color"));
    auto *layout = new QVBoxLayout(this);
    ColorGrid = new TColorGrid;
    layout->addWidget(ColorGrid);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("Use Default Color"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Holds the dialog at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ColorGrid, &TColorGrid::released, this, &TChooseBackgroundColorDlg::ColorGridMouseUp);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // Set before done, because the caller reads fItem as soon as exec returns.
        fItem = 0;
        done(kModalOk);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TChooseBackgroundColorDlg::ColorGridMouseUp(int x, int y)
{
    // The mouse position is turned into a palette index, and closing with Yes instead of OK lets
    // the caller tell a picked colour from the default.
    fItem = static_cast<std::int16_t>(PaletteCellAt(x, y));
    done(kModalYes);
}

int AskBackgroundColor(std::int16_t &item)
{
    TChooseBackgroundColorDlg *raw = nullptr;
    std::unique_ptr<TChooseBackgroundColorDlg> dlg(CreateDialogForm(raw));
    const int result = dlg->exec();
    // Escape or the window's close button ends the dialog with Qt's Rejected, which is 0; this
    // test turns that into kModalCancel as well and leaves item alone.
    if (result == kModalOk || result == kModalYes) {
        item = dlg->fItem;
        return result;
    }
    return kModalCancel;
}
